#pragma once
// The frame of the back-test report pop-ups: a tool window owned by the host's main frame
// that builds its controls while it is created, remembers its screen rectangle per window
// kind in .\RptWnd.ini and clears the opener's pointer to it when it is finally destroyed,
// then deletes itself.
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"

class CCanvas;
namespace widgetlegacy {
class CXTTivColorTab;
}

class STRATLAB_API CPopUpViewWnd : public CFrameWnd {
 public:
  CPopUpViewWnd();
  ~CPopUpViewWnd() override;

  // The child controls, made while the frame is created; FALSE fails the creation.
  virtual BOOL CreateChildControls();
  // The section of .\RptWnd.ini that keeps this kind's rectangle.
  virtual CString GetIniSection() const;
  // The window's title as it is created.
  virtual CString GetOwnTitle() const;

  // The pop-up titled by string nTitleID, owned by pOwner or, when null, the main frame.
  BOOL CreatePopUpFrame(UINT nTitleID, const RECT& rect, CWnd* pOwner);
  // Moves the window to the stored rectangle when it shows at least 10 x 10 pixels of the
  // desktop; FALSE leaves it where it is.
  BOOL RestoreWindowPos();
  // A report window's tab: a visible child with id 10000 and an empty rectangle, its tabs at
  // the bottom, the shared font, padding 6 x 2, clipping its children and siblings.
  BOOL CreateReportTab(widgetlegacy::CXTTivColorTab& tab);
  // The smallest rectangle that covers every monitor.
  static CRect GetDesktopRect();

  CCanvas* m_pSource;  // the canvas whose data the window shows (the data view's)

 protected:
  // Creates the hidden pop-up with the main frame as owner. *ppSelf is known to the window
  // before it exists, so that a creation that fails and destroys the window clears it.
  BOOL CreatePopUp(void** ppSelf, LPCSTR lpszTitle, const RECT& rect);
  void PostNcDestroy() override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();

  void** m_ppSelf;
  BOOL m_bUpdateMainFrame;  // repaint the main frame at once when the window goes

  DECLARE_MESSAGE_MAP()
};
