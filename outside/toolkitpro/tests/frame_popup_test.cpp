// Notice pop-ups: the animation steps and states with their notices to the owner, the
// place at the work area's corner, clicks on items, hovering, moving, an owner that
// deletes the pop-up when told it closed, transparency over the screen behind it, item
// icons, and screenshots of a notice appearing, clicked and leaving.
#include <vector>

#include "frame_fixture.h"
#include "platform/clock.h"

#if TOOLKITPRO_FRAME_PARTS

using framekit::Drain;
using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;
using platform::test::PumpMessages;
using platform::test::ReadPixel;

namespace {

// Plays notice pop-ups against a clock that moves only when a test advances it, so each animation
// step can be checked exactly. The pop-up reports to an Owner window, which stores what it was
// told together with the state at that moment and can delete the pop-up from within the closing
// notice. Prepare gives a pop-up its size, place, delays and two items; the tests then alternate
// between Advance or injected mouse input and checks of state, window rectangle and notices.
// FlatTheme and Backdrop supply known colours for reading pixels.
struct Notice {
  WPARAM code;
  LPARAM lParam;
  int state;  // the pop-up's state when the notice came
};

// The owner: keeps the notices; deletes the pop-up when it has closed, if asked to.
class Owner : public CWnd {
 public:
  // Created without WS_VISIBLE: the window is there only to receive notices.
  Owner() { CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~Owner() override {
    if (m_hWnd) DestroyWindow();
  }
  std::vector<Notice> notices;
  CXTPPopupControl* deleteOnClose = nullptr;
  std::vector<int> States() const {
    std::vector<int> out;
    for (const auto& n : notices)
      if (n.code == XTP_PCN_STATECHANGED) out.push_back(n.state);
    return out;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == XTPWM_POPUPCONTROL_NOTIFY) {
      // Only a state change is known here to carry the pop-up in lParam; an item click carries the
      // item. The cast is therefore made for that one code, and other notices keep -1. The state
      // is read now because the pop-up may have moved on or be deleted by the time a test looks.
      int state = -1;
      if (wParam == XTP_PCN_STATECHANGED) state = reinterpret_cast<CXTPPopupControl*>(lParam)->GetPopupState();
      notices.push_back({wParam, lParam, state});
      if (deleteOnClose && wParam == XTP_PCN_STATECHANGED && state == xtpPopupStateClosed &&
          reinterpret_cast<CXTPPopupControl*>(lParam) == deleteOnClose) {
        // The pop-up is deleted while its own notice is still being delivered, the hardest moment
        // for it. Setting the pointer to null afterwards prevents a second delete and tells the
        // tests that it happened.
        delete deleteOnClose;
        deleteOnClose = nullptr;
      }
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A plain background, so that pixels can be told.
class FlatTheme : public CXTPPopupPaintManager {
 public:
  explicit FlatTheme(COLORREF clr) : m_clr(clr) {}
  void DrawBackground(CDC* pDC, CXTPPopupControl*, CRect rcClient) override { pDC->FillSolidRect(&rcClient, m_clr); }
  COLORREF m_clr;
};

// A window of one colour to stand behind a pop-up.
class Backdrop : public CWnd {
 public:
  // The brush becomes the window class's background, so erasing the window fills it with the
  // colour. UpdateWindow paints it at once, before a pop-up is put over it.
  Backdrop(const CRect& rc, COLORREF clr) : m_brush(::CreateSolidBrush(clr)) {
    CreateEx(0, AfxRegisterWndClass(0, nullptr, m_brush), "backdrop", WS_POPUP | WS_VISIBLE, rc, nullptr, 0);
    UpdateWindow();
  }
  ~Backdrop() override {
    // The window goes first, because its class still uses the brush.
    if (m_hWnd) DestroyWindow();
    ::DeleteObject(m_brush);
  }

 private:
  HBRUSH m_brush;
};

class PopupNoticeTest : public protest::ProTest {
 protected:
  void SetUp() override {
    protest::ProTest::SetUp();
    platform::test::DisplayLayout layout;
    layout.taskBar = true;  // 30 pixels at the bottom
    platform::test::ConfigureDisplay(layout);
    // Stands in for the running clock, so time passes only through Advance. TearDown deletes it
    // after the owner and then puts the default display back for other tests.
    clock_ = new platform::ManualClock;
    owner_ = new Owner;
  }
  void TearDown() override {
    delete owner_;
    delete clock_;
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    protest::ProTest::TearDown();
  }
  // One animation step (or any wait) of the layer's clock.
  void Advance(int ms) {
    // Advancing the clock only makes timers due; pumping the messages is what lets the pop-up act
    // on them.
    clock_->AdvanceMs(ms);
    PumpMessages();
  }
  // The bottom-right corner of the work area, 4 pixels in from its right edge.
  static CPoint Corner() {
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // On the 1920 by 1080 display with its 30-pixel task bar this is (1916, 1050).
    return CPoint(work.right - 4, work.bottom);
  }
  static CRect WindowRect(CWnd* w) {
    CRect r;
    ::GetWindowRect(w->m_hWnd, &r);
    return r;
  }
  // A pop-up of 200 x 100 at the corner with two items.
  void Prepare(CXTPPopupControl& popup, XTPPopupAnimation animation, UINT animate, UINT show) {
    popup.SetPopupSize(CSize(200, 100));
    popup.SetPopupPos(Corner());
    popup.SetPopupAnimation(animation);
    popup.SetAnimateDelay(animate);
    popup.SetShowDelay(show);
    popup.AllowMove(FALSE);
    // Item rectangles are relative to the pop-up. The body ends at y 60, which leaves the strip
    // below it free for tests that need a point on no item.
    CRect title(0, 0, 198, 21), body(10, 40, 190, 60);
    heading_ = popup.AddItem(new CXTPPopupItem(&title, "Connection", (COLORREF)-1, (COLORREF)-1));
    heading_->SetBold(TRUE);
    link_ = popup.AddItem(new CXTPPopupItem(&body, "Trading system connected.", (COLORREF)-1, (COLORREF)-1));
    link_->SetHyperLink(TRUE);
    // The id by which the click test recognises this item in the notice. heading_ and link_ point
    // into the pop-up and must not be used after it is gone.
    link_->SetID(7);
  }
  CPoint OnScreen(CXTPPopupControl& popup, CPoint client) {
    popup.ClientToScreen(&client);
    return client;
  }

  platform::ManualClock* clock_ = nullptr;
  Owner* owner_ = nullptr;
  CXTPPopupItem* heading_ = nullptr;
  CXTPPopupItem* link_ = nullptr;
};

TEST_F(PopupNoticeTest, ASlidingNoticeComesUpFromTheTaskBarStaysAndGoes) {
  CXTPPopupControl popup;
  Prepare(popup, xtpPopupAnimationSlide, 100, 1000);  // 10 steps
  CPoint corner = Corner();
  ASSERT_EQ(corner, CPoint(1916, 1050));
  ASSERT_TRUE(popup.Show(owner_));
  EXPECT_FALSE(popup.Show(owner_)) << "a pop-up on screen is not shown again";
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateExpanding);
  EXPECT_TRUE(popup.GetExStyle() & WS_EX_TOPMOST);
  // A notice must not take the focus from whatever the user is doing, so there is still no active
  // window.
  EXPECT_EQ(::GetActiveWindow(), nullptr) << "showing a notice activates nothing";
  int lastHeight = WindowRect(&popup).Height();
  // Covers steps 1 to 9 of 10. The bottom right corner stays fixed while the height grows, so the
  // notice seems to rise from the task bar; the tenth step, after the loop, completes it.
  for (int step = 1; step < 10; ++step) {
    Advance(10);
    CRect r = WindowRect(&popup);
    EXPECT_EQ(r.bottom, corner.y);
    EXPECT_EQ(r.right, corner.x);
    EXPECT_EQ(r.Width(), 200);
    EXPECT_GT(r.Height(), lastHeight) << "step " << step;
    lastHeight = r.Height();
    ASSERT_EQ(popup.GetPopupState(), xtpPopupStateExpanding);
  }
  Advance(10);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow);
  // From the corner (1916, 1050), a size of 200 by 100 gives left 1716 and top 950.
  EXPECT_EQ(WindowRect(&popup), CRect(1716, 950, 1916, 1050));
  // Checks both sides of the 1000 ms show delay: after 990 ms the notice is still shown, and the
  // next 10 ms start its departure.
  Advance(990);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow);
  Advance(10);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateCollapsing);
  Advance(10);
  EXPECT_LT(WindowRect(&popup).Height(), 100);
  // One of the ten collapsing steps is already done. The limit of 12 leaves some slack and ends
  // the loop even if the pop-up never closes.
  for (int i = 0; i < 12 && popup.GetPopupState() != xtpPopupStateClosed; ++i) Advance(10);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateClosed);
  // Closing destroys the window but not the object, which is why the same pop-up can be shown
  // again below.
  EXPECT_EQ(popup.m_hWnd, nullptr);
  const std::vector<int> expected = {xtpPopupStateExpanding, xtpPopupStateShow, xtpPopupStateCollapsing,
                                     xtpPopupStateClosed};
  EXPECT_EQ(owner_->States(), expected);
  for (const auto& n : owner_->notices) EXPECT_EQ(n.lParam, reinterpret_cast<LPARAM>(&popup));
  // Closed, it can be shown again.
  EXPECT_TRUE(popup.Show(owner_));
  // Close goes straight to the closed state, without any collapsing steps and even in the middle
  // of expanding.
  popup.Close();
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateClosed);
}

