// The Andrews pitchfork: its median and tines by calculation method, what is drawn before
// and after the third point, labels kept in the pane, hit parts, the value tip, the property
// sheet and the chart-form record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "canvas_settings_fixture.h"
#include "pixelcanvas.h"
#include "platform/afxarch.h"
#include "series_fixture.h"
#include "tool_sheet_driver.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/yaxis.h"
#include "stratlab/tools/pitchfork/andrews_pitchfork.h"
#include "stratlab/tools/fibonacci/fibo_levels.h"
#include "stratlab/tools/pitchfork/pitchfork_sheet.h"
#include "platform/testing/raises.h"

namespace pitchforktests {
namespace {

using namespace seriestests;

// Puts a pitchfork on one small pane and checks its geometry, drawn pixels, hit parts, tip text,
// property sheet and stored bytes. A test places the fork in one of two ways: Place writes screen
// points and a stage directly, while Keyed ties the points to bars and values, which the hit,
// sheet and record tests need. The fixture supplies 30 rising bars, a 300 by 400 pane and a
// picture of the same size, so pane coordinates and picture pixels are the same numbers. Stored
// and Load pass a tool through an in-memory archive, and the record tests patch the bytes in
// between at fixed offsets.
constexpr COLORREF kBlue = RGB(20, 60, 200);

// Opens the protected point and stage members, so a test can jump to a state of placement without
// sending mouse messages.
class Fork : public CAndrewsPitchFork {
 public:
  using CAndrewsPitchFork::CAndrewsPitchFork;
  // Screen points and stage as placing leaves them.
  void Place(CPoint p1, CPoint p2, CPoint p3, int nStage) {
    // The base call takes two points; the third goes into its own pair of members below.
    SetScreenPoints(p1.x, p1.y, p2.x, p2.y);
    m_nX3 = p3.x;
    m_nY3 = p3.y;
    // The count is 3 whatever the stage, so two forks placed with different stages differ in the
    // stage alone. The drawing test relies on this.
    m_nPoints = 3;
    m_nStage = nStage;
  }
  void SetStage(int nStage) { m_nStage = nStage; }
  const TOOL_POINT& Point(int i) const { return m_Points[i]; }
};

// Gives the tool's stored form as a string, so that two records can be compared with == and
// patched with replace.
std::string Stored(CToolObject& tool) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    tool.Serialize(ar);
    // Closing flushes the archive's buffer into the file. Without it the length read below could
    // be short.
    ar.Close();
  }
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  // Storing left the file position at the end, so reading starts with a seek back.
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// Takes the bytes by value because CMemFile attaches to a writable buffer. The copy lives until
// the function returns, longer than the file and archive that point into it.
void Load(CToolObject& tool, std::string bytes) {
  CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  tool.Serialize(ar);
}

class PitchForkTest : public SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 300, 400);
    pane_->SetLayoutRects(CRect(0, 0, 300, 400), CRect(), CRect());
    days_ = Days(30);
    std::vector<BarShape> shapes;
    // The four numbers climb by one per bar: the first bar has 100, 140, 60, 102 and the last 129,
    // 169, 89, 131, so the whole set spans 60 to 169.
    for (int i = 0; i < 30; ++i) shapes.push_back({100.0 + i, 140.0 + i, 60.0 + i, 102.0 + i});
    bars_ = MakeBars(days_, shapes);
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 300, 8);
    chart_->SetSubCanvas(pane_);
    chart_->SetScaleMode(0);
    // Pane, scale mode and range are in place before a test runs, because Keyed and the tip test
    // turn rows into values through this chart.
    chart_->CalcRange();
    // Blue compares exact pixels, so the picture starts as plain canvas background.
    picture_.Fill(canvas_.GetBackGroundColor());
  }
  void TearDown() override {
    // The chart is unhooked from the pane and the stock before the base teardown, the reverse of
    // the order in SetUp.
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }
  int XOf(int bar) { return X()->GetXOfDateTime(days_[bar]); }
  // The new fork has an owner chart and the full date range but no points. The caller must use
  // Place or set tool points before testing geometry.
  std::unique_ptr<Fork> NewFork(int nMethod = 0) {
    auto fork = std::make_unique<Fork>(pane_);
    fork->SetOwnerChart(chart_);
    fork->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    fork->Property().calcMethod = nMethod;
    // This is the colour that Blue looks for.
    fork->Property().retrace.lineColor = static_cast<int32_t>(kBlue);
    return fork;
  }
  // A complete fork through bars and rows.
  std::unique_ptr<Fork> Keyed(const int (&bar)[3], const int (&y)[3]) {
    auto fork = NewFork();
    // The row becomes a value on the chart's scale, narrowed to float. No screen coordinates are
    // set here, so the fork has to work them out from day and value.
    for (int i = 0; i < 3; ++i) fork->SetToolPoint(i, days_[bar[i]], static_cast<float>(chart_->GetValueAtY(y[i])));
    // Stage 4 is the finished fork, the stage at which the tests expect tines and the sheet.
    fork->SetStage(4);
    return fork;
  }
  bool Blue(int x, int y) { return picture_.At(x, y) == kBlue; }

  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;
  stratlabtest::PixelCanvas picture_{300, 400};
};

