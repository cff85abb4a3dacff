/*
 * Gives chart tools their common base: version numbers in the stored form, the value tip beside
 * the mouse, angle formats and the helpers for dragging a horizontal row. BeginDrag allocates
 * empty tip buffers, PrepareValueTip measures the text once, and DrawValueTip saves the pixels
 * under the box before painting it, so that an erase call can put them back; EndDrag frees the
 * buffers. Row drags have their own pair of calls: BeginRowDrag creates the axis tips and
 * DestroyAxisTips removes them. Derived tools supply the tip text and the actual drag image.
 */
#include "stratlab/tools/help_tool.h"

#include <algorithm>
#include <cmath>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/reports/horzposvaluetipwnd.h"
#include "stratlab/series/subcanvas.h"

namespace {

constexpr UINT kAngleFormats = 62687;  // "%d°|%.2f°"
constexpr int kTipOffset = 10;         // the box's corner from the mouse
constexpr int kTipMargin = 4;          // the box beyond the text

}  // namespace

CHelpTool::CHelpTool(int nObjectKind, CChartObject* pOwner) : CToolObject(nObjectKind, pOwner) {
  const CString formats = legacykit::LoadResString(kAngleFormats);
  // Without the resource string the built-in formats apply, so both members are set either way.
  m_strAngleFormat = formats.IsEmpty() ? CString("%d°") : legacykit::ConvertStringTable(formats, 0);
  m_strDecimalAngleFormat = formats.IsEmpty() ? CString("%.2f°") : legacykit::ConvertStringTable(formats, 1);
}

CHelpTool::~CHelpTool() { FreeTipBuffer(); }

void CHelpTool::Serialize(CArchive& ar) {
  CDrawObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(m_nClassMajor) << static_cast<int32_t>(m_nClassMinor);
  } else {
    int32_t major = 0, minor = 0;
    ar >> major >> minor;
    m_nStoredMajor = major;
    m_nStoredMinor = minor;
  }
  m_bLabelsVisible = 1;
  // Tools set up by InitDrawnTool have this flag at 0 and store their points in their own
  // Serialize, after this part.
  if (m_bRecordsPoints) SerializePoints(ar);
}

void CHelpTool::DrawDragImage(CDC*) { SetLabelsVisible(0); }

void CHelpTool::FreeTipBuffer() {
  // Each use puts the DC's former bitmap back, so the bitmap is not selected anywhere when it is
  // deleted.
  delete m_pTipBitmap;
  m_pTipBitmap = nullptr;
  delete m_pTipDC;
  m_pTipDC = nullptr;
}

int CHelpTool::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  if (m_bValueTipEnabled) {
    FreeTipBuffer();
    // Both objects start without a GDI handle; the first DrawValueTip creates the handles once the
    // text size is known.
    m_pTipBitmap = new CBitmap;
    m_pTipDC = new CDC;
  }
  return CToolObject::BeginDrag(pDC, pXPoint, x, y);
}

void CHelpTool::InitDrawnTool(int nMinor, CSubCanvas* pSubCanvas) {
  m_nClassMajor = 1;
  m_nClassMinor = nMinor;
  m_bRecordsPoints = 0;
  if (pSubCanvas) SetSubCanvas(pSubCanvas);
}

int CHelpTool::EndDrag(CDC* pDC) {
  FreeTipBuffer();
  return CToolObject::EndDrag(pDC);
}

int CHelpTool::EndPointsDrag(CDC* pDC, LONGLONG* pKey1, float* pValue1, LONGLONG* pKey2, float* pValue2) {
  // A return of 0 means that nothing was stored and the base EndDrag did not run, so the tip
  // buffers are still there.
  if (!WasMovedOrNotNew()) return 0;
  ScreenPointsTo(pKey1, pValue1, pKey2, pValue2);
  // The qualified call matters: a derived EndDrag may use this helper, and a virtual call would
  // lead back into it.
  CHelpTool::EndDrag(pDC);
  Draw(pDC);
  DrawTracker(pDC);
  return 1;
}

int CHelpTool::HasTipBuffer() const {
  return m_pTipBitmap && m_pTipBitmap->GetSafeHandle() && m_pTipDC && m_pTipDC->GetSafeHdc() ? 1 : 0;
}

