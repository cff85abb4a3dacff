// The local ledger window: request items, queries towards the trade connection, relayed
// answers, funds queries, the 2-second timer with its refreshes and time-outs.
#include "tradewatch/ledger.h"

#include <algorithm>
#include <cstring>

#include "ThostFtdcUserApiStruct.h"
#include "autoengine/wrapspotcore.h"
#include "basekit/rtreceiver.h"
#include "basekit/rtstart.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "ledger/fixedfields.h"

namespace {

constexpr UINT kMsgPostedNotice = WM_APP + 0x24;  // a querying notice waiting for delivery
constexpr UINT kQueryingText = 63145;
constexpr UINT kNoDataText = 60153;
constexpr size_t kHeadLen = sizeof(TRADE_NOTIFY_HEADER);
constexpr int kResultNoRecords = 10001;  // the exchange API's query answer without records

// Falls back to the built-in text when the string resource is missing or empty, so the notices
// always have something to show.
CString Text(UINT nID, const char* fallback) {
  CString s;
  if (!s.LoadString(nID) || s.IsEmpty()) s = fallback;
  return s;
}

using fixedfields::Field;
using fixedfields::Put;

// A notice header of blanks with the fields the ledger writes. The TR code goes into both
// the notice kind and the TR code field: a reader of either finds the query's code.
TRADE_NOTIFY_HEADER BlankHead(const GawonItem& item, HWND hWnd, int nComposed, int nResult, int nLen) {
  TRADE_NOTIFY_HEADER h;
  std::memset(&h, ' ', sizeof h);
  h.nReqWnd = gateway::HandleToInt(hWnd);
  h.nOrderSeqNo = nComposed;
  h.nNoticeKind = item.nTrCode;
  h.nTrCode = item.nTrCode;
  h.nResult = nResult;
  std::memcpy(h.szBrokerID, item.szBrokerID, 11);
  std::memcpy(h.szAccountID, item.szAccount, 16);
  h.nDataLen = nLen;
  return h;
}

// Transmitter divides by this size. TransData admits just the four codes listed, so 0 is not
// reached; a further query code needs its case here as well.
int RecordSize(int nTrCode) {
  switch (nTrCode) {
    case orders::kTrQueryPositions: return sizeof(CThostFtdcInvestorPositionField);
    case orders::kTrQueryOrders: return sizeof(CThostFtdcOrderField);
    case orders::kTrQueryFills: return sizeof(CThostFtdcTradeField);
    case orders::kTrQueryExercises: return sizeof(CThostFtdcExecOrderField);
    default: return 0;
  }
}

// The query structures share the broker and investor fields, so one template fills them all.
// Whatever else they hold stays zero, which leaves the query without further filters.
template <class Query>
std::vector<BYTE> QueryBody(const GawonItem& item) {
  Query q{};
  Put(q.BrokerID, sizeof q.BrokerID, item.szBrokerID, 11);
  Put(q.InvestorID, sizeof q.InvestorID, item.szAccount, sizeof q.InvestorID - 1);
  const auto* p = reinterpret_cast<const BYTE*>(&q);
  return std::vector<BYTE>(p, p + sizeof q);
}

// Without a main window the result is 0, which the caller cannot tell from a handler that returned
// 0.
LRESULT SendToMain(HWND hMain, UINT msg, WPARAM wParam, void* p) {
  if (hMain == nullptr || !::IsWindow(hMain)) return 0;
  return ::SendMessage(hMain, msg, wParam, reinterpret_cast<LPARAM>(p));
}

// A window that asks twice for the same data stands in the list once and so gets one answer.
void AddOnce(std::vector<HWND>& list, HWND h) {
  if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
}

}  // namespace

// A querying notice owned by its posted message until it is delivered.
struct CGawonManager::PostedNotice {
  // The posted message carries this number rather than a pointer. If the list was cleared in
  // between, the number finds nothing and the message has no effect.
  int nId;
  HWND hTarget;
  TRADE_NOTIFY_HEADER head;
  CString strText;
};

BEGIN_MESSAGE_MAP(CGawonManager, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_MESSAGE(WM_TIV_LEDGER_ANSWER, &CGawonManager::OnReqGawonjang)
  ON_MESSAGE(WM_TIV_MAINFRAME_REQUEST, &CGawonManager::OnBroadCastingMsg)
  ON_MESSAGE(WM_TIV_LEDGER_PRICE_READY, &CGawonManager::OnThreadReturn)
  ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &CGawonManager::OnNotifyDeposit)
  ON_MESSAGE(kMsgPostedNotice, &CGawonManager::OnQueryingNotice)
END_MESSAGE_MAP()

CGawonManager::CGawonManager()
    : m_strQuerying(Text(kQueryingText, "查询中...")), m_strNoData(Text(kNoDataText, "无查询内容.")) {}

