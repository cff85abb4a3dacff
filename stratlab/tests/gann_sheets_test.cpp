// The Gann fan's and Gann line's sheets: the slope shown as rise per run and read back by its
// checks, the change test that ends with Cancel, the display defaults, both sheets on screen,
// and a fan reshaped through its sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "canvas_settings_fixture.h"
#include "chart_fixture.h"
#include "pixelcanvas.h"
#include "series_fixture.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/gann/gann_fan.h"
#include "stratlab/tools/gann/gann_line.h"
#include "stratlab/tools/gann/gann_sheets.h"
#include "tool_sheet_driver.h"

namespace gannsheettests {
namespace {

constexpr int kRiseId = 8064;
constexpr int kRunId = 8065;
constexpr const char* kShots = "tools/gann-pitchfork";

// Reads the whole settings file from the current folder; a missing file gives an empty string, so
// a search for a key in it finds nothing.
std::string FileText() {
  std::ifstream in("AssistToolIniDefine.ini");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Hands record_ to a modal sheet and takes it back after OK, so a test can run several sheets in a
// row, each starting from what the last accepted one left.
class GannSheetTest : public canvastests::SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    charttests::App();
    record_.run = 8;
    record_.rise = 80;
    record_.lineColor = static_cast<int32_t>(RGB(200, 40, 40));
  }
  // Runs the sheet of the fan (or of the line) on the record; OK leaves its record in record_.
  template <class Sheet>
  INT_PTR Run(std::function<void(Sheet&)> script, CToolObject* pTool) {
    // The driver has to stand before DoModal, which returns only after the sheet has closed: the
    // script runs inside that call and must end the sheet by pressing a button.
    charttests::SheetDriver<Sheet> driver(std::move(script));
    Sheet sheet(pTool->GetDisplayName(), pTool, nullptr);
    // The sheet works on its own copy, so record_ still holds the old values when the sheet ends
    // with Cancel.
    sheet.m_Record = record_;
    const INT_PTR result = sheet.DoModal();
    EXPECT_EQ(driver.Runs(), 1);
    if (result == IDOK) record_ = sheet.m_Record;
    return result;
  }
  INT_PTR RunFan(std::function<void(CGannFanSheet&)> script) { return Run<CGannFanSheet>(std::move(script), &fan_); }
  INT_PTR RunLine(std::function<void(CGannLineSheet&)> script) { return Run<CGannLineSheet>(std::move(script), &line_); }

