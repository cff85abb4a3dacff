// The x axis and its label painters.
#include "stratlab/series/xaxis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "stratlab/canvas/canvas.h"
#include "legacykit.h"
#include "platform/afxgdi.h"
#include "stratlab/series/bartimetext.h"
#include "stratlab/series/calendardate.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/chartview.h"

namespace {

// Draws the strip in two stages. CXAxis::Draw empties the list of grid lines, sets the clip and
// hands the labels to a painter on the stack chosen by chart kind; after the clip is undone it
// adds the newest-bar box. Painters reach the x mapping, pane and settings through their owner and
// report the vertical lines they draw back to it. Date-time stamps are split by this scale: the
// date as yyyymmdd above it, the time below it with four digits after the seconds.
constexpr LONGLONG kDateScale = 10000000000LL;
constexpr COLORREF kDayChangeColor = 0x0202DF;
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Only the canvas window's thread makes and destroys axes.
int g_nAxisCount = 0;
// Shared by all axes; null means not loaded.
HBITMAP g_hLastBar = nullptr;
HBITMAP g_hTagButton = nullptr;

HBITMAP LoadAxisBitmap(UINT nID) {
  return ::LoadBitmap(AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_BITMAP), MAKEINTRESOURCE(nID));
}

using calendardate::NoonOf;

// Days since 1 January 1970 of the date, through the C library's local time.
long long DayNumber(LONG lDate) {
  std::tm tm = NoonOf(lDate);
  const std::time_t t = std::mktime(&tm);
  // mktime reports failure as -1. The exception is of the CException family that CXAxis::Draw
  // catches, so it ends the label painting but not the canvas's paint.
  if (t == static_cast<std::time_t>(-1)) AfxThrowInvalidArgException();
  return static_cast<long long>(t) / 86400;
}

// Takes the weekday as NoonOf filled it in, with no mktime call here; 0 is Sunday.
int Weekday(LONG lDate) { return NoonOf(lDate).tm_wday; }

}  // namespace

// ---- CXAxis ----------------------------------------------------------------------------------

CXAxis::CXAxis()
    : m_nPenStyle(PS_SOLID),
      m_crGrid(RGB(255, 255, 255)),
      m_bShowGrid(1),
      m_bShowDayChange(1),
      m_pXPoint(nullptr),
      m_pPane(nullptr),
      m_bSeconds(1) {
  // Only the step from 0 to 1 loads the bitmaps. A failed load leaves null, and DrawLastBarBox
  // tries again when it needs the picture.
  if (g_nAxisCount++ == 0) {
    g_hLastBar = LoadAxisBitmap(IDB_XAXIS_LASTBAR);
    g_hTagButton = LoadAxisBitmap(IDB_XAXIS_TAGBUTTON);
  }
}

CXAxis::~CXAxis() {
  if (--g_nAxisCount == 0) {
    if (g_hLastBar) ::DeleteObject(g_hLastBar);
    if (g_hTagButton) ::DeleteObject(g_hTagButton);
    // Back to null, so that an axis created later does not use deleted handles.
    g_hLastBar = g_hTagButton = nullptr;
  }
}

int CXAxis::GetAxisCount() { return g_nAxisCount; }

void CXAxis::SetDrawInfo(int nPenStyle, COLORREF crColor, int bShowGrid, int bShowDayChange) {
  m_nPenStyle = nPenStyle;
  m_crGrid = crColor;
  m_bShowGrid = bShowGrid ? 1 : 0;
  m_bShowDayChange = bShowDayChange;
}

void CXAxis::Attach(CXPoint* pXPoint, CSubCanvas* pPane) {
  m_pXPoint = pXPoint;
  m_pPane = pPane;
}

