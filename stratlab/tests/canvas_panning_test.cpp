// A pan by whole bars moves the back buffer's pixels and paints the rest again: after every
// pan the picture is the full redraw's, pixel for pixel, with candles, a line over them and a
// volume pane, panning either way, by one bar and by several, and at both ends of the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/chartview.h"

namespace canvas_panning_test {

// One-minute bars of a random walk, 240 a day.
std::vector<DATA_OBJECT> Walk(int n) {
  std::vector<DATA_OBJECT> bars(n);
  uint64_t seed = 0x2545F4914F6CDD1Dull;
  double close = 4000;
  for (int i = 0; i < n; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    DATA_OBJECT& bar = bars[i];
    bar.open = close;
    close += static_cast<double>(static_cast<int64_t>(seed % 9) - 4);
    bar.close = close;
    bar.high = std::max(bar.open, bar.close) + 1 + static_cast<double>(seed % 3);
    bar.low = std::min(bar.open, bar.close) - 1;
    bar.volume = 100 + static_cast<double>(seed % 50);
    const int64_t day = 20261216 + i / 240;
    const int64_t minute = 9 * 60 + i % 240;
    const int64_t hhmm = minute / 60 * 100 + minute % 60;
    bar.firstKey = (day * 1000000 + hhmm * 100) * 10000;
    bar.secondKey = bar.alignKey = (day * 1000000 + hhmm * 100 + 59) * 10000;
    bar.businessDate = static_cast<double>(day);
  }
  return bars;
}

class CanvasPanning : public ::testing::Test {
 protected:
  void SetUp() override { charttests::App(); }
  void TearDown() override {
    if (frame_ && frame_->GetSafeHwnd()) frame_->DestroyWindow();
    parent_.DestroyWindow();
  }

  // Candles in the main pane, with a close line over them when asked, and their volumes
  // as a histogram in a second pane.
  CCanvas* Make(int n, bool line) {
    parent_.CreateEx(0, AfxRegisterWndClass(0), "pan", WS_POPUP | WS_VISIBLE, 0, 0, 900, 520, nullptr, nullptr);
    frame_ = new CStratlabChart;
    CHART_CREATE_INFO info;
    info.hParent = parent_.GetSafeHwnd();
    info.rect = CRect(0, 0, 900, 520);
    info.mode = CHARTMODE_REALTIME;
    if (!frame_->Create(info)) return nullptr;
    canvas_ = frame_->CreateCanvas(1, 0);
    if (!canvas_) return nullptr;
    CHART_PROPERTY property;
    ResetChartProperty(property);
    CChartPropertySheet::ReadProperty(property, -1);
    property.request.chartkind = 0;
    property.request.bongjugi_kind = 1;
    property.request.bongjugi = 60;
    const std::vector<DATA_OBJECT> walk = Walk(n);
    auto* prices = new CDataObjectArray;
    auto* volumes = new CDataObjectArray;
    auto* closes = new CDataObjectArray;
    prices->SetSize(n);
    volumes->SetSize(n);
    closes->SetSize(n);
    for (int i = 0; i < n; ++i) {
      (*prices)[i] = walk[i];
      DATA_OBJECT v = walk[i];
      v.open = v.high = v.close = v.volume;
      v.low = 0;
      (*volumes)[i] = v;
      DATA_OBJECT c = walk[i];
      c.open = c.high = c.low = c.close = (walk[i].high + walk[i].low) / 2;
      (*closes)[i] = c;
    }
    CSubCanvas* pricePane = canvas_->AddSubCanvas();
    if (!Add(prices, property, pricePane)) return nullptr;
    if (line) {
      CHART_PROPERTY overlay = property;
      overlay.display.bong.bongkind = 3;
      overlay.display.bong.ClosePoint_Kind = 0;
      if (!Add(closes, overlay, pricePane)) return nullptr;
    } else {
      delete closes;
    }
    CHART_PROPERTY histogram = property;
    histogram.display.bong.bongkind = 4;
    histogram.display.bong.ClosePoint_Kind = 5;
    if (!Add(volumes, histogram, canvas_->AddSubCanvas())) return nullptr;
    canvas_->MergeTimeAxis();
    canvas_->RecalcLayout();
    return canvas_;
  }
  CBasicChart* Add(CDataObjectArray* bars, const CHART_PROPERTY& property, CSubCanvas* pane) {
    CStock* stock = canvas_->AddStock(bars, nullptr, nullptr, property);
    if (!stock) return nullptr;
    CBasicChart* chart = stock->NewPriceChart();
    stock->SetPriceChart(chart);
    chart->Attach(stock->GetStockDynamicList(), canvas_->GetXPoint(), pane);
    return chart;
  }

