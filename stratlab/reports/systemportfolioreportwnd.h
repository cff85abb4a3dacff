#pragma once
// The portfolio report pop-up over the canvases in portfolio mode.
#include "stratlab/reports/popupviewwnd.h"

class STRATLAB_API CSystemPortfolioReportWnd : public CPopUpViewWnd {
 public:
  CSystemPortfolioReportWnd();

  // The 600 x 400 pop-up owned by the main frame; *ppSelf is cleared when it is destroyed.
  BOOL CreatePopUpWnd(CSystemPortfolioReportWnd** ppSelf);
  BOOL CreateChildControls() override { return TRUE; }
  CString GetIniSection() const override { return "SystemPFRpt"; }
  CString GetOwnTitle() const override;
  // Points the window at a canvas's strategy (flags 9), or empties it (null, 3).
  void SetSystemData(CCanvas* pCanvas, int nFlags);
  CCanvas* GetSystemCanvas() const { return m_pCanvas; }
  int GetSystemFlags() const { return m_nFlags; }

 private:
  CCanvas* m_pCanvas = nullptr;
  int m_nFlags = 0;
};
