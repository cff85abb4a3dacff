// The strategy pane in the test's process: the tree built from the list file and the Spot
// folder, its commands and their enabling, renaming, dragging, and the notices a window of
// the terminal's class receives for every change.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/studioapp.h"
#include "app/studioids.h"
#include "autoengine/strategylist.h"
#include "autoshared/document.h"
#include "autoshared/messages.h"
#include "autoshared/storage.h"
#include "document/strategydocument.h"
#include "frame/mainframe.h"
#include "panes/strategypane.h"
#include "platform/faults.h"
#include "platform/msxml.h"
#include "platform/testing/display.h"
#include "support.h"

namespace strategypane_test {

using autostudio::CStrategyPane;
using autostudio::CStrategyTreeCtrl;
using studio_test::Boxes;
using studio_test::ReadBytes;
using studio_test::WriteBytes;

// The notices the terminal's window of this process received, as
// "kind|source group|old name|old path|target group|name|path".
std::vector<std::string>& Notices() {
  // The window procedure is a free function without access to the fixture, so it and the tests
  // share this list. It outlives each test, which is why SetUp empties it.
  static std::vector<std::string> notices;
  return notices;
}
WPARAM& Sender() {
  // Holds the wParam of the latest WM_COPYDATA; each new one overwrites it.
  static WPARAM sender = 0;
  return sender;
}

// A record is a 4-byte kind and six text fields of 260 bytes, 4 + 6 * 260 = 1564 in all. Field i
// starts at 4 + 260 * i, so the name, field 4, is at 1044. Empty fields leave their bars: a new
// strategy Hand reads "5|||||Hand|" and its path.
std::string Describe(const char* data, size_t size) {
  // A record of another size is reported by its size, so the fields are not read beyond its end
  // and the comparison in the test shows what came.
  if (size != 1564) return "size " + std::to_string(size);
  int kind = 0;
  std::memcpy(&kind, data, 4);
  std::string text = std::to_string(kind);
  // strnlen stops at 260, so a field filled to its last byte without a terminator does not run
  // into the next one.
  for (int i = 0; i < 6; ++i) text += "|" + std::string(data + 4 + 260 * i, strnlen(data + 4 + 260 * i, 260));
  return text;
}

LRESULT CALLBACK TerminalProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // 2002 is the number SetUp writes as SpotStrategy; other numbers are answered but not noted.
    // The data belongs to the sender and lasts only for this call, so Describe copies it into a
    // string.
    if (cds->dwData == 2002) Notices().push_back(Describe(static_cast<const char*>(cds->lpData), cds->cbData));
    Sender() = wParam;
    return 1;
  }
  return ::DefWindowProc(hWnd, msg, wParam, lParam);
}

// Makes a record and links it both ways: its pParent points up, and the parent's array for its
// sort, groups or strategies, holds it. An expand of 2 is an open group and 1 a closed one. The
// new record is returned so that calls can be nested, the innermost being the outermost group.
_QV_STRATEGY_LIST* Node(_QV_STRATEGY_LIST* pParent, const char* name, bool group, int expand = 0) {
  auto* pNode = new _QV_STRATEGY_LIST;
  pNode->strName = name;
  pNode->bGroup = group ? 1 : 0;
  pNode->nExpand = expand;
  pNode->pParent = pParent;
  (group ? pParent->arrGroup : pParent->arrStrategy).Add(pNode);
  return pNode;
}

// Gives a rename the error EACCES and other file calls 0, so that renaming alone is made to fail.
int FailRenames(platform::FileCall call) { return call == platform::FileCall::kRename ? EACCES : 0; }

class StrategyPaneTest : public studio_test::StudioTest {
 protected:
  void SetUp() override {
    StudioTest::SetUp();
    UseStudioResources();
    autostudio::Globals().strProgramFolder = Folder().c_str();
    // The base folder is a setting of the whole process. It is kept here and put back in TearDown,
    // so later tests do not work in this test's folder.
    baseFolder_ = autoshared::GetSpotBaseFolder();
    autoshared::SetSpotBaseFolder(Folder().c_str());
    const std::string cls = "StrategyPaneTerminal" + std::to_string(getpid());
    WNDCLASS wc{};
    wc.lpfnWndProc = &TerminalProc;
    wc.lpszClassName = cls.c_str();
    ::RegisterClass(&wc);
    // A real window is needed, though never shown: the notices are sent to a window of the class
    // that the ParentClass entry below names.
    terminal_ = ::CreateWindow(cls.c_str(), "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(terminal_, nullptr);
    WriteBytes(Path("autostudio.ipc"), "[IPC]\r\nParentClass=" + cls + "\r\nSpotStrategy=2002\r\n");
    ASSERT_TRUE(host_.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 0));
    // Starts the test with no notices from an earlier one. The pane is not open yet, so what Open
    // itself sends is still seen.
    Notices().clear();
  }
  void TearDown() override {
    // The hook and the folder's rights are reset first, in case a test stopped between setting and
    // resetting them. Otherwise the failing renames would reach later tests and the folder would
    // stay read-only.
    platform::SetFileFaultHook(nullptr);
    ::chmod((folder_ / "Spot").c_str(), 0755);
    // The pane's window goes before its C++ object, and the pane before its host, because the host
    // window is its parent.
    if (pane_ != nullptr && ::IsWindow(pane_->GetSafeHwnd())) pane_->DestroyWindow();
    pane_.reset();
    host_.DestroyWindow();
    ::DestroyWindow(terminal_);
    autoshared::SetSpotBaseFolder(baseFolder_);
    StudioTest::TearDown();
  }

