// The applied formula objects of a canvas.
#include "stratlab/objects/formulachart.h"

#include "stratlab/canvas/canvas.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "stratlab/objects/paintbar.h"
#include "stratlab/objects/profitchart.h"
#include "stratlab/objects/showme.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/subcanvas.h"
#include "stratengine/tradepage.h"

namespace {
constexpr UINT kIndicatorName = 60366;  // "指标"
constexpr UINT kStrategyName = 60368;   // "策略名称"
constexpr UINT kShowMeName = 62650;     // "搜索"
constexpr UINT kPaintBarName = 62651;   // "强调"
}  // namespace

CFormulaChart::CFormulaChart(int nObjectKind, const _FORMULA_BASICINFO& formula, CStock* pStock)
    : CChartObject(nObjectKind, pStock) {
  m_SelectFormula.name = formula.name;
  m_SelectFormula.kind = formula.kind;
  m_SelectFormula.path = formula.path;
}

CFormulaChart::~CFormulaChart() {
  while (!m_ToolList.IsEmpty()) delete m_ToolList.RemoveHead();
}

void CFormulaChart::TakeFormula(_FORMULA_BASICINFO& formula) {
  if (&formula == &m_SelectFormula) return;
  ReleaseShared();
  m_SelectFormula.name = formula.name;
  m_SelectFormula.kind = formula.kind;
  m_SelectFormula.path = formula.path;
  m_SelectFormula.securityFlags = formula.securityFlags;
  m_SelectFormula.data = formula.data;
  formula.data = nullptr;
}

void CFormulaChart::SetFormulaIdentity(const _FORMULA_BASICINFO& formula) {
  if (&formula == &m_SelectFormula) return;
  m_SelectFormula.name = formula.name;
  m_SelectFormula.kind = formula.kind;
  m_SelectFormula.path = formula.path;
}

int CFormulaChart::LoadFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) {
  if (pFormula) TakeFormula(*pFormula);
  CCanvas* canvas = GetCanvas();
  CompileFormula(canvas ? canvas->GetSafeHwnd() : nullptr);
  if (pPane) SetSubCanvas(pPane);
  return 1;
}

int CFormulaChart::ModifyCheckFormula() {
  if (m_SelectFormula.data == nullptr || m_SelectFormula.path.IsEmpty()) return 0;
  _FORMULA_BASICINFO fresh;
  fresh.name = m_SelectFormula.name;
  fresh.kind = m_SelectFormula.kind;
  fresh.path = m_SelectFormula.path;
  CExecuteLang* engine = nullptr;
  try {
    if (!CFormulaBase::LoadFormula(&fresh, 0, 1) || fresh.data == nullptr)
      AfxThrowGeneralTivException(TIVMSG_FORMULA_COMPILE, fresh.name);
    CCanvas* canvas = GetCanvas();
    engine = new CExecuteLang;
    if (!engine->ParseExecute(&fresh, 1, canvas ? canvas->GetSafeHwnd() : nullptr)) {
      ThrowParseExecuteLangErrorMsg(engine);
      AfxThrowGeneralTivException(TIVMSG_FORMULA_COMPILE, fresh.name);
    }
  } catch (...) {
    delete engine;
    CFormulaManager::DeleteFormulaPointer(&fresh, FALSE);
    throw;
  }
  TakeFormula(fresh);
  m_pExecuteLang = engine;
  return 1;
}

int CFormulaChart::NotifyStockDynamicListChange(int) {
  try {
    CCanvas* canvas = GetCanvas();
    CompileFormula(canvas ? canvas->GetSafeHwnd() : nullptr);
  } catch (CTivException* e) {
    e->Delete();
    return 0;
  }
  return 1;
}

void CFormulaChart::CompileFormula(HWND hOwner) {
  if (m_SelectFormula.data == nullptr || m_pExecuteLang != nullptr) return;
  auto* engine = new CExecuteLang;
  if (!engine->ParseExecute(&m_SelectFormula, 1, hOwner)) {
    try {
      ThrowParseExecuteLangErrorMsg(engine);
    } catch (...) {
      delete engine;
      throw;
    }
  }
  m_pExecuteLang = engine;
}

