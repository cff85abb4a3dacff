/*
 * Lists the trades of a back-test in a grid, two rows to a trade: the entry above, the exit below,
 * under two heading rows numbered -2 and -1. A caller adds one position after another, and its row
 * counter and running total pass by pointer through AddPositionRows or AddPositionRowsFiltered
 * into WriteTrade, which enlarges the grid as needed. SetBasicFields has to come first, since it
 * supplies the period for the time texts and the last close and time that stand in for the exit of
 * an open trade. Column widths outlive the grid in an ini file.
 */
#include "stratlab/reports/systemperformancetradegrid.h"

#include <algorithm>

#include "formulacore/backtest.h"
#include "legacykit.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/reportfiguregrid.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/series/bartimetext.h"

namespace {

constexpr char kSprFile[] = ".\\SPR.ini";
constexpr char kSection[] = "Trade_Page";
constexpr int kDefaultWidths[CSystemPerformanceTradeGrid::kCols] = {130, 80, 80, 80, 80, 80, 80, 60, 50};
constexpr UINT kHeadingsString = 62433;
constexpr UINT kAllNamesString = 62706;
constexpr UINT kLongEntry = 61121, kShortEntry = 61119, kLongExit = 61105, kShortExit = 61104;
// Indexed by signal type minus kSignalStopLoss in ExitTypeText, so the order must follow the
// signal types from kSignalStopLoss to kSignalStopEndOfDay.
constexpr UINT kForcedExits[5] = {61117, 61115, 61137, 61123, 61109};
constexpr UINT kOpenTrade = 61146;
constexpr int kDateBytes = 255;

CString Plain(double value, int decimals) { return legacykit::ConvertDoubleToString(value, 1, 0, decimals, 1); }

COLORREF SignColour(double value) {
  return value > 0 ? tradegrid::kPositive : value < 0 ? tradegrid::kNegative : tradegrid::kBlack;
}

// Without an entry signal the price is 0; WriteTrade then takes 0 contracts too, so run-up and
// drawdown come out as 0.
double EntryPrice(const POSITION_CORE& trade) { return trade.EntrySignal ? trade.EntrySignal->Price : 0; }

}  // namespace

namespace tradegrid {

// Cuts by bytes without splitting a character of the GB18030 encoding. It steps from character to
// character and stops before the one that would cross the limit, so the result can be shorter than
// nBytes.
CString Clip(const CString& strText, int nBytes) {
  if (strText.GetLength() <= nBytes) return strText;
  const auto* s = reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(strText));
  int at = 0;
  while (at < nBytes) {
    int step = 1;
    // A lead byte followed by a digit byte starts a four-byte character, followed by any other a
    // two-byte one. Reading at + 1 stays inside the text, because at is below nBytes and the text
    // is longer than nBytes.
    if (s[at] >= 0x81 && s[at] <= 0xFE) step = (s[at + 1] >= 0x30 && s[at + 1] <= 0x39) ? 4 : 2;
    // With a limit of 5 and three two-byte characters, at moves to 2 and 4; the third would end at
    // 6, so 4 bytes are kept.
    if (at + step > nBytes) break;
    at += step;
  }
  return strText.Left(at);
}

// The share of the trade's price range that still lay ahead at the entry. A long entry at 102 in a
// range of 100 to 110 gives (110 - 102) * 100 / 10 = 80; a short entry at the same price gives 20.
// No range or no signal gives 0, which also avoids the division by zero.
double EntryEfficiency(const POSITION_CORE& trade) {
  const double range = trade.HighPrice - trade.LowPrice;
  if (range == 0 || trade.EntrySignal == nullptr) return 0;
  const double e = trade.EntrySignal->Price;
  if (trade.EntrySignal->Side == 1) return (trade.HighPrice - e) * 100 / range;
  if (trade.EntrySignal->Side == -1) return (e - trade.LowPrice) * 100 / range;
  return 0;
}

// The share of the range already gained at the exit. Side 1 here means the exit of a long trade:
// leaving at 107 in a range of 100 to 110 gives 70, and a short trade leaving there gives 30.
double ExitEfficiency(const POSITION_CORE& trade) {
  const double range = trade.HighPrice - trade.LowPrice;
  if (range == 0 || trade.ExitSignal == nullptr) return 0;
  const double x = trade.ExitSignal->Price;
  if (trade.ExitSignal->Side == 1) return (x - trade.LowPrice) * 100 / range;
  if (trade.ExitSignal->Side == -1) return (trade.HighPrice - x) * 100 / range;
  return 0;
}

}  // namespace tradegrid

