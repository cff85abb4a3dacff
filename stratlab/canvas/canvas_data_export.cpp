// The canvas's read interface for the components that checked in to it: bar fields of its
// series, plot values of its formulas, the open contracts and signals of its strategy.
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/indicatorbase.h"
#include "formulacore/engine.h"
#include "formulacore/syslang.h"
#include "legacykit.h"
#include "platform/afxstate.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/system.h"
#include "stratlab/shell/systemchart.h"

// Calls come from other modules: each one runs in the library's module state.
#define EXPORT_MANAGE_STATE() AFX_MANAGE_STATE(static_cast<AFX_MODULE_STATE*>(CSystemChart::GetModuleState()))

namespace {

// The date (bDate) or the time of the bar's first stamp; -1 without a bar.
int StampPart(const DATA_OBJECT* bar, bool bDate) {
  if (bar == nullptr) return -1;
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, bar->firstKey);
  return bDate ? static_cast<int>(date) : static_cast<int>(time);
}

}  // namespace

// Refuses while the canvas is being loaded from storage or waits for a response; both conditions
// must be clear.
int CCanvas::CanExportData() { return m_bSerializeLoading == 0 && GetResponseWaitMode() == 0 ? 1 : 0; }

// Adds to CanExportData that there is a main series and that its chart kind is 0, the kind
// IsBarChartSeries accepts in the drag code.
int CCanvas::CanExportMainKind() {
  return CanExportData() && m_pMainStock != nullptr && m_pMainStock->GetChartKind() == 0 ? 1 : 0;
}

// Series numbers start at 1, the main series; number n is found by reference number n - 1, so
// series 3 is the stock with reference number 2. Null for numbers below 1 or without a match.
CStock* CCanvas::FindSeriesByNumber(int nSeries) {
  if (nSeries < 1) return nullptr;
  if (nSeries == 1 && m_pMainStock) return m_pMainStock;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStock*>(m_StockList.GetNext(pos));
    if (stock && stock->GetReferenceStockNo() == nSeries - 1) return stock;
  }
  return nullptr;
}

// Counts back from the newest bar: with 100 bars, nBarsAgo 0 gives index 99, 99 gives index 0 and
// 100 gives null. An empty list gives null for any nBarsAgo. The pointer leads into the series'
// own array, so callers read from it at once and don't keep it.
const DATA_OBJECT* CCanvas::FindExportBar(int nSeries, int nBarsAgo) {
  if (!CanExportMainKind()) return nullptr;
  CStock* stock = FindSeriesByNumber(nSeries);
  const CDataObjectArray* bars = stock ? stock->GetStockDynamicList() : nullptr;
  if (bars == nullptr || nBarsAgo < 0 || nBarsAgo >= bars->GetSize()) return nullptr;
  return &(*bars)[bars->GetSize() - 1 - nBarsAgo];
}

// The member pointer picks the field, so the price and volume getters share one lookup and one
// answer for a missing bar, kExportNoValue.
double CCanvas::ExportBarField(int nSeries, int nBarsAgo, double DATA_OBJECT::*pField) {
  const DATA_OBJECT* bar = FindExportBar(nSeries, nBarsAgo);
  return bar ? bar->*pField : kExportNoValue;
}

double CCanvas::ExportPlotValue(int nKind, const char* lpszName, int nPlot, int nBarsAgo) {
  if (!CanExportMainKind() || lpszName == nullptr || nPlot == 0 || nBarsAgo < 0) return kExportNoValue;
  // The plotted value as the chart shows it, displacement included.
  auto* formula = dynamic_cast<CIndicatorBase*>(FindFormulaObjectByName(nKind, lpszName));
  // The cast also yields null when the object found is not a CIndicatorBase, which ends in
  // kExportNoValue like an unknown name.
  return formula ? formula->GetPlotValue(nPlot, nBarsAgo) : kExportNoValue;
}

double CCanvas::GetClose(int nSeries, int nBarsAgo) {
  // The macro sets up a local that restores the caller's module state on return, so it has to come
  // before the work in every exported getter.
  EXPORT_MANAGE_STATE();
  return ExportBarField(nSeries, nBarsAgo, &DATA_OBJECT::close);
}

