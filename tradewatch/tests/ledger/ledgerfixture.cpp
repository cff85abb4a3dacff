// The ledger tests' symbol master, main frame, notice windows and record builders.
#include "ledgerfixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "basekit/window_messages.h"
#include "codetables.h"
#include "gateway/rtregister.h"
#include "symboltable/symboltable.h"

namespace ledgertest {

namespace fs = std::filesystem;

namespace {

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("LedgerTest") {}
};

}  // namespace

// The static's initialiser runs once per process, so each test can call this. An application
// object that already exists is kept.
void EnsureApp() {
  static bool done = [] {
    if (!AfxGetApp()) {
      auto* a = new TestApp;  // lives as long as the process
      // Needs the application object built just before, since MFC finds it through AfxGetApp.
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      a->InitApplication();
    }
    return true;
  }();
  (void)done;
}

namespace {

// Fills the rest of the field with zeros. A source as long as the field or longer is cut to N
// characters and leaves no terminator, so such fields have to be read with a length.
template <size_t N>
void Set(char (&dst)[N], const char* src) {
  std::memset(dst, 0, N);
  std::strncpy(dst, src, N);
}

// The futures built here differ in exchange, code, product and multiplier, and share month, dates,
// limits and the previous settlement price of 1000.
instruments::Instrument Future(const char* exchange, const char* code, const char* product, int multiplier) {
  instruments::Instrument in;
  in.exchange = exchange;
  in.code = in.name = code;
  in.product = in.productName = product;
  in.month = 2702;
  in.multiplier = multiplier;
  in.tick = 1;
  in.openDate = 20260101;
  in.expireDate = in.startDelivDate = in.endDelivDate = 20270215;
  in.preSettle = 1000;
  in.upperLimit = 2000;
  in.lowerLimit = 500;
  in.longMargin = in.shortMargin = 0.1;
  in.maxLimitVolume = 500;
  in.file = std::string(exchange) + ".csv";
  return in;
}

}  // namespace

CTestMain::CTestMain() {
  EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
}

