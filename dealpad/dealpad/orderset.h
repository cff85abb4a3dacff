#pragma once
// The user's standing order choices in OrderSet.ini: the records other libraries read
// them into (ORDERSET_STRUCT with its common and futures blocks), the static loaders
// that fill them without showing a window, and the settings dialog with its futures page
// and its sound dialog, in which the user edits the file.
//
// Files, relative to the program folder (the current directory):
//   SysFiles\user\OrderSet.ini      the user's file, read by every loader and the dialog
//   SysFiles\default\OrderSet.ini   read only by the dialog's default button
//   SysFiles\User\launcher.ini      [SHOWCONFIRM_WND] FLAG_VALUE, read and written back
// Section "Order Info" holds the confirmation, notice, account-kind and sound keys,
// section "Fuopt Info" the futures order windows' keys. A missing file or key gives the
// reader's fallback; the fallbacks of different readers differ on purpose (the delay:
// 0 in the dialog, 10 in the loaders and the default button; the pop-up notice kind: 3
// in the dialog, 1 in LoadCommonSetting). Loaders read the file afresh on every call
// (the platform keeps a parsed copy while the file is unchanged).
#include "platform/afxcmn.h"
#include "platform/afxwin.h"
#include "widgetplus/buttons.h"
#include "widgetplus/edits.h"
#include "widgetplus/layout.h"

#ifndef DEALPAD_API
#define DEALPAD_API PLATFORM_EXPORT
#endif

#define IDD_ORDER_SETUP 15243
#define IDD_ORDER_SETUP_FUOPT 646
#define IDD_ORDER_SETUP_SOUND 711

// ---- Records ------------------------------------------------------------------------------
// Every field a 32-bit signed integer; the offsets are fixed, as the records cross library
// borders.

#pragma pack(push, 1)
// Section "Order Info" as LoadCommonSetting reads it (fallbacks in the comments).
struct ORDERSET_COMMON {
  int nEnterWnd;             // +0  1: confirm an order before it is sent (1)
  int nOrderNoticeViewWnd;   // +4  the notice list window shows order notices (1)
  int nViewWndNoticeKind;    // +8  mask: 1 acceptance, 2 fill (3)
  int nViewWndPos;           // +12 0..5, see the dialog's position combo (3)
  int nViewWndDelayTime;     // +16 seconds before the notice list hides, 0 never (10)
  int nOrderNoticeMesseger;  // +20 a pop-up notice is shown (1)
  int nMessengerNoticeKind;  // +24 mask as above (1)
  int nOrderNoticeBtnBlink;  // +28 the main window blinks its notice button (1)
  int nBTNBlinkNoticeKind;   // +32 mask as above (3)
  int nReserved;             // +36 the caller's; never written by the loader
  int nViewKejaInfo;         // +40 the notice list shows the account column (1)
  int nHedge;                // +44 0 hedge, 1 speculation (1)
};

// Section "Fuopt Info" as LoadFuoptSetting reads it. Price kinds index the fourteen
// entries of string 62650 (0 not set, 1 upper limit, 2..6 fifth..first ask, 7 current,
// 8..12 first..fifth bid, 13 lower limit).
struct ORDERSET_FUOPT {
  int nCursor;               // +0  focus after an order: 0 code, 1 quantity, 2 price (0)
  int nKeepMemegubun;        // +4  keep the order type (0)
  int nKeepPrice;            // +8  keep the price (0)
  int nKeepVolumn;           // +12 keep the quantity (0)
  int nPriceVolSet;          // +16 a fixed order quantity is used (0)
  int nVolValue;             // +20 the fixed quantity, negative for none (-1)
  int nReserved;             // +24 the caller's; never written by the loader
  int nFutureLimitPrice;     // +28 the mis-order price limit is on (0)
  int nFutureLimitPriceValue;// +32 the price limit in ticks, 0..10 (0)
  int nFutureLimitVol;       // +36 the mis-order quantity limit is on (0)
  int nFutureLimitVolValue;  // +40 the largest quantity of one order, 0..9999 (0)
  int nMedoPrice;            // +44 initial price kind of a sell order (7)
  int nMesuPrice;            // +48 of a buy order (7)
  int nMedoExitPrice;        // +52 of a buy-to-close order (7)
  int nMesuExitPrice;        // +56 of a sell-to-close order (7)
  int nModifyPrice;          // +60 of a modify order (7)
};

