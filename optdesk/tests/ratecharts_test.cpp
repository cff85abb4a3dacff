// The call/put ratio and rise/fall-rate screens: the ratios per bar and their boxes, the
// change rate against either base from bars and quotes, the base selector's items, width,
// settings and archive, and both screens' windows.
#include <cstring>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "dock.h"
#include "gateway/quoterecords.h"
#include "instruments.h"
#include "miniplot/miniplot.h"
#include "odtest.h"
#include "optdesk/optioninfo.h"
#include "widgetplus/combos.h"

namespace ratechartstest {

using odtest::OptdeskTest;

// The using declaration makes m_arrItems public on a test pane, so Pane has to derive from
// COptionInfoRightWnd for this to compile.
template <class Pane>
class Probe : public Pane {
 public:
  using COptionInfoRightWnd::m_arrItems;
};

// Makes one heap-allocated bar for a series. Only the raw value, price and key are filled here;
// dPlot, which the assertions read, is left to the pane's own calculation.
ChartPoint* Point(int date, int time, double value, double price = 0) {
  auto* p = new ChartPoint;
  p->dDate = date;
  p->dTime = time;
  p->dValue = value;
  p->dPrice = price;
  // Date and time fold into one sortable number: 20261230 at 93000 gives 20261230093000. The
  // double literal matters, because the same product in int would overflow. A daily bar with time
  // 0 still gets a key of its own from its date.
  p->dKey = date * 1000000.0 + time;
  return p;
}

// Formats a number as a right-aligned field of n characters with two decimals: Num(12, 16) is
// eleven blanks and "12.00". The substr cuts a wider number to n, so a field never grows into its
// neighbour.
std::string Num(double v, size_t n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.2f", static_cast<int>(n), v);
  return std::string(buf).substr(0, n);
}

// A bar record: open at +48, close at +96, volume at +112, trading amount at +138.
std::string BarRow(double open, double close, double volume = 0, double amount = 0) {
  // The record starts as blanks and each replacement swaps 16 characters for 16, so the later
  // offsets stay put. Fields not set here remain blank rather than zero.
  std::string row(sizeof(TR1123_ROW), ' ');
  row.replace(48, 16, Num(open, 16));
  row.replace(96, 16, Num(close, 16));
  row.replace(112, 16, Num(volume, 16));
  row.replace(138, 16, Num(amount, 16));
  return row;
}

// Builds a realtime record inside a plain byte vector. The numeric fields are filled to 16
// characters without a terminator, as in the bar record. The result holds the bare pointer p, so
// the code table entry must outlive the vector.
std::vector<char> Quote(CODE_TABLE* p, double price, double open, double rate) {
  std::vector<char> body(sizeof(RT_TICK), ' ');
  auto* t = reinterpret_cast<RT_TICK*>(body.data());
  std::memcpy(t->szPrice, Num(price, 16).data(), 16);
  std::memcpy(t->szOpen, Num(open, 16).data(), 16);
  std::memcpy(t->szRate, Num(rate, 16).data(), 16);
  // The body was filled with blanks, so the code field is cleared first. Without this the copied
  // code would be followed by blanks instead of zeros, since the copy takes only the code's own
  // characters and at most 31 of them.
  std::memset(t->szCode, 0, sizeof t->szCode);
  std::memcpy(t->szCode, p->szCode, ::strnlen(p->szCode, 31));
  t->pCodeTable = p;
  return body;
}

class RateChartsTest : public OptdeskTest {
 protected:
  // Order matters: the base fixture comes first, then the code tables are written to its folder,
  // then loaded from there. The trading date is set before any pane exists, and it equals the
  // newest date used in the bars below.
  void SetUp() override {
    OptdeskTest::SetUp();
    instruments::WriteCodeTables(instruments::LoadInstrumentSet(instruments::DefaultDataDir()), temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
    Frame().lTradingDate = 20261230;
    // Both kinds of request are answered with 1 and nothing is delivered. The tests put bars into
    // the series and hand over quotes themselves, so the results depend only on the numbers
    // written in them.
    Frame().Answer(WM_TIV_REQUEST_DATA, [](WPARAM, LPARAM) -> LRESULT { return 1; });
    Frame().Answer(WM_TIV_REGISTER_REALTIME, [](WPARAM, LPARAM) -> LRESULT { return 1; });
    screen_ = new CScreenBase(7004);
    ASSERT_TRUE(screen_->CreateScreen(&Host(), CRect(0, 0, 900, 500)));
    Frame().ownerScreenClass = RUNTIME_CLASS(CScreenBase);
  }
  // Panes go before the screen because they are its child windows: destroying the parent first
  // would take their windows along. The handle check covers a pane whose creation failed, which
  // still has to be deleted.
  void TearDown() override {
    for (CWnd* pane : panes_) {
      if (pane->GetSafeHwnd() != nullptr) pane->DestroyWindow();
      delete pane;
    }
    if (screen_ != nullptr && ::IsWindow(screen_->GetSafeHwnd())) screen_->DestroyWindow();
    OptdeskTest::TearDown();
  }
  // Creates a pane as a child of screen_ and records it for TearDown, so a test must not delete
  // it. A test may open several; they share the control id 3003 and, through the parent, the
  // screen number under which settings are kept.
  template <class Pane>
  Probe<Pane>* Open() {
    auto* pane = new Probe<Pane>;
    // A failed creation is reported with EXPECT because ASSERT returns without a value and cannot
    // be used in a function that returns one.
    EXPECT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), screen_, 3003));
    panes_.push_back(pane);
    return pane;
  }
  // Returns the first series with this data index, or nullptr. A null p accepts any option. The
  // ratio series exist once per pane and are found under the option that was added first, so
  // lookups for them must name that option.
  static ChartItem* Item(COptionInfoRightWnd* pane, CODE_TABLE* p, int dataIndex) {
    for (INT_PTR i = 0; i < pane->GetItems().GetSize(); ++i) {
      auto* item = static_cast<ChartItem*>(pane->GetItems()[i]);
      if (item->nDataIndex == dataIndex && (p == nullptr || item->pCode == p)) return item;
    }
    return nullptr;
  }
  // Reads the computed value of bar k. The tests add the newest bar first, so k = 0 is the newest
  // and higher indexes lie further back.
  static double Plot(const ChartItem* item, int k) { return static_cast<ChartPoint*>(item->points[k])->dPlot; }

  CScreenBase* screen_ = nullptr;
  std::vector<CWnd*> panes_;
};