  // Stands for a start of the studio: an earlier pane is destroyed and a new one builds its tree
  // from the list file and the folder. A second call in a test therefore shows what was really
  // saved. Items and tree references from before the call must not be used afterwards.
  CStrategyPane& Open() {
    if (pane_ != nullptr && ::IsWindow(pane_->GetSafeHwnd())) pane_->DestroyWindow();
    pane_ = std::make_unique<CStrategyPane>();
    EXPECT_TRUE(pane_->Create(&host_, 107, host_.GetSafeHwnd()));
    pane_->MoveWindow(0, 0, 300, 400);
    return *pane_;
  }
  CStrategyTreeCtrl& Tree() { return pane_->GetTree(); }
  void Strategy(const std::string& name, const std::string& bytes = "strategy") {
    WriteBytes(Path("Spot/" + name + ".qssx"), bytes);
  }
  // The path as the program writes it, with a backslash after Spot, because notices and records
  // are compared with it letter by letter. Exists goes through the file system instead.
  std::string PathOf(const std::string& name) const { return Folder() + "Spot\\" + name + ".qssx"; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder_ / "Spot" / (name + ".qssx")); }
  HTREEITEM Item(const char* name) { return Tree().FindItem(name, TRUE); }
  // The assertion leaves only this helper when the name is missing; the test itself goes on.
  void Select(const char* name) {
    HTREEITEM item = Item(name);
    ASSERT_NE(item, nullptr) << name;
    Tree().SelectItem(item);
  }
  // SendMessage returns after the command has been handled, so its result can be checked on the
  // next line.
  void Command(UINT nID) { pane_->SendMessage(WM_COMMAND, nID); }

  // The tree as "name" for a strategy and "name{image}(children)" for a group; it must
  // show the model: every record's item, in the model's order.
  std::string Layout(HTREEITEM parent = TVI_ROOT, _QV_STRATEGY_LIST* pGroup = nullptr) {
    // Walks tree and model side by side and calls itself for each group. A closed group shows
    // image 1 and an open one 2: an open Beta holding a closed Inner with i1, and b1 after it,
    // reads "Beta{2}(Inner{1}(i1) b1)".
    CStrategyTreeCtrl& tree = Tree();
    if (pGroup == nullptr) pGroup = &tree.GetRoot();
    // Groups come before strategies on each level, so the model's two arrays are joined in that
    // order before they are compared with the items.
    std::vector<_QV_STRATEGY_LIST*> records;
    for (INT_PTR i = 0; i < pGroup->arrGroup.GetSize(); ++i)
      records.push_back(static_cast<_QV_STRATEGY_LIST*>(pGroup->arrGroup[i]));
    for (INT_PTR i = 0; i < pGroup->arrStrategy.GetSize(); ++i)
      records.push_back(static_cast<_QV_STRATEGY_LIST*>(pGroup->arrStrategy[i]));
    std::string out;
    size_t n = 0;
    for (HTREEITEM item = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent); item != nullptr;
         item = tree.GetNextSiblingItem(item), ++n) {
      _QV_STRATEGY_LIST* pRecord = tree.GetRecord(item);
      // The size is checked first, so an item too many fails the check instead of reading past the
      // records.
      EXPECT_TRUE(n < records.size() && records[n] == pRecord) << "item " << tree.GetItemText(item).GetString();
      // Without a record there is nothing to descend into; the question mark keeps the result from
      // matching an expected layout.
      if (pRecord == nullptr) return out + "?";
      EXPECT_EQ(pRecord->hTreeItem, item);
      EXPECT_EQ(pRecord->pParent, pGroup);
      if (!out.empty()) out += " ";
      out += tree.GetItemText(item).GetString();
      if (pRecord->bGroup != 0) {
        int image = 0;
        int selected = 0;
        tree.GetItemImage(item, image, selected);
        out += "{" + std::to_string(image) + "}(" + Layout(item, pRecord) + ")";
      }
    }
    // The loop runs over items, so a record that has no item would pass it unnoticed. The count
    // catches that.
    EXPECT_EQ(n, records.size());
    return out;
  }
  std::string Selected() {
    HTREEITEM item = Tree().GetSelectedItem();
    return item != nullptr ? std::string(Tree().GetItemText(item)) : "";
  }
  // Ends an edit of the item's label with the text (null: cancelled).
  void Rename(HTREEITEM item, const char* text) {
    // EditLabel gives the edit control, or null if editing is not allowed. The text is put in
    // before the edit is ended, as typing would do it.
    CEdit* edit = Tree().EditLabel(item);
    ASSERT_NE(edit, nullptr);
    if (text != nullptr) edit->SetWindowText(text);
    // TRUE as wParam cancels the edit and FALSE accepts it, so a null text leaves by the way of
    // the Escape key.
    Tree().SendMessage(TVM_ENDEDITLABELNOW, text == nullptr ? TRUE : FALSE);
    // Messages posted while the edit ended are handled before returning, so callers see the final
    // state of the label.
    platform::test::PumpMessages();
  }
  bool Editing() { return Tree().GetEditControl() != nullptr; }
  // A rectangle exists for a visible item only, so an item in a closed group has no useful point.
  // TRUE asks for the rectangle of the text, without the indent and the buttons.
  CPoint Centre(HTREEITEM item) {
    CRect rect;
    Tree().GetItemRect(item, &rect, TRUE);
    return CPoint(rect.left + 4, rect.CenterPoint().y);  // on the label, however long
  }
  // A drag of the item as the tree tells it, moved to the point: whether it can be dropped.
  bool DragTo(HTREEITEM item, CPoint to) {
    // The notice a tree view sends when the mouse starts a drag is built by hand and sent to the
    // pane, its receiver, so that no real mouse is needed.
    NMTREEVIEW nm{};
    nm.hdr.hwndFrom = Tree().GetSafeHwnd();
    nm.hdr.idFrom = autostudio::IDC_STRATEGY_TREE;
    nm.hdr.code = TVN_BEGINDRAG;
    nm.itemNew.hItem = item;
    nm.ptDrag = Centre(item);
    pane_->SendMessage(WM_NOTIFY, autostudio::IDC_STRATEGY_TREE, reinterpret_cast<LPARAM>(&nm));
    // False has two meanings: the drag did not start, as for a group, or it started but the point
    // takes no drop. In the second case the tree is still dragging, and the caller has to end that
    // with Drop.
    if (!Tree().IsDragging()) return false;
    Tree().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    return Tree().CanDrop() != FALSE;
  }
  // Releases the button at the point, in the tree's own coordinates. This ends the drag whether or
  // not anything is moved.
  void Drop(CPoint at) { Tree().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y)); }
  std::string ListFile() { return ReadBytes(Path("Spot/StrategyList.sgl")); }

  CWnd host_;
  HWND terminal_ = nullptr;
  std::unique_ptr<CStrategyPane> pane_;
  CString baseFolder_;
};

