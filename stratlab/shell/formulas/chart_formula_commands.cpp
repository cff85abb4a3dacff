// The chart frame's operations on the formulas of its canvases: the strategy list for the
// host, the check after a load, and the removal of applied formulas (command 33002).
#include <cstring>

#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/system.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/shell/formulas/chartformulas.h"
#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/removeformuladlg.h"
#include "stratengine/signals.h"
#include "stratlab/shell/chartview.h"

namespace {

// Strategies and ShowMe formulas come before indicators and PaintBar formulas in the list.
bool ListedFirst(int nKind) {
  return nKind == FORMULA_OBJECT_STRATEGY || nKind == FORMULA_OBJECT_SIMULATION || nKind == FORMULA_OBJECT_SHOWME;
}

// Appends one group of one canvas's formulas to items; the caller owns the new entries. Objects
// that aren't CFormulaChart are skipped.
void AddRemovalEntries(CCanvas* pCanvas, bool bFirstGroup, CPtrArray& items) {
  CObList* objects = pCanvas->GetFormulaObjects();
  for (POSITION pos = objects->GetHeadPosition(); pos;) {
    auto* formula = dynamic_cast<CFormulaChart*>(objects->GetNext(pos));
    if (formula == nullptr || ListedFirst(formula->GetObjectKind()) != bFirstGroup) continue;
    bool listed = false;
    for (INT_PTR i = 0; i < items.GetSize() && !listed; ++i) {
      const auto* item = static_cast<const REMOVE_FORMULA_ITEM*>(items[i]);
      // A name is listed once per canvas: "MA" applied twice on one canvas gives one row, but on
      // two canvases it gives two, because the window differs.
      listed = item->hWnd == pCanvas->GetSafeHwnd() && item->name == formula->GetName();
    }
    if (listed) continue;
    auto* item = new REMOVE_FORMULA_ITEM;
    item->kind = formula->GetObjectKind();
    item->hWnd = pCanvas->GetSafeHwnd();
    item->name = formula->GetName();
    item->text = formula->GetFormulaPath();
    items.Add(item);
  }
}

}  // namespace

// Adds one new entry per canvas that has a strategy, a main stock and trade info; other canvases
// are passed over. Whoever holds the array must free each entry and its Sequences array. In other
// chart modes the array is left as it was.
void CStratlabChart::GetSystemInfo(CPtrArray* pArray) {
  if (pArray == nullptr || (m_nChartMode != CHARTMODE_REALTIME && m_nChartMode != CHARTMODE_SYNTHETIC)) return;
  for (POSITION pos = m_CanvasList.GetHeadPosition(); pos;) {
    auto* canvas = static_cast<CCanvas*>(m_CanvasList.GetNext(pos));
    CSystem* system = canvas->GetSystemObject();
    CStockBase* stock = canvas->GetMainStockObject();
    if (system == nullptr || stock == nullptr) continue;
    const SYSTRADE_INFO* info = system->GetSysTradeInfo();
    if (info == nullptr) continue;
    const SYSTRADE_SETUP& setup = info->Setup;
    auto* entry = new SYSTEM_MONITOR_INFO;
    entry->Excute = setup.Excute;
    entry->MultiAccount = setup.MultiAccount;
    entry->OpenContracts = system->GetOpenContract();
    entry->Start = setup.Start;
    entry->EnterPrice = setup.EnterPrice;
    entry->ExitPrice = setup.ExitPrice;
    entry->Host = m_pHost;
    entry->ExtInfo = setup.ExtInfo;
    entry->Window = canvas->GetSafeHwnd();
    // Copies exactly the size of the destination and adds no terminator, so shortCode must be at
    // least as large as Code.
    std::memcpy(entry->Code, info->CodeInfo.shortCode, sizeof entry->Code);
    entry->SymbolName = stock->GetStockName();
    entry->PeriodText = stock->GetPeriodString();
    entry->StrategyName = info->Name;
    // Only a single-account setup names an account, taken from the head of its list; otherwise the
    // account fields keep their initial values.
    if (setup.MultiAccount == 0 && setup.AccountList != nullptr && setup.AccountList->GetSize() > 0) {
      const auto* account = static_cast<const M_ACCOUNT_INFO*>(setup.AccountList->GetAt(0));
      entry->AccountNumber = account->Number;
      entry->AccountName = account->AccountName;
    }
    entry->SignalKey = setup.SignalKey;
    entry->Sequences = new CPtrArray;
    system->CopySignalSeqCore(entry->Sequences);
    pArray->Add(entry);
  }
}

// m_nLoaded stays 0 while the first canvas is activated and the formulas are checked, and becomes
// 1 only after both.
void CStratlabChart::CheckLoadedChart() {
  m_nLoaded = 0;
  if (!m_CanvasList.IsEmpty()) {
    auto* first = static_cast<CCanvas*>(m_CanvasList.GetHead());
    if (CCanvasViewWnd* view = first->GetViewWnd()) SetActiveCanvas(view, FALSE);
  }
  // CheckLoadedFormulas takes a list of charts, so this one is wrapped alone; CPtrArray doesn't
  // delete what it points to.
  CPtrArray self;
  self.Add(this);
  stratlab::formulas::CheckLoadedFormulas(self);
  m_nLoaded = 1;
}

INT_PTR CStratlabChart::RunRemoveFormulaDialog(CRemoveFormulaDlg& dialog) { return dialog.DoModal(); }

void CStratlabChart::OnRemoveFormulas() {
  // Without apply-to-all, the active canvas handles the command itself and this dialog never
  // opens; with no active canvas nothing happens.
  if (!m_nApplyToAll) {
    if (CCanvas* canvas = GetActiveCanvas()) canvas->SendMessage(WM_COMMAND, kCommandRemoveFormulas, 0);
    return;
  }
  CPtrArray items;
  // Two passes over all canvases put the whole first group ahead of the second. If canvases A and
  // B both hold strategy S and indicator I, the rows are S(A), S(B), I(A), I(B).
  for (bool firstGroup : {true, false})
    for (POSITION pos = m_CanvasList.GetHeadPosition(); pos;)
      AddRemovalEntries(static_cast<CCanvas*>(m_CanvasList.GetNext(pos)), firstGroup, items);
  // The dialog leaves the ticked entries in the list; with apply-to-all each leaves every
  // canvas of the chart.
  CRemoveFormulaDlg dialog(&items, this);
  if (RunRemoveFormulaDialog(dialog) == IDOK) {
    bool removed = false;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
      const auto* item = static_cast<const REMOVE_FORMULA_ITEM*>(items[i]);
      for (POSITION pos = m_CanvasList.GetHeadPosition(); pos;) {
        auto* canvas = static_cast<CCanvas*>(m_CanvasList.GetNext(pos));
        // Matching goes by formula path and ignores the row's hWnd, so one ticked row is tried on
        // every canvas. Only canvases that lost something recalculate.
        if (canvas->RemoveFormula(item->text)) {
          canvas->RecalcFormulas();
          removed = true;
        }
      }
    }
    // The chart is marked modified and its active view set again once, after all removals, and not
    // at all if nothing was removed.
    if (removed) {
      SetModified(1);
      if (m_pActiveView != nullptr) SetActiveCanvas(m_pActiveView, FALSE);
    }
  }
  // Runs after OK and cancel alike, and frees only the entries still listed, so the dialog has to
  // delete those it takes out.
  for (INT_PTR i = 0; i < items.GetSize(); ++i) delete static_cast<REMOVE_FORMULA_ITEM*>(items[i]);
}
