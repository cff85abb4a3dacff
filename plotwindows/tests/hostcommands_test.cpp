// The chart host's commands over a chart stand-in and a toolbar stand-in with
// the toolbar's control identifiers: split forms listed and applied, the idle update's enable
// rules, the symbol-chosen message, the click-command drag, the short-cut bar items, the
// restore question and the creation routine.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "hostfixture.h"
#include "platform/afxgdi.h"
#include "platform/testing/display.h"
#include "plotwindows/charttoolbar.h"
#include "plotwindows/module.h"
#include "widgetplus/buttons.h"
#include "symboltable/symboltable.h"

namespace fs = std::filesystem;

namespace hostcommandstest {

// Records what the commands ask of the chart; answers wait mode, series count and period.
class CommandChart : public hosttest::FakeChart {
 public:
  // The defaults describe an idle chart with one series of kind 4, the kind the period tests pair
  // with the day button, and a symbol load that succeeds. A case changes only the fields it is
  // about.
  LONG wait = 0, series = 1, kind = 4, period = 0, codeLoaded = 1;
  // Kept in call order, so comparing the whole vector also proves that nothing else was recorded.
  // SetCodeInfo, CanvasFormSaveNLoad and the three queries add no entry here.
  std::vector<std::string> calls;
  std::string splitForm, formName;
  // Stays -1 until CanvasFormSaveNLoad is called, which lets a case tell "never asked" from a real
  // mode.
  LONG formMode = -1;
  STDMETHOD(GetResponseWaitMode)() override { return wait; }
  STDMETHOD(GetStockCnt)() override { return series; }
  STDMETHOD(GetCurrentPeriod)(LONG* pKind, LONG* pPeriod) override {
    *pKind = kind;
    *pPeriod = period;
    return S_OK;
  }
  STDMETHOD(SetSplitForm)(LPSTR name) override {
    splitForm = name;
    calls.push_back("SetSplitForm");
    return S_OK;
  }
  STDMETHOD(SaveSplitForm)() override {
    calls.push_back("SaveSplitForm");
    return S_OK;
  }
  STDMETHOD(DeleteCanvas)() override {
    calls.push_back("DeleteCanvas");
    return S_OK;
  }
  STDMETHOD(StartDragBtn)(LONG k) override {
    calls.push_back("StartDragBtn " + std::to_string(k));
    return S_OK;
  }
  // Ignores its arguments and answers codeLoaded, so setting that field to 0 plays a symbol that
  // fails to load.
  STDMETHOD(SetCodeInfo)(LPSTR, LONG, LONG) override { return codeLoaded; }
  STDMETHOD(DirectChangePeriod)(LONG k, LONG p) override {
    calls.push_back("DirectChangePeriod " + std::to_string(k) + " " + std::to_string(p));
    return S_OK;
  }
  STDMETHOD(SelectIndicator)() override {
    calls.push_back("SelectIndicator");
    return S_OK;
  }
  STDMETHOD(SetSwitchChartSize)() override {
    calls.push_back("SetSwitchChartSize");
    return S_OK;
  }
  STDMETHOD(CanvasFormSaveNLoad)(LPSTR name, LONG mode) override {
    formName = name;
    formMode = mode;
    return S_OK;
  }
};

// A toolbar stand-in: a child window holding buttons with the toolbar's identifiers.
class CommandToolBar : public CWnd {
 public:
  // Creates the bar, then one push button per identifier. Returns false at the first window that
  // can't be created; buttons made before that stay in the vector and go with the bar.
  bool Make(CWnd* pParent, std::initializer_list<UINT> ids) {
    if (!Create(AfxRegisterWndClass(0), "toolbar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 28), pParent, 77))
      return false;
    int x = 0;
    for (UINT id : ids) {
      auto button = std::make_unique<CButton>();
      if (!button->Create("b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(x, 0, x + 20, 24), this, id)) return false;
      // Buttons are 20 wide and step by 22, so they never overlap: the third one starts at x = 44.
      x += 22;
      // The vector owns the button objects for as long as the bar lives. An MFC window object that
      // is destroyed takes its window with it, so letting the pointer lapse here would remove the
      // button.
      buttons.push_back(std::move(button));
    }
    return true;
  }
  // The identifier must be one that was passed to Make, because the looked-up window is used
  // without a null check.
  BOOL Enabled(UINT id) { return GetDlgItem(static_cast<int>(id))->IsWindowEnabled(); }
  std::vector<std::unique_ptr<CButton>> buttons;
};

// A host that can be given either toolbar and that answers the basic-form question itself. The
// using declaration opens ToolBarMinutePeriod to the tests. Add at most one toolbar per host: both
// methods overwrite m_pToolBar without freeing what it held.
class CommandHost : public hosttest::BareHost {
 public:
  using CTivChartBase::ToolBarMinutePeriod;
  // The toolbar goes with the host (the base destroys and deletes it).
  CommandToolBar* AddToolBar(std::initializer_list<UINT> ids) {
    auto* bar = new CommandToolBar;
    // The host takes ownership only once the bar is complete, so a bar that failed is deleted
    // here.
    if (!bar->Make(this, ids)) {
      delete bar;
      return nullptr;
    }
    m_pToolBar = bar;
    return bar;
  }
  // The chart control toolbar with those flag words.
  CTivChartControlToolBar* AddChartToolBar(int nFlagsA, int nFlagsB, int nGridOption = 0) {
    auto* bar = new CTivChartControlToolBar;
    // Here the host owns the bar before it is created, so the failure path below returns null
    // without deleting it; deleting it there as well would free it twice.
    m_pToolBar = bar;
    if (!bar->CreateToolBar(this, nFlagsA, nFlagsB, 0, nullptr, 1, nGridOption, 0, 0)) return nullptr;
    return bar;
  }
  // Gives a recognisable name for mode 0 only. A test that finds "TestKindForm" in the chart
  // therefore knows that the host asked with mode 0.
  void TivGetBasicChartForm(CString& strPath, int nMode, int& nResult) override {
    strPath = nMode == 0 ? "TestKindForm" : "other";
    nResult = 1;
  }
};

class HostCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::StartProgram();
    ASSERT_TRUE(IsPlotwindowsReady());
  }
  // Runs after failed cases too. Pending messages are handled first, then the old working
  // directory comes back before the temporary folder is removed, so that the process isn't left
  // standing in a deleted directory. Both members stay empty in cases that never call
  // EnterTempFolder.
  void TearDown() override {
    platform::test::PumpMessages();
    if (!previous_.empty()) SetCurrentDirectory(previous_.c_str());
    if (!folder_.empty()) fs::remove_all(folder_);
  }
  // Moves the process into a fresh folder of its own. Returns void because the ASSERT macros need
  // that.
  void EnterTempFolder() {
    char previous[MAX_PATH] = {};
    GetCurrentDirectory(MAX_PATH, previous);
    // Stored before anything can fail, so TearDown can go back however far this gets.
    previous_ = previous;
    char folder[] = "/tmp/hostcommandsXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    // Recorded before the directory change, so the folder is removed even if that change fails.
    folder_ = folder;
    ASSERT_TRUE(SetCurrentDirectory(folder_.c_str()));
  }
  std::string previous_, folder_;
};

}  // namespace hostcommandstest

namespace hostcommandstest {
// True when the focus is on the window or on any window inside it. The second part matters for a
// combo box, whose inner edit control can be the one that holds the focus. No focus at all gives
// false.
bool HasFocus(CWnd* pWnd) {
  const HWND focus = ::GetFocus();
  return focus != nullptr && (focus == pWnd->GetSafeHwnd() || ::IsChild(pWnd->GetSafeHwnd(), focus));
}
}  // namespace hostcommandstest

using hostcommandstest::CommandChart;
using hostcommandstest::HasFocus;
using hostcommandstest::CommandHost;
using hostcommandstest::HostCommandsTest;

// Follows split forms from the folder listing, through the menu built from it, to the chart call
// made for a chosen item.
TEST_F(HostCommandsTest, SplitFormsAreListedInByteOrderAndTheChosenOneIsHandedToTheChart) {
  CommandHost host;
  ASSERT_TRUE(hosttest::MakeHost(host)) << "made before leaving the program folder (labctl is loaded from it)";
  EnterTempFolder();
  // A directory with the form extension, which the listing must leave out. Creating it also
  // creates the parent folders that the files below need.
  fs::create_directories(fs::path(folder_) / "Data" / "ChartForm" / "sub.chf");
  for (const char* name : {"b.chf", "A.chf", "a.chf", "note.txt"})
    std::ofstream(fs::path(folder_) / "Data" / "ChartForm" / name) << "form";

  CStringArray names;
  CTivChartBase::ListSplitForms(names);
  // Five entries exist, but note.txt has the wrong extension and sub.chf is a directory, so three
  // remain. Byte order puts "A" (65) before "a" (97) before "b" (98); an order that ignores case
  // would not fix the first two.
  ASSERT_EQ(names.GetSize(), 3);
  EXPECT_STREQ(names[0], "A");
  EXPECT_STREQ(names[1], "a");
  EXPECT_STREQ(names[2], "b");

  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(767)) << "SplitSelect";
  CMenu* sub = menu.GetSubMenu(0);
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->GetMenuItemCount(), 2u) << "a separator and the save item";
  // The names go in ahead of the existing items: identifiers 1 to 3 at positions 0 to 2, the
  // separator at 3 and the save item at 4.
  CTivChartBase::FillSplitFormMenu(sub, names);
  ASSERT_EQ(sub->GetMenuItemCount(), 5u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sub->GetMenuItemID(i), static_cast<UINT>(i + 1));
  EXPECT_EQ(sub->GetMenuItemID(4), 32961u);
  CString text;
  sub->GetMenuString(4, text, MF_BYPOSITION);
  EXPECT_STREQ(text, "保存当前拆分界面");

