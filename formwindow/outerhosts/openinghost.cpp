// The host that opens a screen's script dialogs and its pop-up, and the pop-up window.
#include "outerhosts/openinghost.h"

#include "basekit/kitdata.h"
#include "basekit/wndclass.h"
#include "basekit/window_messages.h"
#include "gateway/orderrecords.h"
#include "host/hostrecords.h"
#include "formwindow/outerhosts.h"
#include "symboltable/symboltable.h"

using namespace formwindow;

// ---- The opening host -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CScriptOpeningHost, CScriptBaseWnd)
  ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &CScriptOpeningHost::OnRelayedTrade)
END_MESSAGE_MAP()

LRESULT CScriptOpeningHost::OnRelayedTrade(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = OnNotifyTrade(wParam, lParam);
  // Only fills: the other notices name the window that asked, which has them already.
  const auto* head = reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam);
  if (head == nullptr || (head->nNoticeKind != orders::kNoticeFill && head->nNoticeKind != kNoticeFillAgain))
    return result;
  // Each window is looked up again: a handler may have closed it.
  auto reach = [&](CScriptBaseWnd* host) {
    if (host != nullptr && ::IsWindow(host->GetSafeHwnd())) host->SendMessage(WM_TIV_NOTIFY_TRADE, wParam, lParam);
  };
  if (m_pModelessDlg != nullptr && ::IsWindow(m_pModelessDlg->GetSafeHwnd())) reach(m_pModelessDlg->GetHost());
  if (m_pPopupWnd != nullptr && ::IsWindow(m_pPopupWnd->GetSafeHwnd())) reach(m_pPopupWnd->GetHost());
  return result;
}

CScriptOpeningHost::~CScriptOpeningHost() {
  // Both clear their fields as they go.
  if (m_pModelessDlg != nullptr && ::IsWindow(m_pModelessDlg->GetSafeHwnd())) m_pModelessDlg->DestroyWindow();
  if (m_pPopupWnd != nullptr) {
    if (::IsWindow(m_pPopupWnd->GetSafeHwnd())) {
      m_pPopupWnd->DestroyWindow();
    } else {
      delete m_pPopupWnd;
      m_pPopupWnd = nullptr;
    }
  }
}

void CScriptOpeningHost::OnOpenScreen(const char* lpszScreen, long nMode, long nDataId) {
  if (nMode != 0 && nMode != 1) {
    CScriptBaseWnd::OnOpenScreen(lpszScreen, nMode, nDataId);
    return;
  }
  const char* screen = lpszScreen != nullptr ? lpszScreen : "";
  if (nMode == 0) {
    CScriptDlg dialog(screen, nDataId, this);
    dialog.DoModal();
    return;
  }
  if (m_pModelessDlg != nullptr && ::IsWindow(m_pModelessDlg->GetSafeHwnd())) m_pModelessDlg->DestroyWindow();
  auto* dialog = new CScriptDlg;
  m_pModelessDlg = dialog;
  if (!dialog->Create(screen, nDataId, reinterpret_cast<CDialog**>(&m_pModelessDlg), MainFrame())) {
    delete dialog;
    m_pModelessDlg = nullptr;
    return;
  }
  dialog->ShowWindow(SW_SHOW);
}

void CScriptOpeningHost::OnPopUpScreen(const char* lpszScreen, long, long nDataId, long nLeft, long nTop) {
  if (m_pPopupWnd != nullptr) {
    m_pPopupWnd->DestroyWindow();
    return;
  }
  auto* popup = new CScriptPopupWnd(&m_pPopupWnd);
  m_pPopupWnd = popup;
  popup->m_strScreen = lpszScreen != nullptr ? lpszScreen : "";
  popup->m_nDataID = nDataId;
  popup->m_ptTopLeft = CPoint(nLeft, nTop);
  popup->m_bCaption = 0;
  popup->m_bBorder = 1;
  popup->m_clrBack = TIV_AFX_DATA::GetData().clrScreenBack;
  if (!popup->CreatePopup(this)) {
    // A window that came up and went has deleted itself already.
    if (m_pPopupWnd == popup) delete popup;
    m_pPopupWnd = nullptr;
  }
}

// ---- The pop-up -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CScriptPopupWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_ACTIVATE()
  ON_MESSAGE(WM_MOUSEHOVER, &CScriptPopupWnd::OnMouseHover)
  ON_BN_CLICKED(CScriptPopupWnd::kCloseButtonId, &CScriptPopupWnd::OnCloseButton)
  ON_MESSAGE(kMsgFrameSize, &CScriptPopupWnd::OnReqFrameSize)
  ON_MESSAGE(kMsgCloseHost, &CScriptPopupWnd::OnDestroyWnd)
