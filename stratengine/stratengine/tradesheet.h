#pragma once
// The trade and back-test settings dialog of one strategy and its pages: the formula's
// inputs and optimisation ranges, the signal display and pyramiding (CSystemPropertyPage),
// quantities and trading costs (CSystemSettingCostPage), forced exits
// (CSystemSettingStopPage), the host's additional order functions
// (CSystemSettingMemeEXPage) and the trade page (tradepage.h). On OK the dialog writes the
// chosen formula settings back to the formula file and hands the edited record to its owner.
#include <cstdint>

#include "basekit/window_messages.h"
#include "platform/afxcmn.h"
#include "platform/afxprop.h"
#include "platform/afxstr.h"
#include "stratengine/dialogs.h"
#include "stratengine/ordersettings.h"
#include "stratengine/settings.h"
#include "stratengine/tradepage.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"
#include "widgetlegacy/edits.h"
#include "widgetlegacy/tabs.h"

#ifndef STRATENGINE_API
#define STRATENGINE_API PLATFORM_EXPORT
#endif

class CExecuteLang;
class CSysTradeSettingDlg;
struct SpecialFuncInfo;
namespace legacykit {
class CDialogHeader;
}
namespace stratengine {
class CSignalOptimizeDlg;
}


// Formula save flags of the settings dialog.
enum : int { kSaveParameters = 1, kSaveSignalDisplay = 2, kSavePyramiding = 4 };

// ---- Formula pages -----------------------------------------------------------------------

// One page class in three forms: kind 0 the input values, 3 the inputs with their
// optimisation ranges, 1 the signal display, 2 pyramiding. It edits the dialog's working
// formula and sets the dialog's save flags for the boxes ticked.
class STRATENGINE_API CSystemPropertyPage : public CPropertyPage {
  DECLARE_DYNCREATE(CSystemPropertyPage)
 public:
  enum { kKindInputs = 0, kKindDisplay = 1, kKindPyramiding = 2, kKindOptimize = 3 };
  CSystemPropertyPage();
  ~CSystemPropertyPage() override;

  // Kind 1 template 15181, 2 template 15180, 0 and 3 template 15178; kind 3 keeps nValue
  // as the optimisation switch and works as kind 0. Saving defaults is allowed for nValue 0.
  void ConstructPage(unsigned int nKind, int nValue);
  int GetPageKind() const { return m_nPageKind; }
  int IsOptimizeMode() const { return m_nOptimize != 0; }

  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnOK() override;

  // A number as the list shows it: "%f" without trailing zeros and a bare point.
  static CString ValueText(double dValue);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // The modal run of the input dialog (tests answer it).
  virtual INT_PTR RunOptimizeDialog(stratengine::CSignalOptimizeDlg& dialog);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPyramiding(UINT nID);
  afx_msg void OnEditRow();
  afx_msg void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnQuickOptimize();
  afx_msg void OnChangeCount();
  afx_msg void OnJoinLine();
  DECLARE_MESSAGE_MAP()

  CSysTradeSettingDlg* FindDialog() const;
  _FORMULA_BASICINFO* Formula() const;
  CString RowText(const OptimizeInput& entry) const;
  void UpdateQuickOptimize();
  void InitInputs();
  void InitDisplay();
  void InitPyramiding();

  int m_nQuickCheck;
  int m_nOptimize;
  int m_nPageKind;
  int m_nPyramiding;
  int m_bSaveDefault;
  int m_bInit;
  widgetlegacy::CTivColorPicker m_colorSignal[4];
  widgetlegacy::CTivColorPicker m_colorProfit;
  widgetlegacy::CTivColorPicker m_colorLoss;
  widgetlegacy::CSignalComboBox2 m_comboMark[4];
  CComboBox m_comboSize[4];
  widgetlegacy::CLineStyleComboBox m_comboStyle;
  widgetlegacy::CLineWeightComboBox m_comboWeight;
  CListCtrl m_list;
  widgetlegacy::CNumEdit m_editCount;
  widgetlegacy::CNumEdit m_editQuantity;
  widgetlegacy::CNumEdit m_editEntries;
};

// ---- Cost page ---------------------------------------------------------------------------

class STRATENGINE_API CSystemSettingCostPage : public CPropertyPage {
 public:
  enum { IDD = 569 };
  CSystemSettingCostPage();
  ~CSystemSettingCostPage() override;

  // Copies the record (its account list and ExtInfo stay the caller's) and the code record.
  void SetSystemInfo(const SYSTRADE_SETUP* pSetup, const CODE_INFO* pCode);
  SYSTRADE_SETUP* GetSetup() { return &m_SysTradeSetup; }
  // Moves the controls into the page's record.
  void PutValues();

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnRule(UINT nID);
  afx_msg void OnMinCost();
  afx_msg void OnUnitChange(UINT nID);
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void EnableRule();
  void SetCostFormat(UINT nList);
  int ChartType() const;

