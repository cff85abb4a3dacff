// Orders of the delivered user screens in the connected terminal, on the real trade manager
// and the simulated exchange: the demo screen (7001) sends nothing by itself, and each press of
// its buttons goes through the confirmation and the checks of the order settings, as the
// order dialog's orders do; the order form (7002) is confirmed the same way and closes as a
// dialog does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit/window_messages.h"
#include "core/protocol/window_messages.h"
#include "formparts/baseobject.h"
#include "formrunner/binding.h"
#include "formrunner/controls.h"
#include "formrunner/scripthost.h"
#include "formwindow/outerhosts.h"
#include "orderquestions.h"
#include "outerhosts/openinghost.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"
#include "tradewatch/trademanager.h"

namespace formorders_test {

namespace fs = std::filesystem;

namespace {

using termtest::PumpUntil;

CIFControl* ControlNamed(CWrappingScreen* facade, const char* lpszName) {
  if (facade == nullptr || facade->GetScreenManager() == nullptr) return nullptr;
  for (CIFControl* control : facade->GetScreenManager()->GetControls())
    if (control->GetBaseObject() != nullptr && control->GetBaseObject()->GetName() == lpszName) return control;
  return nullptr;
}

std::string TextOf(CWrappingScreen* facade, const char* lpszName) {
  CIFControl* control = ControlNamed(facade, lpszName);
  if (control == nullptr) return "<no " + std::string(lpszName) + ">";
  CString text;
  try {
    control->GetText(&text, 0, 0, FALSE);
  } catch (const CQVException& e) {
    return "<" + std::string(e.GetMessage().GetString()) + ">";
  }
  text.Trim();
  return text.GetString();
}

std::u16string U16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

double PriceOf(CWrappingScreen* facade, const char* lpszName) {
  std::string text = TextOf(facade, lpszName);
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  return std::atof(text.c_str());
}

class FormOrdersFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  bool WithExchange() const override { return true; }
  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }

  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    ::CoInitialize(nullptr);
    ASSERT_TRUE(termtest::SetDemoAccount(frame_));
    for (const char* dir : {"Table", "TRTable", "map/Builder", "SysFiles/User"}) fs::create_directories(folder_->File(dir));
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini",
                             "TRTable/DataControl.dct", "TRTable/T0001.tbl", "TRTable/T0002.tbl",
                             "TRTable/A50000.tbl", "map/Builder/7001.qsf", "map/Builder/7002.qsf"})
      fs::copy_file(s_dist + "/" + file, folder_->File(file), fs::copy_options::overwrite_existing);
    // Orders are confirmed; the erroneous-order check refuses prices more than 5 ticks past
    // the current price and more than 5 lots.
    folder_->Write("SysFiles/User/OrderSet.ini",
                   "[Order Info]\nEnterWnd=1\n[Fuopt Info]\nFuture Limit Price=1\nFUture Limit Price Value=5\n"
                   "Future Limit Vol=1\nFuture Limit Vol value=5\n");
    auto* manager = reinterpret_cast<CTradeManger*>(frame_->SendMessage(WM_TIV_GET_TRADE_MANAGER));
    ASSERT_NE(manager, nullptr);
    manager->SetOrderSetLoad();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1000, 640, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    cu_ = CCodeTableMan::GetCodeRecord("cu2701", 1);
    ASSERT_NE(cu_, nullptr);
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
  }

  CScriptOpeningHost* OpenDemoScreen() {
    frame_->SendMessage(WM_TIV_OPEN_SCREEN, 7001, 0);
    CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
    auto* screen = station != nullptr ? dynamic_cast<CScriptScreen*>(station->GetActiveScreenBase()) : nullptr;
    return screen != nullptr ? dynamic_cast<CScriptOpeningHost*>(screen->GetHost()) : nullptr;
  }
  std::string Books() { return exchange_.Command("books 9999/demo01"); }
  // Sets the form's inputs as the trader types them.
  static void Run(CWrappingScreen* facade, const std::u16string& script) {
    ASSERT_TRUE(facade->GetScreenManager()->GetScreen().RunScriptText(reinterpret_cast<LPCOLESTR>(script.c_str())));
  }
  // A press of the named button, the questions answered as given.
  static std::vector<std::string> Press(CWrappingScreen* facade, const char* lpszButton, int confirm,
                                        int split = IDNO) {
    auto* control = dynamic_cast<CQVButton*>(ControlNamed(facade, lpszButton));
    CWnd* button = control != nullptr ? control->GetButtonWnd() : nullptr;
    EXPECT_NE(button, nullptr) << lpszButton;
    const UINT_PTR timer = formtest::Questions::Arm(confirm, split);
    if (button != nullptr) button->SendMessage(BM_CLICK);
    ::KillTimer(nullptr, timer);
    PumpUntil([] { return false; }, 100);
    return formtest::Questions::asked;
  }

  CODE_TABLE* cu_ = nullptr;
};

