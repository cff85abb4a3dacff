// The optimisation set in a simulation-data form.
#include "canvas/canvas.h"
#include "platform/afxarch.h"

void CCanvas::StoreOptimizeSet(CArchive& ar) { ar << int32_t{1} << int32_t{1} << int32_t{0}; }

void CCanvas::LoadOptimizeSet(CArchive& ar) {
  int32_t version = 0, second = 0, count = 0;
  ar >> version >> second >> count;
}
