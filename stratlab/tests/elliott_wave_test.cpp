// The Elliott wave tools: the two-point wave's legs, the three-point wave's impulse, the
// labels' texts and places, snapping, when the three-point wave can be hit and edited, the
// ratio defaults and the chart-form records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "canvas_settings_fixture.h"
#include "platform/afxarch.h"
#include "platform/testing/display.h"
#include "series_fixture.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/elliott/elliott_wave.h"

namespace elliotttests {
namespace {

using namespace seriestests;

// Checks the Elliott wave tools from three sides: the free functions for legs, impulse, label text
// and label place against hand-worked numbers, tools set on a chart of 30 bars, and styles read
// from the settings file. ElliottWaveTest builds the pane and the chart, and New ties a tool to
// them. Stored and Load turn a tool into bytes and back for the record test. The settings tests
// write keys to the file named here first and construct the tool afterwards. The path is relative,
// so it follows the current folder.
const char* const kFile = ".\\AssistToolIniDefine.ini";

std::string Stored(CToolObject& tool) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    tool.Serialize(ar);
    // The archive buffers its output; closing it flushes the rest, without which GetLength would
    // come out short.
    ar.Close();
  }
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// The bytes come by value because the memory file reads straight from this buffer, which has to be
// writable and outlive the archive.
void Load(CToolObject& tool, std::string bytes) {
  CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  tool.Serialize(ar);
}

// Opens the protected stage to the tests, so that a half-placed wave can be had without simulating
// clicks.
class Wave3 : public CElliottWave3 {
 public:
  using CElliottWave3::CElliottWave3;
  void SetStage(int nStage) { m_nStage = nStage; }
};

class ElliottWaveTest : public SeriesTest {
 protected:
  // Bar i holds 100, 140, 60 and 102, each plus i, so the 30 bars span values from 60 to 169. The
  // pane and its first layout rectangle are the same 300 x 400 area at the origin, which lets the
  // tests use pane coordinates directly.
  void SetUp() override {
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 300, 400);
    pane_->SetLayoutRects(CRect(0, 0, 300, 400), CRect(), CRect());
    days_ = Days(30);
    std::vector<BarShape> shapes;
    for (int i = 0; i < 30; ++i) shapes.push_back({100.0 + i, 140.0 + i, 60.0 + i, 102.0 + i});
    bars_ = MakeBars(days_, shapes);
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 300, 8);
    chart_->SetSubCanvas(pane_);
    chart_->SetScaleMode(0);
    chart_->CalcRange();
  }
  // Both links to the chart are cut before the base fixture tears down what it owns.
  void TearDown() override {
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }
  int XOf(int bar) { return X()->GetXOfDateTime(days_[bar]); }
  template <class T>
  std::unique_ptr<T> New() {
    auto tool = std::make_unique<T>(pane_);
    tool->SetOwnerChart(chart_);
    tool->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    return tool;
  }

  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;
};

TEST_F(ElliottWaveTest, LegsAreMultiplesOfTheFirstLegInEitherDirection) {
  ELLIOTTWAVE_STYLE style;
  LoadElliottWaveStyle(&style, 0);
  // The first leg is (100, -50). Each leg starts at the previous end, always goes right and
  // alternates in y. The first end fits 0.382: 200 + 38.2 gives 238 and 200 + 19.1 gives 219. The
  // last fits 2.618: 859 + 261.8 gives 1120 and 128 + 130.9 gives 258. Fractions are dropped at
  // every end, so the order of the additions matters.
  const std::vector<POINT> ends = {{238, 219}, {399, 138}, {460, 168}, {598, 98}, {759, 178}, {859, 128}, {1120, 258}};
  // Passing the points right to left must give the same legs: they still start at (200, 200), the
  // point further right.
  for (bool reversed : {false, true}) {
    const POINT a{100, 250}, b{200, 200};
    const auto legs = reversed ? ElliottLegs(b, a, style.ratios) : ElliottLegs(a, b, style.ratios);
    ASSERT_EQ(legs.size(), 7u);
    POINT from{200, 200};
    for (size_t i = 0; i < 7; ++i) {
      EXPECT_EQ(legs[i].x1, from.x);
      EXPECT_EQ(legs[i].y1, from.y);
      EXPECT_EQ(legs[i].x2, ends[i].x) << i << (reversed ? " reversed" : "");
      EXPECT_EQ(legs[i].y2, ends[i].y) << i << (reversed ? " reversed" : "");
      from = ends[i];
    }
  }
}

