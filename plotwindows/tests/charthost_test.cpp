// The chart host base over the real chart of labctl: its answers to the chart's callbacks,
// creation, the user record, applied strategies with the automatic-trader notice, product
// costs, the message list, the cancel timer, the symbol dialog and the main price.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "charthost.h"  // stratengine's test host
#include "hostfixture.h"
#include "platform/clock.h"
#include "platform/comdef.h"
#include "platform/testing/display.h"
#include "plotwindows/coderefs.h"
#include "plotwindows/module.h"
#include "stratengine/main.h"
#include "stratengine/settings.h"
#include "stratlab/shell/formulatrees.h"
#include "symbolpick/symboldialog.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"
#include "tradewatch/monitors.h"

namespace fs = std::filesystem;
using hosttest::BareHost;

namespace {

// Finds a record by symbol alone, with 0 in the market argument. The result can be null, so the
// tests assert on it before they read its fields.
CODE_TABLE* Code(const char* code) { return CCodeTableMan::GetCodeRecord(code, 0); }

// The program has to be started before the resource check can hold. A fatal failure in SetUp keeps
// the test body from running, and the pump in TearDown drains messages still posted, so that they
// are not handled during the next test.
class ChartHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::StartProgram();
    ASSERT_TRUE(IsPlotwindowsReady()) << "the terminal's resources are bound";
  }
  void TearDown() override { platform::test::PumpMessages(); }
};

}  // namespace

TEST_F(ChartHostTest, AHostWithoutReplacementsAnswersTheChartWithTheBaseBodies) {
  BareHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  ASSERT_NE(host.GetATLChart(), nullptr) << "the chart came from labctl";
  CIFSystemChart& chart = *host.ChartInterface();

  // Starts at 7 to show that the answer is assigned and not merged: or-ing 0xF0 into 7 would give
  // 0xF7.
  unsigned int ability = 7;
  chart.TivGetLimitAbility(ability);
  EXPECT_EQ(ability, 0xF0u);
  EXPECT_EQ(chart.TivCheckDropCode(0, "cu2701"), 1);
  EXPECT_EQ(chart.TivSendPriceLineInfo(1, nullptr), 1);
  TIV_USERINFO user{};
  EXPECT_EQ(chart.TivGetUserInfo(&user), 0);
  // 11 is the accepted kind; its two neighbours bound it from both sides.
  EXPECT_EQ(chart.TivIsExtendPriceKind(11), 1);
  EXPECT_EQ(chart.TivIsExtendPriceKind(10), 0);
  EXPECT_EQ(chart.TivIsExtendPriceKind(12), 0);
  EXPECT_EQ(chart.TivGetMainWindow(), nullptr) << "no toolbar";
  EXPECT_EQ(chart.TivSetEXTAction(109, nullptr), 1);
  EXPECT_EQ(chart.TivSetEXTAction(110, nullptr), 0);

  // A dropped symbol: only the kind-7 block of the grids names one.
  CODE_TABLE* cu = Code("cu2701");
  ASSERT_NE(cu, nullptr);
  TIV_DRAG_RECORD record{};
  // The text fields of a drag record are padded with spaces and carry no terminator here, so the
  // symbol is copied over the blanks without its null byte.
  std::memset(record.szCode, ' ', sizeof record.szCode);
  std::memcpy(record.szCode, "cu2701", 6);
  std::memset(record.szExchange, ' ', sizeof record.szExchange);
  std::memcpy(record.szExchange, "SHFE", 4);
  TIV_DRAG_RECORD* pRecord = &record;
  struct Case {
    DWORD kind;
    CODE_TABLE* table;
    int answer;
  } const cases[] = {{6, cu, 0}, {7, nullptr, 1}, {7, cu, 1}};
  // The second case has no table pointer and must still yield the symbol, the exchange and the
  // name, so the callback has to find the record from the text fields. Kind 6 is refused even
  // though its pointer is valid.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    record.pCodeTable = c.table;
    TIV_DRAG_BLOCK block{0, 0, c.kind, &pRecord};
    // Filled beforehand, so that the refused drop proves that both outputs are cleared and not
    // merely left alone.
    CString code = "x", name = "y";
    EXPECT_EQ(chart.TivDropOnChart(&block, code, name), c.answer);
    if (c.answer == 0) {
      EXPECT_TRUE(code.IsEmpty() && name.IsEmpty());
      continue;
    }
    // The full code is 40 characters: the symbol padded to 31, then the market padded to 9. That
    // is why the market is read from position 31.
    EXPECT_EQ(code.GetLength(), 40);
    EXPECT_EQ(std::string(code.Left(31)).find("cu2701"), 0u);
    EXPECT_EQ(code.Mid(31).TrimRight(), "SHFE");
    // The name field may be full to its last byte, so its length is bounded at 21 instead of
    // relying on a terminator.
    EXPECT_EQ(name, CString(cu->szName, static_cast<int>(strnlen(cu->szName, 21))).TrimRight());
  }

  // The market lists of the chart's first call: kind '6' into list 0, kind '5' into list 3.
  MarketFormulaLists lists;
  // The callback creates the lists and their records, and the caller owns both. The loop below
  // therefore deletes every record before its list.
  chart.TivSetSharedBlock(&lists, 30);
  ASSERT_NE(lists.lists[0], nullptr);
  ASSERT_NE(lists.lists[3], nullptr);
  EXPECT_EQ(lists.lists[0]->GetSize(), 2);
  EXPECT_EQ(lists.lists[3]->GetSize(), 1);
  for (int list : {0, 3}) {
    for (INT_PTR i = 0; i < lists.lists[list]->GetSize(); ++i) {
      auto* r = static_cast<MarketFormulaRecord*>(lists.lists[list]->GetAt(i));
      EXPECT_EQ(r->nMarketType, list == 0 ? 0 : 3);
      // Both lists are compared from the start of the whole code array: entry 0 of list 0 and
      // entry 0 of list 3 must each carry the 111 bytes of record 0, placed 4 bytes into the
      // list's record.
      auto* first = static_cast<CODE_TABLE*>(CCodeTableMan::GetCodeArrayByAll()->GetAt(i));
      EXPECT_EQ(std::memcmp(reinterpret_cast<char*>(r) + 4, first, 111), 0);
      EXPECT_EQ(r->cFlag, 0);
      delete r;
    }
    delete lists.lists[list];
  }
  host.DestroyWindow();
}

