/*
 * Plots closed trades as points of excursion against result and lets a rectangle zoom both ranges.
 * BuildAndDraw has BuildPoints fill m_points and the four range ends, then draws them on the back
 * buffer. Those ends are the shared state: drawing, zooming and the cursor text convert between
 * pixels and values through them, and m_arZoom stacks earlier ends for ZoomBack. Tracking draws
 * straight on the window, so it removes its old marks before it moves.
 */
#include "stratlab/graphs/simulationnotyetmaxgraph.h"

#include <algorithm>
#include <cfloat>

#include "legacykit.h"
#include "stratlab/reports/performancegraphrecords.h"
#include "stratlab/reports/simbasicdata.h"
#include "widgetlegacy/common.h"

namespace {

constexpr UINT kFieldNames = 62499;
// COLORREF holds red in its low byte: 0x0202DF is RGB(223, 2, 2), a red, and 0xCE0000 is RGB(0, 0,
// 206), a blue.
constexpr COLORREF kWinner = 0x0202DF;
constexpr COLORREF kLoser = 0xCE0000;
constexpr int kMarkerSize = 5;

bool Plotted(int nKind) { return nKind == 2 || nKind == 3 || nKind == 6 || nKind == 7; }
bool Percent(int nKind) { return nKind == 3 || nKind == 7; }

}  // namespace

BEGIN_MESSAGE_MAP(CSimulationNotYetMaxGraph, CSimulationResultGraph)
  ON_WM_MOUSEMOVE()
  ON_UPDATE_COMMAND_UI(ID_SCROLL_FEWER_BARS, &CSimulationNotYetMaxGraph::OnUpdateSpacingOff)
  ON_UPDATE_COMMAND_UI(ID_SCROLL_MORE_BARS, &CSimulationNotYetMaxGraph::OnUpdateSpacingOff)
END_MESSAGE_MAP()

CSimulationNotYetMaxGraph::CSimulationNotYetMaxGraph() = default;

