// The regression line and channels: the fit and the band widths on a table of bars, the apply
// items, degenerate anchors, placement on a chart, XOR drawing, chart forms and defaults.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive_bytes.h"
#include "pixelcanvas.h"
#include "series_fixture.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/regression/regression_tools.h"
#include "platform/testing/raises.h"

namespace regressiontests {

using namespace seriestests;
using archivetests::Bytes;
using archivetests::Load;
using archivetests::Stored;
namespace fs = std::filesystem;

constexpr COLORREF kBlue = RGB(20, 60, 200);

// Bars 10 pixels apart from x = 100 on, closes at the rows, highs and lows 3 rows off.
std::vector<REGRESSION_POINT> Bars(std::initializer_list<int> rows) {
  std::vector<REGRESSION_POINT> out;
  for (int y : rows) {
    REGRESSION_POINT p;
    p.dx = 10;
    p.y = y;
    p.yHigh = y - 3;
    p.yLow = y + 3;
    p.hasRange = true;
    out.push_back(p);
  }
  return out;
}

TEST(RegressionFitTest, TheLineAndTheBandsOfEachTool) {
  const struct {
    std::initializer_list<int> rows;
    int startY, endY, raff, deviation, error;
  } cases[] = {{{290, 280, 270, 260}, 290, 260, 3, 22, 0}, {{290, 282, 270, 262}, 290, 261, 5, 21, 2}};
  for (const auto& c : cases) {
    const std::vector<REGRESSION_POINT> bars = Bars(c.rows);
    for (int kind : {TOOL_KIND_LINEAR_REGRESS, TOOL_KIND_RAFF_REGRESS, TOOL_KIND_STANDARD_DEV, TOOL_KIND_STANDARD_ERROR}) {
      const REGRESSION_FIT fit = FitRegression(kind, bars, 90, 100, 130, 2, false);
      EXPECT_EQ(fit.n, 4);
      EXPECT_EQ(fit.degenerate, 0);
      EXPECT_EQ(fit.startY, c.startY) << kind;
      EXPECT_EQ(fit.endY, c.endY) << kind;
      const int width = kind == TOOL_KIND_RAFF_REGRESS    ? c.raff
                        : kind == TOOL_KIND_STANDARD_DEV  ? c.deviation
                        : kind == TOOL_KIND_STANDARD_ERROR ? c.error
                                                           : 0;
      EXPECT_EQ(fit.halfWidth, width) << kind << " from row " << c.endY;
    }
  }
  // A spike sets the Raff width on both sides; the multiplier scales the others.
  std::vector<REGRESSION_POINT> spiked = Bars({290, 280, 270, 260});
  spiked[1].yHigh = 260;
  EXPECT_EQ(FitRegression(TOOL_KIND_RAFF_REGRESS, spiked, 90, 100, 130, 2, false).halfWidth, 20);
  EXPECT_EQ(FitRegression(TOOL_KIND_STANDARD_DEV, spiked, 90, 100, 130, 0, false).halfWidth, 0);
  EXPECT_EQ(FitRegression(TOOL_KIND_STANDARD_DEV, spiked, 90, 100, 130, 1, false).halfWidth, 11);
}

TEST(RegressionFitTest, DegenerateAnchors) {
  // Both anchors on one bar: one point, slope 0, refused.
  const REGRESSION_FIT one = FitRegression(TOOL_KIND_LINEAR_REGRESS, Bars({200}), 90, 100, 100, 2, true);
  EXPECT_EQ(one.degenerate, 1);
  EXPECT_EQ(one.startY, 200);
  EXPECT_EQ(one.endY, 200);
  // Only no-value entries: n = 0, no line.
  std::vector<REGRESSION_POINT> empty(3);
  for (auto& p : empty) p.missing = true;
  const REGRESSION_FIT none = FitRegression(TOOL_KIND_STANDARD_ERROR, empty, 90, 100, 120, 2, false);
  EXPECT_EQ(none.n, 0);
  EXPECT_EQ(none.degenerate, 1);
  EXPECT_EQ(none.startY, INT_MIN);
  EXPECT_EQ(none.endY, INT_MIN);
  // Two points: no standard error.
  EXPECT_EQ(FitRegression(TOOL_KIND_STANDARD_ERROR, Bars({200, 180}), 90, 100, 110, 2, false).halfWidth, 0);
}

// The tests run in a folder of their own: the defaults file is read from the working folder.
class RegressionToolTest : public SeriesTest {
 protected:
  static constexpr int kBars = 40;
  void SetUp() override {
    saved_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("stratlab_regression_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 400, 300);
    pane_->SetLayoutRects(CRect(0, 0, 400, 300), CRect(), CRect());
    days_ = Days(kBars);
    std::vector<BarShape> shapes;
    for (int i = 0; i < kBars; ++i) shapes.push_back({100.0 + i, 110.0 + i + (i % 3), 90.0 + i - (i % 2), 105.0 + i});
    bars_ = MakeBars(days_, shapes);
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 400, 8);
    chart_->SetSubCanvas(pane_);
    chart_->SetScaleMode(0);
    chart_->CalcRange();
    picture_.Fill(canvas_.GetBackGroundColor());
  }
  void TearDown() override {
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
    fs::current_path(saved_);
    fs::remove_all(dir_);
  }
  int XOf(int bar) { return X()->GetXOfDateTime(days_[bar]); }
  template <class Tool>
  std::unique_ptr<Tool> Make(int bar1, int bar2) {
    auto tool = std::make_unique<Tool>(pane_);
    tool->SetOwnerChart(chart_);
    tool->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    tool->Record().startKey = days_[bar1];
    tool->Record().endKey = days_[bar2];
    tool->Record().lineColor = static_cast<int32_t>(kBlue);
    tool->SetApplyItem(3);
    return tool;
  }
  DATA_OBJECT& Bar(int i) { return bars_->ElementAt(i); }
  std::string Art() { return picture_.Art({{canvas_.GetBackGroundColor(), '.'}}); }

