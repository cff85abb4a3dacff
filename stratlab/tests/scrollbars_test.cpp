// The canvas view's scroll bar: thumb and grip drags, the thumb's geometry, the layout by
// chart mode, the bar-count edit, the buttons' commands, the date tip; and the data tip's
// placement beside the cursor.
#include <gtest/gtest.h>

#include <filesystem>

#include "chart_fixture.h"
#include "platform/testing/capture.h"
#include "stratlab/shell/scrolling/scrollbars.h"
#include "stratlab/shell/tips/charttooltip.h"

namespace charttests::scrollbars {
namespace {

namespace fs = std::filesystem;
using Request = CANVAS_SCROLL_REQUEST;

// Creates the folder on first use, so a capture can write its file there; an existing folder is no
// error.
fs::path ScreenshotDir() {
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  return dir;
}

// Starts each test with one realtime frame holding one canvas. Input goes in as window messages to
// the bar, and the results are read from the requests the canvas has collected.
class ScrollBarTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    frame_ = MakeFrame(CHARTMODE_REALTIME);
    // A fatal failure in SetUp keeps the test body from running, so the bodies use these pointers
    // without checking them again.
    ASSERT_NE(frame_, nullptr);
    canvas_ = frame_->CreateCanvas(1, 0);
    ASSERT_NE(canvas_, nullptr);
    view_ = frame_->GetActiveView();
    bar_ = view_->GetScrollBar();
    ASSERT_NE(bar_, nullptr);
  }

  // SIF_ALL sets range, page and position in one call, so the bar never works with a new range and
  // an old page.
  void SetScroll(int nMin, int nMax, int nPage, int nPos) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    info.nMin = nMin;
    info.nMax = nMax;
    info.nPage = static_cast<UINT>(nPage);
    info.nPos = nPos;
    bar_->SetScrollInfo(&info, TRUE);
  }
  // x is in the bar's client coordinates and may lie outside it, as in a drag past the end.
  // SendMessage returns only after the bar has handled the message, so a test can check the
  // outcome at once. A release passes flags 0 because the button is no longer down.
  void Mouse(UINT message, int x, UINT flags = MK_LBUTTON) {
    CRect client;
    bar_->GetClientRect(&client);
    bar_->SendMessage(message, flags, MAKELPARAM(x, client.Height() / 2));
  }
  // Returns copies in the order of arrival. The canvas goes on collecting until
  // ClearScrollRequests, so a second call also returns the earlier requests.
  std::vector<Request> Requests(Request::Kind kind) const {
    std::vector<Request> out;
    for (const Request& r : canvas_->GetScrollRequests())
      if (r.kind == kind) out.push_back(r);
    return out;
  }
  // The client width without the two arrow buttons.
  int TrackWidth() const {
    CRect client;
    bar_->GetClientRect(&client);
    return client.Width() - 2 * ::GetSystemMetrics(SM_CXHSCROLL);
  }

  TestFrame* frame_ = nullptr;
  CCanvas* canvas_ = nullptr;
  CCanvasViewWnd* view_ = nullptr;
  CHScrollBarExt* bar_ = nullptr;
};

TEST_F(ScrollBarTest, ThumbDragReportsEachNewPositionOnceAndNothingOnRelease) {
  SetScroll(0, 100, 20, 10);
  const CRect thumb = bar_->GetThumbRect();
  const int x0 = thumb.CenterPoint().x;
  ASSERT_EQ(bar_->HitTest(CPoint(x0, 5)), CHScrollBarExt::HT_THUMB);
  Mouse(WM_LBUTTONDOWN, x0);
  EXPECT_NE(bar_->GetDateTip(), nullptr) << "the date tip shows while the thumb is pressed";

  // Pixel steps smaller than one position: every position arrives once, in order.
  const int span = TrackWidth() * 5 / 100 + 2;
  // On a track 600 pixels wide, span is 600 * 5 / 100 + 2 = 32 pixels. A position takes about 6 of
  // them, so the drag crosses at least five positions, and the 2 extra pixels cover rounding.
  for (int dx = 1; dx <= span; ++dx) Mouse(WM_MOUSEMOVE, x0 + dx);
  Mouse(WM_MOUSEMOVE, x0 + span);  // no new position
  const std::vector<Request> moves = Requests(Request::HScroll);
  ASSERT_GE(moves.size(), 5u);
  for (size_t i = 0; i < moves.size(); ++i) {
    EXPECT_EQ(moves[i].code, SB_THUMBTRACK);
    // The drag starts at position 10, so the first report is 11. A skipped or repeated position
    // would shift every later entry and fail here.
    EXPECT_EQ(moves[i].value, 11 + static_cast<int>(i)) << "the canvas reads the track position back";
  }
  EXPECT_EQ(bar_->GetTrackPos(), moves.back().value);

  Mouse(WM_LBUTTONUP, x0 + span, 0);
  EXPECT_EQ(Requests(Request::HScroll).size(), moves.size()) << "the release sends nothing";
  EXPECT_EQ(bar_->GetDateTip(), nullptr);
  // Without a drag the track position is -1, which cannot be mistaken for the valid position 0.
  EXPECT_EQ(bar_->GetTrackPos(), -1);
  EXPECT_EQ(bar_->GetPressedPart(), 0);
}

