// The watch-list manager and the export dialog run modally over small code tables and
// groups of the symbol master: loading, empty slots, moving, deleting, adding with the
// limit and the duplicate report, group names, the change records sent at close, the
// export's code list and pictures of both dialogs.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "basekit/screenmsg.h"
#include "platform/testing/faults.h"
#include "widgetplus/dialogs.h"
#include "sptest.h"

namespace sptest {
namespace {

struct ShownMessage {
  UINT id;
  std::string text;
  UINT style;
};

// The main window: answers message boxes (recording them), records the 2524 broadcasts
// and runs a script on the active window when its timer fires (a nested modal dialog).
class CWatchFrame : public CTestMainFrame {
 public:
  std::vector<ShownMessage> shown;
  int questionAnswer = IDYES;  // MB_YESNO boxes
  int okCancelAnswer = IDOK;   // MB_OKCANCEL boxes
  std::vector<std::vector<WATCHLIST_CHANGE>> broadcasts;
  std::vector<LPARAM> kinds;
  std::deque<std::function<void(HWND)>> dialogScripts;
  HWND armedOver = nullptr;  // the window active when the script was armed

  void ArmDialogScript(std::function<void(HWND)> script) {
    dialogScripts.push_back(std::move(script));
    armedOver = ::GetActiveWindow();
    SetTimer(91, 10, nullptr);
  }
  std::vector<UINT> ShownIds() const {
    std::vector<UINT> ids;
    for (const auto& m : shown) ids.push_back(m.id);
    return ids;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_SHOW_MESSAGE) {
      const auto* info = reinterpret_cast<SCREEN_MSGBOX_INFO*>(wParam);
      shown.push_back({info->nStringID, info->lpszText ? info->lpszText : "", info->nStyle});
      if ((info->nStyle & 0xF) == MB_YESNO) return questionAnswer;
      if ((info->nStyle & 0xF) == MB_OKCANCEL) return okCancelAnswer;
      return IDOK;
    }
    if (message == WM_TIV_BROADCAST_2524) {
      auto* list = reinterpret_cast<CPtrArray*>(wParam);
      std::vector<WATCHLIST_CHANGE> copy;
      for (INT_PTR i = 0; i < list->GetSize(); ++i) copy.push_back(*static_cast<WATCHLIST_CHANGE*>(list->GetAt(i)));
      broadcasts.push_back(copy);
      kinds.push_back(lParam);
      return 0;
    }
    if (message == WM_TIMER && wParam == 91) {
      // A slow machine can fire the timer before the nested dialog is up: wait for it.
      if (::GetActiveWindow() == armedOver) return 0;
      KillTimer(91);
      if (!dialogScripts.empty()) {
        auto script = std::move(dialogScripts.front());
        dialogScripts.pop_front();
        script(::GetActiveWindow());
      }
      return 0;
    }
    return CTestMainFrame::WindowProc(message, wParam, lParam);
  }
};

// A modal dialog that runs a script once it is up, then closes if the script left it open.
template <class Dlg>
class Scripted : public Dlg {
 public:
  using Dlg::Dlg;
  std::function<void(Scripted&)> script;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = Dlg::OnInitDialog();
    this->SetTimer(77, 10, nullptr);
    return result;
  }
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIMER && wParam == 77) {
      this->KillTimer(77);
      if (script) script(*this);
      if (this->ContinueModal()) this->SendMessage(WM_COMMAND, IDCANCEL);
      return 0;
    }
    return Dlg::WindowProc(nMsg, wParam, lParam);
  }
};
using ScriptedManager = Scripted<CInterestManager>;
using ScriptedExport = Scripted<CPowersearchExportDlg>;

// The master's code list: the code in 31 bytes, the exchange in 9, NUL-padded.
std::string CodeList(const std::vector<std::pair<std::string, std::string>>& codes) {
  std::string list;
  for (const auto& [code, exchange] : codes) {
    std::string entry(40, '\0');
    std::memcpy(&entry[0], code.data(), code.size());
    std::memcpy(&entry[31], exchange.data(), exchange.size());
    list += entry;
  }
  return list;
}

