// The chart frame: creation, layout, the shared bitmap, canvases and views, commands and the
// drawing-tool state.
#include <cstring>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_property.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "stratlab/canvas/chart_toolbar_context.h"
#include "legacykit.h"
#include "stratlab/shell/formulanotify.h"
#include "stratlab/shell/formularegistry.h"
#include "stratlab/shell/pending_items.h"
#include "stratlab/shell/process_state.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/shell/syntheticchart.h"
#include "stratlab/shell/toolbars/toptoolbar.h"
#include "stratlab/tools/toolbarsetup/toolbarsetup.h"
#include "widgetlegacy/common.h"
#include "widgetlegacy/dialogs.h"

IMPLEMENT_DYNCREATE(CStratlabChart, CFrameWnd)

namespace {

constexpr UINT kIdleTimer = 867;
constexpr UINT kSplitterId = 3038;
constexpr UINT kTitleString = 62503;  // "图表|模拟"
constexpr UINT kStringMaximisedNoNewView = 62648;

enum : UINT {
  WM_CHART_TO_ACTIVE_VIEW = WM_CANVAS_SET_OBJECT_COLOR,
  WM_CHART_ACTIVATE_CANVAS = 1549,
  WM_CHART_4546 = 4546,
  WM_VIEW_IDLE_UPDATE = 874,
};

enum : UINT {
  ID_NEW_CANVAS_VIEW = 8076,
  ID_CLOSE_CANVAS = 8074,
  ID_SHORTCUT_BAR = 8258,
  ID_APPLY_TO_ALL = 33040,
  ID_PLAIN_POINTER = 30001,
  ID_LINE_TOOL = 8132,
};

// The keyboard-protection launcher of the process, started by the first frame when the
// library is in the program folder.
widgetlegacy::CKDefenseLancher* g_pDefenseLauncher = nullptr;

CString ProgramFolderFile(LPCSTR lpszName) {
  char path[MAX_PATH] = {};
  DWORD n = ::GetModuleFileName(nullptr, path, MAX_PATH);
  CString folder(path, static_cast<int>(n));
  int slash = std::max(folder.ReverseFind('\\'), folder.ReverseFind('/'));
  folder = slash >= 0 ? folder.Left(slash + 1) : CString(".\\");
  return folder + lpszName;
}

void StartKeyboardProtection() {
  if (g_pDefenseLauncher) return;
  if (::GetFileAttributesA(ProgramFolderFile("kdfapi2.dll")) == INVALID_FILE_ATTRIBUTES) return;
  auto* launcher = new widgetlegacy::CKDefenseLancher;
  if (!launcher->Init(false) || !launcher->kdfAutoStart()) {
    delete launcher;
    return;
  }
  g_pDefenseLauncher = launcher;
  widgetlegacy::SetKDefenseLauncherForEdit(launcher);
}

}  // namespace

