// The user's screen links: the default list, links dropped at opening, adding up to
// twenty, moving, and what OK writes.
#include <cerrno>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "platform/faults.h"
#include "scripted_dialog.h"

namespace menutest {
namespace {

using LinkDlg = navtest::ScriptedDlg<CUserScreenLinkDlg>;

// Tests write one of the two link files, open the dialog of screen 0101 through Run and read back
// either the list control or the stored entry. Most checks sit inside the script, because the list
// control can be read only while the dialog is open.
class ScreenLinksTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    Frame();
    // The counts matter to the tests: 0102 to 0121 are exactly the twenty links a list can hold,
    // and 0123 is then the one too many. 0130 is a screen hidden by its view mode and 0131 is a
    // record of type W, so neither can stay a link.
    std::vector<MAINMENU> master{Rec('P', "", "All")};
    for (int n = 101; n <= 121; ++n) {
      // One leading zero gives the four-digit form because n has three digits throughout: 101
      // becomes "0101".
      const std::string number = "0" + std::to_string(n);
      master.push_back(Rec('N', number.c_str(), ("Screen " + number).c_str()));
    }
    master.push_back(Rec('N', "0123", "Quote board"));
    master.push_back(Rec('N', "0456", "Order window"));
    MAINMENU hidden = Rec('N', "0130", "Hidden");
    hidden.viewMode = '1';
    master.push_back(hidden);
    master.push_back(Rec('W', "0131", "Web page"));
    master.push_back(Rec('X', "", ""));
    WriteMaster(master);
  }
  // The section name is the number of the screen that Run opens, 101 written as 0101. Links stored
  // under another section would not reach this dialog.
  void UserLinks(const std::string& text) { WriteFile(kUser, "[0101]\r\nLINK=" + text + "\r\n"); }
  void DefaultLinks(const std::string& text) { WriteFile(kDefault, "[0101]\r\nLINK=" + text + "\r\n"); }
  static std::vector<std::string> Links(CUserScreenLinkDlg& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.m_list.GetItemCount(); ++i) out.emplace_back(d.m_list.GetItemText(i, 0).GetString());
    return out;
  }
  // Returns the first selected row, or -1 when nothing is selected.
  static int Selected(CUserScreenLinkDlg& d) { return d.m_list.GetNextItem(-1, LVNI_SELECTED); }
  static void Select(CUserScreenLinkDlg& d, int item) {
    // Item -1 addresses all rows at once. Without clearing them first, an earlier selection could
    // remain and Selected would report the lower of the two rows.
    d.m_list.SetItemState(-1, 0, LVIS_SELECTED);
    d.m_list.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
  }
  // Runs the dialog of screen 0101 with a script; its answer ends it.
  void Run(const std::function<int(LinkDlg&)>& script) {
    LinkDlg dlg(101, frame_);
    // The script's return value is sent as a command, so IDOK and IDCANCEL pass through the
    // dialog's own handlers instead of ending it directly. Capturing by reference is enough since
    // DoModal returns before script goes out of scope.
    dlg.script = [&](LinkDlg& d) { d.SendMessage(WM_COMMAND, script(d), 0); };
    dlg.DoModal();
  }

  // The files name the folder "user"; names are matched without regard to case, and the
  // fixture's launcher.ini has made it "User".
  static constexpr const char* kUser = "SysFiles/User/UserScreenLink.cfg";
  static constexpr const char* kDefault = "SysFiles/User/ScreenLinkDef.cfg";
};

TEST_F(ScreenLinksTest, WithoutAUserEntryTheDefaultListShowsAndOkCopiesIt) {
  DefaultLinks("0102|0103");  // without the final '|'
  Run([&](LinkDlg& d) {
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, CString("登录连接界面 - 0101|Screen 0101"));
    EXPECT_EQ(Links(d), (std::vector<std::string>{"0102", "0103"}));
    EXPECT_EQ(d.m_list.GetItemText(1, 1), CString("Screen 0103"));
    // The row keeps the screen number as an integer beside its four-digit text: "0103" has the
    // data 103.
    EXPECT_EQ(d.m_list.GetItemData(1), 103u);
    EXPECT_EQ(Selected(d), 0);
    EXPECT_EQ(ReadFile(kUser), "") << "nothing written before OK";
    return IDOK;
  });
  // The user's entry has gained the final bar while the default entry still reads as it was
  // written, so OK saved to the user's file alone.
  EXPECT_EQ(CUserScreenLinkDlg::LoadLinkList(101), CString("0102|0103|"));
  EXPECT_EQ(CUserScreenLinkDlg::LoadDefLinkList(101), CString("0102|0103"));
}

TEST_F(ScreenLinksTest, LinksToHiddenUnknownOrNonScreenEntriesLeaveTheFileAtOpening) {
  // Five links go in and two survive in their old order: 0130 is hidden, 9999 has no record and
  // 0131 is not of type N.
  UserLinks("0102|0130|9999|0131|0103|");
  Run([&](LinkDlg& d) {
    EXPECT_EQ(Links(d), (std::vector<std::string>{"0102", "0103"}));
    // Checked while the dialog is still open, and the script then cancels, so the shortened entry
    // cannot have come from OK.
    EXPECT_EQ(CUserScreenLinkDlg::LoadLinkList(101), CString("0102|0103|")) << "written back at once";
    return IDCANCEL;
  });
}

