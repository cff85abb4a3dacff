// The horizontal and the vertical line: placing and dragging, XOR drawing, labels, hits,
// chart forms of every version and the defaults they start with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "legacykit.h"
#include "pixelcanvas.h"
#include "platform/afxarch.h"
#include "series_fixture.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/lines/line_tools.h"

namespace horzvertlinetests {

using namespace seriestests;
namespace fs = std::filesystem;

constexpr COLORREF kBlue = RGB(20, 60, 200);

template <class Tool>
std::string Stored(Tool& tool) {
  CMemFile file;
  {
    // The archive buffers its writes, so it is closed before the file's length is read; the inner
    // scope also ends it before the file is rewound.
    CArchive ar(&file, CArchive::store);
    tool.Serialize(ar);
    ar.Close();
  }
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// Takes the bytes by value because the memory file works directly on a writable buffer: the copy
// lives until the archive is done and the caller's string stays as it was. An exception from
// Serialize passes through to the caller, which the damaged-form checks rely on.
template <class Tool>
void Load(Tool& tool, std::string bytes) {
  CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  tool.Serialize(ar);
}

// The template argument at the call fixes the width: an int32_t gives 4 bytes, a double 8, in the
// machine's own byte order. The expected chart forms are pieced together from these.
template <class T>
std::string Bytes(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// The tests run in a folder of their own: the defaults file is read from the working folder.
class HorzVertLineTest : public SeriesTest {
 protected:
  static constexpr int kBars = 30;
  void SetUp() override {
    saved_ = fs::current_path();
    // The process id and the test name keep tests that run side by side out of each other's
    // folder. The folder is entered before the base set-up and before a line is built, so no
    // defaults file is found there at first.
    dir_ = fs::temp_directory_path() / ("stratlab_horzvert_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 300, 160);
    pane_->SetLayoutRects(CRect(0, 0, 300, 160), CRect(), CRect());
    days_ = Days(kBars);
    std::vector<BarShape> shapes;
    // Each bar lies one higher than the last, so the numbers run from 98 at bar 0 to 133 at bar 29
    // and the range has a real height for turning rows into values.
    for (int i = 0; i < kBars; ++i) shapes.push_back({100.0 + i, 104.0 + i, 98.0 + i, 102.0 + i});
    bars_ = MakeBars(days_, shapes);
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 300, 8);
    chart_->SetSubCanvas(pane_);
    chart_->SetScaleMode(0);
    chart_->CalcRange();
    // Rows alternate between two colours, so an XOR image has to give back both; a line merely
    // covered with one background colour would not match the snapshot.
    for (int y = 0; y < picture_.height(); ++y)
      picture_.dc().FillSolidRect(0, y, picture_.width(), 1, y % 2 ? RGB(240, 240, 240) : RGB(20, 120, 60));
  }
  void TearDown() override {
    // The chart is taken from the pane and from the series before the base class tears down. The
    // working folder is left before it is deleted, since later uses of the current path would fail
    // in a removed folder.
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
    fs::current_path(saved_);
    fs::remove_all(dir_);
  }
  int XOf(int bar) { return X()->GetXOfDateTime(days_[bar]); }
  // Skips the mouse: the line gets its value directly. Tests pass GetValueAtY of a row, so the
  // line lies on a known row; this needs the range that SetUp has already computed.
  std::unique_ptr<CHorizontalLine> Horizontal(double dValue) {
    auto line = std::make_unique<CHorizontalLine>(chart_);
    line->SetSubCanvas(pane_);
    line->SetValue(dValue);
    return line;
  }
  std::string Snapshot() { return picture_.Art({{RGB(240, 240, 240), '.'}, {RGB(20, 120, 60), '#'}}); }
  // Right and bottom are exclusive, and the rectangle is cut to the picture first, so At is never
  // asked for a pixel outside it.
  int CountIn(const CRect& rect, COLORREF color) {
    int n = 0;
    for (int y = std::max<int>(rect.top, 0); y < std::min<int>(rect.bottom, picture_.height()); ++y)
      for (int x = std::max<int>(rect.left, 0); x < std::min<int>(rect.right, picture_.width()); ++x)
        n += picture_.At(x, y) == color ? 1 : 0;
    return n;
  }

  fs::path saved_, dir_;
  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;  // owned by the series
  stratlabtest::PixelCanvas picture_{300, 170};
};

TEST_F(HorzVertLineTest, AHorizontalLineIsPlacedByAClickAndMovesOnlyUpAndDown) {
  CHorizontalLine clicked(chart_);
  clicked.SetSubCanvas(pane_);
  ASSERT_EQ(clicked.BeginPlace(nullptr, X(), 40, 120), 1);
  clicked.BeginDrag(nullptr, X(), 40, 120);
  EXPECT_EQ(clicked.EndDrag(nullptr), 1) << "a click places the line";
  EXPECT_FLOAT_EQ(clicked.GetValue(), chart_->GetValueAtY(120));

  auto line = Horizontal(chart_->GetValueAtY(80));
  const std::string before = Snapshot();
  // The line lies on row 80 and is grabbed at 85, so 5 rows stay between mouse and line: mouse 65
  // puts the line on 60, and mouse -400 would put it on -405, so it is held at the top of the
  // chart rectangle.
  ASSERT_EQ(line->BeginDrag(&picture_.dc(), X(), 150, 85), 1);
  line->DrawDragImage(&picture_.dc());
  EXPECT_NE(Snapshot(), before);
  EXPECT_EQ(line->DragTo(&picture_.dc(), X(), 250, 85), 0) << "sideways changes nothing";
  EXPECT_EQ(line->DragTo(&picture_.dc(), X(), 250, 65), 1);
  EXPECT_EQ(line->GetScreenPoints()[1], 60) << "the line keeps its distance to the mouse";
  EXPECT_EQ(line->DragTo(&picture_.dc(), X(), 250, -400), 1);
  EXPECT_EQ(line->GetScreenPoints()[1], pane_->GetChartRect().top) << "held inside the pane";
  // An XOR image goes away only when drawn again at the same place, here the top row where the
  // last DragTo left it. Had a DragTo not removed its old image, traces would remain in the
  // snapshot.
  line->DrawDragImage(&picture_.dc());
  EXPECT_EQ(Snapshot(), before) << "drawn twice, the line is gone";
  EXPECT_EQ(line->EndDrag(nullptr), 1);
  EXPECT_FLOAT_EQ(line->GetValue(), chart_->GetValueAtY(pane_->GetChartRect().top));
}

TEST_F(HorzVertLineTest, AHorizontalLineIsHitOnlyNearItselfInsideThePane) {
  auto line = Horizontal(chart_->GetValueAtY(80));
  line->Style().weight = 1;
  // With weight 1 the band reaches 3 rows to either side of row 80: 77 and 83 hit, 84 misses.
  // Column 350 misses because the pane is 300 wide.
  const struct {
    CPoint point;
    bool hit;
  } cases[] = {{{150, 80}, true}, {{10, 83}, true}, {{10, 84}, false}, {{299, 77}, true}, {{350, 80}, false}};
  for (const auto& c : cases) EXPECT_EQ(line->HitTest(c.point) != nullptr, c.hit) << c.point.x << "," << c.point.y;
  line->Style().weight = 5;
  EXPECT_NE(line->HitTest(CPoint(150, 85)), nullptr) << "a wide line widens the band";
  auto above = Horizontal(chart_->GetValueAtY(-50));
  for (int y = 0; y <= 160; y += 4) EXPECT_EQ(above->HitTest(CPoint(150, y)), nullptr) << y;
}

TEST_F(HorzVertLineTest, TheValueLabelStandsJustAboveTheLineAtEitherEdge) {
  for (int right : {0, 1}) {
    picture_.Fill(RGB(255, 255, 255));
    auto line = Horizontal(chart_->GetValueAtY(100));
    line->Style().color = static_cast<int32_t>(kBlue);
    line->Style().valueAtRight = right;
    line->SetLabelsVisible(1);
    line->Draw(&picture_.dc());
    // The rectangle ends above row 99, so the line on row 100 is not counted as label ink. Black
    // and blue both count, whichever of them the label is drawn in.
    const int leftInk = CountIn(CRect(0, 80, 100, 99), RGB(0, 0, 0)) + CountIn(CRect(0, 80, 100, 99), kBlue);
    const int rightInk = CountIn(CRect(200, 80, 300, 99), RGB(0, 0, 0)) + CountIn(CRect(200, 80, 300, 99), kBlue);
    EXPECT_EQ(leftInk > 0, right == 0) << right;
    EXPECT_EQ(rightInk > 0, right == 1) << right;
    EXPECT_EQ(CountIn(CRect(0, 101, 300, 160), kBlue), 0) << "nothing below the line";
  }
}

TEST_F(HorzVertLineTest, HorizontalLineChartFormsOfBothVersions) {
  auto line = Horizontal(123.5);
  line->Style() = HorzLineStyle{static_cast<int32_t>(kBlue), 2, 0, 1, 0};
  const std::string bytes = Stored(*line);
  ASSERT_GE(bytes.size(), 28u);
  // The last 28 bytes are seven fields of 4: the numbers 1 and 2, the value, the colour, the
  // weight and the two switches. What comes before them is left open here.
  const std::string tail = bytes.substr(bytes.size() - 28);
  EXPECT_EQ(tail, Bytes<int32_t>(1) + Bytes<int32_t>(2) + Bytes<float>(123.5f) + Bytes<int32_t>(kBlue) +
                      Bytes<int32_t>(2) + Bytes<int32_t>(0) + Bytes<int32_t>(1));
  CHorizontalLine again;
  Load(again, bytes);
  EXPECT_EQ(Stored(again), bytes);

  // Version 1.1 holds colour and weight only: the switches keep the defaults file's.
  const std::string old = bytes.substr(0, bytes.size() - 28) + Bytes<int32_t>(1) + Bytes<int32_t>(1) +
                          Bytes<float>(99.25f) + Bytes<int32_t>(kBlue) + Bytes<int32_t>(3);
  CHorizontalLine older;
  // The older tail is 20 bytes and ends with the weight. The switches come out as 1 and 0, the
  // values used without a defaults file, not as the 0 and 1 that the first line stored.
  Load(older, old);
  EXPECT_FLOAT_EQ(older.GetValue(), 99.25f);
  EXPECT_EQ(older.GetStyle().weight, 3);
  EXPECT_EQ(older.GetStyle().showValue, 1);
  EXPECT_EQ(older.GetStyle().valueAtRight, 0);
}

TEST_F(HorzVertLineTest, NewLinesTakeTheDefaultsFile) {
  // These two lines are built before a file is saved and show the built-in values; horz and vert
  // are built afterwards and show the saved ones. The defaults are therefore picked up when a line
  // is constructed.
  CHorizontalLine plain;
  EXPECT_EQ(plain.GetStyle().color, 0);
  EXPECT_EQ(plain.GetStyle().weight, 0);
  EXPECT_EQ(plain.GetStyle().showValue, 1);
  EXPECT_EQ(plain.GetStyle().valueAtRight, 0);
  CVerticalLine upright;
  EXPECT_EQ(upright.GetStyle().color, 0);
  EXPECT_EQ(upright.GetStyle().showDate, 1);
  EXPECT_EQ(upright.GetStyle().dateAtBottom, 0) << "the date at the top";
  SaveHorzLineDefaults(HorzLineStyle{255, 2, 0, 1, 0});
  SaveVertLineDefaults(VertLineStyle{65280, 3, 1, 1});
  CHorizontalLine horz;
  EXPECT_EQ(horz.GetStyle().color, 255);
  EXPECT_EQ(horz.GetStyle().valueAtRight, 1);
  CVerticalLine vert;
  EXPECT_EQ(vert.GetStyle().weight, 3);
  EXPECT_EQ(vert.GetStyle().dateAtBottom, 1);
  std::ifstream in("AssistToolIniDefine.ini");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* key : {"[HORZLINE_SECTION]", "horzline_lineweight=2", "HorzLine_DisplayPosition=1",
                          "[VERTLINE_SECTION]", "verline_lineweight=3", "VertLine_DisplayPosition=1"})
    EXPECT_NE(text.find(key), std::string::npos) << key;
}

TEST_F(HorzVertLineTest, AVerticalLineSitsOnABarAndDragsInWholeBars) {
  CVerticalLine none(&canvas_);
  EXPECT_EQ(none.BeginPlace(nullptr, X(), XOf(kBars - 1) + 200, 50), 0) << "no bar under the point";

  CVerticalLine line(&canvas_);
  ASSERT_EQ(line.BeginPlace(nullptr, X(), XOf(5) + 1, 50), 1);
  EXPECT_EQ(line.GetDateTime(), days_[5]);
  const std::string before = Snapshot();
  line.Draw(&picture_.dc());
  EXPECT_NE(Snapshot(), before);
  line.Draw(&picture_.dc());
  EXPECT_EQ(Snapshot(), before) << "drawn twice, the line is gone";

  ASSERT_EQ(line.BeginDrag(&picture_.dc(), X(), XOf(5), 50), 1);
  line.DrawDragImage(&picture_.dc());  // the line as the canvas shows it
  int n = 0;
  // The limits of the drag are taken from the position list and not from days_, so the checks hold
  // even if not every bar is laid out.
  const XPOINT_POSITION* positions = X()->GetPositionList(n);
  ASSERT_GT(n, 10);
  EXPECT_EQ(line.DragTo(&picture_.dc(), X(), XOf(5), 120), 0) << "up and down changes nothing";
  EXPECT_EQ(line.DragTo(&picture_.dc(), X(), XOf(9), 120), 1);
  EXPECT_EQ(line.GetDateTime(), days_[9]);
  EXPECT_EQ(line.DragTo(&picture_.dc(), X(), XOf(kBars - 1) + 150, 120), 1);
  EXPECT_EQ(line.GetDateTime(), positions[n - 1].stamp) << "stops at the last bar shown";
  EXPECT_EQ(line.DragTo(&picture_.dc(), X(), -100, 120), 1);
  EXPECT_EQ(line.GetDateTime(), positions[0].stamp) << "and at the first";
  line.DrawDragImage(&picture_.dc());
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(line.EndDrag(nullptr), 1);
  EXPECT_EQ(line.GetXPos(), positions[0].x);
}

TEST_F(HorzVertLineTest, VerticalLineChartFormsAndTheOlderCanvasPart) {
  CVerticalLine line(&canvas_);
  // The stamp is date * 10^10 + time: 20261216 and 1435000000 make 202612161435000000. The older
  // double below is a hundredth of it, 2026121614350000, which is under 2^53 and so held exactly.
  const LONGLONG stamp = legacykit::MergeDateTime(20261216, 1435000000u);
  line.SetDateTime(stamp);
  line.Style() = VertLineStyle{static_cast<int32_t>(kBlue), 1, 1, 1};
  const std::string bytes = Stored(line);
  ASSERT_GE(bytes.size(), 32u);
  EXPECT_EQ(bytes.substr(bytes.size() - 32), Bytes<int32_t>(1) + Bytes<int32_t>(3) + Bytes<int64_t>(stamp) +
                                                  Bytes<int32_t>(kBlue) + Bytes<int32_t>(1) + Bytes<int32_t>(1) +
                                                  Bytes<int32_t>(1));
  CVerticalLine again(&canvas_);
  Load(again, bytes);
  EXPECT_EQ(Stored(again), bytes);

  // Version 1.2: a double of date * 10^8 and an eight-digit time, times 100 on loading.
  const double oldStamp = 2026121614350000.0;
  const std::string old = bytes.substr(0, bytes.size() - 32) + Bytes<int32_t>(1) + Bytes<int32_t>(2) +
                          Bytes<double>(oldStamp) + Bytes<int32_t>(kBlue) + Bytes<int32_t>(2) + Bytes<int32_t>(0) +
                          Bytes<int32_t>(1);
  CVerticalLine older(&canvas_);
  Load(older, old);
  EXPECT_EQ(older.GetDateTime(), 202612161435000000LL);
  EXPECT_EQ(older.GetDateTime(), stamp) << "the same moment";
  EXPECT_EQ(older.GetStyle().showDate, 0);

  // This older part has neither version nor switches, just 16 bytes of stamp, colour and weight;
  // the labels are expected to be on after loading it.
  std::string part = Bytes<double>(oldStamp) + Bytes<int32_t>(kBlue) + Bytes<int32_t>(4);
  CMemFile file(reinterpret_cast<BYTE*>(part.data()), static_cast<UINT>(part.size()));
  CArchive ar(&file, CArchive::load);
  CVerticalLine canvasLine(&canvas_);
  canvasLine.LoadDateTime(ar);
  EXPECT_EQ(canvasLine.GetDateTime(), stamp);
  EXPECT_EQ(canvasLine.GetStyle().weight, 4);
  EXPECT_EQ(canvasLine.GetLabelsVisible(), 1);

  // An older moment no calendar holds is a damaged form, refused before it is scaled.
  for (const double damaged : {std::numeric_limits<double>::quiet_NaN(), -1.0, 1e300, 9.3e16}) {
    // NaN and -1 are no moments, and 1e300 fits no 64-bit integer. 9.3e16 does fit, but a hundred
    // times it, 9.3e18, passes the 64-bit limit of about 9.22e18, so the check has to come before
    // the multiplication.
    SCOPED_TRACE(damaged);
    const std::string record = bytes.substr(0, bytes.size() - 32) + Bytes<int32_t>(1) + Bytes<int32_t>(2) +
                               Bytes<double>(damaged) + Bytes<int32_t>(kBlue) + Bytes<int32_t>(2) +
                               Bytes<int32_t>(0) + Bytes<int32_t>(1);
    CVerticalLine refused(&canvas_);
    bool raised = false;
    try {
      Load(refused, record);
    } catch (CArchiveException* e) {
      raised = true;
      // MFC exceptions are thrown by pointer, and whoever catches one for good releases it with
      // Delete.
      e->Delete();
    }
    EXPECT_TRUE(raised);
    std::string canvasPart = Bytes<double>(damaged) + Bytes<int32_t>(kBlue) + Bytes<int32_t>(4);
    CMemFile partFile(reinterpret_cast<BYTE*>(canvasPart.data()), static_cast<UINT>(canvasPart.size()));
    CArchive partArchive(&partFile, CArchive::load);
    raised = false;
    try {
      CVerticalLine(&canvas_).LoadDateTime(partArchive);
    } catch (CArchiveException* e) {
      raised = true;
      e->Delete();
    }
    EXPECT_TRUE(raised);
  }
}

}  // namespace horzvertlinetests
