// The trade manager against a test main frame: order frames checked, numbered, split and
// sent; modifies sent as cancels and replaced; trade results told to the requesting window,
// the listeners, the ledger and the order log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "basekit/passwordstore.h"
#include "ThostFtdcUserApiStruct.h"
#include "basekit/window_messages.h"
#include "codetables.h"
#include "gateway/commdef.h"
#include "instruments.h"
#include "notices/noticelistgrid.h"
#include "symboltable/symboltable.h"
#include "tradewatch/notices.h"
#include "tradewatch/ordercheck.h"
#include "tradewatch/trademanager.h"
#include "platform/testing/faults.h"
#include "widgetplus/accounts.h"

namespace trademanager_cases {

namespace fs = std::filesystem;

// One notice a window received.
struct Notice {
  // The int{...} around fields of this head in the checks below makes a temporary: EXPECT_* takes
  // its arguments by const reference, so without it the macro would bind to the field inside the
  // record itself.
  TRADE_NOTIFY_HEADER head;
  std::string data;
};

// Both parameters are addresses that need to hold only while the message is being handled, so
// everything is copied out here. The data is taken by nDataLen and not as a C string: it may hold
// zero bytes and needs no terminator. A null lParam or a length of zero or below leaves data
// empty.
Notice Copy(WPARAM wParam, LPARAM lParam) {
  Notice n;
  std::memcpy(&n.head, reinterpret_cast<const void*>(wParam), sizeof n.head);
  if (lParam != 0 && n.head.nDataLen > 0) n.data.assign(reinterpret_cast<const char*>(lParam), n.head.nDataLen);
  return n;
}

// A real window that keeps the trade notices sent to it, in order of arrival. The fixture uses it
// as the window that asks and as a listener, and the test main frame derives from it. The list
// grows until a test clears it, so a test that counts notices clears it just before the step it
// watches.
class CNoticeWnd : public CWnd {
 public:
  // EXPECT and not ASSERT, since a fatal assertion returns from its function and cannot be used in
  // a constructor. If the creation fails, the test is marked failed but runs on with a null
  // handle.
  CNoticeWnd() { EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "notices", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)); }
  // The window may have been destroyed already, hence the test of the handle. For a derived main
  // frame this runs after the derived part is gone, so messages sent during DestroyWindow reach
  // the WindowProc of this class and never touch the derived members.
  ~CNoticeWnd() override {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
  }
  // The window as the int that request and order records carry in nReqWnd; the notices for the
  // asker come back to the window named this way.
  int Handle() const { return gateway::HandleToInt(m_hWnd); }
  std::vector<Notice> notices;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_NOTIFY_TRADE) {
      notices.push_back(Copy(wParam, lParam));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// One request the main frame was given with 3574, its body copied.
struct Sent {
  // A flat copy: its pBody still points into the sender's buffer, which need not outlive the
  // message. Read the body from the string below, not through this pointer.
  REQ_TRADE head;
  std::string body;
  // Reads the body as an input order record, so it has a meaning only for a new-order request. A
  // cancel or a query has another body; check head.nTrCode first, as the modify test does.
  int Volume() const { return reinterpret_cast<const CThostFtdcInputOrderField*>(body.data())->VolumeTotalOriginal; }
};

// The main frame as the trade manager sees it.
class CTestMainWnd : public CNoticeWnd {
 public:
  // With 1 the manager takes the request as queued and an order send answers 3; with 0 it was not
  // queued and the send answers 0. The request is recorded in `sent` in both cases.
  int nSendAnswer = 1;         // answer to 3574
  // The last price as text for message 2037; while null the answer is 0, meaning that no quote is
  // known.
  const char* pszLastQuote = nullptr;
  bool bDayLimits = false;  // answer 2042 with these
  double dUpper = 0.0, dLower = 0.0;
  std::vector<Sent> sent;
  std::vector<std::string> refusals;  // texts of 3576
  std::vector<REQ_TRADE> refusalHeads;
  std::vector<Notice> relayed;        // 3575
  std::vector<std::string> logLines;
  int nForwarded = 0;                 // 4570
  KEJA_TABLE table{};
  std::vector<KEJA_DETAIL> records;
  // Filled with blanks and without a terminator, like the fixed-width text fields of the records;
  // a reader must go by the length of 64.
  char session[64];

  CTestMainWnd() {
    std::memset(session, ' ', sizeof session);
    std::memcpy(session, "trader01", 8);
  }
  // Adds one account to the table that the manager asks for. The texts are copied over the fields
  // that Init prepared, without terminators, so each must fit its field.
  void AddAccount(const char* number, const char* password, const char* broker) {
    KEJA_DETAIL r;
    r.Init();
    r.cKind = '1';
    std::memcpy(r.szAccNo, number, std::strlen(number));
    // As the terminal keeps it: in the password store, the record carries none.
    passwordstore::Set(passwordstore::AccountName(number), password, std::strlen(password));
    std::memcpy(r.szBrokerID, broker, std::strlen(broker));
    records.push_back(r);
    table.nCount = static_cast<int>(records.size());
    // push_back may move the records to new storage, so the address is taken again after each
    // addition. An address kept from before would point at freed memory.
    table.pRecords = records.data();
  }

 protected:
  // Stands in for the parts of the main frame that the manager talks to. Each message is answered
  // at once from the members above, so a test sets them before it sends; what is not listed goes
  // to the base, which records trade notices.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case 3574: {
        Sent s;
        std::memcpy(&s.head, reinterpret_cast<const void*>(wParam), sizeof s.head);
        // The body is copied while the sender's buffer still exists; a request without a body
        // leaves the string empty.
        if (s.head.pBody != nullptr) s.body.assign(reinterpret_cast<const char*>(s.head.pBody), s.head.nBodyLen);
        sent.push_back(s);
        return nSendAnswer;
      }
      // The text arrives as a C string that starts with a seven-digit code and a bar, for example
      // "1000006|", which is why the tests compare its first eight characters. The head is kept
      // beside it under the same index, for the checks on the order number the refusal carries.
      case 3576:
        refusals.emplace_back(reinterpret_cast<const char*>(lParam));
        refusalHeads.push_back(*reinterpret_cast<const REQ_TRADE*>(wParam));
        return 1;
      case 3575:
        relayed.push_back(Copy(wParam, lParam));
        return 0;
      case 4570:
        ++nForwarded;
        return 0;
      case WM_TIV_WRITE_LOG:
        logLines.emplace_back(reinterpret_cast<const char*>(lParam));
        return 0;
      // Hands out the address of the member and not a copy; the table and its records stay owned
      // by this window and change with the next AddAccount.
      case WM_TIV_GET_ACCOUNT_TABLE:
        return reinterpret_cast<LRESULT>(&table);
      // The caller passes a record whose answer starts at byte 40. Only the characters are
      // written, without a terminator, so the rest of the field keeps what the caller put there.
      case 2037:
        if (pszLastQuote == nullptr) return 0;
        std::memcpy(reinterpret_cast<char*>(lParam) + 40, pszLastQuote, std::strlen(pszLastQuote));
        return 1;
      // Two doubles go to bytes 40 and 48 of the caller's record, the upper limit first. memcpy is
      // used because nothing ensures that these places are aligned for a double. An answer of 0
      // means that the limits are not known, and then the price check cannot use them.
      case WM_TIV_GET_DAY_LIMITS:
        if (!bDayLimits) return 0;
        std::memcpy(reinterpret_cast<char*>(lParam) + 40, &dUpper, sizeof dUpper);
        std::memcpy(reinterpret_cast<char*>(lParam) + 48, &dLower, sizeof dLower);
        return 1;
      case 10828:
        return reinterpret_cast<LRESULT>(session);
      // A fixed date, so what the manager reads here does not depend on the day the test runs.
      case WM_TIV_GET_TRADING_DATE:
        return 20261216;
      default:
        return CNoticeWnd::WindowProc(message, wParam, lParam);
    }
  }
};

// A ledger that keeps what it was given and relays as the base does.
class CRecordingLedger : public CTradeLedgerLink {
 public:
  // Each list grows by one per call, before the base class is given the call, so an entry shows
  // that the manager asked, whatever the base then answers. The screen, refresh and lookup calls
  // are recorded only and do not reach the base.
  std::vector<UINT> queries;
  std::vector<int> notices;  // notice kinds
  std::vector<std::string> tradeIds;  // of the fills
  CWnd* pSpotScreen = nullptr;
  std::vector<std::string> refreshed;  // accounts re-queried
  void SetTivSpotScreen(CWnd* pWnd) override { pSpotScreen = pWnd; }
  void RefreshAccountInfo(long, HWND, const char* pszAccount) override { refreshed.emplace_back(pszAccount); }
  std::vector<std::string> looked;  // "account|order number" of each unfilled-order lookup
  GWMICHE_ITEM* pFound = nullptr;
  // Returns what the test put into pFound, null by default, and keeps both texts joined by a bar.
  // The order number is kept exactly as given, so leading blanks in it show in the check.
  GWMICHE_ITEM* FindUncontractItem(const char* pszAccount, const char* pszOrderNumber) override {
    looked.push_back(std::string(pszAccount) + "|" + pszOrderNumber);
    return pFound;
  }
  // A fill leaves two traces: its trade number here and its kind in `notices`. The tests check
  // both, since the number is what tells a repeated fill from a new one.
  BOOL OnNotifyFill(TRADE_NOTIFY_HEADER* pHead, void* pData, const char* pszTradeID) override {
    tradeIds.emplace_back(pszTradeID);
    return CTradeLedgerLink::OnNotifyFill(pHead, pData, pszTradeID);
  }
  // The base relays the query to the main frame, so a query that goes through the ledger shows
  // both here and in the main frame's `sent`.
  BOOL TransData(UINT nKind, REQ_TRADE* pReq) override {
    queries.push_back(nKind);
    return CTradeLedgerLink::TransData(nKind, pReq);
  }
  BOOL OnNotifyTrade(TRADE_NOTIFY_HEADER* pHead, void* pData, BOOL b) override {
    notices.push_back(int{pHead->nNoticeKind});
    return CTradeLedgerLink::OnNotifyTrade(pHead, pData, b);
  }
};

