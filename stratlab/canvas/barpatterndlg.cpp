// The bar-pattern dialog's stand-in.
#include "stratlab/canvas/barpatterndlg.h"

void CBarPatternDlg::SetBarColors(COLORREF clrUp, COLORREF clrDown, COLORREF clrUpFill, COLORREF clrDownFill,
                                  int bUpFilled, int bDownFilled) {
  const long values[6] = {static_cast<long>(clrUp),       static_cast<long>(clrDown), static_cast<long>(clrUpFill),
                          static_cast<long>(clrDownFill), bUpFilled,                  bDownFilled};
  for (int i = 0; i < 6; ++i) m_Colors[i] = values[i];
  m_bColors = true;
}
