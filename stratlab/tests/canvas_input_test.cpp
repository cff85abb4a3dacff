// The canvas worked with the mouse and keys: the scroll bar's codes, automatic scrolling on
// the manual clock, the wheel and the typed bar count, zooming by step and by rectangle,
// presses that select, place and move tools, the choice among overlapping objects, the
// border drag, point tracking between canvases, the hover cross line, double clicks and keys.
#include <gtest/gtest.h>

#include "tool_points.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_property_sheet.h"
#include "stratlab/canvas/canvas_view.h"
#include "chart_fixture.h"
#include "formula_notices_fixture.h"
#include "stratlab/objects/stock.h"
#include "platform/clock.h"
#include "platform/winglobal.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/scrolling/scrollbars.h"
#include "stratlab/tools/boundary/boundary.h"
#include "stratlab/tools/lines/line_tools.h"
#include "stratlab/tools/temp/temp_tools.h"
#include "stratlab/tools/text/text_tool.h"

namespace canvas_input_test {

// A canvas whose choice list and settings sheet answer as the test says.
class InputCanvas : public CCanvas {
 public:
  std::vector<std::string> choices;
  // The command id the list returns. Zero stands for a dismissed list, so a canvas left at the
  // default picks nothing when objects overlap.
  UINT choiceAnswer = 0;
  // Cancel is the default answer, so a test that only counts openings in sheetRuns never reports a
  // confirmed sheet.
  int sheetAnswer = IDCANCEL;
  int sheetRuns = 0;

  // Takes the place of the popup list. It copies the entry texts in menu order, replacing those of
  // the call before, and checks that entry i carries command id 28000 + i. An answer of 28002
  // therefore picks the third entry.
  UINT TrackChoiceMenu(CMenu& menu, CPoint) override {
    choices.clear();
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
      CString text;
      menu.GetMenuString(i, text, MF_BYPOSITION);
      choices.emplace_back(static_cast<LPCSTR>(text));
      EXPECT_EQ(menu.GetMenuItemID(i), 28000u + static_cast<UINT>(i));
    }
    return choiceAnswer;
  }
  int RunCanvasPropertySheet(CCanvasPropertySheet&) override {
    ++sheetRuns;
    return sheetAnswer;
  }
};

class InputFrame : public charttests::TestFrame {
 public:
  // The cast is unchecked. It holds because NewCanvasObject below makes an InputCanvas for this
  // frame, and it would go wrong if that override were removed.
  InputCanvas* Input(int i) { return static_cast<InputCanvas*>(static_cast<CCanvas*>(Canvas(i))); }

 protected:
  CCanvas* NewCanvasObject() override { return new InputCanvas; }
};

// A main window that answers the message boxes, for as long as the scope lives.
struct AnsweringScope {
  charttests::AnsweringMainWnd window;
  CWnd* saved;
  // The old main window is saved in the initializer list, before the body puts the answering
  // window in its place. The window is created first, so the application gets a pointer to one
  // that already has a handle.
  AnsweringScope() : saved(charttests::App().m_pMainWnd) {
    window.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    charttests::App().m_pMainWnd = &window;
  }
  // The destructor body runs before the member window is destroyed, so the application has its old
  // main window back by the time the answering one goes away.
  ~AnsweringScope() { charttests::App().m_pMainWnd = saved; }
};

class CanvasInputTest : public charttests::ChartTest {
 protected:
  // Makes the frame, its first canvas and the loaded symbol. Any failed step gives null, which is
  // why the tests assert on the result before using it. It also sets frame_, so it has to run
  // before LoadInNewView.
  InputCanvas* Load(const char* code = "cu2701", int nCount = 300) {
    frame_ = MakeFrame<InputFrame>(CHARTMODE_REALTIME);
    return frame_ ? LoadInto(static_cast<InputCanvas*>(frame_->CreateCanvas(1, 0)), code, nCount) : nullptr;
  }
  // A canvas in a new view of the frame (command 8076), with its symbol loaded.
  InputCanvas* LoadInNewView(const char* code, int nCount) {
    // The command makes the new view the active one, and the canvas is then fetched through
    // GetActiveView. The frame must exist already, as frame_ is not checked here.
    frame_->SendMessage(WM_COMMAND, 8076, 0);
    CCanvasViewWnd* view = frame_->GetActiveView();
    return view ? LoadInto(static_cast<InputCanvas*>(view->GetCanvas()), code, nCount) : nullptr;
  }
  // Shared by both loaders: it fills in the request, changes the symbol, hands over the host's
  // answers and redraws. Null comes back for a null canvas, a refused symbol or a load that ends
  // without a main stock.
  InputCanvas* LoadInto(InputCanvas* canvas, const char* code, int nCount) {
    if (!canvas) return nullptr;
    // The request is edited in place through the pointer, and before ChangeMainCode, so that the
    // load started there uses these settings and this bar count.
    CHART_REQUEST_INFO& request = canvas->GetChartPropertyP()->request;
    request.chartkind = 0;
    request.bongjugi_kind = 1;
    request.bongjugi = 300;
    request.bongcount = nCount;
    if (!canvas->ChangeMainCode(code)) return nullptr;
    // One delivery can leave further requests pending, so the loop goes on until none is left. The
    // limit of ten keeps a load that never settles from hanging the test; the main stock check
    // then reports it as null.
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    if (!canvas->GetMainStock()) return nullptr;
    canvas->RedrawAll();
    return canvas;
  }
  static CHScrollBarExt* Bar(CCanvas* canvas) { return canvas->GetViewWnd()->GetScrollBar(); }
  // Index of the leftmost bar in view. It is read afresh at each call, so a difference of two
  // calls measures how far the view moved between them.
  static int First(CCanvas* canvas) {
    int first = 0, last = 0;
    canvas->GetXPoint()->GetViewIndexRange(first, last);
    return first;
  }
  static int Last(CCanvas* canvas) {
    int first = 0, last = 0;
    canvas->GetXPoint()->GetViewIndexRange(first, last);
    return last;
  }
  // A point at the column of the bar of the index, in the middle of the main pane, or with
  // bAbove near its top, above the candles.
  static CPoint AtBar(CCanvas* canvas, int nIndex, bool bAbove = false) {
    // The column is found through the bar's time stamp, not from the spacing. nIndex is not
    // checked against count, so it must be a valid index, and a bar scrolled out of view gives a
    // point outside the pane. The point is in the canvas's client coordinates, as Send expects.
    CXPoint* x = canvas->GetXPoint();
    int count = 0;
    const LONGLONG* stamps = x->GetDateTimeList(count);
    const CRect pane = canvas->GetSubCanvasAt(0)->GetChartRect();
    return CPoint(x->GetXOfDateTime(stamps[nIndex]), bAbove ? pane.top + 6 : pane.CenterPoint().y);
  }
  // SendMessage returns only after the handler has run, so a test can check the outcome on the
  // next line. The coordinates are packed into 16 bits each; a negative one keeps its bit pattern
  // and has to be read back as signed.
  static void Send(CWnd* wnd, UINT message, WPARAM wParam, CPoint point) {
    wnd->SendMessage(message, wParam, MAKELPARAM(point.x, point.y));
  }
  // Gives null if the price chart is of another type. The canvas must already have a main stock,
  // which Load guarantees for a canvas it returns.
  static CBasicChart* MainChart(CCanvas* canvas) {
    return dynamic_cast<CBasicChart*>(canvas->GetMainStock()->GetPriceChart());
  }

