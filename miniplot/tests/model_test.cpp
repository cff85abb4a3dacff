// The canvas without a window: contents into panes, the pane layout, finding and removing
// contents, the kinds and the mended negative indexes; the panes' value scale, merge groups,
// second scale and title line; the contents' ranges, points, cross-line texts and base lines.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <memory>

#include "miniplot/miniplot.h"

namespace model_test {

using namespace miniplot;

// Gives each test a canvas without a window and a white 400 x 300 bitmap to render into. A test
// that needs an empty model replaces canvas_. The x axis is left unset, so a test has to call
// SetXAxisType before it adds contents.
class ModelTest : public ::testing::Test {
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
    // The canvas goes first, while GDI+ and the DC still exist; as a member it would otherwise be
    // destroyed after the shutdown below.
    canvas_.reset();
    SelectObject(dc_, old_);
    DeleteObject(bm_);
    DeleteDC(dc_);
    Gdiplus::GdiplusShutdown(token_);
  }
  void Clear() {
    for (int i = 0; i < w_ * h_; ++i) bits_[i] = 0xFFFFFF;
  }
  // Counts the pixels that are not white, so 0 means that nothing visible was drawn since the last
  // Clear. White drawing goes unnoticed.
  int Ink() const {
    int n = 0;
    for (int i = 0; i < w_ * h_; ++i) n += (bits_[i] & 0xFFFFFF) != 0xFFFFFF;
    return n;
  }
  // The context is built from the canvas's settings at the time of the call, so a test that
  // changes the font, the colours or the axis side has to ask for a new one afterwards.
  std::unique_ptr<CGDIpGraph> Graph() {
    return std::make_unique<CGDIpGraph>(dc_, canvas_->m_clrBack, canvas_->m_font, canvas_->m_clrFont,
                                        canvas_->m_nXAxisHeight, canvas_->m_nYAxisWidth, canvas_->m_nYAxisSide);
  }
  // Lays the panes out in a client rectangle and builds (and walks) one rendering.
  void Render(CRect client = CRect(0, 0, 400, 300)) {
    auto g = Graph();
    // The layout comes before the actions because they are built for the pane rectangles it sets.
    // The action tree is declared after the context and so is destroyed before it.
    canvas_->LayoutSubCanvas(client, g.get());
    std::unique_ptr<CAction> root(canvas_->CreateAction(client, g.get()));
    if (root) root->Walk(g.get());
  }
  // Adds a line whose code also serves as its name, with x running x0, x0 + 1 and so on. The
  // canvas needs its x axis by now: without one AddContent returns null and the loop would use it.
  CContent* Line(const char* code, int pane, int merge, std::initializer_list<double> ys, double x0 = 1) {
    CContent* c = canvas_->AddContent(CONTENT_LINE, code, code, pane, merge, 0);
    double x = x0;
    for (double y : ys) c->AddPoint(x++, y, "", 0, 0, 0);
    return c;
  }

  ULONG_PTR token_ = 0;
  const int w_ = 400, h_ = 300;
  HDC dc_ = nullptr;
  HBITMAP bm_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
  std::unique_ptr<CCanvas> canvas_;
};

