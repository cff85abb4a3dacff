// Main's requests to its host: the order records under the three order switches, the data
// requests, watch-list groups and searches, the category and watch-list lookups, script
// arguments of the wrong type, and the verification host's fixed answers.
#include <cmath>
#include <cstdio>

#include "autoshared/messages.h"
#include "engine_support.h"

namespace requests_tests {

using engine_test::EngineTest;

// Records every order, data request, group and lookup; answers as the test sets it.
class RecordingHost : public engine_test::TestHost {
 public:
  // Flattens the record at once, since the host only receives a pointer to it. The fields are
  // type, account, code, order number, quantity, price kind, price, broker, stop price, position
  // day, loan date, loan kind, exit code and FX extra; an empty text leaves two bars side by side.
  int SendOrder(SPOT_ORDER_REQ* r) override {
    char text[512];
    std::snprintf(text, sizeof text, "%d|%s|%s|%s|%d|%d|%g|%s|%g|%d|%d|%d|%s|%d", r->orderType, r->account.GetString(),
                  r->code.GetString(), r->orderNumber.GetString(), r->quantity, r->priceKind, r->price,
                  r->brokerID.GetString(), r->stopPrice, r->positionDay, r->loanDate, r->loanKind,
                  r->exitCode.GetString(), r->fxExtra);
    orders.emplace_back(text);
    return orderAnswer;
  }
  // pDetail is untyped and nKind decides what it points to, so each cast must stay under its own
  // kind. The owner is logged only as "obj," or "null,", because an address would differ from run
  // to run.
  int RequestData(SPOT_DATA_REQ* req) override {
    std::string detail;
    if (req->nKind == SPOT_DATA_QUOTE) detail = static_cast<CString*>(req->pDetail)->GetString();
    if (req->nKind == SPOT_DATA_DAILY) {
      const auto* d = static_cast<SPOT_DAILY_REQ*>(req->pDetail);
      detail = std::string(d->pOwner != nullptr ? "obj," : "null,") + d->strCode.GetString() + "," + std::to_string(d->nCount) +
               "," + std::to_string(d->nPeriod) + "," + std::to_string(d->nReserved);
    }
    if (req->nKind == SPOT_DATA_INVESTOR) {
      const auto* d = static_cast<SPOT_INVESTOR_REQ*>(req->pDetail);
      detail = std::string(d->strCode.GetString()) + "," + std::to_string(d->nCount);
    }
    data.push_back(std::to_string(req->nKind) + ":" + detail);
    // The answer is picked by the position of this request in data, and requests beyond the list
    // get 1. A test that sets dataAnswers must therefore clear data first, or the positions do not
    // start at 0.
    const size_t n = data.size() - 1;
    return n < dataAnswers.size() ? dataAnswers[n] : 1;
  }
  // Gives a text such as "G:A,B,replace". The returned text is the host's error, and an empty one
  // means success.
  CString SendInterests(const char* group, CStringArray* codes, BOOL append) override {
    std::string text = std::string(group) + ":";
    for (INT_PTR i = 0; i < codes->GetSize(); ++i) text += std::string(codes->GetAt(i).GetString()) + ",";
    interests.push_back(text + (append ? "append" : "replace"));
    return interestAnswer;
  }
  int ReqPowerSearch(CString) override { return searchAnswer; }
  int CreateChartWnd(CREATE_WND_REQ* req) override {
    windows.emplace_back(req->pszName);
    return windowAnswer;
  }
  CString GetRecentFutureCode(const char* code) override { return CString("near:") + code; }
  void RefreshAccount(const char* account) override { refreshed.emplace_back(account); }
  // The counter rises before the refusal, so failed lookups are counted too. Only kind 0 is
  // served, with two codes made from the name: 'Metals' gives Metals1 and Metals2.
  int GetItemCodes(int kind, const char* name, CStringArray* codes) override {
    ++categoryCalls;
    if (kind != 0 || !serveCategories) return 0;
    codes->RemoveAll();
    codes->Add(CString(name) + "1");
    codes->Add(CString(name) + "2");
    return 1;
  }
  int GetItemCountOfInterest(int kind, const char* group) override {
    interestLookups.push_back(std::to_string(kind) + ":" + group);
    return interestCount;
  }
  // Logs the index as it arrives and returns the same code for any of them, so it shows whether
  // the engine limits the index itself.
  CString GetItemCodeInInterest(int kind, const char* group, int index) override {
    interestLookups.push_back(std::to_string(kind) + ":" + group + ":" + std::to_string(index));
    return interestCode;
  }

