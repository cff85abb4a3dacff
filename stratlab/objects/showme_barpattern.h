#pragma once
// The bar-pattern ShowMe: a ShowMe whose formula is one of the canvas's candle-pattern
// files. The colour override of each plot point holds the pattern code of its bar (up to
// three two-digit pattern numbers, the bar-pattern dialog's codes); the object draws a
// coloured arrow or triangle there by the first pattern number, names the patterns in its
// caption and tool tip, and tells the canvas which pattern lies at a bar. Its formula path
// is kept as stored.
#include "stratlab/objects/showme.h"

class STRATLAB_API CBPShowMe : public CShowMe {
 public:
  explicit CBPShowMe(const _FORMULA_BASICINFO& formula, CStock* pStock = nullptr);

  int GetLineStyleCode() override { return -1; }
  int GetHistogramStyleCode() override { return -1; }
  int GetDotStyleCode() override { return -1; }
  int GetCrossStyleCode() override { return -1; }
  int GetMark4StyleCode() override { return -1; }
  int GetMark5StyleCode() override { return -1; }
  int GetMark6StyleCode() override { return -1; }
  int GetMark7StyleCode() override { return -1; }
  int GetStepStyleCode() override { return -1; }
  int GetPatternStyleCode() override { return 1; }
  int UsesFormulaFolder() override { return 0; }

  // The pattern code of the first plot with a valid point at the bar of the key; -1 when
  // none.
  int GetPatternCodeAt(LONGLONG llStamp);
  // "name|" for each pattern of that code; empty without one.
  CString GetPatternNamesAt(LONGLONG llStamp);
  // The pixel size of the marks for the canvas's bar space: half of it plus 1, at least 5.
  static int MarkSize(double dBarSpace);

  // Nothing on a chart kind other than ordinary bars; every plot is drawn in red without
  // width or displacement.
  void Draw(CDC* pDC) override;
  void DrawPatternMark(CDC* pDC, const PLOT_RESULT& point, const FormulaPlotProperty* pProperty, int x,
                       int nPosition) override;
  void GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) override;
  void AppendDataTip(int nIndex, LONGLONG llStamp, CString* pText) override;
};