TEST_F(ChartHostTest, WithoutTheChartLibraryInTheCurrentFolderNoHostIsMade) {
  const fs::path here = fs::current_path();
  const fs::path empty = here / "no_chart_library";
  fs::create_directories(empty);
  // The current folder belongs to the whole process. It is put back right after the attempt and
  // before the expectations, since later tests need the chart library to be found again.
  fs::current_path(empty);
  BareHost host;
  const bool made = hosttest::MakeHost(host);
  fs::current_path(here);
  EXPECT_FALSE(made);
  EXPECT_EQ(host.GetATLChart(), nullptr);
}

// The user record outlives a host window: what one chart object stores, the next host's chart
// reads back. The test therefore works through successive hosts, because the session is taken
// over, if at all, while a host is being made. The first blanks the record, the second finds it
// still blank and names a user, and the third finds the session's values.
TEST_F(ChartHostTest, TheUserRecordTakesTheSessionOnlyWhenItNamesAUser) {
  TIV_USERINFO before{};
  {
    BareHost first;
    ASSERT_TRUE(hosttest::MakeHost(first));
    first.GetATLChart()->GetTivUserInfo(reinterpret_cast<LONG_PTR>(&before));
    TIV_USERINFO empty{};
    first.GetATLChart()->SetModifyUserInfo(reinterpret_cast<LONG_PTR>(&empty));
    first.DestroyWindow();
  }
  {
    BareHost host;
    ASSERT_TRUE(hosttest::MakeHost(host));
    TIV_USERINFO info{};
    host.GetATLChart()->GetTivUserInfo(reinterpret_cast<LONG_PTR>(&info));
    EXPECT_EQ(info.userId[0], 0);
    // Compared with an explicit length of 5, because a comparison as C strings would stop at the
    // first zero byte and pass whatever followed it.
    EXPECT_EQ(std::string(info.flags, 5), std::string(5, '\0')) << "a record without a user is left alone";
    TIV_USERINFO other{};
    // Any non-empty id will do. It only opens the way for the session, whose own id replaces it
    // when the next host is made.
    std::strcpy(other.userId, "somebody");
    host.GetATLChart()->SetModifyUserInfo(reinterpret_cast<LONG_PTR>(&other));
    host.DestroyWindow();
  }
  BareHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  TIV_USERINFO info{};
  host.GetATLChart()->GetTivUserInfo(reinterpret_cast<LONG_PTR>(&info));
  EXPECT_STREQ(info.userId, "demo01") << "the log-in id";
  EXPECT_EQ(info.flags[0], '1') << "program trading ('1' at 10831)";
  EXPECT_EQ(info.flags[3], '1') << "'Y' at 10826";
  EXPECT_EQ(info.flags[4], '0') << "1556 answered 1";
  EXPECT_EQ(info.serverDate, 0);

  // The main frame's program-trading notice sets character 24 again.
  info.flags[0] = '0';
  // The flag is stored as '0' first, so the '1' read back after the notice can only come from the
  // notice.
  host.GetATLChart()->SetModifyUserInfo(reinterpret_cast<LONG_PTR>(&info));
  int32_t on = 1;
  MAINFRAME_REQUEST notice{1022, nullptr, &on};
  EXPECT_EQ(host.SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&notice)), 1);
  host.GetATLChart()->GetTivUserInfo(reinterpret_cast<LONG_PTR>(&info));
  EXPECT_EQ(info.flags[0], '1');
  host.DestroyWindow();
  TIV_USERINFO restore = before;
  // The stored record is reached through a chart object, so one more host is made just to put back
  // what the test found at its start.
  BareHost last;
  if (hosttest::MakeHost(last)) {
    last.GetATLChart()->SetModifyUserInfo(reinterpret_cast<LONG_PTR>(&restore));
    last.DestroyWindow();
  }
}

