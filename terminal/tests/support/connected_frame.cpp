/*
 * Gives each test a signed-in terminal frame and takes it down again. SetUp starts the optional
 * exchange, loads the code tables, creates the frame, starts hostsim and then connects, in that
 * order: hostsim is given the exchange's front address, and the connections need both the frame
 * and the server's port. States and answers come back as window messages to two ReplyWnd members,
 * so the waits for them pump messages until a vector or counter of that window changes. TearDown
 * closes the connections while the frame still exists, and stops the servers after it is gone.
 */
#include "support/connected_frame.h"

#include <cstring>
#include <filesystem>

#include "basekit/window_messages.h"
#include "codetables.h"
#include "dock.h"
#include "gateway/exchapi.h"
#include "gateway/tivsvrport.h"
#include "symboltable/symboltable.h"

namespace termtest {

ReplyWnd::ReplyWnd() { CreateEx(0, AfxRegisterWndClass(0), "replies", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }

ReplyWnd::~ReplyWnd() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

LRESULT ReplyWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (nMsg == WM_TIV_CONNECTION_STATE) {
    states.push_back(static_cast<int>(wParam));
    return 1;
  }
  if (nMsg == WM_TIV_RCV_DATA) {
    // Failed replies and other transaction codes count here too; Connect waits on this counter for
    // its sign-in answer. Only an 1130 with result 0 leaves a body, which is what Snapshot waits
    // for.
    ++replies;
    const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
    // wParam gives the length of the body behind the header, so the text is copied by length and
    // keeps its blanks and zero bytes.
    if (head != nullptr && head->nResult == 0 && head->nTrCode == 1130)
      bodies.emplace_back(reinterpret_cast<const char*>(head) + sizeof(DATA_RCVHEADER), static_cast<size_t>(wParam));
    return 0;
  }
  return CWnd::WindowProc(nMsg, wParam, lParam);
}

void ConnectedFrameFixture::SetUp() {
  if (WithExchange()) {
    ctpsim::ExchangeOptions x = DemoExchangeOptions();
    ConfigureExchange(x);
    ASSERT_TRUE(exchange_.Start(x)) << exchange_.error();
  }
  MainFrameTest::SetUp();
  // A failed ASSERT in the base's SetUp returns from that function only, so the failure has to be
  // asked for here; the same holds after Connect and ConnectExchange.
  if (HasFatalFailure()) return;
  set_ = instruments::LoadInstrumentSet(instruments::DefaultDataDir());
  instruments::WriteCodeTables(set_, folder_->Path());
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
  frame_ = new CMainFrame;
  Load(frame_);
  // Handed over as the launcher hands over, so that the frame's bound for a hand-over does
  // not end it under a test that runs longer.
  ASSERT_TRUE(frame_->AcceptStartSession());
  oldMain_ = AfxGetApp()->m_pMainWnd;
  AfxGetApp()->m_pMainWnd = frame_;
  AfxSocketInit();
  hostsim::HostSimOptions o;
  o.logPath = folder_->File("hostsim.log");
  if (WithExchange()) o.args = {"--md-front", exchange_.mdFront()};
  ConfigureHostSim(o);
  ASSERT_TRUE(server_.Start(o)) << server_.error();
  Connect();
  if (HasFatalFailure()) return;
  if (WithExchange()) ConnectExchange();
  if (HasFatalFailure()) return;
  const CSize size = HostSize();
  host_.CreateEx(0, AfxRegisterWndClass(0), "screen host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, size.cx,
                 size.cy, nullptr, nullptr, nullptr);
}

void ConnectedFrameFixture::TearDown() {
  DestroyScreen();
  host_.DestroyWindow();
  // Either entry may be null, when SetUp stopped early or no exchange was wanted; CloseConnection
  // answers true for those.
  for (CONNECTION_ENTRY* e : {entry_, exchangeEntry_}) EXPECT_TRUE(CloseConnection(e));
  // The condition never holds, so this simply serves messages for 50 ms and delivers late posts
  // while the frame and the reply windows exist.
  PumpUntil([] { return false; }, 50);
  if (AfxGetApp()) AfxGetApp()->m_pMainWnd = oldMain_;
  MainFrameTest::TearDown();
  server_.Stop();
  CCodeTableMan::ResetCodeTableOnMemory();
  if (WithExchange()) exchange_.Stop();
}

void ConnectedFrameFixture::ConnectExchange() {
  // Brokers.ini carries the front addresses of the running exchange, so it is written after the
  // exchange starts and before the connection thread does.
  WriteDemoBrokers(*folder_, exchange_);
  exchangeEntry_ = StartExchangeConnection(frame_, exchangeStates_.GetSafeHwnd());
  ASSERT_NE(exchangeEntry_, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !exchangeStates_.states.empty(); }));
  ASSERT_EQ(exchangeStates_.states.front(), gateway::kStatusApiConnected);
  // The thread reports to exchangeStates_ and not to the frame, so the test moves the entry on to
  // connected itself.
  exchangeEntry_->nState = CONN_CONNECTED;
}

