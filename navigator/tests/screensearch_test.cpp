// The screen search control: what a typed text finds, position and arrows, the layout,
// results the tree must show, make mode's marks, double clicks, splitter and drags.
#include <memory>

#include "drag_helpers.h"
#include "menu_fixture.h"

namespace menutest {
namespace {

// Drags screens when pressed; keeps the effect the drag ended with.
class CScreenSource : public CWnd {
 public:
  CPtrArray records;
  // The start value is neither DROPEFFECT_COPY nor DROPEFFECT_NONE, so a drag that never ran
  // cannot pass for one of the expected outcomes.
  DROPEFFECT effect = 0xFFFF;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN) {
      // The effect is stored when DragScreens returns, so a test must let the injected drag finish
      // before reading it.
      effect = DragScreens(this, &records);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Search creates the control and must come before Type, Results, Display and the other helpers,
// which use search_ without checking it.
class ScreenSearchTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // OLE has to be initialised on this thread before a window can register as a drop target or
    // start a drag.
    ASSERT_TRUE(AfxOleInit());
    Frame();
    // The number beside a record is its index, which the results carry as item data. The screen
    // numbers are chosen so that "12" finds five of them, in menu order, and leaves out 0101 and
    // 0201.
    WriteMaster({
        Rec('P', "", "Quotes"),             // 0
        Rec('N', "0101", "Quote board"),    // 1
        Rec('N', "0112", "Order window"),   // 2
        Rec('N', "0121", "Option chain"),   // 3
        Rec('N', "0122", "Account view"),   // 4
        Rec('N', "0123", "Trade log"),      // 5
        Rec('X', "", ""),                   // 6
        Rec('P', "", "Tools"),              // 7
        Rec('N', "0201", "中国 futures"),   // 8
        Rec('N', "0212", "abc"),            // 9
        Rec('X', "", ""),                   // 10
    });
    // The user menu holds a screen of the main menu again.
    const MAINMENU user = Rec('N', "0101", "Quote board");
    // The file is the raw bytes of one record, so its length of a single MAINMENU gives the user
    // count of 1 checked below.
    WriteFile("Table/usermenu.tbl", std::string(reinterpret_cast<const char*>(&user), sizeof(user)));
    // Loading comes after both files are written, so that the menu in memory holds the records
    // above.
    CMainMenuMan::ResetMainMenuOnMemory();
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    ASSERT_EQ(CMainMenuMan::GetMainMenuInfo()->nUserCount, 1);
  }
  void TearDown() override {
    // The control goes first, while the fixture that supplied its parent window is still intact.
    search_.reset();
    for (CWnd* w : popups_) {
      // A window that is already gone is not destroyed again, but its object is freed either way.
      // Tests therefore hand a popup over to popups_ and do not delete it themselves.
      if (::IsWindow(w->GetSafeHwnd())) w->DestroyWindow();
      delete w;
    }
    popups_.clear();
    MenuFixture::TearDown();
  }
  // The mode and the extra menus are set before Create, so that the control already knows them
  // when its window is made. A second call replaces the previous control.
  CScreenSearch& Search(int w, int h, int make = 0) {
    search_ = std::make_unique<CScreenSearch>(make);
    search_->SetMakeMode(make);
    if (make) search_->SetOthermenuVisible(0, 0, 0, 1);
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns a reference.
    EXPECT_TRUE(search_->Create(&Host(w, h), CRect(0, 0, w, h), 5000));
    Pump();
    return *search_;
  }
  // Nothing calls a search explicitly: changing the edit's text sets it off, and Pump lets it
  // finish before the results are read.
  void Type(const char* text) {
    search_->m_edit.SetWindowText(text);
    Pump();
  }
  // Gives the first column from top to bottom. Outside make mode that is the bare number, "0112";
  // in make mode it is number and name, "[0121] Option chain".
  std::vector<std::string> Results() {
    std::vector<std::string> out;
    for (int i = 0; i < search_->m_list.GetItemCount(); ++i) out.emplace_back(search_->m_list.GetItemText(i, 0));
    return out;
  }
  std::string Display() { return Text(search_->m_display); }
  // The arrows are enabled and disabled by the idle update, so a test calls this before it asks
  // for their state.
  void UpdateButtons() { search_->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0); }
  CRect ChildRect(CWnd& child) {
    CRect r;
    child.GetWindowRect(&r);
    search_->ScreenToClient(&r);
    return r;
  }
  std::unique_ptr<CScreenSearch> search_;
  std::vector<CWnd*> popups_;
};