BEGIN_MESSAGE_MAP(CStratlabChart, CFrameWnd)
  ON_WM_SIZE()
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CStratlabChart::OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_CANVAS_TRADE_SETTING, &CStratlabChart::OnPassToCanvases)
  ON_MESSAGE(WM_CANVAS_FRAME_NOTIFY, &CStratlabChart::OnCanvasClose)
  ON_MESSAGE(WM_CHART_TO_ACTIVE_VIEW, &CStratlabChart::OnPassToActiveCanvas)
  ON_MESSAGE(WM_CHART_ACTIVATE_CANVAS, &CStratlabChart::OnActivateFromStatusBar)
  ON_MESSAGE(WM_CHART_4546, &CStratlabChart::OnAnswerOne)
  ON_MESSAGE(WM_CHART_2024, &CStratlabChart::OnChartMessage2024)
  ON_MESSAGE(WM_CHART_4124, &CStratlabChart::OnAnswerOne)
  ON_MESSAGE(WM_DROPDOWN_CURITEM, &CStratlabChart::OnAnswerZero)
  ON_MESSAGE(WM_DROPDOWN_ENABLE30006, &CStratlabChart::OnCanTradeSimulation)
  ON_MESSAGE(WM_DROPDOWN_ENABLE30005, &CStratlabChart::OnNotOptimising)
  ON_COMMAND(ID_SHORTCUT_BAR, &CStratlabChart::OnShortCutBar)
  ON_UPDATE_COMMAND_UI(ID_SHORTCUT_BAR, &CStratlabChart::OnUpdateAlwaysEnabled)
  ON_COMMAND(ID_NEW_CANVAS_VIEW, &CStratlabChart::OnNewCanvasView)
  ON_UPDATE_COMMAND_UI(ID_NEW_CANVAS_VIEW, &CStratlabChart::OnUpdateNewCanvasView)
  ON_COMMAND_RANGE(8107, 8108, &CStratlabChart::OnReportCommand)
  ON_COMMAND_RANGE(8251, 8253, &CStratlabChart::OnReportCommand)
  ON_COMMAND(8052, &CStratlabChart::OnHandledAsDone)
  ON_COMMAND(CStratlabChart::kCommandRemoveFormulas, &CStratlabChart::OnRemoveFormulas)
  ON_COMMAND(30002, &CStratlabChart::OnHandledAsDone)
  ON_COMMAND(ID_LINE_TOOL, &CStratlabChart::OnHandledAsDone)
  ON_UPDATE_COMMAND_UI(ID_LINE_TOOL, &CStratlabChart::OnUpdateLineTool)
  ON_COMMAND(30005, &CStratlabChart::OnOpenChartData)
  ON_COMMAND(30006, &CStratlabChart::OnSaveChartData)
  ON_COMMAND(11291, &CStratlabChart::OnSaveChartData)
  ON_COMMAND_EX_RANGE(30001, 30079, &CStratlabChart::OnAssistTool)
  ON_UPDATE_COMMAND_UI_RANGE(30001, 30079, &CStratlabChart::OnUpdateAssistTool)
  ON_COMMAND_EX_RANGE(33049, 33070, &CStratlabChart::OnAssistTool)
  ON_UPDATE_COMMAND_UI_RANGE(33049, 33070, &CStratlabChart::OnUpdateAssistTool)
  ON_COMMAND_RANGE(33077, 33079, &CStratlabChart::OnPointTracking)
  ON_UPDATE_COMMAND_UI_RANGE(33077, 33079, &CStratlabChart::OnUpdatePointTracking)
  ON_COMMAND(ID_APPLY_TO_ALL, &CStratlabChart::OnApplyToAll)
  ON_UPDATE_COMMAND_UI(ID_APPLY_TO_ALL, &CStratlabChart::OnUpdateApplyToAll)
  ON_COMMAND(ID_CLOSE_CANVAS, &CStratlabChart::OnCloseCanvas)
  ON_COMMAND(32961, &CStratlabChart::OnSaveSplitForm)
  ON_COMMAND(8086, &CStratlabChart::OnSplitFormMenu)
  ON_COMMAND_RANGE(33047, 33048, &CStratlabChart::OnChartFormMenu)
  ON_COMMAND_RANGE(50000, 51000, &CStratlabChart::OnLoadListedSplitForm)
  ON_COMMAND_RANGE(60000, 61000, &CStratlabChart::OnApplyListedChartForm)
  ON_COMMAND(32999, &CStratlabChart::OnSwitchAssistSet)
  ON_UPDATE_COMMAND_UI(32999, &CStratlabChart::OnUpdateAlwaysEnabled)
  ON_COMMAND(33000, &CStratlabChart::OnAssistBarSetup)
  ON_UPDATE_COMMAND_UI(33000, &CStratlabChart::OnUpdateAssistBarSetup)
END_MESSAGE_MAP()

namespace proc = stratlab::process;

// ---- Construction ---------------------------------------------------------------------------

CStratlabChart::CStratlabChart()
    : m_pActiveView(nullptr),
      m_hHostBarWnd(nullptr),
      m_nLoaded(1),
      m_nMinBitmapWidth(0),
      m_nMinBitmapHeight(0),
      m_nBitmapWidth(0),
      m_nBitmapHeight(0),
      m_pSharedBitmap(nullptr),
      m_nChartMode(0),
      m_nAssistToolKind(0),
      m_nToolFromAssistBar(0),
      m_nWithToolBar(0),
      m_nStrategyPending(0),
      m_pDefaultChartProperty(nullptr),
      m_pDefaultCanvasProperty(nullptr),
      m_pHost(nullptr),
      m_nNoRequest(0),
      m_nScrollExtMode(0),
      m_nWholeTick(0),
      m_nAssistBarShown(0),
      m_nAssistBarRelayout(0),
      m_nAssistBarMode(GetAssistTBDisplayKind() ? 1 : 0),
      m_nApplyToAll(0),
      m_nShortCutBarShown(1),
      m_llTrackedTime(0),
      m_nRejectedUpdates(0) {
  const bool first = proc::FrameCount() == 0;
  ++proc::FrameCount();
  if (first && legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 2) StartKeyboardProtection();
  if (!proc::Log().closed) proc::OpenUpdateLog(this);
}

CStratlabChart::~CStratlabChart() {
  delete m_pToolbarContext;
  DestroyBars();
  FreePendingLists();
  CPtrArray& frames = proc::FrameList();
  for (INT_PTR i = frames.GetSize() - 1; i >= 0; --i)
    if (frames[i] == this) frames.RemoveAt(i);
  if (--proc::FrameCount() == 0) {
    EndTracking();
    proc::CloseUpdateLog();
    stratlab::registry::Clear();
  }
  if (proc::Log().owner == this) proc::Log().owner = nullptr;
}

CPtrArray& CStratlabChart::GetFrameList() { return proc::FrameList(); }
int CStratlabChart::GetFrameCount() { return proc::FrameCount(); }

