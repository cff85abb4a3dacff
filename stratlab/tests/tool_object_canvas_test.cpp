// The tool protocol on a loaded canvas: a formula's tool asks before it goes with its formula,
// and with the mouse and keys typed on the display a trend line is placed, dragged along the
// bars, copied with Ctrl and deleted, and a retracement is drawn with its value tip and
// labels. Pictures go to screenshots/stratlab/tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "loaded_canvas_fixture.h"
#include "platform/testing/display.h"
#include "platform/testing/capture.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/fibonacci/fibonacci_retracement.h"
#include "stratlab/tools/lines/line_tools.h"
#include "stratlab/tools/shapes/corner_shape.h"
#include "tool_points.h"

namespace {

using platform::test::Button;
using platform::test::InjectKey;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;

// Drives tools on a visible, loaded canvas through injected mouse and key input and checks what
// the stock's tool list, the hit test and the pixels then say. Press, MoveTo and Release each turn
// a client point into a screen point and pump the messages, so the canvas has handled one step
// before the next is sent. At gives points by bar index and height share, and BarOf turns a tool's
// stored key back into an index for comparison. A drag is therefore a Press, one or more MoveTo
// calls and a Release, in that order. Most positions are counted back from last_, the last real
// bar.
class ToolCanvasTest : public charttests::LoadedCanvasTest {
 protected:
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    if (HasFatalFailure()) return;
    frame_->ShowWindow(SW_SHOW);
    canvas_->RedrawAll();
    platform::test::PumpMessages();
    int n = 0;
    const LONGLONG* stamps = canvas_->GetXPoint()->GetDateTimeList(n);
    stamps_.assign(stamps, stamps + n);
    last_ = canvas_->GetXPoint()->FindIndex(canvas_->GetXPoint()->GetLastRealDateTime());
  }
  void TearDown() override {
    // A test that stops at an assertion between Ctrl down and Ctrl up would leave the key held for
    // the tests after it, so it is let go here in any case.
    InjectKey(VK_CONTROL, false);
    platform::test::PumpMessages();
    LoadedCanvasTest::TearDown();
    platform::test::PumpMessages();
  }
  // The client point of the bar at the index, at a height share of the price pane.
  CPoint At(int nIndex, double dHeight) {
    const CRect pane = price_pane_->GetChartRect();
    return CPoint(canvas_->GetXPoint()->GetXOfDateTime(stamps_[nIndex]),
                  pane.top + static_cast<int>(pane.Height() * dHeight));
  }
  CPoint Screen(CPoint point) {
    canvas_->ClientToScreen(&point);
    return point;
  }
  void Press(CPoint point) {
    const CPoint s = Screen(point);
    InjectMouseMove(s.x, s.y);
    InjectMouseButton(Button::Left, true, s.x, s.y);
    platform::test::PumpMessages();
  }
  void MoveTo(CPoint point) {
    const CPoint s = Screen(point);
    InjectMouseMove(s.x, s.y);
    platform::test::PumpMessages();
  }
  // Unlike Press, this sends no mouse move of its own; a caller that drags brings the mouse to the
  // point with MoveTo first.
  void Release(CPoint point) {
    const CPoint s = Screen(point);
    InjectMouseButton(Button::Left, false, s.x, s.y);
    platform::test::PumpMessages();
  }
  // The pointers are borrowed from the stock's list and come in list order. Call it again after a
  // tool is added or deleted, since the vector does not follow the list.
  std::vector<CTrendLine*> Lines() {
    std::vector<CTrendLine*> out;
    CObList* tools = main_stock_->GetToolList();
    for (POSITION pos = tools->GetHeadPosition(); pos;)
      if (auto* line = dynamic_cast<CTrendLine*>(tools->GetNext(pos))) out.push_back(line);
    return out;
  }
  // Keys are matched exactly. A key that is no bar's stamp gives -1, which fails a comparison with
  // a bar index.
  int BarOf(LONGLONG llKey) const {
    for (size_t i = 0; i < stamps_.size(); ++i)
      if (stamps_[i] == llKey) return static_cast<int>(i);
    return -1;
  }
  // The pixels of the pane's plotting rectangle on the drawing context.
  std::vector<COLORREF> Pixels(CDC* pDC) {
    const CRect pane = price_pane_->GetChartRect();
    std::vector<COLORREF> out;
    // Row by row in a fixed order, so two results can be compared as whole vectors while the pane
    // keeps its size.
    for (int y = pane.top; y < pane.bottom; y += 1)
      for (int x = pane.left; x < pane.right; x += 1) out.push_back(pDC->GetPixel(x, y));
    return out;
  }
  static void Shot(HWND hWnd, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "tools";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / name).string()));
  }

  std::vector<LONGLONG> stamps_;
  int last_ = 0;
};

