// The pane: layout, object list, visibility, archive and the shared button bitmaps. The
// caption, the buttons, the value tags and the hit tests are in subcanvas_drawing.cpp.
#include "stratlab/series/subcanvas.h"

#include <cstring>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/form_limits.h"
#include "legacykit.h"
#include "stratlab/objects/stock.h"
#include "platform/afxarch.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/system.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/series/yaxis.h"
#include "stratlab/shell/chartview.h"

namespace {

// Panes alive in the process; the bitmaps live while there is one. Only the canvas
// window's thread makes and destroys panes.
int g_nPaneCount = 0;
// Entry i belongs to g_hBitmaps[i]; the two arrays and the loops over 6 must change together.
constexpr UINT kBitmapIds[] = {IDB_SUBCANVAS_MINIMIZE,    IDB_SUBCANVAS_RESTORE,     IDB_SUBCANVAS_CLOSE,
                               IDB_SUBCANVAS_HIDDEN_MENU, IDB_SUBCANVAS_OTHER_PANES, IDB_SUBCANVAS_MAIN_ONLY};
HBITMAP g_hBitmaps[6] = {};

void LoadSharedBitmaps() {
  for (int i = 0; i < 6; ++i) {
    HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCE(kBitmapIds[i]), RT_BITMAP);
    g_hBitmaps[i] = ::LoadBitmap(inst, MAKEINTRESOURCE(kBitmapIds[i]));
  }
}

void FreeSharedBitmaps() {
  for (HBITMAP& bitmap : g_hBitmaps) {
    if (bitmap) ::DeleteObject(bitmap);
    // Cleared so that no freed handle is given out before the next first pane loads anew.
    bitmap = nullptr;
  }
}

bool IsObjectHidden(CDrawObject* pObject) {
  CChartObject* series = dynamic_cast<CChartObject*>(pObject);
  return series && series->IsHidden();
}

}  // namespace

// ---- Caption items ---------------------------------------------------------------------

CSubCanvasCaption::~CSubCanvasCaption() { RemoveAll(); }

SUBCANVAS_CAPTION_ITEM* CSubCanvasCaption::GetItem(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetItemCount()) return nullptr;
  return static_cast<SUBCANVAS_CAPTION_ITEM*>(m_Items.GetAt(nIndex));
}

// The caption takes ownership: items are freed with delete on removal, so each must come from new.
void CSubCanvasCaption::AddItem(SUBCANVAS_CAPTION_ITEM* pItem, int bAtHead) {
  if (bAtHead)
    m_Items.InsertAt(0, pItem);
  else
    m_Items.Add(pItem);
}

SUBCANVAS_CAPTION_ITEM* CSubCanvasCaption::FindItem(CDrawObject* pObject, int* pIndex) const {
  // Searched from the end, so among several items of one object the last one is found; pIndex is
  // left alone on a miss.
  for (int i = GetItemCount() - 1; i >= 0; --i) {
    SUBCANVAS_CAPTION_ITEM* item = GetItem(i);
    if (item->pObject == pObject) {
      if (pIndex) *pIndex = i;
      return item;
    }
  }
  return nullptr;
}

void CSubCanvasCaption::MoveItemToHead(int nIndex) {
  if (nIndex <= 0 || nIndex >= GetItemCount()) return;
  void* item = m_Items.GetAt(nIndex);
  m_Items.RemoveAt(nIndex);
  m_Items.InsertAt(0, item);
}

void CSubCanvasCaption::RemoveItemsOf(CDrawObject* pObject) {
  // Backwards, so a removal does not shift the items still to be looked at. The item is deleted
  // while its slot can still be read.
  for (int i = GetItemCount() - 1; i >= 0; --i) {
    if (GetItem(i)->pObject != pObject) continue;
    delete GetItem(i);
    m_Items.RemoveAt(i);
  }
}

void CSubCanvasCaption::RemoveAll() {
  for (int i = 0; i < GetItemCount(); ++i) delete GetItem(i);
  m_Items.RemoveAll();
}

