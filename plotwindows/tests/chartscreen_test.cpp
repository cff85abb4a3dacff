// The strategy chart screen in a dock station: the first symbol (opener, link, defaults),
// the close question, the save notice of company charts, the title and the saved state.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "autoorders/records.h"
#include "basekit/window_messages.h"
#include "dock.h"
#include "hostfixture.h"
#include "platform/afxfile.h"
#include "platform/testing/display.h"
#include "plotwindows/chartscreen.h"
#include "plotwindows/charttoolbar.h"
#include "plotwindows/module.h"
#include "symbolpick/codelists.h"
#include "symbolpick/codeselect.h"
#include "symboltable/symboltable.h"

namespace fs = std::filesystem;
using plotwindows::CStratlabChart;

namespace chartscreentest {

// A chart object that keeps what the screen asks of it.
class ScreenChart : public hosttest::FakeChart {
 public:
  LONG stocks = 0;
  CString title, mainCode;
  LONG periodKind = -1, period = 0;
  std::vector<std::string> codes;
  int formsSaved = 0;
  STDMETHOD(GetResponseWaitMode)() override { return 0; }
  STDMETHOD(GetStockCnt)() override { return stocks; }
  STDMETHOD(SetCodeInfo)(LPSTR code, LONG, LONG) override {
    codes.emplace_back(code);
    return 1;
  }
  STDMETHOD(GetChartTitle)(LONG_PTR p) override {
    *reinterpret_cast<CString*>(p) = title;
    return S_OK;
  }
  STDMETHOD(GetMainStockFullCode)(LONG_PTR p) override {
    *reinterpret_cast<CString*>(p) = mainCode;
    return S_OK;
  }
  STDMETHOD(GetCurrentPeriod)(LONG* pKind, LONG* pPeriod) override {
    *pKind = periodKind;
    *pPeriod = period;
    return S_OK;
  }
  STDMETHOD(CanvasFormSaveNLoad)(LPSTR, LONG) override {
    ++formsSaved;
    return S_OK;
  }
  STDMETHOD(GetFullPathBasicChtForm)(LONG_PTR p) override {
    reinterpret_cast<CString*>(p)->Empty();
    return S_OK;
  }
};

// Reaches the chart object of a chart window.
struct ChartSwap : CTivChartWindow {
  static ITivATLChart* Swap(CTivChartWindow* pWindow, ITivATLChart* pChart) {
    ITivATLChart*& slot = static_cast<ChartSwap*>(pWindow)->m_pChart;
    ITivATLChart* old = slot;
    slot = pChart;
    return old;
  }
};

std::string Padded(const std::string& code, const std::string& exchange) {
  std::string a = code, b = exchange;
  a.resize(31, ' ');
  b.resize(9, ' ');
  return a + b;
}

// The professional chart's default of the current folder as the chart receives it.
std::string ProfessionalDefault() {
  CString code, exchange;
  CStratlabChart::GetProfessionalChartDefaultJongCode(code, exchange);
  return Padded(std::string(code), std::string(exchange));
}

}  // namespace chartscreentest

using namespace chartscreentest;

namespace {

class ChartScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::StartProgram();
    ASSERT_TRUE(IsPlotwindowsReady());
    ASSERT_TRUE(holder_.CreateEx(0, AfxRegisterWndClass(0), "stations", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 700),
                                 nullptr, 0));
    ASSERT_TRUE(station_.Create(CRect(0, 0, 1000, 700), &holder_, DOCK_STATION_FIRST_ID));
    station_.ShowDockStation(SW_SHOW);
  }
  void TearDown() override {
    for (auto& [screen, real] : screens_)
      if (::IsWindow(screen->GetSafeHwnd())) {
        ChartSwap::Swap(screen->GetChartWindow(), real);
        screen->DestroyWindow();
      }
    platform::test::PumpMessages();
  }
  // A screen of the kind opened as the terminal opens it, its chart replaced by chart.
  CStratlabChart* Open(int nKind, ScreenChart& chart, bool bInitialise = true) {
    station_.m_nExtArgumentKind = nKind;
    auto* screen = static_cast<CStratlabChart*>(station_.CreateScreen(RUNTIME_CLASS(CStratlabChart), 6001));
    if (screen == nullptr) return nullptr;
    if (bInitialise) screen->OnInitialScreenBase(0);
    if (screen->GetChartWindow() != nullptr)
      screens_.emplace_back(screen, ChartSwap::Swap(screen->GetChartWindow(), &chart));
    return screen;
  }
  CWnd holder_;
  CDockStation station_;
  std::vector<std::pair<CStratlabChart*, ITivATLChart*>> screens_;
};

