// The quadrant lines and Tirone levels on a price pane: the level values and labels, the span's
// high, low and close from the bars, drawing, extensions and hit tests, and chart forms of
// every version.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "legacykit.h"
#include "pixelcanvas.h"
#include "platform/afxarch.h"
#include "series_fixture.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/levels/level_tools.h"

namespace leveltooltests {

using namespace seriestests;
namespace fs = std::filesystem;

// Make gives this colour to each tool, and the picture checks count exactly this colour.
constexpr COLORREF kBlue = RGB(20, 60, 200);

// Returns the bytes that Serialize writes, so the tests can check sizes and offsets in the stored
// form.
std::string Stored(CLevelTool& tool) {
  CMemFile file;
  {
    // The archive is closed inside its own scope, so its buffer has reached the file before the
    // length is taken.
    CArchive ar(&file, CArchive::store);
    tool.Serialize(ar);
    ar.Close();
  }
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  // Writing left the position at the end; without the seek nothing would be read.
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// The memory file works directly on the string's buffer. Taking the string by value gives it a
// writable copy that lives as long as the archive, and leaves the caller's bytes unchanged.
void Load(CLevelTool& tool, std::string bytes) {
  CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  tool.Serialize(ar);
}

// The raw bytes of a value in the machine's own order, used to build stored forms by hand.
template <class T>
std::string Bytes(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

TEST(LevelValuesTest, QuadrantAndTironeLevelsFromHighLowAndClose) {
  // With high 120 and low 60 the range is 60. The midpoint method gives 120 - 20, 60 + 20 and the
  // middle 90. With close 90 the mean is (120 + 60 + 90) / 3 = 90, and the lines are 90 + 60, 2 *
  // 90 - 60, 90, 2 * 90 - 120 and 90 - 60. A close of 120 lifts the mean to 100.
  const struct {
    int kind;  // 0 quadrant, 1 midpoint, 2 mean
    double high, low, close;
    std::vector<double> lines;
  } cases[] = {
      {0, 120, 60, 0, {120, 105, 90, 75, 60}},
      {1, 120, 60, 0, {100, 80, 90}},
      {2, 120, 60, 90, {150, 120, 90, 60, 30}},
      // The close at the high: the mean two thirds up, the regular high H + R / 3.
      {2, 120, 60, 120, {160, 140, 100, 80, 40}},
  };
  for (const auto& c : cases) {
    // Five is the longest result; the functions return how many entries they filled.
    double out[5] = {};
    const int n = c.kind == 0 ? QuadrantLevelValues(c.high, c.low, out)
                              : TironeLevelValues(c.kind == 2 ? TIRONE_MEAN : TIRONE_MIDPOINT, c.high, c.low, c.close, out);
    ASSERT_EQ(n, static_cast<int>(c.lines.size())) << c.kind;
    for (int i = 0; i < n; ++i) EXPECT_DOUBLE_EQ(out[i], c.lines[static_cast<size_t>(i)]) << c.kind << " line " << i;
  }
}

// The last two arguments switch the name and the price. The brackets appear only when both are on,
// and with both off the text is empty.
TEST(LevelValuesTest, ALabelHoldsTheNameThePriceOrBoth) {
  EXPECT_EQ(LevelLabelText("阻力线", "120.00", 1, 1), CString("阻力线(120.00)"));
  EXPECT_EQ(LevelLabelText("75.00%", "105.00", 1, 1), CString("75.00%(105.00)"));
  EXPECT_EQ(LevelLabelText("75.00%", "105.00", 0, 1), CString("105.00"));
  EXPECT_EQ(LevelLabelText("75.00%", "105.00", 1, 0), CString("75.00%"));
  EXPECT_EQ(LevelLabelText("75.00%", "105.00", 0, 0), CString());
}

// A price pane of 40 daily bars whose highs rise and fall in steps; the tests run in a folder of
// their own (the defaults file is read from the working folder).
class LevelToolTest : public SeriesTest {
 protected:
  static constexpr int kBars = 40;
  void SetUp() override {
    saved_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("stratlab_levels_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Set before the base and before a tool is created, because new tools take their settings from
    // the defaults file.
    fs::current_path(dir_);
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    // The pane covers the whole 400 by 300 picture, so positions given by the tool can be used
    // directly as pixel positions.
    pane_->SetPaneRect(0, 0, 400, 300);
    pane_->SetLayoutRects(CRect(0, 0, 400, 300), CRect(), CRect());
    days_ = Days(kBars);
    std::vector<BarShape> shapes;
    for (int i = 0; i < kBars; ++i) {
      // Highs climb from 100 to 118 and start again after ten bars. The lows lie 20 below, and the
      // closes 8 below, the highs.
      const double high = 100 + (i % 10) * 2;
      shapes.push_back({high - 5, high, high - 20, high - 8});
    }
    bars_ = MakeBars(days_, shapes);
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 400, 8);
    chart_->SetSubCanvas(pane_);
    chart_->SetScaleMode(0);
    // The range is worked out once the chart has its pane and scale mode; a test that changes bars
    // afterwards keeps this scale.
    chart_->CalcRange();
    picture_.Fill(canvas_.GetBackGroundColor());
  }
  void TearDown() override {
    // The chart lets go of its pane while it still exists; after the next line chart_ is not used
    // any more.
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
    fs::current_path(saved_);
    fs::remove_all(dir_);
  }
  int XOf(int bar) { return X()->GetXOfDateTime(days_[bar]); }
  // The points carry prices of 0, because the levels come from the bars between the two times. The
  // bars may be given in either order, and labels have to be switched on by the test.
  template <class Tool>
  std::unique_ptr<Tool> Make(int bar1, int bar2) {
    auto tool = std::make_unique<Tool>(pane_);
    tool->SetOwnerChart(chart_);
    tool->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    tool->SetPoints(days_[bar1], 0, days_[bar2], 0);
    tool->Settings().lineColor = static_cast<int32_t>(kBlue);
    return tool;
  }
  // The highest high and lowest low of bars a..b.
  void Range(int a, int b, double* pHigh, double* pLow) {
    *pHigh = -1e9;
    *pLow = 1e9;
    // Both end bars count, and the ends may come in either order.
    for (int i = std::min(a, b); i <= std::max(a, b); ++i) {
      *pHigh = std::max(*pHigh, (*bars_)[i].high);
      *pLow = std::min(*pLow, (*bars_)[i].low);
    }
  }
  bool Blue(int x, int y) {
    // Points outside the picture count as not blue, so the callers may pass rectangles that reach
    // past its edges.
    return x >= 0 && y >= 0 && x < picture_.width() && y < picture_.height() && picture_.At(x, y) == kBlue;
  }
  // The right and bottom edges are left out, so a rectangle from y to y + 1 is a single row of
  // pixels.
  int BlueIn(const CRect& rect) {
    int n = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) n += Blue(x, y);
    return n;
  }

  fs::path saved_, dir_;
  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  // Owned here and read by the chart, so a test can change a bar in place and have the levels
  // recalculated.
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;  // owned by the series
  stratlabtest::PixelCanvas picture_{400, 300};
};

TEST_F(LevelToolTest, TheQuadrantTakesTheSpansHighAndLowInEitherOrderAndDrawsFiveLines) {
  double high = 0, low = 0;
  // Bars 12..25 include bar 19 with the high 118 and bar 20 with the low 80, so the five values
  // are 118, 108.5, 99, 89.5 and 80.
  Range(12, 25, &high, &low);
  for (auto [a, b] : {std::pair{12, 25}, std::pair{25, 12}}) {
    auto tool = Make<CQuadrantLine>(a, b);
    tool->SetLabelsVisible(1);
    tool->Draw(&picture_.dc());
    ASSERT_TRUE(tool->IsDrawn());
    EXPECT_DOUBLE_EQ(tool->GetHigh(), high);
    EXPECT_DOUBLE_EQ(tool->GetLow(), low);
    EXPECT_FALSE(tool->IsDegenerate());
    ASSERT_EQ(tool->GetLineCount(), 5);
    double values[5];
    QuadrantLevelValues(high, low, values);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(tool->GetLevelY(i), chart_->GetYPos(static_cast<float>(values[i]))) << i;
      const int y = tool->GetLevelY(i), width = XOf(25) - XOf(12);
      // The 50 % line is dotted.
      if (i == 2)
        EXPECT_LT(BlueIn(CRect(XOf(12), y, XOf(25), y + 1)), width) << "line " << i;
      else
        EXPECT_GE(BlueIn(CRect(XOf(12), y, XOf(25), y + 1)), width) << "line " << i;
      // Even the dotted line must fill more than a third of its row, so a line that was not drawn
      // cannot pass as dotted.
      EXPECT_GT(BlueIn(CRect(XOf(12), y, XOf(25), y + 1)), width / 3) << "line " << i;
    }
    EXPECT_EQ(tool->GetSpanLeft(), XOf(12));
    EXPECT_EQ(tool->GetSpanRight(), XOf(25));
    // Cleared so that the lines of the first order are not counted, or cancelled, when the second
    // order is drawn.
    picture_.Fill(canvas_.GetBackGroundColor());
  }
}

TEST_F(LevelToolTest, QuadrantLabelsFollowTheDisplaySwitches) {
  (*bars_)[12].high = 120;  // the others 100..118
  (*bars_)[15].low = 60;    // the others 80..98
  auto tool = Make<CQuadrantLine>(10, 19);
  tool->SetLabelsVisible(1);
  tool->Draw(&picture_.dc());
  const char* both[] = {"阻力线(120.00)", "75.00%(105.00)", "50.00%(90.00)", "25.00%(75.00)", "支持线(60.00)"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tool->GetLevelLabel(i), CString(both[i])) << i;
  // The values are evenly spaced, so the lines are too, give or take one pixel of rounding.
  for (int i = 1; i < 5; ++i)
    EXPECT_NEAR(tool->GetLevelY(i) - tool->GetLevelY(i - 1), (tool->GetLevelY(4) - tool->GetLevelY(0)) / 4.0, 1) << i;
  const int left = XOf(10);
  // The strip from 14 pixels to 1 pixel above the line holds the label and leaves out the line
  // itself.
  EXPECT_GT(BlueIn(CRect(left, tool->GetLevelY(0) - 14, left + 60, tool->GetLevelY(0) - 1)), 0) << "above the line, left";
  // The label text follows the switches at once, with no new draw in between.
  tool->Settings().displayRatio = 0;
  EXPECT_EQ(tool->GetLevelLabel(1), CString("105.00"));
  tool->Settings().displayPrice = 0;
  EXPECT_EQ(tool->GetLevelLabel(1), CString());
  // Drawn once more with the same switches the figure is gone; then with labels off none show.
  tool->Settings().displayRatio = tool->Settings().displayPrice = 1;
  tool->Draw(&picture_.dc());
  // Starts the last count from an empty picture, so that only the draw with displayValue off is
  // judged.
  picture_.Fill(canvas_.GetBackGroundColor());
  tool->Settings().displayValue = 0;
  tool->Draw(&picture_.dc());
  EXPECT_EQ(BlueIn(CRect(left, tool->GetLevelY(0) - 14, left + 60, tool->GetLevelY(0) - 1)), 0);
}

// A second draw with the same settings erases the first, which is how a tool can be removed from
// the buffer without repainting what lies below it.
TEST_F(LevelToolTest, DrawnTwiceTheLevelsLeaveTheBufferAsItWas) {
  for (int style = 0; style < 5; ++style) {
    auto tool = Make<CTironeLevel>(5, 30);
    tool->Settings().method = style % 2;
    tool->Settings().lineStyle = style;
    // GDI pens draw dashes and dots only at a width of one or less, so the wider pen is tried with
    // the solid style alone.
    tool->Settings().lineWeight = style == 0 ? 2 : 0;
    tool->Settings().extendRight = style % 2;
    const std::string before = picture_.Art({{canvas_.GetBackGroundColor(), '.'}});
    tool->Draw(&picture_.dc());
    tool->Draw(&picture_.dc());
    EXPECT_EQ(picture_.Art({{canvas_.GetBackGroundColor(), '.'}}), before) << "pen style " << style;
  }
}

TEST_F(LevelToolTest, ExtensionsReachThePaneEdgesWhileTheHandlesStayOnTheSpansBars) {
  auto tool = Make<CQuadrantLine>(15, 22);
  tool->Settings().extendLeft = tool->Settings().extendRight = 1;
  tool->Draw(&picture_.dc());
  const CRect pane = pane_->GetChartRect();
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(Blue(pane.left + 1, tool->GetLevelY(i))) << i;
    // The right edge of a rectangle is exclusive, so right - 2 lies one pixel inside the last
    // column.
    EXPECT_TRUE(Blue(pane.right - 2, tool->GetLevelY(i))) << i;
  }
  const int y = tool->GetLevelY(2);
  ASSERT_EQ(tool->HitTest(CPoint(XOf(15), y)), tool.get());
  EXPECT_EQ(tool->GetHitPart(), TOOL_HIT_LEFT);
  // Two pixels beside the line still count as a hit.
  ASSERT_EQ(tool->HitTest(CPoint(XOf(22), y + 2)), tool.get());
  EXPECT_EQ(tool->GetHitPart(), TOOL_HIT_RIGHT);
  ASSERT_EQ(tool->HitTest(CPoint(pane.left + 3, tool->GetLevelY(4) - 2)), tool.get()) << "the extended bottom line";
  EXPECT_EQ(tool->GetHitPart(), TOOL_HIT_BODY);
  // The body consists of the lines alone; a point midway between two of them hits nothing.
  EXPECT_EQ(tool->HitTest(CPoint(XOf(18), (tool->GetLevelY(0) + tool->GetLevelY(1)) / 2)), nullptr);
}

