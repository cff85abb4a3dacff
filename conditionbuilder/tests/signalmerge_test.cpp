// A signal merge window as the user works in it: items lettered A to Z with their
// condition lines, the expression following additions and removals, the buttons, a click
// handing an item to the control view, and the window in a compound file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "conditionbuilder/merge.h"
#include "conditionbuilder/panes.h"
#include "conditionbuilder/window.h"
#include "legacykit.h"
#include "platform/afxdisp.h"
#include "widgetlegacy/common.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "shown_colours.h"

namespace signal_merge_tests {

namespace fs = std::filesystem;
using platform::test::PumpMessages;

std::vector<std::string> g_boxes;

int RecordBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_boxes.emplace_back(text ? text : "");
  return IDOK;
}

// A control view that records the entries handed to it.
class RecordingCtrlView : public CConditionCtrlView {
 public:
  std::vector<std::pair<CONDITION_ITEM*, INT_PTR>> edited;
  void EditEntry(CONDITION_ITEM* item, INT_PTR index) override { edited.emplace_back(item, index); }
};

// An item named for its letter with conditions, the given ones checked.
CONDITION_ITEM* Item(const char* name, std::vector<int> checks = {1}) {
  auto* item = new CONDITION_ITEM;
  item->Name = name;
  item->PrevCandle = "0";
  int k = 0;
  for (int check : checks) {
    auto* entry = new CONDITION_ENTRY;
    entry->Type = 1;
    entry->Name.Format("C%d", k++);
    entry->Check = check;
    entry->Expression = entry->Name + " = Close > Open;\n";
    auto* control = new CONDITION_CONTROL;
    control->Type = 1;
    control->Title.Format("%s line %d", name, k);
    entry->Controls.Add(control);
    item->Condition.Add(entry);
  }
  return item;
}

class SignalMerge : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    start_ = fs::current_path();
    fs::current_path(PROGRAM_FOLDER);
    ASSERT_TRUE(InitConditionbuilder());
    ASSERT_TRUE(widgetlegacy::InitWidgetLegacy());  // the buttons' pictures
    ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 520, 320, nullptr,
                               nullptr));
    view_ = static_cast<CFinalMergeView*>(RUNTIME_CLASS(CFinalMergeView)->CreateObject());
    ASSERT_TRUE(view_->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 300), &host_, 1, nullptr));
    controls_.reset(new RecordingCtrlView);
    view_->SetConditionCtrlView(controls_.get());
    window_ = &view_->GetSignalWnd(CFinalMergeView::kLongEntry);
    g_boxes.clear();
    oldHook_ = AfxSetMessageBoxHook(RecordBox);
  }
  void TearDown() override {
    AfxSetMessageBoxHook(oldHook_);
    host_.DestroyWindow();
    PumpMessages();
    controls_.reset();
    fs::current_path(start_);
    ::CoUninitialize();
  }
  std::string Expression() {
    CString text;
    window_->GetEditor()->GetText(text);
    return std::string(text);
  }
  void Select(HTREEITEM node) { window_->GetTree().SelectItem(node); }
  void DoubleClickTree(HTREEITEM node) {
    Select(node);
    NMHDR hdr{window_->GetTree().GetSafeHwnd(), static_cast<UINT_PTR>(CSignalMergeWnd::IDC_ITEM_TREE),
              static_cast<UINT>(NM_DBLCLK)};
    window_->SendMessage(WM_NOTIFY, CSignalMergeWnd::IDC_ITEM_TREE, reinterpret_cast<LPARAM>(&hdr));
  }
  int Picture(HTREEITEM node) {
    int image = -1, selected = -1;
    window_->GetTree().GetItemImage(node, image, selected);
    return image;
  }

  fs::path start_;
  CWnd host_;
  CFinalMergeView* view_ = nullptr;
  std::unique_ptr<RecordingCtrlView> controls_;
  CSignalMergeWnd* window_ = nullptr;
  AFX_MESSAGEBOX_HOOK oldHook_ = nullptr;
};