TEST_F(ScrollBarTest, GripDragsAreLimitedToOneAndToTheRange) {
  struct Case {
    bool leftGrip;
    int direction;  // towards which side the grip is dragged, far past the end
    int page;
  };
  // Dragging a grip inwards shrinks the page to 1 at the least; dragging it outwards widens it to
  // 100 at the most, the size of the range set below.
  const Case cases[] = {{true, +1, 1}, {false, -1, 1}, {false, +1, 100}, {true, -1, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.leftGrip ? "left" : "right") << " grip, direction " << c.direction);
    // The canvas keeps its requests from case to case; without this, the check that pages were
    // sent could pass on those of the case before.
    canvas_->ClearScrollRequests();
    SetScroll(0, 100, 40, 30);
    bar_->GetThumbRect();
    const CRect thumb = bar_->GetThumbRect();
    // The right edge of a rectangle is exclusive, so right - 2 is one pixel inside the last
    // column, just as left + 1 is one inside the first.
    const int x0 = c.leftGrip ? thumb.left + 1 : thumb.right - 2;
    ASSERT_EQ(bar_->HitTest(CPoint(x0, 5)), c.leftGrip ? CHScrollBarExt::HT_LEFT_GRIP : CHScrollBarExt::HT_RIGHT_GRIP);
    Mouse(WM_LBUTTONDOWN, x0);
    // Three track widths go past either end from any starting point, so the page must stop at its
    // limit.
    Mouse(WM_MOUSEMOVE, x0 + c.direction * 3 * TrackWidth());
    // The release comes at the starting x, not where the drag ended. The last page request must
    // still be the limit, so the release may not resize the page by its own position.
    Mouse(WM_LBUTTONUP, x0, 0);
    const std::vector<Request> pages = Requests(Request::SetPage);
    ASSERT_FALSE(pages.empty());
    // The code names the grip: 0 for the left one, 1 for the right one.
    EXPECT_EQ(pages.back().code, c.leftGrip ? 0 : 1);
    EXPECT_EQ(pages.back().value, c.page);
    EXPECT_TRUE(Requests(Request::HScroll).empty());
  }
}

TEST_F(ScrollBarTest, ThumbIsAtLeastFifteenWideAndEndsFlushWithTheRightArrow) {
  CRect client;
  bar_->GetClientRect(&client);
  const int arrow = ::GetSystemMetrics(SM_CXHSCROLL);
  // One position in 10000 would give a thumb less than a pixel wide, so the minimum width decides
  // here.
  SetScroll(0, 10000, 1, 10000);
  const CRect thumb = bar_->GetThumbRect();
  EXPECT_GE(thumb.Width(), 15);
  EXPECT_EQ(thumb.right, client.right - arrow);
  SetScroll(0, 10000, 1, 0);
  EXPECT_EQ(bar_->GetThumbRect().left, client.left + arrow);
  // The thumb starts at this same x, yet the hit test gives the arrow: on the shared pixel the
  // arrow wins over the grip.
  EXPECT_EQ(bar_->HitTest(CPoint(client.left + arrow, 5)), CHScrollBarExt::HT_LEFT_ARROW);
  EXPECT_EQ(bar_->HitTest(CPoint(client.right - arrow, 5)), CHScrollBarExt::HT_RIGHT_ARROW);
  SetScroll(0, 0, 0, 0);  // an empty range: the thumb spans the track
  // One pixel more than TrackWidth(), which leaves out both arrows completely.
  EXPECT_EQ(bar_->GetThumbRect().Width(), TrackWidth() + 1);
}

