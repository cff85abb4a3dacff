#pragma once
// The toolkit's control bars: CXTControlBar (a strip along an edge of a frame that takes
// its part of the frame's client area when the frame lays out its bars, and updates the
// state of its items at idle time), CXTToolBar (a flat bar of image buttons and
// separators, which may host other controls) and CXTStatusBar (panes of text along the
// bottom). They stand on the framework's bars, so they lay out, dock and update as those
// do; the tool bar's buttons send their commands to the bar's command target as menu
// commands (no control handle).
#include "toolkitex/xtglobals.h"
#include "platform/afxbars.h"

class TOOLKITEX_API CXTControlBar : public CControlBar {
  DECLARE_DYNAMIC(CXTControlBar)
 public:
  CXTControlBar();
  ~CXTControlBar() override;

  void SetBarStyle(DWORD dwStyle) override;
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  // Each item's state asked of pTarget's command handlers.
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

 protected:
  BOOL CreateBar(LPCSTR lpszClass, CWnd* pParentWnd, DWORD dwStyle, UINT nID);
  // The target of commands and command-UI updates: the owner, the parent frame, the parent.
  CWnd* CommandTarget() const;
  void DrawBorders(CDC* pDC, CRect& rect) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()
};

struct XT_TOOLBUTTON {
  UINT nID;
  UINT nStyle;   // TBBS_
  int iImage;    // separators: the width
};

class TOOLKITEX_API CXTToolBar : public CToolBar {
  DECLARE_DYNAMIC(CXTToolBar)
 public:
  CXTToolBar();
  ~CXTToolBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR) override;
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR) override;

  int GetCount() const;
  // The button under a client point, or -1.
  int HitTestButton(CPoint point) const;
  int GetHotButton() const;

  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

 protected:
  // The target of the buttons' commands: the owner, the parent frame, the parent.
  CWnd* CommandTarget() const;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()
};

struct XT_STATUSPANE {
  UINT nID;
  UINT nStyle;   // SBPS_
  int cxText;    // width of the text area
  CString strText;
};

class TOOLKITEX_API CXTStatusBar : public CStatusBar {
  DECLARE_DYNAMIC(CXTStatusBar)
 public:
  CXTStatusBar();
  ~CXTStatusBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
              UINT nID = AFX_IDW_STATUS_BAR) override;
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR) override;

 protected:
  afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
