/*
 * Sets up and tears down the chart canvas window and connects it to its frame, its host and the
 * data engine. CreateWnd builds the window, then the axis pane and the axis, and links them to
 * m_pXPoint, which the constructor has already made. A symbol change comes in through
 * RequestChartData, ApplyCodeRecord or OnChangeCode and goes on to RequestMainSymbol or
 * ApplyMainCode. GetMainBongData and GetRefBongData hand out pointers to the live load state.
 * SetMainStockBase settles which bar arrays now belong to the series, and so what FreeReceivedData
 * may later empty.
 */
#include "stratlab/canvas/canvas.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "stratlab/canvas/canvas_property_sheet.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "stratlab/graphs/simoptcalcthread.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xaxis.h"
#include "legacykit.h"
#include "stratengine/ifsystemchart.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/scrolling/scrollbars.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/tools/temp/temp_tools.h"
#include "widgetlegacy/dialogs.h"
#include "basekit/window_messages.h"

IMPLEMENT_DYNCREATE(CCanvas, CSysTradeMain)

namespace {
constexpr char kCanvasClass[] = "CanvasWnd";
// Windows assigns this id at run time from the message name, so it is no compile-time constant;
// ON_REGISTERED_MESSAGE reads it from this variable.
const UINT kCanvasDataLinkRestoredMsg = ::RegisterWindowMessage(TIV_MSGNAME_DATA_LINK_RESTORED);
}

