// The short-cut side bar: folders from the host's list, the search line and its shared
// history, the state in ".\TivChartShortCut.ini" and in the chart's archive, the strategy-tool
// and editor items, formula notices on the masters, and the in-use notice to the editor.
#include <fstream>
#include <memory>

#include "platform/afxarch.h"
#include "platform/testing/capture.h"
#include "stratlab/shell/sidebar/shortcutbarframe.h"
#include "stratlab/shell/sidebartrees/sidebartrees.h"
#include "sidebar_fixture.h"
#include "stratlab/shell/formulanotify.h"
#include "stratlab/shell/formularegistry.h"
#include "stratlab/shell/sidebar.h"
#include "stratlab/shell/syntheticchart.h"
#include "stratlab/shell/systemchart.h"

namespace sidebartests {
namespace {

using platform::test::PumpMessages;

// A host that hands over a folder list.
class FolderHost : public charttests::Host {
 public:
  // Pairs of a kind and a caption. The kind is a single bit, and an empty caption makes the bar
  // use its own text for that kind.
  std::vector<std::pair<int, std::string>> folders;
  // Copied into the list; with 0 the bar builds no folders and stays not ready.
  int flag = 1;
  void TivGetKindList(void* pRecord, int) override {
    auto* list = static_cast<ShortCutFolderList*>(pRecord);
    list->nFlag = flag;
    for (const auto& [kind, text] : folders) {
      // The entry and its text are handed over through the list and are not deleted by this host.
      auto* entry = new ShortCutFolderEntry;
      entry->nKind = kind;
      if (!text.empty()) {
        entry->pszText = new char[text.size() + 1];
        // Copies the closing zero as well, while the length set below counts the characters
        // without it.
        std::memcpy(entry->pszText, text.c_str(), text.size() + 1);
        entry->nLength = static_cast<int>(text.size());
      }
      list->entries.Add(entry);
    }
  }
};

// The chart's top window: a link for the side bar, with a pane window between them.
class TopWindow : public CWnd, public RecordingLink {};

// A side bar that records the editor it would start.
class TestBar : public CShortCutBarFrame {
 public:
  std::vector<std::string> started;

