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
#include "stratlab/shell/chartview.h"

// Walks the whole series list and returns the first one with the number, or null. The callers
// below rely on that null for unknown numbers.
CStock* CCanvas::FindRefStock(int nRef) {
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStock*>(m_StockList.GetNext(pos));
    if (stock && stock->GetReferenceStockNo() == nRef) return stock;
  }
  return nullptr;
}

// Answers -1 for a negative or unknown number and also for a series that has no price chart or no
// pane yet.
int CCanvas::GetSubCanvasIndexOfRef(int nRef) {
  if (nRef < 0) return -1;
  CStock* stock = FindRefStock(nRef);
  CChartObject* chart = stock ? stock->GetPriceChart() : nullptr;
  CSubCanvas* pane = chart ? chart->GetSubCanvas() : nullptr;
  return pane ? GetSubCanvasIndex(pane) : -1;
}

// The result tells whether the series has a price chart, not whether its state changed: hiding a
// hidden chart still returns 1 but skips the redraw.
int CCanvas::SetHideBasicChart(int nRef, int bHide) {
  CStock* stock = FindRefStock(nRef);
  CChartObject* chart = stock ? stock->GetPriceChart() : nullptr;
  if (chart == nullptr) return 0;
  int paneEmpty = 0;
  if (chart->SetHidden(bHide ? 1 : 0, &paneEmpty)) RedrawAll();
  return 1;
}

// An unknown number gives 0, the same answer as a visible chart.
int CCanvas::GetHideBasicChart(int nRef) {
  CStock* stock = FindRefStock(nRef);
  CChartObject* chart = stock ? stock->GetPriceChart() : nullptr;
  return chart ? chart->GetHiddenFlag() : 0;
}

namespace {
// Every indicator of the canvas's series whose name is lpszName, case ignored.
template <typename Visit>
int ForEachIndicatorNamed(CObList& stocks, const char* lpszName, Visit visit) {
  // A null name matches nothing, so SetHideIndicator and GetHideIndicator both return 0 for it.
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
      // The visitor returns false to end the search early; matched is already 1 by then.
      if (!visit(formula)) return matched;
    }
  }
  return matched;
}
}  // namespace

// Changes all indicators of that name in all series and redraws once at the end. Returns 1 when
// the name was found, even if no state changed.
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

// One hidden match is enough for 1, and the search stops there. With two indicators of the name,
// one hidden and one visible, the answer is 1.
int CCanvas::GetHideIndicator(const char* lpszName) {
  int hidden = 0;
  ForEachIndicatorNamed(m_StockList, lpszName, [&](CFormulaChart* formula) {
    if (formula->GetHiddenFlag()) hidden = 1;
    return hidden == 0;
  });
  return hidden;
}

// Leaves *pOut alone when the number is unknown, so the caller should set it beforehand. The
// answer comes from the pane's merge manager, not from the axis format in the record.
void CCanvas::GetRefMerge(int nRef, int* pOut) {
  CStock* stock = FindRefStock(nRef);
  if (stock == nullptr || pOut == nullptr) return;
  CChartObject* chart = stock->GetPriceChart();
  CSubCanvas* pane = chart ? chart->GetSubCanvas() : nullptr;
  *pOut = pane && pane->GetMergeMan()->GetPartner(chart) ? 1 : 0;
}

// Common end of both removals, called once the series are out of the list. The time axis is merged
// before the view scrolls to its end, and the redraw comes last to show the result of both.
void CCanvas::RenewAfterSeriesRemoved() {
  if (m_pMainStock) m_pMainStock->ReloadAllFormulas();
  MergeTimeAxis();
  m_pXPoint->ScrollToEnd();
  RedrawAll();
}

void CCanvas::RemoveRefChart(int nRef) {
  CStock* stock = FindRefStock(nRef);
  // The main series and any series not marked as a reference are refused, whatever number they
  // carry.
  if (stock == nullptr || stock == m_pMainStock || !stock->IsReferenceStock()) return;
  // Needs the stock's code, so it comes before RemoveStock.
  RemoveRefCodeInThread(stock->GetFullCode(), nRef);
  if (stock->GetPriceChart()) {
    RemoveStock(stock);
    RenewAfterSeriesRemoved();
  }
  BuildSeriesInfoText();
  SetRecalcFlag(1);
}

