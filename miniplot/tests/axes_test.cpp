// The x axes: keys and index maps, slots, scrolling, inserted keys, time labels, value
// ticks and skipped labels; the y axis: unit multipliers, labels on both sides, labels
// near the edges and on the previous tick's row, and no axis without data.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "miniplot/miniplot.h"

namespace axes_test {

using namespace miniplot;

// Gives each test a canvas and a 600 by 300 memory bitmap whose pixels can be read directly
// through bits_. Tests either check the numbers an axis computes or draw an action into the bitmap
// and count or compare pixels.
class AxesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput in;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &in, nullptr), Gdiplus::Ok);
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w_;
    // A negative height makes the bitmap top-down, so row y starts at bits_[y * w_], as At
    // expects.
    bi.bmiHeader.biHeight = -h_;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bm_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bm_);
    Clear();
    canvas_ = std::make_unique<CCanvas>(nullptr);
  }
  void TearDown() override {
    // The canvas goes while GDI+ is still running, and the bitmap is deselected before it is
    // deleted, since GDI does not delete a bitmap that is selected into a DC.
    canvas_.reset();
    SelectObject(dc_, old_);
    DeleteObject(bm_);
    DeleteDC(dc_);
    Gdiplus::GdiplusShutdown(token_);
  }
  void Clear() {
    for (int i = 0; i < w_ * h_; ++i) bits_[i] = 0xFFFFFF;
  }
  std::vector<uint32_t> Pixels() const { return std::vector<uint32_t>(bits_, bits_ + w_ * h_); }
  uint32_t At(int x, int y) const { return bits_[y * w_ + x] & 0xFFFFFF; }
  // Counts the pixels that are not white, so it is meaningful only after Clear. The rectangle is
  // cut to the bitmap, so it may reach past the edges.
  int InkIn(const CRect& r) const {
    int n = 0;
    for (int y = std::max<LONG>(0, r.top); y < std::min<LONG>(h_, r.bottom); ++y)
      for (int x = std::max<LONG>(0, r.left); x < std::min<LONG>(w_, r.right); ++x) n += At(x, y) != 0xFFFFFF;
    return n;
  }
  std::unique_ptr<CGDIpGraph> Graph(int side = YAXIS_RIGHT) {
    return std::make_unique<CGDIpGraph>(dc_, canvas_->m_clrBack, canvas_->m_font, canvas_->m_clrFont,
                                        canvas_->m_nXAxisHeight, canvas_->m_nYAxisWidth, side);
  }
  // Must come before contents are laid out, as it sets the axis type. The tests use 4 digits for
  // keys made of a date and an hour and minute, and 0 for plain dates.
  CXAxisTime* Time(int digits = 4) {
    canvas_->SetXAxisType(XAXIS_TIME, digits, YAXIS_RIGHT);
    return static_cast<CXAxisTime*>(canvas_->GetXAxis());
  }
  CContent* Series(std::initializer_list<double> xs, int pane = 0, int period = 0, int length = 1) {
    CContent* c = canvas_->AddContent(CONTENT_LINE, "S", "s", pane, 0, 0);
    c->SetPeriod(period, length);
    for (double x : xs) c->AddPoint(x, 1, "", 0, 0, 0);
    return c;
  }
  // The ticks of an axis action.
  static std::vector<CVDSPInfo> Ticks(CAction* a) {
    // Copies the ticks, so they stay valid after the action is deleted; an action of another type
    // gives an empty list.
    std::vector<CVDSPInfo> out;
    auto* axis = dynamic_cast<CAxisAction*>(a);
    if (!axis) return out;
    for (INT_PTR i = 0; i < axis->m_arTicks.GetSize(); ++i) out.push_back(axis->m_arTicks[i]);
    return out;
  }

  ULONG_PTR token_ = 0;
  const int w_ = 600, h_ = 300;
  HDC dc_ = nullptr;
  HBITMAP bm_ = nullptr;
  HGDIOBJ old_ = nullptr;
  // The memory belongs to bm_ and is gone once TearDown deletes the bitmap.
  uint32_t* bits_ = nullptr;
  std::unique_ptr<CCanvas> canvas_;
};

