// The signal alert window as the strategy order manager raises it for signals in alert mode:
// the rows of the waiting signals, the selected one's details and accounts, the edits of
// quantity and price, the order button against a recording main window, the warning for an
// account without a password and the window's life.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "basekit/cipher.h"
#include "basekit/convert.h"
#include "hostfixture.h"
#include "ordersfixture.h"
#include "platform/clock.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "plotwindows/alerts.h"
#include "plotwindows/chartwindow.h"

namespace alertwindowtest {

using namespace orderstest;
namespace fs = std::filesystem;

// Enumeration callback: lParam holds the address of the caller's pointer. FromHandlePermanent
// answers only for windows that already have a lasting CWnd object, so foreign windows give null
// and the search goes on; FALSE ends it at the first hit.
BOOL CALLBACK FindAlert(HWND hwnd, LPARAM lParam) {
  auto* found = dynamic_cast<CSysAlertDlg*>(CWnd::FromHandlePermanent(hwnd));
  if (found == nullptr) return TRUE;
  *reinterpret_cast<CSysAlertDlg**>(lParam) = found;
  return FALSE;
}

// The alert window of the process while it exists.
CSysAlertDlg* AlertWindow() {
  // Stays null when no window of the thread matches, which is how the tests see that the window is
  // gone. Only top-level windows of the calling thread are searched, so the tests have to run on
  // the thread that makes the window.
  CSysAlertDlg* found = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), &FindAlert, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Takes the expected words from the program's own string table, so the tests hold whatever the
// wording is. The index counts from 0: for string 60027 the tests expect part 0 on a sent row and
// part 1 on a waiting one.
std::string Part(UINT id, int index) { return GetExtractSubString(id, index, '|').GetString(); }

// Reads the text the grid shows, not the value behind it: a price of 4000.2 comes back as
// "4,000.2".
std::string Cell(CUGCtrl& grid, int col, LONG row) {
  CString text;
  grid.QuickGetText(col, row, &text);
  return text.GetString();
}

std::string ItemText(CSysAlertDlg& w, int row, int col) { return w.List().GetItemText(row, col).GetString(); }

std::string DlgText(CSysAlertDlg& w, UINT id) {
  CString text;
  w.GetDlgItemText(static_cast<int>(id), text);
  return text.GetString();
}

// The id has to belong to a control that exists in the window, as the pointer is used without a
// check.
bool Enabled(CSysAlertDlg& w, UINT id) { return w.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }

// The name comes without its extension. create_directories accepts a folder that is already there,
// so each picture can ask for it again.
std::string ShotPath(const char* name) {
  const fs::path dir = PLOTWINDOWS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  return (dir / (std::string(name) + ".png")).string();
}

// RDW_UPDATENOW paints the window and its children before the call returns, and the pump then
// handles what the painting posted. Without both the picture could show an earlier state.
void Shoot(CWnd& w, const char* name) {
  w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(w.GetSafeHwnd(), ShotPath(name)));
}

class AlertWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::StartProgram();
    // The function-local static runs the lambda once per process, in the first test that gets
    // here. It has to stand before the change of directory below, because the settings are looked
    // for in the program folder.
    static const bool s_cipher = [] {  // reads its settings from the program folder once
      char probe[4] = "abc";
      CZMCLibrary().Encryption(probe, 3, 1);
      return true;
    }();
    (void)s_cipher;
    // A writable array, since mkdtemp replaces the six X characters in place. Each test gets a
    // folder of its own, and what is written to the current directory goes away with it.
    char folder[] = "/tmp/alertwindowXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    folder_ = folder;
    char previous[MAX_PATH] = {};
    GetCurrentDirectory(MAX_PATH, previous);
    previous_ = previous;
    ASSERT_TRUE(SetCurrentDirectory(folder_.c_str()));
    // Time moves only when a test calls AdvanceMs, so the ticks of the flowing warning can be
    // counted exactly.
    clock_ = std::make_unique<platform::ManualClock>();
    main_ = std::make_unique<RecordingMain>();
    man_ = new TestManager;
    ASSERT_TRUE(man_->CreateManager(main_.get()));
    CSystemOrderManEX::SetAlertHandler(nullptr);
  }
  // Takes things down from the user to the used: the alert window, the manager, the main window
  // given to that manager, then the clock. The checks are needed because a test may have closed
  // the window itself, and because gtest calls TearDown even when SetUp stopped at a failed
  // ASSERT, with man_ still null.
  void TearDown() override {
    if (CSysAlertDlg* w = AlertWindow()) w->DestroyWindow();
    if (man_ && ::IsWindow(man_->GetSafeHwnd())) man_->DestroyWindow();
    main_.reset();
    clock_.reset();
    SetCurrentDirectory(previous_.c_str());
    // With an error code remove_all does not throw, so a file that can't be deleted does not fail
    // the test.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // An alert-mode signal through the manager; the window that took it.
  CSysAlertDlg* Raise(Signal& s) {
    // The manager gets addresses inside the caller's Signal, so that object has to be alive for
    // the call. A null result means that no alert window exists afterwards.
    man_->AddRiseSignalInfo(&chart_, &s.info, &s.log);
    return AlertWindow();
  }
  // Sends the command straight to the dialog and returns when it has been handled, so results can
  // be checked on the next line. The button's enabled state is bypassed: a click on a disabled
  // button still reaches the handler, which one test relies on.
  void Click(CSysAlertDlg& w, UINT id) {
    w.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(w.GetDlgItem(static_cast<int>(id))->m_hWnd));
  }
  // The same bits serve as state and as mask, so the row gains both selection and focus, as it
  // would from a user's click.
  void Select(CSysAlertDlg& w, int row) { w.List().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }
  // Edits a grid cell as a click and typing do, ending with Enter.
  void EditCell(CMultiAccountGrid& grid, int col, LONG row, const char* typed) {
    grid.OnLClicked(col, row, 1, nullptr, nullptr, 0);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(grid.IsEditing());
    // The editor opens with the cell's value in it. Without the clearing, the typed characters
    // would be mixed with the old ones.
    grid.Editor().SetWindowText("");
    // The cast to BYTE keeps a character above 127 from being sign-extended into a huge wParam.
    for (const char* p = typed; *p; ++p) grid.Editor().SendMessage(WM_CHAR, static_cast<BYTE>(*p), 1);
    grid.Editor().SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    platform::test::PumpMessages();
  }

  std::string folder_, previous_;
  std::unique_ptr<platform::ManualClock> clock_;
  std::unique_ptr<RecordingMain> main_;
  TestManager* man_ = nullptr;
  PricedChart chart_;
};

