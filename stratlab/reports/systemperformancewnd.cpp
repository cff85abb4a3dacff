#include "stratlab/reports/systemperformancewnd.h"

#include <algorithm>
#include <cstring>

#include "basekit/tivexcept.h"
#include "formulacore/backtest.h"
#include "formulaui/execution.h"
#include "legacykit.h"
#include "platform/afxcdlg.h"
#include "stratengine/bases.h"
#include "stratengine/settings.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/chart_property.h"
#include "stratlab/graphs/simoptfileman.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/system.h"
#include "stratlab/series/xpoint.h"
#include "toolkitex/xtglobals.h"
#include "widgetlegacy/tabs.h"

namespace {

constexpr UINT kTextsString = 62461;
constexpr UINT kUnitsString = 60047;
constexpr UINT kPipString = 62749;
constexpr UINT kNoDataString = 62790;  // "no back-test data: apply a strategy on a chart"
constexpr UINT kFolderNotMade = 40150;
constexpr UINT kSaveBitmap = 9159;
constexpr UINT kPrintBitmap = 598;
constexpr int kHeadingHeight = 30;
constexpr int kRowHeight = 15;
constexpr int kSecondRow = 16;
constexpr int kUsagePipMarket = 9;
constexpr int kNameBuffer = 1024;
constexpr int kRangeTextMax = 127;
constexpr int kItemNameBytes = 52;
constexpr char kMoneyName[] = "元";
constexpr int kTitleEntry = 0, kNameLabelEntry = 8, kPeriodLabelEntry = 9;

// Days since 1970-01-01 of a civil date; days past the month's end run on into the next.
long long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = static_cast<int>(y - era * 400);
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The yyyymmdd date of a day number.
int CivilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = static_cast<int>(z - era * 146097);
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  const int y = static_cast<int>(yoe + era * 400) + (m <= 2);
  return y * 10000 + m * 100 + d;
}

long long DayNumber(int date) { return DaysFromCivil(date / 10000, date / 100 % 100, date % 100); }

int DateOf(int64_t stamp) { return static_cast<int>(stamp / 10000000000LL); }

CString Trimmed(const char* text, size_t size) {
  CString out(text, static_cast<int>(strnlen(text, size)));
  out.TrimRight();
  return out;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSystemPerformanceWnd, CPopUpViewWnd)
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CSystemPerformanceWnd::OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_TIVCOLORTAB_SELCHANGE, &CSystemPerformanceWnd::OnTabChanged)
  ON_MESSAGE(WM_TIV_RPT_GETSYSTEM, &CSystemPerformanceWnd::OnGetSystem)
  ON_MESSAGE(WM_TIV_RPT_GETENGINE, &CSystemPerformanceWnd::OnGetEngine)
  ON_MESSAGE(WM_TIV_RPT_GOTOSIGNAL, &CSystemPerformanceWnd::OnGotoSignal)
  ON_BN_CLICKED(kSaveId, &CSystemPerformanceWnd::OnSave)
  ON_UPDATE_COMMAND_UI(kSaveId, &CSystemPerformanceWnd::OnUpdateSave)
  ON_BN_CLICKED(kPrintId, &CSystemPerformanceWnd::OnPrint)
  ON_BN_CLICKED(kPipId, &CSystemPerformanceWnd::OnPipClicked)
END_MESSAGE_MAP()

CSystemPerformanceWnd::CSystemPerformanceWnd() {
  m_bUpdateMainFrame = TRUE;
  m_brBack.CreateSolidBrush(CXTAuxData::GetData().clr3DFace);
  m_strTexts = legacykit::LoadResString(kTextsString);
}

CSystemPerformanceWnd::~CSystemPerformanceWnd() = default;

BOOL CSystemPerformanceWnd::CreatePopUpWnd(CSystemPerformanceWnd** ppSelf) {
  return CreatePopUp(reinterpret_cast<void**>(ppSelf), m_strTexts, CRect(0, 0, 600, 400));
}

CString CSystemPerformanceWnd::GetOwnTitle() const { return legacykit::ConvertStringTable(m_strTexts, kTitleEntry); }

// ---- Dates and period texts --------------------------------------------------------------------