TEST_F(ScreenSearchTest, SpacesAndFullWidthSpacesAreRemovedBeforeSearching) {
  Search(400, 400);
  const std::vector<std::string> twelve = {"0112", "0121", "0122", "0123", "0212"};
  // All four texts reduce to "12"; the last one has a full-width space between the digits. 0212
  // shows that a match may start inside the number.
  for (const char* typed : {"12", "1 2", " 1 2 ", "1　2"}) {
    SCOPED_TRACE(typed);
    Type(typed);
    EXPECT_EQ(Results(), twelve);
  }
}

TEST_F(ScreenSearchTest, MatchesAreCaseSensitiveAndStartAtACharacter) {
  Search(400, 400);
  Type("abc");
  EXPECT_EQ(Results(), std::vector<std::string>{"0212"});
  Type("ABC");
  EXPECT_TRUE(Results().empty());
  // The trail byte of one character and the lead byte of the next are no character of
  // the name, though they may spell one.
  const std::string name = "中国";
  // Two bytes per character are a precondition for the cuts below. In UTF-8 the name would take
  // six bytes and the same offsets would cut elsewhere.
  ASSERT_EQ(name.size(), 4u);
  Type(name.substr(1, 2).c_str());
  EXPECT_TRUE(Results().empty());
  // Bytes 2 and 3 are the whole second character, so a match may start in the middle of a name as
  // long as it starts on a character.
  Type(name.substr(2, 2).c_str());
  EXPECT_EQ(Results(), std::vector<std::string>{"0201"});
}

TEST_F(ScreenSearchTest, FiveResultsAreWalkedByTheArrowsWhichStopAtTheEnds) {
  CScreenSearch& search = Search(400, 400);
  Type("12");
  ASSERT_EQ(Results().size(), 5u);
  EXPECT_EQ(Display(), "1/5");
  UpdateButtons();
  EXPECT_FALSE(search.m_btnPrev.IsWindowEnabled());
  EXPECT_TRUE(search.m_btnNext.IsWindowEnabled());
  // The first result is current after typing, so four steps lead from 1/5 to 5/5, and the tree's
  // selection follows.
  for (int i = 0; i < 4; ++i) search.SendMessage(WM_COMMAND, CScreenSearch::kNextId, 0);
  EXPECT_EQ(Display(), "5/5");
  EXPECT_EQ(search.m_tree.GetItemText(search.m_tree.GetSelectedItem()), "0212 abc");
  UpdateButtons();
  EXPECT_FALSE(search.m_btnNext.IsWindowEnabled());
  EXPECT_TRUE(search.m_btnPrev.IsWindowEnabled());
  // The command goes straight to the control and bypasses the disabled button, so the handler
  // itself must stop at the last result. The step back to 4/5 shows that no position beyond 5 was
  // counted.
  search.SendMessage(WM_COMMAND, CScreenSearch::kNextId, 0);
  EXPECT_EQ(search.GetPosition(), 5);
  search.SendMessage(WM_COMMAND, CScreenSearch::kPrevId, 0);
  EXPECT_EQ(Display(), "4/5");
  // Clearing the field empties the list but keeps the display.
  Type("");
  EXPECT_EQ(search.m_list.GetItemCount(), 0);
  EXPECT_EQ(Display(), "4/5");
  // A text that finds nothing empties the display and disables both arrows.
  Type("zzz");
  EXPECT_EQ(Display(), "");
  UpdateButtons();
  EXPECT_FALSE(search.m_btnPrev.IsWindowEnabled());
  EXPECT_FALSE(search.m_btnNext.IsWindowEnabled());
}

TEST_F(ScreenSearchTest, AResultOfTheUserMenuSelectsItsOwnScreenInTheTree) {
  CScreenSearch& search = Search(400, 400);
  // The text also matches the folder "Quotes", but folders are not listed as results.
  Type("Quote");
  ASSERT_EQ(Results(), (std::vector<std::string>{"0101", "0101"}));  // main menu, then user menu
  EXPECT_EQ(search.m_list.GetItemData(0), 1u);
  // The record's index counts within the user menu and not within the tree, so the result carries
  // a marker in place of an index that would name another item.
  EXPECT_EQ(search.m_list.GetItemData(1), kNoTreeItem);
  EXPECT_EQ(search.m_tree.GetItemText(search.m_tree.GetSelectedItem()), "0101 Quote board");
  search.SendMessage(WM_COMMAND, CScreenSearch::kNextId, 0);
  EXPECT_EQ(Display(), "2/2");
  // Its index within the user menu, 0, would have named the folder "Quotes".
  EXPECT_EQ(search.m_tree.GetItemText(search.m_tree.GetSelectedItem()), "0101 Quote board");
}