TEST_F(LevelToolTest, ASpanOnOneBarIsDegenerateAndATimeOffTheMapIsNotDrawn) {
  auto one = Make<CQuadrantLine>(7, 7);
  one->Draw(&picture_.dc());
  EXPECT_TRUE(one->IsDegenerate());
  auto off = Make<CQuadrantLine>(5, 9);
  // One more than the last day's stamp belongs to no bar, so the end has no x position.
  off->SetPoints(days_[5], 0, days_.back() + 1, 0);
  off->Draw(&picture_.dc());
  EXPECT_FALSE(off->IsDrawn());
  EXPECT_EQ(off->HitTest(CPoint(XOf(6), 150)), nullptr) << "not drawn, not hit";
}

TEST_F(LevelToolTest, TheMeanMethodReadsTheLastCloseBackFromTheLaterEnd) {
  // The points are given backwards, so the later end is bar 20, the first argument.
  auto tool = Make<CTironeLevel>(20, 10);
  tool->Settings().method = TIRONE_MEAN;
  tool->SetLabelsVisible(1);
  tool->CalcLevels();
  // Bar 20 has the high 100 and therefore the close 92.
  EXPECT_DOUBLE_EQ(tool->GetClose(), (*bars_)[20].close);
  (*bars_)[20].close = 0;
  (*bars_)[19].close = 18446744073709551616.0;
  tool->CalcLevels();
  // The search steps back from 20 over 19 to 18, whose high of 116 gives the close 108.
  EXPECT_DOUBLE_EQ(tool->GetClose(), (*bars_)[18].close) << "0 and the no-value marker are skipped";
  // Clears the closes before the span as well, so a search running past its first bar would find
  // none either.
  for (int i = 0; i <= 20; ++i) (*bars_)[i].close = 0;
  tool->CalcLevels();
  EXPECT_DOUBLE_EQ(tool->GetClose(), (tool->GetHigh() + tool->GetLow()) / 2) << "no close: the middle";
  ASSERT_EQ(tool->GetLineCount(), 5);
  // The mean in the middle: the regular lines at a quarter and three quarters of the pixels.
  const CString second = tool->GetLevelLabel(1), fourth = tool->GetLevelLabel(3);
  EXPECT_NEAR(std::atof(second.GetString()), 75, 1.5) << second.GetString();
  EXPECT_NEAR(std::atof(fourth.GetString()), 25, 1.5) << fourth.GetString();
  EXPECT_NE(second.Find("%("), -1) << "two decimals, one percent sign: " << second.GetString();
  EXPECT_EQ(second.Find("%%"), -1);
  EXPECT_EQ(tool->GetLevelLabel(0).Find("阻力线("), 0);
  EXPECT_EQ(tool->GetLevelLabel(2).Find("50.00%("), 0);
  EXPECT_EQ(tool->GetLevelLabel(4).Find("支持线("), 0);
  tool->Settings().method = TIRONE_MIDPOINT;
  tool->CalcLevels();
  ASSERT_EQ(tool->GetLineCount(), 3);
  // The midpoint method puts its middle line last, so index 1 is the lower line and not the
  // centre.
  EXPECT_EQ(tool->GetLevelLabel(1).Find("支持线("), 0) << "the bottom line of the midpoint method";
  CString tip;
  int lines = 0;
  tool->GetTipText(&tip, &lines);
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(tip.Find("阻力线 : "), 0) << tip.GetString();
}

