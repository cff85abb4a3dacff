// The menu editor: the making window's Save, Apply and closing, the screens the search
// sends it, the property sheet's pages on new and existing records, and a screen
// dragged from the search into the view, saved and reloaded by the main frame.
#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "drag_helpers.h"
#include "platform/testing/file_size_limit.h"
#include "menu_fixture.h"
#include "scripted_dialog.h"

namespace menutest {
namespace {

using navtest::Click;
using navtest::ItemText;
using Sheet = navtest::ScriptedDlg<CMenuPropertySheet>;

// Runs the making window and the property sheet against a small base table and reads the results
// back. SetUp writes the table, Make() opens the window on it, and the tests drive the window with
// messages and direct calls to its view. Whether a save took place shows in the table's inode;
// what it wrote shows in a second view or in the main frame's tables. The sheet tests open no
// making window: they hand a record to a scripted sheet, whose script works the controls while
// DoModal runs, and then check the record.
class MenuEditorTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // The view takes drops through OLE, which has to be initialised on the thread first. A fatal
    // failure in SetUp keeps gtest from running the test body.
    ASSERT_TRUE(AfxOleInit());
    Frame();
    // The tests count on these positions: 0 Quotes, 1 and 2 its screens, 3 its end, 4 Orders, 5
    // its screen, 6 its end. Another record here changes the expected 7 and 8 entries and the
    // indexes used below.
    WriteMaster({Rec('P', "", "Quotes"), Rec('N', "0101", "Quote board"), Rec('N', "0102", "Order window"),
                 Rec('X', "", ""), Rec('P', "", "Orders"), Rec('N', "0103", "Trade list"), Rec('X', "", "")});
  }
  void TearDown() override {
    // Closes the window before the base fixture goes, because a view with changes puts its
    // question to frame_ while closing. Tests that closed the window themselves leave an object
    // without a window, hence the check.
    if (make_ && ::IsWindow(make_->GetSafeHwnd())) make_->DestroyWindow();
    make_.reset();
    MenuFixture::TearDown();
  }
  CMenuMakeWnd& Make(int w = 640, int h = 420) {
    // Replaces the window of an earlier call, so a reference from that call is dead from here on.
    // A test that calls this in a loop destroys its window first.
    make_ = std::make_unique<CMenuMakeWnd>();
    const CString cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    // EXPECT rather than ASSERT, as gtest's ASSERT macros only compile in functions that return
    // void.
    EXPECT_TRUE(make_->Create(cls, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, w, h), &Host(w, h), 200));
    Pump();
    return *make_;
  }
  // A save puts a new file in place of the table, so a changed inode marks a save even when the
  // bytes are the same. 0 stands for a table that can't be read by stat; check for it before
  // comparing two results.
  ino_t TableInode() const {
    struct stat st {};
    return ::stat((temp_ + "/Table/menu_china.tbl").c_str(), &st) == 0 ? st.st_ino : 0;
  }
  // "kind:number" of the entries of a view, blank-separated.
  static std::string Numbers(CMenuView& view) {
    // Entries without a screen number print four blanks, so "P:" is followed by five blanks when
    // another entry comes after it. The expected strings depend on that spacing.
    std::string out;
    for (int i = 0; i < view.GetEntryCount(); ++i) {
      const MAINMENU* m = view.Entry(i)->record;
      if (!out.empty()) out += ' ';
      out += std::string(1, m->kind) + ":" + std::string(m->screenNo, 4);
    }
    return out;
  }
  // Record fields have a fixed width and no terminating null, so the size must be given; the
  // padding blanks then take part in the comparison.
  static std::string Field(const char* field, size_t size) { return std::string(field, size); }

  std::unique_ptr<CMenuMakeWnd> make_;
};

