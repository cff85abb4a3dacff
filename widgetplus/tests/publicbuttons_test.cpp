// Skinned push buttons: states, latch, dynamic width and skin changes.
#include <memory>

#include "basekit/kitdata.h"
#include "basekit/skincolor.h"
#include "mainframe_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace {

class PubButtonTest : public wptest::WpTest {
 protected:
  static CRect InParent(CWnd& w) {
    CRect rc;
    w.GetWindowRect(rc);
    w.GetParent()->ScreenToClient(rc);
    return rc;
  }
  static int CaptionWidth(CWnd& w, CFont* font) {
    CString s;
    w.GetWindowText(s);
    CClientDC dc(&w);
    CFont* old = dc.SelectObject(font);
    int cx = dc.GetTextExtent(s).cx;
    dc.SelectObject(old);
    return cx;
  }
  // Draws the item into a memory bitmap of the button's size and reads one pixel.
  template <class T>
  static COLORREF DrawnPixel(T& b, UINT state, int x, int y) {
    CRect rc;
    b.GetClientRect(rc);
    CClientDC screen(&b);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, rc.Width(), rc.Height());
    CBitmap* old = mem.SelectObject(&bmp);
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_BUTTON;
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = state;
    d.hwndItem = b.GetSafeHwnd();
    d.hDC = mem.GetSafeHdc();
    d.rcItem = rc;
    b.DrawItem(&d);
    COLORREF c = mem.GetPixel(x, y);
    mem.SelectObject(old);
    return c;
  }
};

TEST_F(PubButtonTest, FaceUsesSkinFillsAndCornerColour) {
  CPublicCustomButtonEx b;
  ASSERT_TRUE(b.Create("OK", WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 34), Host(), 1));
  b.SetBackColor(0x123456);
  CONTROL_SKIN_COLOR* skin = CONTROL_SKIN_COLOR::GetInstance();
  EXPECT_EQ(DrawnPixel(b, 0, 0, 0), 0x123456u);
  EXPECT_EQ(DrawnPixel(b, 0, 5, 0), skin->GetPublicBtnColor(0, 0));
  EXPECT_EQ(DrawnPixel(b, 0, 30, 20), skin->GetPublicBtnColor(6, 0));
  EXPECT_EQ(DrawnPixel(b, ODS_DISABLED, 30, 20), skin->GetPublicBtnColor(6, 3));
  EXPECT_EQ(DrawnPixel(b, ODS_SELECTED | ODS_DISABLED, 30, 20), skin->GetPublicBtnColor(6, 2));
}

TEST_F(PubButtonTest, ToggleSelectionShowsPressedLookInBold) {
  CPublicToggleButton b;
  ASSERT_TRUE(b.Create("Sel", WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 34), Host(), 2));
  EXPECT_EQ(b.SelectButton(0), 0);
  EXPECT_EQ(b.SelectButton(1), 1);
  EXPECT_EQ(b.SelectButton(1), 0);
  EXPECT_EQ(b.GetDrawState(0), 2);
  EXPECT_EQ(b.GetDrawState(ODS_DISABLED), 3);
  EXPECT_EQ(b.StateFont(2), &TIV_AFX_DATA::GetData().fontBold);
  EXPECT_EQ(b.StateFont(0), &TIV_AFX_DATA::GetData().fontNormal);
}

TEST_F(PubButtonTest, PushButtonLatchesOnlyOnReleaseInside) {
  CPushButton b;
  ASSERT_TRUE(b.Create("Latch", WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 34), Host(), 3));
  CRect rc;
  b.GetWindowRect(rc);
  platform::test::InjectClick(platform::test::Button::Left, rc.left + 10, rc.top + 10);
  Pump();
  EXPECT_EQ(b.GetClickMode(), 1);
  platform::test::InjectMouseButton(platform::test::Button::Left, true, rc.left + 10, rc.top + 10);
  Pump();
  platform::test::InjectMouseMove(rc.right + 40, rc.bottom + 40);
  platform::test::InjectMouseButton(platform::test::Button::Left, false, rc.right + 40, rc.bottom + 40);
  Pump();
  EXPECT_EQ(b.GetClickMode(), 1);
  // Latched fills stay even when disabled.
  EXPECT_EQ(DrawnPixel(b, ODS_DISABLED, 30, 20), 0xB7B7B8u);
  b.OnChangeClick();
  EXPECT_EQ(b.GetClickMode(), 0);
}

