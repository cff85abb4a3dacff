// CTivChartBase: the chart's creation inside the window, its messages, the operations the
// subclasses use, and the base bodies of the host virtuals.
#include "plotwindows/charthost.h"

#include <cmath>
#include <cstring>

#include "basekit/chart_messages.h"
#include "basekit/convert.h"
#include "basekit/screenmsg.h"
#include "basekit/trimmedfield.h"
#include "basekit/window_messages.h"
#include "labctl/tivatlchart.h"
#include "platform/comdef.h"
#include "plotwindows/charttoolbar.h"
#include "plotwindows/coderefs.h"
#include "plotwindows/module.h"
#include "stratengine/main.h"
#include "stratengine/settings.h"
#include "stratlab/shell/formulatrees.h"
#include "symbolpick/symboldialog.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"

namespace {

// Runs a strategy chart, a COM object, inside an MFC window. OnCreate builds the toolbar, then the
// chart, and gives the chart the host's callback object; OnDestroy takes them down again. In
// between, window messages and subclass operations become calls on m_pChart, which is null before
// creation and after destruction, so it is tested before use. Message handlers log COM errors,
// while operations such as LoadChartCode let them reach their caller. The list m_arStrategies
// follows the strategies the chart reports, and a change in running state is announced to the
// frame window.
constexpr UINT kCancelTimerMs = 500;
// The chart's background; the shared settings record holds no chart colour of its own.
constexpr COLORREF kChartBack = RGB(255, 255, 255);
constexpr int kRequestCancel = 92;         // request kind of a network cancel
constexpr int kRequestLink = 8;            // main-frame request of a link (to the link window)
constexpr int kRequestScreenAction = 15;   // main-frame request of a screen action
constexpr int kRequestAutoTrade = 1033;    // main-frame request: an automatic trader's state
constexpr int kNoticeProgramTrading = 1022;
constexpr int kDragKindCode = 7;
constexpr UINT kAppTitleString = 6039;
constexpr UINT kAutoTradeRunningString = 60522;
constexpr int kCodeListFlagOptions = 2;    // TivGetCodeLists: kind '6' into list 0
constexpr int kCodeListFlagSpreads = 16;   // kind '5' into list 3 (offset 12 in the 32-bit form)

#pragma pack(push, 1)
// Packed so that the double follows the int directly at offset 4, 12 bytes in all. With default
// alignment it would move to 8, and the receiver would read the wrong bytes.
struct LinkRequestBody {
  int32_t nKind;
  double dValue;
};
#pragma pack(pop)

// The chart's interface takes handles as 32-bit values. Windows keeps window handles within 32
// significant bits, so nothing is lost in a 64-bit build.
LONG Handle(HWND hWnd) { return static_cast<LONG>(reinterpret_cast<uintptr_t>(hWnd)); }

CString FullCode(const CString& strCode, const CString& strMarket) {
  // Cuts and pads to fixed widths, 31 for the code and 9 for the market. The market of "ABC"
  // therefore still starts at position 31, and the result is 40 characters long.
  CString code = strCode.Left(31), market = strMarket.Left(9);
  while (code.GetLength() < 31) code += ' ';
  while (market.GetLength() < 9) market += ' ';
  return code + market;
}

CString FullCodeOf(const CODE_TABLE* pCode) {
  return FullCode(TrimmedField(pCode->szCode, sizeof pCode->szCode),
                  TrimmedField(pCode->szExchangeId, sizeof pCode->szExchangeId));
}

void SplitFullCode(const char* pszCode40, CString& strCode, CString& strMarket) {
  // Null counts as an empty text. A text of 31 characters or fewer has no market part, so the
  // market comes back empty; the length is capped at 40 because the field may lack a NUL.
  const size_t n = pszCode40 ? strnlen(pszCode40, 40) : 0;
  strCode = TrimmedField(pszCode40 ? pszCode40 : "", static_cast<int>(n < 31 ? n : 31));
  strMarket = n > 31 ? TrimmedField(pszCode40 + 31, static_cast<int>(n - 31)) : CString();
}

void LogChartError(const char* pszWhere, const _com_error& e) { TraceChartError("chart host", pszWhere, e); }

}  // namespace

BEGIN_MESSAGE_MAP(CTivChartBase, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_COPYDATA()
  ON_MESSAGE(WM_TIV_RCV_DATA, &CTivChartBase::OnRcvData)
  ON_MESSAGE(WM_TIV_MAINFRAME_REQUEST, &CTivChartBase::OnMainFrameNotice)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CTivChartBase::OnSkinChanged)
  ON_MESSAGE(WM_TIV_SHOW_MESSAGE, &CTivChartBase::OnShowQueuedMessage)
  ON_MESSAGE(WM_TIV_CHART_QUERY_HOST, &CTivChartBase::OnQueryHost)
  ON_MESSAGE(WM_TIV_CHART_ACTIVATE, &CTivChartBase::OnActivateChart)
  ON_MESSAGE(WM_TIV_CHART_CHECK_IN, &CTivChartBase::OnCheckIn)
  // The host's commands (host/commands.cpp).
  ON_COMMAND_EX_RANGE(1001, 1099, &CTivChartBase::OnChartToolCommand)
  ON_CONTROL_RANGE(CBN_SELCHANGE, kChartToolMinutePeriod, kChartToolTickPeriod, &CTivChartBase::OnPeriodComboChange)
  ON_MESSAGE(WM_CODE_SELECTED, &CTivChartBase::OnCodeSelected)
  ON_MESSAGE(WM_TIV_CHART_CLICK_COMMAND, &CTivChartBase::OnClickCommand)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CTivChartBase::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

// ---- Creation and destruction ------------------------------------------------------------