// A segment is text colour, back colour and text, each closed by a backspace character, the
// colours as decimal numbers: 255, 16777215 and Close 12 give red text on white.
std::vector<CAPTION_SEGMENT> CSubCanvasCaption::ParseSegments(const CString& strText) {
  std::vector<CAPTION_SEGMENT> segments;
  const char* p = strText.GetString();
  const char* end = p + strText.GetLength();
  while (p < end) {
    const char* b1 = static_cast<const char*>(std::memchr(p, '\b', end - p));
    const char* b2 = b1 ? static_cast<const char*>(std::memchr(b1 + 1, '\b', end - b1 - 1)) : nullptr;
    const char* b3 = b2 ? static_cast<const char*>(std::memchr(b2 + 1, '\b', end - b2 - 1)) : nullptr;
    // A tail with fewer than three separators is no whole segment and is dropped.
    if (!b3) break;
    CAPTION_SEGMENT segment;
    segment.crText = static_cast<COLORREF>(std::strtoul(CString(p, static_cast<int>(b1 - p)), nullptr, 10));
    segment.crBack = static_cast<COLORREF>(std::strtoul(CString(b1 + 1, static_cast<int>(b2 - b1 - 1)), nullptr, 10));
    segment.strText = CString(b2 + 1, static_cast<int>(b3 - b2 - 1));
    segments.push_back(segment);
    p = b3 + 1;
  }
  return segments;
}

// Every segment is followed by a blank, the last one too, so a text that is not empty ends in a
// blank.
CString CSubCanvasCaption::PlainText(const CString& strText) {
  CString plain;
  for (const CAPTION_SEGMENT& segment : ParseSegments(strText)) plain += segment.strText + " ";
  return plain;
}

// ---- The pane ------------------------------------------------------------------------------

CSubCanvas::CSubCanvas(CCanvas* pCanvas)
    : m_dPaneRatio(1.0),
      m_nSavedHeight(0),
      m_pYAxis(new CYAxis(this)),
      m_pCanvas(pCanvas),
      m_MergeMan(pCanvas),
      m_nDisplayMode(0),
      m_bHidden(0) {
  // The old count is tested, so the first pane loads the bitmaps; the destructor tests the new
  // count, so the last one frees them.
  if (g_nPaneCount++ == 0) LoadSharedBitmaps();
}

CSubCanvas::~CSubCanvas() {
  delete m_pYAxis;
  if (--g_nPaneCount == 0) FreeSharedBitmaps();
}

int CSubCanvas::GetPaneCount() { return g_nPaneCount; }

// The handle stays shared: a caller must not delete it, and it dies with the last pane. Unknown
// ids give null.
HBITMAP CSubCanvas::GetSharedBitmap(UINT nID) {
  for (int i = 0; i < 6; ++i)
    if (kBitmapIds[i] == nID) return g_hBitmaps[i];
  return nullptr;
}

void CSubCanvas::SetDisplayMode(int nMode) {
  // Only a real change back to 0 clears the hidden flag and the saved height. Setting 0 again, as
  // SetPaneRect does for tall rectangles, keeps a pane hidden by UpdateVisibility hidden.
  const bool restored = nMode == 0 && m_nDisplayMode != 0;
  m_nDisplayMode = nMode;
  if (restored) {
    m_bHidden = 0;
    m_nSavedHeight = 0;
  }
}

int CSubCanvas::GetViewMode() const {
  CStratlabChart* frame = m_pCanvas ? m_pCanvas->GetFrame() : nullptr;
  return frame ? frame->GetChartMode() : 0;
}

void CSubCanvas::GetXAxisSettings(int* pMode, int* pPeriod) const {
  const CANVAS_PROPERTY* property = m_pCanvas ? m_pCanvas->GetCanvasProperty() : nullptr;
  if (pMode) *pMode = property ? property->info.XAxisMode : 0;
  if (pPeriod) *pPeriod = property ? property->info.XAxisPeriod : 0;
}

int CSubCanvas::IsMainPane() const {
  CStock* stock = m_pCanvas ? m_pCanvas->GetMainStock() : nullptr;
  CChartObject* chart = stock ? stock->GetPriceChart() : nullptr;
  return chart && chart->GetSubCanvas() == this ? 1 : 0;
}