  std::vector<std::string> windows;
  int windowAnswer = 1;
  std::vector<std::string> orders;
  std::vector<std::string> data;
  std::vector<int> dataAnswers;
  std::vector<std::string> interests;
  std::vector<std::string> refreshed;
  std::vector<std::string> interestLookups;
  // A value no conversion in these tests would yield, so a result of 42 means the host's answer
  // was handed through.
  int orderAnswer = 42;
  CString interestAnswer;
  int searchAnswer = 0;
  int categoryCalls = 0;
  bool serveCategories = true;
  int interestCount = 3;
  CString interestCode = "IF2703";
};

// The fixed answers of the studio's verification window; counts what it is asked.
class VerifyHost : public engine_test::TestHost {
 public:
  // Orders do not raise asked; the counter covers data requests, chart windows, grids and account
  // checks.
  int SendOrder(SPOT_ORDER_REQ*) override { return 0; }
  int RequestData(SPOT_DATA_REQ*) override {
    ++asked;
    return 1;
  }
  // A Chart finds its chart in every run.
  int ConnectChart(WPARAM, LPARAM) override { return ++charts, 1; }
  int CreateChartWnd(CREATE_WND_REQ*) override { return ++asked, 1; }
  // Raises the counter before returning no grid, so even a refused request would be noticed.
  ISpotGrid* CreateGridWnd(SPOT_GRID_REQ*) override { return ++asked, nullptr; }
  int IsAccountUsable(CString) override { return ++asked, 1; }
  int asked = 0;
  int charts = 0;
};

// Without text the message is used as it stands, not formatted. With text both arguments are
// passed; a message that uses only the text leaves the count unread, as printf-style formatting
// allows.
std::string Message(const char* kind, int n, const char* text = nullptr, int count = 0) {
  CString t;
  if (text != nullptr)
    t.Format(autoshared::GetSpotMsg(n), text, count);
  else
    t = autoshared::GetSpotMsg(n);
  return std::string(kind) + ": " + t.GetString();
}

class RequestsTest : public EngineTest {
 protected:
  // The settings are loaded without naming an engine, so they would carry over into the next test.
  // The file is removed and the load repeated before the base class cleans up.
  void TearDown() override {
    std::filesystem::remove(Path("autoengine.ini"));
    autoengine::LoadSpotConfig(autoengine::kEngineSettingsFile);
    EngineTest::TearDown();
  }
  // Writes the whole file anew, so the switches of an earlier call are gone unless repeated;
  // Settings("") turns none on.
  void Settings(const std::string& config) {
    autoengine_test::WriteBytes(Path("autoengine.ini"), "[Config]\r\n" + config);
    autoengine::LoadSpotConfig(autoengine::kEngineSettingsFile);
  }
  // Creates and runs the engine in the live mode, Run(0). A failed assertion ends only this
  // helper, not the test that called it.
  void StartLive(CWrapSpotCore& engine, const std::string& script = "var x = 1;") {
    const std::string path = Strategy("requests", "", script);
    ASSERT_EQ(engine.Create(path.c_str(), &recorder_, &parent_), 1) << ::testing::PrintToString(recorder_.messages);
    ASSERT_EQ(engine.Run(0), 1);
  }
  RecordingHost recorder_;
};

TEST_F(RequestsTest, OrderMethodsFillTheRecordByTheSwitchesAndReturnTheHostsAnswer) {
  // A row with a record expects the order to go out; a null record expects a TypeError built from
  // message and count, with nothing sent.
  struct Case {
    const char* settings;
    const char* call;
    const char* record;  // the record the host got, or the error text's message
    int message = 0;     // 23 or 24 with the count
    int count = 0;
  };
  // BrokerID puts a broker argument first, FX adds one at the end of OrderBuy and OrderSell, and
  // PrevBalance adds a position day, otherwise 1, to the long and short exits. The required number
  // moves along: four arguments to OrderBuy give message 24 with 5, whereas five under FX give
  // message 23 with 6. The FX extra 77 reaches the record in the row with price kind 6 and stays 0
  // in the one with kind 3. OrderSell takes loan kind before loan date, but the record prints the
  // date first. OrderExit fills the exit code and leaves the code empty.
  const Case cases[] = {
      {"", "OrderBuy('A1','IF2701',2,3500.5,3)", "1|A1|IF2701||2|3|3500.5||0|1|0|0||0"},
      {"", "OrderBuy('A1','IF2701',2,3500.5,3,9)", "1|A1|IF2701||2|3|3500.5||0|1|0|9||0"},
      {"", "OrderSell('A1','IF2701',1,3400,2,5,20270105)", "2|A1|IF2701||1|2|3400||0|1|20270105|5||0"},
      {"", "OrderBuy('A1','IF2701',2,3500)", nullptr, 24, 5},
      {"FX=1\r\n", "OrderBuy('A1','EURUSD',1,1.1,6)", nullptr, 23, 6},
      {"FX=1\r\n", "OrderBuy('A1','EURUSD',1,1.1,6,77)", "1|A1|EURUSD||1|6|1.1||0|1|0|0||77"},
      {"FX=1\r\n", "OrderSell('A1','EURUSD',1,1.1,3,77)", "2|A1|EURUSD||1|3|1.1||0|1|0|0||0"},
      {"BrokerID=1\r\n", "OrderBuy('B9','A1','IF2701',2,3500,3)", "1|A1|IF2701||2|3|3500|B9|0|1|0|0||0"},
      {"BrokerID=1\r\n", "OrderBuy('A1','IF2701',2,3500,3)", nullptr, 23, 6},
      {"", "OrderStopBuy('A1','IF2701',1,3500,3490,4)", "128|A1|IF2701||1|4|3500||3490|1|0|0||0"},
      {"", "OrderStopSell('A1','IF2701',1,3500,4)", nullptr, 23, 6},
      {"", "OrderCancel('A1','N7')", "16|A1||N7|0|0|0||0|1|0|0||0"},
      {"", "OrderCancel('B9','A1','N7')", nullptr, 23, 2},
      {"BrokerID=1\r\n", "OrderCancel('B9','A1','N7')", "16|A1||N7|0|0|0|B9|0|1|0|0||0"},
      {"", "OrderReplace('A1','N7',3,3510)", "12|A1||N7|3|0|3510||0|1|0|0||0"},
      {"", "OrderReplacePrice('A1','N7',3510)", "8|A1||N7|0|0|3510||0|1|0|0||0"},
      {"", "OrderReplacePrice('A1','N7',3510,3505)", "8|A1||N7|0|0|3510||3505|1|0|0||0"},
      {"", "OrderExit('A1','IF2701')", "96|A1|||0|1|0||0|1|0|0|IF2701|0"},
      {"", "OrderExit('A1','IF2701',2,6)", nullptr, 23, 5},
      {"", "OrderExit('A1','IF2701',2,6,8)", "96|A1|||2|6|0||0|1|0|0|IF2701|8"},
      {"", "OrderExitLong('A1','IF2701',1,3500,3)", "32|A1|IF2701||1|3|3500||0|1|0|0||0"},
      {"", "OrderExitShort('A1','IF2701',1,3500,3,2)", nullptr, 23, 5},
      {"PrevBalance=1\r\n", "OrderExitShort('A1','IF2701',1,3500,3,2)", "64|A1|IF2701||1|3|3500||0|2|0|0||0"},
      {"PrevBalance=1\r\n", "OrderExitShort('A1','IF2701',1,3500)", nullptr, 24, 5},
      {"BrokerID=1\r\nPrevBalance=1\r\n", "OrderExitLong('B9','A1','IF2701',1,3500,3,0)", "32|A1|IF2701||1|3|3500|B9|0|0|0|0||0"},
      {"BrokerID=1\r\n", "OrderExitLong('B9','A1','IF2701',1,3500,3,0)", nullptr, 23, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + c.call);
    // The switches are set before the engine exists, so they hold from its creation on.
    Settings(c.settings);
    CWrapSpotCore engine;
    StartLive(engine);
    // All cases share one recorder, so the previous order has to go before this one is checked.
    recorder_.orders.clear();
    const std::string result = Eval(engine, std::string("Main.") + c.call);
    if (c.record != nullptr) {
      EXPECT_EQ(result, "42");
      EXPECT_EQ(recorder_.orders, std::vector<std::string>{c.record});
    } else {
      // The method name is the part before the first bracket: "OrderBuy('A1',...)" gives
      // "OrderBuy", the name the message quotes.
      const char* name = std::strchr(c.call, '(');
      const std::string method(c.call, name);
      EXPECT_EQ(result, Message("TypeError", c.message, method.c_str(), c.count));
      EXPECT_TRUE(recorder_.orders.empty());
    }
  }
  // The last case left BrokerID on, and with it the two-argument cancel below would be refused.
  Settings("");
  CWrapSpotCore engine;
  StartLive(engine);
  recorder_.orderAnswer = -1;
  // A negative answer is an ordinary result for the script and not an exception.
  EXPECT_EQ(Eval(engine, "Main.OrderCancel('A1','N7')"), "-1");
  EXPECT_EQ(Eval(engine, "Main.GetOrderCode('IF')"), "near:IF");
  EXPECT_EQ(Eval(engine, "Main.GetOrderCode()"), Message("TypeError", 23, "GetOrderCode", 1));
}

TEST_F(RequestsTest, ArgumentsOfTheWrongTypeGiveTheConvertedRecordOrTheError) {
  CWrapSpotCore engine;
  // Both conversions of bad throw, each with its own text, so the error shows whether the engine
  // asked for a number or for a text.
  StartLive(engine, "var bad = { valueOf: function () { throw new Error('no number'); }, toString: function () { throw new Error('no text'); } };");
  // A null record only means that no order went out; the call may still succeed, as the data
  // request answering 1 does.
  const struct {
    const char* call;
    const char* result;  // the script's result, or the error
    const char* record;  // null: nothing was sent
  } cases[] = {
      {"Main.OrderBuy('A1','IF2701',{},'abc',3)", "42", "1|A1|IF2701||0|3|nan||0|1|0|0||0"},
      {"Main.OrderBuy('A1',undefined,'2',null,'x')", "42", "1|A1|undefined||2|0|0||0|1|0|0||0"},
      {"Main.OrderBuy('A1','IF2701',bad,1,3)", "Error: no number", nullptr},
      {"Main.OrderCancel(bad,'N7')", "Error: no text", nullptr},
      {"Main.OrderExit('A1',{})", "42", "96|A1|||0|1|0||0|1|0|0|[object Object]|0"},
      {"Main.OrderReplacePrice('A1','N7',[],'3.5')", "42", "8|A1||N7|0|0|0||3.5|1|0|0||0"},
      {"Main.ReqMarketDataFX(undefined)", "1", nullptr},
      {"Main.ReqMarketData('IF2701', bad)", "Error: no number", nullptr},
      {"Main.SendInterests('G', bad)", "Error: no text", nullptr},
      {"Main.SendInterests('G', ['A', bad])", "Error: no text", nullptr},
      {"Main.GetItemCodeInCategory('K', {})", "K1", nullptr},
      {"Main.GetItemCodeInInterest('G', bad)", "Error: no number", nullptr},
      {"Main.ReqPowerSearch(bad)", "Error: no text", nullptr},
  };
  // The conversions follow the script language: {} as a price is NaN but as a whole number 0, []
  // and null are 0, '2' is 2, and undefined as a text is "undefined". As an index {} is 0 as well,
  // hence K1. An exception thrown during conversion reaches the script unchanged and stops the
  // order.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    recorder_.orders.clear();
    EXPECT_EQ(Eval(engine, c.call), c.result);
    if (c.record != nullptr) EXPECT_EQ(recorder_.orders, std::vector<std::string>{c.record});
    else EXPECT_TRUE(recorder_.orders.empty());
  }
  // The array ['A', bad] fails at its second element, and the group must not go out with 'A'
  // alone.
  EXPECT_TRUE(recorder_.interests.empty());
}

