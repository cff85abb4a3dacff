#pragma once
// CGannFanSheet and CGannLineSheet, the Gann tools' property sheets. They show nothing yet:
// each holds the bars from start to end, the price difference (end - start) and the style
// values, and answers IDOK with them unchanged, or what SetNextAnswer gave it.
#include "platform/afxstr.h"
#include "stratlab/tools/gann/gann_tool.h"

class CCanvas;

class STRATLAB_API CGannToolSheet {
 public:
  CGannToolSheet(const CString& strTitle, CGannTool* pTool, CCanvas* pCanvas);

  int DoModal();

  double m_dBars = 0;
  double m_dPriceDifference = 0;
  int m_nLineStyle = 0;
  int m_nLineColor = 0;
  int m_nLineWeight = 0;
  int m_nExtend = 0;  // the line's only

  // The next sheet's answer and, with bEdit, the bars and difference it ends with.
  static void SetNextAnswer(int nAnswer, bool bEdit = false, double dBars = 0, double dDifference = 0);
  const CString& GetTitle() const { return m_strTitle; }

 private:
  CString m_strTitle;
  CGannTool* m_pTool;
  CCanvas* m_pCanvas;
};

class STRATLAB_API CGannFanSheet : public CGannToolSheet {
 public:
  using CGannToolSheet::CGannToolSheet;
};

class STRATLAB_API CGannLineSheet : public CGannToolSheet {
 public:
  using CGannToolSheet::CGannToolSheet;
};
