// The strategy order road: requests into order frames or refusals, the answers of the main
// window, the password, test mode, and the trade notices back into the strategy.
#include <cstring>

#include "autoengine/enginetesting.h"
#include "basekit/convert.h"
#include "hostfixture.h"

namespace orderroad_test {

using hostfixture::HostTest;

class OrderRoadTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    frame_->AddAccount("demo01", "  secret  ");
  }
  // A running host of a strategy that records its order answers and fills.
  std::unique_ptr<hostfixture::TestHost> Running() {
    const std::string script =
        "var seen = [];"
        "function Main_OnNotifyFill(f) { seen.push('F:' + [f.accountNum, f.code, f.orderNum, f.orgOrderNum, f.orderCount,"
        " f.orderKind, f.priceKind, f.fillCount, f.fillPrice, f.error].join(',')); }"
        "function Main_OnOrderResponse(r) { seen.push('R:' + [r.isNormal, r.orderID, r.accountNum, r.orderNum,"
        " r.orderCount, r.error].join(',')); }";
    auto host = Host(Strategy("orders", Account("Acc", "demo01"), script));
    if (host != nullptr) EXPECT_NE(host->Run(), 0);
    return host;
  }
  static SPOT_ORDER_REQ Request(int type, int priceKind, const char* code = "cu2701", double price = 70010, int qty = 2) {
    SPOT_ORDER_REQ req;
    InitSpotOrderReq(&req);
    req.account = "demo01";
    req.code = code;
    req.orderType = type;
    req.priceKind = priceKind;
    req.price = price;
    req.quantity = qty;
    return req;
  }
  static GWMICHE_ITEM Row(const char* ref, char direction, char offset, int remain, double price, char priceType,
                          CODE_TABLE* code) {
    GWMICHE_ITEM row;
    std::memset(&row, 0, sizeof row);
    std::memcpy(row.szOrderRef, ref, std::strlen(ref));
    row.cDirection = direction;
    row.cOffsetFlag = offset;
    row.nRemain = remain;
    row.dPrice = price;
    row.cPriceType = priceType;
    row.pCodeTable = code;
    row.nFrontID = 7;
    row.nSessionID = 99;
    return row;
  }
  static std::string Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s.GetString();
  }
  static std::string Eval(CWrapSpotCore& engine, const char* script) {
    CString result;
    autoengine::testing::Evaluate(engine, script, result);
    return result.GetString();
  }
};

