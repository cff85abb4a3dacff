// The strategy host window: its life, the small slots of the host interface (symbol texts,
// option values, watch-list groups, account checks, pop-up requests), the run report and the
// strategy's saved settings.
#include <algorithm>
#include <cstring>

#include "autopanel/popupwnds.h"
#include "autopanel/strategyhost.h"
#include "autoengine/strategylist.h"
#include "autoshared/objects.h"
#include "autoshared/storage.h"
#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/resourcestring.h"
#include "basekit/rtreceiver.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "dealpad/pricesteps.h"
#include "dock.h"
#include "gateway/commdef.h"
#include "screen/marketrecords.h"
#include "autopanel/screen.h"
#include "symboltable/symboltable.h"
#include "tradewatch/trademanager.h"
#include "widgetplus/accounts.h"

IMPLEMENT_DYNAMIC(CWrapSpotWnd, CWnd)

BEGIN_MESSAGE_MAP(CWrapSpotWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_RCV_DATA, &CWrapSpotWnd::OnRcvData)
  ON_MESSAGE(WM_TIVSPOT_REAL_UPDATE, &CWrapSpotWnd::OnRealUpdate)
  ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &CWrapSpotWnd::OnNotifyTrade)
END_MESSAGE_MAP()

namespace wrapspot {

constexpr UINT kGroupTextId = 60321;
constexpr UINT kReportHeadingsId = 60979;
constexpr int kRunReportTr = 4703;


// Null when the host has no parent or the parent is of another class. Callers then skip their
// notice, so a host also works outside a play window.
CStrategyPlayWnd* PlayWindowOf(CWnd* pHost) {
  CWnd* parent = pHost->GetParent();
  return parent != nullptr ? DYNAMIC_DOWNCAST(CStrategyPlayWnd, parent) : nullptr;
}

// The display code of each item of a watch-list group.
CString DisplayOf(const INTEREST_ITEM* item) {
  return item != nullptr && item->pCode != nullptr ? CCodeTableMan::GetDisplayShortCode(item->pCode) : CString();
}

// The product record a strategy's Option object gives its option information window.
SPOT_OPTION_PRODUCT* ProductOf(const autoshared::SPOT_OPTIONGOODS* goods) {
  // The caller owns the new record. OnCreate keeps it beside its window in m_arOptionProducts and
  // OnDestroy deletes it.
  auto* product = new SPOT_OPTION_PRODUCT;
  product->strCode = goods->strCode;
  product->nValue1 = 0;
  product->nValue2 = 0;
  product->arMonths.Copy(goods->arMonthly);
  return product;
}

}  // namespace wrapspot

CWrapSpotWnd::CWrapSpotWnd() = default;

CWrapSpotWnd::~CWrapSpotWnd() {
  // Destroying the window here, while the object is still a CWrapSpotWnd, lets OnDestroy run; in
  // the base destructor this class's handlers would no longer be reached. OnDestroy leaves m_pCore
  // null, so the delete below matters only for an object without a window.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  delete m_pCore;
  m_pCore = nullptr;
}

CWnd* CWrapSpotWnd::MainWindow() const { return AfxGetMainWnd(); }

// Everything OnCreate needs is stored before CWnd::Create, because that call sends WM_CREATE
// before it returns and OnCreate builds the core from m_strPath. The window is an empty STATIC
// child without WS_VISIBLE: it serves as a message target, not as something to look at.
BOOL CWrapSpotWnd::Create(LPCSTR, LPCSTR lpszPath, CWnd* pParent) {
  CWnd* main = MainWindow();
  m_pTradeManager =
      main != nullptr ? reinterpret_cast<CTradeManger*>(main->SendMessage(WM_TIV_GET_TRADE_MANAGER)) : nullptr;
  m_strPath = lpszPath != nullptr ? lpszPath : "";
  m_strStrategyName = StrategyFileTitle(m_strPath);
  return CWnd::Create("STATIC", "", WS_CHILD, CRect(0, 0, 0, 0), pParent, 0);
}

