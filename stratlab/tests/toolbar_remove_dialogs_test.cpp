// The drawing-tool bar setup and the remove-drawing-tools dialog, run modally with scripts:
// the sets composed and stored in .\AssistTB.ini, and the kinds chosen for removal.
// Pictures go to screenshots/stratlab/tools/toolbar-remove.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "canvas_settings_fixture.h"
#include "chart_fixture.h"
#include "legacykit.h"
#include "platform/winprofile.h"
#include "scripted_dialog.h"
#include "stratlab/tools/removeassistdlg.h"
#include "stratlab/tools/toolbarsetup/assisttbsetupdlg.h"
#include "stratlab/tools/toolbarsetup/toolbarsetup.h"

namespace toolbar_remove_dialogs_test {
namespace {

// Runs both dialogs through DoModal with a script assigned beforehand. The script works on the
// live controls and closes the dialog with IDOK or IDCANCEL, so checks after DoModal see what the
// dialog left behind. For the setup dialog that result is read back from the ini file; for the
// remove dialog it is the pointer array that test and dialog share. Refusals show up as texts in a
// shared message list, which a test drains between steps so that each comparison covers just the
// latest action.
constexpr char kPictures[] = "tools/toolbar-remove";
// Bar 1's default set in stored order: 32 commands, the first two being the fixed items. 30064 is
// not among them, which is why the insert tests can use it as a new command, and ten places remain
// below the limit of 42.
const std::vector<int> kDefaultSet1 = {32999, 33000, 30001, 33024, 32998, 30003, 30080, 30033, 30076, 33049, 30075,
                                       30004, 30007, 30027, 30026, 30025, 30028, 30079, 33070, 33068, 30043, 30065,
                                       30066, 30058, 30057, 30073, 30055, 30049, 30059, 30024, 30062, 30046};

// Common ground for both dialogs: a visible parent window, message boxes diverted into a list, and
// readers for the stored sets. The message state is global, so it is cleared on the way in and on
// the way out.
class ToolDialogsTest : public canvastests::SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    charttests::App();
    // A failing ASSERT returns from this function only; gtest then skips the test body but still
    // calls TearDown.
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "chart", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                 nullptr));
    legacykit::TIV_AFX_DATA::GetData().nLoadCount = 1;  // message boxes that ask nothing are collected
    legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
  }
  void TearDown() override {
    legacykit::TIV_AFX_DATA::GetData().nLoadCount = 0;
    legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
    parent_.DestroyWindow();
    SettingsFolderTest::TearDown();
  }
  // Empties the list as it reads it, so a second call returns just what was reported since the
  // first. Comparing the result with a one-element vector therefore also proves that no extra
  // message appeared.
  std::vector<std::string> TakeMessages() {
    CStringArray& list = legacykit::TIV_AFX_DATA::GetData().arLoadMessages;
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) out.emplace_back(list[i].GetString());
    list.RemoveAll();
    return out;
  }
  static std::string Message(UINT id) { return legacykit::LoadResString(id).GetString(); }
  // The default fallback of -7 marks a key that is absent from the file, which keeps "not written"
  // apart from a stored 0 or 1.
  static int Stored(const char* key, int fallback = -7) {
    return static_cast<int>(::GetPrivateProfileInt("TB_Property", key, fallback, ".\\AssistTB.ini"));
  }
  // Reads the raw keys without the dialog's own loader; set is zero-based, so bar 1 is TB0_CNT,
  // TB0_ITEM0 and so on. A missing count gives an empty vector, the same as a count of 0, so a
  // test for "not written" has to ask Stored for the count key. A missing item shows up as -7.
  static std::vector<int> StoredSet(int set) {
    char key[32];
    std::snprintf(key, sizeof key, "TB%d_CNT", set);
    std::vector<int> commands;
    // The count is read once in the loop header, before the body reuses the key buffer for the
    // item names.
    for (int i = 0, n = Stored(key, 0); i < n; ++i) {
      std::snprintf(key, sizeof key, "TB%d_ITEM%d", set, i);
      commands.push_back(Stored(key));
    }
    return commands;
  }
  // Reads the set through LoadAssistTBItems, to show that what was written is also understood on
  // loading. The commands are copied out before FreeAssistTBItems releases the items.
  static std::vector<int> Loaded(int set) {
    CPtrArray items;
    LoadAssistTBItems(&items, set);
    std::vector<int> commands;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) commands.push_back(static_cast<ASSIST_TB_ITEM*>(items[i])->command);
    FreeAssistTBItems(&items);
    return commands;
  }

  CWnd parent_;
};

