// The in-process chart interface: creation and destruction of the top window, the forwarding
// of every operation to the chart view, the exported style controls, the hand-over file and
// the process-wide settings of the charts.
#include "stratlab/shell/systemchart.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/canvas/chart_property.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/subcanvas.h"
#include "formulaui/execution.h"
#include "legacykit.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "stratlab/shell/process_state.h"
#include "stratlab/shell/sidebar/shortcutbarframe.h"
#include "stratlab/shell/toolbars/toptoolbar.h"
#include "stratengine/main.h"
#include "stratengine/settings.h"
#include "stratengine/strategy.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/shell/messagelist.h"
#include "stratlab/shell/syntheticchart.h"
#include "widgetlegacy/combos.h"
#include "widgetlegacy/common.h"

namespace {

// Command numbers that the handle sends to the chart view as WM_COMMAND. They have to match the
// view's own handlers; a changed value here would reach another command or none.
enum : UINT {
  ID_NEW_CANVAS = 8076,
  ID_DATA_VIEW = 8107,
  ID_PERFORMANCE = 8108,
  ID_OPTIMISATION_REPORT = 8252,
  ID_PORTFOLIO_REPORT = 8253,
  ID_SAVE_DATA = 30006,
  ID_LOAD_DATA = 30005,
  ID_SAVE_LOAD_DATA = 11291,
  ID_SAVE_SPLIT_FORM = 32961,
  ID_PLAIN_CURSOR = 30001,
  ID_DELETE_ALL_TOOLS = 30003,
  ID_APPLY_INDICATOR = 33041,
  ID_APPLY_STRATEGY = 33044,
  ID_APPLY_SHOWME = 33042,
  ID_APPLY_PAINTBAR = 33043,
  ID_SIGNAL_SERVICE = 33045,
  ID_SIGNAL_SERVICE_DAILY = 8231,
  ID_SIGNAL_SERVICE_WEEKLY = 8232,
  ID_DELETE_CANVAS = 8074,
  ID_INSERT_REFERENCE = 8113,
  ID_DELETE_CURRENT_TOOL = 32998,
  ID_SHORTCUT_BAR = 8258,
  ID_APPLY_TO_ALL = 33040,
};

constexpr UINT kCannotCreateString = 62485;  // " 无法创建文件."
constexpr UINT kCannotOpenString = 62486;    // " 无法打开文件."
constexpr UINT kArchiveBuffer = 4096;

// What the process keeps for its charts.
struct ChartProcess {
  HWND alertWnd = nullptr;
  CString propertyName;
  CString propertyBase;
  void* moduleState = nullptr;
};

// Built at the first call and shared by all handles, so a setting made through one CSystemChart is
// seen through the others.
ChartProcess& Process() {
  static ChartProcess state;
  return state;
}

// False for a null view too, so a caller may use the view without another check once this has
// returned true.
bool IsHostMode(const CStratlabChart* view) { return view && !view->IsWindowMode(); }

// Returns null when the parent is no window or the control cannot be made. GetEXTCtrlCurSel later
// finds the control again from its window handle.
template <class Ctrl>
CWnd* CreateExportedControl(HWND hParentWnd, const CRect& rect, UINT nID, int nDefault) {
  CWnd* parent = hParentWnd && ::IsWindow(hParentWnd) ? CWnd::FromHandle(hParentWnd) : nullptr;
  if (parent == nullptr) return nullptr;
  auto* ctrl = new Ctrl;
  if (!ctrl->CreateEXT(nullptr, parent, rect, nID, nDefault)) {
    // A host whose window was made is gone with it; one never made is freed here.
    if (ctrl->GetSafeHwnd()) ctrl->DestroyWindow();
    else delete ctrl;
    return nullptr;
  }
  return ctrl;
}

void ShowFileError(CWnd* pOwner, const char* file, UINT nString = kCannotOpenString) {
  // The file name is put directly before the text, which is why the strings begin with a space.
  const CString text = CString(file) + widgetlegacy::LoadKitString(nString);
  legacykit::ScreenMsgBox(5, 0, pOwner, MB_ICONSTOP, text, nullptr);
}

}  // namespace

// ---- Handle ---------------------------------------------------------------------------------

CSystemChart::CSystemChart() : m_pChart(nullptr) {}
// A copy points to the same window but does not register with it: the owner pointer stays that of
// the handle that called Create.
CSystemChart::CSystemChart(const CSystemChart& other) : m_pChart(other.m_pChart) {}
CSystemChart& CSystemChart::operator=(const CSystemChart& other) {
  m_pChart = other.m_pChart;
  return *this;
}
// The address comparison tells the registered handle from its copies: destroying a copy leaves the
// window's owner pointer as it is.
CSystemChart::~CSystemChart() {
  // The window outlives this handle; it must not clear a pointer that is gone.
  if (m_pChart && m_pChart->GetOwnerPointer() == &m_pChart) m_pChart->SetOwnerPointer(nullptr);
}

// The way the operations below reach the view. It answers null without a chart, before the view
// exists and after its window is gone; the callers then do nothing or return their default.
CStratlabChart* CSystemChart::View() const {
  CStratlabChart* view = m_pChart ? m_pChart->GetChartView() : nullptr;
  return view && view->GetSafeHwnd() ? view : nullptr;
}

// The message is sent, not posted, so the view has finished with the command when this returns.
// Without a chart or a view window the answer is 0.
LRESULT CSystemChart::Command(UINT nID) { return m_pChart ? m_pChart->SendCommand(nID) : 0; }

// Makes the window once per handle: a second call while a chart exists returns 0 and leaves that
// chart alone. A mode outside 0 to 4 becomes 0.
int CSystemChart::Create(HWND hParentWnd, CIFSystemChart* pHost, CRect rect, int nMode, int bToolBar) {
  if (m_pChart) return 0;
  if (nMode < 0 || nMode > 4) nMode = 0;
  auto* chart = new CSyntheticChart;
  m_pChart = chart;
  // Registered before the window is made, since a creation that fails midway can destroy the
  // window and delete the object. PostNcDestroy then clears m_pChart through this pointer, and the
  // test below sees that nothing is left to delete.
  chart->SetOwnerPointer(&m_pChart);
  if (!chart->Create(hParentWnd, pHost, rect, nMode, bToolBar)) {
    // A window that was made and failed has deleted its object and cleared the pointer.
    if (m_pChart) {
      // Reached when no window was made, so no PostNcDestroy will run and the object has to be
      // deleted here.
      m_pChart->SetOwnerPointer(nullptr);
      delete m_pChart;
      m_pChart = nullptr;
    }
    return 0;
  }
  return 1;
}