// ---- Call/put ratio ----------------------------------------------------------------------------

TEST_F(RateChartsTest, PutBusinessAgainstCallBusinessPerBar) {
  auto* pane = Open<COptionCallPutRatioRightWnd>();
  // The two label lists differ in one place: the series labels begin with an empty entry, which
  // puts the price series at kind 0 and the two ratios at kinds 1 and 2.
  CString labels;
  pane->GetCheckLabels(&labels);
  EXPECT_EQ(std::string(labels), "交易量比率|交易贷款比率|连续期货");
  pane->GetSeriesLabels(&labels);
  EXPECT_EQ(std::string(labels), "|交易量比率|交易贷款比率|连续期货");
  CODE_TABLE* call = Code("au2702C900");
  CODE_TABLE* put = Code("au2702P900");
  // Each option is added under kinds 0, 1 and 2, yet the pane ends with eight series. Every option
  // brings its price (0), amount (4) and volume (5), while ratios 1 and 2 are created with the
  // first option and not again with the second.
  for (CODE_TABLE* p : {call, put})
    for (int kind : {0, 1, 2}) pane->AddSeriesItem(p, kind);
  // Per option its price, amount and volume; the two ratios once for all.
  ASSERT_EQ(pane->GetItems().GetSize(), 3 + 3 + 2);
  EXPECT_EQ(Item(pane, call, 1)->strName, "交易量比率");
  EXPECT_EQ(Item(pane, call, 4)->strName, "交易贷款比率");
  EXPECT_EQ(Item(pane, call, 1)->clr, RGB(255, 70, 70));
  EXPECT_EQ(Item(pane, call, 2)->clr, RGB(0, 255, 0));
  // The ratio is marked as derived, the volume series as plain input read from records.
  EXPECT_EQ(Item(pane, call, 1)->bDerived, 1);
  EXPECT_EQ(Item(pane, call, 5)->bDerived, 0);
  // The bar record's volume and amount fill the series of their kinds.
  const std::string row = BarRow(10, 12, 200, 4000);
  ChartPoint probe;
  // Index 0 takes the close of 12 and not the open of 10. Indexes 1 and 5 both read the volume, 2
  // and 4 both read the amount.
  for (const auto& c : std::vector<std::pair<int, double>>{{0, 12}, {1, 200}, {5, 200}, {2, 4000}, {4, 4000}}) {
    pane->ReadHistoryValue(&probe, row.data(), nullptr, c.first);
    EXPECT_EQ(probe.dValue, c.second) << c.first;
  }
  // Two minutes: 200 calls against 50 puts, then no call business.
  struct Minute {
    int time;
    double callVolume, putVolume, callAmount, putAmount;
  };
  // The later minute is listed first because the series run from newest to oldest: 93100 lands at
  // index 0 and 93000 at index 1. The ratio series need a point of their own for each bar, entered
  // as 0, to receive the result.
  for (const Minute& m : {Minute{93100, 0, 30, 0, 300}, Minute{93000, 200, 50, 8000, 1000}}) {
    Item(pane, call, 5)->points.Add(Point(20261230, m.time, m.callVolume));
    Item(pane, put, 5)->points.Add(Point(20261230, m.time, m.putVolume));
    Item(pane, call, 4)->points.Add(Point(20261230, m.time, m.callAmount));
    Item(pane, put, 4)->points.Add(Point(20261230, m.time, m.putAmount));
    for (int kind : {1, 2}) Item(pane, call, kind)->points.Add(Point(20261230, m.time, 0));
  }
  // Argument 0 recomputes the whole series. For 93000 the volume ratio is 50 / 200 * 100 = 25 and
  // the amount ratio 1000 / 8000 * 100 = 12.5: puts over calls, in percent.
  pane->RecalculateValues(0);
  EXPECT_DOUBLE_EQ(Plot(Item(pane, call, 1), 1), 25.0);
  EXPECT_DOUBLE_EQ(Plot(Item(pane, call, 2), 1), 12.5);
  // This bar has 30 puts and no calls, so the zero divisor has to be caught.
  EXPECT_EQ(Plot(Item(pane, call, 1), 0), 0) << "no call volume gives 0";
  // A quote recomputes the newest bar only.
  static_cast<ChartPoint*>(Item(pane, call, 5)->points[0])->dValue = 60;
  // Changed together with the newest bar to expose a full recalculation: bar 1 would then become
  // 50 / 100 * 100 = 50. It must stay at 25, while bar 0 becomes 30 / 60 * 100 = 50.
  static_cast<ChartPoint*>(Item(pane, call, 5)->points[1])->dValue = 100;
  pane->RecalculateValues(1);
  EXPECT_DOUBLE_EQ(Plot(Item(pane, call, 1), 0), 50.0);
  EXPECT_DOUBLE_EQ(Plot(Item(pane, call, 1), 1), 25.0);
  // Only the ratios follow their boxes: unticking box 0 leaves the amount ratio drawn.
  pane->SetChecked(0, 1);
  // With both boxes ticked the inputs still report unchecked: volume and price feed the
  // calculation and are not drawn on this screen.
  pane->SetChecked(1, 1);
  EXPECT_EQ(pane->IsItemChecked(Item(pane, call, 1)), 1);
  EXPECT_EQ(pane->IsItemChecked(Item(pane, call, 5)), 0);
  EXPECT_EQ(pane->IsItemChecked(Item(pane, call, 0)), 0);
  pane->SetChecked(0, 0);
  EXPECT_EQ(pane->IsItemChecked(Item(pane, call, 1)), 0);
  EXPECT_EQ(pane->IsItemChecked(Item(pane, call, 2)), 1);
}