END_MESSAGE_MAP()

CScriptPopupWnd::CScriptPopupWnd(CScriptPopupWnd** ppOwner) : m_ppOwner(ppOwner) {}

CScriptPopupWnd::~CScriptPopupWnd() {
  if (m_pHost != nullptr) {
    CScriptBaseWnd* host = m_pHost;
    m_pHost = nullptr;
    delete host;
  }
  if (m_ppOwner != nullptr && *m_ppOwner == this) *m_ppOwner = nullptr;
}

BOOL CScriptPopupWnd::CreatePopup(CWnd* pOpener) {
  m_pOpener = pOpener;
  static const LPCSTR kClass = [] {
    RegisterPlainWndClass("PopupBaseWnd", LTGRAY_BRUSH);
    return "PopupBaseWnd";
  }();
  const CRect rect(m_ptTopLeft, CSize(0, 0));
  CreateEx(WS_EX_TOOLWINDOW, kClass, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER, rect,
           pOpener, 0);
  return ::IsWindow(m_hWnd);
}

BOOL CScriptPopupWnd::CreateHost() {
  auto* host = new CScriptOpeningHost;
  m_pHost = host;
  if (!host->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kHostId, m_strScreen)) {
    m_pHost = nullptr;
    delete host;
    return FALSE;
  }
  return TRUE;
}

int CScriptPopupWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (m_bCaption) {
    CRect client;
    GetClientRect(&client);
    const int inset = m_bBorder ? 0 : 2;
    const int top = m_bBorder ? 0 : 1;
    const CRect button(client.right - inset - 38, top, client.right - inset, top + 24);
    if (!m_btnClose.Create("닫기", WS_CHILD | WS_VISIBLE, button, this, kCloseButtonId)) return -1;
  }
  if (!CreateHost()) return -1;
  SetWindowText(CMainMenuMan::GetScriptFormName(m_strScreen));
  m_pHost->InitScreen(0);
  m_pHost->SetDataID(m_nDataID);
  return 0;
}

void CScriptPopupWnd::OnDestroy() {
  if (m_pHost != nullptr) {
    CScriptBaseWnd* host = m_pHost;
    m_pHost = nullptr;
    if (::IsWindow(host->GetSafeHwnd())) host->DestroyWindow();
    delete host;
  }
  if (m_ppOwner != nullptr && *m_ppOwner == this) *m_ppOwner = nullptr;
  CWnd::OnDestroy();
}

void CScriptPopupWnd::PostNcDestroy() { delete this; }

BOOL CScriptPopupWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

void CScriptPopupWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, m_clrBack);
}

BOOL CScriptPopupWnd::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, m_clrBack);
  return TRUE;
}

void CScriptPopupWnd::OnMouseMove(UINT nFlags, CPoint point) {
  m_bArmed = 1;
  CWnd::OnMouseMove(nFlags, point);
}

LRESULT CScriptPopupWnd::OnMouseHover(WPARAM, LPARAM) {
  m_bArmed = 1;
  return 1;
}

void CScriptPopupWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pWndOther, bMinimized);
  if (nState == WA_ACTIVE || nState == WA_CLICKACTIVE) {
    m_bArmed = 1;
    return;
  }
  if (nState != WA_INACTIVE || !m_bArmed) return;
  HWND other = pWndOther != nullptr ? pWndOther->GetSafeHwnd() : nullptr;
  if (other == m_hWnd || (other != nullptr && ::IsChild(m_hWnd, other))) return;
  PostMessage(WM_CLOSE);
}

void CScriptPopupWnd::OnCloseButton() { SendMessage(WM_CLOSE); }

LRESULT CScriptPopupWnd::OnReqFrameSize(WPARAM wParam, LPARAM lParam) {
  const int cx = static_cast<int>(wParam);
  const int cy = static_cast<int>(lParam);
  MoveWindow(m_ptTopLeft.x, m_ptTopLeft.y, cx, cy);
  if (m_pHost != nullptr && ::IsWindow(m_pHost->GetSafeHwnd())) m_pHost->MoveWindow(0, 0, cx, cy);
  return 0;
}

LRESULT CScriptPopupWnd::OnDestroyWnd(WPARAM, LPARAM) {
  DestroyWindow();
  return 0;
}