double CCanvas::GetHigh(int nSeries, int nBarsAgo) {
  EXPORT_MANAGE_STATE();
  return ExportBarField(nSeries, nBarsAgo, &DATA_OBJECT::high);
}

double CCanvas::GetLow(int nSeries, int nBarsAgo) {
  EXPORT_MANAGE_STATE();
  return ExportBarField(nSeries, nBarsAgo, &DATA_OBJECT::low);
}

double CCanvas::GetOpen(int nSeries, int nBarsAgo) {
  EXPORT_MANAGE_STATE();
  return ExportBarField(nSeries, nBarsAgo, &DATA_OBJECT::open);
}

double CCanvas::GetVolume(int nSeries, int nBarsAgo) {
  EXPORT_MANAGE_STATE();
  return ExportBarField(nSeries, nBarsAgo, &DATA_OBJECT::volume);
}

// Delivers the bar's amount field.
double CCanvas::GetValue48(int nSeries, int nBarsAgo) {
  EXPORT_MANAGE_STATE();
  return ExportBarField(nSeries, nBarsAgo, &DATA_OBJECT::amount);
}

// Delivers the bar's openInterest field.
double CCanvas::GetValue56(int nSeries, int nBarsAgo) {
  EXPORT_MANAGE_STATE();
  return ExportBarField(nSeries, nBarsAgo, &DATA_OBJECT::openInterest);
}

// A missing bar is reported as -1 here and in GetTime, not as kExportNoValue.
int CCanvas::GetDate(int nSeries, int nBarsAgo) {
  EXPORT_MANAGE_STATE();
  return StampPart(FindExportBar(nSeries, nBarsAgo), true);
}

int CCanvas::GetTime(int nSeries, int nBarsAgo) {
  EXPORT_MANAGE_STATE();
  return StampPart(FindExportBar(nSeries, nBarsAgo), false);
}

double CCanvas::GetIndicatorValue(const char* lpszName, int nPlot, int nBarsAgo) {
  EXPORT_MANAGE_STATE();
  return ExportPlotValue(FORMULA_OBJECT_INDICATOR, lpszName, nPlot, nBarsAgo);
}

double CCanvas::GetShowMeValue(const char* lpszName, int nPlot, int nBarsAgo) {
  EXPORT_MANAGE_STATE();
  return ExportPlotValue(FORMULA_OBJECT_SHOWME, lpszName, nPlot, nBarsAgo);
}

double CCanvas::GetPaintBarValue(const char* lpszName, int nPlot, int nBarsAgo) {
  EXPORT_MANAGE_STATE();
  return ExportPlotValue(FORMULA_OBJECT_PAINTBAR, lpszName, nPlot, nBarsAgo);
}

// An empty string means that export is refused or the series number is unknown.
CString CCanvas::GetFullCode(int nSeries) {
  EXPORT_MANAGE_STATE();
  CStock* stock = CanExportMainKind() ? FindSeriesByNumber(nSeries) : nullptr;
  return stock ? stock->GetFullCode() : CString();
}

// Zero is also the answer when export is refused or the main series has no system.
int CCanvas::GetOpenContract() {
  EXPORT_MANAGE_STATE();
  CSystem* system = CanExportMainKind() ? m_pMainStock->GetSystemChart() : nullptr;
  return system ? system->GetOpenContract() : 0;
}

// Needs just a main series with a system, not the CanExportMainKind conditions; otherwise the
// caller's array stays as it was.
void CCanvas::CopySignalSequence(CPtrArray* pSignals) {
  EXPORT_MANAGE_STATE();
  CSystem* system = m_pMainStock ? m_pMainStock->GetSystemChart() : nullptr;
  if (system && pSignals) system->CopySignalSeqCore(pSignals);
}

// Takes out the first matching entry and returns at once, so the shifted indexes after RemoveAt
// don't matter. The chart is redrawn when the last listener leaves; an unknown pointer changes
// nothing.
void CCanvas::CheckOut(IScriptChart* pListener) {
  EXPORT_MANAGE_STATE();
  for (INT_PTR i = 0; i < m_UpdateListeners.GetSize(); ++i) {
    if (m_UpdateListeners[i] != pListener) continue;
    m_UpdateListeners.RemoveAt(i);
    if (m_UpdateListeners.GetSize() == 0) RedrawAll();
    return;
  }
}
