#pragma once
// The frame parts of the toolkit: command bars (the menu bar, toolbars and pop-up bars
// with their controls), the dock bars on the frame's edges and floating bars, the paint
// managers that draw them, the frame templates that carry the command-bars site, saving
// and loading of the bars' layout under a profile name, the tab row of an MDI client, and
// the notice pop-up window with its items and paint manager.
#include "toolkitpro/xtpglobals.h"
#include "toolkitpro/xtpdraw.h"
#include "toolkitpro/xtphook.h"
#include "toolkitpro/xtptooltip.h"

// The library's first, small frame header declares some of these classes as well; the
// two never build together, so these parts switch themselves on once it is gone.
#ifndef TOOLKITPRO_FRAME_PARTS
#if __has_include("toolkitpro/xtpframe.h")
#define TOOLKITPRO_FRAME_PARTS 0
#else
#define TOOLKITPRO_FRAME_PARTS 1
#endif
#endif
#if TOOLKITPRO_FRAME_PARTS

class CXTPControl;
class CXTPControls;
class CXTPCommandBar;
class CXTPToolBar;
class CXTPMenuBar;
class CXTPPopupBar;
class CXTPDockBar;
class CXTPCommandBars;
class CXTPPaintManager;
class CXTPPopupControl;
class CXTPPopupItem;
class CXTPPopupPaintManager;

// ---------------------------------------------------------------------------------------
// Values.

enum XTPBarPosition {
  xtpBarTop = 0,
  xtpBarBottom = 1,
  xtpBarLeft = 2,
  xtpBarRight = 3,
  xtpBarFloating = 4,
  xtpBarPopup = 5,
  xtpBarListBox = 6,
  xtpBarNone = 7,
};

enum XTPBarType {
  xtpBarTypeNormal = 0,
  xtpBarTypeMenuBar = 1,
  xtpBarTypePopup = 2,
};

enum XTPControlType {
  xtpControlError = 0,
  xtpControlButton = 1,
  xtpControlPopup = 2,
  xtpControlButtonPopup = 3,
  xtpControlSplitButtonPopup = 4,
  xtpControlComboBox = 5,
  xtpControlEdit = 6,
  xtpControlCustom = 7,
  xtpControlLabel = 8,
};

enum XTPButtonStyle {
  xtpButtonAutomatic = 0,
  xtpButtonCaption = 1,
  xtpButtonIcon = 2,
  xtpButtonIconAndCaption = 3,
};

enum XTPPaintTheme {
  xtpThemeOffice2000 = 0,
  xtpThemeOfficeXP = 1,
  xtpThemeOffice2003 = 2,
  xtpThemeNativeWinXP = 3,
  xtpThemeWhidbey = 4,
  xtpThemeOffice2007 = 5,
  xtpThemeRibbon = 6,
  xtpThemeVisualStudio2008 = 7,
  xtpThemeCustom = 100,
};

// Flags of a control.
#define xtpFlagLeftPopup 0x0001
#define xtpFlagRightAlign 0x0002
#define xtpFlagSkipFocus 0x0004
#define xtpFlagManualUpdate 0x0008  // the command-state update leaves it alone
#define xtpFlagNoMovable 0x0010
#define xtpFlagControlStretched 0x0020
#define xtpFlagShowPopupBarTip 0x0040

// Flags of a bar: where it may dock, and how it lays out.
#define xtpFlagAlignTop 0x0001
#define xtpFlagAlignBottom 0x0002
#define xtpFlagAlignLeft 0x0004
#define xtpFlagAlignRight 0x0008
#define xtpFlagAlignAny 0x000F
#define xtpFlagFloating 0x0010
#define xtpFlagHideWrap 0x0020
#define xtpFlagStretched 0x0040        // takes its whole row
#define xtpFlagSmartLayout 0x0080
#define xtpFlagAddMDISysPopup 0x0100
#define xtpFlagIgnoreSetMenuMessage 0x0200
#define xtpFlagNoTitle 0x0400

// Notices the command bars send their site (the frame).
// The controls a bar shows: wParam the bar; the site answers its CXTPControls* (null: the bar's own).
#define XTPWM_COMMANDBARS_CONTROLS 10331
// A tool bar is about to make a control: lParam an XTP_CONTROL_CREATE*. TRUE when the site
// decided it (a control of its own in pControl, or another controlType).
#define XTPWM_CONTROL_CREATE 10334
// A control tells the site of an event: lParam an NMXTPCONTROL* (code XTP_CBN_DROPDOWN: the
// drop-down part of a split button was pressed).
#define XTPWM_CONTROL_NOTIFY 10338
#define XTP_CBN_DROPDOWN 100

// The bar identifier of the menu bar.
#define XTP_IDR_MENUBAR 0xE880
// Dock bar window identifiers (control-bar range of the framework).
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E

// The toolkit's own colours, after the 31 system colour indexes.
#define XPCOLOR_BASE 31
#define XPCOLOR_HIGHLIGHT 31             // hot fill
#define XPCOLOR_HIGHLIGHT_BORDER 32
#define XPCOLOR_HIGHLIGHT_PUSHED 33      // pressed fill
#define XPCOLOR_HIGHLIGHT_CHECKED_BORDER 34
#define XPCOLOR_TOOLBAR_FACE 35
#define XPCOLOR_HIGHLIGHT_CHECKED 36     // checked fill
#define XPCOLOR_HIGHLIGHT_CHECKED_BORDER2 37
#define XPCOLOR_MENUBAR_FACE 38
#define XPCOLOR_SEPARATOR 39
#define XPCOLOR_MENUBAR_BORDER 40
#define XPCOLOR_HIGHLIGHT_DISABLED 41
#define XPCOLOR_TOOLBAR_GRIPPER 42
#define XPCOLOR_DISABLED 43
#define XPCOLOR_MENUBAR_TEXT 44          // text on pop-up bars
#define XPCOLOR_PUSHED_TEXT 45
#define XPCOLOR_TOOLBAR_TEXT 46
#define XPCOLOR_PUSHED_TEXT2 47
#define XPCOLOR_ICONSHADDOW 48
#define XPCOLOR_GRAYTEXT 49
#define XPCOLOR_HIGHLIGHT_PUSHED_BORDER 50
#define XPCOLOR_HIGHLIGHT_CHECKED_SELECTED 51
#define XPCOLOR_EXPAND_BUTTON 52
#define XPCOLOR_POPUP_BACK 53
#define XPCOLOR_POPUP_ICONCOLUMN 54
#define XPCOLOR_POPUP_FRAME 55
#define XPCOLOR_FLOAT_CAPTION 56
#define XPCOLOR_FLOAT_CAPTION_TEXT 57
#define XPCOLOR_DISABLED_BORDER 58
#define XPCOLOR_TAB_BACK 59
#define XPCOLOR_DISABLED_TEXT 60
#define XPCOLOR_LAST 60

