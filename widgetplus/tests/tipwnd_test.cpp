// The notice tip window: placement at the work area's corner, lines, the close box and
// the ways it closes.
#include <algorithm>
#include <filesystem>
#include <string>

#include "basekit/kitdata.h"
#include "platform/clock.h"
#include "platform/testing/capture.h"
#include "mainframe_fixture.h"
#include "widgetplus/notices.h"

namespace {

using wptest::WpTest;

class CProbeTip : public CTivTipWnd {
 public:
  bool HasCloseBitmap() const { return m_bmpClose.GetSafeHandle() != nullptr; }
  int LineCount() const { return (int)m_arStrings.GetSize(); }
  CString Line(int i) const { return m_arStrings[i]; }
};

class TivTipTest : public WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    kitres_ = ::LoadLibrary("kitres.dll");
    old_ = AfxGetResourceHandle();
    if (kitres_) AfxSetResourceHandle(kitres_);
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work_, 0);
    tip_.SetMargins(CSize(10, 5));
  }
  void TearDown() override {
    tip_.HideTipWindow();
    AfxSetResourceHandle(old_);
    WpTest::TearDown();
  }
  CRect WindowRect() {
    CRect r;
    tip_.GetWindowRect(&r);
    return r;
  }
  int TextHeight(CFont& font, const char* text) {
    CWindowDC dc(nullptr);
    CFont* old = dc.SelectObject(&font);
    int h = dc.GetTextExtent(text).cy;
    dc.SelectObject(old);
    return h;
  }
  int TextWidth(CFont& font, const char* text) {
    CWindowDC dc(nullptr);
    CFont* old = dc.SelectObject(&font);
    int w = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return w;
  }

  HINSTANCE kitres_ = nullptr;
  HINSTANCE old_ = nullptr;
  CRect work_;
  CProbeTip tip_;
};

TEST_F(TivTipTest, SitsInTheWorkAreaCornerWithItsLines) {
  ASSERT_NE(kitres_, nullptr);
  wptest::CHostWnd* host = Host();
  tip_.SetTipText("成交通知", "IF2606 买入 1手\n成交价 3850.0\n账户 10001", FALSE);
  ASSERT_TRUE(tip_.ShowTipWindow(CPoint(0, 0), host, 0, 0, false));
  ASSERT_EQ(tip_.LineCount(), 3);
  EXPECT_STREQ((LPCSTR)tip_.Line(2), "账户 10001");

  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  const int lineH = TextHeight(data.fontNormal, "IF2606 买入 1手");
  const int wantH = TextHeight(data.fontBold, "成交通知") + 18 + 2 * 5 + 3 * lineH;
  const int widest = std::max(TextWidth(data.fontNormal, "IF2606 买入 1手"),
                              std::max(TextWidth(data.fontNormal, "成交价 3850.0"), TextWidth(data.fontNormal, "账户 10001")));
  const int wantW = std::max(TextWidth(data.fontBold, "成交通知") + 21, widest) + 2 * 10;
  CRect r = WindowRect();
  EXPECT_EQ(r.right, work_.right);
  EXPECT_EQ(r.bottom, work_.bottom);
  EXPECT_EQ(r.Height(), wantH);
  EXPECT_EQ(r.Width(), wantW);
  EXPECT_TRUE(tip_.GetExStyle() & WS_EX_TOPMOST);
  EXPECT_TRUE(tip_.GetExStyle() & WS_EX_TOOLWINDOW);
  EXPECT_EQ(::GetWindow(tip_.GetSafeHwnd(), GW_OWNER), host->GetSafeHwnd());
  char cls[64] = {};
  ::GetClassName(tip_.GetSafeHwnd(), cls, sizeof cls);
  EXPECT_STREQ(cls, "TivTipClass");
  EXPECT_NE(::GetActiveWindow(), tip_.GetSafeHwnd());  // shown without activation

  EXPECT_TRUE(tip_.HasCloseBitmap());
  EXPECT_EQ(tip_.GetCloseRect(), CRect(r.Width() - 16, 7, r.Width() - 5, 21));
  EXPECT_EQ(tip_.FirstLineTop(), 5 + 2 + 18);

  // The title in red, the close box drawn at its corner.
  tip_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  CWindowDC dc(&tip_);
  bool red = false;
  for (int y = 5; y < 25 && !red; ++y)
    for (int x = 10; x < 60 && !red; ++x) red = dc.GetPixel(x, y) == RGB(223, 2, 2);
  EXPECT_TRUE(red);
  EXPECT_EQ(dc.GetPixel(2, r.Height() - 3), RGB(242, 241, 241));
  std::filesystem::create_directories("screenshots/widgetplus");
  EXPECT_TRUE(platform::test::CaptureWindowToPng(tip_.GetSafeHwnd(), "screenshots/widgetplus/wt_tip_notice.png"));

  CString title, text;
  tip_.GetTexts(title, text);
  EXPECT_STREQ((LPCSTR)title, "成交通知");
}

