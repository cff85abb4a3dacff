// Running strategies: the assembled script, its start and error reports, the initial data,
// the event queue with its order and pause rules, timers, and the host's updates and notices.
#include <cstring>

#include "autoshared/messages.h"
#include <unistd.h>

#include "autoengine/editorlink.h"
#include "editor_process.h"
#include "engine_support.h"
#include "platform/clock.h"
#include "platform/testing/display.h"

namespace run_tests {

using autoengine_test::ReadBytes;
using autoengine_test::WriteBytes;
using engine_test::EngineTest;

// Builds a heap module whose parameters are heap objects too, added in the order given, which
// becomes the order of the function's arguments. Kind 1 with a body ends up as a plain function
// around that body; kind 0 with an empty body ends up as a constructor that copies each argument
// into a field.
autoshared::_USER_MODULE* Module(const char* name, int kind, std::vector<const char*> params, const char* body) {
  auto* m = new autoshared::_USER_MODULE;
  m->strName = name;
  m->nKind = kind;
  for (const char* p : params) {
    auto* param = new autoshared::_USER_MODULE_PARAM;
    param->strName = p;
    m->arParams.Add(param);
  }
  m->strBody = body;
  return m;
}

std::string Msg(int n) { return autoshared::GetSpotMsg(n); }

// Gives the tests a started engine and a way to feed it host records. StartLive takes an engine
// through Create, Run and the quote reply; Feed then plays the host's part for one update.
class RunTest : public EngineTest {
 protected:
  // A quote record of a key.
  static std::vector<char> Quote(const char* key) {
    // Keys are padded with spaces to the width of their field and carry no closing zero, so the
    // record starts out all spaces and only the key's own characters are copied over it.
    std::vector<char> record(sizeof(SPOT_QUOTE_REC), ' ');
    std::memcpy(record.data(), key, std::strlen(key));
    return record;
  }
  // The returned record points into detail, which stays the caller's: it must hold at least 344
  // bytes and outlive each use of the record. The price goes into its first four bytes and the
  // rest is zero.
  static SPOT_UPDATE_REC Update(const char* key, int price, char* detail) {
    SPOT_UPDATE_REC rec{};
    std::memset(rec.szKey, ' ', sizeof rec.szKey);
    std::memcpy(rec.szKey, key, std::strlen(key));
    std::memset(detail, 0, 344);
    std::memcpy(detail, &price, sizeof price);
    rec.pPayload = detail;
    return rec;
  }
  // A live engine whose MarketData object "S" has the key, started by its quote reply.
  void StartLive(CWrapSpotCore& engine, const std::string& script, const std::string& more = "") {
    const std::string path = Strategy("live", "<Object Name=\"S\" Type=\"3\" FullCode=\"IF2701\" ItemName=\"IF\"/>" + more, script);
    // A failed ASSERT leaves only this helper, not the test that called it, so a test goes on with
    // an engine that is not live and fails again further down.
    ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1) << ::testing::PrintToString(host_.messages);
    // Run answers 1 although the script has not started yet: the object has asked for its quote,
    // and the engine counts as paused until the reply comes.
    ASSERT_EQ(engine.Run(0), 1);
    EXPECT_EQ(engine.IsPaused(), 1);  // waiting for the quote
    std::vector<char> quote = Quote("IF2701");
    SPOT_DATA_RCV reply{SPOT_DATA_QUOTE, quote.data()};
    ASSERT_EQ(engine.RcvData(&reply), 1);
    ASSERT_EQ(engine.IsPaused(), 0);
  }
  // Passes on the engine's answer: 1 for an update it takes, 0 for one it does not. The record and
  // its detail live in this call's frame, so an update that is queued and delivered later must not
  // read them again.
  int Feed(CWrapSpotCore& engine, int kind, const char* key, int price) {
    char detail[344];
    SPOT_UPDATE_REC rec = Update(key, price, detail);
    SPOT_UPDATE_RCV update{kind, &rec};
    return engine.RcvUpdate(&update);
  }
};

