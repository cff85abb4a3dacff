// The colour popup (geometry, cells, notifications, custom colours and their file), the
// pickers that open it, and the colour check button, check box and static.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "programfolder.h"

namespace {

using namespace wltest;

// The name is relative, so the file lies in the current directory of the test process. Tests share
// it, which is why it is removed around each one.
const char kFile[] = "UserColor.dat";

// The layout is a LONG count followed by one DWORD per colour. The count is passed apart from the
// vector so that a test can write a header that disagrees with the data, such as 1000000 with
// three colours or -4 with none.
void WriteColors(LONG count, const std::vector<DWORD>& colors) {
  std::ofstream out(kFile, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(&count), sizeof count);
  for (DWORD c : colors) out.write(reinterpret_cast<const char*>(&c), sizeof c);
}

// The stored count is only an upper limit here: reading stops at the first colour that is cut
// short. A missing file, a short header or a count of zero or less gives an empty vector.
std::vector<DWORD> ReadColors() {
  std::vector<DWORD> out;
  std::ifstream in(kFile, std::ios::binary);
  LONG count = 0;
  if (!in.read(reinterpret_cast<char*>(&count), sizeof count)) return out;
  for (LONG i = 0; i < count; ++i) {
    DWORD c = 0;
    if (!in.read(reinterpret_cast<char*>(&c), sizeof c)) break;
    out.push_back(c);
  }
  return out;
}

// A popup whose more-colours dialog answers with a fixed colour.
class ScriptedPopup : public CTivColorPopup {
 public:
  ScriptedPopup(COLORREF answer, BOOL ok) : CTivColorPopup(TRUE, 0), answer_(answer), ok_(ok) {}
  int Cells() const { return GetCellCount(); }
  using CTivColorPopup::FinishSelection;

 protected:
  // The colour is written even when ok_ is FALSE, so a popup that ignored the return value would
  // report answer_ instead of its current colour.
  BOOL ChooseMoreColor(COLORREF& clr) override {
    clr = answer_;
    return ok_;
  }
  COLORREF answer_;
  BOOL ok_;
};

// The fixture owns the host window but not the popup. popup_ is a plain observer and must be set
// to null as soon as the popup has closed, because TearDown calls through it whenever it is not
// null.
class ColorPopupTest : public LegacyTest {
 protected:
  void SetUp() override {
    LegacyTest::SetUp();
    std::error_code ignored;
    std::filesystem::remove(kFile, ignored);
    host_ = std::make_unique<Host>(400, 300);
    picker_rect_ = CRect(120, 130, 220, 152);  // screen coordinates of a picker
  }
  // The order matters. A popup that a test left open goes first, while its host still exists, and
  // the file is removed after that because closing a popup can write it again.
  void TearDown() override {
    if (popup_ && ::IsWindow(popup_->GetSafeHwnd())) popup_->DestroyWindow();
    Pump();
    host_.reset();
    std::error_code ignored;
    std::filesystem::remove(kFile, ignored);
    LegacyTest::TearDown();
  }
  // Overwrites popup_ without closing an earlier popup, so the caller has to close that one first.
  // The check is an EXPECT because the fatal ASSERT macros can't be used in a function that
  // returns a value.
  ScriptedPopup* Open(DWORD style, COLORREF current, COLORREF def = RGB(0, 0, 0), COLORREF answer = 0,
                      BOOL ok = TRUE) {
    popup_ = new ScriptedPopup(answer, ok);
    EXPECT_TRUE(popup_->CreatePopup(picker_rect_, host_.get(), style, current, def));
    Pump();
    return popup_;
  }
  // Clicks the centre of a cell and lets the popup close.
  void ClickCell(int index) {
    XT_COLOR_CELL* cell = popup_->GetCellFromIndex(index);
    ASSERT_NE(cell, nullptr) << index;
    CPoint pt = cell->rect.CenterPoint();
    // Cell rectangles are in client coordinates, while the click is injected at a screen position.
    popup_->ClientToScreen(&pt);
    platform::test::InjectClick(platform::test::Button::Left, pt.x, pt.y);
    Pump();
    popup_ = nullptr;  // it deleted itself
  }
  // Keeps the messages from WM_APP + 2500 to WM_APP + 2505, which are 35268 to 35273 in the
  // numbers used below. The drop-down notice, WM_APP + 2501, is in that range too, so tests clear
  // the host's list after opening a popup and before acting on it.
  std::vector<Received> Notices() const {
    std::vector<Received> out;
    for (const auto& r : host_->received)
      if (r.message >= WM_APP + 2500 && r.message <= WM_APP + 2505) out.push_back(r);
    return out;
  }
  std::unique_ptr<Host> host_;
  ScriptedPopup* popup_ = nullptr;
  CRect picker_rect_;
};

// The cell counts add up from the parts: 1 + 16 = 17 for the plain style and 1 + 40 = 41 for the
// extended one. With more colours, the three stored colours and one button come on top, giving 21
// and 45. The custom row adds 26 to the height, and without CPS_XT_MORECOLORS the stored colours
// are not shown at all.
TEST_F(ColorPopupTest, GeometryFollowsTheStyle) {
  WriteColors(3, {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)});
  struct Case {
    DWORD style;
    int height;
    int cells;  // top button, palette, custom row, more button
  } cases[] = {
      {0, 102, 17},
      {CPS_XT_EXTENDED, 136, 41},
      {CPS_XT_MORECOLORS, 130 + 26, 21},
      {CPS_XT_EXTENDED | CPS_XT_MORECOLORS, 164 + 26, 45},
  };
  for (const auto& c : cases) {
    ScriptedPopup* popup = Open(c.style, RGB(0, 0, 0));
    CRect rc;
    popup->GetWindowRect(&rc);
    EXPECT_EQ(rc.left, picker_rect_.left);
    EXPECT_EQ(rc.top, picker_rect_.bottom);
    EXPECT_EQ(rc.Width(), 158);
    EXPECT_EQ(rc.Height(), c.height) << c.style;
    EXPECT_EQ(popup->Cells(), c.cells) << c.style;
    popup->DestroyWindow();
    // DestroyWindow ends this popup, so the pointer is dropped before the next round or TearDown
    // can use it.
    popup_ = nullptr;
    Pump();
  }
  EXPECT_EQ(ReadColors().size(), 3u) << "the stored colours survive every popup";
}