// Sets up in the order of dependence: the main window's services, the core, the option information
// windows the core asks for, and the thread for price updates. Only a failure of the base class or
// the core fails the creation; a missing option window or thread does not.
int CWrapSpotWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CWnd* main = MainWindow();
  if (main != nullptr) {
    // The pointer is converted to CWnd* before it becomes a number, so that the receiver can cast
    // it back to CWnd*. OnDestroy passes the same value to take the listener out.
    main->SendMessage(WM_TIV_ADD_ACCOUNT_LISTENER, reinterpret_cast<WPARAM>(static_cast<CWnd*>(this)));
    m_pOptionSiseWnd = reinterpret_cast<COptionSiseWnd*>(main->SendMessage(WM_TIV_GET_OPTION_SISE_WND));
  }
  m_pCore = new CWrapSpotCore;
  if (m_pCore->Create(m_strPath, this, this) == 0) {
    delete m_pCore;
    m_pCore = nullptr;
    return -1;
  }
  CPtrArray options;
  m_pCore->GetOptions(options);
  for (INT_PTR i = 0; i < options.GetSize(); ++i) {
    const auto* goods = static_cast<const autoshared::SPOT_OPTIONGOODS*>(options[i]);
    if (goods == nullptr) continue;
    SPOT_OPTION_PRODUCT* product = wrapspot::ProductOf(goods);
    auto* info = new CSpotOptionInfoWnd(product);
    if (!info->Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), this,
                      autopanel::kOptionInfoFirstId + static_cast<UINT>(i))) {
      // Neither object enters the arrays on failure. m_arOptionInfoWnds and m_arOptionProducts
      // must stay parallel, as OnDestroy pairs them by index.
      delete info;
      delete product;
      continue;
    }
    // The core gets the interface pointer, while the array below stores the CSpotOptionInfoWnd
    // pointer as void*. OnDestroy has to cast it back to exactly that type, since the two
    // addresses can differ.
    m_pCore->SetISpotOptionInfo(goods->strCode, static_cast<ISpotOptionInfo*>(info));
    m_arOptionInfoWnds.Add(info);
    m_arOptionProducts.Add(product);
  }
  m_pUpdateThread = new CCurPriceUpdateRcvThread;
  m_pUpdateThread->SetThreadProc(&CCurPriceUpdateRcvThread::ThreadFunc);
  // The thread gets this window and the message that the map above routes to OnRealUpdate. It is
  // created suspended and resumed only once its creation has succeeded.
  m_pUpdateThread->SetThreadParams(new UpdateRcvThreadParam{nullptr, this, WM_TIVSPOT_REAL_UPDATE, 0});
  if (!m_pUpdateThread->CreateThread(CREATE_SUSPENDED)) {
    m_pUpdateThread->StopThread();
    m_pUpdateThread = nullptr;
  } else {
    m_pUpdateThread->ResumeThread();
  }
  return 0;
}

// Takes down what OnCreate built. The run report comes first because it reads accounts and stocks
// from the core; the core is deleted near the end because the steps before it still use it.
// Pointers are cleared and lists emptied on the way, so nothing is released twice.
void CWrapSpotWnd::OnDestroy() {
  if (m_nApplyMode == 2) SendRunReport(0);
  if (CWnd* main = MainWindow()) main->SendMessage(WM_TIV_REMOVE_ACCOUNT_LISTENER, reinterpret_cast<WPARAM>(static_cast<CWnd*>(this)));
  for (INT_PTR i = 0; i < m_arOptionInfoWnds.GetSize(); ++i) {
    auto* info = static_cast<CSpotOptionInfoWnd*>(m_arOptionInfoWnds[i]);
    // The core must forget the information object before it is deleted. The product's code is the
    // key for that, so the product has to live until after this call.
    if (m_pCore != nullptr) m_pCore->SetISpotOptionInfo(static_cast<SPOT_OPTION_PRODUCT*>(m_arOptionProducts[i])->strCode, nullptr);
    if (info->GetSafeHwnd() != nullptr) info->DestroyWindow();
    delete info;
    delete static_cast<SPOT_OPTION_PRODUCT*>(m_arOptionProducts[i]);
  }
  m_arOptionInfoWnds.RemoveAll();
  m_arOptionProducts.RemoveAll();
  if (m_pScreen != nullptr) {
    // Action 0 with this host asks the screen to close the pop-up windows of this strategy. It has
    // to go out while the window still has its handle.
    POPUP_WND_REQ request{0, 0, nullptr, this, nullptr, nullptr};
    SendPopupRequest(&request);
  }
  // Unregistering goes through the receiver's stop order below, which removes every
  // registration the receiver made; the list is emptied here.
  m_arRealKeys.RemoveAll();
  for (INT_PTR i = 0; i < m_arPendingCharts.GetSize(); ++i) {
    delete static_cast<SPOT_PENDING_DAILY*>(m_arPendingCharts[i]);
  }
  m_arPendingCharts.RemoveAll();
  CWnd::OnDestroy();
  if (m_pUpdateThread != nullptr) {
    m_pUpdateThread->StopThread();
    m_pUpdateThread = nullptr;
  }
  delete m_pCore;
  m_pCore = nullptr;
  m_bRunning = 0;
}