// With no call option the ratios have no divisor at all, unlike a call that merely did no
// business. The ratio series then belong to the put, the first option added.
TEST_F(RateChartsTest, OnlyPutsGiveZeroRatios) {
  auto* pane = Open<COptionCallPutRatioRightWnd>();
  CODE_TABLE* put = Code("au2702P900");
  for (int kind : {0, 1, 2}) pane->AddSeriesItem(put, kind);
  // All four series hold 70, so a ratio that took the puts for its divisor as well would come out
  // as 100 instead of 0.
  for (int kind : {1, 2, 4, 5}) Item(pane, put, kind)->points.Add(Point(20261230, 93000, 70));
  pane->RecalculateValues(0);
  EXPECT_EQ(Plot(Item(pane, put, 1), 0), 0);
  EXPECT_EQ(Plot(Item(pane, put, 2), 0), 0);
}

TEST_F(RateChartsTest, DailyBarsAreMatchedByTheirDates) {
  auto* pane = Open<COptionCallPutRatioRightWnd>();
  CODE_TABLE* call = Code("au2702C900");
  CODE_TABLE* put = Code("au2702P900");
  for (CODE_TABLE* p : {call, put})
    for (int kind : {0, 1, 2}) pane->AddSeriesItem(p, kind);
  // Days carry time 0: each day's ratio is that day's, not the newest day's.
  for (int date : {20261230, 20261229}) {
    // Calls differ by day and puts do not, which makes a mix-up of days visible: 100 / 100 gives
    // 100 for the newer day and 100 / 400 gives 25 for the older one. Matching by time alone would
    // find time 0 on both.
    Item(pane, call, 5)->points.Add(Point(date, 0, date == 20261230 ? 100 : 400));
    Item(pane, put, 5)->points.Add(Point(date, 0, 100));
    Item(pane, call, 1)->points.Add(Point(date, 0, 0));
  }
  pane->RecalculateValues(0);
  EXPECT_DOUBLE_EQ(Plot(Item(pane, call, 1), 0), 100.0);
  EXPECT_DOUBLE_EQ(Plot(Item(pane, call, 1), 1), 25.0);
}