// Points 2 and 3 share a column, 100 rows above and below point 1. Their middle is (200, 200),
// level with point 1, so the median of method 0 is horizontal.
const CPoint kP1(100, 200), kP2(200, 100), kP3(200, 300);

TEST_F(PitchForkTest, MedianAndTinesFollowTheCalculationMethod) {
  struct Case {
    int method;
    // Method 0 starts at point 1. Method 1 starts halfway between points 1 and 2, ((100 + 200) /
    // 2, (200 + 100) / 2) = (150, 150). Method 2 keeps the column of point 1 and takes that middle
    // row, giving (100, 150).
    CPoint start;
  } cases[] = {{0, CPoint(100, 200)}, {1, CPoint(150, 150)}, {2, CPoint(100, 150)}};
  for (const Case& c : cases) {
    auto fork = NewFork(c.method);
    fork->Place(kP1, kP2, kP3, 4);
    EXPECT_EQ(fork->MedianStart(), c.start) << c.method;
    const CPoint median = fork->BorderEnd(fork->MedianStart());
    // The slopes are compared by cross-multiplying, which avoids a division. For method 2 an end
    // at (300, 250) gives 100 * 100 against 50 * 200, both 10000; the tolerance of 2 * 200 allows
    // the end to be 4 rows off through rounding.
    const CPoint m(200, 200);
    // The median runs from the start through the middle of points 2 and 3.
    EXPECT_NEAR((median.y - c.start.y) * (m.x - c.start.x), (m.x - c.start.x == 0 ? 0 : (m.y - c.start.y) * (median.x - c.start.x)),
                2 * std::max(1, median.x - c.start.x))
        << c.method;
    if (c.method == 0) {
      EXPECT_EQ(median, CPoint(300, 200));
      // The tines run parallel to the median, so here each keeps the row of its point up to the
      // pane's right edge at 300.
      EXPECT_EQ(fork->BorderEnd(kP2), CPoint(300, 100));
      EXPECT_EQ(fork->BorderEnd(kP3), CPoint(300, 300));
      EXPECT_EQ(fork->TineOrigin(50), CPoint(200, 200)) << "the 50 % tine starts on the median";
    }
    if (c.method == 1) EXPECT_EQ(median.x - 150, median.y - 150) << "45 degrees";
  }
}

