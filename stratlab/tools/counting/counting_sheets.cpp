#include "stratlab/tools/counting/counting_sheets.h"

#include "platform/afxwin.h"

namespace {

template <class Style>
struct NextAnswer {
  int answer = IDOK;
  bool withStyle = false;
  Style style;

  void Set(int nAnswer, const Style* pStyle) {
    answer = nAnswer;
    withStyle = pStyle != nullptr;
    if (pStyle) style = *pStyle;
  }
  int Take(Style* pStyle) {
    const int taken = answer;
    if (withStyle) *pStyle = style;
    answer = IDOK;
    withStyle = false;
    return taken;
  }
};

NextAnswer<COUNTINGBAR_STYLE> g_CountingBarAnswer;

}  // namespace

CCountingBarSheet::CCountingBarSheet(const CString& strTitle, CCountingBar* pTool, CCanvas* pCanvas)
    : m_strTitle(strTitle), m_pTool(pTool), m_pCanvas(pCanvas) {}

void CCountingBarSheet::SetNextAnswer(int nAnswer, const COUNTINGBAR_STYLE* pStyle) { g_CountingBarAnswer.Set(nAnswer, pStyle); }

int CCountingBarSheet::DoModal() { return g_CountingBarAnswer.Take(&m_Style); }