bool CSystemPerformanceWnd::IsCalendarDate(int nDate) {
  const int y = nDate / 10000, m = nDate / 100 % 100, d = nDate % 100;
  return y >= 1900 && y <= 3000 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

int CSystemPerformanceWnd::CountDays(int nFirstDate, int nLastDate) {
  if (!IsCalendarDate(nFirstDate) || !IsCalendarDate(nLastDate)) return 0;
  const long long first = DayNumber(nFirstDate), last = DayNumber(nLastDate);
  return last < first ? 0 : static_cast<int>(last - first + 1);
}

void CSystemPerformanceWnd::FormatPeriodTexts(int nKind, int nPeriod, int nFirstDate, int nLastDate,
                                              const CString& strUnits, CString& strCycle, CString& strRange) {
  strCycle.Empty();
  strRange.Empty();
  if (!IsCalendarDate(nFirstDate) || !IsCalendarDate(nLastDate)) return;
  const auto unit = [&](int i) { return legacykit::ConvertStringTable(strUnits, i); };
  // A day past the month's end is the calendar's next day, as the calendar times give it.
  const int a = CivilFromDays(DayNumber(nFirstDate)), b = CivilFromDays(DayNumber(nLastDate));
  CString dates;
  dates.Format("(%4d/%02d/%02d ~ %4d/%02d/%02d)", a / 10000, a / 100 % 100, a % 100, b / 10000, b / 100 % 100,
               b % 100);
  int number = nPeriod;
  CString cycleUnit, rangeUnit;
  bool counted = true;
  switch (nKind) {
    case 0: cycleUnit = rangeUnit = unit(0); break;
    case 1:
      number = nPeriod / 60;  // minute bars keep their period in seconds
      cycleUnit = rangeUnit = unit(2);
      break;
    case 2: cycleUnit = rangeUnit = unit(5), counted = false; break;
    case 3: cycleUnit = rangeUnit = unit(4), counted = false; break;
    case 4: cycleUnit = rangeUnit = unit(3), counted = false; break;
    case 5: cycleUnit = rangeUnit = unit(1); break;
    case 6:
    case 7:
    case 8:
      cycleUnit = unit(nKind + 1);
      rangeUnit = unit(0);
      break;
    default: return;
  }
  if (counted) {
    strCycle.Format("%d %s", number, static_cast<LPCSTR>(cycleUnit));
    strRange.Format("%d%s %s", number, static_cast<LPCSTR>(rangeUnit), static_cast<LPCSTR>(dates));
  } else {
    strCycle = cycleUnit;
    strRange.Format("%s %s", static_cast<LPCSTR>(rangeUnit), static_cast<LPCSTR>(dates));
  }
  if (strRange.GetLength() > kRangeTextMax) strRange = strRange.Left(kRangeTextMax);
}

// ---- The controls ------------------------------------------------------------------------------

BOOL CSystemPerformanceWnd::CreateChildControls() {
  SetWindowText(GetOwnTitle());
  const CRect none(0, 0, 0, 0);
  const DWORD label = WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE;
  const struct {
    CStatic* control;
    CString text;
    UINT id;
  } statics[] = {{&m_stNameLabel, legacykit::ConvertStringTable(m_strTexts, kNameLabelEntry), kNameLabelId},
                 {&m_stPeriodLabel, legacykit::ConvertStringTable(m_strTexts, kPeriodLabelEntry), kPeriodLabelId},
                 {&m_stName, "", kNameId},
                 {&m_stPeriod, "", kPeriodId},
                 {&m_stColon, ":", kColonId},
                 {&m_stColon2, ":", kColon2Id},
                 {&m_stNoData, legacykit::LoadResString(kNoDataString), kNoDataId}};
  for (const auto& s : statics)
    if (!s.control->Create(s.text, label, none, this, s.id)) return FALSE;
  const DWORD button = WS_CHILD | WS_VISIBLE | BS_CENTER;
  if (!m_btnSave.Create("", button, none, this, kSaveId) || !m_btnPrint.Create("", button, none, this, kPrintId))
    return FALSE;
  if (!m_chkPip.Create(legacykit::LoadResString(kPipString), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_LEFT | BS_VCENTER,
                       none, this, kPipId))
    return FALSE;
  if (CFont* font = legacykit::TIV_AFX_DATA::GetData().GetStandardFont()) {
    for (const auto& s : statics) s.control->SetFont(font);
    m_chkPip.SetFont(font);
  }
  for (auto* b : {&m_btnSave, &m_btnPrint}) {
    b->SetBitmaps(b == &m_btnSave ? kSaveBitmap : kPrintBitmap, 15, 15, CPoint(0, 0));
    b->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  if (!m_tab.CreateReportTab(this, kTabId)) return FALSE;
  ShowPipBox(m_bValid && legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == kUsagePipMarket);
  Layout();
  return TRUE;
}

void CSystemPerformanceWnd::Layout() {
  if (GetSafeHwnd() == nullptr) return;
  CClientDC dc(this);
  CFont* font = legacykit::TIV_AFX_DATA::GetData().GetStandardFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  const auto width = [&](CWnd& control) {
    CString text;
    control.GetWindowText(text);
    return static_cast<int>(dc.GetTextExtent(text).cx);
  };
  const auto place = [](CWnd& control, int x, int y, int cx, int cy) {
    if (control.GetSafeHwnd()) control.MoveWindow(x, y, cx, cy);
  };
  int x = 0;
  if (m_stNameLabel.GetSafeHwnd()) {
    const int w = width(m_stNameLabel);
    place(m_stNameLabel, 5, 0, w, kRowHeight);
    x = w + 10;
  }
  if (m_stPeriodLabel.GetSafeHwnd()) place(m_stPeriodLabel, 5, kSecondRow, width(m_stPeriodLabel), kRowHeight);
  if (m_stColon.GetSafeHwnd()) {
    const int w = width(m_stColon);
    place(m_stColon, x, 0, w, kRowHeight);
    place(m_stColon2, x, kSecondRow, w, kRowHeight);
    x += w + 5;
  }
  if (m_stName.GetSafeHwnd()) {
    const int w = width(m_stName);
    place(m_stName, x, 0, w, kRowHeight);
    place(m_chkPip, x + w + 5, 0, (m_chkPip.GetSafeHwnd() ? width(m_chkPip) : 0) + 15, kRowHeight);
  }
  if (m_stPeriod.GetSafeHwnd()) place(m_stPeriod, x, kSecondRow, width(m_stPeriod), kRowHeight);
  if (m_stNoData.GetSafeHwnd()) {
    const int after = x + (m_stName.GetSafeHwnd() ? width(m_stName) : 0);
    place(m_stNoData, after > x ? after + 15 : x, 0, width(m_stNoData), kRowHeight);
  }
  if (old) dc.SelectObject(old);
  place(m_btnPrint, m_rcClient.right - 20, 5, 20, 20);
  place(m_btnSave, m_rcClient.right - 40, 5, 20, 20);
  place(m_tab, 0, kHeadingHeight, m_rcClient.Width(), std::max(0, static_cast<int>(m_rcClient.Height()) - kHeadingHeight));
}

void CSystemPerformanceWnd::OnSize(UINT nType, int cx, int cy) {
  CPopUpViewWnd::OnSize(nType, cx, cy);
  GetClientRect(&m_rcClient);
  Layout();
}

void CSystemPerformanceWnd::OnDestroy() {
  if (m_tab.GetSafeHwnd()) m_tab.DeleteAllViews();
  m_brBack.DeleteObject();
  CPopUpViewWnd::OnDestroy();
}

BOOL CSystemPerformanceWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CSystemPerformanceWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (m_brBack.GetSafeHandle()) dc.FillRect(&client, &m_brBack);
}

LRESULT CSystemPerformanceWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  UpdateDialogControls(this, FALSE);
  if (m_tab.GetSafeHwnd())
    if (CWnd* page = m_tab.GetActiveView(); page && ::IsWindow(page->GetSafeHwnd()))
      page->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
  return 0;
}

