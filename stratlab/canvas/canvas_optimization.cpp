// Optimisation runs of a canvas: the optimisation set, the worker and its progress window,
// the end of a run with its best result applied as a strategy simulation, and the result
// table kept with a chart's data.
#include <cstring>
#include <cstdlib>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "stratlab/graphs/optvalmanager.h"
#include "stratlab/graphs/simoptcalcprogstatuswnd.h"
#include "stratlab/graphs/simoptcalcthread.h"
#include "stratlab/graphs/simoptfileman.h"
#include "legacykit.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/system.h"
#include "platform/mmsystem.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/shell/scrolling/scrollbars.h"
#include "stratlab/shell/chartview.h"
#include "widgetlegacy/common.h"

namespace {

constexpr UINT kProgressSizeString = 61051;  // "width|height"
constexpr int kProgressWidth = 285;
constexpr int kProgressHeight = 200;
// A relative path: the sound is looked for in the current working directory of the process.
constexpr char kEndSound[] = ".\\SimEnd.wav";
constexpr int kNoticeOptimized = 1091;
constexpr int kNoticePlain = 1035;

// The text gives the size only when both numbers are above 0. "300|220" gives 300 by 220, while
// "|220", "300|" and a text without a bar fall back to 285 by 200.
CSize ProgressSize() {
  const CString text = widgetlegacy::LoadKitString(kProgressSizeString);
  const int bar = text.Find('|');
  if (bar <= 0) return CSize(kProgressWidth, kProgressHeight);
  const int width = std::atoi(text.Left(bar));
  const int height = std::atoi(text.Mid(bar + 1));
  return width > 0 && height > 0 ? CSize(width, height) : CSize(kProgressWidth, kProgressHeight);
}

// One message of the pump, or a short wait for one when none came. One at a time: while
// another run's workers keep its progress window painting, the queue is never empty.
void PumpOneMessage() {
  // The wait lasts at most 1 millisecond, so the caller soon tests its own condition again even
  // when no message arrives.
  MSG msg;
  if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
    return;
  }
  ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
}

}  // namespace

// Centres the window in the view's client area, without the strip of the scroll bar. With a client
// area of 1000 by 616, a bar of 16 and a size of 285 by 200, left is 357 and top is 200.
CRect CCanvas::PlaceOptimizeProgress(CCanvasViewWnd* pView) {
  CRect client;
  pView->GetClientRect(&client);
  const int mode = m_CanvasProperty.etc.HScrollViewMode;
  CHScrollBarExt* bar = pView->GetScrollBar();
  // In mode 2 the bar always counts, with 16 pixels if the object is missing. In mode 0 it counts
  // only while its window exists and is visible, and in other modes not at all.
  const bool barShown = mode == 2 || (mode == 0 && bar && bar->GetSafeHwnd() && (bar->GetStyle() & WS_VISIBLE));
  if (barShown) client.bottom -= bar ? bar->GetBarHeight() : 16;
  const CSize size = ProgressSize();
  const int left = client.left + (client.Width() - size.cx) / 2;
  const int top = client.top + (client.Height() - size.cy) / 2;
  return CRect(left, top, left + size.cx, top + size.cy);
}

// The progress window must exist; both callers test its handle first.
void CCanvas::RaiseOptimizeProgress() {
  if (m_pOptimizeProgressWnd->IsIconic()) {
    m_pOptimizeProgressWnd->ShowWindow(SW_RESTORE);
  } else {
    m_pOptimizeProgressWnd->ShowWindow(SW_SHOWNORMAL);
    m_pOptimizeProgressWnd->SetFocus();
  }
}

void CCanvas::SetSimulationSetup(const SYSTRADE_SETUP& setup) {
  m_SimulationSetup = setup;
  // The assignment copied these pointers as they are. Clearing them keeps the stored setup from
  // referring to lists that belong to the caller's setup.
  m_SimulationSetup.AccountList = nullptr;
  m_SimulationSetup.ExtInfo = nullptr;
  m_OptimizeTradeInfo = setup.Trade;
  // The block after the trade settings: the start rule, the reserved words and the SMS and
  // multi-account switches, then zeros.
  std::memset(m_OptimizeExtraInfo, 0, sizeof m_OptimizeExtraInfo);
  BYTE* at = m_OptimizeExtraInfo;
  // Packs the fields one behind the other without padding, so their order and sizes fix the
  // offsets for whoever reads the block. A further field needs room in the array.
  auto put = [&at](const void* p, size_t n) {
    std::memcpy(at, p, n);
    at += n;
  };
  put(&setup.Start, sizeof setup.Start);
  put(setup.Reserved, sizeof setup.Reserved);
  put(&setup.SmsOn, sizeof setup.SmsOn);
  put(&setup.MultiAccount, sizeof setup.MultiAccount);
}

