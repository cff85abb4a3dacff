// The chart control on the headless display with injected mouse input: its rendering and
// cache, the cross line and its tooltips, the scroll bar and its grips, GDI+ for the living
// controls, and pictures of a time-axis and a value-axis chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "miniplot/miniplot.h"
#include "platform/clock.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace control_test {

using namespace miniplot;
using platform::test::Button;

void Pump() { platform::test::PumpMessages(); }

// A visible popup that hosts one chart control filling most of it.
class ChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<CWnd>();
    ASSERT_TRUE(host_->CreateEx(0, AfxRegisterWndClass(0), "charts", WS_POPUP | WS_VISIBLE, 100, 100, 640, 420,
                                nullptr, nullptr));
    chart_ = std::make_unique<CChartControl>();
    ASSERT_TRUE(chart_->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 610, 390), host_.get(), 100));
    canvas_ = chart_->GetCanvas();
  }
  void TearDown() override {
    chart_.reset();
    if (host_->GetSafeHwnd()) host_->DestroyWindow();
    host_.reset();
    Pump();
  }

  // A time axis of one-minute bars over two days, in two panes.
  void TimeChart(int side = YAXIS_RIGHT) {
    canvas_->SetXAxisType(XAXIS_TIME, 4, side);
    CContent* price = canvas_->AddContent(CONTENT_LINE, "PRICE", "Price", 0, 1, 70);
    CContent* volume = canvas_->AddContent(CONTENT_HISTOGRAM, "VOL", "Volume", 1, 1, 0);
    for (CContent* c : {price, volume}) {
      c->SetPeriod(3, 1);
      c->SetColor(RGB(0, 0, 200), RGB(200, 0, 0), 0, 0);
    }
    price->SetValueInfo(1, 1, 0);
    volume->SetYUnitLength(3);
    int n = 0;
    for (int day : {20240102, 20240103}) {
      for (int m = 0; m < 60; ++m, ++n) {
        const double x = MakeDateTime(4, day, 900 + m);
        price->AddPoint(x, 3500 + 10 * std::sin(n / 7.0), "", 0, 0, 0);
        volume->AddPoint(x, 120000000 + 1000000.0 * (n % 13), "", 0, 0, 0);
      }
    }
    canvas_->SetSubCanvasTitle(0, "IF2401");
    canvas_->SetViewCount(80);
    canvas_->SetChartChange(0, 1);
  }
  // A value axis with two lines in one pane, the second on its own scale.
  void ValueChart(int side = YAXIS_RIGHT) {
    canvas_->SetXAxisType(XAXIS_VALUE, 0, side);
    canvas_->SetXAxisValueInfo(0, 1, 0);
    CContent* a = canvas_->AddContent(CONTENT_LINE, "PL", "P&L", 0, 0, 0);
    CContent* b = canvas_->AddContent(CONTENT_LINE, "DELTA", "Delta", 0, 0, 0);
    for (int x = 3000; x <= 4000; x += 50) {
      a->AddPoint(x, (x - 3500) * 12.0, "", 0, 0, 0);
      b->AddPoint(x, (x - 3000) / 1000.0, "", 0, 0, 0);
    }
    b->SetValueInfo(2, 1, 0);
    canvas_->SetChartChange(0, 1);
  }
  void Paint() {
    chart_->UpdateWindow();
    Pump();
  }
  CRect Plot() const {
    CRect rc;
    canvas_->GetCanvasRect(&rc);
    return rc;
  }
  // The plot without the y-axis strips: where the panes and the cross line are.
  CRect Inner() const {
    CRect rc = Plot();
    ExcludeYAxisStrip(chart_->GetYAxisStripWidth(), canvas_->GetYAxisSide(), &rc, 0);
    return rc;
  }
  CPoint Screen(CPoint client) const {
    POINT p = client;
    ::ClientToScreen(chart_->GetSafeHwnd(), &p);
    return CPoint(p);
  }
  COLORREF At(CPoint client) const {
    const CPoint s = Screen(client);
    return platform::test::ReadPixel(s.x, s.y);
  }
  // How many pixels of a colour each pane shows, in the panes' order.
  std::vector<int> InPanes(COLORREF colour) const {
    std::vector<int> counts;
    for (int i = 0; i < canvas_->GetSubCanvasCount(); ++i) {
      const CRect pane = canvas_->GetSubCanvas(i)->m_rcPane;
      int n = 0;
      for (int y = pane.top; y < pane.bottom; ++y)
        for (int x = pane.left; x < pane.right; ++x) n += At(CPoint(x, y)) == colour;
      counts.push_back(n);
    }
    return counts;
  }
  CRect TipRect(CPosDSP* tip) const {
    CRect rc;
    tip->GetWindowRect(&rc);
    chart_->ScreenToClient(&rc);
    return rc;
  }

  std::unique_ptr<CWnd> host_;
  std::unique_ptr<CChartControl> chart_;
  CCanvas* canvas_ = nullptr;
};