CGawonManager::~CGawonManager() {
  // The window has to go while this object is still whole, so that OnDestroy runs with its members
  // alive. The second clearing covers a ledger whose window was never created.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  ClearMemory();
}

BOOL CGawonManager::CreateLedger(CWnd* pParent, HWND hMain) {
  m_hMain = hMain;
  // A child window of zero size: it is there for its messages and its timer, not to be seen.
  return Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), pParent, ledger::kLedgerCtrlId);
}

HWND CGawonManager::MainWnd() const {
  if (m_hMain != nullptr) return m_hMain;
  CWnd* pMain = AfxGetMainWnd();
  return pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
}

int CGawonManager::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The receiver is optional. If none can be created, the window still comes up and the queries
  // still work.
  if (auto* p = basekit::CreateQuoteReceiver(this, WM_TIV_LEDGER_PRICE_READY)) {
    p->ResumeThread();
    m_pRcvThread = p;
  }
  SetTimer(ledger::kTimerId, ledger::kTimerMs, nullptr);
  return 0;
}

void CGawonManager::OnDestroy() {
  // Price updates stop first, then the receiver thread, then the timer, and only after that are
  // the items and books cleared.
  SiseHogaAutoUpdateOFF();
  if (m_pRcvThread != nullptr) {
    // Unregisters, drops the buffer and lets the worker end by itself: nothing waits here.
    m_pRcvThread->StopThread();
    m_pRcvThread = nullptr;
  }
  KillTimer(ledger::kTimerId);
  ClearMemory();
  // Querying notices not yet delivered are dropped; their messages go with the window.
  m_posted.clear();
  CWnd::OnDestroy();
}

void CGawonManager::ClearMemory() {
  m_items.clear();
  m_prices.clear();
  LibClearAll();
}

// Broker and account are compared as text up to a NUL or the field width, so both arguments must
// be terminated or fill their 11 and 16 bytes.
GawonItem* CGawonManager::FindItem(int nTrCode, const char* pszBroker, const char* pszAccount) const {
  for (const auto& p : m_items)
    if (p->nTrCode == nTrCode && std::strncmp(p->szBrokerID, pszBroker, 11) == 0 &&
        std::strncmp(p->szAccount, pszAccount, 16) == 0)
      return p.get();
  return nullptr;
}

bool CGawonManager::HasItem(const GawonItem* pItem) const {
  for (const auto& p : m_items)
    if (p.get() == pItem) return true;
  return false;
}

// True means that a new item was made and its query sent. False covers a refused request as well
// as one joined to an existing item, so it is no sign of failure by itself.
bool CGawonManager::TransData(UINT nWParam, REQ_TRADE* pReq) {
  if (pReq == nullptr || pReq->nTrCode < orders::kTrQueryPositions || pReq->nTrCode > orders::kTrQueryExercises ||
      pReq->pBody == nullptr || pReq->nBodyLen < 24)
    return false;
  auto item = std::make_unique<GawonItem>();
  item->nTrCode = pReq->nTrCode;
  item->bOneShot = pReq->nTrCode == orders::kTrQueryFills ? 1 : 0;
  // The body starts with 11 bytes of broker and 13 bytes of investor ID, which is why at least 24
  // bytes are required above.
  Put(item->szBrokerID, 11, reinterpret_cast<const char*>(pReq->pBody), 11);
  Put(item->szAccount, 16, reinterpret_cast<const char*>(pReq->pBody) + 11, 13);
  const HWND hWnd = gateway::IntToHandle(pReq->nReqWnd);
  GawonItem* e = FindItem(item->nTrCode, item->szBrokerID, item->szAccount);
  if (e == nullptr) {
    item->serverWaiters.push_back(hWnd);
    // The reference is taken before the pointer moves into the list. The item itself stays where
    // it is on the heap, so it remains valid.
    GawonItem& added = *item;
    m_items.push_back(std::move(item));
    // The item is in the list before its query goes out, because ReceiveAnswer finds the item
    // there by its number.
    PacketSendData(added, pReq->szReqTag);
    return true;
  }
  AddOnce(e->serverWaiters, hWnd);
  // A query already out is not sent twice. The window has joined the waiting list, so it gets that
  // answer, and until then a notice that the query is running.
  if (e->bWaiting) {
    PostQueryingNotice(*e, hWnd);
  } else if (e->nTrCode == orders::kTrQueryFills || nWParam != ledger::kAnswerFromBooks) {
    PacketSendData(*e, pReq->szReqTag);
  } else if (LibHasAccount(e->nTrCode, e->szBrokerID, e->szAccount)) {
    // Each post stands for one entry, and SendToScreen takes one from the front, so the windows
    // are answered in the order they asked. Duplicates are allowed here.
    e->bookWaiters.push_back(hWnd);
    PostMessage(WM_TIV_LEDGER_ANSWER, reinterpret_cast<WPARAM>(e), 0);
  } else {
    PacketSendData(*e, pReq->szReqTag);
  }
  return false;
}