  CommandChart chart;
  host.UseChart(&chart);
  // Menu identifiers count from 1, so choice 2 is names[1], "a". The host reads the name back from
  // the menu it is given and adds the folder and the extension.
  host.ApplySplitFormChoice(sub, 2);
  ASSERT_EQ(chart.calls, std::vector<std::string>{"SetSplitForm"});
  EXPECT_EQ(chart.splitForm, std::string(CTivChartBase::SplitFormFolder()) + "a.chf");
  EXPECT_EQ(std::string(CTivChartBase::SplitFormPath("a")), chart.splitForm);
  EXPECT_NE(chart.splitForm.find("\\Data\\ChartForm\\a.chf"), std::string::npos);
  // The save item has its own identifier, outside the run used for names, and leads to
  // SaveSplitForm.
  host.ApplySplitFormChoice(sub, 32961);
  EXPECT_EQ(chart.calls.back(), "SaveSplitForm");
  host.ApplySplitFormChoice(sub, 0);
  EXPECT_EQ(chart.calls.size(), 2u) << "no choice does nothing";
  // The chart is a local declared after the host, so it is destroyed first. Destroying the window
  // here ends its messages while the chart still exists; the other cases close the same way.
  host.DestroyWindow();
}

// The temporary folder is empty, so there is no Data/ChartForm below it. The listing must come
// back empty rather than fail.
TEST_F(HostCommandsTest, AMissingSplitFormFolderListsNothing) {
  EnterTempFolder();
  CStringArray names;
  CTivChartBase::ListSplitForms(names);
  EXPECT_EQ(names.GetSize(), 0);
}

