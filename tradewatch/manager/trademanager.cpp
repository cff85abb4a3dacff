// The trade manager's window, its order road (checks, numbers, splits, modifies, request
// bodies) and its accounts and order log.
#include "tradewatch/trademanager.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ThostFtdcUserApiStruct.h"
#include "basekit/datasecurity.h"
#include "basekit/window_messages.h"
#include "dealpad/confirm.h"
#include "gateway/exchapi.h"
#include "platform/winsock.h"
#include "symboltable/symboltable.h"
#include "tradewatch/ledger.h"
#include "tradewatch/ordercheck.h"
#include "tradewatch/orderbodies.h"
#include "tradewatch/traderequest.h"
#include "widgetplus/accounts.h"

namespace {

// Main-frame messages the trade manager sends (their numbers are the terminal's).
constexpr UINT kMsgCertUseMode = 3567;
constexpr UINT kMsgConfirmSignature = 3573;
constexpr UINT kMsgTradingDate = WM_TIV_GET_TRADING_DATE;
// Messages the trade manager's own window answers.

constexpr UINT kManagerCtrlId = static_cast<UINT>(-1);

// Dispatch's answer for a modify refused because one of its target is still pending (the
// refusal went out as a notice; the send answers 3).
constexpr int kModifyPendingRefused = -1;

// A frame whose quantity is sent as given: the new kinds, and a modify of a part.
bool QuantityGoesOut(const ORDER_COMMONFRAME& frame) {
  // The range test relies on the four new-order kinds lying together between these two bounds. A
  // modify with cAllOrPart '1' gives false, so SendFrame lets it through with a quantity of 0.
  return (frame.nOrderKind >= ORDERKIND_BUY_OPEN && frame.nOrderKind <= ORDERKIND_BUY_CLOSE) ||
         (frame.nOrderKind == ORDERKIND_MODIFY && frame.cAllOrPart != '1');
}

// Where the frame's text fields end: their terminator or their width.
size_t FieldLen(const char* p, size_t n) {
  // The search stops at the field's width, because a completely filled field has no terminator. A
  // 15-byte field holding "123" and a zero byte gives 3; one filled to the end gives 15.
  const void* nul = std::memchr(p, 0, n);
  return nul ? static_cast<size_t>(static_cast<const char*>(nul) - p) : n;
}

CString Field(const char* p, size_t n) { return CString(p, static_cast<int>(FieldLen(p, n))); }

// A result of 0 stands for "no limit known"; SendFrame tests for nMax > 0 before it treats an
// order as a package.
int MaxPerOrder(const CODE_TABLE* pCode) { return pCode != nullptr ? pCode->nMaxLimitOrderVolume : 0; }

// An order reference as the modify memory keys it: up to its terminator, no trailing blanks.
std::string RefKey(const char* p, size_t n) {
  // Leading blanks stay part of the key and trailing ones go, so "  12  " becomes "  12". The
  // result handler trims the references of incoming records the same way; if the two differed, a
  // pending modify would not be found by its order record.
  size_t len = FieldLen(p, n);
  while (len > 0 && p[len - 1] == ' ') --len;
  return std::string(p, len);
}

bool IsNewOrderKind(int nKind) { return nKind >= ORDERKIND_BUY_OPEN && nKind <= ORDERKIND_BUY_CLOSE; }

}  // namespace

IMPLEMENT_DYNAMIC(CTradeManger, CWnd)

ordermemory::CSplitOrderMemMan& CTradeManger::SplitMemory() {
  // A function-local static is built at the first call and shared by every instance of the class.
  // SendFrame starts splits in it and OnNotifyRcvMainTrade continues them from it, so both must go
  // through this accessor.
  static ordermemory::CSplitOrderMemMan memory;
  return memory;
}

ordermemory::CModifyOrderMemMan& CTradeManger::ModifyMemory() {
  static ordermemory::CModifyOrderMemMan memory;
  return memory;
}

ordermemory::CSequenceCounter& CTradeManger::SequenceCounter() {
  static ordermemory::CSequenceCounter counter;
  return counter;
}

CTradeManger::CTradeManger() {
  LONG key = 0;
  // There is no window to report to yet, so the missing key is remembered here and written to the
  // program log in WM_CREATE, once m_hMain is known.
  m_bKeyMissing = !GetDataSecurityKey(orderlog::kKeySetting, key);
  m_pLog = std::make_unique<orderlog::COrderLog>(kOrderLogPath, key);
}

