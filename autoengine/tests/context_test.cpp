// A strategy's context: rgb, the constants, the input variables and the record constructors.
#include <cstring>
#include <utility>

#include "autoshared/messages.h"
#include "engine_support.h"

namespace context_tests {

using engine_test::EngineTest;

// Runs small scripts inside a strategy's context and compares the text of their results, or of the
// errors they throw, with what the engine should give. The fixture creates one strategy with five
// input variables, and every script of a test goes to that same engine, so what one script assigns
// is seen by the next. The strategy is created but not run, which is enough for the global names
// to exist. Expected error texts are built from the engine's own message table, so the tests do
// not repeat its wording.
std::string Msg(int n, const char* name = nullptr, int count = 0) {
  CString text;
  // With no name the message is used as it stands; otherwise it is a format that takes the name
  // and then the count.
  if (name)
    text.Format(autoshared::GetSpotMsg(n), name, count);
  else
    text = autoshared::GetSpotMsg(n);
  return text.GetString();
}

class ContextTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The order matters, since a test below reaches these variables by index: Num is 1 and the two
    // named Twice are 3 and 4.
    const std::string path = Strategy(
        "context",
        "<Object Name=\"Text\" Type=\"2\" InitValue=\"abc\" DataType=\"0\"/>"
        "<Object Name=\"Num\" Type=\"2\" InitValue=\"abc\" DataType=\"1\"/>"
        "<Object Name=\"Odd\" Type=\"2\" InitValue=\"7\" DataType=\"5\"/>"
        "<Object Name=\"Twice\" Type=\"2\" InitValue=\"first\" DataType=\"0\"/>"
        "<Object Name=\"Twice\" Type=\"2\" InitValue=\"second\" DataType=\"0\"/>");
    ASSERT_EQ(engine_.Create(path.c_str(), &host_, &parent_), 1) << ::testing::PrintToString(host_.messages);
  }
  std::string Eval(const std::string& script) { return EngineTest::Eval(engine_, script); }
  // New for each test, as the fixture is, so assignments never reach another test.
  CWrapSpotCore engine_;
};

TEST_F(ContextTest, RgbPacksThreeBytesAndIsUndefinedForAnyOtherCount) {
  // Red is the lowest byte: 255 + 128 * 256 + 1 * 65536 = 98559.
  EXPECT_EQ(Eval("rgb(255, 128, 1)"), "98559");
  EXPECT_EQ(Eval("rgb(255, 128)"), "undefined");
  EXPECT_EQ(Eval("rgb(1, 2, 3, 4)"), "undefined");
  // Each argument keeps only its low byte: 261 becomes 5 and -1 becomes 255, so the result is
  // 65285.
  EXPECT_EQ(Eval("rgb(256 + 5, -1, 0)"), std::to_string(5 + 256 * 255));
}

