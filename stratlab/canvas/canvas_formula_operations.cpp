// The canvas's applied formulas: what the chart-wide formula operations do on one canvas.
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/system.h"

#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"

namespace {

// Finds the canvas's formula objects by path, ignoring case, and removes, renames, changes or
// reapplies them. The path operations walk m_FormulaObjects and return 1 once at least one formula
// matched, otherwise 0. Ownership decides how an object goes away: HolderOf tells whether a series
// keeps it in its own list, in which case that series disposes of it, and the canvas deletes the
// others itself, on removal and on the final clean-up.
CFormulaChart* AsFormula(CObject* pObject) { return dynamic_cast<CFormulaChart*>(pObject); }

bool SamePath(const CString& a, LPCSTR b) { return b != nullptr && a.CompareNoCase(b) == 0; }

// The series that holds the object in its formula list, or null for one the canvas owns.
CStock* HolderOf(CFormulaChart* pObject) {
  CStock* stock = pObject ? pObject->GetStock() : nullptr;
  // Having a series is not enough: a formula can point to a stock that does not list it, and then
  // it counts as the canvas's own.
  return stock && stock->GetFormulaChartObjectList()->Find(pObject) ? stock : nullptr;
}

}  // namespace

void CCanvas::AddFormulaObject(CFormulaChart* pObject) {
  // The search keeps an object from being listed twice, which would make FreeFormulaObjects delete
  // a canvas-owned one twice.
  if (pObject != nullptr && m_FormulaObjects.Find(pObject) == nullptr) m_FormulaObjects.AddTail(pObject);
}

CSystem* CCanvas::GetSystemObject() {
  for (POSITION pos = m_FormulaObjects.GetHeadPosition(); pos;)
    if (auto* system = dynamic_cast<CSystem*>(m_FormulaObjects.GetNext(pos))) return system;
  return m_pMainStock ? m_pMainStock->GetSystemChart() : nullptr;
}

int CCanvas::RemoveFormula(LPCSTR lpszPath) {
  int changed = 0;
  for (POSITION pos = m_FormulaObjects.GetHeadPosition(); pos;) {
    // GetNext moves pos on before the entry goes, so taking out the node at the saved position
    // leaves the walk intact.
    const POSITION at = pos;
    CFormulaChart* formula = AsFormula(m_FormulaObjects.GetNext(pos));
    if (formula == nullptr || !SamePath(formula->GetFormulaPath(), lpszPath)) continue;
    changed = 1;
    if (CStock* stock = HolderOf(formula)) {
      if (m_pSelectObject == formula) m_pSelectObject = nullptr;
      stock->RemoveFormulaChartEx(formula);  // leaves this list too
      continue;
    }
    m_FormulaObjects.RemoveAt(at);
    delete formula;
  }
  return changed;
}

int CCanvas::RenameFormula(LPCSTR lpszOldPath, LPCSTR lpszNewPath) {
  int changed = 0;
  for (POSITION pos = m_FormulaObjects.GetHeadPosition(); pos;) {
    CFormulaChart* formula = AsFormula(m_FormulaObjects.GetNext(pos));
    if (formula == nullptr || !SamePath(formula->GetFormulaPath(), lpszOldPath)) continue;
    formula->RenamePath(lpszNewPath);
    changed = 1;
  }
  return changed;
}

int CCanvas::ModifyFormula(LPCSTR lpszPath, LPCSTR lpszNewInfo) {
  int changed = 0;
  for (POSITION pos = m_FormulaObjects.GetHeadPosition(); pos;) {
    CFormulaChart* formula = AsFormula(m_FormulaObjects.GetNext(pos));
    if (formula == nullptr || !SamePath(formula->GetFormulaPath(), lpszPath)) continue;
    formula->ModifyChartInfo(lpszNewInfo);
    changed = 1;
  }
  return changed;
}

int CCanvas::ReloadUserFunctionFormulas() {
  int reloaded = 0;
  for (POSITION pos = m_FormulaObjects.GetHeadPosition(); pos;) {
    CFormulaChart* formula = AsFormula(m_FormulaObjects.GetNext(pos));
    if (formula == nullptr || formula->GetFormulaPath().IsEmpty()) continue;
    CStringList* functions = formula->GetUserFunctionList();
    if (functions == nullptr || functions->IsEmpty()) continue;
    // The handler sits inside the loop, so a formula that fails to reapply shows its message and
    // the next ones still get their turn.
    try {
      formula->Reapply();
      reloaded = 1;
    } catch (CTivException* e) {
      legacykit::ScreenMsgBox(5, 0, this, MB_OK | MB_ICONERROR, e->GetErrorMessage());
      e->Delete();
    }
  }
  return reloaded;
}

void CCanvas::RecalcFormulas() { RedrawAll(); }

void CCanvas::SuspendRealtime(int bSuspend) { SetThreadSuspendMode(bSuspend ? 1 : 0); }

void CCanvas::FreeFormulaObjects() {
  // The series delete their own objects.
  for (POSITION pos = m_FormulaObjects.GetHeadPosition(); pos;) {
    // HolderOf reads the formula's series, so this must run while the series still exist.
    CFormulaChart* formula = AsFormula(m_FormulaObjects.GetNext(pos));
    if (!HolderOf(formula)) delete formula;
  }
  m_FormulaObjects.RemoveAll();
}
