// The speed-resistance arc and fan: where the arcs, rays, markers and box lie, half or whole
// circles and their labels, hit parts, tips, the chart-form records in their newest and older
// versions, the defaults they start from and the series' factory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pixelcanvas.h"
#include "platform/afxarch.h"
#include "series_fixture.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/speedresistance/speed_resistance_arc.h"
#include "stratlab/tools/speedresistance/speed_resistance_fan.h"
#include "platform/testing/raises.h"

namespace speedresistancetests {

using namespace seriestests;
namespace fs = std::filesystem;

// One colour for lines and labels, matched exactly by the pixel checks. The fixture builds a pane,
// bars and a picture that share the same 400 by 300 coordinates; Make builds a tool on them, Draw
// or DrawAt paints it, and Blue, Near and Painted read the result. A second DrawAt with the same
// settings takes the drawing away again, so a test must not change style or levels in between.
constexpr COLORREF kBlue = RGB(20, 60, 200);
// The leading dot and backslash matter: the profile functions look for a bare file name in the
// Windows folder, not in the working folder where each case keeps its file.
constexpr const char* kFile = ".\\AssistToolIniDefine.ini";

// Serializes the tool into memory and returns the raw record. The archive buffers its output, so
// it is closed before the file's length is taken; read earlier, the end of the record could be
// missing.
std::string Stored(CHelpTool& tool) {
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

// bytes is taken by value because CMemFile works directly on a writable buffer and does not own
// it; the copy lives until the archive is done. A record that ends too early raises
// CArchiveException out of here.
void Load(CHelpTool& tool, std::string bytes) {
  CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  tool.Serialize(ar);
}

// Gives the value's bytes as they lie in memory, which suits plain types only. Callers name the
// integer type so that a 1 takes the four or eight bytes the record has.
template <class T>
std::string Bytes(const T& value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

class SpeedResistanceTest : public SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    savedResources_ = data.hResourceDll;
    if (!data.hResourceDll) {
      const std::string library = fs::path(TIVCHART_PROGRAM).parent_path().string() + "/kitres.dll";
      data.hResourceDll = ::LoadLibrary(library.c_str());
    }
    // The defaults file is read in the working folder: each case has its own.
    saved_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("stratlab_speedres_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Has to come before a test builds its tools, because the constructors that take a pane read
    // their defaults from this folder.
    fs::current_path(dir_);
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 400, 300);
    pane_->SetLayoutRects(CRect(0, 0, 400, 300), CRect(), CRect());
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
    // The chart belongs to the series, so the pane is detached while chart_ is still sure to
    // exist; after SetPriceChart the pointer must not be used.
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    fs::current_path(saved_);
    fs::remove_all(dir_);
    legacykit::TIV_AFX_DATA::GetData().hResourceDll = savedResources_;
    SeriesTest::TearDown();
  }
  int XOf(int bar) { return X()->GetXOfDateTime(days_[bar]); }
  // Builds a tool between two bars at two pixel rows. The rows go through GetValueAtY, since a
  // tool keeps prices and Draw turns them back into rows. Colour and levels are set here, so a
  // case does not depend on the file defaults for them.
  template <class Tool>
  std::unique_ptr<Tool> Make(int bar1, int y1, int bar2, int y2) {
    auto tool = std::make_unique<Tool>(pane_);
    tool->SetOwnerChart(chart_);
    tool->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    tool->SetPoints(days_[bar1], chart_->GetValueAtY(y1), days_[bar2], chart_->GetValueAtY(y2));
    tool->Style().lineColor = static_cast<int32_t>(kBlue);
    tool->Levels() = SpeedResistanceLevels();
    tool->SetLabelsVisible(1);
    return tool;
  }
  // Places the tool by pixels, passing over its dates and prices, so the expected points can be
  // worked out exactly. The drag image is drawn with xor: the same call repeated erases it,
  // provided style, levels and points are unchanged.
  template <class Tool>
  void DrawAt(Tool& tool, int x1, int y1, int x2, int y2) {
    tool.SetScreenPoints(x1, y1, x2, y2);
    tool.DrawDragImage(&picture_.dc());
  }
  bool Blue(int x, int y) {
    return x >= 0 && y >= 0 && x < picture_.width() && y < picture_.height() && picture_.At(x, y) == kBlue;
  }
  // Accepts a hit within one pixel each way to absorb rounding of curves and rays. Used for an
  // absence it is the stricter test, as all nine pixels must be clear.
  bool Near(int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Blue(x + dx, y + dy)) return true;
    return false;
  }
  int Painted(CRect area) {
    area.IntersectRect(&area, CRect(0, 0, picture_.width(), picture_.height()));
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if (Blue(x, y)) ++n;
    return n;
  }
  // Returns the current picture as text, whatever is on it; it is blank only if nothing is drawn
  // there. Comparing two results compares whole pictures.
  std::string Blank() { return picture_.Art({{canvas_.GetBackGroundColor(), '.'}}); }
  // count is kept apart from the rows and has to be worked out again after a change. It counts
  // usable rows and is not the last index: row 3 alone gives 1.
  static void AddRow(FIBO_LEVELS& levels, int row, float ratio) {
    levels.show[row] = 1;
    levels.percent[row] = ratio;
    levels.count = CountFiboLevels(levels);
  }

