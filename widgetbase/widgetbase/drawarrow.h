#pragma once
// The library's own drawing routine: a solid arrow in a flat button face.
#include "platform/afxwin.h"

#ifndef WIDGETBASE_API
#define WIDGETBASE_API PLATFORM_EXPORT
#endif

// Direction 1 points up, anything else down. Rows: 4 (w >= 9 and h >= 7), 3 (w > 7 and
// h > 5), 2 (w > 5 and h > 4), else one pixel.
WIDGETBASE_API void DrawArrowButton(CDC* pDC, CRect& rc, int nDirection, int bEnabled, int bPressed);
// The number of rows DrawArrowButton draws for a rectangle size (0 means one pixel).
WIDGETBASE_API int ArrowButtonRows(int nWidth, int nHeight);