void CGawonManager::PostQueryingNotice(const GawonItem& item, HWND hWnd) {
  auto n = std::make_unique<PostedNotice>();
  n->nId = ++m_nPostedSeq;
  n->hTarget = hWnd;
  n->strText = m_strQuerying;
  n->head = BlankHead(item, hWnd, 1, -1, m_strQuerying.GetLength());
  m_posted.push_back(std::move(n));
  // If the post fails nobody would ever collect the notice, so the one just added is taken off
  // again.
  if (!PostMessage(kMsgPostedNotice, static_cast<WPARAM>(m_nPostedSeq), 0)) m_posted.pop_back();
}

LRESULT CGawonManager::OnQueryingNotice(WPARAM wParam, LPARAM) {
  for (auto it = m_posted.begin(); it != m_posted.end(); ++it) {
    if ((*it)->nId != static_cast<int>(wParam)) continue;
    // The notice leaves the list before it is sent: the window may ask the ledger for data while
    // handling it and so add to the list.
    std::unique_ptr<PostedNotice> n = std::move(*it);
    m_posted.erase(it);
    if (::IsWindow(n->hTarget))
      ::SendMessage(n->hTarget, WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&n->head),
                    reinterpret_cast<LPARAM>(n->strText.GetString()));
    break;
  }
  return 0;
}

void CGawonManager::PacketSendData(GawonItem& item, const char* pszKey) {
  item.pieces.clear();
  // The number travels in the window field of the request and comes back in the answer's header. A
  // new one also means that answers to the item's earlier query no longer match.
  item.nSeq = m_nSeq++;
  item.bWaiting = 1;
  REQ_TRADE req;
  InitTradeRequest(req);
  // The full tag width is copied without looking for a NUL, so pszKey must point to at least that
  // many readable bytes.
  std::memcpy(req.szReqTag, pszKey, sizeof req.szReqTag);
  req.nReqWnd = item.nSeq;
  req.nTrCode = item.nTrCode;
  req.nValue3 = -1;
  req.cFlag1 = ' ';
  std::memcpy(req.szBrokerID, item.szBrokerID, 11);
  std::memcpy(req.szUserID, item.szAccount, 16);
  std::vector<BYTE> body;
  switch (item.nTrCode) {
    case orders::kTrQueryPositions: body = QueryBody<CThostFtdcQryInvestorPositionField>(item); break;
    case orders::kTrQueryOrders: body = QueryBody<CThostFtdcQryOrderField>(item); break;
    case orders::kTrQueryFills: body = QueryBody<CThostFtdcQryTradeField>(item); break;
    default: body = QueryBody<CThostFtdcQryExecOrderField>(item); break;
  }
  req.nBodyLen = static_cast<int>(body.size());
  // The request only points to the body. That holds because SendToMain returns after the main
  // window has handled the message.
  req.pBody = body.data();
  item.dwSent = ::GetTickCount();
  SendToMain(MainWnd(), WM_TIV_SEND_ORDER, ledger::kSendDirect, &req);
}

void CGawonManager::RequireDepositInfo(GawonItem& item) {
  REQ_TRADE req;
  InitTradeRequest(req);
  // Here the ledger's own window is the requester, so the funds answer goes to OnNotifyDeposit and
  // not through the numbered items.
  req.nReqWnd = gateway::HandleToInt(GetSafeHwnd());
  req.nTrCode = books::kTrFunds;
  std::memcpy(req.szBrokerID, item.szBrokerID, 11);
  std::memcpy(req.szUserID, item.szAccount, 16);
  CThostFtdcQryTradingAccountField q{};
  Put(q.BrokerID, sizeof q.BrokerID, item.szBrokerID, 11);
  Put(q.InvestorID, sizeof q.InvestorID, item.szAccount, sizeof q.InvestorID - 1);
  req.nBodyLen = sizeof q;
  req.pBody = reinterpret_cast<BYTE*>(&q);
  // Only a result of 3 clears the mark. Called from OnTimer the mark is cleared in any case, so a
  // query is not repeated from there.
  if (SendToMain(MainWnd(), WM_TIV_SEND_ORDER, 0, &req) == 3) {
    item.bFundsPending = 0;
    item.dwFundsAt = 0;
  }
}

