// Pie contents: sweeps and labels by share, a single slice, pulled-out slices, the legend
// column and the labels of each legend switch, labels wider than their slices.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "miniplot/miniplot.h"

namespace pie_test {

using namespace miniplot;

class PieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput in;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &in, nullptr), Gdiplus::Ok);
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 400;
    bi.bmiHeader.biHeight = -250;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bm_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bm_);
    canvas_ = std::make_unique<CCanvas>(nullptr);
    canvas_->SetXAxisType(XAXIS_PIE, 0, YAXIS_RIGHT);
    graph_ = std::make_unique<CGDIpGraph>(dc_, RGB(255, 255, 255), canvas_->m_font, RGB(0, 0, 0), 2, 7, YAXIS_RIGHT);
  }
  void TearDown() override {
    graph_.reset();
    canvas_.reset();
    SelectObject(dc_, old_);
    DeleteObject(bm_);
    DeleteDC(dc_);
    Gdiplus::GdiplusShutdown(token_);
  }
  struct Slice {
    double explode, value;
    const char* name;
  };
  CContentPie* Pie(std::initializer_list<Slice> slices, int legend = 0, int sw = 0) {
    canvas_->SetLegend(legend);
    canvas_->SetLegendSwitch(sw);
    auto* pie = static_cast<CContentPie*>(canvas_->AddContent(CONTENT_PIE, "P", "p", 0, 0, 0));
    const COLORREF colours[] = {RGB(220, 60, 60), RGB(60, 140, 220), RGB(60, 180, 90), RGB(230, 170, 30)};
    int i = 0;
    for (const Slice& s : slices) pie->AddPoint(s.explode, s.value, s.name, colours[i++ % 4], 0, 0);
    canvas_->SetChartChange(0, 1);  // the pie axis has the contents work out their totals
    return pie;
  }
  // The layout in a 400 x 250 rectangle: 230 high below its 20-pixel top, a 200-pixel circle.
  std::unique_ptr<CAction> Layout(CContentPie* pie) {
    return std::unique_ptr<CAction>(pie->CreateActionBase(CRect(0, 0, 400, 250), graph_.get()));
  }
  template <class T>
  static std::vector<T*> Of(CAction* root) {
    std::vector<T*> out;
    for (INT_PTR i = 0; i < root->m_arChild.GetSize(); ++i)
      if (auto* a = dynamic_cast<T*>(root->m_arChild[i])) out.push_back(a);
    return out;
  }
  static std::string FirstLine(const CString& text) {
    const std::string s(text);
    return s.substr(0, s.find('\n'));
  }

  ULONG_PTR token_ = 0;
  HDC dc_ = nullptr;
  HBITMAP bm_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
  std::unique_ptr<CCanvas> canvas_;
  std::unique_ptr<CGDIpGraph> graph_;
};