// The content's index map as a vector: one entry for each axis key, holding the index of the
// content's point for that key.
std::vector<int> Map(const CContent* c) {
  std::vector<int> out;
  for (INT_PTR i = 0; i < c->m_arIndexMap.GetSize(); ++i) out.push_back(c->m_arIndexMap[i]);
  return out;
}

TEST_F(AxesTest, KeysAreTheUnionAndMapsPointAtOrBefore) {
  CXAxisTime* axis = Time();
  CContent* a = Series({1, 3, 5});
  CContent* b = Series({2, 3, 6}, 1);
  // This gathers the keys of both contents into the axis and builds their maps; the checks below
  // depend on it.
  canvas_->SetChartChange(0, 1);
  ASSERT_EQ(axis->GetKeyCount(), 5);
  std::vector<double> keys;
  for (INT_PTR i = 0; i < axis->m_arKeys.GetSize(); ++i) keys.push_back(axis->m_arKeys[i]);
  EXPECT_EQ(keys, (std::vector<double>{1, 2, 3, 5, 6}));
  // The keys are 1, 2, 3, 5, 6 and this content has points at 1, 3, 5. Key 2 falls back to the
  // point at 1 (index 0) and key 6 to the point at 5 (index 2).
  EXPECT_EQ(Map(a), (std::vector<int>{0, 0, 1, 2, 2}));
  // Key 1 lies before this content's first point at 2 and still maps to index 0.
  EXPECT_EQ(Map(b), (std::vector<int>{0, 0, 1, 1, 2}));
  // Inserting before every key puts it first and rebuilds the maps.
  EXPECT_EQ(axis->InsertKey(0.5, a), 1);
  EXPECT_DOUBLE_EQ(axis->m_arKeys[0], 0.5);
  EXPECT_EQ(Map(a), (std::vector<int>{0, 0, 0, 1, 2, 2}));
  EXPECT_EQ(axis->InsertKey(4, a), 1);
  EXPECT_EQ(axis->GetKeyCount(), 7);
  // The keys were 0.5, 1, 2, 3, 5, 6, so 4 lands between 3 and 5 at index 4.
  EXPECT_DOUBLE_EQ(axis->m_arKeys[4], 4);
  EXPECT_EQ(axis->InsertKey(4, a), 0);  // already a key
  EXPECT_EQ(axis->GetKeyCount(), 7);
}

