// The Elliott wave dialog run as the tools run it: the pages each wave gets, the label
// options following "表示", the page that opens first, OK without a change, and the default
// boxes writing the tools' settings file.
#include <filesystem>
#include <functional>
#include <string>

#include "canvas_settings_fixture.h"
#include "chart_fixture.h"
#include "platform/testing/capture.h"
#include "stratlab/tools/elliott/elliot_wave_sheet.h"

namespace elliottdialogtests {
namespace {

// Values from WM_APP upwards are left to applications, so this one cannot be mistaken for a system
// message.
constexpr UINT kRunScript = WM_APP + 58;

// Lets a test act inside a modal dialog: OnInitDialog posts a message to the dialog itself, the
// modal loop delivers it once initialisation is over, and WindowProc then runs the script.
class ScriptedSheet : public CElliotWaveSheet {
 public:
  using CElliotWaveSheet::CElliotWaveSheet;
  std::function<void(ScriptedSheet&)> script;

  // Messages are pumped after the switch so that the page has settled before the script touches
  // it. The switch also changes which page counts as last active.
  CPropertyPage* Page(int i) {
    GetTabCtrl().SetActivePage(i);
    platform::test::PumpMessages();
    return GetTabCtrl().GetPage(i);
  }
  // SendMessage returns only after the button's handler has run, so the next line of a script sees
  // its effect.
  void Press(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

 protected:
  BOOL OnInitDialog() override {
    CElliotWaveSheet::OnInitDialog();
    PostMessage(kRunScript);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRunScript) return CElliotWaveSheet::WindowProc(message, wParam, lParam);
    if (script) script(*this);
    // A script that leaves the dialog open would hang the test, so the dialog is ended here with
    // IDABORT. The window and the modal state are checked first because the script may already
    // have closed it.
    if (GetSafeHwnd() && ContinueModal()) EndDialog(IDABORT);
    return 0;
  }
};

void Shot(HWND hWnd, const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "tools";
  std::filesystem::create_directories(dir);
  ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / name).string()));
}

// Reads the control's own style bit. IsWindowVisible would also ask the parents, and the dialog
// may still be hidden while the script runs. The id has to exist on the page.
bool Visible(CWnd* page, int id) { return (page->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

class ElliottDialogTest : public canvastests::SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    charttests::App();
    // The last page is static and would carry over from the test before.
    CElliotWaveSheet::m_nLastPage = 0;
    LoadElliottWaveStyle(&style_, 0);
    style_.values[0] = 101.25;
    style_.values[1] = 98.5;
  }
  // The dialog works on a copy of the style, which is taken back only on IDOK; after any other
  // answer style_ is unchanged.
  INT_PTR Run(int nWave, std::function<void(ScriptedSheet&)> script) {
    ScriptedSheet sheet("ElliotWave", nullptr, nullptr, nWave);
    sheet.m_Style = style_;
    sheet.script = std::move(script);
    const INT_PTR result = sheet.DoModal();
    if (result == IDOK) style_ = sheet.m_Style;
    return result;
  }
  ELLIOTTWAVE_STYLE style_;
};

// Visiting every page is no change, so OK answers IDCANCEL. Editing the first value makes it IDOK,
// and the second value keeps its 98.5.
TEST_F(ElliottDialogTest, OkWithoutAChangeAnswersCancel) {
  EXPECT_EQ(Run(0, [](ScriptedSheet& s) {
              for (int i = 0; i < 3; ++i) s.Page(i);
              s.Press(IDOK);
            }),
            IDCANCEL);
  EXPECT_EQ(Run(0, [](ScriptedSheet& s) {
              s.Page(1)->SetDlgItemText(10022, "105");
              s.Press(IDOK);
            }),
            IDOK);
  EXPECT_DOUBLE_EQ(style_.values[0], 105);
  EXPECT_DOUBLE_EQ(style_.values[1], 98.5);
}

TEST_F(ElliottDialogTest, EachWaveGetsItsPagesAndEdits) {
  // The starting values are the opposite of what is expected, so a script that never ran cannot
  // pass.
  int pages0 = 0, pages1 = 0;
  bool end0 = true, end1 = false;
  Run(0, [&](ScriptedSheet& s) {
    pages0 = s.GetTabCtrl().GetPageCount();
    s.ShowWindow(SW_SHOW);  // a modal loop shows its dialog only once idle
    s.Page(0);
    Shot(s.GetSafeHwnd(), "elliott_wave_dialog_style.png");
    s.Page(2);
    Shot(s.GetSafeHwnd(), "elliott_wave_dialog_ratios.png");
    CWnd* values = s.Page(1);
    end0 = Visible(values, 10024) || Visible(values, 10249);
    s.Press(IDCANCEL);
  });
  Run(1, [&](ScriptedSheet& s) {
    pages1 = s.GetTabCtrl().GetPageCount();
    end1 = Visible(s.Page(1), 10024);
    s.Press(IDCANCEL);
  });
  EXPECT_EQ(pages0, 3);
  EXPECT_EQ(pages1, 2) << "no ratio page";
  EXPECT_FALSE(end0) << "two values";
  EXPECT_TRUE(end1) << "three values";
}

TEST_F(ElliottDialogTest, UntickingShowGreysTheLabelOptions) {
  bool before = false, after = true;
  const INT_PTR result = Run(0, [&](ScriptedSheet& s) {
    CWnd* style = s.Page(0);
    before = Enabled(style, 9601) && Enabled(style, 9602) && Enabled(style, 9603);
    static_cast<CButton*>(style->GetDlgItem(9600))->SetCheck(BST_UNCHECKED);
    // SetCheck changes the box without telling its parent, so the click notice that updates the
    // other controls is sent by hand.
    style->SendMessage(WM_COMMAND, MAKEWPARAM(9600, BN_CLICKED), reinterpret_cast<LPARAM>(style->GetDlgItem(9600)->GetSafeHwnd()));
    after = Enabled(style, 9601) || Enabled(style, 9602) || Enabled(style, 9603);
    s.Press(IDOK);
  });
  EXPECT_TRUE(before);
  EXPECT_FALSE(after);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(style_.showLabels, 0);
}

TEST_F(ElliottDialogTest, ThePageLastActiveOpensFirst) {
  Run(0, [](ScriptedSheet& s) {
    s.Page(2);
    s.Press(IDCANCEL);
  });
  int first = -1;
  Run(0, [&](ScriptedSheet& s) {
    first = s.GetTabCtrl().GetActiveIndex();
    s.Press(IDCANCEL);
  });
  EXPECT_EQ(first, 2);
}

// Ticking the default box makes OK store the ratios for later waves. A new wave then starts with
// 0.5 as its first ratio, while the second, which was not edited, is still 1.618.
TEST_F(ElliottDialogTest, TheRatioDefaultBoxFeedsTheNextTwoPointWave) {
  Run(0, [](ScriptedSheet& s) {
    CWnd* ratios = s.Page(2);
    ratios->SetDlgItemText(10022, "0.5");
    static_cast<CButton*>(ratios->GetDlgItem(8013))->SetCheck(BST_CHECKED);
    s.Press(IDOK);
  });
  EXPECT_DOUBLE_EQ(style_.ratios[0], 0.5);
  CElliottWave2 next;
  EXPECT_DOUBLE_EQ(next.Style().ratios[0], 0.5);
  EXPECT_DOUBLE_EQ(next.Style().ratios[1], 1.618);
}

}  // namespace
}  // namespace elliottdialogtests