struct ORDERSET_STRUCT {
  int nPwSetup;              // +0  "PwSetup" (0); nothing writes it
  ORDERSET_COMMON common;    // +4
  ORDERSET_FUOPT fuopt;      // +52
};
#pragma pack(pop)

static_assert(sizeof(ORDERSET_COMMON) == 48 && offsetof(ORDERSET_COMMON, nReserved) == 36 &&
              offsetof(ORDERSET_COMMON, nHedge) == 44);
static_assert(sizeof(ORDERSET_FUOPT) == 64 && offsetof(ORDERSET_FUOPT, nReserved) == 24 &&
              offsetof(ORDERSET_FUOPT, nMedoPrice) == 44 && offsetof(ORDERSET_FUOPT, nModifyPrice) == 60);
static_assert(sizeof(ORDERSET_STRUCT) == 116 && offsetof(ORDERSET_STRUCT, fuopt) == 52);

namespace dealpad {

// Full paths of the files (current directory, '\' after it).
DEALPAD_API CString OrderSetUserPath();
DEALPAD_API CString OrderSetDefaultPath();
DEALPAD_API CString LauncherIniPath();
// The file the readers of section "Fuopt Info" take: the user's, or the factory copy when a
// price kind of the user's is out of 0-13 (or not a number) and the factory copy holds the
// section. The user's file is not changed. A damaged file is named with its key in one line
// of the program log (WM_TIV_WRITE_LOG to the main window), once until it is read in
// bounds again.
DEALPAD_API CString FuoptSettingsPath();
// Creates the folder of a settings file when the file does not exist yet.
DEALPAD_API void PrepareSettingsFolder(const CString& strFile);
// A sound path completed for the open-file dialog: a path without ':' that begins with
// '.' gets the current directory in place of that '.'; an empty path becomes the
// current directory followed by "/data/sound/"; slashes become backslashes.
DEALPAD_API CString MakeSoundFullPath(CString strPath);

// One row of the sound dialog: its controls, keys and built-in path.
struct SoundRow {
  UINT nCheck, nEdit, nBrowse, nPlay;
  const char* pszOnKey;
  const char* pszPathKey;
  const char* pszDefaultPath;
};
// In the order buy fill, sell fill, acceptance, sell-to-close fill, buy-to-close fill.
DEALPAD_API const SoundRow* SoundRows();
constexpr int kSoundRowCount = 5;

}  // namespace dealpad

// ---- Combos of the settings dialog ------------------------------------------------------

// A notice-kind combo: acceptance and fill (3), fill only (2), acceptance only (1).
class DEALPAD_API CViewWndCombo : public CComboBox {
 public:
  // Fills the entries from the string (pieces 0, 1, 2 with data 3, 2, 1) and selects the
  // first; an empty string adds nothing.
  virtual void InitItems(UINT nStringID);
  // Selects every entry whose data equals the value (the last wins); none leaves the
  // selection as it was.
  void SelectItemData(DWORD_PTR dwData);
  // The selected entry's data, -1 when nothing is selected.
  int GetSelItemData();

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg BOOL OnSelChangeReflect();
  DECLARE_MESSAGE_MAP()
};

// The position combo: pieces "text\nvalue" split at '|', until a piece without a line
// feed after its first character.
class DEALPAD_API CViewWndPosCombo : public CViewWndCombo {
 public:
  void InitItems(UINT nStringID) override;
};

// ---- The settings dialog -------------------------------------------------------------------

