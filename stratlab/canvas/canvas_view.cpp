/*
 * Hosts one chart canvas in a pane of the splitter, together with its scroll bar, dock handle,
 * tool tip and the two strategy caption buttons. Input arrives in WindowProc, which forwards most
 * of it to the canvas; commands are judged by GetCommandState and carried out by RunCommand. The
 * chart itself is drawn into a bitmap shared through the frame, and painting here copies from it.
 * The view does not own its canvas: AttachCanvas links the two and OnDestroy unlinks them. A
 * canvas pointer may be set while its window is missing, so HasLiveCanvas comes before any message
 * to it.
 */
#include "stratlab/canvas/canvas_view.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "basekit/tivexcept.h"
#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/chart_splitter.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/system.h"
#include "stratlab/reports/dataviewwnd.h"
#include "stratlab/reports/optimizedsimulationreport.h"
#include "stratlab/reports/systemperformancewnd.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/shell/scrolling/scrollbars.h"
#include "stratlab/shell/tips/charttooltip.h"
#include "stratlab/shell/toolbars/toptoolbar.h"
#include "stratlab/tools/lines/line_tools.h"
#include "widgetlegacy/buttons.h"
#include "widgetlegacy/common.h"

IMPLEMENT_DYNCREATE(CCanvasViewWnd, CCanvasViewWndBase)

BEGIN_MESSAGE_MAP(CCanvasViewWnd, CCanvasViewWndBase)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_NCPAINT()
  ON_WM_ERASEBKGND()
  ON_WM_CONTEXTMENU()
  ON_WM_MOUSEACTIVATE()
  ON_WM_TIMER()
  ON_WM_KILLFOCUS()
  ON_MESSAGE(WM_COMMANDHELP, &CCanvasViewWnd::OnCommandHelp)
  ON_MESSAGE(WM_CHART_2024, &CCanvasViewWnd::OnMessage2024)
END_MESSAGE_MAP()

namespace {

// Views alive in the process: the class goes with the last.
int g_nLiveViews = 0;

constexpr int kDockHandleWidth = 35;
constexpr int kDockHandleHeight = 16;
// A bit of the limit flags that the host reports in OnCreate; GetCommandState also tests it in the
// canvas's own flags.
constexpr UINT kHostNoDockOrMenu = 0x400;
constexpr UINT kHostNoCaptionButtons = 0x800000;
constexpr int kProcessNoBorders = 5;
constexpr int kUsageNoItemDrop = 1;
constexpr int kUsageRepaintUnderTip = 2;
// Position of the submenu inside CANVAS_FLOAT_MENU, counted from 0. It has to follow any
// reordering of that resource.
constexpr int kViewMenuPopup = 10;
constexpr int kPriceLineKind = 522;
constexpr int kFirstLineTool = 502;
constexpr int kLastLineTool = 524;

bool IsEmbeddedMode(int nMode) { return nMode == CHARTMODE_HOST || nMode == CHARTMODE_HOST_SIMPLE; }
bool IsDockingMode(int nMode) { return nMode == CHARTMODE_REALTIME || nMode == CHARTMODE_SYNTHETIC; }

BOOL RegisterViewClass() {
  WNDCLASS existing{};
  // Registering a class name twice fails, so an existing class counts as success. OnDestroy
  // unregisters it with the last view, and the next CreateView registers it again.
  if (::GetClassInfo(AfxGetInstanceHandle(), CCanvasViewWnd::kClassName, &existing)) return TRUE;
  WNDCLASS wc{};
  // Without this style Windows sends no double-click messages, which WindowProc passes on to the
  // canvas. No background brush is set, since OnEraseBkgnd fills the view itself.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = AfxGetAfxWndProc();
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = CCanvasViewWnd::kClassName;
  return AfxRegisterClass(&wc);
}

// The second '\n'-separated part of a string of the resource library.
CString TipPartOf(UINT nID) {
  // A text "Delete\nRemove the strategy" gives "Remove the strategy". A text without a line break
  // gives an empty string, not the whole text.
  const CString text = widgetlegacy::LoadKitString(nID);
  const int at = text.Find('\n');
  return at < 0 ? CString() : text.Mid(at + 1);
}

}  // namespace

CCanvasViewWnd::CCanvasViewWnd() : CCanvasViewWnd(nullptr) {}

// The strategy state starts at -1 because 0 is a real state; this way the first UpdateCaption sees
// a change and loads the bitmaps. The caption rectangle of -1 likewise matches no real pane.
// Windows and buttons are made later, in OnCreate.
CCanvasViewWnd::CCanvasViewWnd(CChartSplitter* pSplitter)
    : CCanvasViewWndBase(pSplitter),
      m_pCanvas(nullptr),
      m_nActiveState(0),
      m_ptLastMouse(0, 0),
      m_uLimitFlags(0),
      m_nBorderMode(0),
      m_pStateButton(nullptr),
      m_pDeleteButton(nullptr),
      m_nStrategyState(-1),
      m_pCaptionPane(nullptr),
      m_rcCaptionPane(-1, -1, -1, -1),
      m_pScrollBar(nullptr),
      m_pToolTip(nullptr) {}

CCanvasViewWnd::~CCanvasViewWnd() {
  // The window goes first, so OnDestroy still finds the members it uses. The helper objects are
  // deleted only after that.
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pScrollBar;
  delete m_pToolTip;
  delete m_pStateButton;
  delete m_pDeleteButton;
}

// ---- Creation and frame ------------------------------------------------------------------------

BOOL CCanvasViewWnd::CreateView(CWnd* pParent, UINT nID) {
  // The window is created with an empty rectangle, so it has no size until it is moved. The border
  // style is chosen here from the mode known so far, and SetBorderMode corrects it later.
  if (!RegisterViewClass()) return FALSE;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP;
  if (WantsBorder()) style |= WS_BORDER;
  return CWnd::Create(kClassName, "", style, CRect(0, 0, 0, 0), pParent, nID);
}

// Looks two window levels up first. The splitter's frame serves a view that has no window yet or
// whose grandparent is something else. The result may be null, so callers test it.
CStratlabChart* CCanvasViewWnd::GetChartFrame() const {
  if (GetSafeHwnd()) {
    CWnd* parent = GetParent();
    CWnd* grand = parent ? parent->GetParent() : nullptr;
    if (auto* frame = dynamic_cast<CStratlabChart*>(grand)) return frame;
  }
  return m_pSplitter ? m_pSplitter->GetFrame() : nullptr;
}

int CCanvasViewWnd::GetFrameSplitMode() const {
  CStratlabChart* frame = GetChartFrame();
  // A view without a frame reports 0, the same value for which UpdateCaption shows the strategy
  // buttons.
  return frame ? frame->GetChartMode() : 0;
}

// An embedded frame decides for itself. Otherwise the frame of the canvas is asked before the
// view's own, as the two may differ.
int CCanvasViewWnd::GetDisplayMode() const {
  const int mode = GetFrameSplitMode();
  if (IsEmbeddedMode(mode)) return mode;
  if (m_pCanvas && m_pCanvas->GetFrame()) return m_pCanvas->GetFrame()->GetChartMode();
  return mode;
}

// The pointer alone is not enough: a canvas can be attached before its window exists or after it
// has gone.
bool CCanvasViewWnd::HasLiveCanvas() const { return m_pCanvas && m_pCanvas->GetSafeHwnd(); }

// A border needs all three at once: a process mode that allows it, a docking chart mode and a
// border mode other than 0. OnNcPaint repeats the same conditions before it colours the border.
bool CCanvasViewWnd::WantsBorder() const {
  const int mode = GetFrameSplitMode();
  return !(legacykit::TIV_AFX_DATA::GetData().nProcessMode == kProcessNoBorders || !IsDockingMode(mode) ||
           m_nBorderMode == 0);
}

int CCanvasViewWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CCanvasViewWndBase::OnCreate(lpCreateStruct) == -1) return -1;
  ++g_nLiveViews;
  m_pScrollBar = new CHScrollBarExt;
  // The view works without a scroll bar. A failed one is deleted and its pointer cleared, and the
  // other methods test for that.
  if (m_pScrollBar->Create(this)) {
    // The range stays empty until AttachCanvas knows how many bars there are.
    m_pScrollBar->SetScrollRange(0, 0, FALSE);
  } else {
    delete m_pScrollBar;
    m_pScrollBar = nullptr;
  }
  if (!IsEmbeddedMode(GetFrameSplitMode())) CreateDropTarget();
  EnableToolTips(FALSE);
  m_pToolTip = new CChartToolTip;
  if (m_pToolTip->Create(this)) {
    m_pToolTip->AddTool(this, "");
  } else {
    delete m_pToolTip;
    m_pToolTip = nullptr;
  }
  // Plain push style: the roll-over button draws itself.
  const DWORD buttonStyle = WS_CHILD | BS_PUSHBUTTON;
  m_pStateButton = new widgetlegacy::CXTRollOverButton;
  m_pDeleteButton = new widgetlegacy::CXTRollOverButton;
  // Created without WS_VISIBLE: the buttons appear only when UpdateCaption finds a strategy to
  // label.
  m_pStateButton->Create("", buttonStyle, CRect(0, 0, 21, 20), this, ID_STRATEGY_STATE);
  m_pDeleteButton->Create("", buttonStyle, CRect(21, 0, 33, 20), this, ID_STRATEGY_DELETE);
  m_pDeleteButton->SetEnableToolTip(TRUE, TipPartOf(ID_STRATEGY_DELETE));
  CStratlabChart* frame = GetChartFrame();
  // Without a host the flags stay 0, so nothing is restricted.
  unsigned flags = 0;
  if (frame && frame->GetHost()) frame->GetHost()->TivGetLimitAbility(flags);
  m_uLimitFlags = flags;
  return 0;
}

void CCanvasViewWnd::OnDestroy() {
  KillTimer(kTipTimer);
  // The canvas outlives its view (the frame owns it): it must not keep pointing here.
  if (m_pCanvas) {
    // The back pointer is cleared before the own one, while the canvas can still be reached.
    m_pCanvas->SetViewWnd(nullptr);
    m_pCanvas = nullptr;
  }
  m_pCaptionPane = nullptr;
  // The frame is looked up before the base handler runs, while the parent windows can still be
  // followed.
  CStratlabChart* frame = GetChartFrame();
  if (frame && frame->GetActiveView() == this) frame->SetActiveCanvas(nullptr, FALSE);
  DestroyDropTarget();
  CCanvasViewWndBase::OnDestroy();
  // Balances the count in OnCreate. A window class can be unregistered only when no window of it
  // is left.
  if (--g_nLiveViews == 0) ::UnregisterClass(kClassName, AfxGetInstanceHandle());
}

// ---- Canvas ------------------------------------------------------------------------------------

int CCanvasViewWnd::AttachCanvas(CCanvas* pCanvas) {
  // Links the view with a canvas, or with none when given null, and undoes the earlier links on
  // both sides. The former canvas is hidden and not destroyed, because the frame owns it. The
  // result is 1 in every case.
  if (m_pCanvas == pCanvas) return 1;
  if (m_pCanvas) {
    if (m_pCanvas->GetSafeHwnd()) m_pCanvas->ShowWindow(SW_HIDE);
    m_pCanvas->SetViewWnd(nullptr);
  }
  m_pCanvas = pCanvas;
  // The caption state goes back to its starting values, so the next UpdateCaption loads the
  // bitmaps and places the buttons for the new canvas.
  m_pCaptionPane = nullptr;
  m_nStrategyState = -1;
  m_rcCaptionPane.SetRect(-1, -1, -1, -1);
  if (pCanvas) {
    // If another view showed this canvas, its pointer is cleared directly. Calling
    // AttachCanvas(nullptr) there would hide the canvas that is about to be shown here. This must
    // come before SetViewWnd replaces the old link.
    if (CCanvasViewWnd* old = pCanvas->GetViewWnd(); old && old != this) old->m_pCanvas = nullptr;
    pCanvas->SetViewWnd(this);
    if (pCanvas->GetSafeHwnd() && GetSafeHwnd()) {
      // The parent is changed before the move, since the rectangle is in client coordinates of
      // this view.
      pCanvas->SetParent(this);
      // With this style the canvas does not draw over the caption buttons, which are siblings
      // lying above it.
      pCanvas->ModifyStyle(0, WS_CLIPSIBLINGS);
      pCanvas->MoveWindow(GetCanvasRect(), FALSE);
      pCanvas->ShowWindow(SW_SHOW);
    }
    // Needs m_pCanvas to be set already, because it lays out the live canvas for the new bar
    // visibility.
    SetBorderMode(pCanvas->GetCanvasPropertyP()->etc.HScrollViewMode);
    CXPoint* xpoint = pCanvas->GetXPoint();
    CSubCanvas* mainPane = pCanvas->GetSubCanvasAt(0);
    const int spacing = pCanvas->GetCanvasPropertyP()->etc.BarSpace;
    // The second value is the number of bars that fit: a plot 804 wide at a spacing of 8 gives
    // (804 - 4) / 8 = 100. The test for a positive spacing keeps the division from failing.
    if (m_pScrollBar && m_pScrollBar->GetSafeHwnd() && xpoint && xpoint->GetDataCount() > 0 && mainPane &&
        spacing > 0)
      m_pScrollBar->SetBarCountRange(xpoint->GetDataCount(), (mainPane->GetChartRect().Width() - 4) / spacing);
  }
  if (GetSafeHwnd()) {
    // An empty view must hide its buttons here, since OnPaint returns before UpdateCaption when
    // there is no canvas.
    if (!pCanvas) UpdateCaption();
    InvalidateAll();
  }
  return 1;
}

CCanvas* CCanvasViewWnd::CreateDefaultCanvas() {
  CStratlabChart* frame = GetChartFrame();
  // The new canvas becomes a child of this view, so both the frame and the own window must exist.
  if (frame == nullptr || GetSafeHwnd() == nullptr) return nullptr;
  try {
    CCanvas* canvas = frame->CreateCanvasInView(this, 1, GetViewIndex());
    if (canvas == nullptr) return nullptr;
    // The background goes into the shared bitmap, so the first paint does not copy what was there
    // before. If no context is available, this step is left out.
    if (CDC* dc = CreateDrawDC()) {
      canvas->FillBackground(dc);
      ReleaseDrawDC(dc);
    }
    return canvas;
  } catch (CTivException* e) {
    ShowCanvasError(e);
    return nullptr;
  }
}

// Takes over the exception and deletes it, so a handler must not touch it after this call.
void CCanvasViewWnd::ShowCanvasError(CException* e) {
  CString text;
  if (auto* tiv = dynamic_cast<CTivException*>(e)) {
    // The application's own exception carries its text as a string. Other exceptions fill a
    // buffer, which cuts a message at 511 characters.
    text = tiv->GetErrorMessage();
  } else {
    char buffer[512] = {};
    e->GetErrorMessage(buffer, sizeof buffer);
    text = buffer;
  }
  // The text has been copied by now; the exception is freed before the message box waits for the
  // user.
  e->Delete();
  legacykit::ScreenMsgBox(5, 0, this, MB_OK | MB_ICONSTOP, text);
}