// Each animation: what the first step shows and that the last shows the whole pop-up.
TEST_F(PopupNoticeTest, EveryAnimationEndsOnTheWholePopup) {
  struct Case {
    XTPPopupAnimation animation;
    bool fullFromStart;  // the window has its whole size at once
    bool fades;
  } cases[] = {
      {xtpPopupAnimationNone, true, false},
      {xtpPopupAnimationFade, true, true},
      {xtpPopupAnimationSlide, false, false},
      {xtpPopupAnimationUnfold, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animation);
    CXTPPopupControl popup;
    // 50 ms make five steps of 10 ms, so after the single step taken below an animated pop-up is
    // still expanding.
    Prepare(popup, c.animation, 50, 0);
    ASSERT_TRUE(popup.Show(owner_));
    if (c.animation == xtpPopupAnimationNone) {
      EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow);
    } else {
      Advance(10);
      EXPECT_EQ(popup.GetPopupState(), xtpPopupStateExpanding);
    }
    CRect first = WindowRect(&popup);
    EXPECT_EQ(first.BottomRight(), Corner());
    EXPECT_EQ(first.Size() == CSize(200, 100), c.fullFromStart);
    if (c.animation == xtpPopupAnimationUnfold) {
      EXPECT_LT(first.Width(), 200);
    }
    // Only the fade starts partly transparent; the other animations are opaque from the first
    // step.
    EXPECT_EQ(popup.GetCurrentAlpha() < 255, c.fades);
    // Together with the step above this makes seven, two more than the animation needs. The extra
    // steps must not move the pop-up past its full size.
    for (int i = 0; i < 6; ++i) Advance(10);
    EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow);
    EXPECT_EQ(WindowRect(&popup).Size(), CSize(200, 100));
    EXPECT_EQ(popup.GetCurrentAlpha(), 255);
    // A show delay of 0 keeps it until it is closed.
    Advance(100000);
    EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow);
    popup.Close();
    EXPECT_EQ(popup.GetPopupState(), xtpPopupStateClosed);
    // The owner is shared by all cases, so its list is emptied before the next pop-up reports to
    // it.
    owner_->notices.clear();
  }
}

