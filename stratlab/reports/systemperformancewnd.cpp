#include "stratlab/reports/systemperformancewnd.h"

#include <algorithm>

#include "formulacore/backtest.h"
#include "formulaui/execution.h"
#include "legacykit.h"
#include "stratengine/bases.h"
#include "stratengine/settings.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/chart_property.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/system.h"
#include "stratlab/series/xpoint.h"
#include "widgetlegacy/tabs.h"

namespace {

constexpr UINT kTextsString = 62461;
constexpr UINT kPipString = 62749;
constexpr int kHeadingHeight = 30;
constexpr int kUsagePipMarket = 9;
constexpr char kMoneyName[] = "元";

// Days since 1970-01-01 of a civil date.
long long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = static_cast<int>(y - era * 400);
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool ValidDate(int date) {
  const int y = date / 10000, m = date / 100 % 100, d = date % 100;
  return y > 0 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

int DateOf(int64_t stamp) { return static_cast<int>(stamp / 10000000000LL); }

CString DateText(int date) {
  CString text;
  text.Format("%4d/%02d/%02d", date / 10000, date / 100 % 100, date % 100);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSystemPerformanceWnd, CPopUpViewWnd)
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CSystemPerformanceWnd::OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_TIVCOLORTAB_SELCHANGE, &CSystemPerformanceWnd::OnTabChanged)
  ON_MESSAGE(WM_TIV_RPT_GOTOSIGNAL, &CSystemPerformanceWnd::OnGotoSignal)
  ON_BN_CLICKED(kPrintId, &CSystemPerformanceWnd::OnPrint)
  ON_BN_CLICKED(kPipId, &CSystemPerformanceWnd::OnPipClicked)
END_MESSAGE_MAP()

CSystemPerformanceWnd::CSystemPerformanceWnd() {
  m_bUpdateMainFrame = TRUE;
  m_strTexts = legacykit::LoadResString(kTextsString);
}

CSystemPerformanceWnd::~CSystemPerformanceWnd() = default;

BOOL CSystemPerformanceWnd::CreatePopUpWnd(CSystemPerformanceWnd** ppSelf) {
  return CreatePopUp(reinterpret_cast<void**>(ppSelf), GetOwnTitle(), CRect(0, 0, 600, 400));
}

CString CSystemPerformanceWnd::GetOwnTitle() const { return "策略绩效报告"; }

int CSystemPerformanceWnd::CountDays(int nFirstDate, int nLastDate) {
  if (!ValidDate(nFirstDate) || !ValidDate(nLastDate)) return 0;
  const long long first = DaysFromCivil(nFirstDate / 10000, nFirstDate / 100 % 100, nFirstDate % 100);
  const long long last = DaysFromCivil(nLastDate / 10000, nLastDate / 100 % 100, nLastDate % 100);
  return last < first ? 0 : static_cast<int>(last - first + 1);
}

BOOL CSystemPerformanceWnd::CreateChildControls() {
  CFont* font = legacykit::TIV_AFX_DATA::GetData().GetStandardFont();
  if (!m_btnPrint.Create(legacykit::ConvertStringTable(m_strTexts, 11), WS_CHILD | WS_VISIBLE | BS_CENTER,
                         CRect(0, 0, 0, 0), this, kPrintId))
    return FALSE;
  if (!m_chkPip.Create(legacykit::LoadResString(kPipString), WS_CHILD | BS_AUTOCHECKBOX | BS_LEFT | BS_VCENTER,
                       CRect(0, 0, 0, 0), this, kPipId))
    return FALSE;
  if (font) {
    m_btnPrint.SetFont(font);
    m_chkPip.SetFont(font);
  }
  if (!m_tab.CreateReportTab(this, kTabId)) return FALSE;
  ShowPipBox();
  Layout();
  return TRUE;
}

void CSystemPerformanceWnd::Layout() {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  if (m_tab.GetSafeHwnd())
    m_tab.MoveWindow(0, kHeadingHeight, client.Width(), std::max(0, static_cast<int>(client.Height()) - kHeadingHeight));
  if (m_btnPrint.GetSafeHwnd()) m_btnPrint.MoveWindow(client.right - 45, 5, 40, 20);
  if (m_chkPip.GetSafeHwnd()) m_chkPip.MoveWindow(client.right - 170, 7, 120, 16);
  Invalidate(FALSE);
}

void CSystemPerformanceWnd::OnSize(UINT nType, int cx, int cy) {
  CPopUpViewWnd::OnSize(nType, cx, cy);
  Layout();
}

BOOL CSystemPerformanceWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CSystemPerformanceWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(CRect(0, 0, client.right, kHeadingHeight), legacykit::TIV_AFX_DATA::GetData().clrScreenBack);
  CFont* font = legacykit::TIV_AFX_DATA::GetData().GetStandardFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  const CString labels[2] = {legacykit::ConvertStringTable(m_strTexts, 8), legacykit::ConvertStringTable(m_strTexts, 9)};
  const CString values[2] = {m_strName, m_strPeriod};
  const int labelWidth = std::max(dc.GetTextExtent(labels[0]).cx, dc.GetTextExtent(labels[1]).cx);
  for (int i = 0; i < 2; ++i) {
    dc.TextOut(5, i * 15, labels[i]);
    dc.TextOut(10 + labelWidth, i * 15, ":");
    dc.TextOut(20 + labelWidth, i * 15, values[i]);
  }
  if (old) dc.SelectObject(old);
}