  CGannFan fan_;
  CGannLine line_;
  GANN_STYLE record_;
};

using FanDriver = charttests::SheetDriver<CGannFanSheet>;
using LineDriver = charttests::SheetDriver<CGannLineSheet>;

TEST_F(GannSheetTest, TheSlopeShowsAsRiseAndRunAndOnlyTextsThatReadAreTaken) {
  // A text that does not read leaves its own field alone and does not stop the other: 8.5 is
  // refused and the run stays 8, while the rise goes to 50 and the sheet ends with OK. With both
  // refused nothing differs from what was handed in, and pressing OK yields IDCANCEL.
  const struct {
    const char* what;
    double run, rise;            // handed in
    const char* shownRun;        // as the page shows them
    const char* shownRise;
    const char* typedRun;        // typed before OK (null: left)
    const char* typedRise;
    INT_PTR result;
    double endRun, endRise;
  } cases[] = {
      {"both taken", 8, 80, "8", "80.00", "12", "-35.5", IDOK, 12, -35.5},
      {"a run with a point is refused", 8, 80, "8", "80.00", "8.5", "50", IDOK, 8, 50},
      {"texts that do not read", 8, 80, "8", "80.00", "", "abc", IDCANCEL, 8, 80},
      {"a negative rise is shown and comes back", 8, -80, "8", "-80.00", "9", nullptr, IDOK, 9, -80},
      {"a change in the third decimal is none", 8, 80.004, "8", "80.00", nullptr, nullptr, IDCANCEL, 8, 80.004},
      {"four digits and more are grouped and still read", 8, 80, "8", "80.00", "1234", nullptr, IDOK, 1234, 80},
  };
  // In the fifth row 80.004 is shown as 80.00. That difference counts as no change, so the result
  // is IDCANCEL and the record keeps 80.004 instead of the rounded figure.
  for (const auto& c : cases) {
    record_.run = c.run;
    record_.rise = c.rise;
    CString run, rise, typed;
    const INT_PTR result = RunFan([&](CGannFanSheet& sheet) {
      CWnd* slope = FanDriver::Page(sheet, 0);
      slope->GetDlgItemText(kRunId, run);
      slope->GetDlgItemText(kRiseId, rise);
      if (c.typedRun) slope->SetDlgItemText(kRunId, c.typedRun);
      if (c.typedRise) slope->SetDlgItemText(kRiseId, c.typedRise);
      // Read back after the typing and before OK, so this is the text as the edit regrouped it;
      // the end run of 1234 shows that the separator does not disturb the reading.
      slope->GetDlgItemText(kRunId, typed);
      FanDriver::Press(sheet, IDOK);
    });
    EXPECT_EQ(run, CString(c.shownRun)) << c.what;
    EXPECT_EQ(rise, CString(c.shownRise)) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(record_.run, c.endRun) << c.what;
    EXPECT_EQ(record_.rise, c.endRise) << c.what;
    if (c.typedRun && std::string(c.typedRun) == "1234") EXPECT_EQ(typed, CString("1,234")) << "the edit groups it";
  }
}

TEST_F(GannSheetTest, TheLinesSlopePageBehavesAsTheFans) {
  CString run, rise;
  EXPECT_EQ(RunLine([&](CGannLineSheet& sheet) {
              CWnd* slope = LineDriver::Page(sheet, 0);
              slope->GetDlgItemText(kRunId, run);
              slope->GetDlgItemText(kRiseId, rise);
              // 3.0 holds a point and is refused like 8.5 above, though its value is whole, so the
              // run stays 8; the rise of 12.25 is a change by itself and makes the result IDOK.
              slope->SetDlgItemText(kRunId, "3.0");
              slope->SetDlgItemText(kRiseId, "12.25");
              LineDriver::Press(sheet, IDOK);
            }),
            IDOK);
  EXPECT_EQ(run, CString("8"));
  EXPECT_EQ(rise, CString("80.00"));
  EXPECT_EQ(record_.run, 8);
  EXPECT_EQ(record_.rise, 12.25);
}

TEST_F(GannSheetTest, TheDisplayDefaultsAreWrittenWhenTickedEvenWhenNothingChanged) {
  // Nothing but the box: written, and Cancel.
  EXPECT_EQ(RunFan([](CGannFanSheet& sheet) {
              // 8013 asks for the display defaults to be written. Ticking it changes nothing in
              // the record, so the sheet answers IDCANCEL although the file is written.
              FanDriver::Click(FanDriver::Page(sheet, 1), 8013, BST_CHECKED);
              FanDriver::Press(sheet, IDOK);
            }),
            IDCANCEL);
  std::string text = FileText();
  EXPECT_NE(text.find("[GANNFAN_SECTION]"), std::string::npos) << text;
  EXPECT_NE(text.find("gannfan_linecolor=" + std::to_string(RGB(200, 40, 40))), std::string::npos) << text;
  EXPECT_NE(text.find("gannfan_linestyle=0"), std::string::npos) << text;
  EXPECT_NE(text.find("gannfan_lineweight=0"), std::string::npos) << text;
  EXPECT_EQ(text.find("run"), std::string::npos) << "the slope is never stored";
  GANN_STYLE loaded;
  LoadGannFanDefaults(&loaded);
  EXPECT_EQ(loaded.lineColor, static_cast<int32_t>(RGB(200, 40, 40)));

  // The line's extension with its box: the display change alone ends with OK.
  EXPECT_EQ(RunLine([](CGannLineSheet& sheet) {
              CWnd* display = LineDriver::Page(sheet, 1);
              LineDriver::Click(display, 8014, BST_CHECKED);
              // The selected index itself becomes the weight, here 3. Together with 8014, which
              // sets extend, this changes the record, so the result is now IDOK.
              static_cast<CComboBox*>(display->GetDlgItem(8037))->SetCurSel(3);
              LineDriver::Click(display, 8013, BST_CHECKED);
              LineDriver::Press(sheet, IDOK);
            }),
            IDOK);
  EXPECT_EQ(record_.extend, 1);
  EXPECT_EQ(record_.lineWeight, 3);
  EXPECT_EQ(record_.run, 8);
  text = FileText();
  EXPECT_NE(text.find("gannline_extend=1"), std::string::npos) << text;
  EXPECT_NE(text.find("gannline_lineweight=3"), std::string::npos) << text;
  LoadGannLineDefaults(&loaded);
  EXPECT_EQ(loaded.extend, 1);
  EXPECT_EQ(loaded.run, 0);

  // Unticked: nothing more is written.
  const std::string before = FileText();
  // record_ still has extend 1 from the sheet before, so unticking is a real change and is
  // accepted. 8013 is left alone in this new sheet, so the file keeps gannline_extend=1 while the
  // record goes to 0.
  RunLine([](CGannLineSheet& sheet) {
    LineDriver::Click(LineDriver::Page(sheet, 1), 8014, BST_UNCHECKED);
    LineDriver::Press(sheet, IDOK);
  });
  EXPECT_EQ(record_.extend, 0);
  EXPECT_EQ(FileText(), before);
}

TEST_F(GannSheetTest, CancelLeavesTheRecordAndTheFile) {
  const GANN_STYLE before = record_;
  EXPECT_EQ(RunLine([](CGannLineSheet& sheet) {
              LineDriver::Page(sheet, 0)->SetDlgItemText(kRunId, "30");
              CWnd* display = LineDriver::Page(sheet, 1);
              LineDriver::Click(display, 8014, BST_CHECKED);
              LineDriver::Click(display, 8013, BST_CHECKED);
              LineDriver::Press(sheet, IDCANCEL);
            }),
            IDCANCEL);
  EXPECT_EQ(std::memcmp(&record_, &before, sizeof before), 0);
  // Holds only while nothing else creates the file: neither building the fixture's tools nor
  // opening a sheet may write it.
  EXPECT_FALSE(std::filesystem::exists("AssistToolIniDefine.ini"));
}

TEST_F(GannSheetTest, BothSheetsOnScreen) {
  record_.lineStyle = 2;
  record_.lineWeight = 1;
  record_.extend = 1;
  struct Seen {
    CString caption, tabs[2];
    int pages = 0;
  };
  // A generic lambda, so one body serves both sheet types; the reference is stripped from
  // decltype(sheet) because the driver is made for the plain type.
  auto look = [](auto& sheet, Seen& seen, const char* name) {
    using Driver = charttests::SheetDriver<std::remove_reference_t<decltype(sheet)>>;
    sheet.GetWindowText(seen.caption);
    seen.pages = sheet.GetTabCtrl().GetPageCount();
    for (int i = 0; i < 2; ++i) {
      Driver::Page(sheet, i);
      TCITEM item{};
      char text[64] = {};
      item.mask = TCIF_TEXT;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      sheet.GetTabCtrl().GetTabControl()->GetItem(i, &item);
      seen.tabs[i] = text;
      EXPECT_TRUE(Driver::Shoot(sheet, kShots, std::string(name) + (i == 0 ? "-slope-page.png" : "-display-page.png")));
    }
    Driver::Press(sheet, IDCANCEL);
  };
  Seen fan, line;
  RunFan([&](CGannFanSheet& sheet) { look(sheet, fan, "gann-fan-sheet"); });
  RunLine([&](CGannLineSheet& sheet) { look(sheet, line, "gann-line-sheet"); });
  for (const Seen* seen : {&fan, &line}) {
    EXPECT_EQ(seen->pages, 2);
    EXPECT_EQ(seen->tabs[0], CString("属性"));
    EXPECT_EQ(seen->tabs[1], CString("显示"));
  }
  EXPECT_EQ(fan.caption, fan_.GetDisplayName());
  EXPECT_EQ(line.caption, line_.GetDisplayName());
}

// A fan on a pane of one value per pixel at a bar spacing of 10.
class GannSlopeToolTest : public seriestests::SeriesTest {
 protected:
  static constexpr int kBars = 40;
  void SetUp() override {
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 400, 400);
    pane_->SetLayoutRects(CRect(0, 0, 400, 400), CRect(), CRect());
    days_ = seriestests::Days(kBars);
    std::vector<seriestests::BarShape> shapes;
    for (int i = 0; i < kBars; ++i) shapes.push_back({100.0 + i, 140.0 + i, 60.0 + i, 102.0 + i});
    bars_ = seriestests::MakeBars(days_, shapes);
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 398, 10);  // bars at x = 10 k
    chart_->SetSubCanvas(pane_);
    chart_->SetScaleMode(2);
    chart_->SetValueRange(0, 1000);
    // Measures the plot first: with 0 to 1000 set, the distance between both ends is the number of
    // pixel rows. Taking that number as the upper value makes one unit one pixel, which the test's
    // coordinates rely on.
    const int rows = chart_->GetYPos(0) - chart_->GetYPos(1000);
    chart_->SetValueRange(0, rows);
  }
  void TearDown() override {
    // The chart is taken off the pane while chart_ still points to it, and only then does the
    // series give it up. bars_ is a member and outlives both steps, as the chart was built on its
    // raw pointer.
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }
  // Finds a bar by its exact x, so tests can speak in pixels; -1 if no bar stands there, which
  // callers must rule out before using it as an index.
  int BarAtX(int x) {
    for (int i = 0; i < kBars; ++i)
      if (X()->GetXOfDateTime(days_[i]) == x) return i;
    return -1;
  }

  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;  // owned by the series
};

