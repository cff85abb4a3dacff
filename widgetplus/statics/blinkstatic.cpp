// The coloured static with text and background blinking.
#include "widgetplus/drawing.h"
#include "widgetplus/statics.h"

// The handlers of CColorStatic are left out on purpose: this control paints itself.
IMPLEMENT_DYNAMIC(CClrStatic, CStatic)

BEGIN_MESSAGE_MAP(CClrStatic, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CClrStatic::CClrStatic()
    : m_clrText(::GetSysColor(COLOR_BTNTEXT)),
      m_clrBk(::GetSysColor(COLOR_BTNFACE)),
      m_clrBlinkText{::GetSysColor(COLOR_BTNTEXT), ::GetSysColor(COLOR_BTNTEXT)},
      m_clrBlinkBk{::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE)} {
  m_brBk.CreateSolidBrush(m_clrBk);
  m_brBlinkBk[0].CreateSolidBrush(m_clrBlinkBk[0]);
  m_brBlinkBk[1].CreateSolidBrush(m_clrBlinkBk[1]);
}

CClrStatic::~CClrStatic() = default;

COLORREF CClrStatic::TextOrSystem(COLORREF clr) {
  return clr == (COLORREF)-1 ? ::GetSysColor(COLOR_BTNTEXT) : clr;
}

COLORREF CClrStatic::FaceOrSystem(COLORREF clr) {
  return clr == (COLORREF)-1 ? ::GetSysColor(COLOR_BTNFACE) : clr;
}

void CClrStatic::SetTextColor(COLORREF clr) {
  m_clrText = TextOrSystem(clr);
  if (::IsWindow(m_hWnd)) Invalidate(TRUE);
}

void CClrStatic::SetBkColor(COLORREF clr) {
  m_clrBk = FaceOrSystem(clr);
  m_brBk.DeleteObject();
  m_brBk.CreateSolidBrush(m_clrBk);
  if (::IsWindow(m_hWnd)) Invalidate(TRUE);
}

void CClrStatic::SetBlinkTextColors(COLORREF clr1, COLORREF clr2) {
  m_clrBlinkText[0] = clr1;
  m_clrBlinkText[1] = clr2;
}

void CClrStatic::SetBlinkBkColors(COLORREF clr1, COLORREF clr2) {
  m_clrBlinkBk[0] = clr1;
  m_clrBlinkBk[1] = clr2;
  for (int i = 0; i < 2; ++i) {
    m_brBlinkBk[i].DeleteObject();
    m_brBlinkBk[i].CreateSolidBrush(m_clrBlinkBk[i]);
  }
  if (::IsWindow(m_hWnd)) Invalidate(TRUE);
}

UINT CClrStatic::BlinkPeriodMs(UINT nPeriod) {
  switch (nPeriod) {
    case 0:
      return 2000;
    case 1:
      return 1000;
    case 2:
      return 500;
    default:
      return nPeriod;
  }
}

void CClrStatic::StartBlink(BOOL bStart, UINT nPeriod, int& flag, int& phase) {
  if (m_nTimer) {
    if (::IsWindow(m_hWnd)) KillTimer(m_nTimer);
    m_nTimer = 0;
    m_nPeriod = 0;
  }
  flag = bStart ? 1 : 0;
  phase = 0;
  if (bStart && ::IsWindow(m_hWnd)) {
    m_nPeriod = BlinkPeriodMs(nPeriod);
    m_nTimer = (UINT)SetTimer(kBlinkTimer, m_nPeriod, nullptr);
  }
  // The painted colours change with the blink state.
  if (::IsWindow(m_hWnd)) Invalidate(TRUE);
}

void CClrStatic::StartTextBlink(BOOL bStart, UINT nPeriod) { StartBlink(bStart, nPeriod, m_bTextBlink, m_nTextPhase); }

void CClrStatic::StartBkBlink(BOOL bStart, UINT nPeriod) { StartBlink(bStart, nPeriod, m_bBkBlink, m_nBkPhase); }

void CClrStatic::EnableNotify(CWnd* pWnd, UINT nMessage) {
  m_pNotifyWnd = pWnd;
  m_nNotifyMsg = nMessage;
}

