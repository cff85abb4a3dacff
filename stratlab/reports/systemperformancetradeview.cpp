/*
 * Shows a trade list under two name filters and keeps it in step with the report's update
 * messages. An update refills the filter lists if needed, stores the position list and basic data
 * in the grid, and then Dispatch picks one path: rewrite the last position, append new ones,
 * rewrite dates, or rebuild the list. The paths share the grid's last position, its first row and
 * the total before it, so a live update can resume there without recounting earlier trades.
 * RebuildList sets that state afresh, and a filter change or a unit change goes straight to it.
 * The same cells can also be appended to a text as padded columns.
 */
#include "stratlab/reports/systemperformancetradeview.h"

#include <algorithm>
#include <vector>

#include "formulacore/backtest.h"
#include "legacykit.h"
#include "platform/winnls.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/simbasicdata.h"
#include "toolkitex/xtglobals.h"

IMPLEMENT_DYNCREATE(CSystemPerformanceTradeView, CSystemPerformancePageView)

namespace {

constexpr UINT kColumnsString = 62433;
constexpr UINT kAllNamesString = 62706;
constexpr UINT kSendExcelCommand = 8152;
constexpr int kStripHeight = 20;

const POSITION_INFO* PositionAt(const CPtrArray* positions, int i) {
  return static_cast<const POSITION_INFO*>(positions->GetAt(i));
}

// The rows of positions first to count - 1 from row on; the last one's index and first row are
// kept, and the stored running total stays the total before it.
void AddUnfilteredRows(CSystemPerformanceTradeGrid& g, CPtrArray* positions, int first, int count, int& row) {
  for (int i = first; i < count; ++i) {
    auto* position = static_cast<POSITION_INFO*>(positions->GetAt(i));
    // The last position gets a copy of the total, so it can be written again later without
    // counting its profit twice. With profits 10, 20 and -5 the stored total ends at 30 while the
    // last rows show 25. If a fourth position follows, writing restarts at the third, which now
    // moves the stored total to 25.
    if (i == count - 1) {
      g.m_nLastPosition = i;
      g.m_nLastRow = row;
      double total = g.m_dRunningTotal;
      g.AddPositionRows(position, &row, &total);
    } else {
      g.AddPositionRows(position, &row, &g.m_dRunningTotal);
    }
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CSystemPerformanceTradeView, CSystemPerformancePageView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_CBN_SELCHANGE(CSystemPerformanceTradeView::kEntryListId, &CSystemPerformanceTradeView::OnFilterChange)
  ON_CBN_SELCHANGE(CSystemPerformanceTradeView::kExitListId, &CSystemPerformanceTradeView::OnFilterChange)
  ON_COMMAND(kSendExcelCommand, &CSystemPerformanceTradeView::OnSendExcel)
  ON_MESSAGE(WM_TIV_PERFORMANCE_UPDATE, &CSystemPerformanceTradeView::OnPerformanceUpdate)
  ON_MESSAGE(WM_TIV_RPT_SETPIPVIEW, &CSystemPerformanceTradeView::OnPipView)
END_MESSAGE_MAP()

CSystemPerformanceTradeView::CSystemPerformanceTradeView() {
  m_strColumns = legacykit::LoadResString(kColumnsString);
  const CString all = legacykit::LoadResString(kAllNamesString);
  m_strAllEntries = legacykit::ConvertStringTable(all, 0);
  m_strAllExits = legacykit::ConvertStringTable(all, 1);
}

CSystemPerformanceTradeView::~CSystemPerformanceTradeView() = default;

int CSystemPerformanceTradeView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CSystemPerformancePageView::OnCreate(lpCreateStruct) == -1) return -1;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
  // The 200 is the height with the list dropped down, not that of the closed box.
  m_cmbEntry.Create(style, CRect(45, 0, 195, 200), this, kEntryListId);
  m_cmbExit.Create(style, CRect(245, 0, 395, 200), this, kExitListId);
  UseStandardFont({&m_cmbEntry, &m_cmbExit});
  // The grid starts with no area; OnSize gives it its place below the strip.
  m_grid.Create(this, CRect(0, 0, 0, 0), kGridId);
  return 0;
}

void CSystemPerformanceTradeView::OnSize(UINT nType, int cx, int cy) {
  CSystemPerformancePageView::OnSize(nType, cx, cy);
  // WM_SIZE can arrive before OnCreate has made the child windows. The grid is created last, so
  // its handle shows that both lists exist too.
  if (!m_grid.GetSafeHwnd()) return;
  m_cmbEntry.MoveWindow(45, 0, 150, 200);
  m_cmbExit.MoveWindow(245, 0, 150, 200);
  // A view lower than the strip, say cy = 12, gives the grid height 0 instead of -8.
  m_grid.MoveWindow(0, kStripHeight, cx, std::max(0, cy - kStripHeight));
}

void CSystemPerformanceTradeView::OnDraw(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  const CRect strip(0, 0, client.Width(), kStripHeight);
  // The strip is painted off screen and copied to pDC when mem goes out of scope, so the old font
  // has to be selected back before that.
  CXTMemDC mem(pDC, strip, legacykit::TIV_AFX_DATA::GetData().clrHeader);
  CFont* font = CTablekitCtrl::m_hGridFont;
  CFont* old = font ? mem.SelectObject(font) : nullptr;
  mem.SetBkMode(TRANSPARENT);
  mem.SetTextColor(RGB(0, 0, 0));
  mem.TextOut(5, 4, legacykit::ConvertStringTable(m_strColumns, 2));
  mem.TextOut(205, 4, legacykit::ConvertStringTable(m_strColumns, 11));
  if (old) mem.SelectObject(old);
}

void CSystemPerformanceTradeView::OnSendExcel() { m_grid.SendExcelData(); }

// ---- The name lists ----------------------------------------------------------------------------

void CSystemPerformanceTradeView::InsertName(CComboBox& list, const CString& strName, int nFirst) {
  // Binary search over the items from nFirst on, which must already be in the order of this same
  // comparison. With "all", A, C and nFirst 1, the name B is compared with C, then with A, and
  // goes in at index 2. An equal name is dropped, which keeps the list free of duplicates.
  int low = nFirst, high = list.GetCount();
  while (low < high) {
    const int middle = (low + high) / 2;
    CString text;
    list.GetLBText(middle, text);
    const int order = ::CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, strName, -1, text, -1);
    if (order == CSTR_EQUAL) return;
    if (order == CSTR_LESS_THAN)
      high = middle;
    else
      low = middle + 1;
  }
  list.InsertString(low, strName);
  CClientDC dc(&list);
  CFont* old = dc.SelectObject(list.GetFont());
  const int width = dc.GetTextExtent(strName).cx;
  dc.SelectObject(old);
  // The dropped width only grows here, so a short name added later does not cut off a longer one.
  if (width > list.GetDroppedWidth()) list.SetDroppedWidth(static_cast<UINT>(width));
}

