// The canvas's pointer and keys: mouse movement with the hover cross line and the tool
// cursor, the button release that ends placements and moves, the double click and the keys
// by the selection's order weight, timer 355, the cursor bar and the hit tests of panes and
// objects, and the floating windows the canvas places.
#include <algorithm>
#include <cstdlib>

#include "stratlab/canvas/canvas.h"
#include "stratlab/tools/gann/gann_tool.h"
#include "stratlab/objects/showme_barpattern.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/objects/formulachart.h"
#include "platform/afxole.h"
#include "stratlab/objects/stock.h"
#include "stratlab/reports/dataviewwnd.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/popups/popups.h"
#include "stratlab/shell/chartview.h"
#include "stratengine/ifsystemchart.h"
#include "stratlab/tools/boundary/boundary.h"
#include "stratlab/tools/lines/line_tools.h"
#include "stratlab/tools/temp/temp_tools.h"
#include "stratlab/tools/text/text_tool.h"
#include "stratlab/tools/tool_object.h"

namespace {
// OnMouseMove starts this timer when it creates a hover cross line; CheckHoverCrossLine and the
// Delete key stop it.
constexpr UINT_PTR kHoverTimer = 355;
constexpr UINT kHoverPeriod = 300;
// Stands in the x of a hover point for "not set"; the hover code tests x alone.
constexpr int kNoPoint = INT_MIN;
// Host limit flag: the chart takes no input.
constexpr unsigned kHostLimitNoInput = 0x800000;
// The automatic trend line and the support and resistance line.
constexpr int kAutoTrendKind = 701;
constexpr int kSupportLineKind = 702;

// The flags are compared whole, not masked, so a second mouse button held down makes this false.
// Ctrl with the left button passes here; Shift with the left button passes in LeftDownAny alone.
bool LeftDown(UINT flags) { return flags == MK_LBUTTON || flags == (MK_CONTROL | MK_LBUTTON); }
bool LeftDownAny(UINT flags) { return LeftDown(flags) || flags == (MK_SHIFT | MK_LBUTTON); }

// FindIndex gives null for an index outside the list, so such an index yields a null pane instead
// of an assertion.
CSubCanvas* PaneAt(CObList& list, int nIndex) {
  POSITION pos = list.FindIndex(nIndex);
  return pos ? static_cast<CSubCanvas*>(list.GetAt(pos)) : nullptr;
}
}  // namespace

// Both windows are invalidated before either is updated, and UpdateWindow paints at once instead
// of waiting for the message queue, so the cursor bar keeps up with a drag. FALSE leaves the
// background unerased.
void CCanvas::RefreshView() {
  CCanvasViewWnd* view = GetViewWnd();
  if (view == nullptr || view->GetSafeHwnd() == nullptr) return;
  view->Invalidate(FALSE);
  if (GetSafeHwnd()) Invalidate(FALSE);
  view->UpdateWindow();
  if (GetSafeHwnd()) UpdateWindow();
}

// ---- Mouse movement -----------------------------------------------------------------------