class WatchListTest : public SymbolPickTest {
 protected:
  void SetUp() override {
    SymbolPickTest::SetUp();
    // The export's group name dialog comes from the kit's resources in the program folder.
    std::error_code error;
    std::filesystem::copy_file(dist_ + "/kitres.res", temp_ + "/kitres.res", error);
    ASSERT_FALSE(error) << error.message();
    std::filesystem::create_directories(temp_ + "/SysFiles/User");
    std::filesystem::create_directories(temp_ + "/Data/InterestGroup");
    watch_ = new CWatchFrame;
    ASSERT_TRUE(watch_->Create(nullptr, "Terminal"));
    AfxGetApp()->m_pMainWnd = watch_;
  }
  void TearDown() override {
    AfxGetApp()->m_pMainWnd = frame_;
    if (watch_) watch_->DestroyWindow();  // a frame deletes itself
    SymbolPickTest::TearDown();
  }

  // StandardSet and n further SHFE futures "zn0000" on.
  void LoadWith(int nExtra) {
    instruments::InstrumentSet set = StandardSet();
    for (int i = 0; i < nExtra; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "zn%04d", i);
      set.instruments.push_back(Future("SHFE", code, 2702, "zn"));
    }
    Load(set);
  }
  static void Group(const char* name, const std::vector<std::pair<std::string, std::string>>& codes) {
    const std::string list = CodeList(codes);
    ASSERT_EQ(CInterestCodeMan::AddNewGroupByCode(name, list.data(), static_cast<int>(codes.size())), 1) << name;
  }
  // The stored group's codes, "EMPTY" for an empty slot.
  static std::vector<std::string> Stored(const char* name) {
    std::vector<std::string> out;
    INTEREST_GROUP* group = CInterestCodeMan::GetGroupInfo(name);
    for (INT_PTR i = 0; group && i < group->arrItems.GetSize(); ++i) {
      auto* item = static_cast<INTEREST_ITEM*>(group->arrItems[i]);
      out.push_back(item && item->pCode ? item->pCode->szCode : "EMPTY");
    }
    return out;
  }
  static std::vector<std::string> Column(CListCtrl& list, int col) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetItemText(i, col).GetString());
    return out;
  }
  static std::vector<int> Selected(CListCtrl& list) {
    std::vector<int> out;
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (list.GetItemState(i, LVIS_SELECTED)) out.push_back(i);
    return out;
  }
  static void Select(CListCtrl& list, std::initializer_list<int> rows) {
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED);
    for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
  static std::vector<std::string> Lines(CListBox& box) {
    std::vector<std::string> out;
    CString line;
    for (int i = 0; i < box.GetCount(); ++i) {
      box.GetText(i, line);
      out.push_back(line.GetString());
    }
    return out;
  }
  static std::vector<std::string> Numbers(int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(std::to_string(i));
    return out;
  }
  static CRect WindowRect(CWnd& w) {
    CRect rc;
    w.GetWindowRect(&rc);
    return rc;
  }
  // Types a name into the active group dialog's edit and presses OK.
  static std::function<void(HWND)> TypeName(std::string name, int editId = IDC_INTEREST_GROUP_NAME) {
    return [name, editId](HWND dlg) {
      ASSERT_NE(dlg, nullptr);
      HWND edit = ::GetDlgItem(dlg, editId);
      if (edit == nullptr && editId == IDC_NEW_GROUP_NAME) edit = ::GetDlgItem(dlg, 310);  // the kit's older template
      ASSERT_NE(edit, nullptr);
      ::SetWindowText(edit, name.c_str());
      ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
    };
  }

  CWatchFrame* watch_ = nullptr;
};