TEST_F(AxesTest, SlotsRightAnchoredAndFromTheLeft) {
  CXAxisTime* axis = Time(0);
  std::vector<double> xs;
  CContent* c = canvas_->AddContent(CONTENT_LINE, "S", "s", 0, 0, 0);
  // From i = 31 on these numbers are no calendar dates; the slot checks need only increasing keys.
  for (int i = 0; i < 100; ++i) c->AddPoint(20240101 + i, 1, "", 0, 0, 0);
  canvas_->SetChartChange(0, 1);
  canvas_->m_nViewCount = 20;
  const int L = 100, R = 500;
  axis->LayoutSlots(L, R);
  ASSERT_EQ(axis->GetVisibleCount(), 20);
  // 400 pixels shared by 20 visible keys.
  EXPECT_FLOAT_EQ(axis->GetSlotWidth(), 20);
  int first = 0, last = 0;
  axis->GetVisibleRange(first, last);
  EXPECT_EQ(first, 80);
  EXPECT_EQ(last, 99);
  // Anchored at the right, the newest key sits at column 487 and each earlier one 20 pixels
  // further left, which puts key 80 at 487 - 380 = 107.
  EXPECT_FLOAT_EQ(axis->PixelOfPoint(99, 0, CRect()), R - 13);
  EXPECT_FLOAT_EQ(axis->PixelOfPoint(80, 0, CRect()), R - 13 - 19 * 20);
  // The exception is thrown by pointer, in the MFC manner, so the expected type is a pointer too.
  EXPECT_THROW(axis->PixelOfPoint(79, 0, CRect()), CInvalidArgException*);
  // The slot under a column, and its key.
  EXPECT_EQ(axis->FindSlot(R - 13), 19);
  EXPECT_EQ(axis->FindSlot(R - 13 - 20), 18);
  // Column 478 is 11 pixels right of slot 18 at 467. Half a slot is 10, so the nearest slot is 19.
  EXPECT_EQ(axis->FindSlot(R - 13 - 20 + 11), 19);  // past half a slot
  // A column left of the first slot is held at slot 0.
  EXPECT_EQ(axis->FindSlot(0), 0);
  axis->SetCursorPos(R - 13 - 40, 5);
  // Slots count from the first visible key while the cursor index counts all keys: slot 17 plus
  // first key 80 is 97.
  EXPECT_EQ(axis->GetCursorIndex(), 97);
  EXPECT_DOUBLE_EQ(axis->PixelToValue(R - 13), 20240101 + 99);
  EXPECT_FLOAT_EQ(axis->XToPixel(20240101 + 97, CRect()), R - 13 - 40);
  EXPECT_FLOAT_EQ(axis->XToPixel(20240101 + 96.5, CRect()), R - 13 - 40);  // between: the next slot
  // Key 50 is outside the visible keys 80 to 99. XToPixel answers -1 here, where PixelOfPoint
  // throws.
  EXPECT_FLOAT_EQ(axis->XToPixel(20240101 + 50, CRect()), -1);
  // Scrolling at the end moves nothing; to the left it is cut at key 0.
  EXPECT_EQ(axis->ScrollBy(10), 0);
  axis->GetVisibleRange(first, last);
  EXPECT_EQ(last, 99);
  EXPECT_EQ(axis->ScrollBy(-500), 1);
  // The window started at key 80, so of the 500 keys asked for it could move only 80; the sign
  // gives the direction.
  EXPECT_EQ(axis->GetLastScroll(), -80);
  EXPECT_EQ(axis->IsScrolled(), 1);
  // A scroll by nothing also clears the scrolled state left by the previous call.
  EXPECT_EQ(axis->ScrollBy(0), 0);
  EXPECT_EQ(axis->IsScrolled(), 0);
  // Without the right anchor the first key stays in place.
  axis->ScrollBy(30);
  axis->m_bRightAnchored = 0;
  axis->LayoutSlots(L, R);
  axis->GetVisibleRange(first, last);
  EXPECT_EQ(first, 30);
  EXPECT_EQ(last, 49);
  EXPECT_FLOAT_EQ(axis->PixelOfPoint(30, 0, CRect()), L);
  // Dropping the anchor holds for one layout: LayoutSlots has set it again.
  EXPECT_EQ(axis->m_bRightAnchored, 1);
}

TEST_F(AxesTest, FewKeysCutTheViewAndStartFromTheLeft) {
  CXAxisTime* axis = Time(0);
  CContent* c = canvas_->AddContent(CONTENT_LINE, "S", "s", 0, 0, 0);
  for (int i = 0; i < 5; ++i) c->AddPoint(20240101 + i, 1, "", 0, 0, 0);
  canvas_->m_nViewCount = 20;
  canvas_->SetChartChange(0, 1);
  // The requested 20 keys are cut to the 5 that exist.
  EXPECT_EQ(canvas_->GetViewCount(), 5);
  const int L = 100, R = 500;
  axis->LayoutSlots(L, R);
  // Five keys share 400 pixels, so a slot is 80 wide and its half 40. The first key lies at 100 +
  // 1 + 40 = 141 and the second at 221.
  const int half = static_cast<int>(400 / 5) / 2;
  EXPECT_FLOAT_EQ(axis->PixelOfPoint(0, 0, CRect()), L + 1 + half);
  EXPECT_FLOAT_EQ(axis->PixelOfPoint(1, 0, CRect()), L + 1 + half + 80);
  int first = -1, last = -1;
  axis->GetVisibleRange(first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 4);
}

