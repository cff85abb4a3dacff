// The date tip shown above the scroll bar's thumb while it is pressed.
#include "stratlab/shell/scrolling/scrollbars.h"

BEGIN_MESSAGE_MAP(CDateTipWnd, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CDateTipWnd::CDateTipWnd() : m_pFont(nullptr) {}

CDateTipWnd::~CDateTipWnd() { delete m_pFont; }

BOOL CDateTipWnd::CreateTip(CWnd* pParent) {
  if (pParent == nullptr) return FALSE;
  if (!CreateEx(WS_EX_TOPMOST, "STATIC", "NULL", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTER | SS_CENTERIMAGE,
                CRect(0, 0, 0, 0), pParent, 0))
    return FALSE;
  auto* font = new CFont;
  if (font->CreateFont(-9, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_STROKE_PRECIS,
                       CLIP_STROKE_PRECIS, DRAFT_QUALITY, FIXED_PITCH, "VERDANA")) {
    m_pFont = font;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
  } else {
    delete font;
  }
  return TRUE;
}

void CDateTipWnd::MoveOver(const CRect& rcThumb, const CString& strText) {
  if (GetSafeHwnd() == nullptr) return;
  SetWindowText(strText);
  CClientDC dc(this);
  CFont* old = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
  const CSize text = dc.GetTextExtent(strText.IsEmpty() ? CString(" ") : strText);
  if (old) dc.SelectObject(old);
  const int bottom = rcThumb.top - 2;
  const int top = bottom - (text.cy + 4);
  int left = rcThumb.CenterPoint().x - text.cx / 2 + 4;
  if (left <= 0) left = 0;
  const int right = left + text.cx + 4;
  SetWindowPos(nullptr, left, top, right - left, bottom - top, SWP_NOACTIVATE | SWP_NOZORDER);
  Invalidate();
}

HBRUSH CDateTipWnd::CtlColor(CDC* pDC, UINT) {
  pDC->SetTextColor(::GetSysColor(COLOR_INFOTEXT));
  pDC->SetBkColor(::GetSysColor(COLOR_INFOBK));
  return ::GetSysColorBrush(COLOR_INFOBK);
}

void CDateTipWnd::PostNcDestroy() { delete this; }