TEST_F(PopupNoticeTest, AClickOnAnItemIsReportedOnlyWhenReleasedOverIt) {
  CXTPPopupControl popup;
  Prepare(popup, xtpPopupAnimationNone, 0, 0);
  ASSERT_TRUE(popup.Show(owner_));
  Drain();
  CPoint onLink = OnScreen(popup, link_->GetRect().CenterPoint());
  InjectMouseMove(onLink.x, onLink.y);
  PumpMessages();
  EXPECT_EQ(popup.GetSelectedItem(), link_);
  EXPECT_TRUE(link_->IsSelected());
  platform::test::InjectClick(Button::Left, onLink.x, onLink.y);
  PumpMessages();
  std::vector<LPARAM> clicks;
  for (const auto& n : owner_->notices)
    if (n.code == XTP_PCN_ITEMCLICK) clicks.push_back(n.lParam);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(reinterpret_cast<CXTPPopupItem*>(clicks[0])->GetID(), 7);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow) << "a click closes nothing by itself";
  // Pressed on the item, released off it: no click.
  owner_->notices.clear();
  InjectMouseButton(Button::Left, true, onLink.x, onLink.y);
  PumpMessages();
  EXPECT_EQ(popup.GetPressedItem(), link_);
  // (100, 85) lies inside the 200 by 100 pop-up but below the link, which ends at y 60. The
  // release therefore hits the pop-up and no item.
  CPoint off = OnScreen(popup, CPoint(100, 85));
  InjectMouseMove(off.x, off.y);
  InjectMouseButton(Button::Left, false, off.x, off.y);
  PumpMessages();
  EXPECT_EQ(popup.GetPressedItem(), nullptr);
  // The list was cleared before the press, so empty means neither a click nor any other notice
  // came from it.
  EXPECT_TRUE(owner_->notices.empty());
  // The pop-up cannot be moved while moving is off.
  CRect before = WindowRect(&popup);
  // A drag from the free strip, which is where a movable pop-up would be picked up. With
  // AllowMove(FALSE) the window must stay exactly where it was.
  InjectMouseButton(Button::Left, true, off.x, off.y);
  InjectMouseMove(off.x - 300, off.y - 300);
  InjectMouseButton(Button::Left, false, off.x - 300, off.y - 300);
  PumpMessages();
  EXPECT_EQ(WindowRect(&popup), before);
  popup.Close();
}