void CSystemPerformanceWnd::ShowPipBox(bool bShow) {
  if (m_chkPip.GetSafeHwnd()) m_chkPip.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  // Every change of the report's validity passes here.
  if (m_stNoData.GetSafeHwnd()) m_stNoData.ShowWindow(m_bValid ? SW_HIDE : SW_SHOW);
}

// ---- The chart behind the report ---------------------------------------------------------------

CCanvas* CSystemPerformanceWnd::GetSystemCanvas() const {
  if (m_pCanvas == nullptr || m_hCanvas == nullptr) return m_pCanvas;
  return ::IsWindow(m_hCanvas) && CWnd::FromHandlePermanent(m_hCanvas) == m_pCanvas ? m_pCanvas : nullptr;
}

CStock* CSystemPerformanceWnd::GetMainStock() const {
  CCanvas* canvas = GetSystemCanvas();
  return canvas ? canvas->GetMainStock() : nullptr;
}

CExecuteLang* CSystemPerformanceWnd::GetEngine() const {
  CStock* stock = GetMainStock();
  CSystem* system = stock ? stock->GetSystemChart() : nullptr;
  return system ? system->GetExecuteLang() : nullptr;
}

LRESULT CSystemPerformanceWnd::OnGetSystem(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(GetSystemCanvas()); }

