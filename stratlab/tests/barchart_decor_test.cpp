// The bar series' decorations: previous-close and latest-price lines, the limit zone, the
// extreme marks and percent texts, the volume-at-price profile and the caption entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_fixture.h"
#include "pixelcanvas.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/bartimetext.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/yaxis.h"
#include "series_fixture.h"

namespace barchart_decor_test {

using seriestests::BarShape;

// The colours differ in full channels, so one exact pixel comparison tells the paper, the
// reference line and the two directions apart.
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kRefColor = RGB(0, 255, 0);
constexpr COLORREF kRise = RGB(255, 0, 255);
constexpr COLORREF kFall = RGB(0, 255, 255);
// Stamps are decimal fields packed into one number, with two digits for the minute above six lower
// ones: 09:03 adds 9 * 100000000 + 3 * 1000000 = 903000000 to the day's part.
constexpr LONGLONG kMinute = 1000000LL;
constexpr LONGLONG kHour = 100000000LL;

// Minute stamps: n bars a day over the days, from 09:00 on.
std::vector<LONGLONG> MinuteStamps(const std::vector<int>& days, int n) {
  // The days follow one another in blocks of n, so bar i of day d has index d * n + i; with n = 10
  // the third day starts at index 20. n may be at most 60, since a larger minute would run into
  // the hour's digits.
  std::vector<LONGLONG> out;
  for (int day : days)
    for (int i = 0; i < n; ++i) out.push_back(day * seriestests::kDay + 9 * kHour + i * kMinute);
  return out;
}

class ProfileHost : public charttests::Host {
 public:
  int calls = 0;
  int series = -1;
  int bins = 0;
  void TivSetVolumeProfile(int nSeries, const char*, CPtrArray* pBins) override {
    ++calls;
    series = nSeries;
    // A null list is recorded as -1, which keeps it apart from a list with no bins.
    bins = pBins ? static_cast<int>(pBins->GetSize()) : -1;
  }
};

// Starts every test with the decorations switched off, so each one turns on just what it checks
// and the colours it finds come from there.
class DecorTest : public seriestests::SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    CANVAS_PROPERTY& cp = *canvas_.GetCanvasProperty();
    cp.background.BackPreCloseLine = 0;
    cp.background.BackPreCloseColor = kRefColor;
    cp.background.UpColor = kRise;
    cp.background.DNColor = kFall;
    cp.info.ShowLimitZone = 0;
    cp.info.IsHLPoint = 0;
    cp.info.IsHLPercent = 0;
    cp.etc.SaveInverseY = 0;
    // The pane is 380 wide and the picture 400, so the last 20 columns show what is painted to the
    // right of the plotting area.
    pane_.SetLayoutRects(CRect(0, 0, 380, 200), CRect(), CRect());
    // This setting is global to the process. It is saved here and put back in TearDown, so a test
    // that changes it does not affect the next one.
    savedUsage_ = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage;
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 0;
  }
  void TearDown() override {
    // Every chart in charts_ is called here, so the vector may hold only charts that still exist;
    // a test that releases some earlier must take them out. The charts leave the pane before the
    // series lets go of its chart.
    for (CBarChart* chart : charts_) chart->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = savedUsage_;
    // A ProfileHost is local to its test body and already gone at this point, so the canvas must
    // not keep pointing at it.
    canvas_.SetMasterIF(nullptr);
    SeriesTest::TearDown();
  }
  CBarChart* Lay(seriestests::CountingStock& stock, const std::vector<LONGLONG>& stamps,
                 const std::vector<BarShape>& shapes, double spacing = 8) {
    // The arrays stay in bars_ for the whole test because the charts read them later. Holding them
    // by unique_ptr keeps their addresses when the vector grows, and back() is the array of the
    // latest Lay.
    bars_.push_back(seriestests::MakeBars(stamps, shapes));
    auto* chart = Install<CBarChart>(stock, bars_.back().get(), stamps, 380, spacing);
    chart->SetSubCanvas(&pane_);
    chart->SetScaleMode(0);
    // The range is worked out last, once the data, the pane and the scale mode are in place. A
    // test that changes the scale afterwards has to call it again.
    chart->CalcRange();
    charts_.push_back(chart);
    return chart;
  }
  CBarChart* Lay(const std::vector<LONGLONG>& stamps, const std::vector<BarShape>& shapes, double spacing = 8) {
    return Lay(stock_, stamps, shapes, spacing);
  }
  int CountColumns(COLORREF c, int y, int x0, int x1) const {
    int n = 0;
    // Counts exact matches on one row from x0 up to but not including x1, so a line without gaps
    // gives x1 - x0.
    for (int x = x0; x < x1; ++x) n += picture_.At(x, y) == c;
    return n;
  }

  CSubCanvas pane_{&canvas_};
  std::vector<std::unique_ptr<CDataObjectArray>> bars_;
  std::vector<CBarChart*> charts_;
  stratlabtest::PixelCanvas picture_{400, 200};
  int savedUsage_ = 0;
};

