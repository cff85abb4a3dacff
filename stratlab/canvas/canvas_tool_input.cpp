// The canvas's left-button press and the tool operations it shares with the other mouse
// handlers: placing a tool of the current kind, the temporary tools that live while the
// button is held (boundary, cross line, zoom rectangle, tracking line), moving a captured
// tool, finishing placements, the choice among overlapping objects, the selection and the
// point tracking the frame drives from other canvases.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/showme_barpattern.h"
#include "stratlab/objects/system.h"
#include "stratlab/canvas/canvas_view.h"
#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/stock.h"
#include "platform/winglobal.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/chartview.h"
#include "stratengine/ifsystemchart.h"
#include "stratlab/tools/boundary/boundary.h"
#include "stratlab/tools/lines/line_tools.h"
#include "stratlab/tools/temp/temp_tools.h"
#include "stratlab/tools/text/text_tool.h"
#include "stratlab/tools/tool_object.h"

namespace {
constexpr int kNoPoint = INT_MIN;
constexpr int kAutoTrendKind = 701;
constexpr int kSupportLineKind = 702;
constexpr int kBarSeriesKind = 101;
constexpr UINT kFirstChoiceCommand = 28000;
constexpr UINT kLastChoiceCommand = 30000;
constexpr int kChoiceSubMenu = 8;
constexpr UINT kOverlapHelpCommand = 26022;
constexpr int kChoiceNameLength = 40;

int FamilyOf(CDrawObject* pObject) {
  if (dynamic_cast<CHelpTool*>(pObject)) return TOOL_FAMILY_HELP;
  if (dynamic_cast<CDrawTool*>(pObject)) return TOOL_FAMILY_DRAW;
  if (dynamic_cast<CTempTool*>(pObject)) return TOOL_FAMILY_TEMP;
  return 0;
}

bool IsAutoKind(int nKind) { return nKind == kAutoTrendKind || nKind == kSupportLineKind; }

// At most nBytes of the text, cut before a character that would not fit whole.
CString CutToBytes(const CString& strText, int nBytes) {
  LPCSTR begin = strText;
  LPCSTR end = begin;
  while (*end) {
    LPCSTR next = ::CharNext(end);
    if (next - begin > nBytes) break;
    end = next;
  }
  return CString(begin, static_cast<int>(end - begin));
}
}  // namespace

// ---- The press -------------------------------------------------------------------------------