int CTivChartBase::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // Returning -1 from here makes Windows give up the creation of the window.
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  SetParentScreenBaseWindow();
  m_pMainFrame = AfxGetMainWnd();
  // Stored before the chart exists, since the callback object switches to this state whenever the
  // chart calls back.
  m_pOwnModuleState = PlotwindowsModuleState();
  CreateToolBar();
  IsMyItemUsage();
  try {
    // A chart object that is already there is kept and only set up below.
    if (m_pChart == nullptr) {
      // Creating the object may change the resource handle. It is put back on success and on
      // failure, so later strings and dialogs load from the same module as before.
      const HINSTANCE resources = AfxGetResourceHandle();
      try {
        m_pChart = CreateStrategyChartObject();
      } catch (...) {
        AfxSetResourceHandle(resources);
        throw;
      }
      AfxSetResourceHandle(resources);
      if (m_pChart == nullptr) return -1;
    }
    // Stays 0 when there is no main frame to ask; the chart is given the value in either case.
    LONG_PTR accounts = 0;
    if (m_pMainFrame != nullptr && ::IsWindow(m_pMainFrame->GetSafeHwnd()))
      accounts = static_cast<LONG_PTR>(m_pMainFrame->SendMessage(WM_TIV_GET_SYSTEM_ACCOUNT_INFO));
    ChartCall(m_pChart->SetAccInterface(accounts));
    ChartCall(m_pChart->SetAxisMode(1));
    CRect client;
    GetClientRect(&client);
    const int mode = GetChartType();
    const int toolBar = GetChartToolBarMode();
    ChartCall(m_pChart->SetDLLUsageType(2));
    const HWND frame = m_pMainFrame ? m_pMainFrame->GetSafeHwnd() : nullptr;
    // From this call on the chart holds the callback object and may use it. A result of 0 means
    // that no chart was created.
    if (ChartCall(m_pChart->CreateChart(Handle(m_hWnd), reinterpret_cast<LONG_PTR>(ChartInterface()),
                                        reinterpret_cast<LONG_PTR>(&client), mode, toolBar, Handle(frame))) == 0)
      return -1;
    ChartCall(m_pChart->SetChartMainBackColor(static_cast<LONG>(kChartBack), 0));
    // Needs the chart's own user record, so it comes after CreateChart. A COM error in it makes
    // the whole creation fail.
    AdjustUserInfo();
  } catch (const _com_error& e) {
    LogChartError("creation", e);
    return -1;
  }
  return 0;
}

void CTivChartBase::AdjustUserInfo() {
  TIV_USERINFO info{};
  ChartCall(m_pChart->GetTivUserInfo(reinterpret_cast<LONG_PTR>(&info)));
  // With no user id in the chart's record there is nothing to adjust.
  if (info.userId[0] == 0) return;
  // Kept for the comparison at the end, so the chart is written to only when something changed.
  TIV_USERINFO before = info;
  const bool frame = m_pMainFrame != nullptr && ::IsWindow(m_pMainFrame->GetSafeHwnd());
  if (frame) {
    if (auto* login = reinterpret_cast<const char*>(m_pMainFrame->SendMessage(WM_TIV_GET_SESSION_INFO, 0))) {
      const CString loginId = TrimmedField(login, 15);
      // Ids that differ only in case count as equal and leave the record alone. Otherwise the
      // field is cleared first, so that a shorter id leaves no tail of the longer one.
      if (loginId.CompareNoCase(TrimmedField(info.userId, sizeof info.userId)) != 0) {
        std::memset(info.userId, 0, sizeof info.userId);
        std::memcpy(info.userId, (LPCSTR)loginId, static_cast<size_t>(std::min(loginId.GetLength(), 20)));
      }
    }
  }
  // Takes the first byte of the text the frame answers with. A missing frame or text gives 0,
  // which matches neither '1' nor 'Y', so the flag becomes '0'.
  auto flagByte = [&](UINT nMsg) -> char {
    if (!frame) return 0;
    auto* p = reinterpret_cast<const char*>(m_pMainFrame->SendMessage(nMsg));
    return p ? *p : 0;
  };
  info.flags[0] = flagByte(WM_TIV_GET_SESSION_FLAG_B) == '1' ? '1' : '0';
  info.flags[3] = flagByte(WM_TIV_GET_SESSION_FLAG_A) == 'Y' ? '1' : '0';
  // Works the other way round from the two above: only an answer of 1 gives '0', and without a
  // frame the flag is '1'. This is the flag SetUserInfoFlag28 changes.
  info.flags[4] = frame && m_pMainFrame->SendMessage(WM_TIV_RESERVED_1556) == 1 ? '0' : '1';
  if (std::memcmp(&before, &info, sizeof info) != 0)
    ChartCall(m_pChart->SetModifyUserInfo(reinterpret_cast<LONG_PTR>(&info)));
}