void CSystemChart::DestroyWnd() {
  if (m_pChart == nullptr) return;
  // Has to run first, because it finds the view through m_pChart, which is cleared just below.
  AllResetUpdateCode();
  CSyntheticChart* chart = m_pChart;
  // Both links are cut before the window goes: it no longer writes into this handle, and a call
  // that comes back through the handle during the destruction finds no chart.
  chart->SetOwnerPointer(nullptr);
  m_pChart = nullptr;
  if (chart->GetSafeHwnd()) chart->DestroyWindow();  // the window deletes its object
  else delete chart;
}

// The top window with the splitter, not the chart view inside it; null before Create and after
// DestroyWnd.
CWnd* CSystemChart::GetChartWnd() { return m_pChart; }

void CSystemChart::SetChartPosition(CRect rect) {
  if (m_pChart) m_pChart->SetChartPosition(rect);
}

void CSystemChart::GetChartTitle(CString& strTitle) {
  // Without a view the caller's string keeps its old content.
  if (CStratlabChart* view = View()) view->GetWindowText(strTitle);
}

void CSystemChart::SetActivate(int bActive) {
  CStratlabChart* view = View();
  // Losing the activation changes nothing; only a nonzero bActive lays out and redraws.
  if (!bActive || view == nullptr) return;
  // Layout comes before drawing, so the canvases are drawn at their final size.
  static_cast<CFrameWnd*>(view)->RecalcLayout();
  view->RedrawAllCanvas(0);
}

// ---- Commands -------------------------------------------------------------------------------

void CSystemChart::SetNewCanvas() { Command(ID_NEW_CANVAS); }
void CSystemChart::SetDataViewWnd() { Command(ID_DATA_VIEW); }
void CSystemChart::SetSystemPerformanceWnd() { Command(ID_PERFORMANCE); }
void CSystemChart::SetOptimizedReportWnd() { Command(ID_OPTIMISATION_REPORT); }
void CSystemChart::SetPortfolioReportWnd() { Command(ID_PORTFOLIO_REPORT); }
void CSystemChart::SaveData() { Command(ID_SAVE_DATA); }
void CSystemChart::LoadData() { Command(ID_LOAD_DATA); }
void CSystemChart::DataSaveLoad() { Command(ID_SAVE_LOAD_DATA); }
void CSystemChart::SaveSplitForm() { Command(ID_SAVE_SPLIT_FORM); }
void CSystemChart::DeleteAllAssistTools() { Command(ID_DELETE_ALL_TOOLS); }
void CSystemChart::SelectIndicator() { Command(ID_APPLY_INDICATOR); }
void CSystemChart::SelectSystem() { Command(ID_APPLY_STRATEGY); }
void CSystemChart::SelectShowMe() { Command(ID_APPLY_SHOWME); }
void CSystemChart::SelectPaintBar() { Command(ID_APPLY_PAINTBAR); }
void CSystemChart::DeleteCanvas() { Command(ID_DELETE_CANVAS); }
void CSystemChart::SetRefStockInsert() { Command(ID_INSERT_REFERENCE); }
void CSystemChart::SelectRemoveAssistTools() { Command(ID_DELETE_CURRENT_TOOL); }

void CSystemChart::SelectTivSignal(int nKind) {
  // The order of the table is the meaning of nKind: 0 is the plain signal service, 1 the daily and
  // 2 the weekly one. Other values send nothing.
  static const UINT kSignals[] = {ID_SIGNAL_SERVICE, ID_SIGNAL_SERVICE_DAILY, ID_SIGNAL_SERVICE_WEEKLY};
  if (nKind >= 0 && nKind <= 2) Command(kSignals[nKind]);
}

void CSystemChart::SetToggleItem(int lKind) {
  // Item 0 is the short-cut bar and item 1 the apply-to-all switch; other items are ignored. The
  // host reads an item's state with GetToggleItemState.
  if (lKind == 0) Command(ID_SHORTCUT_BAR);
  else if (lKind == 1) Command(ID_APPLY_TO_ALL);
}

void CSystemChart::SetSplitForm(const char* strName) {
  if (CStratlabChart* view = View()) view->SetSplitForm(strName);  // the view takes modes 0 and 4 only
}

void CSystemChart::SetAssistToolKind(UINT, int nMode) {
  CStratlabChart* view = View();
  if (view == nullptr) return;
  view->SendMessage(WM_COMMAND, ID_PLAIN_CURSOR, 0);
  view->SetAssistToolKind(ID_PLAIN_CURSOR, nMode);
}

UINT CSystemChart::GetAssistToolKind() {
  CStratlabChart* view = View();
  return view ? static_cast<UINT>(view->GetAssistToolKind()) : 0;
}

void CSystemChart::SetShowAssistToolBar() {}

int CSystemChart::SetShowAssistMenu() {
  // No drawing-tool menu window exists in the process: the answer is that it is not shown.
  return View() ? 1 : 0;
}

// ---- Periods, codes and pending items --------------------------------------------------------

void CSystemChart::DirectChangePeriod(int nKind, int nPeriod) {
  if (CStratlabChart* view = View()) view->DirectChangePeriod(nKind, nPeriod);
}

void CSystemChart::GetCurrentPeriod(int& nKind, int& nPeriod) {
  // Both outputs stay untouched without a view, so the host should set them beforehand.
  if (CStratlabChart* view = View()) view->GetCurrentPeriod(nKind, nPeriod);
}

int CSystemChart::GetResponseWaitMode() {
  CStratlabChart* view = View();
  return view ? view->GetResponseWaitMode() : 0;
}

int CSystemChart::GetStockCnt() {
  CStratlabChart* view = View();
  return view ? view->GetStockCnt() : 0;
}

int CSystemChart::SetCodeInfo(const char* strFullCode, int nMode, int bNotReq) {
  CStratlabChart* view = View();
  return view ? view->SetCodeInfo(strFullCode, nMode, bNotReq) : 0;
}

void CSystemChart::SetIndicator(const char* strName, int nIndex, int nParam) {
  if (CStratlabChart* view = View()) view->SetIndicator(strName, nIndex, nParam);
}
void CSystemChart::SetSystem(const char* strName, int nIndex) {
  if (CStratlabChart* view = View()) view->SetSystem(strName, nIndex, 0);
}
void CSystemChart::SetShowMe(const char* strName, int nIndex) {
  if (CStratlabChart* view = View()) view->SetShowMe(strName, nIndex, 0);
}
void CSystemChart::SetPaintBar(const char* strName, int nIndex) {
  if (CStratlabChart* view = View()) view->SetPaintBar(strName, nIndex, 0);
}