TEST_F(MenuEditorTest, ApplyWithoutChangesWritesNoTableStoresTheBaseMenuAndReloads) {
  CMenuMakeWnd& make = Make();
  ASSERT_NE(make.m_pView, nullptr);
  EXPECT_EQ(make.m_pView->GetEntryCount(), 7) << "the base table is loaded";
  const ino_t before = TableInode();
  // Without a table both inodes would be 0, and the comparison after Apply would pass without
  // proving anything.
  ASSERT_NE(before, 0u);
  make.SendMessage(WM_COMMAND, CMenuMakeWnd::kApplyId, 0);
  EXPECT_EQ(TableInode(), before) << "nothing was changed, nothing written";
  EXPECT_EQ(frame_->reloads, 1);
  const std::string launcher = ReadFile("SysFiles/User/launcher.ini");
  EXPECT_NE(launcher.find("[Sel_Menu]"), std::string::npos) << launcher;
  EXPECT_NE(launcher.find("Select_Menu="), std::string::npos) << launcher;
  EXPECT_NE(launcher.find("LANGUAGE=CHINA"), std::string::npos) << "the other keys stay";
  EXPECT_EQ(CMenuSelectDlg::LoadSelectMenu(), CString(""));
  EXPECT_EQ(make.FindName("anything"), 0) << "the names list stays empty";
}

TEST_F(MenuEditorTest, ScreensOfTheSearchAreAppendedAndClosingWithChangesAsksWhetherToSave) {
  // The order matters: IDNO leaves seven records on disk, so the second round starts from the same
  // table. With IDYES first, the second round would start with eight and the expected entries
  // would be wrong.
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "saved" : "discarded");
    CMenuMakeWnd& make = Make();
    CMenuView& view = *make.m_pView;
    // Opens Quotes, the pop-up that receives the screens. 103 becomes "0103" and lands before the
    // end entry of Quotes, although Orders already holds the same screen; 999 adds nothing.
    view.OnSelPopUp(0, 0, 0);
    make.SendMessage(WM_TIV_OPEN_SCREEN, 103, 0);
    make.SendMessage(WM_TIV_OPEN_SCREEN, 999, 0);  // not a screen of the master
    EXPECT_EQ(Numbers(view), "P:     N:0101 N:0102 N:0103 X:     P:     N:0103 X:    ");
    EXPECT_EQ(view.GetModify(), 1);
    MAINMENU known = Rec('N', "0103", "Trade list"), unknown = Rec('N', "0199", "Other");
    // The message carries a pointer to a local record. That works because SendMessage returns only
    // after the window has handled it; a posted message could arrive when the record is gone.
    EXPECT_EQ(make.SendMessage(WM_TIV_IS_SCREEN_IN_MENU, reinterpret_cast<WPARAM>(&known), 0), 1);
    EXPECT_EQ(make.SendMessage(WM_TIV_IS_SCREEN_IN_MENU, reinterpret_cast<WPARAM>(&unknown), 0), 0);

    const ino_t before = TableInode();
    // Emptied so that the count below covers the closing alone. The answer has to be set
    // beforehand too, since the question comes up inside DestroyWindow.
    frame_->boxes.clear();
    frame_->nAnswer = answer;
    make.DestroyWindow();
    ASSERT_EQ(frame_->boxes.size(), 1u);
    EXPECT_EQ(frame_->boxes[0].stringId, static_cast<UINT>(CMenuMakeWnd::kSaveQuestion));
    EXPECT_EQ(frame_->boxes[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(TableInode() != before, answer == IDYES);
    // A second view reads the file itself, so the count shows what reached the disk: 7 + 1 = 8
    // after Yes, 7 after No.
    CMenuView& reread = View(300, 200);
    reread.InitView(0, "Table\\menu_china.tbl", 1);
    EXPECT_EQ(reread.GetEntryCount(), answer == IDYES ? 8 : 7);
  }
}

