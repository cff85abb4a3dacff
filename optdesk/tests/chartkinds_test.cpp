// The five option information screens: each kind's pane settings, labels, colours and list
// selection rules; the historical volatility of a futures' daily history; the implied
// volatility average and call-less-put difference; open-interest changes sharing the open
// interest's sub-canvas; the price sum of a straddle; greeks in the order they were ticked;
// the screens' windows and archive.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "basekit/screenmsg.h"
#include "dock.h"
#include "gateway/quoterecords.h"
#include "instruments.h"
#include "miniplot/miniplot.h"
#include "odtest.h"
#include "optdesk/optioninfo.h"

namespace chartkindstest {

using odtest::OptdeskTest;

// Kinds with their items open to the tests.
template <class Pane>
class Probe : public Pane {
 public:
  using COptionInfoRightWnd::m_arrItems;
  // A point of a series: a date, a value and a previous close.
  static ChartPoint* Point(int date, double value, double value2 = 0, int time = 90000) {
    // The plot value dPlot is not set here, so tests go through SetPointValue, RecalculateValues
    // or a direct write before reading it. The key puts date and time in one number: 20261230 at
    // 90000 gives 20261230090000, which a double still holds exactly.
    auto* p = new ChartPoint;
    p->dDate = date;
    p->dTime = time;
    p->dValue = p->dPrice = value;
    p->dValue2 = value2;
    p->dKey = date * 1000000.0 + time;
    return p;
  }
};

template <class Left>
class GridProbe : public Left {
 public:
  // InitGridSelectMode fills the five settings, so it has to run before the copy. The explicit
  // this-> is needed because the members come from a base that depends on the template parameter.
  std::vector<int> Mode() {
    this->InitGridSelectMode();
    return std::vector<int>(this->m_nGridMode, this->m_nGridMode + 5);
  }
};

// Gives a text field of exactly n bytes: longer text is cut, shorter text is filled with blanks,
// so that the fields after it keep their offsets.
std::string Pad(const std::string& s, size_t n) {
  std::string out = s.substr(0, n);
  out.resize(n, ' ');
  return out;
}
// Right-aligned number of n characters: 900 in 17 columns is eleven blanks and "900.00". The
// rounding to the given decimals is part of what a pane receives, so expected values have to be
// worked out from the rounded text.
std::string Num(double v, size_t n, int decimals = 2) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", static_cast<int>(n), decimals, v);
  return std::string(buf).substr(0, n);
}
// Zero-filled number: 40 in 5 columns is "00040". Unlike Pad and Num it does not cut, so a value
// with more than n digits would shift the fields behind it.
std::string Dig(long long v, size_t n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%0*lld", static_cast<int>(n), v);
  return buf;
}
// One row of a daily history. The tests list the rows newest first, and prev is the close of the
// day before.
struct Day {
  int date;
  double close, prev;
};
// Builds the body of a history reply: a 45-byte head (exchange 9, code 31, row count 5), then 83
// bytes per day (date 9, close 17, previous close 17, 40 blanks). Forty days make 45 + 40 * 83 =
// 3365 bytes.
std::string History(const char* exchange, const char* code, const std::vector<Day>& days) {
  std::string body = Pad(exchange, 9) + Pad(code, 31) + Dig(static_cast<long long>(days.size()), 5);
  for (const Day& d : days) body += Dig(d.date, 9) + Num(d.close, 17) + Num(d.prev, 17) + std::string(40, ' ');
  return body;
}

