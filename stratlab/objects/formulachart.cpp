// The applied formula objects of a canvas.
#include "objects/formulachart.h"

#include "legacykit.h"

namespace {
constexpr UINT kIndicatorName = 60366;  // "指标"
constexpr UINT kStrategyName = 60368;   // "策略名称"
constexpr UINT kShowMeName = 62650;     // "搜索"
constexpr UINT kPaintBarName = 62651;   // "强调"
}  // namespace

CFormulaChart::CFormulaChart(int nObjectKind, const _FORMULA_BASICINFO& formula) : m_nObjectKind(nObjectKind) {
  m_SelectFormula.name = formula.name;
  m_SelectFormula.kind = formula.kind;
  m_SelectFormula.path = formula.path;
}

CFormulaChart::~CFormulaChart() {
  while (!m_ToolList.IsEmpty()) delete m_ToolList.RemoveHead();
}

CString CFormulaChart::GetKindName(int nObjectKind) {
  switch (nObjectKind) {
    case FORMULA_OBJECT_INDICATOR: return legacykit::LoadResString(kIndicatorName);
    case FORMULA_OBJECT_STRATEGY:
    case FORMULA_OBJECT_SIMULATION: return legacykit::LoadResString(kStrategyName);
    case FORMULA_OBJECT_SHOWME: return legacykit::LoadResString(kShowMeName);
    case FORMULA_OBJECT_PAINTBAR: return legacykit::LoadResString(kPaintBarName);
    default: return CString();
  }
}

CString CFormulaChart::GetKindName() const { return GetKindName(m_nObjectKind); }

BOOL CFormulaChart::HasFormulaBody() {
  if (m_SelectFormula.data != nullptr) return TRUE;
  _FORMULA_BASICINFO copy;
  copy.name = m_SelectFormula.name;
  copy.kind = m_SelectFormula.kind;
  copy.path = m_SelectFormula.path;
  BOOL loaded = FALSE;
  try {
    loaded = LoadFormula(&copy, 0, 1) != 0;
  } catch (CTivException* e) {
    e->Delete();
  }
  CFormulaManager::DeleteFormulaPointer(&copy, FALSE);
  return loaded;
}

CSystem::CSystem(int nObjectKind, const _FORMULA_BASICINFO& formula) : CFormulaChart(nObjectKind, formula) {}
CSystem::~CSystem() = default;

int CSystem::GetPositionAt(int nIndex, int* pPosition) const {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_Positions.size())) return 0;
  if (pPosition) *pPosition = m_Positions[static_cast<size_t>(nIndex)];
  return 1;
}
