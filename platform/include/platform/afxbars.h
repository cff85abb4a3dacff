#pragma once
// Control bars: CControlBar and its tool bar, status bar and dialog bar, the control
// wrappers of the bar controls, and docking (CDockBar, the floating mini frame, the
// drag context). Included by afxwin.h and afxext.h.
#include "platform/afxwin.h"
#include "platform/commctrl.h"

// Bar styles (CControlBar::m_dwStyle; the window keeps only its WS_ bits).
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
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)
#define CBRS_ALL 0x0040FFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// Tool-bar button styles: the control's style in the low word, its state in the high
// word (with the enabled bit turned into TBBS_DISABLED).
#define TBBS_BUTTON MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_DROPDOWN MAKELONG(TBSTYLE_DROPDOWN, 0)
#define TBBS_AUTOSIZE MAKELONG(TBSTYLE_AUTOSIZE, 0)
#define TBBS_NOPREFIX MAKELONG(TBSTYLE_NOPREFIX, 0)
#define TBBS_CHECKED MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_PRESSED MAKELONG(0, TBSTATE_PRESSED)
#define TBBS_DISABLED MAKELONG(0, TBSTATE_ENABLED)
#define TBBS_INDETERMINATE MAKELONG(0, TBSTATE_INDETERMINATE)
#define TBBS_HIDDEN MAKELONG(0, TBSTATE_HIDDEN)
#define TBBS_WRAPPED MAKELONG(0, TBSTATE_WRAP)
#define TBBS_ELLIPSES MAKELONG(0, TBSTATE_ELLIPSES)
#define TBBS_MARKED MAKELONG(0, TBSTATE_MARKED)

// Status-bar pane styles.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS SBT_NOBORDERS
#define SBPS_POPOUT SBT_POPOUT
#define SBPS_OWNERDRAW SBT_OWNERDRAW
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000

#ifndef ID_SEPARATOR
#define ID_SEPARATOR 0
#endif
#define ID_INDICATOR_EXT 0xE700
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#define ID_INDICATOR_OVR 0xE704
#define ID_INDICATOR_REC 0xE705
#define ID_INDICATOR_KANA 0xE706

#define AFX_IDW_DIALOGBAR 0xE805
#define AFX_IDW_REBAR 0xE804
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E
#define AFX_IDW_DOCKBAR_FLOAT 0xE81F

// CalcDynamicLayout's modes.
#define LM_STRETCH 0x01
#define LM_HORZ 0x02
#define LM_MRUWIDTH 0x04
#define LM_HORZDOCK 0x08
#define LM_VERTDOCK 0x10
#define LM_LENGTHY 0x20
#define LM_COMMIT 0x40

class CDockBar;
class CDockContext;
class CToolTipCtrl;
class CToolBarCtrl;
class CStatusBarCtrl;

// ---------------------------------------------------------------------------------------
// CControlBar: a strip along an edge of a frame (or in a dock bar) that takes its part
// of the frame's client area in RecalcLayout and updates its items at idle time.

