#pragma once
// Screens of the terminal: the screen factory (screen id -> run-time class), the frames
// that hold a screen in MDI mode (child frames inside the MDI area, pop-up frames outside
// it), the view that carries a frame's dock tab, and the caption buttons of the frames.
#include "basekit/window_messages.h"
#include "core/app/application.h"
#include "dock.h"
#include "platform/afxcmn.h"
#include "toolkitpro_frame.h"
#include "widgetbase/tivcaption.h"
#include "widgetbase/tivframe.h"

struct MAINMENU;

// ---------------------------------------------------------------------------------------
// Numbers used by the frames.

inline constexpr UINT ID_TIV_LINK_BUTTON = 1030;
inline constexpr UINT ID_TIV_MOVE_SCREEN = 1060;
inline constexpr UINT ID_TIV_LINK_GROUP_NONE = 64044;
inline constexpr UINT ID_TIV_LINK_GROUP_ALL = 64050;
inline constexpr UINT kScreenPrintCommand = 1100;    // also the print message to a frame
inline constexpr UINT kScreenCaptureCommand = 1130;  // also the capture message to a frame
inline constexpr UINT kFrameFilePrintCommand = 57607;
inline constexpr UINT kMsgActivatePopup = 1033;
inline constexpr UINT kLinkGroupMenuId = 6006;
inline constexpr int kFitKeepOther = 1000;  // lParam of the fit message: keep the size not given
// Request codes of WM_TIV_MAINFRAME_REQUEST sent by the frames.
inline constexpr int kRequestPopupActivated = 13;
inline constexpr int kRequestScreenClosing = 9000;
// Keyboard commands of the main window's accelerators that frames take.
inline constexpr UINT kCmdKeyF9 = 8005, kCmdKeyF8 = 8233, kCmdKeyF7 = 26008, kCmdKeyEsc = 8195, kCmdKeyCtrlF4 = 33049;
#define TIV_MSGNAME_CHECK_ESC "WMU_CHECK_ESC_WORKING--{23FE2BE2-AD18-36ab-B1DF-B4C2B1D43242}"

// ---------------------------------------------------------------------------------------
// Screen factory. The 35 identifier texts in their fixed order; each row's class is set
// by the library that implements it (the trade library's and the dock library's rows are
// set from the start). Lookups turn each text into its screen id at the moment of the test.

inline constexpr int kScreenFactoryRows = 35;
// The identifier text of row i (0-34), or null.
TERMINAL_API LPCSTR GetScreenFactoryIdentifier(int nRow);
// Sets the class of the row with that identifier; FALSE for a text not in the table.
TERMINAL_API BOOL RegisterScreenClass(LPCSTR lpszIdentifier, CRuntimeClass* pClass);
// The class of the first row whose identifier maps to the screen id; null when none does
// (or that row has no class yet).
TERMINAL_API CRuntimeClass* FindScreenClass(int nScreenID);
// The extra argument a screen opened from a menu record that takes one is given: the
// decimal value of the record's argument byte, or an empty text when that byte is 0.
TERMINAL_API CString MenuExtArgument(const MAINMENU* pMenu);

// ---------------------------------------------------------------------------------------
// CCaptionButton: a button drawn into a frame's caption, never a window of its own.

class TERMINAL_API CCaptionButton : public CWnd {
 public:
  CCaptionButton(CWnd* pFrame, UINT nCommand, int nIndex, int nImageKind);
  ~CCaptionButton() override;

  void SetLayout(int nGap, int nMargin) { m_byGap = (BYTE)nGap, m_byMargin = (BYTE)nMargin; }
  // The link-group value shown (0-6); repaints the frame's non-client area.
  void SetValue(int nValue);
  int GetValue() const { return m_nValue; }
  void EnableButton(BOOL bEnable) { m_bEnabled = bEnable ? 1 : 0; }
  UINT GetCommand() const { return m_nCommand; }
  int GetImageKind() const { return m_nImageKind; }
  int GetPosition() const { return m_nPosition; }
  BOOL IsHover() const { return m_bHover; }
  BOOL IsDown() const { return m_bDown; }
  BOOL IsTracking() const { return m_bTracking; }
  CWnd* GetFrame() const { return m_pFrame; }

  // The rectangle in the frame's window coordinates (recomputed).
  CRect CalcRect();
  CRect GetRect() const { return m_rect; }
  BOOL HitTest(CPoint ptScreen);
  // Where the frames open the link-group menu (screen coordinates).
  CPoint GetMenuAnchor();
  // From caption mouse messages; 1 when the button took the event.
  int OnPointerEvent(CPoint ptScreen, BOOL bMove);
  void OnButtonUp(CPoint ptScreen);
  // Image of the current state in its list.
  int GetImageIndex() const;
  void Paint(CDC* pDC);
  void PaintSelf();
  void RearmLeaveTracking();

  // The shared image lists: made on the first construction, reloaded for a theme change.
  static void ReloadImages();
  static HIMAGELIST GetImageList(int nKind);
  // The bitmap resource of a kind for a colour theme.
  static UINT GetBitmapId(int nKind, int nTheme);
  static UINT GetClickMessage();

