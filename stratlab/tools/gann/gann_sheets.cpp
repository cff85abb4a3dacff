#include "stratlab/tools/gann/gann_sheets.h"

#include "platform/afxwin.h"

namespace {

int g_nNextAnswer = IDOK;
bool g_bNextEdit = false;
double g_dNextBars = 0;
double g_dNextDifference = 0;

}  // namespace

CGannToolSheet::CGannToolSheet(const CString& strTitle, CGannTool* pTool, CCanvas* pCanvas)
    : m_strTitle(strTitle), m_pTool(pTool), m_pCanvas(pCanvas) {}

void CGannToolSheet::SetNextAnswer(int nAnswer, bool bEdit, double dBars, double dDifference) {
  g_nNextAnswer = nAnswer;
  g_bNextEdit = bEdit;
  g_dNextBars = dBars;
  g_dNextDifference = dDifference;
}

int CGannToolSheet::DoModal() {
  const int answer = g_nNextAnswer;
  if (g_bNextEdit) {
    m_dBars = g_dNextBars;
    m_dPriceDifference = g_dNextDifference;
  }
  g_nNextAnswer = IDOK;
  g_bNextEdit = false;
  return answer;
}