BOOL CStratlabChart::Create(const CHART_CREATE_INFO& info) {
  if (info.hParent == nullptr || !::IsWindow(info.hParent) || GetSafeHwnd()) return FALSE;
  m_pHost = info.host;
  SetChartMode(info.mode);
  if (IsWindowMode()) {
    m_nWithToolBar = info.withToolBar;
    if (legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 0) {
      m_nMinBitmapWidth = ::GetSystemMetrics(SM_CXSCREEN);
      m_nMinBitmapHeight = ::GetSystemMetrics(SM_CYSCREEN);
    }
  }
  CWnd* parent = CWnd::FromHandle(info.hParent);
  parent->ModifyStyle(0, WS_CLIPCHILDREN);
  if (!CFrameWnd::Create(nullptr, nullptr, 0x52000000, info.rect, parent)) return FALSE;
  if (IsWindowMode()) proc::FrameList().Add(this);
  stratlab::CreateFormulaNotify();  // the first frame of the process lists the process
  RecalcLayout();
  return TRUE;
}

void CStratlabChart::SetChartMode(int nMode) {
  m_nChartMode = nMode >= 0 && nMode <= 4 ? nMode : 0;
}

BOOL CStratlabChart::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  cs.dwExStyle &= ~0x200L;  // no client edge
  return TRUE;
}

int CStratlabChart::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  ModifyStyle(0, WS_CLIPCHILDREN);
  BringWindowToTop();
  m_hHostBarWnd = m_pHost ? m_pHost->TivGetMainWindow() : nullptr;
  if (!m_Splitter.CreateLayout(CRect(0, 0, 0, 0), this, kSplitterId)) return -1;
  // The top tool bar, the status bar and the drawing-tool bar.
  CreateBars();
  CreateAssistBar();
  UpdateTitle();
  ResizeSharedBitmap(m_nMinBitmapWidth, m_nMinBitmapHeight);
  if (CCanvasViewWnd* view = m_Splitter.NewCanvasViewWnd()) {
    m_Splitter.SplitView(view, kSplitRight);
    SetActiveCanvas(view, TRUE);
  }
  SetTimer(kIdleTimer, 300, nullptr);
  FillHostSettings();
  return 0;
}

void CStratlabChart::OnDestroy() {
  StopAllOptimization();  // the workers use the canvases until they end
  KillTimer(kIdleTimer);
  delete m_pSharedBitmap;
  m_pSharedBitmap = nullptr;
  m_nBitmapWidth = m_nBitmapHeight = 0;
  while (!m_CanvasList.IsEmpty()) {
    auto* canvas = static_cast<CCanvas*>(m_CanvasList.RemoveHead());
    if (CCanvasViewWnd* view = canvas->GetViewWnd()) view->AttachCanvas(nullptr);
    if (canvas->GetSafeHwnd()) canvas->DestroyWindow();
    delete canvas;
  }
  m_pActiveView = nullptr;
  m_Splitter.DestroyViews();
  if (m_Splitter.GetSafeHwnd()) m_Splitter.DestroyWindow();
  DestroyAssistBar();
  CFrameWnd::OnDestroy();
}

void CStratlabChart::FillHostSettings() { proc::FillHostSettings(m_pHost); }

int CStratlabChart::IsRegisteredObjectId(int nId) const {
  // The values of the host's query-102 list, kept as the time-zone list.
  for (const proc::TimeZoneEntry& entry : proc::TimeZones())
    if (entry.value == nId) return 1;
  return 0;
}

void CStratlabChart::FreePendingLists() {
  for (INT_PTR i = 0; i < m_PendingFormulas.GetSize(); ++i)
    delete static_cast<stratlab::PendingFormula*>(m_PendingFormulas[i]);
  m_PendingFormulas.RemoveAll();
  for (INT_PTR i = 0; i < m_PendingRefCodes.GetSize(); ++i)
    delete static_cast<stratlab::PendingReference*>(m_PendingRefCodes[i]);
  m_PendingRefCodes.RemoveAll();
  for (INT_PTR i = 0; i < m_DataBlocks.GetSize(); ++i) delete[] static_cast<char*>(m_DataBlocks[i]);
  m_DataBlocks.RemoveAll();
  FreeYAxisSplits();
  delete m_pDefaultChartProperty;
  m_pDefaultChartProperty = nullptr;
  delete m_pDefaultCanvasProperty;
  m_pDefaultCanvasProperty = nullptr;
  m_nStrategyPending = 0;
}

// ---- Layout and the shared bitmap -------------------------------------------------------------