TEST_F(AxesTest, MinuteLabelsByTheSlotWidth) {
  CXAxisTime* axis = Time(4);
  CContent* c = canvas_->AddContent(CONTENT_LINE, "S", "s", 0, 0, 0);
  c->SetPeriod(3, 1);
  for (int day : {20240102, 20240103})
    for (int m = 0; m < 40; ++m) c->AddPoint(MakeDateTime(4, day, 1400 + m), 1, "", 0, 0, 0);
  canvas_->SetChartChange(0, 1);
  auto g = Graph();
  // 80 slots of 12 pixels after the y-axis strip and the 2-pixel gap.
  const int strip = static_cast<int>(2 + g->m_fYAxisWidth);
  // CreateAction also lays out the slots, so ChooseLabelKind must be asked after it and answers
  // for the width of the latest call.
  std::unique_ptr<CAction> action(axis->CreateAction(CRect(0, 0, 80 * 12 + strip + 2, 200), g.get()));
  EXPECT_FLOAT_EQ(axis->GetSlotWidth(), 12);
  int kind = -1, step = -1;
  axis->ChooseLabelKind(&kind, &step);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(step, 10);
  std::vector<std::string> labels;
  for (const CVDSPInfo& t : Ticks(action.get())) labels.push_back(std::string(t.cKind == '1' ? "*" : "") + t.strText.GetString());
  // A star marks a bold tick. The first key of each day shows its date in place of 14:00, and the
  // other labels follow every 10 minutes.
  EXPECT_EQ(labels, (std::vector<std::string>{"*01/02", "14:10", "14:20", "14:30", "*01/03", "14:10", "14:20", "14:30"}));
  EXPECT_EQ(axis->GetCursorIndex(), 79);  // no cursor yet: the last visible key
  // Half-pixel slots fall back to day labels.
  std::unique_ptr<CAction> narrow(axis->CreateAction(CRect(0, 0, 40 + strip + 2, 200), g.get()));
  axis->ChooseLabelKind(&kind, &step);
  EXPECT_EQ(kind, 3);
  // A forced kind above the chosen one wins.
  canvas_->SetForceXDSPKind(4);
  axis->ChooseLabelKind(&kind, &step);
  EXPECT_EQ(kind, 4);
}

TEST_F(AxesTest, DailyLabelsAreMonthsWithBoldYears) {
  CXAxisTime* axis = Time(0);
  CContent* c = canvas_->AddContent(CONTENT_LINE, "S", "s", 0, 0, 0);
  c->SetPeriod(4, 1);
  // The first business day of each week from November 2023 to February 2024.
  std::vector<int> dates;
  for (int ym : {202311, 202312, 202401, 202402})
    for (int d : {1, 8, 15, 22}) dates.push_back(ym * 100 + d);
  for (int d : dates) c->AddPoint(d, 1, "", 0, 0, 0);
  canvas_->SetChartChange(0, 1);
  auto g = Graph();
  const int strip = static_cast<int>(2 + g->m_fYAxisWidth);
  std::unique_ptr<CAction> action(axis->CreateAction(CRect(0, 0, 16 * 5 + strip + 2, 200), g.get()));
  EXPECT_FLOAT_EQ(axis->GetSlotWidth(), 5);
  std::vector<std::string> labels;
  for (const CVDSPInfo& t : Ticks(action.get())) labels.push_back(std::string(t.cKind == '1' ? "*" : "") + t.strText.GetString());
  // A label stands at the first key of each month. The year appears only on the first label and
  // where it changes, and those are the bold ones.
  EXPECT_EQ(labels, (std::vector<std::string>{"*2023/11", "12", "*2024/01", "02"}));
  CString text;
  // Each month has four dates, so key 5 is the second one of December.
  axis->GetValueText(text, static_cast<int>(axis->PixelOfPoint(5, 0, CRect())), FALSE);
  EXPECT_EQ(text, "2023/12/08");
}

