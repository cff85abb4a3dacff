// The trading cell types drawn into a memory bitmap and read back pixel by pixel, and a
// grid of them written to screenshots/tablekit for people to look at.
#include <gtest/gtest.h>

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "tablekit/celltypes.h"
#include "tablekit/ugctrl.h"

namespace {

void EnsureApp() {
  static bool done = [] {
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return true;
  }();
  ASSERT_TRUE(done);
}

// The language resources with the badge text, loaded once for the whole run.
void EnsureKitres() {
  static HINSTANCE kitres = [] {
    HINSTANCE h = ::LoadLibrary("kitres.dll");
    if (h) AfxSetResourceHandle(h);
    return h;
  }();
  ASSERT_NE(kitres, nullptr);
}

// A white 32-bit canvas with a memory DC on it.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_.CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap_ = ::CreateDIBSection(dc_.GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = ::SelectObject(dc_.GetSafeHdc(), bitmap_);
    dc_.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
  }
  ~Canvas() {
    ::SelectObject(dc_.GetSafeHdc(), old_);
    ::DeleteObject(bitmap_);
  }
  CDC* dc() { return &dc_; }
  COLORREF At(int x, int y) { return dc_.GetPixel(x, y); }
  // Pixels of one colour in [x1, x2) x [y1, y2).
  int Count(COLORREF c, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) n += At(x, y) == c;
    return n;
  }
  int Count(COLORREF c) { return Count(c, 0, 0, w_, h_); }
  // Length of the run of colour c along row y, starting at the first such pixel.
  int Run(COLORREF c, int y, int* start = nullptr) {
    int x = 0;
    while (x < w_ && At(x, y) != c) ++x;
    if (start) *start = x;
    int n = 0;
    while (x + n < w_ && At(x + n, y) == c) ++n;
    return n;
  }

 private:
  int w_, h_;
  CDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

class CellTypeDraw : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApp(); }
  const TIV_AFX_DATA& afx = TIV_AFX_DATA::GetData();
  RECT cellRect{0, 0, 200, 22};
};

// ---- Bar graph ------------------------------------------------------------------------

TEST_F(CellTypeDraw, BarGraphWithoutAUsableValueStaysWhite) {
  BAR_GRAPH_RANGE range{1, 10};
  struct Case {
    const char* name;
    double value;
    bool withRange;
    bool withParam;
  } cases[] = {
      {"largest double", DBL_MAX, true, true}, {"NaN", std::nan(""), true, true},
      {"infinity", INFINITY, true, true},      {"no range", 5, false, true},
      {"no record", 5, true, false},
  };
  for (const Case& c : cases) {
    Canvas canvas(200, 22);
    canvas.dc()->FillSolidRect(0, 0, 200, 22, RGB(9, 9, 9));
    BAR_GRAPH_DATA data{0, c.value, 0, 2, c.withRange ? &range : nullptr};
    CUGCell cell;
    if (c.withParam) cell.SetParam(reinterpret_cast<LONG_PTR>(&data));
    CBarGraphType type;
    type.OnDraw(canvas.dc(), &cellRect, 0, 0, &cell, 0, 0);
    EXPECT_EQ(canvas.Count(RGB(255, 255, 255)), 200 * 22) << c.name;
  }
}

TEST_F(CellTypeDraw, BarGraphColoursFollowTheReference) {
  BAR_GRAPH_RANGE range{0, 3};
  struct Case {
    double value;
    COLORREF bar;
    COLORREF text;
  } cases[] = {{-3, BARGRAPH_FALL_BAR, afx.clrTextDown}, {3, BARGRAPH_RISE_BAR, afx.clrTextUp}};
  for (const Case& c : cases) {
    Canvas canvas(200, 22);
    BAR_GRAPH_DATA data{1, c.value, 0, 0, &range};
    CUGCell cell;
    cell.SetParam(reinterpret_cast<LONG_PTR>(&data));
    CBarGraphType type;
    type.InitBarGraphType(1, 0);
    type.OnDraw(canvas.dc(), &cellRect, 0, 0, &cell, 0, 0);
    // |value| is the maximum: the bar fills the width between the top and bottom rows.
    EXPECT_EQ(canvas.Run(c.bar, 1), 200) << c.value;
    EXPECT_EQ(canvas.Count(c.bar, 0, 0, 200, 1), 0);
    EXPECT_GT(canvas.Count(c.text), 0) << c.value;
    const COLORREF other = c.text == afx.clrTextUp ? afx.clrTextDown : afx.clrTextUp;
    EXPECT_EQ(canvas.Count(other), 0);
  }
}