// MFC takes the first entry that matches an id, so a new single command must not fall inside a
// range listed above it. Handlers of a command range receive the id and can tell the commands
// apart by it; a handler bound by several plain ON_COMMAND entries gets no id.
BEGIN_MESSAGE_MAP(CCanvas, CSysTradeMain)
  ON_WM_NCHITTEST()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_MESSAGE(WM_CANVAS_END_REQUEST, &CCanvas::OnEndRequest)
  ON_REGISTERED_MESSAGE(kCanvasDataLinkRestoredMsg, &CCanvas::OnDataLinkRestored)
  ON_MESSAGE(WM_TIV_OPTIMIZE_DONE, &CCanvas::OnOptimizeDone)
  ON_MESSAGE(WM_CANVAS_REMAIN_AMOUNT, &CCanvas::OnRemainAmount)
  ON_MESSAGE(WM_CANVAS_DEL_AMOUNT, &CCanvas::OnDelAmount)
  ON_MESSAGE(WM_CANVAS_SET_AMOUNT, &CCanvas::OnSetAmount)
  ON_MESSAGE(WM_CANVAS_MAX_AMOUNT, &CCanvas::OnMaxAmount)
  ON_MESSAGE(WM_CANVAS_THREAD_INIT, &CCanvas::OnThreadInit)
  ON_MESSAGE(WM_CANVAS_TEXTTOOL_CLICK, &CCanvas::OnTextToolClick)
  ON_COMMAND_RANGE(ID_CANVAS_DELETE_INDICATORS, ID_CANVAS_DELETE_PAINTBAR, &CCanvas::OnDeleteFormulaKind)
  ON_COMMAND(ID_CANVAS_DELETE_STRATEGIES, &CCanvas::OnDeleteStrategies)
  ON_COMMAND_RANGE(ID_CANVAS_FRAME_8251, ID_CANVAS_FRAME_8253, &CCanvas::OnFrameCommand)
  ON_UPDATE_COMMAND_UI(57605, &CCanvas::OnUpdateNeedsMainSeries)
  ON_UPDATE_COMMAND_UI(57607, &CCanvas::OnUpdateNeedsMainSeries)
  ON_UPDATE_COMMAND_UI(8107, &CCanvas::OnUpdateNeedsMainSeries)
  ON_UPDATE_COMMAND_UI(8241, &CCanvas::OnUpdateNeedsMainSeries)
  ON_UPDATE_COMMAND_UI(33002, &CCanvas::OnUpdateNeedsMainSeries)
  ON_UPDATE_COMMAND_UI(8108, &CCanvas::OnUpdateStrategyCommand)
  ON_UPDATE_COMMAND_UI(ID_CANVAS_FRAME_8252, &CCanvas::OnUpdateSimulationCommand)
  ON_UPDATE_COMMAND_UI(ID_CANVAS_FRAME_8253, &CCanvas::OnUpdateSignalHelp)
  ON_UPDATE_COMMAND_UI(33001, &CCanvas::OnUpdateChartForm)
  ON_COMMAND(ID_SAVE_CHART_FORM, &CCanvas::OnSaveChartForm)
  ON_COMMAND(ID_OPEN_CHART_FORM, &CCanvas::OnOpenChartForm)
  ON_COMMAND(ID_SAVE_CHART_FORM_AS, &CCanvas::OnSaveChartFormAs)
  ON_COMMAND(ID_RESET_TO_DEFAULT_FORM, &CCanvas::OnResetToDefaultForm)
  ON_COMMAND(ID_RESET_TO_DEFAULT_SETTING, &CCanvas::OnResetToDefaultSetting)
  ON_UPDATE_COMMAND_UI_RANGE(ID_SAVE_CHART_FORM, ID_SAVE_CHART_FORM_AS, &CCanvas::OnUpdateChartForm)
  ON_UPDATE_COMMAND_UI(ID_RESET_TO_DEFAULT_FORM, &CCanvas::OnUpdateChartForm)
  ON_UPDATE_COMMAND_UI(ID_RESET_TO_DEFAULT_SETTING, &CCanvas::OnUpdateChartForm)
  ON_MESSAGE(WM_SYSTRADE_REALTIME_NOTICE, &CCanvas::OnRcvUpdate)
  ON_MESSAGE(WM_CANVAS_NOTIFY_DATA, &CCanvas::OnNotifyData)
  ON_MESSAGE(WM_SYSTRADE_LOAD_PROGRESS, &CCanvas::OnLoadProgress)
  ON_MESSAGE(WM_CANVAS_CHANGE_CODE, &CCanvas::OnChangeCode)
  ON_MESSAGE(WM_CANVAS_GET_NAME, &CCanvas::OnGetName)
  ON_MESSAGE(WM_CANVAS_GET_TOOLTIP, &CCanvas::OnGetToolTip)
  ON_WM_HSCROLL()
  ON_MESSAGE(WM_SCROLLBAR_SETPAGE, &CCanvas::OnSetPage)
  ON_COMMAND_RANGE(ID_SCROLL_ZOOM, ID_SCROLL_ZOOM_BACK, &CCanvas::OnScrollCommand)
  ON_COMMAND_RANGE(ID_SCROLL_FEWER_BARS, ID_SCROLL_MORE_BARS, &CCanvas::OnScrollCommand)
  // Drawing tools: housekeeping and help topics.
  ON_COMMAND(ID_TOOL_DELETE, &CCanvas::OnDeleteSelectedTool)
  ON_UPDATE_COMMAND_UI(ID_TOOL_DELETE, &CCanvas::OnUpdateSelectedTool)
  ON_COMMAND(ID_TOOL_PROPERTIES, &CCanvas::OnSelectedToolProperties)
  ON_UPDATE_COMMAND_UI(ID_TOOL_PROPERTIES, &CCanvas::OnUpdateSelectedTool)
  ON_COMMAND(ID_TOOL_DELETE_ALL, &CCanvas::OnDeleteAllTools)
  ON_UPDATE_COMMAND_UI(ID_TOOL_DELETE_ALL, &CCanvas::OnUpdateAnyTool)
  ON_COMMAND(ID_TOOL_REMOVE_DIALOG, &CCanvas::OnRemoveToolsDialog)
  ON_UPDATE_COMMAND_UI(ID_TOOL_REMOVE_DIALOG, &CCanvas::OnUpdateAnyTool)
  ON_COMMAND(ID_TOOL_COPY, &CCanvas::OnCopySelectedTool)
  ON_UPDATE_COMMAND_UI(ID_TOOL_COPY, &CCanvas::OnUpdateCopySelectedTool)
  ON_MESSAGE(WM_TEXTTOOL_EDIT_END, &CCanvas::OnTextToolEditEnd)
  ON_COMMAND(26003, &CCanvas::ShowObjectHelp)
  ON_COMMAND(26010, &CCanvas::ShowObjectHelp)
  ON_COMMAND(26016, &CCanvas::ShowObjectHelp)
  ON_COMMAND(26028, &CCanvas::ShowObjectHelp)
  ON_COMMAND(26031, &CCanvas::ShowObjectHelp)
  ON_COMMAND(32994, &CCanvas::ShowObjectHelp)
  ON_COMMAND(32997, &CCanvas::ShowObjectHelp)
  ON_COMMAND(ID_HELP_OVERLAP_OBJECT, &CCanvas::OnHelpOverlapObject)
  ON_COMMAND(ID_HELP_ASSIST_CHART, &CCanvas::OnHelpAssistChart)
  // Pointer, keys, scrolling and the selection's commands.
  ON_UPDATE_COMMAND_UI_RANGE(ID_SCROLL_ZOOM, ID_SCROLL_ZOOM_BACK, &CCanvas::OnUpdateScrollCommand)
  ON_COMMAND(8113, &CCanvas::OnCommandOtherItem)
  ON_UPDATE_COMMAND_UI(8113, &CCanvas::OnUpdateOtherItem)
  ON_COMMAND_EX_RANGE(8109, 8110, &CCanvas::OnCommandPeriodKind)
  ON_UPDATE_COMMAND_UI_RANGE(8109, 8110, &CCanvas::OnUpdatePeriodKind)
  ON_COMMAND_EX_RANGE(8214, 8215, &CCanvas::OnCommandPeriodKind)
  ON_UPDATE_COMMAND_UI_RANGE(8214, 8215, &CCanvas::OnUpdatePeriodKind)
  ON_COMMAND_EX_RANGE(8227, 8229, &CCanvas::OnCommandPeriodKind)
  ON_UPDATE_COMMAND_UI_RANGE(8227, 8229, &CCanvas::OnUpdatePeriodKind)
  ON_COMMAND_RANGE(ID_CHART_VOLUME_BY_PRICE, ID_CHART_POSITION, &CCanvas::OnToggleChartType)
  ON_UPDATE_COMMAND_UI_RANGE(ID_CHART_VOLUME_BY_PRICE, ID_CHART_POSITION, &CCanvas::OnUpdateChartTypeCmd)
  ON_COMMAND_RANGE(ID_CHART_LOG_AXIS, ID_CHART_LOG_AXIS, &CCanvas::OnToggleChartType)
  ON_UPDATE_COMMAND_UI_RANGE(ID_CHART_LOG_AXIS, ID_CHART_LOG_AXIS, &CCanvas::OnUpdateChartTypeCmd)
  ON_UPDATE_COMMAND_UI_RANGE(ID_SCROLL_FEWER_BARS, ID_SCROLL_MORE_BARS, &CCanvas::OnUpdateScrollCommand)
  ON_COMMAND_RANGE(33059, 33066, &CCanvas::OnAutoScrollSpeed)
  ON_WM_MOUSEWHEEL()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_COMMAND(26002, &CCanvas::OnCommandDeleteChart)
  ON_COMMAND(26023, &CCanvas::OnCommandDeleteAllRefs)
  ON_COMMAND(26024, &CCanvas::OnCommandChangeRefChart)
  ON_COMMAND(26007, &CCanvas::OnCanvasPropertyCommand)
  ON_UPDATE_COMMAND_UI(26007, &CCanvas::OnUpdateCanvasPropertyCmd)
  ON_COMMAND(8074, &CCanvas::OnCommandRemoveChart)
  ON_COMMAND(26005, &CCanvas::OnCommandRemoveChart)
  ON_UPDATE_COMMAND_UI(8074, &CCanvas::OnUpdateDeleteChart)
  ON_UPDATE_COMMAND_UI(26005, &CCanvas::OnUpdateDeleteChart)
  ON_COMMAND(26017, &CCanvas::OnFormulaPropertyCommand)
  ON_COMMAND(26032, &CCanvas::OnFormulaPropertyCommand)
  ON_COMMAND(32995, &CCanvas::OnFormulaPropertyCommand)
  ON_COMMAND(33094, &CCanvas::OnFormulaPropertyCommand)
  ON_UPDATE_COMMAND_UI(26017, &CCanvas::OnUpdateFormulaPropertyCmd)
  ON_UPDATE_COMMAND_UI(26032, &CCanvas::OnUpdateFormulaPropertyCmd)
  ON_UPDATE_COMMAND_UI(32995, &CCanvas::OnUpdateFormulaPropertyCmd)
  ON_UPDATE_COMMAND_UI(33094, &CCanvas::OnUpdateFormulaPropertyCmd)
  ON_COMMAND_RANGE(33003, 33012, &CCanvas::OnToggleOption)
  ON_UPDATE_COMMAND_UI_RANGE(33003, 33012, &CCanvas::OnUpdateCanvasOptionCmd)
  ON_MESSAGE(WM_CANVAS_SET_OBJECT_COLOR, &CCanvas::OnSetObjectColor)
  ON_COMMAND(26015, &CCanvas::OnCommandDeleteFormula)
  ON_COMMAND(26026, &CCanvas::OnCommandDeleteFormula)
  ON_COMMAND(26030, &CCanvas::OnCommandDeleteFormula)
  ON_COMMAND(32993, &CCanvas::OnCommandDeleteFormula)
  ON_COMMAND(32996, &CCanvas::OnCommandDeleteFormula)
  ON_COMMAND(26027, &CCanvas::OnEditSelectedObject)
  ON_COMMAND(26033, &CCanvas::OnEditSelectedObject)
  ON_UPDATE_COMMAND_UI(26027, &CCanvas::OnUpdateEditSelectedObject)
  ON_UPDATE_COMMAND_UI(26033, &CCanvas::OnUpdateEditSelectedObject)
  ON_COMMAND_RANGE(CCanvas::ID_APPLY_SHOWME, CCanvas::ID_APPLY_PAINTBAR, &CCanvas::OnApplyFormulaCommand)
  ON_COMMAND_RANGE(CCanvas::ID_APPLY_INDICATOR_ALL, CCanvas::ID_APPLY_STRATEGY_ALL, &CCanvas::OnApplyFormulaCommand)
  ON_COMMAND_RANGE(CCanvas::ID_APPLY_INDICATOR, CCanvas::ID_APPLY_INDICATOR, &CCanvas::OnApplyFormulaCommand)
  ON_COMMAND_RANGE(CCanvas::ID_APPLY_STRATEGY, CCanvas::ID_APPLY_STRATEGY, &CCanvas::OnApplyFormulaCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CCanvas::ID_APPLY_SHOWME, CCanvas::ID_APPLY_PAINTBAR, &CCanvas::OnUpdateApplyFormulaCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CCanvas::ID_APPLY_INDICATOR_ALL, CCanvas::ID_APPLY_STRATEGY_ALL,
                             &CCanvas::OnUpdateApplyFormulaCommand)
  ON_UPDATE_COMMAND_UI(CCanvas::ID_APPLY_INDICATOR, &CCanvas::OnUpdateApplyFormulaCommand)
  ON_UPDATE_COMMAND_UI(CCanvas::ID_APPLY_STRATEGY, &CCanvas::OnUpdateApplyFormulaCommand)
  ON_COMMAND_RANGE(CCanvas::ID_TRADING_SIGNAL, CCanvas::ID_TRADING_SIGNAL_WEEKLY, &CCanvas::OnTradingSignalCommand)
  ON_UPDATE_COMMAND_UI(CCanvas::ID_TRADING_SIGNAL, &CCanvas::OnUpdateTradingSignal)
  ON_UPDATE_COMMAND_UI(CCanvas::ID_TRADING_SIGNAL_DROPDOWN, &CCanvas::OnUpdateTradingSignal)
  ON_MESSAGE(WM_CANVAS_TRADE_SETTING, &CCanvas::OnTradeSettingMessage)
  ON_MESSAGE(WM_CANVAS_EDIT_STRATEGY, &CCanvas::OnFrameEditStrategy)
  ON_MESSAGE(WM_CANVAS_DELETE_STRATEGY, &CCanvas::OnFrameDeleteStrategy)
  ON_MESSAGE(WM_CANVAS_FRAME_ACTIVATE, &CCanvas::OnFrameActivateMessage)
  ON_MESSAGE(WM_CANVAS_FRAME_ACTIVATE_COMMAND, &CCanvas::OnFrameActivateCommand)
  ON_WM_CONTEXTMENU()
  ON_COMMAND_RANGE(CCanvas::ID_DROPDOWN_PROPERTIES, CCanvas::ID_DROPDOWN_DELETES, &CCanvas::OnToolBarDropDown)
  ON_COMMAND_RANGE(CCanvas::ID_DROPDOWN_PATTERNS, CCanvas::ID_DROPDOWN_PATTERNS, &CCanvas::OnToolBarDropDown)
  ON_COMMAND_RANGE(CCanvas::ID_DROPDOWN_POINT_TRACKING, CCanvas::ID_DROPDOWN_POINT_TRACKING,
                   &CCanvas::OnToolBarDropDown)
  ON_COMMAND_RANGE(CCanvas::ID_TRADING_SIGNAL_DROPDOWN, CCanvas::ID_TRADING_SIGNAL_DROPDOWN,
                   &CCanvas::OnToolBarDropDown)
  ON_COMMAND_RANGE(28011, 28130, &CCanvas::OnObjectListCommand)
  ON_COMMAND_RANGE(29011, 29130, &CCanvas::OnObjectListCommand)
  ON_COMMAND_RANGE(27000, 27030, &CCanvas::OnHostMenuCommand)
  ON_MESSAGE(WM_SUBCANVAS_CAPTION_CLICK, &CCanvas::OnCaptionClick)
  ON_COMMAND_RANGE(CCanvas::ID_PATTERN_ALL, CCanvas::ID_PATTERN_CLEAR, &CCanvas::OnPatternCommand)
  ON_WM_COPYDATA()
  ON_COMMAND(ID_FILE_PAGE_SETUP, &CCanvas::OnFilePageSetup)
  ON_COMMAND(ID_FILE_PRINT, &CCanvas::OnFilePrint)
  ON_COMMAND(CCanvas::ID_SAVE_CHART_BITMAP, &CCanvas::OnSaveChartBitmap)
