// The setting dialog with its account and input grids, reached through the play window as
// a strategy is applied or its row's settings are opened, and the option-data wait.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "autoengine/wrapspotcore.h"
#include "autopanel/screen.h"
#include "autoshared/objects.h"
#include "basekit/window_messages.h"
#include "hostfixture.h"
#include "instruments.h"
#include "codetables.h"
#include "platform/clock.h"
#include "platform/testing/capture.h"
#include "tablekit/ugcelltype.h"

namespace setupdialogtest {

using hostfixture::Dialogs;
using hostfixture::HostTest;

// Builds one input variable element of the strategy text. The value and text go in as they are, so
// they must hold no quote or markup character. DataType 1 reads back in the dialog as the number
// type and 0 as the string type.
std::string Var(const char* name, int type, const char* value, const char* text) {
  return std::string("<Object Name=\"") + name + "\" Type=\"2\" InitValue=\"" + value + "\" DataType=\"" +
         std::to_string(type) + "\" Explane=\"" + text + "\"/>";
}

// A test puts its dialog steps in Dialogs().setup. They run while ApplyStrategy or the click on
// the row is still waiting in the dialog, so checks inside the lambda see the live grids, and
// checks after the call see what the host took over.
class SetupDialogTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it is tested here
    // before frame_ is used. screen_ then stays null, which TearDown allows for.
    if (HasFatalFailure()) return;
    for (const char* number : {"demo01", "demo02", "demo03"}) {
      frame_->AddAccount(number, "pw");
      const std::string name = std::string("Holder ") + number;
      // Copies the 13 characters of a name such as "Holder demo01" without a terminating zero, so
      // the field must already be zero behind them.
      std::memcpy(frame_->accounts.back().szAccName, name.data(), name.size());
    }
    screen_ = static_cast<CTivSpotScreen*>(RUNTIME_CLASS(CTivSpotScreen)->CreateObject());
    // TearDown deletes the screen itself, so the window must not free itself when it is destroyed.
    screen_->m_bAutoDelete = FALSE;
    screen_->m_nScreenTR = 6004;
    ASSERT_TRUE(screen_->CreateEx(0, AfxRegisterWndClass(0), "spot", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 600),
                                  nullptr, 0));
    screen_->SendMessage(WM_SIZE, 0, MAKELPARAM(900, 600));
    play_ = screen_->GetFrame()->m_pPlayPane;
  }
  void TearDown() override {
    // The screen goes before the base TearDown because it was built on top of what the base SetUp
    // made. The window is destroyed first and the object deleted after it.
    if (screen_ != nullptr) {
      screen_->DestroyWindow();
      delete screen_;
      screen_ = nullptr;
    }
    HostTest::TearDown();
  }
  // Needs an edit already open in the grid. Enter is sent straight to the edit control, so the
  // text is committed before this returns, without focus or a message loop. A failed assertion
  // leaves only this helper and the calling test goes on.
  static void Type(CInputVarGrid& grid, const char* text) {
    ASSERT_TRUE(grid.IsEditing());
    grid.GetEditClass()->SetWindowText(text);
    grid.GetEditClass()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  }
  // Calls the grid's handler with 1 for the press and then 0 for the release. No real mouse input
  // is involved, and the rectangle and point stay zero.
  static void Click(CBaseGridCtrl& grid, int col, LONG row) {
    RECT rect{};
    POINT point{};
    grid.OnLClicked(col, row, 1, &rect, &point, 0);
    grid.OnLClicked(col, row, 0, &rect, &point, 0);
  }
  // Chooses an entry of the account drop list of a row, as the list reports it.
  static void Choose(CAccountGrid& grid, LONG row, int index, const char* line) {
    grid.OnCellTypeNotify(0, 1, row, UGCT_DROPLISTSELECTED, index);
    CString text(line);
    // The text is passed by address and written to the cell only when the handler returns nonzero.
    // Choosing "demo03 Holder demo03" must leave just "demo03" in the cell.
    if (grid.OnCellTypeNotify(0, 1, row, UGCT_DROPLISTSELECT, reinterpret_cast<LONG_PTR>(&text)))
      grid.QuickSetText(1, row, text);
  }
  CTivSpotScreen* screen_ = nullptr;
  CStrategyPlayWnd* play_ = nullptr;
};

