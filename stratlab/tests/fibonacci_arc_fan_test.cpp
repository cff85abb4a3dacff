// The Fibonacci arc and fan: where the arcs, rays, level lines and box lie, half or whole
// circles and their labels, hit parts, tips, the property sheets, copies, the defaults and the
// chart-form records in their newest and older versions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fibo_sheet_watcher.h"
#include "pixelcanvas.h"
#include "platform/afxarch.h"
#include "series_fixture.h"
#include "stratlab/tests/own_working_folder.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/fibonacci/fibo_arc_fan_sheets.h"
#include "stratlab/tools/fibonacci/fibonacci_arc.h"
#include "stratlab/tools/fibonacci/fibonacci_fan.h"
#include "platform/testing/raises.h"

namespace fiboarcfantests {

using namespace seriestests;

// Checks the Fibonacci arc and fan by drawing them in this one colour on a 400 x 400 picture and
// looking for its pixels, and also through hit tests, property sheets, stored records and the
// settings file. The fixture sets up the chart, Make places a tool by bar and pixel row, and
// DrawAt draws it at screen points. A second DrawAt with the same points and style erases the
// first, so the drawing tests call it in pairs. Stored, Load and Bytes serve the record test.
constexpr COLORREF kBlue = RGB(20, 60, 200);

std::string Stored(CHelpTool& tool) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    tool.Serialize(ar);
    // Flushes the archive's buffer into the file before its length is taken.
    ar.Close();
  }
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// Takes a copy of the bytes, since the memory file reads from this buffer for as long as the
// archive lives. A record that is cut short raises out of here.
void Load(CHelpTool& tool, std::string bytes) {
  CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  tool.Serialize(ar);
}

// Gives the object's memory as it stands, so the type picks the field width: Bytes<int32_t>(1) is
// four bytes and Bytes<int64_t>(1) eight.
template <class T>
std::string Bytes(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

class FiboArcFanTest : public SeriesTest {
  OwnWorkingFolder ownFolder_;  // the defaults file these cases write is their own
 protected:
  // The pane starts at the origin and is as large as the picture, so pane and picture coordinates
  // are the same. The 40 bars span values from 60 to 179.
  void SetUp() override {
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 400, 400);
    pane_->SetLayoutRects(CRect(0, 0, 400, 400), CRect(), CRect());
    days_ = Days(40);
    std::vector<BarShape> shapes;
    for (int i = 0; i < 40; ++i) shapes.push_back({100.0 + i, 140.0 + i, 60.0 + i, 102.0 + i});
    bars_ = MakeBars(days_, shapes);
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 400, 8);
    chart_->SetSubCanvas(pane_);
    chart_->SetScaleMode(0);
    chart_->CalcRange();
    picture_.Fill(canvas_.GetBackGroundColor());
  }
  void TearDown() override {
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }
  int XOf(int bar) { return X()->GetXOfDateTime(days_[bar]); }
  // Takes rows, not prices, and converts them through the chart, so tests can name the pixels they
  // expect. Colour, levels and labels are set explicitly; the default levels are 38.2, 50 and
  // 61.8.
  template <class Tool>
  std::unique_ptr<Tool> Make(int bar1, int y1, int bar2, int y2) {
    auto tool = std::make_unique<Tool>(pane_);
    tool->SetOwnerChart(chart_);
    tool->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    tool->SetPoints(days_[bar1], chart_->GetValueAtY(y1), days_[bar2], chart_->GetValueAtY(y2));
    tool->Style().lineColor = static_cast<int32_t>(kBlue);
    tool->Levels() = FiboArcFanLevels();
    tool->SetLabelsVisible(1);
    return tool;
  }
  // The screen points replace those given to Make. The drag image is drawn so that repeating it
  // restores the background, which works only if points and style are unchanged between the two
  // calls.
  template <class Tool>
  void DrawAt(Tool& tool, int x1, int y1, int x2, int y2) {
    tool.SetScreenPoints(x1, y1, x2, y2);
    tool.DrawDragImage(&picture_.dc());
  }
  // A point off the picture counts as not blue, so callers may probe past its edges.
  bool Blue(int x, int y) {
    return x >= 0 && y >= 0 && x < picture_.width() && y < picture_.height() && picture_.At(x, y) == kBlue;
  }
  // Blue anywhere within 1 pixel of (x, y).
  bool Near(int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Blue(x + dx, y + dy)) return true;
    return false;
  }
  // Clips the area to the picture first; its right column and bottom row are not counted.
  int Painted(CRect area) {
    area.IntersectRect(&area, CRect(0, 0, picture_.width(), picture_.height()));
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if (Blue(x, y)) ++n;
    return n;
  }
  // The whole picture as text, with the background as dots, so comparing two of them finds a
  // single pixel left behind.
  std::string Blank() { return picture_.Art({{canvas_.GetBackGroundColor(), '.'}}); }

  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;  // owned by the series
  stratlabtest::PixelCanvas picture_{400, 400};
};