// The trade manager with its two questions to the user replaced by preset answers, so that no
// dialog opens and waits, and with a ledger that the test can look into. Everything else is the
// code under test.
class CTestTradeManager : public CTradeManger {
 public:
  // 1 stands for yes and 0 for no; the same holds for nLargeSplitAnswer.
  int nConfirmAnswer = 1;
  std::vector<BOOL> confirms;  // bPackage of each confirmation asked
  int nLargeSplitAnswer = 1;
  std::vector<std::string> largeSplitQuestions;
  // One string for both kinds of question, because separate counters could not show their order:
  // "sc" is the split question followed by the confirmation, "s" a split question answered with
  // no.
  std::string asked;  // 's' for each large-split question, 'c' for each confirmation
  // Not owned: the manager holds the ledger, and this pointer is good only as long as that manager
  // lives. After a restart in a test, manager_->pLedger is the ledger of the new manager, with
  // empty lists.
  CRecordingLedger* pLedger = nullptr;
  using CTradeManger::LargeSplitCaption;

 protected:
  int ConfirmLargeSplit(HWND, const CString& strQuestion) override {
    largeSplitQuestions.emplace_back(strQuestion.GetString());
    asked += 's';
    return nLargeSplitAnswer;
  }
  int ConfirmOrder(HWND, const ORDER_COMMONFRAME&, BOOL bPackage) override {
    confirms.push_back(bPackage);
    asked += 'c';
    return nConfirmAnswer;
  }
  // The raw pointer is taken before the return moves the ownership to the caller.
  std::unique_ptr<CTradeLedgerLink> CreateLedger() override {
    auto ledger = std::make_unique<CRecordingLedger>();
    pLedger = ledger.get();
    return ledger;
  }
};

// The common ground of the tests: a manager in a test main frame with account 8001, contract
// IF2701, one window that asks and one that listens. A test builds a frame with Frame, sends it
// with Send, reads the request in main_->sent, builds the reply with OrderNotice or Error and
// hands it in with Deliver. All calls are direct, so their effects can be checked on return.
class TradeManagerTest : public ::testing::Test {
 protected:
  // The order of the steps counts. The working directory changes first, since the files of the
  // terminal are found under it; the code tables are written before they are loaded; the main
  // frame and its account exist before the manager is created in it.
  void SetUp() override {
    home_ = fs::current_path().string();
    char pattern[] = "/tmp/trademanager-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // mkdtemp replaces the X characters inside the array, so the name can be taken only after the
    // call.
    temp_ = pattern;
    ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
    fs::create_directories(temp_ + "/data");
    // The loaded code table belongs to the process and not to a test; what an earlier test left in
    // it must go before this set is loaded.
    CCodeTableMan::ResetCodeTableOnMemory();
    instruments::InstrumentSet set;
    set.exchanges = {{"CFFEX", "CFFEX"}};
    // IF2701 takes at most 10 lots in one order. The split tests rest on this number: 25 lots
    // leave as 10, 10 and 5.
    set.instruments = {Future("IF2701", 0.2, 10), Future("IF2702", 0.2, 0)};
    instruments::Instrument link = Future("IF888", 0.2, 10);
    // A link has no contract of its own; an order given for IF888 has to leave with IF2701.
    link.kind = instruments::Kind::Link;
    link.underlying = "IF2701";
    set.instruments.push_back(link);
    instruments::WriteCodeTables(set, temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
    future_ = CCodeTableMan::GetCodeRecord("IF2701");
    ASSERT_NE(future_, nullptr);
    // The manager sends orders only for some kinds of instrument, so nearly all tests here need
    // this one. The test of refused frames changes this same field to '1'.
    ASSERT_EQ(future_->cInstKind, '4');

    main_ = std::make_unique<CTestMainWnd>();
    main_->AddAccount("8001", "secret", "9999");
    manager_ = std::make_unique<CTestTradeManager>();
    ASSERT_TRUE(manager_->CreateInFrame(main_.get()));
    ORDERSET_STRUCT settings{};
    // With 0 a frame whose confirmation follows the setting is sent without a question, so the
    // tests that do not deal with confirmations are not asked.
    settings.common.nEnterWnd = 0;
    settings.common.nHedge = 1;
    manager_->SetOrderSettings(settings);
    // Both memories are static, shared by all managers in the process. An entry left by another
    // test could be taken for a pending split or modify of this one.
    CTradeManger::SplitMemory().RemoveAll();
    CTradeManger::ModifyMemory().RemoveAll();
    // The address of the window object is passed, not its handle. From here on other_ is told of
    // order answers; fills do not come to it but are relayed through the main frame.
    ASSERT_TRUE(manager_->OnAddUpdateKejaInfoWnd(reinterpret_cast<WPARAM>(&other_), 0) == 0);
  }
  void TearDown() override {
    // The notices' windows go as the main frame closes them when it goes.
    CTivPopupControl::DelAllPopupControl();
    if (CTradeNotifyListViewWnd::s_pWnd != nullptr) CTradeNotifyListViewWnd::s_pWnd->DestroyWindow();
    // The manager goes before the main frame it was created in, since it was given only a plain
    // pointer to it.
    manager_.reset();
    main_.reset();
    CTradeManger::SplitMemory().RemoveAll();
    CTradeManger::ModifyMemory().RemoveAll();
    CCodeTableMan::ResetCodeTableOnMemory();
    ::SetCurrentDirectory(home_.c_str());
    // With an error code remove_all does not throw, so a cleanup that fails cannot fail the test.
    // The working directory has been left by then.
    std::error_code ignored;
    fs::remove_all(temp_, ignored);
  }

  // One contract with prices around 100.0. maxPerOrder becomes the size of a split piece. The
  // limits of 110.0 and 90.0 set here are not what the price check goes by: with no day limits
  // from the main frame, an order at 110.2 is sent.
  static instruments::Instrument Future(const char* code, double tick, int maxPerOrder) {
    instruments::Instrument in;
    in.exchange = "CFFEX";
    in.code = in.name = code;
    in.product = in.productName = "IF";
    in.month = 2701;
    in.multiplier = 300;
    in.tick = tick;
    in.openDate = 20260101;
    in.expireDate = in.startDelivDate = in.endDelivDate = 20270115;
    in.preSettle = 100.0;
    in.upperLimit = 110.0;
    in.lowerLimit = 90.0;
    in.longMargin = in.shortMargin = 0.1;
    in.maxLimitVolume = maxPerOrder;
    in.file = "CFFEX.csv";
    return in;
  }

  // A complete limit order that passes every check unless the test changes a field. The price is
  // an integer in units of the contract's one decimal, so 1004 means 100.4. Before it is sent the
  // order number is -1; the manager writes the number it gives into the frame.
  ORDER_COMMONFRAME Frame(int kind, int qty, int price = 1000) {
    ORDER_COMMONFRAME f;
    f.Init();
    f.nOrderKind = kind;
    f.nScreenTrNo = 6001;
    f.nScreenNo = 3;
    std::memcpy(f.szAccountNo, "8001", 4);
    std::memcpy(f.szPassword, "secret", 6);
    f.nQty = qty;
    f.nPrice = price;  // one decimal: 100.0
    f.pCodeTable = future_;
    f.nReqWnd = asker_.Handle();
    return f;
  }

  // Returns what the manager answers: 3 when the request was handled, 0 when nothing was sent, and
  // the result of a check when that refused the order. The frame is passed by address and is
  // changed by the call: the password is blanked and the number filled in.
  int Send(ORDER_COMMONFRAME& f) { return manager_->OnSendIntegrationOrder(0, reinterpret_cast<LPARAM>(&f)); }

  // A 53000 order notice of an order record, its head echoing the request when given.
  struct Result {
    // rcv.pBody points into `body`. Returning or moving a Result keeps the vector's buffer and so
    // the pointer; a copy would still point into the original's buffer.
    RCV_TRADE rcv{};
    std::vector<BYTE> body;
  };
  // The body is the notice kind at byte 0, the record count at byte 4 and one order record from
  // byte 8. The length must fit exactly: with one byte less the manager drops the result. A report
  // of a cancelled order uses the same transaction code and differs in the kind.
  static Result OrderNotice(int noticeKind, const CThostFtdcOrderField& o, const REQ_TRADE* pEcho) {
    Result r;
    r.body.resize(8 + sizeof o);
    const int one = 1;
    std::memcpy(r.body.data(), &noticeKind, 4);
    std::memcpy(r.body.data() + 4, &one, 4);
    std::memcpy(r.body.data() + 8, &o, sizeof o);
    r.rcv.nTrCode = orders::kTrNewOrder;
    Echo(r, pEcho);
    r.rcv.nBodyLen = static_cast<int>(r.body.size());
    r.rcv.pBody = r.body.data();
    return r;
  }
  // A refused request: the code is not zero and the body is the message alone, without a
  // terminator, so its length comes from nBodyLen.
  static Result Error(int tr, int code, const char* text, const REQ_TRADE* pEcho) {
    Result r;
    r.body.assign(text, text + std::strlen(text));
    r.rcv.nTrCode = tr;
    r.rcv.nResult = code;
    Echo(r, pEcho);
    r.rcv.nBodyLen = static_cast<int>(r.body.size());
    r.rcv.pBody = r.body.data();
    return r;
  }
  // Puts back into the result what the request carried, which is how the manager finds the order
  // it belongs to. The block starts three bytes later in the result, so nValue3 at +45 of the
  // request lands at +48. Without a request the fields stay zero, as for news of an order that
  // this session did not send.
  static void Echo(Result& r, const REQ_TRADE* pEcho) {
    if (pEcho == nullptr) return;
    const BYTE* p = reinterpret_cast<const BYTE*>(pEcho);
    r.rcv.nReqWnd = pEcho->nReqWnd;
    std::memcpy(reinterpret_cast<BYTE*>(&r.rcv) + 40, p + 37, 86);  // +37 to +122 of the request
  }
  // An order record as the exchange API reports it. The submit status is '3' for accepted and '4'
  // for a refused insert; the order status is '3' for queueing, '1' for partly traded and '5' for
  // cancelled. volumeTotal is what is still open, not what was traded. The system number is
  // right-aligned behind blanks, and these belong to it when numbers are compared.
  static CThostFtdcOrderField Order(const char* ref, char submit, char status, int volumeTotal, int original = 5) {
    CThostFtdcOrderField o{};
    std::strcpy(o.BrokerID, "9999");
    std::strcpy(o.InvestorID, "8001");
    std::strcpy(o.InstrumentID, "IF2701");
    std::strcpy(o.ExchangeID, "CFFEX");
    std::strcpy(o.OrderRef, ref);
    std::strcpy(o.OrderSysID, "      123456");
    std::strcpy(o.StatusMsg, "refused by the exchange");
    o.FrontID = 1;
    o.SessionID = 77;
    o.OrderSubmitStatus = submit;
    o.OrderStatus = status;
    o.VolumeTotalOriginal = original;
    o.VolumeTotal = volumeTotal;
    o.LimitPrice = 100.0;
    o.Direction = '0';
    o.CombOffsetFlag[0] = '0';
    return o;
  }
  // The result is handled before the call returns, and that may append to main_->sent. A reference
  // taken into that vector before the call must not be used after it.
  int Deliver(Result& r) { return manager_->OnNotifyRcvMainTrade(reinterpret_cast<WPARAM>(&r.rcv), 0); }

  std::string home_, temp_;
  // Points into the loaded code table, so it is good until ResetCodeTableOnMemory.
  CODE_TABLE* future_ = nullptr;
  // Declared before the main frame and the manager, so they are destroyed after them; the manager
  // was given the address of other_.
  CNoticeWnd asker_, other_;
  std::unique_ptr<CTestMainWnd> main_;
  std::unique_ptr<CTestTradeManager> manager_;
};

// The automation screen's calls reach the ledger.
TEST_F(TradeManagerTest, TheAutomationScreensCallsGoToTheLedger) {
  // Never created as a window: only its address is passed on and compared.
  CWnd screen;
  manager_->RegTivSpotScreen(&screen);
  EXPECT_EQ(manager_->pLedger->pSpotScreen, &screen);
  manager_->RefreshAccountInfo(0, asker_.GetSafeHwnd(), "demo01");
  EXPECT_EQ(manager_->pLedger->refreshed, std::vector<std::string>{"demo01"});
  GWMICHE_ITEM* item = reinterpret_cast<GWMICHE_ITEM*>(&screen);  // any address stands for the ledger's row
  manager_->pLedger->pFound = item;
  EXPECT_EQ(manager_->GetUncontractItemOfOrderNumber("demo01", "  S1"), item);
  EXPECT_EQ(manager_->pLedger->looked, std::vector<std::string>{"demo01|  S1"});
}

TEST_F(TradeManagerTest, TheLocalAddressIsAnAddressOfTheMachine) {
  const CString ip = manager_->GetMyIp();
  // Each of the four groups is padded to three digits, 4 x 3 digits and 3 dots, which makes the
  // length always 15.
  ASSERT_EQ(ip.GetLength(), 15) << ip.GetString();
  // A machine without a network is allowed, so the stronger checks run only when the manager
  // reports an address.
  if (manager_->GetMyNetworkInfo()) {
    EXPECT_NE(manager_->GetMyIp().Left(4), "127.") << "not loopback";
    EXPECT_NE(manager_->GetMyIp(), "000.000.000.000");
  }
  // The symbol master's code maps know no order codes in this system.
  CString nation = "x", exchange = "x";
  // The outputs start as "x", so the check that follows shows that a failed conversion clears them
  // and does not leave the caller's old text.
  EXPECT_FALSE(CTradeManger::ExecConvSiseCode("CN", "SHFE", nation, exchange));
  EXPECT_TRUE(nation.IsEmpty() && exchange.IsEmpty());
}

TEST_F(TradeManagerTest, AccountQueriesGoToTheLedgerOrPastIt) {
  struct Case {
    WPARAM wParam;
    int tr;
    int answer;             // of 3574
    int result;
    size_t ledgerQueries;
    int seqSent;            // +45 as it went out
  } const cases[] = {
      {3000, orders::kTrQueryOrders, 1, 3, 0, 3000},
      {1000, orders::kTrQueryPositions, 1, 3, 0, 17},
      {0, orders::kTrQueryOrders, 1, 3, 1, 17},    // the ledger takes it (the relay sends it on)
      {0, orders::kTrQueryOrders, 0, 3, 1, 17},    // answered by the ledger whatever the connection says
      {0, 52010, 1, 3, 0, 17},                     // not a ledger query: straight on
      {1000, orders::kTrQueryFills, 0, 0, 0, 17},  // not queued
  };
  // wParam decides the way. 3000 and 1000 go past the ledger, and 3000 also replaces the sequence
  // number, so 17 leaves as 3000. With 0 the ledger gets the query if it is one that it keeps, and
  // the caller then sees 3 even when the main frame answers 0. Past the ledger that 0 comes back
  // to the caller.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wParam << " " << c.tr);
    main_->sent.clear();
    manager_->pLedger->queries.clear();
    main_->nSendAnswer = c.answer;
    REQ_TRADE req;
    InitTradeRequest(req);
    req.nTrCode = c.tr;
    // A number that none of the special ways uses, so it can be seen whether it went through
    // unchanged.
    req.nValue3 = 17;
    EXPECT_EQ(manager_->OnSendJumun(c.wParam, reinterpret_cast<LPARAM>(&req)), c.result);
    EXPECT_EQ(manager_->pLedger->queries.size(), c.ledgerQueries);
    ASSERT_EQ(main_->sent.size(), 1u);
    EXPECT_EQ(int{main_->sent[0].head.nValue3}, c.seqSent);
  }
}