void CCanvas::OnLButtonDown(UINT nFlags, CPoint point) {
  CCanvasViewWnd* view = GetViewWnd();
  if (view == nullptr || view->GetSafeHwnd() == nullptr) return;
  const int x = point.x, y = point.y;
  CDrawObject* const before = m_pSelectObject;
  // Keys go through the view, which keeps some of them from the canvas.
  view->SetFocus();
  RaiseReportWindows();
  if (m_nThirdPointStage == 2 || m_nThirdPointStage == 3) {
    if (auto* three = dynamic_cast<CHelpTool3rdPoint*>(m_pSelectObject)) three->PlacePoint(m_nThirdPointStage, 0, &point);
    return;
  }
  CTextTool::ResetClickState();
  if (GetStockCount() == 0) return;
  const int paneIndex = SubCanvasIndexFromPoint(x, y);
  if (paneIndex < 0) {
    SelectObject(m_pSelectObject, nullptr);
    return;
  }
  CSubCanvas* pane = GetSubCanvasAt(paneIndex);
  CChartObject* mainChart = m_pMainStock ? m_pMainStock->GetPriceChart() : nullptr;
  if (mainChart && mainChart->GetSubCanvas() == pane)
    if (CIFSystemChart* host = GetHost()) host->TivSendPointPrice(m_bPricePickMode ? 100 : 0, mainChart->GetValueAtY(y));
  FinishHoverCrossLine();
  if (m_bPricePickMode) return;

  const int kind = GetToolKind();
  if (kind == TOOL_KIND_TRACKING_LINE) {
    const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
    if (mode != 0 && mode != 4) return;
    const LONGLONG stamp = m_pXPoint->GetDateTimeAtX(x);
    auto* line = dynamic_cast<CVerticalLine*>(m_pTrackingLine);
    if (line == nullptr) {
      line = NewTrackingLine(x, y);
    } else {
      line->SetDateTime(stamp);
      line->MoveToX(x);
    }
    if (line == nullptr) return;
    if (m_pFrame) m_pFrame->SetTrackingInfo(0, stamp, 0.0, this);
    m_pSelectObject = line;
    BuildSeriesInfoText();
    SetCapture();
    BeginToolTracking(line, x, y);
    return;
  }
  if (kind != TOOL_KIND_CROSS_LINE) {
    const INT_PTR answer = HitTestObject(x, y, WM_LBUTTONDOWN);
    if (answer == 1 || answer == 2) return;
    if (answer != 0) {
      auto* hit = reinterpret_cast<CDrawObject*>(answer);
      if (hit == m_pSelectObject) return;
      m_bObjectHit = 1;
      SelectObject(m_pSelectObject, hit);
      if (CSubCanvas* owner = hit->GetSubCanvas()) owner->MoveObjectToHead(hit);
      BuildSeriesInfoText();
      SetCapture();
      return;
    }
  }
  MoveCursorBar(x);

  int noAuto = 0;
  CDrawObject* result = PlaceToolAtPoint(paneIndex, x, y, &noAuto);
  if (result && IsAutoKind(kind)) {
    SetRecalcFlag(1);
    RedrawAll();
    SetToolKind(0);
    SetToolCursor(0);
    return;
  }
  m_bChosenFromList = 0;
  if (result == nullptr) {
    if (noAuto) {
      SetToolKind(0);
      SetToolCursor(0);
      return;
    }
    int noHit = 1;
    result = ChooseObjectAtPoint(x, y, &noHit);
    if (result == nullptr) {
      if (noHit == 0) {  // the list was dismissed
        SetToolKind(0);
        SetToolCursor(0);
        return;
      }
      result = StartCrossLine(x, y);
    } else if (noHit == 0 && m_bChoiceListShown) {
      m_bChosenFromList = 1;
      BuildSeriesInfoText();
      if (IsAutoKind(result->GetObjectKind())) {
        SelectObject(m_pSelectObject, result);
        return;
      }
    }
  }
  SelectObject(m_pSelectObject, result);
  if (result == nullptr) return;
  // A marked bar of the candle patterns opens its dialog. Price charts and other formula
  // objects start a drag out of their pane; a press on the selected price chart is where a
  // drag of its fixed scale starts.
  if (dynamic_cast<CBPShowMe*>(result)) {
    ShowBarPatternDialog(x);
    return;
  }
  const int weight = GetObjectOrderWeight(result);
  if (weight == 100 || weight == 150) {
    if (weight == 100 && result == before) SetDragStartPoint(point);
    StartObjectDrag(paneIndex, weight, result);
    return;
  }
  if (result->GetObjectKind() == TOOL_KIND_TEXT && !m_bChosenFromList && result == before) {
    CTextTool::RecordFirstClick(static_cast<CTextTool*>(result), pane, this, point);
    return;
  }
  if (result == m_pTrackingLine && m_pFrame) m_pFrame->SetTrackingInfo(0, m_pXPoint->GetDateTimeAtX(x), 0.0, this);
  SetCapture();
  CDrawObject* moved = result;
  if ((nFlags & MK_CONTROL) && kind != TOOL_KIND_CROSS_LINE && dynamic_cast<CToolObject*>(result) &&
      result->GetObjectKind() >= 502 && result->GetObjectKind() <= 563) {
    if (CDrawObject* copy = CopyTool(static_cast<CToolObject*>(result), 0)) {
      moved = copy;
      m_pSelectObject = copy;
    }
  }
  BeginToolTracking(moved, x, y);
}