void CGawonManager::WaitReqDeposit(const TRADE_NOTIFY_HEADER& head) {
  if (head.nNoticeKind != orders::kNoticeOrderAnswer) return;
  // A header whose broker starts with a NUL or a blank names none, and then the account alone
  // decides.
  const bool anyBroker = head.szBrokerID[0] == '\0' || head.szBrokerID[0] == ' ';
  for (const auto& p : m_items)
    if (!p->serverWaiters.empty() && p->nTrCode == orders::kTrQueryPositions &&
        std::strncmp(p->szAccount, head.szAccountID, 16) == 0 &&
        (anyBroker || std::strncmp(p->szBrokerID, head.szBrokerID, 11) == 0)) {
      p->bFundsPending = 1;
      p->dwFundsAt = ::GetTickCount();
    }
}

bool CGawonManager::OnNotifyTrade(TRADE_NOTIFY_HEADER* pHead, void* pData, bool, const char* pszTradeID) {
  if (pHead == nullptr) return true;
  const int kind = pHead->nNoticeKind;
  // The four query codes are treated as one range from positions to exercises, as in TransData. A
  // code placed in between would be taken for a query answer.
  if (kind >= orders::kTrQueryPositions && kind <= orders::kTrQueryExercises)
    ReceiveAnswer(pHead, pData);
  else if (kind == orders::kNoticeOrderAnswer || kind == orders::kNoticeFill)
    ApplyOrderNotice(pHead, static_cast<RCV_CONTRACT*>(pData), pszTradeID);
  return true;
}

void CGawonManager::ReceiveAnswer(TRADE_NOTIFY_HEADER* pHead, void* pData) {
  GawonItem* item = nullptr;
  // The window field holds the query number, not a window. TimeOut sets an item's number to -1, so
  // an answer that comes too late finds no item and is dropped.
  for (auto it = m_items.rbegin(); it != m_items.rend() && item == nullptr; ++it)
    if ((*it)->nSeq == pHead->nReqWnd) item = it->get();
  if (item == nullptr) return;  // late (timed out) or unknown
  if (pHead->nResult != 0) {
    // An error (a refused or timed-out query): the windows hear of it, the books stay.
    item->bWaiting = 0;
    item->pieces.clear();
    TRADE_NOTIFY_HEADER h = *pHead;
    std::vector<HWND> keep;
    for (HWND w : item->serverWaiters) {
      if (!::IsWindow(w)) continue;
      h.nReqWnd = gateway::HandleToInt(w);
      const LRESULT r = ::SendMessage(w, WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&h),
                                      reinterpret_cast<LPARAM>(pData));
      // Closed windows drop out here. For a one-shot query so does a window that returned 0; for
      // the others the return value does not matter.
      if (!(item->bOneShot && r == 0)) keep.push_back(w);
    }
    item->serverWaiters = keep;
    // Other errors keep the book; the exchange API's answer without records ("No data") is
    // an empty book, which later orders and fills of the account then find.
    if (pHead->nResult == kResultNoRecords &&
        (item->nTrCode == orders::kTrQueryPositions || item->nTrCode == orders::kTrQueryOrders)) {
      TRADE_NOTIFY_HEADER empty = *pHead;
      empty.nResult = books::kResultEmptyAnswer;
      empty.nDataLen = 0;
      // The book is stored under the item's broker and account, whatever the error header carries
      // in those fields.
      std::memcpy(empty.szBrokerID, item->szBrokerID, 11);
      std::memcpy(empty.szAccountID, item->szAccount, 16);
      const bool refresh = std::strncmp(pHead->szReqTag, ledger::kRefreshKey, sizeof ledger::kRefreshKey) == 0;
      LibRcvQueryData(&empty, nullptr, refresh ? TRUE : FALSE);
    }
    // A failed fills query gives up its item altogether. This comes last because the item pointer
    // is invalid afterwards.
    if (item->nTrCode == orders::kTrQueryFills)
      m_items.erase(std::find_if(m_items.begin(), m_items.end(), [&](const auto& p) { return p.get() == item; }));
    return;
  }
  const auto* data = static_cast<const BYTE*>(pData);
  const int len = std::max(0, int{pHead->nDataLen});  // a copy: the field is not aligned
  // Null data gives an empty piece. Transmitter skips it and arrives at an answer with count 0.
  item->pieces.emplace_back(data, data + (data != nullptr ? len : 0));
  const bool refresh = std::strncmp(pHead->szReqTag, ledger::kRefreshKey, sizeof ledger::kRefreshKey) == 0;
  Transmitter(*item, *pHead);
  // The item of a fills query stays listed but without windows. The next request finds it and
  // sends a new query, as fills are never answered from the books.
  if (item->bOneShot) item->serverWaiters.clear();
  if (refresh) {
    GW_UPDATEDATA notice;
    // After a refresh the windows get only the rows that changed. Both flags are false and the
    // notice has no order rows, so it schedules no further refresh or funds query.
    if (ledger::FillJangoUpdateData(*pHead, notice)) SendGWUpdateData(notice, false, false);
    ledger::ClearGWUpdateData(notice);
  }
  // Every successful positions answer, refresh or not, is followed by a query for the account's
  // funds.
  if (item->nTrCode == orders::kTrQueryPositions) RequireDepositInfo(*item);
}