TEST_F(PitchForkTest, DrawsOnlyTheHandleLineBeforeTheThirdPoint) {
  auto fork = NewFork();
  // Without labels, the pixels come from the lines alone.
  fork->SetLabelsVisible(0);
  fork->Place(kP1, kP2, kP3, 1);
  fork->DrawLines(&picture_.dc());
  // (150, 150) is the middle of the line from point 1 to point 2. The two pixels after it lie on
  // the tine of point 2 and on the line between points 2 and 3.
  EXPECT_TRUE(Blue(150, 150));
  EXPECT_FALSE(Blue(250, 100));
  EXPECT_FALSE(Blue(200, 250)) << "no line p2-p3 yet";
  // Wipes the handle line of the first drawing, so the snapshot below is an empty picture.
  picture_.Fill(canvas_.GetBackGroundColor());
  fork->Place(kP1, kP2, kP3, 4);
  // The second value is the percent. A quarter of the 200 rows from point 3 back towards point 2
  // puts this tine on row 250.
  fork->Property().tines.push_back({5, 25, 0, static_cast<int32_t>(kBlue), 0});
  const std::string blank = picture_.Art({{canvas_.GetBackGroundColor(), '.'}});
  fork->DrawLines(&picture_.dc());
  // Column 280 lies between the points at 200 and the edge at 300. The rows belong to the tine of
  // point 2, the median, the 25 % tine and the tine of point 3.
  for (int row : {100, 200, 250, 300}) EXPECT_TRUE(Blue(280, row)) << row;
  EXPECT_TRUE(Blue(200, 280)) << "the line p2-p3";
  // A second identical drawing must bring back each background pixel, so a fork can be removed by
  // drawing it again with unchanged points.
  fork->DrawLines(&picture_.dc());
  EXPECT_EQ(picture_.Art({{canvas_.GetBackGroundColor(), '.'}}), blank) << "drawing again erases";
}

// With no distance between points 2 and 3, any percent of it is zero and the tine origin stays at
// the shared point.
TEST_F(PitchForkTest, CoincidingPointsTwoAndThreeShareTheirTines) {
  auto fork = NewFork();
  fork->Place(kP1, CPoint(200, 150), CPoint(200, 150), 4);
  fork->Property().tines.push_back({5, 38.2f, 0, 0, 0});
  EXPECT_EQ(fork->TineOrigin(38.2), CPoint(200, 150));
  const CPoint end = fork->BorderEnd(CPoint(200, 150));
  EXPECT_EQ(end.x, 300);
  // The direction falls 50 rows per 100 columns, so 100 more columns from (200, 150) end on row
  // 100.
  EXPECT_EQ(end.y, 100) << "direction from the start (100, 200) to (200, 150)";
}

TEST_F(PitchForkTest, LabelsStayInsideThePane) {
  const CRect pane(0, 0, 300, 400);
  // The label is centred on the point and then pushed inside: (-20, -6, 20, 6) moves to the
  // corner. In the next case 280 to 320 shifts left by 20, and the last one already fits.
  EXPECT_EQ(CAndrewsPitchFork::TineLabelRect(CPoint(0, 0), CSize(40, 12), pane), CRect(0, 0, 40, 12));
  EXPECT_EQ(CAndrewsPitchFork::TineLabelRect(CPoint(300, 200), CSize(40, 12), pane), CRect(260, 194, 300, 206));
  EXPECT_EQ(CAndrewsPitchFork::TineLabelRect(CPoint(150, 200), CSize(40, 12), pane), CRect(130, 194, 170, 206));
}

