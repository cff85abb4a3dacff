#pragma once
// CTivChartWindow: the chart host window a strategy chart screen places over its client
// area, and CTivSpotChartWindow, its variant for the pop-up chart of strategy automation.
// The chart kind of the owning screen decides the chart window's answers to the chart: form
// names, capabilities, toolbar, watch lists, drop checks. Real-time strategy charts create
// the one strategy order manager of the process and hand it every signal their strategies
// raise; every chart window announces the signal to the main frame. The window also answers
// the chart's questions about the user, accounts, passwords and order price kinds, and keeps
// the strategies' order settings records (defaults file, archive, upload to the server).
// GUI thread only.
#include "platform/afxcoll.h"
#include "plotwindows/charthost.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

class CScreenBase;
struct TRADE_EXTEND_INFO;

// How a symbol selection dialog hands a chosen symbol back.
class CIFJongMokSelect {
 public:
  virtual void SetIFJongMokSelect(void* pItem) = 0;
  virtual int IsResponseWaitMode() = 0;

 protected:
  ~CIFJongMokSelect() = default;
};

#pragma pack(push, 1)
// One symbol of a watch-list group handed to the chart (94 bytes, zero-filled): the
// 40-character chart code, then the symbol's short name from byte 41.
struct CHART_GROUP_ITEM {
  char code[41];
  char name[53];
};
#pragma pack(pop)
static_assert(sizeof(CHART_GROUP_ITEM) == 94);

// A watch-list group handed to the chart: kind 0 a name only, 1 with its symbols.
struct CHART_GROUP_INFO {
  int kind = 0;
  CPtrArray items;  // CHART_GROUP_ITEM*
  int nameLength = 0;
  char* name = nullptr;
};

// What a strategy chart screen tells its chart window beyond CScreenBase.
class CChartScreenOptions {
 public:
  // Non-zero when the chart's toolbar shows the current-price grid (kinds 4 and 8).
  virtual int IsShowPriceGrid() const = 0;

 protected:
  ~CChartScreenOptions() = default;
};

// Chart kinds of strategy chart screens.
enum ChartKind : int {
  kChartRealTime = 1,
  kChartSimulation = 2,
  kChartCompany = 4,
  kChartWorldRealTime = 8,
  kChartProfessional = 10,
  kChartWorldSimulation = 16,
  kChartWorldStrategy = 64,
};

// What the chart control toolbar of a chart kind is made with.
struct CHART_TOOLBAR_SETUP {
  UINT nButtons;      // the button word
  BYTE cStyle;        // the style byte
  int bOverseas;      // switched to its overseas mode, code-select type 48
  int nFlag1;
  int nFlag2;
  int bPriceGrid;     // the third flag is the screen's show-price-grid flag
  int bProfessional;  // the last flag
};
PLOTWINDOWS_API CHART_TOOLBAR_SETUP ChartToolBarSetup(int nKind);

// The chart form name of a kind ("CompanyChart" for kinds without one).
PLOTWINDOWS_API CString ChartFormName(int nKind);

// The settings file of the strategy order settings defaults and its section.
constexpr const char* kSysTradeSettingsFile = ".\\SysFiles\\user\\TivSysTrade.ini";
constexpr const char* kSysTradeSettingsSection = "SAVE_PARAM_BY_OTHER";

// A strategy order settings record with the built-in defaults.
PLOTWINDOWS_API void SetDefaultTradeExtendInfo(TRADE_EXTEND_INFO& info);
// The settings file key of int nIndex (0-44) of the record.
PLOTWINDOWS_API CString TradeExtendInfoKey(int nIndex);

class PLOTWINDOWS_API CTivChartWindow : public CTivChartBase, public CIFJongMokSelect {
  DECLARE_DYNCREATE(CTivChartWindow)
 public:
  CTivChartWindow();
  ~CTivChartWindow() override;

  // The strategy order manager window of the process, or null when none exists.
  static CWnd* GetSystemOrderMan();

  // The signal alert window of the process (a CSysAlertDlg): created under the application's
  // main window the first time, restored and brought to the top later; the parent is shown
  // and focused too. Null when the window cannot be created.
  static CWnd* CreateSysAlertWnd();
  // The same under the main frame the chart window knows.
  CWnd* CreateSystemAlertWnd();

  // What TivSetUserPriceSetup does: edits the entry half (nEntry non-zero) or the exit half of
  // the strategy's order extension block pRecord (a TRADE_EXTEND_INFO) in the user price
  // dialog, modal under the active window; bBothDirections: the strategy trades long and short.
  // The block changes only when the user confirms.
  static void EditUserPriceSetup(void* pRecord, int nEntry, int bBothDirections);

