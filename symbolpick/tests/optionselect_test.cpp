// The option selection strip over a small code table: which exchanges it lists, the first
// cascade from values given before creation, the month list, a refusing client, the days
// to expiry, the choice read back and disabling.
#include <cstring>
#include <memory>

#include "sptest.h"

namespace sptest {
namespace {

struct Report {
  std::string exchange, underlying, pricing, month;
  bool operator==(const Report&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Report& r) {
  return os << "(" << r.exchange << ", " << r.underlying << ", " << r.pricing << ", " << r.month << ")";
}

class Client : public CIFOptSelWndMan {
 public:
  int accept = 1;
  std::vector<Report> reports;
  int SelChangeMonthCombo(CString e, CString u, CString p, CString m) override {
    reports.push_back({e.GetString(), u.GetString(), p.GetString(), m.GetString()});
    return accept;
  }
};

class OptionSelectTest : public SymbolPickTest {
 protected:
  COptionSelectWnd& Strip() {
    if (!strip_) {
      strip_ = std::make_unique<COptionSelectWnd>();
      EXPECT_TRUE(strip_->CreateWnd(CRect(10, 10, 510, 34), &Host(), &client_, 4000));
    }
    return *strip_;
  }
  static std::vector<std::string> Entries(CComboBox& combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString s;
      combo.GetLBText(i, s);
      out.push_back(s.GetString());
    }
    return out;
  }
  static std::string Selected(CComboBox& combo) {
    CString s;
    if (combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), s);
    return s.GetString();
  }
  // What the user does: pick an entry, the list tells its parent.
  void Pick(CComboBox& combo, int index) {
    combo.SetCurSel(index);
    Strip().SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
  }
  void TearDown() override {
    strip_.reset();
    SymbolPickTest::TearDown();
  }