TEST_F(PopupNoticeTest, AMovablePopupFollowsTheMouseAndReportsItsNewPlace) {
  CXTPPopupControl popup;
  Prepare(popup, xtpPopupAnimationNone, 0, 0);
  popup.AllowMove(TRUE);
  ASSERT_TRUE(popup.Show(owner_));
  Drain();
  CPoint start = OnScreen(popup, CPoint(100, 85));
  InjectMouseMove(start.x, start.y);
  InjectMouseButton(Button::Left, true, start.x, start.y);
  PumpMessages();
  InjectMouseMove(start.x - 300, start.y - 200);
  PumpMessages();
  InjectMouseButton(Button::Left, false, start.x - 300, start.y - 200);
  PumpMessages();
  // The pop-up's position is its bottom right corner. Dragged by 300 and 200 pixels, it goes from
  // (1916, 1050) to (1616, 850), and the window follows it.
  EXPECT_EQ(popup.GetPopupPos(), Corner() - CSize(300, 200));
  EXPECT_EQ(WindowRect(&popup).BottomRight(), Corner() - CSize(300, 200));
  ASSERT_FALSE(owner_->notices.empty());
  EXPECT_EQ(owner_->notices.back().code, (WPARAM)XTP_PCN_POSCHANGED);
  popup.Close();
}

