// The pitchfork's sheet: Cancel without a change, the tab it reopens on, the retracement
// line's style and its swapped keys, reading the section (which never writes, and takes an
// absurd tine count as none), the three pages on screen, and the median of each method
// through the tool.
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
#include "legacykit.h"
#include "series_fixture.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/pitchfork/pitchfork_sheet.h"
#include "tool_sheet_driver.h"

namespace pitchforksheettests {
namespace {

using Driver = charttests::SheetDriver<CAndrewsPitchForkSheet>;
// The leading ".\" matters: the profile functions look for a bare file name in the Windows
// directory, not in the current one. With it they reach the same file that FileText opens by its
// plain name.
constexpr const char* kFile = ".\\AssistToolIniDefine.ini";
constexpr const char* kSection = "Andrew's Pitch Fork Section";

// Binary mode keeps the line ends as they were written. A missing file reads as an empty string,
// so a search in it simply finds nothing.
std::string FileText() {
  std::ifstream in("AssistToolIniDefine.ini", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The line end is part of the match, so "TrendWidth=1" is not found in "TrendWidth=12". The start
// is not anchored: "Width=3" would be found in "RetraceWidth=3", so pass the whole key.
bool HasKey(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos || text.find(line + "\r") != std::string::npos; }

// Each test plays the caller of a modal sheet. record_ goes in through Run, a script works the
// controls while the sheet is open, and record_ takes the result back if the sheet ends with IDOK.
// A second Run in the same test therefore starts from the last accepted record.
class PitchForkSheetTest : public canvastests::SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    charttests::App();
    record_.values[0] = 3000.5;
    record_.values[1] = 3100.25;
    record_.values[2] = 2950;
    // The trend line's style and weight differ from the retracement line's 3 and 2, so a page or a
    // key that took the wrong line shows up in the numbers.
    record_.trend.lineStyle = 2;
    record_.trend.lineWeight = 1;
    record_.retrace.lineStyle = 3;
    record_.retrace.lineWeight = 2;
    record_.retrace.lineColor = static_cast<int32_t>(RGB(20, 60, 200));
    record_.tines.push_back({5, 38.2f, 1, 255, 0});
  }
  // Returns what DoModal returned. The script must close the sheet itself, with OK or Cancel, or
  // the modal loop goes on.
  INT_PTR Run(std::function<void(CAndrewsPitchForkSheet&)> script) {
    // The driver has to exist before DoModal, which does not return until the sheet is closed. The
    // script runs inside that call.
    Driver driver(std::move(script));
    CAndrewsPitchForkSheet sheet("Andrew's Pitch Fork", &fork_, nullptr);
    // The sheet is constructed with fork_, so the test's record is put over the sheet's own before
    // any page is shown.
    sheet.m_Record.CopyFrom(record_);
    const INT_PTR result = sheet.DoModal();
    // Without this check a script that never ran would leave the test's variables at their
    // starting values and could hide what went wrong.
    EXPECT_EQ(driver.Runs(), 1);
    if (result == IDOK) record_.CopyFrom(sheet.m_Record);
    return result;
  }
  // Closes a sheet on that tab.
  void CloseOn(int nTab) {
    // Cancel is enough here, because the tab is remembered however the sheet closes. The
    // remembered tab outlives the sheet, so this also sets the starting tab for the next one.
    Run([nTab](CAndrewsPitchForkSheet& sheet) {
      Driver::Page(sheet, nTab);
      Driver::Press(sheet, IDCANCEL);
    });
  }

  CAndrewsPitchFork fork_;
  PITCHFORK_PROPERTY record_;
};

// OK on an unchanged record reports IDCANCEL, so a caller can take IDOK to mean that there is
// something to apply. The cases then change one field at a time, which shows that each of these
// fields counts as a change by itself.
TEST_F(PitchForkSheetTest, OkEndsWithOkOnlyWhenTheRecordChanged) {
  const PITCHFORK_PROPERTY before = record_;
  // Every page visited, nothing changed.
  EXPECT_EQ(Run([](CAndrewsPitchForkSheet& sheet) {
              // Showing a page must not alter the record. A page that rounded or rewrote its field
              // on the way in or out would turn this OK into IDOK.
              for (int i = 0; i < 3; ++i) Driver::Page(sheet, i);
              Driver::Press(sheet, IDOK);
            }),
            IDCANCEL);
  EXPECT_TRUE(record_ == before);

  // "change" works the open sheet and "took" reads the record after it has closed, so a case
  // passes when the control's state has travelled all the way back.
  const struct {
    const char* what;
    std::function<void(CAndrewsPitchForkSheet&)> change;
    std::function<bool(const PITCHFORK_PROPERTY&)> took;
  } cases[] = {
      {"the method alone",
       [](CAndrewsPitchForkSheet& sheet) { Driver::Page(sheet, 0)->CheckRadioButton(11049, 11051, 11050); },
       [](const PITCHFORK_PROPERTY& r) { return r.calcMethod == 1; }},
      {"the retracement line's weight",
       [](CAndrewsPitchForkSheet& sheet) {
         // SetCurSel sends no CBN_SELCHANGE, so the sheet has to read the box itself. The list
         // position is the weight: item 5 comes back as lineWeight 5.
         static_cast<CComboBox*>(Driver::Page(sheet, 1)->GetDlgItem(8037))->SetCurSel(5);
       },
       [](const PITCHFORK_PROPERTY& r) { return r.retrace.lineWeight == 5; }},
      {"the labels",
       [](CAndrewsPitchForkSheet& sheet) { Driver::Click(Driver::Page(sheet, 1), 378, BST_UNCHECKED); },
       [](const PITCHFORK_PROPERTY& r) { return r.showLabels == 0; }},
      {"a value",
       [](CAndrewsPitchForkSheet& sheet) { Driver::Page(sheet, 2)->SetDlgItemText(10023, "3105.125"); },
       [](const PITCHFORK_PROPERTY& r) { return r.values[1] == 3105.125; }},
  };
  for (const auto& c : cases) {
    // Run leaves the accepted record in record_. Without this reset the method set by the first
    // case would still be there in the second.
    record_.CopyFrom(before);
    EXPECT_EQ(Run([&](CAndrewsPitchForkSheet& sheet) {
                c.change(sheet);
                Driver::Press(sheet, IDOK);
              }),
              IDOK)
        << c.what;
    EXPECT_TRUE(c.took(record_)) << c.what;
    // The lines the sheet does not edit pass through.
    EXPECT_EQ(std::memcmp(&record_.trend, &before.trend, sizeof before.trend), 0) << c.what;
    EXPECT_EQ(std::memcmp(&record_.handle, &before.handle, sizeof before.handle), 0) << c.what;
    // Fatal, because the next check indexes the first tine.
    ASSERT_EQ(record_.tines.size(), 1u) << c.what;
    EXPECT_EQ(record_.tines[0].percent, 38.2f) << c.what;
  }
  EXPECT_FALSE(std::filesystem::exists("AssistToolIniDefine.ini")) << "no box ticked";
}

// The last tab is shared by all sheets and read without one, so the order of the runs below is
// what is tested.
TEST_F(PitchForkSheetTest, TheNextSheetOpensOnTheTabTheLastOneClosedOn) {
  // A known start, whatever tab an earlier test left behind. The later close on tab 2 is then a
  // real change.
  CloseOn(0);
  int opened = -1;
  CString caption;
  CloseOn(2);
  EXPECT_EQ(CAndrewsPitchForkSheet::GetLastTab(), 2);
  Run([&](CAndrewsPitchForkSheet& sheet) {
    // Read before the first Driver::Page call, which switches the tab.
    opened = sheet.GetTabCtrl().GetActiveIndex();
    sheet.GetTabCtrl().GetActivePage()->GetWindowText(caption);
    Driver::Page(sheet, 1);
    // Nothing was edited, so this OK ends as IDCANCEL, yet the tab still has to be remembered.
    Driver::Press(sheet, IDOK);
  });
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(caption, CString("输入"));
  EXPECT_EQ(CAndrewsPitchForkSheet::GetLastTab(), 1) << "OK counts too";
  // Puts the shared tab back to the first one, so the value does not leak into later tests.
  CloseOn(0);
}

// The sheet shows the retracement line as style 3 and weight 2, but the file holds the style under
// RetraceWidth and the weight under RetraceStyle. Loading has to swap them back, which the round
// trip at the end proves. The trend line's keys are not swapped: style 2 is TrendStyle and weight
// 1 is TrendWidth.
TEST_F(PitchForkSheetTest, TheStylePageShowsTheRetracementLineAndStoresItUnderSwappedKeys) {
  int style = -1, weight = -1, items = 0;
  // The starting values are the opposite of what is expected, so the checks fail if the script
  // does not get as far as reading the controls.
  bool valueBoxShown = true, valueBoxEnabled = true;
  // Nothing but the two boxes: both parts written, and Cancel.
  EXPECT_EQ(Run([&](CAndrewsPitchForkSheet& sheet) {
              CWnd* page = Driver::Page(sheet, 1);
              style = static_cast<CComboBox*>(page->GetDlgItem(8035))->GetCurSel();
              weight = static_cast<CComboBox*>(page->GetDlgItem(8037))->GetCurSel();
              items = static_cast<CComboBox*>(page->GetDlgItem(8037))->GetCount();
              Driver::Click(page, 8013, BST_CHECKED);
              Driver::Click(Driver::Page(sheet, 0), 8013, BST_CHECKED);
              CWnd* values = Driver::Page(sheet, 2);
              // Looks at the box's own style bit. IsWindowVisible would also depend on whether its
              // parents are visible.
              valueBoxShown = (values->GetDlgItem(8013)->GetStyle() & WS_VISIBLE) != 0;
              valueBoxEnabled = values->GetDlgItem(8013)->IsWindowEnabled() != FALSE;
              // Both ticked boxes write to the file on this OK, but saving defaults is not a
              // change of the record, so the result is still IDCANCEL.
              Driver::Press(sheet, IDOK);
            }),
            IDCANCEL);
  EXPECT_EQ(style, 3) << "the retracement line's, not the trend line's";
  EXPECT_EQ(weight, 2);
  EXPECT_EQ(items, 8) << "no automatic weight";
  EXPECT_FALSE(valueBoxShown);
  EXPECT_FALSE(valueBoxEnabled);
  const std::string text = FileText();
  // A tine's percentage is stored as a whole number of hundredths: 38.2 becomes 3820. The two
  // Retrace lines carry the swap, with style 3 in the width key and weight 2 in the style key.
  for (const char* line : {"CalcMethod=0", "DisplayValue=1", "RetraceWidth=3", "RetraceStyle=2", "RetraceKind=1",
                           "RetraceFTine=-1", "TrendStyle=2", "TrendWidth=1", "Tine100FTine=100", "TinesCount=1",
                           "Tines_0_FTine=3820", "Tines_0_Color=255", "Tines_0_Style=1"})
    EXPECT_TRUE(HasKey(text, line)) << line << "\n" << text;

  // Read back as written.
  PITCHFORK_PROPERTY loaded;
  LoadPitchForkDefaults(&loaded);
  // The three prices belong to one drawn fork and do not come back from the defaults. They are
  // cleared here so that the comparison covers the rest of the record.
  record_.values[0] = record_.values[1] = record_.values[2] = 0;
  EXPECT_TRUE(loaded == record_);
}

// Ticking the box on the method page saves that page's setting and leaves the style page's keys
// out of the file.
TEST_F(PitchForkSheetTest, TheMethodBoxWritesOnlyTheMethod) {
  Run([](CAndrewsPitchForkSheet& sheet) {
    CWnd* page = Driver::Page(sheet, 0);
    // The three radio buttons have consecutive ids and the method is the offset from the first:
    // 11051 - 11049 = 2.
    page->CheckRadioButton(11049, 11051, 11051);
    Driver::Click(page, 8013, BST_CHECKED);
    Driver::Press(sheet, IDOK);
  });
  EXPECT_EQ(record_.calcMethod, 2);
  const std::string text = FileText();
  EXPECT_TRUE(HasKey(text, "CalcMethod=2")) << text;
  // Searches for the common start of the retracement keys, so any one of them would be caught,
  // whatever its value.
  EXPECT_EQ(text.find("Retrace"), std::string::npos) << text;
}

TEST_F(PitchForkSheetTest, TheThreePagesOnScreen) {
  CloseOn(0);
  // Not the default method 0, so the picture shows that the page follows the record.
  record_.calcMethod = 1;
  CString tabs[3];
  int pages = 0;
  Run([&](CAndrewsPitchForkSheet& sheet) {
    pages = sheet.GetTabCtrl().GetPageCount();
    const char* names[3] = {"pitchfork-sheet-method-page.png", "pitchfork-sheet-style-page.png",
                            "pitchfork-sheet-value-page.png"};
    // Driver::Page brings the page to the front, so it must come before the picture is taken.
    for (int i = 0; i < 3; ++i) {
      Driver::Page(sheet, i)->GetWindowText(tabs[i]);
      EXPECT_TRUE(Driver::Shoot(sheet, "tools/gann-pitchfork", names[i]));
    }
    // Back to the first page before closing, since the closing tab is remembered for the next
    // sheet.
    Driver::Page(sheet, 0);
    Driver::Press(sheet, IDCANCEL);
  });
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(tabs[0], CString("属性"));
  EXPECT_EQ(tabs[1], CString("显示"));
  EXPECT_EQ(tabs[2], CString("输入"));
}

// Covers both readers of the section, the loading function and the fork's constructor, and
// compares the file's whole text before and after.
TEST_F(PitchForkSheetTest, ReadingTheSectionNeverWritesAndTakesAnAbsurdTineCountAsNone) {
  PITCHFORK_PROPERTY missing;
  LoadPitchForkDefaults(&missing);
  EXPECT_FALSE(std::filesystem::exists("AssistToolIniDefine.ini")) << "a missing file stays missing";
  EXPECT_TRUE(missing == PITCHFORK_PROPERTY()) << "every key's default";

  // The limit lies between 1000 and 1001. A count outside it is not cut down to 1000 but gives no
  // tines at all, and a negative count does the same.
  const struct {
    const char* count;
    size_t tines;
  } cases[] = {{"2", 2}, {"1000", 1000}, {"1001", 0}, {"2000000000", 0}, {"-5", 0}};
  for (const auto& c : cases) {
    ::WritePrivateProfileString(kSection, "TinesCount", c.count, kFile);
    ::WritePrivateProfileString(kSection, "Tines_1_FTine", "-2500", kFile);
    // Taken after the test's own two writes, so any later difference comes from reading.
    const std::string before = FileText();
    PITCHFORK_PROPERTY read;
    LoadPitchForkDefaults(&read);
    EXPECT_EQ(read.tines.size(), c.tines) << c.count;
    // The second tine reads -2500 / 100 = -25. The first has no keys in the file, so it shows the
    // defaults, kind 5 and style 2.
    if (c.tines == 2) {
      EXPECT_EQ(read.tines[1].percent, -25.0f);
      EXPECT_EQ(read.tines[0].kind, 5);
      EXPECT_EQ(read.tines[0].lineStyle, 2);
    }
    CAndrewsPitchFork made;  // its constructor reads the section too
    EXPECT_EQ(made.Property().tines.size(), c.tines) << c.count;
    EXPECT_EQ(FileText(), before) << "reading wrote " << c.count;
  }
}

// A fork on a price chart whose symbol shows 2 decimals.
class PitchForkSheetToolTest : public seriestests::SeriesTest {
 protected:
  class Fork : public CAndrewsPitchFork {
   public:
    using CAndrewsPitchFork::CAndrewsPitchFork;
    // Puts the fork straight into its finished state without mouse messages. SetScreenPoints
    // covers the first two points, so the third and the point count are set by hand.
    void Place(CPoint p1, CPoint p2, CPoint p3) {
      SetScreenPoints(p1.x, p1.y, p2.x, p2.y);
      m_nX3 = p3.x;
      m_nY3 = p3.y;
      m_nPoints = 3;
      m_nStage = 4;
    }
    TOOL_POINT& Point(int i) { return m_Points[i]; }
  };
  void SetUp() override {
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 300, 400);
    // The first rectangle takes the whole pane and the other two are empty, so no part of the
    // height is lost to them.
    pane_->SetLayoutRects(CRect(0, 0, 300, 400), CRect(), CRect());
    days_ = seriestests::Days(30);
    std::vector<seriestests::BarShape> shapes;
    // Each bar lies one higher than the last, so the numbers run from 60 to 169.
    for (int i = 0; i < 30; ++i) shapes.push_back({100.0 + i, 140.0 + i, 60.0 + i, 102.0 + i});
    bars_ = seriestests::MakeBars(days_, shapes);
    // The chart gets a plain pointer to the bars. bars_ keeps owning them and must live as long as
    // the chart uses them.
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 300, 8);
    chart_->SetSubCanvas(pane_);
    chart_->SetScaleMode(0);
    chart_->CalcRange();
  }
  // The links between chart, pane and stock are undone before the base class tears down, so
  // nothing still points at the chart by then.
  void TearDown() override {
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }

  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;
};