TEST_F(RequestsTest, WatchListGroupsSearchesAndAccountRefreshes) {
  CWrapSpotCore engine;
  StartLive(engine);
  EXPECT_EQ(Eval(engine, "Main.GetLastError()"), "");
  // Three ways to name the codes: an array, separate arguments, or a single one. The first boolean
  // ends the list, so 'C' after false is dropped, and without a boolean the codes are appended.
  EXPECT_EQ(Eval(engine, "Main.SendInterests('G', ['A', 'B'], false)"), "true");
  EXPECT_EQ(Eval(engine, "Main.SendInterests('G', 'A', 'B', false, 'C')"), "true");
  EXPECT_EQ(Eval(engine, "Main.SendInterests('G', 'A')"), "true");
  EXPECT_EQ(recorder_.interests, (std::vector<std::string>{"G:A,B,replace", "G:A,B,replace", "G:A,append"}));
  EXPECT_EQ(Eval(engine, "Main.SendInterests('G')"), Message("TypeError", 24, "SendInterests", 2));
  // The host's text turns the result into false and is kept for GetLastError; the next successful
  // call clears it again.
  recorder_.interestAnswer = "no such group";
  EXPECT_EQ(Eval(engine, "Main.SendInterests('X', ['A'])"), "false");
  EXPECT_EQ(Eval(engine, "Main.GetLastError()"), "no such group");
  recorder_.interestAnswer.Empty();
  EXPECT_EQ(Eval(engine, "Main.SendInterests('X', ['A'])"), "true");
  EXPECT_EQ(Eval(engine, "Main.GetLastError()"), "");
  EXPECT_EQ(Eval(engine, "Main.GetLastError(1)"), Message("TypeError", 26, "GetLastError"));

  // The host's answer selects the outcome: 1 raises message 28 with the search name, 2 raises
  // message 53 without it, and 0 returns undefined.
  recorder_.searchAnswer = 1;
  EXPECT_EQ(Eval(engine, "Main.ReqPowerSearch('MySearch')"), Message("Error", 28, "MySearch"));
  recorder_.searchAnswer = 2;
  EXPECT_EQ(Eval(engine, "Main.ReqPowerSearch('MySearch')"), Message("Error", 53));
  recorder_.searchAnswer = 0;
  EXPECT_EQ(Eval(engine, "String(Main.ReqPowerSearch('MySearch', true))"), "undefined");

  EXPECT_EQ(Eval(engine, "String(Main.RefreshAccount('A1'))"), "undefined");
  EXPECT_EQ(recorder_.refreshed, std::vector<std::string>{"A1"});
  EXPECT_EQ(Eval(engine, "Main.RemoveIncompleteSignal({})"), "undefined");
}