CTradeManger::~CTradeManger() {
  // The window has to go while this class's WindowProc is still in force. Left to the base
  // destructor, WM_DESTROY would no longer reach the case that closes the ledger.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL CTradeManger::CreateInFrame(CWnd* pMainFrame) {
  if (pMainFrame == nullptr) return FALSE;
  // This must be set before CreateEx, which delivers WM_CREATE before it returns; that handler
  // hands m_hMain to the ledger and the log.
  m_hMain = pMainFrame->GetSafeHwnd();
  if (!CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 0, 0), pMainFrame, kManagerCtrlId)) return FALSE;
  SetOrderSetLoad();
  return TRUE;
}

// WM_CREATE calls this once the window exists. A null result is tolerated: the users of m_pLedger
// test it and fall back to a neutral answer.
std::unique_ptr<CTradeLedgerLink> CTradeManger::CreateLedger() { return std::make_unique<CGawonLedgerLink>(); }

int CTradeManger::ConfirmOrder(HWND hOwner, const ORDER_COMMONFRAME& frame, BOOL bPackage) {
  if (!bPackage) return UserOrderConfirm(hOwner, frame);
  // The package prompt takes a list of frame pointers. It gets a local copy, so whatever the
  // prompt does to the listed frame does not reach the caller's order.
  ORDER_COMMONFRAME copy = frame;
  CPtrArray list;
  list.Add(&copy);
  return UserOrderPackageConFirm(CWnd::FromHandle(hOwner), list);
}