TEST_F(ModelTest, ContentsGoIntoPanesByIndex) {
  EXPECT_EQ(canvas_->AddContent(CONTENT_LINE, "A", "a", 0, 0, 0), nullptr);  // no x axis yet
  canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
  canvas_->SetXAxisType(XAXIS_TIME, 4, YAXIS_LEFT);  // a later call keeps the axis, takes the side
  EXPECT_EQ(canvas_->GetXAxis()->m_nKind, XAXIS_VALUE);
  EXPECT_EQ(canvas_->GetYAxisSide(), YAXIS_LEFT);
  CContent* a = canvas_->AddContent(CONTENT_LINE, "A", "a", 0, 0, 0);
  CContent* b = canvas_->AddContent(CONTENT_HISTOGRAM, "B", "b", 0, 0, 0);
  EXPECT_EQ(canvas_->GetSubCanvasCount(), 1);
  // Pane indexes leave no gaps: index 5 on a canvas with one pane appends a pane, which becomes
  // number 1.
  CContent* c = canvas_->AddContent(CONTENT_LINE, "C", "c", 5, 0, 0);
  ASSERT_EQ(canvas_->GetSubCanvasCount(), 2);
  EXPECT_EQ(c->GetSubCanvas(), canvas_->GetSubCanvas(1));
  EXPECT_EQ(a->GetSubCanvas(), b->GetSubCanvas());
  // The kinds and their classes; a bad kind is refused with last error 2.
  EXPECT_NE(dynamic_cast<CContentCandle*>(canvas_->AddContent(CONTENT_CANDLE, "K", "k", 0, 0, 0)), nullptr);
  auto* updown = dynamic_cast<CContentBaseLine*>(canvas_->AddContent(CONTENT_UPDOWN_FILL, "U", "u", 0, 0, 0));
  ASSERT_NE(updown, nullptr);
  EXPECT_EQ(updown->m_nBaseKind, CONTENT_UPDOWN_FILL);
  // The kind asked for is kept in m_nBaseKind while the general m_nKind stays 0, so code that
  // tells this content apart has to look at its class or at m_nBaseKind.
  EXPECT_EQ(updown->m_nKind, 0);
  EXPECT_NE(dynamic_cast<CContentPie*>(canvas_->AddContent(CONTENT_PIE, "P", "p", 0, 0, 0)), nullptr);
  for (int kind : {7, -1}) {
    EXPECT_EQ(canvas_->AddContent(kind, "X", "x", 0, 0, 0), nullptr);
    EXPECT_EQ(canvas_->GetLastErrorBase(), 2u);
    // The error stays until it is cleared, and SetChartChange clears it here. Without this the
    // second kind's check could pass on the error left by the first.
    canvas_->SetChartChange(0, 0);
    EXPECT_EQ(canvas_->GetLastErrorBase(), 0u);
  }
  // Before the colours and the period are set.
  EXPECT_EQ(a->m_clr1, 0u);
  EXPECT_EQ(a->m_clr2, 0u);
  int kind = -1, length = -1;
  a->GetPeriod(kind, length);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(length, 1);
}

TEST_F(ModelTest, NegativePaneIndexesAreIgnoredOrAppend) {
  canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
  canvas_->AddContent(CONTENT_LINE, "A", "a", 0, 0, 0);
  EXPECT_NO_THROW(canvas_->SetSubCanvasTitle(-1, "T"));
  EXPECT_NO_THROW(canvas_->AddSubCanvasTitle(-1, "A", RGB(1, 2, 3)));
  // With one pane, index 1 is just past the end. The title calls ignore it as they do -1, so
  // neither creates a pane; the checks below show that pane 0 was not changed in its place.
  EXPECT_NO_THROW(canvas_->SetSubCanvasTitle(1, "T"));
  EXPECT_TRUE(canvas_->GetSubCanvas(0)->m_strTitle.IsEmpty());
  EXPECT_EQ(canvas_->GetSubCanvas(0)->m_cTitleMode, '0');
  CContent* b = nullptr;
  // AddContent treats a negative index differently from the title calls: it appends a new pane, as
  // it does for an index past the end.
  EXPECT_NO_THROW(b = canvas_->AddContent(CONTENT_LINE, "B", "b", -3, 0, 0));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(canvas_->GetSubCanvasCount(), 2);
  EXPECT_EQ(b->GetSubCanvas(), canvas_->GetSubCanvas(1));
}