namespace {

// Places a new vertical line at the point on the view, drawing it when it took; null, the line
// freed, when it did not.
CVerticalLine* PlaceVerticalLine(CCanvas& canvas, CVerticalLine* line, int x, int y) {
  CDC* dc = canvas.GetViewDrawDC();
  const int taken = line->BeginPlace(dc, canvas.GetXPoint(), x, y);
  if (taken && dc) line->Draw(dc);
  canvas.ReleaseViewDrawDC(dc);
  if (taken) return line;
  delete line;
  return nullptr;
}

// The text of a tool's failure in the error box over the chart; the exception is freed.
void ShowToolFailure(CWnd* pOwner, CException* e) {
  char text[512] = {};
  e->GetErrorMessage(text, sizeof text);
  e->Delete();
  legacykit::ScreenMsgBox(5, 0, pOwner, MB_ICONERROR, text);
}

}  // namespace

// ---- Placing ----------------------------------------------------------------------------------

CDrawObject* CCanvas::PlaceToolAtPoint(int nPane, int x, int y, int* pNoAuto) {
  if (pNoAuto) *pNoAuto = 0;
  int borderPane = -1;
  int kind = IsOnPaneBorder(x, y, &borderPane) ? TOOL_KIND_BOUNDARY : GetToolKind();
  if (IsAutoKind(kind)) {
    CDrawObject* automatic = CreateAutoTool(kind, nPane, x, y);
    if (automatic == nullptr && pNoAuto) *pNoAuto = 1;
    return automatic;
  }
  CDrawObject* placed = nullptr;
  try {
    switch (kind) {
      case 0:
        return nullptr;
      case TOOL_KIND_BOUNDARY:
        return NewTempTool(TOOL_KIND_BOUNDARY, borderPane >= 0 ? borderPane : nPane);
      case TOOL_KIND_CROSS_LINE:
        return StartCrossLine(x, y);
      case TOOL_KIND_VERT_LINE: {
        auto* line = new CVerticalLine(this);
        line->SetSubCanvas(GetSubCanvasAt(nPane));
        if (PlaceVerticalLine(*this, line, x, y) == nullptr) return nullptr;
        try {
          m_CanvasTools.AddTail(line);
        } catch (...) {
          delete line;
          throw;
        }
        line->SetObjectNumber(NextObjectNumber(TOOL_KIND_VERT_LINE));
        placed = line;
        break;
      }
      default: {
        CSubCanvas* pane = GetSubCanvasAt(nPane);
        auto* owner = pane ? dynamic_cast<CChartObject*>(pane->GetFirstObject()) : nullptr;
        if (owner && (owner->GetObjectKind() == 152 || owner->GetObjectKind() == 153))
          owner = m_pMainStock ? m_pMainStock->GetPriceChart() : nullptr;
        if (owner == nullptr) return nullptr;
        // The zoom rectangle belongs to no list: it lives until the button is released.
        if (kind == TOOL_KIND_ZOOM_RECT) return new CZoomRect(this, owner);
        // Between the first loaded bar and the last one, the blank bars on the right excluded.
        const LONGLONG stamp = m_pXPoint->GetDateTimeAtX(x);
        int count = 0;
        const LONGLONG* stamps = m_pXPoint->GetDateTimeList(count);
        if (stamp == kXPointNoStamp || stamps == nullptr || count == 0 || stamp < stamps[0] ||
            stamp > m_pXPoint->GetLastRealDateTime())
          return nullptr;
        placed = owner->CreateToolObject(pane, kind, x, y);
        if (placed) {
          CDC* dc = GetViewDrawDC();
          if (dc) placed->Draw(dc);
          ReleaseViewDrawDC(dc);
        }
        break;
      }
    }
  } catch (CException* e) {
    ShowToolFailure(this, e);
    return nullptr;
  }
  if (placed && kind == TOOL_KIND_TEXT) {
    const bool ctrlDown = (::GetKeyState(VK_LCONTROL) & 0x8000) != 0;
    if (!ctrlDown && !(m_pFrame && m_pFrame->GetKeepToolOption())) {
      SetToolCursor(0);
      SetToolKind(0);
    }
  }
  return placed;
}