// The text is the distance of the close from the extreme as a share of the extreme's absolute
// value: (102 - 110) / 110 is -7.27%, and (-2 - -4) / 4 is 50%. One missing or zero value makes
// both texts N/A, even where the other extreme could be computed.
TEST(ExtremePercent, CloseAgainstTheViewsExtremes) {
  struct {
    double close, high, low;
    const char *h, *l;
  } cases[] = {
      {102, 110, 100, "H: -7.27%", "L: 2.00%"},
      {kChartNoValue, 110, 100, "H: N/A", "L: N/A"},  // no close
      {102, 110, 2147483647.0, "H: N/A", "L: N/A"},    // no lowest yet
      {102, -2147483648.0, 100, "H: N/A", "L: N/A"},   // no highest yet
      {102, 0, 100, "H: N/A", "L: N/A"},
      {102, 110, 0, "H: N/A", "L: N/A"},
      {-2, -1, -4, "H: -100.00%", "L: 50.00%"},        // negative prices against |extreme|
  };
  for (const auto& c : cases) {
    CString h, l;
    CBarChart::FormatExtremePercent(&h, &l, c.close, c.high, c.low);
    EXPECT_STREQ(h, c.h) << c.close << " " << c.high << " " << c.low;
    EXPECT_STREQ(l, c.l) << c.close << " " << c.high << " " << c.low;
  }
}

