#pragma once
// CSystemChart: the chart interface run in the caller's process. It is a thin handle on one
// top window (CSyntheticChart), which it creates in the host's window and which holds the
// chart view; nearly every operation forwards one step to that view and answers its value
// without a chart when there is none. Copies share the window; the destructor leaves the
// window alone (a host destroys it with DestroyWnd first). The process-wide settings the
// static operations change are shared by every chart of the process, on the GUI thread.
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "stratlab/shell/ifchart.h"
#include "stratlab/shell/module.h"

class CCanvas;
class CStratlabChart;
class CSyntheticChart;

class STRATLAB_API CSystemChart : public _IFChart {
 public:
  CSystemChart();
  CSystemChart(const CSystemChart& other);
  CSystemChart& operator=(const CSystemChart& other);
  ~CSystemChart();

  int Create(HWND hParentWnd, CIFSystemChart* pHost, CRect rect, int nMode, int bToolBar) override;
  void DestroyWnd() override;
  void SetChartPosition(CRect rect) override;
  void GetChartTitle(CString& strTitle) override;
  void SetActivate(int bActive) override;
  void SetNewCanvas() override;
  void SetDataViewWnd() override;
  void SetSystemPerformanceWnd() override;
  void SetOptimizedReportWnd() override;
  void SetPortfolioReportWnd() override;
  void SetSplitForm(const char* strName) override;
  void SaveData() override;
  void LoadData() override;
  void DataSaveLoad() override;
  void SaveSplitForm() override;
  void SetAssistToolKind(UINT nKind, int nMode) override;
  UINT GetAssistToolKind() override;
  void DirectChangePeriod(int nKind, int nPeriod) override;
  void GetCurrentPeriod(int& nKind, int& nPeriod) override;
  int GetResponseWaitMode() override;
  int GetStockCnt() override;
  void DeleteAllAssistTools() override;
  void SelectIndicator() override;
  void SelectSystem() override;
  void SelectShowMe() override;
  void SelectPaintBar() override;
  void SelectTivSignal(int nKind) override;
  void DeleteCanvas() override;
  void SetRefStockInsert() override;
  void SetShowAssistToolBar() override;
  int SetShowAssistMenu() override;
  int SetCodeInfo(const char* strFullCode, int nMode, int bNotReq) override;
  void SetIndicator(const char* strName, int nIndex, int nParam) override;
  void SetSystem(const char* strName, int nIndex) override;
  void SetShowMe(const char* strName, int nIndex) override;
  void SetPaintBar(const char* strName, int nIndex) override;
  int SetRefCode(const char* strFullCode, int nIndex, int bMergeYAxis) override;
  void SetDataInfo(int nIndex, CHART_INFO info) override;
  void SetStyle(int nIndex, CHART_STYLE style) override;
  void SetStyle_Candle(int nIndex, CHART_STYLE_CANDLE style) override;
  void SetScaling(int nIndex, CHART_STYLE_SCALING scaling) override;
  void SetCanvasInfo(CANVAS_DSP_INFO info) override;
  void SetCanvasBK(CANVAS_DSP_BKINFO info) override;
  void SetCanvasFontInfo(CANVAS_DSP_FONT_INFO info) override;
  void SetData(void* pSetData, int nSize) override;
  void SetUpdateData(void* pData, int nSize) override;
  void AllResetUpdateCode() override;
  // Kind 0 stores the chart into the file (mode 0600, a link of that name is replaced, not
  // followed); any other kind loads it and deletes the file, also when it does not read as
  // a chart (its error is shown and the chart stays as the load left it).
  void Serialize(long kind, const char* file) override;
  void Serialize(CArchive& ar) override;
  void SetChartMode(int nMode) override;
  CPtrArray* GetVolumePeriod(int nIndex, CString& strFullCode) override;
  void SetAlertWnd(HWND hWnd) override;
  void SetPasswordStatus(int nStatus, const char* strMsg) override;
  void SetDLLUsageType(int nKind) override;
  void GetSystemInfo(CPtrArray* pArray) override;
  void SelectRemoveAssistTools() override;
  void SetYAxisSplitInfo(void* pInfo) override;
  CWnd* CreateLineWeightComboBox(HWND hParentWnd, CRect rect, UINT nID, int nDefault) override;
  CWnd* CreateLineStyleComboBox(HWND hParentWnd, CRect rect, UINT nID, int nDefault) override;
  CWnd* CreateColorPicker(HWND hParentWnd, CRect rect, UINT nID, int nDefault) override;
  long GetEXTCtrlCurSel(HWND hWnd) override;
  void SetFixTimeAxisInfo(SET_FIXAXIS_INFO info) override;
  void ResetFixTimeAxisInfo() override;
  // Keeps copies of both texts process-wide.
  void SetPropertyDirectory(const char* strName, const char* strBase) override;
  void GetDataInfo(int nIndex, void* pInfo) override;
  void GetStyle(int nIndex, void* pInfo) override;
  void GetStyle_Candle(int nIndex, void* pInfo) override;
  void GetScaling(int nIndex, void* pInfo) override;
  void GetCanvasInfo(void* pInfo) override;
  void GetCanvasBK(void* pInfo) override;
  void GetCanvasFontInfo(void* pInfo) override;
  void SetModuleState(void* pState) override;
  void SetHideSubCanvas(int nIndex, int nFlag) override;
  int GetHideSubCanvas(int nIndex) override;
  void SetNetWorkCancel(void* pWnd) override;
  void SetMarketInfo(void* pInfo) override;
  void GetMainMaster(void* pPriceMaster, HWND hWnd) override;
  void SetModifyUserInfo(void* pMUserInfo) override;
  void GetTivUserInfo(void* pUserInfo) override;
  int GetCloseChart(int& nClose, int& nEnableOrder) override;
  void SetModifyRefMerge(int nIndex, int bMerge) override;
  void GetRefMerge(int nIndex, int& bMerge) override;
  void GetMainStockFullCode(CString& str) override;
  void SetUseScrollExtMode(int bEnable) override;
  void SetForceSimulationExit() override;
  void SetUpdateDataEX(void* pData, int nSize, int nKind) override;
  void SetRemoveRefChart(int nIndex) override;
  void SetFDatePreClose(void* pData) override;
  void SetInitMiniCanvas() override;
  void SetFitBarCnt(int nCnt) override;
  int SetCodeInfoEX(const char* strFullCode, CHART_INFO info) override;
  int InsertRefCode(const char* strFullCode, int nIndex) override;
  int IsExistSystem() override;
  void CanvasFormSaveLoad(const char* strName, int lMode) override;
  void GetFullPathBasicChtForm(CString& strPath) override;
  int GetSubCanvasIndex(int nRefIndex) override;
  void SetSubCanvasIndex(int nRefIndex, int nSubCanvasIndex, int bInsert) override;
  int SetHideBasicChart(int lRefIndex, int bHide) override;
  int GetHideBasicChart(int lRefIndex) override;
  int SetHideIndicator(const char* strName, int bHide) override;
  int GetHideIndicator(const char* strName) override;
  void SetActiveViewWndScrollMode(int lMode) override;
  void SetSystemAction(int lAction, HWND hWnd) override;
  void SetDefReportInfo(int lKind) override;
  void SetModifyState(int bState) override;
  int GetModifyState() override;
  void ReceiveInterestItemsByGroup(void* lpGroupInfo, int nInterestKind) override;
  void SetMainSerializeVer(int lMajorVer, int lMinorVer) override;
  int GetToggleItemState(int lKind) override;
  void SetToggleItem(int lKind) override;
  void SetRequestPeriod(int lKind, int lCnt, int lSDate, int lEDate) override;
  void GetRequestPeriod(int& pKind, int& pCnt, int& pSDate, int& pEDate) override;
  void SetChartMainBackColor(COLORREF lBK, int bRedraw) override;
  int GetSplitCanvasCnt() override;
  void SetSwitchChartSize() override;
  int IsUsedAccountPassword(HWND hWnd) override;
  int SetPriceLine(int nKind, LONGLONG nID, const char* strInfo, void* lpAssistInfo) override;
  void* GetPriceLine(LONGLONG nID, const char* strInfo) override;
  void GetRequestMainFullCode(CString& str) override;
  int DirectMarketKind(int lMode) override;
  int GetMarketKind() override;
  void SetSignalKey(const char* strKey, HWND hWnd) override;
  void GetPriceFX(HWND hWnd, double& dBids, double& dAsks) override;
  void SetSelectSignalKey(const char* strCode, const char* strKey) override;
  void GetStockMaster(int lMarketKind, CPtrArray* pArray) override;
  int CheckIn(const char* strName, void* pInterface) override;
  CWnd* GetChartWnd() override;
  void StartDragBtn(int kind) override;
  void SetAxisMode(int mode) override;
  void SetAccInterface(INT_PTR pInterface) override;
  int SetChart(INT_PTR pSetInfo) override;
  void* GetSystemLogEX() override;
  void SetBaseShiftTime(int time) override;