// SetUp has removed the colour file, so there is no custom row and the more-colours button comes
// straight after the palette, at index 1 + 16 = 17.
TEST_F(ColorPopupTest, CellsOfTheSmallPalette) {
  ScriptedPopup* popup = Open(CPS_XT_MORECOLORS, RGB(255, 0, 0), RGB(0, 0, 0));
  XT_COLOR_CELL* top = popup->GetCellFromIndex(0);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->rect, CRect(4, 11, 148, 34));
  EXPECT_EQ(CString(top->szText), CString("自动"));
  XT_COLOR_CELL* first = popup->GetCellFromIndex(1);
  EXPECT_EQ(first->rect, CRect(4, 57, 22, 75));
  EXPECT_EQ(first->toolTipID, 60258u);
  XT_COLOR_CELL* red = popup->GetCellFromIndex(11);
  EXPECT_EQ(red->clr, RGB(255, 0, 0));
  EXPECT_TRUE(red->bSelected);
  EXPECT_EQ(popup->GetCurSel(), 11);
  XT_COLOR_CELL* more = popup->GetCellFromIndex(17);
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->rect, CRect(2, 101, 150, 123));
  EXPECT_EQ(CString(more->szText), CString("其他颜色..."));
  // The current colour was found in the palette, so the more-colours button is not marked as its
  // source.
  EXPECT_FALSE(more->bSelected);
  Shot(popup->GetSafeHwnd(), "color_popup_small");
}