// ---------------------------------------------------------------------------------------
// CXTPAccessible: the accessibility side of the toolkit's windows; nothing is reported.

class TOOLKITPRO_API CXTPAccessible {
 public:
  CXTPAccessible();
  virtual ~CXTPAccessible();
};

// ---------------------------------------------------------------------------------------
// Controls.

class TOOLKITPRO_API CXTPControl : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPControl)
 public:
  CXTPControl();
  ~CXTPControl() override;

  // Overridables, in slot order.
  // Takes the state of another control.
  virtual void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE);
  // A click: the mouse pressed on it (or Enter on a pop-up bar when bKeyboard).
  virtual void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0));
  virtual void OnLButtonUp(CPoint point);
  // A new control of the same class with this one's state.
  virtual CXTPControl* Clone(BOOL bRecursive = FALSE);
  // Runs the command: the pop-up bars close and the site gets WM_COMMAND with the id.
  virtual void OnExecute();
  virtual void OnMouseMove(CPoint point);
  virtual void OnSetSelected(int bSelected);
  // Its size on its bar, and the drawing of it (the paint manager draws most controls).
  virtual CSize GetSize(CDC* pDC);
  virtual void Draw(CDC* pDC);
  virtual void SetRect(CRect rcControl);
  virtual void SetEnabled(BOOL bEnabled);
  virtual void SetChecked(BOOL bChecked);
  virtual BOOL IsCustomizeMovable() const { return TRUE; }

  // State.
  int GetID() const { return m_nId; }
  void SetID(int nId) { m_nId = nId; }
  XTPControlType GetType() const { return m_controlType; }
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCSTR lpszCaption);
  CString GetTooltip() const { return m_strTooltip; }
  void SetTooltip(LPCSTR lpszTooltip) { m_strTooltip = lpszTooltip ? lpszTooltip : ""; }
  CString GetDescription() const { return m_strDescription; }
  void SetDescription(LPCSTR lpszDescription) { m_strDescription = lpszDescription ? lpszDescription : ""; }
  CString GetShortcutText() const { return m_strShortcut; }
  void SetShortcutText(LPCSTR lpszShortcut) { m_strShortcut = lpszShortcut ? lpszShortcut : ""; }
  XTPButtonStyle GetStyle() const { return m_buttonStyle; }
  void SetStyle(XTPButtonStyle style) { m_buttonStyle = style; }
  DWORD GetFlags() const { return m_dwFlags; }
  void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
  BOOL GetEnabled() const { return m_bEnabled; }
  BOOL GetChecked() const { return m_bChecked; }
  BOOL IsVisible() const { return !m_bHidden; }
  void SetVisible(BOOL bVisible);
  BOOL GetHideFlags() const { return m_bHidden; }
  void SetHideFlags(BOOL bHidden) { SetVisible(!bHidden); }
  BOOL GetBeginGroup() const { return m_bBeginGroup; }
  void SetBeginGroup(BOOL bBeginGroup);
  BOOL IsTemporary() const { return m_bTemporary; }
  void SetTemporary(BOOL bTemporary) { m_bTemporary = bTemporary; }
  int GetIconId() const { return m_nIconId ? m_nIconId : m_nId; }
  void SetIconId(int nId) { m_nIconId = nId; }
  // An icon of the control's own (the control keeps a copy).
  void SetCustomIcon(HICON hIcon);
  HICON GetCustomIcon() const { return m_hCustomIcon; }
  DWORD_PTR GetTag() const { return m_nTag; }
  void SetTag(DWORD_PTR nTag) { m_nTag = nTag; }
  // A fixed size (0 for a side: measured).
  void SetWidth(int nWidth) { m_szFixed.cx = nWidth; }
  void SetHeight(int nHeight) { m_szFixed.cy = nHeight; }
  CSize GetFixedSize() const { return m_szFixed; }
  CRect GetRect() const { return m_rcControl; }
  int GetIndex() const;
  BOOL GetSelected() const { return m_bSelected; }
  BOOL GetPressed() const { return m_bPressed; }
  void SetPressed(BOOL bPressed) { m_bPressed = bPressed; }
  BOOL GetPopuped() const { return m_bPopuped; }

  CXTPCommandBar* GetParent() const { return m_pParent; }
  CXTPControls* GetControls() const { return m_pControls; }
  void RedrawParent();

 protected:
  int m_nId;
  XTPControlType m_controlType;
  XTPButtonStyle m_buttonStyle;
  CString m_strCaption;
  CString m_strTooltip;
  CString m_strDescription;
  CString m_strShortcut;
  DWORD m_dwFlags;
  BOOL m_bEnabled;
  BOOL m_bChecked;
  BOOL m_bHidden;
  BOOL m_bBeginGroup;
  BOOL m_bTemporary;
  BOOL m_bSelected;
  BOOL m_bPressed;
  BOOL m_bPopuped;
  int m_nIconId;
  HICON m_hCustomIcon;
  DWORD_PTR m_nTag;
  CSize m_szFixed;
  CRect m_rcControl;
  CXTPCommandBar* m_pParent;
  CXTPControls* m_pControls;
  friend class CXTPControls;
  friend class CXTPCommandBar;
  friend class CXTPPopupBar;
  friend class CXTPPaintManager;
};

