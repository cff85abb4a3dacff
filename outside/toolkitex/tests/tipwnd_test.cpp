// CXTTipWindow: lines split at line feeds, size from title and lines, shown without
// activation, closed by its time-out, a click or the loss of the focus.
#include "platform/clock.h"
#include "xttest.h"

namespace {

using namespace xttest;

class TipTest : public ToolkitTest {};

TEST_F(TipTest, LinesAndSizeFollowTheTexts) {
  Host host;
  CXTTipWindow tip;
  tip.SetTipText("行情提示", "第一行\n第二行较长的一行\n");
  ASSERT_EQ(tip.m_arStrings.GetSize(), 3);
  EXPECT_EQ(tip.m_arStrings[2], CString(""));
  tip.SetTipText("", "一行");
  EXPECT_EQ(tip.m_arStrings.GetSize(), 0) << "a text without a line feed is one line";

  tip.SetTipText("标题", "第一行\n第二行\n第三行");
  tip.SetMargins(CSize(10, 5));
  ASSERT_TRUE(tip.ShowTipWindow(CPoint(300, 300), &host, 0));
  CRect wr;
  tip.GetWindowRect(&wr);
  EXPECT_EQ(wr.TopLeft(), CPoint(300, 300));
  CWindowDC dc(nullptr);
  CSize size = tip.CalcTipSize(&dc);
  EXPECT_EQ(wr.Size(), size);
  // Three lines and a title row are taller than one line and no title.
  CXTTipWindow small;
  small.SetTipText("", "第一行");
  small.SetMargins(CSize(10, 5));
  EXPECT_GT(size.cy, small.CalcTipSize(&dc).cy * 2);
  // With a shadow the window is 5 pixels wider and taller than the notice.
  CXTTipWindow shadowed;
  shadowed.SetTipText("标题", "第一行\n第二行\n第三行");
  shadowed.SetMargins(CSize(10, 5));
  shadowed.m_dwTipStyle = TWS_XT_DROPSHADOW;
  EXPECT_EQ(shadowed.CalcTipSize(&dc), size + CSize(5, 5));
  EXPECT_TRUE(tip.IsTipVisible());
  EXPECT_NE(CWnd::GetActiveWindow(), &tip) << "shown without activation";
}

TEST_F(TipTest, KeptOnTheWorkArea) {
  Host host;
  CXTTipWindow tip;
  tip.SetTipText("标题", "在屏幕边缘");
  ASSERT_TRUE(tip.ShowTipWindow(CPoint(1910, 1075), &host, TWS_XT_DROPSHADOW));
  CRect wr;
  tip.GetWindowRect(&wr);
  EXPECT_LE(wr.right, 1920);
  EXPECT_LE(wr.bottom, 1080);
  // Centred on the point.
  ASSERT_TRUE(tip.ShowTipWindow(CPoint(600, 200), &host, 0, 0, true));
  tip.GetWindowRect(&wr);
  EXPECT_EQ(wr.left, 600 - wr.Width() / 2);
}

TEST_F(TipTest, ClosesAfterItsTimeClickOrFocusLoss) {
  platform::ManualClock clock;
  Host host;
  CXTTipWindow tip;
  tip.SetTipText("标题", "五秒后关闭");
  ASSERT_TRUE(tip.ShowTipWindow(CPoint(300, 300), &host, 0, 5000));
  clock.AdvanceMs(4990);
  Pump();
  EXPECT_TRUE(tip.IsTipVisible());
  clock.AdvanceMs(20);
  Pump();
  EXPECT_FALSE(::IsWindow(tip.GetSafeHwnd()));

  ASSERT_TRUE(tip.ShowTipWindow(CPoint(300, 300), &host, 0));
  Click(&tip, 5, 5);
  EXPECT_FALSE(::IsWindow(tip.GetSafeHwnd()));

  ASSERT_TRUE(tip.ShowTipWindow(CPoint(300, 300), &host, 0));
  tip.SetFocus();
  host.SetFocus();
  Pump();
  EXPECT_FALSE(::IsWindow(tip.GetSafeHwnd()));
  // Shown again, the same object makes a new window.
  ASSERT_TRUE(tip.ShowTipWindow(CPoint(300, 300), &host, 0));
  EXPECT_TRUE(tip.IsTipVisible());
}

TEST_F(TipTest, ScreenshotWithThreeLines) {
  Host host(500, 300);
  CXTTipWindow tip;
  tip.SetTipText("条件单提示", "合约 rb2605 触发条件单\n委托价格 3,512.00\n委托数量 10 手");
  tip.SetMargins(CSize(10, 5));
  tip.SetLineSpace(6);
  CRect hr;
  host.GetWindowRect(&hr);
  ASSERT_TRUE(tip.ShowTipWindow(CPoint(hr.left + 120, hr.top + 90), &host, TWS_XT_DROPSHADOW));
  CRect area;
  tip.GetWindowRect(&area);
  area.InflateRect(10, 10);
  ShotArea(area, "tipwindow_three_lines");
}

}  // namespace