// A save that fails while the window closes is reported; the window still comes down
// whole and the old table stays.
TEST_F(MenuEditorTest, ASaveThatFailsOnClosingKeepsTheOldTableAndStillClosesTheWindow) {
  CMenuMakeWnd& make = Make();
  make.m_pView->OnSelPopUp(0, 0, 0);
  make.SendMessage(WM_TIV_OPEN_SCREEN, 103, 0);
  // An unchanged view would have nothing to save, and the failure below would never be reached.
  ASSERT_EQ(make.m_pView->GetModify(), 1);
  const ino_t before = TableInode();
  // Taken now because m_pView is null once the window is down.
  const HWND view = make.m_pView->GetSafeHwnd();
  frame_->nAnswer = IDYES;
  {
    // The table would need 4 + 8 x 92 = 740 bytes, so not even its first record fits. The limit
    // ends with the block and covers only the closing.
    platform::test::FileSizeLimit full(64);  // the table cannot be written
    make.DestroyWindow();
  }
  EXPECT_FALSE(::IsWindow(view));
  EXPECT_EQ(make.m_pView, nullptr);
  // The inode shows that the file was not replaced, the count below that it was not cut short in
  // place either.
  EXPECT_EQ(TableInode(), before);
  CMenuView& reread = View(300, 200);
  reread.InitView(0, "Table\\menu_china.tbl", 1);
  EXPECT_EQ(reread.GetEntryCount(), 7);
}

TEST_F(MenuEditorTest, ANewBlankRecordInModeZeroKeepsItsBlankOptionBytes) {
  MAINMENU record;
  // A blank is 0x20, so the one-byte fields start at 32. Mode 0 has no basic page to edit them on,
  // and the test finds the same 32 in arg, argExt and image after OK.
  std::memset(&record, ' ', sizeof(record));
  Sheet sheet(frame_, &record, 0);
  sheet.script = [](Sheet& s) {
    EXPECT_EQ(s.m_tab.GetPageCount(), 1) << "mode 0: the general page alone";
    EXPECT_FALSE(s.m_tab1.GetDlgItem(CMenuTab1::kNumberId)->IsWindowEnabled());
    // The first OK must be refused and the second accepted in the same run of the sheet, which
    // shows that a refusal leaves it usable.
    s.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(s.ContinueModal()) << "a blank title keeps the sheet open";
    s.m_tab1.SetDlgItemText(CMenuTab1::kNameId, "New screen");
    s.SendMessage(WM_COMMAND, IDOK, 0);
  };
  ASSERT_EQ(sheet.DoModal(), IDOK);
  // The kind was blank as well; with no kind box clicked, OK turns the record into a screen.
  EXPECT_EQ(record.kind, 'N');
  EXPECT_EQ(Field(record.title, 12), "New screen  ");
  EXPECT_EQ(Field(record.screenNo, 6), "      ") << "mode 0 checks nothing beyond the title";
  EXPECT_EQ(static_cast<BYTE>(record.screenOpt), 0x20) << "no status bar";
  EXPECT_EQ(record.arg, ' ');
  EXPECT_EQ(record.argExt, ' ');
  EXPECT_EQ(record.image, 32);
}

