// The in-process chart interface as a host drives it: creation by mode, the top window and
// its short-cut column, the host modes' records before the first canvas, the commands the
// interface sends, the exported controls, the hand-over file and the archive of the top
// window, the active canvas's panes and scroll mode, the series masters, and the values
// answered without a chart. Charts are made as the chart control
// makes them: the chart window list removed once, the main frame, then Create and the module
// state.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "formulaui/manager.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/indicatorbase.h"
#include "stratlab/objects/stock.h"
#include "chart_fixture.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/testing/capture.h"
#include "platform/testing/faults.h"
#include "stratlab/shell/messages/loadmsgdlg.h"
#include "stratlab/shell/process_state.h"
#include "stratlab/shell/sidebar/shortcutbarframe.h"
#include "stratlab/shell/messagelist.h"
#include "stratlab/shell/systemchart.h"
#include "stratlab/shell/syntheticchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"

namespace charttests {
namespace {

namespace fs = std::filesystem;

// The commands a view receives, recorded by a window procedure in front of its own.
class CommandRecorder {
 public:
  explicit CommandRecorder(HWND hWnd) : hWnd_(hWnd) {
    ::SetProp(hWnd_, "recorder", this);
    // The property is in place before the procedure is swapped, because Proc finds its recorder
    // there from the first message on.
    previous_ = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hWnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  // The window may be gone already, and then there is nothing to restore. Otherwise the old
  // procedure returns before the property goes, since Proc would find no recorder without it.
  ~CommandRecorder() {
    if (::IsWindow(hWnd_)) {
      ::SetWindowLongPtr(hWnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
      ::RemoveProp(hWnd_, "recorder");
    }
  }
  // Command ids in the order of arrival; the tests clear the list between cases.
  std::vector<UINT> ids;

 private:
  // Being static it has no object of its own and takes the recorder from the window's property.
  // Each message still goes on to the view's own procedure, so recording does not suppress the
  // command's effect.
  static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CommandRecorder*>(::GetProp(hWnd, "recorder"));
    // The low word is the command id; the high word holds a notification code and is left out.
    if (message == WM_COMMAND) self->ids.push_back(LOWORD(wParam));
    return ::CallWindowProc(self->previous_, hWnd, message, wParam, lParam);
  }
  HWND hWnd_;
  WNDPROC previous_ = nullptr;
};

// Charts made in the parent window, in a folder of their own for the settings files.
class SystemChartTest : public ChartTest {
 protected:
  // The charts read and write their settings files by relative names, so the working folder is
  // moved to a folder of the test's own. The base class runs first because the parent window is
  // needed at the end.
  void SetUp() override {
    ChartTest::SetUp();
    home_ = fs::current_path();
    // The process id and the test name together keep runs side by side from sharing a folder.
    folder_ = fs::temp_directory_path() /
              ("systemchart_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
    std::error_code ignored;
    fs::remove("SystemChart.dat", ignored);
    CSystemChart::SetGetMainFrame(parent_.GetSafeHwnd());
  }
  void TearDown() override {
    ChartTest::TearDown();  // the charts' windows go with the parent
    // The working folder leaves the test's folder before that is removed.
    fs::current_path(home_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // A chart of the mode over the parent, created as the chart control creates it.
  bool Make(CSystemChart& chart, int nMode, CRect rect = CRect(0, 0, 1000, 700), int bToolBar = 0) {
    // Hands the current usage back unchanged, so a test that sets nLibraryUsage beforehand keeps
    // its value.
    chart.SetDLLUsageType(legacykit::TIV_AFX_DATA::GetData().nLibraryUsage);
    chart.SetAxisMode(0);
    const int made = chart.Create(parent_.GetSafeHwnd(), &host_, rect, nMode, bToolBar);
    // Follows a successful Create only, as the chart control does it.
    if (made) chart.SetModuleState(nullptr);
    return made != 0;
  }
  // Null while there is no top window, which is the state before Create, after DestroyWnd or once
  // the host window has gone.
  static CStratlabChart* View(CSystemChart& chart) {
    return chart.GetSyntheticChart() ? chart.GetSyntheticChart()->GetChartView() : nullptr;
  }

  fs::path home_, folder_;
};

TEST_F(SystemChartTest, CreateTakesTheModeOnceAndMakesTheTopWindowWithItsPanes) {
  CSystemChart unknown;
  ASSERT_TRUE(Make(unknown, 7));
  CStratlabChart* view = View(unknown);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetChartMode(), CHARTMODE_REALTIME) << "a mode outside 0..4 is real time";
  EXPECT_EQ(unknown.GetSyntheticChart()->GetChartMode(), CHARTMODE_REALTIME);

  CWnd* top = unknown.GetChartWnd();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetParent()->GetSafeHwnd(), parent_.GetSafeHwnd());
  // The mask keeps the general window styles: 0x52000000 is WS_CHILD (0x40000000), WS_VISIBLE
  // (0x10000000) and WS_CLIPCHILDREN (0x02000000).
  EXPECT_EQ(top->GetStyle() & 0xFFFF0000u, 0x52000000u);
  CString title;
  top->GetWindowText(title);
  EXPECT_STREQ(title, "SyntheticChart");
  EXPECT_TRUE(parent_.GetStyle() & WS_CLIPCHILDREN);
  ASSERT_NE(unknown.GetSyntheticChart()->GetShortCutBarFrame(), nullptr) << "the column registered itself";
  CRect client, viewRect;
  top->GetClientRect(&client);
  view->GetWindowRect(&viewRect);
  // Leaves up to 20 pixels for borders and the splitter. A visible column of the default width,
  // 140, would fail this.
  EXPECT_GT(viewRect.Width(), client.Width() - 20) << "the hidden column leaves the view the width";

  // Another size and mode 2 this time, so that a second Create which took effect would show in the
  // mode read below.
  EXPECT_EQ(unknown.Create(parent_.GetSafeHwnd(), &host_, CRect(0, 0, 500, 400), 2, 0), 0);
  EXPECT_EQ(unknown.GetChartWnd(), top) << "a second Create leaves the first chart in place";
  EXPECT_EQ(View(unknown)->GetChartMode(), CHARTMODE_REALTIME);

  CSystemChart orphan;
  // Without a parent window Create fails and leaves no window behind.
  EXPECT_EQ(orphan.Create(nullptr, &host_, CRect(0, 0, 10, 10), 0, 0), 0);
  EXPECT_EQ(orphan.GetChartWnd(), nullptr);
}

TEST_F(SystemChartTest, TheShortCutColumnStaysHiddenUntilTheSideBarIsReady) {
  // The saved choice is read, but the column shows only once the side bar says it is ready.
  std::ofstream("TivChartShortCut.ini") << "[RealTime]\nShow=1\nWidth=200\n";
  struct Case {
    int mode;
    unsigned ability;
  } cases[] = {{CHARTMODE_REALTIME, 0}, {CHARTMODE_REALTIME, 0x800000}, {CHARTMODE_HOST, 0}, {CHARTMODE_HOST_SIMPLE, 0},
               {CHARTMODE_SYNTHETIC, 0}};
  for (const Case& c : cases) {
    // Set before the chart is made, so the host's limits are there for Create to read.
    host_.limitAbility = c.ability;
    CSystemChart chart;
    ASSERT_TRUE(Make(chart, c.mode)) << c.mode;
    CSyntheticChart* top = chart.GetSyntheticChart();
    EXPECT_FALSE(top->IsShortCutBarVisible()) << c.mode << " " << c.ability;
    // Column 0 of the splitter is the short-cut column.
    EXPECT_EQ(top->GetSplitter().GetHiddenColumn(), 0);
    // Closed within the round, because closing saves the column's state to the settings file.
    chart.DestroyWnd();
  }
  host_.limitAbility = 0;

  std::ofstream("TivChartShortCut.ini") << "[RealTime]\nShow=1\nWidth=200\n";  // the charts above saved theirs
  CSystemChart chart;
  ASSERT_TRUE(Make(chart, CHARTMODE_REALTIME));
  EXPECT_EQ(View(chart)->IsShortCutBarShown(), 1) << "Show=1 is the view's flag";
  // Item 0 reads 0 when the column is chosen and 1 when it is hidden, so this agrees with Show=1
  // even though the column is not on screen yet.
  EXPECT_EQ(chart.GetToggleItemState(0), 0);
  EXPECT_EQ(chart.GetSyntheticChart()->GetShortCutBarWidth(), 200) << "the saved width waits for the column";
}

TEST_F(SystemChartTest, TheColumnStateIsSavedPerWindowModeWhenTheChartCloses) {
  {
    CSystemChart chart;
    ASSERT_TRUE(Make(chart, CHARTMODE_SIMULATION));
    // Item 0 is a toggle, so one call from the off state turns the column on.
    chart.SetToggleItem(0);  // the user turns the column on (it starts off without settings)
    chart.DestroyWnd();
  }
  // The default of -1 tells a missing entry from a stored 0. The leading ".\\" matters: the
  // profile calls look for a bare file name in the Windows folder, not in the working folder.
  EXPECT_EQ(::GetPrivateProfileIntA("Simulation", "Show", -1, ".\\TivChartShortCut.ini"), 1);
  // Nobody set a width, so 140 is the default one being saved.
  EXPECT_EQ(::GetPrivateProfileIntA("Simulation", "Width", -1, ".\\TivChartShortCut.ini"), 140);
  {
    CSystemChart host;
    ASSERT_TRUE(Make(host, CHARTMODE_HOST));
    host.DestroyWnd();
  }
  EXPECT_EQ(::GetPrivateProfileIntA("RealTime", "Show", -1, ".\\TivChartShortCut.ini"), -1) << "host modes keep nothing";
}

TEST_F(SystemChartTest, CommandOperationsSendTheirCommandsToTheView) {
  CSystemChart chart;
  ASSERT_TRUE(Make(chart, CHARTMODE_REALTIME));
  // Declared after the chart, so it is destroyed first and can put the view's procedure back while
  // the window still exists.
  CommandRecorder recorder(View(chart)->GetSafeHwnd());
  // The lambdas capture nothing, which lets them convert to plain function pointers. An empty id
  // list means that the call must send nothing, as with signals -1 and 3 and toggle item 2.
  struct Case {
    void (*call)(CSystemChart&);
    std::vector<UINT> ids;
  } cases[] = {
      {[](CSystemChart& c) { c.SelectTivSignal(0); }, {33045}},
      {[](CSystemChart& c) { c.SelectTivSignal(1); }, {8231}},
      {[](CSystemChart& c) { c.SelectTivSignal(2); }, {8232}},
      {[](CSystemChart& c) { c.SelectTivSignal(3); }, {}},
      {[](CSystemChart& c) { c.SelectTivSignal(-1); }, {}},
      {[](CSystemChart& c) { c.SelectIndicator(); }, {33041}},
      {[](CSystemChart& c) { c.SelectSystem(); }, {33044}},
      {[](CSystemChart& c) { c.SelectShowMe(); }, {33042}},
      {[](CSystemChart& c) { c.SelectPaintBar(); }, {33043}},
      {[](CSystemChart& c) { c.DeleteAllAssistTools(); }, {30003}},
      {[](CSystemChart& c) { c.SelectRemoveAssistTools(); }, {32998}},
      {[](CSystemChart& c) { c.SaveData(); }, {30006}},
      {[](CSystemChart& c) { c.LoadData(); }, {30005}},
      {[](CSystemChart& c) { c.DataSaveLoad(); }, {11291}},
      {[](CSystemChart& c) { c.SetRefStockInsert(); }, {8113}},
      {[](CSystemChart& c) { c.SetAssistToolKind(520, 1); }, {30001}},
      {[](CSystemChart& c) { c.SetToggleItem(1); }, {33040}},
      {[](CSystemChart& c) { c.SetToggleItem(2); }, {}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    recorder.ids.clear();
    // The ids are compared without pumping messages in between, so the commands have to be sent
    // and not posted.
    cases[i].call(chart);
    EXPECT_EQ(recorder.ids, cases[i].ids) << "case " << i;
  }
  // The call with kind 520 above sent its command but did not change the kind that is answered.
  EXPECT_EQ(chart.GetAssistToolKind(), 0u);
}

TEST_F(SystemChartTest, HostModesQueueTheirItemsBeforeTheFirstCanvasAndRefuseWhatTheyShould) {
  CSystemChart hosted, simple, window;
  ASSERT_TRUE(Make(hosted, CHARTMODE_HOST));
  ASSERT_TRUE(Make(simple, CHARTMODE_HOST_SIMPLE));
  ASSERT_TRUE(Make(window, CHARTMODE_REALTIME));

  hosted.SetIndicator("MACD", 0, 0);
  hosted.SetIndicator("macd", 0, 0);  // the same formula again
  hosted.SetSystem("MA cross", 0);
  hosted.SetSystem("Breakout", 0);   // one strategy at most
  hosted.SetShowMe("Gap", 0);
  // Three of five calls count: the second MACD differs only in case from the first and the second
  // strategy is refused, which leaves MACD, the MA cross and Gap.
  EXPECT_EQ(View(hosted)->GetPendingFormulaCount(), 3);
  // The number answered is the key of the reference; GetScaling below is asked with 1 and 2.
  EXPECT_EQ(hosted.SetRefCode("IF2701", 1, 1), 1);
  EXPECT_EQ(hosted.SetRefCode("IF2702", 2, 0), 2);

  simple.SetIndicator("MACD", 0, 0);
  simple.SetPaintBar("Bars", 0);
  EXPECT_EQ(View(simple)->GetPendingFormulaCount(), 0) << "mode 3 takes references only";
  EXPECT_EQ(simple.SetRefCode("IF2701", 1, 0), 1);

  window.SetIndicator("MACD", 0, 0);
  EXPECT_EQ(View(window)->GetPendingFormulaCount(), 0);
  window.SetUseScrollExtMode(1);
  hosted.SetUseScrollExtMode(1);
  EXPECT_EQ(View(window)->GetUseScrollExtMode(), 0);
  EXPECT_EQ(View(hosted)->GetUseScrollExtMode(), 1);
  EXPECT_EQ(window.SetRefCode("IF2701", 1, 0), -1);

  // Set after the three charts above were made, so it bears on the next one alone.
  host_.limitAbility = 0x1;
  CSystemChart forbidden;
  ASSERT_TRUE(Make(forbidden, CHARTMODE_HOST));
  forbidden.SetIndicator("MACD", 0, 0);
  EXPECT_EQ(View(forbidden)->GetPendingFormulaCount(), 0) << "the host forbids indicators";

  // The kept records answer their getters: the second reference merged its y axis.
  CHART_STYLE_SCALING merged{}, plain{};
  hosted.GetScaling(1, &merged);
  hosted.GetScaling(2, &plain);
  // The third argument of SetRefCode was 1 for the first reference, which shows as format 3 in its
  // scaling. The second reference passed 0 and must differ.
  EXPECT_EQ(merged.format, 3);
  EXPECT_NE(plain.format, 3);
}

TEST_F(SystemChartTest, DataInfoKeepsTheHostModesLimits) {
  CSystemChart chart;
  ASSERT_TRUE(Make(chart, CHARTMODE_HOST));
  // A count of 0 becomes 300 and 9000 is cut to 5000. For kind 0 the period 500 becomes 300, and
  // for kind 1 the period 30000 is cut to 24000. A kind of 6 is outside the range and is stored as
  // 1.
  struct Case {
    int barCount, periodKind, period;
    int storedCount, storedPeriod;
  } cases[] = {{0, 1, 300, 300, 300}, {9000, 1, 300, 5000, 300}, {100, 0, 500, 100, 300},
               {100, 1, 30000, 100, 24000}, {100, 6, 60, 100, 60}};
  for (const Case& c : cases) {
    CHART_INFO info{};
    info.barCount = c.barCount;
    info.periodKind = c.periodKind;
    info.period = c.period;
    info.startDate = 20260101;
    info.startDayKind = 0;
    chart.SetDataInfo(0, info);
    CHART_INFO out{};
    chart.GetDataInfo(0, &out);
    EXPECT_EQ(out.barCount, c.storedCount) << c.barCount;
    EXPECT_EQ(out.period, c.storedPeriod) << c.period;
    // The expected kind is the remainder by 5: kinds 0 and 1 stay as they are and 6 gives 1.
    EXPECT_EQ(out.periodKind, c.periodKind % 5);
    // The start date handed in is dropped and the start day kind becomes 1, whatever the caller
    // asked for.
    EXPECT_EQ(out.startDate, 0);
    EXPECT_EQ(out.startDayKind, 1);
  }
}

TEST_F(SystemChartTest, StyleRecordsComeBackAsTheyWereSet) {
  CSystemChart chart;
  ASSERT_TRUE(Make(chart, CHARTMODE_HOST));
  CHART_STYLE_CANDLE candle;
  // Sixteen different numbers, 1000, 1017 and so on up to 1255, so two fields that change places
  // are noticed as surely as one that is lost.
  for (int i = 0; i < 16; ++i) reinterpret_cast<int32_t*>(&candle)[i] = 1000 + 17 * i;
  CHART_STYLE_SCALING scaling{0x21, 1, -2.5, 99.75, 4, 6};
  CHART_STYLE style{2, 0x0000FF, 0xFF0000};

  // Before the first canvas the default record keeps them; then the first canvas does.
  for (int round = 0; round < 2; ++round) {
    if (round == 1) {
      // The second round runs the same calls with a canvas, where the values must end up in that
      // canvas's property and come back from there.
      ASSERT_NE(View(chart)->CreateCanvas(1, 0), nullptr);
    }
    chart.SetStyle_Candle(0, candle);
    chart.SetScaling(0, scaling);
    chart.SetStyle(0, style);
    CHART_STYLE_CANDLE candleOut{};
    CHART_STYLE_SCALING scalingOut{};
    CHART_STYLE styleOut{};
    chart.GetStyle_Candle(0, &candleOut);
    chart.GetScaling(0, &scalingOut);
    chart.GetStyle(0, &styleOut);
    EXPECT_EQ(std::memcmp(&candleOut, &candle, sizeof candle), 0) << round;
    EXPECT_EQ(std::memcmp(&scalingOut, &scaling, sizeof scaling), 0) << round;
    EXPECT_EQ(std::memcmp(&styleOut, &style, sizeof style), 0) << round;
  }
  // Looks past the getters at the property the canvas draws from, which exists only since the
  // second round made a canvas.
  const CHART_BONG_INFO& bong = View(chart)->GetActiveCanvas()->GetChartPropertyP()->display.bong;
  EXPECT_EQ(bong.jongga_upcolor, candle.closeColor) << "one value sets both close colours";
  EXPECT_EQ(bong.ClosePoint_Up, candle.closePoint);
  EXPECT_EQ(bong.bong_lineweight, 2) << "chart kind 0: weight, up and down colours";
  EXPECT_EQ(bong.bong_downcolor, 0xFF0000);
}

TEST_F(SystemChartTest, CanvasRecordsChangeOnlyInHostModes) {
  CSystemChart window, hosted;
  ASSERT_TRUE(Make(window, CHARTMODE_REALTIME));
  ASSERT_TRUE(Make(hosted, CHARTMODE_HOST));
  CANVAS_DSP_INFO before{}, changed{}, after{};
  window.GetCanvasInfo(&before);
  // Starts from the real record, so just the three fields below differ and none of the others gets
  // an odd value.
  changed = before;
  changed.barSpace = before.barSpace + 3.5;
  // Flips the option between 0 and 1, so it differs whatever the default is.
  changed.closeOpt = 1 - before.closeOpt;
  changed.realTimeOption = 7;
  window.SetCanvasInfo(changed);
  window.GetCanvasInfo(&after);
  EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0) << "mode 0 changes nothing";

  hosted.SetCanvasInfo(changed);
  hosted.GetCanvasInfo(&after);
  EXPECT_EQ(std::memcmp(&after, &changed, sizeof changed), 0);

  CANVAS_DSP_BKINFO colours{0x101010, 3, 1, 0x202020, 1, 0x303030, 2, 0x0000FF, 1}, colorsOut{};
  hosted.SetCanvasBK(colours);
  hosted.GetCanvasBK(&colorsOut);
  EXPECT_EQ(colorsOut.backColor, 0x101010);
  EXPECT_EQ(colorsOut.preCloseLine, 0) << "usage type 0 takes no previous-close line";
  // Nor is the colour handed in taken: 0x0000FF was asked for and 0x00FF00 stays.
  EXPECT_EQ(colorsOut.preCloseColor, 0x00FF00);
  // The same record again with usage 2, where the previous-close line counts and the whole record
  // has to come back byte for byte.
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 2;
  hosted.SetCanvasBK(colours);
  hosted.GetCanvasBK(&colorsOut);
  EXPECT_EQ(std::memcmp(&colorsOut, &colours, sizeof colours), 0);

  CANVAS_DSP_FONT_INFO font{};
  std::memset(font.faceName, 'A', sizeof font.faceName);  // no terminator in the caller's record
  font.size = 11;
  font.bold = 1;
  hosted.SetCanvasFontInfo(font);
  CANVAS_DSP_FONT_INFO fontOut{};
  hosted.GetCanvasFontInfo(&fontOut);
  EXPECT_EQ(std::string(fontOut.faceName), std::string(32, 'A')) << "at most 32 characters";
  // The braces hand EXPECT_EQ a copy and not a reference into the record, which would not bind to
  // a packed member.
  EXPECT_EQ(int32_t{fontOut.size}, 11);
  EXPECT_EQ(int32_t{fontOut.bold}, 1);

  ASSERT_NE(View(hosted)->CreateCanvas(1, 0), nullptr);
  ASSERT_NE(View(window)->CreateCanvas(1, 0), nullptr);
  // The fit goes to the canvas's bar spacing, which a canvas without a main pane refuses.
  const double spacing = View(hosted)->GetActiveCanvas()->GetCanvasPropertyP()->etc.BarSpace;
  window.SetFitBarCnt(40);
  hosted.SetFitBarCnt(40);
  EXPECT_TRUE(View(window)->GetActiveCanvas()->GetScrollRequests().empty()) << "a host-mode operation";
  EXPECT_TRUE(View(hosted)->GetActiveCanvas()->GetScrollRequests().empty());
  EXPECT_EQ(double{View(hosted)->GetActiveCanvas()->GetCanvasPropertyP()->etc.BarSpace}, spacing);
  // Two numbers for each range, low and high, so a count of 2 reads all four values: 10 to 20 and
  // 30 to 45.5.
  double ranges[] = {10.0, 20.0, 30.0, 45.5};
  YAXIS_SPLIT_INFO split{0, 2, ranges};
  window.SetYAxisSplitInfo(&split);
  // Null means that no record is kept under key 0.
  EXPECT_EQ(View(window)->GetYAxisSplit(0), nullptr) << "a host-mode operation";
  hosted.SetYAxisSplitInfo(&split);
  ranges[0] = -1;  // the chart keeps its own copy
  ASSERT_NE(View(hosted)->GetYAxisSplit(0), nullptr);
  EXPECT_EQ(View(hosted)->GetYAxisSplit(0)->ranges[0], 10.0);
  const CHART_YAXIS_INFO& axis = View(hosted)->GetActiveCanvas()->GetChartPropertyP()->yaxis;
  // The low four bits of the format hold the kind of range. The minimum and maximum below are the
  // outermost values of the ranges, 10 and 45.5.
  EXPECT_EQ(axis.yaxis_format & 0x0F, 2) << "a user-defined range";
  EXPECT_EQ(double{axis.yaxis_minvalue}, 10.0);
  EXPECT_EQ(double{axis.yaxis_maxvalue}, 45.5);
  // The same key with one range, starting at the third value: 30 to 45.5. The axis minimum has to
  // move from 10 to 30 and the maximum stays.
  YAXIS_SPLIT_INFO again{0, 1, ranges + 2};
  hosted.SetYAxisSplitInfo(&again);
  EXPECT_EQ(View(hosted)->GetYAxisSplit(0)->count, 1) << "the record of a key is replaced";
  EXPECT_EQ(double{axis.yaxis_maxvalue}, 45.5);
  EXPECT_EQ(double{axis.yaxis_minvalue}, 30.0);
  hosted.SetFixTimeAxisInfo(SET_FIXAXIS_INFO{1});
  EXPECT_EQ(int32_t{View(hosted)->GetActiveCanvas()->GetCanvasPropertyP()->etc.UseFixAxis}, 1);
  hosted.ResetFixTimeAxisInfo();
  EXPECT_EQ(int32_t{View(hosted)->GetActiveCanvas()->GetCanvasPropertyP()->etc.UseFixAxis}, 0);
}

TEST_F(SystemChartTest, ExportedControlsAreMadeInTheGivenWindow) {
  CSystemChart chart;  // they need no chart
  EXPECT_EQ(chart.GetEXTCtrlCurSel(nullptr), -1);
  // The parent is a real window but not one of the exported controls, so it gets the same answer
  // as a null handle.
  EXPECT_EQ(chart.GetEXTCtrlCurSel(parent_.GetSafeHwnd()), -1) << "not an exported control";
  EXPECT_EQ(chart.CreateColorPicker(nullptr, CRect(0, 0, 80, 20), 1, 0), nullptr);

  CWnd* weight = chart.CreateLineWeightComboBox(parent_.GetSafeHwnd(), CRect(10, 10, 110, 30), 501, 2);
  CWnd* style = chart.CreateLineStyleComboBox(parent_.GetSafeHwnd(), CRect(10, 40, 110, 60), 502, 1);
  CWnd* colour = chart.CreateColorPicker(parent_.GetSafeHwnd(), CRect(10, 70, 110, 90), 503, RGB(255, 0, 0));
  for (CWnd* ctrl : {weight, style, colour}) {
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->GetParent()->GetSafeHwnd(), parent_.GetSafeHwnd());
    // Any index from 0 up proves that the handle is recognised; -1 is the answer for a foreign
    // window.
    EXPECT_GE(chart.GetEXTCtrlCurSel(ctrl->GetSafeHwnd()), 0);
  }
  EXPECT_EQ(weight->GetDlgCtrlID(), 501);
  EXPECT_EQ(colour->GetDlgCtrlID(), 503);
  // The handle is taken before the window is destroyed, because the control object is gone
  // afterwards and its pointer must not be used again.
  const HWND gone = weight->GetSafeHwnd();
  weight->DestroyWindow();  // the control frees itself
  EXPECT_EQ(chart.GetEXTCtrlCurSel(gone), -1);
}

TEST_F(SystemChartTest, AChartHandedOverThroughAFileComesBackInAnotherChart) {
  CSystemChart first, second;
  ASSERT_TRUE(Make(first, CHARTMODE_REALTIME));
  ASSERT_TRUE(Make(second, CHARTMODE_REALTIME));
  // A second canvas view makes this chart differ from a new one, so the count of 2 after the load
  // must come from the file.
  View(first)->AddCanvasView();
  first.SetToggleItem(1);  // link mode
  first.SetToggleItem(0);  // the column chosen (it starts off)
  ASSERT_EQ(first.GetSplitCanvasCnt(), 2);

  // A link planted under the file's name is replaced, not written through.
  std::ofstream("elsewhere.txt") << "keep";
  fs::create_symlink("elsewhere.txt", "handover.dat");
  // The first argument chooses the direction: 0 writes the file and 1 reads it.
  first.Serialize(0, "handover.dat");
  // symlink_status does not follow a link, so this looks at the entry itself and fails if the link
  // is still there.
  ASSERT_TRUE(fs::is_regular_file(fs::symlink_status("handover.dat")));
  struct stat info{};
  ASSERT_EQ(::stat("handover.dat", &info), 0);
  // The mask leaves the permission bits: read and write for the owner and nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::ifstream kept("elsewhere.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");

  second.Serialize(1, "handover.dat");
  // The hand-over is good for one load, so a test that wants to load again has to write the file
  // again.
  EXPECT_FALSE(fs::exists("handover.dat")) << "a load deletes the file";
  EXPECT_EQ(second.GetSplitCanvasCnt(), 2);
  EXPECT_EQ(second.GetToggleItemState(1), 1);
  EXPECT_EQ(second.GetToggleItemState(0), 0) << "the column's choice comes back";
  EXPECT_EQ(second.GetSyntheticChart()->GetShortCutCounter(0), 2);
  EXPECT_EQ(second.GetModifyState(), 0);
  EXPECT_TRUE(Messages().empty());

  second.Serialize(1, "missing.dat");  // a file that cannot be opened changes nothing
  EXPECT_EQ(second.GetSplitCanvasCnt(), 2);
  fs::create_directory("taken.dat");
  first.Serialize(0, "taken.dat");  // a folder of that name is not replaced
  EXPECT_TRUE(fs::is_directory("taken.dat"));
  // One message in all, so the missing file before it was passed over in silence.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("taken.dat"), std::string::npos);
}

TEST_F(SystemChartTest, AHandOverFileThatIsNoChartIsReportedAndStillDeleted) {
  CSystemChart chart;
  ASSERT_TRUE(Make(chart, CHARTMODE_REALTIME));
  View(chart)->AddCanvasView();
  // The first text needs its length spelled out, because its zero bytes would end a plain literal.
  // The second is an empty file.
  for (const std::string& bytes : {std::string("\x02\x00\x00\x00", 4), std::string()}) {
    std::ofstream("broken.dat", std::ios::binary) << bytes;
    chart.Serialize(1, "broken.dat");
    EXPECT_FALSE(fs::exists("broken.dat"));
    EXPECT_EQ(chart.GetSplitCanvasCnt(), 2) << "the chart stays as the load left it";
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("broken.dat"), std::string::npos);
    // The messages add up in a process-wide list, so it is emptied for the next round to count one
    // again.
    legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
  }
  EXPECT_EQ(stratlab::GetLoadMsgDlg(), nullptr) << "inside an outer load nothing is shown";

