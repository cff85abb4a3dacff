#include "stratlab/tools/pitchfork/pitchfork_sheet.h"

#include "platform/afxwin.h"

namespace {

int g_nNextAnswer = IDOK;
bool g_bNextRecord = false;
PITCHFORK_PROPERTY& NextRecord() {
  static PITCHFORK_PROPERTY record;
  return record;
}

}  // namespace

CAndrewsPitchForkSheet::CAndrewsPitchForkSheet(const CString& strTitle, CAndrewsPitchFork* pTool, CCanvas* pCanvas)
    : m_strTitle(strTitle), m_pTool(pTool), m_pCanvas(pCanvas) {
  LoadPitchForkDefaults(&m_Property);
}

void CAndrewsPitchForkSheet::SetNextAnswer(int nAnswer, const PITCHFORK_PROPERTY* pProperty) {
  g_nNextAnswer = nAnswer;
  g_bNextRecord = pProperty != nullptr;
  if (pProperty) NextRecord().CopyFrom(*pProperty);
}

int CAndrewsPitchForkSheet::DoModal() {
  const int answer = g_nNextAnswer;
  if (g_bNextRecord) m_Property.CopyFrom(NextRecord());
  g_nNextAnswer = IDOK;
  g_bNextRecord = false;
  return answer;
}