TEST_F(ChartScreenTest, AProfessionalChartOpensOnItsSettingsFileOrTheBuiltInSymbol) {
  const fs::path home = fs::current_path();
  const fs::path own = fs::temp_directory_path() / ("chartscreen_professional_" + std::to_string(::getpid()));
  fs::remove_all(own);
  fs::create_directories(own / "SysFiles" / "Default");
  ScreenChart chart;
  CStratlabChart* screen = Open(kChartProfessional, chart);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->m_nScreenID, CScreenBase::GetScreenID("ID_SCREEN_SYSTEMCHART"));
  EXPECT_EQ(screen->GetChartWindow()->GetScreenBaseWnd(), screen);
  fs::current_path(own);
  platform::test::PumpMessages();
  EXPECT_EQ(chart.codes, std::vector<std::string>{Padded("0000000PI201", "")});

  std::ofstream("SysFiles/Default/ProfessionalChart.ini") << "[Chart]\nJongCode=cu2701\nExchange=\n";
  CString code, exchange;
  EXPECT_EQ(CStratlabChart::GetProfessionalChartDefaultJongCode(code, exchange), 1);
  EXPECT_STREQ(code, "cu2701");
  EXPECT_STREQ(exchange, "         ") << "an empty exchange is nine blanks";
  fs::current_path(home);
  fs::remove_all(own);
}

TEST_F(ChartScreenTest, AProfessionalChartOpenedBesideItsSettingsFileTakesItsSymbol) {
  const fs::path home = fs::current_path();
  const fs::path own = fs::temp_directory_path() / ("chartscreen_professional_file_" + std::to_string(::getpid()));
  fs::remove_all(own);
  fs::create_directories(own / "SysFiles" / "Default");
  std::ofstream(own / "SysFiles" / "Default" / "ProfessionalChart.ini") << "[Chart]\nJongCode=ZZ2799\nExchange=\n";
  ScreenChart chart;
  ASSERT_NE(Open(kChartProfessional, chart), nullptr);
  fs::current_path(own);
  platform::test::PumpMessages();
  fs::current_path(home);
  fs::remove_all(own);
  EXPECT_EQ(chart.codes, std::vector<std::string>{Padded("ZZ2799", "")});
}

TEST_F(ChartScreenTest, ALinkWithASpreadKeepsTheDefaultSymbolAndAnOrdinaryOneReplacesIt) {
  CODE_TABLE* spread = nullptr;
  CODE_TABLE* ordinary = nullptr;
  CPtrArray* all = CCodeTableMan::GetCodeArrayByAll();
  ASSERT_GE(all->GetSize(), 2);
  ordinary = static_cast<CODE_TABLE*>(all->GetAt(0));
  spread = static_cast<CODE_TABLE*>(all->GetAt(1));
  const char saved = spread->cCodeKind;
  spread->cCodeKind = '2';

  auto link = [](CODE_TABLE* pCode) {
    std::vector<char> record(200, 0);
    record[4] = 1;
    std::memcpy(&record[151], &pCode, sizeof pCode);
    return record;
  };
  ScreenChart first, second;
  CStratlabChart* a = Open(kChartProfessional, first);
  ASSERT_NE(a, nullptr);
  std::vector<char> spreadLink = link(spread);
  struct Start {
    int32_t kind;
    const void* data;
  } start{2001, spreadLink.data()};
  EXPECT_EQ(a->SendMessage(WM_TIV_INIT_SCREEN, 0, reinterpret_cast<LPARAM>(&start)), 0);
  platform::test::PumpMessages();
  EXPECT_EQ(first.codes, std::vector<std::string>{ProfessionalDefault()}) << "the default still came";

  CStratlabChart* b = Open(kChartProfessional, second);
  ASSERT_NE(b, nullptr);
  std::vector<char> ordinaryLink = link(ordinary);
  start.data = ordinaryLink.data();
  EXPECT_EQ(b->SendMessage(WM_TIV_INIT_SCREEN, reinterpret_cast<WPARAM>(&start), 0), 1) << "as the factory hands it";
  platform::test::PumpMessages();
  ASSERT_EQ(second.codes.size(), 1u) << "no default after the link's symbol";
  EXPECT_EQ(second.codes[0], Padded(ordinary->szCode, ordinary->szExchangeId));
  spread->cCodeKind = saved;
}

