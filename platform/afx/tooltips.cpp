// Tool tips of framework windows: the thread's shared tip control, the hit test of a
// window's tools, relaying the mouse to the tip, and the text answer from resources.
#include <cstdlib>
#include <string>

#include "afximpl.h"
#include "platform/afxcmn.h"

namespace {

// The shared tip answers its owners' TTN_NEEDTEXT: the owner's message map first (its
// parent frame's too), the string resource of the tool's id otherwise.
class CSharedToolTip : public CToolTipCtrl {
 public:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (message != WM_NOTIFY || !pNMHDR || pNMHDR->code != TTN_NEEDTEXTA)
      return CToolTipCtrl::OnChildNotify(message, wParam, lParam, pResult);
    const MSG& sent = AfxGetThreadState()->m_lastSentMsg;
    CWnd* pOwner = CWnd::FromHandlePermanent(sent.hwnd);
    if (pOwner) {
      AFX_NOTIFY notify{pResult, pNMHDR};
      if (pOwner->OnCmdMsg((UINT)pNMHDR->idFrom, (int)MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, nullptr))
        return TRUE;
    }
    AfxToolTipTextFromResource(pNMHDR, pResult);
    return TRUE;  // no answer leaves the tip empty
  }
};

struct ToolTipState {
  CSharedToolTip* tip = nullptr;
  bool hasTool = false;
  HWND hwndTool = nullptr;  // the tool added last (its owner and id)
  UINT_PTR idTool = 0;
};

thread_local ToolTipState t_tips;

void RemoveCurrentTool(ToolTipState& st) {
  if (!st.hasTool) return;
  st.hasTool = false;
  if (!st.tip || !st.tip->m_hWnd) return;
  TOOLINFO ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = st.hwndTool;
  ti.uId = st.idTool;
  st.tip->SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

CSharedToolTip* EnsureTip(ToolTipState& st) {
  if (st.tip && st.tip->m_hWnd && ::IsWindow(st.tip->m_hWnd)) return st.tip;
  delete st.tip;
  st.tip = new CSharedToolTip;
  st.hasTool = false;
  if (!st.tip->Create(nullptr, TTS_ALWAYSTIP)) {
    delete st.tip;
    st.tip = nullptr;
  }
  return st.tip;
}

bool IsMouseMessage(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

bool OwnsText(LPCSTR text) { return text && text != LPSTR_TEXTCALLBACK && !IS_INTRESOURCE(text); }

}  // namespace

namespace afximpl {

// Called by the framework thread when it ends.
void DestroyThreadToolTip() {
  ToolTipState& st = t_tips;
  st.hasTool = false;
  delete st.tip;  // the control's destructor destroys the window
  st.tip = nullptr;
}

// The mouse message of the thread: the nearest window up the chain with tool tips
// enabled filters it; with none the current tool goes.
void RelayToolTipMessage(MSG* pMsg) {
  if (!pMsg->hwnd || !IsMouseMessage(pMsg->message)) return;
  ToolTipState& st = t_tips;
  if (st.tip && pMsg->hwnd == st.tip->m_hWnd) return;
  for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
    CWnd* pWnd = CWnd::FromHandlePermanent(h);
    if (pWnd && (pWnd->m_nFlags & WF_TOOLTIPS)) {
      pWnd->FilterToolTipMessage(pMsg);
      return;
    }
  }
  RemoveCurrentTool(st);
}

}  // namespace afximpl

CToolTipCtrl* AFXAPI AfxGetThreadToolTip() { return t_tips.tip; }

BOOL AFXAPI AfxToolTipTextFromResource(NMHDR* pNMHDR, LRESULT* pResult) {
  if (!pNMHDR) return FALSE;
  auto* pTTT = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
  UINT_PTR nID = pNMHDR->idFrom;
  if (pTTT->uFlags & TTF_IDISHWND) nID = (UINT_PTR)::GetDlgCtrlID(reinterpret_cast<HWND>(nID));
  if (nID == 0) return FALSE;
  CString full, tip;
  if (!afximpl::LoadString((UINT)nID, full)) return FALSE;
  AfxExtractSubString(tip, full, 1, '\n');
  // The tip copies the text before the next answer; one buffer per thread holds it.
  thread_local std::string buffer;
  buffer.assign((LPCSTR)tip, tip.GetLength());
  pTTT->lpszText = buffer.data();
  if (pResult) *pResult = 0;
  return TRUE;
}

BOOL CWnd::EnableToolTips(BOOL bEnable) {
  BOOL bOld = (m_nFlags & WF_TOOLTIPS) != 0;
  if (bEnable) {
    m_nFlags |= WF_TOOLTIPS;
  } else {
    m_nFlags &= ~WF_TOOLTIPS;
    ToolTipState& st = t_tips;
    if (st.hasTool && st.hwndTool == m_hWnd) RemoveCurrentTool(st);
  }
  return bOld;
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  if (!m_hWnd) return -1;
  HWND hChild = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
  if (!hChild || hChild == m_hWnd) return -1;
  int nID = ::GetDlgCtrlID(hChild);
  if (nID == 0 || nID == -1) return -1;
  if (pTI) {
    pTI->hwnd = m_hWnd;
    pTI->uId = reinterpret_cast<UINT_PTR>(hChild);
    pTI->uFlags |= TTF_IDISHWND;
    pTI->lpszText = LPSTR_TEXTCALLBACK;
  }
  return nID;
}

void CWnd::FilterToolTipMessage(MSG* pMsg) {
  ToolTipState& st = t_tips;
  if (!m_hWnd || !IsMouseMessage(pMsg->message)) return;
  CSharedToolTip* pTip = EnsureTip(st);
  if (!pTip) return;

  CPoint pt = pMsg->pt;
  ::ScreenToClient(m_hWnd, &pt);
  TOOLINFO ti{};
  ti.cbSize = sizeof ti;
  INT_PTR nHit = (m_nFlags & WF_TOOLTIPS) ? OnToolHitTest(pt, &ti) : -1;
  if (nHit != -1 && !ti.hwnd) ti.hwnd = m_hWnd;

  bool same = nHit != -1 && st.hasTool && st.hwndTool == ti.hwnd && st.idTool == ti.uId;
  if (!same) {
    RemoveCurrentTool(st);
    if (nHit != -1) {
      ti.uFlags &= ~TTF_SUBCLASS;  // the filter relays the mouse itself
      pTip->SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
      st.hasTool = true;
      st.hwndTool = ti.hwnd;
      st.idTool = ti.uId;
    }
  }
  if (OwnsText(ti.lpszText)) std::free(ti.lpszText);
  if (nHit == -1) return;

  // The tip matches the message against its tool: the tool's own window for a window
  // tool, the owner with its client point for a rectangle.
  MSG relay = *pMsg;
  if (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST) {
    HWND target = (ti.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(ti.uId) : ti.hwnd;
    POINT local = pMsg->pt;
    ::ScreenToClient(target, &local);
    relay.hwnd = target;
    relay.lParam = MAKELPARAM(local.x, local.y);
  }
  pTip->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
}

void PASCAL CWnd::CancelToolTips(BOOL) {
  ToolTipState& st = t_tips;
  if (st.tip && st.tip->m_hWnd) st.tip->SendMessage(TTM_POP, 0, 0);
}
