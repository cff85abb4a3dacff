// CFlowEditTransParent: the alert window's warning line, flowing left one character a tick.
#include "plotwindows/alerts.h"

#include <algorithm>

#include "platform/winnls.h"

namespace {

constexpr int kTrailingBlanks = 25;
constexpr int kShortTextRoom = 180;  // pixels of blanks after a text narrower than the line
constexpr int kMinDrawHeight = 20;

}  // namespace

BEGIN_MESSAGE_MAP(CFlowEditTransParent, CEdit)
  ON_WM_TIMER()
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CFlowEditTransParent::CFlowEditTransParent() { ReadColours(); }

CFlowEditTransParent::~CFlowEditTransParent() = default;

void CFlowEditTransParent::ReadColours() {
  m_clrText = ::GetSysColor(COLOR_WINDOWTEXT);
  m_clrBack = ::GetSysColor(COLOR_BTNFACE);
  m_brBack.DeleteObject();
  m_brBack.CreateSolidBrush(m_clrBack);
}

void CFlowEditTransParent::SetText(const CString& strText) {
  m_strText = strText + CString(' ', kTrailingBlanks);
  m_nPosition = 0;
  if (m_hWnd == nullptr) return;
  CRect rcClient;
  GetClientRect(&rcClient);
  {
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetFont());
    const int nWidth = dc.GetTextExtent(m_strText).cx;
    const int nBlank = dc.GetTextExtent(" ").cx;
    if (nWidth < rcClient.Width() && nBlank > 0) m_strText += CString(' ', kShortTextRoom / nBlank);
    dc.SelectObject(pOld);
  }
  m_rcDraw = rcClient;
  if (m_rcDraw.Height() < kMinDrawHeight) m_rcDraw.bottom = m_rcDraw.top + kMinDrawHeight;
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
  SetTimer(kFlowTimer, kFlowMillis, nullptr);
  m_bRunning = 1;
}

void CFlowEditTransParent::Step() {
  const int nLength = m_strText.GetLength();
  if (nLength == 0) return;
  if (m_hWnd != nullptr) {
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetFont());
    const CString shown = m_strText.Mid(m_nPosition) + m_strText.Left(m_nPosition);
    dc.FillSolidRect(&m_rcDraw, m_clrBack);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_clrText);
    CRect rc = m_rcDraw;
    dc.DrawText(shown, &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(pOld);
  }
  // A character of several bytes passes whole.
  const char* pAt = m_strText.GetString() + m_nPosition;
  const int nStep = std::max(1, static_cast<int>(::CharNext(pAt) - pAt));
  m_nPosition += nStep;
  if (m_nPosition >= nLength) m_nPosition = 0;
}

void CFlowEditTransParent::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kFlowTimer)
    Step();
  else
    CEdit::OnTimer(nIDEvent);
}

HBRUSH CFlowEditTransParent::CtlColor(CDC* pDC, UINT) {
  pDC->SetTextColor(m_clrText);
  pDC->SetBkColor(m_clrBack);
  return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}

BOOL CFlowEditTransParent::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, m_clrBack);
  return TRUE;
}

// The timer draws the text; a paint only validates.
void CFlowEditTransParent::OnPaint() { CPaintDC dc(this); }

void CFlowEditTransParent::OnSysColorChange() {
  CEdit::OnSysColorChange();
  ReadColours();
}

void CFlowEditTransParent::OnDestroy() {
  if (m_bRunning) KillTimer(kFlowTimer);
  m_bRunning = 0;
  m_brBack.DeleteObject();
  CEdit::OnDestroy();
}
