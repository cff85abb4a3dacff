#include "stratlab/objects/stock.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/paintbar.h"
#include "stratlab/objects/showme.h"
#include "stratlab/objects/strategysimulation.h"
#include "stratlab/graphs/simoptcalcthread.h"
#include "formulaui/manager.h"
#include "stratlab/series/subcanvas.h"
#include "legacykit.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/drawobject.h"
#include "stratlab/series/pricechart.h"
#include "stratlab/series/volumechart.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/lines/line_tools.h"
#include "stratlab/tools/text/text_tool.h"

IMPLEMENT_DYNCREATE(CStock, CStockBase)

CStock::CStock() : m_pOwner(nullptr), m_dSingleValue(kChartNoValue) { std::memset(&m_Property, 0, sizeof m_Property); }

CStock::CStock(CWnd* pOwner) : CStock() { m_pOwner = pOwner; }

CStock::~CStock() {
  DeleteFormulaObjects();
  RemoveObject(nullptr);
  delete m_pPriceChart;
}

int CStock::GetChartPeriodKind() { return m_Property.request.bongjugi_kind; }
CODE_INFO* CStock::GetChartCodeTable() { return &m_Property.code; }
int CStock::GetDownRevisionPriceFlag() { return m_Property.request.sujungjuga; }
int CStock::GetGabRevisionPriceFlag() { return m_Property.request.buntickgap; }
int CStock::GetChartKind() { return m_Property.request.chartkind; }
int CStock::GetChartPeriod() { return m_Property.request.bongjugi; }

LONG CStock::GetMarketKind() {
  if (m_Property.code.marketTime.marketKind == '0') return 1;
  return m_Property.request.marketKind;
}

LONG CStock::GetShiftMarketTime() { return m_Property.request.openingShift; }
int CStock::GetDataReqCnt() { return m_Property.request.bongcount; }
void CStock::ReCalcTools() {}
int CStock::GetDataOnlyToday() { return m_Property.request.buntickgap_today; }
CWnd* CStock::GetMainWnd() { return m_pOwner; }
int CStock::GetFormulaKind(CObject* pObject) {
  auto* formula = dynamic_cast<CFormulaChart*>(pObject);
  return formula ? formula->GetObjectKind() : 0;
}
int CStock::IsFormulaHideMode(CObject*) { return 0; }
int CStock::UpdateFormulaChart() { return 0; }
int CStock::DrawAutoUpdate() {
  int appended = 0, removed = 0;
  const int status = GetAutoUpdateStatus(appended, removed);
  CCanvas* canvas = GetCanvas();
  auto* chart = dynamic_cast<CBasicChart*>(m_pPriceChart);
  if (status == 0 || !canvas || !chart) return 0;
  if (auto* derived = dynamic_cast<CPriceChart*>(chart)) {
    derived->FollowBars(GetStockDynamicList(), status == 2 ? appended : 0);
    return 1;
  }
  if (auto* volume = dynamic_cast<CVolumeChart*>(chart)) {
    volume->BuildLevels(GetStockDynamicList(), status == 2 ? appended : 0);
    return 1;
  }
  if (GetChartKind() == 0 && status == 2 && appended > 0) {
    // New bars: their stamps join the shared axis, and the chart's index follows.
    const CHART_REQUEST_INFO& request = m_Property.request;
    int seconds = 0;
    if (request.bongjugi_kind == 1 || request.bongjugi_kind == 5) seconds = request.bongjugi;
    if (request.bongjugi_kind == 4) seconds = 86400 * std::max(1, request.bongjugi);
    CDataObjectArray* bars = GetStockDynamicList();
    const int count = bars ? static_cast<int>(bars->GetSize()) : 0;
    for (int i = std::max(0, count - appended); i < count; ++i)
      canvas->GetXPoint()->AddRealTimeBar(CBasicChart::KeyStamp(bars->GetAt(i)), seconds);
  }
  chart->UpdateIndexFrom(-1, 1);
  return 1;
}

