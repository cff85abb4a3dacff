#pragma once
// The sign-in dialog: broker, sub-zone, user id and password; it tries the site's update
// servers in turn, signs in, shows the update's progress and ends with IDOK once the
// update is finished.
#include <cstddef>
#include <memory>
#include <vector>

#include "basekit/shapedwnd.h"
#include "launcher.h"
#include "platform/afxcmn.h"
#include "signinhost.h"
#include "widgets.h"

#define SAVED_ID_FILE ".\\SysFiles\\Default\\launcher.cfg"

// The kept user id: markers through the credential mask, then 98 enciphered bytes.
#pragma pack(push, 1)
struct SAVED_ID_RECORD {
  BYTE cMarker1;  // 1 ^ mask
  BYTE cMarker0;  // 0 ^ mask
  BYTE reserved1[18];
  char cAtSign;       // '@' when the user id begins with '@', else ' '
  char szUserID[15];  // without the '@', zero-padded
  BYTE reserved2[64];
};
static_assert(sizeof(SAVED_ID_RECORD) == 100);
static_assert(offsetof(SAVED_ID_RECORD, cAtSign) == 20);
static_assert(offsetof(SAVED_ID_RECORD, szUserID) == 21);
#pragma pack(pop)

// Writes the record of a user id (replacing the file atomically, owner-only). FALSE when
// the id cannot be kept or the file cannot be written.
BOOL WriteSavedUserID(LPCSTR lpszPath, const CString& strUserID);
// Reads the kept user id; FALSE for a missing, short or damaged record.
BOOL ReadSavedUserID(LPCSTR lpszPath, CString& rUserID);
// Opens a link value with the shell: only "http://" and "https://" addresses.
BOOL OpenLinkAddress(LPCSTR lpszAddress, HWND hOwner);

class CTivLoginDlg : public CRGNDlg, public IUpdateView {
 public:
  enum { IDD = 129 };
  static constexpr UINT kConnectTimer = 600;
  static constexpr UINT kFinishTimer = 610;
  static constexpr UINT kAutoSignInTimer = 620;
  static constexpr UINT kWaitMs = 10000;
  static constexpr UINT kAutoSignInMs = 1000;

  CTivLoginDlg(CWnd* pParent, ISignInHost* pHost);
  ~CTivLoginDlg() override;

  // State, for the frame and the tests.
  BOOL IsIdle() const { return !m_bConnecting && !m_bConnected; }
  BOOL IsProgressView() const { return m_bProgressView; }
  int GetRestartReason() const { return m_nRestartReason; }
  const CString& GetStatusText() const { return m_strStatus; }
  const CString& GetCurrentHost() const { return m_strHost; }
  size_t GetServerCount() const { return m_servers.size(); }

  // IUpdateView
  void ShowProgressView() override;
  void ShowSignInView() override;
  void SetFilesProgress(const CString& label, int percent) override;
  void SetBlockProgress(int percent) override;
  void SetFileInfo(const CString& displayName, const CString& sizeText) override;
  void SetStatusText(const CString& text) override;
  void ShowMessage(const CString& text) override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg LRESULT OnUpdateReply(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnUpdateStatus(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLauncherCancel(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnReapSessions(WPARAM wParam, LPARAM lParam);
  afx_msg void OnStop();
  afx_msg void OnKeepId();
  afx_msg void OnProviderTelecom();
  afx_msg void OnProviderUnicom();
  afx_msg void OnHomePage();
  afx_msg void OnCfmmcPage();
  afx_msg void OnBrokerChange();
  afx_msg void OnUserIdChange();
  afx_msg void OnPasswordChange();
  DECLARE_MESSAGE_MAP()

 private:
  static LRESULT CALLBACK SessionProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

  void SetUpControls();
  void PlaceControls();
  void FillBrokers();
  void FillZones(int nSelect);
  void ExchangeSavedId(BOOL bStore);
  void ApplyRestartLine();
  void SetInitialFocus();
  void UpdateControls();
  void RepaintAll();
  void SetCaptionOnPicture(CGradientTransparentStatic& st, const CString& text);
  BOOL ValidateSignIn();
  BOOL ConnectNextServer(BOOL bFromOk);
  void CloseLink();
  void EndAutoAttempt();
  void Message(UINT nID, UINT nType);
  void FocusField(int nID);
  void UpdateCapsTip(int nID);
  CString StatusString(UINT nID) const;

  ISignInHost* m_pHost;
  CString m_strUserID, m_strPassword;
  SIGNIN_REQUEST m_request;
  std::vector<BROKER_ENTRY> m_brokers;  // one per item of the broker list
  std::vector<SUBZONE_ITEM> m_zones;    // one per item of the sub-zone list
  std::vector<CString> m_servers;
  size_t m_nNextServer = 0;
  CString m_strHost, m_strServerName;
  BOOL m_bConnecting = FALSE, m_bConnected = FALSE;
  BOOL m_bFirstOk = FALSE;
  BOOL m_bFinishTimer = FALSE;
  BOOL m_bProgressView = FALSE;
  BOOL m_bKeepId = FALSE;
  BOOL m_bHandlersActive = FALSE;
  BOOL m_bAuto = FALSE;          // unattended sign-in: an attempt that ends quietly cancels
  BOOL m_bQuietStatus = FALSE;   // the status line keeps its text during a clean-up
  BOOL m_bEnded = FALSE;
  int m_nRestartReason = 0;
  int m_nCancelImage = 0;
  CString m_strStatus;

  // One session per connection attempt; an ended one is freed once no call of it runs.
  std::unique_ptr<CUpdateSession> m_pSession;
  std::vector<std::unique_ptr<CUpdateSession>> m_retired;
  WNDPROC m_pfnSessionProc = nullptr;
  int m_nInSession = 0;

  CFont m_fontSmall, m_fontBold;
  CBitmap m_bmpBack;
  std::vector<HBITMAP> m_labelBitmaps;  // shown by the label statics, freed with the dialog
  CBrush m_brWhite;
  CToolTipCtrl m_tip;
  int m_nTipField = 0;

  CColorBaseComboBox m_cbBroker, m_cbZone;
  CEditUserID m_editUserID;
  CEditVCenter m_editPassword;
  CXTRollOverButton m_btnOK, m_btnCancel, m_btnStop, m_btnHome, m_btnCfmmc;
  CTivProgressCtrl m_progFiles, m_progBlocks;
  CGradientTransparentStatic m_stFilesCount, m_stFileName, m_stFileSize;
  CTransparentStatic m_stFilesPercent, m_stBlocksPercent;
  CFlowEdit m_editStatus;
};
