// The chart window inside test dock screens: the order manager of the process, what the
// chart kind decides, the signal hand-over, the password-check answer, system actions,
// watch lists and the automatic chart form.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "basekit/chart_messages.h"
#include "dock.h"
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "hostfixture.h"
#include "platform/testing/display.h"
#include "plotwindows/chartwindow.h"
#include "plotwindows/module.h"
#include "plotwindows/systemorderman.h"
#include "stratengine/signals.h"
#include "symboltable/symboltable.h"

namespace fs = std::filesystem;

namespace chartwindowtest {

// A dock screen that carries what a strategy chart screen gives its chart window.
class TestChartScreen : public CScreenBase, public CChartScreenOptions {
 public:
  // The kind is set here, before the window exists, because a chart window created in this screen
  // already acts on it: a real-time kind makes the order manager during that creation.
  TestChartScreen(int nKind, int nScreenID = 6001, UINT nTR = 6001, int bPriceGrid = 0)
      : CScreenBase(nScreenID), m_bPriceGrid(bPriceGrid) {
    m_nChartKind = nKind;
    m_nScreenTR = nTR;
  }
  int IsShowPriceGrid() const override { return m_bPriceGrid; }
  // Sets the screen's own pointer and tells the station nothing. A test that uses it takes the
  // pointer back with nullptr before the screen goes.
  void PutOnStation(CDockStation* pStation) { m_pDockStation = pStation; }
  bool Make() {
    return CreateEx(0, AfxRegisterWndClass(0), "strategy chart", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                    CRect(0, 0, 800, 500), nullptr, 0) != FALSE;
  }
  // Leaves the object alone when its window is gone, since the tests keep their screens on the
  // stack or as members.
  void PostNcDestroy() override {}

 private:
  int m_bPriceGrid;
};

// The chart window with a chart object a test may swap in.
template <class Base>
class Swappable : public Base {
 public:
  // The first call keeps the chart the window started with; a later call replaces the current one
  // without losing it. The window does not own pChart, so the caller must keep it alive while the
  // window may call it.
  void UseChart(ITivATLChart* pChart) {
    if (m_pReal == nullptr) m_pReal = this->m_pChart;
    this->m_pChart = pChart;
  }
  // Runs before the destructor of Base, which therefore finds its own chart again and not one that
  // belongs to a test.
  ~Swappable() override {
    if (m_pReal != nullptr) this->m_pChart = m_pReal;
  }
  bool Make(CWnd& parent) {
    return this->Create(AfxRegisterWndClass(0), "chart window", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                        CRect(0, 0, 800, 500), &parent, 0) != FALSE;
  }

 private:
  ITivATLChart* m_pReal = nullptr;
};
using TestChartWindow = Swappable<CTivChartWindow>;
using TestSpotWindow = Swappable<CTivSpotChartWindow>;

// A chart object that records what the chart window tells it.
class WindowChartRecorder : public hosttest::FakeChart {
 public:
  LONG stocks = 0;
  CString basicFormPath;
  std::vector<std::pair<LONG, std::string>> passwordStatus;
  std::vector<std::pair<LONG, LONG>> systemActions;
  std::vector<std::string> savedForms;
  std::vector<std::pair<LONG_PTR, LONG>> groups;
  std::vector<std::string> groupCodes;
  STDMETHOD(GetStockCnt)() override { return stocks; }
  // The number is the address of the caller's CString, and the path is written through it. An
  // empty basicFormPath plays a chart that has no form file.
  STDMETHOD(GetFullPathBasicChtForm)(LONG_PTR pPath) override {
    *reinterpret_cast<CString*>(pPath) = basicFormPath;
    return S_OK;
  }
  STDMETHOD(SetPasswordStatus)(LONG nStatus, LPSTR strMsg) override {
    passwordStatus.emplace_back(nStatus, strMsg ? strMsg : "");
    return S_OK;
  }
  STDMETHOD(SetSystemAction)(LONG lAction, LONG hWnd) override {
    systemActions.emplace_back(lAction, hWnd);
    return S_OK;
  }
  STDMETHOD(CanvasFormSaveNLoad)(LPSTR strName, LONG) override {
    savedForms.emplace_back(strName);
    return S_OK;
  }
  // The pointer is kept as a plain number because the caller may delete the group after the call,
  // so the symbols are copied out here. The code is a field of 40 characters read by length, the
  // name a zero-ended string. A null group is recorded without symbols.
  STDMETHOD(ReceiveInterestItemsByGroup)(LONG_PTR lpGroupInfo, LONG nKind) override {
    groups.emplace_back(lpGroupInfo, nKind);
    if (const auto* group = reinterpret_cast<const CHART_GROUP_INFO*>(lpGroupInfo))
      for (INT_PTR i = 0; i < group->items.GetSize(); ++i) {
        const auto* item = static_cast<const CHART_GROUP_ITEM*>(group->items[i]);
        groupCodes.push_back(std::string(item->code, 40) + "|" + item->name);
      }
    return S_OK;
  }
};

// Returns the first record of the kind whose spread state matches, or nullptr if there is none.
// The comparison with FALSE turns any non-zero BOOL into true before it meets bSpread. The record
// is the table's own, so a change to it lasts beyond the test.
CODE_TABLE* FirstOfKind(char cKind, bool bSpread = false) {
  CPtrArray* all = CCodeTableMan::GetCodeArrayByAll();
  for (INT_PTR i = 0; i < all->GetSize(); ++i) {
    auto* code = static_cast<CODE_TABLE*>(all->GetAt(i));
    if (code->cInstKind == cKind && (CCodeTableMan::IsSpread(code) != FALSE) == bSpread) return code;
  }
  return nullptr;
}

// Builds the code form the chart works with: the symbol padded to 31 characters and the market to
// 9, 40 in all. For cu2701 on SHFE that is 6 characters and 25 blanks, then 4 and 5. strnlen keeps
// the read inside a field that is full and has no ending zero.
std::string Code40(const CODE_TABLE& code) {
  std::string symbol(code.szCode, strnlen(code.szCode, sizeof code.szCode));
  std::string market(code.szExchangeId, strnlen(code.szExchangeId, sizeof code.szExchangeId));
  symbol.resize(31, ' ');
  market.resize(9, ' ');
  return symbol + market;
}

}  // namespace chartwindowtest

