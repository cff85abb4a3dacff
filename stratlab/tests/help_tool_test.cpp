// The line tools' base: the value tip beside the mouse (its place, size, saved background and
// the tool without tip text), the angle of a line on the screen, and the labels flag.
#include <gtest/gtest.h>

#include <string>

#include "pixelcanvas.h"
#include "series_fixture.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/help_tool.h"

namespace {

using namespace seriestests;

// A line tool whose tip text the test sets.
class TipTool : public CHelpTool {
 public:
  // The tip is switched on here, so a tool found without one was switched off by the base.
  explicit TipTool(CChartObject* pOwner) : CHelpTool(TOOL_KIND_TREND_LINE, pOwner) { m_bValueTipEnabled = 1; }
  CString text;
  int lines = 0;
  // Text and line count are handed over separately and nothing here counts the line breaks, so a
  // test must set `lines` to match `text`.
  void GetTipText(CString* pText, int* pLines) override {
    *pText = text;
    *pLines = lines;
  }
};

// A pane over thirty equal bars, and a separate picture to draw the tip on. The tests compare the
// picture as a whole before and after, so a single pixel left behind shows.
class HelpToolTest : public SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 300, 160);
    pane_->SetLayoutRects(CRect(0, 0, 300, 160), CRect(), CRect());
    days_ = Days(30);
    std::vector<BarShape> shapes(30, BarShape{100, 104, 98, 102});
    bars_ = MakeBars(days_, shapes);
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 300, 8);
    chart_->SetSubCanvas(pane_);
    chart_->CalcRange();
    // Rows alternate between two colours, so a background put back one row too high or too low
    // changes the picture.
    for (int y = 0; y < picture_.height(); ++y)
      picture_.dc().FillSolidRect(0, y, picture_.width(), 1, y % 2 ? RGB(240, 240, 240) : RGB(20, 60, 200));
  }
  void TearDown() override {
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }
  std::string Art() { return picture_.Art({{RGB(240, 240, 240), '.'}, {RGB(20, 60, 200), '#'}}); }

  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;
  stratlabtest::PixelCanvas picture_{300, 170};
};

TEST_F(HelpToolTest, TheTipSitsBesideTheMouseAndLeavesNoTrace) {
  TipTool tool(chart_);
  tool.SetSubCanvas(pane_);
  // The first line has 11 bytes and is the longest in bytes, which fixes the width at 11 digits.
  // The second holds a multi-byte character, since the measure is bytes and not characters.
  tool.text = "High 104.00\n价 2";
  tool.lines = 2;
  CDC& dc = picture_.dc();
  const CSize digit = dc.GetTextExtent("9");
  const std::string before = Art();
  tool.BeginDrag(&dc, X(), 50, 40);
  tool.PrepareValueTip(&dc, 50, 40);
  // The longest line's bytes times the digit's width, by two lines; the box 4 larger.
  EXPECT_EQ(tool.GetTipSize(), CSize(11 * digit.cx, 2 * digit.cy));
  // The tip's corner is 10 right of and 10 below the mouse: (50, 40) gives (60, 50).
  EXPECT_EQ(tool.GetTipRect(), CRect(60, 50, 60 + 11 * digit.cx + 4, 50 + 2 * digit.cy + 4));
  EXPECT_EQ(tool.HasTipBuffer(), 1);
  EXPECT_NE(Art(), before);
  // Erased and drawn again elsewhere, then at the last place by (0, 0).
  tool.DrawValueTip(&dc, 1, 50, 40);
  EXPECT_EQ(Art(), before) << "the saved background comes back";
  tool.DrawValueTip(&dc, 0, 120, 90);
  EXPECT_EQ(tool.GetTipRect().TopLeft(), CPoint(130, 100));
  tool.DrawValueTip(&dc, 1, 0, 0);
  EXPECT_EQ(Art(), before);
  tool.DrawValueTip(&dc, 0, 0, 0);
  EXPECT_EQ(tool.GetTipRect().TopLeft(), CPoint(130, 100)) << "(0, 0) keeps the last place";
  tool.DrawValueTip(&dc, 1, 0, 0);
  EXPECT_EQ(Art(), before);
  tool.EndDrag(&dc);
  EXPECT_EQ(tool.HasTipBuffer(), 0) << "the buffer lives for one drag";
  tool.DrawValueTip(&dc, 0, 50, 40);
  EXPECT_EQ(Art(), before) << "no buffer, no tip";
}