// Loads a code into the view. A live canvas is kept and only told to change its code; otherwise a
// new one is made and rolled back if it refuses. Passing null for lpszCode asks the host for the
// code. The result is null on refusal, cancel or error.
CCanvas* CCanvasViewWnd::NewCanvas(int nMode, int bFromDrop, const char* lpszCode) {
  CStratlabChart* frame = GetChartFrame();
  CString code = lpszCode ? lpszCode : "";
  const bool fromHost = lpszCode == nullptr;
  if (fromHost) {
    if (frame && frame->GetHost()) frame->GetHost()->TivGetCodeSelect(code, 1);
    code.Trim();
    // Reached with an empty code also when there is no host to ask. Nothing has been changed at
    // this point.
    if (code.IsEmpty()) return nullptr;
  }
  // The canvas reads at most 40 characters of the code.
  char text[41] = {};
  // At most 40 characters are copied and the buffer starts zeroed, so the text is terminated even
  // when a longer code is cut.
  std::strncpy(text, code, sizeof text - 1);
  CCanvas* made = nullptr;
  try {
    CCanvas* canvas = m_pCanvas;
    if (HasLiveCanvas()) {
      // The text is on the stack, which is fine because SendMessage returns only after the canvas
      // has handled it. An answer of 0 leaves the present canvas in place.
      if (m_pCanvas->SendMessage(WM_CANVAS_CHANGE_CODE, static_cast<WPARAM>(nMode), reinterpret_cast<LPARAM>(text)) == 0)
        return nullptr;
    } else {
      if (frame == nullptr || GetSafeHwnd() == nullptr) return nullptr;
      // A canvas that has lost its window is detached first; it could not be shown again here.
      if (m_pCanvas) AttachCanvas(nullptr);
      made = frame->CreateCanvasInView(this, 1, GetViewIndex());
      if (made == nullptr) return nullptr;
      // Creation may already have attached the canvas to this view, so the link is made only if it
      // is missing.
      if (m_pCanvas != made) AttachCanvas(made);
      // A dropped item uses mode 0 whatever nMode says. The live canvas above gets nMode
      // unchanged.
      const WPARAM mode = bFromDrop ? 0 : static_cast<WPARAM>(nMode);
      if (made->SendMessage(WM_CANVAS_CHANGE_CODE, mode, reinterpret_cast<LPARAM>(text)) == 0) {
        if (made->GetSafeHwnd()) frame->RemoveCanvas(made, FALSE);
        // Removing the canvas may already have cleared the pointer through another path, hence the
        // comparison before detaching.
        if (m_pCanvas == made) AttachCanvas(nullptr);
        return nullptr;
      }
      if (CDC* dc = CreateDrawDC()) {
        made->FillBackground(dc);
        ReleaseDrawDC(dc);
      }
      canvas = made;
    }
    // The frame's code text is updated only for a code picked through the host, not for one handed
    // in by the caller.
    if (fromHost && frame) frame->ShowCodeText(code, 1);
    return canvas;
  } catch (CTivException* e) {
    // A canvas made on the way goes again: the view stays as it was.
    if (made && frame) {
      if (made->GetSafeHwnd()) frame->RemoveCanvas(made, FALSE);
      if (m_pCanvas == made) AttachCanvas(nullptr);
    }
    ShowCanvasError(e);
    return nullptr;
  }
}

// ---- Active state and the report windows -------------------------------------------------------

BOOL CCanvasViewWnd::SetActiveState(int nState) {
  // Setting the same state again does nothing and returns 0, which saves the relinking of the
  // report windows.
  if (m_nActiveState == nState) return 0;
  m_nActiveState = nState;
  if (GetSafeHwnd()) {
    // A null region gives the window back its full rectangle.
    SetWindowRgn(nullptr, TRUE);
    ApplyBarVisibility();
    // The border colour depends on the active state, and RDW_FRAME is what makes Windows send the
    // non-client paint message.
    RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOERASE);
  }
  if (nState != 0) {
    SyncFrameToCanvas();
    LinkDataViewWnd();
  }
  return 1;
}

void CCanvasViewWnd::SyncFrameToCanvas() {
  if (HasLiveCanvas()) {
    m_pCanvas->PublishSeriesToHost(0, nullptr);
  } else if (CStratlabChart* frame = GetChartFrame()) {
    // Without a chart the frame's code text is emptied, so it does not keep showing the code of
    // the view that was active before.
    frame->ShowCodeText("", 0);
  }
}

int CCanvasViewWnd::LinkDataViewWnd() {
  const int mode = GetFrameSplitMode();
  if (IsEmbeddedMode(mode)) return 0;
  CDataViewWnd* dataView = CDataViewWnd::GetShared();
  if (HasLiveCanvas()) {
    // Relinks only when the data window shows another canvas or does not exist yet.
    if (dataView == nullptr || dataView->GetCanvas() != m_pCanvas)
      m_pCanvas->LinkReportWindows(mode == CHARTMODE_SIMULATION ? 3 : 9);
    return 1;
  }
  // An active view without a canvas clears the three windows instead of leaving another chart's
  // data in them. Each is skipped if it is not open.
  if (dataView) dataView->SetDataText(nullptr, "", 10);
  if (auto* performance = static_cast<CSystemPerformanceWnd*>(CStratlabChart::GetReportWindow(1)))
    performance->SetSystemData(nullptr, 3);
  if (auto* optimisation = static_cast<COptimizedSimulationReport*>(CStratlabChart::GetReportWindow(2)))
    optimisation->SetSystemData(nullptr, 2);
  return 1;
}

void CCanvasViewWnd::LinkReportWnd() {
  // The cast relies on window number 2 being the optimisation report; number 1 is the performance
  // window, which LinkListReportWnd serves in the same way.
  auto* window = static_cast<COptimizedSimulationReport*>(CStratlabChart::GetReportWindow(2));
  if (window == nullptr) return;
  // A canvas without strategy data counts like no canvas: the report is emptied.
  if (!HasLiveCanvas() || m_pCanvas->GetSysTradeInfo() == nullptr)
    window->SetSystemData(nullptr, 3);
  else if (window->GetSystemCanvas() != m_pCanvas)
    window->SetSystemData(m_pCanvas, 9);
}

void CCanvasViewWnd::LinkListReportWnd() {
  auto* window = static_cast<CSystemPerformanceWnd*>(CStratlabChart::GetReportWindow(1));
  if (window == nullptr) return;
  // The same three cases as in LinkReportWnd: empty without strategy data, fill for another
  // canvas, leave alone if already linked.
  if (!HasLiveCanvas() || m_pCanvas->GetSysTradeInfo() == nullptr)
    window->SetSystemData(nullptr, 3);
  else if (window->GetSystemCanvas() != m_pCanvas)
    window->SetSystemData(m_pCanvas, 9);
}

// ---- Border mode, scroll bar and dock handle ---------------------------------------------------

int CCanvasViewWnd::SetBorderMode(int nMode) {
  // Stored even without a window, because CreateView reads it through WantsBorder.
  m_nBorderMode = nMode;
  if (GetSafeHwnd() == nullptr) return 1;
  const bool border = WantsBorder();
  // The style is touched only on a real change, as SWP_FRAMECHANGED makes Windows recalculate and
  // repaint the frame.
  if (border != ((GetStyle() & WS_BORDER) != 0)) {
    if (border)
      ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
    else
      ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
  }
  ApplyBarVisibility();
  // A changed border alters the client area even if the bars stay as they were, so the canvas is
  // fitted in any case.
  if (HasLiveCanvas()) LayoutChildren();
  return 1;
}