// Returns 1 when a run was started or a running one is shown, and 0 on failure. The formulas
// change hands only once the checks at the top are passed; with an early return the caller still
// owns them.
int CCanvas::StartOptimization(CPtrArray* pFormulas) {
  if (m_pOptimizeProgressWnd && m_pOptimizeProgressWnd->GetSafeHwnd()) {
    RaiseOptimizeProgress();
    return 1;
  }
  CloseOptimizeProgress();  // an object whose window went with the view
  CCanvasViewWnd* view = GetViewWndPointer();
  if (view == nullptr || view->GetSafeHwnd() == nullptr) return 0;
  // The worker reads the set until it ends: a run still going only shows its progress.
  if (m_pOptimizeWorker) return ShowOptimizeProgress();

  m_pOptimizeWorker = nullptr;
  m_bOptimizePause = 0;
  m_bOptimizedInput = 0;
  // The set of the previous run is freed first, because the list below is filled by appending.
  FreeFormulaList(m_OptimizationFormulas);
  if (pFormulas) {
    // Append copies the pointers only. Emptying the caller's array leaves the canvas as their
    // single owner, which frees them in FreeFormulaList.
    m_OptimizationFormulas.Append(*pFormulas);
    pFormulas->RemoveAll();
  }

  const CRect place = PlaceOptimizeProgress(view);
  m_bLoadingSimulation = 0;
  m_bOptimizeSavePending = 0;
  m_pOptimizeProgressWnd = new CSimOptCalcProgStatusWnd;
  // The window receives the address of the slot, so it can clear the pointer when it is destroyed.
  // On failure the object is deleted by hand and the formulas just taken over are freed as well.
  if (!m_pOptimizeProgressWnd->CreateProgressWnd(&m_pOptimizeProgressWnd, place, view, this)) {
    delete m_pOptimizeProgressWnd;
    m_pOptimizeProgressWnd = nullptr;
    ClearOptimizeSet();
    return 0;
  }
  // The window comes before the thread, because the run context takes its progress dialog from it.
  CSimOptCalcThread* worker = StartOptimizeThread();
  if (worker == nullptr) {
    CloseOptimizeProgress();
    return 0;
  }
  m_pOptimizeProgressWnd->SetOptContext(worker);
  m_pOptimizeProgressWnd->BringWindowToTop();
  return 1;
}

void CCanvas::FreeFormulaList(CPtrArray& formulas) {
  for (INT_PTR i = formulas.GetSize() - 1; i >= 0; --i)
    CFormulaManager::DeleteFormulaPointer(static_cast<_FORMULA_BASICINFO*>(formulas[i]), TRUE);
  formulas.RemoveAll();
}

// Context, thread procedure and member pointer are all set before CreateThread, since the worker
// may begin at once. Returns null when no thread could be started.
CSimOptCalcThread* CCanvas::StartOptimizeThread() {
  auto* context = new OptRunContext;
  context->mainWindow = legacykit::TIV_AFX_DATA::GetData().hMainFrame;
  context->SetProgressDialog(m_pOptimizeProgressWnd ? m_pOptimizeProgressWnd->GetProgressDialog() : nullptr);
  context->canvas = this;
  context->position = m_OptimizeProgress.c1;
  CSimOptCalcThread* worker = nullptr;
  try {
    worker = new CSimOptCalcThread;
  } catch (const std::bad_alloc&) {
    delete context;
    return nullptr;
  }
  m_pOptimizeWorker = worker;
  // The thread object deletes itself when the thread ends, so the pointer must not be used beyond
  // that.
  worker->m_bAutoDelete = TRUE;
  worker->SetWorkerThreadProc(&CSimOptCalcThread::OptimizeWorkerProc);
  worker->SetRunContext(context);
  if (!worker->CreateThread(0)) {
    // The thread never ran, so the automatic deletion does not happen and the object is deleted
    // here.
    delete worker;
    m_pOptimizeWorker = nullptr;
    return nullptr;
  }
  return worker;
}

// Brings the window back for a run that is still going, building a new one if the old one is gone.
// Returns 0 without a worker, without a view window or when creation fails.
int CCanvas::ShowOptimizeProgress() {
  if (m_pOptimizeProgressWnd && m_pOptimizeProgressWnd->GetSafeHwnd()) {
    RaiseOptimizeProgress();
    return 1;
  }
  CloseOptimizeProgress();
  CCanvasViewWnd* view = GetViewWndPointer();
  if (m_pOptimizeWorker == nullptr || view == nullptr || view->GetSafeHwnd() == nullptr) return 0;
  m_pOptimizeProgressWnd = new CSimOptCalcProgStatusWnd;
  if (!m_pOptimizeProgressWnd->CreateProgressWnd(&m_pOptimizeProgressWnd, PlaceOptimizeProgress(view), view, this)) {
    delete m_pOptimizeProgressWnd;
    m_pOptimizeProgressWnd = nullptr;
    return 0;
  }
  m_pOptimizeProgressWnd->SetOptContext(m_pOptimizeWorker);
  OptRunContext* context = m_pOptimizeWorker->GetRunContext();
  // The context still holds no dialog or an old one, so it gets the new dialog before the refresh
  // fills it with the current state.
  if (context) context->SetProgressDialog(m_pOptimizeProgressWnd->GetProgressDialog());
  m_pOptimizeWorker->RefreshProgress(context);
  m_pOptimizeProgressWnd->BringWindowToTop();
  return 1;
}