// ---- Operations of the play window ----------------------------------------------------------

int CWrapSpotWnd::Run() {
  if (m_pCore == nullptr) return 0;
  // A result of 0 leaves m_bRunning as it was. The play window is told in either case, so a failed
  // start shows in the row too.
  const int result = m_pCore->Run(0);
  if (result != 0) m_bRunning = 1;
  TellRunState();
  return result;
}

void CWrapSpotWnd::Play() {
  m_strLatestMessage.Empty();  // played again: what it said before is over
  if (m_pCore != nullptr) m_pCore->Play();
  if (m_nApplyMode == 2) SendRunReport(1);
  // Told last, so that the row reads the state after the core has changed it.
  TellRunState();
}

void CWrapSpotWnd::Pause() {
  if (m_pCore != nullptr) m_pCore->Pause();
  if (m_nApplyMode == 2) SendRunReport(0);
  TellRunState();
}

int CWrapSpotWnd::IsPaused() { return m_pCore != nullptr ? m_pCore->IsPaused() : 0; }

int CWrapSpotWnd::GetRunState() { return m_pCore != nullptr ? m_pCore->GetRunState() : CWrapSpotCore::kRunWaiting; }

CString CWrapSpotWnd::RunStateText() {
  int line = 0;
  const CString problem = m_pCore != nullptr ? m_pCore->GetRunProblem(&line) : CString();
  CString text;
  switch (GetRunState()) {
    case CWrapSpotCore::kRunRunning: text = "运行中"; break;
    case CWrapSpotCore::kRunPaused: text = "已暂停"; break;
    case CWrapSpotCore::kRunStopped: text = "已停止"; break;
    case CWrapSpotCore::kRunFailed: text = "出错"; break;
    default: text = "等待中"; break;
  }
  if (!problem.IsEmpty()) {
    CString where;
    if (line > 0) where.Format("(行号 %d)", line);
    return text + where + ": " + problem;
  }
  return m_strLatestMessage.IsEmpty() ? text : text + ": " + m_strLatestMessage;
}

void CWrapSpotWnd::TellRunState() {
  if (CStrategyPlayWnd* play = wrapspot::PlayWindowOf(this)) play->ShowRunState(this);
}

// Reports only on entering or leaving mode 2: 0 to 2 sends 1, 2 to 1 sends 0, and 0 to 1 sends
// nothing. The early return for an unchanged mode makes sure that a previous mode of 2 really
// means leaving it.
void CWrapSpotWnd::SetApplyMode(int nMode) {
  if (nMode == m_nApplyMode) return;
  const int previous = m_nApplyMode;
  m_nApplyMode = nMode;
  if (previous == 2) SendRunReport(0);
  else if (nMode == 2) SendRunReport(1);
}

void CWrapSpotWnd::GetStocks(CStringArray& arStocks) {
  // Without a core the caller's array stays as it was passed; the other list getters do the same.
  if (m_pCore != nullptr) m_pCore->GetStocks(arStocks);
}
void CWrapSpotWnd::GetAccounts(CStringArray& arAccounts) {
  if (m_pCore != nullptr) m_pCore->GetAccounts(arAccounts);
}
void CWrapSpotWnd::GetAccounts(CPtrArray& arAccounts) {
  // This overload yields SPOT_ACCOUNT_ITEM pointers. LoadStrategySettings writes through the
  // strings they point to, so they are more than a copy for display.
  if (m_pCore != nullptr) m_pCore->GetAccounts(arAccounts);
}
void CWrapSpotWnd::GetOptions(CPtrArray& arOptions) {
  if (m_pCore != nullptr) m_pCore->GetOptions(arOptions);
}
// Null without a core, so callers have to check before walking the list.
CPtrArray* CWrapSpotWnd::GetInputVars() { return m_pCore != nullptr ? m_pCore->GetInputVars() : nullptr; }

void CWrapSpotWnd::OnUpdateAccount(CString strAccount, CString strA, CString strB, long nValue) {
  if (m_pCore != nullptr) m_pCore->OnUpdateAccount(strAccount, strA, strB, nValue);
}

// ---- Small slots ------------------------------------------------------------------------------