  // ---- Static operations; they work without a chart ----
  // Opens a report window (0 performance, 1 optimisation, 2 portfolio) with the title prefix,
  // after setting the axis mode unless it is -1.
  static void CreateReportWnd(int nKind, const char* strPreTitle, long nAxisMode);
  // Runs the formula-property dialogs on the host's record, after setting the usage type
  // unless it is -1.
  static int GetFormulaProperty(void* pFormulaInfo, int nUsage);
  // The charts' main frame (owner of report and message windows), when the handle is a window.
  static void SetGetMainFrame(HWND hWnd);
  // Axis mode 19 for a nonzero mode, else 17, also told to the formula manager.
  static void SetAxisModeBase(long mode);
  // What the process keeps for the charts.
  static HWND GetAlertWnd();
  static CString GetPropertyDirectoryName();
  static CString GetPropertyDirectoryBase();
  static void* GetModuleState();

  CSyntheticChart* GetSyntheticChart() const { return m_pChart; }

 protected:
  // The load bracket: the outer end shows the messages collected meanwhile.
  static void SetLoadMsg();
  static void ResetLoadMsg();

  CStratlabChart* View() const;
  // The canvas whose window is or holds hWnd; the active canvas for null or no match.
  CCanvas* CanvasOf(HWND hWnd) const;
  LRESULT Command(UINT nID);

  CSyntheticChart* m_pChart;
};