TEST_F(HostCommandsTest, TheIdleUpdateEnablesTheToolbarControlsByTheChartsState) {
  CommandHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  CommandChart chart;
  host.UseChart(&chart);
  auto* bar = host.AddToolBar({1001, 1005, 1011, 1013, 1020, 1022, 1023, 1031, 1033, 1034, 1035, 1036, 1041, 1044,
                               1051, 1071, 1072});
  ASSERT_NE(bar, nullptr);

  // A tick chart of period 5: add-symbol disabled; of period 10 it follows E.
  chart.kind = 0;
  chart.period = 5;
  chart.series = 2;
  EXPECT_EQ(host.SendMessage(WM_IDLEUPDATECMDUI, 0, 0), 1);
  EXPECT_EQ(CTivChartBase::GetToolEnableFlag(), 1);
  EXPECT_FALSE(bar->Enabled(1013));
  EXPECT_TRUE(bar->Enabled(1033));
  chart.period = 10;
  host.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  EXPECT_TRUE(bar->Enabled(1013));
  // Only the series count changes from the state before, in which 2 series left the button
  // enabled.
  chart.series = 100;
  host.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  EXPECT_FALSE(bar->Enabled(1013)) << "100 series";

  // While the chart waits: period, indicator, add-symbol buttons and the symbol selector are
  // disabled; the optimisation and portfolio buttons stay enabled.
  chart.series = 2;
  // Series and period are back at values that enabled 1013 above, so waiting is the only reason
  // left for the buttons to be disabled.
  chart.wait = 1;
  host.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  EXPECT_EQ(CTivChartBase::GetToolEnableFlag(), 0);
  for (UINT id : {1001u, 1005u, 1011u, 1013u, 1031u, 1033u, 1034u, 1035u, 1036u, 1041u, 1044u, 1051u, 1071u, 1072u})
    EXPECT_FALSE(bar->Enabled(id)) << id;
  EXPECT_TRUE(bar->Enabled(1022));
  EXPECT_TRUE(bar->Enabled(1023));
  // 1020 depends on whether a series is held and not on waiting; the next state, with no series,
  // disables it.
  EXPECT_TRUE(bar->Enabled(1020)) << "series held";

  // Without a series nothing but the chart-object buttons.
  chart.wait = 0;
  chart.series = 0;
  host.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  EXPECT_FALSE(bar->Enabled(1020));
  // The symbol selector must remain usable on an empty chart, while the period button 1033 must
  // not.
  EXPECT_TRUE(bar->Enabled(1011));
  EXPECT_TRUE(bar->Enabled(1051));
  EXPECT_FALSE(bar->Enabled(1033));
  host.DestroyWindow();
}