void CCanvas::CloseOptimizeProgress() {
  if (m_pOptimizeProgressWnd == nullptr) return;
  // The worker's context loses its dialog pointer before the window goes, so that progress is no
  // longer reported to a destroyed dialog.
  if (m_pOptimizeWorker)
    if (OptRunContext* context = m_pOptimizeWorker->GetRunContext()) context->SetProgressDialog(nullptr);
  // A window takes its object with it and clears the slot.
  if (m_pOptimizeProgressWnd->GetSafeHwnd()) m_pOptimizeProgressWnd->DestroyWindow();
  else delete m_pOptimizeProgressWnd;
  m_pOptimizeProgressWnd = nullptr;
}

// Only asks the worker to stop and returns at once; WaitForOptimizeWorker waits for the end.
void CCanvas::StopOptimization() {
  if (m_pOptimizeWorker) m_pOptimizeWorker->RequestStop();
}

// Messages are handled while waiting, because a plain wait would hold up painting and the message
// that reports the end of the run. Other handlers can therefore run before this returns.
void CCanvas::WaitForOptimizeWorker() {
  while (HasSimOptCalc()) PumpOneMessage();
}

// Ends a run in a fixed order: apply the best result, park the result table if asked, close the
// window, forget the worker and free the set.
LRESULT CCanvas::OnOptimizeDone(WPARAM, LPARAM) {
  WIN32_FIND_DATA found;
  // The file is looked up first because PlaySound may play the system's default sound when it
  // cannot find the one named.
  HANDLE search = ::FindFirstFile(kEndSound, &found);
  if (search != INVALID_HANDLE_VALUE) {
    ::FindClose(search);
    ::PlaySound(kEndSound, nullptr, SND_ASYNC);
  }
  if (m_pOptimizeWorker) {
    OptResultRow* row = nullptr;
    // A stopped or incomplete run leaves the row null, so nothing is applied and only the clearing
    // up follows.
    if (m_bOptimizeStopRequest == 0 && m_pOptimizeWorker->IsCompleted()) row = m_pOptimizeWorker->GetBestResult();
    if (row && m_OptimizeMainFormula.data) {
      try {
        m_bLoadingSimulation = 1;
        const int applied = ApplyOptimizeResult(&m_OptimizeMainFormula, m_pOptimizeEngine, row);
        CStratlabChart::NotifyReportWindows(this, m_bOptimizedInput ? kNoticeOptimized : kNoticePlain);
        // The applied simulation uses the engine from here on. Clearing the slot keeps
        // ClearOptimizeSet from deleting it; with an answer of 0 the engine stays in the slot and
        // is deleted there.
        if (applied == 1) m_pOptimizeEngine = nullptr;
      } catch (CException* e) {
        e->Delete();
      }
    }
    // A saved state keeps the result file as the run left it: written whole, not yet freed.
    if (m_bOptimizeSavePending) ParkSimulationTable();
    m_bOptimizeSavePending = 0;
    // Must come before the worker pointer is cleared, since CloseOptimizeProgress reaches the run
    // context through it.
    CloseOptimizeProgress();
    m_pOptimizeWorker = nullptr;
    ClearOptimizeSet();
  }
  CloseOptimizeProgress();
  m_bOptimizeStopRequest = 0;
  return 0;
}