int CSystemChart::SetRefCode(const char* strFullCode, int nIndex, int bMergeYAxis) {
  CStratlabChart* view = View();
  // No view is reported as -1 here and in InsertRefCode, unlike the 0 of SetCodeInfo.
  return view ? view->SetRefCode(strFullCode, nIndex, bMergeYAxis) : -1;
}

int CSystemChart::InsertRefCode(const char* strFullCode, int nIndex) {
  CStratlabChart* view = View();
  return view ? view->InsertRefCode(strFullCode, nIndex) : -1;
}

// Takes effect in the host modes only. Returns 0 when the mode, the code or the host does not
// allow the request, and otherwise the canvas's answer.
int CSystemChart::SetCodeInfoEX(const char* strFullCode, CHART_INFO info) {
  CStratlabChart* view = View();
  if (!IsHostMode(view)) return 0;
  CCanvas* canvas = view->GetActiveCanvas();
  if (canvas == nullptr) {
    // The record becomes the default property, which the new canvas takes (mode 1).
    view->SetDataInfo(0, info);
    return view->SetCodeInfo(strFullCode, 1, 0);
  }
  // Code and data setting in one step: the main series' property with the record applied
  // and the code's description, taken by the canvas as its main series.
  CHART_PROPERTY property;
  // Three sources in order of preference: the main series' setting, the default property still
  // waiting for a canvas, and last the canvas's own property. It is copied, so a failure further
  // down leaves the running series as it was.
  if (CStock* main = canvas->GetMainStock()) {
    property = main->GetChartProperty();
  } else if (const CHART_PROPERTY* pending = view->GetDefaultChartProperty()) {
    property = *pending;
  } else {
    property = *canvas->GetChartPropertyP();
  }
  view->ApplyChartInfo(property, info);
  // Room for a code padded to 40 characters and its terminator.
  char text[41];
  if (!CStratlabChart::PadFullCode(strFullCode, text)) return 0;
  CIFSystemChart* host = view->GetHost();
  // The host must know the code; without its description there is nothing to request.
  CODE_INFO code{};
  if (host == nullptr || host->TivGetCodeInfo(text, &code) == 0) return 0;
  // Replaced last, because the copied property still carries the description of the previous code.
  property.code = code;
  return canvas->RequestMainCode(&property);
}

// The counterpart of SetCodeInfoEX for the window modes: it does nothing in a host mode or without
// an active canvas. The first argument has no influence.
void CSystemChart::SetRequestPeriod(int, int lCnt, int lSDate, int lEDate) {
  CStratlabChart* view = View();
  if (view == nullptr || !view->IsWindowMode()) return;
  CCanvas* canvas = view->GetActiveCanvas();
  if (canvas == nullptr) return;
  CHART_PROPERTY property = *canvas->GetChartPropertyP();
  // A positive count wins over the dates: a count of 500 sets startdaykind 1 and bongcount 500,
  // and the dates in the copy stay as they were. A count of 0 or less sets startdaykind 0 and
  // takes the two dates.
  if (lCnt > 0) {
    property.request.startdaykind = 1;
    property.request.bongcount = lCnt;
  } else {
    property.request.startdaykind = 0;
    property.request.StartDate = lSDate;
    property.request.EndDate = lEDate;
  }
  // The changes were made on a copy and reach the canvas only through this call.
  canvas->ApplySeriesProperty(property);
}

void CSystemChart::GetRequestPeriod(int& pKind, int& pCnt, int& pSDate, int& pEDate) {
  if (CStratlabChart* view = View()) view->GetRequestPeriod(&pKind, &pCnt, &pSDate, &pEDate);
}

// Changes the active canvas, or the whole canvas list when apply-to-all is on. Returns 0 only when
// there is no view, or no active canvas while apply-to-all is off.
int CSystemChart::DirectMarketKind(int lMode) {
  CStratlabChart* view = View();
  if (view == nullptr) return 0;
  auto apply = [lMode](CCanvas* canvas) { canvas->ChangeMainMarketKind(lMode); };
  if (view->GetApplyToAll()) {
    for (POSITION pos = view->GetCanvasList()->GetHeadPosition(); pos;)
      apply(static_cast<CCanvas*>(view->GetCanvasList()->GetNext(pos)));
  } else if (CCanvas* canvas = view->GetActiveCanvas()) {
    apply(canvas);
  } else {
    return 0;
  }
  return 1;
}

int CSystemChart::GetMarketKind() {
  CStratlabChart* view = View();
  return view ? view->GetMarketKind() : 0;
}

void CSystemChart::GetMainStockFullCode(CString& str) {
  CStratlabChart* view = View();
  CCanvas* canvas = view ? view->GetActiveCanvas() : nullptr;
  // Empties the string when there is no main series, so the host can tell that case from a loaded
  // code.
  str = canvas && canvas->GetMainStockObject() ? canvas->GetMainFullCode() : CString();
}

void CSystemChart::GetRequestMainFullCode(CString& str) {
  CStratlabChart* view = View();
  // Unlike GetMainStockFullCode this does not ask for a main series object: it returns the code
  // the canvas holds even before the series is there, and leaves the string alone without a
  // canvas.
  if (CCanvas* canvas = view ? view->GetActiveCanvas() : nullptr) str = canvas->GetMainFullCode();
}

// ---- Records --------------------------------------------------------------------------------

void CSystemChart::SetDataInfo(int nIndex, CHART_INFO info) {
  if (CStratlabChart* view = View()) view->SetDataInfo(nIndex, info);
}
void CSystemChart::SetStyle(int nIndex, CHART_STYLE style) {
  if (CStratlabChart* view = View()) view->SetSeriesStyle(nIndex, style);
}
void CSystemChart::SetStyle_Candle(int nIndex, CHART_STYLE_CANDLE style) {
  if (CStratlabChart* view = View()) view->SetSeriesCandle(nIndex, style);
}
void CSystemChart::SetScaling(int nIndex, CHART_STYLE_SCALING scaling) {
  if (CStratlabChart* view = View()) view->SetSeriesScaling(nIndex, scaling);
}
void CSystemChart::SetCanvasInfo(CANVAS_DSP_INFO info) {
  if (CStratlabChart* view = View()) view->SetCanvasInfo(info);
}
void CSystemChart::SetCanvasBK(CANVAS_DSP_BKINFO info) {
  if (CStratlabChart* view = View()) view->SetCanvasBK(info);
}
void CSystemChart::SetCanvasFontInfo(CANVAS_DSP_FONT_INFO info) {
  if (CStratlabChart* view = View()) view->SetCanvasFontInfo(info);
}
void CSystemChart::SetFixTimeAxisInfo(SET_FIXAXIS_INFO info) {
  if (CStratlabChart* view = View()) view->SetFixTimeAxisInfo(info);
}
void CSystemChart::ResetFixTimeAxisInfo() {
  if (CStratlabChart* view = View()) view->ResetFixTimeAxisInfo();
}