  fs::path saved_, dir_;
  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;  // owned by the series
  stratlabtest::PixelCanvas picture_{400, 300};
};

TEST_F(RegressionToolTest, TheApplyItemPicksThePriceOrThePlot) {
  CLinearRegress line(pane_);
  line.SetOwnerChart(chart_);
  const int price[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 3}, {-1, 3}};
  for (const auto& c : price) {
    line.SetApplyItem(c[0]);
    EXPECT_EQ(line.GetSourceKind(), c[1]) << c[0];
  }
  CIndicator indicator(&stock_);
  line.SetOwnerChart(&indicator);
  const int plots[][2] = {{0, 10}, {1, 11}, {4, 14}, {5, 10}, {7, 10}};
  for (const auto& c : plots) {
    line.SetApplyItem(c[0]);
    EXPECT_EQ(line.GetSourceKind(), c[1]) << c[0];
  }
  line.SetOwnerChart(nullptr);
}

TEST_F(RegressionToolTest, TheFitFollowsTheChosenPrice) {
  auto closes = Make<CLinearRegress>(5, 20);
  closes->CalcRegression();
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  closes->GetLineEnds(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, XOf(5));
  EXPECT_EQ(x2, XOf(20));
  // The closes rise by one a bar: the line runs through their rows.
  EXPECT_NEAR(y1, chart_->GetYPos(Bar(5).close), 1);
  EXPECT_NEAR(y2, chart_->GetYPos(Bar(20).close), 1);
  closes->SetApplyItem(1);
  closes->CalcRegression();
  int highY = 0;
  closes->GetLineEnds(nullptr, &highY, nullptr, nullptr);
  EXPECT_LT(highY, y1) << "the highs lie above the closes";
  // Anchors given end before start: the same line.
  auto reversed = Make<CLinearRegress>(20, 5);
  reversed->CalcRegression();
  int r1 = 0, r2 = 0;
  reversed->GetLineEnds(nullptr, &r1, nullptr, &r2);
  EXPECT_EQ(r1, y1);
  EXPECT_EQ(r2, y2);
}

