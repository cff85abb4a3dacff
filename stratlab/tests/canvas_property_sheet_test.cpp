// The canvas property sheet driven as the canvas runs it: constructed with the frame's
// simulation flag, the boxes enabled or not, the canvas's record copied in, run, and the
// edited record and the apply group read back. Pictures go to
// screenshots/stratlab/canvas-sheet.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "stratlab/canvas/canvas_property_sheet.h"
#include "canvas_settings_fixture.h"
#include "chart_fixture.h"
#include "platform/testing/capture.h"
#include "shown_whole.h"
#include "stratlab/shell/process_state.h"

namespace canvastests {
namespace {

constexpr UINT kRunScript = WM_APP + 57;

// A sheet that runs a script once it is shown; the script closes it.
class ScriptedSheet : public CCanvasPropertySheet {
 public:
  using CCanvasPropertySheet::CCanvasPropertySheet;
  std::function<void(ScriptedSheet&)> script;

  // Shows page i and answers it.
  CPropertyPage* Page(int i) {
    GetTabCtrl().SetActivePage(i);
    platform::test::PumpMessages();
    return GetTabCtrl().GetPage(i);
  }
  void Press(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

 protected:
  BOOL OnInitDialog() override {
    CCanvasPropertySheet::OnInitDialog();
    PostMessage(kRunScript);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRunScript) return CCanvasPropertySheet::WindowProc(message, wParam, lParam);
    if (script) script(*this);
    if (GetSafeHwnd() && ContinueModal()) EndDialog(IDABORT);  // a script that forgot to close
    return 0;
  }
};

bool Visible(CWnd* page, int id) { return (page->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
CRect Place(CWnd* page, int id) {
  CRect r;
  page->GetDlgItem(id)->GetWindowRect(&r);
  page->ScreenToClient(&r);
  return r;
}

class CanvasSheetTest : public SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    charttests::App();
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "chart", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                 nullptr));
    CCanvasPropertySheet::m_nLastSelectPage = 0;
    stratlab::process::TimeZones().clear();
    CCanvasPropertySheet::ReadProperty(record_);
  }
  void TearDown() override {
    stratlab::process::TimeZones().clear();
    parent_.DestroyWindow();
    SettingsFolderTest::TearDown();
  }

  // Runs a sheet on record_ in the canvas's calling order; record_ takes the edited record
  // on OK, and check sees the sheet before it is destroyed.
  INT_PTR Run(std::function<void(ScriptedSheet&)> script, std::function<void(CCanvasPropertySheet&)> check = {},
              int chartType = 0, int enable = 1, int otherPageMode = 0) {
    ScriptedSheet sheet(&parent_, chartType);
    sheet.SetEnableDefault(enable);
    sheet.SetEnableApplyGroup(enable);
    sheet.SetOtherPageControlMode(otherPageMode);
    std::memcpy(&sheet.m_CanvasProperty, &record_, sizeof record_);
    sheet.script = std::move(script);
    const INT_PTR result = sheet.DoModal();
    if (result == IDOK) std::memcpy(&record_, &sheet.m_CanvasProperty, sizeof record_);
    if (check) check(sheet);
    return result;
  }

  CWnd parent_;
  CANVAS_PROPERTY record_{};
};

TEST_F(CanvasSheetTest, OkWithNoBoxTickedReturnsTheRecordAndStoresNothing) {
  WriteSettings("ShowRSTIME=1\n");
  const std::string before = SettingsText();
  record_.info.SubTitleKind = 2;
  record_.background.GridColor = 0x123456;
  std::strcpy(record_.font.FontKind, "NoSuchFace");
  record_.etc.BarSpace = 3.5;
  record_.etc.MaginCount = 12;
  const CANVAS_PROPERTY given = record_;
  bool boxesEnabled = false;
  const INT_PTR result = Run(
      [&](ScriptedSheet& s) {
        for (int i = 0; i < 4; ++i) s.Page(i);  // every page shown, none ticked
        boxesEnabled = Enabled(s.Page(0), 8013) && Enabled(s.Page(0), 8014);
        s.Press(IDOK);
      },
      [](CCanvasPropertySheet& s) { EXPECT_EQ(s.GetApplyGorupInfo(), nullptr); });
  ASSERT_EQ(result, IDOK);
  EXPECT_TRUE(boxesEnabled);
  EXPECT_EQ(std::memcmp(&record_, &given, sizeof given), 0);
  EXPECT_EQ(SettingsText(), before);
}

