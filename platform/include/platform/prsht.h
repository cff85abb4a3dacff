#pragma once
// Property sheets: a window of tabbed pages (or a wizard of pages with Back, Next and
// Finish) built from page records, the page handles, the PSN_ notifications the pages
// receive and the PSM_ messages the sheet answers.
#include <cstddef>

#include "platform/winctl.h"
#include "platform/winres.h"
#include "platform/winuser.h"

extern "C++" {

#define MAXPROPPAGES 100

struct _PSP;
typedef struct _PSP* HPROPSHEETPAGE;

struct _PROPSHEETPAGEA;
typedef UINT(CALLBACK* LPFNPSPCALLBACKA)(HWND hwnd, UINT uMsg, struct _PROPSHEETPAGEA* ppsp);
typedef LPFNPSPCALLBACKA LPFNPSPCALLBACK;
typedef int(CALLBACK* PFNPROPSHEETCALLBACK)(HWND hwnd, UINT uMsg, LPARAM lParam);

// ---- Pages ---------------------------------------------------------------------------

#define PSP_DEFAULT 0x00000000
#define PSP_DLGINDIRECT 0x00000001
#define PSP_USEHICON 0x00000002
#define PSP_USEICONID 0x00000004
#define PSP_USETITLE 0x00000008
#define PSP_RTLREADING 0x00000010
#define PSP_HASHELP 0x00000020
#define PSP_USEREFPARENT 0x00000040
#define PSP_USECALLBACK 0x00000080
#define PSP_PREMATURE 0x00000400
#define PSP_HIDEHEADER 0x00000800
#define PSP_USEHEADERTITLE 0x00001000
#define PSP_USEHEADERSUBTITLE 0x00002000
#define PSP_USEFUSIONCONTEXT 0x00004000

// The page callback's uMsg: the handle was made, is being destroyed, the page's window
// is about to be created (a zero answer keeps it from being created).
#define PSPCB_ADDREF 0
#define PSPCB_RELEASE 1
#define PSPCB_CREATE 2

// A page record. dwSize says how much of it the caller filled: the first version ends
// after pcRefParent, the second after the header texts, the third after hActCtx.
typedef struct _PROPSHEETPAGEA {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  union {
    LPCSTR pszTemplate;
    LPCDLGTEMPLATE pResource;  // PSP_DLGINDIRECT
  };
  union {
    HICON hIcon;
    LPCSTR pszIcon;
  };
  LPCSTR pszTitle;  // PSP_USETITLE: the tab's text (or a string id of hInstance)
  DLGPROC pfnDlgProc;
  LPARAM lParam;  // the page's own value; WM_INITDIALOG gets the record itself
  LPFNPSPCALLBACKA pfnCallback;
  UINT* pcRefParent;
  LPCSTR pszHeaderTitle;
  LPCSTR pszHeaderSubTitle;
  HANDLE hActCtx;
  union {
    HBITMAP hbmHeader;
    LPCSTR pszbmHeader;
  };
} PROPSHEETPAGEA, *LPPROPSHEETPAGEA, PROPSHEETPAGE, *LPPROPSHEETPAGE;
typedef const PROPSHEETPAGEA* LPCPROPSHEETPAGEA;
typedef const PROPSHEETPAGEA* LPCPROPSHEETPAGE;
typedef PROPSHEETPAGEA PROPSHEETPAGEA_LATEST;
typedef PROPSHEETPAGEA PROPSHEETPAGE_LATEST;

#define PROPSHEETPAGEA_V1_SIZE (offsetof(PROPSHEETPAGEA, pcRefParent) + sizeof(UINT*))
#define PROPSHEETPAGEA_V2_SIZE (offsetof(PROPSHEETPAGEA, pszHeaderSubTitle) + sizeof(LPCSTR))
#define PROPSHEETPAGEA_V3_SIZE (offsetof(PROPSHEETPAGEA, hActCtx) + sizeof(HANDLE))
#define PROPSHEETPAGEA_V4_SIZE sizeof(PROPSHEETPAGEA)
#define PROPSHEETPAGE_V1_SIZE PROPSHEETPAGEA_V1_SIZE
#define PROPSHEETPAGE_V2_SIZE PROPSHEETPAGEA_V2_SIZE
#define PROPSHEETPAGE_V3_SIZE PROPSHEETPAGEA_V3_SIZE
#define PROPSHEETPAGE_V4_SIZE PROPSHEETPAGEA_V4_SIZE

// ---- The sheet -----------------------------------------------------------------------

#define PSH_DEFAULT 0x00000000
#define PSH_PROPTITLE 0x00000001  // the caption is "<caption> 属性"
#define PSH_USEHICON 0x00000002
#define PSH_USEICONID 0x00000004
#define PSH_PROPSHEETPAGE 0x00000008  // ppsp holds page records, not handles
#define PSH_WIZARDHASFINISH 0x00000010
#define PSH_WIZARD 0x00000020
#define PSH_USEPSTARTPAGE 0x00000040
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_USECALLBACK 0x00000100
#define PSH_HASHELP 0x00000200
#define PSH_MODELESS 0x00000400  // PropertySheet returns the window at once
#define PSH_RTLREADING 0x00000800
#define PSH_WIZARDCONTEXTHELP 0x00001000
#define PSH_AEROWIZARD 0x00004000
#define PSH_WATERMARK 0x00008000
#define PSH_USEHBMWATERMARK 0x00010000
#define PSH_USEHPLWATERMARK 0x00020000
#define PSH_STRETCHWATERMARK 0x00040000
#define PSH_HEADER 0x00080000
#define PSH_USEHBMHEADER 0x00100000
#define PSH_USEPAGELANG 0x00200000
#define PSH_WIZARD_LITE 0x00400000
#define PSH_WIZARD97 0x01000000
#define PSH_NOCONTEXTHELP 0x02000000
#define PSH_RESIZABLE 0x04000000
#define PSH_HEADERBITMAP 0x08000000
#define PSH_NOMARGIN 0x10000000

// The sheet callback's uMsg: the sheet is initialised (lParam 0), its template is about
// to be used (lParam the DLGTEMPLATE, which the callback may change), a button was
// pressed (lParam a PSBTN_ value).
#define PSCB_INITIALIZED 1
#define PSCB_PRECREATE 2
#define PSCB_BUTTONPRESSED 3

typedef struct _PROPSHEETHEADERA {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;
  HINSTANCE hInstance;
  union {
    HICON hIcon;
    LPCSTR pszIcon;
  };
  LPCSTR pszCaption;  // or a string id of hInstance
  UINT nPages;
  union {
    UINT nStartPage;
    LPCSTR pStartPage;  // PSH_USEPSTARTPAGE: the title of the first page shown
  };
  union {
    LPCPROPSHEETPAGEA ppsp;  // PSH_PROPSHEETPAGE: records back to back, each dwSize long
    HPROPSHEETPAGE* phpage;
  };
  PFNPROPSHEETCALLBACK pfnCallback;
  union {
    HBITMAP hbmWatermark;
    LPCSTR pszbmWatermark;
  };
  HPALETTE hplWatermark;
  union {
    HBITMAP hbmHeader;
    LPCSTR pszbmHeader;
  };
} PROPSHEETHEADERA, *LPPROPSHEETHEADERA, PROPSHEETHEADER, *LPPROPSHEETHEADER;
typedef const PROPSHEETHEADERA* LPCPROPSHEETHEADERA;
typedef const PROPSHEETHEADERA* LPCPROPSHEETHEADER;

#define PROPSHEETHEADERA_V1_SIZE (offsetof(PROPSHEETHEADERA, pfnCallback) + sizeof(PFNPROPSHEETCALLBACK))
#define PROPSHEETHEADERA_V2_SIZE sizeof(PROPSHEETHEADERA)
#define PROPSHEETHEADER_V1_SIZE PROPSHEETHEADERA_V1_SIZE
#define PROPSHEETHEADER_V2_SIZE PROPSHEETHEADERA_V2_SIZE

// Results of a modal sheet: 1 when changes were saved (OK, Finish, or an Apply before
// Cancel), 0 when none were, -1 when the sheet could not be made; a page's restart or
// reboot request replaces 1 by these.
#define ID_PSRESTARTWINDOWS 0x2
#define ID_PSREBOOTSYSTEM (ID_PSRESTARTWINDOWS | 0x1)

// The ids of the sheet's own controls.
#ifndef AFX_IDC_TAB_CONTROL
#define AFX_IDC_TAB_CONTROL 0x3020
#endif
#ifndef ID_APPLY_NOW
#define ID_APPLY_NOW 0x3021
#endif
#ifndef ID_WIZBACK
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025
#endif
#ifndef AFX_IDC_WIZ_SEPARATOR
#define AFX_IDC_WIZ_SEPARATOR 0x3026
#endif

// Wizard and sheet sizes in dialog units.
#define WIZ_CXDLG 276
#define WIZ_CYDLG 140
#define WIZ_CXBMP 80
#define WIZ_BODYX 92
#define WIZ_BODYCX 184
#define PROP_SM_CXDLG 212
#define PROP_SM_CYDLG 188
#define PROP_MED_CXDLG 227
#define PROP_MED_CYDLG 215
#define PROP_LG_CXDLG 252
#define PROP_LG_CYDLG 218

// ---- Notifications to the pages (WM_NOTIFY, hwndFrom the sheet) -----------------------
//
// A page answers through its window procedure's result (a dialog procedure sets
// DWLP_MSGRESULT and returns TRUE).

#define PSN_FIRST (0U - 200U)
#define PSN_LAST (0U - 299U)
#define PSN_SETACTIVE (PSN_FIRST - 0)     // 0 accepts; -1 refuses; a template id goes there
#define PSN_KILLACTIVE (PSN_FIRST - 1)    // TRUE keeps the page active
#define PSN_APPLY (PSN_FIRST - 2)         // a PSNRET_ value; lParam TRUE for OK
#define PSN_RESET (PSN_FIRST - 3)         // lParam TRUE when the close box was used
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_WIZBACK (PSN_FIRST - 6)       // 0 goes back; -1 stays; a template id goes there
#define PSN_WIZNEXT (PSN_FIRST - 7)       // 0 goes on; -1 stays; a template id goes there
#define PSN_WIZFINISH (PSN_FIRST - 8)     // non-zero keeps the wizard open
#define PSN_QUERYCANCEL (PSN_FIRST - 9)   // TRUE keeps the sheet open
#define PSN_GETOBJECT (PSN_FIRST - 10)
#define PSN_TRANSLATEACCELERATOR (PSN_FIRST - 12)
#define PSN_QUERYINITIALFOCUS (PSN_FIRST - 13)  // a control of the page to focus, or 0

#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1               // the sheet stays open on the page that refused
#define PSNRET_INVALID_NOCHANGEPAGE 2  // the sheet stays open on the active page
#define PSNRET_MESSAGEHANDLED 3

typedef struct _PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;
} PSHNOTIFY, *LPPSHNOTIFY;