TEST_F(SignalMerge, ItemsTakeLettersAndTheExpressionFollows) {
  window_->AddItem(Item("A"));
  EXPECT_EQ(Expression(), "A");
  window_->AddItem(Item("B", {1, 0, 1}));
  EXPECT_EQ(Expression(), "A and B");
  window_->AddItem(Item("C"));
  EXPECT_EQ(Expression(), "A and B and C");
  // The new item went to the control view with its node.
  ASSERT_EQ(controls_->edited.size(), 3u);
  EXPECT_EQ(controls_->edited[1].first, window_->GetItem(1));
  EXPECT_EQ(controls_->edited[1].second, reinterpret_cast<INT_PTR>(window_->GetEntry(1).node));
  // Only checked conditions get a line, under their item, with the mark picture.
  ASSERT_EQ(window_->GetEntry(1).lines.size(), 2u);
  EXPECT_EQ(window_->GetTree().GetParentItem(window_->GetEntry(1).lines[0]), window_->GetEntry(1).node);
  EXPECT_EQ(Picture(window_->GetEntry(1).lines[1]), 26);
  EXPECT_EQ(Picture(window_->GetEntry(2).node), 2);

  // A double click on item C appends its letter again and marks the view changed.
  EXPECT_FALSE(view_->IsChanged());
  DoubleClickTree(window_->GetEntry(2).node);
  EXPECT_EQ(Expression(), "A and B and C and C");
  EXPECT_TRUE(view_->IsChanged());

  // Deleting B: B and its connective go, C becomes B with B's picture.
  window_->GetEditor()->SetText("A and B and C");
  Select(window_->GetEntry(1).node);
  window_->DeleteSelectedItem();
  EXPECT_EQ(Expression(), "A and B");
  ASSERT_EQ(window_->GetItemCount(), 2);
  EXPECT_EQ(std::string(window_->GetItem(1)->Name), "C");
  EXPECT_EQ(Picture(window_->GetEntry(1).node), 1);

  // Removing an item's last checked line removes the item and its letter.
  Select(window_->GetEntry(1).lines[0]);
  window_->RemoveSelectedCondition();
  EXPECT_EQ(window_->GetItemCount(), 1);
  EXPECT_EQ(Expression(), "A");
  Select(window_->GetEntry(0).node);
  window_->DeleteSelectedItem();
  EXPECT_EQ(Expression(), "");
}

TEST_F(SignalMerge, ALineOfAnItemWithMoreCheckedLinesGoesAlone) {
  window_->AddItem(Item("A", {1, 1}));
  Select(window_->GetEntry(0).lines[0]);
  window_->RemoveSelectedCondition();
  EXPECT_EQ(window_->GetItemCount(), 1);
  EXPECT_EQ(window_->GetEntry(0).lines.size(), 1u);
  EXPECT_EQ(window_->GetItem(0)->Condition[0]->Check, 0);
  EXPECT_EQ(Expression(), "A");
}

TEST(SignalLetters, RemoveLetterAndNormalize) {
  const struct {
    const char* expression;
    char letter;
    const char* result;
  } removals[] = {
      {"A and B", 'A', "A"},
      {"A and B", 'B', "A"},
      {"(A or B) and C", 'B', "A and B"},
      {"A or (B and C)", 'A', "(A and B)"},
      {"A and B and C", 'B', "A and B"},
      {"A And B", 'A', "And A"},
      {"A", 'A', ""},
  };
  for (const auto& r : removals)
    EXPECT_EQ(std::string(CSignalMergeWnd::RemoveLetter(r.expression, r.letter)), r.result)
        << r.expression << " without " << r.letter;
  EXPECT_EQ(std::string(CSignalMergeWnd::NormalizeExpression("A and(B)")), "A and B");
  EXPECT_EQ(std::string(CSignalMergeWnd::NormalizeExpression("(A)")), "(A)");
  EXPECT_EQ(std::string(CSignalMergeWnd::NormalizeExpression("( A and B )")), "(A and B)");
}

