// The optimisation set in a simulation-data form: the formulas under optimisation with their
// optimisation entries, the optimiser's progress state, the run's settings and the main
// strategy; loading restores the parked result table and starts the run again.
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/form_limits.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "stratlab/graphs/simoptcalcthread.h"
#include "stratlab/graphs/simoptfileman.h"
#include "stratlab/objects/formulachart.h"
#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratengine/bases.h"

namespace {

// Written twice at the head of the block; the loader reads both numbers to keep its place in the
// stream.
constexpr int32_t kBlockVersion = 1;
// Far above real sets; the bytes left bound them as well.
constexpr int32_t kMaxFormulas = 10000;
constexpr int32_t kMaxEntries = 100000;

// The order of the fields is the file format and must match LoadFormulaInto. The kind is cast so
// that its width in the file stays 32 bits.
void StoreFormula(CArchive& ar, _FORMULA_BASICINFO* pInfo) {
  ar << pInfo->name << static_cast<int32_t>(pInfo->kind) << pInfo->path;
  CFormulaManager::SerializeFormulaExceptionBody(ar, pInfo);
}

void LoadFormulaInto(CArchive& ar, _FORMULA_BASICINFO* pInfo) {
  int32_t kind = 0;
  ar >> pInfo->name >> kind >> pInfo->path;
  pInfo->kind = kind;
  CFormulaManager::SerializeFormulaExceptionBody(ar, pInfo);
}

// A formula read without its text takes the text of its file again; FALSE when it cannot.
BOOL RestoreFormulaText(_FORMULA_BASICINFO* pRead, const CString& strUser) {
  if (CFormulaManager::IsExistFomulaBody(pRead)) return TRUE;
  _FORMULA_BASICINFO fresh;
  fresh.name = pRead->name;
  fresh.kind = pRead->kind;
  fresh.path = pRead->path;
  // Loads the formula a second time into fresh and takes over nothing but the text, so the inputs
  // and optimisation entries read from the form keep their values. The result must be 0 and both
  // bodies must exist.
  const int reloaded = CStructManager::ReLoadFormula(&fresh, pRead, strUser, 1);
  FormulaBody* from = CFormulaManager::GetFormulaBody(&fresh);
  FormulaBody* to = CFormulaManager::GetFormulaBody(pRead);
  const BOOL ok = reloaded == 0 && from && to;
  if (ok) to->text = from->text;
  // Frees the second copy on success and failure alike, and only after its text has been copied.
  CFormulaManager::DeleteFormulaPointer(&fresh, FALSE);
  return ok;
}

}  // namespace

// Each value written here is read back by LoadOptimizeSet in the same order, so the two methods
// must change together.
void CCanvas::StoreOptimizeSet(CArchive& ar) {
  const INT_PTR n = m_OptimizationFormulas.GetSize();
  ar << kBlockVersion << kBlockVersion << static_cast<int32_t>(n);
  for (INT_PTR i = 0; i < n; ++i) {
    auto* info = static_cast<_FORMULA_BASICINFO*>(m_OptimizationFormulas[i]);
    StoreFormula(ar, info);
    CPtrArray* entries = CStructManager::GetFormulaOptimizeArr(info);
    const INT_PTR m = entries ? entries->GetSize() : 0;
    ar << static_cast<int32_t>(m);
    for (INT_PTR j = 0; j < m; ++j) {
      const auto* e = static_cast<const OptimizeInput*>((*entries)[j]);
      ar << e->step << e->end << e->start << e->name << e->use << e->value;
    }
  }
  // An empty set ends right after its count. The loader returns at the same point, so nothing more
  // may be written here.
  if (n == 0) return;
  // A running worker updates the progress too.
  OptRunContext* run = m_pOptimizeWorker ? m_pOptimizeWorker->GetRunContext() : nullptr;
  // The lock is held to the end of the method, so the progress values and the array behind them
  // are written as one consistent state.
  CSingleLock lock(run ? &run->progressLock : nullptr, TRUE);
  OptimizeProgress& s = m_OptimizeProgress;
  ++s.c1;
  ++s.c2;
  // This changes the canvas's own progress, not a copy, so the mark stays set after the save.
  s.continueFlag = 1;
  ar << s.continueFlag << s.p1 << s.p2 << s.q1 << s.q2 << s.q3 << s.c1 << s.c2 << s.s1 << s.s2 << s.s3 << s.p3 << s.k
     << s.p4 << s.p5;
  // A missing array is written as zeros, since the loader expects as many doubles as the number
  // stored above.
  for (int32_t i = 0; i < s.k; ++i) ar << (s.values ? s.values[i] : 0.0);
  // Both blocks go out as raw memory, which makes their size and field order part of the file
  // format.
  ar.Write(&m_OptimizeTradeInfo, sizeof m_OptimizeTradeInfo);
  ar.Write(m_OptimizeExtraInfo, sizeof m_OptimizeExtraInfo);
  const bool hasMain = m_OptimizeMainFormula.data != nullptr;
  ar << static_cast<int32_t>(hasMain ? 1 : 0);
  if (!hasMain) return;
  StoreFormula(ar, &m_OptimizeMainFormula);
  CPtrArray* inputs = CFormulaManager::GetFormulaInputs(&m_OptimizeMainFormula);
  const INT_PTR count = inputs ? inputs->GetSize() : 0;
  ar << static_cast<int32_t>(count);
  for (INT_PTR i = 0; i < count; ++i) {
    const auto* input = static_cast<const FormulaInput*>((*inputs)[i]);
    ar << input->value << input->name;
  }
}