TEST_F(ElliottWaveTest, ImpulseRepeatsWavesOneAndTwo) {
  const POINT p[3] = {{0, 0}, {10, -20}, {15, -10}};
  POINT out[3];
  // Wave one is (10, -20) and wave two (5, 10). Added in turn to P3 (15, -10), they give (25,
  // -30), (30, -20) and (40, -40).
  ElliottImpulse(p, out);
  EXPECT_EQ(out[0].x, 25);
  EXPECT_EQ(out[0].y, -30);
  EXPECT_EQ(out[1].x, 30);
  EXPECT_EQ(out[1].y, -20);
  EXPECT_EQ(out[2].x, 40);
  EXPECT_EQ(out[2].y, -40);
  const double v[3] = {0, 10, 5};
  double values[3];
  // The same rule on values: +10, then -5, then +10 from 5 gives 15, 10 and 20.
  ElliottImpulseValues(v, values);
  EXPECT_DOUBLE_EQ(values[0], 15);
  EXPECT_DOUBLE_EQ(values[1], 10);
  EXPECT_DOUBLE_EQ(values[2], 20);
}

TEST_F(ElliottWaveTest, LabelTexts) {
  auto tool = New<CElliottWave2>();
  // The expected number is made with the tool's own decimals, so the cases hold whatever precision
  // the chart has.
  const CString value = legacykit::ConvertDoubleToString(110, 1, 0, tool->GetChartDecimals(), 1);
  CString angle;
  angle.Format(tool->GetIntegerAngleFormat(), 45);
  struct Case {
    int showValue, showAngle, showRate;
    double current, previous;
    std::string text;
    int lines;
  } cases[] = {
      {1, 0, 0, 110, 100, value.GetString(), 1},
      {0, 1, 0, 110, 100, angle.GetString(), 1},
      {1, 1, 0, 110, 100, std::string(value) + "\n" + angle.GetString(), 2},
      {1, 0, 1, 110, 100, std::string(value) + "(10.00%)", 1},
      {0, 0, 1, 110, 100, "10.00%", 1},
      {0, 0, 1, 100, 100, "0%", 1},
      {0, 1, 1, 100, 100, std::string(angle) + "(0%)", 1},
      {1, 0, 1, 110, 0, value.GetString(), 1},  // no rate against 0
      {0, 0, 1, 110, 0, "", 0},
  };
  // The rate is the change against the previous value: 110 after 100 is 10.00%, and no change is a
  // bare 0%. It stands in brackets when it follows a value or an angle, and adds no line of its
  // own.
  for (const Case& c : cases) {
    ELLIOTTWAVE_STYLE style;
    style.showValue = c.showValue;
    style.showAngle = c.showAngle;
    style.showRate = c.showRate;
    // Starts at a count no case expects, so a count that is never written cannot pass.
    int lines = -1;
    EXPECT_EQ(std::string(ElliottLabelText(tool.get(), style, c.current, c.previous, 45, &lines)), c.text) << c.text;
    if (!c.text.empty() || c.lines == 0) EXPECT_EQ(lines, c.lines) << c.text;
  }
}

