#pragma once
// CCountingBarSheet and CFiboLineSheet, the property sheets of the counting bar and the
// Fibonacci time zones. They show nothing yet: each holds a copy of its tool's style and
// answers IDOK with it unchanged, or what SetNextAnswer gave it.
#include "platform/afxstr.h"
#include "stratlab/tools/counting/counting_bar.h"
#include "stratlab/tools/counting/fibonacci_line.h"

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

class STRATLAB_API CFiboLineSheet {
 public:
  CFiboLineSheet(const CString& strTitle, CFibonacciLine* pTool, CCanvas* pCanvas);
  int DoModal();

  FIBOLINE_STYLE m_Style;

  static void SetNextAnswer(int nAnswer, const FIBOLINE_STYLE* pStyle = nullptr);
  const CString& GetTitle() const { return m_strTitle; }

 private:
  CString m_strTitle;
  CFibonacciLine* m_pTool;
  CCanvas* m_pCanvas;
};