TEST_F(StrategyPaneTest, TheListShowsInNameOrderAndHandPlacedFilesJoinOnReloadAndAtTheNextStart) {
  // The list file in another order, a group nested in another, a listed strategy without file.
  {
    // The records live only in this block. The pane opened below can know them from the saved list
    // file alone.
    _QV_STRATEGY_LIST root;
    _QV_STRATEGY_LIST* beta = Node(&root, "Beta", true, 2);
    // The inner call makes the group and gives it to the outer one as parent: i1 in Inner, and
    // Inner in Beta.
    Node(Node(beta, "Inner", true, 1), "i1", false);
    Node(beta, "b1", false);
    Node(Node(&root, "Alpha", true, 1), "a1", false);
    Node(&root, "Zed", false);
    Node(&root, "Gone", false);
    Node(&root, "Mid", false);
    ASSERT_EQ(CSpotFileManager::SaveStrategy(&root), 1);
  }
  // Gone is in the list but gets no file, and Hand gets a file but is not in the list. The first
  // must vanish from the tree, the second must join it.
  for (const char* name : {"i1", "b1", "a1", "Zed", "Mid", "Hand"}) Strategy(name);
  Open();
  EXPECT_EQ(Layout(), "Alpha{1}(a1) Beta{2}(Inner{1}(i1) b1) Hand Mid Zed");
  EXPECT_TRUE(Tree().GetItemState(Item("Beta"), TVIS_EXPANDED) & TVIS_EXPANDED);
  EXPECT_FALSE(Tree().GetItemState(Item("Alpha"), TVIS_EXPANDED) & TVIS_EXPANDED);
  // Only the file taken in is told to the terminal. Neither the listed strategies nor the dropped
  // Gone give a notice.
  EXPECT_EQ(Notices(), (std::vector<std::string>{"5|||||Hand|" + PathOf("Hand")}));
  EXPECT_TRUE(Boxes::Shown().empty());

  // A file put there while the studio runs: 208 takes it in at the top level, selected.
  Strategy("Late");
  Notices().clear();
  Command(autostudio::ID_STRATEGY_RELOAD);
  EXPECT_EQ(Layout(), "Alpha{1}(a1) Beta{2}(Inner{1}(i1) b1) Hand Late Mid Zed");
  EXPECT_EQ(Selected(), "Late");
  EXPECT_EQ(Notices(), (std::vector<std::string>{"5|||||Late|" + PathOf("Late")}));
  Command(autostudio::ID_STRATEGY_RELOAD);
  // The list was not cleared since the first reload, so one entry means the second reload sent
  // nothing.
  EXPECT_EQ(Notices().size(), 1u) << "listed files are left alone";

  // Expanding and collapsing by a double click are kept in the list; the next start shows
  // all of it.
  for (const char* group : {"Alpha", "Beta"}) {
    Select(group);
    const CPoint at = Centre(Item(group));
    Tree().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  }
  // Each double click turned its group over: Alpha went from 1 to 2 and Beta from 2 to 1. Inner
  // was not clicked and keeps its state.
  EXPECT_EQ(Layout(), "Alpha{2}(a1) Beta{1}(Inner{1}(i1) b1) Hand Late Mid Zed");
  Strategy("Later");
  Notices().clear();
  // A new pane, with one more file in the folder: the clicked states must come from the list file,
  // and Later must join beside them.
  Open();
  EXPECT_EQ(Layout(), "Alpha{2}(a1) Beta{1}(Inner{1}(i1) b1) Hand Late Later Mid Zed");
  EXPECT_EQ(Notices(), (std::vector<std::string>{"5|||||Later|" + PathOf("Later")}));
}

TEST_F(StrategyPaneTest, ACopyTakesTheFirstFreeNameAndOpensItsLabel) {
  Strategy("A", "the script of A");
  Strategy("A Copy");
  Strategy("A Copy (2)");
  Open();
  Notices().clear();
  Select("A");
  Command(autostudio::ID_STRATEGY_COPY);
  // "A Copy" and "A Copy (2)" are taken, so the numbers go on to 3. The contents are read back to
  // show that the file was copied and not just listed.
  EXPECT_EQ(ReadBytes(Path("Spot/A Copy (3).qssx")), "the script of A");
  EXPECT_EQ(Layout(), "A A Copy A Copy (2) A Copy (3)");
  EXPECT_EQ(Selected(), "A Copy (3)");
  EXPECT_TRUE(Editing()) << "its label is open";
  EXPECT_EQ(Notices(), (std::vector<std::string>{"5|||||A Copy (3)|" + PathOf("A Copy (3)")}));
  // Cancels the open label, so that the copy keeps its name and the next command does not meet an
  // edit in progress.
  Tree().SendMessage(TVM_ENDEDITLABELNOW, TRUE);

  // A strategy whose file has gone copies nothing.
  std::filesystem::remove(Path("Spot/A Copy.qssx"));
  Select("A Copy");
  Notices().clear();
  Command(autostudio::ID_STRATEGY_COPY);
  // The item whose file is gone stays in the tree; copying neither removes it nor adds a name.
  EXPECT_EQ(Layout(), "A A Copy A Copy (2) A Copy (3)");
  EXPECT_TRUE(Notices().empty());
  EXPECT_FALSE(std::filesystem::exists(Path("Spot/A Copy Copy.qssx")));
}

