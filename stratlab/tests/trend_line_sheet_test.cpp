// The trend line's sheet run as the line runs it: the defaults its boxes write, the label
// switches following "数据显示", the apply choices by the list it is given, the times shown by
// period, Cancel, and both pages on screen.
#include <filesystem>
#include <functional>
#include <string>

#include "canvas_settings_fixture.h"
#include "chart_fixture.h"
#include "platform/testing/capture.h"
#include "shown_whole.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/tools/lines/trend_line_sheet.h"

namespace trendlinesheettests {
namespace {

constexpr UINT kRunScript = WM_APP + 59;
constexpr const char* kFile = "AssistToolIniDefine.ini";

// Runs a test's script inside the modal sheet. OnInitDialog posts a message, DoModal's loop
// delivers it, and WindowProc then calls the script on the finished dialog.
class ScriptedSheet : public CTrendLineSheet {
 public:
  using CTrendLineSheet::CTrendLineSheet;
  std::function<void(ScriptedSheet&)> script;

  // Activates the page before handing it out and lets pending messages run, so its controls can be
  // used at once.
  CWnd* Page(int i) {
    GetTabCtrl().SetActivePage(i);
    platform::test::PumpMessages();
    return GetTabCtrl().GetPage(i);
  }
  void Press(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // SetCheck changes the button without a notification, so BN_CLICKED is sent as well. The
  // neighbours of a radio button are not cleared by SetCheck; a script unticks the old choice
  // itself.
  static void Click(CWnd* page, int id, int check) {
    static_cast<CButton*>(page->GetDlgItem(id))->SetCheck(check);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(page->GetDlgItem(id)->GetSafeHwnd()));
  }

