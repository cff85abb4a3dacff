/*
 * These helpers look up the canvas or the series at each call and keep nothing, so a caption built
 * from them follows the current colours, pane layout and period.
 */
#include "stratlab/objects/captiontips.h"

#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/bartimetext.h"
#include "stratlab/series/chartobject.h"

namespace captiontips {

int BackColor(CCanvas* canvas) { return static_cast<int>(canvas ? canvas->GetBackGroundColor() : RGB(255, 255, 255)); }

int FontColor(CCanvas* canvas) { return canvas ? canvas->GetCanvasProperty()->font.FontColor : 0; }

CString PaneSeriesName(CChartObject& object) {
  CStock* stock = object.GetStock();
  CChartObject* main = stock ? stock->GetPriceChart() : nullptr;
  // The null test comes first, so an object without a series or price chart gets an empty prefix;
  // the blank belongs to the result.
  return main && main->GetSubCanvas() == object.GetSubCanvas() ? stock->GetStockName() + " " : CString();
}

CString BarTime(const CStock& stock, LONGLONG llStamp) {
  const CHART_PROPERTY property = stock.GetChartProperty();
  return FormatBarDateTime(llStamp, property.request.bongjugi_kind, property.request.bongjugi,
                           property.request.charttype == 1 ? 1 : 0, 0);
}

}  // namespace captiontips