void CStock::SetProperty(void* pProperty) {
  if (pProperty) std::memcpy(&m_Property, pProperty, sizeof m_Property);
}

void* CStock::GetProperty() { return &m_Property; }

CSystem* CStock::GetSystemChart() {
  for (POSITION pos = m_FormulaList.GetHeadPosition(); pos;) {
    auto* system = dynamic_cast<CSystem*>(m_FormulaList.GetNext(pos));
    if (system && system->GetObjectKind() != FORMULA_OBJECT_SIMULATION) return system;
  }
  return nullptr;
}

CBasicChart* CStock::GetBasicChart() const { return dynamic_cast<CBasicChart*>(m_pPriceChart); }

CCanvas* CStock::GetCanvas() const { return dynamic_cast<CCanvas*>(m_pOwner); }

void CStock::SetPriceChart(CChartObject* pChart) {
  if (pChart == m_pPriceChart) return;
  delete m_pPriceChart;
  m_pPriceChart = pChart;
}

int CStock::SetLogScale(int bLog) {
  m_Property.yaxis.yaxis_away = bLog ? 1 : 0;
  return m_Property.yaxis.yaxis_away;
}

double CStock::GetAverageStep(double dLow, double dHigh, int nCount) {
  if (nCount <= 0) return 0.0;
  const CPtrArray* table = GetPriceScaleArray();
  const INT_PTR levels = table ? table->GetSize() : 0;
  if (levels == 0) return std::fabs(dHigh - dLow) / nCount;
  // Each level is a price bound and the tick size below it.
  auto tick = [table](INT_PTR i) { return static_cast<const double*>(table->GetAt(i))[1]; };
  INT_PTR first = -1;
  for (INT_PTR i = 0; i < levels && first < 0; ++i)
    if (static_cast<const double*>(table->GetAt(i))[0] >= dLow) first = i;
  double d = first >= 0 ? tick(first) : 0.1;
  if (!(d > 0)) return std::fabs(dHigh - dLow) / nCount;  // a table without usable ticks
  double e = std::trunc((dHigh - dLow) / d);
  if (e <= 0) {
    d = first > 0 ? tick(first - 1) : d / 5;
    if (!(d > 0)) return std::fabs(dHigh - dLow) / nCount;
    e = std::trunc((dHigh - dLow) / d);
  }
  return e > nCount ? d * (std::floor(e / nCount) + 1) : d;
}

namespace {
// Draws each drawing object of the list that stands on a pane.
void DrawListed(CObList* pList, CDC* pDC) {
  for (POSITION pos = pList->GetHeadPosition(); pos;) {
    CDrawObject* object = dynamic_cast<CDrawObject*>(pList->GetNext(pos));
    if (object && object->GetSubCanvas()) object->Draw(pDC);
  }
}
}  // namespace

void CStock::DrawPriceLayer(CDC* pDC) {
  if (m_pPriceChart && m_pPriceChart->GetSubCanvas()) m_pPriceChart->Draw(pDC);
}

void CStock::DrawFormulaLayer(CDC* pDC) { DrawListed(GetFormulaChartObjectList(), pDC); }

void CStock::DrawToolLayer(CDC* pDC) { DrawDrawingTools(pDC); }

void CStock::RecalcIndicators() {
  if (m_pPriceChart) m_pPriceChart->CalcRange();
}

void CStock::RecalcOverlayObjects() {}
// ---- Value ranges ---------------------------------------------------------------------------

namespace {

constexpr double kSearchLow = 9223372036854775808.0;  // 2^63

bool HasValue(const DATA_OBJECT& bar) { return bar.open != kChartNoValue; }

// An equal pair opened up around its value; close points of kind 5 (a histogram from 0)
// keep 0 as one end.
void WidenEqualPair(double* pLow, double* pHigh, bool bFromZero) {
  const double v = *pLow;
  if (v == 0) {
    *pLow = -1;
    *pHigh = 1;
  } else if (bFromZero) {
    *pLow = v > 0 ? 0 : v;
    *pHigh = v > 0 ? v : 0;
  } else {
    *pLow = v - 1;
    *pHigh = v + 1;
  }
}

}  // namespace

