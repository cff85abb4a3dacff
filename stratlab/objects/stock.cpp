#include "objects/stock.h"

#include <cstring>

#include "canvas/canvas.h"
#include "series/chartobject.h"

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