void CCanvas::OnMouseMove(UINT nFlags, CPoint point) {
  CSysTradeMain::OnMouseMove(nFlags, point);
  CCanvasViewWnd* view = GetViewWnd();
  // m_bObjectHit is set when FindObjectAtPoint, called with bFull, finds an object through a
  // caption button. Movement is ignored until the flag is cleared by the release or by the next
  // hit test.
  if (view == nullptr || view->GetSafeHwnd() == nullptr || m_bObjectHit == 1) return;
  const int x = point.x, y = point.y;
  if ((!m_rcDateSearch.IsRectEmpty() && m_rcDateSearch.PtInRect(point)) ||
      (!m_rcTagEdit.IsRectEmpty() && m_rcTagEdit.PtInRect(point)))
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
  auto* selectedTool = dynamic_cast<CToolObject*>(m_pSelectObject);
  // Between the clicks of a three-point tool no button is held, so the tool must follow the mouse
  // here, ahead of the button tests further down.
  if ((m_nThirdPointStage == 2 || m_nThirdPointStage == 3) && dynamic_cast<CHelpTool3rdPoint*>(selectedTool)) {
    TrackToolMove(selectedTool, x, y);
    return;
  }
  // Shared by the two ways of dragging the tracking line. The scroll request comes before the line
  // is moved, and the frame is told code 1 for a move; OnLButtonUp sends code 2 for the end.
  auto followTrackingLine = [&]() {
    ScrollToDragIndex(x);
    TrackToolMove(m_pTrackingLine, x, y);
    if (m_pFrame) {
      auto* line = dynamic_cast<CVerticalLine*>(m_pTrackingLine);
      m_pFrame->SetTrackingInfo(1, line ? line->GetDateTime() : 0, 0.0, this);
    }
  };
  // With the tracking tool chosen the line follows the drag even when it is not the selected
  // object.
  if (GetToolKind() == TOOL_KIND_TRACKING_LINE && LeftDown(nFlags) && m_pTrackingLine) {
    followTrackingLine();
    return;
  }
  // A text tool that becomes pending during the drag is made the selection and given the capture.
  // Both are needed: the drag branch below tracks the selection only under capture, and
  // OnLButtonUp finishes it on its capture path.
  if (LeftDown(nFlags)) {
    const int pane = SubCanvasIndexFromPoint(x, y);
    if (CTextTool::OnClickMove(pane >= 0 ? GetSubCanvasAt(pane) : nullptr, this, point) &&
        CTextTool::GetPendingTool()) {
      CTextTool* pending = CTextTool::GetPendingTool();
      m_pSelectObject = pending;
      SetCapture();
      BeginToolTracking(pending, x, y);
    }
  }
  if (GetStockCount() == 0) {
    SetToolCursor(0);
    return;
  }
  // The hover line is moved before the button tests, so it follows the pointer during a drag as
  // well.
  if (m_pHoverObject) TrackToolMove(m_pHoverObject, x, y);
  // A left drag ends in this block, so a new hover line and the cursor choice below are reached
  // only without one. A captured selection is dragged; otherwise the drag moves the cursor bar.
  if (LeftDownAny(nFlags)) {
    if (m_pFrame && m_pFrame->GetSafeHwnd()) DodgeFloatingWindow(x, y, CDataViewWnd::GetShared());
    if (m_pSelectObject && GetCapture() == this) {
      if (m_pSelectObject == m_pTrackingLine) followTrackingLine();
      else TrackToolMove(m_pSelectObject, x, y);
    } else {
      MoveCursorBar(x);
    }
    return;
  }
  if ((nFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 && m_pHoverObject == nullptr &&
      m_CanvasProperty.etc.AlwaysCrossLine == 1 && !CTextTool::IsEditWindowOpen()) {
    // A hover line starts in three steps, so a pointer at rest does not raise one. From unset
    // points, a move to (100,50) is stored as last; (104,50) is within 10 pixels on the same row
    // and replaces it; (104,51) changes y and becomes the anchor; (104,52) differs from the anchor
    // and starts the line.
    if (m_ptHoverAnchor.x != kNoPoint && m_ptHoverAnchor != point) {
      m_pHoverObject = StartCrossLine(x, y);
      // StartCrossLine may give nothing; then no timer is started and the next move tries again.
      if (m_pHoverObject) {
        BeginToolTracking(m_pHoverObject, x, y);
        SetTimer(kHoverTimer, kHoverPeriod, nullptr);
      }
    } else if (m_ptHoverLast.x != kNoPoint && (std::abs(x - m_ptHoverLast.x) > 10 || y != m_ptHoverLast.y)) {
      m_ptHoverAnchor = point;
    } else {
      m_ptHoverLast = point;
    }
  }
  // The cursor: the tool kind where it may be used, the boundary cursor on a border band.
  int kind = GetToolKind();
  // The border is tested first because its band lies inside the pane's inner rectangle, which
  // IsInPaneArea would also accept.
  if (IsOnPaneBorder(x, y)) {
    kind = TOOL_KIND_BOUNDARY;
  } else if (IsInPaneArea(x, y)) {
    if (kind == 0) {
      // bFull is 0, so caption buttons are not searched and mere hovering cannot set m_bObjectHit.
      kind = FindObjectAtPoint(x, y, 0) ? 1 : 0;
    } else if (kind != TOOL_KIND_HORZ_LINE) {
      // Tools other than the horizontal line need a bar under the pointer; where there is none, or
      // the kind is refused at this place, the plain cursor shows.
      if (m_pXPoint->GetIndexAtX(x) < 0) kind = 0;
      else if (!CanPlaceToolKindAt(kind, x, y)) kind = 0;
    }
  } else {
    kind = 0;
  }
  SetToolCursor(static_cast<unsigned>(kind));
  if (kind == 0 && m_pFrame) m_pFrame->UpdateAssistToolBar();
}

// Answers non-zero where a tool of this kind may be placed. Kinds outside the groups tested below
// are accepted anywhere, so a new kind with a condition needs its own branch here.
int CCanvas::CanPlaceToolKindAt(int nKind, int x, int y) {
  if (nKind == 511 || nKind == 512) return GannPlaceCheck(x, y, m_pXPoint);
  const int paneIndex = SubCanvasIndexFromPoint(x, y);
  CSubCanvas* pane = paneIndex >= 0 ? GetSubCanvasAt(paneIndex) : nullptr;
  // These kinds need a time that the pane's own stock covers. The stock is taken from the pane's
  // first object, and both ends of its range count as inside; a pane without such an object
  // refuses the tool.
  if ((nKind >= 513 && nKind <= 516) || nKind == 518 || nKind == 519) {
    auto* first = pane ? dynamic_cast<CChartObject*>(pane->GetFirstObject()) : nullptr;
    CStock* stock = first ? first->GetStock() : nullptr;
    if (stock == nullptr) return 0;
    LONGLONG from = 0, to = 0;
    stock->GetDateTimeRange(&from, &to);
    const LONGLONG stamp = m_pXPoint->GetDateTimeAtX(x);
    return stamp != kXPointNoStamp && stamp >= from && stamp <= to;
  }
  // These two need an object of kind 101 somewhere in the pane, not necessarily under the pointer.
  if (nKind == kAutoTrendKind || nKind == kSupportLineKind) {
    if (pane == nullptr) return 0;
    for (int i = 0; i < pane->GetObjectCount(); ++i)
      if (CDrawObject* object = pane->GetObjectAt(i); object && object->GetObjectKind() == 101) return 1;
    return 0;
  }
  return 1;
}

// ---- Button release ------------------------------------------------------------------------

void CCanvas::OnLButtonUp(UINT nFlags, CPoint point) {
  CCanvasViewWnd* view = GetViewWnd();
  if (view == nullptr || view->GetSafeHwnd() == nullptr) return;
  const int x = point.x, y = point.y;
  // This rectangle and the next are answered before any tool logic: a release on them opens a
  // window and places nothing.
  if (!m_rcDateSearch.IsRectEmpty() && m_rcDateSearch.PtInRect(point)) {
    OpenBarSearch();
    return;
  }
  if (!m_rcTagEdit.IsRectEmpty() && m_rcTagEdit.PtInRect(point)) {
    OpenTagEdit();
    return;
  }
  // Each release sets the point of the current stage. When PlacePoint refuses, the stage stays as
  // it is and the next click tries the same point again.
  if (m_nThirdPointStage >= 1 && m_nThirdPointStage <= 3) {
    if (auto* three = dynamic_cast<CHelpTool3rdPoint*>(m_pSelectObject)) {
      if (!three->PlacePoint(m_nThirdPointStage, 1, &point)) return;
      RedrawAll();
      CDC* dc = GetWindowDrawDC();
      // Stages 1 and 2 advance to 2 and 3, start dragging the next point and return. Stage 3
      // becomes 4, so the stage is reset to 0 and control goes on to the ordinary release code
      // below, which finishes the tool.
      ++m_nThirdPointStage;
      if (m_nThirdPointStage <= 3) {
        if (dc) {
          // The newly set point follows the mouse until the next click.
          const bool ghost = m_nThirdPointStage == 3;
          if (ghost) three->DrawGhost(dc);
          three->BeginDrag(dc, m_pXPoint, x, y);
          if (ghost) three->DrawGhost(dc);
          three->DrawLines(dc);
          three->DrawDragImage(dc);
          three->DrawValueTip(dc, 0, x, y);
        }
        // The drawing context is handed back on both paths, also when GetWindowDrawDC gave null.
        ReleaseWindowDrawDC(dc);
        return;
      }
      ReleaseWindowDrawDC(dc);
      m_nThirdPointStage = 0;
    }
  }
  if (CTextTool::OnClickRelease(this) != 1) return;
  // Time under the pointer, reported to the frame when a tracking drag ends; the first branch
  // below prefers the line's own time.
  const LONGLONG releaseTime = m_pXPoint->GetDateTimeAtX(x);
  if (GetToolKind() == TOOL_KIND_TRACKING_LINE && m_pTrackingLine) {
    if (GetCapture() == this) ::ReleaseCapture();
    // FinishToolObject receives the address of a pointer. Passing a local copy keeps
    // m_pTrackingLine itself unchanged, and it is still used below and by later drags.
    CDrawObject* line = m_pTrackingLine;
    FinishToolObject(&line, x, y, 0);
    RedrawAll();
    m_pSelectObject = nullptr;
    auto* vertical = dynamic_cast<CVerticalLine*>(m_pTrackingLine);
    if (m_pFrame) m_pFrame->SetTrackingInfo(2, vertical ? vertical->GetDateTime() : releaseTime, 0.0, this);
    return;
  }
  // Evaluated at once, before the selection is finished: true when the release lies in the pane
  // that shows the main stock's price chart.
  const bool inMainPricePane = [&] {
    CChartObject* chart = m_pMainStock ? m_pMainStock->GetPriceChart() : nullptr;
    const int pane = SubCanvasIndexFromPoint(x, y);
    return chart && pane >= 0 && chart->GetSubCanvas() == GetSubCanvasAt(pane);
  }();
  // Converts the release height to a price on the main price chart's scale. Without a host or a
  // chart nothing is sent.
  auto sendPrice = [&](int nCode) {
    CIFSystemChart* host = GetHost();
    CChartObject* chart = m_pMainStock ? m_pMainStock->GetPriceChart() : nullptr;
    if (host && chart) host->TivSendPointPrice(nCode, chart->GetValueAtY(y));
  };
  // Capture separates the end of a drag or placement from a plain click. The plain click is
  // handled after this block and finishes the selection with code 9 instead of 0.
  if (GetCapture() == this) {
    ::ReleaseCapture();
    if (m_bObjectHit == 1) {
      // Cleared before anything else, since OnMouseMove ignores movement while the flag is 1.
      m_bObjectHit = 0;
      if (dynamic_cast<CToolObject*>(m_pSelectObject)) FinishToolObject(&m_pSelectObject, x, y, 0);
      // The null test matters when there is no tracking line: both pointers are then null and
      // compare equal, yet this release must still end here.
      if (m_pSelectObject != m_pTrackingLine || m_pSelectObject == nullptr) {
        RedrawAll();
        return;
      }
    }
    if (m_pSelectObject == nullptr) return;
    // Code 101 while a price is being picked, 1 for an ordinary release on an object.
    if (inMainPricePane) sendPrice(m_bPricePickMode ? 101 : 1);
    if (m_pSelectObject == m_pTrackingLine) {
      m_pSelectObject = nullptr;
      if (m_pFrame) m_pFrame->SetTrackingInfo(2, releaseTime, 0.0, this);
      RedrawAll();
      return;
    }
    if (auto* boundary = dynamic_cast<CBoundary*>(m_pSelectObject)) {
      // The slot outlives m_pSelectObject, which is cleared before the boundary is finished.
      CDrawObject* slot = boundary;
      // Panes are resized only if the boundary really moved. DragSplitter takes the offset from
      // the top of the upper pane: a boundary at 240 in a pane starting at 100 gives 140.
      if (boundary->IsMoved()) {
        const int index = GetSubCanvasIndex(boundary->GetPane());
        if (index >= 0) DragSplitter(index, boundary->GetPosition() - boundary->GetPane()->GetPaneRect().top);
      }
      m_pSelectObject = nullptr;
      FinishToolObject(&slot, x, y, 0);
      RedrawAll();
      if (!IsOnPaneBorder(x, y)) SetToolCursor(0);
      return;
    }
    FinishToolObject(&m_pSelectObject, x, y, 0);
    const int kind = GetToolKind();
    // The cross line stays chosen after use. Other kinds are dropped after one placement unless
    // left Ctrl is down, the frame's keep option is on or a three-point tool is still collecting
    // its points.
    if (kind != TOOL_KIND_CROSS_LINE) {
      const bool ctrlDown = (::GetKeyState(VK_LCONTROL) & 0x8000) != 0;
      const bool keepTool = m_pFrame && m_pFrame->GetKeepToolOption();
      const bool threePointRunning = m_nThirdPointStage != 0 && (kind == 520 || kind == 524);
      if (!ctrlDown && !keepTool && !threePointRunning) {
        SetToolKind(0);
        SetToolCursor(0);
        m_bZoomFlag = 0;
      } else if (kind == TOOL_KIND_ZOOM_RECT) {
        m_bZoomFlag = 0;
        SetToolKind(kind);
        SetToolCursor(static_cast<unsigned>(kind));
      }
    }
    RedrawAll();
    return;
  }
  if (m_pSelectObject) {
    // Compared before the call, because FinishToolObject gets the address of m_pSelectObject and
    // may change it.
    const bool wasTracking = m_pSelectObject == m_pTrackingLine;
    FinishToolObject(&m_pSelectObject, x, y, 9);
    if (wasTracking) {
      m_pSelectObject = nullptr;
      if (m_pFrame) m_pFrame->SetTrackingInfo(2, releaseTime, 0.0, this);
    }
  }
  // A click without capture sends a price only in pick mode; the capture path has sent its own and
  // returned.
  if (m_bPricePickMode && inMainPricePane) sendPrice(101);
  (void)nFlags;
}

// ---- Double click and keys ------------------------------------------------------------------

void CCanvas::OnLButtonDblClk(UINT nFlags, CPoint point) {
  CSysTradeMain::OnLButtonDblClk(nFlags, point);
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  CCanvasViewWnd* view = GetViewWnd();
  CRect client;
  // Without a view window the rectangle stays empty. An empty rectangle contains no point, so the
  // test below turns the click away.
  if (view && view->GetSafeHwnd()) GetClientRect(&client);
  if (mode == 2 || mode == 3 || (GetLimitAbility() & kHostLimitNoInput) || view == nullptr ||
      !client.PtInRect(point) || GetStockCount() == 0 || GetToolKind() == TOOL_KIND_CROSS_LINE)
    return;
  // Pending text clicks and the hover line are ended before a dialog can open over the chart.
  CTextTool::ResetClickState();
  FinishHoverCrossLine();
  if (m_pSelectObject) {
    // The weight chooses the dialog: 100 for chart properties, 150 for formula objects, and the
    // general object properties for the rest. OnEnterKey makes the same main split.
    switch (GetObjectOrderWeight(m_pSelectObject)) {
      case 100:
        OnCommandChartProperty(m_pSelectObject);
        return;
      case 150:
        // A bar pattern needs the clicked x to find its marked bar, which is why it is handled
        // here and not under the Enter key.
        if (dynamic_cast<CBPShowMe*>(m_pSelectObject))
          ShowBarPatternDialog(point.x);
        else if (m_pSelectObject->GetObjectKind() == 152 || m_pSelectObject->GetObjectKind() == 153)
          OnCommandSystemSetting();
        else
          ShowFormulaObjectProperty(m_pSelectObject);
        return;
      default:
        if (auto* priceLine = dynamic_cast<CPriceLine*>(m_pSelectObject)) {
          // A price line may use up the double click on its marker; its properties open only if it
          // does not.
          if (priceLine->OnMarkerDoubleClick(point)) return;
        }
        ShowObjectProperties(m_pSelectObject);
        return;
    }
  }
  // Reached with nothing selected. Tag 0 carries the main price and flag 1, tag 1 the second price
  // and flag 0.
  if (m_pMainStock && GetHost()) {
    for (int label = 0; label < 2; ++label) {
      const CRect rc = m_pMainStock->GetPriceTagRect(label);
      if (rc.IsRectEmpty() || !rc.PtInRect(point)) continue;
      const PRICE_MASTER master = m_pMainStock->GetPriceMaster();
      CChartObject* chart = m_pMainStock->GetPriceChart();
      PRICE_LABEL_ACTION action{label == 0 ? master.price : master.secondPrice, chart ? chart->GetCodeInfo() : nullptr,
                                label == 0 ? 1 : 0};
      // A non-zero answer means the host has dealt with the click. On zero the search goes on and
      // ends in the canvas properties.
      if (GetHost()->TivSetEXTAction(1, &action) != 0) return;
    }
  }
  OnCommandCanvasProperty();
}

void CCanvas::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  // In these states the key is dropped entirely; the base class does not see it either.
  if (mode == 2 || mode == 3 || (GetLimitAbility() & kHostLimitNoInput)) return;
  if (nChar == VK_RETURN) {
    CTextTool::ResetClickState();
    OnEnterKey();
  } else if (nChar == VK_DELETE) {
    // The timer is stopped first, while m_pHoverObject still tells that one is running.
    if (m_pHoverObject) KillTimer(kHoverTimer);
    FinishHoverCrossLine();
    CTextTool::ResetClickState();
    // The tracking line cannot be removed with the Delete key.
    if (m_pSelectObject && m_pSelectObject != m_pTrackingLine) {
      OnDeleteKey();
      // The cursor is chosen again for what now lies under the pointer.
      CPoint cursor;
      ::GetCursorPos(&cursor);
      ScreenToClient(&cursor);
      // MK_CONTROL holds no mouse button, so OnMouseMove runs past its drag branches and reaches
      // the cursor choice.
      SendMessage(WM_MOUSEMOVE, MK_CONTROL, MAKELPARAM(cursor.x, cursor.y));
      RedrawAll();
    }
  }
  CSysTradeMain::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CCanvas::OnEnterKey() {
  if (GetStockCount() == 0) return;
  // Enter with no selection opens the canvas properties, as a double click on an empty place does.
  if (m_pSelectObject == nullptr) {
    OnCommandCanvasProperty();
    return;
  }
  switch (GetObjectOrderWeight(m_pSelectObject)) {
    case 100:
      OnCommandChartProperty(m_pSelectObject);
      break;
    case 150:
      if (m_pSelectObject->GetObjectKind() == 152) OnCommandSystemSetting();
      else ShowFormulaObjectProperty(m_pSelectObject);
      break;
    default:
      ShowObjectProperties(m_pSelectObject);
      break;
  }
}

// ---- Timers ---------------------------------------------------------------------------------

void CCanvas::CheckHoverCrossLine() {
  // Mouse moves stop arriving once the pointer is over another window, so the hover line has to be
  // ended by polling the pointer's position.
  if (m_pHoverObject == nullptr) return;
  CCanvasViewWnd* view = GetViewWnd();
  // With the view window gone there is no position worth converting, so the line is finished at 0,
  // 0.
  if (view == nullptr || view->GetSafeHwnd() == nullptr) {
    KillTimer(kHoverTimer);
    CDrawObject* slot = m_pHoverObject;
    FinishToolObject(&slot, 0, 0, 0);
    m_pHoverObject = nullptr;
    return;
  }
  CPoint cursor;
  ::GetCursorPos(&cursor);
  const HWND under = ::WindowFromPoint(cursor);
  // The pointer is still over the canvas or its view: the line stays and the timer keeps running.
  if (under == GetSafeHwnd() || under == view->GetSafeHwnd()) return;
  KillTimer(kHoverTimer);
  // GetCursorPos gives screen coordinates, while FinishToolObject is given client ones as
  // elsewhere.
  ScreenToClient(&cursor);
  CDrawObject* slot = m_pHoverObject;
  FinishToolObject(&slot, cursor.x, cursor.y, 0);
  m_pHoverObject = nullptr;
}

// ---- Cursor bar ------------------------------------------------------------------------------

int CCanvas::MoveCursorBar(int x) {
  // Moves the shared cursor to the bar at x. Returns 1 if it moved, 0 for a place without a time
  // or for the bar it is already on, which spares a repaint for each small mouse move within one
  // bar.
  const LONGLONG stamp = m_pXPoint->GetDateTimeAtX(x);
  if (stamp == kXPointNoStamp || stamp == -1 || stamp == m_pXPoint->GetLastDateTime()) return 0;
  // Stored before the captions are updated, because UpdateCursorCaptions reads the time back from
  // m_pXPoint.
  m_pXPoint->SetLastDateTime(stamp);
  UpdateCursorCaptions();
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  if (mode == 0 || mode == 1) BuildSeriesInfoText();
  RefreshView();
  return 1;
}

int CCanvas::UpdateCursorCaptions() { return SetCursorTime(m_pXPoint->GetLastDateTime()); }

// Shows the values of one time in the captions of the panes and returns its index, or -1 without a
// point map. It does not store the time, so a caller that wants the cursor moved must do that
// first.
int CCanvas::SetCursorTime(LONGLONG llDateTime) {
  if (m_pXPoint->GetPointMap() == nullptr) return -1;
  const int position = m_pXPoint->FindIndex(llDateTime);
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;)
    static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos))
        ->UpdateCaption(llDateTime, position, m_CanvasProperty.info.SubTitleKind);
  return position;
}

