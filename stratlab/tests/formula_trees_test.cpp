// The formula trees: their top-level order and looks, formula notices on the copies, the
// in-use mark, expand states by message and archive, clicks in and out of one-click mode,
// drags read back by a drop target, and the market tree's folders by the host's abilities.
#include <memory>

#include "platform/afxarch.h"
#include "platform/testing/capture.h"
#include "sidebar_fixture.h"

namespace sidebartests {
namespace {

using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;
using platform::test::PumpMessages;

// TVS_SHOWSELALWAYS keeps the selection visible when another window has the focus. TVS_LINESATROOT
// goes with the lines and buttons so that top-level groups get an expand button too.
constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;

// Owns a tree that may or may not have a window. The window is destroyed first, while the derived
// C++ object is still whole, because messages sent during destruction still reach its handlers.
// After a failed or skipped Create m_hWnd is null and only the object is deleted.
struct TreeDeleter {
  void operator()(CTreeCtrl* tree) const {
    if (tree->m_hWnd) tree->DestroyWindow();
    delete tree;
  }
};
using FormulaTree = std::unique_ptr<CFormulaTreeCtrl, TreeDeleter>;
using MarketTree = std::unique_ptr<CFormulaMarketTreeCtrl, TreeDeleter>;

class FormulaTreeTest : public SideBarTest {
 protected:
  // Returns null when Create fails, and the half-made tree is then freed by its own pointer, so
  // callers assert the result before using it. The chart link and the one-click source are set
  // before Create so that they are in place from the first message on. The tree gets addresses of
  // fixture members, so it must be gone before the fixture is; a local in the test body is.
  FormulaTree MakeTree(int nKind, Master& master, CRect rect = CRect(0, 0, 300, 560)) {
    FormulaTree tree(new CFormulaTreeCtrl(nKind, &master.roots));
    tree->SetChartLink(&link_);
    tree->SetOneClickSource(&oneClick_);
    if (!tree->Create(kTreeStyle, rect, &parent_, 10002)) return nullptr;
    return tree;
  }
  // TRUE makes the search reach below the top level, which the tests need for names such as MACD
  // inside 趋势. Of two equal names the first in tree order is returned.
  HTREEITEM Find(CFormulaTreeCtrl& tree, const char* text) { return tree.FindItem(text, TRUE); }
  // Item data holds a pointer to the node of the tree's own copy, not to the master's node. The
  // pointer is good only as long as the item is in the tree.
  static _FORMULATREE_NODE_INFO* NodeOf(CTreeCtrl& tree, HTREEITEM item) {
    return reinterpret_cast<_FORMULATREE_NODE_INFO*>(tree.GetItemData(item));
  }
  // Builds the record that NotifyFormulaTrees takes. In the tests below action 1 adds, 2 renames
  // the formula called previousName, 4 removes and 8 moves into the named group; a nodeKind of -1
  // addresses a group instead of a formula. The record starts zeroed and 255 characters at most
  // are copied into a field. The texts must not be null, so an absent one is passed as "".
  static _MODIFY_FORMULA_TREE Notice(int action, int kind, int nodeKind, const char* group, const char* name,
                                     const char* path = "", const char* previous = "") {
    _MODIFY_FORMULA_TREE n{};
    n.action = action;
    n.kind = kind;
    n.nodeKind = nodeKind;
    std::strncpy(n.group, group, 255);
    std::strncpy(n.name, name, 255);
    std::strncpy(n.path, path, 255);
    std::strncpy(n.previousName, previous, 255);
    return n;
  }
  // Sends the tree's notification to its parent, which reflects it back.
  void Notify(CTreeCtrl& tree, UINT code) {
    // SendMessage returns after the handler has run, so hdr can be a local and the test can look
    // at link_ at once. The notification carries no mouse position; a handler has just the
    // selection to go by.
    NMHDR hdr{tree.m_hWnd, static_cast<UINT_PTR>(tree.GetDlgCtrlID()), code};
    parent_.SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
  }
  // Press on the item, drag it to the point, release.
  static void Drag(CPoint from, CPoint to) {
    // The moves grow from a few pixels to the whole way, so the drag starts while the pointer is
    // still near the item. From (100,50) to (600,200) the pointer visits (103,52), (112,56),
    // (350,125), (600,200) and (601,201). The release is one pixel past the given point, so a
    // target window must cover that pixel as well.
    InjectMouseButton(Button::Left, true, from.x, from.y);
    InjectMouseMove(from.x + 3, from.y + 2);
    InjectMouseMove(from.x + 12, from.y + 6);
    InjectMouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
    InjectMouseMove(to.x, to.y);
    InjectMouseMove(to.x + 1, to.y + 1);
    InjectMouseButton(Button::Left, false, to.x + 1, to.y + 1);
    PumpMessages();
  }