// Covers three ways to close the popup: picking the colour that is already current sends 35268,
// picking another sends 35271, and Escape sends 35272 with the unchanged current colour.
TEST_F(ColorPopupTest, NotificationsOfAChoice) {
  Open(0, RGB(0, 0, 0));
  auto dropdown = host_->Of(WM_APP + 2501);
  ASSERT_EQ(dropdown.size(), 1u);
  host_->received.clear();
  ClickCell(1);  // black, the current colour
  auto n = Notices();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].message, 35268u);
  EXPECT_EQ(n[0].wParam, static_cast<WPARAM>(RGB(0, 0, 0)));

  host_->received.clear();
  Open(0, RGB(0, 0, 0));
  // Drops the notice sent by opening, so that the single message expected below can only come from
  // the click.
  host_->received.clear();
  ClickCell(11);
  n = Notices();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].message, 35271u);
  EXPECT_EQ(n[0].wParam, static_cast<WPARAM>(RGB(255, 0, 0)));

  Open(0, RGB(0, 0, 255));
  host_->received.clear();
  popup_->SetFocus();
  Key(VK_ESCAPE);
  // Escape has closed the popup, so TearDown must not touch it.
  popup_ = nullptr;
  n = Notices();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].message, 35272u);
  EXPECT_EQ(n[0].wParam, static_cast<WPARAM>(RGB(0, 0, 255)));
}

// The default colour differs from the current one in both halves, so the value that arrives shows
// which of the two the top button used.
TEST_F(ColorPopupTest, TopButtonAutomaticOrNoFill) {
  Open(CPS_XT_NOFILL, RGB(0, 0, 255), RGB(9, 9, 9));
  EXPECT_EQ(CString(popup_->GetCellFromIndex(0)->szText), CString("无填充"));
  host_->received.clear();
  ClickCell(0);
  auto n = Notices();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].message, 35273u);
  // The -1 is widened to WPARAM directly, so all its bits are set. On a 64-bit build this is not
  // the same value as a COLORREF of -1 converted to WPARAM.
  EXPECT_EQ(n[0].wParam, static_cast<WPARAM>(-1));

  Open(0, RGB(0, 0, 255), RGB(9, 9, 9));
  host_->received.clear();
  ClickCell(0);
  n = Notices();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].message, 35271u);
  EXPECT_EQ(n[0].wParam, static_cast<WPARAM>(RGB(9, 9, 9))) << "the automatic button gives the default colour";
}

// With eight stored colours the custom cells are 17 to 24 and the more-colours button is 25.
// Choosing a ninth colour pushes out the oldest, so the file ends up with grey 2 to 8 followed by
// the new colour.
TEST_F(ColorPopupTest, CustomColoursKeepTheNewestEight) {
  std::vector<DWORD> stored;
  for (DWORD i = 1; i <= 8; ++i) stored.push_back(RGB(i, i, i));
  WriteColors(8, stored);
  ScriptedPopup* popup = Open(CPS_XT_MORECOLORS, RGB(3, 3, 3), RGB(0, 0, 0), RGB(200, 100, 50));
  XT_COLOR_CELL* custom = popup->GetCellFromIndex(19);  // the third custom colour
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->clr, RGB(3, 3, 3));
  EXPECT_TRUE(custom->bSelected);
  EXPECT_EQ(custom->toolTipID, 60308u);
  // The matching custom cell 19 is marked as selected, yet the current selection is the index of
  // the more-colours button. Code that needs the cell itself has to look at bSelected.
  EXPECT_EQ(popup->GetCurSel(), 25) << "the more-colours button follows the custom row";
  host_->received.clear();
  ClickCell(25);
  auto n = Notices();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].message, 35271u);
  EXPECT_EQ(n[0].wParam, static_cast<WPARAM>(RGB(200, 100, 50)));
  std::vector<DWORD> expected(stored.begin() + 1, stored.end());
  expected.push_back(RGB(200, 100, 50));
  EXPECT_EQ(ReadColors(), expected);
  // The list is a static member that outlives the popup, so colours left in it could reach the
  // next one.
  EXPECT_EQ(CXTColorPopup::m_arUserDefColors.GetSize(), 0) << "the shared list is emptied";
  EXPECT_FALSE(std::filesystem::exists(std::string(kFile) + ".tmp"));

  // A popup without custom colours leaves the file alone.
  Open(0, RGB(0, 0, 0));
  ClickCell(1);
  EXPECT_EQ(ReadColors(), expected);
}