  InputFrame* frame_ = nullptr;
};

TEST_F(CanvasInputTest, ScrollBarCodesMoveTheViewByBarPageAndPixel) {
  InputCanvas* canvas = Load();
  ASSERT_NE(canvas, nullptr);
  CXPoint* x = canvas->GetXPoint();
  canvas->SetViewBarCount(20, 1);
  const int visible = x->GetVisibleBarCount();
  ASSERT_EQ(visible, 20);
  // Read after the bar count is set, since the spacing follows from it. The pixel cases below are
  // built on this value.
  const double spacing = x->GetBarSpacing();
  // Only the two pixel codes use pos; moved is the expected change of the first index. Rounding up
  // gives the smallest whole pixel count that covers three bars: with a spacing of 7.3, three bars
  // are 21.9 pixels and pos is 22, while 21 would fall short of the third bar.
  struct Case {
    UINT code;
    int pos;
    int moved;
  } cases[] = {{SB_LINELEFT, 0, -1},
               {SB_LINERIGHT, 0, 1},
               {SB_PAGELEFT, 0, -visible},
               {SB_PAGERIGHT, 0, visible},
               {kScrollPixelsLeft, static_cast<int>(std::ceil(3 * spacing)), -3},
               {kScrollPixelsRight, static_cast<int>(std::ceil(3 * spacing)), 3},
               {SB_ENDSCROLL, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Start in the middle of the data so that no move is cut at an end.
    x->ScrollBy(x->GetDataCount() / 2 - First(canvas));
    canvas->RedrawAll();
    const int before = First(canvas);
    // The code goes in the low word and the position in the high word, with the bar's handle in
    // lParam, as a real scroll bar control sends it.
    canvas->SendMessage(WM_HSCROLL, MAKEWPARAM(c.code, c.pos), reinterpret_cast<LPARAM>(Bar(canvas)->GetSafeHwnd()));
    EXPECT_EQ(First(canvas) - before, c.moved);
  }
  // At the left end a further step left changes nothing.
  x->ScrollBy(-First(canvas));
  canvas->RedrawAll();
  canvas->SendMessage(WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(Bar(canvas)->GetSafeHwnd()));
  EXPECT_EQ(First(canvas), 0);
}

TEST_F(CanvasInputTest, AutoScrollAtSpeedThreeMovesABarEvery312MillisecondsAndStopsAtTheEnd) {
  // The period halves with each speed step and the fraction is dropped: 2500 / 8 = 312.5 gives
  // 312, and 2500 / 128 = 19.53 gives 19.
  EXPECT_EQ(CCanvas::GetAutoScrollPeriod(0), 2500u);
  EXPECT_EQ(CCanvas::GetAutoScrollPeriod(3), 312u);
  EXPECT_EQ(CCanvas::GetAutoScrollPeriod(7), 19u);
  InputCanvas* canvas = Load();
  ASSERT_NE(canvas, nullptr);
  // The loading threads wait on the real clock; the timers run on the manual one from here.
  platform::ManualClock clock;
  CXPoint* x = canvas->GetXPoint();
  canvas->SetViewBarCount(30, 1);
  canvas->SendMessage(WM_COMMAND, 33062);  // speed step 3
  // One value holds both settings: the speed step in the high word and the direction in the low
  // word, where 0 means stopped, 1 left and 2 right.
  EXPECT_EQ(canvas->GetAutoScroll() >> 16, 3u);
  // ScrollBy takes a distance, so the wanted last index has the present one subtracted. The view
  // ends two bars before the end of the data: two periods use up that room, and the third finds
  // none left.
  x->ScrollBy(x->GetLastIndex() - 2 - Last(canvas));
  canvas->RedrawAll();
  const int start = First(canvas);
  canvas->SetAutoScroll(2);
  EXPECT_EQ(canvas->GetAutoScroll() & 0xFFFF, 2u);
  // One millisecond short of the period. Advancing the clock is followed by pumping the messages,
  // because the timer only acts once its message is dispatched.
  clock.AdvanceMs(311);
  platform::test::PumpMessages();
  EXPECT_EQ(First(canvas), start);
  clock.AdvanceMs(1);
  platform::test::PumpMessages();
  EXPECT_EQ(First(canvas), start + 1);
  // The second full period moves the view onto the last bar. The period after it cannot move any
  // further, and that is the one that ends the scrolling.
  clock.AdvanceMs(312);
  platform::test::PumpMessages();
  EXPECT_EQ(Last(canvas), x->GetLastIndex());
  clock.AdvanceMs(312);
  platform::test::PumpMessages();
  // Speed 3 in the high word with a zero low word: only the direction was cleared, so a later
  // start runs at the same pace.
  EXPECT_EQ(canvas->GetAutoScroll(), 3u << 16) << "the end of the data stops it, the speed stays";
  EXPECT_EQ(Last(canvas), x->GetLastIndex());

  // A direction that cannot move does not start; a scroll by hand stops a running one.
  canvas->SetAutoScroll(2);
  EXPECT_EQ(canvas->GetAutoScroll() & 0xFFFF, 0u);
  // The view stands at the right end, so the left is the direction that still has room.
  canvas->SetAutoScroll(1);
  EXPECT_EQ(canvas->GetAutoScroll() & 0xFFFF, 1u);
  canvas->SendMessage(WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(Bar(canvas)->GetSafeHwnd()));
  EXPECT_EQ(canvas->GetAutoScroll() & 0xFFFF, 0u);
  canvas->SetAutoScroll(1);
  canvas->SetAutoScroll(1);
  EXPECT_EQ(canvas->GetAutoScroll() & 0xFFFF, 0u) << "the same direction again stops it";
}

TEST_F(CanvasInputTest, WheelAndTypedCountsSetTheSpacingForTheBarCount) {
  InputCanvas* canvas = Load();
  ASSERT_NE(canvas, nullptr);
  CXPoint* x = canvas->GetXPoint();
  // The spacing is expected to be this width divided by the bar count, so every check below
  // compares against it.
  const int width = x->GetViewWidth() - 4;
  canvas->SetViewBarCount(40, 1);
  EXPECT_DOUBLE_EQ(x->GetBarSpacing(), width / 40.0);
  // The wheel counts from the scroll bar's page size, so the page is read from the bar and not
  // taken to be the 40 just asked for.
  const int page = Bar(canvas)->GetPageSize();
  // The turn sits in the high word as a signed 16-bit number. The cast to WORD keeps the bit
  // pattern of -120, which is 0xFF88, and the low word is left zero for no keys held.
  canvas->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_DOUBLE_EQ(x->GetBarSpacing(), static_cast<double>(width) / (page + 1)) << "towards the user: one more";
  // The page size is read again, since the turn before changed it. One bar fewer is counted from
  // this new value.
  const int more = Bar(canvas)->GetPageSize();
  canvas->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_DOUBLE_EQ(x->GetBarSpacing(), static_cast<double>(width) / (more - 1));
  canvas->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, 120), 0);
  EXPECT_DOUBLE_EQ(x->GetBarSpacing(), static_cast<double>(width) / (more - 1)) << "with a key held nothing";

  canvas->SetViewBarCount(1, 1);
  const double one = x->GetBarSpacing();
  // Makes sure the view really is at its smallest page. Without this, an unchanged spacing below
  // would not prove that the lower limit holds.
  ASSERT_EQ(Bar(canvas)->GetPageSize(), 1);
  canvas->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_DOUBLE_EQ(x->GetBarSpacing(), one) << "one bar shown: away from the user changes nothing";

  // The count typed into the frame's bar (message 4573): the left-anchored count stops at the data.
  canvas->SetViewBarCount(50, 1);
  // Puts the view near the right end, where fewer than 100 bars remain from the first one on. The
  // first index is read back afterwards, because a view of 50 bars may not scroll as far as asked.
  x->ScrollBy(x->GetLastIndex() - 20 - First(canvas));
  canvas->RedrawAll();
  const int first = First(canvas);
  // Asks for 100 bars, more than are left. If the first index were 250 out of 300 bars, the
  // spacing would be the width over 300 - 250 - 1 = 49, not over 100.
  canvas->SendMessage(WM_SCROLLBAR_SETPAGE, 1, 100);
  EXPECT_DOUBLE_EQ(x->GetBarSpacing(), static_cast<double>(width) / (x->GetDataCount() - first - 1));
}