TEST_F(DecorTest, ThePreviousCloseLineFollowsTradingDaysOfIntradayCharts) {
  canvas_.GetCanvasProperty()->background.BackPreCloseLine = 1;
  stock_.Record().request.bongjugi_kind = 1;
  stock_.Record().request.bongjugi = 60;
  const std::vector<LONGLONG> stamps = MinuteStamps({20240102, 20240103, 20240104}, 10);
  std::vector<BarShape> shapes;
  // These closes lie away from the other prices on purpose: 97 is below every low of day 2 and 113
  // above every high of day 3, so no bar covers the line drawn at the day before's close.
  const double dayClose[3] = {97, 113, 93};
  for (int d = 0; d < 3; ++d)
    for (int i = 0; i < 10; ++i) {
      const double close = i == 9 ? dayClose[d] : 100 + 2 * d + (i % 3);
      shapes.push_back({close, close + 1, close - 1, close});
    }
  CBarChart* chart = Lay(stamps, shapes);
  // Three days need only two reference closes, since the first day has none before it.
  ASSERT_EQ(chart->GetDayCloseCount(), 2);
  chart->Draw(&picture_.dc());
  auto dayX = [&](int bar) { return X()->GetXOfDateTime(stamps[bar]); };
  // Day 1 has no earlier close; day 2 is drawn at day 1's last close, day 3 at day 2's up to
  // the plotting area's right edge.
  const int y1 = chart->GetYPos(97), y2 = chart->GetYPos(113);
  EXPECT_EQ(picture_.Painted(kPaper).IsRectEmpty(), false);
  // All rows are scanned, so a line at a wrong height in the first day would be found too.
  for (int y = 0; y < 200; ++y) EXPECT_EQ(CountColumns(kRefColor, y, 0, dayX(10)), 0) << y;
  // The count must equal the width of the range, which proves a line without gaps: with 80 columns
  // between the two day starts it is 79, as the first bar's own column is left out.
  EXPECT_EQ(CountColumns(kRefColor, y1, dayX(10) + 1, dayX(20)), dayX(20) - dayX(10) - 1);
  EXPECT_EQ(picture_.At(dayX(20) + 2, y1), kPaper) << "the segment ends at the next day's first bar";
  EXPECT_EQ(CountColumns(kRefColor, y2, dayX(20) + 1, 380), 380 - dayX(20) - 1);
  EXPECT_EQ(picture_.At(385, y2), kPaper);

  // Daily, weekly and monthly bars and kinds above 8 draw none.
  for (int kind : {2, 3, 4, 9}) {
    stock_.Record().request.bongjugi_kind = kind;
    picture_.Fill(kPaper);
    chart->Draw(&picture_.dc());
    // Shows that the bars themselves were drawn, so the zero count below does not come from an
    // empty picture.
    EXPECT_TRUE(picture_.Painted(kPaper).IsRectEmpty() == false);
    EXPECT_EQ(CountColumns(kRefColor, y1, 0, 400) + CountColumns(kRefColor, y2, 0, 400), 0) << kind;
  }
}

TEST_F(DecorTest, LatestPriceLineLimitZoneAndExtremeMarks) {
  CANVAS_PROPERTY& cp = *canvas_.GetCanvasProperty();
  // 2 selects the line at the latest price, where the test above uses 1 for the previous close.
  // Both take their colour from BackPreCloseColor.
  cp.background.BackPreCloseLine = 2;
  cp.info.ShowLimitZone = 1;
  cp.info.IsHLPoint = 1;
  const std::vector<LONGLONG> days = seriestests::Days(40);
  std::vector<BarShape> shapes;
  for (int i = 0; i < 40; ++i) shapes.push_back({100, 101, 99, 100});
  // The other bars reach from 99 to 101, so 90 and 120 are the only extremes of the view.
  shapes[5] = {100, 100.5, 90, 95};    // the lowest, in the left half
  shapes[35] = {100, 120, 99.5, 110};  // the highest, in the right half
  PRICE_MASTER master{};
  // The prices are all different, 92 < 98 < 105 < 118, with 98 being price less change. Each
  // possible split point of the zone therefore has a row of its own.
  master.price = 105;
  master.change = 7;
  master.upperLimit = 118;  // upper limit
  master.lowerLimit = 92;   // lower limit
  stock_.SetPriceMaster(master);
  CBarChart* chart = Lay(days, shapes);
  // Lay has already computed a range in scale mode 0. The range 70 to 130 takes effect only after
  // the mode is changed and CalcRange has run again; it keeps both limits and both extremes inside
  // the pane.
  stock_.Record().yaxis.yaxis_minvalue = 70;
  stock_.Record().yaxis.yaxis_maxvalue = 130;
  chart->SetScaleMode(2);
  chart->CalcRange();
  chart->Draw(&picture_.dc());
  ASSERT_EQ(pane_.GetRightMargin(), 3);

  const int yPrice = chart->GetYPos(105);
  // Less than the full 380, because bars can cross the row: bar 35 reaches from 99.5 to 120 and so
  // spans 105.
  EXPECT_GE(CountColumns(kRefColor, yPrice, 0, 380), 300) << "the latest-price line";
  // The zone right of the plotting area, split at the latest price.
  EXPECT_EQ(picture_.At(382, (chart->GetYPos(118) + yPrice) / 2), kRise);
  EXPECT_EQ(picture_.At(382, (yPrice + chart->GetYPos(92)) / 2), kFall);
  EXPECT_EQ(picture_.At(382, chart->GetYPos(119) - 2), kPaper);

  // The highest points left, the lowest right.
  const int xHigh = X()->GetXOfDateTime(days[35]), yHigh = chart->GetYPos(120);
  const int xLow = X()->GetXOfDateTime(days[5]), yLow = chart->GetYPos(90);
  EXPECT_EQ(picture_.At(xHigh - 10, yHigh - 7), kRise);
  EXPECT_NE(picture_.At(xHigh + 10, yHigh - 7), kRise);
  EXPECT_EQ(picture_.At(xLow + 10, yLow + 7), kFall);
  EXPECT_NE(picture_.At(xLow - 10, yLow + 7), kFall);

  // In usage type 2 the zone splits at the base price (105 - 7).
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 2;
  picture_.Fill(kPaper);
  chart->Draw(&picture_.dc());
  // The row halfway between 98 and 105 lay below the split at 105 before and had the falling
  // colour. With the split at 98 it is above and takes the rising one.
  EXPECT_EQ(picture_.At(382, (chart->GetYPos(98) + yPrice) / 2), kRise);
}