void CSystemPerformanceTradeView::AddNames(const POSITION_INFO* pPosition, int nFirst) {
  for (int i = 0; i < CSystemPerformanceTradeGrid::CountTrades(pPosition); ++i) {
    const auto* trade = static_cast<const POSITION_CORE*>(pPosition->Cores->GetAt(i));
    if (trade == nullptr) continue;
    // The clipped text is also what RebuildList reads back as the filter.
    InsertName(m_cmbEntry, tradegrid::Clip(CSystemPerformanceTradeGrid::EntryName(trade->EntrySignal), tradegrid::kNameBytes), nFirst);
    // An open trade has no exit signal and adds just its entry name.
    if (trade->ExitSignal)
      InsertName(m_cmbExit, tradegrid::Clip(CSystemPerformanceTradeGrid::ExitName(trade->ExitSignal), tradegrid::kNameBytes), nFirst);
  }
}

void CSystemPerformanceTradeView::FillLists(const CPtrArray* pPositions) {
  m_cmbEntry.ResetContent();
  m_cmbExit.ResetContent();
  // The names are sorted in from index 0 while the lists hold nothing else. The "all" texts go on
  // top afterwards, so they take no part in the sorting; later additions must pass 1 to skip them.
  for (INT_PTR i = 0; i < pPositions->GetSize(); ++i) AddNames(PositionAt(pPositions, static_cast<int>(i)), 0);
  m_cmbEntry.InsertString(0, m_strAllEntries);
  m_cmbExit.InsertString(0, m_strAllExits);
  m_cmbEntry.SetCurSel(0);
  m_cmbExit.SetCurSel(0);
}

// ---- Refreshes ---------------------------------------------------------------------------------