TEST_F(ContextTest, TheConstantsReadTheirValuesAndRefuseAssignment) {
  const std::pair<const char*, int> constants[] = {
      {"ATMARKET", 2}, {"ATLIMIT", 3}, {"ATSTOP", 4}, {"CALCMETHOD_PERCENT", 0}, {"CALCMETHOD_POINT", 1},
      {"CALCMETHOD_TICK", 2}, {"CHART_PERIOD_TICK", 0}, {"CHART_PERIOD_SECOND", 1}, {"CHART_PERIOD_MINUTE", 2},
      {"CHART_PERIOD_DAILY", 3}, {"CHART_PERIOD_WEEKLY", 4}, {"CHART_PERIOD_MONTHLY", 5}, {"CHART_REQCOUNT_BAR", 0},
      {"CHART_REQCOUNT_DAILY", 1}, {"CHART_REQCOUNT_WEEKLY", 2}, {"CHART_REQCOUNT_MONTHLY", 3},
      {"CHART_REQCOUNT_YEARLY", 4}, {"ONCLOSE", 1}, {"PYRAMIDING_NONE", 0}, {"PYRAMIDING_ENTRY", 1},
      {"PYRAMIDING_ALL", 2}, {"SIG_BUY", 1}, {"SIG_EXITLONG", 2}, {"SIG_SELL", 3}, {"SIG_EXITSHORT", 4},
      {"STOP_INSTANT", 0}, {"STOP_BARFINISH", 1}, {"TRADE_FIXCOUNT", 0}, {"TRADE_FIXCAPITAL", 1},
      {"TRADE_SUMCAPITAL", 2}, {"UID_QUOTATION", 20001}, {"UID_ASKSBIDS", 20002}, {"UID_EXPECTPRICE", 20003},
      {"UID_FX", 20004}, {"UID_LIMITUPDN", 20005}, {"QN_TYPE_NORMAL", 0}, {"QN_TYPE_EXPORTED", 1},
      {"QN_TYPE_STRATEGY", 2}, {"QN_TYPE_WIZARD", 3}, {"QN_TYPE_MARKET", 4}, {"XL_BOTTOM", -4107},
      {"XL_CENTER", -4108}, {"XL_DISTRIBUTED", -4117}, {"XL_DOWNWARD", -4170}, {"XL_HORIZONTAL", -4128},
      {"XL_JUSTIFY", -4130}, {"XL_LEFT", -4131}, {"XL_RIGHT", -4152}, {"XL_TOP", -4160}, {"XL_UPWARD", -4171},
      {"XL_VERTICAL", -4166},
  };
  // Adding a constant to the table means changing this count as well.
  static_assert(sizeof constants / sizeof constants[0] == 51);  // and CHART_NOFLOAT below
  for (const auto& [name, value] : constants) {
    EXPECT_EQ(Eval(name), std::to_string(value)) << name;
    // The text "2" would look the same for a string, so the type is asked for separately.
    EXPECT_EQ(Eval(std::string("typeof ") + name), "number") << name;
  }
  // The empty value's bits.
  EXPECT_EQ(Eval("var b = new DataView(new ArrayBuffer(8)); b.setFloat64(0, CHART_NOFLOAT);"
                 "b.getUint32(0).toString(16) + ':' + b.getUint32(4).toString(16)"),
            "43ee0200:0");
  // The assignment throws even though the script is not in strict mode; the next line shows that a
  // script can catch the error and that the constant still has its value.
  EXPECT_EQ(Eval("ATMARKET = 5"), "TypeError: " + Msg(10));
  EXPECT_EQ(Eval("try { ATMARKET = 5; } catch (e) { e instanceof TypeError ? ATMARKET : -1 }"), "2");
  // The low 32 bits of this double are zero, as the check above shows, and the decimal literal
  // names it exactly, so strict equality holds.
  EXPECT_EQ(Eval("CHART_NOFLOAT === 17298326168730075136"), "true");
}

TEST_F(ContextTest, InputVariablesReadAndWriteTheirInitialValues) {
  EXPECT_EQ(Eval("typeof Text + ' ' + Text"), "string abc");
  EXPECT_EQ(Eval("typeof Num + ' ' + Num"), "number 0");  // "abc" does not parse
  // A DataType of 5 gives the script no variable, though the entry stays in the host's list, which
  // still has 5 items below.
  EXPECT_EQ(Eval("typeof Odd"), "undefined");
  // Of two variables with one name, the script sees the first.
  EXPECT_EQ(Eval("Twice"), "first");
  // The variable keeps its declared type whatever is assigned: a number becomes text here, and the
  // text '2.5' becomes a number in the next line.
  EXPECT_EQ(Eval("Text = 12; typeof Text + ' ' + Text"), "string 12");
  EXPECT_EQ(Eval("Num = '2.5'; typeof Num + ' ' + Num"), "number 2.5");
  EXPECT_EQ(Eval("Twice = 'changed'; Twice"), "changed");
  // The host sees what the script wrote, and the script what the host changed.
  CPtrArray* vars = engine_.GetInputVars();
  // Fatal on failure, because the items below are taken by index.
  ASSERT_EQ(vars->GetSize(), 5);
  EXPECT_EQ(static_cast<SPOT_INPUTVAR_ITEM*>(vars->GetAt(3))->InitValue, "changed");
  // The write to Twice went to the first entry only; the second keeps its own text.
  EXPECT_EQ(static_cast<SPOT_INPUTVAR_ITEM*>(vars->GetAt(4))->InitValue, "second");
  // The host changes the stored text directly. The script parses it at its next read, so no
  // converted value may be held back: "41.5" gives 42.5.
  static_cast<SPOT_INPUTVAR_ITEM*>(vars->GetAt(1))->InitValue = "41.5";
  EXPECT_EQ(Eval("Num + 1"), "42.5");
}