TEST_F(FormOrdersFrameTest, TheDemoScreenSendsOnlyWhatItsButtonsSendEachConfirmedAndChecked) {
  CScriptOpeningHost* host = OpenDemoScreen();
  ASSERT_NE(host, nullptr);
  CWrappingScreen* facade = host->GetWrappingScreen();
  ASSERT_NE(facade, nullptr);
  const std::string before = Books();
  ASSERT_EQ(before.rfind("OK resting 0 ", 0), 0u) << before;
  ASSERT_TRUE(PumpUntil([&] { return PriceOf(facade, "Bid") > 0 && PriceOf(facade, "Ask") > 0; }, 5000));
  // Live quotes come and go: the screen sends nothing by itself.
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    PumpUntil([] { return false; }, 200);
  }
  EXPECT_EQ(Books(), before) << "opened and quoted, the screen sent no order";

  const long tick = static_cast<long>(cu_->dPriceTick);
  ASSERT_GT(tick, 1);
  const long bid = static_cast<long>(PriceOf(facade, "Bid"));
  const long resting = bid - 3 * tick;  // below the market and inside the price band
  struct {
    const char* name;
    long price;
    long count;
    int confirm;  // the answer to the confirmation
    std::vector<std::string> asked;
    bool sent;
  } cases[] = {
      {"declined at the confirmation", resting, 1, IDCANCEL, {"confirm"}, false},
      {"accepted", resting, 1, IDOK, {"confirm"}, true},
      {"the next press sends again", resting, 1, IDOK, {"confirm"}, true},
      {"a price off the tick grid, refused before any question", resting + 1, 1, IDOK, {}, false},
      {"a price past the price band, refused once confirmed", bid + 20 * tick, 1, IDOK, {"confirm"}, false},
      {"a quantity above the limit, refused once confirmed", resting, 6, IDOK, {"confirm"}, false},
      {"a quantity of many pieces: the large-split question first, declined, nothing more asked", resting, 999999,
       IDOK, {"split"}, false},
  };
  int working = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string price = std::to_string(c.price), count = std::to_string(c.count);
    Run(facade, u"Price.SetText('" + U16(price) + u"'); Count.SetText('" + U16(count) + u"');");
    std::vector<std::string> asked = Press(facade, "Buy", c.confirm);
    EXPECT_EQ(asked, c.asked);
    if (c.sent) ++working;
    const std::string books = "OK resting " + std::to_string(working) + " ";
    EXPECT_TRUE(PumpUntil([&] { return Books().rfind(books, 0) == 0; }, 3000)) << Books();
    const std::string status = TextOf(facade, "Status");
    EXPECT_EQ(status.rfind("买入 " + count + " @ " + price, 0), 0u) << status;
    if (c.sent)
      EXPECT_EQ(status.find("未发送"), std::string::npos) << status;
    else  // the script hears of it from the order's empty answer
      EXPECT_TRUE(PumpUntil([&] { return TextOf(facade, "Status").find("未发送") != std::string::npos; }, 3000))
          << TextOf(facade, "Status");
  }
  // The sell button: a limit sell above the market rests as well.
  const long ask = static_cast<long>(PriceOf(facade, "Ask"));
  Run(facade, u"Price.SetText('" + U16(std::to_string(ask + 3 * tick)) + u"'); Count.SetText('1');");
  EXPECT_EQ(Press(facade, "Sell", IDOK), std::vector<std::string>{"confirm"});
  const std::string books = "OK resting " + std::to_string(working + 1) + " ";
  EXPECT_TRUE(PumpUntil([&] { return Books().rfind(books, 0) == 0; }, 3000)) << Books();
  EXPECT_EQ(TextOf(facade, "Status").rfind("卖出 1 @ ", 0), 0u) << TextOf(facade, "Status");
  exchange_.Command("cancel-all 9999/demo01");
}