TEST_F(WatchListTest, TheStartGroupOpensAndAnEmptyGroupShowsNoRowsWhileEmptySlotsShowAndSaveAsEmpty) {
  LoadWith(0);
  Group("first", {{"cu2702", "SHFE"}});
  Group("empty", {});
  Group("slots", {{"IF2701", "CFFEX"}, {"999999999999", "999999999"}, {"m2705", "DCE"}});
  ScriptedManager dlg(&Host(), "empty", 1);
  dlg.script = [&](ScriptedManager& d) {
    EXPECT_EQ(Lines(d.GroupList()), (std::vector<std::string>{"00 first", "01 empty", "02 slots"}));
    EXPECT_EQ(d.GetCurrentGroup(), 1);
    EXPECT_EQ(d.ItemList().GetItemCount(), 0);
    EXPECT_TRUE(watch_->shown.empty());
    EXPECT_FALSE(d.IsModified());

    d.GroupList().SetCurSel(2);
    d.OnSelChangeGroupList();
    EXPECT_EQ(Column(d.ItemList(), 0), Numbers(3));
    EXPECT_EQ(Column(d.ItemList(), 1), (std::vector<std::string>{"IF2701", "EMPTY", "m2705"}));
    EXPECT_EQ(Column(d.ItemList(), 2), (std::vector<std::string>{"IF2701", "", "m2705"}));
    // Moved and saved: the slot stays an item without instrument.
    Select(d.ItemList(), {2});
    d.OnMoveTop();
    ASSERT_TRUE(d.IsModified());
    d.OnSave();
    EXPECT_EQ(Stored("slots"), (std::vector<std::string>{"m2705", "IF2701", "EMPTY"}));
    EXPECT_FALSE(d.IsModified());
    d.SendMessage(WM_KICKIDLE);  // the button states
    EXPECT_FALSE(d.GetDlgItem(IDC_INTEREST_SAVE)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(IDC_INTEREST_EXPORT)->IsWindowEnabled());
    EXPECT_TRUE(d.GetDlgItem(IDC_INTEREST_DELETE_ALL)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(IDC_INTEREST_TOP)->IsWindowEnabled()) << "the reload clears the selection";
    Shot(WindowRect(d), "watchlist_manager");
  };
  dlg.DoModal();
  ASSERT_EQ(watch_->broadcasts.size(), 1u);
  ASSERT_EQ(watch_->broadcasts[0].size(), 1u);
  EXPECT_EQ(watch_->broadcasts[0][0].nKind, 1);
  EXPECT_STREQ(watch_->broadcasts[0][0].szName, "slots");
}

// A save the disk refuses at any of its writes, flushes, renames or syncs is told naming the
// group, and the edit stays on screen, still to be saved: 保存 keeps the list, switching
// groups keeps the group shown, closing keeps the dialog open. The stored group is the old one.
TEST_F(WatchListTest, ASaveTheDiskRefusesIsToldAndTheEditStaysOnScreen) {
  LoadWith(0);
  Group("first", {{"cu2702", "SHFE"}});
  Group("slots", {{"IF2701", "CFFEX"}, {"m2705", "DCE"}});
  const std::vector<std::string> original = {"IF2701", "m2705"}, moved = {"m2705", "IF2701"};
  const std::string notSaved = "自选组[slots]的变更未能保存(磁盘已满或无法写入).";
  const unsigned writes = platform::test::Calls(platform::FileCall::kWrite) |
                          platform::test::Calls(platform::FileCall::kFlush) |
                          platform::test::Calls(platform::FileCall::kRename) |
                          platform::test::Calls(platform::FileCall::kSync);
  const auto told = [&] {
    return std::count_if(watch_->shown.begin(), watch_->shown.end(),
                         [&](const ShownMessage& m) { return m.text == notSaved; });
  };
  bool closedWithTheDiskFull = false;
  ScriptedManager dlg(&Host(), "slots", 1);
  dlg.script = [&](ScriptedManager& d) {
    // What the trader sees after a refused save: the edited list of the same group, still
    // to be saved, told once; the stored group as it was.
    const auto kept = [&](const char* step, const std::vector<std::string>& shown,
                          const std::vector<std::string>& stored) {
      EXPECT_EQ(told(), 1) << step;
      EXPECT_EQ(Column(d.ItemList(), 1), shown) << step;
      EXPECT_TRUE(d.IsModified()) << step;
      EXPECT_EQ(d.GetCurrentGroup(), 1) << step;
      EXPECT_EQ(d.GroupList().GetCurSel(), 1) << step;
      EXPECT_EQ(Stored("slots"), stored) << step;
      watch_->shown.clear();
    };
    Select(d.ItemList(), {1});
    d.OnMoveTop();
    ASSERT_TRUE(d.IsModified());
    const long failures = platform::test::ForEachFileFailure(
        writes, ENOSPC,
        [&] {
          d.OnSave();
          return !d.IsModified();
        },
        [&](long, bool saved) {
          EXPECT_FALSE(saved);
          kept("保存", moved, original);
        },
        [&](bool saved) { EXPECT_TRUE(saved); });
    EXPECT_GE(failures, 1);
    EXPECT_EQ(Stored("slots"), moved) << "saved once the disk takes it";
    EXPECT_EQ(told(), 0);

    // Every write refused from here on: a full disk.
    Select(d.ItemList(), {1});
    d.OnMoveTop();
    platform::SetFileFaultHook([](platform::FileCall call) { return call == platform::FileCall::kRead ? 0 : ENOSPC; });
    watch_->questionAnswer = IDYES;
    d.GroupList().SetCurSel(0);
    d.OnSelChangeGroupList();
    kept("switching groups", original, moved);
    d.SendMessage(WM_COMMAND, IDCANCEL);
    closedWithTheDiskFull = !d.ContinueModal();
    kept("closing", original, moved);
    platform::SetFileFaultHook(nullptr);
  };
  dlg.DoModal();
  platform::SetFileFaultHook(nullptr);
  EXPECT_FALSE(closedWithTheDiskFull) << "the dialog stays open with the edit";
  EXPECT_EQ(Stored("slots"), original) << "saved at the close once the disk takes it";
}