LRESULT CSystemPerformanceWnd::OnGetEngine(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(GetEngine()); }

// ---- The report data ---------------------------------------------------------------------------

void CSystemPerformanceWnd::SendToTab(LPARAM lParam) {
  m_tab.SendMessage(WM_TIV_PERFORMANCE_UPDATE, reinterpret_cast<WPARAM>(&m_data), lParam);
}

void CSystemPerformanceWnd::MarkCurrentPage() {
  const int page = m_tab.GetCurSel();
  if (page >= 0 && page < kPageCount) m_bFilled[page] = TRUE;
}

void CSystemPerformanceWnd::ResetReport() {
  m_pCanvas = nullptr;
  m_hCanvas = nullptr;
  m_basic = SimBasicData();
  std::fill(std::begin(m_nSpecial), std::end(m_nSpecial), 0);
  m_data = PERFORMANCE_DATA{};
  m_strName.Empty();
  m_strPeriod.Empty();
  if (m_stName.GetSafeHwnd()) m_stName.SetWindowText("");
  if (m_stPeriod.GetSafeHwnd()) m_stPeriod.SetWindowText("");
  if (m_stNoData.GetSafeHwnd()) m_stNoData.ShowWindow(SW_SHOW);
  SendToTab(kReportCleared);
}

int CSystemPerformanceWnd::SetSystemData(CCanvas* pCanvas, int nFlags) {
  if (m_tab.GetSafeHwnd() == nullptr) return 0;
  CCanvas* stored = GetSystemCanvas();
  const HWND shown = stored ? stored->GetSafeHwnd() : nullptr;
  const HWND given = pCanvas ? pCanvas->GetSafeHwnd() : nullptr;
  if (given == shown) {
    if (nFlags & 0x4) {
      ResetReport();
      if (!(nFlags & 0x1000)) SetSystemData(pCanvas, kReportFresh);
      return 0;
    }
  } else if (nFlags & (0x34 | 0x2C00)) {
    return 0;  // updates of a chart the report does not show
  }
  if (pCanvas == nullptr && (nFlags & 0x1)) {
    ResetReport();
    return 0;
  }
  m_pCanvas = pCanvas;
  m_hCanvas = pCanvas ? pCanvas->GetSafeHwnd() : nullptr;
  CStock* stock = GetMainStock();
  if (stock == nullptr) {
    m_bValid = FALSE;
    ShowPipBox(false);
    return 0;
  }
  CDataObjectArray* bars = stock->GetStockDynamicList();
  CSystem* system = stock->GetSystemChart();
  const CHART_PROPERTY property = stock->GetChartProperty();
  const CString item = Trimmed(property.code.name, kItemNameBytes);
  if (bars == nullptr || bars->GetSize() == 0) {
    ResetReport();
    m_strName = item;
    m_stName.SetWindowText(m_strName);
    Layout();
    m_bValid = FALSE;
    ShowPipBox(false);
    return 0;
  }

  // The name value: the item, with the strategy's name in brackets while it fits the buffer.
  CString display = item;
  CString strategyName;
  if (system) {
    strategyName = system->GetName();
    display += "(";
    if (strategyName.GetLength() < kNameBuffer - 3 - (item.GetLength() + 1)) display += strategyName;
    display += ")";
  }

  const DATA_OBJECT& first = bars->GetAt(0);
  const DATA_OBJECT& last = bars->GetAt(bars->GetSize() - 1);
  const int firstDate = DateOf(first.firstKey), lastDate = DateOf(last.secondKey);
  const int kind = property.request.bongjugi_kind, period = property.request.bongjugi;
  CString cycle, range;
  FormatPeriodTexts(kind, period, firstDate, lastDate, legacykit::LoadResString(kUnitsString), cycle, range);

  m_basic.Cycle = cycle;
  m_basic.FirstTime = first.firstKey;
  m_basic.LastTime = last.secondKey;
  m_basic.FirstClose = first.close;
  m_basic.LastClose = last.close;
  m_basic.ChangePeriod = last.close - first.close;
  m_basic.DayCount = CountDays(firstDate, lastDate);
  m_basic.MonthCount = m_basic.DayCount / 30;
  m_basic.YearCount = m_basic.DayCount / 365;
  m_basic.Period = period;
  m_basic.PeriodKind = kind;
  m_basic.TotalBars = static_cast<int>(bars->GetSize());
  m_basic.ModifiedStock = property.request.sujungjuga;
  m_basic.PriceUnit = property.code.priceDecimals;
  m_basic.BasePrice = property.code.basePriceUnit;
  m_basic.UseSecond = kind == 5 ? 1 : 0;
  m_basic.MoneyName = kMoneyName;
  m_basic.ExchangeRate = property.code.hostValue8;
  m_basic.Orderable = property.code.orderFlag != 0 ? 1 : 0;
  m_basic.MarketKind = static_cast<char>('0' + (stock->GetMarketKind() % 10));
  m_basic.PriceScale = property.code.priceUnit > 0 ? property.code.priceUnit : 1.0;
  m_basic.Bases = property.code.notationBase > 0 ? property.code.notationBase : 1;
  m_basic.BasesLength = property.code.notationSubBase;
  m_basic.PriceScales.clear();
  if (CPtrArray* bands = stock->GetPriceScaleArray())
    for (INT_PTR i = 0; i < bands->GetSize(); ++i)
      if (const auto* pair = static_cast<const double*>(bands->GetAt(i))) m_basic.PriceScales.push_back({pair[0], pair[1]});

  CExecuteLang* engine = system ? system->GetExecuteLang() : nullptr;
  CPtrArray* results = engine ? engine->GetResult() : nullptr;
  const bool hasResults = results && results->GetSize() > 0 && results->GetAt(0) != nullptr;
  m_basic.ItemName = item;
  m_strName = display;
  m_strPeriod = range;
  m_stName.SetWindowText(m_strName);
  m_stPeriod.SetWindowText(m_strPeriod);
  m_data = PERFORMANCE_DATA{};
  m_data.pBasicData = &m_basic;
  if (hasResults) {
    m_basic.SystemName = strategyName;
    m_basic.DataKind = 2;
    if ((nFlags & 0x30) != 0x10) std::fill(std::begin(m_bFilled), std::end(m_bFilled), FALSE);
    std::fill(std::begin(m_nSpecial), std::end(m_nSpecial), 0);
    if (const SpecialFuncInfo* special = engine->GetSpecialFuncInfo())
      std::copy(special->reserved, special->reserved + 5, m_nSpecial);
    if (SYSTRADE_INFO* trade = system->GetSysTradeInfo()) m_data.pTradeInfo = &trade->Setup.Trade;
    m_data.pSpecialFuncs = m_nSpecial;
    m_data.pReport = engine->GetStrategyReport();
    m_data.pInputs = CStructManager::GetExecuteFormulaInputPtr(system->GetSelectFormula());
    m_data.pResults = static_cast<CPtrArray*>(results->GetAt(0));  // the per-bar list itself
    m_data.pPositions = engine->GetSystemPositionInfo();
    m_data.pBars = bars;
    SendToTab(nFlags);
    MarkCurrentPage();
    Layout();
    m_bValid = TRUE;
    ShowPipBox(m_tab.GetCurSel() != kPageCount - 1 &&
               legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == kUsagePipMarket);
  } else {
    m_basic.SystemName.Empty();
    Layout();
    m_basic.DataKind = 1;
    SendToTab(m_tab.GetCurSel() == kPageSettings ? nFlags : kReportNoResults);
    m_bValid = FALSE;
    ShowPipBox(false);
  }
  return 0;
}

