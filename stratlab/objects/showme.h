#pragma once
// The ShowMe (object kind 155): a search formula that marks the bars where its condition
// holds, drawn over the price bars in the price pane on the price chart's scale. It is
// always merged with the price chart (scale mode 3) and offers the indicator's styles.
#include "stratlab/objects/indicatorbase.h"

struct SHOWME;

class STRATLAB_API CShowMe : public CIndicatorStyleChart {
 public:
  explicit CShowMe(const _FORMULA_BASICINFO& formula, CStock* pStock = nullptr);

  // The formula's ShowMe block, or null.
  SHOWME* GetShowMeBlock() const;
  CPtrArray* GetPlotProperties() override;
  FormulaScale* GetScaleSetting() override;
  FormulaHeader* GetFormulaHeader() override;

  // Applies a formula over the price chart (a new pane without one); compile and run errors
  // throw CTivException with the object left without results.
  int LoadFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) override;
  // Applies a changed record; an error is shown and answers 0.
  int ReapplyFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) override;
  // The formula property sheet; 1 when the change was applied.
  int EditProperty(CCanvas* pCanvas) override;

  void Draw(CDC* pDC) override;
  void GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) override;
  void AppendDataTip(int nIndex, LONGLONG llStamp, CString* pText) override;
  // String 62650.
  CString GetColumnTitle();
  // The formula object's block, then 1, 1.
  void Serialize(CArchive& ar) override;

 protected:
  // The clip of the pane with every shown plot drawn by DrawPlot.
  void DrawPlots(CDC* pDC);
};