class ChartKindsTest : public OptdeskTest {
 protected:
  // The code tables are written before they are loaded, and the frame's answers are in place
  // before a screen or pane exists that could ask. A failed ASSERT here skips the test body but
  // not TearDown, which therefore copes with a half-built fixture.
  void SetUp() override {
    OptdeskTest::SetUp();
    instruments::WriteCodeTables(instruments::LoadInstrumentSet(instruments::DefaultDataDir()), temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
    Frame().lTradingDate = 20261230;
    Frame().Answer(WM_TIV_REQUEST_DATA, [this](WPARAM, LPARAM l) -> LRESULT {
      // Keeps just the transaction code of each request, in the order sent, so that a test can
      // compare the whole list and notice an extra request as well as a missing one.
      trs_.push_back(reinterpret_cast<const DATA_REQRECORD*>(l)->hdr.nTrCode);
      return 1;
    });
    Frame().Answer(WM_TIV_REGISTER_REALTIME, [](WPARAM, LPARAM) -> LRESULT { return 1; });
    Frame().Answer(WM_TIV_GET_VOLATILITY_PERIOD, [](WPARAM, LPARAM) -> LRESULT { return 20; });
    screen_ = new CScreenBase(7002);
    ASSERT_TRUE(screen_->CreateScreen(&Host(), CRect(0, 0, 900, 500)));
    Frame().ownerScreenClass = RUNTIME_CLASS(CScreenBase);
  }
  // The panes are children of screen_, so they are destroyed and deleted first; destroying the
  // screen first would take their windows with it. The screen object is not deleted here, only its
  // window is destroyed.
  void TearDown() override {
    for (CWnd* pane : panes_) {
      if (pane->GetSafeHwnd() != nullptr) pane->DestroyWindow();
      delete pane;
    }
    if (screen_ != nullptr && ::IsWindow(screen_->GetSafeHwnd())) screen_->DestroyWindow();
    OptdeskTest::TearDown();
  }
  template <class Pane>
  Probe<Pane>* Open() {
    // The pane goes into panes_ even when Create fails, so TearDown deletes it in either case. The
    // check is an EXPECT because ASSERT macros cannot be used in a function that returns a value.
    auto* pane = new Probe<Pane>;
    EXPECT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), screen_, 3003));
    panes_.push_back(pane);
    return pane;
  }
  // Sends a reply as one block, a zeroed header with its transaction code followed by the body.
  // The message carries the length of the body alone, while the pointer is to the header.
  // SendMessage returns after the pane has handled it, so the local buffer lives long enough.
  static LRESULT Reply(CWnd* pane, int tr, const std::string& body) {
    std::string record(sizeof(DATA_RCVHEADER), '\0');
    // The header is filled in before the body is appended, because appending may move the string's
    // buffer and leave this pointer dangling.
    auto* head = reinterpret_cast<DATA_RCVHEADER*>(record.data());
    head->nTrCode = tr;
    record += body;
    return pane->SendMessage(WM_TIV_RCV_DATA, body.size(), reinterpret_cast<LPARAM>(record.data()));
  }
  // Finds a series by option, data index and derived flag together, or returns null. As derived
  // defaults to 0, the averages, sums and the price item are found only when 1 is passed.
  static const ChartItem* Item(COptionInfoRightWnd* pane, CODE_TABLE* p, int dataIndex, int derived = 0) {
    for (INT_PTR i = 0; i < pane->GetItems().GetSize(); ++i) {
      auto* item = static_cast<const ChartItem*>(pane->GetItems()[i]);
      if (item->pCode == p && item->nDataIndex == dataIndex && item->bDerived == derived) return item;
    }
    return nullptr;
  }
  // Points are stored newest first, so k = 0 is the latest date.
  static double Plot(const ChartItem* item, int k) { return static_cast<ChartPoint*>(item->points[k])->dPlot; }
  // The linked futures of a pane, with one point per date.
  template <class Pane>
  static ChartItem* Linked(Probe<Pane>* pane, const std::vector<int>& dates) {
    // The pane has to learn its linked futures through the message first, since the item takes its
    // code from GetLinkedFutures. The item is added to the array directly, without AddSeriesItem,
    // and so counts as one more item in the tests' totals.
    CString text = "au2702|au2702|2702";
    pane->SendMessage(WM_OPTINFO_SET_LINKED_FUTURES, reinterpret_cast<WPARAM>(text.GetString()),
                      reinterpret_cast<LPARAM>("SHFE"));
    auto* item = new ChartItem;
    item->pCode = pane->GetLinkedFutures();
    std::memcpy(item->szCode, "au2702", 6);
    item->bLinked = item->bDerived = 1;
    for (int d : dates) item->points.Add(Probe<Pane>::Point(d, 900));
    pane->m_arrItems.Add(item);
    return item;
  }

  // Stays null until SetUp reaches the creation of the screen; TearDown tests for that.
  CScreenBase* screen_ = nullptr;
  // Panes made by Open, owned by the fixture.
  std::vector<CWnd*> panes_;
  std::vector<int> trs_;
};

// ---- Settings, labels, colours, list rules ---------------------------------------------------

