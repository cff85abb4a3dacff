// Drop-down buttons: main-button commands, the owner's answers before the menu opens,
// enabling, and roll-over buttons.
#include <cstdlib>
#include <map>
#include <vector>

#include "programfolder.h"

namespace {

using namespace wltest;

// An owner that answers the drop-down queries and records the commands routed to it.
class Owner : public Host {
 public:
  // Maps a message to a fixed reply. A message listed here is logged in asked and never reaches
  // the base window procedure; others are handled as usual.
  std::map<UINT, LRESULT> answers;
  std::vector<UINT> asked;
  std::vector<UINT> commands;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pInfo) override {
    // Code 0 is a command, and a null pInfo means that it is really being dispatched rather than
    // that MFC is looking for a handler. Without both tests, update queries would be recorded as
    // commands.
    if (nCode == 0 && pInfo == nullptr) commands.push_back(nID);
    return Host::OnCmdMsg(nID, nCode, pExtra, pInfo);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    auto it = answers.find(message);
    if (it != answers.end()) {
      asked.push_back(message);
      return it->second;
    }
    return Host::WindowProc(message, wParam, lParam);
  }
};

// Makes PrepareMenu callable from a test, so the menu can be examined without being popped up. The
// this-> is needed because the base class depends on the template parameter.
template <typename Base>
class Exposed : public Base {
 public:
  void Prepare(CMenu* menu) { this->PrepareMenu(menu); }
};

void MakeMenu(CMenu& menu) {
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 30001, "日线");
  menu.AppendMenu(MF_STRING, 30005, "周线");
  menu.AppendMenu(MF_STRING, 30006, "月线");
}