void CWrapSpotWnd::PrintMessage(const char* lpszText) {
  const CString text = lpszText != nullptr ? lpszText : "";
  if (CStrategyPlayWnd* play = wrapspot::PlayWindowOf(this)) {
    // The row gets the bare text, as it already stands for one strategy. The script list is shared
    // by all hosts, so its line carries the name: "Breakout - order sent" for a strategy called
    // Breakout.
    play->ShowHostMessage(this, text);
    CString line;
    line.Format("%s - %s", m_strStrategyName.GetString(), text.GetString());
    play->AddScriptMessage(line);
  }
}

// Returns the screen's answer, or 0 when there is no screen window to ask. SendMessage waits for
// the handler, which is why callers can keep the request and its title text on their own stack and
// read results from the request afterwards.
int CWrapSpotWnd::SendPopupRequest(POPUP_WND_REQ* pRequest) {
  if (m_pScreen == nullptr || m_pScreen->GetSafeHwnd() == nullptr) return 0;
  MAINFRAME_REQUEST request{autopanel::kPopupRequestCode, m_hWnd, pRequest};
  return static_cast<int>(m_pScreen->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request)));
}

int CWrapSpotWnd::CreateChartWnd(CREATE_WND_REQ* pReq) {
  if (pReq == nullptr) return 0;
  CString title;
  title.Format("[%s] - %s", m_strStrategyName.GetString(), pReq->pszName != nullptr ? pReq->pszName : "");
  // Window kind 0 is a chart, and action 1 opens it.
  POPUP_WND_REQ request{0, 1, title.GetString(), this, pReq->pRequest, nullptr};
  return SendPopupRequest(&request);
}

ISpotGrid* CWrapSpotWnd::CreateGridWnd(SPOT_GRID_REQ* pReq) {
  if (pReq == nullptr) return nullptr;
  CString title;
  title.Format("[%s] - %s", m_strStrategyName.GetString(), pReq->strName.GetString());
  POPUP_WND_REQ request{1, 1, title.GetString(), this, pReq, nullptr};
  if (SendPopupRequest(&request) == 0) return nullptr;
  // pCreated is read after the call, as the screen's handler is what opens the window. The cast
  // goes through CSpotGridWnd first because a CWnd pointer cannot be turned into ISpotGrid
  // directly; a window of another class gives null.
  auto* window = DYNAMIC_DOWNCAST(CSpotGridWnd, request.pCreated);
  return window != nullptr ? static_cast<ISpotGrid*>(window) : nullptr;
}

int CWrapSpotWnd::ConnectChart(WPARAM wParam, LPARAM lParam) {
  CWnd* main = MainWindow();
  return main != nullptr ? static_cast<int>(main->SendMessage(WM_TIV_FORWARD_TO_STRATEGY_CHARTS, wParam, lParam)) : 0;
}

// Tries the record first, then a long key, then the text as it stands. A null record with null
// text gives an empty string.
CString CWrapSpotWnd::GetDisplayCode(CODE_TABLE* pItem, const char* lpszCode) {
  if (pItem != nullptr) return CCodeTableMan::GetDisplayShorCodeString(pItem);
  if (lpszCode == nullptr) return CString();
  // A 40-character key names its symbol by code and exchange.
  const size_t length = ::strnlen(lpszCode, 41);
  if (length > 31) {
    CString code(lpszCode, 31);
    code.TrimRight();
    CString exchange(lpszCode + 31, static_cast<int>(std::min<size_t>(9, length - 31)));
    exchange.TrimRight();
    if (CODE_TABLE* record = CCodeTableMan::GetCodeRecord(code, exchange))
      return CCodeTableMan::GetDisplayShorCodeString(record);
  }
  return CCodeTableMan::GetDisplayShorCodeString(lpszCode);
}

CString CWrapSpotWnd::GetATMCallRecent(int, int) { return CString(); }
CString CWrapSpotWnd::GetATMPutRecent(int, int) { return CString(); }

double CWrapSpotWnd::GetOptionData(const char* lpszCode, int nItem, int nField) {
  // m_pOptionSiseWnd is fetched once in OnCreate. If the main window had none to give, the option
  // queries here answer 0.
  return m_pOptionSiseWnd != nullptr ? m_pOptionSiseWnd->GetOptionData(CString(lpszCode), nItem, nField) : 0.0;
}
double CWrapSpotWnd::GetOptionDataEx(int, int, int, int) { return 0.0; }
double CWrapSpotWnd::GetRiskFreeRate() { return m_pOptionSiseWnd != nullptr ? m_pOptionSiseWnd->GetOptionRiskFreeRate() : 0.0; }
double CWrapSpotWnd::GetVolatility() { return m_pOptionSiseWnd != nullptr ? m_pOptionSiseWnd->GetOptionVolatility() : 0.0; }
int CWrapSpotWnd::ReservedSlot13(int, int) { return 0; }