TEST_F(MenuEditorTest, InFullModeTheBasicPageOfANewRecordShowsItsBlankBytes) {
  MAINMENU record;
  std::memset(&record, ' ', sizeof(record));
  Sheet sheet(frame_, &record, 1);
  sheet.script = [](Sheet& s) {
    EXPECT_EQ(s.m_tab.GetPageCount(), 3);
    EXPECT_TRUE(s.m_tab1.GetDlgItem(CMenuTab1::kNumberId)->IsWindowEnabled());
    s.m_tab.SetActivePage(&s.m_tab3);
    CMenuTab3& basic = s.m_tab3;
    // The blank option byte 0x20 is just the bit of this box, which is why it alone is checked on
    // a record nobody has filled in.
    EXPECT_EQ(basic.IsDlgButtonChecked(CMenuTab3::kNoStatusBarId), BST_CHECKED);
    for (UINT id : {CMenuTab3::kFixedFontId, CMenuTab3::kUseArgId, CMenuTab3::kResizingId, CMenuTab3::kChangeTitleId})
      EXPECT_EQ(basic.IsDlgButtonChecked(id), BST_UNCHECKED) << id;
    // These fields show the byte's value as a decimal number, so a blank reads "32" and not as an
    // empty box.
    for (UINT id : {CMenuTab3::kArgId, CMenuTab3::kArgExtId, CMenuTab3::kImageId})
      EXPECT_EQ(ItemText(basic, id), CString("32")) << id;
    auto* division = static_cast<CComboBox*>(basic.GetDlgItem(CMenuTab3::kDivisionId));
    ASSERT_EQ(division->GetCount(), 3);
    EXPECT_EQ(division->GetCurSel(), -1) << "no kind is a blank";
    CString first;
    division->GetLBText(0, first);
    EXPECT_EQ(first.Left(2), CString("N("));
    s.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(MenuEditorTest, TheBasicPageWritesWholeFieldsAndTheDivisionChosen) {
  MAINMENU record = Rec('N', "0101", "Quote board");
  // Both values fill their fields to the last byte, so reading past the width, or leaving old
  // characters behind a shorter text, would show.
  std::memcpy(record.width, "1234", 4);
  std::memcpy(record.scriptTab, "ABCDEFGH", 8);
  record.arg = 5;
  Sheet sheet(frame_, &record, 1);
  sheet.script = [](Sheet& s) {
    s.m_tab.SetActivePage(&s.m_tab3);
    CMenuTab3& basic = s.m_tab3;
    EXPECT_EQ(ItemText(basic, CMenuTab3::kWidthId), CString("1234"));
    EXPECT_EQ(ItemText(basic, CMenuTab3::kArgId), CString("5"));
    // Two characters over four: the record must end up as "56  " and not as "5634".
    basic.SetDlgItemText(CMenuTab3::kWidthId, "56");
    basic.SetDlgItemText(CMenuTab3::kScriptTabId, "");
    basic.SetDlgItemText(CMenuTab3::kArgId, "");
    basic.SetDlgItemText(CMenuTab3::kImageId, "");
    basic.SetDlgItemText(CMenuTab3::kGroupNoId, "7");
    auto* division = static_cast<CComboBox*>(basic.GetDlgItem(CMenuTab3::kDivisionId));
    EXPECT_EQ(division->GetCurSel(), 0) << "found by its letter";
    // SetCurSel sends no selection-change notification, so the 'B' found in the record shows that
    // the page reads the box itself.
    division->SetCurSel(2);
    Click(basic, CMenuTab3::kOrderId);
    Click(basic, CMenuTab3::kChangeTitleId);
    s.SendMessage(WM_COMMAND, IDOK, 0);
  };
  ASSERT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(Field(record.width, 4), "56  ");
  EXPECT_EQ(Field(record.scriptTab, 8), "        ");
  // The two number fields end differently: arg goes back to a blank, which is 32, while image
  // becomes 0.
  EXPECT_EQ(record.arg, ' ');
  EXPECT_EQ(record.image, 0);
  // The group number and the screen flags below are stored as characters, '7' and '1', whereas arg
  // holds the number itself.
  EXPECT_EQ(record.groupNo, '7');
  EXPECT_EQ(record.division, 'B');
  EXPECT_EQ(record.orderScreen, '1');
  EXPECT_EQ(record.basicScreen, '0');
  EXPECT_EQ(static_cast<BYTE>(record.screenOpt), 0x20 | 0x40) << "the blank's 0x20 stays, change title added";
}

TEST_F(MenuEditorTest, SeparatorOnAndOffAgainRestoresTheNameTypedBefore) {
  MAINMENU record = Rec('N', "0101", "Quote board");
  Sheet sheet(frame_, &record, 1);
  sheet.script = [](Sheet& s) {
    CMenuTab1& general = s.m_tab1;
    // Differs from the record's title on purpose: a page that restored the name from the record
    // would bring back "Quote board".
    general.SetDlgItemText(CMenuTab1::kNameId, "Typed name");
    Click(general, CMenuTab1::kSeparatorId);
    EXPECT_EQ(ItemText(general, CMenuTab1::kNameId), CString(""));
    EXPECT_EQ(ItemText(general, CMenuTab1::kNumberId), CString(""));
    EXPECT_FALSE(general.GetDlgItem(CMenuTab1::kNameId)->IsWindowEnabled());
    EXPECT_FALSE(general.GetDlgItem(CMenuTab1::kRepeatId)->IsWindowEnabled());
    Click(general, CMenuTab1::kSeparatorId);
    EXPECT_EQ(ItemText(general, CMenuTab1::kNameId), CString("Typed name"));
    EXPECT_EQ(ItemText(general, CMenuTab1::kNumberId), CString("0101"));
    EXPECT_TRUE(general.GetDlgItem(CMenuTab1::kNameId)->IsWindowEnabled());
    // Pop-up empties the number only; Send follows the link box.
    Click(general, CMenuTab1::kPopupId);
    EXPECT_EQ(ItemText(general, CMenuTab1::kNameId), CString("Typed name"));
    EXPECT_EQ(ItemText(general, CMenuTab1::kNumberId), CString(""));
    EXPECT_FALSE(general.GetDlgItem(CMenuTab1::kSendId)->IsWindowEnabled());
    // OK goes through without a number here, because a pop-up needs none; a screen in this mode is
    // held back for it.
    s.SendMessage(WM_COMMAND, IDOK, 0);
  };
  ASSERT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(record.kind, 'P');
  EXPECT_EQ(Field(record.title, 12), "Typed name  ");
  EXPECT_EQ(Field(record.screenNo, 6), "      ");
  EXPECT_EQ(record.screenOpt, 0);
}

TEST_F(MenuEditorTest, TheLevelPageWritesItsMaskWithThreeHexDigits) {
  MAINMENU record = Rec('N', "0101", "Quote board");  // level "fff", shown
  Sheet sheet(frame_, &record, 1);
  sheet.script = [](Sheet& s) {
    s.m_tab.SetActivePage(&s.m_tab2);
    CMenuTab2& levels = s.m_tab2;
    EXPECT_EQ(levels.IsDlgButtonChecked(CMenuTab2::kAdminId), BST_CHECKED);
    EXPECT_EQ(levels.IsDlgButtonChecked(CMenuTab2::kUserId), BST_CHECKED);
    EXPECT_EQ(levels.IsDlgButtonChecked(CMenuTab2::kShowId), BST_CHECKED);
    // Level "fff" has both group boxes checked. Clicking each one off clears the levels under it,
    // so the mask is built up from 0 afterwards.
    Click(levels, CMenuTab2::kAdminId);
    Click(levels, CMenuTab2::kUserId);
    for (int i = 0; i < CMenuTab2::kLevelCount; ++i)
      EXPECT_EQ(levels.IsDlgButtonChecked(CMenuTab2::kFirstLevelId + i), BST_UNCHECKED) << i;
    // Box n stands for bit n: the first gives 0x01 and the one at offset 5 gives 0x20, together
    // 0x21. Written in hex and aligned right in three places, that is " 21".
    Click(levels, CMenuTab2::kFirstLevelId);      // S1
    Click(levels, CMenuTab2::kFirstLevelId + 5);  // C1
    Click(levels, CMenuTab2::kGrayedId);
    s.SendMessage(WM_COMMAND, IDOK, 0);
  };
  ASSERT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(Field(record.level, 3), " 21");
  EXPECT_EQ(record.viewMode, '4') << "Show and Grayed";
}

TEST_F(MenuEditorTest, ARequiredFieldLeftBlankShowsItsPageAndTheSheetStaysOpen) {
  MAINMENU record = Rec('N', "0101", "Quote board");
  std::memset(record.level, ' ', sizeof(record.level));
  Sheet sheet(frame_, &record, 1);
  sheet.script = [](Sheet& s) {
    s.SendMessage(WM_COMMAND, IDOK, 0);
    // Stops the script if the sheet has closed, since the steps after it need its pages.
    ASSERT_TRUE(s.ContinueModal());
    EXPECT_EQ(s.m_tab.GetActivePage(), &s.m_tab2) << "the level is blank";
    // Now number and level are both blank, so the page that comes up tells which check runs first.
    s.m_tab1.SetDlgItemText(CMenuTab1::kNumberId, "");
    s.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(s.ContinueModal());
    EXPECT_EQ(s.m_tab.GetActivePage(), &s.m_tab1) << "the number is blank, checked first";
    s.m_tab1.SetDlgItemText(CMenuTab1::kNumberId, "0102");
    s.m_tab.SetActivePage(&s.m_tab2);
    Click(s.m_tab2, CMenuTab2::kFirstLevelId + 1);  // S2
    s.SendMessage(WM_COMMAND, IDOK, 0);
  };
  ASSERT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(Field(record.screenNo, 6), "0102  ");
  EXPECT_EQ(Field(record.level, 3), "  2");
}

TEST_F(MenuEditorTest, AScreenDraggedFromTheSearchIntoTheViewIsSavedAndReloadedByApply) {
  CMenuMakeWnd& make = Make();
  CMenuView& view = *make.m_pView;
  view.OnSelPopUp(0, 0, 0);
  CScreenSearch& search = *make.m_pSearch;
  search.m_edit.SetWindowText("0103");
  Pump();
  // The drag below picks up row 0, so the search must have narrowed the list to 0103 alone.
  ASSERT_EQ(search.m_list.GetItemCount(), 1);
  CRect row;
  search.m_list.GetItemRect(0, &row, LVIR_BOUNDS);
  // A copy of the rectangle of 0102, taken before the drag because the insertion moves that entry.
  // Dropping two pixels below its top edge puts the marker before it; the expected order has 0103
  // ahead of 0102.
  const CRect order = view.Entry(2)->rect;
  InjectDrag(ScreenPoint(search.m_list, CPoint(row.left + 30, row.CenterPoint().y)),
             ScreenPoint(view, CPoint(order.CenterPoint().x, order.top + 2)));
  Pump();
  EXPECT_EQ(Numbers(view), "P:     N:0101 N:0103 N:0102 X:     P:     N:0103 X:    ")
      << "inserted before the entry under the marker";

  make.SendMessage(WM_COMMAND, CMenuMakeWnd::kApplyId, 0);
  EXPECT_EQ(frame_->reloads, 1);
  EXPECT_EQ(view.GetModify(), 0);
  // The main frame reloads the symbol master's tables on 1632, as the terminal does.
  CMainMenuMan::ResetMainMenuOnMemory();
  // The reset comes first so that the records are read from the file Apply has just written, not
  // kept from an earlier load.
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  const MAINMENU_INFO* info = CMainMenuMan::GetMainMenuInfo();
  ASSERT_EQ(info->nMainCount, 8);
  EXPECT_EQ(Field(info->pMainMenu[2].screenNo, 4), "0103");
  EXPECT_EQ(Field(info->pMainMenu[3].screenNo, 4), "0102");
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(MenuEditorTest, DISABLED_PicturesOfTheEditorWithASubMenuOpenAndOfThePropertySheet) {
  CMenuMakeWnd& make = Make(640, 420);
  make.m_pView->OnSelPopUp(0, 0, 0);
  make.m_pView->OnSelPopUp(2, 0, 0);
  CRect rc;
  make.GetWindowRect(&rc);
  Shot(rc, "menueditor/editor_submenu_open");

  MAINMENU record = Rec('N', "0101", "Quote board");
  Sheet sheet(frame_, &record, 1);
  sheet.script = [this](Sheet& s) {
    CRect r;
    s.GetWindowRect(&r);
    Shot(r, "menueditor/property_sheet_general");
    s.m_tab.SetActivePage(&s.m_tab3);
    Shot(r, "menueditor/property_sheet_basic");
    // The script has to end the sheet itself, or DoModal would not return.
    s.EndDialog(IDCANCEL);
  };
  sheet.DoModal();
}

}  // namespace
}  // namespace menutest
