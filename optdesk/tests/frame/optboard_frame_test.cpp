// The option board in the connected terminal: opened from its menu entry (5201), a demo
// index-option series live from the greeks service (quotes, books, greeks and the
// underlying's volatility), a trade at the exchange lighting its row until the alarm timer
// clears it, the order dialog of the double click, and the option total screen (1103) with
// the live board selecting its option.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "basekit/window_messages.h"
#include "boardviews/module.h"
#include "boardviews/optiontotal.h"
#include "dealpad/orderwindow.h"
#include "optdesk/optrefexwnd.h"
#include "platform/testing/capture.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"

namespace fs = std::filesystem;

namespace optboardframe {

using termtest::PumpUntil;

std::string Shot(const char* name) {
  const char* dir = std::getenv("OPTDESK_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : OPTDESK_SCREENSHOT_DIR;
  fs::create_directories(folder);
  return folder + "/" + name;
}

std::string CellText(CBasicGridCtrl* g, int col, long row) {
  const char* t = g != nullptr ? g->QuickGetText(col, row) : nullptr;
  return t != nullptr ? t : "";
}

COLORREF CellBack(CBasicGridCtrl* g, int col, long row) {
  CUGCell cell;
  g->GetCellIndirect(col, row, &cell);
  return cell.GetBackColor();
}

// Inside a modal loop: finds the first visible window of class T, hands it to the check and
// closes it with the command. Reposts itself until the window shows (bounded).
template <class T>
class CModalWatcher : public CWnd {
 public:
  static constexpr UINT kLook = WM_APP + 73;
  std::function<void(T&)> check;
  UINT closeCommand = IDCANCEL;
  bool seen = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kLook) return CWnd::WindowProc(message, wParam, lParam);
    T* found = nullptr;
    for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h != nullptr && found == nullptr;
         h = ::GetWindow(h, GW_HWNDNEXT))
      if (auto* w = dynamic_cast<T*>(CWnd::FromHandlePermanent(h)); w != nullptr && w->IsWindowVisible()) found = w;
    if (found == nullptr) {
      if (wParam < 4000) PostMessage(kLook, wParam + 1, 0);
      return 0;
    }
    seen = true;
    if (check) check(*found);
    found->PostMessage(WM_COMMAND, MAKEWPARAM(closeCommand, BN_CLICKED), 0);
    return 0;
  }
};

// The menu of a right click, pictured with the terminal under it once it waits for input,
// then ended.
CWnd* g_menuScreen = nullptr;
bool g_menuShown = false;
LRESULT CALLBACK WhileTheMenuIsOpen(int nCode, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (nCode >= 0 && sent != nullptr && sent->message == WM_ENTERIDLE && sent->wParam == MSGF_MENU && !g_menuShown) {
    g_menuShown = true;
    CRect rc;
    g_menuScreen->GetWindowRect(&rc);
    platform::test::CaptureScreenToPng(Shot("optboard-context-menu.png"), &rc);
    ::EndMenu();
  }
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

class OptionBoardFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  bool WithExchange() const override { return true; }
  void ConfigureExchange(ctpsim::ExchangeOptions& options) override { options.marketMode = 1; }

  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }

  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directories(folder_->File("Table"));
    fs::create_directories(folder_->File("SysFiles/Default"));
    // The delivered menu, as the program folder holds it.
    for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini"})
      fs::copy_file(s_dist + "/" + file, folder_->File(file), fs::copy_options::overwrite_existing);
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("S1demo01");
    ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
    frame_->GetMDIClient()->SetMDIMode(0);
    frame_->SetWindowPos(nullptr, 0, 0, 1300, 760, SWP_NOZORDER | SWP_SHOWWINDOW);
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

  CScreenBase* OpenFromMenu(int number) {
    frame_->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(number), 0);
    CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
    CScreenBase* screen = station != nullptr ? station->GetActiveScreenBase() : nullptr;
    return screen;
  }
  void Picture(const char* name) {
    PumpUntil([] { return false; }, 200);
    frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    CRect rc;
    frame_->GetWindowRect(&rc);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot(name), &rc));
  }
  // The board shows the demo IO series with its first greeks drawn.
  bool ShowSeries(COptRefExWnd& board) {
    board.GetSelector().SetSelectedInfo("CFFEX", "IF2701", "2701");
    return PumpUntil([&] { return board.GetOptionList().GetSize() == 10 && board.GetDrawnGreeks() > 0; }, 20000);
  }
  static OPT_BOARD_ROW* Row(COptRefExWingGrid* g, long row) { return static_cast<OPT_BOARD_ROW*>(g->GetRowParam(row)); }
};

