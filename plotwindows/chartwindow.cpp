// CTivChartWindow and CTivSpotChartWindow: what the chart kind decides, the process's
// strategy order manager and the signals handed to it, watch lists, the password-check
// answer, system actions and the chart form.
#include "plotwindows/chartwindow.h"

#include <cstring>

#include "autoorders/records.h"
#include "basekit/chart_messages.h"
#include "basekit/convert.h"
#include "basekit/kitpath.h"
#include "basekit/screenmsg.h"
#include "basekit/trimmedfield.h"
#include "basekit/window_messages.h"
#include "dock.h"
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "labctl/tivatlchart.h"
#include "platform/comdef.h"
#include "plotwindows/alerts.h"
#include "plotwindows/charttoolbar.h"
#include "plotwindows/systemorderman.h"
#include "plotwindows/userprice.h"
#include "stratengine/signals.h"
#include "symboltable/symboltable.h"

namespace {

constexpr int kRequestSignalNotice = 9;        // request code of WM_TIV_MAINFRAME_REQUEST
constexpr UINT kOtherVirtualScreenString = 8061;

CSysAlertDlg* g_pAlertWindow = nullptr;  // cleared by the window when it is destroyed

CWnd* ShowAlertWindow(CWnd* pParent) {
  if (g_pAlertWindow != nullptr && ::IsWindow(g_pAlertWindow->GetSafeHwnd())) {
    g_pAlertWindow->ShowWindow(g_pAlertWindow->IsIconic() ? SW_RESTORE : SW_SHOW);
    g_pAlertWindow->SetFocus();
  } else {
    g_pAlertWindow = new CSysAlertDlg(&g_pAlertWindow, pParent);
    if (!g_pAlertWindow->CreateAlert(pParent)) {
      delete g_pAlertWindow;
      g_pAlertWindow = nullptr;
      return nullptr;
    }
    g_pAlertWindow->ShowWindow(SW_SHOW);
  }
  g_pAlertWindow->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  if (pParent != nullptr && ::IsWindow(pParent->GetSafeHwnd())) {
    pParent->ShowWindow(pParent->IsIconic() ? SW_RESTORE : SW_SHOW);
    pParent->SetFocus();
  }
  return g_pAlertWindow;
}

void SplitCode40(const char* pszCode40, CString& strCode, CString& strMarket) {
  const size_t n = pszCode40 ? strnlen(pszCode40, 40) : 0;
  strCode = pszCode40 ? TrimmedField(pszCode40, n < 31 ? n : 31) : CString();
  strMarket = n > 31 ? TrimmedField(pszCode40 + 31, n - 31) : CString();
}

CString PaddedCode40(const CODE_TABLE& code) {
  CString symbol = TrimmedField(code.szCode, sizeof code.szCode).Left(31);
  CString market = TrimmedField(code.szExchangeId, sizeof code.szExchangeId).Left(9);
  while (symbol.GetLength() < 31) symbol += ' ';
  while (market.GetLength() < 9) market += ' ';
  return symbol + market;
}

bool IsOverseas(int nKind) {
  return nKind == kChartWorldRealTime || nKind == kChartWorldSimulation || nKind == kChartWorldStrategy;
}

// The screen a chart window belongs to: a strategy chart screen is a dock screen.
bool IsChartScreen(CWnd* pWnd) { return pWnd != nullptr && DYNAMIC_DOWNCAST(CScreenBase, pWnd) != nullptr; }

void LogChartError(const char* pszWhere, const _com_error& e) { TraceChartError("chart window", pszWhere, e); }

}  // namespace

// ---- Tables by chart kind ------------------------------------------------------------------