END_MESSAGE_MAP()

CCanvas::CCanvas()
    : m_pFrame(nullptr),
      m_pViewWnd(nullptr),
      m_pMainStock(nullptr),
      m_nPendingRequests(0),
      m_nRecalcFlag(0),
      m_bSerializeLoading(0),
      m_nMainReqStatus(-1),
      m_nReqMode(0),
      m_nTrackedPointKind(3),
      m_llTrackedPointTime(0),
      m_dTrackedPointPrice(0),
      m_nDailyStatus(0),
      m_nH1(0),
      m_nH2(0),
      m_nRecordCount(0),
      m_nLastDayIndex(0),
      m_dLowest(0),
      m_dHighest(0),
      m_dD1(0),
      m_dD2(0),
      m_cC1(0),
      m_llLastTime(0),
      m_PriceMaster{},
      m_pMainBars(new CDataObjectArray),
      m_pDailyBars(new CDataObjectArray),
      m_dwAutoScroll(0),
      m_pXPoint(nullptr),
      m_pXAxis(nullptr),
      m_pXAxisPane(nullptr),
      m_pCanvasFont(nullptr),
      m_pTrackingLine(nullptr),
      m_nMarketIndicatorIndex(-1),
      m_nThirdPointStage(0),
      m_bPendingReselect(0),
      m_pScrollBitmap(nullptr),
      m_dScrollLow(std::numeric_limits<double>::max()),
      m_dScrollHigh(std::numeric_limits<double>::lowest()),
      m_ScrollQuad{},
      m_ScrollQuadSaved{},
      m_nScrollBarCount(0),
      m_dScrollScale(600.0),
      m_dScrollOffset(0.0),
      m_bPaneShare(0),
      m_nHostExtActionMode(-1),
      m_pSelectObject(nullptr),
      m_nFixedBarCount(0),
      m_nMinBarCount(0),
      m_dViewBarSpacing(0),
      m_nLeftAxisWidth(0) {
  // The reset runs before the read, so a field that ReadProperty leaves alone still holds its
  // reset value. CreateWnd reads the record again once the frame, and with it the chart mode, is
  // known.
  ResetChartProperty(m_ChartProperty);
  CChartPropertySheet::ReadProperty(m_ChartProperty, -1);
  CCanvasPropertySheet::ReadProperty(m_CanvasProperty);
  // m_pXPoint lives from here to the destructor, whether or not there is a window, which is why
  // CreateWnd and SetCanvasProperty use it without a null test.
  m_pXPoint = new CXPoint(this);
  // This has to follow the read of m_CanvasProperty, since it copies the bar spacing from there.
  m_dViewBarSpacing = m_CanvasProperty.etc.BarSpace;
}