LRESULT CSystemPerformanceTradeView::OnPerformanceUpdate(WPARAM wParam, LPARAM lParam) {
  CSystemPerformancePageView::OnPerformanceUpdate(wParam, lParam);
  // This does not end the update: a record that comes with the flag is still handled below.
  if (lParam & kReportNoResults) m_grid.ClearRows();
  // A page already shown has nothing to redo unless the update is fresh or brings a live change to
  // the positions.
  if ((lParam & kReportPageShown) && !(lParam & (kReportFresh | kReportLiveLast | kReportLiveNew))) return 0;
  const auto* record = reinterpret_cast<const PERFORMANCE_DATA*>(wParam);
  if (record == nullptr || record->pPositions == nullptr) {
    m_grid.ClearRows();
    m_grid.m_pPositions = nullptr;  // the old list may be gone
    return 0;
  }
  // The two live position updates keep the lists, headings and unit as they are; AppendPositions
  // adds new names itself.
  if (!(lParam & (kReportLiveLast | kReportLiveNew))) {
    CString entry, exit;
    // Index 0 is the "all" entry and -1 is no selection, so an empty text here stands for no
    // filter.
    if (m_cmbEntry.GetCurSel() > 0) m_cmbEntry.GetLBText(m_cmbEntry.GetCurSel(), entry);
    if (m_cmbExit.GetCurSel() > 0) m_cmbExit.GetLBText(m_cmbExit.GetCurSel(), exit);
    FillLists(record->pPositions);
    // Only the dates change: the lists keep showing the filter the rows were written with.
    if ((lParam & kReportLiveDates) && m_grid.m_bOpenTrade) {
      // A name that is gone gives -1, which becomes 0, the "all" entry. The condition around this
      // must match the one in Dispatch: on the other path the rows are rebuilt from the
      // selections, which FillLists has put back to "all".
      if (!entry.IsEmpty()) m_cmbEntry.SetCurSel(std::max(0, m_cmbEntry.FindStringExact(-1, entry)));
      if (!exit.IsEmpty()) m_cmbExit.SetCurSel(std::max(0, m_cmbExit.FindStringExact(-1, exit)));
    }
    CWnd* tab = GetParent();
    m_grid.SetCodeRecord(tab ? reinterpret_cast<SimBasicData*>(tab->SendMessage(WM_TIV_RPT_GETBASICDATA)) : nullptr);
    // The unit must be set before SetupColumns, which writes it into the money headings.
    m_grid.SetUsePriceUnit(tab ? static_cast<int>(tab->SendMessage(WM_TIV_RPT_GETPIPVIEW)) : 0);
    m_grid.SetupColumns();
  }
  // The period and time fields must be in place before Dispatch, since the rows written there show
  // times in the report's period.
  if (record->pBasicData) m_grid.SetBasicFields(*record->pBasicData);
  m_grid.m_lFlags = lParam;
  // The pointer is kept beyond this call, because a later filter or unit change rebuilds from it;
  // the list must live until the next update replaces it.
  m_grid.m_pPositions = record->pPositions;
  Dispatch(lParam);
  return 0;
}

LRESULT CSystemPerformanceTradeView::OnPipView(WPARAM wParam, LPARAM lParam) {
  CSystemPerformancePageView::OnPipView(wParam, lParam);
  m_grid.SetUsePriceUnit(static_cast<int>(wParam));
  m_grid.SetupColumns();
  // Every money cell changes its unit: the whole list, whatever refresh came last.
  RebuildList();
  return 0;
}

// The order of the tests matters: with several flags set, the first match alone is carried out. A
// dates update without an open trade falls through to a full rebuild.
void CSystemPerformanceTradeView::Dispatch(LPARAM lFlags) {
  if (lFlags & kReportLiveLast) {
    RefreshLastPosition();
    m_grid.m_lFlags = 1;
  } else if (lFlags & kReportLiveNew) {
    AppendPositions();
    m_grid.m_lFlags = 1;
  } else if ((lFlags & kReportLiveDates) && m_grid.m_bOpenTrade) {
    RefreshDates();
  } else {
    RebuildList();
  }
}

void CSystemPerformanceTradeView::OnFilterChange() { RebuildList(); }

void CSystemPerformanceTradeView::ShowLastRow() {
  const LONG rows = m_grid.GetNumberRows();
  // Row indexes start at 0, so two trades make four rows and the top row is set to 3. An empty
  // grid is just redrawn.
  if (rows > 0) m_grid.SetTopRow(rows - 1);
  m_grid.RedrawAll();
}

