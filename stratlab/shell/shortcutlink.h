#pragma once
// What the chart's short-cut side bar and its trees ask of the chart's top window.
#include "platform/wintypes.h"
#include "stratlab/shell/module.h"

struct _FORMULA_BASICINFO;
struct MarketFormulaRequest;
class CIFSystemChart;
class CShortCutBarFrame;

class STRATLAB_API CShortCutChartLink {
 public:
  virtual ~CShortCutChartLink();
  virtual int ShortCutChartMode() = 0;
  virtual CIFSystemChart* ShortCutHost() = 0;  // null without a host
  virtual void ShortCutRegisterBar(CShortCutBarFrame* pBar) = 0;
  // Adds a formula chosen in a tree to the active chart view.
  virtual void ShortCutAddFormula(_FORMULA_BASICINFO* pInfo) = 0;
  // Hands a market formula (object class 0 indicator, 1 signal, 2 ShowMe, 3 PaintBar) on to
  // the active canvas.
  virtual void ShortCutAddMarketFormula(MarketFormulaRequest* pRequest, int nObjectClass, int nValue,
                                        int nFlag) = 0;
  // 0 performance report, 1 optimisation report, 2 portfolio analysis.
  virtual void ShortCutOpenReport(int nReport) = 0;
  virtual void ShortCutSetModified() = 0;
  // The first two ints of the chart state last loaded.
  virtual void ShortCutSerializeCounters(int& nFirst, int& nSecond) = 0;
  // The enclosing splitter's flag: a resize then does not mark the chart modified.
  virtual BOOL ShortCutKeepsUnmodified() { return FALSE; }
  // The chart's main background colour, which the folder captions are filled with.
  virtual COLORREF ShortCutBackColor() { return RGB(255, 255, 255); }
};