CCanvas::~CCanvas() {
  // The window goes first, while the object is still a whole CCanvas: WM_DESTROY and other closing
  // messages then reach this class's handlers with the series, panes and tools still in place.
  // Left to the base destructor, they would arrive after those were deleted.
  if (GetSafeHwnd()) DestroyWindow();
  if (m_pProgressWnd) {
    if (m_pProgressWnd->GetSafeHwnd()) m_pProgressWnd->DestroyWindow();
    delete m_pProgressWnd;
  }
  delete m_pHoverObject;
  FreeCanvasObjects();
  FreeReferenceRequests();
  CloseOptimizeProgress();
  ClearOptimizeSet();
  CFormulaManager::DeleteFormulaPointer(&m_SignalFormula, FALSE);
  // The pointer is cleared and not deleted, because series are deleted through m_StockList in
  // FreeCanvasObjects.
  m_pMainStock = nullptr;
  FreeFormulaObjects();
  // This must come before the two arrays are deleted, since it passes both of them to ClearBars.
  FreeReceivedData();
  delete m_pMainBars;
  delete m_pDailyBars;
  delete m_pXPoint;
  delete m_pCanvasFont;
}

void CCanvas::FreeCanvasObjects() {
  // Each series leaves the list before it goes: the others' formula objects are renumbered
  // over the list while a series is deleted.
  while (!m_StockList.IsEmpty()) delete static_cast<CStockBase*>(m_StockList.RemoveHead());
  if (m_pMainStock && m_pSelectObject) m_pSelectObject = nullptr;
  while (!m_SubCanvasList.IsEmpty()) delete static_cast<CSubCanvas*>(m_SubCanvasList.RemoveHead());
  // The axis was attached to the pane in CreateWnd, so it is deleted before the pane. Both
  // pointers are set to null, which makes a repeated call harmless and lets CreateWnd's null tests
  // build new ones.
  delete m_pXAxis;
  m_pXAxis = nullptr;
  delete m_pXAxisPane;
  m_pXAxisPane = nullptr;
  DeleteAllCanvasTools();
  delete m_pScrollBitmap;
  m_pScrollBitmap = nullptr;
}