TEST_F(ScrollBarTest, LayoutFollowsTheChartModeAndTheHostAbility) {
  legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
  struct Case {
    int mode;
    int extMode;
    int usage;
    unsigned ability;
    int left;          // the bar's left edge
    int rightMargin;   // the view's width less the bar's right edge
    bool countShown;
    bool zoomShown;
  };
  // Realtime and synthetic charts leave 35 pixels free on the left, which the 0x400 ability takes
  // away in the second row. The host mode gives the bar the full width until the extended mode is
  // on; the simple host row keeps only the zoom button and a margin of 36.
  const Case cases[] = {
      {CHARTMODE_REALTIME, 0, 0, 0, 35, 198, true, true},
      {CHARTMODE_REALTIME, 0, 0, 0x400, 0, 198, true, true},
      {CHARTMODE_SYNTHETIC, 0, 0, 0, 35, 198, true, true},
      {CHARTMODE_SIMULATION, 0, 0, 0, 0, 198, true, true},
      {CHARTMODE_HOST, 0, 0, 0, 0, 0, false, false},
      {CHARTMODE_HOST_SIMPLE, 1, 2, 0, 0, 36, false, true},
      {CHARTMODE_HOST, 1, 0, 0, 0, 198, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " ext " << c.extMode << " usage " << c.usage);
    host_.limitAbility = c.ability;
    // GetData() returns a reference, so the value outlasts the case; the last row's 0 is what the
    // loop leaves behind.
    data.nLibraryUsage = c.usage;
    TestFrame* frame = MakeFrame(c.mode);
    ASSERT_NE(frame, nullptr);
    frame->SetUseScrollExtMode(c.extMode);
    CCanvasViewWnd* view = frame->GetActiveView();
    CHScrollBarExt* bar = view->GetScrollBar();
    // The extended mode was set after the frame was made, so the layout has to be worked out again
    // before it is measured.
    bar->RecalcLayout();
    CRect client, rect;
    view->GetClientRect(&client);
    bar->GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates, while the expected edges are relative to the view.
    view->ScreenToClient(&rect);
    EXPECT_EQ(rect.left, c.left);
    EXPECT_EQ(client.right - rect.right, c.rightMargin);
    EXPECT_EQ(rect.Height(), 16);
    EXPECT_EQ(rect.bottom, client.bottom);
    EXPECT_EQ(bar->GetCompanion(ID_SCROLL_BAR_COUNT)->IsWindowVisible() != FALSE, c.countShown);
    EXPECT_EQ(bar->GetCompanion(ID_SCROLL_ZOOM)->IsWindowVisible() != FALSE, c.zoomShown);
    EXPECT_EQ(bar->GetCompanion(ID_SCROLL_APPLY_COUNT)->IsWindowVisible() != FALSE, c.countShown);
    ::DestroyWindow(frame->GetSafeHwnd());
  }
}

TEST_F(ScrollBarTest, BarCountRangeAndText) {
  CWnd* edit = bar_->GetCompanion(ID_SCROLL_BAR_COUNT);
  CString text;
  // The first argument is the maximum, the second the count, which is held between 0 and that
  // maximum: 80 becomes 50, and -3 below becomes 0.
  EXPECT_EQ(bar_->SetBarCountRange(50, 80), 0);
  edit->GetWindowText(text);
  EXPECT_EQ(text, "50") << "never above the maximum";
  EXPECT_EQ(bar_->GetMaxBarCount(), 50);
  bar_->SetBarCountRange(50, -3);
  edit->GetWindowText(text);
  EXPECT_EQ(text, "0");
  EXPECT_EQ(bar_->SetBarCountRange(0, 7), 0);
  // A refused maximum is returned as it was given. A result of 0 therefore does not tell success
  // from a refused maximum of 0.
  EXPECT_EQ(bar_->SetBarCountRange(-4, 7), -4);
  edit->GetWindowText(text);
  EXPECT_EQ(text, "0") << "a maximum below 1 changes nothing";
  EXPECT_EQ(bar_->GetMaxBarCount(), 50);
}