TEST_F(CellTypeDraw, BarGraphLengthByScaleMode) {
  struct Case {
    int scale;
    double value, minimum, maximum;
    int expected;  // pixels of the 200-pixel cell
  } cases[] = {
      {0, 50, 0, 100, 100},   {0, 100, 0, 100, 200}, {0, 1, 0, 1000, 1},  // a fraction of a pixel
      {1, 5, 10, 100, 1},     {1, 10, 10, 100, 20},  {1, 55, 10, 100, 110},
      {1, 100, 10, 100, 200}, {2, 80, 0, 100, 1},
      // Empty ranges: a one-pixel bar (maximum 0), the floor (one value).
      {0, 3, 0, 0, 1},        {1, 7, 7, 7, 20},
  };
  for (const Case& c : cases) {
    Canvas canvas(200, 22);
    BAR_GRAPH_RANGE range{c.minimum, c.maximum};
    // A reference above 1e-7 keeps the bar even when the range is empty.
    BAR_GRAPH_DATA data{0, c.value, 0.5, 0, &range};
    CUGCell cell;
    cell.SetParam(reinterpret_cast<LONG_PTR>(&data));
    CBarGraphType type;
    type.InitBarGraphType(0, c.scale);
    EXPECT_EQ(type.BarLength(data, 200), c.expected) << c.scale << " " << c.value;
    type.OnDraw(canvas.dc(), &cellRect, 0, 0, &cell, 0, 0);
    int start = -1;
    EXPECT_EQ(canvas.Run(BARGRAPH_RISE_BAR, 1, &start), c.expected) << c.scale << " " << c.value;
    EXPECT_EQ(start, 0);
  }
}

TEST_F(CellTypeDraw, BarGraphTextStaysInsideTheCell) {
  BAR_GRAPH_RANGE range{0, 1e9};
  for (int direction : {0, 1}) {
    Canvas canvas(200, 22);
    BAR_GRAPH_DATA data{direction, 1e9, 1, 2, &range};
    CUGCell cell;
    cell.SetParam(reinterpret_cast<LONG_PTR>(&data));
    CBarGraphType type;
    type.OnDraw(canvas.dc(), &cellRect, 0, 0, &cell, 0, 0);
    // A bar of the full width; the number is pulled back 5 pixels inside the edge.
    EXPECT_EQ(canvas.Run(BARGRAPH_RISE_BAR, 1), 200);
    const COLORREF black = afx.clrTextSteady;
    EXPECT_GT(canvas.Count(black), 0);
    if (direction == 0)
      EXPECT_EQ(canvas.Count(black, 195, 0, 200, 22), 0);
    else
      EXPECT_EQ(canvas.Count(black, 0, 0, 5, 22), 0);
  }
}

TEST_F(CellTypeDraw, BarGraphWithNothingToScalePrintsOnlyTheNumber) {
  BAR_GRAPH_RANGE range{0, 0};
  Canvas canvas(200, 22);
  BAR_GRAPH_DATA data{0, 0, 0, 0, &range};
  CUGCell cell;
  cell.SetParam(reinterpret_cast<LONG_PTR>(&data));
  CBarGraphType type;
  type.InitBarGraphType(1, 0);
  type.OnDraw(canvas.dc(), &cellRect, 0, 0, &cell, 0, 0);
  EXPECT_EQ(canvas.Count(BARGRAPH_RISE_BAR) + canvas.Count(BARGRAPH_FALL_BAR), 0);
  EXPECT_GT(canvas.Count(afx.clrTextSteady, 5, 0, 30, 22), 0);
  EXPECT_EQ(canvas.Count(afx.clrTextSteady, 0, 0, 5, 22), 0);
}

