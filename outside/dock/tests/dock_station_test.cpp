// Stations: making screens, docking and splitting, floating frames, drop tests, the
// user's drags, lists and buttons, closing, linking and showing.
#include <algorithm>
#include <climits>

#include "../dock_internal.h"
#include "docktest.h"
#include "platform/testing/capture.h"

using docktest::DockTest;
using docktest::Drain;
using docktest::TestScreen;
using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;
using platform::test::PumpMessages;

namespace {

// The fixture gives each test its own main window with one empty, visible station filling its
// client area, so notices, button numbers and screen counts start from nothing.
class StationTest : public DockTest {
 protected:
  // The flag selects what is listed: with three docked screens 0 and 1 both give 3 and 2 gives 0,
  // while a screen that floats is counted under 2.
  int ScreenCount(int flag = 0) {
    CPtrArray a;
    return station_->GetScreenList(a, flag);
  }
  // In screen coordinates, so it compares directly with the rectangles of tabs, screens and
  // frames.
  CRect StationRect() { return ScreenRectOf(station_); }
};

TEST_F(StationTest, NewFloatingScreenGetsItsSizeAButtonAndTellsTheMainWindow) {
  CScreenBase* s = station_->AddNewFloat(RUNTIME_CLASS(TestScreen), 4700, 600, 534);
  ASSERT_NE(s, nullptr);
  Drain();
  EXPECT_TRUE(s->IsFloating());
  EXPECT_TRUE(s->IsKindOf(RUNTIME_CLASS(TestScreen)));
  CRect rc;
  s->GetClientRect(&rc);
  // The size asked for is the client size of the screen itself; the floating frame around it comes
  // on top of that.
  EXPECT_EQ(rc.Width(), 600);
  EXPECT_EQ(rc.Height(), 534);
  EXPECT_EQ(s->GetScreenTR(), 4700u);
  // Button numbers count from 1, while the button list is indexed from 0.
  EXPECT_EQ(s->GetBtnIndex(), 1);
  EXPECT_EQ(s->GetDockStation(), station_);
  EXPECT_EQ(s->GetOwnerVirtualScreenNumber(), 0);
  // This has to be an ASSERT, because front() on an empty vector is undefined.
  ASSERT_EQ(main_->Count(WM_TIV_ADD_SCREEN_BUTTON), 1);
  EXPECT_EQ(main_->notices.front().second, s);
  CWnd* frame = s->GetScreenFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsWindowVisible());
  // An owned window stays above its owner and is destroyed with it, which a floating frame relies
  // on.
  EXPECT_EQ(::GetWindow(frame->m_hWnd, GW_OWNER), main_->m_hWnd);
}

TEST_F(StationTest, ANewFloatingScreenStaysInsideTheStation) {
  // Kept so that the last line can give the station back the size that the loop takes away.
  CRect client;
  main_->GetClientRect(&client);
  struct Case {
    const char* name;
    int cx, cy;
  } const cases[] = {{"fits below the cascade", 200, 120}, {"taller than what is left", 300, 380},
                     {"larger than the station", 1200, 900}};
  for (const Case& c : cases) {
    // A small station makes the limits bite: 300 x 380 hardly leaves room for a frame in 500 x
    // 420, and 1200 x 900 fits only if the frame comes out smaller than asked.
    station_->MoveWindow(0, 0, 500, 420);
    CScreenBase* s = station_->AddNewFloat(RUNTIME_CLASS(TestScreen), 5, c.cx, c.cy);
    ASSERT_NE(s, nullptr) << c.name;
    Drain();
    CRect frame = ScreenRectOf(s->GetScreenFrame()), area = StationRect(), both;
    both.IntersectRect(&frame, &area);
    // The intersection equals the frame only when no part of the frame lies outside the station.
    EXPECT_EQ(both, frame) << c.name;
    // The frame goes before the next case, so that no two cases have frames open together.
    s->GetScreenFrame()->DestroyWindow();
    Drain();
  }
  station_->MoveWindow(&client);
}