TEST_F(AxesTest, ValueAxisAnchorAndMajorLabels) {
  canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
  CContent* c = canvas_->AddContent(CONTENT_LINE, "S", "s", 0, 0, 0);
  c->AddPoint(0, 1, "", 0, 0, 0);
  c->AddPoint(200, 1, "", 0, 0, 0);
  canvas_->SetChartChange(0, 1);
  auto g = Graph();
  std::unique_ptr<CAction> action(canvas_->GetXAxis()->CreateAction(CRect(0, 0, 500, 200), g.get()));
  std::vector<std::string> labels;
  int ticks = 0;
  for (const CVDSPInfo& t : Ticks(action.get())) {
    ++ticks;
    if (!t.strText.IsEmpty()) labels.push_back(t.strText.GetString());
  }
  // The order is that of the tick list: the anchor in the middle of 0 to 200 comes first, then the
  // ticks above it, then those below. The other 16 of the 19 ticks have no text.
  EXPECT_EQ(labels, (std::vector<std::string>{"100", "150", "50"}));
  EXPECT_EQ(ticks, 19);
  // The value of a column, and the middle for a single x value.
  CXAxisBase* axis = canvas_->GetXAxis();
  // One column covers a fraction of a unit, so the middle column meets 100 only roughly.
  EXPECT_NEAR(axis->PixelToValue(axis->m_rcAxis.left + axis->m_rcAxis.Width() / 2), 100, 0.5);
  // With equal limits there is no range to scale by. The value then goes to the middle of the
  // rectangle, 10 + 100 / 2 = 60, and any column reads back as 7.
  axis->m_dMin = axis->m_dMax = 7;
  EXPECT_FLOAT_EQ(axis->XToPixel(7, CRect(10, 0, 110, 10)), 60);
  EXPECT_DOUBLE_EQ(axis->PixelToValue(0), 7);
}

TEST_F(AxesTest, TextAxisLabelsAtTheirValues) {
  canvas_->SetXAxisType(XAXIS_TEXT, 0, YAXIS_RIGHT);
  CContent* c = canvas_->AddContent(CONTENT_LINE, "S", "s", 0, 0, 0);
  c->AddPoint(1, 5, "Call", 0, 0, 0);
  c->AddPoint(2, 6, "Put", 0, 0, 0);
  canvas_->SetChartChange(0, 1);
  auto g = Graph();
  std::unique_ptr<CAction> action(canvas_->GetXAxis()->CreateAction(CRect(0, 0, 400, 200), g.get()));
  const auto ticks = Ticks(action.get());
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(ticks[0].strText, "Call");
  EXPECT_EQ(canvas_->GetXAxis()->m_nSideGap, 100);
  // Positions follow the x values 1 and 2, so the first text stands left of the second.
  EXPECT_LT(ticks[0].fPos, ticks[1].fPos);
}

TEST_F(AxesTest, ALabelOverlappingTheNextBoldOneIsSkipped) {
  auto g = Graph();
  // Draws a tick list on a cleared bitmap and returns all pixels, so two lists can be compared as
  // pictures.
  auto draw = [&](std::vector<CVDSPInfo> ticks) {
    CArray<CVDSPInfo, const CVDSPInfo&> list;
    for (auto& t : ticks) list.Add(t);
    CXAxisAction action(0xFF000000, CRect(0, 0, 600, 250), 1.0, list, 0xFFC0C0C0, 0, 0);
    Clear();
    action.Walk(g.get());
    return Pixels();
  };
  CVDSPInfo normal, bold, far;
  normal.fPos = 100;
  normal.strText = "14:30";
  bold.cKind = '1';
  bold.fPos = 112;
  bold.strText = "01/03";
  far = bold;
  far.fPos = 300;
  // Next to the bold label the normal one is not drawn: only its tick mark is.
  CVDSPInfo mark = normal;
  // The same tick without its text, which gives the picture expected when the label is skipped.
  mark.strText.Empty();
  EXPECT_EQ(draw({normal, bold}), draw({mark, bold}));
  // The counter-check: with the bold label far away the normal one is drawn. Without it the test
  // would also pass if normal labels never appeared.
  EXPECT_NE(draw({normal, far}), draw({mark, far}));
}

