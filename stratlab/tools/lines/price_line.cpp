/*
 * Draws a price line, lets the user drag it, and exchanges its record with the chart's container.
 * SetInfo stores the record, and Draw and HitTest work out the line's row anew from its price. A
 * drag runs through BeginDrag, DragTo and EndDrag and moves screen points while the stored price
 * stays; the dropped price enters the record through NotifyHost, after a non-zero answer. The line
 * owns its tip window, which points back to it and reports close clicks and moves by hand. The
 * dragged line and the tip's connector are drawn in XOR, so drawing them again at the same place
 * erases them.
 */
#include "stratlab/tools/lines/price_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "legacykit.h"
#include "stratengine/ifsystemchart.h"
#include "stratengine/series.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_property.h"
#include "stratlab/objects/stock.h"
#include "stratlab/reports/horzposvaluetipwnd.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/drawdc.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/yaxis.h"
#include "stratlab/shell/tips/charttooltip.h"

namespace {

// Scaled values closer than this to a whole number are that number: 1.15 x 100 is
// 114.99999999999999 in binary and must not lose a tick.
constexpr double kWholeTolerance = 1e-6;
// Beyond this a scaled price no longer fits the integer arithmetic.
constexpr double kLargestScaled = 9e15;

// Only near-whole values move: 114.9999999 becomes 115, while 114.6 comes back as it is for the
// caller to truncate. NaN and infinity fail the comparison and pass through, so RoundToTick can
// still test for them.
double SnapScaled(double dValue) {
  const double whole = std::round(dValue);
  return std::fabs(dValue - whole) < kWholeTolerance ? whole : dValue;
}

// The style comes from the container's record, so a value outside the range falls back to a solid
// pen.
int PenStyleOf(int32_t nStyle) { return nStyle >= PS_SOLID && nStyle <= PS_DASHDOTDOT ? nStyle : PS_SOLID; }

// One brush per colour for the tip windows' classes; they live as long as the classes.
HBRUSH ClassBrush(COLORREF clr) {
  static std::map<COLORREF, HBRUSH> brushes;
  // A new colour gets a null entry here, so the null test covers the first use and also an earlier
  // creation that failed, which is then tried again.
  HBRUSH& brush = brushes[clr];
  if (brush == nullptr) brush = ::CreateSolidBrush(clr);
  return brush;
}

}  // namespace

// ---- The tip window -----------------------------------------------------------------------

CFont* CPriceLineTipWnd::GetTipFont() {
  // CalcRect and Paint both take their font here, so the measured size fits the drawn text. The
  // fallback is a stock font, which nobody has to delete.
  if (CFont* shared = CChartToolTip::GetSharedFont()) return shared;
  return CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
}

// "2|Buy|10 lots" gives the lines "Buy" and "10 lots". An empty or non-numeric first piece counts
// as 0 and leaves no lines; a count larger than the pieces present adds blank lines.
void CPriceLineTipWnd::SetLines(const CString& strTipLines) {
  m_Lines.RemoveAll();
  CString piece;
  AfxExtractSubString(piece, strTipLines, 0, '|');
  const int count = atoi(piece);
  for (int i = 1; i <= count; ++i) {
    AfxExtractSubString(piece, strTipLines, i, '|');
    m_Lines.Add(piece);
  }
}

// Measures on the screen's DC because ShowTipWindow needs the size before the window exists. Two
// lines of 13 pixels, the widest 60, at (10, 100) give heights 26, top 85, right 89 and bottom
// 120.
CRect CPriceLineTipWnd::CalcRect(int x, int y) {
  HDC screen = ::GetDC(nullptr);
  CDC* dc = CDC::FromHandle(screen);
  CFont* before = dc->SelectObject(GetTipFont());
  TEXTMETRIC metrics{};
  dc->GetTextMetrics(&metrics);
  int widest = 0;
  for (INT_PTR i = 0; i < m_Lines.GetSize(); ++i) widest = std::max<int>(widest, dc->GetTextExtent(m_Lines[i]).cx);
  dc->SelectObject(before);
  ::ReleaseDC(nullptr, screen);
  const int heights = static_cast<int>(m_Lines.GetSize()) * metrics.tmHeight;
  const int top = y - (heights + 4) / 2;
  m_rcWindow = CRect(x, top, x + widest + kMinWidth, top + heights + kMinHeight);
  return m_rcWindow;
}

