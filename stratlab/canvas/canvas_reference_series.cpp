// Reference series by number: their pane, hidden state, merge state and removal, and the
// hidden state of indicators by name.
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/chart_request.h"
#include "stratengine/ifsystemchart.h"
#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"

CStock* CCanvas::FindRefStock(int nRef) {
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStock*>(m_StockList.GetNext(pos));
    if (stock && stock->GetReferenceStockNo() == nRef) return stock;
  }
  return nullptr;
}

int CCanvas::GetSubCanvasIndexOfRef(int nRef) {
  if (nRef < 0) return -1;
  CStock* stock = FindRefStock(nRef);
  CChartObject* chart = stock ? stock->GetPriceChart() : nullptr;
  CSubCanvas* pane = chart ? chart->GetSubCanvas() : nullptr;
  return pane ? GetSubCanvasIndex(pane) : -1;
}

int CCanvas::SetHideBasicChart(int nRef, int bHide) {
  CStock* stock = FindRefStock(nRef);
  CChartObject* chart = stock ? stock->GetPriceChart() : nullptr;
  if (chart == nullptr) return 0;
  int paneEmpty = 0;
  if (chart->SetHidden(bHide ? 1 : 0, &paneEmpty)) RedrawAll();
  return 1;
}

int CCanvas::GetHideBasicChart(int nRef) {
  CStock* stock = FindRefStock(nRef);
  CChartObject* chart = stock ? stock->GetPriceChart() : nullptr;
  return chart ? chart->GetHiddenFlag() : 0;
}

namespace {
// Every indicator of the canvas's series whose name is lpszName, case ignored.
template <typename Visit>
int ForEachIndicatorNamed(CObList& stocks, const char* lpszName, Visit visit) {
  if (lpszName == nullptr) return 0;
  int matched = 0;
  for (POSITION pos = stocks.GetHeadPosition(); pos;) {
    CObList* formulas = static_cast<CStock*>(stocks.GetNext(pos))->GetFormulaChartObjectList();
    for (POSITION at = formulas->GetHeadPosition(); at;) {
      auto* formula = dynamic_cast<CFormulaChart*>(formulas->GetNext(at));
      if (formula == nullptr || formula->GetObjectKind() != FORMULA_OBJECT_INDICATOR ||
          formula->GetName().CompareNoCase(lpszName) != 0)
        continue;
      matched = 1;
      if (!visit(formula)) return matched;
    }
  }
  return matched;
}
}  // namespace

int CCanvas::SetHideIndicator(const char* lpszName, int bHide) {
  int changed = 0;
  const int matched = ForEachIndicatorNamed(m_StockList, lpszName, [&](CFormulaChart* formula) {
    int paneEmpty = 0;
    if (formula->SetHidden(bHide ? 1 : 0, &paneEmpty)) changed = 1;
    return true;
  });
  if (changed) RedrawAll();
  return matched;
}

int CCanvas::GetHideIndicator(const char* lpszName) {
  int hidden = 0;
  ForEachIndicatorNamed(m_StockList, lpszName, [&](CFormulaChart* formula) {
    if (formula->GetHiddenFlag()) hidden = 1;
    return hidden == 0;
  });
  return hidden;
}

void CCanvas::GetRefMerge(int nRef, int* pOut) {
  CStock* stock = FindRefStock(nRef);
  if (stock == nullptr || pOut == nullptr) return;
  CChartObject* chart = stock->GetPriceChart();
  CSubCanvas* pane = chart ? chart->GetSubCanvas() : nullptr;
  *pOut = pane && pane->GetMergeMan()->GetPartner(chart) ? 1 : 0;
}

void CCanvas::RemoveRefChart(int nRef) {
  CStock* stock = FindRefStock(nRef);
  if (stock == nullptr || stock == m_pMainStock || !stock->IsReferenceStock()) return;
  RemoveRefCodeInThread(stock->GetFullCode(), nRef);
  if (stock->GetPriceChart()) {
    RemoveStock(stock);
    if (m_pMainStock) m_pMainStock->ReloadAllFormulas();
    MergeTimeAxis();
    m_pXPoint->ScrollToEnd();
    RedrawAll();
  }
  BuildSeriesInfoText();
  SetRecalcFlag(1);
}

int CCanvas::ApplySeriesProperty(CHART_PROPERTY record, CStock* pSeries) {
  if (pSeries == nullptr || !m_StockList.Find(pSeries)) return 0;
  auto* chart = dynamic_cast<CBasicChart*>(pSeries->GetPriceChart());
  if (chart == nullptr) return 0;
  CHART_PROPERTY applied = record;
  const int kind = chart->ApplyChartProperty(record, &applied);
  switch (kind) {
    case 2:
      // The request changed: the series is asked for again with the record.
      if (pSeries != m_pMainStock) return RequestReferenceAgain(pSeries, &applied);
      if (!CheckTradeModeChange(GetMainFullCode(), -1)) return 0;
      SetChartProperty(applied);
      return 1;
    case 1:
    case 3:
      SetRecalcFlag(1);
      RedrawAll();
      BuildSeriesInfoText();
      return 1;
    default:
      return 0;
  }
}

void CCanvas::SetRefMerge(int nRef, int bMerge) {
  CStock* stock = FindRefStock(nRef);
  if (stock == nullptr || stock == m_pMainStock) return;
  CHART_PROPERTY record = stock->GetChartProperty();
  record.yaxis.yaxis_format = bMerge ? 3 : 1;
  ApplySeriesProperty(record, stock);
}

