// The canvas in a chart frame: pane heights from shares, default shares, the x-axis strip,
// border drags, minimising and restoring, merge-group ranges, the painting order, the end
// of data requests, trade amounts, deleting formula objects by kind, the time zone at
// creation and the scroll bar's price overview.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "chart_fixture.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/indicatorbase.h"
#include "stratlab/objects/stock.h"
#include "pixelcanvas.h"
#include "platform/testing/capture.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xaxis.h"
#include "stratlab/series/xpoint.h"

namespace canvas_layout_test {

std::vector<std::string>* g_order = nullptr;
void Note(const char* what) {
  if (g_order && (g_order->empty() || g_order->back() != what)) g_order->push_back(what);
}

class OrderAxis : public CXAxis {
 public:
  void Draw(CDC* pDC, int nKind) override {
    Note("axis");
    CXAxis::Draw(pDC, nKind);
  }
};

class OrderStock : public CStock {
 public:
  explicit OrderStock(CWnd* pOwner) : CStock(pOwner) {}
  void DrawPriceLayer(CDC* pDC) override {
    Note("prices");
    CStock::DrawPriceLayer(pDC);
  }
  void DrawFormulaLayer(CDC*) override { Note("formulas"); }
  void DrawToolLayer(CDC*) override { Note("tools"); }
};

// A price chart whose scale the pane's axis asks for while it paints the pane's frame.
class OrderChart : public CBasicChart {
 public:
  using CBasicChart::CBasicChart;
  int GetPriceFormat() override {
    Note("frame");
    return 2;
  }
  void Draw(CDC*) override { Note(drawn++ ? "head" : "chart"); }
  void RecalcBars() override { ++rebuilt; }
  int drawn = 0;
  int rebuilt = 0;
};

class OrderObject : public CDrawObject {
 public:
  explicit OrderObject(const char* pszName) : name(pszName) {}
  void Draw(CDC*) override { Note(name); }
  const char* name;
};

class OrderCanvas : public charttests::RecordingCanvas {
 public:
  int drawAll = 0;
  int DrawAll(CDC* pDC) override {
    ++drawAll;
    return CCanvas::DrawAll(pDC);
  }

 protected:
  CXAxis* NewXAxis() override { return new OrderAxis; }
};

class LayoutFrame : public charttests::TestFrame {
 protected:
  CCanvas* NewCanvasObject() override { return new OrderCanvas; }
};

// A frame with one canvas whose main series' chart stands on the first of the given panes.
class CanvasLayoutTest : public charttests::ChartTest {
 protected:
  void Make(int nPanes, int nMode = CHARTMODE_REALTIME) {
    frame_ = MakeFrame<LayoutFrame>(nMode);
    ASSERT_NE(frame_, nullptr);
    canvas_ = static_cast<OrderCanvas*>(frame_->CreateCanvas(1, 0));
    ASSERT_NE(canvas_, nullptr);
    CANVAS_PROPERTY* property = canvas_->GetCanvasProperty();
    property->info.IsCurrent = property->info.IsDebi = property->info.IsDungrak = 0;
    property->info.XAxisHide = 0;
    stock_ = new OrderStock(canvas_);
    canvas_->GetStockList()->AddTail(stock_);
    canvas_->SetMainStockBase(stock_);
    chart_ = new OrderChart(canvas_, stock_);
    stock_->SetPriceChart(chart_);
    for (int i = 0; i < nPanes; ++i) panes_.push_back(canvas_->AddSubCanvas());
    chart_->SetSubCanvas(panes_[0]);
    canvas_->ResetPaneShares(1, 0);
  }
  CDC* DC() { return canvas_->GetViewDrawDC(); }
  CRect Area() {
    CDC* dc = DC();
    const CRect area = canvas_->GetXAxisPaneRect(dc, nullptr);
    canvas_->ReleaseViewDrawDC(dc);
    return area;
  }
  void Layout() {
    CDC* dc = DC();
    canvas_->LayoutPanes(dc);
    canvas_->ReleaseViewDrawDC(dc);
  }

