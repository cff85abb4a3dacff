#include "stratlab/tools/fibonacci/fibo_arc_fan_sheets.h"

#include <cstring>

#include "platform/afxwin.h"

namespace {

// The next answer of one kind of sheet and the block it leaves.
template <size_t N>
struct NextAnswer {
  int answer = IDOK;
  bool hasRecord = false;
  unsigned char record[N] = {};

  void Set(int nAnswer, const unsigned char* pRecord) {
    answer = nAnswer;
    hasRecord = pRecord != nullptr;
    if (pRecord) std::memcpy(record, pRecord, N);
  }
  int Take(unsigned char* pRecord) {
    const int result = answer;
    if (hasRecord) std::memcpy(pRecord, record, N);
    answer = IDOK;
    hasRecord = false;
    return result;
  }
};

NextAnswer<132> g_ArcNext;
NextAnswer<124> g_FanNext;

}  // namespace

CFiboArcSheet::CFiboArcSheet(const CString& strTitle, CToolObject* pTool, CCanvas* pCanvas)
    : m_strTitle(strTitle), m_pTool(pTool), m_pCanvas(pCanvas) {}
int CFiboArcSheet::DoModal() { return g_ArcNext.Take(m_Record); }
void CFiboArcSheet::SetNextAnswer(int nAnswer, const unsigned char* pRecord) { g_ArcNext.Set(nAnswer, pRecord); }

CFiboFanSheet::CFiboFanSheet(const CString& strTitle, CToolObject* pTool, CCanvas* pCanvas)
    : m_strTitle(strTitle), m_pTool(pTool), m_pCanvas(pCanvas) {}
int CFiboFanSheet::DoModal() { return g_FanNext.Take(m_Record); }
void CFiboFanSheet::SetNextAnswer(int nAnswer, const unsigned char* pRecord) { g_FanNext.Set(nAnswer, pRecord); }
