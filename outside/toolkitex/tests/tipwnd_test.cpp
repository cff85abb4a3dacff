// CXTTipWindow: lines split at line feeds, size from title and lines, shown without
// activation, closed by its time-out, a click or the loss of the focus.
#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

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
  // On the screen: the tip in the info colour with its shadow along the right and lower edges;
  // inside its border the bold title and the three lines in four bands of ink, the title's
  // band set off by the line space, all within the margins.
  const CXTAuxData& aux = CXTAuxData::GetData();
  CRect body;
  tip.GetWindowRect(&body);
  body.right -= 5, body.bottom -= 5;  // the shadow's depth
  EXPECT_EQ(platform::test::ReadPixel(body.left + 3, body.top + 2), aux.clrInfoBk);
  const COLORREF beside = platform::test::ReadPixel(body.right + 8, body.top + 20);
  EXPECT_NE(platform::test::ReadPixel(body.right + 2, body.top + 20), beside) << "the right shadow";
  EXPECT_NE(platform::test::ReadPixel(body.left + 20, body.bottom + 2), beside) << "the lower shadow";
  std::vector<std::pair<int, int>> bands;  // rows of ink, first and last
  int left = INT_MAX, right = INT_MIN;
  for (int y = body.top + 1; y < body.bottom - 1; ++y) {
    bool ink = false;
    for (int x = body.left + 1; x < body.right - 1; ++x)
      if (platform::test::ReadPixel(x, y) != aux.clrInfoBk)
        ink = true, left = std::min(left, x), right = std::max(right, x);
    if (!ink) continue;
    if (bands.empty() || bands.back().second != y - 1)
      bands.push_back({y, y});
    else
      bands.back().second = y;
  }
  ASSERT_EQ(bands.size(), 4u) << "the title and three lines";
  EXPECT_GE(bands[0].first, body.top + 5) << "the upper margin";
  EXPECT_GE(bands[1].first - bands[0].second, 6) << "the line space under the title";
  EXPECT_LE(bands[3].second, body.bottom - 5) << "the lower margin";
  EXPECT_GE(left, body.left + 10);
  EXPECT_LE(left, body.left + 12) << "lines start at the margin";
  EXPECT_LE(right, body.right - 10) << "the widest line ends inside the margin";
}

}  // namespace
