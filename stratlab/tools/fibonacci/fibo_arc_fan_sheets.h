#pragma once
// CFiboArcSheet and CFiboFanSheet, the property sheets of the Fibonacci arc and fan. They
// show nothing yet: each holds the tool's record block (style, point values, level set:
// 132 bytes for the arc, 124 for the fan) and answers IDOK with it unchanged, or what
// SetNextAnswer gave it (the answer and, when given, the block it leaves).
#include "platform/afxstr.h"
#include "stratlab/tools/fibonacci/fibo_levels.h"

class CCanvas;

class STRATLAB_API CFiboArcSheet {
 public:
  CFiboArcSheet(const CString& strTitle, CToolObject* pTool, CCanvas* pCanvas);
  int DoModal();
  unsigned char m_Record[132] = {};
  static void SetNextAnswer(int nAnswer, const unsigned char* pRecord = nullptr);
  const CString& GetTitle() const { return m_strTitle; }

 private:
  CString m_strTitle;
  CToolObject* m_pTool;
  CCanvas* m_pCanvas;
};

class STRATLAB_API CFiboFanSheet {
 public:
  CFiboFanSheet(const CString& strTitle, CToolObject* pTool, CCanvas* pCanvas);
  int DoModal();
  unsigned char m_Record[124] = {};
  static void SetNextAnswer(int nAnswer, const unsigned char* pRecord = nullptr);
  const CString& GetTitle() const { return m_strTitle; }

 private:
  CString m_strTitle;
  CToolObject* m_pTool;
  CCanvas* m_pCanvas;
};
