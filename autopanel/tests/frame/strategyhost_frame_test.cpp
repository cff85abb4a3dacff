// A strategy host in the connected terminal: the real main frame with its gateway, trade
// manager and ledger, hostsim as the data server and the simulated exchange. The host's quote
// request is answered by hostsim and registers the symbol, the exchange's trades arrive as
// Main_OnUpdateMarket, and an OrderBuy at the upper limit is filled by the exchange, its
// answer reaching the strategy and the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "autoengine/enginetesting.h"
#include "autoengine/objectinfo.h"
#include "autoengine/strategylist.h"
#include "autopanel/strategyhost.h"
#include "autoshared/autoshared.h"
#include "basekit/scriptchart.h"
#include "basekit/window_messages.h"
#include "support/chart_tag.h"
#include "labctl/tivatlchart.h"
#include "plotwindows/chartscreen.h"
#include "plotwindows/chartwindow.h"
#include "plotwindows/module.h"
#include "autopanel/screen.h"
#include "support/connected_frame.h"
#include "support/standins.h"
#include "gateway/orderrecords.h"
#include "symboltable/symboltable.h"

namespace strategyhost_frame_tests {

using termtest::PumpUntil;

class StrategyHostFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  bool WithExchange() const override { return true; }
  void DestroyScreen() override {
    host_.reset();
    play_.DestroyWindow();
    if (screen_ != nullptr) {
      screen_->DestroyWindow();
      delete screen_;
      screen_ = nullptr;
    }
  }
  std::string Eval(const char* script) {
    CString result;
    autoengine::testing::Evaluate(*host_->GetCore(), script, result);
    return result.GetString();
  }
  std::unique_ptr<CWrapSpotWnd> host_;
  CStrategyPlayWnd play_;
  CTivSpotScreen* screen_ = nullptr;
};

TEST_F(StrategyHostFrameTest, AStrategyTradesThroughTheTerminal) {
  ::CoInitialize(nullptr);
  ASSERT_TRUE(termtest::SetDemoAccount(frame_));
  CODE_TABLE* cu = CCodeTableMan::GetCodeRecord("cu2701", 1);
  ASSERT_NE(cu, nullptr);
  double upper = 0;
  for (const instruments::Instrument& in : set_.instruments)
    if (in.code == "cu2701") upper = in.upperLimit;
  ASSERT_GT(upper, 0);

  const std::filesystem::path folder = std::filesystem::path(folder_->Path());
  std::filesystem::create_directories(folder / "Spot");
  std::filesystem::copy_file(std::filesystem::path(AUTOPANEL_DIST_DIR) / "Spot" / "ObjectInfo.oit",
                             folder / "Spot" / "ObjectInfo.oit", std::filesystem::copy_options::overwrite_existing);
  CSpotFileManager::SetModulePath((folder.string() + "/").c_str());
  autoengine::GetSpotObjManager().RemoveAll();
  ASSERT_EQ(autoengine::GetSpotObjManager().Load(), 1);
  std::string key(40, ' ');
  key.replace(0, 6, "cu2701");
  key.replace(31, 4, "SHFE");
  const std::string xml =
      "<Strategy Engine=\"v8\"><Objects><Object Name=\"MD\" Type=\"3\" FullCode=\"" + key +
      "\" ItemName=\"cu2701\"/><Object Name=\"Acc\" Type=\"4\" AccountNumber=\"demo01\" "
      "DisplayAccountNumber=\"demo01\"/></Objects><Script Language=\"JavaScript\">"
      "var ticks = 0, answers = [], fills = [];"
      "function Main_OnUpdateMarket(code, kind) { if (kind == 20001) ticks++; }"
      "function Main_OnOrderResponse(r) { answers.push(r.isNormal + ':' + r.orderID); }"
      "function Main_OnNotifyFill(f) { fills.push(f.fillCount + '@' + f.fillPrice); }"
      "</Script><UseData Option=\"0\" Reference=\"0\"/></Strategy>";
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  VARIANT_BOOL parsed = VARIANT_FALSE;
  platform::xml::LoadXmlCodePageText(document, xml, &parsed);
  ASSERT_EQ(parsed, VARIANT_TRUE);
  const std::string path = (folder / "Spot" / "live.qssx").string();
  ASSERT_EQ(autoshared::CSecurityXML::SaveEncryptXML(document, path.c_str(), 0), 1);

  ASSERT_TRUE(play_.CreateEx(0, AfxRegisterWndClass(0), "play", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  screen_ = new CTivSpotScreen;
  screen_->m_bAutoDelete = FALSE;
  screen_->m_nScreenTR = 6004;
  screen_->m_nScreenNo = 1018;
  ASSERT_TRUE(screen_->CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  host_ = std::make_unique<CWrapSpotWnd>();
  ASSERT_TRUE(host_->Create("live", path.c_str(), &play_));
  ASSERT_NE(host_->GetTradeManager(), nullptr);
  host_->SetScreen(screen_);
  host_->SetApplyMode(2);
  ASSERT_NE(host_->Run(), 0);

  // hostsim answers the quote and the symbol is registered.
  ASSERT_TRUE(PumpUntil([&] { return host_->GetRealKeys().GetSize() == 1; }, 10000));
  EXPECT_EQ(host_->GetRealKeys()[0].Left(6), "cu2701");
  // The exchange's trades arrive as updates.
  for (int i = 0; i < 60 && Eval("ticks") == "0"; ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    PumpUntil([&] { return Eval("ticks") != "0"; }, 200);
  }
  ASSERT_NE(Eval("ticks"), "0");

  // A buy at the upper limit is filled by the exchange.
  const std::string order = "Acc.OrderBuy('cu2701', 1, " + std::to_string(upper) + ", 3)";
  const std::string sequence = Eval(order.c_str());
  ASSERT_GT(std::atoi(sequence.c_str()), 0) << sequence;
  ASSERT_EQ(play_.orders.size(), 1u);
  EXPECT_EQ(play_.orders[0].nOrderNumber, std::atoi(sequence.c_str()));
  // The exchange fills it; its answer reaches the strategy and the screen. (Fills go to the
  // docked screens' windows, which the host is not part of here.)
  ASSERT_TRUE(PumpUntil([&] { return Eval("answers.join(';')").find("true:" + sequence) != std::string::npos; }, 10000))
      << Eval("answers.join(';')");
  for (int i = 0; i < 60 && exchange_.Command("books 9999/demo01").find("cu2701:long:1") == std::string::npos; ++i) {
    exchange_.Command("tick");
    PumpUntil([] { return false; }, 100);
  }
  EXPECT_NE(exchange_.Command("books 9999/demo01").find("cu2701:long:1"), std::string::npos);
  ASSERT_FALSE(screen_->notices.empty());
  const auto* head = reinterpret_cast<const TRADE_NOTIFY_HEADER*>(screen_->notices[0].head.data());
  EXPECT_EQ(head->nNoticeKind, orders::kNoticeOrderAnswer);
  EXPECT_EQ(head->nReqWnd, static_cast<int>(reinterpret_cast<intptr_t>(screen_->GetSafeHwnd())));
}

}  // namespace strategyhost_frame_tests

namespace spotframe {

class SpotScreenFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = std::filesystem::current_path().string(); }
  // The delivered menu, as the program folder holds it; screens open docked.
  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    ::CoInitialize(nullptr);  // the strategy list is read through the DOM
    LoadDeliveredMenu(s_dist);
    if (HasFatalFailure()) return;
    termtest::PumpUntil([] { return false; }, 50);
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    termtest::PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    ForgetMenu();
  }
  CScreenBase* OpenFromMenu(int number) { return OpenMenuEntry(number); }
};

