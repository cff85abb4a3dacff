// CXTButton: owner-drawn in every look, the default mark kept through the dialog
// manager's style changes, faces and frames by style and mouse, colours of its own.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "xttest.h"

namespace {

using namespace xttest;

class RedFaceButton : public CXTButton {
 public:
  COLORREF GetColorFace() override { return RGB(200, 0, 0); }
};

class ButtonTest : public ToolkitTest {};

TEST_F(ButtonTest, StaysOwnerDrawnAndRemembersTheDefaultMark) {
  Host host;
  CXTButton button;
  ASSERT_TRUE(button.Create("确定", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(10, 10, 90, 34), &host, 1));
  EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  EXPECT_TRUE(button.IsDefaultButton());
  // The dialog manager moves the default mark away and back.
  button.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  EXPECT_FALSE(button.IsDefaultButton());
  button.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_TRUE(button.IsDefaultButton());
  EXPECT_EQ(button.SetXButtonStyle(BS_XT_FLAT), 0u);
  EXPECT_EQ(button.SetXButtonStyle(BS_XT_SEMIFLAT), static_cast<DWORD>(BS_XT_FLAT));
}

TEST_F(ButtonTest, FrameFollowsTheStyleAndTheMouse) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  const COLORREF face = RGB(210, 220, 240);
  struct {
    DWORD style;
    COLORREF atRest;     // top-left pixel with the mouse elsewhere
    COLORREF underMouse; // ... with the mouse over the button
  } cases[] = {
      {0, aux.clr3DHilight, aux.clr3DHilight},
      {BS_XT_SEMIFLAT, aux.clr3DHilight, aux.clr3DHilight},
      {BS_XT_FLAT, face, aux.clr3DHilight},
      {BS_XT_XPFLAT, face, aux.clrXPHighlightBorder},
  };
  Host host;
  for (const auto& c : cases) {
    CXTButton button;
    ASSERT_TRUE(button.Create("按钮", WS_CHILD | WS_VISIBLE, CRect(20, 20, 120, 50), &host, 2));
    button.SetXButtonStyle(c.style);
    button.SetColorFace(face);
    MoveMouse(&host, 300, 300);
    EXPECT_EQ(ClientPixel(&button, 0, 0), c.atRest) << "style " << c.style;
    EXPECT_FALSE(button.IsMouseOver());
    MoveMouse(&button, 50, 15);
    EXPECT_TRUE(button.IsMouseOver());
    EXPECT_EQ(ClientPixel(&button, 0, 0), c.underMouse) << "style " << c.style;
    MoveMouse(&host, 300, 300);
    EXPECT_FALSE(button.IsMouseOver()) << "the leave notice clears the hover state";
    button.DestroyWindow();
  }
}

TEST_F(ButtonTest, DerivedFaceColourPaintsTheFace) {
  Host host;
  RedFaceButton button;
  ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 40), &host, 3));
  EXPECT_EQ(ClientPixel(&button, 30, 15), RGB(200, 0, 0));
  // A disabled button keeps the face and shows its text embossed.
  button.EnableWindow(FALSE);
  EXPECT_EQ(ClientPixel(&button, 30, 15), RGB(200, 0, 0));
}

TEST_F(ButtonTest, ClickReachesTheParentAsACommand) {
  Host host;
  CXTButton button;
  ASSERT_TRUE(button.Create("下单", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 34), &host, 77));
  button.SetXButtonStyle(BS_XT_FLAT);
  host.Clear();
  Click(&button, 20, 10);
  auto commands = host.Of(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LOWORD(commands[0].wParam), 77);
  EXPECT_EQ(HIWORD(commands[0].wParam), BN_CLICKED);
}

TEST_F(ButtonTest, Screenshot) {
  Host host(420, 120);
  struct {
    DWORD style;
    const char* text;
  } looks[] = {{0, "标准"}, {BS_XT_SEMIFLAT, "半平面"}, {BS_XT_FLAT, "平面"}, {BS_XT_XPFLAT | BS_XT_SHOWFOCUS, "XP"}};
  CXTButton buttons[4];
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(buttons[i].Create(looks[i].text, WS_CHILD | WS_VISIBLE, CRect(10 + i * 100, 20, 100 + i * 100, 46),
                                  &host, 10 + i));
    buttons[i].SetXButtonStyle(looks[i].style);
  }
  CXTButton disabled;
  ASSERT_TRUE(disabled.Create("不可用", WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(10, 70, 100, 96), &host, 20));
  MoveMouse(&buttons[2], 40, 12);
  Shot(host.GetSafeHwnd(), "buttons");
  // On the screen: the plain button raised with its dark outer shadow, the semi-flat one raised
  // by one line, the flat one raised only under the pointer, the XP one flat on its face; each
  // caption in the text colour and centred; the disabled caption grey and embossed.
  const CXTAuxData& aux = CXTAuxData::GetData();
  const struct {
    CWnd* button;
    COLORREF topLeft, bottomRight;
  } frames[] = {{&buttons[0], aux.clr3DHilight, aux.clr3DDkShadow},
                {&buttons[1], aux.clr3DHilight, aux.clr3DShadow},
                {&buttons[2], aux.clr3DHilight, aux.clr3DShadow},
                {&buttons[3], aux.clr3DFace, aux.clr3DFace}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.button->GetDlgCtrlID());
    CRect r;
    f.button->GetWindowRect(&r);
    EXPECT_EQ(platform::test::ReadPixel(r.left, r.top + r.Height() / 2), f.topLeft);
    EXPECT_EQ(platform::test::ReadPixel(r.left + r.Width() / 2, r.top), f.topLeft);
    EXPECT_EQ(platform::test::ReadPixel(r.right - 1, r.top + r.Height() / 2), f.bottomRight);
    EXPECT_EQ(platform::test::ReadPixel(r.left + r.Width() / 2, r.bottom - 1), f.bottomRight);
  }
  auto ink = [](CWnd* w, COLORREF colour) {
    CRect r;
    w->GetWindowRect(&r);
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
      for (int x = r.left + 2; x < r.right - 2; ++x)
        if (platform::test::ReadPixel(x, y) == colour)
          box.left = std::min<int>(box.left, x - r.left), box.right = std::max<int>(box.right, x - r.left),
          box.top = std::min<int>(box.top, y - r.top), box.bottom = std::max<int>(box.bottom, y - r.top);
    return std::make_pair(box, r.Size());
  };
  for (CXTButton& b : buttons) {
    SCOPED_TRACE(b.GetDlgCtrlID());
    const auto [box, size] = ink(&b, aux.clrBtnText);
    ASSERT_LT(box.left, box.right) << "a caption";
    EXPECT_LE(std::abs((box.left + box.right) / 2 - size.cx / 2), 2) << "centred across";
    EXPECT_LE(std::abs((box.top + box.bottom) / 2 - size.cy / 2), 2) << "centred down";
  }
  EXPECT_GT(ink(&disabled, aux.clrBtnText).first.left, ink(&disabled, aux.clrBtnText).first.right) << "no dark caption";
  const auto grey = ink(&disabled, aux.clrGrayText).first, light = ink(&disabled, aux.clr3DHilight).first;
  ASSERT_LT(grey.left, grey.right) << "the grey caption";
  EXPECT_EQ(light.right, grey.right + 1) << "its light copy a pixel right";
  EXPECT_EQ(light.bottom, grey.bottom + 1) << "and a pixel down";
}

}  // namespace