// ---- Messages to the sheet -------------------------------------------------------------

#define PSM_SETCURSEL (WM_USER + 101)       // wParam index, lParam handle (the handle wins)
#define PSM_REMOVEPAGE (WM_USER + 102)      // wParam index, lParam handle
#define PSM_ADDPAGE (WM_USER + 103)         // lParam handle
#define PSM_CHANGED (WM_USER + 104)         // wParam the page's window: enables Apply
#define PSM_RESTARTWINDOWS (WM_USER + 105)
#define PSM_REBOOTSYSTEM (WM_USER + 106)
#define PSM_CANCELTOCLOSE (WM_USER + 107)   // Cancel disabled, OK becomes Close
#define PSM_QUERYSIBLINGS (WM_USER + 108)   // passed to each page until one answers non-zero
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_SETTITLEA (WM_USER + 111)       // wParam 0 or PSH_PROPTITLE, lParam text or id
#define PSM_SETTITLE PSM_SETTITLEA
#define PSM_SETWIZBUTTONS (WM_USER + 112)   // lParam PSWIZB_ flags
#define PSM_PRESSBUTTON (WM_USER + 113)     // wParam PSBTN_ value
#define PSM_SETCURSELID (WM_USER + 114)     // lParam a page's template id
#define PSM_SETFINISHTEXTA (WM_USER + 115)
#define PSM_SETFINISHTEXT PSM_SETFINISHTEXTA
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_ISDIALOGMESSAGE (WM_USER + 117) // lParam MSG*: the sheet's keys, then the dialog manager
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)  // NULL once the sheet has been closed
#define PSM_INSERTPAGE (WM_USER + 119)      // wParam index or the handle to insert after
#define PSM_SETHEADERTITLEA (WM_USER + 125)
#define PSM_SETHEADERTITLE PSM_SETHEADERTITLEA
#define PSM_SETHEADERSUBTITLEA (WM_USER + 127)
#define PSM_SETHEADERSUBTITLE PSM_SETHEADERSUBTITLEA
#define PSM_HWNDTOINDEX (WM_USER + 129)
#define PSM_INDEXTOHWND (WM_USER + 130)
#define PSM_PAGETOINDEX (WM_USER + 131)
#define PSM_INDEXTOPAGE (WM_USER + 132)
#define PSM_IDTOINDEX (WM_USER + 133)
#define PSM_INDEXTOID (WM_USER + 134)
#define PSM_GETRESULT (WM_USER + 135)       // what a modal sheet would return; -1 while open
#define PSM_RECALCPAGESIZES (WM_USER + 136)