void ConnectedFrameFixture::Connect() {
  entry_ = StartDataServerConnection(frame_, server_.dataPort(), replies_.GetSafeHwnd());
  ASSERT_NE(entry_, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !replies_.states.empty(); }));
  entry_->nState = CONN_CONNECTED;
  frame_->StartPollTimer();
  ASSERT_TRUE(SendDataServerLogin(frame_, &replies_));
  // The first data reply of whatever result ends the wait; its content is not looked at.
  ASSERT_TRUE(PumpUntil([&] { return replies_.replies > 0; }));
}

std::string ConnectedFrameFixture::Snapshot(const CODE_TABLE* code) {
  char key[40];
  // The key is 40 bytes without a terminator: the exchange in bytes 0 to 8, padded with blanks,
  // and the code in bytes 9 to 39. SHFE fills bytes 0 to 3 and leaves 4 to 8 blank.
  std::memset(key, ' ', 9);
  std::memcpy(key, code->szExchangeId, ::strnlen(code->szExchangeId, 9));
  std::memcpy(key + 9, code->szCode, 31);
  DATA_REQRECORD rec;
  rec.hdr.Init();
  rec.hdr.nTrCode = 1130;
  rec.pInData = key;
  // Counting first lets the wait tell the new body from those of earlier calls. A failed answer
  // adds none, so the wait then runs to its limit and the result is empty.
  const size_t before = replies_.bodies.size();
  frame_->SendMessage(WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(replies_.GetSafeHwnd()),
                      reinterpret_cast<LPARAM>(&rec));
  if (!PumpUntil([&] { return replies_.bodies.size() > before; })) return std::string();
  return replies_.bodies.back();
}

void ConnectedFrameFixture::LoadDeliveredMenu(const std::string& programFolder) {
  namespace fs = std::filesystem;
  // copy_file does not create folders, so both must exist before the loop.
  fs::create_directories(folder_->File("Table"));
  fs::create_directories(folder_->File("SysFiles/Default"));
  for (const char* file : {"Table/menu_china.tbl", "Table/menu.tbl", "SysFiles/Default/ScreenDef.ini"})
    fs::copy_file(programFolder + "/" + file, folder_->File(file), fs::copy_options::overwrite_existing);
  CMainMenuMan::ResetMainMenuOnMemory();
  CMainMenuMan::ConvUserLevel("S1demo01");
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  frame_->GetMDIClient()->SetMDIMode(0);
}

void ConnectedFrameFixture::ForgetMenu() {
  CMainMenuMan::ResetMainMenuOnMemory();
  CMainMenuMan::ConvUserLevel("");
}

CScreenBase* ConnectedFrameFixture::OpenMenuEntry(int number) {
  frame_->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(number), 0);
  // The message is sent, not posted, so its handler has returned by now; the answer is whichever
  // screen is active at this moment.
  CDockStation* station = frame_->GetMDIClient()->GetCurrentStation();
  return station != nullptr ? station->GetActiveScreenBase() : nullptr;
}

}  // namespace termtest