TEST_F(PitchForkTest, HitPartsAtThePointsAndOnTheLines) {
  auto fork = Keyed({5, 15, 15}, {200, 100, 300});
  // The columns come from the axis because the fork is keyed to days, not to pixels.
  const CPoint p1(XOf(5), 200), p2(XOf(15), 100), p3(XOf(15), 300);
  struct Case {
    CPoint at;
    // 11 to 13 name the three points and 1 stands for a line. Point 2 also ends the handle and
    // starts a tine, yet it reports 12, so points win over lines.
    int part;
  } cases[] = {{p1, 11}, {p2, 12}, {p3, 13}, {CPoint(XOf(25), 100), 1}, {CPoint((p1.x + p2.x) / 2, 150), 1}, {CPoint(XOf(15), 200), 1}};
  for (const Case& c : cases) {
    // HitTest comes first because it sets the part that GetHitPart returns.
    ASSERT_EQ(fork->HitTest(c.at), fork.get()) << c.at.x << "," << c.at.y;
    EXPECT_EQ(fork->GetHitPart(), c.part) << c.at.x << "," << c.at.y;
  }
  EXPECT_EQ(fork->HitTest(CPoint(XOf(2), 380)), nullptr);
  EXPECT_EQ(fork->HitTest(CPoint(500, 100)), nullptr) << "outside the pane";
}

TEST_F(PitchForkTest, TipValuesAreDividedByTheAxisUnit) {
  auto fork = NewFork();
  fork->Place(kP1, kP2, kP3, 4);
  CString plain, divided;
  int lines = 0;
  fork->GetTipText(&plain, &lines);
  EXPECT_EQ(lines, 3);
  ASSERT_NE(pane_->GetYAxis(), nullptr);
  pane_->GetYAxis()->SetUnitValue(10);
  // The line count is optional; a null pointer is accepted for it.
  fork->GetTipText(&divided, nullptr);
  pane_->GetYAxis()->SetUnitValue(1);
  EXPECT_NE(plain, divided);
  // The unit is back at 1 here, so the division by 10 is done by hand on the value at row 100, the
  // row of point 2.
  const CString expected = FiboPriceText(fork.get(), chart_->GetValueAtY(100) / 10, 1);
  EXPECT_NE(std::string(divided.GetString()).find(expected.GetString()), std::string::npos) << divided.GetString();
}

TEST_F(PitchForkTest, SheetEditsOnlyAPlacedForkAndRoundsItsValues) {
  using Driver = charttests::SheetDriver<CAndrewsPitchForkSheet>;
  auto fork = Keyed({5, 15, 15}, {200, 100, 300});
  // Stage 2 means the third point is still to come, so EditProperty must return 0 without opening
  // a sheet.
  fork->SetStage(2);
  {
    Driver none([](CAndrewsPitchForkSheet& sheet) { Driver::Press(sheet, IDOK); });
    EXPECT_EQ(fork->EditProperty(nullptr), 0);
    EXPECT_EQ(none.Runs(), 0) << "no sheet before the third point";
  }
  fork->SetStage(4);
  {
    Driver ok([](CAndrewsPitchForkSheet& sheet) {
      CWnd* method = Driver::Page(sheet, 0);
      // The three radio buttons map in order to methods 0 to 2, so 11051 gives calcMethod 2.
      method->CheckRadioButton(11049, 11051, 11051);
      Driver::Page(sheet, 2)->SetDlgItemText(10022, "123.45");
      Driver::Press(sheet, IDOK);
    });
    EXPECT_EQ(fork->EditProperty(nullptr), 1);
  }
  // 123.45 has no exact binary form. The sheet narrows it to float, about 123.449997, so a
  // comparison with the plain double would fail.
  EXPECT_EQ(fork->Point(0).value, static_cast<double>(static_cast<float>(123.45)));
  EXPECT_EQ(fork->Property().calcMethod, 2);
  {
    Driver cancel([](CAndrewsPitchForkSheet& sheet) {
      Driver::Page(sheet, 0)->CheckRadioButton(11049, 11051, 11049);
      Driver::Press(sheet, IDCANCEL);
    });
    EXPECT_EQ(fork->EditProperty(nullptr), 0);
  }
  // The cancelled sheet had the button of method 0 checked, and the fork still keeps method 2.
  EXPECT_EQ(fork->Property().calcMethod, 2);
}

