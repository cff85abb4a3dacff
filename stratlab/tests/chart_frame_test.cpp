// The chart frame: creation and its first view, the host settings asked once, views and
// canvases through commands and messages, the shared bitmap's sizes, and drawing tools.
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "stratlab/shell/process_state.h"

namespace charttests {
namespace {

// Drives chart frames by the commands and window messages they get while running, then reads the
// result back from the frame, its splitter, its views and the fixture's host. A new frame starts
// with one view and no canvas, and later steps add or close them. Close and activate messages
// carry the canvas pointer as LPARAM. The frame list, the time zones and the tracking mode are
// static or process-wide, so one frame's action can show in another. A code change needs the
// host's delivery before the canvas's series can be read.
TEST_F(ChartTest, CreationMakesOneActiveViewAndListsOnlyWindowModeFrames) {
  CStratlabChart orphan;
  CHART_CREATE_INFO bad;
  // The handle is an invented value, so Create has to turn it down and return false instead of
  // attaching to it.
  bad.hParent = reinterpret_cast<HWND>(0x7654321);
  EXPECT_FALSE(orphan.Create(bad)) << "a parent that is no window";

  TestFrame* real = MakeFrame(7);  // unknown modes are real-time charts
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(real->GetChartMode(), CHARTMODE_REALTIME);
  // The mask is WS_CHILD, WS_VISIBLE and WS_CLIPCHILDREN together (0x40000000, 0x10000000 and
  // 0x02000000). Comparing with the whole mask demands all three bits, where a plain nonzero test
  // would pass with one.
  EXPECT_EQ(real->GetStyle() & 0x52000000u, 0x52000000u);
  // The parent must clip its children as well, or its own painting could draw over the chart.
  EXPECT_TRUE(parent_.GetStyle() & WS_CLIPCHILDREN);
  ASSERT_NE(real->GetActiveView(), nullptr);
  EXPECT_TRUE(real->GetActiveView()->GetActiveState());
  EXPECT_EQ(real->GetSplitter()->GetViewCount(), 1);
  EXPECT_EQ(real->GetCanvasCount(), 0) << "canvases come through the interface";

  TestFrame* hosted = MakeFrame(CHARTMODE_HOST);
  ASSERT_NE(hosted, nullptr);
  ASSERT_EQ(CStratlabChart::GetFrameList().GetSize(), 1);
  EXPECT_EQ(CStratlabChart::GetFrameList()[0], real);
  // The count and the list differ: the orphan object is still in scope beside the two created
  // frames and the count is 3, while the list holds just the real-time frame.
  EXPECT_EQ(CStratlabChart::GetFrameCount(), 3);

  CString title;
  real->GetWindowText(title);
  EXPECT_EQ(title, "图表");
  TestFrame* simulation = MakeFrame(CHARTMODE_SIMULATION);
  simulation->GetWindowText(title);
  EXPECT_EQ(title, "模拟");

  // The idle timer renews the title from the active canvas.
  real->CreateCanvas(1, 0)->SetTitleText("铜 日线");
  // Sending the timer message runs the handler before SendMessage returns, so the title can be
  // read at once without waiting for a real timer.
  real->SendMessage(WM_TIMER, 867, 0);
  real->GetWindowText(title);
  EXPECT_EQ(title, "铜 日线");
}

TEST_F(ChartTest, HostSettingsAreAskedOncePerProcessAndKept) {
  stratlab::ReleaseProcessLists();  // as a fresh process has them
  host_.timeZones = {{"北京时间", 28800}, {"纽约时间", -18000}};
  host_.number108 = 99;
  TestFrame* first = MakeFrame(CHARTMODE_REALTIME);
  // The host's answer changes between the two frames. If the second frame asked again, London
  // would replace the first list and the checks on names and values below would fail.
  host_.timeZones = {{"伦敦时间", 0}};
  TestFrame* second = MakeFrame(CHARTMODE_HOST);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(host_.Count(102), 1);
  EXPECT_EQ(host_.Count(107), 1);
  EXPECT_EQ(host_.Count(108), 1);
  // The first frame's answer to 102 is the process's time-zone list.
  const std::vector<stratlab::process::TimeZoneEntry>& zones = stratlab::process::TimeZones();
  // The size has to be asserted, not just expected, because the lines below index both entries.
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_EQ(zones[0].name, CString("北京时间"));
  EXPECT_EQ(zones[0].value, 28800);
  EXPECT_EQ(zones[1].name, CString("纽约时间"));
  EXPECT_EQ(zones[1].value, -18000);
  // The lookup goes through the second frame, which never got this list from the host itself. The
  // value 0 belongs to the later London answer and must be unknown.
  EXPECT_EQ(second->IsRegisteredObjectId(-18000), 1) << "the list is the process's";
  EXPECT_EQ(second->IsRegisteredObjectId(0), 0);
}

TEST_F(ChartTest, NewViewCommandAddsAViewWithAnEmptyCanvasWhereAllowed) {
  TestFrame* frame = MakeFrame(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(Command(frame, 8076));
  EXPECT_EQ(frame->GetSplitter()->GetViewCount(), 2);
  // Two views but one canvas: the view the frame was created with is still empty, and just the
  // added one got a canvas.
  ASSERT_EQ(frame->GetCanvasCount(), 1);
  CCanvasViewWnd* view = frame->GetActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetCanvas(), frame->Canvas(0));
  // View and canvas point at each other, and both directions must agree, since other code reaches
  // one from the other.
  EXPECT_EQ(frame->Canvas(0)->GetViewWnd(), view);
  char name[32] = {};
  ::GetClassName(frame->Canvas(0)->GetSafeHwnd(), name, sizeof name);
  EXPECT_STREQ(name, "CanvasWnd");
  EXPECT_EQ(frame->Canvas(0)->GetHost(), &host_) << "the canvas hands its host to the engine";

  frame->Canvas(0)->SetPendingRequests(1);
  EXPECT_FALSE(IsEnabled(frame, 8076)) << "while the active canvas waits for data";
  frame->Canvas(0)->SetPendingRequests(0);
  EXPECT_TRUE(IsEnabled(frame, 8076));

  TestFrame* simulation = MakeFrame(CHARTMODE_SIMULATION);
  EXPECT_FALSE(IsEnabled(simulation, 8076));
  // The message goes straight to the window although the command reads as disabled, so the handler
  // itself has to leave the view count at 1.
  simulation->SendMessage(WM_COMMAND, 8076, 0);
  EXPECT_EQ(simulation->GetSplitter()->GetViewCount(), 1) << "no new view in a simulation chart";
  // This value sits in process-wide data, not in a frame. Setting it disables the command even for
  // the real-time frame, where it was enabled a moment ago.
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 1;
  EXPECT_FALSE(IsEnabled(frame, 8076));
}

TEST_F(ChartTest, ApplyToAllNeedsMoreThanOneView) {
  TestFrame* frame = MakeFrame(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(IsEnabled(frame, 33040));
  // Setting the switch directly is refused too while there is one view; it stays 0 and raises
  // nothing.
  frame->SetApplyToAll(1);
  EXPECT_EQ(frame->GetApplyToAll(), 0);

  // Two commands give three views, of which the last two have canvases.
  ASSERT_TRUE(Command(frame, 8076));
  ASSERT_TRUE(Command(frame, 8076));
  ASSERT_TRUE(Command(frame, 33040));
  EXPECT_EQ(frame->GetApplyToAll(), 1);
  // Closing the canvas of a view with its view leaves one view: the switch falls back.
  frame->SendMessage(4534, 1, reinterpret_cast<LPARAM>(frame->Canvas(0)));
  // Canvas(0) is looked up anew here. The first close took the old head away, so index 0 now names
  // the other canvas, and the views go from three to two to one.
  frame->SendMessage(4534, 1, reinterpret_cast<LPARAM>(frame->Canvas(0)));
  EXPECT_EQ(frame->GetSplitter()->GetViewCount(), 1);
  EXPECT_EQ(frame->GetApplyToAll(), 0);
  EXPECT_FALSE(IsEnabled(frame, 33040));
}

TEST_F(ChartTest, ClosingTheOnlyViewsCanvasKeepsTheViewAndClearsTheCodeText) {
  TestFrame* frame = MakeFrame(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  CCanvasViewWnd* only = frame->GetActiveView();
  // The only view is empty, so the new canvas is shown in it at once; the next line relies on
  // that.
  ASSERT_NE(frame->CreateCanvas(1, 0), nullptr);
  ASSERT_EQ(only->GetCanvas(), frame->Canvas(0));
  host_.codeTexts.clear();  // the empty view's activation cleared it already

  frame->SendMessage(4534, 1, reinterpret_cast<LPARAM>(frame->Canvas(0)));
  EXPECT_EQ(frame->GetCanvasCount(), 0);
  EXPECT_EQ(frame->GetSplitter()->GetViewCount(), 1);
  EXPECT_EQ(frame->GetActiveView(), only);
  // The view outlives its canvas, so its pointer has to be reset to null rather than left at the
  // closed canvas.
  EXPECT_EQ(only->GetCanvas(), nullptr);
  ASSERT_EQ(host_.codeTexts.size(), 1u);
  EXPECT_EQ(host_.codeTexts[0], "");

  // The value is not the address of an object. The frame can only compare it with the canvases it
  // holds, and on finding no match it must send the host no further code text.
  frame->SendMessage(4534, 1, 0x1234);  // no canvas of this frame
  EXPECT_EQ(host_.codeTexts.size(), 1u);
}

TEST_F(ChartTest, CanvasesAreInsertedByViewNumber) {
  TestFrame* frame = MakeFrame(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(Command(frame, 8076));  // view 1
  ASSERT_TRUE(Command(frame, 8076));  // view 2
  CCanvas* atHead = frame->CreateCanvas(-1, 0);  // the active view shows a canvas: it waits
  CCanvas* beforeView2 = frame->CreateCanvas(0, 1);
  EXPECT_EQ(atHead->GetViewWnd(), nullptr);
  CObList& list = *frame->GetCanvasList();
  // The two commands made the canvases of views 1 and 2. With the two created here the order is
  // atHead, view 1's canvas, beforeView2, view 2's canvas, so index 2 is beforeView2 and the tail
  // belongs to view 2.
  ASSERT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.GetHead(), atHead);
  EXPECT_EQ(list.GetAt(list.FindIndex(2)), beforeView2) << "before the canvas of view 2";
  EXPECT_EQ(static_cast<CCanvas*>(list.GetTail())->GetViewWnd()->GetViewIndex(), 2);
}

TEST_F(ChartTest, StatusBarActivationShowsAWaitingCanvasAndDropsAnEmptyOne) {
  TestFrame* frame = MakeFrame(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->CreateCanvas(1, 0), nullptr);  // shown in the only view, without series
  CCanvas* waiting = frame->CreateCanvas(1, 0);
  // A view shows one canvas at a time. The second canvas is in the frame's list but has no view
  // until it is activated.
  ASSERT_EQ(waiting->GetViewWnd(), nullptr);
  CCanvasViewWnd* view = frame->GetActiveView();

  frame->SendMessage(1549, 0, reinterpret_cast<LPARAM>(waiting));
  EXPECT_EQ(view->GetCanvas(), waiting);
  EXPECT_EQ(waiting->GetViewWnd(), view);
  // The count drops from two to one because the canvas pushed out of the view is removed with the
  // swap. A pointer to it must not be used after the message.
  ASSERT_EQ(frame->GetCanvasCount(), 1) << "the replaced canvas had no series";
  EXPECT_EQ(frame->GetCanvasList()->GetHead(), waiting);

  ASSERT_TRUE(Command(frame, 8076));
  // The new view has taken the activation, so the second message has to move it back to the view
  // that already shows the canvas, not show the canvas in the new one.
  ASSERT_NE(frame->GetActiveView(), view);
  frame->SendMessage(1549, 0, reinterpret_cast<LPARAM>(waiting));
  EXPECT_EQ(frame->GetActiveView(), view) << "a canvas with a view activates that view";
  EXPECT_TRUE(view->GetActiveState());
}

// In window mode a request that fits the minimum gets the minimum. Otherwise the size grows from
// there by 200 x 100 until it is larger than the request: 2000 x 1100 gives 1920 + 200 by 1080 +
// 100, or 2120 x 1180. A request of exactly 2120 x 1180 takes one more step, to 2320 x 1280.
// Outside window mode the request comes back unchanged, even below the minimum.
TEST(SharedBitmapSize, GrowsInStepsPastTheScreenAndNeverBelowIt) {
  const CSize screen(1920, 1080);
  struct Case {
    BOOL windowMode;
    CSize minimum, request, expected;
  } cases[] = {
      {TRUE, screen, CSize(800, 600), screen},
      {TRUE, screen, CSize(1920, 1080), screen},
      {TRUE, screen, CSize(2000, 1100), CSize(2120, 1180)},
      {TRUE, screen, CSize(2119, 1179), CSize(2120, 1180)},
      {TRUE, screen, CSize(2120, 1180), CSize(2320, 1280)},
      {TRUE, CSize(0, 0), CSize(10, 10), CSize(200, 100)},  // no smallest size: steps from 0
      {FALSE, CSize(0, 0), CSize(800, 600), CSize(800, 600)},
      {FALSE, screen, CSize(640, 480), CSize(640, 480)},
  };
  for (const Case& c : cases) {
    const CSize got = CStratlabChart::SharedBitmapSizeFor(c.windowMode, c.minimum, c.request);
    EXPECT_EQ(got, c.expected) << c.request.cx << "x" << c.request.cy;
  }
}

TEST_F(ChartTest, SharedBitmapOfAHostModeFrameIsTheRequestedSize) {
  TestFrame* hosted = MakeFrame(CHARTMODE_HOST, CRect(0, 0, 800, 600));
  ASSERT_NE(hosted, nullptr);
  EXPECT_EQ(hosted->GetSharedBitmapSize(), CSize(800, 600));
  CPoint offset;
  CBitmap* bitmap = hosted->GetSharedBitmap(hosted->GetActiveView(), offset);
  ASSERT_NE(bitmap, nullptr);
  // Asking the bitmap for its own dimensions checks the object that was really made, not just the
  // size the frame reports.
  BITMAP info{};
  bitmap->GetBitmap(&info);
  EXPECT_EQ(info.bmWidth, 800);
  EXPECT_EQ(info.bmHeight, 600);

  TestFrame* real = MakeFrame(CHARTMODE_REALTIME, CRect(0, 0, 800, 600));
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(real->GetMinBitmapSize(), CSize(1920, 1080));
  EXPECT_EQ(real->GetSharedBitmapSize(), CSize(1920, 1080));
  // The status bar takes its height from the frame, so it is added here to leave 1100 for the
  // canvases. From the minimum of 1920 x 1080 that needs one growth step.
  real->MoveWindow(0, 0, 2000, 1100 + StatusBarHeight(real));  // a canvas area of 2000 x 1100
  EXPECT_EQ(real->GetSharedBitmapSize(), CSize(2120, 1180));
}

// The mapping goes by single command, not by range: 33068 and 33070 have kinds while 33069 between
// them gives 0, the answer for a command without a drawing tool. Several commands may share a
// kind, as 33077 to 33079 share 605.
TEST(CommandObjects, DrawingToolCommandsMapToTheirKinds) {
  const struct {
    UINT command, kind;
  } cases[] = {{8132, 501}, {30004, 701}, {30007, 702}, {30023, 603}, {30059, 551}, {30079, 520}, {33049, 521},
               {33068, 524}, {33070, 523}, {33077, 605}, {33078, 605}, {33079, 605}, {30001, 0}, {30002, 0},
               {8076, 0},    {33069, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetCommandToObjectID(c.command), c.kind) << c.command;
}

TEST_F(ChartTest, DrawingToolCommandsSelectClearAndEndPointTracking) {
  TestFrame* frame = MakeFrame(CHARTMODE_REALTIME);
  TestFrame* other = MakeFrame(CHARTMODE_SYNTHETIC);
  ASSERT_TRUE(frame && other);
  ASSERT_TRUE(Command(frame, 30025));
  EXPECT_EQ(frame->GetAssistToolKind(), 509);
  ASSERT_TRUE(Command(frame, 30025));
  EXPECT_EQ(frame->GetAssistToolKind(), 0) << "the same tool again clears it";
  ASSERT_TRUE(Command(frame, 33049));
  EXPECT_EQ(frame->GetAssistToolKind(), 521);

  // The other frame gets a tool of its own first, so that the tracking kind has something to
  // overwrite there.
  ASSERT_TRUE(Command(other, 30026));
  ASSERT_TRUE(Command(frame, 33078));  // point tracking on the screen
  EXPECT_EQ(CStratlabChart::GetTrackingMode(), 2);
  EXPECT_EQ(frame->GetAssistToolKind(), kTrackingToolKind);
  EXPECT_EQ(other->GetAssistToolKind(), kTrackingToolKind) << "whatever kind was selected";

  // Choosing an ordinary tool in one frame ends tracking for all frames. This frame takes the new
  // kind, but the other falls to 0 and does not get back the tool it had before tracking.
  ASSERT_TRUE(Command(frame, 30027));
  EXPECT_EQ(CStratlabChart::GetTrackingMode(), 0);
  EXPECT_EQ(frame->GetAssistToolKind(), 507);
  EXPECT_EQ(other->GetAssistToolKind(), 0) << "tracking ended in every frame clears its tool";

  // Kind 515 is not taken up, and the 507 selected before is dropped as well.
  frame->SetAssistToolKind(515, 1);
  EXPECT_EQ(frame->GetAssistToolKind(), 0);
  ASSERT_TRUE(Command(frame, 30001));
  EXPECT_EQ(frame->GetAssistToolKind(), 0);
}

}  // namespace
}  // namespace charttests

namespace charttests {
namespace {

TEST_F(ChartTest, CanvasAnswersItsNameAndChangesItsCodeByMessage) {
  TestFrame* frame = MakeFrame(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  CCanvas* canvas = frame->CreateCanvas(1, 0);
  char code[40];
  // The code field is padded with blanks to its 40 bytes and has no terminator, so the receiver
  // has to find the end of the code by the padding.
  std::memset(code, ' ', sizeof code);
  std::memcpy(code, "cu2701", 6);
  EXPECT_EQ(canvas->SendMessage(WM_CANVAS_CHANGE_CODE, 0, reinterpret_cast<LPARAM>(code)), 1);
  // The message only starts the change; the series arrives with the host's delivery, so the stock
  // object is read after it.
  host_.Deliver();
  ASSERT_NE(canvas->GetMainStockObject(), nullptr);
  EXPECT_EQ(canvas->GetMainFullCode(), "cu2701");

  char buffer[5];
  // Filling the buffer with x makes a missing terminator visible. Five bytes hold four characters
  // of the name and the closing zero.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(canvas->SendMessage(WM_CANVAS_GET_NAME, reinterpret_cast<WPARAM>(buffer), sizeof buffer), 1);
  EXPECT_STREQ(buffer, "cu27") << "cut to the buffer with its terminator";
  char tip[64];
  canvas->SendMessage(WM_CANVAS_GET_TOOLTIP, reinterpret_cast<WPARAM>(tip), sizeof tip);
  // Searching backwards from position 0 can match only at the start, so this asks whether the tip
  // begins with the code.
  EXPECT_EQ(std::string(tip).rfind("cu2701", 0), 0u);

  std::memcpy(code, "zz9999", 6);  // no such code: the canvas keeps its series
  EXPECT_EQ(canvas->SendMessage(WM_CANVAS_CHANGE_CODE, 0, reinterpret_cast<LPARAM>(code)), 0);
  EXPECT_EQ(canvas->GetMainFullCode(), "cu2701");
}

TEST_F(ChartTest, ACanvasWhoseCodeChangedTwiceIsDestroyedCleanly) {
  TestFrame* frame = MakeFrame(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  CCanvas* canvas = frame->CreateCanvas(1, 0);
  // The first pass gives the canvas its code and the next two replace it, ending on the code it
  // began with. Each pass delivers its data before the next, so every change drops a loaded
  // series.
  for (const char* name : {"cu2701", "IF2701", "cu2701"}) {
    char code[40];
    std::memset(code, ' ', sizeof code);
    std::memcpy(code, name, std::strlen(name));
    EXPECT_EQ(canvas->SendMessage(WM_CANVAS_CHANGE_CODE, 0, reinterpret_cast<LPARAM>(code)), 1);
    host_.Deliver();
    EXPECT_EQ(canvas->GetMainFullCode(), name);
    ASSERT_NE(canvas->GetMainStockObject(), nullptr);
    EXPECT_GT(canvas->GetMainStockObject()->GetMainStockDataCount(), 0);
  }
}

TEST_F(ChartTest, TitlesInUseAndCanvasPropertiesAcrossCanvases) {
  TestFrame* first = MakeFrame(CHARTMODE_REALTIME);
  TestFrame* second = MakeFrame(CHARTMODE_SYNTHETIC);
  ASSERT_TRUE(first && second);
  CCanvas* a = first->CreateCanvas(1, 0);
  CCanvas* b = first->CreateCanvas(1, 0);
  CCanvas* c = second->CreateCanvas(1, 0);
  c->SetTitleText("铜");
  // The canvas passed in is left out of the search, so a canvas may keep its own title without
  // being told that it is taken.
  EXPECT_EQ(CStratlabChart::IsTitleUsed("铜", a), 1) << "a canvas of another frame has it";
  EXPECT_EQ(CStratlabChart::IsTitleUsed("铜", c), 0) << "the canvas's own title";
  EXPECT_EQ(CStratlabChart::IsTitleUsed("", a), 0);

  CANVAS_PROPERTY source = *a->GetCanvasPropertyP();
  source.info.SubTitleKind = 2;
  source.background.BackGroundColor = 0x101010;
  source.font.FontSize = 20;
  source.etc.BarSpace = 3.5;
  a->SetCanvasProperty(source);
  // The source differs from the others in all four parts, but just the two middle flags are set.
  // Background and etc therefore reach the second canvas, while info and font keep their values of
  // 1 and 12.
  first->ApplyCanvasPropertyToOthers(a, FALSE, TRUE, TRUE, FALSE);
  const CANVAS_PROPERTY& got = *b->GetCanvasPropertyP();
  EXPECT_EQ(int32_t{got.background.BackGroundColor}, 0x101010);
  EXPECT_DOUBLE_EQ(double{got.etc.BarSpace}, 3.5);
  EXPECT_EQ(int32_t{got.info.SubTitleKind}, 1) << "parts not chosen stay";
  EXPECT_EQ(int32_t{got.font.FontSize}, 12);
  EXPECT_EQ(int32_t{c->GetCanvasPropertyP()->background.BackGroundColor}, 0xFFFFFF) << "only this frame's canvases";
}

}  // namespace
}  // namespace charttests
