#pragma once
// The hidden main window of the order-road benchmarks: it holds one demo account, "bench01"
// of broker 9999, and answers what the trade manager asks of the main window about it (the
// account table, the session block, the trading day). Benchmarks derive from it and take
// the order messages they follow.
#include <cstring>

#include "basekit/window_messages.h"
#include "platform/afxwin.h"
#include "widgetplus/accounts.h"

class BenchAccountWindow : public CWnd {
 public:
  KEJA_TABLE table{};
  KEJA_DETAIL account;
  char session[64];

  BenchAccountWindow() {
    account.Init();
    account.cKind = '3';
    std::memcpy(account.szAccNo, "bench01", 7);
    std::memcpy(account.szBrokerID, "9999", 4);
    table.nCount = 1;
    table.pRecords = &account;
    std::memset(session, ' ', sizeof session);
    std::memcpy(session, "bench01", 7);
    CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  }
  ~BenchAccountWindow() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_TIV_GET_ACCOUNT_TABLE:
        return reinterpret_cast<LRESULT>(&table);
      case WM_TIV_GET_SESSION_INFO:
        return reinterpret_cast<LRESULT>(session);
      case WM_TIV_GET_TRADING_DATE:
        return 20261216;
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }
};