CDataObjectArray* CStock::RangeBars() const {
  CBasicChart* chart = GetBasicChart();
  return chart && chart->GetData() ? chart->GetData() : m_pMainData;
}

void CStock::ForgetExtremes() {
  m_nMinBar = m_nMaxBar = -1;
  m_dSingleValue = kChartNoValue;
}

int CStock::CalcMinMax(double* pLow, double* pHigh, int nFirst, int nLast) {
  CBasicChart* chart = GetBasicChart();
  CDataObjectArray* bars = RangeBars();
  ForgetExtremes();
  double low = kSearchLow, high = -kSearchLow;
  const int count = bars ? bars->GetSize() : 0;
  LONGLONG viewFirst = 0, viewLast = 0;
  CXPoint* xpoint = chart ? chart->GetXPoint() : nullptr;
  const bool limited = xpoint && xpoint->GetViewDateRange(viewFirst, viewLast);
  const int lowField = chart ? chart->GetRangeLowField() : 3;
  const int highField = chart ? chart->GetRangeHighField() : 2;
  for (int i = std::max(nFirst, 0); i <= nLast && i < count; ++i) {
    const DATA_OBJECT& bar = (*bars)[i];
    if (!HasValue(bar)) continue;
    if (limited) {
      const LONGLONG key = CBasicChart::KeyStamp(bar);
      if (key < viewFirst || key > viewLast) continue;
    }
    const double barLow = CBasicChart::BarField(bar, lowField), barHigh = CBasicChart::BarField(bar, highField);
    if (barLow < low) {
      low = barLow;
      m_nMinBar = i;
    }
    if (barHigh > high) {
      high = barHigh;
      m_nMaxBar = i;
    }
  }
  if (m_nMinBar < 0 || m_nMaxBar < 0) {
    ForgetExtremes();
    *pLow = *pHigh = 0;
    return 0;
  }
  if (low == high) {
    m_dSingleValue = low;
    const bool fromZero = m_Property.display.bong.bongkind == 4 && m_Property.display.bong.ClosePoint_Kind == 5;
    WidenEqualPair(&low, &high, fromZero);
  }
  *pLow = low;
  *pHigh = high;
  return high - low != 0 ? 1 : 0;
}

int CStock::GetRangeBetween(double* pLow, double* pHigh, LONGLONG llFirst, LONGLONG llLast, CDataObjectArray* pData) {
  CDataObjectArray* bars = pData ? pData : RangeBars();
  double low = kSearchLow, high = -kSearchLow;
  bool found = false;
  for (int i = 0; bars && i < bars->GetSize(); ++i) {
    const DATA_OBJECT& bar = (*bars)[i];
    const LONGLONG key = CBasicChart::KeyStamp(bar);
    if (key > llLast) break;
    if (key < llFirst || !HasValue(bar)) continue;
    found = true;
    low = std::min(low, bar.low);
    high = std::max(high, bar.high);
  }
  if (!found) {
    *pLow = *pHigh = 0;
    return 0;
  }
  if (low == high) {
    m_dSingleValue = low;
    WidenEqualPair(&low, &high, false);
  }
  *pLow = low;
  *pHigh = high;
  return high - low != 0 ? 1 : 0;
}

int CStock::ExtendRangeByLastBar(double* pLow, double* pHigh) {
  CBasicChart* chart = GetBasicChart();
  CDataObjectArray* bars = RangeBars();
  const int count = bars ? bars->GetSize() : 0;
  if (count > 0 && HasValue((*bars)[count - 1])) {
    const DATA_OBJECT& bar = (*bars)[count - 1];
    const double barLow = CBasicChart::BarField(bar, chart ? chart->GetRangeLowField() : 3);
    const double barHigh = CBasicChart::BarField(bar, chart ? chart->GetRangeHighField() : 2);
    if (barLow < *pLow) {
      *pLow = barLow;
      m_nMinBar = count - 1;
    }
    if (barHigh > *pHigh) {
      *pHigh = barHigh;
      m_nMaxBar = count - 1;
    }
  }
  return *pHigh - *pLow != 0 ? 1 : 0;
}