 protected:
  BOOL StartFormulaEditor(const CString& strPath) override {
    started.emplace_back(static_cast<LPCSTR>(strPath));
    // The path is only recorded and FALSE is returned, so no test starts a real program.
    return FALSE;
  }
};

// A window of the formula editor's class that keeps what it is sent.
class EditorWindow : public CWnd {
 public:
  struct Record {
    ULONG_PTR code;
    DWORD size;
    _EDITOR_DATA data;
  };
  std::vector<Record> records;
  bool Make() {
    // A class name can be registered only once in a process, so the static result lets several
    // tests call Make.
    static const bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = ::DefWindowProc;
      wc.lpszClassName = "FormulaEditorClass_4";
      return AfxRegisterClass(&wc) != 0;
    }();
    return registered && CreateEx(0, "FormulaEditorClass_4", "editor", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COPYDATA) {
      const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      Record r{copy->dwData, copy->cbData, {}};
      // The sender's block is valid only during this message, so it is copied. A request without
      // data, or with too little, leaves the record zeroed.
      if (copy->lpData && copy->cbData >= sizeof r.data) std::memcpy(&r.data, copy->lpData, sizeof r.data);
      records.push_back(r);
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ShortCutBarTest : public SideBarTest {
 protected:
  void SetUp() override {
    SideBarTest::SetUp();
    // Master trees and search history are shared by the bars of the process. They are cleared
    // before and after a test so that no entries carry over.
    sidebar::FreeSideBarData();
    link_.host = &folderHost_;
  }
  void TearDown() override {
    // The bars go before the shared data they show is freed.
    for (auto& top : tops_)
      if (top->m_hWnd) top->DestroyWindow();
    tops_.clear();
    sidebar::FreeSideBarData();
    SideBarTest::TearDown();
  }

  // A side bar inside a new top window of the mode, with the host's folders.
  TestBar* MakeBar(std::vector<std::pair<int, std::string>> folders, int nMode = 0, CRect rect = CRect(0, 0, 220, 520)) {
    // The folders must be in the host before the bar is created, because it asks for the list at
    // that time.
    folderHost_.folders = std::move(folders);
    auto top = std::make_unique<TopWindow>();
    top->host = &folderHost_;
    top->mode = nMode;
    if (!top->CreateEx(0, AfxRegisterWndClass(0), "top", WS_CHILD | WS_VISIBLE, rect, &parent_, 1)) return nullptr;
    auto* pane = new CWnd;
    // The pane object is kept for the whole test, as the plain CWnd is not deleted when its window
    // is destroyed.
    panes_.emplace_back(pane);
    if (!pane->CreateEx(0, AfxRegisterWndClass(0), "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, rect.Width(), rect.Height()),
                        top.get(), 2))
      return nullptr;
    auto* bar = new TestBar;  // deletes itself with its window
    if (!bar->Create(AfxRegisterWndClass(0), "bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, rect.Width(), rect.Height()), pane, 0xE900)) return nullptr;
    // The top window is kept only once the bar exists; on an earlier return it goes away with its
    // unique_ptr.
    tops_.push_back(std::move(top));
    PumpMessages();
    return bar;
  }
  TopWindow& Top(size_t i = 0) { return *tops_[i]; }
  // Puts a hand-built master tree in place of the one read from the program folder.
  static _FORMULATREE_NODE_INFO* SetMaster(int nKind) {
    // Call this before MakeBar, because a bar fills its trees from the masters when it is made.
    CPtrArray* master = sidebar::MasterFormulaTree(nKind);
    auto* root = Group("root");
    master->Add(root);
    return root;
  }
  static std::vector<std::string> Captions(CShortCutBarFrame& bar) {
    std::vector<std::string> captions;
    for (int i = 0; i < bar.GetBar()->GetFolderCount(); ++i)
      captions.emplace_back(static_cast<LPCSTR>(bar.GetBar()->GetFolderText(i)));
    return captions;
  }

  FolderHost folderHost_;
  std::vector<std::unique_ptr<TopWindow>> tops_;
  std::vector<std::unique_ptr<CWnd>> panes_;
};

TEST_F(ShortCutBarTest, TheHostsFolderListBuildsTheFolders) {
  _FORMULATREE_NODE_INFO* signals = SetMaster(KIND_SIGNAL);
  Formula(Group("趋势", signals), "Breakout", KIND_SIGNAL);
  Formula(signals, "MACD交叉", KIND_SIGNAL);
  Formula(SetMaster(KIND_INDICATOR), "MACD", KIND_INDICATOR);
  // The order of the host's list is the order of the folders, so the signal tree comes before the
  // indicators although its kind, 16, is the larger number.
  TestBar* bar = MakeBar({{16, ""}, {2, ""}, {64, ""}});
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->IsReady());
  EXPECT_EQ(Top().bar, bar) << "the bar registers with its top window";
  EXPECT_EQ(Captions(*bar), (std::vector<std::string>{"策略", "指标", "策略工具"}));
  // The tools folder holds fixed items and no tree, so only two of the three folders are searched.
  ASSERT_EQ(bar->GetSearchCount(), 2);
  EXPECT_EQ(bar->GetSearchFolder(0), 0) << "the signal tree is searched first";
  EXPECT_EQ(bar->GetFolderIndex(CShortCutBarFrame::kFolderIndicators), 1);
  EXPECT_EQ(bar->GetBar()->GetBarFolder(2)->GetItemCount(), 4);
  EXPECT_EQ(bar->GetBar()->GetBarFolder(2)->GetItem(3)->m_strName, "策略合成管理器");
  EXPECT_EQ(bar->GetBar()->GetFolderChild(0), static_cast<CWnd*>(bar->GetFormulaTree(KIND_SIGNAL)));
  EXPECT_EQ(bar->GetOpenFolder(), 0);
  bar->GetFormulaTree(KIND_SIGNAL)->ExpandAll();
  parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpMessages();
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(bar->m_hWnd, (dir / "shortcut_bar.png").string()));
  bar->GetBar()->SetSelFolder(2);
  parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(bar->m_hWnd, (dir / "shortcut_bar_tools.png").string()));

  // Own captions, entries of other families and unknown bits.
  TestBar* named = MakeBar({{2, "我的指标"}, {1, ""}, {3, "两位"}, {32, ""}, {128, ""}, {512, ""}, {256, ""}},
                           0, CRect(230, 0, 450, 520));
  ASSERT_NE(named, nullptr);
  // Seven entries give six folders. Kind 3 combines the bits 1 and 2, matches no single family and
  // is left out together with its caption.
  EXPECT_EQ(Captions(*named),
            (std::vector<std::string>{"我的指标", "图表类型", "自选商品", "TivLanguage编辑器", "参照数据", "购买公式"}));
  EXPECT_EQ(named->GetBar()->GetBarFolder(3)->GetItemCount(), 5);
  EXPECT_NE(named->GetMarketTree(), nullptr);
  // The chart-type, watch-list and reference trees fill their folders; the chart types are not searched.
  ASSERT_NE(named->GetChartTypeTree(), nullptr);
  EXPECT_EQ(named->GetBar()->GetFolderChild(1), static_cast<CWnd*>(named->GetChartTypeTree()));
  EXPECT_EQ(named->GetBar()->GetFolderChild(2), static_cast<CWnd*>(named->GetInterestTree()));
  EXPECT_EQ(named->GetBar()->GetFolderChild(4), static_cast<CWnd*>(named->GetReferTree()));
  EXPECT_EQ(named->GetChartTypeTree()->GetDlgCtrlID(), 10001);
  std::vector<int> searched;
  for (int i = 0; i < named->GetSearchCount(); ++i) searched.push_back(named->GetSearchFolder(i));
  // Folder 1 holds the chart types and folder 3 the editor's items; the search skips both, so
  // search positions and folder numbers differ.
  EXPECT_EQ(searched, (std::vector<int>{0, 2, 4, 5}));

  // No bar in the host-driven modes or without the host's flag.
  EXPECT_FALSE(MakeBar({{2, ""}}, 2, CRect(0, 0, 10, 10))->IsReady());
  folderHost_.flag = 0;
  EXPECT_FALSE(MakeBar({{2, ""}}, 0, CRect(0, 0, 10, 10))->IsReady());
}

TEST_F(ShortCutBarTest, SearchFindsTextsAndSharesItsHistory) {
  _FORMULATREE_NODE_INFO* indicators = SetMaster(KIND_INDICATOR);
  Formula(Group("均线", indicators), "EMA", KIND_INDICATOR);
  Formula(indicators, "KD", KIND_INDICATOR);
  Formula(indicators, "MACD", KIND_INDICATOR);
  Formula(SetMaster(KIND_SIGNAL), "Mama", KIND_SIGNAL);
  TestBar* bar = MakeBar({{16, ""}, {2, ""}});
  TestBar* other = MakeBar({{2, ""}}, 0, CRect(230, 0, 450, 520));
  ASSERT_TRUE(bar && other);
  CFormulaTreeCtrl* indicator = bar->GetFormulaTree(KIND_INDICATOR);

  // The text is lower case and has to match Mama, EMA and MACD alike. KD does not contain it and
  // is passed over.
  bar->GetSearchCombo().SetWindowText("ma");
  bar->Find();
  CFormulaTreeCtrl* signal = bar->GetFormulaTree(KIND_SIGNAL);
  EXPECT_EQ(signal->GetItemText(signal->GetSelectedItem()), "Mama") << "the signal folder comes first";
  bar->FindNext();
  // The search leaves the signal tree when it has no further match and also opens the folder in
  // which it goes on.
  EXPECT_EQ(bar->GetBar()->GetSelFolder(), 1);
  EXPECT_EQ(indicator->GetItemText(indicator->GetSelectedItem()), "EMA") << "inside a group, upper case anywhere";
  bar->FindNext();
  EXPECT_EQ(indicator->GetItemText(indicator->GetSelectedItem()), "MACD");
  EXPECT_TRUE(Messages().empty());
  // After MACD there is nothing left, so a message appears instead of a new start at the top.
  bar->FindNext();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "所要找的字符串已全部找到，进一步不存在.");

