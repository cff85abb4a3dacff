#pragma once
// CTextPropertySheet, the text tool's property sheet. It shows nothing yet: it holds the
// 49-byte font record and answers IDOK with it unchanged, or what SetNextAnswer gave it.
#include "platform/afxgdi.h"
#include "stratlab/shell/chartrecords.h"

#ifndef STRATLAB_API
#define STRATLAB_API PLATFORM_EXPORT
#endif

class CCanvas;
class CTextTool;

class STRATLAB_API CTextPropertySheet {
 public:
  CTextPropertySheet(CTextTool* pTool, CCanvas* pCanvas, COLORREF clrBackground, const CANVAS_DSP_FONT_INFO& style);
  int DoModal();

  CANVAS_DSP_FONT_INFO m_Style;

  // The next sheet's answer, and the record it ends with (null: unchanged).
  static void SetNextAnswer(int nAnswer, const CANVAS_DSP_FONT_INFO* pStyle = nullptr);
  COLORREF GetBackground() const { return m_clrBackground; }

 private:
  CTextTool* m_pTool;
  CCanvas* m_pCanvas;
  COLORREF m_clrBackground;
};