TEST_F(RunTest, ModulesAreAssembledInFrontAndAnErrorInOneNamesItsLine) {
  autoshared::_USER_MODULES modules;
  modules.Add(Module("Alpha", 1, {"a"}, "var x = a;\nx += 1;\nreturn x;"));          // 3 + 3 lines
  modules.Add(Module("Beta", 1, {}, "var y = 1;\nvar z = 2;\nvar = ;"));             // line 3 is wrong
  modules.Add(Module("Point", 0, {"x", "y"}, ""));
  ASSERT_EQ(autoshared::SaveUserScriptModule(modules, Folder().c_str()), 1);
  WriteBytes(Path("autoengine.ini"), "[Config]\r\nProduceJS=1\r\n");
  // Point comes first here although it was saved last, so the order in the strategy differs from
  // the order in the module store.
  const std::string used = "<UserModules><UserModule Name=\"Point\"/><UserModule Name=\"Alpha\"/><UserModule Name=\"Beta\"/></UserModules>";
  const std::string xml = "<Strategy Engine=\"v8\"><Objects/><Script Language=\"JavaScript\">var s = 1;</Script>"
                          "<UseData Option=\"0\" Reference=\"0\"/>" + used + "</Strategy>";
  const std::string path = Write("s", xml);
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  // A verification that finds a syntax error still answers 1; the error shows only in the host's
  // messages.
  EXPECT_EQ(engine.Run(1), 1);
  // Message 9 with the module's name and the line within its body.
  CString expected;
  // The empty last argument stands where the error's own text would go, so the result serves as
  // the beginning of the message rather than the whole of it.
  expected.Format(autoshared::GetSpotMsg(9), "Beta", 3, "");
  ASSERT_EQ(host_.messages.size(), 1u);
  // With a start position of 0, rfind can match only at the very beginning, which makes this a
  // test for a prefix.
  EXPECT_EQ(host_.messages[0].rfind(std::string(expected.GetString()), 0), 0u) << host_.messages[0];
  // The written script: the modules in the document's order, then the strategy's own line.
  const std::string js = ReadBytes(Path("Spot/s.js"));
  EXPECT_NE(js.find("function Point(argx, argy)\r\n{\r\n\tthis.x = argx;\r\n\tthis.y = argy;\r\n}\r\n"), std::string::npos) << js;
  // The body was saved with bare line feeds and comes back with carriage returns added, including
  // one after its last line, so the closing brace stands on a line of its own.
  EXPECT_NE(js.find("function Alpha(a)\r\n{\r\nvar x = a;\r\nx += 1;\r\nreturn x;\r\n}\r\n"), std::string::npos);
  // The strategy's line is 10 characters long and must be the very end of the script, with nothing
  // added after it.
  EXPECT_EQ(js.substr(js.size() - 10), "var s = 1;");
  // A second run does not put the modules in front again.
  host_.messages.clear();
  engine.Run(1);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].rfind(std::string(expected.GetString()), 0), 0u);
  EXPECT_EQ(ReadBytes(Path("Spot/s.js")), js);
}

TEST_F(RunTest, AVerificationRunsTheTopLevelOnceAndStartsNothing) {
  const std::string path = Strategy("verify", "<Object Name=\"S\" Type=\"3\" FullCode=\"IF2701\"/>",
                                    "var top = 1; var started = 0; function Main_OnStart() { started = 1; }");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  EXPECT_EQ(engine.Run(1), 1);
  EXPECT_TRUE(host_.requests.empty());  // no object asks the host
  EXPECT_TRUE(host_.messages.empty());  // the notice goes to the editor only
  // top is 1 because the top-level code ran; started is still 0 because Main_OnStart was not
  // called. Had the code run twice, started would not show it, but the handler would still have to
  // stay silent.
  EXPECT_EQ(Eval(engine, "top + ':' + started"), "1:0");
  EXPECT_EQ(engine.IsPaused(), 1);
}

