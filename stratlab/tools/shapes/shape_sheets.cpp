#include "stratlab/tools/shapes/shape_sheets.h"

#include "platform/afxwin.h"

namespace {

int g_nNextAnswer = IDOK;
bool g_bNextStyle = false;
SHAPE_STYLE g_NextStyle;

}  // namespace

CShapeSheet::CShapeSheet(const CString& strTitle, const SHAPE_STYLE& style, CCanvas* pCanvas)
    : m_Style(style), m_strTitle(strTitle), m_pCanvas(pCanvas) {}

void CShapeSheet::SetNextAnswer(int nAnswer, const SHAPE_STYLE* pStyle) {
  g_nNextAnswer = nAnswer;
  g_bNextStyle = pStyle != nullptr;
  if (pStyle) g_NextStyle = *pStyle;
}

int CShapeSheet::DoModal() {
  const int answer = g_nNextAnswer;
  if (g_bNextStyle) m_Style = g_NextStyle;
  g_nNextAnswer = IDOK;
  g_bNextStyle = false;
  return answer;
}
