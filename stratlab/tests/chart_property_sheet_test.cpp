// The series property sheet driven in the callers' order (construct over a canvas, limit,
// run, read the record) with a script that runs once the sheet is up: the pages it shows, the
// setting page's rules and checks, the display and y-axis pages, and what OK stores.
// Pictures go to screenshots/stratlab/chart-sheet.
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "canvas_settings_fixture.h"
#include "chart_fixture.h"
#include "platform/afxcmn.h"
#include "platform/testing/capture.h"
#include "shown_whole.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "stratlab/canvas/chartproperty/candle_page.h"
#include "stratlab/canvas/chartproperty/count_clock_page.h"
#include "stratlab/canvas/chartproperty/renko_page.h"
#include "stratlab/canvas/chartproperty/setting_page.h"
#include "stratlab/canvas/chartproperty/three_line_break_page.h"
#include "stratlab/canvas/chartproperty/yaxis_page.h"
#include "stratlab/shell/process_state.h"
#include "toolkitex/xtglobals.h"

namespace chartsheettests {
namespace {

namespace fs = canvastests::fs;
using fs::path;
// Posted by OnInitDialog and caught in WindowProc. The number lies in the WM_APP range, which
// Windows leaves to applications, so it meets no system message.
constexpr UINT kRunScript = WM_APP + 58;

// DoModal does not return to the test until the sheet closes, so the test's actions have to run
// inside its message loop. This class posts itself a message when the dialog is initialised and
// runs the script on receiving it. The script therefore finds a finished sheet and can press, type
// and switch pages from within the running dialog.
class ScriptedSheet : public CChartPropertySheet {
 public:
  using CChartPropertySheet::CChartPropertySheet;
  using CChartPropertySheet::ReplacePage;
  // Has to be set before DoModal. When empty, the sheet closes with IDABORT as soon as the posted
  // message arrives.
  std::function<void(ScriptedSheet&)> script;

  // Page i shown as a click on its tab shows it: the tab asks, changes, tells.
  CPropertyPage* Page(int i) {
    // TabCtrl_SetCurSel moves the selection without notifying the parent, so the two notifications
    // a real click causes are sent by hand, one before and one after it. Without them the tab
    // would move but the sheet would not change its page.
    HWND tab = GetTabControl()->GetSafeHwnd();
    NMHDR hdr{tab, static_cast<UINT_PTR>(::GetDlgCtrlID(tab)), static_cast<UINT>(TCN_SELCHANGING)};
    SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
    TabCtrl_SetCurSel(tab, i);
    hdr.code = static_cast<UINT>(TCN_SELCHANGE);
    SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
    // Lets messages posted during the page change be handled, so the caller sees the page in its
    // settled state.
    platform::test::PumpMessages();
    return GetActivePage();
  }
  // SendMessage returns after the button has been handled, so the next line of a script can
  // already ask Open() whether OK was accepted or refused.
  void Press(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // Sends only the notification of a click, not the mouse input, so whatever follows from it is
  // the work of the page's handler. The id must exist on the page, because the result of
  // GetDlgItem is dereferenced.
  static void Click(CWnd* page, int id) {
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(page->GetDlgItem(id)->m_hWnd));
    platform::test::PumpMessages();
  }
  // Both halves are needed: EndDialog only marks the modal loop as finished, and the window is
  // still there while the script goes on. A refused OK leaves both true.
  bool Open() { return GetSafeHwnd() && ContinueModal(); }