TEST_F(SetupDialogTest, BindsAccountsFromTheDropListAndKeepsTheDialogOpenForAnUnknownOne) {
  // One account the terminal knows, one it does not, and two inputs: this gives two rows in both
  // grids, with row 1 of the account grid unresolved.
  const std::string path = Strategy("bound", Account("Acc", "demo01") + Account("Lost", "zz99") +
                                                 Var("Length", 1, "10", "bars") + Var("Label", 0, "abc", "tag"));
  Dialogs().setup = [&](CSetupSpotdlg& d) {
    CAccountGrid& accounts = d.m_accountGrid;
    ASSERT_EQ(accounts.GetNumberRows(), 2);
    // Row -1 is the heading row. In the rows below, column 0 holds the variable's name, column 1
    // the account number and column 2 a description that gives way to the holder's name once an
    // account is chosen.
    EXPECT_EQ(CString(accounts.QuickGetText(1, -1)), CString("账号"));
    EXPECT_EQ(CString(accounts.QuickGetText(0, 0)), CString("Acc"));
    EXPECT_EQ(CString(accounts.QuickGetText(1, 0)), CString("demo01"));
    EXPECT_EQ(CString(accounts.QuickGetText(2, 0)), CString("Acc account"));
    CUGCell cell;
    accounts.GetCell(1, 1, &cell);
    EXPECT_EQ(cell.GetCellType(), 1);
    // The drop list is one string with a line per account: number, blank, name, newline. It is
    // read from row 1 to show that the row of the unknown account offers the full choice too.
    EXPECT_STREQ(cell.GetLabelText(), "demo01 Holder demo01\ndemo02 Holder demo02\ndemo03 Holder demo03\n");
    EXPECT_EQ(accounts.GetAccountNumber(1), CString("")) << "the terminal does not know zz99";
    EXPECT_EQ(CString(d.m_inputGrid.QuickGetText(1, 0)), CString("数字型"));
    EXPECT_EQ(CString(d.m_inputGrid.QuickGetText(1, 1)), CString("字符串"));
    EXPECT_EQ(d.m_inputGrid.GetVarType(0), 1);

    // The index counts from zero, so 2 is the third line of the list, demo03.
    Choose(accounts, 0, 2, "demo03 Holder demo03");
    EXPECT_EQ(CString(accounts.QuickGetText(1, 0)), CString("demo03"));
    EXPECT_EQ(CString(accounts.QuickGetText(2, 0)), CString("Holder demo03"));
    EXPECT_EQ(accounts.GetAccountNumber(0), CString("demo03"));

    // The input edits stay even though the unknown account keeps the dialog open.
    Click(d.m_inputGrid, 2, 0);
    Type(d.m_inputGrid, "20");
    // SendMessage returns after the OK handler has run, so ContinueModal tells at once whether the
    // dialog accepted. Here it refuses, because row 1 still has no known account, and raises one
    // message box naming the variable.
    d.SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(d.ContinueModal());
    ASSERT_EQ(hostfixture::Boxes().size(), 1u);
    EXPECT_EQ(hostfixture::Boxes()[0], "Lost : 账号不存在.");

    const std::filesystem::path shots = runFolder_ / "screenshots" / "autopanel";
    std::filesystem::create_directories(shots);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(d.GetSafeHwnd(), (shots / "setting_dialog.png").string()));
    // Replacing the unknown account in row 1 is what lets the second OK through.
    Choose(accounts, 1, 1, "demo02 Holder demo02");
    // The last of the three buttons gives mode 2 on the host below, the distance 6057 - 6055.
    d.CheckRadioButton(6055, 6057, 6057);
    d.SendMessage(WM_COMMAND, IDOK);
    EXPECT_FALSE(d.ContinueModal());
  };
  CWrapSpotWnd* host = play_->ApplyStrategy(path.c_str());
  ASSERT_NE(host, nullptr);
  EXPECT_FALSE(Dialogs().leftOpen);
  EXPECT_EQ(host->GetApplyMode(), 2);
  CPtrArray bindings;
  host->GetAccounts(bindings);
  // The bindings come in the order of the strategy's account variables. The array holds untyped
  // pointers and frees nothing, so the casts must name the right item type.
  ASSERT_EQ(bindings.GetSize(), 2);
  const auto* first = static_cast<SPOT_ACCOUNT_ITEM*>(bindings[0]);
  EXPECT_EQ(*first->pAccountNumber, CString("demo03"));
  EXPECT_EQ(*first->pDisplayAccountNumber, CString("demo03"));
  EXPECT_EQ(*first->pAccountName, CString("Holder demo03"));
  EXPECT_EQ(*static_cast<SPOT_ACCOUNT_ITEM*>(bindings[1])->pAccountNumber, CString("demo02"));
  // The 20 was typed before the refused OK, so this also proves that the refusal did not reset the
  // input grid.
  EXPECT_EQ(static_cast<SPOT_INPUTVAR_ITEM*>(host->GetInputVars()->GetAt(0))->InitValue, CString("20"));
  EXPECT_EQ(CString(play_->m_playGrid.QuickGetText(0, 0)), CString("自动"));
}