  Client client_;
  std::unique_ptr<COptionSelectWnd> strip_;
};

TEST_F(OptionSelectTest, ExchangesWithOptionsAreListedAndTheAllEntryOnlyWithTwoOrMore) {
  struct Case {
    const char* name;
    bool withCopper;
    std::vector<std::string> entries;
  } const cases[] = {
      {"one exchange with options: no all entry", false, {"大商所"}},
      {"two exchanges: the all entry first; the exchange without options left out", true, {"全部", "上期所", "大商所"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    instruments::InstrumentSet set = StandardSet();
    if (!c.withCopper)
      std::erase_if(set.instruments, [](const instruments::Instrument& in) { return in.IsOption() && in.exchange == "SHFE"; });
    Load(set);
    strip_.reset();
    EXPECT_EQ(Entries(Strip().ExchangeCombo()), c.entries);
    EXPECT_EQ(Strip().ExchangeCombo().GetCurSel(), 0);
  }
}

TEST_F(OptionSelectTest, ValuesGivenBeforeCreationDriveTheFirstCascade) {
  Load(StandardSet());
  strip_ = std::make_unique<COptionSelectWnd>();
  strip_->SetSelectedInfo("DCE", "m", "2027.09");
  ASSERT_TRUE(strip_->CreateWnd(CRect(10, 10, 510, 34), &Host(), &client_, 4000));
  EXPECT_EQ(Selected(Strip().ExchangeCombo()), "大商所");
  EXPECT_EQ(Selected(Strip().UnderlyingCombo()), "m期权");
  EXPECT_EQ(Selected(Strip().MonthCombo()), "2027.09");
  ASSERT_FALSE(client_.reports.empty());
  EXPECT_EQ(client_.reports.back(), (Report{"DCE", "m", "m2709", "2709"}));

  CString exchange, underlying, pricing, month;
  EXPECT_EQ(Strip().GetSelectedInfo(exchange, underlying, pricing, month), 1);
  EXPECT_EQ(exchange, "DCE");
  EXPECT_EQ(underlying, "m");
  EXPECT_EQ(pricing, "m2709");
  EXPECT_EQ(month, "2027.09");
}

// Without the exchange list, as the futures and options pane shows the strip, an exchange
// given from outside picks that exchange's futures entry.
TEST_F(OptionSelectTest, WithTheExchangeListHiddenAnExchangeSelectsItsFuturesEntry) {
  Load(StandardSet());
  strip_ = std::make_unique<COptionSelectWnd>();
  strip_->SetViewFuture(1);
  strip_->SetViewMode(0, 1, 1, 0);
  ASSERT_TRUE(strip_->CreateWnd(CRect(10, 10, 510, 34), &Host(), &client_, 4000));
  for (const char* exchange : {"DCE", "SHFE", "DCE"}) {
    SCOPED_TRACE(exchange);
    Strip().SetSelectedInfo(exchange, "", "");
    CString chosen, underlying, pricing, month;
    Strip().GetSelectedInfo(chosen, underlying, pricing, month);
    EXPECT_EQ(std::string(CString(chosen).Trim()), exchange);
    EXPECT_TRUE(underlying.IsEmpty()) << "a futures entry";
  }
}

TEST_F(OptionSelectTest, MonthsComeOnceEachAscendingAndARecordOutOfOrderAddsNone) {
  instruments::InstrumentSet set = StandardSet();
  // Sorts after every m2... code but names an earlier month.
  set.instruments.push_back(Option("DCE", "mz-C-2800", "m", "m2707", true, 2800));
  Load(set);
  Strip().SetSelectedInfo("DCE", "m", "");
  EXPECT_EQ(Entries(Strip().MonthCombo()), (std::vector<std::string>{"2027.05", "2027.09", "2028.01"}));
}

TEST_F(OptionSelectTest, ARefusedMonthReturnsToThePreviousOne) {
  Load(StandardSet());
  Strip().SetSelectedInfo("DCE", "m", "2027.05");
  ASSERT_EQ(Selected(Strip().MonthCombo()), "2027.05");
  client_.accept = 0;
  client_.reports.clear();
  Pick(Strip().MonthCombo(), 2);
  EXPECT_EQ(Selected(Strip().MonthCombo()), "2027.05");
  ASSERT_GE(client_.reports.size(), 1u);
  EXPECT_EQ(client_.reports.front().month, "2801");
  // Accepted again, a pick stays.
  client_.accept = 1;
  Pick(Strip().MonthCombo(), 1);
  EXPECT_EQ(Selected(Strip().MonthCombo()), "2027.09");
  EXPECT_EQ(client_.reports.back(), (Report{"DCE", "m", "m2709", "2709"}));
}

TEST_F(OptionSelectTest, TheInformationShowsTheDaysToExpiryLessOne) {
  Load(StandardSet());
  Strip().SetSelectedInfo("SHFE", "cu2702", "");
  CODE_TABLE* call = CCodeTableMan::GetCodeRecord("cu2702C70000", 1);
  ASSERT_NE(call, nullptr);
  const int days = std::atoi(std::string(call->szDaysLeft, 4).c_str());
  ASSERT_GT(days, 1);
  CString expected;
  expected.Format("剩余%d天", days - 1);
  EXPECT_EQ(Text(Strip().InfoStatic()), expected.GetString());
  Shot(CRect(40, 40, 560, 80), "optionselect_strip");
}

TEST_F(OptionSelectTest, ChangingTheExchangeCascadesAndEnableComboSwitchesAllThree) {
  Load(StandardSet());
  Strip();
  Pick(Strip().ExchangeCombo(), 1);  // SHFE
  EXPECT_EQ(Entries(Strip().UnderlyingCombo()), (std::vector<std::string>{"cufut期权"}));
  EXPECT_EQ(client_.reports.back(), (Report{"SHFE", "cu2702", "cu2702", "2702"}));
  Strip().EnableCombo(FALSE);
  EXPECT_FALSE(Strip().ExchangeCombo().IsWindowEnabled());
  EXPECT_FALSE(Strip().UnderlyingCombo().IsWindowEnabled());
  EXPECT_FALSE(Strip().MonthCombo().IsWindowEnabled());
  Strip().EnableCombo(TRUE);
  EXPECT_TRUE(Strip().MonthCombo().IsWindowEnabled());
}

// A product that keys a chain per month (the option's own month future) is one entry: its
// months come together, and the chain reported is the chosen month's.
TEST_F(OptionSelectTest, AProductWithAChainPerMonthIsOneEntryWithTheMonthsOfAll) {
  instruments::InstrumentSet set = StandardSet();
  for (const char* u : {"au2704", "au2702"}) {  // the later month first: the months still ascend
    set.instruments.push_back(Future("SHFE", u, std::atoi(u + 2), "au"));
    for (bool call : {true, false}) {
      instruments::Instrument o = Option("SHFE", std::string(u) + (call ? "C" : "P") + "900", u, u, call, 900);
      o.product = "au_o";
      set.instruments.push_back(o);
    }
  }
  Load(set);
  Strip();
  Strip().SetSelectedInfo("SHFE", "au2702", "");
  EXPECT_EQ(Entries(Strip().UnderlyingCombo()), (std::vector<std::string>{"aufut期权", "cufut期权"}));
  EXPECT_EQ(Entries(Strip().MonthCombo()), (std::vector<std::string>{"2027.02", "2027.04"}));
  EXPECT_EQ(client_.reports.back(), (Report{"SHFE", "au2702", "au2702", "2702"}));

  Pick(Strip().MonthCombo(), 1);
  EXPECT_EQ(client_.reports.back(), (Report{"SHFE", "au2704", "au2704", "2704"}));
  CString exchange, underlying, pricing, month;
  Strip().GetSelectedInfo(exchange, underlying, pricing, month);
  EXPECT_EQ(underlying, "au2704") << "the saved choice names the month's chain";

  // From outside: the other chain of the entry by its code, then by one of its options.
  Strip().SetSelectedInfo("SHFE", "au2702", "");
  EXPECT_EQ(Selected(Strip().MonthCombo()), "2027.02");
  EXPECT_EQ(client_.reports.back(), (Report{"SHFE", "au2702", "au2702", "2702"}));
  Strip().SetCodeTable(CCodeTableMan::GetCodeRecord("au2704P900", 1));
  EXPECT_EQ(Selected(Strip().MonthCombo()), "2027.04");
  EXPECT_EQ(client_.reports.back(), (Report{"SHFE", "au2704", "au2704", "2704"}));
  // Another product leaves the entry as before.
  Pick(Strip().UnderlyingCombo(), 1);
  EXPECT_EQ(client_.reports.back(), (Report{"SHFE", "cu2702", "cu2702", "2702"}));
  Pick(Strip().UnderlyingCombo(), 0);
  EXPECT_EQ(Selected(Strip().MonthCombo()), "2027.02");
}

TEST_F(OptionSelectTest, ARecordSelectsItsExchangeUnderlyingAndMonth) {
  Load(StandardSet());
  Strip();
  Strip().SetCodeTable(CCodeTableMan::GetCodeRecord("m2801-P-2900", 1));
  EXPECT_EQ(Selected(Strip().ExchangeCombo()), "大商所");
  EXPECT_EQ(Selected(Strip().MonthCombo()), "2028.01");
}

}  // namespace
}  // namespace sptest