 protected:
  void Fire();

  CWnd* m_pFrame;
  HWND m_hFrame;
  UINT m_nCommand;
  int m_nImageKind;
  int m_nPosition;
  BYTE m_byGap = 1, m_byMargin = 4, m_byWidth = 16, m_byHeight = 14;
  CRect m_rect;
  BOOL m_bEnabled = 1, m_bToggle = 0, m_bChecked = 0, m_bDown = 0, m_bHover = 0, m_bTracking = 0;
  int m_nValue = 0;
  TRACKMOUSEEVENT m_track;
  static int s_nConstructed;
};

// ---------------------------------------------------------------------------------------
// CTivScreenView: the view of a screen frame. It holds one frame tab of the docking
// library, which holds the screen; moving a screen between frames moves the tab.

class TERMINAL_API CTivScreenView : public CTivMain_ChinaView {
  DECLARE_DYNCREATE(CTivScreenView)
 public:
  CTivScreenView();
  ~CTivScreenView() override;

  CIFTivFrame* GetOwnerFrame() const { return m_pOwner; }
  // The tab, made on first use; without a station it asks the main window (4131).
  CDockTab* EnsureTab(CIFTivFrame* pOwner, CDockStation* pStation);
  // Takes the tab into the view (null: lets go of the tab without destroying it).
  void AttachTab(CIFTivFrame* pOwner, CDockTab* pTab);
  void ShowScreen(CIFTivFrame* pOwner, CScreenBase* pScreen, BOOL bInsert, int nPos);
  void Serialize(CIFTivFrame* pOwner, CWnd* pParent, CArchive& arHeader, CArchive& arBody, SERIALIZE_ARG nArg);
  using CView::Serialize;
  CScreenBase* GetSelectedScreen() const;
  // A saved rectangle moved onto the desktop: left beyond the virtual screen's width goes
  // back one primary-screen width, top beyond its height goes up by its own height.
  static CRect OntoDesktop(CRect rc, int cxVirtual, int cyVirtual, int cxPrimary);

 protected:
  void SetOwner(CIFTivFrame* pOwner);
  void FitTab();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  CIFTivFrame* m_pOwner = nullptr;
  DECLARE_MESSAGE_MAP()
};

// The view class a frame makes for a creation context (the terminal's view when the
// context names CTivMain_ChinaView or none).
TERMINAL_API CRuntimeClass* ScreenViewClassFor(CCreateContext* pContext);

// ---------------------------------------------------------------------------------------
// Members both frames share, kept in one helper so that both behave alike.

class TERMINAL_API CScreenFrameParts {
 public:
  CScreenFrameParts() = default;
  ~CScreenFrameParts();

  CTivCaption m_caption;
  CToolTipCtrl m_toolTip;
  CCaptionButton* m_pLinkButton = nullptr;
  CCaptionButton* m_pMoveButton = nullptr;
  UINT m_nLinkTipId = 60021;
  UINT m_nMoveTipId = 63485;
  BOOL m_bLinkEntries = FALSE;  // the seven link entries are in the system menu
  // The frame's system menu, taken before the caption bar takes the system-menu style.
  HMENU m_hSysMenu = nullptr;

  void DeleteButtons();
  // The link button (when bLink) and the move button with its image, anew.
  void CreateButtons(CWnd* pFrame, BOOL bLink, int nLinkGroup, int nMoveImage);
  // As the frame's window goes: the view (when it has a window), the tooltip, the buttons.
  void DestroyView(CFrameWnd* pFrame, CWnd* pView);
  // Tooltip with one tool, the frame, text "Help".
  void CreateToolTip(CWnd* pFrame);
  // The frame's own system-menu entries: move, capture, print, two separators.
  void InsertSystemEntries(LPCSTR lpszMoveText);
  // Unchecks the seven link entries and checks the one of the value.
  void CheckLinkEntries(int nValue);
  // A separator and the seven link entries at the top of the system menu (once).
  void InsertLinkEntries();
  // Installs the caption bar of a kind, keeping the system menu.
  void InstallCaption(CFrameWnd* pFrame, CIFTivFrame* pIF, CAPTION_TYPE nType);
  // The text of the link entry of a value (0-6).
  static CString LinkEntryText(int nValue);
  // Caption mouse handling; see the frames.
  void OnNcMouseMove(CWnd* pFrame, CPoint ptScreen);
  // 1 when a button took the press.
  int OnNcPress(CPoint ptScreen);
  void OnNcButtonUp(CPoint ptScreen);
  void OnNcMouseLeave(BOOL bRetest);
  void PaintButtons(CDC* pDC);
  // Runs the link-group button's menu; the command chosen (64044-64050) or 0.
  UINT TrackLinkMenu(CWnd* pFrame, int nCurrent);
};

// ---------------------------------------------------------------------------------------
// CChildFrame: a screen's frame inside the MDI area.

