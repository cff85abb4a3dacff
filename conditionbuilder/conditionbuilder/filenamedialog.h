#pragma once
// The modal dialog that asks for the name under which a compound or a formula is saved.
// The accepted name (trimmed) is left in a module-wide text read after IDOK.
#include "conditionbuilder/conditionbuilder.h"
#include "platform/afxdlg.h"

class CONDITIONBUILDER_API CSaveFileNameDlg : public CDialog {
 public:
  enum { IDD = 707, IDC_FILE_NAME = 459 };
  explicit CSaveFileNameDlg(CWnd* pParent = nullptr);

  // The initial name and the caption (empty: the template's), then the modal loop.
  virtual INT_PTR AskFileName(LPCSTR lpszName, LPCSTR lpszCaption);
  static CString GetFileName();
  // Whether the name holds a character a file name cannot hold, as a single-byte
  // character of the system code page.
  static bool HasForbiddenCharacter(const CString& strName);

  CString m_strCaption;
  CString m_strSecondCaption;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void SelectAllText();
  DECLARE_MESSAGE_MAP()
};