class PLATFORM_AFX_API CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
 protected:
  CControlBar();

 public:
  ~CControlBar() override;

  int GetCount() const;
  DWORD GetBarStyle() const { return m_dwStyle; }
  virtual void SetBarStyle(DWORD dwStyle);
  void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
  void SetBorders(LPCRECT lpRect) { SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  CRect GetBorders() const { return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder); }
  BOOL IsHorizontal() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0 || (m_dwStyle & CBRS_ORIENT_ANY) == 0; }

  // Docking: the frame the bar belongs to, and whether it sits in a floating mini frame.
  void EnableDocking(DWORD dwDockStyle);
  CFrameWnd* GetDockingFrame() const;
  BOOL IsFloating() const;
  virtual BOOL IsDockBar() const { return FALSE; }
  virtual BOOL IsVisible() const;

  // The bar's size: across its edge, and along it when stretched.
  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  // nLength: the length asked for (-1 none); dwMode: LM_ flags.
  virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);
  // Each item's state asked of pTarget's command handlers.
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
  // The client rectangle less the borders and the gripper.
  virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;
  virtual void DoPaint(CDC* pDC);
  virtual void DrawBorders(CDC* pDC, CRect& rect);
  virtual void DrawGripper(CDC* pDC, const CRect& rect);
  virtual void DelayShow(BOOL bShow);
  // Applies a delayed show or hide; the bar's effective style.
  virtual DWORD RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void PostNcDestroy() override;
  BOOL DestroyWindow() override;

  BOOL m_bAutoDelete = FALSE;
  int m_cxLeftBorder = 6, m_cxRightBorder = 6;
  int m_cyTopBorder = 1, m_cyBottomBorder = 1;
  int m_cxDefaultGap = 2;
  int m_nMRUWidth = 32767;
  DWORD m_dwStyle = 0;       // CBRS_
  DWORD m_dwDockStyle = 0;   // the edges the bar may dock to (CBRS_ALIGN_)
  CFrameWnd* m_pDockSite = nullptr;
  CDockBar* m_pDockBar = nullptr;
  CDockContext* m_pDockContext = nullptr;
  enum StateFlags { delayHide = 1, delayShow = 2, tempHide = 4, statusSet = 8 };
  UINT m_nStateFlags = 0;
  UINT m_nFlyByID = 0;       // the button whose prompt the status bar shows

 protected:
  // The window's style from a bar style: WS_ bits only.
  static DWORD WindowStyle(DWORD dwStyle) { return dwStyle & ~static_cast<DWORD>(CBRS_ALL); }
  void ResetTimer(UINT nEvent, UINT nTime);
  // The command under a client point for the fly-by prompt and the drag start (0: none).
  virtual UINT HitCommand(CPoint point) const;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpWndPos);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

  friend class CFrameWnd;
  friend class CDockBar;
  friend class CDockContext;
};

// ---------------------------------------------------------------------------------------
// The bar controls' wrappers.