TEST_F(ScrollBarTest, ButtonsReachTheViewAndTheCanvas) {
  bar_->SetBarCountRange(500, 120);
  for (UINT id : {ID_SCROLL_FEWER_BARS, ID_SCROLL_MORE_BARS, ID_SCROLL_ZOOM, ID_SCROLL_ZOOM_BACK}) {
    CWnd* button = bar_->GetCompanion(id);
    // Sends what a real click sends to the parent: the id and notification in wParam, the button's
    // handle in lParam.
    view_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
  }
  const std::vector<Request> commands = Requests(Request::Command);
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[0].code, static_cast<int>(ID_SCROLL_FEWER_BARS));
  EXPECT_EQ(commands[3].code, static_cast<int>(ID_SCROLL_ZOOM_BACK));

  // Enter in the count edit applies its number and selects it.
  CWnd* edit = bar_->GetCompanion(ID_SCROLL_BAR_COUNT);
  edit->SetWindowText("75");
  edit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  std::vector<Request> counts = Requests(Request::BarCount);
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_EQ(counts[0].value, 75);
  // EM_GETSEL packs the start into the low word and the end into the high word; 0 to 2 covers both
  // digits of 75.
  DWORD selection = static_cast<DWORD>(edit->SendMessage(EM_GETSEL));
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_EQ(HIWORD(selection), 2);

  // 8101 maximises the view; the only view of a frame stays as it is.
  EXPECT_EQ(view_->GetScrollViewFlag(), 0);
  view_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_SCROLL_VIEW_TOGGLE, BN_CLICKED), 0);
  EXPECT_EQ(view_->GetScrollViewFlag(), 0);
  EXPECT_EQ(bar_->GetToggleState(), 0);
}

TEST_F(ScrollBarTest, AutoScrollHalvesToggleTheCanvasDirection) {
  CWnd* button = bar_->GetCompanion(ID_SCROLL_AUTO);
  auto click = [&](int x) {
    button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
    button->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
  };
  // 4 lies in the left half of the button and 22 in the right. Both clicks reach the canvas as
  // requests, even though it then stays still.
  click(4);
  click(22);
  const std::vector<Request> asked = Requests(Request::AutoScroll);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].code, 1) << "the left half";
  EXPECT_EQ(asked[1].code, 2) << "the right half";
  EXPECT_EQ(canvas_->GetAutoScroll(), 0u) << "a canvas without bars does not scroll";
}

TEST_F(ScrollBarTest, DateTipShowsTheVisibleRangeAboveTheThumb) {
  ASSERT_TRUE(canvas_->RequestChartData("cu2701", nullptr));
  // The request is only answered here; before this the canvas has no main series whose dates the
  // tip could show.
  host_.Deliver();
  ASSERT_NE(canvas_->GetMainStockObject(), nullptr);
  SetScroll(0, 300, 60, 150);
  const CRect thumb = bar_->GetThumbRect();
  Mouse(WM_LBUTTONDOWN, thumb.CenterPoint().x);
  CDateTipWnd* tip = bar_->GetDateTip();
  ASSERT_NE(tip, nullptr);
  CString text;
  tip->GetWindowText(text);
  // Both sides come from the same function, so this shows only that the tip uses it; the separator
  // check below makes sure that the text holds a range.
  EXPECT_EQ(text, MakeDateTipText(canvas_));
  EXPECT_NE(text.Find(" ~ "), -1);
  CRect tipRect, barRect;
  tip->GetWindowRect(&tipRect);
  bar_->GetWindowRect(&barRect);
  EXPECT_EQ(tipRect.bottom, barRect.top - 2);
  platform::test::PumpMessages();
  // The capture copies the screen, so everything must be painted first: the frame, then the tip on
  // top of it. The button stays down until the picture is taken, since the release removes the
  // tip.
  frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  tip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  platform::test::PumpMessages();
  CRect shot;
  view_->GetWindowRect(&shot);
  shot.top = shot.bottom - 120;
  EXPECT_TRUE(platform::test::CaptureScreenToPng((ScreenshotDir() / "scrollbar_datetip.png").string(), &shot));
  Mouse(WM_LBUTTONUP, thumb.CenterPoint().x, 0);
  EXPECT_EQ(bar_->GetDateTip(), nullptr);
}

TEST_F(ScrollBarTest, ReportGraphBarEndsBeforeItsFourButtons) {
  CWnd graph;
  ASSERT_TRUE(graph.CreateEx(0, AfxRegisterWndClass(0), "graph", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &parent_, 77));
  CChartHScrollBarExt bar;
  ASSERT_TRUE(bar.Create(&graph));
  EXPECT_EQ(bar.RecalcLayout(), 13);
  CRect rect;
  bar.GetWindowRect(&rect);
  graph.ScreenToClient(&rect);
  // The bar is 13 high, so its top is 200 - 13 = 187; four buttons of 18 take 72 from its right
  // end.
  EXPECT_EQ(rect, CRect(0, 187, 400 - 72, 200));
  const UINT ids[] = {ID_SCROLL_FEWER_BARS, ID_SCROLL_MORE_BARS, ID_SCROLL_ZOOM, ID_SCROLL_ZOOM_BACK};
  for (int i = 0; i < 4; ++i) {
    CRect button;
    bar.GetButton(i)->GetWindowRect(&button);
    graph.ScreenToClient(&button);
    // Button 2, for example, runs from 328 + 36 = 364 to 382, and button 3 ends at 400, flush with
    // the parent.
    EXPECT_EQ(button, CRect(328 + 18 * i, 187, 346 + 18 * i, 200)) << i;
    EXPECT_EQ(static_cast<UINT>(bar.GetButton(i)->GetDlgCtrlID()), ids[i]);
  }
  // The bar goes first because destroying the parent window would destroy its child windows too.
  bar.DestroyWindow();
  graph.DestroyWindow();
}