void CSimulationNotYetMaxGraph::OnUpdateSpacingOff(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void CSimulationNotYetMaxGraph::OnMouseMove(UINT nFlags, CPoint point) { RouteMouseMove(nFlags, point); }

// ---- Points and drawing ---------------------------------------------------------------------

void CSimulationNotYetMaxGraph::BuildPoints() {
  m_points.clear();
  // The ranges start inverted so that the first point sets both ends of each.
  m_dXLow = m_dValueLow = DBL_MAX;
  m_dXHigh = m_dValueHigh = -DBL_MAX;
  if (m_pDataSource && Plotted(m_nDataKind)) {
    for (INT_PTR i = 0; i < m_pDataSource->GetSize(); ++i) {
      const auto* trade = static_cast<const TRADE_RUN_RECORD*>(m_pDataSource->GetAt(i));
      // Null entries are left out, so a point's index can differ from its record's; the point
      // count is therefore taken from m_points below.
      if (!trade) continue;
      Point p{};
      switch (m_nDataKind) {
        case 2:
          p = {trade->RunDown, trade->Result};
          break;
        case 3:
          p = {trade->RunDownPercent, trade->ResultPercent};
          break;
        case 6:
          p = {trade->RunUp, trade->Result};
          break;
        // Kind 7 lands here, as Plotted has already kept the other kinds out.
        default:
          p = {trade->RunUpPercent, trade->ResultPercent};
          break;
      }
      m_points.push_back(p);
      m_dValueLow = std::min(m_dValueLow, p.y), m_dValueHigh = std::max(m_dValueHigh, p.y);
      m_dXLow = std::min(m_dXLow, p.x), m_dXHigh = std::max(m_dXHigh, p.x);
    }
  }
  m_nPointCount = static_cast<int>(m_points.size());
  NormalizeRanges();
}

void CSimulationNotYetMaxGraph::BuildAndDraw() {
  if (!GetSafeHwnd()) return;
  if (!m_bmpBack.GetSafeHandle()) CreateBackBuffer();
  CDC dc;
  PrepareMemDC(dc);
  if (HasRecords()) {
    MeasureMargins(&dc);
    // Sets the ranges afresh from the records, so a rebuild does not keep a zoomed range. It has
    // to precede the drawing, which takes the points and value range as arguments.
    BuildPoints();
    FitAll();
    DrawContent(&dc, m_points.data(), m_nPointCount, m_dValueLow, m_dValueHigh, m_rcPlot.left, m_rcPlot.top,
                m_rcPlot.right, m_rcPlot.bottom);
  }
  ReleaseMemDC(dc);
  Invalidate(FALSE);
}

void CSimulationNotYetMaxGraph::DrawContent(CDC* pDC, const Point* pPoints, int nCount, double dLow, double dHigh,
                                            int nLeft, int nTop, int nRight, int nBottom) {
  if (!HasRecords() || nCount <= 0) return;
  const int saved = pDC->SaveDC();
  DrawFrameAndAxes(pDC, dLow, dHigh, nLeft, nTop, nRight, nBottom);
  DrawScatter(pDC, pPoints, nCount, dLow, dHigh, CRect(nLeft, nTop, nRight, nBottom), kMarkerSize, kWinner, kLoser,
              0x20000);
  pDC->RestoreDC(saved);
}

void CSimulationNotYetMaxGraph::UpdateSpacing(double dSpacing, double dBarWidth) {
  CSimulationResultGraph::UpdateSpacing(dSpacing, dBarWidth);
  RedrawRanges();
  Invalidate(FALSE);
}

void CSimulationNotYetMaxGraph::ApplySpacing(double, double) {
  // Every trade stays in view; the spacing commands that lead here are disabled.
  m_nFirst = 0;
  // Without points this is -1, which leaves the visible range empty.
  m_nLast = m_nPointCount - 1;
  if (m_ScrollBar.GetSafeHwnd()) {
    m_ScrollBar.SetScrollRange(0, 0, FALSE);
    m_ScrollBar.SetScrollPos(0, TRUE);
  }
}

// ---- Zoom -----------------------------------------------------------------------------------

void CSimulationNotYetMaxGraph::BeginZoomRect(int x, int y) { BeginFreeZoomRect(x, y); }
void CSimulationNotYetMaxGraph::MoveZoomRect(int x, int y) { MoveFreeZoomRect(x, y); }
void CSimulationNotYetMaxGraph::EndZoomRect(int x, int y) { EndFreeZoomRect(x, y); }
void CSimulationNotYetMaxGraph::DrawZoomFrame(int x, int y) { DrawFreeZoomFrame(x, y); }

void CSimulationNotYetMaxGraph::ApplyZoom(int x, int y) {
  // The current ends are saved before they are replaced. The array is owned by m_arZoom until
  // ZoomBack frees it, and ZoomBack reads the four values in this same order.
  m_arZoom.Add(new double[4]{m_dXLow, m_dXHigh, m_dValueLow, m_dValueHigh});
  // All four corner values are converted before any end changes, because the conversion uses the
  // ends. Taking minimum and maximum lets the rectangle be dragged in any direction: corners
  // reading 40 and 15 give 15 to 40.
  const double x1 = XToValue(m_ptAnchor.x, m_dXLow, m_dXHigh, m_rcXBand), x2 = XToValue(x, m_dXLow, m_dXHigh, m_rcXBand);
  const double y1 = YToValue(m_ptAnchor.y, m_dValueLow, m_dValueHigh, m_rcValueBand);
  const double y2 = YToValue(y, m_dValueLow, m_dValueHigh, m_rcValueBand);
  m_dXLow = std::min(x1, x2), m_dXHigh = std::max(x1, x2);
  m_dValueLow = std::min(y1, y2), m_dValueHigh = std::max(y1, y2);
  RedrawRanges();
}

void CSimulationNotYetMaxGraph::ZoomBack() {
  if (m_arZoom.GetSize() == 0) return;
  // The last zoom is undone first. The entry leaves the list before it is freed, so no dangling
  // pointer stays there.
  auto* entry = static_cast<double*>(m_arZoom[m_arZoom.GetSize() - 1]);
  m_arZoom.RemoveAt(m_arZoom.GetSize() - 1);
  m_dXLow = entry[0], m_dXHigh = entry[1], m_dValueLow = entry[2], m_dValueHigh = entry[3];
  delete[] entry;
  RedrawRanges();
  Invalidate(FALSE);
}

// ---- Value tracking -------------------------------------------------------------------------

CString CSimulationNotYetMaxGraph::CursorText() const {
  const CString names = widgetlegacy::LoadKitString(kFieldNames);
  auto field = [&names](int n) {
    CString text;
    AfxExtractSubString(text, names, n, '|');
    return text;
  };
  SimBasicData* record = GetCodeRecord();
  // Without a code record the text is formatted with base 1 and fraction length 0.
  const int bases = record ? record->Bases : 1, fraction = record ? record->BasesLength : 0;
  auto text = [&](double v) {
    return v == 0 ? CString("0") : legacykit::ConvertDoubleToString(v, bases, fraction, GetDecimals(), 1);
  };
  // The range ends are converted, not the result, so the position is read directly in converted
  // units.
  const double x = XToValue(m_ptCurrent.x, ConvertValue(m_dXLow), ConvertValue(m_dXHigh), m_rcXBand);
  const double y = YToValue(m_ptCurrent.y, ConvertValue(m_dValueLow), ConvertValue(m_dValueHigh), m_rcValueBand);
  const char* format = Percent(m_nDataKind) ? "%s(%s) : %s%%  %s(%s) : %s%%" : "%s(%s) : %s  %s(%s) : %s";
  CString out;
  // The arguments follow the format's order: excursion names and value, then result names and
  // value. Kinds 6 and 7 take name 10 for the excursion, kinds 2 and 3 name 9. The casts are
  // needed because CString objects cannot go through a variable argument list reliably.
  out.Format(format, static_cast<LPCSTR>(field(11)), static_cast<LPCSTR>(field(m_nDataKind >= 6 ? 10 : 9)),
             static_cast<LPCSTR>(text(x)), static_cast<LPCSTR>(field(12)), static_cast<LPCSTR>(field(2)),
             static_cast<LPCSTR>(text(y)));
  return out;
}

void CSimulationNotYetMaxGraph::DrawCursorInfo(BOOL bErase) {
  CClientDC dc(this);
  CFont font;
  CreateNormalFont(font);
  CFont* old = dc.SelectObject(&font);
  dc.SetViewportOrg(1, 1);
  dc.SetBkMode(TRANSPARENT);
  // White text removes the black one only if it is identical, so the erasing call must come before
  // m_ptCurrent or the ranges change.
  dc.SetTextColor(bErase ? RGB(255, 255, 255) : RGB(0, 0, 0));
  dc.TextOut(m_rcPlot.left + 3, m_rcPlot.top + 3, CursorText());
  // The font is destroyed before the device context, being declared after it, so it must be
  // deselected here.
  dc.SelectObject(old);
}

void CSimulationNotYetMaxGraph::BeginValueTrack(int x, int y) {
  BeginPlainTrack(x, y);
  DrawCursorInfo(FALSE);
  DrawCrossHair(m_ptCurrent.x, m_ptCurrent.y);
  SetCapture();
  m_bCapture = 1;
}

void CSimulationNotYetMaxGraph::MoveValueTrack(int x, int y) {
  // Cross-hair and text are drawn again at the old point to take them off. Only then may
  // ClampTrack move m_ptCurrent, which both of them read.
  DrawCrossHair(m_ptCurrent.x, m_ptCurrent.y);
  DrawCursorInfo(TRUE);
  ClampTrack(x, y, 2);
  DrawCrossHair(m_ptCurrent.x, m_ptCurrent.y);
  DrawCursorInfo(FALSE);
}