  // The same text in other letters must replace the earlier entry. With kd searched next, the
  // history holds kd and then MA, the newest first.
  bar->GetSearchCombo().SetWindowText("MA");
  bar->Find();
  bar->GetSearchCombo().SetWindowText("kd");
  bar->Find();
  ASSERT_EQ(sidebar::SearchHistory().GetSize(), 2);
  EXPECT_EQ(sidebar::SearchHistory()[0], "kd");
  EXPECT_EQ(sidebar::SearchHistory()[1], "MA") << "one entry for the same text";
  // This bar was never searched in, so its two entries can come only from the shared history.
  EXPECT_EQ(other->GetSearchCombo().GetCount(), 2) << "every open bar shows the history";
  CString kept;
  bar->GetSearchCombo().GetWindowText(kept);
  // Filling the list again must not wipe what was typed in the line.
  EXPECT_EQ(kept, "kd");
  EXPECT_EQ(indicator->GetItemText(indicator->GetSelectedItem()), "KD");
}

TEST_F(ShortCutBarTest, OpenFolderAndOneClickModeLiveInTheSettingsFile) {
  struct Case {
    int mode;
    const char* section;
    const char* lastFolder;
    // The bar has five folders, numbered 0 to 4. A stored 7 or -1 is outside that range and opens
    // folder 0, while 3 is taken as it is.
    int open;
  } cases[] = {{0, "RealTime", "7", 0}, {1, "Simulation", "3", 3}, {4, "Synthetic", "-1", 0}};
  for (const Case& c : cases) {
    {
      std::ofstream ini(folder_ + "/TivChartShortCut.ini");
      ini << "[" << c.section << "]\nLastFolder=" << c.lastFolder << "\nOneClick=1\n";
    }
    TestBar* bar = MakeBar({{2, ""}, {4, ""}, {8, ""}, {64, ""}, {128, ""}}, c.mode);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetBar()->GetSelFolder(), c.open) << c.section;
    EXPECT_EQ(bar->GetOneClick(), 1);
    auto* toggle = static_cast<widgetlegacy::CXTRollOverButton*>(bar->GetDlgItem(CShortCutBarFrame::kIdOneClick));
    ASSERT_NE(toggle, nullptr);
    // Bitmap 788 shows the mode switched on and 787 switched off, so the picture must follow the
    // stored flag from the start.
    EXPECT_EQ(toggle->GetCurrentBitmapID(), 788u);
    EXPECT_TRUE(bar->GetFormulaTree(KIND_SHOWME)->IsOneClickMode());
    // Earlier top windows stay in the list, so the last one belongs to this case. Its counter must
    // grow, as the toggle changes what the chart would save.
    const int modified = Top(tops_.size() - 1).modified;
    bar->SendMessage(WM_COMMAND, CShortCutBarFrame::kIdOneClick, 0);
    EXPECT_EQ(bar->GetOneClick(), 0);
    EXPECT_EQ(toggle->GetCurrentBitmapID(), 787u);
    EXPECT_FALSE(bar->GetFormulaTree(KIND_SHOWME)->IsOneClickMode());
    EXPECT_GT(Top(tops_.size() - 1).modified, modified);
    bar->GetBar()->SetSelFolder(2);
    tops_.back()->DestroyWindow();
    // The default of -5 is never written, so a missing key would fail here and not pass for a
    // stored value.
    EXPECT_EQ(::GetPrivateProfileIntA(c.section, "LastFolder", -5, ".\\TivChartShortCut.ini"), 2);
    EXPECT_EQ(::GetPrivateProfileIntA(c.section, "OneClick", -5, ".\\TivChartShortCut.ini"), 0);
  }
}

bool Expanded(CFormulaTreeCtrl* tree, const char* group) {
  // A group that is not in the tree counts as not expanded.
  HTREEITEM item = tree->FindItem(group, TRUE);
  return item && (tree->GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED);
}

void SetExpanded(CFormulaTreeCtrl* tree, const char* group) {
  CPtrArray states;
  // The record is deleted after the call; that is possible because SendMessage returns only when
  // the tree has handled it.
  states.Add(new FormulaTreeExpandState{group, 2});
  tree->SendMessage(WM_FORMULATREE_SETEXPAND, reinterpret_cast<WPARAM>(&states), 0);
  // The array holds untyped pointers, so the cast is needed for the proper destructor to run.
  delete static_cast<FormulaTreeExpandState*>(states[0]);
}

TEST_F(ShortCutBarTest, ArchivedStatesLoadIntoABarWithFewerFolders) {
  _FORMULATREE_NODE_INFO* indicators = SetMaster(KIND_INDICATOR);
  Formula(Group("均线", indicators), "EMA", KIND_INDICATOR);
  Formula(Group("摆动", indicators), "KD", KIND_INDICATOR);
  Formula(Group("趋势", SetMaster(KIND_SIGNAL)), "Breakout", KIND_SIGNAL);
  TestBar* three = MakeBar({{16, ""}, {2, ""}, {64, ""}});
  ASSERT_NE(three, nullptr);
  SetExpanded(three->GetFormulaTree(KIND_INDICATOR), "摆动");
  SetExpanded(three->GetFormulaTree(KIND_SIGNAL), "趋势");
  // Folder 2 is opened on purpose: the second bar has only the folders 0 and 1 and cannot take
  // this number over.
  three->GetBar()->SetSelFolder(2);
  three->SendMessage(WM_COMMAND, CShortCutBarFrame::kIdOneClick, 0);
  CMemFile file;
  {
    CArchive store(&file, CArchive::store);
    three->Serialize(store);
    store.Close();
  }

  // Without the signal folder the indicators move from position 1 to 0, so their saved state can
  // no longer be found by position. The state of the signal tree has no place to go and must be
  // passed over.
  TestBar* two = MakeBar({{2, ""}, {64, ""}}, 0, CRect(230, 0, 450, 520));
  ASSERT_NE(two, nullptr);
  // Checked beforehand, so that the expanded group can only come from the archive.
  ASSERT_FALSE(Expanded(two->GetFormulaTree(KIND_INDICATOR), "摆动"));
  file.SeekToBegin();
  {
    CArchive load(&file, CArchive::load);
    EXPECT_NO_THROW(two->Serialize(load));
  }
  EXPECT_TRUE(Expanded(two->GetFormulaTree(KIND_INDICATOR), "摆动")) << "found by its caption";
  EXPECT_FALSE(Expanded(two->GetFormulaTree(KIND_INDICATOR), "均线"));
  EXPECT_EQ(two->GetBar()->GetSelFolder(), 0) << "folder 2 is gone";
  EXPECT_EQ(two->GetOneClick(), 1);

  // Charts of the older layout carry only the open folder and the one-click flag.
  CMemFile old;
  {
    CArchive store(&old, CArchive::store);
    // The older layout is just these two numbers: open folder 1 and the one-click flag 0.
    store << 1 << 0;
    store.Close();
  }
  // The counters of the top window tell the bar which layout to expect. The first one is 1 for the
  // short form and is set to 2 again for the block with the trees.
  Top(1).counters[0] = 1;
  Top(1).counters[1] = 2;
  old.SeekToBegin();
  {
    CArchive load(&old, CArchive::load);
    two->Serialize(load);
  }
  EXPECT_EQ(two->GetBar()->GetSelFolder(), 1);
  EXPECT_EQ(two->GetOneClick(), 0);

  // A block whose counts the archive cannot hold leaves the trees as they were.
  Top(1).counters[0] = 2;
  // The large count comes first, while the group is still closed. The same block with a count of 1
  // then opens it, which shows that the count alone was the reason for leaving the tree untouched.
  for (int count : {100000, 1}) {
    CMemFile bad;
    {
      CArchive store(&bad, CArchive::store);
      store << 1 << 1 << 0 << 0 << 1 << 1 << 1 << CString("指标") << 1 << count << CString("均线") << 2;
      store.Close();
    }
    bad.SeekToBegin();
    CArchive load(&bad, CArchive::load);
    EXPECT_NO_THROW(two->Serialize(load));
    EXPECT_EQ(Expanded(two->GetFormulaTree(KIND_INDICATOR), "均线"), count == 1) << count;
  }
}

TEST_F(ShortCutBarTest, FormulaNoticesChangeTheMastersAndTheLiveTrees) {
  _FORMULATREE_NODE_INFO* indicators = SetMaster(KIND_INDICATOR);
  _FORMULATREE_NODE_INFO* averages = Group("均线", indicators);
  Formula(averages, "EMA", KIND_INDICATOR);
  Formula(indicators, "KD", KIND_INDICATOR);
  _FORMULATREE_NODE_INFO* signals = SetMaster(KIND_SIGNAL);
  Formula(signals, "Breakout", KIND_SIGNAL);
  TestBar* bar = MakeBar({{2, ""}, {16, ""}});
  ASSERT_NE(bar, nullptr);
  CFormulaTreeCtrl* indicator = bar->GetFormulaTree(KIND_INDICATOR);
  CFormulaTreeCtrl* signal = bar->GetFormulaTree(KIND_SIGNAL);
  // Action 1 adds a formula and action 2 renames the one given as previous. An empty group means
  // the root of the tree.
  auto notice = [](int action, int kind, int nodeKind, const char* group, const char* name, const char* previous = "") {
    _MODIFY_FORMULA_TREE n{};
    n.action = action;
    n.kind = kind;
    n.nodeKind = nodeKind;
    std::strncpy(n.group, group, 255);
    std::strncpy(n.name, name, 255);
    std::strncpy(n.previousName, previous, 255);
    std::snprintf(n.path, sizeof n.path, "/x/%s.qin", name);
    return n;
  };
  _MODIFY_FORMULA_TREE n = notice(1, KIND_INDICATOR, 1, "均线", "DMA");
  sidebar::ApplyFormulaNotice(&n);
  ASSERT_EQ(averages->group->formulas->GetSize(), 2);
  // DMA is inserted ahead of EMA, so the master is kept in order of names and not of arrival.
  EXPECT_STREQ(static_cast<_FORMULATREE_NODE_INFO*>(averages->group->formulas->GetAt(0))->name, "DMA");
  EXPECT_EQ(Texts(*indicator, indicator->FindItem("均线", TRUE)), (std::vector<std::string>{"DMA", "EMA"}));

  // A rename moves the master's node too.
  n = notice(2, KIND_INDICATOR, 1, "", "AAA", "KD");
  sidebar::ApplyFormulaNotice(&n);
  EXPECT_STREQ(static_cast<_FORMULATREE_NODE_INFO*>(indicators->group->formulas->GetAt(0))->name, "AAA");
  // The live tree lists groups before single formulas, so AAA still follows the group.
  EXPECT_EQ(Texts(*indicator), (std::vector<std::string>{"均线", "AAA"}));

  // User functions have no master; strategies change only the signal tree's compound folder.
  const UINT before = indicator->GetCount();
  // The previous name is that of an existing indicator. A change that looked at names alone would
  // rename AAA, so the kind has to be respected.
  n = notice(2, KIND_FUNCTION, 7, "", "F2", "AAA");
  sidebar::ApplyFormulaNotice(&n);
  EXPECT_STREQ(static_cast<_FORMULATREE_NODE_INFO*>(indicators->group->formulas->GetAt(0))->name, "AAA");
  EXPECT_EQ(indicator->GetCount(), before);
  n = notice(1, KIND_STRATEGY, 6, "", "Combo");
  sidebar::ApplyFormulaNotice(&n);
  // The signal master keeps its single formula; the strategy appears only in the compound folder
  // of the live tree.
  EXPECT_EQ(signals->group->formulas->GetSize(), 1);
  EXPECT_EQ(Texts(*signal, signal->GetNodeItem(signal->GetCompoundFolder())), std::vector<std::string>{"Combo"});
  EXPECT_EQ(indicator->GetCount(), before);

  // The chart process's notice window passes the formula manager's tree notices on.
  n = notice(1, KIND_INDICATOR, 1, "", "ZZ");
  COPYDATASTRUCT block{FORMULA_NOTICE_TREE, sizeof n, &n};
  // The sent record is a local variable, which is enough because SendMessage returns after the
  // notice has been handled.
  stratlab::CreateFormulaNotify()->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&block));
  EXPECT_EQ(Texts(*indicator), (std::vector<std::string>{"均线", "AAA", "ZZ"}));
  EXPECT_EQ(indicators->group->formulas->GetSize(), 2);

  // A bar made afterwards starts from the changed masters.
  TestBar* later = MakeBar({{2, ""}}, 0, CRect(230, 0, 450, 520));
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(Texts(*later->GetFormulaTree(KIND_INDICATOR)), (std::vector<std::string>{"均线", "AAA", "ZZ"}));
}