TEST_F(SignalMerge, TheTwentySeventhItemIsRefusedAndFreed) {
  for (int i = 0; i < 27; ++i) window_->AddItem(Item("X"));
  EXPECT_EQ(window_->GetItemCount(), 26);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "无法继续添加公式.(最多26个)");
}

// A click hands the item and its node to the control view; Modify puts the changed item
// in place without touching the expression.
TEST_F(SignalMerge, AClickedItemIsEditedAndReplacedInPlace) {
  window_->AddItem(Item("A"));
  window_->AddItem(Item("B"));
  window_->GetEditor()->SetText("(A or B)");
  controls_->edited.clear();
  Select(window_->GetEntry(0).node);
  NMHDR hdr{window_->GetTree().GetSafeHwnd(), static_cast<UINT_PTR>(CSignalMergeWnd::IDC_ITEM_TREE),
            static_cast<UINT>(NM_CLICK)};
  window_->SendMessage(WM_NOTIFY, CSignalMergeWnd::IDC_ITEM_TREE, reinterpret_cast<LPARAM>(&hdr));
  PumpMessages();
  ASSERT_EQ(controls_->edited.size(), 1u);
  EXPECT_EQ(controls_->edited[0].first, window_->GetItem(0));
  const auto node = reinterpret_cast<HTREEITEM>(controls_->edited[0].second);
  window_->ReplaceItem(Item("A2", {1, 1}), node);
  EXPECT_EQ(std::string(window_->GetItem(0)->Name), "A2");
  EXPECT_EQ(window_->GetEntry(0).lines.size(), 2u);
  EXPECT_EQ(window_->GetEntry(0).node, node);
  EXPECT_EQ(Expression(), "(A or B)");
  // A node of no item changes nothing.
  window_->ReplaceItem(Item("lost"), window_->GetEntry(0).lines[0]);
  EXPECT_EQ(std::string(window_->GetItem(0)->Name), "A2");
}

TEST_F(SignalMerge, TheButtonsEditTheExpression) {
  window_->AddItem(Item("A"));
  window_->AddItem(Item("B"));
  CColorEditWnd* editor = window_->GetEditor();
  CRect collapsed;
  editor->GetWindowRect(&collapsed);
  window_->SendMessage(WM_COMMAND, MAKEWPARAM(CSignalMergeWnd::IDC_EXPAND, BN_CLICKED));
  EXPECT_TRUE(window_->IsExpanded());
  EXPECT_EQ(editor->m_nHScrollMode, 1);
  CRect expanded;
  editor->GetWindowRect(&expanded);
  EXPECT_EQ(expanded.top, collapsed.top - 20);
  PumpMessages();
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window_->GetSafeHwnd(), (dir / "signal_merge_expanded.png").string()));
  window_->SendMessage(WM_COMMAND, MAKEWPARAM(CSignalMergeWnd::IDC_EXPAND, BN_CLICKED));
  EXPECT_FALSE(window_->IsExpanded());

  editor->SetSel(0, 0, 7, 0);
  window_->SendMessage(WM_COMMAND, MAKEWPARAM(CSignalMergeWnd::IDC_BRACKET, BN_CLICKED));
  EXPECT_EQ(Expression(), "(A and B)");
  window_->SendMessage(WM_COMMAND, MAKEWPARAM(CSignalMergeWnd::IDC_UNBRACKET, BN_CLICKED));
  EXPECT_EQ(Expression(), "A and B");
  window_->SendMessage(WM_COMMAND, MAKEWPARAM(CSignalMergeWnd::IDC_CLEAR, BN_CLICKED));
  EXPECT_EQ(Expression(), "");
  EXPECT_EQ(window_->GetItemCount(), 2);  // the items stay

  // Typing in the window's editor marks the view changed.
  view_->SetChanged(FALSE);
  editor->SetFocus();
  platform::test::InjectText("A");
  PumpMessages();
  EXPECT_TRUE(view_->IsChanged());
}

