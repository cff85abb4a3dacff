// Masked edits: the flat-bordered masked edit with stripped characters, and the account
// number edit.
#include "widgetplus/edits.h"

// ---- CBaseMaskEdit -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CBaseMaskEdit, CXTMaskEdit)

BEGIN_MESSAGE_MAP(CBaseMaskEdit, CXTMaskEdit)
  ON_WM_CREATE()
  ON_WM_CHAR()
  ON_WM_NCPAINT()
END_MESSAGE_MAP()

CBaseMaskEdit::CBaseMaskEdit() : m_bBorder(0) {}
CBaseMaskEdit::~CBaseMaskEdit() = default;

BOOL CBaseMaskEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (dwStyle & WS_BORDER) m_bBorder = 1;
  return CXTMaskEdit::Create(dwStyle, rect, pParentWnd, nID);
}

BOOL CBaseMaskEdit::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  if ((dwRemove | dwAdd) & WS_EX_CLIENTEDGE) m_bBorder = (dwAdd & WS_EX_CLIENTEDGE) ? 1 : 0;
  BOOL bDone = CXTMaskEdit::ModifyStyleEx(dwRemove, dwAdd, nFlags);
  if (m_hWnd)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return bDone;
}

void CBaseMaskEdit::SetMaskChar(char ch) { m_strStrip += ch; }

void CBaseMaskEdit::DrawValidChar() {
  if (m_hWnd == nullptr || m_strStrip.IsEmpty()) return;
  CString strText;
  GetWindowText(strText);
  int nStart = 0, nEnd = 0;
  GetSel(nStart, nEnd);
  CString strKept;
  int nCaret = nStart;
  for (int i = 0; i < strText.GetLength(); ++i) {
    if (m_strStrip.Find(strText[i]) >= 0) {
      if (i < nStart) --nCaret;
      continue;
    }
    strKept += strText[i];
  }
  if (strKept.GetLength() == strText.GetLength()) return;
  // Masked again from the empty template, the caret staying after what was typed.
  if (CanUseMask()) ::SetWindowText(m_hWnd, m_strLiteral);
  SetMaskedText(strKept, 0, TRUE);
  SetSel(nCaret, nCaret);
}

int CBaseMaskEdit::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CXTMaskEdit::OnCreate(lpCreateStruct) == -1) return -1;
  if (GetExStyle() & WS_EX_CLIENTEDGE) m_bBorder = 1;
  return 0;
}

void CBaseMaskEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CXTMaskEdit::OnChar(nChar, nRepCnt, nFlags);
  DrawValidChar();
}

BOOL CBaseMaskEdit::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && (pMsg->wParam == VK_DELETE || pMsg->wParam == VK_BACK))
    PostMessage(WM_CHAR, pMsg->wParam, pMsg->lParam);
  return CXTMaskEdit::PreTranslateMessage(pMsg);
}

void CBaseMaskEdit::OnNcPaint() {
  if (!m_bBorder) {
    Default();
    return;
  }
  CRect rcWnd;
  GetWindowRect(&rcWnd);
  rcWnd.OffsetRect(-rcWnd.left, -rcWnd.top);
  CWindowDC dc(this);
  CRect rc = rcWnd;
  dc.Draw3dRect(&rc, RGB(0x4D, 0x4D, 0x4D), RGB(0xFF, 0xFF, 0xFF));
  rc.DeflateRect(1, 1);
  dc.Draw3dRect(&rc, RGB(0xC4, 0xC4, 0xC4), RGB(0xC4, 0xC4, 0xC4));
  rc.DeflateRect(1, 1);
  // The ring between the frames and the client area takes the edit's face colour.
  CRect rcClient;
  GetClientRect(&rcClient);
  ClientToScreen(&rcClient);
  CRect rcOuter;
  GetWindowRect(&rcOuter);
  rcClient.OffsetRect(-rcOuter.left, -rcOuter.top);
  COLORREF clr = ::GetSysColor(IsWindowEnabled() ? COLOR_WINDOW : COLOR_BTNFACE);
  CRect parts[4] = {CRect(rc.left, rc.top, rc.right, rcClient.top), CRect(rc.left, rcClient.bottom, rc.right, rc.bottom),
                    CRect(rc.left, rcClient.top, rcClient.left, rcClient.bottom),
                    CRect(rcClient.right, rcClient.top, rc.right, rcClient.bottom)};
  for (CRect& p : parts) {
    p.IntersectRect(&p, &rc);
    if (!p.IsRectEmpty()) dc.FillSolidRect(&p, clr);
  }
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOFRAME);
}

// ---- CXTMaskAcc2Edit ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTMaskAcc2Edit, CXTMaskEdit)

CXTMaskAcc2Edit::CXTMaskAcc2Edit() = default;
CXTMaskAcc2Edit::~CXTMaskAcc2Edit() = default;