int CStock::ExtendRangeByScroll(double* pLow, double* pHigh, int nFirstPos, int nLastPos, int nDelta) {
  CBasicChart* chart = GetBasicChart();
  CDataObjectArray* bars = RangeBars();
  const int count = bars ? bars->GetSize() : 0;
  if (!chart || count == 0 || nDelta == 0 || nLastPos < nFirstPos) return 0;
  int from = nDelta > 0 ? nLastPos - nDelta + 1 : nFirstPos;
  int to = nDelta > 0 ? nLastPos : nFirstPos - nDelta - 1;
  from = std::max(from, nFirstPos);
  to = std::min(to, nLastPos);
  if (from > to) return 0;
  chart->MapBarIndexPair(&from, &to);
  from = std::clamp(from, 0, count - 1);
  to = std::clamp(to, 0, count - 1);
  const int lowField = chart->GetRangeLowField(), highField = chart->GetRangeHighField();
  int examined = 0;
  for (int i = from; i <= to; ++i) {
    const DATA_OBJECT& bar = (*bars)[i];
    if (!HasValue(bar)) continue;
    ++examined;
    const double barLow = CBasicChart::BarField(bar, lowField), barHigh = CBasicChart::BarField(bar, highField);
    if (barLow < *pLow) {
      *pLow = barLow;
      m_nMinBar = i;
    }
    if (barHigh > *pHigh) {
      *pHigh = barHigh;
      m_nMaxBar = i;
    }
  }
  return examined > 0 ? 1 : 0;
}

void CStock::GetAnchorRange(double* pLow, double* pHigh) {
  *pLow = *pHigh = 0;
  if (m_pPriceChart) m_pPriceChart->GetValueRange(pLow, pHigh);
}

void CStock::GetStampRange(LONGLONG* pFirst, LONGLONG* pLast) {
  *pFirst = *pLast = 0;
  CBasicChart* chart = GetBasicChart();
  CXPoint* xpoint = chart ? chart->GetXPoint() : nullptr;
  if (!xpoint || xpoint->GetDataCount() == 0) return;
  int n = 0;
  const LONGLONG* list = xpoint->GetDateTimeList(n);
  *pFirst = list[0];
  *pLast = xpoint->GetLastRealDateTime();
}

// ---- Drawing tools ---------------------------------------------------------------------------

CDrawObject* CStock::CreateAndAddObject(int nKind, CSubCanvas* pSubCanvas, CChartObject* pOwner, int nCode) {
  CToolObject* tool = nullptr;
  try {
    switch (nKind) {
      case TOOL_KIND_HORZ_LINE: tool = new CHorzLine(pOwner); break;
      case TOOL_KIND_VERT_LINE: tool = new CVerticalLine(GetCanvas()); tool->SetOwner(pOwner); break;
      case TOOL_KIND_TREND_LINE: tool = new CTrendLine(pOwner); break;
      case TOOL_KIND_PRICE_LINE: tool = new CPriceLine(pOwner); break;
      case TOOL_KIND_TEXT: tool = new CTextTool(pOwner); break;
      case TOOL_KIND_PITCHFORK:
      case 523:
      case 524: tool = new CHelpTool3rdPoint(nKind, pOwner); break;
      default:
        // The other tools, until they are built, as their family.
        if (nKind > 500 && nKind < 550)
          tool = new CHelpTool(nKind, pOwner);
        else if (nKind > 550 && nKind < 600)
          tool = new CDrawTool(nKind, pOwner);
        else
          tool = new CToolObject(nKind, pOwner);
        break;
    }
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryTivException();
  }
  tool->SetCreationCode(nCode);
  tool->SetSubCanvas(pSubCanvas);
  return tool;
}