  fs::path saved_, dir_;
  HINSTANCE savedResources_ = nullptr;
  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;  // owned by the series
  stratlabtest::PixelCanvas picture_{400, 300};
};

TEST_F(SpeedResistanceTest, ArcsAreHalvesOnTheLinesSideOrWholeCircles) {
  auto arc = Make<CSpeedResistanceArc>(10, 200, 16, 120);
  const std::string blank = Blank();
  // From (100, 200) to (160, 120), D = 100: boxes (66, 166)-(133, 233) and (33, 133)-(166, 266).
  const struct {
    const char* what;
    CPoint end;
    int full;
    std::vector<CPoint> on, off;
  } cases[] = {
      {"end above: upper halves", {160, 120}, 0, {{100, 166}, {100, 133}, {132, 199}, {67, 199}, {165, 199}}, {{100, 233}, {100, 266}}},
      {"end below: lower halves", {160, 280}, 0, {{100, 233}, {100, 266}, {132, 201}, {34, 201}}, {{100, 166}, {100, 133}}},
      {"level, end left: upper", {0, 200}, 0, {{100, 166}, {100, 133}}, {{100, 233}, {100, 266}}},
      {"level, end right: lower", {200, 200}, 0, {{100, 233}, {100, 266}}, {{100, 166}, {100, 133}}},
      {"whole circles", {160, 120}, 1, {{100, 166}, {100, 233}, {100, 133}, {100, 266}}, {}},
  };
  for (const auto& c : cases) {
    arc->Style().fullCircle = c.full;
    DrawAt(*arc, 100, 200, c.end.x, c.end.y);
    for (CPoint p : c.on) EXPECT_TRUE(Near(p.x, p.y)) << c.what << " at " << p.x << "," << p.y;
    for (CPoint p : c.off) EXPECT_FALSE(Near(p.x, p.y)) << c.what << " at " << p.x << "," << p.y;
    // Erased with the same fullCircle it was drawn with, before the next case changes it;
    // otherwise parts of the old arcs would remain.
    DrawAt(*arc, 100, 200, c.end.x, c.end.y);
    EXPECT_EQ(Blank(), blank) << c.what << ": drawn twice, gone";
  }
  // A ratio of 100 passes through the end point; an arc beyond 100 is drawn like any other.
  arc->Style().fullCircle = 1;
  arc->Levels() = FIBO_LEVELS();
  AddRow(arc->Levels(), 0, 100);
  AddRow(arc->Levels(), 1, 150);
  DrawAt(*arc, 100, 200, 160, 120);
  // Radius 100 around (100, 200) reaches row 100, column 200 and column 0; radius 150 has its top
  // at 200 - 150 = 50.
  EXPECT_TRUE(Near(100, 100) && Near(200, 200) && Near(1, 200)) << "the 100 circle";
  EXPECT_TRUE(Near(100, 50)) << "the 150 circle's top";
  const CRect endArea(156, 116, 165, 125);
  DrawAt(*arc, 100, 200, 160, 120);
  arc->Levels() = FIBO_LEVELS();
  DrawAt(*arc, 100, 200, 160, 120);
  const int lineOnly = Painted(endArea);
  DrawAt(*arc, 100, 200, 160, 120);
  AddRow(arc->Levels(), 0, 100);
  DrawAt(*arc, 100, 200, 160, 120);
  EXPECT_GT(Painted(endArea), lineOnly) << "the 100 circle runs through the end point";
}