TEST_F(LevelToolTest, ChartFormsOfEveryVersionLoad) {
  auto tool = Make<CQuadrantLine>(4, 14);
  tool->Settings().extendRight = 1;
  tool->Settings().displayRight = 1;
  const std::string stored = Stored(*tool);
  // A header of 12 bytes, then the record of 60.
  ASSERT_EQ(stored.size(), 12u + 60u);
  EXPECT_EQ(stored.substr(4, 8), Bytes<int32_t>(1) + Bytes<int32_t>(3));
  // Starts on other bars than the stored tool, so matching times can only come from loading.
  auto back = Make<CQuadrantLine>(0, 1);
  Load(*back, stored);
  EXPECT_EQ(int64_t{back->GetRecord().startTime}, days_[4]);
  EXPECT_EQ(int64_t{back->GetRecord().endTime}, days_[14]);
  EXPECT_EQ(+back->GetRecord().extendRight, 1);
  EXPECT_EQ(+back->GetRecord().displayRight, 1);

  // The older forms hold a time as a double of the stamp divided by 100; loading has to scale it
  // back to the full stamp.
  const double start = static_cast<double>(days_[4] / 100), end = static_cast<double>(days_[14] / 100);
  const std::string head = Bytes<int32_t>(2) + Bytes<int32_t>(1);
  // 1.1: apply item, two double times, six ints; the label switches stay as they were.
  std::string v11 = head + Bytes<int32_t>(1) + Bytes<int32_t>(3) + Bytes(start) + Bytes(end);
  for (int32_t v : {1, 0, 1, 2, 255, 1}) v11 += Bytes(v);
  auto old = Make<CQuadrantLine>(0, 1);
  // Set to a value other than the usual 1, so it shows whether loading the short form touches a
  // switch that form does not contain.
  old->Settings().displayRatio = 0;
  Load(*old, v11);
  QUADRANT_PROPERTY r = old->GetRecord();
  EXPECT_EQ(+r.startTime, days_[4]);
  EXPECT_EQ(+r.endTime, days_[14]);
  EXPECT_EQ(+r.extendLeft, 1);
  EXPECT_EQ(+r.lineStyle, 2);
  EXPECT_EQ(+r.lineColor, 255);
  EXPECT_EQ(+r.lineWeight, 1);
  EXPECT_EQ(+r.displayRatio, 0);
  EXPECT_EQ(+r.displayValue, 1);
  // 1.2 of the Tirone levels: the whole record, double times.
  std::string v12 = head + Bytes<int32_t>(2) + Bytes<int32_t>(3) + Bytes<int32_t>(TIRONE_MEAN) +
                    Bytes(start) + Bytes(end);
  for (int32_t v : {0, 1, 0, 0, 7, 3, 1, 1, 0, 1}) v12 += Bytes(v);
  auto tirone = Make<CTironeLevel>(0, 1);
  Load(*tirone, v12);
  const TIRONE_PROPERTY t = tirone->GetRecord();
  EXPECT_EQ(t.method, TIRONE_MEAN);
  EXPECT_EQ(t.startTime, days_[4]);
  EXPECT_EQ(t.endTime, days_[14]);
  EXPECT_EQ(t.extendRight, 1);
  EXPECT_EQ(t.lineColor, 7);
  EXPECT_EQ(t.displayRight, 1);
  EXPECT_EQ(t.displayRatio, 0);
  const std::string again = Stored(*tirone);
  EXPECT_EQ(again.size(), 12u + 64u);
  // Offset 20 is the 12-byte header plus the apply item and the method, four bytes each. The old
  // form has the same length, so only these bytes show that the time is now an integer.
  EXPECT_EQ(again.substr(20, 8), Bytes<int64_t>(days_[4])) << "written back with 64-bit times";
}