// With no stock or no bars the cursor keeps its old time. Nothing is redrawn here; that is left to
// the caller.
void CCanvas::MoveCursorToLastBar() {
  CDataObjectArray* bars = m_pMainStock ? m_pMainStock->GetStockDynamicList() : nullptr;
  if (bars == nullptr || bars->GetSize() == 0) return;
  m_pXPoint->SetLastDateTime(CBasicChart::KeyStamp(bars->GetAt(bars->GetSize() - 1)));
}

// ---- Hit tests --------------------------------------------------------------------------------

CDrawObject* CCanvas::FindObjectAtPoint(int x, int y, int bFull) {
  const CPoint point(x, y);
  const int index = m_pXPoint->GetPointMap() ? m_pXPoint->GetIndexAtX(x) : -1;
  if (index < 0) {
    // There is no bar under x. Only in the host's extended action mode is the main stock still
    // asked, with INT_MIN in place of the index.
    if (GetHostExtActionMode() > 0 && m_pMainStock) return m_pMainStock->HitTest(INT_MIN, x, y);
    return nullptr;
  }
  m_bObjectHit = 0;
  // The order sets who wins where objects overlap: tracking line, canvas tools, stocks in list
  // order, then caption buttons if bFull is set.
  if (m_pTrackingLine)
    if (CDrawObject* hit = m_pTrackingLine->HitTest(point)) return hit;
  for (POSITION pos = m_CanvasTools.GetHeadPosition(); pos;) {
    auto* tool = dynamic_cast<CDrawObject*>(m_CanvasTools.GetNext(pos));
    if (CDrawObject* hit = tool ? tool->HitTest(point) : nullptr) return hit;
  }
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = dynamic_cast<CStock*>(static_cast<CObject*>(m_StockList.GetNext(pos)));
    if (CDrawObject* hit = stock ? stock->HitTest(index, x, y) : nullptr) return hit;
  }
  if (bFull) {
    const INT_PTR answer = HitTestObject(x, y, 0);
    // The answer is a number and a pointer in one: values up to 2 are plain codes and are no
    // object, anything greater is the address of the object found. Keep new codes at or below 2.
    if (answer > 2) {
      m_bObjectHit = 1;
      return reinterpret_cast<CDrawObject*>(answer);
    }
  }
  return nullptr;
}