TEST_F(ChartKindsTest, EachKindsPaneSettingsAndLabels) {
  // lineCombo, day and minute are 1 where the pane has that control and 0 where GetControl must
  // return null. The number of boxes equals the number of pieces in labels, with 0 boxes for an
  // empty string.
  struct Case {
    COptionInfoRightWnd* pane;
    int boxes, period, lineCombo, day, minute;
    const char* labels;
  };
  const Case cases[] = {
      {Open<COptionGrixChartRightWnd>(), 6, 3, 0, 1, 1, "Delta|Gamma|Theta|Vega|Rho|连续期货"},
      {Open<COptionHVRightWnd>(), 8, 4, 1, 0, 0, "5日|10日|20日|30日|60日|90日|120日|连续期货"},
      {Open<COptionIVChartRightWnd>(), 3, 4, 1, 1, 1, "I.V.平均|Call平均-Put平均|连续期货"},
      {Open<COptionOpenInterestRightWnd>(), 0, 3, 0, 1, 1, ""},
      {Open<COptionPriceComposeRightWnd>(), 3, 3, 0, 1, 1, "各个商品|综合价格|连续期货"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pane->GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ(c.pane->GetCheckCount(), c.boxes);
    EXPECT_EQ(c.pane->GetPeriodKind(), c.period);
    EXPECT_EQ(c.pane->GetControl(IDC_OPTINFO_LINE_COMBO) != nullptr, c.lineCombo == 1);
    EXPECT_EQ(c.pane->GetControl(IDC_OPTINFO_DAY) != nullptr, c.day == 1);
    EXPECT_EQ(c.pane->GetControl(IDC_OPTINFO_MINUTE_COMBO) != nullptr, c.minute == 1);
    CString labels;
    c.pane->GetCheckLabels(&labels);
    EXPECT_EQ(std::string(labels), c.labels);
    // Box i has to show piece i of the label string, both counted from 0.
    for (int i = 0; i < c.boxes; ++i) {
      CString text;
      c.pane->GetCheckBox(i)->GetWindowText(text);
      CString piece;
      AfxExtractSubString(piece, labels, i, '|');
      EXPECT_EQ(text, piece);
    }
  }
  // The series labels have one entry more than the check labels, at the front, so box i belongs to
  // series i + 1 in these two kinds. The entry for index 0 has no box: it is empty for the greeks
  // and names the option's own volatility in the other.
  CString series;
  cases[0].pane->GetSeriesLabels(&series);
  EXPECT_EQ(std::string(series), "|Delta|Gamma|Theta|Vega|Rho|连续期货") << "label 1 is Delta";
  cases[2].pane->GetSeriesLabels(&series);
  EXPECT_EQ(std::string(series), "内在波动性|I.V.平均|Call平均-Put平均|连续期货");
  // The base windows: the historical volatility lists linking codes, the others options.
  EXPECT_EQ(COptionHVChartBaseWnd().GetLeftWndMode(), 1);
  EXPECT_EQ(COptionGrixChartBaseWnd().GetLeftWndMode(), 0);
  EXPECT_EQ(COptionIVChartBaseWnd().GetLeftWndMode(), 0);
  EXPECT_EQ(COptionOpenInterestBaseWnd().GetLeftWndMode(), 0);
  EXPECT_EQ(COptionPriceComposeBaseWnd().GetLeftWndMode(), 0);
}

TEST_F(ChartKindsTest, SeriesColoursAndGridSelectionRules) {
  const COLORREF r = RGB(255, 0, 0), g = RGB(0, 255, 0), m = RGB(255, 0, 255), y = RGB(255, 255, 0),
                 c = RGB(0, 255, 255), o = RGB(255, 128, 64);
  // Expected colours of one pane, looked up by data index.
  struct Case {
    COptionInfoRightWnd* pane;
    std::vector<COLORREF> colours;  // indices 0 .. 7 (7 = any other)
  };
  auto* iv = Open<COptionIVChartRightWnd>();
  auto* pc = Open<COptionPriceComposeRightWnd>();
  const Case cases[] = {
      {Open<COptionGrixChartRightWnd>(), {r, g, m, y, c, o, r, r}},
      {Open<COptionHVRightWnd>(), {g, m, y, c, o, RGB(0, 128, 255), RGB(204, 153, 255), r}},
      {Open<COptionOpenInterestRightWnd>(), {g, m, m, g, g, g, g, g}},
      // The pane's own table.
      {iv, {RGB(35, 238, 231), RGB(255, 70, 70), g, RGB(0, 192, 255), y, m, c, RGB(200, 200, 200)}},
      {pc, {RGB(35, 238, 231), RGB(255, 70, 70), g, RGB(0, 192, 255), y, m, c, RGB(200, 200, 200)}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pane->GetRuntimeClass()->m_lpszClassName);
    // In the open interest pane indices 1 and 2 must agree, as the changes are drawn together with
    // the open interest. In the historical volatility pane index 7, the price item, gets the same
    // red as an index far out of range.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(k.pane->GetSeriesColor(i), k.colours[i]) << i;
  }
  EXPECT_EQ(COptionHVRightWnd().GetSeriesColor(42), r);
  // Maximum per side, single across sides, month chooser, futures selectable, mark selection.
  EXPECT_EQ(GridProbe<COptionGrixChartLeftWnd>().Mode(), (std::vector<int>{1, 1, 1, 0, 1}));
  EXPECT_EQ(GridProbe<COptionHVLeftWnd>().Mode(), (std::vector<int>{2, 0, 1, 0, 1}));
  EXPECT_EQ(GridProbe<COptionIVChartLeftWnd>().Mode(), (std::vector<int>{-1, 1, 1, 0, 1}));
  // The open interest list is the only one of the five that lets futures be selected.
  EXPECT_EQ(GridProbe<COptionOpenInterestLeftWnd>().Mode(), (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_EQ(GridProbe<COptionPriceComposeLeftWnd>().Mode(), (std::vector<int>{-1, 0, 1, 0, 1}));
}

// ---- Historical volatility ------------------------------------------------------------------

TEST_F(ChartKindsTest, FortyDaysOfHistoryDisableTheLongPeriodsAndLeadWithZeros) {
  auto* pane = Open<COptionHVRightWnd>();
  CODE_TABLE* au = Code("au2702");
  pane->SendMessage(WM_OPTINFO_ADD_SYMBOL, reinterpret_cast<WPARAM>(au));
  EXPECT_EQ(trs_, std::vector<int>{1140}) << "the futures' own daily history, no bars";
  EXPECT_EQ(pane->IsChecked(0), 1) << "the first period ticked for the first symbol";
  // The price item (index 7) and the seven volatility series.
  ASSERT_EQ(pane->GetItems().GetSize(), 8);
  // The eight items are indices 0 to 6, one per period, and the price item at index 7. That one is
  // marked as derived, so it takes the extra argument to find it.
  const ChartItem* price = Item(pane, au, 7, 1);
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->strName, "连续期货");
  EXPECT_EQ(Item(pane, au, 7, 0), nullptr) << "no volatility series for the last box";
  EXPECT_EQ(Item(pane, au, 2)->strName, "20日");

  std::vector<Day> days;
  // Builds a chain going back in time: each day's previous close becomes the close of the next,
  // older row. The daily changes repeat -2, 0, 2, -1 and 1 percent, so a window of five days or
  // more contains different returns and its volatility cannot be 0.
  double close = 900;
  for (int i = 0; i < 40; ++i) {
    const double prev = close / (1 + 0.01 * ((i * 7) % 5 - 2));
    days.push_back({20261230 - i, close, prev});
    close = prev;
  }
  Reply(pane, 1140, History("SHFE", "au2702", days));
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    // Boxes 4 to 6 are the periods of 60, 90 and 120 days, more than the 40 days received. Box 7
    // is not a period and stays enabled.
    const bool longer = i >= 4 && i <= 6;
    EXPECT_EQ(pane->GetCheckBox(i)->IsWindowEnabled(), longer ? FALSE : TRUE);
    if (longer) EXPECT_EQ(pane->IsChecked(i), 0);
  }
  // The four shorter periods are checked although only the first is ticked: their series are
  // computed whether or not they are shown.
  for (int i = 0; i < 4; ++i) {
    const int n = COptionHVRightWnd::PeriodOf(i);
    const ChartItem* hv = Item(pane, au, i);
    ASSERT_EQ(hv->points.GetSize(), 40);
    int zeros = 0;
    // Counts zeros from the oldest end. A period of n days needs n points, so the n - 1 oldest
    // have no full window. With n = 5 the points 36 to 39 are 0 and point 35, at 40 - n, is the
    // first with a value.
    for (INT_PTR k = hv->points.GetSize() - 1; k >= 0 && Plot(hv, static_cast<int>(k)) == 0; --k) ++zeros;
    EXPECT_EQ(zeros, n - 1) << n << " days";
    EXPECT_GT(Plot(hv, 40 - n), 0);
  }
  // By hand: the newest five-day value, of the closes as the reply gives them.
  double sum = 0, sumSq = 0;
  for (int j = 0; j < 5; ++j) {
    // The closes pass through Num and atof again because the pane only saw them with two decimals;
    // the exact values would miss the tolerance of 1e-9.
    const double r = std::log(std::atof(Num(days[j].close, 17).c_str()) / std::atof(Num(days[j].prev, 17).c_str()));
    sum += r;
    sumSq += r * r;
  }
  // For n = 5 the divisors are n - 1 = 4 and n * (n - 1) = 20, so v - m is the sample variance of
  // the five log returns.
  const double v = sumSq / 4, m = sum * sum / 20;
  EXPECT_NEAR(Plot(Item(pane, au, 0), 0), std::sqrt(244.0) * std::sqrt(v - m) * 100, 1e-9);
  EXPECT_DOUBLE_EQ(Plot(price, 0), 900) << "the price item plots the close";
  // The middle number of a content's key is the data index: 00 for the five-day series, 02 for the
  // twenty-day one.
  EXPECT_NE(pane->GetChart()->GetCanvas()->GetContent("au2702_00_00"), nullptr) << "5日 shown";
  EXPECT_EQ(pane->GetChart()->GetCanvas()->GetContent("au2702_02_00"), nullptr) << "20日 unticked";
  // Removing the symbol removes every series.
  pane->SendMessage(WM_OPTINFO_REMOVE_SYMBOL, reinterpret_cast<WPARAM>(au));
  EXPECT_EQ(pane->GetItems().GetSize(), 0);
  EXPECT_EQ(pane->GetSymbols().GetSize(), 0);
}

TEST_F(ChartKindsTest, VolatilityOfEqualReturnsAndOfVBelowM) {
  // Equal returns: 0 whatever the rounding of v - m.
  for (double ratio : {1.0, 1.01, 1.02, 1.003, 1.1, 0.99, 1.05})
    for (int n : {5, 10, 20, 30}) {
      // Each point has the same close and previous close, hence the same return, and v equals m on
      // paper. In floating point the difference can be a tiny amount of either sign, and the
      // result still has to be exactly 0.
      CPtrArray points;
      for (int k = 0; k < n; ++k) points.Add(Probe<COptionHVRightWnd>::Point(20261230 - k, 100 * ratio, 100));
      EXPECT_EQ(COptionHVRightWnd::VolatilityOver(points, 0, n), 0) << ratio << " " << n;
      // The array holds plain pointers and does not free the points.
      for (INT_PTR k = 0; k < points.GetSize(); ++k) delete static_cast<ChartPoint*>(points[k]);
    }
  // The arguments are the sum, the sum of squares and the day count. Here v = 0 and m = 1 / 20 =
  // 0.05, clearly below rather than by rounding, and the answer is the fixed 0.01 instead of the
  // root of a negative number.
  EXPECT_EQ(COptionHVRightWnd::VolatilityOf(1.0, 0.0, 5), 0.01) << "v below m";
  // With a sum of 0, m is 0 and v = 0.04 / 4 = 0.01, whose root is 0.1; the result is about 156.2.
  EXPECT_NEAR(COptionHVRightWnd::VolatilityOf(0.0, 0.04, 5), std::sqrt(244.0) * 0.1 * 100, 1e-9);
}

TEST_F(ChartKindsTest, LineOptionsSplitByPeriodOrOverlayInGroupZero) {
  auto* pane = Open<COptionHVRightWnd>();
  CODE_TABLE* au = Code("au2702");
  pane->SendMessage(WM_OPTINFO_ADD_SYMBOL, reinterpret_cast<WPARAM>(au));
  auto* combo = static_cast<CComboBox*>(pane->GetControl(IDC_OPTINFO_LINE_COMBO));
  // Option 1 comes first and 0 second, so the second round also proves that overlaying can be
  // undone.
  for (int line : {1, 0}) {
    // SetCurSel sends no notification, so the change message is sent by hand, after the selection
    // it reports.
    combo->SetCurSel(line);
    pane->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTINFO_LINE_COMBO, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    ASSERT_EQ(pane->GetLineOption(), line);
    for (INT_PTR i = 0; i < pane->GetItems().GetSize(); ++i) {
      auto* item = static_cast<const ChartItem*>(pane->GetItems()[i]);
      SCOPED_TRACE(item->nDataIndex);
      if (item->nDataIndex == 7) {
        EXPECT_EQ(item->bOverlaid, 0) << "the price item keeps its own pane";
        EXPECT_EQ(item->nGroup, 7);
      } else {
        EXPECT_EQ(item->bOverlaid, line);
        // The twenty-day series, index 2, is in group 0 when overlaid and in group 2 when split.
        EXPECT_EQ(item->nGroup, line == 1 ? 0 : item->nDataIndex);
      }
    }
  }
}

TEST_F(ChartKindsTest, TheContinuousFuturesBoxWithoutSymbolsSaysSo) {
  auto* pane = Open<COptionHVRightWnd>();
  std::vector<std::string> texts;
  // Records each message box text and answers as if OK was pressed. A box without text is recorded
  // as an empty string, so it still shows up in the comparison.
  Frame().Answer(WM_TIV_SHOW_MESSAGE, [&](WPARAM w, LPARAM) -> LRESULT {
    const auto* box = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(w);
    texts.emplace_back(box != nullptr && box->lpszText != nullptr ? box->lpszText : "");
    return IDOK;
  });
  // Setting the box does not run the click handler; the command message below does. The comparison
  // after it also proves that the message appears just once.
  pane->SetChecked(7, 1);
  pane->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTINFO_CHECK0 + 7, BN_CLICKED),
                    reinterpret_cast<LPARAM>(pane->GetCheckBox(7)->GetSafeHwnd()));
  EXPECT_EQ(texts, std::vector<std::string>{"code ary count zero"});
  EXPECT_EQ(pane->GetItems().GetSize(), 0);
}