TEST_F(ChartTest, WithoutAxisOrContentsOnlyBackgroundAndFrameAndNoCrossLine) {
  for (int withAxis = 0; withAxis < 2; ++withAxis) {
    SCOPED_TRACE(withAxis);
    if (withAxis) canvas_->SetXAxisType(XAXIS_TIME, 4, YAXIS_RIGHT);
    canvas_->SetBkColor(RGB(250, 250, 240));
    Paint();
    EXPECT_EQ(At(CPoint(300, 150)), RGB(250, 250, 240));
    const CPoint inside = Screen(CPoint(300, 150));
    platform::test::InjectMouseButton(Button::Left, true, inside.x, inside.y);
    Pump();
    EXPECT_EQ(At(CPoint(300, 150)), RGB(250, 250, 240));
    EXPECT_EQ(At(CPoint(200, 150)), RGB(250, 250, 240));
    EXPECT_EQ(chart_->m_pXTip, nullptr);
    platform::test::InjectMouseButton(Button::Left, false, inside.x, inside.y);
    Pump();
  }
  // The frame's bottom edge, in the grid colour, runs along the x-axis strip.
  const CRect plot = Plot();
  EXPECT_EQ(At(CPoint(plot.left + 100, plot.bottom)), canvas_->GetGridColor());
}

// A value axis five characters wide, as the profit charts set it, on the left: a scale in
// ten thousands puts its box "x10,000" and labels like "-50.00" on the screen whole, inside
// the control, where the strip of five characters cut them at the control's left edge.
TEST_F(ChartTest, AScaleWiderThanItsAxisWidensTheStripAndShowsWhole) {
  canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_LEFT);
  canvas_->SetXAxisValueInfo(0, 1, 0);
  canvas_->SetYAxisWidth(5);
  canvas_->SetMargin(0, 20, 20, 0);
  canvas_->SetBkColor(RGB(0, 0, 0));
  canvas_->SetFontColor(RGB(255, 255, 255));
  const COLORREF grid = RGB(0, 200, 0);
  canvas_->SetGridColor(grid);
  CContent* pl = canvas_->AddContent(CONTENT_LINE, "PL", "P&L", 0, 1, 0);
  pl->SetUseYUnit(1);
  pl->SetValueInfo(2, 1, 0);
  pl->SetColor(RGB(255, 0, 0), 0, 0, 0);
  for (int x = 3000; x <= 4000; x += 50) pl->AddPoint(x, (x - 3500) * 1000.0, "", 0, 0, 0);
  canvas_->SetChartChange(0, 1);
  Paint();
  const CRect plot = Plot();
  // The strip: from the control's left edge to the inner plot, as wide as the box needs.
  const CRect inner = Inner();
  EXPECT_GT(inner.left - plot.left, chart_->m_fCharWidth * 5 + 7) << "wider than five characters";
  // The box's frame: two vertical runs of the grid colour low in the strip, the left one
  // inside the control.
  std::vector<int> sides;
  for (int x = 0; x < inner.left; ++x) {
    int run = 0, longest = 0;
    for (int y = plot.bottom - 40; y < plot.bottom; ++y) {
      run = At(CPoint(x, y)) == grid ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest >= 8 && longest < 30) sides.push_back(x);
  }
  ASSERT_GE(sides.size(), 2u) << "the box's left and right sides";
  EXPECT_GE(sides.front(), 1) << "the box inside the control";
  // No text or frame in the control's first column: nothing is cut at the edge.
  int atEdge = 0;
  for (int y = plot.top; y < plot.bottom; ++y) atEdge += At(CPoint(0, y)) != RGB(0, 0, 0) ? 1 : 0;
  EXPECT_EQ(atEdge, 0);
  const std::filesystem::path dir = MINIPLOT_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(chart_->GetSafeHwnd(), (dir / "value-axis-in-ten-thousands.png").string()));
}

TEST_F(ChartTest, ThePressedPointIsClampedAndTheLineGoesOnRelease) {
  TimeChart();
  Paint();
  const CRect plot = Inner();
  const CPoint below = Screen(CPoint(plot.left - 5 < 0 ? 0 : 2, plot.bottom + 10));
  platform::test::InjectMouseButton(Button::Left, true, below.x, below.y);
  Pump();
  EXPECT_EQ(chart_->m_ptLast, CPoint(plot.left, plot.bottom - 1));
  EXPECT_EQ(At(CPoint(plot.left + 50, plot.bottom - 1)), RGB(255, 0, 0));
  platform::test::InjectMouseButton(Button::Left, false, below.x, below.y);
  Pump();
  EXPECT_EQ(chart_->m_ptLast, CPoint(-1, -1));
  EXPECT_NE(At(CPoint(plot.left + 50, plot.bottom - 1)), RGB(255, 0, 0));
  EXPECT_EQ(chart_->m_pXTip, nullptr);
}

TEST_F(ChartTest, InFollowModeTheLineGoesSoonAfterTheMouseLeft) {
  platform::ManualClock clock;
  TimeChart();
  chart_->SetCrossLine(1, 3, RGB(0, 160, 0));
  Paint();
  const CRect plot = Inner();
  const CPoint p = Screen(CPoint(plot.left + 200, plot.top + 80));
  platform::test::InjectMouseMove(p.x, p.y);
  Pump();
  EXPECT_EQ(chart_->m_ptLast, CPoint(plot.left + 200, plot.top + 80));
  ASSERT_NE(chart_->m_pXTip, nullptr);
  // Out of the control, onto the host.
  const CPoint out = Screen(CPoint(-5, -5));
  platform::test::InjectMouseMove(out.x, out.y);
  Pump();
  EXPECT_NE(chart_->m_ptLast, CPoint(-1, -1));  // still shown until the timer looks
  clock.AdvanceMs(99);
  Pump();
  EXPECT_NE(chart_->m_ptLast, CPoint(-1, -1));
  clock.AdvanceMs(1);
  Pump();
  EXPECT_EQ(chart_->m_ptLast, CPoint(-1, -1));
  EXPECT_EQ(chart_->m_pXTip, nullptr);
}

