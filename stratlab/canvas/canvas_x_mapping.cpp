// The canvas services of its x mapping: the frame's layout state, the session rule of new
// real-time bars and resetting the series' scales.
#include <algorithm>
#include <cstdint>

#include "stratlab/canvas/canvas.h"
#include "legacykit.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/xpoint.h"

namespace {
constexpr LONGLONG kDateScale = 10000000000LL;
}

int CCanvas::IsFrameLayoutReady() const { return 1; }

LONGLONG CCanvas::AlignToSession(LONGLONG llLast, LONGLONG llStamp, int nKind, int nPeriodSeconds,
                                 const XPOINT_SESSION* pSession) const {
  if (llStamp <= llLast || pSession == nullptr) return 0;
  if (pSession->start == -1 || pSession->end == -1) return 0;
  // Times of the ten-digit scale pass 2^31 after 21:47: they are unsigned.
  const LONGLONG start = static_cast<uint32_t>(pSession->start), end = static_cast<uint32_t>(pSession->end);
  if (start >= end) return 0;
  if (llLast % kDateScale >= start || llStamp % kDateScale < start) return 0;
  if (nKind == 0 || nKind == 6 || nKind == 7 || nKind == 8) return llStamp;
  const LONGLONG opening = llStamp / kDateScale * kDateScale + start;
  if (nPeriodSeconds <= 0) return opening;
  const LONGLONG periods = legacykit::GetDiffrentSecFromDateTime(opening, llStamp) / nPeriodSeconds;
  return periods <= 0 ? opening : legacykit::GetNextDtimeBySec(opening, periods * nPeriodSeconds);
}

void CCanvas::ResetAllStockScales() {
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = dynamic_cast<CStock*>(static_cast<CObject*>(m_StockList.GetNext(pos)));
    if (stock && stock->GetPriceChart()) stock->GetPriceChart()->ResetRange();
  }
}