#define PSWIZB_BACK 0x00000001
#define PSWIZB_NEXT 0x00000002
#define PSWIZB_FINISH 0x00000004
#define PSWIZB_DISABLEDFINISH 0x00000008
#define PSWIZB_CANCEL 0x00000010

#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6
#define PSBTN_MAX 6

// ---- Functions -------------------------------------------------------------------------

// A handle for a page record (copied with its strings); the callback gets PSPCB_ADDREF.
PLATFORM_CTL_API HPROPSHEETPAGE WINAPI CreatePropertySheetPage(LPCPROPSHEETPAGEA lppsp);
// The callback gets PSPCB_RELEASE. A handle given to a sheet is the sheet's to destroy.
PLATFORM_CTL_API BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE hPage);
// Modal: runs the sheet and returns its result (see ID_PSRESTARTWINDOWS). PSH_MODELESS:
// returns the sheet's window, which its owner destroys once PSM_GETCURRENTPAGEHWND
// answers NULL. -1 when the header or a page cannot be used.
PLATFORM_CTL_API INT_PTR WINAPI PropertySheet(LPCPROPSHEETHEADERA lppsph);
#define CreatePropertySheetPageA CreatePropertySheetPage
#define PropertySheetA PropertySheet

// ---- Message helpers -------------------------------------------------------------------