int CCanvas::AddRefSeries(const char* lpszCode, int nPane, int bShareAxis) {
  if (m_pMainStock == nullptr || lpszCode == nullptr) return -1;
  const CHART_PROPERTY main = m_pMainStock->GetChartProperty();
  // References need a candle main chart that is not a tick chart.
  if (main.request.chartkind != 0 || main.request.bongjugi_kind == 0) return -1;
  CIFSystemChart* host = GetHost();
  CODE_INFO info{};
  if (host == nullptr || host->TivGetCodeInfo(lpszCode, &info) == 0) return -1;
  CHART_PROPERTY record = main;
  record.code = info;
  if (bShareAxis) record.yaxis.yaxis_format = 3;
  // The series is made when its data arrives, with the smallest free number after those of
  // the references still waiting.
  int waiting = 0;
  for (INT_PTR i = 0; i < m_RefRequests.GetSize(); ++i) {
    const auto* ref = static_cast<const CHART_REQUEST*>(m_RefRequests[i]);
    if (ref && ref->series == nullptr && ref->state != CHART_REQUEST_MAIN_SYMBOL &&
        ref->state != CHART_REQUEST_NO_CODE && ref->state != CHART_REQUEST_FAILED &&
        ref->state != CHART_REQUEST_GIVEN_UP)
      ++waiting;
  }
  const INT_PTR before = m_RefRequests.GetSize();
  RequestReference(lpszCode, record, nPane);
  if (m_RefRequests.GetSize() == before) return -1;
  for (int n = 1; n <= 99; ++n) {
    if (FindRefStock(n)) continue;
    if (waiting-- == 0) return n;
  }
  return -1;
}

namespace {
constexpr UINT kAskDeleteReferenceTools = 36004;
constexpr UINT kAskDeleteReferenceFormulas = 36005;
constexpr UINT kQuestionStyle = MB_YESNO | MB_ICONQUESTION;
}  // namespace

void CCanvas::OnCommandDeleteAllRefs() {
  CPtrArray references;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStock*>(m_StockList.GetNext(pos));
    if (stock != m_pMainStock && stock->IsReferenceStock()) references.Add(stock);
  }
  if (references.GetSize() == 0) return;
  const bool mainHasFormulas = m_pMainStock && !m_pMainStock->GetFormulaChartObjectList()->IsEmpty();
  if (mainHasFormulas) {
    if (legacykit::ScreenMsgBox(4, kAskDeleteReferenceFormulas, this, kQuestionStyle) != IDYES) return;
  } else {
    for (INT_PTR i = 0; i < references.GetSize(); ++i)
      if (static_cast<CStock*>(references[i])->GetMainStockDataCount() > 0 &&
          legacykit::ScreenMsgBox(4, kAskDeleteReferenceTools, this, kQuestionStyle) != IDYES)
        return;
  }
  CString codes;
  for (INT_PTR i = 0; i < references.GetSize(); ++i) {
    auto* stock = static_cast<CStock*>(references[i]);
    const CString code = stock->GetFullCode();
    RemoveRefCodeInThread2(code, stock->GetReferenceStockNo());
    codes += code;
    RemoveStock(stock);
  }
  SetCodeForAutoUpdate("", 255, codes);
  if (m_pMainStock) m_pMainStock->ReloadAllFormulas();
  MergeTimeAxis();
  m_pXPoint->ScrollToEnd();
  RedrawAll();
  BuildSeriesInfoText();
  SetRecalcFlag(1);
}

void CCanvas::OnCommandChangeRefChart() {
  auto* chart = dynamic_cast<CBasicChart*>(m_pSelectObject);
  CStock* stock = chart ? chart->GetStock() : nullptr;
  CIFSystemChart* host = GetHost();
  if (stock == nullptr || stock == m_pMainStock || GetViewWnd() == nullptr || host == nullptr) return;
  CString code;
  host->TivGetCodeSelect(code, 0);
  code.Trim();
  CODE_INFO info{};
  if (code.IsEmpty() || host->TivGetCodeInfo(code, &info) == 0) return;
  CHART_PROPERTY record = stock->GetChartProperty();
  record.code = info;
  if (!AddReferenceFromObject(code, &record, chart)) return;
  CheckTimeZone(&info, 1, stock);
  SetRecalcFlag(1);
  SendRequestData();
}

int CCanvas::RerequestAllSeries(int bForce) {
  if (m_pMainStock == nullptr) return -1;
  const CHART_PROPERTY main = m_pMainStock->GetChartProperty();
  if (!bForce && main.request.bongjugi_kind != 1) return -1;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStock*>(m_StockList.GetNext(pos));
    if (stock == m_pMainStock) continue;
    CChartObject* chart = stock->GetPriceChart();
    const int pane = chart && chart->GetSubCanvas() ? GetSubCanvasIndex(chart->GetSubCanvas()) : -1;
    const CHART_PROPERTY record = stock->GetChartProperty();
    AddReferenceRequest(stock->GetFullCode(), &record, pane, stock);
  }
  StoreMainRequest(main);
  SetThreadRefChart(CString());
  SetThreadMainChart(GetMainFullCode(), main.request.bongjugi_kind, nullptr);
  SetRecalcFlag(1);
  m_nMainReqStatus = 0;
  return SendRequestData();
}