// ---- Rise/fall rate ------------------------------------------------------------------------------

TEST_F(RateChartsTest, ChangeRateAgainstThePreviousCloseOrTodaysOpen) {
  // Takes one option through both bases, first with bars, then with quotes. The steps build on
  // each other: the same item, the same ChartPoint and the same quote are reused after the base is
  // switched.
  auto* pane = Open<COptionTodayDungrakRightWnd>();
  EXPECT_EQ(pane->GetCheckCount(), 1);
  EXPECT_EQ(pane->GetControl(IDC_OPTINFO_DAY), nullptr) << "no day button";
  CString text;
  pane->GetCheckBox(0)->GetWindowText(text);
  EXPECT_EQ(text, "连续期货");
  CColorComboBox* selector = pane->GetBaseSelector();
  ASSERT_NE(selector, nullptr);
  ASSERT_EQ(selector->GetCount(), 2);
  selector->GetLBText(1, text);
  EXPECT_EQ(text, "开盘价对比涨跌率");
  EXPECT_EQ(pane->GetRateBase(), 0);
  CODE_TABLE* call = Code("au2702C900");
  pane->AddSeriesItem(call, 0);
  // A second request for the same option adds nothing and returns nullptr, so callers have to
  // expect a null result.
  EXPECT_EQ(pane->AddSeriesItem(call, 0), nullptr) << "one series an option";
  ChartItem* item = Item(pane, call, 0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->strName, "沪金2702购900 涨跌率");
  // Two days: yesterday closed at 10; today's bar opened at 15 and closes at 12.
  const std::string today = BarRow(15, 12), yesterday = BarRow(9, 10);
  // Today is added first to keep the newest-first order. In base 0 a bar's rate needs the close of
  // the next older bar, so the records are only read here and the rates come from the
  // recalculation afterwards.
  for (const std::string* row : {&today, &yesterday}) {
    auto* p = Point(row == &today ? 20261230 : 20261229, 90000, 0);
    pane->ReadHistoryValue(p, row->data(), nullptr, 0);
    item->points.Add(p);
  }
  pane->RecalculateValues(0);
  // (12 - 10) / 10 * 100 = 20. Yesterday's open of 9 was chosen to differ from its close, so
  // taking the wrong field would not give 20.
  EXPECT_DOUBLE_EQ(Plot(item, 0), 20.0) << "against yesterday's close";
  EXPECT_EQ(Plot(item, 1), 0) << "no earlier day: the point keeps its values";
  // Base 1: the open of the bar.
  selector->SetCurSel(1);
  // SetCurSel does not send CBN_SELCHANGE, so the notification a user's choice would cause is sent
  // by hand. Without it the pane would stay on its old base.
  pane->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTINFO_RATE_BASE, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(selector->GetSafeHwnd()));
  EXPECT_EQ(pane->GetRateBase(), 1);
  ChartPoint p;
  pane->ReadHistoryValue(&p, today.data(), nullptr, 0);
  // (12 - 15) / 15 * 100 = -20. Open and close are in the same record, so in base 1 reading a bar
  // yields the rate at once, without a recalculation.
  EXPECT_DOUBLE_EQ(p.dPlot, -20.0);
  const std::string unopened = BarRow(0, 12);
  // The point still holds -20 from the bar before, so the 0 expected here must be written by the
  // reader.
  pane->ReadHistoryValue(&p, unopened.data(), nullptr, 0);
  EXPECT_EQ(p.dPlot, 0) << "a base of 0 divides nothing";
  // Quotes: base 1 against the quote's open, nothing without one; base 0 the quote's own rate.
  std::vector<char> quote = Quote(call, 13, 10, 4.5);
  pane->ReadRealtimeValue(&p, quote.data(), 0);
  // (13 - 10) / 10 * 100 = 30, clearly apart from the 4.5 the quote itself carries.
  EXPECT_DOUBLE_EQ(p.dPlot, 30.0);
  std::vector<char> noOpen = Quote(call, 13, 0, 4.5);
  // A quote without an open is turned down with 0 and the point keeps its 30. This differs from a
  // bar without an open, which sets the rate to 0.
  EXPECT_EQ(pane->ReadRealtimeValue(&p, noOpen.data(), 0), 0);
  EXPECT_DOUBLE_EQ(p.dPlot, 30.0);
  selector->SetCurSel(0);
  pane->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTINFO_RATE_BASE, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(selector->GetSafeHwnd()));
  pane->ReadRealtimeValue(&p, quote.data(), 0);
  EXPECT_DOUBLE_EQ(p.dPlot, 4.5) << "the quote's own rate";
}