// A save that runs out of memory at any one allocation, by 保存 or by the question on
// switching groups, is told as memory and never as the disk, and the edit stays on screen
// still to be saved with the stored group the old one; one that gets through stores the
// edit and shows it as stored.
TEST_F(WatchListTest, ASaveShortOfMemoryIsToldAsMemoryAndTheEditStaysOnScreen) {
  LoadWith(0);
  Group("first", {{"cu2702", "SHFE"}});
  Group("slots", {{"IF2701", "CFFEX"}, {"m2705", "DCE"}});
  const std::string list = CodeList({{"IF2701", "CFFEX"}, {"m2705", "DCE"}});
  const std::vector<std::string> original = {"IF2701", "m2705"}, moved = {"m2705", "IF2701"};
  const std::string noMemory = "自选组[slots]的变更未能保存(内存不足).";
  struct Step {
    const char* name;
    int shownAfter;  // the group line shown once the save got through
    std::function<void(ScriptedManager&)> act;
  };
  const Step steps[] = {
      {"保存", 1, [](ScriptedManager& d) { d.OnSave(); }},
      {"switching groups", 0,
       [](ScriptedManager& d) {
         d.GroupList().SetCurSel(0);
         d.OnSelChangeGroupList();
       }},
  };
  ScriptedManager dlg(&Host(), "slots", 1);
  dlg.script = [&](ScriptedManager& d) {
    // Group slots stored as it was and shown with its two rows swapped, to be saved.
    const auto edit = [&] {
      watch_->questionAnswer = IDNO;
      d.GroupList().SetCurSel(0);
      d.OnSelChangeGroupList();
      ASSERT_EQ(CInterestCodeMan::ModifyGroupByCode("slots", list.data(), 2), 1);
      d.GroupList().SetCurSel(1);
      d.OnSelChangeGroupList();
      Select(d.ItemList(), {1});
      d.OnMoveTop();
      ASSERT_EQ(Column(d.ItemList(), 1), moved);
      watch_->shown.clear();
      watch_->questionAnswer = IDYES;
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      edit();
      int told = 0;
      platform::test::ForEachAllocationFailure(
          [&] {
            step.act(d);
            return !d.IsModified();
          },
          [&](long n, bool) {
            SCOPED_TRACE(n);
            std::vector<std::string> texts;
            for (const ShownMessage& m : watch_->shown)
              if (m.text.find("未能保存") != std::string::npos) texts.push_back(m.text);
            if (Stored("slots") == moved) {
              EXPECT_TRUE(texts.empty()) << texts.front();
              if (step.shownAfter == 1) EXPECT_EQ(Column(d.ItemList(), 1), moved) << "the list shows what is stored";
            } else {
              // Only a failure before the question leaves it without a word.
              if (step.shownAfter == 1 || !texts.empty()) EXPECT_EQ(texts, std::vector<std::string>{noMemory});
              told += !texts.empty();
              EXPECT_EQ(Stored("slots"), original);
              EXPECT_EQ(Column(d.ItemList(), 1), moved);
              EXPECT_TRUE(d.IsModified());
              EXPECT_EQ(d.GroupList().GetCurSel(), 1);
            }
            edit();
          },
          [&](bool saved) {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(watch_->shown.size() <= 1u) << "at most the question";
            EXPECT_EQ(Stored("slots"), moved);
            EXPECT_EQ(d.GroupList().GetCurSel(), step.shownAfter);
          });
      EXPECT_GE(told, 1);
    }
  };
  dlg.DoModal();
}