struct XTP_CONTROL_CREATE {
  CXTPCommandBar* pCommandBar;
  UINT nID;
  XTPControlType controlType;
  CXTPControl* pControl;  // the site's own control (the bar takes it), or null
};

struct NMXTPCONTROL {
  NMHDR hdr;  // hwndFrom the bar, idFrom the command, code the event
  CXTPControl* pControl;
};

class TOOLKITPRO_API CXTPControlButton : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlButton)
 public:
  CXTPControlButton();
  ~CXTPControlButton() override;
};

// A control that opens a pop-up bar of its own controls.
class TOOLKITPRO_API CXTPControlPopup : public CXTPControlButton {
  DECLARE_DYNCREATE(CXTPControlPopup)
 public:
  CXTPControlPopup();
  ~CXTPControlPopup() override;
  static CXTPControlPopup* PASCAL CreateControlPopup(XTPControlType controlType = xtpControlPopup);

  CXTPCommandBar* GetCommandBar() const;
  void SetCommandBar(CXTPCommandBar* pBar);  // the control owns it
  void SetCommandBar(CMenu* pMenu);          // a pop-up bar of the menu's items

  void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  void OnLButtonUp(CPoint point) override;
  void OnExecute() override;
  // Opens or closes its pop-up bar.
  virtual BOOL OnSetPopup(BOOL bPopup);
  // The drop-down part of a split button: tells the site (XTP_CBN_DROPDOWN), then opens the
  // pop-up bar when it has controls.
  virtual void OnDropDown();
  // The width of the drop-down part at the right of a split button.
  static constexpr int kDropDownWidth = 11;

 protected:
  CXTPPopupBar* m_pPopupBar;
  friend class CXTPControls;
};

// A control that holds a window of the host's.
class TOOLKITPRO_API CXTPControlCustom : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlCustom)
 public:
  CXTPControlCustom();
  ~CXTPControlCustom() override;
  static CXTPControlCustom* PASCAL CreateControlCustom(CWnd* pWnd);

  void SetControl(CWnd* pWnd);
  CWnd* GetControl() const { return m_pWnd; }
  void SetSize(CSize size);
  void SetSize(int cx, int cy) { SetSize(CSize(cx, cy)); }
  CSize GetControlSize() const { return m_szControl; }

  void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void SetRect(CRect rcControl) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  void OnLButtonUp(CPoint point) override;

 protected:
  CWnd* m_pWnd;
  CSize m_szControl;
};

// The controls of a bar, in order; the collection owns them.
class TOOLKITPRO_API CXTPControls : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPControls)
 public:
  CXTPControls();
  ~CXTPControls() override;

  CXTPControl* Add(XTPControlType controlType, int nId, LPCSTR lpszParameter = "", int nBefore = -1,
                   BOOL bTemporary = FALSE);
  CXTPControl* Add(CXTPControl* pControl, int nId = 0, LPCSTR lpszParameter = "", int nBefore = -1,
                   BOOL bTemporary = FALSE);
  CXTPControl* InsertAt(CXTPControl* pControl, int nBefore);
  int GetCount() const { return (int)m_arrControls.GetSize(); }
  CXTPControl* GetAt(int nIndex) const;
  CXTPControl* GetFirst() const { return GetAt(0); }
  int IndexOf(const CXTPControl* pControl) const;
  // The first control of the id (and type, unless xtpControlError; visible ones only when
  // bVisible; in pop-up bars too when bRecursive).
  CXTPControl* FindControl(int nId) const;
  CXTPControl* FindControl(XTPControlType type, int nId, BOOL bVisible, BOOL bRecursive) const;
  void Remove(CXTPControl* pControl);
  void Remove(int nIndex);
  void RemoveAll();
  // The visible control under a point of the bar's client area.
  CXTPControl* HitTest(CPoint point) const;
  CXTPCommandBar* GetParent() const { return m_pParent; }
  void SetParent(CXTPCommandBar* pParent);
  // Copies the controls of another collection (clones).
  void Copy(CXTPControls* pControls, BOOL bRecursive = FALSE);

 protected:
  CPtrArray m_arrControls;  // CXTPControl*
  CXTPCommandBar* m_pParent;
};

// ---------------------------------------------------------------------------------------
// Bars.

class TOOLKITPRO_API CXTPCommandBar : public CWnd, public CXTPHookManagerHookAble, public CXTPAccessible {
  DECLARE_DYNCREATE(CXTPCommandBar)
 public:
  CXTPCommandBar();
  ~CXTPCommandBar() override;