// The two updates work as a pair: the first disables the selector that holds the focus, the second
// enables it and must hand the focus back.
TEST_F(HostCommandsTest, ASymbolSelectorThatLostTheFocusWhenDisabledGetsItBack) {
  CommandHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  CommandChart chart;
  host.UseChart(&chart);
  auto* bar = host.AddToolBar({1011});
  ASSERT_NE(bar, nullptr);
  CWnd* selector = bar->GetDlgItem(1011);
  // The parent is activated first, since keyboard focus belongs to a window inside the active
  // top-level window.
  host.GetParent()->SetActiveWindow();
  selector->SetFocus();
  ASSERT_EQ(::GetFocus(), selector->GetSafeHwnd()) << "the selector did not take the focus";
  chart.wait = 1;
  host.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  EXPECT_FALSE(bar->Enabled(1011));
  chart.wait = 0;
  host.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  EXPECT_TRUE(bar->Enabled(1011));
  EXPECT_EQ(::GetFocus(), selector->GetSafeHwnd());
  host.DestroyWindow();
}

TEST_F(HostCommandsTest, AMinuteChartOf300SecondsShows5UnlessTheUserIsTyping) {
  CommandHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  CommandChart chart;
  host.UseChart(&chart);
  CTivChartControlToolBar* bar = host.AddChartToolBar(CHARTBAR_A_MINUTE | CHARTBAR_A_TICK, 0);
  ASSERT_NE(bar, nullptr);
  CWnd* combo = bar->GetDlgItem(kChartCmdMinutePeriod);
  ASSERT_NE(combo, nullptr);
  // Starts from a value other than the expected one, so the 5 read below can only come from the
  // update.
  bar->SetMinPeriod(1);
  chart.kind = 1;
  // The chart reports minute periods in seconds and the toolbar shows minutes: 300 / 60 = 5.
  chart.period = 300;
  host.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  EXPECT_EQ(bar->GetMinPeriod(), 5);
  EXPECT_EQ(host.ToolBarMinutePeriod(), 5) << "the command 1031 passes it";
  host.SendMessage(WM_COMMAND, kChartCmdMinute, 0);
  EXPECT_EQ(chart.calls.back(), "DirectChangePeriod 1 5");

  // A tick chart of 30 ticks: the tick combo follows, the minute combo keeps its value.
  chart.kind = 0;
  chart.period = 30;
  // The update writes only to the combo of the chart's own kind. A tick period is taken as it is,
  // with no division.
  host.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  EXPECT_EQ(bar->GetTickPeriod(), 30);
  EXPECT_EQ(bar->GetMinPeriod(), 5);
  host.SendMessage(WM_COMMAND, kChartCmdTick, 0);
  EXPECT_EQ(chart.calls.back(), "DirectChangePeriod 0 30");

  // Back to the minute kind before the typing check; on a tick chart the minute combo would stay
  // at 5 whatever had the focus.
  chart.kind = 1;
  chart.period = 300;
  host.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  combo->SetFocus();
  ASSERT_TRUE(HasFocus(combo)) << "the combo did not take the focus";
  // 600 seconds would show as 10, but the update must not overwrite the combo while it has the
  // focus.
  chart.period = 600;
  host.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  EXPECT_EQ(bar->GetMinPeriod(), 5) << "the user is typing";
  // The chart state is unchanged; moving the focus away is enough for the next update to bring in
  // the 10.
  host.SetFocus();
  host.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  EXPECT_EQ(bar->GetMinPeriod(), 10);
  host.DestroyWindow();
}

