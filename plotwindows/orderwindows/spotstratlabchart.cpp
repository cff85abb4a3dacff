// The automation screen's pop-up chart: its caption strip, close button and chart window.
#include "plotwindows/spotstratlabchart.h"

#include <cstring>
#include <new>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/trimmedfield.h"
#include "basekit/window_messages.h"
#include "labctl/tivatlchart.h"
#include "platform/comdef.h"
#include "plotwindows/chartscreen.h"
#include "symbolpick/codeselect.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"

namespace {

constexpr UINT kCmdShowPriceSeries = 26008;
constexpr UINT kCmdIndicatorSelect = 8233;
constexpr UINT kCmdSystemSelect = 8005;
constexpr int kInitSymbol = 1002;
constexpr int kInitLink = 2001;
const char kTitleFormat[] = "[티브스팟 차트객체] %s";
const char kBlankExchange[] = "         ";

// The start data of WM_TIV_INIT_SCREEN.
struct InitRequest {
  int nKind;
  void* pData;
};
struct InitSymbol {
  const char* pszCode;
  const char* pszExchange;
};

void LogChartError(const char* pszWhere, const _com_error& e) { TraceChartError("automation chart", pszWhere, e); }

}  // namespace

IMPLEMENT_DYNCREATE(CTivSpotStratlabChart, CWnd)

BEGIN_MESSAGE_MAP(CTivSpotStratlabChart, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ACTIVATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_GETMINMAXINFO()
  ON_WM_NCHITTEST()
  ON_WM_WINDOWPOSCHANGED()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_COMMAND(kCmdShowPriceSeries, &CTivSpotStratlabChart::OnShowPriceSeries)
  ON_COMMAND(kCmdIndicatorSelect, &CTivSpotStratlabChart::OnIndicatorSelectWnd)
  ON_COMMAND(kCmdSystemSelect, &CTivSpotStratlabChart::OnSystemSelectWnd)
  ON_MESSAGE(WM_TIV_INIT_SCREEN, &CTivSpotStratlabChart::OnInitScreenMsg)
  ON_MESSAGE(WM_TIV_SCREEN_INIT_DELAYED, &CTivSpotStratlabChart::OnInitScreenMsgDelay)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CTivSpotStratlabChart::OnSkinChanged)
  ON_MESSAGE(WM_TIV_FORWARD_TO_STRATEGY_CHARTS, &CTivSpotStratlabChart::OnForwardToCharts)
END_MESSAGE_MAP()

CTivSpotStratlabChart::CTivSpotStratlabChart() = default;

CTivSpotStratlabChart::~CTivSpotStratlabChart() { delete m_pChartWnd; }

// ---- The chart window --------------------------------------------------------------------

int CTivSpotStratlabChart::CreateTivSpotChartWindow() {
  auto* chart = new (std::nothrow) CTivSpotChartWindow;
  if (chart == nullptr) return 1;
  CRect client;
  GetClientRect(&client);
  // The host base's creation routine: control identifier 0, no link window.
  if (!chart->CreateChartHost(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client.left, client.top, client.right,
                              client.bottom, this, 0, nullptr)) {
    delete chart;
    return 0;
  }
  m_pChartWnd = chart;
  return 1;
}

int CTivSpotStratlabChart::SetChart(LONG_PTR pSetInfo) {
  if (m_pChartWnd == nullptr) return 0;
  try {
    return m_pChartWnd->SetChart(reinterpret_cast<void*>(pSetInfo));
  } catch (const _com_error& e) {
    LogChartError("SetChart", e);
    return 0;
  }
}

void CTivSpotStratlabChart::SetWindowTitleBar(const char* pszTitle) {
  CString text;
  if (pszTitle != nullptr && *pszTitle != 0) {
    text = pszTitle;
  } else {
    CString chartTitle;
    if (m_pChartWnd != nullptr) {
      try {
        m_pChartWnd->GetChartTitle(chartTitle);
      } catch (const _com_error& e) {
        LogChartError("GetChartTitle", e);
      }
    }
    text.Format(kTitleFormat, (LPCSTR)chartTitle);
  }
  CString current;
  GetWindowText(current);
  if (current.CompareNoCase(text) == 0) return;
  SetWindowText(text);
  CRect strip;
  GetClientRect(&strip);
  strip.bottom = strip.top + kStripHeight;
  InvalidateRect(&strip, FALSE);
}

int CTivSpotStratlabChart::IsSpotTradeExcuteApplyStatus() {
  return m_pChartWnd != nullptr ? m_pChartWnd->HasRunningStrategyOnKind() : 0;
}

int CTivSpotStratlabChart::CreateReportWnd(int nKind, const char* pszTitle) {
  return plotwindows::CStratlabChart::CreateReportWnd(nKind, pszTitle);
}

long CTivSpotStratlabChart::GetFormulaProperty(void* pFormula, void* pCodeRecord, int nMode) {
  return plotwindows::CStratlabChart::GetFormulaProperty(pFormula, pCodeRecord, nMode);
}