using namespace chartwindowtest;

namespace {

class ChartWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::StartProgram();
    ASSERT_TRUE(IsPlotwindowsReady());
    // The manager of the process is made by the windows under test; destroying it deletes it.
    if (CWnd* pManager = CTivChartWindow::GetSystemOrderMan()) pManager->DestroyWindow();
  }
  // Handles messages still queued by this test, so that they do not arrive in the next one.
  void TearDown() override { platform::test::PumpMessages(); }
};

TEST_F(ChartWindowTest, OnlyRealTimeStrategyChartsMakeTheOneOrderManagerAndClosingKeepsIt) {
  TestChartScreen simulation(kChartSimulation), realTime(kChartRealTime, 6001, 6001);
  ASSERT_TRUE(simulation.Make());
  ASSERT_TRUE(realTime.Make());
  auto* first = new TestChartWindow;
  ASSERT_TRUE(first->Make(simulation));
  EXPECT_EQ(CTivChartWindow::GetSystemOrderMan(), nullptr) << "a simulation chart makes none";

  auto* second = new TestChartWindow;
  ASSERT_TRUE(second->Make(realTime));
  CWnd* manager = CTivChartWindow::GetSystemOrderMan();
  ASSERT_NE(manager, nullptr);
  // The main window is the parent, not the chart window that caused the creation, which is why the
  // manager can outlive all three charts closed below.
  EXPECT_EQ(manager->GetParent(), AfxGetMainWnd());
  EXPECT_EQ(manager->GetDlgCtrlID(), static_cast<int>(kSystemOrderManID));
  EXPECT_EQ(static_cast<CSystemOrderManEX*>(manager)->GetScreenNo(), 6001);

  auto* third = new TestChartWindow;
  TestChartScreen world(kChartWorldStrategy);
  ASSERT_TRUE(world.Make());
  ASSERT_TRUE(third->Make(world));
  EXPECT_EQ(CTivChartWindow::GetSystemOrderMan(), manager) << "later charts reuse it";

  for (TestChartWindow* window : {first, second, third}) {
    window->DestroyWindow();
    delete window;
    EXPECT_EQ(CTivChartWindow::GetSystemOrderMan(), manager);
  }
}