// Follows two signals through the window's whole life. The newer one enters at row 0 and pushes
// the older to row 1; sending one leaves the window open for the other, and sending the last
// closes it.
TEST_F(AlertWindowTest, TwoSignalsWaitNewestOnTopAndTheLastSentClosesTheWindow) {
  Signal copper("cu2701", 1, 1, {{"demo-01", 4}});
  copper.info.PriceField1 = 80010;
  copper.info.MultiAccount = 1;
  CSysAlertDlg* w = Raise(copper);
  ASSERT_NE(w, nullptr) << "the first alert signal makes the window";
  EXPECT_TRUE(w->IsWindowVisible());
  EXPECT_FALSE(w->IsExpanded());
  EXPECT_EQ(w->GetRowCount(), 1);
  EXPECT_FALSE(Enabled(*w, CSysAlertDlg::kToggle)) << "one row: nothing to expand to";
  EXPECT_TRUE(main_->frames.empty()) << "alert mode sends nothing by itself";

  Signal index("IF2701", 3, 1, {{"demo02", 2}});
  // The digits are date, then hours, minutes and seconds, then four more that the list drops:
  // 0931200000 after the date shows as 09:31:20.
  index.info.Time = 202612180931200000LL;
  index.info.PriceField1 = 4000.2;
  index.info.MultiAccount = 1;
  ASSERT_EQ(Raise(index), w) << "one window for the process";
  ASSERT_EQ(w->GetRowCount(), 2);
  // The new row takes the selection from the older one, so the details checked below are those of
  // the index signal.
  EXPECT_EQ(w->GetSelectedRow(), 0);
  EXPECT_EQ(w->List().GetItemState(0, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
  EXPECT_EQ(w->List().GetItemState(1, LVIS_SELECTED), 0u);
  EXPECT_EQ(ItemText(*w, 0, CSysAlertDlg::kColTime), "09:31:20");
  EXPECT_EQ(ItemText(*w, 0, CSysAlertDlg::kColStrategy), "breakout");
  EXPECT_EQ(ItemText(*w, 0, CSysAlertDlg::kColKind), Part(61040, 2));
  EXPECT_EQ(ItemText(*w, 0, CSysAlertDlg::kColOrdered), Part(60027, 1));
  EXPECT_EQ(ItemText(*w, 1, CSysAlertDlg::kColTime), "09:30:15");
  EXPECT_EQ(ItemText(*w, 1, CSysAlertDlg::kColKind), Part(61040, 0));
  EXPECT_EQ(DlgText(*w, CSysAlertDlg::kStrategyText), Part(61040, 2) + " - breakout");
  const std::string name = w->GetRequest(0)->SymbolName.GetString();
  // The expected short code is looked up in the code table and the name is taken from the request,
  // so the check covers how the two are joined and not the contents of the symbol master.
  const std::string shortCode =
      CCodeTableMan::GetDisplayShorCodeString(CCodeTableMan::GetCodeRecord("IF2701", CString("CFFEX"))).GetString();
  EXPECT_EQ(DlgText(*w, CSysAlertDlg::kSymbolText), name + " (" + shortCode + ")");
  EXPECT_EQ(Cell(w->Grid(), CMultiAccountGrid::kColAccount, 0), "demo02 Demo");
  EXPECT_EQ(Cell(w->Grid(), CMultiAccountGrid::kColQuantity, 0), "2");
  EXPECT_EQ(Cell(w->Grid(), CMultiAccountGrid::kColPrice, 0), "4,000.2");
  EXPECT_TRUE(Enabled(*w, IDOK));
  EXPECT_TRUE(Enabled(*w, CSysAlertDlg::kToggle));
  Shoot(*w, "alert_collapsed");

  Click(*w, CSysAlertDlg::kToggle);
  EXPECT_TRUE(w->IsExpanded());
  EXPECT_TRUE(w->List().IsWindowEnabled());
  CRect full;
  // The width is taken while expanded, to compare with the one after the second toggle. Only the
  // width may shrink; the height has to stay.
  w->GetWindowRect(&full);
  Shoot(*w, "alert_expanded");
  Click(*w, CSysAlertDlg::kToggle);
  CRect collapsed;
  w->GetWindowRect(&collapsed);
  EXPECT_LT(collapsed.Width(), full.Width());
  EXPECT_EQ(collapsed.Height(), full.Height());
  EXPECT_FALSE(w->List().IsWindowEnabled()) << "the cut-off list is disabled";

  Click(*w, IDOK);
  ASSERT_EQ(main_->frames.size(), 1u);
  EXPECT_EQ(main_->frames[0].cReqFlag, '1') << "origin: the alert window";
  // The account field has a fixed length, so only the first six bytes are compared.
  EXPECT_EQ(std::string(main_->frames[0].szAccountNo, 6), "demo02");
  ASSERT_EQ(AlertWindow(), w) << "a row still waits";
  EXPECT_EQ(ItemText(*w, 0, CSysAlertDlg::kColOrdered), Part(60027, 0));
  EXPECT_FALSE(Enabled(*w, IDOK)) << "a sent row is not sent again";
  const auto* sent = static_cast<const SIGNAL_ORDER_ACCOUNT*>(w->GetRequest(0)->Accounts[0]);
  // Compares the whole field with zero bytes. A wipe that cleared just the first byte would leave
  // the rest of the password in memory and fail here.
  EXPECT_EQ(std::string(sent->Password, sizeof sent->Password), std::string(sizeof sent->Password, '\0'))
      << "a sent row's passwords are wiped";
  // Leaving the row and coming back loads its details again, now with the wiped password. The
  // window must tell a sent row from one whose password was never there, so no warning may flow.
  Select(*w, 1);
  Select(*w, 0);
  EXPECT_EQ(w->GetSelectedRow(), 0);
  EXPECT_EQ(CString(w->Flow().GetFlowText()).Trim(), "") << "and it is no row without a password";

  Select(*w, 1);
  // The signal was made with "demo-01"; the account is shown without the dash.
  EXPECT_EQ(Cell(w->Grid(), CMultiAccountGrid::kColAccount, 0), "demo01 Demo");
  ASSERT_TRUE(Enabled(*w, IDOK));
  Click(*w, IDOK);
  ASSERT_EQ(main_->frames.size(), 2u);
  EXPECT_EQ(main_->frames[1].nQty, 4);
  // From here on w must not be used: the check searches for the window again instead of asking the
  // old pointer.
  EXPECT_EQ(AlertWindow(), nullptr) << "nothing left to send: the window is gone";
  EXPECT_NE(CTivChartWindow::CreateSysAlertWnd(), nullptr) << "a later signal makes a new one";
}

TEST_F(AlertWindowTest, AnAccountWithoutAPasswordHoldsTheOrderAndTheWarningFlows) {
  Signal s("cu2701", 2, 1, {{"demo01", 1}, {"demo02", 1}});
  // Emptied before the signal is raised. The first account keeps its password, so the test shows
  // that a single account without one is enough to hold the whole order.
  s.accounts[1]->Password = "";
  s.info.PriceField1 = 80010;
  s.info.MultiAccount = 1;
  CSysAlertDlg* w = Raise(s);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(Enabled(*w, IDOK));
  CString warning;
  warning.LoadString(60999);
  const CString flow = w->Flow().GetFlowText();
  ASSERT_EQ(flow.Left(warning.GetLength()), warning);
  EXPECT_EQ(flow.Mid(warning.GetLength(), 25), CString(' ', 25)) << "the blanks between two passes";

  // "=>" passes a byte a tick, the characters after it two bytes a tick.
  const int steps[] = {1, 2, 4, 6};
  for (int want : steps) {
    // One period makes one tick due and the pump delivers it. Advancing four periods at once would
    // not show the position after each tick: 1, 2, 4, 6.
    clock_->AdvanceMs(CFlowEditTransParent::kFlowMillis);
    platform::test::PumpMessages();
    EXPECT_EQ(w->Flow().GetPosition(), want);
  }
  // The flow draws only on its ticks: one after the repaint shows it.
  w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  clock_->AdvanceMs(CFlowEditTransParent::kFlowMillis);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(w->GetSafeHwnd(), ShotPath("alert_no_password")));

  // The flow wraps to its start after the last character.
  CFlowEditTransParent& edit = w->Flow();
  // Each step moves at least one byte, so the text's length in steps is enough to reach the end.
  // The bound also ends the loop when the position never returns to 0, and the check below then
  // fails.
  for (int i = 0; i < flow.GetLength() && edit.GetPosition() != 0; ++i) edit.Step();
  EXPECT_EQ(edit.GetPosition(), 0);

  // The command goes past the disabled button, so the handler itself has to refuse the order.
  Click(*w, IDOK);
  EXPECT_TRUE(main_->frames.empty()) << "the disabled button's command sends nothing";
}

TEST_F(AlertWindowTest, QuantityAndPriceEditsKeepWhatIsNoOrderValue) {
  Signal s("cu2701", 1, 1, {{"demo01", 4}});
  s.info.PriceField1 = 80010;
  s.info.MultiAccount = 1;
  CSysAlertDlg* w = Raise(s);
  ASSERT_NE(w, nullptr);
  CMultiAccountGrid& grid = w->Grid();
  // Points at the account inside the waiting request. A finished edit has to arrive there, because
  // the order is built from it.
  auto* account = static_cast<SIGNAL_ORDER_ACCOUNT*>(w->GetRequest(0)->Accounts[0]);

  // A refused entry has to leave both sides as they were: the request keeps 4 and the cell shows 4
  // again.
  EditCell(grid, CMultiAccountGrid::kColQuantity, 0, "0");
  EXPECT_EQ(account->Quantity, 4) << "0 is no quantity";
  EXPECT_EQ(Cell(grid, CMultiAccountGrid::kColQuantity, 0), "4");
  EditCell(grid, CMultiAccountGrid::kColQuantity, 0, "1234");
  EXPECT_EQ(account->Quantity, 1234) << "the editor's separators are removed";
  EditCell(grid, CMultiAccountGrid::kColPrice, 0, "80020");
  EXPECT_EQ(account->Price, 80020);
  EXPECT_EQ(Cell(grid, CMultiAccountGrid::kColPrice, 0), "80,020");
  EXPECT_FALSE(grid.IsEditing()) << "no edit goes on to the next cell";
  // The high word of wParam is the wheel's turn, 120 for one notch. The message is addressed to
  // the cell editor, and TRUE from PreTranslateMessage means that it was consumed before being
  // dispatched there.
  MSG wheel{grid.Editor().m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0, 0, {0, 0}};
  EXPECT_TRUE(grid.PreTranslateMessage(&wheel)) << "the wheel does not reach the cell editor";
  grid.OnLClicked(CMultiAccountGrid::kColAccount, 0, 1, nullptr, nullptr, 0);
  EXPECT_FALSE(grid.IsEditing()) << "the account is not edited";

  Click(*w, IDOK);
  ASSERT_EQ(main_->frames.size(), 1u);
  // The order carries the edited values 1234 and 80020, not the 4 and 80010 the signal came with.
  EXPECT_EQ(main_->frames[0].nQty, 1234);
  EXPECT_EQ(main_->frames[0].nPrice, 80020);
}

TEST_F(AlertWindowTest, AMarketPriceRequestShowsNoPriceAndEditsNone) {
  Signal s("cu2701", 1, 1, {{"demo01", 2}, {"demo02", 3}});
  s.info.EnterPrice = 7;
  // A price is given on purpose: the empty cells must come from the price kind 7 and not from a
  // missing price.
  s.info.PriceField1 = 80010;
  s.info.MultiAccount = 1;
  CSysAlertDlg* w = Raise(s);
  ASSERT_NE(w, nullptr);
  CMultiAccountGrid& grid = w->Grid();
  ASSERT_EQ(grid.GetNumberRows(), 2);
  for (LONG row = 0; row < 2; ++row) EXPECT_EQ(Cell(grid, CMultiAccountGrid::kColPrice, row), "") << row;
  // The number column counts from 1, so row index 1 shows "2".
  EXPECT_EQ(Cell(grid, CMultiAccountGrid::kColNumber, 1), "2");
  grid.OnLClicked(CMultiAccountGrid::kColPrice, 1, 1, nullptr, nullptr, 0);
  EXPECT_FALSE(grid.IsEditing());
  // Asked directly as well, since a click is not the only way a grid can start an edit.
  EXPECT_EQ(grid.OnEditStart(CMultiAccountGrid::kColPrice, 1, nullptr), FALSE);
}

TEST_F(AlertWindowTest, ARefusedAccountIsTheOnlyOneSentAgain) {
  Signal s("cu2701", 1, 1, {{"demo01", 1}, {"demo02", 1}});
  s.info.MultiAccount = 1;
  CSysAlertDlg* w = Raise(s);
  ASSERT_NE(w, nullptr);
  // One answer for each send, in order: 3 takes demo01's order and 0 refuses demo02's. Both
  // accounts are tried in the first round, which gives two frames, and the row stays open for the
  // refused one.
  main_->sendAnswers = {3, 0};
  Click(*w, IDOK);
  ASSERT_EQ(main_->frames.size(), 2u);
  ASSERT_EQ(AlertWindow(), w) << "a refused send leaves the row waiting";
  EXPECT_EQ(ItemText(*w, 0, CSysAlertDlg::kColOrdered), Part(60027, 1));
  EXPECT_TRUE(Enabled(*w, IDOK));

  Click(*w, IDOK);
  // Two frames from the first round and one from the second. A fourth would mean that demo01 had
  // been ordered twice.
  ASSERT_EQ(main_->frames.size(), 3u) << "the account the main frame took is not ordered twice";
  EXPECT_EQ(std::string(main_->frames[2].szAccountNo, 6), "demo02");
  EXPECT_EQ(AlertWindow(), nullptr);
}

TEST_F(AlertWindowTest, ASignalArrivingDuringTheSendMarksTheRightRow) {
  Signal first("cu2701", 1, 1, {{"demo01", 1}});
  Signal second("IF2701", 3, 1, {{"demo02", 1}});
  CSysAlertDlg* w = Raise(first);
  ASSERT_NE(w, nullptr);
  bool raised = false;
  // Runs in the middle of the send. The second signal enters at row 0 and moves the row being sent
  // to row 1, so marking the row by the index it had before the send would mark the new signal.
  main_->onFrame = [&] {
    // Without the flag, each further frame would raise the second signal again and add rows.
    if (raised) return;
    raised = true;
    man_->AddRiseSignalInfo(&chart_, &second.info, &second.log);
  };
  Click(*w, IDOK);
  ASSERT_EQ(AlertWindow(), w);
  ASSERT_EQ(w->GetRowCount(), 2);
  EXPECT_EQ(ItemText(*w, 0, CSysAlertDlg::kColSymbol), "IF2701");
  EXPECT_EQ(ItemText(*w, 0, CSysAlertDlg::kColOrdered), Part(60027, 1)) << "the new signal waits";
  EXPECT_EQ(ItemText(*w, 1, CSysAlertDlg::kColOrdered), Part(60027, 0)) << "the sent one is marked";
  EXPECT_TRUE(Enabled(*w, IDOK)) << "the new row is selected and ready";
}

TEST_F(AlertWindowTest, TheTerminalsShortcutKeysWorkInTheWindow) {
  CSysAlertDlg* w = static_cast<CSysAlertDlg*>(CTivChartWindow::CreateSysAlertWnd());
  ASSERT_NE(w, nullptr);
  testframe::CStandInMainFrame& frame = hosttest::Frame();
  // FVIRTKEY without modifiers: plain F11 stands for the command 34567.
  ACCEL key{FVIRTKEY, VK_F11, 34567};
  const HACCEL table = ::CreateAcceleratorTable(&key, 1);
  const HACCEL before = frame.m_hAccelTable;
  frame.m_hAccelTable = table;
  UINT command = 0;
  frame.Answer(WM_COMMAND, [&](WPARAM wParam, LPARAM) {
    command = LOWORD(wParam);
    return LRESULT(0);
  });
  // The key is addressed to a child button, as it is when that button has the focus; the window
  // still has to pass it on to the main window's table.
  MSG press{w->GetDlgItem(IDCANCEL)->m_hWnd, WM_KEYDOWN, VK_F11, 0, 0, {0, 0}};
  // Called through CWnd, but the method is virtual, so the alert window's own version runs.
  EXPECT_TRUE(static_cast<CWnd*>(w)->PreTranslateMessage(&press));
  EXPECT_EQ(command, 34567u) << "the key went to the main window's table";
  // F10 is not in the table. command is set back to 0 first, or the value left by F11 would hide
  // the result.
  MSG other{w->GetDlgItem(IDCANCEL)->m_hWnd, WM_KEYDOWN, VK_F10, 0, 0, {0, 0}};
  command = 0;
  static_cast<CWnd*>(w)->PreTranslateMessage(&other);
  EXPECT_EQ(command, 0u);
  frame.m_hAccelTable = before;
  // The earlier answer writes to the local variable command, which ends with this test, so it is
  // replaced by one that touches nothing.
  frame.Answer(WM_COMMAND, [](WPARAM, LPARAM) { return LRESULT(0); });
  ::DestroyAcceleratorTable(table);
}

TEST_F(AlertWindowTest, CancelDropsEveryWaitingSignal) {
  Signal s("cu2701", 1, 1, {{"demo01", 1}});
  CSysAlertDlg* w = Raise(s);
  ASSERT_NE(w, nullptr);
  Click(*w, IDCANCEL);
  EXPECT_EQ(AlertWindow(), nullptr);
  EXPECT_TRUE(main_->frames.empty());
}

TEST_F(AlertWindowTest, ListTextsAndColumnWidths) {
  CSysAlertDlg* w = static_cast<CSysAlertDlg*>(CTivChartWindow::CreateSysAlertWnd());
  ASSERT_NE(w, nullptr);
  struct Kind {
    int type, market, sub;
    std::string want;
  } kinds[] = {
      {1, 4, 0, Part(61040, 0)},  {2, 6, 0, Part(61040, 1)}, {3, 9, 71, Part(61040, 2)}, {4, 4, 0, Part(61040, 3)},
      {1, 1, 0, Part(61040, 4)},  {4, 9, 0, Part(61040, 4)}, {2, 1, 0, Part(61040, 5)},  {3, 1, 0, Part(61040, 5)},
      {12, 4, 0, "Order Kind Error!!"}, {0, 1, 0, "Order Kind Error!!"},
  };
  // The same signal type gets another text by market: type 1 gives part 0 on market 4 and part 4
  // on market 1. On market 9 the sub kind matters too. Types 0 and 12 fall through to the error
  // text.
  for (const Kind& k : kinds)
    EXPECT_EQ(CSysAlertDlg::OrderKindText(k.type, k.market, k.sub).GetString(), k.want) << k.type << "/" << k.market;
  EXPECT_EQ(CSysAlertDlg::TimeText(202612180930150000LL), "09:30:15");
  // The last four digits, 0099, are cut off and not rounded: the time stays 23:59:59.
  EXPECT_EQ(CSysAlertDlg::TimeText(202612182359590099LL), "23:59:59");

  // A symbol the master does not know: listed, its details empty, nothing to send.
  auto* unknown = new SIGNAL_ORDER_REQUEST;
  unknown->Code = "zz9999";
  unknown->SymbolName = "zz9999";
  unknown->SignalType = 1;
  auto* account = new SIGNAL_ORDER_ACCOUNT;
  // The account has a number, a password and a quantity, so only the unknown symbol can be the
  // reason for the empty grid and the disabled button.
  std::memcpy(account->Account, "demo01", 6);
  std::memcpy(account->Password, "pw", 2);
  account->Quantity = 1;
  unknown->Accounts.Add(account);
  w->AddRequest(unknown);
  EXPECT_EQ(ItemText(*w, 0, CSysAlertDlg::kColSymbol), "zz9999");
  EXPECT_EQ(DlgText(*w, CSysAlertDlg::kSymbolText), "");
  EXPECT_EQ(w->Grid().GetNumberRows(), 0);
  EXPECT_FALSE(Enabled(*w, IDOK));

  // A stop signal's request is listed with the error text.
  auto* stop = new SIGNAL_ORDER_REQUEST;
  stop->Code = "cu2701";
  stop->Exchange = "SHFE";
  stop->SignalType = 12;
  stop->MarketKind = 4;
  w->AddRequest(stop);
  // Row 0 again, since the newest request is on top and the unknown symbol has moved to row 1.
  EXPECT_EQ(ItemText(*w, 0, CSysAlertDlg::kColKind), "Order Kind Error!!");

  // The starting widths add up to 380, the value passed to FittedWidth as the base of the
  // proportion.
  const int initial[] = {50, 100, 100, 50, 80};
  auto fitted = [&] {
    // The client width is read at each call, because the scroll bar that appears later makes it
    // smaller.
    CRect rc;
    w->List().GetClientRect(&rc);
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(w->List().GetColumnWidth(c), CSysAlertDlg::FittedWidth(rc.Width(), initial[c], 380)) << c;
    EXPECT_EQ(w->List().GetColumnWidth(4), 80) << "the last column keeps its width";
  };
  fitted();
  // A list exactly as wide as the base does not return the starting width: 100 becomes 104.
  EXPECT_EQ(CSysAlertDlg::FittedWidth(380, 100, 380), 104);
  // A full page brings the scroll bar: the columns are fitted again.
  while (w->GetRowCount() < w->List().GetCountPerPage()) {
    auto* more = new SIGNAL_ORDER_REQUEST;
    more->Code = "cu2701";
    more->Exchange = "SHFE";
    w->AddRequest(more);
  }
  fitted();
}

}  // namespace alertwindowtest