TEST_F(RunTest, AVerificationSendsTheEditorOneNoticeOfKindOne) {
  autoengine::ForgetScriptEditorClass();
  // The process id keeps the window class apart from that of another test process running at the
  // same time.
  const std::string cls = "AutoengineTestEditorVerify" + std::to_string(getpid());
  WriteBytes(Path("autoengine.ini"), "[Config]\r\nScriptEditor=" + cls + "\r\n");
  autoengine_test::Editor editor(Path("received.txt"), cls, "1");
  ASSERT_TRUE(editor.started());
  // The window has to exist before Run, since the notice is sent during the run and would
  // otherwise find no receiver.
  ASSERT_NE(editor.Window(), nullptr);
  const std::string path = Strategy("verified", "", "var fine = 1;");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  EXPECT_EQ(engine.Run(1), 1);
  const std::vector<std::string> received = editor.Received();
  autoengine::ForgetScriptEditorClass();
  SCRIPT_MESSAGE_RECORD record;
  // The expected bytes come from the engine's own record builder, so this case checks which notice
  // is sent and that it arrives whole. The byte layout itself is checked in scriptobject_test.cpp
  // against a record laid out by hand.
  autoengine::BuildMessageRecord(record, "verified", autoshared::GetSpotMsg(8), kScriptMessageInformation);
  std::string hex;
  char two[3];
  for (size_t i = 0; i < sizeof record; ++i) {
    // Going through unsigned char keeps bytes above 7f from being sign-extended: d6 would
    // otherwise print as ffffffd6 and be cut to ff by the three-byte buffer.
    std::snprintf(two, sizeof two, "%02x", reinterpret_cast<const unsigned char*>(&record)[i]);
    hex += two;
  }
  // Each received line is the message number, the size in bytes and the bytes in hex. The size
  // adds up as 12 for three integers, 51 for the name, 1024 for the text and 1 for the closing
  // zero: 1088.
  EXPECT_EQ(received, std::vector<std::string>{"2004 1088 " + hex});
}

TEST_F(RunTest, AnObjectThatIsNotReadyStopsTheRunWithItsName) {
  host_.requestAnswer = 0;
  // PrevDay would bring a second request, for the daily bars, so a single recorded request shows
  // that the run stopped at the quote.
  const std::string path = Strategy("notready", "<Object Name=\"Quotes\" Type=\"3\" FullCode=\"IF2701\" PrevDay=\"1\"/>");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  EXPECT_EQ(engine.Run(0), 0);
  CString text;
  text.Format(autoshared::GetSpotMsg(27), "Quotes");
  EXPECT_EQ(host_.messages, std::vector<std::string>{text.GetString()});
  EXPECT_EQ(host_.requests, std::vector<int>{SPOT_DATA_QUOTE});  // the first refusal ends the requests
}

TEST_F(RunTest, AnAccountTheHostRefusesStopsTheRunWithItsNumber) {
  // The message shows the display number without its trailing spaces, 99-99, and not the plain
  // number 9999.
  const std::string path = Strategy("account", "<Object Name=\"Acc\" Type=\"4\" AccountNumber=\"9999\" DisplayAccountNumber=\"99-99  \"/>");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  EXPECT_EQ(engine.Run(1), 1);  // a verification does not ask
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(engine.Run(0), 0);
  CString text;
  text.Format(autoshared::GetSpotMsg(59), "Acc", "99-99");
  EXPECT_EQ(host_.messages, std::vector<std::string>{text.GetString()});
}