TEST_F(ContextTest, TheRecordConstructorsCheckTheirCallAndFillTheirDefaults) {
  // Three kinds of refusal appear in the table: message 30 for a call without new, 24 for fewer
  // arguments than the minimum, and 23 where the count must be exact, as QNInputVar refuses both
  // one and three.
  struct Case {
    // Arguments are converted to the type of their field: '3.5' becomes a number, while 2.9 and
    // 3.7 lose their fraction and give 2 and 3. An argument passed as undefined stays undefined,
    // but one left out becomes null, as SystemInfo shows. Arguments beyond the known ones add no
    // property.
    const char* script;
    std::string expected;
  } cases[] = {
      {"var r = new ReqChartItem('IF2701'); [r.code, r.cycle, r.period, r.count, r.countKind, r.modifyPrice, r.dailyGap].join()",
       "IF2701,5,2,300,0,false,false"},
      {"ReqChartItem('IF2701')", "TypeError: " + Msg(30, "ReqChartItem")},
      {"new ReqChartItem()", "TypeError: " + Msg(24, "ReqChartItem", 1)},
      {"new QNInputVar('a')", "TypeError: " + Msg(23, "QNInputVar", 2)},
      {"new QNInputVar('a', 1, 2)", "TypeError: " + Msg(23, "QNInputVar", 2)},
      {"var v = new QNInputVar('a', 1); typeof v.value + v.value", "string1"},
      {"var t = new SystemTradeInfo(); [t.contractMode, t.contracts, t.capital, t.unitContract, t.entryCommission,"
       " t.exitCommission, t.commissionMethod, t.entrySlippage, t.exitSlippage, t.slippageMethod, t.pyramiding,"
       " t.maxContracts, t.maxEntries].join()",
       "0,1,100000000,1,0,0,0,0,0,1,0,100000,20"},
      {"new StopTrailing(1)", "TypeError: " + Msg(24, "StopTrailing", 2)},
      {"var s = new StopLoss('3.5'); typeof s.downPrice + s.downPrice + ',' + s.calcMethod + ',' + s.color", "number3.5,0,255"},
      {"new StopLoss(1, 2.9).calcMethod", "2"},
      {"var i = new SystemInfo('sys', 1, undefined); [i.inputVars === undefined, i.trade === null, i.stopInfo === null].join()",
       "true,true,true"},
      {"var st = new StopTrailing(1, 2); st.color + ',' + st.maxProfitMode", "16711680,0"},
      {"var si = new StopInactivity(1.5, 3.7); si.inBar + ',' + si.color", "3,16711680"},
      {"new StopEndOfDay(1500).color + new StopProfitTarget(2).color", "255"},
      {"var ii = new IndicatorInfo('MA'); ii.name + ii.kind + ii.inputVars", "MA0null"},
      {"var ss = new SystemStopInfo(new StopLoss(1)); ss.stopLoss.downPrice + ',' + ss.stopTiming", "1,0"},
      {"Object.keys(new StopLoss(1, 0, 3, 'extra')).join()", "downPrice,calcMethod,color"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.script), c.expected) << c.script;
}

}  // namespace context_tests