  SYSTRADE_SETUP m_SysTradeSetup;
  CODE_INFO m_code;
  int m_nRule;
  widgetlegacy::CNumEdit m_editCount, m_editCapital;
  widgetlegacy::CIntNumEdit m_editUnit;
  widgetlegacy::CNumEdit m_editCost[2], m_editSlippage[2], m_editMinCost;
};

// ---- Forced-exit page --------------------------------------------------------------------

// Locks (one per exit, from the strategy formula's SpecialFuncInfo): the strategy's own code
// sets that exit, and its controls stay disabled.
enum : int { kLockStopLoss, kLockTrailing, kLockProfit, kLockInactivity, kLockEndOfDay, kLockCount };

class STRATENGINE_API CSystemSettingStopPage : public CPropertyPage {
 public:
  enum { IDD = 15228 };
  CSystemSettingStopPage();
  ~CSystemSettingStopPage() override;

  void SetSystemInfo(const SYSTRADE_SETUP* pSetup, const CODE_INFO* pCode, const int pLocks[kLockCount]);
  SYSTRADE_SETUP* GetSetup() { return &m_SysTradeSetup; }
  void PutValues();
  // HHMMSS of a 12-hour "HH:MM:SS" text and its half of the day; 240000 becomes 0.
  static int TimeOfText(const CString& strTime, int bPM);
  // The 12-hour text and half of the day of an HHMMSS time.
  static CString TextOfTime(int nTime, int& bPM);

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnCheck(UINT nID);
  afx_msg void OnUnitChange(UINT nID);
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void EnableControls();
  void SetValueFormat(UINT nEdit, int nMethod);
  void SetFloorUnit();
  int ChartType() const;

  SYSTRADE_SETUP m_SysTradeSetup;
  CODE_INFO m_code;
  int m_bLock[kLockCount];
  widgetlegacy::CNumEdit m_editValue[4];  // stop loss, trailing, profit target, inactivity
  widgetlegacy::CNumEdit m_editFloor;
  widgetlegacy::CIntNumEdit m_editPeriod;
  widgetlegacy::CTivColorPicker m_color[5];
  widgetlegacy::CTimeEdit m_editTime;
  int m_nEndRadio;  // 0 the day's last bar, 1 a time
};

// ---- Additional-function page ------------------------------------------------------------

class STRATENGINE_API CSystemSettingMemeEXPage : public CPropertyPage {
 public:
  enum { IDD = 790 };
  CSystemSettingMemeEXPage();
  ~CSystemSettingMemeEXPage() override;

  // Reads the settings from a copy of the host's block of the record.
  void SetParam(const SYSTRADE_SETUP* pSetup, const CODE_INFO* pCode, CIFSystemChart* pHost);
  S_ORDER_SETTING_EX* GetSOrderSettingEX() { return &m_setting; }
  void SetUseDelay(int bUse);
  void SetUseModTime(int bUse);
  int GetUseDelay() const { return m_bUseDelay; }
  int GetUseModTime() const { return m_bUseModTime; }
  void PutValues();

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnCheck(UINT nID);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void EnableControls();

  S_ORDER_SETTING_EX m_setting;
  CODE_INFO m_code;
  CIFSystemChart* m_pHost;
  int m_bUseDelay;
  int m_bUseModTime;
};

// ---- The dialog --------------------------------------------------------------------------

class STRATENGINE_API CSysTradeSettingDlg : public CDefDlg, public CTradePageOwner {
  DECLARE_DYNAMIC(CSysTradeSettingDlg)
 public:
  enum { IDD = 15225 };
  // nChartType 1 a back-test chart, 0 trading use; nOpenType 1 shows no formula pages. The
  // parent is the strategy object; a CSysTradeMain gives the host.
  CSysTradeSettingDlg(int nChartType, long lMarketKind, CWnd* pParent, int nReserved, int nOpenType);
  ~CSysTradeSettingDlg() override;

  void SetPropertyData(void* pData, CPtrArray* pList);
  void SetExPopMode(int bExPop) { m_bExPop = bExPop; }
  void SetParam(const SYSTRADE_SETUP* pSetup, const CODE_INFO* pCode, CString strName, char chOrderRight,
                long lSystemKind, SpecialFuncInfo* pSpecial, CExecuteLang* pExecute, _FORMULA_BASICINFO* pFormula);

  SYSTRADE_SETUP* GetSysTradeSetup() { return m_pSetup; }
  _FORMULA_BASICINFO* GetFormulaInfo() { return m_pWorkFormula; }
  CODE_INFO* GetCodeInfo() { return &m_code; }
  CWnd* GetParentMainWnd() const { return m_pParentMain; }
  CIFSystemChart* GetHost() const;
  int GetChartType() override { return m_nChartType; }
  int IsSystemRunning() override { return 0; }
  long GetMarketKind() const { return m_lMarketKind; }
  int GetOpenType() const { return m_nOpenType; }
  int IsExPopMode() const { return m_bExPop; }
  void SetChangeOptimizeInfo() { m_bChangeOptimize = 1; }
  int GetChangeOptimizeInfo() const { return m_bChangeOptimize; }
  void SetBasicSaveFlag(int nFlags) { m_nSaveFlags |= nFlags; }
  int GetBasicSaveFlag() const { return m_nSaveFlags; }
  // 1 when the working formula's optimisation settings differ from the caller's.
  int IsSaveOptimizeInfo();

