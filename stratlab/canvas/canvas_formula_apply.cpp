// Formulas coming onto a canvas: the apply commands and the open-formula dialog, the
// insertion of indicators, ShowMe and PaintBar objects with the optional preview sheet, the
// hand-over of strategies, and the canvas's answers to formula files that changed.
#include <algorithm>
#include <cstring>
#include <vector>

#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/system.h"
#include "formulaui/dialogs.h"
#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/shell/formulatrees.h"
#include "stratlab/shell/sidebar.h"
#include "stratengine/formulachoice.h"
#include "stratengine/settings.h"
#include "stratlab/shell/chartview.h"

namespace {

constexpr char kCanvasSettingsFile[] = ".\\TivCanvas.ini";
constexpr char kPreviewSection[] = "Preview_Sec";
// The host limit bits of the formula kinds.
constexpr unsigned kLimitShowMe = 0x2;
constexpr unsigned kLimitPaintBar = 0x4;
constexpr unsigned kLimitStrategy = 0x8;

// A null key means the kind has no preview, and ShowFormulaPropertySheet then accepts the formula
// without opening a sheet.
const char* PreviewKey(int nFormulaKind) {
  switch (nFormulaKind) {
    case KIND_INDICATOR: return "Prev_indicator_dlg";
    case KIND_SHOWME: return "Preview_ShowMe";
    case KIND_PAINTBAR: return "Preview_PaintBar";
    default: return nullptr;
  }
}

// Anything that is neither ShowMe nor PaintBar counts as an indicator. Strategies must not come
// this way; ApplyUserFormula sends them elsewhere.
int ObjectKindOfFormula(int nFormulaKind) {
  if (nFormulaKind == KIND_SHOWME) return FORMULA_OBJECT_SHOWME;
  if (nFormulaKind == KIND_PAINTBAR) return FORMULA_OBJECT_PAINTBAR;
  return FORMULA_OBJECT_INDICATOR;
}

// A set bit forbids the kind on this host. Kinds without a bit give 0, which matches no limit.
unsigned LimitBitOfKind(int nObjectKind) {
  switch (nObjectKind) {
    case FORMULA_OBJECT_INDICATOR: return 0x1;
    case FORMULA_OBJECT_SHOWME: return kLimitShowMe;
    case FORMULA_OBJECT_PAINTBAR: return kLimitPaintBar;
    case FORMULA_OBJECT_STRATEGY: return kLimitStrategy;
    default: return 0;
  }
}

// Ignores letter case but nothing else: two spellings of one path, such as a relative and a full
// one, count as different formulas.
bool SamePath(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

// Deletes the exception, unlike ShowError in the form operations, so the caller must not touch it
// afterwards.
void ShowEngineError(CWnd* pOwner, CTivException* e) {
  legacykit::ScreenMsgBox(5, 0, pOwner, MB_OK | MB_ICONERROR, e->GetErrorMessage());
  e->Delete();
}

}  // namespace

CString CCanvas::GetUserIdentity() {
  const TIV_USERINFO* info = GetTivUserInfo();
  // The length is bounded by the field, so an id that fills it without a closing zero is read
  // correctly. Padding goes too: "abc   " becomes "abc".
  CString id(info->userId, static_cast<int>(strnlen(info->userId, sizeof info->userId)));
  id.TrimRight();
  return id;
}

// ---- Apply commands ----

void CCanvas::ApplyFormulaCommand(int nKind, int bOpenDialog, const _SELECTFORMULA* pPreset, int bThroughFrame) {
  const CString user = GetUserIdentity();
  _SELECTFORMULA selection;
  // The preset fills the selection first, and a choice made in the dialog replaces it. A cancelled
  // dialog ends the command with nothing applied.
  if (pPreset) selection = *pPreset;
  if (bOpenDialog && OpenFormulaDialog(nKind, &selection, user) != 1) return;
  if (bThroughFrame && ApplyFormulaThroughFrame(selection, user)) return;
  ApplyFormulaSelection(selection, user);
}

// Returns 1 when the frame's canvases have been served, which keeps the caller from applying the
// formula here a second time; 0 leaves it to this canvas alone. ApplyFormulaSelection is called
// directly, so the dialog is not opened again for each canvas.
int CCanvas::ApplyFormulaThroughFrame(const _SELECTFORMULA& selection, const CString& strUser) {
  if (m_pFrame == nullptr || !m_pFrame->GetApplyToAll() || m_pFrame->GetCanvasCount() < 2) return 0;
  CObList* canvases = m_pFrame->GetCanvasList();
  for (POSITION pos = canvases->GetHeadPosition(); pos;)
    static_cast<CCanvas*>(canvases->GetNext(pos))->ApplyFormulaSelection(selection, strUser);
  return 1;
}

INT_PTR CCanvas::RunOpenFormulaDialog(COpenSystemMainDlg& dialog, _SELECTFORMULA* pSelection) {
  // Every way out other than OK becomes IDCANCEL, and the selection is then left unwritten.
  if (dialog.DoModal() != IDOK) return IDCANCEL;
  dialog.GetSelectedFormulaInfo(pSelection);
  return IDOK;
}

int CCanvas::OpenFormulaDialog(int nKind, _SELECTFORMULA* pSelection, const CString& strUser) {
  // The two lists of each kind in the shared block: first and second.
  static const int kLists[4][2] = {{5, 0}, {8, 3}, {6, 1}, {7, 2}};
  // Values out of range move to the nearest kind, so 7 is treated as 3 and the table is never read
  // past its end. Kind 1 takes lists 8 and 3 of the shared block.
  const int kind = std::clamp(nKind, 0, 3);
  MarketFormulaLists* block = sidebar::SharedMarketFormulaLists();
  CPtrArray* first = block ? block->lists[kLists[kind][0]] : nullptr;
  CPtrArray* second = block ? block->lists[kLists[kind][1]] : nullptr;
  COpenSystemMainDlg dialog(strUser, static_cast<FormulaSelect>(kind), first, second, this, GetLimitAbility(), 0);
  if (m_pFrame == nullptr || m_pFrame->GetChartMode() != 0) dialog.SetExPopMode();
  // Collected in a local first, so a cancelled dialog leaves the caller's selection as it was.
  _SELECTFORMULA chosen;
  if (RunOpenFormulaDialog(dialog, &chosen) != IDOK) return 0;
  if (pSelection) *pSelection = chosen;
  return 1;
}

void CCanvas::ApplyFormulaSelection(const _SELECTFORMULA& selection, const CString&) {
  // Carries only name, kind and path. The body is loaded later from the path, in
  // ShowFormulaPropertySheet.
  _FORMULA_BASICINFO formula;
  formula.name = selection.name;
  formula.kind = selection.kind;
  formula.path = selection.path;
  ApplyUserFormula(formula);
}

// Signals and strategies share one path with their settings; the three drawing kinds become chart
// objects. A formula of another kind is ignored.
void CCanvas::ApplyUserFormula(_FORMULA_BASICINFO& formula) {
  switch (formula.kind) {
    case KIND_SIGNAL:
    case KIND_STRATEGY: ApplySystemWithSettings(formula); break;
    case KIND_INDICATOR:
    case KIND_SHOWME:
    case KIND_PAINTBAR: InsertFormulaObject(formula, 1, '0'); break;
    default: break;
  }
}

// The two groups differ only in the last argument. With 1 the formula goes to every canvas of the
// frame, provided the frame applies to all and holds at least two; otherwise it lands here alone.
void CCanvas::OnApplyFormulaCommand(UINT nID) {
  switch (nID) {
    case ID_APPLY_INDICATOR_ALL: ApplyFormulaCommand(FORMULA_SELECT_INDICATOR, 1, nullptr, 1); break;
    case ID_APPLY_SHOWME_ALL: ApplyFormulaCommand(FORMULA_SELECT_SHOWME, 1, nullptr, 1); break;
    case ID_APPLY_PAINTBAR_ALL: ApplyFormulaCommand(FORMULA_SELECT_PAINTBAR, 1, nullptr, 1); break;
    case ID_APPLY_STRATEGY_ALL: ApplyFormulaCommand(FORMULA_SELECT_STRATEGY, 1, nullptr, 1); break;
    case ID_APPLY_INDICATOR: ApplyFormulaCommand(FORMULA_SELECT_INDICATOR, 1, nullptr, 0); break;
    case ID_APPLY_SHOWME: ApplyFormulaCommand(FORMULA_SELECT_SHOWME, 1, nullptr, 0); break;
    case ID_APPLY_PAINTBAR: ApplyFormulaCommand(FORMULA_SELECT_PAINTBAR, 1, nullptr, 0); break;
    case ID_APPLY_STRATEGY: ApplyFormulaCommand(FORMULA_SELECT_STRATEGY, 1, nullptr, 0); break;
    default: break;
  }
}

void CCanvas::OnUpdateApplyFormulaCommand(CCmdUI* pCmdUI) {
  // Nothing can be applied without a main stock or while a response is awaited. The cases below
  // only narrow this, and the strategy commands are also off while an optimisation is present.
  BOOL enable = m_pMainStock != nullptr && GetResponseWaitMode() == 0;
  const unsigned limits = GetLimitAbility();
  switch (pCmdUI->m_nID) {
    case ID_APPLY_SHOWME_ALL:
    case ID_APPLY_SHOWME: enable = enable && !(limits & kLimitShowMe); break;
    case ID_APPLY_PAINTBAR_ALL:
    case ID_APPLY_PAINTBAR: enable = enable && !(limits & kLimitPaintBar); break;
    case ID_APPLY_STRATEGY_ALL:
    case ID_APPLY_STRATEGY: enable = enable && !(limits & kLimitStrategy) && !HasSimOptCalc(); break;
    default: break;
  }
  pCmdUI->Enable(enable);
}

// ---- Insertion ----

INT_PTR CCanvas::RunFormulaPropertySheet(CFormulaPropertySheet& sheet) { return sheet.DoModal(); }

// Returns 1 when the insertion may go on and 0 when it must stop, be it for a failed load or a
// cancelled sheet. A formula that already has its data is not loaded again.
int CCanvas::ShowFormulaPropertySheet(CWnd* pParent, _FORMULA_BASICINFO* pFormula, int bPreview, int) {
  if (pFormula == nullptr) return 0;
  try {
    if (pFormula->data == nullptr && !CFormulaBase::LoadFormula(pFormula, 0, 1)) return 0;
  } catch (CTivException* e) {
    ShowEngineError(this, e);
    return 0;
  }
  if (!bPreview) return 1;
  const char* key = PreviewKey(pFormula->kind);
  // The sheet is opt-in: a missing file or key reads as 0, and the formula is accepted as loaded.
  if (key == nullptr || ::GetPrivateProfileInt(kPreviewSection, key, 0, kCanvasSettingsFile) == 0) return 1;
  CFormulaPropertySheet sheet(pFormula, 0, 0, 0, pParent);
  if (RunFormulaPropertySheet(sheet) != IDOK) {
    CFormulaManager::DeleteFormulaPointer(pFormula, FALSE);
    return 0;
  }
  _FORMULA_BASICINFO edited;
  CFormulaManager::CopyFormulaPointer(&edited, sheet.GetFormulaInfo());
  // The old data is freed before the edited data takes its place. Clearing edited.data then leaves
  // pFormula as the single owner, so the block is not freed twice.
  CFormulaManager::DeleteFormulaPointer(pFormula, FALSE);
  pFormula->data = edited.data;
  edited.data = nullptr;
  return 1;
}

CFormulaChart* CCanvas::InsertFormulaObject(_FORMULA_BASICINFO& formula, int bPreview, char chOption) {
  BeginWaitCursor();
  // Its destructor ends the wait cursor on each of the returns below, and also if an exception
  // passes through.
  struct WaitEnd {
    CWnd* wnd;
    ~WaitEnd() { wnd->EndWaitCursor(); }
  } waitEnd{this};
  if (m_pMainStock == nullptr) return nullptr;
  const int kind = ObjectKindOfFormula(formula.kind);
  // Works on a copy, so edits made in the sheet do not reach the caller's formula.
  _FORMULA_BASICINFO own;
  own.name = formula.name;
  own.kind = formula.kind;
  own.path = formula.path;
  // A formula without a body is loaded and may be previewed. One that brings its body is copied as
  // it is, and no sheet opens even with bPreview set.
  if (formula.data == nullptr) {
    if (!ShowFormulaPropertySheet(this, &own, bPreview, 0)) return nullptr;
  } else if (CFormulaManager::CopyFormulaPointer(&own, &formula) == 0 && own.data == nullptr) {
    return nullptr;
  }
  CChartObject* priceChart = m_pMainStock->GetPriceChart();
  CSubCanvas* pricePane = priceChart ? priceChart->GetSubCanvas() : nullptr;
  CSubCanvas* added = nullptr;
  CFormulaChart* object = nullptr;
  try {
    // ShowMe and PaintBar objects are drawn in the price pane, as are indicators with plot
    // position 3. Another indicator gets a new pane, and added remembers it.
    if (kind != FORMULA_OBJECT_INDICATOR || CFormulaChart::GetPlotPosition(own) == 3) {
      object = m_pMainStock->AddFormulaChart(kind, nullptr, pricePane, &own, 0, nullptr, 0, chOption);
    } else {
      added = AddSubCanvas();
      object = m_pMainStock->AddFormulaChart(FORMULA_OBJECT_INDICATOR, nullptr, added, &own, 0, nullptr, 0, chOption);
    }
  } catch (CTivException* e) {
    // Without this the failed insertion would leave an empty pane. The price pane is not at risk,
    // because added is set only for a new one.
    if (added) RemoveSubCanvas(added);
    CFormulaManager::DeleteFormulaPointer(&own, FALSE);
    ShowEngineError(this, e);
    return nullptr;
  }
  CFormulaManager::DeleteFormulaPointer(&own, FALSE);
  // The same clean-up for an insertion that fails without an exception.
  if (object == nullptr && added) RemoveSubCanvas(added);
  SetRecalcFlag(1);
  m_pSelectObject = nullptr;
  RedrawAll();
  BuildSeriesInfoText();
  return object;
}

// ---- Panes for new objects ----

CSubCanvas* CCanvas::GetInsertSubCanvas(int nMode, int nIndex) {
  switch (nMode) {
    case 1: return InsertSubCanvas(nIndex, 0);
    case 2: {
      CSubCanvas* pane = GetSubCanvasAt(nIndex);
      if (pane == nullptr) AfxThrowInvalidArgException();
      return pane;
    }
    case 3:
    case 4: return InsertSubCanvas(nIndex, 1);
    default: return AddSubCanvas();
  }
}

int CCanvas::RemoveSubCanvas(CSubCanvas* pPane) {
  // A null pane or one that is not in this canvas's list gives 0 and is not deleted.
  POSITION pos = pPane ? m_SubCanvasList.Find(pPane) : nullptr;
  if (pos == nullptr) return 0;
  m_SubCanvasList.RemoveAt(pos);
  // A selected object in this pane must be let go before the delete, or the selection would point
  // into a pane that is gone. The shares are reset last, when only the remaining panes are in the
  // list.
  if (m_pSelectObject && m_pSelectObject->GetSubCanvas() == pPane) m_pSelectObject = nullptr;
  delete pPane;
  ResetPaneShares(0, 0);
  return 1;
}

// ---- Formula notices ----

int CCanvas::ReloadFormulaCharts(LPCSTR lpszPath) {
  int used = 0;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    CObList* formulas = static_cast<CStock*>(m_StockList.GetNext(pos))->GetFormulaChartObjectList();
    for (POSITION at = formulas->GetHeadPosition(); at;) {
      auto* formula = dynamic_cast<CFormulaChart*>(formulas->GetNext(at));
      if (formula == nullptr || !SamePath(formula->GetFormulaPath(), lpszPath)) continue;
      formula->Reapply();
      formula->NotifyStockDynamicListChange(0);
      used = 1;
    }
  }
  return used;
}

