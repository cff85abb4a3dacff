// The Option object over a recording option information provider and a recording host: the 31
// items in their forms with and without a provider, whole-number items, the argument rules,
// the at-the-money and strike members, the goods texts, the binding rule of the code members
// and the provider's announcement to the first Option object of its goods.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <utility>
#include <limits>

#include "autoshared/messages.h"
#include "basekit/spotoptioninfo.h"
#include "engine_support.h"

namespace option_tests {

using engine_test::EngineTest;
using Calls = std::vector<std::string>;

// The attribute stands on a separate declaration because GCC and Clang do not accept it after the
// declarator of a definition. It has the compiler match the arguments against the printf format.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// vsnprintf cuts the text at 255 characters plus the terminator, so a longer log entry would be
// shortened and no longer equal its expected text.
std::string Format(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Logs every slot with its arguments; answers value, count and code.
class RecordingProvider : public ISpotOptionInfo {
 public:
  // The slot takes the month first, while the script gives the offset first and may leave the
  // month out: O.GetATMCallRecent(-1, 1) arrives as call(1,-1) and O.GetATMCallRecent(2) as
  // call(0,2).
  CString OnSpotOI_GetATMCallCode(int month, int offset) override {
    calls.push_back(Format("call(%d,%d)", month, offset));
    return code;
  }
  // Side 0 is asked by the lower members and side 1 by the upper ones. Any month but 0 and 1
  // answers -1, which lets a test see that the engine passes the refusal on instead of asking the
  // host.
  int OnSpotOI_GetATMCount(int side, int month) override {
    calls.push_back(Format("count(%d,%d)", side, month));
    return month == 0 || month == 1 ? count : -1;
  }
  CString OnSpotOI_GetATMPutCode(int month, int offset) override {
    calls.push_back(Format("put(%d,%d)", month, offset));
    return code;
  }
  // %g keeps six significant digits, enough for 4000.5; an expected text with a longer price must
  // be written as %g rounds it.
  CString OnSpotOI_GetCodeByExercisePrice(int selector, double price) override {
    calls.push_back(Format("strike(%d,%g)", selector, price));
    return code;
  }
  double OnSpotOI_GetItemValue(const char* c, int item, int level) override {
    calls.push_back(Format("item(%s,%d,%d)", c, item, level));
    return value;
  }
  // Both overloads log under the same word, so the number of fields tells them apart: three for a
  // code, four for a selector with its offset.
  double OnSpotOI_GetItemValue(int selector, int offset, int item, int level) override {
    calls.push_back(Format("item(%d,%d,%d,%d)", selector, offset, item, level));
    return value;
  }
  double OnSpotOI_GetRiskFreeRate() override {
    calls.push_back("rate");
    return 0.025;
  }
  double OnSpotOI_GetVolatility() override {
    calls.push_back("vol");
    return 0.3;
  }
  // Hands over the log and leaves it empty, so each check sees just the calls made since the
  // previous one.
  Calls Take() { return std::exchange(calls, {}); }

  Calls calls;
  // The fraction is chosen so that cutting gives 2 while rounding would give 3.
  double value = 2.9;
  int count = 4;
  CString code = "IO2701-C-4000";
};

// The host's option slots, logged the same way with a "host " mark.
class OptionHost : public engine_test::TestHost {
 public:
  CString GetATMCallRecent(int month, int offset) override {
    calls.push_back(Format("host call(%d,%d)", month, offset));
    return "HC";
  }
  CString GetATMPutRecent(int month, int offset) override {
    calls.push_back(Format("host put(%d,%d)", month, offset));
    return "HP";
  }
  // The host's item value equals the provider's, so for items only the "host " mark in the log
  // shows which side answered. The rates, counts and codes differ between the two, as 0.3 against
  // 0.2 for the volatility.
  double GetOptionData(const char* c, int item, int level) override {
    calls.push_back(Format("host item(%s,%d,%d)", c, item, level));
    return value;
  }
  double GetOptionDataEx(int selector, int offset, int item, int level) override {
    calls.push_back(Format("host item(%d,%d,%d,%d)", selector, offset, item, level));
    return value;
  }
  double GetRiskFreeRate() override {
    calls.push_back("host rate");
    return 0.02;
  }
  double GetVolatility() override {
    calls.push_back("host vol");
    return 0.2;
  }
  // The host's slot has no month. Whatever month the script gives is dropped on this path, and the
  // number in the log is the side.
  int GetATMCount(int side) override {
    calls.push_back(Format("host count(%d)", side));
    return 3;
  }
  CString GetCodeByExercisePrice(int selector, double price) override {
    calls.push_back(Format("host strike(%d,%g)", selector, price));
    return "HS";
  }
  Calls Take() { return std::exchange(calls, {}); }

  Calls calls;
  double value = 2.9;
};

// Builds the expected text from the engine's own message table, so a test pins the message number
// and its arguments but not the wording. The arguments go through a printf-style variable list:
// pass c_str(), not a std::string.
template <typename... A>
std::string Error(const char* kind, int n, A... args) {
  CString t;
  t.Format(autoshared::GetSpotMsg(n), args...);
  return std::string(kind) + ": " + t.GetString();
}

// The position in this table is the item number the slots receive: Delta is 0, Ask is 17,
// BasePrice is 30. Reordering the names would break the expected logs as well as the two
// predicates below.
const char* const kItems[31] = {"Delta",     "DisparateRatio", "ExercisePrice",  "Gamma",         "ImpliedVolatility",
                                "IntrinsicValue", "RemainDays", "Theta",         "TimeValue",     "TheoryPrice",
                                "Vega",      "Current",        "Open",           "High",          "Low",
                                "OpenInterest", "Volume",      "Ask",            "AskAmount",     "AskCount",
                                "AskTotalAmount", "AskTotalCount", "Bid",        "BidAmount",     "BidCount",
                                "BidTotalAmount", "BidTotalCount", "ExpectedPrice", "LimitDn",    "LimitUp",
                                "BasePrice"};
// Ask, AskAmount, AskCount and their three Bid counterparts need a level argument; the totals do
// not, and their slot is given level -1.
bool LevelItem(int item) { return item == 17 || item == 18 || item == 19 || item == 22 || item == 23 || item == 24; }
// The amounts and counts of both sides, totals included. The prices Ask (17) and Bid (22) fall
// between the ranges and stay real, as do OpenInterest and Volume, which also answer 2.9 here.
bool WholeItem(int item) { return (item >= 18 && item <= 21) || (item >= 23 && item <= 26); }

class OptionTest : public EngineTest {
 protected:
  // Creates a strategy with the Option object O, whose GoodsMonthly lists two months with their
  // underlyings; further objects can be appended through more. ASSERT_EQ leaves only this helper
  // when it fails, so the calling test still runs on.
  void Open(CWrapSpotCore& engine, const std::string& more = "") {
    const std::string path = Strategy(
        "option",
        "<Object Name=\"O\" Type=\"1\" GoodsCode=\"IO\" GoodsName=\"IO\" GoodsUnderlying=\"\xB9\xC9IF\" "
        "GoodsMonthly=\"2|2701;IF2701|2702;IF2702|\"/>" + more);
    ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1) << ::testing::PrintToString(host_.messages);
  }
  // The calls a script made, of the provider and of the host.
  Calls Asked() {
    // Provider calls come first and host calls after them, whatever their real order was. Both
    // logs are emptied, so a call to the wrong side shows up as an extra entry.
    Calls all = provider_.Take();
    for (const std::string& c : host_.Take()) all.push_back(c);
    return all;
  }

  // The engine is given the addresses of these two. As fixture members they outlive an engine
  // declared in a test body.
  RecordingProvider provider_;
  OptionHost host_;
};

TEST_F(OptionTest, EveryItemInEveryFormAsksItsSlotAndConvertsItsAnswer) {
  // A fresh engine for each pass, since a provider once announced would stay attached for the pass
  // that needs the host.
  for (bool attached : {true, false}) {
    CWrapSpotCore engine;
    Open(engine);
    if (attached) engine.SetISpotOptionInfo("IO", static_cast<ISpotOptionInfo*>(&provider_));
    const std::string mark = attached ? "" : "host ";
    for (int item = 0; item < 31; ++item) {
      const std::string plain = std::string("O.Get") + kItems[item];
      const bool level = LevelItem(item);
      const std::string answer = WholeItem(item) ? "2" : "2.9";
      const struct {
        std::string call;
        std::string asked;
      } rows[] = {
          // A string first: the code form; arguments after those it needs are ignored.
          {plain + "('C1', 3, 9)", Format("item(C1,%d,%d)", item, level ? 3 : -1)},
          // A number first: the position form even with a code after it.
          {plain + "(2, 'C1', 3)", Format("item(2,0,%d,%d)", item, level ? 3 : -1)},
          {plain + "(1, 5)", Format("item(1,5,%d,%d)", item, level ? 0 : -1)},  // a level item asks level 0
          // The code member takes any first argument as text.
          {plain + "ByCode(7" + (level ? ", 3)" : ")"), Format("item(7,%d,%d)", item, level ? 3 : -1)},
      };
      // For Ask (17) the four rows expect item(C1,17,3), item(2,0,17,3), item(1,5,17,0) and
      // item(7,17,3). In the second one the text 'C1' stands where the offset belongs and counts
      // as 0. For Delta (0) the level is -1 throughout.
      for (const auto& row : rows) {
        EXPECT_EQ(Eval(engine, row.call), answer) << row.call;
        EXPECT_EQ(Asked(), Calls{mark + row.asked}) << row.call;
      }
      // The argument rules: nothing is asked.
      const std::string name = std::string("Get") + kItems[item];
      // The plain form has only a lower limit, hence message 24: two arguments for a level item,
      // otherwise one. Its surplus arguments were accepted in the rows above.
      EXPECT_EQ(Eval(engine, plain + (level ? "('C1')" : "()")), Error("TypeError", 24, name.c_str(), level ? 2 : 1));
      // The code member wants an exact number, hence message 23 for one argument too many.
      EXPECT_EQ(Eval(engine, plain + "ByCode('C1', 1" + (level ? ", 2)" : ")")),
                Error("TypeError", 23, (name + "ByCode").c_str(), level ? 2 : 1));
      EXPECT_TRUE(Asked().empty()) << name;
    }
  }
  // Whole numbers toward zero; NaN and values beyond 32 bits give INT32_MIN; reals unchanged.
  CWrapSpotCore engine;
  Open(engine);
  engine.SetISpotOptionInfo("IO", static_cast<ISpotOptionInfo*>(&provider_));
  const struct {
    double value;
    const char* whole;
    const char* real;
  } values[] = {{-2.9, "-2", "-2.9"},
                {std::numeric_limits<double>::quiet_NaN(), "-2147483648", "NaN"},
                {3e9, "-2147483648", "3000000000"},
                {2147483647.0, "2147483647", "2147483647"}};
  // Three members cover the paths: a level item by position and a total by code, both whole, then
  // a real item. -2.9 gives -2, where rounding down would give -3, and 2147483647 is the largest
  // value that still comes through unchanged.
  for (const auto& v : values) {
    provider_.value = v.value;
    EXPECT_EQ(Eval(engine, "O.GetAskAmount(0, 0, 1)"), v.whole) << v.value;
    EXPECT_EQ(Eval(engine, "O.GetBidTotalCountByCode('C1')"), v.whole) << v.value;
    EXPECT_EQ(Eval(engine, "O.GetAsk(0, 0, 1)"), v.real) << v.value;
  }
}

TEST_F(OptionTest, TheBoardMembersAskTheProviderOrTheHost) {
  // Each row holds the answer and the calls for both situations, so one table serves the pass with
  // the provider and the pass without it. Empty call lists mark members answered from the object's
  // own attributes.
  const struct {
    const char* call;
    const char* answer;
    Calls provider;
    const char* hostAnswer;
    Calls host;
  } rows[] = {
      {"O.lowersATM", "4", {"count(0,0)"}, "3", {"host count(0)"}},
      {"O.uppersATM", "4", {"count(1,0)"}, "3", {"host count(1)"}},
      {"O.RiskFreeRate", "0.025", {"rate"}, "0.02", {"host rate"}},
      {"O.Volatility", "0.3", {"vol"}, "0.2", {"host vol"}},
      {"O.GetATMCallRecent(2)", "IO2701-C-4000", {"call(0,2)"}, "HC", {"host call(0,2)"}},
      {"O.GetATMCallRecent(-1, 1)", "IO2701-C-4000", {"call(1,-1)"}, "HC", {"host call(1,-1)"}},
      {"O.GetATMPutRecent(1, 1, 9)", "IO2701-C-4000", {"put(1,1)"}, "HP", {"host put(1,1)"}},
      {"O.GetATMCountLower()", "4", {"count(0,0)"}, "3", {"host count(0)"}},
      {"O.GetATMCountUpper(1)", "4", {"count(1,1)"}, "3", {"host count(1)"}},
      // Months beyond the two the provider serves: its -1 comes back as it is.
      {"O.GetATMCountLower(2)", "-1", {"count(0,2)"}, "3", {"host count(0)"}},
      {"O.GetATMCountUpper(-1)", "-1", {"count(1,-1)"}, "3", {"host count(1)"}},
      {"O.GetCodeByExercisePrice(3, 4000.5, 7)", "IO2701-C-4000", {"strike(3,4000.5)"}, "HS", {"host strike(3,4000.5)"}},
      {"O.GetUnderlying()", "IF2701", {}, "IF2701", {}},
      {"O.GetUnderlying(1)", "IF2702", {}, "IF2702", {}},
      {"'[' + O.GetUnderlying(2) + O.GetUnderlying(-1) + ']'", "[]", {}, "[]", {}},
      {"O.goods", "\xB9\xC9IF", {}, "\xB9\xC9IF", {}},
      {"O.goods.length", "3", {}, "3", {}},
  };
  for (bool attached : {true, false}) {
    CWrapSpotCore engine;
    Open(engine);
    if (attached) engine.SetISpotOptionInfo("IO", static_cast<ISpotOptionInfo*>(&provider_));
    for (const auto& row : rows) {
      // Asked() must follow each evaluation, as it also empties the logs for the next row.
      EXPECT_EQ(Eval(engine, row.call), attached ? row.answer : row.hostAnswer) << row.call;
      EXPECT_EQ(Asked(), attached ? row.provider : row.host) << row.call;
    }
    // The argument rules; a count member's excess is a RangeError.
    EXPECT_EQ(Eval(engine, "O.GetATMCountLower(0, 1)"), Error("RangeError", 25, "GetATMCountLower", 1));
    EXPECT_EQ(Eval(engine, "O.GetATMCountUpper(0, 1)"), Error("RangeError", 25, "GetATMCountUpper", 1));
    EXPECT_EQ(Eval(engine, "O.GetUnderlying(0, 1)"), Error("RangeError", 25, "GetUnderlying", 1));
    EXPECT_EQ(Eval(engine, "O.GetATMCallRecent()"), Error("TypeError", 24, "GetATMCallRecent", 1));
    EXPECT_EQ(Eval(engine, "O.GetCodeByExercisePrice(0)"), Error("TypeError", 24, "GetCodeByExercisePrice", 2));
    EXPECT_TRUE(Asked().empty());
  }
  // A provider's Chinese text comes through the code page.
  CWrapSpotCore engine;
  Open(engine);
  engine.SetISpotOptionInfo("IO", static_cast<ISpotOptionInfo*>(&provider_));
  // Four bytes that make two characters in the script. The first check shows the bytes surviving
  // the way in and out, the second that the script holds characters and not single bytes.
  provider_.code = "\xD6\xD0\xCE\xC4";
  EXPECT_EQ(Eval(engine, "O.GetCodeByExercisePrice(0, 1)"), "\xD6\xD0\xCE\xC4");
  EXPECT_EQ(Eval(engine, "O.GetCodeByExercisePrice(0, 1).length"), "2");
}

TEST_F(OptionTest, TheFirstObjectOfAGoodsGetsItsProviderAndTheOtherKeepsTheHost) {
  CWrapSpotCore engine;
  // P shares O's goods code and comes second in the strategy, so the announcements have two
  // candidates to choose from.
  Open(engine, "<Object Name=\"P\" Type=\"1\" GoodsCode=\"IO\" GoodsUnderlying=\"IF\"/>");
  RecordingProvider second;
  engine.SetISpotOptionInfo("IO", static_cast<ISpotOptionInfo*>(&second));
  engine.SetISpotOptionInfo("IO", static_cast<ISpotOptionInfo*>(&provider_));  // the last announcement wins
  engine.SetISpotOptionInfo("io", static_cast<ISpotOptionInfo*>(&second));      // the code is compared with case
  // O reads 0.3 from provider_ and P reads 0.2 from the host. Had the later announcement gone to
  // P, both would show 0.3.
  EXPECT_EQ(Eval(engine, "O.Volatility + ' ' + P.Volatility"), "0.3 0.2");
  EXPECT_EQ(Asked(), (Calls{"vol", "host vol"}));
  // Covers both refusals at once: second was replaced under "IO", and its announcement under "io"
  // matched no object.
  EXPECT_TRUE(second.calls.empty());
  EXPECT_EQ(engine.Run(0), 1);  // ready with a provider, and with a host
}

TEST_F(OptionTest, ACodeMemberIsOfferedWithItsPlainTwin) {
  std::string source = autoengine_test::ReadBytes(OBJECT_INFO_SOURCE);
  // The replaced range runs from Option's opening tag up to, but not including, the next closing
  // tag, so the other objects of the catalogue stay as they are.
  const size_t from = source.find("<Object Name=\"Option\">");
  ASSERT_NE(from, std::string::npos);
  const size_t to = source.find("</Object>", from);
  // GetAsk without GetAskByCode, GetBidByCode without GetBid, GetLimitDn without its ByCode twin
  // and GetLimitUpByCode alone.
  source.replace(from, to - from,
                 "<Object Name=\"Option\"><Property Name=\"goods\"/><Method Name=\"GetAsk\"/>"
                 "<Method Name=\"GetBidByCode\"/><Method Name=\"GetLimitDn\"/><Method Name=\"GetLimitUpByCode\"/>");
  autoengine_test::WriteBytes(Path("catalogue.xml"), source);
  // The catalogue is built by the real tool, run from the run folder and writing into folder_. The
  // paths are quoted because they may hold spaces.
  const std::string command = "cd \"" + runFolder_.string() + "\" && \"" OBJECT_INFO_BUILD "\" --source \"" +
                              Path("catalogue.xml").string() + "\" --out \"" + folder_.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The manager is reached through a global accessor and not through the engine. Its entries are
  // dropped before loading, and the engine is created only afterwards so that it binds the new
  // catalogue.
  autoengine::GetSpotObjManager().RemoveAll();
  ASSERT_EQ(autoengine::GetSpotObjManager().Load(), 1);
  CWrapSpotCore engine;
  Open(engine);
  // GetAsk brings GetAskByCode along although only the plain name is listed, while GetBidByCode
  // without GetBid disappears. The limit members follow their own entries instead: GetLimitDn
  // gains no twin, and GetLimitUpByCode appears alone.
  EXPECT_EQ(Eval(engine, "var k = []; for (var n in O) k.push(n); k.join(',')"),
            "goods,GetAsk,GetAskByCode,GetLimitDn,GetLimitUpByCode");
}

}  // namespace option_tests
