// The colour selector, popup and picker: cell layout by style, the custom-colour row,
// choices by keyboard and mouse and what the listeners and the picker's owner are told.
#include "xttest.h"

namespace {

using namespace xttest;

int g_popupsDeleted = 0;

class CountedPopup : public CXTColorPopup {
 public:
  CountedPopup() : CXTColorPopup(TRUE, 42) {}
  ~CountedPopup() override { ++g_popupsDeleted; }
};

// A popup whose end of selection is its own: it records the index and closes.
class OwnFinishPopup : public CXTColorPopup {
 public:
  OwnFinishPopup() : CXTColorPopup(FALSE, 0) {}
  std::vector<int> finished;
  void FinishSelection(int nCurSel) override {
    finished.push_back(nCurSel);
    if (GetCapture() == this) ReleaseCapture();
    m_bFinished = TRUE;
    PostMessage(WM_CLOSE);
  }
};

// A picker that opens something of its own on a click.
class OwnPopupPicker : public CXTColorPicker {
 public:
  int clicks = 0;
  int shows = 0;

 protected:
  afx_msg void OnClicked() {
    ++clicks;
    PostMessage(WM_XT_SHOWPOPUP);
  }
  afx_msg LRESULT OnShow(WPARAM, LPARAM) {
    ++shows;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OwnPopupPicker, CXTColorPicker)
  ON_CONTROL_REFLECT(BN_CLICKED, &OwnPopupPicker::OnClicked)
  ON_MESSAGE(WM_XT_SHOWPOPUP, &OwnPopupPicker::OnShow)
END_MESSAGE_MAP()

class ColorTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    CXTColorSelectorCtrl::ResetUserColors();
    g_popupsDeleted = 0;
  }
  void TearDown() override {
    CXTColorSelectorCtrl::ResetUserColors();
    ToolkitTest::TearDown();
  }
  static CRect Under(Host& host) {
    CRect r;
    host.GetWindowRect(&r);
    return CRect(r.left + 20, r.top + 20, r.left + 80, r.top + 42);
  }
};

TEST_F(ColorTest, CellsFollowTheStyleAndTheCustomColours) {
  Host host;
  struct {
    DWORD style;
    int customColours;
    int cells;
    bool moreButton;
  } cases[] = {
      {0, 0, 17, false},
      {CPS_XT_EXTENDED, 0, 41, false},
      {CPS_XT_MORECOLORS, 0, 18, true},
      {CPS_XT_MORECOLORS, 3, 21, true},
      {CPS_XT_EXTENDED | CPS_XT_MORECOLORS, 8, 50, true},
      {CPS_XT_MORECOLORS, 11, 26, true},  // one row at most: as many as there are columns
      {CPS_XT_NOFILL, 3, 17, false},      // custom colours only with the more-colours button
  };
  int plainHeight = 0;
  for (const auto& c : cases) {
    CXTColorSelectorCtrl::ResetUserColors();
    for (int i = 0; i < c.customColours; ++i) CXTColorSelectorCtrl::m_arUserDefColors.Add(RGB(10 * i, 20, 30));
    CXTColorPopup popup;
    ASSERT_TRUE(popup.CreatePopup(Under(host), &host, c.style, RGB(1, 2, 3)));
    EXPECT_EQ(popup.GetCellCount(), c.cells) << "style " << c.style << " custom " << c.customColours;
    EXPECT_EQ(popup.GetColumns(), 8);
    EXPECT_EQ(popup.GetRows(), (c.style & CPS_XT_EXTENDED) ? 5 : 2);
    if (c.moreButton) {
      ASSERT_NE(popup.GetCellFromIndex(c.cells - 1), nullptr);
      EXPECT_EQ(popup.m_nMoreColorsIndex, c.cells - 1);
      EXPECT_EQ(popup.GetCellFromIndex(c.cells - 1)->dwStyle, static_cast<DWORD>(CPS_XT_MORECELL));
    }
    XT_COLOR_CELL* top = popup.GetCellFromIndex(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->dwStyle, c.style);
    CRect wr;
    popup.GetWindowRect(&wr);
    if (c.style == CPS_XT_MORECOLORS && c.customColours == 0) plainHeight = wr.Height();
    if (c.style == CPS_XT_MORECOLORS && c.customColours == 3) {
      EXPECT_EQ(wr.Height(), plainHeight + 18 + 4);
    }
    popup.DestroyWindow();
  }
}

