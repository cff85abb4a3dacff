// The control wrappers over the real control classes: the records they fill, the
// positions they walk and the owner-draw virtuals the parent reflects to them.
#include <string>

#include "afxtest.h"
#include "platform/afxcmn.h"

namespace {

// Each test creates a real control as a child of a popup host, sets it up through its wrapper
// class and reads the result back the same way. The fixture registers the common control classes
// before each test body runs. The host is declared ahead of the control, so the wrapper is
// destroyed before its parent window goes. Only the owner-draw test depends on painting, so it
// alone forces updates and pumps messages.
class Host : public CWnd {
 public:
  Host() { CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr); }
  ~Host() override { DestroyWindow(); }
};

class DrawnButton : public CButton {
 public:
  int draws = 0;
  UINT lastAction = 0;
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    ++draws;
    lastAction = dis->itemAction;
  }
};

class ControlWrappers : public afxtest::AfxTest {
 protected:
  void SetUp() override {
    AfxTest::SetUp();
    ::InitCommonControls();
  }
};

TEST_F(ControlWrappers, EditSelectionAndLines) {
  Host host;
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 200, 100), &host, 10));
  edit.SetWindowText("first\r\nsecond line");
  EXPECT_EQ(edit.GetLineCount(), 2);
  char buf[32] = {};
  int n = edit.GetLine(1, buf, sizeof buf);
  // The edit control does not terminate the copied line, so the returned count, 11 here, sets the
  // string's length.
  EXPECT_EQ(std::string(buf, n), "second line");
  // The end is exclusive: 2 to 5 covers "rst" in "first", which the replacement turns into
  // "fiRST".
  edit.SetSel(2, 5);
  int a = 0, b = 0;
  edit.GetSel(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 5);
  edit.ReplaceSel("RST", TRUE);
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, CString("fiRST\r\nsecond line"));
  EXPECT_TRUE(edit.CanUndo());
}

TEST_F(ControlWrappers, ComboAndListTexts) {
  Host host;
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 120, 200), &host, 11));
  combo.AddString("SHFE");
  combo.AddString("大商所");
  combo.SetItemData(1, 42);
  // The search matches a prefix, and -1 starts it at the first item. It also selects the match,
  // which the GetCurSel call below relies on.
  EXPECT_EQ(combo.SelectString(-1, "大"), 1);
  CString s;
  combo.GetLBText(combo.GetCurSel(), s);
  EXPECT_EQ(s, CString("大商所"));
  EXPECT_EQ(combo.GetItemData(1), 42u);

  CListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 30, 120, 200), &host, 12));
  list.AddString("a");
  list.AddString("bb");
  list.GetText(1, s);
  EXPECT_EQ(s, CString("bb"));
  EXPECT_EQ(list.FindStringExact(-1, "a"), 0);
}

TEST_F(ControlWrappers, OwnerDrawButtonGetsDrawItemByReflection) {
  Host host;
  DrawnButton button;
  ASSERT_TRUE(button.Create("x", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 60, 24), &host, 13));
  button.UpdateWindow();
  host.UpdateWindow();
  platform::test::PumpMessages();
  // The number of repaints can vary, so only a first draw is required.
  EXPECT_GT(button.draws, 0);
  EXPECT_EQ(button.lastAction, static_cast<UINT>(ODA_DRAWENTIRE));
}

TEST_F(ControlWrappers, ListCtrlItemsAndSelectedPositions) {
  Host host;
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &host, 14));
  EXPECT_EQ(list.InsertColumn(0, "代码", LVCFMT_LEFT, 80), 0);
  EXPECT_EQ(list.InsertColumn(1, "最新价", LVCFMT_RIGHT, 80), 1);
  for (int i = 0; i < 5; ++i) {
    list.InsertItem(i, ("cu270" + std::to_string(i)).c_str());
    list.SetItemText(i, 1, std::to_string(70000 + i).c_str());
    list.SetItemData(i, static_cast<DWORD_PTR>(100 + i));
  }
  EXPECT_EQ(list.GetItemCount(), 5);
  EXPECT_EQ(list.GetItemText(3, 1), CString("70003"));
  EXPECT_EQ(list.GetItemData(4), 104u);
  // Passing the same bit as state and mask changes selection alone; the list allows multiple
  // selection, so row 1 stays selected when row 3 is added.
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
  std::vector<int> selected;
  // GetNextSelectedItem returns the current row and advances pos, which becomes null after the
  // last one, so the loop has no step of its own.
  for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;) selected.push_back(list.GetNextSelectedItem(pos));
  EXPECT_EQ(selected, (std::vector<int>{1, 3}));
  EXPECT_EQ(list.GetSelectedCount(), 2u);
  EXPECT_NE(list.GetHeaderCtrl(), nullptr);
  EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 2);
}

TEST_F(ControlWrappers, TreeItemTextLongerThanTheFirstBufferComesWhole) {
  Host host;
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 15));
  // Two-byte characters after an even start: the first buffer's copy stops one byte short.
  std::string text = "ab";
  // The text comes to 2 + 200 * 2 = 402 bytes, with each character starting at an even offset. An
  // even-sized buffer has odd room before its terminator, so a copy that keeps characters whole
  // cannot fill it, and a test for a completely full buffer would miss the cut.
  for (int i = 0; i < 200; ++i) text += "组";
  HTREEITEM item = tree.InsertItem(text.c_str());
  EXPECT_EQ(std::string(tree.GetItemText(item)), text);
}

}  // namespace