BEGIN_MESSAGE_MAP(CSystemPerformanceTradeGrid, legacytable::CTablekitCtrl)
END_MESSAGE_MAP()

CSystemPerformanceTradeGrid::CSystemPerformanceTradeGrid()
    : legacytable::CTablekitCtrl(0),
      m_penPosition(PS_SOLID, 1, RGB(0, 0, 128)),
      m_penExit(PS_SOLID, 1, RGB(220, 220, 220)) {
  // The keys run from Col1 to Col9, one above the column index; a key missing from the file yields
  // the default width.
  for (int col = 0; col < kCols; ++col) {
    CString key;
    key.Format("Col%d", col + 1);
    m_nWidths[col] = static_cast<int>(::GetPrivateProfileInt(kSection, key, kDefaultWidths[col], kSprFile));
  }
  m_strLongEntry = legacykit::LoadResString(kLongEntry);
  m_strShortEntry = legacykit::LoadResString(kShortEntry);
  m_strLongExit = legacykit::LoadResString(kLongExit);
  m_strShortExit = legacykit::LoadResString(kShortExit);
  for (int i = 0; i < 5; ++i) m_strForced[i] = legacykit::LoadResString(kForcedExits[i]);
  m_strOpenTrade = legacykit::LoadResString(kOpenTrade);
  m_strHeadings = legacykit::LoadResString(kHeadingsString);
  const CString all = legacykit::LoadResString(kAllNamesString);
  // The first two entries of this string are the choices that stand for all entry names and all
  // exit names. Passes compares the filter with them, so a caller has to hand over the same texts.
  m_strAllEntries = legacykit::ConvertStringTable(all, 0);
  m_strAllExits = legacykit::ConvertStringTable(all, 1);
}

// Writes the widths as OnColSized last left them, under the keys the constructor reads.
CSystemPerformanceTradeGrid::~CSystemPerformanceTradeGrid() {
  for (int col = 0; col < kCols; ++col) {
    CString key, value;
    key.Format("Col%d", col + 1);
    value.Format("%d", m_nWidths[col]);
    ::WritePrivateProfileString(kSection, key, value, kSprFile);
  }
}

void CSystemPerformanceTradeGrid::OnSetup() {
  SetMargin(5);
  SetHS_Height(11);
  SetVS_Width(11);
  SetSH_Width(0);
  SetTH_NumberRows(2);
  SetTH_Height(38);
  SetDefRowHeight(19);
  SetUserSizingMode(1);
  SetNumberRows(0, FALSE);
  // The columns must exist before SetupColumns gives them widths and headings.
  SetNumberCols(kCols, FALSE);
  SetCurrentCellMode(2);
  SetHighlightRow(TRUE);
  if (m_hGridFont != nullptr) SetDefFont(m_hGridFont);
  SetupColumns();
}

void CSystemPerformanceTradeGrid::OnColSized(int col, int* width) {
  legacytable::CTablekitCtrl::OnColSized(col, width);
  // Stored after the base class has run, so a width it adjusts through the pointer is the one
  // kept.
  if (col >= 0 && col < kCols && width) m_nWidths[col] = *width;
}

// Column 0 carries the bar number WriteDates stored, so a double click on the upper row sends the
// entry bar and on the lower row the exit bar, or -1 for an open trade. Clicks on the headings,
// whose rows are negative, send nothing.
void CSystemPerformanceTradeGrid::OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) {
  if (row >= 0 && row < GetNumberRows()) {
    CUGCell cell;
    GetCell(0, row, &cell);
    // The view, its tab, and the report window above them.
    CWnd* view = GetParent();
    CWnd* tab = view ? view->GetParent() : nullptr;
    CWnd* window = tab ? tab->GetParent() : nullptr;
    if (window && ::IsWindow(window->GetSafeHwnd()))
      window->SendMessage(WM_TIV_RPT_GOTOSIGNAL, static_cast<WPARAM>(cell.GetParam()), 0);
  }
  legacytable::CTablekitCtrl::OnDClicked(col, row, rect, point, processed);
}

int CSystemPerformanceTradeGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  startCol = 0;
  endCol = GetNumberCols();
  // Starting at -2 takes both heading rows along.
  startRow = -2;
  endRow = GetNumberRows();
  return 1;
}