TEST_F(RequestsTest, MarketDataRequestsSendTheirKindsAndStopAtTheFirstRefusal) {
  CWrapSpotCore engine;
  StartLive(engine);
  // One call becomes three requests: the quote, the daily data with a count of 5 + 1 = 6, and the
  // investor data with the third argument, 7.
  EXPECT_EQ(Eval(engine, "Main.ReqMarketData('IF2701', 5, 7)"), "1");
  EXPECT_EQ(recorder_.data, (std::vector<std::string>{"1:IF2701", "2:obj,IF2701,6,4,0", "4:IF2701,7"}));
  recorder_.data.clear();
  // The FX form sends the quote and daily data, again with one added to the count (2 + 1 = 3), but
  // no investor request.
  EXPECT_EQ(Eval(engine, "Main.ReqMarketDataFX('EURUSD', 2)"), "1");
  EXPECT_EQ(recorder_.data, (std::vector<std::string>{"1:EURUSD", "2:obj,EURUSD,3,4,0"}));
  // EURUSD was already requested from this engine, so it is refused with message 20. The later
  // requests use new codes for that reason.
  EXPECT_EQ(Eval(engine, "Main.ReqMarketDataFX('EURUSD')"), Message("TypeError", 20, "EURUSD"));
  EXPECT_EQ(Eval(engine, "Main.ReqMarketDataFX('BAD')"), Message("TypeError", 18, "BAD"));
  EXPECT_EQ(Eval(engine, "Main.ReqMarketDataFX()"), Message("TypeError", 24, "ReqMarketDataFX", 1));
  // The first answer other than 1 ends the sequence and is the result.
  recorder_.data.clear();
  // The quote gets 1 and the daily request -1, so the investor request is not sent and two entries
  // remain. Clearing data beforehand makes the list start at the quote.
  recorder_.dataAnswers = {1, -1, 1};
  EXPECT_EQ(Eval(engine, "Main.ReqMarketData('IH2701', 5, 7)"), "-1");
  EXPECT_EQ(recorder_.data.size(), 2u);
  recorder_.data.clear();
  recorder_.dataAnswers = {0};
  EXPECT_EQ(Eval(engine, "Main.ReqMarketDataFX('GBPUSD', 5)"), "0");
  EXPECT_EQ(recorder_.data, std::vector<std::string>{"1:GBPUSD"});
}