  LayoutFrame* frame_ = nullptr;
  OrderCanvas* canvas_ = nullptr;
  OrderStock* stock_ = nullptr;  // owned by the canvas
  OrderChart* chart_ = nullptr;  // owned by the series
  std::vector<CSubCanvas*> panes_;
};

TEST_F(CanvasLayoutTest, OnePaneTakesTheWholeAreaWhateverItsShare) {
  Make(1);
  panes_[0]->SetPaneRatio(30);
  Layout();
  const CRect area = Area();
  ASSERT_GT(area.Height(), 100);
  EXPECT_EQ(panes_[0]->GetPaneRect().bottom, area.bottom);
  EXPECT_EQ(panes_[0]->GetPaneRect().top, area.top + 1);  // the first pane starts one row lower
  EXPECT_EQ(canvas_->GetXPoint()->GetViewWidth(), canvas_->GetXScaleObject()->GetChartRect().Width());
}

TEST_F(CanvasLayoutTest, DefaultSharesGiveTheMainPaneTheRest) {
  EXPECT_FLOAT_EQ(CCanvas::GetDefaultPaneShare(1), 0.0f);
  EXPECT_NEAR(CCanvas::GetDefaultPaneShare(2), 33.333, 0.001);
  EXPECT_FLOAT_EQ(CCanvas::GetDefaultPaneShare(3), 25.0f);
  EXPECT_FLOAT_EQ(CCanvas::GetDefaultPaneShare(4), 20.0f);
  Make(3);
  EXPECT_NEAR(panes_[0]->GetPaneRatio(), 50.0, 1e-4);
  EXPECT_NEAR(panes_[1]->GetPaneRatio(), 25.0, 1e-4);
  EXPECT_NEAR(panes_[2]->GetPaneRatio(), 25.0, 1e-4);
  Layout();
  const CRect area = Area();
  const int quarter = area.Height() * 25 / 100;
  EXPECT_EQ(panes_[1]->GetPaneRect().Height(), quarter);
  EXPECT_EQ(panes_[2]->GetPaneRect().Height(), quarter);
  // The leftover rows go to the main pane; the panes fill the area.
  EXPECT_EQ(panes_[2]->GetPaneRect().bottom, area.bottom);
  EXPECT_EQ(panes_[0]->GetPaneRect().Height(), area.Height() - 2 * quarter - 1);
}

TEST_F(CanvasLayoutTest, WithTheXAxisHiddenThePanesReachTheBottom) {
  Make(2);
  Layout();
  const int withAxis = panes_[1]->GetPaneRect().bottom;
  canvas_->GetCanvasProperty()->info.XAxisHide = 1;
  Layout();
  EXPECT_EQ(panes_[1]->GetPaneRect().bottom, canvas_->CalcCanvasRect().bottom - 1);
  EXPECT_GT(panes_[1]->GetPaneRect().bottom, withAxis);
}

TEST_F(CanvasLayoutTest, DraggingABorderToTheTopMinimisesAllButTheMainPane) {
  Make(3);
  Layout();
  canvas_->DragSplitter(1, 0);  // pane 1's border up to its top
  EXPECT_EQ(panes_[1]->GetDisplayMode(), 1);
  EXPECT_NEAR(panes_[1]->GetPaneRatio() + panes_[2]->GetPaneRatio(), 50.0, 1e-3);
  canvas_->DragSplitter(0, -20);  // the main pane stays shown
  EXPECT_EQ(panes_[0]->GetDisplayMode(), 0);
}

TEST_F(CanvasLayoutTest, MinimisingAndRestoringAPane) {
  Make(2);
  Layout();
  const int height = panes_[1]->GetPaneRect().Height();
  canvas_->MinimizeSubCanvas(panes_[1]);
  EXPECT_EQ(panes_[1]->GetDisplayMode(), 1);
  EXPECT_EQ(panes_[1]->GetHiddenFlag(), 1);
  EXPECT_EQ(panes_[1]->GetSavedHeight(), height);
  EXPECT_EQ(canvas_->HasHiddenSubCanvas(), 1);
  // Restoring needs a pane 10 rows taller than the wanted height.
  CRect main = panes_[0]->GetPaneRect();
  panes_[0]->SetPaneRect(main.left, main.top, main.right, main.top + height + 5);
  canvas_->MinimizeSubCanvas(panes_[1]);
  EXPECT_EQ(panes_[1]->GetDisplayMode(), 1);
  panes_[0]->SetPaneRect(main.left, main.top, main.right, main.bottom + height);
  canvas_->MinimizeSubCanvas(panes_[1]);
  EXPECT_EQ(panes_[1]->GetDisplayMode(), 0);
  // The saved height, or the default share when that is smaller (truncated, a row less at most).
  EXPECT_NEAR(panes_[1]->GetPaneRect().Height(), height, 1);
  // The frame asks by index; the main pane is never minimised that way.
  canvas_->SetSubCanvasDisplayMode(0, 1);
  EXPECT_EQ(panes_[0]->GetDisplayMode(), 0);
}

TEST_F(CanvasLayoutTest, RemovingThePaneObjectsLastDeletesThePaneAndLaysOutTheRest) {
  Make(2);
  CBasicChart other(canvas_, stock_);
  other.SetSubCanvas(panes_[1]);
  other.SetSubCanvas(nullptr);
  ASSERT_EQ(canvas_->GetSubCanvasCount(), 1);
  EXPECT_EQ(canvas_->GetSubCanvasAt(0), panes_[0]);
  Layout();
  EXPECT_EQ(panes_[0]->GetPaneRect().bottom, Area().bottom);
}

TEST_F(CanvasLayoutTest, MergeGroupsShareOneRange) {
  Make(1);
  CSubCanvas* pane = panes_[0];
  CChartObject a, b;
  a.SetDataRange(40, 40);
  b.SetDataRange(40, 40);
  pane->GetMergeMan()->AddMerge(&b, &a);
  a.SetScaleMode(0);
  b.SetScaleMode(0);
  canvas_->CalcScaleGroup(pane);
  double low = 0, high = 0;
  b.GetValueRange(&low, &high);
  EXPECT_DOUBLE_EQ(low, 38.0);
  EXPECT_DOUBLE_EQ(high, 42.0);
  EXPECT_EQ(a.GetMerged(), 1);
  a.SetDataRange(0, 0);
  b.SetDataRange(0, 0);
  canvas_->CalcScaleGroup(pane);
  a.GetValueRange(&low, &high);
  EXPECT_DOUBLE_EQ(low, -100.0);
  EXPECT_DOUBLE_EQ(high, 100.0);
  // A negative value keeps its range ordered.
  a.SetDataRange(-10, -10);
  b.SetDataRange(-10, -10);
  canvas_->CalcScaleGroup(pane);
  a.GetValueRange(&low, &high);
  EXPECT_DOUBLE_EQ(low, -10.5);
  EXPECT_DOUBLE_EQ(high, -9.5);
  // A price chart in fixed scale dictates the range of its whole group.
  a.SetDataRange(0, 1000);
  chart_->SetScaleMode(2);
  chart_->SetViewRange(90, 110);
  CHART_PROPERTY* property = static_cast<CHART_PROPERTY*>(stock_->GetProperty());
  property->yaxis.yaxis_format = 2;
  pane->GetMergeMan()->AddMerge(chart_, &a);
  canvas_->CalcScaleGroup(pane);
  b.GetValueRange(&low, &high);
  EXPECT_DOUBLE_EQ(low, 90.0);
  EXPECT_DOUBLE_EQ(high, 110.0);
  pane->GetMergeMan()->RemoveMerge(chart_);
  pane->GetMergeMan()->RemoveMerge(&b);
}

TEST_F(CanvasLayoutTest, AFlatIndicatorKeepsItsValueInsideItsGroupsRange) {
  Make(1);
  CSubCanvas* pane = panes_[0];
  static_cast<CHART_PROPERTY*>(stock_->GetProperty())->yaxis.yaxis_format = 0;
  CIndicatorBase flat(FORMULA_OBJECT_INDICATOR, _FORMULA_BASICINFO(), stock_);
  flat.SetSubCanvas(pane);
  CChartObject other;
  CMergeMan* merge = pane->GetMergeMan();
  merge->AddMerge(&flat, chart_);
  merge->AddMerge(&other, chart_);
  ASSERT_EQ(flat.IsInMainMergeGroup(), 1);
  for (CChartObject* member : {static_cast<CChartObject*>(&flat), &other}) member->SetScaleMode(0);
  flat.SetDataRange(12, 14);
  other.SetDataRange(10, 20);
  double low = 0, high = 0;
  canvas_->CalcScaleGroup(pane);
  other.GetValueRange(&low, &high);
  const double baseLow = low, baseHigh = high;
  ASSERT_LE(baseLow, 10.0);
  ASSERT_GE(baseHigh, 20.0);
  ASSERT_LT(baseHigh, 50.0);
  // Flat at 50: the group reaches up to that value.
  flat.SetFlatValue(50);
  ASSERT_EQ(flat.GetFlatFlag(), 1);
  canvas_->CalcScaleGroup(pane);
  other.GetValueRange(&low, &high);
  EXPECT_DOUBLE_EQ(low, baseLow);
  EXPECT_DOUBLE_EQ(high, 50.0);
  EXPECT_EQ(flat.GetMerged(), 1);
  // Flat without a value (none in view; its own range is the -100..100 of no value): the
  // group keeps the other members' range, as a ShowMe without a mark in view must leave the
  // price bars theirs.
  flat.SetFlatValue(kPlotMissing);
  flat.SetDataRange(-100, 100);
  ASSERT_EQ(flat.GetFlatFlag(), 1);
  canvas_->CalcScaleGroup(pane);
  other.GetValueRange(&low, &high);
  EXPECT_DOUBLE_EQ(low, baseLow);
  EXPECT_DOUBLE_EQ(high, baseHigh);
  flat.SetDataRange(12, 14);
  // A hidden member counts for nothing.
  flat.SetFlatValue(50);
  flat.SetHidden(1, nullptr);
  canvas_->CalcScaleGroup(pane);
  other.GetValueRange(&low, &high);
  EXPECT_DOUBLE_EQ(high, baseHigh);
  merge->RemoveMerge(&other);
  merge->RemoveMerge(&flat);
  flat.SetSubCanvas(nullptr);
}

TEST_F(CanvasLayoutTest, PaintingFollowsItsFixedOrder) {
  Make(1);
  canvas_->GetCanvasProperty()->etc.IsDrawOrder = 1;
  canvas_->GetCanvasToolList()->AddTail(new OrderObject("canvas tool"));
  canvas_->SetTrackingLine(new OrderObject("tracking line"));
  std::vector<std::string> order;
  g_order = &order;
  stratlabtest::PixelCanvas picture(300, 200);
  EXPECT_EQ(canvas_->DrawAll(&picture.dc()), 1);
  g_order = nullptr;
  // The price chart heads its pane: drawn once, by the pass over the pane heads.
  EXPECT_EQ(order, (std::vector<std::string>{"axis", "frame", "prices", "formulas", "chart", "tools",
                                             "canvas tool", "tracking line"}));
}

TEST_F(CanvasLayoutTest, TheEndOfADataRequestTellsTheHostAndTheFrame) {
  Make(1);
  auto frameNotices = [this] {
    int n = 0;
    MSG msg;
    while (::PeekMessage(&msg, frame_->GetSafeHwnd(), WM_CANVAS_FRAME_NOTIFY, WM_CANVAS_FRAME_NOTIFY, PM_REMOVE))
      n += msg.lParam == reinterpret_cast<LPARAM>(canvas_);
    return n;
  };
  canvas_->SetMainReqStatus(0);
  canvas_->SendMessage(WM_CANVAS_END_REQUEST, 1, 0);
  EXPECT_EQ(host_.endRequests, 0);  // the main request is not the one that ended
  EXPECT_EQ(frameNotices(), 0);
  canvas_->SetMainReqStatus(1);
  canvas_->SendMessage(WM_CANVAS_END_REQUEST, 1, 0);
  EXPECT_EQ(host_.endRequests, 1);
  EXPECT_EQ(frameNotices(), 1);
  canvas_->SendMessage(WM_CANVAS_END_REQUEST, 0, 0);
  EXPECT_EQ(host_.endRequests, 2);
  EXPECT_EQ(frameNotices(), 1);
}

TEST_F(CanvasLayoutTest, TradeAmountMessagesUseEightCharactersTrimmed) {
  Make(1);
  canvas_->RegisterTradeAmount("AB1234", 10);
  canvas_->SendMessage(WM_CANVAS_SET_AMOUNT, reinterpret_cast<WPARAM>("  AB1234XYZ"), 3);
  EXPECT_EQ(canvas_->SendMessage(WM_CANVAS_REMAIN_AMOUNT, reinterpret_cast<WPARAM>("AB1234"), 0), 7);
  EXPECT_EQ(canvas_->SendMessage(WM_CANVAS_MAX_AMOUNT, reinterpret_cast<WPARAM>(" AB1234 "), 0), 10);
  canvas_->SendMessage(WM_CANVAS_DEL_AMOUNT, reinterpret_cast<WPARAM>("AB1234  "), 2);
  EXPECT_EQ(CSysTradeMain::GetRemainTradeAmount("AB1234"), 9u);
  canvas_->DeleteTradeAmount();
}

TEST_F(CanvasLayoutTest, DeletingFormulaObjectsByKind) {
  Make(1);
  _FORMULA_BASICINFO formula{};
  formula.name = "MA";
  canvas_->AddFormulaObject(new CFormulaChart(FORMULA_OBJECT_INDICATOR, formula));
  canvas_->AddFormulaObject(new CFormulaChart(FORMULA_OBJECT_STRATEGY, formula));
  const int draws = canvas_->drawAll;
  EXPECT_EQ(canvas_->FormulaChartAllDelete(FORMULA_OBJECT_SHOWME, 1), 0);
  EXPECT_EQ(canvas_->drawAll, draws);  // nothing matched: no redraw
  canvas_->SendMessage(WM_COMMAND, ID_CANVAS_DELETE_INDICATORS, 0);
  EXPECT_EQ(canvas_->GetFormulaObjects()->GetCount(), 1);
  EXPECT_GT(canvas_->drawAll, draws);
  // In a host-driven frame 30067 only deletes the traded amounts.
  frame_->SetChartMode(CHARTMODE_HOST);
  canvas_->RegisterTradeAmount("ACC1", 5);
  canvas_->SendMessage(WM_COMMAND, ID_CANVAS_DELETE_STRATEGIES, 0);
  EXPECT_EQ(CSysTradeMain::GetMaxTradeAmount("ACC1"), 0u);
  EXPECT_EQ(canvas_->GetFormulaObjects()->GetCount(), 1);
  frame_->SetChartMode(CHARTMODE_REALTIME);
  canvas_->SendMessage(WM_COMMAND, ID_CANVAS_DELETE_STRATEGIES, 0);
  EXPECT_EQ(canvas_->GetFormulaObjects()->GetCount(), 0);
}

TEST_F(CanvasLayoutTest, TheResponseTimerEndsTheWait) {
  Make(1);
  canvas_->SetReponseWaitMode();
  ASSERT_NE(canvas_->GetResponseWaitMode(), 0);
  canvas_->SendMessage(WM_TIMER, kCanvasResponseTimer, 0);
  EXPECT_EQ(canvas_->GetResponseWaitMode(), 0);
}

TEST_F(CanvasLayoutTest, AnEmptyTwoPaneCanvasOnScreen) {
  Make(2);
  canvas_->RedrawAll();
  EXPECT_GT(canvas_->drawAll, 0);
  EXPECT_FALSE(panes_[1]->GetCloseButtonRect().IsRectEmpty());
  const std::string dir = std::string(SCREENSHOT_DIR) + "/canvas";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetActiveView()->GetSafeHwnd(), dir + "/two_panes.png"));
  // On the screen: the boundary between the panes is a line across the chart at the lower
  // pane's top, with nothing else drawn above or below it; the lower pane's close and minimise
  // buttons are drawn in their rectangles.
  auto dark = [&](int x, int y) {
    CPoint at(x, y);
    canvas_->ClientToScreen(&at);
    const COLORREF c = platform::test::ReadPixel(at.x, at.y);
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 384;
  };
  const CRect lower = panes_[1]->GetPaneRect(), chart = panes_[1]->GetChartRect();
  auto across = [&](int y) {
    int n = 0;
    for (int x = chart.left; x < chart.right; ++x) n += dark(x, y);
    return static_cast<double>(n) / chart.Width();
  };
  const int line = across(lower.top - 1) > 0.95 ? lower.top - 1 : lower.top;
  EXPECT_GT(across(line), 0.95) << "the boundary at " << lower.top;
  EXPECT_LT(across(line - 3), 0.05);
  EXPECT_LT(across(line + 20), 0.05);
  for (const CRect& button : {panes_[1]->GetCloseButtonRect(), panes_[1]->GetMinimizeButtonRect()}) {
    int ink = 0;
    for (int y = button.top; y < button.bottom; ++y)
      for (int x = button.left; x < button.right; ++x) ink += dark(x, y);
    EXPECT_GT(ink, 3) << "a button at " << button.left << "," << button.top;
  }
}

