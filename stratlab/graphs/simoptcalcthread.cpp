// The optimiser's worker in its small form: made-up results in place of back-tests.
#include "stratlab/graphs/simoptcalcthread.h"

#include <cmath>
#include <limits>

#include "stratlab/canvas/canvas.h"
#include "formulaui/manager.h"
#include "stratengine/bases.h"

namespace {

constexpr int64_t kCountLimit = std::numeric_limits<int64_t>::max() / 4;

int64_t Multiply(int64_t a, int64_t b) { return b != 0 && a > kCountLimit / b ? kCountLimit : a * b; }

OptimizeInput* EntryAt(CPtrArray* pEntries, INT_PTR i) { return static_cast<OptimizeInput*>(pEntries->GetAt(i)); }

// The combinations of a formula (1 for a plain run without ranges); *pAnyOn is set when an
// entry is switched on.
int64_t CombinationsOf(_FORMULA_BASICINFO* pFormula, int* pAnyOn) {
  CPtrArray* entries = CStructManager::GetFormulaOptimizeArr(pFormula);
  int64_t combinations = 1;
  for (INT_PTR i = 0; entries && i < entries->GetSize(); ++i) {
    if (EntryAt(entries, i)->use != 0) *pAnyOn = 1;
    const int64_t count = CSimOptCalcThread::CountValues(*EntryAt(entries, i));
    if (count > 0) combinations = Multiply(combinations, count);
  }
  return combinations;
}

}  // namespace

CSimOptCalcThread::CSimOptCalcThread() = default;

CSimOptCalcThread::~CSimOptCalcThread() { delete m_pContext; }

void CSimOptCalcThread::SetRunContext(OptRunContext* pContext) {
  m_pContext = pContext;
  m_pThreadParams = pContext;
  if (pContext == nullptr) return;
  pContext->thread = this;
  m_hCanvasWnd = pContext->canvas ? pContext->canvas->GetSafeHwnd() : nullptr;
}

int64_t CSimOptCalcThread::CountValues(const OptimizeInput& entry) {
  if (entry.use == 0 || entry.step == 0.0 || entry.start == entry.end) return 0;
  const double count = std::trunc((entry.end - entry.start) / entry.step + 1.0);
  if (!(count >= 1.0)) return 0;
  return count >= static_cast<double>(kCountLimit) ? kCountLimit : static_cast<int64_t>(count);
}

void CSimOptCalcThread::RefreshProgress(OptRunContext* pContext) {
  if (pContext == nullptr || pContext->progressDialog == nullptr || !pContext->progressDialog->GetSafeHwnd()) return;
  CString text;
  text.Format("%lld / %lld", static_cast<long long>(m_nDone.load()), static_cast<long long>(m_nTotal.load()));
  pContext->progressDialog->SetWindowText(text);
}