CHART_TOOLBAR_SETUP ChartToolBarSetup(int nKind) {
  CHART_TOOLBAR_SETUP setup{16383, 176, IsOverseas(nKind) ? 1 : 0, 1, 0, 0, 0};
  switch (nKind) {
    case kChartSimulation:
      setup.nButtons = 12286, setup.cStyle = 191, setup.nFlag1 = 0;
      break;
    case kChartCompany:
      setup.nButtons = 14319, setup.cStyle = 176, setup.nFlag2 = 1, setup.bPriceGrid = 1;
      break;
    case kChartWorldRealTime:
      setup.nButtons = 14319, setup.cStyle = 176, setup.nFlag2 = 1, setup.bPriceGrid = 1;
      break;
    case kChartProfessional:
      setup.nButtons = 11288, setup.cStyle = 48, setup.bProfessional = 1;
      break;
    case kChartWorldSimulation:
      setup.nButtons = 11774, setup.cStyle = 191, setup.nFlag1 = 0;
      break;
    default:
      break;
  }
  return setup;
}

CString ChartFormName(int nKind) {
  switch (nKind) {
    case kChartRealTime: return "RealChart";
    case kChartSimulation: return "Simulation";
    case kChartWorldRealTime: return "WorldRealChart";
    case kChartProfessional: return "ProfessionalChart";
    case kChartWorldSimulation: return "WorldSimulation";
    case kChartWorldStrategy: return "WorldSysTradingChart";
    default: return "CompanyChart";
  }
}

// ---- The window ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTivChartWindow, CTivChartBase)

BEGIN_MESSAGE_MAP(CTivChartWindow, CTivChartBase)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &CTivChartWindow::OnNotifyTrade)
  ON_MESSAGE(WM_TIV_CHART_POST_NOTICE, &CTivChartWindow::OnSelfSetSystemAction)
END_MESSAGE_MAP()

CTivChartWindow::CTivChartWindow() = default;
CTivChartWindow::~CTivChartWindow() = default;

CWnd* CTivChartWindow::GetSystemOrderMan() { return CSystemOrderManEX::GetInstance(); }

CWnd* CTivChartWindow::CreateSysAlertWnd() { return ShowAlertWindow(AfxGetMainWnd()); }

CWnd* CTivChartWindow::CreateSystemAlertWnd() {
  CWnd* pParent = m_pMainFrame != nullptr && ::IsWindow(m_pMainFrame->GetSafeHwnd()) ? m_pMainFrame : AfxGetMainWnd();
  return ShowAlertWindow(pParent);
}

void CTivChartWindow::EditUserPriceSetup(void* pRecord, int nEntry, int bBothDirections) {
  auto* pBlock = static_cast<TRADE_EXTEND_INFO*>(pRecord);
  if (pBlock == nullptr) return;
  USER_ORDER& half = nEntry ? pBlock->Entry : pBlock->Exit;
  CUserOrderSettingDlg dlg(CWnd::GetActiveWindow());
  std::memcpy(&dlg.m_UserOrder, &half, sizeof half);
  dlg.m_nEntry = nEntry ? 1 : 0;
  dlg.m_bBothDirections = bBothDirections;
  if (dlg.DoModal() == IDOK) std::memcpy(&half, &dlg.m_UserOrder, sizeof half);
}

void CTivChartWindow::EnsureSystemOrderMan(int nScreenID) {
  if (CSystemOrderManEX::GetInstance() != nullptr) return;
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr) return;
  // A window that is not made deletes its manager (PostNcDestroy).
  if (!(new CSystemOrderManEX(nScreenID))->CreateManager(pMain))
    TRACE("chart window: the strategy order manager could not be created\n");
}

CScreenBase* CTivChartWindow::OwningScreen() const { return DYNAMIC_DOWNCAST(CScreenBase, m_pParentScreen); }

int CTivChartWindow::GetChartKind() const {
  const CScreenBase* pScreen = OwningScreen();
  return pScreen ? pScreen->m_nChartKind : 0;
}
int CTivChartWindow::GetScreenIDNumber() const {
  const CScreenBase* pScreen = OwningScreen();
  return pScreen ? pScreen->m_nScreenID : 0;
}
int CTivChartWindow::GetScreenTRNumber() const {
  const CScreenBase* pScreen = OwningScreen();
  return pScreen ? static_cast<int>(pScreen->GetScreenTR()) : 0;
}