TEST_F(ToolCanvasTest, AFormulasToolAsksAndGoesWithItsFormula) {
  auto* user = static_cast<CToolObject*>(main_stock_->CreateAndAddObject(TOOL_KIND_TREND_LINE, price_pane_, chart_, 0));
  main_stock_->AddObject(user);
  EXPECT_EQ(user->ConfirmDelete(), 1) << "a tool the user drew is the canvas's to delete";
  EXPECT_TRUE(main_.texts.empty()) << "without a question";

  auto* formula = new charttests::TestFormula(FORMULA_OBJECT_INDICATOR, "Lines", "C:\\F\\lines.qid");
  main_stock_->AddFormulaList(formula);
  formula->SetStock(main_stock_);
  TrendLine record{};
  record = {3, 0, 0, 100, 0, 0, 110};
  record.beginBar = 1;
  record.endBar = 8;
  // The output holds plain pointers to these locals and to record, so all of them must live until
  // BuildFormulaTools returns.
  CPtrArray lines, texts;
  lines.Add(&record);
  DrawingObject output{};
  output.trendLines = &lines;
  output.texts = &texts;
  formula->BuildFormulaTools(&output);
  CToolObject* drawn = nullptr;
  for (POSITION pos = main_stock_->GetToolList()->GetHeadPosition(); pos;) {
    auto* tool = dynamic_cast<CToolObject*>(main_stock_->GetToolList()->GetNext(pos));
    // The user's trend line is in the same list; the owner formula tells the two apart.
    if (tool && tool->GetOwnerFormula() == formula) drawn = tool;
  }
  ASSERT_NE(drawn, nullptr);
  CObList* formulas = main_stock_->GetFormulaChartObjectList();

  // No comes before yes because a yes takes the formula and its tool away, leaving nothing to ask
  // about.
  main_.answer = IDNO;
  canvas_->SetSelectObject(drawn);
  EXPECT_EQ(drawn->ConfirmDelete(), 0);
  ASSERT_EQ(main_.texts.size(), 1u);
  EXPECT_NE(main_.texts[0].find("要删除吗?"), std::string::npos) << main_.texts[0];
  EXPECT_TRUE(formulas->Find(formula)) << "declined: the formula stays";
  EXPECT_EQ(main_stock_->HasDrawingTool(drawn), 1) << "and so does its tool";
  EXPECT_EQ(canvas_->GetSelectObject(), drawn);

  main_.answer = IDYES;
  // The result is 0 for both answers: after a no the tool must stay, after a yes it has already
  // gone with its formula. From here on this test uses formula and drawn just as addresses to look
  // up and does not dereference them.
  EXPECT_EQ(drawn->ConfirmDelete(), 0) << "the canvas must not delete it again";
  EXPECT_FALSE(formulas->Find(formula));
  EXPECT_EQ(main_stock_->HasDrawingTool(drawn), 0);
  EXPECT_EQ(canvas_->GetSelectObject(), nullptr);
  EXPECT_EQ(main_stock_->HasDrawingTool(user), 1) << "the user's tool is left alone";
}