CToolObject* CCanvas::NewTempTool(int nKind, int nPane) {
  try {
    if (nKind == TOOL_KIND_BOUNDARY) {
      CSubCanvas* pane = GetSubCanvasAt(nPane);
      if (pane == nullptr) AfxThrowInvalidArgException();
      CSubCanvas* below = GetSubCanvasAt(nPane + 1);
      if (below && below->GetHiddenFlag()) below = FindVisibleSubCanvasFrom(nPane + 2);
      const CRect inner = pane->GetAxisInnerRect();
      const int bottom = below ? below->GetAxisInnerRect().bottom : inner.bottom;
      return new CBoundary(pane, inner.left, inner.top, inner.right, bottom);
    }
    if (nKind == TOOL_KIND_CROSS_LINE) return new CCrossLine(this);
    return new CVerticalLine(this);
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryTivException();
  }
}

CCrossLine* CCanvas::StartCrossLine(int x, int y) {
  auto* cross = static_cast<CCrossLine*>(NewTempTool(TOOL_KIND_CROSS_LINE, -1));
  CDC* dc = GetWindowDrawDC();
  const int taken = dc ? cross->BeginPlace(dc, m_pXPoint, x, y) : 0;
  ReleaseWindowDrawDC(dc);
  if (!taken) {
    delete cross;
    return nullptr;
  }
  if (m_bPricePickMode) cross->SetMode(2);
  return cross;
}

CVerticalLine* CCanvas::NewTrackingLine(int x, int y) {
  CVerticalLine* line = PlaceVerticalLine(*this, new CVerticalLine(this, TOOL_KIND_TRACKING_LINE), x, y);
  if (line == nullptr) return nullptr;
  line->SetEndOfMove(1);
  SetTrackingLine(line);
  return line;
}

CDrawObject* CCanvas::CreateAutoTool(int nKind, int nPane, int x, int y) {
  CSubCanvas* pane = GetSubCanvasAt(nPane);
  if (pane == nullptr) return nullptr;
  // The pane's first bar series makes, ranges and places the tool; a pane without one refuses.
  for (int i = 0; i < pane->GetObjectCount(); ++i) {
    auto* series = dynamic_cast<CBarChart*>(pane->GetObjectAt(i));
    if (series == nullptr || series->GetObjectKind() != kBarSeriesKind) continue;
    try {
      return series->CreateToolObject(pane, nKind, x, y);
    } catch (CException* e) {
      ShowToolFailure(this, e);
      return nullptr;
    }
  }
  return nullptr;
}

// ---- Moving -----------------------------------------------------------------------------------

int CCanvas::BeginToolTracking(CDrawObject* pTool, int x, int y) {
  auto* tool = dynamic_cast<CToolObject*>(pTool);
  const int family = FamilyOf(pTool);
  if (tool == nullptr || family == 0) return 0;
  auto* priceLine = dynamic_cast<CPriceLine*>(tool);
  if (family == TOOL_FAMILY_HELP) {
    tool->SetEndOfMove(0);
    if (auto* line = dynamic_cast<CHelpTool*>(tool)) line->SetLabelsVisible(0);
    if (priceLine) tool->SetPlacing(1);
    RedrawAll();
  }
  if (family == TOOL_FAMILY_TEMP) {
    CDC* dc = GetWindowDrawDC();
    const int started = dc ? tool->BeginDrag(dc, m_pXPoint, x, y) : 0;
    ReleaseWindowDrawDC(dc);
    return started;
  }
  if (!priceLine) {
    // Drawn once more on the back buffer, the tool leaves it; it moves on the window.
    if (CDC* back = GetViewDrawDC()) {
      tool->Draw(back);
      tool->DrawTracker(back);
      ReleaseViewDrawDC(back);
    }
  }
  CDC* dc = GetWindowDrawDC();
  const int started = dc ? tool->BeginDrag(dc, m_pXPoint, x, y) : 0;
  if (auto* line = dynamic_cast<CVerticalLine*>(tool); line && dc && MoveCursorBar(line->GetXPos())) {
    line->DrawWithLabel(dc);
    line->DrawTracker(dc);
  }
  ReleaseWindowDrawDC(dc);
  return started;
}