// Asks the visible panes in order and stops at the first non-zero answer. The type is INT_PTR
// because the answer can hold an address.
INT_PTR CCanvas::HitTestObject(int x, int y, UINT nMessage) {
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;) {
    auto* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
    if (pane->GetHiddenFlag()) continue;
    if (const INT_PTR answer = pane->HitCaptionButton(x, y, nMessage)) return answer;
  }
  return 0;
}

int CCanvas::SubCanvasIndexFromPoint(int x, int y) {
  // Hidden panes are counted though they cannot be hit, so the result fits GetSubCanvasAt. With
  // the second of three panes hidden, a point in the third gives 2.
  int index = 0;
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos; ++index) {
    auto* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
    if (!pane->GetHiddenFlag() && pane->GetPaneRect().PtInRect(CPoint(x, y))) return index;
  }
  return -1;
}

int CCanvas::SubCanvasIndexFromScreenPoint(int x, int y) {
  // x and y come in as client coordinates. The point and each pane rectangle are both converted to
  // the screen, so they are compared in the same system.
  CPoint point(x, y);
  ClientToScreen(&point);
  int index = 0;
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos; ++index) {
    auto* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
    CRect rc = pane->GetPaneRect();
    ClientToScreen(&rc);
    if (!pane->GetHiddenFlag() && rc.PtInRect(point)) return index;
  }
  return -1;
}