// ---- Implied volatility ---------------------------------------------------------------------

TEST_F(ChartKindsTest, ImpliedVolatilityAverageAndCallLessPutDifference) {
  auto* pane = Open<COptionIVChartRightWnd>();
  CODE_TABLE* c1 = Code("au2702C900");
  CODE_TABLE* c2 = Code("au2702C920");
  CODE_TABLE* put = Code("au2702P900");
  Linked(pane, {20261230, 20261229});
  for (CODE_TABLE* p : {c1, c2, put})
    for (int index : {0, 1, 2}) pane->AddSeriesItem(p, index);
  // One IV series per option, the two derived series once for all.
  ASSERT_EQ(pane->GetItems().GetSize(), 1 + 3 + 2);
  // The derived series are filed under the first option added, c1, though they cover the three
  // options. Looking them up under c2 or put would find nothing.
  const ChartItem* average = Item(pane, c1, 1, 1);
  const ChartItem* difference = Item(pane, c1, 2, 1);
  ASSERT_NE(average, nullptr);
  ASSERT_NE(difference, nullptr);
  EXPECT_EQ(average->strName, "I.V.平均");
  EXPECT_EQ(difference->strName, "Call平均-Put平均");
  EXPECT_EQ(Item(pane, c1, 0)->strName, "沪金2702购900 内在波动性");
  // The implied volatilities of one option on the two dates.
  struct Iv {
    CODE_TABLE* p;
    double newest, older;
  };
  for (const Iv& iv : {Iv{c1, 20, 30}, Iv{c2, 24, 36}, Iv{put, 16, 18}}) {
    auto* item = const_cast<ChartItem*>(Item(pane, iv.p, 0));
    for (double v : {iv.newest, iv.older}) {
      // The first point added gets the newer date and the second the older one. The price of 10
      // differs from the volatilities, so a series plotting the price by mistake would fail.
      ChartPoint* p = Probe<COptionIVChartRightWnd>::Point(item->points.GetSize() == 0 ? 20261230 : 20261229, 10);
      p->dIV = v;
      pane->SetPointValue(p, iv.p, 0);
      item->points.Add(p);
    }
  }
  for (const ChartItem* derived : {average, difference})
    for (int d : {20261230, 20261229}) const_cast<ChartItem*>(derived)->points.Add(Probe<COptionIVChartRightWnd>::Point(d, 0));
  // Argument 0 recomputes the whole series, 1 only the newest point. The derived points already
  // exist with their dates; the call fills in what they plot.
  pane->RecalculateValues(0);
  EXPECT_DOUBLE_EQ(Plot(average, 0), 20.0);         // (20 + 24 + 16) / 3
  EXPECT_DOUBLE_EQ(Plot(difference, 0), 22.0 - 16);  // calls' mean less the put's
  // On the older date the average is (30 + 36 + 18) / 3 = 28, and the calls' mean is (30 + 36) / 2
  // = 33.
  EXPECT_DOUBLE_EQ(Plot(average, 1), 28.0);
  EXPECT_DOUBLE_EQ(Plot(difference, 1), 33.0 - 18);
  // Newest only leaves the older point.
  static_cast<ChartPoint*>(Item(pane, put, 0)->points[0])->dPlot = 22;
  // The older point is changed as well, so that the 15 found below can only be the value left from
  // the full pass. The newest average moves to (20 + 24 + 22) / 3 = 22.
  static_cast<ChartPoint*>(Item(pane, put, 0)->points[1])->dPlot = 0;
  pane->RecalculateValues(1);
  EXPECT_DOUBLE_EQ(Plot(average, 0), 22.0);
  EXPECT_DOUBLE_EQ(Plot(difference, 1), 15.0);
  // The line option overlays every option's IV series, and only those.
  pane->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTINFO_LINE_COMBO, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(pane->GetControl(IDC_OPTINFO_LINE_COMBO)->GetSafeHwnd()));
  // The command sent above still had the old selection. This one selects the overlay, which needs
  // its own command to take effect.
  static_cast<CComboBox*>(pane->GetControl(IDC_OPTINFO_LINE_COMBO))->SetCurSel(1);
  pane->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTINFO_LINE_COMBO, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(pane->GetControl(IDC_OPTINFO_LINE_COMBO)->GetSafeHwnd()));
  EXPECT_EQ(Item(pane, c2, 0)->bOverlaid, 1);
  EXPECT_EQ(average->bOverlaid, 0);
}

