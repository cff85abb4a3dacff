// The series' drawing: placed points, histogram bars, y-value labels and their marks,
// up/down segments and fills, base lines with crossing dots; and live ticks by the period
// rules on a time axis of six digits.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "miniplot/miniplot.h"

namespace series_test {

using namespace miniplot;
using Gdiplus::PointF;

class SeriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput in;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &in, nullptr), Gdiplus::Ok);
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w_;
    bi.bmiHeader.biHeight = -h_;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bm_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bm_);
    Clear();
    canvas_ = std::make_unique<CCanvas>(nullptr);
  }
  void TearDown() override {
    canvas_.reset();
    SelectObject(dc_, old_);
    DeleteObject(bm_);
    DeleteDC(dc_);
    Gdiplus::GdiplusShutdown(token_);
  }
  void Clear() {
    for (int i = 0; i < w_ * h_; ++i) bits_[i] = 0xFFFFFF;
  }
  uint32_t At(int x, int y) const { return bits_[y * w_ + x] & 0xFFFFFF; }
  std::vector<uint32_t> Pixels() const { return std::vector<uint32_t>(bits_, bits_ + w_ * h_); }
  std::unique_ptr<CGDIpGraph> Graph(int side = YAXIS_RIGHT) {
    return std::make_unique<CGDIpGraph>(dc_, RGB(255, 255, 255), canvas_->m_font, RGB(0, 0, 0), 2, 7, side);
  }
  // A content on a value axis with points (x = 0, 1, 2 ...) and a pane of the rectangle.
  CContent* Values(int kind, std::initializer_list<double> ys, const CRect& pane = CRect(0, 0, 400, 200)) {
    canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
    CContent* c = canvas_->AddContent(kind, "S", "s", 0, 0, 0);
    double x = 0;
    for (double y : ys) c->AddPoint(x++, y, "", 0, 0, 0);
    canvas_->SetChartChange(0, 1);
    CSubCanvas* sub = c->GetSubCanvas();
    sub->m_rcPane = pane;
    sub->m_bIsLast = 1;
    auto g = Graph();
    delete sub->CreateAction(CRect(), g.get());  // ranges and the x mapping
    canvas_->GetXAxis()->m_rcAxis = pane;
    return c;
  }

  ULONG_PTR token_ = 0;
  const int w_ = 500, h_ = 260;
  HDC dc_ = nullptr;
  HBITMAP bm_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
  std::unique_ptr<CCanvas> canvas_;
};

TEST_F(SeriesTest, PlacingPointsOnATimeAxis) {
  canvas_->SetXAxisType(XAXIS_TIME, 0, YAXIS_RIGHT);
  CContent* all = canvas_->AddContent(CONTENT_LINE, "A", "a", 0, 0, 0);
  CContent* gap = canvas_->AddContent(CONTENT_LINE, "B", "b", 0, 0, 0);
  for (int i = 0; i < 10; ++i) {
    all->AddPoint(20240101 + i, i, "", 0, 0, 0);
    if (i != 7) gap->AddPoint(20240101 + i, i, "", 0, 0, 0);
  }
  canvas_->m_nViewCount = 5;
  canvas_->SetChartChange(0, 1);
  auto* axis = static_cast<CXAxisTime*>(canvas_->GetXAxis());
  axis->LayoutSlots(0, 400);
  const CRect rect(0, 0, 400, 200);
  CArray<_PLACED_POINT, const _PLACED_POINT&> placed;
  all->PlacePoints(rect, placed);
  // The point before the first visible key (5) enters one slot left of the plot.
  ASSERT_EQ(placed.GetSize(), 6);
  EXPECT_EQ(placed[0].nIndex, 4);
  EXPECT_FLOAT_EQ(placed[0].pt.X, -400 / 5);
  EXPECT_EQ(placed[1].nIndex, 5);
  EXPECT_FLOAT_EQ(placed[1].pt.X, axis->PixelOfPoint(5, 0, rect));
  // A key without a point is bridged: the line joins its neighbours.
  gap->PlacePoints(rect, placed);
  ASSERT_EQ(placed.GetSize(), 5);
  EXPECT_EQ(placed[2].nIndex, 6);
  EXPECT_EQ(placed[3].nIndex, 7);  // the point of key 8
  EXPECT_FLOAT_EQ(placed[3].pt.X, axis->PixelOfPoint(8, 0, rect));
}