int CCanvas::OnFormulaModified(int nKind, LPCSTR lpszPath) {
  int used = 0;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;)
    used |= static_cast<CStock*>(m_StockList.GetNext(pos))->OnFormulaChanged(nKind, lpszPath);
  return used;
}

int CCanvas::OnFormulaRenamed(LPCSTR lpszOld, LPCSTR lpszNew) {
  int used = 0;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;)
    used |= static_cast<CStock*>(m_StockList.GetNext(pos))->RenameFormulaPath(lpszOld, lpszNew);
  return used;
}

// Works in two passes: it groups the objects by formula file, then decides once per file. A kind
// of -1 takes all kinds. Errors give 0, success gives 1.
int CCanvas::ReloadFormulasOfKind(int nKind) {
  std::vector<CFormulaChart*> firsts;
  std::vector<std::vector<CFormulaChart*>> groups;
  try {
    for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
      CObList* formulas = static_cast<CStock*>(m_StockList.GetNext(pos))->GetFormulaChartObjectList();
      for (POSITION at = formulas->GetHeadPosition(); at;) {
        auto* formula = dynamic_cast<CFormulaChart*>(formulas->GetNext(at));
        if (formula == nullptr || (nKind != -1 && formula->GetObjectKind() != nKind)) continue;
        // Looks for a group with the same path; firsts and groups share their index. Objects with
        // the paths "a.f", "b.f" and "A.f" give two groups, the first holding two objects.
        size_t i = 0;
        while (i < firsts.size() && !SamePath(firsts[i]->GetFormulaPath(), formula->GetFormulaPath())) ++i;
        if (i == firsts.size()) {
          firsts.push_back(formula);
          groups.emplace_back();
        }
        groups[i].push_back(formula);
      }
    }
  } catch (const std::bad_alloc&) {
    legacykit::AfxThrowMemoryTivException();
  }
  const unsigned limits = GetLimitAbility();
  try {
    for (size_t i = 0; i < firsts.size(); ++i) {
      CFormulaChart* first = firsts[i];
      const CString path = first->GetFormulaPath();
      const int kind = first->GetObjectKind();
      // A kind the host forbids is not reloaded; its stocks are only told that the formula
      // changed.
      if (limits != 0 && (limits & LimitBitOfKind(kind))) {
        OnFormulaModified(kind, path);
        continue;
      }
      if (auto* system = dynamic_cast<CSystem*>(first)) {
        // A strategy in signal mode 1 or 2 keeps its formula as it is, so no reload reaches it in
        // that state.
        const int signalMode = system->GetSysTradeInfo()->RunState[1];
        if (signalMode == 1 || signalMode == 2) {
          OnFormulaModified(kind, path);
          continue;
        }
      }
      bool reloaded = true;
      // Objects that still have a body are left alone. One failure does not end the loop, so the
      // others in the group still get theirs, but the group as a whole then counts as not
      // reloaded.
      for (CFormulaChart* formula : groups[i])
        if (!formula->HasFormulaBody() && !formula->ReloadFormula(path)) reloaded = false;
      if (!reloaded) {
        OnFormulaModified(kind, path);
        continue;
      }
      // Read after the reload, and the first object speaks for its whole group. State 1 applies
      // the formula again, states 2 to 5 pass on the change notice, and other states need nothing.
      const int state = first->GetChartInfoState();
      if (state == 1)
        ReloadFormulaCharts(path);
      else if (state >= 2 && state <= 5)
        OnFormulaModified(kind, path);
    }
  } catch (CTivException* e) {
    // The first engine error ends the pass: the groups not yet reached stay as they are.
    ShowEngineError(this, e);
    return 0;
  }
  return 1;
}

// Returns the first match in stock order, or null. Unlike paths, names are compared with their
// letter case.
CFormulaChart* CCanvas::FindFormulaObjectByName(int nKind, LPCSTR lpszName) {
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    CObList* formulas = static_cast<CStock*>(m_StockList.GetNext(pos))->GetFormulaChartObjectList();
    for (POSITION at = formulas->GetHeadPosition(); at;) {
      auto* formula = dynamic_cast<CFormulaChart*>(formulas->GetNext(at));
      if (formula && formula->GetObjectKind() == nKind && formula->GetDisplayName() == lpszName) return formula;
    }
  }
  return nullptr;
}

int CCanvas::RemoveFormulaObjectsByName(int nKind, LPCSTR lpszName) {
  int removed = 0;
  // Each removal changes the lists, so the search starts afresh every time. A removal that fails
  // must end the loop, since the same object would be found again without end.
  while (CFormulaChart* formula = FindFormulaObjectByName(nKind, lpszName)) {
    if (!RemoveFormulaObject(formula)) break;
    removed = 1;
  }
  return removed;
}