TEST_F(TivTipTest, WithoutTitleTheTextMovesUpAndTheRowIsLeftOut) {
  tip_.SetTipText("", "单行通知", FALSE);
  ASSERT_TRUE(tip_.ShowTipWindow(CPoint(0, 0), nullptr, 0, 0, false));
  EXPECT_EQ(tip_.LineCount(), 0);
  EXPECT_EQ(tip_.FirstLineTop(), 5 - 5 / 2 + 2);
  EXPECT_EQ(WindowRect().Height(), 2 * 5 + TextHeight(TIV_AFX_DATA::GetData().fontNormal, "单行通知"));

  // Shifted: half its width to the left of the corner.
  const int w = WindowRect().Width();
  ASSERT_TRUE(tip_.ShowTipWindow(CPoint(0, 0), nullptr, 0, 0, true));
  EXPECT_EQ(WindowRect().right, work_.right - w / 2);
}

TEST_F(TivTipTest, ShadowStyleAddsTheShadowBand) {
  tip_.SetTipText("提示", "行情连接已恢复", FALSE);
  ASSERT_TRUE(tip_.ShowTipWindow(CPoint(0, 0), nullptr, 0, 0, false));
  const CSize plain = WindowRect().Size();
  ASSERT_TRUE(tip_.ShowTipWindow(CPoint(0, 0), nullptr, TWS_XT_DROPSHADOW, 0, false));
  EXPECT_EQ(WindowRect().Size(), plain + CSize(5, 5));
  EXPECT_EQ(WindowRect().BottomRight(), work_.BottomRight());
}

TEST_F(TivTipTest, ClosesOnlyFromTheCloseBox) {
  tip_.SetTipText("提示", "点击关闭", FALSE);
  ASSERT_TRUE(tip_.ShowTipWindow(CPoint(0, 0), nullptr, 0, 0, false));
  HWND hwnd = tip_.GetSafeHwnd();
  ::SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 30));
  ::SendMessage(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(4, 30));
  ::SendMessage(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(4, 30));
  Pump();
  EXPECT_TRUE(::IsWindow(hwnd));
  CPoint inBox = tip_.GetCloseRect().CenterPoint();
  ::SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inBox.x, inBox.y));
  EXPECT_TRUE(::IsWindow(hwnd));  // the press alone does nothing
  ::SendMessage(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(inBox.x, inBox.y));
  Pump();
  EXPECT_FALSE(::IsWindow(hwnd));

  // The object outlives its windows and shows again.
  ASSERT_TRUE(tip_.ShowTipWindow(CPoint(0, 0), nullptr, 0, 0, false));
  EXPECT_TRUE(::IsWindow(tip_.GetSafeHwnd()));
}

TEST_F(TivTipTest, ClosesAfterItsTimeOrOnLosingTheFocus) {
  platform::ManualClock clock;
  tip_.SetTipText("提示", "五秒后关闭", FALSE);
  ASSERT_TRUE(tip_.ShowTipWindow(CPoint(0, 0), nullptr, 0, 5000, false));
  HWND hwnd = tip_.GetSafeHwnd();
  clock.AdvanceMs(4900);
  Pump();
  EXPECT_TRUE(::IsWindow(hwnd));
  clock.AdvanceMs(200);
  Pump();
  EXPECT_FALSE(::IsWindow(hwnd));

  wptest::CHostWnd* host = Host();
  ASSERT_TRUE(tip_.ShowTipWindow(CPoint(0, 0), host, TWS_XT_DROPSHADOW, 0, false));
  hwnd = tip_.GetSafeHwnd();
  tip_.SetFocus();
  Pump();
  host->SetFocus();
  Pump();
  EXPECT_FALSE(::IsWindow(hwnd));
}

}  // namespace
