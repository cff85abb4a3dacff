#include "stratlab/tools/fibonacci/fibo_retracement_sheet.h"

#include "platform/afxwin.h"

namespace {

int g_nNextAnswer = IDOK;
bool g_bNextRecord = false;
unsigned char g_NextRecord[140];

}  // namespace

CFiboRetracementSheet::CFiboRetracementSheet(const CString& strTitle, CFibonacciRetracement* pTool, CCanvas* pCanvas)
    : m_strTitle(strTitle), m_pTool(pTool), m_pCanvas(pCanvas) {}

void CFiboRetracementSheet::SetNextAnswer(int nAnswer, const unsigned char* pRecord) {
  g_nNextAnswer = nAnswer;
  g_bNextRecord = pRecord != nullptr;
  if (pRecord) std::memcpy(g_NextRecord, pRecord, sizeof g_NextRecord);
}

int CFiboRetracementSheet::DoModal() {
  const int answer = g_nNextAnswer;
  if (g_bNextRecord) std::memcpy(m_Record, g_NextRecord, sizeof m_Record);
  g_nNextAnswer = IDOK;
  g_bNextRecord = false;
  return answer;
}