  // Without an outer load the hand-over's own load ends the bracket and shows the list.
  legacykit::TIV_AFX_DATA::GetData().nLoadCount = 0;
  std::ofstream("broken.dat", std::ios::binary) << "x";
  chart.Serialize(1, "broken.dat");
  CLoadMsgDlg* dialog = stratlab::GetLoadMsgDlg();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->GetGrid().GetNumberRows(), 1);
  EXPECT_NE(std::string(dialog->GetGrid().GetRowText(0)).find("broken.dat"), std::string::npos);
  EXPECT_TRUE(Messages().empty());
  // The dialog is shared by the process, so it is closed here and does not remain for later tests.
  dialog->DestroyWindow();
}

// A hand-over file cut anywhere is reported and deleted; the chart takes a whole one after.
TEST_F(SystemChartTest, AHandOverFileCutAnywhereIsReportedAndTheChartTakesAWholeOneAfter) {
  CSystemChart first, second;
  ASSERT_TRUE(Make(first, CHARTMODE_REALTIME));
  ASSERT_TRUE(Make(second, CHARTMODE_REALTIME));
  View(first)->AddCanvasView();
  first.Serialize(0, "whole.dat");
  std::ifstream in("whole.dat", std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  in.close();
  // With more than 16 bytes in the file the cut at 8 is a real cut.
  ASSERT_GT(bytes.size(), 16u);
  // From a single byte to all but the last one. The same chart takes all five broken loads in
  // turn, so damage from one would show in the next or in the whole load at the end.
  for (size_t keep : {size_t{1}, size_t{8}, bytes.size() / 4, bytes.size() / 2, bytes.size() - 1}) {
    SCOPED_TRACE(keep);
    std::ofstream("cut.dat", std::ios::binary | std::ios::trunc) << bytes.substr(0, keep);
    second.Serialize(1, "cut.dat");
    EXPECT_FALSE(fs::exists("cut.dat"));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("cut.dat"), std::string::npos);
    // Emptied in each round, so the count of one belongs to this cut.
    legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
  }
  // The cuts went to a file of their own, so whole.dat is still there for this load.
  second.Serialize(1, "whole.dat");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(second.GetSplitCanvasCnt(), 2);
}

// A hand-over written as memory runs out at each allocation is written whole or told, and
// never left half written.
TEST_F(SystemChartTest, AHandOverWrittenAsMemoryFailsIsWholeOrTold) {
  CSystemChart first;
  ASSERT_TRUE(Make(first, CHARTMODE_REALTIME));
  first.Serialize(0, "whole.dat");
  std::ifstream in("whole.dat", std::ios::binary);
  // The bytes of an undisturbed store, against which the file of each disturbed run is compared.
  const std::string whole(std::istreambuf_iterator<char>(in), {});
  in.close();
  fs::remove("whole.dat");
  // The store is repeated with a later allocation failing each time. After each failure one of two
  // things must hold: the file is there and equal to the undisturbed one, or it is absent and a
  // message says so. A partial file fails the comparison.
  const long runs = platform::test::ForEachAllocationFailure(
      [&] {
        first.Serialize(0, "handover.dat");
        return true;
      },
      [&](long n, bool) {
        // With an error code to fill, exists reports trouble through it and does not throw.
        std::error_code error;
        if (fs::exists("handover.dat", error)) {
          std::ifstream file("handover.dat", std::ios::binary);
          EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), whole) << n;
          file.close();
          // Removed so the next run cannot pass on the file of this one; the messages are emptied
          // below for the same reason.
          fs::remove("handover.dat");
        } else {
          EXPECT_FALSE(Messages().empty()) << "the failure at allocation " << n << " is told";
        }
        legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
      },
      [&](bool) { EXPECT_TRUE(fs::exists("handover.dat")); });
  // At least one failure must have been tried, or the checks above never ran.
  EXPECT_GT(runs, 0);
}