int CCanvas::TrackToolMove(CDrawObject* pTool, int x, int y) {
  auto* tool = dynamic_cast<CToolObject*>(pTool);
  if (tool == nullptr) return 0;
  CDC* dc = GetWindowDrawDC();
  if (dc == nullptr) return 0;
  auto* priceLine = dynamic_cast<CPriceLine*>(tool);
  int moved = 0;
  {
    moved = tool->DragTo(dc, m_pXPoint, x, y);
    if (moved) {
      if (auto* line = dynamic_cast<CVerticalLine*>(tool)) {
        if (!MoveCursorBar(line->GetXPos())) RefreshView();
        line->DrawWithLabel(dc);
      } else if (auto* cross = dynamic_cast<CCrossLine*>(tool); cross && m_pHoverObject == nullptr) {
        if (!MoveCursorBar(x)) RefreshView();
        cross->Draw(dc);
      } else if (priceLine) {
        CChartObject* owner = priceLine->GetOwnerChart();
        CSubCanvas* pane = priceLine->GetSubCanvas();
        if (priceLine->GetInfo().scaleFollow && owner && pane) {
          double low = 0, high = 0;
          owner->GetViewRange(&low, &high);
          const double value = owner->GetValueAtY(y);
          if (value < low || value > high) {
            // The pane's range takes the value in while the drag lasts; the line is put at
            // the value again on the new scale and drawn over the repaint.
            priceLine->SetFollowValue(value);
            m_pXPoint->SetRelayout(1);
            ReleaseWindowDrawDC(dc);
            dc = nullptr;
            RedrawAll();
            priceLine->PlaceDragAt(value);
            if (CDC* again = GetWindowDrawDC()) {
              priceLine->DrawDragImage(again);
              ReleaseWindowDrawDC(again);
            }
          }
        }
      }
    }
  }
  ReleaseWindowDrawDC(dc);
  if (!GetRecalcFlag()) SetRecalcFlag(1);
  return moved;
}

void CCanvas::ScrollToDragIndex(int x) {
  int index = -1;
  m_pXPoint->GetDateTimeAtXEx(x, &index);
  int first = 0, last = 0;
  m_pXPoint->GetViewIndexRange(first, last);
  if (index <= 0 || index >= m_pXPoint->GetDataCount() || (index >= first && index <= last)) return;
  m_pXPoint->ScrollBy(index < first ? index - first : index - last);
  RedrawAll();
  ::Sleep(150);
}

// ---- Finishing --------------------------------------------------------------------------------

void CCanvas::FinishToolObject(CDrawObject** ppTool, int x, int y, int nReason) {
  if (ppTool == nullptr || *ppTool == nullptr) return;
  auto* tool = dynamic_cast<CToolObject*>(*ppTool);
  const int family = FamilyOf(*ppTool);
  if (tool == nullptr || family == 0) return;
  auto forget = [this](CDrawObject* gone) {
    if (m_pSelectObject == gone) m_pSelectObject = nullptr;
    if (m_pHoverObject == gone) m_pHoverObject = nullptr;
  };
  if (family == TOOL_FAMILY_TEMP) {
    if (auto* zoom = dynamic_cast<CZoomRect*>(tool)) {
      if (zoom->EndDrag(nullptr) == 1) ZoomToRange(zoom);
      forget(zoom);
      *ppTool = nullptr;
      delete zoom;
      return;
    }
    if (dynamic_cast<CCrossLine*>(tool)) {
      m_ptHoverAnchor = m_ptHoverLast = CPoint(kNoPoint, kNoPoint);
      if (m_pHoverObject == tool && GetSafeHwnd()) KillTimer(355);
    }
    forget(tool);
    *ppTool = nullptr;
    delete tool;
    RefreshView();
    return;
  }
  auto* priceLine = dynamic_cast<CPriceLine*>(tool);
  if (family == TOOL_FAMILY_HELP) {
    tool->SetEndOfMove(1);
    if (auto* line = dynamic_cast<CHelpTool*>(tool)) line->SetLabelsVisible(1);
    if (priceLine) {
      tool->SetPlacing(0);
      if ((x == kNoPoint && y == kNoPoint) || nReason == 9) priceLine->SetNotifyOnDrop(0);
    }
  }
  CDC* dc = GetViewDrawDC();
  const int result = tool->EndDrag(dc);
  ReleaseViewDrawDC(dc);
  if (tool->GetObjectKind() == TOOL_KIND_TEXT) {
    if (result == 1) RedrawAll();
  } else if (priceLine) {
    // Drawn in copy mode, a line at its old price stays on the back buffer until a repaint.
    RedrawAll();
  } else if (result == 0) {
    if (tool != m_pTrackingLine) {
      forget(tool);
      *ppTool = nullptr;
      RemoveTool(tool);
    }
  }
  RefreshView();
}