// ---- Single candle --------------------------------------------------------------------

class CandleDraw : public CellTypeDraw {
 protected:
  static constexpr COLORREF kRise = RGB(230, 10, 10), kFall = RGB(10, 10, 230), kBack = RGB(250, 250, 240);
  // Draws the record into a 100 x 21 cell: centre (50, 10).
  void Draw(Canvas& canvas, const SINGLE_CANDLE_DATA& d, int current = 0) {
    CUGCell cell;
    cell.SetBackColor(kBack);
    cell.SetHBackColor(RGB(200, 200, 255));
    std::memcpy(cell.AllocExtraMem(sizeof d), &d, sizeof d);
    CSingleCandleType type;
    type.SetCandelColor(kRise, kFall);
    RECT r{0, 0, 100, 21};
    type.OnDraw(canvas.dc(), &r, 0, 0, &cell, 0, current);
  }
};

TEST_F(CandleDraw, ColoursAndDefaultColoursOfTheType) {
  CSingleCandleType type;
  EXPECT_EQ(type.GetRiseColor(), afx.clrTextUp);
  EXPECT_EQ(type.GetFallColor(), afx.clrTextDown);
}

TEST_F(CandleDraw, RisingDayBodyAndWickAroundThePreviousClose) {
  Canvas canvas(100, 21);
  // Previous close 1000, window 950..1050 (range 100 over 100 pixels).
  SINGLE_CANDLE_DATA d{990, 1040, 980, 1020, 20, 0, 0, '1', 1};
  Draw(canvas, d);
  EXPECT_EQ(canvas.At(50, 0), CANDLE_AXIS_COLOR);
  EXPECT_EQ(canvas.At(1, 1), kBack);
  // Body from open (x 40) to current (x 70), rows 5..14.
  int start = -1;
  EXPECT_EQ(canvas.Run(kRise, 6, &start), 30);
  EXPECT_EQ(start, 40);
  EXPECT_EQ(canvas.Count(kRise), 30 * 10 + 30);
  // Wick row: low (x 30) to high (x 90).
  EXPECT_EQ(canvas.Run(kRise, 10, &start), 60);
  EXPECT_EQ(start, 30);
  EXPECT_EQ(canvas.Count(kFall), 0);
}

TEST_F(CandleDraw, UnchangedDayIsARisingTick) {
  Canvas canvas(100, 21);
  SINGLE_CANDLE_DATA d{1000, 1000, 1000, 1000, 0, 0, 0, '1', 1};
  Draw(canvas, d);
  // The tick covers the axis at the centre, rows 5..14.
  EXPECT_EQ(canvas.Count(kRise), 10);
  EXPECT_EQ(canvas.Count(kRise, 50, 5, 51, 15), 10);
  EXPECT_EQ(canvas.At(50, 0), CANDLE_AXIS_COLOR);
}

TEST_F(CandleDraw, FallingWhenCurrentIsBelowOpen) {
  Canvas canvas(100, 21);
  SINGLE_CANDLE_DATA d{1020, 1030, 990, 1010, 10, 0, 0, '1', 1};
  Draw(canvas, d);
  EXPECT_GT(canvas.Count(kFall), 0);
  EXPECT_EQ(canvas.Count(kRise), 0);
}

TEST_F(CandleDraw, IncompleteRecordsDrawTheAxisOnly) {
  struct Case {
    const char* name;
    SINGLE_CANDLE_DATA d;
  } cases[] = {
      {"inactive S", {990, 1040, 980, 1020, 20, 0, 0, 'S', 0}},
      {"inactive 4", {990, 1040, 980, 1020, 20, 0, 0, '4', 0}},
      {"current above high", {990, 1000, 980, 1020, 20, 0, 0, '1', 1}},
      {"current below low", {990, 1040, 980, 970, 20, 0, 0, '1', 1}},
      // Previous close 0 and no limits: nothing to scale against.
      {"zero range", {0, 0, 0, 0, 0, 0, 0, '1', 1}},
  };
  for (const Case& c : cases) {
    Canvas canvas(100, 21);
    Draw(canvas, c.d, 1);
    EXPECT_EQ(canvas.Count(kRise) + canvas.Count(kFall), 0) << c.name;
    EXPECT_EQ(canvas.Count(CANDLE_AXIS_COLOR), 21) << c.name;
    EXPECT_EQ(canvas.At(1, 1), RGB(200, 200, 255)) << c.name;
  }
  // Too little extra memory is no record either.
  Canvas canvas(100, 21);
  CUGCell cell;
  std::memset(cell.AllocExtraMem(20), 0, 20);
  CSingleCandleType type;
  RECT r{0, 0, 100, 21};
  type.OnDraw(canvas.dc(), &r, 0, 0, &cell, 0, 0);
  EXPECT_EQ(canvas.Count(CANDLE_AXIS_COLOR), 21);
}