TEST_F(RequestsTest, CategoriesAreAskedOnceAndWatchListsEveryTime) {
  CWrapSpotCore engine;
  StartLive(engine);
  EXPECT_EQ(Eval(engine, "Main.GetItemCountOfCategory('Metals')"), "2");
  EXPECT_EQ(Eval(engine, "Main.GetItemCodeInCategory('Metals', 1)"), "Metals2");
  EXPECT_EQ(Eval(engine, "Main.GetItemCountOfCategory('Metals')"), "2");
  // The first lookup fetched the codes of 'Metals', and the two after it were served from what the
  // engine kept.
  EXPECT_EQ(recorder_.categoryCalls, 1);
  // With two codes the valid indexes are 0 and 1; 2 and -1 both give message 13 without another
  // call to the host.
  EXPECT_EQ(Eval(engine, "Main.GetItemCodeInCategory('Metals', 2)"), Message("TypeError", 13));
  EXPECT_EQ(Eval(engine, "Main.GetItemCodeInCategory('Metals', -1)"), Message("TypeError", 13));
  EXPECT_EQ(Eval(engine, "Main.GetItemCodeInCategory('Metals')"), Message("TypeError", 23, "GetItemCodeInCategory", 2));
  // A host without categories: every lookup asks again and fails.
  recorder_.serveCategories = false;
  recorder_.categoryCalls = 0;
  EXPECT_EQ(Eval(engine, "Main.GetItemCountOfCategory('Grains')"), Message("TypeError", 14, "Grains"));
  EXPECT_EQ(Eval(engine, "Main.GetItemCodeInCategory('Grains', 0)"), Message("TypeError", 14, "Grains"));
  // A failed lookup is not remembered, so the second one asks the host again. 'Grains' is a new
  // name because 'Metals' would still be answered from the kept codes.
  EXPECT_EQ(recorder_.categoryCalls, 2);

  EXPECT_EQ(Eval(engine, "Main.GetItemCountOfInterest('G')"), "3");
  // Index 9 lies beyond the count of 3 and still reaches the host, which means the engine does not
  // check it against the count.
  EXPECT_EQ(Eval(engine, "Main.GetItemCodeInInterest('G', 9)"), "IF2703");
  EXPECT_EQ(recorder_.interestLookups, (std::vector<std::string>{"1:G", "1:G:9"}));
  // A count of -1 becomes message 14 with the group name, and an empty code becomes message 15.
  recorder_.interestCount = -1;
  recorder_.interestCode.Empty();
  EXPECT_EQ(Eval(engine, "Main.GetItemCountOfInterest('G')"), Message("TypeError", 14, "G"));
  EXPECT_EQ(Eval(engine, "Main.GetItemCodeInInterest('G', 0)"), Message("TypeError", 15));
  EXPECT_EQ(Eval(engine, "Main.GetItemCountOfInterest()"), Message("TypeError", 23, "GetItemCountOfInterest", 1));

  // Changed while the engine runs, and the next lookups already follow it. The group argument no
  // longer exists in this mode, so the members take one argument fewer.
  Settings("InterestGroup=0\r\n");
  recorder_.interestLookups.clear();
  EXPECT_EQ(Eval(engine, "Main.GetItemCountOfInterest('G')"), Message("TypeError", 26, "GetItemCountOfInterest"));
  // interestCount is still -1 here, and without a group the failure is reported as message 54.
  EXPECT_EQ(Eval(engine, "Main.GetItemCountOfInterest()"), Message("TypeError", 54));
  recorder_.interestCode = "IC2701";
  EXPECT_EQ(Eval(engine, "Main.GetItemCodeInInterest(4)"), "IC2701");
  EXPECT_EQ(Eval(engine, "Main.GetItemCodeInInterest('G', 4)"), Message("TypeError", 23, "GetItemCodeInInterest", 1));
  // The host sees an empty group name, and the single argument 4 is the index. The two calls with
  // a wrong number of arguments left no entry.
  EXPECT_EQ(recorder_.interestLookups, (std::vector<std::string>{"1:", "1::4"}));
}