TEST_F(WatchListTest, MovingWrapsAtTheEndsKeepsTheSelectionAndRenumbers) {
  LoadWith(0);
  Group("g", {{"IF2701", "CFFEX"}, {"cu2702", "SHFE"}, {"cu2703", "SHFE"}, {"m2705", "DCE"}});
  ScriptedManager dlg(&Host());
  dlg.script = [&](ScriptedManager& d) {
    CListCtrl& list = d.ItemList();
    Select(list, {0});
    d.OnMoveUp();
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"cu2702", "cu2703", "m2705", "IF2701"}));
    EXPECT_EQ(Selected(list), std::vector<int>{3});
    EXPECT_EQ(Column(list, 0), Numbers(4));
    d.OnMoveDown();  // the last row down: to the top
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"IF2701", "cu2702", "cu2703", "m2705"}));
    EXPECT_EQ(Selected(list), std::vector<int>{0});
    // Two rows one step: each trades places with its neighbour.
    Select(list, {1, 3});
    d.OnMoveUp();
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"cu2702", "IF2701", "m2705", "cu2703"}));
    EXPECT_EQ(Selected(list), (std::vector<int>{0, 2}));
    d.OnMoveBottom();
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"IF2701", "cu2703", "cu2702", "m2705"}));
    EXPECT_EQ(Selected(list), (std::vector<int>{2, 3}));
    d.OnMoveTop();
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"cu2702", "m2705", "IF2701", "cu2703"}));
    EXPECT_EQ(Column(list, 0), Numbers(4));
    EXPECT_TRUE(d.IsModified());
    watch_->questionAnswer = IDNO;  // closing discards
  };
  dlg.DoModal();
  EXPECT_EQ(watch_->ShownIds(), std::vector<UINT>{60410});
  EXPECT_TRUE(watch_->broadcasts.empty());
  EXPECT_EQ(Stored("g"), (std::vector<std::string>{"IF2701", "cu2702", "cu2703", "m2705"}));
}

TEST_F(WatchListTest, DeletingRowsTwoAndFiveOfTenRenumbersTheRest) {
  LoadWith(10);
  std::vector<std::pair<std::string, std::string>> codes;
  for (int i = 0; i < 10; ++i) codes.push_back({"zn000" + std::to_string(i), "SHFE"});
  Group("ten", codes);
  ScriptedManager dlg(&Host());
  dlg.script = [&](ScriptedManager& d) {
    Select(d.ItemList(), {1, 4});
    d.OnDeleteItem();
    EXPECT_EQ(Column(d.ItemList(), 0), Numbers(8));
    EXPECT_EQ(Column(d.ItemList(), 1), (std::vector<std::string>{"zn0000", "zn0002", "zn0003", "zn0005", "zn0006",
                                                                 "zn0007", "zn0008", "zn0009"}));
    watch_->okCancelAnswer = IDCANCEL;
    d.OnDeleteAllItem();
    EXPECT_EQ(d.ItemList().GetItemCount(), 8);
    watch_->okCancelAnswer = IDOK;
    d.OnDeleteAllItem();
    EXPECT_EQ(d.ItemList().GetItemCount(), 0);
    EXPECT_TRUE(d.IsModified());
  };
  dlg.DoModal();
  EXPECT_EQ(watch_->ShownIds(), (std::vector<UINT>{60332, 60332, 60410}));
  EXPECT_TRUE(Stored("ten").empty()) << "the affirmative answer at close saved the emptied group";
}

TEST_F(WatchListTest, AddAllStopsAtTwoHundredWhileAddingSelectedRowsIsNotLimitedAndReportsDuplicates) {
  LoadWith(300);
  Group("big", {});
  ScriptedManager dlg(&Host());
  dlg.script = [&](ScriptedManager& d) {
    CJongMokSelectChinaFuturePage& page = *d.FuturePage();
    page.PressFilter(0);
    CJongMokSelectChinaGrid& grid = page.CodeGrid();
    const int rows = static_cast<int>(grid.GetNumberRows());
    ASSERT_EQ(rows, 306);  // six of the standard set and the 300
    d.OnAddAllItem();
    EXPECT_EQ(d.ItemList().GetItemCount(), 200);
    ASSERT_EQ(watch_->shown.size(), 1u);
    EXPECT_EQ(watch_->shown[0].text, "最多可设置200个.");
    EXPECT_EQ(watch_->shown[0].style & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP));
    watch_->shown.clear();

    // Every grid row selected and added: no limit, the 200 already listed refused.
    grid.SelectRange(0, 0, grid.GetNumberCols() - 1, grid.GetNumberRows() - 1);
    d.OnAddItem();
    EXPECT_EQ(d.ItemList().GetItemCount(), 306);
    ASSERT_EQ(watch_->shown.size(), 1u);
    EXPECT_EQ(watch_->shown[0].text,
              "所要添加的全部306个商品中，有200个与已设置的自选商品重复，因此这些重复商品在添加目录中被排除.");
    EXPECT_EQ(Selected(d.ItemList()), std::vector<int>{305});
    EXPECT_EQ(Column(d.ItemList(), 0), Numbers(306));
  };
  dlg.DoModal();
  EXPECT_EQ(Stored("big").size(), 306u);
}