void CXAxis::Draw(CDC* pDC, int nChartKind) {
  // Emptied before the checks, so a paint that cannot run leaves no lines from an earlier one.
  m_GridLines.clear();
  if (!pDC || !m_pPane || !m_pXPoint) return;
  const CRect plot = m_pPane->GetChartRect();
  CRect clip(plot.left - 2, 0, plot.right + m_pPane->GetRightMargin() + 2, plot.bottom + 1);
  // Clip regions are in device coordinates, while the pane's rectangle is logical, so the viewport
  // origin has to be added.
  clip.OffsetRect(pDC->GetViewportOrg());
  CRgn region;
  const int saved = pDC->SaveDC();
  if (region.CreateRectRgnIndirect(&clip)) pDC->SelectClipRgn(&region);
  try {
    if (nChartKind == 7 || nChartKind == 8) {
      CVolumeBaseXAxis painter(this);
      painter.Draw(pDC);
    } else {
      CTimeBaseXAxis painter(this);
      painter.Draw(pDC);
    }
  } catch (CException* e) {
    // A date the calendar refuses ends the axis's paint; the canvas goes on.
    e->Delete();
  }
  // Also runs after a caught exception, which puts back the clip and the other DC state the
  // painter may have left changed.
  pDC->RestoreDC(saved);
  region.DeleteObject();
  DrawLastBarBox(pDC, nChartKind);
}

// Relies on Draw having checked the DC, the pane and the x mapping.
void CXAxis::DrawLastBarBox(CDC* pDC, int nChartKind) {
  CCanvas* canvas = m_pXPoint->GetCanvas();
  if (!canvas) return;
  CRect box, button;
  const int view = canvas->GetFrame() ? canvas->GetFrame()->GetChartMode() : 0;
  if (view != 2 && view != 3 && nChartKind == 0) {
    box = m_pPane->GetRightAxisRect();
    if (box.IsRectEmpty()) box = m_pPane->GetLeftAxisRect();
    int count = 0;
    const XPOINT_POSITION* positions = m_pXPoint->GetPositionList(count);
    if (m_pXPoint->GetPointMapKind() == 0 && !box.IsRectEmpty() && positions && count > 0) {
      LONGLONG stamp = positions[count - 1].stamp;
      const LONGLONG lastReal = m_pXPoint->GetLastRealDateTime();
      // The positions can run past the newest real bar, so the earlier stamp is shown: with
      // positions up to 5 January and real data up to 3 January, the box reads 3 January. A last
      // real stamp of 0 or less draws neither picture nor text.
      if (lastReal < stamp) stamp = lastReal;
      if (lastReal > 0) {
        if (!g_hLastBar) g_hLastBar = LoadAxisBitmap(IDB_XAXIS_LASTBAR);
        if (g_hLastBar) pDC->DrawState(CPoint(box.left, box.top + 4), CSize(15, 15), g_hLastBar, DST_BITMAP);
        CHART_PROPERTY property;
        int kind = 0, period = 0;
        if (m_pXPoint->GetSymbolViewInfo(property)) {
          kind = property.request.bongjugi_kind;
          period = property.request.bongjugi;
        }
        const CString text = FormatAxisTime(stamp, kind, period, m_bSeconds);
        const int width = pDC->GetTextExtent(text, text.GetLength()).cx;
        // Centres the text in what the 15-pixel picture leaves: a box 75 wide and a text 40 wide
        // start the text at box.left + 25.
        pDC->TextOut(box.left + 15 + (box.Width() - width - 15) / 2, box.top + 7, text);
      }
    }
    if (!(canvas->GetStyle() & 0x100000) && !box.IsRectEmpty()) {
      if (!g_hTagButton) g_hTagButton = LoadAxisBitmap(IDB_XAXIS_TAGBUTTON);
      if (g_hTagButton) pDC->DrawState(CPoint(box.left - 18, box.top + 4), CSize(15, 15), g_hTagButton, DST_BITMAP);
      button.SetRect(box.left - 18, box.top, box.left - 3, box.bottom);
    }
  }
  // Both spots are handed over even when nothing was drawn, so the canvas is given this paint's
  // result and not left with an earlier one.
  canvas->SetDateSearchSpot(box);
  canvas->SetTagEditSpot(button);
}

// ---- CBaseXAxis ------------------------------------------------------------------------------

void CBaseXAxis::Draw(CDC*) {}