TEST_F(StrategyPaneTest, GroupsAreNumberedOnwardAndDeletingAsksWhenSomethingGoes) {
  {
    _QV_STRATEGY_LIST root;
    _QV_STRATEGY_LIST* full = Node(&root, "Full", true, 2);
    Node(full, "f1", false);
    Node(Node(full, "Nested", true, 2), "n1", false);
    Node(&root, "Solo", false);
    ASSERT_EQ(CSpotFileManager::SaveStrategy(&root), 1);
  }
  for (const char* name : {"f1", "n1", "Solo"}) Strategy(name);
  Open();
  // No label is ended between the three commands, so a new group does not wait for a name.
  for (int i = 0; i < 3; ++i) Command(autostudio::ID_STRATEGY_NEW_GROUP);
  EXPECT_EQ(Layout(), "新组1{1}() 新组2{1}() 新组3{1}() Full{2}(Nested{2}(n1) f1) Solo");
  Select("新组1");
  Command(autostudio::ID_STRATEGY_DELETE_GROUP);
  EXPECT_TRUE(Boxes::Shown().empty()) << "an empty group goes without asking";
  Command(autostudio::ID_STRATEGY_NEW_GROUP);
  // The freed number 1 is not taken again: after 1, 2 and 3 the next group is 4. Copies of
  // strategies differ in this, as they take the first free name.
  EXPECT_EQ(Layout(), "新组2{1}() 新组3{1}() 新组4{1}() Full{2}(Nested{2}(n1) f1) Solo");
  EXPECT_EQ(Notices(), (std::vector<std::string>{"1|||||新组1|", "1|||||新组2|", "1|||||新组3|", "3|||||新组1|",
                                                 "1|||||新组4|"}));

  // A group with contents asks; its own strategies' files go, those of nested groups stay.
  Notices().clear();
  Select("Full");
  Boxes::Answers() = {IDNO};
  Command(autostudio::ID_STRATEGY_DELETE_GROUP);
  EXPECT_EQ(Boxes::Shown(), (std::vector<std::string>{"下面的目录全部删除吗?"}));
  // After No, the group, its file and the terminal are all as before.
  EXPECT_TRUE(Item("Full") != nullptr && Exists("f1") && Notices().empty());
  Boxes::Answers() = {IDYES};
  Command(autostudio::ID_STRATEGY_DELETE_GROUP);
  EXPECT_EQ(Layout(), "新组2{1}() 新组3{1}() 新组4{1}() Solo");
  EXPECT_FALSE(Exists("f1"));
  EXPECT_TRUE(Exists("n1"));
  // Deleting a group gives a single notice of kind 3. The file of f1 went with it but has no
  // notice of its own.
  EXPECT_EQ(Notices(), (std::vector<std::string>{"3|||||Full|"}));

  // A strategy: the question names it; its file goes, and one already gone goes all the same.
  Boxes::Shown().clear();
  Strategy("Twice");
  // The reload takes in Twice and also n1, whose file was left behind when its group was deleted.
  // That is why n1 stands at the top level in the layouts below. The notices of both are cleared,
  // since only the deletions matter here.
  Command(autostudio::ID_STRATEGY_RELOAD);
  Notices().clear();
  Select("Solo");
  // One answer for each question in turn: Solo is kept, then deleted, then Twice is deleted.
  Boxes::Answers() = {IDNO, IDYES, IDYES};
  Command(autostudio::ID_STRATEGY_DELETE);
  EXPECT_TRUE(Exists("Solo") && Item("Solo") != nullptr);
  Command(autostudio::ID_STRATEGY_DELETE);
  EXPECT_FALSE(Exists("Solo"));
  // Taken away behind the pane's back: the item must still go and the notice must still be sent
  // although there is no file left to delete.
  std::filesystem::remove(Path("Spot/Twice.qssx"));
  Select("Twice");
  Command(autostudio::ID_STRATEGY_DELETE);
  EXPECT_EQ(Boxes::Shown(), (std::vector<std::string>{"确实删除策略 \"Solo\"吗?", "确实删除策略 \"Solo\"吗?",
                                                      "确实删除策略 \"Twice\"吗?"}));
  EXPECT_EQ(Layout(), "新组2{1}() 新组3{1}() 新组4{1}() n1");
  EXPECT_EQ(Notices(), (std::vector<std::string>{"7|||||Solo|" + PathOf("Solo"), "7|||||Twice|" + PathOf("Twice")}));
  // The list file lost them too.
  Open();
  EXPECT_EQ(Layout(), "新组2{1}() 新组3{1}() 新组4{1}() n1");
}

