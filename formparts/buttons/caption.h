#pragma once
// The caption of an object's design view: its font, a transparent background and its text
// colour, selected into a device context for the life of the scope.
#include "formparts/baseobject.h"
#include "platform/afxwin.h"

namespace formparts {

// The font an object's caption is drawn in: its own font; the default GUI font in weight
// 700 when it uses the bold font; the default GUI font when it has no font of its own.
LOGFONTA CaptionFont(CBaseObject* pObject);

// DrawText flags of a caption: one line, centred vertically; horizontally 1 centre, 2
// right, any other value left.
UINT CaptionFormat(int nHAlign);

class CCaptionScope {
 public:
  CCaptionScope(CBaseObject* pObject, CDC* pDC);
  // Selects the font that was selected before (or the stock variable-pitch font, after
  // LeaveStockFont) and deletes the caption font.
  ~CCaptionScope();
  CCaptionScope(const CCaptionScope&) = delete;
  CCaptionScope& operator=(const CCaptionScope&) = delete;

  void Draw(const CString& strText, CRect rect, UINT nFormat);
  // The absolute value of the caption font's height.
  LONG FontHeight() const;
  void LeaveStockFont() { m_bStockOnLeave = true; }

 private:
  CDC* m_pDC;
  LOGFONTA m_logFont;
  CFont m_font;
  CFont* m_pOldFont;
  bool m_bStockOnLeave;
};

}  // namespace formparts
