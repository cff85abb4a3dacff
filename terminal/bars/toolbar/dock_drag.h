#pragma once
// The drag of a main-toolbar screen button into the dock station of the shown group: the
// drag frame on the desktop, the drop zone and cursor under the pointer, and the screen
// created where the button is released.
#include "terminal.h"
#include "dock.h"
#include "platform/afxgdi.h"

struct MAINMENU;

// Cursors of the drop sides.
inline constexpr UINT kDropCursorTop = 10016;
inline constexpr UINT kDropCursorNone = 10017;
inline constexpr UINT kDropCursorLeft = 10018;
inline constexpr UINT kDropCursorRight = 10019;
inline constexpr UINT kDropCursorBottom = 10020;
inline constexpr UINT kDropCursorCenter = 10021;

// Cursor values of Move: the standard arrow, and no change.
inline constexpr int kDropCursorArrow = 0;
inline constexpr int kDropCursorUnchanged = -1;

class TERMINAL_API CDockToolbarContext {
 public:
  CDockToolbarContext();
  virtual ~CDockToolbarContext();

  // Runs the whole drag of screen nScreenNo from the screen point (px, py) in its own
  // message loop. 1 when it ended with a drop 2 or more pixels from the start, with Escape
  // or with a right press (the caller then does no default handling); 0 when there was
  // nothing to drag or it ended near the start, by a lost capture or a quit message.
  int StartDrag(int px, int py, int nScreenNo);

  // Asks the main window for the station of the shown group.
  void GetDockStation();
  // Paints what is pending, then locks the desktop and takes its window DC for the drag.
  void InitLoop();
  // The tracking loop with the station holding the capture; the result of StartDrag.
  int Track();
  // A pointer move to the screen point: the dock test, the frame and the cursor; answers
  // the cursor set (a resource id, kDropCursorArrow or kDropCursorUnchanged).
  int Move(int px, int py);
  // The release at the screen point: ends the loop and creates the screen unless the
  // point is within 1 pixel of the start; 1 when a screen was asked for, else 0.
  int EndDrag(int px, int py);
  // Erases the frame, releases the capture, unlocks the desktop and releases the DC.
  void CancelLoop();
  void DrawFocusRect(BOOL bRemove = FALSE);
  // Drop side, drag rectangle and cursor over a tab (rcTarget, screen coordinates) whose
  // head is nHeadHeight tall; the cursor's resource id is returned.
  UINT CalcSplitDropRect(int nHeadHeight, const CRect& rcTarget, CPoint pt);
  UINT CalcSplitDropRect(CWnd* pTarget, const CRect& rcTarget, CPoint pt);
  // The same at the edge of a docked pane; 0 when the pointer is inside (no change).
  UINT CalcEdgeDropRect(const CRect& rcTarget, CPoint pt);
  // Creates screen nScreenNo where the last dock test and drop side say.
  CScreenBase* DockNewScreen(int nScreenNo);
  // The same from the screen's menu record; nothing for a null record or an unknown class.
  CScreenBase* DockMenuScreen(MAINMENU* pMenu, int nScreenNo);

  // Whether the drag holds the desktop's DC (and its update lock).
  BOOL IsTracking() const { return m_pDC != nullptr; }
  BOOL IsDesktopLocked() const { return m_bLocked; }
  // The cursor Move set last (kDropCursorArrow for the arrow).
  int GetLastCursor() const { return m_nLastCursor; }

  CDockStation* m_pDockStation;
  CDC* m_pDC;
  CPoint m_ptStart;
  CRect m_rectDrag;
  CRect m_rectLast;
  int m_nLastFrameWidth;
  int m_nLastFrameHeight;
  DOCK_TEST m_dockTest;
  int m_nDropSide;
  CRect m_rectFloat;
  int m_nScreenNo;

 protected:
  // The class of a screen id (the main window's screen factory).
  virtual CRuntimeClass* GetScreenClass(int nScreenID);
  // Shows the cursor of a Move result.
  virtual void ShowCursor(int nCursor);

  BOOL m_bLocked = FALSE;
  int m_nLastCursor = kDropCursorUnchanged;
  CDC m_dcDesktop;
};