TEST_F(PitchForkTest, RecordRoundTripsByteForByte) {
  auto fork = Keyed({5, 15, 15}, {200, 100, 300});
  fork->Property().tines.push_back({5, 50, 1, 255, 2});
  fork->Property().tines.push_back({5, 61.8f, 0, 0, 1});
  const std::string bytes = Stored(*fork);
  const std::string base = Stored(*NewFork()).substr(0, 12);
  // The sum is 216: a 12-byte head, blocks of 24, 24, 8 and 100 bytes, the tine count at offset
  // 168, 20 bytes for each of the two tines, and 4 closing bytes.
  EXPECT_EQ(bytes.size(), 12u + 24 + 24 + 8 + 100 + 4 + 2 * 20 + 4);
  Fork copy(pane_);
  Load(copy, bytes);
  EXPECT_EQ(copy.Property().tines.size(), 2u);
  EXPECT_EQ(copy.GetStage(), 4);
  // Storing the copy again compares all stored fields at once, including those without a check of
  // their own.
  EXPECT_EQ(Stored(copy), bytes);
  // A tine count the bytes left cannot hold is refused.
  std::string bad = bytes;
  const int32_t huge = 1000;
  // Overwrites the count at offset 168. A thousand tines would need 20000 bytes, but only 44
  // follow the count, so loading must raise an archive exception.
  bad.replace(12 + 24 + 24 + 8 + 100, 4, reinterpret_cast<const char*>(&huge), 4);
  Fork refused(pane_);
  EXPECT_TRUE(platform::test::Raises<CArchiveException>([&] { Load(refused, bad); }));
}

TEST_F(PitchForkTest, OlderRecordsReadTheirKeysAsDoubles) {
  auto fork = Keyed({5, 15, 15}, {200, 100, 300});
  std::string bytes = Stored(*fork);
  const int32_t minor = 1;
  // The four bytes at offset 8 choose how the keys are read; with 1 there, the 24 bytes at offset
  // 12 are three doubles.
  bytes.replace(8, 4, reinterpret_cast<const char*>(&minor), 4);
  const double keys[3] = {2026121.7, 2026122.0, 2026123.9};
  bytes.replace(12, 24, reinterpret_cast<const char*>(keys), 24);
  Fork older(pane_);
  Load(older, bytes);
  // The fraction is dropped before scaling by 100: 2026121.7 becomes 2026121 and then 202612100.
  // Rounding would give 202612200.
  EXPECT_EQ(older.Point(0).stamp, 202612100);
  EXPECT_EQ(older.Point(1).stamp, 202612200);
  EXPECT_EQ(older.Point(2).stamp, 202612300);
  EXPECT_EQ(older.Point(1).value, fork->Point(1).value);
}

// In a settings folder of its own.
class PitchForkDefaultsTest : public canvastests::SettingsFolderTest {};

TEST_F(PitchForkDefaultsTest, DefaultsComeFromTheSettingsFile) {
  const char* file = ".\\AssistToolIniDefine.ini";
  const char* section = "Andrew's Pitch Fork Section";
  ::WritePrivateProfileString(section, "CalcMethod", "1", file);
  ::WritePrivateProfileString(section, "RetraceStyle", "3", file);  // the weight
  ::WritePrivateProfileString(section, "TinesCount", "1", file);
  ::WritePrivateProfileString(section, "Tines_0_FTine", "3820", file);
  PITCHFORK_PROPERTY property;
  LoadPitchForkDefaults(&property);
  EXPECT_EQ(property.calcMethod, 1);
  EXPECT_EQ(property.retrace.lineWeight, 3);
  ASSERT_EQ(property.tines.size(), 1u);
  // The file holds the percent in hundredths, so 3820 reads as 38.2.
  EXPECT_FLOAT_EQ(property.tines[0].percent, 38.2f);
  // Neither the kind nor the trend line's style is written above, so both values are defaults that
  // apply when a key is absent.
  EXPECT_EQ(property.tines[0].kind, 5);
  EXPECT_EQ(property.trend.lineStyle, 2);
}

}  // namespace
}  // namespace pitchforktests