TEST_F(StationTest, ExtraArgumentIsTakenByTheNextScreenOnly) {
  // Both values wait in the station until a screen is made: a takes the kind 4 and the text "49",
  // and b, made right after, finds 0 and an empty text again.
  station_->m_nExtArgumentKind = 4;
  station_->SetScreenExtArgument("49", 2);
  CScreenBase* a = station_->CreateScreen(RUNTIME_CLASS(TestScreen), 1);
  CScreenBase* b = station_->CreateScreen(RUNTIME_CLASS(TestScreen), 2);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->m_nChartKind, 4);
  EXPECT_EQ(a->GetExtArgument(), "49");
  EXPECT_EQ(b->m_nChartKind, 0);
  EXPECT_TRUE(b->GetExtArgument().IsEmpty());
  // Neither screen was docked or floated, so the test closes them itself.
  a->DestroyWindow();
  b->DestroyWindow();
}

TEST_F(StationTest, ClassesThatAreNoScreensAreRefused) {
  // CWnd is a valid runtime class but does not derive from CScreenBase; the answer is null, just
  // as for no class at all.
  EXPECT_EQ(station_->CreateScreen(RUNTIME_CLASS(CWnd), 1), nullptr);
  EXPECT_EQ(station_->CreateScreen(nullptr, 1), nullptr);
  EXPECT_EQ(station_->AddNewFloat(RUNTIME_CLASS(CWnd), 1, 100, 100), nullptr);
  // A refused class must not leave a button behind in the main window.
  EXPECT_EQ(main_->Count(WM_TIV_ADD_SCREEN_BUTTON), 0);
}

TEST_F(StationTest, DockingSplitsTheStationAndTabsShareAPlace) {
  TestScreen* a = Docked(1);
  TestScreen* b = static_cast<TestScreen*>(station_->CreateScreen(RUNTIME_CLASS(TestScreen), 2));
  ASSERT_TRUE(a && b);
  // Docking on a side of a's tab splits the place of that tab in two instead of adding a head to
  // it.
  a->GetDockTab()->DockScreen(b, DOCK_DIRECT_RIGHT, -1);
  Drain();
  CRect ra = ScreenRectOf(a->GetDockTab()), rb = ScreenRectOf(b->GetDockTab());
  EXPECT_NE(a->GetDockTab(), b->GetDockTab());
  // Strictly less, because a gap for dragging the border lies between the two panes.
  EXPECT_LT(ra.right, rb.left);
  EXPECT_EQ(ra.top, rb.top);
  EXPECT_EQ(ra.Height(), rb.Height());
  CRect st = StationRect();
  // The outer edges stay on the station's edges, so the two panes and their gap use up the whole
  // width.
  EXPECT_EQ(ra.left, st.left);
  EXPECT_EQ(rb.right, st.right);

  // A third screen joins b's tab.
  TestScreen* c = static_cast<TestScreen*>(station_->CreateScreen(RUNTIME_CLASS(TestScreen), 3));
  // The centre direction adds c to the tab without splitting, and the newcomer becomes the
  // selected screen.
  b->GetDockTab()->DockScreen(c, DOCK_DIRECT_CENTER, 0);
  EXPECT_EQ(c->GetDockTab(), b->GetDockTab());
  EXPECT_EQ(b->GetDockTab()->GetScreenCount(), 2);
  EXPECT_EQ(b->GetDockTab()->GetCurSelScreenBase(), c);
  EXPECT_TRUE(c->IsWindowVisible());
  // Of the screens sharing a tab just the selected one is visible, yet the hidden one still counts
  // in the lists below.
  EXPECT_FALSE(b->IsWindowVisible());
  EXPECT_EQ(ScreenCount(), 3);
  EXPECT_EQ(ScreenCount(1), 3);
  EXPECT_EQ(ScreenCount(2), 0);
}

TEST_F(StationTest, ClosingTheLastScreenOfATabGivesItsPlaceToTheOthers) {
  TestScreen* a = Docked(1);
  TestScreen* b = Docked(2, DOCK_DIRECT_BOTTOM);
  ASSERT_TRUE(a && b);
  Drain();
  EXPECT_LT(ScreenRectOf(a).bottom, ScreenRectOf(b).top);
  // The handle is copied first, so the check after closing does not have to go through b.
  HWND hb = b->m_hWnd;
  EXPECT_EQ(b->DestroyDockTabScreen(), 1);
  Drain();
  EXPECT_FALSE(::IsWindow(hb));
  CRect ta = ScreenRectOf(a->GetDockTab());
  // With b's tab gone the split is dissolved: a's tab covers the gap as well, not just its former
  // half.
  EXPECT_EQ(ta, StationRect());
  EXPECT_EQ(ScreenCount(), 1);
  EXPECT_EQ(main_->Count(WM_TIV_REMOVE_SCREEN_BUTTON), 1);

  a->DestroyWindow();
  Drain();
  // The root craft outlives the last screen and turns into the empty kind, ready to take the next
  // one.
  EXPECT_EQ(station_->GetRootCraft()->GetKind(), CDockCraft::kEmpty);
  EXPECT_EQ(station_->GetActiveScreenBase(), nullptr);
}

