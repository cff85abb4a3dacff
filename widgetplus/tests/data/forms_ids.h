// Identifiers of the extended control tests' dialogs.
#define IDD_WQ_FORM 400
#define IDD_WQ_EMPTY 401
#define IDD_WQ_PAGE_A 402
#define IDD_WQ_PAGE_B 403
#define IDD_WQ_HOST 404
#define IDC_WQ_LABEL 4001
#define IDC_WQ_EDIT1 4002
#define IDC_WQ_EDIT2 4003
#define IDC_WQ_CHECK 4004
#define IDC_WQ_PAGE_EDIT 4010
#define IDC_WQ_HOLDER 4020
#define IDC_WQ_HOST_EDIT 4021