// ---- Pages, the pip view and the chart ---------------------------------------------------------

LRESULT CSystemPerformanceWnd::OnTabChanged(WPARAM, LPARAM) {
  const int page = m_tab.GetCurSel();
  if (page >= 0 && page < kPageCount) {
    LPARAM flags = kReportPageFirst;
    if (m_bFilled[page] && page != kPageTrades) flags = kReportPageShown;
    m_bFilled[page] = TRUE;
    m_tab.PostMessage(WM_TIV_PERFORMANCE_UPDATE, reinterpret_cast<WPARAM>(&m_data), flags);
  }
  ShowPipBox(page != kPageCount - 1 && m_bValid && legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == kUsagePipMarket);
  return 0;
}

void CSystemPerformanceWnd::OnPipClicked() {
  m_bPipView = m_chkPip.SendMessage(BM_GETCHECK) == BST_CHECKED ? 1 : 0;
  m_tab.PostMessage(WM_TIV_RPT_SETPIPVIEW, m_bPipView, 0);
}

LRESULT CSystemPerformanceWnd::OnGotoSignal(WPARAM wParam, LPARAM) {
  CCanvas* canvas = GetSystemCanvas();
  CXPoint* axis = canvas ? canvas->GetXPoint() : nullptr;
  CStock* stock = GetMainStock();
  if (axis == nullptr || stock == nullptr) return 0;
  int first = 0, last = 0;
  axis->GetViewIndexRange(first, last);
  const int half = (last - first + 1) / 2;
  const int index = stock->GetSignalIndex(static_cast<int>(static_cast<LPARAM>(wParam)));
  if (index >= 0)
    axis->ScrollBy(index - last + half);
  else
    axis->ScrollToEnd();
  canvas->RedrawAll();
  return 0;
}