TEST_F(StationTest, AScreenThatRefusesStaysOpenAndTheWorkSpaceAsksFirst) {
  TestScreen* a = Docked(1);
  TestScreen* b = Docked(2, DOCK_DIRECT_RIGHT);
  EXPECT_EQ(station_->CheckCloseWorkSpace(0, 0, 0), 1);
  // From here b answers 0 when asked whether it may close. One refusal is enough to stop both its
  // own closing and that of the whole work space, although a would agree.
  b->refuseClose = 1;
  EXPECT_EQ(b->DestroyDockTabScreen(), 0);
  EXPECT_TRUE(::IsWindow(b->m_hWnd));
  EXPECT_EQ(station_->CheckCloseWorkSpace(0, 0, 0), 0);
  // Terminating closes everything without asking.
  station_->TerminateAllScreen();
  Drain();
  // b still refuses at this point, so a count of 0 proves that it was not asked.
  EXPECT_EQ(ScreenCount(), 0);
  EXPECT_EQ(station_->GetRootCraft()->GetKind(), CDockCraft::kEmpty);
  (void)a;
}

TEST_F(StationTest, ButtonListHasHolesWhereScreensClosed) {
  TestScreen* a = Docked(1);
  TestScreen* b = Docked(2, DOCK_DIRECT_RIGHT);
  TestScreen* c = Docked(3, DOCK_DIRECT_BOTTOM);
  EXPECT_EQ(a->GetBtnIndex(), 1);
  EXPECT_EQ(b->GetBtnIndex(), 2);
  EXPECT_EQ(c->GetBtnIndex(), 3);
  // Closing the middle screen leaves its slot in place as null. Were the list to close up, c would
  // move from slot 2 to slot 1 and no longer match its button number 3.
  b->DestroyWindow();
  Drain();
  CPtrArray* list = station_->GetBtnScreenList();
  ASSERT_EQ(list->GetSize(), 3);
  EXPECT_EQ(list->GetAt(0), a);
  EXPECT_EQ(list->GetAt(1), nullptr);
  EXPECT_EQ(list->GetAt(2), c);
}

TEST_F(StationTest, ActivationTellsBothScreensAndSelectsTheTab) {
  TestScreen* a = Docked(1);
  TestScreen* b = static_cast<TestScreen*>(station_->CreateScreen(RUNTIME_CLASS(TestScreen), 2));
  a->GetDockTab()->InsertScreen(b, -1);
  // b goes first so that the next call has a screen to deactivate. The counts also show that
  // docking had not activated a: otherwise a would stand at 2 by the end.
  station_->SetActiveScreenBase(b);
  station_->SetActiveScreenBase(a);
  EXPECT_EQ(station_->GetActiveScreenBase(), a);
  EXPECT_EQ(a->GetDockTab()->GetCurSelScreenBase(), a);
  EXPECT_EQ(a->activations, 1);
  EXPECT_EQ(b->activations, 1);
  EXPECT_EQ(b->deactivations, 1);
  // A screen of another station is not activated here.
  CDockStation other;
  // The station's number follows from its window id: the first id gives 0, and this one, an id
  // higher, gives the 1 checked below.
  ASSERT_TRUE(other.Create(CRect(0, 0, 10, 10), main_, DOCK_STATION_FIRST_ID + 1));
  CScreenBase* foreign = other.CreateScreen(RUNTIME_CLASS(TestScreen), 9);
  other.GetRootCraft()->DockScreen(foreign, 0);
  station_->SetActiveScreenBase(foreign);
  EXPECT_EQ(station_->GetActiveScreenBase(), a);
  EXPECT_EQ(foreign->GetOwnerVirtualScreenNumber(), 1);
  // The station lives on the stack, so its window has to go before the object does.
  other.DestroyWindow();
}