TEST_F(PopupNoticeTest, TheMouseOverANoticeKeepsItAndBringsALeavingOneBack) {
  CXTPPopupControl popup;
  Prepare(popup, xtpPopupAnimationSlide, 50, 200);
  ASSERT_TRUE(popup.Show(owner_));
  for (int i = 0; i < 5; ++i) Advance(10);
  ASSERT_EQ(popup.GetPopupState(), xtpPopupStateShow);
  CPoint inside = OnScreen(popup, CPoint(100, 85));
  InjectMouseMove(inside.x, inside.y);
  PumpMessages();
  // Two waits of 200 ms are twice the show delay, so without the mouse over it the notice would
  // have begun to leave.
  Advance(200);
  Advance(200);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow) << "it stays while the mouse is over it";
  InjectMouseMove(10, 10);
  PumpMessages();
  // The delay runs again once the mouse has left, so it takes another full 200 ms before the
  // notice collapses.
  Advance(200);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateCollapsing);
  Advance(10);
  // Back over it while it leaves: it comes up again.
  CRect r = WindowRect(&popup);
  // Aims at the window as it is now. It has already shrunk by a step, so the rectangle is read
  // just before the move.
  InjectMouseMove(r.CenterPoint().x, r.CenterPoint().y);
  PumpMessages();
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateExpanding);
  for (int i = 0; i < 6; ++i) Advance(10);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow);
  popup.Close();
}

// The receiver of the closed notice may delete the pop-up, whether it closed by itself
// or was closed.
TEST_F(PopupNoticeTest, AnOwnerMayDeleteThePopupWhenItHasClosed) {
  for (bool byTimer : {true, false}) {
    SCOPED_TRACE(byTimer);
    auto* popup = new CXTPPopupControl;
    // Two steps up, 30 ms shown and two steps down come to about 70 ms, far within the 20 steps of
    // 10 ms that the timer case allows.
    Prepare(*popup, xtpPopupAnimationSlide, 20, 30);
    owner_->deleteOnClose = popup;
    owner_->notices.clear();
    ASSERT_TRUE(popup->Show(owner_));
    // Kept because the pop-up object may be gone by the time its window is checked. From here on
    // the test does not look into popup once it can have closed.
    HWND h = popup->m_hWnd;
    if (byTimer) {
      for (int i = 0; i < 20 && owner_->deleteOnClose; ++i) Advance(10);
    } else {
      popup->Close();
    }
    EXPECT_EQ(owner_->deleteOnClose, nullptr) << "the owner was told it closed";
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(owner_->States().back(), xtpPopupStateClosed);
    // One more step after the deletion: a timer left behind by the pop-up would go off here.
    Advance(10);
  }
}

TEST_F(PopupNoticeTest, ANoticeThatIsNotOpaqueShowsTheScreenBehindIt) {
  CPoint corner = Corner();
  // Blue behind a white notice makes the mix readable. At 128 of 255 red and green come to about
  // 128, while blue is 255 in both layers and stays 255.
  Backdrop back(CRect(corner.x - 300, corner.y - 200, corner.x, corner.y), RGB(0, 0, 255));
  Drain();
  struct Case {
    BYTE transparency;
    COLORREF expected;
  } cases[] = {{255, RGB(255, 255, 255)}, {128, RGB(128, 128, 255)}, {0, RGB(0, 0, 255)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transparency);
    CXTPPopupControl popup;
    popup.SetTheme(new FlatTheme(RGB(255, 255, 255)));
    popup.SetPopupSize(CSize(120, 80));
    popup.SetPopupPos(corner);
    popup.SetTransparency(c.transparency);
    ASSERT_TRUE(popup.Show(owner_));
    popup.UpdateWindow();
    Drain();
    // 60 and 40 pixels in from the corner is the middle of the 120 by 80 pop-up.
    COLORREF got = ReadPixel(corner.x - 60, corner.y - 40);
    // A tolerance of 2 allows for rounding in the blending.
    EXPECT_NEAR(GetRValue(got), GetRValue(c.expected), 2);
    EXPECT_NEAR(GetGValue(got), GetGValue(c.expected), 2);
    EXPECT_NEAR(GetBValue(got), GetBValue(c.expected), 2);
    popup.Close();
    // Lets the backdrop repaint where the pop-up was, so the next case does not blend over its
    // remains.
    Drain();
  }
}

