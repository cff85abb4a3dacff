// The canvas's requests for its main symbol: a new symbol, and the main or a reference
// series asked for again after its record changed.
#include <cstring>

#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/shell/chartview.h"

int CCanvas::RequestMainSymbol(const CString& strCode, CHART_PROPERTY* pProperty, int nMain) {
  if (!pProperty) return 0;
  SetThreadInit();
  if (m_pMainStock) {
    if (GetResponseWaitMode()) return 0;
    if (SYSTRADE_INFO* info = m_pMainStock->GetSysTradeInfo()) SendSMSSetting(info, 2);
  }
  ResetChartDataRequestMemory();
  if (!m_StockList.IsEmpty()) return RequestMainAgain(pProperty);  // which raises the recalculation flag
  StoreMainRequest(*pProperty);
  _PROPERTY_DATA data = GetMainPropertyData();
  SetThreadJongMokApply(strCode, static_cast<char>(pProperty->request.bongjugi_kind), nMain, &data);
  m_nMainReqStatus = 0;
  return SendRequestData();
}

int CCanvas::RequestMainAgain(CHART_PROPERTY* pProperty) {
  if (!pProperty) return 0;
  // Series that follow the main symbol would be asked for again with a new main code; the
  // series record carries no follow flag, so every other series keeps its own symbol.
  StoreMainRequest(*pProperty);
  SetRecalcFlag(1);
  const CString code = CString(pProperty->code.fullCode, sizeof pProperty->code.fullCode).Trim();
  SetThreadMainChart(code, pProperty->request.bongjugi_kind, nullptr);
  m_nMainReqStatus = 0;
  return SendRequestData();
}

int CCanvas::RequestReferenceAgain(CStock* pSeries, CHART_PROPERTY* pProperty) {
  if (!pSeries || !pProperty || !m_StockList.Find(pSeries)) return 0;
  CChartObject* chart = pSeries->GetPriceChart();
  const int pane = chart && chart->GetSubCanvas() ? GetSubCanvasIndex(chart->GetSubCanvas()) : -1;
  const CString code = pSeries->GetFullCode();
  AddReferenceRequest(code, pProperty, pane, pSeries);
  SetThreadRefChart(code);
  return SendRequestData();
}

void CCanvas::SetUpdateReload(void* pData) {
  auto* series = static_cast<CStock*>(static_cast<CStockBase*>(pData));
  if (!series || !m_StockList.Find(series)) return;
  CHART_PROPERTY property = series->GetChartProperty();
  if (series == m_pMainStock)
    RequestMainAgain(&property);
  else
    RequestReferenceAgain(series, &property);
}

void CCanvas::StoreMainRequest(const CHART_PROPERTY& property) {
  m_ChartProperty = property;
  if (m_pMainStock) m_pMainStock->SetProperty(&m_ChartProperty);
}

int CCanvas::PublishSeriesToHost(int bOnlyIfActive, CHART_PROPERTY* pProperty) {
  if (m_pFrame == nullptr) return 0;
  if (bOnlyIfActive && m_pFrame->GetActiveCanvas() != this) return 0;
  CString code;
  if (pProperty) {
    const char* text = reinterpret_cast<const char*>(&pProperty->code);
    code = CString(text, static_cast<int>(strnlen(text, 40)));
  } else if (m_pMainStock) {
    code = GetMainFullCode();
  }
  code.TrimRight();
  if (code.IsEmpty()) return 0;
  m_pFrame->ShowCodeText(code, 0);
  return 1;
}