TEST_F(HostCommandsTest, TheIdleUpdatePressesThePeriodButtonOfTheChartsPeriod) {
  CommandHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  CommandChart chart;
  host.UseChart(&chart);
  CTivChartControlToolBar* bar = host.AddChartToolBar(
      CHARTBAR_A_MINUTE | CHARTBAR_A_DAY | CHARTBAR_A_WEEK | CHARTBAR_A_MONTH | CHARTBAR_A_TICK, 0);
  ASSERT_NE(bar, nullptr);
  // Gives null both for a missing control and for one of another class. The loop below checks all
  // five, so later uses need no check of their own.
  auto button = [&](UINT nID) { return dynamic_cast<CXTRollOverButton*>(bar->GetDlgItem(static_cast<int>(nID))); };
  const UINT periodButtons[] = {kChartCmdTick, kChartCmdMinute, kChartCmdDay, kChartCmdWeek, kChartCmdMonth};
  for (UINT id : periodButtons) ASSERT_NE(button(id), nullptr) << id;
  // One chart state and the toolbar look expected for it.
  struct Case {
    LONG wait, series, kind, period;
    UINT pressed;  // 0: none
    UINT bitmap;   // of the pressed button
    int barKind;   // what the toolbar answers as its period kind
  };
  // The waiting row and the no-series row repeat the first row's kind and period, so the changed
  // field alone explains why no button is pressed. The 30-second row shows that a minute-kind
  // chart needs at least a full minute to press the button.
  const Case cases[] = {
      {0, 1, 4, 0, kChartCmdDay, 803, 4},       {0, 1, 3, 0, kChartCmdWeek, 801, 3},
      {0, 1, 2, 0, kChartCmdMonth, 802, 2},     {0, 1, 1, 300, kChartCmdMinute, 799, 1},
      {0, 1, 0, 10, kChartCmdTick, 800, 0},     {0, 1, 1, 30, 0, 0, -1},  // under a minute
      {1, 1, 4, 0, 0, 0, -1},                   {0, 0, 4, 0, 0, 0, -1},   // waiting; no series
  };
  for (const Case& c : cases) {
    chart.wait = c.wait;
    chart.series = c.series;
    chart.kind = c.kind;
    chart.period = c.period;
    host.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
    // Checks all five buttons in each state, so a button left pressed from the row before is
    // caught too.
    for (UINT id : periodButtons) EXPECT_EQ(button(id)->GetNewCheck() != FALSE, id == c.pressed) << id << " of kind " << c.kind;
    if (c.pressed != 0) EXPECT_EQ(static_cast<UINT>(button(c.pressed)->GetCurrentBitmapID()), c.bitmap);
    // Neither -2 is an expected answer, so a kind that GetPeriodInfo left unwritten would fail; -1
    // is its answer when no button is pressed.
    int kind = -2, value = -2;
    bar->GetPeriodInfo(kind, value);
    EXPECT_EQ(kind, c.barKind) << "kind " << c.kind;
  }
  EXPECT_EQ(static_cast<UINT>(button(kChartCmdDay)->GetCurrentBitmapID()), 9246u) << "back to the normal image";

  // A click on a period button reaches the host through the toolbar.
  chart.calls.clear();
  // Built the way a button reports a click to its parent, with the notification code in the high
  // word and the button's handle as the second parameter. It is sent to the bar, so it reaches the
  // chart only if the bar passes it on.
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(kChartCmdDay, BN_CLICKED), reinterpret_cast<LPARAM>(button(kChartCmdDay)->GetSafeHwnd()));
  const std::vector<std::string> clicked{"DirectChangePeriod 4 0"};
  EXPECT_EQ(chart.calls, clicked);
  host.DestroyWindow();
}