// Returns 0 only when there is no main series, and then nothing was touched. Otherwise the old
// simulations are replaced by one built from the best row.
int CCanvas::ApplyOptimizeResult(_FORMULA_BASICINFO* pStrategy, CExecuteLang* pEngine, OptResultRow* pRow) {
  if (m_pMainStock == nullptr) return 0;
  BeginWaitCursor();
  // The simulations of the main series go, each with the profit chart it shows.
  CObList* objects = m_pMainStock->GetFormulaChartObjectList();
  for (POSITION pos = objects->GetHeadPosition(); pos;) {
    auto* simulation = dynamic_cast<CSystem*>(objects->GetNext(pos));
    if (simulation == nullptr || simulation->GetObjectKind() != FORMULA_OBJECT_SIMULATION) continue;
    CFormulaChart* profit = simulation->GetProfitChart();
    // The selection is dropped before its object is removed, so it never points at a deleted one.
    if (profit && profit == m_pSelectObject) m_pSelectObject = nullptr;
    if (profit) m_pMainStock->RemoveFormulaChartEx(profit);
    if (m_pSelectObject == simulation) m_pSelectObject = nullptr;
    m_pMainStock->RemoveFormulaChartEx(simulation);
    // The removals may have taken the element the position stood on, so the search restarts at the
    // head. It ends because each restart follows the removal of one simulation.
    pos = objects->GetHeadPosition();
  }
  CSubCanvas* pane = nullptr;
  try {
    // A new pane is added only when the row asks for one; otherwise a null pane is passed on.
    if (pRow && pRow->OwnPane) pane = AddSubCanvas();
    if (m_pMainStock->AddStrategySimulation(pStrategy, pane, nullptr, 0, pEngine, pRow, -1)) {
      if (pane) ResetPaneShares(0, 0);
      SetRecalcFlag(1);
      m_pSelectObject = nullptr;
      RedrawAll();
      SetThreadSystemTradeInfo();
      SetSystemReport(this, 1);
      BuildSeriesInfoText();
    }
  } catch (CException* e) {
    // The pane was added for this simulation alone, so it goes again when the simulation could not
    // be built.
    if (pane) RemoveSubCanvas(pane);
    RedrawAll();
    TCHAR text[1024] = {};
    e->GetErrorMessage(text, sizeof text);
    legacykit::ScreenMsgBox(5, 0, this, MB_OK | MB_ICONSTOP, text);
    e->Delete();
  }
  EndWaitCursor();
  return 1;
}

// Returns 1 when an engine was still held and deleted, else 0. Pointers are cleared and lists
// emptied, so a second call finds nothing to free.
int CCanvas::ClearOptimizeSet() {
  FreeFormulaList(m_OptimizationFormulas);
  CFormulaManager::DeleteFormulaPointer(&m_OptimizeMainFormula, FALSE);
  int result = 0;
  if (m_pOptimizeEngine) {
    delete m_pOptimizeEngine;
    m_pOptimizeEngine = nullptr;
    result = 1;
  }
  // Also when the count was reset for a new sweep: the values are the canvas's until here.
  delete[] m_OptimizeProgress.values;
  m_OptimizeProgress.values = nullptr;
  return result;
}

// Copies the table and leaves the original in place, under a path derived from the chart data
// title. Returns nonzero when the copy succeeded.
int CCanvas::ParkSimulationTable() {
  const CString resultTable = CSimOptFileMan::GetResultTablePath(this);
  const CString parkingFolder = CSimOptFileMan::GetParkingFolder(m_strChartDataTitle);
  const CString parkingTable = CSimOptFileMan::GetParkingTablePath(m_strChartDataTitle);
  // Tested before the deletion below, so that no folder is emptied when a path could not be
  // determined.
  if (resultTable.IsEmpty() || parkingFolder.IsEmpty()) return 0;
  CSimOptFileMan::DeleteFilesInFolder(parkingFolder);
  ::SHCreateDirectoryEx(nullptr, parkingFolder, nullptr);
  // TRUE makes the copy fail if the target exists, hence the emptying of the folder beforehand.
  return ::CopyFile(resultTable, parkingTable, TRUE);
}

// With bPark set the result table is copied to the parking folder; otherwise the parked one is
// moved back. Either way a run still going is waited for first, as it may be writing the table.
int CCanvas::MoveSimulationTable(int bPark) {
  while (HasSimOptCalc()) PumpOneMessage();
  if (bPark) return ParkSimulationTable();
  const CString resultFolder = CSimOptFileMan::GetResultFolder(this);
  const CString resultTable = CSimOptFileMan::GetResultTablePath(this);
  const CString parkingFolder = CSimOptFileMan::GetParkingFolder(m_strChartDataTitle);
  const CString parkingTable = CSimOptFileMan::GetParkingTablePath(m_strChartDataTitle);
  if (resultFolder.IsEmpty() || parkingFolder.IsEmpty()) return 0;
  // MoveFile does not overwrite an existing file, so the result folder is emptied before the
  // parked table comes in.
  CSimOptFileMan::DeleteFilesInFolder(resultFolder);
  ::SHCreateDirectoryEx(nullptr, resultFolder, nullptr);
  const BOOL moved = ::MoveFile(parkingTable, resultTable);
  CSimOptFileMan::DeleteFilesInFolder(parkingFolder);
  return moved;
}

// pData must point to an OptimizeKind, since the cast cannot check it.
int CCanvas::InsertOptimizeInfo(CString strName, void* pData, CPtrArray* pList) {
  return COptValManager::GetStore().InsertOptimize(strName, static_cast<OptimizeKind*>(pData), pList);
}