TEST_F(StrategyPaneTest, CommandsFollowTheSelectionAndTheKeysRunThem) {
  Strategy("S");
  Open();
  Command(autostudio::ID_STRATEGY_NEW_GROUP);
  struct Case {
    const char* selected;  // null: nothing
    std::vector<UINT> enabled;
  };
  // With nothing selected three commands remain. A strategy adds 201 to 204, a group adds 206 and
  // 207, and neither gets the other's commands.
  const Case cases[] = {
      {nullptr, {200, 205, 208}},
      {"S", {200, 201, 202, 203, 204, 205, 208}},
      {"新组1", {200, 205, 206, 207, 208}},
  };
  for (const Case& c : cases) {
    if (c.selected != nullptr) Select(c.selected);
    else Tree().SelectItem(nullptr);
    std::vector<UINT> enabled;
    // All nine ids are asked, so a command that is enabled but should not be fails the comparison
    // as well as one that is missing.
    for (UINT id = 200; id <= 208; ++id)
      if (pane_->IsCommandEnabled(id)) enabled.push_back(id);
    EXPECT_EQ(enabled, c.enabled) << (c.selected != nullptr ? c.selected : "nothing selected");
  }
  // A disabled command does nothing.
  Tree().SelectItem(nullptr);
  // Sent straight to the pane, past buttons and menus that would be greyed, so the pane has to
  // check for itself. Without that check the question box would have been shown.
  Command(autostudio::ID_STRATEGY_DELETE);
  EXPECT_TRUE(Boxes::Shown().empty());

  // F2 opens the label, Delete asks to delete: each on a strategy and on a group.
  Select("S");
  Tree().SendMessage(WM_KEYDOWN, VK_F2);
  EXPECT_TRUE(Editing());
  // The label is cancelled before the next selection, so the Editing check for the group cannot be
  // met by the strategy's edit.
  Tree().SendMessage(TVM_ENDEDITLABELNOW, TRUE);
  Select("新组1");
  Tree().SendMessage(WM_KEYDOWN, VK_F2);
  EXPECT_TRUE(Editing());
  Tree().SendMessage(TVM_ENDEDITLABELNOW, TRUE);
  Select("S");
  // One answer is enough: the strategy asks, while the group is empty and goes without a question.
  Boxes::Answers() = {IDYES};
  Tree().SendMessage(WM_KEYDOWN, VK_DELETE);
  Select("新组1");
  Tree().SendMessage(WM_KEYDOWN, VK_DELETE);
  EXPECT_EQ(Layout(), "");
  EXPECT_FALSE(Exists("S"));
}

TEST_F(StrategyPaneTest, RenamingChecksTheNameFirstAndRenamesTheFile) {
  {
    _QV_STRATEGY_LIST root;
    // Read from the inside out: i1 in Inner, Inner in Outer, Outer at the top level.
    Node(Node(Node(&root, "Outer", true, 2), "Inner", true, 2), "i1", false);
    ASSERT_EQ(CSpotFileManager::SaveStrategy(&root), 1);
  }
  Strategy("i1");
  Strategy("Alpha", "alpha's script");
  Strategy("Omega");
  Open();
  Command(autostudio::ID_STRATEGY_NEW_GROUP);
  Notices().clear();

  struct Case {
    const char* what;
    const char* item;
    const char* text;  // null: cancelled
    std::vector<std::string> boxes;
    bool reopened;
  };
  CString invalid;
  // The text comes from the resources loaded in SetUp and is compared with the literal further
  // down, so both the box and the resource are checked.
  invalid.LoadString(autostudio::IDS_INVALID_NAME);
  // Names are compared across the whole tree: i1 sits two groups down and still bars Alpha from
  // taking its name. An unchanged name counts as taken too. A refused name opens the label again;
  // only cancelling leaves it closed.
  const Case refused[] = {
      {"cancelled", "Alpha", nullptr, {}, false},
      {"empty", "Alpha", "", {}, true},
      {"unchanged", "Alpha", "Alpha", {"已存在相同名称的策略."}, true},
      {"another strategy's name", "Alpha", "i1", {"已存在相同名称的策略."}, true},
      {"a character a file name cannot hold", "Alpha", "a:b", {invalid.GetString()}, true},
      {"a group's name unchanged", "新组1", "新组1", {"已存在相同名称的组."}, true},
      {"a nested group's name", "新组1", "Inner", {"已存在相同名称的组."}, true},
  };
  for (const Case& c : refused) {
    Boxes::Shown().clear();
    Rename(Item(c.item), c.text);
    EXPECT_EQ(Boxes::Shown(), c.boxes) << c.what;
    EXPECT_EQ(Editing(), c.reopened) << c.what;
    // A label that was opened again is cancelled, which also shows that leaving it this way keeps
    // the old name.
    if (Editing()) Tree().SendMessage(TVM_ENDEDITLABELNOW, TRUE);
    EXPECT_EQ(Layout(), "新组1{1}() Outer{2}(Inner{2}(i1)) Alpha Omega") << c.what;
  }
  // None of the refused names reached the terminal.
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(invalid, "无效的文件名.\n文件名不能包含\\ / : * ? \" < > |等字符.");

  // A strategy: its file first, then its place; a group nested in another stays there.
  Rename(Item("Alpha"), "Zeta");
  Rename(Item("新组1"), "Group");
  Rename(Item("Inner"), "Deep");
  EXPECT_EQ(Layout(), "Group{1}() Outer{2}(Deep{2}(i1)) Omega Zeta");
  EXPECT_EQ(Selected(), "Deep");
  EXPECT_EQ(ReadBytes(Path("Spot/Zeta.qssx")), "alpha's script");
  EXPECT_FALSE(Exists("Alpha"));
  // A strategy's notice, kind 6, carries old and new name and path. A group has no file, so kind 2
  // carries the names alone; for Inner the group around it is not given.
  EXPECT_EQ(Notices(), (std::vector<std::string>{"6||Alpha|" + PathOf("Alpha") + "||Zeta|" + PathOf("Zeta"),
                                                 "2||新组1|||Group|", "2||Inner|||Deep|"}));
  Open();
  EXPECT_EQ(Layout(), "Group{1}() Outer{2}(Deep{2}(i1)) Omega Zeta") << "the list file has the new names";

  // A file that cannot be renamed (an unwritable folder): the system's text, and nothing
  // changes: file, model and tree keep the old name, no notice goes.
  Notices().clear();
  Boxes::Shown().clear();
  ::chmod((folder_ / "Spot").c_str(), 0555);
  // The rights alone would not stop a test run as root, so the hook makes the rename fail for
  // every user.
  platform::SetFileFaultHook(&FailRenames);
  Rename(Item("Omega"), "Renamed");
  platform::SetFileFaultHook(nullptr);
  ::chmod((folder_ / "Spot").c_str(), 0755);
  // The text is the system's and differs between systems, so it is only required to be there.
  ASSERT_EQ(Boxes::Shown().size(), 1u);
  EXPECT_FALSE(Boxes::Shown()[0].empty());
  EXPECT_FALSE(Editing());
  EXPECT_TRUE(Exists("Omega"));
  EXPECT_FALSE(Exists("Renamed"));
  EXPECT_EQ(Layout(), "Group{1}() Outer{2}(Deep{2}(i1)) Omega Zeta");
  // The record is checked too, because a path changed before the failed rename would not show in
  // the layout.
  EXPECT_EQ(Tree().GetRecord(Item("Omega"))->strPath, PathOf("Omega").c_str());
  EXPECT_TRUE(Notices().empty());
}

