// Candle contents: directions, bodies and wicks in pixels, live ticks opening and widening a
// candle, the cross-line text in each language, and body widths.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "miniplot/miniplot.h"

namespace candle_test {

using namespace miniplot;

class CandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput in;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &in, nullptr), Gdiplus::Ok);
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = kW;
    bi.bmiHeader.biHeight = -kH;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bm_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bm_);
    for (int i = 0; i < kW * kH; ++i) bits_[i] = 0xFFFFFF;
    canvas_ = std::make_unique<CCanvas>(nullptr);
  }
  void TearDown() override {
    canvas_.reset();
    SelectObject(dc_, old_);
    DeleteObject(bm_);
    DeleteDC(dc_);
    Gdiplus::GdiplusShutdown(token_);
  }
  uint32_t At(int x, int y) const { return bits_[y * kW + x] & 0xFFFFFF; }
  // Candles (open, close, high, low) on a value axis, x = 0, 1, 2 ..., laid out in a pane.
  CContentCandle* Candles(std::initializer_list<std::array<double, 4>> bars) {
    canvas_->SetXAxisType(XAXIS_VALUE, 0, YAXIS_RIGHT);
    auto* c = static_cast<CContentCandle*>(canvas_->AddContent(CONTENT_CANDLE, "K", "k", 0, 0, 0));
    c->SetColor(RGB(220, 0, 0), RGB(0, 140, 0), 0, 0);
    double x = 0;
    for (const auto& b : bars) c->AddPoint(x++, b[1], "", b[0], b[2], b[3]);
    canvas_->SetChartChange(0, 1);
    CSubCanvas* sub = c->GetSubCanvas();
    sub->m_rcPane = CRect(0, 0, 300, 200);
    sub->m_bIsLast = 1;
    graph_ = std::make_unique<CGDIpGraph>(dc_, RGB(255, 255, 255), canvas_->m_font, RGB(0, 0, 0), 2, 7, YAXIS_RIGHT);
    delete sub->CreateAction(CRect(), graph_.get());
    canvas_->GetXAxis()->m_rcAxis = sub->m_rcPane;
    return c;
  }
  std::unique_ptr<CContentBarAction> Bars(CContentCandle* c) {
    return std::unique_ptr<CContentBarAction>(
        static_cast<CContentBarAction*>(c->CreateActionBase(c->GetSubCanvas()->m_rcInner, graph_.get())));
  }

  static constexpr int kW = 320, kH = 220;
  ULONG_PTR token_ = 0;
  HDC dc_ = nullptr;
  HBITMAP bm_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
  std::unique_ptr<CCanvas> canvas_;
  std::unique_ptr<CGDIpGraph> graph_;
};

TEST(CandleDirectionTest, RisingFallingAndTheTwoDojis) {
  EXPECT_EQ(CContentCandle::Direction(10, 12, 0), 'U');
  EXPECT_EQ(CContentCandle::Direction(12, 10, 0), 'D');
  EXPECT_EQ(CContentCandle::Direction(11, 11, 10), 'U');
  EXPECT_EQ(CContentCandle::Direction(11, 11, 11), 'U');
  EXPECT_EQ(CContentCandle::Direction(11, 11, 12), 'D');
}

TEST_F(CandleTest, BodiesAndWicks) {
  // Rising, falling, a doji after a close of 10, rising to 12 and a doji after it.
  CContentCandle* c = Candles({{10, 12, 13, 9}, {12, 10, 14, 8}, {10, 10, 11, 9}, {11, 12, 13, 10}, {11, 11, 12, 10}});
  auto bars = Bars(c);
  ASSERT_EQ(bars->m_arBars.GetSize(), 5);
  const char kinds[] = {'U', 'D', 'U', 'U', 'D'};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(bars->m_arBars[i].cKind, kinds[i]) << i;
  const _CANDLE_POINTS& up = bars->m_arBars[0];
  EXPECT_LT(up.fClose, up.fOpen);  // the body from row(12) down to row(10)
  EXPECT_LT(up.fHigh, up.fClose);
  EXPECT_GT(up.fLow, up.fOpen);
  const _CANDLE_POINTS& down = bars->m_arBars[1];
  EXPECT_LT(down.fOpen, down.fClose);
  EXPECT_EQ(bars->m_arBars[2].fOpen, bars->m_arBars[2].fClose);

  // Drawn: the rising body is filled, a wick runs above it to the high, nothing below the low.
  bars->Walk(graph_.get());
  const int x = static_cast<int>(up.fX);
  EXPECT_NE(At(x, static_cast<int>((up.fClose + up.fOpen) / 2)), 0xFFFFFFu);
  EXPECT_NE(At(x, static_cast<int>(up.fHigh) + 1), 0xFFFFFFu);
  EXPECT_EQ(At(x, static_cast<int>(up.fLow) + 2), 0xFFFFFFu);
}

