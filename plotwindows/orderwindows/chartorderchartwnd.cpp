// The click-order chart windows: toolbar by form, symbols through the screen, price lines by
// the show switches and the price-line notices passed up to the screen.
#include "plotwindows/chartorderchartwnd.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "basekit/convert.h"
#include "basekit/trimmedfield.h"
#include "basekit/window_messages.h"
#include "labctl/tivatlchart.h"
#include "platform/comdef.h"
#include "plotwindows/charttoolbar.h"
#include "stratlab/tools/lines/price_line.h"
#include "symbolpick/codeselect.h"
#include "symbolpick/symboldialog.h"
#include "symboltable/symboltable.h"

// The notice carries the chart's own record.
static_assert(sizeof(PRICE_LINE_INFO) == sizeof(PriceLineInfo));
static_assert(offsetof(PRICE_LINE_INFO, nID1) == offsetof(PriceLineInfo, id1));
static_assert(offsetof(PRICE_LINE_INFO, dPrice) == offsetof(PriceLineInfo, price));
static_assert(offsetof(PRICE_LINE_INFO, nColor) == offsetof(PriceLineInfo, color));
static_assert(offsetof(PRICE_LINE_INFO, nScaleFollow) == offsetof(PriceLineInfo, scaleFollow));

namespace {

constexpr UINT kSelectTypeClick = 33351;  // 0x8247
constexpr int kFlagsClickMode = 2026, kFlagsClickModeB = 1024;
constexpr int kFlagsClick = 1642;
constexpr int kFlagsSecond = 1632;
constexpr UINT kDefaultTabStyle = 32833;
constexpr unsigned kLimitBits = 0x2E;
constexpr unsigned kDroppedLine = 2;
constexpr UINT kShowMenu = 992;
constexpr UINT kShowAverage = 993, kShowPosition = 994, kShowParked = 995;
constexpr int32_t kSerialVersion = 1;

CString RecordCode(const CODE_TABLE* pCode) { return TrimmedField(pCode->szCode, sizeof pCode->szCode); }
CString RecordMarket(const CODE_TABLE* pCode) { return TrimmedField(pCode->szExchangeId, sizeof pCode->szExchangeId); }

CString Padded(CString text, int width) {
  text = text.Left(width);
  while (text.GetLength() < width) text += ' ';
  return text;
}

CString FullCodeOf(const CODE_TABLE* pCode) { return Padded(RecordCode(pCode), 31) + Padded(RecordMarket(pCode), 9); }

void LogChartError(const char* pszWhere, const _com_error& e) { TraceChartError("chart order window", pszWhere, e); }

void FreeRequest(CHART_ORDER_REQUEST* pRequest) {
  if (pRequest == nullptr) return;
  if (pRequest->pNotice != nullptr) delete pRequest->pNotice->pInfo;
  delete pRequest->pNotice;
  delete pRequest;
}

}  // namespace

IMPLEMENT_DYNCREATE(CChartOrderChartWnd, CTivChartWindow)
IMPLEMENT_DYNCREATE(CChartOrderChartWnd2, CChartOrderChartWnd)

BEGIN_MESSAGE_MAP(CChartOrderChartWnd, CTivChartWindow)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_MESSAGE(WM_TIV_FORWARD_JUMUN, &CChartOrderChartWnd::OnForwardJumunMsg)
  ON_MESSAGE(WM_CODE_SELECTED, &CChartOrderChartWnd::OnForwardChangeMsg)
  ON_MESSAGE(WM_TIV_MAINFRAME_REQUEST, &CChartOrderChartWnd::OnRcvGlobalMSG)
END_MESSAGE_MAP()

CChartOrderChartWnd::CChartOrderChartWnd() = default;
CChartOrderChartWnd::~CChartOrderChartWnd() = default;

CTivChartControlToolBar* CChartOrderChartWnd::GetOrderToolBar() const {
  return dynamic_cast<CTivChartControlToolBar*>(m_pToolBar);
}

// ---- Creation, layout and destruction ----------------------------------------------------

int CChartOrderChartWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CTivChartWindow::OnCreate(lpCreateStruct) == -1) return -1;
  if (m_pToolBar != nullptr && ::IsWindow(m_pToolBar->GetSafeHwnd()))
    m_pToolBar->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return 0;
}

void CChartOrderChartWnd::GetToolBarSettings(UINT& nCodeSelectType, int& nFlagsA, int& nFlagsB, CWnd*& pSelectorWnd) {
  nCodeSelectType = kSelectTypeClick;
  nFlagsA = m_nClickChartMode ? kFlagsClickMode : kFlagsClick;
  nFlagsB = m_nClickChartMode ? kFlagsClickModeB : 0;
  pSelectorWnd = GetParent();
}

