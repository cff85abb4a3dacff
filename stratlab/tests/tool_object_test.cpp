// The tool protocol of CToolObject, driven through a small two-point tool: ranges and key
// conversions, bar steps, dragging by every part, SHIFT snapping, rays and percentage points,
// keeping a dragged tool on its bars, copies and the chart-form record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pixelcanvas.h"
#include "platform/afxarch.h"
#include "platform/testing/display.h"
#include "series_fixture.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/tool_object.h"
#include "platform/testing/raises.h"

namespace {

using namespace seriestests;

// Two keys and two values, drawn as an XOR line between its points.
class TestTool : public CToolObject {
 public:
  // A new tool has its second point as the hit part, so the drag that follows BeginPlace pulls
  // that point and leaves the first where it was clicked.
  explicit TestTool(CChartObject* pOwner, int nAxisLock = TOOL_AXIS_FREE) : CToolObject(TOOL_KIND_BASE, pOwner) {
    m_nAxisLock = nAxisLock;
    m_nHitPart = TOOL_HIT_SECOND;
  }
  // Between drags these bar stamps and values are the tool's place. During a drag the screen
  // points take over, and EndDrag turns them back into keys and values.
  LONGLONG key1 = 0, key2 = 0;
  double value1 = 0, value2 = 0;