// The command changes the grid and the bar's height at once, 28 to 72 and back; the button images
// change only with the next idle update, which is why one is sent before each image check.
TEST_F(HostCommandsTest, ThePriceGridButtonTogglesTheToolbarsGridAndTheImagesFollow) {
  CommandHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  CommandChart chart;
  host.UseChart(&chart);
  CTivChartControlToolBar* bar = host.AddChartToolBar(CHARTBAR_A_DAY, CHARTBAR_B_SHORTCUT, 1);
  ASSERT_NE(bar, nullptr);
  CRect barRect;
  bar->GetWindowRect(&barRect);
  EXPECT_EQ(barRect.Height(), 28);

  // The grid button's command: the grid comes below the line and the chart re-lays itself out.
  host.SendMessage(WM_COMMAND, kChartCmdPriceGrid, 0);
  ASSERT_NE(bar->GetSiseGridWindow(), nullptr);
  bar->GetWindowRect(&barRect);
  EXPECT_EQ(barRect.Height(), 72);
  EXPECT_EQ(chart.calls.back(), "SetSwitchChartSize");
  host.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  auto* gridButton = dynamic_cast<CXTRollOverButton*>(bar->GetDlgItem(kChartCmdPriceGrid));
  ASSERT_NE(gridButton, nullptr);
  EXPECT_EQ(gridButton->GetCurrentBitmapID(), 959);
  auto* shortcut = dynamic_cast<CXTRollOverButton*>(bar->GetDlgItem(kChartCmdShortcutBar));
  ASSERT_NE(shortcut, nullptr);
  EXPECT_EQ(shortcut->GetCurrentBitmapID(), 862) << "the chart's short-cut bar state 0";
  host.SendMessage(WM_COMMAND, kChartCmdPriceGrid, 0);
  EXPECT_EQ(bar->GetSiseGridWindow(), nullptr);
  bar->GetWindowRect(&barRect);
  EXPECT_EQ(barRect.Height(), 28);
  host.SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  // The same button object is used after both toggles: the command adds and removes the grid
  // window but leaves the button in place.
  EXPECT_EQ(gridButton->GetCurrentBitmapID(), 960);
  host.DestroyWindow();
}

// Sends seven commands and expects five calls. No toolbar is added here, and the tick command 1036
// then passes a period of 1.
TEST_F(HostCommandsTest, CommandsReachTheChart) {
  CommandHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  CommandChart chart;
  host.UseChart(&chart);
  host.SendMessage(WM_COMMAND, 1033, 0);
  host.SendMessage(WM_COMMAND, 1034, 0);
  host.SendMessage(WM_COMMAND, 1035, 0);
  host.SendMessage(WM_COMMAND, 1036, 0);
  // The same command is sent without and then with a series; the single SelectIndicator in the
  // expected list belongs to the second.
  chart.series = 0;
  host.SendMessage(WM_COMMAND, 1041, 0);
  chart.series = 1;
  host.SendMessage(WM_COMMAND, 1041, 0);
  host.SendMessage(WM_COMMAND, 1091, 0);
  const std::vector<std::string> expected{"DirectChangePeriod 4 0", "DirectChangePeriod 3 0", "DirectChangePeriod 2 0",
                                          "DirectChangePeriod 0 1", "SelectIndicator"};
  EXPECT_EQ(chart.calls, expected) << "the indicator only with a series; 1091 nothing";
  host.DestroyWindow();
}

