// The automatic tools' sheets run as the tools run them: the defaults file's values, the
// window-length check, counts that do not parse, the interval controls, the page each class
// reopens on, the default boxes, and both pages on screen.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <type_traits>

#include "canvas_settings_fixture.h"
#include "chart_fixture.h"
#include "platform/testing/capture.h"
#include "stratlab/tools/automatic/automatic_sheets.h"

namespace automaticsheetstests {
namespace {

// Runs the two automatic tools' property sheets modally and works their controls from a script.
// The Scripted template posts itself a message during initialisation and runs the script when the
// message arrives, inside the modal loop. Run copies a record into the sheet, shows it and copies
// the record back on OK; a test then compares the record and the text of the defaults file. The
// last page is remembered per sheet class across tests, so the fixture resets it each time.
constexpr UINT kRunScript = WM_APP + 61;
// A relative name, so it means the file in the folder that is current during the test.
constexpr const char* kFile = "AssistToolIniDefine.ini";

// Wraps either sheet class, so the same page, click and button helpers serve both.
template <class Sheet>
class Scripted : public Sheet {
 public:
  using Sheet::Sheet;
  std::function<void(Scripted&)> script;
  bool stillOpenAfterOk = false;

  // Makes the page active before returning it. This has a lasting effect: the page activated last
  // is the one on which the class reopens.
  CWnd* Page(int i) {
    this->GetTabCtrl().SetActivePage(i);
    platform::test::PumpMessages();
    return this->GetTabCtrl().GetPage(i);
  }
  void Press(int id) { this->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // SetCheck alone sends no notification, so the click message is sent by hand to make the page
  // enable or disable its controls.
  static void Click(CWnd* page, int id, int check) {
    static_cast<CButton*>(page->GetDlgItem(id))->SetCheck(check);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(page->GetDlgItem(id)->GetSafeHwnd()));
  }

 protected:
  BOOL OnInitDialog() override {
    Sheet::OnInitDialog();
    // Posted rather than called, so the script starts after initialisation has finished and the
    // modal loop is running.
    this->PostMessage(kRunScript);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRunScript) return Sheet::WindowProc(message, wParam, lParam);
    if (script) script(*this);
    // A script that leaves the sheet open would hang the test. The sheet is then ended with
    // IDABORT, which matches neither IDOK nor IDCANCEL.
    if (this->GetSafeHwnd() && this->ContinueModal()) this->EndDialog(IDABORT);
    return 0;
  }
};

using TrendSheet = Scripted<CAutoTrendLineSheet>;
using SRSheet = Scripted<CSRAnalysisLineSheet>;

// A missing file gives an empty string, so a search for a key simply finds nothing.
std::string FileText() {
  std::ifstream in(kFile);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

class AutomaticSheetsTest : public canvastests::SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    charttests::App();
    // The remembered page is static to each class. Without the reset, the starting page would
    // depend on the test that ran before.
    CAutoTrendLineSheet::SetRememberedPage(0);
    CSRAnalysisLineSheet::SetRememberedPage(0);
  }
  template <class Sheet, class Record>
  static INT_PTR Run(Record* pRecord, std::function<void(Sheet&)> script, bool bFromFile = false) {
    Sheet sheet(std::is_same_v<Sheet, SRSheet> ? "支持阻力分析线" : "自动趋势线", nullptr, nullptr);
    // With bFromFile the caller's record is not copied in, so the sheet keeps the values it loaded
    // itself.
    if (!bFromFile) sheet.m_Record = *pRecord;
    sheet.script = std::move(script);
    const INT_PTR result = sheet.DoModal();
    // After a cancel the caller's record stays as it was. With bFromFile it is copied back in any
    // case, so a test can look at the loaded values even though it cancels.
    if (result == IDOK || bFromFile) *pRecord = sheet.m_Record;
    return result;
  }
};

