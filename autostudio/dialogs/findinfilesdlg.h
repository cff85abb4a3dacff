#pragma once
// The find-in-files dialog: the text to search with its history and the search options,
// kept for the whole process (FindOptions).
#include "platform/afxdlg.h"
#include "platform/afxstdctl.h"

namespace autostudio {

class CFindInFilesDlg : public CDialog {
 public:
  CFindInFilesDlg(LPCSTR lpszPreset, CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;
  // An empty text keeps the dialog open; else the text goes to the front of the history.
  void OnOK() override;

 private:
  CString m_strPreset;
  CComboBox m_text;
};

}  // namespace autostudio