TEST_F(HelpToolTest, AToolWithoutTipTextHasNoTip) {
  TipTool tool(chart_);
  CDC& dc = picture_.dc();
  const std::string before = Art();
  tool.BeginDrag(&dc, X(), 50, 40);
  // Asked for its tip with no text and no lines, the tool turns the tip off, although the
  // constructor had turned it on.
  tool.PrepareValueTip(&dc, 50, 40);
  EXPECT_EQ(tool.IsValueTipEnabled(), 0);
  // The text arrives between two drags: a second drag with a full tip must still draw nothing and
  // get no buffer.
  tool.text = "now";
  tool.lines = 1;
  tool.EndDrag(&dc);
  tool.BeginDrag(&dc, X(), 50, 40);
  tool.PrepareValueTip(&dc, 50, 40);
  tool.DrawValueTip(&dc, 0, 50, 40);
  EXPECT_EQ(Art(), before) << "disabled for the rest of its life";
  EXPECT_EQ(tool.HasTipBuffer(), 0);
}

// The line runs from the second pair to the first, and y grows downwards, so from (0, 10) to (10,
// 0) is +45. A half or more rounds away from zero on both sides: 0.57 gives 1 and -0.57 gives -1,
// while 0.29 gives 0. Straight left is 180, not -180.
TEST_F(HelpToolTest, AnglesAreOnTheScreenRoundedAwayFromZero) {
  const struct {
    int x2, y2, x1, y1, angle;
  } cases[] = {
      {10, 0, 0, 10, 45},    // rising 45 degrees on the screen
      {10, 20, 0, 10, -45},  // falling
      {10, 10, 0, 10, 0},    {0, 0, 0, 10, 90},  {-10, 10, 0, 10, 180}, {0, 20, 0, 10, -90},
      {200, 99, 0, 100, 0},  // 0.29 degrees
      {100, 0, 0, 1, 1},     // 0.57 degrees: up
      {100, 2, 0, 1, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(CHelpTool::AngleOf(c.x2, c.y2, c.x1, c.y1), c.angle) << c.x2 << "," << c.y2;
}

TEST_F(HelpToolTest, LabelsHideWhileDraggedAndShowOnceLoaded) {
  TipTool tool(chart_);
  EXPECT_EQ(tool.GetLabelsVisible(), 0);
  tool.SetLabelsVisible(1);
  CHelpTool& base = tool;
  // The qualified name calls the base's own version without virtual dispatch. It needs no device
  // context to clear the flag.
  base.CHelpTool::DrawDragImage(nullptr);
  EXPECT_EQ(tool.GetLabelsVisible(), 0);
  EXPECT_EQ(tool.GetIntegerAngleFormat(), CString("%d°"));
  EXPECT_EQ(tool.GetDecimalAngleFormat(), CString("%.2f°"));
  CMemFile file;
  {
    // The block's end closes the archive, which flushes it into the file; rewinding before that
    // could leave data unwritten.
    CArchive ar(&file, CArchive::store);
    tool.Serialize(ar);
  }
  file.SeekToBegin();
  TipTool loaded(chart_);
  {
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
  }
  EXPECT_EQ(loaded.GetLabelsVisible(), 1);
  // The copy starts with hidden labels, so the 1 below can only come from the source. The tip flag
  // is 1 in both from the constructor and must survive the copying.
  TipTool source(nullptr), copy(nullptr);
  source.SetLabelsVisible(1);
  copy.CopyFrom(&source, 0.0f);
  EXPECT_EQ(copy.GetLabelsVisible(), 1);
  EXPECT_EQ(copy.IsValueTipEnabled(), 1);
}

}  // namespace