TEST_F(ChartTest, TooltipsShiftIntoThePlotAndTheLeftOneShowsTheSecondScale) {
  ValueChart(YAXIS_BOTH);
  Paint();
  const CRect plot = Inner();
  // At the plot's top left corner.
  const CPoint corner = Screen(CPoint(plot.left, plot.top));
  platform::test::InjectMouseButton(Button::Left, true, corner.x, corner.y);
  Pump();
  ASSERT_NE(chart_->m_pRightTip, nullptr);
  ASSERT_NE(chart_->m_pLeftTip, nullptr);
  ASSERT_NE(chart_->m_pXTip, nullptr);
  EXPECT_EQ(TipRect(chart_->m_pRightTip).top, plot.top);
  EXPECT_EQ(TipRect(chart_->m_pLeftTip).top, plot.top);
  EXPECT_GE(TipRect(chart_->m_pXTip).left, plot.left);
  EXPECT_EQ(TipRect(chart_->m_pRightTip).left, plot.right + 4);
  EXPECT_EQ(TipRect(chart_->m_pLeftTip).right, plot.left - 4);
  const CPoint at(plot.left, plot.top);
  EXPECT_EQ(chart_->m_pRightTip->GetText(), canvas_->GetYYValue(at, 0));
  EXPECT_EQ(chart_->m_pLeftTip->GetText(), canvas_->GetYYValue(at, 1));
  EXPECT_NE(canvas_->GetYYValue(at, 0), canvas_->GetYYValue(at, 1));
  platform::test::InjectMouseButton(Button::Left, false, corner.x, corner.y);
  Pump();
  // At the bottom right corner the tips move up and left.
  const CPoint far = Screen(CPoint(plot.right, plot.bottom - 1));
  platform::test::InjectMouseButton(Button::Left, true, far.x, far.y);
  Pump();
  ASSERT_NE(chart_->m_pRightTip, nullptr);
  ASSERT_NE(chart_->m_pXTip, nullptr);
  EXPECT_EQ(TipRect(chart_->m_pRightTip).bottom, plot.bottom);
  EXPECT_LE(TipRect(chart_->m_pXTip).right, plot.right);
  EXPECT_EQ(TipRect(chart_->m_pXTip).top, plot.bottom + 4);
  platform::test::InjectMouseButton(Button::Left, false, far.x, far.y);
  Pump();
}

TEST_F(ChartTest, TooltipColours) {
  TimeChart();
  canvas_->SetBkColor(RGB(255, 255, 255));
  chart_->SetCrossLine(0, 3, RGB(0, 0, 255));
  Paint();
  const CRect plot = Inner();
  const CPoint p = Screen(CPoint(plot.left + 100, plot.top + 100));
  platform::test::InjectMouseButton(Button::Left, true, p.x, p.y);
  Pump();
  ASSERT_NE(chart_->m_pRightTip, nullptr);
  const CRect tip = TipRect(chart_->m_pRightTip);
  EXPECT_EQ(At(CPoint(tip.left, tip.top)), RGB(0, 0, MulDiv(255, 225, 255)));
  // The text is drawn in the chart background colour.
  int white = 0;
  for (int x = tip.left; x < tip.right; ++x) {
    for (int y = tip.top; y < tip.bottom; ++y) {
      const COLORREF c = At(CPoint(x, y));
      white += GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200;
    }
  }
  EXPECT_GT(white, 3);
  platform::test::InjectMouseButton(Button::Left, false, p.x, p.y);
  Pump();
}

TEST_F(ChartTest, TheGripsOfTheScrollBar) {
  TimeChart();
  canvas_->SetViewCount(20);
  Paint();
  auto* axis = static_cast<CXAxisTime*>(canvas_->GetXAxis());
  ASSERT_EQ(axis->GetKeyCount(), 120);
  int first = 0, last = 0;
  axis->GetVisibleRange(first, last);
  EXPECT_EQ(first, 100);
  EXPECT_EQ(last, 119);
  axis->ScrollBy(-40);
  chart_->ChartChange(0);
  Paint();
  axis->GetVisibleRange(first, last);
  ASSERT_EQ(first, 60);
  // The right grip dragged past the last key stops one key short of it, keeping the first.
  chart_->SendMessage(WM_SCROLL_SLIDER, 1, 200);
  Paint();
  axis->GetVisibleRange(first, last);
  EXPECT_EQ(first, 60);
  EXPECT_EQ(last, 118);
  EXPECT_EQ(canvas_->GetViewCount(), 59);
  // The left grip dragged past the first key changes nothing.
  const int renders = chart_->m_nRenderCount;
  chart_->SendMessage(WM_SCROLL_SLIDER, 0, 500);
  Paint();
  EXPECT_EQ(chart_->m_nRenderCount, renders);
  EXPECT_EQ(canvas_->GetViewCount(), 59);
  // Dragged within the keys, it keeps the last key in place.
  chart_->SendMessage(WM_SCROLL_SLIDER, 0, 30);
  Paint();
  axis->GetVisibleRange(first, last);
  EXPECT_EQ(last, 118);
  EXPECT_EQ(first, 89);
  // The scroll bar follows the window.
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  chart_->m_pScrollBar->GetScrollInfo(&si, SIF_ALL);
  EXPECT_EQ(si.nMax, 119);
  EXPECT_EQ(si.nPage, 30u);
  EXPECT_EQ(si.nPos, 89);
  // A line to the left scrolls the axis by one key.
  chart_->SendMessage(WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(chart_->m_pScrollBar->GetSafeHwnd()));
  Paint();
  axis->GetVisibleRange(first, last);
  EXPECT_EQ(first, 88);
}