TEST_F(CandleDraw, ActiveSAndNegativePricesAreDrawn) {
  Canvas canvas(100, 21);
  // Negative prices are shifted by the lowest; the previous close stays at the centre.
  SINGLE_CANDLE_DATA d{-20, 10, -30, 0, 10, 0, -100, 'S', 1};
  Draw(canvas, d);
  EXPECT_GT(canvas.Count(kRise), 0);
}

// ---- Price-level memo -----------------------------------------------------------------

struct MemoRecord {
  int count;
  int reserved[21];
  COLORREF colors[4];
};
static_assert(sizeof(MemoRecord) == 26 * 4);

TEST_F(CellTypeDraw, MemoCountOneColoursOnlyTheBackground) {
  Canvas canvas(40, 30);
  MemoRecord rec{1, {}, {RGB(1, 200, 1), RGB(2, 2, 200), RGB(3, 3, 3), RGB(4, 4, 4)}};
  CUGCell cell;
  cell.SetParam(reinterpret_cast<LONG_PTR>(&rec));
  CHokaMemoType type;
  RECT r{0, 0, 40, 30};
  type.OnDraw(canvas.dc(), &r, 0, 0, &cell, 0, 0);
  EXPECT_EQ(canvas.Count(RGB(1, 200, 1)), 40 * 30);
}

TEST_F(CellTypeDraw, MemoStripesAndQuadrantsLeaveTheGap) {
  const COLORREF white = afx.clrGridCellBack;
  MemoRecord rec{3, {}, {RGB(1, 1, 1), RGB(2, 2, 2), RGB(30, 60, 90), RGB(40, 80, 120)}};
  CUGCell cell;
  cell.SetParam(reinterpret_cast<LONG_PTR>(&rec));
  CHokaMemoType type;
  type.SetGap(2);
  RECT r{0, 0, 40, 30};
  {
    Canvas canvas(40, 30);
    type.OnDraw(canvas.dc(), &r, 0, 0, &cell, 0, 0);
    // Three stripes of 10 rows: 8 coloured, 2 of gap.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(canvas.Count(RGB(30, 60, 90), 0, i * 10, 40, i * 10 + 8), 40 * 8) << i;
      EXPECT_EQ(canvas.Count(white, 0, i * 10 + 8, 40, i * 10 + 10), 40 * 2) << i;
    }
  }
  {
    rec.count = 4;
    Canvas canvas(40, 30);
    type.OnDraw(canvas.dc(), &r, 0, 0, &cell, 0, 0);
    // Quadrants split at (20, 15) with a 2-pixel cross of background.
    EXPECT_EQ(canvas.Count(RGB(40, 80, 120)), 40 * 30 - 2 * 30 - 2 * 40 + 4);
    EXPECT_EQ(canvas.Count(white, 20, 0, 22, 30), 60);
    EXPECT_EQ(canvas.Count(white, 0, 15, 40, 17), 80);
  }
  {
    rec.count = 2;
    type.SetView(1);
    Canvas canvas(40, 30);
    type.OnDraw(canvas.dc(), &r, 0, 0, &cell, 0, 0);
    // Bands of 15 rows: 13 in colour 1, then 13 in colour 2.
    EXPECT_EQ(canvas.Count(RGB(1, 1, 1)), 40 * 13);
    EXPECT_EQ(canvas.Count(RGB(2, 2, 2), 0, 15, 40, 28), 40 * 13);
  }
  {
    rec.count = 0;  // no levels: background only, no division by the count
    Canvas canvas(40, 30);
    type.OnDraw(canvas.dc(), &r, 0, 0, &cell, 0, 0);
    EXPECT_EQ(canvas.Count(white), 40 * 30);
  }
}