TEST_F(RegressionToolTest, PlacedByADragAndRefusedOnOneBar) {
  for (int kind : {TOOL_KIND_LINEAR_REGRESS, TOOL_KIND_STANDARD_ERROR}) {
    std::unique_ptr<CDrawObject> made(stock_.NewToolObject(kind, pane_, 0));
    auto* tool = dynamic_cast<CRegressionTool*>(made.get());
    ASSERT_NE(tool, nullptr);
    tool->SetOwnerChart(chart_);
    tool->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    ASSERT_EQ(tool->BeginPlace(&picture_.dc(), X(), XOf(5), 100), 1);
    EXPECT_EQ(tool->GetSourceKind(), 3) << "the closes";
    ASSERT_EQ(tool->BeginDrag(&picture_.dc(), X(), XOf(5), 100), 1);
    tool->DrawDragImage(&picture_.dc());
    EXPECT_EQ(tool->DragTo(&picture_.dc(), X(), XOf(15), 140), 1);
    tool->DrawDragImage(&picture_.dc());
    EXPECT_EQ(tool->EndDrag(&picture_.dc()), 1) << kind;
    LONGLONG from = 0, to = 0;
    tool->GetChannelPoints(&from, &to);
    EXPECT_EQ(from, days_[5]);
    EXPECT_EQ(to, days_[15]);

    std::unique_ptr<CDrawObject> again(stock_.NewToolObject(kind, pane_, 0));
    auto* one = static_cast<CRegressionTool*>(again.get());
    one->SetOwnerChart(chart_);
    one->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    ASSERT_EQ(one->BeginPlace(&picture_.dc(), X(), XOf(8), 100), 1);
    one->BeginDrag(&picture_.dc(), X(), XOf(8), 100);
    one->DragTo(&picture_.dc(), X(), XOf(12), 100);
    one->DragTo(&picture_.dc(), X(), XOf(8), 100);
    EXPECT_EQ(one->EndDrag(&picture_.dc()), 0) << "both anchors on one bar";
  }
}

TEST_F(RegressionToolTest, DrawnTwiceEachToolLeavesTheBufferAsItWas) {
  const std::string before = Art();
  auto line = Make<CLinearRegress>(5, 25);
  auto raff = Make<CRaffRegress>(5, 25);
  auto dev = Make<CStandardDev>(5, 25);
  auto err = Make<CStandardError>(5, 25);
  for (CRegressionTool* tool : std::vector<CRegressionTool*>{line.get(), raff.get(), dev.get(), err.get()}) {
    tool->Record().extendRight = 1;
    tool->Draw(&picture_.dc());
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    tool->GetLineEnds(&x1, &y1, &x2, &y2);
    EXPECT_NE(Art(), before) << tool->GetName().GetString();
    // The closes rise evenly: no standard error, but highs and lows around them.
    const int w = tool->GetFit().halfWidth;
    if (tool->GetObjectKind() == TOOL_KIND_RAFF_REGRESS || tool->GetObjectKind() == TOOL_KIND_STANDARD_DEV) {
      ASSERT_GT(w, 4);
      EXPECT_EQ(tool->HitTest(CPoint((x1 + x2) / 2, (y1 + y2) / 2 - w)), tool) << "the upper band";
      EXPECT_EQ(tool->GetHitPart(), TOOL_HIT_BODY);
    } else {
      EXPECT_EQ(w, 0);
    }
    EXPECT_EQ(tool->HitTest(CPoint(x1, y1)), tool);
    EXPECT_EQ(tool->GetHitPart(), TOOL_HIT_LEFT);
    tool->Draw(&picture_.dc());
    EXPECT_EQ(Art(), before) << tool->GetName().GetString();
  }
}

