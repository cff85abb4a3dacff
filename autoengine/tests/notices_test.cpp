// Order answers and fills through the facade's Notify: the OrderResponse and NotifyFill objects
// attached during Main's handlers and showing defaults outside them, notices dropped while
// paused, notices queued inside a handler, the gated and the always offered properties.
#include "engine_support.h"

namespace notices_tests {

using engine_test::EngineTest;

// The account number and price stay fixed because the expected strings below spell them out as A1
// and 3800.5; only the result, error text and order ID vary between cases.
SPOT_ORDER_RESPONSE Response(int result, const char* error, int orderID) {
  SPOT_ORDER_RESPONSE r{};
  r.nResult = result;
  r.strAccountNum = "A1";
  r.strCode = "IF2701";
  r.strOrderNum = "100";
  r.nOrderCount = 2;
  r.dOrderPrice = 3800.5;
  r.nOrderKind = 1;
  r.nOrderCondition = 0;
  r.nPriceKind = 3;
  r.nOrderID = orderID;
  r.strError = error;
  return r;
}

SPOT_FILL_NOTICE Fill(int count) {
  SPOT_FILL_NOTICE f{};
  f.nResult = 1;
  f.strAccountNum = "A1";
  f.nAccountKind = 4;
  f.strCode = "IF2701";
  f.nOrderCount = 2;
  f.dOrderPrice = 3800.5;
  f.nFillCount = count;
  f.dFillPrice = 3800;
  // Two bytes of one double-byte character: the tests expect the same two bytes back from Eval, so
  // the text has to survive the trip into the script and out again.
  f.strPositionNum = "\xD6\xD0";  // 中
  return f;
}

class NoticesTest : public EngineTest {
 protected:
  // The OrderBuy body is set without reference to an engine, so it would outlast its test, and the
  // lambda set below refers to a local variable of that test.
  void TearDown() override {
    autoengine::testing::SetMainMemberBody("OrderBuy", nullptr);
    EngineTest::TearDown();
  }
  // The handlers are defined before Play, so they are in place for the first notice that gets
  // through. kept holds on to the response object so that a test can read it after its handler has
  // returned. A failed ASSERT leaves only this helper, not the calling test.
  void Open(CWrapSpotCore& engine) {
    const std::string path = Strategy("notices", "");
    ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
    ASSERT_EQ(Eval(engine,
                   "var seen = [], kept;"
                   "function Main_OnOrderResponse(r) { kept = r;"
                   "  seen.push(r.isNormal + '|' + r.error + '|' + r.orderID + '|' + r.accountNum + '|' + r.orderPrice); }"
                   "function Main_OnNotifyFill(f) { seen.push('fill ' + f.fillCount + '|' + f.positionNum + '|' + f.accountKind); }"
                   "'ok'"),
              "ok");
    engine.Play();
  }
  // The notice points at this call's own copy of r, which is gone once Send returns. A notice
  // queued inside a handler is delivered later than that, so it can't rely on this pointer.
  static int Send(CWrapSpotCore& engine, SPOT_ORDER_RESPONSE r) {
    SPOT_NOTIFY notice{SPOT_NOTIFY_ORDER_RESPONSE, &r};
    return engine.Notify(&notice);
  }
  static int Send(CWrapSpotCore& engine, SPOT_FILL_NOTICE f) {
    SPOT_NOTIFY notice{SPOT_NOTIFY_FILL, &f};
    return engine.Notify(&notice);
  }
};

TEST_F(NoticesTest, HandlersReadTheNoticeAndDefaultsOutsideThem) {
  CWrapSpotCore engine;
  Open(engine);
  EXPECT_EQ(Send(engine, Response(1, "", 5)), 1);
  // A result of 0 with no error text reaches the script as "Unknown Error!", while a given text
  // such as "rejected" passes unchanged.
  EXPECT_EQ(Send(engine, Response(0, "", 6)), 1);
  EXPECT_EQ(Send(engine, Response(0, "rejected", 7)), 1);
  EXPECT_EQ(Send(engine, Fill(2)), 1);
  SPOT_NOTIFY other{12345, nullptr};
  EXPECT_EQ(engine.Notify(&other), 1);  // ignored
  EXPECT_EQ(Eval(engine, "seen.join(';')"),
            "true||5|A1|3800.5;false|Unknown Error!|6|A1|3800.5;false|rejected|7|A1|3800.5;fill 2|\xD6\xD0|4");
  // The same object that read A1 and 3800.5 in its handler now gives empty strings, -1 for the ID
  // and the kinds, and 0 for count and price.
  EXPECT_EQ(Eval(engine, "[kept.accountNum, kept.error, kept.orderID, kept.orderCount, kept.orderPrice, kept.isNormal,"
                         " kept.orderKind, kept.priceKind, kept.orderCondition].join('|')"),
            "||-1|0|0|false|-1|-1|-1");
  EXPECT_EQ(Eval(engine, "var k = ''; for (var n in kept) k += n + ','; k"),
            "accountNum,brokerID,code,error,isNormal,loanDate,loanKind,orderCondition,orderCount,orderID,orderKind,"
            "orderNum,orderPrice,orgOrderNum,priceKind,stopPrice,");
}

TEST_F(NoticesTest, NoticesWhilePausedAreDroppedForGood) {
  CWrapSpotCore engine;
  Open(engine);
  engine.Pause();
  // Notify returns 1 here too, so its result doesn't tell whether a handler ran.
  EXPECT_EQ(Send(engine, Fill(1)), 1);
  EXPECT_EQ(Send(engine, Response(1, "", 1)), 1);
  engine.Play();
  EXPECT_EQ(Eval(engine, "seen.length"), "0");
  EXPECT_EQ(Send(engine, Fill(3)), 1);
  EXPECT_EQ(Eval(engine, "seen.join(';')"), "fill 3|\xD6\xD0|4");
}

TEST_F(NoticesTest, NoticesInsideAHandlerFollowItInOrderAndAThrowIsReported) {
  // The body needs the engine, which is declared later, so it captures this pointer by reference
  // and finds it filled in when the script calls OrderBuy.
  CWrapSpotCore* target = nullptr;
  autoengine::testing::SetMainMemberBody("OrderBuy", [&target](const std::vector<CString>&) -> CString {
    Send(*target, Response(1, "", 21));
    Send(*target, Response(1, "", 22));
    return "sent";
  });
  CWrapSpotCore engine;
  target = &engine;
  Open(engine);
  // Replaces the fill handler from Open. OrderBuy runs while the argument of push is being built,
  // so answers delivered at once would land in seen ahead of "fill 1 sent".
  ASSERT_EQ(Eval(engine,
                 "function Main_OnNotifyFill(f) { seen.push('fill ' + f.fillCount + ' ' + Main.OrderBuy());"
                 "  if (f.fillCount == 9) throw new Error('fill handler failed'); } 'ok'"),
            "ok");
  EXPECT_EQ(Send(engine, Fill(1)), 1);
  EXPECT_EQ(Eval(engine, "seen.join(';')"), "fill 1 sent;true||21|A1|3800.5;true||22|A1|3800.5");
  EXPECT_EQ(Send(engine, Fill(9)), 1);
  EXPECT_TRUE(host_.Said("fill handler failed"));
  // Three entries from Fill(1) and three from Fill(9), whose push comes before its throw.
  EXPECT_EQ(Eval(engine, "seen.length"), "6");  // the answers sent by the failing handler still came
  EXPECT_EQ(Send(engine, Fill(4)), 1);
  // With nine entries, index 6 is the fill, followed by its two answers: the earlier throw did not
  // stop later notices.
  EXPECT_EQ(Eval(engine, "seen[seen.length - 3]"), "fill 4 sent");
}

TEST_F(NoticesTest, AFillWithoutListedPropertiesStillHasItsOrderCountAndPrice) {
  std::string source = autoengine_test::ReadBytes(OBJECT_INFO_SOURCE);
  const size_t from = source.find("<Object Name=\"NotifyFill\">");
  const size_t to = source.find("</Object>", from);
  ASSERT_NE(from, std::string::npos);
  // The replaced range ends before the closing tag, so the entry stays in the catalogue with no
  // members.
  source.replace(from, to - from, "<Object Name=\"NotifyFill\">");
  // And no OrderResponse entry: its handler gets undefined.
  const size_t rsp = source.find("<Object Name=\"OrderResponse\">");
  // The 9 is the length of the closing tag, which goes too.
  source.erase(rsp, source.find("</Object>", rsp) + 9 - rsp);
  autoengine_test::WriteBytes(Path("catalogue.xml"), source);
  const std::string command = "cd \"" + runFolder_.string() + "\" && \"" OBJECT_INFO_BUILD "\" --source \"" +
                              Path("catalogue.xml").string() + "\" --out \"" + folder_.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Load does not read again while the table holds entries, so the shared table is emptied first.
  autoengine::GetSpotObjManager().RemoveAll();
  ASSERT_EQ(autoengine::GetSpotObjManager().Load(), 1);
  CWrapSpotCore engine;
  const std::string path = Strategy("bare", "");
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  ASSERT_EQ(Eval(engine,
                 "var seen = [];"
                 "function Main_OnNotifyFill(f) { var k = ''; for (var n in f) k += n + '=' + f[n] + ','; seen.push(k); }"
                 "function Main_OnOrderResponse(r) { seen.push(typeof r); } 'ok'"),
            "ok");
  engine.Play();
  Send(engine, Fill(2));
  Send(engine, Response(1, "", 1));
  // fillCount was set to 2 but is not listed, so it doesn't appear; the response handler is still
  // called, with undefined.
  EXPECT_EQ(Eval(engine, "seen.join(';')"), "orderCount=2,orderPrice=3800.5,;undefined");
}

}  // namespace notices_tests