TEST_F(RateChartsTest, TheBaseSelectorsWidthSettingsAndArchive) {
  auto* pane = Open<COptionTodayDungrakRightWnd>();
  CRect rc;
  pane->GetBaseSelector()->GetWindowRect(&rc);
  EXPECT_EQ(rc.Width(), IsKoreanVersion() == 'C' ? 180 : 170);
  // The result is the left edge that remains for further controls: 600 less the selector's width
  // less a gap of 2, so 600 - 170 - 2 = 428, or 418 with the wider selector.
  EXPECT_EQ(pane->LayoutExtraControls(0, 0, 800, 500, 600), IsKoreanVersion() == 'C' ? 418 : 428);
  // A saved base outside the list selects the first item.
  pane->FillBaseSelector(1);
  EXPECT_EQ(pane->GetRateBase(), 1);
  // The list has two items, so 7 is out of range. Base 1 was selected just before, which shows
  // that the fallback really moves the selection and does not keep the old one.
  pane->FillBaseSelector(7);
  EXPECT_EQ(pane->GetRateBase(), 0);
  EXPECT_EQ(pane->GetBaseSelector()->GetCurSel(), 0);
  // The settings key, written after the common ones and read back at creation.
  pane->FillBaseSelector(1);
  pane->SaveSettings();
  // The section is the number of the screen the pane sits in, not the pane's own control id. That
  // is why a second pane opened in the same screen picks up the saved base.
  EXPECT_EQ(Key(File("SysFiles/User/launcher.ini").c_str(), "7004", "SelectSubOptIdx"), "1");
  auto* again = Open<COptionTodayDungrakRightWnd>();
  EXPECT_EQ(again->GetRateBase(), 1);
  // The archive: version 1 and the base before the common body.
  CMemFile file;
  {
    // The inner scope ends the archive before the file is read: CArchive buffers its output and
    // its destructor flushes it into the file.
    CArchive ar(&file, CArchive::store);
    again->Serialize(ar);
  }
  file.SeekToBegin();
  int32_t head[2] = {};
  file.Read(head, sizeof head);
  EXPECT_EQ(head[0], 1);
  EXPECT_EQ(head[1], 1);
  // Moved away from 1 so that the final check can only pass through the value loaded from the
  // archive.
  pane->FillBaseSelector(0);
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    pane->Serialize(ar);
    // Nothing left over means loading consumed exactly what storing wrote. The screens put further
    // data behind a pane's part, so a mismatch here would shift everything after it.
    EXPECT_EQ(ar.RemainingBytes(), 0);
  }
  EXPECT_EQ(pane->GetRateBase(), 1);
}