TEST_F(FiboArcFanTest, ArcsAreHalfCirclesOfTheLevelsShareOfTheBaseLine) {
  auto arc = Make<CFibonacciArc>(10, 300, 20, 100);
  const std::string blank = Blank();
  // From (100, 300) to (200, 100): radius p x 223.6 / 100.
  DrawAt(*arc, 100, 300, 200, 100);
  EXPECT_TRUE(Near(150, 200)) << "the base line";
  for (double p : {38.2, 50.0, 61.8}) {
    // The base line is 223.6 long, from sides of 100 and 200. The radii come to 85, 111 and 138,
    // so the 38.2 arc tops out at row 215.
    const int r = static_cast<int>(p * 223.6 / 100);
    EXPECT_TRUE(Near(100, 300 - r)) << p << ": the top of an upper half";
    EXPECT_TRUE(Near(100 + r, 299)) << p << ": an end of the half";
    EXPECT_FALSE(Near(100, 300 + r)) << p << ": no lower half";
  }
  DrawAt(*arc, 100, 300, 200, 100);
  EXPECT_EQ(Blank(), blank) << "drawn twice, gone";

  // Whole circles; an end left of the start on the same row gives upper halves; an end below
  // the start lower ones.
  arc->Style().fullCircle = 1;
  DrawAt(*arc, 100, 300, 200, 100);
  // The 38.2 circle is the one to look at: its bottom is at row 385, while that of the 50 circle
  // would be at 411, off the picture.
  EXPECT_TRUE(Near(100, 300 + 85)) << "the 38.2 circle's bottom";
  // Erased before the flag changes, as a half circle would not retrace the whole one.
  DrawAt(*arc, 100, 300, 200, 100);
  arc->Style().fullCircle = 0;
  // The base line is 100 long, so the 50 arc has radius 50, with its top at row 250 and no bottom
  // at 350.
  DrawAt(*arc, 300, 300, 200, 300);
  EXPECT_TRUE(Near(300, 250));
  EXPECT_FALSE(Near(300, 350));
  DrawAt(*arc, 300, 300, 200, 300);
  DrawAt(*arc, 200, 100, 200, 300);
  EXPECT_TRUE(Near(200, 100 + 100));
  // An upper half of radius 100 would reach row 0; row 1 is probed so that all three rows Near
  // looks at are on the picture.
  EXPECT_FALSE(Near(200, 100 - 100 + 1));
}