// The header can't be relied on in either direction. A count of 1000000 over three colours gives 1
// + 16 + 3 + 1 = 21 cells, and twenty real colours are cut to eight, giving 1 + 16 + 8 + 1 = 26.
TEST_F(ColorPopupTest, CountInTheFileIsBounded) {
  WriteColors(1000000, {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0)});
  ScriptedPopup* popup = Open(CPS_XT_MORECOLORS, RGB(0, 0, 0));
  EXPECT_EQ(popup->Cells(), 21) << "only the colours the file holds";
  popup->DestroyWindow();
  popup_ = nullptr;
  Pump();
  std::vector<DWORD> many;
  for (DWORD i = 1; i <= 20; ++i) many.push_back(RGB(i, 0, 0));
  WriteColors(20, many);
  popup = Open(CPS_XT_MORECOLORS, RGB(0, 0, 0));
  EXPECT_EQ(popup->Cells(), 26) << "one row of eight";
  // Of the reds 1 to 20 the last eight are 13 to 20, and the oldest of them takes the first custom
  // cell.
  EXPECT_EQ(popup->GetCellFromIndex(17)->clr, RGB(13, 0, 0)) << "the newest eight";
  // The file is spoilt while the popup is open. Closing then writes back the eight colours the
  // popup holds, which shows that it doesn't reload the file at that point.
  WriteColors(-4, {});
  popup->DestroyWindow();
  popup_ = nullptr;
  Pump();
  EXPECT_EQ(ReadColors().size(), 8u);
}

// The dialog offers RGB(1, 1, 1) but returns FALSE, so the popup must report the same cancel
// message as for Escape, with the blue it was opened with.
TEST_F(ColorPopupTest, CancelledDialogSendsTheCurrentColour) {
  Open(CPS_XT_MORECOLORS, RGB(0, 0, 255), RGB(0, 0, 0), RGB(1, 1, 1), FALSE);
  host_->received.clear();
  ClickCell(17);
  auto n = Notices();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].message, 35272u);
  EXPECT_EQ(n[0].wParam, static_cast<WPARAM>(RGB(0, 0, 255)));
}

// ---- Pickers ---------------------------------------------------------------------------------