// The getters of this section write a whole record through an untyped pointer. No size is passed,
// so the host must supply a buffer of exactly the record type that the matching setter takes. A
// null pointer is ignored.
void CSystemChart::GetDataInfo(int nIndex, void* pInfo) {
  CStratlabChart* view = View();
  if (view && pInfo) view->GetDataInfo(nIndex, *static_cast<CHART_INFO*>(pInfo));
}
void CSystemChart::GetStyle(int nIndex, void* pInfo) {
  CStratlabChart* view = View();
  if (view && pInfo) view->GetSeriesStyle(nIndex, *static_cast<CHART_STYLE*>(pInfo));
}
void CSystemChart::GetStyle_Candle(int nIndex, void* pInfo) {
  CStratlabChart* view = View();
  if (view && pInfo) view->GetSeriesCandle(nIndex, *static_cast<CHART_STYLE_CANDLE*>(pInfo));
}
void CSystemChart::GetScaling(int nIndex, void* pInfo) {
  CStratlabChart* view = View();
  if (view && pInfo) view->GetSeriesScaling(nIndex, *static_cast<CHART_STYLE_SCALING*>(pInfo));
}
void CSystemChart::GetCanvasInfo(void* pInfo) {
  CStratlabChart* view = View();
  if (view && pInfo) view->GetCanvasInfo(*static_cast<CANVAS_DSP_INFO*>(pInfo));
}
void CSystemChart::GetCanvasBK(void* pInfo) {
  CStratlabChart* view = View();
  if (view && pInfo) view->GetCanvasBK(*static_cast<CANVAS_DSP_BKINFO*>(pInfo));
}
void CSystemChart::GetCanvasFontInfo(void* pInfo) {
  CStratlabChart* view = View();
  if (view && pInfo) view->GetCanvasFontInfo(*static_cast<CANVAS_DSP_FONT_INFO*>(pInfo));
}

// ---- Data -----------------------------------------------------------------------------------

void CSystemChart::SetData(void* pSetData, int nSize) {
  if (CStratlabChart* view = View()) view->SetData(pSetData, nSize);
}
void CSystemChart::SetUpdateData(void* pData, int nSize) {
  if (CStratlabChart* view = View()) view->OnChartUpdateData(pData, nSize);
}
void CSystemChart::SetUpdateDataEX(void* pData, int nSize, int nKind) {
  CStratlabChart* view = View();
  // The extended update needs both a host mode and the view's whole-tick setting; otherwise the
  // data is dropped here. IsHostMode also covers the null view.
  if (IsHostMode(view) && view->GetWholeTick()) view->OnChartUpdateDataEX(pData, nSize, nKind);
}
void CSystemChart::AllResetUpdateCode() {
  if (CStratlabChart* view = View()) view->AllResetUpdateCode();
}

// ---- Hand-over file and archive -------------------------------------------------------------

void CSystemChart::Serialize(CArchive& ar) {
  // Nothing is caught here: an archive exception goes on to the caller, who owns the archive. The
  // overload with a file name handles its own.
  if (m_pChart) m_pChart->Serialize(ar);
}

void CSystemChart::Serialize(long kind, const char* file) {
  // Needs the top window only; a null or empty file name does nothing.
  if (m_pChart == nullptr || file == nullptr || *file == '\0') return;
  // Kind 0 stores; any other value loads and then removes the file.
  if (kind == 0) {
    // Strategy settings and account numbers travel in this file: it is owner-only, and a
    // link planted under its name is replaced, never written through.
    bool written = false;
    try {
      // The chart is written to memory first, so an exception halfway through leaves the file on
      // disk untouched.
      CMemFile buffer;
      {
        CArchive ar(&buffer, CArchive::store, kArchiveBuffer);
        m_pChart->Serialize(ar);
        // Closing flushes what is still in the archive's buffer of 4096 bytes; the length read
        // below would otherwise miss the tail. The inner block ends the archive before its memory
        // file is read.
        ar.Close();
      }
      std::string bytes(static_cast<size_t>(buffer.GetLength()), '\0');
      // After writing, the position is at the end; without the rewind the read would return
      // nothing.
      buffer.SeekToBegin();
      buffer.Read(bytes.data(), static_cast<UINT>(bytes.size()));
      // Mode 0600 gives reading and writing to the owner alone. The result decides whether the
      // error is shown.
      written = platform::WriteFileAtomically(platform::ResolvePath(file), bytes, 0600);
    } catch (CException* e) {
      // MFC throws its exceptions as pointers, and whoever catches one has to release it through
      // Delete.
      e->Delete();
    } catch (const std::bad_alloc&) {
    }
    // When nothing is written the file (or its absence) stays as it was, and the host is told.
    if (!written) ShowFileError(View(), file, kCannotCreateString);
    return;
  }
  CFile in;
  // A file that cannot be opened ends the load silently, before the message collection starts.
  // Other processes may read the file meanwhile but not write it.
  if (!in.Open(file, CFile::modeReadWrite | CFile::shareDenyWrite | CFile::modeNoTruncate)) return;
  // Paired with ResetLoadMsg at the end. The exceptions in between are caught, so that the pair
  // stays complete; a new early return here would leave the collection open.
  SetLoadMsg();  // what the load reports is shown together when it ends
  bool damaged = false;
  try {
    CArchive ar(&in, CArchive::load, kArchiveBuffer);
    m_pChart->Serialize(ar);
    ar.Close();
  } catch (CException* e) {
    e->Delete();
    // Remembered rather than reported at once, because the file must be closed and removed first.
    damaged = true;
  } catch (const std::bad_alloc&) {
    damaged = true;
  }
  // Closed before the removal, since an open file may refuse to be deleted.
  in.Close();
  try {
    // The file serves a single hand-over: it is removed after a damaged load as well, so the same
    // bad data is not read again.
    CFile::Remove(file);
  } catch (CException* e) {
    // A failed removal is ignored; the chart has been loaded by then.
    e->Delete();
  }
  if (damaged) ShowFileError(View(), file);
  ResetLoadMsg();
}

// ---- Modes, states and windows ---------------------------------------------------------------