TEST_F(RunTest, TheInitialRepliesStartTheRunAndUpdatesReachOnUpdateMarketInOrder) {
  CWrapSpotCore engine;
  // The handler writes its opening bracket before MessageBox and the closing one after it, so a
  // delivery nested inside another would show as a bracket opened within a bracket.
  StartLive(engine,
            "var log = '';"
            "function Main_OnStart() { log += 'start;'; }"
            "function Main_OnUpdateMarket(code, kind) { log += '[' + code + ' ' + kind; Main.MessageBox(kind); log += ']'; }",
            "<Object Name=\"Twin\" Type=\"3\" FullCode=\"IF2701\"/>");
  // Both objects hold the same code, yet each asks for its own quote. The one reply in StartLive
  // satisfied both, or the engine would still be paused.
  EXPECT_EQ(host_.requests, (std::vector<int>{SPOT_DATA_QUOTE, SPOT_DATA_QUOTE}));
  EXPECT_EQ(Eval(engine, "log"), "start;");
  // An update during the handler is delivered after it, never inside it.
  autoengine::testing::SetMainMemberBody("MessageBox", [&](const std::vector<CString>& args) {
    // Only the quotation's handler feeds a further update. Without this condition the update of
    // kind 20002 would feed another from its own handler, and the queue would never run empty.
    if (args[0] == "20001") Feed(engine, SPOT_UPDATE_ASKSBIDS, "IF2701", 5);
    return CString();
  });
  EXPECT_EQ(Feed(engine, SPOT_UPDATE_QUOTATION, "IF2701", 4000), 1);
  // Both deliveries are finished by the time the outer Feed returns. Each update appears once
  // although two objects share the code: the handler is called per update, not per object.
  EXPECT_EQ(Eval(engine, "log"), "start;[D:IF2701 20001][D:IF2701 20002]");
  // The replacement body refers to this test's engine, so it must be taken out before the engine
  // goes.
  autoengine::testing::SetMainMemberBody("MessageBox", nullptr);
  // The same record again is applied and reported again; kind 20003 and an unknown key are not taken.
  EXPECT_EQ(Feed(engine, SPOT_UPDATE_ASKSBIDS, "IF2701", 5), 1);
  EXPECT_EQ(Feed(engine, SPOT_UPDATE_EXPECTPRICE, "IF2701", 1), 0);
  EXPECT_EQ(Feed(engine, SPOT_UPDATE_QUOTATION, "IH2701", 1), 0);
  EXPECT_EQ(Eval(engine, "log"), "start;[D:IF2701 20001][D:IF2701 20002][D:IF2701 20002]");
  // While paused the object is updated but the handler not called.
  engine.Pause();
  EXPECT_EQ(Feed(engine, SPOT_UPDATE_QUOTATION, "IF2701", 4001), 1);
  engine.Play();
  // Play does not make up for what came during the pause: the log is unchanged, so the update was
  // dropped for the handler and not held back.
  EXPECT_EQ(Eval(engine, "log"), "start;[D:IF2701 20001][D:IF2701 20002][D:IF2701 20002]");
}

TEST_F(RunTest, UpdatesBeforeTheStartAreIgnoredAndRepliesBeforeRunStartItThere) {
  const std::string path = Strategy("early", "<Object Name=\"S\" Type=\"3\" FullCode=\"IF2701\"/>",
                                    "var started = 0; function Main_OnStart() { started++; }");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  EXPECT_EQ(Feed(engine, SPOT_UPDATE_QUOTATION, "IF2701", 1), 0);
  std::vector<char> quote = Quote("IF2701");
  SPOT_DATA_RCV reply{SPOT_DATA_QUOTE, quote.data()};
  EXPECT_EQ(engine.RcvData(&reply), 1);  // taken; the run has not been asked for yet
  std::vector<char> other = Quote("IH2701");
  SPOT_DATA_RCV stranger{SPOT_DATA_QUOTE, other.data()};
  EXPECT_EQ(engine.RcvData(&stranger), 0);
  // typeof gives "undefined" for a name that was never declared, where reading it would throw. Had
  // the script run, the answer would be "number".
  EXPECT_EQ(Eval(engine, "typeof started"), "undefined");  // nothing of the script ran
  // The quote is already there, so nothing is awaited and Main_OnStart runs within this call,
  // without a further reply.
  EXPECT_EQ(engine.Run(0), 1);
  EXPECT_EQ(Eval(engine, "started"), "1");
}