int CCanvas::ApplySeriesProperty(CHART_PROPERTY record, CStock* pSeries) {
  // Find compares addresses, so a pointer to a series no longer in the list is turned away without
  // being followed.
  if (pSeries == nullptr || !m_StockList.Find(pSeries)) return 0;
  auto* chart = dynamic_cast<CBasicChart*>(pSeries->GetPriceChart());
  if (chart == nullptr) return 0;
  // Copied before ApplyChartProperty, because the old style and market kind are needed afterwards
  // for the comparison.
  const CHART_PROPERTY old = pSeries->GetChartProperty();
  CHART_PROPERTY applied = record;
  // The chart reports which kind of follow-up the change needs and may adjust the applied record;
  // the next call acts on that adjusted record.
  const int kind = chart->ApplyChartProperty(record, &applied);
  return ApplySeriesPropertyChange(kind, pSeries, applied, old.display.bong.bongkind,
                                   old.request.marketKind != applied.request.marketKind);
}

namespace {
bool IsLineStyle(int nStyle) { return nStyle == 3 || nStyle == 4 || nStyle == 9; }
bool IsVolumeWidthStyle(int nStyle) { return nStyle == 6 || nStyle == 7; }
}  // namespace

// Does the follow-up work for a changed record. Kind 1 needs no new data, kind 2 requests the
// series again and returns that request's result, and kind 3 revises the prices already held. Any
// other kind returns 0 and does nothing.
int CCanvas::ApplySeriesPropertyChange(int nKind, CStock* pSeries, CHART_PROPERTY record, int nOldStyle,
                                       int bHostListChanged) {
  if (pSeries == nullptr || !m_StockList.Find(pSeries)) return 0;
  switch (nKind) {
    case 1: {
      const int style = record.display.bong.bongkind;
      if (record.request.chartkind == 0) {
        // Only a move into or out of the line styles matters. From 3 to 4 both tests stay equal
        // and nothing is reset; from 3 to 6 the position count is cleared and the axis rebuilt as
        // well.
        if (IsLineStyle(style) != IsLineStyle(nOldStyle)) m_pXPoint->ClearPositionCount();
        // Candle volume and equivolume bars take widths of their own: the axis is rebuilt.
        if (IsVolumeWidthStyle(style) != IsVolumeWidthStyle(nOldStyle)) MergeTimeAxis();
      }
      break;
    }
    case 2:
      if (pSeries != m_pMainStock) return RequestReferenceAgain(pSeries, &record);
      // The market kind is passed on just when it changed, otherwise -1. A refusal ends here,
      // before the main series is requested.
      if (!CheckTradeModeChange(GetMainFullCode(), bHostListChanged ? record.request.marketKind : -1)) return 0;
      return RequestMainAgain(&record);
    case 3: {
      // When there is nothing to revise, control goes to the common ending below, which still
      // redraws and returns 1.
      if (!pSeries->SetRevisionPriceData(1, 0, 0)) break;
      // The revised list goes to the chart first; the axis, the tools and the formula results that
      // follow are worked out anew after it, before the redraw.
      if (auto* chart = dynamic_cast<CBasicChart*>(pSeries->GetPriceChart())) chart->SetData(pSeries->GetStockDynamicList());
      if (record.request.chartkind == 0) MergeTimeAxis();
      pSeries->ReCalcTools();
      CalcFormulaDrawResult(1);
      m_pXPoint->ClearPositionCount();
      SetRecalcFlag(1);
      RedrawAll();
      BuildSeriesInfoText();
      return 1;
    }
    default:
      return 0;
  }
  // The selected object goes to the head of its pane's list before the redraw.
  if (m_pSelectObject)
    if (CSubCanvas* pane = m_pSelectObject->GetSubCanvas()) pane->MoveObjectToHead(m_pSelectObject);
  SetRecalcFlag(1);
  RedrawAll();
  BuildSeriesInfoText();
  return 1;
}

void CCanvas::SetRefMerge(int nRef, int bMerge) {
  CStock* stock = FindRefStock(nRef);
  if (stock == nullptr || stock == m_pMainStock) return;
  CHART_PROPERTY record = stock->GetChartProperty();
  // Format 3 shares the price axis and 1 does not. The change then takes the same path as any
  // other property change, so its result depends on the kind the chart reports.
  record.yaxis.yaxis_format = bMerge ? 3 : 1;
  ApplySeriesProperty(record, stock);
}

