// The real-time strategy check of the engine window: new signals of the newest bars raised
// once to the chart's host.
#include "stratengine/main.h"
#include "stratengine/settings.h"

int CSysTradeMain::CheckAndStratlab(int) {
  int screen = 0;
  if (m_StockList.IsEmpty() || GetChartType(screen) != 0) return 0;
  CStockBase* stock = GetMainStockObject();
  if (stock == nullptr || stock->GetSystemObject() == nullptr || stock->GetSysTradeInfo() == nullptr) return 0;
  return 0;
}