void CTivChartBase::OnDestroy() {
  // Stopped first, so that no delayed cancel reaches the chart during the steps that follow.
  StopCancelTimer();
  // No push may reach the receiver part once the window is gone.
  if (m_bRegistered && m_pMainFrame != nullptr && ::IsWindow(m_pMainFrame->GetSafeHwnd()))
    m_pMainFrame->SendMessage(WM_TIV_REGISTER_REALTIME, reinterpret_cast<WPARAM>(static_cast<CIFAutoCommRcv*>(this)), 0);
  m_bRegistered = FALSE;
  if (m_pChart != nullptr) {
    try {
      ChartCall(m_pChart->DestroyWnd());
    } catch (const _com_error& e) {
      LogChartError("DestroyWnd", e);
    }
    // Released even if DestroyWnd failed. Setting the member to null turns later calls into no-ops
    // through their null tests.
    m_pChart->Release();
    m_pChart = nullptr;
  }
  if (m_pToolBar != nullptr) {
    if (::IsWindow(m_pToolBar->GetSafeHwnd())) m_pToolBar->DestroyWindow();
    delete m_pToolBar;
    m_pToolBar = nullptr;
  }
  for (INT_PTR i = 0; i < m_arStrategies.GetSize(); ++i) {
    auto* entry = static_cast<CHART_STRATEGY_ENTRY*>(m_arStrategies[i]);
    // The frame is told about each strategy still running, while this window still has its handle
    // and parent for the notice to use.
    if (entry->nState == 2) SendStrategyStateNotice(*entry, 0);
    delete entry;
  }
  m_arStrategies.RemoveAll();
  CWnd::OnDestroy();
}

// Frees what the user-data server's answers left behind. TivGetCodeSelect calls it before asking
// for a new list, the destructor at the end; the lists are empty afterwards, so repeating it does
// no harm.
void CTivChartBase::FreeUserData() {
  for (INT_PTR i = 0; i < m_arUserDataCodes.GetSize(); ++i) delete[] static_cast<BYTE*>(m_arUserDataCodes[i]);
  m_arUserDataCodes.RemoveAll();
  FreeUserSeriesDescription();
  FreeUserDataItems();
}

// ---- Messages ----------------------------------------------------------------------------

void CTivChartBase::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimised window reports a size of 0, which is not passed on; the chart keeps its last
  // position. Sizing can also come before the chart exists.
  if (cx == 0 || cy == 0 || m_pChart == nullptr) return;
  CRect client;
  GetClientRect(&client);
  try {
    ChartCall(m_pChart->SetChartPosition(reinterpret_cast<LONG_PTR>(&client)));
  } catch (const _com_error& e) {
    LogChartError("SetChartPosition", e);
  }
}

void CTivChartBase::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != WM_TIV_CHART_CANCEL_TIMER) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  // A Windows timer repeats until it is killed, so this makes it fire once.
  StopCancelTimer();
  if (m_nPendingCancelWnd == 0) return;
  const int wnd = m_nPendingCancelWnd;
  // Cleared before the call, so that a timer run entered while the chart is busy finds nothing
  // left to cancel.
  m_nPendingCancelWnd = 0;
  if (m_pChart == nullptr) return;
  try {
    ChartCall(m_pChart->SetNetworkCancel(static_cast<LONG_PTR>(wnd)));
  } catch (const _com_error& e) {
    LogChartError("SetNetworkCancel", e);
  }
}

void CTivChartBase::StartCancelTimer(int nWnd) {
  // A new request replaces the one waiting. Calls at 0 and 300 ms lead to a single cancel at about
  // 800 ms, for the second window only.
  StopCancelTimer();
  m_nPendingCancelWnd = nWnd;
  m_nTimerID = SetTimer(WM_TIV_CHART_CANCEL_TIMER, kCancelTimerMs, nullptr);
}

void CTivChartBase::StopCancelTimer() {
  // KillTimer needs a live window. The id is forgotten in any case, so a second stop does nothing.
  if (m_nTimerID != 0 && ::IsWindow(m_hWnd)) KillTimer(m_nTimerID);
  m_nTimerID = 0;
}

// Answers of the user-data server are the data link's.


LRESULT CTivChartBase::OnMainFrameNotice(WPARAM, LPARAM lParam) {
  const auto* request = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
  // The answer is 1 for whatever arrives, but only the program trading notice with data has an
  // effect. Its first int must be 1; other values do not switch the flag off here.
  if (request != nullptr && request->nRequestCode == kNoticeProgramTrading && request->pData != nullptr) {
    int32_t on = 0;
    std::memcpy(&on, request->pData, sizeof on);
    if (on == 1) {
      try {
        SetUserInfoFlag24(1);
      } catch (const _com_error& e) {
        LogChartError("SetModifyUserInfo", e);
      }
    }
  }
  return 1;
}

LRESULT CTivChartBase::OnSkinChanged(WPARAM, LPARAM) {
  if (m_pChart == nullptr) return 1;
  try {
    // The colour is a constant, so a new skin brings the same white again.
    ChartCall(m_pChart->SetChartMainBackColor(static_cast<LONG>(kChartBack), 1));
  } catch (const _com_error& e) {
    LogChartError("SetChartMainBackColor", e);
  }
  return 1;
}

LRESULT CTivChartBase::OnShowQueuedMessage(WPARAM wParam, LPARAM) {
  CString text;
  // Without a text under the number in wParam no box appears and 0 is returned.
  if (!CChartMsgViewMan::Instance().TakeMessage(static_cast<int>(wParam), text)) return 0;
  CString caption;
  caption.LoadString(kAppTitleString);
  MessageBox(text, caption, MB_ICONINFORMATION);
  return 1;
}

// A window that does not handle this message answers 0 by default, so 1 tells the sender that a
// host is there.
LRESULT CTivChartBase::OnQueryHost(WPARAM, LPARAM) { return 1; }

LRESULT CTivChartBase::OnActivateChart(WPARAM, LPARAM) {
  try {
    SetActiveATLChart();
  } catch (const _com_error& e) {
    LogChartError("SetActive", e);
  }
  return 0;
}

LRESULT CTivChartBase::OnCheckIn(WPARAM wParam, LPARAM lParam) {
  if (m_pChart == nullptr) return 0;
  try {
    // wParam and lParam carry addresses, so the sender must be in this process. Only S_OK becomes
    // 1; other success codes give 0.
    return ChartCall(m_pChart->CheckIn(reinterpret_cast<LPSTR>(wParam), static_cast<LONG_PTR>(lParam))) == S_OK ? 1 : 0;
  } catch (const _com_error& e) {
    LogChartError("CheckIn", e);
    return 0;
  }
}