TEST_F(ScreenSearchTest, TheLayoutKeepsItsPlacesAndMinimumHeights) {
  CScreenSearch& search = Search(400, 300);
  // With a width of 400 the edit runs from 4 to 194, the display from 198 to 293, and the right
  // arrow ends 4 pixels from the edge.
  EXPECT_EQ(ChildRect(search.m_edit), CRect(4, 4, 4 + (400 - 20) / 2, 28));
  const CRect display = ChildRect(search.m_display);
  EXPECT_EQ(display.left, 4 + (400 - 20) / 2 + 4);
  EXPECT_EQ(display.Width(), (400 - 20) / 4);
  EXPECT_EQ(ChildRect(search.m_btnNext).right, 396);
  // With a height of 300 the tree runs from 32 to 130 and the list from 162 to 296. The space
  // between them holds the caption bar with 4 pixels above and below it.
  EXPECT_EQ(ChildRect(search.m_tree), CRect(4, 32, 396, (300 - 40) / 2));
  EXPECT_EQ(ChildRect(search.m_list), CRect(4, (300 - 40) / 2 + 32, 396, 296));
  EXPECT_EQ(search.GetStyle(), 0x54000000u);
  EXPECT_EQ(search.m_list.GetStyle() | WS_VSCROLL, 0x50A1008Du);

  // A height of 70 would put the tree's bottom at (70 - 40) / 2 = 15, above its top at 32, so the
  // minimum height must take over.
  search.MoveWindow(0, 0, 300, 70);
  Pump();
  EXPECT_GE(ChildRect(search.m_tree).Height(), 24);
  EXPECT_GE(ChildRect(search.m_list).Height(), 24);
}

TEST_F(ScreenSearchTest, MakeModeMarksScreensTheMenuHoldsAndSendsDoubleClicksToTheParent) {
  inMenu_ = {"0121"};
  CScreenSearch& search = Search(400, 400, 1);
  // The list shows its vertical scroll bar only while it needs one.
  EXPECT_EQ(search.m_list.GetStyle() | WS_VSCROLL, 0x50A10089u);
  Type("012");
  ASSERT_EQ(search.m_list.GetItemCount(), 3);  // 0121, 0122, 0123
  EXPECT_EQ(search.m_list.GetItemText(0, 0), "[0121] Option chain");
  // 0121 is in inMenu_ and gets the mark; 0122 is not, and its second column stays empty.
  EXPECT_EQ(search.m_list.GetItemText(0, 1), "V");
  EXPECT_EQ(search.m_list.GetItemText(1, 1), "");
  // Row 1 is made the sole selection, and its number, 122, is the one the parent receives for the
  // double click.
  search.m_list.SetItemState(-1, 0, LVIS_SELECTED);
  search.m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  search.m_list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
  EXPECT_EQ(hostOpened_, std::vector<WPARAM>{122});
}

TEST_F(ScreenSearchTest, MakeModeSplitterStopsFiftyPixelsFromEitherEnd) {
  CScreenSearch& search = Search(400, 400, 1);
  // The bar's place is read anew for each drag, since the one before has moved it. A move without
  // a button precedes the press, as with a real mouse.
  auto drag = [&](int toY) {
    const CRect bar = search.GetCaptionRect();
    const CPoint on(100, bar.CenterPoint().y);
    search.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
    search.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
    search.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(on.x, toY));
    search.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(on.x, toY));
  };
  // The bar stops with its top at 50, and the tree ends 4 pixels above it.
  drag(0);
  EXPECT_EQ(search.GetCaptionRect().top, 50);
  EXPECT_EQ(ChildRect(search.m_caption).top, 50);
  EXPECT_EQ(ChildRect(search.m_tree).bottom, 46);
  // At the other end the bar's bottom stops at 350, and the list starts 4 pixels below it.
  drag(399);
  EXPECT_EQ(search.GetCaptionRect().bottom, 400 - 50);
  EXPECT_EQ(ChildRect(search.m_list).top, 354);
  // The bar was taken at its centre and is 24 pixels high, so a pointer at 200 puts its top at
  // 188.
  drag(200);
  EXPECT_EQ(search.GetCaptionRect().top, 188);
  // A resize puts the bar back in the middle.
  search.MoveWindow(0, 0, 400, 300);
  Pump();
  EXPECT_EQ(search.GetCaptionRect().top, (300 - 40) / 2 + 4);
}

TEST_F(ScreenSearchTest, OutsideMakeModeTheCaptionIsNoSplitter) {
  CScreenSearch& search = Search(400, 400, 0);
  const CRect before = search.GetCaptionRect();
  const CPoint on(100, before.CenterPoint().y);
  search.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
  search.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
  // The same gesture as in make mode; the caption is checked while the button is still down, when
  // a splitter would already have moved.
  search.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(on.x, 60));
  EXPECT_EQ(search.GetCaptionRect(), before);
}