  CXTPControls* GetControls() const { return m_pControls; }
  int GetControlCount() const { return m_pControls->GetCount(); }
  CXTPControl* GetControl(int nIndex) const { return m_pControls->GetAt(nIndex); }
  UINT GetBarID() const { return m_nBarID; }
  void SetBarID(UINT nID) { m_nBarID = nID; }
  CString GetTitle() const { return m_strTitle; }
  void SetTitle(LPCSTR lpszTitle);
  XTPBarPosition GetPosition() const { return m_barPosition; }
  XTPBarType GetType() const { return m_barType; }
  CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }
  void SetCommandBars(CXTPCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }
  CFrameWnd* GetSite() const;
  CXTPPaintManager* GetPaintManager() const;
  CXTPDockBar* GetDockBar() const { return m_pDockBar; }

  // Overridables, in slot order.
  virtual BOOL IsVisible() const;
  virtual BOOL SetVisible(BOOL bVisible);
  virtual void Copy(CXTPCommandBar* pCommandBar, BOOL bRecursive = FALSE);
  virtual CXTPCommandBar* Clone(BOOL bRecursive = FALSE);
  virtual BOOL IsDialogBar() const { return FALSE; }
  // The size of the bar laid out along a length (0: as long as the controls need).
  virtual CSize CalcDockingLayout(int nLength, BOOL bVertical);
  virtual void OnRecalcLayout();
  virtual void OnUpdateCmdUI();
  virtual void DrawCommandBar(CDC* pDC, CRect rcClient);

  // Docking and look.
  void EnableDocking(DWORD dwFlags = xtpFlagAlignAny | xtpFlagFloating);
  DWORD GetFlags() const { return m_dwFlags; }
  void SetFlags(DWORD dwAdd, DWORD dwRemove = 0);
  void ShowGripper(BOOL bShow);
  BOOL IsGripperVisible() const { return m_bGripper; }
  void EnableCustomization(BOOL bEnable = TRUE) { m_bCustomizable = bEnable; }
  BOOL IsCustomizable() const { return m_bCustomizable; }
  BOOL IsTemporary() const { return m_bTemporary; }
  void SetTemporary(BOOL bTemporary) { m_bTemporary = bTemporary; }
  // Lays the controls out again (now, or at the next idle moment) and repaints.
  void RecalcLayout();
  void DelayLayout();
  void Redraw();
  void DelayRedraw() { Redraw(); }
  // The area of the gripper in client coordinates (empty without one).
  CRect GetGripperRect() const;
  int GetSelectedIndex() const { return m_nSelected; }
  void SetSelected(int nIndex);

  // CXTPHookManagerHookAble: the bar watches nothing of other windows.
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;

  // Placement kept by the dock bars.
  int m_nRow;       // the row of its dock bar
  int m_nOffset;    // pixels from the start of the row
  CRect m_rcFloat;  // the floating frame's rectangle (screen)
  XTPBarPosition m_lastDockPosition;

  // Handlers (derived bars chain to them).
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDelayedLayout(WPARAM wParam, LPARAM lParam);

 protected:
  void LayoutControls(const CRect& rcClient);
  void FilterToolTip(CXTPControl* pControl, UINT nFlags, CPoint point);
  void BeginDrag(CPoint ptScreen);
  void TrackDrag(CPoint ptScreen);
  void EndDrag(CPoint ptScreen, BOOL bApply);

  CXTPControls* m_pControls;
  CXTPCommandBars* m_pCommandBars;
  UINT m_nBarID;
  CString m_strTitle;
  XTPBarPosition m_barPosition;
  XTPBarType m_barType;
  DWORD m_dwFlags;
  BOOL m_bVisible;
  BOOL m_bGripper;
  BOOL m_bCustomizable;
  BOOL m_bTemporary;
  CXTPDockBar* m_pDockBar;
  CWnd* m_pFloatFrame;
  int m_nSelected;
  CXTPControl* m_pPressed;
  BOOL m_bTracking;
  BOOL m_bLayoutPosted;
  // A drag of the bar by its gripper.
  BOOL m_bDragging;
  CPoint m_ptDragStart;
  CPoint m_ptGrab;
  CRect m_rcDragLast;
  friend class CXTPControl;
  friend class CXTPControls;
  friend class CXTPDockBar;
  friend class CXTPCommandBars;
  friend class CXTPPopupBar;
  friend class CXTPFloatingFrame;
  DECLARE_MESSAGE_MAP()
};

class TOOLKITPRO_API CXTPToolBar : public CXTPCommandBar {
  DECLARE_DYNCREATE(CXTPToolBar)
 public:
  CXTPToolBar();
  ~CXTPToolBar() override;
  // The buttons of a TOOLBAR resource (and their images from the bitmap of the same id);
  // the bar takes the id. FALSE when the resource is missing or damaged.
  virtual BOOL LoadToolBar(UINT nIDResource, BOOL bLoadIcons = TRUE);
  // Buttons for the commands (0: a group begins at the next button).
  BOOL SetButtons(const UINT* pButtons, int nCount);
  BOOL SetVisible(BOOL bVisible) override;

 protected:
  DECLARE_MESSAGE_MAP()
};

class TOOLKITPRO_API CXTPMenuBar : public CXTPToolBar {
  DECLARE_DYNCREATE(CXTPMenuBar)
 public:
  CXTPMenuBar();
  ~CXTPMenuBar() override;
  // The pop-ups of a menu resource as controls; the frame's own menu goes.
  BOOL LoadMenuBar(UINT nIDResource);
  BOOL LoadMenu(CMenu* pMenu);
  UINT GetMenuID() const { return m_nMenuID; }

 protected:
  UINT m_nMenuID;
};

// A bar of controls in a window of its own that opens under a control.
class TOOLKITPRO_API CXTPPopupBar : public CXTPCommandBar {
  DECLARE_DYNCREATE(CXTPPopupBar)
 public:
  CXTPPopupBar();
  ~CXTPPopupBar() override;
  static CXTPPopupBar* PASCAL CreatePopupBar(CXTPCommandBars* pCommandBars);

  // Shows the bar with its top-left corner at a screen point (moved to stay on the
  // screen, beside rcExclude when it would cover it).
  BOOL Popup(int x, int y, LPCRECT rcExclude = nullptr);
  void Close();
  BOOL IsOpen() const { return m_hWnd && IsWindowVisible(); }
  CXTPControlPopup* GetControlPopup() const { return m_pControlPopup; }
  CXTPPopupBar* GetChildPopup() const { return m_pChild; }
  // The bar that opened it (the root's parent is the menu bar or a toolbar).
  CXTPCommandBar* GetRootParent() const;

  CSize CalcDockingLayout(int nLength, BOOL bVertical) override;

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);

  CXTPControlPopup* m_pControlPopup;  // the control that opened it
  CXTPPopupBar* m_pChild;             // the pop-up opened from one of its controls
  CXTPPopupBar* m_pParentPopup;
  friend class CXTPControlPopup;
  friend class CXTPCommandBars;
  DECLARE_MESSAGE_MAP()
};