// Runs the sheet through the tool's own EditProperty and checks that the chosen method reaches the
// geometry.
TEST_F(PitchForkSheetToolTest, TheMethodChosenInTheSheetMovesTheMediansStart) {
  Fork fork(pane_);
  fork.SetOwnerChart(chart_);
  fork.Place(CPoint(100, 300), CPoint(200, 200), CPoint(200, 260));
  // The first value has three decimals on purpose: it shows what the symbol's 2 decimals do to it
  // on the way through the sheet.
  const float values[3] = {101.256f, 120.5f, 110.25f};
  for (int i = 0; i < 3; ++i) fork.Point(i).value = values[i];
  // By method: 0 starts at the first point, 1 at the middle of the first two, ((100 + 200) / 2,
  // (300 + 200) / 2) = (150, 250), and 2 keeps the first point's x with that middle y, (100, 250).
  const CPoint starts[3] = {{100, 300}, {150, 250}, {100, 250}};
  CString shown;
  // A new fork has method 0, so starting with 1 and ending with 0 makes each pass a real change.
  // An unchanged method could end the sheet without IDOK.
  for (int method : {1, 2, 0}) {
    {
      // The inner block ends the driver's life with each pass, so there is one driver for each
      // sheet.
      Driver driver([&](CAndrewsPitchForkSheet& sheet) {
        Driver::Page(sheet, 0)->CheckRadioButton(11049, 11051, 11049 + method);
        Driver::Page(sheet, 2)->GetDlgItemText(10022, shown);
        Driver::Page(sheet, 0);
        Driver::Press(sheet, IDOK);
      });
      EXPECT_EQ(fork.EditProperty(nullptr), 1) << method;
    }
    EXPECT_EQ(fork.Property().calcMethod, method);
    EXPECT_EQ(fork.MedianStart(), starts[method]) << method;
    // ((200 + 200) / 2, (200 + 260) / 2) = (200, 230), the same for all three methods.
    EXPECT_EQ(fork.TineOrigin(50), CPoint(200, 230)) << "the middle of the trend and retracement points";
  }
  EXPECT_EQ(shown, CString("101.26")) << "the symbol's 2 decimals";
  // The value went out as the text "101.26" and was read back from it, so 101.256 is gone after
  // the first OK.
  EXPECT_EQ(fork.Point(0).value, static_cast<float>(101.26)) << "the value as shown comes back";
}

}  // namespace
}  // namespace pitchforksheettests