TEST_F(RequestsTest, ChartExRequestsReadTheScriptsObjectsAndOpenAWindow) {
  CWrapSpotCore engine;
  StartLive(engine,
            "var item = { code: 'IF2701', count: 200, countKind: 0, cycle: 5, period: 2 };\n"
            "var sys = { name: 'Breakout', kind: 1, inputVars: [{ name: 'len', value: 20 }],\n"
            "  trade: { contracts: 2, capital: 500000 }, stopInfo: { stopLoss: { calcMethod: 1, downPrice: 30 } } };\n");
  // The system, the indicators and the further items are optional; the second call passes all of
  // them.
  EXPECT_EQ(Eval(engine, "Main.ReqChartEx(item)"), "true");
  EXPECT_EQ(Eval(engine, "Main.ReqChartEx(item, sys, [{ name: 'MA', kind: 1, inputVars: [] }], [{ code: 'IH2701', cycle: 5, period: 2 }])"), "true");
  ASSERT_EQ(recorder_.windows.size(), 2u);
  // The search starts at position 1 to skip the leading '#', so the rest of a window name must be
  // upper-case hexadecimal digits. The names must also differ between the two requests.
  for (const std::string& name : recorder_.windows)
    EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF", 1), std::string::npos) << name;
  EXPECT_EQ(recorder_.windows[0][0], '#');
  EXPECT_NE(recorder_.windows[0], recorder_.windows[1]);
  // The number in a message gives the place of the faulty part: for ReqChartEx the argument, as 3
  // for indicators that are no array, and for SystemInfo the field, with name 1, kind 2 and
  // inputVars 3. An exception from a getter passes through with its own text.
  const struct {
    const char* call;
    std::string error;
  } refusals[] = {
      {"Main.ReqChartEx(null)", Message("TypeError", 51, "ReqChartEx", 1)},
      {"Main.ReqChartEx({ code: 'BAD' })", Message("TypeError", 18, "BAD")},
      {"Main.ReqChartEx(item, { name: 'S', kind: 5 })", Message("TypeError", 50, "SystemInfo", 2)},
      {"Main.ReqChartEx(item, { kind: 1 })", Message("TypeError", 50, "SystemInfo", 1)},
      {"Main.ReqChartEx(item, { name: 'S', kind: 1, inputVars: 3 })", Message("TypeError", 44, "SystemInfo", 3)},
      {"Main.ReqChartEx(item, null, { name: 'MA' })", Message("TypeError", 44, "ReqChartEx", 3)},
      {"Main.ReqChartEx(item, null, [{ name: 'MA', inputVars: {} }])", Message("TypeError", 44, "IndicatorInfo", 3)},
      {"Main.ReqChartEx(item, null, [], item)", Message("TypeError", 44, "ReqChartEx", 4)},
      {"Main.ReqChartEx(item, null, [], [{ code: 'BAD' }])", Message("TypeError", 18, "BAD")},
      {"Main.ReqChartEx(item, { name: 'S', kind: 1, get trade() { throw new Error('getter'); } })", "Error: getter"},
      {"Main.ReqChartEx()", Message("TypeError", 24, "ReqChartEx", 1)},
  };
  for (const auto& r : refusals) EXPECT_EQ(Eval(engine, r.call), r.error) << r.call;
  EXPECT_EQ(recorder_.windows.size(), 2u);  // none of them asked for a window
  // A host without a window: false, and no object stays behind.
  recorder_.windowAnswer = 0;
  EXPECT_EQ(Eval(engine, "Main.ReqChartEx(item)"), "false");
  recorder_.windowAnswer = 1;
  // Two charts were opened above, so counting starts at 2 and 98 more reach the limit of 100. An
  // object left behind by the failed window would use up one place, and the loop would end in the
  // error instead of returning 100.
  EXPECT_EQ(Eval(engine, "var made = 2; while (made < 100 && Main.ReqChartEx(item)) made++; made"), "100");
  // One request beyond the limit raises message 49 with the limit as its count.
  EXPECT_EQ(Eval(engine, "Main.ReqChartEx(item)"), Message("TypeError", 49, "ChartEx", 100));
}

