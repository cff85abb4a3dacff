#pragma once
// The connection-lost dialogs: asked when a trading connection breaks whether to connect
// again. CAlertNetworkStateOneDlg names one lost connection while another is still up,
// CAlertNetworkStateAllDlg says that no connection is left. Both run a modal loop of their
// own that also disables the main window.
#include "terminal.h"
#include "platform/afxdlg.h"
#include "platform/afxstdctl.h"

struct SETUP_INFO;

class TERMINAL_API CAlertNetworkStateDlg : public CDialog {
  DECLARE_DYNAMIC(CAlertNetworkStateDlg)
 public:
  CAlertNetworkStateDlg(UINT nIDTemplate, CWnd* pParent);

  // IDOK when the user chose to reconnect, IDCANCEL otherwise, -1 when the template cannot
  // be loaded or the loop failed.
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;

  CStatic m_ctlIcon;     // 10242
  int m_bTopMost = 1;    // 1: stays above every other window

  // The open connection-lost dialog of this thread (at most one runs at a time), or null.
  TERMINAL_EXPORT static CAlertNetworkStateDlg* GetOpenDialog();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  UINT m_nTemplateID;
};

class TERMINAL_API CAlertNetworkStateOneDlg : public CAlertNetworkStateDlg {
  DECLARE_DYNAMIC(CAlertNetworkStateOneDlg)
 public:
  CAlertNetworkStateOneDlg(LPCSTR lpszName, CWnd* pParent);
  BOOL OnInitDialog() override;

  CString m_strName;  // the lost connection's display name
};

class TERMINAL_API CAlertNetworkStateAllDlg : public CAlertNetworkStateDlg {
  DECLARE_DYNAMIC(CAlertNetworkStateAllDlg)
 public:
  explicit CAlertNetworkStateAllDlg(CWnd* pParent);
  BOOL OnInitDialog() override;
};

// Template ids and controls.
inline constexpr UINT kAlertOneTemplate = 923;
inline constexpr UINT kAlertAllTemplate = 921;
inline constexpr int kAlertIconCtrl = 10242;
inline constexpr int kAlertOneTextCtrl = 10241;
inline constexpr int kAlertAllTextCtrl = 10243;

// The warning sound of a lost connection: with UseNetErrorSnd 1, NetErrorSndPath (or
// "./Data/Alert.wav" when that is empty) played asynchronously. Answers the file that was
// handed to the player, or "" when nothing was played.
TERMINAL_API CString PlayNetErrorSound(const SETUP_INFO& setup);