TEST_F(ChartScreenTest, ClosingAScreenWithARunningStrategyAsks) {
  ScreenChart chart;
  CStratlabChart* screen = Open(kChartRealTime, chart);
  ASSERT_NE(screen, nullptr);
  int flag = 0;
  EXPECT_EQ(screen->IsCloseScreenBase(flag, 0, 0), 1) << "nothing runs";
  SYSTEM_MONITOR_INFO running{};
  running.Excute = 2;
  running.Window = reinterpret_cast<HWND>(0x1234);
  screen->GetChartWindow()->TivModifySystem(&running);

  auto& frame = hosttest::Frame();
  frame.boxes.clear();
  EXPECT_EQ(screen->IsCloseScreenBase(flag, 0, 0), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_TRUE(frame.boxes.empty()) << "ask 0 asks nobody";
  frame.nAnswer = IDNO;
  EXPECT_EQ(screen->IsCloseScreenBase(flag, 0, 1), 0);
  ASSERT_EQ(frame.boxes.size(), 1u);
  EXPECT_EQ(frame.boxes[0].stringId, 10729u);
  EXPECT_EQ(frame.boxes[0].style, 36u);
  EXPECT_EQ(frame.boxes[0].text, "若关闭界面，正在执行中的策略应用(警报音后下单/自动下单)也会解除.\n\n是否关闭界面?\n");
  frame.nAnswer = IDYES;
  EXPECT_EQ(screen->IsCloseScreenBase(flag, 0, 1), 1);
  EXPECT_EQ(screen->SendMessage(1534, 1, 0), 1) << "the password-check mode sees the running strategy";
}

TEST_F(ChartScreenTest, TheSaveNoticeSavesTheLastActivatedCompanyChartOrAllWhenClosing) {
  ScreenChart first, second;
  first.stocks = second.stocks = 1;
  CStratlabChart* a = Open(kChartCompany, first);
  CStratlabChart* b = Open(kChartCompany, second);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  a->OnScreenActivate(1);
  ASSERT_EQ(CStratlabChart::CompanyChartScreens()[0], a->GetSafeHwnd());
  int data = 0;
  MAINFRAME_REQUEST notice{9000, nullptr, &data};
  a->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&notice));
  b->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&notice));
  EXPECT_EQ(first.formsSaved, 1);
  EXPECT_EQ(second.formsSaved, 0);
  data = 1;
  a->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&notice));
  b->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&notice));
  EXPECT_EQ(first.formsSaved, 2);
  EXPECT_EQ(second.formsSaved, 1);
  MAINFRAME_REQUEST number{1030, nullptr, nullptr};
  EXPECT_EQ(a->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&number)), 6001)
      << "the base still answers";
  const HWND gone = a->GetSafeHwnd();
  ChartSwap::Swap(a->GetChartWindow(), screens_[0].second);
  a->DestroyWindow();
  for (INT_PTR i = 0; i < CStratlabChart::CompanyChartScreens().GetSize(); ++i)
    EXPECT_NE(CStratlabChart::CompanyChartScreens()[i], gone);
}

TEST_F(ChartScreenTest, TheTitleFollowsTheChartExceptOnSimulationCharts) {
  ScreenChart chart, simulationChart;
  CStratlabChart* screen = Open(kChartRealTime, chart);
  CStratlabChart* simulation = Open(kChartSimulation, simulationChart);
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(simulation, nullptr);
  chart.title = simulationChart.title = "cu2701-5分";
  simulation->SetTitle("unchanged");
  screen->SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  simulation->SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  EXPECT_STREQ(screen->GetTitle(), "cu2701-5分");
  EXPECT_STREQ(simulation->GetTitle(), "unchanged");
  screen->SetWindowTitleBar("given");
  EXPECT_STREQ(screen->GetTitle(), "given");
}

