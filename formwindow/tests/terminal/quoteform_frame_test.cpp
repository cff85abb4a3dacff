// The delivered futures quote screen (1105) in the connected terminal: opened from its menu
// entry, its grid filled by hostsim's answer to the list quotes, and a double click on a row
// or its buy button opening the order form (7002) as a modeless dialog with that symbol,
// side and price.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "basekit/window_messages.h"
#include "core/protocol/window_messages.h"
#include "formparts/baseobject.h"
#include "formrunner/binding.h"
#include "formrunner/grid.h"
#include "formrunner/scripthost.h"
#include "formrunner/tr.h"
#include "formwindow/outerhosts.h"
#include "orderquestions.h"
#include "outerhosts/openinghost.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"

namespace fs = std::filesystem;

namespace {

using termtest::PumpUntil;



// The named control of a screen's form.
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
  } catch (const CQVException& e) {  // an empty input refuses to make a request
    return "<" + std::string(e.GetMessage().GetString()) + ">";
  }
  text.Trim();
  return text.GetString();
}

class QuoteFormFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  // The demo account signed in at the exchange, for the order form's account list.
  bool WithExchange() const override { return true; }
  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }

  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    ::CoInitialize(nullptr);
    ASSERT_TRUE(termtest::SetDemoAccount(frame_));
    for (const char* dir : {"Table", "TRTable", "map/Builder"}) fs::create_directories(folder_->File(dir));
    // The delivered menu, TR tables and the two forms, as the program folder holds them.
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini",
                             "TRTable/DataControl.dct", "TRTable/T0001.tbl", "TRTable/T0002.tbl",
                             "TRTable/A50000.tbl", "map/Builder/1105.qsf", "map/Builder/7002.qsf"})
      fs::copy_file(s_dist + "/" + file, folder_->File(file), fs::copy_options::overwrite_existing);
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1000, 640, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    PumpUntil([] { return false; }, 50);
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
  }

  CScriptScreen* OpenFromMenu() {
    frame_->SendMessage(WM_TIV_OPEN_SCREEN, 1105, 0);
    CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
    return station != nullptr ? dynamic_cast<CScriptScreen*>(station->GetActiveScreenBase()) : nullptr;
  }
  void Shot(const char* name, CWnd* wnd) {
    const char* dir = std::getenv("FORMWINDOW_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0') return;  // pictures only when asked for
    fs::create_directories(dir);
    PumpUntil([] { return false; }, 200);
    CRect rc;
    wnd->GetWindowRect(&rc);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(std::string(dir) + "/" + name, &rc));
  }
};

