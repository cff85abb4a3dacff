#pragma once
// The help dialog of the built-in trading-signal strategies. Until its window is built it
// opens nothing: DoModal counts the request and cancels.
#include "stratlab/shell/module.h"

class CWnd;

class STRATLAB_API CTivSignalHlpDlg {
 public:
  explicit CTivSignalHlpDlg(CWnd* pParent = nullptr) : m_pParent(pParent) {}
  virtual ~CTivSignalHlpDlg() = default;
  // IDCANCEL; the process-wide count of requests grows by one.
  virtual int DoModal();
  static int GetOpenCount();
  CWnd* GetParent() const { return m_pParent; }

 private:
  CWnd* m_pParent;
};
