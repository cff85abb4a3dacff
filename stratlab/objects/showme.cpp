// The ShowMe object: its block, loading, drawing, texts and archive block.
#include "stratlab/objects/showme.h"

#include "formulacore/syslang.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "stratlab/objects/showme_formula.h"
#include "stratlab/series/subcanvas.h"

namespace {
constexpr UINT kShowMeTitle = 62650;      // "搜索"
constexpr UINT kShowMeNameLabel = 62652;  // "搜索名"
}  // namespace

CShowMe::CShowMe(const _FORMULA_BASICINFO& formula, CStock* pStock)
    : CIndicatorStyleChart(FORMULA_OBJECT_SHOWME, formula, pStock) {}

// This and the three getters below look their part up from m_SelectFormula on every call and cache
// nothing, so they follow a change of the selected formula at once.
SHOWME* CShowMe::GetShowMeBlock() const { return showme_formula::Block(m_SelectFormula); }
CPtrArray* CShowMe::GetPlotProperties() { return showme_formula::PlotProperties(m_SelectFormula); }
FormulaScale* CShowMe::GetScaleSetting() { return showme_formula::Scale(m_SelectFormula); }
FormulaHeader* CShowMe::GetFormulaHeader() { return showme_formula::Header(m_SelectFormula); }
CString CShowMe::GetColumnTitle() { return legacykit::LoadResString(kShowMeTitle); }

int CShowMe::LoadFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) {
  // The object and its three members go to the shared code as one bundle. ReapplyFormula and
  // EditProperty pass the same bundle in the same order, so a change to its fields touches all
  // three.
  return showme_formula::Load({*this, m_SelectFormula, m_pExecuteLang, m_pFormResult}, pPane, pFormula);
}

int CShowMe::ReapplyFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) {
  return showme_formula::Reapply({*this, m_SelectFormula, m_pExecuteLang, m_pFormResult}, pPane, pFormula);
}

int CShowMe::EditProperty(CCanvas* pCanvas) {
  return showme_formula::Edit({*this, m_SelectFormula, m_pExecuteLang, m_pFormResult}, pCanvas);
}

void CShowMe::Serialize(CArchive& ar) { showme_formula::Serialize(*this, ar); }

void CShowMe::DrawPlots(CDC* pDC) {
  CSubCanvas* pane = GetSubCanvas();
  CPtrArray* properties = GetPlotProperties();
  if (pDC == nullptr || pane == nullptr || properties == nullptr || m_pFormResult == nullptr ||
      GetLayouts().GetSize() == 0 || IsHidden())
    return;
  const CRect chart = pane->GetChartRect();
  // The clip starts one unit above the chart and runs on into the right margin. All early returns
  // stand before this call, so it is paired with EndClip.
  BeginClip(pDC, chart.left, chart.top - 1, chart.right + pane->GetRightMargin(), chart.bottom, R2_COPYPEN);
  // Results, properties and layouts are matched by index, and the shortest list ends the loop: 3
  // results with 2 properties and 3 layouts draw 2 plots.
  for (INT_PTR i = 0; i < m_pFormResult->GetSize() && i < properties->GetSize() && i < GetLayouts().GetSize(); ++i) {
    const auto* result = static_cast<const SysLangPlotResults*>(m_pFormResult->GetAt(i));
    const auto* property = static_cast<const FormulaPlotProperty*>(properties->GetAt(i));
    DrawShownPlot(pDC, result, property, i);
  }
  EndClip(pDC);
}

// The drawing itself sits in DrawPlots so that a derived class can prepare the plot properties in
// its own Draw and then call it.
void CShowMe::Draw(CDC* pDC) { DrawPlots(pDC); }

void CShowMe::GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) {
  SHOWME* block = GetShowMeBlock();
  // Without a formula block the caption is still built, with null inputs.
  showme_formula::Caption(*this, block ? block->inputs : nullptr, llStamp, nPosition, pText);
}

void CShowMe::AppendDataTip(int nIndex, LONGLONG llStamp, CString* pText) {
  showme_formula::DataTip(*this, kShowMeNameLabel, nIndex, llStamp, pText);
}
