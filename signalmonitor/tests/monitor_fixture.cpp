/*
 * Builds the surroundings the monitor's tests run in. StartProgram makes the process-wide pieces
 * once: the application object, the code tables and the main frame. SetUp then moves the process
 * into a new temporary folder, so the relative path data/RSList.rpt belongs to the running test.
 * Record and WriteReport fill that file, OpenMonitor creates a screen that shows it, and Cell and
 * Column read a grid back as text. TearDown takes down windows, manager and folder, in that order.
 */
#include "monitor_fixture.h"

#include <cstdio>

#include "platform/afxdisp.h"

namespace monitortest {

std::vector<std::string>& OrderLog() {
  static std::vector<std::string> log;
  return log;
}

void StartProgram() {
  static bool started = false;
  if (started) return;
  started = true;
  static CWinApp* app = new CWinApp("signalmonitor_tests");
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
  ::CoInitialize(nullptr);  // the spreadsheet export reaches its application through automation
  char probe[4] = "abc";  // the cipher reads its settings from the program folder once
  CZMCLibrary().Encryption(probe, 3, 1);
  // The tables go to the directory that is current at the first call; SetUp changes directory only
  // after StartProgram has returned.
  instruments::WriteCodeTables(charttest::Instruments(), ".");
  CCodeTableMan::ResetCodeTableOnMemory();
  CCodeTableMan::SetCodeTableOnMemory();
  auto* frame = new testframe::CStandInMainFrame;
  frame->CreateEx(0, AfxRegisterWndClass(0), "main frame", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
  app->m_pMainWnd = frame;
  frame->Answer(WM_TIV_GET_ORDER_LOG, [](WPARAM wParam, LPARAM) -> LRESULT {
    auto* pLines = reinterpret_cast<CStringArray*>(wParam);
    // The log is read when the message arrives, so a test can fill OrderLog() long after the frame
    // was made.
    for (const std::string& line : OrderLog()) pLines->Add(line.c_str());
    return 0;
  });
  frame->Answer(WM_TIV_SEND_INTEGRATION_ORDER, [](WPARAM, LPARAM) -> LRESULT { return 3; });
}

testframe::CStandInMainFrame& Frame() {
  StartProgram();
  return *static_cast<testframe::CStandInMainFrame*>(AfxGetApp()->m_pMainWnd);
}

RISE_SIGNAL_INFO Record(int seq, int mode, int type, int status, const char* account) {
  RISE_SIGNAL_INFO r;
  std::memset(&r, 0, sizeof r);
  RISE_SIGNAL_INFO_DETAIL& d = r.Detail;
  d.SignalSeq = seq;
  d.SignalType = type;
  d.Status = status;
  d.Quantity = 3;
  d.OrderPrice = 4000.2;
  std::strncpy(d.Account, account, sizeof d.Account);
  // Enciphers the full field width in place, so it has to follow the copy of the account.
  CZMCLibrary().Encryption(d.Account, sizeof d.Account, 1);
  const CString key = Key("IF2701", "CFFEX");
  // Copies the whole field width, so the joined key must supply at least sizeof d.Code bytes.
  std::memcpy(d.Code, key.GetString(), sizeof d.Code);
  d.CodeTableRef = ChartCodeReference(CCodeTableMan::GetCodeRecord("IF2701", CString("CFFEX")));
  // Below status 4 both order numbers stay empty from the memset, as for an order that was not
  // accepted.
  if (status >= 4) {
    std::strncpy(d.OrderNumber, "      123", sizeof d.OrderNumber);
    std::strncpy(d.ExchangeOrderNumber, "X77", sizeof d.ExchangeOrderNumber);
  }
  r.OrderMode = mode;
  r.AccountCount = 1;
  r.OrderKind = 2;
  r.PriceDecimals = 1;
  // The digits run year, month, day, hour, minute, second and two more, so this one shows as
  // 09:30:15. Sixteen digits of this size still fit a double exactly.
  r.SignalTime = 2026121809301500.0;
  r.SignalPrice = 4000.2;
  std::strncpy(r.SymbolName, "沪深300 2701", sizeof r.SymbolName);
  std::strncpy(r.SignalName, "Buy", sizeof r.SignalName);
  std::strncpy(r.StrategyName, "breakout", sizeof r.StrategyName);
  std::strncpy(r.Period, "5分", sizeof r.Period);
  return r;
}

void WriteReport(const std::vector<RISE_SIGNAL_INFO>& records) {
  FILE* f = std::fopen("data/RSList.rpt", "wb");
  ASSERT_NE(nullptr, f);
  // An empty list still creates the file, with zero bytes.
  if (!records.empty()) std::fwrite(records.data(), sizeof(RISE_SIGNAL_INFO), records.size(), f);
  std::fclose(f);
}

std::string Cell(CUGCtrl& grid, int col, LONG row) {
  CString text;
  grid.QuickGetText(col, row, &text);
  return std::string(text.GetString());
}

std::vector<std::string> Column(CUGCtrl& grid, int col) {
  std::vector<std::string> out;
  for (LONG r = 0; r < grid.GetNumberRows(); ++r) out.push_back(Cell(grid, col, r));
  return out;
}

void MonitorTest::SetUp() {
  StartProgram();
  char folder[] = "/tmp/signalmonitorXXXXXX";
  // mkdtemp replaces the X's in the array itself, which is why the template is a writable local.
  ASSERT_NE(nullptr, mkdtemp(folder));
  folder_ = folder;
  char previous[MAX_PATH] = {};
  GetCurrentDirectory(MAX_PATH, previous);
  previous_ = previous;
  ASSERT_TRUE(SetCurrentDirectory(folder_.c_str()));
  CreateDirectory("data", nullptr);
  // The log is static and outlives a test, so lines of the previous one are dropped here.
  OrderLog().clear();
}

void MonitorTest::TearDown() {
  // The holders go before the manager, so screens still open in them close while the manager
  // exists. The plain CWnd holders need the explicit delete.
  for (CWnd* pHolder : holders_) {
    if (::IsWindow(pHolder->GetSafeHwnd())) pHolder->DestroyWindow();
    delete pHolder;
  }
  holders_.clear();
  if (man_ && ::IsWindow(man_->GetSafeHwnd())) man_->DestroyWindow();  // deletes it
  man_ = nullptr;
  // Leaves the temporary folder before it is removed.
  SetCurrentDirectory(previous_.c_str());
  std::string command = "rm -rf " + folder_;
  (void)system(command.c_str());
}

void MonitorTest::MakeManager() {
  man_ = new CSystemOrderManEX(6001);
  ASSERT_TRUE(man_->CreateManager(&Frame()));
  ASSERT_EQ(CSystemMonitor::OrderManager(), static_cast<CSystemOrderMan*>(man_));
}

CSystemMonitor* MonitorTest::OpenMonitor(CRect rect) {
  auto* pHolder = new CWnd;
  pHolder->CreateEx(0, AfxRegisterWndClass(0), "monitor", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect, nullptr, 0);
  holders_.push_back(pHolder);
  auto* pScreen = new CSystemMonitor;
  CRect client;
  pHolder->GetClientRect(&client);
  if (!pScreen->CreateScreen(pHolder, client)) {
    // The holder is already in holders_ at this point, so TearDown still cleans it up; the caller
    // gets null.
    delete pScreen;
    return nullptr;
  }
  pScreen->ShowWindow(SW_SHOW);
  pScreen->OnInitialScreenBase(0);
  // Lets messages queued during creation run before the test looks at the screen.
  Pump();
  return pScreen;
}

void MonitorTest::CloseMonitor(CSystemMonitor* pScreen) {
  pScreen->DestroyWindow();  // the screen deletes itself
  Pump();
}

void MonitorTest::Pump() { platform::test::PumpMessages(); }

}  // namespace monitortest
