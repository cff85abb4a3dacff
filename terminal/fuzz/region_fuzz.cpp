// Fuzz target: the region data blocks of the shaped dialogs (a 32-byte header, then the
// rectangles). The input is the block; the region is made at the stored size and scaled
// by the first byte's choice of factors, as the dialogs scale to the screen.
#include <cstddef>
#include <cstdint>

#include "basekit/shapedwnd.h"
#include "platform/wingdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (HRGN rgn = CRGNDlg::CreateRegionFromData(data, static_cast<DWORD>(size))) DeleteObject(rgn);
  if (size == 0) return 0;
  static const double kScales[][2] = {{1.25, 1.25}, {0.5, 2.0}, {1e-9, 1e9}, {-1.0, 3.0}};
  const double* scale = kScales[data[0] % 4];
  if (HRGN rgn = CRGNDlg::CreateRegionFromData(data + 1, static_cast<DWORD>(size - 1), scale[0], scale[1]))
    DeleteObject(rgn);
  return 0;
}