TEST_F(ToolCanvasTest, ATrendLineIsPlacedDraggedCopiedAndDeletedWithTheMouseAndKeys) {
  const int from = last_ - 30, to = last_ - 20;
  ASSERT_GT(from, 0);
  // A click without a drag leaves no tool. (Each press is away from the last release: two
  // clicks on one spot would be a double click.)
  canvas_->SetToolKind(TOOL_KIND_TREND_LINE);
  Press(At(from - 8, 0.8));
  Release(At(from - 8, 0.8));
  EXPECT_TRUE(Lines().empty());

  // Pressed at one bar and released at another: the line joins them.
  canvas_->SetToolKind(TOOL_KIND_TREND_LINE);
  Press(At(from, 0.3));
  MoveTo(At(from, 0.3) + CPoint(3, 2));
  MoveTo(At((from + to) / 2, 0.5));
  MoveTo(At(to, 0.7));
  Release(At(to, 0.7));
  ASSERT_EQ(Lines().size(), 1u);
  CTrendLine* line = Lines()[0];
  TOOL_POINT ends[2];
  ASSERT_EQ(tooltests::EndPointsOf(line, ends), 2);
  EXPECT_EQ(BarOf(ends[0].stamp), from);
  EXPECT_EQ(BarOf(ends[1].stamp), to);
  // The share 0.3 lies above 0.7 on the screen, so the first point has the higher price.
  EXPECT_GT(ends[0].value, ends[1].value) << "from the upper to the lower point";

  // Grabbed in the middle it moves whole, bar by bar.
  canvas_->SetToolKind(0);
  canvas_->SetSelectObject(line);
  canvas_->RedrawAll();
  platform::test::PumpMessages();
  // The line runs from height 0.3 to 0.7, so at its middle bar it passes 0.5 and the press lands
  // on its body, away from both ends.
  const CPoint middle = At((from + to) / 2, 0.5);
  Press(middle);
  Shot(canvas_->GetSafeHwnd(), "trend_line_grabbed.png");
  MoveTo(middle + CPoint(4, 0));
  MoveTo(At((from + to) / 2 + 3, 0.5));
  Shot(canvas_->GetSafeHwnd(), "trend_line_mid_drag.png");
  // The drag image drawn twice leaves the back buffer as it was.
  CDC* back = canvas_->GetViewDrawDC();
  ASSERT_NE(back, nullptr);
  // The outline is XORed in, so one drawing flips the pixels under it and a second one flips them
  // back. The two calls must stay a pair: the drag is still running, and an odd number would leave
  // the buffer out of step with it.
  const std::vector<COLORREF> before = Pixels(back);
  line->DrawDragImage(back);
  EXPECT_NE(Pixels(back), before);
  line->DrawDragImage(back);
  EXPECT_EQ(Pixels(back), before);
  // Given back before the button goes up, because Release pumps messages and the canvas draws
  // again.
  canvas_->ReleaseViewDrawDC(back);
  Release(At((from + to) / 2 + 3, 0.5));
  // Read afresh, since ends still holds the places from before the drag. Three bars of mouse
  // movement must move both keys by three.
  tooltests::EndPointsOf(line, ends);
  EXPECT_EQ(BarOf(ends[0].stamp), from + 3);
  EXPECT_EQ(BarOf(ends[1].stamp), to + 3);

  // With Ctrl held, a press on the line makes a copy of it and the drag moves one of the two.
  canvas_->RedrawAll();
  platform::test::PumpMessages();
  // A point a quarter along the line, away from the last release.
  const CPoint p1 = line->ToScreen(ends[0], canvas_->GetXPoint()), p2 = line->ToScreen(ends[1], canvas_->GetXPoint());
  const CPoint on((3 * p1.x + p2.x) / 4, (3 * p1.y + p2.y) / 4);
  // If the point missed the line, the Ctrl press would make no copy and the count further down
  // would fail for a misleading reason.
  ASSERT_EQ(canvas_->FindObjectAtPoint(on.x, on.y, 0), line);
  // Ctrl goes down before the press and up after the release, so it is held for the whole drag.
  InjectKey(VK_CONTROL, true);
  Press(on);
  MoveTo(on + CPoint(0, 6));
  MoveTo(on + CPoint(0, 30));
  Release(on + CPoint(0, 30));
  InjectKey(VK_CONTROL, false);
  platform::test::PumpMessages();
  ASSERT_EQ(Lines().size(), 2u);
  TOOL_POINT a[2], b[2];
  // Which of the two lines stays and which one moves is left open; the checks ask for equal bars
  // and different prices.
  tooltests::EndPointsOf(Lines()[0], a);
  tooltests::EndPointsOf(Lines()[1], b);
  EXPECT_EQ(a[0].stamp, b[0].stamp) << "the drag was straight down";
  EXPECT_NE(a[0].value, b[0].value) << "one of them went down";

  // The selected one goes with the Delete key.
  CDrawObject* selected = canvas_->GetSelectObject();
  // The cast gives null for no selection as well as for another kind of object. After the Delete
  // key, selected is just an address to compare with.
  ASSERT_NE(dynamic_cast<CTrendLine*>(selected), nullptr);
  // Typed keys go to the window with the focus, so the canvas needs it before Delete is sent.
  canvas_->SetFocus();
  platform::test::InjectKeyPress(VK_DELETE);
  platform::test::PumpMessages();
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_NE(Lines()[0], selected);
  EXPECT_EQ(canvas_->GetSelectObject(), nullptr);
}

