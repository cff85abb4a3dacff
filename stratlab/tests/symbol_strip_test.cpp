// The status bar's strip of canvas buttons: layout in slots of 111 pixels, scrolling, the
// click and caption messages, button faces; and the status bar that holds it, with the
// scroll icons it shares with every other status bar of the process.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "chart_fixture.h"
#include "platform/testing/capture.h"
#include "stratlab/shell/process_state.h"
#include "stratlab/shell/toolbars/statusbar.h"
#include "stratlab/shell/toolbars/symbolstrip.h"

namespace charttests {
namespace {

// The window the strip notifies: records the canvases of the clicks it gets.
class ClickSink : public CWnd {
 public:
  // Pointers only, in order of arrival; the tests compare them with canvases they hold and call
  // nothing through them.
  std::vector<CCanvas*> clicks;
  LRESULT answer = 1;

 protected:
  // The click message carries the canvas in lParam. The tip and caption messages given to the
  // strip are not recorded and fall through to the default handling.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == CSystemChartStatusBar::kClickMsg) {
      clicks.push_back(reinterpret_cast<CCanvas*>(lParam));
      return answer;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// sink_ stands in for the window that owns the strip, so clicks can be checked without activating
// a view. frame_ is needed only as the maker of real canvases.
class SymbolStripTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    frame_ = MakeFrame(0);
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(sink_.CreateEx(0, AfxRegisterWndClass(0), "sink", WS_CHILD, CRect(0, 0, 1, 1), &parent_, 0));
  }
  // The strip goes first, while the window it notifies and the canvases behind its buttons still
  // exist. Tests that work on a status bar's own strip do not create strip_, hence the handle
  // check.
  void TearDown() override {
    strip_.RemoveAll();
    if (strip_.GetSafeHwnd()) strip_.DestroyWindow();
    sink_.DestroyWindow();
    ChartTest::TearDown();
  }
  // A strip of the width with a button for each of n canvases named "名称n".
  void MakeStrip(int nWidth, int nButtons) {
    // The ASSERT macros return from this helper only, so after a failure here the calling test
    // still runs on.
    ASSERT_TRUE(strip_.Create(&parent_));
    strip_.SetNotify(&sink_, CSystemChartStatusBar::kClickMsg, CSystemChartStatusBar::kTipMsg,
                     CSystemChartStatusBar::kCaptionMsg);
    for (int i = 0; i < nButtons; ++i) {
      CCanvas* canvas = frame_->CreateCanvas(1, 0);
      ASSERT_NE(canvas, nullptr);
      CString name;
      name.Format("名称%d", i);
      // Clearing the whole field supplies the terminating zero, since the copy below takes just
      // the characters. The name has to be in place before AddButton, which gives the button its
      // caption.
      std::memset(canvas->GetChartPropertyP()->code.name, 0, sizeof canvas->GetChartPropertyP()->code.name);
      std::memcpy(canvas->GetChartPropertyP()->code.name, static_cast<LPCSTR>(name), name.GetLength());
      canvases_.push_back(canvas);
      ASSERT_EQ(strip_.AddButton(canvas), 1);
    }
    strip_.MoveWindow(0, 0, nWidth, 20);
    strip_.Layout();
  }
  // Reads the style bit of each button instead of asking IsWindowVisible, which would also need
  // all parent windows to be visible.
  std::vector<int> Shown() const {
    std::vector<int> shown;
    for (int i = 0; i < strip_.GetButtonCount(); ++i)
      if (strip_.GetButton(i)->GetStyle() & WS_VISIBLE) shown.push_back(i);
    return shown;
  }