// ---- The screens ---------------------------------------------------------------------------------

TEST_F(RateChartsTest, BothScreensEmbedTheirKinds) {
  // Both screens live as real windows on the host, and each is identified through the number
  // registered for its name and the class of its embedded right-hand pane.
  auto* ratio = new COptionRatioScreen;
  ASSERT_TRUE(ratio->CreateScreen(&Host(), CRect(0, 0, 800, 500)));
  EXPECT_EQ(ratio->m_nScreenID, CScreenBase::GetScreenID("ID_SCREEN_OPTIONRATIO"));
  EXPECT_NE(dynamic_cast<COptionCallPutRatioRightWnd*>(ratio->GetBaseWnd().GetRightWnd()), nullptr);
  EXPECT_EQ(ratio->GetBaseWnd().GetDlgCtrlID(), 10241);
  auto* rate = new COptionTodayDungrakRateScreen;
  ASSERT_TRUE(rate->CreateScreen(&Host(), CRect(0, 0, 800, 500)));
  EXPECT_EQ(rate->m_nScreenID, CScreenBase::GetScreenID("ID_SCREEN_OPTION_TODAYDUNGRAK"));
  EXPECT_NE(dynamic_cast<COptionTodayDungrakRightWnd*>(rate->GetBaseWnd().GetRightWnd()), nullptr);
  // Store and load back whole.
  for (CScreenBase* screen : {static_cast<CScreenBase*>(ratio), static_cast<CScreenBase*>(rate)}) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      screen->Serialize(ar);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    screen->Serialize(ar);
    EXPECT_EQ(ar.RemainingBytes(), 0);
  }
  ratio->DestroyWindow();
  rate->DestroyWindow();
}

}  // namespace ratechartstest