// ---- Saving and printing -----------------------------------------------------------------------

void CSystemPerformanceWnd::OnUpdateSave(CCmdUI* pCmdUI) {
  CCanvas* canvas = GetSystemCanvas();
  pCmdUI->Enable(canvas && canvas->GetSafeHwnd() && GetEngine() != nullptr);
}

INT_PTR CSystemPerformanceWnd::RunSaveDialog(CFileDialog& dialog) { return dialog.DoModal(); }

void CSystemPerformanceWnd::ReportSaveError(const CString& strText) {
  legacykit::ScreenMsgBox(5, 0, this, MB_OK | MB_ICONSTOP, strText);
}

void CSystemPerformanceWnd::SaveReportFile(const CString& strPath) {
  CStock* stock = GetMainStock();
  CSystem* system = stock ? stock->GetSystemChart() : nullptr;
  CExecuteLang* engine = system ? system->GetExecuteLang() : nullptr;
  SYSTRADE_INFO* trade = system ? system->GetSysTradeInfo() : nullptr;
  if (engine == nullptr || trade == nullptr) return;
  CSimOptFileMan files;
  files.SaveSystemPerformance(strPath, engine, m_basic, trade->Setup.Trade,
                              CStructManager::GetExecuteFormulaInputPtr(system->GetSelectFormula()),
                              stock->GetStockDynamicList());
}

void CSystemPerformanceWnd::OnSave() {
  char current[MAX_PATH + 1] = {};
  ::GetCurrentDirectoryA(sizeof current, current);
  try {
    CFileDialog dialog(FALSE, "spr", "SystemPerformance.spr", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                       "System Performance Report File(*.spr)|*.spr||", this);
    CString folder;
    folder.Format("%s\\Simulation", current);
    legacykit::ConvertSlashToBackSlash(folder);
    if (!legacykit::IsExistDirectory(folder) && !legacykit::CreateDirectoryA(folder))
      AfxThrowGeneralTivException(kFolderNotMade);
    dialog.m_ofn.lpstrInitialDir = folder;
    const INT_PTR answer = RunSaveDialog(dialog);
    if (CWnd* main = AfxGetMainWnd()) main->SetActiveWindow();
    if (answer == IDOK) {
      BeginWaitCursor();
      try {
        SaveReportFile(dialog.GetPathName());
      } catch (CTivException*) {
        EndWaitCursor();
        throw;
      }
      EndWaitCursor();
    }
  } catch (CTivException* e) {
    const CString text = e->GetErrorMessage();
    e->Delete();
    ReportSaveError(text);
  }
  ::SetCurrentDirectoryA(current);
}

CString CSystemPerformanceWnd::BuildPrintHeader() const {
  const CString labels[2] = {legacykit::ConvertStringTable(m_strTexts, kNameLabelEntry),
                             legacykit::ConvertStringTable(m_strTexts, kPeriodLabelEntry)};
  const CString values[2] = {m_strName, m_strPeriod};
  const int width = std::max(labels[0].GetLength(), labels[1].GetLength());
  CString field;
  field.Format("%%-%ds : ", width);
  CString header;
  for (int i = 0; i < 2; ++i) {
    CString line;
    line.Format(field, static_cast<LPCSTR>(labels[i]));
    header += line + values[i] + "\r\n";
  }
  return header + "\r\n";
}

void CSystemPerformanceWnd::OnPrint() {
  CString title = legacykit::ConvertStringTable(m_strTexts, kTitleEntry);
  CString header = BuildPrintHeader();
  m_tab.SendMessage(WM_TIV_RPT_PRINT, reinterpret_cast<WPARAM>(&title), reinterpret_cast<LPARAM>(&header));
}