  // Both points start on the bar under the mouse. The base call is made for its own state and its
  // result is ignored, since the base refuses to place. The result is 0 when x meets no bar or a
  // bar outside the range.
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override {
    CToolObject::BeginPlace(pDC, pXPoint, x, y);
    XToKey(x, &key1, pXPoint);
    key2 = key1;
    value1 = value2 = YToValue(y);
    return IsKeyInRange(key1);
  }
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override {
    CToolObject::BeginDrag(pDC, pXPoint, x, y);
    int x1 = 0, x2 = 0;
    // With either key outside the range there is no x to drag from, so the drag is refused before
    // any screen point is set.
    if (!KeysToX(key1, &x1, key2, &x2)) return 0;
    SetScreenPoints(x1, ValueToY(value1), x2, ValueToY(value2));
    // Comes after SetScreenPoints, so that the drag is prepared from this tool's points and not
    // from those of an earlier drag.
    PrepareDrag(pXPoint);
    return 1;
  }
  int EndDrag(CDC* pDC) override {
    // Four numbers in the order x1, y1, x2, y2.
    const int* p = GetScreenPoints();
    XsToKeys(p[0], &key1, p[2], &key2);
    value1 = YToValue(p[1]);
    value2 = YToValue(p[3]);
    // Asked before the base ends the drag, because the answer depends on the state of the drag. A
    // 0 means a new tool that was clicked and not moved, which is not to be kept.
    const int keep = WasMovedOrNotNew();
    CToolObject::EndDrag(pDC);
    return keep;
  }
  // Draws from the screen points, whereas Draw works from the keys. The null check lets tests run
  // a whole drag without a drawing context.
  void DrawDragImage(CDC* pDC) override {
    const int* p = GetScreenPoints();
    const CPoint ends[2] = {CPoint(p[0], p[1]), CPoint(p[2], p[3])};
    if (pDC) DrawOutline(pDC, ends, 2, false);
  }
  void Draw(CDC* pDC) override {
    int x1 = 0, x2 = 0;
    // If one of the two keys is out of range nothing is drawn, not even the part that would be
    // visible.
    if (!pDC || !KeysToX(key1, &x1, key2, &x2)) return;
    const CPoint ends[2] = {CPoint(x1, ValueToY(value1)), CPoint(x2, ValueToY(value2))};
    DrawOutline(pDC, ends, 2, false);
  }
  // The copy takes the values first and the source is raised afterwards, so the copy keeps the old
  // place. With a value range of 40 and a factor of 0.0025 the source goes up by 0.1, from 101 to
  // 101.1. A factor of 0 moves nothing, and a source of another type gives the base fields alone.
  void CopyFrom(CToolObject* pSource, float fFactor) override {
    CToolObject::CopyFrom(pSource, fFactor);
    auto* source = dynamic_cast<TestTool*>(pSource);
    if (!source) return;
    key1 = source->key1;
    key2 = source->key2;
    value1 = source->value1;
    value2 = source->value2;
    const double offset = fFactor != 0.0f ? source->GetValueOffset(fFactor) : 0.0;
    source->value1 += offset;
    source->value2 += offset;
  }
  // Just the base record is written. The test's keys and values are not in it, so a loaded tool
  // does not get them back.
  void Serialize(CArchive& ar) override { CToolObject::Serialize(ar); }
  // The protocol's own fields, for the tests.
  int Dragging() const { return m_bDragging; }
  // 1 asks for the first key; any other number gives the second.
  LONGLONG SavedKey(int n) const { return n == 1 ? m_llSavedKey1 : m_llSavedKey2; }
  int AnchorAtEnd() const { return m_bAnchorAtEnd; }
  using CToolObject::PrepareDrag;
};

// Each bar lies 1 higher than the one before: bar 0 is 100, 104, 98, 102 and bar 3 is 103, 107,
// 101, 105.
std::vector<BarShape> Bars(int n) {
  std::vector<BarShape> out;
  for (int i = 0; i < n; ++i) out.push_back({100.0 + i, 104.0 + i, 98.0 + i, 102.0 + i});
  return out;
}

// Runs the writer against an archive in memory and returns the bytes it stored.
std::string Stored(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    // The archive buffers what it is given; closing it puts the rest into the file, whose length
    // is read next.
    ar.Close();
  }
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  // Writing left the position at the end, where a read would return nothing.
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// bytes is taken by value because the memory file works directly on this buffer and does not copy
// it. The parameter lives until the read is over, and the caller's string stays untouched.
void Loaded(std::string bytes, const std::function<void(CArchive&)>& read) {
  CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  read(ar);
}

// The bytes as they lie in memory, so the width of T counts: an int32_t gives 4 and an int64_t or
// double gives 8. Callers name the type to match the field of the record.
template <class T>
std::string Bytes(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Thirty bars, 8 pixels apart, on a pane of 300 by 160. Tests convert between bars and pixels with
// XOf and BarOf and build tools with Tool. No window is shown unless a test uses Shift, which
// makes a small one to receive the key.
class ToolObjectTest : public SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 300, 160);
    pane_->SetLayoutRects(CRect(0, 0, 300, 160), CRect(), CRect());
    days_ = Days(30);
    bars_ = MakeBars(days_, Bars(30));
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 300, 8);
    chart_->SetSubCanvas(pane_);
    chart_->SetScaleMode(0);
    // The pane and the scale mode are set before the range is worked out, as the tests go on to
    // convert between values and pixels on this pane.
    chart_->CalcRange();
  }
  void TearDown() override {
    if (keys_.GetSafeHwnd()) {
      // SHIFT is released while the window still exists to take the key message. A test stopped by
      // an assertion would otherwise leave it held down.
      Shift(false);
      keys_.DestroyWindow();
    }
    // The chart lets go of the pane first: the series owns the chart, so chart_ must not be used
    // once SetPriceChart has taken it away.
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }
  int XOf(int bar) { return X()->GetXOfDateTime(days_[bar]); }
  // A tool on the pane over the series' bars, its points at the bars and values.
  std::unique_ptr<TestTool> Tool(int bar1, double value1, int bar2, double value2, int nAxisLock = TOOL_AXIS_FREE) {
    auto tool = std::make_unique<TestTool>(chart_, nAxisLock);
    tool->SetSubCanvas(pane_);
    // All thirty days are in range, so a test that needs a narrower one sets it afterwards.
    tool->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    tool->key1 = days_[bar1];
    tool->key2 = days_[bar2];
    tool->value1 = value1;
    tool->value2 = value2;
    return tool;
  }
  // SHIFT goes down or up, as typed into a window of this thread.
  void Shift(bool bDown) {
    if (!keys_.GetSafeHwnd()) keys_.CreateEx(0, AfxRegisterWndClass(0), "keys", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr);
    // GetKeyState follows the messages this thread has taken from its queue. So the key has to go
    // to a window of the thread, and the messages have to be pumped, before the state shows.
    keys_.SetFocus();
    platform::test::InjectKey(VK_SHIFT, bDown);
    platform::test::PumpMessages();
  }
  // The index of a key among the series' days.
  int BarOf(LONGLONG llKey) const {
    for (size_t i = 0; i < days_.size(); ++i)
      if (days_[i] == llKey) return static_cast<int>(i);
    return -1;
  }

  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;  // owned by the series
  CWnd keys_;
};

TEST_F(ToolObjectTest, TheRangeGatesEveryKey) {
  TestTool tool(chart_);
  EXPECT_EQ(tool.IsKeyInRange(0), 0) << "a range of (0, 0) takes no key, not even 0";
  EXPECT_EQ(tool.IsKeyInRange(days_[3]), 0);
  // Without a pane a zero key is kept as given; with one it clears the range.
  tool.SetDateRange(0, days_[9], 0, 0);
  // Set to -1 so that a call that wrote nothing could not pass for a range starting at 0.
  LONGLONG from = -1, to = -1;
  tool.GetDateRange(&from, &to);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, days_[9]);
  tool.SetSubCanvas(pane_);
  tool.SetDateRange(0, days_[9], 0, 0);
  tool.GetDateRange(&from, &to);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 0);
  // Both ends belong to the range: bars 2 and 9 are in, bars 1 and 10 are out.
  tool.SetDateRange(days_[2], days_[9], 0, 0);
  const struct {
    int bar;
    int in;
  } cases[] = {{1, 0}, {2, 1}, {5, 1}, {9, 1}, {10, 0}};
  for (const auto& c : cases) EXPECT_EQ(tool.IsKeyInRange(days_[c.bar]), c.in) << c.bar;
}

