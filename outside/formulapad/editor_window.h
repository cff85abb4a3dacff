#pragma once
// The editor's main window (class "FormulaEditorClass_4"): a button row, the formula text,
// the message list (code, line, column, text) and a status line. It answers the requests of
// the system's programs by WM_COPYDATA.
#include <set>
#include <string>
#include <vector>

#include "formula_document.h"
#include "platform/afxcmn.h"
#include "platform/afxwin.h"
#include "requests.h"

namespace formulapad {

extern const char kEditorClassName[];

class CFormulaEditorWnd : public CWnd {
 public:
  enum {
    IDC_KIND = 101,
    IDC_NEW = 102,
    IDC_OPEN = 103,
    IDC_SAVE = 104,
    IDC_SAVE_AS = 105,
    IDC_COMPILE = 106,
    IDC_TEXT = 110,
    IDC_MESSAGES = 111,
    IDC_STATUS = 112
  };

  CFormulaEditorWnd();
  ~CFormulaEditorWnd() override;

  BOOL CreateEditor(int nShow);

  // What the buttons do; usable without the buttons. Each first offers to save changes.
  BOOL NewFormula(int nKind);
  BOOL OpenFormula(LPCSTR lpszPath);
  BOOL CompileFormula();
  // Saves under the current name; an unnamed formula asks for one.
  BOOL SaveFormula();
  // Saves under the given name (checked as a file name of the kind).
  BOOL SaveFormulaAs(LPCSTR lpszName);

  // A request of the system's programs (also what WM_COPYDATA hands on); 1 when handled.
  LRESULT HandleRequest(const EditorRequest& request);

  FormulaDocument& Document() { return m_document; }
  const std::vector<CompileMessage>& Messages() const { return m_messages; }
  CEdit& TextEdit() { return m_text; }
  CListCtrl& MessageList() { return m_list; }
  CString StatusText() const;
  const CString& UserId() const { return m_userId; }
  BOOL IsInUse(LPCSTR lpszPath) const;

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
  afx_msg void OnNewButton();
  afx_msg void OnOpenButton();
  afx_msg void OnSaveButton();
  afx_msg void OnSaveAsButton();
  afx_msg void OnCompileButton();
  afx_msg void OnMessageDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void Layout(int cx, int cy);
  // Offers to save a changed formula: FALSE when the user cancels or the save fails.
  BOOL AskSaveChanges();
  void PullText();
  void ShowDocument();
  void ShowMessages();
  void GoToMessage(size_t nIndex);
  void SetStatus(const CString& text);
  void UpdateTitle();
  BOOL SaveResultShown(FormulaDocument::SaveResult result);
  int Ask(LPCSTR lpszText, UINT nType);

  FormulaDocument m_document;
  std::vector<CompileMessage> m_messages;
  std::set<std::string> m_inUse;  // upper-cased paths of formulas on a chart
  CString m_userId;
  CString m_status;
  CFont m_font;
  CComboBox m_kind;
  CButton m_buttons[5];
  CEdit m_text;
  CListCtrl m_list;
  CStatic m_statusLine;
};

}  // namespace formulapad
