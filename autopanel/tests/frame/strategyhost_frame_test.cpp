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
#include "basekit/window_messages.h"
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
    std::filesystem::create_directories(folder_->File("Table"));
    std::filesystem::create_directories(folder_->File("SysFiles/Default"));
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini"})
      std::filesystem::copy_file(s_dist + "/" + file, folder_->File(file), std::filesystem::copy_options::overwrite_existing);
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    frame_->GetMDIClient()->SetMDIMode(0);
    termtest::PumpUntil([] { return false; }, 50);
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    termtest::PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
  }
  CScreenBase* OpenFromMenu(int number) {
    frame_->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(number), 0);
    CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
    return station != nullptr ? station->GetActiveScreenBase() : nullptr;
  }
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

}  // namespace spotframe