class PLATFORM_AFX_API CToolBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolBarCtrl)
 public:
  CToolBarCtrl();
  ~CToolBarCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  BOOL EnableButton(int nID, BOOL bEnable = TRUE) { return (BOOL)SendMessage(TB_ENABLEBUTTON, nID, MAKELPARAM(bEnable, 0)); }
  BOOL CheckButton(int nID, BOOL bCheck = TRUE) { return (BOOL)SendMessage(TB_CHECKBUTTON, nID, MAKELPARAM(bCheck, 0)); }
  BOOL PressButton(int nID, BOOL bPress = TRUE) { return (BOOL)SendMessage(TB_PRESSBUTTON, nID, MAKELPARAM(bPress, 0)); }
  BOOL HideButton(int nID, BOOL bHide = TRUE) { return (BOOL)SendMessage(TB_HIDEBUTTON, nID, MAKELPARAM(bHide, 0)); }
  BOOL Indeterminate(int nID, BOOL b = TRUE) { return (BOOL)SendMessage(TB_INDETERMINATE, nID, MAKELPARAM(b, 0)); }
  BOOL IsButtonEnabled(int nID) const { return (BOOL)::SendMessage(m_hWnd, TB_ISBUTTONENABLED, nID, 0); }
  BOOL IsButtonChecked(int nID) const { return (BOOL)::SendMessage(m_hWnd, TB_ISBUTTONCHECKED, nID, 0); }
  BOOL IsButtonPressed(int nID) const { return (BOOL)::SendMessage(m_hWnd, TB_ISBUTTONPRESSED, nID, 0); }
  BOOL IsButtonHidden(int nID) const { return (BOOL)::SendMessage(m_hWnd, TB_ISBUTTONHIDDEN, nID, 0); }
  BOOL SetState(int nID, UINT nState) { return (BOOL)SendMessage(TB_SETSTATE, nID, MAKELPARAM(nState, 0)); }
  int GetState(int nID) const { return (int)::SendMessage(m_hWnd, TB_GETSTATE, nID, 0); }
  BOOL AddButtons(int nNumButtons, LPCTBBUTTON lpButtons) {
    return (BOOL)SendMessage(TB_ADDBUTTONS, nNumButtons, reinterpret_cast<LPARAM>(lpButtons));
  }
  BOOL InsertButton(int nIndex, LPCTBBUTTON lpButton) {
    return (BOOL)SendMessage(TB_INSERTBUTTON, nIndex, reinterpret_cast<LPARAM>(lpButton));
  }
  BOOL DeleteButton(int nIndex) { return (BOOL)SendMessage(TB_DELETEBUTTON, nIndex, 0); }
  BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const {
    return (BOOL)::SendMessage(m_hWnd, TB_GETBUTTON, nIndex, reinterpret_cast<LPARAM>(lpButton));
  }
  int GetButtonCount() const { return (int)::SendMessage(m_hWnd, TB_BUTTONCOUNT, 0, 0); }
  UINT CommandToIndex(UINT nID) const { return (UINT)::SendMessage(m_hWnd, TB_COMMANDTOINDEX, nID, 0); }
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const {
    return (BOOL)::SendMessage(m_hWnd, TB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(lpRect));
  }
  BOOL GetRect(int nID, LPRECT lpRect) const {
    return (BOOL)::SendMessage(m_hWnd, TB_GETRECT, nID, reinterpret_cast<LPARAM>(lpRect));
  }
  int AddBitmap(int nNumButtons, UINT nBitmapID);
  int AddBitmap(int nNumButtons, CBitmap* pBitmap);
  int AddString(UINT nStringID) { return (int)SendMessage(TB_ADDSTRING, (WPARAM)AfxGetResourceHandle(), nStringID); }
  int AddStrings(LPCSTR lpszStrings) { return (int)SendMessage(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszStrings)); }
  void SetButtonStructSize(int nSize) { SendMessage(TB_BUTTONSTRUCTSIZE, nSize, 0); }
  BOOL SetButtonSize(CSize size) { return (BOOL)SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy)); }
  CSize GetButtonSize() const;
  BOOL SetBitmapSize(CSize size) { return (BOOL)SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy)); }
  CImageList* SetImageList(CImageList* pImageList);
  CImageList* GetImageList() const;
  CImageList* SetHotImageList(CImageList* pImageList);
  CImageList* SetDisabledImageList(CImageList* pImageList);
  BOOL SetButtonInfo(int nID, TBBUTTONINFO* ptbbi) {
    return (BOOL)SendMessage(TB_SETBUTTONINFO, nID, reinterpret_cast<LPARAM>(ptbbi));
  }
  int GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const {
    return (int)::SendMessage(m_hWnd, TB_GETBUTTONINFO, nID, reinterpret_cast<LPARAM>(ptbbi));
  }
  DWORD GetStyle() const { return (DWORD)::SendMessage(m_hWnd, TB_GETSTYLE, 0, 0); }
  void SetStyle(DWORD dwStyle) { SendMessage(TB_SETSTYLE, 0, dwStyle); }
  DWORD SetExtendedStyle(DWORD dwExStyle) { return (DWORD)SendMessage(TB_SETEXTENDEDSTYLE, 0, dwExStyle); }
  DWORD GetExtendedStyle() const { return (DWORD)::SendMessage(m_hWnd, TB_GETEXTENDEDSTYLE, 0, 0); }
  void AutoSize() { SendMessage(TB_AUTOSIZE, 0, 0); }
  int HitTest(LPPOINT ppt) const { return (int)::SendMessage(m_hWnd, TB_HITTEST, 0, reinterpret_cast<LPARAM>(ppt)); }
  CToolTipCtrl* GetToolTips() const;
  void SetToolTips(CToolTipCtrl* pTip);
  BOOL SetMaxTextRows(int iMaxRows) { return (BOOL)SendMessage(TB_SETMAXTEXTROWS, iMaxRows, 0); }
  int GetHotItem() const { return (int)::SendMessage(m_hWnd, TB_GETHOTITEM, 0, 0); }
  int SetHotItem(int nHot) { return (int)SendMessage(TB_SETHOTITEM, nHot, 0); }
  BOOL GetMaxSize(LPSIZE pSize) const { return (BOOL)::SendMessage(m_hWnd, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(pSize)); }
  int GetRows() const { return (int)::SendMessage(m_hWnd, TB_GETROWS, 0, 0); }
  void SetOwner(CWnd* pWnd) { SendMessage(TB_SETPARENT, (WPARAM)pWnd->GetSafeHwnd(), 0); }
  BOOL SetIndent(int iIndent) { return (BOOL)SendMessage(TB_SETINDENT, iIndent, 0); }
  BOOL ChangeBitmap(int idButton, int iBitmap) { return (BOOL)SendMessage(TB_CHANGEBITMAP, idButton, iBitmap); }
  // CToolBar answers GetToolBarCtrl with itself: no data members here.
};