TEST_F(SetupDialogTest, InputValuesAndDescriptionsAreEditedInTheirColumnsOnly) {
  const std::string path = Strategy("inputs", Var("Length", 1, "10", "bars") + Var("Label", 0, "abc", "tag"));
  Dialogs().setup = [&](CSetupSpotdlg& d) {
    CInputVarGrid& grid = d.m_inputGrid;
    EXPECT_EQ(d.m_accountGrid.GetNumberRows(), 0);
    // Columns 0 and 1 show the variable's name and type and must not open an edit; columns 2 and
    // 3, value and description, do.
    for (int col : {0, 1}) {
      Click(grid, col, 1);
      EXPECT_FALSE(grid.IsEditing()) << col;
    }
    Click(grid, 3, 1);
    Type(grid, "new tag");
    EXPECT_FALSE(grid.IsEditing()) << "Enter ends the edit without moving on";
    RECT rect{};
    POINT point{};
    // A double click must open the edit as a single click does; Type asserts that it did.
    grid.OnDClicked(2, 1, &rect, &point, 0);
    Type(grid, "xyz");
    d.SendMessage(WM_COMMAND, IDOK);
  };
  CWrapSpotWnd* host = play_->ApplyStrategy(path.c_str());
  ASSERT_NE(host, nullptr);
  const auto* label = static_cast<SPOT_INPUTVAR_ITEM*>(host->GetInputVars()->GetAt(1));
  EXPECT_EQ(label->InitValue, CString("xyz"));
  EXPECT_EQ(label->Explane, CString("new tag"));
  EXPECT_EQ(label->DataType, 0);
  // Column 6 sums up the inputs: the first as name(value), then how many more there are. Of the
  // two inputs here one is left over, so the edited Label shows only as the 1.
  EXPECT_EQ(CString(play_->m_playGrid.QuickGetText(6, 0)), CString("Length(10) 외(1)"));
}