TEST_F(ToolObjectTest, KeysAndPixelsConvertOnlyInsideTheRange) {
  auto tool = Tool(0, 0, 0, 0);
  tool->SetDateRange(days_[2], days_[20], 0, 0);
  int x = -1;
  EXPECT_EQ(tool->KeyToX(days_[5], &x), 1);
  EXPECT_EQ(x, XOf(5));
  EXPECT_EQ(tool->KeyToX(days_[1], &x), 0) << "before the range";
  EXPECT_EQ(tool->KeyToX(days_[21], &x), 0) << "after the range";
  LONGLONG key = 0;
  // One pixel right of the bar's x still belongs to bar 7.
  EXPECT_EQ(tool->XToKey(XOf(7) + 1, &key), 1);
  EXPECT_EQ(key, days_[7]);
  EXPECT_EQ(tool->XToKey(XOf(25), &key), 0) << "a bar outside the range";
  // The key is written even when the result is 0, so a caller has to test the result and not the
  // key.
  EXPECT_EQ(key, days_[25]);
  EXPECT_EQ(tool->XToKey(-400, &key), 0) << "no bar";
  EXPECT_EQ(key, kToolNoBarKey);
  EXPECT_EQ(kToolNoBarKey, 0x00000000FFFFFFFFLL);
  // Both keys must lie in bars 2 to 20. One bad end fails the pair, and so does {0, 29}, although
  // it spans the whole range.
  const struct {
    int bar1, bar2, ok;
  } pairs[] = {{3, 8, 1}, {1, 8, 0}, {3, 22, 0}, {0, 29, 0}};
  for (const auto& p : pairs) {
    int x1 = 0, x2 = 0;
    EXPECT_EQ(tool->KeysToX(days_[p.bar1], &x1, days_[p.bar2], &x2), p.ok) << p.bar1 << "," << p.bar2;
  }
}

TEST_F(ToolObjectTest, PixelsRoundToBars) {
  ASSERT_DOUBLE_EQ(X()->GetBarSpacing(), 8);
  // Pixels over 8, rounded to the nearest bar, with an exact half going to the lower number: 12 is
  // 1.5 and gives 1, -12 is -1.5 and gives -2, -4 is -0.5 and gives -1.
  const struct {
    int dx, bars;
  } cases[] = {{12, 1}, {5, 1}, {4, 0}, {-12, -2}, {0, 0}, {-3, 0}, {-4, -1}};
  for (const auto& c : cases) EXPECT_EQ(CToolObject::BarsForPixels(X(), c.dx), c.bars) << c.dx;
  EXPECT_EQ(CToolObject::BarsForPixels(nullptr, 40), 0);
  EXPECT_EQ(CToolObject::BarIndexAtX(X(), -400), -1);
}

TEST_F(ToolObjectTest, TheHorizontalStepCountsWholeBarsFromTheAnchor) {
  auto tool = Tool(5, 101, 10, 106);
  // The anchor is the x of bar 8. HorizontalStep does not move it, so every case below is measured
  // from the same place, whatever the case before it asked for.
  ASSERT_EQ(tool->BeginDrag(nullptr, X(), XOf(8), 80), 1);
  const struct {
    int x, bars, dx;
  } cases[] = {
      {XOf(8) + 3, 0, 0},    // under half a bar
      {XOf(8) + 12, 1, 8},   // 1.5 bars round down
      {XOf(8) + 13, 2, 16},  // past 1.6 up
      {XOf(8) - 12, -2, -16},
      {XOf(8) - 4, -1, -8},
  };
  for (const auto& c : cases) {
    int dx = 0;
    EXPECT_EQ(tool->HorizontalStep(X(), c.x, &dx), c.bars) << c.x - XOf(8);
    EXPECT_EQ(dx, c.dx) << c.x - XOf(8);
  }
}