TEST_F(ChartWindowTest, AMainWindowWithoutItsWindowGetsNoOrderManagerAndTheNextChartMakesIt) {
  TestChartScreen realTime(kChartRealTime);
  ASSERT_TRUE(realTime.Make());
  CWinApp* app = AfxGetApp();
  CWnd* main = app->m_pMainWnd;
  CWnd gone;  // its window never made: the manager's window cannot be
  app->m_pMainWnd = &gone;
  TestChartWindow refused;
  const bool made = refused.Make(realTime);
  // The real main window is put back before the first check. A failed ASSERT leaves the test at
  // once, and the application would then keep a pointer to the local object.
  app->m_pMainWnd = main;
  ASSERT_TRUE(made);
  EXPECT_EQ(CTivChartWindow::GetSystemOrderMan(), nullptr);

  TestChartWindow next;
  ASSERT_TRUE(next.Make(realTime));
  ASSERT_NE(CTivChartWindow::GetSystemOrderMan(), nullptr);
  EXPECT_EQ(CTivChartWindow::GetSystemOrderMan()->GetParent(), main);
  refused.DestroyWindow();
  next.DestroyWindow();
}

TEST_F(ChartWindowTest, AnAutomationChartWindowMakesTheOrderManagerWithoutAScreen) {
  TestSpotWindow spot;
  ASSERT_TRUE(spot.Make(hosttest::Screen()));
  EXPECT_NE(CTivChartWindow::GetSystemOrderMan(), nullptr);
  unsigned int ability = 0x12345;
  spot.TivGetLimitAbility(ability);
  // The value passed in is replaced, not added to: 0x12345 has bit 0x1 set and the result does
  // not.
  EXPECT_EQ(ability, 0x980500u);
  EXPECT_EQ(spot.CreateToolBar(), 1);
  EXPECT_EQ(spot.SendMessage(WM_TIV_CHART_POST_NOTICE, 0, 0), 0) << "system actions are ignored";
  spot.DestroyWindow();
}

// One chart window of each kind in a screen of its own.
struct ChartOfKind {
  explicit ChartOfKind(int nKind, int bPriceGrid = 0) : screen(nKind, 6001, 6001, bPriceGrid) {}
  bool Make() { return screen.Make() && window.Make(screen); }
  // Declared before the window, so it is destroyed after it: the child goes before its parent.
  // Make keeps the matching order and creates the screen first.
  TestChartScreen screen;
  TestChartWindow window;
};