// The futures page (template 646): cursor, kept values, initial price kinds, the fixed
// quantity and the mis-order limits of section "Fuopt Info".
class DEALPAD_API COrderSetupFuopt : public CPropertyPage {
 public:
  COrderSetupFuopt();
  ~COrderSetupFuopt() override;

  // The user file's values (the defaults when the default button was pressed before the
  // page existed).
  void LoadUserValue();
  // The default file's values; before the page exists only marks them pending.
  void LoadDefaultValue();
  // Writes "Fuopt Info"; nothing while the page was never filled.
  void SaveValue();
  void UpdateControlState();
  BOOL IsInitialized() const { return m_bInit; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void SetControlRange();
  void ShowValues(const CString& strFile);

  CComboBox m_cmbMedo, m_cmbMesu, m_cmbModify, m_cmbMedoExit, m_cmbMesuExit;
  CEditIntNum m_editVol, m_editLimitPrice, m_editLimitVol;
  int m_nCursor = 0;
  BOOL m_bInit = FALSE;
  BOOL m_bDefaultPending = FALSE;
};

// The sound dialog (template 711): five rows of check box, path, browse and play; OK
// writes the ten keys, Cancel nothing.
class DEALPAD_API COrderSetupSoundDlg : public CDialog {
 public:
  explicit COrderSetupSoundDlg(CWnd* pParent = nullptr);
  ~COrderSetupSoundDlg() override;

  // The full paths as shown and stored, in the order of dealpad::SoundRows().
  CString m_strPath[dealpad::kSoundRowCount];

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void ShowPath(int nRow);
  void Browse(int nRow);
  // The open-file dialog; TRUE with the chosen full path. Tests replace it.
  virtual BOOL RunFileDialog(const CString& strInitial, const CString& strFolder, CString& strChosen);
};

// The settings dialog (template 15243, "下单设置"). Run it modally; OK writes section
// "Order Info" (and the page's section), Cancel writes nothing to OrderSet.ini; both
// write FLAG_VALUE back to launcher.ini.
class DEALPAD_API COrderSetupDlg : public CDialog {
 public:
  // The terminal's constructor: sets m_bCreate to 1 until the destructor.
  COrderSetupDlg(int& nFlag, int nMode, CWnd* pParent);
  explicit COrderSetupDlg(CWnd* pParent);
  ~COrderSetupDlg() override;

  static void LoadParam(ORDERSET_STRUCT& set);
  static void LoadCommonSetting(ORDERSET_COMMON& set);
  static void LoadFuoptSetting(ORDERSET_FUOPT& set);
  static void LoadViewWndNoticeKind(int& nKind);
  static void LoadViewWndPositioin(int& nPos);
  // Write the built-in values of "Order Info" and "Fuopt Info" into a file.
  static void WriteDefValue(CString strFile);
  static void WriteFuoptDefValue(CString strFile);

  void InitValue();
  int SaveLoginInfo() { return 1; }
  // Asks the main window request code 16 with the argument; returns its answer.
  int CheckScreenJumun(int nValue);
  void ShowMiniSize();

  static int m_bCreate;

  int m_nPageMode = 0;
  int m_nHedge = 1;
  int m_nFlagValue = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDefault();
  void ShowOrderInfo(const CString& strFile, int nDelayFallback);
  void UpdateKindCombos();
  void WriteFlagValue();
  // The sound dialog; tests replace it.
  virtual void RunSoundDialog();

  CButton m_chkEnter;
  CEditNum m_editDelay;
  CSpinButtonCtrl m_spinDelay;
  CXTPageTabCtrl m_tab;
  CPublicCustomButton m_btnOK, m_btnCancel, m_btnDefault;
  COrderSetupFuopt m_pageFuopt;
  CViewWndCombo* m_pNoticeCombo = nullptr;    // 531
  CViewWndPosCombo* m_pPosCombo = nullptr;    // 532
  CViewWndCombo* m_pMessengerCombo = nullptr; // 522
  CViewWndCombo* m_pBlinkCombo = nullptr;     // 529
  CWnd* m_pParentWnd = nullptr;
};