TEST_F(OptionBoardFrameTest, TheMenuEntryShowsALiveSeriesWithQuotesBooksAndGreeks) {
  ASSERT_EQ(exchange_.Command("sessions open"), "OK");
  auto* screen = dynamic_cast<COptRefExScreen*>(OpenFromMenu(5201));
  ASSERT_NE(screen, nullptr) << "5201 opens the option board";
  COptRefExWnd& board = screen->GetBoard();
  ASSERT_NE(board.GetSafeHwnd(), nullptr);
  ASSERT_TRUE(ShowSeries(board)) << "the series' greeks from the greeks service";
  COptRefExWingGrid* call = board.GetCallGrid();
  COptRefExWingGrid* put = board.GetPutGrid();
  const long row = call->FindRow("IO2701-C-4200");
  ASSERT_GE(row, 0);
  // Quotes, books and greeks of the row.
  ASSERT_TRUE(PumpUntil([&] {
    return CellText(call, call->ColumnOf(0), row) != "" && CellText(call, call->ColumnOf(5), row) != "" &&
           CellText(call, call->ColumnOf(12), row) != "";
  }, 15000));
  EXPECT_NE(CellText(call, call->ColumnOf(0), row), "-") << "the price";
  EXPECT_NE(CellText(put, put->ColumnOf(13), put->FindRow("IO2701-P-4200")), "") << "the put's delta";
  auto number = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text.empty() ? -1.0 : std::strtod(text.c_str(), nullptr);
  };
  // The underlying's quote and the at-the-money mark before it trades.
  CODE_TABLE* future = CCodeTableMan::GetCodeRecord("IF2701", 1);
  ASSERT_NE(future, nullptr);
  const std::string quoted = Snapshot(future);
  ASSERT_GE(quoted.size(), 56u);
  EXPECT_TRUE(PumpUntil([&] {
    return number(CellText(board.GetTargetGrid(), 1, 0)) == number(quoted.substr(40, 16)) && board.GetStrikeGrid()->GetAtmRow() >= 0;
  }, 15000)) << "the underlying shows " << CellText(board.GetTargetGrid(), 1, 0) << " for " << quoted.substr(40, 16);
  // Then the exchange moves the underlying next to two strikes in turn: its row shows the
  // exchange's new price and the at-the-money mark goes to the nearest strike.
  auto* strikes = board.GetStrikeGrid();
  ASSERT_GE(strikes->GetNumberRows(), 2);
  for (long strikeRow : {0L, static_cast<long>(strikes->GetNumberRows()) - 1}) {
    const double strike = number(CellText(strikes, 0, strikeRow));
    ASSERT_GT(strike, 0) << "strike row " << strikeRow;
    const std::string answer = exchange_.Command("price IF2701 " + std::to_string(strike + 1.0));
    ASSERT_EQ(answer.rfind("OK ", 0), 0u) << answer;
    const double last = std::strtod(answer.c_str() + 3, nullptr);
    EXPECT_TRUE(PumpUntil([&] {
      return std::fabs(number(CellText(board.GetTargetGrid(), 1, 0)) - last) < 1e-6 && strikes->GetAtmRow() == strikeRow;
    }, 15000)) << "the underlying shows " << CellText(board.GetTargetGrid(), 1, 0) << " for the exchange's " << last
               << ", the mark on row " << strikes->GetAtmRow() << " for the strike " << strike << " on row " << strikeRow;
  }
  const std::string hv = CellText(board.GetTargetGrid(), 4, 0);
  ASSERT_FALSE(hv.empty());
  EXPECT_EQ(hv.back(), '%') << hv;
  Picture("optboard-live.png");

  // A trade at the exchange lights its row until the alarm timer clears it (its one
  // second is measured on the manual clock in the grid's own test).
  board.GetAlarmCheck().SetCheck(BST_CHECKED);
  board.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTBOARD_ALARM, BN_CLICKED), 0);
  ASSERT_EQ(call->GetSiseAlarm(), 1);
  OPT_BOARD_ROW* lit = nullptr;
  long litRow = -1;
  auto anyLit = [&] {
    for (long r = 0; r < call->GetNumberRows() && lit == nullptr; ++r)
      if (OPT_BOARD_ROW* p = Row(call, r); p != nullptr && p->bAlarmLit) lit = p, litRow = r;
    return lit != nullptr;
  };
  for (int i = 0; i < 40 && lit == nullptr; ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    PumpUntil(anyLit, 300);
  }
  ASSERT_NE(lit, nullptr) << "a trade lit its row";
  EXPECT_EQ(CellBack(call, 0, litRow), RGB(255, 255, 189));
  EXPECT_NE(call->m_nListUpdateTimer, 0u);
  EXPECT_TRUE(PumpUntil([&] { return !lit->bAlarmLit; }, 5000)) << "the timer cleared it";

  // The double click buys at the row's price; the menu sells; the dialog is the order dialog.
  CModalWatcher<COrderDlg> watcher;
  ASSERT_TRUE(watcher.CreateEx(0, AfxRegisterWndClass(0), "watcher", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  std::string caption;
  watcher.check = [&](COrderDlg& dlg) {
    CString text;
    dlg.GetWindowText(text);
    caption = text.GetString();
    CRect rc;
    dlg.GetWindowRect(&rc);
    platform::test::CaptureScreenToPng(Shot("optboard-order-dialog.png"), &rc);
  };
  watcher.PostMessage(CModalWatcher<COrderDlg>::kLook, 0, 0);
  RECT cell{0, 0, 10, 10};
  POINT point{5, 5};
  call->OnDClicked(0, row, &cell, &point, 0);
  EXPECT_TRUE(watcher.seen) << "the double click opened the order dialog";
  EXPECT_NE(caption.find("下单"), std::string::npos) << caption;
  watcher.DestroyWindow();

  // The right button's menu, pictured while it waits for a choice, then ended.
  g_menuScreen = frame_;
  g_menuShown = false;
  HHOOK hook = ::SetWindowsHookEx(WH_CALLWNDPROC, WhileTheMenuIsOpen, nullptr, ::GetCurrentThreadId());
  call->OnRClicked(0, row, 1, &cell, &point, 0);
  ::UnhookWindowsHookEx(hook);
  EXPECT_TRUE(g_menuShown) << "the right click opened the menu";
  EXPECT_EQ(call->GetSelectedRow(), -1) << "the screen's board selects no row on clicks";

  // The column dialog from its button: the first column moved down, closed with OK.
  const int first = put->ColumnId(0), second = put->ColumnId(1);
  CModalWatcher<CGridDSPSettingDlg> columns;
  ASSERT_TRUE(columns.CreateEx(0, AfxRegisterWndClass(0), "columns", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  columns.closeCommand = IDOK;
  columns.check = [&](CGridDSPSettingDlg& dlg) {
    dlg.ShownList().SetCurSel(0);
    CWnd* down = dlg.GetDlgItem(IDC_DSP_DOWN);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DSP_DOWN, BN_CLICKED), reinterpret_cast<LPARAM>(down ? down->GetSafeHwnd() : nullptr));
    dlg.UpdateWindow();
    CRect rc;
    dlg.GetWindowRect(&rc);
    platform::test::CaptureScreenToPng(Shot("optboard-column-dialog.png"), &rc);
  };
  columns.PostMessage(CModalWatcher<CGridDSPSettingDlg>::kLook, 0, 0);
  CWnd* button = &board.GetColumnButton();
  board.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTBOARD_COLUMNS, BN_CLICKED), reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
  EXPECT_TRUE(columns.seen) << "the button opened the column dialog";
  EXPECT_EQ(put->ColumnId(0), second);
  EXPECT_EQ(put->ColumnId(1), first);
  EXPECT_EQ(call->ColumnId(call->GetColumnCount() - 1), second) << "the calls mirror the puts";
  EXPECT_TRUE(PumpUntil([&] { return board.GetOptionList().GetSize() == 10; }, 5000)) << "registered again";
  columns.DestroyWindow();
}