TEST_F(ElliottWaveTest, LabelsAreKeptInThePane) {
  const CRect pane(0, 0, 300, 400);
  // Rising leg: above the point; falling: below.
  EXPECT_EQ(ElliottLabelRect({100, 250}, {150, 200}, CSize(40, 12), 1, pane), CRect(130, 188, 170, 200));
  // Two lines of 12 make the label 24 high, from row 200 down to 224, centred on column 150.
  EXPECT_EQ(ElliottLabelRect({100, 150}, {150, 200}, CSize(40, 12), 2, pane), CRect(130, 200, 170, 224));
  // Centred, it would span 275 to 315 and pass the edge at 300, so its right side is put on the
  // point's column instead.
  EXPECT_EQ(ElliottLabelRect({250, 250}, {295, 200}, CSize(40, 12), 1, pane), CRect(255, 188, 295, 200)) << "right edge";
  // Above the point it would span -7 to 5; it is centred on row 5 instead, 6 rows to either side.
  EXPECT_EQ(ElliottLabelRect({100, 250}, {150, 5}, CSize(40, 12), 1, pane), CRect(130, -1, 170, 11)) << "top edge";
  // Centred, it would start at -15, so its left side goes to the point's column.
  EXPECT_EQ(ElliottLabelRect({20, 250}, {5, 200}, CSize(40, 12), 1, pane), CRect(5, 188, 45, 200)) << "left edge";
}

TEST_F(ElliottWaveTest, ShiftDoesNotSnapTheTwoPointWave) {
  CWnd keys;
  keys.CreateEx(0, AfxRegisterWndClass(0), "keys", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr);
  // The injected key goes to the focused window, and GetKeyState changes only once this thread has
  // taken the message, hence the focus and the pumping before the check.
  keys.SetFocus();
  platform::test::InjectKey(VK_SHIFT, true);
  platform::test::PumpMessages();
  ASSERT_LT(::GetKeyState(VK_SHIFT), 0);
  CElliottWave2 wave(pane_);
  CToolObject plain(kToolKindElliottWave2);
  const int ref[2] = {100, 100};
  int a[2] = {150, 100}, b[2] = {150, 100};
  int dxa = 20, dya = 43, dxb = 20, dyb = 43;
  wave.SnapMove(a, ref, &dxa, &dya, 1);
  plain.SnapMove(b, ref, &dxb, &dyb, 1);
  // Shift is let go before the expectations, so a failing one does not leave it down for later
  // tests.
  platform::test::InjectKey(VK_SHIFT, false);
  platform::test::PumpMessages();
  keys.DestroyWindow();
  EXPECT_EQ(a[0], 170);
  EXPECT_EQ(a[1], 143) << "moved as the mouse went";
  // Packs column and row into one number, 170143 for the wave, so a difference in either one is
  // enough.
  EXPECT_NE(b[0] * 1000 + b[1], a[0] * 1000 + a[1]) << "a tool that snaps lands elsewhere";
}

TEST_F(ElliottWaveTest, ThreePointWaveIsHitAndEditedOnlyWhenPlaced) {
  auto tool = New<Wave3>();
  const int bars[3] = {5, 10, 13}, rows[3] = {300, 200, 250};
  // The rows are turned into chart values, so that the points land on known pixels.
  for (int i = 0; i < 3; ++i) tool->SetToolPoint(i, days_[bars[i]], static_cast<float>(chart_->GetValueAtY(rows[i])));
  const CPoint p2(XOf(10), 200);
  for (int stage : {1, 2, 3}) {
    tool->SetStage(stage);
    EXPECT_EQ(tool->HitTest(p2), nullptr) << stage;
    EXPECT_EQ(tool->EditProperty(nullptr), 0) << stage;
  }
  tool->SetStage(4);
  ASSERT_EQ(tool->HitTest(p2), tool.get());
  EXPECT_EQ(tool->GetHitPart(), 12);
  // P4 = P3 + (P2 - P1), on the leg P3-P4.
  const CPoint p4(XOf(13) + XOf(10) - XOf(5), 250 - 100);
  // P4 is on row 150, so the middle of the leg is on row 200, the same row as P2 but further
  // right. Part 1 instead of 12 therefore shows that the leg was hit.
  const CPoint mid((XOf(13) + p4.x) / 2, (250 + p4.y) / 2);
  ASSERT_EQ(tool->HitTest(mid), tool.get());
  EXPECT_EQ(tool->GetHitPart(), 1);
}

// In a settings folder of its own.
class ElliottDefaultsTest : public canvastests::SettingsFolderTest {};