// Estimates the size as characters times the width of "9". With a digit of 7 x 14, "ab\nabcd" and
// two lines give 28 x 28. The height rests on nLines, not on the line breaks found.
CSize CHelpTool::MeasureTipText(CDC* pDC, const CString& strText, int nLines) {
  if (!pDC) return CSize();
  const CSize digit = pDC->GetTextExtent("9");
  int longest = 0, length = 0;
  // Runs one step past the last character so that the final line, which has no line break, is
  // counted too.
  for (int i = 0; i <= strText.GetLength(); ++i) {
    if (i == strText.GetLength() || strText[i] == '\n') {
      longest = std::max(longest, length);
      length = 0;
    } else {
      ++length;
    }
  }
  return CSize(longest * digit.cx, nLines * digit.cy);
}

void CHelpTool::FillTipBox(CDC* pDC, const CRect& rect) {
  if (!pDC) return;
  CBrush brush(::GetSysColor(COLOR_INFOBK));
  CBrush* old = pDC->SelectObject(&brush);
  pDC->Rectangle(&rect);
  pDC->SelectObject(old);
}

void CHelpTool::PrepareValueTip(CDC* pDC, int x, int y) {
  // A size that is already set ends the call, so the text is measured and first drawn once.
  if (!m_bValueTipEnabled || m_nTipWidth != 0 || m_nTipHeight != 0) return;
  CString text;
  int lines = 0;
  GetTipText(&text, &lines);
  if (lines < 1) {
    // Switches the tip off for this tool, so later calls return at once and BeginDrag allocates no
    // buffers.
    m_bValueTipEnabled = 0;
    return;
  }
  const CSize size = MeasureTipText(pDC, text, lines);
  m_nTipWidth = size.cx;
  m_nTipHeight = size.cy;
  DrawValueTip(pDC, 0, x, y);
}

void CHelpTool::DrawValueTip(CDC* pDC, int bErase, int x, int y) {
  if (!pDC || !m_bValueTipEnabled || !m_pTipBitmap || !m_pTipDC) return;
  // A position of (0, 0) stands for the last box: taking the offset off here lets the box code
  // below add it again and land on the same corner.
  if (x == 0 && y == 0) {
    x = m_rcTip.left - kTipOffset;
    y = m_rcTip.top - kTipOffset;
  }
  if (bErase) {
    if (m_pTipBitmap->GetSafeHandle() && m_pTipDC->GetSafeHdc()) {
      CBitmap* old = m_pTipDC->SelectObject(m_pTipBitmap);
      pDC->BitBlt(m_rcTip.left, m_rcTip.top, m_rcTip.Width(), m_rcTip.Height(), m_pTipDC, 0, 0, SRCCOPY);
      m_pTipDC->SelectObject(old);
    }
    return;
  }
  CString text;
  int lines = 0;
  GetTipText(&text, &lines);
  // With the mouse at (100, 50) and a text of 60 x 28 the box runs from (110, 60) to (174, 92).
  CRect box(x + kTipOffset, y + kTipOffset, x + m_nTipWidth + kTipOffset + kTipMargin,
            y + m_nTipHeight + kTipOffset + kTipMargin);
  // Created once and then reused, which works because the measured size stays the same and the
  // bitmap matches the box.
  if (!m_pTipBitmap->GetSafeHandle() &&
      !m_pTipBitmap->CreateCompatibleBitmap(pDC, m_nTipWidth + kTipMargin, m_nTipHeight + kTipMargin))
    return;
  if (!m_pTipDC->GetSafeHdc() && !m_pTipDC->CreateCompatibleDC(pDC)) return;
  CBitmap* old = m_pTipDC->SelectObject(m_pTipBitmap);
  // The pixels must be saved before FillTipBox paints over them, and m_rcTip must keep this place,
  // because the erase branch copies them back there.
  m_pTipDC->BitBlt(0, 0, box.Width(), box.Height(), pDC, box.left, box.top, SRCCOPY);
  m_pTipDC->SelectObject(old);
  m_rcTip = box;
  FillTipBox(pDC, box);
  box.DeflateRect(2, 2);
  const COLORREF oldColor = pDC->SetTextColor(RGB(0, 0, 0));
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  pDC->DrawText(text, &box, DT_WORDBREAK | DT_VCENTER);
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldColor);
}

void CHelpTool::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  CToolObject::CopyFrom(pSource, fOffsetFactor);
  auto* source = dynamic_cast<CHelpTool*>(pSource);
  if (!source) return;
  // The tip's bitmap and DC are left out on purpose of ownership: each tool deletes its own, and
  // sharing them would delete them twice.
  m_nTipWidth = source->m_nTipWidth;
  m_nTipHeight = source->m_nTipHeight;
  m_bValueTipEnabled = source->m_bValueTipEnabled;
  m_rcTip = source->m_rcTip;
  m_bLabelsVisible = source->m_bLabelsVisible;
  m_strAngleFormat = source->m_strAngleFormat;
  m_strDecimalAngleFormat = source->m_strDecimalAngleFormat;
}

