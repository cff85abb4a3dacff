#pragma once
// The pieces the formula objects' captions share: the canvas's colours, the series' name over
// its own pane and the bar's date and time.
#include "platform/afxstr.h"
#include "platform/wintypes.h"

class CCanvas;
class CChartObject;
class CStock;

namespace captiontips {

// The canvas's background colour; white without a canvas.
int BackColor(CCanvas* canvas);
// The canvas's font colour; black without a canvas.
int FontColor(CCanvas* canvas);
// "<series name> " when the object's pane shows its series' price chart; "" otherwise.
CString PaneSeriesName(CChartObject& object);
// The bar's date and time by the series' period, with the year on tick charts' kind 1.
CString BarTime(const CStock& stock, LONGLONG llStamp);

}  // namespace captiontips
