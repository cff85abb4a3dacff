#pragma once
// The view window of a chart frame that shows one canvas: the strategy's caption buttons, the
// border that marks the active view, the scroll bar and dock handle, the chart objects' tip,
// the input it hands to its canvas, the canvas it makes for an item code, zoom, help, the
// empty view's menu and its drop target. All views of a frame draw through the frame's one
// off-screen bitmap; the canvas window lies over the view's client area at its origin and
// lets the pointer through to the view.
#include "platform/afxwin.h"
#include "stratlab/canvas/canvas_view_base.h"
#include "stratlab/shell/module.h"

class CCanvas;
class CChartSplitter;
class CStratlabChart;
class CChartToolTip;
class CHScrollBarExt;
class COleDataObject;
class CCanvasDropTarget;
class CSubCanvas;
namespace widgetlegacy {
class CXTRollOverButton;
}

class STRATLAB_API CCanvasViewWnd : public CCanvasViewWndBase {
  DECLARE_DYNCREATE(CCanvasViewWnd)
 public:
  // The window class, registered once and dropped with the last view.
  static constexpr char kClassName[] = "CanvasViewWnd9999";
  // The caption buttons of the applied strategy, and their bitmaps.
  enum : UINT { ID_STRATEGY_STATE = 8235, ID_STRATEGY_DELETE = 8236 };
  enum : UINT { BITMAP_STATE_TEST = 9137, BITMAP_STATE_ALERT = 9133, BITMAP_STATE_AUTO = 9134, BITMAP_DELETE = 9135 };
  // Commands of the view.
  enum : UINT {
    ID_VIEW_ZOOM = 8101,
    ID_VIEW_CLOSE_AREA = 8112,
    ID_VIEW_ENTER_ITEM = 8111,
    ID_VIEW_BAR_COUNT = 8115,
    ID_VIEW_APPLY_ITEM = 26008,
    ID_VIEW_CHANGE_MAIN = 26001,
    ID_VIEW_HELP = 26006,
    ID_VIEW_DELETE_MAIN_CHART = 8074,
  };
  // The tip's one-shot timer, its delay and the longest text shown whole.
  static constexpr UINT_PTR kTipTimer = 9505;
  static constexpr UINT kTipDelay = 500;
  static constexpr int kTipCutLength = 1024;
  static constexpr int kTipShownLength = 1000;
  // The border of the active view.
  static constexpr COLORREF kActiveBorderColor = 0x0202DF;

  CCanvasViewWnd();
  explicit CCanvasViewWnd(CChartSplitter* pSplitter);
  ~CCanvasViewWnd() override;

  // Registers the class when needed and creates the window (a border unless the process
  // mode is 5, the frame mode neither 0 nor 4, or the border mode 0).
  BOOL CreateView(CWnd* pParent, UINT nID = 0);

  // The canvas shown, or null.
  CCanvas* GetCanvas() const { return m_pCanvas; }
  // Binds a canvas both ways (null detaches), takes its HScrollViewMode as the border mode and
  // the bar-count range from its x mapping; 1.
  int AttachCanvas(CCanvas* pCanvas);
  // An empty canvas of the frame inside the view; null when it cannot be made (an error shown).
  CCanvas* CreateDefaultCanvas();
  // Loads the code into the shown canvas (message 1538 with the mode), or makes a canvas for
  // it; without a code the host's selected one. Null when nothing took the code.
  CCanvas* NewCanvas(int nMode, int bFromDrop, const char* lpszCode);

  // 0 when unchanged; else the state is kept and an active view relinks the frame's code and
  // the report windows; 1.
  BOOL SetActiveState(int nState);
  int GetActiveState() const { return m_nActiveState; }
  // The chart frame (the parent of the parent), and its mode (0 without a frame).
  CStratlabChart* GetChartFrame() const;
  CStratlabChart* GetFrame() const { return GetChartFrame(); }
  int GetFrameSplitMode() const;
  // Frame modes 2 and 3 pass through, else the shown canvas's frame mode.
  int GetDisplayMode() const;
  // Ties the data window and the report windows to this view; 0 in frame modes 2 and 3.
  int LinkDataViewWnd();
  // The open optimisation and performance report windows follow this view's strategy.
  void LinkReportWnd();
  void LinkListReportWnd();
  // The frame shows the shown canvas's code and period, or no code.
  void SyncFrameToCanvas();

  // 0 follows the active state, 1 hides and 2 shows the scroll bar and dock handle; the
  // border comes and goes with it. 1.
  int SetBorderMode(int nMode);
  int GetBorderMode() const { return m_nBorderMode; }
  // Shows, hides and places the applied strategy's caption buttons; 1 when shown.
  int UpdateCaption();
  int GetStrategyState() const { return m_nStrategyState; }
  CSubCanvas* GetCaptionPane() const { return m_pCaptionPane; }
  CString GetCaptionText() const { return m_strCaption; }
  widgetlegacy::CXTRollOverButton* GetStateButton() const { return m_pStateButton; }
  widgetlegacy::CXTRollOverButton* GetDeleteButton() const { return m_pDeleteButton; }
  // Where the buttons go on a pane (pane rectangle, its left and right axis rectangles).
  static void CalcCaptionButtonRects(const CRect& rcPane, const CRect& rcLeftAxis, const CRect& rcRightAxis,
                                     CRect* pState, CRect* pDelete);
  // Repaints the view, both caption buttons and the scroll bar, without erasing; 1.
  int InvalidateAll();