// ---- Choosing among overlapping objects ----------------------------------------------------

int CCanvas::GetObjectMenuCategory(CObject* pObject) {
  if (dynamic_cast<CBasicChart*>(pObject)) return 0;
  if (dynamic_cast<CIndicator*>(pObject)) return 1;
  if (dynamic_cast<CSystem*>(pObject)) return 2;
  return 3;
}

int CCanvas::CompareObjectsForMenu(const void* a, const void* b) {
  auto* first = *static_cast<CDrawObject* const*>(a);
  auto* second = *static_cast<CDrawObject* const*>(b);
  const int ca = GetObjectMenuCategory(first), cb = GetObjectMenuCategory(second);
  if (ca != cb) return ca < cb ? -1 : 1;
  const int byName = first->GetName().CompareNoCase(second->GetName());
  if (byName != 0) return byName < 0 ? -1 : 1;
  const int na = first->GetObjectNumber(), nb = second->GetObjectNumber();
  return na < nb ? -1 : (na > nb ? 1 : 0);
}

int CCanvas::CollectObjectsAtPoint(int x, int y, HGLOBAL* phBlock) {
  *phBlock = nullptr;
  if (m_pMainStock == nullptr) return 0;
  std::vector<CDrawObject*> hits;
  const int index = m_pXPoint->GetPointMap() ? m_pXPoint->GetIndexAtX(x) : -1;
  if (index >= 0) {
    for (POSITION pos = m_StockList.GetHeadPosition(); pos;)
      if (auto* stock = dynamic_cast<CStock*>(static_cast<CObject*>(m_StockList.GetNext(pos))))
        stock->CollectObjectsAt(index, x, y, &hits);
    for (POSITION pos = m_CanvasTools.GetHeadPosition(); pos;) {
      auto* tool = dynamic_cast<CDrawObject*>(m_CanvasTools.GetNext(pos));
      if (CDrawObject* hit = tool ? tool->HitTest(CPoint(x, y)) : nullptr) hits.push_back(hit);
    }
    if (m_pTrackingLine)
      if (CDrawObject* hit = m_pTrackingLine->HitTest(CPoint(x, y))) hits.push_back(hit);
  } else if (GetHostExtActionMode() > 0) {
    m_pMainStock->CollectObjectsAt(INT_MIN, x, y, &hits);
  }
  if (hits.empty()) return 0;
  // The block grows a pointer at a time; a failed growth keeps what was gathered.
  HGLOBAL block = nullptr;
  int count = 0;
  for (CDrawObject* hit : hits) {
    const SIZE_T bytes = static_cast<SIZE_T>(count + 1) * sizeof(CDrawObject*);
    HGLOBAL grown = block ? ::GlobalReAlloc(block, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT)
                          : ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (grown == nullptr) break;
    block = grown;
    auto* objects = static_cast<CDrawObject**>(::GlobalLock(block));
    objects[count++] = hit;
    ::GlobalUnlock(block);
  }
  if (count == 0) {
    if (block) ::GlobalFree(block);
    return 0;
  }
  auto* objects = static_cast<CDrawObject**>(::GlobalLock(block));
  std::qsort(objects, static_cast<size_t>(count), sizeof(CDrawObject*), &CCanvas::CompareObjectsForMenu);
  ::GlobalUnlock(block);
  *phBlock = block;
  return count;
}

UINT CCanvas::TrackChoiceMenu(CMenu& menu, CPoint ptScreen) {
  return static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, this));
}