// ---- Operations --------------------------------------------------------------------------

int CTivChartBase::LoadChartCode(CString strCode, CString strMarket, int nMode, int nFlag) {
  if (m_pChart == nullptr) return 0;
  // Nine blanks are the full width of an empty market, and the pending copy below then holds them
  // too.
  if (strMarket.IsEmpty()) strMarket = "         ";
  // While the chart waits for a response the code is only remembered, yet 1 is returned, so 1 does
  // not prove that the code is loaded. A second call in that time overwrites the first.
  if (ChartCall(m_pChart->GetResponseWaitMode()) == 1) {
    m_strPendingCode = strCode;
    m_strPendingMarket = strMarket;
    m_nPendingMode = nMode;
    m_nPendingFlag = nFlag;
    return 1;
  }
  // A direct load makes an older pending code obsolete, so the pending members go back to their
  // defaults.
  m_strPendingCode.Empty();
  m_strPendingMarket.Empty();
  m_nPendingMode = 1;
  m_nPendingFlag = 0;
  CString full = FullCode(strCode, strMarket);
  // Here a result other than 0 is the success. GetBuffer supplies the writable text the interface
  // asks for, and ReleaseBuffer must follow before the string is used again.
  const HRESULT loaded = ChartCall(m_pChart->SetCodeInfo(full.GetBuffer(), nMode, 0));
  full.ReleaseBuffer();
  if (loaded != 0 && nFlag == 1) {
    // The focus moves to the toolbar only after a successful load that asked for it. The chart
    // toolbar puts it into its code field, another toolbar takes it itself.
    if (auto* bar = dynamic_cast<CTivChartControlToolBar*>(m_pToolBar))
      bar->SetJongCodeSelWndFocus();
    else if (m_pToolBar != nullptr)
      m_pToolBar->SetFocus();
  }
  return loaded != 0 ? 1 : 0;
}

int CTivChartBase::ChangeChartCode(const CString& strCode, const CString& strMarket, int nMode, int nFlag) {
  if (m_pToolBar == nullptr) return 0;
  // The code must exist in the code table. After that 1 is returned, even if the load was put off
  // or failed.
  CODE_TABLE* code = CCodeTableMan::GetCodeRecord(strCode, strMarket);
  if (code == nullptr) return 0;
  // The toolbar shows the new code before the chart is asked to load it.
  if (auto* bar = dynamic_cast<CTivChartControlToolBar*>(m_pToolBar); bar != nullptr && ::IsWindow(bar->GetSafeHwnd()))
    bar->SetJongFullCode(code);
  // A mode of -1 stands for the default, 1. The code and market come from the table's record, not
  // from the arguments.
  LoadChartCode(TrimmedField(code->szCode, sizeof code->szCode),
                TrimmedField(code->szExchangeId, sizeof code->szExchangeId), nMode == -1 ? 1 : nMode, nFlag);
  return 1;
}

void CTivChartBase::SetCurrentCode(const CString& strCode, const CString& strMarket) {
  // Only remembers the code and moves the focus; the chart is not touched.
  m_strCurrentCode = strCode;
  m_strCurrentMarket = strMarket;
  if (m_pToolBar != nullptr && ::IsWindow(m_pToolBar->GetSafeHwnd())) m_pToolBar->SetFocus();
}

void CTivChartBase::ReloadCurrentCode() {
  // Does nothing while a response is awaited, as a second code would cut into the request under
  // way.
  if (m_pChart == nullptr || ChartCall(m_pChart->GetResponseWaitMode()) == 1) return;
  CString code;
  // The base virtual opens the selection dialog; cancelling it leaves the text empty and ends the
  // reload.
  TivGetCodeSelect(code, 1);
  if (code.IsEmpty()) return;
  ChartCall(m_pChart->SetCodeInfo(code.GetBuffer(), 0, 0));
  code.ReleaseBuffer();
}

int CTivChartBase::GetMainCode(CString& strCode, CString& strMarket) {
  strCode.Empty();
  strMarket.Empty();
  if (m_pChart == nullptr) return 0;
  CString full;
  // The chart writes straight into the CString whose address it is given, so both sides must share
  // the same string class.
  ChartCall(m_pChart->GetMainStockFullCode(reinterpret_cast<LONG_PTR>(&full)));
  strCode = full.Left(31);
  strCode.TrimRight();
  strMarket = full.Mid(31, 9);
  strMarket.TrimRight();
  return 1;
}

int CTivChartBase::IsOtherCode(const CODE_TABLE* pCode) {
  if (pCode == nullptr || m_pChart == nullptr) return 0;
  CString code, market, full;
  // The code being requested comes first, and the one shown is used only if there is none. During
  // a switch from A to B, B therefore already counts as the current code.
  ChartCall(m_pChart->GetRequestMainFullCode(reinterpret_cast<LONG_PTR>(&full)));
  if (full.IsEmpty()) {
    GetMainCode(code, market);
  } else {
    code = full.Left(31);
    code.TrimRight();
    market = full.Mid(31, 9);
    market.TrimRight();
  }
  const CString recordCode = TrimmedField(pCode->szCode, sizeof pCode->szCode);
  const CString recordMarket = TrimmedField(pCode->szExchangeId, sizeof pCode->szExchangeId);
  // Either part differing is enough; case is ignored. A null record or a missing chart has already
  // given 0.
  return recordCode.CompareNoCase(code) != 0 || recordMarket.CompareNoCase(market) != 0 ? 1 : 0;
}

