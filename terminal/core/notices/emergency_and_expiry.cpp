// The main frame's entries to the emergency notice viewer and the expiry list.
#include <cstring>
#include <string>

#include "core/mainframe/mainframe.h"

namespace {

// The expiry list made for the frame as CExpNotifyWnd::s_pWnd; false, and none, when its window
// cannot be created.
bool CreateExpNotifyWnd(CWnd* pFrame) {
  auto* pWnd = new CExpNotifyWnd(pFrame);
  CExpNotifyWnd::s_pWnd = pWnd;
  if (pWnd->CreateWnd()) return true;
  if (CExpNotifyWnd::s_pWnd == pWnd) {
    CExpNotifyWnd::s_pWnd = nullptr;
    if (!::IsWindow(pWnd->GetSafeHwnd())) delete pWnd;
  }
  return false;
}

}  // namespace

int CMainFrame::ShowEmergencyNotice(LPCSTR lpszTitle, int nTitleLen, LPCSTR lpszText, int nTextLen) {
  // While the screen is locked the notice waits, with copies of its texts, for the unlock.
  auto copy = [](LPCSTR p, int n) {
    if (p == nullptr) return std::string();
    return n < 0 ? std::string(p) : std::string(p, size_t(n));
  };
  if (DeferWhileLocked([this, title = copy(lpszTitle, nTitleLen), text = copy(lpszText, nTextLen)] {
        ShowEmergencyNotice(title.c_str(), int(title.size()), text.c_str(), int(text.size()));
      }))
    return 1;
  if (m_pEmergencyViewer != nullptr) {
    CWnd* pOld = m_pEmergencyViewer;
    m_pEmergencyViewer = nullptr;
    if (::IsWindow(pOld->GetSafeHwnd())) pOld->DestroyWindow();  // it deletes itself
  }
  auto* pViewer = new CEmergencyContentsViewer;
  m_pEmergencyViewer = pViewer;
  const int nTopMost = m_SetupInfo.TopmostAlertNotice;
  if (!pViewer->CreateViewer(&m_pEmergencyViewer, lpszTitle, nTitleLen, lpszText, nTextLen, nTopMost, nullptr)) {
    // A viewer whose window was made and went has deleted itself and cleared the pointer.
    if (m_pEmergencyViewer == pViewer) {
      m_pEmergencyViewer = nullptr;
      if (!::IsWindow(pViewer->GetSafeHwnd())) delete pViewer;
    }
    return 0;
  }
  pViewer->SetWindowPos(nTopMost == 1 ? &CWnd::wndTopMost : &CWnd::wndTop, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  pViewer->ShowWindow(SW_SHOWNOACTIVATE);
  return 1;
}

int CMainFrame::ShowEmergencyNoticeBody(const BYTE* pBody, int nLength) {
  constexpr int kTitle = 128, kHead = 132;
  if (pBody == nullptr || nLength < kHead) return 0;
  const char* pTitle = reinterpret_cast<const char*>(pBody);
  const int nTitle = static_cast<int>(strnlen(pTitle, kTitle));
  const char* pCount = reinterpret_cast<const char*>(pBody + kTitle);
  CString count(pCount, static_cast<int>(strnlen(pCount, 4)));
  count.Trim();
  int nText = 0;
  for (int i = 0; i < count.GetLength(); ++i) {
    if (count[i] < '0' || count[i] > '9') {
      nText = 0;  // not a number: no text
      break;
    }
    nText = nText * 10 + (count[i] - '0');
  }
  // Never past what arrived.
  if (nText > nLength - kHead) nText = nLength - kHead;
  const char* pText = nText >= 1 ? reinterpret_cast<const char*>(pBody + kHead) : nullptr;
  return ShowEmergencyNotice(pTitle, nTitle, pText, nText >= 1 ? nText : 0);
}

int CMainFrame::ShowExpNotifyAtLogin() {
  if (CExpNotifyWnd::s_pWnd == nullptr) {
    if (!CreateExpNotifyWnd(this)) return 0;
  }
  CExpNotifyWnd* pWnd = CExpNotifyWnd::s_pWnd;
  if (pWnd == nullptr) return 0;
  if (!pWnd->IsWindowVisible()) pWnd->PlaceWindow(3);
  if (pWnd->IsShownOnDemand() || pWnd->GetRowCount() > 0) pWnd->ShowWindow(SW_SHOWNOACTIVATE);
  pWnd->SetActiveWindow();
  return 1;
}

void CMainFrame::ShowExpNotifyOnCommand() {
  BOOL bExisted = CExpNotifyWnd::s_pWnd != nullptr;
  if (!bExisted) {
    if (!CreateExpNotifyWnd(this)) return;
  }
  CExpNotifyWnd* pWnd = CExpNotifyWnd::s_pWnd;
  if (pWnd == nullptr) return;
  pWnd->SetShownOnDemand(1);
  pWnd->ShowWindow(SW_SHOW);
  if (bExisted) pWnd->Restart();
}

void CMainFrame::ShowExpiryNotify() { ShowExpNotifyOnCommand(); }