TEST_F(SystemChartTest, AnUnversionedChartLoadsWithTheColumnHiddenAtTheDefaultWidth) {
  std::ofstream("TivChartShortCut.ini") << "[RealTime]\nShow=1\nWidth=260\n";
  CSystemChart first, second;
  ASSERT_TRUE(Make(first, CHARTMODE_REALTIME));
  ASSERT_TRUE(Make(second, CHARTMODE_REALTIME));
  // The width comes from the settings file at first, which proves that the 140 found after the
  // load replaced it.
  EXPECT_EQ(second.GetSyntheticChart()->GetShortCutBarWidth(), 260);
  // Both sides get the same versions, since the writer and the reader have to agree on the layout.
  first.SetMainSerializeVer(-1, 3);
  second.SetMainSerializeVer(-1, 3);
  first.Serialize(0, "plain.dat");
  second.Serialize(1, "plain.dat");
  EXPECT_EQ(second.GetToggleItemState(0), 1) << "hidden";
  EXPECT_EQ(second.GetSyntheticChart()->GetShortCutBarWidth(), 140);
  // The column is hidden, so its width is kept for the time when it is shown.
  EXPECT_EQ(second.GetSyntheticChart()->IsWidthPending(), 1);
}

TEST_F(SystemChartTest, TheTopWindowMovesAtOnceAndTakesTheDeferredMoveMessage) {
  CSystemChart chart;
  ASSERT_TRUE(Make(chart, CHARTMODE_REALTIME));
  CWnd* top = chart.GetChartWnd();
  chart.SetChartPosition(CRect(20, 30, 620, 430));
  CRect rect;
  top->GetWindowRect(&rect);
  // GetWindowRect answers screen coordinates, while the position was given in the parent's client
  // area.
  parent_.ScreenToClient(&rect);
  EXPECT_EQ(rect, CRect(20, 30, 620, 430));
  // Moves the window behind the chart's back, so the kept rectangle and the real one differ and
  // the message has something to correct.
  top->MoveWindow(0, 0, 100, 100);
  top->PostMessage(WM_CHART_DEFERRED_MOVE, 0, 0);
  // The message was posted, so it is handled only when the queue is pumped.
  platform::test::PumpMessages();
  top->GetWindowRect(&rect);
  parent_.ScreenToClient(&rect);
  EXPECT_EQ(rect, CRect(20, 30, 620, 430)) << "the handler moves to the kept rectangle";
}