TEST_F(FormOrdersFrameTest, TheOrderFormIsConfirmedAndClosesByItsCloseBoxAndEscape) {
  CScriptOpeningHost* host = OpenDemoScreen();
  ASSERT_NE(host, nullptr);
  const std::string before = Books();
  const long tick = static_cast<long>(cu_->dPriceTick);
  for (const char* how : {"close box", "Escape"}) {
    SCOPED_TRACE(how);
    host->OnOpenScreen("7002", 1, 0);
    CScriptDlg* dialog = host->GetModelessDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetHost(), nullptr);
    CWrappingScreen* order = dialog->GetHost()->GetWrappingScreen();
    ASSERT_NE(order, nullptr);
    Run(order, u"Code.SetFullCode('cu2701'); UseCode('cu2701');");
    ASSERT_TRUE(PumpUntil([&] { return PriceOf(order, "Price") > 0; }, 5000)) << "the price window takes the quote";
    ASSERT_TRUE(PumpUntil([&] { return TextOf(order, "Account") == "demo01"; }, 3000)) << TextOf(order, "Account");
    const std::string price = std::to_string(static_cast<long>(PriceOf(order, "Price")) - 3 * tick);
    // Declined: nothing is sent.
    Run(order, u"Price.SetValue('" + U16(price) + u"');");
    EXPECT_EQ(Press(order, "Buy", IDCANCEL), std::vector<std::string>{"confirm"});
    EXPECT_EQ(Books(), before);
    EXPECT_TRUE(PumpUntil([&] { return TextOf(order, "Status").find("(未发送)") != std::string::npos; }, 3000))
        << "the form hears of it: " << TextOf(order, "Status");
    // Accepted: one order rests.
    Run(order, u"Price.SetValue('" + U16(price) + u"');");
    EXPECT_EQ(Press(order, "Buy", IDOK), std::vector<std::string>{"confirm"});
    EXPECT_TRUE(PumpUntil([&] { return Books().rfind("OK resting 1 ", 0) == 0; }, 3000)) << Books();
    exchange_.Command("cancel-all 9999/demo01");
    ASSERT_TRUE(PumpUntil([&] { return Books().rfind("OK resting 0 ", 0) == 0; }, 3000)) << Books();

    const HWND wnd = dialog->GetSafeHwnd();
    if (std::string(how) == "Escape")
      ::PostMessage(order->GetScreenWnd()->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    else
      ::PostMessage(wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Delivered through the thread's message filter, as the terminal's loop does.
    for (int i = 0; i < 100 && ::IsWindow(wnd); ++i) {
      MSG m;
      while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (AfxGetApp()->PreTranslateMessage(&m)) continue;
        ::TranslateMessage(&m);
        ::DispatchMessage(&m);
      }
      PumpUntil([] { return false; }, 20);
    }
    EXPECT_FALSE(::IsWindow(wnd));
    EXPECT_EQ(host->GetModelessDialog(), nullptr);
  }
}