BOOL CPriceLineTipWnd::Create(CWnd* pParent, const CRect& rect, COLORREF clrBack) {
  m_clrBack = clrBack;
  const LPCSTR windowClass = AfxRegisterWndClass(CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW,
                                                 ::LoadCursor(nullptr, IDC_ARROW), ClassBrush(clrBack));
  // The window is created hidden, without WS_VISIBLE, and then shown without activation, so it
  // does not take the keyboard focus from the user's work. On FALSE the caller still owns the
  // object.
  if (!CreateEx(0, windowClass, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParent, 0)) return FALSE;
  ShowWindow(SW_SHOWNOACTIVATE);
  return TRUE;
}

void CPriceLineTipWnd::Paint(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, m_clrBack);
  const COLORREF white = RGB(255, 255, 255);
  // The box is 12 pixels square: in a client area 100 wide it covers x 86 to 98 and y 2 to 14.
  // WM_NCHITTEST repeats this arithmetic, so both places must change together.
  m_rcClose = CRect(client.right - 14, client.top + 2, client.right - 2, client.top + 14);
  pDC->Draw3dRect(&m_rcClose, white, white);
  pDC->FillSolidRect(m_rcClose.left + 2, m_rcClose.top + 2, 8, 8, white);
  CFont* before = pDC->SelectObject(GetTipFont());
  TEXTMETRIC metrics{};
  pDC->GetTextMetrics(&metrics);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(white);
  for (INT_PTR i = 0; i < m_Lines.GetSize(); ++i) pDC->TextOut(2, 5 + static_cast<int>(i) * metrics.tmHeight, m_Lines[i]);
  pDC->SelectObject(before);
}

LRESULT CPriceLineTipWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      CPaintDC dc(this);
      Paint(&dc);
      return 0;
    }
    // Nothing is erased here because Paint fills the whole client area itself; a separate erase
    // would only flicker.
    case WM_ERASEBKGND:
      return 0;
    case WM_NCHITTEST: {
      CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      ScreenToClient(&point);
      CRect client;
      GetClientRect(&client);
      // Worked out from the client area rather than read from m_rcClose, which stays empty until
      // the first paint.
      const CRect close(client.right - 14, client.top + 2, client.right - 2, client.top + 14);
      // Answering HTCAPTION lets Windows run its own move loop, which brings WM_ENTERSIZEMOVE and
      // WM_EXITSIZEMOVE. It also means that WM_LBUTTONDOWN arrives for the close box alone, so
      // that case needs no position test.
      if (!close.PtInRect(point)) return HTCAPTION;
      break;
    }
    case WM_LBUTTONDOWN: {
      // The container may remove the line (and this window) while it is told.
      CPriceLine* line = m_pLine;
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      if (line) line->NotifyHost(PRICE_LINE_TIP_CLOSED);
      return result;
    }
    case WM_ENTERSIZEMOVE:
      // While this flag is set, CPriceLine::Draw leaves the connector out, so a repaint during the
      // move does not XOR it a second time.
      m_bMoving = 1;
      if (CCanvas* canvas = m_pLine ? m_pLine->GetCanvas() : nullptr) canvas->DrawPriceLine(m_pLine, 1);
      break;
    case WM_EXITSIZEMOVE:
      m_bMoving = 0;
      if (CCanvas* canvas = m_pLine ? m_pLine->GetCanvas() : nullptr) canvas->DrawPriceLine(m_pLine, 0);
      if (m_pLine) m_pLine->OnTipMoved();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- The line -----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CPriceLine, CHelpTool)

