#pragma once
// CFiboRetracementSheet, the retracement's property sheet. This one shows nothing yet: it
// holds the tool's 140 bytes (style, point values, level set) and answers IDOK with them
// unchanged, or what SetNextAnswer gave it (the answer and, when given, the record it leaves).
#include <cstring>

#include "platform/afxstr.h"
#include "stratlab/tools/fibonacci/fibo_levels.h"

class CCanvas;
class CFibonacciRetracement;

class STRATLAB_API CFiboRetracementSheet {
 public:
  CFiboRetracementSheet(const CString& strTitle, CFibonacciRetracement* pTool, CCanvas* pCanvas);

  int DoModal();

  // The style, values and level set in the tool's order (36 + 36 + 68 bytes).
  unsigned char m_Record[140] = {};

  // The next sheet's answer, and the record it ends with (null: unchanged).
  static void SetNextAnswer(int nAnswer, const unsigned char* pRecord = nullptr);
  const CString& GetTitle() const { return m_strTitle; }

 private:
  CString m_strTitle;
  CFibonacciRetracement* m_pTool;
  CCanvas* m_pCanvas;
};