// Traces 25 lots at 10 per order. The first piece leaves with 15 remaining, its answer sends 10
// and leaves 5, the next answer sends 5, and the answer to the last piece finds nothing to send.
// Only one piece is on its way at a time.
TEST_F(TradeManagerTest, ASplitOrderGoesOutPieceByPieceAsTheResultsArrive) {
  ORDER_COMMONFRAME f = Frame(ORDERKIND_BUY_OPEN, 25);
  ASSERT_EQ(Send(f), 3);
  EXPECT_GT(int{f.nOrderSeqNo}, 0);
  // The password must not stay behind, neither in the caller's frame nor in the copy stored for
  // the later pieces, which is checked below.
  EXPECT_EQ(std::string(f.szPassword, 40), std::string(40, ' '));
  ASSERT_EQ(main_->sent.size(), 1u);
  EXPECT_EQ(int{main_->sent[0].head.nTrCode}, orders::kTrNewOrder);
  EXPECT_EQ(main_->sent[0].Volume(), 10);
  EXPECT_EQ(int{main_->sent[0].head.nValue3}, int{f.nOrderSeqNo});
  ASSERT_EQ(CTradeManger::SplitMemory().Count(), 1);
  EXPECT_EQ(CTradeManger::SplitMemory().At(0)->nRemain, 15);
  EXPECT_EQ(std::string(CTradeManger::SplitMemory().At(0)->frame.szPassword, 40), std::string(40, ' '));

  // The first piece of 10 has left before the loop, so these are the two that the answers release.
  const int pieces[] = {10, 5};
  for (int i = 0; i < 2; ++i) {
    Result r = OrderNotice(0, Order("1", '3', '3', 10, 10), &main_->sent.back().head);
    EXPECT_EQ(Deliver(r), 0);
    ASSERT_EQ(main_->sent.size(), static_cast<size_t>(i + 2));
    EXPECT_EQ(main_->sent.back().Volume(), pieces[i]);
    // Every piece carries the number of the whole order, so an answer to any of them finds the
    // stored rest.
    EXPECT_EQ(int{main_->sent.back().head.nValue3}, int{f.nOrderSeqNo});
  }
  Result last = OrderNotice(0, Order("3", '3', '3', 5, 5), &main_->sent.back().head);
  Deliver(last);
  EXPECT_EQ(main_->sent.size(), 3u);
  EXPECT_EQ(CTradeManger::SplitMemory().Count(), 0);

  // The order-send lines show the piece and the whole.
  CStringArray lines;
  ASSERT_TRUE(manager_->GetLogOrderMsgInfo(lines, 6001));
  ASSERT_GE(lines.GetSize(), 1);
  EXPECT_NE(lines[0].Find("数量:10(25)"), -1) << lines[0].GetString();
}