TEST_F(SeriesTest, HistogramBars) {
  CArray<PointF, const PointF&> pts;
  for (int i = 0; i < 10; ++i) pts.Add(PointF(15.0f + 30 * i, 50));
  EXPECT_EQ(CContentHistogram(0, 0, CRect(0, 0, 300, 100), 90, pts).HalfBarWidth(), 14);
  pts.RemoveAll();
  for (int i = 0; i < 200; ++i) pts.Add(PointF(1.5f * i, 50));
  EXPECT_EQ(CContentHistogram(0, 0, CRect(0, 0, 300, 100), 90, pts).HalfBarWidth(), 1);
  // A value on the base value: a falling bar of height 0, only its outline on the base row.
  pts.RemoveAll();
  pts.Add(PointF(100, 60));
  CContentHistogram flat(RGB(255, 0, 0), RGB(0, 0, 255), CRect(0, 0, 300, 100), 60, pts);
  auto g = Graph();
  Clear();
  flat.Walk(g.get());
  EXPECT_EQ(At(100, 60), 0x0000FFu);
  EXPECT_EQ(At(100, 58), 0xFFFFFFu);
  EXPECT_EQ(At(100, 62), 0xFFFFFFu);
  // A rising bar stands on the base row.
  pts.RemoveAll();
  pts.Add(PointF(100, 20));
  CContentHistogram up(RGB(255, 0, 0), RGB(0, 0, 255), CRect(0, 0, 300, 100), 60, pts);
  Clear();
  up.Walk(g.get());
  EXPECT_EQ(At(100, 20), 0xFF0000u);
  EXPECT_NE(At(100, 40), 0xFFFFFFu);
  EXPECT_EQ(At(100, 70), 0xFFFFFFu);
}

TEST_F(SeriesTest, YValueLabels) {
  auto g = Graph();
  const CRect r(60, 20, 440, 220);
  const COLORREF red = RGB(255, 0, 0);
  Gdiplus::RectF m1, m2;
  g->MeasureText(&m1, "123.4", '0');
  g->MeasureText(&m2, "5.6", '0');
  const int w = static_cast<int>(m1.Width + 2);
  // Above the range: 8 pixels below the top, with an up arrow over it.
  CContentYdataAction above(ToARGB(red), r, 5, "123.4", "5.6", 'u', 1);
  Clear();
  above.Walk(g.get());
  const int x = r.right + 7;
  EXPECT_EQ(At(x + 1, r.top + 8), 0xFF0000u);
  EXPECT_EQ(At(x + 1, r.top + 7), 0xFFFFFFu);
  EXPECT_EQ(At(x + w / 2, r.top + 4), 0xFF0000u);  // the arrow
  // Below the range: it ends 10 + h2 above the bottom.
  CContentYdataAction below(ToARGB(red), r, 500, "123.4", "5.6", 'd', 1);
  Clear();
  below.Walk(g.get());
  const int top = static_cast<int>(r.bottom - (m1.Height + m2.Height + 10));
  EXPECT_EQ(At(x + 1, top + 1), 0xFF0000u);
  EXPECT_EQ(At(x + 1, top - 2), 0xFFFFFFu);
  EXPECT_EQ(At(x + w / 2, r.bottom - 4), 0xFF0000u);
  // Side 1 starts 7 pixels right of the plot, side 2 ends 7 pixels left of it.
  CContentYdataAction right(ToARGB(red), r, 100, "123.4", "", '0', 1);
  Clear();
  right.Walk(g.get());
  EXPECT_EQ(At(r.right + 7, 100), 0xFF0000u);
  EXPECT_EQ(At(r.right + 6, 100), 0xFFFFFFu);
  CContentYdataAction left(ToARGB(red), r, 100, "123.4", "", '0', 2);
  Clear();
  left.Walk(g.get());
  EXPECT_EQ(At(r.left - 8, 100), 0xFF0000u);
  EXPECT_EQ(At(r.left - 7, 100), 0xFFFFFFu);
  // A lone first text outside the pane is not drawn.
  CContentYdataAction lone(ToARGB(red), r, 5, "123.4", "", '0', 1);
  Clear();
  lone.Walk(g.get());
  EXPECT_EQ(Pixels(), std::vector<uint32_t>(static_cast<size_t>(w_ * h_), 0xFFFFFF));
  // Mark 'x' draws the second box and its text but no shape, as mark '0' does.
  CContentYdataAction x1(ToARGB(red), r, 100, "123.4", "5.6", 'x', 1);
  CContentYdataAction x0(ToARGB(red), r, 100, "123.4", "5.6", '0', 1);
  Clear();
  x1.Walk(g.get());
  const auto withX = Pixels();
  Clear();
  x0.Walk(g.get());
  EXPECT_EQ(withX, Pixels());
  CContentYdataAction up(ToARGB(red), r, 100, "123.4", "5.6", 'u', 1);
  Clear();
  up.Walk(g.get());
  EXPECT_NE(withX, Pixels());
}