// Volume-width bars: the width of the bar under the drag's first move is the distance the
// mouse must cover before the drag steps, whatever half the spacing is.
TEST_F(ToolObjectTest, VolumeWidthBarsHoldTheStepUntilTheAnchorBarsWidth) {
  (*bars_)[8].volume = 800;
  stock_.ShareBars(bars_.get());
  canvas_.SetMainStockBase(&stock_);
  X()->DeletePointMap();
  X()->SetDataEx(days_.data(), static_cast<int>(days_.size()), 6);
  X()->RecalcPositions();
  // Every position is worked out before the widths are read, since the heavy bar is looked up by
  // its index.
  for (int p = 0; p < X()->GetPositionCount(); ++p) X()->CalcVolumeBarX(nullptr, p);
  const int* widths = X()->GetExtraState();
  ASSERT_NE(widths, nullptr);
  const int w = widths[CToolObject::BarIndexAtX(X(), XOf(8))];
  // The cases need this: 12 pixels must be enough for a step on an ordinary axis and yet be less
  // than the width.
  ASSERT_GT(w, 12) << "the heavy bar is wider than one and a half bars";
  // Division rounded up. A width of 20 gives 27 / 8 = 3 bars, and their 24 pixels are the first
  // whole step to reach it.
  const int k = (w + 7) / 8;  // whole bars of 8 pixels that reach the width
  auto tool = Tool(5, 101, 10, 106);
  ASSERT_EQ(tool->BeginDrag(nullptr, X(), XOf(8), 80), 1);
  const struct {
    int x, bars, dx;
  } cases[] = {
      {XOf(8) + 1, 0, 0},   // the first move finds the bar under the mouse
      {XOf(8) + 12, 0, 0},  // a step of 1 on an ordinary axis
      {XOf(8) - 13, 0, 0},
      {XOf(8) + w - 1, 0, 0},
      {XOf(8 + k), k, XOf(8 + k) - XOf(8)},  // past the width: whole bars from the anchor's bar
      {XOf(8 - k), -k, XOf(8 - k) - XOf(8)},
  };
  for (const auto& c : cases) {
    int dx = 0;
    EXPECT_EQ(tool->HorizontalStep(X(), c.x, &dx), c.bars) << c.x - XOf(8);
    EXPECT_EQ(dx, c.dx) << c.x - XOf(8);
  }
  canvas_.SetMainStockBase(nullptr);
}

TEST_F(ToolObjectTest, ADragMovesThePartThatWasHit) {
  // Taken from pixel 80, where the drags also start, so a point that is not moved converts back to
  // exactly v. A value between two pixels would look changed after the round trip.
  const double v = chart_->GetValueAtY(80);
  const struct {
    const char* what;
    int part;
    int bar1, bar2;  // where the points start
    int from, to;    // the mouse, in bars
    int dy;
    int want1, want2;  // where the points end
    bool y1Moves, y2Moves;
  } cases[] = {
      {"body, bar by bar", TOOL_HIT_BODY, 5, 10, 7, 9, 10, 7, 12, true, true},
      {"body stops at the first bar keeping its width", TOOL_HIT_BODY, 2, 6, 4, 1, 0, 0, 4, false, false},
      {"body held at the first bar", TOOL_HIT_BODY, 2, 6, 4, -6, 0, 0, 4, false, false},
      {"body stops at the last bar", TOOL_HIT_BODY, 24, 28, 26, 29, 0, 25, 29, false, false},
      {"top edge: first point up and down only", TOOL_HIT_TOP, 5, 10, 7, 9, -10, 5, 10, true, false},
      {"bottom edge: second point up and down only", TOOL_HIT_BOTTOM, 5, 10, 7, 9, -10, 5, 10, false, true},
      {"left edge: first point sideways only", TOOL_HIT_LEFT, 5, 10, 5, 8, 10, 8, 10, false, false},
      {"right edge: second point sideways only", TOOL_HIT_RIGHT, 5, 10, 10, 13, 10, 5, 13, false, false},
      {"left edge at the boundary", TOOL_HIT_LEFT, 5, 10, 5, -5, 0, 0, 10, false, false},
      {"first corner", TOOL_HIT_FIRST, 5, 10, 5, 3, 10, 3, 10, true, false},
      {"second corner", TOOL_HIT_SECOND, 5, 10, 10, 14, 10, 5, 14, false, true},
      {"second x, first y: the first point moves", TOOL_HIT_SECOND_X, 5, 10, 5, 3, 10, 3, 10, true, false},
      {"first x, second y: the second point moves", TOOL_HIT_SECOND_Y, 5, 10, 10, 12, 10, 5, 12, false, true},
      {"second corner past the last bar stops on it", TOOL_HIT_SECOND, 5, 10, 10, 33, 0, 5, 29, false, false},
  };
  // In the second case the points are on 2 and 6 and the mouse goes 3 bars left. That would put
  // the first on -1, so the body stops at 0 and 4 and keeps its width of 4 bars.
  for (const auto& c : cases) {
    auto tool = Tool(c.bar1, v, c.bar2, v);
    tool->SetHitPart(c.part);
    ASSERT_EQ(tool->BeginDrag(nullptr, X(), XOf(c.from), 80), 1) << c.what;
    // Bars beyond either end have no entry in days_, so their x is carried on at 8 pixels a bar:
    // -6 is 48 pixels left of bar 0, and 33 is 32 pixels right of bar 29.
    const int toX = c.to < 0 ? XOf(0) + 8 * c.to : c.to > 29 ? XOf(29) + 8 * (c.to - 29) : XOf(c.to);
    tool->DragTo(nullptr, X(), toX, 80 + c.dy);
    tool->EndDrag(nullptr);
    EXPECT_EQ(BarOf(tool->key1), c.want1) << c.what;
    EXPECT_EQ(BarOf(tool->key2), c.want2) << c.what;
    EXPECT_EQ(tool->value1 != v, c.y1Moves) << c.what;
    EXPECT_EQ(tool->value2 != v, c.y2Moves) << c.what;
    EXPECT_GE(tool->key1, days_.front()) << c.what;
    EXPECT_LE(tool->key2, days_.back()) << c.what;
  }
}