void CGawonManager::Transmitter(GawonItem& item, const TRADE_NOTIFY_HEADER& head) {
  const int size = RecordSize(item.nTrCode);
  int count = 0;
  // The first 4 bytes are kept free for the total, known only after the loop. Pieces of 3 and 2
  // records make one body with count 5.
  std::vector<BYTE> body(4);
  for (const auto& piece : item.pieces) {
    if (piece.size() < 4) continue;
    int n = 0;
    std::memcpy(&n, piece.data(), 4);
    // A piece that claims more records than it carries gives the ones it carries.
    n = std::max(0, std::min<int>(n, static_cast<int>((piece.size() - 4) / size)));
    // The count is already capped by the piece's length: one that claims 5 records but has room
    // for 3 adds 3, so the copy stays inside the piece.
    body.insert(body.end(), piece.begin() + 4, piece.begin() + 4 + static_cast<ptrdiff_t>(n) * size);
    count += n;
  }
  std::memcpy(body.data(), &count, 4);
  // Prices are taken over before the windows hear of the positions, so a window that asks for a
  // price on the notice finds one.
  if (item.nTrCode == orders::kTrQueryPositions) RemakeJango(body.data(), static_cast<int>(body.size()));
  const bool refresh = std::strncmp(head.szReqTag, ledger::kRefreshKey, sizeof ledger::kRefreshKey) == 0;
  // Answers to one-shot queries go to the windows only and are not kept in the books.
  if (!item.bOneShot) {
    TRADE_NOTIFY_HEADER h = head;
    h.nDataLen = static_cast<int>(body.size());
    std::memcpy(h.szBrokerID, item.szBrokerID, 11);
    std::memcpy(h.szAccountID, item.szAccount, 16);
    LibRcvQueryData(&h, body.data(), refresh ? TRUE : FALSE);
    // A refresh ends here without the full answer going to the windows; ReceiveAnswer sends them
    // the changed rows instead. Since SendToScreen is skipped, the waiting state is reset here.
    if (refresh) {
      item.pieces.clear();
      item.bWaiting = 0;
      return;
    }
  }
  SendToScreen(body.data(), item, static_cast<int>(body.size()), false, false, head.szReqTag);
  // The empty symbol makes this an update for the account as a whole rather than for one
  // instrument.
  if (item.nTrCode == orders::kTrQueryPositions) SendSpotUpdate(item.szBrokerID, item.szAccount, CString(), ledger::kSpotPositions);
}

void CGawonManager::RemakeJango(const BYTE* pBody, int nLen) {
  int count = 0;
  std::memcpy(&count, pBody, 4);
  // Both the count and the length limit the loop, so a record that is not fully in the body is not
  // read.
  for (int i = 0; i < count && 4 + (i + 1) * static_cast<int>(sizeof(CThostFtdcInvestorPositionField)) <= nLen; ++i) {
    CThostFtdcInvestorPositionField p;
    std::memcpy(&p, pBody + 4 + static_cast<size_t>(i) * sizeof p, sizeof p);
    // Rows without quantity neither set a price nor start price updates for their symbol.
    if (p.Position == 0) continue;
    const std::string symbol = Field(p.InstrumentID, sizeof p.InstrumentID);
    // The settlement price of the record replaces any price already remembered for the symbol.
    m_prices[symbol] = p.SettlementPrice;
    SiseHogaAutoUpdateON(symbol.c_str());
  }
}

BOOL CGawonManager::GetCurrentPrice(const char* pszSymbol, double& dPrice) const {
  // A null symbol is looked up as an empty one. When nothing is found, dPrice keeps the caller's
  // value.
  const auto it = m_prices.find(pszSymbol != nullptr ? pszSymbol : "");
  if (it == m_prices.end()) return FALSE;
  dPrice = it->second;
  return TRUE;
}

