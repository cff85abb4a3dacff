// The portfolio list dialog, its grid, and the entries built from chart canvases.
#include "stratlab/graphs/systemportfoliolistdlg.h"

#include <cstring>
#include <memory>
#include <new>

#include "basekit/tivexcept.h"
#include "formulacore/backtest.h"
#include "formulacore/engine.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "stratengine/bases.h"
#include "stratengine/settings.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/chart_property.h"
#include "stratlab/graphs/savedreport.h"
#include "stratlab/graphs/simoptfileman.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/system.h"
#include "stratlab/reports/systemportfolioreportwnd.h"
#include "stratlab/shell/chartview.h"

namespace {

constexpr UINT kHeadingsString = 62448;
constexpr UINT kUnitsString = 60047;
constexpr LONG kCentred = 36;
constexpr int kColCheck = 0, kColName = 1, kColItem = 2, kColCycle = 3, kColFirst = 4, kColLast = 5;
constexpr int kLeastMonth = 1, kMostMonth = 12, kMostDay = 31, kLeastYear = 1900;

// Drops the last ten decimal digits of a stamp, leaving the date as YYYYMMDD: 202403150930000000
// gives 20240315.
int DateOf(int64_t stamp) { return static_cast<int>(stamp / 10000000000LL); }

// Days since 1970-01-01 of a calendar date; false outside the calendar.
bool CivilDays(int date, int64_t& days) {
  const int y = date / 10000, m = date / 100 % 100, d = date % 100;
  if (y < kLeastYear || m < kLeastMonth || m > kMostMonth || d < 1 || d > kMostDay) return false;
  // The year is counted from March, so a leap day falls at the end and needs no special case. For
  // 20240301, era is 5, yoe 24, doy 0 and doe 8766, which gives 730485 + 8766 - 719468 = 19783
  // days.
  const int yy = y - (m <= 2 ? 1 : 0);
  const int era = yy / 400;
  const int yoe = yy - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  days = static_cast<int64_t>(era) * 146097 + doe - 719468;
  return true;
}

// Copies a signal by value but clears Entry, so that the copy does not point at a signal belonging
// to the source.
SIGNAL_CORE* CopySignal(const SIGNAL_CORE* from) {
  if (from == nullptr) return nullptr;
  auto* signal = new SIGNAL_CORE(*from);
  signal->Entry = nullptr;
  return signal;
}

// A null list stays null and null elements are left out, so the copy may be shorter than its
// source.
CPtrArray* CopySignals(const CPtrArray* from) {
  if (from == nullptr) return nullptr;
  auto* list = new CPtrArray;
  for (INT_PTR i = 0; i < from->GetSize(); ++i)
    if (const auto* s = static_cast<const SIGNAL_CORE*>(from->GetAt(i))) list->Add(CopySignal(s));
  return list;
}

// Makes a deep copy of a position: its cores and their entry and exit signals are new objects, so
// the source can be freed or recalculated afterwards. Cores is a list even when the source has
// none, so readers of a copy get an empty list and not null.
POSITION_INFO* CopyPosition(const POSITION_INFO* from) {
  auto* position = new POSITION_INFO();
  const CPtrArray* cores = from->Cores;
  position->Side = from->Side;
  position->Entries = from->Entries;
  position->Contracts = from->Contracts;
  position->HighPrice = from->HighPrice;
  position->LowPrice = from->LowPrice;
  position->LastEntryPrice = from->LastEntryPrice;
  position->LastExitPrice = from->LastExitPrice;
  position->EntryName = from->EntryName;
  position->ExitName = from->ExitName;
  position->MaxContracts = from->MaxContracts;
  position->MaxEntries = from->MaxEntries;
  position->MaxPositionLoss = from->MaxPositionLoss;
  position->MaxPositionProfit = from->MaxPositionProfit;
  position->RealizedProfit = from->RealizedProfit;
  position->OpenProfit = from->OpenProfit;
  position->EntryBar = from->EntryBar;
  position->ExitBar = from->ExitBar;
  position->EntryStamp = from->EntryStamp;
  position->ExitStamp = from->ExitStamp;
  position->Cores = new CPtrArray;
  if (cores == nullptr) return position;
  for (INT_PTR i = 0; i < cores->GetSize(); ++i) {
    const auto* core = static_cast<const POSITION_CORE*>(cores->GetAt(i));
    if (core == nullptr) continue;
    auto* copy = new POSITION_CORE();
    position->Cores->Add(copy);
    copy->Side = core->Side;
    copy->HighPrice = core->HighPrice;
    copy->LowPrice = core->LowPrice;
    copy->InactivityDone = core->InactivityDone;
    copy->BarsHeld = core->BarsHeld;
    copy->ExitedBy.Copy(core->ExitedBy);
    copy->Profit = core->Profit;
    copy->SplitFrom = core->SplitFrom;
    copy->Contracts = core->Contracts;
    copy->EntryBar = core->EntryBar;
    copy->EntryStamp = core->EntryStamp;
    copy->EntrySignal = CopySignal(core->EntrySignal);
    copy->ExitBar = core->ExitBar;
    copy->ExitStamp = core->ExitStamp;
    copy->ExitSignal = CopySignal(core->ExitSignal);
    // The back pointer has to name the new position; the source's owner may be gone while the copy
    // is still in use.
    copy->Owner = position;
  }
  return position;
}

CPtrArray* CopyPositions(const CPtrArray* from) {
  if (from == nullptr) return nullptr;
  auto* list = new CPtrArray;
  for (INT_PTR i = 0; i < from->GetSize(); ++i)
    if (const auto* p = static_cast<const POSITION_INFO*>(from->GetAt(i))) list->Add(CopyPosition(p));
  return list;
}

CPtrArray* CopyResults(const CPtrArray* from) {
  if (from == nullptr) return nullptr;
  auto* list = new CPtrArray;
  // Leaves the list empty but sets its growth step to the source's size, so that it is not
  // reallocated again and again as points are added.
  list->SetSize(0, from->GetSize());
  for (INT_PTR i = 0; i < from->GetSize(); ++i) {
    const auto* point = static_cast<const SIGNAL_RESULT*>(from->GetAt(i));
    if (point == nullptr) continue;
    // The last two members start as null; Fills gets its own copied list once the point is in the
    // list.
    auto* copy = new SIGNAL_RESULT{point->Stamp, point->Equity, point->Position, nullptr, nullptr};
    list->Add(copy);
    copy->Fills = CopySignals(point->Fills);
  }
  return list;
}

CArrayEx<DATA_OBJECT>* CopyBars(const CArrayEx<DATA_OBJECT>* from) {
  if (from == nullptr) return nullptr;
  auto* bars = new CArrayEx<DATA_OBJECT>;
  if (from->GetSize() > 0) {
    if (!bars->SetSize(from->GetSize())) {
      delete bars;
      throw std::bad_alloc();
    }
    // The bars are copied as one block of bytes, which requires DATA_OBJECT to stay a plain
    // structure without owned pointers or a constructor that matters.
    std::memcpy(static_cast<void*>(bars->GetData()), from->GetData(), sizeof(DATA_OBJECT) * from->GetSize());
  }
  return bars;
}

// Items of string 60047: Tick, seconds, minutes, day, week, month, year.
CString CycleText(int nKind, int nPeriod) {
  const CString units = legacykit::LoadResString(kUnitsString);
  CString text;
  switch (nKind) {
    // Kind 1 holds its period in seconds and shows it in minutes, so 300 becomes 5 with the
    // minutes unit. Kinds 2, 3 and 4 show just the unit for month, week and day; kind 5 and the
    // default put the period before seconds or ticks.
    case 1: text.Format("%d %s", nPeriod / 60, legacykit::ConvertStringTable(units, 2).GetString()); break;
    case 2: text = legacykit::ConvertStringTable(units, 5); break;
    case 3: text = legacykit::ConvertStringTable(units, 4); break;
    case 4: text = legacykit::ConvertStringTable(units, 3); break;
    case 5: text.Format("%d %s", nPeriod, legacykit::ConvertStringTable(units, 1).GetString()); break;
    default: text.Format("%d %s", nPeriod, legacykit::ConvertStringTable(units, 0).GetString()); break;
  }
  return text;
}

// Fills the entry; the caller frees what a failure left.
int BuildEntry(SavedReport& entry) {
  // Returns 0 as soon as something needed is absent: a canvas with a main stock, at least one bar,
  // valid first and last dates, a strategy engine, and a result list. The entry may be partly
  // filled by then, which is why BuildSimBasicData works on a local one.
  auto* canvas = dynamic_cast<CCanvas*>(entry.pCanvas);
  CStock* stock = canvas ? canvas->GetMainStock() : nullptr;
  CDataObjectArray* bars = stock ? stock->GetStockDynamicList() : nullptr;
  if (bars == nullptr || bars->GetSize() == 0) return 0;
  CSystem* system = stock->GetSystemChart();
  const CHART_PROPERTY property = stock->GetChartProperty();

  SimBasicData& basic = entry.BasicData;
  // The name field may fill its whole width without an ending zero, so the length is limited to
  // the field before the trailing blanks are cut.
  CString item(property.code.name, static_cast<int>(strnlen(property.code.name, sizeof property.code.name)));
  item.TrimRight(' ');
  basic.ItemName = item;
  const DATA_OBJECT& first = bars->GetAt(0);
  const DATA_OBJECT& last = bars->GetAt(bars->GetSize() - 1);
  const int firstDate = DateOf(first.firstKey), lastDate = DateOf(last.firstKey);
  int64_t firstDay = 0, lastDay = 0;
  if (!CivilDays(firstDate, firstDay) || !CivilDays(lastDate, lastDay)) return 0;
  entry.nFirstDate = firstDate;
  entry.nLastDate = lastDate;
  const int kind = property.request.bongjugi_kind, period = property.request.bongjugi;
  basic.Cycle = CycleText(kind, period);
  basic.DataKind = 2;
  basic.FirstTime = first.firstKey;
  basic.LastTime = last.secondKey;
  basic.FirstClose = first.close;
  basic.LastClose = last.close;
  basic.ChangePeriod = last.close - first.close;
  // Both end days count: 20240101 to 20240301 is 60 days apart and gives 61. Months and years are
  // whole divisions of that by 30 and 365, here 2 and 0, not calendar months and years.
  basic.DayCount = static_cast<int>(lastDay - firstDay) + 1;
  basic.MonthCount = basic.DayCount / 30;
  basic.YearCount = basic.DayCount / 365;
  basic.Period = period;
  basic.PeriodKind = kind;
  basic.TotalBars = bars->GetSize();
  basic.PriceUnit = property.code.priceDecimals;
  basic.BasePrice = property.code.basePriceUnit;
  basic.ModifiedStock = property.request.sujungjuga;
  basic.ExchangeRate = property.code.hostValue8;
  basic.MarketKind = static_cast<char>('0' + (stock->GetMarketKind() % 10));
  // A unit of zero or less leaves the scale at the value it already has, and the notation base
  // below falls back to 1 in the same case.
  if (property.code.priceUnit > 0) basic.PriceScale = property.code.priceUnit;
  basic.Bases = property.code.notationBase > 0 ? property.code.notationBase : 1;
  basic.BasesLength = property.code.notationSubBase;
  basic.Orderable = property.code.orderFlag != 0 ? 1 : 0;
  // The money name is the 10 bytes after the item name, with or without an ending zero.
  const char* money = reinterpret_cast<const char*>(&property.code) + offsetof(CODE_INFO, name) + sizeof property.code.name;
  basic.MoneyName = CString(money, static_cast<int>(strnlen(money, 10)));
  basic.MoneyName.TrimRight(' ');
  // A blank money name is replaced by an item of the string table, so that the reports have a name
  // to show.
  if (basic.MoneyName.IsEmpty()) basic.MoneyName = legacykit::ConvertStringTable(legacykit::LoadResString(61154), 1);
  if (CPtrArray* bands = stock->GetPriceScaleArray())
    for (INT_PTR i = 0; i < bands->GetSize(); ++i)
      if (const auto* pair = static_cast<const double*>(bands->GetAt(i))) basic.PriceScales.push_back({pair[0], pair[1]});

  CExecuteLang* engine = system ? system->GetExecuteLang() : nullptr;
  if (engine == nullptr) return 0;
  CPtrArray* results = engine->GetResult();
  if (results == nullptr || results->GetSize() == 0) return 0;
  basic.SystemName = system->GetName();
  if (const SpecialFuncInfo* special = engine->GetSpecialFuncInfo())
    for (int k = 0; k < 5; ++k) entry.StopFlags[k] = special->reserved[k];
  if (const STRATEGY_REPORT* report = engine->GetStrategyReport()) entry.pReport = new STRATEGY_REPORT(*report);
  // Only the first result list is taken. Results, positions and bars are copied because the engine
  // and the chart keep their own, which can change while the report is in use.
  entry.pResults = CopyResults(static_cast<const CPtrArray*>(results->GetAt(0)));
  entry.pPositions = CopyPositions(engine->GetSystemPositionInfo());
  if (SYSTRADE_INFO* trade = system->GetSysTradeInfo()) entry.pTradeInfo = new TRADE_INFO(trade->Setup.Trade);
  // Each formula input is reduced to its name and value in a new ReportInput, so the entry does
  // not depend on the formula manager's list.
  if (const CPtrArray* inputs = CStructManager::GetExecuteFormulaInputPtr(system->GetSelectFormula())) {
    entry.pInputs = new CPtrArray;
    for (INT_PTR i = 0; i < inputs->GetSize(); ++i)
      if (const auto* input = static_cast<const FormulaInput*>(inputs->GetAt(i)))
        entry.pInputs->Add(new ReportInput{input->name, input->value});
  }
  entry.pBars = CopyBars(bars);
  return 1;
}

}  // namespace

