// The static access to a descriptor's kind parts, and loading, reloading and renaming formula
// files for chart objects with the composite strategy's signal merge.
#include "formulaui/execution.h"
#include "legacykit.h"
#include "stratengine/bases.h"

IMPLEMENT_DYNAMIC(CStructManager, CObject)

namespace {

// A resource string with its "%s" places filled in order (no printf formatting of the text).
CString FormatStrings(UINT nStringID, const char* fallback, const CString& a, const CString& b) {
  // The fallback keeps the message readable when the resource string cannot be loaded.
  CString format = legacykit::LoadResString(nStringID);
  if (format.IsEmpty()) format = fallback;
  CString out;
  const CString* args[] = {&a, &b};
  int used = 0;
  for (int i = 0; i < format.GetLength(); ++i) {
    // Only "%s" is a place to fill; other percent signs are copied as they stand. "%s: %s" with
    // "A" and "B" gives "A: B". Inserted text is not scanned again, so a formula name that
    // contains "%s" does no harm. A third place is dropped, as there are two arguments.
    if (format[i] == '%' && i + 1 < format.GetLength() && format[i + 1] == 's') {
      if (used < 2) out += *args[used];
      ++used;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

void ShowError(const CString& text) {
  HWND main = legacykit::TIV_AFX_DATA::GetData().hMainFrame;
  // A null owner is passed on when there is no main frame yet.
  legacykit::ScreenMsgBox(1, 0, main ? CWnd::FromHandle(main) : nullptr, MB_ICONHAND, text);
}

// Needs the same merge object that failed, since that object knows the signal file at fault.
CString MergeFailureText(const _FORMULA_BASICINFO& strategy, CSignalMerge& merge) {
  return FormatStrings(TIVMSG_STRATEGY_MERGE_FAILED, "%s: %s", strategy.name, merge.GetErrorSinalFile());
}

// The formula manager's load; loader failures throw with the formula's name. 0 loaded, 1 not.
int LoadRecord(_FORMULA_BASICINFO* pRecord, int nKind, int nMode) {
  CFormulaManager manager;
  const int result = manager.LoadFormula(pRecord, nKind, nMode);
  const int message = FormulaLoadResultMessage(result, nMode);
  // A negative message stands for a failure without a text of its own; it is answered with 1 and
  // not thrown.
  if (message > 0) AfxThrowGeneralTivException(static_cast<UINT>(message), pRecord->name);
  return message == 0 ? 0 : 1;
}

// The data pointer is left out on purpose of ownership: the target then loads a block of its own
// and can free it without touching the source's.
void CopyIdentity(_FORMULA_BASICINFO& to, const _FORMULA_BASICINFO& from) {
  to.name = from.name;
  to.kind = from.kind;
  to.path = from.path;
  to.password = from.password;
  to.securityFlags = from.securityFlags;
}

}  // namespace

CStructManager::CStructManager() = default;
CStructManager::~CStructManager() = default;

CPtrArray* CStructManager::GetFormulaInputPtr(_FORMULA_BASICINFO* pRecord) {
  return pRecord ? CFormulaManager::GetFormulaInputs(pRecord) : nullptr;
}

// For a signal these are the inputs themselves. For a strategy it is the internal list, brought up
// to date at each call so that it carries the present input values. Other kinds answer null.
CPtrArray* CStructManager::GetExecuteFormulaInputPtr(_FORMULA_BASICINFO* pRecord) {
  if (pRecord == nullptr || pRecord->data == nullptr) return nullptr;
  if (pRecord->kind == KIND_SIGNAL) return CFormulaManager::GetFormulaInputs(pRecord);
  if (pRecord->kind != KIND_STRATEGY) return nullptr;
  SetStrategyIntenalInput(pRecord);
  return static_cast<STRATEGY*>(pRecord->data)->internalInputs;
}

CPtrArray* CStructManager::GetFormulaOptimizeArr(_FORMULA_BASICINFO* pRecord) {
  return pRecord ? CFormulaManager::GetOptimizeInputs(pRecord) : nullptr;
}

OptimizeKind* CStructManager::GetOptimizeKind(_FORMULA_BASICINFO* pRecord) {
  return pRecord ? CFormulaManager::GetOptimizeKind(pRecord) : nullptr;
}

FormulaSignalPyramiding* CStructManager::GetFormulaPyramiding(_FORMULA_BASICINFO* pRecord) {
  return pRecord ? CFormulaManager::GetSignalPyramiding(pRecord) : nullptr;
}

FormulaSignalShow* CStructManager::GetFormulaSignalShow(_FORMULA_BASICINFO* pRecord) {
  return pRecord ? CFormulaManager::GetSignalShow(pRecord) : nullptr;
}

FormulaSignalProperty* CStructManager::GetFormulaSignalProperty(_FORMULA_BASICINFO* pRecord, int nIndex) {
  return pRecord ? CFormulaManager::GetSignalProperty(pRecord, nIndex) : nullptr;
}

int CStructManager::IsReadOnlyFormula(_FORMULA_BASICINFO* pRecord) {
  return pRecord ? CFormulaManager::GetFormulaReadOnly(pRecord) : 0;
}

// Compares the number of inputs and their names in order, with letter case; the values are not
// looked at. "Length" = 14 and "Length" = 20 count as the same, "Length" and "length" do not. A
// missing list on either side answers 0.
int CStructManager::IsSameInputValues(_FORMULA_BASICINFO* pA, _FORMULA_BASICINFO* pB) {
  const CPtrArray* a = GetFormulaInputPtr(pA);
  const CPtrArray* b = GetFormulaInputPtr(pB);
  if (a == nullptr || b == nullptr || a->GetSize() != b->GetSize()) return 0;
  for (INT_PTR i = 0; i < a->GetSize(); ++i) {
    const auto* x = static_cast<const FormulaInput*>(a->GetAt(i));
    const auto* y = static_cast<const FormulaInput*>(b->GetAt(i));
    if (x == nullptr || y == nullptr || x->name != y->name) return 0;
  }
  return 1;
}

// Copies the input values into the internal list index by index, creating the list if needed. It
// must run again after any change to the inputs' values. Internal entries past the last input are
// left alone.
void CStructManager::SetStrategyIntenalInput(_FORMULA_BASICINFO* pRecord) {
  if (pRecord == nullptr || pRecord->data == nullptr || pRecord->kind != KIND_STRATEGY) return;
  auto* block = static_cast<STRATEGY*>(pRecord->data);
  if (block->internalInputs == nullptr) block->internalInputs = new CPtrArray;
  const CPtrArray* inputs = block->inputs;
  const INT_PTR n = inputs ? inputs->GetSize() : 0;
  for (INT_PTR i = 0; i < n; ++i) {
    const auto* input = static_cast<const FormulaInput*>(inputs->GetAt(i));
    if (i >= block->internalInputs->GetSize()) {
      // A shorter internal list gets the missing entries.
      block->internalInputs->Add(new InternalInput{input ? input->name : CString(), input ? input->value : CString()});
      // The entry just added already has its value.
      continue;
    }
    auto* internal = static_cast<InternalInput*>(block->internalInputs->GetAt(i));
    // An empty place is filled, so the value below always has an object to go to; such an entry
    // gets a value but no name.
    if (internal == nullptr) {
      internal = new InternalInput;
      block->internalInputs->SetAt(i, internal);
    }
    // Only the value is refreshed; an existing internal entry keeps its name.
    internal->value = input ? input->value : CString();
  }
}

// Answers 0 for loaded and 1 for no record or a failure without a message; loader and merge
// failures are thrown. The block is left in the record for the caller to release, also after a
// merge failure.
int CStructManager::LoadFormula(_FORMULA_BASICINFO* pRecord, CString strUser, int nKind, int nMode) {
  if (pRecord == nullptr) return 1;
  if (LoadRecord(pRecord, nKind, nMode) != 0) return 1;
  if (pRecord->kind == KIND_STRATEGY) {
    CSignalMerge merge;
    if (merge.SignalMergeToStrategy(pRecord->data, strUser, nullptr) != 0)
      AfxThrowGeneralTivException(TIVERR_GENERAL, MergeFailureText(*pRecord, merge));
    // The conversion has to come before the internal inputs are filled, because they copy the
    // input values as text.
    if (merge.WereInputVariablesChanged()) merge.ConvInputValueString();
    SetStrategyIntenalInput(pRecord);
  }
  return 0;
}

// Loads pFresh and checks it against pCurrent, which is only read. Any answer but 0 is a failure,
// and pFresh may then still hold a block that the caller has to release. Loader errors are thrown,
// while merge and input errors are shown here and answered by code.
int CStructManager::ReLoadFormula(_FORMULA_BASICINFO* pFresh, _FORMULA_BASICINFO* pCurrent, CString strUser,
                                  int nKind) {
  if (pFresh == nullptr || pCurrent == nullptr) return 1;
  if (LoadRecord(pFresh, nKind, 0) != 0) return 1;
  // Other kinds have no signals to merge, and their inputs are not compared.
  if (pFresh->kind != KIND_STRATEGY) return 0;
  CSignalMerge merge;
  const int merged = merge.SignalMergeToStrategy(pFresh->data, strUser, nullptr);
  if (merged != 0) {
    ShowError(MergeFailureText(*pFresh, merge));
    return merged;
  }
  if (merge.WereInputVariablesChanged()) merge.ConvInputValueString();
  // Checked after the merge, so that the comparison sees the inputs as the merge left them. A
  // strategy whose inputs were renamed, added, removed or reordered is refused, since its current
  // values could not be matched safely by place.
  if (!IsSameInputValues(pFresh, pCurrent)) {
    ShowError(FormatStrings(TIVMSG_STRATEGY_INPUTS_CHANGED, "<%s - %s>", CFormulaManager::GetFormulaKindString(KIND_STRATEGY),
                            pCurrent->name));
    return -1;
  }
  SetStrategyIntenalInput(pFresh);
  return 0;
}

// Brings a strategy's input names in line with the file. For other kinds it only proves that the
// file can be loaded, and the record stays unchanged.
int CStructManager::RenameLoadFormula(_FORMULA_BASICINFO* pRecord, CString strUser, int nKind) {
  if (pRecord == nullptr) return 1;
  // The copy reads a block of its own: loading into the record's shared block would free it.
  _FORMULA_BASICINFO copy;
  CopyIdentity(copy, *pRecord);
  if (LoadRecord(&copy, nKind, 0) != 0) return 1;
  if (copy.kind == KIND_STRATEGY) {
    CSignalMerge merge;
    const int merged = merge.SignalMergeToStrategy(copy.data, strUser, nullptr);
    if (merged != 0) {
      ShowError(MergeFailureText(copy, merge));
      CFormulaManager::DeleteFormulaPointer(&copy, FALSE);
      return merged;
    }
    if (merge.WereInputVariablesChanged()) merge.ConvInputValueString();
    CPtrArray* names = GetFormulaInputPtr(pRecord);
    const CPtrArray* fileNames = GetFormulaInputPtr(&copy);
    if (names == nullptr || fileNames == nullptr) {
      CFormulaManager::DeleteFormulaPointer(&copy, FALSE);
      return -1;
    }
    // Names are paired by index up to the shorter list; inputs beyond it keep their names.
    const INT_PTR n = names->GetSize() < fileNames->GetSize() ? names->GetSize() : fileNames->GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
      auto* mine = static_cast<FormulaInput*>(names->GetAt(i));
      const auto* theirs = static_cast<const FormulaInput*>(fileNames->GetAt(i));
      // A difference in letter case alone is not a new name: "Len" stays when the file has "len",
      // but becomes "Period" when the file has that. The value is kept either way.
      if (mine && theirs && mine->name.CompareNoCase(theirs->name) != 0) mine->name = theirs->name;
    }
  }
  // The names have been copied as strings by now, so nothing in the record points into the block
  // that is released here.
  CFormulaManager::DeleteFormulaPointer(&copy, FALSE);
  return 0;
}