int CTivSpotStratlabChart::SetDefReportInfo(int nKind) {
  if (m_pChartWnd == nullptr) return 0;
  try {
    return m_pChartWnd->SetDefReportInfo(nKind);
  } catch (const _com_error& e) {
    LogChartError("SetDefReportInfo", e);
    return 0;
  }
}

int CTivSpotStratlabChart::LoadSymbol(const CString& strCode, const CString& strMarket, int nMode, int nFlag) {
  if (m_pChartWnd == nullptr) return 0;
  const CODE_TABLE* record = CCodeTableMan::GetCodeRecord(strCode, strMarket);
  if (record == nullptr) return 0;
  try {
    m_pChartWnd->LoadChartCode(TrimmedField(record->szCode, sizeof record->szCode),
                               TrimmedField(record->szExchangeId, sizeof record->szExchangeId), nMode == -1 ? 1 : nMode,
                               nFlag);
  } catch (const _com_error& e) {
    LogChartError("symbol change", e);
  }
  return 1;
}

// ---- Caption strip and close button ------------------------------------------------------

CRect CTivSpotStratlabChart::GetExitButtonRect() {
  CRect client;
  GetClientRect(&client);
  return CRect(client.right - 14, 3, client.right - 2, 15);
}

void CTivSpotStratlabChart::DrawExitButton(CDC* pDC) {
  CRect button = GetExitButtonRect();
  pDC->DrawFrameControl(&button, DFC_CAPTION, DFCS_CAPTIONCLOSE | (m_bExitPressed ? DFCS_PUSHED : 0));
}

void CTivSpotStratlabChart::DrawCaptionStrip(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  CRect strip(client.left, client.top, client.right, client.top + kStripHeight);
  pDC->FillSolidRect(&strip, kStripColor);
  pDC->FillSolidRect(client.left, client.top + 17, client.Width(), 1, RGB(0, 0, 0));
  CString title;
  GetWindowText(title);
  CFont* old = pDC->SelectObject(&TIV_AFX_DATA::GetData().fontNormal);
  const int mode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF colour = pDC->SetTextColor(RGB(0, 0, 0));
  CRect text(client.left + 5, client.top + 1, client.right - 18, client.top + 19);
  pDC->DrawText(title, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  pDC->SetTextColor(colour);
  pDC->SetBkMode(mode);
  pDC->SelectObject(old);
  DrawExitButton(pDC);
}

void CTivSpotStratlabChart::RedrawExitButton() {
  if (!::IsWindow(m_hWnd) || !IsWindowVisible()) return;
  CClientDC dc(this);
  DrawExitButton(&dc);
}

// ---- Messages ----------------------------------------------------------------------------

int CTivSpotStratlabChart::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CreateTivSpotChartWindow();
  return 0;
}

void CTivSpotStratlabChart::OnDestroy() {
  if (m_pChartWnd != nullptr && ::IsWindow(m_pChartWnd->GetSafeHwnd())) {
    m_pChartWnd->DestroyWindow();
    delete m_pChartWnd;
    m_pChartWnd = nullptr;
  }
  CWnd::OnDestroy();
}

void CTivSpotStratlabChart::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx == 0 || cy == 0 || m_pChartWnd == nullptr || !::IsWindow(m_pChartWnd->GetSafeHwnd())) return;
  m_pChartWnd->SetWindowPos(nullptr, 0, kStripHeight, cx, cy > kStripHeight ? cy - kStripHeight : 0,
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void CTivSpotStratlabChart::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pWndOther, bMinimized);
  if (nState == WA_INACTIVE || m_pChartWnd == nullptr || !::IsWindow(m_pChartWnd->GetSafeHwnd())) return;
  if (CWnd* bar = m_pChartWnd->GetToolBar(); bar != nullptr && ::IsWindow(bar->GetSafeHwnd())) bar->SetFocus();
  try {
    m_pChartWnd->SetActiveATLChart();
  } catch (const _com_error& e) {
    LogChartError("SetActive", e);
  }
  m_pChartWnd->PostMessage(WM_TIV_CHART_ACTIVATE, 0, 0);
}

void CTivSpotStratlabChart::OnPaint() {
  CPaintDC dc(this);
  DrawCaptionStrip(&dc);
}

BOOL CTivSpotStratlabChart::OnEraseBkgnd(CDC*) { return TRUE; }

void CTivSpotStratlabChart::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CWnd::OnGetMinMaxInfo(lpMMI);
  lpMMI->ptMinTrackSize.x = kMinWidth;
  lpMMI->ptMinTrackSize.y = kMinHeight;
}

LRESULT CTivSpotStratlabChart::OnNcHitTest(CPoint point) {
  const LRESULT hit = CWnd::OnNcHitTest(point);
  if (hit != HTCLIENT) return hit;
  CPoint client = point;
  ScreenToClient(&client);
  return GetExitButtonRect().PtInRect(client) ? HTCLIENT : HTCAPTION;
}

void CTivSpotStratlabChart::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  RedrawExitButton();
  CWnd::OnWindowPosChanged(lpwndpos);
}

