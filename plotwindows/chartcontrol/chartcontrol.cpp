// The chart control: creation, the optional toolbar, symbol changes held while the chart
// waits, and what follows a data reply.
#include "plotwindows/chartcontrol.h"

#include "labctl/tivatlchart.h"
#include "platform/comdef.h"
#include "plotwindows/charttoolbar.h"
#include "stratlab/shell/chartrecords.h"
#include "symbolpick/codeselect.h"
#include "symboltable/symboltable.h"

namespace {

constexpr int kMinutePeriodKind = 1;

void LogControlError(const char* pszCall, const _com_error& e) {
  TRACE("chart control: %s failed (0x%08lX)\n", pszCall, static_cast<unsigned long>(e.Error()));
}

}  // namespace

IMPLEMENT_DYNCREATE(CTivChartControl, CTivChartBase)
IMPLEMENT_DYNCREATE(CTivChartControl2, CTivChartControl)

BEGIN_MESSAGE_MAP(CTivChartControl, CTivChartBase)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_MOUSEACTIVATE()
  ON_COMMAND(kChartCmdScreenSettings, &CTivChartControl::OnScreenSettings)
END_MESSAGE_MAP()

CTivChartControl::CTivChartControl() = default;
CTivChartControl::~CTivChartControl() = default;

int CTivChartControl::Create(DWORD dwStyle, RECT rect, CWnd* pParent, UINT nID, const char* pszName,
                             int nToolBarFlags) {
  m_nToolBarFlags = nToolBarFlags;
  m_strName = pszName != nullptr ? pszName : "";
  SetLinkWindow(nullptr);
  const CString cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return CWnd::Create(cls, nullptr, dwStyle, rect, pParent, nID) ? 1 : 0;
}

int CTivChartControl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CTivChartBase::OnCreate(lpCreateStruct) == -1) return -1;
  try {
    SetDefIndicatorInfo();
    SetDefCanvasForeGroundInfo();
    SetDefCanvasBackGroundInfo();
  } catch (const _com_error& e) {
    LogControlError("settings at creation", e);
  }
  return 0;
}

void CTivChartControl::OnDestroy() { CTivChartBase::OnDestroy(); }

int CTivChartControl::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  if (m_nMouseActive == 0) return MA_NOACTIVATEANDEAT;
  return CTivChartBase::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

int CTivChartControl::CreateToolBar() {
  if (m_nToolBarFlags == 0) return 1;
  auto* pBar = new CTivChartControlToolBar;
  m_pToolBar = pBar;
  return pBar->CreateToolBar(this, m_nToolBarFlags, 0, 0, nullptr, 1, 0, 0, 0) ? 1 : 0;
}

int CTivChartControl2::CreateToolBar() {
  auto* pBar = new (std::nothrow) CTivChartControlToolBar;
  if (pBar == nullptr) return 1;
  m_pToolBar = pBar;
  pBar->SetCodeSelectType(kFixedCodeSelectType);
  return pBar->CreateToolBar(this, kFixedToolBarFlags, 0, 0, GetParent(), 1, 0, 0, 0) ? 1 : 0;
}

namespace {
CTivChartControlToolBar* ToolBarWindow(CWnd* pToolBar) {
  if (pToolBar == nullptr || !::IsWindow(pToolBar->GetSafeHwnd())) return nullptr;
  return static_cast<CTivChartControlToolBar*>(pToolBar);
}
}  // namespace

int CTivChartControl::SetLastPeriodInfo(int nKind, int nPeriod) {
  m_nLastPeriodKind = nKind;
  m_nLastPeriod = nPeriod;
  if (CTivChartControlToolBar* pBar = ToolBarWindow(m_pToolBar)) return pBar->SetPeriodInfo(nKind, nPeriod);
  return 1;
}

int CTivChartControl::GetLastPeriodInfo(int& nKind, int& nPeriod) {
  if (CTivChartControlToolBar* pBar = ToolBarWindow(m_pToolBar)) return pBar->GetPeriodInfo(nKind, nPeriod);
  return 0;
}

CWnd* CTivChartControl::GetJongCodeInputWnd() {
  CTivChartControlToolBar* pBar = ToolBarWindow(m_pToolBar);
  return pBar != nullptr ? pBar->GetJongCodeInputWnd() : nullptr;
}

CODE_TABLE* CTivChartControl::GetCurrentCodeTable() {
  if (m_pChart == nullptr) return nullptr;
  CString full;
  ChartCall(m_pChart->GetMainStockFullCode(reinterpret_cast<LONG_PTR>(&full)));
  CString code = full.Left(31), market = full.Mid(31, 9);
  code.TrimRight();
  market.TrimRight();
  return CCodeTableMan::GetCodeRecord(code, market);
}

int CTivChartControl::SetDefIndicatorInfo() {
  if (m_pChart == nullptr) return 0;
  const int count = GetDefIndicatorCount();
  for (int i = 0; i < count; ++i) {
    CString name;
    int pos = -1;
    if (GetDefIndicatorInfo(i, name, pos) == 0) continue;  // a section without a name is skipped
    ChartCall(m_pChart->SetIndicator(name.GetBuffer(), pos));
    name.ReleaseBuffer();
  }
  return 1;
}