LRESULT CSystemPerformanceWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  if (m_tab.GetSafeHwnd())
    if (CWnd* page = m_tab.GetActiveView(); page && ::IsWindow(page->GetSafeHwnd()))
      page->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
  return 0;
}

// ---- The report data ---------------------------------------------------------------------------

void CSystemPerformanceWnd::SendToTab(LPARAM lSent, int nCallerFlags) {
  if ((nCallerFlags & kReportLiveNew) || !(nCallerFlags & kReportLiveLast))
    std::fill(std::begin(m_bSeen), std::end(m_bSeen), FALSE);
  m_tab.SendMessage(WM_TIV_PERFORMANCE_UPDATE, reinterpret_cast<WPARAM>(&m_data), lSent);
  const int page = m_tab.GetCurSel();
  if (page >= 0 && page < kPageCount) m_bSeen[page] = TRUE;
}

void CSystemPerformanceWnd::Reset() {
  m_pCanvas = nullptr;
  m_basic = SimBasicData();
  std::fill(std::begin(m_nSpecial), std::end(m_nSpecial), 0);
  m_data = PERFORMANCE_DATA{};
  m_strName.Empty();
  m_strPeriod.Empty();
  if (GetSafeHwnd()) Invalidate(FALSE);
  if (m_tab.GetSafeHwnd()) SendToTab(kReportCleared, kReportCleared);
}

void CSystemPerformanceWnd::SetSystemData(CCanvas* pCanvas, int nFlags) {
  m_nFlags = nFlags;
  if (m_tab.GetSafeHwnd() == nullptr) {
    m_pCanvas = pCanvas;
    return;
  }
  if (pCanvas != nullptr && pCanvas == m_pCanvas) {
    if (nFlags & 0x4) {
      Reset();
      if (!(nFlags & 0x1000)) SetSystemData(pCanvas, kReportFresh);
      return;
    }
  } else if (pCanvas != m_pCanvas && (nFlags & (0x34 | 0x2C00))) {
    return;  // updates of a canvas the report does not show
  }
  if (pCanvas == nullptr) {
    Reset();
    return;
  }
  m_pCanvas = pCanvas;
  CStock* stock = pCanvas->GetMainStock();
  if (stock == nullptr) {
    m_bValid = FALSE;
    ShowPipBox();
    return;
  }
  CDataObjectArray* bars = stock->GetStockDynamicList();
  const CHART_PROPERTY property = stock->GetChartProperty();
  CString item(property.code.name, static_cast<int>(strnlen(property.code.name, sizeof property.code.name)));
  item.TrimRight();
  if (bars == nullptr || bars->GetSize() == 0) {
    Reset();
    m_pCanvas = pCanvas;
    m_strName = item;
    m_bValid = FALSE;
    ShowPipBox();
    return;
  }
  CSystem* system = stock->GetSystemChart();
  const DATA_OBJECT& first = bars->GetAt(0);
  const DATA_OBJECT& last = bars->GetAt(bars->GetSize() - 1);
  const int firstDate = DateOf(first.firstKey), lastDate = DateOf(last.secondKey);

  m_basic = SimBasicData();
  m_basic.FirstTime = first.firstKey;
  m_basic.LastTime = last.secondKey;
  m_basic.FirstClose = first.close;
  m_basic.LastClose = last.close;
  m_basic.ChangePeriod = last.close - first.close;
  m_basic.DayCount = CountDays(firstDate, lastDate);
  m_basic.MonthCount = m_basic.DayCount / 30;
  m_basic.YearCount = m_basic.DayCount / 365;
  m_basic.Period = property.request.bongjugi;
  m_basic.PeriodKind = property.request.bongjugi_kind;
  m_basic.TotalBars = static_cast<int>(bars->GetSize());
  m_basic.ModifiedStock = property.request.sujungjuga;
  m_basic.PriceUnit = property.code.priceDecimals;
  m_basic.BasePrice = property.code.basePriceUnit;
  m_basic.ExchangeRate = property.code.hostValue8;
  m_basic.MoneyName = kMoneyName;
  m_basic.MarketKind = static_cast<char>('0' + (stock->GetMarketKind() % 10));
  m_basic.Bases = property.code.notationBase > 0 ? property.code.notationBase : 1;
  m_basic.BasesLength = property.code.notationSubBase;
  if (property.code.priceUnit > 0) m_basic.PriceScale = property.code.priceUnit;
  if (CPtrArray* bands = stock->GetPriceScaleArray()) {
    for (INT_PTR i = 0; i < bands->GetSize(); ++i)
      if (const auto* pair = static_cast<const double*>(bands->GetAt(i))) m_basic.PriceScales.push_back({pair[0], pair[1]});
  }
  m_basic.ItemName = item;
  m_strPeriod.Format("%s ~ %s", static_cast<LPCSTR>(DateText(firstDate)), static_cast<LPCSTR>(DateText(lastDate)));

  CExecuteLang* engine = system ? system->GetExecuteLang() : nullptr;
  CPtrArray* results = engine ? engine->GetResult() : nullptr;
  const bool hasResults = results && results->GetSize() > 0 && results->GetAt(0) != nullptr;
  m_strName = system ? item + "(" + system->GetName() + ")" : item;
  m_data = PERFORMANCE_DATA{};
  m_data.pBasicData = &m_basic;
  if (hasResults) {
    m_basic.SystemName = system->GetName();
    m_basic.DataKind = 2;
    if (const SpecialFuncInfo* special = engine->GetSpecialFuncInfo())
      std::copy(special->reserved, special->reserved + 5, m_nSpecial);
    m_data.pReport = engine->GetStrategyReport();
    m_data.pSpecialFuncs = m_nSpecial;
    if (SYSTRADE_INFO* trade = system->GetSysTradeInfo()) m_data.pTradeInfo = &trade->Setup.Trade;
    m_data.pPositions = engine->GetSystemPositionInfo();
    m_data.pResults = static_cast<CPtrArray*>(results->GetAt(0));  // the per-bar list itself
    m_data.pInputs = CStructManager::GetExecuteFormulaInputPtr(system->GetSelectFormula());
    m_data.pBars = bars;
    SendToTab(nFlags, nFlags);
    m_bValid = TRUE;
  } else {
    m_basic.DataKind = 1;
    SendToTab(m_tab.GetCurSel() == kPageSettings ? nFlags : kReportNoResults, nFlags);
    m_bValid = FALSE;
  }
  ShowPipBox();
  Invalidate(FALSE);
}