int CTivChartWindow::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CTivChartBase::OnCreate(lpCreateStruct) == -1) return -1;
  const int kind = GetChartKind();
  if (kind == kChartRealTime || kind == kChartWorldStrategy) EnsureSystemOrderMan(GetScreenIDNumber());
  return 0;
}

void CTivChartWindow::OnDestroy() {
  try {
    if (GetChartType() == 1 && IsWaitingResponse() && m_pMainFrame != nullptr &&
        ::IsWindow(m_pMainFrame->GetSafeHwnd()))
      m_pMainFrame->SendMessage(WM_TIV_SIM_RELEASE, reinterpret_cast<WPARAM>(this), 1);
  } catch (const _com_error& e) {
    LogChartError("GetResponseWaitMode", e);
  }
  if (CSystemOrderManEX* pManager = CSystemOrderManEX::GetInstance()) pManager->ForgetSystemChart(ChartInterface());
  CTivChartBase::OnDestroy();
}

// ---- Host virtuals -------------------------------------------------------------------------

int CTivChartWindow::GetChartType() {
  const int kind = GetChartKind();
  return kind == kChartSimulation || kind == kChartWorldSimulation ? 1 : 0;
}

int CTivChartWindow::CreateToolBar() {
  const CHART_TOOLBAR_SETUP setup = ChartToolBarSetup(GetChartKind());
  const auto* pOptions = dynamic_cast<const CChartScreenOptions*>(m_pParentScreen);
  const int priceGrid = setup.bPriceGrid && pOptions != nullptr ? pOptions->IsShowPriceGrid() : 0;
  auto* pBar = new CTivChartControlToolBar;
  m_pToolBar = pBar;
  if (setup.bOverseas) {
    pBar->SetGTSMode(1, "", "");
    pBar->SetCodeSelectType(48);
  }
  return pBar->CreateToolBar(this, static_cast<int>(setup.nButtons), setup.cStyle, 0, m_pParentScreen, setup.nFlag1,
                             setup.nFlag2, priceGrid, setup.bProfessional);
}

int CTivChartWindow::ChartDataRcvNotify(int, int nValue) {
  if (nValue == 1 || m_strPendingCode.IsEmpty()) return 1;
  if (IsWaitingResponse()) return 0;
  const CString code = m_strPendingCode, market = m_strPendingMarket;
  const int mode = m_nPendingMode, flag = m_nPendingFlag;
  m_strPendingCode.Empty();
  m_strPendingMarket.Empty();
  m_nPendingMode = 1;
  m_nPendingFlag = 0;
  LoadChartCode(code, market, mode, flag);
  return 1;
}

UINT CTivChartWindow::GetJongMokSelectDlgTabStyle(int nTab) {
  const UINT base = CTivChartBase::GetJongMokSelectDlgTabStyle(nTab);
  const int kind = GetChartKind();
  if (IsOverseas(kind)) return nTab == 1 ? 2096u : (base | 0x830u);
  if (kind == kChartSimulation) return base | 0x830u;
  return nTab == 1 ? (base | 0x800u) : (base | 0x830u);
}

void CTivChartWindow::SetParentScreenBaseWindow(CWnd* pParent) {
  CTivChartBase::SetParentScreenBaseWindow(pParent);
  if (m_pParentScreen != nullptr && !IsChartScreen(m_pParentScreen)) m_pParentScreen = m_pParentScreen->GetParent();
}

void CTivChartWindow::TivGetCodeSelect(CString& strCode, int nTab) { CTivChartBase::TivGetCodeSelect(strCode, nTab); }

void CTivChartWindow::SetIFJongMokSelect(void* pItem) {
  if (pItem == nullptr) return;
  const auto* bytes = static_cast<const char*>(pItem);
  ChangeChartCode(TrimmedField(bytes + 31, 31), TrimmedField(bytes + 62, 9), -1, 1);
}

int CTivChartWindow::IsResponseWaitMode() {
  try {
    return m_pChart != nullptr && ChartCall(m_pChart->GetResponseWaitMode()) == 1 ? 1 : 0;
  } catch (const _com_error& e) {
    LogChartError("GetResponseWaitMode", e);
    return 0;
  }
}