void CSimOptCalcThread::RunOptimize(OptRunContext* pContext) {
  CCanvas* canvas = pContext->canvas;
  if (canvas == nullptr) return;
  CPtrArray* formulas = canvas->GetOptimizationFormulas();
  CCanvas::OptimizeProgress* progress = canvas->GetOptimizeProgress();
  {
    CSingleLock lock(&pContext->progressLock, TRUE);
    if (progress->continueFlag == 0) {
      progress->p1 = -2147483648.0;
      progress->p2 = 2147483647.0;
      progress->c2 = 0;
    }
  }
  int anyOn = 0;
  int64_t total = 0;
  for (INT_PTR f = 0; f < formulas->GetSize(); ++f) {
    total += CombinationsOf(static_cast<_FORMULA_BASICINFO*>(formulas->GetAt(f)), &anyOn);
    if (total > kCountLimit) total = kCountLimit;
  }
  if (anyOn) canvas->SetOptimizedInput(1);
  m_nTotal = total;

  for (INT_PTR f = 0; f < formulas->GetSize(); ++f) {
    CPtrArray* entries = CStructManager::GetFormulaOptimizeArr(static_cast<_FORMULA_BASICINFO*>(formulas->GetAt(f)));
    const INT_PTR n = entries ? entries->GetSize() : 0;
    std::vector<int64_t> counts(n), at(n, 0);
    std::vector<double> values(n);
    for (INT_PTR i = 0; i < n; ++i) {
      counts[i] = CountValues(*EntryAt(entries, i));
      values[i] = counts[i] > 0 ? EntryAt(entries, i)->start : EntryAt(entries, i)->value;
    }
    for (;;) {
      while (pContext->state == 1 && !m_bStopRequested) ::Sleep(10);
      if (m_bStopRequested) return;
      // The made-up result: the nearer each ranged input lies to the middle of its range,
      // the better.
      double result = 0.0;
      for (INT_PTR i = 0; i < n; ++i) {
        if (counts[i] == 0) continue;
        const double middle = (EntryAt(entries, i)->start + EntryAt(entries, i)->end) / 2.0;
        result -= (values[i] - middle) * (values[i] - middle);
      }
      ++m_nDone;
      {
        CSingleLock lock(&pContext->progressLock, TRUE);
        ++progress->c2;
        if (result > progress->p1) progress->p1 = result;
        if (result < progress->p2) progress->p2 = result;
      }
      if (!m_bHasBest || result > m_Best.NetProfit) {
        m_Best.FormulaIndex = static_cast<int>(f);
        m_Best.NetProfit = result;
        m_Best.Values = values;
        m_bHasBest = true;
      }
      // The next combination; the last entry moves fastest.
      INT_PTR i = n - 1;
      for (; i >= 0; --i) {
        if (counts[i] <= 1) continue;
        const OptimizeInput* entry = EntryAt(entries, i);
        if (++at[i] < counts[i]) {
          values[i] = entry->start + static_cast<double>(at[i]) * entry->step;
          break;
        }
        at[i] = 0;
        values[i] = entry->start;
      }
      if (i < 0) break;
    }
  }
  m_bCompleted = 1;
}

void CSimOptCalcThread::StoreBestFormula(CCanvas* pCanvas) {
  CPtrArray* formulas = pCanvas->GetOptimizationFormulas();
  if (m_Best.FormulaIndex >= formulas->GetSize()) return;
  _FORMULA_BASICINFO* main = pCanvas->GetOptimizeMainFormula();
  CFormulaManager::DeleteFormulaPointer(main, FALSE);
  if (!CFormulaManager::CopyFormulaPointer(main, static_cast<_FORMULA_BASICINFO*>(formulas->GetAt(m_Best.FormulaIndex))))
    return;
  CPtrArray* inputs = CStructManager::GetFormulaInputPtr(main);
  for (size_t i = 0; inputs && i < m_Best.Values.size() && static_cast<INT_PTR>(i) < inputs->GetSize(); ++i)
    static_cast<FormulaInput*>(inputs->GetAt(static_cast<INT_PTR>(i)))->value.Format("%f", m_Best.Values[i]);
  CCanvas::OptimizeProgress* progress = pCanvas->GetOptimizeProgress();
  CSingleLock lock(&m_pContext->progressLock, TRUE);
  if (progress->k > 0) delete[] progress->values;
  progress->k = static_cast<int32_t>(m_Best.Values.size());
  progress->values = progress->k > 0 ? new double[progress->k] : nullptr;
  for (int32_t i = 0; i < progress->k; ++i) progress->values[i] = m_Best.Values[static_cast<size_t>(i)];
}

UINT CSimOptCalcThread::OptimizeWorkerProc(LPVOID pContext) {
  auto* context = static_cast<OptRunContext*>(pContext);
  CSimOptCalcThread* self = context ? context->thread : nullptr;
  if (self == nullptr) return 0;
  self->RunOptimize(context);
  if (self->m_bHasBest && context->canvas) self->StoreBestFormula(context->canvas);
  if (self->m_hCanvasWnd == nullptr) return 0;
  return static_cast<UINT>(::SendMessage(self->m_hCanvasWnd, WM_TIV_OPTIMIZE_DONE,
                                         static_cast<WPARAM>(self->m_bStopRequested.load()),
                                         reinterpret_cast<LPARAM>(context)));
}