TEST_F(CanvasInputTest, ZoomStepsByFifteenPercentAndARectanglePushesAScaleEntryThatUndoPops) {
  // The step is 15 percent of the visible bars, rounded half up and never less than 1. So 3 bars
  // give 0.45 and are raised to 1, 10 give 1.5 and become 2, 103 give 15.45 and become 15, and 110
  // give 16.5 and become 17.
  const struct {
    int visible, step;
  } steps[] = {{0, 1}, {1, 1}, {3, 1}, {6, 1}, {10, 2}, {20, 3}, {100, 15}, {103, 15}, {110, 17}};
  for (const auto& s : steps) EXPECT_EQ(CCanvas::GetZoomStep(s.visible), s.step) << s.visible;

  InputCanvas* canvas = Load();
  ASSERT_NE(canvas, nullptr);
  CXPoint* x = canvas->GetXPoint();
  const int width = x->GetViewWidth() - 4;
  canvas->SetViewBarCount(60, 1);
  // 15 percent of 60 is 9, which leaves 51 bars.
  canvas->SendMessage(WM_COMMAND, ID_SCROLL_FEWER_BARS);
  EXPECT_DOUBLE_EQ(x->GetBarSpacing(), width / 51.0);
  canvas->SendMessage(WM_COMMAND, ID_SCROLL_MORE_BARS);
  // The step out is worked out from the new count: 15 percent of 51 is 7.65, rounded to 8, so the
  // view goes to 59 bars and not back to 60. Fewer and more are not exact opposites.
  const int visible = 51;
  EXPECT_DOUBLE_EQ(x->GetBarSpacing(), static_cast<double>(width) / (visible + CCanvas::GetZoomStep(visible)));

  // The zoom rectangle: armed by 8095, drawn with the button held, applied on release.
  canvas->SetViewBarCount(80, 1);
  // Kept so that the undo at the end can be compared with the spacing from before the rectangle.
  const double spacing = x->GetBarSpacing();
  canvas->SendMessage(WM_COMMAND, ID_SCROLL_ZOOM);
  EXPECT_EQ(canvas->GetToolKind(), TOOL_KIND_ZOOM_RECT);
  // Both bars lie well inside the 80 in view, so the drag has no reason to scroll. The zoomed view
  // includes both of them, 41 bars in all.
  const int from = First(canvas) + 20, to = First(canvas) + 60;
  CPoint a = AtBar(canvas, from), b = AtBar(canvas, to);
  // AtBar gives both points the same height. Moving them 40 pixels apart each way makes a real
  // rectangle, not a flat line.
  a.y -= 40;
  b.y += 40;
  Send(canvas, WM_LBUTTONDOWN, MK_LBUTTON, a);
  Send(canvas, WM_MOUSEMOVE, MK_LBUTTON, b);
  const std::string dir = std::string(SCREENSHOT_DIR) + "/input";
  std::filesystem::create_directories(dir);
  // The picture has to be taken before the release, while the rectangle is still on the canvas.
  EXPECT_TRUE(platform::test::CaptureWindowToPng(canvas->GetSafeHwnd(), dir + "/zoom_rectangle.png"));
  Send(canvas, WM_LBUTTONUP, 0, b);
  CBasicChart* chart = MainChart(canvas);
  // An assertion, since the next line reads the tail entry and needs the stack to hold one.
  ASSERT_EQ(chart->GetScaleStack()->GetCount(), 1);
  EXPECT_EQ(static_cast<const SCALE_STATE*>(chart->GetScaleStack()->GetTail())->depth, 1);
  EXPECT_EQ(First(canvas), from);
  EXPECT_EQ(Last(canvas), to);
  EXPECT_NE(canvas->GetToolKind(), TOOL_KIND_ZOOM_RECT) << "the tool mode ends with the release";

  canvas->SendMessage(WM_COMMAND, ID_SCROLL_ZOOM_BACK);
  EXPECT_EQ(chart->GetScaleStack()->GetCount(), 0);
  // The undo restores the spacing itself, not just about the same number of bars.
  EXPECT_DOUBLE_EQ(x->GetBarSpacing(), spacing);
}