void CTivChartWindow::TivSetRiseSignal(void* pSignal, void* pLog) {
  auto* signal = static_cast<EXPORT_SIGNAL_INFO*>(pSignal);
  if (signal == nullptr) return;
  const CODE_INFO& code = signal->CodeInfo;
  SIGNAL_NOTICE_INFO notice;
  SplitCode40(code.shortCode, notice.strText1, notice.strText2);
  notice.nConnKind = 1;  // every exchange is of market kind 1
  notice.strStrategy = signal->StrategyName;
  notice.strStrategy.TrimRight();
  notice.strSymbol = TrimmedField(code.name, sizeof code.name);
  notice.strText3 = signal->PeriodText;
  notice.strText3.TrimRight();
  notice.nMode = signal->Excute;
  notice.nSignalType = signal->Type;
  notice.nQuantity = signal->Contracts;
  notice.dPrice = signal->Price;
  notice.nMarketKind = code.subCategory;
  notice.nMarketSubKind = code.secondCategory;
  notice.nDecimals = code.priceDecimals;
  if (CWnd* pMain = AfxGetMainWnd(); pMain != nullptr && ::IsWindow(pMain->GetSafeHwnd())) {
    MAINFRAME_REQUEST request{kRequestSignalNotice, m_hWnd, &notice};
    pMain->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
  }
  if (CSystemOrderManEX* pManager = CSystemOrderManEX::GetInstance())
    pManager->AddRiseSignalInfo(ChartInterface(), signal, static_cast<TIVLOG_INFO*>(pLog));
}

void CTivChartWindow::TivDeleteSystem(HWND hChart) {
  CTivChartBase::TivDeleteSystem(hChart);
  if (CSystemOrderManEX* pManager = CSystemOrderManEX::GetInstance()) {
    const int index = pManager->FindSystemApplyInfo(hChart);
    if (index >= 0) pManager->RemoveSystemInfo(index);
  }
}

int CTivChartWindow::TivModifySystem(void* pNotice) {
  const int result = CTivChartBase::TivModifySystem(pNotice);
  if (CSystemOrderManEX* pManager = CSystemOrderManEX::GetInstance(); pManager != nullptr && pNotice != nullptr)
    pManager->SetSystemApplyInfo(static_cast<SYSTEM_MONITOR_INFO*>(pNotice));
  return result;
}

void CTivChartWindow::TivModifySystemPosition(int nPosition, int nNotify, CPtrArray* pList, HWND hChart) {
  if (CSystemOrderManEX* pManager = CSystemOrderManEX::GetInstance())
    pManager->SetSystemPosion(hChart, nNotify, pList, nPosition);
}

void CTivChartWindow::TivGetLimitAbility(unsigned int& uFlags) {
  switch (GetChartKind()) {
    case kChartRealTime:
      uFlags &= ~0x10u;
      break;
    case kChartCompany:
    case kChartWorldRealTime:
      uFlags = (uFlags & ~0xC0u) | 0x28u;
      break;
    case kChartProfessional:
      uFlags |= 0x7F700u;
      break;
    default:
      break;
  }
}

void CTivChartWindow::TivGetBasicChartForm(CString& strPath, int nMode, int& nResult) {
  const int kind = GetChartKind();
  if (nMode == 0) {
    nResult = 0;
    strPath = ChartFormName(kind);
    return;
  }
  nResult = 1;
  char folder[MAX_PATH] = {};
  ::GetCurrentDirectory(sizeof folder, folder);
  CString path(folder);
  path.Replace('\\', '/');
  while (!path.IsEmpty() && path[path.GetLength() - 1] == '/') path.Delete(path.GetLength() - 1);
  path += "/SysFiles/default/";
  if (kind == kChartCompany) path += "LeadingChartHTS.def";
  if (kind == kChartWorldRealTime) path += "LeadingChartGTS.def";
  strPath = path;
}

