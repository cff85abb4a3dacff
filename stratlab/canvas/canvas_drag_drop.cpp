// Drag and drop on the canvas: the canvas as the source of its price series and formula
// objects, the view's drop target, the feedback while something is dragged over the canvas,
// and the drop itself (moving or copying chart objects between panes, applying formulas and
// symbols).
#include <cmath>
#include <cstring>
#include <memory>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/canvas/yaxis_display_dlg.h"
#include "dragdropblock.h"
#include "droptarget.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "platform/afxole.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/sidebartrees/sidebartrees.h"
#include "stratengine/formulachoice.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/shell/formulatrees.h"
#include "stratengine/ifsystemchart.h"
#include "stratlab/shell/shortcuttree.h"
#include "tablekit/layer.h"

namespace {

// Object kinds of a drag descriptor. Kind 150 only says that a formula object is carried;
// DraggedKindOf replaces it with the object's own kind, such as 151 for an indicator.
constexpr int kKindPriceSeries = 100;
constexpr int kKindFormulaObject = 150;
constexpr int kKindIndicator = 151;
constexpr int kKindStrategy = 152;
constexpr int kKindSimulation = 153;
constexpr int kKindProfitChart = 154;
constexpr int kKindShowMe = 155;
constexpr int kKindPaintBar = 156;

// Host limit flags: the drag of every object, and one bit per formula kind.
constexpr unsigned kLimitObjectDrag = 0x100;
// LimitBitOf maps a dragged kind to one of these bits, which OnDragOver tests against
// GetLimitAbility.
constexpr unsigned kLimitIndicatorBit = 0x1, kLimitShowMeBit = 0x2, kLimitPaintBarBit = 0x4, kLimitStrategyBit = 0x8;

// The drag kinds whose content is the side bar's symbol record.
bool IsSideBarSymbolKind(DWORD nKind) { return nKind == 1 || nKind == 5 || nKind == 6; }

// The chart's own kinds and the market kind are treated alike here and in the two tests below.
bool IsStrategyKind(int nKind) {
  return nKind == kKindStrategy || nKind == kKindSimulation || nKind == kDragMarketSignal;
}
bool IsShowMeOrPaintBar(int nKind) {
  return nKind == kKindShowMe || nKind == kKindPaintBar || nKind == kDragMarketShowMe || nKind == kDragMarketPaintBar;
}
bool IsIndicatorKind(int nKind) { return nKind == kKindIndicator || nKind == kDragMarketIndicator; }
// A range test, so it relies on the market kinds being numbered above 151 with kDragMarketPaintBar
// as the last one. Kind 150 lies outside it and has to be tested separately.
bool IsFormulaKind(int nKind) { return nKind >= kKindIndicator && nKind <= kDragMarketPaintBar; }

// Zero means that no kind-specific limit applies, as for price series and profit charts.
unsigned LimitBitOf(int nKind) {
  if (IsIndicatorKind(nKind)) return kLimitIndicatorBit;
  if (nKind == kKindShowMe || nKind == kDragMarketShowMe) return kLimitShowMeBit;
  if (nKind == kKindPaintBar || nKind == kDragMarketPaintBar) return kLimitPaintBarBit;
  if (IsStrategyKind(nKind)) return kLimitStrategyBit;
  return 0;
}

// The series kind of a price series: its record's chart kind (0 a bar chart).
bool IsBarChartSeries(const CStock* pStock) {
  return pStock && const_cast<CStock*>(pStock)->GetChartKind() == 0;
}

// Takes over the exception: it is deleted here, so the catch blocks must not use it after this
// call.
void ShowDropError(CWnd* pOwner, CException* e) {
  char text[512] = {};
  e->GetErrorMessage(text, sizeof text);
  e->Delete();
  legacykit::ScreenMsgBox(5, 0, pOwner, MB_OK | MB_ICONERROR, text);
}

// The grid row's code record: its code field, when the row gave a code record.
CString GridRecordCode(const TIV_DRAG_RECORD* pRecord) {
  if (pRecord == nullptr || !(pRecord->nContents & 1)) return CString();
  // The length is bounded by the field size because a code that fills the field has no terminator.
  CString code(pRecord->szCode, static_cast<int>(strnlen(pRecord->szCode, sizeof pRecord->szCode)));
  code.TrimRight();
  return code;
}

}  // namespace

// ---- The view's drop target ---------------------------------------------------------------------

// Registered on the canvas view: drags over a view with a canvas reach the canvas in the
// canvas's own client coordinates; an empty view takes item codes and makes its canvas.
class CCanvasDropTarget : public legacykit::CTivOleDragDropTargetBase {
 public:
  explicit CCanvasDropTarget(CCanvasViewWnd* pView) : m_pView(pView) {}

