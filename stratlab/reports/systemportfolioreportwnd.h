#pragma once
// The portfolio report pop-up over the canvases in portfolio mode.
#include "stratlab/reports/popupviewwnd.h"

class STRATLAB_API CSystemPortfolioReportWnd : public CPopUpViewWnd {
 public:
  // The pop-up owned by the main frame; *ppSelf is cleared when it is destroyed.
  BOOL CreatePopUpWnd(CSystemPortfolioReportWnd** ppSelf) { return CreatePopUp(reinterpret_cast<void**>(ppSelf)); }
  // Points the window at a canvas's strategy (flags 9), or empties it (null, 3).
  void SetSystemData(CCanvas* pCanvas, int nFlags);
  CCanvas* GetSystemCanvas() const { return m_pCanvas; }
  int GetSystemFlags() const { return m_nFlags; }
  CString GetOwnTitle() const override;

 private:
  CCanvas* m_pCanvas = nullptr;
  int m_nFlags = 0;
};