TEST_F(AxesTest, YUnitsAndLabelsOnBothSides) {
  canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
  CContent* c = canvas_->AddContent(CONTENT_LINE, "S", "s", 0, 0, 0);
  CSubCanvas* pane = c->GetSubCanvas();
  pane->m_rcPane = CRect(60, 0, 540, 240);
  pane->m_fCharHeight = 13;
  const CRect inner(60, 0, 480, 240);
  const CRect value = pane->ValueRect(inner);
  // Nine characters on a seven-character axis: in hundreds, or thousands by the unit length.
  c->m_dScaleMax = 123456789;
  c->m_dScaleMin = 100000000;
  CYTicks ticks;
  BuildYTicks(c, pane, inner, value, &ticks);
  // 123456789 divided by 100 leaves the seven digits 1234567, which just fit the axis.
  EXPECT_DOUBLE_EQ(ticks.dUnit, 100);
  // BuildYTicks also stores the unit in the content, not only in the ticks.
  EXPECT_DOUBLE_EQ(c->m_dYValueDivisor, 100);
  c->SetYUnitLength(3);
  BuildYTicks(c, pane, inner, value, &ticks);
  EXPECT_DOUBLE_EQ(ticks.dUnit, 1000);
  c->SetUseYUnit(0);
  BuildYTicks(c, pane, inner, value, &ticks);
  EXPECT_DOUBLE_EQ(ticks.dUnit, 1);
  // The unit is switched on again, so the drawing below has a box to show.
  c->SetUseYUnit(1);
  BuildYTicks(c, pane, inner, value, &ticks);
  ASSERT_GT(ticks.arTicks.GetSize(), 3);

  // One scale on both sides: the labels are drawn twice, the box on the left.
  auto both = Graph(YAXIS_BOTH);
  both->m_fYAxisWidth = 60;
  // The second tick list is empty, meaning there is no scale of its own for the other side, so
  // both sides show the first.
  CYAxisAction axis(0xFF000000, 0xFFC0C0C0, CRect(0, 0, 600, 240), 0, 0, ticks, CYTicks());
  Clear();
  axis.Walk(both.get());
  // Both rectangles leave out the 7 columns next to the plot, so that the counts come from the
  // labels and not from the tick marks.
  const int left = InkIn(CRect(0, 0, 53, 240)), right = InkIn(CRect(547, 0, 600, 240));
  EXPECT_GT(left, 50);
  EXPECT_GT(right, 50);
  // The box frame sits on the left above the bottom: a horizontal run of axis colour.
  int boxRun = 0;
  for (int y = 200; y < 240; ++y) {
    int run = 0;
    for (int x = 0; x < 53; ++x) run = At(x, y) == 0 ? run + 1 : run;
    boxRun = std::max(boxRun, run);
  }
  EXPECT_GT(boxRun, 20);
  // On the right side alone there are no labels on the left.
  auto right1 = Graph(YAXIS_RIGHT);
  right1->m_fYAxisWidth = 60;
  CYAxisAction one(0xFF000000, 0xFFC0C0C0, CRect(0, 0, 600, 240), 0, 0, ticks, CYTicks());
  Clear();
  one.Walk(right1.get());
  EXPECT_EQ(InkIn(CRect(0, 0, 50, 240)), 0);
}

