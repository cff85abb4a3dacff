#pragma once
// ITivATLChart: the strategy chart control's dual interface, as a host of the chart sees it.
// A host loads labctl by file name, asks its DllGetClassObject for the class object of
// CLSID_TivATLChart and drives one chart through the 135 methods below (DISPIDs 1 to 135 in
// this order). Window handles and numbers are 32-bit; parameters that carry the address of a
// host object or record are pointer-sized. Methods whose value is a pointer give it through
// a last out argument and answer S_OK, or S_FALSE without a chart. The header needs no
// library: the identities are constants.
#include "platform/oleauto.h"

// {0166A44A-8C35-45FD-87D7-91797447399D}
inline constexpr GUID LIBID_LABCTLLib = {
    0x0166A44A, 0x8C35, 0x45FD, {0x87, 0xD7, 0x91, 0x79, 0x74, 0x47, 0x39, 0x9D}};
// {4C2C7C57-7DEF-4032-B5AA-ECAEDEF7AC5E}
inline constexpr GUID CLSID_TivATLChart = {
    0x4C2C7C57, 0x7DEF, 0x4032, {0xB5, 0xAA, 0xEC, 0xAE, 0xDE, 0xF7, 0xAC, 0x5E}};
// {9CDB5721-CCC0-4C28-A421-7B0F8D44CE00}
inline constexpr GUID IID_ITivATLChart = {
    0x9CDB5721, 0xCCC0, 0x4C28, {0xA4, 0x21, 0x7B, 0x0F, 0x8D, 0x44, 0xCE, 0x00}};