void CStock::AddObject(CDrawObject* pTool) {
  if (!pTool || HasDrawingTool(pTool)) return;
  int highest = 0;
  for (POSITION pos = m_ToolList.GetHeadPosition(); pos;) {
    auto* listed = dynamic_cast<CDrawObject*>(m_ToolList.GetNext(pos));
    if (listed && listed->GetObjectKind() == pTool->GetObjectKind())
      highest = std::max(highest, listed->GetObjectNumber());
  }
  pTool->SetObjectNumber(highest + 1);
  m_ToolList.AddTail(pTool);
}

int CStock::RemoveObject(CDrawObject* pTool) {
  int removed = 0;
  for (POSITION pos = m_ToolList.GetHeadPosition(); pos;) {
    const POSITION at = pos;
    CObject* listed = m_ToolList.GetNext(pos);
    if (pTool && listed != pTool) continue;
    m_ToolList.RemoveAt(at);
    delete listed;
    removed = 1;
  }
  return removed;
}

void CStock::DrawDrawingTools(CDC* pDC) {
  CPtrArray last;
  for (POSITION pos = m_ToolList.GetHeadPosition(); pos;) {
    auto* tool = dynamic_cast<CToolObject*>(m_ToolList.GetNext(pos));
    if (!tool || !tool->GetSubCanvas() || tool->IsHidden()) continue;
    if (tool->IsDrawnLast())
      last.Add(tool);
    else
      tool->Draw(pDC);
  }
  for (INT_PTR i = 0; i < last.GetSize(); ++i) static_cast<CToolObject*>(last[i])->Draw(pDC);
}

void CStock::MoveObjects(int a, int b, int c, int d) {
  LONGLONG first = 0, last = 0;
  GetStampRange(&first, &last);
  for (POSITION pos = m_ToolList.GetHeadPosition(); pos;)
    if (auto* tool = dynamic_cast<CToolObject*>(m_ToolList.GetNext(pos))) tool->MoveAnchors(a, b, c, d, first, last);
}

int CStock::HasDrawingTool(CDrawObject* pTool) { return pTool && m_ToolList.Find(pTool) ? 1 : 0; }

int CStock::CollectHitsAtBar(int nIndex, int x, int y, std::vector<CDrawObject*>* pOut) {
  int found = 0;
  auto take = [&](CDrawObject* hit) {
    if (hit == nullptr) return false;
    ++found;
    if (pOut) pOut->push_back(hit);
    return pOut == nullptr;  // the first hit is enough without a list
  };
  const CPoint point(x, y);
  const bool priceLinesOnly = nIndex == INT_MIN;
  for (POSITION pos = m_ToolList.GetTailPosition(); pos;) {
    auto* tool = dynamic_cast<CToolObject*>(m_ToolList.GetPrev(pos));
    if (tool == nullptr || tool->IsHidden() || tool->GetSubCanvas() == nullptr) continue;
    if (priceLinesOnly && tool->GetObjectKind() != TOOL_KIND_PRICE_LINE) continue;
    if (take(tool->HitTest(point))) return found;
  }
  if (priceLinesOnly) return found;
  CObList* formulas = GetFormulaChartObjectList();
  for (POSITION pos = formulas->GetHeadPosition(); pos;) {
    auto* object = dynamic_cast<CChartObject*>(formulas->GetNext(pos));
    if (object && object->GetSubCanvas() && !object->IsHidden() && take(object->HitTestSeries(x, y, nIndex, 0)))
      return found;
  }
  if (m_pPriceChart && m_pPriceChart->GetSubCanvas() && !m_pPriceChart->IsHidden())
    take(m_pPriceChart->HitTestSeries(x, y, nIndex, 0));
  return found;
}

CDrawObject* CStock::HitTestAtBar(int nIndex, int x, int y) {
  std::vector<CDrawObject*> hits;
  return CollectHitsAtBar(nIndex, x, y, &hits) > 0 ? hits.front() : nullptr;
}