TEST_F(ShortCutBarTest, InUseNoticesReachTheEditorTheTreesAndTheMaster) {
  _FORMULATREE_NODE_INFO* indicators = SetMaster(KIND_INDICATOR);
  _FORMULATREE_NODE_INFO* macd = Formula(indicators, "MACD", KIND_INDICATOR);
  TestBar* bar = MakeBar({{2, ""}});
  ASSERT_NE(bar, nullptr);
  EditorWindow editor;
  // The editor's window must exist before a formula is registered, since the notice goes to a
  // window that is open at that moment.
  ASSERT_TRUE(editor.Make());
  // Starts with an empty registry, so that the first registration is a real change from unused to
  // used.
  stratlab::registry::Clear();
  _FORMULA_BASICINFO info;
  info.name = "MACD";
  info.kind = KIND_INDICATOR;
  // Taken from the master's own node, so that the notice and the master mean the same formula.
  info.path = macd->item->path;
  CFormulaTreeCtrl* tree = bar->GetFormulaTree(KIND_INDICATOR);
  // Use goes on and then off. Both changes send one record, which gives counts of 1 and then 2,
  // and the second must undo the bold text and the mark in the master.
  for (int use : {1, 0}) {
    stratlab::registry::RegisterFormula(info, use);
    ASSERT_EQ(editor.records.size(), use ? 1u : 2u);
    const EditorWindow::Record& r = editor.records.back();
    EXPECT_EQ(r.code, 14u);
    EXPECT_EQ(r.size, sizeof(_EDITOR_DATA));
    EXPECT_EQ(std::make_pair(r.data.kind, r.data.parameter), std::make_pair(int(KIND_INDICATOR), use));
    EXPECT_STREQ(r.data.name, "MACD");
    EXPECT_EQ(tree->GetItemBold(tree->FindItem("MACD", TRUE)), use == 1);
    EXPECT_EQ(macd->item->inUse, use) << "the master follows an editor formula";
  }
  // A condition-wizard compound goes to the wizard only (absent here), not to the editor.
  sidebar::AnnounceFormulaUse(KIND_SIGNAL, "Wiz", ".\\TivLang\\Conditionbuilder\\Compound\\Wiz.ucf", 1);
  // The count is still the 2 from the loop, so the folder in the path kept this notice from the
  // editor.
  EXPECT_EQ(editor.records.size(), 2u);
  stratlab::registry::Clear();
  editor.DestroyWindow();
}

