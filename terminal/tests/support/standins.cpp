/*
 * Provides bounded message pumps and sets up the demo account's sign-ins and connections to the
 * simulated servers. Both Start functions follow one path: fill an entry, create its thread
 * object, tie the two together, pass the parameters, list the entry in the frame and start the
 * thread. The thread reports by messages to statusWnd, so the caller has to pump to see progress.
 * Broker 9999 and user demo01 are written out separately in the exchange's accounts and in each
 * sign-in, so a change must reach them all.
 */
#include "support/standins.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "basekit/passwordstore.h"
#include "core/mainframe/mainframe.h"
#include "cx_accounts.h"
#include "gateway/exchapi.h"
#include "gateway/tivsvrport.h"
#include "support/app_fixture.h"

namespace termtest {

bool PumpUntil(const std::function<bool()>& done, int limitMs) {
  // The steady clock keeps the limit independent of changes to the wall clock.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&m);
      ::DispatchMessage(&m);
    }
    // Asked after the queue has been emptied, so even a limit of 0 serves the waiting messages
    // once before giving up.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

bool PumpFrameUntil(HWND frameWnd, const std::function<bool()>& done, int limitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  // Here the time is checked first: with a limit of 0 no message is served and only the final
  // done() decides.
  while (std::chrono::steady_clock::now() < end) {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // The message has already been taken off the queue, so skipping the dispatch drops it. The
      // same messages to other windows are delivered.
      if (msg.hwnd == frameWnd && (msg.message == WM_TIV_LOGIN_COMPLETE || msg.message == WM_CLOSE ||
                                   msg.message == WM_TIV_OPEN_ACCOUNT_MANAGER))
        continue;
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

ctpsim::ExchangeOptions DemoExchangeOptions() {
  ctpsim::ExchangeOptions x;
  // The accounts text holds the password hashed, while the sign-ins below give it in plain text;
  // the two must match.
  x.accountsText = "[broker 9999]\nname=Demo broker\n[user 9999 demo01]\nname=Demo one\npassword=" +
                   ctpsim::HashSecret("pw-demo01") + "\nbalance=10000000\n";
  x.alwaysOpen = true;
  // The trading day and the sessions do not follow the wall clock.
  x.startDate = 20261216;
  x.startTime = 100000;
  x.marketMode = 1;
  x.queryRate = 0;
  return x;
}

void WriteDemoBrokers(const TempProgramFolder& folder, const ctpsim::Exchange& exchange) {
  // Count00 must equal the number of address lines. Each line starts with its kind, 0 for the
  // market-data front and 1 for the trading front.
  folder.Write("SysFiles/Default/Brokers.ini", "[DEMO]\nCount00=2\nAddress00_000=0|0|" + exchange.mdFront() +
                                                   "\nAddress00_001=1|0|" + exchange.traderFront() + "\n");
}

void FillDemoApiLogin(CTPApiLoginInfo& info, int sessionType, int apiSide) {
  std::memset(&info, 0, sizeof info);
  info.nSessionType = sessionType;
  info.nApiSide = apiSide;
  std::strcpy(info.szBrokerID, "9999");
  std::strcpy(info.szUserID, "demo01");
  std::strcpy(info.szPassword, "pw-demo01");
  std::strcpy(info.szUserProductInfo, "TESTPROD");
  // Unlike the zero-terminated texts above, the site fills its whole field with blanks and has no
  // terminator.
  std::memset(info.szSiteID, ' ', sizeof info.szSiteID);
  std::memcpy(info.szSiteID, "DEMO", 4);
}

void SetDemoLogin(CMainFrame* frame, const char* site) {
  LOGIN_INFO_BLOCK& l = frame->m_LoginInfo;
  // Fills the whole field with blanks and no terminating zero. The text must not be longer than
  // the field, as its length is not checked here.
  auto put = [](char* p, size_t n, const char* s) {
    std::memset(p, ' ', n);
    std::memcpy(p, s, std::strlen(s));
  };
  put(l.szBrokerID, sizeof(l.szBrokerID), "9999");
  put(l.szLoginID, sizeof(l.szLoginID), "demo01");
  put(l.szID, sizeof(l.szID), "demo01");
  passwordstore::Set(passwordstore::kUser, "pw-demo01", 9);  // the block's field stays empty
  put(l.szSiteID, sizeof(l.szSiteID), site);
  std::memcpy(l.szLevel, "UYYN", 4);
}

bool SetDemoAccount(CMainFrame* frame) {
  SetDemoLogin(frame);
  ACCOUNT_RECORD rec;
  rec.Init();
  rec.cKind = '3';
  std::memcpy(rec.szAccNo, "demo01", 6);
  std::memcpy(rec.szBrokerID, "9999", 4);
  std::memcpy(rec.szSiteID, "DEMO", 4);
  std::memcpy(rec.szPassword, "pw-demo01", 9);
  // SetAccountList answers 0 for success, which becomes true here.
  return frame->m_MFData.SetAccountList(&rec, 1, 0) == 0;
}

CONNECTION_ENTRY* StartExchangeConnection(CMainFrame* frame, HWND statusWnd) {
  auto* entry = new CONNECTION_ENTRY;
  entry->nKind = CONN_KIND_CTPAPI;
  entry->nDeviceNo = 1;
  entry->nState = CONN_STARTING;
  auto* thread = new CCommRcvDataManCTPSvrThread(CONN_KIND_CTPAPI, 1, 0);
  entry->pThread = thread;
  // The thread receives the entry and the address of its thread pointer before it runs;
  // CloseConnection later waits for that pointer to become null.
  thread->SetNetworkInfo(entry, entry->ThreadSlot());
  thread->InitializeCriticalSec();
  auto* param = new CTPServerThreadParam;
  param->hStatusWnd = statusWnd;
  param->nStatusMsg = WM_TIV_CONNECTION_STATE;
  param->cProvideKind = '0';
  param->cSimulFlag = 'N';
  param->strSystemName = "交易";
  param->strMsgTemplates = "%1 not connected|%1 no server|%1 busy";
  thread->SetCTPThreadParams(param);
  CTPApiLoginInfo md, td;
  FillDemoApiLogin(md, gateway::kSessionMarketData, gateway::kSideMarketData);
  FillDemoApiLogin(td, gateway::kSessionLogin, gateway::kSideTrading);
  // Two sign-ins are queued on one thread, market data first and then trading.
  thread->AddInitLoginInfo(&md);
  thread->AddInitLoginInfo(&td);
  // Listed before the thread starts, so the frame already knows the entry when the first state
  // message arrives.
  frame->m_ConnList.Add(entry);
  return thread->CreateThread() ? entry : nullptr;
}

CONNECTION_ENTRY* StartDataServerConnection(CMainFrame* frame, int port, HWND statusWnd) {
  auto* entry = new CONNECTION_ENTRY;
  entry->nKind = CONN_KIND_TIVSVR;
  entry->nState = CONN_STARTING;
  auto* thread = new CCommRcvDataManTivSvrThread(CONN_KIND_TIVSVR, 0);
  entry->pThread = thread;
  thread->SetNetworkInfo(entry, entry->ThreadSlot());
  thread->InitializeCriticalSec();
  thread->SetThreadParams(new RcvDataBuffManParam{nullptr, 1});
  // The socket is connected on the caller's thread, before the entry is listed, so a refused
  // connection never enters the frame's list.
  const int connected =
      thread->Connect("127.0.0.1", UINT(port), statusWnd, WM_TIV_CONNECTION_STATE, WM_TIV_NETWORK_ERROR);
  if (connected != 1) return nullptr;
  frame->m_ConnList.Add(entry);
  return thread->CreateThread() ? entry : nullptr;
}

bool SendDataServerLogin(CMainFrame* frame, CWnd* replyWnd) {
  auto field = [](const std::string& text, size_t n) {
    std::string s = text.substr(0, n);
    s.resize(n, ' ');
    return s;
  };
  // Fixed widths of 10, 15 and 20 plus one letter make a body of 46 bytes; field cuts or pads each
  // text to its width.
  const std::string body = field("9999", 10) + field("demo01", 15) + field("127.000.000.001", 20) + "C";
  DATA_REQRECORD rec;
  rec.hdr.Init();
  rec.hdr.nTrCode = 501;
  std::memcpy(rec.hdr.szReqTag, "LOGIN", 5);
  rec.pInData = const_cast<char*>(body.data());
  // info, rec and body are locals, so the request is sent and not posted. True only means that it
  // was accepted; the sign-in's answer reaches replyWnd later.
  RAW_REQUEST_INFO info{replyWnd, int(body.size())};
  return frame->SendMessage(WM_TIV_REQUEST_DATA_RAW, reinterpret_cast<WPARAM>(&info),
                            reinterpret_cast<LPARAM>(&rec)) == 1;
}

bool CloseConnection(CONNECTION_ENTRY* entry, int limitMs) {
  if (entry == nullptr || entry->GetThread() == nullptr) return true;
  entry->GetThread()->CloseSocket();
  // Waits by pumping rather than blocking, so messages the ending thread posts to this thread's
  // windows are still served.
  return PumpUntil([&] { return entry->GetThread() == nullptr; }, limitMs);
}

}  // namespace termtest