TEST_F(SystemChartTest, OperationsWithoutAChartGiveTheirValuesWithoutOne) {
  CSystemChart chart;
  // The chart is made and then destroyed, which covers a chart that has lost its window and not
  // merely one that never had any.
  ASSERT_TRUE(Make(chart, CHARTMODE_HOST));
  chart.SetModifyState(1);
  EXPECT_EQ(chart.GetModifyState(), 1);
  chart.DestroyWnd();
  chart.DestroyWnd();  // nothing left to destroy
  EXPECT_EQ(chart.GetChartWnd(), nullptr);

  // Values no answer here would give, so an argument left alone can be told from one that was set.
  int close = 5, enable = 5;
  EXPECT_EQ(chart.GetCloseChart(close, enable), 1);
  EXPECT_EQ(close, 5) << "untouched";
  EXPECT_EQ(chart.IsExistSystem(), -1);
  EXPECT_EQ(chart.SetRefCode("IF2701", 0, 0), -1);
  EXPECT_EQ(chart.InsertRefCode("IF2701", -1), -1);
  EXPECT_EQ(chart.GetStockCnt(), 0);
  // It was 1 before DestroyWnd: the state belongs to the chart that is gone.
  EXPECT_EQ(chart.GetModifyState(), 0);
  EXPECT_EQ(chart.SetCodeInfo("cu2701", 0, 0), 0);
  EXPECT_EQ(chart.GetAssistToolKind(), 0u);
  int kind = 9, period = 9;
  chart.GetCurrentPeriod(kind, period);
  EXPECT_EQ(kind, 9);
  CString title("unchanged");
  chart.GetChartTitle(title);
  EXPECT_STREQ(title, "unchanged");
  chart.SetNewCanvas();  // commands send nothing

  // A chart whose host window goes away is empty too.
  CSystemChart orphan;
  CWnd holder;
  ASSERT_TRUE(holder.CreateEx(0, AfxRegisterWndClass(0), "holder", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200),
                              &parent_, 7));
  ASSERT_EQ(orphan.Create(holder.GetSafeHwnd(), &host_, CRect(0, 0, 300, 200), 0, 0), 1);
  // Destroying the holder takes the top window with it, without any call to the chart object. The
  // object must notice and must not use the old window.
  holder.DestroyWindow();
  EXPECT_EQ(orphan.GetChartWnd(), nullptr);
  EXPECT_EQ(orphan.GetStockCnt(), 0);
}