class PLATFORM_AFX_API CStatusBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CStatusBarCtrl)
 public:
  CStatusBarCtrl();
  ~CStatusBarCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  BOOL SetText(LPCSTR lpszText, int nPane, int nType) {
    return (BOOL)SendMessage(SB_SETTEXT, (WPARAM)(nPane | nType), reinterpret_cast<LPARAM>(lpszText));
  }
  CString GetText(int nPane, int* pType = nullptr) const;
  int GetTextLength(int nPane, int* pType = nullptr) const;
  BOOL SetParts(int nParts, int* pWidths) {
    return (BOOL)SendMessage(SB_SETPARTS, nParts, reinterpret_cast<LPARAM>(pWidths));
  }
  int GetParts(int nParts, int* pParts) const {
    return (int)::SendMessage(m_hWnd, SB_GETPARTS, nParts, reinterpret_cast<LPARAM>(pParts));
  }
  BOOL GetBorders(int* pBorders) const {
    return (BOOL)::SendMessage(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(pBorders));
  }
  BOOL GetBorders(int& nHorz, int& nVert, int& nSpacing) const;
  void SetMinHeight(int nMin) { SendMessage(SB_SETMINHEIGHT, nMin, 0); }
  BOOL SetSimple(BOOL bSimple = TRUE) { return (BOOL)SendMessage(SB_SIMPLE, bSimple, 0); }
  BOOL IsSimple() const { return (BOOL)::SendMessage(m_hWnd, SB_ISSIMPLE, 0, 0); }
  BOOL GetRect(int nPane, LPRECT lpRect) const {
    return (BOOL)::SendMessage(m_hWnd, SB_GETRECT, nPane, reinterpret_cast<LPARAM>(lpRect));
  }
  void SetTipText(int nPane, LPCSTR pszTipText) { SendMessage(SB_SETTIPTEXT, nPane, reinterpret_cast<LPARAM>(pszTipText)); }
  COLORREF SetBkColor(COLORREF cr) { return (COLORREF)SendMessage(SB_SETBKCOLOR, 0, cr); }
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---------------------------------------------------------------------------------------
// CToolBar: the tool-bar control as a control bar, its buttons from a TOOLBAR resource
// and a bitmap of images side by side.

