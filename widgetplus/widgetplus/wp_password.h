#pragma once
// Password fields that can hand their keystrokes to the optional keyboard-protection
// library, and the serial-number edit of one-time-password devices.
#include "platform/afxwin.h"
#include "widgetbase/vcedit.h"
#include "widgetplus/common.h"

// Binds the keyboard-protection library at run time. It is loaded only from the program
// folder, by absolute path; without it every entry stays null and the edits work on
// their plain window text.
class WIDGETPLUS_API CKDefenseLancher : public CObject {
 public:
  typedef int (*PFN_AUTOSTART)(int, int, int);
  typedef int (*PFN_VOID)();
  typedef int (*PFN_EXOPTION)(int, int);
  typedef int (*PFN_ADDEDIT)(HWND, HWND);
  typedef int (*PFN_DELEDIT)(HWND);
  typedef int (*PFN_GETPASSWORD)(HWND, char*, int);
  typedef int (*PFN_SETPASSWORD)(HWND, const char*, int);

  CKDefenseLancher();
  CKDefenseLancher(const CKDefenseLancher& other);
  CKDefenseLancher& operator=(const CKDefenseLancher& other);
  ~CKDefenseLancher() override;

  // False when the library or one of the first four entries is missing. With
  // bKeepLoaded the module is handed to the process and never freed here.
  bool Init(bool bKeepLoaded);
  bool kdfAutoStart();
  // The absolute path the library is loaded from.
  static CString LibraryPath();

  HMODULE m_hModule;
  PFN_AUTOSTART m_pfnAutoStart;
  PFN_VOID m_pfnGetVersion;
  PFN_VOID m_pfnProtectModeOn;
  PFN_VOID m_pfnProtectModeCheck;
  PFN_EXOPTION m_pfnExOption;
  PFN_ADDEDIT m_pfnAddEditCtrl;
  PFN_DELEDIT m_pfnDelEditCtrl;
  PFN_GETPASSWORD m_pfnGetPassword;
  PFN_SETPASSWORD m_pfnSetPassword;

 private:
  void CopyFrom(const CKDefenseLancher& other);
  void Clear();
};

// The launcher the password edits of this library use; not owned, null switches the
// protection off.
WIDGETPLUS_API void SetKDefenseLauncherForEdit(CObject* pLauncher);
WIDGETPLUS_API CKDefenseLancher* GetKDefenseLauncherForEdit();

class WIDGETPLUS_API CPassWordEditExt : public CEdit {
  DECLARE_DYNAMIC(CPassWordEditExt)
 public:
  CPassWordEditExt();
  ~CPassWordEditExt() override;

  BOOL CreateEditWnd(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, void* pParam);
  // At most nSize - 1 characters into a buffer cleared over nSize bytes; the count.
  int GetWindowText(LPSTR lpszBuffer, int nSize) const;
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const;
  void SetWindowText(LPCSTR lpszText);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()
};

class WIDGETPLUS_API CColorKejaPasswordEdit : public CVCBaseEdit {
  DECLARE_DYNAMIC(CColorKejaPasswordEdit)
 public:
  CColorKejaPasswordEdit();
  ~CColorKejaPasswordEdit() override;

  BOOL Create(CWnd* pParent, RECT rect, UINT nID, int nUnused = 0, DWORD dwExtraStyle = 0);
  BOOL InitControls() override;
};

class WIDGETPLUS_API CVCOTPSerialEdit : public CVCEdit {
  DECLARE_DYNAMIC(CVCOTPSerialEdit)
 public:
  CVCOTPSerialEdit();
  ~CVCOTPSerialEdit() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PlainInput();
};