class TERMINAL_API CChildFrame : public CFakeChildFrame {
  DECLARE_DYNCREATE(CChildFrame)
 public:
  CChildFrame();
  ~CChildFrame() override;

  void Serialize(CWnd* pWnd, CArchive& arHeader, CArchive& arBody, SERIALIZE_ARG nArg) override;
  using CObject::Serialize;
  CWnd* GetTab() override;
  void SetScreenBase(CWnd* pScreen, int nInsert) override;
  CWnd* GetScreenBase() override;
  CWnd* GetMainView() override;
  void SetTab(CWnd* pTab) override;
  virtual int GetFrameKindValue() { return 0; }

  void CreateCaptionButtons();
  void UpdateTitle();
  void PlaceFrame(int nLeft, int nTop, int nWidth, int nHeight, int nBaseWidth, int nBaseHeight);
  // Moves the screen into a new pop-up frame (once per frame); the pop-up or null.
  class CPopupParentFrame* MoveScreenOut(BOOL bFromButton);
  void SetLinkGroup(int nValue);
  void SetBaseSize(int cx, int cy) { m_nBaseCx = cx, m_nBaseCy = cy; }
  CSize GetBaseSize() const { return CSize(m_nBaseCx, m_nBaseCy); }
  BOOL IsLinkEnabled() const { return m_nInterLockingValue != 0; }
  BOOL IsMoveOutPending() const { return m_bMoveOut; }
  BOOL IsCreated() const { return m_bCreated; }
  CScreenFrameParts& Parts() { return m_parts; }
  CTivScreenView* GetScreenView() const;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void RunContextMenu(CPoint ptScreen);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* pMMI);
  afx_msg void OnInitMenu(CMenu* pMenu);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  // A press or double click on the caption: TRUE when a caption button took it.
  BOOL TakeCaptionPress(CPoint point);
  afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnNcMouseLeave();
  afx_msg LRESULT OnHitCaptionButton(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetScreenTitle(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPassToScreen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFitFrame(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMainframeRequest(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPrintScreen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCaptureScreen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPaintCaptionButtons(WPARAM wParam, LPARAM lParam);

  CScreenFrameParts m_parts;
  BOOL m_bMoveOut = TRUE;
  BOOL m_bCreated = FALSE;
  int m_nBaseCx = 0, m_nBaseCy = 0;
  DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
// CPopupParentFrame: a screen's top-level frame outside the MDI area, owned by the main
// window.

class TERMINAL_API CPopupParentFrame : public CXTPFrameWnd, public CIFTivFrame {
  DECLARE_DYNCREATE(CPopupParentFrame)
 public:
  CPopupParentFrame();
  ~CPopupParentFrame() override;

  CWnd* GetWndPtr() override { return this; }
  void Serialize(CWnd* pWnd, CArchive& arHeader, CArchive& arBody, SERIALIZE_ARG nArg) override;
  using CObject::Serialize;
  CWnd* GetTab() override;
  void SetScreenBase(CWnd* pScreen, int nInsert) override;
  CWnd* GetScreenBase() override;
  CWnd* GetMainView() override;
  void SetTab(CWnd* pTab) override;
  virtual int GetFrameKindValue() { return 0; }

  // 1 on success, 0 when the window cannot be created.
  int CreatePopup(LPCSTR lpszTitle, int nLeft, int nTop, int nRight, int nBottom, int nHomeLeft, int nHomeTop,
                  BOOL bNoActivate);
  void ApplySize(int nBaseWidth, int nBaseHeight);
  void UpdateTitle();
  void CreateCaptionButtons();
  void CloseScreen();
  // Moves the screen into a new child frame; the child frame or null.
  CChildFrame* MoveScreenIn();
  void SetLinkGroup(int nValue);
  void SetFrameSizePair(int cx, int cy) { m_nFrameCx = cx, m_nFrameCy = cy; }
  void SetBaseSize(int cx, int cy) { m_nBaseCx = cx, m_nBaseCy = cy; }
  CSize GetBaseSize() const { return CSize(m_nBaseCx, m_nBaseCy); }
  CPoint GetHome() const { return m_ptHome; }
  BOOL IsActiveState() const { return m_bActiveState; }
  CScreenFrameParts& Parts() { return m_parts; }
  CTivScreenView* GetScreenView() const;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL FocusInside() const;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* pMMI);
  afx_msg void OnInitMenu(CMenu* pMenu);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  // A press or double click on the caption: TRUE when a caption button took it.
  BOOL TakeCaptionPress(CPoint point);
  afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnNcMouseLeave();
  afx_msg LRESULT OnHitCaptionButton(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetScreenTitle(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPassToScreen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFitFrame(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMainframeRequest(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPrintScreen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCaptureScreen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPaintCaptionButtons(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnActivatePopup(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnZoomRedraw(WPARAM wParam, LPARAM lParam);

  CScreenFrameParts m_parts;
  CPoint m_ptHome{0, 0};
  BOOL m_bActiveState = FALSE;
  int m_nBaseCx = 0, m_nBaseCy = 0;
  DECLARE_MESSAGE_MAP()
};