TEST(YValueMarkTest, ThePolygonsOfTheMarks) {
  // h1 = 14: J = 8, a = 3; top y0 + 3, bottom y0 + 11, mid y0 + 7; J/2 = 4, J/3 = 2.
  const struct {
    char mark;
    std::vector<std::pair<float, float>> pts;
  } cases[] = {
      {'u', {{0, 11}, {4, 3}, {8, 11}}},
      {'d', {{0, 3}, {4, 11}, {8, 3}}},
      {'t', {{0, 7}, {4, 3}, {8, 7}, {6, 7}, {6, 11}, {2, 11}, {2, 7}}},
      {'b', {{2, 3}, {6, 3}, {6, 7}, {8, 7}, {4, 11}, {0, 7}, {2, 7}}},
      {'x', {}},
      {'0', {}},
  };
  for (const auto& c : cases) {
    CArray<PointF, const PointF&> out;
    CContentYdataAction::MarkPolygon(c.mark, 100, 50, 14, &out);
    ASSERT_EQ(out.GetSize(), static_cast<INT_PTR>(c.pts.size())) << c.mark;
    for (size_t i = 0; i < c.pts.size(); ++i) {
      EXPECT_FLOAT_EQ(out[static_cast<INT_PTR>(i)].X, 100 + c.pts[i].first) << c.mark << i;
      EXPECT_FLOAT_EQ(out[static_cast<INT_PTR>(i)].Y, 50 + c.pts[i].second) << c.mark << i;
    }
  }
}

TEST_F(SeriesTest, UpDownSegmentsSplitAtTheBaseValue) {
  CContent* c = Values(CONTENT_UPDOWN, {1, 3, -1});
  auto g = Graph();
  const CRect rect(0, 0, 400, 200);
  CArray<_PLACED_POINT, const _PLACED_POINT&> placed;
  c->PlacePoints(rect, placed);
  std::unique_ptr<CAction> a(c->CreateActionBase(rect, g.get()));
  auto* action = dynamic_cast<CContentBaseLineAction*>(a.get());
  ASSERT_NE(action, nullptr);
  ASSERT_EQ(action->m_arSegments.GetSize(), 2);
  const InfoPoints* up = action->m_arSegments[0];
  const InfoPoints* down = action->m_arSegments[1];
  EXPECT_EQ(up->cDirection, 'u');
  EXPECT_EQ(down->cDirection, 'd');
  ASSERT_EQ(up->arPoints.GetSize(), 3);
  ASSERT_EQ(down->arPoints.GetSize(), 2);
  const PointF cross = up->arPoints[2];
  EXPECT_NEAR(cross.X, placed[1].pt.X + 0.75f * (placed[2].pt.X - placed[1].pt.X), 0.5f);
  EXPECT_FLOAT_EQ(down->arPoints[0].X, cross.X);
  EXPECT_FLOAT_EQ(down->arPoints[1].X, placed[2].pt.X);

  // A value equal to the base after values above it stays rising.
  canvas_ = std::make_unique<CCanvas>(nullptr);
  CContent* eq = Values(CONTENT_UPDOWN, {2, 0, 1});
  std::unique_ptr<CAction> b(eq->CreateActionBase(rect, g.get()));
  auto* one = dynamic_cast<CContentBaseLineAction*>(b.get());
  ASSERT_EQ(one->m_arSegments.GetSize(), 1);
  EXPECT_EQ(one->m_arSegments[0]->cDirection, 'u');
}

TEST_F(SeriesTest, WithoutACrossingTheFillReachesTheBottom) {
  CContent* c = Values(CONTENT_UPDOWN_FILL, {5, 6, 7, 6, 5});
  c->SetColor(RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 0, 255));
  auto g = Graph();
  const CRect rect(0, 0, 400, 200);
  std::unique_ptr<CAction> a(c->CreateAction(rect, g.get()));
  auto* fill = dynamic_cast<CContentBaseGLineAction*>(a.get());
  ASSERT_NE(fill, nullptr);
  ASSERT_EQ(fill->m_arSegments.GetSize(), 1);
  EXPECT_EQ(fill->m_arSegments[0]->cDirection, 'u');
  EXPECT_FLOAT_EQ(fill->m_fBaseRow, -1);
  Clear();
  a->Walk(g.get());
  // Under the line, down to the rectangle's bottom (the base value 0 lies below the range).
  EXPECT_NE(At(200, 150), 0xFFFFFFu);
  EXPECT_NE(At(200, 170), 0xFFFFFFu);
  EXPECT_EQ(At(200, 5), 0xFFFFFFu);
}