// Drop tests by position: outside, empty station, edges, heads and bodies.
TEST_F(StationTest, DropTestsAnswerByWhereThePointIs) {
  CRect st = StationRect();
  DOCK_TEST t{};
  EXPECT_EQ(station_->ScreenDockTest(0, CPoint(st.right + 50, st.top + 50), &t), DOCK_TEST_FLOAT);
  // An empty station has no tabs to aim at, so the middle of it offers the root craft itself as
  // the target.
  EXPECT_EQ(station_->ScreenDockTest(0, st.CenterPoint(), &t), DOCK_TEST_INTO_CRAFT);
  EXPECT_EQ(t.pTarget, station_->GetRootCraft());

  TestScreen* a = Docked(1);
  TestScreen* b = static_cast<TestScreen*>(station_->CreateScreen(RUNTIME_CLASS(TestScreen), 2));
  a->GetDockTab()->InsertScreen(b, -1);
  Drain();
  CDockTab* tab = a->GetDockTab();
  CRect tr = ScreenRectOf(tab);
  // Head rectangles are relative to the tab, whereas the drop test takes screen points; adding the
  // tab's corner converts them.
  CRect head0 = tab->GetHeadRect(0) + tr.TopLeft();
  CRect head1 = tab->GetHeadRect(1) + tr.TopLeft();
  // The point 3 pixels inside the left border also lies over the tab, but the station's edge wins
  // there. The point 30 pixels past the last head is still in the row of heads, so it appends
  // instead of splitting.
  struct Case {
    CPoint pt;
    int kind;
    int index;
  } cases[] = {
      {CPoint(st.left + 3, st.CenterPoint().y), DOCK_TEST_CRAFT_EDGE, -1},
      {head0.CenterPoint() + CPoint(0, 0), DOCK_TEST_INSERT_TAB, 0},
      {head1.CenterPoint(), DOCK_TEST_INSERT_TAB, 1},
      {CPoint(head1.right + 30, head1.CenterPoint().y), DOCK_TEST_APPEND_TAB, -1},
      {tr.CenterPoint(), DOCK_TEST_SPLIT_TAB, -1},
  };
  for (const Case& c : cases) {
    // Zeroed for each case, so that a kind left over from the case before cannot pass for an
    // answer.
    DOCK_TEST test{};
    EXPECT_EQ(station_->ScreenDockTest(0, c.pt, &test), c.kind) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(test.nKind, c.kind);
    // The index has a meaning for an insert only; the -1 in the other rows is not compared.
    if (c.kind == DOCK_TEST_INSERT_TAB) {
      EXPECT_EQ(test.nIndex, c.index);
    }
    if (c.kind == DOCK_TEST_SPLIT_TAB || c.kind == DOCK_TEST_INSERT_TAB) {
      EXPECT_EQ(test.pTarget, tab);
    }
  }
  // A screen alone in its tab dropped onto its own body moves nowhere.
  TestScreen* c = Docked(3, DOCK_DIRECT_RIGHT);
  Drain();
  // The last argument names the screen being dragged. Without it this point would be an ordinary
  // tab body, like the centre tested above, and would offer a split.
  EXPECT_EQ(station_->ScreenDockTest(0, ScreenRectOf(c).CenterPoint(), &t, c), DOCK_TEST_NONE);
}

TEST_F(StationTest, DraggingAHeadOntoTheRightOfAnotherTabSplitsIt) {
  TestScreen* a = Docked(1);
  TestScreen* b = static_cast<TestScreen*>(station_->CreateScreen(RUNTIME_CLASS(TestScreen), 2));
  b->SetTitle("[0002] second");
  a->GetDockTab()->InsertScreen(b, -1);
  Drain();
  CDockTab* tab = a->GetDockTab();
  CRect tr = ScreenRectOf(tab);
  // Head 1 belongs to b, the screen inserted second.
  CPoint head = (tab->GetHeadRect(1) + tr.TopLeft()).CenterPoint();
  CPoint drop(tr.right - 5, tr.CenterPoint().y);
  InjectMouseMove(head.x, head.y);
  InjectMouseButton(Button::Left, true, head.x, head.y);
  // Messages are pumped after each step, so that press, moves and release are handled one by one
  // and in order.
  PumpMessages();
  // A stop on the way takes the pointer clearly off the head, so the drag is under way before it
  // reaches the drop point.
  InjectMouseMove(head.x + 40, head.y + 60);
  PumpMessages();
  InjectMouseMove(drop.x, drop.y);
  PumpMessages();
  InjectMouseButton(Button::Left, false, drop.x, drop.y);
  PumpMessages();
  Drain();
  ASSERT_NE(a->GetDockTab(), b->GetDockTab());
  EXPECT_LT(ScreenRectOf(a).right, ScreenRectOf(b).left);
  // The dropped screen becomes the active one.
  EXPECT_EQ(station_->GetActiveScreenBase(), b);
}

