#pragma once
// The optimiser's progress window, in its small form: a captioned child window whose inner
// form shows how many combinations of the run have been tried.
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"

class CCanvas;
class CSimOptCalcThread;

class STRATLAB_API CSimOptCalcProgStatusWnd : public CWnd {
 public:
  CSimOptCalcProgStatusWnd();
  ~CSimOptCalcProgStatusWnd() override;

  // The window in the parent (the process's main window without one) with the caption of
  // string 60992, and its form over the client area; 1 on success, 0 when either fails.
  int CreateProgressWnd(const CRect& rect, CWnd* pParent, CCanvas* pCanvas);
  // The worker whose counts the form shows; null detaches.
  void SetOptContext(CSimOptCalcThread* pThread);
  CSimOptCalcThread* GetOptContext() const { return m_pThread; }
  // The form inside, handed to the run context; null before the window is made.
  CWnd* GetProgressDialog() { return m_Form.GetSafeHwnd() ? &m_Form : nullptr; }
  CCanvas* GetCanvas() const { return m_pCanvas; }

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CWnd m_Form;
  CCanvas* m_pCanvas = nullptr;
  CSimOptCalcThread* m_pThread = nullptr;
};