// ---- Layout --------------------------------------------------------------------------------

int CSubCanvas::SetPaneRect(int nLeft, int nTop, int nRight, int nBottom) {
  m_rcPane.SetRect(nLeft, nTop, nRight, nBottom);
  // A height above 10 ends a minimised state: 11 restores, 10 does not. The test uses the height
  // as given, before the top pane gives up a row below.
  if (nBottom - nTop > 10) SetDisplayMode(0);
  const int index = m_pCanvas ? m_pCanvas->GetSubCanvasIndex(this) : -1;
  if (index == 0) m_rcPane.top += 1;
  return index;
}

int CSubCanvas::GetAxisWidth(CDC* pDC) const {
  if (!pDC) return 11;
  // Room for eight digits in the DC's current font plus 11; without a DC only the 11 remain.
  return pDC->GetTextExtent("99999999", 8).cx + 11;
}

int CSubCanvas::GetRightMargin() const {
  if (!m_pCanvas) return 0;
  int margin = m_pCanvas->GetHostExtActionMode();
  if (m_pCanvas->GetCanvasProperty()->info.ShowLimitZone && GetViewMode() != 1) margin += 3;
  return margin;
}

// The caption font decides when a subtitle is on; otherwise the height follows the button
// rectangles as last set, with 2 when there are none.
int CSubCanvas::GetCaptionHeight() const {
  if (m_pCanvas) {
    const CANVAS_PROPERTY* property = m_pCanvas->GetCanvasProperty();
    if (property->info.SubTitleKind != 0) return property->font.FontSize + 2;
  }
  if (!m_rcOtherPanes.IsRectEmpty()) return m_rcOtherPanes.Height() + 3;
  if (!m_rcMinimize.IsRectEmpty()) return m_rcMinimize.Height() + 3;
  return 2;
}

void CSubCanvas::CalcLayout(CDC* pDC, int bLastPane) {
  // All rectangles start empty because the modes below fill only the columns they use; an unused
  // column must read as empty.
  m_rcLeftColumn.SetRectEmpty();
  m_rcRightColumn.SetRectEmpty();
  m_rcLeftLabel.SetRectEmpty();
  m_rcRightLabel.SetRectEmpty();
  m_rcInner.SetRectEmpty();
  m_rcChart.SetRectEmpty();
  // Y axis mode 1 puts the column on the right, 2 on the left, 3 on both sides.
  const int mode = m_pCanvas ? m_pCanvas->GetCanvasProperty()->info.YAxisMode : 0;
  const int width = GetAxisWidth(pDC);
  const CRect& pane = m_rcPane;
  if (mode == 1 || mode == 3) {
    m_rcRightColumn.SetRect(std::max(0, pane.right - width), pane.top, pane.right, pane.bottom);
    m_rcRightLabel = m_rcRightColumn;
    m_rcRightLabel.bottom = pane.bottom - 3;
  }
  if (mode == 2 || mode == 3) {
    m_rcLeftColumn.SetRect(pane.left, pane.top, pane.left + width, pane.bottom);
    m_rcLeftLabel = m_rcLeftColumn;
    m_rcLeftLabel.bottom = pane.bottom - 3;
  }
  const bool hasRight = mode == 1 || mode == 3, hasLeft = mode == 2 || mode == 3;
  m_rcInner.left = pane.left + (hasLeft ? m_rcLeftColumn.Width() : 0);
  // A pane from 0 to 800 with columns of 61 on both sides and a margin of 3 gets an inner area
  // from 61 to 800 - 62 - 3 = 735.
  m_rcInner.right = pane.right - (hasRight ? m_rcRightColumn.Width() + 1 : 0) - GetRightMargin();
  m_rcInner.top = pane.top;
  m_rcInner.bottom = pane.bottom;
  m_rcChart = m_rcInner;
  m_rcChart.bottom -= 3;
  // The last pane keeps a gap of one row at the bottom instead of three.
  if (bLastPane) {
    if (hasRight) m_rcRightLabel.bottom = m_rcRightColumn.bottom - 1;
    if (hasLeft) m_rcLeftLabel.bottom = m_rcLeftColumn.bottom - 1;
    m_rcChart.bottom = pane.bottom - 1;
  }
}

