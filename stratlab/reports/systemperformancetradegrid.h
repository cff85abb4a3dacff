#pragma once
// The grid of the trade list: nine columns under two heading rows, two rows a trade (entry
// row, exit row) with prices, quantity, profit, running total, run-up, drawdown and the
// entry, exit and total efficiency. Column 0 of each row carries the bar index of its signal
// (-1 for the exit of an open trade); a double click sends it to the report window. Column
// widths are kept in .\SPR.ini [Trade_Page], read when the grid is made and written when it
// goes.
#include "legacytable.h"
#include "stratlab/series/reportvalue.h"
#include "stratlab/shell/module.h"

struct POSITION_INFO;
struct POSITION_CORE;
struct SIGNAL_CORE;
struct SimBasicData;

class STRATLAB_API CSystemPerformanceTradeGrid : public legacytable::CTablekitCtrl, public _ICalcReport {
 public:
  enum : int { kCols = 9 };

  CSystemPerformanceTradeGrid();
  ~CSystemPerformanceTradeGrid() override;

  void OnSetup() override;
  void OnColSized(int col, int* width) override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  // Both heading rows and every row.
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;

  // The widths and both heading rows, the money unit after the money headings.
  virtual void SetupColumns();
  // The trades of the position that pass the filters, from *pRow; *pTotal grows by each.
  virtual void AddPositionRowsFiltered(POSITION_INFO* pPosition, int* pRow, const char* lpszEntry,
                                       const char* lpszExit, double* pTotal);
  // Every trade of the position, from *pRow; *pTotal grows by each.
  virtual void AddPositionRows(POSITION_INFO* pPosition, int* pRow, double* pTotal);

  // The names a trade list shows: the signal's own, or the default made of its number.
  static CString EntryName(const SIGNAL_CORE* pSignal);
  static CString ExitName(const SIGNAL_CORE* pSignal);
  // A trade passes when it has an exit and both names match (an "all" text matches any);
  // an open trade passes only while the list is unfiltered.
  bool Passes(const POSITION_CORE* pTrade, const char* lpszEntry, const char* lpszExit) const;
  int CountPassing(const POSITION_INFO* pPosition, const char* lpszEntry, const char* lpszExit) const;
  static int CountTrades(const POSITION_INFO* pPosition);
  // Column 0 of the trade's two rows: the entry and exit times.
  void WriteDates(const POSITION_CORE* pTrade, LONG nRow);
  // The thin bottom border of the row in the navy pen.
  void UnderlinePosition(LONG nRow);
  void ClearRows();

  // Period, kind, last time, last close and the seconds switch of the report's basic data.
  void SetBasicFields(const SimBasicData& data);
  const int* GetWidths() const { return m_nWidths; }
  const CString& GetAllEntries() const { return m_strAllEntries; }
  const CString& GetAllExits() const { return m_strAllExits; }
  CString CellText(int col, LONG row);

  // The list's state between refreshes (the page keeps it here).
  double m_dRunningTotal = 0;  // the total before the position last shown
  LPARAM m_lFlags = 1;         // of the last refresh
  int m_nPeriodKind = 0;
  int m_nPeriod = 0;
  LONGLONG m_llLastTime = 0;
  double m_dLastClose = 0;
  int m_nUseSecond = 0;
  int m_nLastPosition = 0;     // the position last shown
  int m_nLastRow = 0;          // its first row
  BOOL m_bOpenTrade = FALSE;
  CPtrArray* m_pPositions = nullptr;  // not owned
  BOOL m_bUnfiltered = TRUE;
  CString m_strEntryFilter;
  CString m_strExitFilter;

 protected:
  // The text of a bar time in the report's period.
  CString TimeText(LONGLONG llStamp) const;
  CString Money(double dValue) const;
  // Writes a cell: text, alignment, text colour, and the exit rows' back colour and border.
  void SetCellText(int col, LONG row, const CString& strText, short nAlign, COLORREF clrText);
  void WriteHeadings(const int* pWidths);
  CString ExitTypeText(const SIGNAL_CORE* pExit) const;
  CString EntryTypeText(const SIGNAL_CORE* pEntry) const;
  // The trade's entry row r and exit row r + 1; *pTotal grows by its profit.
  void WriteTrade(const POSITION_INFO* pPosition, const POSITION_CORE* pTrade, LONG r, double* pTotal);

  CPen m_penPosition;  // under the last row of each position
  CPen m_penExit;      // under each exit row
  int m_nWidths[kCols];
  CString m_strLongEntry, m_strShortEntry, m_strLongExit, m_strShortExit;
  CString m_strForced[5];  // suffixes of exit types 11 to 15
  CString m_strOpenTrade;
  CString m_strMoneySuffix;
  CString m_strHeadings;   // string 62433
  CString m_strAllEntries, m_strAllExits;

  DECLARE_MESSAGE_MAP()
};

// Shared by the trade grids.
namespace tradegrid {
constexpr COLORREF kPositive = RGB(223, 2, 2);
constexpr COLORREF kNegative = RGB(0, 0, 206);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr short kLeft = legacytable::kAlignLeft | legacytable::kAlignVCenter;
constexpr short kRight = legacytable::kAlignRight | legacytable::kAlignVCenter;
constexpr short kCentre = legacytable::kAlignCenter | legacytable::kAlignVCenter;
// Signal names show at most this many bytes.
constexpr int kNameBytes = 127;
// The text cut to at most nBytes bytes, never inside a character.
STRATLAB_API CString Clip(const CString& strText, int nBytes);
// Entry and exit efficiency in percent of the trade's range; 0 without a range.
STRATLAB_API double EntryEfficiency(const POSITION_CORE& trade);
STRATLAB_API double ExitEfficiency(const POSITION_CORE& trade);
}  // namespace tradegrid