TEST_F(ScreenLinksTest, AddingSelectsAnExistingLinkAndStopsAtTwenty) {
  Run([&](LinkDlg& d) {
    EXPECT_TRUE(Links(d).empty());
    // AddItem answers 1 when the screen is in the list afterwards, whether or not it was there
    // before, and 0 when it is not. Position -1 appends.
    EXPECT_EQ(d.AddItem(102, -1), 1);
    EXPECT_EQ(d.AddItem(103, -1), 1);
    // Row 1 is selected first, so that finding row 0 selected below proves that AddItem moved the
    // selection to the existing 0102.
    Select(d, 1);
    EXPECT_EQ(d.AddItem(102, -1), 1) << "already linked";
    EXPECT_EQ(Links(d), (std::vector<std::string>{"0102", "0103"}));
    EXPECT_EQ(Selected(d), 0);
    EXPECT_EQ(d.AddItem(9999, -1), 0) << "no menu record";
    EXPECT_TRUE(frame_->boxes.empty()) << "without a message";
    d.SendMessage(WM_TIV_OPEN_SCREEN, 104, 0);  // a double click in the search
    EXPECT_EQ(Links(d).back(), "0104");
    // 0102, 0103 and 0104 are already in the list; the seventeen numbers from 105 to 121 fill it
    // to twenty.
    for (int n = 105; n <= 121; ++n) EXPECT_EQ(d.AddItem(n, -1), 1) << n;
    EXPECT_EQ(d.m_list.GetItemCount(), 20);
    EXPECT_EQ(d.AddItem(123, -1), 0);
    EXPECT_EQ(d.m_list.GetItemCount(), 20);
    // The search for an existing link comes before the limit: 110 succeeds in the same full list
    // that has just refused 123.
    EXPECT_EQ(d.AddItem(110, -1), 1) << "a linked screen is still found in a full list";
    return IDCANCEL;
  });
  // One box for the whole run: 123 raised it, while the unknown 9999 and the repeated 110 stayed
  // silent.
  ASSERT_EQ(frame_->boxes.size(), 1u);
  EXPECT_EQ(frame_->boxes[0].stringId, static_cast<UINT>(CUserScreenLinkDlg::kTooManyString));
  EXPECT_EQ(frame_->boxes[0].style, 0x40010u);
  EXPECT_FALSE(frame_->boxes[0].owned);
  EXPECT_EQ(ReadFile(kUser), "") << "Cancel writes nothing";
}

TEST_F(ScreenLinksTest, TwoLinksSaveEachFollowedByABar) {
  Run([&](LinkDlg& d) {
    d.AddItem(123, -1);
    d.AddItem(456, -1);
    return IDOK;
  });
  EXPECT_EQ(CUserScreenLinkDlg::LoadLinkList(101), CString("0123|0456|"));
  EXPECT_NE(ReadFile(kUser).find("[0101]"), std::string::npos);
}