#define PropSheet_SetCurSel(hDlg, hpage, index) \
  SendMessage(hDlg, PSM_SETCURSEL, (WPARAM)(index), (LPARAM)(hpage))
#define PropSheet_RemovePage(hDlg, index, hpage) \
  SendMessage(hDlg, PSM_REMOVEPAGE, (WPARAM)(index), (LPARAM)(hpage))
#define PropSheet_AddPage(hDlg, hpage) SendMessage(hDlg, PSM_ADDPAGE, 0, (LPARAM)(hpage))
#define PropSheet_Changed(hDlg, hwnd) SendMessage(hDlg, PSM_CHANGED, (WPARAM)(hwnd), 0)
#define PropSheet_RestartWindows(hDlg) SendMessage(hDlg, PSM_RESTARTWINDOWS, 0, 0)
#define PropSheet_RebootSystem(hDlg) SendMessage(hDlg, PSM_REBOOTSYSTEM, 0, 0)
#define PropSheet_CancelToClose(hDlg) PostMessage(hDlg, PSM_CANCELTOCLOSE, 0, 0)
#define PropSheet_QuerySiblings(hDlg, wParam, lParam) \
  SendMessage(hDlg, PSM_QUERYSIBLINGS, (WPARAM)(wParam), (LPARAM)(lParam))