int CWrapSpotWnd::GetATMCount(int nDirection) {
  return m_pOptionSiseWnd != nullptr ? m_pOptionSiseWnd->GetATMCount("", "", nDirection, "") : 0;
}

void CWrapSpotWnd::OnPaused() {
  if (CStrategyPlayWnd* play = wrapspot::PlayWindowOf(this)) play->OnHostPaused(this);
}

// Goes from the short code to its record and from there to the recent future linked with it. A
// miss at either step gives an empty string.
CString CWrapSpotWnd::GetRecentFutureCode(const char* lpszCode) {
  CODE_TABLE* record = lpszCode != nullptr ? CCodeTableMan::GetCodeRecordByShortCode(lpszCode, 1) : nullptr;
  if (record == nullptr) return CString();
  CODE_TABLE* recent = CCodeTableMan::GetFutureRecentFromLinkCode(record);
  return recent != nullptr ? CCodeTableMan::GetDisplayShortCode(recent) : CString();
}

CString CWrapSpotWnd::ReservedSlot17(const char*) { return CString(); }
double CWrapSpotWnd::GetInvestorInfo(int, int, int, int, int) { return -1.0; }

// -1 stands for another kind, a null name or an unknown group, which keeps these cases apart from
// an existing group with 0 items.
int CWrapSpotWnd::GetItemCountOfInterest(int nKind, const char* lpszGroup) {
  if (nKind != 1 || lpszGroup == nullptr) return -1;
  INTEREST_GROUP* group = CInterestCodeMan::GetGroupInfo(lpszGroup, 1);
  return group != nullptr ? static_cast<int>(group->arrItems.GetSize()) : -1;
}

CString CWrapSpotWnd::GetItemCodeInInterest(int nKind, const char* lpszGroup, int nIndex) {
  if (nKind != 1 || lpszGroup == nullptr) return CString();
  INTEREST_GROUP* group = CInterestCodeMan::GetGroupInfo(lpszGroup, 1);
  // Valid indexes run from 0 to the item count less one. Others give an empty string, and so does
  // an item without a code record.
  if (group == nullptr || nIndex < 0 || nIndex >= group->arrItems.GetSize()) return CString();
  return wrapspot::DisplayOf(static_cast<const INTEREST_ITEM*>(group->arrItems[nIndex]));
}

// The array is cleared before the other checks, so a result of 0 leaves it empty instead of
// holding old codes. A result of 1 only means that the group exists; it may have no items.
int CWrapSpotWnd::GetItemCodes(int nKind, const char* lpszGroup, CStringArray* pCodes) {
  if (pCodes == nullptr) return 0;
  pCodes->RemoveAll();
  if (nKind != 1 || lpszGroup == nullptr) return 0;
  INTEREST_GROUP* group = CInterestCodeMan::GetGroupInfo(lpszGroup, 1);
  if (group == nullptr) return 0;
  // Sized up front to keep the indexes equal to those of the group: with three items of which the
  // second has no record, the array holds three texts and the middle one is empty.
  pCodes->SetSize(group->arrItems.GetSize());
  for (INT_PTR i = 0; i < group->arrItems.GetSize(); ++i)
    pCodes->SetAt(i, wrapspot::DisplayOf(static_cast<const INTEREST_ITEM*>(group->arrItems[i])));
  return 1;
}

double CWrapSpotWnd::GetTickSize(CODE_TABLE* pItem, double dPrice) { return GetHokaUnitPrice(pItem, dPrice); }

void CWrapSpotWnd::RefreshAccount(const char* lpszAccount) {
  if (m_pTradeManager == nullptr || lpszAccount == nullptr) return;
  // Without a screen the request goes out under screen number 0, still with this window as the
  // requester.
  const long screenTr = m_pScreen != nullptr ? static_cast<long>(m_pScreen->GetScreenTR()) : 0;
  m_pTradeManager->RefreshAccountInfo(screenTr, m_hWnd, lpszAccount);
}

int CWrapSpotWnd::ReqPowerSearch(CString) { return 0; }
int CWrapSpotWnd::GetMarketStatus() { return 0; }

