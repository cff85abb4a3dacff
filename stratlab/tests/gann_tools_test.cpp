// The Gann fan and Gann line: the fan's nine rays, the line to the pane's edges, placing at 45
// screen degrees by one press and the placement check, hit parts, the anchor check, tips, the
// property sheet's run and rise, the factory and the chart-form records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "legacykit.h"
#include "pixelcanvas.h"
#include "platform/afxarch.h"
#include "series_fixture.h"
#include "tool_sheet_driver.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/fibonacci/fibo_levels.h"
#include "stratlab/tools/gann/gann_fan.h"
#include "stratlab/tools/gann/gann_line.h"
#include "stratlab/tools/gann/gann_sheets.h"
#include "platform/testing/raises.h"

namespace ganntests {

using namespace seriestests;

constexpr COLORREF kBlue = RGB(20, 60, 200);

// Stores the tool into memory and returns the bytes. The archive buffers its output, so it is
// closed before the file's length is read; the file then stands at its end and has to be rewound.
std::string Stored(CGannTool& tool) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    tool.Serialize(ar);
    ar.Close();
  }
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// Takes the bytes by value: CMemFile attaches to a writable buffer without copying it, so the
// string must live until loading is over.
void Load(CGannTool& tool, std::string bytes) {
  CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  tool.Serialize(ar);
}

template <class T>
std::string Bytes(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Exposes the anchors a drag saved.
struct AnchoredFan : CGannFan {
  using CGannFan::CGannFan;
  using CGannFan::m_dSavedValueY1;
  using CGannFan::m_dSavedValueY2;
};

// Puts 120 bars, 8 pixels apart, on a pane as large as picture_, so pane coordinates are also
// picture coordinates. The bars need 960 pixels and the pane has 840, so not all are visible.
class GannToolsTest : public SeriesTest {
 protected:
  static constexpr int kBars = 120;
  void SetUp() override {
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 840, 400);
    pane_->SetLayoutRects(CRect(0, 0, 840, 400), CRect(), CRect());
    days_ = Days(kBars);
    std::vector<BarShape> shapes;
    for (int i = 0; i < kBars; ++i) shapes.push_back({100.0 + i, 140.0 + i, 60.0 + i, 102.0 + i});
    bars_ = MakeBars(days_, shapes);
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 840, 8);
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
  // Builds a tool from bars and pixel rows; the chart turns the rows into prices, so its range
  // must be set by then. The date range spans all the bars, as a tool whose end lies outside it is
  // not hit.
  template <class Tool>
  std::unique_ptr<Tool> Make(int bar1, int y1, int bar2, int y2) {
    auto tool = std::make_unique<Tool>(pane_);
    tool->SetOwnerChart(chart_);
    tool->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    tool->SetPoints(days_[bar1], chart_->GetValueAtY(y1), days_[bar2], chart_->GetValueAtY(y2));
    tool->Style().lineColor = static_cast<int32_t>(kBlue);
    return tool;
  }
  // The outline of screen points (x1, y1) to (x2, y2) on the picture.
  void DrawAt(CGannTool& tool, int x1, int y1, int x2, int y2) {
    // The outline follows these points and not the tool's keys and prices, so a tool made at bars
    // 10 and 20 can be drawn elsewhere. A second call with the same points takes the outline away
    // again.
    tool.SetScreenPoints(x1, y1, x2, y2);
    tool.DrawDragImage(&picture_.dc());
  }
  bool Blue(int x, int y) {
    return x >= 0 && y >= 0 && x < picture_.width() && y < picture_.height() && picture_.At(x, y) == kBlue;
  }

  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;  // owned by the series
  stratlabtest::PixelCanvas picture_{840, 400};
};

