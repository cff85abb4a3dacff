#pragma once
// Dialogs of the framework: CDialog (modal and modeless) and dialog data exchange and
// validation (DDX_ and DDV_).
#include "platform/afxwin.h"

// One exchange between a window's controls and its members. Fail() reports the control
// that was prepared last (focus, selection) and throws CUserException.
class PLATFORM_AFX_API CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  HWND m_idLastControl = nullptr;
  BOOL m_bEditLastControl = FALSE;

  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  [[noreturn]] void Fail();
};

class PLATFORM_AFX_API CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Modeless.
  virtual BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                              void* lpDialogInit = nullptr);
  // Modal.
  BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr, void* lpDialogInit = nullptr);
  virtual INT_PTR DoModal();
  void EndDialog(int nResult);

  void SetDefID(UINT nID);
  DWORD GetDefID() const;
  void NextDlgCtrl() const { CWnd::NextDlgCtrl(); }
  void PrevDlgCtrl() const { CWnd::PrevDlgCtrl(); }
  void GotoDlgCtrl(CWnd* pWndCtrl) { CWnd::GotoDlgCtrl(pWndCtrl); }
  void MapDialogRect(LPRECT lpRect) const { CWnd::MapDialogRect(lpRect); }
  void SetHelpID(UINT nIDR) { m_nIDHelp = nIDR; }

  virtual BOOL OnInitDialog();
  virtual void OnSetFont(CFont* pFont);
  virtual void OnOK();
  virtual void OnCancel();
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  LPCSTR m_lpszTemplateName = nullptr;  // a resource name, or MAKEINTRESOURCE of an id
  LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
  void* m_lpDialogInit = nullptr;
  CWnd* m_pParentWnd = nullptr;
  HWND m_hWndTop = nullptr;
  UINT m_nIDHelp = 0;

 protected:
  // The window that a modal dialog disables: the parent's top-level window.
  virtual HWND PreModal();
  virtual void PostModal();
  BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
  afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
  afx_msg LRESULT HandleSetFont(WPARAM, LPARAM);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  LPCDLGTEMPLATE LoadTemplate(HINSTANCE* phInst) const;
  HINSTANCE m_hTemplateInst = nullptr;
};

// The extended dialog: a background colour or image of its own.
class PLATFORM_AFX_API CDialogEx : public CDialog {
  DECLARE_DYNAMIC(CDialogEx)
 public:
  CDialogEx() = default;
  explicit CDialogEx(UINT nIDTemplate, CWnd* pParent = nullptr) : CDialog(nIDTemplate, pParent) {}
  explicit CDialogEx(LPCSTR lpszTemplateName, CWnd* pParent = nullptr) : CDialog(lpszTemplateName, pParent) {}
  ~CDialogEx() override;
  void SetBackgroundColor(COLORREF color, BOOL bRepaint = TRUE);

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  HBRUSH m_brBackground = nullptr;
};

// ---- Exchange -----------------------------------------------------------------------
// Numbers are written with the C formats the framework uses ("%d", "%u", "%ld", "%.*g"
// with 15 digits for double and 6 for float) and read back strictly: text that is not a
// whole number of the type (or out of its range) fails with the framework's message.
PLATFORM_AFX_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_AFX_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, LPSTR value, int nMaxLen);
PLATFORM_AFX_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
PLATFORM_AFX_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value);
PLATFORM_AFX_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
PLATFORM_AFX_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
PLATFORM_AFX_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value);
PLATFORM_AFX_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value);
PLATFORM_AFX_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, LONGLONG& value);
PLATFORM_AFX_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, ULONGLONG& value);
PLATFORM_AFX_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value);
PLATFORM_AFX_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value);
PLATFORM_AFX_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, COleDateTime& value);
PLATFORM_AFX_API void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// value is the index of the checked button of the group that starts at nIDC (-1: none).
PLATFORM_AFX_API void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
PLATFORM_AFX_API void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_AFX_API void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_AFX_API void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
PLATFORM_AFX_API void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_AFX_API void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_AFX_API void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
PLATFORM_AFX_API void AFXAPI DDX_Scroll(CDataExchange* pDX, int nIDC, int& value);
PLATFORM_AFX_API void AFXAPI DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value);
PLATFORM_AFX_API void AFXAPI DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value);
// Subclasses the control (once) to rControl.
PLATFORM_AFX_API void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// ---- Validation (on save only) ------------------------------------------------------
PLATFORM_AFX_API void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
PLATFORM_AFX_API void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
PLATFORM_AFX_API void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
PLATFORM_AFX_API void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
PLATFORM_AFX_API void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
PLATFORM_AFX_API void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
PLATFORM_AFX_API void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
PLATFORM_AFX_API void AFXAPI DDV_MinMaxLongLong(CDataExchange* pDX, LONGLONG value, LONGLONG minVal,
                                                LONGLONG maxVal);
PLATFORM_AFX_API void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal);
PLATFORM_AFX_API void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal,
                                              double maxVal);