TEST_F(ChartWindowTest, TheChartKindDecidesFormNamesCapabilitiesTabStylesAndWatchLists) {
  // Each kind's ability mask is asked for twice, from all bits and from none, which shows both the
  // bits it clears and those it sets. Kind 4 gives 0xFFFFFF3F and 0x28: it clears 0xC0 and sets
  // 0x28. Kind 10 clears nothing and sets 0x7F700. Kind 3 takes the form name of kind 4 but
  // changes no bit.
  struct Case {
    int kind;
    const char* form;
    int chartType;
    unsigned abilityFromAll, abilityFromNone;
    UINT tabMode0, tabMode1;
    int interestKind, useSettings;
  } const cases[] = {
      {1, "RealChart", 0, 0xFFFFFFEFu, 0x0u, 7935, 7887, 0, 1},
      {2, "Simulation", 1, 0xFFFFFFFFu, 0x0u, 7935, 7935, 0, 0},
      {4, "CompanyChart", 0, 0xFFFFFF3Fu, 0x28u, 7935, 7887, 0, 0},
      {8, "WorldRealChart", 0, 0xFFFFFF3Fu, 0x28u, 7935, 2096, 1, 0},
      {10, "ProfessionalChart", 0, 0xFFFFFFFFu, 0x7F700u, 7935, 7887, 0, 0},
      {16, "WorldSimulation", 1, 0xFFFFFFFFu, 0x0u, 7935, 2096, 1, 0},
      {64, "WorldSysTradingChart", 0, 0xFFFFFFFFu, 0x0u, 7935, 2096, 1, 1},
      {3, "CompanyChart", 0, 0xFFFFFFFFu, 0x0u, 7935, 7887, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ChartOfKind w(c.kind);
    ASSERT_TRUE(w.Make());
    EXPECT_EQ(w.window.GetScreenBaseWnd(), &w.screen);
    EXPECT_EQ(w.window.GetChartKind(), c.kind);
    CString form;
    int result = -1;
    w.window.TivGetBasicChartForm(form, 0, result);
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(form, c.form);
    EXPECT_EQ(w.window.GetChartType(), c.chartType);
    unsigned ability = 0xFFFFFFFFu;
    w.window.TivGetLimitAbility(ability);
    EXPECT_EQ(ability, c.abilityFromAll);
    ability = 0;
    w.window.TivGetLimitAbility(ability);
    EXPECT_EQ(ability, c.abilityFromNone);
    EXPECT_EQ(w.window.GetJongMokSelectDlgTabStyle(0), c.tabMode0);
    // In mode 1 most kinds take a narrower style than 7935, which is 0x1EFF. Kinds 1, 3, 4 and 10
    // lose 0x30 and get 7887, while 8, 16 and 64 get 2096, which is 0x830 and keeps those two
    // bits. The simulation, kind 2, stays at 7935 in both modes.
    EXPECT_EQ(w.window.GetJongMokSelectDlgTabStyle(1), c.tabMode1);
    EXPECT_EQ(w.window.TivGetInterestKind(), c.interestKind);
    EXPECT_EQ(w.window.TivGetUseSettingOrderEX(), c.useSettings);
    EXPECT_EQ(w.window.TivSendPriceLineInfo(1, nullptr), 1);
    EXPECT_EQ(w.window.TivCheckAccountInfo(nullptr, nullptr), 0);
  }
}

TEST_F(ChartWindowTest, TheToolbarOfAKindIsMadeFromItsButtonWordStyleAndFlags) {
  struct Case {
    int kind;
    UINT buttons;
    BYTE style;
    int overseas, flag1, flag2, priceGrid, professional;
  } const cases[] = {
      {1, 16383, 176, 0, 1, 0, 0, 0},  {2, 12286, 191, 0, 0, 0, 0, 0},  {4, 14319, 176, 0, 1, 1, 1, 0},
      {8, 14319, 176, 1, 1, 1, 1, 0},  {10, 11288, 48, 0, 1, 0, 0, 1},  {16, 11774, 191, 1, 0, 0, 0, 0},
      {64, 16383, 176, 1, 1, 0, 0, 0}, {0, 16383, 176, 0, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The setup depends on the kind alone and needs no window. Kind 0 gets the same setup as kind
    // 1, and kinds 8 and 64 differ from 4 and 1 in the overseas flag alone.
    const CHART_TOOLBAR_SETUP setup = ChartToolBarSetup(c.kind);
    EXPECT_EQ(setup.nButtons, c.buttons);
    EXPECT_EQ(setup.cStyle, c.style);
    EXPECT_EQ(setup.bOverseas, c.overseas);
    EXPECT_EQ(setup.nFlag1, c.flag1);
    EXPECT_EQ(setup.nFlag2, c.flag2);
    EXPECT_EQ(setup.bPriceGrid, c.priceGrid);
    EXPECT_EQ(setup.bProfessional, c.professional);
  }
  ChartOfKind w(kChartCompany, 1);
  ASSERT_TRUE(w.Make());
  EXPECT_EQ(w.window.CreateToolBar(), 1);
}

TEST_F(ChartWindowTest, TheDefinitionFileOfAFormModeIsUnderTheCurrentFolder) {
  const std::string folder = fs::current_path().generic_string();
  struct Case {
    int kind;
    std::string path;
  } const cases[] = {{1, folder + "/SysFiles/default/"},
                     {4, folder + "/SysFiles/default/LeadingChartHTS.def"},
                     {8, folder + "/SysFiles/default/LeadingChartGTS.def"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ChartOfKind w(c.kind);
    ASSERT_TRUE(w.Make());
    CString path;
    int result = 0;
    // With 1 as the second argument the call gives a path and the result 1; with 0 it gives the
    // form's name and the result 0. Kind 1 has no file of its own, so its path ends at the folder.
    w.window.TivGetBasicChartForm(path, 1, result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(std::string(path), c.path);
  }
}

TEST_F(ChartWindowTest, ADroppedSymbolIsTakenOnlyByRealTimeAndSimulationChartsAndNeverASpread) {
  CODE_TABLE* futures = FirstOfKind('4');
  ASSERT_NE(futures, nullptr);
  CODE_TABLE* spread = FirstOfKind('4', true);
  const char savedKind = futures->cCodeKind;
  CODE_TABLE* other = nullptr;
  if (spread == nullptr) {  // a futures record of the demo made a spread for the test
    CPtrArray* all = CCodeTableMan::GetCodeArrayByAll();
    for (INT_PTR i = 0; i < all->GetSize() && other == nullptr; ++i)
      if (all->GetAt(i) != futures) other = static_cast<CODE_TABLE*>(all->GetAt(i));
    ASSERT_NE(other, nullptr);
    spread = other;
  }
  const char savedSpreadKind = spread->cCodeKind;
  // Code kind '2' makes the record a spread, even if it was an ordinary future before. The table
  // is shared by the whole process, so the old value is put back after the loop.
  spread->cCodeKind = '2';
  const std::string ordinary = Code40(*futures), spreadCode = Code40(*spread);
  for (int kind : {1, 2, 4, 8, 10, 16, 64}) {
    SCOPED_TRACE(kind);
    ChartOfKind w(kind);
    ASSERT_TRUE(w.Make());
    EXPECT_EQ(w.window.TivGetCheckDragNDrop(0, ordinary.c_str()), kind == 1 || kind == 2 ? 1 : 0);
    EXPECT_EQ(w.window.TivGetCheckDragNDrop(0, spreadCode.c_str()), 0);
    EXPECT_EQ(w.window.TivGetCheckDragNDrop(0, "NOSUCHCODE"), 0);
  }
  spread->cCodeKind = savedSpreadKind;
  futures->cCodeKind = savedKind;
}

TEST_F(ChartWindowTest, APasswordCheckAnswerReachesOnlyTheChartWindowItIsFor) {
  ChartOfKind w(kChartRealTime);
  ASSERT_TRUE(w.Make());
  WindowChartRecorder chart;
  w.window.UseChart(&chart);
  TRADE_NOTIFY_HEADER head{};
  head.nNoticeKind = orders::kNoticePasswordCheck;
  // The answer names the screen, not the chart window inside it, so the window must return 0 and
  // leave its chart alone.
  head.nReqWnd = gateway::HandleToInt(w.screen.GetSafeHwnd());
  EXPECT_EQ(w.window.SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head), 0), 0);
  EXPECT_TRUE(chart.passwordStatus.empty());

  head.nReqWnd = gateway::HandleToInt(w.window.GetSafeHwnd());
  EXPECT_EQ(w.window.SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head), 0), 1);
  const char wrong[] = "密码错误xyz";
  head.nResult = 2;
  // The length leaves out the last three characters, xyz. The chart must receive the text without
  // them, so the message is cut by nDataLen and not by the ending zero.
  head.nDataLen = static_cast<int>(std::strlen(wrong)) - 3;
  EXPECT_EQ(w.window.SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head), reinterpret_cast<LPARAM>(wrong)),
            1);
  // Another kind of notice addressed to this window is still answered with 1, but it is no
  // password answer and the chart hears nothing of it.
  head.nNoticeKind = 2046;
  EXPECT_EQ(w.window.SendMessage(WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head), 0), 1);
  ASSERT_EQ(chart.passwordStatus.size(), 2u);
  EXPECT_EQ(chart.passwordStatus[0], std::make_pair(LONG(0), std::string()));
  EXPECT_EQ(chart.passwordStatus[1], std::make_pair(LONG(2), std::string("密码错误")));
}