TEST_F(FiboArcFanTest, LabelsSitAboveUpperAndBelowLowerHalvesWithTheCirclesTopPrice) {
  for (bool lower : {false, true}) {
    // Clears the label of the previous round, which would otherwise be counted in this one.
    picture_.Fill(canvas_.GetBackGroundColor());
    auto arc = lower ? Make<CFibonacciArc>(20, 100, 25, 300) : Make<CFibonacciArc>(20, 300, 25, 100);
    // Starts from zeroed levels and switches on a single one, so that one circle and one label are
    // drawn.
    arc->Levels() = FIBO_LEVELS();
    arc->Levels().show[0] = 1;
    arc->Levels().percent[0] = 50;
    arc->Levels().count = 1;
    arc->Style().showPrice = 0;
    // A real Draw, not the drag image, because it fills the hit list read below.
    arc->Draw(&picture_.dc());
    ASSERT_EQ(arc->HitList().size(), 2u);
    // The second entry is the circle's; its values 4 to 7 are the left, top, right and bottom of
    // the whole circle, even when only half is drawn.
    const CRect full(arc->HitList()[1].v[4], arc->HitList()[1].v[5], arc->HitList()[1].v[6], arc->HitList()[1].v[7]);
    const int x1 = XOf(20), h = picture_.dc().GetTextExtent("50.00%").cy;
    // The strips stop short of the circle's top row and start two rows past its bottom, so the
    // arc's own pixels are not taken for a label.
    const CRect above(x1 - 30, full.top - h, x1 + 30, full.top - 1), below(x1 - 30, full.bottom + 2, x1 + 30, full.bottom + h);
    EXPECT_EQ(Painted(above) > 0, !lower) << lower;
    EXPECT_EQ(Painted(below) > 0, lower) << lower;
    // The price is read at the top row in both rounds, also when the label sits below a lower
    // half.
    EXPECT_EQ(FiboLevelText(arc.get(), 50, full.top, 0, 1), FiboPriceText(arc.get(), arc->YToValue(full.top), 0))
        << "the price of the circle's top row";
  }
}

TEST_F(FiboArcFanTest, ArcHitPartsFollowTheLastDrawing) {
  auto arc = Make<CFibonacciArc>(20, 200, 25, 100);
  EXPECT_EQ(arc->HitTest(CPoint(XOf(20), 200)), nullptr) << "no hit list before the first Draw";
  arc->Draw(&picture_.dc());
  const int x1 = XOf(20), x2 = XOf(25);
  const double d = std::sqrt(double(x2 - x1) * (x2 - x1) + 100.0 * 100);
  // Works out the radius of the 50 level from the base line, whose sides are the five bars' width
  // and 100 rows.
  const int r = static_cast<int>(50 * d / 100);
  // A half circle is not hit at its missing bottom, but a whole one is. The last point is about 17
  // pixels from the centre, inside even the smallest circle, whose radius is at least 38: the
  // inside is no hit.
  const struct {
    int full;
    CPoint at;
    int part;
  } cases[] = {{0, {x1 + 1, 201}, TOOL_HIT_FIRST},      {0, {x2, 102}, TOOL_HIT_SECOND},
               {0, {(x1 + x2) / 2, 150}, TOOL_HIT_BODY}, {0, {x1, 200 - r + 1}, TOOL_HIT_BODY},
               {0, {x1, 200 + r}, TOOL_HIT_NONE},        {1, {x1, 200 + r}, TOOL_HIT_BODY},
               {1, {x1 - 12, 212}, TOOL_HIT_NONE}};
  for (const auto& c : cases) {
    // The flag changes without a new Draw, so the hit test has to read it live while the circles
    // come from the last drawing.
    arc->Style().fullCircle = c.full;
    // Reset, so that a part left from the previous case cannot pass for this one.
    arc->SetHitPart(TOOL_HIT_NONE);
    CDrawObject* hit = arc->HitTest(c.at);
    EXPECT_EQ(hit != nullptr, c.part != TOOL_HIT_NONE) << c.full << " " << c.at.x << "," << c.at.y;
    if (hit) EXPECT_EQ(arc->GetHitPart(), c.part);
  }
  EXPECT_EQ(arc->HitTest(CPoint(x1, 500)), nullptr) << "outside the pane";
}