  // The canvas's pixels as its window shows them (a pan may move the window's own pixels and
  // leave the back buffer to be drawn when next needed).
  std::vector<uint32_t> Pixels() {
    const CRect rect = canvas_->GetCanvasRect();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = rect.Width();
    info.bmiHeader.biHeight = -rect.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    CClientDC window(canvas_);
    HBITMAP copy = ::CreateDIBSection(window.GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<uint32_t> out;
    if (copy == nullptr || bits == nullptr) return out;
    CDC memory;
    memory.CreateCompatibleDC(&window);
    HGDIOBJ old = ::SelectObject(memory.GetSafeHdc(), copy);
    memory.BitBlt(0, 0, rect.Width(), rect.Height(), &window, rect.left, rect.top, SRCCOPY);
    ::GdiFlush();
    const auto* first = static_cast<const uint32_t*>(bits);
    out.assign(first, first + static_cast<size_t>(rect.Width()) * rect.Height());
    ::SelectObject(memory.GetSafeHdc(), old);
    ::DeleteObject(copy);
    return out;
  }
  // Where the two pictures first differ and how many pixels do, or "" when they are equal.
  std::string Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return "sizes differ";
    const int w = canvas_->GetCanvasRect().Width();
    size_t count = 0, first = 0;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i] && count++ == 0) first = i;
    if (count == 0) return "";
    return std::to_string(count) + " pixels, first at " + std::to_string(first % w) + "," + std::to_string(first / w);
  }

  // Pans by each step in turn; after each the picture must be the full redraw's. The count
  // of pans that moved pixels.
  int PanAndCompare(const std::vector<int>& steps, const char* name) {
    int moved = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
      int step = steps[i];
      canvas_->GetXPoint()->ScrollBy(step);
      canvas_->RedrawPanned();
      moved += canvas_->GetLastPaintPanned();
      const std::vector<uint32_t> panned = Pixels();
      canvas_->RedrawAll();
      EXPECT_EQ(Difference(panned, Pixels()), "") << name << ", pan " << i << " by " << steps[i];
    }
    return moved;
  }
  void Show(double spacing) {
    CXPoint* x = canvas_->GetXPoint();
    x->SetBarSpacingRaw(spacing);
    x->ClearPositionCount();
    x->SetViewIndexRange(-1, 1 << 30);
    x->SetSpacingChanged(1);
    canvas_->RedrawAll();
  }

  CWnd parent_;
  CStratlabChart* frame_ = nullptr;  // deletes itself with its window
  CCanvas* canvas_ = nullptr;
};