TEST_F(WatchListTest, InsertingPutsTheRowsBeforeTheFirstSelectedItem) {
  LoadWith(0);
  Group("g", {{"IF2701", "CFFEX"}, {"m2705", "DCE"}});
  ScriptedManager dlg(&Host());
  dlg.script = [&](ScriptedManager& d) {
    CJongMokSelectChinaFuturePage& page = *d.FuturePage();
    page.PressFilter(2 + 1);  // SHFE
    CJongMokSelectChinaGrid& grid = page.CodeGrid();
    ASSERT_EQ(grid.GetNumberRows(), 2);
    grid.SelectRange(0, 0, grid.GetNumberCols() - 1, 1);
    d.OnInsertItem();  // nothing selected in the list: nothing happens
    EXPECT_EQ(d.ItemList().GetItemCount(), 2);
    Select(d.ItemList(), {1});
    d.OnInsertItem();
    EXPECT_EQ(Column(d.ItemList(), 1), (std::vector<std::string>{"IF2701", "cu2702", "cu2703", "m2705"}));
    EXPECT_EQ(Column(d.ItemList(), 0), Numbers(4));
    EXPECT_EQ(Selected(d.ItemList()), std::vector<int>{2});
    watch_->questionAnswer = IDNO;
  };
  dlg.DoModal();
}

TEST_F(WatchListTest, GroupNamesAreCheckedAndCloseSendsOneBroadcastOfTheRenameThenTheDelete) {
  LoadWith(0);
  Group("Alpha", {{"cu2702", "SHFE"}});
  Group("beta", {{"m2705", "DCE"}});
  ScriptedManager dlg(&Host(), "beta", 1);
  dlg.script = [&](ScriptedManager& d) {
    ASSERT_EQ(d.GetCurrentGroup(), 1);
    // Differing only in case: the master reports it as existing.
    watch_->ArmDialogScript(TypeName("ALPHA"));
    d.OnRenameGroup();
    EXPECT_EQ(watch_->ShownIds(), std::vector<UINT>{60730});
    EXPECT_EQ(Lines(d.GroupList()), (std::vector<std::string>{"00 Alpha", "01 beta"}));
    watch_->shown.clear();

    // A refused name keeps the dialog open with the message; a good name then ends it.
    watch_->ArmDialogScript([&](HWND h) {
      TypeName("..")(h);
      EXPECT_TRUE(::IsWindow(h));
      EXPECT_EQ(watch_->ShownIds(), std::vector<UINT>{60716});
      TypeName("gamma")(h);
    });
    d.OnRenameGroup();
    EXPECT_EQ(Lines(d.GroupList()), (std::vector<std::string>{"00 Alpha", "01 gamma"}));
    EXPECT_EQ(d.GetCurrentGroup(), 1);

    d.GroupList().SetCurSel(0);
    d.OnSelChangeGroupList();
    d.OnDeleteGroup();
    EXPECT_EQ(Lines(d.GroupList()), (std::vector<std::string>{"01 gamma"}));
    EXPECT_EQ(d.GetCurrentGroup(), -1);
  };
  dlg.DoModal();
  ASSERT_EQ(watch_->broadcasts.size(), 1u);
  const auto& changes = watch_->broadcasts[0];
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].nKind, 2);
  EXPECT_STREQ(changes[0].szName, "gamma");
  EXPECT_STREQ(changes[0].szOldName, "beta");
  EXPECT_EQ(changes[1].nKind, 0);
  EXPECT_STREQ(changes[1].szName, "Alpha");
  EXPECT_EQ(changes[1].szOldName[0], '\0');
  EXPECT_EQ(watch_->kinds[0], 1);
  EXPECT_FALSE(CInterestCodeMan::IsExistGroup("Alpha"));
  EXPECT_EQ(Stored("gamma"), std::vector<std::string>{"m2705"});
}