  // The trees hold the address of this value, so a test switches the mode of a living tree by
  // assigning here: 0 is the normal mode, 1 the one-click mode.
  int oneClick_ = 0;
};

// The signal tree's master: two groups with a protected formula, two root formulas (one in use).
void FillSignals(Master& m) {
  auto* trend = Group("趋势", m.Root());
  // The flag value 2 is what the looks test expects to see as a red label, and inUse 1 on KD as a
  // bold one. RSI has neither and serves as the plain case.
  Formula(trend, "MACD", KIND_SIGNAL, /*securityFlags=*/2);
  Group("摆动", m.Root());
  Formula(m.Root(), "KD", KIND_SIGNAL, 0, /*inUse=*/1);
  Formula(m.Root(), "RSI", KIND_SIGNAL);
}

TEST_F(FormulaTreeTest, TopLevelOrderFoldersAndLooks) {
  // The files have to be on disk before the tree is made, since its folders are filled while it is
  // created. The compound-strategy folder stands in a signal tree even without files, as the
  // notices test shows, but the wizard and exported folders appear just when there is a file for
  // them.
  WriteFormula("Combo", KIND_STRATEGY);
  WriteFormula("Exported", KIND_SIGNAL, CFormulaManager::GetFormulaDotExportExtension(KIND_SIGNAL));
  WriteFile("TivLang/Conditionbuilder/Compound/Wizard.ucf");
  Master signals;
  FillSignals(signals);
  FormulaTree tree = MakeTree(KIND_SIGNAL, signals);
  ASSERT_TRUE(tree);
  EXPECT_EQ(Texts(*tree), (std::vector<std::string>{"趋势", "摆动", "KD", "RSI", "合成策略", "Ez策略策略", "The Exported"}));
  EXPECT_EQ(Texts(*tree, tree->GetNodeItem(tree->GetCompoundFolder())), std::vector<std::string>{"Combo"});
  EXPECT_EQ(Texts(*tree, tree->GetNodeItem(tree->GetWizardFolder())), std::vector<std::string>{"Wizard"});
  EXPECT_EQ(Texts(*tree, tree->GetNodeItem(tree->GetExportedFolder())), std::vector<std::string>{"Exported"});
  EXPECT_EQ(tree->GetItemColor(Find(*tree, "MACD")), RGB(255, 0, 0)) << "protected";
  EXPECT_TRUE(tree->GetItemBold(Find(*tree, "KD"))) << "in use";
  EXPECT_FALSE(tree->GetItemBold(Find(*tree, "RSI")));
  EXPECT_EQ(tree->GetItemColor(Find(*tree, "Exported")), RGB(46, 46, 221));
  int image = 0, selected = 0;
  tree->GetItemImage(Find(*tree, "Wizard"), image, selected);
  EXPECT_EQ(image, 14);
  tree->GetItemImage(Find(*tree, "RSI"), image, selected);
  EXPECT_EQ(std::make_pair(image, selected), std::make_pair(8, 9));
  // The copy is the tree's own.
  EXPECT_NE(tree->GetShownRoot(), signals.Root());
  EXPECT_EQ(FormulaTreeRegistry().GetSize(), 1);

  // An indicator tree has no compound folders and, without exported files, no exported one.
  Master indicators;
  Formula(indicators.Root(), "MA", KIND_INDICATOR);
  // A tiny rectangle will do here because the items are read back by text and not from the screen.
  FormulaTree plain = MakeTree(KIND_INDICATOR, indicators, CRect(0, 0, 10, 10));
  ASSERT_TRUE(plain);
  EXPECT_EQ(Texts(*plain), std::vector<std::string>{"MA"});
  EXPECT_EQ(plain->GetCompoundFolder(), nullptr);
  // The reset destroys the window and deletes the object. The signal tree above is still alive, so
  // one entry must stay behind in the registry.
  plain.reset();
  EXPECT_EQ(FormulaTreeRegistry().GetSize(), 1) << "a destroyed tree leaves the registry";

  // MACD lies inside a group, and an item has a rectangle and pixels on the screen only when its
  // parent is expanded. Selecting RSI keeps the selection highlight off the MACD label, whose
  // colour is measured next.
  tree->ExpandAll();
  tree->SelectItem(Find(*tree, "RSI"));
  tree->SetFocus();
  PumpMessages();
  // RDW_UPDATENOW paints before the call returns. Without it the pixels read below could be those
  // from before the expansion.
  parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpMessages();
  // The protected formula's label is drawn in red.
  CRect label;
  // TRUE asks for the rectangle of the text alone, without button and icon. ReadPixel takes screen
  // coordinates, hence the conversion.
  tree->GetItemRect(Find(*tree, "MACD"), &label, TRUE);
  tree->ClientToScreen(&label);
  int red = 0;
  // Just the exact pure red is counted. Smoothed edges of the letters blend with the background
  // and fall out, so the test asks for a handful of pixels and not for a share of the area.
  for (int y = label.top; y < label.bottom; ++y)
    for (int x = label.left; x < label.right; ++x) red += platform::test::ReadPixel(x, y) == RGB(255, 0, 0);
  EXPECT_GT(red, 5);
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(tree->m_hWnd, (dir / "formula_tree.png").string()));
}

TEST_F(FormulaTreeTest, WithoutAMasterRootOrTheImagesNoTreeIsMade) {
  // The array has no root entry, so there is nothing to copy: the constructor must cope with that,
  // and Create must refuse. The tree is made by hand because MakeTree would answer a failed Create
  // with null and leave no object to ask for IsCopied.
  CPtrArray empty;
  FormulaTree tree(new CFormulaTreeCtrl(KIND_INDICATOR, &empty));
  EXPECT_FALSE(tree->IsCopied());
  EXPECT_FALSE(tree->Create(kTreeStyle, CRect(0, 0, 10, 10), &parent_, 10002));
}

TEST_F(FormulaTreeTest, NoticesChangeTheTreesOfTheirKind) {
  Master indicators;
  auto* averages = Group("均线", indicators.Root());
  Formula(averages, "EMA", KIND_INDICATOR);
  Group("子组", averages);
  Formula(indicators.Root(), "KD", KIND_INDICATOR);
  Formula(indicators.Root(), "MACD", KIND_INDICATOR);
  Master signals;
  Formula(signals.Root(), "Breakout", KIND_SIGNAL);
  // Both kinds of tree live at the same time, so that a notice can be seen to change the one and
  // leave the other alone.
  FormulaTree indicator = MakeTree(KIND_INDICATOR, indicators);
  FormulaTree signal = MakeTree(KIND_SIGNAL, signals);
  ASSERT_TRUE(indicator && signal);

  // An equal name goes before the existing one.
  _MODIFY_FORMULA_TREE n = Notice(1, KIND_INDICATOR, 1, "", "MACD", "/new/MACD.qin");
  NotifyFormulaTrees(&n);
  EXPECT_EQ(Texts(*indicator), (std::vector<std::string>{"均线", "KD", "MACD", "MACD"}));
  // Find gives the first of the two equal names, so the path read from it tells that the new
  // formula was put in front of the old one.
  HTREEITEM first = Find(*indicator, "MACD");
  EXPECT_EQ(std::string(NodeOf(*indicator, first)->item->path), "/new/MACD.qin");
  EXPECT_EQ(Texts(*signal), (std::vector<std::string>{"Breakout", "合成策略"})) << "other kinds untouched";

  // A formula that sorts last stays above the compound-strategy folder.
  n = Notice(1, KIND_SIGNAL, 5, "", "ZZZ", "/new/ZZZ.qsg");
  NotifyFormulaTrees(&n);
  EXPECT_EQ(Texts(*signal), (std::vector<std::string>{"Breakout", "ZZZ", "合成策略"}));

  // A strategy reaches only the signal tree, in its compound folder.
  n = Notice(1, KIND_STRATEGY, 6, "", "Combo", "/new/Combo.qst");
  NotifyFormulaTrees(&n);
  EXPECT_EQ(Texts(*signal, signal->GetNodeItem(signal->GetCompoundFolder())), std::vector<std::string>{"Combo"});
  // The six items are 均线, EMA, 子组, KD and the two MACD. The strategy notice has added none to this
  // tree.
  EXPECT_EQ(indicator->GetCount(), 6u);

  // Rename: the new name moves to its sorted place and is selected.
  n = Notice(2, KIND_INDICATOR, 1, "", "ZK", "/new/ZK.qin", "KD");
  NotifyFormulaTrees(&n);
  EXPECT_EQ(Texts(*indicator), (std::vector<std::string>{"均线", "MACD", "MACD", "ZK"}));
  EXPECT_EQ(indicator->GetItemText(indicator->GetSelectedItem()), "ZK");
  EXPECT_EQ(std::string(NodeOf(*indicator, Find(*indicator, "ZK"))->item->path), "/new/ZK.qin");

  // Move a formula into a group, then the group into its own sub-group (refused).
  n = Notice(8, KIND_INDICATOR, 1, "子组", "ZK");
  NotifyFormulaTrees(&n);
  EXPECT_EQ(Texts(*indicator), (std::vector<std::string>{"均线", "MACD", "MACD"}));
  EXPECT_EQ(indicator->GetItemText(indicator->GetParentItem(Find(*indicator, "ZK"))), "子组");
  // 子组 is inside 均线, so carrying out this move would make a ring and cut the branch off from the
  // root. The group has to stay where it is.
  n = Notice(8, KIND_INDICATOR, -1, "子组", "均线");
  NotifyFormulaTrees(&n);
  EXPECT_EQ(Texts(*indicator).front(), "均线");

  // Unknown groups and user functions change nothing; a group goes with all it holds.
  const UINT before = indicator->GetCount();
  // Four notices without effect: an add into an unknown group, a removal of an unknown name, a
  // rename of the user-function kind that names an existing formula, and action 3. The count would
  // not give away a rename of MACD to Y, but the texts compared after the next removal would.
  for (_MODIFY_FORMULA_TREE other : {Notice(1, KIND_INDICATOR, 1, "没有", "X"), Notice(4, KIND_INDICATOR, 1, "", "没有"),
                                     Notice(2, KIND_FUNCTION, 7, "", "Y", "", "MACD"), Notice(3, KIND_INDICATOR, 1, "", "MACD")})
    NotifyFormulaTrees(&other);
  EXPECT_EQ(indicator->GetCount(), before);
  // 均线 takes EMA, 子组 and the ZK inside it along, so 6 items become 2.
  n = Notice(4, KIND_INDICATOR, -1, "", "均线");
  NotifyFormulaTrees(&n);
  EXPECT_EQ(Texts(*indicator), (std::vector<std::string>{"MACD", "MACD"}));
  EXPECT_EQ(indicator->GetCount(), 2u);
}

TEST_F(FormulaTreeTest, InUseMarksFollowTheFormulasFolder) {
  WriteFormula("Combo", KIND_STRATEGY);
  WriteFormula("Exported", KIND_SIGNAL, CFormulaManager::GetFormulaDotExportExtension(KIND_SIGNAL));
  Master signals;
  FillSignals(signals);
  FormulaTree tree = MakeTree(KIND_SIGNAL, signals);
  ASSERT_TRUE(tree);
  // The formula is found by name, kind and path together. Combo's path names no folder, so the
  // strategy kind has to be enough there, while the exported formula comes with the export
  // extension.
  MarkFormulaInUse(tree.get(), "RSI", KIND_SIGNAL, "\\TivLang\\Signals\\RSI.qsg", 1);
  EXPECT_TRUE(tree->GetItemBold(Find(*tree, "RSI")));
  EXPECT_EQ(NodeOf(*tree, Find(*tree, "RSI"))->item->inUse, 1);
  MarkFormulaInUse(tree.get(), "KD", KIND_SIGNAL, "\\TivLang\\Signals\\KD.qsg", 0);
  EXPECT_FALSE(tree->GetItemBold(Find(*tree, "KD")));
  MarkFormulaInUse(tree.get(), "Combo", KIND_STRATEGY, "x.qst", 1);
  EXPECT_TRUE(tree->GetItemBold(Find(*tree, "Combo")));
  MarkFormulaInUse(tree.get(), "Exported", KIND_SIGNAL, "\\TivLang\\Signals\\Exported.QESG", 1);
  EXPECT_TRUE(tree->GetItemBold(Find(*tree, "Exported")));
  // Index 1 of the master's root is RSI, whose copy was marked in use above. It still reads 0
  // here, so marks do not travel back to the shared master.
  EXPECT_EQ(signals.Root()->group->formulas->GetSize(), 2) << "the master is apart";
  EXPECT_EQ(static_cast<_FORMULATREE_NODE_INFO*>(signals.Root()->group->formulas->GetAt(1))->item->inUse, 0);
}

TEST_F(FormulaTreeTest, ExpandStatesByMessageAndArchive) {
  Master m;
  auto* a = Group("A", m.Root());
  Group("A1", a);
  Formula(Group("B", m.Root()), "x", KIND_INDICATOR);
  Formula(a, "y", KIND_INDICATOR);
  Formula(m.Root(), "top", KIND_INDICATOR);
  FormulaTree tree = MakeTree(KIND_INDICATOR, m);
  ASSERT_TRUE(tree);
  CPtrArray states;
  // State 2 means expanded and 0 collapsed. A name without a group in the tree must be passed over
  // without harm to the entries before it.
  states.Add(new FormulaTreeExpandState{"A", 2});
  states.Add(new FormulaTreeExpandState{"Missing", 2});
  // The sender keeps the array and its records: the message is handled before SendMessage returns,
  // and the test deletes them afterwards. The get message further down works the other way round:
  // the tree makes the records and the caller has to delete them.
  tree->SendMessage(WM_FORMULATREE_SETEXPAND, reinterpret_cast<WPARAM>(&states), 0);
  for (INT_PTR i = 0; i < states.GetSize(); ++i) delete static_cast<FormulaTreeExpandState*>(states[i]);
  states.RemoveAll();
  EXPECT_TRUE(tree->GetItemState(Find(*tree, "A"), TVIS_EXPANDED) & TVIS_EXPANDED);
  tree->SendMessage(WM_FORMULATREE_GETEXPAND, reinterpret_cast<WPARAM>(&states), 0);
  std::vector<std::pair<std::string, int>> got;
  for (INT_PTR i = 0; i < states.GetSize(); ++i) {
    auto* s = static_cast<FormulaTreeExpandState*>(states[i]);
    got.emplace_back(static_cast<LPCSTR>(s->strName), s->nState);
    delete s;
  }
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"A", 2}, {"A1", 0}, {"B", 0}})) << "pre-order";

  CMemFile file;
  {
    // The archive buffers its output, so it is closed inside its own block, before the file is
    // rewound and read. Closing it also keeps it from outliving the file it writes to.
    CArchive store(&file, CArchive::store);
    tree->Serialize(store);
    store.Close();
  }
  FormulaTree loaded = MakeTree(KIND_INDICATOR, m, CRect(0, 0, 10, 10));
  ASSERT_TRUE(loaded);
  file.SeekToBegin();
  {
    CArchive load(&file, CArchive::load);
    loaded->Serialize(load);
  }
  EXPECT_TRUE(loaded->GetItemState(Find(*loaded, "A"), TVIS_EXPANDED) & TVIS_EXPANDED);
  EXPECT_FALSE(loaded->GetItemState(Find(*loaded, "B"), TVIS_EXPANDED) & TVIS_EXPANDED);
  EXPECT_EQ(loaded->GetSelectedItem(), Find(*loaded, "A")) << "the first group is selected";

  // Counts the archive cannot hold, and names no longer there, leave the tree as it was.
  for (int count : {1000000, -1, 1}) {
    CMemFile bad;
    {
      CArchive store(&bad, CArchive::store);
      store << 1 << 1 << count << CString(count == 1 ? "gone" : "B") << 2;
      store.Close();
    }
    FormulaTree fresh = MakeTree(KIND_INDICATOR, m, CRect(0, 0, 10, 10));
    ASSERT_TRUE(fresh);
    bad.SeekToBegin();
    CArchive load(&bad, CArchive::load);
    EXPECT_NO_THROW(fresh->Serialize(load)) << count;
    EXPECT_FALSE(fresh->GetItemState(Find(*fresh, "B"), TVIS_EXPANDED) & TVIS_EXPANDED) << count;
  }
}