TEST_F(StrategyPaneTest, AStrategyIsDraggedIntoAnotherGroupOrToTheTopLevel) {
  {
    _QV_STRATEGY_LIST root;
    Node(Node(&root, "G", true, 2), "g1", false);
    _QV_STRATEGY_LIST* h = Node(&root, "H", true, 2);
    Node(h, "h1", false);
    Node(h, "h2", false);
    Node(&root, "t1", false);
    ASSERT_EQ(CSpotFileManager::SaveStrategy(&root), 1);
  }
  for (const char* name : {"g1", "h1", "h2", "t1"}) Strategy(name);
  Open();
  // A point below the last item but inside the 400-pixel tree; dropping there means the top level.
  const CPoint empty(150, 300);

  // A group is not dragged; a top-level strategy cannot go to the top level; nor a
  // strategy to the group that holds it.
  EXPECT_FALSE(DragTo(Item("G"), empty));
  EXPECT_FALSE(DragTo(Item("t1"), empty));
  // The refused drag of t1 is still going on, so it is ended here; G before it never started one
  // and needed no drop.
  Drop(empty);
  EXPECT_FALSE(DragTo(Item("g1"), Centre(Item("G"))));
  Drop(Centre(Item("G")));
  // Outside the tree nothing is dropped.
  EXPECT_TRUE(DragTo(Item("g1"), Centre(Item("H"))));
  // The button is released at 600, below the tree's height of 400, although the last move had
  // found a group that would take it. The point of release decides.
  Drop(CPoint(150, 600));
  EXPECT_FALSE(Tree().IsDragging());
  EXPECT_EQ(Layout(), "G{2}(g1) H{2}(h1 h2) t1");
  EXPECT_TRUE(Notices().empty());

  // The last strategy leaving its group closes it; the group taking one opens.
  EXPECT_TRUE(DragTo(Item("g1"), empty));
  Drop(empty);
  // G lost its only strategy and went from 2 to 1, and g1 took its place by name before t1.
  EXPECT_EQ(Layout(), "G{1}() H{2}(h1 h2) g1 t1");
  EXPECT_EQ(Selected(), "g1");
  EXPECT_TRUE(DragTo(Item("t1"), Centre(Item("G"))));
  // While the mouse is over G it is both the target and the item shown highlighted; after the drop
  // the highlight must be gone.
  EXPECT_EQ(Tree().GetDropItem(), Item("G"));
  EXPECT_EQ(Tree().GetDropHilightItem(), Item("G"));
  Drop(Centre(Item("G")));
  EXPECT_EQ(Tree().GetDropHilightItem(), nullptr);
  EXPECT_EQ(Layout(), "G{2}(t1) H{2}(h1 h2) g1");
  EXPECT_TRUE(Tree().GetItemState(Item("G"), TVIS_EXPANDED) & TVIS_EXPANDED);
  // Over a strategy its group takes it, its own group too.
  EXPECT_TRUE(DragTo(Item("g1"), Centre(Item("h2"))));
  Drop(Centre(Item("h2")));
  // Pointing at a neighbour in the same group is accepted, while pointing at the group itself was
  // refused above. Nothing changes place, yet a notice with H as both source and target is sent.
  EXPECT_TRUE(DragTo(Item("h1"), Centre(Item("h2"))));
  Drop(Centre(Item("h2")));
  EXPECT_EQ(Layout(), "G{2}(t1) H{2}(g1 h1 h2)");
  EXPECT_EQ(Selected(), "h1");
  // In a notice of kind 8 the first field is the group left and the fourth the group entered; an
  // empty one is the top level. So g1 leaving G reads "8|G|g1|", its path and three bars.
  EXPECT_EQ(Notices(), (std::vector<std::string>{
                           "8|G|g1|" + PathOf("g1") + "|||",
                           "8||t1|" + PathOf("t1") + "|G||",
                           "8||g1|" + PathOf("g1") + "|H||",
                           "8|H|h1|" + PathOf("h1") + "|H||",
                       }));
  Open();
  EXPECT_EQ(Layout(), "G{2}(t1) H{2}(g1 h1 h2)") << "the list file holds the moves";
}

