#pragma once
// The base of the back-test report pop-ups: a 600 by 400 window owned by the host's main
// frame that clears the caller's pointer to it when it is finally destroyed, then deletes
// itself. The report windows stand on it until their own library replaces them.
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"

class CCanvas;

class STRATLAB_API CPopUpViewWnd : public CWnd {
 public:
  CPopUpViewWnd();
  ~CPopUpViewWnd() override;

  // Non-zero when a saved rectangle was applied; none is saved yet.
  virtual BOOL RestoreWindowPos();
  // The window's own title.
  virtual CString GetOwnTitle() const = 0;

 protected:
  // Creates the hidden pop-up; the address is cleared at the final destruction. 0 on failure.
  BOOL CreatePopUp(void** ppSelf);
  void PostNcDestroy() override;

  void** m_ppSelf;
};