TEST_F(GannToolsTest, TheFanHasAFlatterAndASteeperRayPerFactorAndTheOneByOne) {
  // From (100, 300) to (200, 100) the run is 100 and the rise 200. 1 x 3 keeps the end's x and
  // takes a third of the rise: 200 / 3 = 66, y 300 - 66 = 234. 8 x 1 keeps the end's y and takes
  // an eighth of the run: 100 / 8 = 12, x 112. Fractions are dropped.
  const struct {
    int d, e;
    CPoint at;
  } points[] = {{1, 2, {200, 200}}, {1, 3, {200, 234}}, {1, 4, {200, 250}}, {1, 8, {200, 275}},
                {2, 1, {150, 100}}, {3, 1, {133, 100}}, {4, 1, {125, 100}}, {8, 1, {112, 100}}};
  for (const auto& p : points) EXPECT_EQ(GannPoint(p.d, p.e, 100, 300, 200, 100), p.at) << p.d << "x" << p.e;

  auto fan = Make<CGannFan>(10, 300, 20, 100);
  const std::string blank = picture_.Art({{canvas_.GetBackGroundColor(), '.'}});
  DrawAt(*fan, 100, 300, 200, 100);
  for (const auto& p : points) EXPECT_TRUE(Blue(p.at.x, p.at.y)) << p.at.x << "," << p.at.y;
  EXPECT_TRUE(Blue(150, 200)) << "the 1 x 1 ray";
  // The 1 x 1 ray climbs 2 pixels per pixel across: 145 across gives 290 up, y 10. The 1 x 2 ray
  // climbs 1 per pixel and gets there at x 390.
  EXPECT_TRUE(Blue(245, 10)) << "the 1 x 1 ray runs on towards the pane's top";
  EXPECT_TRUE(Blue(390, 10)) << "and so does the 1 x 2 ray";
  EXPECT_TRUE(Blue(500, 200) && Blue(800, 125)) << "the 1 x 8 ray towards the pane's right edge";
  EXPECT_FALSE(Blue(50, 300)) << "nothing behind the start point";
  DrawAt(*fan, 100, 300, 200, 100);
  EXPECT_EQ(picture_.Art({{canvas_.GetBackGroundColor(), '.'}}), blank) << "drawn twice, gone";

  // A level end point: nine equal horizontal rays; an end straight above: vertical steeper rays.
  DrawAt(*fan, 100, 300, 200, 300);
  EXPECT_TRUE(Blue(500, 300));
  EXPECT_FALSE(Blue(500, 299));
  EXPECT_FALSE(Blue(500, 301));
  DrawAt(*fan, 100, 300, 200, 300);
  // With no distance across, any part of it is 0 as well, so the steeper rays and the flatter ones
  // all stay at x 100 and nothing appears to the right.
  DrawAt(*fan, 100, 300, 100, 100);
  EXPECT_TRUE(Blue(100, 50)) << "the steeper rays are vertical";
  EXPECT_FALSE(Blue(300, 300));
  EXPECT_FALSE(Blue(300, 250));
}

TEST_F(GannToolsTest, TheLineRunsToThePanesEdgeAndWithExtendBehindTheStart) {
  for (int extend : {0, 1}) {
    picture_.Fill(canvas_.GetBackGroundColor());
    auto line = Make<CGannLine>(10, 300, 20, 100);
    line->Style().extend = extend;
    DrawAt(*line, 300, 300, 400, 200);
    EXPECT_TRUE(Blue(350, 250));
    EXPECT_TRUE(Blue(590, 10)) << "to the pane's top";
    // This point is 50 pixels left of the start and 50 below it, on the same 45 degree line run
    // backwards.
    EXPECT_EQ(Blue(250, 350), extend == 1) << extend;
    EXPECT_FALSE(Blue(350, 350));
  }
}

