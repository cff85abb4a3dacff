#pragma once
// The main series' bars as the screen shows them: the rows its scale gives the highest high
// and the lowest low of the bars in the pane, and their bodies checked for the up or down
// colour of the series' settings at the rows the scale gives them.
#include <algorithm>

#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"

namespace stratlabtest {

// What the screen shows of the main series: the rows the scale gives its highest high and
// lowest low, how many bar bodies of four rows or more there are, and how many of them show
// the up or down colour of the series' settings at the middle row the scale gives them.
struct ShownBars {
  int high = 0, low = 0, bodies = 0, inPlace = 0;
};

inline ShownBars BarsOnScreen(CCanvas* canvas, CStock* stock, CChartObject* chart) {
  canvas->UpdateWindow();
  platform::test::PumpMessages();
  const CHART_BONG_INFO& bong = stock->GetChartProperty().display.bong;
  CDataObjectArray& bars = *stock->GetStockDynamicList();
  int positions = 0;
  const XPOINT_POSITION* list = canvas->GetXPoint()->GetPositionList(positions);
  const CRect plot = chart->GetSubCanvas()->GetChartRect();
  double high = -1e300, low = 1e300;
  ShownBars shown;
  for (int p = 0; p < positions; ++p) {
    if (list[p].x < plot.left || list[p].x >= plot.right) continue;
    for (int i = 0; i < bars.GetSize(); ++i) {
      if (CBasicChart::KeyStamp(bars[i]) != list[p].stamp) continue;
      high = std::max(high, bars[i].high);
      low = std::min(low, bars[i].low);
      const double open = bars[i].open, close = bars[i].close;
      const int top = chart->GetYPos(std::max(open, close)), bottom = chart->GetYPos(std::min(open, close));
      if (bottom - top < 4 && top - bottom < 4) break;
      ++shown.bodies;
      CPoint at(list[p].x, (top + bottom) / 2);
      canvas->ClientToScreen(&at);
      shown.inPlace += platform::test::ReadPixel(at.x, at.y) ==
                       static_cast<COLORREF>(close > open ? bong.bong_upcolor : bong.bong_downcolor);
      break;
    }
  }
  shown.high = chart->GetYPos(high);
  shown.low = chart->GetYPos(low);
  return shown;
}

}  // namespace stratlabtest