// Finds the border between a pane and the visible one after it. The last pane has none, and pIndex
// is written only on a hit.
int CCanvas::IsOnPaneBorder(int x, int y, int* pIndex) {
  const int count = GetSubCanvasCount();
  for (int i = 0; i + 1 < count; ++i) {
    CSubCanvas* pane = PaneAt(m_SubCanvasList, i);
    CSubCanvas* next = PaneAt(m_SubCanvasList, i + 1);
    if (next == nullptr || next->GetHiddenFlag()) continue;
    const CRect inner = pane->GetAxisInnerRect();
    // The band is the lowest strip inside the pane. With a thickness of 4 and a bottom of 300 it
    // covers rows 296 to 299, as PtInRect leaves out the bottom edge.
    const CRect band(inner.left, inner.bottom - CBoundary::GetThickness(), inner.right, inner.bottom);
    if (band.top > 0 && band.PtInRect(CPoint(x, y))) {
      if (pIndex) *pIndex = i;
      return 1;
    }
  }
  return 0;
}

int CCanvas::IsInPaneArea(int x, int y) {
  // PtInRect excludes the right and bottom edges; adding 1 takes them in. The host's extended
  // action mode widens the right side further by its own value.
  const int margin = GetHostExtActionMode() + 1;
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;) {
    auto* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
    if (pane->GetHiddenFlag()) continue;
    CRect area = pane->GetAxisInnerRect();
    area.right += margin;
    area.bottom += 1;
    if (area.PtInRect(CPoint(x, y))) return 1;
  }
  return 0;
}