// Decides whether scroll bar and dock handle show, and acts only on a difference. That matters
// because OnNcPaint calls it on every frame paint: a second call changes nothing and causes no
// further layout.
void CCanvasViewWnd::ApplyBarVisibility() {
  const int mode = GetFrameSplitMode();
  bool bar = false, dock = false;
  if (IsDockingMode(mode)) {
    // In the docking modes both follow the border mode: 0 shows them on the active view only, 1
    // hides them, 2 shows them.
    bar = dock = m_nBorderMode == 0 ? m_nActiveState != 0 : m_nBorderMode == 2;
  } else {
    // In the other modes the bar is there unless the border mode is 1, and the dock handle stays
    // hidden.
    bar = m_nBorderMode != 1;
  }
  bool changed = false;
  // The style bit is read instead of IsWindowVisible, which would also answer no when just a
  // parent is hidden.
  if (m_pScrollBar && m_pScrollBar->GetSafeHwnd() && ((m_pScrollBar->GetStyle() & WS_VISIBLE) != 0) != bar) {
    m_pScrollBar->ShowBar(bar ? 1 : 0);
    changed = true;
  }
  if (m_DockHandle.GetSafeHwnd() && ((m_DockHandle.GetStyle() & WS_VISIBLE) != 0) != dock)
    m_DockHandle.ShowWindow(dock ? SW_SHOWNA : SW_HIDE);
  // Only the scroll bar takes room from the canvas, so a change of the dock handle alone needs no
  // new layout.
  if (changed) LayoutChildren();
}

