// The canvas's own options on a loaded canvas: the display toggles through the frame, the
// application of a new option record step by step, the canvas property sheet, fitting bars
// and the time-zone base.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "loaded_canvas_fixture.h"
#include "shown_bars.h"
#include "stratlab/canvas/canvas_property_sheet.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/scrolling/scrollbars.h"
#include "platform/testing/capture.h"
#include "platform/testing/shown.h"

namespace canvas_option_commands_test {

using charttests::LoadedCanvasTest;

class CanvasOptionCommandsTest : public LoadedCanvasTest {
 protected:
  CANVAS_PROPERTY& Record() { return *canvas_->GetCanvasPropertyP(); }
  int Paints() {
    canvas_->UpdateWindow();
    return canvas_->drawAll;
  }
  // The record with one change applied.
  int Apply(const std::function<void(CANVAS_PROPERTY&)>& change) {
    CANVAS_PROPERTY next = Record();
    change(next);
    return canvas_->ApplySeriesSetting(next);
  }
};

TEST_F(CanvasOptionCommandsTest, EachToggleFlipsItsFieldThroughTheFrameAndIsCheckedByIt) {
  // The record is byte-packed: its fields are reached by their offsets and copied.
  auto get = [](const CANVAS_PROPERTY& p, size_t at) {
    int32_t value;
    std::memcpy(&value, reinterpret_cast<const char*>(&p) + at, sizeof value);
    return value;
  };
  auto put = [](CANVAS_PROPERTY& p, size_t at, int32_t value) {
    std::memcpy(reinterpret_cast<char*>(&p) + at, &value, sizeof value);
  };
  struct Case {
    UINT command;
    size_t field;
  } cases[] = {
      {33003, offsetof(CANVAS_PROPERTY, info.IsHLPoint)},
      {33004, offsetof(CANVAS_PROPERTY, info.IsHLPercent)},
      {33005, offsetof(CANVAS_PROPERTY, info.ShowLimitZone)},
      {33006, offsetof(CANVAS_PROPERTY, info.IsCurrent)},
      {33007, offsetof(CANVAS_PROPERTY, info.IsDebi)},
      {33008, offsetof(CANVAS_PROPERTY, info.IsDungrak)},
      {33009, offsetof(CANVAS_PROPERTY, background.DayChangeLine)},
      {33010, offsetof(CANVAS_PROPERTY, background.BackPreCloseLine)},
      {33011, offsetof(CANVAS_PROPERTY, etc.SaveInverseY)},
      {33012, offsetof(CANVAS_PROPERTY, etc.Partition)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    put(Record(), c.field, 0);
    const CANVAS_PROPERTY before = Record();
    ASSERT_TRUE(Command(frame_, c.command)) << "enabled with a main series";
    EXPECT_EQ(get(Record(), c.field), 1);
    CANVAS_PROPERTY expected = before;
    put(expected, c.field, 1);
    EXPECT_EQ(std::memcmp(&expected, &Record(), sizeof expected), 0) << "only its field";
    charttests::StateProbe probe;
    probe.m_nID = c.command;
    frame_->OnCmdMsg(c.command, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    EXPECT_EQ(probe.checked, 1);
    ASSERT_TRUE(Command(frame_, c.command));
    EXPECT_EQ(std::memcmp(&before, &Record(), sizeof before), 0) << "off again: the former bytes";
    EXPECT_EQ(canvas_->SetToggleItem(c.command, 0), 0) << "an unchanged record";
  }
  EXPECT_EQ(canvas_->SetToggleItem(33013, 1), 0);
}

TEST_F(CanvasOptionCommandsTest, TogglingTheLimitZoneRedrawsEachTime) {
  Record().info.ShowLimitZone = 0;
  const CANVAS_PROPERTY before = Record();
  int paints = Paints();
  EXPECT_EQ(canvas_->SetToggleItem(33005, 1), 1);
  EXPECT_GT(Paints(), paints);
  paints = Paints();
  EXPECT_EQ(canvas_->SetToggleItem(33005, 0), 1);
  EXPECT_GT(Paints(), paints);
  EXPECT_EQ(std::memcmp(&before, &Record(), 229), 0);
}

TEST_F(CanvasOptionCommandsTest, AnEqualRecordAnswersZeroAndDrawsNothing) {
  const int paints = Paints();
  EXPECT_EQ(canvas_->ApplySeriesSetting(Record()), 0);
  EXPECT_EQ(Paints(), paints);
}

TEST_F(CanvasOptionCommandsTest, AFixedTimeAxisNeedsOnePeriodButTheOtherChangesStay) {
  Record().etc.UseFixAxis = 0;
  ASSERT_EQ(canvas_->RequestReference("al2701", main_stock_->GetChartProperty()), 1);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(canvas_->GetStockCount(), 2);
  auto* reference = static_cast<CStock*>(canvas_->GetStockList()->GetTail());
  CHART_PROPERTY minutes = reference->GetChartProperty();
  minutes.request.bongjugi_kind = 1;  // minutes against the main series' days
  minutes.request.bongjugi = 5;
  reference->SetProperty(&minutes);
  ASSERT_FALSE(canvas_->IsAllSamePeriod());
  const int32_t grid = Record().background.GridColor + 1;
  EXPECT_EQ(Apply([&](CANVAS_PROPERTY& p) {
              p.etc.UseFixAxis = 1;
              p.background.GridColor = grid;
            }),
            1);
  ASSERT_EQ(main_.texts.size(), 1u);
  EXPECT_EQ(main_.texts[0], legacykit::LoadResString(62698).GetString());
  EXPECT_EQ(int32_t{Record().etc.UseFixAxis}, 0) << "the old flag";
  EXPECT_EQ(+Record().background.GridColor, grid) << "the other change stays";
}

TEST_F(CanvasOptionCommandsTest, AMarginChangeScrollsByTheDifferenceAndAFailureRestoresTheRecord) {
  CXPoint* x = canvas_->GetXPoint();
  const int margin = Record().etc.MaginCount;
  int first = 0, last = 0, lastBefore = 0;
  x->GetViewIndexRange(first, lastBefore);
  EXPECT_EQ(Apply([&](CANVAS_PROPERTY& p) { p.etc.MaginCount = margin + 3; }), 1);
  EXPECT_EQ(+Record().etc.MaginCount, margin + 3);
  x->GetViewIndexRange(first, last);
  EXPECT_EQ(last - lastBefore, 3) << "the view moves by the new places";
  // No point map is made for an unknown chart kind: the rebuild throws.
  SetMainChartKind(9);
  const CANVAS_PROPERTY before = Record();
  EXPECT_EQ(Apply([&](CANVAS_PROPERTY& p) {
              p.etc.MaginCount = margin;
              p.info.IsCurrent = !p.info.IsCurrent;
            }),
            0);
  SetMainChartKind(0);
  EXPECT_EQ(std::memcmp(&before, &Record(), sizeof before), 0) << "the old record";
  EXPECT_FALSE(Messages().empty()) << "the exception's message";
}

TEST_F(CanvasOptionCommandsTest, EachChangedOptionTakesEffect) {
  CXPoint* x = canvas_->GetXPoint();
  // Bar spacing.
  EXPECT_EQ(Apply([](CANVAS_PROPERTY& p) {
              p.etc.AutoSize = 0;
              p.etc.FitAllBars = 0;
              p.etc.BarSpace = 30;
            }),
            1);
  EXPECT_DOUBLE_EQ(x->GetBarSpacing(), 30);
  // Automatic size.
  EXPECT_EQ(Apply([](CANVAS_PROPERTY& p) { p.etc.AutoSize = p.etc.AutoSize ? 0 : 1; }), 1);
  EXPECT_EQ(x->GetAutoFit(), +Record().etc.AutoSize);
  // Font, inverted axis, early-bird time and the caption kind are stored and drawn.
  for (const std::function<void(CANVAS_PROPERTY&)>& change : std::vector<std::function<void(CANVAS_PROPERTY&)>>{
           [](CANVAS_PROPERTY& p) { p.font.FontSize = p.font.FontSize == 9 ? 10 : 9; },
           [](CANVAS_PROPERTY& p) { p.etc.SaveInverseY = !p.etc.SaveInverseY; },
           [](CANVAS_PROPERTY& p) { p.etc.EarlyBirdTime = 830; },
           [](CANVAS_PROPERTY& p) { p.info.SubTitleKind = p.info.SubTitleKind == 2 ? 1 : 2; }}) {
    const int paints = Paints();
    CANVAS_PROPERTY next = Record();
    change(next);
    EXPECT_EQ(canvas_->ApplySeriesSetting(next), 1);
    EXPECT_EQ(std::memcmp(&next, &Record(), sizeof next), 0);
    EXPECT_GT(Paints(), paints);
  }
  // Y-axis sides: every chart object takes the side; both sides show the bar count.
  EXPECT_EQ(Apply([](CANVAS_PROPERTY& p) { p.info.YAxisMode = 2; }), 1);
  EXPECT_EQ(chart_->GetAxisSide(), 2);
  EXPECT_EQ(Apply([](CANVAS_PROPERTY& p) { p.info.YAxisMode = 1; }), 1);
  EXPECT_EQ(chart_->GetAxisSide(), 1);
  CHScrollBarExt* bar = canvas_->GetViewWnd()->GetScrollBar();
  ASSERT_NE(bar, nullptr);
  CWnd* count = bar->GetCompanion(ID_SCROLL_BAR_COUNT);
  ASSERT_NE(count, nullptr);
  count->SetWindowText("");
  EXPECT_EQ(Apply([](CANVAS_PROPERTY& p) { p.info.YAxisMode = 3; }), 1);
  CString text;
  count->GetWindowText(text);
  EXPECT_GT(std::atoi(text), 0) << "the count of bars that fit";
  // The scroll bar's mode becomes the view's border mode.
  EXPECT_EQ(Apply([](CANVAS_PROPERTY& p) { p.etc.HScrollViewMode = p.etc.HScrollViewMode == 1 ? 2 : 1; }), 1);
  EXPECT_EQ(canvas_->GetViewWnd()->GetBorderMode(), +Record().etc.HScrollViewMode);
}

TEST_F(CanvasOptionCommandsTest, ATimeZoneBaseRetimesTheSeriesAndTheDirectAccessBypassesTheSteps) {
  const int paints = Paints();
  canvas_->SetBaseGMTTime(540);
  EXPECT_EQ(+Record().background.BaseGMT, 540);
  EXPECT_EQ(canvas_->GetBaseGMTTime(), 540);
  EXPECT_EQ(Paints(), paints) << "no step of the application";
  canvas_->SetBaseGMTTime(kGmtNotSet);
  EXPECT_EQ(Apply([](CANVAS_PROPERTY& p) { p.background.BaseGMT = 480; }), 1);
  EXPECT_EQ(canvas_->GetComplexTimeZone(), 1) << "the series show the common zone";
}

TEST_F(CanvasOptionCommandsTest, FittingBarsSetsTheSpacingFromTheMainPaneWidth) {
  const int width = price_pane_->GetChartRect().Width();
  ASSERT_GT(width, 4);
  EXPECT_EQ(canvas_->SetFitBarCount(10), 1);
  EXPECT_DOUBLE_EQ(Record().etc.BarSpace, (width - 4) / 10.0);
  EXPECT_EQ(canvas_->SetFitBarCount(width * 1000), 1);
  EXPECT_DOUBLE_EQ(Record().etc.BarSpace, 0.01) << "the least spacing";
  const double spacing = Record().etc.BarSpace;
  canvas_->SetMinFitCount(20);
  EXPECT_EQ(canvas_->SetFitBarCount(19), 0);
  canvas_->SetMinFitCount(0);
  EXPECT_EQ(canvas_->SetFitBarCount(0), 0);
  EXPECT_EQ(canvas_->SetFitBarCount(-5), 0);
  EXPECT_DOUBLE_EQ(Record().etc.BarSpace, spacing);
}

// The canvas property sheet: the default and apply boxes of a page and whether OK hands the
// ticked group to the frame's other canvases.
struct SheetRun {
  bool defaultEnabled = false, applyEnabled = false;
  bool tickApply = false;
};

class SheetDriver : public CWnd {
 public:
  SheetRun* run = nullptr;
  CCanvasPropertySheet* sheet = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_APP + 71) return CWnd::WindowProc(message, wParam, lParam);
    sheet->GetTabCtrl().SetActivePage(0);
    platform::test::PumpMessages();
    CWnd* page = sheet->GetTabCtrl().GetPage(0);
    run->defaultEnabled = page->GetDlgItem(8013)->IsWindowEnabled() != FALSE;
    run->applyEnabled = page->GetDlgItem(8014)->IsWindowEnabled() != FALSE;
    if (run->tickApply) page->CheckDlgButton(8014, BST_CHECKED);
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return 0;
  }
};

TEST_F(CanvasOptionCommandsTest, ThePropertySheetAppliesItsRecordAndHandsTheGroupToTheFrame) {
  auto* other = frame_->CreateCanvas(1, 0);
  ASSERT_NE(other, nullptr);
  SheetDriver driver;
  driver.CreateEx(0, AfxRegisterWndClass(0), "driver", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
  SheetRun run;
  driver.run = &run;
  canvas_->canvasSheet = [&](CCanvasPropertySheet& sheet) {
    driver.sheet = &sheet;
    sheet.m_CanvasProperty.info.IsCurrent = !sheet.m_CanvasProperty.info.IsCurrent;
    driver.PostMessage(WM_APP + 71);
    return static_cast<int>(sheet.DoModal());
  };
  // Host bit 0x20000: neither box can be used.
  canvas_->SetLimitAbility(0x20000);
  const int32_t shown = Record().info.IsCurrent;
  EXPECT_EQ(canvas_->OnCommandCanvasProperty(), 1);
  EXPECT_FALSE(run.defaultEnabled);
  EXPECT_FALSE(run.applyEnabled);
  EXPECT_NE(+Record().info.IsCurrent, shown);
  EXPECT_NE(+other->GetCanvasPropertyP()->info.IsCurrent, +Record().info.IsCurrent) << "no group";
  // Without it the ticked information page goes to the other canvas.
  canvas_->SetLimitAbility(0);
  run.tickApply = true;
  EXPECT_EQ(canvas_->OnCommandCanvasProperty(), 1);
  EXPECT_TRUE(run.defaultEnabled);
  EXPECT_TRUE(run.applyEnabled);
  EXPECT_EQ(std::memcmp(&other->GetCanvasPropertyP()->info, &Record().info, sizeof Record().info), 0);
  // A cancelled sheet answers 0.
  canvas_->canvasSheet = nullptr;
  const CANVAS_PROPERTY before = Record();
  EXPECT_EQ(canvas_->OnCommandCanvasProperty(), 0);
  EXPECT_EQ(std::memcmp(&before, &Record(), sizeof before), 0);
  driver.DestroyWindow();
}

}  // namespace canvas_option_commands_test

namespace canvas_option_commands_test {

// While the canvas menu is tracked, a timer walks it as a trader does with the keys: the
// options sub-pop-up opens by its mnemonic, the screen around the canvas is taken, and the
// fourth toggle is chosen.
std::string g_menuPicture;
RECT g_menuArea{};
int g_menuStep = 0;
bool g_menuTaken = false;
void CALLBACK WalkOptionsMenu(HWND, UINT, UINT_PTR nTimer, DWORD) {
  HWND menu = ::FindWindow("#32768", nullptr);
  if (menu == nullptr) return;
  if (g_menuStep++ == 0) {
    ::PostMessage(menu, WM_CHAR, 'V', 0);
    return;
  }
  ::KillTimer(nullptr, nTimer);
  g_menuTaken = platform::test::CaptureScreenToPng(g_menuPicture, &g_menuArea);
  for (int i = 0; i < 3; ++i) ::PostMessage(menu, WM_KEYDOWN, VK_DOWN, 0);
  ::PostMessage(menu, WM_KEYDOWN, VK_RETURN, 0);
}

// The display toggles on the screen: the high and low marks and the percent line make room
// above and below the bars (10 rows above and below for the marks, 5 more above for the
// percents), the inverted axis puts the lowest low on top, and the price tag shows in the
// scale in the colour of the price's change; the bars are drawn at the rows of each scale.
TEST_F(CanvasOptionCommandsTest, PicturesWithTheDisplayTogglesOffAndOn) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(SCREENSHOT_DIR) / "options";
  fs::create_directories(dir);
  HWND view = frame_->GetActiveView()->GetSafeHwnd();
  const UINT toggles[] = {33003, 33004, 33005, 33006, 33007, 33008, 33009, 33010, 33011, 33012};
  auto shown = [&] { return stratlabtest::BarsOnScreen(canvas_, main_stock_, chart_); };
  auto expectInPlace = [](const stratlabtest::ShownBars& bars) {
    EXPECT_GT(bars.bodies, 10);
    EXPECT_GT(bars.inPlace, bars.bodies * 9 / 10) << bars.inPlace << " of " << bars.bodies << " bodies in their colour";
  };
  // The pixels of a colour in the scale beside the pane.
  auto inScale = [&](int32_t colour) {
    canvas_->UpdateWindow();
    platform::test::PumpMessages();
    CRect axis = price_pane_->GetRightAxisRect();
    canvas_->ClientToScreen(&axis);
    return platform::test::CountShown(axis, static_cast<COLORREF>(colour));
  };
  // The price tag's colours: the change's own, the rise or the fall colour or the unchanged one.
  const CANVASPROP_BACKGROUND& colours = Record().background;
  auto tagPixels = [&] { return inScale(colours.UpColor) + inScale(colours.DNColor) + inScale(colours.NNColor); };
  ASSERT_EQ(Record().info.CloseOpt, 0) << "the tag shows the current price and its change";
  const double change = main_stock_->GetPriceMaster().change;
  const int32_t own = change > 0 ? colours.UpColor : change < 0 ? colours.DNColor : colours.NNColor;
  for (UINT command : toggles) canvas_->SetToggleItem(command, 0);
  const stratlabtest::ShownBars off = shown();
  expectInPlace(off);
  ASSERT_LT(off.high, off.low);
  EXPECT_EQ(tagPixels(), 0) << "no price tag";
  EXPECT_TRUE(platform::test::CaptureWindowToPng(view, (dir / "toggles_off.png").string()));
  struct Case {
    UINT command;
    int highMoves, lowMoves;
  } const moves[] = {{33003, 10, -10}, {33004, 5, 0}, {33005, 0, 0}, {33009, 0, 0}, {33010, 0, 0}};
  for (const Case& c : moves) {
    SCOPED_TRACE(c.command);
    canvas_->SetToggleItem(c.command, 1);
    const stratlabtest::ShownBars bars = shown();
    expectInPlace(bars);
    EXPECT_NEAR(bars.high, off.high + c.highMoves, 1);
    EXPECT_NEAR(bars.low, off.low + c.lowMoves, 1);
    canvas_->SetToggleItem(c.command, 0);
  }
  canvas_->SetToggleItem(33006, 1);
  EXPECT_GT(inScale(own), 20) << "the current price's tag in the colour of its change " << change;
  EXPECT_EQ(tagPixels() - inScale(own), 0) << "in that colour alone";
  canvas_->SetToggleItem(33006, 0);
  for (UINT command : toggles)
    if (command != 33011) canvas_->SetToggleItem(command, 1);  // the axis stays upright
  const stratlabtest::ShownBars on = shown();
  expectInPlace(on);
  EXPECT_NEAR(on.high, off.high + 15, 1);
  EXPECT_NEAR(on.low, off.low - 10, 1);
  EXPECT_GT(tagPixels(), 20);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(view, (dir / "toggles_on.png").string()));
  canvas_->SetToggleItem(33011, 1);
  const stratlabtest::ShownBars inverted = shown();
  expectInPlace(inverted);
  EXPECT_NEAR(inverted.high, on.low, 1) << "the highest high at the foot";
  EXPECT_NEAR(inverted.low, on.high, 1) << "the lowest low on top";
  EXPECT_TRUE(platform::test::CaptureWindowToPng(view, (dir / "inverted_axis.png").string()));
  canvas_->SetToggleItem(33011, 0);

  // The menu's sub-pop-up shows the toggles checked, and choosing one turns it off.
  canvas_->realMenus = true;
  CPoint at(40, 40);
  canvas_->ClientToScreen(&at);
  frame_->GetWindowRect(&g_menuArea);
  g_menuPicture = (dir / "toggles_menu.png").string();
  g_menuStep = 0;
  g_menuTaken = false;
  ::SetTimer(nullptr, 0, 150, &WalkOptionsMenu);
  canvas_->ShowFloatMenu(at.x, at.y, nullptr);
  canvas_->realMenus = false;
  EXPECT_TRUE(g_menuTaken);
  EXPECT_EQ(+Record().info.IsCurrent, 0) << "33006 chosen in the menu";
}

}  // namespace canvas_option_commands_test
