#include "stratlab/graphs/simoptcalcprogstatuswnd.h"

#include "stratlab/graphs/simoptcalcthread.h"
#include "legacykit.h"
#include "widgetlegacy/common.h"

namespace {

constexpr UINT kCaptionString = 60992;
constexpr UINT kFormId = 12345;
constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshPeriod = 250;

}  // namespace

BEGIN_MESSAGE_MAP(CSimOptCalcProgStatusWnd, CWnd)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSimOptCalcProgStatusWnd::CSimOptCalcProgStatusWnd() = default;

CSimOptCalcProgStatusWnd::~CSimOptCalcProgStatusWnd() {
  if (GetSafeHwnd()) DestroyWindow();
}

int CSimOptCalcProgStatusWnd::CreateProgressWnd(const CRect& rect, CWnd* pParent, CCanvas* pCanvas) {
  m_pCanvas = pCanvas;
  HWND parent = pParent ? pParent->GetSafeHwnd() : legacykit::TIV_AFX_DATA::GetData().hMainFrame;
  if (!CreateEx(WS_EX_CLIENTEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(0),
                widgetlegacy::LoadKitString(kCaptionString), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CAPTION,
                rect.left, rect.top, rect.Width(), rect.Height(), parent, nullptr))
    return 0;
  CRect client;
  GetClientRect(&client);
  if (!m_Form.Create("STATIC", "", WS_CHILD | WS_VISIBLE | SS_CENTER, client, this, kFormId)) {
    DestroyWindow();
    return 0;
  }
  SetTimer(kRefreshTimer, kRefreshPeriod, nullptr);
  return 1;
}

void CSimOptCalcProgStatusWnd::SetOptContext(CSimOptCalcThread* pThread) {
  m_pThread = pThread;
  if (pThread) pThread->RefreshProgress(pThread->GetRunContext());
}

void CSimOptCalcProgStatusWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kRefreshTimer) return CWnd::OnTimer(nIDEvent);
  if (m_pThread) m_pThread->RefreshProgress(m_pThread->GetRunContext());
}

void CSimOptCalcProgStatusWnd::OnDestroy() {
  KillTimer(kRefreshTimer);
  m_pThread = nullptr;
  CWnd::OnDestroy();
}
