// The canvas's pop-ups: the bar search reads its date and time and hands them to the canvas,
// refuses impossible dates and stays open while its calendar is; the tag edit refuses a tag
// that a canvas of another view has.
#include <gtest/gtest.h>

#include <filesystem>

#include "chart_fixture.h"
#include "platform/afxdisp.h"
#include "platform/testing/capture.h"
#include "shown_whole.h"
#include "stratlab/shell/popups/popups.h"

namespace charttests::popups {
namespace {

namespace fs = std::filesystem;
using Request = CANVAS_SCROLL_REQUEST;

// Each test gets a frame with one canvas, and the pop-ups are created on that canvas. The tests
// drive them with messages and then look at the window handle, the canvas's scroll requests or its
// title to see what the pop-up did.
class PopupTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    frame_ = MakeFrame(CHARTMODE_REALTIME);
    ASSERT_NE(frame_, nullptr);
    canvas_ = frame_->CreateCanvas(1, 0);
    ASSERT_NE(canvas_, nullptr);
  }
  // A bar search over the canvas, placed as the canvas places it.
  CBarSearch* OpenBarSearch() {
    // Made with new because the window frees itself when it closes. If Create fails there is no
    // window to do that, so the object is deleted by hand.
    auto* search = new CBarSearch;
    search->SetOwnerCanvas(canvas_);
    if (!search->Create(canvas_)) {
      delete search;
      return nullptr;
    }
    search->MoveWindow(40, 40, 202, 22);
    return search;
  }
  CTagEdit* OpenTagEdit(CCanvas* canvas) {
    auto* edit = new CTagEdit;
    if (!edit->Create(canvas)) {
      delete edit;
      return nullptr;
    }
    edit->MoveWindow(40, 80, 160, 20);
    edit->SetCanvas(canvas);
    return edit;
  }
  // SendMessage returns after the key has been handled, so a test can look at the result on its
  // next line.
  static void PressEnter(CWnd* wnd) { wnd->SendMessage(WM_KEYDOWN, VK_RETURN, 0); }

  TestFrame* frame_ = nullptr;
  CCanvas* canvas_ = nullptr;
};

TEST_F(PopupTest, BarSearchHandsTheTypedDateAndTimeToTheCanvasAndCloses) {
  CBarSearch* search = OpenBarSearch();
  ASSERT_NE(search, nullptr);
  // The handle is kept because the search object is gone once the window closes. IsWindow can then
  // be asked without touching the pointer.
  const HWND hwnd = search->GetSafeHwnd();
  search->SetDateTime(20261216, 143005);
  CString text;
  search->GetTimeEdit().GetWindowText(text);
  EXPECT_EQ(text, "14:30:05");
  // The merged time has four more digits below the seconds: 143005 becomes 1430050000. The
  // arithmetic is unsigned because a late time such as 235959 gives 2359590000, which is more than
  // a signed 32-bit number holds.
  EXPECT_EQ(search->GetSearchDateTime(), legacykit::MergeDateTime(20261216, 1430050000u));

  // An hour of one digit, as a user may type it.
  search->GetTimeEdit().SetWindowText("9:30:00");
  search->SendMessage(WM_COMMAND, MAKEWPARAM(ID_BARSEARCH_SEARCH, BN_CLICKED), 0);
  EXPECT_FALSE(::IsWindow(hwnd)) << "the search closes the window, which frees itself";
  const std::vector<Request>& asked = canvas_->GetScrollRequests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, Request::MoveToTime);
  EXPECT_EQ(asked[0].value, legacykit::MergeDateTime(20261216, 93000u * 10000u)) << "9:30:00 is read as 93000";
}

// The error code tells two kinds of bad date apart. Year, month or day out of range gives E_FAIL,
// such as month 13 or day 32. A day within 1 to 31 that its month lacks gives E_INVALIDARG, such
// as 31 April or 29 February 2027, which is not a leap year.
TEST_F(PopupTest, BarSearchRefusesDatesTheCalendarCannotShow) {
  CBarSearch* search = OpenBarSearch();
  ASSERT_NE(search, nullptr);
  const struct {
    UINT date;
    SCODE code;
  } cases[] = {{18991231, E_FAIL}, {20261301, E_FAIL}, {20260000, E_FAIL}, {20260132, E_FAIL},
               {20260431, E_INVALIDARG}, {20270229, E_INVALIDARG}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    // Stays S_OK if nothing is thrown, so an accepted date fails the check below.
    SCODE thrown = S_OK;
    try {
      search->SetDateTime(c.date, 0);
    } catch (COleException* e) {
      thrown = e->m_sc;
      // MFC exceptions caught by pointer are released with their own Delete.
      e->Delete();
    }
    EXPECT_EQ(thrown, c.code);
  }
  search->DestroyWindow();
}