#define PropSheet_UnChanged(hDlg, hwnd) SendMessage(hDlg, PSM_UNCHANGED, (WPARAM)(hwnd), 0)
#define PropSheet_Apply(hDlg) SendMessage(hDlg, PSM_APPLY, 0, 0)
#define PropSheet_SetTitle(hDlg, wStyle, lpszText) \
  SendMessage(hDlg, PSM_SETTITLE, (WPARAM)(wStyle), (LPARAM)(LPCSTR)(lpszText))
#define PropSheet_SetWizButtons(hDlg, dwFlags) PostMessage(hDlg, PSM_SETWIZBUTTONS, 0, (LPARAM)(dwFlags))
#define PropSheet_PressButton(hDlg, iButton) PostMessage(hDlg, PSM_PRESSBUTTON, (WPARAM)(iButton), 0)
#define PropSheet_SetCurSelByID(hDlg, id) SendMessage(hDlg, PSM_SETCURSELID, 0, (LPARAM)(id))
#define PropSheet_SetFinishText(hDlg, lpszText) SendMessage(hDlg, PSM_SETFINISHTEXT, 0, (LPARAM)(lpszText))
#define PropSheet_GetTabControl(hDlg) (HWND) SendMessage(hDlg, PSM_GETTABCONTROL, 0, 0)
#define PropSheet_IsDialogMessage(hDlg, pMsg) (BOOL) SendMessage(hDlg, PSM_ISDIALOGMESSAGE, 0, (LPARAM)(pMsg))
#define PropSheet_GetCurrentPageHwnd(hDlg) (HWND) SendMessage(hDlg, PSM_GETCURRENTPAGEHWND, 0, 0)
#define PropSheet_InsertPage(hDlg, index, hpage) \
  SendMessage(hDlg, PSM_INSERTPAGE, (WPARAM)(index), (LPARAM)(hpage))
#define PropSheet_SetHeaderTitle(hDlg, index, lpszText) \
  SendMessage(hDlg, PSM_SETHEADERTITLE, (WPARAM)(index), (LPARAM)(lpszText))
#define PropSheet_SetHeaderSubTitle(hDlg, index, lpszText) \
  SendMessage(hDlg, PSM_SETHEADERSUBTITLE, (WPARAM)(index), (LPARAM)(lpszText))
#define PropSheet_HwndToIndex(hDlg, hwnd) (int)SendMessage(hDlg, PSM_HWNDTOINDEX, (WPARAM)(hwnd), 0)
#define PropSheet_IndexToHwnd(hDlg, i) (HWND) SendMessage(hDlg, PSM_INDEXTOHWND, (WPARAM)(i), 0)
#define PropSheet_PageToIndex(hDlg, hpage) (int)SendMessage(hDlg, PSM_PAGETOINDEX, 0, (LPARAM)(hpage))
#define PropSheet_IndexToPage(hDlg, i) (HPROPSHEETPAGE) SendMessage(hDlg, PSM_INDEXTOPAGE, (WPARAM)(i), 0)
#define PropSheet_IdToIndex(hDlg, id) (int)SendMessage(hDlg, PSM_IDTOINDEX, 0, (LPARAM)(id))
#define PropSheet_IndexToId(hDlg, i) SendMessage(hDlg, PSM_INDEXTOID, (WPARAM)(i), 0)
#define PropSheet_GetResult(hDlg) SendMessage(hDlg, PSM_GETRESULT, 0, 0)
#define PropSheet_RecalcPageSizes(hDlg) SendMessage(hDlg, PSM_RECALCPAGESIZES, 0, 0)

}  // extern "C++"