TEST_F(RunTest, TimersFireOnTheClockAndNotWhilePaused) {
  // Time moves only through AdvanceMs, and a timer that has come due reaches the script only when
  // the messages are pumped, so each step below needs both calls, in that order.
  platform::ManualClock clock;
  CWrapSpotCore engine;
  StartLive(engine, "var ticks = ''; function Main_OnTimer(id) { ticks += id + ';'; }");
  // The closing 'set' gives Eval a known result whatever SetTimer itself returns.
  ASSERT_EQ(Eval(engine, "Main.SetTimer(7, 100); 'set'"), "set");
  clock.AdvanceMs(100);
  platform::test::PumpMessages();
  EXPECT_EQ(Eval(engine, "ticks"), "7;");
  engine.Pause();
  clock.AdvanceMs(100);
  platform::test::PumpMessages();
  EXPECT_EQ(Eval(engine, "ticks"), "7;");
  engine.Play();
  clock.AdvanceMs(100);
  platform::test::PumpMessages();
  // One tick was added, not two: the expiry during the pause is lost and the timer keeps running
  // on its period of 100.
  EXPECT_EQ(Eval(engine, "ticks"), "7;7;");
  ASSERT_EQ(Eval(engine, "Main.KillTimer(7); 'killed'"), "killed");
  clock.AdvanceMs(300);
  platform::test::PumpMessages();
  EXPECT_EQ(Eval(engine, "ticks"), "7;7;");
}

TEST_F(RunTest, NoticesAccountsSearchesAndImportedSignalsReachTheirHandlers) {
  CWrapSpotCore engine;
  StartLive(engine,
            "var seen = [];"
            "function Main_OnOrderResponse(r) { seen.push('response ' + typeof r); }"
            "function Main_OnNotifyFill(f) { seen.push('fill ' + typeof f); }"
            "function Main_OnUpdateAccount(a, b, n) { seen.push('account ' + a + ' ' + b + ' ' + n + ' ' + arguments.length); }"
            "function Main_OnRcvItemList(codes, n) { seen.push('list ' + codes.join('|') + ' ' + n); }"
            "function Main_OnImportSignal(a, b, c, d, e, f) { seen.push([a, b, c, d, e, f].join(',')); }");
  SPOT_ORDER_RESPONSE response{};
  response.strOrderNum = "1001";
  SPOT_NOTIFY notice{SPOT_NOTIFY_ORDER_RESPONSE, &response};
  EXPECT_EQ(engine.Notify(&notice), 1);
  SPOT_FILL_NOTICE fill{};
  SPOT_NOTIFY filled{SPOT_NOTIFY_FILL, &fill};
  EXPECT_EQ(engine.Notify(&filled), 1);
  // A notice of an unknown kind is still answered with 1 but calls no handler, which is why seen
  // has no entry for it.
  SPOT_NOTIFY other{12345, &fill};
  EXPECT_EQ(engine.Notify(&other), 1);
  engine.OnUpdateAccount("first", "9001", "cash", 3);  // BrokerID off: three arguments
  CStringArray codes;
  codes.Add("IF2701");
  codes.Add("IH2701");
  engine.OnRcvItemSearch(&codes, 0, "ignored");
  // A null list reaches the handler as an empty array with a count of -1; join then gives an empty
  // text, hence the two spaces in "list  -1".
  engine.OnRcvItemSearch(nullptr, 1, "all");
  engine.OnImportSignal("sig", true, "IF2701", 2, 3.5, "note");
  EXPECT_EQ(Eval(engine, "seen.join(';')"),
            "response object;fill object;account 9001 cash 3 3;list IF2701|IH2701 2;list  -1;sig,true,IF2701,2,3.5,note");
  // Nothing of Main reaches a paused strategy.
  engine.Pause();
  engine.Notify(&notice);
  engine.OnImportSignal("late", false, "", 0, 0, "");
  // The six are the response, the fill, the account, two lists and one signal, all from before the
  // pause.
  EXPECT_EQ(Eval(engine, "seen.length"), "6");
}