TEST_F(ChartTest, HidingTheScrollBarGivesBackItsStrip) {
  TimeChart();
  Paint();
  const CRect before = Plot();
  CRect base;
  chart_->GetClientRectBase(base);
  chart_->SetShowScrollBar(FALSE);
  Paint();
  CRect after;
  chart_->GetClientRectBase(after);
  EXPECT_EQ(after.bottom, base.bottom + 15);
  EXPECT_EQ(Plot().bottom, before.bottom + 15);
  chart_->SetShowScrollBar(TRUE);
  Paint();
  EXPECT_EQ(Plot().bottom, before.bottom);
}

TEST_F(ChartTest, TheCacheRendersOnlyAfterAChange) {
  TimeChart();
  Paint();
  const int renders = chart_->m_nRenderCount;
  EXPECT_GE(renders, 1);
  chart_->InvalidateRect(nullptr, FALSE);
  Paint();
  EXPECT_EQ(chart_->m_nRenderCount, renders);
  // A margin stored without a notice shows in the panes only after a relayout.
  const CRect plot = Plot();
  canvas_->m_nMarginTop = 12;
  chart_->ChartChange(0);
  Paint();
  EXPECT_EQ(chart_->m_nRenderCount, renders + 1);
  EXPECT_EQ(Plot().top, plot.top);
  chart_->ChartChange(1);
  Paint();
  EXPECT_EQ(chart_->m_nRenderCount, renders + 2);
  EXPECT_EQ(Plot().top, plot.top + 12);
}

TEST_F(ChartTest, TheXorLineDrawnTwiceRestoresThePixels) {
  TimeChart();
  Paint();
  const CRect plot = Inner();
  const CPoint at(plot.left + 150, plot.top + 60);
  std::vector<COLORREF> before;
  for (int x = plot.left - 4; x < plot.right + 4; x += 3) before.push_back(At(CPoint(x, at.y)));
  for (int y = plot.top; y < plot.bottom + 4; y += 3) before.push_back(At(CPoint(at.x, y)));
  for (int pass = 0; pass < 2; ++pass) {
    CDC dc;
    CPoint p = at;
    CRect rc;
    chart_->SetDrawMode(dc, p, rc);
    chart_->DrawLine(p, dc, rc);
    chart_->ReleaseDrawmode(dc);
    if (pass == 0) EXPECT_EQ(At(CPoint(plot.left + 10, at.y)), RGB(255, 0, 0));
  }
  std::vector<COLORREF> after;
  for (int x = plot.left - 4; x < plot.right + 4; x += 3) after.push_back(At(CPoint(x, at.y)));
  for (int y = plot.top; y < plot.bottom + 4; y += 3) after.push_back(At(CPoint(at.x, y)));
  EXPECT_EQ(before, after);
}

TEST(ChartLifeTest, GdiplusRunsWhileAControlLives) {
  auto gdiplusLive = [] {
    Gdiplus::GpPen* pen = nullptr;
    const Gdiplus::Status s = Gdiplus::GdipCreatePen1(0xFF000000, 1, Gdiplus::UnitPixel, &pen);
    if (pen) Gdiplus::GdipDeletePen(pen);
    return s == Gdiplus::Ok;
  };
  EXPECT_EQ(CChartControl::GetLiveCount(), 0);
  EXPECT_FALSE(gdiplusLive());
  {
    // The charts of two screens.
    auto first = std::make_unique<CChartControl>();
    EXPECT_EQ(CChartControl::GetLiveCount(), 1);
    EXPECT_TRUE(gdiplusLive());
    auto second = std::make_unique<CChartControl>();
    auto third = std::make_unique<CChartControl>();
    EXPECT_EQ(CChartControl::GetLiveCount(), 3);
    first.reset();
    second.reset();
    EXPECT_EQ(CChartControl::GetLiveCount(), 1);
    EXPECT_TRUE(gdiplusLive());
    third.reset();
    EXPECT_EQ(CChartControl::GetLiveCount(), 0);
    EXPECT_FALSE(gdiplusLive());
    // A new control starts it again.
    CChartControl again;
    EXPECT_TRUE(gdiplusLive());
  }
  EXPECT_FALSE(gdiplusLive());
}

TEST_F(ChartTest, ScrollSliderWithoutAxisOrCountAnswersZero) {
  EXPECT_EQ(chart_->SendMessage(WM_SCROLL_SLIDER, 1, 5), 0);
  TimeChart();
  Paint();
  EXPECT_EQ(chart_->SendMessage(WM_SCROLL_SLIDER, 1, 0), 0);
  EXPECT_EQ(canvas_->GetViewCount(), 80);
}