TEST_F(QuoteFormFrameTest, TheGridFillsFromTheListQuotesAndARowsDoubleClickOpensTheOrderForm) {
  const MAINMENU* entry = CMainMenuMan::GetMenuRecordbyID(1105, 0);
  ASSERT_NE(entry, nullptr) << "the menu lists the quote screen";
  EXPECT_EQ(entry->division, 'B') << "and the user-built screens do not list it again";

  CScriptScreen* screen = OpenFromMenu();
  ASSERT_NE(screen, nullptr);
  auto* host = dynamic_cast<CScriptOpeningHost*>(screen->GetHost());
  ASSERT_NE(host, nullptr);
  CWrappingScreen* facade = host->GetWrappingScreen();
  ASSERT_NE(facade, nullptr) << "the delivered form loads";
  EXPECT_EQ(screen->GetTitle(), "期货行情");

  auto* grid = dynamic_cast<CQVGrid*>(ControlNamed(facade, "Quotes"));
  ASSERT_NE(grid, nullptr);
  // Ten symbols asked, all in the demo master: ten rows, each with its code and prices.
  ASSERT_TRUE(PumpUntil([&] { return grid->GetNumberRows() == 10; }, 5000)) << grid->GetNumberRows() << " rows";
  // The code column shows the symbols' names.
  EXPECT_EQ(grid->GetCellText(0, 0).Trim(), "沪铜2701");
  EXPECT_EQ(grid->GetCellText(0, 9).Trim(), "300股指2612");
  for (long row = 0; row < 10; ++row) {
    SCOPED_TRACE(row);
    EXPECT_GT(std::atof(grid->GetCellText(1, row)), 0.0) << "the last price";
    EXPECT_GT(std::atof(grid->GetCellText(4, row)), 0.0) << "the ask";
  }
  // The symbol's own quote (TR 1130) beside the list.
  ASSERT_TRUE(PumpUntil([&] { return std::atof(TextOf(facade, "Last").c_str()) > 0; }, 5000));
  EXPECT_EQ(TextOf(facade, "Status"), "主力合约 10 个");
  // The exchange's ticks update the rows in place: some volume rises, no row is added.
  auto traded = [&] {
    for (long row = 0; row < grid->GetNumberRows(); ++row)
      if (std::atof(grid->GetCellText(5, row)) > 0) return true;
    return false;
  };
  bool moved = false;
  for (int i = 0; i < 40 && !moved; ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    moved = PumpUntil(traded, 250);
  }
  EXPECT_TRUE(moved) << "the list follows the real-time quotes";
  EXPECT_EQ(grid->GetNumberRows(), 10);
  Shot("quote-form.png", frame_);

  // A double click on the fourth row, on the screen. The last tick's quotes may still be on
  // their way, so the row's ask may change once more around the click.
  const std::string askBeforeClick = grid->GetCellText(4, 3).Trim().GetString();
  CRect cell;
  ASSERT_EQ(grid->GetCellRect(1, 3, &cell), 0);
  CPoint at = cell.CenterPoint();
  grid->m_CUGGrid->ClientToScreen(&at);
  frame_->SetActiveWindow();
  platform::test::InjectClick(platform::test::Button::Left, at.x, at.y);
  platform::test::InjectClick(platform::test::Button::Left, at.x, at.y);
  ASSERT_TRUE(PumpUntil([&] { return host->GetModelessDialog() != nullptr; }, 3000)) << "the order form opened";
  CScriptDlg* dialog = host->GetModelessDialog();
  ASSERT_NE(dialog->GetHost(), nullptr);
  CWrappingScreen* order = dialog->GetHost()->GetWrappingScreen();
  ASSERT_NE(order, nullptr);
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_EQ(dialog->GetParent(), frame_) << "modeless, over the frame";
  CString title;
  dialog->GetWindowText(title);
  EXPECT_EQ(title, "委托下单");
  const std::string code = "rb2705";
  const std::string ask = grid->GetCellText(4, 3).Trim().GetString();
  EXPECT_EQ(grid->GetCellText(0, 3).Trim(), "螺纹钢2705");
  EXPECT_EQ(TextOf(order, "Side"), "买入 " + code);
  EXPECT_EQ(TextOf(order, "Code"), "SHFE     " + code) << "the code control's request key";
  // The price window takes the symbol's own quote first, then the price it was handed.
  EXPECT_TRUE(PumpUntil(
      [&] {
        const double price = std::atof(TextOf(order, "Price").c_str());
        return price == std::atof(ask.c_str()) || price == std::atof(askBeforeClick.c_str());
      },
      3000))
      << TextOf(order, "Price") << " for " << askBeforeClick << " or " << ask;
  EXPECT_EQ(TextOf(order, "Account"), "demo01") << "the terminal's account";

  // Its buy button sends the limit order at that price, and the terminal answers it.
  CWnd* buy = CWnd::FromHandle(::GetDlgItem(order->GetScreenWnd()->GetSafeHwnd(), 3011));
  ASSERT_NE(buy, nullptr);
  CRect buyRect;
  buy->GetWindowRect(&buyRect);
  const UINT_PTR answers = formtest::Questions::Arm(IDOK, IDNO);
  for (int attempt = 0; attempt < 3 && TextOf(order, "Status").empty(); ++attempt) {
    dialog->SetActiveWindow();
    platform::test::InjectClick(platform::test::Button::Left, buyRect.CenterPoint().x, buyRect.CenterPoint().y);
    PumpUntil([&] { return !TextOf(order, "Status").empty(); }, 1000);
  }
  ::KillTimer(nullptr, answers);
  EXPECT_EQ(formtest::Questions::asked, std::vector<std::string>{"confirm"}) << "confirmed as the order settings ask";
  // The exchange fills the buy at the ask as its market moves; the fill reaches the dialog's
  // script as it reaches a docked screen's. A market that the last tick moved to the order's
  // price before it arrived fills it at once, and the fill replaces the sent order's status.
  auto filled = [&] { return TextOf(order, "Status").rfind("成交 " + code, 0) == 0; };
  if (!filled()) {
    EXPECT_EQ(TextOf(order, "Status").rfind("买入 1 @ " + TextOf(order, "Price"), 0), 0u) << TextOf(order, "Status");
    EXPECT_TRUE(PumpUntil([&] { return filled() || TextOf(order, "Status").find("(已回复)") != std::string::npos; },
                          5000))
        << TextOf(order, "Status");
  }
  for (int i = 0; i < 20 && !filled(); ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    PumpUntil(filled, 250);
  }
  EXPECT_TRUE(filled()) << TextOf(order, "Status");
  Shot("quote-form-order.png", dialog);

  // The sell button: the form's own symbol at its bid, in a dialog that replaces the first.
  const HWND first = dialog->GetSafeHwnd();
  const std::string bid = TextOf(facade, "Bid");
  EXPECT_EQ(TextOf(facade, "Code"), "SHFE     cu2701");
  // The trader moves the dialog off the screen's buttons.
  dialog->SetWindowPos(nullptr, 560, 380, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  CWnd* sell = CWnd::FromHandle(::GetDlgItem(facade->GetScreenWnd()->GetSafeHwnd(), 3012));
  ASSERT_NE(sell, nullptr);
  CRect button;
  sell->GetWindowRect(&button);
  // A first click on the inactive frame may only activate it.
  for (int attempt = 0; attempt < 3 && ::IsWindow(first); ++attempt) {
    frame_->SetActiveWindow();
    platform::test::InjectClick(platform::test::Button::Left, button.CenterPoint().x, button.CenterPoint().y);
    PumpUntil([&] { return !::IsWindow(first); }, 1000);
  }
  ASSERT_FALSE(::IsWindow(first)) << "a second dialog replaced the first";
  dialog = host->GetModelessDialog();
  ASSERT_NE(dialog, nullptr);
  order = dialog->GetHost()->GetWrappingScreen();
  EXPECT_EQ(TextOf(order, "Side"), "卖出 cu2701");
  EXPECT_TRUE(PumpUntil([&] { return std::atof(TextOf(order, "Price").c_str()) == std::atof(bid.c_str()); }, 3000))
      << TextOf(order, "Price") << " for " << bid;

  // Closing the quote screen closes the dialog it opened.
  const HWND second = dialog->GetSafeHwnd();
  screen->DestroyWindow();
  EXPECT_FALSE(::IsWindow(second));
}

// A listed symbol's row follows the exchange's pushes within the push, and what the grid shows
// is what its cells hold: the changed row repaints with the push, not only with the next full
// repaint. The screen's own symbol (cu2701, the first row) and another one (al2702, the
// second row, whose pushes leave the first row alone).
TEST_F(QuoteFormFrameTest, TheListsRowsFollowTheExchangeOnTheScreen) {
  CScriptScreen* screen = OpenFromMenu();
  ASSERT_NE(screen, nullptr);
  auto* host = dynamic_cast<CScriptOpeningHost*>(screen->GetHost());
  ASSERT_NE(host, nullptr);
  CWrappingScreen* facade = host->GetWrappingScreen();
  ASSERT_NE(facade, nullptr);
  auto* grid = dynamic_cast<CQVGrid*>(ControlNamed(facade, "Quotes"));
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return grid->GetNumberRows() == 10 && std::atof(grid->GetCellText(1, 1)) > 0; }, 5000));
  ASSERT_EQ(grid->GetCellText(0, 0).Trim(), "沪铜2701");
  ASSERT_EQ(grid->GetCellText(0, 1).Trim(), "沪铝2702");
  const fs::path pictures = folder_->File("pictures");
  fs::create_directories(pictures);
  // The row's picture as the screen shows it.
  auto picture = [&](long nRow) {
    CRect first, last;
    EXPECT_EQ(grid->GetCellRect(0, nRow, &first), 0);
    EXPECT_EQ(grid->GetCellRect(grid->GetNumberCols() - 1, nRow, &last), 0);
    CRect rect(first.left, first.top, last.right, first.bottom);
    grid->m_CUGGrid->ClientToScreen(&rect);
    const std::string path = (pictures / "row.png").string();
    EXPECT_TRUE(platform::test::CaptureScreenToPng(path, &rect));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  struct Step {
    const char* code;
    long row;
    double move;
  } steps[] = {{"cu2701", 0, 50}, {"cu2701", 0, -30}, {"al2702", 1, 15}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.code);
    const std::string before = picture(step.row);
    const CString firstRow = grid->GetCellText(1, 0);
    char command[64];
    std::snprintf(command, sizeof command, "price %s %.0f", step.code,
                  std::atof(grid->GetCellText(1, step.row)) + step.move);
    const std::string answer = exchange_.Command(command);
    ASSERT_EQ(answer.rfind("OK ", 0), 0u) << answer;
    const double price = std::atof(answer.c_str() + 3);
    EXPECT_TRUE(PumpUntil([&] { return std::atof(grid->GetCellText(1, step.row)) == price; }, 3000))
        << grid->GetCellText(1, step.row).GetString() << " for the exchange's " << price;
    if (step.row != 0) EXPECT_EQ(grid->GetCellText(1, 0), firstRow) << "another symbol's push stays in its row";
    const std::string pushed = picture(step.row);
    EXPECT_TRUE(pushed != before) << "the row repainted with the push";
    grid->RedrawAll();
    EXPECT_TRUE(picture(step.row) == pushed) << "a full repaint shows nothing the push did not";
  }
}

}  // namespace