void CCanvasViewWnd::PlaceDockHandle() {
  if (m_DockHandle.GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // An empty rectangle makes the handle vanish where docking does not apply or the host forbids
  // it. Otherwise it sits at the lower left: with a client height of 300 it covers 0..35 by
  // 284..300.
  CRect place(0, 0, 0, 0);
  if (IsDockingMode(GetFrameSplitMode()) && (m_uLimitFlags & kHostNoDockOrMenu) == 0)
    place.SetRect(0, client.bottom - kDockHandleHeight, kDockHandleWidth, client.bottom);
  m_DockHandle.SetWindowPos(&CWnd::wndTop, place.left, place.top, place.Width(), place.Height(), SWP_NOACTIVATE);
}

// The client area less the visible scroll bar. In a view lower than the bar the bottom is held at
// the top edge, so the height is 0 and not negative.
CRect CCanvasViewWnd::GetCanvasRect() const {
  CRect rect(0, 0, 0, 0);
  if (GetSafeHwnd()) GetClientRect(&rect);
  if (m_pScrollBar && m_pScrollBar->GetSafeHwnd() && (m_pScrollBar->GetStyle() & WS_VISIBLE))
    rect.bottom = std::max(rect.top, rect.bottom - m_pScrollBar->GetBarHeight());
  return rect;
}

// The caller must have checked HasLiveCanvas.
void CCanvasViewWnd::FitCanvas() {
  CRect now;
  m_pCanvas->GetWindowRect(&now);
  // GetWindowRect gives screen coordinates, while GetCanvasRect is in client coordinates; they can
  // be compared only after this.
  ScreenToClient(&now);
  const CRect want = GetCanvasRect();
  // Moving a window to the place it already has sends no size message, so the canvas is told to
  // lay itself out in the other branch.
  if (now != want)
    m_pCanvas->MoveWindow(want, TRUE);
  else
    m_pCanvas->RecalcLayout();
}

void CCanvasViewWnd::LayoutChildren() {
  PlaceDockHandle();
  if (m_pScrollBar && m_pScrollBar->GetSafeHwnd()) m_pScrollBar->RecalcLayout();
  if (HasLiveCanvas()) FitCanvas();
}

void CCanvasViewWnd::OnSize(UINT nType, int cx, int cy) {
  CCanvasViewWndBase::OnSize(nType, cx, cy);
  PlaceDockHandle();
  if (m_pScrollBar && m_pScrollBar->GetSafeHwnd()) m_pScrollBar->RecalcLayout();
  // A minimised view has no useful client area, so the canvas keeps its size until the view comes
  // back.
  if (HasLiveCanvas() && nType != SIZE_MINIMIZED) FitCanvas();
  // Done last: the buttons follow the pane rectangles, which the canvas may have changed while it
  // was fitted.
  if (m_pCaptionPane) PlaceCaptionButtons();
}

// ---- Caption buttons ---------------------------------------------------------------------------

void CCanvasViewWnd::CalcCaptionButtonRects(const CRect& rcPane, const CRect& rcLeftAxis, const CRect& rcRightAxis,
                                            CRect* pState, CRect* pDelete) {
  // Both buttons stop at the right axis, or at the pane edge if there is none. With a pane from 0
  // to 500, top 100, and a left axis 0..40, the state button spans 40..61 and the delete button
  // 61..72, both from 99 to 113. In a narrow pane they shrink towards zero width.
  const int limit = rcRightAxis.IsRectEmpty() ? rcPane.right : rcRightAxis.left;
  const int top = rcPane.top - 1;
  const int bottom = std::min(rcPane.top + 13, rcPane.bottom);
  const int left = rcPane.left + rcLeftAxis.Width();
  const int stateRight = std::min(rcLeftAxis.right + 21, limit);
  // Either result may be left out: UpdateCaption asks for the state rectangle alone.
  if (pState) pState->SetRect(left, top, stateRight, bottom);
  if (pDelete) pDelete->SetRect(stateRight, top, std::min(stateRight + 11, limit), bottom);
}

void CCanvasViewWnd::PlaceCaptionButtons() {
  if (m_pCaptionPane == nullptr || m_pStateButton == nullptr || m_pStateButton->GetSafeHwnd() == nullptr) return;
  const CRect pane = m_pCaptionPane->GetPaneRect();
  CRect state, remove;
  CalcCaptionButtonRects(pane, m_pCaptionPane->GetLeftAxisRect(), m_pCaptionPane->GetRightAxisRect(), &state,
                         &remove);
  // Remembers where the pane was when the buttons were placed. UpdateCaption compares against this
  // to notice a moved or resized pane.
  m_rcCaptionPane.SetRect(state.left, pane.top, pane.right, pane.bottom);
  const UINT flags = SWP_NOACTIVATE;
  // Put at the top of the sibling order, so the canvas does not cover the button.
  m_pStateButton->SetWindowPos(&CWnd::wndTop, state.left, state.top, state.Width(), state.Height(), flags);
  m_pDeleteButton->SetWindowPos(&CWnd::wndTop, remove.left, remove.top, remove.Width(), remove.Height(), flags);
  for (CWnd* button : {static_cast<CWnd*>(m_pStateButton), static_cast<CWnd*>(m_pDeleteButton)})
    button->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Brings the caption buttons in line with the strategy of the main series. Returns 1 if they are
// shown and 0 if there is nothing to label. Called on every paint, so each costly step runs only
// on a change.
int CCanvasViewWnd::UpdateCaption() {
  m_strCaption.Empty();
  CStock* mainStock = HasLiveCanvas() && GetFrameSplitMode() == 0 ? m_pCanvas->GetMainStock() : nullptr;
  CSystem* strategy = mainStock ? mainStock->GetSystemChart() : nullptr;
  CSubCanvas* pane = strategy ? strategy->GetSubCanvas() : nullptr;
  if (pane == nullptr || m_pStateButton == nullptr || m_pStateButton->GetSafeHwnd() == nullptr) {
    if (m_pStateButton && m_pStateButton->GetSafeHwnd()) {
      m_pStateButton->ShowWindow(SW_HIDE);
      m_pDeleteButton->ShowWindow(SW_HIDE);
    }
    // Back to the starting values, so a strategy that appears later gets its bitmaps and its
    // placing anew.
    m_nStrategyState = -1;
    m_pCaptionPane = nullptr;
    return 0;
  }
  const SYSTRADE_INFO* info = strategy->GetSysTradeInfo();
  // Missing trade data counts as state 0, which shows the test bitmap, as does any state other
  // than 1 or 2.
  const int state = info ? info->Setup.Excute : 0;
  if (state != m_nStrategyState) {
    m_nStrategyState = state;
    const UINT bitmap = state == 1 ? BITMAP_STATE_ALERT : state == 2 ? BITMAP_STATE_AUTO : BITMAP_STATE_TEST;
    m_pStateButton->SetBitmaps(bitmap, 21, 14);
    m_pDeleteButton->SetBitmaps(BITMAP_DELETE, 11, 14);
  }
  if (pane != m_pCaptionPane) {
    m_pCaptionPane = pane;
    PlaceCaptionButtons();
  } else {
    const CRect rect = pane->GetPaneRect();
    CRect state;
    CalcCaptionButtonRects(rect, pane->GetLeftAxisRect(), pane->GetRightAxisRect(), &state, nullptr);
    // The left edge comes from the axis and the rest from the pane, so a wider value axis also
    // moves the buttons.
    if (CRect(state.left, rect.top, rect.right, rect.bottom) != m_rcCaptionPane) PlaceCaptionButtons();
  }
  pane->GetObjectCaption(strategy, &m_strCaption);
  m_strCaption.TrimRight();
  // The state button shows the strategy's caption as its tip, refreshed each time because the text
  // can change without the state.
  m_pStateButton->SetEnableToolTip(TRUE, m_strCaption);
  if (!m_pStateButton->IsWindowVisible()) m_pStateButton->ShowWindow(SW_SHOWNA);
  if (!m_pDeleteButton->IsWindowVisible()) m_pDeleteButton->ShowWindow(SW_SHOWNA);
  return 1;
}

INT_PTR CCanvasViewWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  const INT_PTR id = CCanvasViewWndBase::OnToolHitTest(point, pTI);
  if (id == ID_STRATEGY_STATE || id == ID_STRATEGY_DELETE) {
    const CString text = id == ID_STRATEGY_STATE ? m_strCaption : TipPartOf(static_cast<UINT>(id));
    if (pTI) {
      // MFC releases the tip text with free, so it has to come from malloc. The extra byte takes
      // the terminating zero.
      auto* copy = static_cast<char*>(std::malloc(text.GetLength() + 1));
      if (copy) std::memcpy(copy, static_cast<LPCSTR>(text), text.GetLength() + 1);
      pTI->lpszText = copy;
    }
  }
  return id;
}

int CCanvasViewWnd::InvalidateAll() {
  // Marks the view, its bar, its buttons and the canvas for repainting without erasing, which
  // avoids a flash of background.
  if (GetSafeHwnd() == nullptr) return 1;
  Invalidate(FALSE);
  for (CWnd* child : {static_cast<CWnd*>(m_pStateButton), static_cast<CWnd*>(m_pDeleteButton),
                      static_cast<CWnd*>(m_pScrollBar)})
    if (child && child->GetSafeHwnd()) child->Invalidate(FALSE);
  if (HasLiveCanvas()) m_pCanvas->Invalidate(FALSE);
  return 1;
}

// ---- Drawing contexts --------------------------------------------------------------------------

CDC* CCanvasViewWnd::BeginBackBuffer(CWnd* pWnd) {
  // Gives a memory context on the frame's bitmap in which the client coordinates of pWnd can be
  // used unchanged. The caller returns it through EndBackBuffer or ReleaseDrawDC. Null means there
  // is no frame, bitmap or context.
  CStratlabChart* frame = GetChartFrame();
  if (frame == nullptr || pWnd == nullptr) return nullptr;
  CPoint offset;
  CBitmap* bitmap = frame->GetSharedBitmap(this, offset);
  if (bitmap == nullptr) return nullptr;
  // The offset received is that of the view. For a child window, its own position in the view is
  // added.
  if (pWnd != this) {
    CPoint inView(0, 0);
    pWnd->ClientToScreen(&inView);
    ScreenToClient(&inView);
    offset += inView;
  }
  CClientDC screen(pWnd);
  auto* buffer = new CDC;
  if (!buffer->CreateCompatibleDC(&screen)) {
    delete buffer;
    return nullptr;
  }
  // The bitmap stays the frame's. GDI lets a bitmap be selected into one context at a time, so the
  // context should be released before the next is requested.
  buffer->SelectObject(bitmap);
  // Moves the origin to the window's part of the bitmap, which is why the copy in EndBackBuffer
  // can use the same coordinates for source and target.
  buffer->SetViewportOrg(offset.x, offset.y);
  return buffer;
}

void CCanvasViewWnd::EndBackBuffer(CDC* pBuffer, CDC* pTarget, const CRect& rcClient) {
  if (pBuffer == nullptr) return;
  // Without a target the buffer is only released and nothing is copied.
  if (pTarget)
    pTarget->BitBlt(rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height(), pBuffer, rcClient.left,
                    rcClient.top, SRCCOPY);
  delete pBuffer;
}

CDC* CCanvasViewWnd::CreateDrawDC() { return BeginBackBuffer(this); }

// Frees the context and leaves the bitmap alone. Also takes the null that CreateDrawDC may return.
void CCanvasViewWnd::ReleaseDrawDC(CDC* pDC) { delete pDC; }

// Draws directly on the window, past the shared bitmap, so the next paint overwrites what was
// drawn through it.
CDC* CCanvasViewWnd::CreateClientDrawDC() {
  if (GetSafeHwnd() == nullptr) return nullptr;
  return new CClientDC(this);
}

void CCanvasViewWnd::ReleaseClientDrawDC(CDC* pDC) { delete pDC; }

// ---- Painting ----------------------------------------------------------------------------------

void CCanvasViewWnd::OnPaint() {
  // Must be made even if nothing is drawn: it marks the window as painted, and without it Windows
  // would keep sending the message.
  CPaintDC dc(this);
  CStratlabChart* frame = GetChartFrame();
  if (frame == nullptr || !HasLiveCanvas()) return;
  // Runs before the copy, so a strategy that was added, removed or changed is reflected in the
  // buttons.
  UpdateCaption();
  // The chart is in the frame's bitmap: the view only copies it.
  m_pCanvas->CatchUpBackBuffer();
  CRect clip;
  // Only the part that needs repainting is copied.
  dc.GetClipBox(&clip);
  if (CDC* buffer = BeginBackBuffer(this)) EndBackBuffer(buffer, &dc, clip);
}

BOOL CCanvasViewWnd::OnEraseBkgnd(CDC* pDC) {
  // With a canvas the background would only flicker before the copy covers it, so erasing is
  // reported as done.
  if (m_pCanvas) return TRUE;
  CRect clip;
  pDC->GetClipBox(&clip);
  pDC->FillSolidRect(&clip, ::GetSysColor(COLOR_WINDOW));
  return TRUE;
}

void CCanvasViewWnd::OnNcPaint() {
  // May change the visibility of the bars and thereby the layout, so it comes before any frame
  // painting.
  ApplyBarVisibility();
  // Windows draws its normal frame first; the coloured border then goes over it.
  Default();
  const int mode = GetFrameSplitMode();
  legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
  if (!IsDockingMode(mode) || m_nBorderMode == 0 || data.nProcessMode == kProcessNoBorders ||
      (GetStyle() & WS_BORDER) == 0)
    return;
  CWindowDC dc(this);
  CRect rect;
  GetWindowRect(&rect);
  // A window context starts at the window's corner, so the screen rectangle is shifted to 0, 0.
  rect.OffsetRect(-rect.left, -rect.top);
  // The active colour tells one view from its neighbours. A maximised view has none to be told
  // from and gets the inactive colour.
  const COLORREF color = m_nActiveState && !IsMaximized() ? kActiveBorderColor : data.clrInactiveBorder;
  const int width = std::max(1, ::GetSystemMetrics(SM_CXBORDER));
  const int height = std::max(1, ::GetSystemMetrics(SM_CYBORDER));
  dc.FillSolidRect(rect.left, rect.top, rect.Width(), height, color);
  dc.FillSolidRect(rect.left, rect.bottom - height, rect.Width(), height, color);
  dc.FillSolidRect(rect.left, rect.top, width, rect.Height(), color);
  dc.FillSolidRect(rect.right - width, rect.top, width, rect.Height(), color);
}

// ---- Input -------------------------------------------------------------------------------------

int CCanvasViewWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  const int answer = CCanvasViewWndBase::OnMouseActivate(pDesktopWnd, nHitTest, message);
  // If the click is not to activate the window, the frame's active canvas stays as it is too.
  if (answer == MA_NOACTIVATE || answer == MA_NOACTIVATEANDEAT) return answer;
  if (m_nActiveState == 0) {
    if (CStratlabChart* frame = GetChartFrame()) {
      frame->SetActiveCanvas(this, TRUE);
      SetFocus();
      frame->RebuildCanvasStrip();
    }
  }
  return answer;
}