void CCanvas::LoadOptimizeSet(CArchive& ar) {
  FormulaChartAllDelete(FORMULA_OBJECT_SIMULATION, 1);
  CPtrArray read;
  try {
    int32_t version = 0, second = 0;
    ar >> version >> second;
    const int32_t n = ReadFormCount(ar, 16, kMaxFormulas);
    for (int32_t i = 0; i < n; ++i) {
      // The formula joins the list before it is filled, so the handlers below free it if the read
      // throws.
      auto* info = new _FORMULA_BASICINFO;
      info->kind = -2;
      read.Add(info);
      LoadFormulaInto(ar, info);
      const int32_t m = ReadFormCount(ar, 36, kMaxEntries);
      CPtrArray* entries = CStructManager::GetFormulaOptimizeArr(info);
      for (int32_t j = 0; j < m; ++j) {
        // The entries come with the formula body and are only filled here, not created. If the
        // file announces 5 for a formula that has 3, the read throws at the fourth.
        if (!entries || j >= entries->GetSize()) AfxThrowInvalidArgException();
        auto* e = static_cast<OptimizeInput*>((*entries)[j]);
        ar >> e->step >> e->end >> e->start >> e->name >> e->use >> e->value;
      }
    }
    if (n == 0) return;

    OptimizeProgress& s = m_OptimizeProgress;
    int32_t k = 0;
    ar >> s.continueFlag >> s.p1 >> s.p2 >> s.q1 >> s.q2 >> s.q3 >> s.c1 >> s.c2 >> s.s1 >> s.s2 >> s.s3 >> s.p3 >> k >>
        s.p4 >> s.p5;
    const LONGLONG left = ar.RemainingBytes();
    // Tested before memory is taken: a count of 1000 needs 8000 bytes still in the archive. A
    // negative count is refused, and a negative remainder skips the size test.
    if (k < 0 || (left >= 0 && static_cast<LONGLONG>(k) * 8 > left)) AfxThrowArchiveException(CArchiveException::badIndex);
    delete[] s.values;
    // Set to null first, so a failed allocation leaves no pointer to the freed array.
    s.values = nullptr;
    s.k = k;
    if (k > 0) s.values = new double[static_cast<size_t>(k)];
    for (int32_t i = 0; i < k; ++i) ar >> s.values[i];
    ar.EnsureRead(&m_OptimizeTradeInfo, sizeof m_OptimizeTradeInfo);
    ar.EnsureRead(m_OptimizeExtraInfo, sizeof m_OptimizeExtraInfo);
    int32_t hasMain = 0;
    ar >> hasMain;
    if (hasMain == 1) {
      delete m_pOptimizeEngine;
      m_pOptimizeEngine = nullptr;
      CFormulaManager::DeleteFormulaPointer(&m_OptimizeMainFormula, FALSE);
      LoadFormulaInto(ar, &m_OptimizeMainFormula);
      CPtrArray* inputs = CFormulaManager::GetFormulaInputs(&m_OptimizeMainFormula);
      const int32_t count = ReadFormCount(ar, 2, kMaxEntries);
      for (int32_t i = 0; i < count; ++i) {
        CString value, name;
        ar >> value >> name;
        if (!inputs || i >= inputs->GetSize()) AfxThrowInvalidArgException();
        auto* input = static_cast<FormulaInput*>((*inputs)[i]);
        input->value = value;
        input->name = name;
      }
    }

    // The parked table comes back and every formula has its text again, else the set cannot
    // go on.
    const CString user = GetUserIdentity();
    // The tests stop at the first failure. That is not raised as an error: the set is cleared,
    // while the stocks already read from the form stay on the canvas.
    bool restored = MoveSimulationTable(0) != 0;
    for (INT_PTR i = 0; restored && i < read.GetSize(); ++i)
      restored = RestoreFormulaText(static_cast<_FORMULA_BASICINFO*>(read[i]), user) != FALSE;
    if (restored && m_OptimizeMainFormula.data) restored = RestoreFormulaText(&m_OptimizeMainFormula, user) != FALSE;
    if (!restored) {
      FreeFormulaList(read);
      ClearOptimizeSet();
      return;
    }
    // ReadChartFormFile deletes the form file when it finds this flag, so it is set only once the
    // run has really started. The list still belongs to this method and is freed whatever the
    // start returned.
    if (read.GetSize() > 0 && StartOptimization(&read) == 1 && HasSimOptCalc()) m_bSimulationFileRestored = 1;
    FreeFormulaList(read);
  } catch (CException*) {
    FreeFormulaList(read);
    ClearOptimizeSet();
    CFormulaManager::DeleteFormulaPointer(&m_OptimizeMainFormula, FALSE);
    CSimOptFileMan::DeleteResultFiles(this);
    // Goes on to ReadChartFormFile, which shows it and keeps the form if a stock was loaded.
    throw;
  } catch (const std::bad_alloc&) {
    FreeFormulaList(read);
    ClearOptimizeSet();
    // Callers catch only CException pointers, so a failed allocation is turned into one.
    legacykit::AfxThrowMemoryTivException();
  }
}