int CChartOrderChartWnd::CreateToolBar() {
  UINT selectType = 0;
  int flagsA = 0, flagsB = 0;
  CWnd* selectorWnd = nullptr;
  GetToolBarSettings(selectType, flagsA, flagsB, selectorWnd);
  auto* bar = new (std::nothrow) CTivChartControlToolBar;
  if (bar == nullptr) return 1;
  bar->SetCodeSelectType(selectType);
  // Query mode 1, no current-price grid.
  if (!bar->CreateToolBar(this, flagsA, flagsB, 0, selectorWnd, 1, 0, 0, 0)) {
    delete bar;
    return 0;
  }
  m_pToolBar = bar;
  return 1;
}

// The chart takes the whole client area and leaves its top rows to the toolbar above it.
void CChartOrderChartWnd::OnSize(UINT nType, int cx, int cy) {
  CTivChartWindow::OnSize(nType, cx, cy);
  if (cx == 0 || cy == 0 || m_pToolBar == nullptr || !::IsWindow(m_pToolBar->GetSafeHwnd())) return;
  CRect bar;
  m_pToolBar->GetWindowRect(&bar);
  m_pToolBar->SetWindowPos(&CWnd::wndTop, 0, 0, cx, bar.Height(), SWP_NOACTIVATE);
}

void CChartOrderChartWnd::OnDestroy() {
  // Notices still queued to this window are freed with it.
  MSG msg;
  while (::PeekMessage(&msg, m_hWnd, WM_TIV_MAINFRAME_REQUEST, WM_TIV_MAINFRAME_REQUEST, PM_REMOVE)) {
    auto* request = reinterpret_cast<CHART_ORDER_REQUEST*>(msg.lParam);
    if (request != nullptr && request->nRequestCode == CHART_ORDER_REQUEST_CODE && request->hSender == m_hWnd &&
        request->pNotice != nullptr && request->pNotice->bPending)
      FreeRequest(request);
  }
  CTivChartWindow::OnDestroy();
}

// ---- Host virtuals -----------------------------------------------------------------------

UINT CChartOrderChartWnd::GetJongMokSelectDlgTabStyle(int) {
  CTivChartControlToolBar* bar = GetOrderToolBar();
  CJongCodeSelect* selector = bar != nullptr && ::IsWindow(bar->GetSafeHwnd()) ? bar->GetJongCodeInputWnd() : nullptr;
  return selector != nullptr ? selector->GetTabStyle() : kDefaultTabStyle;
}

int CChartOrderChartWnd::ChartDataRcvNotify(int nKind, int nState) {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_TIV_CHART_DATA_NOTIFY, nKind, nState);
  return CTivChartWindow::ChartDataRcvNotify(nKind, nState);
}

void CChartOrderChartWnd::TivGetCodeSelect(CString& strCode, int nMode) {
  CJongMokSelectDlg dialog(this, GetJongMokSelectDlgTabStyle(nMode), CPoint(-1, -1));
  if (dialog.DoModal() != IDOK) return;
  CODE_TABLE* chosen = dialog.GetSelectedCodeTable();
  if (chosen == nullptr || !::IsWindow(m_hWnd)) return;
  if (nMode != 0) {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(chosen), 0);
    strCode.Empty();
  } else {
    strCode = FullCodeOf(chosen);
  }
}

void CChartOrderChartWnd::TivGetLimitAbility(unsigned int& uFlags) { uFlags |= kLimitBits; }

void CChartOrderChartWnd::TivGetBasicChartForm(CString& strName, int nKind, int& nResult) {
  if (nKind != 0) return;
  nResult = 0;
  strName = BasicChartFormName();
}

int CChartOrderChartWnd::TivGetCheckDragNDrop(int nMode, const char* pszCode40) {
  if (pszCode40 == nullptr || strnlen(pszCode40, 40) < 40) return 0;
  const CString code = TrimmedField(pszCode40, 31), market = TrimmedField(pszCode40 + 31, 9);
  CODE_TABLE* record = CCodeTableMan::GetCodeRecord(code, market);
  if (record == nullptr || CCodeTableMan::IsSpread(record)) return 0;
  if (std::strchr("126894S", record->cInstKind) == nullptr || record->cInstKind == 0) return 0;
  if (nMode == 0) return 1;
  if (nMode == 1)
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(record), 0);
  return 0;
}