TEST_F(ToolObjectTest, ALockedAxisCountsOnlyItsOwnMoves) {
  // A horizontal line: only a change of value is a move.
  auto line = Tool(5, 101, 10, 101, TOOL_AXIS_VERTICAL_ONLY);
  line->SetHitPart(TOOL_HIT_BODY);
  line->BeginDrag(nullptr, X(), XOf(7), 80);
  EXPECT_EQ(line->DragTo(nullptr, X(), XOf(9), 80), 0);
  EXPECT_EQ(line->DragTo(nullptr, X(), XOf(9), 90), 1);
  // The same two bars sideways that the locked line did not count are a move for a tool that is
  // free on both axes.
  auto free = Tool(5, 101, 10, 101);
  free->SetHitPart(TOOL_HIT_BODY);
  free->BeginDrag(nullptr, X(), XOf(7), 80);
  EXPECT_EQ(free->DragTo(nullptr, X(), XOf(9), 80), 1);
}

TEST_F(ToolObjectTest, AStepAgainstTheLatestMoveIsNoStep) {
  auto tool = Tool(10, 101, 15, 101);
  tool->SetHitPart(TOOL_HIT_TOP);
  tool->BeginDrag(nullptr, X(), XOf(12), 80);
  tool->DragTo(nullptr, X(), XOf(12) - 40, 80);  // a vertical part: x is left where it was
  // The mouse now goes right, yet is still bars left of the anchor: the body stays put.
  tool->SetHitPart(TOOL_HIT_BODY);
  // From -40 to -30 the mouse went 10 pixels right, but -30 from the anchor is still a step of
  // four bars left. The two directions disagree, so nothing moves.
  EXPECT_EQ(tool->DragTo(nullptr, X(), XOf(12) - 30, 80), 0);
  tool->EndDrag(nullptr);
  EXPECT_EQ(BarOf(tool->key1), 10);
  EXPECT_EQ(BarOf(tool->key2), 15);
}

TEST_F(ToolObjectTest, ShiftSnapsTheLineToTensOfDegrees) {
  constexpr double kPi = 3.141592653589793;
  TestTool tool(chart_);
  const int reference[2] = {100, 1100};
  // The angle goes to the nearest ten and the sideways distance is kept. For 44.9 degrees that is
  // 40: the tangent 0.8391 times 1000 is 839.1, and 1100 - 839.1 cut to a whole pixel is 260. At
  // 90 degrees the height is kept instead and x returns to the reference.
  const struct {
    const char* angle;
    int dx, up;
    int wantX, wantY;
  } cases[] = {
      {"44.9 degrees snaps to 40", 1000, 997, 1100, static_cast<int>(1100 - std::tan(40 * kPi / 180) * 1000)},
      {"45.0 degrees snaps to 50", 1000, 1000, 1100, static_cast<int>(1100 - std::tan(50 * kPi / 180) * 1000)},
      {"88 degrees snaps to 90 on the reference's x", 26, 1000, 100, 100},
      {"3 degrees snaps flat", 1000, 52, 1100, 1100},
      {"below the reference the sign holds", 1000, -997, 1100, static_cast<int>(1100 + std::tan(40 * kPi / 180) * 1000)},
  };
  Shift(true);
  // Without this check a key that did not arrive would show up as a row of wrong coordinates.
  ASSERT_LT(::GetKeyState(VK_SHIFT), 0);
  for (const auto& c : cases) {
    int point[2] = {100, 1100};
    // y grows downwards, so an upward distance enters as a negative dy. SnapMove writes back the
    // movement it made, which is why dx and dy are set anew for each case.
    int dx = c.dx, dy = -c.up;
    tool.SnapMove(point, reference, &dx, &dy, 1);
    EXPECT_EQ(point[0], c.wantX) << c.angle;
    EXPECT_EQ(point[1], c.wantY) << c.angle;
    EXPECT_EQ(dx, point[0] - 100) << c.angle;
    EXPECT_EQ(dy, point[1] - 1100) << c.angle;
  }
  // Without the snap allowed the move is plain.
  int point[2] = {100, 1100};
  int dx = 1000, dy = -997;
  tool.SnapMove(point, reference, &dx, &dy, 0);
  EXPECT_EQ(point[0], 1100);
  EXPECT_EQ(point[1], 103);
  Shift(false);
  point[0] = 100, point[1] = 1100;
  // dx and dy still hold 1000 and -997, as the plain move above left them alone, so y is 1100 -
  // 997 = 103 once more.
  tool.SnapMove(point, reference, &dx, &dy, 1);
  EXPECT_EQ(point[1], 103) << "no SHIFT, no snap";
}