TEST_F(TradeManagerTest, ASplitStopsWhenAPieceIsRefusedOrCannotBeQueued) {
  ORDER_COMMONFRAME f = Frame(ORDERKIND_BUY_OPEN, 25);
  ASSERT_EQ(Send(f), 3);
  // An error answer to a piece ends the whole split. The first 10 lots were refused and 25 - 10 =
  // 15 were never sent; the notice must name these 15, since no other message would tell the user
  // of them.
  Result refused = Error(orders::kTrNewOrder, 22, "<8001> [00022]rejected", &main_->sent.back().head);
  Deliver(refused);
  EXPECT_EQ(main_->sent.size(), 1u) << "no further piece";
  EXPECT_EQ(CTradeManger::SplitMemory().Count(), 0);
  // One notice of the refused piece, which also tells the lots never sent, in the notice
  // list as well.
  ASSERT_EQ(asker_.notices.size(), 1u);
  EXPECT_EQ(int{asker_.notices[0].head.nResult}, 22);
  EXPECT_EQ(asker_.notices[0].data, "<8001> [00022]rejected 分批下单已中止, 还有15手未下单.");
  ASSERT_NE(CTradeNotifyListViewWnd::s_pWnd, nullptr);
  CTradeNotifyListViewGrid* grid = CTradeNotifyListViewWnd::s_pWnd->GetGrid();
  ASSERT_GE(grid->GetNumberRows(), 1);
  std::string row;
  // The columns are joined, so the check does not depend on which of them shows the text.
  for (int col = 0; col < grid->GetNumberCols(); ++col) row += std::string(grid->QuickGetText(col, 0)) + "|";
  EXPECT_NE(row.find("还有15手未下单"), std::string::npos) << row;
  CTradeNotifyListViewWnd::s_pWnd->DestroyWindow();

  // A first piece the main frame cannot queue leaves nothing stored.
  main_->nSendAnswer = 0;
  ORDER_COMMONFRAME g = Frame(ORDERKIND_BUY_OPEN, 25);
  EXPECT_EQ(Send(g), 0);
  EXPECT_EQ(CTradeManger::SplitMemory().Count(), 0);

  // A frame naming a stored split is refused and the split keeps its rest.
  main_->nSendAnswer = 1;
  ORDER_COMMONFRAME h = Frame(ORDERKIND_BUY_OPEN, 25);
  ASSERT_EQ(Send(h), 3);
  ORDER_COMMONFRAME clash = Frame(ORDERKIND_BUY_OPEN, 1);
  // Answers find a stored split by its number, so a second order under the same number would mix
  // up the two. It is refused before anything is sent.
  clash.nOrderSeqNo = h.nOrderSeqNo;
  const size_t before = main_->sent.size();
  EXPECT_EQ(Send(clash), 0);
  EXPECT_EQ(main_->sent.size(), before);
  // Nothing clears this list in the test, so a count of one also shows that neither the refused
  // piece nor the one that was not queued raised a refusal of this kind.
  ASSERT_EQ(main_->refusals.size(), 1u);
  EXPECT_EQ(main_->refusals[0].substr(0, 8), "1000006|");
  EXPECT_EQ(CTradeManger::SplitMemory().At(0)->nRemain, 15);
}

TEST_F(TradeManagerTest, TheErroneousOrderCheckRefusesOutsideTheBandAndAboveTheLimit) {
  ORDERSET_STRUCT settings{};
  settings.common.nHedge = 1;
  // The band is counted in ticks from the last price: 5 x 0.2 = 1.0 around 100.0. A buy at 101.0
  // passes and one at 101.2 does not; a sell passes at 99.0 and fails at 98.8. Both bounds belong
  // to the band, and so does the largest quantity of 8.
  settings.fuopt.nFutureLimitPrice = 1;
  settings.fuopt.nFutureLimitPriceValue = 5;
  settings.fuopt.nFutureLimitVol = 1;
  settings.fuopt.nFutureLimitVolValue = 8;
  manager_->SetOrderSettings(settings);
  main_->pszLastQuote = "100.0";
  struct Case {
    int kind, price, qty, repeat, result;
  } const cases[] = {
      {ORDERKIND_BUY_OPEN, 1010, 1, 1, 3},  {ORDERKIND_BUY_OPEN, 1012, 1, 1, 1},
      {ORDERKIND_SELL_OPEN, 990, 1, 1, 3},  {ORDERKIND_SELL_OPEN, 988, 1, 3, 1},
      {ORDERKIND_BUY_OPEN, 1000, 9, 1, 2},  {ORDERKIND_BUY_OPEN, 1012, 9, 2, 2},  // the quantity wins
      {ORDERKIND_BUY_OPEN, 0, 8, 1, 3},     // a market order has no band
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.price << " " << c.qty);
    main_->sent.clear();
    main_->refusals.clear();
    main_->refusalHeads.clear();
    ORDER_COMMONFRAME f = Frame(c.kind, c.qty, c.price);
    // A price of 0 is accepted only together with the market type; as a limit price it would be
    // refused.
    if (c.price == 0) f.nPriceType = orders::kPriceMarket;
    // This flag in the frame turns the check on for the order; the settings alone do not.
    f.cErrOrderCheck = '1';
    f.nRepeatCount = c.repeat;
    EXPECT_EQ(Send(f), c.result);
    if (c.result == 3) {
      EXPECT_EQ(main_->sent.size(), 1u);
      EXPECT_TRUE(main_->refusals.empty());
      continue;
    }
    EXPECT_TRUE(main_->sent.empty());
    ASSERT_EQ(main_->refusals.size(), 1u);
    const std::string& text = main_->refusals[0];
    EXPECT_EQ(text.substr(0, 8), "1000000|");
    CString expected = tradewatch::ManagerText(tradewatch::kTextMisOrder);
    // From the second repeat on the text of the refusal is built with the count, so 2 and 3 need
    // their own expected text.
    if (c.repeat >= 2) expected = ordercheck::MisOrderRefusalText(c.repeat, expected);
    EXPECT_EQ(text.substr(8), expected.GetString());
    // The refusal is numbered; the caller's frame keeps its own number (not sent).
    EXPECT_GT(int{main_->refusalHeads[0].nValue3}, 0);
    EXPECT_EQ(int{f.nOrderSeqNo}, -1);
  }
}

// A quantity of zero or below never leaves, whatever the check flag says; a modify of the
// whole remainder sends no quantity of its own.
TEST_F(TradeManagerTest, QuantitiesOfZeroOrBelowAreRefused) {
  const int kinds[] = {ORDERKIND_BUY_OPEN, ORDERKIND_SELL_CLOSE, ORDERKIND_SELL_OPEN, ORDERKIND_BUY_CLOSE,
                       ORDERKIND_MODIFY};
  // The smallest int has no positive counterpart, so code that changes its sign would overflow; it
  // must be caught by the comparison with zero like -1.
  const int quantities[] = {0, -1, std::numeric_limits<int>::min()};
  for (int kind : kinds) {
    for (int qty : quantities) {
      for (char check : {'0', '1'}) {
        SCOPED_TRACE(testing::Message() << kind << " " << qty << " " << check);
        main_->sent.clear();
        main_->refusals.clear();
        main_->refusalHeads.clear();
        ORDER_COMMONFRAME f = Frame(kind, qty);
        f.cErrOrderCheck = check;
        if (kind == ORDERKIND_MODIFY) {
          f.nReplaceKind = ORDERKIND_BUY_OPEN;
          std::memcpy(f.szTargetOrderRef, "51", 2);
          // '0' says that the modify is for a part, so its own quantity counts and must be
          // positive. With '1' the quantity is not used, which is why the frame at the end passes
          // with 0.
          f.cAllOrPart = '0';
        }
        EXPECT_EQ(Send(f), ordercheck::kCheckQuantity);
        EXPECT_TRUE(main_->sent.empty());
        ASSERT_EQ(main_->refusals.size(), 1u);
        EXPECT_EQ(main_->refusals[0], std::string("1000000|") + tradewatch::ManagerText(tradewatch::kTextMisOrder).GetString());
        EXPECT_GT(int{main_->refusalHeads[0].nValue3}, 0);
        // -1 shows that the caller's frame was left unnumbered, while the refusal itself went out
        // with a number of its own. A caller can tell from this that no order was sent.
        EXPECT_EQ(int{f.nOrderSeqNo}, -1);
        EXPECT_EQ(CTradeManger::SplitMemory().Count(), 0);
        EXPECT_EQ(CTradeManger::ModifyMemory().Count(), 0);
      }
    }
  }
  ORDER_COMMONFRAME whole = Frame(ORDERKIND_MODIFY, 0);
  whole.nReplaceKind = ORDERKIND_BUY_OPEN;
  std::memcpy(whole.szTargetOrderRef, "52", 2);
  whole.cAllOrPart = '1';
  main_->sent.clear();
  EXPECT_EQ(Send(whole), 3);
  // One request, the cancel; the replacement has to wait for the report that the target is gone.
  EXPECT_EQ(main_->sent.size(), 1u);
}

// Prices the market does not take are refused before any confirmation or check of the
// settings, with the text of the fault; market orders carry no price to check.
TEST_F(TradeManagerTest, PricesTheMarketDoesNotTakeAreRefusedWithTheirReason) {
  struct Case {
    int kind, priceType, price;
    bool limits;
    const char* text;  // part of the refusal, or null when sent
  } const cases[] = {
      {ORDERKIND_BUY_OPEN, orders::kPriceLimit, 0, false, "必须大于零"},
      {ORDERKIND_SELL_OPEN, orders::kPriceLimit, -922130, false, "必须大于零"},
      {ORDERKIND_BUY_OPEN, orders::kPriceLimit, 1102, true, "高于今日涨停价110.0"},
      {ORDERKIND_SELL_CLOSE, orders::kPriceLimit, 898, true, "低于今日跌停价90.0"},
      {ORDERKIND_BUY_OPEN, orders::kPriceLimit, 1100, true, nullptr},
      {ORDERKIND_BUY_OPEN, orders::kPriceLimit, 900, true, nullptr},
      {ORDERKIND_BUY_OPEN, orders::kPriceLimit, 1102, false, nullptr},  // no quote names the limits
      {ORDERKIND_BUY_CLOSE, orders::kPriceLimit, 1001, true, "不是最小变动价位0.2的整数倍"},
      {ORDERKIND_BUY_OPEN, orders::kPriceMarket, 0, true, nullptr},
      {ORDERKIND_MODIFY, orders::kPriceLimit, 1003, true, "不是最小变动价位0.2的整数倍"},
  };
  // Prices are in tenths: 1102 is 110.2, above the limit of 110.0, and 898 is 89.8, below 90.0.
  // 1100 and 900 lie on the limits and pass. 1001 and 1003 are 100.1 and 100.3, which fall between
  // steps of 0.2. A modify is held to the same rules as a new order.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.priceType << " " << c.price);
    main_->sent.clear();
    main_->refusals.clear();
    manager_->confirms.clear();
    main_->bDayLimits = c.limits;
    main_->dUpper = 110.0;
    main_->dLower = 90.0;
    ORDER_COMMONFRAME f = Frame(c.kind, 1, c.price);
    f.nPriceType = c.priceType;
    // '2' asks for a confirmation whatever the setting says, so an empty list of confirmations
    // proves that the refusal came first.
    f.cConfirmMode = '2';
    // A modify needs a target and the kind of its replacement; with them in place the price is the
    // only fault left in the frame.
    if (c.kind == ORDERKIND_MODIFY) {
      std::memcpy(f.szTargetOrderRef, "7", 1);
      f.nReplaceKind = ORDERKIND_BUY_OPEN;
    }
    const int result = Send(f);
    if (c.text == nullptr) {
      EXPECT_EQ(result, 3);
      EXPECT_EQ(main_->sent.size(), 1u);
      EXPECT_TRUE(main_->refusals.empty());
      continue;
    }
    EXPECT_EQ(result, ordercheck::kCheckPriceBand);
    EXPECT_TRUE(main_->sent.empty());
    EXPECT_TRUE(manager_->confirms.empty()) << "refused before the user is asked";
    ASSERT_EQ(main_->refusals.size(), 1u);
    EXPECT_EQ(main_->refusals[0].substr(0, 8), "1000007|");
    EXPECT_NE(main_->refusals[0].find(c.text), std::string::npos) << main_->refusals[0];
  }
  CTradeManger::ModifyMemory().RemoveAll();
}