namespace {
// The record of a reference of the code: the main record with the code's; false when the main
// chart cannot carry references (no candle chart, or a tick chart) or the host does not know
// the code.
bool ReferenceRecord(CStock* pMain, CIFSystemChart* pHost, const char* lpszCode, CHART_PROPERTY* pRecord) {
  if (pMain == nullptr || pHost == nullptr || lpszCode == nullptr) return false;
  const CHART_PROPERTY main = pMain->GetChartProperty();
  if (main.request.chartkind != 0 || main.request.bongjugi_kind == 0) return false;
  CODE_INFO info{};
  // The lookup comes before *pRecord is written, so a failure leaves the caller's record as it
  // was.
  if (pHost->TivGetCodeInfo(lpszCode, &info) == 0) return false;
  *pRecord = main;
  // Just the code differs from the main record; the period and other settings are taken over from
  // the main chart.
  pRecord->code = info;
  return true;
}

// Objects that are not charts don't count, so a pane holding just hidden charts is treated as
// showing nothing.
bool HoldsVisibleChart(CSubCanvas* pPane) {
  for (int i = 0; i < pPane->GetObjectCount(); ++i) {
    auto* chart = dynamic_cast<CChartObject*>(pPane->GetObjectAt(i));
    if (chart && !chart->GetHiddenFlag()) return true;
  }
  return false;
}
}  // namespace

CSubCanvas* CCanvas::PaneToCollapseForReference() {
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  if ((mode != 2 && mode != 3) || m_SubCanvasList.IsEmpty()) return nullptr;
  int visible = 0;
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;)
    if (!static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos))->GetHiddenFlag()) ++visible;
  auto* first = static_cast<CSubCanvas*>(m_SubCanvasList.GetHead());
  // With at most one visible pane and the first one visible, the first is the only pane on view.
  // It qualifies if it shows no chart; a second visible pane gives null.
  return visible <= 1 && !first->GetHiddenFlag() && !HoldsVisibleChart(first) ? first : nullptr;
}

void CCanvas::CollapsePane(CSubCanvas* pPane) {
  const CRect rc = pPane->GetPaneRect();
  // The height is saved before the rectangle is flattened. A pane from 40 to 240 saves 200 and
  // then spans 40 to 40.
  pPane->SetSavedHeight(rc.Height());
  pPane->SetPaneRect(rc.left, rc.top, rc.right, rc.top);
  pPane->SetPaneRatio(0);
  pPane->SetDisplayMode(1);
  pPane->SetHiddenFlag(1);
}

// Queues the request and returns the number the series is expected to get, or -1.
int CCanvas::QueueRefSeries(const char* lpszCode, const CHART_PROPERTY& record, int nPane, CSubCanvas* pCollapse) {
  // The series is made when its data arrives, with the smallest free number after those of
  // the references still waiting.
  int waiting = 0;
  for (INT_PTR i = 0; i < m_RefRequests.GetSize(); ++i) {
    const auto* ref = static_cast<const CHART_REQUEST*>(m_RefRequests[i]);
    // Counts requests that will still make a series and so take a number. Those that already have
    // one, or have ended without one, are left out. The count is taken before the new request is
    // added, which must not count itself.
    if (ref && ref->series == nullptr && ref->state != CHART_REQUEST_MAIN_SYMBOL &&
        ref->state != CHART_REQUEST_NO_CODE && ref->state != CHART_REQUEST_FAILED &&
        ref->state != CHART_REQUEST_GIVEN_UP)
      ++waiting;
  }
  const INT_PTR before = m_RefRequests.GetSize();
  RequestReference(lpszCode, record, nPane);
  // An unchanged queue length means that no request was added. Otherwise the new one sits at the
  // old length, where the pane to collapse is attached to it.
  if (m_RefRequests.GetSize() == before) return -1;
  static_cast<CHART_REQUEST*>(m_RefRequests[before])->collapse = pCollapse;
  for (int n = 1; n <= 99; ++n) {
    if (FindRefStock(n)) continue;
    // Skips one free number for each waiting request. With 1 and 3 in use and one request waiting,
    // 2 is left to that request, 3 is taken, and 4 is returned.
    if (waiting-- == 0) return n;
  }
  return -1;
}

int CCanvas::AddRefSeries(const char* lpszCode, int nPane, int bShareAxis) {
  CHART_PROPERTY record;
  if (!ReferenceRecord(m_pMainStock, GetHost(), lpszCode, &record)) return -1;
  if (bShareAxis) record.yaxis.yaxis_format = 3;
  // In frame modes 2 and 3 the new pane takes the area of a first pane that shows nothing.
  CSubCanvas* collapse = PaneToCollapseForReference();
  // The pane the series is going into must not be collapsed, even when it shows nothing at
  // present.
  if (collapse && nPane >= 0 && nPane < GetSubCanvasCount() && GetSubCanvasAt(nPane) == collapse) collapse = nullptr;
  return QueueRefSeries(lpszCode, record, nPane, collapse);
}