// The strip along one edge of the frame that holds docked bars in rows.
class TOOLKITPRO_API CXTPDockBar : public CWnd {
  DECLARE_DYNAMIC(CXTPDockBar)
 public:
  CXTPDockBar(CXTPCommandBars* pCommandBars, XTPBarPosition position);
  ~CXTPDockBar() override;
  BOOL Create(CWnd* pParent);
  XTPBarPosition GetPosition() const { return m_position; }
  BOOL IsVertical() const { return m_position == xtpBarLeft || m_position == xtpBarRight; }
  CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }
  // Bars of the dock bar.
  void DockCommandBar(CXTPCommandBar* pBar, int nRow, int nOffset);
  void RemoveCommandBar(CXTPCommandBar* pBar);
  int GetBarCount() const { return (int)m_bars.GetSize(); }
  CXTPCommandBar* GetBar(int i) const { return (CXTPCommandBar*)m_bars[i]; }
  int GetRowCount() const;
  // Lays out its bars within the given length; returns its thickness.
  int RecalcLayout(int nLength, BOOL bMove);
  // The row a point of the frame's client area falls in (-1 before the first, the row
  // count after the last).
  int RowFromPoint(CPoint ptClient) const;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);

  CXTPCommandBars* m_pCommandBars;
  XTPBarPosition m_position;
  CPtrArray m_bars;
  CArray<int, int> m_rowStarts;  // laid-out rows: start coordinate
  CArray<int, int> m_rowSizes;
  friend class CXTPCommandBars;
  DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
// CXTPCommandBars: the bars of one frame.

class TOOLKITPRO_API CXTPCommandBars : public CCmdTarget {
  DECLARE_DYNAMIC(CXTPCommandBars)
 public:
  explicit CXTPCommandBars(CFrameWnd* pSite = nullptr);
  ~CXTPCommandBars() override;

  CFrameWnd* GetSite() const { return m_pSite; }
  void SetSite(CFrameWnd* pSite);

  // A new toolbar of the class (docked at the position, or floating).
  CXTPToolBar* Add(LPCSTR lpszName, XTPBarPosition barPosition, CRuntimeClass* pToolbarClass = nullptr);
  // The menu bar from a menu resource, docked at the top; null when the menu is missing.
  // Id 0 gives an empty menu bar whose controls the host adds.
  CXTPMenuBar* SetMenu(LPCSTR lpszName, UINT nID);
  CXTPMenuBar* GetMenuBar() const { return m_pMenuBar; }
  CXTPToolBar* GetToolBar(UINT nBarID) const;
  int GetCount() const { return (int)m_bars.GetSize(); }
  CXTPToolBar* GetAt(int nIndex) const;
  void Remove(CXTPToolBar* pToolBar);
  void RemoveAll();

  // Placement.
  BOOL DockCommandBar(CXTPToolBar* pBar, XTPBarPosition barPosition, int nRow = -1, int nOffset = 0);
  BOOL FloatCommandBar(CXTPToolBar* pBar, CPoint ptScreen);
  CXTPDockBar* GetDockBar(XTPBarPosition barPosition) const;
  // Where a bar dragged to the screen point would go (xtpBarFloating outside the edges).
  XTPBarPosition DockTestPosition(CXTPCommandBar* pBar, CPoint ptScreen) const;
  void RecalcFrameLayout(BOOL bDelay = FALSE);
  void RedrawCommandBars();
  void UpdateCommandBars();

  // Look.
  CXTPPaintManager* GetPaintManager() const;
  void SetPaintManager(CXTPPaintManager* pPaintManager);  // the bars own it
  void SetTheme(XTPPaintTheme paintTheme);
  CXTPImageManager* GetImageManager() const;
  void SetImageManager(CXTPImageManager* pImageManager);  // the bars own it
  CXTPToolTipContext* GetToolTipContext() const { return m_pToolTipContext; }
  // The size of the images the bars show (the popup bars keep 16 by 16 when they have them).
  void SetIconSize(CSize size) { m_szIcons = size; }
  CSize GetIconSize() const { return m_szIcons; }
  // A notice to the site (0 without a site window).
  LRESULT NotifySite(UINT message, WPARAM wParam, LPARAM lParam) const;
  // The controls the site gives for a bar (XTPWM_COMMANDBARS_CONTROLS), the bar's own when it gives none.
  CXTPControls* GetSiteControls(CXTPCommandBar* pBar) const;
  void EnableCustomization(BOOL bEnable = TRUE) { m_bCustomizable = bEnable; }
  BOOL IsCustomizable() const { return m_bCustomizable; }

  // The bars' layout (visibility, edge, row, offset, floating place) in the application's
  // profile under the name; loading ignores bars it does not know and any damaged data.
  void SaveBarState(LPCSTR lpszProfileName) const;
  BOOL LoadBarState(LPCSTR lpszProfileName, BOOL bSilent = FALSE);
  BOOL LoadLayout(LPCSTR lpszProfileName) { return LoadBarState(lpszProfileName, TRUE); }
  void SaveLayout(LPCSTR lpszProfileName) { SaveBarState(lpszProfileName); }
  // The layout as bytes, and back.
  void GetBarState(CByteArray& data) const;
  BOOL SetBarState(const BYTE* pData, UINT nSize);

  // Pop-up bars being shown, the keyboard while they are, the frame's messages first.
  BOOL IsTrackingMode() const { return m_pTracking != nullptr; }
  CXTPPopupBar* GetTrackingPopup() const { return m_pTracking; }
  void ClosePopups();
  BOOL PreTranslateFrameMessage(MSG* pMsg);

  // Internal.
  void CreateDockBars();
  void OnPopupOpened(CXTPPopupBar* pPopup);
  void OnPopupClosed(CXTPPopupBar* pPopup);
  void OnBarDestroyed(CXTPCommandBar* pBar);

 protected:
  CFrameWnd* m_pSite;
  CPtrArray m_bars;  // CXTPToolBar* (the menu bar first when there is one)
  CXTPMenuBar* m_pMenuBar;
  CXTPDockBar* m_pDockBars[4];
  CXTPPaintManager* m_pPaintManager;
  CXTPImageManager* m_pImageManager;
  CXTPToolTipContext* m_pToolTipContext;
  CXTPPopupBar* m_pTracking;  // the outermost pop-up being shown
  CSize m_szIcons;
  BOOL m_bCustomizable;
  BOOL m_bClosing;
};

