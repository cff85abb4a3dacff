#include "hostfixture.h"

#include <cstring>

#include "basekit/chart_messages.h"
#include "basekit/screenmsg.h"
#include "charthost.h"  // stratengine's test host: the demo instruments
#include "codetables.h"
#include "symboltable/symboltable.h"
#include "tradewatch/monitors.h"

namespace hosttest {

namespace {

char g_login[64] = "demo01         ";
char g_programTrading = '1';
char g_sessionFlag = 'Y';

// The first records of a product class, as the main frame lists code-table records by kind.
LRESULT CodeList(WPARAM wParam, LPARAM lParam) {
  auto* out = reinterpret_cast<CPtrArray*>(lParam);
  if (out == nullptr) return 0;
  CPtrArray* all = CCodeTableMan::GetCodeArrayByAll();
  const int want = wParam == '6' ? 2 : 1;
  // Records already in the caller's list count towards the limit: with kind '6' and one record
  // present, one more is added.
  for (INT_PTR i = 0; i < all->GetSize() && out->GetSize() < want; ++i) out->Add(all->GetAt(i));
  return 1;
}

}  // namespace

std::vector<int>& AutoTradeNotices() {
  static std::vector<int> notices;
  return notices;
}

void StartProgram() {
  static bool started = false;
  if (started) return;
  // Set before the work, so a call that comes back here during the setup returns at once instead
  // of starting again.
  started = true;
  static CWinApp* app = new CWinApp("plotwindows_tests");
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
  instruments::WriteCodeTables(charttest::Instruments(), ".");
  CCodeTableMan::ResetCodeTableOnMemory();
  CCodeTableMan::SetCodeTableOnMemory();
  auto* frame = new testframe::CStandInMainFrame;
  frame->CreateEx(0, AfxRegisterWndClass(0), "main frame", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
  app->m_pMainWnd = frame;
  frame->Answer(WM_TIV_GET_SESSION_INFO, [](WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(g_login); });
  frame->Answer(WM_TIV_GET_SESSION_FLAG_B, [](WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(&g_programTrading); });
  frame->Answer(WM_TIV_GET_SESSION_FLAG_A, [](WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(&g_sessionFlag); });
  frame->Answer(WM_TIV_RESERVED_1556, [](WPARAM, LPARAM) { return LRESULT(1); });
  frame->Answer(WM_TIV_GET_CODE_LIST_BY_KIND, CodeList);
  frame->Answer(WM_TIV_MAINFRAME_REQUEST, [](WPARAM, LPARAM lParam) -> LRESULT {
    const auto* request = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
    if (request == nullptr || request->nRequestCode != 1033) return 0;
    auto* item = static_cast<BYTE*>(request->pData);
    // Recorded before the branch, so an off notice is kept even when there is no monitor window to
    // run it.
    AutoTradeNotices().push_back(item[0]);
    if (item[0] == 0) {
      if (CAutoTradeMonitorWnd::s_pWnd != nullptr) CAutoTradeMonitorWnd::s_pWnd->Run(item);
      return 0;
    }
    return CAutoTradeMonitorWnd::CreateAutoTradeMonitorWnd(item);
  });
}

testframe::CStandInMainFrame& Frame() {
  StartProgram();
  return *static_cast<testframe::CStandInMainFrame*>(AfxGetApp()->m_pMainWnd);
}

CWnd& Screen() {
  StartProgram();
  static CWnd* screen = [] {
    auto* w = new CWnd;
    w->CreateEx(0, AfxRegisterWndClass(0), "chart screen", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 900, 560),
                nullptr, 0);
    return w;
  }();
  return *screen;
}

bool MakeHost(CTivChartBase& host, CRect rect) {
  CWnd& screen = Screen();
  return host.Create(AfxRegisterWndClass(0), "chart host", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, &screen, 0) !=
         FALSE;
}

}  // namespace hosttest
