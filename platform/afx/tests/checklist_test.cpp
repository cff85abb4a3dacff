// CCheckListBox: check states follow their items through inserts and removals, a click on
// the box toggles and notifies after the row is selected, a click on the text only selects.
#include <utility>
#include <vector>

#include "afxtest.h"
#include "platform/afxchecklist.h"

namespace {

// Each test puts a real check list box with id 21 inside a popup host window and drives it by
// method calls or sent mouse and key messages. The host records the notification codes it gets
// from that id with the selection at that moment, so the order of events can be checked
// afterwards. Recording needs the list pointer, which the click test sets before creating the
// control. The host is declared before the list, so the list object is destroyed first.
class Parent : public CWnd {
 public:
  std::vector<std::pair<UINT, int>> notices;  // code, selection at the time
  CCheckListBox* list = nullptr;
  Parent() { CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr); }
  ~Parent() override { DestroyWindow(); }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == 21 && list != nullptr) notices.emplace_back(HIWORD(wParam), list->GetCurSel());
    return CWnd::OnCommand(wParam, lParam);
  }
};

using CheckListBox = afxtest::AfxTest;

TEST_F(CheckListBox, StatesFollowTheirItems) {
  Parent parent;
  CCheckListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 200, 150), &parent, 21));
  EXPECT_EQ(list.GetStyle() & (LBS_OWNERDRAWFIXED | LBS_HASSTRINGS),
            static_cast<DWORD>(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS));
  list.AddString("a");
  list.AddString("c");
  list.SetCheck(1, 1);
  // "c" moves from row 1 to row 2, so its check must be found at 2 and the new "b" must start
  // clear.
  list.InsertString(1, "b");
  EXPECT_EQ(list.GetCheck(1), 0);
  EXPECT_EQ(list.GetCheck(2), 1) << "c keeps its check";
  list.SetItemData(2, 7);
  EXPECT_EQ(list.GetItemData(2), 7u) << "item data stays the caller's";
  list.DeleteString(0);
  // Row 1 is "c" again; its check has also survived the item data 7 stored above.
  EXPECT_EQ(list.GetCheck(1), 1);
  list.SetCheck(0, 2);
  EXPECT_EQ(list.GetCheck(0), 0) << "no third state for a two-state box";
  list.ResetContent();
  list.AddString("d");
  EXPECT_EQ(list.GetCheck(0), 0);
}

TEST_F(CheckListBox, ClickOnTheBoxTogglesAfterSelecting) {
  Parent parent;
  CCheckListBox list;
  parent.list = &list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 200, 150), &parent, 21));
  list.AddString("first");
  list.AddString("second");
  CRect second;
  list.GetItemRect(1, &second);
  const CRect box = list.OnGetCheckPosition(second);
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.CenterPoint().x, box.CenterPoint().y));
  list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(box.CenterPoint().x, box.CenterPoint().y));
  EXPECT_EQ(list.GetCheck(1), 1);
  // Without this flag the loop would pass even when no check notification arrived.
  bool told = false;
  for (const auto& [code, selection] : parent.notices)
    if (code == CLBN_CHKCHANGE) {
      told = true;
      EXPECT_EQ(selection, 1) << "the clicked row is selected when the parent hears of the check";
    }
  EXPECT_TRUE(told);
  // A click on the text selects without toggling; the space bar toggles the caret's row.
  CRect first;
  list.GetItemRect(0, &first);
  // Five pixels inside the right edge is text, not box. The click also moves the caret to row 0
  // for the space key below.
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.right - 5, first.CenterPoint().y));
  list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(first.right - 5, first.CenterPoint().y));
  EXPECT_EQ(list.GetCurSel(), 0);
  EXPECT_EQ(list.GetCheck(0), 0);
  list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(list.GetCheck(0), 1);
  list.Enable(0, FALSE);
  list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(list.GetCheck(0), 1) << "a disabled item keeps its state";
}

}  // namespace