TEST_F(CandleTest, AWickOfAHighBelowTheCloseAndOfALowAboveTheOpen) {
  // Open 10, close 12: the high 11 lies inside the body; the low 11 above the open leaves no
  // lower wick.  The third candle stretches the range.
  CContentCandle* c = Candles({{10, 12, 11, 9}, {10, 12, 13, 11}, {10, 12, 20, 0}});
  auto bars = Bars(c);
  const _CANDLE_POINTS& inside = bars->m_arBars[0];
  EXPECT_GT(inside.fHigh, inside.fClose);
  EXPECT_LT(inside.fHigh, inside.fOpen);
  const _CANDLE_POINTS& short_low = bars->m_arBars[1];
  EXPECT_LT(short_low.fLow, short_low.fOpen);
  bars->Walk(graph_.get());
  const int x0 = static_cast<int>(inside.fX), x1 = static_cast<int>(short_low.fX);
  // Below the open: the first candle's wick to its low 9, none under the second.
  EXPECT_NE(At(x0, static_cast<int>(inside.fOpen) + 3), 0xFFFFFFu);
  EXPECT_EQ(At(x1, static_cast<int>(short_low.fOpen) + 3), 0xFFFFFFu);
  // Above the close: no wick over the first (its high is lower), one over the second.
  EXPECT_EQ(At(x0, static_cast<int>(inside.fClose) - 3), 0xFFFFFFu);
  EXPECT_NE(At(x1, static_cast<int>(short_low.fClose) - 3), 0xFFFFFFu);
}

TEST_F(CandleTest, ALiveTickOpensADojiThatLaterTicksWiden) {
  canvas_->SetXAxisType(XAXIS_TIME, 6, YAXIS_RIGHT);
  CContent* c = canvas_->AddContent(CONTENT_CANDLE, "K", "k", 0, 0, 0);
  c->SetPeriod(3, 1);
  ASSERT_EQ(c->UpdateData(20240315, MakeDateTime(6, 20240315, 93000), 3500, 0, 0), 1);
  auto* p = dynamic_cast<CPointCandle*>(c->GetPoint(0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_dOpen, 3500);
  EXPECT_EQ(p->m_dHigh, 3500);
  EXPECT_EQ(p->m_dLow, 3500);
  EXPECT_EQ(p->m_dY, 3500);
  c->UpdateData(20240315, MakeDateTime(6, 20240315, 93020), 3504, 0, 0);
  c->UpdateData(20240315, MakeDateTime(6, 20240315, 93040), 3497, 0, 0);
  c->UpdateData(20240315, MakeDateTime(6, 20240315, 93050), 3501, 0, 0);
  EXPECT_EQ(c->GetPointCount(), 1);
  EXPECT_EQ(p->m_dY, 3501);
  EXPECT_EQ(p->m_dOpen, 3500);
  EXPECT_EQ(p->m_dHigh, 3504);
  EXPECT_EQ(p->m_dLow, 3497);
  EXPECT_EQ(p->GetHValue(), 3504);
  EXPECT_EQ(p->GetLValue(), 3497);
  // The next minute opens a new doji at its first price.
  c->UpdateData(20240315, MakeDateTime(6, 20240315, 93105), 3502, 0, 0);
  ASSERT_EQ(c->GetPointCount(), 2);
  auto* q = dynamic_cast<CPointCandle*>(c->GetPoint(1));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->m_dOpen, 3502);
  EXPECT_EQ(q->m_dHigh, 3502);
}