// The site side of a frame: the frame's command bars.
class TOOLKITPRO_API CXTPCommandBarsSiteBase {
 public:
  CXTPCommandBarsSiteBase();
  virtual ~CXTPCommandBarsSiteBase();
  // Makes the command bars of the site (and its dock bars when it has a window).
  virtual BOOL InitCommandBars(CFrameWnd* pSite);
  CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }
  void LoadCommandBars(LPCSTR lpszProfileName, BOOL bSilent = FALSE);
  void SaveCommandBars(LPCSTR lpszProfileName);

 protected:
  void DeleteCommandBars();
  CXTPCommandBars* m_pCommandBars;
};

template <class TBase>
class CXTPFrameWndBase : public TBase, public CXTPCommandBarsSiteBase {
 public:
  CXTPFrameWndBase() = default;
  ~CXTPFrameWndBase() override { DeleteCommandBars(); }
  using CXTPCommandBarsSiteBase::InitCommandBars;
  BOOL InitCommandBars() { return CXTPCommandBarsSiteBase::InitCommandBars(this); }
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (m_pCommandBars && m_pCommandBars->PreTranslateFrameMessage(pMsg)) return TRUE;
    return TBase::PreTranslateMessage(pMsg);
  }
  // With a menu bar the frame shows no menu of its own.
  void OnUpdateFrameMenu(HMENU hMenuAlt) override {
    if (m_pCommandBars && m_pCommandBars->GetMenuBar()) {
      if (::GetMenu(this->m_hWnd)) ::SetMenu(this->m_hWnd, nullptr);
      return;
    }
    TBase::OnUpdateFrameMenu(hMenuAlt);
  }

 protected:
  void PostNcDestroy() override {
    DeleteCommandBars();
    TBase::PostNcDestroy();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_TEMPLATE_MESSAGE_MAP(CXTPFrameWndBase, TBase, TBase)
END_MESSAGE_MAP()

class TOOLKITPRO_API CXTPFrameWnd : public CXTPFrameWndBase<CFrameWnd> {
  DECLARE_DYNCREATE(CXTPFrameWnd)
 public:
  CXTPFrameWnd();
  ~CXTPFrameWnd() override;
};

class TOOLKITPRO_API CXTPMDIFrameWnd : public CXTPFrameWndBase<CMDIFrameWnd> {
  DECLARE_DYNCREATE(CXTPMDIFrameWnd)
 public:
  CXTPMDIFrameWnd();
  ~CXTPMDIFrameWnd() override;
};

// ---------------------------------------------------------------------------------------
// Paint managers.

class TOOLKITPRO_API CXTPPaintManager : public CCmdTarget {
  DECLARE_DYNAMIC(CXTPPaintManager)
 public:
  CXTPPaintManager();
  ~CXTPPaintManager() override;

  // The process's paint manager; SetCustomTheme hands it another (which it then owns).
  static CXTPPaintManager* PASCAL GetInstance();
  static void PASCAL SetCustomTheme(CXTPPaintManager* pTheme);
  static void PASCAL SetTheme(XTPPaintTheme paintTheme);
  static void PASCAL Done();
  XTPPaintTheme GetCurrentTheme() const { return m_themeCurrent; }

  // Overridables, in slot order.
  virtual void FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar);
  virtual COLORREF GetRectangleTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                         BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition);
  virtual void DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                             BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition);
  virtual CSize DrawCommandBarGripper(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw = TRUE);
  virtual CSize DrawCommandBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CXTPControl* pControl, BOOL bDraw = TRUE);
  virtual void FillDockBar(CDC* pDC, CXTPDockBar* pBar);
  virtual CRect GetCommandBarBorders(CXTPCommandBar* pBar);
  // Two slanted edges inside a rectangle in a toolkit colour (tab-like frames).
  virtual void DrawSlantedEdges(CDC* pDC, CRect rc, int nColor);
  // Size and look of a control; bDraw FALSE only measures.
  virtual CSize DrawControlEntry(CDC* pDC, CXTPControl* pControl, BOOL bDraw);
  virtual void RefreshMetrics();
  virtual int GetControlHeight() const { return 22; }

  // A colour of the toolkit's table (0 to 30 the system colours of the colour manager,
  // 31 to 60 the toolkit's own).
  COLORREF GetXtremeColor(UINT nIndex) const;
  void SetXtremeColor(UINT nIndex, COLORREF clr);
  CFont* GetRegularFont() { return &m_fontRegular; }
  CFont* GetRegularBoldFont() { return &m_fontBold; }
  // The fill where a pop-up bar meets the control that opened it.
  void FillIntersectRect(CDC* pDC, CXTPPopupBar* pPopup, COLORREF clr);
  // Stretches a bitmap over a rectangle (nothing without a bitmap).
  static void PASCAL StretchBitmap(CDC* pDC, CBitmap* pBitmap, const CRect& rc);

 protected:
  XTPPaintTheme m_themeCurrent;
  COLORREF m_clrTable[XPCOLOR_LAST - XPCOLOR_BASE + 1];
  CFont m_fontRegular;
  CFont m_fontBold;
};

// The Office look: light faces, highlighted controls framed, pop-up bars with an icon
// column.
class TOOLKITPRO_API CXTPOfficeTheme : public CXTPPaintManager {
  DECLARE_DYNAMIC(CXTPOfficeTheme)
 public:
  CXTPOfficeTheme();
  ~CXTPOfficeTheme() override;
  void FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) override;
  void DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                     BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition) override;
  void RefreshMetrics() override;
};

TOOLKITPRO_API CXTPPaintManager* XTPPaintManager();

// ---------------------------------------------------------------------------------------
// CXTPTabClientWnd: a row of tabs over the MDI client, one per child frame. Each tab asks
// its frame for an icon (XTPWM_TABCLIENT_ICON, answered with an HICON or 0) and shows it
// before the caption.
#define XTPWM_TABCLIENT_ICON 10336

class TOOLKITPRO_API CXTPTabClientWnd : public CWnd {
  DECLARE_DYNAMIC(CXTPTabClientWnd)
 public:
  CXTPTabClientWnd();
  ~CXTPTabClientWnd() override;
  // Subclasses the frame's MDI client and puts the tab row above it.
  BOOL Attach(CMDIFrameWnd* pFrame, BOOL bEnableToolTips = FALSE);
  void Detach();
  BOOL IsAttached() const { return m_pFrame != nullptr; }