// Labels end up step times spacing pixels apart: 33 x 1, 8 x 4 and 2 x 16 give 33, 32 and 32. From
// a spacing of 2 upwards that is never below 32; under 2 the step stays 31 and the distance
// shrinks. The tests must run from large to small.
int CBaseXAxis::CalcLabelStep(double s) {
  if (s >= 33) return 1;
  if (s >= 20) return 2;
  if (s >= 13) return 3;
  if (s >= 8) return 4;
  if (s >= 7) return 5;
  if (s >= 6) return 6;
  if (s >= 5) return 7;
  if (s >= 4) return 8;
  if (s >= 3) return 11;
  if (s >= 2) return 16;
  return 31;
}

int CBaseXAxis::CalcLabelStep() {
  CXPoint* xpoint = GetXPoint();
  // Without an x mapping the spacing is 0 and the step 31. FormatMonthLabel reads both stored
  // values, so this has to run before it.
  m_dSpacing = xpoint ? xpoint->GetBarSpacing() : 0.0;
  m_nStep = CalcLabelStep(m_dSpacing);
  return m_nStep;
}

// Compares from the largest unit down, so the first difference wins: 20231231 to 20240101 gives 7,
// 20240131 to 20240201 gives 6. A time of 09:30:15 is 930150000, and its quotients 9, 930 and
// 93015 are compared in turn. Differences below a second give -1.
int CBaseXAxis::GetDateChangeLevel(LONG lDate1, ULONG ulTime1, LONG lDate2, ULONG ulTime2) {
  if (lDate1 / 10000 != lDate2 / 10000) return 7;
  if (lDate1 / 100 != lDate2 / 100) return 6;
  if (lDate1 != lDate2) return 4;
  if (ulTime1 / 100000000 != ulTime2 / 100000000) return 3;
  if (ulTime1 / 1000000 != ulTime2 / 1000000) return 2;
  if (ulTime1 / 10000 != ulTime2 / 10000) return 1;
  return -1;
}

int CBaseXAxis::GetDateChangeLevel(LONGLONG llFirst, LONGLONG llSecond) {
  // The time part must be unsigned: 23:59:59 is 2359590000, more than a signed 32-bit LONG holds.
  return GetDateChangeLevel(static_cast<LONG>(llFirst / kDateScale), static_cast<ULONG>(llFirst % kDateScale),
                            static_cast<LONG>(llSecond / kDateScale), static_cast<ULONG>(llSecond % kDateScale));
}

CString CBaseXAxis::FormatMonthLabel(LONG lDate) const {
  const int month = lDate / 100 % 100;
  if (month < 1 || month > 12) return CString();
  CString name = kMonths[month - 1];
  bool initial = false;
  // Each period kind has its own rule for the initial, and kinds not listed keep the full name.
  // For kinds 1 and 5, with a time width of 30 and a month width of 20, spacings up to 15 + 10 +
  // 10 = 35 pixels get the initial.
  switch (m_nPeriodKind) {
    case 1:
    case 5:
      initial = m_dSpacing <= m_nTimeWidth / 2.0 + m_nMonthWidth / 2.0 + 10 || (m_nPeriod >= 3600 && m_nStep >= 16);
      break;
    case 2: initial = m_nStep != 1; break;
    case 3: initial = !(m_nStep == 1 || (m_nStep >= 3 && m_nStep <= 6)); break;
    case 4: initial = (m_nStep >= 3 && m_nStep <= 7) || m_nStep == 31; break;
    case 0:
    case 6:
    case 7:
    case 8: initial = m_nStep <= 2; break;
    default: break;
  }
  return initial ? name.Left(1) : name;
}