TEST_F(AutomaticSheetsTest, SheetsStartFromTheDefaultsFileAndItsTableDefaults) {
  AUTO_TRENDLINE_SETTING trend{};
  SR_ANALYSIS_SETTING sr{};
  LoadAutoTrendLineDefaults(&trend);
  LoadSRAnalysisDefaults(&sr);
  const AUTO_TRENDLINE_SETTING plainTrend;
  const SR_ANALYSIS_SETTING plainSR;
  // No file exists yet, so loading must give exactly the values of a default-constructed record.
  EXPECT_EQ(std::memcmp(&trend, &plainTrend, sizeof trend), 0) << "no file: the tables' defaults";
  EXPECT_EQ(std::memcmp(&sr, &plainSR, sizeof sr), 0);
  EXPECT_EQ(trend.highColor, 131807);
  EXPECT_EQ(sr.lowColor, 13500416);

  // The temporary stream closes at the end of the statement, so the file is complete before a
  // sheet reads it.
  std::ofstream(kFile) << "[Auto_Trend_Line]\nAuto_Trend_Line_Count=12\nAuto_Trend_Line_LLColor=255\n"
                       << "[SR_Analysis_Line]\nSR_Analysis_Line_DSP_R_Cnt=4\nSR_Analysis_Line_Kind_Rel=1\n";
  CString window;
  Run<TrendSheet>(
      &trend,
      [&](TrendSheet& s) {
        s.Page(0)->GetDlgItemText(10022, window);
        s.Press(IDCANCEL);
      },
      true);
  EXPECT_EQ(window, CString("12"));
  EXPECT_EQ(trend.windowLength, 12);
  EXPECT_EQ(trend.lowColor, 255);
  // The file sets the low colour alone; the high colour keeps its default, so a missing key does
  // not disturb its neighbours.
  EXPECT_EQ(trend.highColor, 131807);
  CString resistance;
  // Each flag starts as the opposite of the expected result, so a script that never ran would fail
  // the checks.
  bool comboOn = false, windowOn = true;
  Run<SRSheet>(
      &sr,
      [&](SRSheet& s) {
        CWnd* page = s.Page(0);
        page->GetDlgItemText(10024, resistance);
        comboOn = Enabled(page, 10078);
        windowOn = Enabled(page, 10022);
        s.Press(IDCANCEL);
      },
      true);
  EXPECT_EQ(resistance, CString("4"));
  EXPECT_EQ(sr.intervalMode, 1);
  EXPECT_TRUE(comboOn) << "interval mode 1: the kind is chosen";
  // The window length is disabled as long as the interval comes from the chosen kind.
  EXPECT_FALSE(windowOn);
}

