// The chart's display record in its settings file, the property dialog's pages driven
// inside its modal loop, the chart's property command, and the chart's curves pictured.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "basekit/profile.h"
#include "chartfixture.h"
#include "miniplot/miniplot.h"
#include "platform/testing/display.h"

namespace chartproperty_test {

using platform::test::Button;

using autopanel::COPBProfitChartPropertyDlg;
using autopanel::OPB_CHART_PROPERTY;
using chartfixture::ChartTest;

// Checks the chart's display record on its way between the settings file, the property dialog and
// the canvas. Records are loaded and saved directly, edited on the dialog's pages, or changed
// through the chart's property button, and the settings file in the case's own folder is then read
// back as text. Because that folder starts empty, a missing file proves that nothing was saved.
// Scripts act on the dialog inside its modal loop and have to close it. The last tests draw
// curves, inject mouse clicks and ask the strip for its tooltips.
class ChartPropertyTest : public ChartTest {
 protected:
  // A missing file reads as an empty string, so a search in the text then fails instead of the
  // read.
  std::string ConfigText() const {
    std::ifstream in(folder_ / "SysFiles" / "user" / "OPBConfig.cfg");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool ConfigExists() const { return std::filesystem::exists(folder_ / "SysFiles" / "user" / "OPBConfig.cfg"); }
  static void Write(const char* key, const char* value) {
    CProfile profile(autopanel::PositionBookConfigPath(), "ChartSettings");
    profile.WriteProfileStringA(key, value);
  }
};

TEST_F(ChartPropertyTest, DefaultsWithoutTheSectionAndALongFaceName) {
  OPB_CHART_PROPERTY p;
  // Fills the record with a non-zero pattern first, so a field that the loader leaves alone shows
  // up instead of passing as 0.
  std::memset(&p, 0x5A, sizeof p);
  autopanel::LoadChartProperty(&p);
  EXPECT_EQ(p.BkColor, 0u);
  EXPECT_EQ(p.Font.FontSize, 12);
  EXPECT_EQ(p.Font.FontColor, 16777215u);
  EXPECT_EQ(p.Font.FontIsBold, 0);
  EXPECT_EQ(std::string(p.Font.FontKind), "宋体");
  EXPECT_EQ(p.Grid.GridKind, 3);
  EXPECT_EQ(p.Grid.GridStyle, 2);
  // Colours are COLORREF numbers with red in the lowest byte: 12632256 is 192 in all three parts,
  // and 16711935 below is 255 for red and blue.
  EXPECT_EQ(p.Grid.GridColor, 12632256u);
  EXPECT_EQ(p.Lines.Expire.Draw, 1);
  EXPECT_EQ(p.Lines.Expire.Color, 255u);
  EXPECT_EQ(p.Lines.Expire.Weight, 1);
  EXPECT_EQ(p.Lines.CurJisu.Color, 16711935u);
  EXPECT_EQ(p.Lines.CurJisu.Style, 2);
  EXPECT_EQ(p.Lines.Individual.Draw, 0);
  // 33 characters are one too many and give "System", not the default name of a missing key; 32,
  // tried below, is kept whole.
  Write("FontKind", std::string(33, 'F').c_str());
  Write("GridColor", "255");
  autopanel::LoadChartProperty(&p);
  EXPECT_EQ(std::string(p.Font.FontKind), "System");
  EXPECT_EQ(p.Grid.GridColor, 255u);
  Write("FontKind", std::string(32, 'F').c_str());
  autopanel::LoadChartProperty(&p);
  EXPECT_EQ(std::string(p.Font.FontKind), std::string(32, 'F'));
}

TEST_F(ChartPropertyTest, SaveWritesEveryKeyInOrderAndCompareLooksAtEachPart) {
  OPB_CHART_PROPERTY p;
  autopanel::LoadChartProperty(&p);
  p.BkColor = RGB(1, 2, 3);
  p.Font.FontIsBold = 7;  // written as 1
  EXPECT_EQ(autopanel::SaveChartProperty(p), 1);
  const std::string text = ConfigText();
  std::vector<std::string> keys;
  std::istringstream lines(text);
  // The section header has no equals sign and is skipped, so keys holds the 29 names in file
  // order: nine single ones and five lines of four fields.
  for (std::string line; std::getline(lines, line);)
    if (line.find('=') != std::string::npos) keys.push_back(line.substr(0, line.find('=')));
  std::vector<std::string> want = {"BkColor", "FontKind", "FontSize", "FontColor", "FontIsBold", "FontItalic",
                                   "GridKind", "GridStyle", "GridColor"};
  for (const char* line : {"Expire", "Tho", "BaseLine", "CurJisu", "Individual"})
    for (const char* field : {"Draw", "Color", "Style", "Weight"}) want.push_back(std::string(line) + field);
  EXPECT_EQ(keys, want);
  // RGB(1, 2, 3) is 1 + 2 * 256 + 3 * 65536 = 197121.
  EXPECT_NE(text.find("BkColor=197121"), std::string::npos) << "colours as decimal numbers";
  EXPECT_NE(text.find("FontIsBold=1"), std::string::npos);
  OPB_CHART_PROPERTY back;
  autopanel::LoadChartProperty(&back);
  EXPECT_EQ(back.BkColor, p.BkColor);
  // Compare: 0 for equal records, 1 for a change in any part.
  p.Font.FontIsBold = 1;
  // p had 7 in FontIsBold where the file gave back 1; it is brought in line first so that the
  // records can be equal.
  EXPECT_EQ(autopanel::CompareChartProperty(p, back), 0);
  struct Case {
    const char* part;
    void (*change)(OPB_CHART_PROPERTY&);
  };
  // Byte 31 of the font name lies behind the end of the short default name, so that case needs a
  // comparison of the whole array, not of the string. The first and last line stand for both ends
  // of the Lines block.
  const Case cases[] = {
      {"background", [](OPB_CHART_PROPERTY& r) { r.BkColor ^= 1; }},
      {"font name", [](OPB_CHART_PROPERTY& r) { r.Font.FontKind[31] = 'x'; }},
      {"font size", [](OPB_CHART_PROPERTY& r) { r.Font.FontSize += 1; }},
      {"grid", [](OPB_CHART_PROPERTY& r) { r.Grid.GridStyle += 1; }},
      {"first line", [](OPB_CHART_PROPERTY& r) { r.Lines.Expire.Draw ^= 1; }},
      {"last line", [](OPB_CHART_PROPERTY& r) { r.Lines.Individual.Weight += 1; }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the changes from adding up, so a hit belongs to this part
    // alone.
    OPB_CHART_PROPERTY changed = back;
    c.change(changed);
    EXPECT_EQ(autopanel::CompareChartProperty(changed, back), 1) << c.part;
  }
}

TEST_F(ChartPropertyTest, PagesEditTheCopyThePreviewTakesTheNewBackgroundAndTheLastPageReopens) {
  OPB_CHART_PROPERTY start;
  autopanel::LoadChartProperty(&start);
  COPBProfitChartPropertyDlg edit(host_);
  COLORREF preview = 0;
  const INT_PTR result = chartfixture::RunScripted(edit, [&preview](COPBProfitChartPropertyDlg& d) {
    d.ShowWindow(SW_SHOW);
    const char* names[] = {"positionbook-property-background", "positionbook-property-font",
                           "positionbook-property-grid", "positionbook-property-display"};
    for (int page = 0; page < 4; ++page) {
      d.m_tabCtrl.SetActivePage(page);
      d.UpdateWindow();
      Shot(&d, names[page]);
    }
    d.m_tabCtrl.SetActivePage(0);
    d.m_bkPage.m_picker.SetColor(RGB(200, 10, 10));
    // The switch comes between the new colour and the reading of the preview, so the test covers
    // the hand-over from one page to the next.
    d.m_tabCtrl.SetActivePage(1);
    preview = d.m_fontPage.m_preview.GetLastBack();
    d.m_tabCtrl.SetActivePage(3);
    d.m_dispPage.m_pickers[2].SetColor(RGB(10, 20, 30));  // the individual lines
    d.CheckDlgButton(10218, 0);
    // Draw for the individual lines is 0 by default; ticking the box on the page itself is what
    // makes it 1 in the result.
    d.m_dispPage.CheckDlgButton(10218, 1);
    d.SendMessage(WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(result, IDOK);
  EXPECT_EQ(preview, RGB(200, 10, 10)) << "the preview on the new background";
  EXPECT_EQ(edit.m_property.BkColor, RGB(200, 10, 10));
  EXPECT_EQ(edit.m_property.Lines.Individual.Color, RGB(10, 20, 30));
  EXPECT_EQ(edit.m_property.Lines.Individual.Draw, 1);
  // Parts that no page was told to change must come back byte for byte.
  EXPECT_EQ(std::memcmp(&edit.m_property.Grid, &start.Grid, sizeof start.Grid), 0);
  EXPECT_EQ(std::memcmp(&edit.m_property.Lines.Expire, &start.Lines.Expire, sizeof start.Lines.Expire), 0);
  // Reopened on the display page; Cancel keeps the record as it was given.
  COPBProfitChartPropertyDlg again(host_);
  // -1 is no page index, so a script that never ran would be noticed.
  int openedOn = -1;
  ASSERT_EQ(chartfixture::RunScripted(again,
                                      [&openedOn](COPBProfitChartPropertyDlg& d) {
                                        openedOn = d.m_tabCtrl.GetActiveIndex();
                                        d.m_bkPage.m_picker.SetColor(RGB(1, 1, 1));
                                        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                      }),
            IDCANCEL);
  EXPECT_EQ(openedOn, 3);
  EXPECT_EQ(std::memcmp(&again.m_property, &start, sizeof start), 0);
  EXPECT_FALSE(ConfigExists()) << "the dialog itself saves nothing";
}

TEST_F(ChartPropertyTest, ThePropertyCommandSavesAndRedrawsOnlyAChangedRecord) {
  ASSERT_EQ(chart_->AddItem(Item("cu2702C70000", 0, 1, 520), 520), 1);
  // Sends the button's notification directly. SendMessage returns after the dialog has closed, so
  // the results can be checked on the next line.
  auto press = [this] {
    chart_->SendMessage(WM_COMMAND, MAKEWPARAM(autopanel::COPBExpirationPnLChart::kPropertiesId, BN_CLICKED),
                        reinterpret_cast<LPARAM>(chart_->PropertiesButton().GetSafeHwnd()));
  };
  chart_->script = [](COPBProfitChartPropertyDlg& d) { d.SendMessage(WM_COMMAND, IDOK, 0); };
  press();
  EXPECT_EQ(chart_->dialogs, 1);
  EXPECT_FALSE(ConfigExists()) << "OK without a change saves nothing";
  chart_->script = [](COPBProfitChartPropertyDlg& d) {
    d.m_bkPage.m_picker.SetColor(RGB(0, 0, 80));
    d.SendMessage(WM_COMMAND, IDCANCEL, 0);
  };
  press();
  EXPECT_FALSE(ConfigExists()) << "Cancel changes nothing";
  chart_->script = [](COPBProfitChartPropertyDlg& d) {
    d.m_bkPage.m_picker.SetColor(RGB(0, 0, 80));
    d.SendMessage(WM_COMMAND, IDOK, 0);
  };
  press();
  EXPECT_EQ(chart_->Display().BkColor, RGB(0, 0, 80));
  // Blue sits in the third byte: 80 * 65536 = 5242880.
  EXPECT_NE(ConfigText().find("BkColor=5242880"), std::string::npos);
  EXPECT_EQ(chart_->GetChartControl()->GetCanvas()->GetBkColor(), RGB(0, 0, 80));
}

TEST_F(ChartPropertyTest, CurvesOnTheCanvasPictured) {
  // A bull call spread and a futures leg with the individual lines, the zero line and the
  // index line.
  chart_->Display().Lines.Individual.Draw = 1;
  Show({Item("cu2702C70000", 0, 1, 520), Item("cu2702C72000", 1, 1, 150), Item("cu2702", 1, 1, 70500)}, "60000",
       "80000");
  miniplot::CCanvas* canvas = chart_->GetChartControl()->GetCanvas();
  EXPECT_EQ(canvas->GetContentCount(), 5) << "three legs, the expiry and the theoretical curve";
  ASSERT_NE(canvas->GetContent("到期盈亏:"), nullptr);
  // 20000 divided by the spacing of 160 gives 125 steps and so 126 points.
  EXPECT_EQ(canvas->GetContent("到期盈亏:")->GetPointCount(), 126);
  EXPECT_NE(canvas->GetContent("理论盈亏:"), nullptr);
  EXPECT_NE(canvas->GetContent("cu2702C72000"), nullptr);
  EXPECT_EQ(canvas->GetSubCanvasCount(), 1);
  EXPECT_EQ(canvas->GetViewCount(), 126);
  Shot(chart_, "positionbook-pnl");
  // Delta over the price.
  chart_->Display().Lines.Individual.Draw = 0;
  // The sent notification does not move the check marks as a mouse click would, so both radios are
  // set by hand before it.
  chart_->ProfitRadio().SetCheck(0);
  chart_->SensitivityRadio().SetCheck(1);
  chart_->SendMessage(WM_COMMAND, MAKEWPARAM(autopanel::COPBExpirationPnLChart::kSensitivityRadioId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(chart_->SensitivityRadio().GetSafeHwnd()));
  ASSERT_NE(canvas->GetContent("Delta:"), nullptr);
  // With the individual lines off, the Delta curve is the single content left; the profit curves
  // are gone.
  EXPECT_EQ(canvas->GetContentCount(), 1);
  Shot(chart_, "positionbook-sensitivity");
}

TEST_F(ChartPropertyTest, ClicksOpenTheDialogSwitchItsPageAndConfirmIt) {
  ASSERT_EQ(chart_->AddItem(Item("cu2702C70000", 0, 1, 520), 520), 1);
  int shownOn = -1;
  chart_->script = [&shownOn](COPBProfitChartPropertyDlg& d) {
    shownOn = d.m_tabCtrl.GetActiveIndex();
    d.ShowWindow(SW_SHOW);  // the modal loop shows it once idle; the clicks come before that
    d.UpdateWindow();
    CRect tab;
    d.m_tabCtrl.GetTabControl()->GetItemRect(2, &tab);  // the grid-line page
    // The item rectangle is in the tab control's own coordinates, while the click needs screen
    // coordinates.
    d.m_tabCtrl.GetTabControl()->ClientToScreen(&tab);
    // The order of the clicks matters: OK closes the dialog, so the tab has to be clicked first.
    platform::test::InjectClick(Button::Left, tab.CenterPoint().x, tab.CenterPoint().y);
    CRect ok;
    d.m_btnOK.GetWindowRect(&ok);
    platform::test::InjectClick(Button::Left, ok.CenterPoint().x, ok.CenterPoint().y);
  };
  CRect button;
  chart_->PropertiesButton().GetWindowRect(&button);
  platform::test::InjectClick(Button::Left, button.CenterPoint().x, button.CenterPoint().y);
  Pump();
  EXPECT_EQ(chart_->dialogs, 1);
  EXPECT_EQ(shownOn, 0);
  EXPECT_EQ(COPBProfitChartPropertyDlg::s_nLastPage, 2) << "the clicked page is remembered";
  EXPECT_FALSE(ConfigExists()) << "confirmed unchanged";
  // The next one opens on that page.
  chart_->script = [&shownOn](COPBProfitChartPropertyDlg& d) {
    shownOn = d.m_tabCtrl.GetActiveIndex();
    d.SendMessage(WM_COMMAND, IDCANCEL, 0);
  };
  chart_->OnProperties();
  EXPECT_EQ(shownOn, 2);
}

TEST_F(ChartPropertyTest, ToolTipsOfTheStrip) {
  struct Case {
    UINT id;
    const char* tip;
  };
  for (const Case& c : {Case{1287, "图表属性"}, Case{1288, "刷新"}, Case{1290, "到期盈亏图表"}, Case{1293, "Y轴: 盈亏或敏感度"}}) {
    CWnd* control = chart_->GetDlgItem(static_cast<int>(c.id));
    ASSERT_NE(control, nullptr) << c.id;
    CRect rc;
    control->GetWindowRect(&rc);
    // The hit test expects a point in the chart's client area.
    chart_->ScreenToClient(&rc);
    TOOLINFO info{};
    info.cbSize = sizeof info;
    EXPECT_EQ(chart_->OnToolHitTest(rc.CenterPoint(), &info), static_cast<INT_PTR>(c.id));
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_EQ(std::string(info.lpszText), c.tip) << c.id;
    // The hit test hands over an allocated string, and its caller has to free it.
    std::free(info.lpszText);
  }
}

}  // namespace chartproperty_test