// The pictures of a pressed time-axis and value-axis chart: the cross line runs on the screen
// through the pressed point across the plot, with the tips of the pressed point's values,
// and goes on release.
TEST_F(ChartTest, Pictures) {
  const std::filesystem::path dir = MINIPLOT_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  const COLORREF cross = RGB(255, 0, 0);
  // The cross line on the row and the column of a point of the plot, drawn in XOR: each pixel
  // of the background colour shows the line's colour, any other pixel another colour than the
  // chart without the line, which the same drawing once more shows. Answers the background
  // pixels the line crossed.
  auto expectCross = [&](const CRect& plot, CPoint at) {
    std::vector<CPoint> line;
    for (int x = plot.left; x < plot.right; ++x)
      if (x != at.x) line.emplace_back(x, at.y);
    for (int y = plot.top; y < plot.bottom; ++y)
      if (y != at.y) line.emplace_back(at.x, y);
    std::vector<COLORREF> shown, without;
    for (CPoint p : line) shown.push_back(At(p));
    for (int pass = 0; pass < 2; ++pass) {
      CDC dc;
      CPoint p = at;
      CRect rc;
      chart_->SetDrawMode(dc, p, rc);
      chart_->DrawLine(p, dc, rc);
      chart_->ReleaseDrawmode(dc);
      if (pass == 0)
        for (CPoint q : line) without.push_back(At(q));
    }
    const COLORREF back = canvas_->GetBkColor();
    int onBack = 0, wrong = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      if (without[i] == back) {
        ++onBack;
        wrong += shown[i] != cross;
      } else {
        wrong += shown[i] == without[i];
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels of the row and column without the line";
    return onBack;
  };
  auto crossPixels = [&](const CRect& plot, int y) {
    int n = 0;
    for (int x = plot.left; x < plot.right; ++x) n += At(CPoint(x, y)) == cross;
    return n;
  };
  TimeChart();
  canvas_->AddSubCanvasTitle(1, "VOL", RGB(200, 0, 0));
  canvas_->SetSubCanvasTitle(1, "Volume");
  Paint();
  const CRect plot = Inner();
  const CPoint pressed(plot.left + 260, plot.top + 90);
  const CPoint p = Screen(pressed);
  platform::test::InjectMouseButton(Button::Left, true, p.x, p.y);
  Pump();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host_->GetSafeHwnd(), (dir / "time_axis_chart.png").string()));
  {
    SCOPED_TRACE("time axis");
    const CPoint at = chart_->m_ptLast;
    EXPECT_EQ(at.y, pressed.y);
    EXPECT_LE(std::abs(at.x - pressed.x), 8) << "on the key nearest the press";
    EXPECT_GT(expectCross(plot, at), (plot.Width() + plot.Height()) / 2);
    ASSERT_NE(chart_->m_pRightTip, nullptr);
    ASSERT_NE(chart_->m_pXTip, nullptr);
    EXPECT_EQ(chart_->m_pRightTip->GetText(), canvas_->GetYYValue(at, 0));
    EXPECT_EQ(TipRect(chart_->m_pRightTip).left, plot.right + 4);
    EXPECT_EQ(TipRect(chart_->m_pXTip).top, plot.bottom + 4);
  }
  platform::test::InjectMouseButton(Button::Left, false, p.x, p.y);
  Pump();
  EXPECT_LT(crossPixels(plot, pressed.y), plot.Width() / 10) << "the line goes on release";

  chart_.reset();
  chart_ = std::make_unique<CChartControl>();
  ASSERT_TRUE(chart_->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 610, 390), host_.get(), 101));
  canvas_ = chart_->GetCanvas();
  ValueChart(YAXIS_BOTH);
  chart_->SetShowScrollBar(FALSE);
  Paint();
  const CRect vplot = Inner();
  const CPoint vpressed(vplot.left + 300, vplot.top + 120);
  const CPoint q = Screen(vpressed);
  platform::test::InjectMouseButton(Button::Left, true, q.x, q.y);
  Pump();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host_->GetSafeHwnd(), (dir / "value_axis_chart.png").string()));
  {
    SCOPED_TRACE("value axis");
    const CPoint at = chart_->m_ptLast;
    EXPECT_EQ(at, vpressed);
    EXPECT_GT(expectCross(vplot, at), (vplot.Width() + vplot.Height()) / 2);
    // A tip on each side, each with its own scale's value.
    ASSERT_NE(chart_->m_pRightTip, nullptr);
    ASSERT_NE(chart_->m_pLeftTip, nullptr);
    EXPECT_EQ(chart_->m_pRightTip->GetText(), canvas_->GetYYValue(at, 0));
    EXPECT_EQ(chart_->m_pLeftTip->GetText(), canvas_->GetYYValue(at, 1));
    EXPECT_EQ(TipRect(chart_->m_pLeftTip).right, vplot.left - 4);
  }
  platform::test::InjectMouseButton(Button::Left, false, q.x, q.y);
  Pump();
  EXPECT_LT(crossPixels(vplot, vpressed.y), vplot.Width() / 10) << "the line goes on release";
}

}  // namespace control_test