int BuildSimBasicData(SavedReport* pEntry) {
  if (pEntry == nullptr || pEntry->pCanvas == nullptr) return 0;
  SavedReport built;
  // All work goes into a local entry and reaches the caller's only on success. A failure or an
  // exception leaves pEntry as it was, and what was built so far goes with the local.
  built.pCanvas = pEntry->pCanvas;
  try {
    if (!BuildEntry(built)) return 0;
  } catch (CException* e) {
    // MFC exceptions are thrown as pointers and have to be released with Delete; a failed new
    // arrives separately as std::bad_alloc.
    e->Delete();
    return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // The two numbers are carried over before the swap, because BuildEntry does not set them and the
  // swap would otherwise lose the caller's values.
  built.nMajor = pEntry->nMajor;
  built.nMinor = pEntry->nMinor;
  pEntry->Swap(built);
  return 1;
}

// Copies everything the report owns, but the canvas only as a pointer. The target is changed by
// the final swap alone, so an exception on the way leaves it as it was.
void CopySavedReport(const SavedReport& from, SavedReport& to) {
  SavedReport copy;
  copy.nMajor = from.nMajor;
  copy.nMinor = from.nMinor;
  copy.nFirstDate = from.nFirstDate;
  copy.nLastDate = from.nLastDate;
  copy.pCanvas = from.pCanvas;
  copy.BasicData = from.BasicData;
  std::memcpy(copy.StopFlags, from.StopFlags, sizeof copy.StopFlags);
  if (from.pReport) copy.pReport = new STRATEGY_REPORT(*from.pReport);
  if (from.pTradeInfo) copy.pTradeInfo = new TRADE_INFO(*from.pTradeInfo);
  copy.pPositions = CopyPositions(from.pPositions);
  copy.pResults = CopyResults(from.pResults);
  if (from.pInputs) {
    copy.pInputs = new CPtrArray;
    for (INT_PTR i = 0; i < from.pInputs->GetSize(); ++i)
      if (const auto* input = static_cast<const ReportInput*>(from.pInputs->GetAt(i)))
        copy.pInputs->Add(new ReportInput(*input));
  }
  copy.pBars = CopyBars(from.pBars);
  to.Swap(copy);
}

// ---- The grid ----------------------------------------------------------------------------

CSysPortListGrid::CSysPortListGrid() : legacytable::CTablekitCtrl(0) {}
CSysPortListGrid::~CSysPortListGrid() = default;

void CSysPortListGrid::OnSetup() {
  AddCellType(&m_nullCheck);
  legacytable::CTablekitCtrl::OnSetup();
  SetMargin(2);
  SetHS_Height(0);
  SetVS_Width(10);
  SetTH_NumberRows(1);
  SetTH_Height(20);
  SetSH_Width(0);
  SetDefRowHeight(20);
  SetUserSizingMode(0);
  SetCurrentCellMode(2);
  SetHighlightRow(TRUE);
  SetNumberRows(0, FALSE);
  SetNumberCols(kCols);
  if (m_hGridFont) SetDefFont(m_hGridFont);
  const CString headings = legacykit::LoadResString(kHeadingsString);
  QuickSetCellType(kColCheck, -1, legacytable::kCheckBoxCellType);
  QuickSetCellTypeEx(kColCheck, -1, kChartRow);
  QuickSetAlignment(kColCheck, -1, kCentred);
  QuickSetNumber(kColCheck, -1, 0);
  QuickSetLabelText(kColCheck, -1, legacykit::ConvertStringTable(headings, 0));
  // Row -1 is the heading. Its check box is joined with the name column and labelled with item 0,
  // so the texts below start at column 2 with item 1 and end at column 5 with item 4.
  JoinCells(kColCheck, -1, kColName, -1);
  for (int col = 0; col < kCols; ++col) SetColWidth(col, m_nWidths[col]);
  for (int col = kColItem; col <= kColLast; ++col) QuickSetText(col, -1, legacykit::ConvertStringTable(headings, col - 1));
}

void CSysPortListGrid::SetRowState(LONG nRow, int nState) {
  CUGCell cell;
  GetCell(kColCheck, nRow, &cell);
  // The cell's parameter is the address of the row's record, read as an int. Both record types
  // therefore have to keep their tick state as an int at the very start; a member or a virtual
  // function placed before it would break this.
  if (auto* record = reinterpret_cast<int*>(cell.GetParam())) *record = nState;
  cell.SetNumber(nState);
  SetCell(kColCheck, nRow, &cell);
}

// Keeps three things in step: the state in each record, which OnOK reads, the count m_nTicked, and
// the heading's check box. The low byte of the parameter says whether the box is ticked.
int CSysPortListGrid::OnCellTypeNotify(LONG, int nCol, LONG nRow, LONG nMsg, LONG_PTR nParam) {
  const int state = static_cast<int>(nParam);
  const LONG rows = GetNumberRows();
  if (nMsg == UGCT_CHECKBOXSET && nCol == kColCheck && nRow >= 0) {
    CUGCell cell;
    GetCell(kColCheck, nRow, &cell);
    if (auto* record = reinterpret_cast<int*>(cell.GetParam())) *record = state;
    // Counts changes, so it relies on one notification per change of a box. With 3 rows, the third
    // tick brings the count to 3 and ticks the heading; clearing one box makes it 2 and clears the
    // heading.
    m_nTicked += (state & 0xFF) ? 1 : -1;
    QuickSetNumber(kColCheck, -1, rows > 0 && m_nTicked >= rows ? 1 : 0);
  } else {
    // A tick in the heading is applied to all rows, so the count becomes either the number of rows
    // or 0.
    for (LONG row = 0; row < rows; ++row) SetRowState(row, state);
    m_nTicked = (state & 0xFF) ? static_cast<int>(rows) : 0;
    if (m_nTicked == 0) QuickSetNumber(kColCheck, -1, 0);
  }
  // OK can be pressed only while at least one row is ticked.
  if (CWnd* dialog = GetParent())
    if (CWnd* ok = dialog->GetDlgItem(IDOK)) ok->EnableWindow(m_nTicked > 0);
  RedrawAll();
  return 1;
}

// ---- The dialog --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSystemPortfolioListDlg, CDefDlg)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSystemPortfolioListDlg::CSystemPortfolioListDlg(CWnd* pParent) : CDefDlg(IDD, pParent) {}

CSystemPortfolioListDlg::~CSystemPortfolioListDlg() = default;

void CSystemPortfolioListDlg::DoDataExchange(CDataExchange* pDX) {
  CDefDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDOK, m_btnOk);
}

