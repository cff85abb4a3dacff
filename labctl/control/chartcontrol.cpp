// The control's 135 methods: the process-wide settings, the chart's creation and the
// forwarding to the chart, each in the library's module state.
#include "control/chartcontrol.h"

#include <cstdint>

#include "platform/afxarch.h"
#include "platform/afxstate.h"
#include "stratlab/shell/notices/chartlist.h"
#include "stratlab/shell/systemchart.h"

// Turns the integer handles and addresses of the control's interface into typed calls on a chart
// object. Settings given before a chart exists are kept once per process and handed to the chart
// when CreateChart builds it. After that, methods pass through a few macros that switch to the
// library's module state, answer at once when there is no chart and otherwise forward the call.
// The control deletes the chart it created itself but not one lent to it for testing.
LabctlSettings& ProcessSettings() {
  static LabctlSettings settings;
  return settings;
}

// AfxGetStaticModuleState gives the state of the library this code is linked into, not that of the
// calling program. Methods switch to it so that MFC looks up resources and windows in the right
// module.
AFX_MODULE_STATE* LabctlModuleState() { return AfxGetStaticModuleState(); }

// Counts the living controls: the constructor adds one and the destructor takes it away. It is
// atomic, so controls may come and go on different threads without losing a count.
std::atomic<long>& LabctlObjectCount() {
  static std::atomic<long> count{0};
  return count;
}

namespace {

// The handle arrives as a signed 32-bit number. Going through uint32_t fills the upper half with
// zeros on a 64-bit build; a direct cast would turn 0x80000010 into 0xFFFFFFFF80000010.
HWND Wnd(LONG value) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<uint32_t>(value))); }

template <class T>
T* At(LONG_PTR p) {
  // Nothing is checked here: address 0 becomes a null pointer, and the caller has to know that a T
  // really lies at the address.
  return reinterpret_cast<T*>(p);
}

// A record given by address, read by value; a zeroed record for a null address.
template <class T>
T Record(LONG_PTR p) {
  // The chart receives its own copy, so the caller's record need not outlive the call. The type
  // named at the call must be the one the caller stored there.
  return p != 0 ? *At<T>(p) : T{};
}

void AssignText(LONG_PTR pTarget, const CString& text) {
  // A null address means the caller does not want the text. Otherwise it must point to a
  // constructed CString, because this is an assignment and not raw copying.
  if (pTarget != 0) *At<CString>(pTarget) = text;
}

void PutInt(LONG_PTR pTarget, int value) {
  // Writes exactly one int, so the address must belong to a variable of at least that size.
  if (pTarget != 0) *At<int>(pTarget) = value;
}

}  // namespace

// AFX_MANAGE_STATE declares a local object that restores the previous state when the scope ends.
// It therefore has to stand in the method's own scope, ahead of the work that needs the state.
#define LABCTL_STATE AFX_MANAGE_STATE(LabctlModuleState())
// Expands to several statements, so it belongs at the top of a body and never under an if without
// braces. The argument is the answer given without a chart: S_FALSE for forwarding methods, and
// for value methods a neutral number such as 0, 1 or -1.
#define LABCTL_NEEDS_CHART(absent) \
  LABCTL_STATE;                    \
  if (m_pChart == nullptr) return (absent)

// A method that passes its arguments on and answers S_OK.
#define LABCTL_FORWARD(name, params, call) \
  STDMETHODIMP CTivATLChart::name params { \
    LABCTL_NEEDS_CHART(S_FALSE);           \
    m_pChart->call;                        \
    return S_OK;                           \
  }
// A method that answers the operation's value, and `absent` without a chart.
#define LABCTL_VALUE(name, params, absent, call) \
  STDMETHODIMP CTivATLChart::name params {       \
    LABCTL_NEEDS_CHART(absent);                  \
    return static_cast<HRESULT>(m_pChart->call); \
  }
// A method whose value is a pointer, given through its last argument.
#define LABCTL_POINTER(name, params, out, call)               \
  STDMETHODIMP CTivATLChart::name params {                    \
    LABCTL_NEEDS_CHART(S_FALSE);                              \
    const LONG_PTR value = reinterpret_cast<LONG_PTR>(m_pChart->call); \
    if (out != nullptr) *out = value;                         \
    return S_OK;                                              \
  }

CTivATLChart::CTivATLChart() {
  // Each new control clears the process-wide usage type, so the next SetDLLUsageType call is taken
  // again. The other settings survive from one control to the next.
  ProcessSettings().usageType = -1;
  ++LabctlObjectCount();
}

