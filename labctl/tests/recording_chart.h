#pragma once
// A chart that records every operation it is given (name and arguments as text), fills its
// outputs with known values and answers `result` (or `pointerResult`) from its value
// operations. Optionally it notes the application name and resource handle current in the
// operations.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/afxstate.h"
#include "stratlab/shell/ifchart.h"

class RecordingChart final : public _IFChart {
 public:
  struct Call {
    std::string name;
    std::string args;
  };
  std::vector<Call> calls;
  long long result = 5;
  intptr_t pointerResult = 0x7f0012345678;
  std::string appName, profileName;
  HINSTANCE resourceHandle = nullptr;

  static std::string Int(long long v) { return std::to_string(v); }
  static std::string Dbl(double v) { return std::to_string(v); }
  static std::string Ptr(const void* p) {
    char text[32];
    std::snprintf(text, sizeof text, "%#llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
    return text;
  }
  static std::string Str(const char* s) { return s != nullptr ? std::string("'") + s + "'" : "null"; }
  static std::string Text(const CString& s) { return "'" + std::string(s.GetString()) + "'"; }
  static std::string Rect(const CRect& r) {
    return std::to_string(r.left) + ":" + std::to_string(r.top) + ":" + std::to_string(r.right) + ":" +
           std::to_string(r.bottom);
  }
  // A record by value: its first and last bytes and its size, enough to tell it from another.
  static std::string Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    return "rec" + std::to_string(n) + "[" + std::to_string(b[0]) + "," + std::to_string(b[n - 1]) + "]";
  }

  void Record(const char* name, std::initializer_list<std::string> args) {
    std::string text;
    for (const std::string& a : args) text += (text.empty() ? "" : ",") + a;
    calls.push_back({name, text});
    appName = AfxGetAppName();
    profileName = AfxGetApp() != nullptr && AfxGetApp()->m_pszProfileName ? AfxGetApp()->m_pszProfileName : "";
    resourceHandle = AfxGetResourceHandle();
  }