// ---- Open interest ---------------------------------------------------------------------------

TEST_F(ChartKindsTest, OpenInterestChangesShareTheOpenInterestsSubCanvas) {
  auto* pane = Open<COptionOpenInterestRightWnd>();
  CODE_TABLE* call = Code("au2702C900");
  // The call returns null although it adds items, so the series have to be looked up with Item
  // afterwards.
  EXPECT_EQ(pane->AddSeriesItem(call, 0), nullptr) << "three items at once, none answered";
  ASSERT_EQ(pane->GetItems().GetSize(), 3);
  EXPECT_EQ(Item(pane, call, 0)->strName, "沪金2702购900");
  EXPECT_EQ(Item(pane, call, 1)->strName, "未平仓合约");
  EXPECT_EQ(Item(pane, call, 2)->strName, "");
  EXPECT_EQ(Item(pane, call, 2)->nContentKind, 2) << "a histogram";
  EXPECT_EQ(Item(pane, call, 1)->nDecimals, 0);
  // Bars records: the price at +96, the open interest at +128.
  const double interest[] = {1500, 1450, 1480, 1400};
  for (int index : {0, 1, 2}) {
    // The three series receive the same rows, and the index passed to ReadHistoryValue decides
    // which field counts. The points start with a value of 0, so the plotted numbers must come
    // from the row.
    auto* item = const_cast<ChartItem*>(Item(pane, call, index));
    for (int k = 0; k < 4; ++k) {
      std::string row(sizeof(TR1123_ROW), ' ');
      // Each replacement is as long as the field it overwrites, which keeps the row at its size
      // and the later offsets in place.
      row.replace(96, 16, Num(20 + k, 16));
      row.replace(128, 10, Dig(static_cast<long long>(interest[k]), 10));
      ChartPoint* p = Probe<COptionOpenInterestRightWnd>::Point(20261230 - k, 0);
      pane->ReadHistoryValue(p, row.data(), nullptr, index);
      item->points.Add(p);
    }
  }
  pane->RecalculateValues(0);
  const ChartItem* change = Item(pane, call, 2);
  EXPECT_DOUBLE_EQ(Plot(Item(pane, call, 0), 1), 21);
  EXPECT_DOUBLE_EQ(Plot(Item(pane, call, 1), 1), 1450);
  // Each change is a day's open interest less that of the day before: 1500 - 1450 = 50, 1450 -
  // 1480 = -30, 1480 - 1400 = 80. The oldest day has nothing to compare with.
  EXPECT_EQ((std::vector<double>{Plot(change, 0), Plot(change, 1), Plot(change, 2), Plot(change, 3)}),
            (std::vector<double>{50, -30, 80, 0})) << "n - 1 differences, 0 for the oldest";
  // A futures' own series is kept but not shown.
  CODE_TABLE* au = Code("au2702");
  auto* futures = new ChartItem;
  futures->pCode = au;
  std::memcpy(futures->szCode, "au2702", 6);
  futures->points.Add(Probe<COptionOpenInterestRightWnd>::Point(20261230, 900));
  pane->m_arrItems.Add(futures);
  EXPECT_EQ(pane->IsItemChecked(futures), 0);
  pane->ShowCheckedItems();
  // The pane now holds four items, but only the option's three are drawn. The order list has two
  // entries because the changes do not get one of their own.
  EXPECT_EQ(pane->GetChart()->GetCanvas()->GetContentCount(), 3);
  ASSERT_EQ(pane->GetSeriesOrder().GetSize(), 2) << "price, open interest with its changes";
  EXPECT_EQ(static_cast<ChartItem*>(pane->GetSeriesOrder()[1])->nDataIndex, 1);
  // Newest only: one point gives 0.
  auto* single = const_cast<ChartItem*>(change);
  // Drops the older points and keeps the newest at index 0. Each is deleted before its slot is
  // removed, as the array only holds the pointer.
  while (single->points.GetSize() > 1) {
    delete static_cast<ChartPoint*>(single->points[1]);
    single->points.RemoveAt(1);
  }
  pane->RecalculateValues(1);
  EXPECT_EQ(Plot(change, 0), 0);
}