TEST_F(CanvasInputTest, PressesSelectPlaceAndCopyToolsWithinTheLoadedBars) {
  InputCanvas* canvas = Load();
  ASSERT_NE(canvas, nullptr);
  CXPoint* x = canvas->GetXPoint();
  CStock* main = canvas->GetMainStock();
  canvas->SetViewBarCount(60, 1);
  x->ScrollBy(x->GetLastIndex() - Last(canvas));  // the blank bars on the right are in view
  canvas->RedrawAll();

  // Outside every pane the press only clears the selection.
  canvas->SetSelectObject(MainChart(canvas));
  // The x axis strip belongs to no pane, so a point two pixels above its lower edge is outside
  // them all while still on the canvas.
  const CRect axis = canvas->GetXScaleObject()->GetPaneRect();
  Send(canvas, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(axis.CenterPoint().x, axis.bottom - 2));
  EXPECT_EQ(canvas->GetSelectObject(), nullptr);

  // A horizontal line placed on a loaded bar; none on the blank bars after the last one.
  auto place = [&](int nIndex) {
    // Drags out one tool and returns how many were added. The kind is set on every call, because a
    // finished placement may end the tool mode. The point lies above the candles, so that the
    // press does not meet the price chart, and the drag runs 40 pixels right and 4 down.
    canvas->SetToolKind(TOOL_KIND_TREND_LINE);
    const size_t before = static_cast<size_t>(main->GetToolList()->GetCount());
    const CPoint at = AtBar(canvas, nIndex, true);
    Send(canvas, WM_LBUTTONDOWN, MK_LBUTTON, at);
    Send(canvas, WM_MOUSEMOVE, MK_LBUTTON, at + CPoint(40, 4));
    Send(canvas, WM_LBUTTONUP, 0, at + CPoint(40, 4));
    return static_cast<size_t>(main->GetToolList()->GetCount()) - before;
  };
  // The index list runs on past the last real bar. The first placement below relies on at least
  // two blank bars there, since AtBar does not check its index.
  const int lastReal = x->FindIndex(x->GetLastRealDateTime());
  EXPECT_EQ(place(lastReal + 2), 0u) << "a blank bar on the right";
  EXPECT_EQ(place(lastReal - 30), 1u);
  // A new tool is added at the end of the list, so the tail is the line just placed.
  auto* line = dynamic_cast<CTrendLine*>(main->GetToolList()->GetTail());
  ASSERT_NE(line, nullptr);

  // Ctrl and a press on the line move a copy; the pressed line stays where it was.
  TOOL_POINT original[2];
  // The end points are taken as time and price, not as pixels, so the comparison after the drag
  // does not depend on how the canvas is drawn then.
  line->GetEndPoints(&original[0].stamp, &original[0].value, &original[1].stamp, &original[1].value);
  const CPoint onLine = line->ToScreen(original[0], x);
  // With no tool kind set, the next press picks up the object under it. With the trend line kind
  // still on, it could start another line.
  canvas->SetToolKind(0);
  Send(canvas, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, onLine);
  // Straight down by 25 pixels, so only the price of the copy should change.
  Send(canvas, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, onLine + CPoint(0, 25));
  Send(canvas, WM_LBUTTONUP, 0, onLine + CPoint(0, 25));
  ASSERT_EQ(main->GetToolList()->GetCount(), 2);
  TOOL_POINT after[2];
  line->GetEndPoints(&after[0].stamp, &after[0].value, &after[1].stamp, &after[1].value);
  // The pressed line must keep both its time and its price. Had the original moved and the copy
  // stayed behind, the count of two would still be right, and only this check would show it.
  EXPECT_EQ(after[0].stamp, original[0].stamp);
  EXPECT_DOUBLE_EQ(after[0].value, original[0].value);
  auto* copy = dynamic_cast<CTrendLine*>(main->GetToolList()->GetTail());
  ASSERT_NE(copy, nullptr);
  TOOL_POINT moved[3];
  tooltests::EndPointsOf(copy, moved);
  // Pixels grow downwards and prices upwards, so a copy dragged down has the smaller value.
  EXPECT_LT(moved[0].value, original[0].value) << "the copy went down with the pointer";
}

TEST_F(CanvasInputTest, OverlappingObjectsOpenTheChoiceListInCategoryNameAndNumberOrder) {
  InputCanvas* canvas = Load();
  ASSERT_NE(canvas, nullptr);
  CStock* main = canvas->GetMainStock();
  CXPoint* x = canvas->GetXPoint();
  const int at = x->FindIndex(x->GetLastRealDateTime()) - 10;
  const CPoint point = AtBar(canvas, at, true);
  // Three horizontal lines through the point, above the candles.
  CBasicChart* chart = MainChart(canvas);
  for (int i = 0; i < 3; ++i) {
    // All three lines are made at the same point and so at the same price, which puts every one of
    // them under the later press. They come from direct calls with no mouse message, and EndDrag
    // below finishes each one.
    auto* line = dynamic_cast<CHorizontalLine*>(chart->CreateToolObject(canvas->GetSubCanvasAt(0), TOOL_KIND_HORZ_LINE,
                                                                  point.x, point.y));
    ASSERT_NE(line, nullptr);
    line->EndDrag(nullptr);
  }
  canvas->RedrawAll();
  canvas->SetSelectObject(nullptr);
  HGLOBAL block = nullptr;
  // The hits come back in a global memory block that the caller owns: it is locked to read the
  // pointers, then unlocked and freed. The objects themselves stay with the canvas.
  const int count = canvas->CollectObjectsAtPoint(point.x, point.y, &block);
  ASSERT_EQ(count, 3);
  auto* hits = static_cast<CDrawObject**>(::GlobalLock(block));
  // Strictly rising numbers also show that no object was collected twice.
  for (int i = 0; i + 1 < count; ++i) EXPECT_LT(hits[i]->GetObjectNumber(), hits[i + 1]->GetObjectNumber());
  // Handed over in the wrong order on purpose: third line, first line, chart. Sorted, the chart
  // leads by its category, and the two lines, alike in category and name, follow by number.
  CDrawObject* mixed[] = {hits[2], hits[0], chart};
  std::qsort(mixed, 3, sizeof mixed[0], &CCanvas::CompareObjectsForMenu);
  EXPECT_EQ(mixed[0], chart) << "price charts come before tools";
  EXPECT_EQ(mixed[1], hits[0]);
  ::GlobalUnlock(block);
  ::GlobalFree(block);

  canvas->choiceAnswer = 28002;
  Send(canvas, WM_LBUTTONDOWN, MK_LBUTTON, point);
  Send(canvas, WM_LBUTTONUP, 0, point);
  // The three names differ only in the number, so the number alone settles the order here.
  const std::vector<std::string> listed = {"数据转换水平线:#1", "数据转换水平线:#2", "数据转换水平线:#3"};
  EXPECT_EQ(canvas->choices, listed);
  ASSERT_NE(canvas->GetSelectObject(), nullptr);
  EXPECT_EQ(canvas->GetSelectObject()->GetDisplayName(), "数据转换水平线:#3");

  Send(canvas, WM_LBUTTONUP, 0, point);

  // A dismissed list selects nothing and starts no cross line.
  canvas->SetSelectObject(nullptr);
  // The same press as before, now with the list dismissed. The three checks below cover the
  // selection, the tool kind and the tool count, so a press that fell through to another action
  // would show up in one of them.
  canvas->choiceAnswer = 0;
  Send(canvas, WM_LBUTTONDOWN, MK_LBUTTON, point);
  EXPECT_EQ(canvas->GetSelectObject(), nullptr);
  EXPECT_EQ(canvas->GetToolKind(), 0);
  EXPECT_EQ(main->GetToolList()->GetCount(), 3) << "nothing was placed";
}