BOOL CSystemPortfolioListDlg::OnInitDialog() {
  m_grid.AttachGrid(this, kGridId);
  CDefDlg::OnInitDialog();
  UpdateData(TRUE);
  if (m_arrCanvases.GetSize() > 8) {
    // Takes 10 off the cycle column, the same amount that OnSetup passes to SetVS_Width, and keeps
    // m_nWidths equal to the width in use.
    m_grid.m_nWidths[kColCycle] -= 10;
    m_grid.SetColWidth(kColCycle, m_grid.m_nWidths[kColCycle]);
  }
  const INT_PTR files = m_pSavedReports ? m_pSavedReports->GetSize() : 0;
  // Reserves a row for each canvas and each saved file; rows of canvases that give no report are
  // deleted again below.
  m_grid.InitialGrid(static_cast<LONG>(files + m_arrCanvases.GetSize()), -10);

  CClientDC dc(&m_grid);
  // Texts are measured in the grid's own font, as the DC would otherwise use its default font and
  // give other widths.
  CFont* font = CTablekitCtrl::m_hGridFont;
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  int widest = m_grid.GetColWidth(kColName);
  // The name column only ever grows: from a width of 120, texts of 100, 150 and 130 leave it at
  // 150. The first text that is too wide also gives the horizontal scroll bar a height, which
  // OnSetup had set to 0.
  auto widen = [&](const CString& text) {
    const int width = dc.GetTextExtent(text).cx;
    if (width <= widest) return;
    widest = width;
    m_grid.SetColWidth(kColName, width);
    m_grid.SetHS_Height(10);
  };
  // Starts the row unticked and ties it to its record. The style passed in is what OnOK and
  // OnDestroy later test with bit 2097152 to tell a saved file from a chart, so kFileRow must
  // contain that bit and kChartRow must not.
  auto check = [&](LONG row, LONG style, void* record) {
    m_grid.QuickSetCellType(kColCheck, row, legacytable::kCheckBoxCellType);
    m_grid.QuickSetCellTypeEx(kColCheck, row, style);
    m_grid.QuickSetAlignment(kColCheck, row, legacytable::kAlignLeft);
    CUGCell cell;
    m_grid.GetCell(kColCheck, row, &cell);
    cell.SetNumber(0);
    cell.SetParam(reinterpret_cast<LONG_PTR>(record));
    m_grid.SetCell(kColCheck, row, &cell);
  };
  auto text = [&](int col, LONG row, const CString& value, short alignment) {
    m_grid.QuickSetText(col, row, value);
    m_grid.QuickSetAlignment(col, row, alignment);
  };

  LONG row = 0;
  for (INT_PTR i = 0; i < m_arrCanvases.GetSize(); ++i) {
    auto record = std::make_unique<SavedReport>();
    record->nMajor = record->nMinor = -1;
    record->pCanvas = static_cast<CWnd*>(m_arrCanvases.GetAt(i));
    if (!BuildSimBasicData(record.get())) {
      // The row number is not advanced, so the next canvas uses the same place: if the second of
      // three fails, the first and third end up in rows 0 and 1. The unique_ptr frees the unused
      // record.
      m_grid.DeleteRow(row);
      continue;
    }
    // From here the cell's parameter is the sole holder of the record, and OnDestroy deletes it.
    SavedReport* entry = record.release();
    check(row, CSysPortListGrid::kChartRow, entry);
    text(kColName, row, entry->BasicData.SystemName, legacytable::kAlignLeft);
    widen(entry->BasicData.SystemName);
    text(kColItem, row, entry->BasicData.ItemName, legacytable::kAlignLeft);
    CString cycle;
    cycle.Format("%s ", entry->BasicData.Cycle.GetString());
    text(kColCycle, row, cycle, legacytable::kAlignRight);
    text(kColFirst, row, legacykit::__strYYYYMMDD(entry->nFirstDate), legacytable::kAlignCenter);
    text(kColLast, row, legacykit::__strYYYYMMDD(entry->nLastDate), legacytable::kAlignCenter);
    ++row;
  }
  // File rows continue after the chart rows. Their parameter points into the caller's list, which
  // must outlive the dialog and is not freed here.
  for (INT_PTR i = 0; i < files; ++i, ++row) {
    auto* saved = static_cast<SavedReportEntry*>(m_pSavedReports->GetAt(i));
    check(row, CSysPortListGrid::kFileRow, saved);
    CString title = saved->FileName;
    // Cuts the file name at its first dot, so run.v2.dat is shown as run.
    if (const int dot = title.Find('.'); dot >= 0) title = title.Left(dot);
    CString name;
    name.Format("%s(%s)", saved->BasicData.SystemName.GetString(), title.GetString());
    text(kColName, row, name, legacytable::kAlignLeft);
    widen(name);
    text(kColItem, row, saved->BasicData.ItemName, legacytable::kAlignLeft);
    text(kColCycle, row, saved->BasicData.Cycle, legacytable::kAlignRight);
    const int first = DateOf(saved->BasicData.FirstTime), last = DateOf(saved->BasicData.LastTime);
    CString date;
    // Splits the number into its parts: 20240315 becomes 2024/03/15.
    date.Format("%04d/%02d/%02d", first / 10000, first / 100 % 100, first % 100);
    text(kColFirst, row, date, legacytable::kAlignCenter);
    date.Format("%04d/%02d/%02d", last / 10000, last / 100 % 100, last % 100);
    text(kColLast, row, date, legacytable::kAlignCenter);
  }
  if (old) dc.SelectObject(old);
  m_grid.AdjustComponentSizes();
  m_btnOk.EnableWindow(FALSE);
  return TRUE;
}