TEST(ChartToolTipPlacement, StaysOnTheMonitorAndOffTheCursor) {
  const CRect limit(0, 0, 1920, 1080);
  struct Case {
    CPoint cursor;
    int width, lines;
    CRect expected;
  };
  // The tip starts 10 right of and 20 below the cursor, is 20 wider than its text and 4 higher
  // than its lines. In the second row 1910 + 220 passes 1920, so left becomes 1700. In the last
  // row a tip pushed to 1020 through 1080 would cover the cursor at 1070, so it ends there and
  // starts at 1010.
  const Case cases[] = {
      {{100, 100}, 200, 3, CRect(110, 120, 330, 124 + 3 * 14)},  // beside the cursor
      {{1900, 100}, 200, 1, CRect(1700, 120, 1920, 138)},        // pushed left
      {{500, 1070}, 100, 4, CRect(510, 1020, 630, 1080)},        // pushed up, beside the cursor
      {{1900, 1070}, 200, 4, CRect(1700, 1010, 1920, 1070)},     // would cover it: ends at its height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cursor.x << "," << c.cursor.y);
    EXPECT_EQ(CChartToolTip::PlaceTip(c.cursor, c.width, c.lines, 14, limit), c.expected);
  }
  CStringArray lines;
  // Both kinds of line end split the text, and no carriage return stays on the first line.
  CChartToolTip::SplitLines("Open 1\r\nHigh 2\nLow 3", lines);
  ASSERT_EQ(lines.GetSize(), 3);
  EXPECT_EQ(lines[0], "Open 1");
  EXPECT_EQ(lines[2], "Low 3");
}

TEST_F(ScrollBarTest, DataTipNearTheScreenBottomEndsAtTheCursor) {
  CChartToolTip* tip = view_->GetDataTip();
  ASSERT_NE(tip, nullptr);
  const CSize screen(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  parent_.MoveWindow(screen.cx - 1000, screen.cy - 700, 1000, 700);
  platform::test::PumpMessages();
  CRect viewRect;
  view_->GetWindowRect(&viewRect);  // the view reaches the screen's corner, the bars beside it off the screen
  // Moves the parent by the gap still left between the view and the screen's corner: if the view
  // ends 30 pixels short of the right edge, the parent goes 30 further right.
  parent_.MoveWindow(screen.cx - 1000 + (screen.cx - viewRect.right), screen.cy - 700 + (screen.cy - viewRect.bottom),
                     1000, 700);
  platform::test::PumpMessages();
  // So close to the corner the tip fits neither to the right of the cursor nor below it, as in the
  // last placement case above.
  const CPoint cursor(screen.cx - 20, screen.cy - 12);
  // Moves the pointer itself, and the messages are pumped before Popup so that the move has been
  // handled by then.
  platform::test::InjectMouseMove(cursor.x, cursor.y);
  platform::test::PumpMessages();
  view_->UpdateDataTip("日期 2026/12/16\n开盘 71230\n最高 71580\n最低 71100\n收盘 71450");
  tip->Popup();
  tip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  platform::test::PumpMessages();
  tip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CRect rect;
  tip->GetWindowRect(&rect);
  EXPECT_TRUE(tip->IsWindowVisible());
  // The bottom edge is exclusive, so the cursor's own row stays free.
  EXPECT_EQ(rect.bottom, cursor.y) << "it does not cover the cursor";
  EXPECT_EQ(rect.right, screen.cx);
  // A loose lower bound of 10 pixels a line, so the check does not depend on the exact font
  // height.
  EXPECT_GT(rect.Height(), 5 * 10) << "five lines";
  CRect shot(rect.left - 60, rect.top - 40, screen.cx, screen.cy);
  EXPECT_TRUE(platform::test::CaptureScreenToPng((ScreenshotDir() / "datatip_bottom.png").string(), &shot));
  tip->Pop();
}

}  // namespace
}  // namespace charttests::scrollbars