// Returns an empty string on success and the failure text otherwise. A missing group is created.
// An existing one is rewritten as a whole, starting from its present records if bAppend is set and
// from nothing if not.
CString CWrapSpotWnd::SendInterests(const char* lpszGroup, CStringArray* pCodes, BOOL bAppend) {
  const CString failure = basekit::ResourceString(wrapspot::kGroupTextId);
  if (pCodes == nullptr || lpszGroup == nullptr) return failure;
  const BOOL exists = CInterestCodeMan::IsExistGroup(lpszGroup, 1);
  std::vector<CODE_TABLE*> records;
  if (exists && bAppend) {
    if (INTEREST_GROUP* group = CInterestCodeMan::GetGroupInfo(lpszGroup, 1))
      for (INT_PTR i = 0; i < group->arrItems.GetSize(); ++i) {
        const auto* item = static_cast<const INTEREST_ITEM*>(group->arrItems[i]);
        if (item != nullptr && item->pCode != nullptr) records.push_back(item->pCode);
      }
  }
  // Marks where the group's own records end. New codes are compared with these only, so appending
  // B and C to a group of A and B gives A, B, C, while a code listed twice in pCodes is not
  // compared with itself.
  const size_t kept = records.size();
  std::vector<CODE_TABLE*> added;
  for (INT_PTR i = 0; i < pCodes->GetSize(); ++i) {
    CODE_TABLE* record = CCodeTableMan::GetCodeRecordByShortCode(pCodes->GetAt(i), 1);
    // Codes that the symbol table does not know are left out without failing the call.
    if (record == nullptr) continue;
    if (kept == 0 || std::find(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(kept), record) ==
                         records.begin() + static_cast<std::ptrdiff_t>(kept))
      added.push_back(record);
  }
  records.insert(records.end(), added.begin(), added.end());
  CPtrArray rows;
  for (CODE_TABLE* record : records) {
    auto* item = new INTEREST_ITEM{0.0, 0.0, record};
    rows.Add(item);
  }
  // The rows hold the complete new content, kept records included, since ModifyGroup receives no
  // other list. The items allocated above are released through DeleteItems on either path.
  const int result = exists ? CInterestCodeMan::ModifyGroup(lpszGroup, &rows, 1, 1)
                            : CInterestCodeMan::AddNewGroup(lpszGroup, &rows, 1, 1);
  CInterestCodeMan::DeleteItems(&rows);
  return result == 1 ? CString() : failure;
}

CString CWrapSpotWnd::GetCodeByExercisePrice(int, double) { return CString(); }
int CWrapSpotWnd::GetLimitedTime(int) { return 0; }
double CWrapSpotWnd::GetTickValue(CODE_TABLE*) { return 0.0; }
CString CWrapSpotWnd::ConvertDecimalToNBases(double, CODE_TABLE*) { return CString(); }
double CWrapSpotWnd::ConvertNBasesToDecimal(const char*, CODE_TABLE*) { return 0.0; }
CString CWrapSpotWnd::GetUnderlyingCode(CODE_TABLE*, int) { return CString(); }
double CWrapSpotWnd::GetPriceInfo(CODE_TABLE*, int) { return 0.0; }

// Looks the account up in the main window's table, ignoring case. No main window or no table
// counts as not usable.
int CWrapSpotWnd::IsAccountUsable(CString strAccount) {
  CWnd* main = MainWindow();
  if (main == nullptr) return 0;
  auto* table = reinterpret_cast<KEJA_TABLE*>(main->SendMessage(WM_TIV_GET_ACCOUNT_TABLE));
  if (table == nullptr) return 0;
  int result = 0;
  for (int i = 0; i < table->nCount && table->pRecords != nullptr; ++i) {
    const KEJA_DETAIL& record = table->pRecords[i];
    // The length is bounded by the field size, as a number that fills the field has no terminating
    // zero.
    CString number(record.szAccNo, static_cast<int>(::strnlen(record.szAccNo, sizeof record.szAccNo)));
    if (number.CompareNoCase(strAccount) == 0) {
      result = 1;
      // Leaves the loop instead of returning, because the table still has to be handed back with
      // the message below.
      break;
    }
  }
  main->SendMessage(WM_TIV_GET_ACCOUNT_TABLE, 0, reinterpret_cast<LPARAM>(table));
  return result;
}

// ---- Run report -------------------------------------------------------------------------------

#pragma pack(push, 1)
struct SPOT_RUN_REPORT {
  char szUser[15];
  int32_t nWindow;
  char szFileTime[19];
  char cRunning;
  char szLength[8];
  const char* pszText;
};
#pragma pack(pop)
// With one-byte packing the fields follow without gaps: 15 + 4 = 19, 19 + 19 = 38, 38 + 1 + 8 =
// 47. A change of a field's size or order that moves one of these three offsets stops the build.
static_assert(offsetof(SPOT_RUN_REPORT, szFileTime) == 19);
static_assert(offsetof(SPOT_RUN_REPORT, cRunning) == 38);
static_assert(offsetof(SPOT_RUN_REPORT, pszText) == 47);