TEST_F(SystemChartTest, ProcessSettingsKeepTheirOwnCopies) {
  CSystemChart chart;
  {
    // The strings are overwritten in place before they go out of scope. A setting that had kept
    // the pointers would then read x and y characters.
    std::string name = "PropertyName", base = "C:/base";
    chart.SetPropertyDirectory(name.c_str(), base.c_str());
    name.assign(name.size(), 'x');
    base.assign(base.size(), 'y');
  }
  EXPECT_STREQ(CSystemChart::GetPropertyDirectoryName(), "PropertyName");
  EXPECT_STREQ(CSystemChart::GetPropertyDirectoryBase(), "C:/base");
  chart.SetPropertyDirectory(nullptr, nullptr);
  // A null name reads back as an empty string, so callers need no null check.
  EXPECT_STREQ(CSystemChart::GetPropertyDirectoryName(), "");

  CSystemChart::SetAxisModeBase(5);
  EXPECT_EQ(legacykit::TIV_AFX_DATA::GetData().nAxisMode, 19);
  chart.SetAxisMode(0);
  EXPECT_EQ(legacykit::TIV_AFX_DATA::GetData().nAxisMode, 17);
  chart.SetDLLUsageType(9);
  EXPECT_EQ(legacykit::TIV_AFX_DATA::GetData().nLibraryUsage, 9);

  // Just kind 1 passes an axis mode; the other two pass -1, which leaves it alone. The mode was 17
  // before the loop, so the 19 found after it is the doing of the optimisation report.
  for (int kind = 0; kind < 3; ++kind) {
    CSystemChart::CreateReportWnd(kind, "Host", kind == 1 ? 1 : -1);
    // The window of each report is found one place further on than its kind.
    CWnd* report = CStratlabChart::GetReportWindow(kind + 1);  // the frame counts the data view first
    ASSERT_NE(report, nullptr) << kind;
    report->DestroyWindow();
  }
  EXPECT_EQ(legacykit::TIV_AFX_DATA::GetData().nAxisMode, 19) << "the optimisation report set the axis mode";
  // Kind 3 makes no report window, but the axis mode handed in still takes effect: 0 brings 17
  // back.
  CSystemChart::CreateReportWnd(3, "Host", 0);
  EXPECT_EQ(legacykit::TIV_AFX_DATA::GetData().nAxisMode, 17);
  for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(CStratlabChart::GetReportWindow(kind), nullptr);

  // The colour belongs to the process and is returned by reference, so the old value is written
  // back through the same call below.
  const COLORREF savedBack = stratlab::process::ChartMainBackColor();
  chart.SetChartMainBackColor(RGB(1, 2, 3), 1);  // no chart to repaint
  EXPECT_EQ(stratlab::process::ChartMainBackColor(), RGB(1, 2, 3));
  stratlab::process::ChartMainBackColor() = savedBack;

  HWND alert = parent_.GetSafeHwnd();
  chart.SetAlertWnd(alert);
  EXPECT_EQ(CSystemChart::GetAlertWnd(), nullptr) << "only a chart sets the alert window";
  ASSERT_TRUE(Make(chart, CHARTMODE_REALTIME));
  chart.SetAlertWnd(alert);
  EXPECT_EQ(CSystemChart::GetAlertWnd(), alert);
  // The alert window is process-wide as well and is cleared, so no later test meets the handle of
  // this parent.
  chart.SetAlertWnd(nullptr);
}

// A host chart's first symbol: asked for with the data setting handed in, the chart waiting
// until the bars are in; then a bar count fitted into the view shows that many bars.
TEST_F(SystemChartTest, AHostChartAsksItsFirstSymbolAsHandedInWaitsForItAndFitsItsBars) {
  CSystemChart chart;
  ASSERT_TRUE(Make(chart, CHARTMODE_HOST, CRect(0, 0, 1000, 700)));
  CHART_INFO info{};
  info.barCount = 120;
  info.periodKind = 1;
  info.period = 60;  // one minute
  ASSERT_EQ(chart.SetCodeInfoEX("cu2701", info), 1);
  ASSERT_FALSE(host_.requests.empty());
  EXPECT_EQ(host_.requests.back().bars.count, 120) << "the handed-in count, not the saved one";
  // The setting gives the period in seconds and the request gives it in minutes: 60 becomes 1.
  EXPECT_EQ(host_.requests.back().bars.period, 1);
  EXPECT_EQ(chart.GetResponseWaitMode(), 1) << "the bars are on their way";
  int close = 5, enable = 5;
  chart.GetCloseChart(close, enable);
  EXPECT_EQ(enable, 1);
  // Until here the host has held the request back, which is what makes the waiting state visible.
  host_.Deliver();
  EXPECT_EQ(chart.GetResponseWaitMode(), 0);
  chart.GetCloseChart(close, enable);
  EXPECT_EQ(enable, 0);
  CCanvas* canvas = View(chart)->GetActiveCanvas();
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(canvas->GetMainStockObject(), nullptr);
  const int bars = canvas->GetMainStockObject()->GetMainStockDataCount();
  // More bars than the fit asks for, or 40 could not be filled.
  ASSERT_GT(bars, 40);

  chart.SetFitBarCnt(40);
  // The fit takes effect with the messages that follow, so they are pumped before the range is
  // read.
  platform::test::PumpMessages();
  int first = -1, last = -1;
  canvas->GetXPoint()->GetViewIndexRange(first, last);
  // Both ends of the range count, hence the one added.
  EXPECT_EQ(last - first + 1, 40) << first << ".." << last;
  // The newest bar has index bars - 1. The range may end beyond it, since the view can leave room
  // at the right, so the test asks that this bar lies inside and not that it is the last index.
  EXPECT_TRUE(first < bars - 1 && last >= bars - 1) << "the newest bars stay in view";

  // A failed answer ends the wait too.
  ASSERT_EQ(chart.SetCodeInfoEX("al2701", info), 1);
  EXPECT_EQ(chart.GetResponseWaitMode(), 1);
  // The window tells which canvas the failed answer is for.
  chart.SetNetWorkCancel(canvas->GetSafeHwnd());
  EXPECT_EQ(chart.GetResponseWaitMode(), 0);
}