using SetupDialog = dialogtests::Scripted<CAssistTBSetupDlg>;
using RemoveDialog = dialogtests::Scripted<CRemoveAssistDlg>;

// The list stores the command id as item data. A negative result means the command is not offered.
int AvailableIndex(SetupDialog& d, int command) { return d.GetAvailableList().FindItemByData(command); }

// SetCurSel sends no LBN_SELCHANGE, so this changes the list's selection without notifying the
// dialog.
void Select(CListBox& list, int index) { list.SetCurSel(index); }

TEST_F(ToolDialogsTest, TheSetupOffersEachKindsCommandsAndTheStoredSet) {
  SetupDialog dialog(&parent_);
  // Form 1 is the auto-hidden one: the script finds kAutoHidden checked, and a later test stores 1
  // for that radio button.
  dialog.SetToolBarForm(1);
  dialog.script = [this](SetupDialog& d) {
    const std::vector<int> tools = d.GetAvailableCommands();
    // ASSERT rather than EXPECT, because front() and back() on an empty vector would be undefined.
    // It leaves the script, not the test.
    ASSERT_EQ(tools.size(), 41u) << "every analysis tool but the two fixed ones";
    EXPECT_EQ(tools.front(), 30001);
    EXPECT_EQ(tools.back(), 30046);
    EXPECT_EQ(d.GetSetCommands(), kDefaultSet1);
    EXPECT_EQ(d.IsDlgButtonChecked(CAssistTBSetupDlg::kAutoHidden), BST_CHECKED);
    EXPECT_EQ(d.IsDlgButtonChecked(CAssistTBSetupDlg::kBar1), BST_CHECKED);
    EXPECT_TRUE(d.Shoot("setup.png", kPictures));
    auto* kinds = static_cast<CComboBox*>(d.GetDlgItem(CAssistTBSetupDlg::kKindCombo));
    // Selecting by code raises no CBN_SELCHANGE, so the notification is sent by hand to make the
    // dialog refill its list.
    kinds->SetCurSel(1);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CAssistTBSetupDlg::kKindCombo, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(kinds->GetSafeHwnd()));
    const std::vector<int> settings = d.GetAvailableCommands();
    ASSERT_EQ(settings.size(), 31u);
    EXPECT_EQ(settings.front(), 33001);
    EXPECT_EQ(settings.back(), 8074);
    d.Press(IDCANCEL);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(Stored("TB_DSP_KIND"), -7) << "Cancel writes nothing";
}