// Request type x price kind: the frame the main window gets, or the refusal the host makes.
TEST_F(OrderRoadTest, RequestsBecomeOrderFramesOrRefusals) {
  auto host = Running();
  ASSERT_NE(host, nullptr);
  host->SetApplyMode(1);
  host->useRows = true;
  host->unfilled["demo01/R1"] = Row("R1", '0', '0', 3, 70050, '2', Code("cu2701"));   // buy open
  host->unfilled["demo01/R2"] = Row("R2", '1', '1', 4, 70060, '2', Code("cu2701"));   // sell close
  host->unfilled["demo01/R3"] = Row("R3", '1', '0', 1, 70070, '1', Code("cu2701"));   // sell open, market
  struct Case {
    int type, priceKind;
    const char* code;
    const char* orderNo;
    double price;
    int kind;        // frame kind; -2 refused
    int framePrice, priceType;
    char cancel;
    const char* target;
    int replaceKind, qty;
    UINT refusal;    // string of the refusal text
  } cases[] = {
      {1, 0, "cu2701", "", 70010, 4, 70010, 0, '0', "", 0, 2, 0},
      {1, 3, "cu2701", "", 70010, 4, 70010, 0, '0', "", 0, 2, 0},
      {1, 5, "cu2701", "", 70010, 4, 70010, 0, '0', "", 0, 2, 0},
      {1, 1, "cu2701", "", 70010, 4, 0, 3, '0', "", 0, 2, 0},
      {1, 2, "cu2701", "", 70010, 4, 0, 3, '0', "", 0, 2, 0},
      {2, 0, "IF2701", "", 4000.2, 6, 40002, 0, '0', "", 0, 2, 0},
      {2, 0, "IF2701", "", -4000.2, 6, -40002, 0, '0', "", 0, 2, 0},
      {32, 0, "cu2701", "", 70010, 5, 70010, 0, '0', "", 0, 2, 0},
      {64, 2, "cu2701", "", 70010, 7, 0, 3, '0', "", 0, 2, 0},
      {16, 0, "", "R1", 0, 9, 0, 0, '1', "R1", 0, 2, 0},
      {8, 0, "", "R1", 70100, 8, 70100, 0, '0', "R1", 4, 3, 0},
      {12, 0, "", "R2", 70100, 8, 70100, 0, '0', "R2", 5, 2, 0},
      {12, 0, "", "R3", 70100, 8, 0, 3, '0', "R3", 6, 2, 0},
      {1, 4, "cu2701", "", 70010, -2, 0, 0, '0', "", 0, 0, 60977},
      {1, 14, "cu2701", "", 70010, -2, 0, 0, '0', "", 0, 0, 60977},
      {1, -1, "cu2701", "", 70010, -2, 0, 0, '0', "", 0, 0, 60977},
      {96, 0, "cu2701", "", 70010, -2, 0, 0, '0', "", 0, 0, 60976},
      {128, 0, "cu2701", "", 70010, -2, 0, 0, '0', "", 0, 0, 60976},
      {256, 0, "cu2701", "", 70010, -2, 0, 0, '0', "", 0, 0, 60976},
      {1, 0, "zz9999", "", 70010, -2, 0, 0, '0', "", 0, 0, 60973},
      {16, 0, "", "R9", 0, -2, 0, 0, '0', "", 0, 0, 60974},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.priceKind) + " " + c.code + c.orderNo);
    frame_->frames.clear();
    frame_->refusalTexts.clear();
    play_.orders.clear();
    SPOT_ORDER_REQ req = Request(c.type, c.priceKind, c.code, c.price);
    req.orderNumber = c.orderNo;
    const int refusal = CWrapSpotWnd::PeekRefusalNumber();
    const int result = host->SendOrder(&req);
    ASSERT_EQ(play_.orders.size(), 1u);
    const SPOT_ORDER_NOTE& note = play_.orders[0];
    if (c.kind == -2) {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(frame_->frames.empty());
      ASSERT_EQ(frame_->refusalTexts.size(), 1u);
      EXPECT_EQ(frame_->refusalTexts[0], "1000020|" + Text(c.refusal));
      EXPECT_EQ(note.nOrderNumber, refusal);
      EXPECT_EQ(CWrapSpotWnd::PeekRefusalNumber(), refusal - 1);
    } else {
      ASSERT_EQ(frame_->frames.size(), 1u);
      const ORDER_COMMONFRAME& f = frame_->frames[0];
      EXPECT_EQ(result, f.nOrderSeqNo);
      EXPECT_EQ(note.nOrderNumber, f.nOrderSeqNo);
      EXPECT_EQ(f.nOrderKind, c.kind);
      EXPECT_EQ(f.nPrice, c.framePrice);
      EXPECT_EQ(f.nPriceType, c.priceType);
      EXPECT_EQ(f.cAllOrPart, c.cancel);
      EXPECT_EQ(std::string(f.szTargetOrderRef, ::strnlen(f.szTargetOrderRef, 13)), c.target);
      EXPECT_EQ(f.nReplaceKind, c.replaceKind);
      EXPECT_EQ(f.nQty, c.qty);
      EXPECT_EQ(f.nScreenTrNo, 6004);
      EXPECT_EQ(f.nScreenNo, 1018);
      EXPECT_EQ(f.cConfirmMode, '0');
      EXPECT_EQ(f.cErrOrderCheck, '0');
      EXPECT_EQ(f.nRepeatCount, 1);
      EXPECT_EQ(f.nReqWnd, static_cast<int>(reinterpret_cast<intptr_t>(host->GetSafeHwnd())));
      EXPECT_EQ(std::string(f.szAccountNo, 6), "demo01");
      if (*c.target != '\0') {
        EXPECT_EQ(f.nTargetFrontNo, 7);
        EXPECT_EQ(f.nTargetSessionNo, 99);
      }
      EXPECT_NE(f.pCodeTable, nullptr);
      EXPECT_EQ(frame_->framePasswords[0], "secret");
    }
    FreeSpotOrderReq(&req);
  }
}

