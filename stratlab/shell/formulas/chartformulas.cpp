// Operations on the applied formulas of the canvases of many chart frames.
#include "stratlab/shell/formulas/chartformulas.h"
#include "stratlab/objects/system.h"

#include "basekit/tivexcept.h"
#include "stratlab/canvas/canvas.h"
#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratengine/main.h"
#include "stratlab/shell/chartview.h"

namespace stratlab::formulas {

namespace {

constexpr UINT kMsgChanged = 42090;     // question: re-apply (yes) or remove (no)
constexpr UINT kMsgDeleted = 42091;
constexpr UINT kMsgUnreadable = 42092;
constexpr int kCheckedKinds[] = {FORMULA_OBJECT_INDICATOR, FORMULA_OBJECT_STRATEGY, FORMULA_OBJECT_SIMULATION,
                                 FORMULA_OBJECT_SHOWME, FORMULA_OBJECT_PAINTBAR};

bool SamePath(const CString& a, LPCSTR b) { return b != nullptr && a.CompareNoCase(b) == 0; }

// The ability bit that forbids a kind; 0 for a kind no bit forbids.
unsigned ForbiddingBit(int nKind) {
  switch (nKind) {
    case FORMULA_OBJECT_INDICATOR: return 0x1;
    case FORMULA_OBJECT_SHOWME: return 0x2;
    case FORMULA_OBJECT_PAINTBAR: return 0x4;
    case FORMULA_OBJECT_STRATEGY: return 0x8;
    default: return 0;
  }
}

CWnd* MessageOwner(const CPtrArray& frames) {
  return frames.GetSize() > 0 ? static_cast<CWnd*>(static_cast<CStratlabChart*>(frames[0])) : nullptr;
}

int Show(const CPtrArray& frames, UINT nMessage, const CFormulaChart* pFormula, UINT nStyle) {
  return DisplayMsg(MessageOwner(frames), nMessage, pFormula->GetKindName(), pFormula->GetName(), nStyle);
}

void ShowError(CWnd* pOwner, CTivException* e) {
  legacykit::ScreenMsgBox(5, 0, pOwner, MB_OK | MB_ICONERROR, e->GetErrorMessage());
}

// The frames whose canvases carry the formula are marked modified.
void MarkChanged(CCanvas* pCanvas) {
  if (CStratlabChart* frame = pCanvas->GetFrame()) frame->SetModified(1);
}

// The stored password of every account of the entry list asked from the host and kept; TRUE
// when every account has one.
BOOL TakeStoredPasswords(CIFSystemChart* pHost, CPtrArray* pAccounts) {
  if (pAccounts == nullptr || pAccounts->GetSize() == 0) return FALSE;
  BOOL all = TRUE;
  for (INT_PTR i = 0; i < pAccounts->GetSize(); ++i) {
    auto* account = static_cast<M_ACCOUNT_INFO*>(pAccounts->GetAt(i));
    if (account == nullptr) continue;
    CString password;
    if (pHost != nullptr) pHost->TivGetAccountPassword(account->Number, password);
    if (password.IsEmpty()) {
      all = FALSE;
      continue;
    }
    account->Password = password;
    account->Confirmed = 1;
  }
  return all;
}

}  // namespace

CPtrArray& AllFrames() { return CStratlabChart::GetFrameList(); }

void ListCanvases(const CPtrArray& frames, CPtrArray& canvases) {
  for (INT_PTR i = 0; i < frames.GetSize(); ++i) {
    CObList* list = static_cast<CStratlabChart*>(frames[i])->GetCanvasList();
    for (POSITION pos = list->GetHeadPosition(); pos;) canvases.Add(list->GetNext(pos));
  }
}

void CollectFormulas(const CPtrArray& frames, int nKind, CPtrArray& out) {
  CPtrArray canvases;
  ListCanvases(frames, canvases);
  for (INT_PTR c = 0; c < canvases.GetSize(); ++c) {
    CObList* objects = static_cast<CCanvas*>(canvases[c])->GetFormulaObjects();
    for (POSITION pos = objects->GetHeadPosition(); pos;) {
      auto* formula = dynamic_cast<CFormulaChart*>(objects->GetNext(pos));
      if (formula == nullptr || (nKind != 0 && formula->GetObjectKind() != nKind)) continue;
      bool seen = false;
      for (INT_PTR i = 0; i < out.GetSize() && !seen; ++i)
        seen = SamePath(static_cast<CFormulaChart*>(out[i])->GetFormulaPath(), formula->GetFormulaPath());
      if (!seen) out.Add(formula);
    }
  }
}

int IsFormulaApplied(const CPtrArray& frames, LPCSTR lpszPath) {
  CPtrArray formulas;
  CollectFormulas(frames, 0, formulas);
  for (INT_PTR i = 0; i < formulas.GetSize(); ++i)
    if (SamePath(static_cast<CFormulaChart*>(formulas[i])->GetFormulaPath(), lpszPath)) return 1;
  return 0;
}

int RemoveEverywhere(const CPtrArray& frames, LPCSTR lpszPath) {
  const CString path(lpszPath);  // the caller's text may belong to an object removed here
  CPtrArray canvases;
  ListCanvases(frames, canvases);
  int changed = 0;
  for (INT_PTR c = 0; c < canvases.GetSize(); ++c) {
    auto* canvas = static_cast<CCanvas*>(canvases[c]);
    canvas->SuspendRealtime(1);
    const int removed = canvas->RemoveFormula(path);
    canvas->SuspendRealtime(0);
    if (!removed) continue;
    MarkChanged(canvas);
    canvas->RecalcFormulas();
    changed = 1;
  }
  return changed;
}

int ReapplyEverywhere(const CPtrArray& frames, LPCSTR lpszPath) {
  const CString path(lpszPath);
  CPtrArray canvases;
  ListCanvases(frames, canvases);
  int changed = 0;
  for (INT_PTR c = 0; c < canvases.GetSize(); ++c) {
    auto* canvas = static_cast<CCanvas*>(canvases[c]);
    CObList* objects = canvas->GetFormulaObjects();
    bool touched = false;
    for (POSITION pos = objects->GetHeadPosition(); pos;) {
      auto* formula = dynamic_cast<CFormulaChart*>(objects->GetNext(pos));
      if (formula == nullptr || !SamePath(formula->GetFormulaPath(), path)) continue;
      try {
        formula->Reapply();
        touched = true;
      } catch (CTivException* e) {
        ShowError(MessageOwner(frames), e);
        e->Delete();
        return RemoveEverywhere(frames, path) | changed;
      }
    }
    if (!touched) continue;
    MarkChanged(canvas);
    canvas->RecalcFormulas();
    changed = 1;
  }
  return changed;
}

int AskChangedFormula(const CPtrArray& frames, CFormulaChart* pFormula) {
  const CString path = pFormula->GetFormulaPath();
  if (Show(frames, kMsgChanged, pFormula, MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
    return ReapplyEverywhere(frames, path);
  return RemoveEverywhere(frames, path);
}

void CheckLoadedFormulas(const CPtrArray& frames) {
  unsigned ability = 0;
  if (frames.GetSize() > 0)
    if (CIFSystemChart* host = static_cast<CStratlabChart*>(frames[0])->GetHost()) host->TivGetLimitAbility(ability);
  for (int kind : kCheckedKinds) {
    CPtrArray formulas;
    try {
      CollectFormulas(frames, kind, formulas);
    } catch (CTivException* e) {
      ShowError(MessageOwner(frames), e);
      e->Delete();
      return;
    }
    for (INT_PTR i = 0; i < formulas.GetSize(); ++i) {
      auto* formula = static_cast<CFormulaChart*>(formulas[i]);
      const CString path = formula->GetFormulaPath();
      if ((ability & ForbiddingBit(kind)) != 0 || !formula->HasFormulaBody()) {
        RemoveEverywhere(frames, path);
        continue;
      }
      switch (formula->GetChartInfoState()) {
        case 1: AskChangedFormula(frames, formula); break;
        case 2:
          Show(frames, kMsgDeleted, formula, MB_OK | MB_ICONEXCLAMATION);
          RemoveEverywhere(frames, path);
          break;
        case 3:
          Show(frames, kMsgUnreadable, formula, MB_OK | MB_ICONEXCLAMATION);
          RemoveEverywhere(frames, path);
          break;
        default: break;
      }
    }
  }
  LimitTradeExecution(frames);
  CPtrArray canvases;
  ListCanvases(frames, canvases);
  for (INT_PTR c = 0; c < canvases.GetSize(); ++c) {
    auto* canvas = static_cast<CCanvas*>(canvases[c]);
    canvas->RecalcFormulas();
    if (canvas->GetSafeHwnd() != nullptr) canvas->SendMessage(kMsgFormulasChecked, 0, 0);
  }
}

void LimitTradeExecution(const CPtrArray& frames) {
  const int usage = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage;
  const TIV_USERINFO* user = CSysTradeMain::GetTivUserInfo();
  const bool rightsOn = user != nullptr && user->flags[1] != '0' && user->flags[4] != '0';
  CPtrArray canvases;
  ListCanvases(frames, canvases);
  for (INT_PTR c = 0; c < canvases.GetSize(); ++c) {
    auto* canvas = static_cast<CCanvas*>(canvases[c]);
    CSystem* system = canvas->GetSystemObject();
    if (system == nullptr) continue;
    CIFSystemChart* host = canvas->GetFrame() != nullptr ? canvas->GetFrame()->GetHost() : nullptr;
    SYSTRADE_INFO* info = system->GetSysTradeInfo();
    if (info == nullptr) continue;
    const int mode = info->Setup.Excute;
    CPtrArray* accounts = info->Setup.AccountList;
    int limited = mode;
    if (usage == 0 || usage == 1) {
      TakeStoredPasswords(host, accounts);
      limited = 0;
    } else if (rightsOn) {
      if (mode > 0 && accounts != nullptr && accounts->GetSize() > 0) {
        const BOOL everyPassword = TakeStoredPasswords(host, accounts);
        limited = (usage == 2 || usage == 9) && everyPassword ? mode : 1;
      }
    } else {
      TakeStoredPasswords(host, accounts);
      limited = mode > 1 ? 1 : mode;
    }
    if (limited == mode) continue;
    system->SetSystemTradeExcute(limited);
    MarkChanged(canvas);
  }
}

}  // namespace stratlab::formulas