TEST_F(SpeedResistanceTest, TheHitListHoldsTheLineThenEachArcsEndsAndBox) {
  for (bool lower : {false, true}) {
    auto arc = Make<CSpeedResistanceArc>(10, 200, 16, lower ? 280 : 120);
    arc->Draw(&picture_.dc());
    const auto& list = arc->HitList();
    ASSERT_EQ(list.size(), 3u);
    const int x1 = list[0].v[0], y1 = list[0].v[1], x2 = list[0].v[2], y2 = list[0].v[3];
    EXPECT_EQ(x1, XOf(10));
    EXPECT_EQ(x2, XOf(16));
    const double d = std::sqrt(double(x2 - x1) * (x2 - x1) + double(y2 - y1) * (y2 - y1));
    for (int i = 1; i <= 2; ++i) {
      const double f = arc->Levels().percent[i - 1] * d / 100;
      // With d = 100 and 33.33 percent, f is 33.33: 100 - f is cut to 66 and 100 + f to 133. The
      // casts drop the fraction, so the box is not quite centred on the start.
      const CRect box(int(x1 - f), int(y1 - f), int(x1 + f), int(y1 + f));
      const auto& v = list[i].v;
      EXPECT_EQ(CRect(v[4], v[5], v[6], v[7]), box) << lower << " " << i;
      // GDI runs an arc counterclockwise from its first end to its second unless told otherwise:
      // right to left passes over the top, left to right under the bottom. Swapped ends would give
      // the other half.
      const CPoint from = lower ? CPoint(box.left, y1) : CPoint(box.right, y1);
      const CPoint to = lower ? CPoint(box.right, y1) : CPoint(box.left, y1);
      EXPECT_EQ(CPoint(v[0], v[1]), from) << lower << " " << i;
      EXPECT_EQ(CPoint(v[2], v[3]), to) << lower << " " << i;
    }
    arc->Draw(&picture_.dc());
  }
}

