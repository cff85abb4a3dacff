#include "buttons/caption.h"

#include <cstdlib>

namespace formparts {

LOGFONTA CaptionFont(CBaseObject* pObject) {
  if (pObject->IsUseBoldFont()) {
    LOGFONTA font = pObject->GetDefaultFont();
    font.lfWeight = FW_BOLD;
    return font;
  }
  if (!pObject->IsUseMyFont()) return pObject->GetDefaultFont();
  return pObject->GetFont();
}

UINT CaptionFormat(int nHAlign) {
  const UINT align = nHAlign == 1 ? DT_CENTER : nHAlign == 2 ? DT_RIGHT : DT_LEFT;
  return DT_SINGLELINE | DT_VCENTER | align;
}

CCaptionScope::CCaptionScope(CBaseObject* pObject, CDC* pDC)
    : m_pDC(pDC), m_logFont(CaptionFont(pObject)), m_pOldFont(nullptr), m_bStockOnLeave(false) {
  if (m_font.CreateFontIndirect(&m_logFont)) m_pOldFont = m_pDC->SelectObject(&m_font);
  m_pDC->SetBkMode(TRANSPARENT);
  m_pDC->SetTextColor(pObject->GetTextColor());
}

CCaptionScope::~CCaptionScope() {
  if (m_bStockOnLeave)
    m_pDC->SelectStockObject(ANSI_VAR_FONT);
  else if (m_pOldFont != nullptr)
    m_pDC->SelectObject(m_pOldFont);
  m_font.DeleteObject();
}

void CCaptionScope::Draw(const CString& strText, CRect rect, UINT nFormat) { m_pDC->DrawText(strText, &rect, nFormat); }

LONG CCaptionScope::FontHeight() const { return std::labs(m_logFont.lfHeight); }

}  // namespace formparts