TEST_F(ChartScreenTest, TheSavedStateBringsBackKindSymbolAndPeriodAndADamagedOneFallsBack) {
  ScreenChart chart;
  chart.stocks = 1;
  chart.mainCode = Padded("cu2701", "SHFE").c_str();
  chart.periodKind = 1;
  chart.period = 300;
  CStratlabChart* saved = Open(kChartRealTime, chart);
  ASSERT_NE(saved, nullptr);
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    int result = 0;
    saved->Storing(ar, result);
    EXPECT_EQ(result, 1);
  }
  file.SeekToBegin();
  std::vector<char> bytes(static_cast<size_t>(file.GetLength()));
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  const std::vector<int32_t> head{0, 4, 1, 0, 6};
  ASSERT_GE(bytes.size(), 20u + 6 + 4 + 4 + 8);
  EXPECT_EQ(std::memcmp(bytes.data(), head.data(), 20), 0);
  EXPECT_EQ(std::string(&bytes[20], 6), "cu2701");
  int32_t tail[3];
  std::memcpy(tail, &bytes[26], sizeof tail);
  EXPECT_EQ(tail[0], 4);
  EXPECT_EQ(std::string(&bytes[30], 4), "SHFE");
  std::memcpy(tail, &bytes[34], 8);
  EXPECT_EQ(tail[0], 1);
  EXPECT_EQ(tail[1], 300);

  ScreenChart restoredChart;
  CStratlabChart* restored = Open(0, restoredChart);
  ASSERT_NE(restored, nullptr);
  {
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    int result = 0, flag = 0;
    restored->Loading(ar, result, flag);
    EXPECT_EQ(result, 1);
  }
  EXPECT_EQ(restored->GetChartKind(), kChartRealTime);
  platform::test::PumpMessages();
  EXPECT_EQ(restoredChart.codes, std::vector<std::string>{Padded("cu2701", "SHFE")}) << "and no default after it";

  // A code length beyond the archive: the archive's exception, and the default symbol.
  std::vector<int32_t> damaged{0, 4, kChartProfessional, 0, 1000000};
  CMemFile bad;
  bad.Write(damaged.data(), static_cast<UINT>(damaged.size() * 4));
  bad.SeekToBegin();
  ScreenChart fallbackChart;
  CStratlabChart* fallback = Open(0, fallbackChart);
  ASSERT_NE(fallback, nullptr);
  bool thrown = false;
  {
    CArchive ar(&bad, CArchive::load);
    int result = 0, flag = 0;
    try {
      fallback->Loading(ar, result, flag);
    } catch (CArchiveException* e) {
      thrown = true;
      e->Delete();
    }
  }
  EXPECT_TRUE(thrown);
  EXPECT_EQ(fallback->GetChartKind(), kChartProfessional);
  platform::test::PumpMessages();
  ASSERT_FALSE(fallbackChart.codes.empty());
  EXPECT_EQ(fallbackChart.codes.back(), ProfessionalDefault()) << "the professional default";
}

// The main frame's symbol history with one symbol: the toolbar's last symbol. Taken away again
// at the end.
class HistoryWithOne {
 public:
  explicit HistoryWithOne(const CODE_TABLE& code) {
    std::memset(&file_, ' ', sizeof file_);
    file_.nClosed = 1;
    std::memcpy(file_.records[0].szExchange, code.szExchangeId, strnlen(code.szExchangeId, 9));
    std::memcpy(file_.records[0].szCode, code.szCode, strnlen(code.szCode, 31));
    file_.current = file_.records[0];
    hosttest::Frame().Answer(WM_TIV_GET_FRAME_VALUE_C, [this](WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(&file_); });
  }
  ~HistoryWithOne() {
    hosttest::Frame().Answer(WM_TIV_GET_FRAME_VALUE_C, [](WPARAM, LPARAM) { return LRESULT{0}; });
  }

 private:
  GTS_HISTORY_FILE file_;
};