TEST_F(WatchListTest, TheNameCheckRefusesTheNineSignsDotNamesAndControlCharacters) {
  for (const char* bad : {"a\\b", "a/b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", ".", "..", "a\tb", "\x7f"})
    EXPECT_FALSE(CInterestGroupDlg::IsUsableName(bad)) << bad;
  for (const char* good : {"a.b", "...", "自选一", "my list"}) EXPECT_TRUE(CInterestGroupDlg::IsUsableName(good)) << good;
}

TEST_F(WatchListTest, ANewGroupIsStoredAtTheNextSaveAndACopyTakesTheShownItems) {
  LoadWith(0);
  Group("base", {{"cu2702", "SHFE"}, {"m2705", "DCE"}});
  ScriptedManager dlg(&Host());
  dlg.script = [&](ScriptedManager& d) {
    watch_->ArmDialogScript(TypeName("BASE"));
    d.OnNewGroup();
    EXPECT_EQ(watch_->ShownIds(), std::vector<UINT>{60718});
    watch_->shown.clear();

    watch_->ArmDialogScript([](HWND h) { ::SendMessage(h, WM_COMMAND, IDCANCEL, 0); });
    d.OnCopyGroup();  // cancelled: the current group stays
    EXPECT_EQ(d.GetCurrentGroup(), 0);

    watch_->ArmDialogScript([](HWND h) {
      char text[64] = {};
      ::GetWindowText(::GetDlgItem(h, IDC_INTEREST_GROUP_NAME), text, sizeof text);
      EXPECT_STREQ(text, "base Copy");
      ::SendMessage(h, WM_COMMAND, IDOK, 0);
    });
    d.OnCopyGroup();
    EXPECT_EQ(Lines(d.GroupList()), (std::vector<std::string>{"00 base", "01 base Copy"}));
    EXPECT_EQ(d.GetCurrentGroup(), 1);
    EXPECT_EQ(d.ItemList().GetItemCount(), 2);
    d.OnSave();

    watch_->ArmDialogScript(TypeName("fresh"));
    d.OnNewGroup();
    EXPECT_EQ(Lines(d.GroupList()).back(), "02 fresh");
    EXPECT_EQ(d.ItemList().GetItemCount(), 0);
    EXPECT_TRUE(d.IsModified());
    EXPECT_FALSE(CInterestCodeMan::IsExistGroup("fresh"));
  };
  dlg.DoModal();  // the close offers the save: stored
  EXPECT_EQ(Stored("base Copy"), (std::vector<std::string>{"cu2702", "m2705"}));
  EXPECT_TRUE(CInterestCodeMan::IsExistGroup("fresh"));
  EXPECT_EQ(CInterestCodeMan::GetShortIndexByGroupName("fresh"), 2);
}

// ---- The export dialog ----

TEST(WatchListCodes, TheListSkipsStoredCodesKeepsRepeatsAndTheKindDecidesTheBlanks) {
  CStringArray stored;
  stored.Add("cu2702");
  stored.Add("m2705");
  CByteArray list;
  BOOL limited = TRUE;
  auto text = [&] { return std::string(reinterpret_cast<const char*>(list.GetData()), list.GetSize()); };
  auto field = [](const char* code) {
    std::string f(31, '\0');
    std::memcpy(&f[0], code, std::strlen(code));
    return f;
  };
  // Only the first nCount fields count; "CU2702" is stored (without case).
  EXPECT_EQ(symbolpick::ComposeWatchListCodes(stored, "CU2702|IF2701|IF2701|y2705", 3, 1, 200, list, limited), 4);
  EXPECT_FALSE(limited);
  const std::string blanks(9, ' ');
  EXPECT_EQ(text(),
            field("cu2702") + blanks + field("m2705") + blanks + field("IF2701") + blanks + field("IF2701") + blanks);
  EXPECT_EQ(symbolpick::ComposeWatchListCodes(stored, "IF2701", 1, 0, 200, list, limited), 3);
  EXPECT_EQ(text(), field("cu2702") + field("m2705") + field("IF2701"));
  // The code that reaches the limit is still taken.
  EXPECT_EQ(symbolpick::ComposeWatchListCodes(stored, "a|b|c|d", 4, 1, 4, list, limited), 4);
  EXPECT_TRUE(limited);
  EXPECT_EQ(list.GetSize(), 4 * 40);
}