TEST_F(OrderRoadTest, TheMainWindowsAnswerDecidesTheResult) {
  auto host = Running();
  ASSERT_NE(host, nullptr);
  host->SetApplyMode(2);
  struct {
    LRESULT answer;
    int result;
    bool negated;
  } cases[] = {{3, 0, false}, {-1, -1, true}, {0, 0, true}, {5, 0, true}};
  for (const auto& c : cases) {
    frame_->orderAnswer = c.answer;
    play_.orders.clear();
    SPOT_ORDER_REQ req = Request(1, 0);
    const int sequence = frame_->nextSequence;
    const int result = host->SendOrder(&req);
    EXPECT_EQ(result, c.answer == 3 ? sequence : c.result) << c.answer;
    ASSERT_EQ(play_.orders.size(), 1u);
    EXPECT_EQ(play_.orders[0].nOrderNumber, c.negated ? -sequence : sequence) << c.answer;
    EXPECT_EQ(play_.orders[0].nApplyMode, 2);
    FreeSpotOrderReq(&req);
  }
}

TEST_F(OrderRoadTest, TestModeBuildsTheFrameButSendsNothing) {
  auto host = Running();
  ASSERT_NE(host, nullptr);
  SPOT_ORDER_REQ req = Request(1, 0);
  EXPECT_EQ(host->SendOrder(&req), 0);
  EXPECT_TRUE(frame_->frames.empty());
  ASSERT_EQ(play_.orders.size(), 1u);
  EXPECT_EQ(play_.orders[0].nOrderNumber, 0);
  EXPECT_EQ(play_.orders[0].nOrderClass, 0);
  EXPECT_EQ(play_.orders[0].nQuantity, 2);
  EXPECT_TRUE(frame_->refusalTexts.empty());
  FreeSpotOrderReq(&req);
}

TEST_F(OrderRoadTest, RefusalsCountDownAndGoToTheMainWindowWithTheirRecord) {
  auto host = Running();
  ASSERT_NE(host, nullptr);
  host->SetApplyMode(1);
  const int first = CWrapSpotWnd::PeekRefusalNumber();
  EXPECT_LE(first, autopanel::kFirstRefusalNumber);
  for (int i = 0; i < 2; ++i) {
    SPOT_ORDER_REQ req = Request(1, 0, "zz9999");
    EXPECT_EQ(host->SendOrder(&req), 0);
    FreeSpotOrderReq(&req);
  }
  ASSERT_EQ(play_.orders.size(), 2u);
  EXPECT_EQ(play_.orders[0].nOrderNumber, first);
  EXPECT_EQ(play_.orders[1].nOrderNumber, first - 1);
  ASSERT_EQ(frame_->refusals.size(), 2u);
  const REQ_TRADE& r = frame_->refusals[1];
  EXPECT_EQ(r.nReqWnd, static_cast<int>(reinterpret_cast<intptr_t>(host->GetSafeHwnd())));
  EXPECT_EQ(r.nValue3, first - 1);
  EXPECT_EQ(r.cFlag2, '0');
  EXPECT_EQ(std::string(r.szUserID, sizeof r.szUserID), std::string("demo01") + std::string(10, '\0'));
}

TEST_F(OrderRoadTest, ThePasswordIsTrimmedCutToFortyOrRefusesWhenEmpty) {
  auto host = Running();
  ASSERT_NE(host, nullptr);
  host->SetApplyMode(1);
  const std::string longOne = " " + std::string(45, 'p');
  struct {
    std::string held;
    std::string sent;  // empty: refused
  } cases[] = {{"  secret  ", "secret"}, {longOne, std::string(39, 'p')}, {std::string(40, 'q'), std::string(40, 'q')},
               {"   ", ""}, {"", ""}};
  for (const auto& c : cases) {
    frame_->passwords["demo01"] = c.held;
    frame_->frames.clear();
    frame_->framePasswords.clear();
    frame_->refusalTexts.clear();
    SPOT_ORDER_REQ req = Request(1, 0);
    host->SendOrder(&req);
    FreeSpotOrderReq(&req);
    if (c.sent.empty()) {
      EXPECT_TRUE(frame_->frames.empty()) << c.held;
      ASSERT_EQ(frame_->refusalTexts.size(), 1u);
      EXPECT_EQ(frame_->refusalTexts[0], "1000010|" + Text(60978));
    } else {
      ASSERT_EQ(frame_->framePasswords.size(), 1u) << c.held;
      EXPECT_EQ(frame_->framePasswords[0], c.sent);
    }
  }
  // An earlier refusal's text gives way to the password's.
  frame_->passwords["demo01"] = "";
  frame_->refusalTexts.clear();
  SPOT_ORDER_REQ req = Request(1, 0, "zz9999");
  host->SendOrder(&req);
  FreeSpotOrderReq(&req);
  ASSERT_EQ(frame_->refusalTexts.size(), 1u);
  EXPECT_EQ(frame_->refusalTexts[0], "1000010|" + Text(60978));
}