void CTivSpotStratlabChart::OnLButtonDown(UINT nFlags, CPoint point) {
  m_nExitTracking = GetExitButtonRect().PtInRect(point) ? 1 : 0;
  m_bExitPressed = m_nExitTracking > 0 ? 1 : 0;
  RedrawExitButton();
  SetCapture();
  CWnd::OnLButtonDown(nFlags, point);
}

void CTivSpotStratlabChart::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_nExitTracking == 1) {
    m_bExitPressed = GetExitButtonRect().PtInRect(point) ? 1 : 0;
    RedrawExitButton();
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CTivSpotStratlabChart::OnLButtonUp(UINT, CPoint point) {
  ReleaseCapture();
  if (m_nExitTracking != 1 || !GetExitButtonRect().PtInRect(point)) return;
  m_nExitTracking = -1;
  m_bExitPressed = 0;
  RedrawExitButton();
  ShowWindow(SW_HIDE);
}

void CTivSpotStratlabChart::OnShowPriceSeries() {
  if (m_pChartWnd != nullptr && ::IsWindow(m_pChartWnd->GetSafeHwnd()))
    m_pChartWnd->SendMessage(WM_COMMAND, kCmdShowPriceSeries, 0);
}

void CTivSpotStratlabChart::OnIndicatorSelectWnd() {
  ITivATLChart* chart = m_pChartWnd != nullptr ? m_pChartWnd->GetATLChart() : nullptr;
  if (chart == nullptr) return;
  try {
    if (ChartCall(chart->GetStockCnt()) > 0) ChartCall(chart->SelectIndicator());
  } catch (const _com_error& e) {
    LogChartError("SelectIndicator", e);
  }
}

void CTivSpotStratlabChart::OnSystemSelectWnd() {
  ITivATLChart* chart = m_pChartWnd != nullptr ? m_pChartWnd->GetATLChart() : nullptr;
  if (chart == nullptr) return;
  try {
    if (ChartCall(chart->GetStockCnt()) > 0) ChartCall(chart->SelectSystem());
  } catch (const _com_error& e) {
    LogChartError("SelectSystem", e);
  }
}

LRESULT CTivSpotStratlabChart::OnInitScreenMsg(WPARAM, LPARAM lParam) {
  const auto* request = reinterpret_cast<const InitRequest*>(lParam);
  if (request == nullptr || request->pData == nullptr || m_pChartWnd == nullptr) return 0;
  CString code, exchange;
  if (request->nKind == kInitSymbol) {
    const auto* symbol = static_cast<const InitSymbol*>(request->pData);
    if (symbol->pszCode == nullptr) return 0;
    code = symbol->pszCode;
    exchange = symbol->pszExchange != nullptr ? symbol->pszExchange : "";
  } else if (request->nKind == kInitLink) {
    const auto* link = static_cast<const TIV_DRAG_RECORD*>(request->pData);
    if (!(link->nContents & 1)) return 0;
    char market[9];
    if (const CODE_TABLE* record = link->pCodeTable) {
      code = TrimmedField(record->szCode, sizeof record->szCode);
      std::memcpy(market, record->szExchangeId, sizeof market);
    } else {
      code = TrimmedField(link->szCode, sizeof link->szCode);
      std::memcpy(market, link->szExchange, sizeof market);
    }
    // A pop-up of kind 1 takes home symbols only: their exchange field is blank.
    if (std::memcmp(market, kBlankExchange, sizeof market) != 0) return 0;
  } else {
    return 0;
  }
  code.Trim();
  exchange.Trim();
  LoadSymbol(code, exchange, -1, 1);
  m_bSymbolGiven = 1;
  return 1;
}

LRESULT CTivSpotStratlabChart::OnInitScreenMsgDelay(WPARAM, LPARAM) {
  if (m_bSymbolGiven || m_pChartWnd == nullptr) return 0;
  CJongCodeSelect shared;
  CString full;
  shared.GetGlobalFullCode(full);
  if (full.IsEmpty()) return 0;
  CString code = full.Left(31), market = full.Mid(31, 9);
  code.TrimRight();
  market.TrimRight();
  LoadSymbol(code, market, 0, 1);
  SetWindowTitleBar(nullptr);
  return 1;
}

LRESULT CTivSpotStratlabChart::OnSkinChanged(WPARAM wParam, LPARAM lParam) {
  if (m_pChartWnd != nullptr && ::IsWindow(m_pChartWnd->GetSafeHwnd()))
    m_pChartWnd->SendMessage(WM_TIV_SKIN_CHANGED, wParam, lParam);
  return 1;
}

LRESULT CTivSpotStratlabChart::OnForwardToCharts(WPARAM wParam, LPARAM lParam) {
  if (m_pChartWnd == nullptr || !::IsWindow(m_pChartWnd->GetSafeHwnd())) return 0;
  m_pChartWnd->SendMessage(WM_TIV_FORWARD_TO_STRATEGY_CHARTS, wParam, lParam);
  return 1;
}