int CTivChartControl::SetDefCanvasForeGroundInfo() {
  m_nFixBarCount = -1;
  CANVAS_DSP_INFO dsp{};
  long fixBars = 0;
  GetDefCanvasForeGroundInfo(&dsp, fixBars);
  m_nFixBarCount = static_cast<int>(fixBars);
  if (m_pChart == nullptr) return 0;
  ChartCall(m_pChart->SetCanvasInfo(reinterpret_cast<LONG_PTR>(&dsp)));
  ChartCall(m_pChart->SetUseScrollExtMode(IsZoomInOutViewWnd()));
  return 1;
}

int CTivChartControl::SetDefCanvasBackGroundInfo() {
  CANVAS_DSP_BKINFO bk{};
  CANVAS_DSP_FONT_INFO font{};
  GetDefCanvasBackGroundInfo(&bk);
  GetDefCanvasFontInfo(&font);
  if (m_pChart == nullptr) return 0;
  ChartCall(m_pChart->SetCanvasBK(reinterpret_cast<LONG_PTR>(&bk)));
  ChartCall(m_pChart->SetCanvasFontInfo(reinterpret_cast<LONG_PTR>(&font)));
  return 1;
}

int CTivChartControl::SetDefChartDataInfo() {
  CHART_INFO info{};
  GetDefChartDataInfo(&info);
  if (m_pChart == nullptr) return 0;
  if (info.periodKind == kMinutePeriodKind) info.period *= 60;  // the chart takes minutes in seconds
  ChartCall(m_pChart->SetDataInfo(0, reinterpret_cast<LONG_PTR>(&info)));
  return 1;
}

int CTivChartControl::TargetCodeChanged(const char* pszCode, const char* pszMarket) {
  if (m_pChart == nullptr) return 0;
  try {
    const CString code = pszCode != nullptr ? pszCode : "";
    CString market = pszMarket != nullptr ? pszMarket : "";
    if (code.IsEmpty()) {
      ChartCall(m_pChart->DeleteCanvas());
      return 1;
    }
    if (market.IsEmpty()) market = "         ";
    m_strPendingCode.Empty();
    m_strPendingMarket.Empty();
    if (IsWaitingResponse()) {
      // Applied by ChartDataRcvNotify once the reply is in; a later change replaces it.
      m_strPendingCode = code;
      m_strPendingMarket = market;
      return 1;
    }
    SetDefIndicatorInfo();
    SetDefCanvasForeGroundInfo();
    SetDefCanvasBackGroundInfo();
    CHART_INFO info{};
    GetDefChartDataInfo(&info);
    if (info.periodKind == kMinutePeriodKind) info.period *= 60;
    CString full;
    full.Format("%-31s%-9s", static_cast<const char*>(code), static_cast<const char*>(market));
    bool sameSymbol = false;
    if (ChartCall(m_pChart->GetStockCnt()) > 0) {
      CString shown;
      ChartCall(m_pChart->GetMainStockFullCode(reinterpret_cast<LONG_PTR>(&shown)));
      sameSymbol = !shown.IsEmpty() && shown.CompareNoCase(full) == 0;
    }
    if (sameSymbol) {
      ChartCall(m_pChart->SetDataInfo(0, reinterpret_cast<LONG_PTR>(&info)));
    } else {
      ChartCall(m_pChart->SetCodeInfoEX(full.GetBuffer(), reinterpret_cast<LONG_PTR>(&info)));
      full.ReleaseBuffer();
    }
    if (CTivChartControlToolBar* pBar = ToolBarWindow(m_pToolBar)) {
      CString exchange = market;
      exchange.TrimRight();
      pBar->SetJongFullCode(CCodeTableMan::GetCodeRecord(code, exchange));
    }
    if (CWnd* pSelector = GetJongCodeInputWnd()) pSelector->SetFocus();
  } catch (const _com_error& e) {
    LogControlError("TargetCodeChanged", e);
    return 0;
  }
  return 1;
}

int CTivChartControl::ChartDataRcvNotify(int nKind, int nState) {
  if (nState == 1) return 1;
  try {
    if (IsWaitingResponse()) return 0;
    if (nKind == 1) {
      CHART_STYLE style{};
      CHART_STYLE_CANDLE candle{};
      GetDefChartStyle(&style);
      GetDefCandleStyle(&candle);
      if (m_pChart != nullptr) {
        ChartCall(m_pChart->SetStyle(0, reinterpret_cast<LONG_PTR>(&style)));
        ChartCall(m_pChart->SetStyleCandle(0, reinterpret_cast<LONG_PTR>(&candle)));
        if (m_nFixBarCount > 0) ChartCall(m_pChart->SetFitBarCnt(m_nFixBarCount));
      }
    }
  } catch (const _com_error& e) {
    LogControlError("ChartDataRcvNotify", e);
  }
  if (!m_strPendingCode.IsEmpty()) {
    const CString code = m_strPendingCode, market = m_strPendingMarket;
    m_strPendingCode.Empty();
    m_strPendingMarket.Empty();
    TargetCodeChanged(code, market);  // stored again when the chart is busy once more
  }
  return 1;
}