class PLATFORM_AFX_API CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)
 public:
  CToolBar();
  ~CToolBar() override;

  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                      UINT nID = AFX_IDW_TOOLBAR);
  virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                        CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);

  void SetSizes(SIZE sizeButton, SIZE sizeImage);
  void SetHeight(int cyHeight);
  BOOL LoadToolBar(LPCSTR lpszResourceName);
  BOOL LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCE(nIDResource)); }
  BOOL LoadBitmap(LPCSTR lpszResourceName);
  BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
  // Images from a bitmap of images of the image size side by side; light grey
  // (192, 192, 192) is transparent. The bar keeps its own copy.
  BOOL SetBitmap(HBITMAP hbmImageWell);
  // One button per id, images in order; ID_SEPARATOR gives a separator.
  BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  virtual void GetItemRect(int nIndex, LPRECT lpRect) const;
  UINT GetButtonStyle(int nIndex) const;
  void SetButtonStyle(int nIndex, UINT nStyle);
  void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
  // A separator's iImage is its width.
  void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
  BOOL SetButtonText(int nIndex, LPCSTR lpszText);
  CString GetButtonText(int nIndex) const;
  void GetButtonText(int nIndex, CString& rString) const { rString = GetButtonText(nIndex); }
  CToolBarCtrl& GetToolBarCtrl() const { return *const_cast<CToolBarCtrl*>(reinterpret_cast<const CToolBarCtrl*>(this)); }
  CSize GetButtonSize() const { return m_sizeButton; }
  CSize GetImageSize() const { return m_sizeImage; }

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void SetBarStyle(DWORD dwStyle) override;

  HBITMAP m_hbmImageWell = nullptr;
  HINSTANCE m_hInstImageWell = nullptr;
  HRSRC m_hRsrcImageWell = nullptr;
  BOOL m_bDelayedButtonLayout = TRUE;  // the buttons are laid out at the next paint or size
  CSize m_sizeButton{23, 22};
  CSize m_sizeImage{16, 15};

 protected:
  void GetButton(int nIndex, TBBUTTON* pButton) const;
  void SetButton(int nIndex, TBBUTTON* pButton);
  // Sets the wrap state of the buttons for one row (bHorz) or a column, or rows of
  // nLength pixels, and answers the bar's size.
  CSize CalcLayout(DWORD dwMode, int nLength = -1);
  CSize CalcSize(TBBUTTON* pData, int nCount);
  void Layout();
  void RebuildImages();
  UINT HitCommand(CPoint point) const override;

  afx_msg void OnNcPaint();
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpWndPos);
  afx_msg LRESULT OnSetButtonSize(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetBitmapSize(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSysColorChange();
  DECLARE_MESSAGE_MAP()

 protected:
  CImageList m_images;  // the image well cut into images
};

// The state of one tool-bar button that a command-UI handler sets.
class PLATFORM_AFX_API CToolCmdUI : public CCmdUI {
 public:
  void Enable(BOOL bOn = TRUE) override;
  void SetCheck(int nCheck = 1) override;
  void SetText(LPCSTR lpszText) override;
};

// ---------------------------------------------------------------------------------------
// CStatusBar: the status-bar control with panes named by string ids.

struct AFX_STATUSPANE {
  UINT nID;
  UINT nStyle;  // SBPS_
  int cxText;   // width of the text area
  CString strText;
  UINT nFlags;
};

class PLATFORM_AFX_API CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)
 public:
  CStatusBar();
  ~CStatusBar() override;

  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                      UINT nID = AFX_IDW_STATUS_BAR);
  virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                        UINT nID = AFX_IDW_STATUS_BAR);
  // One pane per id; each pane's text is the string resource of its id (none for
  // ID_SEPARATOR), its width that text's. A first separator pane stretches.
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  void GetPaneText(int nIndex, CString& rString) const;
  CString GetPaneText(int nIndex) const;
  BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  UINT GetPaneStyle(int nIndex) const;
  void SetPaneStyle(int nIndex, UINT nStyle);
  CStatusBarCtrl& GetStatusBarCtrl() const {
    return *const_cast<CStatusBarCtrl*>(reinterpret_cast<const CStatusBarCtrl*>(this));
  }
  int GetCount() const { return m_nCount; }

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

  int m_nMinHeight = 0;

 protected:
  AFX_STATUSPANE* GetPanePtr(int nIndex) const;
  // Gives the control the panes' right edges and texts.
  void UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetMinHeight(WPARAM wParam, LPARAM lParam);
  afx_msg void OnNcPaint();
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 protected:
  CArray<AFX_STATUSPANE, const AFX_STATUSPANE&> m_panes;
  int m_nCount = 0;
  HFONT m_hFont = nullptr;
};

class PLATFORM_AFX_API CStatusCmdUI : public CCmdUI {
 public:
  void Enable(BOOL bOn = TRUE) override;
  void SetCheck(int nCheck = 1) override;
  void SetText(LPCSTR lpszText) override;
};