TEST_F(PieTest, SweepsAndLabelsByShare) {
  CContentPie* pie = Pie({{0, 30, "A"}, {0, -10, "B"}, {0, 60, "C"}});
  EXPECT_EQ(pie->m_dTotal, 100);
  auto root = Layout(pie);
  const auto slices = Of<CContentPieAction>(root.get());
  const auto labels = Of<CPieTextAction>(root.get());
  ASSERT_EQ(slices.size(), 3u);
  ASSERT_EQ(labels.size(), 3u);
  // Counter-clockwise from three o'clock: negative GDI+ angles.
  const double starts[] = {0, -108, -144}, sweeps[] = {-108, -36, -216};
  const char* first[] = {"30.00%", "10.00%", "60.00%"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(slices[i]->m_dStart, starts[i], 1e-9) << i;
    EXPECT_NEAR(slices[i]->m_dSweep, sweeps[i], 1e-9) << i;
    EXPECT_EQ(FirstLine(labels[i]->m_strText), first[i]);
    EXPECT_FLOAT_EQ(slices[i]->m_fX, 200);
    EXPECT_FLOAT_EQ(slices[i]->m_fY, 135);
    EXPECT_EQ(slices[i]->m_dRadiusX, 100);
  }
  EXPECT_STREQ(labels[1]->m_strText, "10.00%\n(-10)");
  // The labels come after every slice, so that they are drawn over them.
  EXPECT_NE(dynamic_cast<CPieTextAction*>(root->m_arChild[3]), nullptr);
  // The first slice's box: its centre, (300, 135) at 0 degrees, the top (200, 35) at 90.
  EXPECT_FLOAT_EQ(slices[0]->m_fBoxLeft, 200 + 100 * std::cos(108 * 3.14159265358979 / 180));
  EXPECT_FLOAT_EQ(slices[0]->m_fBoxTop, 35);
  EXPECT_FLOAT_EQ(slices[0]->m_fBoxLeft + slices[0]->m_fBoxWidth, 300);
  EXPECT_FLOAT_EQ(slices[0]->m_fBoxTop + slices[0]->m_fBoxHeight, 135);
  // Drawn: the first slice in its colour right above the centre, white outside the circle.
  bits_[0] = 0;
  for (int i = 0; i < 400 * 250; ++i) bits_[i] = 0xFFFFFF;
  root->Walk(graph_.get());
  EXPECT_NE(bits_[100 * 400 + 230] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(bits_[20 * 400 + 20] & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(PieTest, ASingleSliceIsAFullCircleWithItsLabelLeftOfTheCentre) {
  auto root = Layout(Pie({{0, 5, "Only"}}));
  const auto slices = Of<CContentPieAction>(root.get());
  const auto labels = Of<CPieTextAction>(root.get());
  ASSERT_EQ(slices.size(), 1u);
  EXPECT_NEAR(slices[0]->m_dSweep, -360, 1e-9);
  EXPECT_NEAR(labels[0]->m_fX, 200 - 65, 1e-3);
  EXPECT_NEAR(labels[0]->m_fY, 135, 1e-3);
  EXPECT_STREQ(labels[0]->m_strText, "100.00%\n(5)");
  for (int i = 0; i < 400 * 250; ++i) bits_[i] = 0xFFFFFF;
  root->Walk(graph_.get());
  // Filled all round: left, right, top and bottom of the centre.
  for (auto [x, y] : {std::pair{110, 135}, {290, 135}, {200, 45}, {200, 225}}) {
    EXPECT_NE(bits_[y * 400 + x] & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
  }
}

TEST_F(PieTest, AnExplodedSliceMovesATenthOfTheRadius) {
  auto root = Layout(Pie({{0, 50, "A"}, {1, 25, "B"}, {0, 25, "C"}}));
  const auto slices = Of<CContentPieAction>(root.get());
  ASSERT_EQ(slices.size(), 3u);
  // The second slice spans 180..270 degrees: its middle at 225, 10 pixels out.
  const double mid = 225 * 3.14159265358979 / 180;
  EXPECT_FLOAT_EQ(slices[1]->m_fX, 200 + RoundHalfUp(10 * std::cos(mid)));
  EXPECT_FLOAT_EQ(slices[1]->m_fY, 135 - RoundHalfUp(10 * std::sin(mid)));
  EXPECT_FLOAT_EQ(slices[1]->m_fX, 193);
  EXPECT_FLOAT_EQ(slices[1]->m_fY, 142);
  EXPECT_FLOAT_EQ(slices[0]->m_fX, 200);
  EXPECT_FLOAT_EQ(slices[2]->m_fY, 135);
}

TEST_F(PieTest, TheLegendColumnAndTheLabelsOfEachSwitch) {
  // Legend on, switch 0: a column as wide as the longest name and 30, rows a text line apart.
  auto root = Layout(Pie({{0, 40, "A"}, {0, 60, "Total"}}, 1, 0));
  Gdiplus::RectF total, a;
  graph_->MeasureText(&total, "Total", '0');
  graph_->MeasureText(&a, "A", '0');
  ASSERT_GT(total.Width, a.Width);
  const auto rows = Of<CLegendAction>(root.get());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->m_nRight, 400);
  EXPECT_EQ(rows[0]->m_nLeft, static_cast<int>(400 - (total.Width + 30)));
  EXPECT_EQ(rows[0]->m_nTop, 20);
  EXPECT_EQ(rows[1]->m_nTop - rows[0]->m_nTop, static_cast<int>(total.Height));
  EXPECT_STREQ(rows[1]->m_strText, "Total");
  // The circle keeps to the space left of the column.
  const auto slices = Of<CContentPieAction>(root.get());
  EXPECT_LT(slices[0]->m_fX + slices[0]->m_dRadiusX, rows[0]->m_nLeft);
  EXPECT_STREQ(Of<CPieTextAction>(root.get())[0]->m_strText, "40.00%\n(40)");

  const struct {
    int legend, sw;
    const char* label;
  } cases[] = {{1, 1, "40.00%\nA"}, {1, 2, "A\n40"}, {1, 3, ""}, {0, 1, "40.00%\n(40)"}, {0, 0, "40.00%\n(40)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "legend " << c.legend << " switch " << c.sw);
    canvas_->RemoveAllContents();
    auto r = Layout(Pie({{0, 40, "A"}, {0, 60, "Total"}}, c.legend, c.sw));
    EXPECT_TRUE(Of<CLegendAction>(r.get()).empty());  // the column only with switch 0
    EXPECT_STREQ(Of<CPieTextAction>(r.get())[0]->m_strText, c.label);
    EXPECT_EQ(Of<CContentPieAction>(r.get())[0]->m_dRadiusX, 100);
  }
}

TEST_F(PieTest, ALabelWiderThanItsSliceIsLeftOut) {
  // The thin slice just short of twelve o'clock has a box 6 pixels wide.
  auto root = Layout(Pie({{0, 24, "Big"}, {0, 1, "Small"}, {0, 75, "Rest"}}));
  const auto labels = Of<CPieTextAction>(root.get());
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_LT(labels[1]->m_fBoxWidth, 7);
  EXPECT_TRUE(labels[0]->Fits(graph_.get()));
  EXPECT_FALSE(labels[1]->Fits(graph_.get()));
  // Drawn alone, the small slice's label leaves its surroundings untouched.
  for (int i = 0; i < 400 * 250; ++i) bits_[i] = 0xFFFFFF;
  labels[1]->Walk(graph_.get());
  int inked = 0;
  for (int i = 0; i < 400 * 250; ++i) inked += (bits_[i] & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_EQ(inked, 0);
}

TEST_F(PieTest, AllZeroValuesCountAsATotalOfOne) {
  CContentPie* pie = Pie({{0, 0, "A"}, {0, 0, "B"}});
  EXPECT_EQ(pie->m_dTotal, 1);
  auto root = Layout(pie);
  for (CContentPieAction* s : Of<CContentPieAction>(root.get())) EXPECT_EQ(s->m_dSweep, 0);
  EXPECT_THROW(pie->InsertPoint(5, 0, 1, "x", 0, 0, 0), CInvalidArgException*);
}

}  // namespace pie_test