CPriceLine::CPriceLine(CChartObject* pOwner) : CHelpTool(TOOL_KIND_PRICE_LINE, pOwner) {
  m_nHitPart = TOOL_HIT_BODY;
  m_nAxisLock = TOOL_AXIS_VERTICAL_ONLY;
  InitDrawnTool(1, nullptr);
  // INT_MIN stands for no mouse position; EndDrag puts the same value back.
  m_ptLastMouse = CPoint(INT_MIN, INT_MIN);
}

// The shared flag is lowered first. NotifyHost holds its own reference to it, so it can still read
// the flag after this object is gone.
CPriceLine::~CPriceLine() {
  *m_pAlive = false;
  if (m_pTipWnd) {
    // The back pointer is cleared before the window is destroyed, so messages sent during
    // destruction find no line to call.
    m_pTipWnd->SetLine(nullptr);
    if (m_pTipWnd->GetSafeHwnd()) m_pTipWnd->DestroyWindow();
    delete m_pTipWnd;
    m_pTipWnd = nullptr;
  }
  DestroyTips();
  DeletePens();
}

void CPriceLine::Serialize(CArchive&) {}

CRect CPriceLine::GetLineRect() {
  CRect rect = GetClipRect();
  // An empty rectangle is returned before the widening; otherwise a pane of zero width would gain
  // the container's width and pass the callers' empty test.
  if (rect.IsRectEmpty()) return rect;
  if (CCanvas* canvas = GetCanvas()) rect.right += canvas->GetHostExtActionMode();
  return rect;
}

void CPriceLine::MakePens() {
  // The old pair goes first, so repeated calls leak nothing and a changed colour, weight or style
  // takes effect.
  DeletePens();
  MakePenPair(PenStyleOf(m_Info.penStyle), m_Info.weight + 1, static_cast<COLORREF>(m_Info.color), &m_hPen, &m_hBackPen);
}

void CPriceLine::DeletePens() { DeleteGdiHandles(&m_hPen, &m_hBackPen); }

CString CPriceLine::PriceText(double dPrice, int nDecimals) {
  if (CODE_INFO* code = GetChartCodeInfo())
    return legacykit::ConvertDoubleToString(dPrice, code->notationBase, code->notationSubBase, nDecimals, 0);
  return legacykit::ConvertDoubleToString(dPrice, 1, 0, nDecimals, 0);
}

// A kind without a marker returns a null rectangle, which Draw takes as the sign to run the line
// to the right edge. The old pen and brush are selected back before the local ones are destroyed.
CRect CPriceLine::DrawMarker(CDC* pDC, int nKind, int x, int y, int n, int w, COLORREF clr) {
  if (nKind != PRICE_LINE_MARKER_TRIANGLE_BOX && nKind != PRICE_LINE_MARKER_CIRCLE &&
      nKind != PRICE_LINE_MARKER_DOUBLE_TRIANGLE)
    return CRect();
  CPen pen(PS_SOLID, 1, clr);
  CBrush brush(clr);
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  CRect marker;
  if (nKind == PRICE_LINE_MARKER_TRIANGLE_BOX) {
    marker = CDrawDC::DrawTriangleBox(pDC, x, y, n, w, clr);
  } else if (nKind == PRICE_LINE_MARKER_DOUBLE_TRIANGLE) {
    marker = CDrawDC::DrawDoubleTriangle(pDC, x, y, n, w);
  } else {
    // With x 500 and y 100 the circle's rectangle is 490 to 501 by 95 to 105, which makes the
    // marker 11 wide.
    marker = CRect(x - 10, y - 5, x + 1, y + 5);
    pDC->Ellipse(&marker);
  }
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
  return marker;
}

