#pragma once
// The start-up progress after the log-in: a modal dialog whose thread builds the code
// tables and sends the two start-up queries through the main frame.
#include <atomic>

#include "basekit/window_messages.h"
#include "terminal.h"

inline constexpr UINT kMsgInitProgressStep = 12047;  // wParam 0 start, else the result
inline constexpr UINT kMsgInitProgressText = 2119;   // wParam length, lParam text
inline constexpr UINT_PTR kInitQueryTimer = 8704;
inline constexpr UINT kInitQueryTimeoutMs = 30000;
inline constexpr int kInitQueryFirstTR = 52002;
inline constexpr int kInitQuerySecondTR = 52001;
inline constexpr int kAccountQueryTR = 52014;

class CInitProgramThread;

class TERMINAL_API CInitProgramDlg : public CDialog {
 public:
  enum { IDD = 964 };
  explicit CInitProgramDlg(CWnd* pMainFrame);
  ~CInitProgramDlg() override;
  BOOL OnInitDialog() override;
  CString GetResultText() const { return m_strResultText; }

 protected:
  void OnCancel() override {}  // Escape does not close it
  void OnOK() override {}
  afx_msg LRESULT OnStep(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnText(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  void StopThread();

  CWnd* m_pMainFrame;
  CInitProgramThread* m_pThread = nullptr;
  CString m_strResultText;
  DECLARE_MESSAGE_MAP()
};

class CInitProgramThreadWnd;

class TERMINAL_API CInitProgramThread : public CWinThread {
  DECLARE_DYNCREATE(CInitProgramThread)
 public:
  CInitProgramThread();
  ~CInitProgramThread() override;
  void SetDataInfo(CWnd* pDlg, CWnd* pMainFrame) {
    m_hDlg = pDlg->GetSafeHwnd();
    m_pMainFrame = pMainFrame;
  }
  BOOL InitInstance() override;
  int ExitInstance() override;

  HWND m_hDlg = nullptr;
  CWnd* m_pMainFrame = nullptr;
  CString m_strText;  // the text shown after a failure
  // Set by the thread once its window exists (cleared as it ends) while the dialog's
  // thread waits for it.
  std::atomic<HWND> m_hSinkWnd{nullptr};

 protected:
  CInitProgramThreadWnd* m_pWnd = nullptr;
};

class TERMINAL_API CInitProgramThreadWnd : public CWnd {
 public:
  explicit CInitProgramThreadWnd(CInitProgramThread* pThread) : m_pThread(pThread) {}
  BOOL CreateSink();

 protected:
  BOOL LoadCodeTables();
  BOOL SendQuery(int nTrCode, int nBodyLen);
  void Finish(int nResult);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnNotifyTrade(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnQuit(WPARAM wParam, LPARAM lParam);
  void PostNcDestroy() override {}

  CInitProgramThread* m_pThread;
  BYTE m_body[128]{};
  DECLARE_MESSAGE_MAP()
};
