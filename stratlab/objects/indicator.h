#pragma once
// The indicator (object kind 151): an indicator formula shown in the price pane, over another
// object or in a pane of its own. Beside its plots it fills between pairs of named plots
// (area fills in XOR under the prices, line fills as vertical lines), builds its caption and
// tool-tip texts, edits its formula in the property sheet, widens the canvas's right margin
// for displaced plots and keeps its own part of the series archive.
#include "stratlab/objects/indicatorbase.h"

struct INDICATOR;
struct FormulaFillStyle;

enum : int { CHART_OBJECT_INDICATOR = FORMULA_OBJECT_INDICATOR };

// A fill definition whose two plots the results hold.
struct INDICATOR_FILL {
  int firstPlot;
  const SysLangPlotResults* firstResult;
  int secondPlot;
  const SysLangPlotResults* secondResult;
  const FormulaFillStyle* definition;
};

class STRATLAB_API CIndicator : public CIndicatorStyleChart {
 public:
  explicit CIndicator(CStock* pStock = nullptr);
  CIndicator(const _FORMULA_BASICINFO& formula, CStock* pStock);
  ~CIndicator() override;

  // The formula's indicator block, or null.
  INDICATOR* GetIndicatorBlock() const;
  CPtrArray* GetPlotProperties() override;
  FormulaScale* GetScaleSetting() override;
  FormulaHeader* GetFormulaHeader() override;

  // Applies a formula to the new indicator in the pane (a new pane without one); compile and
  // run errors throw CTivException with the object left without results.
  int LoadFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) override;
  // Applies a changed record; an error is shown and answers 0.
  int ReapplyFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) override;
  // The formula property sheet; 1 when the change was applied.
  int EditProperty(CCanvas* pCanvas) override;
  void SetScaleMode(int nMode) override;
  // The largest positive displacement of the plots; unless bNoMargin, the canvas keeps as
  // many empty bars at the right.
  int GetMaxDisplacement(int bNoMargin) override;
  int ModifyCheckFormula() override;
  void ModifyChartInfo(const char* lpszPath) override;
  void SetDefaultInfo() override;
  // Rebuilds the fill records from the block's definitions; 0 on a memory failure.
  static int BuildFills(INDICATOR* pBlock, CPtrArray* pResults, CPtrArray* pFills);
  const CPtrArray& GetFills() const { return m_Fills; }

  void Draw(CDC* pDC) override;
  void DrawFillsXor(CDC* pDC) override;
  void GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) override;
  void AppendDataTip(int nIndex, LONGLONG llStamp, CString* pText) override;
  // String 60366.
  CString GetColumnTitle();
  // The formula block and the object's block, then 1, 1, 0.
  void Serialize(CArchive& ar) override;

  // The display name cut for the caption, and the inputs item ("(14.5,2)"); empty without
  // a value.
  static CString CaptionName(const CString& strName);
  static CString InputsText(const CPtrArray* pInputs);

 private:
  void FreeFills();
  void DrawFills(CDC* pDC, bool bArea);
  // The object's record becomes a deep copy of the given one (its old block freed).
  void CopyFormulaRecord(const _FORMULA_BASICINFO& formula);

  CPtrArray m_Fills;  // INDICATOR_FILL, owned
};