int CChartOrderChartWnd::TivSendPriceLineInfo(unsigned int uKind, void* pInfo) {
  if (uKind != kDroppedLine) return 1;
  if (pInfo == nullptr) return 0;
  auto* request = new CHART_ORDER_REQUEST;
  request->hSender = m_hWnd;
  request->pNotice = new PRICE_LINE_NOTICE;
  request->pNotice->nKind = 0;
  request->pNotice->bPending = 1;
  request->pNotice->pInfo = new PRICE_LINE_INFO(*static_cast<const PRICE_LINE_INFO*>(pInfo));
  if (!PostMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(request))) FreeRequest(request);
  return 0;
}

UINT CChartOrderChartWnd::TrackShowMenu(CMenu& menu, CPoint point) {
  return static_cast<UINT>(
      menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, this));
}

void CChartOrderChartWnd::ShowHogaClickChartMenu(CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(kShowMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  const struct {
    UINT nID;
    int nSwitch;
  } items[] = {{kShowAverage, CHART_ORDER_SHOW_AVERAGE},
               {kShowPosition, CHART_ORDER_SHOW_POSITION},
               {kShowParked, CHART_ORDER_SHOW_PARKED}};
  for (const auto& item : items)
    popup->CheckMenuItem(item.nID, MF_BYCOMMAND | ((m_nShowSwitches & item.nSwitch) ? MF_CHECKED : MF_UNCHECKED));
  const UINT chosen = TrackShowMenu(*popup, point);
  if (!::IsWindow(m_hWnd)) return;
  for (const auto& item : items) {
    if (item.nID != chosen) continue;
    m_nShowSwitches ^= item.nSwitch;
    PRICE_LINE_NOTICE notice;
    notice.nKind = 1;
    CHART_ORDER_REQUEST request;
    request.hSender = m_hWnd;
    request.pNotice = &notice;
    SendToScreen(request);
    return;
  }
}

void CChartOrderChartWnd::SendToScreen(CHART_ORDER_REQUEST& request) {
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
}

// ---- Messages ----------------------------------------------------------------------------

LRESULT CChartOrderChartWnd::OnForwardJumunMsg(WPARAM wParam, LPARAM) {
  CTivChartControlToolBar* bar = GetOrderToolBar();
  if (bar == nullptr || !::IsWindow(bar->GetSafeHwnd())) return 0;
  auto* record = reinterpret_cast<CODE_TABLE*>(wParam);
  try {
    if (record != nullptr) {
      bar->SetJongFullCode(record);
      LoadChartCode(RecordCode(record), RecordMarket(record), 1, 0);
    } else if (m_pChart != nullptr) {
      ChartCall(m_pChart->DeleteCanvas());
    }
  } catch (const _com_error& e) {
    LogChartError("symbol from the screen", e);
  }
  return 0;
}

LRESULT CChartOrderChartWnd::OnForwardChangeMsg(WPARAM wParam, LPARAM lParam) {
  auto* record = reinterpret_cast<CODE_TABLE*>(wParam);
  if (record == nullptr) return 0;
  CWnd* parent = GetParent();
  const LRESULT answer = parent != nullptr ? parent->SendMessage(WM_CODE_SELECTED, wParam, lParam) : 0;
  if (!::IsWindow(m_hWnd)) return 0;
  try {
    if (answer == 0 && IsOtherCode(record) == 0) return 0;
    return LoadChartCode(RecordCode(record), RecordMarket(record), 1, 0);
  } catch (const _com_error& e) {
    LogChartError("symbol from the toolbar", e);
    return 0;
  }
}

LRESULT CChartOrderChartWnd::OnRcvGlobalMSG(WPARAM wParam, LPARAM lParam) {
  auto* request = reinterpret_cast<CHART_ORDER_REQUEST*>(lParam);
  if (request == nullptr || request->nRequestCode != CHART_ORDER_REQUEST_CODE) {
    CTivChartWindow::OnMainFrameNotice(wParam, lParam);  // the host's own notices
    return 0;
  }
  // Only the notices this window queued itself are passed on and freed.
  if (request->hSender != m_hWnd || request->pNotice == nullptr || !request->pNotice->bPending) return 0;
  request->pNotice->bPending = 0;
  SendToScreen(*request);
  FreeRequest(request);
  return 0;
}

// ---- Operations for the owner screen -----------------------------------------------------

int CChartOrderChartWnd::SetPriceLine(long nKind, LONGLONG nID, const char* pszInfo, void* pAssist, int nType) {
  bool shown;
  switch (nType) {
    case 0:
      shown = (m_nShowSwitches & CHART_ORDER_SHOW_AVERAGE) != 0;
      break;
    case 1:
      shown = (m_nShowSwitches & CHART_ORDER_SHOW_POSITION) != 0;
      break;
    case 2:
      shown = (m_nShowSwitches & CHART_ORDER_SHOW_PARKED) != 0;
      break;
    case 3:
    case 4:
      shown = true;
      break;
    default:
      shown = false;
  }
  if (!shown) return 0;
  try {
    return CTivChartWindow::SetPriceLine(nKind, nID, pszInfo, pAssist);
  } catch (const _com_error& e) {
    LogChartError("SetPriceLine", e);
    return 0;
  }
}

void CChartOrderChartWnd::ChartSerialize(CArchive& ar) {
  int32_t version = kSerialVersion;
  if (ar.IsStoring()) {
    ar << version << static_cast<int32_t>(m_nShowSwitches);
  } else {
    int32_t switches = 0;
    ar >> version >> switches;
    m_nShowSwitches = switches & (CHART_ORDER_SHOW_AVERAGE | CHART_ORDER_SHOW_POSITION | CHART_ORDER_SHOW_PARKED);
  }
  SerializeChart(ar, 1, 0);
}

void CChartOrderChartWnd::SetToolBarCurrentPeriod2(long nKind, long nValue) {
  CTivChartControlToolBar* bar = GetOrderToolBar();
  if (bar == nullptr) return;
  if (nKind == 0)
    bar->SetTickPeriod(static_cast<int>(nValue));
  else if (nKind == 1 && nValue >= 60)
    bar->SetMinPeriod(static_cast<int>(nValue / 60));
}

void CChartOrderChartWnd::SetToolBarJongMokFullCode2(const char* pszCode) {
  CTivChartControlToolBar* bar = GetOrderToolBar();
  if (bar == nullptr || pszCode == nullptr) return;
  CString code(pszCode);
  code.Trim();
  if (CODE_TABLE* record = CCodeTableMan::GetCodeRecord(code, CString())) bar->SetJongFullCode(record);
}

CString CChartOrderChartWnd::GetFinishJongMokFullCode2() {
  CString code, market;
  try {
    GetMainCode(code, market);
  } catch (const _com_error& e) {
    LogChartError("GetMainStockFullCode", e);
  }
  return code;
}

int CChartOrderChartWnd::GetLastValidJongMokCode(int nKind, CString& strCode) {
  CTivChartControlToolBar* bar = GetOrderToolBar();
  if (bar == nullptr) return 0;
  CString market;
  return bar->GetLastValidJongMokFullCode(nKind, strCode, market);
}

int CChartOrderChartWnd::GetCurrentPeriod2(long& nKind, long& nPeriod) {
  nKind = -1;
  nPeriod = 0;
  int kind = -1, period = 0;
  try {
    if (!GetCurrentPeriod(kind, period)) return 0;
  } catch (const _com_error& e) {
    LogChartError("GetCurrentPeriod", e);
    return 0;
  }
  nKind = kind;
  nPeriod = period;
  return 1;
}

void CChartOrderChartWnd::IndicatorSelectWnd() {
  if (m_pChart == nullptr) return;
  try {
    if (ChartCall(m_pChart->GetStockCnt()) > 0) ChartCall(m_pChart->SelectIndicator());
  } catch (const _com_error& e) {
    LogChartError("SelectIndicator", e);
  }
}

CJongCodeSelect* CChartOrderChartWnd::GetJongCodeInputWnd2() {
  CTivChartControlToolBar* bar = GetOrderToolBar();
  return bar != nullptr ? bar->GetJongCodeInputWnd() : nullptr;
}

void CChartOrderChartWnd::SetJongCodeSelWndFocus2() {
  if (CJongCodeSelect* selector = GetJongCodeInputWnd2()) selector->SetFocus();
}

int CChartOrderChartWnd::SetActiveATLChart2() {
  if (m_pChart == nullptr) return 0;
  try {
    SetActiveATLChart();
  } catch (const _com_error& e) {
    LogChartError("SetActive", e);
  }
  return 1;
}

// ---- The second form ---------------------------------------------------------------------

UINT CChartOrderChartWnd2::GetJongMokSelectDlgTabStyle(int) { return m_nTabStyle; }

void CChartOrderChartWnd2::GetToolBarSettings(UINT& nCodeSelectType, int& nFlagsA, int& nFlagsB, CWnd*& pSelectorWnd) {
  nCodeSelectType = kSelectTypeClick;
  nFlagsA = kFlagsSecond;
  nFlagsB = 0;
  pSelectorWnd = GetParent();
}
