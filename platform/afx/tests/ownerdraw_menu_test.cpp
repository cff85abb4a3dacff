// Owner-drawn items of a tracked pop-up reach the attached CMenu wrapper: the owner window
// hands WM_MEASUREITEM and WM_DRAWITEM of ODT_MENU to it, not to a child window whose
// handle happens to equal the menu's.
#include <vector>

#include "afxtest.h"

namespace {

class RecordingMenu : public CMenu {
 public:
  std::vector<UINT> measured, drawn;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override {
    measured.push_back(lpMIS->itemID);
    lpMIS->itemWidth = 90;
    lpMIS->itemHeight = 21;
  }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override { drawn.push_back(lpDIS->itemID); }
};

class EscapeOwner : public CWnd {
 protected:
  afx_msg LRESULT OnApp(WPARAM, LPARAM) {
    platform::test::InjectKeyPress(VK_ESCAPE);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(EscapeOwner, CWnd)
  ON_MESSAGE(WM_APP, &EscapeOwner::OnApp)
END_MESSAGE_MAP()

class OwnerDrawMenuTest : public afxtest::AfxTest {};

TEST_F(OwnerDrawMenuTest, TrackedMenuMeasuresAndDrawsItsOwnItems) {
  EscapeOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 300),
                             nullptr, 0));
  Track(owner.m_hWnd);
  RecordingMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_OWNERDRAW, 501);
  menu.AppendMenu(MF_OWNERDRAW | MF_GRAYED, 502);
  owner.PostMessage(WM_APP);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, 150, 150, &owner);
  EXPECT_EQ(menu.measured, (std::vector<UINT>{501, 502}));
  EXPECT_EQ(menu.drawn, (std::vector<UINT>{501, 502}));
  // Outside tracking, a stray measure request for a menu item finds no wrapper.
  MEASUREITEMSTRUCT mis{ODT_MENU, 0, 501, 0, 0, 0};
  owner.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  EXPECT_EQ(menu.measured.size(), 2u);
  menu.DestroyMenu();
}

}  // namespace