// The quantity limit stays off; a split into more than a hundred orders is questioned with
// the total and the number of orders before the confirmation that lists the pieces, and a
// no sends nothing and shows no list.
TEST_F(TradeManagerTest, ASplitIntoMoreThanAHundredOrdersIsQuestionedBeforeItsConfirmation) {
  struct Case {
    int qty;
    int answer;
    const char* question;  // null: not asked
    const char* asked;
    size_t sent;
  } const cases[] = {
      {1000, 0, nullptr, "c", 1},                      // 100 pieces of 10
      {1001, 0, "总数量1001手将分成101笔订单", "s", 0},
      {99999999, 0, "总数量99999999手将分成10000000笔订单", "s", 0},
      {999999999, 0, "总数量999999999手将分成100000000笔订单", "s", 0},
      {1001, 1, "总数量1001手将分成101笔订单", "sc", 1},
  };
  // The number of orders is the quantity divided by 10 and rounded up: 1000 gives exactly 100,
  // which is not questioned, and 1001 gives 101, the last of one lot. The large quantities show
  // that the count neither overflows nor needs the pieces to be listed first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qty);
    main_->sent.clear();
    manager_->largeSplitQuestions.clear();
    manager_->asked.clear();
    CTradeManger::SplitMemory().RemoveAll();
    manager_->nLargeSplitAnswer = c.answer;
    ORDER_COMMONFRAME f = Frame(ORDERKIND_BUY_OPEN, c.qty);
    f.cConfirmMode = '2';
    // The first case is sent although its preset answer is no, because the question is never put.
    EXPECT_EQ(Send(f), c.sent == 1 ? 3 : 0);
    EXPECT_EQ(main_->sent.size(), c.sent);
    EXPECT_EQ(manager_->asked, c.asked);
    if (c.question == nullptr) {
      EXPECT_TRUE(manager_->largeSplitQuestions.empty());
    } else {
      ASSERT_EQ(manager_->largeSplitQuestions.size(), 1u);
      EXPECT_NE(manager_->largeSplitQuestions[0].find(c.question), std::string::npos);
    }
    if (c.sent == 0) {
      EXPECT_EQ(CTradeManger::SplitMemory().Count(), 0);
    }
  }
}

// The question bears the title of the window it stands over.
TEST_F(TradeManagerTest, TheLargeSplitQuestionHasTheCaptionOfItsOwner) {
  main_->SetWindowText("交易终端");
  CWnd dialog, child;
  ASSERT_TRUE(dialog.CreateEx(0, AfxRegisterWndClass(0), "下单", WS_POPUP | WS_CAPTION, 0, 0, 200, 100, nullptr, nullptr));
  ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 10, 10), &dialog, 5));
  // From a control the title is that of the top-level window around it, not the control's own
  // empty text.
  EXPECT_STREQ(manager_->LargeSplitCaption(child.GetSafeHwnd()), "下单");
  EXPECT_STREQ(manager_->LargeSplitCaption(dialog.GetSafeHwnd()), "下单");
  EXPECT_STREQ(manager_->LargeSplitCaption(manager_->GetSafeHwnd()), "交易终端") << "the manager's own window";
  // With no owner, as with the manager's own window, the main frame gives the title.
  EXPECT_STREQ(manager_->LargeSplitCaption(nullptr), "交易终端");
  // The child goes first, since destroying the dialog would destroy its children along with it.
  child.DestroyWindow();
  dialog.DestroyWindow();
}

// The check is answered by a notice and never leaves the terminal. It goes through Send like an
// order, with a quantity of 0, so the refusal of such quantities must not apply to this kind. The
// password is blanked whether it was right or wrong.
TEST_F(TradeManagerTest, ThePasswordCheckAnswersTheAsker) {
  struct Case {
    const char* password;
    int result;
  } const cases[] = {{"secret", orders::kPasswordCorrect}, {"wrong", orders::kPasswordWrong}, {"", orders::kPasswordWrong}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    asker_.notices.clear();
    ORDER_COMMONFRAME f = Frame(ORDERKIND_CHECK_PASSWORD, 0);
    // Frame has already put "secret" there. Without clearing, "wrong" would leave the last letter
    // behind it and the empty password would still be the right one.
    std::memset(f.szPassword, 0, sizeof f.szPassword);
    std::memcpy(f.szPassword, c.password, std::strlen(c.password));
    EXPECT_EQ(Send(f), 3);
    ASSERT_EQ(asker_.notices.size(), 1u);
    EXPECT_EQ(int{asker_.notices[0].head.nNoticeKind}, orders::kNoticePasswordCheck);
    EXPECT_EQ(int{asker_.notices[0].head.nResult}, c.result);
    EXPECT_EQ(std::string(f.szPassword, 40), std::string(40, ' '));
  }
  EXPECT_TRUE(main_->sent.empty());
}

// Follows a modify through its stages: the cancel goes out and the change is stored; the report
// that the target is cancelled sends the replacement; a repeated report removes the entry. The
// remaining parts cover a second modify of the same target, a refused cancel and a cancel that
// could not be queued.
TEST_F(TradeManagerTest, AModifyIsACancelFollowedByItsReplacement) {
  ORDER_COMMONFRAME m = Frame(ORDERKIND_MODIFY, 5, 1004);
  m.nReplaceKind = ORDERKIND_BUY_OPEN;
  m.nTargetFrontNo = 1;
  m.nTargetSessionNo = 77;
  std::memcpy(m.szTargetOrderRef, "41", 2);
  m.cAllOrPart = '0';
  ASSERT_EQ(Send(m), 3);
  ASSERT_EQ(main_->sent.size(), 1u);
  EXPECT_EQ(int{main_->sent[0].head.nTrCode}, orders::kTrOrderAction);
  EXPECT_EQ(main_->nForwarded, 1);
  EXPECT_EQ(CTradeManger::ModifyMemory().Count(), 1);

  // A second modify of the same target is handled by a refusal notice: the send answers 3
  // and the frame keeps the number its refusal carries.
  ORDER_COMMONFRAME again = m;
  // The copy carries the number given to the first modify; -1 asks for a new one, so the refusal
  // concerns the target and not the number.
  again.nOrderSeqNo = -1;
  EXPECT_EQ(Send(again), 3);
  ASSERT_EQ(main_->refusals.size(), 1u);
  EXPECT_EQ(main_->refusals[0], std::string("1000004|") + tradewatch::ManagerText(tradewatch::kTextModifyPending).GetString());
  EXPECT_GT(int{again.nOrderSeqNo}, 0);
  EXPECT_EQ(int{main_->refusalHeads[0].nValue3}, int{again.nOrderSeqNo});
  EXPECT_EQ(main_->sent.size(), 1u);
  EXPECT_EQ(CTradeManger::ModifyMemory().Count(), 1);

  // The target, two of its five lots traded before the cancel, reported cancelled twice.
  for (int i = 0; i < 2; ++i) {
    Result cancelled = OrderNotice(2, Order("41", '3', '5', 3), i == 0 ? &main_->sent[0].head : nullptr);
    other_.notices.clear();
    Deliver(cancelled);
    if (i == 0) {
      ASSERT_EQ(main_->sent.size(), 2u);
      EXPECT_EQ(int{main_->sent[1].head.nTrCode}, orders::kTrNewOrder);
      // The frame asked for 5 lots, but 2 of them were traded before the cancel took effect.
      // Sending 5 would give 7 in all, so the replacement takes the 3 still open.
      EXPECT_EQ(main_->sent[1].Volume(), 3) << "the cancelled order's remaining volume";
      EXPECT_DOUBLE_EQ(reinterpret_cast<const CThostFtdcInputOrderField*>(main_->sent[1].body.data())->LimitPrice, 100.4);
      ASSERT_EQ(other_.notices.size(), 1u);
      EXPECT_EQ(int{other_.notices[0].head.nModifyDone}, 1);
      // The entry stays after the replacement has left, so that the repeated report is recognised;
      // it is that report which removes it.
      EXPECT_EQ(CTradeManger::ModifyMemory().Count(), 1);
    } else {
      EXPECT_EQ(main_->sent.size(), 2u) << "one replacement only";
      EXPECT_EQ(CTradeManger::ModifyMemory().Count(), 0);
    }
  }

  // A modify whose cancel is refused ends and the asker is told.
  ORDER_COMMONFRAME n = m;
  n.nOrderSeqNo = -1;
  n.nReqWnd = asker_.Handle();  // the log cleared it in the frame that went
  std::memcpy(n.szTargetOrderRef, "42", 2);
  ASSERT_EQ(Send(n), 3);
  asker_.notices.clear();
  Result refused = Error(orders::kTrOrderAction, 26, "<8001> [00026]order finished", &main_->sent.back().head);
  Deliver(refused);
  EXPECT_EQ(CTradeManger::ModifyMemory().Count(), 0);
  ASSERT_FALSE(asker_.notices.empty());
  // This result says that the data is a finished message to show, so the window does not have to
  // read it as a record.
  EXPECT_EQ(int{asker_.notices.back().head.nResult}, orders::kResultMessageText);
  EXPECT_EQ(asker_.notices.back().data, tradewatch::ManagerText(tradewatch::kTextModifyEnded).GetString());

  // A modify whose cancel the main frame cannot queue stores nothing.
  main_->nSendAnswer = 0;
  ORDER_COMMONFRAME o = m;
  o.nOrderSeqNo = -1;
  EXPECT_EQ(Send(o), 0);
  EXPECT_EQ(CTradeManger::ModifyMemory().Count(), 0);
}