namespace control_test {

TEST_F(ChartTest, SeriesPictures) {
  const std::filesystem::path dir = MINIPLOT_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  // Line, gradient line and histogram on a time axis, with base lines and labels.
  canvas_->SetXAxisType(XAXIS_TIME, 4, YAXIS_RIGHT);
  CContent* line = canvas_->AddContent(CONTENT_LINE, "LINE", "Line", 0, 0, 40);
  CContent* glow = canvas_->AddContent(CONTENT_GRADIENT, "GLINE", "Gradient", 1, 0, 30);
  CContent* bars = canvas_->AddContent(CONTENT_HISTOGRAM, "BARS", "Histogram", 2, 0, 0);
  line->SetColor(RGB(0, 90, 200), 0, 0, 0);
  glow->SetColor(RGB(220, 120, 0), 0, 0, 0);
  bars->SetColor(RGB(220, 40, 40), RGB(30, 150, 60), 0, 0);
  for (CContent* c : {line, glow, bars}) c->SetPeriod(3, 1);
  for (int m = 0; m < 60; ++m) {
    const double x = MakeDateTime(4, 20240102, 1300 + m);
    line->AddPoint(x, 100 + 8 * std::sin(m / 6.0), "", 0, 0, 0);
    glow->AddPoint(x, 50 + 20 * std::cos(m / 9.0), "", 0, 0, 0);
    bars->AddPoint(x, 10 * std::sin(m / 4.0), "", 0, 0, 0);
  }
  line->AddBaseLine(0, 100, RGB(120, 0, 160), 1, 1, 1, "mid");
  line->SetYData(104.5, RGB(0, 90, 200), 2.5, 'u');
  line->SetValueInfo(1, 1, 0);
  glow->AddBaseLine(1, MakeDateTime(4, 20240102, 1330), RGB(0, 0, 0), 2, 1, 0, "half");
  glow->SetYData(200, RGB(220, 120, 0), DBL_MAX, '0');
  bars->SetValueInfo(1, 1, 0);
  canvas_->SetChartChange(0, 1);
  Paint();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host_->GetSafeHwnd(), (dir / "series_kinds.png").string()));
  // Each series in its own pane and colours: the line, the gradient line, the histogram's
  // rising and falling bars; the line's base line with it.
  {
    SCOPED_TRACE("series kinds");
    ASSERT_EQ(canvas_->GetSubCanvasCount(), 3);
    auto only = [&](COLORREF colour, int pane, const char* what) {
      const std::vector<int> n = InPanes(colour);
      for (int i = 0; i < 3; ++i) {
        if (i == pane)
          EXPECT_GT(n[i], 40) << what << " in pane " << i;
        else
          EXPECT_EQ(n[i], 0) << what << " in pane " << i;
      }
    };
    only(RGB(0, 90, 200), 0, "the line");
    only(RGB(120, 0, 160), 0, "the line's base line");
    only(RGB(220, 120, 0), 1, "the gradient line");
    only(RGB(220, 40, 40), 2, "the rising bars");
    only(RGB(30, 150, 60), 2, "the falling bars");
  }

  // Up/down lines, plain and filled, on a value axis with base lines at 0 and at the strike.
  chart_.reset();
  chart_ = std::make_unique<CChartControl>();
  ASSERT_TRUE(chart_->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 610, 390), host_.get(), 102));
  canvas_ = chart_->GetCanvas();
  canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
  CContent* plain = canvas_->AddContent(CONTENT_UPDOWN, "UD", "Up/down", 0, 0, 0);
  CContent* filled = canvas_->AddContent(CONTENT_UPDOWN_FILL, "UDF", "Profit", 1, 0, 0);
  plain->SetColor(RGB(200, 0, 0), RGB(0, 100, 200), 0, 0);
  filled->SetColor(RGB(200, 0, 0), RGB(0, 100, 200), RGB(255, 80, 80), RGB(80, 140, 255));
  for (int x = 3000; x <= 4000; x += 20) {
    plain->AddPoint(x, 300 * std::sin((x - 3000) / 120.0), "", 0, 0, 0);
    filled->AddPoint(x, std::max(-200.0, (x - 3500) * 1.0) - 100, "", 0, 0, 0);
  }
  for (CContent* c : {plain, filled}) {
    c->AddBaseLine(0, 0, RGB(0, 0, 0), 0, 1, 1, "zero");
    c->AddBaseLine(1, 3500, RGB(0, 150, 0), 1, 1, 0, "strike");
    c->SetWidth(1.5f);
  }
  canvas_->SetChartChange(0, 1);
  chart_->SetShowScrollBar(FALSE);
  Paint();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host_->GetSafeHwnd(), (dir / "updown_kinds.png").string()));
  // Both panes show their line above zero in the up colour and below it in the down colour;
  // the filled one fills in its fill colours, the plain one none.
  {
    SCOPED_TRACE("up/down kinds");
    ASSERT_EQ(canvas_->GetSubCanvasCount(), 2);
    for (COLORREF line : {RGB(200, 0, 0), RGB(0, 100, 200)}) {
      const std::vector<int> n = InPanes(line);
      EXPECT_GT(n[0], 40) << "the plain line";
      EXPECT_GT(n[1], 20) << "the filled line";
    }
    // The fills shade from their colours to the background: pixels of a fill's hue, red
    // above zero and blue below, many in the filled pane, in the plain one only the line's
    // smoothed edges.
    auto tinted = [&](int pane, bool red) {
      const CRect r = canvas_->GetSubCanvas(pane)->m_rcPane;
      int n = 0;
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
          const COLORREF c = At(CPoint(x, y));
          const int cr = GetRValue(c), cg = GetGValue(c), cb = GetBValue(c);
          n += red ? cr > 200 && cr > cg + 20 && std::abs(cg - cb) < 25 : cb > 200 && cb > cr + 20 && cg > cr;
        }
      return n;
    };
    for (bool red : {true, false}) {
      EXPECT_GT(tinted(1, red), 3000) << (red ? "the fill above zero" : "the fill below zero");
      EXPECT_LT(tinted(0, red) * 4, tinted(1, red)) << "a fill in the plain pane";
    }
  }
}