TEST_F(RequestsTest, AVerificationAsksNoReadinessAndItsOrdersAnswerZero) {
  VerifyHost verifier;
  // The strategy holds one object for each question the host could be asked at the start: data for
  // S, a chart for C, a grid for G and an account check for Acc. The script places its order while
  // it is being run.
  const std::string path = Strategy("verified",
                                    "<Object Name=\"S\" Type=\"3\" FullCode=\"IF2701\" PrevDay=\"1\"/>"
                                    "<Object Name=\"C\" Type=\"7\" ChartID=\"7001\"/>"
                                    "<Object Name=\"G\" Type=\"14\"/>"
                                    "<Object Name=\"Acc\" Type=\"4\" AccountNumber=\"1234\"/>",
                                    "var order = Main.OrderBuy('1234', 'IF2701', 1, 3500, 3);");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &verifier, &parent_), 1) << ::testing::PrintToString(verifier.messages);
  // Run(1) is the verification mode, in contrast to the Run(0) of StartLive. Only the chart is
  // connected; the counter for the other questions stays at 0.
  EXPECT_EQ(engine.Run(1), 1);
  EXPECT_EQ(verifier.asked, 0);
  EXPECT_EQ(verifier.charts, 1);
  EXPECT_EQ(Eval(engine, "order"), "0");
  // The script gets 1 although the host is not asked, as the unchanged counter shows, so the
  // answer comes from the engine itself.
  EXPECT_EQ(Eval(engine, "Main.ReqMarketData('IH2701', 3)"), "1");
  EXPECT_EQ(verifier.asked, 0);
}

}  // namespace requests_tests