TEST_F(ToolObjectTest, RaysEndOnThePaneEdge) {
  // The ray starts at the first point, passes the second and ends in a box from x 10 to 200 and y
  // 0 to 100. The falling one drops 1 for every 2 across and meets the bottom at 180. The steep
  // one would leave at the right first: at x 200 it has risen 6.25 from 95, and 88.75 is cut to
  // 88.
  const struct {
    const char* what;
    int x1, y1, x2, y2;
    POINT want;
  } cases[] = {
      {"vertical, downwards", 50, 20, 50, 40, {50, 100}},
      {"vertical, upwards", 50, 40, 50, 20, {50, 0}},
      {"a single point", 50, 40, 50, 40, {50, 40}},
      {"horizontal, to the right", 20, 30, 60, 30, {200, 30}},
      {"horizontal, to the left", 60, 30, 20, 30, {10, 30}},
      {"falling", 20, 20, 40, 30, {180, 100}},
      {"rising", 20, 80, 40, 70, {180, 0}},
      {"steep beyond the right edge stops at it", 150, 95, 190, 90, {200, 88}},
      {"leftwards beyond the left edge stops at it", 50, 95, 30, 90, {10, 85}},
  };
  for (const auto& c : cases) {
    POINT out{-1, -1};
    CToolObject::ExtendRay(&out, c.x1, c.y1, c.x2, c.y2, 10, 0, 200, 100);
    EXPECT_EQ(out.x, c.want.x) << c.what;
    EXPECT_EQ(out.y, c.want.y) << c.what;
  }
  // 38.2 percent of the way from 300 to 100 is 76.4, and 223.6 is cut to 223.
  EXPECT_EQ(CToolObject::PercentPoint(300, 100, 38.2), 223);
  EXPECT_EQ(CToolObject::PercentPoint(100, 300, 100), 300);
  EXPECT_EQ(CToolObject::PercentPoint(100, 300, 0), 100);
}

TEST_F(ToolObjectTest, ADraggedToolKeepsItsBarsWhileTheMappingMoves) {
  const double v = chart_->GetValueAtY(80);
  const struct {
    int part;
    int anchorBar;  // -1: none
    int restored;   // 1: the point not grabbed goes back to its key
  } cases[] = {
      {TOOL_HIT_BODY, 7, 1}, {TOOL_HIT_TOP, 7, 1}, {TOOL_HIT_LEFT, 5, 1},  {TOOL_HIT_FIRST, 5, 1},
      {TOOL_HIT_RIGHT, 10, 1}, {TOOL_HIT_SECOND, 10, 1}, {TOOL_HIT_NONE, -1, 0}, {TOOL_HIT_POINT1, -1, 0},
  };
  for (const auto& c : cases) {
    auto tool = Tool(5, v, 10, v);
    tool->SetHitPart(c.part);
    tool->BeginDrag(nullptr, X(), XOf(7), 80);
    ASSERT_EQ(tool->SaveAnchors(X()), 1);
    EXPECT_EQ(tool->IsHidden(), 1) << c.part;
    EXPECT_EQ(tool->SavedKey(1), days_[5]);
    EXPECT_EQ(tool->SavedKey(2), days_[10]);
    // The anchor is the bar that the drag hangs on: the one under the mouse for the body and the
    // top edge, and the grabbed point's own bar for a side or a corner. Parts without an anchor
    // give the key 0.
    EXPECT_EQ(tool->GetAnchorKey(), c.anchorBar < 0 ? 0 : days_[c.anchorBar]) << c.part;
    EXPECT_EQ(tool->AnchorAtEnd(), c.anchorBar < 0 ? 0 : 1) << "the view ends at the last bar";
    int index = -1;
    EXPECT_EQ(tool->CheckAnchorVisible(X(), &index), 1) << c.part;
    // The screen points are somewhere else after the mapping changed; the one not grabbed
    // comes back.
    tool->SetScreenPoints(0, 0, 0, 0);
    EXPECT_EQ(tool->RestoreAnchors(nullptr), c.restored) << c.part;
    // A tool that could not be restored stays hidden, because its screen points no longer fit the
    // bars.
    EXPECT_EQ(tool->IsHidden(), c.restored ? 0 : 1) << c.part;
    const int* p = tool->GetScreenPoints();
    if (c.part == TOOL_HIT_LEFT || c.part == TOOL_HIT_FIRST) {
      EXPECT_EQ(p[2], XOf(10));
    }
    if (c.part == TOOL_HIT_RIGHT || c.part == TOOL_HIT_SECOND) {
      EXPECT_EQ(p[0], XOf(5));
    }
  }
  // A view that does not end at the last bar: the drag ends when the anchor scrolls away.
  X()->SetBarSpacingRaw(20);
  // At 20 pixels a bar the 300-pixel pane holds 15 bars, 0 to 14. RecalcPositions follows each
  // change of the view so that XOf speaks of the new one.
  X()->SetViewIndexRange(0, 14);
  X()->RecalcPositions();
  int first = 0, last = 0;
  X()->GetViewIndexRange(first, last);
  ASSERT_LT(last, 20) << "the view ends before the last bar";
  auto tool = Tool(5, v, 10, v);
  tool->SetHitPart(TOOL_HIT_RIGHT);
  tool->BeginDrag(nullptr, X(), XOf(10), 80);
  tool->SaveAnchors(X());
  EXPECT_EQ(tool->AnchorAtEnd(), 0);
  int index = -1;
  EXPECT_EQ(tool->CheckAnchorVisible(X(), &index), 1);
  EXPECT_EQ(index, 10);
  X()->SetViewIndexRange(12, 26);
  X()->RecalcPositions();
  // The view now starts at bar 12, so anchor bar 10 is off to the left. The check still reports
  // the index, but it also ends the drag and shows the tool again, as the next lines confirm.
  EXPECT_EQ(tool->CheckAnchorVisible(X(), &index), 0);
  EXPECT_EQ(index, 10);
  EXPECT_EQ(tool->Dragging(), 0);
  EXPECT_EQ(tool->IsHidden(), 0);
}