TEST_F(CanvasSheetTest, BoxesTheHostForbidsAreDisabledAndCancelChangesNothing) {
  const CANVAS_PROPERTY given = record_;
  bool defaultOn = true, applyOn = true;
  const INT_PTR result = Run(
      [&](ScriptedSheet& s) {
        CWnd* page = s.Page(3);
        defaultOn = Enabled(page, 8013);
        applyOn = Enabled(page, 8016);
        page->SetDlgItemText(8064, "20");
        s.Press(IDCANCEL);
      },
      {}, 0, 0);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(defaultOn);
  EXPECT_FALSE(applyOn);
  EXPECT_EQ(std::memcmp(&record_, &given, sizeof given), 0);
}

TEST_F(CanvasSheetTest, TheFontPagesDefaultBoxStoresOnlyTheFontKeys) {
  record_.font.FontSize = 16;
  record_.etc.BarSpace = 20;
  Run([](ScriptedSheet& s) {
    CWnd* font = s.Page(2);
    font->CheckDlgButton(8013, BST_CHECKED);
    font->CheckDlgButton(8014, BST_CHECKED);
    font->SendMessage(WM_COMMAND, MAKEWPARAM(8014, BN_CLICKED), reinterpret_cast<LPARAM>(font->GetDlgItem(8014)->m_hWnd));
    s.Page(3);  // leaving the page keeps its boxes
    s.Press(IDOK);
  });
  EXPECT_EQ(KeyCount(), 5);
  EXPECT_EQ(Key("FontSize"), "16");
  EXPECT_EQ(Key("BarSpace"), std::nullopt);
  EXPECT_EQ(Key("FontBold"), "1");
  EXPECT_EQ(Key("FontKind"), std::string(record_.font.FontKind));
  EXPECT_EQ(int32_t{record_.font.FontBold}, 1);
}