// Answers 1 for the top edge of the first pane, 2 for the inside of a pane, 3 for the border below
// it, 4 for the x axis and 0 for none. pIndex is written for each pane examined, so after a 0 it
// holds the last one, not a hit.
int CCanvas::HitTestPanePart(int x, int y, int* pIndex, int bTopEdge) {
  const CPoint point(x, y);
  const int count = GetSubCanvasCount();
  int index = 0;
  for (; index < count; ++index) {
    CSubCanvas* pane = PaneAt(m_SubCanvasList, index);
    const CRect rc = pane->GetPaneRect();
    if (pIndex) *pIndex = index;
    if (index == 0 && bTopEdge && y >= -1 && y < rc.top + 2 && x >= rc.left && x <= rc.right) return 1;
    if (index + 1 < count) {
      // Two pixels taller than the band of IsOnPaneBorder, and tested before the inside, which it
      // overlaps.
      const CRect band(rc.left, rc.bottom - CBoundary::GetThickness() - 2, rc.right, rc.bottom);
      if (band.PtInRect(point)) return 3;
    }
    if (CRect(rc.left, rc.top, rc.right + 1, rc.bottom + 1).PtInRect(point)) return 2;
  }
  if (m_pXAxisPane && m_pXAxisPane->GetPaneRect().PtInRect(point)) {
    // The x axis has no index of its own and reports the last pane.
    if (pIndex) *pIndex = count - 1;
    return 4;
  }
  return 0;
}