TEST_F(ElliottDefaultsTest, SavedRatiosReachTheNextTwoPointWave) {
  ELLIOTTWAVE_STYLE style;
  LoadElliottWaveStyle(&style, 0);
  EXPECT_DOUBLE_EQ(style.ratios[6], 2.618);
  style.ratios[0] = 0.5;
  WriteElliottWaveRatios(style);
  ::WritePrivateProfileString("ElliottWave_0", "ElliottWave_PROP_1", "abc", kFile);
  // Built after the writes, so that it sees both the saved ratio and the bad text.
  CElliottWave2 tool;
  EXPECT_DOUBLE_EQ(tool.Style().ratios[0], 0.5);
  EXPECT_DOUBLE_EQ(tool.Style().ratios[1], 0.0) << "not a number";
  // Nor is a ratio no leg can be drawn with.
  for (const char* text : {"1e300", "-1e300", "inf", "nan", "1001"}) {
    ::WritePrivateProfileString("ElliottWave_0", "ElliottWave_PROP_2", text, kFile);
    EXPECT_DOUBLE_EQ(CElliottWave2().Style().ratios[2], 0.0) << text;
  }
  ::WritePrivateProfileString("ElliottWave_0", "ElliottWave_PROP_2", "1000", kFile);
  // 1000 is the largest ratio still taken; 1001 above is already refused.
  EXPECT_DOUBLE_EQ(CElliottWave2().Style().ratios[2], 1000.0);
  EXPECT_DOUBLE_EQ(CElliottWave3().Style().ratios[0], 0.0) << "the three-point wave has no ratios";
}

// A pen weight the pen page does not offer (a damaged file's) is the first one, and the
// wave's other values are kept as the file has them.
TEST_F(ElliottDefaultsTest, AWeightPastThePensOfThePageIsTheFirst) {
  const struct {
    const char* text;
    int32_t weight;
  } cases[] = {{"7", 7}, {"3", 3}, {"8", 0}, {"-1", 0}, {"2147483647", 0}, {"-2147483648", 0}, {"99999999999", 0},
               {"abc", 0}};
  for (const auto& c : cases) {
    // The two-point wave reads section 0 and the three-point wave section 1, so both get the same
    // text.
    for (const char* section : {"ElliottWave_0", "ElliottWave_1"}) {
      ::WritePrivateProfileString(section, "ElliottWave_Width", c.text, kFile);
      ::WritePrivateProfileString(section, "ElliottWave_Color", "255", kFile);
    }
    EXPECT_EQ(CElliottWave2().Style().weight, c.weight) << c.text;
    EXPECT_EQ(CElliottWave3().Style().weight, c.weight) << c.text;
    EXPECT_EQ(CElliottWave2().Style().color, 255) << c.text;
  }
}

TEST_F(ElliottWaveTest, RecordsRoundTripByteForByte) {
  auto two = New<CElliottWave2>();
  two->SetPoints(days_[3], 101.5, days_[9], 120.25);
  two->Style().color = RGB(1, 2, 3);
  two->Style().showAngle = 1;
  const std::string bytes2 = Stored(*two);
  EXPECT_EQ(bytes2.size(), 12u + 16 + 8 + 24);
  CElliottWave2 copy2(pane_);
  Load(copy2, bytes2);
  // Storing the copy again exposes a field that loading skipped, as the copy would write its own
  // value there.
  EXPECT_EQ(Stored(copy2), bytes2);
  EXPECT_EQ(copy2.GetValue(1), 120.25f);

  auto three = New<Wave3>();
  for (int i = 0; i < 3; ++i) three->SetToolPoint(i, days_[2 + i], 100.0 + i);
  // The stage is part of the record; the loaded copy must come back at 4.
  three->SetStage(4);
  const std::string bytes3 = Stored(*three);
  EXPECT_EQ(bytes3.size(), 12u + 24 + 24 + 24 + 4);
  Wave3 copy3(pane_);
  Load(copy3, bytes3);
  EXPECT_EQ(copy3.GetStage(), 4);
  EXPECT_EQ(Stored(copy3), bytes3);
}

}  // namespace
}  // namespace elliotttests