BOOL CCanvas::RegisterCanvasClass() {
  WNDCLASS existing{};
  // Registering a class name twice in one module fails, so a class that is already there counts as
  // success. Every canvas after the first takes this way out.
  if (::GetClassInfo(AfxGetInstanceHandle(), kCanvasClass, &existing)) return TRUE;
  WNDCLASS wc{};
  // Without CS_DBLCLKS Windows sends no double-click messages, and the WM_LBUTTONDBLCLK entry of
  // the message map would not be reached. No background brush is set; OnEraseBkgnd reports the
  // erasing as done.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = AfxGetAfxWndProc();
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kCanvasClass;
  return AfxRegisterClass(&wc);
}

CXAxis* CCanvas::NewXAxis() { return new CXAxis; }

// The caller's class name, title, style and rectangle are ignored: the window starts empty in size
// and has to be sized afterwards. Unlike CreateWnd, this path makes no font, pane or axis itself.
// Frame and host are taken over only when the parent is a CStratlabChart; with another parent both
// stay as they were.
BOOL CCanvas::Create(LPCSTR, LPCSTR, DWORD, const RECT&, CWnd* pParentWnd, UINT nID, CCreateContext*) {
  if (!RegisterCanvasClass()) return FALSE;
  if (auto* frame = dynamic_cast<CStratlabChart*>(pParentWnd)) {
    m_pFrame = frame;
    SetMasterIF(frame->GetHost());
  }
  return CWnd::Create(kCanvasClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CCanvas::CreateWnd(CWnd* pParentView, CStratlabChart* pFrame, CIFSystemChart* pHost, UINT nID) {
  if (!RegisterCanvasClass()) return FALSE;
  m_pFrame = pFrame;
  // The record is read again because the constructor had no frame to ask: chart mode 1 reads
  // record 1, and the other modes read -1 as before. It replaces what m_ChartProperty held, so
  // settings made before this call do not count on being kept.
  if (pFrame) CChartPropertySheet::ReadProperty(m_ChartProperty, pFrame->GetChartMode() == 1 ? 1 : -1);
  CRect rect(0, 0, 0, 0);
  if (pParentView && pParentView->GetSafeHwnd()) pParentView->GetClientRect(&rect);
  // Windows sends WM_CREATE and WM_SIZE before this call returns. Their handlers therefore run
  // with m_pFrame set, but before this method has set the host and made the pane and the axis, and
  // must cope with that.
  if (!CWnd::Create(kCanvasClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rect, pParentView, nID))
    return FALSE;
  SetMasterIF(pHost);
  CreateCanvasFont();
  try {
    if (!m_pXAxisPane) m_pXAxisPane = new CSubCanvas(this);
    if (!m_pXAxis) m_pXAxis = NewXAxis();
  } catch (const std::bad_alloc&) {
    // If the pane was made and the axis was not, the pane stays in m_pXAxisPane and is freed with
    // the other canvas objects.
    legacykit::AfxThrowMemoryTivException();
  }
  // Not laid out until the view's first layout.
  m_pXPoint->SetViewWidth(-1);
  m_pXPoint->SetBarSpacingRaw(m_CanvasProperty.etc.BarSpace);
  // The flag is cleared after the first spacing is set, so that the starting value does not count
  // as a change.
  m_pXPoint->SetSpacingChanged(0);
  m_pXPoint->SetAutoFit(m_CanvasProperty.etc.AutoSize);
  // Attach takes the point converter and the pane, so it has to follow the creation of both the
  // pane and the axis.
  m_pXAxis->Attach(m_pXPoint, m_pXAxisPane);
  // Without a host the limits stay 0, and SetLimitAbility is still called with that value.
  unsigned limits = 0;
  if (pHost) pHost->TivGetLimitAbility(limits);
  SetLimitAbility(limits);
  return TRUE;
}

// Codes 0 and -1 are MFC's command and command-update notifications, and a null pHandlerInfo means
// that the command is to be carried out and not just looked up. Only then, and only for ids that
// GetCommandToObjectID maps to a tool, does the frame get the command; its answer is final, and
// the canvas's own message map is not tried.
BOOL CCanvas::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // Drawing-tool commands belong to the frame.
  if ((nCode == 0 || nCode == -1) && !pHandlerInfo && m_pFrame && m_pFrame->GetSafeHwnd() &&
      GetCommandToObjectID(nID) != 0)
    return m_pFrame->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  return CSysTradeMain::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- The engine's operations ----------------------------------------------------------------

CStockBase* CCanvas::NewStock() { return new CStock(this); }

CStockBase* CCanvas::GetMainStockObject() { return m_pMainStock; }

void CCanvas::SetMainStockBase(CStockBase* pStock) {
  // The cast is unchecked: pStock must be null or a CStock, which is what NewStock makes.
  m_pMainStock = static_cast<CStock*>(pStock);
  // The next load fills new arrays: those the series took are its own now, others are
  // emptied.
  auto renew = [](CDataObjectArray*& owned, CDataObjectArray* taken) {
    // The array is passed as a reference to the member pointer, so the member itself is replaced.
    // When the series holds the same array, ownership passes to the series, and the canvas must
    // stop using it or later clearing would empty the bars on display.
    if (owned == taken)
      owned = new CDataObjectArray;
    else
      owned->SetSize(0);
  };
  // With no series the array compared is null, which never equals the canvas's own array, so both
  // arrays are just emptied and kept.
  renew(m_pMainBars, pStock ? pStock->GetStockDynamicList() : nullptr);
  renew(m_pDailyBars, pStock ? pStock->GetRefDailyData2() : nullptr);
}

// The numbers are copied, but code is a pointer into the given record. The record must therefore
// outlive the result, and a write through that pointer changes the record; this is why the
// parameter is not const.
_PROPERTY_DATA CCanvas::PropertyDataOf(CHART_PROPERTY& property) {
  const CHART_REQUEST_INFO& r = property.request;
  _PROPERTY_DATA p;
  p.periodKind = r.bongjugi_kind;
  p.period = r.bongjugi;
  p.adjusted = r.sujungjuga;
  p.tickGap = r.buntickgap;
  p.todayTickGap = r.buntickgap_today;
  p.countUnit = r.countUnit;
  p.startDayKind = r.startdaykind;
  p.endDayKind = r.enddaykind;
  p.startDate = r.StartDate;
  p.endDate = r.EndDate;
  p.count = r.bongcount;
  p.code = &property.code;
  return p;
}

_PROPERTY_DATA CCanvas::GetMainPropertyData() { return PropertyDataOf(m_ChartProperty); }

void* CCanvas::GetMainPropertyDataP() { return &m_ChartProperty; }

// Most fields point at canvas members, so the receiver reads and writes the live load state and
// needs no copy back. The two bar arrays are the exception to watch: their pointers are copied as
// they stand now, and after SetMainStockBase has replaced an array, an older result still points
// at the one the series took. Fetch the record again after that call.
_BONG_DETAIL_DATA CCanvas::GetMainBongData() {
  _BONG_DETAIL_DATA b;
  b.reqStatus = &m_nMainReqStatus;
  b.dailyStatus = &m_nDailyStatus;
  b.h1 = &m_nH1;
  b.dailyBars = m_pDailyBars;
  b.bars = m_pMainBars;
  b.priceMaster = &m_PriceMaster;
  b.h2 = &m_nH2;
  b.pages = &m_Pages;
  b.recordCount = &m_nRecordCount;
  b.lowest = &m_dLowest;
  b.highest = &m_dHighest;
  b.lastTime = &m_llLastTime;
  b.lastDayIndex = &m_nLastDayIndex;
  b.d1 = &m_dD1;
  b.d2 = &m_dD2;
  b.c1 = &m_cC1;
  return b;
}

// Gives a reference request the same shape as the main series, so one loading routine can serve
// both. pRef must really be a CHART_REQUEST, as the cast cannot check it, and the result is valid
// only while that request exists. For null the record is returned as constructed.
_BONG_DETAIL_DATA CCanvas::GetRefBongData(void* pRef) {
  auto* ref = static_cast<CHART_REQUEST*>(pRef);
  _BONG_DETAIL_DATA b;
  if (!ref) return b;
  b.reqStatus = &ref->state;
  b.dailyStatus = &ref->dailyStatus;
  b.h1 = &ref->h1;
  b.dailyBars = ref->daily;
  b.bars = ref->bars;
  b.priceMaster = &ref->priceMaster;
  b.h2 = &ref->h2;
  b.pages = &ref->pages;
  b.recordCount = &ref->recordCount;
  b.lowest = &ref->lowest;
  b.highest = &ref->highest;
  b.lastTime = &ref->lastTime;
  b.lastDayIndex = &ref->lastDayIndex;
  b.d1 = &ref->d1;
  b.d2 = &ref->d2;
  b.c1 = &ref->c1;
  return b;
}

CString CCanvas::GetMainFullCode() {
  // The field is 40 bytes wide and may fill them all without a terminator; the 41st zero byte ends
  // the text. Trailing blanks used as padding are then cut, so "600000" followed by 34 blanks
  // gives "600000".
  char code[41] = {};
  std::memcpy(code, m_ChartProperty.code.fullCode, 40);
  CString text(code);
  text.TrimRight();
  return text;
}

// The answer travels in nScreen, which is the frame's chart mode, or 0 without a frame; the return
// value is always 0.
int CCanvas::GetChartType(int& nScreen) {
  nScreen = m_pFrame ? m_pFrame->GetChartMode() : 0;
  return 0;
}

int CCanvas::GetViewMsg() { return 1; }

int CCanvas::IsSerializeLoadOK() { return m_bSerializeLoading ? 0 : 1; }

int CCanvas::GetNotReqMode() {
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  // Without a frame the mode is 0, so the test stops before m_pFrame is used. Chart modes other
  // than 2 and 3 give 0 whatever the frame's no-request setting is.
  return (mode == 2 || mode == 3) && m_pFrame->GetNoRequest() ? 1 : 0;
}

int CCanvas::IsBongType() { return m_pMainStock ? m_pMainStock->GetChartKind() : 0; }

int CCanvas::GetReqHistoryMode() { return 0; }

// Puts the request state back to where the constructor left it, with -1 for the status and the
// market indicator index. The received data and the reference requests are dropped, while the
// series and m_ChartProperty are not touched here.
void CCanvas::ResetChartDataRequestMemory() {
  FreeReceivedData();
  m_nMainReqStatus = -1;
  FreeReferenceRequests();
  m_MainPushed = REQUEST_PUSHED_VALUES();
  m_ServerIndicators.RemoveAll();
  m_bServerIndicatorsDone = 0;
  m_nMarketIndicatorIndex = -1;
}

// The bars are cleared but the two array objects stay, ready for the next load; only the
// destructor deletes them. Arrays taken by the main series are spared because SetMainStockBase has
// put new ones in their place.
void CCanvas::FreeReceivedData() {
  CSysTradeDataLoad::FreePages(&m_Pages, 0);
  CSysTradeDataLoad::ClearBars(m_pMainBars);
  CSysTradeDataLoad::ClearBars(m_pDailyBars);
}

// ---- What the frame uses ------------------------------------------------------------------

void CCanvas::TakeUpdate(void* pHeader, int nSize) { SetUpdateData(pHeader, nSize); }

void CCanvas::TakeUpdateEX(void* pHeader, int nSize, int nExtra) { SetUpdateDataEX(pHeader, nSize, nExtra); }

BOOL CCanvas::RequestChartData(const CString& strCode, const CHART_PROPERTY* pProperty) {
  CIFSystemChart* host = GetHost();
  CODE_INFO code{};
  // The lookup comes before anything is changed, so an unknown code or a missing host leaves the
  // chart as it was.
  if (host == nullptr || host->TivGetCodeInfo(strCode, &code) == 0) return FALSE;  // keeps its series
  // Works on a copy: with no property given, the current settings are kept and only the symbol
  // changes. m_ChartProperty is not altered here, and a negative result of the request is reported
  // as FALSE.
  CHART_PROPERTY property = pProperty ? *pProperty : m_ChartProperty;
  property.code = code;
  return RequestMainSymbol(strCode, &property, 1) >= 0;
}

// The caller already has the code record, so no host lookup is made. The full code is built with
// an explicit length because the field need not end in a zero, and is then trimmed.
BOOL CCanvas::ApplyCodeRecord(const CODE_INFO& code) {
  CHART_PROPERTY property = m_ChartProperty;
  property.code = code;
  return RequestMainSymbol(CString(code.fullCode, sizeof code.fullCode).Trim(), &property, 1) >= 0;
}

CCanvasViewWnd* CCanvas::GetViewWnd() const {
  // The pointer alone is not enough, since the object can outlast its window; callers get null
  // once the window is gone.
  return m_pViewWnd && m_pViewWnd->GetSafeHwnd() ? m_pViewWnd : nullptr;
}

void CCanvas::EnableWhenDataReady(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_pMainStock != nullptr && GetResponseWaitMode() == 0);
}

int CCanvas::ApplySeriesProperty(const CHART_PROPERTY& record) {
  // A main series that has no price chart yet also takes the waiting path below, just as when
  // there is no series.
  if (m_pMainStock && m_pMainStock->GetPriceChart()) return ApplySeriesProperty(record, m_pMainStock);
  // Without a main series the record waits as the canvas's for the next request.
  m_ChartProperty = record;
  return 1;
}

int CCanvas::GetMainChartProperty(CHART_PROPERTY& out) const {
  // On 0 the caller's record is left untouched, so the result must be tested before out is used.
  if (m_pMainStock == nullptr) return 0;
  out = m_pMainStock->GetChartProperty();
  return 1;
}

void CCanvas::SetCanvasProperty(const CANVAS_PROPERTY& property) {
  // The comparison must come before the assignment, which would make both sides equal. Because the
  // spacing is passed on only when the option changed, the spacing held by m_pXPoint survives a
  // change of other options.
  const bool spacingChanged = property.etc.BarSpace != m_CanvasProperty.etc.BarSpace;
  m_CanvasProperty = property;
  if (spacingChanged) m_pXPoint->SetBarSpacing(property.etc.BarSpace);
  // The view's border and bars follow the scroll-bar mode.
  if (CCanvasViewWnd* view = GetViewWnd(); view && view->GetBorderMode() != property.etc.HScrollViewMode)
    view->SetBorderMode(property.etc.HScrollViewMode);
  RedrawAll();
}

// ---- Messages -------------------------------------------------------------------------------

BOOL CCanvas::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CCanvas::OnRcvUpdate(WPARAM, LPARAM) {
  int nIndex = 0;
  OnRcvUpdateThread(nIndex, m_pFrame ? m_pFrame->GetWholeTick() : 0);
  return 0;
}

LRESULT CCanvas::OnNotifyData(WPARAM wParam, LPARAM lParam) {
  return OnNotifyDataLoad(static_cast<int>(wParam), reinterpret_cast<char*>(lParam));
}

LRESULT CCanvas::OnChangeCode(WPARAM wParam, LPARAM lParam) {
  const char* text = reinterpret_cast<const char*>(lParam);
  if (text == nullptr) return 0;
  // At most 40 bytes are read, so a fixed-width field without a terminator can be passed. Trimming
  // comes before the empty test and the comparison, so text made up of blanks is ignored.
  CString code(text, static_cast<int>(strnlen(text, 40)));
  code.Trim();
  if (code.IsEmpty()) return 0;
  // The main series' own code changes nothing.
  if (m_pMainStock && m_pMainStock->GetFullCode() == code) return 0;
  // wParam is handed on unchanged as the first argument, and the result of ApplyMainCode becomes
  // the answer to the message.
  return ApplyMainCode(static_cast<int>(wParam), code);
}

// The name comes from m_ChartProperty and not from the main series, so it can be given before a
// series exists. The extra byte ends a name that fills its whole field.
CString CCanvas::GetSymbolName() const {
  char name[sizeof m_ChartProperty.code.name + 1] = {};
  std::memcpy(name, m_ChartProperty.code.name, sizeof m_ChartProperty.code.name);
  CString text(name);
  text.TrimRight();
  return text;
}

CString CCanvas::GetToolTipText() {
  CString text = GetSymbolName();
  if (m_pMainStock) {
    const CString period = m_pMainStock->GetPeriodString();
    // The blank is added only together with a period, so the text never ends in a stray separator.
    if (!period.IsEmpty()) text += " " + period;
  }
  return text;
}

namespace {
// Clears the buffer and copies the text into it, cut to its size with the terminator.
LRESULT CopyCut(WPARAM wParam, LPARAM lParam, const CString& text) {
  // wParam is the address of the buffer and lParam its size in bytes, terminator included. The
  // answer is 1 even when there is nothing to write to, so it does not tell the sender whether
  // text was copied.
  auto* buffer = reinterpret_cast<char*>(wParam);
  const auto size = static_cast<size_t>(lParam);
  if (buffer == nullptr || lParam <= 0) return 1;
  std::memset(buffer, 0, size);
  // At most size - 1 bytes, ending after a whole character: the buffer always ends in a zero.
  const char* source = text;
  // With a size of 6 and three double-byte characters, end moves to 2 and then 4; the third would
  // reach 6, beyond the limit of 5, so 4 bytes are copied and two zeros remain. Cutting by bytes
  // alone would leave half a character.
  size_t end = 0;
  while (source[end] != '\0') {
    const size_t step = static_cast<size_t>(::CharNextExA(CP_ACP, source + end, 0) - (source + end));
    // A step of 0 means that CharNextExA could not move on; without this test the loop would never
    // end.
    if (step == 0 || end + step > size - 1) break;
    end += step;
  }
  std::memcpy(buffer, source, end);
  return 1;
}
}  // namespace

LRESULT CCanvas::OnGetName(WPARAM wParam, LPARAM lParam) { return CopyCut(wParam, lParam, GetSymbolName()); }

LRESULT CCanvas::OnGetToolTip(WPARAM wParam, LPARAM lParam) { return CopyCut(wParam, lParam, GetToolTipText()); }


int CCanvas::InsertRefCode(const CString& strCode, int nIndex) { return InsertRefSeriesPane(strCode, nIndex); }
