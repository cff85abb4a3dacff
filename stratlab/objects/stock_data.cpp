// Bars made for a series that has none yet, and the lookups of a bar's place in the canvas's
// merged time axis.
#include <cstring>
#include <new>

#include "legacykit.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/xpoint.h"

namespace {

// The keys of line bars start at 09:01:01 on the first of July 2000, two minutes apart.
constexpr LONGLONG kFirstLineKey = 200007010901010000LL;
// It is added to the key as a plain number: bar 0 has 200007010901010000 and bar 1 has
// 200007010901030000.
constexpr LONGLONG kLineKeyStep = 20000;

// These helpers reach a bar's fields by byte offset; memcpy keeps this free of alignment and
// aliasing trouble.
void PutDouble(DATA_OBJECT& bar, int nOffset, double v) { std::memcpy(reinterpret_cast<BYTE*>(&bar) + nOffset, &v, 8); }
void PutKey(DATA_OBJECT& bar, int nOffset, LONGLONG v) { std::memcpy(reinterpret_cast<BYTE*>(&bar) + nOffset, &v, 8); }
double GetDouble(const DATA_OBJECT& bar, int nOffset) {
  double v;
  std::memcpy(&v, reinterpret_cast<const BYTE*>(&bar) + nOffset, 8);
  return v;
}
LONGLONG GetKey(const DATA_OBJECT& bar, int nOffset) {
  LONGLONG v;
  std::memcpy(&v, reinterpret_cast<const BYTE*>(&bar) + nOffset, 8);
  return v;
}

}  // namespace

// With pSource its size and times are used and nCount is ignored; without one the keys are made
// up. The caller owns the list and frees it with FreeDataString.
BONGLISTSTRUCT* CStock::MakeLineData(double dBase, int nCount, LPCSTR lpszName, CDataObjectArray* pSource,
                                     double dStep, int nUnit) {
  auto* list = new BONGLISTSTRUCT;
  list->code = lpszName ? lpszName : "";
  list->bars = new CDataObjectArray;
  try {
    // A negative count gives an empty array.
    const INT_PTR n = pSource ? pSource->GetSize() : (nCount > 0 ? nCount : 0);
    list->bars->SetSize(n);
    for (INT_PTR i = 0; i < n; ++i) {
      DATA_OBJECT& bar = (*list->bars)[i];
      std::memset(&bar, 0, sizeof bar);
      PutDouble(bar, 0, static_cast<double>(i));
      // With base 100, step 100 and unit 3, bar 0 gets 100 and bar 1 gets 400.
      const double price = dBase + static_cast<double>(i) * dStep * nUnit;
      for (int at = 8; at <= 32; at += 8) PutDouble(bar, at, price);
      for (int at = 40; at <= 120; at += 8) PutDouble(bar, at, dBase);
      if (pSource) {
        const DATA_OBJECT& from = (*pSource)[i];
        PutDouble(bar, 128, GetDouble(from, 128));
        PutKey(bar, 136, GetKey(from, 136));
        PutKey(bar, 144, GetKey(from, 144));
        // The third key is taken from the source's first key, not from its third.
        PutKey(bar, 152, GetKey(from, 136));
      } else {
        PutDouble(bar, 128, 20000701.0);
        const LONGLONG key = kFirstLineKey + i * kLineKeyStep;
        for (int at : {136, 144, 152}) PutKey(bar, at, key);
      }
    }
  } catch (...) {
    // The list has not reached the caller yet, so a failure must free it here.
    FreeDataString(list);
    throw;
  }
  return list;
}

CDataObjectArray* CStock::MakePlaceholderData(double dBase) {
  BONGLISTSTRUCT* list = MakeLineData(dBase, 2, "", nullptr, dBase, 3);
  CDataObjectArray* bars = list->bars;
  // The array is taken out of the list and passes to the caller; only the list goes.
  list->bars = nullptr;
  delete list;
  return bars;
}

void FreeDataString(BONGLISTSTRUCT* pList) {
  if (pList == nullptr) return;
  delete pList->bars;  // the array's storage with it
  delete pList;
}

// Gives -1 for a missing canvas, axis or bar list, and for an index outside the bars.
int CStock::GetSignalIndex(int nIndex) {
  CCanvas* canvas = GetCanvas();
  CDataObjectArray* bars = GetStockDynamicList();
  if (!canvas || !bars || nIndex < 0 || nIndex >= bars->GetSize() || !canvas->GetXPoint()) return -1;
  return canvas->GetXPoint()->FindIndex(CBasicChart::KeyStamp((*bars)[nIndex]));
}

// One step of merging several series by time. A bar at *pKey is consumed (index + 1, answer 0); an
// earlier one lowers *pKey to its own key (answer 1); a later one waits (answer 0). With *pKey 50
// and a bar at 40, *pKey becomes 40 and the index stays. -1 means that no bar is left or a pointer
// is null.
int CStock::NextDateTime(int, int, LONGLONG* pKey, int* pIndex) {
  CDataObjectArray* bars = GetStockDynamicList();
  if (!bars || !pKey || !pIndex || *pIndex < 0 || *pIndex >= bars->GetSize()) return -1;
  const LONGLONG key = CBasicChart::KeyStamp((*bars)[*pIndex]);
  if (key == *pKey) {
    ++*pIndex;
    return 0;
  }
  if (key < *pKey) {
    *pKey = key;
    return 1;
  }
  return 0;
}