void CSystemChart::SetUseScrollExtMode(int bEnable) {
  if (CStratlabChart* view = View()) view->SetUseScrollExtMode(bEnable);  // the view takes it in host modes
}

void CSystemChart::SetYAxisSplitInfo(void* pInfo) {
  CStratlabChart* view = View();
  if (pInfo && view) view->SetYAxisSplitInfo(*static_cast<const YAXIS_SPLIT_INFO*>(pInfo));
}

void CSystemChart::SetInitMiniCanvas() {
  CStratlabChart* view = View();
  CCanvas* canvas = view ? view->GetActiveCanvas() : nullptr;
  if (canvas == nullptr) return;
  // The canvas is redrawn while it still exists; the message below closes it, and the pointer must
  // not be used after that.
  canvas->RedrawAll();
  // The view then closes the canvas as the canvas itself would ask (message 4534), keeping
  // its pane, so the next code starts a fresh chart there.
  view->SendMessage(WM_CANVAS_FRAME_NOTIFY, 0, reinterpret_cast<LPARAM>(canvas));
}

void CSystemChart::SetFitBarCnt(int nCnt) {
  CStratlabChart* view = View();
  // In the window modes the canvas is left null, and the count is ignored.
  CCanvas* canvas = IsHostMode(view) ? view->GetActiveCanvas() : nullptr;
  if (canvas) canvas->SetFitBarCount(nCnt);
}

void CSystemChart::GetSystemInfo(CPtrArray* pArray) {
  CStratlabChart* view = View();
  if (view && pArray) view->GetSystemInfo(pArray);
}

void CSystemChart::SetChartMode(int nMode) {
  CStratlabChart* view = View();
  if (view == nullptr) return;
  view->SetChartMode(nMode);
  // The tool bar gets the mode the view reports back, not the requested one, so the two agree even
  // if the view does not accept nMode.
  if (CSystemChartTopToolBar* bar = view->GetTopToolBar()) bar->SetChartMode(view->GetChartMode());
}

void CSystemChart::SetModifyState(int bState) {
  CStratlabChart* view = View();
  if (view == nullptr) return;
  // The modified state lives in two places, the view and the top window, and both are set so that
  // GetModifyState cannot answer from a stale one.
  view->SetModified(bState);
  m_pChart->SetModified(bState);
}

int CSystemChart::GetModifyState() {
  CStratlabChart* view = View();
  if (view == nullptr) return 0;
  // The top window's flag counts first; when it is 0 the view's own state decides. View() has
  // already shown that m_pChart is not null.
  return m_pChart->GetModified() ? 1 : view->GetModified();
}

void CSystemChart::SetMainSerializeVer(int lMajorVer, int lMinorVer) {
  // Has to be called before Serialize, which picks its layout by these numbers: -1 in either one
  // selects the layout without side bar state.
  if (m_pChart) m_pChart->SetMainSerializeVer(lMajorVer, lMinorVer);
}

int CSystemChart::GetToggleItemState(int lKind) {
  CStratlabChart* view = View();
  return view ? view->GetToggleItemState(lKind) : 0;
}

void CSystemChart::SetSwitchChartSize() {
  CStratlabChart* view = View();
  if (view == nullptr) return;
  // Applies the view's shown flag to the splitter again before the layout, so the view is laid out
  // in the space the side bar leaves.
  m_pChart->ShowShortCutBar(view->IsShortCutBarShown());
  static_cast<CFrameWnd*>(view)->RecalcLayout();
}

int CSystemChart::GetSplitCanvasCnt() {
  CStratlabChart* view = View();
  return view ? view->GetSplitCanvasCnt() : 0;
}

void CSystemChart::SetChartMainBackColor(COLORREF lBK, int bRedraw) {
  // Stored even without a view: the colour belongs to the process, and charts made later read it
  // through ShortCutBackColor. Only the repainting needs a window.
  stratlab::process::ChartMainBackColor() = lBK;
  CStratlabChart* view = View();
  if (!bRedraw || view == nullptr) return;
  if (CShortCutBarFrame* bar = m_pChart->GetShortCutBarFrame())
    if (bar->GetSafeHwnd()) bar->Invalidate();
  view->Invalidate();
}

void CSystemChart::SetSystemAction(int lAction, HWND hWnd) {
  if (CStratlabChart* view = View()) view->SetSystemAction(lAction, hWnd);
}

void CSystemChart::SetDefReportInfo(int lKind) {
  if (CStratlabChart* view = View()) view->SetDefReportInfo(lKind);
}

void CSystemChart::ReceiveInterestItemsByGroup(void* lpGroupInfo, int nInterestKind) {
  // Goes through the top window, not View(), so the side bar receives its items even when there is
  // no chart view.
  CShortCutBarFrame* bar = m_pChart ? m_pChart->GetShortCutBarFrame() : nullptr;
  if (bar) bar->ReceiveInterestItemsByGroup(lpGroupInfo, nInterestKind);
}

void CSystemChart::GetFullPathBasicChtForm(CString& strPath) {
  if (CStratlabChart* view = View()) view->GetFullPathBasicChtForm(strPath);
}

int CSystemChart::IsExistSystem() {
  CStratlabChart* view = View();
  // Three answers: -1 without a view, 0 without a strategy on the active canvas's main series, 1
  // with one.
  if (view == nullptr) return -1;
  CCanvas* canvas = view->GetActiveCanvas();
  CStockBase* main = canvas ? canvas->GetMainStockObject() : nullptr;
  return main && main->GetSystemObject() ? 1 : 0;
}

// Asks what speaks against closing the chart. The return value tells of a running optimisation,
// nEnableOrder of pending requests and nClose of a strategy set up for several accounts. One
// canvas is enough to raise a flag, and no later canvas lowers it.
int CSystemChart::GetCloseChart(int& nClose, int& nEnableOrder) {
  CStratlabChart* view = View();
  if (view == nullptr) return 1;
  nClose = 0;
  nEnableOrder = 0;
  int optimising = 0;
  for (POSITION pos = view->GetCanvasList()->GetHeadPosition(); pos;) {
    auto* canvas = static_cast<CCanvas*>(view->GetCanvasList()->GetNext(pos));
    if (canvas->HasSimOptCalc()) optimising = 1;
    if (canvas->HasPendingRequests()) nEnableOrder = 1;
    CStockBase* main = canvas->GetMainStockObject();
    // A canvas without a main series or without strategy settings adds nothing to nClose.
    const SYSTRADE_INFO* info = main ? main->GetSysTradeInfo() : nullptr;
    if (info && info->Setup.MultiAccount != 0) nClose = 1;
  }
  return optimising;
}