int CTradeManger::ConfirmLargeSplit(HWND hOwner, const CString& strQuestion) {
  return ::MessageBox(hOwner, strQuestion, LargeSplitCaption(hOwner), MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : 0;
}

CString CTradeManger::LargeSplitCaption(HWND hOwner) const {
  // The box stands over the owner's top-level window (for the trade manager's own window,
  // the main window) and bears its title.
  const HWND hRoot = hOwner != nullptr && ::IsWindow(hOwner) ? ::GetAncestor(hOwner, GA_ROOT) : nullptr;
  // The first live window with a non-empty title wins. A top-level window without a title is
  // passed over in favour of the main window, and with neither the caption stays empty.
  for (HWND hWnd : {hRoot, m_hMain}) {
    if (hWnd == nullptr || !::IsWindow(hWnd)) continue;
    char title[256] = {};
    if (::GetWindowText(hWnd, title, sizeof title) > 0) return CString(title);
  }
  return CString();
}

LRESULT CTradeManger::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Cases that break still run CWnd::WindowProc afterwards, which creation and destruction need;
  // the order, position and data messages return their own answer and skip it.
  switch (message) {
    case WM_CREATE: {
      if (m_hMain == nullptr) {
        CWnd* pParent = GetParent();
        m_hMain = pParent != nullptr ? pParent->GetSafeHwnd() : nullptr;
      }
      m_pLedger = CreateLedger();
      if (m_pLedger) m_pLedger->CreateLedgerWnd(this, m_hMain);
      m_pLog->SetWindows(m_hMain, m_hWnd);
      GetMyNetworkInfo();
      ::CreateDirectory(".\\Data", nullptr);  // the order log's folder (names match without case)
      if (m_bKeyMissing) WriteProgramLog("订单日志的加密键未设置 ([DataSecurity] OrderLogKey), 使用键 0");
      LoadUnknownOrders();
      break;
    }
    case WM_DESTROY:
      // The ledger closes its window before the object is released. From here on m_pLedger is
      // null, and late calls take the no-ledger branch.
      if (m_pLedger) m_pLedger->DestroyLedgerWnd();
      m_pLedger.reset();
      break;
    case WM_TIV_SEND_INTEGRATION_ORDER:
      return OnSendIntegrationOrder(wParam, lParam);
    case WM_TIV_FORWARD_TO_TRADE_MANAGER:
      return OnIsExistYdPosition(wParam, lParam);
    case WM_TIV_RCV_DATA: {
      const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
      return head != nullptr && head->nResult == 0 ? 1 : 0;
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- settings, listeners, log ----

void CTradeManger::SetOrderSetLoad() { COrderSetupDlg::LoadParam(m_orderSet); }

void CTradeManger::SetLogSave(int nOn) { m_pLog->SetServerLog(nOn != 0); }

int CTradeManger::OnAddUpdateKejaInfoWnd(WPARAM wParam, LPARAM) {
  CWnd* pWnd = reinterpret_cast<CWnd*>(wParam);
  if (pWnd == nullptr) return 1;
  // The handle is stored, not the CWnd pointer, and a CWnd without a window is passed over though
  // the answer is still 0. Adding the same window twice stores it twice.
  if (HWND hWnd = pWnd->GetSafeHwnd()) m_listeners.push_back(hWnd);
  return 0;
}

int CTradeManger::OnRemoveUpdateKejaInfoWnd(WPARAM wParam, LPARAM) {
  CWnd* pWnd = reinterpret_cast<CWnd*>(wParam);
  if (pWnd == nullptr) return 1;
  const HWND hWnd = pWnd->GetSafeHwnd();
  // Removal goes by handle, so it has to be asked for while the CWnd still has its window. One
  // call takes out one entry, and the loop must stop there because erase invalidates the iterator.
  for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
    if (*it == hWnd) {
      m_listeners.erase(it);
      break;
    }
  }
  return 0;
}

void CTradeManger::PrepareLog() {
  char user[orderlog::kUserIdSize];
  // The user id is blank-padded to its full width and has no terminator. Without a main window it
  // stays all blanks and the log file keeps its previous trading date.
  std::memset(user, ' ', sizeof user);
  if (m_hMain != nullptr) {
    if (const char* info = reinterpret_cast<const char*>(::SendMessage(m_hMain, WM_TIV_GET_SESSION_INFO, 1, 0)))
      std::memcpy(user, info, FieldLen(info, sizeof user));
    m_pLog->File().SetTradingDate(static_cast<int>(::SendMessage(m_hMain, kMsgTradingDate, 0, 0)));
  }
  m_pLog->SetUser(user);
  m_pLog->SetLocalAddress(m_ip);
}

BOOL CTradeManger::AddOneTivJumunLogWnd(HWND hWnd, WORD wMask) { return m_pLog->AddWindow(hWnd, wMask); }
BOOL CTradeManger::DelOneTivJumunLogWnd(HWND hWnd, WORD wMask) { return m_pLog->RemoveWindow(hWnd, wMask); }

BOOL CTradeManger::GetLogOrderMsgInfo(CStringArray& lines, UINT nKey) {
  // The log's user, trading date and address are refreshed before each read or write, since they
  // can change between calls.
  PrepareLog();
  return m_pLog->GetLogOrderMsgInfo(lines, nKey);
}

BOOL CTradeManger::GetLogInfo(CPtrArray& entries, int nKey) {
  PrepareLog();
  return m_pLog->GetLogInfo(entries, nKey);
}

int CTradeManger::LogOrderInfo(LOG_ORDERINFO* pEntry, LONG lKindMask) {
  PrepareLog();
  return m_pLog->LogOrderInfo(pEntry, lKindMask);
}

void CTradeManger::SetDataServerFront(LPCSTR lpszFront) {
  if (lpszFront == nullptr || *lpszFront == '\0') return;
  const CString address = CCommRcvDataManCTPSvrThread::GetLocalAddressFor(lpszFront);
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (std::sscanf(address.GetString(), "%u.%u.%u.%u", &a, &b, &c, &d) == 4 && a < 256 && b < 256 && c < 256 &&
      d < 256) {
    m_ip[0] = static_cast<BYTE>(a);
    m_ip[1] = static_cast<BYTE>(b);
    m_ip[2] = static_cast<BYTE>(c);
    m_ip[3] = static_cast<BYTE>(d);
  }
}

CString CTradeManger::GetMyIp() const {
  CString text;
  text.Format("%03d.%03d.%03d.%03d", m_ip[0], m_ip[1], m_ip[2], m_ip[3]);
  return text;
}

BOOL CTradeManger::GetMyNetworkInfo() {
  WSAData data;
  if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return FALSE;
  BOOL found = FALSE;
  char host[256] = {};
  namespace ws = platform::ws;
  ws::addrinfo hints{};
  hints.ai_family = AF_INET;
  ws::addrinfo* list = nullptr;
  // One byte less than the buffer is offered, so the zeroed last byte terminates a long host name.
  // The address list is freed inside this branch because it exists only after getaddrinfo
  // succeeds.
  if (gethostname(host, sizeof host - 1) == 0 && ws::getaddrinfo(host, nullptr, &hints, &list) == 0) {
    for (const ws::addrinfo* a = list; a != nullptr && !found; a = a->ai_next) {
      if (a->ai_family != AF_INET || a->ai_addr == nullptr) continue;
      const auto* in =
          reinterpret_cast<const BYTE*>(&reinterpret_cast<const ws::sockaddr_in*>(a->ai_addr)->sin_addr);
      if (in[0] == 127 || (in[0] | in[1] | in[2] | in[3]) == 0) continue;
      std::memcpy(m_ip, in, sizeof m_ip);
      found = TRUE;
    }
    ws::freeaddrinfo(list);
  }
  ::WSACleanup();
  return found;
}

BOOL CTradeManger::ExecConvSiseCode(LPCSTR lpszOrderNation, LPCSTR lpszOrderExchange, CString& strNation,
                                    CString& strExchange) {
  // Both results are overwritten even when the conversion fails, so callers must look at the
  // return value, which is true when neither code came out empty.
  strNation = CCodeTableMan::GetNationCodeByOrderNationCode(lpszOrderNation != nullptr ? lpszOrderNation : "");
  strExchange = CCodeTableMan::GetExchangeCodeByOrderExchangeCode(lpszOrderExchange != nullptr ? lpszOrderExchange : "");
  return !strNation.IsEmpty() && !strExchange.IsEmpty();
}

void CTradeManger::WriteProgramLog(const CString& line) {
  // SendMessage returns after the main window has handled the line, so the pointer into the string
  // stays valid for the whole call.
  if (m_hMain != nullptr) ::SendMessage(m_hMain, WM_TIV_WRITE_LOG, 0, reinterpret_cast<LPARAM>(line.GetString()));
}

// ---- accounts ----

namespace {

const KEJA_DETAIL* FindAccount(HWND hMain, const char* pszAccount) {
  if (hMain == nullptr || pszAccount == nullptr) return nullptr;
  const auto* table = reinterpret_cast<const KEJA_TABLE*>(::SendMessage(hMain, WM_TIV_GET_ACCOUNT_TABLE, 0, 0));
  if (table == nullptr || table->pRecords == nullptr) return nullptr;
  // At most 15 characters are read, and trailing blanks are dropped on both sides, so "123   "
  // matches a record holding "123". A blank account ends the search at once; otherwise it would
  // match a blank record.
  CString wanted = Field(pszAccount, 15);
  wanted.TrimRight();
  if (wanted.IsEmpty()) return nullptr;
  for (int i = 0; i < table->nCount; ++i) {
    CString number = Field(table->pRecords[i].szAccNo, sizeof table->pRecords[i].szAccNo);
    number.TrimRight();
    // The pointer leads into the table the main window supplied, not to a copy. The callers here
    // read what they need from it at once and do not keep it.
    if (number == wanted) return &table->pRecords[i];
  }
  return nullptr;
}

}  // namespace

// An account missing from the table still gets a kind, derived from its number;
// GetKejaDetailBrokerID answers an empty string in the same case.
char CTradeManger::GetKejaDetailKind(const char* pszAccount) {
  if (const KEJA_DETAIL* r = FindAccount(m_hMain, pszAccount)) return r->cKind;
  return orderbody::DerivedAccountKind(pszAccount);
}

CString CTradeManger::GetKejaDetailBrokerID(const char* pszAccount) {
  const KEJA_DETAIL* r = FindAccount(m_hMain, pszAccount);
  if (r == nullptr) return CString();
  CString broker = Field(r->szBrokerID, sizeof r->szBrokerID);
  broker.TrimRight();
  return broker;
}

LRESULT CTradeManger::GetCertUseMode() { return m_hMain ? ::SendMessage(m_hMain, kMsgCertUseMode, 0, 0) : 0; }

LRESULT CTradeManger::ConfirmSignaturePassword(HWND hWnd) {
  return m_hMain ? ::SendMessage(m_hMain, kMsgConfirmSignature, reinterpret_cast<WPARAM>(hWnd ? hWnd : m_hWnd), 0) : 0;
}

BOOL CTradeManger::IsManagedAccount(const char* pszAccount) {
  return m_pLedger ? m_pLedger->IsManagedAccount(pszAccount) : FALSE;
}

void CTradeManger::RegTivSpotScreen(CWnd* pWnd) {
  if (m_pLedger) m_pLedger->SetTivSpotScreen(pWnd);
}

void CTradeManger::RefreshAccountInfo(long nReserved, HWND hWnd, const char* pszAccount) {
  if (m_pLedger) m_pLedger->RefreshAccountInfo(nReserved, hWnd, pszAccount);
}

GWMICHE_ITEM* CTradeManger::GetUncontractItemOfOrderNumber(const char* pszAccount, const char* pszOrderNumber) {
  return m_pLedger ? m_pLedger->FindUncontractItem(pszAccount, pszOrderNumber) : nullptr;
}

void CTradeManger::ClearGawonJangMemory() {
  if (m_pLedger) m_pLedger->ClearMemory();
}

LRESULT CTradeManger::OnIsExistYdPosition(WPARAM wParam, LPARAM lParam) {
  if (wParam == 0 || lParam == 0) return 0;  // an instrument and "<kind>|<account>" are needed
  return m_pLedger ? m_pLedger->OnIsExistYdPosition(wParam, lParam) : 0;
}

// ---- requests ----

int CTradeManger::SendTrader(REQ_TRADE* pReq, int) {
  if (pReq == nullptr || m_hMain == nullptr) return 0;
  // The main window's answer is the result of the send, and the callers in this class take 1 as
  // sent. The call is synchronous, which lets SendWithBody pass a body that lives on the stack.
  return static_cast<int>(::SendMessage(m_hMain, WM_TIV_SEND_TRADE, reinterpret_cast<WPARAM>(pReq), 0));
}

void CTradeManger::Refuse(REQ_TRADE& req, int nCode, const CString& strMessage) {
  // This sends a notice and nothing more. The caller must have filled the request's head and
  // number beforehand and still has to return its own result.
  const CString text = traderequest::RefusalText(nCode, strMessage);
  if (m_hMain != nullptr)
    ::SendMessage(m_hMain, WM_TIV_SEND_TRADE_TEXT, reinterpret_cast<WPARAM>(&req), reinterpret_cast<LPARAM>(text.GetString()));
}

namespace {

// The request carries the body as its transaction while it is sent, and no longer after.
template <class Body>
int SendWithBody(CTradeManger& manager, REQ_TRADE& req, int nTrCode, Body& body) {
  req.nTrCode = nTrCode;
  req.nBodyLen = static_cast<int>(sizeof body);
  req.pBody = reinterpret_cast<BYTE*>(&body);
  const int result = manager.SendTrader(&req);
  // The body is a local of the calling method, so the request must not keep pointing at it once
  // the send is over.
  req.pBody = nullptr;
  return result;
}

}  // namespace

int CTradeManger::GetOrderSequenceNumber(ORDER_COMMONFRAME& frame) {
  // A positive number is kept, which makes repeated calls harmless: a frame numbered 57 stays 57,
  // while one holding 0 draws the next number and stores it in the frame.
  if (frame.nOrderSeqNo > 0) return frame.nOrderSeqNo;
  frame.nOrderSeqNo = SequenceCounter().Next(SplitMemory());
  return frame.nOrderSeqNo;
}

void CTradeManger::SendModCanOrderCommonFrame(REQ_TRADE& req, ORDER_COMMONFRAME& frame) {
  // The frame is forwarded before the cancel itself is sent, so it must already have its number;
  // ReqFuOptOrderCancel therefore calls GetOrderSequenceNumber first.
  if (m_hMain != nullptr) ::SendMessage(m_hMain, WM_TIV_FORWARD_TO_SYSTEM_ORDER_MAN, reinterpret_cast<WPARAM>(&frame), 0);
  req.nValue2 = frame.nScreenNo;
  req.nValue3 = frame.nOrderSeqNo;
}

int CTradeManger::ReqFuOptOrder(REQ_TRADE& req, ORDER_COMMONFRAME& frame) {
  CThostFtdcInputOrderField body{};
  if (orderbody::BuildNewOrder(frame, req.szBrokerID, orderbody::NextOrderRef(), &body) != orderbody::kBuilt) return 0;
  req.nValue3 = GetOrderSequenceNumber(frame);
  const int result = SendWithBody(*this, req, orders::kTrNewOrder, body);
  // OnNotifyRcvMainTrade settles this entry by the order's record or by an error answer with the
  // same number and requesting window. An order that was not sent must not be entered, as no
  // answer would come for it.
  if (result == 1) m_pending.Sent(req, body, frame);  // until its answer
  return result;
}

int CTradeManger::ReqFuOptOrderCancel(REQ_TRADE& req, ORDER_COMMONFRAME& frame) {
  CThostFtdcInputOrderActionField body{};
  if (orderbody::BuildOrderAction(frame, req.szBrokerID, &body) != orderbody::kBuilt) return 0;
  GetOrderSequenceNumber(frame);
  SendModCanOrderCommonFrame(req, frame);
  return SendWithBody(*this, req, orders::kTrOrderAction, body);
}

int CTradeManger::ReqExecOrder(REQ_TRADE& req, ORDER_COMMONFRAME& frame) {
  CThostFtdcInputExecOrderField body{};
  if (orderbody::BuildExercise(frame, req.szBrokerID, orderbody::NextOrderRef(), &body) != orderbody::kBuilt) return 0;
  // Exercises get no number here and are not entered in m_pending; the result handler consults
  // m_pending for new-order results alone.
  return SendWithBody(*this, req, orders::kTrExercise, body);
}

int CTradeManger::ReqExecOrderCancel(REQ_TRADE& req, ORDER_COMMONFRAME& frame) {
  CThostFtdcInputExecOrderActionField body{};
  if (orderbody::BuildExerciseCancel(frame, req.szBrokerID, &body) != orderbody::kBuilt) return 0;
  return SendWithBody(*this, req, orders::kTrExerciseCancel, body);
}

int CTradeManger::OnSendJumun(WPARAM wParam, LPARAM lParam) {
  auto* pReq = reinterpret_cast<REQ_TRADE*>(lParam);
  if (pReq == nullptr) return 0;
  // Queries go one of three ways by wParam. The bypass value is copied into nValue3, by which the
  // result handler later lets the answer past the ledger; 1000 is sent on unmarked; any other
  // value leaves the query to the ledger. Other transactions go straight out.
  if (pReq->nTrCode >= orders::kTrQueryPositions && pReq->nTrCode <= orders::kTrQueryExercises) {
    if (wParam == static_cast<WPARAM>(orders::kSeqLedgerBypass)) {
      pReq->nValue3 = orders::kSeqLedgerBypass;
    } else if (wParam != 1000) {
      if (m_pLedger) m_pLedger->TransData(static_cast<UINT>(wParam), pReq);
      return 3;
    }
  }
  return SendTrader(pReq) == 1 ? 3 : 0;
}

int CTradeManger::Dispatch(REQ_TRADE& req, ORDER_COMMONFRAME& frame) {
  switch (frame.nOrderKind) {
    case ORDERKIND_CANCEL:
      return ReqFuOptOrderCancel(req, frame);
    case ORDERKIND_MODIFY: {
      ordermemory::CModifyOrderMemMan& modifies = ModifyMemory();
      const std::string ref = RefKey(frame.szTargetOrderRef, sizeof frame.szTargetOrderRef);
      // A target is identified by front, session and reference together. A second modify of it is
      // refused while the first still waits, since one target can have one stored replacement.
      if (modifies.Find(frame.nTargetFrontNo, frame.nTargetSessionNo, ref.c_str()) >= 0) {
        // Handled: the sender keeps the frame's number and learns of the refusal by notice.
        req.nValue3 = GetOrderSequenceNumber(frame);
        Refuse(req, orders::kRefuseModifyPending, tradewatch::ManagerText(tradewatch::kTextModifyPending));
        return kModifyPendingRefused;
      }
      ORDER_COMMONFRAME stored = frame;  // the number and the window as sent, no password
      // A modify goes out as a cancel of its target. The stored frame waits in the modify memory
      // until OnNotifyRcvMainTrade sees an order record that calls for the replacement, which it
      // then passes to SendFrame.
      const int result = ReqFuOptOrderCancel(req, frame);
      if (result == 1) {
        // The copy was taken before the cancel, which may have drawn a number for the frame, so
        // the number is carried over here.
        stored.nOrderSeqNo = frame.nOrderSeqNo;
        std::memset(stored.szPassword, ' ', sizeof stored.szPassword);
        modifies.Add(frame.nTargetFrontNo, frame.nTargetSessionNo, ref.c_str(), stored);
      }
      return result;
    }
    case ORDERKIND_BUY_OPEN:
    case ORDERKIND_SELL_CLOSE:
    case ORDERKIND_SELL_OPEN:
    case ORDERKIND_BUY_CLOSE:
      return ReqFuOptOrder(req, frame);
    case ORDERKIND_EXERCISE:
      return ReqExecOrder(req, frame);
    case ORDERKIND_EXERCISE_CANCEL:
      return ReqExecOrderCancel(req, frame);
    default:
      return 0;
  }
}

int CTradeManger::OnSendIntegrationOrder(WPARAM, LPARAM lParam) {
  auto* pFrame = reinterpret_cast<ORDER_COMMONFRAME*>(lParam);
  if (pFrame == nullptr) return 0;
  // A frame that did not go out keeps the caller's number, so that a sender of several
  // frames tells the sent ones by their new numbers.
  const int nCallerSeqNo = pFrame->nOrderSeqNo;
  // For example, a frame arriving with 0 may draw 57 for its refusal notice; the notice carries
  // 57, but the caller gets 0 back because the result is not 3.
  const int result = SendFrame(*pFrame, FALSE);
  if (result != 3) pFrame->nOrderSeqNo = nCallerSeqNo;
  return result;
}

// Answers 3 when the frame went out or a pending modify refused it, 0 when it was dropped, and a
// check's own code when a check stopped it. With bContinuation set, for later pieces of a split,
// the questions to the user are skipped but the price, quantity and mis-order checks run again.
int CTradeManger::SendFrame(ORDER_COMMONFRAME& frame, BOOL bContinuation) {
  if (frame.nOrderKind == ORDERKIND_CHECK_PASSWORD)
    return ordercheck::CheckAccountPassword(frame, m_hMain, tradewatch::ManagerText(tradewatch::kTextWrongPassword));
  // Nothing after the password check needs the password; copies kept for later pieces
  // and replacements never hold it.
  std::memset(frame.szPassword, ' ', sizeof frame.szPassword);

  if (frame.pCodeTable == nullptr) return 0;
  if (frame.pCodeTable->cInstKind != '4' && frame.pCodeTable->cInstKind != '6') return 0;
  if (frame.nRepeatCount < 1) frame.nRepeatCount = 1;
  // The caller's hedge mode is overwritten from the settings on each pass, so later pieces and
  // replacements follow the setting in force when they are sent.
  frame.nHedgeMode = m_orderSet.common.nHedge == 0 ? orders::kHedgeHedge : orders::kHedgeSpeculation;

  // The contract the order goes to is settled before the user confirms it and before the
  // check, so that both see what goes out.
  {
    const CString code = Field(frame.pCodeTable->szCode, sizeof frame.pCodeTable->szCode);
    const CString latest = CCodeTableMan::GetLatestCode(code);
    if (!latest.IsEmpty() && latest != code) {
      const CString exchange = Field(frame.pCodeTable->szExchangeId, sizeof frame.pCodeTable->szExchangeId);
      // If the later code has no record on the same exchange, the frame keeps its original
      // contract.
      if (CODE_TABLE* pLater = CCodeTableMan::GetCodeRecord(latest, exchange)) frame.pCodeTable = pLater;
    }
  }

  const CString broker = GetKejaDetailBrokerID(frame.szAccountNo);
  REQ_TRADE req;

  // A price the market does not take never leaves, whatever the order settings say; the
  // user is not asked to confirm it.
  if (ordercheck::HasCheckedPrice(frame)) {
    const ordercheck::DAY_LIMITS limits = ordercheck::DayLimitsScaled(m_hMain, m_hWnd, frame.pCodeTable);
    const ordercheck::PriceFault fault = ordercheck::CheckOrderPrice(frame.pCodeTable, frame.nPrice, limits);
    if (fault != ordercheck::kPriceAllowed) {
      // The refusal is numbered before the head is built, so that the notice can be matched to
      // this frame. The later checks follow the same order.
      GetOrderSequenceNumber(frame);
      traderequest::BuildTradeHead(frame, broker, req);
      req.nValue3 = frame.nOrderSeqNo;
      Refuse(req, tradewatch::kRefusePriceNotAllowed,
             ordercheck::PriceRefusalText(fault, frame.pCodeTable, frame.nPrice, limits));
      return ordercheck::kCheckPriceBand;
    }
  }

  // A new order for 0 lots stops here, as does a partial modify for 0; cancels and exercises pass
  // whatever their quantity says.
  if (QuantityGoesOut(frame) && frame.nQty <= 0) {
    GetOrderSequenceNumber(frame);
    traderequest::BuildTradeHead(frame, broker, req);
    req.nValue3 = frame.nOrderSeqNo;
    Refuse(req, orders::kRefuseErroneousOrder,
           ordercheck::MisOrderRefusalText(frame.nRepeatCount, tradewatch::ManagerText(tradewatch::kTextMisOrder)));
    return ordercheck::kCheckQuantity;
  }

  const int nMax = MaxPerOrder(frame.pCodeTable);
  const HWND hReqWnd = frame.nReqWnd != 0 ? gateway::IntToHandle(frame.nReqWnd) : nullptr;
  // A requesting window that has closed in the meantime cannot own a dialog, so the trade
  // manager's own window steps in.
  const HWND hOwner = hReqWnd != nullptr && ::IsWindow(hReqWnd) ? hReqWnd : m_hWnd;
  // With a limit of 100, an order for 250 is a package and one for 100 is not. A limit of 0 makes
  // no package.
  const BOOL bPackage = IsNewOrderKind(frame.nOrderKind) && nMax > 0 && frame.nQty > nMax;
  // A split into very many orders is questioned before anything else is shown of it; a
  // no leaves nothing behind.
  if (!bContinuation && bPackage) {
    const long long nPieces = ordercheck::SplitPieceCount(frame.nQty, nMax);
    if (nPieces > ordercheck::kSplitAskAbove &&
        ConfirmLargeSplit(hOwner, ordercheck::LargeSplitQuestion(frame.nQty, nPieces)) != 1)
      return 0;
  }
  if (!bContinuation &&
      (frame.cConfirmMode == '2' || (frame.cConfirmMode == '1' && m_orderSet.common.nEnterWnd == 1))) {
    // Other results keep arriving while the user decides; nothing of this frame is
    // stored before the answer.
    if (ConfirmOrder(hOwner, frame, bPackage) != 1) return 0;
  }

  // This also runs for continued pieces. If one fails, the result handler sees an answer other
  // than 3, removes the split and reports the unsent lots.
  if (IsNewOrderKind(frame.nOrderKind) && frame.cErrOrderCheck == '1') {
    const int check = ordercheck::CheckMisOrder(frame, m_orderSet.fuopt, m_hMain, m_hWnd);
    if (check != ordercheck::kCheckPassed) {
      GetOrderSequenceNumber(frame);
      traderequest::BuildTradeHead(frame, broker, req);
      req.nValue3 = frame.nOrderSeqNo;
      Refuse(req, orders::kRefuseErroneousOrder,
             ordercheck::MisOrderRefusalText(frame.nRepeatCount, tradewatch::ManagerText(tradewatch::kTextMisOrder)));
      return check;
    }
  }

  // Cancels, modifies and exercises keep this value, so the split clean-up further down does not
  // apply to them.
  ordermemory::StartResult start = ordermemory::kSendWhole;
  if (IsNewOrderKind(frame.nOrderKind)) {
    // Splitting starts after every question and check, so an order declined or refused earlier
    // leaves no entry in the split memory.
    start = ordermemory::StartOrder(frame, nMax, bContinuation, SplitMemory(), SequenceCounter());
    if (start == ordermemory::kNumberTaken || start == ordermemory::kNoNumber) {
      traderequest::BuildTradeHead(frame, broker, req);
      Refuse(req, tradewatch::kRefuseSplitNumberTaken, tradewatch::ManagerText(tradewatch::kTextSplitNumberTaken));
      return 0;
    }
  }

  // The head is built again from the frame as StartOrder left it, not from what the user
  // originally entered.
  traderequest::BuildTradeHead(frame, broker, req);
  const int sent = Dispatch(req, frame);
  // The user already has the refusal notice, so the sender is told the frame was handled; it is
  // not logged as a sent order.
  if (sent == kModifyPendingRefused) return 3;
  if (sent != 1) {
    // Later pieces are released by the result of the one before. If the first did not go out, no
    // result will come, so the entry is removed. A failed later piece is cleaned up by
    // OnNotifyRcvMainTrade instead.
    if (start == ordermemory::kSendFirstPiece) {
      const int pos = SplitMemory().Find(frame.nOrderSeqNo);
      if (pos >= 0) SplitMemory().Remove(pos);
    }
    return 0;
  }
  // Logging comes after the send, so the order log holds frames that went out; the password field
  // was blanked at the start.
  PrepareLog();
  m_pLog->LogTradeInfo(orderlog::kMaskTradeManager, frame);
  return 3;
}