int CCanvas::IsMainChartSelected() {
  return m_pMainStock && m_pSelectObject && GetObjectOrderWeight(m_pSelectObject) == 100 &&
                 m_pSelectObject == m_pMainStock->GetPriceChart()
             ? 1
             : 0;
}

int CCanvas::GetDataTipAt(int x, int y, CString* pText) {
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;) {
    auto* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
    const CRect rc = pane->GetPaneRect();
    if (CRect(rc.left, rc.top, rc.right + 1, rc.bottom + 1).PtInRect(CPoint(x, y)))
      return pane->GetDataTipText(x, y, pText);
  }
  return 0;
}

// Ends a placement that is cut short while the left button is still down. INT_MIN for both
// coordinates says there is no release point.
void CCanvas::FinishPendingPlacement() {
  auto* tool = dynamic_cast<CToolObject*>(m_pSelectObject);
  if ((::GetKeyState(VK_LBUTTON) & 0x8000) && tool && tool->IsPlacing())
    FinishToolObject(&m_pSelectObject, INT_MIN, INT_MIN, 0);
}

// ---- Floating windows -----------------------------------------------------------------------

namespace {
// Left of and over the x-axis pane's right label area: 145 wider, 3 taller.
CRect FloatingWindowPlace(CSubCanvas* pXAxisPane) {
  CRect rc = pXAxisPane->GetRightAxisRect();
  rc.left -= 145;
  rc.top -= 3;
  return rc;
}
}  // namespace