void CBaseXAxis::DrawGridLine(CDC* pDC, int x, int y, int nKind) {
  if (!pDC || !m_pOwner) return;
  // With day-change lines switched off the line counts as an ordinary grid line, so it still
  // appears if the grid is shown.
  if (nKind == 1 && !m_pOwner->GetShowDayChange()) nKind = 0;
  const int oldRop = pDC->SetROP2(R2_COPYPEN);
  if (nKind == 1) {
    // A day-change line is always solid; just its colour depends on the library usage, while grid
    // lines take the owner's pen style.
    const COLORREF color =
        legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 1 ? kDayChangeColor : m_pOwner->GetGridColor();
    CPen pen(PS_SOLID, 1, color);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(x, 0);
    pDC->LineTo(x, y);
    pDC->SelectObject(old);
    m_pOwner->NoteGridLine(x, 1);
  } else if (m_pOwner->GetShowGrid()) {
    m_pOwner->NoteGridLine(x, 0);
    CPen pen(m_pOwner->GetPenStyle(), 1, m_pOwner->GetGridColor());
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(x, 0);
    pDC->LineTo(x, y);
    pDC->SelectObject(old);
  }
  pDC->SetROP2(oldRop);
}

// ---- CVolumeBaseXAxis ------------------------------------------------------------------------

long long CVolumeBaseXAxis::CalcValueStep(long long llLow, long long llHigh) {
  // Works from a fifth of the range: 0 to 12000 gives d = 2400, u = 1000 and leading digit w = 2,
  // so the step is 5000. The result always exceeds d, which limits the axis to five labels, and it
  // is at least 2, so Draw can divide by it and its loop advances.
  const long long d = (llHigh - llLow) / 5;
  long long u = 1;
  if (d >= 1)
    for (int e = static_cast<int>(std::trunc(std::log10(static_cast<double>(d)))); e > 0; --e) u *= 10;
  const long long w = d / u;
  return w < 2 ? 2 * u : (w <= 4 ? 5 * u : 10 * u);
}

void CVolumeBaseXAxis::Draw(CDC* pDC) {
  CXPoint* xpoint = GetXPoint();
  CSubCanvas* pane = m_pOwner ? m_pOwner->GetPane() : nullptr;
  if (!pDC || !xpoint || !pane) return;
  const CRect plot = pane->GetChartRect();
  const int top = plot.top;
  CPen line(PS_SOLID, 1, pDC->GetTextColor());
  CPen* old = pDC->SelectObject(&line);
  pDC->MoveTo(plot.left - 1, top - 1);
  pDC->LineTo(plot.right + 2, top - 1);
  int count = 0;
  const XPOINT_POSITION* positions = xpoint->GetPositionList(count);
  // One position spans no range to label; the pen still has to leave the DC before it is
  // destroyed.
  if (!positions || count < 2) {
    pDC->SelectObject(old);
    return;
  }
  // On these charts the stamps of the positions are the values themselves, not date-times.
  const long long lo = positions[0].stamp, hi = positions[count - 1].stamp;
  const long long step = CalcValueStep(lo, hi);
  // Rounds up to a multiple of the step: 1200 with step 5000 starts at 5000, and 5000 itself
  // stays. A low end of 0 or less starts at one step, so zero gets no label.
  long long first = lo <= 0 ? step : (lo + step - 1) / step * step;
  CRect previous(0, 0, 0, 0);
  bool drawn = false;
  for (long long v = first; v <= hi; v += step) {
    const int x = xpoint->GetXOfDateTime(v);
    DrawGridLine(pDC, x, top + 1, 0);
    pDC->SelectObject(&line);
    pDC->MoveTo(x, top);
    pDC->LineTo(x, top + 5);
    const CString text = legacykit::ConvertDoubleToString(static_cast<double>(v), 1, 0, 0, 0);
    const CSize size = pDC->GetTextExtent(text, text.GetLength());
    const CRect label(x - size.cx / 2, top + 7, x - size.cx / 2 + size.cx, top + 7 + size.cy);
    CRect widened = previous;
    widened.InflateRect(2, 2);
    // A label that would cross the plot's sides or start within two pixels of the last drawn one
    // is left out, though its tick and grid line remain. If the last label's right edge is 100, a
    // start at 101 is refused and 102 accepted. The drawn flag keeps the initial empty rectangle
    // from counting as a label.
    if (label.left >= plot.left && label.right <= plot.right && !(drawn && widened.PtInRect(label.TopLeft()))) {
      pDC->TextOut(label.left, label.top, text);
      previous = label;
      drawn = true;
    }
  }
  pDC->SelectObject(old);
}