int CCanvas::InsertRefSeriesPane(const char* lpszCode, int nPosition) {
  CHART_PROPERTY record;
  if (!ReferenceRecord(m_pMainStock, GetHost(), lpszCode, &record)) return -1;
  const int count = GetSubCanvasCount();
  // With three panes, position 1 inserts before pane 1, while 3 or -1 inserts after pane 2.
  const bool atEnd = nPosition < 0 || nPosition >= count;
  CSubCanvas* pane = atEnd ? InsertSubCanvas(count - 1, 1) : InsertSubCanvas(nPosition, 0);
  if (pane == nullptr) return -1;
  const int number = QueueRefSeries(lpszCode, record, GetSubCanvasIndex(pane), nullptr);
  if (number < 0) {
    // Takes the new pane out again, so a failed request leaves no empty pane behind.
    RemoveSubCanvas(pane);
    return -1;
  }
  ResetPaneShares(0, 0);
  RedrawAll();
  return number;
}

void CCanvas::SetSubCanvasIndexOfRef(int nRef, int nIndex, int bInsertNew) {
  CStock* stock = FindRefStock(nRef);
  CChartObject* chart = stock ? stock->GetPriceChart() : nullptr;
  CSubCanvas* own = chart ? chart->GetSubCanvas() : nullptr;
  if (own == nullptr) return;
  const int count = GetSubCanvasCount();
  CSubCanvas* target = nullptr;
  // -1 makes a new pane at the top and an index past the end one at the bottom, whatever
  // bInsertNew says; for an index in between, bInsertNew chooses between a new pane and the
  // existing one.
  bool created = true;
  if (nIndex == -1)
    target = InsertSubCanvas(0, 0);
  else if (nIndex >= count)
    target = InsertSubCanvas(count - 1, 1);
  else if (bInsertNew)
    target = InsertSubCanvas(nIndex, 0);
  else {
    target = GetSubCanvasAt(nIndex);
    created = false;
  }
  if (target == nullptr || target == own) return;
  // The merge belongs to the old pane's manager, so it is undone while the chart is still in that
  // pane.
  if (own->GetMergeMan()->FindGroup(chart) >= 0) own->GetMergeMan()->RemoveMerge(chart);
  // The main chart takes its strategies, simulations, show-me and paint-bar objects along when
  // they share its pane. Indicators stay where they are.
  if (stock == m_pMainStock) {
    CObList* formulas = stock->GetFormulaChartObjectList();
    for (POSITION pos = formulas->GetHeadPosition(); pos;) {
      auto* formula = dynamic_cast<CFormulaChart*>(formulas->GetNext(pos));
      if (formula == nullptr || formula->GetSubCanvas() != own) continue;
      const int kind = formula->GetObjectKind();
      if (kind == FORMULA_OBJECT_STRATEGY || kind == FORMULA_OBJECT_SIMULATION || kind == FORMULA_OBJECT_SHOWME ||
          kind == FORMULA_OBJECT_PAINTBAR)
        formula->SetSubCanvas(target);
    }
  }
  chart->SetSubCanvas(target);
  CChartObject* mainChart = m_pMainStock ? m_pMainStock->GetPriceChart() : nullptr;
  const CHART_PROPERTY record = stock->GetChartProperty();
  // Just the low four bits hold the format here, so 0x13 counts as 3 too.
  if (stock != m_pMainStock && mainChart && target == mainChart->GetSubCanvas() &&
      (record.yaxis.yaxis_format & 0x0F) == 3) {
    // Sharing the price axis: the chart joins the main chart's scale and its log setting.
    CChartObject* partner = chart->GetLinkedChart(1);
    // Joins the linked chart if there is one other than the chart itself, else the main chart.
    target->GetMergeMan()->AddMerge(chart, partner && partner != chart ? partner : mainChart);
    stock->SetLogScale(record.yaxis.yaxis_away == 1 ? 1 : 0);
  }
  // Moving into an existing pane keeps the pane heights; a new pane needs them shared out again.
  if (created) ResetPaneShares(0, 0);
  SetRecalcFlag(1);
  RedrawAll();
}