TEST_F(SpeedResistanceTest, LabelsStandAboveUpperAndUnderLowerBoxesWithTheTopRowsPrice) {
  // The end level with the start and right of it: lower halves; the line lies on the start's
  // row, clear of the label.
  for (bool lower : {false, true}) {
    picture_.Fill(canvas_.GetBackGroundColor());
    auto arc = lower ? Make<CSpeedResistanceArc>(10, 150, 20, 150) : Make<CSpeedResistanceArc>(20, 150, 10, 150);
    arc->Levels() = FIBO_LEVELS();
    AddRow(arc->Levels(), 0, 50);
    arc->Style().showRatio = 0;
    arc->Draw(&picture_.dc());
    ASSERT_EQ(arc->HitList().size(), 2u);
    const auto& v = arc->HitList()[1].v;
    const CRect box(v[4], v[5], v[6], v[7]);
    const int x1 = arc->HitList()[0].v[0];
    const CString text = FiboPriceText(arc.get(), arc->YToValue(box.top), 0);
    const CSize size = picture_.dc().GetTextExtent(text);
    // The text is centred on the start: with x1 = 80 and a width of 31 it runs from 65 to 96. It
    // begins one row below a lower box and ends right at the top of an upper one, whose top row
    // stays free as the rectangle excludes its bottom edge.
    const CRect place = lower ? CRect(x1 - size.cx / 2, box.bottom + 1, x1 - size.cx / 2 + size.cx, box.bottom + 1 + size.cy)
                              : CRect(x1 - size.cx / 2, box.top - size.cy, x1 - size.cx / 2 + size.cx, box.top);
    // The same text drawn where the label belongs gives the same pixels.
    stratlabtest::PixelCanvas expected(400, 300, canvas_.GetBackGroundColor());
    expected.dc().SetBkMode(TRANSPARENT);
    expected.dc().SetTextColor(kBlue);
    CRect at = place;
    expected.dc().DrawText(text, &at, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    int same = 0, painted = 0;
    for (int y = place.top; y < place.bottom; ++y)
      for (int x = place.left; x < place.right; ++x) {
        if (expected.At(x, y) == kBlue) ++painted;
        if (expected.At(x, y) == picture_.At(x, y)) ++same;
      }
    // Without this, two empty areas would also match pixel for pixel.
    EXPECT_GT(painted, 0);
    EXPECT_EQ(same, place.Width() * place.Height()) << (lower ? "under the lower box" : "above the upper box");
    const CRect otherSide = lower ? CRect(x1 - 30, box.top - size.cy, x1 + 30, box.top - 1)
                                  : CRect(x1 - 30, box.bottom + 2, x1 + 30, box.bottom + size.cy);
    EXPECT_EQ(Painted(otherSide), 0) << lower;

    // Labels off (the switch, or the drag): no text.
    picture_.Fill(canvas_.GetBackGroundColor());
    arc->Style().showLabels = 0;
    arc->Draw(&picture_.dc());
    EXPECT_EQ(Painted(place), 0) << lower;
  }
}

TEST_F(SpeedResistanceTest, ArcHitPartsFollowTheLastDrawing) {
  auto arc = Make<CSpeedResistanceArc>(10, 200, 16, 120);
  EXPECT_EQ(arc->HitTest(CPoint(XOf(10), 200)), nullptr) << "nothing recorded before a Draw";
  arc->Draw(&picture_.dc());
  const auto& line = arc->HitList()[0].v;
  const int x1 = line[0], y1 = line[1], x2 = line[2], y2 = line[3];
  const int top = arc->HitList()[1].v[5], bottom = arc->HitList()[1].v[7];
  // The last point, 12 rows under the start, lies inside the inner circle, whose radius is a third
  // of some 80 pixels or more, and so on no line.
  const struct {
    int full;
    CPoint at;
    int part;
  } cases[] = {{0, {x1 + 1, y1 + 1}, TOOL_HIT_FIRST},
               {0, {x2, y2 + 2}, TOOL_HIT_SECOND},
               {0, {(x1 + x2) / 2, (y1 + y2) / 2}, TOOL_HIT_BODY},
               {0, {x1, top + 1}, TOOL_HIT_BODY},
               {0, {x1, bottom}, TOOL_HIT_NONE},
               {1, {x1, bottom}, TOOL_HIT_BODY},
               {1, {x1, y1 + 12}, TOOL_HIT_NONE}};
  for (const auto& c : cases) {
    // There is no new Draw between the cases: the boxes are those recorded, but fullCircle is read
    // at the test itself. The same point at the box's bottom misses as a half and hits as a whole
    // circle.
    arc->Style().fullCircle = c.full;
    arc->SetHitPart(TOOL_HIT_NONE);
    CDrawObject* hit = arc->HitTest(c.at);
    EXPECT_EQ(hit != nullptr, c.part != TOOL_HIT_NONE) << c.full << " " << c.at.x << "," << c.at.y;
    if (hit) {
      EXPECT_EQ(arc->GetHitPart(), c.part);
    }
  }
  EXPECT_EQ(arc->HitTest(CPoint(x1, 350)), nullptr) << "outside the pane";
}

TEST_F(SpeedResistanceTest, TheTipListsEachShownRatioAtItsRow) {
  for (bool isArc : {true, false}) {
    std::unique_ptr<CTwoPointTool> tool;
    FIBO_LEVELS* levels = nullptr;
    if (isArc) {
      auto arc = Make<CSpeedResistanceArc>(10, 200, 16, 120);
      levels = &arc->Levels();
      tool = std::move(arc);
    } else {
      auto fan = Make<CSpeedResistanceFan>(10, 200, 16, 120);
      fan->Style().timeFan = fan->Style().priceFan = 0;
      levels = &fan->Levels();
      tool = std::move(fan);
    }
    // The tip works from the screen points: a third and two thirds of the 80 rows from 200 up to
    // 120 give rows 173 and 146. Four lines are the start, the end and two ratios, and the fan
    // lists its ratios even with both divisions off.
    tool->SetScreenPoints(100, 200, 160, 120);
    CString tip;
    int lines = 0;
    tool->GetTipText(&tip, &lines);
    EXPECT_EQ(lines, 4) << isArc;
    CString expected;
    expected.Format(isArc ? "开始 : %s\n完 : %s\n33.33 %% : %.2f\n66.66 %% : %.2f\n" : "开始: %s\n完 : %s\n33.33 %% : %.2f\n66.66 %% : %.2f\n",
                    FiboPriceText(tool.get(), tool->YToValue(200), 1).GetString(),
                    FiboPriceText(tool.get(), tool->YToValue(120), 1).GetString(), tool->YToValue(173), tool->YToValue(146));
    EXPECT_EQ(tip, expected) << isArc;
    levels->show[1] = 0;
    tool->GetTipText(&tip, &lines);
    EXPECT_EQ(lines, 3) << "an unticked row is left out";
  }
}

TEST_F(SpeedResistanceTest, TheFanDividesTheBoxAndItsRaysReachThePane) {
  auto fan = Make<CSpeedResistanceFan>(10, 200, 16, 120);
  const std::string blank = Blank();
  DrawAt(*fan, 100, 200, 160, 120);
  // Time points 120 and 140, rays to (150, 0) and (200, 0); price points 173 and 146, rays to
  // (400, 65) and (322, 0). Points are taken between crossings (xor erases them).
  const struct {
    // The rays start at (100, 200). Through (120, 120) a ray gains 20 columns in 80 rows and meets
    // the top at 150. Through the price point (160, 173) it climbs 27 rows in 60 columns and is at
    // 200 - 135 = 65 at the right edge, column 400.
    const char* what;
    CPoint at;
  } on[] = {{"time marker 120", {120, 160}}, {"time marker 140", {140, 160}}, {"price marker 173", {150, 173}},
            {"price marker 146", {150, 146}}, {"ray to (150, 0)", {140, 40}},  {"ray to (200, 0)", {180, 40}},
            {"ray to (400, 65)", {300, 110}}, {"ray to (322, 0)", {300, 20}},  {"box top", {105, 120}},
            {"box right", {160, 190}},        {"box bottom", {130, 200}},      {"box left", {100, 130}},
            {"the line", {130, 160}}};
  for (const auto& c : on) EXPECT_TRUE(Near(c.at.x, c.at.y)) << c.what;
  EXPECT_TRUE(Near(398, 66) && Near(321, 1) && Near(150, 1) && Near(199, 1)) << "the rays end at the pane's edge";
  EXPECT_FALSE(Near(190, 80)) << "the line itself stops at the end point";
  DrawAt(*fan, 100, 200, 160, 120);
  EXPECT_EQ(Blank(), blank) << "drawn twice, gone";

  // No division: the line and the box only.
  fan->Style().timeFan = fan->Style().priceFan = 0;
  DrawAt(*fan, 100, 200, 160, 120);
  EXPECT_FALSE(Near(140, 40) || Near(300, 110) || Blue(120, 160) || Blue(150, 173));
  EXPECT_TRUE(Blue(160, 190) && Near(130, 160));
  DrawAt(*fan, 100, 200, 160, 120);

  // An end left of the start: the fan opens to the left; a ratio of 100 runs on along the
  // line to (0, 66).
  fan->Style().timeFan = 1;
  AddRow(fan->Levels(), 2, 100);
  // The time points are now 80, 60 and 40. The 66.66 ray goes back 40 columns in 80 rows and so
  // reaches (0, 0); the 100 ray goes back 60 columns in 80 rows and leaves at the left edge near
  // row 66.
  DrawAt(*fan, 100, 200, 40, 120);
  EXPECT_TRUE(Near(20, 93)) << "the 100 ray beyond the end";
  EXPECT_TRUE(Near(1, 66));
  EXPECT_TRUE(Near(30, 60)) << "the 66.66 ray to the pane's corner";
  EXPECT_TRUE(Near(67, 70)) << "the 33.33 ray to (50, 0)";
  DrawAt(*fan, 100, 200, 40, 120);
  EXPECT_EQ(Blank(), blank);
}

TEST_F(SpeedResistanceTest, FanHitsStopAtTheRangesX) {
  auto fan = Make<CSpeedResistanceFan>(10, 200, 15, 150);
  fan->SetDateRange(days_[5], days_[25], days_.front(), days_.back());
  const int x1 = XOf(10), x2 = XOf(15), to = XOf(25);
  // Keeps the point 12 columns past the range inside the pane, so that a miss there is due to the
  // range and not to the pane's edge.
  ASSERT_LT(to + 20, 400);
  const int y1 = fan->ValueToY(fan->GetStartPrice()), y2 = fan->ValueToY(fan->GetEndPrice());
  const int k = CToolObject::PercentPoint(y1, y2, 33.33);
  // Extends the line from the start through row k at x2. With y1 = 200, k = 183 and 40 columns
  // between x1 and x2, a point 80 columns out is at row 166.
  auto onRay = [&](int x) { return CPoint(x, y1 + static_cast<int>(std::lround(double(k - y1) * (x - x1) / (x2 - x1)))); };
  const int u = CToolObject::PercentPoint(x1, x2, 66.66);
  const struct {
    const char* what;
    CPoint at;
    int part;
  } cases[] = {{"start", {x1, y1 + 2}, TOOL_HIT_FIRST},
               {"end", {x2 - 1, y2}, TOOL_HIT_SECOND},
               {"box edge at x2", {x2, (y1 + y2) / 2 + 3}, TOOL_HIT_BODY},
               {"time marker", {u, (y1 + y2) / 2 + 5}, TOOL_HIT_BODY},
               {"price ray inside the range", onRay(to - 8), TOOL_HIT_BODY},
               {"price ray past the range", onRay(to + 12), TOOL_HIT_NONE},
               {"beside the box", {x1 - 30, y1}, TOOL_HIT_NONE}};
  for (const auto& c : cases) {
    fan->SetHitPart(TOOL_HIT_NONE);
    CDrawObject* hit = fan->HitTest(c.at);
    EXPECT_EQ(hit != nullptr, c.part != TOOL_HIT_NONE) << c.what;
    if (hit) {
      EXPECT_EQ(fan->GetHitPart(), c.part) << c.what;
    }
  }
  // A key outside the range: nothing drawn, nothing hit.
  fan->SetPoints(days_[2], fan->GetStartPrice(), days_[15], fan->GetEndPrice());
  EXPECT_EQ(fan->HitTest(CPoint(x2, y2)), nullptr);
  const std::string blank = Blank();
  fan->Draw(&picture_.dc());
  EXPECT_EQ(Blank(), blank);
}

TEST_F(SpeedResistanceTest, RecordsRoundTripAndOlderVersionsLoad) {
  auto arc = Make<CSpeedResistanceArc>(10, 200, 16, 120);
  auto fan = Make<CSpeedResistanceFan>(10, 200, 16, 120);
  arc->Style().fullCircle = 1;
  AddRow(arc->Levels(), 5, 150);
  fan->Style().timeFan = 0;
  std::string heads[2];
  for (int k = 0; k < 2; ++k) {
    CTwoPointTool* tool = k == 0 ? static_cast<CTwoPointTool*>(arc.get()) : fan.get();
    const std::string style = k == 0 ? Bytes(arc->Style()) : Bytes(fan->Style());
    const std::string levels = k == 0 ? Bytes(arc->Levels()) : Bytes(fan->Levels());
    const std::string bytes = Stored(*tool);
    // A 1 comes first, then the minor version, 5 for the arc and 4 for the fan, the two keys as
    // 64-bit integers and the prices with the end before the start. The style and the levels
    // follow as raw structures, so a change to their layout changes the stored format.
    const std::string expected = Bytes<int32_t>(1) + Bytes<int32_t>(k == 0 ? 5 : 4) + Bytes<int64_t>(days_[10]) +
                                 Bytes<int64_t>(days_[16]) + Bytes(tool->GetEndPrice()) + Bytes(tool->GetStartPrice()) +
                                 style + levels;
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(bytes.substr(bytes.size() - expected.size()), expected) << k;
    heads[k] = bytes.substr(0, bytes.size() - expected.size());
    std::unique_ptr<CHelpTool> loaded;
    if (k == 0) loaded = std::make_unique<CSpeedResistanceArc>(); else loaded = std::make_unique<CSpeedResistanceFan>();
    Load(*loaded, bytes);
    EXPECT_EQ(Stored(*loaded), bytes) << k;
    EXPECT_TRUE(platform::test::Raises<CArchiveException>([&] { Load(*loaded, bytes.substr(0, bytes.size() - 10)); })) << k;
  }

  // styleBytes cuts this array short: 12 bytes stop after the line weight 4, 16 add fullCircle for
  // the arc, 20 add both fan switches, 28 take all seven. The values 1 and 0 in places four and
  // five are timeFan and priceFan in the fan's reading, fullCircle and showLabels in the arc's.
  const int32_t style[7] = {2, static_cast<int32_t>(RGB(1, 2, 3)), 4, 1, 0, 0, 1};
  FIBO_LEVELS stored;
  AddRow(stored, 0, 25);
  // Builds a record of the given minor version. Without 64-bit keys the dates are doubles:
  // 20261217.75 must load as 2026121700, the day times 100 with the fraction dropped. The end
  // price, 120.5, comes before the start price.
  auto old = [&](int k, int minor, bool int64Keys, int styleBytes, bool withLevels) {
    std::string s = heads[k] + Bytes<int32_t>(1) + Bytes<int32_t>(minor);
    s += int64Keys ? Bytes<int64_t>(2026121700) + Bytes<int64_t>(2026121800) : Bytes(20261217.75) + Bytes(20261218.25);
    s += Bytes(120.5f) + Bytes(99.25f) + std::string(reinterpret_cast<const char*>(style), styleBytes);
    return withLevels ? s + Bytes(stored) : s;
  };
  const struct {
    int minor, styleBytes;
    bool int64Keys, withLevels;
    int fullCircle, showLabels;
    float firstRatio;
  } arcCases[] = {{1, 12, false, false, 0, 1, 33.33f}, {2, 16, false, false, 1, 1, 33.33f}, {3, 28, false, false, 1, 0, 33.33f},
                  {4, 28, true, false, 1, 0, 33.33f},  {5, 28, true, true, 1, 0, 25.0f}};
  for (const auto& c : arcCases) {
    CSpeedResistanceArc older;
    // Emptied first, so the two built-in ratios expected from records without levels can only come
    // from loading.
    older.Levels() = FIBO_LEVELS();
    Load(older, old(0, c.minor, c.int64Keys, c.styleBytes, c.withLevels));
    EXPECT_EQ(older.GetStartKey(), 2026121700) << c.minor;
    EXPECT_EQ(older.GetEndKey(), 2026121800) << c.minor;
    EXPECT_EQ(older.GetEndPrice(), 120.5f);
    EXPECT_EQ(older.GetStartPrice(), 99.25f);
    EXPECT_EQ(older.Style().lineWeight, 4) << c.minor;
    EXPECT_EQ(older.Style().fullCircle, c.fullCircle) << c.minor;
    EXPECT_EQ(older.Style().showLabels, c.showLabels) << c.minor;
    EXPECT_FLOAT_EQ(older.Levels().percent[0], c.firstRatio) << c.minor;
    EXPECT_EQ(older.Levels().count, c.withLevels ? 1 : 2) << c.minor;
  }
  const struct {
    int minor, styleBytes;
    bool int64Keys, withLevels;
    int priceFan;
    float firstRatio;
  } fanCases[] = {{1, 12, false, false, 1, 33.33f}, {2, 20, false, false, 0, 33.33f}, {3, 20, true, false, 0, 33.33f},
                  {4, 20, true, true, 0, 25.0f}};
  for (const auto& c : fanCases) {
    CSpeedResistanceFan older;
    older.Style().timeFan = older.Style().priceFan = 0;
    older.Levels() = FIBO_LEVELS();
    Load(older, old(1, c.minor, c.int64Keys, c.styleBytes, c.withLevels));
    EXPECT_EQ(older.GetStartKey(), 2026121700) << c.minor;
    EXPECT_EQ(older.Style().lineWeight, 4) << c.minor;
    EXPECT_EQ(older.Style().timeFan, 1) << c.minor;
    EXPECT_EQ(older.Style().priceFan, c.priceFan) << c.minor;
    EXPECT_FLOAT_EQ(older.Levels().percent[0], c.firstRatio) << c.minor;
    EXPECT_FLOAT_EQ(older.Levels().percent[1], c.withLevels ? 0.0f : 66.66f) << c.minor;
  }
}

TEST_F(SpeedResistanceTest, NewToolsStartFromTheDefaultsFile) {
  // Key spellings as the file has them; an arc and a fan of the series.
  ::WritePrivateProfileString("SPEEDRESISTANCEARC_SECTION", "speedregistancearc_Full", "1", kFile);
  ::WritePrivateProfileString("SPEEDRESISTANCEARC_SECTION", "SpeedResistanceArc_DisplayPrice", "0", kFile);
  ::WritePrivateProfileString("SPEEDRESISTANCEFAN_SECTION", "SPEEDRESISTANCEFAN_PRICEDIV", "0", kFile);
  ::WritePrivateProfileString("SPEEDRESISTANCEFAN_SECTION", "SPEEDRESISTANCEFAN_PROPERTY_VAL_3", "50", kFile);
  ::WritePrivateProfileString("SPEEDRESISTANCEFAN_SECTION", "SPEEDRESISTANCEFAN_PROPERTY_CHK_3", "1", kFile);
  std::unique_ptr<CDrawObject> arcObject(stock_.NewToolObject(TOOL_KIND_SPEED_ARC, pane_, 3));
  std::unique_ptr<CDrawObject> fanObject(stock_.NewToolObject(TOOL_KIND_SPEED_FAN, pane_, 3));
  auto* arc = dynamic_cast<CSpeedResistanceArc*>(arcObject.get());
  auto* fan = dynamic_cast<CSpeedResistanceFan*>(fanObject.get());
  ASSERT_NE(arc, nullptr);
  ASSERT_NE(fan, nullptr);
  EXPECT_EQ(arc->GetName(), CString("加速/阻力Arc"));
  EXPECT_EQ(fan->GetName(), CString("加速/阻力Fan"));
  EXPECT_EQ(arc->Style().fullCircle, 1);
  EXPECT_EQ(arc->Style().showPrice, 0);
  EXPECT_EQ(arc->Style().showRatio, 1);
  EXPECT_EQ(arc->Levels().count, 2) << "no ratio text: the built-in set";
  EXPECT_EQ(fan->Style().priceFan, 0);
  EXPECT_EQ(fan->Style().timeFan, 1);
  EXPECT_EQ(fan->Levels().count, 1) << "with a ratio text every row is the file's";
  EXPECT_FLOAT_EQ(fan->Levels().percent[3], 50.0f);
  // Rows the file lacks read as 0 once a single ratio text exists; the built-in 33.33 is not mixed
  // in.
  EXPECT_FLOAT_EQ(fan->Levels().percent[0], 0.0f);
  // A level no line can be drawn at is no level.
  for (const char* text : {"1e300", "-1e39", "inf", "nan", "1000.5"}) {
    ::WritePrivateProfileString("SPEEDRESISTANCEFAN_SECTION", "SPEEDRESISTANCEFAN_PROPERTY_VAL_4", text, kFile);
    ::WritePrivateProfileString("SPEEDRESISTANCEFAN_SECTION", "SPEEDRESISTANCEFAN_PROPERTY_CHK_4", "1", kFile);
    CSpeedResistanceFan damaged(pane_);
    // 1e300 and -1e39 do not fit a float, and 1000.5 shows that a finite value can also be too
    // large. The ticked row 4 drops to 0 and is not counted, which leaves the 1 of row 3.
    EXPECT_FLOAT_EQ(damaged.Levels().percent[4], 0.0f) << text;
    EXPECT_EQ(damaged.Levels().count, 1) << text;
  }
  ::WritePrivateProfileString("SPEEDRESISTANCEFAN_SECTION", "SPEEDRESISTANCEFAN_PROPERTY_VAL_4", nullptr, kFile);
  // A pen weight the pen page does not offer is the first one.
  for (const auto& [text, weight] : {std::pair<const char*, int32_t>{"7", 7}, {"8", 0}, {"-1", 0}, {"2147483647", 0}}) {
    ::WritePrivateProfileString("SPEEDRESISTANCEARC_SECTION", "speedregistancearc_lineweight", text, kFile);
    ::WritePrivateProfileString("SPEEDRESISTANCEFAN_SECTION", "SPEEDRESISTANCEFAN_LINEWEIGHT", text, kFile);
    // 7 is the highest weight accepted; the 8 and -1 just outside fall back to 0 rather than to
    // the nearest weight.
    EXPECT_EQ(CSpeedResistanceArc(pane_).Style().lineWeight, weight) << text;
    EXPECT_EQ(CSpeedResistanceFan(pane_).Style().lineWeight, weight) << text;
  }
  ::WritePrivateProfileString("SPEEDRESISTANCEARC_SECTION", "speedregistancearc_lineweight", nullptr, kFile);
  ::WritePrivateProfileString("SPEEDRESISTANCEFAN_SECTION", "SPEEDRESISTANCEFAN_LINEWEIGHT", nullptr, kFile);
  arc->SetSubCanvas(nullptr);
  fan->SetSubCanvas(nullptr);

  // All rows "0.00": no shown ratio, so the arc draws its line only and the fan its line and
  // box.
  for (int i = 0; i < kFiboLevelCount; ++i) {
    CString key;
    key.Format("SPEEDRESISTANCEARC_PROPERTY_VAL_%d", i);
    ::WritePrivateProfileString("SPEEDRESISTANCEARC_SECTION", key, "0.00", kFile);
    key.Format("SPEEDRESISTANCEFAN_PROPERTY_VAL_%d", i);
    ::WritePrivateProfileString("SPEEDRESISTANCEFAN_SECTION", key, "0.00", kFile);
    key.Format("SPEEDRESISTANCEFAN_PROPERTY_CHK_%d", i);
    ::WritePrivateProfileString("SPEEDRESISTANCEFAN_SECTION", key, "1", kFile);
  }
  CSpeedResistanceArc bareArc(pane_);
  CSpeedResistanceFan bareFan(pane_);
  EXPECT_EQ(bareArc.Levels().count, 0);
  // Every fan row is ticked, yet none counts, because a ratio of 0 is not usable. The loop has
  // also overwritten the 50 in row 3.
  EXPECT_EQ(bareFan.Levels().count, 0);
  bareArc.SetOwnerChart(chart_);
  bareArc.SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
  bareArc.SetPoints(days_[10], chart_->GetValueAtY(200), days_[16], chart_->GetValueAtY(120));
  bareArc.Draw(&picture_.dc());
  EXPECT_EQ(bareArc.HitList().size(), 1u) << "the line only";
  bareFan.Style().lineColor = static_cast<int32_t>(kBlue);
  // The same points as in the fan test above, so the rays and markers found there are the ones
  // that must be missing here.
  DrawAt(bareFan, 100, 200, 160, 120);
  EXPECT_TRUE(Blue(160, 190) && Blue(105, 120) && Near(130, 160));
  EXPECT_FALSE(Near(140, 40) || Near(300, 110) || Blue(120, 160) || Blue(150, 173));
}

}  // namespace speedresistancetests