void CStratlabChart::OnSize(UINT nType, int cx, int cy) {
  CFrameWnd::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CStratlabChart::RecalcLayout(BOOL) {
  if (GetSafeHwnd() == nullptr || m_Splitter.GetSafeHwnd() == nullptr) return;
  CRect area;
  GetClientRect(&area);
  LayoutBars(area);
  if (m_hHostBarWnd && ::IsWindow(m_hHostBarWnd)) {
    CRect bar;
    ::GetWindowRect(m_hHostBarWnd, &bar);
    const int height = bar.Height();
    CRect place(area.left, area.top, area.right, area.top + height);
    if (::GetWindowThreadProcessId(m_hHostBarWnd, nullptr) == ::GetCurrentThreadId()) {
      ::SetWindowPos(m_hHostBarWnd, nullptr, place.left, place.top, place.Width(), place.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (m_pHost) {
      struct {
        HWND hWnd;
        RECT rect;
      } request{m_hHostBarWnd, place};
      m_pHost->TivSetEXTAction(3, &request);
    }
    area.top = std::min(area.bottom, area.top + height);
  }
  LayoutAssistBar(area);
  ResizeSharedBitmap(area.Width(), area.Height());
  m_Splitter.MoveWindow(&area, TRUE);
  // The splitter leaves a maximised view alone when it is resized.
  if (m_Splitter.IsViewMaximised()) m_Splitter.MoveMaximizedView(CRect(0, 0, area.Width(), area.Height()));
  if (m_Splitter.IsSideWindowShown()) m_Splitter.LayoutSideWindow();
}

CSize CStratlabChart::SharedBitmapSizeFor(BOOL bWindowMode, CSize minimum, CSize request) {
  if (!bWindowMode) return request;
  CSize size;
  // At or below the smallest width the bitmap keeps the smallest width, as for the height.
  size.cx = request.cx > minimum.cx ? minimum.cx + 200 * ((request.cx - minimum.cx) / 200 + 1) : minimum.cx;
  size.cy = request.cy > minimum.cy ? minimum.cy + 100 * ((request.cy - minimum.cy) / 100 + 1) : minimum.cy;
  return size;
}

void CStratlabChart::ResizeSharedBitmap(int nWidth, int nHeight) {
  const CSize size =
      SharedBitmapSizeFor(IsWindowMode(), CSize(m_nMinBitmapWidth, m_nMinBitmapHeight), CSize(nWidth, nHeight));
  if (m_pSharedBitmap && size.cx == m_nBitmapWidth && size.cy == m_nBitmapHeight) return;
  if (size.cx <= 0 || size.cy <= 0) return;
  CClientDC screen(nullptr);
  auto* bitmap = new CBitmap;
  if (!bitmap->CreateCompatibleBitmap(&screen, size.cx, size.cy)) {
    delete bitmap;
    return;
  }
  CDC fill;
  if (fill.CreateCompatibleDC(&screen)) {
    CBitmap* old = fill.SelectObject(bitmap);
    fill.FillSolidRect(0, 0, std::min<int>(size.cx, ::GetSystemMetrics(SM_CXSCREEN)),
                       std::min<int>(size.cy, ::GetSystemMetrics(SM_CYSCREEN)), ::GetSysColor(COLOR_WINDOW));
    fill.SelectObject(old);
  }
  delete m_pSharedBitmap;
  m_pSharedBitmap = bitmap;
  m_nBitmapWidth = size.cx;
  m_nBitmapHeight = size.cy;
}

CBitmap* CStratlabChart::GetSharedBitmap(CCanvasViewWnd* pView, CPoint& offset) {
  // The bitmap covers the canvas area, so positions are taken inside the splitter: above it
  // the host's bar takes its own rows of the frame.
  offset = CPoint(0, 0);
  if (pView && pView->GetSafeHwnd() && m_Splitter.GetSafeHwnd()) {
    pView->ClientToScreen(&offset);
    m_Splitter.ScreenToClient(&offset);
    offset.x = std::abs(offset.x);
    offset.y = std::abs(offset.y);
  }
  return m_pSharedBitmap;
}

BOOL CStratlabChart::OnEraseBkgnd(CDC*) { return TRUE; }

// ---- Idle updates and the title -----------------------------------------------------------

void CStratlabChart::OnTimer(UINT_PTR nIDEvent) {
  CFrameWnd::OnTimer(nIDEvent);
  if (nIDEvent == kIdleTimer) {
    SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, 1, 0, TRUE, TRUE);
  }
}

// The idle timer sends wParam 1 (disable items without a handler), as the framework's idle
// processing does.
LRESULT CStratlabChart::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  if (wParam != 1) return 0;
  CPtrList views;
  m_Splitter.CollectViews(views);
  for (POSITION pos = views.GetHeadPosition(); pos;) {
    auto* view = static_cast<CCanvasViewWnd*>(views.GetNext(pos));
    if (view->GetSafeHwnd()) view->SendMessage(WM_VIEW_IDLE_UPDATE, 0, 0);
  }
  UpdateBarStates();
  UpdateTitle();
  return 0;
}

CString CStratlabChart::MakeTitle() const {
  if (CCanvas* canvas = GetActiveCanvas(); canvas && !canvas->GetTitleText().IsEmpty()) return canvas->GetTitleText();
  const CString parts = widgetlegacy::LoadKitString(kTitleString);
  int mode = m_nChartMode;
  if (CCanvas* canvas = GetActiveCanvas(); canvas && canvas->GetFrame()) mode = canvas->GetFrame()->GetChartMode();
  int part = mode == CHARTMODE_SIMULATION ? 1 : 0;
  if (legacykit::TIV_AFX_DATA::GetData().nProcessMode == 3) part = 0;
  return legacykit::ConvertStringTable(parts, part);
}

void CStratlabChart::UpdateTitle() {
  if (GetSafeHwnd() == nullptr) return;
  const CString title = MakeTitle();
  CString now;
  GetWindowText(now);
  if (now.CompareNoCase(title) != 0) SetWindowText(title);
}

// ---- Canvases and views ---------------------------------------------------------------------

CCanvas* CStratlabChart::NewCanvasObject() { return new CCanvas; }

CCanvas* CStratlabChart::GetActiveCanvas() const {
  return m_pActiveView && m_pActiveView->GetSafeHwnd() ? m_pActiveView->GetCanvas() : nullptr;
}

CCanvas* CStratlabChart::CreateCanvas(int nPosition, int nId) {
  // The active view shows the new canvas when it shows none; otherwise the canvas waits for a
  // view (the status bar lists it).
  CCanvasViewWnd* view = m_pActiveView && m_pActiveView->GetCanvas() == nullptr ? m_pActiveView : nullptr;
  return CreateCanvasInView(view, nPosition, nId);
}

CCanvas* CStratlabChart::CreateCanvasInView(CCanvasViewWnd* pView, int nPosition, int nId) {
  CCanvas* canvas = NewCanvasObject();
  try {
    if (!canvas->CreateWnd(pView ? static_cast<CWnd*>(pView) : static_cast<CWnd*>(this), this, m_pHost)) {
      delete canvas;
      return nullptr;
    }
  } catch (...) {
    delete canvas;
    throw;
  }
  if (nPosition == -1) {
    m_CanvasList.AddHead(canvas);
  } else if (nPosition == 1) {
    m_CanvasList.AddTail(canvas);
  } else {
    POSITION before = nullptr;
    for (POSITION pos = m_CanvasList.GetHeadPosition(); pos && before == nullptr;) {
      POSITION at = pos;
      auto* other = static_cast<CCanvas*>(m_CanvasList.GetNext(pos));
      CCanvasViewWnd* otherView = other->GetViewWnd();
      if (otherView && otherView->GetViewIndex() > nId) before = at;
    }
    if (before) m_CanvasList.InsertBefore(before, canvas);
    else m_CanvasList.AddTail(canvas);
  }
  if (pView) pView->AttachCanvas(canvas);
  RebuildCanvasStrip();
  return canvas;
}

void CStratlabChart::RemoveCanvas(CCanvas* pCanvas, BOOL bDestroyView) {
  if (pCanvas == nullptr) return;
  if (POSITION pos = m_CanvasList.Find(pCanvas)) m_CanvasList.RemoveAt(pos);
  CCanvasViewWnd* view = pCanvas->GetViewWnd();
  if (view) view->AttachCanvas(nullptr);
  if (pCanvas->GetSafeHwnd()) pCanvas->DestroyWindow();
  delete pCanvas;
  if (view) {
    view->InvalidateAll();
    if (bDestroyView) {
      view->DestroyWindow();
      delete view;
    }
  }
  RebuildCanvasStrip();
}

void CStratlabChart::SetActiveCanvas(CCanvasViewWnd* pView, BOOL bNotifyOld) {
  if (m_pActiveView && m_pActiveView != pView && m_pActiveView->GetSafeHwnd()) {
    m_pActiveView->SetActiveState(FALSE);
    if (bNotifyOld) m_pActiveView->UpdateWindow();
  }
  m_pActiveView = pView;
  if (pView) pView->SetActiveState(TRUE);
  m_Splitter.OnActivateView(pView);
  if (CCanvas* canvas = GetActiveCanvas()) canvas->RedrawAll();
  RebuildCanvasStrip();
  UpdateTitle();
}

CCanvasViewWnd* CStratlabChart::AddCanvasView() {
  CCanvasViewWnd* view = m_Splitter.NewCanvasViewWnd();
  if (view == nullptr) return nullptr;
  m_Splitter.SplitView(view, kSplitRight);
  CreateCanvasInView(view, 0, view->GetViewIndex());
  SetActiveCanvas(view, TRUE);
  m_Splitter.Relayout();
  return view;
}

void CStratlabChart::InitNewCanvasView(CCanvasViewWnd* pView) {
  if (pView == nullptr || pView->GetSafeHwnd() == nullptr) return;
  CreateCanvasInView(pView, 0, pView->GetViewIndex());
  SetActiveCanvas(pView, TRUE);
  m_Splitter.Relayout();
}

void CStratlabChart::StartNewViewDrag(const POINT* pPress) {
  if (m_Splitter.GetSafeHwnd() == nullptr) return;
  if (m_Splitter.IsViewMaximised()) {
    legacykit::ScreenMsgBox(5, 0, this, MB_ICONINFORMATION, widgetlegacy::LoadKitString(kStringMaximisedNoNewView),
                            nullptr);
    return;
  }
  if (m_pToolbarContext == nullptr) m_pToolbarContext = new CChartToolbarContext(&m_Splitter);
  CPoint start;
  if (pPress) start = *pPress;
  else ::GetCursorPos(&start);
  if (!m_pToolbarContext->TrackNewView(start.x, start.y)) SendMessage(WM_COMMAND, ID_NEW_CANVAS_VIEW, 0);
}

void CStratlabChart::SetApplyToAll(int bAll) {
  m_nApplyToAll = bAll && m_Splitter.GetViewCount() > 1 ? 1 : 0;
}

// ---- Frame virtual operations ----------------------------------------------------------------

void CStratlabChart::RedrawAllCanvas(int nMode) {
  if (nMode != 0) return;
  for (POSITION pos = m_CanvasList.GetHeadPosition(); pos;) {
    auto* canvas = static_cast<CCanvas*>(m_CanvasList.GetNext(pos));
    canvas->RedrawAll();
    if (CCanvasViewWnd* view = canvas->GetViewWnd()) view->UpdateWindow();
  }
}

int CStratlabChart::IsAnyCanvasRecalc() {
  for (POSITION pos = m_CanvasList.GetHeadPosition(); pos;)
    if (static_cast<CCanvas*>(m_CanvasList.GetNext(pos))->GetRecalcFlag() == 1) return 1;
  return 0;
}

void CStratlabChart::BeginPrintLayout(CDC* pDC) {
  if (CCanvas* canvas = GetActiveCanvas()) canvas->BeginPrintLayout(pDC);
}

void CStratlabChart::EndPrintLayout() {
  if (CCanvas* canvas = GetActiveCanvas()) canvas->EndPrintLayout();
}

void CStratlabChart::UpdateCmdUIByData(CCmdUI* pCmdUI) {
  if (CCanvas* canvas = GetActiveCanvas()) canvas->EnableWhenDataReady(pCmdUI);
}

// ---- Messages -------------------------------------------------------------------------------

LRESULT CStratlabChart::OnPassToCanvases(WPARAM wParam, LPARAM lParam) {
  for (POSITION pos = m_CanvasList.GetHeadPosition(); pos;) {
    auto* canvas = static_cast<CCanvas*>(m_CanvasList.GetNext(pos));
    if (canvas->GetSafeHwnd()) canvas->SendMessage(WM_CANVAS_TRADE_SETTING, wParam, lParam);
  }
  return 0;
}

LRESULT CStratlabChart::OnCanvasClose(WPARAM wParam, LPARAM lParam) {
  auto* canvas = reinterpret_cast<CCanvas*>(lParam);
  if (canvas == nullptr || m_CanvasList.Find(canvas) == nullptr) return 0;
  FreePendingLists();
  CCanvasViewWnd* view = canvas->GetViewWnd();
  const BOOL destroyView = wParam != 0 && view != nullptr && m_Splitter.GetViewCount() > 1;
  RemoveCanvas(canvas, destroyView);
  if (!destroyView) ShowCodeText("", 0);
  if (m_Splitter.GetViewCount() < 2) m_nApplyToAll = 0;
  UpdateTitle();
  return 0;
}

LRESULT CStratlabChart::OnPassToActiveCanvas(WPARAM wParam, LPARAM lParam) {
  CCanvas* canvas = GetActiveCanvas();
  return canvas && canvas->GetSafeHwnd() ? canvas->SendMessage(WM_CHART_TO_ACTIVE_VIEW, wParam, lParam) : 0;
}

LRESULT CStratlabChart::OnActivateFromStatusBar(WPARAM, LPARAM lParam) {
  auto* canvas = reinterpret_cast<CCanvas*>(lParam);
  if (canvas == nullptr || m_CanvasList.Find(canvas) == nullptr) return 0;
  if (CCanvasViewWnd* view = canvas->GetViewWnd()) {
    SetActiveCanvas(view, TRUE);
    return 0;
  }
  if (m_pActiveView == nullptr) return 0;
  CCanvas* previous = m_pActiveView->GetCanvas();
  m_pActiveView->AttachCanvas(canvas);
  canvas->RedrawAll();
  if (previous && previous->GetMainStockObject() == nullptr) {
    if (POSITION pos = m_CanvasList.Find(previous)) m_CanvasList.RemoveAt(pos);
    if (previous->GetSafeHwnd()) previous->DestroyWindow();
    delete previous;
  }
  RebuildCanvasStrip();
  return 0;
}

LRESULT CStratlabChart::OnAnswerOne(WPARAM, LPARAM) { return 1; }
LRESULT CStratlabChart::OnAnswerZero(WPARAM, LPARAM) { return 0; }

LRESULT CStratlabChart::OnChartMessage2024(WPARAM wParam, LPARAM lParam) {
  CCanvas* canvas = GetActiveCanvas();
  return canvas ? canvas->OnChartMessage2024(wParam, lParam) : 0;
}

LRESULT CStratlabChart::OnCanTradeSimulation(WPARAM, LPARAM) {
  CCanvas* canvas = GetActiveCanvas();
  return m_nChartMode == CHARTMODE_SIMULATION && canvas && canvas->GetMainStockObject() && !canvas->HasSimOptCalc() ? 1 : 0;
}

LRESULT CStratlabChart::OnNotOptimising(WPARAM, LPARAM) {
  CCanvas* canvas = GetActiveCanvas();
  return canvas && !canvas->HasSimOptCalc() ? 1 : 0;
}

void CStratlabChart::ShowCodeText(LPCSTR lpszText, int nOption) {
  if (m_pHost == nullptr) return;
  // With a tool bar the text goes to the host's control on it.
  CWnd* control = m_pTopToolBar ? m_pTopToolBar->GetHostControl() : nullptr;
  const int kind = m_pTopToolBar ? static_cast<int>(reinterpret_cast<INT_PTR>(control ? control->GetSafeHwnd() : nullptr)) : 0;
  m_pHost->TivSetCodeText(kind, lpszText, nOption);
}

int CStratlabChart::RequestCodeString(LPCSTR lpszCode) {
  CString code(lpszCode ? lpszCode : "");
  code.TrimRight();
  return code.IsEmpty() ? 0 : SetCodeInfo(code, 0, 0);
}

void CStratlabChart::NotifyRequestChange(int nPeriodKind, int nPeriod, int nRequestKind, int nCount, int nStartDate,
                                         int nEndDate, int nMarketKind, int nCountUnit) {
  if (m_pTopToolBar && nPeriodKind == 1) m_pTopToolBar->SetMinutePeriod(nPeriod);
  if (m_pTopToolBar && nPeriodKind == 0) m_pTopToolBar->SetTickPeriod(nPeriod);
  if (m_pHost)
    m_pHost->TivSetRequestInfo(nPeriodKind, nPeriod, nRequestKind, nCount, nStartDate, nEndDate, nMarketKind,
                               nCountUnit);
}

void CStratlabChart::ApplyCanvasPropertyToOthers(CCanvas* pSource, BOOL bInfo, BOOL bBackground, BOOL bEtc,
                                                 BOOL bFont) {
  if (pSource == nullptr) return;
  const CANVAS_PROPERTY& from = *pSource->GetCanvasPropertyP();
  for (POSITION pos = m_CanvasList.GetHeadPosition(); pos;) {
    auto* canvas = static_cast<CCanvas*>(m_CanvasList.GetNext(pos));
    if (canvas == pSource) continue;
    CANVAS_PROPERTY to = *canvas->GetCanvasPropertyP();
    if (bInfo) to.info = from.info;
    if (bBackground) to.background = from.background;
    if (bEtc) to.etc = from.etc;
    if (bFont) to.font = from.font;
    canvas->ApplySeriesSetting(to);
  }
}

int CStratlabChart::IsTitleUsed(const CString& strTitle, const CCanvas* pCanvas) {
  if (strTitle.IsEmpty()) return 0;
  CPtrArray& frames = proc::FrameList();
  for (INT_PTR i = 0; i < frames.GetSize(); ++i) {
    CObList& list = static_cast<CStratlabChart*>(frames[i])->m_CanvasList;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
      auto* canvas = static_cast<CCanvas*>(list.GetNext(pos));
      if (canvas != pCanvas && canvas->GetTitleText() == strTitle) return 1;
    }
  }
  return 0;
}