 protected:
  // The message is posted and not sent, so the script starts from the modal loop after
  // initialisation has returned. Sent from here, it would run in the middle of it.
  BOOL OnInitDialog() override {
    CChartPropertySheet::OnInitDialog();
    PostMessage(kRunScript);
    return TRUE;
  }
  // The script runs to its end inside this one message, so the modal loop is held up meanwhile.
  // Work which that loop does when idle has to be asked for by the script, as the host list test
  // does with WM_KICKIDLE.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRunScript) return CChartPropertySheet::WindowProc(message, wParam, lParam);
    if (script) script(*this);
    // IDABORT differs from IDOK, so Run leaves record_ alone and the test fails on its checks
    // instead of hanging in DoModal.
    if (GetSafeHwnd() && ContinueModal()) EndDialog(IDABORT);  // a script that forgot to close
    return 0;
  }
};

// Reads the control's own style bit. IsWindowVisible would also depend on its parents, and so
// report false for a control on a page that is itself hidden.
bool Visible(CWnd* page, int id) { return (page->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
CString Text(CWnd* page, int id) {
  CString text;
  page->GetDlgItemText(id, text);
  return text;
}
// Converted to page coordinates so that places taken from two different sheets can be compared
// wherever the sheets stood on the screen.
CRect Place(CWnd* page, int id) {
  CRect r;
  page->GetDlgItem(id)->GetWindowRect(&r);
  page->ScreenToClient(&r);
  return r;
}
// Writes four bytes at a byte offset of the record. Offsets such as 186 and 178 are not multiples
// of four, so memcpy is used in place of an int pointer. The caller must keep offset + 4 within
// CODE_INFO, as nothing is checked here.
void SetCodeInt(CODE_INFO& code, size_t offset, int32_t value) {
  std::memcpy(reinterpret_cast<char*>(&code) + offset, &value, sizeof value);
}

// Host answers of the period table and the extended kinds.
class SheetHost : public charttests::Host {
 public:
  long extended = 1;  // action 109
  long TivSetEXTAction(int nAction, void* pData) override {
    if (nAction == 109) return extended;
    return charttests::Host::TivSetEXTAction(nAction, pData);
  }
};

// Gives each test a parent window, a canvas on it and a chart record. record_ lives through the
// whole test, so a second Run starts from what an accepted first Run stored, and tests that loop
// over cases set or reset the fields they depend on.
class ChartSheetTest : public canvastests::SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    charttests::App();
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "chart", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                 nullptr));
    ASSERT_TRUE(canvas_.CreateWnd(&parent_, nullptr, &host_));
    // This data is shared by the whole process and not held by the fixture, so what one test
    // changes would reach the next. The usage type is set afresh here, because several tests
    // change it.
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    data.nLibraryUsage = 2;
    data.nLoadCount = 1;  // message boxes that ask nothing are collected
    data.arLoadMessages.RemoveAll();
    stratlab::process::Host().number = 0;
    // A static of the sheet class that outlives each sheet. Left as it was, the page a sheet opens
    // on would depend on which test ran before.
    CChartPropertySheet::m_nLastSelectPage = 0;
    // Reset comes first and the read after it. Tests that need a fresh record for each case repeat
    // the same pair in the same order.
    ResetChartProperty(record_);
    CChartPropertySheet::ReadProperty(record_, -1);
  }
  // The canvas is a child of the parent window and goes first. The shared message list and the
  // last page are cleared as well, so nothing collected here shows up in a later test.
  void TearDown() override {
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    data.nLoadCount = 0;
    data.arLoadMessages.RemoveAll();
    CChartPropertySheet::m_nLastSelectPage = 0;
    canvas_.DestroyWindow();
    parent_.DestroyWindow();
    SettingsFolderTest::TearDown();
  }

  // Runs a sheet on record_ as the canvas does; record_ takes the result of OK and check sees
  // the sheet before it goes.
  INT_PTR Run(std::function<void(ScriptedSheet&)> script, UINT limit = 0, UINT option = 0,
              std::function<void(ScriptedSheet&)> check = {}) {
    // The code is passed with its full field length, so the constructor does not rely on a
    // terminating zero inside shortCode.
    ScriptedSheet sheet(CString(record_.code.shortCode, sizeof record_.code.shortCode), record_, &canvas_, option);
    // A limit of 0 means LimitUserInterface is not called at all, not that it is called with no
    // flags.
    if (limit) sheet.LimitUserInterface(limit);
    sheet.script = std::move(script);
    const INT_PTR result = sheet.DoModal();
    // Any result but IDOK leaves record_ as it was, so a cancelled script cannot change the start
    // of the next Run.
    if (result == IDOK) record_ = sheet.GetChartProperty();
    // Runs after DoModal has returned: the modal loop is over, but the sheet object still exists
    // and its stored results can be read.
    if (check) check(sheet);
    return result;
  }
  // Empties the list as it reads it, so each call reports only the messages since the last one. An
  // empty result means that no box was raised in between.
  std::vector<std::string> TakeMessages() {
    CStringArray& list = legacykit::TIV_AFX_DATA::GetData().arLoadMessages;
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) out.emplace_back(list[i].GetString());
    list.RemoveAll();
    return out;
  }
  // The keys of a section of .\TivCanvas.ini.
  static std::vector<std::string> Keys(const std::string& section) {
    // Keys come back in file order and with repeats, so comparing whole vectors also finds a key
    // written twice or out of place. A section that is not in the file gives an empty vector.
    std::istringstream lines(SettingsText());
    std::string line;
    std::vector<std::string> keys;
    bool in = false;
    while (std::getline(lines, line)) {
      // getline cuts at the line feed only. With a carriage return left on, "[CHART_TYPE]" would
      // not compare equal and the section would seem empty.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Each header line switches the flag anew. For section CHART_TYPE, "[CHART_TYPE]" turns it
      // on, "charttype=1" then adds "charttype", and the next header turns it off.
      if (!line.empty() && line[0] == '[') in = line == "[" + section + "]";
      else if (in && line.find('=') != std::string::npos) keys.push_back(line.substr(0, line.find('=')));
    }
    return keys;
  }

  CWnd parent_;
  // Declared before canvas_, which is given its address in SetUp. Members are destroyed in reverse
  // order, so the host outlives the canvas.
  SheetHost host_;
  CCanvas canvas_;
  CHART_PROPERTY record_;
};

TEST_F(ChartSheetTest, TheSheetShowsTheDisplayPageOfTheRecordsChartKindOnly) {
  // The index is the chartkind value, so the order of this list is part of the check.
  const char* classes[] = {"CChartPropertyDisplayBongPage",   "CChartPropertyDisplaySamsunPage",
                           "CChartPropertyDisplayPNFPage",    "CChartPropertyDisplaySwingPage",
                           "CChartPropertyDisplayKagiPage",   "CChartPropertyDisplayRenkoPage",
                           "CChartPropertyDisplayTurnPage",   "CChartPropertyDisplayCountClockPage",
                           "CChartPropertyDisplayDistributePage"};
  for (int kind = 0; kind < 9; ++kind) {
    record_.request.chartkind = kind;
    std::vector<std::string> pages;
    // Names are collected inside the script, while the sheet has its pages, and compared after the
    // sheet has closed.
    Run([&](ScriptedSheet& s) {
      for (int i = 0; i < s.GetPageCount(); ++i) pages.push_back(s.GetPage(i)->GetRuntimeClass()->m_lpszClassName);
      s.Press(IDCANCEL);
    });
    EXPECT_EQ(pages, (std::vector<std::string>{"CChartPropertySettingPage", classes[kind], "CChartPropertyYAxisPage"}))
        << kind;
  }
  // The pages are dynamically creatable.
  CObject* page = RUNTIME_CLASS(CChartPropertyDisplayRenkoPage)->CreateObject();
  // CreateObject gives null for a class that is not dynamically creatable. The object belongs to
  // the caller, hence the delete below.
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsKindOf(RUNTIME_CLASS(CChartPropertyDisplaySwingPage)));
  delete page;
}

