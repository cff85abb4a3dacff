// The speed-resistance sheets run as the tools run them: the built-in ratios "初始值" puts
// back and the keys OK writes with a ticked box, OK without changes, the value page, the
// label switches following "显示数据", Cancel, and every page on screen.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "canvas_settings_fixture.h"
#include "chart_fixture.h"
#include "platform/testing/capture.h"
#include "shown_whole.h"
#include "stratlab/tools/speedresistance/speed_resistance_arc.h"
#include "stratlab/tools/speedresistance/speed_resistance_fan.h"
#include "stratlab/tools/speedresistance/speed_resistance_sheets.h"

namespace speedresistancesheettests {
namespace {

// OnInitDialog posts this to the sheet itself, so it waits until the modal loop runs; WindowProc
// then calls the script, which works the pages and presses a button. RunArc and RunFan wrap this:
// record in, DoModal, record back on OK. The tests then compare the record and the defaults file.
constexpr UINT kRunScript = WM_APP + 63;
constexpr const char* kFile = "AssistToolIniDefine.ini";

// A sheet that runs a script from inside its modal loop and then ends.
template <class Sheet>
class Scripted : public Sheet {
 public:
  using Sheet::Sheet;
  std::function<void(Scripted&)> script;

  // Makes page i the active one before returning it, so a test that wants the page the sheet
  // opened on must read the active index before its first call.
  CWnd* Page(int i) {
    this->GetTabCtrl().SetActivePage(i);
    platform::test::PumpMessages();
    return this->GetTabCtrl().GetPage(i);
  }
  void Press(int id) { this->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // The state is set first and the notification sent after it, so a handler that reads the box
  // finds the new state.
  static void Click(CWnd* page, int id, int check) {
    static_cast<CButton*>(page->GetDlgItem(id))->SetCheck(check);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(page->GetDlgItem(id)->GetSafeHwnd()));
  }

 protected:
  BOOL OnInitDialog() override {
    Sheet::OnInitDialog();
    this->PostMessage(kRunScript);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRunScript) return Sheet::WindowProc(message, wParam, lParam);
    // An empty std::function would throw bad_function_call when called, so a sheet without a
    // script just closes.
    if (script) script(*this);
    // Ends a sheet whose script pressed nothing, since DoModal would otherwise not return. After
    // OK or Cancel the loop is already told to stop and the result is left alone.
    if (this->GetSafeHwnd() && this->ContinueModal()) this->EndDialog(IDABORT);
    return 0;
  }
};
using ArcSheet = Scripted<CSpeedRegistanceArcSheet>;
using FanSheet = Scripted<CSpeedRegistanceFanSheet>;

// A missing file yields an empty string, so a check that some key is absent also passes when
// nothing was written.
std::string FileText() {
  std::ifstream in(kFile);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The line end is part of the search, so that _CHK_1=1 is not found in _CHK_1=12. Both line
// endings count; a last line without one does not.
bool Has(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos || text.find(line + "\r\n") != std::string::npos; }

// Reads the control's own enabled state, whichever page is in front.
bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

class SpeedResistanceSheetTest : public canvastests::SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    charttests::App();
    // The time is hhmmss followed by four more digits, with a leading zero dropped: 930000000 is
    // the 09:30 and 1015000000 the 10:15 that the value page is expected to show.
    values_.startKey = legacykit::MergeDateTime(20261216, 930000000u);
    values_.endKey = legacykit::MergeDateTime(20261217, 1015000000u);
    values_.startPrice = 101.25;
    values_.endPrice = 98.5;
    arcRecord_ = SPEEDARC_PROPERTY{SPEEDARC_STYLE(), values_, SpeedResistanceLevels()};
    fanRecord_ = SPEEDFAN_PROPERTY{SPEEDFAN_STYLE(), values_, SpeedResistanceLevels()};
  }
  // Takes the record back on IDOK alone, so any other ending leaves arcRecord_ as it was. Later
  // runs in the same test start from what an earlier one stored there.
  INT_PTR RunArc(std::function<void(ArcSheet&)> script) {
    ArcSheet sheet("加速/阻力Arc", &arc_, nullptr);
    sheet.m_Record = arcRecord_;
    sheet.script = std::move(script);
    const INT_PTR result = sheet.DoModal();
    if (result == IDOK) arcRecord_ = sheet.m_Record;
    return result;
  }
  INT_PTR RunFan(std::function<void(FanSheet&)> script) {
    FanSheet sheet("加速/阻力Fan", &fan_, nullptr);
    sheet.m_Record = fanRecord_;
    sheet.script = std::move(script);
    const INT_PTR result = sheet.DoModal();
    if (result == IDOK) fanRecord_ = sheet.m_Record;
    return result;
  }
  // On the ratio page: junk in the rows, then "初始值", the default box, OK.
  template <class Sheet>
  static void InitValuesAndStore(Sheet& s) {
    CWnd* ratios = s.Page(2);
    for (int i = 0; i < 8; ++i) {
      // Row i has its edit at 10022 + i and its box at 9600 + i, up to 10029 and 9607. All eight
      // rows get junk, so the button must both refill rows 0 and 1 and empty the other six.
      ratios->SetDlgItemText(10022 + i, "12.5");
      Sheet::Click(ratios, 9600 + i, BST_CHECKED);
    }
    ratios->SendMessage(WM_COMMAND, MAKEWPARAM(10146, BN_CLICKED), reinterpret_cast<LPARAM>(ratios->GetDlgItem(10146)->GetSafeHwnd()));
    // Box 8013 is what makes OK write this page's values to the file as defaults.
    Sheet::Click(ratios, 8013, BST_CHECKED);
    s.Press(IDOK);
  }