// In server mode every waiting window gets the answer; in book mode just the one at the front of
// the book list. The result tells whether windows still wait on the item. Pieces and waiting state
// are reset before any send, so a request made by a window meanwhile finds the item free.
bool CGawonManager::SendToScreen(const BYTE* pData, GawonItem& item, int nLen, bool bError, bool bBookMode,
                                 const char* pszKey) {
  item.pieces.clear();
  item.bWaiting = 0;
  if (!bBookMode) {
    // A copy: a window may leave the list while it takes its notice.
    const std::vector<HWND> windows = item.serverWaiters;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      if (!::IsWindow(*it)) {
        item.serverWaiters.erase(std::remove(item.serverWaiters.begin(), item.serverWaiters.end(), *it),
                                 item.serverWaiters.end());
        continue;
      }
      TRADE_NOTIFY_HEADER h = BlankHead(item, *it, -1, bError ? -1 : 0, nLen);
      // The tag of the query goes back with its answer. Answers from the books have none, so the
      // field stays blank.
      if (pszKey != nullptr) std::memcpy(h.szReqTag, pszKey, sizeof h.szReqTag);
      ::SendMessage(*it, WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&h), reinterpret_cast<LPARAM>(pData));
    }
  } else if (!item.bookWaiters.empty()) {
    const HWND w = item.bookWaiters.front();
    // Taken off before the send, so a further request by the same window during its notice queues
    // a new entry.
    item.bookWaiters.erase(item.bookWaiters.begin());
    if (::IsWindow(w)) {
      TRADE_NOTIFY_HEADER h = BlankHead(item, w, 1, bError ? -1 : 0, nLen);
      // A window that returns 0 for a book answer is taken off the server list too, and gets no
      // later change notices through this item.
      if (::SendMessage(w, WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&h), reinterpret_cast<LPARAM>(pData)) == 0) {
        const auto it = std::find(item.serverWaiters.begin(), item.serverWaiters.end(), w);
        if (it != item.serverWaiters.end()) item.serverWaiters.erase(it);
      }
    } else {
      item.serverWaiters.erase(std::remove(item.serverWaiters.begin(), item.serverWaiters.end(), w),
                               item.serverWaiters.end());
    }
  }
  return !item.serverWaiters.empty();
}

LRESULT CGawonManager::OnNotifyDeposit(WPARAM wParam, LPARAM lParam) {
  auto* pHead = reinterpret_cast<TRADE_NOTIFY_HEADER*>(wParam);
  if (pHead == nullptr || (pHead->nNoticeKind != books::kTrFunds && pHead->nTrCode != books::kTrFunds)) return 0;
  if (pHead->nResult != 0) return 1;
  const auto* body = reinterpret_cast<const BYTE*>(lParam);
  int count = 0;
  if (body != nullptr && pHead->nDataLen >= 4) std::memcpy(&count, body, 4);
  // The product is formed in 64 bits, so a huge count cannot wrap around and pass. A length under
  // 4 is turned down as well, since even 0 records need 4 bytes.
  if (count < 0 || static_cast<long long>(count) * books::kFundsRecordSize + 4 > pHead->nDataLen) return 1;
  // The funds are stored before the windows are told. The notice then goes to the windows of all
  // positions items, whichever account it is for, so a receiver has to look at the account itself.
  LibStoreDeposit(books::kTrFunds, body);
  for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
    if ((*it)->nTrCode != orders::kTrQueryPositions) continue;
    const std::vector<HWND> windows = (*it)->serverWaiters;
    for (auto w = windows.rbegin(); w != windows.rend(); ++w)
      if (::IsWindow(*w)) ::SendMessage(*w, WM_TIV_NOTIFY_TRADE, wParam, lParam);
  }
  return 0;
}

void CGawonManager::TimeOut(GawonItem& item) {
  item.pieces.clear();
  item.bWaiting = 0;
  // The item and its windows stay, so a later request can query again. Number -1 keeps the overdue
  // answer from being matched to it. The list of windows must not be empty, which OnTimer checks.
  item.nSeq = -1;
  const TRADE_NOTIFY_HEADER h = BlankHead(item, item.serverWaiters.front(), 1, -1, m_strNoData.GetLength());
  const std::vector<HWND> windows = item.serverWaiters;
  for (HWND w : windows)
    if (::IsWindow(w))
      ::SendMessage(w, WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&h),
                    reinterpret_cast<LPARAM>(m_strNoData.GetString()));
}