TEST_F(ChartSheetTest, ASheetOpensOnThePageLastLeftAndAPageNeverShownKeepsItsPart) {
  // A value chosen so that the setting page would visibly change it if OK collected from a page
  // that was never created.
  record_.request.bongcount = 777;
  Run([](ScriptedSheet& s) {
    s.Page(2);
    s.Press(IDCANCEL);
  });
  // The page is remembered on Cancel too, since this run did not end with OK.
  EXPECT_EQ(CChartPropertySheet::m_nLastSelectPage, 2u);
  int opened = -1;
  const INT_PTR result = Run([&](ScriptedSheet& s) {
    opened = s.GetActiveIndex();
    s.Press(IDOK);
  });
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(record_.request.bongcount, 777) << "the setting page was never shown";
}

TEST_F(ChartSheetTest, HostFlag40000DisablesEveryDefaultBoxSoOkStoresOnlyAlwaysView) {
  std::vector<bool> enabled;
  Run(
      [&](ScriptedSheet& s) {
        // All three pages are visited before OK, so each one exists and could have stored its
        // keys. Their absence is then due to the flag and not to pages that were never opened.
        for (int i = 0; i < 3; ++i) {
          CWnd* page = s.Page(i);
          enabled.push_back(Enabled(page, 8013));
        }
        s.Press(IDOK);
      },
      0x40000);
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Keys("CHART_PROPERTY"), (std::vector<std::string>{"alwaysview"}));
  EXPECT_TRUE(Keys("CHART_TYPE").empty());
}

TEST_F(ChartSheetTest, OkStoresExactlyTheTickedPagesKeys) {
  record_.display.bong.bong_upcolor = 0x112233;
  Run([](ScriptedSheet& s) {
    // Page 1 is ticked and page 2 is only shown, so the missing yaxis_format key below proves that
    // opening a page is not enough to store it as the default.
    s.Page(1)->CheckDlgButton(8013, BST_CHECKED);
    s.Page(2);
    s.Press(IDOK);
  });
  std::vector<std::string> keys = Keys("CHART_PROPERTY");
  EXPECT_EQ(keys.size(), 28u + 2u) << "the candle keys but ClosePoint_Kind, ShowPosition, alwaysview";
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "ClosePoint_Kind"), 0);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "bong_upcolor"), 1);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "yaxis_format"), 0);
  EXPECT_TRUE(Keys("CHART_TYPE").empty());

  Run([](ScriptedSheet& s) {
    s.Page(0)->CheckDlgButton(8013, BST_CHECKED);
    s.Page(2)->CheckDlgButton(8013, BST_CHECKED);
    s.Press(IDOK);
  });
  // The settings file still holds the keys of the first run, so a count of exactly 1 also shows
  // that a second store replaces a key and does not add it again.
  keys = Keys("CHART_PROPERTY");
  for (const char* key : {"bongcount", "bongjugi_kind", "yaxis_format", "yaxis_share", "yaxis_fixCnt"})
    EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 1) << key;
  EXPECT_EQ(Keys("CHART_TYPE"), (std::vector<std::string>{"charttype"}));
}

TEST_F(ChartSheetTest, TheCountUnitLoadsTheOtherCountOnlyBetweenBarsAndCalendarUnits) {
  record_.request.bongcount = 120;
  std::vector<std::string> counts;
  Run([&](ScriptedSheet& s) {
    CWnd* page = s.Page(0);
    auto* unit = static_cast<CComboBox*>(page->GetDlgItem(10079));
    // Traced from a count of 120 bars: choice 2 loads "5", which the script overwrites with "7".
    // Choice 3 is also a calendar unit, so the "7" stays. Choice 0 goes back to bars and loads
    // "300", not the 120 the page opened with.
    for (int choice : {2, 3, 0}) {
      unit->SetCurSel(choice);
      // SetCurSel sends no CBN_SELCHANGE, so the page would not learn of the new unit without this
      // message.
      page->SendMessage(WM_COMMAND, MAKEWPARAM(10079, CBN_SELCHANGE), reinterpret_cast<LPARAM>(unit->m_hWnd));
      counts.emplace_back(Text(page, 8066).GetString());
      if (choice == 2) page->SetDlgItemText(8066, "7");
    }
    s.Press(IDOK);
  });
  EXPECT_EQ(counts, (std::vector<std::string>{"5", "7", "300"}));
  EXPECT_EQ(record_.request.bongcount, 300);
  EXPECT_EQ(int{record_.request.countUnit}, 0);
}

TEST_F(ChartSheetTest, ASimulationChartWithoutTicksOpensOnTheMinuteRadio) {
  const struct {
    int period;
    const char* text;
  } cases[] = {{30, "5"}, {60, "1"}};
  for (const auto& c : cases) {
    // Set again for each case, because OK in the first one has already changed the record to kind
    // 1.
    record_.request.charttype = 1;
    record_.request.bongjugi_kind = 5;
    record_.request.bongjugi = c.period;
    CString text;
    bool minute = false, secondEnabled = true;
    Run(
        [&](ScriptedSheet& s) {
          CWnd* page = s.Page(0);
          minute = page->IsDlgButtonChecked(7003) == BST_CHECKED;
          secondEnabled = Enabled(page, 7004) || Enabled(page, 7005);
          text = Text(page, 10077);
          s.Press(IDOK);
        },
        0x400000);
    EXPECT_TRUE(minute) << c.period;
    EXPECT_FALSE(secondEnabled) << c.period;
    EXPECT_STREQ(text, c.text) << c.period;
    EXPECT_EQ(record_.request.bongjugi_kind, 1);
    EXPECT_EQ(record_.request.bongjugi, std::atoi(c.text) * 60);
  }
}

TEST_F(ChartSheetTest, TheMinuteRadioWithFifteenGivesNineHundredSeconds) {
  record_.request.bongjugi_kind = 4;
  record_.request.bongjugi = 0;
  bool comboShown = true;
  Run([&](ScriptedSheet& s) {
    CWnd* page = s.Page(0);
    comboShown = Visible(page, 10077);
    ScriptedSheet::Click(page, 7003);
    // The text is in minutes, so 15 is stored as 15 * 60 = 900.
    page->SetDlgItemText(10077, "15");
    s.Press(IDOK);
  });
  EXPECT_FALSE(comboShown) << "day periods have no length";
  EXPECT_EQ(record_.request.bongjugi_kind, 1);
  EXPECT_EQ(record_.request.bongjugi, 900);
}