TEST_F(AxesTest, LabelsNearTheEdgesAreLeftButTheirTicksDrawn) {
  auto g = Graph(YAXIS_RIGHT);
  g->m_fYAxisWidth = 60;
  CYTicks ticks;
  CVDSPInfo top, middle;
  top.fPos = 3;
  top.strText = "99.5";
  middle.fPos = 120;
  middle.strText = "50.0";
  ticks.arTicks.Add(top);
  ticks.arTicks.Add(middle);
  CYAxisAction axis(0xFF000000, 0xFFC0C0C0, CRect(0, 0, 600, 240), 0, 0, ticks, CYTicks());
  Clear();
  axis.Walk(g.get());
  // The 600-pixel width less the 60-pixel axis, and one more because the edge column is the last
  // inside.
  const int right = 540 - 1;  // the inner right edge
  EXPECT_EQ(At(right + 4, 3), 0u);   // the tick mark
  EXPECT_EQ(InkIn(CRect(right + 7, 0, 600, 12)), 0);  // no label
  EXPECT_GT(InkIn(CRect(right + 7, 110, 600, 130)), 5);
  Gdiplus::RectF r;
  // A text 12 high reaches 6 rows above and below its tick. At row 3 it would start at -3 and is
  // refused; at 6 it starts exactly at 0 and fits; at 235 it would end at 241, past 240.
  EXPECT_EQ(axis.GetLabelRect(CRect(0, 0, 539, 240), 3, 20, 12, 'R', &r), 0);
  EXPECT_EQ(axis.GetLabelRect(CRect(0, 0, 539, 240), 6, 20, 12, 'R', &r), 1);
  EXPECT_EQ(axis.GetLabelRect(CRect(0, 0, 539, 240), 235, 20, 12, 'R', &r), 0);
}

TEST_F(AxesTest, AMinorTickOnThePreviousRowHasNoLabel) {
  canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
  CContent* c = canvas_->AddContent(CONTENT_LINE, "S", "s", 0, 0, 0);
  CSubCanvas* pane = c->GetSubCanvas();
  pane->m_rcPane = CRect(0, 0, 400, 100);
  pane->m_fCharHeight = 0.4f;  // the least label spacing: 2 pixels
  c->m_dScaleMax = 1000;
  c->m_dScaleMin = 0;
  CYTicks ticks;
  const CRect inner(0, 0, 340, 100);
  BuildYTicks(c, pane, inner, pane->ValueRect(inner), &ticks);
  int labels = 0, sameRow = 0;
  for (INT_PTR i = 1; i < ticks.arTicks.GetSize(); ++i) {
    const CVDSPInfo& t = ticks.arTicks[i];
    const CVDSPInfo& prev = ticks.arTicks[i - 1];
    if (!t.strText.IsEmpty()) {
      // The first tick after the anchor is exempt, because it may share the anchor's row and still
      // keep its text.
      ++labels;
      // A direction's first tick follows the anchor; the downward run starts after the upward one.
      if (prev.fPos == t.fPos && i != 1) ADD_FAILURE() << "labelled tick on the previous row at " << t.fPos;
    }
    sameRow += prev.fPos == t.fPos;
  }
  // Shows that ticks did share a row; together with the label count it keeps the loop's check from
  // passing without having tested anything.
  EXPECT_GT(sameRow, 0);
  EXPECT_GT(labels, 0);
}

TEST_F(AxesTest, APaneWithoutDataDrawsNoYAxis) {
  canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
  canvas_->AddContent(CONTENT_LINE, "S", "s", 0, 0, 0);
  auto g = Graph();
  // The pane gets its place from this layout, which is why CreateAction below can be given an
  // empty rectangle.
  canvas_->LayoutSubCanvas(CRect(0, 0, 600, 300), g.get());
  std::unique_ptr<CAction> pane(canvas_->GetSubCanvas(0)->CreateAction(CRect(), g.get()));
  Clear();
  pane->Walk(g.get());
  // The whole bitmap must stay white: without points not even the axis line or its ticks are
  // drawn.
  EXPECT_EQ(InkIn(CRect(0, 0, 600, 300)), 0);
}

}  // namespace axes_test