// Takes a position, while Grayed takes a command id. For a missing item GetMenuState returns -1,
// which has all bits set, so both helpers would answer true.
bool Checked(CMenu& menu, UINT pos) { return (menu.GetMenuState(pos, MF_BYPOSITION) & MF_CHECKED) != 0; }
bool Grayed(CMenu& menu, UINT id) { return (menu.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0; }

class DropDown : public LegacyTest {};

TEST_F(DropDown, MainButtonClickReachesOwnerUnderTheControlsId) {
  Owner owner;
  Exposed<CTextDropDownBtn> text;
  ASSERT_TRUE(text.Create(0, "下单", CRect(10, 10, 80, 32), CRect(0, 0, 16, 22), &owner, 4711));
  // The main button starts disabled, so the control has to be enabled before a click can produce a
  // command.
  EXPECT_FALSE(text.m_btnMain.IsWindowEnabled());
  text.EnableWindow(1);
  text.m_btnMain.SendMessage(BM_CLICK);
  Pump();
  EXPECT_EQ(owner.commands, std::vector<UINT>{4711});

  // The toolbar kind routes to the parent of its notify window.
  Owner frame;
  Owner inner;
  // SetParent doesn't change the style bits. The window must become a child first, or its parent
  // would not be reported as frame.
  inner.ModifyStyle(WS_POPUP, WS_CHILD);
  inner.SetParent(&frame);
  Exposed<CToolBarDropDownBtn> bar;
  ASSERT_TRUE(bar.Create(0, "", CRect(10, 40, 34, 64), CRect(0, 0, 12, 24), &inner, &owner, 4712));
  bar.EnableWindow(1);
  bar.m_btnMain.SendMessage(BM_CLICK);
  Pump();
  EXPECT_EQ(frame.commands, std::vector<UINT>{4712});
  EXPECT_TRUE(inner.commands.empty());
  CRect rc;
  bar.GetWindowRect(&rc);
  // The main button's 24 and the arrow's 12 add up to the whole control.
  EXPECT_EQ(rc.Width(), 24 + 12);
  Shot(owner.m_hWnd, "dropdown_buttons");
}

TEST_F(DropDown, OwnersAnswersTickAndEnableMenuItems) {
  Owner owner;
  owner.answers = {{WM_DROPDOWN_CURITEM, 2}, {WM_TIV_QUERY_DROPDOWN_CHECK, 1}, {WM_TEXTDROPDOWN_ALLOWLIST, 1}};
  Exposed<CToolBarDropDownBtn> bar;
  ASSERT_TRUE(bar.Create(0, "", CRect(0, 0, 24, 24), CRect(0, 0, 12, 24), &owner, &owner, 1));
  CMenu m1;
  MakeMenu(m1);
  bar.Prepare(&m1);
  EXPECT_TRUE(Checked(m1, 2));
  // With the arrow switched off, the owner is not asked anything and no item is ticked, although
  // its answers are still in place.
  bar.SetUseArrow(0);
  owner.asked.clear();
  CMenu m2;
  MakeMenu(m2);
  bar.Prepare(&m2);
  EXPECT_TRUE(owner.asked.empty());
  EXPECT_FALSE(Checked(m2, 2));

  // The second toolbar kind asks the notify window's parent; 1 enables, else greyed.
  Owner frame;
  // Only an answer of exactly 1 enables an item, so the 5 leaves 30005 greyed even though it is
  // not zero.
  frame.answers = {{WM_DROPDOWN_ENABLE30006, 1}, {WM_DROPDOWN_ENABLE30005, 5}};
  Owner inner;
  inner.ModifyStyle(WS_POPUP, WS_CHILD);
  inner.SetParent(&frame);
  Exposed<CToolBarDropDownBtn2> bar2;
  ASSERT_TRUE(bar2.Create(0, "", CRect(0, 30, 24, 54), CRect(0, 0, 12, 24), &inner, &owner, 2));
  CMenu m3;
  MakeMenu(m3);
  bar2.Prepare(&m3);
  EXPECT_FALSE(Grayed(m3, 30006));
  EXPECT_TRUE(Grayed(m3, 30005));
  EXPECT_EQ(frame.asked, (std::vector<UINT>{WM_DROPDOWN_ENABLE30006, WM_DROPDOWN_ENABLE30005}));

  Exposed<CTextDropDownBtn2> text2;
  ASSERT_TRUE(text2.Create(0, "公式", CRect(0, 60, 60, 82), CRect(0, 0, 16, 22), &owner, 3));
  // The two texts go behind the three menu items and one more entry at position 3, so they are at
  // 4 and 5, with ids counted up from 70000.
  text2.SetMenuList(2, "均线|布林");
  CMenu m4;
  MakeMenu(m4);
  text2.Prepare(&m4);
  EXPECT_TRUE(Checked(m4, 0));
  ASSERT_EQ(m4.GetMenuItemCount(), 6);
  EXPECT_EQ(m4.GetMenuItemID(4), 70000u);
  EXPECT_EQ(m4.GetMenuItemID(5), 70001u);
  CString label;
  m4.GetMenuString(5, label, MF_BYPOSITION);
  EXPECT_EQ(label, CString("布林"));
  // The owner can refuse the extra list: with an answer of 0 the menu keeps its own three items.
  owner.answers[WM_TEXTDROPDOWN_ALLOWLIST] = 0;
  CMenu m5;
  MakeMenu(m5);
  text2.Prepare(&m5);
  EXPECT_EQ(m5.GetMenuItemCount(), 3);
  EXPECT_TRUE(Checked(m5, 0));
}

TEST_F(DropDown, BothButtonsTipTheStringOfTheControlsId) {
  Owner owner;
  CTextDropDownBtn text;
  ASSERT_TRUE(text.Create(0, "下单", CRect(0, 0, 70, 22), CRect(0, 0, 16, 22), &owner, 60256));
  text.EnableWindow(1);
  CToolBarDropDownBtn bar;
  ASSERT_TRUE(bar.Create(0, "", CRect(0, 0, 24, 24), CRect(0, 0, 12, 24), &owner, &owner, 4713));
  struct Case {
    CWnd* control;
    CPoint pt;
    INT_PTR id;
    const char* text;  // the whole string; empty when the id has none
  };
  // The points are relative to the whole control. In the text control the main button is 70 wide,
  // so x = 78 falls on the arrow; in the toolbar control x = 30 is past the 24 of its main button.
  const Case cases[] = {{&text, {20, 10}, 1122, "自动选择"},
                        {&text, {78, 10}, 1123, "自动选择"},
                        {&bar, {5, 5}, 62664, ""},
                        {&bar, {30, 5}, 1123, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ASSERT_EQ(c.control->OnToolHitTest(c.pt, &ti), c.id);
    ASSERT_TRUE(ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACK);
    EXPECT_STREQ(ti.lpszText, c.text);
    // The hit test hands over a heap string, which the caller must free.
    std::free(ti.lpszText);
  }

  // Through the framework: the mouse over the main button makes it the shared tip's tool.
  POINT pt{20, 10};
  // A MSG holds the mouse position in screen coordinates, so the point is converted before it is
  // stored.
  text.ClientToScreen(&pt);
  MSG m{};
  m.hwnd = text.m_btnMain.m_hWnd;
  m.message = WM_MOUSEMOVE;
  m.pt = pt;
  text.FilterToolTipMessage(&m);
  CToolTipCtrl* tip = AfxGetThreadToolTip();
  ASSERT_TRUE(tip != nullptr);
  CString shown;
  tip->GetText(shown, &text.m_btnMain);
  EXPECT_STREQ(shown, "自动选择");
}

TEST_F(DropDown, EnableAndArrowBitmapSizes) {
  Owner owner;
  CTextDropDownBtn text;
  ASSERT_TRUE(text.Create(0, "A", CRect(0, 0, 60, 22), CRect(0, 0, 16, 22), &owner, 9));
  text.EnableWindow(1);
  EXPECT_TRUE(text.m_btnArrow.IsWindowEnabled());
  // Only the arrow is disabled here. As EnableWindow(1) does nothing while the main button is
  // enabled, it can't bring the arrow back.
  text.m_btnArrow.EnableWindow(FALSE);
  text.EnableWindow(1);  // main already enabled: nothing changes
  EXPECT_FALSE(text.m_btnArrow.IsWindowEnabled());
  text.EnableWindow(0);
  EXPECT_FALSE(text.m_btnMain.IsWindowEnabled());
  EXPECT_FALSE(text.IsWindowEnabled());

  text.SetBitmapArrow(9050, 20, 10, CPoint(-1, -1));  // wider than the arrow: size kept
  CRect rc;
  text.m_btnArrow.GetClientRect(&rc);
  EXPECT_EQ(rc.Width(), 16);
  text.SetBitmapArrow(9050, 10, 10, CPoint(-1, -1));
  text.m_btnArrow.GetWindowRect(&rc);
  text.ScreenToClient(&rc);
  EXPECT_EQ(rc.Width(), 10);
  // The control was 60 + 16 = 76 wide. The arrow shrinks by 6 to a width of 10, so its left edge
  // stays at 60, right beside the main button.
  EXPECT_EQ(rc.left, 76 - 6 - 10);
  EXPECT_TRUE(text.m_btnArrow.HasImage());
}

TEST_F(DropDown, RollOverSelectCheckPaintsTheSelectionColour) {
  Owner owner;
  CXTRollOverButton button;
  ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 40), &owner, 5));
  button.SetSelectCheck(TRUE);
  EXPECT_EQ(ClientPixel(&button, 25, 5), RGB(255, 225, 212));
  button.SetSelectCheck(FALSE);
  EXPECT_EQ(ClientPixel(&button, 25, 5), button.m_crTransBack);
  // Coordinates of -1 ask for centring. In the 50 by 30 button a 10 by 7 image goes to (50 - 10) /
  // 2 = 20 and (30 - 7) / 2 = 11, rounded down.
  CPoint pt(-1, -1);
  button.CheckPointForCentering(pt, 10, 7);
  EXPECT_EQ(pt, CPoint(20, 11));
}

}  // namespace