// ---- Price composition ------------------------------------------------------------------------

TEST_F(ChartKindsTest, AStraddlesSumAtEveryTimePoint) {
  auto* pane = Open<COptionPriceComposeRightWnd>();
  CODE_TABLE* call = Code("au2702C900");
  CODE_TABLE* put = Code("au2702P900");
  Linked(pane, {20261230, 20261229, 20261228});
  // Four calls give three items: a price series for each option and a single sum, which is filed
  // under the call because that was added first.
  for (CODE_TABLE* p : {call, put})
    for (int index : {0, 1}) pane->AddSeriesItem(p, index);
  ASSERT_EQ(pane->GetItems().GetSize(), 1 + 2 + 1) << "one sum for all options";
  const ChartItem* sum = Item(pane, call, 1, 1);
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->strName, "综合价格");
  // The options' prices are overlaid from the start; this pane has no line combo to choose it.
  EXPECT_EQ(Item(pane, put, 0)->bOverlaid, 1);
  // Adds a point the way its series would plot it, with the series' own code and index. Points
  // have to be added newest first.
  auto add = [&](const ChartItem* item, int date, double value) {
    ChartPoint* p = Probe<COptionPriceComposeRightWnd>::Point(date, value);
    pane->SetPointValue(p, item->pCode, item->nDataIndex);
    const_cast<ChartItem*>(item)->points.Add(p);
  };
  add(Item(pane, call, 0), 20261230, 25);
  add(Item(pane, call, 0), 20261229, 24);
  add(Item(pane, call, 0), 20261228, 23);
  add(Item(pane, put, 0), 20261230, 22);
  add(Item(pane, put, 0), 20261228, 21);  // no bar on the 29th
  // The 99 is there to be ignored: the sum must come from the options, not from a value its own
  // points carry.
  for (int d : {20261230, 20261229, 20261228}) add(sum, d, 99);
  EXPECT_EQ(Plot(sum, 0), 0) << "the sum plots 0 until computed";
  pane->RecalculateValues(0);
  // Points are matched by date, not by position: 25 + 22 = 47, 24 alone on the 29th, 23 + 21 = 44.
  // Matching by position would pair the put's 21 with the 24 and give 45.
  EXPECT_EQ((std::vector<double>{Plot(sum, 0), Plot(sum, 1), Plot(sum, 2)}), (std::vector<double>{47, 24, 44}));
}