  FIBO_VALUES values_;
  SPEEDARC_PROPERTY arcRecord_;
  SPEEDFAN_PROPERTY fanRecord_;
  CSpeedResistanceArc arc_;
  CSpeedResistanceFan fan_;
};

TEST_F(SpeedResistanceSheetTest, InitialValuesThenOkWriteTheBuiltInRatios) {
  // Starts with one shown row, 80 in row 5, which the built-in set does not have. Were it merged
  // instead of replaced, row 5 would survive and the count would not be 2.
  arcRecord_.levels = FIBO_LEVELS();
  arcRecord_.levels.show[5] = 1;
  arcRecord_.levels.percent[5] = 80;
  arcRecord_.levels.count = 1;
  fanRecord_.levels = arcRecord_.levels;
  EXPECT_EQ(RunArc([](ArcSheet& s) { InitValuesAndStore(s); }), IDOK);
  EXPECT_EQ(RunFan([](FanSheet& s) { InitValuesAndStore(s); }), IDOK);
  const std::string text = FileText();
  for (const char* prefix : {"SPEEDRESISTANCEARC", "SPEEDRESISTANCEFAN"}) {
    const std::string p = prefix;
    EXPECT_TRUE(Has(text, p + "_PROPERTY_VAL_0=33.33") && Has(text, p + "_PROPERTY_CHK_0=1")) << text;
    EXPECT_TRUE(Has(text, p + "_PROPERTY_VAL_1=66.66") && Has(text, p + "_PROPERTY_CHK_1=1")) << text;
    for (int i = 2; i < 8; ++i) {
      EXPECT_TRUE(Has(text, p + "_PROPERTY_VAL_" + std::to_string(i) + "=0.00")) << p << " " << i;
      EXPECT_TRUE(Has(text, p + "_PROPERTY_CHK_" + std::to_string(i) + "=0")) << p << " " << i;
    }
  }
  EXPECT_EQ(text.find("speedregistancearc_"), std::string::npos) << "only the ratio page's keys";
  EXPECT_EQ(text.find("SPEEDRESISTANCEFAN_LINESTYLE"), std::string::npos);
  for (const FIBO_LEVELS* levels : {&arcRecord_.levels, &fanRecord_.levels}) {
    EXPECT_EQ(levels->count, 2);
    EXPECT_FLOAT_EQ(levels->percent[0], 33.33f);
    EXPECT_FLOAT_EQ(levels->percent[1], 66.66f);
    EXPECT_EQ(levels->show[5], 0);
    EXPECT_FLOAT_EQ(levels->percent[5], 0.0f);
  }
  // New tools start from what was stored.
  FIBO_LEVELS loaded;
  LoadSpeedFanRatioDefaults(&loaded);
  EXPECT_EQ(loaded.count, 2);
  EXPECT_FLOAT_EQ(loaded.percent[1], 66.66f);
}