TEST_F(FiboArcFanTest, TheFanDividesTheBoxInTimeAndPriceAndItsRaysReachThePane) {
  auto fan = Make<CFibonacciFan>(10, 300, 20, 100);
  const std::string blank = Blank();
  DrawAt(*fan, 100, 300, 200, 100);
  // The box is 100 wide, so the levels fall at 138.2, 150 and 161.8; a fraction goes to the next
  // column away from the start.
  for (int x : {139, 150, 162}) EXPECT_TRUE(Blue(x, 120)) << "time level at " << x;
  // Over 200 rows the levels fall at 223.6, 200 and 176.4, again taken away from the start at row
  // 300.
  for (int y : {223, 200, 176}) EXPECT_TRUE(Blue(190, y)) << "price level at " << y;
  // The ray passes (139, 100), 39 columns in 200 rows. At row 10 it has climbed 290 rows and is at
  // 100 + 56.6.
  EXPECT_TRUE(Near(157, 10)) << "the 38.2 time ray cut at the pane's top";
  // The level at row 223 lies 77 rows up at the box's far side, hence 0.77 rows per column: 229
  // rows at column 398, so row 71.
  EXPECT_TRUE(Near(400 - 1 - 1, 300 - static_cast<int>((398 - 100) * 0.77))) << "the 38.2 price ray";
  // Where two lines cross, the second one's pass erases the pixel: the box is checked
  // between the level lines.
  EXPECT_TRUE(Blue(200, 250) && Blue(100, 150) && Blue(180, 100) && Blue(180, 300)) << "the box";
  // Two rows per column: 290 rows up is 145 columns along, at 245.
  EXPECT_TRUE(Near(245, 10)) << "the trend ray";
  DrawAt(*fan, 100, 300, 200, 100);
  EXPECT_EQ(Blank(), blank);

  fan->Style().timeFan = fan->Style().priceFan = 0;
  DrawAt(*fan, 100, 300, 200, 100);
  EXPECT_FALSE(Blue(139, 120));
  EXPECT_FALSE(Blue(190, 223));
  EXPECT_TRUE(Blue(200, 250) && Near(245, 10)) << "only the box and the trend ray";
  // Erased while both flags are still off, so that the second pass retraces exactly what the first
  // drew.
  DrawAt(*fan, 100, 300, 200, 100);
  fan->Style().timeFan = fan->Style().priceFan = 1;
  DrawAt(*fan, 100, 300, 100, 100);
  // With both points in column 100 the ray has no finite slope, yet it must go on past the end row
  // 100.
  EXPECT_TRUE(Blue(100, 20)) << "a vertical trend ray up to the top";
}

TEST_F(FiboArcFanTest, FanHitPartsAndTipFromTheStartPrice) {
  auto fan = Make<CFibonacciFan>(20, 300, 25, 100);
  const int x1 = XOf(20), x2 = XOf(25);
  const struct {
    CPoint at;
    int part;
  } cases[] = {{{x1, 302}, TOOL_HIT_FIRST},
               {{x2 - 1, 100}, TOOL_HIT_SECOND},
               {{x2, 250}, TOOL_HIT_BODY},
               {{(x1 + x2) / 2, CToolObject::PercentPoint(300, 100, 61.8)}, TOOL_HIT_BODY},
               {{x1 - 30, 200}, TOOL_HIT_NONE}};
  for (const auto& c : cases) {
    fan->SetHitPart(TOOL_HIT_NONE);
    // There was no Draw before this: unlike the arc, the fan can be hit from its points alone.
    CDrawObject* hit = fan->HitTest(c.at);
    EXPECT_EQ(hit != nullptr, c.part != TOOL_HIT_NONE) << c.at.x << "," << c.at.y;
    if (hit) EXPECT_EQ(fan->GetHitPart(), c.part);
  }
  fan->BeginDrag(nullptr, X(), x1, 300);
  CString tip;
  int lines = 0;
  fan->GetTipText(&tip, &lines);
  fan->EndDrag(nullptr);
  // One line each for the start, the end and the three levels.
  EXPECT_EQ(lines, 5);
  CString expected, level;
  expected.Format("开始 : %s\n完 : %s\n", FiboPriceText(fan.get(), fan->YToValue(300), 1).GetString(),
                  FiboPriceText(fan.get(), fan->YToValue(100), 1).GetString());
  // Counted from the start row 300, 38.2 % is row 223; counted from the end it would be 176, with
  // another price.
  level.Format("%.2f %% : %.2f\n", 38.2f, fan->YToValue(223));
  EXPECT_EQ(tip.Left(expected.GetLength() + level.GetLength()), expected + level) << "0 % at the start price";
}