// The order form's offset as the quote screen opens it with a side: a sell meeting a long
// position starts at closing it (today's lots by name on SHFE), and its sell closes the long
// instead of opening a short; a symbol of an exchange that keeps no today's lots apart offers
// no close-today.
TEST_F(FormOrdersFrameTest, TheOrderFormClosesAPositionOfTheOtherSideByDefault) {
  CScriptOpeningHost* host = OpenDemoScreen();
  ASSERT_NE(host, nullptr);
  CWrappingScreen* demo = host->GetWrappingScreen();
  ASSERT_NE(demo, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Books().find("positions none") != std::string::npos; }, 3000)) << Books();
  const long tick = static_cast<long>(cu_->dPriceTick);
  // The quote screen's way: a data ID with the symbol and side, then the form as a dialog.
  auto open = [&](const char* code, const char* side) -> CWrappingScreen* {
    Run(demo, u"var id = Screen.MakeDataID(); Screen.SetDataValue(id, 'CODE', '" + U16(code) +
                  u"'); Screen.SetDataValue(id, 'SIDE', '" + U16(side) +
                  u"'); Screen.SetDataValue(id, 'PRICE', ''); Screen.OpenScreen('7002', 1, id);");
    CScriptDlg* dialog = host->GetModelessDialog();
    EXPECT_NE(dialog, nullptr);
    if (dialog == nullptr || dialog->GetHost() == nullptr) return nullptr;
    CWrappingScreen* order = dialog->GetHost()->GetWrappingScreen();
    EXPECT_TRUE(PumpUntil([&] { return order != nullptr && PriceOf(order, "Price") > 0; }, 5000));
    EXPECT_TRUE(PumpUntil([&] { return TextOf(order, "Account") == "demo01"; }, 3000)) << TextOf(order, "Account");
    return order;
  };
  auto radio = [](CWrappingScreen* order, const char* name) {
    return dynamic_cast<CQVRadioButton*>(ControlNamed(order, name));
  };
  // Which offset is ticked, as the trader sees the three buttons.
  auto ticked = [&](CWrappingScreen* order) {
    std::string shown;
    for (const char* name : {"Open", "Close", "CloseToday"}) {
      CQVRadioButton* button = radio(order, name);
      if (button != nullptr && button->GetSafeHwnd() != nullptr && button->IsWindowVisible() &&
          button->SendMessage(BM_GETCHECK) == BST_CHECKED)
        shown += name;
    }
    return shown;
  };
  auto close = [&] {
    if (CScriptDlg* dialog = host->GetModelessDialog()) dialog->SendMessage(WM_COMMAND, IDCANCEL);
    PumpUntil([&] { return host->GetModelessDialog() == nullptr; }, 2000);
  };

  // Nothing held: a buy opens, and fills at a price above the market.
  CWrappingScreen* order = open("cu2701", "1");
  ASSERT_NE(order, nullptr);
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(ticked(order), "Open");
  for (const char* name : {"Open", "Close", "CloseToday"}) {
    CQVRadioButton* button = radio(order, name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->IsWindowVisible()) << name << ": SHFE keeps today's lots apart";
  }
  Run(order, u"Price.SetValue('" + U16(std::to_string(static_cast<long>(PriceOf(order, "Price")) + 2 * tick)) + u"');");
  EXPECT_EQ(Press(order, "Buy", IDOK), std::vector<std::string>{"confirm"});
  ASSERT_TRUE(PumpUntil([&] { return Books().find("cu2701:long:1") != std::string::npos; }, 5000)) << Books();
  close();

  // A sell of the symbol held long: the form starts at closing today's lot.
  order = open("cu2701", "2");
  ASSERT_NE(order, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return ticked(order) == "CloseToday"; }, 3000)) << ticked(order);
  Run(order, u"Price.SetValue('" + U16(std::to_string(static_cast<long>(PriceOf(order, "Price")) - 2 * tick)) + u"');");
  EXPECT_EQ(Press(order, "Sell", IDOK), std::vector<std::string>{"confirm"});
  EXPECT_TRUE(PumpUntil([&] { return Books().find("positions none") != std::string::npos; }, 5000))
      << "closed, not reversed: " << Books();
  // Flat again: a sell opens.
  EXPECT_TRUE(PumpUntil([&] { return ticked(order) == "Open"; }, 3000)) << ticked(order);
  close();

  // DCE keeps no today's lots apart: no close-today to choose.
  order = open("m2705", "2");
  ASSERT_NE(order, nullptr);
  CQVRadioButton* today = radio(order, "CloseToday");
  ASSERT_NE(today, nullptr);
  EXPECT_FALSE(today->IsWindowVisible());
  EXPECT_EQ(ticked(order), "Open");
  close();
}

}  // namespace

}  // namespace formorders_test