  // Drawing contexts on the frame's shared bitmap (origin at the view's offset in it; null
  // without a shared bitmap) and on the view's own window; the caller releases them.
  CDC* CreateDrawDC();
  void ReleaseDrawDC(CDC* pDC);
  CDC* CreateClientDrawDC();
  void ReleaseClientDrawDC(CDC* pDC);
  // The same bitmap for a window inside the view: the origin at pWnd's client origin;
  // EndBackBuffer copies rcClient onto pTarget and frees the context.
  CDC* BeginBackBuffer(CWnd* pWnd);
  void EndBackBuffer(CDC* pBuffer, CDC* pTarget, const CRect& rcClient);

  // The horizontal scroll bar below the canvas; null before the window exists.
  CHScrollBarExt* GetScrollBar() const { return m_pScrollBar; }
  // The chart objects' tip; null before the window exists.
  CChartToolTip* GetDataTip() const { return m_pToolTip; }
  // The text the tip shows for strText: a text of 1024 bytes or more is cut after its last
  // whole character within 1000 bytes and "...." follows.
  static CString MakeTipText(const CString& strText);
  // Shows the text in the tip (cut as MakeTipText does) with the widest line limited to
  // 400 pixels when bWrap, else unlimited; an empty text hides the tip.
  void UpdateDataTip(const CString& strText, int bWrap = 1);
  CString GetTipText() const { return m_strTipText; }
  // Empties the tip; under library usage 2 the area it covered is repainted.
  void HideTip();
  // Timer 9505: the tip for the object under the cursor.
  void ShowTipAtCursor();
  // 1 while the view is the maximised one; the scroll bar's zoom button shows it.
  int GetScrollViewFlag() const { return IsMaximized(); }
  // Command 8101: maximises the view, or restores the layout.
  void ToggleZoom();
  // The canvas's place inside the view: the client area above the scroll bar.
  CRect GetCanvasRect() const;
  // The host's limit flags, asked when the window was made.
  UINT GetLimitFlags() const { return m_uLimitFlags; }

  // Opens the help topic: the address stored under its name in section [SystemChart] of
  // ".\HelpLink.ini" (the option-simulator host's page under host kind 5) goes to the
  // desktop's opener; 1 then. Without an address, or with one that is neither a web or
  // file address nor a document, the box of string 60431 shows and the answer is 0.
  int OpenHelpTopic(LPCSTR lpszTopic);
  int OpenHelpLink(LPCSTR lpszKey) { return OpenHelpTopic(lpszKey); }
  // The option-simulator host's help page; empty by default.
  static void SetOptionSimulatorHelpPage(const CString& strAddress);
  static CString GetOptionSimulatorHelpPage();

  // The symbol a dragged data object carries: kinds 1, 5 and 6 the side bar's symbol (code and
  // text), 7 a grid row's code, 2 a price series' code. 0 (both texts emptied) when it carries
  // none, or when its addresses are another process's.
  static int ReadDropCode(COleDataObject* pDataObject, CString* pCode, CString* pName);
  // The view's drop target; null before the window exists and in frame modes 2 and 3.
  CCanvasDropTarget* GetDropTarget() const { return m_pDropTarget; }

  // The layout record: 1 and the canvas's block when a canvas with a main series is shown,
  // else 0; then the base's part.
  void SerializeView(CArchive& ar, CCanvasViewWndBase** ppMaximized) override;

  // The view's own commands (zoom, area, item, bar count, help, caption buttons).
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // The empty view's menu is tracked here; tests answer for it (the command, 0 none).
  virtual UINT TrackViewMenu(CMenu* pPopup, CPoint ptScreen);
  // Places the caption buttons again (after the y-axis sides changed).
  void PlaceCaptionButtons();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMessage2024(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // The command's state: -1 when the view does not decide it, else 0 or 1.
  int GetCommandState(UINT nID) const;
  void RunCommand(UINT nID);
  // Places the dock handle in the bottom-left corner, or nowhere where the frame allows no drag.
  void PlaceDockHandle();
  // Shows or hides the scroll bar and dock handle for the border mode and active state.
  void ApplyBarVisibility();
  // Lays out the scroll bar and fits the canvas above it.
  void LayoutChildren();
  // Moves the live canvas onto the canvas rectangle, or lays it out again where it already is.
  void FitCanvas();
  // Whether WS_BORDER belongs on the window now.
  bool WantsBorder() const;
  // 1 while the canvas exists with its window.
  bool HasLiveCanvas() const;
  // The drop target registered for the window, and its end (canvas_drag_drop.cpp).
  void CreateDropTarget();
  void DestroyDropTarget();
  // Shows a creation error.
  void ShowCanvasError(CException* e);

  CCanvas* m_pCanvas;
  int m_nActiveState;
  CString m_strTipText;
  CPoint m_ptLastMouse;
  UINT m_uLimitFlags;
  int m_nBorderMode;
  widgetlegacy::CXTRollOverButton* m_pStateButton;
  widgetlegacy::CXTRollOverButton* m_pDeleteButton;
  int m_nStrategyState;
  CSubCanvas* m_pCaptionPane;
  CRect m_rcCaptionPane;
  CString m_strCaption;
  CHScrollBarExt* m_pScrollBar;
  CCanvasDropTarget* m_pDropTarget = nullptr;
  CChartToolTip* m_pToolTip;
  bool m_bForwarding = false;
};
