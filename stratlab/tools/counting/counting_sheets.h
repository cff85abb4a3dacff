#pragma once
// CCountingBarSheet, the property sheet of the counting bar. It shows nothing yet: it holds a
// copy of its tool's style and answers IDOK with it unchanged, or what SetNextAnswer gave it.
#include "platform/afxstr.h"
#include "stratlab/tools/counting/counting_bar.h"

class CCanvas;

class STRATLAB_API CCountingBarSheet {
 public:
  CCountingBarSheet(const CString& strTitle, CCountingBar* pTool, CCanvas* pCanvas);
  int DoModal();

  COUNTINGBAR_STYLE m_Style;

  // The next sheet's answer, and the style it ends with (null: unchanged).
  static void SetNextAnswer(int nAnswer, const COUNTINGBAR_STYLE* pStyle = nullptr);
  const CString& GetTitle() const { return m_strTitle; }

 private:
  CString m_strTitle;
  CCountingBar* m_pTool;
  CCanvas* m_pCanvas;
};
