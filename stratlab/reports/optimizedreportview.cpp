// The pages of the optimisation report.
#include "stratlab/reports/optimizedreportview.h"

#include "basekit/tivexcept.h"
#include "formulaui/manager.h"
#include "stratengine/bases.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/graphs/optvalmanager.h"
#include "stratlab/graphs/simoptfileman.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/system.h"
#include "stratlab/reports/optimizedsimulationreport.h"

namespace {
constexpr UINT kGridId = 10000;
constexpr LPARAM kShowAll = 0x80, kShowBatches = 0x100;
}  // namespace

IMPLEMENT_DYNCREATE(COptimizedReportView, CView)

BEGIN_MESSAGE_MAP(COptimizedReportView, CView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE(WM_TIV_OPTIMIZE_UPDATE, &COptimizedReportView::OnOptimizeUpdate)
  ON_MESSAGE(WM_TIV_OPTGRID_SETUP, &COptimizedReportView::OnColumnsChanged)
  ON_MESSAGE(WM_TIV_OPTIMIZE_PIP, &COptimizedReportView::OnPip)
  ON_COMMAND(ID_OPTIMIZE_SEND_EXCEL, &COptimizedReportView::OnSendExcel)
  ON_COMMAND(ID_OPTIMIZE_APPLY_CHART, &COptimizedReportView::OnApplyChart)
END_MESSAGE_MAP()

COptimizedReportView::COptimizedReportView() = default;

COptimizedReportView::~COptimizedReportView() { FreeOptimizeDisplayRows(m_arrRows); }

COptimizedSimulationReport* COptimizedReportView::GetReportWindow() const {
  CWnd* tab = GetParent();
  return tab ? dynamic_cast<COptimizedSimulationReport*>(tab->GetParent()) : nullptr;
}

int COptimizedReportView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CView::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_grid.Create(this, CRect(0, 0, 0, 0), kGridId)) return -1;
  Refresh();
  return 0;
}

void COptimizedReportView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  if (m_grid.GetSafeHwnd()) m_grid.MoveWindow(0, 0, cx, cy);
}

void COptimizedReportView::OnDestroy() {
  CView::OnDestroy();
  ReleaseRows();
}

void COptimizedReportView::ReleaseRows() {
  FreeOptimizeDisplayRows(m_arrRows);
  if (m_grid.GetSafeHwnd()) m_grid.ResetGrid();
}

LRESULT COptimizedReportView::OnOptimizeUpdate(WPARAM, LPARAM lParam) {
  ReleaseRows();
  if (lParam & kShowAll) m_nMode = 1;
  if (lParam & kShowBatches) m_nMode = 2;
  Refresh();
  return 0;
}

LRESULT COptimizedReportView::OnColumnsChanged(WPARAM, LPARAM) {
  Refresh();
  return 0;
}

LRESULT COptimizedReportView::OnPip(WPARAM wParam, LPARAM) {
  m_bPip = wParam ? 1 : 0;
  m_grid.SetUsePriceUnit(m_bPip);
  m_grid.FillRows(m_arrRows);
  m_grid.Sort(FALSE);  // the rows stay in the order the user sorted them
  m_grid.RedrawAll();
  return 0;
}