TEST_F(ColorTest, CurrentColourMarksItsCell) {
  Host host;
  CXTColorPopup popup;
  CXTColorSelectorCtrl::m_arUserDefColors.Add(RGB(255, 0, 0));
  ASSERT_TRUE(popup.CreatePopup(Under(host), &host, CPS_XT_MORECOLORS, RGB(255, 0, 0), RGB(0, 0, 0)));
  // Red is cell 11 of the small palette and also a custom colour: both are marked, the
  // palette cell has the keyboard.
  EXPECT_EQ(popup.GetCurSel(), 11);
  EXPECT_TRUE(popup.GetCellFromIndex(11)->bSelected);
  EXPECT_TRUE(popup.GetCellFromIndex(17)->bSelected);
  EXPECT_FALSE(popup.GetCellFromIndex(0)->bSelected);
  popup.DestroyWindow();

  CXTColorPopup automatic;
  ASSERT_TRUE(automatic.CreatePopup(Under(host), &host, 0, RGB(9, 9, 9), RGB(9, 9, 9)));
  EXPECT_EQ(automatic.GetCurSel(), 0) << "the default colour marks the top button";
  automatic.DestroyWindow();
}

TEST_F(ColorTest, KeyboardChoicesTellTheListeners) {
  Host host;
  Host other(100, 100);
  struct {
    DWORD style;
    COLORREF current;
    std::vector<UINT> keys;
    UINT message;
    WPARAM colour;
  } cases[] = {
      // From the selected cell (black, 1) two to the right is maroon (3).
      {0, RGB(0, 0, 0), {VK_RIGHT, VK_RIGHT, VK_RETURN}, CPN_XT_SELENDOK, RGB(128, 0, 0)},
      // Down from black is white (9).
      {0, RGB(0, 0, 0), {VK_DOWN, VK_SPACE}, CPN_XT_SELENDOK, RGB(255, 255, 255)},
      // The current colour again.
      {0, RGB(0, 0, 0), {VK_RETURN}, CPN_XT_SELCHANGE, RGB(0, 0, 0)},
      {0, RGB(0, 0, 0), {VK_ESCAPE}, CPN_XT_SELENDCANCEL, RGB(0, 0, 0)},
      // Up from black is the top button: no fill.
      {CPS_XT_NOFILL, RGB(0, 0, 0), {VK_UP, VK_RETURN}, CPN_XT_SELNOFILL, static_cast<WPARAM>(-1)},
      // ... or the default colour (the automatic button).
      {0, RGB(0, 0, 0), {VK_UP, VK_RETURN}, CPN_XT_SELENDOK, RGB(0, 0, 255)},
  };
  for (const auto& c : cases) {
    host.Clear();
    other.Clear();
    auto* popup = new CountedPopup;
    ASSERT_TRUE(popup->CreatePopup(Under(host), &host, c.style, c.current, RGB(0, 0, 255)));
    popup->AddListener(other.GetSafeHwnd());
    EXPECT_EQ(host.Of(CPN_XT_DROPDOWN).size(), 1u) << "the owner hears of the new popup";
    for (UINT vk : c.keys) popup->SendMessage(WM_KEYDOWN, vk, 1);
    Pump();
    for (Host* h : {&host, &other}) {
      auto got = h->Of(c.message);
      ASSERT_EQ(got.size(), 1u) << "message " << c.message;
      EXPECT_EQ(got[0].wParam, c.colour);
      EXPECT_EQ(got[0].lParam, 42) << "the caller value";
    }
    EXPECT_EQ(g_popupsDeleted, 1) << "the popup closed and deleted itself";
    g_popupsDeleted = 0;
  }
}

TEST_F(ColorTest, MouseChoosesACellAndAClickElsewhereCancels) {
  Host host;
  auto* popup = new CountedPopup;
  ASSERT_TRUE(popup->CreatePopup(Under(host), &host, CPS_XT_EXTENDED, RGB(0, 0, 0)));
  XT_COLOR_CELL* orange = popup->GetCellFromIndex(10);
  ASSERT_NE(orange, nullptr);
  EXPECT_EQ(orange->clr, RGB(255, 102, 0));
  MoveMouse(popup, orange->rect.CenterPoint().x, orange->rect.CenterPoint().y);
  EXPECT_EQ(popup->GetCurSel(), 10) << "the cell under the mouse has the keyboard";
  Click(popup, orange->rect.CenterPoint().x, orange->rect.CenterPoint().y);
  auto got = host.Of(CPN_XT_SELENDOK);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].wParam, RGB(255, 102, 0));
  EXPECT_EQ(g_popupsDeleted, 1);

  host.Clear();
  popup = new CountedPopup;
  ASSERT_TRUE(popup->CreatePopup(Under(host), &host, 0, RGB(0, 0, 0)));
  platform::test::InjectClick(platform::test::Button::Left, 1500, 900);
  Pump();
  EXPECT_EQ(host.Of(CPN_XT_SELENDCANCEL).size(), 1u);
  EXPECT_EQ(g_popupsDeleted, 2);
}