TEST_F(RunTest, TheScriptMakesRemovesAndReusesMarketDataObjects) {
  CWrapSpotCore engine;
  StartLive(engine, "var made = [], got = ''; function Main_OnRcvMarketData(o) { made.push(o); got += 'r'; }");
  auto message = [](int n, const char* text) {
    CString t;
    t.Format(autoshared::GetSpotMsg(n), text);
    return "TypeError: " + std::string(t.GetString());
  };
  // Drops the request that StartLive caused, so that the next check sees only those of
  // ReqMarketData.
  host_.requests.clear();
  EXPECT_EQ(Eval(engine, "Main.ReqMarketData('IH2701', 2)"), "1");
  EXPECT_EQ(host_.requests, (std::vector<int>{SPOT_DATA_QUOTE, SPOT_DATA_DAILY}));
  std::vector<char> quote = Quote("IH2701");
  SPOT_DATA_RCV reply{SPOT_DATA_QUOTE, quote.data()};
  EXPECT_EQ(engine.RcvData(&reply), 1);
  EXPECT_EQ(Eval(engine, "got"), "");  // the daily bars are still awaited
  // The code belongs already to S, the strategy's own object, and a second object for it is
  // refused.
  EXPECT_EQ(Eval(engine, "Main.ReqMarketData('IF2701')"), message(20, "IF2701"));
  EXPECT_EQ(Eval(engine, "Main.ReqMarketData('BAD')"), message(18, "BAD"));
  // A removed object waits in the spare list and is taken again for the next code.
  EXPECT_EQ(Eval(engine, "Main.ReqMarketData('IC2701')"), "1");
  std::vector<char> ic = Quote("IC2701");
  SPOT_DATA_RCV icReply{SPOT_DATA_QUOTE, ic.data()};
  EXPECT_EQ(engine.RcvData(&icReply), 1);
  EXPECT_EQ(Eval(engine, "got"), "r");
  EXPECT_EQ(Eval(engine, "Main.RemoveMarketData(made[0])"), "true");
  EXPECT_EQ(Eval(engine, "Main.RemoveMarketData(made[0])"), "false");
  EXPECT_EQ(host_.removed, std::vector<std::string>{"IC2701"});
  EXPECT_EQ(Eval(engine, "Main.ReqMarketData('IM2701')"), "1");
  std::vector<char> im = Quote("IM2701");
  SPOT_DATA_RCV imReply{SPOT_DATA_QUOTE, im.data()};
  EXPECT_EQ(engine.RcvData(&imReply), 1);
  // The new code comes back as the very same script object, so a reference the script kept from
  // before the removal now stands for IM2701.
  EXPECT_EQ(Eval(engine, "got + ' ' + (made[1] === made[0])"), "rr true");
  // At most 1000 objects (the strategy's own included).
  CString limit;
  limit.Format(autoshared::GetSpotMsg(19), 1000);
  // Three objects exist already: S, IH2701, which still waits for its bars, and IM2701 in the
  // reused object. That leaves 1000 - 3 = 997, so C0 to C996 succeed and the next request throws
  // with n at 997.
  EXPECT_EQ(Eval(engine, "var n = 0; try { for (;;) { Main.ReqMarketData('C' + n); n++; } } catch (e) { n + ' ' + e.message }"),
            "997 " + std::string(limit.GetString()));
}