CHART_PROPERTY* CStratlabChart::GetMainChartProperty() {
  CCanvas* canvas = GetActiveCanvas();
  return canvas && canvas->GetMainStockObject() ? canvas->GetChartPropertyP() : nullptr;
}

int CStratlabChart::IsAnyCanvasWaiting() const {
  for (POSITION pos = m_CanvasList.GetHeadPosition(); pos;)
    if (static_cast<CCanvas*>(m_CanvasList.GetNext(pos))->HasPendingRequests()) return 1;
  return 0;
}


void CStratlabChart::SetUseScrollExtMode(int bEnable) {
  if (IsWindowMode()) return;
  m_nScrollExtMode = bEnable;
  if (m_pActiveView && m_pActiveView->GetSafeHwnd()) m_pActiveView->SendMessage(WM_SIZE);
}

int CStratlabChart::IsAssistBarAutoHidden(CCanvasViewWnd* pView) const {
  CRect rect;
  return m_nAssistBarMode != 0 && pView && pView->IsAtRightEdge() ? m_nAssistBarShown : 0;
}

// ---- Commands -------------------------------------------------------------------------------

BOOL CStratlabChart::IsCanvasCommand(UINT nID) const {
  static const UINT kCanvasCommands[] = {8109,  8110,  8111,  8113,  8214,  8215,  8227,  8228,  8229,  8231,
                                         8232,  8241,  26001, 26007, 26008, 26024, 30003, 30015, 30016, 30017,
                                         30080, 32998, 33001, 33013, 33024, 33041, 33042, 33043, 33044, 33045,
                                         33219, 33220, 33223, 57605, 57607};
  // The canvas's display toggles.
  if (nID >= 33003 && nID <= 33012) return TRUE;
  if (nID == ID_CLOSE_CANVAS) return IsWindowMode();
  for (UINT id : kCanvasCommands)
    if (id == nID) return TRUE;
  return FALSE;
}