void CPriceLine::Draw(CDC* pDC) {
  const CRect rect = GetLineRect();
  if (!pDC || rect.IsRectEmpty()) return;
  const int y = GetLineY();
  const auto clr = static_cast<COLORREF>(m_Info.color);
  // The pens must last until the connector at the end is drawn, since DrawConnector does nothing
  // without them.
  MakePens();
  // A printed page gets no tip window; another mode hides it.
  const bool tipMode = m_Info.displayMode == PRICE_LINE_SHOW_TIP;
  if (tipMode && !pDC->IsPrinting())
    ShowTipWindow(pDC, rect.left, y);
  else if (!tipMode && m_pTipWnd && m_pTipWnd->GetSafeHwnd() && m_pTipWnd->IsWindowVisible())
    m_pTipWnd->ShowWindow(SW_HIDE);
  BeginClip(pDC, rect.left, rect.top, rect.right, rect.bottom, R2_COPYPEN);
  // The marker comes before the line because its rectangle decides where the line ends and how far
  // the price label moves left.
  m_rcMarker = DrawMarker(pDC, m_Info.markerKind, rect.right, y, 5, 5, clr);
  if (m_Info.displayMode != PRICE_LINE_SHOW_MARKER) {
    // LineTo leaves out its end point. Without a marker and with the right edge at 500, the end is
    // 501 and pixel 500 is drawn; with a circle at 490 to 501 it is 490 + 500 - 501 + 1 = 490, so
    // the line stops just before the circle.
    const int end = m_rcMarker.IsRectNull() ? rect.right + 1 : m_rcMarker.left + rect.right - m_rcMarker.right + 1;
    CPen* before = pDC->SelectObject(CPen::FromHandle(m_hPen));
    pDC->MoveTo(rect.left, y);
    pDC->LineTo(end, y);
    pDC->SelectObject(before);
  }
  if (m_Info.displayMode == PRICE_LINE_SHOW_LABELS && m_bLabelsVisible && m_bShown) {
    CDC* measure = pDC->m_hAttribDC ? CDC::FromHandle(pDC->m_hAttribDC) : pDC;
    pDC->SetTextColor(clr);
    pDC->SetBkMode(TRANSPARENT);
    const CString price = PriceText(m_Info.price, GetChartDecimals());
    const CSize priceSize = measure->GetTextExtent(price);
    // The labels stand on the line, with their bottom at y. With the right edge at 500 and a
    // marker 11 wide, the price ends at 489.
    const int right = rect.right - m_rcMarker.Width();
    CRect box(right - priceSize.cx, y - priceSize.cy, right, y);
    pDC->DrawText(price, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    const CSize nameSize = measure->GetTextExtent(m_Info.name);
    box = CRect(rect.left, y - nameSize.cy, rect.left + nameSize.cx, y);
    pDC->DrawText(m_Info.name, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  }
  EndClip(pDC);
  // The connector needs a clip of its own because it is drawn in XOR, while the line and marker
  // are copied.
  if (m_pTipWnd && m_pTipWnd->GetSafeHwnd() && !m_pTipWnd->IsMoving() && !pDC->IsPrinting()) {
    CRect tip;
    m_pTipWnd->GetWindowRect(&tip);
    m_pTipWnd->GetParent()->ScreenToClient(&tip);
    BeginClip(pDC, rect.left, rect.top, rect.right, rect.bottom, R2_XORPEN);
    DrawConnector(pDC, tip, y);
    EndClip(pDC);
  }
  DeletePens();
}

void CPriceLine::DrawConnector(CDC* pDC, const CRect& rcTip, int y) {
  if (!m_pTipWnd || !m_pTipWnd->GetSafeHwnd() || !m_pTipWnd->IsWindowVisible() || !m_hPen || !m_hBackPen) return;
  const CRect rect = GetLineRect();
  // The connector hangs on the tip's left edge, or on the right one when the left edge lies
  // outside the line's rectangle.
  const int x = rcTip.left >= rect.left ? rcTip.left : rcTip.right;
  // For a tip from 85 to 120, a row at 60 gives a segment from 84 up to 60, and a row at 150 one
  // from 120 down to 150.
  const int start = y < rcTip.bottom ? rcTip.top - 1 : rcTip.bottom;
  for (HPEN pen : {m_hBackPen, m_hPen}) {
    CPen* before = pDC->SelectObject(CPen::FromHandle(pen));
    pDC->MoveTo(x, start);
    pDC->LineTo(x, y);
    pDC->SelectObject(before);
  }
}

void CPriceLine::DrawTipConnector(CDC* pDC, int nMode) {
  const CRect rect = GetLineRect();
  if (!pDC || !m_pTipWnd || !m_pTipWnd->GetSafeHwnd() || rect.IsRectEmpty()) return;
  // During a drag the pens of BeginDrag are in use and must survive this call; otherwise a pair is
  // made and removed here. DrawShape does the same.
  const bool ownPens = m_hPen == nullptr || m_hBackPen == nullptr;
  if (ownPens) MakePens();
  BeginClip(pDC, rect.left, rect.top, rect.right, rect.bottom, R2_XORPEN);
  if (nMode == 1) {
    DrawConnector(pDC, m_rcTipWnd, GetLineY());
  } else {
    CRect tip;
    m_pTipWnd->GetWindowRect(&tip);
    m_pTipWnd->GetParent()->ScreenToClient(&tip);
    DrawConnector(pDC, tip, GetLineY());
    m_rcTipWnd = tip;
  }
  EndClip(pDC);
  if (ownPens) DeletePens();
}

// The tip is pushed back inside only while the row has not left on that side. With the bottom at
// 400, a tip from 380 to 415 and a row at 397, it moves up 16 to end at 399; with the row at 410
// it stays and leaves with the line.
CRect CPriceLine::ClampTip(CRect rect, int y, const CRect& bounds) const {
  if (rect.bottom > bounds.bottom && y <= bounds.bottom)
    rect.OffsetRect(0, bounds.bottom - 1 - rect.bottom);
  else if (rect.top < bounds.top && y >= bounds.top)
    rect.OffsetRect(0, bounds.top + 1 - rect.top);
  return rect;
}

void CPriceLine::ShowTipWindow(CDC*, int x, int y) {
  CCanvas* canvas = GetCanvas();
  if (!canvas || !canvas->GetSafeHwnd()) return;
  const CRect bounds = GetLineRect();
  CRect rect;
  if (m_pTipWnd == nullptr) {
    m_pTipWnd = new CPriceLineTipWnd(this);
    m_ptTipAnchor = CPoint(x, y);
    m_pTipWnd->SetLines(m_Info.tipLines);
    rect = ClampTip(m_pTipWnd->CalcRect(x, y), y, bounds);
    m_rcTipWnd = rect;
    if (!m_pTipWnd->Create(canvas, rect, static_cast<COLORREF>(m_Info.color))) {
      delete m_pTipWnd;
      // Back to null after a failure, so the next Draw tries again.
      m_pTipWnd = nullptr;
      return;
    }
  } else {
    if (!m_pTipWnd->GetSafeHwnd()) return;
    m_pTipWnd->GetWindowRect(&rect);
    canvas->ScreenToClient(&rect);
    // The tip moves by the change of the anchor, not to it, so a sideways move by hand is kept: an
    // anchor going from 10 to 25 shifts the tip by 15.
    rect.OffsetRect(x - m_ptTipAnchor.x, 0);
    if (m_dTipValue == kTipFollowsLine)
      rect.OffsetRect(0, y - m_ptTipAnchor.y);
    else
      rect.OffsetRect(0, ValueToY(m_dTipValue) - rect.top);
    rect = ClampTip(rect, y, bounds);
    m_pTipWnd->MoveWindow(&rect, TRUE);
  }
  // The tip is tested as well as the row, because a tip pinned to its own value can lie outside
  // the pane while the line is still in view.
  const bool visible = bounds.top < y && y < bounds.bottom && rect.bottom > bounds.top && rect.top < bounds.bottom;
  m_pTipWnd->ShowWindow(visible ? SW_SHOWNOACTIVATE : SW_HIDE);
  m_rcTipWnd = rect;
  m_ptTipAnchor = CPoint(x, y);
}

void CPriceLine::OnTipMoved() {
  if (!m_pTipWnd || !m_pTipWnd->GetSafeHwnd()) return;
  CRect tip;
  m_pTipWnd->GetWindowRect(&tip);
  m_pTipWnd->GetParent()->ScreenToClient(&tip);
  m_rcTipWnd = tip;
  m_dTipValue = YToValue(tip.top);
}

void CPriceLine::DrawTracker(CDC* pDC) {
  if (m_Info.displayMode == PRICE_LINE_SHOW_MARKER) return;
  DrawRowHandle(pDC, GetLineRect(), GetLineY());
}

CDrawObject* CPriceLine::HitTest(CPoint point) {
  const CRect rect = GetLineRect();
  if (rect.IsRectEmpty() || !rect.PtInRect(point)) return nullptr;
  // The marker's rectangle comes from the last Draw, so nothing is hit in this mode before the
  // line has been drawn.
  if (m_Info.displayMode == PRICE_LINE_SHOW_MARKER) return m_rcMarker.PtInRect(point) ? this : nullptr;
  const int y = GetLineY();
  // The region may start at x 0 because points left of the rectangle were already turned away.
  return CPtInRegion::PtInInflatedRect(0, y, rect.right, y, point, std::max<int>(m_Info.weight, 3)) ? this : nullptr;
}

int CPriceLine::EditProperty(CCanvas* pCanvas) {
  // On acceptance NotifyHost has already stored the record, so the redraw shows the new one.
  const int answer = NotifyHost(PRICE_LINE_PROPERTIES);
  if (answer && pCanvas) pCanvas->RedrawAll();
  return answer;
}

int CPriceLine::SetColor(COLORREF clr, CCanvas* pCanvas) {
  if (clr == static_cast<COLORREF>(m_Info.color)) return 0;
  // The line is drawn in copy mode: a repaint takes the old colour away.
  m_Info.color = static_cast<int32_t>(clr);
  if (!pCanvas) pCanvas = GetCanvas();
  if (pCanvas) pCanvas->RedrawAll();
  return 1;
}

// The outputs are cleared first, so other modes and a count below 1 give an empty text and 0
// lines. "2|a|b" gives "a", a line break and "b", with 2 lines.
void CPriceLine::GetTipText(CString* pText, int* pLines) {
  if (pText) pText->Empty();
  if (pLines) *pLines = 0;
  if (m_Info.displayMode != PRICE_LINE_SHOW_MARKER || !pText) return;
  CString piece;
  AfxExtractSubString(piece, m_Info.tipLines, 0, '|');
  const int count = atoi(piece);
  if (count < 1) return;
  for (int i = 1; i <= count; ++i) {
    AfxExtractSubString(piece, m_Info.tipLines, i, '|');
    if (i > 1) *pText += "\n";
    *pText += piece;
  }
  if (pLines) *pLines = count;
}

int CPriceLine::SetInfo(const PriceLineInfo& info) {
  m_bShown = 1;
  m_nReserved = 0;
  m_nColor = info.color;
  m_nWeight = info.weight;
  // Compared before the record is overwritten, so the tip window is measured and painted anew only
  // when its text changed.
  const bool newTip = info.tipLines != m_Info.tipLines;
  m_Info = info;
  SetToolPoint(0, 0, m_Info.price);
  if (newTip && m_pTipWnd && m_pTipWnd->GetSafeHwnd()) {
    CRect rect;
    m_pTipWnd->GetWindowRect(&rect);
    m_pTipWnd->GetParent()->ScreenToClient(&rect);
    m_pTipWnd->SetLines(m_Info.tipLines);
    // Only the size of this rectangle is used; SWP_NOMOVE keeps the window where it stands.
    const CRect size = m_pTipWnd->CalcRect(rect.left, rect.top);
    m_pTipWnd->SetWindowPos(nullptr, 0, 0, size.Width(), size.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pTipWnd->Invalidate();
  }
  return 1;
}

// The price goes straight into the record, neither rounded to the tick nor offered to the
// container.
int CPriceLine::BeginPlace(CDC*, CXPoint*, int, int y) {
  m_bNewlyPlaced = 1;
  m_Info.price = static_cast<float>(YToValue(y));
  SetToolPoint(0, 0, m_Info.price);
  return 1;
}

// With bands {10, 0.01} and {50, 0.05} and 2 decimals, 12.37 falls in the second band: 1237 less
// 1237 % 5 is 1235, giving 12.35. A price of exactly 10 also takes the second band, as a bound
// must lie above the price, and 60 takes the last one.
double CPriceLine::RoundToTick(double dPrice, const double (*pBands)[2], int nBands, int nDecimals) {
  double tick = 0;
  int band = 0;
  while (band < nBands && !(pBands[band][0] > dPrice)) ++band;
  if (band < nBands)
    tick = pBands[band][1];
  else if (nBands > 0)
    tick = pBands[nBands - 1][1];
  const double m = nDecimals > 0 ? std::pow(10.0, nDecimals) : 1.0;
  const double scaledPrice = SnapScaled(dPrice * m);
  // This must come before the cast, since converting NaN or an oversized value to an integer is
  // undefined; such a price is returned unchanged.
  if (!std::isfinite(scaledPrice) || std::fabs(scaledPrice) > kLargestScaled) return dPrice;
  const double scaledTick = std::isfinite(tick) ? SnapScaled(tick * m) : 0;
  const auto k = static_cast<long long>(scaledPrice);
  long long t = scaledTick > 0 && scaledTick < kLargestScaled ? static_cast<long long>(scaledTick) : 0;
  if (t <= 0) t = 1;  // a tick below one unit of the decimals: the decimals alone
  // The remainder has the sign of the price, so negative prices are cut towards zero: -12.37 with
  // a tick of 0.05 becomes -12.35.
  return static_cast<double>(k - k % t) / m;
}

double CPriceLine::RoundToTick(double dPrice) {
  std::vector<std::array<double, 2>> bands;
  CCanvas* canvas = GetCanvas();
  CStock* stock = canvas ? canvas->GetMainStock() : nullptr;
  if (CPtrArray* table = stock ? stock->GetPriceScaleArray() : nullptr)
    for (INT_PTR i = 0; i < table->GetSize(); ++i)
      if (const auto* band = static_cast<const double*>(table->GetAt(i))) bands.push_back({band[0], band[1]});
  // The stock's table holds pointers to separate pairs, so they were copied into one block that
  // can be read as an array of pairs. When it is empty the count is 0 and the pointer is not read.
  const auto* first = reinterpret_cast<const double(*)[2]>(bands.data());
  return RoundToTick(dPrice, first, static_cast<int>(bands.size()), GetChartDecimals());
}

int CPriceLine::NotifyHost(unsigned nAction) {
  CCanvas* canvas = GetCanvas();
  CIFSystemChart* host = canvas ? canvas->GetHost() : nullptr;
  // No container counts as a refusal, so a line dropped on such a canvas returns to its old price.
  if (host == nullptr) return 0;
  // The container works on a copy, so whatever it writes there before refusing does not reach the
  // line.
  PriceLineInfo record = m_Info;
  // A drop offers the row the line was left at; the other actions the line's own price.
  if (nAction == PRICE_LINE_DROPPED)
    record.price = RoundToTick(YToValue(m_ScreenPoints[1]));
  else if (nAction != PRICE_LINE_MARKER_DOUBLE_CLICK)
    record.price = RoundToTick(m_Info.price);
  const std::shared_ptr<bool> alive = m_pAlive;
  const int answer = host->TivSendPriceLineInfo(nAction, &record);
  if (answer && *alive) SetInfo(record);
  return answer;
}

int CPriceLine::OnMarkerDoubleClick(CPoint point) {
  if (m_rcMarker.IsRectEmpty() || !m_rcMarker.PtInRect(point)) return 0;
  NotifyHost(PRICE_LINE_MARKER_DOUBLE_CLICK);
  // The result tells that the marker was hit, whatever the container answered.
  return 1;
}

void CPriceLine::DestroyTips() {
  DestroyAxisTips(&m_pRightTip, &m_pLeftTip);
}

void CPriceLine::UpdateAxisTips() {
  if (!m_pRightTip && !m_pLeftTip) return;
  // The dragged row is read, not the record's price, so the tips show the rounded price a drop
  // here would offer.
  const int y = m_ScreenPoints[1];
  CSubCanvas* pane = GetSubCanvas();
  CYAxis* axis = pane ? pane->GetYAxis() : nullptr;
  const double unit = axis && axis->GetUnitValue() > 0 ? axis->GetUnitValue() : 1.0;
  // Rounding comes before the division, because the ticks are in price units: 12350 with an axis
  // unit of 1000 is shown as 12.35. A missing axis or a unit of 0 or less counts as 1.
  const CString text = PriceText(RoundToTick(YToValue(y)) / unit, GetChartDecimals());
  if (m_pRightTip) m_pRightTip->ShowAtY(text, y);
  if (m_pLeftTip) m_pLeftTip->ShowAtY(text, y);
}

void CPriceLine::DrawShape(CDC* pDC) {
  const CRect rect = GetLineRect();
  if (!pDC || rect.IsRectEmpty()) return;
  const bool ownPens = m_hPen == nullptr || m_hBackPen == nullptr;
  if (ownPens) MakePens();
  BeginClip(pDC, rect.left, rect.top, rect.right, rect.bottom, R2_XORPEN);
  for (HPEN pen : {m_hBackPen, m_hPen}) {
    CPen* before = pDC->SelectObject(CPen::FromHandle(pen));
    pDC->MoveTo(rect.left, m_ScreenPoints[1]);
    pDC->LineTo(rect.right + 1, m_ScreenPoints[3]);
    pDC->SelectObject(before);
  }
  EndClip(pDC);
  if (ownPens) DeletePens();
}

int CPriceLine::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  MakePens();
  // The old connector is erased while the remembered tip rectangle and the line's row still match
  // what was drawn.
  if (m_pTipWnd && pDC) DrawTipConnector(pDC, 1);
  const CRect rect = GetLineRect();
  const int lineY = GetLineY();
  BeginRowDrag(rect, lineY, &m_pRightTip, &m_pLeftTip);
  UpdateAxisTips();
  // With the line at 100 and the mouse at 103 the offset is -3, so moving the mouse to 120 puts
  // the line at 117 and it does not jump to the pointer.
  m_nGrabOffset = lineY - y;
  m_bFollowing = 0;
  CHelpTool::BeginDrag(pDC, pXPoint, x, lineY);
  m_rcPane = rect;
  return 1;
}

void CPriceLine::PlaceDragAt(double dValue) {
  if (!m_bDragging) return;
  m_rcPane = GetLineRect();
  const int y = ValueToY(dValue);
  // In a rectangle from 20 to 400, a value whose row is 450 is held at 400. The empty test also
  // protects clamp, which needs the top not to exceed the bottom.
  const int target = m_rcPane.IsRectEmpty() ? y : std::clamp(y, m_rcPane.top, m_rcPane.bottom);
  // Both ends and the drag anchor get the same row, which keeps the line level. Nothing is drawn
  // here.
  m_ScreenPoints[1] = m_ScreenPoints[3] = target;
  m_ptDragAnchor.y = target;
  UpdateAxisTips();
}

int CPriceLine::DragTo(CDC* pDC, CXPoint*, int x, int y) {
  SetLastMouse(x, y);
  if (!m_bDragging || !MoveRowTo(pDC, y + m_nGrabOffset)) return 0;
  UpdateAxisTips();
  return 1;
}

int CPriceLine::EndDrag(CDC* pDC) {
  m_bFollowing = 0;
  DestroyTips();
  DeletePens();
  // A drop that needs no offer counts as a success.
  int result = 1;
  // The offer comes before the base class ends the drag, because it reads the dropped row from
  // m_ScreenPoints. A drop whose rounded price equals the stored one is not offered.
  if (m_bDragging && m_bNotifyOnDrop && RoundToTick(YToValue(m_ScreenPoints[1])) != m_Info.price)
    result = NotifyHost(PRICE_LINE_DROPPED);
  // A refused price never reached the record: the line stays where it was.
  m_bNotifyOnDrop = 1;
  CHelpTool::EndDrag(pDC);
  SetLastMouse(INT_MIN, INT_MIN);
  if (pDC) {
    Draw(pDC);
    DrawTracker(pDC);
    Draw(pDC);
    DrawTracker(pDC);
  }
  return result;
}
