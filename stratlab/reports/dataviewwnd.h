#pragma once
// The data view pop-up: the values of the bar under the mouse, shown by kind.
#include "stratlab/reports/popupviewwnd.h"

class STRATLAB_API CDataViewWnd : public CPopUpViewWnd {
 public:
  // The pop-up owned by the main frame; *ppSelf is cleared when it is destroyed.
  BOOL CreatePopUpWnd(CDataViewWnd** ppSelf) { return CreatePopUp(reinterpret_cast<void**>(ppSelf)); }
  // Points the window at a canvas's strategy (flags 9), or empties it (null, 3).
  void SetSystemData(CCanvas* pCanvas, int nFlags);
  CCanvas* GetSystemCanvas() const { return m_pCanvas; }
  int GetSystemFlags() const { return m_nFlags; }
  CString GetOwnTitle() const override;
  // The data text of a canvas (null and empty clear it), kept as it was given.
  void SetDataText(CCanvas* pCanvas, const CString& strText, int nSeparator);
  const CString& GetDataText() const { return m_strText; }
  CCanvas* GetCanvas() const { return m_pTextCanvas; }
  // The process's data window (kind 0 of the report windows), or null.
  static CDataViewWnd* GetShared();

 private:
  CCanvas* m_pCanvas = nullptr;
  int m_nFlags = 0;
  CCanvas* m_pTextCanvas = nullptr;
  CString m_strText;
};