TEST_F(ToolCanvasTest, ARetracementIsDrawnWithItsTipAndShowsItsLabels) {
  const int from = last_ - 40, to = last_ - 12;
  ASSERT_GT(from, 0);
  canvas_->SetToolKind(TOOL_KIND_FIBO_RETRACEMENT);
  Press(At(from, 0.8));
  MoveTo(At(from, 0.8) + CPoint(3, -2));
  MoveTo(At((from + to) / 2, 0.5));
  MoveTo(At(to, 0.2));
  // Taken while the button is still down, because the picture is meant to show the tip of a
  // running drag.
  Shot(canvas_->GetSafeHwnd(), "retracement_tip_during_drag.png");
  Release(At(to, 0.2));
  CFibonacciRetracement* tool = nullptr;
  CObList* tools = main_stock_->GetToolList();
  for (POSITION pos = tools->GetHeadPosition(); pos;)
    if (auto* found = dynamic_cast<CFibonacciRetracement*>(tools->GetNext(pos))) tool = found;
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(BarOf(tool->GetStartKey()), from);
  EXPECT_EQ(BarOf(tool->GetEndKey()), to);
  EXPECT_LT(tool->GetStartPrice(), tool->GetEndPrice()) << "from a low to a high";
  EXPECT_EQ(tool->GetLabelsVisible(), 1);

  // The label modes, plain and extended to both sides.
  canvas_->SetToolKind(0);
  canvas_->SetSelectObject(nullptr);
  const struct {
    const char* name;
    int ratio, price, atRight, extend;
  } modes[] = {
      {"retracement_ratio_and_price.png", 1, 1, 0, 0},
      {"retracement_ratio_at_right.png", 1, 0, 1, 0},
      {"retracement_price_extended.png", 0, 1, 0, 1},
  };
  // Each pass sets all the switches, so nothing carries over from the row before. The style is
  // written directly, and the redraw brings it to the screen.
  for (const auto& m : modes) {
    tool->Style().lineColor = static_cast<int32_t>(RGB(230, 200, 40));
    tool->Style().showRatio = m.ratio;
    tool->Style().showPrice = m.price;
    tool->Style().labelsAtRight = m.atRight;
    tool->Style().extendLeft = tool->Style().extendRight = m.extend;
    canvas_->RedrawAll();
    platform::test::PumpMessages();
    Shot(canvas_->GetSafeHwnd(), m.name);
  }
  const CRect pane = price_pane_->GetChartRect();
  // The point tested is 2 pixels inside the pane's left edge, far from the bars the tool was drawn
  // over. It can be hit because the last row of modes left both extensions on, so that row has to
  // stay last.
  const int y = tool->ValueToY(tool->GetEndPrice());
  EXPECT_EQ(canvas_->FindObjectAtPoint(pane.left + 2, y, 0), tool) << "an extended line reaches the pane's edge";
}