void CSubCanvas::SetLayoutRects(const CRect& rcChart, const CRect& rcLeftColumn, const CRect& rcRightColumn) {
  m_rcChart = rcChart;
  m_rcLeftColumn = rcLeftColumn;
  m_rcRightColumn = rcRightColumn;
  m_rcLeftLabel = rcLeftColumn;
  m_rcRightLabel = rcRightColumn;
  m_rcInner.SetRect(rcLeftColumn.IsRectEmpty() ? rcChart.left : rcLeftColumn.right, rcChart.top,
                    rcChart.right, rcChart.bottom);
  // A pane rectangle already set is kept; only an empty one is put together from the chart and the
  // columns.
  if (m_rcPane.IsRectEmpty())
    m_rcPane.SetRect(m_rcInner.left - rcLeftColumn.Width(), rcChart.top, rcChart.right + rcRightColumn.Width(),
                     rcChart.bottom);
}

// ---- Objects -------------------------------------------------------------------------------

CDrawObject* CSubCanvas::GetFirstObject() const { return GetObjectAt(0); }

CDrawObject* CSubCanvas::GetObjectAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetObjectCount()) return nullptr;
  return static_cast<CDrawObject*>(m_Objects.GetAt(nIndex));
}

int CSubCanvas::FindObject(CDrawObject* pObject) const {
  for (int i = GetObjectCount() - 1; i >= 0; --i)
    if (m_Objects.GetAt(i) == pObject) return i;
  return -1;
}

void CSubCanvas::RemoveListedObject(int nIndex) {
  if (nIndex >= 0 && nIndex < GetObjectCount()) m_Objects.RemoveAt(nIndex);
}

// The pane only lists objects: neither RemoveObject nor the destructor deletes them. A null is
// refused here, so the loops over the list can use entries unchecked.
void CSubCanvas::AddObject(CDrawObject* pObject, int bAtHead) {
  if (!pObject) return;
  if (bAtHead)
    m_Objects.InsertAt(0, pObject);
  else
    m_Objects.Add(pObject);
  if (pObject->GetObjectKind() == CHART_OBJECT_STRATEGY) m_Caption.m_bHasStrategy = 1;
  const int view = GetViewMode();
  if (view == 2 || view == 3) UpdateVisibility();
}

void CSubCanvas::RemoveObject(CDrawObject* pObject) {
  if (pObject && pObject->GetObjectKind() == CHART_OBJECT_STRATEGY) m_Caption.m_bHasStrategy = 0;
  const int index = FindObject(pObject);
  if (index < 0) return;
  if (CChartObject* series = dynamic_cast<CChartObject*>(pObject)) m_MergeMan.RemoveMerge(series);
  m_Objects.RemoveAt(index);
  // A caption line must not name an object that has left the pane.
  m_Caption.RemoveItemsOf(pObject);
  if (m_Objects.GetSize() == 0) {
    // The canvas may destroy this pane in the call, so nothing of it may be touched afterwards.
    if (m_pCanvas) m_pCanvas->DeleteSubCanvas(this);
    return;
  }
  const int view = GetViewMode();
  if (view == 2 || view == 3) UpdateVisibility();
}

int CSubCanvas::MoveObjectToHead(CDrawObject* pObject) {
  const int count = GetObjectCount();
  if (count == 0) return 0;
  // Null asks for the second object to come to the head: A, B, C becomes B, A, C. With two or
  // fewer objects it falls through to the search and gives 0.
  if (!pObject && count > 2) {
    void* second = m_Objects.GetAt(1);
    m_Objects.RemoveAt(1);
    m_Objects.InsertAt(0, second);
    return 1;
  }
  const int index = FindObject(pObject);
  if (index < 0) return 0;
  m_Objects.RemoveAt(index);
  m_Objects.InsertAt(0, pObject);
  const int mode = m_pCanvas ? m_pCanvas->GetCanvasProperty()->info.SubTitleKind : 0;
  // Subtitle kind 2 keeps its items, so moving the object's one is enough; kind 1 is rebuilt for
  // the last bar.
  if (mode == 2) {
    int item = -1;
    if (m_Caption.FindItem(pObject, &item)) m_Caption.MoveItemToHead(item);
  } else if (mode == 1) {
    CXPoint* xpoint = m_pCanvas->GetXPoint();
    const LONGLONG last = xpoint ? xpoint->GetLastDateTime() : 0;
    const int bar = xpoint ? xpoint->FindIndex(last) : -1;
    if (bar >= 0) RebuildCaption(last, bar, 1, CString());
  }
  return 1;
}