TEST_F(SetupDialogTest, CancelLeavesNoNewRowAndChangesNoExistingOne) {
  const std::string path = Strategy("kept", Account("Acc", "demo01") + Var("Length", 1, "10", "bars"));
  // Cancelling while a strategy is being applied makes ApplyStrategy return null and must leave
  // neither a host nor a grid row behind.
  Dialogs().setup = [](CSetupSpotdlg& d) { d.SendMessage(WM_COMMAND, IDCANCEL); };
  EXPECT_EQ(play_->ApplyStrategy(path.c_str()), nullptr);
  EXPECT_EQ(play_->hosts.GetSize(), 0);
  EXPECT_EQ(play_->m_playGrid.GetNumberRows(), 0);

  // Without a script the fixture answers the dialog itself, which gives a host with mode 0 and the
  // unedited value 10. The dialog still counts: the cancelled one, this one and the reopened one
  // make the 3 checked below.
  Dialogs().setup = nullptr;
  CWrapSpotWnd* host = play_->ApplyStrategy(path.c_str());
  ASSERT_NE(host, nullptr);
  // The row's mode button reopens the dialog: edits and another mode, then Cancel.
  Dialogs().setup = [](CSetupSpotdlg& d) {
    EXPECT_EQ(d.m_nApplyMode, 0);
    Click(d.m_inputGrid, 2, 0);
    Type(d.m_inputGrid, "99");
    d.CheckRadioButton(6055, 6057, 6057);
    d.SendMessage(WM_COMMAND, IDCANCEL);
  };
  Click(play_->m_playGrid, 0, 0);
  EXPECT_EQ(Dialogs().setups, 3);
  EXPECT_EQ(host->GetApplyMode(), 0);
  // The 99 was committed to the dialog's grid but the host still has 10, so edits must reach the
  // host's variables on OK only.
  EXPECT_EQ(static_cast<SPOT_INPUTVAR_ITEM*>(host->GetInputVars()->GetAt(0))->InitValue, CString("10"));
  EXPECT_EQ(play_->hosts.GetSize(), 1);
}

TEST_F(SetupDialogTest, TheHiddenAlertModeIsKeptOnOk) {
  const std::string path = Strategy("alert", "");
  CWrapSpotWnd* host = play_->ApplyStrategy(path.c_str());
  ASSERT_NE(host, nullptr);
  // The mode is set on the host directly because the dialog offers no usable button for it. OK
  // without touching the buttons must hand back 1 and not fall to another mode.
  host->SetApplyMode(1);
  Dialogs().setup = [](CSetupSpotdlg& d) {
    CWnd* alert = d.GetDlgItem(6056);
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(alert->IsWindowVisible());
    EXPECT_FALSE(alert->IsWindowEnabled());
    d.SendMessage(WM_COMMAND, IDOK);
  };
  Click(play_->m_playGrid, 0, 0);
  EXPECT_EQ(host->GetApplyMode(), 1);
  EXPECT_EQ(CString(play_->m_playGrid.QuickGetText(0, 0)), CString("警报"));
}

// ---- Option-data wait ---------------------------------------------------------------------------

// The wait with the cache's answers of the test: months received by their text. Its script
// runs from its own loop once it is up (a posted message: the manual clock holds timers).
class TestWait : public CCheckOptLoadDlg {
 public:
  using CCheckOptLoadDlg::CCheckOptLoadDlg;
  // Month texts that ReceiveStatus reports as arrived. A script replaces the set between clock
  // steps to play the arrival of data.
  std::set<std::string> received;
  // Logs the month of each status query in call order, repeats included.
  std::vector<std::string> asked;
  std::function<void()> script;

 protected:
  enum : UINT { kRunScript = WM_APP + 0x51 };
  // Only the month text decides the answer; the code table is ignored. The query is logged first,
  // so unanswered months appear in the log too.
  int ReceiveStatus(CODE_TABLE*, const CString& month) override {
    asked.emplace_back(month.GetString());
    return received.count(month.GetString()) ? 1 : 0;
  }
  BOOL OnInitDialog() override {
    // The base sets the dialog up first. The message is posted, not sent, so the script starts
    // only when the modal loop fetches it.
    const BOOL result = CCheckOptLoadDlg::OnInitDialog();
    PostMessage(kRunScript);
    return result;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kRunScript) {
      // The script runs inside DoModal, so it can move the clock, pump messages and ask
      // ContinueModal while the wait is still open.
      if (script) script();
      return 0;
    }
    return CCheckOptLoadDlg::WindowProc(message, wParam, lParam);
  }
};