// ---------------------------------------------------------------------------------------
// CDialogBar: a bar whose controls come from a dialog template.

class PLATFORM_AFX_API CDialogBar : public CControlBar {
  DECLARE_DYNAMIC(CDialogBar)
 public:
  CDialogBar();
  ~CDialogBar() override;
  virtual BOOL Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, UINT nStyle, UINT nID);
  virtual BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    return Create(pParentWnd, MAKEINTRESOURCE(nIDTemplate), nStyle, nID);
  }
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

  CSize m_sizeDefault;

 protected:
  afx_msg LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
// Docking.

// A bar along one edge of a frame (or inside a floating mini frame) holding docked bars
// in rows; nullptr entries of m_arrBars end a row.
class PLATFORM_AFX_API CDockBar : public CControlBar {
  DECLARE_DYNAMIC(CDockBar)
 public:
  explicit CDockBar(BOOL bFloating = FALSE);
  ~CDockBar() override;
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

  // Docks pBar here; lpRect (screen) chooses the row and the place in it.
  void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
  BOOL RemoveControlBar(CControlBar* pBar, int nPosExclude = -1, int nAddPlaceHolder = 0);
  int GetDockedCount() const;
  int GetDockedVisibleCount() const;
  int FindBar(CControlBar* pBar, int nPosExclude = -1) const;
  BOOL IsDockBar() const override { return TRUE; }

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void DoPaint(CDC* pDC) override;

  BOOL m_bFloating;
  CPtrArray m_arrBars;  // CControlBar*, rows ended by nullptr
  BOOL m_bLayoutQuery = FALSE;

 protected:
  // Inserts pBar where the screen rectangle puts it among the rows.
  void Insert(CControlBar* pBar, const CRect& rect);
  DECLARE_MESSAGE_MAP()
};

// The floating frame of bars torn off their dock.
class PLATFORM_AFX_API CMiniDockFrameWnd : public CMiniFrameWnd {
  DECLARE_DYNCREATE(CMiniDockFrameWnd)
 public:
  CMiniDockFrameWnd();
  ~CMiniDockFrameWnd() override;
  virtual BOOL Create(CWnd* pParent, DWORD dwBarStyle);
  void RecalcLayout(BOOL bNotify = TRUE) override;

  CDockBar m_wndDockBar;

 protected:
  afx_msg void OnClose();
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// Drags a bar with an exclusive-or rectangle: docked where the rectangle meets a dock
// bar that takes the bar, floating elsewhere (or with Ctrl held).
class PLATFORM_AFX_API CDockContext {
 public:
  explicit CDockContext(CControlBar* pBar);
  virtual ~CDockContext();

  virtual void StartDrag(CPoint pt);  // pt in screen coordinates
  void Move(CPoint pt);
  void EndDrag();
  void CancelDrag();
  void ToggleDocking();
  BOOL Track();
  void DrawFocusRect(BOOL bRemoveRect = FALSE);
  // The dock bar the rectangle would dock to (nullptr: float).
  CDockBar* CanDock(CRect rect, DWORD dwDockStyle) const;

  CControlBar* m_pBar;
  CFrameWnd* m_pDockSite;
  DWORD m_dwDockStyle = 0;
  DWORD m_dwOverDockStyle = 0;
  DWORD m_dwStyle = 0;
  CPoint m_ptLast;
  CPoint m_ptMRUFloatPos{-1, -1};
  CRect m_rectLast;
  CSize m_sizeLast;
  BOOL m_bDitherLast = FALSE;
  CRect m_rectDragHorz, m_rectDragVert, m_rectFrameDragHorz, m_rectFrameDragVert;
  CRect m_rectMRUDockPos;
  DWORD m_dwMRUFloatStyle = 0;
  UINT m_uMRUDockID = 0;
  BOOL m_bFlip = FALSE;
  BOOL m_bForceFrame = FALSE;
  BOOL m_bDragging = FALSE;
  CDC* m_pDC = nullptr;
};