TEST_F(StationTest, DraggingAHeadOutOfTheStationFloatsTheScreen) {
  // The windows are made smaller so that the drop point 1200, 600 lies outside both the station
  // and the main window.
  main_->MoveWindow(0, 0, 700, 500);
  station_->MoveWindow(0, 0, 600, 400);
  TestScreen* a = Docked(1);
  TestScreen* b = Docked(2, DOCK_DIRECT_RIGHT);
  Drain();
  CDockTab* tab = b->GetDockTab();
  CPoint head = (tab->GetHeadRect(0) + ScreenRectOf(tab).TopLeft()).CenterPoint();
  InjectMouseMove(head.x, head.y);
  InjectMouseButton(Button::Left, true, head.x, head.y);
  PumpMessages();
  InjectMouseMove(1200, 600);
  PumpMessages();
  InjectMouseButton(Button::Left, false, 1200, 600);
  PumpMessages();
  Drain();
  EXPECT_TRUE(b->IsFloating());
  EXPECT_FALSE(a->IsFloating());
  // The place b left is given back to a, the same as when a screen closes.
  EXPECT_EQ(ScreenRectOf(a->GetDockTab()), StationRect());
  EXPECT_EQ(ScreenCount(2), 1);
}

TEST_F(StationTest, DraggingTheGapMovesTheBorderBetweenPanes) {
  TestScreen* a = Docked(1);
  TestScreen* b = Docked(2, DOCK_DIRECT_RIGHT);
  Drain();
  CRect ra = ScreenRectOf(a->GetDockTab());
  // The right side of a rectangle is the first column past it, so half a gap further is the middle
  // of the strip between the panes.
  CPoint gap(ra.right + CDockCraft::kGap / 2, ra.CenterPoint().y);
  InjectMouseMove(gap.x, gap.y);
  InjectMouseButton(Button::Left, true, gap.x, gap.y);
  PumpMessages();
  InjectMouseMove(gap.x - 150, gap.y);
  PumpMessages();
  InjectMouseButton(Button::Left, false, gap.x - 150, gap.y);
  PumpMessages();
  CRect after = ScreenRectOf(a->GetDockTab());
  // Two pixels of tolerance leave room for rounding when the border's new position is worked out.
  EXPECT_NEAR(after.Width(), ra.Width() - 150, 2);
  // Only the shared border moves; b keeps its outer edge and takes up what a loses.
  EXPECT_EQ(ScreenRectOf(b->GetDockTab()).right, StationRect().right);
}

TEST_F(StationTest, LinkDataReachesTheOtherLinkingScreensOnly) {
  TestScreen* src = Docked(1);
  TestScreen* linked = Docked(2, DOCK_DIRECT_RIGHT);
  TestScreen* quiet = Docked(3, DOCK_DIRECT_BOTTOM);
  // Linking is switched on for two of the three screens; quiet is left out to show that the others
  // are passed over.
  src->m_bUseInterLock = TRUE;
  linked->m_bUseInterLock = TRUE;
  int record = 42;
  // The pointer itself arrives at the receiver, as lastLink shows. The checks need no Drain, since
  // delivery is finished when the call returns, and that is why the address of a local can be
  // sent.
  src->StartChainLinkInterlocking(&record);
  EXPECT_EQ(src->links, 0);
  EXPECT_EQ(linked->links, 1);
  EXPECT_EQ(linked->lastLink, &record);
  EXPECT_EQ(quiet->links, 0);
  // A symbol clicked in a list of the screen takes the same way.
  int symbol = 7;
  src->SendMessage(WM_TIV_SYMBOL_CLICKED, reinterpret_cast<WPARAM>(&symbol), 0);
  EXPECT_EQ(linked->links, 2);
  EXPECT_EQ(linked->lastLink, &symbol);
  EXPECT_EQ(quiet->links, 0);
  // Starts at a value the call does not give, so the result must have been written by it.
  int value = -1;
  EXPECT_EQ(station_->GetScreenInterlockingGroupValue(linked, value), 1);
  EXPECT_EQ(value, 6);
  // A screen that no station made belongs to no group here, and the answer 0 says so.
  CScreenBase other;
  EXPECT_EQ(station_->GetScreenInterlockingGroupValue(&other, value), 0);
}