TEST_F(SpeedResistanceSheetTest, OkWithoutChangesEndsWithIdokOnTheDisplayPage) {
  const SPEEDARC_PROPERTY arcBefore = arcRecord_;
  int active = -1, pages = 0;
  CString ratio0, ratio2, start, end, price;
  EXPECT_EQ(RunArc([&](ArcSheet& s) {
              active = s.GetTabCtrl().GetActiveIndex();
              pages = s.GetTabCtrl().GetPageCount();
              CWnd* ratios = s.Page(2);
              ratios->GetDlgItemText(10022, ratio0);
              ratios->GetDlgItemText(10024, ratio2);
              CWnd* values = s.Page(1);
              values->GetDlgItemText(11129, start);
              values->GetDlgItemText(11130, end);
              values->GetDlgItemText(10022, price);
              s.Press(IDOK);
            }),
            IDOK);
  EXPECT_EQ(active, 0) << "opens on the display page";
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(ratio0, CString("33.33"));
  EXPECT_EQ(ratio2, CString("")) << "a zero ratio shows empty";
  EXPECT_EQ(start, CString(" 2026/12/16 09:30"));
  EXPECT_EQ(end, CString(" 2026/12/17 10:15"));
  // Only the beginning is compared, so the format may append more decimals.
  EXPECT_EQ(price.Find("101.25"), 0) << price.GetString();
  EXPECT_EQ(std::memcmp(&arcRecord_.style, &arcBefore.style, sizeof arcBefore.style), 0);
  // Compared byte by byte: the pages showed 33.33 as text, and what OK hands back must still be
  // the very same float.
  EXPECT_EQ(std::memcmp(&arcRecord_.levels, &arcBefore.levels, sizeof arcBefore.levels), 0);
  EXPECT_DOUBLE_EQ(arcRecord_.values.startPrice, 101.25);
  EXPECT_FALSE(std::filesystem::exists(kFile)) << "no box ticked: the file is untouched";

  // The fan: a new price and a division off; a daily chart's dates.
  fanRecord_.values.daily = 1;
  CString daily;
  bool valueBoxShown = true;
  EXPECT_EQ(RunFan([&](FanSheet& s) {
              // On the fan's page 9600 is the time division and 9601 the price division, so after
              // this click priceFan must be 0 and timeFan still 1.
              FanSheet::Click(s.Page(0), 9601, BST_UNCHECKED);
              CWnd* values = s.Page(1);
              values->GetDlgItemText(11129, daily);
              // The box counts as shown if it is either visible or enabled, so the check passes
              // only when it is both hidden and disabled.
              valueBoxShown = (values->GetDlgItem(8013)->GetStyle() & WS_VISIBLE) != 0 || Enabled(values, 8013);
              values->SetDlgItemText(10023, "97.75");
              s.Press(IDOK);
            }),
            IDOK);
  EXPECT_EQ(daily, CString(" 2026/12/16"));
  EXPECT_FALSE(valueBoxShown) << "the value page has no default box";
  EXPECT_EQ(fanRecord_.style.priceFan, 0);
  EXPECT_EQ(fanRecord_.style.timeFan, 1);
  EXPECT_DOUBLE_EQ(fanRecord_.values.endPrice, 97.75);
  EXPECT_DOUBLE_EQ(fanRecord_.values.startPrice, 101.25);
}