TEST_F(CanvasInputTest, ADraggedBoundaryResizesTheUpperPaneWithinItsLimits) {
  InputCanvas* canvas = Load();
  ASSERT_NE(canvas, nullptr);
  CSubCanvas* lower = canvas->InsertSubCanvas(0, 1);
  ASSERT_NE(lower, nullptr);
  canvas->ResetPaneShares(1, 0);
  canvas->RedrawAll();
  CSubCanvas* upper = canvas->GetSubCanvasAt(0);
  // The rectangles are copies taken before any drag. The checks further down measure against this
  // starting layout even though the panes have moved by then.
  const CRect inner = upper->GetAxisInnerRect();
  const CRect start = upper->GetPaneRect();
  // A rectangle's bottom lies just past its last row, so one pixel less is the lowest row inside.
  // The assertion below makes sure the canvas counts it as border; otherwise the presses would
  // test something else.
  const CPoint border(inner.CenterPoint().x, inner.bottom - 1);
  ASSERT_TRUE(canvas->IsOnPaneBorder(border.x, border.y));

  // A press and release without a move leaves the panes as they were.
  Send(canvas, WM_LBUTTONDOWN, MK_LBUTTON, border);
  // While the button is down, the border line is the selected object. It is let go on release,
  // which the next checks rely on.
  ASSERT_NE(dynamic_cast<CBoundary*>(canvas->GetSelectObject()), nullptr);
  Send(canvas, WM_LBUTTONUP, 0, border);
  EXPECT_EQ(canvas->GetSelectObject(), nullptr);
  EXPECT_EQ(upper->GetPaneRect(), start);

  // The line keeps its distance to the mouse: 40 pixels up makes the pane 40 pixels shorter.
  Send(canvas, WM_LBUTTONDOWN, MK_LBUTTON, border);
  Send(canvas, WM_MOUSEMOVE, MK_LBUTTON, CPoint(border.x, border.y - 40));
  const std::string dir = std::string(SCREENSHOT_DIR) + "/tools/temporary";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(canvas->GetSafeHwnd(), dir + "/boundary_drag.png"));
  Send(canvas, WM_LBUTTONUP, 0, CPoint(border.x, border.y - 40));
  // One pixel of tolerance leaves room for rounding when the new height is applied.
  EXPECT_NEAR(upper->GetPaneRect().bottom, start.bottom - 40, 1);

  // Dragged far past the top, it stops 11 pixels below the pane's inner top.
  const CPoint moved(border.x, upper->GetAxisInnerRect().bottom - 1);
  // The first drag moved the border, so the point was taken from the pane as it is now. The old
  // border point would be 40 pixels off and miss it.
  Send(canvas, WM_LBUTTONDOWN, MK_LBUTTON, moved);
  ASSERT_NE(dynamic_cast<CBoundary*>(canvas->GetSelectObject()), nullptr);
  Send(canvas, WM_MOUSEMOVE, MK_LBUTTON, CPoint(border.x, start.top - 50));
  Send(canvas, WM_LBUTTONUP, 0, CPoint(border.x, start.top - 50));
  // The pane ends one line thickness below the place where the line stopped. With an inner top of
  // 20 and a thickness of 4, for example, its bottom would be at 20 + 11 + 4 = 35.
  EXPECT_NEAR(upper->GetPaneRect().bottom, upper->GetAxisInnerRect().top + 11 + CBoundary::GetThickness(), 1);
  // However far the drag went, the pane is still shown in its former mode and has some height
  // left.
  EXPECT_EQ(upper->GetDisplayMode(), 0);
  EXPECT_GT(upper->GetPaneRect().Height(), 0);
}

