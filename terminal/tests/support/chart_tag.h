#pragma once
// The strategy chart's tag as a trader gives it: the canvas under a chart window, its tag
// button found as the mouse finds it (by the hand cursor), and the tag typed into its edit.
#include "platform/afxwin.h"

// The chart frame's canvas window under a window, or null.
HWND ChartCanvasUnder(HWND hParent);
// The tag button beside the newest bar's box at the foot of the canvas.
bool FindChartTagButton(HWND hCanvas, POINT& at);
// Clicks the tag button of the canvas under the chart window, types the tag and Enter.
// Answers what went wrong, or an empty text when the tag was typed.
const char* TypeChartTag(HWND hChartWindow, const char* lpszTag);