// ---- Trade notices ----

class NoticeTest : public OrderRoadTest {
 protected:
  struct Notice {
    TRADE_NOTIFY_HEADER head;
    std::vector<char> data;
  };
  Notice Contract(int kind, int tr, int seq, HWND window, const char* answer = "01") {
    Notice n;
    std::memset(&n.head, 0, sizeof n.head);
    n.head.nNoticeKind = kind;
    n.head.nTrCode = tr;
    n.head.nOrderSeqNo = seq;
    n.head.nReqWnd = static_cast<int>(reinterpret_cast<intptr_t>(window));
    n.head.nDataLen = orders::kContractSize;
    n.data.assign(sizeof(RCV_CONTRACT), '\0');
    auto* c = reinterpret_cast<RCV_CONTRACT*>(n.data.data());
    std::memset(c, ' ', sizeof *c);
    std::memcpy(c->szAccountNo, "head01", 6);
    std::memcpy(c->szInvestorID, "demo01", 6);
    std::memcpy(c->szParentRef, "0000000000042", 13);
    std::memcpy(c->szOrderSysID, "     OS77", 9);
    c->nVolume = 3;
    c->nOrderVolume = 5;
    c->nTradedVolume = 2;
    c->dOrderPrice = 70010;
    c->dTradePrice = 70020;
    c->cDirection = '1';
    c->cOffsetFlag = '0';
    c->cPriceType = '1';
    std::memcpy(c->szAnswerCode, answer, 2);
    c->pCodeTable = Code("cu2701");
    return n;
  }
  static Notice Error(int kind, int seq, HWND window, const char* text, int length) {
    Notice n;
    std::memset(&n.head, 0, sizeof n.head);
    n.head.nNoticeKind = kind;
    n.head.nOrderSeqNo = seq;
    n.head.nResult = -1;
    n.head.nReqWnd = static_cast<int>(reinterpret_cast<intptr_t>(window));
    n.head.nDataLen = length;
    n.data.assign(text, text + std::strlen(text));
    return n;
  }
  LRESULT Send(CWrapSpotWnd& host, Notice& n) {
    return host.SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&n.head), reinterpret_cast<LPARAM>(n.data.data()));
  }
};

TEST_F(NoticeTest, OnlyARunningHostWithAScreenTakesNotices) {
  auto idle = Host(Strategy("idle", Account("Acc", "demo01")));
  ASSERT_NE(idle, nullptr);
  Notice n = Contract(orders::kNoticeFill, orders::kTrNewOrder, 1, idle->GetSafeHwnd());
  EXPECT_EQ(Send(*idle, n), 0);
  auto noScreen = Host(Strategy("noscreen", Account("Acc", "demo01")), false);
  ASSERT_NE(noScreen, nullptr);
  ASSERT_NE(noScreen->Run(), 0);
  EXPECT_EQ(Send(*noScreen, n), 0);
  EXPECT_TRUE(screen_->notices.empty());
}