void COptimizedReportView::Refresh() {
  if (m_grid.GetSafeHwnd() == nullptr) return;
  COptimizedSimulationReport* window = GetReportWindow();
  const OptimizeResultHeader* header = window ? window->GetResultHeader() : nullptr;
  const CPtrArray* results = window ? window->GetResultRows() : nullptr;
  if (header == nullptr || results == nullptr) {
    m_grid.SetupColumns(1);
    m_grid.RedrawAll();
    return;
  }
  const int p = CountOptimizeParameters(*header);
  m_grid.SetCodeRecord(&window->GetBasicData());
  m_grid.SetUsePriceUnit(m_bPip);
  m_grid.SetupColumns(p);
  int column = 0;
  for (INT_PTR i = 0; header->entries && i < header->entries->GetSize(); ++i) {
    const auto* entry = static_cast<const OptimizeInput*>(header->entries->GetAt(i));
    if (entry == nullptr || entry->name.IsEmpty() || column >= p) continue;
    m_grid.QuickSetCellType(column, -1, m_grid.m_nBtnTypeID);
    m_grid.QuickSetText(column++, -1, entry->name);
  }
  FreeOptimizeDisplayRows(m_arrRows);
  BuildOptimizeDisplayRows(*header, *results, m_nMode, window->GetDayCount(), m_arrRows);
  m_grid.FillRows(m_arrRows);  // the rows' cells come from the display rows
  m_grid.Sort(FALSE);
  if (m_grid.m_nCurRow < m_grid.GetNumberRows()) m_grid.SetCurrentRow(m_grid.m_nCurRow);
  m_grid.m_arrColWidths.RemoveAll();
  for (int c = 0; c < m_grid.GetNumberCols(); ++c) m_grid.m_arrColWidths.Add(static_cast<UINT>(m_grid.GetColWidth(c)));
  m_grid.RedrawAll();
}

void COptimizedReportView::ApplyRow(LONG nRow) {
  CUGCell cell;
  if (m_grid.GetCell(-1, nRow, &cell) != UG_SUCCESS) return;
  const auto* raw = reinterpret_cast<const OPTIMIZE_RAW_VALUES*>(cell.GetParam());
  COptimizedSimulationReport* window = GetReportWindow();
  CCanvas* canvas = window ? window->GetCanvas() : nullptr;
  CStock* stock = canvas ? canvas->GetMainStock() : nullptr;
  CSystem* system = stock ? stock->GetSystemChart() : nullptr;
  if (raw == nullptr || system == nullptr || window->GetResultHeader() == nullptr) return;
  _FORMULA_BASICINFO formula;
  CFormulaManager::CopyFormulaPointer(&formula, system->GetSelectFormula());
  try {  // the copy carries the formula's block; a descriptor without one is loaded from its file
    if (formula.data == nullptr) CStructManager::LoadFormula(&formula, CString(), 0, 1);
  } catch (CTivException* e) {
    e->Delete();
  }
  if (formula.data == nullptr) {
    CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
    return;
  }
  CPtrArray* inputs = CStructManager::GetFormulaInputPtr(&formula);
  for (int i = 0; inputs && i < raw->nCount && i < inputs->GetSize(); ++i) {
    auto* input = static_cast<FormulaInput*>(inputs->GetAt(i));
    if (input) input->value.Format("%f", raw->pValues[i]);
  }
  const _OPTINFO* stored = COptValManager::GetStore().GetItem(formula.name);
  CPtrArray* list = CStructManager::GetFormulaOptimizeArr(&formula);
  if (stored && stored->parameters && list && list->GetSize() > 0 && stored->parameters->GetSize() == list->GetSize()) {
    for (INT_PTR i = 0; i < list->GetSize(); ++i) {
      auto* to = static_cast<OptimizeInput*>(list->GetAt(i));
      const auto* from = static_cast<const OptimizeInput*>(stored->parameters->GetAt(i));
      if (to && from) *to = *from;
    }
    if (OptimizeKind* kind = CStructManager::GetOptimizeKind(&formula)) {
      kind->method = stored->kind[0];
      kind->value = stored->kind[1];
    }
  }
  canvas->ApplyOptimizeResult(&formula, nullptr, nullptr);
  CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
}

void COptimizedReportView::OnSendExcel() { m_grid.SendExcelData(); }

void COptimizedReportView::OnApplyChart() {
  const LONG row = m_grid.GetCurrentRow();
  if (m_grid.GetNumberRows() <= 0 || row < 0) return;
  ApplyRow(row);
  m_grid.MoveStar(row);
}