void CClrStatic::Redraw() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

void CClrStatic::SetWindowText(LPCSTR lpszText) {
  if (!::IsWindow(m_hWnd)) return;
  if (!IsWindowVisible()) {
    // Keep the text for when it is shown; there is nothing to redraw.
    CWnd::SetWindowText(lpszText);
    return;
  }
  SetRedraw(FALSE);
  CWnd::SetWindowText(lpszText);
  SetRedraw(TRUE);
  Redraw();
}

COLORREF CClrStatic::PaintTextColor() const {
  return m_bTextBlink && m_nTimer ? m_clrBlinkText[m_nTextPhase & 1] : m_clrText;
}

COLORREF CClrStatic::PaintBkColor() const { return m_bBkBlink && m_nTimer ? m_clrBlinkBk[m_nBkPhase & 1] : m_clrBk; }

HBRUSH CClrStatic::CtlColor(CDC* pDC, UINT /*nCtlColor*/) {
  pDC->SetTextColor(m_bTextBlink ? m_clrBlinkText[m_nTextPhase & 1] : m_clrText);
  if (m_bBkBlink) {
    pDC->SetBkColor(m_clrBlinkBk[m_nBkPhase & 1]);
    return (HBRUSH)m_brBlinkBk[m_nBkPhase & 1].GetSafeHandle();
  }
  pDC->SetBkColor(m_clrBk);
  return (HBRUSH)m_brBk.GetSafeHandle();
}

void CClrStatic::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kBlinkTimer || !m_nTimer) {
    Default();
    return;
  }
  if (!m_bTextBlink && !m_bBkBlink) return;
  if (m_bTextBlink) m_nTextPhase ^= 1;
  if (m_bBkBlink) m_nBkPhase ^= 1;
  Invalidate(TRUE);
  if (m_pNotifyWnd && ::IsWindow(m_pNotifyWnd->GetSafeHwnd()) && (m_nTextPhase == 1 || m_nBkPhase == 1))
    m_pNotifyWnd->PostMessage(m_nNotifyMsg, (WPARAM)GetDlgCtrlID(), 0);
}

void CClrStatic::OnDestroy() {
  if (m_nTimer) {
    KillTimer(m_nTimer);
    m_nTimer = 0;
  }
  m_brBk.DeleteObject();
  m_brBlinkBk[0].DeleteObject();
  m_brBlinkBk[1].DeleteObject();
  CStatic::OnDestroy();
}

UINT CClrStatic::TextFormat(DWORD dwStyle) {
  UINT format = 0;
  switch (dwStyle & 0x3) {
    case SS_CENTER:
      format |= DT_CENTER;
      break;
    case SS_RIGHT:
      format |= DT_RIGHT;
      break;
    default:
      format |= DT_LEFT;
      break;
  }
  if (dwStyle & SS_CENTERIMAGE) format |= DT_VCENTER | DT_SINGLELINE;
  if (dwStyle & SS_NOPREFIX) format |= DT_NOPREFIX;
  if (dwStyle & 0xC000) format |= DT_WORD_ELLIPSIS;
  if (dwStyle & 0x4000) format |= DT_END_ELLIPSIS;
  if (dwStyle & 0x8000) format |= DT_PATH_ELLIPSIS;
  if (!(dwStyle & 0xC20C)) format |= DT_WORDBREAK;
  return format;
}

BOOL CClrStatic::OnEraseBkgnd(CDC*) { return TRUE; }

void CClrStatic::OnPaint() {
  CPaintDC dc(this);
  CString text;
  GetWindowText(text);
  CRect rc;
  GetClientRect(&rc);
  CMemDC mem(&dc, &rc);
  CFont* font = GetFont();
  CFont* oldFont = font ? mem.SelectObject(font) : nullptr;
  mem.FillSolidRect(&rc, PaintBkColor());
  mem.SetBkMode(TRANSPARENT);
  mem.SetTextColor(PaintTextColor());
  CRect textRect(rc);
  textRect.DeflateRect(m_nIndent, 0);
  mem.DrawText(text, &textRect, TextFormat(GetStyle()));
  if (oldFont) mem.SelectObject(oldFont);
}