void CGawonManager::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != ledger::kTimerId) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  const DWORD now = ::GetTickCount();
  // PacketSendData copies a whole tag, so the key is placed in a zeroed buffer of 20 bytes first.
  char refreshKey[20] = {};
  std::memcpy(refreshKey, ledger::kRefreshKey, sizeof ledger::kRefreshKey);
  // An item does one thing per tick. A refresh that is due later holds back the funds query, which
  // the positions answer would bring anyway; while a query is out, funds and the time-out get
  // their turn.
  for (size_t i = m_items.size(); i-- > 0;) {
    GawonItem& item = *m_items[i];
    // A refresh sent while a window's query is out would take over the item's number and
    // drop that answer: it waits until the answer is in.
    if (item.bRefreshPending && item.dwRefreshAt != 0 && !item.bWaiting) {
      // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
      // 32 ms.
      if (now - item.dwRefreshAt >= ledger::kFollowUpMs) {
        item.bRefreshPending = 0;
        item.dwRefreshAt = 0;
        if (item.nTrCode == orders::kTrQueryPositions) PacketSendData(item, refreshKey);
      }
    } else if (item.bFundsPending && item.dwFundsAt != 0) {
      if (now - item.dwFundsAt >= ledger::kFollowUpMs) {
        RequireDepositInfo(item);
        item.bFundsPending = 0;
        item.dwFundsAt = 0;
      }
    } else if (item.bWaiting && !item.serverWaiters.empty() && now - item.dwSent >= ledger::kTimeoutMs) {
      TimeOut(item);
    }
  }
}

void CGawonManager::RefreshAccountInfo(long, HWND, const char* pszAccount) {
  if (pszAccount == nullptr) return;
  char blank[20];
  std::memset(blank, ' ', sizeof blank);
  const DWORD now = ::GetTickCount();
  for (const auto& p : m_items) {
    // Matches by account only, so the queries of every kind and broker for it are repeated. Items
    // with a query out are left alone, as a new number would lose their answer.
    if (std::strncmp(p->szAccount, pszAccount, 16) != 0 || p->bWaiting) continue;
    // Holds back repeats that follow too closely. A time of 0 means no repeat yet or a reset, and
    // lets the query through.
    if (p->dwRequeried != 0 && now - p->dwRequeried < ledger::kRequeryMs) continue;
    PacketSendData(*p, blank);
    p->dwRequeried = now != 0 ? now : 1;
  }
}

void CGawonManager::SetTivSpotScreen(CWnd* pWnd) {
  m_pSpotScreen = pWnd;
  // Clears the waiting periods so that the first refresh for the new screen is not held back by
  // one made earlier.
  ResetTivSpotRefreshAcountInfo();
}

void CGawonManager::ResetTivSpotRefreshAcountInfo() {
  for (const auto& p : m_items) p->dwRequeried = 0;
}

LRESULT CGawonManager::OnBroadCastingMsg(WPARAM, LPARAM lParam) {
  const auto* pRequest = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
  if (pRequest == nullptr || pRequest->nRequestCode != ledger::kRequestLeave || pRequest->pData == nullptr) return 0;
  const auto* d = static_cast<const char*>(pRequest->pData);
  int nTrCode = 0, nWnd = 0;
  // The request is packed: broker at 0, account at 11, query code at 27, window at 31. The numbers
  // sit at odd offsets, hence the copies.
  std::memcpy(&nTrCode, d + 27, 4);
  std::memcpy(&nWnd, d + 31, 4);
  const HWND hWnd = gateway::IntToHandle(nWnd);
  for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
    GawonItem& item = **it;
    if (item.nTrCode != nTrCode || std::strncmp(item.szBrokerID, d, 11) != 0 ||
        std::strncmp(item.szAccount, d + 11, 16) != 0)
      continue;
    const auto w = std::find(item.serverWaiters.rbegin(), item.serverWaiters.rend(), hWnd);
    if (w == item.serverWaiters.rend()) continue;
    // A reverse iterator's base is one element further on, so the step by one is needed to erase
    // the entry found. In A, B, B this removes the last B. One request removes one entry, and the
    // item stays even with no windows left.
    item.serverWaiters.erase(std::next(w).base());
    return 1;
  }
  return 0;
}

int CGawonManager::IsAccountBalanceManaged(const char* pszAccount) const {
  return LibFindJangoPacket(nullptr, pszAccount) != nullptr ? 1 : 0;
}

int CGawonManager::IsAccountUncontractInfoManaged(const char* pszAccount) const {
  return LibFindMichePacket(nullptr, pszAccount) != nullptr ? 1 : 0;
}

BOOL CGawonManager::IsExistMicheg(const char* pszOrderRef, const char* pszOrderSysID, const char* pszBrokerID,
                                  const char* pszInvestorID) const {
  return books::IsExistMicheg(pszOrderRef, pszOrderSysID, pszBrokerID, pszInvestorID);
}

BOOL CGawonManager::GetUncontractItemOfOrderNumber(const char* pszOrderSysID, int& nOrderVolume, double& dOrderPrice,
                                                   char& cPriceType, char& cTimeCondition,
                                                   char& cVolumeCondition) const {
  // The search gets no account, only the exchange's order number. On FALSE the output arguments
  // are untouched; on TRUE the volume is the original one, not what remains.
  const GWMICHE_ITEM* row = books::GetUncontractInfoByOrderNumber(nullptr, pszOrderSysID);
  if (row == nullptr) return FALSE;
  nOrderVolume = row->nOriginal;
  dOrderPrice = row->dPrice;
  cPriceType = row->cPriceType;
  cTimeCondition = row->cTimeCondition;
  cVolumeCondition = row->cVolumeCondition;
  return TRUE;
}

