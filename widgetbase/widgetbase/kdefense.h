#pragma once
// Keyboard protection: CKDefenseLancher binds the optional outside protection library
// by name at run time; CKeyDefenseEdit is an edit that registers with it when it is a
// password edit and a launcher was handed to this library. Without the library or a
// launcher the edits behave as ordinary edits.
#include "platform/afxwin.h"

#ifndef WIDGETBASE_API
#define WIDGETBASE_API PLATFORM_EXPORT
#endif

namespace widgetbase {

class WIDGETBASE_API CKDefenseLancher : public CObject {
 public:
  typedef int (*PFN_AUTOSTART)(int, int, int);
  typedef int (*PFN_VOID)();
  typedef int (*PFN_EXOPTION)(int, int);
  typedef void (*PFN_ADDEDIT)(HWND, HWND);
  typedef void (*PFN_DELEDIT)(HWND);
  typedef int (*PFN_GETPASSWORD)(HWND, char*, int);
  typedef void (*PFN_SETPASSWORD)(HWND, const char*, int);

  CKDefenseLancher();
  CKDefenseLancher(const CKDefenseLancher& other);
  CKDefenseLancher& operator=(const CKDefenseLancher& other);
  ~CKDefenseLancher() override;

  // Loads the library and looks up its entries; false when it or a required entry is
  // missing. With bForget the module stays loaded for the process.
  bool Init(bool bForget);
  bool kdfAutoStart();
  bool IsLoaded() const { return m_hModule != nullptr || m_pfnAutoStart != nullptr; }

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
};

// The launcher of this library (a CKDefenseLancher), null until set.
WIDGETBASE_API void SetKeyboardDefenseObject(CObject* pLauncher);
WIDGETBASE_API CKDefenseLancher* GetKeyboardDefenseObject();

}  // namespace widgetbase

class WIDGETBASE_API CKeyDefenseEdit : public CEdit {
  DECLARE_DYNAMIC(CKeyDefenseEdit)
 public:
  CKeyDefenseEdit();
  ~CKeyDefenseEdit() override;

  BOOL RegEditControl();
  BOOL UnRegEditControl();
  BOOL IsRegistered() const { return m_bRegistered; }

  // Text through the protection library while registered, else through the window.
  int GetWindowText(LPSTR lpszBuffer, int nSize) const;
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const;
  void SetWindowText(LPCSTR lpszText);

 protected:
  void PreSubclassWindow() override;
  afx_msg void OnNcDestroy();
  DECLARE_MESSAGE_MAP()

  int m_bRegistered;
};