int CTivChartWindow::TivGetCheckDragNDrop(int, const char* pszCode) {
  const int kind = GetChartKind();
  if (kind == kChartProfessional) return 0;
  CString code, market;
  SplitCode40(pszCode, code, market);
  CODE_TABLE* pRecord = CCodeTableMan::GetCodeRecord(code, market);
  if (pRecord == nullptr) return 0;
  if (kind != kChartRealTime && kind != kChartSimulation) return 0;
  return CCodeTableMan::IsSpread(pRecord) ? 0 : 1;
}

int CTivChartWindow::TivGetInterestKind() { return IsOverseas(GetChartKind()) ? 1 : 0; }

void CTivChartWindow::TivGetInterestGroupList(void* pList) {
  auto* list = static_cast<CPtrArray*>(pList);
  if (list == nullptr) return;
  CStringList names;
  CInterestCodeMan::GetInterestGroupList(names, TivGetInterestKind() + 1, 1);
  for (POSITION pos = names.GetHeadPosition(); pos != nullptr;) {
    const CString name = names.GetNext(pos);
    auto* group = new CHART_GROUP_INFO;
    group->kind = 0;
    group->nameLength = name.GetLength();
    group->name = new char[static_cast<size_t>(name.GetLength()) + 1];
    std::memcpy(group->name, (LPCSTR)name, static_cast<size_t>(name.GetLength()) + 1);
    list->Add(group);
  }
}

void CTivChartWindow::TivGetItemListByInterestGroup(void* pGroup) {
  if (m_pChart == nullptr) return;
  const int interestKind = TivGetInterestKind();
  const auto* given = static_cast<const CHART_GROUP_INFO*>(pGroup);
  if (given == nullptr) {
    ChartCall(m_pChart->ReceiveInterestItemsByGroup(0, interestKind));
    return;
  }
  const CString name(given->name ? given->name : "",
                     given->name ? static_cast<int>(strnlen(given->name, static_cast<size_t>(given->nameLength))) : 0);
  const LONG listKind = interestKind ? 2 : 1;
  CPtrArray codes;
  CInterestCodeMan::LoadGroupJongmokOnlyTable(name, &codes, listKind, listKind);
  if (codes.GetSize() == 0) {
    ChartCall(m_pChart->ReceiveInterestItemsByGroup(0, -1));
    return;
  }
  CHART_GROUP_INFO group;
  group.kind = 1;
  group.nameLength = name.GetLength();
  CString nameCopy = name;
  group.name = nameCopy.GetBuffer();
  for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
    const auto* code = static_cast<const CODE_TABLE*>(codes[i]);
    if (code == nullptr) continue;
    auto* item = new CHART_GROUP_ITEM;
    std::memset(item, 0, sizeof *item);
    const CString code40 = PaddedCode40(*code);
    std::memcpy(item->code, (LPCSTR)code40, 40);
    CString shortName(code->szName, static_cast<int>(strnlen(code->szName, sizeof code->szName)));
    shortName.Trim();
    std::memcpy(item->name, (LPCSTR)shortName, static_cast<size_t>(std::min(shortName.GetLength(), 52)));
    group.items.Add(item);
  }
  try {
    ChartCall(m_pChart->ReceiveInterestItemsByGroup(reinterpret_cast<LONG_PTR>(&group), interestKind));
  } catch (...) {
    for (INT_PTR i = 0; i < group.items.GetSize(); ++i) delete static_cast<CHART_GROUP_ITEM*>(group.items[i]);
    nameCopy.ReleaseBuffer();
    throw;
  }
  for (INT_PTR i = 0; i < group.items.GetSize(); ++i) delete static_cast<CHART_GROUP_ITEM*>(group.items[i]);
  nameCopy.ReleaseBuffer();
}

int CTivChartWindow::TivSendPriceLineInfo(unsigned int, void*) { return 1; }
long CTivChartWindow::TivSetEXTAction(int nKind, void* pData) { return CTivChartBase::TivSetEXTAction(nKind, pData); }
void CTivChartWindow::TivGetEXTMenuItem(int, CPtrArray*) {}
void CTivChartWindow::TivSetEXTMenuEvent(int) {}
int CTivChartWindow::TivCheckAccountInfo(void*, void*) { return 0; }