void CSystemPerformanceTradeGrid::WriteHeadings(const int* pWidths) {
  m_strMoneySuffix = ReportUnitSuffix(*this);
  for (int col = 0; col < kCols; ++col) {
    SetColWidth(col, pWidths[col]);
    for (int part = 0; part < 2; ++part) {
      // The string holds 18 texts, nine for the upper heading row and then nine for the lower:
      // entry 12 is column 3 of the lower row.
      const int entry = col + part * kCols;
      CString text = legacykit::ConvertStringTable(m_strHeadings, entry);
      // These entries head the cells WriteTrade fills through Money: entry price and run-up above;
      // exit price, profit, running total and drawdown below. Moving such a cell means changing
      // this list as well.
      if (entry == 3 || entry == 6 || entry == 12 || entry == 13 || entry == 14 || entry == 15) text += m_strMoneySuffix;
      const LONG row = part == 0 ? -2 : -1;
      QuickSetText(col, row, text);
      QuickSetAlignment(col, row, tradegrid::kCentre);
    }
  }
}

void CSystemPerformanceTradeGrid::SetupColumns() { WriteHeadings(m_nWidths); }

// Copies the values, so the record need not outlive the call. Rows already written keep their old
// texts.
void CSystemPerformanceTradeGrid::SetBasicFields(const SimBasicData& data) {
  m_nPeriod = data.Period;
  m_nPeriodKind = data.PeriodKind;
  m_llLastTime = data.LastTime;
  m_dLastClose = data.LastClose;
  m_nUseSecond = data.UseSecond;
}

// Removes the rows only. The row counter and the running total belong to the caller, who has to
// restart them before filling again.
void CSystemPerformanceTradeGrid::ClearRows() {
  SetNumberRows(0, FALSE);
  RedrawAll();
}

CString CSystemPerformanceTradeGrid::CellText(int col, LONG row) {
  CString text;
  QuickGetText(col, row, &text);
  return text;
}

// A name given to the signal wins. Otherwise one is built from type and statement, such as
// "Buy_#3" for an unnamed buy of statement 3; an unnamed signal of another type yields an empty
// name.
CString CSystemPerformanceTradeGrid::EntryName(const SIGNAL_CORE* pSignal) {
  if (pSignal == nullptr) return CString();
  if (!pSignal->Name.IsEmpty()) return pSignal->Name;
  CString name;
  if (pSignal->Type == kSignalBuy)
    name.Format("Buy_#%d", pSignal->StatementId);
  else if (pSignal->Type == kSignalSell)
    name.Format("Sell_#%d", pSignal->StatementId);
  return name;
}

// Works as EntryName does. An unnamed forced exit such as a stop gets no built name; its kind is
// told in the type column instead.
CString CSystemPerformanceTradeGrid::ExitName(const SIGNAL_CORE* pSignal) {
  if (pSignal == nullptr) return CString();
  if (!pSignal->Name.IsEmpty()) return pSignal->Name;
  CString name;
  if (pSignal->Type == kSignalExitLong)
    name.Format("ExitLong_#%d", pSignal->StatementId);
  else if (pSignal->Type == kSignalExitShort)
    name.Format("ExitShort_#%d", pSignal->StatementId);
  return name;
}

// An open trade has no exit name to match, so it passes only while the list is unfiltered. A
// closed one must match on both names, where the text for all names matches anything: all entries
// with exit "ExitLong_#4" keeps every closed trade leaving by that exit.
bool CSystemPerformanceTradeGrid::Passes(const POSITION_CORE* pTrade, const char* lpszEntry,
                                         const char* lpszExit) const {
  if (pTrade == nullptr) return false;
  if (pTrade->ExitSignal == nullptr) return m_bUnfiltered != FALSE;
  if (m_bUnfiltered) return true;
  // The lists hold the names as the grid shows them.
  const CString entry = tradegrid::Clip(EntryName(pTrade->EntrySignal), tradegrid::kNameBytes);
  const CString exit = tradegrid::Clip(ExitName(pTrade->ExitSignal), tradegrid::kNameBytes);
  const bool entryOk = m_strAllEntries == lpszEntry || entry == lpszEntry;
  const bool exitOk = m_strAllExits == lpszExit || exit == lpszExit;
  return entryOk && exitOk;
}

// Gives 0 for a missing position or trade list, so the loops over trades need no tests of their
// own.
int CSystemPerformanceTradeGrid::CountTrades(const POSITION_INFO* pPosition) {
  return pPosition && pPosition->Cores ? static_cast<int>(pPosition->Cores->GetSize()) : 0;
}

// Uses the same test as AddPositionRowsFiltered, which writes twice this many rows for the
// position.
int CSystemPerformanceTradeGrid::CountPassing(const POSITION_INFO* pPosition, const char* lpszEntry,
                                              const char* lpszExit) const {
  int count = 0;
  for (int i = 0; i < CountTrades(pPosition); ++i)
    if (Passes(static_cast<const POSITION_CORE*>(pPosition->Cores->GetAt(i)), lpszEntry, lpszExit)) ++count;
  return count;
}