TEST_F(ToolObjectTest, ACopyKeepsThePlaceAndTheSourceMovesUp) {
  double low = 0, high = 0;
  chart_->GetValueRange(&low, &high);
  for (float factor : {0.0f, 0.0025f}) {
    auto source = Tool(5, 101, 10, 106);
    source->SetHitPart(TOOL_HIT_LEFT);
    // A plain new, because CopyFrom puts the copy into the series, which then owns it; a smart
    // pointer here would delete it a second time. It starts without a chart and gets the source's.
    auto* copy = new TestTool(nullptr);
    copy->CopyFrom(source.get(), factor);
    ASSERT_EQ(stock_.HasDrawingTool(copy), 1) << "the copy joins its owner's series, which owns it";
    EXPECT_EQ(copy->GetOwnerChart(), chart_);
    EXPECT_EQ(copy->GetSubCanvas(), pane_);
    EXPECT_EQ(copy->GetHitPart(), TOOL_HIT_LEFT);
    EXPECT_TRUE(copy->IsKeyInRange(days_[29]));
    EXPECT_EQ(copy->key1, days_[5]);
    EXPECT_DOUBLE_EQ(copy->value1, 101);
    EXPECT_DOUBLE_EQ(copy->value2, 106);
    EXPECT_DOUBLE_EQ(source->value1, 101 + (high - low) * factor) << factor;
    EXPECT_DOUBLE_EQ(source->value2, 106 + (high - low) * factor) << factor;
  }
  // With no chart there is no value range to take a share of, so the offset is 0.
  TestTool alone(nullptr);
  EXPECT_EQ(alone.GetValueOffset(0.0025f), 0.0);
}

TEST_F(ToolObjectTest, ANewToolClickedWithoutADragIsRefused) {
  auto tool = Tool(0, 0, 0, 0);
  ASSERT_EQ(tool->BeginPlace(nullptr, X(), XOf(6), 80), 1);
  // Same point as the placing, so the mouse has not moved and EndDrag returns 0.
  tool->BeginDrag(nullptr, X(), XOf(6), 80);
  EXPECT_EQ(tool->WasMovedOrNotNew(), 0);
  EXPECT_EQ(tool->EndDrag(nullptr), 0);
  // Dragged, it stays; and a tool that was placed before stays when clicked.
  ASSERT_EQ(tool->BeginPlace(nullptr, X(), XOf(6), 80), 1);
  tool->BeginDrag(nullptr, X(), XOf(6), 80);
  EXPECT_EQ(tool->DragTo(nullptr, X(), XOf(9), 60), 1);
  EXPECT_EQ(tool->EndDrag(nullptr), 1);
  EXPECT_EQ(BarOf(tool->key2), 9);
  // Again a click without a move, but the tool has been placed by now, so it is kept.
  tool->BeginDrag(nullptr, X(), XOf(9), 60);
  EXPECT_EQ(tool->EndDrag(nullptr), 1);
  // Outside the range, or where no bar is, nothing is placed; the base refuses always.
  EXPECT_EQ(tool->BeginPlace(nullptr, X(), -400, 80), 0);
  // Bar 6 exists but lies before the range, which is a different refusal from the x without a bar
  // above.
  tool->SetDateRange(days_[10], days_[20], 0, 0);
  EXPECT_EQ(tool->BeginPlace(nullptr, X(), XOf(6), 80), 0);
  CToolObject base(TOOL_KIND_BASE, chart_);
  EXPECT_EQ(base.BeginPlace(nullptr, X(), XOf(6), 80), 0);
  EXPECT_EQ(base.BeginDrag(nullptr, X(), XOf(6), 80), 0);
  EXPECT_EQ(base.ConfirmDelete(), 1) << "a tool the user drew may go";
}