int CSubCanvas::CountVisibleObjects() const {
  int visible = 0;
  for (int i = 0; i < GetObjectCount(); ++i) visible += IsObjectHidden(GetObjectAt(i)) ? 0 : 1;
  return visible;
}

int CSubCanvas::IsFirstOfKind(CDrawObject* pObject) const {
  if (!pObject) return 0;
  for (int i = 0; i < GetObjectCount(); ++i) {
    CDrawObject* object = GetObjectAt(i);
    if (object->GetObjectKind() == pObject->GetObjectKind()) return object == pObject ? 1 : 0;
  }
  return 0;
}

CDrawObject* CSubCanvas::FindOtherSeries(int nSeriesId) const {
  // Starts at 1: the head object is never the answer.
  for (int i = 1; i < GetObjectCount(); ++i) {
    CDrawObject* object = GetObjectAt(i);
    CChartObject* series = dynamic_cast<CChartObject*>(object);
    if (!series) continue;
    const int kind = object->GetObjectKind();
    const bool priceOrIndicator = dynamic_cast<CBasicChart*>(object) || kind == CHART_OBJECT_INDICATOR;
    // The id is compared with the axis side: the first price chart or indicator on another side
    // than the given one is wanted.
    if (priceOrIndicator && series->GetAxisSide() != nSeriesId) return object;
  }
  return nullptr;
}

int CSubCanvas::HasHighLowMarkedChart() const {
  for (int i = GetObjectCount() - 1; i >= 0; --i) {
    CChartObject* series = dynamic_cast<CChartObject*>(GetObjectAt(i));
    if (!series || series->GetObjectKind() != CHART_OBJECT_BASIC || !series->GetStock()) continue;
    const CHART_PROPERTY* property = static_cast<const CHART_PROPERTY*>(series->GetStock()->GetProperty());
    // A chart is passed over only when both values match; one of them alone still counts as
    // marked.
    if (!(property->display.bong.bongkind == 4 && property->display.bong.ClosePoint_Kind == 5)) return 1;
  }
  return 0;
}

int CSubCanvas::ReplaceInMerge(CDrawObject* pOld, CDrawObject* pNew) {
  CChartObject* oldSeries = dynamic_cast<CChartObject*>(pOld);
  CChartObject* newSeries = dynamic_cast<CChartObject*>(pNew);
  if (!oldSeries || !newSeries) return 0;
  // ReplaceMember takes the new series first, the reverse of this method's order.
  return m_MergeMan.ReplaceMember(newSeries, oldSeries);
}

int CSubCanvas::UpdateVisibility() {
  if (!m_pCanvas) return 0;
  // Visible here means not hidden by the user: in a minimised pane every object answers
  // IsHidden, and the pane could never come back.
  auto userHidden = [](CDrawObject* pObject) {
    CChartObject* series = dynamic_cast<CChartObject*>(pObject);
    return series && series->GetHiddenFlag() == 1;
  };
  // The first object the user has not hidden settles the matter: every path through the body
  // returns once one is found, and the code after the loop runs only when there is none.
  for (int i = 0; i < GetObjectCount(); ++i) {
    CDrawObject* object = GetObjectAt(i);
    if (userHidden(object)) continue;
    int restored = 0;
    if (m_nDisplayMode == 1) {
      // When at most one pane is visible and that one shows no object, this pane is handed to
      // HideSubCanvasInto together with it instead of having the heights shared out.
      if (m_pCanvas->GetVisibleSubCanvasCount() <= 1) {
        CSubCanvas* first = m_pCanvas->FindVisibleSubCanvasFrom(0);
        if (first && first != this && first->CountVisibleObjects() == 0) {
          m_pCanvas->HideSubCanvasInto(this, first);
          return 1;
        }
      }
      m_pCanvas->AdjustSubCanvasHeights(this);
      restored = 1;
    }
    if (i > 0 && userHidden(GetObjectAt(0))) MoveObjectToHead(object);
    return restored;
  }
  // The last visible pane is kept even when all its objects are hidden.
  if (m_nDisplayMode == 1 || m_pCanvas->GetVisibleSubCanvasCount() <= 1) return 0;
  m_bHidden = 1;
  m_pCanvas->AdjustSubCanvasHeights(this);
  return 1;
}