// The methods in declaration order: X(DISPID, name, parameter list).
#define LABCTL_TIVATLCHART_METHODS(X)                                                                    \
  X(1, CreateChart, (LONG hParentWnd, LONG_PTR pIFChart, LONG_PTR pRect, int nMode, LONG bTooBar,        \
                     LONG hFrameWnd))                                                                     \
  X(2, AllResetUpdateCode, ())                                                                           \
  X(3, DataSaveLoad, ())                                                                                 \
  X(4, DeleteAllAssistTools, ())                                                                         \
  X(5, DeleteCanvas, ())                                                                                 \
  X(6, DestroyWnd, ())                                                                                   \
  X(7, DirectChangePeriod, (LONG nKind, LONG nPeriod))                                                   \
  X(8, GetAssistToolKind, ())                                                                            \
  X(9, GetChartTitle, (LONG_PTR pTitle))                                                                 \
  X(10, GetCurrentPeriod, (LONG * pKind, LONG * pPeriod))                                                \
  X(11, GetResponseWaitMode, ())                                                                         \
  X(12, GetStockCnt, ())                                                                                 \
  X(13, GetSystemInfo, (LONG_PTR pArray))                                                                \
  X(14, GetVolumePeriod, (LONG nIndex, LONG_PTR pFullCode, LONG_PTR * ppArray))                          \
  X(15, LoadData, ())                                                                                    \
  X(16, SaveData, ())                                                                                    \
  X(17, SaveSplitForm, ())                                                                               \
  X(18, SelectIndicator, ())                                                                             \
  X(19, SelectPaintBar, ())                                                                              \
  X(20, SelectRemoveAssistTools, ())                                                                     \
  X(21, SelectShowMe, ())                                                                                \
  X(22, SelectSystem, ())                                                                                \
  X(23, SelectTivSignal, (LONG nKind))                                                                   \
  X(24, Serialize, (LONG_PTR pArchive))                                                                  \
  X(25, SetActive, ())                                                                                   \
  X(26, SetAlertWnd, (LONG hWnd))                                                                        \
  X(27, SetAssistToolKind, (LONG nKind, LONG nMode))                                                     \
  X(28, SetCanvasBK, (LONG_PTR pBKInfo))                                                                 \
  X(29, SetCanvasInfo, (LONG_PTR pDSPInfo))                                                              \
  X(30, SetChartMode, (LONG nMode))                                                                      \
  X(31, SetCodeInfo, (LPSTR strFullCode, LONG nMode, LONG bNotReq))                                      \
  X(32, SetData, (LONG_PTR pSetData, LONG nSize))                                                        \
  X(33, SetDataInfo, (LONG nIndex, LONG_PTR pChartInfo))                                                 \
  X(34, SetDataViewWnd, ())                                                                              \
  X(35, SetIndicator, (LPSTR strName, LONG nIndex))                                                      \
  X(36, SetNewCanvas, ())                                                                                \
  X(37, SetOptimizedReportWnd, ())                                                                       \
  X(38, SetPaintBar, (LPSTR strName))                                                                    \
  X(39, SetPasswordStatus, (LONG nStatus, LPSTR strMsg))                                                 \
  X(40, SetPortfolioReportWnd, ())                                                                       \
  X(41, SetRefCode, (LPSTR strFullCode, LONG nIndex, LONG bMergeYAxis))                                  \
  X(42, SetRefStockInsert, ())                                                                           \
  X(43, SetScaling, (LONG nIndex, LONG_PTR pScaleStyle))                                                 \
  X(44, SetShowAssistMenu, ())                                                                           \
  X(45, SetShowAssistToolBar, ())                                                                        \
  X(46, SetShowMe, (LPSTR strName))                                                                      \
  X(47, SetSplitForm, (LPSTR strName))                                                                   \
  X(48, SetStyle, (LONG nIndex, LONG_PTR pChartStyle))                                                   \
  X(49, SetStyleCandle, (LONG nIndex, LONG_PTR pStyleCandle))                                            \
  X(50, SetSystem, (LPSTR strName))                                                                      \
  X(51, SetSystemPerformanceWnd, ())                                                                     \
  X(52, SetUpdateData, (LONG_PTR pData, LONG nSize))                                                     \
  X(53, SetYAxisSplitInfo, (LONG_PTR pInfo))                                                             \
  X(54, SetChartPosition, (LONG_PTR pRect))                                                              \
  X(55, CreateLineWeightComboBox, (LONG hParentWnd, LONG_PTR pRect, UINT nID, LONG nDefault,             \
                                   LONG_PTR * ppWnd))                                                    \
  X(56, CreateLineStyleComboBox, (LONG hParentWnd, LONG_PTR pRect, UINT nID, LONG nDefault,              \
                                  LONG_PTR * ppWnd))                                                     \
  X(57, CreateColorPicker, (LONG hParentWnd, LONG_PTR pRect, UINT nID, LONG nDefault, LONG_PTR * ppWnd)) \
  X(58, GetEXTCtrlCurSel, (LONG hWnd))                                                                   \
  X(59, SetFixTimeAxisInfo, (LONG_PTR pFixAxisInfo))                                                     \
  X(60, ResetFixTimeAxisInfo, ())                                                                        \
  X(61, SetPropertyDirectory, (LPSTR strName, LPSTR strBase))                                            \
  X(62, SetDLLUsageType, (LONG nKind))                                                                   \
  X(63, GetDataInfo, (LONG nIndex, LONG_PTR pInfo))                                                      \
  X(64, GetStyle, (LONG nIndex, LONG_PTR pInfo))                                                         \
  X(65, GetStyleCandle, (LONG nIndex, LONG_PTR pInfo))                                                   \
  X(66, GetScaling, (LONG nIndex, LONG_PTR pInfo))                                                       \
  X(67, GetCanvasInfo, (LONG_PTR pInfo))                                                                 \
  X(68, GetCanvasBK, (LONG_PTR pInfo))                                                                   \
  X(69, SetHideSubCanvas, (LONG nIndex, LONG nFlag))                                                     \
  X(70, GetHideSubCanvas, (LONG nIndex))                                                                 \
  X(71, SetNetworkCancel, (LONG_PTR Wnd))                                                                \
  X(72, SetMarketInfo, (LONG_PTR pInfo))                                                                 \
  X(73, GetMainPriceMaster, (LONG_PTR pPriceMaster, LONG hWnd))                                          \
  X(74, GetTivUserInfo, (LONG_PTR pUserInfo))                                                            \
  X(75, SetModifyUserInfo, (LONG_PTR pMUserInfo))                                                        \
  X(76, IsCloseChart, (LONG_PTR pClose, LONG_PTR pEnableOrder, LONG_PTR pCheckIn))                       \
  X(77, GetCanvasFontInfo, (LONG_PTR pFontInfo))                                                         \
  X(78, SetCanvasFontInfo, (LONG_PTR pFontInfo))                                                         \
  X(79, GetRefMerge, (LONG nIndex, LONG_PTR pbMerge))                                                    \
  X(80, SetModifyRefMerge, (LONG nIndex, LONG bMerge))                                                   \
  X(81, GetMainStockFullCode, (LONG_PTR pFullCode))                                                      \
  X(82, SetUseScrollExtMode, (LONG bEnable))                                                             \
  X(83, SetForceSimulationExit, ())                                                                      \
  X(84, CreateReportWnd, (int nKind, LPSTR strPreTitle, LONG hWnd))                                      \
  X(85, SetUpdateDataEX, (LONG_PTR pData, LONG nSize, LONG nKind))                                       \
  X(86, SetRemoveRefChart, (LONG nIndex))                                                                \
  X(87, SetFDatePreClose, (LONG_PTR pData))                                                              \
  X(88, SetDeleteMiniCanvas, ())                                                                         \
  X(89, SetFitBarCnt, (LONG nCnt))                                                                       \
  X(90, SetCodeInfoEX, (LPSTR strFullCode, LONG_PTR pInfo))                                              \
  X(91, InsertRefCode, (LPSTR strFullCode, LONG nIndex))                                                 \
  X(92, SetIndicatorEx, (LPSTR strName, LONG nIndex))                                                    \
  X(93, IsExistSystem, (LONG_PTR pbSystem))                                                              \
  X(94, CanvasFormSaveNLoad, (LPSTR strName, LONG lMode))                                                \
  X(95, GetFullPathBasicChtForm, (LONG_PTR pStrPath))                                                    \
  X(96, GetSubCanvasIndex, (LONG nRefIndex))                                                             \
  X(97, SetSubCanvasIndex, (LONG nRefIndex, LONG nSubCanvasIndex, LONG bInsert))                         \
  X(98, SetHideBasicChart, (LONG lRefIndex, LONG bHide))                                                 \
  X(99, GetHideBasicChart, (LONG lRefIndex))                                                             \
  X(100, SetHideIndicator, (LPSTR strName, LONG bHide))                                                  \
  X(101, GetHideIndicator, (LPSTR strName))                                                              \
  X(102, SetActiveViewWndScrollMode, (LONG lMode))                                                       \
  X(103, SetSystemAction, (LONG lAction, LONG hWnd))                                                     \
  X(104, SetDefReportInfo, (LONG lKind))                                                                 \
  X(105, SetModifyState, (LONG bState))                                                                  \
  X(106, GetModifyState, ())                                                                             \
  X(107, ReceiveInterestItemsByGroup, (LONG_PTR lpGroupInfo, LONG nInterestKind))                        \
  X(108, GetToggleItemState, (LONG lKind))                                                               \
  X(109, SetRequestPeriod, (LONG lKind, LONG lCnt, LONG lSDate, LONG lEDate))                            \
  X(110, SetChartMainBackColor, (LONG lBK, LONG bRedraw))                                                \
  X(111, SetToggleItem, (LONG lKind))                                                                    \
  X(112, GetRequestPeriod, (LONG * pKind, LONG * pCnt, LONG * pSDate, LONG * pEDate))                    \
  X(113, SetMainSerializeVer, (LONG lMajorVer, LONG lMinorVer))                                          \
  X(114, GetSplitCanvasCnt, ())                                                                          \
  X(115, SetSwitchChartSize, ())                                                                         \
  X(116, IsUsedAccountPassword, (LONG hWnd))                                                             \
  X(117, SetPriceLine, (LONG nKind, LONGLONG nID, LPSTR strInfo, LONG_PTR lpAssistInfo))                 \
  X(118, GetPriceLine, (LONGLONG nID, LPSTR strInfo, LONG_PTR * lpPriceInfo))                            \
  X(119, DirectMarketKind, (LONG lMode))                                                                 \
  X(120, GetMarketKind, ())                                                                              \
  X(121, GetRequestMainFullCode, (LONG_PTR pFullCode))                                                   \
  X(122, SetSignalKey, (LPSTR strKey, LONG hWnd))                                                        \
  X(123, GetPriceFX, (LONG hWnd, double* pdBids, double* pdAsks))                                        \
  X(124, PreObjEvent, (LONG lEventKey))                                                                  \
  X(125, SetSelectSignalKey, (LPSTR strCode, LPSTR strKey))                                              \
  X(126, GetStockMaster, (LONG lMarketKind, LONG_PTR pArray))                                            \
  X(127, CheckIn, (LPSTR strName, LONG_PTR pInterface))                                                  \
  X(128, StartDragBtn, (LONG kind))                                                                      \
  X(129, SerializeByFIle, (LONG kind, LPSTR file))                                                       \
  X(130, SetAxisMode, (LONG mode))                                                                       \
  X(131, SetAccInterface, (LONG_PTR pInterface))                                                         \
  X(132, GetFormulaProperty, (LONG_PTR pFormulaInfo))                                                    \
  X(133, SetChart, (LONG_PTR pSetInfo))                                                                  \
  X(134, GetSystemLogEX, (LONG_PTR * ppLog))                                                             \
  X(135, SetBaseShiftTime, (int time))

#define LABCTL_DECLARE_PURE_METHOD(dispid, name, params) STDMETHOD(name) params PURE;

interface ITivATLChart : public IDispatch {
  LABCTL_TIVATLCHART_METHODS(LABCTL_DECLARE_PURE_METHOD)
};
PLATFORM_ASSOCIATE_IID(ITivATLChart, IID_ITivATLChart);

#undef LABCTL_DECLARE_PURE_METHOD

// The number of methods, and the class and project names hosts and the registry know.
inline constexpr int kTivATLChartMethodCount = 135;
inline constexpr char kTivATLChartProgID[] = "labctl.TivATLChart.1";
inline constexpr char kTivATLChartVersionIndependentProgID[] = "labctl.TivATLChart";