TEST_F(PopupNoticeTest, ItemIconsAreCutFromOneBitmapByTheStatesItHolds) {
  struct Case {
    int mask;
    int width;  // bitmap width for 16-pixel icons
    int normal, selected, pressed;
  } cases[] = {
      {xtpPopupItemIconNormal, 16, 0, 0, 0},
      {xtpPopupItemIconNormal | xtpPopupItemIconSelected | xtpPopupItemIconPressed, 48, 0, 1, 2},
      {xtpPopupItemIconNormal | xtpPopupItemIconPressed, 32, 0, 0, 1},
      {xtpPopupItemIconNormal | xtpPopupItemIconSelected, 32, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    // No pixel data is given, as the test looks only at image counts and indexes.
    HBITMAP bmp = ::CreateBitmap(c.width, 16, 1, 32, nullptr);
    CXTPPopupItem item;
    ASSERT_TRUE(item.SetIcons(bmp, RGB(0, 255, 0), c.mask));
    EXPECT_EQ(item.GetIcons()->GetImageCount(), c.width / 16);
    // The arguments 0, 1 and 2 ask for the normal, selected and pressed image. The bitmap holds
    // only the states named in the mask, packed from the left, so with normal and pressed alone
    // the pressed image is at 1 and not 2. A state without an image falls back to 0.
    EXPECT_EQ(item.GetIconIndex(0), c.normal);
    EXPECT_EQ(item.GetIconIndex(1), c.selected);
    EXPECT_EQ(item.GetIconIndex(2), c.pressed);
    ::DeleteObject(bmp);
  }
  CXTPPopupItem none;
  EXPECT_FALSE(none.SetIcons((HBITMAP) nullptr, 0, xtpPopupItemIconNormal));
  EXPECT_FALSE(none.SetIcons(54321u, 0, xtpPopupItemIconNormal)) << "no such bitmap";
  EXPECT_FALSE(none.HasIcons());
}

TEST_F(PopupNoticeTest, ItemsShareAnImageListTheirOwnerKeeps) {
  HBITMAP bmp = ::CreateBitmap(48, 16, 1, 32, nullptr);
  CImageList shared;
  ASSERT_TRUE(shared.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 1));
  // A 48-pixel bitmap added to a list of 16-pixel images makes three of them; the answer is the
  // index of the first.
  ASSERT_EQ(shared.Add(CBitmap::FromHandle(bmp), RGB(0, 255, 0)), 0);
  ::DeleteObject(bmp);
  const int mask = xtpPopupItemIconNormal | xtpPopupItemIconSelected | xtpPopupItemIconPressed;
  {
    // The inner block ends the items' lives before the list is counted again, which shows that
    // they do not take it with them.
    CXTPPopupItem first, second;
    ASSERT_TRUE(first.SetSharedIcons(&shared, mask));
    ASSERT_TRUE(second.SetSharedIcons(&shared, mask));
    EXPECT_TRUE(first.HasIcons());
    EXPECT_EQ(first.GetIcons(), &shared);
    EXPECT_EQ(second.GetIcons(), &shared);
    EXPECT_EQ(second.GetIconIndex(2), 2);
    // Icons of its own afterwards leave the shared list alone.
    HBITMAP own = ::CreateBitmap(16, 16, 1, 32, nullptr);
    ASSERT_TRUE(second.SetIcons(own, RGB(0, 255, 0), xtpPopupItemIconNormal));
    ::DeleteObject(own);
    EXPECT_NE(second.GetIcons(), &shared);
    EXPECT_EQ(second.GetIcons()->GetImageCount(), 1);
  }
  EXPECT_EQ(shared.GetImageCount(), 3) << "the items leave the list to its owner";
  // This list was never created and holds no images, so it is turned down just like a null
  // pointer.
  CImageList empty;
  CXTPPopupItem none;
  EXPECT_FALSE(none.SetSharedIcons(nullptr, mask));
  EXPECT_FALSE(none.SetSharedIcons(&empty, mask));
  EXPECT_FALSE(none.HasIcons());
}