// ---- Archive -------------------------------------------------------------------------------

namespace {

void WriteRect(CArchive& ar, const CRect& rc) { ar << static_cast<int32_t>(rc.left) << static_cast<int32_t>(rc.top)
                                                   << static_cast<int32_t>(rc.right) << static_cast<int32_t>(rc.bottom); }

CRect ReadRect(CArchive& ar) { return CRect(ReadFormRect(ar)); }

}  // namespace

void CSubCanvas::Serialize(CArchive& ar) {
  try {
    if (ar.IsStoring()) {
      // Order of a record: marker, version, mode, ratio, five rectangles, hidden flag, then axis
      // and merges. The left column and label are not stored.
      ar << int32_t{1} << int32_t{2} << static_cast<int32_t>(m_nDisplayMode) << m_dPaneRatio;
      WriteRect(ar, m_rcPane);
      WriteRect(ar, m_rcChart);
      WriteRect(ar, m_rcInner);
      WriteRect(ar, m_rcRightLabel);
      WriteRect(ar, m_rcRightColumn);
      ar << static_cast<int32_t>(m_bHidden);
    } else {
      // Read whole before any field changes, so a short record leaves the pane as it was.
      int32_t marker = 0, version = 0, mode = 0, hidden = 0;
      double ratio = 0;
      ar >> marker >> version >> mode >> ratio;
      CRect rects[5];
      for (CRect& rc : rects) rc = ReadRect(ar);
      // Records before version 2 end without the flag, and reading it would eat into the axis data
      // that follows.
      if (marker >= 1 && version > 1) ar >> hidden;
      m_rcPane = rects[0];
      m_rcChart = rects[1];
      m_rcInner = rects[2];
      m_rcRightLabel = rects[3];
      m_rcRightColumn = rects[4];
      m_dPaneRatio = ratio;
      // Must come before the flag is set: a change back to 0 clears it.
      SetDisplayMode(mode);
      m_bHidden = hidden;
      // A minimised pane comes back with no share of the height and hidden, whatever the record
      // says.
      if (mode == 1) {
        m_dPaneRatio = 0.0;
        m_bHidden = 1;
      }
    }
    m_pYAxis->Serialize(ar);
    m_MergeMan.Serialize(ar);
  } catch (CException* e) {
    AfxRethrowAsTivException(e);
  }
}

void CSubCanvas::LoadOldFormat(CArchive& ar) {
  if (ar.IsStoring()) return;
  try {
    double ratio = 0;
    // This layout has no marker, version, mode or flag; it begins with the ratio and holds the
    // same five rectangles.
    ar >> ratio;
    CRect rects[5];
    for (CRect& rc : rects) rc = ReadRect(ar);
    m_dPaneRatio = ratio;
    m_rcPane = rects[0];
    m_rcChart = rects[1];
    m_rcInner = rects[2];
    m_rcRightLabel = rects[3];
    m_rcRightColumn = rects[4];
    // No mode was stored, so the height tells: 10 or less means minimised, the same limit as in
    // SetPaneRect.
    if (m_rcPane.bottom - m_rcPane.top <= 10) SetDisplayMode(1);
    m_bHidden = 0;
    m_pYAxis->Serialize(ar);
    m_MergeMan.Serialize(ar);
  } catch (CException* e) {
    AfxRethrowAsTivException(e);
  }
}