// Called as the trade manager's window is created: the module state current then is the
// trade manager's own, and the automation engine gets the account interface.
BOOL CGawonLedgerLink::CreateLedgerWnd(CWnd* pOwner, HWND hMain) {
  // One ledger window at a time: a second call fails and leaves the first as it is.
  if (pOwner == nullptr || m_ledger.GetSafeHwnd() != nullptr) return FALSE;
  m_hMain = hMain;
  m_accountInfo.SaveMyModuleState();
  if (!m_ledger.CreateLedger(pOwner, hMain)) return FALSE;
  m_accountInfo.Attach(&m_ledger, m_ledger.MainWnd());
  // The interface is handed to the engine after the ledger exists and is attached, so a failed
  // creation leaves the engine's setting alone.
  CWrapSpotCore::SetIAccountInfo(&m_accountInfo);
  return TRUE;
}

CGawonLedgerLink::~CGawonLedgerLink() { DestroyLedgerWnd(); }

void CGawonLedgerLink::DestroyLedgerWnd() {
  // Withdraws the interface before the window goes, and only if it is still this link's own; one
  // set by someone else stays. A second call, as from the destructor, does nothing more.
  if (CWrapSpotCore::GetIAccountInfo() == &m_accountInfo) CWrapSpotCore::SetIAccountInfo(nullptr);
  if (m_ledger.GetSafeHwnd() != nullptr) m_ledger.DestroyWindow();
}

BOOL CGawonLedgerLink::TransData(UINT nKind, REQ_TRADE* pReq) { return m_ledger.TransData(nKind, pReq) ? TRUE : FALSE; }

BOOL CGawonLedgerLink::OnNotifyFill(TRADE_NOTIFY_HEADER* pHead, void* pData, const char* pszTradeID) {
  // This entry point passes the trade ID on to the books. Orders, fills and query answers all
  // share the same OnNotifyTrade behind it.
  return m_ledger.OnNotifyTrade(pHead, pData, false, pszTradeID) ? TRUE : FALSE;
}

BOOL CGawonLedgerLink::OnNotifyTrade(TRADE_NOTIFY_HEADER* pHead, void* pData, BOOL bIgnored) {
  return m_ledger.OnNotifyTrade(pHead, pData, bIgnored != FALSE) ? TRUE : FALSE;
}

BOOL CGawonLedgerLink::OnNotifyWaitTrade(UINT nResult, LPARAM lRecord) {
  return m_ledger.OnNotifyWaitTrade(nResult, lRecord) ? TRUE : FALSE;
}

LRESULT CGawonLedgerLink::OnIsExistYdPosition(WPARAM wParam, LPARAM lParam) {
  return books::IsExistYdPosition(reinterpret_cast<CODE_TABLE*>(wParam), reinterpret_cast<const char*>(lParam),
                                  m_ledger.MainWnd());
}

BOOL CGawonLedgerLink::IsManagedAccount(const char* pszAccount) {
  // An account counts as managed when both its positions book and its order book are present; an
  // empty book is enough.
  return m_ledger.IsAccountBalanceManaged(pszAccount) && m_ledger.IsAccountUncontractInfoManaged(pszAccount);
}

void CGawonLedgerLink::ClearMemory() { m_ledger.ClearMemory(); }

BOOL CGawonLedgerLink::IsExistMicheg(const char* pszOrderRef, const char* pszOrderSysID, const char* pszBrokerID,
                                     const char* pszInvestorID) const {
  return m_ledger.IsExistMicheg(pszOrderRef, pszOrderSysID, pszBrokerID, pszInvestorID);
}

GWMICHE_ITEM* CGawonLedgerLink::FindUncontractItem(const char* pszAccount, const char* pszOrderNumber) {
  // Unlike GetUncontractItemOfOrderNumber, which searches without an account, this lookup insists
  // on both the account and the number.
  if (pszAccount == nullptr || pszOrderNumber == nullptr) return nullptr;
  return books::GetUncontractInfoByOrderNumber(pszAccount, pszOrderNumber);
}

BOOL CGawonLedgerLink::GetUncontractItemOfOrderNumber(const char* pszOrderSysID, int& nOrderVolume,
                                                      double& dOrderPrice, char& cPriceType, char& cTimeCondition,
                                                      char& cVolumeCondition) const {
  return m_ledger.GetUncontractItemOfOrderNumber(pszOrderSysID, nOrderVolume, dOrderPrice, cPriceType, cTimeCondition,
                                                 cVolumeCondition);
}