// A notice at the corner above the task bar, for people to look at: coming up, shown with
// the mouse on its link, and leaving after the click.
TEST_F(PopupNoticeTest, ScreenshotsOfANoticeAppearingClickedAndClosing) {
  CPoint corner = Corner();
  // Reaches 4 pixels beyond the corner to the screen's right edge, so the whole area around the
  // notice has one even colour in the pictures.
  Backdrop back(CRect(corner.x - 420, corner.y - 260, corner.x + 4, corner.y), RGB(128, 128, 128));
  auto* popup = new CXTPPopupControl;
  popup->SetPopupSize(CSize(300, 101));
  popup->SetPopupPos(corner);
  popup->SetPopupAnimation(xtpPopupAnimationSlide);
  popup->SetAnimateDelay(100);
  popup->SetShowDelay(0);
  popup->AllowMove(FALSE);
  popup->GetPaintManager()->m_clrBackground.SetStandardValue(RGB(66, 88, 140), RGB(24, 40, 82));
  CRect title(5, 5, 295, 30), line(5, 34, 295, 64), when(5, 66, 295, 96);
  CXTPPopupItem* head = popup->AddItem(new CXTPPopupItem(&title, "[Reconnection notice]", (COLORREF)-1, (COLORREF)-1));
  head->SetTextColor(RGB(253, 253, 95));
  head->SetTextAlignment(DT_CENTER | DT_VCENTER);
  head->SetBold(TRUE);
  CXTPPopupItem* body =
      popup->AddItem(new CXTPPopupItem(&line, "Trading system connected.", (COLORREF)-1, (COLORREF)-1));
  body->SetTextColor(RGB(255, 255, 255));
  body->SetTextAlignment(DT_VCENTER);
  body->SetHyperLink(TRUE);
  CXTPPopupItem* stamp = popup->AddItem(new CXTPPopupItem(&when, "2026/01/05 09:00:00", (COLORREF)-1, (COLORREF)-1));
  stamp->SetTextColor(RGB(255, 255, 255));
  stamp->SetTextAlignment(DT_VCENTER);
  ASSERT_TRUE(popup->Show(owner_));
  // Half of the ten steps, which catches the notice part of the way up. The six steps after the
  // picture bring it to its full height with one to spare.
  for (int i = 0; i < 5; ++i) Advance(10);
  CRect area(corner.x - 420, corner.y - 260, 1920, 1080);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(framekit::ScreenshotPath("frame_popup_appearing.png"), &area));
  for (int i = 0; i < 6; ++i) Advance(10);
  ASSERT_EQ(popup->GetPopupState(), xtpPopupStateShow);
  CPoint onBody = OnScreen(*popup, body->GetRect().CenterPoint());
  InjectMouseMove(onBody.x, onBody.y);
  PumpMessages();
  popup->UpdateWindow();
  EXPECT_TRUE(platform::test::CaptureScreenToPng(framekit::ScreenshotPath("frame_popup_shown.png"), &area));
  // The owner closes the notice on the click, as the terminal does, and deletes it once closed.
  owner_->deleteOnClose = popup;
  platform::test::InjectClick(Button::Left, onBody.x, onBody.y);
  PumpMessages();
  ASSERT_FALSE(owner_->notices.empty());
  // The click is the last notice because it closes nothing by itself; closing is left to the call
  // below.
  EXPECT_EQ(owner_->notices.back().code, (WPARAM)XTP_PCN_ITEMCLICK);
  // The owner deletes the pop-up during this call, so popup must not be used after it.
  popup->Close();
  EXPECT_EQ(owner_->deleteOnClose, nullptr);
  Drain();
  EXPECT_TRUE(platform::test::CaptureScreenToPng(framekit::ScreenshotPath("frame_popup_closed.png"), &area));
}

}  // namespace

#endif  // TOOLKITPRO_FRAME_PARTS