TEST_F(GannToolsTest, OnePressPlacesTheEndAt45DegreesWithinTheBars) {
  ASSERT_GE(X()->GetVisibleBarCount(), 100);
  ASSERT_LT(X()->GetVisibleBarCount(), 110);
  EXPECT_EQ(GannInitialBars(X()), 18.0);
  const int start = kBars - 60;
  auto fan = std::make_unique<CGannFan>(pane_);
  fan->SetOwnerChart(chart_);
  fan->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
  // One press sets both points: 18 bars to the right are 18 * 8 = 144 pixels, and the end goes as
  // many pixels up, whatever that is in price.
  ASSERT_EQ(fan->BeginPlace(nullptr, X(), XOf(start), 300), 1);
  EXPECT_EQ(fan->GetStartKey(), days_[start]);
  EXPECT_EQ(fan->GetEndKey(), days_[start + 18]) << "18 bars, 144 pixels";
  EXPECT_EQ(fan->ValueToY(fan->GetEndPrice()), 300 - 144);
  EXPECT_EQ(fan->ValueToY(fan->GetStartPrice()), 300);
  EXPECT_EQ(fan->GetHitPart(), TOOL_HIT_SECOND) << "the drag moves the end point";
  // A press without a drag keeps the 45 degrees.
  fan->BeginDrag(nullptr, X(), XOf(start), 300);
  fan->EndDrag(nullptr);
  EXPECT_EQ(fan->GetEndKey(), days_[start + 18]);

  // Near the mapping's last entry fewer bars fit; the end counts only inside the range.
  int n = 0;
  const LONGLONG* stamps = X()->GetDateTimeList(n);
  const std::vector<LONGLONG> entries(stamps, stamps + n);
  for (LONGLONG rangeTo : {days_.back(), entries.back()}) {
    auto line = std::make_unique<CGannLine>(pane_);
    line->SetOwnerChart(chart_);
    line->SetDateRange(days_.front(), rangeTo, days_.front(), days_.back());
    // Pressed on the sixth entry from the end, which leaves 5 to its right: the end lands on the
    // last entry, 5 * 8 = 40 pixels up. That entry lies past the last bar, so only the wider range
    // accepts it; the height is set either way.
    const int placed = line->BeginPlace(nullptr, X(), X()->GetXOfDateTime(entries[n - 6]), 300);
    EXPECT_EQ(placed, rangeTo == entries.back() ? 1 : 0) << "an end beyond the data is refused";
    EXPECT_EQ(line->ValueToY(line->GetEndPrice()), 300 - 5 * 8);
    if (placed) EXPECT_EQ(line->GetEndKey(), entries.back());
  }

  EXPECT_EQ(GannPlaceCheck(XOf(start), 300, X()), 1);
  EXPECT_EQ(GannPlaceCheck(XOf(kBars - 2), 300, X()), 1) << "one bar to its right";
  EXPECT_EQ(GannPlaceCheck(XOf(0) - 40, 300, X()), 0) << "no bar under the press";
}

TEST_F(GannToolsTest, HitPartsAtThePointsAndOnTheRays) {
  auto fan = Make<CGannFan>(40, 300, 50, 100);
  const CPoint start(XOf(40), 300), end(XOf(50), 100);
  // Half the rise at the end's x, 100 pixels below the end point: on the fan's 1 x 2 ray but far
  // from the single line, so the line must not answer there.
  const CPoint flatter = GannPoint(1, 2, start.x, start.y, end.x, end.y);
  const struct {
    CPoint at;
    int part;
  } cases[] = {{start + CPoint(2, 1), TOOL_HIT_BODY}, {end + CPoint(-1, 2), TOOL_HIT_SECOND},
               {flatter + CPoint(0, 2), TOOL_HIT_BODY}, {start + CPoint(-40, 0), TOOL_HIT_NONE}};
  for (const auto& c : cases) {
    // Cleared first, so the part read afterwards was set by this hit and not by the case before.
    fan->SetHitPart(TOOL_HIT_NONE);
    CDrawObject* hit = fan->HitTest(c.at);
    EXPECT_EQ(hit != nullptr, c.part != TOOL_HIT_NONE) << c.at.x << "," << c.at.y;
    if (hit) EXPECT_EQ(fan->GetHitPart(), c.part);
  }
  auto line = Make<CGannLine>(40, 300, 50, 100);
  EXPECT_NE(line->HitTest(CPoint((start.x + end.x) / 2, 200)), nullptr);
  EXPECT_EQ(line->HitTest(flatter), nullptr);
  // The range now stops at bar 45 while the end is at bar 50. The tool is no longer hit even at
  // its start point, whose bar 40 is still inside.
  line->SetDateRange(days_.front(), days_[45], days_.front(), days_.back());
  EXPECT_EQ(line->HitTest(start), nullptr) << "the end key outside the range";
}

