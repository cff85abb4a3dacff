// The chart window inside test dock screens: the order manager of the process, what the
// chart kind decides, the signal hand-over, the password-check answer, system actions,
// watch lists and the automatic chart form.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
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
  TestChartScreen(int nKind, int nScreenID = 6001, UINT nTR = 6001, int bPriceGrid = 0)
      : CScreenBase(nScreenID), m_bPriceGrid(bPriceGrid) {
    m_nChartKind = nKind;
    m_nScreenTR = nTR;
  }
  int IsShowPriceGrid() const override { return m_bPriceGrid; }
  void PutOnStation(CDockStation* pStation) { m_pDockStation = pStation; }
  bool Make() {
    return CreateEx(0, AfxRegisterWndClass(0), "strategy chart", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                    CRect(0, 0, 800, 500), nullptr, 0) != FALSE;
  }
  void PostNcDestroy() override {}

 private:
  int m_bPriceGrid;
};

// The chart window with a chart object a test may swap in.
template <class Base>
class Swappable : public Base {
 public:
  void UseChart(ITivATLChart* pChart) {
    if (m_pReal == nullptr) m_pReal = this->m_pChart;
    this->m_pChart = pChart;
  }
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
class RecordingChart : public hosttest::FakeChart {
 public:
  LONG stocks = 0;
  CString basicFormPath;
  std::vector<std::pair<LONG, std::string>> passwordStatus;
  std::vector<std::pair<LONG, LONG>> systemActions;
  std::vector<std::string> savedForms;
  std::vector<std::pair<LONG_PTR, LONG>> groups;
  std::vector<std::string> groupCodes;
  STDMETHOD(GetStockCnt)() override { return stocks; }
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

CODE_TABLE* FirstOfKind(char cKind, bool bSpread = false) {
  CPtrArray* all = CCodeTableMan::GetCodeArrayByAll();
  for (INT_PTR i = 0; i < all->GetSize(); ++i) {
    auto* code = static_cast<CODE_TABLE*>(all->GetAt(i));
    if (code->cInstKind == cKind && (CCodeTableMan::IsSpread(code) != FALSE) == bSpread) return code;
  }
  return nullptr;
}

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
    // The manager of the process is made by the windows under test.
    if (CWnd* pManager = CTivChartWindow::GetSystemOrderMan()) {
      pManager->DestroyWindow();
      delete pManager;
    }
  }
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

TEST_F(ChartWindowTest, AnAutomationChartWindowMakesTheOrderManagerWithoutAScreen) {
  TestSpotWindow spot;
  ASSERT_TRUE(spot.Make(hosttest::Screen()));
  EXPECT_NE(CTivChartWindow::GetSystemOrderMan(), nullptr);
  unsigned int ability = 0x12345;
  spot.TivGetLimitAbility(ability);
  EXPECT_EQ(ability, 0x980500u);
  EXPECT_EQ(spot.CreateToolBar(), 1);
  EXPECT_EQ(spot.SendMessage(WM_TIV_CHART_POST_NOTICE, 0, 0), 0) << "system actions are ignored";
  spot.DestroyWindow();
}

}  // namespace