CBasicChart* CStock::NewPriceChart() {
  try {
    switch (m_Property.request.chartkind) {
      case 0: return new CBarChart(GetCanvas(), this);
      case 1: return new CTlbChart(GetCanvas(), this);
      case 2: return new CPFChart(GetCanvas(), this);
      case 3: return new CSwingChart(GetCanvas(), this);
      case 4: return new CKagiChart(GetCanvas(), this);
      case 5: return new CRenkoChart(GetCanvas(), this);
      case 6: return new CTurnLineChart(GetCanvas(), this);
      case 7: return new CCountClockChart(GetCanvas(), this);
      case 8: return new CDistributeChart(GetCanvas(), this);
      default: return new CBasicChart(GetCanvas(), this);
    }
  } catch (const std::bad_alloc&) {
    legacykit::AfxThrowMemoryTivException();
  }
}

void CStock::AppendInfoText(CString& strText, int bFirst) {
  const STOCKDYNAMIC* last = GetMainStockDataCount() > 0 ? GetTailStockData() : nullptr;
  CString line;
  line.Format("%s%s", bFirst ? "" : "\n", GetStockName().GetString());
  strText += line;
  if (!last) return;
  const int decimals = m_Property.code.priceDecimals;
  line.Format("\n%.*f\n%.0f", std::clamp(decimals, 0, 10), last->close, last->volume);
  strText += line;
}

// ---- Formula objects ----

namespace {

void LeavePane(CObject* pObject) {
  if (auto* drawn = dynamic_cast<CDrawObject*>(pObject); drawn && drawn->GetSubCanvas()) drawn->SetSubCanvas(nullptr);
}

}  // namespace

CFormulaChart* CStock::NewFormulaChart(int nKind, int) {
  const _FORMULA_BASICINFO none;
  try {
    switch (nKind) {
      case FORMULA_OBJECT_INDICATOR: return new CIndicator(none, this);
      case FORMULA_OBJECT_STRATEGY:
      case FORMULA_OBJECT_SIMULATION: return new CSystem(nKind, none, this);
      case FORMULA_OBJECT_SHOWME: return new CShowMe(none, this);
      case FORMULA_OBJECT_PAINTBAR: return new CPaintBar(none, this);
      default: return nullptr;
    }
  } catch (const std::bad_alloc&) {
    legacykit::AfxThrowMemoryTivException();
  }
}

CFormulaChart* CStock::AddFormulaObject(int nKind, CFormulaChart* pObject, CSubCanvas* pPane,
                                        _FORMULA_BASICINFO* pFormula, int, const SYSTRADE_INFO* pInfo, int,
                                        char chOption) {
  if (pObject == nullptr && (nKind == FORMULA_OBJECT_INDICATOR || nKind == FORMULA_OBJECT_SHOWME ||
                             nKind == FORMULA_OBJECT_PAINTBAR))
    pObject = NewFormulaChart(nKind, 0);
  if (pObject == nullptr) return nullptr;
  pObject->SetStock(this);
  if (pFormula) pObject->TakeFormula(*pFormula);
  if (auto* system = dynamic_cast<CSystem*>(pObject); system && pInfo) system->SetSysTradeInfo(*pInfo);
  pObject->SetDisplayOption(chOption);
  if (nKind != FORMULA_OBJECT_STRATEGY && nKind != FORMULA_OBJECT_SIMULATION) {
    CCanvas* canvas = GetCanvas();
    try {
      pObject->CompileFormula(canvas ? canvas->GetSafeHwnd() : nullptr);
    } catch (...) {
      delete pObject;
      throw;
    }
  }
  m_FormulaList.AddTail(pObject);
  if (pPane) pObject->SetSubCanvas(pPane);
  return pObject;
}

