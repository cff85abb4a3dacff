/*
 * Turns three clicked points and a settings record into a pitchfork on the chart, and handles its
 * drawing, hit testing, tooltip, editing and storage. MedianStart and TineDirection derive the
 * geometry from the current screen points, and BorderEnd applies that one direction to whatever
 * origin it is given, which keeps the tines parallel. DrawLines and HitTest build the same
 * segments from these helpers, so a change to one must be made in the other. The record m_Property
 * supplies styles, labels and further tines, while the points hold the live values; EditProperty
 * carries values between the two around the sheet.
 */
#include "stratlab/tools/pitchfork/andrews_pitchfork.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/form_limits.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/yaxis.h"
#include "stratlab/tools/fibonacci/fibo_levels.h"
#include "stratlab/tools/pitchfork/pitchfork_sheet.h"

// Creation by runtime class needs a constructor without arguments, which the null default of
// pSubCanvas provides.
IMPLEMENT_DYNCREATE(CAndrewsPitchFork, CHelpTool3rdPoint)

namespace {

constexpr UINT kNameString = 30079;  // "Andrew's Pitch Fork\nAndrew's Pitch Fork"
constexpr UINT kTipString = 60061;
constexpr int32_t kMaxTines = 4096;

// Comparing raw bytes works because the record is five 4-byte fields with no padding. It is
// stricter than comparing numbers: 0.0 and -0.0 count as different.
bool SameLine(const PITCHFORK_LINE& a, const PITCHFORK_LINE& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Colour and weight keep the zeros of the struct's own initialisers.
PITCHFORK_LINE Line(int kind, float percent, int style) {
  PITCHFORK_LINE line;
  line.kind = kind;
  line.percent = percent;
  line.lineStyle = style;
  return line;
}

}  // namespace

// A percent of -1 marks the three lines that are not tines. Style 2 goes to CreatePen as it is,
// where it means a dotted line.
PITCHFORK_PROPERTY::PITCHFORK_PROPERTY()
    : trend(Line(0, -1, 2)), retrace(Line(1, -1, 0)), handle(Line(2, -1, 0)), tine0(Line(3, 0, 0)), tine100(Line(4, 100, 0)) {}

void PITCHFORK_PROPERTY::CopyFrom(const PITCHFORK_PROPERTY& source) {
  if (&source == this) return;
  calcMethod = source.calcMethod;
  showLabels = source.showLabels;
  trend = source.trend;
  retrace = source.retrace;
  handle = source.handle;
  tine0 = source.tine0;
  tine100 = source.tine100;
  tines = source.tines;
  std::copy(source.values, source.values + 3, values);
}

bool PITCHFORK_PROPERTY::operator==(const PITCHFORK_PROPERTY& other) const {
  if (calcMethod != other.calcMethod || showLabels != other.showLabels || !SameLine(trend, other.trend) ||
      !SameLine(retrace, other.retrace) || !SameLine(handle, other.handle) || !SameLine(tine0, other.tine0) ||
      !SameLine(tine100, other.tine100) || tines.size() != other.tines.size())
    return false;
  // The sizes were found equal above, so the index is valid in both lists.
  for (size_t i = 0; i < tines.size(); ++i)
    if (!SameLine(tines[i], other.tines[i])) return false;
  return std::memcmp(values, other.values, sizeof values) == 0;
}

CAndrewsPitchFork::CAndrewsPitchFork(CSubCanvas* pSubCanvas) : CHelpTool3rdPoint(TOOL_KIND_PITCHFORK) {
  SetNameString(kNameString);
  InitDrawnTool(2, pSubCanvas);
  // The loader appends further tines, so it must get a record whose list is still empty, as it is
  // here.
  LoadPitchForkDefaults(&m_Property);
}

// Released here because a virtual call from a base destructor would no longer reach this class's
// DeletePens.
CAndrewsPitchFork::~CAndrewsPitchFork() { DeletePens(); }

void CAndrewsPitchFork::MakePens() {
  // Frees the handles of an earlier call before the members are overwritten, so repeated calls do
  // not leak pens.
  DeletePens();
  const COLORREF back = BackgroundColor();
  // Weight 0 gives width 1, the width at which GDI pens show dots and dashes. Weight 2 gives width
  // 3, which CreatePen draws solid whatever the style.
  const int width = m_Property.retrace.lineWeight + 1;
  const COLORREF color = static_cast<COLORREF>(m_Property.retrace.lineColor);
  m_hPenA = ::CreatePen(m_Property.trend.lineStyle, width, color);
  m_hPenC = ::CreatePen(m_Property.retrace.lineStyle, width, color);
  m_hPenABack = ::CreatePen(m_Property.trend.lineStyle, width, back);
  m_hPenCBack = ::CreatePen(m_Property.retrace.lineStyle, width, back);
}

void CAndrewsPitchFork::DeletePens() {
  for (HPEN* pen : {&m_hPenA, &m_hPenC, &m_hPenABack, &m_hPenCBack}) DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(pen));
}