  int GetItemCount();
  CMDIChildWnd* GetItemFrame(int nIndex);
  CString GetItemCaption(int nIndex);
  int GetCurSel();
  void SetCurSel(int nIndex);
  // The tab under a point of the tab row's client area, or -1.
  int HitTest(CPoint point);
  // The icon a frame gives its tab (null without one).
  static HICON GetItemIcon(CWnd* pFrame);
  CWnd* GetTabRow() { return &m_wndRow; }
  void Refresh();
  // The options a host sets: the tabs' flags, where a new tab goes (its value kept), the
  // tool tips' style and the automatic theme.
  void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
  DWORD GetFlags() const { return m_dwFlags; }
  void SetNewTabPosition(int nPosition) { m_nNewTabPosition = nPosition; }
  int GetNewTabPosition() const { return m_nNewTabPosition; }
  void SetToolTipStyle(int nStyle) { m_nToolTipStyle = nStyle; }
  int GetToolTipStyle() const { return m_nToolTipStyle; }
  void SetAutoTheme(BOOL bAutoTheme) { m_bAutoTheme = bAutoTheme; }

  static constexpr int kRowHeight = 24;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Collect(CPtrArray& frames);

  class CTabRow : public CWnd {
   public:
    CXTPTabClientWnd* m_pOwner = nullptr;

   protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
  };
  CTabRow m_wndRow;
  CMDIFrameWnd* m_pFrame;
  BOOL m_bRefreshPosted;
  CPtrArray m_order;  // the child frames' handles in the tabs' order
  DWORD m_dwFlags = 0;
  int m_nNewTabPosition = 0;
  int m_nToolTipStyle = 0;
  BOOL m_bAutoTheme = FALSE;
  friend class CTabRow;
};

// ---------------------------------------------------------------------------------------
// Notice pop-ups: a small window that slides in at its position point (its bottom-right
// corner), stays for its show delay and slides out, drawing its items through its paint
// manager and reporting clicks and state changes to its owner.

enum XTPPopupAnimation {
  xtpPopupAnimationNone = 0,
  xtpPopupAnimationFade = 1,
  xtpPopupAnimationSlide = 2,
  xtpPopupAnimationUnfold = 3,
};

enum XTPPopupState {
  xtpPopupStateClosed = 0,
  xtpPopupStateExpanding = 1,
  xtpPopupStateShow = 2,
  xtpPopupStateCollapsing = 3,
};

// The message a pop-up sends its owner: wParam the notification, lParam the item (a click)
// or the pop-up (a state change).
#define XTPWM_POPUPCONTROL_NOTIFY 10061
#define XTP_PCN_ITEMCLICK 1
#define XTP_PCN_STATECHANGED 2
#define XTP_PCN_POSCHANGED 3

// States of an item's icons.
#define xtpPopupItemIconNormal 1
#define xtpPopupItemIconSelected 2
#define xtpPopupItemIconPressed 4

// A colour and its gradient partner.
struct TOOLKITPRO_API CXTPPaintManagerColorGradient {
  COLORREF clrLight = RGB(255, 255, 255);
  COLORREF clrDark = RGB(255, 255, 255);
  float fGradientFactor = 0.5f;
  void SetStandardValue(COLORREF clrLightValue, COLORREF clrDarkValue, float fFactor = 0.5f);
  void SetStandardValue(COLORREF clr) { SetStandardValue(clr, clr); }
};

class TOOLKITPRO_API CXTPPopupItem : public CCmdTarget {
  DECLARE_DYNAMIC(CXTPPopupItem)
 public:
  CXTPPopupItem(LPRECT rcItem = nullptr, LPCSTR lpszCaption = nullptr, COLORREF clrBackground = (COLORREF)-1,
                COLORREF clrBorder = (COLORREF)-1);
  ~CXTPPopupItem() override;

  CRect GetRect() const { return m_rcItem; }
  void SetRect(const CRect& rc) { m_rcItem = rc; }
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCSTR lpszCaption);
  COLORREF GetBackgroundColor() const { return m_clrBackground; }
  COLORREF GetBorderColor() const { return m_clrBorder; }
  void SetTextFont(CFont* pFont);
  CFont* GetTextFont() const { return m_pFont; }
  void SetTextColor(COLORREF clr) { m_clrText = clr; }
  COLORREF GetTextColor() const { return m_clrText; }
  void SetTextAlignment(int nFormat) { m_nAlign = nFormat; }
  int GetTextAlignment() const { return m_nAlign; }
  void SetBold(BOOL bBold) { m_bBold = bBold; }
  BOOL IsBold() const { return m_bBold; }
  void SetHyperLink(BOOL bHyperLink) { m_bHyperLink = bHyperLink; }
  BOOL IsHyperLink() const { return m_bHyperLink; }
  void SetID(int nID) { m_nID = nID; }
  int GetID() const { return m_nID; }
  // Icons from a bitmap: one image per state of the mask (normal, selected, pressed),
  // side by side; one image serves every state when the bitmap holds only one.
  BOOL SetIcons(UINT nIDBitmap, COLORREF clrTransparent, int nItemIcons);
  BOOL SetIcons(HBITMAP hBitmap, COLORREF clrTransparent, int nItemIcons);
  // Icons from an image list built once for many items: the item draws from it and leaves
  // it to its owner, who keeps it while the item lives.
  BOOL SetSharedIcons(CImageList* pImages, int nItemIcons);
  BOOL HasIcons() const { return Icons().GetSafeHandle() != nullptr; }
  CImageList* GetIcons() { return m_pSharedImages != nullptr ? m_pSharedImages : &m_images; }
  int GetIconIndex(int nState) const;  // state: 0 normal, 1 selected, 2 pressed
  CXTPPopupControl* GetPopupControl() const { return m_pControl; }
  BOOL IsSelected() const;
  BOOL IsPressed() const;
  void RedrawControl();

 protected:
  CRect m_rcItem;
  CString m_strCaption;
  COLORREF m_clrBackground;
  COLORREF m_clrBorder;
  COLORREF m_clrText;
  CFont* m_pFont;
  CFont m_fontBold;
  int m_nAlign;
  BOOL m_bBold;
  BOOL m_bHyperLink;
  int m_nID;
  CImageList m_images;
  CImageList* m_pSharedImages = nullptr;
  int m_nIconMask;
  int m_nIconCount;
  CXTPPopupControl* m_pControl;
  friend class CXTPPopupControl;

 private:
  const CImageList& Icons() const { return m_pSharedImages != nullptr ? *m_pSharedImages : m_images; }
};