  // The pages (null when not added).
  CSystemPropertyPage* GetParameterPage() { return m_pParamPage; }
  CSystemPropertyPage* GetDisplayPage() { return m_pDisplayPage; }
  CSystemPropertyPage* GetPyramidingPage() { return m_pPyramidPage; }
  CSystemSettingCostPage* GetCostPage() { return m_pCostPage; }
  CSystemSettingStopPage* GetStopPage() { return m_pStopPage; }
  CSystemSettingMemePage* GetTradePage() { return m_pTradePage; }
  CSystemSettingMemeEXPage* GetExtendPage() { return m_pExtPage; }
  widgetlegacy::CXTPageTabCtrl& GetTab() { return m_tab; }
  void ActivatePage(CPropertyPage* pPage);
  // The header's title and description of the active page.
  CString GetHeaderTitle() const { return m_strTitle; }
  CString GetHeaderDesc() const { return m_strDesc; }

  // Numeric edits and texts in the code's price notation (decimal with base 1).
  static void SetBaseEditCtrl(widgetlegacy::CNumEdit* pEdit, const CODE_INFO* pCode, int nDecimals);
  static void SetBaseEditCostCtrl(widgetlegacy::CNumEdit* pEdit, const CODE_INFO* pCode, int nDecimals);
  static CString GetStrBaseValue(double dValue, const CODE_INFO* pCode, int nDecimals);
  static CString GetStrBaseCostValue(double dValue, const CODE_INFO* pCode, int nDecimals);
  static double GetBaseNValue(CString strText, const CODE_INFO* pCode);
  // The code record's unit name (its unit text without trailing blanks).
  static CString UnitName(const CODE_INFO* pCode);

  // WM_TIV_FORMULA_FILE_CHANGED: a formula file changed (lParam its path); 1 when this
  // dialog uses it.
  // The formula editor's file in the program folder.
  static const char* const kEditorFile;  // "formulapad.exe"
  static CString EditorPath();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  // The program runs and modal runs of the commands (tests answer them).
  virtual int StartEditor(const CString& strPath);
  virtual INT_PTR RunProfitChartDialog(PROFITCHART_INFO& info);
  // The trade page object (tests give one that answers its dialogs).
  virtual CSystemSettingMemePage* CreateTradePage();

  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  afx_msg void SetControlsStatus(CCmdUI* pCmdUI);
  afx_msg void OnChangeSystemEdit();
  afx_msg LRESULT OnTabChange(WPARAM wParam, LPARAM lParam);
  afx_msg void OnProfitChartSetting();
  afx_msg LRESULT OnForceExit(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void AddPages();
  void ShowHeader();
  void SaveMemePageInfo(const SYSTRADE_SETUP& trade);
  void SaveCostPageInfo(const SYSTRADE_SETUP& cost);
  void SaveStopPageInfo(const SYSTRADE_SETUP& stop);
  void SaveFormulaInfo();
  // Writes the record to the settings file; a file that cannot be written is told.
  void SaveSettingsFile();
  void CollectActivePage();
  void Stay(CPropertyPage* pPage, UINT nFocus);

  int m_nChartType;
  long m_lMarketKind;
  int m_nOpenType;
  int m_nReserved;
  int m_bExPop;
  int m_bChangeOptimize;
  int m_nSaveFlags;
  CODE_INFO m_code;
  SYSTRADE_SETUP* m_pSetup;
  _FORMULA_BASICINFO* m_pFormula;      // the caller's
  _FORMULA_BASICINFO* m_pWorkFormula;  // the dialog's working copy
  CExecuteLang* m_pExecute;
  SpecialFuncInfo* m_pSpecial;
  CString m_strName;
  char m_chOrderRight;
  long m_lSystemKind;
  int m_bLoadedFromFile;
  int m_nResult;
  void* m_pPropertyData;
  CPtrArray* m_pPropertyList;
  CWnd* m_pParentMain;
  CString m_strTitle, m_strDesc;

  CSystemPropertyPage* m_pParamPage;
  CSystemPropertyPage* m_pDisplayPage;
  CSystemPropertyPage* m_pPyramidPage;
  CSystemSettingCostPage* m_pCostPage;
  CSystemSettingStopPage* m_pStopPage;
  CSystemSettingMemePage* m_pTradePage;
  CSystemSettingMemeEXPage* m_pExtPage;
  legacykit::CDialogHeader* m_pHeader;
  widgetlegacy::CXTPageTabCtrl m_tab;
};
