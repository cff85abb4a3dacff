#pragma once
// The optimiser's progress window: a captioned child frame without a close box, the form of
// template 15220 over its client area (progress count and bar, strategy, input values, the
// highest, lowest and latest net profit; pause or resume, cancel and save-state buttons), and
// the small question box the form asks before cancelling or saving.
#include "legacykit.h"
#include "platform/afxwin.h"
#include "stratengine/dialogs.h"
#include "stratlab/shell/module.h"

class CCanvas;
class CSimOptCalcThread;
class CSimOptCalcProgStatusWnd;

// The controls of the form, which the optimiser writes into.
enum : UINT {
  IDC_OPT_PROGRESS_TEXT = 8019,
  IDC_OPT_STRATEGY = 8020,
  IDC_OPT_PARAMETERS = 8021,
  IDC_OPT_MAXIMUM = 8022,
  IDC_OPT_MINIMUM = 8023,
  IDC_OPT_LAST_RESULT = 8024,
  IDC_OPT_PROGRESS_BAR = 10816,
  IDC_OPT_PAUSE = 10145,
  IDC_OPT_SAVE = 10577,
};

class STRATLAB_API CSimOptCalcProgStatusDlg : public legacykit::CFormWnd {
 public:
  enum { IDD = 15220 };
  CSimOptCalcProgStatusDlg(CCanvas* pCanvas, CSimOptCalcProgStatusWnd* pFrame);
  ~CSimOptCalcProgStatusDlg() override;

  void SetOptContext(CSimOptCalcThread* pThread) { m_pThread = pThread; }
  CSimOptCalcThread* GetOptContext() const { return m_pThread; }
  // The pause button's text from the run's pause flag, save enabled exactly while paused.
  void UpdatePauseButton();
  void EnableSaveButton(BOOL bEnable);
  // Field n of string 60945: 0 resume, 1 pause, 2 cancelling, 3 saving.
  static CString ButtonText(int nField);

  void OnInitialUpdate() override;
  afx_msg void OnPauseResume();
  afx_msg void OnCancelRun();
  afx_msg void OnSaveState();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void PostNcDestroy() override;
  // The run's pause flag, and pausing or waking the run.
  bool IsPaused() const;
  void PauseRun();
  void ResumeRun();
  // The question of the kind (1 save, 3 cancel) centred on the form; true when confirmed.
  bool Ask(int nKind);

  CWnd m_Statics[6];  // 8019 to 8024
  CWnd m_ProgressBar;
  CSimOptCalcProgStatusWnd* m_pFrame;
  CCanvas* m_pCanvas;
  CSimOptCalcThread* m_pThread = nullptr;

  DECLARE_MESSAGE_MAP()
};

class STRATLAB_API CSimOptCalcProgStatusWnd : public CWnd {
 public:
  CSimOptCalcProgStatusWnd();
  ~CSimOptCalcProgStatusWnd() override;

  // The frame in the parent (the process's main window without one) with the caption of
  // string 60992, and its form over the client area; the slot is cleared when the window
  // goes. 1 on success, 0 when the window cannot be made.
  int CreateProgressWnd(CSimOptCalcProgStatusWnd** ppSlot, const CRect& rect, CWnd* pParent, CCanvas* pCanvas);
  // The worker whose run the form shows and drives; null detaches.
  void SetOptContext(CSimOptCalcThread* pThread);
  CSimOptCalcThread* GetOptContext() const { return m_pForm ? m_pForm->GetOptContext() : nullptr; }
  // The form, handed to the run context; null before the window is made.
  CSimOptCalcProgStatusDlg* GetProgressDialog() { return m_pForm && m_pForm->GetSafeHwnd() ? m_pForm : nullptr; }

 protected:
  void PostNcDestroy() override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  friend class CSimOptCalcProgStatusDlg;
  CSimOptCalcProgStatusDlg* m_pForm = nullptr;  // deletes itself with its window
  CSimOptCalcProgStatusWnd** m_ppSlot = nullptr;
};

// The question box: kind 1 asks whether to save the run's state, kind 3 whether to cancel it.
// It stands centred on the owner rectangle; DoModal answers IDOK for yes.
class STRATLAB_API CSysSimSaveQuestionDlg : public CDefDlg {
 public:
  enum { IDD = 15218 };
  enum : int { KIND_SAVE = 1, KIND_CANCEL = 3 };
  CSysSimSaveQuestionDlg(int nLeft, int nTop, int nRight, int nBottom, int nKind, CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;

 protected:
  int m_nKind;
  CRect m_OwnerRect;
};