BOOL CStratlabChart::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nCode == CN_COMMAND && pHandlerInfo == nullptr) NoteAssistToolCommand(nID);
  if ((nCode == CN_COMMAND || nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) && IsCanvasCommand(nID)) {
    CCanvasViewWnd* view = m_pActiveView && m_pActiveView->GetSafeHwnd() ? m_pActiveView : nullptr;
    if (view == nullptr) {
      if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
      return TRUE;
    }
    if (view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CCanvas* canvas = view->GetCanvas(); canvas && canvas->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
    return TRUE;
  }
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CStratlabChart::OnNewCanvasView() {
  if (m_nChartMode != CHARTMODE_REALTIME && m_nChartMode != CHARTMODE_SYNTHETIC) return;
  AddCanvasView();
}

void CStratlabChart::OnUpdateNewCanvasView(CCmdUI* pCmdUI) {
  CCanvas* canvas = GetActiveCanvas();
  const bool busy = canvas && (canvas->HasSimOptCalc() || canvas->HasPendingRequests());
  pCmdUI->Enable(legacykit::TIV_AFX_DATA::GetData().nLibraryUsage != 1 && m_nChartMode != CHARTMODE_SIMULATION &&
                 !busy);
}

void CStratlabChart::OnApplyToAll() { SetApplyToAll(m_nApplyToAll ? 0 : 1); }

void CStratlabChart::OnUpdateApplyToAll(CCmdUI* pCmdUI) {
  const bool several = m_Splitter.GetViewCount() > 1;
  if (!several) m_nApplyToAll = 0;
  pCmdUI->Enable(several);
  pCmdUI->SetCheck(m_nApplyToAll);
}

void CStratlabChart::OnShortCutBar() { ToggleShortCutBar(); }

void CStratlabChart::ToggleShortCutBar() {
  m_nShortCutBarShown = m_nShortCutBarShown ? 0 : 1;
  if (CSyntheticChart* top = CSyntheticChart::FromView(this)) top->ShowShortCutBar(m_nShortCutBarShown);
}

void CStratlabChart::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CStratlabChart::OnHandledAsDone() {}

void CStratlabChart::OnUpdateLineTool(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(GetAssistToolKind() == 501);
}

void CStratlabChart::OnCloseCanvas() {
  if (CCanvas* canvas = GetActiveCanvas()) SendMessage(WM_CANVAS_FRAME_NOTIFY, 1, reinterpret_cast<LPARAM>(canvas));
}

// ---- Drawing tools and point tracking -------------------------------------------------------

int CStratlabChart::GetAssistToolKind() const {
  return proc::TrackingMode() != 0 ? kTrackingToolKind : m_nAssistToolKind;
}

void CStratlabChart::SetAssistToolKind(int, int nRepeat) {
  m_nAssistToolKind = 0;
  m_nToolFromAssistBar = nRepeat;
}

int CStratlabChart::GetTrackingMode() { return proc::TrackingMode(); }

void CStratlabChart::EndTracking() {
  if (proc::TrackingMode() == 0) return;
  proc::TrackingMode() = 0;
  CPtrArray& frames = proc::FrameList();
  for (INT_PTR i = 0; i < frames.GetSize(); ++i) {
    auto* frame = static_cast<CStratlabChart*>(frames[i]);
    if (frame->m_nChartMode != CHARTMODE_REALTIME && frame->m_nChartMode != CHARTMODE_SYNTHETIC) continue;
    frame->m_llTrackedTime = 0;
    for (POSITION pos = frame->m_CanvasList.GetHeadPosition(); pos;)
      static_cast<CCanvas*>(frame->m_CanvasList.GetNext(pos))->ClearTrackedPoint();
    frame->m_nAssistToolKind = 0;
  }
}

BOOL CStratlabChart::OnAssistTool(UINT nID) {
  const int kind = static_cast<int>(GetCommandToObjectID(nID));
  if (kind == 0 && nID != ID_PLAIN_POINTER) return FALSE;  // not a drawing-tool command
  EndTracking();
  m_nAssistToolKind = kind != 0 && m_nAssistToolKind != kind ? kind : 0;
  return TRUE;
}

void CStratlabChart::OnUpdateAssistTool(CCmdUI* pCmdUI) {
  const int kind = static_cast<int>(GetCommandToObjectID(pCmdUI->m_nID));
  if (kind == 0 && pCmdUI->m_nID != ID_PLAIN_POINTER) {
    pCmdUI->ContinueRouting();
    return;
  }
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(GetAssistToolKind() == kind);
}

void CStratlabChart::OnPointTracking(UINT nID) {
  const int mode = static_cast<int>(nID - 33077 + 1);
  if (proc::TrackingMode() != 0) EndTracking();
  proc::TrackingMode() = mode;
}

void CStratlabChart::OnUpdatePointTracking(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(proc::TrackingMode() == static_cast<int>(pCmdUI->m_nID - 33077 + 1));
}