TEST_F(FormulaTreeTest, ClicksInAndOutOfOneClickMode) {
  Master m;
  Formula(Group("G", m.Root()), "inner", KIND_INDICATOR);
  _FORMULATREE_NODE_INFO* ma = Formula(m.Root(), "MA", KIND_INDICATOR);
  Formula(m.Root(), "MB", KIND_INDICATOR);
  FormulaTree tree = MakeTree(KIND_INDICATOR, m);
  ASSERT_TRUE(tree);
  PumpMessages();
  // Outside one-click mode a double click acts on the selection, a single click does not.
  const CPoint at = Center(*tree, Find(*tree, "MA"));
  // A real click goes through hit testing and moves the selection to MA. The double click below is
  // sent as a bare notification, so it depends on this selection.
  platform::test::InjectClick(Button::Left, at.x, at.y);
  PumpMessages();
  EXPECT_TRUE(link_.formulas.empty());
  ASSERT_EQ(tree->GetSelectedItem(), Find(*tree, "MA"));
  Notify(*tree, NM_DBLCLK);
  ASSERT_EQ(link_.formulas.size(), 1u);
  EXPECT_EQ(link_.formulas[0].name, "MA");
  EXPECT_EQ(link_.formulas[0].kind, KIND_INDICATOR);
  EXPECT_EQ(link_.formulas[0].path, std::string(ma->item->path));
  tree->SelectItem(Find(*tree, "G"));
  Notify(*tree, NM_DBLCLK);
  EXPECT_EQ(link_.formulas.size(), 1u) << "a group does nothing";

  // In one-click mode a click on the label acts; a double click, blank space or a group do not.
  oneClick_ = 1;
  // MA is selected first so that the double click would have a formula to act on; the unchanged
  // size shows that the mode, not an empty selection, holds it back.
  tree->SelectItem(Find(*tree, "MA"));
  Notify(*tree, NM_DBLCLK);
  EXPECT_EQ(link_.formulas.size(), 1u);
  const CPoint mb = Center(*tree, Find(*tree, "MB"));
  platform::test::InjectClick(Button::Left, mb.x, mb.y);
  PumpMessages();
  ASSERT_EQ(link_.formulas.size(), 2u);
  EXPECT_EQ(link_.formulas[1].name, "MB");
  CRect client;
  tree->GetClientRect(&client);
  tree->ClientToScreen(&client);
  // The first point is 20 pixels above the bottom of a tree 560 high with a few rows, so it lies
  // below the last item. The second is the label of the group.
  for (CPoint p : {CPoint(client.left + 100, client.bottom - 20), Center(*tree, Find(*tree, "G"))}) {
    platform::test::InjectClick(Button::Left, p.x, p.y);
    PumpMessages();
  }
  EXPECT_EQ(link_.formulas.size(), 2u);
}