TEST_F(SpotScreenFrameTest, TheMenuEntryOpensTheDockedScreenOnceAndBringsItForward) {
  MAINMENU* menu = CMainMenuMan::GetMenuRecordbyID(6004, 0);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(CMainMenuMan::IsExecuteMenu(menu), 1);
  CScreenBase* opened = OpenFromMenu(6004);
  auto* screen = dynamic_cast<CTivSpotScreen*>(opened);
  ASSERT_NE(screen, nullptr) << (opened != nullptr ? opened->GetRuntimeClass()->m_lpszClassName : "nothing");
  EXPECT_EQ(screen->m_nScreenID, CScreenBase::GetScreenID("ID_SCREEN_TIVSPOT"));
  EXPECT_NE(screen->GetDockStation(), nullptr);
  ASSERT_NE(screen->GetFrame(), nullptr);
  EXPECT_NE(screen->GetFrame()->m_pPlayPane, nullptr);
  EXPECT_NE(screen->GetFrame()->m_pOrderPane, nullptr);
  EXPECT_EQ(OpenFromMenu(6004), screen);
}

// A strategy's Chart object on the strategy chart the trader has open: screen 6001 from its
// menu entry on cu2701 with hostsim's bars, its canvas tagged "Watch" as the trader tags it;
// the host's ConnectChart goes through the real main frame to that chart.
// The chart's own series, as a listener checked in under the tag reads them.
class ChartReader : public IScriptChart {
 public:
  void OnBarAppended(int) override {}
  void SetExportChart(int, IExportChart* pExport) override { data = pExport; }
  void OnChartClosed() override { data = nullptr; }
  void OnRiseIncompleteSignal(CPtrArray*) override {}
  void OnRiseSignal(const SPOT_CHART_SIGNAL*) override {}
  IExportChart* data = nullptr;
};

using termtest::PumpUntil;

class ChartLinkFrameTest : public SpotScreenFrameTest {
 protected:
  bool WithExchange() const override { return true; }
  // The exchange's time moves only when the test moves it, so a bar closes when it asks.
  void ConfigureExchange(ctpsim::ExchangeOptions& x) override { x.manualClock = true; }
  // The chart control and the libraries' resources, from the program folder.
  void SetUp() override {
    SpotScreenFrameTest::SetUp();
    if (HasFatalFailure()) return;
    for (const auto& entry : std::filesystem::directory_iterator(s_dist)) {
      const std::string name = entry.path().filename().string();
      const std::filesystem::path to = std::filesystem::path(folder_->Path()) / name;
      if ((name.ends_with(".so") || name.ends_with(".res") || name == "TivLib.ini") && !std::filesystem::exists(to))
        std::filesystem::create_symlink(entry.path(), to);
    }
    ASSERT_TRUE(InitPlotwindows());
  }
  void DestroyScreen() override {
    host_.reset();
    play_.DestroyWindow();
  }
  std::string Eval(const char* script) {
    CString result;
    autoengine::testing::Evaluate(*host_->GetCore(), script, result);
    return result.GetString();
  }
  std::unique_ptr<CWrapSpotWnd> host_;
  CStrategyPlayWnd play_;
  ChartReader reader_;  // outlives the chart, which tells it of its end
};