TEST_F(RunTest, AMarketDataFXObjectWaitsForItsQuoteAndDailyBarsAndTakesItsUpdates) {
  const std::string path = Strategy("fx", "<Object Name=\"F\" Type=\"15\" FullCode=\"EURUSD\" PrevDay=\"1\" PrevDayCount=\"5\"/>",
                                    "var log = ''; function Main_OnUpdateMarket(code, kind) { log += code + ' ' + kind + ';'; }");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  ASSERT_EQ(engine.Run(0), 1);
  EXPECT_EQ(host_.requests, (std::vector<int>{SPOT_DATA_QUOTE, SPOT_DATA_DAILY}));
  std::vector<char> quote = Quote("EURUSD");
  SPOT_DATA_RCV reply{SPOT_DATA_QUOTE, quote.data()};
  EXPECT_EQ(engine.RcvData(&reply), 1);
  EXPECT_EQ(engine.IsPaused(), 1);  // the daily bars are still awaited
  SPOT_DAILY_REPLY bars{nullptr, 0, nullptr};
  SPOT_DATA_RCV stranger{SPOT_DATA_DAILY, &bars};
  // A quote finds its object by the key in the record, but a daily reply goes by its owner, and
  // the empty one here matches no object.
  EXPECT_EQ(engine.RcvData(&stranger), 0);  // another owner's
  CStringArray stocks;
  engine.GetStocks(stocks);
  ASSERT_EQ(stocks.GetSize(), 1);
  EXPECT_EQ(Eval(engine, "typeof F"), "object");
  EXPECT_EQ(Feed(engine, SPOT_UPDATE_FX, "EURUSD", 1), 0);  // not started
}

TEST_F(RunTest, AChartObjectWaitsForItsChartWindowToConnect) {
  const std::string path = Strategy("chart", "<Object Name=\"C\" Type=\"7\" ChartID=\"7001\"/>",
                                    "var started = 0; function Main_OnStart() { started = 1; }");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  engine_test::TestCanvas canvas;
  host_.canvas = &canvas;
  host_.canvasTitle = "7001";
  ASSERT_EQ(engine.Run(0), 1);
  EXPECT_EQ(host_.charts, std::vector<std::string>{"7001"});
  // Run has answered 1, but even the top-level code has not run, so started is not declared yet.
  EXPECT_EQ(Eval(engine, "typeof started"), "undefined");  // the script waits for the chart
  platform::test::PumpMessages();  // the chart window's notice
  EXPECT_EQ(Eval(engine, "started"), "1");
  // A chart the host cannot connect stops the run with its identifier.
  host_.chartAnswer = 0;
  host_.messages.clear();
  CWrapSpotCore refused;
  ASSERT_EQ(refused.Create(path.c_str(), &host_, &parent_), 1);
  EXPECT_EQ(refused.Run(0), 0);
  EXPECT_EQ(host_.messages, std::vector<std::string>{"C(7001) : " + std::string(autoshared::GetSpotMsg(11))});
}

TEST_F(RunTest, AnEngineEndedDuringAnotherEnginesDeliveryTakesItsQueuedItemsWithIt) {
  const std::string script = "var got = ''; function Main_OnImportSignal(a) { got += a; Main.MessageBox(a); }";
  CWrapSpotCore first;
  // Held by pointer so that the handler below can end this engine in the middle of the first one's
  // delivery.
  auto second = std::make_unique<CWrapSpotCore>();
  for (CWrapSpotCore* engine : {&first, second.get()}) {
    const std::string path = Strategy("pair", "", script);
    ASSERT_EQ(engine->Create(path.c_str(), &host_, &parent_), 1);
    ASSERT_EQ(engine->Run(0), 1);
  }
  autoengine::testing::SetMainMemberBody("MessageBox", [&](const std::vector<CString>& args) {
    if (args[0] == "end") {
      // The second engine's item is queued ahead of "later". Ending that engine must remove just
      // its own item: "never" must not be delivered to a dead engine, and "later" must still
      // arrive.
      second->OnImportSignal("never", false, "", 0, 0, "");  // queued behind this delivery
      first.OnImportSignal("later", false, "", 0, 0, "");
      second.reset();
    }
    return CString();
  });
  first.OnImportSignal("end", false, "", 0, 0, "");
  autoengine::testing::SetMainMemberBody("MessageBox", nullptr);
  // The handler adds its text before MessageBox, so "end" comes first; "later" follows once that
  // handler has returned.
  EXPECT_EQ(Eval(first, "got"), "endlater");
  EXPECT_EQ(autoengine::testing::LiveEngineCores(), 1);
}

}  // namespace run_tests