TEST_F(FormulaTreeTest, DraggedFormulasOfferTheirBlockAndGroupsDoNotDrag) {
  Master m;
  Formula(Group("G", m.Root()), "inner", KIND_INDICATOR);
  Formula(m.Root(), "MA", KIND_INDICATOR);
  FormulaTree tree = MakeTree(KIND_INDICATOR, m, CRect(0, 0, 300, 300));
  ASSERT_TRUE(tree);
  // The pane covers x from 500 to 800 and y from 100 to 400, so the drop point (600,200) and the
  // pixel next to it are inside.
  CWnd pane;
  ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "pane", WS_POPUP | WS_VISIBLE, 500, 100, 300, 300, nullptr, nullptr));
  ReadingTarget target;
  ASSERT_TRUE(target.Register(&pane));
  PumpMessages();

  Drag(Center(*tree, Find(*tree, "G")), CPoint(600, 200));
  EXPECT_EQ(target.drops, 0) << "a group does not drag";
  Drag(Center(*tree, Find(*tree, "MA")), CPoint(600, 200));
  ASSERT_EQ(target.drops, 1);
  EXPECT_EQ(target.block.nKind, 2u);
  // The block keeps the source window in 32 bits, so the handle is cut to a DWORD in the same way
  // before the two are compared.
  EXPECT_EQ(target.block.hSourceWnd, static_cast<DWORD>(reinterpret_cast<UINT_PTR>(tree->m_hWnd)));
  ASSERT_TRUE(target.followed) << "the block names this process's main window";
  EXPECT_EQ(target.objectKind, kDragIndicator);
  EXPECT_EQ(target.paneIndex, -1);
  EXPECT_EQ(target.name, "MA");
  EXPECT_EQ(target.kind, KIND_INDICATOR);
  EXPECT_EQ(tree->GetItemText(tree->GetSelectedItem()), "MA");
  // The drop target is registered for the pane's window, so it is revoked while that window still
  // exists.
  target.Revoke();
  pane.DestroyWindow();
}

