#pragma once
// The toolkit's control bars: CXTControlBar (a strip along an edge of a frame that takes
// its part of the frame's client area when the frame lays out its bars, and updates the
// state of its items at idle time), CXTToolBar (a flat bar of image buttons and
// separators, which may host other controls) and CXTStatusBar (panes of text along the
// bottom). The bars stand on the framework's windows by themselves, so they work with
// any frame that calls RepositionBars.
#include "toolkitex/xtglobals.h"

// Bar styles.
#ifndef CBRS_ALIGN_LEFT
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#endif
// Tool-bar button styles.
#ifndef TBBS_BUTTON
#define TBBS_BUTTON 0x0000
#define TBBS_SEPARATOR 0x0001
#define TBBS_CHECKBOX 0x0002
#define TBBS_GROUP 0x0004
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_DROPDOWN 0x0008
#define TBBS_CHECKED 0x0100
#define TBBS_PRESSED 0x0200
#define TBBS_DISABLED 0x0400
#define TBBS_INDETERMINATE 0x0800
#define TBBS_HIDDEN 0x1000
#endif
// Status-bar pane styles.
#ifndef SBPS_NORMAL
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_OWNERDRAW 0x1000
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000
#endif
#ifndef ID_SEPARATOR
#define ID_SEPARATOR 0
#endif

class TOOLKITEX_API CXTControlBar : public CWnd {
  DECLARE_DYNAMIC(CXTControlBar)
 public:
  CXTControlBar();
  ~CXTControlBar() override;

  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD dwStyle);
  void SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom);
  CRect GetBorders() const { return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder); }
  BOOL IsHorizontal() const { return (m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0; }

  // The bar's size: its thickness across the edge (and, stretched, the edge's length).
  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  // Each item's state asked of pTarget's command handlers.
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);

 protected:
  BOOL CreateBar(LPCSTR lpszClass, CWnd* pParentWnd, DWORD dwStyle, UINT nID);
  // The target of commands and command-UI updates: the owner, the parent frame, the parent.
  CWnd* CommandTarget() const;
  void DrawBorders(CDC* pDC, CRect& rect);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 protected:
  DWORD m_dwStyle;   // CBRS_ styles (the window style keeps only WS_ bits)
  int m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder;
};

struct XT_TOOLBUTTON {
  UINT nID;
  UINT nStyle;   // TBBS_
  int iImage;    // separators: the width
};

class TOOLKITEX_API CXTToolBar : public CXTControlBar {
  DECLARE_DYNAMIC(CXTToolBar)
 public:
  CXTToolBar();
  ~CXTToolBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);

  // Images: a bitmap strip of images of the image size; light grey (192,192,192) is
  // transparent.
  BOOL LoadBitmap(UINT nIDResource);
  BOOL SetBitmap(HBITMAP hbmImageWell);
  void SetSizes(SIZE sizeButton, SIZE sizeImage);
  CSize GetButtonSize() const { return m_sizeButton; }
  CSize GetImageSize() const { return m_sizeImage; }
  // Buttons by command; ID_SEPARATOR gives a separator. Images are taken in order.
  BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

  int GetCount() const { return static_cast<int>(m_buttons.GetSize()); }
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  UINT GetButtonStyle(int nIndex) const;
  void SetButtonStyle(int nIndex, UINT nStyle);
  void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
  // A separator's iImage is its width.
  void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
  // The button under a client point, or -1.
  int HitTestButton(CPoint point) const;
  int GetHotButton() const { return m_nHot; }

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

 protected:
  void Layout();
  virtual void DrawButton(CDC* pDC, int nIndex, const CRect& rect);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnCancelMode();
  DECLARE_MESSAGE_MAP()

 protected:
  CArray<XT_TOOLBUTTON, const XT_TOOLBUTTON&> m_buttons;
  CArray<CRect, const CRect&> m_rects;
  CImageList m_images;
  CSize m_sizeButton;
  CSize m_sizeImage;
  DWORD m_dwCtrlStyle;
  int m_nHot;
  int m_nPressed;
  BOOL m_bTracking;
};

struct XT_STATUSPANE {
  UINT nID;
  UINT nStyle;   // SBPS_
  int cxText;    // width of the text area
  CString strText;
};

class TOOLKITEX_API CXTStatusBar : public CXTControlBar {
  DECLARE_DYNAMIC(CXTStatusBar)
 public:
  CXTStatusBar();
  ~CXTStatusBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
  // One pane per id; each pane's text is the string resource of its id (none for
  // ID_SEPARATOR). The first pane stretches when it is a separator.
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

  int GetCount() const { return static_cast<int>(m_panes.GetSize()); }
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  CString GetPaneText(int nIndex) const;
  BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  UINT GetPaneStyle(int nIndex) const;
  void SetPaneStyle(int nIndex, UINT nStyle);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

 protected:
  void Layout();
  virtual void DrawPane(CDC* pDC, int nIndex, const CRect& rect);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  CArray<XT_STATUSPANE, const XT_STATUSPANE&> m_panes;
  CArray<CRect, const CRect&> m_rects;
  HFONT m_hFont;
};