void CSystemPerformanceTradeView::RebuildList() {
  CPtrArray* positions = m_grid.m_pPositions;
  if (positions == nullptr || !m_grid.GetSafeHwnd()) return;
  CSystemPerformanceTradeGrid& g = m_grid;
  // The filters stay empty for an unfiltered list, and RefreshDates later passes them on as they
  // are.
  g.m_strEntryFilter.Empty();
  g.m_strExitFilter.Empty();
  g.EnableUpdate(FALSE);
  g.m_dRunningTotal = 0.0;
  g.m_nLastPosition = 0;
  g.m_nLastRow = 0;
  g.m_bUnfiltered = m_cmbEntry.GetCurSel() <= 0 && m_cmbExit.GetCurSel() <= 0;
  const int count = static_cast<int>(positions->GetSize());
  int row = 0;
  if (g.m_bUnfiltered) {
    int trades = 0;
    for (int i = 0; i < count; ++i) trades += CSystemPerformanceTradeGrid::CountTrades(PositionAt(positions, i));
    // The row count is set before writing, at two rows a trade.
    g.SetNumberRows(2 * trades, FALSE);
    AddUnfilteredRows(g, positions, 0, count, row);
  } else {
    // If just one list has a choice, the other yields its "all" text, which matches any name.
    m_cmbEntry.GetLBText(std::max(0, m_cmbEntry.GetCurSel()), g.m_strEntryFilter);
    m_cmbExit.GetLBText(std::max(0, m_cmbExit.GetCurSel()), g.m_strExitFilter);
    int trades = 0;
    for (int i = 0; i < count; ++i) trades += g.CountPassing(PositionAt(positions, i), g.m_strEntryFilter, g.m_strExitFilter);
    g.SetNumberRows(2 * trades, FALSE);
    double total = 0;
    for (int i = 0; i < count; ++i) {
      auto* position = static_cast<POSITION_INFO*>(positions->GetAt(i));
      // Only a position with passing trades becomes the last one shown. If positions 0 and 2 pass
      // and position 0 has two such trades, the state ends at position 2, row 4. If none passes it
      // stays at zero, and appending later starts from the beginning.
      if (g.CountPassing(position, g.m_strEntryFilter, g.m_strExitFilter) > 0) {
        g.m_nLastPosition = i;
        g.m_nLastRow = row;
        g.m_dRunningTotal = total;
      }
      g.AddPositionRowsFiltered(position, &row, g.m_strEntryFilter, g.m_strExitFilter, &total);
    }
  }
  g.EnableUpdate(TRUE);
  ShowLastRow();
}

void CSystemPerformanceTradeView::RefreshLastPosition() {
  CSystemPerformanceTradeGrid& g = m_grid;
  CPtrArray* positions = g.m_pPositions;
  // A filtered list leaves out open trades, so there is nothing to rewrite. The index test also
  // stops the call when positions were added since the last write, or when the list is empty.
  if (positions == nullptr || !g.m_bUnfiltered || g.m_nLastPosition != positions->GetSize() - 1) return;
  auto* position = static_cast<POSITION_INFO*>(positions->GetAt(g.m_nLastPosition));
  if (CSystemPerformanceTradeGrid::CountTrades(position) > 0 && position->Contracts > 0) {
    // Row and total are copies, so the call can be repeated: with 30 stored, a profit going from 5
    // to 8 shows 35 and then 38.
    int row = g.m_nLastRow;
    double total = g.m_dRunningTotal;
    g.AddPositionRows(position, &row, &total);
  }
  g.RedrawAll();
}