TEST_F(GannToolsTest, ALostAnchorRestoresTheSmallerSavedValueAsTheStartPrice) {
  X()->SetViewIndexRange(0, 98);
  X()->RecalcPositions();
  AnchoredFan fan(pane_);
  fan.SetOwnerChart(chart_);
  fan.SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
  // Row 100 is above row 300, so the start has the higher price; a rising fan could not show that
  // the smaller value is chosen.
  fan.SetPoints(days_[5], chart_->GetValueAtY(100), days_[15], chart_->GetValueAtY(300));  // falling
  fan.SetHitPart(TOOL_HIT_SECOND);
  fan.BeginDrag(nullptr, X(), XOf(15), 300);
  // Saved while both points are in view. The view then starts at bar 20, so bars 5 and 15 are gone
  // and the check falls back on the saved values.
  fan.SaveAnchors(X());
  X()->SetViewIndexRange(20, kBars - 1);
  X()->RecalcPositions();
  int index = 0;
  ASSERT_EQ(fan.CheckAnchorVisible(X(), &index), 0);
  // The smaller value goes to the start whichever point it came from, so the falling fan comes
  // back rising; the keys are not swapped with it.
  EXPECT_FLOAT_EQ(fan.GetStartPrice(), static_cast<float>(std::min(fan.m_dSavedValueY1, fan.m_dSavedValueY2)));
  EXPECT_LT(fan.GetStartPrice(), fan.GetEndPrice());
  EXPECT_EQ(fan.GetStartKey(), days_[5]);
  EXPECT_EQ(fan.GetEndKey(), days_[15]);
}

TEST_F(GannToolsTest, TipsShowTheStartPriceAndTheLinesAngle) {
  auto fan = Make<CGannFan>(10, 300, 20, 100);
  fan->SetScreenPoints(100, 300, 200, 200);
  CString tip;
  int lines = 0;
  fan->GetTipText(&tip, &lines);
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(tip, CString("开始 : ") + FiboPriceText(fan.get(), fan->YToValue(300), 1));
  auto line = Make<CGannLine>(10, 300, 20, 100);
  const struct {
    int y2;
    int angle;
  } cases[] = {{200, 45}, {400, -45}};
  // The angle is that of the screen points, not of prices: 100 across and 100 up is 45, 100 across
  // and 100 down is -45.
  for (const auto& c : cases) {
    line->SetScreenPoints(100, 300, 200, c.y2);
    line->GetTipText(&tip, &lines);
    EXPECT_EQ(lines, 2);
    CString expected;
    expected.Format("开始 : %s\n角度 : %d", FiboPriceText(line.get(), line->YToValue(300), 1).GetString(), c.angle);
    EXPECT_EQ(tip, expected);
  }
}