namespace {
constexpr UINT kAskDeleteReferenceTools = 36004;
constexpr UINT kAskDeleteReferenceFormulas = 36005;
constexpr UINT kQuestionStyle = MB_YESNO | MB_ICONQUESTION;
}  // namespace

void CCanvas::OnCommandDeleteAllRefs() {
  // Collected first, so that the series list is not walked while stocks are being removed from it.
  CPtrArray references;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStock*>(m_StockList.GetNext(pos));
    if (stock != m_pMainStock && stock->IsReferenceStock()) references.Add(stock);
  }
  if (references.GetSize() == 0) return;
  const bool mainHasFormulas = m_pMainStock && !m_pMainStock->GetFormulaChartObjectList()->IsEmpty();
  // If the main series has formulas, one question covers everything. Otherwise each reference with
  // a data count above 0 is asked about, and a single refusal cancels the whole command. Nothing
  // has been removed at that point.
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
    // A copy of the code, since it is still needed after the stock has been removed.
    const CString code = stock->GetFullCode();
    RemoveRefCodeInThread2(code, stock->GetReferenceStockNo());
    codes += code;
    RemoveStock(stock);
  }
  SetCodeForAutoUpdate("", 255, codes);
  // Once for the whole batch, after the last removal, so the formulas and the axis are not rebuilt
  // for each series.
  RenewAfterSeriesRemoved();
  BuildSeriesInfoText();
  SetRecalcFlag(1);
}

void CCanvas::OnCommandChangeRefChart() {
  // The cast gives null for no selection or for an object that isn't a basic chart, and the
  // command then does nothing.
  auto* chart = dynamic_cast<CBasicChart*>(m_pSelectObject);
  CStock* stock = chart ? chart->GetStock() : nullptr;
  CIFSystemChart* host = GetHost();
  if (stock == nullptr || stock == m_pMainStock || GetViewWnd() == nullptr || host == nullptr) return;
  CString code;
  host->TivGetCodeSelect(code, 0);
  code.Trim();
  CODE_INFO info{};
  // An empty choice or a code the host does not know leaves the series as it is.
  if (code.IsEmpty() || host->TivGetCodeInfo(code, &info) == 0) return;
  // Starts from the reference's own record, so its style and axis settings carry over to the new
  // code.
  CHART_PROPERTY record = stock->GetChartProperty();
  record.code = info;
  if (!AddReferenceFromObject(code, &record, chart)) return;
  CheckTimeZone(&info, 1, stock);
  SetRecalcFlag(1);
  SendRequestData();
}

LRESULT CCanvas::OnDataLinkRestored(WPARAM, LPARAM) {
  // A request in flight brings the newest bars itself.
  if (m_pMainStock == nullptr || HasPendingRequests()) return -1;
  // A strategy runs in full over the new bars, and a full run counts the last bar's signals
  // as raised; whether it has traded since it started is kept across it.
  KeepStrategyStateForReload();
  const int sent = RerequestAllSeries(1);
  // If nothing is pending after the call, no arriving data will follow it, so the kept state is
  // put back at once.
  if (!HasPendingRequests()) RestoreKeptStrategyState(m_pMainStock);
  return sent;
}

// Queues a new request for each series and sends them together at the end. Unless forced, it runs
// just for a main record with bongjugi_kind 1; otherwise, or without a main series, it returns -1.
int CCanvas::RerequestAllSeries(int bForce) {
  if (m_pMainStock == nullptr) return -1;
  const CHART_PROPERTY main = m_pMainStock->GetChartProperty();
  if (!bForce && main.request.bongjugi_kind != 1) return -1;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStock*>(m_StockList.GetNext(pos));
    if (stock == m_pMainStock) continue;
    CChartObject* chart = stock->GetPriceChart();
    // The reference keeps its present pane; -1 stands for a series without one.
    const int pane = chart && chart->GetSubCanvas() ? GetSubCanvasIndex(chart->GetSubCanvas()) : -1;
    const CHART_PROPERTY record = stock->GetChartProperty();
    // The existing stock is passed along with its own record, tying the request to the series
    // already in the list.
    AddReferenceRequest(stock->GetFullCode(), &record, pane, stock);
  }
  StoreMainRequest(main);
  // The thread's reference code is emptied before its main code is set again.
  SetThreadRefChart(CString());
  SetThreadMainChart(GetMainFullCode(), main.request.bongjugi_kind, nullptr);
  SetRecalcFlag(1);
  m_nMainReqStatus = 0;
  // Comes last, when the references and the main request are all in place and the main request
  // status is back to 0.
  return SendRequestData();
}