CTivATLChart::~CTivATLChart() {
  // The chart is destroyed inside this scope, so the module state must be in place first.
  LABCTL_STATE;
  DeleteChart();
  // The count drops last, after the chart is gone, so the library still counts as in use while the
  // chart is being torn down.
  --LabctlObjectCount();
}

// Only the owned pointer is deleted; m_pChart may refer to a chart that belongs to someone else.
// Both are cleared, so later methods see that there is no chart. Deleting a null pointer does
// nothing, which makes repeated calls harmless.
void CTivATLChart::DeleteChart() {
  delete m_pOwnChart;
  m_pOwnChart = nullptr;
  m_pChart = nullptr;
}

// The given chart is borrowed: its owner must keep it alive until it is replaced or the control is
// gone. A null pointer leaves the control without a chart.
void CTivATLChart::SetChartForTesting(_IFChart* pChart) {
  DeleteChart();
  m_pChart = pChart;
}

STDMETHODIMP CTivATLChart::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  // One pointer answers all three interfaces. COM requires IUnknown to yield the same address
  // every time, since clients compare it to tell objects apart.
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_ITivATLChart) {
    *ppv = static_cast<ITivATLChart*>(this);
    // The pointer handed out carries its own reference, which the caller gives back through
    // Release.
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  // The output is cleared before this answer, so a caller that ignores the result does not use a
  // stale pointer.
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CTivATLChart::AddRef() { return ++m_refs; }

STDMETHODIMP_(ULONG) CTivATLChart::Release() {
  // The new count is held in a local because m_refs no longer exists once the object has deleted
  // itself.
  const ULONG refs = --m_refs;
  if (refs == 0) delete this;
  return refs;
}

// ---- Creation and the stored settings ----------------------------------------------------

STDMETHODIMP CTivATLChart::CreateChart(LONG hParentWnd, LONG_PTR pIFChart, LONG_PTR pRect, int nMode,
                                       LONG bTooBar, LONG hFrameWnd) {
  LABCTL_STATE;
  LabctlSettings& settings = ProcessSettings();
  // -1 marks a process that has not created a chart yet. The value is changed before pruning, so
  // the clean-up runs for the first chart and not for later ones.
  if (settings.firstChart == -1) {
    settings.firstChart = 0;
    // Entries of ended processes go; the charts of a terminal still running stay listed.
    stratlab::notices::PruneChartWindows();
  }
  // A second CreateChart replaces the chart of the first, so pointers obtained from the old one
  // are no longer valid.
  DeleteChart();
  m_pOwnChart = new CSystemChart;
  // Both members name the same object here: one records ownership, the other is the interface the
  // methods call.
  m_pChart = m_pOwnChart;
  // The main frame is set through the class, not the new object, and before Create, so it is
  // already known while the chart builds its windows.
  CSystemChart::SetGetMainFrame(Wnd(hFrameWnd));
  // Stored settings go in before Create so that the chart is built with them. A setting still at
  // its marker, -1 here and 0 for the account interface, is skipped and the chart keeps its own
  // default.
  if (settings.usageType != -1) m_pChart->SetDLLUsageType(settings.usageType);
  if (settings.axisMode != -1) m_pChart->SetAxisMode(static_cast<int>(settings.axisMode));
  if (settings.accInterface != 0) m_pChart->SetAccInterface(settings.accInterface);
  if (settings.baseShiftTime != -1) m_pChart->SetBaseShiftTime(settings.baseShiftTime);
  // A null rectangle address reaches the chart as an empty rectangle, while a null pIFChart is
  // passed on as a null pointer.
  const int created = m_pChart->Create(Wnd(hParentWnd), At<CIFSystemChart>(pIFChart), Record<CRect>(pRect), nMode,
                                       static_cast<int>(bTooBar));
  m_pChart->SetModuleState(LabctlModuleState());
  // Create answers 0 for success, the reverse of a truth value. S_FALSE still passes the SUCCEEDED
  // macro, so a caller has to compare with S_OK to notice a failure.
  return created != 0 ? S_FALSE : S_OK;
}

// A setting the first value given keeps; it reaches the chart, when there is one, then.
template <class T, class Apply>
void KeepFirst(T& setting, T value, _IFChart* pChart, Apply apply) {
  // -1 stands for "not set". After SetAxisMode(2), a call with 3 changes nothing yet still answers
  // S_OK. Storing -1 leaves the setting open, so a later value is still taken.
  if (setting != -1) return;
  setting = value;
  if (pChart != nullptr) apply(pChart);
}

STDMETHODIMP CTivATLChart::SetDLLUsageType(LONG nKind) {
  LABCTL_STATE;
  // The cast makes the value's type match that of the stored setting. The template deduces T from
  // both arguments and would not compile if they differed.
  KeepFirst(ProcessSettings().usageType, static_cast<int>(nKind), m_pChart, [&](_IFChart* c) { c->SetDLLUsageType(nKind); });
  return S_OK;
}

STDMETHODIMP CTivATLChart::SetAxisMode(LONG mode) {
  LABCTL_STATE;
  // The setting is a long, so the value is cast to that; the chart receives the mode as it was
  // given.
  KeepFirst(ProcessSettings().axisMode, static_cast<long>(mode), m_pChart, [&](_IFChart* c) { c->SetAxisMode(mode); });
  return S_OK;
}

STDMETHODIMP CTivATLChart::SetBaseShiftTime(int time) {
  LABCTL_STATE;
  // The time is already an int like the setting, so no cast is needed.
  KeepFirst(ProcessSettings().baseShiftTime, time, m_pChart, [&](_IFChart* c) { c->SetBaseShiftTime(time); });
  return S_OK;
}

STDMETHODIMP CTivATLChart::SetAccInterface(LONG_PTR pInterface) {
  LABCTL_STATE;
  // Unlike the settings above, the latest value replaces the one before. A new interface reaches a
  // chart at the next CreateChart, but 0 is passed on at once, so the running chart is told when
  // the interface is withdrawn.
  ProcessSettings().accInterface = pInterface;
  if (pInterface == 0 && m_pChart != nullptr) m_pChart->SetAccInterface(0);
  return S_OK;
}

STDMETHODIMP CTivATLChart::CreateReportWnd(int nKind, LPSTR strPreTitle, LONG hWnd) {
  LABCTL_STATE;
  // The window is the one argument this method insists on. No chart is needed, because the report
  // is created through functions of the class.
  if (hWnd == 0) return S_FALSE;
  CSystemChart::SetGetMainFrame(Wnd(hWnd));
  // The axis mode is passed as stored, which is -1 while none has been set.
  CSystemChart::CreateReportWnd(nKind, strPreTitle, ProcessSettings().axisMode);
  return S_OK;
}

STDMETHODIMP CTivATLChart::GetFormulaProperty(LONG_PTR pFormulaInfo) {
  LABCTL_STATE;
  // Works without a chart too. The number returned by the class function is handed back as the
  // HRESULT, so it is a value to read and not necessarily a status.
  return static_cast<HRESULT>(CSystemChart::GetFormulaProperty(At<void>(pFormulaInfo), ProcessSettings().usageType));
}

STDMETHODIMP CTivATLChart::PreObjEvent(LONG) {
  LABCTL_STATE;
  return S_OK;
}

STDMETHODIMP CTivATLChart::DestroyWnd() {
  LABCTL_NEEDS_CHART(S_FALSE);
  // The window is destroyed while the chart object still exists; deleting the object first would
  // leave nothing to call. Afterwards the methods give their no-chart answers until CreateChart
  // runs again.
  m_pChart->DestroyWnd();
  DeleteChart();
  return S_OK;
}

// ---- Methods with outputs ------------------------------------------------------------------

STDMETHODIMP CTivATLChart::GetChartTitle(LONG_PTR pTitle) {
  // Without a chart this answers S_OK, where the text methods below answer S_FALSE. The caller's
  // string is then left unchanged, so the result alone does not tell whether a title was written.
  LABCTL_NEEDS_CHART(S_OK);
  CString title;
  m_pChart->GetChartTitle(title);
  AssignText(pTitle, title);
  return S_OK;
}

// Defines a method that collects text in a local string and then assigns it to the caller's.
// Without a chart it answers S_FALSE and the caller's string keeps its content.
#define LABCTL_TEXT(name, call)                    \
  STDMETHODIMP CTivATLChart::name(LONG_PTR pText) { \
    LABCTL_NEEDS_CHART(S_FALSE);                    \
    CString text;                                   \
    m_pChart->call(text);                           \
    AssignText(pText, text);                        \
    return S_OK;                                    \
  }
LABCTL_TEXT(GetMainStockFullCode, GetMainStockFullCode)
LABCTL_TEXT(GetFullPathBasicChtForm, GetFullPathBasicChtForm)
LABCTL_TEXT(GetRequestMainFullCode, GetRequestMainFullCode)
#undef LABCTL_TEXT

STDMETHODIMP CTivATLChart::GetCurrentPeriod(LONG* pKind, LONG* pPeriod) {
  LABCTL_NEEDS_CHART(S_FALSE);
  // Both start at 0, so the caller gets a defined number even if the chart leaves one of them
  // alone. Either output pointer may be null.
  int kind = 0, period = 0;
  m_pChart->GetCurrentPeriod(kind, period);
  if (pKind != nullptr) *pKind = kind;
  if (pPeriod != nullptr) *pPeriod = period;
  return S_OK;
}

STDMETHODIMP CTivATLChart::IsCloseChart(LONG_PTR pClose, LONG_PTR pEnableOrder, LONG_PTR pCheckIn) {
  LABCTL_NEEDS_CHART(S_FALSE);
  int enableOrder = 0, checkIn = 0;
  // The answer to the question goes to pClose; the HRESULT only says whether there was a chart to
  // ask. The chart fills the other two through references.
  const int close = m_pChart->GetCloseChart(enableOrder, checkIn);
  PutInt(pClose, close);
  PutInt(pEnableOrder, enableOrder);
  PutInt(pCheckIn, checkIn);
  return S_OK;
}

STDMETHODIMP CTivATLChart::GetRefMerge(LONG nIndex, LONG_PTR pbMerge) {
  LABCTL_NEEDS_CHART(S_FALSE);
  int merge = 0;
  m_pChart->GetRefMerge(nIndex, merge);
  // The flag goes through PutInt, so a null address skips the write and the chart is still asked.
  PutInt(pbMerge, merge);
  return S_OK;
}

STDMETHODIMP CTivATLChart::IsExistSystem(LONG_PTR pbSystem) {
  LABCTL_NEEDS_CHART(S_FALSE);
  PutInt(pbSystem, m_pChart->IsExistSystem());
  return S_OK;
}

STDMETHODIMP CTivATLChart::GetRequestPeriod(LONG* pKind, LONG* pCnt, LONG* pSDate, LONG* pEDate) {
  LABCTL_NEEDS_CHART(S_FALSE);
  // The chart works on int locals and not directly on the caller's LONG variables, whose type
  // could differ from int. Each of the four outputs is optional.
  int kind = 0, count = 0, start = 0, end = 0;
  m_pChart->GetRequestPeriod(kind, count, start, end);
  if (pKind != nullptr) *pKind = kind;
  if (pCnt != nullptr) *pCnt = count;
  if (pSDate != nullptr) *pSDate = start;
  if (pEDate != nullptr) *pEDate = end;
  return S_OK;
}

STDMETHODIMP CTivATLChart::GetPriceFX(LONG hWnd, double* pdBids, double* pdAsks) {
  LABCTL_NEEDS_CHART(S_FALSE);
  // Bid and ask go both ways: the chart is given the caller's present values and may change them.
  // A missing pointer counts as 0, and its result is dropped.
  double bids = pdBids != nullptr ? *pdBids : 0, asks = pdAsks != nullptr ? *pdAsks : 0;
  m_pChart->GetPriceFX(Wnd(hWnd), bids, asks);
  if (pdBids != nullptr) *pdBids = bids;
  if (pdAsks != nullptr) *pdAsks = asks;
  return S_OK;
}

STDMETHODIMP CTivATLChart::IsUsedAccountPassword(LONG hWnd) {
  LABCTL_NEEDS_CHART(S_FALSE);
  // S_FALSE can mean either that no password is in use or that there is no chart; the caller
  // cannot tell these apart.
  return m_pChart->IsUsedAccountPassword(Wnd(hWnd)) != 0 ? S_OK : S_FALSE;
}

STDMETHODIMP CTivATLChart::DirectMarketKind(LONG lMode) {
  LABCTL_NEEDS_CHART(S_FALSE);
  // A positive result alone counts as success; 0 and negative numbers both become S_FALSE.
  return m_pChart->DirectMarketKind(lMode) > 0 ? S_OK : S_FALSE;
}

STDMETHODIMP CTivATLChart::CheckIn(LPSTR strName, LONG_PTR pInterface) {
  LABCTL_NEEDS_CHART(S_FALSE);
  // The test is for exactly 1, so another nonzero result is also reported as S_FALSE.
  return m_pChart->CheckIn(strName, At<void>(pInterface)) == 1 ? S_OK : S_FALSE;
}

STDMETHODIMP CTivATLChart::Serialize(LONG_PTR pArchive) {
  LABCTL_NEEDS_CHART(S_FALSE);
  // The archive is passed on by reference, so a null address has to be turned away before it is
  // dereferenced. The archive stays the caller's.
  if (pArchive == 0) return S_FALSE;
  m_pChart->Serialize(*At<CArchive>(pArchive));
  return S_OK;
}

// ---- Values ---------------------------------------------------------------------------------

LABCTL_VALUE(GetAssistToolKind, (), 1, GetAssistToolKind())
LABCTL_VALUE(GetResponseWaitMode, (), 0, GetResponseWaitMode())
LABCTL_VALUE(GetStockCnt, (), 0, GetStockCnt())
LABCTL_VALUE(SetCodeInfo, (LPSTR strFullCode, LONG nMode, LONG bNotReq), 0, SetCodeInfo(strFullCode, nMode, bNotReq))
LABCTL_VALUE(SetRefCode, (LPSTR strFullCode, LONG nIndex, LONG bMergeYAxis), 0,
             SetRefCode(strFullCode, nIndex, bMergeYAxis))
LABCTL_VALUE(SetShowAssistMenu, (), 0, SetShowAssistMenu())
LABCTL_VALUE(GetEXTCtrlCurSel, (LONG hWnd), -1, GetEXTCtrlCurSel(Wnd(hWnd)))
LABCTL_VALUE(GetHideSubCanvas, (LONG nIndex), 0, GetHideSubCanvas(nIndex))
LABCTL_VALUE(SetCodeInfoEX, (LPSTR strFullCode, LONG_PTR pInfo), 0,
             SetCodeInfoEX(strFullCode, Record<CHART_INFO>(pInfo)))
LABCTL_VALUE(InsertRefCode, (LPSTR strFullCode, LONG nIndex), 0, InsertRefCode(strFullCode, nIndex))
LABCTL_VALUE(GetSubCanvasIndex, (LONG nRefIndex), -1, GetSubCanvasIndex(nRefIndex))
LABCTL_VALUE(SetHideBasicChart, (LONG lRefIndex, LONG bHide), 0, SetHideBasicChart(lRefIndex, bHide))
LABCTL_VALUE(GetHideBasicChart, (LONG lRefIndex), 0, GetHideBasicChart(lRefIndex))
LABCTL_VALUE(SetHideIndicator, (LPSTR strName, LONG bHide), 0, SetHideIndicator(strName, bHide))
LABCTL_VALUE(GetHideIndicator, (LPSTR strName), 0, GetHideIndicator(strName))
LABCTL_VALUE(GetModifyState, (), 0, GetModifyState())
LABCTL_VALUE(GetToggleItemState, (LONG lKind), 0, GetToggleItemState(lKind))
LABCTL_VALUE(GetSplitCanvasCnt, (), 0, GetSplitCanvasCnt())
LABCTL_VALUE(GetMarketKind, (), 1, GetMarketKind())
LABCTL_VALUE(SetChart, (LONG_PTR pSetInfo), 1, SetChart(pSetInfo))

STDMETHODIMP CTivATLChart::GetVolumePeriod(LONG nIndex, LONG_PTR pFullCode, LONG_PTR* ppArray) {
  LABCTL_NEEDS_CHART(S_FALSE);
  // The code goes both ways: the caller's text is copied in, the chart may change it, and the
  // result is assigned back. Without an address the chart gets an empty string and the changed
  // text is dropped.
  CString code = pFullCode != 0 ? *At<CString>(pFullCode) : CString();
  // The call must come before the text is assigned back, as it is what may change the code.
  const LONG_PTR value = reinterpret_cast<LONG_PTR>(m_pChart->GetVolumePeriod(nIndex, code));
  AssignText(pFullCode, code);
  if (ppArray != nullptr) *ppArray = value;
  return S_OK;
}
// The chart is called even when the output pointer is null; the result is then dropped. In the
// tables below, Record hands the chart a copy of an input record, while At passes the caller's own
// address, so the chart can write there. Some entries add a fixed argument: SetIndicator ends with
// 1 and SetIndicatorEx with 0 for the same chart method.
LABCTL_POINTER(CreateLineWeightComboBox, (LONG hParentWnd, LONG_PTR pRect, UINT nID, LONG nDefault, LONG_PTR* ppWnd),
               ppWnd, CreateLineWeightComboBox(Wnd(hParentWnd), Record<CRect>(pRect), nID, nDefault))
LABCTL_POINTER(CreateLineStyleComboBox, (LONG hParentWnd, LONG_PTR pRect, UINT nID, LONG nDefault, LONG_PTR* ppWnd),
               ppWnd, CreateLineStyleComboBox(Wnd(hParentWnd), Record<CRect>(pRect), nID, nDefault))
LABCTL_POINTER(CreateColorPicker, (LONG hParentWnd, LONG_PTR pRect, UINT nID, LONG nDefault, LONG_PTR* ppWnd), ppWnd,
               CreateColorPicker(Wnd(hParentWnd), Record<CRect>(pRect), nID, nDefault))
LABCTL_POINTER(GetPriceLine, (LONGLONG nID, LPSTR strInfo, LONG_PTR* lpPriceInfo), lpPriceInfo,
               GetPriceLine(nID, strInfo))
LABCTL_POINTER(GetSystemLogEX, (LONG_PTR * ppLog), ppLog, GetSystemLogEX())

// ---- Plain forwarding -----------------------------------------------------------------------

LABCTL_FORWARD(AllResetUpdateCode, (), AllResetUpdateCode())
LABCTL_FORWARD(DataSaveLoad, (), DataSaveLoad())
LABCTL_FORWARD(DeleteAllAssistTools, (), DeleteAllAssistTools())
LABCTL_FORWARD(DeleteCanvas, (), DeleteCanvas())
LABCTL_FORWARD(DirectChangePeriod, (LONG nKind, LONG nPeriod), DirectChangePeriod(nKind, nPeriod))
LABCTL_FORWARD(GetSystemInfo, (LONG_PTR pArray), GetSystemInfo(At<CPtrArray>(pArray)))
LABCTL_FORWARD(LoadData, (), LoadData())
LABCTL_FORWARD(SaveData, (), SaveData())
LABCTL_FORWARD(SaveSplitForm, (), SaveSplitForm())
LABCTL_FORWARD(SelectIndicator, (), SelectIndicator())
LABCTL_FORWARD(SelectPaintBar, (), SelectPaintBar())
LABCTL_FORWARD(SelectRemoveAssistTools, (), SelectRemoveAssistTools())
LABCTL_FORWARD(SelectShowMe, (), SelectShowMe())
LABCTL_FORWARD(SelectSystem, (), SelectSystem())
LABCTL_FORWARD(SelectTivSignal, (LONG nKind), SelectTivSignal(nKind))
LABCTL_FORWARD(SetActive, (), SetActivate(1))
LABCTL_FORWARD(SetAlertWnd, (LONG hWnd), SetAlertWnd(Wnd(hWnd)))
LABCTL_FORWARD(SetAssistToolKind, (LONG nKind, LONG nMode), SetAssistToolKind(static_cast<UINT>(nKind), nMode))
LABCTL_FORWARD(SetCanvasBK, (LONG_PTR pBKInfo), SetCanvasBK(Record<CANVAS_DSP_BKINFO>(pBKInfo)))
LABCTL_FORWARD(SetCanvasInfo, (LONG_PTR pDSPInfo), SetCanvasInfo(Record<CANVAS_DSP_INFO>(pDSPInfo)))
LABCTL_FORWARD(SetChartMode, (LONG nMode), SetChartMode(nMode))
LABCTL_FORWARD(SetData, (LONG_PTR pSetData, LONG nSize), SetData(At<void>(pSetData), nSize))
LABCTL_FORWARD(SetDataInfo, (LONG nIndex, LONG_PTR pChartInfo), SetDataInfo(nIndex, Record<CHART_INFO>(pChartInfo)))
LABCTL_FORWARD(SetDataViewWnd, (), SetDataViewWnd())
LABCTL_FORWARD(SetIndicator, (LPSTR strName, LONG nIndex), SetIndicator(strName, nIndex, 1))
LABCTL_FORWARD(SetNewCanvas, (), SetNewCanvas())
LABCTL_FORWARD(SetOptimizedReportWnd, (), SetOptimizedReportWnd())
LABCTL_FORWARD(SetPaintBar, (LPSTR strName), SetPaintBar(strName, 1))
LABCTL_FORWARD(SetPasswordStatus, (LONG nStatus, LPSTR strMsg), SetPasswordStatus(nStatus, strMsg))
LABCTL_FORWARD(SetPortfolioReportWnd, (), SetPortfolioReportWnd())
LABCTL_FORWARD(SetRefStockInsert, (), SetRefStockInsert())
LABCTL_FORWARD(SetScaling, (LONG nIndex, LONG_PTR pScaleStyle),
               SetScaling(nIndex, Record<CHART_STYLE_SCALING>(pScaleStyle)))
LABCTL_FORWARD(SetShowAssistToolBar, (), SetShowAssistToolBar())
LABCTL_FORWARD(SetShowMe, (LPSTR strName), SetShowMe(strName, 1))
LABCTL_FORWARD(SetSplitForm, (LPSTR strName), SetSplitForm(strName))
LABCTL_FORWARD(SetStyle, (LONG nIndex, LONG_PTR pChartStyle), SetStyle(nIndex, Record<CHART_STYLE>(pChartStyle)))
LABCTL_FORWARD(SetStyleCandle, (LONG nIndex, LONG_PTR pStyleCandle),
               SetStyle_Candle(nIndex, Record<CHART_STYLE_CANDLE>(pStyleCandle)))
LABCTL_FORWARD(SetSystem, (LPSTR strName), SetSystem(strName, 1))
LABCTL_FORWARD(SetSystemPerformanceWnd, (), SetSystemPerformanceWnd())
LABCTL_FORWARD(SetUpdateData, (LONG_PTR pData, LONG nSize), SetUpdateData(At<void>(pData), nSize))
LABCTL_FORWARD(SetYAxisSplitInfo, (LONG_PTR pInfo), SetYAxisSplitInfo(At<void>(pInfo)))
LABCTL_FORWARD(SetChartPosition, (LONG_PTR pRect), SetChartPosition(Record<CRect>(pRect)))
LABCTL_FORWARD(SetFixTimeAxisInfo, (LONG_PTR pFixAxisInfo), SetFixTimeAxisInfo(Record<SET_FIXAXIS_INFO>(pFixAxisInfo)))
LABCTL_FORWARD(ResetFixTimeAxisInfo, (), ResetFixTimeAxisInfo())
LABCTL_FORWARD(SetPropertyDirectory, (LPSTR strName, LPSTR strBase), SetPropertyDirectory(strName, strBase))
LABCTL_FORWARD(GetDataInfo, (LONG nIndex, LONG_PTR pInfo), GetDataInfo(nIndex, At<void>(pInfo)))
LABCTL_FORWARD(GetStyle, (LONG nIndex, LONG_PTR pInfo), GetStyle(nIndex, At<void>(pInfo)))
LABCTL_FORWARD(GetStyleCandle, (LONG nIndex, LONG_PTR pInfo), GetStyle_Candle(nIndex, At<void>(pInfo)))
LABCTL_FORWARD(GetScaling, (LONG nIndex, LONG_PTR pInfo), GetScaling(nIndex, At<void>(pInfo)))
LABCTL_FORWARD(GetCanvasInfo, (LONG_PTR pInfo), GetCanvasInfo(At<void>(pInfo)))
LABCTL_FORWARD(GetCanvasBK, (LONG_PTR pInfo), GetCanvasBK(At<void>(pInfo)))
LABCTL_FORWARD(SetHideSubCanvas, (LONG nIndex, LONG nFlag), SetHideSubCanvas(nIndex, nFlag != 0 ? 1 : 0))
LABCTL_FORWARD(SetNetworkCancel, (LONG_PTR Wnd), SetNetWorkCancel(At<void>(Wnd)))
LABCTL_FORWARD(SetMarketInfo, (LONG_PTR pInfo), SetMarketInfo(At<void>(pInfo)))
LABCTL_FORWARD(GetMainPriceMaster, (LONG_PTR pPriceMaster, LONG hWnd), GetMainMaster(At<void>(pPriceMaster), Wnd(hWnd)))
LABCTL_FORWARD(GetTivUserInfo, (LONG_PTR pUserInfo), GetTivUserInfo(At<void>(pUserInfo)))
LABCTL_FORWARD(SetModifyUserInfo, (LONG_PTR pMUserInfo), SetModifyUserInfo(At<void>(pMUserInfo)))
LABCTL_FORWARD(GetCanvasFontInfo, (LONG_PTR pFontInfo), GetCanvasFontInfo(At<void>(pFontInfo)))
LABCTL_FORWARD(SetCanvasFontInfo, (LONG_PTR pFontInfo), SetCanvasFontInfo(Record<CANVAS_DSP_FONT_INFO>(pFontInfo)))
LABCTL_FORWARD(SetModifyRefMerge, (LONG nIndex, LONG bMerge), SetModifyRefMerge(nIndex, bMerge))
LABCTL_FORWARD(SetUseScrollExtMode, (LONG bEnable), SetUseScrollExtMode(bEnable))
LABCTL_FORWARD(SetForceSimulationExit, (), SetForceSimulationExit())
LABCTL_FORWARD(SetUpdateDataEX, (LONG_PTR pData, LONG nSize, LONG nKind), SetUpdateDataEX(At<void>(pData), nSize, nKind))
LABCTL_FORWARD(SetRemoveRefChart, (LONG nIndex), SetRemoveRefChart(nIndex))
LABCTL_FORWARD(SetFDatePreClose, (LONG_PTR pData), SetFDatePreClose(At<void>(pData)))
LABCTL_FORWARD(SetDeleteMiniCanvas, (), SetInitMiniCanvas())
LABCTL_FORWARD(SetFitBarCnt, (LONG nCnt), SetFitBarCnt(nCnt))
LABCTL_FORWARD(SetIndicatorEx, (LPSTR strName, LONG nIndex), SetIndicator(strName, nIndex, 0))
LABCTL_FORWARD(CanvasFormSaveNLoad, (LPSTR strName, LONG lMode), CanvasFormSaveLoad(strName, lMode))
LABCTL_FORWARD(SetSubCanvasIndex, (LONG nRefIndex, LONG nSubCanvasIndex, LONG bInsert),
               SetSubCanvasIndex(nRefIndex, nSubCanvasIndex, bInsert))
LABCTL_FORWARD(SetActiveViewWndScrollMode, (LONG lMode), SetActiveViewWndScrollMode(lMode))
LABCTL_FORWARD(SetSystemAction, (LONG lAction, LONG hWnd), SetSystemAction(lAction, Wnd(hWnd)))
LABCTL_FORWARD(SetDefReportInfo, (LONG lKind), SetDefReportInfo(lKind))
LABCTL_FORWARD(SetModifyState, (LONG bState), SetModifyState(bState))
LABCTL_FORWARD(ReceiveInterestItemsByGroup, (LONG_PTR lpGroupInfo, LONG nInterestKind),
               ReceiveInterestItemsByGroup(At<void>(lpGroupInfo), nInterestKind))
LABCTL_FORWARD(SetRequestPeriod, (LONG lKind, LONG lCnt, LONG lSDate, LONG lEDate),
               SetRequestPeriod(lKind, lCnt, lSDate, lEDate))
LABCTL_FORWARD(SetChartMainBackColor, (LONG lBK, LONG bRedraw), SetChartMainBackColor(static_cast<COLORREF>(lBK), bRedraw))
LABCTL_FORWARD(SetToggleItem, (LONG lKind), SetToggleItem(lKind))
LABCTL_FORWARD(SetMainSerializeVer, (LONG lMajorVer, LONG lMinorVer), SetMainSerializeVer(lMajorVer, lMinorVer))
LABCTL_FORWARD(SetSwitchChartSize, (), SetSwitchChartSize())
LABCTL_FORWARD(SetPriceLine, (LONG nKind, LONGLONG nID, LPSTR strInfo, LONG_PTR lpAssistInfo),
               SetPriceLine(nKind, nID, strInfo, At<void>(lpAssistInfo)))
LABCTL_FORWARD(SetSignalKey, (LPSTR strKey, LONG hWnd), SetSignalKey(strKey, Wnd(hWnd)))
LABCTL_FORWARD(SetSelectSignalKey, (LPSTR strCode, LPSTR strKey), SetSelectSignalKey(strCode, strKey))
LABCTL_FORWARD(GetStockMaster, (LONG lMarketKind, LONG_PTR pArray), GetStockMaster(lMarketKind, At<CPtrArray>(pArray)))
LABCTL_FORWARD(StartDragBtn, (LONG kind), StartDragBtn(kind))
LABCTL_FORWARD(SerializeByFIle, (LONG kind, LPSTR file), Serialize(static_cast<long>(kind), file))