// The test terminal program: the engine's test editor under the terminal's name, which
// writes each record it gets as "<dwData> <cbData> <hex>" and ends after as many as asked.
TEST_F(StrategyPaneTest, EveryKindOfNoticeReachesTheTerminalProgramByteForByte) {
  const std::string cls = "StrategyPaneProgram" + std::to_string(getpid());
  const std::filesystem::path program = folder_ / "terminal";
  std::filesystem::copy_file(AUTOENGINE_TEST_EDITOR, program);
  // The arguments are the file to write, the class to register and the number of records after
  // which the program ends. Seven matches the actions below; with fewer notices it would go on
  // waiting.
  std::string command = "\"" + program.string() + "\" \"" + Path("got.txt").string() + "\" " + cls + " 7";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  ::CloseHandle(pi.hThread);
  // A test that stops early does not leave the program waiting.
  struct Ender {
    HANDLE process;
    // Runs on every way out of the test, failed assertions included. Waiting 0 ms only asks
    // whether the program still runs; the handle is closed in both cases.
    ~Ender() {
      if (::WaitForSingleObject(process, 0) == WAIT_TIMEOUT) ::TerminateProcess(process, 1);
      ::CloseHandle(process);
    }
  } ender{pi.hProcess};
  HWND window = nullptr;
  // The 10 ms wait is both the pause between searches and the check that the program is alive, so
  // the loop ends if it stops without making a window.
  while (window == nullptr && ::WaitForSingleObject(pi.hProcess, 10) == WAIT_TIMEOUT)
    window = ::FindWindow(cls.c_str(), nullptr);
  ASSERT_NE(window, nullptr);
  // Replaces the class written in SetUp before the pane sends anything, so the notices go to the
  // program and not to the test's own window.
  WriteBytes(Path("autostudio.ipc"), "[IPC]\r\nParentClass=" + cls + "\r\nSpotStrategy=2002\r\n");

  // A group name beyond the field: cut at the last whole character within 259 bytes.
  std::string chinese;
  for (int i = 0; i < 130; ++i) chinese += "组";
  const std::string longName = "ab" + chinese;
  // A Chinese character takes two bytes here, so the name has 2 + 130 * 2 = 262. The field holds
  // 259 and a terminator; 128 characters end at 258, and the next would end at 260. The cut is
  // thus at 258, not in the middle of a character.
  const std::string cutName = longName.substr(0, 2 + 128 * 2);
  Open();
  Command(autostudio::ID_STRATEGY_NEW_GROUP);
  Rename(Item("新组1"), longName.c_str());
  // The tree keeps the whole name; only the record sent to the terminal is cut.
  ASSERT_EQ(Layout(), longName + "{1}()") << Boxes::Shown().size();
  Strategy("S1");
  pane_->AddStrategy(PathOf("S1").c_str(), FALSE);
  Rename(Item("S1"), "S2");
  ASSERT_TRUE(DragTo(Item("S2"), Centre(Item(longName.c_str()))));
  Drop(Centre(Item(longName.c_str())));
  Select("S2");
  Boxes::Answers() = {IDYES};
  Command(autostudio::ID_STRATEGY_DELETE);
  Select(longName.c_str());
  // S2 was the group's only strategy and has just been deleted, so the group is empty and no
  // second answer is needed.
  Command(autostudio::ID_STRATEGY_DELETE_GROUP);
  EXPECT_TRUE(Boxes::Shown().size() == 1u) << "only the strategy's question";
  // The program ends after its seventh record, so waiting for it also makes sure that the file is
  // complete before it is read.
  EXPECT_EQ(::WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);

  struct Field {
    int offset;
    std::string text;
  };
  // Builds the line the program should have written. It starts from 1564 zero bytes and puts in
  // the given fields, so whatever the record does not use must arrive as zero.
  const auto record = [](int kind, const std::vector<Field>& fields) {
    std::string bytes(1564, '\0');
    std::memcpy(bytes.data(), &kind, 4);
    for (const Field& f : fields) bytes.replace(static_cast<size_t>(f.offset), f.text.size(), f.text);
    static const char digits[] = "0123456789abcdef";
    std::string line = "2002 1564 ";
    // Taken as unsigned, because the bytes of Chinese text are above 127 and a negative value
    // would give a wrong index. The high half comes first: S, 0x53, becomes "53".
    for (unsigned char c : bytes) {
      line += digits[c >> 4];
      line += digits[c & 15];
    }
    return line;
  };
  // The offsets are those of Describe: 4 source group, 264 old name, 524 old path, 784 target
  // group, 1044 name, 1304 path. The lines follow the order of the actions above.
  const std::vector<std::string> expected = {
      record(1, {{1044, "新组1"}}),
      record(2, {{264, "新组1"}, {1044, cutName}}),
      record(5, {{1044, "S1"}, {1304, PathOf("S1")}}),
      record(6, {{264, "S1"}, {524, PathOf("S1")}, {1044, "S2"}, {1304, PathOf("S2")}}),
      record(8, {{264, "S2"}, {524, PathOf("S2")}, {784, cutName}}),
      record(7, {{1044, "S2"}, {1304, PathOf("S2")}}),
      record(3, {{1044, cutName}}),
  };
  std::vector<std::string> got;
  std::istringstream lines(ReadBytes(Path("got.txt")));
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  // Stops the test on a different count, so the loop below does not read beyond the shorter list.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "record " << i;
}

// MFC works with one application object in a process, so an existing one is used and a new one
// made only if there is none. It is made at the first call and kept until the process ends.
CWinApp& App() {
  static CWinApp* app = AfxGetApp() != nullptr ? AfxGetApp() : new CWinApp("autostudio_tests");
  return *app;
}