// ---- Greeks ----------------------------------------------------------------------------------

TEST_F(ChartKindsTest, GreeksShowThePriceLineAndTheTickedSeriesInTickOrder) {
  auto* pane = Open<COptionGrixChartRightWnd>();
  ChartPoint p;
  p.dValue = 1, p.dDelta = 2, p.dGamma = 3, p.dTheta = 4, p.dVega = 5, p.dRho = 6;
  for (int index = 0; index < 7; ++index) {
    // Reset before each call so that a value left by the previous index cannot pass. Index 6
    // belongs to no greek and has to leave the -1 alone.
    p.dPlot = -1;
    pane->SetPointValue(&p, nullptr, index);
    EXPECT_EQ(p.dPlot, index < 6 ? index + 1 : -1) << index;
  }
  CODE_TABLE* option = Code("au2702C900");
  for (int index = 0; index < 6; ++index) pane->AddSeriesItem(option, index);
  ASSERT_EQ(pane->GetItems().GetSize(), 6);
  EXPECT_EQ(Item(pane, option, 1)->strName, "Delta");
  EXPECT_EQ(Item(pane, option, 4)->strName, "Vega");
  EXPECT_EQ(Item(pane, option, 4)->nDecimals, 4);
  EXPECT_EQ(Item(pane, option, 0)->strName, "沪金2702购900");
  EXPECT_EQ(Item(pane, option, 0)->nYAxisWidth, 6);
  for (INT_PTR i = 0; i < pane->GetItems().GetSize(); ++i)
    static_cast<ChartItem*>(pane->GetItems()[i])->points.Add(Probe<COptionGrixChartRightWnd>::Point(20261230, 1));
  // Vega, then Delta.
  for (int box : {3, 0}) {
    pane->SetChecked(box, 1);
    pane->OnCheckOrderChanged(box);
  }
  pane->ShowCheckedItems();
  std::vector<int> order;
  for (INT_PTR i = 0; i < pane->GetSeriesOrder().GetSize(); ++i)
    order.push_back(static_cast<ChartItem*>(pane->GetSeriesOrder()[i])->nDataIndex);
  // The price line leads without being ticked, then come Vega and Delta as they were ticked.
  // Sorting by index would give 0, 1, 4.
  EXPECT_EQ(order, (std::vector<int>{0, 4, 1}));
}