CString CSystemPerformanceTradeGrid::TimeText(LONGLONG llStamp) const {
  return tradegrid::Clip(FormatBarDateTime(llStamp, m_nPeriodKind, m_nPeriod, 1, m_nUseSecond != 0 ? 1 : 0), kDateBytes);
}

CString CSystemPerformanceTradeGrid::Money(double dValue) const {
  if (dValue == 0) return "0";
  CString text;
  FormatValue(&text, dValue, 0, -1);
  return text;
}

void CSystemPerformanceTradeGrid::SetCellText(int col, LONG row, const CString& strText, short nAlign,
                                              COLORREF clrText) {
  QuickSetText(col, row, strText);
  QuickSetAlignment(col, row, nAlign);
  QuickSetTextColor(col, row, clrText);
}

CString CSystemPerformanceTradeGrid::EntryTypeText(const SIGNAL_CORE* pEntry) const {
  if (pEntry == nullptr) return CString();
  if (pEntry->Type == kSignalBuy) return m_strLongEntry;
  if (pEntry->Type == kSignalSell) return m_strShortEntry;
  return CString();
}

// A missing exit signal means the trade is still open and has its own text. For a forced exit the
// reason is added after the side's text; kSignalStopLoss itself takes the first reason.
CString CSystemPerformanceTradeGrid::ExitTypeText(const SIGNAL_CORE* pExit) const {
  if (pExit == nullptr) return m_strOpenTrade;
  CString text = pExit->Side == 1 ? m_strLongExit : pExit->Side == -1 ? m_strShortExit : CString();
  if (pExit->Type >= kSignalStopLoss && pExit->Type <= kSignalStopEndOfDay) text += m_strForced[pExit->Type - kSignalStopLoss];
  return text;
}

// The bar numbers are stored as cell parameters for OnDClicked. SetCell writes back the whole cell
// read before it, so the text follows afterwards; set in between, it would be overwritten. An open
// trade shows the time of the last bar.
void CSystemPerformanceTradeGrid::WriteDates(const POSITION_CORE* pTrade, LONG nRow) {
  CUGCell cell;
  GetCell(0, nRow, &cell);
  cell.SetParam(pTrade->EntryBar);
  SetCell(0, nRow, &cell);
  SetCellText(0, nRow, TimeText(pTrade->EntryStamp), tradegrid::kCentre, tradegrid::kBlack);
  GetCell(0, nRow + 1, &cell);
  cell.SetParam(pTrade->ExitSignal ? pTrade->ExitBar : -1);
  SetCell(0, nRow + 1, &cell);
  SetCellText(0, nRow + 1, TimeText(pTrade->ExitSignal ? pTrade->ExitStamp : m_llLastTime), tradegrid::kCentre,
              tradegrid::kBlack);
}

// Replaces the pale line WriteTrade drew under the position's last exit row with a dark one, so it
// must run after the position's trades are written.
void CSystemPerformanceTradeGrid::UnderlinePosition(LONG nRow) {
  if (nRow < 0 || nRow >= GetNumberRows()) return;
  for (int col = 0; col < kCols; ++col) {
    QuickSetBorder(col, nRow, legacytable::kBorderThinBottom);
    QuickSetBorderColor(col, nRow, &m_penPosition);
  }
}

void CSystemPerformanceTradeGrid::AddPositionRowsFiltered(POSITION_INFO* pPosition, int* pRow, const char* lpszEntry,
                                                          const char* lpszExit, double* pTotal) {
  bool wrote = false;
  for (int i = 0; i < CountTrades(pPosition); ++i) {
    const auto* trade = static_cast<const POSITION_CORE*>(pPosition->Cores->GetAt(i));
    // The counter moves only for trades written, so the rows stay without gaps, and the running
    // total covers only the trades shown.
    if (!Passes(trade, lpszEntry, lpszExit)) continue;
    WriteTrade(pPosition, trade, *pRow, pTotal);
    *pRow += 2;
    wrote = true;
  }
  // *pRow already points past the last trade: two trades from row 4 fill rows 4 to 7, leave the
  // counter at 8 and get the line under row 7. With nothing written, that row would belong to the
  // position before.
  if (wrote) UnderlinePosition(*pRow - 1);
}