  TestFrame* frame_ = nullptr;
  ClickSink sink_;
  CJongMokListWnd strip_;
  // In order of creation. The index equals the button index only until a test removes a button.
  std::vector<CCanvas*> canvases_;
};

TEST_F(SymbolStripTest, FiveButtonsScrollInAStripOfThreeSlotsAndFillWhenWidened) {
  MakeStrip(333, 5);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
  // Buttons are 110 wide and set 111 apart, so five need 551, a little less than the five full
  // slots of 555.
  EXPECT_EQ(strip_.GetRequiredWidth(), 110 * 5 + 1);
  EXPECT_FALSE(strip_.CanScrollBack());
  EXPECT_TRUE(strip_.CanScrollForward());
  CRect second;
  strip_.GetButton(1)->GetWindowRect(&second);
  strip_.ScreenToClient(&second);
  // Slot 1 starts at 1 * 111 and its button ends at 111 + 110 = 221, which leaves one free pixel
  // before slot 2.
  EXPECT_EQ(second, CRect(111, 0, 221, 20));

  // With five buttons in three slots the last possible first index is 5 - 3 = 2.
  strip_.ShowLast();
  EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4}));
  EXPECT_TRUE(strip_.CanScrollBack());
  EXPECT_FALSE(strip_.CanScrollForward());
  strip_.ShowPrevious();
  EXPECT_EQ(strip_.GetFirstShown(), 1);
  strip_.ShowFirst();
  strip_.ShowNext();
  EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3}));

  // Scrolled to the end on purpose: widening to 5 * 111 = 555 has to pull the first index back
  // from 2 to 0, and the resize alone must do it, without a call to Layout.
  strip_.ShowLast();
  strip_.MoveWindow(0, 0, 555, 20);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(strip_.CanScrollForward());
  EXPECT_FALSE(strip_.CanScrollBack());

  // Out-of-range first indices are ignored; removing all resets the indices.
  strip_.SetFirstShown(7);
  // Index 7 is past the last button, 4, so the strip stays at 0.
  EXPECT_EQ(strip_.GetFirstShown(), 0);
  strip_.RemoveAll();
  // An empty strip needs no width at all; 110 * n + 1 holds only from one button up.
  EXPECT_EQ(strip_.GetRequiredWidth(), 0);
  EXPECT_FALSE(strip_.CanScrollBack());
}

TEST_F(SymbolStripTest, ButtonsTakeIdsAfterTheLastCaptionsFromTheCanvasAndClicksReachTheFrame) {
  MakeStrip(555, 3);
  CString caption;
  strip_.GetButton(2)->GetWindowText(caption);
  EXPECT_EQ(caption, CString("名称2"));
  EXPECT_EQ(strip_.FindButton(canvases_[1]), 1);
  // The first call finds the button and returns 1, the second finds none and returns 0. The button
  // of canvas 2 moves up from index 2 to 1.
  EXPECT_EQ(strip_.RemoveButton(canvases_[1], TRUE), 1);
  EXPECT_EQ(strip_.RemoveButton(canvases_[1], TRUE), 0);
  EXPECT_FALSE(strip_.HasButton(canvases_[1]));
  EXPECT_EQ(strip_.FindButton(canvases_[2]), 1);
  // Ids continue from the last button, not from the count.
  ASSERT_EQ(strip_.AddButton(canvases_[1]), 1);
  // The ids were 1, 2, 3 and removing the middle one left 1 and 3. Counting the buttons would give
  // 3 a second time; the last id plus one gives 4.
  EXPECT_EQ(strip_.GetButton(2)->GetDlgCtrlID(), 4);

  // Id 3 now sits at index 1, so the canvas must be looked up by id and not by position. An id
  // without a button, such as 99, notifies nobody.
  strip_.SendMessage(WM_COMMAND, MAKEWPARAM(3, BN_CLICKED), 0);
  EXPECT_EQ(sink_.clicks, (std::vector<CCanvas*>{canvases_[2]}));
  strip_.SendMessage(WM_COMMAND, MAKEWPARAM(99, BN_CLICKED), 0);
  EXPECT_EQ(sink_.clicks.size(), 1u);

  // A long caption is cut to 14 characters.
  std::memcpy(canvases_[0]->GetChartPropertyP()->code.name, "ABCDEFGHIJKLMNOPQRST", 20);
  // The caption is renewed by taking the button out and adding it again, which puts it at the end,
  // index 2.
  strip_.RemoveButton(canvases_[0], FALSE);
  ASSERT_EQ(strip_.AddButton(canvases_[0]), 1);
  strip_.GetButton(2)->GetWindowText(caption);
  EXPECT_LE(caption.GetLength(), 14);
  EXPECT_EQ(caption.Left(10), CString("ABCDEFGHIJ"));
}