TEST_F(ShortCutBarTest, StrategyToolAndEditorItems) {
  TestBar* bar = MakeBar({{64, ""}, {128, ""}});
  ASSERT_NE(bar, nullptr);
  bar->GetBar()->SetSelFolder(0);
  bar->SendMessage(WM_XT_OUTBAR_NOTIFY, OBN_XT_ITEMCLICK, 1);
  // A click in the tools folder is passed to the top window under its item number.
  EXPECT_EQ(Top().reports, std::vector<int>{1});

  bar->GetBar()->SetSelFolder(1);
  bar->SendMessage(WM_XT_OUTBAR_NOTIFY, OBN_XT_ITEMCLICK, 0);
  ASSERT_EQ(bar->started.size(), 1u) << "no editor runs: the program folder's is started";
  EXPECT_EQ(bar->started[0].front(), '/');
  EXPECT_EQ(fs::path(bar->started[0]).filename(), "formulapad.exe");
  // From here an editor is open, so clicks must become messages to it and the list of started
  // programs stays at one.
  EditorWindow editor;
  ASSERT_TRUE(editor.Make());
  // The editor folder has five items, numbered 0 to 4. Items 3 and 4 send the codes 11 and 13, and
  // 7 lies past the end and sends nothing, so two records arrive for three clicks.
  for (int item : {3, 4, 7}) bar->SendMessage(WM_XT_OUTBAR_NOTIFY, OBN_XT_ITEMCLICK, item);
  EXPECT_EQ(bar->started.size(), 1u);
  ASSERT_EQ(editor.records.size(), 2u);
  EXPECT_EQ(editor.records[0].code, 11u);
  EXPECT_EQ(editor.records[0].size, 0u) << "a request without a record";
  EXPECT_EQ(editor.records[1].code, 13u);

  const int modified = Top().modified;
  // The notice carries the new folder as its last argument, so the bar reports folder 0 as open
  // although folder 1 was selected before.
  EXPECT_EQ(bar->SendMessage(WM_XT_OUTBAR_NOTIFY, OBN_XT_FOLDERCHANGE, 0), 1);
  EXPECT_EQ(bar->GetOpenFolder(), 0);
  EXPECT_GT(Top().modified, modified);
  editor.DestroyWindow();
}

