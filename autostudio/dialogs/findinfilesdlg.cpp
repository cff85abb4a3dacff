// The find-in-files dialog.
#include "dialogs/findinfilesdlg.h"

#include <algorithm>

#include "app/studioids.h"
#include "find/findinfiles.h"

namespace autostudio {

// Shows the process-wide find options in the dialog's controls and writes them back on OK. The
// preset passed in is only held here, as the controls exist from OnInitDialog on.
CFindInFilesDlg::CFindInFilesDlg(LPCSTR lpszPreset, CWnd* pParent)
    : CDialog(IDD_FIND_IN_FILES, pParent), m_strPreset(lpszPreset != nullptr ? lpszPreset : "") {}

BOOL CFindInFilesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const CFindOptions& options = FindOptions();
  CheckDlgButton(IDC_FIND_MATCH_CASE, options.bMatchCase ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_FIND_WHOLE_WORD, options.bWholeWord ? BST_CHECKED : BST_UNCHECKED);
  // Any stored value other than 1 selects the first pane.
  CheckRadioButton(IDC_FIND_PANE_1, IDC_FIND_PANE_2, options.nTargetPane == 1 ? IDC_FIND_PANE_2 : IDC_FIND_PANE_1);
  CheckDlgButton(IDC_FIND_APPEND, options.bAppend ? BST_CHECKED : BST_UNCHECKED);
  // The combo box has no window until it is subclassed, so this comes before the history is added.
  m_text.SubclassDlgItem(IDC_FIND_TEXT, this);
  for (const CString& text : options.history) m_text.AddString(text);
  m_text.SetFocus();
  m_text.SetWindowText(m_strPreset);
  return FALSE;  // the focus is set
}

void CFindInFilesDlg::OnOK() {
  CFindOptions& options = FindOptions();
  options.bMatchCase = IsDlgButtonChecked(IDC_FIND_MATCH_CASE) == BST_CHECKED;
  options.bWholeWord = IsDlgButtonChecked(IDC_FIND_WHOLE_WORD) == BST_CHECKED;
  options.nTargetPane = IsDlgButtonChecked(IDC_FIND_PANE_2) == BST_CHECKED ? 1 : 0;
  options.bAppend = IsDlgButtonChecked(IDC_FIND_APPEND) == BST_CHECKED;
  CString text;
  m_text.GetWindowText(text);
  if (text.IsEmpty()) return;
  auto& history = options.history;
  // Removing the text before inserting it keeps the history free of repeats: with a, b, c stored,
  // searching b gives b, a, c.
  history.erase(std::remove(history.begin(), history.end(), text), history.end());
  history.insert(history.begin(), text);
  CDialog::OnOK();
}

}  // namespace autostudio