TEST_F(StationTest, HidingTheStationHidesItsFloatingFramesAndShowingBringsThemBack) {
  CScreenBase* f = station_->AddNewFloat(RUNTIME_CLASS(TestScreen), 7, 200, 100);
  Drain();
  CWnd* frame = f->GetScreenFrame();
  ASSERT_TRUE(frame->IsWindowVisible());
  // The frame is owned by the main window and is no child of the station, so Windows would not
  // hide it along with the station; ShowDockStation has to do that itself.
  station_->ShowDockStation(SW_HIDE);
  EXPECT_FALSE(frame->IsWindowVisible());
  EXPECT_FALSE(station_->IsWindowVisible());
  station_->ShowDockStation(SW_SHOW);
  EXPECT_TRUE(frame->IsWindowVisible());
  EXPECT_EQ(CScreenBase::GetCurrentActiveVirtualScreenNumber(), 0);
  // The tab's message shows a hidden floating frame again.
  frame->ShowWindow(SW_HIDE);
  // This time the frame alone was hidden while the station stayed visible, so the message must
  // show the frame without any help from ShowDockStation.
  f->GetDockTab()->SendMessage(WM_TIV_SHOW_FLOATING_TAB, (WPARAM)f->GetDockTab());
  EXPECT_TRUE(frame->IsWindowVisible());
}

TEST_F(StationTest, MessagesReachEveryScreenAndItsChildren) {
  TestScreen* a = Docked(1);
  station_->AddNewFloat(RUNTIME_CLASS(TestScreen), 2, 100, 100);
  // Overriding WindowProc counts the message however it is sent, without a message map.
  struct Child : CWnd {
    int got = 0;
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
      if (m == WM_TIV_SKIN_CHANGED) ++got;
      return CWnd::WindowProc(m, w, l);
    }
  } child;
  ASSERT_TRUE(child.Create(nullptr, "", WS_CHILD, CRect(0, 0, 5, 5), a, 9));
  station_->SendMsgToScreenBaseNDescendants(WM_TIV_SKIN_CHANGED, 0, 0);
  // Exactly once: a child reached both directly and through its parent would count 2.
  EXPECT_EQ(child.got, 1);
  // The child is a local object, so its window is destroyed before it goes out of scope.
  child.DestroyWindow();
}

TEST_F(StationTest, MenuScreenOpensTheChosenNumberThroughTheMainWindow) {
  CScreenBase* s = station_->AddNewFloat(RUNTIME_CLASS(CMenuScreen), 1, 300, 200);
  auto* menu = static_cast<CMenuScreen*>(s);
  ASSERT_TRUE(menu->IsKindOf(RUNTIME_CLASS(CMenuScreen)));
  menu->AddMenuEntry(3001, "Positions");
  menu->AddMenuEntry(3002, "Orders");
  EXPECT_EQ(menu->GetList().GetCount(), 2);
  // Entries are counted from 0, so 1 is the second entry, number 3002. Index 5 is past the two
  // entries: it answers 0 and asks the main window for nothing, which leaves a single number in
  // opened.
  EXPECT_EQ(menu->OpenEntry(1), 1);
  EXPECT_EQ(menu->OpenEntry(5), 0);
  Drain();
  ASSERT_EQ(main_->opened.size(), 1u);
  EXPECT_EQ(main_->opened[0], 3002u);
}