void CCanvasViewWnd::OnKillFocus(CWnd* pNewWnd) {
  // A tool that is half placed is finished before the focus moves on, while the canvas is still
  // live.
  if (HasLiveCanvas()) m_pCanvas->FinishPendingPlacement();
  CCanvasViewWndBase::OnKillFocus(pNewWnd);
}

LRESULT CCanvasViewWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Releasing Escape drops the chosen drawing tool. The message is not used up: it goes on to the
  // canvas below.
  if (message == WM_KEYUP && wParam == VK_ESCAPE)
    if (CStratlabChart* frame = GetChartFrame()) frame->SetAssistToolKind(0, 0);
  if (!HasLiveCanvas()) {
    if (message == WM_MOUSEMOVE)
      if (CStratlabChart* frame = GetChartFrame()) frame->UpdateAssistToolBar();
    return CCanvasViewWndBase::WindowProc(message, wParam, lParam);
  }
  // While the canvas waits for a response, input is not forwarded and falls to the default
  // handling.
  const bool waiting = m_pCanvas->GetResponseWaitMode() != 0;
  switch (message) {
    case WM_SETCURSOR:
      if (waiting) {
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        // Returning TRUE stops further processing, which would set the normal cursor again.
        return TRUE;
      }
      break;
    case WM_KEYDOWN:
      if (!waiting && wParam == VK_DELETE && m_pCanvas->IsMainChartSelected()) {
        // The main price chart is never deleted by its key.
        if (!IsEmbeddedMode(GetFrameSplitMode()) && (m_uLimitFlags & kHostNoCaptionButtons))
          m_pCanvas->SendMessage(WM_COMMAND, ID_VIEW_DELETE_MAIN_CHART, 0);
        // The key is used up here whether or not the command was sent, so the canvas does not see
        // it.
        return 1;
      }
      [[fallthrough]];
    case WM_CONTEXTMENU:
    case WM_KEYUP:
    case WM_HSCROLL:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_SCROLLBAR_SETPAGE: {
      // What the canvas leaves to its default handling comes back up (the wheel): not again.
      if (waiting || m_bForwarding) break;
      // SendMessage returns only after the canvas is done, so the flag covers every message that
      // comes back during the call.
      m_bForwarding = true;
      m_pCanvas->SendMessage(message, wParam, lParam);
      m_bForwarding = false;
      // Checked again because handling the message may have taken the canvas away.
      if (message == WM_MOUSEMOVE && HasLiveCanvas()) {
        // The macros keep the sign. With the mouse captured, positions left of or above the view
        // are negative.
        const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // Windows also sends mouse moves when the pointer has not moved. Only a new position hides
        // the tip and restarts its delay.
        if (point != m_ptLastMouse) {
          HideTip();
          SetTimer(kTipTimer, kTipDelay, nullptr);
          m_ptLastMouse = point;
        }
        CDrawObject* under = m_pCanvas->FindObjectAtPoint(point.x, point.y, 1);
        // Nothing under the pointer, or picking a price, takes a tip away at once without waiting
        // for the timer.
        if (m_pCanvas->GetPricePickMode() || under == nullptr) HideTip();
        if (m_pToolTip && m_pToolTip->GetSafeHwnd()) {
          // The message is rebuilt with this view as its window, since the tip was registered for
          // the view.
          MSG relay{};
          relay.hwnd = GetSafeHwnd();
          relay.message = WM_MOUSEMOVE;
          relay.wParam = wParam;
          relay.lParam = lParam;
          relay.pt = point;
          m_pToolTip->RelayEvent(&relay);
        }
      }
      return 1;
    }
    case WM_IDLEUPDATECMDUI:
      // At idle time the caption buttons ask for their state through OnCmdMsg and so through
      // GetCommandState.
      UpdateDialogControls(this, FALSE);
      break;
    default:
      break;
  }
  return CCanvasViewWndBase::WindowProc(message, wParam, lParam);
}

// ---- Tool tip ----------------------------------------------------------------------------------

CString CCanvasViewWnd::MakeTipText(const CString& strText) {
  // Short texts pass unchanged. Longer ones are cut to at most kTipShownLength bytes, and the four
  // dots come on top of that.
  if (strText.GetLength() < kTipCutLength) return strText;
  // The cut keeps whole characters: it ends after the last character that fits.
  const char* text = strText;
  int end = 0;
  while (end < kTipShownLength && text[end] != '\0') {
    // Steps by characters of the ANSI code page. If a two-byte character would begin on the last
    // byte allowed, it is left out, not split.
    const char* next = ::CharNextExA(CP_ACP, text + end, 0);
    const int step = static_cast<int>(next - (text + end));
    // A step of zero would repeat the loop for ever, so it ends the cut as well.
    if (step <= 0 || end + step > kTipShownLength) break;
    end += step;
  }
  return strText.Left(end) + "....";
}

void CCanvasViewWnd::UpdateDataTip(const CString& strText, int bWrap) {
  if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr) return;
  if (strText.IsEmpty()) {
    HideTip();
    return;
  }
  // A width of 400 lets the tip break into lines; -1 keeps it on one line.
  m_pToolTip->SendMessage(TTM_SETMAXTIPWIDTH, 0, bWrap ? 400 : -1);
  // Asks for 60 seconds on screen, so longer data can be read.
  m_pToolTip->SetDelayTime(TTDT_AUTOPOP, 60000);
  m_strTipText = MakeTipText(strText);
  m_pToolTip->UpdateTipText(m_strTipText, this);
}

void CCanvasViewWnd::HideTip() {
  if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr) return;
  // Visibility and place are read before Pop, because afterwards the tip is already hidden.
  const bool shown = m_pToolTip->IsWindowVisible() != FALSE;
  CRect area;
  m_pToolTip->GetWindowRect(&area);
  m_strTipText.Empty();
  m_pToolTip->UpdateTipText("", this);
  m_pToolTip->Pop();
  // In this mode the area the tip covered is repainted at once.
  if (shown && legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == kUsageRepaintUnderTip) {
    ScreenToClient(&area);
    InvalidateRect(&area, TRUE);
    UpdateWindow();
  }
}

