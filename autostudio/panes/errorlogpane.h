#pragma once
// The error-log pane (117): the last 100 messages of compiles, runs and checks with their
// strategy and line; a double click on one leads to its line in the open strategy.
#include <array>

#include "autoengine/editorlink.h"
#include "controls/panetoolbar.h"
#include "platform/afxcmn.h"
#include "platform/afxwin.h"

class CXTPPropExchangeXMLNode;

namespace autostudio {

class CErrorLogPane : public CWnd {
 public:
  static constexpr int kMaxErrors = 100;

  CErrorLogPane();
  ~CErrorLogPane() override;
  BOOL Create(CWnd* pParent, UINT nID);

  // Notice 2004: the record stored and listed, the oldest dropped past 100.
  void AddError(const SCRIPT_MESSAGE_RECORD& record);
  // Command 404.
  void ClearErrors();
  // The errors of a strategy that took another name name it so.
  void RenameStrategy(LPCSTR lpszOldName, LPCSTR lpszNewName);
  // The caret to the line of error i in its open strategy; FALSE when the error has no
  // line or its strategy is not open.
  BOOL GoToError(int nIndex);
  // Col0Width to Col2Width of the pane's section (100 when absent).
  void ExchangeSettings(CXTPPropExchangeXMLNode* pSection);

  int GetErrorCount() const { return m_nLast + 1; }
  const SCRIPT_MESSAGE_RECORD& GetError(int nIndex) const { return m_errors[static_cast<size_t>(nIndex)]; }
  BOOL SelectsLast() const { return m_bSelectLast; }
  BOOL ComesForward() const { return m_bComeForward; }
  CListCtrl& GetList() { return m_wndList; }
  CPaneToolBar& GetToolBar() { return m_wndToolBar; }

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnClear();
  afx_msg void OnSelectLast();
  afx_msg void OnComeForward();
  DECLARE_MESSAGE_MAP()

 private:
  CPaneToolBar m_wndToolBar;
  void FitMessageColumn();

  CListCtrl m_wndList;
  std::array<SCRIPT_MESSAGE_RECORD, kMaxErrors> m_errors{};
  int m_nLast = -1;
  BOOL m_bSelectLast = TRUE;
  BOOL m_bComeForward = TRUE;
};

}  // namespace autostudio