// The pane in the studio's frame: its commands routed there, the frame's strategies, and
// the strategy windows it opens and renames.
class StrategyFrameTest : public StrategyPaneTest {
 protected:
  void SetUp() override {
    StrategyPaneTest::SetUp();
    CopyDeliveredObjectInfo();
    autostudio::Globals().strEditorClass = ("StrategyFrameTest" + std::to_string(getpid())).c_str();
    // An empty layout store, so the frame starts without a stored layout.
    autostudio::SetLayoutStore(std::make_unique<CXTPPropExchangeXMLNode>(TRUE, nullptr, "Config"));
    savedManager_ = App().m_pDocManager;
    // With no manager set, AddDocTemplate makes a new one. It holds the strategy template alone,
    // which OpenPaths relies on when it takes the first template.
    App().m_pDocManager = nullptr;
    App().AddDocTemplate(new CMultiDocTemplate(autostudio::IDR_STRATEGY, RUNTIME_CLASS(autostudio::CAutostudioDoc),
                                               RUNTIME_CLASS(autostudio::CChildFrame),
                                               RUNTIME_CLASS(autostudio::CAutostudioView)));
  }
  void TearDown() override {
    // The documents are closed while their manager and the frame still exist; then the test's
    // manager is deleted and the earlier one put back.
    if (App().m_pDocManager != nullptr) App().m_pDocManager->CloseAllDocuments(TRUE);
    delete App().m_pDocManager;
    App().m_pDocManager = savedManager_;
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    // The application object outlives the test and must not keep a pointer to the frame just
    // destroyed.
    App().m_pMainWnd = nullptr;
    autostudio::SetLayoutStore(nullptr);
    StrategyPaneTest::TearDown();
  }
  // Writes a strategy that can really be opened: a small script document saved through
  // SaveEncryptXML. The plain bytes that Strategy writes are enough for listing a file, not for a
  // document window.
  void ScriptFile(const std::string& name) {
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    VARIANT_BOOL ok = VARIANT_FALSE;
    platform::xml::LoadXmlCodePageText(
        document, "<Strategy Engine=\"v8\"><Objects></Objects><Script Language=\"JavaScript\">var x;</Script></Strategy>",
        &ok);
    ASSERT_EQ(ok, VARIANT_TRUE);
    ASSERT_EQ(autoshared::CSecurityXML::SaveEncryptXML(document, (Folder() + "Spot/" + name + ".qssx").c_str(), 0), 1);
  }
  std::vector<std::string> OpenPaths() {
    std::vector<std::string> paths;
    POSITION tpl = App().GetFirstDocTemplatePosition();
    CDocTemplate* pTemplate = App().GetNextDocTemplate(tpl);
    for (POSITION pos = pTemplate->GetFirstDocPosition(); pos != nullptr;)
      paths.emplace_back(pTemplate->GetNextDoc(pos)->GetPathName());
    return paths;
  }
  // Stays null until a test makes the frame, so TearDown asks before using it.
  autostudio::CMainFrame* frame_ = nullptr;
  CDocManager* savedManager_ = nullptr;
};

TEST_F(StrategyFrameTest, ThePaneOpensRenamesAndListsTheFramesStrategies) {
  // Must exist before LoadFrame, because the pane reads the Spot folder while the frame is being
  // made.
  ScriptFile("Alpha");
  frame_ = new autostudio::CMainFrame;
  ASSERT_TRUE(frame_->LoadFrame(autostudio::IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
  App().m_pMainWnd = frame_;
  frame_->ShowWindow(SW_SHOW);
  CStrategyPane* pane = frame_->GetStrategyPane();
  ASSERT_NE(pane, nullptr);
  CStrategyTreeCtrl& tree = pane->GetTree();
  ASSERT_NE(tree.FindItem("Alpha", TRUE), nullptr) << "the Spot folder's strategy";
  EXPECT_EQ(Notices(), (std::vector<std::string>{"5|||||Alpha|" + PathOf("Alpha")}));
  EXPECT_EQ(Sender(), reinterpret_cast<WPARAM>(frame_->GetSafeHwnd())) << "the studio's main window goes as wParam";

  // The tool bar's buttons follow the selection through the frame.
  CToolBarCtrl& bar = pane->GetToolBar().GetToolBarCtrl();
  tree.SelectItem(nullptr);
  // MFC sends this message when the message loop is idle. No loop runs here, so it is sent by
  // hand; without it the buttons would keep their old state.
  pane->GetToolBar().SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_FALSE(bar.IsButtonEnabled(autostudio::ID_STRATEGY_OPEN_SELECTED));
  EXPECT_TRUE(bar.IsButtonEnabled(autostudio::ID_STRATEGY_NEW_GROUP));
  tree.SelectItem(tree.FindItem("Alpha", TRUE));
  pane->GetToolBar().SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_TRUE(bar.IsButtonEnabled(autostudio::ID_STRATEGY_OPEN_SELECTED));
  // Renaming a group stays disabled although an item is selected, because the item is a strategy.
  EXPECT_FALSE(bar.IsButtonEnabled(autostudio::ID_STRATEGY_RENAME_GROUP));
  // A command sent to the frame reaches the pane.
  frame_->SendMessage(WM_COMMAND, autostudio::ID_STRATEGY_NEW_GROUP);
  EXPECT_NE(tree.FindItem("新组1", TRUE), nullptr);

  // A double click on the strategy opens it; renamed, its window saves under the new name.
  HTREEITEM alpha = tree.FindItem("Alpha", TRUE);
  tree.SelectItem(alpha);
  CRect rect;
  tree.GetItemRect(alpha, &rect, TRUE);
  tree.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
  // Exactly one window, with the path in the form the pane uses.
  EXPECT_EQ(OpenPaths(), (std::vector<std::string>{PathOf("Alpha")}));
  CEdit* edit = tree.EditLabel(alpha);
  ASSERT_NE(edit, nullptr);
  edit->SetWindowText("Beta");
  tree.SendMessage(TVM_ENDEDITLABELNOW, FALSE);
  // The open document took over the new path, so a later save goes to Beta and does not bring
  // Alpha back.
  EXPECT_EQ(OpenPaths(), (std::vector<std::string>{PathOf("Beta")}));

  // A strategy the frame is told of (2024) joins the list once.
  Strategy("Gamma");
  const std::string gamma = PathOf("Gamma");
  // The wParam carries the address of the path. SendMessage returns after it has been handled, so
  // the string only has to live as long as the call.
  frame_->SendMessage(2024, reinterpret_cast<WPARAM>(gamma.c_str()), 0);
  frame_->SendMessage(2024, reinterpret_cast<WPARAM>(gamma.c_str()), 0);
  EXPECT_NE(tree.FindItem("Gamma", TRUE), nullptr);
  EXPECT_EQ(Notices().back(), "5|||||Gamma|" + gamma);
  // Two notices of kind 5 in the whole test, one for Alpha at the start and one for Gamma: the
  // second telling added nothing.
  EXPECT_EQ(std::count_if(Notices().begin(), Notices().end(), [](const std::string& n) { return n[0] == '5'; }), 2);
}

}  // namespace strategypane_test