TEST_F(ChartSheetTest, AnEndBeforeTheStartRefusesOkOnlyInEndDateMode) {
  record_.request.charttype = 1;
  record_.request.startdaykind = 0;
  record_.request.enddaykind = 1;
  // The start lies one day after the end, the smallest step that breaks the order.
  record_.request.StartDate = 20240310;
  record_.request.EndDate = 20240309;
  bool stayed = false;
  const INT_PTR result = Run([&](ScriptedSheet& s) {
    // OK is pressed from another page, so the check below also shows that the refusal brings the
    // setting page back to the front.
    s.Page(2);
    s.Press(IDOK);
    stayed = s.Open() && s.GetActiveIndex() == 0;
    // Radio 10619 leaves end-date mode, after which the same two dates no longer stop OK. The
    // stored end date then becomes today's and the start is kept.
    ScriptedSheet::Click(s.GetActivePage(), 10619);
    s.Press(IDOK);
  });
  EXPECT_TRUE(stayed);
  // Exactly one message in the list: the first OK raised it, and the second raised none.
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{legacykit::LoadResString(60802).GetString()});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(record_.request.StartDate, 20240310);
  EXPECT_EQ(record_.request.EndDate, CChartPropertySheet::Today());
}

// A stored date the calendar has not is shown clamped; only OK in start-date mode keeps it so.
TEST_F(ChartSheetTest, AStartDateTheCalendarHasNotShowsClampedAndChangesOnlyInStartDateMode) {
  record_.request.charttype = 1;
  record_.request.enddaykind = 0;
  // Each row holds the stored date, the start-day kind, the date shown and the date kept. 2025 is
  // no leap year, so 29 February shows as the 28th. In 19601340 every part is out of range: year
  // 1960 shows as 1971, month 13 as 12 and day 40 as 31. Kind 1 keeps the stored number as it was,
  // and kind 0 stores the shown one.
  for (const auto& [stored, kind, shown, kept] :
       {std::tuple{20250229, 1, 20250228, 20250229}, std::tuple{20250229, 0, 20250228, 20250228},
        std::tuple{19601340, 1, 19711231, 19601340}}) {
    record_.request.StartDate = stored;
    record_.request.startdaykind = kind;
    SYSTEMTIME picked{};
    const INT_PTR result = Run([&](ScriptedSheet& s) {
      SYSTEMTIME time{};
      ::SendMessage(s.Page(0)->GetDlgItem(10378)->m_hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
      picked = time;
      s.Press(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // Puts the picker's parts into the record's form: 2025 * 10000 + 2 * 100 + 28 = 20250228.
    EXPECT_EQ(picked.wYear * 10000 + picked.wMonth * 100 + picked.wDay, shown) << stored;
    EXPECT_EQ(record_.request.StartDate, kept) << stored;
  }
}

TEST_F(ChartSheetTest, TheCountRangeFollowsTheHostTheTestFileAndTheChartMode) {
  int lower = 0, upper = 0;
  CString cut;
  Run([&](ScriptedSheet& s) {
    CWnd* page = s.Page(0);
    static_cast<CSpinButtonCtrl*>(page->GetDlgItem(11143))->GetRange32(lower, upper);
    page->SetDlgItemText(8066, "8000");
    // The click on the chart-mode radio makes the page apply its range to the typed 8000, which
    // becomes 5000 before OK is pressed.
    ScriptedSheet::Click(page, 10569);
    cut = Text(page, 8066);
    s.Press(IDOK);
  });
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 5000);
  EXPECT_STREQ(cut, "5000");
  EXPECT_EQ(record_.request.bongcount, 5000);

  // The temporary stream closes at the end of this statement, so the file is complete before the
  // next sheet reads it. With Test=1 the upper end rises to 999999999 and the same 8000 is stored
  // uncut.
  std::ofstream("CountTest.ini") << "[Test]\nTest=1\n";
  Run([&](ScriptedSheet& s) {
    CWnd* page = s.Page(0);
    static_cast<CSpinButtonCtrl*>(page->GetDlgItem(11143))->GetRange32(lower, upper);
    page->SetDlgItemText(8066, "8000");
    s.Press(IDOK);
  });
  EXPECT_EQ(upper, 999999999);
  EXPECT_EQ(record_.request.bongcount, 8000);

  // A count outside the range keeps the sheet open without a message.
  fs::remove("CountTest.ini");
  bool stayed = false;
  Run([&](ScriptedSheet& s) {
    s.Page(0)->SetDlgItemText(8066, "0");
    s.Press(IDOK);
    stayed = s.Open();
    s.Press(IDCANCEL);
  });
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ChartSheetTest, PeriodLimitsLeaveOnlyTheRadiosTheItemAllows) {
  const struct {
    int32_t limit, noSubMinute;
    const char* enabled;  // day week month minute second tick ext6 ext8 ext7
    bool gap;
  } cases[] = {
      {0, 0, "111111000", true},    {1, 0, "111110000", true}, {2, 0, "001000000", false},
      {3, 0, "011000000", false},   {4, 0, "111000000", false}, {1001, 0, "000110000", true},
      {1004, 0, "100000000", false}, {0, 1, "111101000", true},
  };
  for (const auto& c : cases) {
    ResetChartProperty(record_);
    CChartPropertySheet::ReadProperty(record_, -1);
    // The limit is written at offset 186 and the sub-minute flag at 198, after the reset, so no
    // case sees the values of the one before.
    SetCodeInt(record_.code, 186, c.limit);
    SetCodeInt(record_.code, 198, c.noSubMinute);
    std::string enabled;
    bool gap = false;
    Run([&](ScriptedSheet& s) {
      CWnd* page = s.Page(0);
      for (int id : {7000, 7001, 7002, 7003, 7004, 7005, 7006, 7011, 7012}) enabled += Enabled(page, id) ? '1' : '0';
      gap = Enabled(page, 10208);
      // The chart-mode radio enables the radios again, but not past the limit.
      ScriptedSheet::Click(page, 10569);
      std::string again;
      for (int id : {7000, 7001, 7002, 7003, 7004, 7005, 7006, 7011, 7012}) again += Enabled(page, id) ? '1' : '0';
      // Checked inside the script because the page must still exist. It compares with the state
      // before the click, so a handler that simply enabled every radio would fail here.
      EXPECT_EQ(again, enabled) << c.limit;
      s.Press(IDCANCEL);
    });
    EXPECT_EQ(enabled, c.enabled) << c.limit << " " << c.noSubMinute;
    EXPECT_EQ(gap, c.gap) << c.limit;
  }
}

TEST_F(ChartSheetTest, UsageTypesOtherThanTwoCloseUpThePeriodRow) {
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 0;
  CRect second, tick;
  bool secondShown = true, revised = true;
  Run([&](ScriptedSheet& s) {
    CWnd* page = s.Page(0);
    secondShown = Visible(page, 7004);
    second = Place(page, 7004);
    tick = Place(page, 7005);
    revised = Enabled(page, 10207);
    s.Press(IDCANCEL);
  });
  EXPECT_FALSE(secondShown);
  // The tick radio has taken the left edge of the hidden one. A hidden window keeps its rectangle,
  // so its place can still be measured.
  EXPECT_EQ(tick.left, second.left);
  EXPECT_FALSE(revised);
}

TEST_F(ChartSheetTest, WithoutExtendedKindsTheirRadiosGoAndTheRowsBelowMoveUp) {
  CRect with, without;
  Run([&](ScriptedSheet& s) {
    // Control ids belong to their page: 10022 here is a control of the setting page that lies
    // below the extended radios, while on the display pages the same number is an edit field.
    with = Place(s.Page(0), 10022);
    EXPECT_TRUE(Visible(s.GetActivePage(), 7006));
    s.Press(IDCANCEL);
  });
  // The host's answer is changed between two sheets, so each sheet builds its page from one
  // answer, first 1 and then 0.
  host_.extended = 0;
  Run([&](ScriptedSheet& s) {
    CWnd* page = s.Page(0);
    without = Place(page, 10022);
    for (int id : {7006, 7011, 7012}) EXPECT_FALSE(Visible(page, id)) << id;
    s.Press(IDCANCEL);
  });
  // Both places are in page coordinates, so the 20 is the movement of the row itself.
  EXPECT_EQ(without.top, with.top - 20);
}

TEST_F(ChartSheetTest, AUserRangeSharedWithOthersCannotBeTheDefault) {
  // The low four bits hold the range mode, which is why the check at the end masks with 0x0F
  // before comparing with 5.
  record_.yaxis.yaxis_format = 5;
  bool stayed = false, shown = false;
  Run([&](ScriptedSheet& s) {
    CWnd* page = s.Page(2);
    shown = Visible(page, 8072);
    page->CheckDlgButton(8013, BST_CHECKED);
    s.Press(IDOK);
    stayed = s.Open();
    // The refused OK left the sheet open, so the page pointer is still good. Unticking the box is
    // the only change, and it is enough for the second OK to pass.
    page->CheckDlgButton(8013, BST_UNCHECKED);
    s.Press(IDOK);
  });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{legacykit::LoadResString(62686).GetString()});
  EXPECT_EQ(record_.yaxis.yaxis_format & 0x0F, 5);
  EXPECT_TRUE(Keys("CHART_PROPERTY") == std::vector<std::string>{"alwaysview"});
}

TEST_F(ChartSheetTest, TheHostListIsFilledSelectedByValueAndDisabledOnOneTickCharts) {
  // The second number is the value stored in marketKind, not the position in the list. Value 7
  // therefore has to select index 1, and choosing index 2 stores 9.
  host_.hostList = {{"上海", 3}, {"大连", 7}, {"郑州", 9}};
  // No list for an item whose flag is '0'.
  bool shown = true;
  Run([&](ScriptedSheet& s) {
    shown = Visible(s.Page(0), 10078);
    s.Press(IDCANCEL);
  });
  EXPECT_FALSE(shown);

  record_.code.marketTime.marketKind = '9';
  record_.request.marketKind = 7;
  // Kind 0 with length 1 is the one-tick chart. Typing "2" below makes it a two-tick chart and the
  // list usable.
  record_.request.bongjugi_kind = 0;
  record_.request.bongjugi = 1;
  int chosen = -1;
  bool onOneTick = true, onTwoTicks = false;
  CString hostText;
  Run(
      [&](ScriptedSheet& s) {
        CWnd* page = s.Page(0);
        auto* list = static_cast<CComboBox*>(page->GetDlgItem(10078));
        shown = Visible(page, 10078);
        chosen = list->GetCurSel();
        // The modal loop sends this message when it has nothing to do, and the page brings its
        // enabled states up to date on it. The script is holding up that loop, so it sends the
        // message itself. Without it, the state read next would be an old one.
        s.SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
        onOneTick = Enabled(page, 10078);
        page->SetDlgItemText(10077, "2");
        s.SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
        onTwoTicks = Enabled(page, 10078);
        list->SetCurSel(2);
        s.Press(IDOK);
      },
      0, 0, [&](ScriptedSheet& s) { hostText = s.GetHostListText(); });
  EXPECT_TRUE(shown);
  EXPECT_EQ(chosen, 1);
  EXPECT_FALSE(onOneTick);
  EXPECT_TRUE(onTwoTicks);
  EXPECT_EQ(record_.request.marketKind, 9);
  EXPECT_STREQ(hostText, "郑州");
}

TEST_F(ChartSheetTest, ReplacePageKeepsTheOtherPagesInOrder) {
  Run([](ScriptedSheet& s) {
    // Pointers are taken before the exchange, so the checks compare the page objects themselves
    // and not just their classes.
    CPropertyPage* setting = s.GetPage(0);
    CPropertyPage* yaxis = s.GetPage(2);
    CPropertyPage* renko = s.GetDisplayPage(5);
    EXPECT_TRUE(s.ReplacePage(1, renko));
    ASSERT_EQ(s.GetPageCount(), 3);
    EXPECT_EQ(s.GetPage(0), setting);
    EXPECT_EQ(s.GetPage(1), renko);
    EXPECT_EQ(s.GetPage(2), yaxis);
    // The replaced page is also the one shown afterwards, although the sheet had opened on page 0.
    EXPECT_EQ(s.GetActiveIndex(), 1);
    bool thrown = false;
    try {
      // Three pages have the indices 0 to 2, so 3 is the first one out of range. The call has to
      // throw and leave the page count as it was.
      s.ReplacePage(3, s.GetDisplayPage(1));
    } catch (CInvalidArgException* e) {
      thrown = true;
      // MFC exceptions are thrown as pointers, and whoever catches one without passing it on has
      // to release it with Delete.
      e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(s.GetPageCount(), 3);
    s.Press(IDCANCEL);
  });
}

// ---- The display pages ----

TEST_F(ChartSheetTest, ARenkoNumberComesBackUnchangedUnlessItsPageWasOpened) {
  record_.request.chartkind = 5;
  record_.display.line.value = 12.345678;
  // The display page is not opened here. A number that had gone through the text of its edit could
  // come back rounded, so equality shows that it was left alone.
  Run([](ScriptedSheet& s) { s.Press(IDOK); });
  EXPECT_DOUBLE_EQ(record_.display.line.value, 12.345678);
  CString label;
  Run([&](ScriptedSheet& s) {
    CWnd* page = s.Page(1);
    label = Text(page, 10249);
    page->SetDlgItemText(10022, "2.5");
    s.Press(IDOK);
  });
  EXPECT_STREQ(label, "最小变化幅");
  EXPECT_DOUBLE_EQ(record_.display.line.value, 2.5);
}

TEST_F(ChartSheetTest, TheCountClockPageHasNoColoursAndStoresItsAverageLength) {
  // The record is switched to kind 7 before its display part is read, so the page finds
  // count-clock values. It then shows 25, and the typed 30 replaces it on OK.
  record_.request.chartkind = 7;
  CChartPropertySheet::ReadCountClockProperty(record_.display);
  bool colours = true;
  Run([&](ScriptedSheet& s) {
    CWnd* page = s.Page(1);
    colours = Enabled(page, 10621) || Enabled(page, 10622);
    EXPECT_STREQ(Text(page, 10022), "25");
    page->SetDlgItemText(10022, "30");
    s.Press(IDOK);
  });
  EXPECT_FALSE(colours);
  EXPECT_EQ(record_.display.clock.clock_aveValue, 30);
}

TEST_F(ChartSheetTest, PriceKindTwoShowsOneStyleRowThatChangesNothing) {
  SetCodeInt(record_.code, 178, 2);
  int rows = 0;
  Run([&](ScriptedSheet& s) {
    auto* list = static_cast<CListCtrl*>(s.Page(1)->GetDlgItem(8012));
    rows = list->GetItemCount();
    EXPECT_STREQ(list->GetItemText(0, 0), "条形图");
    // In the ordinary list, row 0 stands for style 0. Here selecting the only row must leave
    // bongkind at 4 and ClosePoint_Kind at 5, so the row index must not be taken as the style.
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    s.Press(IDOK);
  });
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(record_.display.bong.bongkind, 4);
  EXPECT_EQ(record_.display.bong.ClosePoint_Kind, 5);
}

TEST_F(ChartSheetTest, TheTrendStyleShowsItsThirdColourAndLeavingItRestoresTheRest) {
  Run([](ScriptedSheet& s) {
    CWnd* page = s.Page(1);
    auto* list = static_cast<CListCtrl*>(page->GetDlgItem(8012));
    // Noted before any change, as this is the place the combo box must return to once the trend
    // style is left.
    const CRect weight = Place(page, 8037);
    // A list control reports a changed item state to its parent by itself, so no notification is
    // sent by hand here, unlike with the combo boxes.
    list->SetItemState(5, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(Visible(page, 10623));
    EXPECT_TRUE(Visible(page, 10254));
    EXPECT_FALSE(Visible(page, 8016));
    EXPECT_STREQ(Text(page, 10249), "之前收盘价<收盘价");
    // The line-weight box moves down to make room for the third colour: it stands 23 below the top
    // of the new picker.
    EXPECT_EQ(Place(page, 8037).top, Place(page, 10623).top + 23);
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_FALSE(Visible(page, 10623));
    EXPECT_TRUE(Visible(page, 8016) && Enabled(page, 8016));
    EXPECT_STREQ(Text(page, 10251), "开盘价>收盘价");
    EXPECT_EQ(Place(page, 8037), weight);
    s.Press(IDCANCEL);
  });
}

TEST_F(ChartSheetTest, EachStylesPickersEditTheFieldsOfThatStyle) {
  using Page = CChartPropertyDisplayBongPage;
  // Each row gives the byte offsets that the pickers and the weight box must write for a style.
  // Style 4 is there twice because its colours depend on ClosePoint_Kind: 0 uses the ClosePoint
  // colours, and 5 borrows the candle colours. The weight is ClosePointWeight in both. Style 7
  // edits the same fields as style 0.
  const struct {
    int style, closePointKind;
    size_t up, down, weight;
  } cases[] = {
      {0, 0, offsetof(CHART_BONG_INFO, bong_upcolor), offsetof(CHART_BONG_INFO, bong_downcolor),
       offsetof(CHART_BONG_INFO, bong_lineweight)},
      {1, 0, offsetof(CHART_BONG_INFO, usbong_upcolor), offsetof(CHART_BONG_INFO, usbong_downcolor),
       offsetof(CHART_BONG_INFO, bong_lineweight)},
      {2, 0, offsetof(CHART_BONG_INFO, usplusjong_upcolor), offsetof(CHART_BONG_INFO, usplusjong_downcolor),
       offsetof(CHART_BONG_INFO, bong_lineweight)},
      {3, 0, offsetof(CHART_BONG_INFO, jongga_upcolor), offsetof(CHART_BONG_INFO, jonnga_downcolor),
       offsetof(CHART_BONG_INFO, bong_lineweight)},
      {4, 0, offsetof(CHART_BONG_INFO, ClosePoint_Up), offsetof(CHART_BONG_INFO, ClosePoint_Dn),
       offsetof(CHART_BONG_INFO, ClosePointWeight)},
      {4, 5, offsetof(CHART_BONG_INFO, bong_upcolor), offsetof(CHART_BONG_INFO, bong_downcolor),
       offsetof(CHART_BONG_INFO, ClosePointWeight)},
      {5, 0, offsetof(CHART_BONG_INFO, CT_Up), offsetof(CHART_BONG_INFO, CT_Dn),
       offsetof(CHART_BONG_INFO, bong_lineweight)},
      {7, 0, offsetof(CHART_BONG_INFO, bong_upcolor), offsetof(CHART_BONG_INFO, bong_downcolor),
       offsetof(CHART_BONG_INFO, bong_lineweight)},
      {8, 0, offsetof(CHART_BONG_INFO, Flow_UpColor), offsetof(CHART_BONG_INFO, Flow_DnColor),
       offsetof(CHART_BONG_INFO, bong_lineweight)},
  };
  // Reads a field by its offset through the raw bytes of the display record, so one loop can check
  // a different field for each style.
  auto word = [](const CHART_DISPLAY_INFO& d, size_t at) {
    int32_t v;
    std::memcpy(&v, d.raw + at, 4);
    return v;
  };
  for (const auto& c : cases) {
    // FieldsOf needs the record as well as the style, as the two rows for style 4 show. A zeroed
    // one with just ClosePoint_Kind set is built on the spot.
    const Page::StyleFields f = Page::FieldsOf(c.style, [&] {
      CHART_DISPLAY_INFO d{};
      d.bong.ClosePoint_Kind = c.closePointKind;
      return d;
    }());
    EXPECT_EQ(f.up, c.up) << c.style;
    EXPECT_EQ(f.down, c.down) << c.style;
    EXPECT_EQ(f.third, offsetof(CHART_BONG_INFO, CT_SM)) << c.style;
    EXPECT_EQ(f.weight, c.weight) << c.style;
  }
  // Through the page: choose the style, pick colours, OK.
  for (const auto& c : cases) {
    // Every case picks the same colours and weight. Without a reset, values left by an earlier
    // case could satisfy the checks of a later one that wrote nothing.
    ResetChartProperty(record_);
    CChartPropertySheet::ReadProperty(record_, -1);
    record_.display.bong.ClosePoint_Kind = c.closePointKind;
    Run([&](ScriptedSheet& s) {
      CWnd* page = s.Page(1);
      static_cast<CListCtrl*>(page->GetDlgItem(8012))->SetItemState(c.style, LVIS_SELECTED, LVIS_SELECTED);
      auto* up = static_cast<widgetlegacy::CTivColorPicker*>(page->GetDlgItem(10621));
      auto* down = static_cast<widgetlegacy::CTivColorPicker*>(page->GetDlgItem(10622));
      // SetColor changes only the picker. The page learns of the choice from the message that
      // follows, which carries the colour and the picker's id.
      up->SetColor(0x0000AA);
      page->SendMessage(CPN_XT_SELENDOK, 0x0000AA, 10621);
      down->SetColor(0x00BB00);
      page->SendMessage(CPN_XT_SELENDOK, 0x00BB00, 10622);
      auto* weight = static_cast<CComboBox*>(page->GetDlgItem(8037));
      // The stored weight is the index in the list, so choosing entry 6 has to store 6.
      weight->SetCurSel(6);
      page->SendMessage(WM_COMMAND, MAKEWPARAM(8037, CBN_SELCHANGE), reinterpret_cast<LPARAM>(weight->m_hWnd));
      s.Press(IDOK);
    });
    EXPECT_EQ(record_.display.bong.bongkind, c.style);
    EXPECT_EQ(word(record_.display, c.up), 0x0000AA) << c.style;
    EXPECT_EQ(word(record_.display, c.down), 0x00BB00) << c.style;
    EXPECT_EQ(word(record_.display, c.weight), 6) << c.style;
  }
}

// ---- The y-axis page ----

TEST_F(ChartSheetTest, TheRangeEditsCutWhatIsNoNumberAndTheRangeComesBackOrdered) {
  // Mode 2 is the one in which the two range edits are open for typing.
  record_.yaxis.yaxis_format = 2;
  CString typed12a, typedA;
  Run([&](ScriptedSheet& s) {
    CWnd* page = s.Page(2);
    EXPECT_TRUE(Enabled(page, 8064));
    // The page corrects the text while it is being set, so the very next read sees the result:
    // "12a" is cut to "12", and "a", which has no digit left, becomes "0".
    page->SetDlgItemText(8064, "12a");
    typed12a = Text(page, 8064);
    page->SetDlgItemText(8065, "a");
    typedA = Text(page, 8065);
    page->SetDlgItemText(8064, "100");
    page->SetDlgItemText(8065, "200");
    s.Press(IDOK);
  });
  EXPECT_STREQ(typed12a, "12");
  EXPECT_STREQ(typedA, "0");
  EXPECT_DOUBLE_EQ(record_.yaxis.yaxis_minvalue, 100);
  EXPECT_DOUBLE_EQ(record_.yaxis.yaxis_maxvalue, 200);
  EXPECT_EQ(record_.yaxis.yaxis_format, 2);
}

TEST_F(ChartSheetTest, ANewItemNeverOffersTheScreenOfThePriceChart) {
  // The low four bits ask for mode 4, and the upper four are all set. A new item turns this into
  // exactly 1, so the mode has changed and the upper bits are gone too.
  record_.yaxis.yaxis_format = 4 | 0xF0;
  bool priceOnly = true, shared = false;
  int mode = -1;
  Run(
      [&](ScriptedSheet& s) {
        CWnd* page = s.Page(2);
        priceOnly = Visible(page, 8069);
        shared = Visible(page, 8070);
        EXPECT_STREQ(Text(page, 8068), "画面");
        // Gives the id of the checked radio between 8067 and 8072, or 0 if none is checked. The
        // start value of -1 tells a script that did not run from both.
        mode = page->GetCheckedRadioButton(8067, 8072);
        s.Press(IDOK);
      },
      0, CChartPropertySheet::kNewItem);
  EXPECT_FALSE(priceOnly);
  EXPECT_TRUE(shared);
  EXPECT_EQ(mode, 8068);
  EXPECT_EQ(record_.yaxis.yaxis_format, 1);
}

TEST_F(ChartSheetTest, Pictures) {
  const path dir = path(SCREENSHOT_DIR) / "chart-sheet";
  fs::create_directories(dir);
  // Shows the sheet, changes to the page and forces a full repaint before the capture, as a
  // picture taken earlier could miss parts not yet drawn. The last check also demands that more
  // than three controls were looked at, so an empty page cannot pass.
  auto shoot = [&](ScriptedSheet& s, int page, const std::string& name) {
    SCOPED_TRACE(name);
    s.ShowWindow(SW_SHOW);
    CWnd* shown = s.Page(page);
    s.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    const std::string file = (dir / (name + ".png")).string();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(s.GetSafeHwnd(), file)) << file;
    EXPECT_GT(testframe::ExpectShownWhole(shown), 3);
  };
  // sizeof of the literal counts its terminating zero, so the copied name is ended properly.
  std::memcpy(record_.code.name, "铜2701", sizeof "铜2701");
  const struct {
    const char* name;
    int usage;
    UINT option;
    bool locked;
  } settings[] = {{"setting_normal", 2, 0, false},
                  {"setting_new_item", 2, CChartPropertySheet::kNewItem, false},
                  {"setting_locked", 2, 0, true},
                  {"setting_usage9", 9, 0, false}};
  for (const auto& c : settings) {
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = c.usage;
    // An optimisation run attached to the canvas locks the page (the worker is not touched).
    int worker = 0;
    // The address of a plain int stands in for a worker, which works only as long as nobody reads
    // through the pointer.
    if (c.locked) canvas_.SetOptimizeWorker(reinterpret_cast<CSimOptCalcThread*>(&worker));
    Run([&](ScriptedSheet& s) {
      shoot(s, 0, c.name);
      CWnd* page = s.GetActivePage();
      // The locked page turns off the inputs but leaves both 8013 and 8014 usable. For a new item
      // it is the other way round: those two are off, together with the chart-mode radio.
      if (c.locked) {
        for (int id : {10569, 7000, 7003, 10077, 8066, 10207, 10593}) EXPECT_FALSE(Enabled(page, id)) << id;
        EXPECT_TRUE(Enabled(page, 8013) && Enabled(page, 8014));
      }
      if (c.option) EXPECT_FALSE(Enabled(page, 10569) || Enabled(page, 8013) || Enabled(page, 8014));
      s.Press(IDCANCEL);
    }, 0, c.option);
    // Detached before the local int goes out of scope and before the next case, which must start
    // unlocked.
    canvas_.SetOptimizeWorker(nullptr);
  }
  // The last setting case left usage type 9 behind, and the display pages are to be pictured with
  // the usual 2.
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 2;
  const char* kinds[] = {"candle", "three_line_break", "point_and_figure", "swing", "kagi",
                         "renko",  "turn_line",        "count_clock",      "distribution"};
  for (int kind = 0; kind < 9; ++kind) {
    ResetChartProperty(record_);
    CChartPropertySheet::ReadProperty(record_, -1);
    std::memcpy(record_.code.name, "铜2701", sizeof "铜2701");
    record_.request.chartkind = kind;
    // The display part is read once more for this kind, after the reset has put the record back to
    // its start values.
    CChartPropertySheet::ReadDisplayProperty(record_.display, kind);
    // Kinds 0 and 7 keep their values in the bong and clock parts of the display record, so the
    // line value is set only for the others.
    if (kind != 0 && kind != 7) record_.display.line.value = 1.5;
    SetCodeInt(record_.code, 150, 2);  // two price decimals
    record_.yaxis.yaxis_format = 2;
    record_.yaxis.yaxis_minvalue = 3120.5;
    record_.yaxis.yaxis_maxvalue = 3480;
    Run([&](ScriptedSheet& s) {
      shoot(s, 1, std::string("display_") + kinds[kind]);
      if (kind == 0) {
        // Selects the trend style so that the second picture of the same page shows the third
        // colour row.
        static_cast<CListCtrl*>(s.GetActivePage()->GetDlgItem(8012))->SetItemState(5, LVIS_SELECTED, LVIS_SELECTED);
        shoot(s, 1, "display_candle_trend");
      }
      if (kind == 0) shoot(s, 2, "yaxis");
      s.Press(IDCANCEL);
    });
  }
}

}  // namespace
}  // namespace chartsheettests