// ---- The screens -----------------------------------------------------------------------------

class InfoScreensTest : public ChartKindsTest {
 protected:
  // Runs the two initialisation steps in order after the window exists. The screen is not in
  // panes_, so the test that opened it has to destroy its window.
  template <class Screen>
  Screen* OpenScreen() {
    auto* screen = new Screen;  // deletes itself with its window
    EXPECT_TRUE(screen->CreateScreen(&Host(), CRect(0, 0, 1000, 560)));
    screen->OnInitialScreenBase(1);
    screen->OnInitialScreenBaseFinished(1);
    return screen;
  }
  template <class Screen, class Right>
  void Check(const char* identifier) {
    SCOPED_TRACE(identifier);
    Screen* screen = OpenScreen<Screen>();
    // The screen must carry the number that its identifier string stands for, so that it can be
    // found by name.
    EXPECT_EQ(screen->m_nScreenID, CScreenBase::GetScreenID(identifier));
    auto& base = screen->GetBaseWnd();
    ASSERT_NE(base.GetSafeHwnd(), nullptr);
    EXPECT_EQ(base.GetDlgCtrlID(), 10241);
    EXPECT_NE(dynamic_cast<Right*>(base.GetRightWnd()), nullptr);
    screen->MoveWindow(0, 0, 900, 480);
    CRect rc;
    base.GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 900, 480));
    // Stored: version 1, then the base window's record; read back whole.
    CMemFile file;
    {
      // The archive is closed at the end of this block, which flushes its buffer into the file.
      // The length is therefore taken only afterwards.
      CArchive ar(&file, CArchive::store);
      screen->Serialize(ar);
    }
    const ULONGLONG stored = file.GetLength();
    file.SeekToBegin();
    int32_t version = 0;
    file.Read(&version, sizeof version);
    EXPECT_EQ(version, 1);
    // Reading the version moved the position past the first four bytes; loading has to start from
    // the beginning again.
    file.SeekToBegin();
    {
      CArchive ar(&file, CArchive::load);
      screen->Serialize(ar);
      EXPECT_EQ(ar.RemainingBytes(), 0) << "the whole record read";
    }
    // A later version is refused, not read out of step.
    std::vector<char> bytes(static_cast<size_t>(stored));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(stored));
    // Only the leading version is overwritten and the rest stays a valid record, so a refusal can
    // come from nothing but the number. A negative version is refused like a newer one.
    for (int32_t later : {2, -1}) {
      std::memcpy(bytes.data(), &later, sizeof later);
      CMemFile bad(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
      CArchive ar(&bad, CArchive::load);
      bool refused = false;
      try {
        screen->Serialize(ar);
      } catch (CArchiveException* e) {
        // The cause is read before Delete, which frees the exception; MFC exceptions caught by
        // pointer are released that way.
        refused = e->m_cause == CArchiveException::badSchema;
        e->Delete();
      }
      EXPECT_TRUE(refused) << later;
    }
    // The screen object goes with its window, and the reference base with it, so neither may be
    // used after this.
    screen->DestroyWindow();
  }
};

TEST_F(InfoScreensTest, EachScreenEmbedsItsKindAndKeepsItsArchive) {
  Check<COptionGrixChartScreen, COptionGrixChartRightWnd>("ID_SCREEN_OPTION_GRIX");
  Check<COptionHVScreen, COptionHVRightWnd>("ID_SCREEN_OPTION_HV");
  Check<COptionIVChartScreen, COptionIVChartRightWnd>("ID_SCREEN_OPTION_IV");
  Check<COptionOpenInterestScreen, COptionOpenInterestRightWnd>("ID_SCREEN_OPENINTEREST");
  Check<COptionPriceComposeScreen, COptionPriceComposeRightWnd>("ID_SCREEN_OPTION_PRICE_COMPOSE");
}

TEST_F(InfoScreensTest, AVersionZeroArchiveHoldsNoBaseWindowRecord) {
  auto* screen = OpenScreen<COptionHVScreen>();
  CMemFile base;
  {
    CArchive ar(&base, CArchive::store);
    // The qualified call skips the override in COptionHVScreen and stores the common part alone,
    // to give a length to compare with.
    screen->CScreenBase::Serialize(ar);
  }
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    // An archive of version 0 is put together by hand: the number, then the common part and no
    // more. Loading it has to stop there, since looking for a base window record would run past
    // the end.
    ar << int32_t{0};
    screen->CScreenBase::Serialize(ar);
  }
  const ULONGLONG stored = file.GetLength();
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    screen->Serialize(ar);
    EXPECT_EQ(ar.RemainingBytes(), 0);
  }
  // The four extra bytes are the version number.
  EXPECT_EQ(stored, base.GetLength() + 4);
  screen->DestroyWindow();
}

}  // namespace chartkindstest