void CSystemChart::StartDragBtn(int) {
  CStratlabChart* view = View();
  // The drag starts on the view's splitter, so it needs that window and not merely the view.
  if (view == nullptr || view->GetSplitter()->GetSafeHwnd() == nullptr) return;
  view->StartNewViewDrag();
}

int CSystemChart::SetChart(INT_PTR lRequest) {
  CStratlabChart* view = View();
  if (view == nullptr) return 0;
  // A chart without an active canvas first gets one in the active pane, which is then made active
  // so that the lookup below finds it. This happens even for an empty request, which is refused
  // afterwards.
  if (view->GetActiveCanvas() == nullptr) {
    CCanvasViewWnd* pane = view->GetActiveView();
    if (CCanvas* canvas = pane ? view->CreateCanvasInView(pane, 0, pane->GetViewIndex()) : nullptr)
      view->SetActiveCanvas(canvas->GetViewWnd(), TRUE);
  }
  CCanvas* canvas = view->GetActiveCanvas();
  if (canvas == nullptr || lRequest == 0) return 0;
  // The integer carries the address of the request record, so it must be valid during this call.
  return canvas->SetChart(reinterpret_cast<void*>(lRequest), 1, nullptr, nullptr, '0');
}

// ---- Strategies and price masters -------------------------------------------------------------

CCanvas* CSystemChart::CanvasOf(HWND hWnd) const {
  // Finds the canvas a host window belongs to: the canvas window itself or one of its descendants.
  // A null window means the active canvas.
  CStratlabChart* view = View();
  if (view == nullptr) return nullptr;
  if (hWnd == nullptr) return view->GetActiveCanvas();
  for (POSITION pos = view->GetCanvasList()->GetHeadPosition(); pos;) {
    auto* canvas = static_cast<CCanvas*>(view->GetCanvasList()->GetNext(pos));
    const HWND own = canvas->GetSafeHwnd();
    if (own && (own == hWnd || ::IsChild(own, hWnd))) return canvas;
  }
  // A window outside all canvases falls back to the active one, so callers cannot take a result as
  // proof that hWnd lies in the chart.
  return view->GetActiveCanvas();
}

void CSystemChart::SetNetWorkCancel(void* pWnd) {
  if (CCanvas* canvas = CanvasOf(static_cast<HWND>(pWnd))) canvas->CancelPendingRequests();
}

void CSystemChart::GetMainMaster(void* pPriceMaster, HWND hWnd) {
  CCanvas* canvas = CanvasOf(hWnd);
  CStockBase* main = canvas ? canvas->GetMainStockObject() : nullptr;
  // Copies the whole record into the host's buffer, which must have room for a PRICE_MASTER.
  // Without a main series the buffer stays as it was.
  if (main && pPriceMaster) *static_cast<PRICE_MASTER*>(pPriceMaster) = main->GetPriceMaster();
}

int CSystemChart::IsUsedAccountPassword(HWND hWnd) {
  CCanvas* canvas = CanvasOf(hWnd);
  CStockBase* main = canvas ? canvas->GetMainStockObject() : nullptr;
  const SYSTRADE_INFO* info = main ? main->GetSysTradeInfo() : nullptr;
  if (info == nullptr) return 0;
  // Setup.Excute decides: 2 always answers 1, 1 depends on the accounts, and other values answer
  // 0.
  switch (info->Setup.Excute) {
    case 2: return 1;
    case 1: {
      const CPtrArray* accounts = info->Setup.AccountList;
      // An empty list must be refused explicitly, since the loop below would find no fault in it
      // and answer 1.
      if (accounts == nullptr || accounts->GetSize() == 0) return 0;
      for (INT_PTR i = 0; i < accounts->GetSize(); ++i) {
        const auto* account = static_cast<const M_ACCOUNT_INFO*>(accounts->GetAt(i));
        // One account that is missing, unconfirmed or without a number settles it: with two
        // accounts and the second unconfirmed the answer is 0.
        if (account == nullptr || account->Confirmed != 1 || account->Number.IsEmpty()) return 0;
      }
      return 1;
    }
    default: return 0;
  }
}

// Delivers the log through the host's TivSetEXTAction and not through the return value, which is
// null on every path. It needs a strategy with an executor on the active canvas, and a host.
void* CSystemChart::GetSystemLogEX() {
  CCanvas* canvas = CanvasOf(nullptr);
  CStockBase* main = canvas ? canvas->GetMainStockObject() : nullptr;
  CSystemBase* system = main ? main->GetSystemObject() : nullptr;
  CExecuteLang* executor = system ? system->GetExecuteLang() : nullptr;
  CIFSystemChart* host = View() ? View()->GetHost() : nullptr;
  if (executor == nullptr || host == nullptr) return nullptr;
  int length = 0;
  // Returns a new character array that this method has to free, and puts its size into length.
  void* log = CSysTradeMain::GetSystemLog(canvas, system->GetSysTradeInfo(), length, 1);
  if (log == nullptr) return nullptr;
  // The host's record, valid during the call: the log, whether the strategy's own code sets
  // its stop loss, trailing stop, profit target, inactivity exit and same-day exit, and the
  // log's length.
  struct {
    // The order and types are the layout the host reads. In a 64-bit process the pointer takes
    // bytes 0 to 7, the flags 8 to 12, and the length starts at 16 after three bytes of padding.
    // The flags are the characters '0' and '1', not numbers.
    void* log;
    char ownStops[5];
    int32_t length;
  } record{log, {'0', '0', '0', '0', '0'}, length};
  // Without this information the five flags stay '0'.
  if (const SpecialFuncInfo* special = executor->GetSpecialFuncInfo())
    for (int i = 0; i < 5; ++i) record.ownStops[i] = special->reserved[i] ? '1' : '0';
  host->TivSetEXTAction(1001, &record);
  // Freed as soon as the host's call is back, so the host has to copy whatever it wants to keep.
  delete[] static_cast<char*>(log);
  return nullptr;
}

// ---- Exported controls ----------------------------------------------------------------------

CWnd* CSystemChart::CreateLineWeightComboBox(HWND hParentWnd, CRect rect, UINT nID, int nDefault) {
  return CreateExportedControl<widgetlegacy::CATLLineWeightCombo>(hParentWnd, rect, nID, nDefault);
}
CWnd* CSystemChart::CreateLineStyleComboBox(HWND hParentWnd, CRect rect, UINT nID, int nDefault) {
  return CreateExportedControl<widgetlegacy::CATLLineStyleCombo>(hParentWnd, rect, nID, nDefault);
}
CWnd* CSystemChart::CreateColorPicker(HWND hParentWnd, CRect rect, UINT nID, int nDefault) {
  return CreateExportedControl<widgetlegacy::CATLColorPicker>(hParentWnd, rect, nID, nDefault);
}