TEST_F(NoticeTest, AnswersAndFillsReachTheStrategyAndTheScreen) {
  auto host = Running();
  ASSERT_NE(host, nullptr);
  const HWND self = host->GetSafeHwnd();
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));

  // An order answer for another window is nobody's business here.
  Notice foreign = Contract(orders::kNoticeOrderAnswer, orders::kTrNewOrder, 5, other.GetSafeHwnd());
  EXPECT_EQ(Send(*host, foreign), 0);
  EXPECT_TRUE(screen_->notices.empty());

  Notice answer = Contract(orders::kNoticeOrderAnswer, orders::kTrNewOrder, 5, self);
  EXPECT_EQ(Send(*host, answer), 1);
  ASSERT_EQ(screen_->notices.size(), 1u);
  const auto* copy = reinterpret_cast<const TRADE_NOTIFY_HEADER*>(screen_->notices[0].head.data());
  EXPECT_EQ(copy->nReqWnd, static_cast<int>(reinterpret_cast<intptr_t>(screen_->GetSafeHwnd())));
  EXPECT_EQ(copy->nOrderSeqNo, 5);
  EXPECT_EQ(screen_->notices[0].data.size(), static_cast<size_t>(orders::kContractSize));

  // A fill too short for a contract still reaches the screen, not the strategy.
  Notice shortFill = Contract(orders::kNoticeFill, orders::kTrNewOrder, 5, other.GetSafeHwnd());
  shortFill.head.nDataLen = orders::kContractSize - 1;
  EXPECT_EQ(Send(*host, shortFill), 0);
  EXPECT_EQ(screen_->notices.size(), 2u);

  // Fills of any window are delivered.
  Notice fill = Contract(orders::kNoticeFill, orders::kTrNewOrder, 5, other.GetSafeHwnd());
  EXPECT_EQ(Send(*host, fill), 1);
  // 53000 answers with '1','2' and '1','4' become fill notices, the account from +1.
  Notice third = Contract(orders::kNoticeOrderAnswer, orders::kTrNewOrder, 6, self, "12");
  EXPECT_EQ(Send(*host, third), 1);
  Notice rejected = Contract(orders::kNoticeOrderAnswer, orders::kTrNewOrder, 7, self, "14");
  std::memcpy(reinterpret_cast<RCV_CONTRACT*>(rejected.data.data())->szStatusMsg, "no margin", 9);
  EXPECT_EQ(Send(*host, rejected), 1);
  // Error answers carry their text, never read past the notice's data.
  Notice error = Error(orders::kNoticeOrderAnswer, 8, self, "refused by riskXXXX", 15);
  EXPECT_EQ(Send(*host, error), 1);
  Notice fillError = Error(orders::kNoticeFill, 9, self, "fill failed", 11);
  EXPECT_EQ(Send(*host, fillError), 1);
  Notice unknownKind = Contract(3000, orders::kTrNewOrder, 9, self);
  EXPECT_EQ(Send(*host, unknownKind), 0);

  const std::string org = GetOrderNumStr(42).GetString();
  const std::string display = CCodeTableMan::GetDisplayShorCodeString(Code("cu2701")).GetString();
  const std::string expected = "R:true,5,demo01,OS77,5,;"
                               "F:demo01," + display + ",OS77," + org + ",5,1,1,2,70020,;"
                               "F:head01," + display + ",OS77," + org + ",5,1,1,2,70020,;"
                               "F:head01," + display + ",OS77," + org + ",5,1,1,2,70020,no margin;"
                               "R:false,8,,,0,refused by risk;"
                               "F:,,,,0,0,0,0,0,fill failed";
  EXPECT_EQ(Eval(*host->GetCore(), "seen.join(';')"), expected);
  other.DestroyWindow();
}

TEST_F(NoticeTest, TheOrderKindComesFromDirectionAndOffset) {
  auto host = Running();
  ASSERT_NE(host, nullptr);
  struct {
    char direction, offset;
    int kind;
  } cases[] = {{'1', '0', 1}, {'0', '0', 2}, {'0', '1', 3}, {'0', '3', 3}, {'1', '4', 4}, {'1', '2', -1}, {'x', '0', -1}};
  std::string expected;
  for (const auto& c : cases) {
    Notice n = Contract(orders::kNoticeFill, orders::kTrNewOrder, 5, host->GetSafeHwnd());
    auto* contract = reinterpret_cast<RCV_CONTRACT*>(n.data.data());
    contract->cDirection = c.direction;
    contract->cOffsetFlag = c.offset;
    EXPECT_EQ(Send(*host, n), 1);
    expected += std::to_string(c.kind) + ";";
  }
  EXPECT_EQ(Eval(*host->GetCore(), "seen.map(function (s) { return s.split(',')[5]; }).join(';') + ';'"), expected);
}

}  // namespace orderroad_test