// ---- News badge -----------------------------------------------------------------------

TEST_F(CellTypeDraw, NewsBadgeTextComesFromTheStringTable) {
  EnsureKitres();
  EXPECT_STREQ(CNewsViewType::GetBadgeText(), "新");
}

TEST_F(CellTypeDraw, NewsBadgeOnlyForTheLabelOne) {
  EnsureKitres();
  const COLORREF back = RGB(240, 250, 240);
  for (const char* label : {"1", "1 ", "0", ""}) {
    Canvas canvas(60, 20);
    CUGCell cell;
    cell.SetBackColor(back);
    cell.SetHBackColor(RGB(0, 0, 0));
    cell.SetLabelText(label);
    CNewsViewType type;
    RECT r{0, 0, 60, 20};
    type.OnDraw(canvas.dc(), &r, 0, 0, &cell, 1, 1);
    if (std::strcmp(label, "1") != 0) {
      EXPECT_EQ(canvas.Count(back), 60 * 20) << "'" << label << "'";
      continue;
    }
    // A 20 x 20 square centred in the cell, framed, with the white character on it.
    EXPECT_EQ(canvas.Count(back, 0, 0, 20, 20), 400);
    EXPECT_EQ(canvas.Count(back, 40, 0, 60, 20), 400);
    EXPECT_EQ(canvas.At(20, 0), NEWS_BADGE_FRAME);
    EXPECT_EQ(canvas.At(39, 19), NEWS_BADGE_FRAME);
    EXPECT_EQ(canvas.At(21, 1), NEWS_BADGE_FACE);
    EXPECT_GT(canvas.Count(RGB(255, 255, 255), 21, 1, 39, 19), 4);
  }
}

// ---- Screenshot -----------------------------------------------------------------------

class ShotGrid : public CUGCtrl {};