CDrawObject* CCanvas::ChooseObjectAtPoint(int x, int y, int* pNoHit) {
  *pNoHit = 1;
  m_bChoiceListShown = 0;
  HGLOBAL block = nullptr;
  const int count = CollectObjectsAtPoint(x, y, &block);
  if (count == 0) return nullptr;
  std::vector<CDrawObject*> hits(static_cast<size_t>(count));
  auto* objects = static_cast<CDrawObject**>(::GlobalLock(block));
  std::copy(objects, objects + count, hits.begin());
  ::GlobalUnlock(block);
  ::GlobalFree(block);
  *pNoHit = 0;
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  if (mode == 2 || mode == 3) return hits.front();
  if (std::find(hits.begin(), hits.end(), m_pSelectObject) != hits.end()) return m_pSelectObject;
  if (count == 1) return hits.front();

  CMenu menu, own;
  CMenu* list = nullptr;
  if (menu.LoadMenu("CANVAS_FLOAT_MENU") && (list = menu.GetSubMenu(kChoiceSubMenu)) != nullptr) {
    list->RemoveMenu(0, MF_BYPOSITION);
    list->RemoveMenu(kOverlapHelpCommand, MF_BYCOMMAND);
  } else {
    if (!own.CreatePopupMenu()) return nullptr;
    list = &own;
  }
  for (int i = 0; i < count && kFirstChoiceCommand + static_cast<UINT>(i) <= kLastChoiceCommand; ++i) {
    CDrawObject* hit = hits[static_cast<size_t>(i)];
    CString label = hit->GetDisplayName();
    if (label.GetLength() > kChoiceNameLength) label = CutToBytes(label, kChoiceNameLength);
    list->InsertMenu(i, MF_BYPOSITION | MF_STRING, kFirstChoiceCommand + static_cast<UINT>(i), label);
  }
  SetToolCursor(0);
  CPoint screen(x, y);
  ClientToScreen(&screen);
  m_bChoiceListShown = 1;
  const UINT command = TrackChoiceMenu(*list, screen);
  if (command >= kFirstChoiceCommand && command <= kLastChoiceCommand &&
      command - kFirstChoiceCommand < static_cast<UINT>(count))
    return hits[command - kFirstChoiceCommand];
  return nullptr;
}

// ---- Point tracking from the frame ---------------------------------------------------------

void CCanvas::OnToolCommand(int nCommand, LONG lDate, ULONG ulTime) {
  if (nCommand == 3) {
    if (m_pSelectObject == m_pTrackingLine) m_pSelectObject = nullptr;
    SetTrackingLine(nullptr);
    m_cTrackingState = '0';
    RedrawAll();
    return;
  }
  const LONGLONG stamp = static_cast<LONGLONG>(lDate) * 10000000000LL + ulTime;
  const int index = m_pXPoint->FindIndex(stamp);
  int first = 0, last = 0;
  m_pXPoint->GetViewIndexRange(first, last);
  if (index >= 0 && m_pXPoint->GetPointMap() && (index < first || index > last)) {
    m_pXPoint->ScrollBy(index < first ? index - first : index - last);
    RedrawAll();
  }
  const int x = m_pXPoint->GetXOfDateTime(stamp);
  if (x == kXPointNoX) return;
  auto* line = dynamic_cast<CVerticalLine*>(m_pTrackingLine);
  switch (nCommand) {
    case 0:
      if (line == nullptr) {
        line = NewTrackingLine(x, 0);
      } else {
        line->SetDateTime(stamp);
        line->MoveToX(x);
      }
      if (line == nullptr) return;
      m_pSelectObject = line;
      BuildSeriesInfoText();
      BeginToolTracking(line, x, 0);
      m_cTrackingState = '1';
      break;
    case 1:
      if (line == nullptr || line->GetStartPoint().x == x) return;
      line->SetEndOfMove(0);
      line->MoveToX(x);
      if (!MoveCursorBar(x)) RefreshView();
      if (CDC* dc = GetWindowDrawDC()) {
        line->DrawWithLabel(dc);
        ReleaseWindowDrawDC(dc);
      }
      break;
    case 2: {
      if (line == nullptr) return;
      CDrawObject* slot = line;
      FinishToolObject(&slot, x, 0, 0);
      RedrawAll();
      if (m_pSelectObject == line) m_pSelectObject = nullptr;
      m_cTrackingState = '0';
      break;
    }
    default:
      break;
  }
}