TEST_F(ShortCutBarTest, TheChartShowsTheColumnAtItsSavedWidth) {
  _FORMULATREE_NODE_INFO* signals = SetMaster(KIND_SIGNAL);
  Formula(Group("趋势", signals), "Breakout", KIND_SIGNAL);
  Formula(signals, "MACD交叉", KIND_SIGNAL);
  Formula(SetMaster(KIND_INDICATOR), "MACD", KIND_INDICATOR);
  // The unnamed stream is closed at the end of this statement, so the settings are on disk before
  // a chart reads them.
  std::ofstream(folder_ + "/TivChartShortCut.ini") << "[RealTime]\nShow=1\nWidth=180\n";
  parent_.MoveWindow(0, 0, 800, 500);
  CSystemChart::SetGetMainFrame(parent_.GetSafeHwnd());
  // Both modes get the same folders, so a missing side bar can only be due to the mode.
  folderHost_.folders = {{16, ""}, {2, ""}, {64, ""}};
  for (int mode : {CHARTMODE_HOST, CHARTMODE_REALTIME}) {
    CSystemChart chart;
    ASSERT_TRUE(chart.Create(parent_.GetSafeHwnd(), &folderHost_, CRect(0, 0, 800, 500), mode, 0));
    chart.SetModuleState(nullptr);
    CSyntheticChart* top = chart.GetSyntheticChart();
    // The frame exists in the host-driven mode too; IsReady tells whether it was built up.
    auto* bar = static_cast<CShortCutBarFrame*>(top->GetShortCutBarFrame());
    ASSERT_NE(bar, nullptr);
    if (mode == CHARTMODE_HOST) {
      EXPECT_FALSE(bar->IsReady()) << "no side bar in the host-driven modes";
      EXPECT_FALSE(top->IsShortCutBarVisible());
      chart.DestroyWnd();
      continue;
    }
    ASSERT_TRUE(bar->IsReady());
    EXPECT_TRUE(top->IsShortCutBarVisible());
    // Pending messages are handled first, so that the column is measured after the layout has
    // settled.
    PumpMessages();
    CRect column;
    bar->GetWindowRect(&column);
    // The stored width is 180, and a result from 176 to 184 passes.
    EXPECT_NEAR(column.Width(), 180, 4) << "the splitter's pane borders aside";
    EXPECT_EQ(Captions(*bar), (std::vector<std::string>{"策略", "指标", "策略工具"}));
    bar->GetFormulaTree(KIND_SIGNAL)->ExpandAll();
    parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages();
    const fs::path dir = SCREENSHOT_DIR;
    fs::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(parent_.GetSafeHwnd(), (dir / "shortcut_column.png").string()));
    chart.DestroyWnd();
  }
}

}  // namespace
}  // namespace sidebartests