// Gathers the accounts and stocks into one text, fills the fixed fields around it and sends the
// record through the main window. It asks the core for both lists, so it has to run while the core
// exists if they are to appear. Without a main window nothing is sent.
void CWrapSpotWnd::SendRunReport(int bRunning) {
  CWnd* main = MainWindow();
  if (main == nullptr) return;
  const CString headings = basekit::ResourceString(wrapspot::kReportHeadingsId);
  CString text;
  CStringArray accounts, stocks;
  GetAccounts(accounts);
  GetStocks(stocks);
  // A heading is written only when its list has entries. Item 0 of the heading text belongs to the
  // accounts and item 1 to the stocks.
  if (accounts.GetSize() > 0) {
    text += ConvertStringTable(headings, 0) + " : \n";
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i) text += accounts[i] + "\n";
  }
  if (stocks.GetSize() > 0) {
    text += "\n" + ConvertStringTable(headings, 1) + " : \n";
    for (INT_PTR i = 0; i < stocks.GetSize(); ++i) text += stocks[i] + "\n";
  }
  SPOT_RUN_REPORT body;
  // The character fields are padded with blanks, not zeros, so a short or missing value leaves
  // blanks behind it. The fill ends before pszText, which is set further down.
  std::memset(&body, ' ', offsetof(SPOT_RUN_REPORT, pszText));
  if (const char* login = reinterpret_cast<const char*>(main->SendMessage(WM_TIV_GET_SESSION_INFO, 0)))
    std::memcpy(body.szUser, login, ::strnlen(login, sizeof body.szUser));
  body.nWindow = static_cast<int32_t>(reinterpret_cast<intptr_t>(m_hWnd));
  CFileStatus status;
  if (CFile::GetStatus(m_strPath, status)) {
    // This format gives exactly 19 characters, as in "2000/01/02 03:04:05", and so fills
    // szFileTime without a terminating zero. If the file status cannot be read, the field stays
    // blank.
    const CString stamp = status.m_mtime.Format("%Y/%m/%d %H:%M:%S");
    std::memcpy(body.szFileTime, stamp.GetString(), std::min<int>(stamp.GetLength(), sizeof body.szFileTime));
  }
  body.cRunning = bRunning != 0 ? '1' : '0';
  itoan(text.GetLength(), body.szLength, sizeof body.szLength);
  // Points into the local text, which must not change or go out of scope until SendMessage has
  // returned.
  body.pszText = text.GetString();
  DATA_REQRECORD request{};
  request.hdr.Init();
  request.hdr.nReserved = 1;
  request.hdr.nTrCode = wrapspot::kRunReportTr;
  request.pInData = &body;
  main->SendMessage(WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&request));
}

// ---- Saved settings ---------------------------------------------------------------------------

namespace wrapspot {

CString Attribute(const IXMLDOMElementPtr& element, LPCSTR lpszName) {
  return autoshared::XmlAttributeText(element, lpszName);
}

void SetAttribute(const IXMLDOMElementPtr& element, LPCSTR lpszName, const CString& strValue) {
  element->setAttribute(lpszName, _variant_t(strValue.GetString()));
}

// The element children of parent's child of that name (none when the child is missing).
std::vector<IXMLDOMElementPtr> Children(const IXMLDOMElementPtr& parent, LPCSTR lpszList, LPCSTR lpszItem) {
  // A missing parent or list gives an empty result, so LoadStrategySettings treats settings
  // without a list like settings with an empty one.
  std::vector<IXMLDOMElementPtr> items;
  if (parent == nullptr) return items;
  IXMLDOMNodePtr list = parent->selectSingleNode(lpszList);
  if (list == nullptr) return items;
  IXMLDOMNodeListPtr nodes = list->selectNodes(lpszItem);
  if (nodes == nullptr) return items;
  for (LONG i = 0; i < nodes->Getlength(); ++i) {
    IXMLDOMElementPtr element = nodes->Getitem(i);
    if (element != nullptr) items.push_back(element);
  }
  return items;
}

}  // namespace wrapspot

