#pragma once
// The pieces the order inputs' design views share: the white input box, button pictures
// from the resource chain, the search button from the program folder's image strip, and
// coordinate arithmetic that a damaged file's huge sizes cannot overflow.
#include "formparts/baseobject.h"

namespace formparts::designparts {

// The image strip of the symbol code input, under the running program's folder.
inline constexpr const char* kSearchStrip = "\\Image\\SysChartBtn03.bmp";
inline constexpr int kSearchImage = 1;  // the second image of the strip
inline constexpr int kStripCell = 20;   // images are kStripCell x kStripCell

// A rectangle filled white inside sunken 3-D edges, or framed one pixel wide in window
// text. An empty rectangle draws nothing; one wider or taller than an int holds is filled
// without its edges.
void DrawWhiteBox(CDC* pDC, CRect rect);
void DrawFramedBox(CDC* pDC, CRect rect);

// The bitmap resource nID, found through the resource chain, copied unscaled to (x, y)
// and cut to size; nothing when no module has it.
void DrawResourceBitmap(CDC* pDC, UINT nID, int x, int y, CSize size);

// The running program's folder, without a trailing separator.
CString ProgramFolder();

// Image kSearchImage of the strip kSearchStrip under strFolder, drawn kStripCell square
// at pt with a transparent background; nothing when the file is missing or no bitmap.
FORMPARTS_API void DrawSearchImage(CDC* pDC, CPoint pt, const CString& strFolder);

// a + b and a - b held to the range of int.
int Add(long long a, long long b);
inline int Sub(long long a, long long b) { return Add(a, -b); }

}  // namespace formparts::designparts