TEST_F(FiboArcFanTest, SheetsGiveBackTheirBlocksAndCopiesMoveTheSourceUp) {
  using fibosheettests::FiboSheetWatcher;
  auto fan = Make<CFibonacciFan>(10, 300, 20, 100);
  FiboSheetWatcher<CFiboFanSheet> fanSheets;
  // The script has to be in place before EditProperty, which does not return until the sheet
  // closes.
  fanSheets.Expect([](CFiboFanSheet& sheet) {
    using W = FiboSheetWatcher<CFiboFanSheet>;
    W::Click(W::Page(sheet, 0), 9601, BST_UNCHECKED);
    W::Press(&sheet, IDCANCEL);
  });
  EXPECT_EQ(fan->EditProperty(nullptr), 0);
  // The unchecked box is dropped along with the cancelled sheet.
  EXPECT_EQ(fan->Style().priceFan, 1);
  fanSheets.Expect([](CFiboFanSheet& sheet) {
    using W = FiboSheetWatcher<CFiboFanSheet>;
    W::Click(W::Page(sheet, 0), 9601, BST_UNCHECKED);
    CWnd* values = W::Page(sheet, 1);
    // Field 10022 is the start price and 10023 the end price, as the checks after the sheet show.
    values->SetDlgItemText(10022, "90.5");
    values->SetDlgItemText(10023, "130.25");
    CWnd* ratios = W::Page(sheet, 2);
    ratios->SetDlgItemText(10025, "78.6");
    // Ticking the fourth level with a ratio typed in raises the count from 3 to 4.
    W::Click(ratios, 9603, BST_CHECKED);
    W::Press(&sheet, IDOK);
  });
  EXPECT_EQ(fan->EditProperty(nullptr), 1);
  // Counts the sheets the scripts really met, so an EditProperty that opened none would show.
  EXPECT_EQ(fanSheets.seen, 2);
  EXPECT_EQ(fan->Style().priceFan, 0);
  EXPECT_FLOAT_EQ(fan->GetStartPrice(), 90.5f);
  EXPECT_FLOAT_EQ(fan->GetEndPrice(), 130.25f);
  EXPECT_EQ(fan->Levels().count, 4);

  auto arc = Make<CFibonacciArc>(10, 300, 20, 100);
  FiboSheetWatcher<CFiboArcSheet> arcSheets;
  arcSheets.Expect([](CFiboArcSheet& sheet) {
    using W = FiboSheetWatcher<CFiboArcSheet>;
    W::Click(W::Page(sheet, 0), 9600, BST_CHECKED);
    W::Page(sheet, 1)->SetDlgItemText(10022, "90.5");
    W::Press(&sheet, IDOK);
  });
  EXPECT_EQ(arc->EditProperty(nullptr), 1);
  EXPECT_EQ(arc->Style().fullCircle, 1);
  EXPECT_FLOAT_EQ(arc->GetStartPrice(), 90.5f);

  // Start and offset are taken before the copy, because CopyFrom moves the source. The copy stays
  // at the old price and the source goes up by the offset.
  const float start = arc->GetStartPrice();
  const double offset = arc->GetValueOffset(0.0025f);
  auto* copy = new CFibonacciArc(pane_);  // the series owns it once copied
  copy->CopyFrom(arc.get(), 0.0025f);
  ASSERT_EQ(stock_.HasDrawingTool(copy), 1);
  EXPECT_EQ(copy->GetStartPrice(), start);
  EXPECT_EQ(copy->Style().fullCircle, 1);
  EXPECT_FLOAT_EQ(arc->GetStartPrice(), static_cast<float>(start + offset));
}