TEST_F(ChartTest, AMinuteChartAfterThirtyTicks) {
  canvas_->SetXAxisType(XAXIS_TIME, 6, YAXIS_RIGHT);
  CContent* price = canvas_->AddContent(CONTENT_GRADIENT, "IF", "IF2403", 0, 0, 0);
  price->SetColor(RGB(0, 110, 200), 0, 0, 0);
  price->SetPeriod(3, 1);
  price->SetValueInfo(1, 1, 0);
  for (int m = 0; m < 20; ++m) price->AddPoint(MakeDateTime(6, 20240315, 93000 + m * 100), 3500 + m, "", 0, 0, 0);
  price->EndPoint(20240315, 0);
  Paint();
  // Thirty ticks twenty seconds apart: ten new bars.
  int accepted = 0;
  for (int i = 0; i < 30; ++i) {
    const int second = 20 * (i + 1);
    const int hhmmss = 95000 + (second / 60) * 100 + second % 60;
    accepted += price->UpdateData(20240315, MakeDateTime(6, 20240315, hhmmss), 3520 + 3 * std::sin(i / 3.0), 0, 0);
    Paint();
  }
  EXPECT_EQ(accepted, 30);
  EXPECT_EQ(price->GetPointCount(), 30);
  const std::filesystem::path dir = MINIPLOT_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host_->GetSafeHwnd(), (dir / "live_minutes.png").string()));
}

}  // namespace control_test

namespace control_test {

// The cached bitmap's pixels (colour bits only).
std::vector<uint32_t> CachedPixels(CChartControl& chart) {
  DIBSECTION ds{};
  if (!chart.m_bitmap.GetSafeHandle() || ::GetObject(chart.m_bitmap.GetSafeHandle(), sizeof ds, &ds) != sizeof ds ||
      !ds.dsBm.bmBits) {
    return {};
  }
  const auto* bits = static_cast<const uint32_t*>(ds.dsBm.bmBits);
  std::vector<uint32_t> out(bits, bits + static_cast<size_t>(ds.dsBm.bmWidth) * ds.dsBm.bmHeight);
  for (uint32_t& p : out) p &= 0xFFFFFF;
  return out;
}

TEST_F(ChartTest, ATickRedrawsItsPaneAsAFullRenderingWould) {
  canvas_->SetXAxisType(XAXIS_TIME, 4, YAXIS_RIGHT);
  CContent* line = canvas_->AddContent(CONTENT_LINE, "LINE", "Line", 0, 0, 40);
  CContent* glow = canvas_->AddContent(CONTENT_GRADIENT, "GLINE", "Gradient", 1, 0, 30);
  CContent* bars = canvas_->AddContent(CONTENT_HISTOGRAM, "BARS", "Histogram", 2, 0, 0);
  line->SetColor(RGB(0, 90, 200), 0, 0, 0);
  glow->SetColor(RGB(220, 120, 0), 0, 0, 0);
  bars->SetColor(RGB(220, 40, 40), RGB(30, 150, 60), 0, 0);
  const double lastX = MakeDateTime(4, 20240102, 1359);
  for (CContent* c : {line, glow, bars}) c->SetPeriod(3, 1);
  for (int m = 0; m < 60; ++m) {
    const double x = MakeDateTime(4, 20240102, 1300 + m);
    line->AddPoint(x, 100 + 8 * std::sin(m / 6.0), "", 0, 0, 0);
    glow->AddPoint(x, 50 + 20 * std::cos(m / 9.0), "", 0, 0, 0);
    bars->AddPoint(x, 10 * std::sin(m / 4.0), "", 0, 0, 0);
  }
  line->AddBaseLine(0, 100, RGB(120, 0, 160), 1, 1, 1, "mid");
  glow->SetYData(60, RGB(220, 120, 0), 1.5, 'd');
  for (CContent* c : {line, glow, bars}) c->EndPoint(20240102, 0);
  canvas_->SetViewCount(40);
  Paint();
  struct Step {
    CContent* content;
    double value;
  };
  // Within the range, across the base line, above the range, two panes at once, bars.
  const Step steps[] = {{line, 101}, {line, 96}, {line, 140}, {glow, 75}, {bars, -14}, {line, 99}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    const int renders = chart_->m_nRenderCount, panes = chart_->m_nPaneRenderCount;
    ASSERT_EQ(steps[i].content->UpdateData(20240102, lastX, steps[i].value, 0, 0), 1);
    if (i == 3) ASSERT_EQ(line->UpdateData(20240102, lastX, 98, 0, 0), 1);
    Paint();
    EXPECT_EQ(chart_->m_nRenderCount, renders);
    EXPECT_EQ(chart_->m_nPaneRenderCount, panes + 1);
    // The title line follows the newest key.
    auto* axis = static_cast<CXAxisTime*>(canvas_->GetXAxis());
    EXPECT_EQ(axis->GetCursorIndex(), axis->GetKeyCount() - 1);
    const auto partial = CachedPixels(*chart_);
    ASSERT_FALSE(partial.empty());
    chart_->ChartChange(0);
    Paint();
    EXPECT_EQ(chart_->m_nRenderCount, renders + 1);
    const auto full = CachedPixels(*chart_);
    ASSERT_EQ(partial.size(), full.size());
    size_t differing = 0;
    for (size_t p = 0; p < full.size(); ++p) differing += partial[p] != full[p];
    EXPECT_EQ(differing, 0u);
  }
  // A new bar renders the whole chart.
  const int renders = chart_->m_nRenderCount;
  ASSERT_EQ(line->UpdateData(20240102, MakeDateTime(4, 20240102, 1400), 100, 0, 0), 1);
  Paint();
  EXPECT_EQ(chart_->m_nRenderCount, renders + 1);
}

}  // namespace control_test