// Three screens in a station: two places side by side, the right one holding two tabs;
// saved as a picture for people to look at.
TEST_F(StationTest, ScreenshotOfAStationWithDockedTabs) {
  TestScreen* a = Docked(3001);
  a->SetTitle("[3001] Quotes");
  TestScreen* b = Docked(3002, DOCK_DIRECT_RIGHT);
  b->SetTitle("[3002] Positions");
  auto* c = static_cast<TestScreen*>(station_->CreateScreen(RUNTIME_CLASS(TestScreen), 3003));
  c->SetTitle("[3003] Orders");
  b->GetDockTab()->InsertScreen(c, -1);
  // Only c gets a status text, so the two tabs cover both cases of the status line: one with text
  // and one without.
  c->SetStatusBarText("3 orders");
  Drain();
  CPtrArray all;
  EXPECT_EQ(station_->GetScreenList(all, 0), 3);
  // Relative to the working directory. CreateDirectory makes one level at a time, hence two calls,
  // and their failure when a folder exists already does not matter.
  std::string dir = "screenshots/framekit";
  ::CreateDirectoryA("screenshots", nullptr);
  ::CreateDirectoryA(dir.c_str(), nullptr);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(main_->m_hWnd, dir + "/dock_station_tabs.png"));
  // On the screen: each head of the two tabs shows its whole title (as wide as the text in the
  // heads' font, inside the head's margins), the selected head white and the others tinted and
  // two pixels lower; the status line shows the selected screen's text, and none under a
  // screen without one.
  using dock::kHeadActive, dock::kHeadBack, dock::kHeadTab, dock::kHeadText, dock::kStatusText;
  auto pixel = [](CWnd* w, int x, int y) {
    CPoint p(x, y);
    w->ClientToScreen(&p);
    return platform::test::ReadPixel(p.x, p.y);
  };
  // Finds how far pixels of exactly this colour reach from left to right; top and bottom are not
  // kept up. The box starts inside out, so a single hit at x = 10 gives 10 to 11, and with no hit
  // left stays greater than right, which callers use as the test for nothing found.
  auto ink = [&](CWnd* w, const CRect& area, COLORREF colour) {
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if (pixel(w, x, y) == colour)
          box.left = std::min<int>(box.left, x), box.right = std::max<int>(box.right, x + 1);
    return box;
  };
  for (CDockTab* tab : {a->GetDockTab(), b->GetDockTab()}) {
    CClientDC dc(tab);
    // The titles must be measured in the font the heads are drawn with, or the widths could not be
    // compared. A stock font is not ours to delete, but the old font has to be selected back
    // before the dc goes.
    CFont* old = dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    for (int i = 0; i < tab->GetScreenCount(); ++i) {
      const CString title = static_cast<TestScreen*>(tab->GetScreenAt(i))->GetTitle();
      SCOPED_TRACE(title.GetString());
      const CRect head = tab->GetHeadRect(i);
      const bool selected = i == tab->GetCurSel();
      // One pixel down, an unselected head has not begun yet and the background shows; three
      // pixels down, both kinds have. Two pixels from the left stays clear of the title, which
      // begins at 6 or later.
      EXPECT_EQ(pixel(tab, head.left + 2, head.top + 1), selected ? kHeadActive : kHeadBack);
      EXPECT_EQ(pixel(tab, head.left + 2, head.top + 3), selected ? kHeadActive : kHeadTab);
      const CRect text = ink(tab, head, kHeadText);
      // Has to stop the test here: with no text found, the width below would be computed from the
      // inside-out box and overflow.
      ASSERT_LT(text.left, text.right) << "the title shows";
      EXPECT_GE(text.left, head.left + 6);
      EXPECT_LE(text.right, head.right - 6);
      // The measured extent includes the blank space beside the first and last letters, so the ink
      // may be slightly narrower.
      EXPECT_GE(text.Width(), dc.GetTextExtent(title).cx - 2) << "the whole title";
    }
    dc.SelectObject(old);
    CRect client;
    tab->GetClientRect(&client);
    // Starts one row below the top of the status area, so that its first row is not searched for
    // text.
    const CRect status(client.left, client.bottom - CTivTab::kStatusHeight + 1, client.right, client.bottom);
    const bool hasText = !tab->GetCurSelScreenBase()->GetStatusBarText().IsEmpty();
    const CRect line = ink(tab, status, kStatusText);
    EXPECT_EQ(line.left < line.right, hasText) << "the status line";
  }
  EXPECT_EQ(b->GetDockTab()->GetCurSelScreenBase(), c) << "the inserted screen is shown";
}

}  // namespace