TEST(OptionMonth, IsTheLastFourCharactersBeforeTheSemicolon) {
  struct Case {
    const char* entry;
    const char* month;
  } cases[] = {{"2701;cu2701", "2701"}, {"io2702;IF2702", "2702"}, {"701;x", "701"}, {"2703", "2703"}, {";x", ""}};
  // Traced: "io2702;IF2702" is cut to "io2702" and gives "2702". A shorter front part such as
  // "701" is taken whole, an entry without a semicolon counts as all front, and an empty front
  // gives an empty month.
  for (const Case& c : cases) EXPECT_EQ(autopanel::OptionMonthOf(c.entry), CString(c.month)) << c.entry;
}

TEST_F(SetupDialogTest, TheWaitAsksTheFirstTwoMonthsAndEndsWhenTheyArriveOrAfterTwentySeconds) {
  // Option records of an underlying in the code tables are not part of this fixture; the
  // pairs stand in for what the goods gave.
  CODE_TABLE* option = Code("cu2701");
  ASSERT_NE(option, nullptr);
  // Time moves only through AdvanceMs from here on, so the clock must exist before the waits start
  // their timers.
  platform::ManualClock clock;
  Dialogs().wait = [](CCheckOptLoadDlg&) {};  // the waits below answer themselves
  // The play window's screen shows the wait in its status bar.
  HWND asked = nullptr;
  frame_->Answer(WM_TIV_GET_OWNER_SCREEN, [&](WPARAM wParam, LPARAM) -> LRESULT {
    asked = reinterpret_cast<CWnd*>(wParam)->GetSafeHwnd();
    // The receiver gets a bare number, so the pointer is converted to the base class first.
    // Casting the derived pointer directly could give a different address if the base does not lie
    // at its start.
    return reinterpret_cast<LRESULT>(static_cast<CScreenBase*>(screen_));
  });
  TestWait wait(nullptr, play_);
  wait.script = [&] {
    EXPECT_FALSE(wait.IsWindowVisible()) << "the wait never shows";
    for (const char* month : {"2701", "2702"}) {
      // The two arrays are parallel: the symbol and the month at the same index form one pair, so
      // they must grow together.
      wait.m_arSymbols.Add(option);
      wait.m_arMonths.Add(month);
    }
    // One poll step. Pump delivers the due timer message, so the poll has run before the checks
    // that follow.
    clock.AdvanceMs(500);
    hostfixture::HostTest::Pump();
    EXPECT_TRUE(wait.ContinueModal()) << "nothing received yet";
    EXPECT_EQ(screen_->GetStatusBarText(), CString("Searching..."));
    wait.received = {"2701"};
    clock.AdvanceMs(500);
    hostfixture::HostTest::Pump();
    EXPECT_TRUE(wait.ContinueModal()) << "the second month is missing";
    wait.received = {"2701", "2702"};
    // No pump here: the script returns and the modal loop takes the last tick itself, which ends
    // DoModal.
    clock.AdvanceMs(500);
  };
  EXPECT_EQ(wait.DoModal(), IDOK);
  EXPECT_EQ(wait.m_nPollTimer, 0u);
  EXPECT_EQ(asked, play_->GetSafeHwnd());
  EXPECT_EQ(screen_->GetStatusBarText(), CString("")) << "cleared when everything arrived";

  // Nothing ever arrives: the time-out ends it.
  TestWait stuck(nullptr, play_);
  stuck.script = [&] {
    stuck.m_arSymbols.Add(option);
    stuck.m_arMonths.Add("2701");
    // 19500 ms must leave the wait open; the 500 ms below bring it to exactly 20000 ms, where it
    // ends with IDOK although nothing arrived.
    clock.AdvanceMs(19500);
    hostfixture::HostTest::Pump();
    EXPECT_TRUE(stuck.ContinueModal());
    clock.AdvanceMs(500);
  };
  EXPECT_EQ(stuck.DoModal(), IDOK);

  // Without goods the first poll tick ends it.
  TestWait empty(nullptr, play_);
  empty.script = [&] { clock.AdvanceMs(500); };
  EXPECT_EQ(empty.DoModal(), IDOK);
  EXPECT_TRUE(empty.asked.empty());
}