// Runs from the timer, so the pointer is read afresh instead of using the last mouse message.
void CCanvasViewWnd::ShowTipAtCursor() {
  if (!HasLiveCanvas()) return;
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  CDrawObject* under = m_pCanvas->FindObjectAtPoint(point.x, point.y, 1);
  CString lineText;
  bool priceLine = false;
  // A price line under the pointer brings its own text, which later replaces the data tip.
  if (under && under->GetObjectKind() == kPriceLineKind) {
    if (auto* line = dynamic_cast<CPriceLine*>(under)) {
      int lines = 0;
      line->GetTipText(&lineText, &lines);
      priceLine = true;
    }
  } else if (CDrawObject* selected = m_pCanvas->GetSelectObject()) {
    const int kind = selected->GetObjectKind();
    auto* tool = dynamic_cast<CHelpTool*>(selected);
    // A selected line tool that keeps its own tip buffer suppresses the data tip, so the two do
    // not compete.
    if (tool && kind >= kFirstLineTool && kind <= kLastLineTool && tool->HasTipBuffer()) return;
  }
  if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr) {
    // Tries again if creating the tip failed earlier or its window has gone. Deleting a null
    // pointer is harmless.
    delete m_pToolTip;
    m_pToolTip = new CChartToolTip;
    if (!m_pToolTip->Create(this)) {
      delete m_pToolTip;
      m_pToolTip = nullptr;
      return;
    }
    m_pToolTip->AddTool(this, "");
  }
  // Raises the tip above other windows without giving it the focus.
  m_pToolTip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  CString text;
  const int wrap = m_pCanvas->GetDataTipAt(point.x, point.y, &text);
  if (priceLine) text = lineText;
  if (text.IsEmpty()) {
    HideTip();
    return;
  }
  // Price line texts are allowed to wrap in any case, data tips only when they report more than
  // one line.
  UpdateDataTip(text, priceLine || wrap > 1 ? 1 : 0);
}

void CCanvasViewWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTipTimer) {
    // Windows timers repeat, so this one is stopped to give a single tip after each rest of the
    // mouse.
    KillTimer(kTipTimer);
    ShowTipAtCursor();
    return;
  }
  CCanvasViewWndBase::OnTimer(nIDEvent);
}

// ---- Commands ----------------------------------------------------------------------------------

int CCanvasViewWnd::GetCommandState(UINT nID) const {
  // Answers 1 for allowed, 0 for known but disabled and -1 for a command that is not the view's.
  // OnCmdMsg and OnCommand pass a -1 on to their base class. Without a live canvas the view is
  // never busy.
  const bool busy = HasLiveCanvas() && (m_pCanvas->GetResponseWaitMode() != 0 || m_pCanvas->HasSimOptCalc());
  switch (nID) {
    case ID_VIEW_ZOOM:
      return m_pSplitter && m_pSplitter->GetViewCount() > 1 ? 1 : 0;
    case ID_VIEW_CLOSE_AREA:
    case 59394:
      // Closing needs a canvas that is idle, and neither the host's flags for the view nor the
      // canvas's own may forbid it.
      return !IsEmbeddedMode(GetFrameSplitMode()) && (m_uLimitFlags & kHostNoCaptionButtons) == 0 && m_pCanvas &&
                     !busy && (m_pCanvas->GetLimitAbility() & kHostNoDockOrMenu) == 0
                 ? 1
                 : 0;
    case ID_VIEW_ENTER_ITEM:
      return !busy ? 1 : 0;
    case ID_VIEW_APPLY_ITEM:
      // The library usage without item drop switches this command off, just as OnContextMenu greys
      // its menu entry.
      if (legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == kUsageNoItemDrop) return 0;
      return !busy ? 1 : 0;
    case ID_VIEW_CHANGE_MAIN:
      return !busy ? 1 : 0;
    case ID_VIEW_BAR_COUNT:
    case ID_VIEW_HELP:
    case ID_STRATEGY_STATE:
    case ID_STRATEGY_DELETE:
      return 1;
    default:
      return -1;
  }
}

