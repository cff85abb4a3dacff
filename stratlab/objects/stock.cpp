#include "objects/stock.h"

#include <cmath>
#include <cstring>

#include "canvas/canvas.h"
#include "series/chartobject.h"
#include "series/drawobject.h"

IMPLEMENT_DYNCREATE(CStock, CStockBase)

CStock::CStock() : m_pOwner(nullptr) { std::memset(&m_Property, 0, sizeof m_Property); }

CStock::CStock(CWnd* pOwner) : CStock() { m_pOwner = pOwner; }

CStock::~CStock() { delete m_pPriceChart; }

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
int CStock::GetFormulaKind(CObject*) { return 0; }
int CStock::IsFormulaHideMode(CObject*) { return 0; }
int CStock::UpdateFormulaChart() { return 0; }
int CStock::DrawAutoUpdate() { return 0; }

void CStock::SetProperty(void* pProperty) {
  if (pProperty) std::memcpy(&m_Property, pProperty, sizeof m_Property);
}

void* CStock::GetProperty() { return &m_Property; }

CSystemBase* CStock::GetSystemChart() { return nullptr; }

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

void CStock::DrawToolLayer(CDC* pDC) { DrawListed(&m_ToolList, pDC); }

void CStock::RecalcIndicators() {
  if (m_pPriceChart) m_pPriceChart->CalcRange();
}

void CStock::RecalcOverlayObjects() {}