TEST_F(SymbolStripTest, InactiveCanvasesGetTheLightenedFace) {
  // Each channel gains a share of its distance to 255: at most 150 for red and green, 100 for
  // blue. Red 100 gains 150 * 155 / 255 = 91.18 and becomes 191; white gains nothing.
  struct Case {
    COLORREF back, lightened;
  } cases[] = {
      {RGB(0, 0, 0), RGB(150, 150, 100)},
      {RGB(255, 255, 255), RGB(255, 255, 255)},
      {RGB(100, 50, 10), RGB(191, 171, 106)},  // 91.18, 120.59, 96.08 rounded
  };
  for (const Case& c : cases) EXPECT_EQ(CJongMokListWnd::InactiveFace(c.back), c.lightened) << std::hex << c.back;

  // The colour is one value for the whole process, handed out by reference. It is set before the
  // buttons are made and put back at the end, so that later tests see the old one.
  const COLORREF saved = stratlab::process::ChartMainBackColor();
  stratlab::process::ChartMainBackColor() = RGB(100, 50, 10);
  MakeStrip(555, 2);  // canvas 0 is in the active view; canvas 1 has no view
  EXPECT_EQ(strip_.GetButton(0)->GetColorFace(), RGB(100, 50, 10));
  EXPECT_EQ(strip_.GetButton(1)->GetColorFace(), RGB(191, 171, 106));
  stratlab::process::ChartMainBackColor() = saved;
}

TEST_F(SymbolStripTest, StatusBarsShareTheScrollIconsAndScrollTheStrip) {
  // Other status bars may already be using the icons, so the counts are compared with this
  // starting value and not with zero.
  const int before = CSystemChartStatusBar::SharedIconUsers();
  auto* first = new CSystemChartStatusBar;
  ASSERT_TRUE(first->CreateBar(&parent_, &sink_));
  EXPECT_TRUE(first->IsCreated());
  EXPECT_EQ(CSystemChartStatusBar::SharedIconUsers(), before + 1);
  const HICON icon = CSystemChartStatusBar::SharedIcon(3);
  EXPECT_NE(icon, nullptr);
  auto* second = new CSystemChartStatusBar;
  ASSERT_TRUE(second->CreateBar(&parent_, &sink_));
  EXPECT_EQ(CSystemChartStatusBar::SharedIcon(3), icon);
  first->DestroyWindow();
  delete first;
  // The second bar still uses the icons, so destroying the first must not free them.
  EXPECT_NE(CSystemChartStatusBar::SharedIcon(0), nullptr);

  // Five canvases in a bar with room for three: next and last scroll, first goes back.
  second->MoveWindow(0, 0, 333 + 4 * 18, 22);
  CJongMokListWnd* strip = second->GetStrip();
  ASSERT_NE(strip, nullptr);
  for (int i = 0; i < 5; ++i) strip->AddButton(frame_->CreateCanvas(1, 0));
  // The four scroll buttons take 4 * 18 = 72 of the bar's 405 pixels and leave the strip 333,
  // three slots.
  second->ShowScrollButtons(TRUE);
  CRect rc;
  strip->GetClientRect(&rc);
  EXPECT_EQ(rc.Width(), 333);
  strip->Layout();
  second->SendMessage(WM_COMMAND, ID_STRIP_LAST, 0);
  EXPECT_EQ(strip->GetFirstShown(), 2);
  // At the end of the list forward scrolling is disabled while going back stays possible.
  EXPECT_FALSE(second->GetScrollButton(2).IsWindowEnabled());
  EXPECT_TRUE(second->GetScrollButton(0).IsWindowEnabled());
  second->SendMessage(WM_COMMAND, ID_STRIP_FIRST, 0);
  EXPECT_EQ(strip->GetFirstShown(), 0);
  // Buttons 0 to 2 are showing, so the strip has to scroll until canvas 4 is the last one shown.
  second->MakeCanvasVisible(strip->GetButton(4)->GetCanvas());
  EXPECT_EQ(strip->GetLastShown(), 4);

  second->DestroyWindow();
  delete second;
  EXPECT_EQ(CSystemChartStatusBar::SharedIconUsers(), before);
  // The icons are gone only if no bar was using them before this test.
  if (before == 0) {
    EXPECT_EQ(CSystemChartStatusBar::SharedIcon(0), nullptr);
  }
}

