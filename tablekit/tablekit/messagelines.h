#pragma once
// A grid of message lines: one column over the whole width, no headings, and every line
// sent to Excel.
#include "tablekit/quotegrid.h"

class TABLEKIT_API CMessageLineGrid : public CBasicGridCtrl {
  DECLARE_DYNAMIC(CMessageLineGrid)
 public:
  void OnSetup() override;
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;
};