TEST_F(CanvasInputTest, TheCrossHairShowsTheTipsItsAxesAsk) {
  InputCanvas* canvas = Load();
  ASSERT_NE(canvas, nullptr);
  const std::string dir = std::string(SCREENSHOT_DIR) + "/tools/temporary";
  std::filesystem::create_directories(dir);
  const struct {
    // Axis mode 1 asks for the right tip, 2 for the left and 3 for both. Hiding the x axis takes
    // away the date tip and leaves the other two alone.
    int yAxisMode, xAxisHide;
    bool right, left, date;
  } cases[] = {
      {3, 0, true, true, true}, {1, 0, true, false, true}, {2, 0, false, true, true}, {3, 1, true, true, false}};
  for (const auto& c : cases) {
    // The settings are changed in place through the pointer, and the redraw puts them into effect
    // before the press makes the cross line.
    CANVAS_PROPERTY* property = canvas->GetCanvasPropertyP();
    property->info.YAxisMode = c.yAxisMode;
    property->info.XAxisHide = c.xAxisHide;
    canvas->RedrawAll();
    canvas->SetToolKind(TOOL_KIND_CROSS_LINE);
    const CPoint at = AtBar(canvas, canvas->GetXPoint()->GetDataCount() / 2);
    Send(canvas, WM_LBUTTONDOWN, MK_LBUTTON, at);
    auto* cross = dynamic_cast<CCrossLine*>(canvas->GetSelectObject());
    ASSERT_NE(cross, nullptr) << c.yAxisMode;
    EXPECT_EQ(cross->GetLineFlags(), 3);
    // The tips are checked after a move, when the cross line has already followed the pointer
    // once.
    Send(canvas, WM_MOUSEMOVE, MK_LBUTTON, at + CPoint(30, -20));
    EXPECT_EQ(cross->GetRightTip() != nullptr, c.right) << c.yAxisMode << c.xAxisHide;
    EXPECT_EQ(cross->GetLeftTip() != nullptr, c.left) << c.yAxisMode << c.xAxisHide;
    EXPECT_EQ(cross->GetDateTip() != nullptr, c.date) << c.yAxisMode << c.xAxisHide;
    if (c.yAxisMode == 3 && c.right && c.left && c.date) {
      // Any waiting paint is carried out first, so that the picture shows the cross line and its
      // tips in their present place.
      canvas->UpdateWindow();
      EXPECT_TRUE(platform::test::CaptureWindowToPng(canvas->GetParent()->GetSafeHwnd(), dir + "/cross_hair.png"));
    }
    Send(canvas, WM_LBUTTONUP, 0, at + CPoint(30, -20));
    // The release ends the cross line, so every round starts with nothing selected.
    EXPECT_EQ(canvas->GetSelectObject(), nullptr);
  }
}

TEST_F(CanvasInputTest, TheZoomRectangleZoomsToTheBarsItEncloses) {
  InputCanvas* canvas = Load();
  ASSERT_NE(canvas, nullptr);
  CXPoint* x = canvas->GetXPoint();
  const int n = x->GetDataCount();
  canvas->SetToolKind(TOOL_KIND_ZOOM_RECT);
  // The press comes 30 pixels above the middle of the pane and the release 30 below it, so the
  // rectangle is 60 pixels high and spans bars n - 40 to n - 20.
  const CPoint from = AtBar(canvas, n - 40), to = AtBar(canvas, n - 20) + CPoint(0, 30);
  // What the screen shows around the rectangle to be dragged out, before the drag.
  canvas->UpdateWindow();
  // Six pixels of margin on every side of the rectangle. The top is 30 + 6 above the middle, and
  // the right and bottom add 7 because those edges are not part of the area.
  const CRect area(from.x - 6, from.y - 36, to.x + 7, to.y + 7);
  // Reads what is really on the screen, so client coordinates are converted first. The parameter x
  // hides the CXPoint of the same name inside this function, as the loop variables below do.
  auto shown = [&](int x, int y) {
    CPoint p(x, y);
    canvas->ClientToScreen(&p);
    return platform::test::ReadPixel(p.x, p.y);
  };
  std::vector<COLORREF> before;
  // Stored row by row from the top left. The index in changed depends on exactly this order.
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) before.push_back(shown(x, y));
  Send(canvas, WM_LBUTTONDOWN, MK_LBUTTON, from - CPoint(0, 30));
  Send(canvas, WM_MOUSEMOVE, MK_LBUTTON, to);
  canvas->UpdateWindow();
  const std::string dir = std::string(SCREENSHOT_DIR) + "/tools/temporary";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(canvas->GetSafeHwnd(), dir + "/zoom_rectangle.png"));
  // The rectangle's outline from the pressed point to the pointer (within a pixel of the price
  // rounding), and nothing changed inside or outside it.
  auto changed = [&](int x, int y) {
    // In an area 32 pixels wide, the point two rows down and five columns across is entry 2 * 32 +
    // 5 = 69. Points outside the area have no entry, so callers must stay within it.
    return shown(x, y) != before[static_cast<size_t>(y - area.top) * area.Width() + (x - area.left)];
  };
  // Looks one pixel to each side of the expected edge: across the column for the vertical edges,
  // up and down for the horizontal ones. The margin of six keeps these lookups inside the saved
  // area.
  auto near = [&](int x, int y, bool across) {
    for (int d = -1; d <= 1; ++d)
      if (across ? changed(x + d, y) : changed(x, y + d)) return true;
    return false;
  };
  const int top = from.y - 30, bottom = to.y;
  // Each step along a side tests two opposite edges, so edges grows by two and outline by the
  // number of hits. The two are equal only if the line has no gap. The corners are left out by two
  // pixels.
  int outline = 0, edges = 0, inside = 0, outside = 0;
  for (int x = from.x + 2; x <= to.x - 2; ++x, edges += 2) outline += near(x, top, false) + near(x, bottom, false);
  for (int y = top + 2; y <= bottom - 2; ++y, edges += 2) outline += near(from.x, y, true) + near(to.x, y, true);
  // Starts four pixels in, clear of the outline and its one pixel of tolerance, so a changed pixel
  // here means the inside was painted over.
  for (int y = top + 4; y <= bottom - 4; ++y)
    for (int x = from.x + 4; x <= to.x - 4; ++x) inside += changed(x, y);
  // Outside the rectangle, the top and bottom rows of the area are compared, six pixels away from
  // the outline.
  for (int x = area.left; x < area.right; ++x) outside += changed(x, area.top) + changed(x, area.bottom - 1);
  EXPECT_EQ(outline, edges) << "the outline of the dragged rectangle";
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(outside, 0);
  Send(canvas, WM_LBUTTONUP, 0, to);
  int first = 0, last = 0;
  x->GetViewIndexRange(first, last);
  EXPECT_EQ(first, n - 40);
  EXPECT_EQ(last, n - 20);
}

TEST_F(CanvasInputTest, DraggingPastTheRightEdgeScrollsOneStepPerMove) {
  InputCanvas* canvas = Load();
  ASSERT_NE(canvas, nullptr);
  CXPoint* x = canvas->GetXPoint();
  canvas->SetViewBarCount(40, 1);
  x->ScrollBy(10 - First(canvas));
  canvas->RedrawAll();
  const int before = First(canvas);
  ASSERT_EQ(before, 10);
  const CRect chart = canvas->GetSubCanvasAt(0)->GetChartRect();
  // Called directly with a column three bar widths past the right edge. How far one call moves is
  // left open; the check is only that the view went to the right.
  canvas->ScrollToDragIndex(chart.right + static_cast<int>(3 * x->GetBarSpacing()));
  EXPECT_GT(First(canvas), before) << "one step towards the dragged point";
  const int after = First(canvas);
  canvas->ScrollToDragIndex(chart.CenterPoint().x);
  EXPECT_EQ(First(canvas), after) << "inside the view nothing scrolls";
}

