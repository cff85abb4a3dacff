// The off-screen device context.
#include <algorithm>

#include "widgetplus/drawing.h"

CMemDC::CMemDC(CDC* pDC, const CRect* pRect) { Begin(pDC, pRect, true); }

CMemDC::CMemDC(CDC* pDC) { Begin(pDC, nullptr, false); }

void CMemDC::Begin(CDC* pDC, const CRect* pRect, bool full) {
  m_pDC = pDC;
  m_bMemDC = pDC && !pDC->IsPrinting();
  if (pRect)
    m_rect = *pRect;
  else if (pDC)
    pDC->GetClipBox(&m_rect);
  if (!pDC) return;
  if (m_bMemDC) {
    CRect dev = m_rect;
    if (full) pDC->LPtoDP(&dev);
    if (CreateCompatibleDC(pDC) &&
        m_bitmap.CreateCompatibleBitmap(pDC, std::max(1, dev.Width()), std::max(1, dev.Height()))) {
      m_pOldBitmap = SelectObject(&m_bitmap);
      if (full) {
        SetMapMode(pDC->GetMapMode());
        SetWindowExt(pDC->GetWindowExt());
        SetViewportExt(pDC->GetViewportExt());
      }
      SetWindowOrg(m_rect.left, m_rect.top);
    } else {
      // No memory: draw on the target itself.
      if (m_hDC) DeleteDC();
      m_bMemDC = FALSE;
    }
  }
  if (!m_bMemDC) {
    m_bPrinting = pDC->m_bPrinting;
    m_hDC = pDC->m_hDC;
    m_hAttribDC = pDC->m_hAttribDC;
  }
  if (full) FillSolidRect(m_rect, pDC->GetBkColor());
}

CMemDC::~CMemDC() {
  if (!m_pDC) return;
  if (m_bMemDC) {
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    if (m_pOldBitmap) SelectObject(m_pOldBitmap);
  } else {
    // The handles are the target's: give them back without deleting them.
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
  }
}
