#pragma once
// CAndrewsPitchForkSheet, the pitchfork's property sheet. This one shows nothing yet: it holds
// a copy of the tool's record and answers IDOK with it unchanged, or what SetNextAnswer gave
// it (the answer and, when given, the record it leaves).
#include "platform/afxstr.h"
#include "stratlab/tools/pitchfork/andrews_pitchfork.h"

class CCanvas;

class STRATLAB_API CAndrewsPitchForkSheet {
 public:
  CAndrewsPitchForkSheet(const CString& strTitle, CAndrewsPitchFork* pTool, CCanvas* pCanvas);

  int DoModal();

  PITCHFORK_PROPERTY m_Property;

  static void SetNextAnswer(int nAnswer, const PITCHFORK_PROPERTY* pProperty = nullptr);
  const CString& GetTitle() const { return m_strTitle; }

 private:
  CString m_strTitle;
  CAndrewsPitchFork* m_pTool;
  CCanvas* m_pCanvas;
};