TEST_F(SignalMerge, TheWindowGoesIntoACompoundAndBack) {
  window_->AddItem(Item("A", {1, 0}));
  window_->AddItem(Item("B"));
  window_->GetEditor()->SetText("A or B");
  CCBXMLManager files;
  IXMLDOMDocument2Ptr doc = files.NewDocument();
  IXMLDOMElementPtr compound = doc->createElement(_bstr_t("Compound"));
  doc->appendChild(compound);
  window_->SaveSignal(doc, compound);
  IXMLDOMElementPtr signal;
  compound->selectSingleNode(_bstr_t("Signal"))->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(&signal));
  ASSERT_TRUE(signal);
  EXPECT_EQ(std::string(static_cast<const char*>(_bstr_t(signal->getAttribute(_bstr_t("Operation"))))), "A or B");

  CSignalMergeWnd& other = view_->GetSignalWnd(CFinalMergeView::kShortEntry);
  other.GetEditor()->SetText("kept");
  IXMLDOMElementPtr empty = doc->createElement(_bstr_t("Signal"));
  empty->setAttribute(_bstr_t("Operation"), _variant_t("A"));
  other.LoadSignal(empty);  // no children: the expression stays
  CString text;
  other.GetEditor()->GetText(text);
  EXPECT_EQ(std::string(text), "kept");
  other.LoadSignal(signal);
  other.GetEditor()->GetText(text);
  EXPECT_EQ(std::string(text), "A or B");
  ASSERT_EQ(other.GetItemCount(), 2);
  EXPECT_EQ(std::string(other.GetItem(1)->Name), "B");
  EXPECT_EQ(other.GetEntry(0).lines.size(), 1u);
}

TEST_F(SignalMerge, AWindowWithThreeItemsPictured) {
  window_->AddItem(Item("均线交叉", {1, 1}));
  window_->AddItem(Item("价格穿越均线"));
  window_->AddItem(Item("波峰波谷"));
  window_->GetTree().Expand(window_->GetEntry(0).node, TVE_EXPAND);
  window_->GetEditor()->SetText("A and (B or C)");
  PumpMessages();
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(window_->GetSafeHwnd(), (dir / "signal_merge_window.png").string()));
  // Every item and the expanded item's two condition lines show their labels inside the tree:
  // ink on the row's back colour (the selected row in the highlight colours, or on the face
  // colour while the tree has no focus).
  CTreeCtrl& tree = window_->GetTree();
  CRect client;
  tree.GetClientRect(&client);
  std::vector<HTREEITEM> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(window_->GetEntry(i).node);
  ASSERT_EQ(window_->GetEntry(0).lines.size(), 2u);
  for (HTREEITEM line : window_->GetEntry(0).lines) rows.push_back(line);
  for (HTREEITEM row : rows) {
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(row, &label, TRUE));
    CRect inside;
    inside.IntersectRect(&label, &client);
    EXPECT_EQ(inside, label) << tree.GetItemText(row).GetString() << " lies inside the tree";
    label.DeflateRect(1, 1);
    const std::set<COLORREF> seen = ShownColours(&tree, label);
    const bool selected = tree.GetSelectedItem() == row;
    const bool focused = ::GetFocus() == tree.GetSafeHwnd();
    const COLORREF back = ::GetSysColor(!selected ? COLOR_WINDOW : focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    const COLORREF ink = ::GetSysColor(selected && focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    std::string shown;
    for (COLORREF c : seen) shown += " " + std::to_string(c);
    EXPECT_TRUE(seen.count(back) && seen.count(ink)) << tree.GetItemText(row).GetString() << " selected " << selected << ":" << shown;
  }
  // The expression in the colours of its words: keywords red, parentheses blue, letters black.
  CColorEditWnd* editor = window_->GetEditor();
  const struct {
    int column;
    COLORREF ink;
  } cells[] = {{0, RGB(0, 0, 0)}, {2, RGB(250, 0, 0)}, {6, RGB(0, 0, 255)}, {7, RGB(0, 0, 0)}, {9, RGB(250, 0, 0)}, {13, RGB(0, 0, 255)}};
  for (const auto& c : cells) EXPECT_TRUE(CellColours(editor, c.column).count(c.ink)) << "column " << c.column;
}

}  // namespace signal_merge_tests