TEST_F(ToolCanvasTest, RectanglesAndEllipsesAreDraggedOutOverTheCandles) {
  // A filled rectangle and a hollow ellipse, each dragged from corner to corner.
  const struct {
    int kind, fill, from, to;
    double top, bottom;
  } shapes[] = {{551, 1, last_ - 45, last_ - 25, 0.55, 0.92}, {552, 0, last_ - 22, last_ - 4, 0.15, 0.55}};
  std::vector<CCornerShape*> made;
  for (const auto& s : shapes) {
    canvas_->SetToolKind(s.kind);
    Press(At(s.from, s.top));
    MoveTo(At(s.from, s.top) + CPoint(3, 2));
    MoveTo(At((s.from + s.to) / 2, (s.top + s.bottom) / 2));
    MoveTo(At(s.to, s.bottom));
    Release(At(s.to, s.bottom));
    CCornerShape* shape = nullptr;
    CObList* tools = main_stock_->GetToolList();
    // The rectangle is still in the list when the ellipse is looked for, and both are CCornerShape
    // objects, so the kind has to match too.
    for (POSITION pos = tools->GetHeadPosition(); pos;)
      if (auto* found = dynamic_cast<CCornerShape*>(tools->GetNext(pos)); found && found->GetObjectKind() == s.kind) shape = found;
    ASSERT_NE(shape, nullptr) << s.kind;
    EXPECT_EQ(BarOf(shape->GetKey1()), s.from);
    EXPECT_EQ(BarOf(shape->GetKey2()), s.to);
    shape->Style().fill = s.fill;
    // Kept in the order of shapes, so made[1] is the ellipse that the hit tests at the end use.
    made.push_back(shape);
  }
  canvas_->SetToolKind(0);
  canvas_->SetSelectObject(nullptr);
  canvas_->RedrawAll();
  platform::test::PumpMessages();
  Shot(canvas_->GetSafeHwnd(), "shapes_filled_and_hollow.png");
  // A click inside the hollow ellipse's middle selects nothing; on its outline it does.
  const CPoint middle = At((shapes[1].from + shapes[1].to) / 2, (shapes[1].top + shapes[1].bottom) / 2);
  EXPECT_EQ(canvas_->FindObjectAtPoint(middle.x, middle.y, 0), nullptr);
  // At half height the ellipse reaches its right-hand bar. A corner of the dragged box would not
  // do, as the outline does not pass through it.
  const CPoint right = At(shapes[1].to, (shapes[1].top + shapes[1].bottom) / 2);
  EXPECT_EQ(canvas_->FindObjectAtPoint(right.x, right.y, 0), made[1]);
}

TEST_F(ToolCanvasTest, AThreePointToolTakesThreeClicks) {
  const int a = last_ - 40, b = last_ - 30, c = last_ - 18;
  ASSERT_GT(a, 0);
  canvas_->SetToolKind(TOOL_KIND_PITCHFORK);
  canvas_->SetToolCursor(TOOL_KIND_PITCHFORK);
  Press(At(a, 0.7));
  Release(At(a, 0.7));
  CHelpTool3rdPoint* tool = nullptr;
  CObList* tools = main_stock_->GetToolList();
  for (POSITION pos = tools->GetHeadPosition(); pos;)
    if (auto* found = dynamic_cast<CHelpTool3rdPoint*>(tools->GetNext(pos))) tool = found;
  ASSERT_NE(tool, nullptr) << "the first click places the tool";
  // The stage reads 1 after the first click, 2 after the second and 4 after the third. The same
  // pointer is used throughout, so the later clicks must add points to this tool and not make new
  // ones.
  EXPECT_EQ(tool->GetStage(), 1);
  // The button is up during these moves; the second point is set by the click at b, not by a drag.
  MoveTo(At((a + b) / 2, 0.5));
  MoveTo(At(b, 0.3));
  Press(At(b, 0.3));
  Release(At(b, 0.3));
  EXPECT_EQ(tool->GetStage(), 2);
  MoveTo(At((b + c) / 2, 0.5));
  MoveTo(At(c, 0.6));
  // The mouse is at the third place but has not clicked there yet, so the picture shows the tool
  // with two points fixed.
  Shot(canvas_->GetSafeHwnd(), "three_point_third_click.png");
  Press(At(c, 0.6));
  Release(At(c, 0.6));
  EXPECT_EQ(tool->GetStage(), 4);
  EXPECT_EQ(main_stock_->HasDrawingTool(tool), 1);
  EXPECT_EQ(BarOf(tool->GetPoint(0).stamp), a);
  EXPECT_EQ(BarOf(tool->GetPoint(1).stamp), b);
  EXPECT_EQ(BarOf(tool->GetPoint(2).stamp), c);
  EXPECT_LT(tool->GetPoint(0).value, tool->GetPoint(1).value) << "the second point is the higher";
}

}  // namespace