// ---- Pages, printing and the pip view ----------------------------------------------------------

LRESULT CSystemPerformanceWnd::OnTabChanged(WPARAM, LPARAM) {
  const int page = m_tab.GetCurSel();
  if (page >= 0 && page < kPageCount) {
    LPARAM flags = kReportPageFirst;
    if (m_bSeen[page] && page != kPageTrades) flags = kReportPageShown;
    m_bSeen[page] = TRUE;
    m_tab.PostMessage(WM_TIV_PERFORMANCE_UPDATE, reinterpret_cast<WPARAM>(&m_data), flags);
  }
  ShowPipBox();
  return 0;
}

LRESULT CSystemPerformanceWnd::OnGotoSignal(WPARAM wParam, LPARAM) {
  CXPoint* axis = m_pCanvas ? m_pCanvas->GetXPoint() : nullptr;
  CStock* stock = m_pCanvas ? m_pCanvas->GetMainStock() : nullptr;
  if (axis == nullptr || stock == nullptr) return 0;
  int first = 0, last = 0;
  axis->GetViewIndexRange(first, last);
  const int half = (last - first + 1) / 2;
  const int index = stock->GetSignalIndex(static_cast<int>(static_cast<LPARAM>(wParam)));
  if (index >= 0)
    axis->ScrollBy(index - last + half);
  else
    axis->ScrollToEnd();
  m_pCanvas->RedrawAll();
  return 0;
}

void CSystemPerformanceWnd::ShowPipBox() {
  if (m_chkPip.GetSafeHwnd() == nullptr) return;
  const bool show = m_bValid && legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == kUsagePipMarket &&
                    m_tab.GetCurSel() != kPageCount - 1;
  m_chkPip.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CSystemPerformanceWnd::OnPipClicked() {
  m_bPipView = m_chkPip.GetCheck() == BST_CHECKED ? 1 : 0;
  m_tab.PostMessage(WM_TIV_RPT_SETPIPVIEW, m_bPipView, 0);
}

void CSystemPerformanceWnd::OnPrint() {
  CString title = legacykit::ConvertStringTable(m_strTexts, 0);
  const CString labels[2] = {legacykit::ConvertStringTable(m_strTexts, 8), legacykit::ConvertStringTable(m_strTexts, 9)};
  const CString values[2] = {m_strName, m_strPeriod};
  const int width = std::max(labels[0].GetLength(), labels[1].GetLength());
  CString header;
  for (int i = 0; i < 2; ++i) {
    CString line;
    line.Format("%-*s : %s\r\n", width, static_cast<LPCSTR>(labels[i]), static_cast<LPCSTR>(values[i]));
    header += line;
  }
  header += "\r\n";
  m_tab.SendMessage(WM_TIV_RPT_PRINT, reinterpret_cast<WPARAM>(&title), reinterpret_cast<LPARAM>(&header));
}