  int Create(HWND hParentWnd, CIFSystemChart* pHost, CRect rect, int nMode, int bToolBar) override { Record("Create", {Ptr(hParentWnd), Ptr(pHost), Rect(rect), Int(static_cast<long long>(nMode)), Int(static_cast<long long>(bToolBar))}); return static_cast<int>(result); }
  void DestroyWnd() override { Record("DestroyWnd", {}); }
  void SetChartPosition(CRect rect) override { Record("SetChartPosition", {Rect(rect)}); }
  void GetChartTitle(CString& strTitle) override { Record("GetChartTitle", {Text(strTitle)}); strTitle = "text of GetChartTitle"; }
  void SetActivate(int bActive) override { Record("SetActivate", {Int(static_cast<long long>(bActive))}); }
  void SetNewCanvas() override { Record("SetNewCanvas", {}); }
  void SetDataViewWnd() override { Record("SetDataViewWnd", {}); }
  void SetSystemPerformanceWnd() override { Record("SetSystemPerformanceWnd", {}); }
  void SetOptimizedReportWnd() override { Record("SetOptimizedReportWnd", {}); }
  void SetPortfolioReportWnd() override { Record("SetPortfolioReportWnd", {}); }
  void SetSplitForm(const char* strName) override { Record("SetSplitForm", {Str(strName)}); }
  void SaveData() override { Record("SaveData", {}); }
  void LoadData() override { Record("LoadData", {}); }
  void DataSaveLoad() override { Record("DataSaveLoad", {}); }
  void SaveSplitForm() override { Record("SaveSplitForm", {}); }
  void SetAssistToolKind(UINT nKind, int nMode) override { Record("SetAssistToolKind", {Int(static_cast<long long>(nKind)), Int(static_cast<long long>(nMode))}); }
  UINT GetAssistToolKind() override { Record("GetAssistToolKind", {}); return static_cast<UINT>(result); }
  void DirectChangePeriod(int nKind, int nPeriod) override { Record("DirectChangePeriod", {Int(static_cast<long long>(nKind)), Int(static_cast<long long>(nPeriod))}); }
  void GetCurrentPeriod(int& nKind, int& nPeriod) override { Record("GetCurrentPeriod", {Int(nKind), Int(nPeriod)}); nKind = 7; nPeriod = 8; }
  int GetResponseWaitMode() override { Record("GetResponseWaitMode", {}); return static_cast<int>(result); }
  int GetStockCnt() override { Record("GetStockCnt", {}); return static_cast<int>(result); }
  void DeleteAllAssistTools() override { Record("DeleteAllAssistTools", {}); }
  void SelectIndicator() override { Record("SelectIndicator", {}); }
  void SelectSystem() override { Record("SelectSystem", {}); }
  void SelectShowMe() override { Record("SelectShowMe", {}); }
  void SelectPaintBar() override { Record("SelectPaintBar", {}); }
  void SelectTivSignal(int nKind) override { Record("SelectTivSignal", {Int(static_cast<long long>(nKind))}); }
  void DeleteCanvas() override { Record("DeleteCanvas", {}); }
  void SetRefStockInsert() override { Record("SetRefStockInsert", {}); }
  void SetShowAssistToolBar() override { Record("SetShowAssistToolBar", {}); }
  int SetShowAssistMenu() override { Record("SetShowAssistMenu", {}); return static_cast<int>(result); }
  int SetCodeInfo(const char* strFullCode, int nMode, int bNotReq) override { Record("SetCodeInfo", {Str(strFullCode), Int(static_cast<long long>(nMode)), Int(static_cast<long long>(bNotReq))}); return static_cast<int>(result); }
  void SetIndicator(const char* strName, int nIndex, int nParam) override { Record("SetIndicator", {Str(strName), Int(static_cast<long long>(nIndex)), Int(static_cast<long long>(nParam))}); }
  void SetSystem(const char* strName, int nIndex) override { Record("SetSystem", {Str(strName), Int(static_cast<long long>(nIndex))}); }
  void SetShowMe(const char* strName, int nIndex) override { Record("SetShowMe", {Str(strName), Int(static_cast<long long>(nIndex))}); }
  void SetPaintBar(const char* strName, int nIndex) override { Record("SetPaintBar", {Str(strName), Int(static_cast<long long>(nIndex))}); }
  int SetRefCode(const char* strFullCode, int nIndex, int bMergeYAxis) override { Record("SetRefCode", {Str(strFullCode), Int(static_cast<long long>(nIndex)), Int(static_cast<long long>(bMergeYAxis))}); return static_cast<int>(result); }
  void SetDataInfo(int nIndex, CHART_INFO info) override { Record("SetDataInfo", {Int(static_cast<long long>(nIndex)), Bytes(&info, sizeof info)}); }
  void SetStyle(int nIndex, CHART_STYLE style) override { Record("SetStyle", {Int(static_cast<long long>(nIndex)), Bytes(&style, sizeof style)}); }
  void SetStyle_Candle(int nIndex, CHART_STYLE_CANDLE style) override { Record("SetStyle_Candle", {Int(static_cast<long long>(nIndex)), Bytes(&style, sizeof style)}); }
  void SetScaling(int nIndex, CHART_STYLE_SCALING scaling) override { Record("SetScaling", {Int(static_cast<long long>(nIndex)), Bytes(&scaling, sizeof scaling)}); }
  void SetCanvasInfo(CANVAS_DSP_INFO info) override { Record("SetCanvasInfo", {Bytes(&info, sizeof info)}); }
  void SetCanvasBK(CANVAS_DSP_BKINFO info) override { Record("SetCanvasBK", {Bytes(&info, sizeof info)}); }
  void SetCanvasFontInfo(CANVAS_DSP_FONT_INFO info) override { Record("SetCanvasFontInfo", {Bytes(&info, sizeof info)}); }
  void SetData(void* pSetData, int nSize) override { Record("SetData", {Ptr(pSetData), Int(static_cast<long long>(nSize))}); }
  void SetUpdateData(void* pData, int nSize) override { Record("SetUpdateData", {Ptr(pData), Int(static_cast<long long>(nSize))}); }
  void AllResetUpdateCode() override { Record("AllResetUpdateCode", {}); }
  void Serialize(long kind, const char* file) override { Record("Serialize", {Int(static_cast<long long>(kind)), Str(file)}); }
  void Serialize(CArchive& ar) override { Record("Serialize", {Ptr(&ar)}); }
  void SetChartMode(int nMode) override { Record("SetChartMode", {Int(static_cast<long long>(nMode))}); }
  CPtrArray* GetVolumePeriod(int nIndex, CString& strFullCode) override { Record("GetVolumePeriod", {Int(static_cast<long long>(nIndex)), Text(strFullCode)}); strFullCode = "text of GetVolumePeriod"; return reinterpret_cast<CPtrArray*>(pointerResult); }
  void SetAlertWnd(HWND hWnd) override { Record("SetAlertWnd", {Ptr(hWnd)}); }
  void SetPasswordStatus(int nStatus, const char* strMsg) override { Record("SetPasswordStatus", {Int(static_cast<long long>(nStatus)), Str(strMsg)}); }
  void SetDLLUsageType(int nKind) override { Record("SetDLLUsageType", {Int(static_cast<long long>(nKind))}); }
  void GetSystemInfo(CPtrArray* pArray) override { Record("GetSystemInfo", {Ptr(pArray)}); }
  void SelectRemoveAssistTools() override { Record("SelectRemoveAssistTools", {}); }
  void SetYAxisSplitInfo(void* pInfo) override { Record("SetYAxisSplitInfo", {Ptr(pInfo)}); }
  CWnd* CreateLineWeightComboBox(HWND hParentWnd, CRect rect, UINT nID, int nDefault) override { Record("CreateLineWeightComboBox", {Ptr(hParentWnd), Rect(rect), Int(static_cast<long long>(nID)), Int(static_cast<long long>(nDefault))}); return reinterpret_cast<CWnd*>(pointerResult); }
  CWnd* CreateLineStyleComboBox(HWND hParentWnd, CRect rect, UINT nID, int nDefault) override { Record("CreateLineStyleComboBox", {Ptr(hParentWnd), Rect(rect), Int(static_cast<long long>(nID)), Int(static_cast<long long>(nDefault))}); return reinterpret_cast<CWnd*>(pointerResult); }
  CWnd* CreateColorPicker(HWND hParentWnd, CRect rect, UINT nID, int nDefault) override { Record("CreateColorPicker", {Ptr(hParentWnd), Rect(rect), Int(static_cast<long long>(nID)), Int(static_cast<long long>(nDefault))}); return reinterpret_cast<CWnd*>(pointerResult); }
  long GetEXTCtrlCurSel(HWND hWnd) override { Record("GetEXTCtrlCurSel", {Ptr(hWnd)}); return static_cast<long>(result); }
  void SetFixTimeAxisInfo(SET_FIXAXIS_INFO info) override { Record("SetFixTimeAxisInfo", {Bytes(&info, sizeof info)}); }
  void ResetFixTimeAxisInfo() override { Record("ResetFixTimeAxisInfo", {}); }
  void SetPropertyDirectory(const char* strName, const char* strBase) override { Record("SetPropertyDirectory", {Str(strName), Str(strBase)}); }
  void GetDataInfo(int nIndex, void* pInfo) override { Record("GetDataInfo", {Int(static_cast<long long>(nIndex)), Ptr(pInfo)}); }
  void GetStyle(int nIndex, void* pInfo) override { Record("GetStyle", {Int(static_cast<long long>(nIndex)), Ptr(pInfo)}); }
  void GetStyle_Candle(int nIndex, void* pInfo) override { Record("GetStyle_Candle", {Int(static_cast<long long>(nIndex)), Ptr(pInfo)}); }
  void GetScaling(int nIndex, void* pInfo) override { Record("GetScaling", {Int(static_cast<long long>(nIndex)), Ptr(pInfo)}); }
  void GetCanvasInfo(void* pInfo) override { Record("GetCanvasInfo", {Ptr(pInfo)}); }
  void GetCanvasBK(void* pInfo) override { Record("GetCanvasBK", {Ptr(pInfo)}); }
  void GetCanvasFontInfo(void* pInfo) override { Record("GetCanvasFontInfo", {Ptr(pInfo)}); }
  void SetModuleState(void* pState) override { Record("SetModuleState", {Ptr(pState)}); }
  void SetHideSubCanvas(int nIndex, int nFlag) override { Record("SetHideSubCanvas", {Int(static_cast<long long>(nIndex)), Int(static_cast<long long>(nFlag))}); }
  int GetHideSubCanvas(int nIndex) override { Record("GetHideSubCanvas", {Int(static_cast<long long>(nIndex))}); return static_cast<int>(result); }
  void SetNetWorkCancel(void* pWnd) override { Record("SetNetWorkCancel", {Ptr(pWnd)}); }
  void SetMarketInfo(void* pInfo) override { Record("SetMarketInfo", {Ptr(pInfo)}); }
  void GetMainMaster(void* pPriceMaster, HWND hWnd) override { Record("GetMainMaster", {Ptr(pPriceMaster), Ptr(hWnd)}); }
  void SetModifyUserInfo(void* pMUserInfo) override { Record("SetModifyUserInfo", {Ptr(pMUserInfo)}); }
  void GetTivUserInfo(void* pUserInfo) override { Record("GetTivUserInfo", {Ptr(pUserInfo)}); }
  int GetCloseChart(int& nClose, int& nEnableOrder) override { Record("GetCloseChart", {Int(nClose), Int(nEnableOrder)}); nClose = 7; nEnableOrder = 8; return static_cast<int>(result); }
  void SetModifyRefMerge(int nIndex, int bMerge) override { Record("SetModifyRefMerge", {Int(static_cast<long long>(nIndex)), Int(static_cast<long long>(bMerge))}); }
  void GetRefMerge(int nIndex, int& bMerge) override { Record("GetRefMerge", {Int(static_cast<long long>(nIndex)), Int(bMerge)}); bMerge = 8; }
  void GetMainStockFullCode(CString& str) override { Record("GetMainStockFullCode", {Text(str)}); str = "text of GetMainStockFullCode"; }
  void SetUseScrollExtMode(int bEnable) override { Record("SetUseScrollExtMode", {Int(static_cast<long long>(bEnable))}); }
  void SetForceSimulationExit() override { Record("SetForceSimulationExit", {}); }
  void SetUpdateDataEX(void* pData, int nSize, int nKind) override { Record("SetUpdateDataEX", {Ptr(pData), Int(static_cast<long long>(nSize)), Int(static_cast<long long>(nKind))}); }
  void SetRemoveRefChart(int nIndex) override { Record("SetRemoveRefChart", {Int(static_cast<long long>(nIndex))}); }
  void SetFDatePreClose(void* pData) override { Record("SetFDatePreClose", {Ptr(pData)}); }
  void SetInitMiniCanvas() override { Record("SetInitMiniCanvas", {}); }
  void SetFitBarCnt(int nCnt) override { Record("SetFitBarCnt", {Int(static_cast<long long>(nCnt))}); }
  int SetCodeInfoEX(const char* strFullCode, CHART_INFO info) override { Record("SetCodeInfoEX", {Str(strFullCode), Bytes(&info, sizeof info)}); return static_cast<int>(result); }
  int InsertRefCode(const char* strFullCode, int nIndex) override { Record("InsertRefCode", {Str(strFullCode), Int(static_cast<long long>(nIndex))}); return static_cast<int>(result); }
  int IsExistSystem() override { Record("IsExistSystem", {}); return static_cast<int>(result); }
  void CanvasFormSaveLoad(const char* strName, int lMode) override { Record("CanvasFormSaveLoad", {Str(strName), Int(static_cast<long long>(lMode))}); }
  void GetFullPathBasicChtForm(CString& strPath) override { Record("GetFullPathBasicChtForm", {Text(strPath)}); strPath = "text of GetFullPathBasicChtForm"; }
  int GetSubCanvasIndex(int nRefIndex) override { Record("GetSubCanvasIndex", {Int(static_cast<long long>(nRefIndex))}); return static_cast<int>(result); }
  void SetSubCanvasIndex(int nRefIndex, int nSubCanvasIndex, int bInsert) override { Record("SetSubCanvasIndex", {Int(static_cast<long long>(nRefIndex)), Int(static_cast<long long>(nSubCanvasIndex)), Int(static_cast<long long>(bInsert))}); }
  int SetHideBasicChart(int lRefIndex, int bHide) override { Record("SetHideBasicChart", {Int(static_cast<long long>(lRefIndex)), Int(static_cast<long long>(bHide))}); return static_cast<int>(result); }
  int GetHideBasicChart(int lRefIndex) override { Record("GetHideBasicChart", {Int(static_cast<long long>(lRefIndex))}); return static_cast<int>(result); }
  int SetHideIndicator(const char* strName, int bHide) override { Record("SetHideIndicator", {Str(strName), Int(static_cast<long long>(bHide))}); return static_cast<int>(result); }
  int GetHideIndicator(const char* strName) override { Record("GetHideIndicator", {Str(strName)}); return static_cast<int>(result); }
  void SetActiveViewWndScrollMode(int lMode) override { Record("SetActiveViewWndScrollMode", {Int(static_cast<long long>(lMode))}); }
  void SetSystemAction(int lAction, HWND hWnd) override { Record("SetSystemAction", {Int(static_cast<long long>(lAction)), Ptr(hWnd)}); }
  void SetDefReportInfo(int lKind) override { Record("SetDefReportInfo", {Int(static_cast<long long>(lKind))}); }
  void SetModifyState(int bState) override { Record("SetModifyState", {Int(static_cast<long long>(bState))}); }
  int GetModifyState() override { Record("GetModifyState", {}); return static_cast<int>(result); }
  void ReceiveInterestItemsByGroup(void* lpGroupInfo, int nInterestKind) override { Record("ReceiveInterestItemsByGroup", {Ptr(lpGroupInfo), Int(static_cast<long long>(nInterestKind))}); }
  void SetMainSerializeVer(int lMajorVer, int lMinorVer) override { Record("SetMainSerializeVer", {Int(static_cast<long long>(lMajorVer)), Int(static_cast<long long>(lMinorVer))}); }
  int GetToggleItemState(int lKind) override { Record("GetToggleItemState", {Int(static_cast<long long>(lKind))}); return static_cast<int>(result); }
  void SetToggleItem(int lKind) override { Record("SetToggleItem", {Int(static_cast<long long>(lKind))}); }
  void SetRequestPeriod(int lKind, int lCnt, int lSDate, int lEDate) override { Record("SetRequestPeriod", {Int(static_cast<long long>(lKind)), Int(static_cast<long long>(lCnt)), Int(static_cast<long long>(lSDate)), Int(static_cast<long long>(lEDate))}); }
  void GetRequestPeriod(int& pKind, int& pCnt, int& pSDate, int& pEDate) override { Record("GetRequestPeriod", {Int(pKind), Int(pCnt), Int(pSDate), Int(pEDate)}); pKind = 7; pCnt = 8; pSDate = 9; pEDate = 10; }
  void SetChartMainBackColor(COLORREF lBK, int bRedraw) override { Record("SetChartMainBackColor", {Int(static_cast<long long>(lBK)), Int(static_cast<long long>(bRedraw))}); }
  int GetSplitCanvasCnt() override { Record("GetSplitCanvasCnt", {}); return static_cast<int>(result); }
  void SetSwitchChartSize() override { Record("SetSwitchChartSize", {}); }
  int IsUsedAccountPassword(HWND hWnd) override { Record("IsUsedAccountPassword", {Ptr(hWnd)}); return static_cast<int>(result); }
  int SetPriceLine(int nKind, LONGLONG nID, const char* strInfo, void* lpAssistInfo) override { Record("SetPriceLine", {Int(static_cast<long long>(nKind)), Int(static_cast<long long>(nID)), Str(strInfo), Ptr(lpAssistInfo)}); return static_cast<int>(result); }
  void* GetPriceLine(LONGLONG nID, const char* strInfo) override { Record("GetPriceLine", {Int(static_cast<long long>(nID)), Str(strInfo)}); return reinterpret_cast<void*>(pointerResult); }
  void GetRequestMainFullCode(CString& str) override { Record("GetRequestMainFullCode", {Text(str)}); str = "text of GetRequestMainFullCode"; }
  int DirectMarketKind(int lMode) override { Record("DirectMarketKind", {Int(static_cast<long long>(lMode))}); return static_cast<int>(result); }
  int GetMarketKind() override { Record("GetMarketKind", {}); return static_cast<int>(result); }
  void SetSignalKey(const char* strKey, HWND hWnd) override { Record("SetSignalKey", {Str(strKey), Ptr(hWnd)}); }
  void GetPriceFX(HWND hWnd, double& dBids, double& dAsks) override { Record("GetPriceFX", {Ptr(hWnd), Dbl(dBids), Dbl(dAsks)}); dBids = 1.5; dAsks = 2.5; }
  void SetSelectSignalKey(const char* strCode, const char* strKey) override { Record("SetSelectSignalKey", {Str(strCode), Str(strKey)}); }
  void GetStockMaster(int lMarketKind, CPtrArray* pArray) override { Record("GetStockMaster", {Int(static_cast<long long>(lMarketKind)), Ptr(pArray)}); }
  int CheckIn(const char* strName, void* pInterface) override { Record("CheckIn", {Str(strName), Ptr(pInterface)}); return static_cast<int>(result); }
  CWnd* GetChartWnd() override { Record("GetChartWnd", {}); return reinterpret_cast<CWnd*>(pointerResult); }
  void StartDragBtn(int kind) override { Record("StartDragBtn", {Int(static_cast<long long>(kind))}); }
  void SetAxisMode(int mode) override { Record("SetAxisMode", {Int(static_cast<long long>(mode))}); }
  void SetAccInterface(INT_PTR pInterface) override { Record("SetAccInterface", {Int(static_cast<long long>(pInterface))}); }
  int SetChart(INT_PTR pSetInfo) override { Record("SetChart", {Int(static_cast<long long>(pSetInfo))}); return static_cast<int>(result); }
  void* GetSystemLogEX() override { Record("GetSystemLogEX", {}); return reinterpret_cast<void*>(pointerResult); }
  void SetBaseShiftTime(int time) override { Record("SetBaseShiftTime", {Int(static_cast<long long>(time))}); }
};