// OK on a disk that refuses the write names the file, keeps the dialog open with its list
// and leaves the stored links; OK again once the disk takes it saves them.
TEST_F(ScreenLinksTest, OkOnAFullDiskIsToldAndKeepsTheDialogOpen) {
  UserLinks("0102|");
  bool keptOpen = false;
  std::vector<std::string> shown;
  CString stored;
  // Run is not used here because it would send one more command after the script and drop the
  // result of DoModal, which this test checks.
  LinkDlg dlg(101, frame_);
  dlg.script = [&](LinkDlg& d) {
    d.AddItem(123, -1);
    // Reads return 0 and go through; every other file call fails with ENOSPC.
    platform::SetFileFaultHook([](platform::FileCall call) { return call == platform::FileCall::kRead ? 0 : ENOSPC; });
    d.SendMessage(WM_COMMAND, IDOK, 0);
    // The hook has to go before the second OK, which must find a disk that takes the write.
    platform::SetFileFaultHook(nullptr);
    // ContinueModal turns FALSE once the modal loop has been told to end, so a nonzero value after
    // the refused OK means the dialog is still running.
    keptOpen = d.ContinueModal() != FALSE;
    // Copied to locals outside the script because the list control no longer exists when DoModal
    // returns.
    shown = Links(d);
    stored = CUserScreenLinkDlg::LoadLinkList(101);
    d.SendMessage(WM_COMMAND, IDOK, 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(shown, (std::vector<std::string>{"0102", "0123"}));
  EXPECT_EQ(stored, CString("0102|")) << "the stored links stay while the disk refuses";
  ASSERT_EQ(frame_->boxes.size(), 1u);
  EXPECT_EQ(frame_->boxes[0].text, "连接界面未能保存(磁盘已满或无法写入):\n./SysFiles/user/UserScreenLink.cfg");
  EXPECT_EQ(CUserScreenLinkDlg::LoadLinkList(101), CString("0102|0123|"));
}

TEST_F(ScreenLinksTest, AnEmptyListSavesAnEmptyLinkAndTheDefaultListShowsNextTime) {
  UserLinks("0102|");
  DefaultLinks("0103|");
  Run([&](LinkDlg& d) {
    EXPECT_EQ(Links(d), std::vector<std::string>{"0102"});
    d.SendMessage(WM_COMMAND, CUserScreenLinkDlg::kDeleteAllId, 0);
    EXPECT_TRUE(Links(d).empty());
    return IDOK;
  });
  // The entry stays in the file with nothing after the equals sign; it is not removed.
  EXPECT_NE(ReadFile(kUser).find("LINK=\r\n"), std::string::npos) << ReadFile(kUser);
  // An empty entry counts the same as a missing one, so the second opening falls back to 0103 from
  // the default list.
  Run([&](LinkDlg& d) {
    EXPECT_EQ(Links(d), std::vector<std::string>{"0103"});
    return IDCANCEL;
  });
}

TEST_F(ScreenLinksTest, UpAndDownMoveTheSelectedLinkButNotPastTheEnds) {
  UserLinks("0102|0103|0104|");
  Run([&](LinkDlg& d) {
    const std::vector<std::string> loaded{"0102", "0103", "0104"};
    // The first row cannot go up and the last cannot go down; both commands are sent directly, so
    // the handlers themselves must stop at the ends.
    Select(d, 0);
    d.SendMessage(WM_COMMAND, CUserScreenLinkDlg::kUpId, 0);
    EXPECT_EQ(Links(d), loaded);
    Select(d, 2);
    d.SendMessage(WM_COMMAND, CUserScreenLinkDlg::kDownId, 0);
    EXPECT_EQ(Links(d), loaded);
    Select(d, 1);
    d.SendMessage(WM_COMMAND, CUserScreenLinkDlg::kUpId, 0);
    EXPECT_EQ(Links(d), (std::vector<std::string>{"0103", "0102", "0104"}));
    EXPECT_EQ(Selected(d), 0);
    // The selection travels with the link. After Up, 0103 is selected in row 0, so two Downs carry
    // it through row 1 to row 2: 0103 0102 0104, then 0102 0103 0104, then 0102 0104 0103.
    d.SendMessage(WM_COMMAND, CUserScreenLinkDlg::kDownId, 0);
    d.SendMessage(WM_COMMAND, CUserScreenLinkDlg::kDownId, 0);
    EXPECT_EQ(Links(d), (std::vector<std::string>{"0102", "0104", "0103"}));
    EXPECT_EQ(Selected(d), 2);
    // Row 2 is still selected, so this removes 0103.
    d.SendMessage(WM_COMMAND, CUserScreenLinkDlg::kDeleteId, 0);
    EXPECT_EQ(Links(d), (std::vector<std::string>{"0102", "0104"}));
    return IDOK;
  });
  EXPECT_EQ(CUserScreenLinkDlg::LoadLinkList(101), CString("0102|0104|"));
}

TEST_F(ScreenLinksTest, TheButtonsFollowTheListsWhileTheDialogIsIdle) {
  UserLinks("0102|");
  Run([&](LinkDlg& d) {
    auto enabled = [&](UINT id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; };
    // The buttons are updated on idle, and the modal loop does not go idle while the script runs,
    // so the message is sent by hand before the states are read.
    d.SendMessage(WM_KICKIDLE, 0, 0);
    EXPECT_TRUE(enabled(CUserScreenLinkDlg::kDeleteId)) << "the first link is selected";
    EXPECT_TRUE(enabled(CUserScreenLinkDlg::kDeleteAllId));
    EXPECT_FALSE(enabled(CUserScreenLinkDlg::kAddId)) << "nothing picked in the search";
    EXPECT_FALSE(enabled(CUserScreenLinkDlg::kAddAllId)) << "no results";
    d.m_search.m_edit.SetWindowText("0110");
    Pump();
    EXPECT_GT(d.m_search.m_list.GetItemCount(), 0);
    // With no link selected, Delete and Up have nothing to act on; the second idle message below
    // makes the buttons show it.
    d.m_list.SetItemState(-1, 0, LVIS_SELECTED);
    d.SendMessage(WM_KICKIDLE, 0, 0);
    EXPECT_TRUE(enabled(CUserScreenLinkDlg::kAddAllId));
    EXPECT_TRUE(enabled(CUserScreenLinkDlg::kAddId)) << "the search selects its current result";
    EXPECT_FALSE(enabled(CUserScreenLinkDlg::kDeleteId));
    EXPECT_FALSE(enabled(CUserScreenLinkDlg::kUpId));
    // The result 0110 is appended after the link that was already there.
    d.SendMessage(WM_COMMAND, CUserScreenLinkDlg::kAddAllId, 0);
    EXPECT_EQ(Links(d), (std::vector<std::string>{"0102", "0110"}));
    return IDCANCEL;
  });
}

}  // namespace
}  // namespace menutest