// The option total screen's left window (the board over the tabs), as the screen holds it.
TEST_F(OptionBoardFrameTest, TheOptionTotalBoardIsLiveAndSelectsTheOptionItIsGiven) {
  ASSERT_EQ(exchange_.Command("sessions open"), "OK");
  CWnd popup;
  ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(0), "optiontotal", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                             CRect(10, 10, 1010, 710), nullptr, 0));
  COptTotalLeftWnd left;
  ASSERT_TRUE(left.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 1000, 700), &popup, 1));
  left.InitBoard();
  COptRefExWnd& board = left.GetBoard();
  ASSERT_NE(board.GetCallGrid(), nullptr);
  ASSERT_TRUE(ShowSeries(board));
  // The row's first quote may come after the series' first greeks.
  EXPECT_TRUE(PumpUntil([&] { return CellText(board.GetCallGrid(), board.GetCallGrid()->ColumnOf(0), 0) != ""; }, 15000))
      << "live quotes";
  CODE_TABLE* option = CCodeTableMan::GetCodeRecord("IO2701-P-4250", 1);
  ASSERT_NE(option, nullptr);
  // The screen's symbol reaches the board as 19027.
  left.SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(option), 0);
  EXPECT_EQ(board.GetPutGrid()->GetSelectedRow(), board.GetPutGrid()->FindRow("IO2701-P-4250"));
  EXPECT_EQ(board.GetCallGrid()->GetSelectedRow(), -1);
  PumpUntil([] { return false; }, 200);
  popup.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
  CRect rc;
  popup.GetWindowRect(&rc);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot("optboard-option-total.png"), &rc));
  left.DestroyWindow();
  popup.DestroyWindow();
}

}  // namespace optboardframe