TEST_F(RegressionToolTest, ChartFormsAndTheOlderKeys) {
  auto raff = Make<CRaffRegress>(3, 9);
  raff->Record().extendLeft = 1;
  raff->Record().lineWeight = 2;
  raff->SetApplyItem(raff->Record().applyItem = 1);
  const std::string bytes = Stored(*raff);
  ASSERT_EQ(bytes.size(), 12u + 44u);
  EXPECT_EQ(bytes.substr(4, 8), Bytes<int32_t>(1) + Bytes<int32_t>(2)) << "version 1.2";
  EXPECT_EQ(bytes.substr(12, 4), Bytes<int32_t>(1));
  EXPECT_EQ(bytes.substr(16, 8), Bytes<int64_t>(days_[3]));
  CRaffRegress loaded(pane_);
  loaded.SetOwnerChart(chart_);
  Load(loaded, bytes);
  EXPECT_EQ(Stored(loaded), bytes);
  EXPECT_EQ(loaded.GetSourceKind(), 1);

  auto dev = Make<CStandardDev>(3, 9);
  dev->Record().multiplier = 3;
  const std::string wide = Stored(*dev);
  ASSERT_EQ(wide.size(), 12u + 48u);
  EXPECT_EQ(wide.substr(12 + 32, 4), Bytes<int32_t>(3));
  std::string old = wide;
  old.replace(8, 4, Bytes<int32_t>(1));
  old.replace(16, 8, Bytes(202612170930.0));
  old.replace(24, 8, Bytes(202612181015.0));
  CStandardDev older(pane_);
  Load(older, old);
  EXPECT_EQ(int64_t{older.Record().startKey}, 20261217093000LL);
  EXPECT_EQ(int64_t{older.Record().endKey}, 20261218101500LL);
  EXPECT_EQ(older.Record().multiplier, 3);
  CStandardDev cut(pane_);
  EXPECT_TRUE(platform::test::Raises<CArchiveException>([&] { Load(cut, wide.substr(0, wide.size() - 4)); }));
}

TEST_F(RegressionToolTest, TheFactoryMakesThemWithTheirDefaults) {
  const char* file = ".\\AssistToolIniDefine.ini";
  ::WritePrivateProfileString("STANDARD_DEVLATION_SECTION", "standarddev_unit", "3", file);
  ::WritePrivateProfileString("LINEARREGRESS_SECTION", "lenearregress_left", "1", file);
  ::WritePrivateProfileString("RAFFREGRESS_SECTION", "reffregress_linecolor", "255", file);
  const struct {
    int kind;
    const char* name;
  } kinds[] = {{TOOL_KIND_LINEAR_REGRESS, "Linear Regression Line"},
               {TOOL_KIND_RAFF_REGRESS, "Raff Regression Channel"},
               {TOOL_KIND_STANDARD_DEV, "Standard Deviation Channel"},
               {TOOL_KIND_STANDARD_ERROR, "Standard Error Channel"}};
  for (const auto& k : kinds) {
    std::unique_ptr<CDrawObject> made(stock_.NewToolObject(k.kind, pane_, 0));
    auto* tool = dynamic_cast<CRegressionTool*>(made.get());
    ASSERT_NE(tool, nullptr) << k.kind;
    EXPECT_EQ(tool->GetName(), CString(k.name));
    EXPECT_EQ(tool->GetEditTag(), 424080);
    EXPECT_EQ(tool->GetAxisLock(), TOOL_AXIS_HORIZONTAL_ONLY);
    EXPECT_EQ(tool->GetHitPart(), k.kind == TOOL_KIND_LINEAR_REGRESS ? TOOL_HIT_SECOND : TOOL_HIT_RIGHT);
    const DEVIATION_PROPERTY& r = tool->Record();
    EXPECT_EQ(r.multiplier, k.kind == TOOL_KIND_STANDARD_DEV ? 3 : 2);
    EXPECT_EQ(r.extendLeft, k.kind == TOOL_KIND_LINEAR_REGRESS ? 1 : 0);
    EXPECT_EQ(r.lineColor, k.kind == TOOL_KIND_RAFF_REGRESS ? 255 : 0);
  }
}

}  // namespace regressiontests