int CFormulaChart::GetPlotPosition(const _FORMULA_BASICINFO& formula) {
  if (formula.data == nullptr) return 0;
  switch (formula.kind) {
    case KIND_INDICATOR: return static_cast<const INDICATOR*>(formula.data)->scale.scaleMode;
    case KIND_SHOWME:
    case KIND_PAINTBAR: return static_cast<const SHOWME*>(formula.data)->scale.scaleMode;
    default: return 0;
  }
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

CString CFormulaChart::GetKindName() const { return GetKindName(GetObjectKind()); }

void CFormulaChart::GetCaptionText(LONGLONG, int, CString* pText) {
  if (pText == nullptr) return;
  pText->Empty();
  CCanvas* canvas = GetCanvas();
  const COLORREF back = canvas ? canvas->GetBackGroundColor() : 0xFFFFFF;
  const CString name = GetDisplayName();
  AddTipItem(static_cast<int>(m_crCaption), static_cast<int>(back), name.GetString(), name.GetLength(), pText);
}

int CFormulaChart::SetColor(COLORREF clr, CCanvas*) {
  if (clr == m_crCaption) return 0;
  m_crCaption = clr;
  return 1;
}

int CFormulaChart::GetPlotMinMax(double*, double*) { return 0; }

BOOL CFormulaChart::HasFormulaBody() {
  if (m_SelectFormula.data != nullptr) return TRUE;
  _FORMULA_BASICINFO copy;
  copy.name = m_SelectFormula.name;
  copy.kind = m_SelectFormula.kind;
  copy.path = m_SelectFormula.path;
  BOOL loaded = FALSE;
  try {
    loaded = CFormulaBase::LoadFormula(&copy, 0, 1) != 0;
  } catch (CTivException* e) {
    e->Delete();
  }
  CFormulaManager::DeleteFormulaPointer(&copy, FALSE);
  return loaded;
}

CSystem::CSystem(int nObjectKind, const _FORMULA_BASICINFO& formula, CStock* pStock)
    : CFormulaChart(nObjectKind, formula, pStock) {
  m_SysTradeInfo.Name = formula.name;
  m_SysTradeInfo.FilePath = formula.path;
}
CSystem::~CSystem() {
  if (m_pProfitChart) {
    m_pProfitChart->SetSubCanvas(nullptr);
    delete m_pProfitChart;
  }
  ResetAccountInfo();
  ::operator delete(m_SysTradeInfo.Setup.ExtInfo);
  m_SysTradeInfo.Setup.ExtInfo = nullptr;
}

int CSystem::LoadFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) {
  if (pFormula) {
    CExecuteLang* engine = m_pExecuteLang;
    m_pExecuteLang = nullptr;
    TakeFormula(*pFormula);
    m_pExecuteLang = engine;
  }
  if (pPane) SetSubCanvas(pPane);
  return 1;
}

CObject* CSystem::GetStockObject() { return m_pStock; }

CWnd* CSystem::GetMainWnd() { return GetCanvas(); }

void CSystem::SetExecuteLang(CExecuteLang* pExecuteLang, _FORMULA_BASICINFO*) {
  if (pExecuteLang == m_pExecuteLang) return;
  delete m_pExecuteLang;
  m_pExecuteLang = pExecuteLang;
}

int CSystem::GetPositionAt(int nIndex, int* pPosition) const {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_Positions.size())) return 0;
  if (pPosition) *pPosition = m_Positions[static_cast<size_t>(nIndex)];
  return 1;
}

void CSystem::GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) {
  if (m_bNoCaption) {
    if (pText) pText->Empty();
    return;
  }
  CFormulaChart::GetCaptionText(llStamp, nPosition, pText);
}

int CBPShowMe::GetPatternIndex(LONGLONG llStamp) const {
  const auto it = m_Patterns.find(llStamp);
  return it == m_Patterns.end() ? -1 : it->second;
}

CProfitChart::CProfitChart(CSystem* pSimulation, CStock* pStock)
    : CFormulaChart(FORMULA_OBJECT_PROFITCHART, _FORMULA_BASICINFO(), pStock), m_pSimulation(pSimulation) {
  if (pSimulation) m_SelectFormula.name = pSimulation->GetName();
}