void CCanvas::OpenBarSearch() {
  CCanvasViewWnd* view = GetViewWnd();
  if (view == nullptr || m_pXPoint->GetPositionCount() == 0 || m_pXAxisPane == nullptr) return;
  auto* search = new CBarSearch;
  search->SetOwnerCanvas(this);
  // The object is deleted here only if its window could not be created; after that no pointer to
  // it is kept in this method.
  if (!search->Create(view)) {
    delete search;
    return;
  }
  const LONGLONG cursor = m_pXPoint->GetLastDateTime();
  try {
    // The time stamp holds the date above ten lower digits, whose last four are dropped.
    // 202403150930150000 gives the date 20240315 and the time 93015, that is 09:30:15.
    search->SetDateTime(static_cast<UINT>(cursor / 10000000000LL), static_cast<UINT>(cursor % 10000000000LL / 10000));
  } catch (COleException* e) {
    e->Delete();  // a cursor outside the calendar leaves today's date
  }
  CRect rc = FloatingWindowPlace(m_pXAxisPane);
  // The rectangle comes in canvas coordinates and is mapped to the view, on which the window was
  // created.
  MapWindowPoints(view, &rc);
  search->SetWindowPos(&CWnd::wndTopMost, rc.left, rc.top, rc.Width(), rc.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void CCanvas::OpenTagEdit() {
  CCanvasViewWnd* view = GetViewWnd();
  if (view == nullptr || m_pXAxisPane == nullptr) return;
  auto* edit = new CTagEdit;
  if (!edit->Create(view)) {
    delete edit;
    return;
  }
  edit->SetCanvas(this);
  CRect rc = FloatingWindowPlace(m_pXAxisPane);
  MapWindowPoints(view, &rc);
  edit->SetWindowPos(&CWnd::wndTop, rc.left, rc.top, rc.Width(), rc.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

// Moves a floating window out of the pointer's way to the other side of the view. Only the
// horizontal position counts, so it gives way even when the pointer is above or below it.
void CCanvas::DodgeFloatingWindow(int x, int, CWnd* pWnd) {
  CCanvasViewWnd* view = GetViewWnd();
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || view == nullptr || view->GetSafeHwnd() == nullptr) return;
  CRect viewRect, windowRect, overlap;
  view->GetWindowRect(&viewRect);
  pWnd->GetWindowRect(&windowRect);
  if (!overlap.IntersectRect(viewRect, windowRect)) return;
  CPoint point(x, 0);
  // Window rectangles are in screen coordinates, so the pointer must be as well.
  ClientToScreen(&point);
  if (point.x < overlap.left || point.x >= overlap.right) return;
  const int width = windowRect.Width();
  // With a view from 0 to 1000 and a window 200 wide, a pointer at 300 is left of the centre at
  // 500 and sends the window to 800; a pointer at 700 sends it to 0. Its top and size stay.
  const int left = point.x < viewRect.CenterPoint().x ? viewRect.right - width : viewRect.left;
  pWnd->SetWindowPos(nullptr, left, windowRect.top, width, windowRect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  view->Invalidate(FALSE);
}

void CCanvas::RaiseReportWindows() {
  if (m_pFrame == nullptr || m_pMainStock == nullptr || GetSystemObject() == nullptr) return;
  const int mode = m_pFrame->GetChartMode();
  // Only the stacking order changes: the zero position and size below are ignored, and no window
  // takes the focus.
  const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  // Each window is put above the one before it, so the order here is the stacking from bottom to
  // top, with the data view raised last. Kind 3 takes part in mode 1 only.
  for (int kind : {1, 3, 2}) {
    if (kind == 3 && mode != 1) continue;
    CWnd* report = CStratlabChart::GetReportWindow(kind);
    if (report && report->GetSafeHwnd()) report->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, flags);
  }
  if (CDataViewWnd* data = CDataViewWnd::GetShared(); data && data->GetSafeHwnd())
    data->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, flags);
}
