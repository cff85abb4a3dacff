#include "stratlab/tools/text/text_property_sheet.h"

#include "platform/afxwin.h"

namespace {

int g_nNextAnswer = IDOK;
bool g_bNextStyle = false;
CANVAS_DSP_FONT_INFO g_NextStyle{};

}  // namespace

CTextPropertySheet::CTextPropertySheet(CTextTool* pTool, CCanvas* pCanvas, COLORREF clrBackground,
                                       const CANVAS_DSP_FONT_INFO& style)
    : m_Style(style), m_pTool(pTool), m_pCanvas(pCanvas), m_clrBackground(clrBackground) {}

void CTextPropertySheet::SetNextAnswer(int nAnswer, const CANVAS_DSP_FONT_INFO* pStyle) {
  g_nNextAnswer = nAnswer;
  g_bNextStyle = pStyle != nullptr;
  if (pStyle) g_NextStyle = *pStyle;
}

int CTextPropertySheet::DoModal() {
  const int answer = g_nNextAnswer;
  if (g_bNextStyle) m_Style = g_NextStyle;
  g_nNextAnswer = IDOK;
  g_bNextStyle = false;
  return answer;
}