TEST_F(SeriesTest, BaseLineCrossingsAndDots) {
  for (int mark : {1, 0}) {
    SCOPED_TRACE(mark);
    canvas_ = std::make_unique<CCanvas>(nullptr);
    CContent* c = Values(CONTENT_LINE, {1, -1, 1});
    c->AddBaseLine(0, 0, RGB(0, 128, 0), 0, 1, mark, "zero");
    auto g = Graph();
    std::unique_ptr<CAction> a(c->CreateAction(CRect(0, 0, 400, 200), g.get()));
    ASSERT_EQ(a->m_arChild.GetSize(), 1);
    auto* line = dynamic_cast<CBaseLineAction*>(a->m_arChild[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_arCross.GetSize(), mark ? 2 : 0);
  }
  // Dots of 8 and 14 pixels for widths 1 and 2.
  for (auto [width, size] : {std::pair{1.0f, 8}, std::pair{2.0f, 14}}) {
    CBaseLine base;
    base.m_fWidth = width;
    base.m_clr = RGB(0, 0, 0);
    base.m_arCross.Add(PointF(100, 100));
    CBaseLineAction action(0xFF000000, CRect(0, 0, 400, 200), base, 150);
    auto g = Graph();
    Clear();
    action.Walk(g.get());
    int l = 999, r = -1;
    for (int x = 80; x < 120; ++x)
      if (At(x, 100) == 0) l = std::min(l, x), r = std::max(r, x);
    EXPECT_EQ(r - l + 1, size) << width;
  }
  // A vertical line at an x that is not a visible key, and a horizontal one outside the range.
  canvas_ = std::make_unique<CCanvas>(nullptr);
  canvas_->SetXAxisType(XAXIS_TIME, 0, YAXIS_RIGHT);
  CContent* t = canvas_->AddContent(CONTENT_LINE, "T", "t", 0, 0, 0);
  for (int i = 0; i < 5; ++i) t->AddPoint(20240101 + i, i, "", 0, 0, 0);
  canvas_->SetChartChange(0, 1);
  static_cast<CXAxisTime*>(canvas_->GetXAxis())->LayoutSlots(0, 400);
  t->GetSubCanvas()->m_rcPane = CRect(0, 0, 400, 200);
  t->CalcMinMax();
  t->AddBaseLine(1, 20240101.5, 0, 0, 1, 0, "");
  t->AddBaseLine(1, 20240103, 0, 0, 1, 0, "");
  t->AddBaseLine(0, 1000, 0, 0, 1, 0, "");
  auto g = Graph();
  std::unique_ptr<CAction> a(t->CreateAction(CRect(0, 0, 400, 200), g.get()));
  ASSERT_EQ(a->m_arChild.GetSize(), 3);
  auto pos = [&](int i) { return static_cast<CBaseLineAction*>(a->m_arChild[i])->m_fPos; };
  EXPECT_FLOAT_EQ(pos(1), std::trunc(static_cast<CXAxisTime*>(canvas_->GetXAxis())->PixelOfPoint(2, 0, CRect())));
  Clear();
  std::unique_ptr<CBaseLineAction> notKey(static_cast<CBaseLineAction*>(a->m_arChild[0]));
  std::unique_ptr<CBaseLineAction> outside(static_cast<CBaseLineAction*>(a->m_arChild[2]));
  a->m_arChild.RemoveAt(2);
  a->m_arChild.RemoveAt(0);
  EXPECT_LT(outside->m_fPos, 0);
  notKey->Walk(g.get());
  outside->Walk(g.get());
  EXPECT_EQ(Pixels(), std::vector<uint32_t>(static_cast<size_t>(w_ * h_), 0xFFFFFF));
}

// ---- Live ticks ----------------------------------------------------------------------

constexpr int kDigits = 6;
double Stamp(int date, int hhmmss) { return MakeDateTime(kDigits, date, hhmmss); }

struct Tick {
  ULONG date;
  int time;
  double value;
  ULONG key;
  int type;
  int result;
};

struct LiveCase {
  const char* name;
  int periodKind, length;
  std::vector<std::pair<int, int>> loaded;  // date and time of points loaded before, value 1 each
  std::vector<Tick> ticks;
  std::vector<int> times;  // the points' times after the ticks
  double lastValue;
  ULONG updateKey;
};

class LiveTest : public SeriesTest {};

TEST_F(LiveTest, TicksByThePeriodRules) {
  const LiveCase cases[] = {
      {"a first tick keeps its time; five minutes later a new bar opens on the grid",
       3, 5, {},
       {{20240315, 93117, 10, 0, 0, 1}, {20240315, 93559, 11, 0, 0, 1}, {20240315, 93605, 12, 0, 0, 1}},
       {93117, 93600},  // on the grid of 5 minutes from the first point's minute
       12, 0},
      {"one-minute bars", 3, 1, {{20240315, 93100}},
       {{20240315, 93140, 2, 0, 0, 1}, {20240315, 93205, 3, 0, 0, 1}, {20240315, 93330, 4, 0, 0, 1}},
       {93100, 93200, 93300}, 4, 0},
      {"keys 5, 7, then 6: 6 is stale; a new date takes key 1", 4, 1, {{20240315, 0}},
       {{20240315, 100000, 5, 5, 0, 1},
        {20240315, 100100, 7, 7, 0, 1},
        {20240315, 100200, 6, 6, 0, 0},
        {20240318, 93000, 8, 1, 0, 1}},
       {0, 0}, 8, 1},
      {"a new date with 15-minute bars and no session", 3, 15, {{20240315, 150000}},
       {{20240318, 93712, 9, 0, 0, 1}}, {150000, 93000}, 9, 0},
      {"a new date with daily points starts at 00:00", 4, 1, {{20240315, 0}},
       {{20240318, 93712, 9, 0, 0, 1}}, {0, 0}, 9, 0},
      {"type 5 is ignored; types 1 and 2 change and append", 3, 1, {{20240315, 93100}},
       {{20240315, 93140, 2, 0, 5, 0}, {20240315, 100000, 3, 0, 1, 1}, {20240315, 93150, 4, 0, 2, 1}},
       {93100, 93150}, 4, 0},
      {"other period kinds take no ticks on a started date", 0, 1, {{20240315, 93100}},
       {{20240315, 93140, 2, 0, 0, 0}}, {93100}, 1, 0},
      {"a stamp without a calendar date changes nothing", 3, 1, {{20240315, 93100}},
       {{20241315, 93200, 2, 3, 0, 0}, {20240230, 93200, 2, 3, 0, 0}, {20240315, 93140, 5, 0, 0, 1}},
       {93100}, 5, 0},
  };
  for (const LiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    canvas_ = std::make_unique<CCanvas>(nullptr);
    canvas_->SetXAxisType(XAXIS_TIME, kDigits, YAXIS_RIGHT);
    CContent* s = canvas_->AddContent(CONTENT_LINE, "S", "s", 0, 0, 0);
    s->SetPeriod(c.periodKind, c.length);
    for (auto [date, time] : c.loaded) s->AddPoint(Stamp(date, time), 1, "", 0, 0, 0);
    if (!c.loaded.empty()) s->EndPoint(static_cast<ULONG>(c.loaded.back().first), 0);
    for (const Tick& t : c.ticks) {
      EXPECT_EQ(s->UpdateData(t.date, Stamp(static_cast<int>(t.date), t.time), t.value, t.key, t.type), t.result)
          << t.time;
    }
    ASSERT_EQ(s->GetPointCount(), static_cast<int>(c.times.size()));
    for (size_t i = 0; i < c.times.size(); ++i) {
      int date = 0, time = 0;
      SplitDateTime(kDigits, s->GetPoint(static_cast<int>(i))->m_dX, &date, &time);
      EXPECT_EQ(time, c.times[i]) << i;
    }
    EXPECT_DOUBLE_EQ(s->GetPoint(s->GetPointCount() - 1)->m_dY, c.lastValue);
    EXPECT_EQ(s->m_ulUpdateKey, c.updateKey);
    // The axis knows every point's key.
    EXPECT_EQ(canvas_->GetXAxis()->GetKeyCount(), s->GetPointCount());
  }
}

TEST_F(LiveTest, RepaintsAndTheViewFollowingTheNewestPoint) {
  CChartControl control;  // no window: its rendering is dropped on every change
  CCanvas* canvas = control.GetCanvas();
  canvas->SetXAxisType(XAXIS_TIME, kDigits, YAXIS_RIGHT);
  CContent* s = canvas->AddContent(CONTENT_LINE, "S", "s", 0, 0, 0);
  s->SetPeriod(3, 1);
  for (int m = 0; m < 30; ++m) s->AddPoint(Stamp(20240315, 90000 + m * 100), m, "", 0, 0, 0);
  s->EndPoint(20240315, 0);
  canvas->m_nViewCount = 10;
  auto* axis = static_cast<CXAxisTime*>(canvas->GetXAxis());
  axis->LayoutSlots(0, 400);
  auto dropped = [&] {
    const bool gone = control.m_pRootAction == nullptr;
    control.m_pRootAction = new CAction;
    return gone;
  };
  dropped();
  // The same value: no repaint. A new value of the last point in view: a repaint.
  EXPECT_EQ(s->UpdateData(20240315, Stamp(20240315, 92910), 29, 0, 0), 1);
  EXPECT_FALSE(dropped());
  EXPECT_EQ(s->UpdateData(20240315, Stamp(20240315, 92920), 30, 0, 0), 1);
  EXPECT_TRUE(dropped());
  EXPECT_EQ(axis->IsScrolled(), 1);
  // A new bar moves the view with it.
  int first = 0, last = 0;
  EXPECT_EQ(s->UpdateData(20240315, Stamp(20240315, 93005), 31, 0, 0), 1);
  EXPECT_TRUE(dropped());
  axis->GetVisibleRange(first, last);
  EXPECT_EQ(last, 30);
  // Scrolled back, a new bar adds its key but keeps the view.
  axis->ScrollBy(-5);
  axis->GetVisibleRange(first, last);
  EXPECT_EQ(s->UpdateData(20240315, Stamp(20240315, 93105), 32, 0, 0), 1);
  int first2 = 0, last2 = 0;
  axis->GetVisibleRange(first2, last2);
  EXPECT_EQ(first2, first);
  EXPECT_EQ(last2, last);
  EXPECT_EQ(axis->GetKeyCount(), 32);
  EXPECT_FALSE(dropped());
}

TEST_F(LiveTest, PeriodStartsAndSessions) {
  canvas_->SetXAxisType(XAXIS_TIME, kDigits, YAXIS_RIGHT);
  CContent* s = canvas_->AddContent(CONTENT_LINE, "S", "s", 0, 0, 0);
  s->SetPeriod(3, 5);
  EXPECT_DOUBLE_EQ(s->AdjustTime(Stamp(20240315, 93712)), Stamp(20240315, 93500));
  EXPECT_DOUBLE_EQ(s->AdjustMarketTime(Stamp(20240315, 93712)), Stamp(20240315, 93500));
  s->SetPeriod(4, 1);
  EXPECT_DOUBLE_EQ(s->AdjustTime(Stamp(20240315, 93712)), Stamp(20240315, 0));
  s->AddMarket(210000, 23000);
  s->AddMarket(90000, 150000);
  EXPECT_DOUBLE_EQ(s->AdjustMarketTime(Stamp(20240315, 100000)), Stamp(20240314, 210000));
  EXPECT_DOUBLE_EQ(s->AdjustMarketTime(Stamp(20240315, 210500)), Stamp(20240315, 210000));
  EXPECT_DOUBLE_EQ(s->AdjustMarketTime(Stamp(20240316, 10000)), Stamp(20240315, 210000));
  EXPECT_DOUBLE_EQ(s->AdjustMarketTime(Stamp(20240301, 10000)), Stamp(20240229, 210000));
  // Sessions of times of day, over midnight too.
  EXPECT_EQ(s->GetMarket(220000), &s->m_arMarkets[0]);
  EXPECT_EQ(s->GetMarket(10000), &s->m_arMarkets[0]);
  EXPECT_EQ(s->GetMarket(100000), &s->m_arMarkets[1]);
  EXPECT_EQ(s->GetMarket(160000), nullptr);
  EXPECT_EQ(s->CheckChangeMarket(20240315, 100000, Stamp(20240315, 220000)), -1);
  // Minute bars with sessions start as without.
  s->SetPeriod(3, 15);
  EXPECT_DOUBLE_EQ(s->AdjustMarketTime(Stamp(20240315, 213712)), Stamp(20240315, 213000));
}

}  // namespace series_test