TEST_F(FiboArcFanTest, RecordsRoundTripAndOlderVersionsLoad) {
  auto arc = Make<CFibonacciArc>(10, 300, 20, 100);
  auto fan = Make<CFibonacciFan>(10, 300, 20, 100);
  arc->Style().fullCircle = 1;
  fan->Style().timeFan = 0;
  // Pairs each tool with the minor version it stores and with the raw style and levels that should
  // end its record.
  struct Kind {
    CHelpTool* tool;
    int minor;
    std::string style, levels;
  } kinds[] = {
      {arc.get(), 5, std::string(reinterpret_cast<const char*>(&arc->Style()), 28), Bytes(arc->Levels())},
      {fan.get(), 4, std::string(reinterpret_cast<const char*>(&fan->Style()), 20), Bytes(fan->Levels())},
  };
  std::string heads[2];
  for (int k = 0; k < 2; ++k) {
    const Kind& c = kinds[k];
    const std::string bytes = Stored(*c.tool);
    const float endPrice = k == 0 ? arc->GetEndPrice() : fan->GetEndPrice();
    const float startPrice = k == 0 ? arc->GetStartPrice() : fan->GetStartPrice();
    // The order is major, minor, start key, end key, end price, start price, style, levels. The
    // end price comes before the start price.
    const std::string expected = Bytes<int32_t>(1) + Bytes<int32_t>(c.minor) + Bytes<int64_t>(days_[10]) +
                                 Bytes<int64_t>(days_[20]) + Bytes(endPrice) + Bytes(startPrice) + c.style + c.levels;
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(bytes.substr(bytes.size() - expected.size()), expected) << k;
    // What precedes the tool's own fields is kept, to be put in front of the hand-made older
    // records.
    heads[k] = bytes.substr(0, bytes.size() - expected.size());
    std::unique_ptr<CHelpTool> loaded;
    if (k == 0) loaded = std::make_unique<CFibonacciArc>(); else loaded = std::make_unique<CFibonacciFan>();
    Load(*loaded, bytes);
    EXPECT_EQ(Stored(*loaded), bytes) << k;
    // Ten bytes short, the load must raise instead of accepting a partial record.
    EXPECT_TRUE(platform::test::Raises<CArchiveException>([&] { Load(*loaded, bytes.substr(0, bytes.size() - 10)); }));
  }

  // The third word is the weight, 4. The fourth is the arc's circle flag or the fan's time flag,
  // and the fifth the fan's price flag. A 12-byte style ends after the weight.
  const int32_t style[7] = {2, static_cast<int32_t>(RGB(1, 2, 3)), 4, 1, 0, 0, 0};
  auto old = [&](int k, int minor, bool int64Keys, int styleBytes) {
    std::string s = heads[k] + Bytes<int32_t>(1) + Bytes<int32_t>(minor);
    // Older keys are doubles: 20261217.75 must load as 2026121700, with the fraction dropped and
    // two zeros appended.
    s += int64Keys ? Bytes<int64_t>(2026121700) + Bytes<int64_t>(2026121800) : Bytes(20261217.75) + Bytes(20261218.25);
    // No level block follows, so a loader that expected one would run out of bytes.
    return s + Bytes(120.5f) + Bytes(99.25f) + std::string(reinterpret_cast<const char*>(style), styleBytes);
  };
  // The arc: (1, 1) 12-byte style, levels as constructed; (1, 2) 16 bytes with the circle
  // flag; doubles up to (1, 3); the default set up to (1, 4).
  const struct {
    int minor, styleBytes;
    bool int64Keys;
    int fullCircle;
    int levelCount;
  } arcCases[] = {{1, 12, false, 0, 7}, {2, 16, false, 1, 3}, {3, 28, false, 1, 3}, {4, 28, true, 1, 3}};
  for (const auto& c : arcCases) {
    CFibonacciArc older;
    // A marker: it is still 7 after a (1, 1) record, which leaves the levels alone, and becomes 3
    // where the default set is loaded.
    older.Levels().count = 7;
    Load(older, old(0, c.minor, c.int64Keys, c.styleBytes));
    EXPECT_EQ(older.GetStartKey(), 2026121700) << c.minor;
    EXPECT_EQ(older.GetEndKey(), 2026121800) << c.minor;
    EXPECT_EQ(older.GetEndPrice(), 120.5f);
    EXPECT_EQ(older.GetStartPrice(), 99.25f);
    EXPECT_EQ(older.Style().lineWeight, 4);
    EXPECT_EQ(older.Style().fullCircle, c.fullCircle) << c.minor;
    EXPECT_EQ(older.Levels().count, c.levelCount) << c.minor;
  }
  // The fan: (1, 1) 12 bytes with both divisions on; doubles up to (1, 2); the default set
  // up to (1, 3).
  const struct {
    int minor, styleBytes;
    bool int64Keys;
    int timeFan;
  } fanCases[] = {{1, 12, false, 1}, {2, 20, false, 1}, {3, 20, true, 1}};
  for (const auto& c : fanCases) {
    CFibonacciFan older;
    // Cleared first, so that a 1 afterwards can only come from loading.
    older.Style().timeFan = 0;
    older.Levels().count = 7;
    Load(older, old(1, c.minor, c.int64Keys, c.styleBytes));
    EXPECT_EQ(older.GetStartKey(), 2026121700) << c.minor;
    EXPECT_EQ(older.Style().lineWeight, 4);
    EXPECT_EQ(older.Style().timeFan, c.timeFan) << c.minor;
    // The short style has no price flag and gets 1; the 20-byte styles carry a 0 there.
    EXPECT_EQ(older.Style().priceFan, c.styleBytes == 12 ? 1 : 0) << c.minor;
    // Here the oldest version loads the default set too, where the arc's keeps its own levels.
    EXPECT_EQ(older.Levels().count, 3) << c.minor;
  }
}