TEST_F(CanvasLayoutTest, TheNewestBarBoxIsLeftOutInHostDrivenFrames) {
  Make(1);
  canvas_->GetCanvasProperty()->info.YAxisMode = 1;
  canvas_->RecalcLayout();
  EXPECT_FALSE(canvas_->GetDateSearchSpot().IsRectEmpty());
  frame_->SetChartMode(CHARTMODE_HOST);
  canvas_->RedrawAll();
  EXPECT_TRUE(canvas_->GetDateSearchSpot().IsRectEmpty());
  EXPECT_TRUE(canvas_->GetTagEditSpot().IsRectEmpty());
  frame_->SetChartMode(CHARTMODE_REALTIME);
}

TEST_F(CanvasLayoutTest, ThePriceOverviewGrowsBarByBar) {
  Make(1);
  int width = 0, height = 0;
  canvas_->GetScrollBarMetrics(&width, &height);
  EXPECT_EQ(width, 600);
  EXPECT_EQ(height, ::GetSystemMetrics(SM_CYHSCROLL));
  // Nothing before the value range is known.
  canvas_->DrawScrollBar(10, 0, 100, 0, nullptr);
  EXPECT_EQ(canvas_->GetScrollBarMetrics(nullptr, nullptr), nullptr);
  canvas_->SetRcvDataMinMax(90, 110);
  canvas_->DrawScrollBar(10, 0, 100, 0, nullptr);
  CBitmap* overview = canvas_->GetScrollBarMetrics(nullptr, nullptr);
  ASSERT_NE(overview, nullptr);
  BITMAP info{};
  overview->GetBitmap(&info);
  EXPECT_EQ(info.bmWidth, 600);
  EXPECT_EQ(info.bmHeight, height);
  for (int i = 1; i < 10; ++i) canvas_->DrawScrollBar(10, i, 100 + i % 3, 1, nullptr);
  double low = 0, high = 0;
  canvas_->GetScrollDataRange(&low, &high);
  EXPECT_EQ(low, 90);
  EXPECT_EQ(high, 110);
  // More bars squeeze the picture; a new high within a third of the height stretches it.
  canvas_->DrawScrollBar(20, 10, 111, 1, nullptr);
  EXPECT_DOUBLE_EQ(canvas_->GetScrollScale(), 300.0);
  EXPECT_GT(canvas_->GetScrollOffset(), 0.0);
  canvas_->GetScrollDataRange(&low, &high);
  EXPECT_EQ(high, 111);
  EXPECT_EQ(chart_->rebuilt, 0);
  // A high that would stretch more than a third of the height has the chart map its bars anew.
  canvas_->DrawScrollBar(20, 11, 200, 1, nullptr);
  EXPECT_EQ(chart_->rebuilt, 1);
  // The canvas resets the overview when its main chart gets new data.
  canvas_->ResetPriceScale(chart_);
  canvas_->GetScrollDataRange(&low, &high);
  EXPECT_GT(low, high);
  EXPECT_DOUBLE_EQ(canvas_->GetScrollScale(), 600.0);
}