long CSystemChart::GetEXTCtrlCurSel(HWND hWnd) {
  // -1 also stands for a window that is not one of the exported controls.
  if (hWnd == nullptr || !::IsWindow(hWnd)) return -1;
  // The permanent map is searched so that a foreign window gives null instead of a temporary
  // wrapper. The cast then rejects windows of this process that are of another class.
  auto* ctrl = dynamic_cast<widgetlegacy::CExportCtrl*>(CWnd::FromHandlePermanent(hWnd));
  return ctrl ? ctrl->GetCurSel() : -1;
}

// ---- Process-wide settings ------------------------------------------------------------------

void CSystemChart::SetAlertWnd(HWND hWnd) {
  // Accepted only while this handle has a live view, yet kept for the whole process: the last
  // accepted window replaces the earlier one.
  if (View()) Process().alertWnd = hWnd;
}
HWND CSystemChart::GetAlertWnd() { return Process().alertWnd; }

void CSystemChart::SetPasswordStatus(int nStatus, const char* strMsg) {
  // With no receiver registered the status is dropped, not kept for later.
  if (CIFPasswordStatus* receiver = CSysTradeMain::GetPasswordIF()) receiver->RcvPasswordStatus(nStatus, strMsg);
}

void CSystemChart::SetSelectSignalKey(const char* strCode, const char* strKey) {
  if (CIFPasswordStatus* receiver = CSysTradeMain::GetPasswordIF())
    receiver->RcvSignalKey(strCode, CString(strKey ? strKey : ""));
}

void CSystemChart::SetDLLUsageType(int nKind) { legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = nKind; }

void CSystemChart::SetPropertyDirectory(const char* strName, const char* strBase) {
  // Null clears the entry, because a CString takes the empty text here.
  Process().propertyName = strName ? strName : "";
  Process().propertyBase = strBase ? strBase : "";
}
CString CSystemChart::GetPropertyDirectoryName() { return Process().propertyName; }
CString CSystemChart::GetPropertyDirectoryBase() { return Process().propertyBase; }

// The pointer is only kept and handed back; nothing here reads through it or frees it.
void CSystemChart::SetModuleState(void* pState) { Process().moduleState = pState; }
void* CSystemChart::GetModuleState() { return Process().moduleState; }

void CSystemChart::SetModifyUserInfo(void* pMUserInfo) {
  if (pMUserInfo) CStratlabChart::SetModifyUserInfo(*static_cast<const TIV_USERINFO*>(pMUserInfo));
}

void CSystemChart::GetTivUserInfo(void* pUserInfo) {
  if (pUserInfo) CStratlabChart::GetTivUserInfo(*static_cast<TIV_USERINFO*>(pUserInfo));
}

void CSystemChart::SetAxisMode(int mode) { SetAxisModeBase(mode); }

void CSystemChart::SetAxisModeBase(long mode) {
  // Mode 0 gives 17 and any other mode 19. The value goes to the shared kit data and to the
  // formula executor, and both must change together or the two would work with different axis
  // modes.
  const int value = mode ? 19 : 17;
  legacykit::TIV_AFX_DATA::GetData().nAxisMode = value;
  const ChartInfo info{value};
  CExecuteLang::SetChartInfo(&info);
}

void CSystemChart::SetGetMainFrame(HWND hWnd) {
  // A null or dead window is ignored, and the frame set earlier stays in force.
  if (hWnd && ::IsWindow(hWnd)) legacykit::TIV_AFX_DATA::GetData().hMainFrame = hWnd;
}

void CSystemChart::CreateReportWnd(int nKind, const char* strPreTitle, long nAxisMode) {
  // -1 keeps the current axis mode. The mode is set before the kind is checked, so it changes even
  // when no window is opened.
  if (nAxisMode != -1) SetAxisModeBase(nAxisMode);
  if (nKind < 0 || nKind > 2) return;
  // No chart window to centre over: a window without a stored place stays where it was made.
  CStratlabChart::OpenReportWindow(nKind + 1, nullptr, strPreTitle);  // the view counts the data view as 0
}

int CSystemChart::GetFormulaProperty(void* pFormulaInfo, int nUsage) {
  // -1 means that the caller leaves the process's usage type as it is.
  if (nUsage != -1) legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = nUsage;
  return CStratlabChart::GetFormulaProperty(pFormulaInfo);
}

void CSystemChart::SetLoadMsg() { stratlab::SetLoadMsg(); }
void CSystemChart::ResetLoadMsg() { stratlab::ResetLoadMsg(); }

// The container's price lines on the active canvas, redrawn after a change.
int CSystemChart::SetPriceLine(int nKind, LONGLONG nID, const char* strInfo, void* lpAssistInfo) {
  CCanvas* canvas = View() ? View()->GetActiveCanvas() : nullptr;
  // The redraw happens only when the canvas took the change; a refused line returns 0 and the
  // picture stays.
  if (!canvas || !canvas->SetPriceLine(nKind, nID, strInfo, lpAssistInfo)) return 0;
  canvas->RedrawAll();
  return 1;
}
void* CSystemChart::GetPriceLine(LONGLONG nID, const char* strInfo) {
  CCanvas* canvas = View() ? View()->GetActiveCanvas() : nullptr;
  return canvas ? canvas->GetPriceLine(nID, strInfo) : nullptr;
}

// ---- Operations on the active canvas ----------------------------------------------------------
// The volume periods, market information and the previous-close record have no part in the
// canvas: they answer as for a chart without them.