TEST_F(ChartHostTest, AnAutomaticStrategyIsToldToTheMonitorOnceAndGoesWithItsChart) {
  BareHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  CIFSystemChart& chart = *host.ChartInterface();
  // The notice list is shared by the whole test program, so entries of earlier tests have to go
  // before the exact sequences below are compared.
  hosttest::AutoTradeNotices().clear();
  CWnd engine;
  ASSERT_TRUE(engine.CreateEx(0, AfxRegisterWndClass(0), "engine", WS_CHILD, CRect(0, 0, 1, 1), &host, 0));
  SYSTEM_MONITOR_INFO notice;
  notice.Excute = 2;
  // The engine's window handle is the key of an applied strategy: the lookup, later changes and
  // the deletion all name it by this handle.
  notice.Window = engine.GetSafeHwnd();
  notice.SymbolName = "cu2701";
  notice.StrategyName = "趋势";
  EXPECT_EQ(chart.TivModifySystem(&notice), 1);
  // The same state sent twice adds no second notice, since only a change between running and not
  // running is told on.
  EXPECT_EQ(chart.TivModifySystem(&notice), 1);
  EXPECT_EQ(hosttest::AutoTradeNotices(), std::vector<int>{1}) << "the running notice once";
  EXPECT_EQ(CAutoTradeMonitorWnd::GetAutoTraderCount(), 1) << "it reached the auto-trade monitor";
  ASSERT_NE(host.FindAppliedStrategy(engine.GetSafeHwnd()), nullptr);
  EXPECT_EQ(host.HasRunningStrategy(), 1);

  // With 1 the strategy no longer counts as an automatic trader, so the monitor hears 0. Going
  // back to 2 tells it 1 again, and deleting the strategy while it runs tells it 0, which gives
  // the sequence 1, 0, 1, 0.
  notice.Excute = 1;
  chart.TivModifySystem(&notice);
  EXPECT_EQ(hosttest::AutoTradeNotices(), (std::vector<int>{1, 0})) << "stopped running";
  EXPECT_EQ(CAutoTradeMonitorWnd::GetAutoTraderCount(), 0);
  notice.Excute = 2;
  chart.TivModifySystem(&notice);
  chart.TivDeleteSystem(engine.GetSafeHwnd());
  EXPECT_EQ(hosttest::AutoTradeNotices(), (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(host.GetAppliedStrategyCount(), 0);

  // Applied again and left running, so that destroying the host is what has to send the last 0.
  chart.TivModifySystem(&notice);
  host.DestroyWindow();
  EXPECT_EQ(hosttest::AutoTradeNotices().back(), 0) << "a running strategy stops with its host";
  EXPECT_EQ(CAutoTradeMonitorWnd::GetAutoTraderCount(), 0);
}

TEST_F(ChartHostTest, ProductCostsReadTheUserFileThenTheDefaultAndRefuseAMalformedValue) {
  CODE_TABLE* cu = Code("cu2701");
  ASSERT_NE(cu, nullptr);
  // Writing a profile string does not create missing folders, so both must exist first. The paths
  // are relative to the current folder.
  fs::create_directories("SysFiles/User");
  fs::create_directories("SysFiles/Default");
  // Entries are keyed by the product's kind field, at most 4 bytes with its padding trimmed. The
  // two writes that follow pass a null value, which deletes the key, so an entry left by an
  // earlier run cannot answer.
  const CString key = CString(cu->szFuKind, static_cast<int>(strnlen(cu->szFuKind, 4))).TrimRight();
  ::WritePrivateProfileString("CommissionNSlippage", key, nullptr, ".\\SysFiles\\User\\CommissionNSlippage.ini");
  ::WritePrivateProfileString("CommissionNSlippage", key, nullptr, ".\\SysFiles\\default\\CommissionNSlippage.ini");
  BareHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  CIFSystemChart& chart = *host.ChartInterface();

  SYSTRADE_COST_INFO costs{};
  costs.CodeReference = ChartCodeReference(cu);
  costs.EnterCost = 9;
  EXPECT_EQ(chart.TivSetEXTAction(kHostActionReadCosts, &costs), 0) << "no entry in either file";
  EXPECT_EQ(costs.EnterCost, 9);

  struct Case {
    const char* value;
    int answer;
  } const malformed[] = {{"1|2|3|4|5", 0}, {"1|2|x|4|5|6", 0}, {"1|2|3|4|abc|6", 0}, {"", 0}};
  // A value is taken whole or not at all. In "1|2|x|4|5|6" the first field is a good number, yet
  // EnterCost stays 9 because the third field does not parse; "1|2|3|4|5" fails for having five
  // fields instead of six.
  for (const Case& c : malformed) {
    SCOPED_TRACE(c.value);
    ::WritePrivateProfileString("CommissionNSlippage", key, c.value, ".\\SysFiles\\default\\CommissionNSlippage.ini");
    EXPECT_EQ(chart.TivSetEXTAction(kHostActionReadCosts, &costs), c.answer);
    EXPECT_EQ(costs.EnterCost, 9) << "outputs unchanged";
  }
  ::WritePrivateProfileString("CommissionNSlippage", key, "0.5|0.25|1|2|3|0", ".\\SysFiles\\default\\CommissionNSlippage.ini");
  // The user file still has no entry for this key, so the default file answers.
  EXPECT_EQ(chart.TivSetEXTAction(kHostActionReadCosts, &costs), 1) << "the default file";
  EXPECT_EQ(costs.ExitCost, 0.25);
  EXPECT_EQ(costs.CostMethod, 1);

  // The values are kept as text with five decimals: 1.234567891 comes back as 1.23457, and
  // 0.000004 rounds to 0.00000 and comes back as 0.
  costs.EnterCost = 1.234567891;
  costs.ExitCost = 2;
  costs.CostMethod = 3;
  costs.EnterSlippage = 0.000004;
  costs.ExitSlippage = 5;
  costs.SlippageMethod = 6;
  EXPECT_EQ(chart.TivSetEXTAction(kHostActionKeepCosts, &costs), 1);
  // A fresh record with only the reference set, so every cost checked below must come from the
  // file. The default file still holds 0.5 for EnterCost, which shows that the user file wins.
  SYSTRADE_COST_INFO read{};
  read.CodeReference = costs.CodeReference;
  EXPECT_EQ(chart.TivSetEXTAction(kHostActionReadCosts, &read), 1) << "the user file first";
  EXPECT_DOUBLE_EQ(read.EnterCost, 1.23457);
  EXPECT_DOUBLE_EQ(read.EnterSlippage, 0.0);
  EXPECT_EQ(read.CostMethod, 3);
  EXPECT_EQ(read.SlippageMethod, 6);

  SYSTRADE_COST_INFO none{};
  EXPECT_EQ(chart.TivSetEXTAction(kHostActionReadCosts, &none), 0) << "reference 0 names no record";
  none.CodeReference = 99999;
  EXPECT_EQ(chart.TivSetEXTAction(kHostActionKeepCosts, &none), 0);
  host.DestroyWindow();
}

namespace {

int g_boxes = 0;
std::string g_boxText, g_boxCaption;
// Takes the place of the real message box, which would wait for a click, and answers OK at once. A
// hook is a plain function pointer, so what it sees goes into globals.
int CountBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
  ++g_boxes;
  g_boxText = text ? text : "";
  g_boxCaption = caption ? caption : "";
  return IDOK;
}

}  // namespace

TEST_F(ChartHostTest, AQueuedMessageIsShownOnce) {
  BareHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  AFX_MESSAGEBOX_HOOK old = AfxSetMessageBoxHook(CountBox);
  g_boxes = 0;
  // Adding only queues the text and returns the entry's id. The box appears when the message loop
  // delivers the message, and showing it removes the entry, so the same id sent again answers 0
  // without a second box.
  const int id = CChartMsgViewMan::Instance().AddMessage(&host, WM_TIV_SHOW_MESSAGE, "数据请求失败");
  ASSERT_GE(id, 0);
  platform::test::PumpMessages();
  EXPECT_EQ(g_boxes, 1);
  EXPECT_EQ(g_boxText, "数据请求失败");
  EXPECT_EQ(g_boxCaption, "TivTrader");
  EXPECT_EQ(host.SendMessage(WM_TIV_SHOW_MESSAGE, static_cast<WPARAM>(id)), 0) << "the entry is gone";
  EXPECT_EQ(g_boxes, 1);
  // Without a window to deliver to, nothing is queued and the id is -1.
  EXPECT_EQ(CChartMsgViewMan::Instance().AddMessage(nullptr, WM_TIV_SHOW_MESSAGE, "x"), -1);
  AfxSetMessageBoxHook(old);
  host.DestroyWindow();
}

namespace {

// Records the calls the tests look at; SetNetworkCancel fails when told to.
class RecordingChart : public hosttest::FakeChart {
 public:
  std::vector<LONG_PTR> cancels;
  HRESULT cancelAnswer = S_OK;
  PRICE_MASTER master{};
  AFX_MODULE_STATE* stateInCall = nullptr;
  STDMETHOD(SetNetworkCancel)(LONG_PTR wnd) override {
    cancels.push_back(wnd);
    return cancelAnswer;
  }
  STDMETHOD(GetMainPriceMaster)(LONG_PTR p, LONG) override {
    // Writes the full size of the record through the pointer, so the caller must pass room for all
    // of it, not just for the prices it wants.
    std::memcpy(reinterpret_cast<void*>(p), &master, sizeof master);  // the chart's whole record
    return S_OK;
  }
  // Always fails, so that the strategy callback meets an error in the middle of its work.
  STDMETHOD(IsUsedAccountPassword)(LONG) override { return E_FAIL; }
};

}  // namespace

TEST_F(ChartHostTest, ACancelledRequestIsCancelledAtTheChartAfterHalfASecond) {
  BareHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  RecordingChart fake;
  // The fake is a local destroyed before the host, so the real chart has to be put back before the
  // test ends.
  host.UseChart(&fake);
  // Timers follow this clock, but a due timer still needs the message loop, so each advance is
  // followed by a pump.
  platform::ManualClock clock;
  CWnd canvas;
  ASSERT_TRUE(canvas.CreateEx(0, AfxRegisterWndClass(0), "canvas", WS_CHILD, CRect(0, 0, 1, 1), &host, 0));
  REQUEST_RECORD cancel{canvas.GetSafeHwnd(), 92, nullptr};
  EXPECT_EQ(host.ChartInterface()->TivRequestData(&cancel), 0);
  clock.AdvanceMs(499);
  platform::test::PumpMessages();
  EXPECT_TRUE(fake.cancels.empty());
  // The second request comes at 499 ms and starts the wait anew. After another 499 ms, 998 in all,
  // nothing is due yet; one more millisecond completes the 500 and sends a single cancel.
  EXPECT_EQ(host.ChartInterface()->TivRequestData(&cancel), 0) << "restarts the timer";
  clock.AdvanceMs(499);
  platform::test::PumpMessages();
  EXPECT_TRUE(fake.cancels.empty());
  clock.AdvanceMs(1);
  platform::test::PumpMessages();
  ASSERT_EQ(fake.cancels.size(), 1u);
  EXPECT_EQ(fake.cancels[0], static_cast<LONG_PTR>(reinterpret_cast<uintptr_t>(canvas.GetSafeHwnd())));
  EXPECT_EQ(host.GetPendingCancelWindow(), 0);
  clock.AdvanceMs(1000);
  platform::test::PumpMessages();
  EXPECT_EQ(fake.cancels.size(), 1u) << "the timer stopped";

  // A failing chart call inside a handler is logged and the window goes on.
  fake.cancelAnswer = E_FAIL;
  host.ChartInterface()->TivRequestData(&cancel);
  clock.AdvanceMs(500);
  platform::test::PumpMessages();
  EXPECT_EQ(fake.cancels.size(), 2u);
  EXPECT_TRUE(::IsWindow(host.GetSafeHwnd()));
  // ... and so inside a callback: the strategy is kept, its password flag is not set.
  SYSTEM_MONITOR_INFO notice;
  notice.Excute = 1;
  notice.Window = canvas.GetSafeHwnd();
  // Answers 0 where the same callback answers 1 with a working chart: the failing password query
  // cuts it short, but only after the strategy was stored.
  EXPECT_EQ(host.ChartInterface()->TivModifySystem(&notice), 0) << "the slot's default";
  ASSERT_NE(host.FindAppliedStrategy(canvas.GetSafeHwnd()), nullptr);
  EXPECT_EQ(host.FindAppliedStrategy(canvas.GetSafeHwnd())->bPasswordUsed, 0);
  host.UseRealChart();
  host.DestroyWindow();
}

TEST_F(ChartHostTest, TheMainPriceIsTheCurrentPriceWithTheDaysLimits) {
  BareHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  RecordingChart fake;
  fake.master.price = 76120;
  fake.master.basePrice = 76000;
  fake.master.change = 120;
  fake.master.upperLimit = 82080;
  fake.master.lowerLimit = 69920;
  fake.master.secondPrice = 1;
  // Fills the tail with a pattern, so a receiving buffer shorter than the record would be overrun
  // with non-zero bytes instead of passing unnoticed.
  std::memset(fake.master.reserved, 0x5A, sizeof fake.master.reserved);
  host.UseChart(&fake);
  double upper = 0, lower = 0;
  EXPECT_EQ(host.ChartInterface()->TivGetPriceFX(0, &upper, &lower), 76120);
  EXPECT_EQ(upper, 82080);
  EXPECT_EQ(lower, 69920);
  host.UseRealChart();
  host.DestroyWindow();
  BareHost none;
  // This host was never created, so the method is called on it directly and not through the
  // chart's interface.
  EXPECT_EQ(none.TivGetMainPrice(0, &upper, &lower), 0.0) << "no chart object";
}

namespace {

// A host that notes the module state its host virtuals run in.
class StateHost : public BareHost {
 public:
  AFX_MODULE_STATE* seen = nullptr;
  int TivGetInterestKind() override {
    // Captured inside the callback, because the state is switched only while the callback runs and
    // the caller's state is back once it returns.
    seen = AfxGetModuleState();
    return 4;
  }
};

}  // namespace

TEST_F(ChartHostTest, CallbacksRunInTheLibrarysModuleState) {
  StateHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  AFX_MODULE_STATE* caller = AfxGetModuleState();
  EXPECT_EQ(host.ChartInterface()->TivGetInterestKind(), 4);
  EXPECT_EQ(host.seen, PlotwindowsModuleState());
  EXPECT_NE(host.seen, caller);
  EXPECT_EQ(AfxGetModuleState(), caller) << "the caller's state is back";
  host.DestroyWindow();
}

namespace {

// Chooses the first row of the futures page, or cancels, once the symbol dialog is up.
bool g_choose = true;
bool g_dialogSeen = false;
// Runs from the dialog's own message loop while the call that opened it is still blocked. The
// timer belongs to no window and keeps firing until the dialog is active, then kills itself so
// that it acts once.
void CALLBACK DriveDialog(HWND, UINT, UINT_PTR id, DWORD) {
  CWnd* active = CWnd::GetActiveWindow();
  // Yields only a window object that already exists for the handle; the cast then rejects any
  // active window that is not the symbol dialog.
  auto* dialog = active ? dynamic_cast<CJongMokSelectDlg*>(CWnd::FromHandlePermanent(active->GetSafeHwnd())) : nullptr;
  if (dialog == nullptr) return;
  ::KillTimer(nullptr, id);
  g_dialogSeen = true;
  // Without a futures page the dialog is cancelled as well, so the blocked call returns and the
  // test fails instead of hanging.
  if (g_choose && dialog->FuturePage() != nullptr) {
    dialog->PageTab().SetActivePage(0);
    dialog->FuturePage()->CodeGrid().GotoCell(0, 0);
    dialog->SendMessage(WM_COMMAND, IDOK);
  } else {
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
  }
}

}  // namespace

TEST_F(ChartHostTest, TheSymbolDialogGivesTheFullCodeOfTheChosenRecord) {
  BareHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  for (bool choose : {false, true}) {
    SCOPED_TRACE(choose ? "OK" : "Cancel");
    g_choose = choose;
    g_dialogSeen = false;
    ::SetTimer(nullptr, 0, 10, DriveDialog);
    CString code = "unchanged";
    // Blocks until the dialog closes, which is why the timer has to be set first.
    host.ChartInterface()->TivGetCodeSelect(code, 1);
    EXPECT_TRUE(g_dialogSeen);
    if (!choose) {
      EXPECT_EQ(code, "unchanged");
      continue;
    }
    ASSERT_EQ(code.GetLength(), 40);
    // Both parts are trimmed before the lookup, since their padding belongs to the full code and
    // not to the symbol or market.
    CString symbol = code.Left(31), market = code.Mid(31);
    symbol.TrimRight();
    market.TrimRight();
    CODE_TABLE* record = CCodeTableMan::GetCodeRecord(symbol, market);
    EXPECT_NE(record, nullptr) << code.GetString();
  }
  host.DestroyWindow();
}

// Runs without the fixture, so it starts the program itself. A record keeps its number however
// often it is asked for, two records get different numbers, and 0 stands for no record in both
// directions.
TEST(ChartCodeReferences, AReferenceResolvesToTheRecordOfItsPairAgain) {
  hosttest::StartProgram();
  CODE_TABLE* cu = CCodeTableMan::GetCodeRecord("cu2701", 0);
  CODE_TABLE* other = CCodeTableMan::GetCodeRecord("cu2702", 0);
  ASSERT_NE(cu, nullptr);
  ASSERT_NE(other, nullptr);
  const uint32_t ref = ChartCodeReference(cu);
  EXPECT_NE(ref, 0u);
  EXPECT_EQ(ChartCodeReference(cu), ref);
  EXPECT_NE(ChartCodeReference(other), ref);
  EXPECT_EQ(ResolveChartCodeReference(ref), cu);
  EXPECT_EQ(ResolveChartCodeReference(0), nullptr);
  // Far beyond the numbers handed out here; an unknown reference must give null and not some
  // neighbouring record.
  EXPECT_EQ(ResolveChartCodeReference(ref + 1000), nullptr);
  EXPECT_EQ(ChartCodeReference(nullptr), 0u);
}