TEST_F(SpeedResistanceSheetTest, DisplayPagesStoreTheirKeysAndShowDataGreysItsParts) {
  bool before = false, after = true, again = false;
  EXPECT_EQ(RunArc([&](ArcSheet& s) {
              CWnd* display = s.Page(0);
              // Both parts must be live here, while the check after the click uses or, because
              // both must then be grey.
              before = Enabled(display, 384) && Enabled(display, 386);
              ArcSheet::Click(display, 378, BST_UNCHECKED);
              after = Enabled(display, 384) || Enabled(display, 386);
              ArcSheet::Click(display, 9600, BST_CHECKED);
              ArcSheet::Click(display, 8013, BST_CHECKED);
              s.Press(IDOK);
            }),
            IDOK);
  EXPECT_TRUE(before);
  EXPECT_FALSE(after);
  EXPECT_EQ(arcRecord_.style.showLabels, 0);
  EXPECT_EQ(arcRecord_.style.showRatio, 1) << "the parts keep their state";
  // Opens on the record the first run stored, with showLabels 0, so the greying is tested at
  // opening and not only after a click. Cancel leaves the stored 0 in place.
  RunArc([&](ArcSheet& s) {
    CWnd* display = s.Page(0);
    const bool greyedAtOpen = !Enabled(display, 384) && !Enabled(display, 386);
    ArcSheet::Click(display, 378, BST_CHECKED);
    again = greyedAtOpen && Enabled(display, 384) && Enabled(display, 386);
    s.Press(IDCANCEL);
  });
  EXPECT_TRUE(again) << "greyed at opening while 378 is off, back with it";
  RunFan([](FanSheet& s) {
    CWnd* display = s.Page(0);
    FanSheet::Click(display, 9600, BST_UNCHECKED);
    FanSheet::Click(display, 8013, BST_CHECKED);
    s.Press(IDOK);
  });
  const std::string text = FileText();
  // The search is case-sensitive, so the mixed spellings are checked exactly as the file holds
  // them; the profile functions themselves ignore case.
  for (const char* line : {"speedregistancearc_Full=1", "SpeedResistanceArc_DisplayValue=0", "SpeedResistanceArc_DisplayRatio=1",
                           "SpeedResistanceArc_DisplayPrice=1", "speedregistancearc_linestyle=0", "SPEEDRESISTANCEFAN_TIMEDIV=0",
                           "SPEEDRESISTANCEFAN_PRICEDIV=1", "SPEEDRESISTANCEFAN_LINEWEIGHT=0"})
    EXPECT_TRUE(Has(text, line)) << line << "\n" << text;
  EXPECT_EQ(text.find("_PROPERTY_VAL_"), std::string::npos) << "only the display pages' keys";
  SPEEDARC_STYLE arcStyle;
  LoadSpeedArcStyleDefaults(&arcStyle);
  EXPECT_EQ(arcStyle.fullCircle, 1);
  EXPECT_EQ(arcStyle.showLabels, 0);
}

TEST_F(SpeedResistanceSheetTest, CancelLeavesTheRecordAndTheFile) {
  const SPEEDARC_PROPERTY before = arcRecord_;
  EXPECT_EQ(RunArc([](ArcSheet& s) {
              CWnd* display = s.Page(0);
              ArcSheet::Click(display, 9600, BST_CHECKED);
              ArcSheet::Click(display, 8013, BST_CHECKED);
              CWnd* ratios = s.Page(2);
              // An empty ratio, a changed price and two ticked default boxes: Cancel must drop
              // edits on all three pages, including those OK would write to the file.
              ratios->SetDlgItemText(10022, "");
              ArcSheet::Click(ratios, 8013, BST_CHECKED);
              s.Page(1)->SetDlgItemText(10022, "1");
              s.Press(IDCANCEL);
            }),
            IDCANCEL);
  EXPECT_EQ(std::memcmp(&arcRecord_, &before, sizeof before), 0);
  EXPECT_FALSE(std::filesystem::exists(kFile));
}

TEST_F(SpeedResistanceSheetTest, EveryPageOnScreen) {
  const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "tools" / "speed-resistance";
  std::filesystem::create_directories(dir);
  const char* names[3] = {"display", "value", "ratio"};
  // Takes the sheet as auto because ArcSheet and FanSheet are separate instances of Scripted; each
  // script passes its own type.
  auto shoot = [&](auto& s, const char* tool) {
    s.ShowWindow(SW_SHOW);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(names[i]);
      CWnd* page = s.Page(i);
      ::RedrawWindow(s.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      platform::test::PumpMessages();
      const std::string name = std::string(tool) + "-sheet-" + names[i] + "-page.png";
      EXPECT_TRUE(platform::test::CaptureWindowToPng(s.GetSafeHwnd(), (dir / name).string()));
      EXPECT_GT(testframe::ExpectShownWhole(page), 3);
    }
    s.Press(IDCANCEL);
  };
  CString arcCaption, fanCaption;
  RunArc([&](ArcSheet& s) {
    s.GetWindowText(arcCaption);
    shoot(s, "arc");
  });
  RunFan([&](FanSheet& s) {
    s.GetWindowText(fanCaption);
    shoot(s, "fan");
  });
  EXPECT_EQ(arcCaption, CString("加速/阻力Arc"));
  EXPECT_EQ(fanCaption, CString("加速/阻力Fan"));
}

}  // namespace
}  // namespace speedresistancesheettests
