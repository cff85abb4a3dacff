#pragma once
// The stand-in servers of the connected tests and the frame's connections to them: the
// simulated exchange with the demo account, hostsim's data server, the connection threads
// the frame runs to each, and a bounded message pump.
#include <functional>
#include <string>

#include "ctpexchange.h"
#include "platform/wintypes.h"

class CMainFrame;
class CWnd;
struct CONNECTION_ENTRY;
struct CTPApiLoginInfo;

namespace termtest {

class TempProgramFolder;

// Serves the thread's messages until done() answers true or limitMs pass.
bool PumpUntil(const std::function<bool()>& done, int limitMs = 10000);
// The same, but the frame's sign-in-complete, close and account-manager posts are dropped
// (the frame of such a test neither closes nor opens the manager); done() is asked once more
// at the end.
bool PumpFrameUntil(HWND frameWnd, const std::function<bool()>& done, int limitMs);

// The simulated exchange with the demo account (broker 9999, demo01, "pw-demo01"), open at
// any hour from a fixed hour of the day session (20261216 10:00:00), without query limits;
// prices move on "tick" only.
ctpsim::ExchangeOptions DemoExchangeOptions();

// Brokers.ini of the program folder: site DEMO with the exchange's two fronts.
void WriteDemoBrokers(const TempProgramFolder& folder, const ctpsim::Exchange& exchange);

// The demo account's sign-in of one session of the exchange API.
void FillDemoApiLogin(CTPApiLoginInfo& info, int sessionType, int apiSide);

// The demo account (broker 9999, demo01) as the frame's sign-in at the site.
void SetDemoLogin(CMainFrame* frame, const char* site = "DEMO");
// The same with its one account record, at site DEMO.
bool SetDemoAccount(CMainFrame* frame);

// A started exchange connection of the frame, device 1, with the demo sign-ins of the
// market-data and the trading session; its states go to statusWnd. Null when the thread
// does not start.
CONNECTION_ENTRY* StartExchangeConnection(CMainFrame* frame, HWND statusWnd);

// A started data-server connection of the frame to 127.0.0.1:port; its states go to
// statusWnd. Null when the socket or the thread does not start.
CONNECTION_ENTRY* StartDataServerConnection(CMainFrame* frame, int port, HWND statusWnd);

// The demo sign-in (TR 501) through the frame, its reply to replyWnd.
bool SendDataServerLogin(CMainFrame* frame, CWnd* replyWnd);

// Closes a connection's socket and waits up to limitMs for its thread to end; true when
// there was none.
bool CloseConnection(CONNECTION_ENTRY* entry, int limitMs = 10000);

}  // namespace termtest