TEST_F(ChartWindowTest, ASystemActionOfAScreenOnAnotherVirtualScreenIsRefusedWithTheNotice) {
  CWnd holder;
  ASSERT_TRUE(holder.CreateEx(0, AfxRegisterWndClass(0), "stations", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
  CDockStation shown, hidden;
  ASSERT_TRUE(shown.Create(CRect(0, 0, 400, 300), &holder, DOCK_STATION_FIRST_ID));
  // The station's number is its id less the first id, here 2. The notice counts from one for the
  // user, so it names screen 3 as the target and 1 for the active number 0.
  ASSERT_TRUE(hidden.Create(CRect(0, 0, 400, 300), &holder, DOCK_STATION_FIRST_ID + 2));
  shown.ShowDockStation(SW_SHOW);
  ASSERT_EQ(CScreenBase::GetCurrentActiveVirtualScreenNumber(), 0);

  ChartOfKind away(kChartRealTime), here(kChartRealTime);
  ASSERT_TRUE(away.Make());
  ASSERT_TRUE(here.Make());
  away.screen.PutOnStation(&hidden);
  here.screen.PutOnStation(&shown);
  WindowChartRecorder awayChart, hereChart;
  away.window.UseChart(&awayChart);
  here.window.UseChart(&hereChart);
  auto& frame = hosttest::Frame();
  // The frame is shared by the tests, so boxes left by an earlier one would spoil the counts
  // below.
  frame.boxes.clear();

  EXPECT_EQ(away.window.SendMessage(WM_TIV_CHART_POST_NOTICE, 2, 77), 0);
  EXPECT_TRUE(awayChart.systemActions.empty());
  ASSERT_EQ(frame.boxes.size(), 1u);
  EXPECT_EQ(frame.boxes[0].text, "只能在相同的虚拟界面(当前 1号)上使用.\n\n所要使用的界面是虚拟界面3号.");
  EXPECT_EQ(frame.boxes[0].style & MB_ICONINFORMATION, static_cast<UINT>(MB_ICONINFORMATION));

  // Action 2 was refused for this same screen while 5 passes, so the check depends on the action
  // as well as on the station. The two message parameters reach the chart as the action and the
  // window number.
  EXPECT_EQ(away.window.SendMessage(WM_TIV_CHART_POST_NOTICE, 5, 77), 1) << "other actions go anywhere";
  EXPECT_EQ(here.window.SendMessage(WM_TIV_CHART_POST_NOTICE, 1, 78), 1);
  EXPECT_EQ(awayChart.systemActions, (std::vector<std::pair<LONG, LONG>>{{5, 77}}));
  EXPECT_EQ(hereChart.systemActions, (std::vector<std::pair<LONG, LONG>>{{1, 78}}));
  EXPECT_EQ(frame.boxes.size(), 1u);
  away.screen.PutOnStation(nullptr);
  here.screen.PutOnStation(nullptr);
}

TEST_F(ChartWindowTest, TheChartFormIsSavedUnderTheKindsNameOrRemovedForAnEmptyChart) {
  ChartOfKind w(kChartWorldRealTime);
  ASSERT_TRUE(w.Make());
  WindowChartRecorder chart;
  w.window.UseChart(&chart);
  // The process id in the name keeps test runs that share a folder from touching each other's
  // file.
  const fs::path form = fs::current_path() / ("chartwindow_form_" + std::to_string(::getpid()) + ".chf");
  std::ofstream(form) << "form";
  chart.basicFormPath = form.string().c_str();

  chart.stocks = 1;
  EXPECT_EQ(w.window.CanvasFormSave(), 1);
  EXPECT_EQ(chart.savedForms, std::vector<std::string>{"WorldRealChart"});
  EXPECT_TRUE(fs::exists(form));

  // With no symbol in the chart the existing file is deleted and the chart is not asked to save,
  // so savedForms stays at one entry.
  chart.stocks = 0;
  EXPECT_EQ(w.window.CanvasFormSave(), 1);
  EXPECT_FALSE(fs::exists(form));
  EXPECT_EQ(chart.savedForms.size(), 1u);
  // Without a path there is no file to save or delete, and the answer is 0.
  chart.basicFormPath.Empty();
  EXPECT_EQ(w.window.CanvasFormSave(), 0);
}

TEST_F(ChartWindowTest, ASignalIsAnnouncedToTheMainFrameAndHandedToTheOrderManager) {
  auto& frame = hosttest::Frame();
  struct Seen {
    HWND sender;
    SIGNAL_NOTICE_INFO notice;
  };
  // The lambda below captures nothing, so the list it fills must be static. It then outlives the
  // test body, hence the clearing before use.
  static std::vector<Seen> seen;
  seen.clear();
  frame.Answer(WM_TIV_MAINFRAME_REQUEST, [](WPARAM, LPARAM lParam) -> LRESULT {
    const auto* request = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
    if (request != nullptr && request->nRequestCode == 9)
      seen.push_back({request->hSender, *static_cast<const SIGNAL_NOTICE_INFO*>(request->pData)});
    return 0;
  });
  CODE_TABLE* futures = FirstOfKind('4');
  ASSERT_NE(futures, nullptr);
  EXPORT_SIGNAL_INFO signal;
  const std::string code40 = Code40(*futures);
  std::memcpy(signal.CodeInfo.shortCode, code40.data(), 40);
  // The trailing blanks here and in the strategy and period texts are there to be trimmed: the
  // frame's notice must carry 铜 2701 without them, while the order manager's record keeps the name
  // as it came.
  std::strcpy(signal.CodeInfo.name, "铜 2701   ");
  signal.CodeInfo.subCategory = 4;
  signal.CodeInfo.secondCategory = 21;
  signal.CodeInfo.priceDecimals = 1;
  signal.Excute = 0;
  signal.StrategyName = "MA交叉  ";
  signal.PeriodText = "5分 ";
  signal.Contracts = 3;
  signal.Type = 3;
  signal.Price = 51230.5;
  TIVLOG_INFO log{};

  // Without an order manager the signal is only announced.
  ChartOfKind simulation(kChartSimulation);
  ASSERT_TRUE(simulation.Make());
  // SetUp has destroyed the manager and a simulation chart makes none, which the next step depends
  // on.
  ASSERT_EQ(CTivChartWindow::GetSystemOrderMan(), nullptr);
  simulation.window.ChartInterface()->TivSetRiseSignal(&signal, &log);
  ASSERT_EQ(seen.size(), 1u);

  ChartOfKind real(kChartRealTime);
  ASSERT_TRUE(real.Make());
  auto* manager = static_cast<CSystemOrderManEX*>(CTivChartWindow::GetSystemOrderMan());
  ASSERT_NE(manager, nullptr);
  struct Monitor : CIFSystemMonitor {
    std::vector<std::string> symbols;
    LRESULT OnSystemRiseSignalInfo(WPARAM wParam, LPARAM) override {
      const auto* record = reinterpret_cast<const RISE_SIGNAL_INFO*>(wParam);
      symbols.emplace_back(record->SymbolName, strnlen(record->SymbolName, sizeof record->SymbolName));
      return 0;
    }
    LRESULT OnAcceptOrder(WPARAM, LPARAM) override { return 0; }
    LRESULT OnSystemDelete(WPARAM, LPARAM) override { return 0; }
    LRESULT OnSystemPositionString(WPARAM, LPARAM) override { return 0; }
    LRESULT OnSystemModify(WPARAM, LPARAM) override { return 0; }
    LRESULT OnAddOrderMsg(WPARAM, LPARAM) override { return 0; }
  } monitor;
  // The manager writes its report file into a folder of this test's own.
  const fs::path home = fs::current_path();
  const fs::path own = fs::temp_directory_path() / ("chartwindow_signal_" + std::to_string(::getpid()));
  fs::create_directories(own / "data");
  fs::current_path(own);
  // The monitor is a local object known to the manager by its address, so it is registered just
  // for this one signal and removed before it goes out of scope.
  CSystemOrderMan::AddIFMonitor(&monitor);
  real.window.ChartInterface()->TivSetRiseSignal(&signal, &log);
  CSystemOrderMan::RemoveIFMonitor(&monitor);
  // The process leaves the folder before the folder is deleted.
  fs::current_path(home);
  fs::remove_all(own);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(monitor.symbols, std::vector<std::string>{"铜 2701   "}) << "the order manager took it";

  const Seen& last = seen.back();
  EXPECT_EQ(last.sender, real.window.GetSafeHwnd());
  EXPECT_EQ(last.notice.nConnKind, 1);
  EXPECT_STREQ(last.notice.strStrategy, "MA交叉");
  EXPECT_EQ(std::string(last.notice.strText1), std::string(futures->szCode));
  EXPECT_EQ(std::string(last.notice.strText2), std::string(futures->szExchangeId));
  EXPECT_STREQ(last.notice.strSymbol, "铜 2701");
  EXPECT_STREQ(last.notice.strText3, "5分");
  EXPECT_EQ(last.notice.nMode, 0);
  EXPECT_EQ(last.notice.nSignalType, 3);
  EXPECT_EQ(last.notice.nQuantity, 3);
  EXPECT_DOUBLE_EQ(last.notice.dPrice, 51230.5);
  EXPECT_EQ(last.notice.nMarketKind, 4);
  EXPECT_EQ(last.notice.nMarketSubKind, 21);
  EXPECT_EQ(last.notice.nDecimals, 1);
}

TEST_F(ChartWindowTest, ASymbolChangeHeldWhileTheChartWaitsIsAppliedWithTheNextData) {
  class WaitingChart : public WindowChartRecorder {
   public:
    LONG waiting = 1;
    std::vector<std::string> codes;
    STDMETHOD(GetResponseWaitMode)() override { return waiting; }
    STDMETHOD(SetCodeInfo)(LPSTR code, LONG, LONG) override {
      codes.emplace_back(code);
      return 1;
    }
  };
  ChartOfKind w(kChartRealTime);
  ASSERT_TRUE(w.Make());
  WaitingChart chart;
  w.window.UseChart(&chart);
  EXPECT_EQ(w.window.ChartDataRcvNotify(0, 0), 1) << "nothing pending";
  // The call answers 1 although the chart has received nothing: the change is accepted and kept by
  // the window until the chart stops waiting.
  EXPECT_EQ(w.window.LoadChartCode("cu2701", "SHFE", 1, 0), 1);
  EXPECT_TRUE(chart.codes.empty()) << "held back";
  EXPECT_EQ(w.window.IsResponseWaitMode(), 1);
  EXPECT_EQ(w.window.ChartDataRcvNotify(0, 0), 0) << "still waiting";
  // With 1 as the second argument the answer is 1 even while the chart waits, but the held change
  // is not applied by it. It stays pending for the later call with 0.
  EXPECT_EQ(w.window.ChartDataRcvNotify(0, 1), 1);
  EXPECT_TRUE(chart.codes.empty());
  chart.waiting = 0;
  EXPECT_EQ(w.window.IsResponseWaitMode(), 0);
  EXPECT_EQ(w.window.ChartDataRcvNotify(0, 0), 1);
  ASSERT_EQ(chart.codes.size(), 1u);
  // The code arrives in the 40-character form, with the symbol at 0 and the market at 31 after the
  // padding.
  EXPECT_EQ(chart.codes[0].substr(0, 6), "cu2701");
  EXPECT_EQ(chart.codes[0].substr(31, 4), "SHFE");
  EXPECT_EQ(w.window.ChartDataRcvNotify(0, 0), 1);
  EXPECT_EQ(chart.codes.size(), 1u) << "applied once";
}

TEST_F(ChartWindowTest, WatchListGroupsAreListedAndTheirSymbolsHandedToTheChart) {
  ChartOfKind w(kChartWorldRealTime);
  ASSERT_TRUE(w.Make());
  WindowChartRecorder chart;
  w.window.UseChart(&chart);
  CODE_TABLE* futures = FirstOfKind('4');
  ASSERT_NE(futures, nullptr);
  // The groups live in the current folder: one of this test's own.
  const fs::path home = fs::current_path();
  const fs::path own = fs::temp_directory_path() / ("chartwindow_groups_" + std::to_string(::getpid()));
  fs::remove_all(own);
  fs::create_directories(own / "Data" / "InterestGroup");
  fs::current_path(own);
  char entry[INTEREST_CODE_ENTRY_SIZE] = {};
  // An entry is one fixed record with the symbol from 0 and the market from 31. It was zeroed
  // first, so whatever the copies do not fill stays zero.
  std::memcpy(entry, futures->szCode, strnlen(futures->szCode, 31));
  std::memcpy(entry + 31, futures->szExchangeId, strnlen(futures->szExchangeId, 9));
  // The last argument is the number of entries. The second group passes 0 and so stays empty
  // although it is given the same entry.
  ASSERT_EQ(CInterestCodeMan::AddNewGroupByCode("金属", entry, 1), 1);
  ASSERT_EQ(CInterestCodeMan::AddNewGroupByCode("空组", entry, 0), 1);

  CPtrArray groups;
  w.window.TivGetInterestGroupList(&groups);
  std::vector<std::string> names;
  for (INT_PTR i = 0; i < groups.GetSize(); ++i) {
    auto* group = static_cast<CHART_GROUP_INFO*>(groups[i]);
    EXPECT_EQ(group->kind, 0);
    EXPECT_EQ(group->items.GetSize(), 0);
    names.emplace_back(group->name, group->nameLength);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"金属", "空组"}));

  for (INT_PTR i = 0; i < groups.GetSize(); ++i) {
    auto* group = static_cast<CHART_GROUP_INFO*>(groups[i]);
    w.window.TivGetItemListByInterestGroup(group);
    // The listed groups and their name arrays belong to the caller. They can be freed here because
    // the chart was handed the symbols during the call above.
    delete[] group->name;
    delete group;
  }
  w.window.TivGetItemListByInterestGroup(nullptr);
  fs::current_path(home);
  fs::remove_all(own);

  ASSERT_EQ(chart.groups.size(), 3u);
  int withItems = 0, empty = 0;
  for (size_t i = 0; i < 2; ++i) {
    // A group without symbols reaches the chart as a null pointer with kind -1. The groups may
    // come in either order, so the two cases are counted instead of being expected at fixed
    // places.
    if (chart.groups[i].first != 0) {
      ++withItems;
      EXPECT_EQ(chart.groups[i].second, 1) << "the overseas interest kind";
    } else {
      ++empty;
      EXPECT_EQ(chart.groups[i].second, -1);
    }
  }
  EXPECT_EQ(withItems, 1);
  EXPECT_EQ(empty, 1);
  EXPECT_EQ(chart.groups[2], std::make_pair(LONG_PTR(0), LONG(1))) << "the group list changed";
  // The name field is read by its length because it may have no ending zero, and trimmed because
  // the chart gets the name without blanks.
  CString shortName(futures->szName, static_cast<int>(strnlen(futures->szName, sizeof futures->szName)));
  shortName.Trim();
  EXPECT_EQ(chart.groupCodes, std::vector<std::string>{Code40(*futures) + "|" + std::string(shortName)});
}

}  // namespace