void CSystemPortfolioListDlg::ShowLoadError(const CString& strText) {
  legacykit::ScreenMsgBox(5, 0, this, MB_OK | MB_ICONSTOP, strText);
}

// Gathers a full report for each ticked row before the report window is touched. One file that
// fails to load discards the whole batch and keeps the dialog open, so the window does not receive
// part of a selection.
void CSystemPortfolioListDlg::OnOK() {
  CPtrArray built;
  auto freeBuilt = [&built]() {
    for (INT_PTR i = 0; i < built.GetSize(); ++i) delete static_cast<SavedReport*>(built.GetAt(i));
    built.RemoveAll();
  };
  CSimOptFileMan files;
  for (LONG row = 0; row < m_grid.GetNumberRows(); ++row) {
    CUGCell cell;
    m_grid.GetCell(0, row, &cell);
    void* record = reinterpret_cast<void*>(cell.GetParam());
    if (record == nullptr || *static_cast<int*>(record) == 0) continue;
    auto entry = std::make_unique<SavedReport>();
    // A file row holds only a summary, so the complete report is loaded from its path at this
    // point.
    if (cell.GetCellTypeEx() & 2097152) {
      const auto* saved = static_cast<const SavedReportEntry*>(record);
      try {
        files.LoadSystemPerformance(saved->FullPath, *entry);
      } catch (CException* e) {
        char why[512] = {};
        // The text has to be fetched before Delete, which ends the exception object's life.
        e->GetErrorMessage(why, sizeof why);
        e->Delete();
        CString message;
        message.Format("%s\n%s", saved->FullPath.GetString(), why);
        freeBuilt();
        ShowLoadError(message);
        return;
      }
    } else {
      // A chart row's record is copied, not handed over, because OnDestroy deletes the original
      // when the dialog closes.
      CopySavedReport(*static_cast<const SavedReport*>(record), *entry);
    }
    built.Add(entry.release());
  }
  if (built.GetSize() == 0) return;
  auto* window = static_cast<CSystemPortfolioReportWnd*>(CStratlabChart::GetReportWindow(3));
  if (window == nullptr) {
    freeBuilt();
  } else {
    // After this call nothing here frees the reports, so they pass to the window. The array itself
    // is a local, so the window must take its elements and not keep its address.
    window->SetReportList(&built);
    window->Recalculate();
  }
  EndDialog(IDOK);
}

// Windows sends WM_DESTROY to a parent before its children are destroyed, so the grid's cells can
// still be read here.
void CSystemPortfolioListDlg::OnDestroy() {
  for (LONG row = 0; row < m_grid.GetNumberRows(); ++row) {
    CUGCell cell;
    m_grid.GetCell(0, row, &cell);
    // Deletes chart records only, since file records belong to the caller's list. The parameter is
    // then cleared in both cases, so that no cell keeps an address that is no longer valid.
    if (!(cell.GetCellTypeEx() & 2097152)) delete reinterpret_cast<SavedReport*>(cell.GetParam());
    cell.SetParam(0);
    m_grid.SetCell(0, row, &cell);
  }
  CDefDlg::OnDestroy();
}