TEST_F(TradeManagerTest, ConfirmationIsAskedAsTheModeAndTheSettingSay) {
  struct Case {
    char mode;
    int enterWnd, answer, qty;
    size_t asked;
    BOOL package;
    int result;
  } const cases[] = {
      {'1', 0, 1, 1, 0, FALSE, 3}, {'1', 1, 1, 1, 1, FALSE, 3}, {'2', 0, 1, 25, 1, TRUE, 3},
      {'2', 0, 0, 25, 1, TRUE, 0},  // declined: nothing sent, nothing stored
      {'0', 1, 1, 1, 0, FALSE, 3},
  };
  // Mode '2' always asks, '0' never, and '1' does what nEnterWnd says. 25 lots are more than one
  // piece, so the confirmation is asked for a package; the single lot is not one.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << c.enterWnd << c.answer);
    ORDERSET_STRUCT settings{};
    settings.common.nEnterWnd = c.enterWnd;
    manager_->SetOrderSettings(settings);
    manager_->confirms.clear();
    manager_->nConfirmAnswer = c.answer;
    main_->sent.clear();
    CTradeManger::SplitMemory().RemoveAll();
    ORDER_COMMONFRAME f = Frame(ORDERKIND_BUY_OPEN, c.qty);
    f.cConfirmMode = c.mode;
    EXPECT_EQ(Send(f), c.result);
    // Fatal, because the line below reads the first element.
    ASSERT_EQ(manager_->confirms.size(), c.asked);
    if (c.asked) {
      EXPECT_EQ(manager_->confirms[0], c.package);
    }
    EXPECT_EQ(main_->sent.size(), c.result == 3 ? 1u : 0u);
    if (c.result == 0) {
      EXPECT_EQ(CTradeManger::SplitMemory().Count(), 0);
    }
  }
}

TEST_F(TradeManagerTest, FramesOutsideFuturesAndOptionsAreNotSent) {
  ORDER_COMMONFRAME none = Frame(ORDERKIND_BUY_OPEN, 1);
  none.pCodeTable = nullptr;
  EXPECT_EQ(Send(none), 0);
  // A copy of the good record in which only the kind differs, so nothing else can be the cause of
  // the refusal. The loaded table stays as it was.
  CODE_TABLE stock = *future_;
  stock.cInstKind = '1';
  ORDER_COMMONFRAME other = Frame(ORDERKIND_BUY_OPEN, 1);
  other.pCodeTable = &stock;
  EXPECT_EQ(Send(other), 0);
  EXPECT_TRUE(main_->sent.empty());
  // A linked code goes to its current contract, which the confirmation already sees.
  ORDER_COMMONFRAME linked = Frame(ORDERKIND_BUY_OPEN, 1);
  CODE_TABLE* link = CCodeTableMan::GetCodeRecord("IF888");
  if (link != nullptr && (link->cInstKind == '4' || link->cInstKind == '6')) {
    linked.pCodeTable = link;
    EXPECT_EQ(Send(linked), 3);
    ASSERT_EQ(main_->sent.size(), 1u);
    // The contract of the link is filled in before the order is built: the request names IF2701
    // and not the code that the frame gave.
    EXPECT_STREQ(reinterpret_cast<const CThostFtdcInputOrderField*>(main_->sent[0].body.data())->InstrumentID, "IF2701");
  }
}

TEST_F(TradeManagerTest, ResultsReachTheAskerTheListenersTheLedgerAndTheLog) {
  ORDER_COMMONFRAME f = Frame(ORDERKIND_BUY_OPEN, 5);
  ASSERT_EQ(Send(f), 3);
  // Kept by value, because it is used for several results below, and a reference into `sent` would
  // not survive its growth.
  const REQ_TRADE head = main_->sent[0].head;

  // Refused by the exchange: the asker gets one prepared message, the others the notice.
  Result refused = OrderNotice(0, Order("51", '4', '5', 5), &head);
  Deliver(refused);
  ASSERT_EQ(asker_.notices.size(), 1u);
  EXPECT_EQ(int{asker_.notices[0].head.nResult}, orders::kResultMessageText);
  EXPECT_EQ(int{asker_.notices[0].head.nDataLen}, static_cast<int>(asker_.notices[0].data.size()));
  ASSERT_EQ(other_.notices.size(), 1u);
  EXPECT_EQ(int{other_.notices[0].head.nNoticeKind}, orders::kNoticeOrderAnswer);
  EXPECT_EQ(int{other_.notices[0].head.nDataLen}, orders::kContractSize);
  EXPECT_EQ(other_.notices[0].data.substr(201, 2), "14");

  // A fill: relayed through the main frame, not to the listeners, logged as '2'.
  CThostFtdcTradeField t{};
  std::strcpy(t.BrokerID, "9999");
  std::strcpy(t.InvestorID, "8001");
  std::strcpy(t.InstrumentID, "IF2701");
  std::strcpy(t.ExchangeID, "CFFEX");
  std::strcpy(t.OrderSysID, "      123456");
  std::strcpy(t.TradeID, "       77");
  t.Volume = 2;
  t.Price = 100.0;
  Result fill;
  // Unlike an order notice, a fill has only 4 bytes before its record. No request is echoed, since
  // the exchange reports a fill on its own.
  fill.body.resize(4 + sizeof t);
  std::memcpy(fill.body.data() + 4, &t, sizeof t);
  fill.rcv.nTrCode = orders::kTrFillNotice;
  fill.rcv.nBodyLen = static_cast<int>(fill.body.size());
  fill.rcv.pBody = fill.body.data();
  other_.notices.clear();
  Deliver(fill);
  ASSERT_EQ(main_->relayed.size(), 1u);
  EXPECT_EQ(int{main_->relayed[0].head.nNoticeKind}, orders::kNoticeFill);
  EXPECT_TRUE(other_.notices.empty());
  // The ledger gets the fill with its trade number, by which a repeat is known.
  EXPECT_EQ(manager_->pLedger->tradeIds, std::vector<std::string>{"       77"});
  ASSERT_FALSE(manager_->pLedger->notices.empty());
  EXPECT_EQ(manager_->pLedger->notices.back(), orders::kNoticeFill);

  // A query past the ledger: the asker gets the head alone.
  const char answer[] = "rows";
  Result query;
  // Four characters without the terminator, to match nBodyLen.
  query.body.assign(answer, answer + 4);
  query.rcv.nTrCode = orders::kTrQueryFills;
  query.rcv.nValue3 = orders::kSeqLedgerBypass;
  query.rcv.nReqWnd = asker_.Handle();
  query.rcv.nBodyLen = 4;
  query.rcv.pBody = query.body.data();
  asker_.notices.clear();
  EXPECT_EQ(Deliver(query), 0);
  ASSERT_EQ(asker_.notices.size(), 1u);
  EXPECT_EQ(int{asker_.notices[0].head.nDataLen}, 0);
  // Not marked: the ledger takes it (and its relay passes it to the asker).
  query.rcv.nValue3 = 2001;
  asker_.notices.clear();
  // The answer tells the two ways apart: 1 when the ledger took the result, 0 when it went past
  // it.
  EXPECT_EQ(Deliver(query), 1);
  ASSERT_EQ(asker_.notices.size(), 1u);
  EXPECT_EQ(asker_.notices[0].data, "rows");

  // A result of the wrong length is dropped with a log line.
  Result shortOne = OrderNotice(0, Order("52", '3', '3', 5), &head);
  // One byte short is enough. The manager must not read a record beyond the length it was given,
  // so neither the asker, the listeners nor the ledger may hear of it.
  shortOne.rcv.nBodyLen -= 1;
  other_.notices.clear();
  asker_.notices.clear();
  const size_t ledgerBefore = manager_->pLedger->notices.size();
  Deliver(shortOne);
  EXPECT_TRUE(other_.notices.empty());
  EXPECT_TRUE(asker_.notices.empty());
  EXPECT_EQ(manager_->pLedger->notices.size(), ledgerBefore);
  EXPECT_NE(main_->logLines.back().find("53000"), std::string::npos);

  // The log holds the order sent, the refused answer and the fill, in that order.
  CPtrArray entries;
  ASSERT_TRUE(manager_->GetLogInfo(entries, 0));
  std::string kinds;
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) kinds += static_cast<LOG_ORDERINFO*>(entries[i])->cKind;
  // The array holds entries that the caller must free; they are released before the check, and
  // only the collected kinds are needed after it.
  orderlog::FreeEntries(entries);
  // '0' is the order sent, '1' its answer and '2' the fill. The result of the wrong length must
  // leave no entry here.
  EXPECT_EQ(kinds, "012");
}

}  // namespace trademanager_cases