TEST_F(HostCommandsTest, TheRestoreQuestionConfirmedLoadsTheKindsForm) {
  CommandHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  CommandChart chart;
  host.UseChart(&chart);
  auto& frame = hosttest::Frame();
  // The frame is shared by the cases of this process, so boxes recorded earlier have to be cleared
  // before counting.
  frame.boxes.clear();
  frame.nAnswer = IDNO;
  host.SendMessage(WM_COMMAND, 1005, 0);
  ASSERT_EQ(frame.boxes.size(), 1u);
  EXPECT_EQ(frame.boxes[0].stringId, 60374u);
  EXPECT_EQ(frame.boxes[0].style, 36u);
  EXPECT_EQ(frame.boxes[0].text, "是否删除所有图表还原为默认值?");
  EXPECT_EQ(chart.formMode, -1) << "not confirmed";
  frame.nAnswer = IDYES;
  // On yes the host fetches the form name through TivGetBasicChartForm and passes it to
  // CanvasFormSaveNLoad with mode 1.
  host.SendMessage(WM_COMMAND, 1005, 0);
  EXPECT_EQ(chart.formName, "TestKindForm");
  EXPECT_EQ(chart.formMode, 1);
  // The prepared answer is still yes, so the empty list shows that the question itself was
  // skipped, not that it was declined.
  chart.wait = 1;
  frame.boxes.clear();
  host.SendMessage(WM_COMMAND, 1005, 0);
  EXPECT_TRUE(frame.boxes.empty()) << "not while the chart waits";
  host.DestroyWindow();
}

namespace hostcommandstest {
// Lies in the range from WM_APP up, which Windows leaves to applications, so no system message
// shares the number.
constexpr UINT kPressKeys = WM_APP + 77;
}  // namespace hostcommandstest

// The restore question in a real message box: its modal loop runs and synthetic keys answer
// it ("n" for no, Enter for the default yes).
TEST_F(HostCommandsTest, TheRestoreQuestionRunsItsModalLoop) {
  CommandHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  CommandChart chart;
  host.UseChart(&chart);
  auto& frame = hosttest::Frame();
  std::string keys;
  std::vector<std::string> texts;
  // Captures keys by reference, so it uses the value set just before each command, not the one at
  // registration.
  frame.Answer(hostcommandstest::kPressKeys, [&](WPARAM, LPARAM) -> LRESULT {
    if (keys == "n")
      platform::test::InjectText("n");
    else
      platform::test::InjectKeyPress(VK_RETURN);
    return 0;
  });
  frame.Answer(WM_TIV_SHOW_MESSAGE, [&](WPARAM wParam, LPARAM) -> LRESULT {
    const auto* info = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
    CString text;
    // A literal text takes precedence; without one the text comes from the string resource.
    if (info->lpszText != nullptr)
      text = info->lpszText;
    else
      text.LoadString(info->nStringID);
    texts.push_back(text.GetString());
    // Must be posted, and before the box opens: MessageBox doesn't return until it is answered,
    // and its own loop then picks this message up. Sent directly, the keys would be pressed before
    // there was a box to receive them.
    frame.PostMessage(hostcommandstest::kPressKeys, 0, 0);
    return ::MessageBox(frame.GetSafeHwnd(), text, "question", info->nStyle);
  });
  keys = "n";
  host.SendMessage(WM_COMMAND, 1005, 0);
  EXPECT_EQ(chart.formMode, -1) << "answered no";
  keys = "enter";
  host.SendMessage(WM_COMMAND, 1005, 0);
  EXPECT_EQ(chart.formName, "TestKindForm");
  EXPECT_EQ(chart.formMode, 1);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "是否删除所有图表还原为默认值?");
  // Back to recorded boxes answered nAnswer for the cases that follow in this process.
  frame.Answer(WM_TIV_SHOW_MESSAGE, [&frame](WPARAM wParam, LPARAM) -> LRESULT {
    const auto* info = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
    CString text;
    if (info->lpszText != nullptr)
      text = info->lpszText;
    else
      text.LoadString(info->nStringID);
    frame.boxes.push_back({text.GetString(), "", info->pOwner ? info->pOwner->GetSafeHwnd() : nullptr,
                           info->pOwner != nullptr, info->nStyle, info->nStringID, info->nSuppressible});
    return frame.nAnswer;
  });
  host.DestroyWindow();
}