TEST_F(ToolDialogsTest, FixedItemsFullSetsDuplicatesAndMoveLimits) {
  SetupDialog dialog(&parent_);
  dialog.script = [this](SetupDialog& d) {
    CImageListBox& set = d.GetSetList();
    CImageListBox& available = d.GetAvailableList();
    // Bar 1: the two fixed items can be neither removed, passed nor preceded.
    struct Refusal {
      int selected;
      int button;
      UINT message;
    };
    // This selection stays in place through the loop below and supplies the command for its
    // kInsert case.
    Select(available, AvailableIndex(d, 30064));
    // Insert places the command before the selected item, so with item 1 selected it would split
    // the fixed pair. Moving item 2 up or item 1 down would swap a fixed item with a free one, and
    // the last item has nowhere further down to go.
    for (const Refusal& r : {Refusal{0, CAssistTBSetupDlg::kRemove, 62674}, Refusal{1, CAssistTBSetupDlg::kRemove, 62674},
                             Refusal{1, CAssistTBSetupDlg::kInsert, 62678}, Refusal{2, CAssistTBSetupDlg::kMoveUp, 62677},
                             Refusal{1, CAssistTBSetupDlg::kMoveDown, 62677},
                             Refusal{set.GetCount() - 1, CAssistTBSetupDlg::kMoveDown, 62677}}) {
      SCOPED_TRACE(r.button);
      Select(set, r.selected);
      d.Press(r.button);
      EXPECT_EQ(TakeMessages(), std::vector<std::string>{Message(r.message)});
    }
    EXPECT_EQ(d.GetSetCommands(), kDefaultSet1);
    // Allowed: inserting at the first free place, moving it down and up again.
    Select(set, 2);
    // Inserting before index 2 puts 30064 at index 2 and pushes the former item there to 3.
    d.Press(CAssistTBSetupDlg::kInsert);
    EXPECT_EQ(d.GetSetCommands()[2], 30064);
    d.Press(CAssistTBSetupDlg::kInsert);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Message(62675)}) << "already in the set";
    Select(set, 2);
    d.Press(CAssistTBSetupDlg::kMoveDown);
    // The selection follows the moved item, so the kMoveUp below brings the same command back from
    // 3 to 2 without selecting it again.
    EXPECT_EQ(set.GetCurSel(), 3);
    EXPECT_EQ(d.GetSetCommands()[3], 30064);
    d.Press(CAssistTBSetupDlg::kMoveUp);
    EXPECT_EQ(d.GetSetCommands()[2], 30064);
    EXPECT_TRUE(TakeMessages().empty());
    // Filling up: 42 items, the next one refused.
    for (int i = 0; i < available.GetCount() && set.GetCount() < kAssistTBMaxItems; ++i) {
      Select(available, i);
      d.Press(CAssistTBSetupDlg::kAdd);
    }
    TakeMessages();
    ASSERT_EQ(set.GetCount(), kAssistTBMaxItems);
    // Looks for a command not yet in the set, so that the refusal comes from the limit and not
    // from the duplicate check. There is no break, so the last such command ends up selected.
    for (int i = 0; i < available.GetCount(); ++i)
      if (set.FindItemByData(static_cast<int>(available.GetItemData(i))) < 0) Select(available, i);
    d.Press(CAssistTBSetupDlg::kAdd);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Message(62676)});
    // Removing everything keeps the fixed items.
    d.Press(CAssistTBSetupDlg::kRemoveAll);
    EXPECT_EQ(d.GetSetCommands(), (std::vector<int>{32999, 33000}));

    // Bar 2 has one fixed item: inserting before the second and moving it to the top pass.
    d.ClickRadio(CAssistTBSetupDlg::kBar1, CAssistTBSetupDlg::kBar2, CAssistTBSetupDlg::kBar2);
    // Sets are counted from zero, so bar 2 is set 1.
    ASSERT_EQ(d.GetEditedSet(), 1);
    EXPECT_EQ(d.GetSetCommands().front(), 32999);
    // The search for a missing command above left another entry selected, so 30064 has to be
    // chosen again.
    Select(available, AvailableIndex(d, 30064));
    Select(set, 0);
    d.Press(CAssistTBSetupDlg::kInsert);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Message(62678)});
    Select(set, 1);
    d.Press(CAssistTBSetupDlg::kInsert);
    EXPECT_EQ(d.GetSetCommands()[1], 30064);
    Select(set, 1);
    d.Press(CAssistTBSetupDlg::kMoveUp);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Message(62677)});
    // The refused move left the selection at 1, so this takes 30064 from 1 to 2.
    d.Press(CAssistTBSetupDlg::kMoveDown);
    EXPECT_EQ(d.GetSetCommands()[2], 30064);
    d.Press(CAssistTBSetupDlg::kMoveUp);
    EXPECT_EQ(d.GetSetCommands()[1], 30064);
    EXPECT_TRUE(TakeMessages().empty());
    d.Press(IDCANCEL);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(ToolDialogsTest, OkWritesTheShownSetAndTheOtherOnlyWhenItWasEdited) {
  // Builds a new dialog for each run, so what one run shows of an earlier one must have come
  // through the file.
  auto run = [this](std::function<void(SetupDialog&)> script) {
    SetupDialog dialog(&parent_);
    dialog.script = std::move(script);
    return dialog.DoModal();
  };
  // Without switching: bar 1 and the form only.
  EXPECT_EQ(run([](SetupDialog& d) {
              d.Press(CAssistTBSetupDlg::kRemoveAll);
              d.ClickRadio(CAssistTBSetupDlg::kAlwaysShown, CAssistTBSetupDlg::kAutoHidden,
                           CAssistTBSetupDlg::kAutoHidden);
              d.Press(IDOK);
            }),
            IDOK);
  EXPECT_EQ(StoredSet(0), (std::vector<int>{32999, 33000}));
  // Bar 2 was not shown in this run, and its count key is still absent.
  EXPECT_EQ(Stored("TB1_CNT"), -7);
  EXPECT_EQ(Stored("TB_DSP_KIND"), 1);
  EXPECT_EQ(Loaded(0), (std::vector<int>{32999, 33000})) << "a set of its fixed items reads back as such";

  // Switching over and back keeps both edits, and OK writes both.
  EXPECT_EQ(run([](SetupDialog& d) {
              // Bar 2 is cut to its fixed item first, then bar 1 gets 30075. Returning to each bar
              // once more shows that switching keeps both edits in the dialog before anything is
              // written.
              d.ClickRadio(CAssistTBSetupDlg::kBar1, CAssistTBSetupDlg::kBar2, CAssistTBSetupDlg::kBar2);
              d.Press(CAssistTBSetupDlg::kRemoveAll);
              d.ClickRadio(CAssistTBSetupDlg::kBar1, CAssistTBSetupDlg::kBar2, CAssistTBSetupDlg::kBar1);
              EXPECT_EQ(d.GetSetCommands(), (std::vector<int>{32999, 33000})) << "bar 1 as stored";
              d.GetAvailableList().SetCurSel(d.GetAvailableList().FindItemByData(30075));
              d.Press(CAssistTBSetupDlg::kAdd);
              d.ClickRadio(CAssistTBSetupDlg::kBar1, CAssistTBSetupDlg::kBar2, CAssistTBSetupDlg::kBar2);
              EXPECT_EQ(d.GetSetCommands(), std::vector<int>{32999}) << "bar 2's unsaved edit";
              d.ClickRadio(CAssistTBSetupDlg::kBar1, CAssistTBSetupDlg::kBar2, CAssistTBSetupDlg::kBar1);
              EXPECT_EQ(d.GetSetCommands(), (std::vector<int>{32999, 33000, 30075})) << "bar 1's unsaved edit";
              d.Press(IDOK);
            }),
            IDOK);
  EXPECT_EQ(StoredSet(0), (std::vector<int>{32999, 33000, 30075}));
  EXPECT_EQ(StoredSet(1), std::vector<int>{32999});
  EXPECT_EQ(Loaded(1), std::vector<int>{32999});

  // The initial settings write both default sets.
  EXPECT_EQ(run([](SetupDialog& d) {
              d.Press(CAssistTBSetupDlg::kInitialSettings);
              d.Press(IDOK);
            }),
            IDOK);
  EXPECT_EQ(StoredSet(0), kDefaultSet1);
  CPtrArray defaults;
  FillDefaultAssistTBItems(&defaults, 1);
  // Compares bar 2 by size alone, with the defaults filled in for set index 1.
  EXPECT_EQ(StoredSet(1).size(), static_cast<size_t>(defaults.GetSize()));
  FreeAssistTBItems(&defaults);
}