BOOL CCanvasViewWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // A handler info pointer means that MFC is only asking who would handle the command, so nothing
  // may be run then.
  if (pHandlerInfo == nullptr && (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) || nCode == CN_COMMAND)) {
    const int state = GetCommandState(nID);
    // Entering an item is the frame's; the view only says whether it may happen.
    if (state >= 0 && !(nID == ID_VIEW_ENTER_ITEM && nCode == CN_COMMAND)) {
      if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
        auto* ui = static_cast<CCmdUI*>(pExtra);
        ui->Enable(state);
        // The code edit sits in the frame's tool bar, outside this view's routing, so it is
        // switched here along with the command.
        if (nID == ID_VIEW_ENTER_ITEM)
          if (CStratlabChart* frame = GetChartFrame(); frame && frame->GetTopToolBar())
            if (CWnd* edit = frame->GetTopToolBar()->GetDlgItem(ID_VIEW_ENTER_ITEM)) edit->EnableWindow(state);
      } else if (state) {
        RunCommand(nID);
      }
      // A disabled command is reported as handled as well, so it does not travel on to another
      // target that might run it.
      return TRUE;
    }
  }
  return CCanvasViewWndBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CCanvasViewWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Some commands belong to the canvas and are passed down with both parameters unchanged. They
  // count as handled even if there is no live canvas.
  const UINT id = LOWORD(wParam);
  // The auto-scroll button's speed menu.
  if (id >= 33059 && id <= 33066) {
    if (HasLiveCanvas()) m_pCanvas->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  switch (id) {
    case ID_VIEW_BAR_COUNT:
      // Only Enter in the edit (and the menu) count; its other notifications do not.
      if (HIWORD(wParam) != 0 && HIWORD(wParam) != BN_CLICKED) return CWnd::OnCommand(wParam, lParam);
      RunCommand(id);
      return TRUE;
    case ID_SCROLL_FEWER_BARS:
    case ID_SCROLL_MORE_BARS:
    case ID_SCROLL_ZOOM:
    case ID_SCROLL_ZOOM_BACK:
      if (HasLiveCanvas()) m_pCanvas->SendMessage(WM_COMMAND, wParam, lParam);
      return TRUE;
    default:
      break;
  }
  if (GetCommandState(id) >= 0) {
    // A disabled command stops here without effect. Unknown ones go to the base class.
    if (GetCommandState(id) > 0) RunCommand(id);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

void CCanvasViewWnd::RunCommand(UINT nID) {
  switch (nID) {
    case ID_STRATEGY_STATE:
    case ID_STRATEGY_DELETE: {
      // The host can block the caption buttons, so the click is checked here; GetCommandState
      // answers 1 for both in every case.
      if (m_pCaptionPane == nullptr || (m_uLimitFlags & kHostNoCaptionButtons) || !HasLiveCanvas()) return;
      CStock* mainStock = m_pCanvas->GetMainStock();
      CSystem* strategy = mainStock ? mainStock->GetSystemChart() : nullptr;
      if (strategy == nullptr) return;
      // The two canvas commands take no argument, so the strategy is selected first to be what
      // they act on.
      m_pCanvas->SetSelectObject(strategy);
      if (nID == ID_STRATEGY_STATE)
        m_pCanvas->OnCommandSystemSetting();
      else
        m_pCanvas->OnCommandDeleteFormula();
      // If the strategy has been deleted, this hides the buttons at once without waiting for a
      // paint.
      UpdateCaption();
      return;
    }
    case ID_VIEW_ZOOM:
      ToggleZoom();
      return;
    case ID_VIEW_CLOSE_AREA:
      // A maximised view is not closed; the zoom has to be undone first.
      if (IsMaximized()) return;
      if (m_pCanvas) {
        m_pCanvas->OnCommandCloseArea();
      } else if (m_pSplitter && m_pSplitter->GetViewCount() > 1) {
        // An empty view has no canvas to carry out the close, so it destroys its own window, but
        // never the last view in the splitter.
        DestroyWindow();
      }
      return;
    case ID_VIEW_BAR_COUNT: {
      CWnd* edit = m_pScrollBar ? m_pScrollBar->GetCompanion(ID_SCROLL_BAR_COUNT) : nullptr;
      if (edit == nullptr || edit->GetSafeHwnd() == nullptr) return;
      CString text;
      edit->GetWindowText(text);
      // Text that does not start with a number is passed on as 0.
      if (m_pCanvas) m_pCanvas->SetVisibleBarCount(std::atoi(text));
      // Selects the whole number, so the next typing replaces it.
      edit->SendMessage(EM_SETSEL, 0, -1);
      return;
    }
    case ID_VIEW_APPLY_ITEM:
      // Null as the code makes NewCanvas ask the host. The first argument, 0 here and 1 for
      // changing the main item, is the mode the canvas receives.
      NewCanvas(0, 0, nullptr);
      return;
    case ID_VIEW_CHANGE_MAIN:
      NewCanvas(1, 0, nullptr);
      return;
    case ID_VIEW_HELP:
      OpenHelpTopic("Canvas");
      return;
    default:
      return;
  }
}

LRESULT CCanvasViewWnd::OnCommandHelp(WPARAM, LPARAM) {
  OpenHelpTopic("Canvas");
  return TRUE;
}

LRESULT CCanvasViewWnd::OnMessage2024(WPARAM, LPARAM) {
  // Without a canvas the message is answered with 1 here; otherwise the canvas's own answer is
  // returned.
  if (!HasLiveCanvas()) return 1;
  return m_pCanvas->SendMessage(2024, 0, 0);
}

// Switches between this view alone and all views. The frame's layout is recalculated after the
// splitter has changed, and the redraw follows once the sizes are final.
void CCanvasViewWnd::ToggleZoom() {
  CChartSplitter* splitter = GetSplitter();
  CStratlabChart* frame = GetChartFrame();
  if (splitter == nullptr || frame == nullptr) return;
  CObList* canvases = frame->GetCanvasList();
  auto forEachCanvas = [canvases](auto&& action) {
    for (POSITION pos = canvases->GetHeadPosition(); pos;) action(static_cast<CCanvas*>(canvases->GetNext(pos)));
  };
  if (IsMaximized()) {
    // The second argument is the reverse of what one might expect: 1 goes back to all views, 0
    // below maximises.
    splitter->MaximizeView(this, 1);
    forEachCanvas([](CCanvas* canvas) {
      if (canvas->HasSimOptCalc()) canvas->ShowOptimizeProgress();
    });
    static_cast<CFrameWnd*>(frame)->RecalcLayout();
    frame->RedrawAllCanvas(0);
  } else {
    // All progress windows are closed before the views change size. Afterwards only the canvas in
    // the maximised view gets its own back.
    forEachCanvas([](CCanvas* canvas) { canvas->CloseOptimizeProgress(); });
    splitter->MaximizeView(this, 0);
    forEachCanvas([](CCanvas* canvas) {
      CCanvasViewWnd* view = canvas->GetViewWnd();
      if (view && view->IsMaximized() && canvas->HasSimOptCalc()) canvas->ShowOptimizeProgress();
    });
    static_cast<CFrameWnd*>(frame)->RecalcLayout();
    // Only this view can be seen now, so its canvas is the only one redrawn. Going back needs all
    // of them.
    if (HasLiveCanvas()) m_pCanvas->RedrawAll();
  }
  if (m_pScrollBar && m_pScrollBar->GetSafeHwnd()) {
    // Set from the state actually reached, not flipped, so the button stays right if the splitter
    // refused.
    m_pScrollBar->SetToggleState(static_cast<BYTE>(IsMaximized() ? 1 : 0));
    m_pScrollBar->RedrawAll();
  }
  splitter->Invalidate();
}

// ---- Context menu ------------------------------------------------------------------------------

UINT CCanvasViewWnd::TrackViewMenu(CMenu* pPopup, CPoint ptScreen) {
  // With TPM_RETURNCMD the chosen command is returned instead of being sent, and 0 means the menu
  // was dismissed.
  return pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, ptScreen.x, ptScreen.y, this);
}

void CCanvasViewWnd::OnContextMenu(CWnd*, CPoint point) {
  if (IsEmbeddedMode(GetFrameSplitMode()) || (m_uLimitFlags & kHostNoDockOrMenu)) return;
  // No menu while a response is awaited, since its commands could change the canvas underneath.
  if (m_pCanvas && m_pCanvas->GetResponseWaitMode() != 0) return;
  CMenu menu;
  if (!CCanvas::LoadKitMenu(menu, "CANVAS_FLOAT_MENU")) return;
  CMenu* popup = menu.GetSubMenu(kViewMenuPopup);
  if (popup == nullptr) return;
  popup->DeleteMenu(ID_VIEW_HELP, MF_BYCOMMAND);
  if (legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == kUsageNoItemDrop)
    popup->EnableMenuItem(ID_VIEW_APPLY_ITEM, MF_BYCOMMAND | MF_GRAYED);
  // Windows passes -1, -1 when the menu is opened from the keyboard. It then appears at the view's
  // upper left corner.
  if (point.x == -1 && point.y == -1) {
    point = CPoint(0, 0);
    ClientToScreen(&point);
  }
  const UINT chosen = TrackViewMenu(popup, point);
  // Sent as a normal command, so it passes the same state checks as one from a button.
  if (chosen != 0) SendMessage(WM_COMMAND, chosen, 0);
}

// ---- The layout record -------------------------------------------------------------------------

void CCanvasViewWnd::SerializeView(CArchive& ar, CCanvasViewWndBase** ppMaximized) {
  // The record is a flag, the chart form if the flag is 1, and then the base class's part. Writing
  // and reading must keep this order.
  if (ar.IsStoring()) {
    // A canvas without a main series is stored as an empty view.
    const int withCanvas = m_pCanvas && m_pCanvas->GetMainStock() ? 1 : 0;
    ar << withCanvas;
    if (withCanvas) m_pCanvas->SerializeChartForm(ar, nullptr, CCanvas::FORM_CHART);
  } else {
    int withCanvas = 0;
    ar >> withCanvas;
    if (withCanvas == 1) {
      CStratlabChart* frame = GetChartFrame();
      // Without a frame the form cannot be read past, and everything after it would be misread, so
      // loading stops with an exception.
      if (frame == nullptr) AfxThrowArchiveException(CArchiveException::genericException);
      CCanvas* canvas = frame->CreateCanvasInView(this, 1, GetViewIndex());
      if (canvas == nullptr) AfxThrowArchiveException(CArchiveException::genericException);
      canvas->SerializeChartForm(ar, nullptr, CCanvas::FORM_CHART);
      AttachCanvas(canvas);
      // AttachCanvas returns early if creation had already linked this canvas, so the border mode
      // just read from the record is applied here too.
      SetBorderMode(canvas->GetCanvasPropertyP()->etc.HScrollViewMode);
    } else if (withCanvas != 0) {
      // Only 0 and 1 are ever written. Another value means the data is not such a record.
      AfxThrowArchiveException(CArchiveException::badSchema);
    }
  }
  CCanvasViewWndBase::SerializeView(ar, ppMaximized);
}