// Two things keep the search open when the mouse leaves: an open calendar and the focus inside it.
// The test takes them away one at a time, and the window closes when both are gone.
TEST_F(PopupTest, BarSearchStaysOpenWhileItsCalendarIs) {
  CBarSearch* search = OpenBarSearch();
  ASSERT_NE(search, nullptr);
  const HWND hwnd = search->GetSafeHwnd();
  // The picker's notice is made by hand, so the drop-down state changes without a real calendar on
  // the screen.
  NMHDR notice{search->GetPicker().GetSafeHwnd(), ID_BARSEARCH_PICKER, DTN_DROPDOWN};
  search->SendMessage(WM_NOTIFY, ID_BARSEARCH_PICKER, reinterpret_cast<LPARAM>(&notice));
  EXPECT_EQ(search->IsDropDown(), 1);
  // With the focus outside, the calendar alone is what keeps the window open.
  parent_.SetFocus();
  search->SendMessage(WM_MOUSELEAVE);
  ASSERT_TRUE(::IsWindow(hwnd)) << "the calendar is open";

  notice.code = DTN_CLOSEUP;
  search->SendMessage(WM_NOTIFY, ID_BARSEARCH_PICKER, reinterpret_cast<LPARAM>(&notice));
  EXPECT_EQ(search->IsDropDown(), 0);
  EXPECT_EQ(::GetFocus(), search->GetPicker().GetSafeHwnd()) << "the picker takes the focus back";
  search->SendMessage(WM_MOUSELEAVE);
  ASSERT_TRUE(::IsWindow(hwnd)) << "the focus is inside";
  parent_.SetFocus();
  search->SendMessage(WM_MOUSELEAVE);
  EXPECT_FALSE(::IsWindow(hwnd));
}

// A refusal shows one message, leaves the canvas's title alone and keeps the edit open with its
// text selected, ready to be typed over. The canvas's own tag is no duplicate and closes the edit
// as a new one does.
TEST_F(PopupTest, TagEditRefusesATagOfAnotherViewsCanvasAndTakesItsOwn) {
  ASSERT_TRUE(Command(frame_, 8076));
  CCanvas* other = frame_->Canvas(1);
  ASSERT_NE(other, nullptr);
  other->SetTitleText("铜 日线");
  canvas_->SetTitleText("螺纹");

  CTagEdit* edit = OpenTagEdit(canvas_);
  ASSERT_NE(edit, nullptr);
  const HWND hwnd = edit->GetSafeHwnd();
  CString text;
  edit->GetWindowText(text);
  EXPECT_EQ(text, "螺纹");
  edit->SetWindowText("铜 日线");
  PressEnter(edit);
  ASSERT_TRUE(::IsWindow(hwnd)) << "refused";
  const std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], static_cast<LPCSTR>(legacykit::LoadResString(8006)));
  EXPECT_EQ(canvas_->GetTitleText(), "螺纹");
  // The flag is down again once the message has been answered.
  EXPECT_EQ(edit->IsMessageShown(), 0);
  int start = -1, end = -1;
  edit->GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, edit->GetWindowTextLength());

  edit->SetWindowText("螺纹");  // its own tag
  PressEnter(edit);
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_EQ(canvas_->GetTitleText(), "螺纹");

  CTagEdit* second = OpenTagEdit(canvas_);
  ASSERT_NE(second, nullptr);
  second->SetWindowText("螺纹 5分钟");
  PressEnter(second);
  EXPECT_EQ(canvas_->GetTitleText(), "螺纹 5分钟");
  // Still the one message from the refusal, so neither accepted tag raised another.
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(PopupTest, Pictures) {
  CBarSearch* search = OpenBarSearch();
  ASSERT_NE(search, nullptr);
  search->SetDateTime(20261216, 93000);
  CTagEdit* edit = OpenTagEdit(canvas_);
  ASSERT_NE(edit, nullptr);
  edit->SetWindowText("螺纹 5分钟");
  // The mouse is elsewhere: without their timers the two stay for the picture.
  search->KillTimer(CPopupCloser::kTimer);
  edit->KillTimer(CPopupCloser::kTimer);
  // Lets waiting messages run before the forced redraw, and again after it, so the capture finds
  // the windows painted.
  platform::test::PumpMessages();
  parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  CRect shot;
  canvas_->GetWindowRect(&shot);
  // 260 by 120 pixels from the canvas's corner holds both pop-ups: they end at 40 + 202 = 242
  // across and 80 + 20 = 100 down.
  shot.right = shot.left + 260;
  shot.bottom = shot.top + 120;
  EXPECT_TRUE(platform::test::CaptureScreenToPng((dir / "barsearch_tagedit.png").string(), &shot));
  // What the picture shows: both inside the canvas and apart, the search's picker, time and
  // button whole inside it, the whole tag inside its edit.
  CRect canvasRect, searchRect, editRect, overlap;
  canvas_->GetWindowRect(&canvasRect);
  search->GetWindowRect(&searchRect);
  edit->GetWindowRect(&editRect);
  // The intersection equals the pop-up's own rectangle exactly when the whole pop-up lies inside
  // the canvas.
  EXPECT_TRUE(overlap.IntersectRect(&searchRect, &canvasRect) && overlap == searchRect);
  EXPECT_TRUE(overlap.IntersectRect(&editRect, &canvasRect) && overlap == editRect);
  EXPECT_FALSE(overlap.IntersectRect(&searchRect, &editRect)) << "apart";
  EXPECT_GE(testframe::ExpectShownWhole(search), 3);
  {
    CClientDC dc(edit);
    // A new client DC starts with the system font, so the edit's own font is selected before
    // measuring. Otherwise the width would belong to other letters.
    CFont* old = dc.SelectObject(edit->GetFont());
    CString tag;
    edit->GetWindowText(tag);
    CRect inside;
    edit->GetRect(&inside);
    EXPECT_LE(dc.GetTextExtent(tag).cx, inside.Width()) << "the tag shows whole";
    dc.SelectObject(old);
  }
  // With their timers stopped the two do not close by themselves, so the test closes them.
  search->DestroyWindow();
  edit->DestroyWindow();
}

}  // namespace
}  // namespace charttests::popups