TEST_F(GannSlopeToolTest, RunAndRiseReshapeTheFanFromItsEnd) {
  ASSERT_EQ(chart_->GetYPos(100) - chart_->GetYPos(180), 80) << "one value per pixel";
  const int start = BarAtX(100), end = BarAtX(150);
  ASSERT_GE(start, 0);
  ASSERT_GE(end, 0);
  CGannFan fan(pane_);
  fan.SetOwnerChart(chart_);
  fan.SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
  fan.SetPoints(days_[start], chart_->GetValueAtY(260), days_[end], chart_->GetValueAtY(220));
  fan.Style().lineColor = static_cast<int32_t>(RGB(20, 60, 200));
  fan.Style().lineStyle = fan.Style().lineWeight = 0;
  const float endPrice = fan.GetEndPrice();
  CString shownRun;
  {
    FanDriver driver([&](CGannFanSheet& sheet) {
      CWnd* slope = FanDriver::Page(sheet, 0);
      slope->GetDlgItemText(kRunId, shownRun);
      // The fan runs from (100, 260) to (150, 220), 5 bars. The end price is the fixed point: the
      // start price becomes the end price less 80, moving the start to y 300, and the end goes to
      // 8 bars after the start, x 100 + 8 * 10 = 180.
      slope->SetDlgItemText(kRunId, "8");
      slope->SetDlgItemText(kRiseId, "80");
      FanDriver::Press(sheet, IDOK);
    });
    EXPECT_EQ(fan.EditProperty(nullptr), 1);
  }
  EXPECT_EQ(shownRun, CString("5"));
  EXPECT_EQ(fan.GetEndPrice(), endPrice) << "the end price stays";
  int x1 = 0, x2 = 0;
  ASSERT_TRUE(fan.KeysToX(fan.GetStartKey(), &x1, fan.GetEndKey(), &x2));
  EXPECT_EQ(CPoint(x1, fan.ValueToY(fan.GetStartPrice())), CPoint(100, 300));
  EXPECT_EQ(CPoint(x2, fan.ValueToY(fan.GetEndPrice())), CPoint(180, 220));

  // Drawn, the rays pass through the Gann points of the new slope.
  stratlabtest::PixelCanvas picture(400, 400, canvas_.GetBackGroundColor());
  fan.Draw(&picture.dc());
  // With 80 across and 80 up, the flatter rays reach x 180 after rising 80 / 2, 80 / 3, 80 / 4 and
  // 80 / 8, at y 260, 274, 280 and 290; the steeper ones reach y 220 at x 140, 126, 120 and 110.
  // The thirds drop their fraction, 26.67 counting as 26. The last point is the end itself.
  const CPoint points[] = {{180, 260}, {180, 274}, {180, 280}, {180, 290}, {140, 220},
                           {126, 220}, {120, 220}, {110, 220}, {180, 220}};
  for (const CPoint& p : points) EXPECT_EQ(picture.At(p.x, p.y), RGB(20, 60, 200)) << p.x << "," << p.y;
}

}  // namespace
}  // namespace gannsheettests