TEST_F(AutomaticSheetsTest, AnInvalidWindowLengthKeepsTheSheetOpenOnItsEdit) {
  AUTO_TRENDLINE_SETTING trend;
  // 0 and 5001 parse but fall outside the accepted range; the other two texts do not parse at all.
  for (const char* text : {"0", "5001", "abc", ""}) {
    SCOPED_TRACE(text);
    bool open = false, focused = false;
    int page = -1;
    const INT_PTR result = Run<TrendSheet>(&trend, [&](TrendSheet& s) {
      s.Page(0)->SetDlgItemText(10022, text);
      // Leaves the page with the edit, so a failed OK has to bring page 0 back by itself.
      s.Page(1);
      s.Press(IDOK);
      platform::test::PumpMessages();
      // The state is read inside the script, while the sheet still exists, and checked after Run
      // has returned.
      open = s.ContinueModal() != FALSE;
      page = s.GetTabCtrl().GetActiveIndex();
      focused = CWnd::GetFocus() == s.GetTabCtrl().GetPage(0)->GetDlgItem(10022);
      // The sheet refused OK, so it is closed with Cancel. The record is not copied back, and the
      // next text starts from the same values.
      s.Press(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(open);
    EXPECT_EQ(page, 0);
    EXPECT_TRUE(focused);
  }
  EXPECT_EQ(Run<TrendSheet>(&trend,
                            [](TrendSheet& s) {
                              // 17 lies within the range, so the same sheet now closes and passes
                              // the number on.
                              s.Page(0)->SetDlgItemText(10022, "17");
                              s.Press(IDOK);
                            }),
            IDOK);
  EXPECT_EQ(trend.windowLength, 17);
  EXPECT_FALSE(std::filesystem::exists(kFile)) << "no box ticked: nothing written";

  // Opened with length 0 the text is not checked.
  SR_ANALYSIS_SETTING sr;
  sr.windowLength = 0;
  EXPECT_EQ(Run<SRSheet>(&sr,
                         [](SRSheet& s) {
                           s.Page(0)->SetDlgItemText(10022, "x");
                           s.Press(IDOK);
                         }),
            IDOK);
  // The opened value 0 stays, although the edit held a text that is not a number.
  EXPECT_EQ(sr.windowLength, 0);
}

TEST_F(AutomaticSheetsTest, CountsThatDoNotParseKeepTheOpenedValuesAndTheSwitchesFollowTheControls) {
  SR_ANALYSIS_SETTING sr;
  // Neither count is the value typed below. Support gets an empty text and must stay 6, while
  // resistance gets 12 and must change.
  sr.supportCount = 6;
  sr.resistanceCount = 8;
  bool comboOn = true, windowOn = false;
  ASSERT_EQ(Run<SRSheet>(&sr,
                         [&](SRSheet& s) {
                           CWnd* page = s.Page(0);
                           page->SetDlgItemText(10023, "");
                           page->SetDlgItemText(10024, "12");
                           SRSheet::Click(page, 9600, BST_UNCHECKED);
                           // Setting one radio button from code does not clear its partner, so
                           // both are clicked with their final states.
                           SRSheet::Click(page, 11049, BST_UNCHECKED);
                           SRSheet::Click(page, 11050, BST_CHECKED);
                           // Read after the clicks: the choice of 11050 must already have enabled
                           // the kind list and disabled the window length.
                           comboOn = Enabled(page, 10078);
                           windowOn = Enabled(page, 10022);
                           static_cast<CComboBox*>(page->GetDlgItem(10078))->SetCurSel(3);
                           s.Press(IDOK);
                         }),
            IDOK);
  EXPECT_EQ(sr.supportCount, 6);
  EXPECT_EQ(sr.resistanceCount, 12);
  EXPECT_EQ(sr.supportShown, 0);
  EXPECT_EQ(sr.intervalMode, 1);
  // The position in the list is stored as the kind.
  EXPECT_EQ(sr.intervalKind, 3);
  EXPECT_TRUE(comboOn);
  EXPECT_FALSE(windowOn);

  AUTO_TRENDLINE_SETTING trend;
  int kinds = 0;
  CString second;
  ASSERT_EQ(Run<TrendSheet>(&trend,
                            [&](TrendSheet& s) {
                              CWnd* page = s.Page(0);
                              auto* combo = static_cast<CComboBox*>(page->GetDlgItem(10078));
                              kinds = combo->GetCount();
                              combo->GetLBText(1, second);
                              // Read before the automatic interval is switched on, and the kind
                              // list is still disabled.
                              comboOn = Enabled(page, 10078);
                              // The control numbers are reused: 9600 is the automatic interval
                              // here, while on the other sheet it shows or hides the support
                              // lines.
                              TrendSheet::Click(page, 9600, BST_CHECKED);
                              // Read after the box is ticked, when the window length can no longer
                              // be typed.
                              windowOn = Enabled(page, 10022);
                              combo->SetCurSel(2);
                              TrendSheet::Click(page, 11049, BST_CHECKED);
                              TrendSheet::Click(page, 11050, BST_UNCHECKED);
                              TrendSheet::Click(page, 9601, BST_UNCHECKED);
                              s.Press(IDOK);
                            }),
            IDOK);
  EXPECT_EQ(kinds, 4);
  EXPECT_EQ(second, CString("短线"));
  EXPECT_FALSE(comboOn) << "automatic interval off: the window length is typed";
  EXPECT_FALSE(windowOn);
  EXPECT_EQ(trend.autoInterval, 1);
  EXPECT_EQ(trend.intervalKind, 2);
  // Button 11049 is the first of the pair and gives period 0.
  EXPECT_EQ(trend.period, 0);
  EXPECT_EQ(trend.breakMarks, 0);
}

TEST_F(AutomaticSheetsTest, EachClassReopensOnItsLastPageAlsoAfterCancel) {
  AUTO_TRENDLINE_SETTING trend;
  SR_ANALYSIS_SETTING sr;
  int opened = -1;
  Run<TrendSheet>(&trend, [](TrendSheet& s) {
    s.Page(1);
    s.Press(IDCANCEL);
  });
  Run<TrendSheet>(&trend, [&](TrendSheet& s) {
    // The opening page is read before Page(0) changes it. That switch is what the last run of this
    // test must find again.
    opened = s.GetTabCtrl().GetActiveIndex();
    s.Page(0);
    s.Press(IDOK);
  });
  EXPECT_EQ(opened, 1);
  // The trend sheet was on page 1 earlier in this test. A page shared between the classes could
  // show up here.
  Run<SRSheet>(&sr, [&](SRSheet& s) {
    opened = s.GetTabCtrl().GetActiveIndex();
    s.Press(IDCANCEL);
  });
  EXPECT_EQ(opened, 0) << "the other class keeps its own page";
  Run<TrendSheet>(&trend, [&](TrendSheet& s) {
    opened = s.GetTabCtrl().GetActiveIndex();
    s.Press(IDCANCEL);
  });
  EXPECT_EQ(opened, 0);
}

TEST_F(AutomaticSheetsTest, OnePagesDefaultBoxWritesOnlyThatPagesKeys) {
  AUTO_TRENDLINE_SETTING trend;
  ASSERT_EQ(Run<TrendSheet>(&trend,
                            [](TrendSheet& s) {
                              CWnd* style = s.Page(1);
                              static_cast<CComboBox*>(style->GetDlgItem(8038))->SetCurSel(2);
                              TrendSheet::Click(style, 8013, BST_CHECKED);
                              // The length is edited on the page whose default box is not ticked,
                              // so 9 must reach the record but not the file.
                              s.Page(0)->SetDlgItemText(10022, "9");
                              s.Press(IDOK);
                            }),
            IDOK);
  std::string text = FileText();
  EXPECT_NE(text.find("Auto_Trend_Line_LLStyle=2"), std::string::npos) << text;
  // The colour was never touched, yet it is written: the box stores all values of its page, not
  // just the changed ones.
  EXPECT_NE(text.find("Auto_Trend_Line_HLColor=131807"), std::string::npos) << text;
  EXPECT_EQ(text.find("Auto_Trend_Line_Count"), std::string::npos) << text;
  EXPECT_EQ(trend.windowLength, 9);

  SR_ANALYSIS_SETTING sr;
  ASSERT_EQ(Run<SRSheet>(&sr,
                         [](SRSheet& s) {
                           CWnd* page = s.Page(0);
                           page->SetDlgItemText(10023, "3");
                           // The same control number serves as the default box on both pages; the
                           // page it is clicked on decides which keys are written.
                           SRSheet::Click(page, 8013, BST_CHECKED);
                           s.Press(IDOK);
                         }),
            IDOK);
  text = FileText();
  // Here the property page is the one stored. The count of 3 was typed, and the rest are the
  // values the sheet opened with.
  for (const char* key : {"SR_Analysis_Line_Count=5", "SR_Analysis_Line_DSP_S_Cnt=3", "SR_Analysis_Line_DSP_R_Cnt=10",
                          "SR_Analysis_Line_DSP_S=1", "SR_Analysis_Line_DSP_R=1", "SR_Analysis_Line_Kind_Rel=0",
                          "SR_Analysis_Line_Auto_Kind=0"})
    EXPECT_NE(text.find(key), std::string::npos) << key << "\n" << text;
  // The style page's box was not ticked, so none of its line keys may appear.
  EXPECT_EQ(text.find("SR_Analysis_Line_HL"), std::string::npos) << text;
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(AutomaticSheetsTest, DISABLED_PicturesOfBothSheets) {
  const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "tools" / "automatic";
  std::filesystem::create_directories(dir);
  // A generic lambda, since the two scripted sheets are different types with the same helpers.
  auto shoot = [&](auto& s, const char* prefix) {
    // The sheet is shown explicitly, so that it is visible before the capture.
    s.ShowWindow(SW_SHOW);
    for (int i = 0; i < 2; ++i) {
      s.Page(i);
      ::RedrawWindow(s.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      // Lets messages still waiting after the forced redraw be handled before the picture is
      // taken.
      platform::test::PumpMessages();
      const std::string name = std::string(prefix) + (i == 0 ? "-property-page.png" : "-style-page.png");
      EXPECT_TRUE(platform::test::CaptureWindowToPng(s.GetSafeHwnd(), (dir / name).string()));
    }
    // Cancelling ends the modal run and leaves the record as it was.
    s.Press(IDCANCEL);
  };
  AUTO_TRENDLINE_SETTING trend;
  Run<TrendSheet>(&trend, [&](TrendSheet& s) { shoot(s, "trend-line-sheet"); });
  SR_ANALYSIS_SETTING sr;
  Run<SRSheet>(&sr, [&](SRSheet& s) { shoot(s, "support-resistance-sheet"); });
}

}  // namespace
}  // namespace automaticsheetstests