TEST_F(ToolDialogsTest, UsageTypeNineOffersNoCommandWithoutAnImage) {
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 9;
  SetupDialog dialog(&parent_);
  dialog.script = [](SetupDialog& d) {
    auto* kinds = static_cast<CComboBox*>(d.GetDlgItem(CAssistTBSetupDlg::kKindCombo));
    kinds->SetCurSel(1);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CAssistTBSetupDlg::kKindCombo, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(kinds->GetSafeHwnd()));
    const std::vector<int> offered = d.GetAvailableCommands();
    // The 31 commands of this kind counted in the first test, less the four listed below.
    EXPECT_EQ(offered.size(), 27u);
    for (int gone : {33219, 33005, 33009, 33010})
      EXPECT_EQ(std::count(offered.begin(), offered.end(), gone), 0) << gone;
    d.Press(IDCANCEL);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// ---- The remove dialog ----

class RemoveDialogTest : public ToolDialogsTest {
 protected:
  void SetUp() override {
    ToolDialogsTest::SetUp();
    Refill();
  }
  void TearDown() override {
    Free();
    ToolDialogsTest::TearDown();
  }
  // The three kinds of a canvas, as its remove command collects them.
  void Refill() {
    Free();
    for (const auto& [kind, name] : std::vector<std::pair<int, const char*>>{{502, "水平线"}, {506, "趋势线"}, {561, "文字"}}) {
      auto* entry = new REMOVE_ASSIST_ENTRY;
      entry->kind = kind;
      entry->name = name;
      entries_.Add(entry);
    }
  }
  // Deletes whatever entries the array still holds. The array keeps untyped pointers, so the cast
  // back to the entry type is needed for delete.
  void Free() {
    for (INT_PTR i = 0; i < entries_.GetSize(); ++i) delete static_cast<REMOVE_ASSIST_ENTRY*>(entries_[i]);
    entries_.RemoveAll();
  }
  // Reads the shared array after the dialog has closed, which is where its result appears.
  std::vector<int> Kinds() {
    std::vector<int> out;
    for (INT_PTR i = 0; i < entries_.GetSize(); ++i) out.push_back(static_cast<REMOVE_ASSIST_ENTRY*>(entries_[i])->kind);
    return out;
  }
  CPtrArray entries_;
};

TEST_F(RemoveDialogTest, TheGridListsTheKindsUncheckedUnderItsHeading) {
  RemoveDialog dialog(&entries_, &parent_);
  dialog.script = [](RemoveDialog& d) {
    CAssistObjectGrid& grid = d.GetGrid();
    ASSERT_EQ(grid.GetNumberRows(), 3);
    ASSERT_EQ(grid.GetNumberCols(), 2);
    // Row -1 addresses the heading.
    EXPECT_STREQ(grid.QuickGetText(0, -1), "删除目录");
    for (LONG row = 0; row < 3; ++row) EXPECT_FALSE(grid.IsRowChecked(row));
    EXPECT_STREQ(grid.QuickGetText(1, 1), "趋势线");
    EXPECT_EQ(grid.EntryAt(2)->kind, 561);
    const int total = grid.GetColWidth(0) + grid.GetColWidth(1);
    // The check column takes 8 percent of the total width. Integer division cuts the fraction, for
    // example 260 * 8 / 100 gives 20, hence the tolerance of one pixel.
    EXPECT_NEAR(grid.GetColWidth(0), total * 8 / 100, 1);
    // Leaves a row checked before Cancel, so the comparison after DoModal shows that the check has
    // no effect then.
    grid.SetRowChecked(1, true);
    EXPECT_TRUE(d.Shoot("remove.png", kPictures));
    d.Press(IDCANCEL);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(Kinds(), (std::vector<int>{502, 506, 561})) << "Cancel leaves every entry, whatever was checked";
}

TEST_F(RemoveDialogTest, OkKeepsTheCheckedKindsAndDeletesTheOthers) {
  // Row numbers to check against the kinds left in the array. With nothing checked OK empties it;
  // rows 0 and 2 leave 502 and 561, in their original order.
  const struct {
    std::vector<LONG> checked;
    std::vector<int> kept;
  } cases[] = {{{}, {}}, {{0, 2}, {502, 561}}, {{0, 1, 2}, {502, 506, 561}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kept.size());
    // The previous case's OK took entries out of the array, so each case starts again from all
    // three kinds.
    Refill();
    RemoveDialog dialog(&entries_, &parent_);
    dialog.script = [&c](RemoveDialog& d) {
      for (LONG row : c.checked) d.GetGrid().SetRowChecked(row, true);
      d.Press(IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Kinds(), c.kept);
  }
}

}  // namespace
}  // namespace toolbar_remove_dialogs_test