TEST_F(FiboArcFanTest, TheSeriesMakesThemAndTheDefaultsComeFromTheSettingsFile) {
  std::unique_ptr<CDrawObject> arc(stock_.NewToolObject(TOOL_KIND_FIBO_ARC, pane_, 3));
  std::unique_ptr<CDrawObject> fan(stock_.NewToolObject(TOOL_KIND_FIBO_FAN, pane_, 3));
  // Asserted, because the casts below depend on these types.
  ASSERT_NE(dynamic_cast<CFibonacciArc*>(arc.get()), nullptr);
  ASSERT_NE(dynamic_cast<CFibonacciFan*>(fan.get()), nullptr);
  EXPECT_EQ(static_cast<CFibonacciArc*>(arc.get())->GetName(), CString("Fibonacci Arc"));
  EXPECT_EQ(static_cast<CFibonacciFan*>(fan.get())->GetName(), CString("Fibonacci Fan"));

  const char* file = ".\\AssistToolIniDefine.ini";
  ::WritePrivateProfileString("FIBOARC_SECTION", "fiboarc_lineFull", "1", file);
  ::WritePrivateProfileString("FIBOARC_SECTION", "FIBOFAN_PROPERTY_VAL_0", "23.6", file);
  ::WritePrivateProfileString("FIBOARC_SECTION", "FIBOFAN_PROPERTY_CHK_0", "1", file);
  ::WritePrivateProfileString("FIBOFAN_SECTION", "fibofan_pricediv", "0", file);
  // Both are built while the keys are in the file. The sections are deleted before the checks, so
  // the values must have been read during construction.
  CFibonacciArc madeArc(pane_);
  CFibonacciFan madeFan(pane_);
  ::WritePrivateProfileString("FIBOARC_SECTION", nullptr, nullptr, file);
  ::WritePrivateProfileString("FIBOFAN_SECTION", nullptr, nullptr, file);
  std::remove("AssistToolIniDefine.ini");
  EXPECT_EQ(madeArc.Style().fullCircle, 1);
  EXPECT_EQ(madeArc.Style().showLabels, 1);
  // One value key with its check key set makes a set of one, in place of the default three.
  EXPECT_EQ(madeArc.Levels().count, 1) << "the fan's key names in the arc's section";
  EXPECT_FLOAT_EQ(madeArc.Levels().percent[0], 23.6f);
  EXPECT_EQ(madeFan.Style().priceFan, 0);
  EXPECT_EQ(madeFan.Style().timeFan, 1);
  EXPECT_EQ(madeFan.Levels().count, 3) << "no value key: the default set";
  EXPECT_FLOAT_EQ(madeFan.Levels().percent[2], 61.8f);
}

}  // namespace fiboarcfantests
