#pragma once
// The trade list page of the performance report: every trade of the back-test in two grid
// rows under two lists that filter it by entry and by exit signal name. A full refresh fills
// the lists and rebuilds the grid; real-time refreshes rewrite the last position (0x10),
// append new positions (0x20) or rewrite the dates (0x2000) from the state the last fill
// left. A double click on a trade moves the chart to its bar.
#include "stratlab/reports/performancepageview.h"
#include "stratlab/reports/systemperformancetradegrid.h"
#include "toolkitex/xtflatcombo.h"

class STRATLAB_API CSystemPerformanceTradeView : public CSystemPerformancePageView {
  DECLARE_DYNCREATE(CSystemPerformanceTradeView)
 public:
  enum : UINT { kGridId = 10000, kEntryListId = 10001, kExitListId = 10002 };
  // Bit of the refresh flags: the dates changed while a trade is open.
  enum : int { kReportLiveDates = 0x2000 };

  CSystemPerformanceTradeView();
  ~CSystemPerformanceTradeView() override;

  // The page as text for printing: every row, headings first, each cell right-aligned in
  // the width of its column's longest text and followed by a blank.
  void AppendPageText(CString& strText);

  // Rebuilds the grid from the stored positions and the lists' selections.
  void RebuildList();
  // Inserts a name into the sorted list unless it is there, searching from nFirst.
  static void InsertName(CComboBox& list, const CString& strName, int nFirst);

  CSystemPerformanceTradeGrid& GetGrid() { return m_grid; }
  CXTFlatComboBox& GetEntryList() { return m_cmbEntry; }
  CXTFlatComboBox& GetExitList() { return m_cmbExit; }

 protected:
  void OnDraw(CDC* pDC) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnFilterChange();
  afx_msg void OnSendExcel();
  afx_msg LRESULT OnPerformanceUpdate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPipView(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void FillLists(const CPtrArray* pPositions);
  void AddNames(const POSITION_INFO* pPosition, int nFirst);
  void Dispatch(LPARAM lFlags);
  void RefreshLastPosition();
  void AppendPositions();
  void RefreshDates();
  void ShowLastRow();

  CSystemPerformanceTradeGrid m_grid;
  CXTFlatComboBox m_cmbEntry;
  CXTFlatComboBox m_cmbExit;
  CString m_strColumns;     // string 62433
  CString m_strAllEntries;  // the lists' first entries
  CString m_strAllExits;
};
