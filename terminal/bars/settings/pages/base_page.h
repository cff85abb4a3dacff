#pragma once
// The first page of the settings dialog: the general block of the setting record (the
// screens opened at start-up, the screen lock, tray and display options, the order of
// strike prices, the network-loss alarm and what a lost connection does), and the
// consent asked before automatic reconnection is switched on.
#include "terminal.h"
#include "core/mainframe/frame_data.h"
#include "platform/afxcdlg.h"
#include "platform/afxcmn.h"
#include "tablekit/quotegrid.h"
#include "widgetplus/layout.h"

inline constexpr UINT kSetupBaseForm = 637;
inline constexpr UINT kReLoginDialog = 1009;
inline constexpr UINT kReLoginWarningString = 60600;
inline constexpr UINT kStrikeSortNoticeString = 62616;
inline constexpr int kReLoginWarningRows = 17;

// Controls of the page.
enum : UINT {
  kBaseShowLastScreen = 469,
  kBaseAlwaysScreen = 470,
  kBaseSeriesfeed = 10217,
  kBaseUserScreen = 472,
  kBaseFindScreen = 473,
  kBaseScreenName = 474,
  kBaseLockMinutes = 466,
  kBaseLockSpin = 465,
  kBaseTrayIcon = 478,
  kBaseTraySignal = 480,
  kBaseErrorMsg = 482,
  kBaseServerTime = 483,
  kBaseAlertNotice = 481,
  kBaseFirstTick = 594,
  kBaseStrikeUp = 631,
  kBaseStrikeDown = 632,
  kBaseNetSound = 485,
  kBaseNetTopmost = 486,
  kBaseSoundPath = 488,
  kBaseChooseSound = 489,
  kBasePlaySound = 10147,
  kBaseCloseOnLoss = 11032,
  kBaseReconnect = 11033,
  kBaseKeepOnLoss = 11034,
  kBaseReLoginStart = 597,
  kBaseReLoginEnd = 598,
  kReLoginGridArea = 10241,
};

// HHMMSS of a time of day and back.
TERMINAL_API int TimeOfDayNumber(int nHour, int nMinute, int nSecond);
TERMINAL_API void SplitTimeOfDay(int nNumber, int& nHour, int& nMinute, int& nSecond);

// The consent text: row i is field i of string 60600, an empty row where it has none.
class TERMINAL_API CReLoginWarningGrid : public CBasicGridCtrl {
 public:
  void OnSetup() override;
};

// The consent to automatic reconnection; IDOK agrees.
class TERMINAL_API CReLoginDlg : public CDialog {
 public:
  explicit CReLoginDlg(CWnd* pParent);
  BOOL OnInitDialog() override;
  CReLoginWarningGrid& Grid() { return m_grid; }

 protected:
  CReLoginWarningGrid m_grid;
};

class TERMINAL_API CSetupBase : public CFormWnd {
  DECLARE_DYNCREATE(CSetupBase)
 public:
  CSetupBase();
  ~CSetupBase() override;

  void OnInitialUpdate() override;
  // Shows the general block of the record.
  void ApplyRecord(const SETUP_INFO* pInfo);
  // Writes the controls into the general block; the other fields stay.
  void StoreSettings(SETUP_INFO* pInfo);

  // A screen chosen by the picker: taken when the menu knows it. Returns 0.
  LRESULT OnScreenPicked(WPARAM wParam, LPARAM lParam = 0);
  // A click on one of the three reconnection buttons.
  void OnReconnectModeClicked(UINT nID);
  // Button 489: the open-file dialog over the sound's folder.
  void ChooseSoundFile();

  int GetReconnectMode() const { return m_nReconnectMode; }
  int GetChosenScreen() const { return m_nChosenScreen; }
  const CString& GetSoundPath() const { return m_strSoundPath; }
  // The folder the sound chooser opens in: the kept path's folder, or the current
  // directory for a bare name.
  CString SoundFolder() const;

 protected:
  // Modal runs, so that a host can answer them.
  virtual INT_PTR RunConsent();
  virtual INT_PTR RunSoundDialog(CFileDialog& dlg);
  virtual INT_PTR RunScreenPicker();

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void ShowSoundName();
  void ShowScreenName(int nScreen);
  void CheckReconnectButtons();
  void EnablePickers();
  void FollowUserScreen();
  void FollowAlwaysScreen();
  BOOL IsChecked(UINT nID) const;
  void SetCheck(UINT nID, BOOL bCheck);
  static int PickerNumber(CDateTimeCtrl& picker);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSysColorChange();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg LRESULT OnCopyPicked(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  int m_nReconnectMode = 0;
  int m_nChosenScreen = -1;
  CString m_strSoundPath;
  CSpinButtonCtrl m_spin;
  CDateTimeCtrl m_startPicker;
  CDateTimeCtrl m_endPicker;
};