namespace trademanager_cases {

// Orders sent when the trading session goes: unknown until the queries after the
// reconnection settle each once; nothing is sent again.
class UnknownStateTest : public TradeManagerTest {
 protected:
  // The order as it was sent, by its place in `sent`; at() throws if there is no such request.
  // Queries are kept in the same vector, so a place counts them too.
  const CThostFtdcInputOrderField& Body(size_t i) const {
    return *reinterpret_cast<const CThostFtdcInputOrderField*>(main_->sent.at(i).body.data());
  }
  // What the exchange would report for a request that was sent: the same reference and volume,
  // with the traded lots taken off the open volume. For 3 lots with 1 traded, VolumeTotal is 2.
  CThostFtdcOrderField RecordOf(size_t i, char status, int traded) const {
    CThostFtdcOrderField o = Order(Body(i).OrderRef, '3', status, Body(i).VolumeTotalOriginal - traded,
                                   Body(i).VolumeTotalOriginal);
    o.VolumeTraded = traded;
    o.FrontID = 9;  // the lost session's
    o.SessionID = 99;
    return o;
  }
  // Counts new orders only, since the queries after a reconnection are recorded in the same list.
  size_t Inserts() const {
    size_t n = 0;
    for (const Sent& s : main_->sent) n += s.head.nTrCode == orders::kTrNewOrder ? 1 : 0;
    return n;
  }
  // Builds a query answer, a count of 4 bytes followed by the records, or no body at all when the
  // code is not 0. It echoes the last request sent, so it must be called while the query it
  // answers is still the last one.
  template <class T>
  int Answer(int tr, int code, const std::vector<T>& records) {
    Result r;
    const int n = static_cast<int>(records.size());
    r.body.resize(4 + records.size() * sizeof(T));
    std::memcpy(r.body.data(), &n, 4);
    // An empty vector may give a null address, which memcpy must not be given even for zero bytes.
    if (n > 0) std::memcpy(r.body.data() + 4, records.data(), records.size() * sizeof(T));
    r.rcv.nTrCode = tr;
    r.rcv.nResult = code;
    Echo(r, &main_->sent.back().head);
    r.rcv.nBodyLen = code == 0 ? static_cast<int>(r.body.size()) : 0;
    r.rcv.pBody = code == 0 ? r.body.data() : nullptr;
    return Deliver(r);
  }
  static bool Has(const std::vector<Notice>& notices, const char* text) {
    for (const Notice& n : notices)
      if (n.data.find(text) != std::string::npos) return true;
    return false;
  }
};

// Three orders end in three ways: the first is answered before the loss, the second is found
// afterwards with one lot traded, the third is not known to the exchange. The queries must finish
// in order, the orders first and then the fills, before an order can be called missing.
TEST_F(UnknownStateTest, FoundAndNotFoundOrdersAreSettledOnceAfterTheReconnection) {
  ORDER_COMMONFRAME answered = Frame(ORDERKIND_BUY_OPEN, 2), found = Frame(ORDERKIND_BUY_OPEN, 3),
                    missing = Frame(ORDERKIND_SELL_OPEN, 1);
  ASSERT_EQ(Send(answered), 3);
  ASSERT_EQ(Send(found), 3);
  ASSERT_EQ(Send(missing), 3);
  Result a = OrderNotice(0, RecordOf(0, '3', 0), &main_->sent[0].head);
  Deliver(a);
  ASSERT_EQ(manager_->PendingOrders().Count(), 2);

  // The session goes: the two orders not heard of are told unknown, once each.
  asker_.notices.clear();
  manager_->OnTradeSessionLost();
  // A loss may be reported more than once; the second report must not tell the user again.
  manager_->OnTradeSessionLost();
  int told = 0;
  for (const Notice& n : asker_.notices) told += n.data.find("订单状态未知") != std::string::npos ? 1 : 0;
  EXPECT_EQ(told, 2);
  CStringArray lines;
  ASSERT_TRUE(manager_->GetLogOrderMsgInfo(lines, 6001));
  int logged = 0;
  for (int i = 0; i < lines.GetSize(); ++i) logged += lines[i].Find("订单状态未知") >= 0 ? 1 : 0;
  EXPECT_EQ(logged, 2) << "the order log marks them";

  // Back: the orders of the account, then its fills, asked past the ledger.
  const size_t before = main_->sent.size();
  manager_->OnTradeSessionRestored();
  ASSERT_EQ(main_->sent.size(), before + 1);
  EXPECT_EQ(int{main_->sent.back().head.nTrCode}, orders::kTrQueryOrders);
  EXPECT_EQ(int{main_->sent.back().head.nValue3}, tradewatch::kSeqSettleQuery);
  manager_->OnTradeSessionRestored();  // a second reconnection notice while it runs
  EXPECT_EQ(main_->sent.size(), before + 1);
  const size_t ledgerQueries = manager_->pLedger->queries.size();
  // The first record is of an order already settled and must have no further effect. The second
  // has one of its 3 lots traded; the third order is absent from the list.
  EXPECT_EQ(Answer(orders::kTrQueryOrders, 0, std::vector<CThostFtdcOrderField>{RecordOf(0, '3', 0), RecordOf(1, '1', 1)}),
            1);
  ASSERT_EQ(main_->sent.size(), before + 2);
  EXPECT_EQ(int{main_->sent.back().head.nTrCode}, orders::kTrQueryFills);
  CThostFtdcTradeField t{};
  std::strcpy(t.BrokerID, "9999");
  std::strcpy(t.InvestorID, "8001");
  std::strcpy(t.InstrumentID, "IF2701");
  std::strcpy(t.ExchangeID, "CFFEX");
  std::strcpy(t.OrderSysID, "      123456");
  // The reference ties the fill to the order that was found; the system number is the one that
  // Order writes into its record.
  std::strcpy(t.OrderRef, Body(1).OrderRef);
  std::strcpy(t.TradeID, "       88");
  t.Volume = 1;
  t.Price = 100.0;
  t.Direction = '0';
  t.OffsetFlag = '0';
  // Cleared here so that the check below sees only what the settling gives to the ledger.
  manager_->pLedger->notices.clear();
  asker_.notices.clear();
  EXPECT_EQ(Answer(orders::kTrQueryFills, 0, std::vector<CThostFtdcTradeField>{t}), 1);
  EXPECT_EQ(manager_->pLedger->queries.size(), ledgerQueries) << "the answers stay with the trade manager";

  // Found: its record and its fill reach the ledger once; not found: refused with a notice.
  EXPECT_EQ(manager_->pLedger->notices, (std::vector<int>{orders::kNoticeOrderAnswer, orders::kNoticeFill,
                                                          orders::kNoticeOrderAnswer}));
  EXPECT_EQ(manager_->pLedger->tradeIds, (std::vector<std::string>{"       88"}));
  bool refused = false;
  for (const Notice& n : asker_.notices)
    refused = refused || (n.head.nResult == tradewatch::kRefuseNotAtExchange && n.data.find("交易所无此订单") != std::string::npos);
  EXPECT_TRUE(refused);
  EXPECT_EQ(manager_->PendingOrders().Count(), 0);
  // An order of unknown state may have reached the exchange, and sending it again could trade it
  // twice. The count stays at the three original sends.
  EXPECT_EQ(Inserts(), 3u) << "nothing is sent again";
  manager_->OnTradeSessionLost();
  manager_->OnTradeSessionRestored();
  EXPECT_EQ(main_->sent.size(), before + 2) << "nothing left to settle";
}

TEST_F(UnknownStateTest, AnAnswerThatComesAfterTheLossSettlesTheOrderWithoutAQuery) {
  ORDER_COMMONFRAME f = Frame(ORDERKIND_BUY_OPEN, 1);
  ASSERT_EQ(Send(f), 3);
  manager_->OnTradeSessionLost();
  // The resumed private flow brings the answer (of the earlier session: no echo).
  Result late = OrderNotice(0, RecordOf(0, '3', 0), nullptr);
  Deliver(late);
  EXPECT_EQ(manager_->PendingOrders().Count(), 0);
  const size_t before = main_->sent.size();
  manager_->OnTradeSessionRestored();
  EXPECT_EQ(main_->sent.size(), before);
}

TEST_F(UnknownStateTest, AFailedQueryKeepsTheOrdersUnknownUntilTheNextReconnection) {
  ORDER_COMMONFRAME f = Frame(ORDERKIND_BUY_OPEN, 1);
  ASSERT_EQ(Send(f), 3);
  manager_->OnTradeSessionLost();
  manager_->OnTradeSessionRestored();
  // A failed query says nothing about the order. Taking it for an empty list would report as
  // refused an order that may be live, so the order stays unknown and the next reconnection asks
  // again.
  EXPECT_EQ(Answer(orders::kTrQueryOrders, 90, std::vector<CThostFtdcOrderField>{}), 1);
  EXPECT_EQ(manager_->PendingOrders().Count(), 1);
  EXPECT_TRUE(manager_->PendingOrders().HasUnknown());
  // The exchange's "no records" is an empty list: the order never reached it.
  manager_->OnTradeSessionRestored();
  EXPECT_EQ(Answer(orders::kTrQueryOrders, 10001, std::vector<CThostFtdcOrderField>{}), 1);
  // Only after both lists have come back empty is the order told as not at the exchange.
  EXPECT_EQ(Answer(orders::kTrQueryFills, 10001, std::vector<CThostFtdcTradeField>{}), 1);
  EXPECT_EQ(manager_->PendingOrders().Count(), 0);
  EXPECT_TRUE(Has(asker_.notices, "交易所无此订单"));
}

TEST(PendingAnswerRecords, CountBoundedByTheBody) {
  std::vector<BYTE> body(4 + 2 * sizeof(CThostFtdcTradeField));
  // The body has room for two records. The count it states is believed only as far as the bytes
  // reach: 3 and the largest int give 2, and -1 gives none.
  for (int n : {2, 3, -1, 2147483647}) {
    std::memcpy(body.data(), &n, 4);
    const auto got = pendingorders::AnswerRecords<CThostFtdcTradeField>(body.data(), static_cast<int>(body.size()));
    EXPECT_EQ(got.size(), n < 0 ? 0u : 2u) << n;
  }
  EXPECT_TRUE(pendingorders::AnswerRecords<CThostFtdcTradeField>(nullptr, 8).empty());
}

}  // namespace trademanager_cases

