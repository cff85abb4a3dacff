// The price lines of the chart's container: made, changed and removed at its request on the
// main series' price pane, and the connector of a tip window the user moves by hand.
#include <cstring>

#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/lines/price_line.h"

namespace {

// The kinds SetPriceLine accepts. Any other kind ends there with 0.
enum : int {
  kSetLine = 1,
  kRemoveLine = 2,
  kRemoveAllLines = 3,
  kPriceLineMode = 4,
};

// The container packs two 32-bit ids into one number: 0x0000000200000001 gives LowId 1 and HighId
// 2. Going through unsigned types keeps the shift free of sign bits, and a half of 0xFFFFFFFF
// comes back as -1.
int LowId(LONGLONG nID) { return static_cast<int>(static_cast<uint32_t>(static_cast<ULONGLONG>(nID) & 0xFFFFFFFFu)); }
int HighId(LONGLONG nID) { return static_cast<int>(static_cast<uint32_t>(static_cast<ULONGLONG>(nID) >> 32)); }

}  // namespace

// A non-empty name decides alone and the ids are then ignored; with a null or empty name both ids
// must match. The first match in list order wins.
CPriceLine* CCanvas::FindPriceLine(int nId1, int nId2, const char* pszName) {
  if (!m_pMainStock) return nullptr;
  const bool byName = pszName && *pszName;
  CObList* tools = m_pMainStock->GetToolList();
  for (POSITION pos = tools->GetHeadPosition(); pos;) {
    auto* line = dynamic_cast<CPriceLine*>(static_cast<CObject*>(tools->GetNext(pos)));
    if (!line) continue;
    const PriceLineInfo& info = line->GetInfo();
    if (byName ? std::strcmp(info.name, pszName) == 0 : info.id1 == nId1 && info.id2 == nId2) return line;
  }
  return nullptr;
}

// Returns 1 when at least one line went and 0 when there was none, not the number removed.
int CCanvas::RemovePriceLines() {
  if (!m_pMainStock) return 0;
  CObList* tools = m_pMainStock->GetToolList();
  int removed = 0;
  for (POSITION pos = tools->GetHeadPosition(); pos;) {
    auto* tool = dynamic_cast<CDrawObject*>(static_cast<CObject*>(tools->GetNext(pos)));
    if (!tool || tool->GetObjectKind() != TOOL_KIND_PRICE_LINE) continue;
    // The selection lets go of the tool before the series removes it, so it does not keep pointing
    // at a removed object.
    if (m_pSelectObject == tool) m_pSelectObject = nullptr;
    m_pMainStock->RemoveToolObject(tool);
    ++removed;
    // The saved position may not outlive the removal, so the walk starts again at the head. It
    // ends once a pass from the head meets no further price line.
    pos = tools->GetHeadPosition();
  }
  return removed ? 1 : 0;
}

int CCanvas::SetPriceLine(int nKind, LONGLONG nID, const char* pszName, void* pAssist) {
  // Switching the pick mode needs no main series, so it comes before that check.
  if (nKind == kPriceLineMode) {
    SetPricePickMode(nID != 0 ? 1 : 0);
    return 1;
  }
  if (!m_pMainStock) return 0;
  if (nKind == kRemoveAllLines) return RemovePriceLines();
  const auto* record = static_cast<const PriceLineInfo*>(pAssist);
  // A record's ids take precedence; nID and the name count only when no record is given.
  if (nKind == kRemoveLine) {
    CPriceLine* line =
        record ? FindPriceLine(record->id1, record->id2, nullptr) : FindPriceLine(LowId(nID), HighId(nID), pszName);
    if (!line) return 0;
    if (m_pSelectObject == line) m_pSelectObject = nullptr;
    return m_pMainStock->RemoveToolObject(line);
  }
  if (nKind != kSetLine || !record) return 0;
  // An id pair that already has a line is updated in place, so setting it twice does not add a
  // second line.
  if (CPriceLine* line = FindPriceLine(record->id1, record->id2, nullptr)) return line->SetInfo(*record);
  CChartObject* chart = m_pMainStock->GetPriceChart();
  CSubCanvas* pane = chart ? chart->GetSubCanvas() : nullptr;
  if (!pane) return 0;
  auto* line = dynamic_cast<CPriceLine*>(m_pMainStock->NewToolObject(TOOL_KIND_PRICE_LINE, pane, 0));
  if (!line) return 0;
  line->SetOwnerChart(chart);
  line->SetSubCanvas(pane);
  CBasicChart::GiveToolDateRange(line, chart, m_pMainStock);
  line->SetInfo(*record);
  line->SetLabelsVisible(1);
  // Added last, when its chart, pane, date range and info are set.
  m_pMainStock->AddObject(line);
  return 1;
}

// The result points into the line's own info, so it is not for the caller to free and must not be
// kept once the line is removed.
PriceLineInfo* CCanvas::GetPriceLine(LONGLONG nID, const char* pszName) {
  CPriceLine* line = FindPriceLine(LowId(nID), HighId(nID), pszName);
  return line ? const_cast<PriceLineInfo*>(&line->GetInfo()) : nullptr;
}

void CCanvas::DrawPriceLine(CPriceLine* pLine, int bMoving) {
  if (!pLine || !GetSafeHwnd()) return;
  if (!bMoving) {
    // The whole canvas again: the back buffer's connector follows the window too.
    RedrawAll();
    return;
  }
  CDC* dc = GetWindowDrawDC();
  if (!dc) return;
  // While the window is being moved only the connector is drawn, straight on the window, to spare
  // a full redraw at each step.
  pLine->DrawTipConnector(dc, 1);
  ReleaseWindowDrawDC(dc);
}