TEST_F(DecorTest, TheLaterProfileOfTheFirstSeriesGroupIsDrawn) {
  seriestests::CountingStock b(&canvas_), c(&canvas_), d(&canvas_);
  for (auto* s : {&b, &c, &d}) {
    s->Record() = stock_.Record();
    // Gives b, c and d the numbers 1, 2 and 3, as each comparison adds its weight for one stock
    // only: 1 + 0 + 0, 1 + 1 + 0 and 1 + 0 + 2.
    s->SetReferenceNo(1 + static_cast<int>(s == &c) + 2 * static_cast<int>(s == &d));
    // Set after the copy, so stock_ keeps its profile switched off until the end of the test.
    s->Record().display.bong.memulte = 1;
  }
  const std::vector<LONGLONG> days = seriestests::Days(10);
  const std::vector<BarShape> flat(10, BarShape{100, 101, 99, 100});
  // Laid out last first: each goes to the head of the pane's list, leaving [a, b, c, d].
  CBarChart* chartD = Lay(d, days, flat);
  CBarChart* chartC = Lay(c, days, flat);
  CBarChart* chartB = Lay(b, days, flat);
  CBarChart* chartA = Lay(days, flat);
  ASSERT_EQ(pane_.GetObjectAt(0), chartA);
  ASSERT_EQ(pane_.GetObjectAt(2), chartC);
  // A, B and C now form the group of the pane's first object and D stays out. B and C both have
  // the profile on, and of these two only the later one shows it.
  pane_.GetMergeMan()->AddMerge(chartB, chartA);
  pane_.GetMergeMan()->AddMerge(chartC, chartA);
  EXPECT_FALSE(chartA->ShowsVolumeProfile()) << "memulte off";
  EXPECT_FALSE(chartB->ShowsVolumeProfile()) << "a later member shows its own";
  EXPECT_TRUE(chartC->ShowsVolumeProfile());
  EXPECT_FALSE(chartD->ShowsVolumeProfile()) << "outside the group";
  stock_.Record().display.bong.memulte = 1;
  EXPECT_TRUE(chartA->ShowsVolumeProfile()) << "the first object always shows its own";
  // The stocks b, c and d end with this test body, before TearDown runs, so their charts are taken
  // out of the merge, the pane and their stock here. Leaving only chartA in charts_ keeps TearDown
  // from calling the others.
  for (CBarChart* chart : {chartB, chartC, chartD}) {
    pane_.GetMergeMan()->RemoveMerge(chart);
    chart->SetSubCanvas(nullptr);
    chart->GetStock()->SetPriceChart(nullptr);
  }
  charts_ = {chartA};
}