TEST_F(CanvasLayoutTest, TheBarsOfAnOverviewColumnDrawOnceAsTheyWouldOneByOne) {
  // Ten bars a column and a walk that raises the high now and then (the overview is
  // stretched in between): bars drawn as they come against bars that wait for their column.
  Make(1);
  const int height = ::GetSystemMetrics(SM_CYHSCROLL);
  auto draw = [&](bool eachAtOnce) {
    auto picture = std::make_unique<stratlabtest::PixelCanvas>(600, height);
    CPen pen(PS_SOLID, 1, RGB(80, 80, 80));
    CBrush brush(RGB(80, 80, 80));
    CPen* oldPen = picture->dc().SelectObject(&pen);
    CBrush* oldBrush = picture->dc().SelectObject(&brush);
    canvas_->ResetPriceScale(chart_);
    canvas_->SetRcvDataMinMax(95, 105);
    const int n = 6000;
    double value = 100;
    unsigned seed = 7;
    for (int i = 0; i < n; ++i) {
      seed = seed * 1103515245u + 12345u;
      value += static_cast<int>((seed >> 16) % 5) - 2 + (i % 997 == 0 ? 0.4 : 0.0);
      canvas_->DrawScrollBar(n, i, value, i == 0 ? 0 : 1, &picture->dc());
      if (eachAtOnce) canvas_->FlushScrollBar();
    }
    canvas_->FlushScrollBar();
    picture->dc().SelectObject(oldPen);
    picture->dc().SelectObject(oldBrush);
    return picture;
  };
  const auto one = draw(true);
  const auto merged = draw(false);
  int ink = 0, differ = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 600; ++x) {
      ink += one->At(x, y) != RGB(255, 255, 255);
      differ += one->At(x, y) != merged->At(x, y);
    }
  EXPECT_GT(ink, 600);
  EXPECT_EQ(differ, 0);
}

TEST_F(CanvasLayoutTest, CreationLeavesTheTimeZoneToTheMarketUnlessAnOffsetIsSet) {
  CWnd parent;
  parent.CreateEx(0, AfxRegisterWndClass(0), "canvas parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr);
  for (LONG offset : {LONG{0x7FFFFFFF}, LONG{8 * 3600}}) {
    CCanvas canvas;
    canvas.GetCanvasProperty()->background.BaseGMT = offset;
    ASSERT_TRUE(canvas.CreateWnd(&parent, nullptr, nullptr));
    EXPECT_EQ(canvas.GetComplexTimeZone(), offset == 0x7FFFFFFF ? 0 : 1) << offset;
    canvas.DestroyWindow();
  }
  // A canvas made by the plain creation has no x axis: layout and paint do nothing.
  CCanvas plain;
  ASSERT_TRUE(plain.Create(nullptr, nullptr, 0, CRect(), &parent, 7));
  EXPECT_EQ(plain.GetXAxis(), nullptr);
  plain.RecalcLayout();
  plain.RedrawAll();
  stratlabtest::PixelCanvas picture(50, 50);
  EXPECT_EQ(plain.DrawAll(&picture.dc()), 0);
  plain.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace canvas_layout_test