TEST_F(ModelTest, PaneLayoutByShares) {
  canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
  auto g = Graph();
  const int strip = static_cast<int>(g->m_fXAxisHeight);
  struct Case {
    const char* name;
    std::vector<int> shares;
    int marginTop;
    int clientHeight;
    std::vector<int> heights;  // computed below when empty
  };
  // H is the height left for panes once the x-axis strip is cut to whole pixels. With a strip of
  // 30, H is 271: a 30 % pane gets 81, and two flexible panes get 136 and 135. Under a margin of
  // 20 the shares are taken from 251, giving 75 and 176.
  const int H = 301 - strip;
  const Case cases[] = {
      {"a 30 % pane", {30}, 0, 301, {30 * H / 100}},
      {"two flexible panes, the first taking the odd pixel", {0, 0}, 0, 301, {(H + 1) / 2 + (H % 2 ? 0 : 0), H / 2}},
      {"a 30 % pane and a flexible one under a top margin", {30, 0}, 20, 301,
       {30 * (H - 20) / 100, (H - 20) - 30 * (H - 20) / 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas_ = std::make_unique<CCanvas>(nullptr);
    canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
    canvas_->m_nMarginTop = c.marginTop;
    for (size_t i = 0; i < c.shares.size(); ++i) {
      // Each index equals the number of panes so far, so every content opens its own pane and
      // brings its share with it. A share of 0 makes the pane flexible.
      canvas_->AddContent(CONTENT_LINE, "A", "a", static_cast<int>(i), 0, c.shares[i]);
    }
    auto graph = Graph();
    canvas_->LayoutSubCanvas(CRect(0, 0, 400, c.clientHeight), graph.get());
    RECT plot;
    canvas_->GetCanvasRect(&plot);
    EXPECT_EQ(plot.top, c.marginTop);
    EXPECT_EQ(plot.bottom, c.clientHeight - strip);
    int top = plot.top;
    for (size_t i = 0; i < c.heights.size(); ++i) {
      const CSubCanvas* pane = canvas_->GetSubCanvas(static_cast<int>(i));
      // Each pane starts where the one above ends, without a gap or an overlap.
      EXPECT_EQ(pane->m_rcPane.top, top) << i;
      EXPECT_EQ(pane->m_rcPane.Height(), c.heights[i]) << i;
      EXPECT_EQ(pane->m_bIsLast, i + 1 == c.heights.size());
      top = pane->m_rcPane.bottom;
    }
    // The flexible pane takes whatever the rounded-down percentage leaves, so no pixel is lost at
    // the bottom. A lone 30 % pane isn't stretched, which is why this check is limited to the
    // pair.
    if (c.shares.size() == 2 && c.shares[0] == 30) EXPECT_EQ(top, plot.bottom);  // filled exactly
    // The panes span the plot's width; their inner rectangles leave the y-axis strip.
    EXPECT_EQ(canvas_->GetSubCanvas(0)->m_rcPane.right, 400);
  }
}

TEST_F(ModelTest, FindingAndRemovingContents) {
  canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
  CContent* ab = canvas_->AddContent(CONTENT_LINE, "AB", "ab", 0, 1, 0);
  CContent* abc = canvas_->AddContent(CONTENT_LINE, "ABC", "abc", 1, 1, 0);
  canvas_->AddContent(CONTENT_LINE, "Z", "z", 1, 0, 0);
  // The stored code is compared over its own length, so asking for "ABC" already matches "AB",
  // which was added first. "A" finds nothing because it is shorter than the stored codes that
  // begin with it. Codes that begin with another code can therefore hide behind it.
  EXPECT_EQ(canvas_->GetContent("ABC"), ab);  // the code's length decides
  EXPECT_EQ(canvas_->GetContent("A"), nullptr);
  EXPECT_EQ(canvas_->GetContent("ab"), nullptr);  // case-sensitive
  canvas_->AddSubCanvasTitle(1, "abc", RGB(255, 0, 0));
  ASSERT_EQ(canvas_->GetSubCanvas(1)->m_arTitles.GetSize(), 1);
  // The removal doesn't follow GetContent's prefix rule: "abc" takes out the content of pane 1 and
  // leaves "AB" alone.
  canvas_->RemoveContent("abc");
  EXPECT_EQ(canvas_->GetContentCount(), 2);
  EXPECT_EQ(canvas_->GetSubCanvasCount(), 2);
  // The title entry and the merge membership go together with the content. The merge group holds
  // plain pointers, so a member left behind would point at a deleted content.
  EXPECT_EQ(canvas_->GetSubCanvas(1)->m_arTitles.GetSize(), 0);
  EXPECT_EQ(canvas_->GetSubCanvas(1)->m_pMergeMan->m_arMembers.GetSize(), 0);
  (void)abc;
  // The last content of a pane takes the pane with it.
  canvas_->RemoveContent("ab");
  EXPECT_EQ(canvas_->GetSubCanvasCount(), 1);
  // Later panes move up when one is removed: "Z" was in pane 1 and is now in pane 0. A pane index
  // kept across a removal may therefore mean another pane.
  EXPECT_EQ(canvas_->GetSubCanvas(0)->m_arContents[0]->GetCode(), "Z");
  canvas_->RemoveContent("nothing");
  EXPECT_EQ(canvas_->GetContentCount(), 1);
  canvas_->RemoveAllContents();
  EXPECT_EQ(canvas_->GetContentCount(), 0);
  EXPECT_EQ(canvas_->GetSubCanvasCount(), 0);
}

TEST_F(ModelTest, YValueTextInTheXAxisStripIsEmpty) {
  canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
  Line("A", 0, 0, {10, 20, 15});
  // The plot rectangle and the value scale come from the rendering, so this has to precede the
  // questions below. The two points lie 3 pixels either side of the plot's bottom edge.
  Render();
  RECT plot;
  canvas_->GetCanvasRect(&plot);
  EXPECT_TRUE(canvas_->GetYYValue(CPoint(100, plot.bottom + 3), 0).IsEmpty());
  EXPECT_FALSE(canvas_->GetYYValue(CPoint(100, plot.bottom - 3), 0).IsEmpty());
}

TEST_F(ModelTest, ValueToPointInsetRule) {
  canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
  CContent* c = Line("A", 0, 0, {0, 100});
  CSubCanvas* pane = c->GetSubCanvas();
  // The scale and the title height are set by hand, so that the expected pixels depend on neither
  // a calculated range nor the font.
  c->m_dScaleMax = 100;
  c->m_dScaleMin = 0;
  pane->m_fCharHeight = 14;
  const CRect rc(0, 0, 200, 100);
  // The value 100 lands at 20, which is the 14-pixel title line plus 6, and the value 0 lands 6
  // above the bottom at 94. 100 units thus span 74 pixels. PointToValue has to use the same
  // insets, or the cursor would read values that differ from the drawn ones.
  EXPECT_FLOAT_EQ(pane->ValueToPoint(c, -1, 0, 100, rc).Y, 20);
  EXPECT_FLOAT_EQ(pane->ValueToPoint(c, -1, 0, 0, rc).Y, 94);
  EXPECT_FLOAT_EQ(pane->ValueToPoint(c, -1, 0, 50, rc).X, 0);
  EXPECT_DOUBLE_EQ(pane->PointToValue(c, 20, rc), 100);
  EXPECT_DOUBLE_EQ(pane->PointToValue(c, 94, rc), 0);
  // Without the title line the inset is the 5 % alone.
  canvas_->SetDSPTitleMode(2);
  EXPECT_FLOAT_EQ(pane->ValueToPoint(c, -1, 0, 100, rc).Y, 6);
}

TEST_F(ModelTest, MergeGroupsShareAndWidenTheirRange) {
  canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
  CContent* a = Line("A", 0, 1, {10, 20});
  CContent* b = Line("B", 0, 1, {15, 40});
  CContent* c = Line("C", 0, 0, {1, 2});
  Render();
  // Contents of group 1 share one scale from the lowest minimum to the highest maximum: 10..20 and
  // 15..40 give 10..40 for both. "C", with merge number 0, keeps its own 1..2 although it is in
  // the same pane.
  EXPECT_DOUBLE_EQ(a->GetMaxValue(), 40);
  EXPECT_DOUBLE_EQ(b->GetMinValue(), 10);
  EXPECT_DOUBLE_EQ(c->GetMaxValue(), 2);
  EXPECT_DOUBLE_EQ(c->GetMinValue(), 1);

  const struct {
    double v, min, max;
  } flat[] = {{100, 90, 110}, {30, 25, 35}, {0, -100, 100}, {-7, -8, -6}, {2, 1, 3}};
  // A range of zero height would leave nothing to scale by, so a flat group is widened evenly on
  // both sides. The amount depends on the value: 10 for 100, 5 for 30 and 1 for 2; zero gets 100,
  // and the negative value gets 1.
  for (const auto& f : flat) {
    CContent member(CONTENT_LINE, canvas_->GetXAxis(), "M", "m");
    member.m_dScaleMax = member.m_dScaleMin = f.v;
    CMergeMan group;
    // The group keeps the address of a member that lives on the stack, so it refers to its members
    // without owning them.
    group.m_arMembers.Add(&member);
    group.CalcMinMax();
    EXPECT_DOUBLE_EQ(group.m_dMin, f.min) << f.v;
    EXPECT_DOUBLE_EQ(group.m_dMax, f.max) << f.v;
  }
}

TEST_F(ModelTest, BothSidesDrawTheSecondScaleOnTheLeft) {
  for (int merged = 0; merged < 2; ++merged) {
    SCOPED_TRACE(merged);
    canvas_ = std::make_unique<CCanvas>(nullptr);
    canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_BOTH);
    // The loop variable serves twice, as the flag and as the merge number: 0 leaves the two lines
    // apart and 1 puts both in group 1.
    CContent* a = Line("A", 0, merged, {10, 20});
    CContent* b = Line("B", 0, merged, {1000, 3000});
    Render();
    EXPECT_EQ(a->m_nYDSP, YAXIS_RIGHT);
    // Unmerged, the second content gets the left scale. Merged, it has no side of its own (-1),
    // and a question for the left scale is answered with the shared one, as the equal texts below
    // show.
    EXPECT_EQ(b->m_nYDSP, merged ? -1 : YAXIS_LEFT);
    const CRect pane = a->GetSubCanvas()->m_rcPane;
    const CPoint at(pane.left + 10, pane.top + pane.Height() / 2);
    if (merged) EXPECT_EQ(canvas_->GetYYValue(at, 1), canvas_->GetYYValue(at, 0));
    else EXPECT_NE(canvas_->GetYYValue(at, 1), canvas_->GetYYValue(at, 0));
  }
}

TEST_F(ModelTest, TitleModeOneOnATimeAxisWithoutCursorKeyDrawsNothing) {
  canvas_->SetXAxisType(XAXIS_TIME, 4, YAXIS_RIGHT);
  CContent* c = canvas_->AddContent(CONTENT_LINE, "A", "Price", 0, 0, 0);
  canvas_->SetSubCanvasTitle(0, "Title");
  canvas_->AddSubCanvasTitle(0, "a", RGB(255, 0, 0));
  CSubCanvas* pane = canvas_->GetSubCanvas(0);
  EXPECT_EQ(pane->m_cTitleMode, '1');
  // No layout has run yet, so the rectangle is given by hand; otherwise an empty one could be the
  // reason that nothing is drawn.
  pane->m_rcInner = CRect(0, 0, 300, 100);
  auto g = Graph();
  Clear();
  pane->DrawTitle(g.get());
  EXPECT_EQ(Ink(), 0);
  // With keys and a cursor the title line shows.
  c->AddPoint(MakeDateTime(4, 20240102, 930), 10, "", 0, 0, 0);
  canvas_->SetChartChange(0, 1);
  Render();
  // Render has laid the pane out again and set its own rectangle, so the hand-made one is put
  // back. The Clear after it wipes the rendered chart, so that the count covers the title alone.
  pane->m_rcInner = CRect(0, 0, 300, 100);
  Clear();
  pane->DrawTitle(g.get());
  EXPECT_GT(Ink(), 20);
  // Title mode 1 of the canvas draws no titles at all.
  canvas_->SetDSPTitleMode(1);
  Clear();
  CDC dc;
  dc.Attach(dc_);
  canvas_->DrawSubCanvasTitle(&dc);
  // A CDC deletes the handle it still holds when it is destroyed. Detaching leaves the DC to the
  // fixture, which uses it again and deletes it in TearDown.
  dc.Detach();
  EXPECT_EQ(Ink(), 0);
}

TEST_F(ModelTest, RangesOfContents) {
  canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
  CContent* a = Line("A", 0, 0, {10, 20, 15});
  a->CalcMinMax();
  EXPECT_DOUBLE_EQ(a->m_dScaleMin, 10);
  EXPECT_DOUBLE_EQ(a->m_dScaleMax, 20);
  const struct {
    double v, min, max;
  } flat[] = {{300, 250, 350}, {100, 90, 110}, {0, -100, 100}, {3, 2, 4}, {-50, -51, -49}};
  // Each flat line has merge number 0, so the earlier ones in the same pane don't affect its
  // range. 300 is widened by 50 and 100 by 10, while -50 is widened by just 1: a negative value
  // isn't treated like its positive twin.
  for (const auto& f : flat) {
    CContent* c = Line("F", 0, 0, {f.v, f.v});
    c->CalcMinMax();
    EXPECT_DOUBLE_EQ(c->m_dScaleMin, f.min) << f.v;
    EXPECT_DOUBLE_EQ(c->m_dScaleMax, f.max) << f.v;
    EXPECT_EQ(c->m_bFullScan, 1);
  }
  // A merged flat content keeps its flat range; its group widens.
  CContent* m = Line("M", 1, 1, {300, 300});
  Render();
  EXPECT_DOUBLE_EQ(m->m_dScaleMin, 300);
  EXPECT_DOUBLE_EQ(m->m_dScaleMax, 300);
  // Of a merged content, m_dScaleMin and m_dScaleMax hold its own range while GetMinValue and
  // GetMaxValue answer for the group. Code that places values on the scale needs the getters.
  EXPECT_DOUBLE_EQ(m->GetMinValue(), 250);
  EXPECT_DOUBLE_EQ(m->GetMaxValue(), 350);
  // Histograms keep their zero line inside.
  for (auto [lo, hi, wantLo, wantHi] : {std::tuple{5.0, 10.0, 0.0, 10.0}, std::tuple{-10.0, -5.0, -10.0, 0.0}}) {
    CContent* h = canvas_->AddContent(CONTENT_HISTOGRAM, "H", "h", 2, 0, 0);
    h->AddPoint(1, lo, "", 0, 0, 0);
    h->AddPoint(2, hi, "", 0, 0, 0);
    h->CalcMinMax();
    // This second step follows CalcMinMax and works on the range it found. Bars of 5 and 10 end
    // with 0..10, and bars of -10 and -5 with -10..0, so they have a base line to stand on.
    h->AfterCaclMinMax();
    EXPECT_DOUBLE_EQ(h->m_dScaleMin, wantLo);
    EXPECT_DOUBLE_EQ(h->m_dScaleMax, wantHi);
  }
}

TEST_F(ModelTest, AScrollExaminesOnlyTheKeysThatCameIn) {
  canvas_->SetXAxisType(XAXIS_TIME, 0, YAXIS_RIGHT);
  CContent* c = canvas_->AddContent(CONTENT_LINE, "A", "a", 0, 0, 0);
  for (int i = 0; i < 100; ++i) {
    // The view will show the last 20 keys, 80 to 99. The maximum at 85 and the minimum at 90 lie
    // inside it, while the higher value at 78 waits just outside to the left.
    const double y = i == 85 ? 90 : i == 90 ? 10 : i == 78 ? 95 : 50;
    c->AddPoint(20240101 + i, y, "", 0, 0, 0);
  }
  CContent* d = canvas_->AddContent(CONTENT_LINE, "D", "d", 1, 0, 0);
  for (int i = 0; i < 100; ++i) d->AddPoint(20240101 + i, i == 84 ? 90 : i == 86 ? 10 : 50, "", 0, 0, 0);
  canvas_->SetChartChange(0, 1);
  // Set before the layout, so that the slots are laid out for 20 keys.
  canvas_->m_nViewCount = 20;
  auto* axis = static_cast<CXAxisTime*>(canvas_->GetXAxis());
  axis->LayoutSlots(0, 400);
  c->CalcMinMax();
  EXPECT_EQ(c->m_nTakenPoints, 20);  // the first range is a full scan
  EXPECT_DOUBLE_EQ(c->m_dScaleMax, 90);
  // Left by 3: keys 77..80 come in, the extremes stay in view.
  ASSERT_EQ(axis->ScrollBy(-3), 1);
  axis->LayoutSlots(0, 400);
  c->CalcMinMax();
  // The view is now 77..96. The range found before still holds, so just the three new keys and
  // their neighbour 80 are examined, four instead of twenty.
  EXPECT_EQ(c->m_nTakenPoints, 4);
  EXPECT_DOUBLE_EQ(c->m_dScaleMax, 95);  // key 78 came in
  // Right by 3: the maximum at key 78 leaves the view, so the view is scanned again.
  ASSERT_EQ(axis->ScrollBy(3), 1);
  axis->LayoutSlots(0, 400);
  c->CalcMinMax();
  // Back at 80..99 the old maximum of 95 is out of view. What the next highest value is can't be
  // told from the stored range, so a partial scan would be wrong and all 20 keys are read again.
  EXPECT_EQ(c->m_nTakenPoints, 20);
  EXPECT_DOUBLE_EQ(c->m_dScaleMax, 90);
  // Right by 3 once more: at the end, nothing moves.
  EXPECT_EQ(axis->ScrollBy(3), 0);
  // Right by 3 with the extremes inside: the keys last - 3 .. last.
  ASSERT_EQ(axis->ScrollBy(-10), 1);
  // The view is 70..89 and this is the second content's first range, hence a full scan. Its
  // extremes at 84 and 86 stay inside when the view moves to 73..92, so the next calculation
  // examines just keys 89 to 92.
  d->CalcMinMax();
  EXPECT_EQ(d->m_nTakenPoints, 20);
  ASSERT_EQ(axis->ScrollBy(3), 1);
  d->CalcMinMax();
  EXPECT_EQ(d->m_nTakenPoints, 4);
  EXPECT_DOUBLE_EQ(d->m_dScaleMax, 90);
  EXPECT_DOUBLE_EQ(d->m_dScaleMin, 10);
}

// The search answers the last point at or before x: 29.9 gives index 1, the point at 20. It is
// held at both ends, so 5 gives the first point and 99 the last; the result alone doesn't tell
// that x was out of range. An empty content gives null.
TEST_F(ModelTest, FindPointByX) {
  canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
  CContent* c = canvas_->AddContent(CONTENT_LINE, "A", "a", 0, 0, 0);
  int index = -7;
  EXPECT_EQ(c->FindPoint(5.0, index), nullptr);
  for (double x : {10.0, 20.0, 30.0, 40.0, 50.0}) c->AddPoint(x, x / 10, "", 0, 0, 0);
  const struct {
    double x;
    int index;
  } cases[] = {{5, 0}, {10, 0}, {15, 0}, {20, 1}, {29.9, 1}, {30, 2}, {41, 3}, {50, 4}, {99, 4}};
  for (const auto& k : cases) {
    ASSERT_NE(c->FindPoint(k.x, index), nullptr) << k.x;
    EXPECT_EQ(index, k.index) << k.x;
  }
}

TEST_F(ModelTest, CrossLineTexts) {
  canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
  CContent* c = canvas_->AddContent(CONTENT_LINE, "A", "Line", 0, 0, 0);
  c->AddPoint(0, 10, "", 0, 0, 0);
  c->AddPoint(2, 20, "", 0, 0, 0);
  canvas_->SetChartChange(0, 1);
  Render();
  CXAxisBase* axis = canvas_->GetXAxis();
  CString text;
  c->GetTextData(1, text);
  EXPECT_TRUE(text.IsEmpty());  // no cursor yet
  // The column halfway between the points.
  int mid = axis->m_rcAxis.left;
  while (axis->PixelToValue(mid) < 1) ++mid;
  axis->SetCursorPos(mid, 10);
  const double x = axis->PixelToValue(mid);
  c->GetTextData(1, text);
  // The pixel found may lie a little past 1, so the expected value is worked out for its true x.
  // The line through (0, 10) and (2, 20) rises 5 per unit, and at x = 1 this gives 20 - 5 = 15.
  EXPECT_EQ(text, CString(" Line ") + FormatValue(20 + (x - 2) * 5, 0, 1, 0, TRUE, ""));
  axis->SetCursorPos(axis->m_rcAxis.left + (axis->m_rcAxis.Width()) / 2, 10);
  // Emptied before the call, so that the comparison sees nothing of the text from the previous
  // one.
  text.Empty();
  c->GetTextData(1, text);
  EXPECT_EQ(text, " Line 15");

  // A time key where the content has no point.
  canvas_ = std::make_unique<CCanvas>(nullptr);
  canvas_->SetXAxisType(XAXIS_TIME, 4, YAXIS_RIGHT);
  CContent* p = canvas_->AddContent(CONTENT_LINE, "P", "Price", 0, 0, 0);
  CContent* q = canvas_->AddContent(CONTENT_LINE, "Q", "", 0, 0, 0);
  p->SetPeriod(3, 1);
  p->AddPoint(MakeDateTime(4, 20240102, 930), 1.5, "", 0, 0, 0);
  p->AddPoint(MakeDateTime(4, 20240102, 931), 2.5, "", 0, 0, 0);
  q->AddPoint(MakeDateTime(4, 20240102, 930), 7, "", 0, 0, 0);
  // One decimal; without it the value 2.5 would lose its fraction, as the first line's values do
  // with the default of none.
  p->SetValueInfo(1, 1, 0);
  canvas_->SetChartChange(0, 1);
  Render();
  auto* time = static_cast<CXAxisTime*>(canvas_->GetXAxis());
  // The cursor is put on the second key, 09:31, directly and without a pixel. "P" has a point
  // there. "Q" ends at 09:30, and its earlier value is not carried forward: the text says N/A.
  time->m_nCursorIndex = 1;
  text.Empty();
  p->GetTextData(1, text);
  EXPECT_EQ(text, " Price  2024/01/02 09:31 2.5");
  text.Empty();
  q->GetTextData(0, text);
  EXPECT_EQ(text, " N/A");
}

TEST_F(ModelTest, PointsAndBaseLines) {
  canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
  CContent* c = canvas_->AddContent(CONTENT_LINE, "A", "a", 0, 0, 0);
  // Coordinates are stored rounded to 8 decimals, so a point may not return exactly what was
  // passed in.
  c->AddPoint(1.000000004, 2.123456785, "first", 0, 0, 0);
  EXPECT_DOUBLE_EQ(c->GetPoint(0)->m_dX, 1.0);
  EXPECT_DOUBLE_EQ(c->GetPoint(0)->m_dY, 2.12345679);
  c->InsertPoint(0, 0, 1, "zero", 0, 0, 0);
  // Inserting at index 2 of two points is allowed and appends; an index beyond the count throws.
  // SetPoint is stricter and refuses the count itself, as index 3 of three points shows below.
  c->InsertPoint(2, 5, 9, "end", 0, 0, 0);
  EXPECT_EQ(c->FindPoint("end"), 2);
  EXPECT_EQ(c->FindPoint("END"), -1);
  EXPECT_THROW(c->InsertPoint(9, 0, 0, "", 0, 0, 0), CInvalidArgException*);
  // Sets the point anew instead of changing its numbers, so the text "first" is lost.
  c->SetPoint(1, 3, 4);
  EXPECT_TRUE(c->GetPoint(1)->m_strText.IsEmpty());
  EXPECT_DOUBLE_EQ(c->m_dRunMax, 9);
  EXPECT_THROW(c->SetPoint(3, 0, 0), CInvalidArgException*);
  EXPECT_EQ(c->GetPointCount(), 3);
  c->UpdatePoint(2, 6, 100);
  EXPECT_DOUBLE_EQ(c->m_dRunMax, 9);  // updates leave the running range
  c->SetSize(1);
  EXPECT_EQ(c->GetPointCount(), 1);
  // A candle content stores a plain point.
  CContent* k = canvas_->AddContent(CONTENT_CANDLE, "K", "k", 0, 0, 0);
  // SetPoint accepts existing indexes only, so the empty content is given one slot first. The
  // plain point put there answers its single value as both high and low.
  k->SetSize(1);
  k->SetPoint(0, 1, 7);
  EXPECT_DOUBLE_EQ(k->GetPoint(0)->GetHValue(), 7);
  EXPECT_DOUBLE_EQ(k->GetPoint(0)->GetLValue(), 7);
  // Base lines take keys 1 and 2 and answer 0.
  EXPECT_EQ(c->AddBaseLine(0, 10, RGB(1, 1, 1), 0, 1, 0, "one"), 0u);
  EXPECT_EQ(c->AddBaseLine(1, 20, RGB(2, 2, 2), 1, 2, 1, "two"), 0u);
  ASSERT_EQ(c->m_arBaseLines.GetSize(), 2);
  EXPECT_EQ(c->m_arBaseLines[0]->m_nKey, 1u);
  EXPECT_EQ(c->m_arBaseLines[1]->m_nKey, 2u);
  // The line is found by its key 2, not by its place 1 in the array. The call has no text
  // argument, and the old text stays.
  EXPECT_EQ(c->ChangeBaseLine(2, 0, 30, RGB(3, 3, 3), 2, 3, 0), 0);
  EXPECT_DOUBLE_EQ(c->m_arBaseLines[1]->m_dValue, 30);
  EXPECT_EQ(c->m_arBaseLines[1]->m_strText, "two");
  EXPECT_EQ(c->RemoveBaseLine(1), 1);
  EXPECT_EQ(c->RemoveBaseLine(1), 0);
  EXPECT_EQ(c->AddBaseLine(0, 1, 0, 0, 1, 0, ""), 0u);
  // The array has closed up after the removal, so the places now hold keys 2 and 3. A place kept
  // from before would mean another line, while a key still means the same one.
  EXPECT_EQ(c->m_arBaseLines[1]->m_nKey, 3u);  // keys are not reused
  // The line's action carries one action per base line; a label value makes the label the root.
  auto g = Graph();
  // The caller owns the returned root and, through it, the children. The two children are the base
  // lines with keys 2 and 3.
  std::unique_ptr<CAction> line(c->CreateAction(CRect(0, 0, 100, 100), g.get()));
  ASSERT_NE(dynamic_cast<CContentLine*>(line.get()), nullptr);
  ASSERT_EQ(line->m_arChild.GetSize(), 2);
  EXPECT_NE(dynamic_cast<CBaseLineAction*>(line->m_arChild[0]), nullptr);
  // DBL_MAX as the second value stands for none and leaves the label's second text empty. From now
  // on the line is the label's child, so code that expects the line itself at the root has to look
  // one level down.
  c->SetYData(5, RGB(0, 0, 255), DBL_MAX, '0');
  std::unique_ptr<CAction> labelled(c->CreateAction(CRect(0, 0, 100, 100), g.get()));
  auto* label = dynamic_cast<CContentYdataAction*>(labelled.get());
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->m_strText2.IsEmpty());
  ASSERT_EQ(label->m_arChild.GetSize(), 1);
  EXPECT_NE(dynamic_cast<CContentLine*>(label->m_arChild[0]), nullptr);
  // A candle content's action is its bars, with a child per base line.
  std::unique_ptr<CAction> bars(k->CreateAction(CRect(0, 0, 100, 100), g.get()));
  EXPECT_NE(dynamic_cast<CContentBarAction*>(bars.get()), nullptr);
}

}  // namespace model_test