int CStock::AddSimulationSystem(_FORMULA_BASICINFO* pStrategy, CSubCanvas* pPane, void*, int, CExecuteLang* pEngine,
                                OptResultRow* pRow, int) {
  if (pStrategy == nullptr || pStrategy->data == nullptr) return 0;
  _FORMULA_BASICINFO copy;
  if (!CFormulaManager::CopyFormulaPointer(&copy, pStrategy)) return 0;
  CPtrArray* inputs = CFormulaManager::GetFormulaInputs(&copy);
  for (size_t i = 0; pRow && inputs && i < pRow->Values.size() && static_cast<INT_PTR>(i) < inputs->GetSize(); ++i)
    static_cast<FormulaInput*>(inputs->GetAt(static_cast<INT_PTR>(i)))->value.Format("%f", pRow->Values[i]);
  auto* simulation = new CStrategySimulation(copy, this);
  if (pPane == nullptr && m_pPriceChart) pPane = m_pPriceChart->GetSubCanvas();
  SYSTRADE_INFO info;
  info.Name = copy.name;
  AddFormulaObject(FORMULA_OBJECT_SIMULATION, simulation, pPane, &copy, 0, &info, 0, '0');
  simulation->SetExecuteLang(pEngine, simulation->GetSelectFormula());
  return 1;
}

void CStock::SetOptimizeInputs(const std::vector<REQUEST_INPUT>& inputs) {
  m_OptimizeInputs.insert(m_OptimizeInputs.end(), inputs.begin(), inputs.end());
}

int CStock::RemoveFormulaObject(CObject* pObject) {
  CObList* list = GetFormulaChartObjectList();
  POSITION pos = pObject ? list->Find(pObject) : nullptr;
  if (!pos) return 0;
  list->RemoveAt(pos);
  LeavePane(pObject);
  if (CCanvas* canvas = GetCanvas()) canvas->ForgetFormulaObject(pObject);
  delete pObject;
  return 1;
}

void CStock::DeleteFormulaObjects() {
  CObList* list = GetFormulaChartObjectList();
  CCanvas* canvas = GetCanvas();
  while (!list->IsEmpty()) {
    CObject* object = list->RemoveHead();
    LeavePane(object);
    if (canvas) canvas->ForgetFormulaObject(object);
    delete object;
  }
}

void CStock::ReloadAllFormulas() {
  CObList* list = GetFormulaChartObjectList();
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    auto* formula = dynamic_cast<CFormulaChart*>(list->GetNext(pos));
    if (!formula || formula->GetFormulaPath().IsEmpty()) continue;
    try {
      formula->Reapply();
    } catch (CTivException* e) {
      legacykit::ScreenMsgBox(5, 0, GetCanvas(), MB_OK | MB_ICONERROR, e->GetErrorMessage());
      e->Delete();
    }
  }
}

int CStock::OnFormulaModified(int nKind, LPCSTR lpszPath) {
  CObList* list = GetFormulaChartObjectList();
  int used = 0;
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    auto* formula = dynamic_cast<CFormulaChart*>(list->GetNext(pos));
    if (!formula || (nKind != -1 && formula->GetObjectKind() != nKind) || !lpszPath ||
        formula->GetFormulaPath().CompareNoCase(lpszPath) != 0)
      continue;
    used = 1;
    try {
      formula->Reapply();
    } catch (CTivException* e) {
      legacykit::ScreenMsgBox(5, 0, GetCanvas(), MB_OK | MB_ICONERROR, e->GetErrorMessage());
      e->Delete();
      if (CCanvas* canvas = GetCanvas(); canvas && canvas->GetSelectObject() == formula) canvas->SetSelectObject(nullptr);
      RemoveFormulaObject(formula);
    }
  }
  return used;
}

int CStock::OnFormulaRenamed(LPCSTR lpszOld, LPCSTR lpszNew) {
  CObList* list = GetFormulaChartObjectList();
  int used = 0;
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    auto* formula = dynamic_cast<CFormulaChart*>(list->GetNext(pos));
    if (!formula || !lpszOld || !lpszNew || formula->GetFormulaPath().CompareNoCase(lpszOld) != 0) continue;
    formula->RenamePath(lpszNew);
    used = 1;
  }
  return used;
}
