#pragma once
// The output pane (116): the texts strategies print, in arrival order, filtered by the
// strategy chosen in its tool bar's combo box ("全部" shows every text).
#include <deque>
#include <memory>
#include <vector>

#include "controls/panetoolbar.h"
#include "platform/afxwin.h"

namespace autostudio {

class COutputPane : public CWnd {
 public:
  struct CRecord {
    CString strStrategy;
    CString strText;
  };

  COutputPane();
  ~COutputPane() override;
  BOOL Create(CWnd* pParent, UINT nID);

  // Notice 2003: a strategy name field of 51 bytes, then the text to its zero. The record
  // is shown when the pane's own message for it arrives.
  void AddOutput(const void* pData, size_t nSize);
  // A line of the studio's own (a strategy name may be empty), shown at once unless printed
  // texts wait before it.
  void AddLine(LPCSTR lpszStrategy, LPCSTR lpszText);
  // Command 401 and notice 2006: every record goes; the filter is "全部" again.
  void ClearOutput();
  // The combo box chose a strategy (or "全部"): the list shows its records again.
  void ApplyFilter();

  BOOL SelectsLast() const { return m_bSelectLast; }
  BOOL ComesForward() const { return m_bComeForward; }
  // The records shown so far, in arrival order.
  const std::vector<std::unique_ptr<CRecord>>& GetRecords() const { return m_records; }
  CListBox& GetList() { return m_wndList; }
  CComboBox& GetFilter() { return m_wndFilter; }
  CPaneToolBar& GetToolBar() { return m_wndToolBar; }

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg LRESULT OnShowRecord(WPARAM wParam, LPARAM lParam);
  afx_msg void OnClear();
  afx_msg void OnSelectLast();
  afx_msg void OnComeForward();
  afx_msg void OnFilterChange();
  DECLARE_MESSAGE_MAP()

 private:
  void Show(std::unique_ptr<CRecord> record);
  bool Passes(const CRecord& record) const;
  void AddStrategyName(const CString& name);
  void SelectLastLine();

  CPaneToolBar m_wndToolBar;
  CStatic m_wndLabel;
  CComboBox m_wndFilter;
  CListBox m_wndList;
  std::vector<std::unique_ptr<CRecord>> m_records;
  std::deque<std::unique_ptr<CRecord>> m_pending;  // posted, not yet shown
  CString m_strAll;
  BOOL m_bSelectLast = TRUE;
  BOOL m_bComeForward = FALSE;
};

}  // namespace autostudio