 protected:
  BOOL OnInitDialog() override {
    CTrendLineSheet::OnInitDialog();
    // Posted and not sent: a sent message would run the script before OnInitDialog has returned.
    PostMessage(kRunScript);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRunScript) return CTrendLineSheet::WindowProc(message, wParam, lParam);
    if (script) script(*this);
    // A script that leaves the sheet open would block the run for good, so the sheet is ended with
    // IDABORT, which is neither the IDOK nor the IDCANCEL the tests look for.
    if (GetSafeHwnd() && ContinueModal()) EndDialog(IDABORT);
    return 0;
  }
};

// Numbers the names from 0 in the order given: for Open, High, Low, Close the field of Low is 2.
CObList* Names(std::initializer_list<const char*> names) {
  auto* list = new CObList;
  int field = 0;
  for (const char* name : names) list->AddTail(new CChartValueName(name, field++));
  return list;
}

std::string FileText() {
  std::ifstream in(kFile);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
// Reads the style bit, as IsWindowVisible would also be false while a parent window is hidden.
bool Visible(CWnd* page, int id) { return (page->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }

// record_ plays the line's stored style: Run hands it to the sheet and takes it back only after
// OK, so consecutive runs in one test build on one another.
class TrendLineSheetTest : public canvastests::SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    charttests::App();
    // The time part is hours, minutes, seconds and milliseconds in one number: 930000000 is
    // 09:30:00.000.
    record_.startTime = legacykit::MergeDateTime(20261216, 930000000u);
    record_.endTime = legacykit::MergeDateTime(20261217, 1015000000u);
    record_.startValue = 101.25;
    record_.endValue = 98.5;
  }
  INT_PTR Run(std::function<void(ScriptedSheet&)> script, CObList* pList = nullptr) {
    ScriptedSheet sheet("趋势线", &line_, nullptr);
    sheet.SetChartList(pList);
    sheet.m_Record = record_;
    sheet.script = std::move(script);
    const INT_PTR result = sheet.DoModal();
    if (result == IDOK) record_ = sheet.m_Record;
    return result;
  }
  CTrendLine line_{nullptr, '0'};
  TrendLineStyle record_;
};

TEST_F(TrendLineSheetTest, OkWritesOnlyThePagesWhoseBoxIsTicked) {
  // 8013, the box that saves a page's settings as defaults, stays unticked here: OK changes the
  // record but writes no file.
  EXPECT_EQ(Run([](ScriptedSheet& s) {
              ScriptedSheet::Click(s.Page(0), 9601, BST_CHECKED);
              s.Page(1)->SetDlgItemText(10022, "105.5");
              s.Press(IDOK);
            }),
            IDOK);
  EXPECT_EQ(record_.extendRight, 1);
  EXPECT_DOUBLE_EQ(record_.startValue, 105.5);
  EXPECT_DOUBLE_EQ(record_.endValue, 98.5);
  EXPECT_FALSE(std::filesystem::exists(kFile)) << "no box ticked: the file is untouched";

  Run(
      [](ScriptedSheet& s) {
        CWnd* values = s.Page(1);
        // 11049 is free and 11050 fixed. Index 2 of the combo is Low, which arrives as applyValue
        // 2.
        ScriptedSheet::Click(values, 11049, BST_UNCHECKED);
        ScriptedSheet::Click(values, 11050, BST_CHECKED);
        static_cast<CComboBox*>(values->GetDlgItem(10077))->SetCurSel(2);
        ScriptedSheet::Click(values, 8013, BST_CHECKED);
        s.Press(IDOK);
      },
      Names({"Open", "High", "Low", "Close"}));
  EXPECT_EQ(record_.applyKind, 1);
  EXPECT_EQ(record_.applyValue, 2);
  const std::string text = FileText();
  EXPECT_NE(text.find("TRENDLINE_APPLY_KIND=1"), std::string::npos) << text;
  EXPECT_NE(text.find("TRENDLINE_APPLY_VALUE=2"), std::string::npos) << text;
  // find minds letter case, so the two searches for the style page's spellings do not match the
  // value page's TRENDLINE_ keys. They have to come before the next run, which writes the style
  // page.
  EXPECT_EQ(text.find("trendline_"), std::string::npos) << "only the value page's keys";
  EXPECT_EQ(text.find("TrendLine_"), std::string::npos);

  // Here only the style page's box is ticked. extendRight is still 1 from the first run, and
  // applyKind 1 in the file must survive from the second.
  Run([](ScriptedSheet& s) {
    CWnd* style = s.Page(0);
    static_cast<CComboBox*>(style->GetDlgItem(8035))->SetCurSel(2);
    ScriptedSheet::Click(style, 8013, BST_CHECKED);
    s.Page(1);
    s.Press(IDOK);
  });
  TrendLineStyle loaded;
  LoadTrendLineDefaults(&loaded);
  EXPECT_EQ(loaded.penStyle, 2);
  EXPECT_EQ(loaded.extendRight, 1);
  EXPECT_EQ(loaded.applyKind, 1);
  EXPECT_NE(FileText().find("trendline_RightExt=1"), std::string::npos) << "keys as named, letter case kept";
}

TEST_F(TrendLineSheetTest, CancelLeavesTheRecordAndTheFile) {
  const TrendLineStyle before = record_;
  EXPECT_EQ(Run([](ScriptedSheet& s) {
              CWnd* style = s.Page(0);
              for (int id : {9600, 9601, 8013}) ScriptedSheet::Click(style, id, BST_CHECKED);
              ScriptedSheet::Click(style, 378, BST_UNCHECKED);
              s.Page(1)->SetDlgItemText(10023, "1");
              s.Press(IDCANCEL);
            }),
            IDCANCEL);
  // Compares the whole record byte by byte, so a change in a field that the script did not touch
  // shows too.
  EXPECT_EQ(std::memcmp(&record_, &before, sizeof before), 0);
  EXPECT_FALSE(std::filesystem::exists(kFile));
}

TEST_F(TrendLineSheetTest, UntickingTheLabelGreysItsSwitchesAndKeepsThem) {
  bool before = false, after = true;
  Run([&](ScriptedSheet& s) {
    CWnd* style = s.Page(0);
    before = Enabled(style, 379) && Enabled(style, 382) && Enabled(style, 384);
    ScriptedSheet::Click(style, 378, BST_UNCHECKED);
    // Joined with ||, so one switch left enabled is enough to fail; before uses && for the same
    // reason.
    after = Enabled(style, 379) || Enabled(style, 382) || Enabled(style, 384);
    s.Press(IDOK);
  });
  EXPECT_TRUE(before);
  EXPECT_FALSE(after);
  EXPECT_EQ(record_.showLabel, 0);
  EXPECT_EQ(record_.showAngle, 1) << "the switches' states stay";
  EXPECT_EQ(record_.showRatio, 1);
}

TEST_F(TrendLineSheetTest, TheApplyChoicesFollowTheList) {
  struct Seen {
    bool fixed, highLow, combo, comboEnabled;
    int items;
  };
  auto look = [](ScriptedSheet& s, Seen& seen) {
    CWnd* values = s.Page(1);
    // In order: fixed enabled, high/low enabled, the value combo shown, the combo enabled, and its
    // number of values.
    seen = {Enabled(values, 11050), Enabled(values, 11052), Visible(values, 10077), Enabled(values, 10077),
            static_cast<CComboBox*>(values->GetDlgItem(10077))->GetCount()};
  };
  Seen one{}, bars{}, magnet{};
  Run([&](ScriptedSheet& s) { look(s, one); s.Press(IDCANCEL); }, Names({"MA"}));
  EXPECT_FALSE(one.fixed);
  EXPECT_FALSE(one.highLow);
  EXPECT_FALSE(one.combo) << "an indicator of one plot: only free";
  Run([&](ScriptedSheet& s) { look(s, bars); s.Press(IDCANCEL); }, Names({"Open", "High", "Low", "Close"}));
  EXPECT_TRUE(bars.fixed && bars.highLow && bars.combo);
  EXPECT_EQ(bars.items, 4);
  EXPECT_FALSE(bars.comboEnabled) << "free picks no value";
  Run(
      [&](ScriptedSheet& s) {
        CWnd* values = s.Page(1);
        // 11051 is the magnet choice. Like fixed it needs a field to snap to, so the combo must be
        // enabled.
        ScriptedSheet::Click(values, 11049, BST_UNCHECKED);
        ScriptedSheet::Click(values, 11051, BST_CHECKED);
        look(s, magnet);
        s.Press(IDCANCEL);
      },
      Names({"Open", "High", "Low", "Close"}));
  EXPECT_TRUE(magnet.comboEnabled);
}

TEST_F(TrendLineSheetTest, DailyChartsShowDatesAndMinuteChartsTimes) {
  CString daily, minute;
  record_.dailyPeriod = 1;
  Run([&](ScriptedSheet& s) {
    // The same stamps are shown by period: the start as a date alone when dailyPeriod is 1, the
    // end with its time, 10:15, when it is 0.
    s.Page(1)->GetDlgItemText(11129, daily);
    s.Press(IDCANCEL);
  });
  record_.dailyPeriod = 0;
  Run([&](ScriptedSheet& s) {
    s.Page(1)->GetDlgItemText(11130, minute);
    s.Press(IDCANCEL);
  });
  EXPECT_EQ(daily, CString(" 2026/12/16"));
  EXPECT_EQ(minute, CString(" 2026/12/17 10:15"));
}

TEST_F(TrendLineSheetTest, BothPagesOnScreen) {
  const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "tools" / "trend-line";
  std::filesystem::create_directories(dir);
  CString caption;
  int pages = 0;
  Run(
      [&](ScriptedSheet& s) {
        pages = s.GetTabCtrl().GetPageCount();
        s.GetWindowText(caption);
        s.ShowWindow(SW_SHOW);
        for (int i = 0; i < 2; ++i) {
          SCOPED_TRACE(i);
          CWnd* page = s.Page(i);
          ::RedrawWindow(s.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
          platform::test::PumpMessages();
          const char* name = i == 0 ? "sheet-style-page.png" : "sheet-value-page.png";
          EXPECT_TRUE(platform::test::CaptureWindowToPng(s.GetSafeHwnd(), (dir / name).string()));
          EXPECT_GT(testframe::ExpectShownWhole(page), 3);
        }
        s.Press(IDCANCEL);
      },
      Names({"Open", "High", "Low", "Close"}));
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(caption, CString("趋势线"));
}

}  // namespace
}  // namespace trendlinesheettests