// Mode 1 is the state in which LoadChartCode puts a code off; the next method tests for mode 2
// separately.
int CTivChartBase::IsWaitingResponse() { return m_pChart && ChartCall(m_pChart->GetResponseWaitMode()) == 1 ? 1 : 0; }
int CTivChartBase::IsWaitingMode2() { return m_pChart && ChartCall(m_pChart->GetResponseWaitMode()) == 2 ? 1 : 0; }

int CTivChartBase::GetCurrentPeriod(int& nKind, int& nPeriod) {
  nKind = -1;
  nPeriod = 0;
  // With no chart or no series in it the outputs stay at -1 and 0, and the chart is not asked.
  if (m_pChart == nullptr || ChartCall(m_pChart->GetStockCnt()) <= 0) return 0;
  LONG kind = -1, period = 0;
  ChartCall(m_pChart->GetCurrentPeriod(&kind, &period));
  nKind = kind;
  nPeriod = period;
  return 1;
}

void CTivChartBase::SerializeChart(CArchive& ar, int nMode, int bFlag) {
  if (m_pChart == nullptr) return;
  // The version has to be set before Serialize uses it: -1, -1 with the flag, 1, 0 without. In
  // other modes the chart keeps the version it has.
  if (nMode == 1) {
    if (bFlag)
      ChartCall(m_pChart->SetMainSerializeVer(-1, -1));
    else
      ChartCall(m_pChart->SetMainSerializeVer(1, 0));
  }
  ChartCall(m_pChart->Serialize(reinterpret_cast<LONG_PTR>(&ar)));
}

int CTivChartBase::IsCloseChart(int& nClose, int& nEnableOrder, int& nCheckIn) {
  if (m_pChart == nullptr) return 0;
  // The chart receives addresses as plain numbers, so the variables behind them need a fixed
  // 32-bit size. Without a chart the caller's values stay unchanged.
  int32_t close = 0, enable = 0, checkIn = 0;
  const HRESULT hr = ChartCall(m_pChart->IsCloseChart(reinterpret_cast<LONG_PTR>(&close),
                                                      reinterpret_cast<LONG_PTR>(&enable),
                                                      reinterpret_cast<LONG_PTR>(&checkIn)));
  nClose = close;
  nEnableOrder = enable;
  nCheckIn = checkIn;
  return static_cast<int>(hr);
}

int CTivChartBase::SetPriceLine(LONG nKind, LONGLONG nID, const char* pszInfo, void* pAssist) {
  if (m_pChart == nullptr) return 0;
  return static_cast<int>(ChartCall(
      m_pChart->SetPriceLine(nKind, nID, const_cast<LPSTR>(pszInfo), reinterpret_cast<LONG_PTR>(pAssist))));
}

void* CTivChartBase::GetPriceLine(LONGLONG nID, const char* pszInfo) {
  if (m_pChart == nullptr) return nullptr;
  // Stays 0, and so comes back as null, if the chart sets no line.
  LONG_PTR line = 0;
  ChartCall(m_pChart->GetPriceLine(nID, const_cast<LPSTR>(pszInfo), &line));
  return reinterpret_cast<void*>(line);
}

int CTivChartBase::SetChart(void* pSetInfo) {
  return m_pChart ? static_cast<int>(ChartCall(m_pChart->SetChart(reinterpret_cast<LONG_PTR>(pSetInfo)))) : 0;
}
int CTivChartBase::SetDefReportInfo(LONG nKind) {
  return m_pChart ? static_cast<int>(ChartCall(m_pChart->SetDefReportInfo(nKind))) : 0;
}
int CTivChartBase::GetChartTitle(CString& strTitle) {
  return m_pChart ? static_cast<int>(ChartCall(m_pChart->GetChartTitle(reinterpret_cast<LONG_PTR>(&strTitle)))) : 0;
}
int CTivChartBase::SetForceSimulationExit() {
  return m_pChart ? static_cast<int>(ChartCall(m_pChart->SetForceSimulationExit())) : 0;
}

int CTivChartBase::OpenReportWindow(int nKind, const char* pszTitlePrefix) {
  const HINSTANCE resources = AfxGetResourceHandle();
  // A chart object of its own, separate from m_pChart, so a report can open without a chart in
  // this window. It is released below whether or not the report window could be made.
  ITivATLChart* chart = nullptr;
  try {
    chart = CreateStrategyChartObject();
  } catch (const _com_error& e) {
    LogChartError("report window", e);
  }
  AfxSetResourceHandle(resources);
  if (chart == nullptr) return 0;
  int result = 0;
  try {
    ChartCall(chart->SetAxisMode(1));
    CWnd* main = AfxGetMainWnd();
    ChartCall(chart->CreateReportWnd(nKind, const_cast<LPSTR>(pszTitlePrefix), Handle(main ? main->GetSafeHwnd() : nullptr)));
    result = 1;
  } catch (const _com_error& e) {
    LogChartError("CreateReportWnd", e);
  }
  chart->Release();
  return result;
}

namespace {

void SetUserFlag(ITivATLChart* pChart, int nOffset, int bOn) {
  if (pChart == nullptr) return;
  TIV_USERINFO info{};
  ChartCall(pChart->GetTivUserInfo(reinterpret_cast<LONG_PTR>(&info)));
  // The offset counts from the start of the user record, whose flags begin at 24, so 28 means
  // flags[4]. Offsets below 24 are not valid.
  char& flag = info.flags[nOffset - 24];
  const char wanted = bOn ? '1' : '0';
  // An unchanged flag is not written back, which saves the chart a needless update.
  if (flag == wanted) return;
  flag = wanted;
  ChartCall(pChart->SetModifyUserInfo(reinterpret_cast<LONG_PTR>(&info)));
}

}  // namespace