TEST_F(DecorTest, ProfileBinsTakeVolumesByCloseAndAnEmptyProfileDrawsNoBars) {
  stock_.Record().display.bong.memulte = 1;
  stock_.Record().display.bong.memulte_linecolor = RGB(200, 100, 0);
  stock_.Record().display.bong.memulte_lineweight = 8;
  stock_.Record().display.bong.VP_USE_TEXT = 1;
  ProfileHost host;
  canvas_.SetMasterIF(&host);
  const std::vector<LONGLONG> days = seriestests::Days(6);
  // The closes test the edges of the bands: 104.9 lies just below a bound, 105 right on it, and
  // 115 and 120 at and above the top of the last band.
  const double closes[6] = {100, 104.9, 105, 109, 115, 120};
  std::vector<BarShape> shapes;
  for (double close : closes) shapes.push_back({close, close + 0.5, close - 0.5, close});
  CBarChart* chart = Lay(days, shapes);
  const double volumes[6] = {10, 20, 30, 40, 50, 60};
  // MakeBars gets only prices, so the volumes are written into the installed array before the draw
  // that sums them.
  for (int i = 0; i < 6; ++i) (*bars_.back())[i].volume = volumes[i];
  CYAxis* axis = pane_.GetYAxis();
  // The axis's own bands are replaced, so the bins follow from the numbers below and not from the
  // scale.
  axis->ClearLabelBands();
  axis->AddLabelBand(100, 105);
  axis->AddLabelBand(105, 105);  // zero height: skipped
  axis->AddLabelBand(105, 110);
  axis->AddLabelBand(110, 115);
  chart->Draw(&picture_.dc());
  const CPtrArray& bins = chart->GetVolumeProfile();
  ASSERT_EQ(bins.GetSize(), 3);
  // The list holds untyped pointers to doubles; index 2 is the bin's volume and index 3 its share
  // of the total in percent. The third bin has 50 + 60 = 110 of 210, about 52.38.
  auto bin = [&](int i) { return static_cast<const double*>(bins[i]); };
  EXPECT_EQ(bin(0)[2], 30) << "104.9 and 100";
  EXPECT_EQ(bin(1)[2], 70) << "the lower bound belongs to the bin";
  EXPECT_EQ(bin(2)[2], 110) << "the last bin takes every close from its lower bound up";
  EXPECT_EQ(chart->GetProfileTotal(), 210);
  EXPECT_EQ(chart->GetProfileLargest(), 110);
  EXPECT_NEAR(bin(2)[3], 110.0 / 210 * 100, 1e-9);
  EXPECT_EQ(host.calls, 1);
  EXPECT_EQ(host.bins, 3);
  EXPECT_EQ(host.series, 0);
  // The largest bin's bar reaches the last bar's x.
  const int firstX = X()->GetXOfDateTime(days[0]), lastX = X()->GetXOfDateTime(days[5]);
  const int yMid = (chart->GetYPos(110) + chart->GetYPos(115)) / 2;
  // The longest bar runs up to the last candle, so it has to cover a point near the middle of the
  // bars. The candles around that x end at 109.5, below this row between 110 and 115, and cannot
  // hide it.
  EXPECT_EQ(picture_.At((firstX + lastX) / 2 + 3, yMid), RGB(200, 100, 0));
  // Both nonzero channels shrink by the same factor, 122 / 200 = 61 / 100 = 0.61, and zero stays
  // zero.
  EXPECT_EQ(CBarChart::DarkenProfileColor(RGB(200, 100, 0)), RGB(122, 61, 0));

  // Every bin at volume 0: the bins stand, no bar is drawn.
  for (int i = 0; i < 6; ++i) (*bars_.back())[i].volume = 0;
  picture_.Fill(kPaper);
  chart->Draw(&picture_.dc());
  // Total and largest are both 0 here, so there is nothing to scale a bar by. The bins still come
  // from the bands and do not depend on there being any volume.
  EXPECT_EQ(chart->GetVolumeProfile().GetSize(), 3);
  EXPECT_EQ(chart->GetProfileLargest(), 0);
  EXPECT_EQ(CountColumns(RGB(200, 100, 0), yMid, 0, 400), 0);
  axis->ClearLabelBands();
}