namespace control_test {

TEST_F(ChartTest, CandleAndPiePictures) {
  const std::filesystem::path dir = MINIPLOT_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  // Sixty one-minute candles with a base line and the cross line on one of them.
  canvas_->SetXAxisType(XAXIS_TIME, 4, YAXIS_RIGHT);
  CContent* k = canvas_->AddContent(CONTENT_CANDLE, "IF", "IF2403", 0, 0, 0);
  k->SetColor(RGB(220, 30, 30), RGB(20, 150, 60), 0, 0);
  k->SetValueInfo(1, 1, 0);
  k->SetPeriod(3, 1);
  double close = 3500;
  for (int m = 0; m < 60; ++m) {
    const double open = close;
    close = open + 6 * std::sin(m * 1.3) + 2 * std::cos(m * 0.4);
    const double high = std::max(open, close) + 2 + (m % 3), low = std::min(open, close) - 1.5 - (m % 4);
    k->AddPoint(MakeDateTime(4, 20240315, 900 + ((30 + m) / 60) * 100 + (30 + m) % 60), close, "", open, high, low);
  }
  k->AddBaseLine(0, 3500, RGB(120, 0, 160), 1, 1, 0, "open");
  k->EndPoint(20240315, 0);
  Paint();
  const CRect plot = Inner();
  const CPoint p = Screen(CPoint(plot.left + 300, plot.top + 100));
  platform::test::InjectMouseButton(Button::Left, true, p.x, p.y);
  Pump();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host_->GetSafeHwnd(), (dir / "candle_chart.png").string()));
  platform::test::InjectMouseButton(Button::Left, false, p.x, p.y);
  Pump();
  {
    // Rising and falling candles, shaded in their colours' hues, and the base line, in the
    // pane (read with the cross line gone).
    SCOPED_TRACE("candles");
    const CRect pane = canvas_->GetSubCanvas(0)->m_rcPane;
    int rising = 0, falling = 0;
    for (int y = pane.top; y < pane.bottom; ++y)
      for (int x = pane.left; x < pane.right; ++x) {
        const COLORREF c = At(CPoint(x, y));
        const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
        rising += r > g + 60 && r > b + 60;
        falling += g > r + 40 && g > b + 20;
      }
    EXPECT_GT(rising, 500);
    EXPECT_GT(falling, 500);
    EXPECT_GT(InPanes(RGB(120, 0, 160)).at(0), 20) << "the base line";
  }

  // Pies: the plain labels, then the legend column.
  for (int legend : {0, 1}) {
    chart_.reset();
    chart_ = std::make_unique<CChartControl>();
    ASSERT_TRUE(chart_->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 610, 390), host_.get(), 103 + legend));
    canvas_ = chart_->GetCanvas();
    canvas_->SetXAxisType(XAXIS_PIE, 0, YAXIS_RIGHT);
    canvas_->SetLegend(legend);
    canvas_->SetLegendSwitch(0);
    CContent* pie = canvas_->AddContent(CONTENT_PIE, "MIX", "Mix", 0, 0, 0);
    pie->SetUnitString("手");
    const struct {
      double explode, value;
      const char* name;
      COLORREF clr;
    } slices[] = {{0, 420, "Calls", RGB(220, 70, 60)}, {1, 260, "Puts", RGB(50, 120, 210)},
                  {0, 150, "Futures", RGB(60, 170, 90)}, {0, 90, "Spreads", RGB(230, 160, 30)},
                  {0, 12, "Other", RGB(140, 90, 180)}};
    for (const auto& s : slices) pie->AddPoint(s.explode, s.value, s.name, s.clr, 0, 0);
    chart_->SetShowScrollBar(FALSE);
    canvas_->SetChartChange(0, 1);
    Paint();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(host_->GetSafeHwnd(),
                                                    (dir / (legend ? "pie_legend.png" : "pie.png")).string()));
    // Each slice's share of the pie's pixels is its value's share of the total.
    SCOPED_TRACE(legend ? "pie with legend" : "pie");
    double total = 0;
    for (const auto& s : slices) total += s.value;
    // A pixel goes to the slice of the nearest hue (its colour's share of each channel); the
    // slices shade, the labels and the background are grey.
    std::vector<int> pixels(std::size(slices), 0);
    int all = 0;
    auto share = [](COLORREF c, int channel) {
      const double sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
      const double v = channel == 0 ? GetRValue(c) : channel == 1 ? GetGValue(c) : GetBValue(c);
      return sum > 0 ? v / sum : 0.0;
    };
    const CRect plotArea = Plot();
    for (int y = plotArea.top; y < plotArea.bottom; ++y)
      for (int x = plotArea.left; x < plotArea.right; ++x) {
        const COLORREF c = At(CPoint(x, y));
        const int hi = std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
        const int lo = std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
        if (hi - lo < 40) continue;
        size_t best = 0;
        double bestDistance = 1e9;
        for (size_t i = 0; i < std::size(slices); ++i) {
          double d = 0;
          for (int ch = 0; ch < 3; ++ch) d += std::pow(share(c, ch) - share(slices[i].clr, ch), 2);
          if (d < bestDistance) bestDistance = d, best = i;
        }
        ++pixels[best];
        ++all;
      }
    ASSERT_GT(all, 10000);
    for (size_t i = 0; i < std::size(slices); ++i)
      EXPECT_NEAR(static_cast<double>(pixels[i]) / all, slices[i].value / total, 0.02) << slices[i].name;
  }
}

}  // namespace control_test