// Writes two lists under parent, InputVars and Accounts, and adds each even when it has no
// entries. LoadStrategySettings finds everything by these element and attribute names, "Explane"
// included, so a name changed on one side only would make saved settings unreadable.
void CWrapSpotWnd::SaveStrategySettings(const IXMLDOMDocument2Ptr& document, const IXMLDOMElementPtr& parent) {
  if (document == nullptr || parent == nullptr) return;
  IXMLDOMElementPtr inputs = document->createElement("InputVars");
  parent->appendChild(inputs);
  if (CPtrArray* vars = GetInputVars())
    for (INT_PTR i = 0; i < vars->GetSize(); ++i) {
      const auto* var = static_cast<const SPOT_INPUTVAR_ITEM*>(vars->GetAt(i));
      IXMLDOMElementPtr element = document->createElement("InputVar");
      wrapspot::SetAttribute(element, "Name", var->Name);
      wrapspot::SetAttribute(element, "Value", var->InitValue);
      wrapspot::SetAttribute(element, "Explane", var->Explane);
      inputs->appendChild(element);
    }
  IXMLDOMElementPtr accounts = document->createElement("Accounts");
  parent->appendChild(accounts);
  CPtrArray items;
  GetAccounts(items);
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    const auto* item = static_cast<const SPOT_ACCOUNT_ITEM*>(items[i]);
    IXMLDOMElementPtr element = document->createElement("Account");
    // The object name is the key by which loading finds the account again; the attributes after it
    // are the values bound to it.
    wrapspot::SetAttribute(element, "AccountObject", item->strName);
    // An account item may lack any of the three strings. It is then saved as empty text, so the
    // attribute is present in every element.
    wrapspot::SetAttribute(element, "AccountName", item->pAccountName != nullptr ? *item->pAccountName : CString());
    wrapspot::SetAttribute(element, "AccountNumber", item->pAccountNumber != nullptr ? *item->pAccountNumber : CString());
    wrapspot::SetAttribute(element, "DisplayAccountNumber",
                           item->pDisplayAccountNumber != nullptr ? *item->pDisplayAccountNumber : CString());
    accounts->appendChild(element);
  }
}

// Returns 1 only if the saved variables and accounts all find their counterpart by name in the
// present strategy. Values are written as they are matched, so a result of 0 can leave some of
// them already changed.
int CWrapSpotWnd::LoadStrategySettings(const IXMLDOMDocument2Ptr&, const IXMLDOMElementPtr& parent) {
  const std::vector<IXMLDOMElementPtr> saved = wrapspot::Children(parent, "InputVars", "InputVar");
  CPtrArray* vars = GetInputVars();
  // Saved variables without any to receive them cannot match. This check also covers the loop
  // below, which uses vars without testing it: with nothing saved the loop does not run, and
  // otherwise vars is known to be there.
  if (!saved.empty() && (vars == nullptr || vars->GetSize() == 0)) return 0;
  int matched = 0;
  for (const IXMLDOMElementPtr& element : saved) {
    const CString name = wrapspot::Attribute(element, "Name");
    for (INT_PTR i = 0; i < vars->GetSize(); ++i) {
      auto* var = static_cast<SPOT_INPUTVAR_ITEM*>(vars->GetAt(i));
      if (var->Name != name) continue;
      var->InitValue = wrapspot::Attribute(element, "Value");
      var->Explane = wrapspot::Attribute(element, "Explane");
      // Counts matching pairs, which equals the number of saved entries when names are unique.
      // With three saved and one since renamed in the strategy, matched is 2, and the function
      // returns 0 before it touches the accounts.
      ++matched;
    }
  }
  if (matched != static_cast<int>(saved.size())) return 0;
  const std::vector<IXMLDOMElementPtr> bindings = wrapspot::Children(parent, "Accounts", "Account");
  CPtrArray items;
  GetAccounts(items);
  matched = 0;
  for (const IXMLDOMElementPtr& element : bindings) {
    const CString object = wrapspot::Attribute(element, "AccountObject");
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
      auto* item = static_cast<SPOT_ACCOUNT_ITEM*>(items[i]);
      if (item->strName != object) continue;
      // Writes into the strings the strategy's account item points to. A string the item lacks is
      // skipped, and the account still counts as matched.
      if (item->pAccountName != nullptr) *item->pAccountName = wrapspot::Attribute(element, "AccountName");
      if (item->pAccountNumber != nullptr) *item->pAccountNumber = wrapspot::Attribute(element, "AccountNumber");
      if (item->pDisplayAccountNumber != nullptr)
        *item->pDisplayAccountNumber = wrapspot::Attribute(element, "DisplayAccountNumber");
      ++matched;
    }
  }
  // Settings that hold neither variables nor accounts compare 0 with 0 and load successfully.
  return matched == static_cast<int>(bindings.size()) ? 1 : 0;
}