TEST(CellTypeScreens, GridOfTradingCells) {
  EnsureApp();
  EnsureKitres();
  platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
  const std::string dir = "screenshots/tablekit";
  std::filesystem::create_directories(dir);

  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "cells", WS_POPUP | WS_VISIBLE, 40, 40, 620, 250, nullptr,
                            nullptr));
  ShotGrid grid;
  ASSERT_TRUE(grid.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 620, 250), &host, 10));
  CBarGraphType barLeft, barRight;
  barLeft.InitBarGraphType(1, 0);
  barRight.InitBarGraphType(1, 1);
  CSingleCandleType candle;
  CHokaMemoType memo;
  memo.SetGap(2);
  CNewsViewType news;
  const int idLeft = grid.AddCellType(&barLeft), idRight = grid.AddCellType(&barRight);
  const int idCandle = grid.AddCellType(&candle), idMemo = grid.AddCellType(&memo), idNews = grid.AddCellType(&news);

  const int rows = 9;
  grid.SetNumberCols(6);
  grid.SetNumberRows(rows);
  grid.SetDefRowHeight(24);
  const char* titles[] = {"代码", "涨跌", "成交量", "日K", "价位", "新闻"};
  const int widths[] = {80, 130, 130, 120, 50, 50};
  for (int c = 0; c < 6; ++c) {
    grid.QuickSetText(c, -1, titles[c]);
    grid.SetColWidth(c, widths[c]);
  }
  BAR_GRAPH_RANGE changeRange{0, 0}, volumeRange{DBL_MAX, 0};
  std::vector<BAR_GRAPH_DATA> changes(rows), volumes(rows);
  std::vector<MemoRecord> memos(rows);
  for (int r = 0; r < rows; ++r) {
    const double change = (r - 4) * 1.25;
    const double volume = 1000.0 * (r * r + 1);
    changeRange.dMax = std::max(changeRange.dMax, std::fabs(change));
    volumeRange.dMin = std::min(volumeRange.dMin, volume);
    volumeRange.dMax = std::max(volumeRange.dMax, volume);
    changes[r] = {0, change, 0, 2, &changeRange};
    volumes[r] = {1, volume, r % 2 ? volume + 1 : 0, 0, &volumeRange};
    CString code;
    code.Format("IF24%02d", r + 1);
    grid.QuickSetText(0, r, code);

    CUGCell cell;
    grid.GetCell(1, r, &cell);
    cell.SetCellType(idLeft);
    cell.SetParam(reinterpret_cast<LONG_PTR>(&changes[r]));
    grid.SetCell(1, r, &cell);
    grid.GetCell(2, r, &cell);
    cell.SetCellType(idRight);
    cell.SetParam(reinterpret_cast<LONG_PTR>(&volumes[r]));
    grid.SetCell(2, r, &cell);

    const int32_t base = 3500;
    const int32_t cur = base + (r - 4) * 30;
    SINGLE_CANDLE_DATA d{base + (r % 3 - 1) * 40, std::max(cur, base) + 60, std::min(cur, base) - 50, cur, cur - base,
                         0,    0,   r == 8 ? 'S' : '1', r == 8 ? 0 : 1};
    grid.GetCell(3, r, &cell);
    cell.SetCellType(idCandle);
    std::memcpy(cell.AllocExtraMem(sizeof d), &d, sizeof d);
    grid.SetCell(3, r, &cell);

    memos[r] = {r % 4 + 1, {}, {RGB(255, 230, 230), RGB(230, 230, 255), RGB(250, 180, 60), RGB(90, 160, 90)}};
    grid.GetCell(4, r, &cell);
    cell.SetCellType(idMemo);
    cell.SetParam(reinterpret_cast<LONG_PTR>(&memos[r]));
    grid.SetCell(4, r, &cell);

    grid.QuickSetCellType(5, r, idNews);
    grid.QuickSetLabelText(5, r, r % 3 == 0 ? "1" : "0");
  }
  grid.RedrawAll();
  host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host.GetSafeHwnd(), dir + "/celltypes.png"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/celltypes.png"));
  // On the screen, across the middle of each row: the change's bar from the cell's left as long
  // as its share of the largest change, pink for a rise and blue for a fall (a pixel for no
  // change); the volume's bar ending at the cell's right, a tenth of the cell for the smallest
  // volume and whole for the largest, blue where the reference lies above it.
  for (int r = 0; r < rows; ++r) {
    SCOPED_TRACE(r);
    for (int col : {1, 2}) {
      RECT cellRect;
      grid.GetCellRect(col, r, &cellRect);
      CRect cell(cellRect);
      grid.m_CUGGrid->ClientToScreen(&cell);
      const int y = cell.CenterPoint().y;
      int first = -1, last = -1;
      COLORREF colour = 0;
      for (int x = cell.left; x < cell.right; ++x) {
        const COLORREF c = platform::test::ReadPixel(x, y);
        if (c != BARGRAPH_RISE_BAR && c != BARGRAPH_FALL_BAR) continue;
        colour = c, last = x, first = first < 0 ? x : first;
      }
      // The change's scale runs from 0, the volume's from a tenth of the cell at the smallest.
      const BAR_GRAPH_DATA& d = col == 1 ? changes[r] : volumes[r];
      const int width = cell.Width() - 1, floor = col == 1 ? 0 : width / 10;
      const double from = col == 1 ? 0 : d.pRange->dMin;
      const double share = (std::fabs(d.dValue) - from) / (d.pRange->dMax - from);
      const int expected = std::max(1, floor + static_cast<int>(share * (width - floor)));
      ASSERT_GE(first, 0) << "a bar in column " << col;
      EXPECT_EQ(colour, d.dReference > d.dValue ? BARGRAPH_FALL_BAR : BARGRAPH_RISE_BAR) << col;
      EXPECT_NEAR(last - first + 1, expected, 3) << col;
      if (col == 1)
        EXPECT_LE(first - cell.left, 2) << "from the left";
      else
        EXPECT_GE(last, cell.right - 4) << "to the right";
    }
  }
  grid.DestroyWindow();
  host.DestroyWindow();
  CWnd::DeleteTempMap();
}

}  // namespace