// Fills the name field with blanks and puts the name two bytes in, without a closing zero, so a
// reader has to go by the field size and trim both ends. The name must be at least two bytes
// shorter than the field. The type numbers 0 to 3 match the folder numbers of one side.
MarketFormulaRecord Market(int type, const char* name, int value22 = 0) {
  MarketFormulaRecord r{};
  r.nMarketType = type;
  std::memset(r.szName, ' ', sizeof r.szName);
  std::memcpy(r.szName + 2, name, std::strlen(name));
  r.nValue22 = value22;
  r.nValue4 = 4;
  r.cFlag = 'Y';
  return r;
}

TEST_F(FormulaTreeTest, MarketTreeFoldersByKindAndAbility) {
  // Lists 0 to 3 belong to the bought side and 5 to 8 to the sold one: the list number is 5 times
  // the side plus the kind, so list 6 is side 1, kind 1. The second record has type 1 but is put
  // into list 0, and must be dropped there.
  MarketFormulaRecord records[] = {Market(0, "买MA", 22), Market(1, "wrong list"), Market(1, "买SM"), Market(2, "买PB"),
                                   Market(3, "买SYS"),    Market(0, "卖MA"),       Market(1, "卖SM")};
  CPtrArray lists[10];
  lists[0].Add(&records[0]);
  lists[0].Add(&records[1]);
  lists[1].Add(&records[2]);
  lists[2].Add(&records[3]);
  lists[3].Add(&records[4]);
  lists[5].Add(&records[5]);
  lists[6].Add(&records[6]);
  lists[8].Add(&records[5]);  // no system record: no folder
  lists[4].Add(&records[0]);  // lists 4 and 9 are not shown
  MarketFormulaLists market;
  for (int i : {0, 1, 2, 3, 4, 5, 6, 8}) market.lists[i] = &lists[i];
  market.lists[7] = &lists[7];  // an empty list of the first three kinds still has its folder

  struct Case {
    unsigned abilities;
    std::vector<std::string> folders;
  } cases[] = {
      {0, {"购买指标", "购买搜索", "购买强调", "购买系统", "销售指标", "销售搜索", "销售强调"}},
      {0x2, {"购买指标", "购买强调", "购买系统", "销售指标", "销售强调"}},
      {0x9, {"购买搜索", "购买强调", "销售搜索", "销售强调"}},
  };
  for (const Case& c : cases) {
    // The ability is set before the tree is made, because the folders are chosen while it is
    // created.
    host_.limitAbility = c.abilities;
    MarketTree tree(new CFormulaMarketTreeCtrl(&market));
    tree->SetChartLink(&link_);
    ASSERT_TRUE(tree->Create(kTreeStyle, CRect(0, 0, 300, 500), &parent_, 10007));
    EXPECT_EQ(Texts(*tree), c.folders) << c.abilities;
    if (c.abilities == 0) {
      EXPECT_EQ(Texts(*tree, tree->GetFolderItem(0, 0)), std::vector<std::string>{"买MA"}) << "trimmed, own kind only";
      EXPECT_TRUE(tree->GetItemState(tree->GetFolderItem(1, 1), TVIS_EXPANDED) & TVIS_EXPANDED);
      EXPECT_EQ(tree->GetFolderItem(1, 3), nullptr);
      // A double click hands the market formula on; a folder does nothing.
      tree->SelectItem(tree->GetChildItem(tree->GetFolderItem(0, 0)));
      Notify(*tree, NM_DBLCLK);
      tree->SelectItem(tree->GetChildItem(tree->GetFolderItem(0, 3)));
      Notify(*tree, NM_DBLCLK);
      tree->SelectItem(tree->GetFolderItem(0, 1));
      Notify(*tree, NM_DBLCLK);
      ASSERT_EQ(link_.markets.size(), 2u);
      EXPECT_EQ(link_.markets[0].name, "买MA");
      EXPECT_EQ(std::make_pair(link_.markets[0].kind, link_.markets[0].objectClass), std::make_pair(1, 0));
      EXPECT_EQ(link_.markets[0].value22, 22);
      EXPECT_EQ(std::make_pair(link_.markets[1].kind, link_.markets[1].objectClass), std::make_pair(3, 1));
      EXPECT_EQ(link_.markets[1].flag, 'Y');

      CWnd pane;
      ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "pane", WS_POPUP | WS_VISIBLE, 500, 100, 300, 300, nullptr, nullptr));
      ReadingTarget target;
      ASSERT_TRUE(target.Register(&pane));
      PumpMessages();
      Drag(Center(*tree, tree->GetFolderItem(0, 2)), CPoint(600, 200));
      EXPECT_EQ(target.drops, 0) << "a market folder does not drag";
      Drag(Center(*tree, tree->GetChildItem(tree->GetFolderItem(0, 0))), CPoint(600, 200));
      ASSERT_EQ(target.drops, 1);
      EXPECT_EQ(target.objectKind, kDragMarketIndicator);
      EXPECT_EQ(target.marketValue22, 22);
      EXPECT_NE(target.marketName.find("买MA"), std::string::npos);
      target.Revoke();
      pane.DestroyWindow();
    }
  }
}

}  // namespace
}  // namespace sidebartests