// No filter applies here, so open trades are listed whatever m_bUnfiltered says.
void CSystemPerformanceTradeGrid::AddPositionRows(POSITION_INFO* pPosition, int* pRow, double* pTotal) {
  bool wrote = false;
  for (int i = 0; i < CountTrades(pPosition); ++i) {
    const auto* trade = static_cast<const POSITION_CORE*>(pPosition->Cores->GetAt(i));
    if (trade == nullptr) continue;
    WriteTrade(pPosition, trade, *pRow, pTotal);
    *pRow += 2;
    wrote = true;
  }
  if (wrote) UnderlinePosition(*pRow - 1);
}

void CSystemPerformanceTradeGrid::WriteTrade(const POSITION_INFO* pPosition, const POSITION_CORE* trade, LONG r,
                                             double* pTotal) {
  using namespace tradegrid;
  const LONG x = r + 1;
  // Adds both rows of the trade at once: with 10 rows and r = 10 the grid grows to 12. Rows
  // already there are reused.
  if (r >= GetNumberRows()) SetNumberRows(r + 2, FALSE);
  const SIGNAL_CORE* entry = trade->EntrySignal;
  const SIGNAL_CORE* exit = trade->ExitSignal;
  const bool open = exit == nullptr;
  // A reused row may still carry borders from an earlier fill, so the entry row is cleared and the
  // exit row gets its line again.
  for (int col = 0; col < kCols; ++col) {
    QuickSetBorder(col, x, legacytable::kBorderThinBottom);
    QuickSetBorderColor(col, x, &m_penExit);
    QuickSetBackColor(col, x, m_clrVirtualFill);
    QuickSetBorder(col, r, 0);
  }
  WriteDates(trade, r);
  SetCellText(1, r, EntryTypeText(entry), kLeft, kBlack);
  SetCellText(1, x, ExitTypeText(exit), kLeft, kBlack);
  SetCellText(2, r, Clip(EntryName(entry), tradegrid::kNameBytes), kLeft, kBlack);
  SetCellText(2, x, open ? CString() : Clip(ExitName(exit), tradegrid::kNameBytes), kLeft, kBlack);

  const double E = EntryPrice(*trade), H = trade->HighPrice, L = trade->LowPrice;
  const int Q = entry ? entry->Contracts : 0;
  SetCellText(3, r, Money(E), kRight, kBlack);
  // An open trade is valued at the last close, coloured to tell it from a real exit price.
  if (open)
    SetCellText(3, x, Money(m_dLastClose), kRight, kPositive);
  else
    SetCellText(3, x, Money(exit->Price), kRight, kBlack);

  SetCellText(4, r, Plain(Q, 0), kRight, kBlack);
  // The profit of an open trade is kept with its position, that of a closed one with the trade.
  const double profit = open ? pPosition->OpenProfit : trade->Profit.Net;
  SetCellText(4, x, Money(profit), kRight, SignColour(profit));

  const double percent = trade->Profit.Percent;
  SetCellText(5, r, percent == 0 ? CString("0") : Plain(percent, 2), kRight, SignColour(percent));
  *pTotal += profit;  // an open trade adds what it shows
  // The total runs on over positions through pTotal: profits of 120 and then -50 show 120 and 70.
  SetCellText(5, x, Money(*pTotal), kRight, SignColour(*pTotal));

  // The best and the worst move from the entry, times the contracts. Two contracts entered at 100
  // with a high of 108 and a low of 97 give a long trade 16 and -6, a short one 6 and -16.
  double runUp = 0, drawDown = 0;
  if (trade->Side == 1) {
    runUp = (H - E) * Q;
    drawDown = (L - E) * Q;
  } else if (trade->Side == -1) {
    runUp = (E - L) * Q;
    drawDown = (E - H) * Q;
  }
  SetCellText(6, r, Money(runUp), kRight, runUp == 0 ? kBlack : kPositive);
  SetCellText(6, x, Money(drawDown), kRight, drawDown == 0 ? kBlack : kNegative);

  const double entryEff = EntryEfficiency(*trade);
  const double exitEff = open ? 0 : ExitEfficiency(*trade);
  auto percentText = [](double v) { return v == 0 ? CString("0") : Plain(v, 2); };
  SetCellText(7, r, percentText(entryEff), kRight, kBlack);
  SetCellText(7, x, open ? CString() : percentText(exitEff), kRight, kBlack);
  SetCellText(8, r, Plain(trade->BarsHeld, 0), kRight, kBlack);
  // For a closed trade this is the share of the range it kept: entry 80 and exit 70 give 50, which
  // matches buying at 102 and selling at 107 in a range of 10. A negative figure means the trade
  // lost.
  SetCellText(8, x, percentText(entryEff + exitEff - 100), kRight, kBlack);
}