TEST_F(SymbolStripTest, TheFramesStripFollowsItsCanvasesAndAClickActivatesAView) {
  CSystemChartStatusBar* bar = frame_->GetStatusBar();
  ASSERT_NE(bar, nullptr);
  CJongMokListWnd* strip = bar->GetStrip();
  ASSERT_NE(strip, nullptr);
  CCanvas* left = frame_->CreateCanvas(1, 0);
  ASSERT_TRUE(Command(frame_, 8076));
  CCanvas* right = frame_->Canvas(1);
  ASSERT_TRUE(left && right);
  // Nothing here calls AddButton: the frame itself keeps its strip in step with its canvases.
  ASSERT_EQ(strip->GetButtonCount(), 2);
  EXPECT_EQ(strip->GetButton(0)->GetCanvas(), left);
  EXPECT_EQ(frame_->GetActiveCanvas(), right);
  const COLORREF back = stratlab::process::ChartMainBackColor();
  EXPECT_EQ(strip->GetButton(1)->GetColorFace(), back) << "the active view's canvas";
  EXPECT_EQ(strip->GetButton(0)->GetColorFace(), CJongMokListWnd::InactiveFace(back));

  // A click on the left canvas's button makes its view the active one.
  strip->GetButton(0)->SendMessage(BM_CLICK);
  // Handles the messages still queued by the click before the active canvas and the faces are
  // read.
  platform::test::PumpMessages();
  EXPECT_EQ(frame_->GetActiveCanvas(), left);
  EXPECT_EQ(strip->GetButton(0)->GetColorFace(), back);
  EXPECT_EQ(strip->GetButton(1)->GetColorFace(), CJongMokListWnd::InactiveFace(back));

  // Closing a canvas with its view takes its button away.
  frame_->SendMessage(4534, 1, reinterpret_cast<LPARAM>(right));
  platform::test::PumpMessages();
  ASSERT_EQ(strip->GetButtonCount(), 1);
  EXPECT_EQ(strip->GetButton(0)->GetCanvas(), left);
}

TEST_F(SymbolStripTest, PicturesOfFiveCanvasesInTheStatusBar) {
  const std::filesystem::path dir = SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  auto* bar = new CSystemChartStatusBar;
  ASSERT_TRUE(bar->CreateBar(&parent_, &sink_));
  frame_->ShowWindow(SW_HIDE);  // the bar alone over the parent
  bar->ShowWindow(SW_SHOWNA);
  CJongMokListWnd* strip = bar->GetStrip();
  const char* names[] = {"铜2701", "螺纹钢2705", "沪深300 IF2701", "黄金2706", "豆粕2709"};
  for (int i = 0; i < 5; ++i) {
    CCanvas* canvas = frame_->CreateCanvas(1, 0);
    std::memset(canvas->GetChartPropertyP()->code.name, 0, sizeof canvas->GetChartPropertyP()->code.name);
    std::memcpy(canvas->GetChartPropertyP()->code.name, names[i], std::strlen(names[i]));
    ASSERT_EQ(strip->AddButton(canvas), 1);
  }
  strip->RecolourButtons();
  // Takes the strip's width and adds that of the scroll buttons to size the bar. The redraw is
  // forced at once for the bar and its children, so the capture does not show an earlier state.
  auto shoot = [&](int nStripWidth, const char* name) {
    bar->MoveWindow(0, 0, nStripWidth + bar->GetScrollButtonsWidth(), 22);
    CRect rc;
    strip->GetClientRect(&rc);
    EXPECT_EQ(rc.Width(), nStripWidth);
    platform::test::PumpMessages();
    bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(bar->GetSafeHwnd(), (dir / name).string()));
  };
  shoot(333, "statusbar_strip_first.png");
  EXPECT_EQ(strip->GetFirstShown(), 0);
  EXPECT_EQ(strip->GetLastShown(), 2);
  bar->SendMessage(WM_COMMAND, ID_STRIP_LAST, 0);
  shoot(333, "statusbar_strip_last.png");
  EXPECT_EQ(strip->GetFirstShown(), 2);
  // The strip was left at first index 2; with room for all five it must return to 0 by itself.
  shoot(555, "statusbar_strip_all.png");
  EXPECT_EQ(strip->GetFirstShown(), 0);
  EXPECT_EQ(strip->GetLastShown(), 4);
  // The bar must go before TearDown destroys sink_, the window it notifies.
  bar->DestroyWindow();
  delete bar;
}

}  // namespace
}  // namespace charttests
