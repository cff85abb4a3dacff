/*
 * Declares 133 pure virtual calls, slots 0 to 132, with no data and no code behind them. A caller
 * holds a _IFChart pointer and drives the chart through it without knowing which implementation
 * answers. Create hands over both the parent window and the CIFSystemChart, so it sets up both
 * directions of traffic. Many settings pair a setter that takes a record by value with a getter
 * that fills the caller's storage, and the two can sit far apart because position in the table
 * matters more than subject.
 */
#pragma once
// The interface of one strategy chart, in slot order: a host creates the chart inside one of
// its windows (Create), feeds it data, changes its settings and asks for its state. The chart
// calls back through the host's CIFSystemChart. CSystemChart runs the chart in the caller's
// process; CEXSystemChart carries every operation over the pipe link to the chart host
// program and adds a virtual destructor after the last slot. Operations are called on the GUI
// thread of the process that owns the chart window. Records pass by value and keep their
// exact layouts (chartrecords.h); the untyped pointers are the records the chart view and the
// canvas define.
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "stratlab/shell/chartrecords.h"

// Forward declarations are enough for these two, which appear only as a reference and a pointer.
// The records passed by value must be complete types wherever a call is compiled.
class CArchive;
class CIFSystemChart;

// A compiled call stores a table position, not a name, so inserting, removing or reordering
// methods breaks callers built earlier. If a method were inserted at the top, SetShowAssistMenu
// would move from slot 30 to 31, and an old caller asking for SetCodeInfo would run it instead.
// Every method is pure, so a class must override them all before it can be instantiated.
class _IFChart {
 public:
  // Parameters with a b prefix are int throughout the interface, not C++ bool. A bool converts
  // when passed by value, but it cannot bind to the int& that GetRefMerge fills.
  virtual int Create(HWND hParentWnd, CIFSystemChart* pHost, CRect rect, int nMode, int bToolBar) = 0;  // 0
  virtual void DestroyWnd() = 0;                                                     // 1
  virtual void SetChartPosition(CRect rect) = 0;                                     // 2
  // The text comes back in a CString the caller supplies, so no string ownership crosses the call.
  // Slots 82, 94 and 118 follow the same pattern.
  virtual void GetChartTitle(CString& strTitle) = 0;                                 // 3
  virtual void SetActivate(int bActive) = 0;                                         // 4
  virtual void SetNewCanvas() = 0;                                                   // 5
  virtual void SetDataViewWnd() = 0;                                                 // 6
  virtual void SetSystemPerformanceWnd() = 0;                                        // 7
  virtual void SetOptimizedReportWnd() = 0;                                          // 8
  virtual void SetPortfolioReportWnd() = 0;                                          // 9
  virtual void SetSplitForm(const char* strName) = 0;                                // 10
  virtual void SaveData() = 0;                                                       // 11
  virtual void LoadData() = 0;                                                       // 12
  virtual void DataSaveLoad() = 0;                                                   // 13
  virtual void SaveSplitForm() = 0;                                                  // 14
  // The getter in the next slot returns a single UINT, so nMode cannot be read back through it; a
  // caller that wants to restore the mode must remember it.
  virtual void SetAssistToolKind(UINT nKind, int nMode) = 0;                         // 15
  virtual UINT GetAssistToolKind() = 0;                                              // 16
  virtual void DirectChangePeriod(int nKind, int nPeriod) = 0;                       // 17
  // Both values come back through references, so the caller needs two int variables, in the same
  // order as the arguments of DirectChangePeriod.
  virtual void GetCurrentPeriod(int& nKind, int& nPeriod) = 0;                       // 18
  virtual int GetResponseWaitMode() = 0;                                             // 19
  virtual int GetStockCnt() = 0;                                                     // 20
  virtual void DeleteAllAssistTools() = 0;                                           // 21
  virtual void SelectIndicator() = 0;                                                // 22
  virtual void SelectSystem() = 0;                                                   // 23
  virtual void SelectShowMe() = 0;                                                   // 24
  virtual void SelectPaintBar() = 0;                                                 // 25
  virtual void SelectTivSignal(int nKind) = 0;                                       // 26
  virtual void DeleteCanvas() = 0;                                                   // 27
  virtual void SetRefStockInsert() = 0;                                              // 28
  virtual void SetShowAssistToolBar() = 0;                                           // 29
  virtual int SetShowAssistMenu() = 0;                                               // 30
  // Slot 90 takes the same code with a whole CHART_INFO in place of the mode and flag. It has its
  // own name and slot, so this signature stays as it is.
  virtual int SetCodeInfo(const char* strFullCode, int nMode, int bNotReq) = 0;      // 31
  virtual void SetIndicator(const char* strName, int nIndex, int nParam) = 0;        // 32
  virtual void SetSystem(const char* strName, int nIndex) = 0;                       // 33
  virtual void SetShowMe(const char* strName, int nIndex) = 0;                       // 34
  virtual void SetPaintBar(const char* strName, int nIndex) = 0;                     // 35
  // InsertRefCode in slot 91 takes the same code and index but no merge flag; merging has its own
  // pair in slots 80 and 81.
  virtual int SetRefCode(const char* strFullCode, int nIndex, int bMergeYAxis) = 0;  // 36
  // The record is copied at the call, so editing the caller's CHART_INFO afterwards changes
  // nothing until it is passed again.
  virtual void SetDataInfo(int nIndex, CHART_INFO info) = 0;                         // 37
  virtual void SetStyle(int nIndex, CHART_STYLE style) = 0;                          // 38
  // Takes a different record from SetStyle under a different name, so the candle style cannot be
  // chosen by overload resolution by mistake.
  virtual void SetStyle_Candle(int nIndex, CHART_STYLE_CANDLE style) = 0;            // 39
  virtual void SetScaling(int nIndex, CHART_STYLE_SCALING scaling) = 0;              // 40
  virtual void SetCanvasInfo(CANVAS_DSP_INFO info) = 0;                              // 41
  virtual void SetCanvasBK(CANVAS_DSP_BKINFO info) = 0;                              // 42
  virtual void SetCanvasFontInfo(CANVAS_DSP_FONT_INFO info) = 0;                     // 43
  // The compiler cannot check what lies behind the pointer; layout and nSize must agree with what
  // the receiver reads. The size is an int, so one call can describe at most 2,147,483,647 bytes.
  virtual void SetData(void* pSetData, int nSize) = 0;                               // 44
  virtual void SetUpdateData(void* pData, int nSize) = 0;                            // 45
  virtual void AllResetUpdateCode() = 0;                                             // 46
  // Two overloads share this name, and the arguments choose between them. A derived class that
  // declares just one hides the other from calls made through that class, though both stay
  // reachable through a _IFChart pointer.
  virtual void Serialize(long kind, const char* file) = 0;                           // 47
  virtual void Serialize(CArchive& ar) = 0;                                          // 48
  virtual void SetChartMode(int nMode) = 0;                                          // 49
  // strFullCode is a non-const reference, so the call can change the caller's string as well as
  // return an array. CPtrArray stores bare pointers and deletes none of the objects they point to
  // when it is emptied or destroyed.
  virtual CPtrArray* GetVolumePeriod(int nIndex, CString& strFullCode) = 0;          // 50
  virtual void SetAlertWnd(HWND hWnd) = 0;                                           // 51
  virtual void SetPasswordStatus(int nStatus, const char* strMsg) = 0;               // 52
  virtual void SetDLLUsageType(int nKind) = 0;                                       // 53
  // The array belongs to the caller here, unlike slot 50, which returns one. Its elements are
  // untyped, so the caller must cast each to the right record.
  virtual void GetSystemInfo(CPtrArray* pArray) = 0;                                 // 54
  virtual void SelectRemoveAssistTools() = 0;                                        // 55
  virtual void SetYAxisSplitInfo(void* pInfo) = 0;                                   // 56
  virtual CWnd* CreateLineWeightComboBox(HWND hParentWnd, CRect rect, UINT nID, int nDefault) = 0;  // 57
  virtual CWnd* CreateLineStyleComboBox(HWND hParentWnd, CRect rect, UINT nID, int nDefault) = 0;   // 58
  virtual CWnd* CreateColorPicker(HWND hParentWnd, CRect rect, UINT nID, int nDefault) = 0;         // 59
  // Takes a window handle, while the three creators above return a CWnd*, so a caller passes the
  // control's m_hWnd. The long result is 32 bits on Windows, even in a 64-bit build.
  virtual long GetEXTCtrlCurSel(HWND hWnd) = 0;                                      // 60
  virtual void SetFixTimeAxisInfo(SET_FIXAXIS_INFO info) = 0;                        // 61
  virtual void ResetFixTimeAxisInfo() = 0;                                           // 62
  virtual void SetPropertyDirectory(const char* strName, const char* strBase) = 0;   // 63
  // The getters in slots 64 to 70 take void* where their setters name a record type. Passing
  // storage for the wrong record compiles silently and can overwrite memory beyond it.
  virtual void GetDataInfo(int nIndex, void* pInfo) = 0;                             // 64
  virtual void GetStyle(int nIndex, void* pInfo) = 0;                                // 65
  virtual void GetStyle_Candle(int nIndex, void* pInfo) = 0;                         // 66
  virtual void GetScaling(int nIndex, void* pInfo) = 0;                              // 67
  virtual void GetCanvasInfo(void* pInfo) = 0;                                       // 68
  virtual void GetCanvasBK(void* pInfo) = 0;                                         // 69
  virtual void GetCanvasFontInfo(void* pInfo) = 0;                                   // 70
  virtual void SetModuleState(void* pState) = 0;                                     // 71
  virtual void SetHideSubCanvas(int nIndex, int nFlag) = 0;                          // 72
  virtual int GetHideSubCanvas(int nIndex) = 0;                                      // 73
  virtual void SetNetWorkCancel(void* pWnd) = 0;                                     // 74
  virtual void SetMarketInfo(void* pInfo) = 0;                                       // 75
  virtual void GetMainMaster(void* pPriceMaster, HWND hWnd) = 0;                     // 76
  virtual void SetModifyUserInfo(void* pMUserInfo) = 0;                              // 77
  virtual void GetTivUserInfo(void* pUserInfo) = 0;                                  // 78
  // Yields three values in one call: the return value and the two references.
  virtual int GetCloseChart(int& nClose, int& nEnableOrder) = 0;                     // 79
  virtual void SetModifyRefMerge(int nIndex, int bMerge) = 0;                        // 80
  virtual void GetRefMerge(int nIndex, int& bMerge) = 0;                             // 81
  virtual void GetMainStockFullCode(CString& str) = 0;                               // 82
  virtual void SetUseScrollExtMode(int bEnable) = 0;                                 // 83
  virtual void SetForceSimulationExit() = 0;                                         // 84
  // Adds nKind to the arguments of SetUpdateData under a new name, leaving slot 45 unchanged for
  // its callers.
  virtual void SetUpdateDataEX(void* pData, int nSize, int nKind) = 0;               // 85
  virtual void SetRemoveRefChart(int nIndex) = 0;                                    // 86
  virtual void SetFDatePreClose(void* pData) = 0;                                    // 87
  virtual void SetInitMiniCanvas() = 0;                                              // 88
  virtual void SetFitBarCnt(int nCnt) = 0;                                           // 89
  virtual int SetCodeInfoEX(const char* strFullCode, CHART_INFO info) = 0;           // 90
  virtual int InsertRefCode(const char* strFullCode, int nIndex) = 0;                // 91
  virtual int IsExistSystem() = 0;                                                   // 92
  virtual void CanvasFormSaveLoad(const char* strName, int lMode) = 0;               // 93
  virtual void GetFullPathBasicChtForm(CString& strPath) = 0;                        // 94
  virtual int GetSubCanvasIndex(int nRefIndex) = 0;                                  // 95
  // Both indexes are plain ints with the reference index first, so swapped arguments compile
  // without a warning.
  virtual void SetSubCanvasIndex(int nRefIndex, int nSubCanvasIndex, int bInsert) = 0;  // 96
  virtual int SetHideBasicChart(int lRefIndex, int bHide) = 0;                       // 97
  virtual int GetHideBasicChart(int lRefIndex) = 0;                                  // 98
  // This pair is keyed by name, while the basic chart pair just above is keyed by index.
  virtual int SetHideIndicator(const char* strName, int bHide) = 0;                  // 99
  virtual int GetHideIndicator(const char* strName) = 0;                             // 100
  virtual void SetActiveViewWndScrollMode(int lMode) = 0;                            // 101
  virtual void SetSystemAction(int lAction, HWND hWnd) = 0;                          // 102
  virtual void SetDefReportInfo(int lKind) = 0;                                      // 103
  virtual void SetModifyState(int bState) = 0;                                       // 104
  virtual int GetModifyState() = 0;                                                  // 105
  virtual void ReceiveInterestItemsByGroup(void* lpGroupInfo, int nInterestKind) = 0;  // 106
  virtual void SetMainSerializeVer(int lMajorVer, int lMinorVer) = 0;                // 107
  virtual int GetToggleItemState(int lKind) = 0;                                     // 108
  virtual void SetToggleItem(int lKind) = 0;                                         // 109
  virtual void SetRequestPeriod(int lKind, int lCnt, int lSDate, int lEDate) = 0;    // 110
  // Despite the p prefix these are references, filled in the order SetRequestPeriod takes them:
  // kind, count, start, end. All four are int, so the compiler will not notice a mixed order.
  virtual void GetRequestPeriod(int& pKind, int& pCnt, int& pSDate, int& pEDate) = 0;  // 111
  // COLORREF keeps red in the low byte, as 0x00BBGGRR: pure red is 0x000000FF, not 0x00FF0000.
  virtual void SetChartMainBackColor(COLORREF lBK, int bRedraw) = 0;                 // 112
  virtual int GetSplitCanvasCnt() = 0;                                               // 113
  virtual void SetSwitchChartSize() = 0;                                             // 114
  virtual int IsUsedAccountPassword(HWND hWnd) = 0;                                  // 115
  // nID is 64 bits wide, so keeping it in an int or long would cut off large values, and the
  // lookup in GetPriceLine would then be given a different number.
  virtual int SetPriceLine(int nKind, LONGLONG nID, const char* strInfo, void* lpAssistInfo) = 0;  // 116
  virtual void* GetPriceLine(LONGLONG nID, const char* strInfo) = 0;                 // 117
  virtual void GetRequestMainFullCode(CString& str) = 0;                             // 118
  virtual int DirectMarketKind(int lMode) = 0;                                       // 119
  virtual int GetMarketKind() = 0;                                                   // 120
  virtual void SetSignalKey(const char* strKey, HWND hWnd) = 0;                      // 121
  virtual void GetPriceFX(HWND hWnd, double& dBids, double& dAsks) = 0;              // 122
  virtual void SetSelectSignalKey(const char* strCode, const char* strKey) = 0;      // 123
  virtual void GetStockMaster(int lMarketKind, CPtrArray* pArray) = 0;               // 124
  virtual int CheckIn(const char* strName, void* pInterface) = 0;                    // 125
  virtual CWnd* GetChartWnd() = 0;                                                   // 126
  virtual void StartDragBtn(int kind) = 0;                                           // 127
  virtual void SetAxisMode(int mode) = 0;                                            // 128
  // The two pointer-carrying integers are pointer-sized, so a 64-bit address survives.
  virtual void SetAccInterface(INT_PTR pInterface) = 0;                              // 129
  // pSetInfo: a CHART_SET_REQUEST (basekit/scriptchart.h); 1 when the chart was built.
  virtual int SetChart(INT_PTR pSetInfo) = 0;                                        // 130
  virtual void* GetSystemLogEX() = 0;                                                // 131
  // The last slot. A method added after it keeps the numbers above but moves the destructor that
  // CEXSystemChart places next, so everything using that class must be rebuilt together.
  virtual void SetBaseShiftTime(int time) = 0;                                       // 132

 protected:
  // Not virtual: a chart is not deleted through this interface.
  ~_IFChart() = default;
};