// Formulas set before the first canvas go on it once its bars are in, each found by its
// name in its kind's folder; a name without a file shows nothing, a strategy stays queued.
TEST_F(SystemChartTest, AHostChartPutsItsQueuedFormulasOnItsFirstCanvasByName) {
  constexpr COLORREF kSwingColour = RGB(230, 120, 0);
  // The execute directory is process-wide; it is put back in the last line of the test.
  const std::string savedRoot = CFormulaManager::GetExcuteDirectory();
  CFormulaManager::SetExecuteDirectory(folder_.string().c_str());
  // For each formula: make the folder of its kind, build a body with its plot records, encrypt the
  // text and save the file. The chart then finds it by name, as it would one saved by the editor.
  for (const auto& [name, kind, text] : {std::tuple<const char*, int, const char*>{"Swing", KIND_INDICATOR, "Plot1(Close);"},
                                         {"Hot", KIND_PAINTBAR, "PlotPaintBar(High, Low);"}}) {
    std::string sub = CFormulaManager::GetFormulaPath(kind).GetString();
    // The formula path comes with backslashes, which would not separate folders for
    // std::filesystem here.
    std::replace(sub.begin(), sub.end(), '\\', '/');
    fs::create_directories(folder_.string() + sub);
    _FORMULA_BASICINFO f;
    f.kind = kind;
    CFormulaManager manager;
    manager.LoadNewFormula(&f);
    f.kind = kind;
    f.name = name;
    ASSERT_NE(CFormulaManager::GetFormulaBody(&f), nullptr);
    // One plot record for each plot, as the formula editor writes them.
    CPtrArray*& plots = kind == KIND_INDICATOR ? static_cast<INDICATOR*>(f.data)->plots : static_cast<SHOWME*>(f.data)->plots;
    // plots is a reference to the pointer in the formula's body, so a new array is stored in the
    // body and saved with it.
    if (plots == nullptr) plots = new CPtrArray;
    // One record for the indicator's Plot1 and two for the paint bar, for its High and its Low.
    for (int i = 0; i < (kind == KIND_INDICATOR ? 1 : 2); ++i) {
      auto* plot = new FormulaPlotProperty;
      CFormulaManager::InitFormulaPropertys(plot, kind, i);
      // A colour chosen for this test, so the pixels counted below can be put down to this plot.
      if (kind == KIND_INDICATOR) plot->color = kSwingColour;
      plots->Add(plot);
    }
    f.path = CString(folder_.string().c_str()) + CFormulaManager::GetFormulaPath(kind) + name +
             CFormulaManager::GetFormulaDotExtension(kind);
    CString body = text;
    fs::current_path(home_);  // the cipher's tables lie in the program folder
    CFormulaManager::SecurityTempSet(body, 1);
    fs::current_path(folder_);
    CFormulaManager::GetFormulaBody(&f)->text = body;
    CFormulaManager::GetFormulaHeader(&f)->verified = 1;
    ASSERT_EQ(manager.SaveFormula(&f), 0) << f.path.GetString();
    CFormulaManager::DeleteFormulaPointer(&f, FALSE);
  }
  CSystemChart chart;
  ASSERT_TRUE(Make(chart, CHARTMODE_HOST));
  chart.SetIndicator("Swing", 0, 1);
  chart.SetIndicator("NoSuchIndicator", 0, 1);
  chart.SetPaintBar("Hot", 0);
  chart.SetSystem("Cross", 0);
  // All four are queued, even the name without a file: names are looked up later, when the
  // formulas go on the canvas.
  ASSERT_EQ(View(chart)->GetPendingFormulaCount(), 4);
  CHART_INFO info{};
  info.barCount = 120;
  info.periodKind = 1;
  info.period = 60;
  ASSERT_EQ(chart.SetCodeInfoEX("cu2701", info), 1);
  // The canvas exists as soon as the symbol is asked for. The formulas wait for the bars, since
  // there is nothing to calculate them on before.
  CCanvas* canvas = View(chart)->GetActiveCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->FindFormulaObjectByName(FORMULA_OBJECT_INDICATOR, "Swing"), nullptr) << "not before the bars";
  host_.Deliver();
  ASSERT_NE(canvas->GetMainStockObject(), nullptr);
  CFormulaChart* swing = canvas->FindFormulaObjectByName(FORMULA_OBJECT_INDICATOR, "Swing");
  ASSERT_NE(swing, nullptr);
  EXPECT_NE(swing->GetSubCanvas(), canvas->GetMainStock()->GetPriceChart()->GetSubCanvas()) << "a pane of its own";
  CDataObjectArray* bars = canvas->GetMainStock()->GetStockDynamicList();
  ASSERT_GT(bars->GetSize(), 0);
  // The formula plots the close, so plot 1 at the newest bar must equal the close of the last bar
  // in the list.
  EXPECT_DOUBLE_EQ(dynamic_cast<CIndicatorBase*>(swing)->GetPlotValue(1, 0), bars->GetAt(bars->GetSize() - 1).close)
      << "its plot is worked out";
  // Its pane is scaled to the closes in view and shows its line in its plot's colour.
  const CPtrArray& layouts = dynamic_cast<CIndicatorBase*>(swing)->GetLayouts();
  ASSERT_EQ(layouts.GetSize(), 1);
  const auto* layout = static_cast<const PLOT_LAYOUT*>(layouts[0]);
  // Guards the loop below, which uses the index to reach into the bars.
  ASSERT_GE(layout->firstIndex, 0) << "its plot is in view";
  double lowest = 1e300, highest = -1e300;
  // Works out the lowest and highest close among the visible bars, last index included,
  // independently of the chart.
  for (INT_PTR i = layout->firstIndex; i <= layout->lastIndex; ++i) {
    lowest = std::min(lowest, bars->GetAt(i).close);
    highest = std::max(highest, bars->GetAt(i).close);
  }
  double low = 0, high = 0;
  swing->GetViewRange(&low, &high);
  // An exact match: the range holds the visible closes without any margin, and none from bars
  // outside the view.
  EXPECT_DOUBLE_EQ(low, lowest);
  EXPECT_DOUBLE_EQ(high, highest);
  const CRect plotArea = swing->GetSubCanvas()->GetChartRect();
  CCanvasViewWnd* view = canvas->GetViewWnd();
  CDC* buffer = view->BeginBackBuffer(canvas);
  // Counts pixels of exactly the plot's colour in the chart area. A line across the pane lights
  // about one pixel or more in each column, so half the width leaves room for parts that other
  // drawing covers.
  int lit = 0;
  for (int y = plotArea.top; y < plotArea.bottom; ++y)
    for (int x = plotArea.left; x < plotArea.right; ++x) lit += buffer->GetPixel(x, y) == kSwingColour;
  view->EndBackBuffer(buffer, nullptr, CRect());
  EXPECT_GT(lit, plotArea.Width() / 2) << "its line";
  // Pumped before and after the full repaint, so that waiting layout and paint messages are done
  // when the picture is taken.
  platform::test::PumpMessages();
  parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(parent_.GetSafeHwnd(), (dir / "systemchart_queued_indicator.png").string()));
  EXPECT_NE(canvas->FindFormulaObjectByName(FORMULA_OBJECT_PAINTBAR, "Hot"), nullptr);
  EXPECT_EQ(canvas->FindFormulaObjectByName(FORMULA_OBJECT_INDICATOR, "NoSuchIndicator"), nullptr);
  // Four were queued: two went on the canvas, the name without a file was dropped, and the
  // strategy stays.
  EXPECT_EQ(View(chart)->GetPendingFormulaCount(), 1) << "the strategy";
  // The next symbol's bars put nothing on it again.
  ASSERT_EQ(chart.SetCodeInfoEX("cu2702", info), 1);
  host_.Deliver();
  int indicators = 0;
  CObList* objects = canvas->GetMainStock()->GetFormulaChartObjectList();
  // Walks the whole list because the search by name would not reveal a second copy.
  for (POSITION pos = objects->GetHeadPosition(); pos;)
    if (auto* object = dynamic_cast<CFormulaChart*>(objects->GetNext(pos)); object && object->GetName() == "Swing")
      ++indicators;
  EXPECT_EQ(indicators, 1);
  CFormulaManager::SetExecuteDirectory(savedRoot.c_str());
}