void CTivChartBase::SetUserInfoFlag24(int bOn) { SetUserFlag(m_pChart, 24, bOn); }
void CTivChartBase::SetUserInfoFlag28(int bOn) { SetUserFlag(m_pChart, 28, bOn); }

// Returns a pointer into the list, valid until TivDeleteSystem or OnDestroy removes the entry;
// null if the window has none.
CHART_STRATEGY_ENTRY* CTivChartBase::FindAppliedStrategy(HWND hChart) {
  for (INT_PTR i = 0; i < m_arStrategies.GetSize(); ++i) {
    auto* entry = static_cast<CHART_STRATEGY_ENTRY*>(m_arStrategies[i]);
    if (entry->hChart == hChart) return entry;
  }
  return nullptr;
}

int CTivChartBase::HasRunningStrategy() {
  for (INT_PTR i = 0; i < m_arStrategies.GetSize(); ++i) {
    const auto* entry = static_cast<CHART_STRATEGY_ENTRY*>(m_arStrategies[i]);
    // State 2 counts as running, and so does state 1 when an account password was used for it.
    if (entry->nState == 2 || (entry->nState == 1 && entry->bPasswordUsed)) return 1;
  }
  return 0;
}

int CTivChartBase::HasRunningStrategyOnKind() {
  for (INT_PTR i = 0; i < m_arStrategies.GetSize(); ++i) {
    const auto* entry = static_cast<CHART_STRATEGY_ENTRY*>(m_arStrategies[i]);
    if (!(entry->nState == 2 || (entry->nState == 1 && entry->bPasswordUsed))) continue;
    const CODE_TABLE* code = CCodeTableMan::GetCodeRecord(entry->strTexts[0]);
    // strchr also finds the terminating NUL, so a kind of 0 would match any list; the last test
    // rules that out.
    if (code != nullptr && std::strchr("1289", code->cInstKind) != nullptr && code->cInstKind != 0) return 1;
  }
  return 0;
}

void CTivChartBase::SendStrategyStateNotice(const CHART_STRATEGY_ENTRY& entry, int bOn) {
  CWnd* frame = GetParentFrame();
  // The parent frame is preferred, the main frame stands in. Without a live window the notice is
  // dropped.
  if (frame == nullptr) frame = m_pMainFrame;
  if (frame == nullptr || !::IsWindow(frame->GetSafeHwnd())) return;
  CString text;
  text.LoadString(kAutoTradeRunningString);
  // The extra character is for the NUL: a 5-character text takes 6 bytes. The copy is freed right
  // after the send, so a receiver that needs the text longer must copy it.
  char* copy = new char[static_cast<size_t>(text.GetLength()) + 1];
  std::memcpy(copy, (LPCSTR)text, static_cast<size_t>(text.GetLength()) + 1);
  AUTOTRADE_MONITOR_ITEM item{};
  item.cOperation = static_cast<BYTE>(bOn ? 1 : 0);
  item.pScreen = m_pParentScreen;
  item.nKey = Handle(entry.hChart);
  item.nVirtualScreen = -1;
  item.nScreenNo = -1;
  std::memset(item.szName, ' ', sizeof item.szName);
  item.nContentLen = text.GetLength();
  item.pContent = copy;
  MAINFRAME_REQUEST request{kRequestAutoTrade, m_hWnd, &item};
  frame->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
  delete[] copy;
}

// ---- Host virtuals: base bodies ----------------------------------------------------------

int CTivChartBase::SetActiveATLChart() {
  // COM errors pass through to the caller; OnActivateChart is the one that logs them.
  if (m_pChart == nullptr) return 0;
  ChartCall(m_pChart->SetActive());
  return 1;
}
int CTivChartBase::GetChartType() { return 0; }
int CTivChartBase::IsMyItemUsage() {
  // A path starting with "./" is resolved against the current directory, so the result depends on
  // where the process stands. A missing file or key gives 0.
  return ::GetPrivateProfileInt("MyDataConfrim", "User", 0, "./SysFiles/default/MyData.ini") == 1 ? 1 : 0;
}
int CTivChartBase::GetChartToolBarMode() { return 0; }
int CTivChartBase::CreateToolBar() { return 0; }
int CTivChartBase::ChartDataRcvNotify(int, int) { return 0; }
UINT CTivChartBase::GetJongMokSelectDlgTabStyle(int) { return 5839; }
int CTivChartBase::TivReservedHost97(int, int) { return 0; }
// Without an argument, as in OnCreate, the window's own parent is taken.
void CTivChartBase::SetParentScreenBaseWindow(CWnd* pParent) { m_pParentScreen = pParent ? pParent : GetParent(); }
int CTivChartBase::IsReqChartWaitMode() { return 1; }


void CTivChartBase::TivGetCodeSelect(CString& strCode, int nTab) {
  // Old lists go first, so if the server is absent or silent the dialog shows none of its earlier
  // series.
  FreeUserData();
  if (HWND server = ::FindWindow("seriesfeed", nullptr)) {
    // Request 11 carries no data. The list comes back through OnCopyData during the send and fills
    // m_arUserDataCodes before the dialog opens.
    COPYDATASTRUCT cds{11, 0, nullptr};
    ::SendMessage(server, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&cds));
  }
  CJongMokSelectDlg dialog(this, GetJongMokSelectDlgTabStyle(nTab), CPoint(-1, -1));
  // The dialog gets the address of the member, not a copy, so the array must not be freed while it
  // is open.
  dialog.SetDMListArray(&m_arUserDataCodes);
  if (dialog.DoModal() != IDOK) return;
  const CODE_TABLE* chosen = dialog.GetSelectedCodeTable();
  if (chosen == nullptr) return;
  // Reached only after OK with a code chosen; otherwise the caller's text is unchanged.
  strCode = FullCodeOf(chosen);
}