TEST_F(SetupDialogTest, GoodsWithThreeMonthsWaitForTheFirstTwo) {
  // Code tables with a call on cu2701.
  instruments::InstrumentSet set;
  set.exchanges = {{"SHFE", "SHFE"}};
  instruments::Instrument future;
  future.exchange = "SHFE";
  future.code = future.name = "cu2701";
  future.product = future.productName = "cu";
  future.month = 2701;
  future.multiplier = 5;
  future.tick = 10;
  future.openDate = 20260101;
  future.expireDate = future.startDelivDate = future.endDelivDate = 20270115;
  future.preSettle = 70000;
  future.upperLimit = 77000;
  future.lowerLimit = 63000;
  future.maxLimitVolume = 500;
  future.file = "SHFE.csv";
  // The call starts as a copy of the future and keeps its exchange, month, multiplier, tick and
  // dates; only what differs is set below. The underlying "cu2701" is what the lookup by
  // underlying finds it by.
  instruments::Instrument call = future;
  call.code = call.name = "cu2701C70000";
  call.kind = instruments::Kind::Call;
  call.product = call.productName = "cu_o";
  call.underlying = call.series = "cu2701";
  call.strike = 70000;
  call.preSettle = 500;
  call.upperLimit = 5000;
  call.lowerLimit = 1;
  set.instruments = {future, call};
  instruments::WriteCodeTables(set, folder_.string());
  // The order matters: the new files are written first, then the tables in memory are dropped,
  // then loaded again.
  CCodeTableMan::ResetCodeTableOnMemory();
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
  CPtrArray* options = CCodeTableMan::GetOptCodeArrayByUnderlying("cu2701", "");
  ASSERT_TRUE(options != nullptr && options->GetSize() > 0);

  autoshared::SPOT_OPTIONGOODS goods, unknown;
  goods.strCode = "cu2701";
  goods.arMonthly.Add("2701;cu2701");
  goods.arMonthly.Add("xx2702;cu2702");
  goods.arMonthly.Add("2703;cu2703");
  unknown.strCode = "none";
  // This code has no options, so it must add no pair. It stands first in the list to show that it
  // does not stop the goods after it.
  unknown.arMonthly.Add("2701;none");
  CPtrArray list;
  list.Add(&unknown);
  list.Add(&goods);
  TestWait wait(nullptr, play_);
  // Called without opening the dialog. Of the three months of cu2701 only the first two become
  // pairs, "xx2702;cu2702" being shortened to "2702", and both take the first option of the
  // underlying as their symbol.
  wait.CollectPairs(list);
  ASSERT_EQ(wait.m_arMonths.GetSize(), 2);
  EXPECT_EQ(wait.m_arMonths[0], CString("2701"));
  EXPECT_EQ(wait.m_arMonths[1], CString("2702"));
  EXPECT_EQ(wait.m_arSymbols[0], options->GetAt(0));
  EXPECT_EQ(wait.asked, (std::vector<std::string>{"2701", "2702"})) << "each month is asked once to start it";
  // Returns the index of the first pair not yet received, here 0, and -1 once both have arrived.
  EXPECT_EQ(wait.FirstPending(), 0);
  wait.received = {"2701", "2702"};
  EXPECT_EQ(wait.FirstPending(), -1);
}

}  // namespace setupdialogtest