TEST_F(CanvasSheetTest, ATypedFaceNameSelectsItsFaceAndOtherTextChangesNothing) {
  std::strcpy(record_.font.FontKind, "NoSuchFace");
  CString face;
  Run([&](ScriptedSheet& s) {
    CWnd* page = s.Page(2);
    auto* combo = static_cast<CComboBox*>(page->GetDlgItem(8035));
    ASSERT_GT(combo->GetCount(), 1);
    combo->GetLBText(1, face);
    auto type = [&](const CString& text) {
      combo->SetWindowText(text);
      page->SendMessage(WM_COMMAND, MAKEWPARAM(8035, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(combo->m_hWnd));
      platform::test::PumpMessages();
    };
    type("NoSuchFaceEither");
    CString lower = face;
    lower.MakeLower();
    type(lower);
    EXPECT_EQ(combo->GetCurSel(), 1);
    s.Press(IDOK);
  });
  EXPECT_STREQ(record_.font.FontKind, face) << "the face as the list spells it";
}

TEST_F(CanvasSheetTest, RestrictedModeDisablesTheSpacingControlsAndStoresTheRest) {
  std::vector<int> enabled;
  Run(
      [&](ScriptedSheet& s) {
        CWnd* page = s.Page(3);
        for (int id : {8064, 8065, 375, 376, 8014, 8015, 10568, 373, 422}) enabled.push_back(Enabled(page, id));
        page->CheckDlgButton(8013, BST_CHECKED);
        s.Press(IDOK);
      },
      {}, 0, 1, 1);
  EXPECT_EQ(enabled, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(Key("BarSpace"), std::nullopt);
  EXPECT_EQ(Key("AlwaysCrossLine"), std::nullopt);
  EXPECT_EQ(Key("SaveInverseY"), "0");
}

TEST_F(CanvasSheetTest, TheBackgroundPagesApplyBoxFillsOnlyItsSlot) {
  record_.background.UpColor = 0x0000AA;
  CANVASPROP_APPLY_GROUP group{};
  CANVASPROP_BACKGROUND applied{};
  Run(
      [](ScriptedSheet& s) {
        s.Page(1)->CheckDlgButton(8014, BST_CHECKED);
        s.Press(IDOK);
      },
      [&](CCanvasPropertySheet& s) {
        ASSERT_NE(s.GetApplyGorupInfo(), nullptr);
        group = *s.GetApplyGorupInfo();
        if (group.pBackground) applied = *group.pBackground;
      });
  EXPECT_EQ(group.pInfo, nullptr);
  EXPECT_EQ(group.pFont, nullptr);
  EXPECT_EQ(group.pEtc, nullptr);
  ASSERT_NE(group.pBackground, nullptr);
  EXPECT_EQ(std::memcmp(&applied, &record_.background, sizeof applied), 0);
  EXPECT_EQ(applied.UpColor, 0x0000AA);
  EXPECT_EQ(KeyCount(), 0);
}

TEST(CanvasOptionTexts, BarSpacingTextsParseInRangeToThreeDecimals) {
  struct Case {
    const char* text;
    bool taken;
    double value;
  } cases[] = {{"0.0004", false, 8}, {"10000", false, 8}, {"2.3456", true, 2.346}, {"0.001", true, 0.001},
               {"9999", true, 9999}, {"-3", false, 8},    {"1e3", false, 8},       {"", false, 8},
               {"12px", false, 8}};
  for (const Case& c : cases) {
    double value = 8;
    EXPECT_EQ(CCanvasPropertyEtcPage::ParseBarSpace(c.text, value) != FALSE, c.taken) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

TEST_F(CanvasSheetTest, OptionTextsReplaceTheirFieldsOnlyWhenTheyParseInRange) {
  struct Case {
    int id;  // 0: the text the page formats from a record spacing of 2.3456
    const char* text;
    double spacing;
    int margin, up;
  } cases[] = {
      {8064, "0.0004", 8.0, 5, 0}, {8064, "12.5", 12.5, 5, 0}, {0, nullptr, 2.346, 5, 0},
      {8065, "101", 8.0, 5, 0},    {8065, "100", 8.0, 100, 0}, {375, "7", 8.0, 5, 7},
      {375, "", 8.0, 5, 0},
  };
  for (const Case& c : cases) {
    CCanvasPropertySheet::ReadProperty(record_);
    if (c.id == 0) record_.etc.BarSpace = 2.3456;
    const INT_PTR result = Run([&](ScriptedSheet& s) {
      CWnd* page = s.Page(3);
      if (c.id) page->SetDlgItemText(c.id, c.text);
      // Enter in the x-margin edit closes the sheet as OK.
      page->GetDlgItem(8065)->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    });
    EXPECT_EQ(result, IDOK);
    const std::string what = std::to_string(c.id) + " " + (c.text ? c.text : "2.3456 from the record");
    EXPECT_DOUBLE_EQ(record_.etc.BarSpace, c.spacing) << what;
    EXPECT_EQ(int32_t{record_.etc.MaginCount}, c.margin) << what;
    EXPECT_EQ(int32_t{record_.etc.UpMarginY}, c.up) << what;
  }
}

TEST_F(CanvasSheetTest, TheFixedAxisDialogReturnsItsTwoSwitches) {
  record_.etc.UseFixAxis = 0;
  record_.etc.ShowRSTIME = 0;
  Run([](ScriptedSheet& s) {
    CWnd* page = s.Page(3);
    // The dialog comes up modal over the page; a timer answers it.
    struct Answer {
      static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        HWND dialog = ::FindWindowA(nullptr, "固定轴信息");
        if (dialog == nullptr) return;
        ::KillTimer(nullptr, id);
        ::CheckDlgButton(dialog, 9600, BST_CHECKED);
        ::CheckDlgButton(dialog, 9601, BST_CHECKED);
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
      }
    };
    ::SetTimer(nullptr, 0, 20, &Answer::Tick);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(374, BN_CLICKED), 0);
    EXPECT_EQ(page->IsDlgButtonChecked(9601), BST_CHECKED) << "the page shows the dialog's answer";
    s.Press(IDOK);
  });
  EXPECT_EQ(int32_t{record_.etc.UseFixAxis}, 1);
  EXPECT_EQ(int32_t{record_.etc.ShowRSTIME}, 1);
}

TEST_F(CanvasSheetTest, ASecondSheetOpensOnThePageLastSelected) {
  Run([](ScriptedSheet& s) {
    s.Page(2);
    s.Press(IDCANCEL);
  });
  EXPECT_EQ(CCanvasPropertySheet::m_nLastSelectPage, 2u);
  int opened = -1;
  Run([&](ScriptedSheet& s) {
    opened = s.GetTabCtrl().GetActiveIndex();
    // A click on a tab is remembered as it happens.
    CTabCtrl* tab = s.GetTabCtrl().GetTabControl();
    tab->SetCurSel(1);
    NMHDR hdr{tab->GetSafeHwnd(), static_cast<UINT_PTR>(tab->GetDlgCtrlID()), static_cast<UINT>(TCN_SELCHANGE)};
    s.GetTabCtrl().GetPropertySheet()->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_EQ(CCanvasPropertySheet::m_nLastSelectPage, 1u);
    s.Press(IDOK);
  });
  EXPECT_EQ(opened, 2);
}

TEST_F(CanvasSheetTest, TheTimeZoneComboOffersMarketTimeAndTheProcessList) {
  record_.background.BaseGMT = 28800;
  bool shown = true;
  Run([&](ScriptedSheet& s) {
    CWnd* page = s.Page(1);
    shown = Visible(page, 10077) || Visible(page, 10249);
    s.Press(IDOK);
  });
  EXPECT_FALSE(shown) << "hidden with an empty list";
  EXPECT_EQ(record_.background.BaseGMT, 0x7FFFFFFF);

  stratlab::process::TimeZones() = {{"北京时间", 28800}, {"纽约时间", -18000}};
  record_.background.BaseGMT = -18000;
  int items = 0;
  Run([&](ScriptedSheet& s) {
    CWnd* page = s.Page(1);
    auto* combo = static_cast<CComboBox*>(page->GetDlgItem(10077));
    items = combo->GetCount();
    shown = Visible(page, 10077) && Visible(page, 10249);
    EXPECT_EQ(combo->GetCurSel(), 2);
    combo->SetCurSel(1);
    s.Press(IDOK);
  });
  EXPECT_EQ(items, 3);
  EXPECT_TRUE(shown);
  EXPECT_EQ(record_.background.BaseGMT, 28800);
}

TEST_F(CanvasSheetTest, UsageTypeNineAndSimulationChartsHideTheirOptions) {
  // Usage type 0 hides the reference line and keeps its value.
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 0;
  record_.background.BackPreCloseLine = 2;
  Run([](ScriptedSheet& s) {
    EXPECT_FALSE(Visible(s.Page(1), 10078));
    EXPECT_FALSE(Visible(s.Page(1), 10623));
    s.Press(IDOK);
  });
  EXPECT_EQ(record_.background.BackPreCloseLine, 2);

  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 9;
  CCanvasPropertySheet::ReadProperty(record_);
  record_.background.BackPreCloseLine = 2;
  Run([](ScriptedSheet& s) {
    CWnd* info = s.Page(0);
    EXPECT_FALSE(Visible(info, 9605));
    EXPECT_TRUE(Visible(info, 9601));
    CString label;
    info->GetDlgItemText(9601, label);
    EXPECT_STREQ(label, "前BAR对比") << "CloseOpt is 1 under usage type 9";
    CWnd* background = s.Page(1);
    auto* line = static_cast<CComboBox*>(background->GetDlgItem(10078));
    ASSERT_EQ(line->GetCount(), 2);
    EXPECT_EQ(line->GetItemData(0), 0u);
    EXPECT_EQ(line->GetItemData(1), 2u);
    EXPECT_EQ(line->GetCurSel(), 1);
    EXPECT_TRUE(Enabled(background, 10623));
    EXPECT_FALSE(Visible(background, 410));
    EXPECT_FALSE(Visible(s.Page(3), 9601));
    s.Press(IDOK);
  });
  EXPECT_EQ(record_.background.BackPreCloseLine, 2);

  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 1;
  CRect limitZone, tip;
  Run(
      [&](ScriptedSheet& s) {
        CWnd* info = s.Page(0);
        for (int id : {9600, 9601, 9602, 9605, 10078, 10249}) EXPECT_FALSE(Visible(info, id)) << id;
        limitZone = Place(info, 9605);
        tip = Place(info, 9606);
        EXPECT_FALSE(Enabled(s.Page(1), 10624));
        EXPECT_TRUE(Visible(s.Page(3), 9601));
        s.Press(IDOK);
      },
      {}, 1);
  EXPECT_EQ(tip.TopLeft(), limitZone.TopLeft()) << "the data-tip box takes the limit-zone box's place";
}

TEST_F(CanvasSheetTest, Pictures) {
  const fs::path dir = fs::path(SCREENSHOT_DIR) / "canvas-sheet";
  fs::create_directories(dir);
  const char* pages[] = {"info", "background", "font", "options"};
  struct Kind {
    const char* name;
    int usage, chartType;
  } kinds[] = {{"normal", 2, 0}, {"usage9", 9, 0}, {"simulation", 2, 1}};
  for (const Kind& k : kinds) {
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = k.usage;
    stratlab::process::TimeZones() = {{"北京时间", 28800}};
    CCanvasPropertySheet::ReadProperty(record_);
    Run(
        [&](ScriptedSheet& s) {
          s.ShowWindow(SW_SHOW);  // a modal loop shows its dialog only once idle
          for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(::testing::Message() << k.name << " " << pages[i]);
            CWnd* page = s.Page(i);
            s.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            platform::test::PumpMessages();
            const std::string path = (dir / (std::string(k.name) + "_" + pages[i] + ".png")).string();
            EXPECT_TRUE(platform::test::CaptureWindowToPng(s.GetSafeHwnd(), path)) << path;
            EXPECT_GT(testframe::ExpectShownWhole(page), 3);
          }
          s.Press(IDCANCEL);
        },
        {}, k.chartType);
  }
  CCanvasPropertyFixAxisDlg dialog(&parent_);
  dialog.m_bUseFixAxis = 1;
  ASSERT_TRUE(dialog.Create(15300, &parent_));
  dialog.UpdateData(FALSE);
  dialog.ShowWindow(SW_SHOW);
  dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(dialog.GetSafeHwnd(), (dir / "fixaxis.png").string()));
  EXPECT_GT(testframe::ExpectShownWhole(&dialog), 1);
  dialog.DestroyWindow();
}

}  // namespace
}  // namespace canvastests