  // Entering needs no setup, since the feedback is worked out anew from the data object on each
  // call.
  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override {
    return OnDragOver(pWnd, pDataObject, dwKeyState, point);
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override {
    // CanvasPoint rewrites the point in place, so the coordinates passed on are already those of
    // the canvas. Without a canvas the point stays unchanged.
    if (CCanvas* canvas = CanvasPoint(&point)) {
      if (canvas->GetResponseWaitMode() != 0) return DROPEFFECT_NONE;
      // The canvas answers 0, 1 or 2, which are the values of DROPEFFECT_NONE, DROPEFFECT_COPY and
      // DROPEFFECT_MOVE.
      return static_cast<DROPEFFECT>(canvas->OnDragOver(pDataObject, dwKeyState, point.x, point.y));
    }
    if (!EmptyViewAccepts(pDataObject)) return DROPEFFECT_NONE;
    HINSTANCE library = legacykit::TIV_AFX_DATA::GetData().hResourceDll;
    if (HCURSOR cursor = library ? ::LoadCursor(library, MAKEINTRESOURCE(CCanvas::DROP_CURSOR_NEW_PANE)) : nullptr)
      ::SetCursor(cursor);
    return DROPEFFECT_COPY;
  }
  BOOL OnDrop(CWnd*, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override {
    if (CCanvas* canvas = CanvasPoint(&point))
      return canvas->OnDrop(pDataObject, dropEffect, point.x, point.y) ? TRUE : FALSE;
    if (legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 1) return FALSE;
    CString code;
    // Hovering offers kinds without looking for a code, so the drop has to check for one itself;
    // without it no canvas is made.
    if (!CCanvasViewWnd::ReadDropCode(pDataObject, &code, nullptr)) return FALSE;
    if (m_pView->NewCanvas(1, 1, code) == nullptr) return FALSE;
    if (CStratlabChart* frame = m_pView->GetChartFrame()) frame->ShowCodeText(code, 1);
    return TRUE;
  }

 private:
  // Without a canvas: an item code only when the host takes it, no new main symbol (kind 6),
  // no other chart object; the other kinds are offered.
  bool EmptyViewAccepts(COleDataObject* pDataObject) const {
    DragDropBlock block{};
    if (!ReadTivDragDropInfo(pDataObject, &block)) return false;
    if (block.nKind == CCanvas::DRAG_KIND_MAIN_CODE) return false;
    // Kinds other than a chart object pass here without a look at their content; OnDrop reads the
    // code later.
    if (block.nKind != CCanvas::DRAG_KIND_OBJECT) return true;
    const auto* info = static_cast<const DragObjectInfo*>(block.pContent);
    if (info == nullptr || info->nObjectKind != kKindPriceSeries) return false;
    CString code;
    if (!CCanvasViewWnd::ReadDropCode(pDataObject, &code, nullptr)) return false;
    CStratlabChart* frame = m_pView->GetChartFrame();
    CIFSystemChart* host = frame ? frame->GetHost() : nullptr;
    // Without a frame or a host there is nobody to object, so the code is accepted.
    return host == nullptr || host->TivCheckDropCode(0, code) != 0;
  }
  // The view's canvas with the point moved from the view's client area into the canvas's.
  CCanvas* CanvasPoint(CPoint* pPoint) const {
    CCanvas* canvas = m_pView->GetCanvas();
    if (canvas == nullptr || canvas->GetSafeHwnd() == nullptr) return nullptr;
    m_pView->MapWindowPoints(canvas, pPoint, 1);
    return canvas;
  }
  CCanvasViewWnd* m_pView;
};

// Repeated calls keep the first target. If Register fails, the unique_ptr frees the new target and
// the member stays null; on success the view owns it until DestroyDropTarget.
void CCanvasViewWnd::CreateDropTarget() {
  if (m_pDropTarget) return;
  auto target = std::make_unique<CCanvasDropTarget>(this);
  if (target->Register(this)) m_pDropTarget = target.release();
}

void CCanvasViewWnd::DestroyDropTarget() {
  if (m_pDropTarget == nullptr) return;
  // The registration must end before the delete, otherwise OLE would still call into a destroyed
  // target.
  m_pDropTarget->Revoke();
  delete m_pDropTarget;
  m_pDropTarget = nullptr;
}

// Finds the symbol code in a side bar record, a grid record or a dragged price series. Both
// outputs are optional and are written on failure too, as empty strings. The result is 1 only if a
// code remains after trailing blanks are cut.
int CCanvasViewWnd::ReadDropCode(COleDataObject* pDataObject, CString* pCode, CString* pName) {
  CString code, name;
  DragDropBlock block{};
  if (legacykit::CTivOleDragDropTargetBase::ReadTivDragDropInfo(pDataObject, &block) && block.pContent) {
    if (IsSideBarSymbolKind(block.nKind)) {
      const auto* symbol = static_cast<const DragSymbolInfo*>(block.pContent);
      code = symbol->strCode;
      name = symbol->strText;
    } else if (block.nKind == kDragDropGridSymbol) {
      code = GridRecordCode(static_cast<const TIV_DRAG_RECORD*>(block.pContent));
      // A grid record gives no separate name here, so the code serves as both.
      name = code;
    } else if (block.nKind == CCanvas::DRAG_KIND_OBJECT) {
      const auto* info = static_cast<const DragObjectInfo*>(block.pContent);
      // Formula objects carry no code; for them the function ends with 0.
      if (info->nObjectKind == kKindPriceSeries) {
        code = info->strCode;
        name = info->strTrimmedCode;
      }
    }
  }
  code.TrimRight();
  if (pCode) *pCode = code;
  if (pName) *pName = code.IsEmpty() ? CString() : name;
  return code.IsEmpty() ? 0 : 1;
}

// ---- The canvas as drag source ----------------------------------------------------------------

DWORD CCanvas::StartObjectDrag(int nPaneIndex, int nObjectKind, CDrawObject* pObject) {
  if (pObject == nullptr || GetSafeHwnd() == nullptr) return DROPEFFECT_NONE;
  // The descriptor is a local whose address goes into the drag, so it is valid only until
  // RunTivDrag returns and a target must not keep it.
  DragObjectInfo info;
  info.nPaneIndex = nPaneIndex;
  info.nObjectKind = nObjectKind;
  info.pObject = pObject;
  // Only a price series gets code texts; a formula object is described by its pointer and kind
  // alone.
  if (nObjectKind == kKindPriceSeries) {
    if (CStock* stock = static_cast<CChartObject*>(pObject)->GetStock()) {
      info.strCode = stock->GetFullCode();
      // Without trailing blanks and the full-width space's bytes.
      CString trimmed = info.strCode;
      trimmed.TrimRight(" \xA1");
      info.strTrimmedCode = trimmed;
    }
  }
  return RunTivDrag(this, DRAG_KIND_OBJECT, &info);
}

// ---- Reading the payload ----------------------------------------------------------------------

int CCanvas::GetDragKind(COleDataObject* pDataObject) {
  if (legacykit::CTivOleDragDropTargetBase::GetClipFormat() == 0) return -1;
  DragDropBlock block{};
  if (!ReadDragDropInfo(pDataObject, &block)) return 0;
  return static_cast<int>(block.nKind);
}

int CCanvas::ReadDragDropInfo(COleDataObject* pDataObject, DragDropBlock* pInfo) {
  return legacykit::CTivOleDragDropTargetBase::ReadTivDragDropInfo(pDataObject, pInfo);
}

// A descriptor of kind 150 whose object reports 155 counts as 155, a ShowMe; without an object, or
// with another kind, the descriptor's own kind stands.
int CCanvas::DraggedKindOf(const DragObjectInfo& info) {
  if (info.nObjectKind == kKindFormulaObject && info.pObject)
    return static_cast<CDrawObject*>(info.pObject)->GetObjectKind();
  return info.nObjectKind;
}

// Mode 0 is passed while dragging and mode 1 at the drop of a listed symbol. A canvas without a
// host accepts every code.
int CCanvas::HostAcceptsDropCode(int nMode, const CString& strCode) {
  CIFSystemChart* host = GetHost();
  return host == nullptr || host->TivCheckDropCode(nMode, strCode) ? 1 : 0;
}

// Number 0 selects the system arrow, other numbers a cursor from the resource library. The number
// is remembered even if loading fails; the cursor on screen then stays as it is.
void CCanvas::SetDropCursor(UINT nCursor) {
  m_nDropCursor = nCursor;
  HINSTANCE library = legacykit::TIV_AFX_DATA::GetData().hResourceDll;
  HCURSOR cursor = nCursor ? (library ? ::LoadCursor(library, MAKEINTRESOURCE(nCursor)) : nullptr)
                           : ::LoadCursor(nullptr, IDC_ARROW);
  if (cursor) ::SetCursor(cursor);
}

// ---- Feedback ---------------------------------------------------------------------------------

int CCanvas::OnDragOver(COleDataObject* pDataObject, DWORD, int x, int y) {
  DragDropBlock block{};
  if (!ReadDragDropInfo(pDataObject, &block)) return 0;
  const HWND source = reinterpret_cast<HWND>(static_cast<UINT_PTR>(block.hSourceWnd));
  // The null test keeps a block without a source window from matching a canvas that has no window
  // yet.
  const bool same = source != nullptr && source == GetSafeHwnd();

  CString code;
  const int carriesCode = CCanvasViewWnd::ReadDropCode(pDataObject, &code, nullptr);
  // The host is asked about codes from elsewhere only; moving a series that is already on this
  // canvas needs no consent.
  if (carriesCode && !same && !HostAcceptsDropCode(0, code)) return 0;
  if (!same && source) {
    // FromHandlePermanent finds only windows already attached to an object here; for others it
    // gives null, and the sender's limits are not looked at.
    auto* other = dynamic_cast<CCanvas*>(CWnd::FromHandlePermanent(source));
    if (other && (other->GetLimitAbility() & kLimitObjectDrag)) return 0;
  }

  if (static_cast<int>(block.nKind) != DRAG_KIND_OBJECT) {
    // Frame codes and main codes don't depend on the pane under the mouse, so they are answered
    // before the hit test.
    if (block.nKind == DRAG_KIND_FRAME_CODE) {
      SetDropCursor(DROP_CURSOR_FRAME_CODE);
      return 1;
    }
    if (block.nKind == DRAG_KIND_MAIN_CODE) {
      SetDropCursor(0);
      return 1;
    }
    // Symbols from lists and grids become the main code: offered while the host takes them
    // and no optimisation runs, so that their drop can arrive.
    if (!carriesCode || HasSimOptCalc()) return 0;
    SetDropCursor(0);
    return 1;
  }

  // A descriptor lives in the sender's memory: another process's block is never followed.
  if (block.pContent == nullptr) return 0;
  const auto& info = *static_cast<const DragObjectInfo*>(block.pContent);
  const int kind = DraggedKindOf(info);
  // These conditions concern copies from outside. A move within the canvas skips them and has its
  // own rule in the else branch.
  if (!same) {
    const unsigned limits = GetLimitAbility();
    if ((limits & kLimitObjectDrag) || (limits & LimitBitOf(kind))) return 0;
    // Formula objects with display option '9' are not offered to another canvas.
    if (info.nObjectKind == kKindFormulaObject && info.pObject &&
        static_cast<CFormulaChart*>(info.pObject)->GetDisplayOption() == '9')
      return 0;
    // Formulas are attached to the main series, so a canvas without one can't take them. Both
    // tests are needed because an unresolved kind 150 is outside the range of IsFormulaKind.
    if ((info.nObjectKind == kKindFormulaObject || IsFormulaKind(kind)) && m_pMainStock == nullptr) return 0;
    if (kind == kKindPriceSeries) {
      const CStock* dragged = info.pObject ? static_cast<CChartObject*>(info.pObject)->GetStock() : nullptr;
      // A further price series needs bar charts on both sides; an empty canvas takes a series of
      // any kind, as it becomes the main one.
      if (m_pMainStock && !(IsBarChartSeries(m_pMainStock) && IsBarChartSeries(dragged))) return 0;
    }
    if (kind == kKindProfitChart) return 0;
    // While a simulation or optimisation runs, indicators are the only objects still taken from
    // outside.
    if (HasSimOptCalc() && !IsIndicatorKind(kind)) return 0;
  } else if (IsStrategyKind(kind) || kind == kKindShowMe || kind == kKindPaintBar || kind == kKindProfitChart) {
    // Strategies, ShowMe and PaintBar objects go with their price chart only.
    return 0;
  }

  const int result = same ? 2 : 1;
  // A strategy shows the in-pane cursor at pane edges as well, since dropping it applies it to the
  // chart without using a position.
  const UINT paneCursor = IsStrategyKind(kind) ? DROP_CURSOR_IN_PANE : DROP_CURSOR_NEW_PANE;
  int index = -1;
  switch (HitTestPanePart(x, y, &index, 1)) {
    case DROP_IN_PANE: {
      CSubCanvas* pane = GetSubCanvasAt(index);
      CChartObject* mainChart = m_pMainStock ? m_pMainStock->GetPriceChart() : nullptr;
      // ShowMe and PaintBar objects belong on the main price bars, so inside a pane they are taken
      // only where the main chart lies.
      if (IsShowMeOrPaintBar(kind) && (mainChart == nullptr || pane != mainChart->GetSubCanvas())) return 0;
      if (same && kind == kKindPriceSeries && info.pObject) {
        auto* chart = static_cast<CChartObject*>(info.pObject);
        // Dragging a price series within its own pane shifts its scale live if the scale mode is
        // 2. A drag start of -1 means that no drag is being tracked. Letting go there moves
        // nothing, because MoveObjectToPane returns 0 when target and own pane are the same.
        if (chart->GetScaleMode() == 2 && chart->GetSubCanvas() == pane && m_ptDragStart.x != -1)
          ShiftFixedScaleByDrag(chart, x, y);
      }
      SetDropCursor(DROP_CURSOR_IN_PANE);
      return result;
    }
    case DROP_TOP_EDGE:
    case DROP_BELOW_PANE:
    case DROP_TIME_AXIS:
      // Without a chart object behind the descriptor, only an indicator may go to a pane edge or
      // the time axis.
      if (info.pObject == nullptr && !IsIndicatorKind(kind)) return 0;
      SetDropCursor(paneCursor);
      return result;
    default:
      // A canvas without series has no pane part to hit, so a price series is accepted at any
      // point.
      if (kind == kKindPriceSeries && !same && m_StockList.IsEmpty()) {
        SetDropCursor(DROP_CURSOR_NEW_PANE);
        return 1;
      }
      return 0;
  }
}

void CCanvas::ShiftFixedScaleByDrag(CChartObject* pChart, int x, int y) {
  // The range moves against the mouse so that the price grabbed stays under it. Grabbed at 100
  // with the mouse now at the height of 105, delta is 5 and a range of 90 to 110 becomes 85 to
  // 105, which puts 100 where 105 was.
  const double delta = pChart->GetValueAtY(y) - pChart->GetValueAtY(m_ptDragStart.y);
  double low = 0.0, high = 0.0;
  pChart->GetScaleRange(&low, &high);
  pChart->SetScaleRange(low - delta, high - delta);
  const double spacing = m_pXPoint ? m_pXPoint->GetBarSpacing() : 0.0;
  const int dx = x - m_ptDragStart.x;
  // Scrolls by whole bars once the mouse has gone more than one bar width: 20 pixels at a spacing
  // of 8 give 20 / 8 = 2.5, cut to 2, so ScrollBy gets -2. A positive spacing also proves that
  // m_pXPoint is not null.
  if (spacing > 0.0 && std::abs(dx) > spacing) {
    m_pXPoint->ScrollBy(-static_cast<int>(dx / spacing));
    m_ptDragStart.x = x;
  }
  // The start height is renewed at each step, so the next delta covers just the new movement and
  // not the whole drag again.
  m_ptDragStart.y = y;
  RedrawAll();
}

// ---- Drop -------------------------------------------------------------------------------------

int CCanvas::OnDrop(COleDataObject* pDataObject, DWORD dropEffect, int x, int y) {
  const int kind = GetDragKind(pDataObject);
  if (kind <= 0) return 0;
  if (kind == DRAG_KIND_OBJECT) {
    DragDropBlock block{};
    if (!ReadDragDropInfo(pDataObject, &block) || block.pContent == nullptr) return 0;
    const auto& info = *static_cast<const DragObjectInfo*>(block.pContent);
    const bool same = reinterpret_cast<HWND>(static_cast<UINT_PTR>(block.hSourceWnd)) == GetSafeHwnd();
    // Kept for the frame's code text, which follows only a price series brought in from another
    // window.
    const CString code = !same && info.nObjectKind == kKindPriceSeries ? info.strTrimmedCode : CString();
    int index = -1;
    const int position = HitTestPanePart(x, y, &index, 1);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    int changed = 0;
    if (dropEffect == DROPEFFECT_COPY)
      changed = CopyObjectToPane(position, index, info);
    else if (dropEffect == DROPEFFECT_MOVE)
      changed = MoveObjectToPane(position, index, info);
    // The recalculation flag is set before the redraw, and the info text is built last, from the
    // changed series.
    if (changed) {
      SetRecalcFlag(1);
      RedrawAll();
      BuildSeriesInfoText();
    }
    if (changed && !code.IsEmpty() && m_pFrame) m_pFrame->ShowCodeText(code, 0);
    return 1;
  }
  CString code;
  if (kind == DRAG_KIND_FRAME_CODE) {
    if (CCanvasViewWnd::ReadDropCode(pDataObject, &code, nullptr) && m_pFrame) m_pFrame->RequestCodeString(code);
    return 1;
  }
  if (kind == DRAG_KIND_MAIN_CODE) {
    if (CCanvasViewWnd::ReadDropCode(pDataObject, &code, nullptr)) ChangeMainCode(code);
    return 1;
  }
  // The main symbol must not change under a running simulation or optimisation, so symbols from
  // lists are refused just as in OnDragOver.
  if (HasSimOptCalc()) return 0;
  if (!CCanvasViewWnd::ReadDropCode(pDataObject, &code, nullptr)) return 0;
  // The order matters: the host is asked first, then the code is applied, and the frame shows it
  // only after both succeeded.
  if (HostAcceptsDropCode(1, code) && ApplyMainCode(0, code) && m_pFrame) m_pFrame->ShowCodeText(code, 0);
  return 1;
}

// ---- Moving -------------------------------------------------------------------------------------

int CCanvas::MoveObjectToPane(int nPosition, int nPaneIndex, const DragObjectInfo& info) {
  auto* object = dynamic_cast<CChartObject*>(static_cast<CDrawObject*>(info.pObject));
  if (object == nullptr) return 0;
  CSubCanvas* own = object->GetSubCanvas();
  const int ownIndex = GetSubCanvasIndex(own);
  if (ownIndex < 0) return 0;  // not an object of this canvas
  // An object alone in its pane gains nothing from a drop on that same pane, so only the tracked
  // drag start is cleared.
  if (nPaneIndex == ownIndex && own->GetObjectCount() == 1) {
    m_ptDragStart = CPoint(-1, -1);
    return 0;
  }
  OBJECT_AXIS_CHOICE choice;
  CSubCanvas* target = nullptr;
  int created = 0;
  try {
    switch (nPosition) {
      case DROP_TOP_EDGE:
        target = InsertSubCanvas(nPaneIndex, 0);
        created = 1;
        break;
      case DROP_BELOW_PANE:
        // Same result in another form: with the object alone in pane 3, a new pane below pane 2
        // would take the very place pane 3 has now.
        if (GetSubCanvasAt(nPaneIndex + 1) == own && own->GetObjectCount() == 1) return 0;
        target = InsertSubCanvas(nPaneIndex, 1);
        created = 1;
        break;
      case DROP_TIME_AXIS:
        target = InsertSubCanvas(nPaneIndex, 1);
        created = 1;
        break;
      case DROP_IN_PANE:
        target = GetSubCanvasAt(nPaneIndex);
        if (target == nullptr || target == own) return 0;
        // The dialog comes before any change to the object, so cancelling leaves merge groups and
        // panes untouched.
        if (!AskObjectAxis(object, target, &choice)) return 0;
        break;
      default:
        return 0;
    }
    // Merge groups are kept per pane. The object has to leave its group while own is still at
    // hand, before it gets the new pane.
    if (own->GetMergeMan()->FindGroup(object) >= 0) own->GetMergeMan()->RemoveMerge(object);
    CChartObject* mainChart = m_pMainStock ? m_pMainStock->GetPriceChart() : nullptr;
    if (object == mainChart) {
      // The main chart takes its strategies, ShowMe and PaintBar objects along.
      CObList* formulas = m_pMainStock->GetFormulaChartObjectList();
      object->SetSubCanvas(target);
      for (POSITION pos = formulas->GetHeadPosition(); pos;) {
        auto* formula = dynamic_cast<CFormulaChart*>(formulas->GetNext(pos));
        // Only formulas from the pane being left go along. Indicators stay there, and so do
        // formulas already shown elsewhere.
        if (formula == nullptr || formula->GetSubCanvas() != own) continue;
        const int kind = formula->GetObjectKind();
        if (IsStrategyKind(kind) || kind == kKindShowMe || kind == kKindPaintBar) formula->SetSubCanvas(target);
      }
    } else {
      object->SetSubCanvas(target);
      // An object that is still linked to the main chart and comes back to its pane is merged with
      // it again, unless the dialog named another partner.
      if (!created && mainChart && target == mainChart->GetSubCanvas() && choice.partner == nullptr &&
          object->GetMerged() && object->GetLinkedChart(1) == mainChart)
        choice.partner = mainChart;
    }
    // Comes after SetSubCanvas because the axis and the merge belong to the target pane.
    ApplyObjectAxis(object, target, choice);
    if (created) ResetPaneShares(0, 0);
  } catch (CException* e) {
    ShowDropError(this, e);
    // A new pane is taken back only while it is empty; the exception may have come after the
    // object had already moved in.
    if (created && target && target->GetObjectCount() == 0) RemoveSubCanvas(target);
    return 0;
  }
  m_ptDragStart = CPoint(-1, -1);
  return 1;
}

// Starts from the canvas's current axis mode. A widened mode stays in the local variable;
// needsBothAxes carries the wish on to ApplyObjectAxis. On cancel pChoice is not written.
int CCanvas::AskObjectAxis(CChartObject*, CSubCanvas* pPane, OBJECT_AXIS_CHOICE* pChoice) {
  OBJECT_AXIS_CHOICE choice;
  int mode = m_CanvasProperty.info.YAxisMode;
  if (!ShowYAxisDialog(pPane, &choice.partner, &choice.axisSide, &choice.needsBothAxes, &mode)) return 0;
  if (pChoice) *pChoice = choice;
  return 1;
}

// Returns 1 for a confirmed choice and 0 on cancel or missing input. pChanged is only ever set,
// never cleared, so the caller must start it at 0.
int CCanvas::ShowYAxisDialog(CSubCanvas* pPane, CChartObject** ppShared, int* pSide, int* pChanged, int* pAxisMode) {
  if (pPane == nullptr || pAxisMode == nullptr) return 0;
  CDSPYAxisDlg dialog(nullptr);
  dialog.SetPaneObject(pPane);
  if (RunAxisDialog(dialog) != IDOK) return 0;
  if (ppShared) *ppShared = nullptr;
  const int choice = dialog.GetChoice();
  // A merged object uses its partner's axis, so side and axis mode are left alone.
  if (choice == CDSPYAxisDlg::kMerge) {
    if (ppShared) *ppShared = dialog.GetSharedObject();
    return 1;
  }
  // Right 1, left 2, both 3; a mode without the chosen side widens to both sides.
  const int side = choice == CDSPYAxisDlg::kLeft ? 2 : choice == CDSPYAxisDlg::kBoth ? 3 : 1;
  if (pSide) *pSide = side;
  const int mode = *pAxisMode;
  // Mode 1 shows the right axis, 2 the left and 3 both. In mode 1, choosing the left side (2)
  // makes shown false and the mode becomes 3; choosing the right side changes nothing.
  const bool shown = side == 1 ? mode != 2 : side == 2 ? mode != 1 : mode == 3;
  if (!shown) {
    *pAxisMode = 3;
    if (pChanged) *pChanged = 1;
  }
  return 1;
}

INT_PTR CCanvas::RunAxisDialog(CDSPYAxisDlg& dialog) { return dialog.DoModal(); }

void CCanvas::ApplyObjectAxis(CChartObject* pObject, CSubCanvas* pPane, const OBJECT_AXIS_CHOICE& choice) {
  // The partner counts only if it is another object and still lies in this pane; otherwise the
  // chosen side applies.
  if (choice.partner && choice.partner != pObject && choice.partner->GetSubCanvas() == pPane) {
    pPane->GetMergeMan()->AddMerge(pObject, choice.partner);
  } else {
    pObject->SetAxisSide(choice.axisSide);
  }
  if (choice.needsBothAxes) {
    // The change is made on a copy and goes through SetCanvasProperty, not straight into the
    // member.
    CANVAS_PROPERTY property = m_CanvasProperty;
    property.info.YAxisMode = 3;
    SetCanvasProperty(property);
  }
}

// ---- Copying ------------------------------------------------------------------------------------

CSubCanvas* CCanvas::GetDropPane(int nPosition, int nPaneIndex, int* pCreated) {
  *pCreated = 1;
  switch (nPosition) {
    case DROP_TOP_EDGE: return GetInsertSubCanvas(1, nPaneIndex);
    case DROP_IN_PANE: *pCreated = 0; return GetInsertSubCanvas(2, nPaneIndex);
    case DROP_BELOW_PANE:
    case DROP_TIME_AXIS: return GetInsertSubCanvas(3, nPaneIndex);
    default: return GetInsertSubCanvas(0, nPaneIndex);
  }
}

// Adds a formula to the main series in the pane of the drop position. It may load data into the
// formula passed in; releasing that is left to the caller.
int CCanvas::CopyFormulaToPane(int nPosition, int nPaneIndex, int nKind, _FORMULA_BASICINFO& formula, char chOption) {
  if (m_pMainStock == nullptr) return 0;
  int created = 0;
  CSubCanvas* pane = nullptr;
  try {
    // Loading comes before the pane is made, so a formula that can't be loaded leaves the layout
    // unchanged.
    if (formula.data == nullptr && !CFormulaBase::LoadFormula(&formula, 0, 1)) return 0;
    pane = GetDropPane(nPosition, nPaneIndex, &created);
    CFormulaChart* object = m_pMainStock->AddFormulaChart(nKind, nullptr, pane, &formula, 0, nullptr, 0, chOption);
    if (object == nullptr) {
      if (created) RemoveSubCanvas(pane);
      return 0;
    }
    OBJECT_AXIS_CHOICE choice;
    // The object is already on the chart when the dialog opens. Cancelling does not undo the copy;
    // the object then gets the default axis choice.
    if (!created && !AskObjectAxis(object, pane, &choice)) choice = OBJECT_AXIS_CHOICE{};
    ApplyObjectAxis(object, pane, choice);
    if (created) ResetPaneShares(0, 0);
  } catch (CException* e) {
    ShowDropError(this, e);
    // Here created may already be 1 although making the pane itself threw, so pane has to be
    // tested too.
    if (created && pane) RemoveSubCanvas(pane);
    return 0;
  }
  return 1;
}

// Sorts the descriptor into price series, existing formula object, market formula or described
// formula, in that order; each case leaves the function on its own.
int CCanvas::CopyObjectToPane(int nPosition, int nPaneIndex, const DragObjectInfo& info) {
  const int kind = DraggedKindOf(info);
  // A price series of another chart: the main symbol of an empty canvas, else a further
  // series in the pane of the position.
  if (kind == kKindPriceSeries) {
    auto* chart = static_cast<CChartObject*>(info.pObject);
    CStock* stock = chart ? chart->GetStock() : nullptr;
    if (stock == nullptr || info.strCode.IsEmpty()) return 0;
    if (m_pMainStock == nullptr) return ApplyMainCode(0, info.strCode) ? 1 : 0;
    // With -1 no existing pane is named for the new series; the pane index counts only for a drop
    // inside a pane.
    const int pane = nPosition == DROP_IN_PANE ? nPaneIndex : -1;
    return RequestReference(info.strCode, stock->GetChartProperty(), pane) ? 1 : 0;
  }
  if (info.nObjectKind == kKindFormulaObject) {
    auto* object = static_cast<CFormulaChart*>(info.pObject);
    if (object == nullptr) return 0;
    const _FORMULA_BASICINFO* own = object->GetSelectFormula();
    _FORMULA_BASICINFO formula;
    formula.name = own->name;
    formula.kind = own->kind;
    formula.path = own->path;
    // Strategies leave before the formula data is copied, so there is nothing to release on this
    // path.
    if (IsStrategyKind(kind)) return ApplySystemWithSettings(formula);
    // The data belongs to the dragged object, so the copy gets its own through CopyFormulaPointer;
    // DeleteFormulaPointer below releases it whether or not the insertion worked.
    if (own->data) CFormulaManager::CopyFormulaPointer(&formula, const_cast<_FORMULA_BASICINFO*>(own));
    int done = 0;
    if (IsShowMeOrPaintBar(kind)) {
      // ShowMe and PaintBar objects are inserted without the drop position.
      done = InsertFormulaObject(formula, 0, object->GetDisplayOption()) != nullptr;
    } else if (kind != kKindProfitChart) {
      done = CopyFormulaToPane(nPosition, nPaneIndex, kind, formula, object->GetDisplayOption());
    }
    CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
    return done;
  }
  if (kind >= kDragMarketIndicator && kind <= kDragMarketPaintBar) {
    const auto* market = static_cast<const MarketFormulaDragInfo*>(info.pExtra);
    // Market formulas are not applied to a chart in simulation mode.
    if (market == nullptr || (m_pFrame && m_pFrame->GetChartMode() == CHARTMODE_SIMULATION)) return 0;
    // Selection kind and formula kind of each market descriptor.
    static const int kSelection[4][2] = {{0, KIND_INDICATOR}, {1, KIND_SIGNAL}, {2, KIND_SHOWME}, {3, KIND_PAINTBAR}};
    // The row is the distance from kDragMarketIndicator, so the market kinds must follow each
    // other in the order of the table: a distance of 1 picks selection 1 with KIND_SIGNAL.
    const int* pick = kSelection[kind - kDragMarketIndicator];
    _SELECTFORMULA preset;
    preset.source = 1;
    // The name may fill its field without a terminator, so the length is limited to the field
    // size.
    preset.name = CString(market->szName, static_cast<int>(strnlen(market->szName, sizeof market->szName)));
    preset.kind = pick[1];
    preset.text = CString(market->cFlag, 1);
    preset.value1 = market->nValue4;
    preset.value2 = market->nValue8;
    preset.marketValueA = market->nValue22;
    preset.marketValueB = market->nValue26;
    ApplyFormulaCommand(pick[0], 0, &preset, 1);
    return 1;
  }
  const auto* described = static_cast<const _FORMULA_BASICINFO*>(info.pExtra);
  if (described == nullptr) return 0;
  // Only name, kind and path are taken over. The data pointer is not, so CopyFormulaToPane loads
  // the formula itself.
  _FORMULA_BASICINFO formula;
  formula.name = described->name;
  formula.kind = described->kind;
  formula.path = described->path;
  switch (formula.kind) {
    case KIND_SIGNAL:
    case KIND_STRATEGY:
    case KIND_SHOWME:
    case KIND_PAINTBAR:
      // These kinds are applied to the chart as a whole; position and pane index play no part.
      ApplyUserFormula(formula);
      return 1;
    default: {
      const int done = CopyFormulaToPane(nPosition, nPaneIndex, kKindIndicator, formula, '0');
      // Releases what CopyFormulaToPane loaded into the local formula, after a failure as well.
      CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
      return done;
    }
  }
}
