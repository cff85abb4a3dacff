#pragma once
// The grid of the notice list window: one row per trade notice, newest first.
#include <vector>

#include "tablekit/layer.h"
#include "tradewatch/notices.h"

namespace tradenotices {

// What a row keeps in its column-0 cell.
struct NoticeRowRecord {
  int nKind = 0;
  int nOrderNo = 0;
  char szCode[31] = {};
};

// Text of the account column: account, one blank, account name.
TRADEWATCH_API CString NoticeAccountText(const TRADE_NOTIFY_ITEM& item);
// The settings file of the window's column widths.
TRADEWATCH_API CString NoticeListIniPath();

}  // namespace tradenotices

class TRADEWATCH_API CTradeNotifyListViewGrid : public CBaseGridCtrl {
 public:
  explicit CTradeNotifyListViewGrid(int bKeja);
  ~CTradeNotifyListViewGrid() override;

  void OnSetup() override;
  int OnHint(int col, LONG row, int section, CString* text) override;
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;

  // Adds the notice as row 0, the selected rows staying selected.
  void AddNotice(const TRADE_NOTIFY_ITEM& item);
  // Shows (7 columns) or hides (6) the account column.
  void SetKejaColumn(int bShow);
  int IsKejaColumn() const { return m_bKeja; }
  // Rows with at least one selected cell, ascending.
  std::vector<LONG> SelectedRows();
  void DeleteAllRows();
  void DeleteSelectedRows();
  const tradenotices::NoticeRowRecord* RowRecord(LONG row);
  // Selection on: whole rows, highlighted; off: none.
  void SetSelection(int bOn);
  int GetKejaWidth() const { return m_nKejaWidth; }

 protected:
  void FreeRecord(LONG row);
  void JoinRefused(LONG row, COLORREF clrKind, const CString& text);

  int m_bKeja;
  int m_nKejaWidth = 130;

  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