TEST_F(HostCommandsTest, SymbolChosenAndClickCommands) {
  CommandHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  CommandChart chart;
  host.UseChart(&chart);
  // A null record means that no symbol was chosen: the host clears the chart with DeleteCanvas and
  // still answers 1.
  EXPECT_EQ(host.SendMessage(WM_CODE_SELECTED, 0, 0), 1);
  EXPECT_EQ(chart.calls, std::vector<std::string>{"DeleteCanvas"});

  CODE_TABLE record{};
  std::strcpy(record.szCode, "cu2701");
  std::strcpy(record.szExchangeId, "SHFE");
  record.cInstKind = '4';
  EXPECT_EQ(host.SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(&record), 0), 1);
  // Only the instrument kind differs from the accepted record above, so the 0 is the refusal of
  // kind 'D'.
  record.cInstKind = 'D';
  EXPECT_EQ(host.SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(&record), 0), 0);
  chart.codeLoaded = 0;
  // Restores the accepted kind, so the remaining reason for a 0 is the failed load.
  record.cInstKind = '4';
  EXPECT_EQ(host.SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(&record), 0), 0) << "not loaded";

  EXPECT_EQ(host.SendMessage(WM_TIV_CHART_CLICK_COMMAND, 1002, 0), 1);
  EXPECT_EQ(host.SendMessage(WM_TIV_CHART_CLICK_COMMAND, 1001, 0), 1);
  EXPECT_EQ(chart.calls.back(), "StartDragBtn 0");
  // The two entries are DeleteCanvas and StartDragBtn. Click command 1002 was answered with 1 but
  // asked nothing of the chart that is recorded.
  EXPECT_EQ(chart.calls.size(), 2u);
  host.DestroyWindow();
}

TEST_F(HostCommandsTest, ShortcutBarItems) {
  CommandHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  for (int mode : {0, 1}) {
    CHART_MENU_ITEM_LIST list{};
    // Preset to a value that is not an answer, to prove that the call writes 0 and doesn't just
    // leave the field alone.
    list.bHasBar = 7;
    host.TivGetMenuItemList(&list, mode);
    EXPECT_EQ(list.bHasBar, 0) << "no short-cut bar button";
    EXPECT_EQ(list.arItems.GetSize(), 0);
  }
  // A bar with button 1073 is what turns the answer to 1. Mode 0 then reports only that, while
  // mode 1 also fills in the items.
  ASSERT_NE(host.AddToolBar({1073}), nullptr);
  CHART_MENU_ITEM_LIST none{};
  host.TivGetMenuItemList(&none, 0);
  EXPECT_EQ(none.bHasBar, 1);
  EXPECT_EQ(none.arItems.GetSize(), 0) << "mode 0";
  CHART_MENU_ITEM_LIST list{};
  host.TivGetMenuItemList(&list, 1);
  EXPECT_EQ(list.bHasBar, 1);
  std::vector<int> kinds;
  for (INT_PTR i = 0; i < list.arItems.GetSize(); ++i) {
    // The array holds plain pointers, so whoever asked for the list owns the items and must delete
    // each one.
    auto* item = static_cast<CHART_MENU_ITEM*>(list.arItems[i]);
    EXPECT_EQ(item->nLength, 0);
    EXPECT_EQ(item->pszText, nullptr) << "the chart frees the caption";
    kinds.push_back(item->nKind);
    delete item;
  }
  // The base's capability word 0xF0 has bit 8 clear: the whole list.
  ASSERT_GE(kinds.size(), 8u);
  // The first six and the last two kinds are fixed, and the size check above keeps the two groups
  // from overlapping. Whatever lies between them is left open.
  const std::vector<int> head(kinds.begin(), kinds.begin() + 6);
  EXPECT_EQ(head, (std::vector<int>{1, 2, 4, 8, 16, 32}));
  EXPECT_EQ(kinds[kinds.size() - 2], 64);
  EXPECT_EQ(kinds.back(), 128);
  host.DestroyWindow();
}

// Calls CreateChartHost directly instead of going through MakeHost, and checks that the given
// control identifier ends up on the window.
TEST_F(HostCommandsTest, TheCreationRoutineKeepsTheLinkWindow) {
  CommandHost host;
  CommandChart chart;
  EXPECT_EQ(host.CreateChartHost(WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, &hosttest::Screen(), 1234, nullptr), 1);
  EXPECT_EQ(host.GetDlgCtrlID(), 1234);
  host.UseChart(&chart);
  host.TivSendLinkRequest(1, 2.5) /* no link window: nothing */;
  host.DestroyWindow();
}
