#pragma once
// The strategy chart as a proxy of a chart living in the chart host program: every operation
// that the host must see becomes one pipe command (pipeprotocol.h), those that need a value
// wait for its reply, and the host's requests are served from the container's callback. One
// host serves up to 999 charts through one link; a link that breaks tells every chart's
// container (TivSetEXTAction 5) and goes.
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "stratlab/shell/ifchart.h"
#include "stratlab/shell/module.h"

class CChartPipe;
class CPipeManWnd;
class CIFSystemChart;

class STRATLAB_API CEXSystemChart : public _IFChart {
 public:
  CEXSystemChart();
  CEXSystemChart(const CEXSystemChart& other);
  CEXSystemChart& operator=(const CEXSystemChart& other) = default;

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
  // Does nothing: the host chart is closed by DestroyWnd.
  virtual ~CEXSystemChart();

  // The link's client handle, or null without a link.
  HANDLE GetOpenHandle();
  // The first link with fewer than kMaxCharts charts, or null.
  static CChartPipe* GetUsePipe();
  static int GetPipeIndex(CChartPipe* pPipe);
  // Takes the link out of the list, stops it and deletes it.
  static void RemovePipe(CChartPipe* pPipe);
  // Tells the container that the chart is gone, then removes the link when given.
  void ForceExitWindow(CChartPipe* pPipe);
  void initPipe() { m_pPipe = nullptr; }

  CChartPipe* GetPipe() const { return m_pPipe; }
  int GetChartID() const { return m_nChartID; }
  CIFSystemChart* GetHost() const { return m_pHost; }
  int GetToken() const { return m_nToken; }

  static constexpr int kMaxCharts = 999;
  static CPipeManWnd* m_PipeManWnd;  // the request window, made by the first proxy
  static int m_dCount;               // proxies constructed so far
  static CPtrArray m_pipeArray;      // every open link, in order of creation
  // The host program started for a new link; the program folder's TivChart unless set.
  static CString s_strHostProgram;

 private:
  // Sends one command with the chart id as target; the reply (new[]) or null.
  char* Command(int nCommand, const void* pPayload, int nLength, int* pReplyLength = nullptr);
  void Action(int nSubCode, int nArgument = 0);
  // A query's int32 answer, or 0 without one.
  int QueryInt(int nSubCode, int nArgument);
  void QueryText(int nSubCode, CString& str);

  CChartPipe* m_pPipe = nullptr;
  int m_nChartID = 0;
  CIFSystemChart* m_pHost = nullptr;
  int m_nToken = 0;  // what the host names this chart by in its requests
};