void CCanvas::ShowTrackedPoint(int nKind, LONGLONG llTime, double dPrice) {
  m_nTrackedPointKind = nKind;
  m_llTrackedPointTime = nKind == 3 ? 0 : llTime;
  m_dTrackedPointPrice = dPrice;
  if (GetSafeHwnd() == nullptr) return;
  OnToolCommand(nKind, static_cast<LONG>(llTime / 10000000000LL), static_cast<ULONG>(llTime % 10000000000LL));
}

// ---- Selection and tool mode ------------------------------------------------------------------

void CCanvas::SelectObject(CDrawObject* pOld, CDrawObject* pNew) {
  m_pSelectObject = pNew;
  if (pNew == pOld) return;
  SetRecalcFlag(1);
  CDC* dc = GetViewDrawDC();
  if (pOld && dc) pOld->DrawTracker(dc);
  auto* chart = dynamic_cast<CChartObject*>(pNew);
  CSubCanvas* pane = chart ? chart->GetSubCanvas() : nullptr;
  if (chart && pane && pane->GetFirstObject() != chart && m_bObjectHit != 1) {
    ReleaseViewDrawDC(dc);
    pane->MoveObjectToHead(chart);
    RedrawAll();
  } else {
    if (pNew && dc) pNew->DrawTracker(dc);
    ReleaseViewDrawDC(dc);
  }
  RefreshView();
}

int CCanvas::GetToolKind() {
  if (m_bZoomFlag == 1) return TOOL_KIND_ZOOM_RECT;
  return m_pFrame ? m_pFrame->GetAssistToolKind() : 0;
}

void CCanvas::SetToolKind(int nKind) {
  if (nKind == TOOL_KIND_ZOOM_RECT) {
    m_bZoomFlag = 1;
    return;
  }
  m_bZoomFlag = 0;
  if (m_pFrame) m_pFrame->SetCurrentToolKind(nKind);
}

int CCanvas::CancelToolMove() {
  auto* tool = dynamic_cast<CToolObject*>(m_pSelectObject);
  if (tool == nullptr || !tool->IsPlacing()) return 0;
  if (GetCapture() == this) ::ReleaseCapture();
  else if (tool != m_pTrackingLine) return 0;
  tool->SaveAnchors(m_pXPoint);
  return 1;
}

int CCanvas::RefreshSelectedTool(int bMoveCursor) {
  auto* tool = dynamic_cast<CToolObject*>(m_pSelectObject);
  if (tool == nullptr) return 0;
  int index = -1;
  if (tool->CheckAnchorVisible(m_pXPoint, &index) && bMoveCursor && tool->GetAnchorKey())
    m_pXPoint->SetLastDateTime(tool->GetAnchorKey());
  return 1;
}

int CCanvas::ResetToolMode() {
  if (dynamic_cast<CToolObject*>(m_pSelectObject) == nullptr) return 0;
  SetToolCursor(0);
  SetToolKind(0);
  return 1;
}

int CCanvas::FinishHoverCrossLine() {
  if (m_pHoverObject == nullptr) return 0;
  CDrawObject* slot = m_pHoverObject;
  FinishToolObject(&slot, 0, 0, 0);
  m_pHoverObject = nullptr;
  return 1;
}

int CCanvas::ShowObjectProperties(CDrawObject* pObject) {
  if (pObject == nullptr || pObject->EditProperty(this) != 1) return 0;
  SetRecalcFlag(1);
  if (pObject->GetObjectKind() == TOOL_KIND_TEXT) RedrawAll();
  else RefreshView();
  return 1;
}

int CCanvas::NotifyContextValue(int nObjectKind, int xScreen, int yScreen) {
  CPoint point(xScreen, yScreen);
  ScreenToClient(&point);
  const int pane = SubCanvasIndexFromPoint(point.x, point.y);
  if (pane < 0) return pane;
  CChartObject* chart = m_pMainStock ? m_pMainStock->GetPriceChart() : nullptr;
  if (chart == nullptr || chart->GetSubCanvas() != GetSubCanvasAt(pane)) return pane;
  CIFSystemChart* host = GetHost();
  return host ? host->TivOnChartContextMenu(xScreen, yScreen, nObjectKind, chart->GetValueAtY(point.y)) : 0;
}