TEST_F(LevelToolTest, NewToolsStartFromTheirSectionsOfTheDefaultsFile) {
  QUADRANT_PROPERTY q;
  q.extendLeft = 1;
  q.lineColor = 4242;
  q.displayPrice = 0;
  // The property and style halves are saved separately, so both calls are needed to store the
  // whole record.
  SaveQuadrantLinePropertyDefaults(q);
  SaveQuadrantLineStyleDefaults(q);
  TIRONE_PROPERTY t;
  t.method = TIRONE_MEAN;
  t.lineWeight = 3;
  SaveTironeLevelPropertyDefaults(t);
  SaveTironeLevelStyleDefaults(t);
  CQuadrantLine quadrant;
  EXPECT_EQ(+quadrant.GetRecord().extendLeft, 1);
  EXPECT_EQ(+quadrant.GetRecord().lineColor, 4242);
  EXPECT_EQ(+quadrant.GetRecord().displayPrice, 0);
  // Left alone in the saved record, so it keeps its usual 1 while the changed switch beside it
  // comes back as 0.
  EXPECT_EQ(+quadrant.GetRecord().displayValue, 1);
  CTironeLevel tirone;
  EXPECT_EQ(+tirone.GetRecord().method, TIRONE_MEAN);
  EXPECT_EQ(+tirone.GetRecord().lineWeight, 3);
  // The quadrant lines saved 1 for this setting, so a 0 here shows that the two kinds do not share
  // a section.
  EXPECT_EQ(+tirone.GetRecord().extendLeft, 0);
}

}  // namespace leveltooltests