// A pane of the active canvas hides by being minimised, its room going to another pane, and
// comes back; the main series' pane and indexes outside the list change nothing.
TEST_F(SystemChartTest, SubCanvasesHideAndShowAsTheHostAsks) {
  CSystemChart chart;
  EXPECT_EQ(chart.GetHideSubCanvas(0), 0) << "no chart";
  ASSERT_TRUE(Make(chart, CHARTMODE_HOST));
  // A request made before there is a canvas is not kept for later: the state read next is still 0.
  chart.SetHideSubCanvas(1, 1);  // no canvas yet
  EXPECT_EQ(chart.GetHideSubCanvas(1), 0);
  CHART_INFO info{};
  info.barCount = 120;
  info.periodKind = 1;
  info.period = 60;
  ASSERT_EQ(chart.SetCodeInfoEX("cu2701", info), 1);
  host_.Deliver();
  CCanvas* canvas = View(chart)->GetActiveCanvas();
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(canvas->GetMainStock(), nullptr);
  CSubCanvas* mainPane = canvas->GetMainStock()->GetPriceChart()->GetSubCanvas();
  const int main = canvas->GetSubCanvasIndex(mainPane);
  ASSERT_EQ(canvas->GetSubCanvasCount(), 1);
  ASSERT_NE(canvas->AddSubCanvas(), nullptr);  // the panes share the height again
  // Redrawn and pumped so the new layout is in force before the heights are measured.
  canvas->RedrawAll();
  platform::test::PumpMessages();
  // The main pane may have either index, so the one that can be hidden is whichever is left.
  const int other = main == 0 ? 1 : 0;
  CSubCanvas* pane = canvas->GetSubCanvasAt(other);
  const int height = pane->GetPaneRect().Height(), mainHeight = mainPane->GetPaneRect().Height();
  // The pane needs some height to give away, or hiding it would change nothing to measure.
  ASSERT_GT(height, 10);

  struct Step {
    int index, flag;
    int hidden;  // the pane's state read back afterwards
    int paneHeight, mainPaneHeight;
  };
  // The steps run in order and each starts where the last one ended. With panes 150 and 450 high,
  // hiding the first gives 0 and 600; the three refused steps leave it so, and showing it brings
  // back 150 and 450.
  const Step steps[] = {
      {other, 1, 1, 0, mainHeight + height},
      {other, 1, 1, 0, mainHeight + height},  // hidden already: stays so
      {main, 1, 1, 0, mainHeight + height},   // the main pane does not hide
      {-1, 1, 1, 0, mainHeight + height},
      {canvas->GetSubCanvasCount(), 0, 1, 0, mainHeight + height},
      {other, 0, 0, height, mainHeight},
      {other, 7, 1, 0, mainHeight + height},  // any non-zero flag hides
      {other, 0, 0, height, mainHeight},
  };
  for (const Step& step : steps) {
    chart.SetHideSubCanvas(step.index, step.flag);
    EXPECT_EQ(chart.GetHideSubCanvas(other), step.hidden) << step.index << " " << step.flag;
    EXPECT_EQ(pane->GetPaneRect().Height(), step.paneHeight) << step.index << " " << step.flag;
    EXPECT_EQ(mainPane->GetPaneRect().Height(), step.mainPaneHeight) << step.index << " " << step.flag;
    EXPECT_EQ(chart.GetHideSubCanvas(main), 0);
  }
  // Indexes just outside the list on both sides answer "not hidden".
  EXPECT_EQ(chart.GetHideSubCanvas(-1), 0);
  EXPECT_EQ(chart.GetHideSubCanvas(canvas->GetSubCanvasCount()), 0);
}

// The scroll-bar mode of the active canvas and its view, outside the window modes.
TEST_F(SystemChartTest, TheScrollModeReachesTheActiveCanvasAndItsViewOutsideTheWindowModes) {
  const struct {
    int mode;
    bool taken;
  } cases[] = {{CHARTMODE_REALTIME, false}, {CHARTMODE_SIMULATION, false}, {CHARTMODE_HOST, true},
               {CHARTMODE_HOST_SIMPLE, true}, {CHARTMODE_SYNTHETIC, true}};
  for (const auto& c : cases) {
    CSystemChart chart;
    ASSERT_TRUE(Make(chart, c.mode)) << c.mode;
    // Made before there is a canvas in most modes; it must do no harm and must not be remembered.
    chart.SetActiveViewWndScrollMode(1);  // no canvas: nothing
    // Only makes a canvas where the mode did not bring one along.
    if (View(chart)->GetActiveCanvas() == nullptr) ASSERT_NE(View(chart)->CreateCanvas(1, 0), nullptr) << c.mode;
    CCanvas* canvas = View(chart)->GetActiveCanvas();
    ASSERT_NE(canvas, nullptr) << c.mode;
    // What the window modes have to keep through all three calls below.
    const int before = canvas->GetCanvasPropertyP()->etc.HScrollViewMode;
    // Ends with 0 after two other values, so going back to 0 is seen as a change and not mistaken
    // for the start value.
    for (int wanted : {1, 2, 0}) {
      chart.SetActiveViewWndScrollMode(wanted);
      const int expected = c.taken ? wanted : before;
      EXPECT_EQ(int32_t{canvas->GetCanvasPropertyP()->etc.HScrollViewMode}, expected) << c.mode << " " << wanted;
      // The view has to follow the canvas property; setting only one of the two would leave them
      // apart.
      EXPECT_EQ(canvas->GetViewWnd()->GetBorderMode(), expected) << c.mode << " " << wanted;
    }
    chart.DestroyWnd();
  }
}

// The receivers of price limits the chart control asks for: the series of every canvas whose
// code record has the market kind, by full code, each taking the limits through the first
// place of its receiver's table, where the control calls it.
TEST_F(SystemChartTest, SeriesMastersAreTheSeriesOfAMarketKindTakingTheirPriceLimits) {
  // Has one virtual function and so one place in its table. A call through it reaches the first
  // virtual function of whatever object it is pointed at, which ties the receiver to this order
  // and to these parameters: upper limit first, then lower.
  class LimitReceiver {  // the control's view of a receiver
   public:
    virtual void SetLimits(double dUpper, double dLower) = 0;
  };
  CSystemChart chart;
  CPtrArray entries;
  chart.GetStockMaster('0', &entries);
  EXPECT_EQ(entries.GetSize(), 0) << "no chart";
  ASSERT_TRUE(Make(chart, CHARTMODE_HOST));
  // A missing array is accepted and ignored.
  chart.GetStockMaster('0', nullptr);  // no array: nothing
  CHART_INFO info{};
  info.barCount = 60;
  info.periodKind = 1;
  info.period = 60;
  ASSERT_EQ(chart.SetCodeInfoEX("cu2701", info), 1);
  host_.Deliver();
  CCanvas* first = View(chart)->GetActiveCanvas();
  ASSERT_NE(first, nullptr);
  ASSERT_GT(chart.InsertRefCode("al2701", -1), 0);
  // An answer can lead to further requests, so delivery goes on until nothing is pending. The
  // bound of five keeps a chart that asks for ever from hanging the test.
  for (int i = 0; i < 5 && !host_.pending.empty(); ++i) host_.Deliver();
  CCanvas* second = View(chart)->CreateCanvas(1, 0);
  ASSERT_NE(second, nullptr);
  // A second canvas with a symbol of its own shows that the search covers all canvases and not
  // just the active one.
  ASSERT_TRUE(second->ChangeMainCode("rb2701"));
  for (int i = 0; i < 5 && !host_.pending.empty(); ++i) host_.Deliver();
  std::map<std::string, CStock*> series;  // by code
  for (CCanvas* canvas : {first, second}) {
    CObList* list = canvas->GetStockList();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      auto* stock = dynamic_cast<CStock*>(static_cast<CObject*>(list->GetNext(pos)));
      ASSERT_NE(stock, nullptr);
      // The code is a fixed field of 40 characters without a terminator, so its length is passed
      // along. The text before the first blank is the key.
      std::string code(stock->GetChartCodeTable()->fullCode, 40);
      series[code.substr(0, code.find(' '))] = stock;
    }
  }
  ASSERT_EQ(series.size(), 3u);
  ASSERT_EQ(series.count("al2701"), 1u);
  // The reference gets a market kind of its own; the other two keep '0'.
  series["al2701"]->GetChartCodeTable()->marketTime.marketKind = '5';

  // Kinds are characters, so the number 0 in the last case is not the kind '0' and finds nothing.
  const struct {
    int kind;
    std::vector<std::string> codes;
  } cases[] = {{'0', {"cu2701", "rb2701"}}, {'5', {"al2701"}}, {'7', {}}, {0, {}}};
  // Grows by 1.5 before each use, so every receiver gets limits of its own, starting with 101.5
  // and 81.5. A value left from an earlier call would not pass.
  double limit = 100.0;
  for (const auto& c : cases) {
    chart.GetStockMaster(c.kind, &entries);
    std::vector<std::string> codes;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
      // The records are made by the call and belong to the caller, who deletes each of them below.
      auto* entry = static_cast<STOCK_MASTER_RECORD*>(entries[i]);
      const std::string full(entry->fullCode, 40);
      const std::string code = full.substr(0, full.find(' '));
      codes.push_back(code);
      ASSERT_EQ(series.count(code), 1u) << full;
      CStock* stock = series[code];
      EXPECT_EQ(full, std::string(stock->GetChartCodeTable()->fullCode, 40)) << "the whole field";
      // The conversion gives the address of the base part within the stock, which can differ from
      // the address of the stock itself. The first place of the table is right only from there.
      EXPECT_EQ(entry->receiver, static_cast<_IFPriceMaster*>(stock));
      limit += 1.5;
      reinterpret_cast<LimitReceiver*>(entry->receiver)->SetLimits(limit, limit - 20.0);
      EXPECT_EQ(double{stock->GetPriceMaster().upperLimit}, limit) << code;
      EXPECT_EQ(double{stock->GetPriceMaster().lowerLimit}, limit - 20.0) << code;
      delete entry;
    }
    // The pointers are dead by now and the same array serves the next kind, so it has to be empty.
    entries.RemoveAll();
    // Sorted because the order in which the series are collected is not part of what is tested.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, c.codes) << c.kind;
  }
}