class TOOLKITPRO_API CXTPPopupPaintManager : public CCmdTarget {
  DECLARE_DYNAMIC(CXTPPopupPaintManager)
 public:
  CXTPPopupPaintManager();
  // Overridables, in slot order.
  ~CXTPPopupPaintManager() override;
  virtual void DrawBackground(CDC* pDC, CXTPPopupControl* pControl, CRect rcClient);
  virtual void RefreshMetrics();
  // The drawing of one item (background, border, icon of its state, caption).
  void DrawItem(CDC* pDC, CXTPPopupItem* pItem);

  CXTPPaintManagerColorGradient m_clrBackground;
  CXTPPaintManagerColorGradient m_clrFrame;
  COLORREF m_clrText;
  COLORREF m_clrButtonSelected;
  COLORREF m_clrButtonPressed;
  COLORREF m_clrButtonSelectedBorder;
  COLORREF m_clrButtonPressedBorder;
  CFont m_fntText;
};

class TOOLKITPRO_API CXTPPopupControl : public CWnd {
  DECLARE_DYNAMIC(CXTPPopupControl)
 public:
  CXTPPopupControl();
  ~CXTPPopupControl() override;

  // Items; the pop-up owns them.
  CXTPPopupItem* AddItem(CXTPPopupItem* pItem);
  int GetItemCount() const { return (int)m_items.GetSize(); }
  CXTPPopupItem* GetItem(int nIndex) const;
  void RemoveItem(CXTPPopupItem* pItem);
  void RemoveAllItems();
  CXTPPopupItem* HitTest(CPoint point) const;

  // Look; the pop-up owns the paint manager it is given.
  void SetTheme(CXTPPopupPaintManager* pPaintManager);
  CXTPPopupPaintManager* GetPaintManager() const { return m_pPaintManager; }
  void RedrawControl();

  // Place and size: the position point is the bottom-right corner.
  void SetPopupSize(CSize size) { m_szPopup = size; }
  CSize GetPopupSize() const { return m_szPopup; }
  void SetPopupPos(CPoint pt) { m_ptPopup = pt; }
  CPoint GetPopupPos() const { return m_ptPopup; }
  // Settings.
  void SetPopupAnimation(XTPPopupAnimation animation) { m_animation = animation; }
  void SetPopupAnimation(int animation) { m_animation = (XTPPopupAnimation)animation; }
  XTPPopupAnimation GetPopupAnimation() const { return m_animation; }
  void SetShowDelay(UINT uDelay) { m_uShowDelay = uDelay; }
  UINT GetShowDelay() const { return m_uShowDelay; }
  void SetAnimateDelay(UINT uDelay) { m_uAnimationDelay = uDelay; }
  UINT GetAnimateDelay() const { return m_uAnimationDelay; }
  void SetTransparency(BYTE bTransp) { m_nTransparency = bTransp; }
  BYTE GetTransparency() const { return m_nTransparency; }
  void AllowMove(BOOL bAllow) { m_bAllowMove = bAllow; }
  BOOL IsMoveAllowed() const { return m_bAllowMove; }

  // Shows the pop-up with its animation; the owner gets its notifications.
  BOOL Show(CWnd* pParent);
  // Closes at once (no animation).
  void Close();
  XTPPopupState GetPopupState() const { return m_popupState; }
  CXTPPopupItem* GetSelectedItem() const { return m_pSelected; }
  CXTPPopupItem* GetPressedItem() const { return m_pPressed; }
  // The window's rectangle for the current animation step (screen coordinates).
  CRect GetCurrentRect() const;
  BYTE GetCurrentAlpha() const;

  static constexpr UINT kTick = 10;  // milliseconds between animation steps

 protected:
  void SetState(XTPPopupState state);
  void Notify(WPARAM code, LPARAM lParam);
  void ApplyStep();
  void StartCollapse();
  void Finish();
  void TakeBackdrop();

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnCaptureChanged(CWnd* pWnd);

  CPtrArray m_items;  // CXTPPopupItem*
  CXTPPopupPaintManager* m_pPaintManager;
  CSize m_szPopup;
  CPoint m_ptPopup;
  XTPPopupAnimation m_animation;
  UINT m_uShowDelay;
  UINT m_uAnimationDelay;
  BYTE m_nTransparency;
  BOOL m_bAllowMove;
  XTPPopupState m_popupState;
  HWND m_hNotify;
  CXTPPopupItem* m_pSelected;
  CXTPPopupItem* m_pPressed;
  int m_nStep;   // 0 .. m_nSteps: how far the pop-up is shown
  int m_nSteps;
  BOOL m_bHover;
  BOOL m_bMoving;
  CPoint m_ptMoveStart;
  CBitmap m_backdrop;  // the screen behind the pop-up, for its transparency
  DECLARE_MESSAGE_MAP()
};

// Drawing helpers of the pop-ups and paint managers.
class TOOLKITPRO_API CXTPDrawHelpers {
 public:
  void GradientFill(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz);
  void GradientFill(CDC* pDC, LPCRECT lpRect, const CXTPPaintManagerColorGradient& grc, BOOL bHorz);
  static COLORREF PASCAL BlendColors(COLORREF crA, COLORREF crB, double fAmountA);
};
TOOLKITPRO_API CXTPDrawHelpers* XTPDrawHelpers();

#endif  // TOOLKITPRO_FRAME_PARTS