CPtrArray* CSystemChart::GetVolumePeriod(int, CString&) { return nullptr; }
// A pane is hidden by minimising it; the main series' pane stays.
void CSystemChart::SetHideSubCanvas(int nIndex, int nFlag) {
  if (CCanvas* canvas = View() ? View()->GetActiveCanvas() : nullptr)
    canvas->SetSubCanvasDisplayMode(nIndex, nFlag ? 1 : 0);
}
int CSystemChart::GetHideSubCanvas(int nIndex) {
  CCanvas* canvas = View() ? View()->GetActiveCanvas() : nullptr;
  CSubCanvas* pane = canvas ? canvas->GetSubCanvasAt(nIndex) : nullptr;
  // A pane that does not exist counts as not hidden.
  return pane && pane->GetHiddenFlag() ? 1 : 0;
}
void CSystemChart::SetMarketInfo(void*) {}
void CSystemChart::SetModifyRefMerge(int nRef, int bMerge) {
  if (CCanvas* canvas = View() ? View()->GetActiveCanvas() : nullptr) canvas->SetRefMerge(nRef, bMerge);
}
void CSystemChart::GetRefMerge(int nRef, int& nMerge) {
  if (CCanvas* canvas = View() ? View()->GetActiveCanvas() : nullptr) canvas->GetRefMerge(nRef, &nMerge);
}
// Each running back-test is told to stop; returns once every one has ended.
void CSystemChart::SetForceSimulationExit() {
  if (CStratlabChart* view = View()) view->StopAllOptimization();
}
void CSystemChart::SetRemoveRefChart(int nRef) {
  if (CCanvas* canvas = View() ? View()->GetActiveCanvas() : nullptr) canvas->RemoveRefChart(nRef);
}
void CSystemChart::SetFDatePreClose(void*) {}
void CSystemChart::CanvasFormSaveLoad(const char* strName, int lMode) {
  if (CStratlabChart* view = View(); view && strName) view->UseNamedChartForm(strName, lMode);
}
int CSystemChart::GetSubCanvasIndex(int nRef) {
  CCanvas* canvas = View() ? View()->GetActiveCanvas() : nullptr;
  // -1 says that there is no active canvas, which keeps it apart from the valid pane index 0.
  return canvas ? canvas->GetSubCanvasIndexOfRef(nRef) : -1;
}
void CSystemChart::SetSubCanvasIndex(int nRef, int nIndex, int bInsert) {
  if (CCanvas* canvas = View() ? View()->GetActiveCanvas() : nullptr) canvas->SetSubCanvasIndexOfRef(nRef, nIndex, bInsert);
}
int CSystemChart::SetHideBasicChart(int nRef, int bHide) {
  CCanvas* canvas = View() ? View()->GetActiveCanvas() : nullptr;
  return canvas ? canvas->SetHideBasicChart(nRef, bHide) : 0;
}
int CSystemChart::GetHideBasicChart(int nRef) {
  CCanvas* canvas = View() ? View()->GetActiveCanvas() : nullptr;
  return canvas ? canvas->GetHideBasicChart(nRef) : 0;
}
int CSystemChart::SetHideIndicator(const char* lpszName, int bHide) {
  CCanvas* canvas = View() ? View()->GetActiveCanvas() : nullptr;
  return canvas ? canvas->SetHideIndicator(lpszName, bHide) : 0;
}
int CSystemChart::GetHideIndicator(const char* lpszName) {
  CCanvas* canvas = View() ? View()->GetActiveCanvas() : nullptr;
  return canvas ? canvas->GetHideIndicator(lpszName) : 0;
}
// The scroll-bar mode (0 automatic, 1 hidden, 2 shown) of the active canvas and its view;
// not for the window modes 0 and 1.
void CSystemChart::SetActiveViewWndScrollMode(int lMode) {
  CStratlabChart* view = View();
  if (view == nullptr) return;
  if (view->GetChartMode() == CHARTMODE_REALTIME || view->GetChartMode() == CHARTMODE_SIMULATION) return;
  CCanvas* canvas = view->GetActiveCanvas();
  if (canvas == nullptr) return;
  // The mode is kept in the canvas's property and also given to its window, which is touched only
  // if its mode differs.
  canvas->GetCanvasPropertyP()->etc.HScrollViewMode = lMode;
  if (CCanvasViewWnd* pane = canvas->GetViewWnd(); pane && pane->GetBorderMode() != lMode) pane->SetBorderMode(lMode);
}
// The series of every canvas whose code record has the market kind character, each a new
// entry with the series as the receiver of its price limits.
void CSystemChart::GetStockMaster(int lMarketKind, CPtrArray* pArray) {
  // New entries are added behind whatever the array already holds. No other pointer to them is
  // kept here, so freeing them falls to the holder of the array.
  CStratlabChart* view = View();
  if (view == nullptr || pArray == nullptr) return;
  CObList* canvases = view->GetCanvasList();
  for (POSITION at = canvases->GetHeadPosition(); at;) {
    CObList* series = static_cast<CCanvas*>(canvases->GetNext(at))->GetStockList();
    for (POSITION pos = series->GetHeadPosition(); pos;) {
      auto* stock = dynamic_cast<CStock*>(static_cast<CObject*>(series->GetNext(pos)));
      const CODE_INFO* code = stock ? stock->GetChartCodeTable() : nullptr;
      // The cast keeps characters above 127 positive: the byte 0xC8 compares as 200, where a
      // signed char would give -56 and never match. Series without a code record are passed over.
      if (code == nullptr || static_cast<unsigned char>(code->marketTime.marketKind) != lMarketKind) continue;
      auto* entry = new STOCK_MASTER_RECORD;
      std::memcpy(entry->fullCode, code->fullCode, sizeof entry->fullCode);
      // Points to the live series itself, so the entry must not be used after that series is gone.
      entry->receiver = stock;
      pArray->Add(entry);
    }
  }
}
// The first canvas of any frame whose title is the name takes the listener.
int CSystemChart::CheckIn(const char* strName, void* pInterface) {
  // Works without a chart in this handle, since the search covers the process's frame list. An
  // empty name is refused, or it would match a canvas without a title.
  if (strName == nullptr || *strName == '\0' || pInterface == nullptr) return 0;
  CPtrArray& frames = CStratlabChart::GetFrameList();
  for (INT_PTR i = 0; i < frames.GetSize(); ++i) {
    CObList* canvases = static_cast<CStratlabChart*>(frames[i])->GetCanvasList();
    for (POSITION pos = canvases->GetHeadPosition(); pos;) {
      auto* canvas = static_cast<CCanvas*>(canvases->GetNext(pos));
      // The whole title must match, including upper and lower case.
      if (canvas->GetTitleText() != strName) continue;
      canvas->AddUpdateListener(static_cast<IScriptChart*>(pInterface));
      // The search ends at the first match, so of two canvases with the same title only the
      // earlier one gets the listener.
      return 1;
    }
  }
  return 0;
}

// ---- Empty by design ------------------------------------------------------------------------

void CSystemChart::SetSignalKey(const char*, HWND) {}
// Neither number is written, so the host keeps the values it passed in.
void CSystemChart::GetPriceFX(HWND, double&, double&) {}
void CSystemChart::SetAccInterface(INT_PTR) {}
void CSystemChart::SetBaseShiftTime(int) {}
