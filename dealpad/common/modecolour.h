#pragma once
// The background of the order windows by their order mode.
#include "basekit/kitdata.h"

namespace dealpad {

// Blue for modes 1 and 2 (sell), green for 4 (modify), olive for 5 (cancel), else red (buy).
inline COLORREF OrderModeColour(int nMode) {
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  switch (nMode) {
    case 1: case 2: return kit.clrOrderPanelBlue;
    case 4: return kit.clrOrderPanelGreen;
    case 5: return kit.clrOrderPanelOlive;
    default: return kit.clrOrderPanelRed;
  }
}

}  // namespace dealpad