TEST_F(ChartScreenTest, TheToolbarGivesTheDefaultAndTheRestoredSymbolAndTakesTheRestoredPeriod) {
  CPtrArray* all = CCodeTableMan::GetCodeArrayByAll();
  ASSERT_GE(all->GetSize(), 1);
  const auto* known = static_cast<const CODE_TABLE*>(all->GetAt(0));
  HistoryWithOne history(*known);
  // Opened without a symbol: the toolbar's last symbol, as the toolbar itself answers it.
  ScreenChart openedChart;
  CStratlabChart* opened = Open(kChartRealTime, openedChart);
  ASSERT_NE(opened, nullptr);
  auto* bar = dynamic_cast<CTivChartControlToolBar*>(opened->GetChartWindow()->GetToolBar());
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->GetJongCodeInputWnd(), nullptr);
  CString lastCode, lastExchange;
  ASSERT_EQ(bar->GetGlobalFullCode(lastCode, lastExchange), 1);
  platform::test::PumpMessages();
  const std::string last = Padded(std::string(lastCode), std::string(lastExchange));
  EXPECT_EQ(openedChart.codes, std::vector<std::string>{last});

  // A saved state with an empty code and a tick period of 30.
  auto restore = [&](ScreenChart& chart, const std::string& code, const std::string& exchange, int32_t kind,
                     int32_t period) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      ar << int32_t{0} << int32_t{4} << int32_t{kChartRealTime} << int32_t{0};
      ar << static_cast<int32_t>(code.size());
      if (!code.empty()) ar.Write(code.data(), static_cast<UINT>(code.size()));
      ar << static_cast<int32_t>(exchange.size());
      if (!exchange.empty()) ar.Write(exchange.data(), static_cast<UINT>(exchange.size()));
      ar << kind << period;
    }
    file.SeekToBegin();
    CStratlabChart* screen = Open(0, chart);
    if (screen == nullptr) return screen;
    CArchive ar(&file, CArchive::load);
    int result = 0, flag = 0;
    screen->Loading(ar, result, flag);
    platform::test::PumpMessages();
    return screen;
  };
  ScreenChart emptyChart;
  CStratlabChart* empty = restore(emptyChart, "", "", 0, 30);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(emptyChart.codes, std::vector<std::string>{last}) << "the toolbar's last symbol, once";
  auto* emptyBar = dynamic_cast<CTivChartControlToolBar*>(empty->GetChartWindow()->GetToolBar());
  ASSERT_NE(emptyBar, nullptr);
  EXPECT_EQ(emptyBar->GetTickPeriod(), 30);

  ScreenChart minuteChart;
  CStratlabChart* minute = restore(minuteChart, std::string(lastCode), std::string(lastExchange), 1, 600);
  ASSERT_NE(minute, nullptr);
  auto* minuteBar = dynamic_cast<CTivChartControlToolBar*>(minute->GetChartWindow()->GetToolBar());
  ASSERT_NE(minuteBar, nullptr);
  EXPECT_EQ(minuteBar->GetMinPeriod(), 10) << "600 seconds";
  EXPECT_EQ(minuteBar->GetTickPeriod(), 10) << "the tick combo's first choice";
  CString shown;
  minuteBar->GetJongCodeInputWnd()->GetWindowTextA(shown);
  EXPECT_NE(shown.Find(lastCode.GetString()), -1) << "the selector shows the restored symbol: " << shown.GetString();

  // A symbol from the opener shows on the toolbar too.
  ScreenChart givenChart;
  CStratlabChart* given = Open(kChartRealTime, givenChart);
  ASSERT_NE(given, nullptr);
  auto* givenBar = dynamic_cast<CTivChartControlToolBar*>(given->GetChartWindow()->GetToolBar());
  ASSERT_NE(givenBar, nullptr);
  const CString code = CString(known->szCode, static_cast<int>(strnlen(known->szCode, 31))).Trim();
  const CString exchange = CString(known->szExchangeId, static_cast<int>(strnlen(known->szExchangeId, 9))).Trim();
  const char* texts[2] = {code.GetString(), exchange.GetString()};
  struct {
    int32_t kind;
    const void* data;
  } start{1002, texts};
  EXPECT_EQ(given->SendMessage(WM_TIV_INIT_SCREEN, 0, reinterpret_cast<LPARAM>(&start)), 1);
  givenBar->GetJongCodeInputWnd()->GetWindowTextA(shown);
  EXPECT_NE(shown.Find(code.GetString()), -1) << shown.GetString();
}

}  // namespace

namespace chartscreentest {
BOOL CALLBACK CollectTopWindow(HWND hWnd, LPARAM lParam) {
  reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
  return TRUE;
}
std::vector<HWND> TopWindows() {
  std::vector<HWND> windows;
  ::EnumWindows(&CollectTopWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}
}  // namespace chartscreentest

TEST_F(ChartScreenTest, TheReportStaticsOpenAReportWindowOfTheirOwnChart) {
  for (int kind : {0, 1, 2}) {
    const std::vector<HWND> before = chartscreentest::TopWindows();
    EXPECT_EQ(CStratlabChart::CreateReportWnd(kind, nullptr), 1) << kind;
    platform::test::PumpMessages();
    std::vector<HWND> opened;
    for (HWND hWnd : chartscreentest::TopWindows())
      if (std::find(before.begin(), before.end(), hWnd) == before.end() && ::IsWindowVisible(hWnd)) opened.push_back(hWnd);
    EXPECT_EQ(opened.size(), 1u) << "one report window of kind " << kind;
    for (HWND hWnd : opened) ::SendMessage(hWnd, WM_CLOSE, 0, 0);
    platform::test::PumpMessages();
  }
  plotwindows::FORMULA_PROPERTY_ASK ask;
  EXPECT_EQ(CStratlabChart::GetFormulaProperty(ask, nullptr), 0) << "no symbol, no request";
}