TEST_F(GannToolsTest, TheSheetMovesTheStartPriceAndSetsTheEndByBars) {
  auto line = Make<CGannLine>(40, 300, 50, 100);
  const float end = line->GetEndPrice();
  CString run, rise;
  using Driver = charttests::SheetDriver<CGannLineSheet>;
  {
    Driver cancel([&](CGannLineSheet& sheet) {
      CWnd* slope = Driver::Page(sheet, 0);
      slope->GetDlgItemText(8065, run);
      slope->GetDlgItemText(8064, rise);
      slope->SetDlgItemText(8065, "12");
      Driver::Press(sheet, IDCANCEL);
    });
    EXPECT_EQ(line->EditProperty(nullptr), 0);
    EXPECT_EQ(cancel.Runs(), 1);
  }
  EXPECT_EQ(run, CString("10")) << "the bars from start to end";
  EXPECT_EQ(rise, legacykit::ConvertDoubleToString(static_cast<double>(end) - line->GetStartPrice(), 1, 0, 2, 0));
  auto answer = [](const char* run, const char* rise) {
    return [run, rise](CGannLineSheet& sheet) {
      CWnd* slope = Driver::Page(sheet, 0);
      slope->SetDlgItemText(8065, run);
      slope->SetDlgItemText(8064, rise);
      Driver::Press(sheet, IDOK);
    };
  };
  {
    Driver ok(answer("10", "0"));
    EXPECT_EQ(line->EditProperty(nullptr), 1);
  }
  EXPECT_FLOAT_EQ(line->GetStartPrice(), end) << "rise 0: start onto the end price";
  EXPECT_EQ(line->GetEndPrice(), end);
  EXPECT_EQ(line->GetEndKey(), days_[50]);
  // Run and rise only pass through the sheet's record; the tool turns them into a key and a price
  // and leaves its own style's run at 0.
  EXPECT_EQ(line->Style().run, 0) << "the tool keeps no slope";

  const struct {
    const char* run;
    LONGLONG key;
  } cases[] = {{"5", days_[45]}, {"-3", days_[37]}, {"200", days_.back()}, {"-200", days_.front()},
               {"1000000000000", days_.back()}, {"-1000000000000", days_.front()}};
  // Bars are counted from the start at bar 40, not from the last end: 5 gives 45, -3 gives 37. 200
  // would be bar 240 and stops at the last day, -200 at the first. The two largest runs do not fit
  // a 32-bit int, so the limit has to apply before any such conversion.
  for (const auto& c : cases) {
    Driver ok(answer(c.run, "2.5"));
    EXPECT_EQ(line->EditProperty(nullptr), 1) << c.run;
    EXPECT_EQ(line->GetEndKey(), c.key) << c.run;
    EXPECT_FLOAT_EQ(line->GetStartPrice(), end - 2.5f);
  }
}

TEST_F(GannToolsTest, RecordsRoundTripAndTheOldestVersionLoads) {
  auto fan = Make<CGannFan>(10, 300, 20, 100);
  auto line = Make<CGannLine>(10, 300, 20, 100);
  line->Style().extend = 1;
  for (CGannTool* tool : {static_cast<CGannTool*>(fan.get()), static_cast<CGannTool*>(line.get())}) {
    const int styleBytes = tool == fan.get() ? 28 : 32;
    const std::string bytes = Stored(*tool);
    const std::string style(reinterpret_cast<const char*>(&tool->Style()), styleBytes);
    // The tool's own part is two ints, two 8-byte keys and two float prices, 32 bytes, followed by
    // 28 bytes of style for the fan or 32 for the line.
    const std::string expected = Bytes<int32_t>(1) + Bytes<int32_t>(2) + Bytes<int64_t>(days_[10]) +
                                 Bytes<int64_t>(days_[20]) + Bytes(tool->GetStartPrice()) + Bytes(tool->GetEndPrice()) + style;
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(bytes.substr(bytes.size() - expected.size()), expected) << styleBytes;
    // What comes before is kept as it is, so that the old record below can be given the same
    // beginning.
    const std::string head = bytes.substr(0, bytes.size() - expected.size());
    std::unique_ptr<CGannTool> loaded;
    if (styleBytes == 28) loaded = std::make_unique<CGannFan>(); else loaded = std::make_unique<CGannLine>();
    Load(*loaded, bytes);
    EXPECT_EQ(Stored(*loaded), bytes);
    EXPECT_EQ(loaded->Style().extend, styleBytes == 32 ? 1 : 0);

    // The second int selects the layout: 2 has whole-number keys, 1 has doubles. Loading drops the
    // fraction and multiplies by 100, so a key ending in 17.75 becomes one ending in 1700. Both
    // kinds take 8 bytes, so the rest lies at the same offsets.
    const std::string old = head + Bytes<int32_t>(1) + Bytes<int32_t>(1) + Bytes(20261217.75) + Bytes(20261218.25) +
                            Bytes(99.5f) + Bytes(120.25f) + style;
    Load(*loaded, old);
    EXPECT_EQ(loaded->GetStartKey(), 2026121700);
    EXPECT_EQ(loaded->GetEndKey(), 2026121800);
    EXPECT_EQ(loaded->GetStartPrice(), 99.5f);
    EXPECT_EQ(loaded->GetEndPrice(), 120.25f);
    EXPECT_TRUE(platform::test::Raises<CArchiveException>([&] { Load(*loaded, bytes.substr(0, bytes.size() - 4)); }));
  }
}