TEST_F(WatchListTest, ExportAppendsToTheSelectedGroupOrANewOneAndReportsAtClose) {
  LoadWith(0);
  Group("held", {{"cu2702", "SHFE"}, {"999999999999", "999999999"}, {"m2705", "DCE"}});
  Group("other", {});
  ScriptedExport dlg(&Host(), 3, "m2705|CU2702|m2705", 1);
  dlg.script = [&](ScriptedExport& d) {
    EXPECT_EQ(Lines(d.GroupList()), (std::vector<std::string>{"held", "other"}));
    // Only codes the group holds: stored again in order, less its empty slot.
    d.OnAddInterest();
    EXPECT_EQ(Stored("held"), (std::vector<std::string>{"cu2702", "m2705"}));
    EXPECT_EQ(watch_->ShownIds(), std::vector<UINT>{60508});
    watch_->shown.clear();
    EXPECT_EQ(d.SaveInterestGroupItem("HELD"), 0) << "the master refuses an existing name";
    // A code twice that the group does not hold is appended twice (the master loads it once).
    d.GroupList().SetCurSel(1);
    d.OnAddInterest();
    EXPECT_EQ(Stored("other"), (std::vector<std::string>{"m2705", "cu2702"}));
    Shot(WindowRect(d), "watchlist_export");
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_EQ(watch_->broadcasts.size(), 1u);
  ASSERT_EQ(watch_->broadcasts[0].size(), 2u);
  EXPECT_STREQ(watch_->broadcasts[0][0].szName, "held");
  EXPECT_STREQ(watch_->broadcasts[0][1].szName, "other");
  EXPECT_EQ(watch_->broadcasts[0][1].nKind, 1);
}

TEST_F(WatchListTest, ExportIntoANewGroupRefusesANameInTheListAndAppendsTheNewLine) {
  LoadWith(0);
  Group("held", {{"cu2702", "SHFE"}});
  ScriptedExport dlg(&Host(), 2, "IF2701|m2705", 1);
  dlg.script = [&](ScriptedExport& d) {
    watch_->ArmDialogScript(TypeName("HELD", IDC_NEW_GROUP_NAME));
    d.OnNewInterest();
    EXPECT_EQ(watch_->ShownIds(), std::vector<UINT>{60718});
    EXPECT_EQ(d.GroupList().GetCurSel(), 0);
    watch_->shown.clear();
    watch_->ArmDialogScript(TypeName("fresh", IDC_NEW_GROUP_NAME));
    d.OnNewInterest();
    EXPECT_TRUE(watch_->shown.empty()) << "no message for a new group";
    EXPECT_EQ(Lines(d.GroupList()), (std::vector<std::string>{"held", "fresh"}));
    EXPECT_EQ(d.GroupList().GetCurSel(), 1);
    EXPECT_EQ(Stored("fresh"), (std::vector<std::string>{"IF2701", "m2705"}));
    EXPECT_EQ(Stored("held"), std::vector<std::string>{"cu2702"});
  };
  dlg.DoModal();
  ASSERT_EQ(watch_->broadcasts.size(), 1u);
  ASSERT_EQ(watch_->broadcasts[0].size(), 1u);
  EXPECT_STREQ(watch_->broadcasts[0][0].szName, "fresh");
}

TEST_F(WatchListTest, ExportOfMoreThanTwoHundredCodesStoresTheFirstTwoHundredWithTheMessage) {
  LoadWith(250);
  std::string codes;
  for (int i = 0; i < 250; ++i) {
    char code[16];
    std::snprintf(code, sizeof code, "zn%04d|", i);
    codes += code;
  }
  ScriptedExport dlg(&Host(), 250, codes.c_str(), 1);
  dlg.script = [&](ScriptedExport& d) {
    ASSERT_EQ(d.SaveInterestGroupItem("many"), 1);
    ASSERT_EQ(watch_->shown.size(), 1u);
    EXPECT_EQ(watch_->shown[0].text, "最多可设置200个.");
    const std::vector<std::string> stored = Stored("many");
    ASSERT_EQ(stored.size(), 200u);
    EXPECT_EQ(stored.back(), "zn0199");
  };
  dlg.DoModal();
  ASSERT_EQ(watch_->broadcasts.size(), 1u);
}

}  // namespace
}  // namespace sptest