// With p1 (100, 200) and p2 (200, 100), method 1 gives (150, 150), method 2 gives (100, 150) and
// other values give p1 itself.
CPoint CAndrewsPitchFork::MedianStart() const {
  const CPoint p1 = GetScreenPoint(0), p2 = GetScreenPoint(1);
  if (m_Property.calcMethod == 1) return CPoint((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
  if (m_Property.calcMethod == 2) return CPoint(p1.x, (p1.y + p2.y) / 2);
  return p1;
}

void CAndrewsPitchFork::TineDirection(double* pDx, double* pDy) const {
  const CPoint s = MedianStart(), p2 = GetScreenPoint(1), p3 = GetScreenPoint(2);
  const CPoint m((p2.x + p3.x) / 2, (p2.y + p3.y) / 2);
  // The direction is scaled to 200 pixels so that cutting it to whole pixels in BorderEnd hardly
  // changes the slope. The added 0.5 turns that cut into rounding for positive coordinates. If
  // start and middle coincide, atan2 yields 0 and the tines run to the right.
  const double a = std::atan2(static_cast<double>(m.y - s.y), static_cast<double>(m.x - s.x));
  *pDx = std::cos(a) * 200 + 0.5;
  *pDy = std::sin(a) * 200 + 0.5;
}

// Interpolates from p3 towards p2, cutting to whole pixels. With p3 (300, 400) and p2 (200, 100),
// 50 gives (250, 250); a percentage above 100 lies beyond p2 and a negative one beyond p3.
CPoint CAndrewsPitchFork::TineOrigin(double dPercent) const {
  const CPoint p2 = GetScreenPoint(1), p3 = GetScreenPoint(2);
  return CPoint(static_cast<int>(dPercent / 100 * (p2.x - p3.x) + p3.x), static_cast<int>(dPercent / 100 * (p2.y - p3.y) + p3.y));
}

CPoint CAndrewsPitchFork::BorderEnd(CPoint origin) {
  double dx = 0, dy = 0;
  TineDirection(&dx, &dy);
  const CRect pane = GetClipRect();
  // The ray starts at the origin and is aimed by a second point: origin (100, 100) with direction
  // (200.5, 0.5) aims at (300, 100).
  POINT end{origin.x, origin.y};
  ExtendRay(&end, origin.x, origin.y, static_cast<int>(origin.x + dx), static_cast<int>(origin.y + dy), pane.left, pane.top,
            pane.right, pane.bottom);
  return CPoint(end.x, end.y);
}

// Centres the box on the end, then moves it inwards by half its size at each border it crosses. In
// a pane 500 wide, an end at x 500 with text 40 wide first gives 480 to 520, then 460 to 500. Half
// a box is enough only because the end lies on or inside the border.
CRect CAndrewsPitchFork::TineLabelRect(CPoint end, CSize size, const CRect& pane) {
  const int hw = size.cx / 2, hh = size.cy / 2;
  CRect box(end.x - hw, end.y - hh, end.x + hw, end.y + hh);
  if (box.left < pane.left) box = CRect(end.x, box.top, end.x + 2 * hw, box.bottom);
  if (box.right > pane.right) box.OffsetRect(-hw, 0);
  if (box.top < pane.top) box = CRect(box.left, end.y, box.right, end.y + 2 * hh);
  if (box.bottom > pane.bottom) {
    box.bottom -= hh;
    box.top -= hh;
  }
  return box;
}

void CAndrewsPitchFork::DrawTineLabel(CDC* pDC, CPoint end, double dPercent, const CRect& pane) {
  CRect grown = pane;
  // PtInRect leaves out the right and bottom edges, so without the extra pixel a tine ending
  // exactly there would lose its label.
  grown.InflateRect(1, 1);
  if (m_bLabelsVisible != 1 || m_Property.showLabels != 1 || !grown.PtInRect(end)) return;
  CString text;
  text.Format("%.2f%%", dPercent);
  const CSize size = pDC->GetTextExtent(text);
  CRect box = TineLabelRect(end, size, pane);
  const COLORREF before = pDC->SetTextColor(static_cast<COLORREF>(m_Property.retrace.lineColor));
  const int mode = pDC->SetBkMode(TRANSPARENT);
  pDC->DrawText(text, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  pDC->SetBkMode(mode);
  pDC->SetTextColor(before);
}

void CAndrewsPitchFork::DrawLines(CDC* pDC) {
  if (!pDC) return;
  const CRect pane = GetClipRect();
  // Without pens from Draw, this call makes its own set and must delete it at the end. Pens that
  // were already there stay for their owner.
  const bool ownPens = m_hPenA == nullptr;
  if (ownPens) MakePens();
  const CPoint p1 = GetScreenPoint(0), p2 = GetScreenPoint(1), p3 = GetScreenPoint(2);
  // Until the third point exists only p1-p2 can be drawn, since the median and the tines all
  // depend on p3.
  const bool third = m_nStage > 1 && m_nPoints > 2;
  auto line = [pDC](CPoint a, CPoint b) {
    pDC->MoveTo(a.x, a.y);
    pDC->LineTo(b.x, b.y);
  };
  BeginClip(pDC, pane.left, pane.top, pane.right, pane.bottom, R2_XORPEN);
  // Under XOR the first pass in the background colour cancels the background and the second puts
  // in the tool's colour. On white 0xFFFFFF, the first pass leaves 0 and the second leaves the pen
  // colour itself. Both passes must draw identical segments for this to work.
  for (int pass = 0; pass < 2; ++pass) {
    const bool tool = pass == 1;
    CPen* before = pDC->SelectObject(CPen::FromHandle(tool ? m_hPenA : m_hPenABack));
    line(p1, p2);
    if (third) {
      pDC->SelectObject(CPen::FromHandle(tool ? m_hPenC : m_hPenCBack));
      line(p2, p3);
      line(MedianStart(), BorderEnd(MedianStart()));
      // Labels are drawn in the second pass only, so each text appears once.
      auto tine = [&](double percent, CPoint origin) {
        const CPoint end = BorderEnd(origin);
        line(origin, end);
        if (tool) DrawTineLabel(pDC, end, percent, pane);
      };
      // For these two tines the stored percentage only feeds the label; their origins are p2 and
      // p3 themselves.
      tine(m_Property.tine100.percent, p2);
      tine(m_Property.tine0.percent, p3);
      for (const PITCHFORK_LINE& further : m_Property.tines) tine(further.percent, TineOrigin(further.percent));
    }
    // The DC's first pen goes back in before DeletePens, because a GDI pen must not be deleted
    // while selected.
    pDC->SelectObject(before);
  }
  EndClip(pDC);
  if (ownPens) DeletePens();
}

void CAndrewsPitchFork::Draw(CDC* pDC) {
  if (!pDC) return;
  // The pens live only for this call, so a changed colour, weight or style takes effect at the
  // next drawing.
  MakePens();
  CHelpTool3rdPoint::Draw(pDC);
  DeletePens();
}

CDrawObject* CAndrewsPitchFork::HitTest(CPoint point) {
  const CRect pane = GetClipRect();
  if (pane.IsRectEmpty() || !pane.PtInRect(point) || m_nPoints < 3) return nullptr;
  int xs[3], rangeFrom = 0, rangeTo = 0;
  // Without an x position for each key and both range ends there is no hit.
  if (!KeysToX(m_Points[0].stamp, &xs[0], m_Points[1].stamp, &xs[1]) || !KeyToX(m_Points[2].stamp, &xs[2]) ||
      !KeysToX(m_llRangeFrom, &rangeFrom, m_llRangeTo, &rangeTo))
    return nullptr;
  const int stage = m_nStage;
  // The stage is raised to at least 2 only while ScreenFromKeys runs, and is restored before the
  // result is tested so that the early return cannot leave it changed.
  m_nStage = std::max(m_nStage, 2);
  const bool placed = ScreenFromKeys();
  m_nStage = stage;
  if (!placed) return nullptr;
  const int g = std::max(static_cast<int>(m_Property.retrace.lineWeight), 3);
  // Points are tested before lines, because each of them is also the end of a line and would
  // otherwise be reported as the body. A segment with equal ends serves as the point test.
  for (int i = 0; i < 3; ++i) {
    const CPoint at = GetScreenPoint(i);
    if (CPtInRegion::HitTestSegment(at, at, point, g)) {
      m_nHitPart = TOOL_HIT_POINT1 + i;
      return this;
    }
  }
  const CPoint p1 = GetScreenPoint(0), p2 = GetScreenPoint(1), p3 = GetScreenPoint(2), s = MedianStart();
  bool on = CPtInRegion::PtOnSegment(p1, p2, point, g) || CPtInRegion::PtOnSegment(p2, p3, point, g) ||
            CPtInRegion::PtOnSegment(s, BorderEnd(s), point, g) || CPtInRegion::PtOnSegment(p2, BorderEnd(p2), point, g) ||
            CPtInRegion::PtOnSegment(p3, BorderEnd(p3), point, g);
  for (size_t i = 0; !on && i < m_Property.tines.size(); ++i) {
    const CPoint origin = TineOrigin(m_Property.tines[i].percent);
    on = CPtInRegion::PtOnSegment(origin, BorderEnd(origin), point, g);
  }
  if (!on) return nullptr;
  m_nHitPart = TOOL_HIT_BODY;
  return this;
}

void CAndrewsPitchFork::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  CHelpTool3rdPoint::CopyFrom(pSource, fOffsetFactor);
  auto* source = dynamic_cast<CAndrewsPitchFork*>(pSource);
  // A source of another class fails the cast and leaves the settings as they were.
  if (source) m_Property.CopyFrom(source->m_Property);
}

void CAndrewsPitchFork::GetTipText(CString* pText, int* pLines) {
  CString format = legacykit::LoadResString(kTipString);
  int lines = 3;
  // The resource may carry its line count after a bar: "%s %s %s|1" gives that format and 1 line.
  // Without a bar the count stays 3.
  const int bar = format.Find('|');
  if (bar >= 0) {
    lines = std::atoi(format.Mid(bar + 1));
    format = format.Left(bar);
  }
  if (format.IsEmpty()) format = "%s\n%s\n%s";
  const CYAxis* axis = GetSubCanvas() ? GetSubCanvas()->GetYAxis() : nullptr;
  // A missing axis or a unit of 0 falls back to 1, which avoids dividing by zero.
  const double unit = axis && axis->GetUnitValue() != 0 ? axis->GetUnitValue() : 1.0;
  CString texts[3];
  for (int i = 0; i < 3; ++i) texts[i] = FiboPriceText(this, YToValue(GetScreenPoint(i).y) / unit, 1);
  if (pText) pText->Format(format, texts[0].GetString(), texts[1].GetString(), texts[2].GetString());
  if (pLines) *pLines = lines;
}

int CAndrewsPitchFork::EditProperty(CCanvas* pCanvas) {
  if (m_nStage != 4) return 0;
  // The points hold the current values, so the record is refreshed from them before the sheet
  // takes its copy.
  for (int i = 0; i < 3; ++i) m_Property.values[i] = m_Points[i].value;
  CAndrewsPitchForkSheet sheet(GetDisplayName(), this, pCanvas);
  sheet.m_Record.CopyFrom(m_Property);
  // The sheet also ends without IDOK when nothing was changed, so an unchanged record causes no
  // redraw.
  if (sheet.DoModal() != IDOK) return 0;
  m_Property.CopyFrom(sheet.m_Record);
  for (int i = 0; i < 3; ++i) m_Points[i].value = static_cast<float>(m_Property.values[i]);
  if (pCanvas) pCanvas->RedrawAll();
  return 1;
}

void CAndrewsPitchFork::Serialize(CArchive& ar) {
  CHelpTool::Serialize(ar);
  // This order is the stored order for both directions; rearranging it would make existing charts
  // load settings into the wrong lines.
  PITCHFORK_LINE* const lines[5] = {&m_Property.trend, &m_Property.retrace, &m_Property.handle, &m_Property.tine0,
                                    &m_Property.tine100};
  if (ar.IsStoring()) {
    for (int i = 0; i < 3; ++i) ar << static_cast<int64_t>(m_Points[i].stamp);
    for (int i = 0; i < 3; ++i) ar << m_Points[i].value;
    ar << static_cast<int>(m_Property.calcMethod) << static_cast<int>(m_Property.showLabels);
    for (PITCHFORK_LINE* line : lines) ar.Write(line, sizeof *line);
    ar << static_cast<int>(m_Property.tines.size());
    for (const PITCHFORK_LINE& tine : m_Property.tines) ar.Write(&tine, sizeof tine);
    ar << m_nStage;
    return;
  }
  // The old form's key is cut to a whole number before scaling: 12345.9 becomes 1234500, not
  // 1234590.
  const bool doubleKeys = m_nStoredMajor == 1 && m_nStoredMinor <= 1;
  for (int i = 0; i < 3; ++i) {
    if (doubleKeys) {
      double key = 0;
      ar >> key;
      m_Points[i].stamp = static_cast<LONGLONG>(key) * 100;
    } else {
      int64_t key = 0;
      ar >> key;
      m_Points[i].stamp = key;
    }
  }
  for (int i = 0; i < 3; ++i) ar >> m_Points[i].value;
  int method = 0, labels = 0;
  ar >> method >> labels;
  m_Property.calcMethod = method;
  m_Property.showLabels = labels;
  // EnsureRead throws when the archive ends early, so a short record is not taken for a complete
  // one.
  for (PITCHFORK_LINE* line : lines) ar.EnsureRead(line, sizeof *line);
  m_Property.ClearTines();
  const int32_t count = ReadFormCount(ar, sizeof(PITCHFORK_LINE), kMaxTines);
  m_Property.tines.resize(count);
  for (PITCHFORK_LINE& tine : m_Property.tines) ar.EnsureRead(&tine, sizeof tine);
  ar >> m_nStage;
  // The point count is not stored. It must be 3 here, or HitTest would refuse the loaded tool and
  // DrawLines would stop at p1-p2.
  m_nPoints = 3;
}