TEST_F(CandleTest, TheCrossLineTextInEachLanguage) {
  canvas_->SetXAxisType(XAXIS_TIME, 0, YAXIS_RIGHT);
  auto* c = static_cast<CContentCandle*>(canvas_->AddContent(CONTENT_CANDLE, "K", "A", 0, 0, 0));
  c->SetValueInfo(1, 1, 0);
  c->AddPoint(20240314, 3490, "", 3480, 3495, 3470);
  c->AddPoint(20240315, 3512.4, "", 3500, 3520, 3498.2);
  canvas_->SetChartChange(0, 1);
  auto* axis = static_cast<CXAxisTime*>(canvas_->GetXAxis());
  axis->m_nCursorIndex = 1;
  const struct {
    WORD language;
    const char* text;
  } cases[] = {{0x0409, " A C:3,512.4 O:3,500.0 H:3,520.0 L:3,498.2"},
               {0x0009, " A C:3,512.4 O:3,500.0 H:3,520.0 L:3,498.2"},
               {0x0804, " A 收盘:3,512.4 开盘:3,500.0 最高:3,520.0 最低:3,498.2"},
               {0x0412, " A 종:3,512.4 시:3,500.0 고:3,520.0 저:3,498.2"},
               {0x0407, " A "}};  // no text in that language: an empty candle text
  for (const auto& k : cases) {
    CString text;
    c->GetTextDataIn(k.language, 0, text);
    EXPECT_STREQ(text, k.text) << std::hex << k.language;
  }
  // The thread's locale is Chinese; with the time the key's date comes first.
  CString text;
  c->GetTextData(1, text);
  EXPECT_STREQ(text, " A 2024/03/15 收盘:3,512.4 开盘:3,500.0 最高:3,520.0 最低:3,498.2");
  // A key without a candle, and no cursor.
  c->SetPoint(1, 20240316, 1);
  text.Empty();
  c->GetTextData(0, text);
  EXPECT_STREQ(text, " A N/A");
  axis->m_nCursorIndex = -1;
  text.Empty();
  c->GetTextData(0, text);
  EXPECT_STREQ(text, "");
}

TEST_F(CandleTest, TwoHundredCandlesInThreeHundredPixelsAreTwoPixelsWide) {
  CArray<_CANDLE_POINTS, const _CANDLE_POINTS&> bars;
  for (int i = 0; i < 200; ++i) bars.Add(_CANDLE_POINTS{'U', 1.5f * i + 1, 60, 20, 80, 40});
  CContentBarAction many(RGB(255, 0, 0), RGB(0, 0, 255), CRect(0, 0, 300, 100), bars);
  EXPECT_EQ(many.HalfBodyWidth(), 1);
  bars.SetSize(10);
  CContentBarAction few(RGB(255, 0, 0), RGB(0, 0, 255), CRect(0, 0, 300, 100), bars);
  EXPECT_EQ(few.HalfBodyWidth(), 14);
  // One candle alone: its body is 2 h wide plus its outline.
  bars.SetSize(1);
  bars[0] = _CANDLE_POINTS{'U', 150, 60, 20, 80, 40};
  CContentBarAction one(RGB(255, 0, 0), RGB(0, 0, 255), CRect(0, 0, 4, 100), bars);
  auto graph = std::make_unique<CGDIpGraph>(dc_, RGB(255, 255, 255), canvas_->m_font, RGB(0, 0, 0), 2, 7, YAXIS_RIGHT);
  one.Walk(graph.get());
  EXPECT_EQ(one.HalfBodyWidth(), 1);
  EXPECT_NE(At(149, 50), 0xFFFFFFu);
  EXPECT_NE(At(151, 50), 0xFFFFFFu);
  EXPECT_EQ(At(147, 50), 0xFFFFFFu);
  EXPECT_EQ(At(153, 50), 0xFFFFFFu);
}

TEST_F(CandleTest, SetPointStoresAPlainPoint) {
  CContentCandle* c = Candles({{10, 12, 13, 9}, {12, 10, 14, 8}});
  c->SetPoint(1, 1, 11);
  CPointBase* p = c->GetPoint(1);
  EXPECT_EQ(dynamic_cast<CPointCandle*>(p), nullptr);
  EXPECT_EQ(p->GetHValue(), 11);
  EXPECT_EQ(p->GetLValue(), 11);
  // It draws as a doji at its value.
  auto bars = Bars(c);
  ASSERT_EQ(bars->m_arBars.GetSize(), 2);
  EXPECT_EQ(bars->m_arBars[1].fOpen, bars->m_arBars[1].fClose);
  EXPECT_EQ(bars->m_arBars[1].fHigh, bars->m_arBars[1].fLow);
}

}  // namespace candle_test