CTivColorPopup* FindPopup() {
  CTivColorPopup* found = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM lParam) -> BOOL {
        // FromHandlePermanent creates no temporary wrapper: it gives null for a window without an
        // attached object, and the dynamic_cast then gives null as well.
        CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
        if (auto* popup = dynamic_cast<CTivColorPopup*>(wnd)) {
          if (::IsWindowVisible(hwnd)) {
            *reinterpret_cast<CTivColorPopup**>(lParam) = popup;
            // FALSE stops the enumeration, so a later window can't replace the match.
            return FALSE;
          }
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

TEST_F(LegacyTest, PickersOpenTheLibrarysPopup) {
  Host host(400, 300);
  CTivColorPicker picker;
  ASSERT_TRUE(picker.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(20, 20, 120, 42), &host, 7));
  picker.SetCurSel(RGB(255, 0, 0));
  EXPECT_EQ(picker.GetCurSel(), static_cast<UINT>(RGB(255, 0, 0)));
  Shot(host.GetSafeHwnd(), "color_picker");
  Click(&picker, 50, 10);
  CTivColorPopup* popup = FindPopup();
  ASSERT_NE(popup, nullptr);
  CRect rc, pr;
  popup->GetWindowRect(&rc);
  picker.GetWindowRect(&pr);
  EXPECT_EQ(rc.TopLeft(), CPoint(pr.left, pr.bottom)) << "below the picker";
  Shot(popup->GetSafeHwnd(), "color_popup_from_picker");
  popup->SetFocus();
  Key(VK_ESCAPE);
  EXPECT_EQ(FindPopup(), nullptr);

  auto* hosted = new CATLColorPicker;
  ASSERT_EQ(hosted->CreateEXT(nullptr, &host, CRect(20, 80, 120, 102), 8, RGB(0, 0, 0)), 1);
  CWnd* inner = hosted->GetInnerControl();
  Click(inner, 50, 10);
  popup = FindPopup();
  ASSERT_NE(popup, nullptr) << "the hosted picker opens the library's popup itself";
  EXPECT_FALSE(popup->m_bDisplayShadow);
  popup->SetFocus();
  Key(VK_ESCAPE);
  // This test runs on the plain LegacyTest fixture, which is not the one that clears the colour
  // file, so it removes the file itself.
  std::error_code ignored;
  std::filesystem::remove(kFile, ignored);
}

// ---- Colour buttons and static -------------------------------------------------------------

TEST_F(LegacyTest, ColorButtonModes) {
  Host host(300, 200);
  CColorButton radio;
  ASSERT_TRUE(radio.Create("选项", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(10, 10, 150, 28), &host, 11));
  // The low five bits hold the button type. The control was asked for BS_AUTORADIOBUTTON but ends
  // up owner-drawn, so Windows no longer keeps the check state by itself.
  EXPECT_EQ(radio.GetStyle() & 0x1F, static_cast<DWORD>(BS_OWNERDRAW));
  radio.SetButtonMode(1);
  Click(&radio, 3, 8);
  Click(&radio, 12, 8);  // apart, so that the second press is no double click
  EXPECT_EQ(radio.GetCheck(), 1) << "a radio stays checked";
  auto clicked = host.Of(WM_COLOR_COLORBUTTON_CLICKED);
  ASSERT_EQ(clicked.size(), 2u);
  EXPECT_EQ(clicked[1].wParam, reinterpret_cast<WPARAM>(&radio));
  // For a click, wParam is the button's address and lParam is 1 here, not the control id 11. The
  // double-click message further down does carry the id, 12, in lParam.
  EXPECT_EQ(clicked[1].lParam, 1);

  CColorButton check;
  ASSERT_TRUE(check.Create("检查", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 40, 150, 58), &host, 12));
  // In click mode 1 a press at x = 80, on the text, does nothing, while presses at 3 and 12 toggle
  // the box.
  check.SetClickMode(1);
  check.SetCtlColor(0, RGB(255, 255, 0));
  host.received.clear();
  Click(&check, 80, 8);  // on the text: nothing in click mode 1
  EXPECT_EQ(check.GetCheck(), 0);
  EXPECT_TRUE(host.Of(WM_COLOR_COLORBUTTON_CLICKED).empty());
  Click(&check, 3, 8);
  EXPECT_EQ(check.GetCheck(), 1);
  Click(&check, 12, 8);
  EXPECT_EQ(check.GetCheck(), 0) << "a check box toggles";
  // The double click is on the text as well, and it is still reported in click mode 1.
  check.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(80, 8));
  auto dbl = host.Of(WM_COLOR_COLORBUTTON_DBLCLICKED);
  ASSERT_EQ(dbl.size(), 1u);
  EXPECT_EQ(dbl[0].lParam, 12);
  check.SetCheck(1);
  EXPECT_EQ(ClientPixel(&check, 100, 16), RGB(255, 255, 0)) << "the face is the background colour";
  Shot(host.GetSafeHwnd(), "color_buttons");
}

// Text and background blinking share a timer, and the later start sets the period for both: 2000
// ms after the text call, then 1000 ms after the background call.
TEST_F(LegacyTest, ColorStaticBlinksOnOneTimer) {
  Host host(300, 200);
  CColorStatic label;
  ASSERT_TRUE(label.Create("闪烁", WS_CHILD | WS_VISIBLE, CRect(10, 10, 150, 30), &host, 13));
  label.SetBlinkTextColors(RGB(255, 0, 0), RGB(0, 0, 255));
  label.SetBlinkBkColors(RGB(255, 255, 255), RGB(0, 0, 0));
  label.EnableNotify(&host, WM_USER + 5);
  label.StartTextBlink(1, 0);
  EXPECT_EQ(label.GetTimerElapse(), 2000u);
  label.StartBkBlink(1, 1);
  EXPECT_EQ(label.GetTimerElapse(), 1000u);
  // The timer message is sent by hand, so the test doesn't have to wait a second for the real one.
  label.SendMessage(WM_TIMER, 1, 0);
  EXPECT_EQ(label.GetTextBlinkPhase(), 1);
  EXPECT_EQ(label.GetBkBlinkPhase(), 1) << "one timer flips both";
  Pump();
  auto notes = host.Of(WM_USER + 5);
  // Both phases flipped but the host gets one notice per tick, with the control id in wParam.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].wParam, 13u);
  // A colour of -1 is not stored as such but stands for the system's button text colour.
  label.SetTextColor(static_cast<COLORREF>(-1));
  EXPECT_EQ(label.GetTextColor(), ::GetSysColor(COLOR_BTNTEXT));
}

}  // namespace