// The texts of the caption's entries and their text colours.
std::vector<std::pair<std::string, int>> CaptionEntries(const CString& text) {
  std::vector<std::pair<std::string, int>> out;
  std::vector<std::string> parts;
  std::string s(text.GetString()), part;
  for (char ch : s) {
    // Each '\b' closes a part, so text behind the last one is dropped.
    if (ch == '\b') {
      parts.push_back(part);
      part.clear();
    } else {
      part += ch;
    }
  }
  // The parts come in threes: the colour as a decimal number, a field not looked at here, and the
  // text. An incomplete group at the end is left out; a colour that is no number would make stoi
  // throw.
  for (size_t i = 0; i + 2 < parts.size(); i += 3) out.emplace_back(parts[i + 2], std::stoi(parts[i]));
  return out;
}

TEST_F(DecorTest, CaptionEntriesShowTheCloseItsChangeAndTheOtherPrices) {
  canvas_.GetCanvasProperty()->font.FontColor = RGB(1, 2, 3);
  const std::vector<LONGLONG> days = seriestests::Days(3);
  CBarChart* chart = Lay(days, {{100, 103, 99, 102}, {102, 106, 101, 105.5}, {105, 106, 100, 101.25}});
  int first = 0, last = 0;
  X()->GetViewIndexRange(first, last);
  auto caption = [&](int bar) {
    CString text;
    chart->GetCaptionText(days[bar], bar, &text);
    return CaptionEntries(text);
  };
  auto rising = caption(1);
  ASSERT_EQ(rising.size(), 5u);
  const CHART_PROPERTY record = stock_.Record();
  EXPECT_EQ(rising[0].first, std::string((chart->GetSeriesTitle() + chart->GetPeriodText(&record)).GetString()));
  EXPECT_EQ(rising[1].first, "  " + std::string(FormatBarDateTime(days[1], 4, 1, 1, 0).GetString()));
  EXPECT_EQ(rising[2].first, "  收盘 105.50");
  EXPECT_EQ(rising[2].second, static_cast<int>(RGB(1, 2, 3)));
  // The change is taken against the close of the bar before: 105.5 - 102 = 3.50, and for the next
  // bar 101.25 - 105.5 = -4.25. Its sign also chooses the colour.
  EXPECT_EQ(rising[3].first, "+3.50");
  EXPECT_EQ(rising[3].second, static_cast<int>(kRise));
  EXPECT_EQ(rising[4].first, "  开盘 102.00 最高 106.00 最低 101.00");
  auto falling = caption(2);
  EXPECT_EQ(falling[3].first, "-4.25");
  EXPECT_EQ(falling[3].second, static_cast<int>(kFall));
  // Without a change the entry is missing and not left blank, so the price texts move up from
  // index 4 to index 3.
  EXPECT_EQ(caption(0)[3].first, "  开盘 100.00 最高 103.00 最低 99.00") << "no previous close, no change";

  // The close line leaves open, high and low out.
  stock_.Record().display.bong.bongkind = 3;
  // One less than the five entries of bar 1 above, since open, high and low share a single entry.
  EXPECT_EQ(caption(1).size(), 4u);
  // One-tick FX bars show bid and ask.
  stock_.Record().request.bongjugi_kind = 0;
  stock_.Record().request.bongjugi = 1;
  stock_.Record().code.marketTime.marketKind = '9';
  auto fx = caption(1);
  // The bar's high, 106, is shown as the bid and its low, 101, as the ask. The record still has
  // the close line's kind, so this entry appears in spite of the rule checked before.
  EXPECT_EQ(fx.back().first, "买盘 106.00 卖盘 101.00");
}

}  // namespace barchart_decor_test