// ---- Messages ------------------------------------------------------------------------------

LRESULT CTivChartWindow::OnNotifyTrade(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam);
  if (head == nullptr || head->nReqWnd != gateway::HandleToInt(m_hWnd)) return 0;
  if (head->nNoticeKind == orders::kNoticePasswordCheck && m_pChart != nullptr) {
    LONG status = 0;
    CString message;
    if (head->nResult != 0) {
      status = 2;
      const auto* text = reinterpret_cast<const char*>(lParam);
      if (text != nullptr && head->nDataLen > 0) message = CString(text, head->nDataLen);
    }
    try {
      ChartCall(m_pChart->SetPasswordStatus(status, message.GetBuffer()));
    } catch (const _com_error& e) {
      LogChartError("SetPasswordStatus", e);
    }
    message.ReleaseBuffer();
  }
  return 1;
}

LRESULT CTivChartWindow::OnSelfSetSystemAction(WPARAM wParam, LPARAM lParam) {
  CScreenBase* pScreen = OwningScreen();
  if (pScreen == nullptr || m_pChart == nullptr) return 1;
  const int action = static_cast<int>(wParam);
  if (action >= 0 && action <= 3) {
    const int owner = pScreen->GetOwnerVirtualScreenNumber();
    const int active = CScreenBase::GetCurrentActiveVirtualScreenNumber();
    if (owner != active) {
      CString format, text;
      format.LoadString(kOtherVirtualScreenString);
      text.Format(format, active + 1, owner + 1);
      ScreenMsgBox(0, 0, this, MB_ICONINFORMATION, text);
      return 0;
    }
  }
  if (CWnd* pFrame = pScreen->GetParentFrame()) {
    if (pFrame->IsIconic()) pFrame->ShowWindow(SW_RESTORE);
    pFrame->SetActiveWindow();
  }
  if (CDockStation* pStation = pScreen->GetDockStation()) pStation->SetActiveScreenBase(pScreen);
  try {
    ChartCall(m_pChart->SetSystemAction(action, static_cast<LONG>(lParam)));
  } catch (const _com_error& e) {
    LogChartError("SetSystemAction", e);
  }
  return 1;
}

// ---- Chart form ----------------------------------------------------------------------------

int CTivChartWindow::CanvasFormSave() {
  if (m_pChart == nullptr) return 0;
  try {
    if (ChartCall(m_pChart->GetStockCnt()) > 0) {
      CString name = ChartFormName(GetChartKind());
      ChartCall(m_pChart->CanvasFormSaveNLoad(name.GetBuffer(), 0));
      name.ReleaseBuffer();
      return 1;
    }
    CString path;
    ChartCall(m_pChart->GetFullPathBasicChtForm(reinterpret_cast<LONG_PTR>(&path)));
    if (path.IsEmpty()) return 0;
    return FileRemove(path) ? 1 : 0;
  } catch (const _com_error& e) {
    LogChartError("CanvasFormSave", e);
    return 0;
  }
}

// ---- The automation chart window -----------------------------------------------------------

IMPLEMENT_DYNCREATE(CTivSpotChartWindow, CTivChartWindow)

BEGIN_MESSAGE_MAP(CTivSpotChartWindow, CTivChartWindow)
  ON_WM_CREATE()
  ON_MESSAGE(WM_TIV_CHART_POST_NOTICE, &CTivSpotChartWindow::OnIgnoreSystemAction)
END_MESSAGE_MAP()

int CTivSpotChartWindow::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CTivChartBase::OnCreate(lpCreateStruct) == -1) return -1;
  EnsureSystemOrderMan(GetScreenIDNumber());
  return 0;
}

int CTivSpotChartWindow::CreateToolBar() { return 1; }
void CTivSpotChartWindow::TivGetLimitAbility(unsigned int& uFlags) { uFlags = 0x980500u; }
LRESULT CTivSpotChartWindow::OnIgnoreSystemAction(WPARAM, LPARAM) { return 0; }