TEST_F(ToolObjectTest, TheRecordRoundTripsAndReadsTheOlderDoubles) {
  auto tool = Tool(3, 101, 8, 105);
  tool->SetObjectNumber(7);
  // Selected before it is stored, so that the last field of the record, the selected flag, is 1.
  canvas_.SetSelectObject(tool.get());
  const std::string bytes = Stored([&](CArchive& ar) { tool->Serialize(ar); });
  // 32 bytes: the object number, the minor version, the range as two 64-bit keys, and two more
  // ints, of which the last is the selected flag.
  const std::string expected = Bytes<int32_t>(7) + Bytes<int32_t>(1) + Bytes<int64_t>(days_.front()) +
                               Bytes<int64_t>(days_.back()) + Bytes<int32_t>(1) + Bytes<int32_t>(1);
  EXPECT_EQ(bytes, expected);
  canvas_.SetSelectObject(nullptr);
  TestTool loaded(chart_);
  Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
  // Done while loaded is still the selected object; with the selection cleared first, the last
  // field would be 0 and the bytes would differ.
  EXPECT_EQ(Stored([&](CArchive& ar) { loaded.Serialize(ar); }), bytes) << "byte for byte";
  EXPECT_EQ(canvas_.GetSelectObject(), &loaded) << "the selected flag selects it again";
  EXPECT_EQ(loaded.GetObjectNumber(), 7);
  // The next record has its selected flag at 0, so a selection left over from loaded would spoil
  // the check for null below.
  canvas_.SetSelectObject(nullptr);

  // Version (1, 0): the range as doubles of the older date-time form.
  const std::string old = Bytes<int32_t>(2) + Bytes<int32_t>(0) + Bytes<double>(202401010930.75) +
                          Bytes<double>(202401311500.0) + Bytes<int32_t>(1) + Bytes<int32_t>(0);
  TestTool older(chart_);
  Loaded(old, [&](CArchive& ar) { older.Serialize(ar); });
  LONGLONG from = 0, to = 0;
  older.GetDateRange(&from, &to);
  // The digits before the point are the date, hour and minute. The fraction .75 is dropped and the
  // seconds become 00, so 202401010930.75 reads as 20240101093000.
  EXPECT_EQ(from, 20240101093000LL);
  EXPECT_EQ(to, 20240131150000LL);
  EXPECT_EQ(older.GetStoredVersionMinor(), 0);
  EXPECT_EQ(canvas_.GetSelectObject(), nullptr);
  // A record cut short raises the archive exception.
  TestTool cut(chart_);
  // Ten bytes hold the two leading ints and just 2 of the 8 bytes of the first key, so the data
  // ends in the middle of a field.
  EXPECT_TRUE(platform::test::Raises<CArchiveException>([&] { Loaded(bytes.substr(0, 10), [&](CArchive& ar) { cut.Serialize(ar); }); }));
}

TEST_F(ToolObjectTest, TheDragImageDrawnTwiceLeavesTheBufferAsItWas) {
  stratlabtest::PixelCanvas picture(300, 170);
  // Rows alternate between two colours, so the outline has to be undone correctly over both.
  for (int y = 0; y < picture.height(); ++y)
    picture.dc().FillSolidRect(0, y, picture.width(), 1, y % 2 ? RGB(240, 240, 240) : RGB(20, 60, 200));
  auto art = [&] { return picture.Art({{RGB(240, 240, 240), '.'}, {RGB(20, 60, 200), '#'}}); };
  const std::string before = art();
  auto tool = Tool(5, 101, 12, 108);
  tool->SetHitPart(TOOL_HIT_BODY);
  tool->BeginDrag(&picture.dc(), X(), XOf(8), 80);
  // The outline must be on the picture before DragTo, which draws over the old one to remove it
  // and then draws the new one. Without this first drawing the old outline would appear where it
  // should vanish.
  tool->DrawDragImage(&picture.dc());
  const std::string shown = art();
  EXPECT_NE(shown, before);
  ASSERT_EQ(tool->DragTo(&picture.dc(), X(), XOf(11), 60), 1);
  EXPECT_NE(art(), shown) << "the outline moved";
  // Removes the outline that DragTo left at the new place, and the stripes must come back
  // unchanged.
  tool->DrawDragImage(&picture.dc());
  EXPECT_EQ(art(), before);
}

}  // namespace