TEST_F(CanvasInputTest, PointTrackingCommandsMoveTheLineOnAnotherCanvas) {
  InputCanvas* canvas = Load();
  ASSERT_NE(canvas, nullptr);
  CXPoint* x = canvas->GetXPoint();
  int count = 0;
  const LONGLONG* stamps = x->GetDateTimeList(count);
  const int at = x->FindIndex(x->GetLastRealDateTime()) - 5;
  // Time stamps pack the date above the lowest ten decimal digits and the time within them:
  // 120930000000 splits into 12 and 930000000. The time part is unsigned because a value such as
  // 2300000000 is too large for a LONG.
  const LONGLONG stamp = stamps[at];
  const LONG date = static_cast<LONG>(stamp / 10000000000LL);
  const ULONG time = static_cast<ULONG>(stamp % 10000000000LL);
  // The first argument is the step: 0 starts the line at the given bar, 1 moves it, 2 ends the
  // movement and 3 takes the line away.
  canvas->OnToolCommand(0, date, time);
  auto* line = dynamic_cast<CVerticalLine*>(canvas->GetTrackingLine());
  ASSERT_NE(line, nullptr);
  // The state is a character, '1' while the line is being moved and '0' once that has ended, so
  // comparing it with the number 0 or 1 would fail.
  EXPECT_EQ(canvas->GetTrackingState(), '1');
  EXPECT_EQ(line->GetDateTime(), stamp);
  const LONGLONG next = stamps[at + 2];
  canvas->OnToolCommand(1, static_cast<LONG>(next / 10000000000LL), static_cast<ULONG>(next % 10000000000LL));
  EXPECT_EQ(line->GetStartPoint().x, x->GetXOfDateTime(next));
  EXPECT_EQ(x->GetLastDateTime(), next) << "the cursor bar follows the line";
  canvas->OnToolCommand(2, static_cast<LONG>(next / 10000000000LL), static_cast<ULONG>(next % 10000000000LL));
  EXPECT_EQ(canvas->GetTrackingState(), '0');
  EXPECT_EQ(canvas->GetSelectObject(), nullptr);
  // Ending the movement lets go of the selection but keeps the line on the canvas. Only step 3
  // removes it.
  EXPECT_NE(canvas->GetTrackingLine(), nullptr);
  canvas->OnToolCommand(3, 0, 0);
  EXPECT_EQ(canvas->GetTrackingLine(), nullptr);
  // A bar left of the view scrolls it into view first.
  canvas->SetViewBarCount(30, 1);
  x->ScrollBy(x->GetLastIndex() - Last(canvas));
  canvas->RedrawAll();
  canvas->OnToolCommand(0, static_cast<LONG>(stamps[10] / 10000000000LL), static_cast<ULONG>(stamps[10] % 10000000000LL));
  // The bar has to be at or right of the first one in view. Where exactly it lands is left open.
  EXPECT_LE(First(canvas), 10);
}

TEST_F(CanvasInputTest, ATrackingLineDraggedOnOneCanvasIsFollowedOnTheOther) {
  InputCanvas* source = Load();
  ASSERT_NE(source, nullptr);
  // The same symbol and bar count as the first canvas, so a time stamp from one is found on the
  // other as well.
  InputCanvas* other = LoadInNewView("cu2701", 300);
  ASSERT_NE(other, nullptr);
  source->RedrawAll();
  other->RedrawAll();
  frame_->SendMessage(WM_COMMAND, 33078);  // point tracking within the frame
  // The command goes to the frame, and this makes sure it reached the source canvas. Without the
  // tracking kind, the press below would select or do something else.
  ASSERT_EQ(source->GetToolKind(), kTrackingToolKind);
  CXPoint* x = source->GetXPoint();
  const int at = x->FindIndex(x->GetLastRealDateTime()) - 8;
  int count = 0;
  const LONGLONG* stamps = x->GetDateTimeList(count);
  const CPoint press = AtBar(source, at);
  Send(source, WM_LBUTTONDOWN, MK_LBUTTON, press);
  // No message was sent to the other canvas itself. Its line exists only because the press on the
  // source was passed on.
  auto* followed = dynamic_cast<CVerticalLine*>(other->GetTrackingLine());
  ASSERT_NE(followed, nullptr) << "the other canvas starts its line";
  EXPECT_EQ(followed->GetDateTime(), stamps[at]);
  EXPECT_EQ(other->GetTrackingState(), '1');
  const CPoint moved = AtBar(source, at + 3);
  Send(source, WM_MOUSEMOVE, MK_LBUTTON, moved);
  // Only the source got the move; the other canvas is checked through its cursor bar, which must
  // stand on the same time stamp.
  EXPECT_EQ(other->GetXPoint()->GetLastDateTime(), stamps[at + 3]) << "its cursor bar follows";
  Send(source, WM_LBUTTONUP, 0, moved);
  EXPECT_EQ(other->GetTrackingState(), '0');
  EXPECT_EQ(source->GetSelectObject(), nullptr);
  // The release only ends the movement. The line on the other canvas stays until tracking as a
  // whole is ended here.
  CStratlabChart::EndTracking();
  EXPECT_EQ(other->GetTrackingLine(), nullptr) << "the end of tracking takes the lines away";
}

TEST_F(CanvasInputTest, TheHoverCrossLineStartsAfterTheAnchorAndEndsWhenThePointerLeaves) {
  InputCanvas* canvas = Load();
  ASSERT_NE(canvas, nullptr);
  canvas->GetCanvasPropertyP()->etc.AlwaysCrossLine = 1;
  const CPoint p = AtBar(canvas, canvas->GetXPoint()->GetDataCount() / 2 + 10);
  // Three moves are needed. The first starts nothing, the second is 20 pixels away and sets the
  // anchor, and the third, only 2 across and 3 down from there, brings up the line.
  Send(canvas, WM_MOUSEMOVE, 0, p);
  EXPECT_EQ(canvas->GetHoverObject(), nullptr);
  Send(canvas, WM_MOUSEMOVE, 0, p + CPoint(20, 0));  // far enough: an anchor
  EXPECT_EQ(canvas->GetHoverObject(), nullptr);
  CPoint screen = p + CPoint(22, 3);
  canvas->ClientToScreen(&screen);
  // The real pointer is put at the same place, in screen coordinates, because the timer checks
  // below go by where the pointer is and not by the last move message.
  platform::test::InjectMouseMove(screen.x, screen.y);
  Send(canvas, WM_MOUSEMOVE, 0, p + CPoint(22, 3));
  ASSERT_NE(canvas->GetHoverObject(), nullptr);
  const std::string dir = std::string(SCREENSHOT_DIR) + "/input";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(canvas->GetSafeHwnd(), dir + "/cross_line.png"));
  // The timer message is sent by hand, so the check runs at once without waiting for the timer.
  canvas->SendMessage(WM_TIMER, 355);
  EXPECT_NE(canvas->GetHoverObject(), nullptr) << "the pointer is still over the view";
  // A screen position off the canvas. No move message goes to the canvas, so only the timer can
  // notice that the pointer has left.
  platform::test::InjectMouseMove(1900, 1070);
  canvas->SendMessage(WM_TIMER, 355);
  EXPECT_EQ(canvas->GetHoverObject(), nullptr);
}