TEST_F(ColorTest, DerivedEndOfSelectionIsCalled) {
  Host host;
  OwnFinishPopup popup;
  ASSERT_TRUE(popup.CreatePopup(Under(host), &host, 0, RGB(0, 0, 0)));
  popup.SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
  popup.SendMessage(WM_KEYDOWN, VK_RETURN, 1);
  Pump();
  EXPECT_EQ(popup.finished, std::vector<int>{2});
  EXPECT_TRUE(host.Of(CPN_XT_SELENDOK).empty());
  EXPECT_FALSE(::IsWindow(popup.GetSafeHwnd()));
}

TEST_F(ColorTest, PickerOpensItsPopupAndTakesTheChoice) {
  Host host;
  CXTColorPicker picker;
  ASSERT_TRUE(picker.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 20, 90, 44), &host, 55));
  picker.ModifyCPStyle(CPS_XT_MORECOLORS, 0);
  picker.SetColor(RGB(0, 0, 0));
  picker.SetDefaultColor(RGB(0, 0, 255));
  host.Clear();
  Click(&picker, 20, 10);
  CWnd* capture = CWnd::GetCapture();
  ASSERT_NE(capture, nullptr);
  ASSERT_TRUE(capture->IsKindOf(RUNTIME_CLASS(CXTColorPopup)));
  EXPECT_TRUE(picker.IsPopupActive());
  auto* popup = static_cast<CXTColorPopup*>(capture);
  EXPECT_TRUE(popup->IsAutoDelete());
  CRect pr, wr;
  popup->GetWindowRect(&pr);
  picker.GetWindowRect(&wr);
  EXPECT_EQ(pr.left, wr.left);
  EXPECT_EQ(pr.top, wr.bottom) << "the popup opens under the picker";
  EXPECT_EQ(popup->GetCurSel(), 1) << "black has the keyboard";
  popup->SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
  popup->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
  Pump();
  EXPECT_FALSE(picker.IsPopupActive());
  EXPECT_EQ(picker.GetColor(), RGB(153, 51, 0));
  auto told = host.Of(CPN_XT_SELENDOK);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].wParam, RGB(153, 51, 0));
  EXPECT_EQ(told[0].lParam, 55) << "the owner is told with the picker's id";

  // The current edition's notification numbers work the same.
  host.Clear();
  picker.SendMessage(CPN_XTP_SELENDOK, RGB(1, 2, 3), 0);
  EXPECT_EQ(picker.GetColor(), RGB(1, 2, 3));
  EXPECT_EQ(host.Of(CPN_XTP_SELENDOK).size(), 1u);
  picker.SendMessage(CPN_XTP_SELNOFILL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(picker.GetColor(), static_cast<COLORREF>(CLR_NONE));
}

TEST_F(ColorTest, DerivedPickerHandlesTheClickItself) {
  Host host;
  OwnPopupPicker picker;
  ASSERT_TRUE(picker.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 20, 90, 44), &host, 56));
  Click(&picker, 20, 10);
  EXPECT_EQ(picker.clicks, 1);
  EXPECT_EQ(picker.shows, 1);
  EXPECT_EQ(CWnd::GetCapture(), nullptr) << "no toolkit popup opened";
  EXPECT_FALSE(picker.IsPopupActive());
}

TEST_F(ColorTest, TipsNameTheCells) {
  Host host;
  CXTColorPopup popup;
  ASSERT_TRUE(popup.CreatePopup(Under(host), &host, CPS_XT_EXTENDED | CPS_XT_MORECOLORS, RGB(0, 0, 0)));
  NMTTDISPINFO info{};
  info.hdr.hwndFrom = popup.m_tooltip.GetSafeHwnd();
  info.hdr.code = TTN_GETDISPINFO;
  info.hdr.idFrom = 10 + 1;  // cell 10
  popup.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_STREQ(info.lpszText, "Orange");
  info.hdr.idFrom = static_cast<UINT_PTR>(popup.m_nMoreColorsIndex) + 1;
  popup.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_STREQ(info.lpszText, "More Colors...");
  popup.DestroyWindow();
}

