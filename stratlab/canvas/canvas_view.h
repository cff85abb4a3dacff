#pragma once
// The view window of a chart frame that shows one canvas. All views of a frame draw through
// the frame's one off-screen bitmap.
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

class STRATLAB_API CCanvasViewWnd : public CCanvasViewWndBase {
  DECLARE_DYNCREATE(CCanvasViewWnd)
 public:
  CCanvasViewWnd();
  explicit CCanvasViewWnd(CChartSplitter* pSplitter);
  ~CCanvasViewWnd() override;

  BOOL CreateView(CWnd* pParent, UINT nID = 0);

  // The canvas shown, or null.
  CCanvas* GetCanvas() const { return m_pCanvas; }
  // Binds a canvas both ways (null detaches) and fits it into the view.
  void AttachCanvas(CCanvas* pCanvas);
  // An empty canvas of the frame inside the view; null when it cannot be made.
  CCanvas* CreateDefaultCanvas();

  void SetActiveState(BOOL bActive);
  BOOL GetActiveState() const { return m_bActive; }
  // Frame modes 2 and 3 pass through, else the active canvas's frame mode.
  int GetDisplayMode() const;
  void LinkReportWnd() {}
  void LinkListReportWnd() {}
  // Repaints the view and its canvas.
  void InvalidateAll();

  // Drawing through the frame's shared bitmap: a memory device context on it whose origin is
  // the client origin of pWnd (the view or its canvas); EndBackBuffer copies rcClient of it
  // onto pTarget and frees it. Null without a shared bitmap.
  CDC* BeginBackBuffer(CWnd* pWnd);
  void EndBackBuffer(CDC* pBuffer, CDC* pTarget, const CRect& rcClient);

  CStratlabChart* GetFrame() const;
  // The horizontal scroll bar below the canvas; null before the window exists.
  CHScrollBarExt* GetScrollBar() const { return m_pScrollBar; }
  // The canvas's data tip; null before the window exists.
  CChartToolTip* GetDataTip() const { return m_pDataTip; }
  // Shows the canvas's data text in the tip (at most 1000 characters, then "....").
  void UpdateDataTip(const CString& strText);
  // The flag that the scroll bar's button 8101 switches and shows.
  int GetScrollViewFlag() const { return m_nScrollViewFlag; }
  // The canvas's place inside the view: the client area between the caption and the bar.
  CRect GetCanvasRect() const;

  static constexpr int kCaptionHeight = 18;
  // Opens the help topic: the address stored under its name in section [SystemChart] of
  // ".\HelpLink.ini" (the option-simulator host's page under host kind 5) goes to the
  // desktop's opener; 1 then. Without an address, or with one that is neither a web or
  // file address nor a document, the box of string 60431 shows and the answer is 0.
  int OpenHelpTopic(LPCSTR lpszTopic);
  // The option-simulator host's help page; empty by default.
  static void SetOptionSimulatorHelpPage(const CString& strAddress);
  static CString GetOptionSimulatorHelpPage();

  // The symbol a dragged data object carries: kinds 1, 5 and 6 the side bar's symbol (code and
  // text), 7 a grid row's code, 2 a price series' code. 0 (both texts emptied) when it carries
  // none, or when its addresses are another process's.
  static int ReadDropCode(COleDataObject* pDataObject, CString* pCode, CString* pName);
  // The view's drop target, which hands drags over the view to its canvas; null before the
  // window exists.
  CCanvasDropTarget* GetDropTarget() const { return m_pDropTarget; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg LRESULT OnScrollBarSetPage(WPARAM wParam, LPARAM lParam);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

  // Places the dock handle in the bottom-left corner, or nowhere where the frame allows no drag.
  void PlaceDockHandle();
  // Lays out the scroll bar and fits the canvas above it.
  void LayoutChildren();
  // The drop target registered for the window, and its end (canvas_drag_drop.cpp).
  void CreateDropTarget();
  void DestroyDropTarget();

  CCanvas* m_pCanvas;
  CHScrollBarExt* m_pScrollBar;
  CChartToolTip* m_pDataTip;
  int m_nScrollViewFlag;
  BOOL m_bActive;
  CCanvasDropTarget* m_pDropTarget = nullptr;
};