TEST_F(CanvasInputTest, DoubleClicksAndKeysActByTheSelection) {
  AnsweringScope answering;
  InputCanvas* canvas = Load();
  ASSERT_NE(canvas, nullptr);
  const CPoint empty = AtBar(canvas, canvas->GetXPoint()->GetDataCount() / 2);
  // Three pixels below the top of the chart area, so that the double click meets no candle and is
  // taken as one on empty space.
  const CPoint blank(empty.x, canvas->GetSubCanvasAt(0)->GetChartRect().top + 3);
  canvas->SetSelectObject(nullptr);
  Send(canvas, WM_LBUTTONDBLCLK, MK_LBUTTON, blank);
  // sheetRuns is never reset, so the expected numbers add up through the test.
  EXPECT_EQ(canvas->sheetRuns, 1) << "elsewhere the canvas settings open";
  canvas->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(canvas->sheetRuns, 2) << "Enter without a selection opens them too";

  frame_->SetChartMode(2);
  Send(canvas, WM_LBUTTONDBLCLK, MK_LBUTTON, blank);
  canvas->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  // Both the double click and Enter were sent, so a count still at 2 shows that neither opened the
  // settings.
  EXPECT_EQ(canvas->sheetRuns, 2) << "frame mode 2 takes neither";
  frame_->SetChartMode(CHARTMODE_REALTIME);

  // Delete by weight: a tool goes; with the tracking line selected only the hover line goes.
  CBasicChart* chart = MainChart(canvas);
  auto* line = dynamic_cast<CHorizontalLine*>(
      chart->CreateToolObject(canvas->GetSubCanvasAt(0), TOOL_KIND_HORZ_LINE, empty.x, empty.y));
  ASSERT_NE(line, nullptr);
  line->EndDrag(nullptr);
  // Delete acts on the selected object, not on what lies under the pointer, so the line is
  // selected explicitly.
  canvas->SetSelectObject(line);
  canvas->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(canvas->GetMainStock()->GetToolList()->GetCount(), 0);
  EXPECT_EQ(canvas->GetSelectObject(), nullptr);

  int count = 0;
  const LONGLONG* stamps = canvas->GetXPoint()->GetDateTimeList(count);
  canvas->OnToolCommand(0, static_cast<LONG>(stamps[count / 2] / 10000000000LL),
                        static_cast<ULONG>(stamps[count / 2] % 10000000000LL));
  // Starting the tracking line also selects it. Without this, the Delete below would have another
  // target and prove nothing about the line.
  ASSERT_EQ(canvas->GetSelectObject(), canvas->GetTrackingLine());
  canvas->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_NE(canvas->GetTrackingLine(), nullptr) << "the tracking line stays";
  EXPECT_EQ(CTextTool::GetClickStage(), 0);
}

TEST_F(CanvasInputTest, ADoubleClickOnThePriceLabelGoesToTheHostFirst) {
  InputCanvas* canvas = Load();
  ASSERT_NE(canvas, nullptr);
  // The price label needs this setting, and the redraw has to come before its rectangle is read.
  // An empty rectangle would put the double click somewhere else, hence the check below.
  canvas->GetCanvasPropertyP()->info.IsCurrent = 1;
  canvas->RedrawAll();
  CStock* main = canvas->GetMainStock();
  const CRect label = main->GetPriceTagRect(0);
  ASSERT_FALSE(label.IsRectEmpty());
  canvas->SetSelectObject(nullptr);
  // The host's answer decides who handles the double click: 1 means the host has dealt with it, 0
  // passes it on to the canvas.
  host_.labelAnswer = 1;
  Send(canvas, WM_LBUTTONDBLCLK, MK_LBUTTON, label.CenterPoint());
  EXPECT_EQ(host_.Count(1), 1);
  EXPECT_EQ(canvas->sheetRuns, 0) << "the host took it";
  host_.labelAnswer = 0;
  Send(canvas, WM_LBUTTONDBLCLK, MK_LBUTTON, label.CenterPoint());
  // The count adds up over both double clicks, so 2 shows that the host was asked again before the
  // settings opened.
  EXPECT_EQ(host_.Count(1), 2);
  EXPECT_EQ(canvas->sheetRuns, 1) << "declined by the host, the canvas settings open";
}

TEST_F(CanvasInputTest, DeleteOnTheMainPriceChartAsksFirst) {
  AnsweringScope scope;
  charttests::AnsweringMainWnd& answering = scope.window;
  InputCanvas* canvas = Load();
  ASSERT_NE(canvas, nullptr);
  canvas->SetSelectObject(MainChart(canvas));
  // The box opens and is answered while the key message is still being handled, so the answer has
  // to be set beforehand.
  answering.answer = IDNO;
  canvas->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
  // An assertion, because the next line reads the first text and needs exactly one box to have
  // been shown.
  ASSERT_EQ(answering.texts.size(), 1u);
  // Only the fixed beginning of the question is looked for, since more text follows the bracket.
  EXPECT_NE(answering.texts[0].find("所要删除的基本图表("), std::string::npos) << answering.texts[0];
  EXPECT_EQ(canvas->GetStockCount(), 1) << "declined: the chart stays";
  EXPECT_EQ(canvas->GetSelectObject(), MainChart(canvas));
  answering.answer = IDYES;
  canvas->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(canvas->GetSelectObject(), nullptr);
  MSG message;
  // The removal is requested by a message still waiting in the queue, so the canvas has not been
  // removed yet and the request itself is checked. The message is left in place, and the filter
  // lets through only this one kind for the frame's window.
  EXPECT_TRUE(::PeekMessage(&message, frame_->GetSafeHwnd(), WM_CANVAS_FRAME_NOTIFY, WM_CANVAS_FRAME_NOTIFY, PM_NOREMOVE))
      << "the frame is asked to remove the canvas";
}

}  // namespace canvas_input_test