TEST_F(GannToolsTest, TheSeriesMakesThemAndTheDefaultsComeFromTheSettingsFile) {
  std::unique_ptr<CDrawObject> fan(stock_.NewToolObject(TOOL_KIND_GANN_FAN, pane_, 3));
  std::unique_ptr<CDrawObject> line(stock_.NewToolObject(TOOL_KIND_GANN_LINE, pane_, 3));
  ASSERT_NE(dynamic_cast<CGannFan*>(fan.get()), nullptr);
  ASSERT_NE(dynamic_cast<CGannLine*>(line.get()), nullptr);
  EXPECT_EQ(static_cast<CGannFan*>(fan.get())->GetName(), CString("Gann Fan"));
  EXPECT_EQ(static_cast<CGannLine*>(line.get())->GetName(), CString("Gann Line"));
  EXPECT_EQ(static_cast<CToolObject*>(fan.get())->GetHitPart(), TOOL_HIT_BODY);

  // In a folder of its own: the other cases' tools read the program folder's file.
  const std::filesystem::path saved = std::filesystem::current_path();
  const std::filesystem::path own = std::filesystem::temp_directory_path() / ("stratlab_gann_" + std::to_string(::getpid()));
  std::filesystem::create_directories(own);
  // The settings path is relative, so the folder is changed before the first entry is written and
  // stays so until both tools are built, as they read their defaults while being constructed.
  std::filesystem::current_path(own);
  const char* file = ".\\AssistToolIniDefine.ini";
  ::WritePrivateProfileString("GANNLINE_SECTION", "gannline_linecolor", "255", file);
  ::WritePrivateProfileString("GANNLINE_SECTION", "gannline_extend", "1", file);
  ::WritePrivateProfileString("GANNFAN_SECTION", "gannfan_lineweight", "2", file);
  CGannLine madeLine(pane_);
  CGannFan madeFan(pane_);
  ::WritePrivateProfileString("GANNLINE_SECTION", nullptr, nullptr, file);
  ::WritePrivateProfileString("GANNFAN_SECTION", nullptr, nullptr, file);
  // Back to the saved folder before the removal, since some systems refuse to delete a process's
  // current folder. The styles are checked afterwards, from what the tools hold.
  std::filesystem::current_path(saved);
  std::filesystem::remove_all(own);
  EXPECT_EQ(madeLine.Style().lineColor, 255);
  EXPECT_EQ(madeLine.Style().extend, 1);
  EXPECT_EQ(madeFan.Style().lineWeight, 2);
  // The fan's section has only a weight, so its colour falls back to 0; the 255 of the line's
  // section does not reach it.
  EXPECT_EQ(madeFan.Style().lineColor, 0);
}

}  // namespace ganntests