namespace {

using namespace wltest;

class TipButtons : public LegacyTest {};

// The tip window and the handle of the button it was last made for are static, so one button's
// calls affect the tip of another.
TEST_F(TipButtons, SharedTipIsMadeOnMoveAndDestroyedByAnyButton) {
  Host host;
  CXTTipButton a, b;
  ASSERT_TRUE(a.Create("A", WS_CHILD | WS_VISIBLE, CRect(10, 10, 80, 40), &host, 39001));
  ASSERT_TRUE(b.Create("B", WS_CHILD | WS_VISIBLE, CRect(100, 10, 170, 40), &host, 39002));
  a.SetToolTipText("stale");
  a.SetEnableToolTip(1);  // no string resource for the id: empty tip
  EXPECT_EQ(a.m_strTipText, CString(""));
  b.SetEnableToolTip(1, "第二个");
  EXPECT_EQ(b.m_strTipText, CString("第二个"));

  a.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  ASSERT_TRUE(::IsWindow(CXTTipButton::m_ToolTip.m_hWnd));
  EXPECT_EQ(CXTTipButton::m_hOldHwnd, a.m_hWnd);
  // The tip was made for the first button, yet switching off tips on the second destroys it. It
  // comes back only with the next mouse move over a button whose tip is enabled.
  b.SetEnableToolTip(0);
  EXPECT_FALSE(::IsWindow(CXTTipButton::m_ToolTip.m_hWnd));
  b.SetEnableToolTip(1, "again");
  b.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(::IsWindow(CXTTipButton::m_ToolTip.m_hWnd));
  EXPECT_EQ(CXTTipButton::m_hOldHwnd, b.m_hWnd);
  // Leaves the static tip without a window, so nothing carries over into later tests.
  b.SetEnableToolTip(0);
}

}  // namespace