TEST_F(SystemChartTest, PictureOfARealTimeChartMadeThroughTheInterface) {
  CSystemChart chart;
  ASSERT_TRUE(Make(chart, CHARTMODE_REALTIME, CRect(0, 0, 1000, 700), 1));
  ASSERT_EQ(chart.SetCodeInfo("cu2701", 0, 0), 1);
  // Answers the request for the bars; the checks that follow need them.
  host_.Deliver();
  CCanvas* canvas = View(chart)->GetActiveCanvas();
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(canvas->GetMainStockObject(), nullptr);
  EXPECT_GT(canvas->GetMainStockObject()->GetMainStockDataCount(), 0);
  EXPECT_EQ(chart.GetStockCnt(), 1);
  CString code;
  chart.GetMainStockFullCode(code);
  EXPECT_NE(std::string(code).find("cu2701"), std::string::npos);
  PRICE_MASTER master{};
  chart.GetMainMaster(&master, canvas->GetSafeHwnd());
  const PRICE_MASTER expected = canvas->GetMainStockObject()->GetPriceMaster();
  EXPECT_EQ(std::memcmp(&master, &expected, sizeof master), 0);
  EXPECT_EQ(chart.IsUsedAccountPassword(nullptr), 0) << "no strategy";
  EXPECT_EQ(chart.IsExistSystem(), 0);

  platform::test::PumpMessages();
  parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(parent_.GetSafeHwnd(), (dir / "systemchart_realtime.png").string()));

  CPtrArray strategies;
  chart.GetSystemInfo(&strategies);
  // A null array is accepted and does nothing.
  chart.GetSystemInfo(nullptr);
  EXPECT_EQ(strategies.GetSize(), 0) << "no strategy on the chart";

  int close = 5, enable = 5;
  // With a chart both arguments are set, from 5 to 0. Without one they stay as they were and the
  // call answers 1.
  EXPECT_EQ(chart.GetCloseChart(close, enable), 0);
  EXPECT_EQ(close, 0);
  EXPECT_EQ(enable, 0) << "the bars have come";
  chart.SetInitMiniCanvas();  // the canvas goes, its pane stays for the next code
  EXPECT_EQ(View(chart)->GetCanvasCount(), 0);
  EXPECT_EQ(chart.GetSplitCanvasCnt(), 1);
  // The next code has to make a canvas again in the pane that stayed.
  EXPECT_EQ(chart.SetCodeInfo("IF2701", 0, 0), 1);
  EXPECT_EQ(View(chart)->GetCanvasCount(), 1);
}

// The tool bar's minute period, as the chart screen hands it over: the series asks for bars
// of that many minutes and the live ticks of the night session join them minute by minute.
TEST_F(SystemChartTest, TheToolBarsMinutePeriodGivesBarsOfThatManyMinutesToTheLiveTicks) {
  for (int minutes : {1, 3}) {  // five is the default
    SCOPED_TRACE(minutes);
    CSystemChart chart;
    ASSERT_TRUE(Make(chart, CHARTMODE_REALTIME, CRect(0, 0, 1000, 700), 1));
    ASSERT_EQ(chart.SetCodeInfo("cu2701", 0, 0), 1);
    host_.Deliver();
    // Drops the requests of the first symbol, so those found later come from the change of period.
    host_.requests.clear();
    chart.DirectChangePeriod(1, minutes);
    // Changing the period can take several requests in a row; ten rounds are the limit.
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) {
      host_.Deliver();
      platform::test::PumpMessages();
    }
    int kind = -1, period = -1;
    chart.GetCurrentPeriod(kind, period);
    EXPECT_EQ(kind, 1);
    // The period is given in minutes and answered in seconds: 3 becomes 180.
    EXPECT_EQ(period, minutes * 60);
    std::vector<int> minuteRequests;  // the periods of the intraday bar requests
    // Kind and period go into one number, so 3003 stands for kind 3 with period 3. Requests with
    // period kind 4 are left out.
    for (const auto& r : host_.requests)
      if (r.kind == REQKIND_BARS && r.bars.periodKind != 4) minuteRequests.push_back(r.bars.periodKind * 1000 + r.bars.period);
    // One entry exactly: a second request for the same bars would fail here too.
    EXPECT_EQ(minuteRequests, std::vector<int>{3000 + minutes}) << "minute bars (kind 3) of the period";

    CStockBase* stock = View(chart)->GetActiveCanvas()->GetMainStockObject();
    ASSERT_NE(stock, nullptr);
    // Taken before the ticks, so the bars they add can be counted from here and the prices start
    // at the last close.
    const int loaded = stock->GetMainStockDataCount();
    const double close = stock->GetTailStockData()->close;
    // Three periods of the next trading day's night session, two ticks a second, the price
    // moving every third tick.
    const int count = minutes * 60 * 3 * 2;
    uint32_t last = 0;
    // 360 ticks for one-minute bars and 1080 for three-minute bars, the last of them at
    // 21:08:59.5.
    for (int i = 0; i < count; ++i) {
      // Two ticks share a second, beginning at 21:00:00.
      const int s = 21 * 3600 + i / 2;
      UPDATECHART_DATA r{};
      std::memset(r.code, ' ', sizeof r.code);
      std::memcpy(r.code, "cu2701", 6);
      r.date = charttest::kTradingDate;
      // Hours, minutes and seconds followed by four digits for the fraction. Tick 3 falls in
      // second 75601, or 21:00:01, and its half second adds 5000: 2100015000. The times used here
      // stay below 2147483647, so the sum fits an int before the cast.
      r.time = last = static_cast<uint32_t>((s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60) * 10000 + i % 2 * 5000);
      // A night session belongs to the next trading day, so this date runs one ahead of the
      // calendar date above.
      r.tradeDate = charttest::kTradingDate + 1;
      // The price steps through 0, 10, 20 and 30 above the last close and starts again, changing
      // after every third tick. Tick 10 gives 10 / 3 = 3, hence 30.
      r.price = r.open = r.high = r.low = close + (i / 3 % 4) * 10;
      // The volume of the day grows by one with each tick, in step with the tick's own volume of
      // 1.
      r.volume = 100000 + i;
      r.tickVolume = 1;
      r.tradeCount = 1;
      r.barSequence = 1;
      UPDATE_DATA_HEADER header{0, 1, &r};
      chart.SetUpdateData(&header, kUpdateChartSize);
    }
    // The key of the last tick sent. Once the last bar carries it, all ticks before it have been
    // worked in as well.
    const LONGLONG newest = legacykit::MergeDateTime(charttest::kTradingDate, last);
    // Half a minute at most. The signed difference in the loop stays right when the tick counter
    // wraps round.
    const DWORD until = ::GetTickCount() + 30000;
    // The ticks join the bars while messages are handled, so the loop pumps until the newest one
    // has arrived, waiting up to five milliseconds a turn.
    while (stock->GetTailStockData()->secondKey != newest && static_cast<int>(::GetTickCount() - until) < 0) {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_SENDMESSAGE);
      platform::test::PumpMessages();
    }
    ASSERT_EQ(stock->GetTailStockData()->secondKey, newest);
    // Three periods of ticks make three new bars: none joins the last loaded bar and none opens a
    // fourth.
    ASSERT_EQ(stock->GetMainStockDataCount(), loaded + 3);
    for (int b = 0; b < 3; ++b) {
      const DATA_OBJECT& bar = stock->GetStockDynamicList()->GetAt(loaded + b);
      // The first key of a bar is the start of its period. With three minutes the bars begin at
      // 2100, 2103 and 2106, and the factor adds the seconds and the fraction as zeros.
      EXPECT_EQ(bar.firstKey, legacykit::MergeDateTime(charttest::kTradingDate, (2100 + b * minutes) * 1000000)) << b;
      // Two ticks a second fill a bar with 120 ticks a minute, or 360 for three minutes, so a tick
      // put into the neighbouring bar shows in both counts.
      EXPECT_EQ(bar.ticks, minutes * 60 * 2) << b;
    }
    chart.DestroyWnd();
  }
}

}  // namespace
}  // namespace charttests