// The button keeps its place and only its width follows the caption.
TEST_F(PubButtonTest, DynamicWidthKeepsPosition) {
  CPublicCustomButtonEx b;
  ASSERT_TRUE(b.Create("Query", WS_CHILD | WS_VISIBLE, CRect(50, 20, 90, 44), Host(), 4));
  b.OnSizeDynamic(1);
  CRect rc = InParent(b);
  EXPECT_EQ(rc.left, 50);
  EXPECT_EQ(rc.top, 20);
  EXPECT_EQ(rc.Height(), 24);
  EXPECT_EQ(rc.Width(), CaptionWidth(b, &TIV_AFX_DATA::GetData().fontNormal) + 9);
  b.SetWindowText("A much longer caption");
  b.SetWindowPos(nullptr, 0, 0, 10, 24, SWP_NOMOVE | SWP_NOZORDER);
  rc = InParent(b);
  EXPECT_EQ(rc.left, 50);
  EXPECT_EQ(rc.Width(), CaptionWidth(b, &TIV_AFX_DATA::GetData().fontNormal) + 9);
}

TEST_F(PubButtonTest, DesignAreaDecidesSkinFollowing) {
  CPublicCustomButtonEx follows, ignores;
  ASSERT_TRUE(follows.Create("A", WS_CHILD | WS_VISIBLE, CRect(10, 10, 40, 34), Host(), 5));
  ASSERT_TRUE(ignores.Create("B", WS_CHILD | WS_VISIBLE, CRect(50, 10, 80, 34), Host(), 6));
  follows.SetBackColor(0x010203);
  ignores.SetBackColor(0x010203);
  ignores.SetDesignArea(2);
  EXPECT_EQ(follows.SendMessage(WM_TIV_SKIN_CHANGED, 0, 0), 0);
  ignores.SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);
  EXPECT_EQ(follows.GetCornerColor(), TIV_AFX_DATA::GetData().clrScreenBack);
  EXPECT_EQ(ignores.GetCornerColor(), 0x010203u);
}

TEST_F(PubButtonTest, Screenshot) {
  CPublicCustomButtonEx a;
  CPublicToggleButton t;
  CPushButton p;
  CUserSetTextColorButton u;
  CPublicCustomButtonEx off;
  a.Create("确认", WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 34), Host(), 1);
  t.Create("选中", WS_CHILD | WS_VISIBLE, CRect(80, 10, 140, 34), Host(), 2);
  t.SelectButton(1);
  p.Create("锁定", WS_CHILD | WS_VISIBLE, CRect(150, 10, 210, 34), Host(), 3);
  p.OnChangeClick();
  u.SetUserTextColor(1, RGB(200, 0, 0));
  u.Create("红字", WS_CHILD | WS_VISIBLE, CRect(220, 10, 280, 34), Host(), 4);
  off.Create("禁用", WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(290, 10, 350, 34), Host(), 5);
  platform::test::InjectMouseMove(5, 5);  // no button under the pointer
  Pump();
  Shot(Host(), "public_buttons");
  // On the screen: the lower face in the skin's colour of each one's state, the user's red
  // caption in red.
  CONTROL_SKIN_COLOR* skin = CONTROL_SKIN_COLOR::GetInstance();
  const struct {
    CWnd* button;
    int state;
  } faces[] = {{&a, 0}, {&t, 2}, {&u, 0}, {&off, 3}};
  for (const auto& face : faces) {
    CRect r;
    face.button->GetWindowRect(&r);
    EXPECT_EQ(platform::test::ReadPixel(r.left + 30, r.top + 20), skin->GetPublicBtnColor(6, face.state)) << face.state;
  }
  CRect r;
  u.GetWindowRect(&r);
  int red = 0;
  for (int y = r.top + 3; y < r.bottom - 3; ++y)
    for (int x = r.left + 3; x < r.right - 3; ++x) red += platform::test::ReadPixel(x, y) == RGB(200, 0, 0);
  EXPECT_GT(red, 4) << "the caption's solid pixels";
}

}  // namespace