// The request range is the toolbar's; there is none in the base.
void CTivChartBase::TivSetRequestInfo(int, int, int, int, int, int, int, int) {}
int CTivChartBase::TivGetUserInfo(void*) { return 0; }
void CTivChartBase::TivGetAccountInfo(const char*, CPtrArray*) {}
void CTivChartBase::TivGetOrderKind(const char*, CPtrArray*, long) {}
int CTivChartBase::TivCheckPassword(const char*, const char*) { return 0; }
int CTivChartBase::TivCheckAccountInfo(void*, void*) { return 0; }

void CTivChartBase::TivSendLinkRequest(int nKind, double dValue) {
  // No link window, or one closed since, makes this a no-op.
  if (m_hLinkWnd == nullptr || !::IsWindow(m_hLinkWnd)) return;
  LinkRequestBody body{nKind, dValue};
  MAINFRAME_REQUEST request{kRequestLink, m_hWnd, &body};
  ::SendMessage(m_hLinkWnd, WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
}

void CTivChartBase::TivSetRiseSignal(void*, void*) {}

void CTivChartBase::TivSetCodeToToolBar(int, const char* pszCode40, int) {
  // The base only remembers the code; it neither loads it nor changes a toolbar.
  SplitFullCode(pszCode40, m_strCurrentCode, m_strCurrentMarket);
}

void CTivChartBase::TivDeleteSystem(HWND hChart) {
  for (INT_PTR i = m_arStrategies.GetSize() - 1; i >= 0; --i) {
    auto* entry = static_cast<CHART_STRATEGY_ENTRY*>(m_arStrategies[i]);
    if (entry->hChart != hChart) continue;
    // The stop notice reads the entry, so it is sent before the delete. The search ends at the
    // first match from the end, which is why removing inside the loop is harmless.
    if (entry->nState == 2) SendStrategyStateNotice(*entry, 0);
    delete entry;
    m_arStrategies.RemoveAt(i);
    return;
  }
}

int CTivChartBase::TivModifySystem(void* pNotice) {
  if (pNotice == nullptr) return 0;
  const auto* notice = static_cast<const SYSTEM_MONITOR_INFO*>(pNotice);
  CHART_STRATEGY_ENTRY* entry = FindAppliedStrategy(notice->Window);
  if (entry == nullptr) {
    // The first report about a chart window creates its entry; later ones update it, so a window
    // has one entry.
    entry = new CHART_STRATEGY_ENTRY;
    m_arStrategies.Add(entry);
  }
  // Read before the new state overwrites it. Going from 1 to 2 sends an "on" notice, from 2 to 1
  // an "off" one, and 2 to 2 sends none.
  const bool wasRunning = entry->nState == 2;
  entry->nState = notice->Excute;
  entry->nValue1 = notice->MultiAccount;
  entry->nValue2 = notice->OpenContracts;
  entry->hChart = notice->Window;
  entry->strTexts[0] = notice->SymbolName;
  entry->strTexts[1] = notice->PeriodText;
  entry->strTexts[2] = notice->StrategyName;
  // Reset on every report and asked anew below, since the password may no longer be in use.
  entry->bPasswordUsed = 0;
  const bool running = entry->nState == 2;
  if (running != wasRunning) SendStrategyStateNotice(*entry, running ? 1 : 0);
  if (m_pChart != nullptr && ChartCall(m_pChart->IsUsedAccountPassword(Handle(notice->Window))) == S_OK)
    entry->bPasswordUsed = 1;
  return 1;
}

void CTivChartBase::TivModifySystemPosition(int, int, CPtrArray*, HWND) {}
void* CTivChartBase::TivGetCopyTradeExtendInfo(void*, void*) { return nullptr; }
void* CTivChartBase::TivSetupEXSerialize(CArchive&, void*, int, int) { return nullptr; }
void CTivChartBase::TivGetLimitAbility(unsigned int&) {}

void CTivChartBase::TivReleaseSimRequests() {
  // This window's handle tells the main frame whose requests to release.
  if (m_pMainFrame != nullptr && ::IsWindow(m_pMainFrame->GetSafeHwnd()))
    m_pMainFrame->SendMessage(WM_TIV_SIM_RELEASE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CTivChartBase::TivGetBasicChartForm(CString&, int, int&) {}

void CTivChartBase::TivRequestScreenAction() {
  // Goes to the parent screen and not to the main frame; without a live parent nothing is sent.
  if (m_pParentScreen == nullptr || !::IsWindow(m_pParentScreen->GetSafeHwnd())) return;
  MAINFRAME_REQUEST request{kRequestScreenAction, m_hWnd, nullptr};
  m_pParentScreen->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
}

void CTivChartBase::TivSetNoEduSignal(int&) {}
void CTivChartBase::TivGetAccountPassword(const char*, CString&) {}
void CTivChartBase::TivNotifyChart(const char*) {}
int CTivChartBase::TivGetCheckDragNDrop(int, const char*) { return 1; }
void CTivChartBase::TivGetInterestGroupList(void*) {}
void CTivChartBase::TivGetItemListByInterestGroup(void*) {}
int CTivChartBase::TivGetInterestKind() { return 0; }
// TivGetMenuItemList: host/commands.cpp.

void CTivChartBase::TivGetCodeLists(MarketFormulaLists* pLists, unsigned int uFlags) {
  if (pLists == nullptr || m_pMainFrame == nullptr || !::IsWindow(m_pMainFrame->GetSafeHwnd())) return;
  // Asks the main frame for the records of one kind and copies them into new ones. An empty answer
  // leaves the target as it was; otherwise it is replaced by a new array that the receiver of the
  // lists has to free.
  auto fill = [&](WPARAM nKind, int nLead, CPtrArray*& target) {
    CPtrArray records;
    m_pMainFrame->SendMessage(WM_TIV_GET_CODE_LIST_BY_KIND, nKind, reinterpret_cast<LPARAM>(&records));
    if (records.GetSize() == 0) return;
    target = new CPtrArray;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
      auto* record = new MarketFormulaRecord;
      auto* bytes = reinterpret_cast<char*>(record);
      std::memset(bytes, 0, sizeof *record);
      std::memcpy(bytes, &nLead, sizeof nLead);
      // The source starts behind the leading number and is copied to one byte short of the end, so
      // the last byte keeps its zero as terminator. A source record must be at least that long.
      std::memcpy(bytes + sizeof nLead, records[i], sizeof *record - sizeof nLead - 1);
      target->Add(record);
    }
  };
  // The flags combine: 18 = 2 + 16 fills both lists. The leading number of the records equals the
  // index of their list.
  if (uFlags & kCodeListFlagOptions) fill('6', 0, pLists->lists[0]);
  if (uFlags & kCodeListFlagSpreads) fill('5', 3, pLists->lists[3]);
}

void CTivChartBase::TivGetSystemOrderSettingEX(void*, void*) {}
void CTivChartBase::TivSetSystemOrderSettingEX(const char*, void*, void*) {}
void CTivChartBase::TivGetEXAutoModifyPriceKind(const char*, CPtrArray*) {}
int CTivChartBase::TivGetUserPriceKind(int) { return 0; }
int CTivChartBase::TivGetUseSettingOrderEX() { return 0; }
void CTivChartBase::TivSetUserPriceSetup(void*, int, int) {}
void CTivChartBase::TivSetSaveDefaultEXParam(void*) {}
void CTivChartBase::TivSetLoadDefaultEXParam(void*) {}

double CTivChartBase::TivGetMainPrice(int nWnd, double* pSecond, double* pThird) {
  if (m_pChart == nullptr) return 0.0;
  PRICE_MASTER master{};
  ChartCall(m_pChart->GetMainPriceMaster(reinterpret_cast<LONG_PTR>(&master), nWnd));
  // Either output pointer may be null. With no chart the price is 0.0 and neither output is
  // written.
  if (pSecond != nullptr) *pSecond = master.upperLimit;
  if (pThird != nullptr) *pThird = master.lowerLimit;
  return master.price;
}

// The upload of order settings is the order settings' own.
void CTivChartBase::TivSendOrderRequest(char*, int, void*) {}
int CTivChartBase::TivReserved37(const char*) { return 0; }
int CTivChartBase::TivCheckCodeName(CString, CString) { return 0; }
void CTivChartBase::TivReserved31(void*, int) {}
int CTivChartBase::TivReserved39(int, int, void*) { return 0; }
int CTivChartBase::TivGetAddOrderKind(int, const char*, CPtrArray*, long) { return 0; }
int CTivChartBase::TivGetDelOrderKind(int, const char*, CPtrArray*) { return 0; }
void CTivChartBase::TivReserved55(void*) {}
void CTivChartBase::TivSetChangeTradeEXInfo(int, void*) {}
int CTivChartBase::TivSendPriceLineInfo(unsigned int, void*) { return 1; }
void CTivChartBase::ShowHogaClickChartMenu(CPoint) {}

int CTivChartBase::TivGetCodeFromPosition(void* pRecord, CString& strCode, CString& strName) {
  strCode.Empty();
  strName.Empty();
  const auto* block = static_cast<const TIV_DRAG_BLOCK*>(pRecord);
  // Checks each level of the double pointer before following it; blocks of other kinds give 0 and
  // empty texts.
  if (block == nullptr || block->nValue != kDragKindCode || block->ppRecord == nullptr || *block->ppRecord == nullptr)
    return 0;
  const TIV_DRAG_RECORD* position = *block->ppRecord;
  const CODE_TABLE* code = position->pCodeTable;
  // The record's own table pointer is preferred. Only without it is the code looked up by symbol
  // and exchange, and an unknown one ends in 0.
  if (code == nullptr) {
    const CString symbol = TrimmedField(position->szCode, sizeof position->szCode);
    const CString market = TrimmedField(position->szExchange, sizeof position->szExchange);
    code = CCodeTableMan::GetCodeRecord(symbol, market);
  }
  if (code == nullptr) return 0;
  strCode = FullCodeOf(code);
  strName = TrimmedField(code->szName, sizeof code->szName);
  return 1;
}

int CTivChartBase::TivReserved60() { return 0; }
int CTivChartBase::TivReserved61() { return 0; }
int CTivChartBase::TivReserved62(const char*, CPtrArray*) { return 1; }

long CTivChartBase::TivSetEXTAction(int nKind, void* pData) {
  switch (nKind) {
    case kHostActionReadCosts:
    // Both kinds share the checks and differ in direction: one fills the caller's record from the
    // product's costs, the other stores them.
    case kHostActionKeepCosts: {
      auto* costs = static_cast<SYSTRADE_COST_INFO*>(pData);
      if (costs == nullptr) return 0;
      // The result is handed on unchecked, so the cost functions have to deal with a reference
      // that leads to no code.
      const CODE_TABLE* code = ResolveChartCodeReference(costs->CodeReference);
      return nKind == kHostActionReadCosts ? ReadProductCosts(code, costs) : WriteProductCosts(code, costs);
    }
    case 109:
      return 1;
    default:
      return 0;
  }
}