TEST_F(ScreenSearchTest, MakeModeDragsTheFirstResultSelectedBeforeThePress) {
  CScreenSearch& search = Search(400, 400, 1);
  Type("012");
  ASSERT_EQ(search.m_list.GetItemCount(), 3);
  // Rows 0 and 2 are selected, but the press lands on the unselected row 1. Receiving 0121 alone
  // shows that neither the pressed row nor the whole selection is dragged.
  search.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  search.m_list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  CWnd* popup = MakePopup(CRect(700, 100, 900, 300), "drop here");
  popups_.push_back(popup);
  CRecordingTarget target;
  ASSERT_TRUE(target.Register(popup));
  CRect row;
  search.m_list.GetItemRect(1, &row, LVIR_BOUNDS);
  InjectDrag(ScreenPoint(search.m_list, CPoint(row.left + 30, row.CenterPoint().y)), CPoint(800, 200));
  Pump();
  ASSERT_GE(target.entered, 1);
  // The pointer may enter the target more than once during a drag, so what it carried is checked
  // for each entry.
  for (int i = 0; i < target.entered; ++i) {
    EXPECT_TRUE(target.accepted[i]);
    EXPECT_EQ(target.numbers[i], std::vector<std::string>{"0121"});
  }
  // The registration ends while the popup's window still exists; TearDown destroys it later.
  target.Revoke();
}

TEST_F(ScreenSearchTest, OutsideMakeModeAPressInTheListNeverDrags) {
  CScreenSearch& search = Search(400, 400, 0);
  Type("012");
  CWnd* popup = MakePopup(CRect(700, 100, 900, 300), "drop here");
  popups_.push_back(popup);
  CRecordingTarget target;
  ASSERT_TRUE(target.Register(popup));
  CRect row;
  search.m_list.GetItemRect(0, &row, LVIR_BOUNDS);
  // The target is registered as in the make mode test, so a drag from the list would have been
  // recorded on entering it.
  InjectDrag(ScreenPoint(search.m_list, row.CenterPoint()), CPoint(800, 200));
  Pump();
  EXPECT_EQ(target.entered, 0);
  target.Revoke();
}

TEST_F(ScreenSearchTest, ScreensDroppedOnTheListShowCopyAndChangeNothingWhileTheTreeTakesNone) {
  CScreenSearch& search = Search(400, 400, 1);
  Type("012");
  const std::vector<std::string> before = Results();
  auto* source = new CScreenSource;
  popups_.push_back(source);
  source->CreateEx(0, AfxRegisterWndClass(0), "source", WS_POPUP | WS_VISIBLE, 700, 100, 100, 100, nullptr, nullptr);
  source->records.Add(CMainMenuMan::GetTotMenuRecordbyID("0101", 0));
  // The record must be found before the drag starts, since the source hands its records to
  // DragScreens unchecked.
  ASSERT_NE(source->records[0], nullptr);
  CRect list, tree;
  search.m_list.GetWindowRect(&list);
  search.m_tree.GetWindowRect(&tree);
  InjectDrag(CPoint(750, 150), list.CenterPoint());
  Pump();
  // The effect tells the source that the list would take a copy, yet the results are the same as
  // before the drop.
  EXPECT_EQ(source->effect, static_cast<DROPEFFECT>(DROPEFFECT_COPY));
  EXPECT_EQ(Results(), before);
  // The second press overwrites the effect. Had this drag not run, the COPY from the first one
  // would still be there and fail the check.
  InjectDrag(CPoint(750, 150), tree.CenterPoint());
  Pump();
  EXPECT_EQ(source->effect, static_cast<DROPEFFECT>(DROPEFFECT_NONE));
}

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

// A picture for people to look at: make mode with results, one of them marked.
// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(ScreenSearchTest, DISABLED_PictureOfMakeModeWithResults) {
  // GoogleTest skips tests whose names begin with DISABLED_ unless disabled tests are asked for,
  // so this one does not run with the others.
  inMenu_ = {"0122"};
  CScreenSearch& search = Search(360, 420, 1);
  Type("01");
  search.m_tree.Expand(search.m_tree.GetRootItems()[0], TVE_EXPAND);
  search.SendMessage(WM_COMMAND, CScreenSearch::kNextId, 0);
  // Without an idle update the picture could show the arrows in a state that does not fit the
  // second result.
  search.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  CRect rc;
  search.GetWindowRect(&rc);
  Shot(rc, "screensearch_make_mode_results");
}

}  // namespace
}  // namespace menutest