void CHelpTool::GetTipText(CString* pText, int* pLines) {
  if (pText) pText->Empty();
  if (pLines) *pLines = 0;
}

void CHelpTool::GetChannelPoints(LONGLONG*, LONGLONG*) {}

void CHelpTool::GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) {
  KeptEndPoints(pKey1, pValue1, pKey2, pValue2);
}

int CHelpTool::IsOutsideRange(LONGLONG, LONGLONG, double, double) { return 0; }

int CHelpTool::AngleOf(int x2, int y2, int x1, int y1) {
  // Screen y grows downward, so y1 - y2 makes a rise positive: (130, 70) seen from (100, 100)
  // gives 45. Results lie between -180 and 180.
  return static_cast<int>(std::lround(std::atan2(static_cast<double>(y1 - y2), static_cast<double>(x2 - x1)) * 180 /
                                      3.141592653589793));
}

int CHelpTool::SetLevelApplyItem(int nApplyItem) {
  const int previous = m_nLevelSource;
  if (!dynamic_cast<CIndicator*>(m_pOwnerChart))
    m_nLevelSource = 3;
  else
    m_nLevelSource = nApplyItem >= 1 && nApplyItem <= 4 ? 10 + nApplyItem : 10;
  return previous;
}

int CHelpTool::TimeToXOrMissing(LONGLONG llTime) {
  int x = 0;
  return KeyToX(llTime, &x) ? x : -32768;
}

void CHelpTool::MakeAxisTip(CHorzPosValueTipWnd** ppTip, bool bRight) {
  CSubCanvas* pane = GetSubCanvas();
  CCanvas* canvas = GetCanvas();
  // A tip that already exists is kept, so a repeated call does not replace it.
  if (!pane || !canvas || !canvas->GetSafeHwnd() || *ppTip) return;
  const CRect area = bRight ? pane->GetRightAxisRect() : pane->GetLeftAxisRect();
  auto* tip = new CHorzPosValueTipWnd;
  if (tip->CreateForY(area.left, area.top, area.right, area.bottom, canvas))
    *ppTip = tip;
  else
    delete tip;
}

void CHelpTool::BeginRowDrag(const CRect& rect, int nLineY, CHorzPosValueTipWnd** ppRight,
                             CHorzPosValueTipWnd** ppLeft) {
  CSubCanvas* pane = GetSubCanvas();
  if (pane && m_pOwnerChart && pane->GetFirstObject() != m_pOwnerChart) pane->MoveObjectToHead(m_pOwnerChart);
  SetScreenPoints(0, nLineY, rect.right, nLineY);
  CCanvas* canvas = GetCanvas();
  const int mode = canvas ? canvas->GetCanvasProperty()->info.YAxisMode : 0;
  // Mode 1 shows the right axis tip, mode 2 the left one and mode 3 both.
  if (mode == 1 || mode == 3) MakeAxisTip(ppRight, true);
  if (mode == 2 || mode == 3) MakeAxisTip(ppLeft, false);
}

void CHelpTool::DrawRowHandle(CDC* pDC, const CRect& rect, int y) {
  if (pDC && !rect.IsRectEmpty()) InvertHandleIn(pDC, rect, CPoint((rect.right + 1) / 2, y));
}

bool CHelpTool::MoveRowTo(CDC* pDC, int y) {
  // Both pane edges are allowed: in a pane from 100 to 300 a y of 350 becomes 300. An empty pane
  // rectangle sets no limit.
  const int target = m_rcPane.IsRectEmpty() ? y : std::clamp(y, m_rcPane.top, m_rcPane.bottom);
  if (target == m_ScreenPoints[1]) return false;
  // Drawn once at the old row to remove the image and again after the move; this relies on an
  // override whose second drawing undoes the first.
  if (pDC) DrawDragImage(pDC);
  m_ScreenPoints[1] = m_ScreenPoints[3] = target;
  m_ptDragAnchor.y = target;
  m_bFirstMovePending = 0;
  if (pDC) DrawDragImage(pDC);
  return true;
}

void CHelpTool::DestroyAxisTips(CHorzPosValueTipWnd** ppRight, CHorzPosValueTipWnd** ppLeft) {
  for (CHorzPosValueTipWnd** tip : {ppRight, ppLeft}) {
    if (*tip == nullptr) continue;
    if ((*tip)->GetSafeHwnd())
      (*tip)->DestroyWindow();
    else
      delete *tip;
    *tip = nullptr;
  }
}