TEST_F(ColorTest, ScreenshotOfAnOpenPopupWithCustomColours) {
  Host host(300, 320);
  CXTColorPicker picker;
  ASSERT_TRUE(picker.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 20, 100, 44), &host, 57));
  picker.SetColor(RGB(255, 102, 0));
  for (COLORREF c : {RGB(12, 90, 160), RGB(200, 40, 120), RGB(30, 160, 60), RGB(250, 220, 40), RGB(90, 90, 90)})
    CXTColorSelectorCtrl::m_arUserDefColors.Add(c);
  Click(&picker, 20, 10);
  auto* popup = static_cast<CXTColorPopup*>(CWnd::GetCapture());
  ASSERT_NE(popup, nullptr);
  XT_COLOR_CELL* cell = popup->GetCellFromIndex(43);
  ASSERT_NE(cell, nullptr);
  MoveMouse(popup, cell->rect.CenterPoint().x, cell->rect.CenterPoint().y);
  CRect area;
  popup->GetWindowRect(&area);
  CRect pr;
  picker.GetWindowRect(&pr);
  area.UnionRect(&area, &pr);
  area.InflateRect(8, 8);
  ShotArea(area, "colorpopup_custom");
  ASSERT_NE(popup->GetShadow(), nullptr);
  EXPECT_TRUE(popup->GetShadow()->IsVisible());
  // The strip along the right edge shows the screen under it darkened.
  CRect strip = popup->GetShadow()->GetRightRect();
  COLORREF shade = platform::test::ReadPixel(strip.left, strip.top + 40);
  COLORREF beyond = platform::test::ReadPixel(strip.right + 1, strip.top + 40);
  EXPECT_LT(GetRValue(shade) + GetGValue(shade) + GetBValue(shade),
            GetRValue(beyond) + GetGValue(beyond) + GetBValue(beyond));
  popup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  Pump();
  EXPECT_FALSE(picker.IsPopupActive());
}

}  // namespace

namespace {

using namespace xttest;

TEST_F(ColorTest, ChildSelectorKeepsTheChoiceAndTellsItsParent) {
  Host host;
  CXTColorSelectorCtrl selector;
  ASSERT_TRUE(selector.Create(CRect(10, 10, 160, 120), &host, 0, RGB(0, 0, 0), RGB(0, 0, 255), 900));
  EXPECT_EQ(selector.GetCellCount(), 17);
  selector.SetFocus();
  selector.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
  selector.SendMessage(WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_TRUE(::IsWindow(selector.GetSafeHwnd())) << "a child selector stays";
  EXPECT_EQ(selector.GetColor(), RGB(255, 255, 255));
  EXPECT_TRUE(selector.GetCellFromIndex(9)->bSelected);
  EXPECT_FALSE(selector.GetCellFromIndex(1)->bSelected);
  auto told = host.Of(CPN_XT_SELENDOK);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].wParam, RGB(255, 255, 255));
  // Esc chooses nothing and changes nothing.
  selector.SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(selector.GetColor(), RGB(255, 255, 255));
  EXPECT_EQ(host.Of(CPN_XT_SELENDCANCEL).size(), 1u);
}

}  // namespace

namespace {

using namespace xttest;

// Answers the colour dialog from inside its loop: OK with the colour it shows.
class DialogAnswerer : public Host {
 public:
  HWND dialog = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP + 60) {
      dialog = ::GetActiveWindow();
      if (dialog && dialog != m_hWnd) ::PostMessage(dialog, WM_COMMAND, IDOK, 0);
      return 0;
    }
    return Host::WindowProc(message, wParam, lParam);
  }
};

TEST_F(ColorTest, MoreColoursAddsTheDialogsColourToTheCustomRow) {
  DialogAnswerer host;
  for (int i = 0; i < 8; ++i) CXTColorSelectorCtrl::m_arUserDefColors.Add(RGB(i, i, i));
  auto* popup = new CountedPopup;
  ASSERT_TRUE(popup->CreatePopup(Under(host), &host, CPS_XT_MORECOLORS, RGB(10, 20, 30)));
  popup->SetCurSel(popup->m_nMoreColorsIndex);
  host.PostMessage(WM_APP + 60);
  popup->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
  Pump();
  ASSERT_NE(host.dialog, nullptr) << "the colour dialog was open";
  auto got = host.Of(CPN_XT_SELCHANGE);
  ASSERT_EQ(got.size(), 1u) << "OK with the unchanged colour";
  EXPECT_EQ(got[0].wParam, RGB(10, 20, 30));
  // The row holds as many colours as there are columns: the oldest went.
  ASSERT_EQ(CXTColorSelectorCtrl::m_arUserDefColors.GetSize(), 8);
  EXPECT_EQ(CXTColorSelectorCtrl::m_arUserDefColors[0], RGB(1, 1, 1));
  EXPECT_EQ(CXTColorSelectorCtrl::m_arUserDefColors[7], RGB(10, 20, 30));
  EXPECT_EQ(g_popupsDeleted, 1);
}

}  // namespace