TEST_F(CanvasPanning, EveryPanPaintsTheFullRedrawsPicture) {
  // The default dotted grid, and dashes whose pattern is four times as long as a dot's.
  struct Case {
    bool line;
    int gridStyle;
    const char* name;
  };
  for (const Case& c : {Case{false, -1, "candles"}, Case{true, -1, "with a line over the candles"},
                        Case{false, PS_DASHDOT, "candles on a dash-dot grid"}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    frame_ = nullptr;
    ASSERT_NE(Make(2000, c.line), nullptr);
    if (c.gridStyle >= 0) canvas_->GetCanvasProperty()->background.GridStyle = c.gridStyle;
    Show(8.0);
    int first = 0, last = 0;
    canvas_->GetXPoint()->GetViewIndexRange(first, last);
    ASSERT_GT(last - first, 50) << "a view of many bars";
    const std::vector<int> back(12, -1), forth(12, 1);
    int moved = PanAndCompare(back, "left from the newest bars");
    moved += PanAndCompare(forth, "right to the newest bars");
    moved += PanAndCompare({1, 1, -3, 2, -5, 5}, "several bars, and past the newest");
    int toFirst = -(1 << 20);
    canvas_->GetXPoint()->ScrollBy(toFirst);
    canvas_->RedrawAll();
    moved += PanAndCompare({-1, 1, 1, -1, -1, 2}, "at the first bar");
    EXPECT_GT(moved, 20) << "most pans move pixels";
  }
}

// Pans that moved the window's pixels leave the back buffer behind: whatever next shows it (a
// repaint of the window, a picture of the chart, a draw into it) shows the full redraw's
// picture, and a pan over a covered window moves the back buffer's pixels instead.
TEST_F(CanvasPanning, TheBackBufferLeftBehindByPansShowsTheFullRedrawWhenNextNeeded) {
  ASSERT_NE(Make(2000, true), nullptr);
  Show(8.0);
  auto pan = [this](int step) {
    canvas_->GetXPoint()->ScrollBy(step);
    canvas_->RedrawPanned();
    return canvas_->GetLastPaintPanned();
  };
  auto full = [this] {
    canvas_->RedrawAll();
    return Pixels();
  };
  for (int step : {-1, -2, 3, -1}) EXPECT_EQ(pan(step), 1);
  const std::vector<uint32_t> panned = Pixels();
  // The window's repaint copies the back buffer.
  canvas_->Invalidate(FALSE);
  canvas_->UpdateWindow();
  const std::vector<uint32_t> repainted = Pixels();
  EXPECT_EQ(Difference(panned, repainted), "") << "a repaint after the pans";
  EXPECT_EQ(Difference(repainted, full()), "");

  // A picture of the chart after pans.
  for (int step : {-1, -1}) EXPECT_EQ(pan(step), 1);
  const std::vector<uint32_t> beforePicture = Pixels();
  CBitmap* picture = canvas_->MakeChartPicture();
  ASSERT_NE(picture, nullptr);
  delete picture;
  canvas_->Invalidate(FALSE);
  canvas_->UpdateWindow();
  EXPECT_EQ(Difference(beforePicture, Pixels()), "") << "the picture drew the buffer whole";

  // A window covered in part: the back buffer's pixels move and the whole picture is copied.
  for (int step : {1, -1}) EXPECT_EQ(pan(step), 1);
  CWnd cover;
  ASSERT_TRUE(cover.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), "cover", WS_POPUP | WS_VISIBLE, 300, 200, 80, 60,
                             nullptr, nullptr));
  cover.UpdateWindow();
  EXPECT_EQ(pan(-1), 0) << "the buffer left behind cannot move under a covered window";
  EXPECT_EQ(pan(-1), 1);
  cover.DestroyWindow();
  parent_.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  const std::vector<uint32_t> uncovered = Pixels();
  EXPECT_EQ(Difference(uncovered, full()), "");
}

TEST_F(CanvasPanning, AChangedSpacingAPaintOverTheBufferOrThePriceLineRedrawWhole) {
  ASSERT_NE(Make(600, false), nullptr);
  Show(8.0);
  int step = -1;
  canvas_->GetXPoint()->ScrollBy(step);
  canvas_->RedrawPanned();
  EXPECT_EQ(canvas_->GetLastPaintPanned(), 1);
  // A wider spacing changes every column.
  canvas_->GetXPoint()->SetBarSpacingRaw(9.0);
  canvas_->GetXPoint()->SetSpacingChanged(1);
  canvas_->RedrawPanned();
  EXPECT_EQ(canvas_->GetLastPaintPanned(), 0);
  // Something drawn into the back buffer after the paint.
  CDC* dc = canvas_->GetViewDrawDC();
  canvas_->ReleaseViewDrawDC(dc);
  step = 1;
  canvas_->GetXPoint()->ScrollBy(step);
  canvas_->RedrawPanned();
  EXPECT_EQ(canvas_->GetLastPaintPanned(), 0);
  canvas_->RedrawAll();
  canvas_->GetCanvasProperty()->background.BackPreCloseLine = 2;
  step = 1;
  canvas_->GetXPoint()->ScrollBy(step);
  canvas_->RedrawPanned();
  EXPECT_EQ(canvas_->GetLastPaintPanned(), 0) << "the current price line";
}

}  // namespace canvas_panning_test