void CSystemPerformanceTradeView::AppendPositions() {
  CSystemPerformanceTradeGrid& g = m_grid;
  CPtrArray* positions = g.m_pPositions;
  const int count = positions ? static_cast<int>(positions->GetSize()) : 0;
  if (g.m_nLastPosition < 0 || g.m_nLastPosition >= count) return;
  // This lets the next dates update take the RefreshDates path, which works the flag out again
  // from the trades.
  g.m_bOpenTrade = TRUE;
  // Writing restarts at the last position shown, over its old rows, since it may have changed
  // since then.
  const int first = g.m_nLastPosition;
  // New names go after the "all" entries; the filters keep their selected names.
  CString entrySel, exitSel;
  // The selections are kept as text because an insertion shifts the indexes: B at 1 moves to 2
  // when A is added.
  if (m_cmbEntry.GetCurSel() >= 0) m_cmbEntry.GetLBText(m_cmbEntry.GetCurSel(), entrySel);
  if (m_cmbExit.GetCurSel() >= 0) m_cmbExit.GetLBText(m_cmbExit.GetCurSel(), exitSel);
  for (int i = first; i < count; ++i) AddNames(PositionAt(positions, i), 1);
  m_cmbEntry.SetCurSel(std::max(0, m_cmbEntry.FindStringExact(-1, entrySel)));
  m_cmbExit.SetCurSel(std::max(0, m_cmbExit.FindStringExact(-1, exitSel)));
  int row = g.m_nLastRow;
  if (g.m_bUnfiltered) {
    AddUnfilteredRows(g, positions, first, count, row);
  } else {
    double total = g.m_dRunningTotal;
    for (int i = first; i < count; ++i) {
      auto* position = static_cast<POSITION_INFO*>(positions->GetAt(i));
      if (g.CountPassing(position, g.m_strEntryFilter, g.m_strExitFilter) == 0) continue;
      g.m_nLastPosition = i;
      g.m_nLastRow = row;
      g.m_dRunningTotal = total;
      g.AddPositionRowsFiltered(position, &row, g.m_strEntryFilter, g.m_strExitFilter, &total);
    }
  }
  ShowLastRow();
}

void CSystemPerformanceTradeView::RefreshDates() {
  CSystemPerformanceTradeGrid& g = m_grid;
  CPtrArray* positions = g.m_pPositions;
  const int count = positions ? static_cast<int>(positions->GetSize()) : 0;
  if (g.m_nLastPosition < 0 || g.m_nLastPosition >= count) return;
  // One position before the last is redone as well. Its first row is found by stepping back two
  // rows for each passing trade: from row 10 with three trades, to row 4.
  const int start = std::max(0, g.m_nLastPosition - 1);
  LONG row = g.m_nLastRow;
  if (start < g.m_nLastPosition)
    row -= 2 * g.CountPassing(PositionAt(positions, start), g.m_strEntryFilter, g.m_strExitFilter);
  if (row < 0) return;
  g.m_bOpenTrade = FALSE;
  for (int i = start; i < count; ++i) {
    const POSITION_INFO* position = PositionAt(positions, i);
    bool wrote = false;
    for (int j = 0; j < CSystemPerformanceTradeGrid::CountTrades(position); ++j) {
      const auto* trade = static_cast<const POSITION_CORE*>(position->Cores->GetAt(j));
      // The filter test has to match the one the rows were written with, or the dates would land
      // on the rows of other trades.
      if (!g.Passes(trade, g.m_strEntryFilter, g.m_strExitFilter)) continue;
      // Both rows of the trade must exist already; this path adds none.
      if (row + 1 >= g.GetNumberRows()) break;
      g.WriteDates(trade, row);
      if (trade->ExitSignal == nullptr) g.m_bOpenTrade = TRUE;
      row += 2;
      wrote = true;
    }
    // After the loop row points past the last exit row, so the border goes on row - 1.
    if (wrote) g.UnderlinePosition(row - 1);
  }
  ShowLastRow();
}

// ---- Printing ----------------------------------------------------------------------------------

void CSystemPerformanceTradeView::AppendPageText(CString& strText) {
  if (!m_grid.GetSafeHwnd()) return;
  const int cols = m_grid.GetNumberCols();
  const LONG rows = m_grid.GetNumberRows();
  std::vector<int> widths(static_cast<size_t>(std::max(0, cols)), 0);
  // The heading rows have the indexes -2 and -1. A first pass finds the longest text of each
  // column, and the second pads to that width on the left: "12" in a column of width 5 becomes
  // three spaces, 12 and a separating space.
  for (LONG row = -2; row < rows; ++row)
    for (int col = 0; col < cols; ++col)
      widths[static_cast<size_t>(col)] = std::max(widths[static_cast<size_t>(col)], m_grid.CellText(col, row).GetLength());
  for (LONG row = -2; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      CString cell;
      cell.Format("%*s ", widths[static_cast<size_t>(col)], static_cast<LPCSTR>(m_grid.CellText(col, row)));
      strText += cell;
    }
    strText += "\r\n";
  }
}