namespace trademanager_cases {

// A terminal that restarts after the loss (the reconnection the user asks for) finds the
// orders of unknown state in its folder and settles them after its log-in.
TEST_F(UnknownStateTest, ASaveOfTheUnknownOrdersFailedAtAnyFileCallKeepsTheOldFileWholeAndIsLogged) {
  ORDER_COMMONFRAME f = Frame(ORDERKIND_SELL_OPEN, 4, 1002);
  ASSERT_EQ(Send(f), 3);
  manager_->OnTradeSessionLost();
  const std::string path = temp_ + "/SysFiles/User/UnknownOrders.dat";
  // Gives an empty string when the file is missing, which is why the first content is checked
  // before it is used as a reference.
  auto slurp = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string saved = slurp();
  ASSERT_FALSE(saved.empty());
  for (int error : {EIO, ENOSPC}) {
    // Different from what the manager would write, so the content afterwards tells whether the old
    // file or the new one is in place.
    const std::string old = "unknown-order|5|6001|3|4|9999|8001|123|IF2701|2|100.2|0\n";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << old;
    // The save is repeated with one file call failing at a time. In each of these runs the old
    // file must stay complete and a log line must name the file; in the run where nothing fails
    // the new content must be there and the log stay quiet. An order known only from this file
    // would be lost with a half-written one.
    const long runs = platform::test::ForEachFileFailure(
        platform::test::kEveryFileCall, error,
        [&] {
          const size_t lines = main_->logLines.size();
          manager_->OnTradeSessionLost();  // saves the orders still unknown again
          return main_->logLines.size() == lines;
        },
        [&](long n, bool quiet) {
          EXPECT_FALSE(quiet) << "the program log tells of call " << n;
          EXPECT_NE(main_->logLines.back().find("UnknownOrders.dat"), std::string::npos);
          EXPECT_EQ(slurp(), old) << "error " << error << " at call " << n;
        },
        [&](bool quiet) {
          EXPECT_TRUE(quiet);
          EXPECT_EQ(slurp(), saved);
        });
    EXPECT_EQ(runs, 3) << "the write, the sync and the rename";
  }
}

TEST_F(UnknownStateTest, OrdersOfUnknownStateOutliveARestart) {
  ORDER_COMMONFRAME f = Frame(ORDERKIND_SELL_OPEN, 4, 1002);
  ASSERT_EQ(Send(f), 3);
  // Copied to compare with what the new manager reads from the file.
  const std::string ref = Body(0).OrderRef;
  manager_->OnTradeSessionLost();
  ASSERT_TRUE(fs::exists(temp_ + "/SysFiles/User/UnknownOrders.dat"));

  // The old manager is gone before the new one is made, as when the program ends and starts again.
  // The main frame stays, so `sent` still holds the order from before.
  manager_.reset();
  manager_ = std::make_unique<CTestTradeManager>();
  // The file is read here; no further call is needed for the orders to be there.
  ASSERT_TRUE(manager_->CreateInFrame(main_.get()));
  ASSERT_EQ(manager_->PendingOrders().Count(), 1);
  const pendingorders::PENDING_ORDER& o = manager_->PendingOrders().Orders()[0];
  EXPECT_TRUE(o.bUnknown);
  EXPECT_EQ(o.ref, ref);
  EXPECT_EQ(o.instrument, "IF2701");
  EXPECT_EQ(o.nVolume, 4);
  EXPECT_EQ(o.cDirection, THOST_FTDC_D_Sell);
  // The number of the request comes back with the order, so a later notice can still be matched to
  // the send it belongs to.
  EXPECT_EQ(int{o.head.nValue3}, int{f.nOrderSeqNo});
  manager_->OnTradeSessionRestored();
  EXPECT_EQ(Answer(orders::kTrQueryOrders, 10001, std::vector<CThostFtdcOrderField>{}), 1);
  EXPECT_EQ(Answer(orders::kTrQueryFills, 10001, std::vector<CThostFtdcTradeField>{}), 1);
  EXPECT_EQ(manager_->PendingOrders().Count(), 0);
  EXPECT_FALSE(fs::exists(temp_ + "/SysFiles/User/UnknownOrders.dat")) << "nothing left to settle";
}

// A damaged file found at the start: what reads is kept, the rest is told in the program log.
TEST_F(UnknownStateTest, ADamagedFileFoundAtTheStartIsToldAndReadAsFarAsItGoes) {
  // One order per line with its fields between bars; the last ones are the reference, the
  // contract, the quantity, the price and the side.
  const std::string good = "unknown-order|5|6001|3|4|9999|8001|123|IF2701|2|100.2|0\n";
  struct Case {
    const char* name;
    std::string text;
    int orders;
    const char* told;  // the program log's line about the file, "" for none
  } const cases[] = {
      {"lines that do not read", good + "unknown-order|x\n" + "garbage\x01\xff\n", 1, "有2行无法读取"},
      {"a last line cut short", good + "unknown-order|5|6001|3|4|99", 1, "有1行无法读取"},
      {"nothing but damage", std::string("\0\0\xfe\n", 4), 0, "有1行无法读取"},
      {"an empty file", "", 0, ""},
  };
  const std::string path = temp_ + "/SysFiles/User/UnknownOrders.dat";
  fs::create_directories(temp_ + "/SysFiles/User");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    // The previous manager goes before the log is cleared, so a line it may write at its end is
    // not taken for one of the new start.
    manager_.reset();
    main_->logLines.clear();
    manager_ = std::make_unique<CTestTradeManager>();
    ASSERT_TRUE(manager_->CreateInFrame(main_.get()));
    EXPECT_EQ(manager_->PendingOrders().Count(), c.orders);
    bool told = false;
    for (const std::string& line : main_->logLines)
      told = told || (line.find("状态未知的订单文件") != std::string::npos && line.find(c.told) != std::string::npos);
    // An empty `told` is found in any line, so for the empty file `told` becomes true as soon as a
    // line names the file at all; the case therefore demands complete silence.
    EXPECT_EQ(told, *c.told != '\0');
    EXPECT_EQ(fs::file_size(path), c.text.size()) << "reading leaves the file as it is";
  }
}

// A file past the limit is not read, and not lost either: it is kept aside whole, so the
// orders saved after it neither overwrite nor delete it; with an earlier one kept aside, it
// stays where it is and nothing is saved over it.
TEST_F(UnknownStateTest, AFilePastTheLimitIsKeptAsideAndTheNextSaveStartsAnew) {
  const std::string path = temp_ + "/SysFiles/User/UnknownOrders.dat";
  const std::string aside = path + ".bad";
  fs::create_directories(temp_ + "/SysFiles/User");
  const std::string line = "unknown-order|5|6001|3|4|9999|8001|123|IF2701|2|100.2|0\n";
  // Filled with good lines until it just exceeds the limit, so the size alone is the reason for
  // not reading it.
  std::string huge;
  while (huge.size() <= static_cast<size_t>(pendingorders::CPendingOrders::kMaxFileBytes)) huge += line;
  auto slurp = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  struct Case {
    const char* name;
    bool order;      // an order of unknown state to save after it
    bool earlier;    // an earlier file kept aside
  } const cases[] = {{"nothing to save", false, false}, {"an order to save", true, false},
                     {"an earlier file kept aside", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case decides for itself whether a file was kept aside before; the one left by the
    // previous case must not count.
    fs::remove(aside);
    if (c.earlier) std::ofstream(aside, std::ios::binary) << "earlier";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << huge;
    manager_.reset();
    main_->logLines.clear();
    manager_ = std::make_unique<CTestTradeManager>();
    ASSERT_TRUE(manager_->CreateInFrame(main_.get()));
    EXPECT_EQ(manager_->PendingOrders().Count(), 0);
    bool told = false;
    for (const std::string& l : main_->logLines)
      told = told || (l.find("过大") != std::string::npos &&
                      l.find(c.earlier ? "文件保留" : "UnknownOrders.dat.bad") != std::string::npos);
    EXPECT_TRUE(told) << "the log says where the file is";
    if (c.order) {
      ORDER_COMMONFRAME f = Frame(ORDERKIND_SELL_OPEN, 4, 1002);
      ASSERT_EQ(Send(f), 3);
    }
    // The loss is what saves the unknown orders. With no order there is nothing to write, and the
    // path stays free after the large file was moved.
    manager_->OnTradeSessionLost();
    if (c.earlier) {
      EXPECT_EQ(slurp(aside), "earlier");
      // A plain comparison inside EXPECT_TRUE, since EXPECT_EQ would print both large texts when
      // it fails.
      EXPECT_TRUE(slurp(path) == huge) << "nothing saved over it";
      continue;
    }
    EXPECT_TRUE(slurp(aside) == huge) << "kept aside whole";
    EXPECT_EQ(fs::exists(path), c.order);
    const std::string saved = slurp(path);
    // One line feed means one order: nothing of the large file was taken over.
    if (c.order) EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 1) << "the new order alone";
  }
  fs::remove(aside);
}

TEST(PendingOrdersFile, LinesThatDoNotReadAreSkipped) {
  pendingorders::CPendingOrders pending;
  int bad = 0;
  const std::string text =
      "unknown-order|5|6001|3|4|9999|8001|123|IF2701|2|100.2|0\r\n"
      "unknown-order|5|6001|3|4|9999|8001||IF2701|2|100.2|0\n"            // no reference
      "unknown-order|5|6001|3|4|9999|8001|124|IF2701|0|100.2|0\n"         // no quantity
      "unknown-order|5|6001|3|4|9999|8001|125|IF2701|2|abc|0\n"           // no price
      "unknown-order|5|6001|3|4|9999|8001|126|IF2701|2|100.2|7\n"         // no side
      "unknown-order|99999999999|6001|3|4|9999|8001|127|IF2701|2|1|0\n"   // number too large
      "something else\n\n";
  EXPECT_EQ(pending.LoadUnknown(text, bad), 1);
  // Five lines with one bad field each and the line that is no order make 6. The empty line at the
  // end is not counted, and the carriage return on the first line does not spoil it.
  EXPECT_EQ(bad, 6);
  ASSERT_EQ(pending.Count(), 1);
  EXPECT_EQ(pending.Orders()[0].ref, "123");
  // An exact comparison is right here: the text and the literal are the same decimal number and
  // become the same double.
  EXPECT_EQ(pending.Orders()[0].dPrice, 100.2);
  // What was read is written back as the same line, only with a plain line feed, so loading and
  // saving again does not change an order.
  EXPECT_EQ(pending.SaveUnknown(), "unknown-order|5|6001|3|4|9999|8001|123|IF2701|2|100.2|0\n");
}

}  // namespace trademanager_cases