  // Saves the chart form of the kind, or removes the basic chart form file of an empty chart.
  int CanvasFormSave();
  int SetPriceLine(LONG nKind, LONGLONG nID, const char* pszInfo, void* pAssist) {
    return CTivChartBase::SetPriceLine(nKind, nID, pszInfo, pAssist);
  }
  void* GetPriceLine(LONGLONG nID, const char* pszInfo) { return CTivChartBase::GetPriceLine(nID, pszInfo); }
  CWnd* GetScreenBaseWnd() const { return m_pParentScreen; }

  // The owning screen's chart kind, screen identifier number and transaction number (0
  // without a screen).
  int GetChartKind() const;
  int GetScreenIDNumber() const;
  int GetScreenTRNumber() const;

  // ---- CIFJongMokSelect ----
  void SetIFJongMokSelect(void* pItem) override;
  int IsResponseWaitMode() override;

  // ---- Host virtuals ----
  int GetChartType() override;
  int CreateToolBar() override;
  int ChartDataRcvNotify(int nKind, int nValue) override;
  UINT GetJongMokSelectDlgTabStyle(int nTab) override;
  void SetParentScreenBaseWindow(CWnd* pParent = nullptr) override;
  void TivGetCodeSelect(CString& strCode, int nTab) override;
  void TivSetRiseSignal(void* pSignal, void* pLog) override;
  void TivDeleteSystem(HWND hChart) override;
  int TivModifySystem(void* pNotice) override;
  void TivModifySystemPosition(int nPosition, int nNotify, CPtrArray* pList, HWND hChart) override;
  void TivGetLimitAbility(unsigned int& uFlags) override;
  void TivGetBasicChartForm(CString& strPath, int nMode, int& nResult) override;
  int TivGetCheckDragNDrop(int nKind, const char* pszCode) override;
  void TivGetInterestGroupList(void* pList) override;
  void TivGetItemListByInterestGroup(void* pGroup) override;
  int TivGetInterestKind() override;
  int TivSendPriceLineInfo(unsigned int uKind, void* pInfo) override;
  long TivSetEXTAction(int nKind, void* pData) override;
  virtual void TivGetEXTMenuItem(int nKind, CPtrArray* pList);
  virtual void TivSetEXTMenuEvent(int nID);
  int TivCheckAccountInfo(void* a, void* b) override;

  // Accounts, passwords and price kinds.
  int TivGetUserInfo(void* pInfo) override;
  void TivSetNoEduSignal(int& nFlag) override;
  void TivGetAccountInfo(const char* pszCode, CPtrArray* pList) override;
  int TivCheckPassword(const char* pszAccount, const char* pszPassword) override;
  void TivGetAccountPassword(const char* pszAccount, CString& strPassword) override;
  void TivGetOrderKind(const char* pszCode, CPtrArray* pList, long lKind) override;
  int TivGetAddOrderKind(int a, const char* pszCode, CPtrArray* pList, long lKind) override;
  int TivGetDelOrderKind(int a, const char* pszCode, CPtrArray* pList) override;
  void TivGetEXAutoModifyPriceKind(const char* pszCode, CPtrArray* pList) override;
  int TivGetUserPriceKind(int nKind) override;

  // Strategy order settings records.
  void TivSetLoadDefaultEXParam(void* pParam) override;
  void TivSetSaveDefaultEXParam(void* pParam) override;
  void* TivGetCopyTradeExtendInfo(void* pSource, void* pTarget) override;
  void* TivSetupEXSerialize(CArchive& ar, void* pInfo, int nMajor, int nMinor) override;
  void TivGetSystemOrderSettingEX(void* pRecord, void* pTarget) override;
  void TivSetSystemOrderSettingEX(const char* pszKey, void* pRecord, void* pSource) override;
  int TivGetUseSettingOrderEX() override;
  void TivSetUserPriceSetup(void* pInfo, int nEntry, int nValue) override;
  void TivSetChangeTradeEXInfo(int nKind, void* pInfo) override;
  void TivSendOrderRequest(char* pText, int nLength, void* pRecord) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnNotifyTrade(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelfSetSystemAction(WPARAM wParam, LPARAM lParam);

  // Creates the process's strategy order manager when there is none yet.
  static void EnsureSystemOrderMan(int nScreenID);
  CScreenBase* OwningScreen() const;
  DECLARE_MESSAGE_MAP()
};

class PLOTWINDOWS_API CTivSpotChartWindow : public CTivChartWindow {
  DECLARE_DYNCREATE(CTivSpotChartWindow)
 public:
  int CreateToolBar() override;
  void TivGetLimitAbility(unsigned int& uFlags) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg LRESULT OnIgnoreSystemAction(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