TEST_F(ChartLinkFrameTest, AChartObjectReadsTheTradersStrategyChartAndHearsItsNewBars) {
  ::CoInitialize(nullptr);
  // hostsim follows the exchange's trades: the day's bars run up to the last one.
  for (int i = 0; i < 3; ++i) {
    exchange_.AdvanceClock(1000);
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
  }
  PumpUntil([] { return false; }, 300);
  auto* screen = dynamic_cast<plotwindows::CStratlabChart*>(OpenFromMenu(6001));
  ASSERT_NE(screen, nullptr);
  const char* texts[2] = {"cu2701", "SHFE"};
  struct {
    int32_t kind;
    const void* data;
  } start{1002, texts};
  screen->SendMessage(WM_TIV_INIT_SCREEN, 0, reinterpret_cast<LPARAM>(&start));
  CTivChartWindow* window = screen->GetChartWindow();
  ASSERT_NE(window, nullptr);
  ITivATLChart* object = window->GetATLChart();
  ASSERT_NE(object, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return object->GetStockCnt() > 0; }, 15000)) << "the symbol";
  const std::string fault = TypeChartTag(window->GetSafeHwnd(), "Watch");
  ASSERT_EQ(fault, "");
  ASSERT_EQ(window->SendMessage(WM_TIV_CHART_CHECK_IN, reinterpret_cast<WPARAM>("Watch"), reinterpret_cast<LPARAM>(&reader_)), 1);
  ASSERT_NE(reader_.data, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return reader_.data->GetDate(1, 0) > 0; }, 15000)) << "hostsim's bars";

  const std::filesystem::path folder = std::filesystem::path(folder_->Path());
  std::filesystem::create_directories(folder / "Spot");
  std::filesystem::copy_file(std::filesystem::path(AUTOPANEL_DIST_DIR) / "Spot" / "ObjectInfo.oit",
                             folder / "Spot" / "ObjectInfo.oit", std::filesystem::copy_options::overwrite_existing);
  CSpotFileManager::SetModulePath((folder.string() + "/").c_str());
  autoengine::GetSpotObjManager().RemoveAll();
  ASSERT_EQ(autoengine::GetSpotObjManager().Load(), 1);
  const std::string xml =
      "<Strategy Engine=\"v8\"><Objects><Object Name=\"C\" Type=\"7\" ChartID=\"Watch\"/></Objects>"
      "<Script Language=\"JavaScript\">var started = 0, bars = [];"
      "function Main_OnStart() { started = 1; }"
      "function C_OnBarAppended(n) { bars.push(n); }"
      "</Script><UseData Option=\"0\" Reference=\"0\"/></Strategy>";
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  VARIANT_BOOL parsed = VARIANT_FALSE;
  platform::xml::LoadXmlCodePageText(document, xml, &parsed);
  ASSERT_EQ(parsed, VARIANT_TRUE);
  const std::string path = (folder / "Spot" / "watch.qssx").string();
  ASSERT_EQ(autoshared::CSecurityXML::SaveEncryptXML(document, path.c_str(), 0), 1);
  ASSERT_TRUE(play_.CreateEx(0, AfxRegisterWndClass(0), "play", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  host_ = std::make_unique<CWrapSpotWnd>();
  ASSERT_TRUE(host_->Create("watch", path.c_str(), &play_));
  host_->SetApplyMode(2);
  ASSERT_NE(host_->Run(), 0);
  ASSERT_TRUE(PumpUntil([&] { return Eval("started") == "1"; }, 10000)) << Eval("started");

  // The strategy reads the chart's newest bar.
  const double close = reader_.data->GetClose(1, 0);
  ASSERT_GT(close, 0);
  CString expected;
  expected.Format("%g", close);
  EXPECT_EQ(Eval("C.GetClose(1, 0)"), expected.GetString());
  EXPECT_EQ(Eval("C.GetSDate(1, 0)"), std::to_string(reader_.data->GetDate(1, 0)));

  // A trade a minute later closes the bar: the chart appends one and tells the strategy.
  const int before = reader_.data->GetTime(1, 0);
  for (int i = 0; i < 5 && Eval("bars.join(',')").empty(); ++i) {
    exchange_.AdvanceClock(60000);
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    PumpUntil([&] { return !Eval("bars.join(',')").empty(); }, 2000);
  }
  EXPECT_EQ(Eval("bars[0]"), "1") << "bar time before " << before << ", now " << reader_.data->GetTime(1, 0);
}

}  // namespace spotframe