CTestMain::~CTestMain() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// Stands in for the main frame: it records what the ledger sends and answers from fields the tests
// set. Messages it doesn't know go to the base class.
LRESULT CTestMain::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIV_SEND_ORDER) {
    const auto* r = reinterpret_cast<const REQ_TRADE*>(lParam);
    // The body is copied while the message is being handled, because the sender's buffer need not
    // outlive the call.
    Sent s{wParam, *r, std::string(reinterpret_cast<const char*>(r->pBody), static_cast<size_t>(r->nBodyLen))};
    // Cleared so that no test follows the sender's pointer; the bytes are in the copied string.
    s.req.pBody = nullptr;
    sent.push_back(s);
    return answer;
  }
  if (message == WM_TIV_REGISTER_REALTIME) {
    // Runs before the list changes, and also for a null request, so a hook sees the removal of a
    // whole receiver.
    if (onRegistration) onRegistration(wParam, lParam);
    const auto* r = reinterpret_cast<const AUTOUPDATE_REQUEST*>(lParam);
    auto& codes = registered[reinterpret_cast<const void*>(wParam)];
    // A null request drops all symbols of the receiver. It leaves no entry in registrationModes,
    // which therefore counts only requests with a symbol list.
    if (r == nullptr) {
      codes.clear();
      return 1;
    }
    registrationModes.push_back(int{r->nMode});
    for (int i = 0; i < r->nCount; ++i) {
      const std::string code(r->pSetInfo[i].szCode, strnlen(r->pSetInfo[i].szCode, 31));
      // Mode 1 appends without looking for duplicates, so a symbol registered twice shows up
      // twice. Any other mode removes every copy of it.
      if (r->nMode == 1)
        codes.push_back(code);
      else
        codes.erase(std::remove(codes.begin(), codes.end(), code), codes.end());
    }
    return 1;
  }
  if (message == 2036) {
    auto* pCount = reinterpret_cast<int*>(lParam);
    *pCount = 0;
    const auto it = registered.find(reinterpret_cast<const void*>(wParam));
    if (it == registered.end() || it->second.empty()) return 0;
    // Zero-initialised, so codes shorter than the 30 bytes copied end in a terminator. The array
    // is not freed here: it passes to the caller with its count.
    auto* entries = new AUTOUPDATE_SETINFO[it->second.size()]();
    for (size_t i = 0; i < it->second.size(); ++i)
      std::memcpy(entries[i].szCode, it->second[i].data(), std::min<size_t>(30, it->second[i].size()));
    *pCount = static_cast<int>(it->second.size());
    return reinterpret_cast<LRESULT>(entries);
  }
  if (message == WM_TIV_GET_ACCOUNT_TABLE) {
    // Noted on each request, so that a test can tell in which module state the ledger's side was
    // running when it asked.
    tableAskedIn = AfxGetModuleState();
    return accountTable.nCount > 0 ? reinterpret_cast<LRESULT>(&accountTable) : 0;
  }
  if (message == 10840) {
    const auto it = brokers.find(reinterpret_cast<const char*>(wParam));
    // Points into the map's own text, valid as long as that entry is neither changed nor removed.
    return it == brokers.end() ? 0 : reinterpret_cast<LRESULT>(it->second.c_str());
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

CNoticeWnd::CNoticeWnd() {
  EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
}

CNoticeWnd::~CNoticeWnd() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// Requests carry their window as an int, so the handle is converted the same way here.
int CNoticeWnd::Handle() const { return gateway::HandleToInt(GetSafeHwnd()); }

LRESULT CNoticeWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIV_NOTIFY_TRADE) {
    Notice n;
    n.head = *reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam);
    // A change notice brings a structure of pointer arrays, other notices a plain block of bytes,
    // so the kind decides how lParam is read.
    if (n.head.nNoticeKind == ledger::kNoticeChange) {
      const auto* u = reinterpret_cast<const GW_UPDATEDATA*>(lParam);
      // Copies the entry itself, not its pointer, so the test can read it after the sender has
      // finished.
      for (INT_PTR i = 0; i < u->arrMiche.GetSize(); ++i)
        n.miche.push_back(*static_cast<const GWMICHE_UPDATE*>(u->arrMiche[i]));
      for (INT_PTR i = 0; i < u->arrJango.GetSize(); ++i)
        n.jango.push_back(*static_cast<const GWJANGO_UPDATE*>(u->arrJango[i]));
    } else if (lParam != 0 && n.head.nDataLen > 0) {
      // Copied by length, since the data may contain zero bytes.
      n.data.assign(reinterpret_cast<const char*>(lParam), static_cast<size_t>(n.head.nDataLen));
    }
    notices.push_back(n);
    return reply;
  }
  if (message == WM_TIV_SPOT_ACCOUNT_UPDATE) {
    spot.push_back(*reinterpret_cast<const SPOT_ACCOUNT_UPDATE*>(wParam));
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// The order matters: the temporary directory and code tables come first, then empty books, then
// the main frame, and last the ledger that talks to it.
void LedgerTest::SetUp() {
  EnsureApp();
  clock_ = std::make_unique<platform::ManualClock>(1765850400LL * 1000000000LL);  // 2025-12-16 10:00 CST
  home_ = fs::current_path().string();
  char pattern[] = "/tmp/ledger-XXXXXX";
  // mkdtemp writes the final name into the array, so it can't be a string literal.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  temp_ = pattern;
  ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
  // Tables and books belong to the process rather than to a test, so both are emptied before being
  // filled again.
  CCodeTableMan::ResetCodeTableOnMemory();
  instruments::InstrumentSet set;
  set.exchanges = {{"SHFE", "SHFE"}, {"DCE", "DCE"}};
  set.instruments = {Future("SHFE", "cu2702", "cu", 5), Future("DCE", "m2705", "m", 10)};
  instruments::WriteCodeTables(set, temp_);
  // Takes no path, so the tables must already be written and their directory be the current one.
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
  LibClearAll();

  main_ = std::make_unique<CTestMain>();
  savedMain_ = AfxGetApp()->m_pMainWnd;
  AfxGetApp()->m_pMainWnd = main_.get();
  manager_ = std::make_unique<CWnd>();
  ASSERT_TRUE(manager_->CreateEx(0, AfxRegisterWndClass(0), "trade manager", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  ledger_ = std::make_unique<CGawonManager>();
  ASSERT_TRUE(ledger_->CreateLedger(manager_.get()));
}

void LedgerTest::TearDown() {
  // The ledger goes first, while the main frame still exists to take its symbols off the list.
  ledger_.reset();
  // TearDown also runs when an ASSERT has stopped SetUp, so the manager may not exist yet.
  if (manager_ && manager_->GetSafeHwnd()) manager_->DestroyWindow();
  manager_.reset();
  // Put back before the test's main frame is freed, or the application would keep a pointer to a
  // dead window.
  AfxGetApp()->m_pMainWnd = savedMain_;
  main_.reset();
  // Empties the queue so that messages left by this test don't reach the next one.
  Pump();
  // The books go before the code table, because their rows point at its records.
  LibClearAll();
  CCodeTableMan::ResetCodeTableOnMemory();
  ::SetCurrentDirectory(home_.c_str());
  std::error_code ignored;
  fs::remove_all(temp_, ignored);
  clock_.reset();
}

void LedgerTest::Pump() {
  MSG msg;
  // Stops after 1000 messages, so handlers that keep posting new ones cannot hold the test
  // forever.
  for (int i = 0; i < 1000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

void LedgerTest::Advance(int ms) {
  // The clock moves before the pump, so the handlers see the new time.
  clock_->AdvanceMs(ms);
  Pump();
}

bool LedgerTest::Query(CNoticeWnd& w, int nTrCode, WPARAM wParam, const char* account, const char* broker,
                       const char* key) {
  // Serves as the body of each query, whatever its transaction code; only broker and account are
  // filled in.
  CThostFtdcQryInvestorPositionField q{};
  Set(q.BrokerID, broker);
  Set(q.InvestorID, account);
  REQ_TRADE r;
  InitTradeRequest(r);
  // Cleared first because strncpy adds no terminator when the key fills the tag.
  std::memset(r.szReqTag, 0, sizeof r.szReqTag);
  std::strncpy(r.szReqTag, key, sizeof r.szReqTag);
  r.nReqWnd = w.Handle();
  r.nTrCode = nTrCode;
  r.nBodyLen = sizeof q;
  // Points at a local, which is valid only until TransData returns.
  r.pBody = reinterpret_cast<BYTE*>(&q);
  return ledger_->TransData(static_cast<UINT>(wParam), &r);
}

TRADE_NOTIFY_HEADER LedgerTest::AnswerHead(int nTrCode, int seq, int nResult, int nLen, const char* key,
                                           const char* account, const char* broker) {
  RCV_TRADE t;
  std::memset(&t, ' ', sizeof t);
  const size_t keyLen = strnlen(key, sizeof t.szReqTag);  // with its terminator when it has one
  // With the key "KEY" four bytes are copied, terminator included, and the blanks of the fill
  // follow. A key that fills the tag is copied without one.
  std::memcpy(t.szReqTag, key, keyLen < sizeof t.szReqTag ? keyLen + 1 : keyLen);
  t.nDeviceID = 2;
  // The answer carries the request's sequence number where the request had its window.
  t.nReqWnd = seq;
  t.nTrCode = nTrCode;
  t.nResult = nResult;
  t.nValue1 = t.nValue2 = t.nValue3 = 0;
  Set(t.szBrokerID, broker);
  Set(t.szAccountID, account);
  return tradeconvert::BuildNoticeHeader(t, nLen);
}

void LedgerTest::Answer(const std::string& body, int nResult) {
  // Fails if no query has reached the main frame, since there would be nothing to answer.
  ASSERT_FALSE(main_->sent.empty());
  const REQ_TRADE& q = main_->sent.back().req;
  TRADE_NOTIFY_HEADER h = AnswerHead(q.nTrCode, q.nReqWnd, nResult, static_cast<int>(body.size()), q.szReqTag,
                                     std::string(q.szUserID, 16).c_str(), std::string(q.szBrokerID, 11).c_str());
  // A writable copy, because the ledger takes a pointer it may write through. An empty body is
  // passed as null.
  std::string data = body;
  ledger_->OnNotifyTrade(&h, data.empty() ? nullptr : &data[0], false);
}

CThostFtdcInvestorPositionField LedgerTest::Position(const char* symbol, char side, int yd, int qty, double cost,
                                                     double settle, const char* account) {
  CThostFtdcInvestorPositionField p{};
  Set(p.InstrumentID, symbol);
  Set(p.BrokerID, "9999");
  Set(p.InvestorID, account);
  p.PosiDirection = side;
  p.HedgeFlag = '1';
  p.YdPosition = yd;
  p.Position = qty;
  // Both costs start out equal; a test that needs to tell them apart overwrites OpenCost.
  p.PositionCost = p.OpenCost = cost;
  p.SettlementPrice = settle;
  p.PreSettlementPrice = 1000;
  return p;
}

CThostFtdcOrderField LedgerTest::Order(const char* ref, const char* sysId, const char* symbol, char status, int remain,
                                       int original, const char* account) {
  CThostFtdcOrderField o{};
  Set(o.BrokerID, "9999");
  Set(o.InvestorID, account);
  Set(o.InstrumentID, symbol);
  Set(o.OrderRef, ref);
  Set(o.OrderSysID, sysId);
  o.OrderStatus = status;
  o.VolumeTotal = remain;
  o.VolumeTotalOriginal = original;
  // Derived so that the quantities agree: 2 remaining of 5 gives 3 traded.
  o.VolumeTraded = original - remain;
  o.LimitPrice = 1000;
  o.Direction = '0';
  o.CombOffsetFlag[0] = '0';
  o.CombHedgeFlag[0] = '1';
  o.OrderPriceType = '2';
  o.TimeCondition = '3';
  o.VolumeCondition = '1';
  o.FrontID = 1;
  o.SessionID = 7;
  return o;
}

int LedgerTest::Feed(int nTrCode, const std::string& body, const char* account, const char* broker, int nResult) {
  // Skips the ledger window and gives the books the answer directly, with sequence number 0. The
  // caller gets the books' own result code.
  TRADE_NOTIFY_HEADER h = AnswerHead(nTrCode, 0, nResult, static_cast<int>(body.size()), "KEY", account, broker);
  return LibRcvQueryData(&h, reinterpret_cast<const BYTE*>(body.data()), FALSE);
}

RCV_CONTRACT LedgerTest::Fill(const char* ref, const char* sysId, const char* symbol, char direction, char offset,
                              int qty, double price, const char* account, const char* broker) {
  RCV_CONTRACT r{};
  r.cRecordKind = orders::kContractFill;
  Set(r.szOrderRef, ref);
  r.cAnswerType = '3';
  // May be null for a symbol the master doesn't know; the exchange is then left empty and the
  // record carries the null pointer.
  CODE_TABLE* code = CCodeTableMan::GetCodeRecord(symbol, 1);
  Set(r.szExchangeID, code != nullptr ? code->szExchangeId : "");
  std::strncpy(r.szBrokerID, broker, sizeof r.szBrokerID);
  std::strncpy(r.szInvestorID, account, sizeof r.szInvestorID);
  Set(r.szInstrumentID, symbol);
  Set(r.szOrderSysID, sysId);
  // Describes an order filled in one go: ordered, traded and filled quantity are the same.
  r.nVolume = r.nTradedVolume = r.nFillQty = qty;
  r.dTradePrice = price;
  r.cDirection = direction;
  r.cOffsetFlag = offset;
  r.cHedgeFlag = '1';
  // The answer code is two characters without a terminator, so it is copied by length.
  std::memcpy(r.szAnswerCode, orders::kAnswerAccepted, 2);
  r.pCodeTable = code;
  return r;
}

RCV_CONTRACT LedgerTest::OrderAnswer(const char* ref, const char* sysId, const char* symbol, const char* code, int qty,
                                     const char* account, const char* broker) {
  // Starts from a fill of quantity 0 and price 0 to reuse its names and code record, then turns it
  // into an order's answer.
  RCV_CONTRACT r = Fill(ref, sysId, symbol, '0', '0', 0, 0, account, broker);
  r.cRecordKind = orders::kContractOrderAnswer;
  r.nVolume = r.nOrderVolume = qty;
  r.nTradedVolume = r.nFillQty = 0;
  r.dOrderPrice = 1000;
  // The same front and session as in Order, so both builders describe orders of one session.
  r.nFrontID = 1;
  r.nSessionID = 7;
  r.cOrderStatus = '3';
  std::memcpy(r.szAnswerCode, code, 2);
  return r;
}

TRADE_NOTIFY_HEADER LedgerTest::NoticeHead(int nKind, int nTrCode, int nResult) {
  TRADE_NOTIFY_HEADER h{};
  h.nNoticeKind = nKind;
  h.nTrCode = nTrCode;
  h.nResult = nResult;
  return h;
}

}  // namespace ledgertest
