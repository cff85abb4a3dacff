#pragma once
// A command bar that hosts one window of its own as its custom control (the ticker bar and
// the screen-list bar): the bar finds the window, places it as the control, sizes it, shows
// and hides it with itself, and destroys it; which window it is and how tall, each bar says.
#include "terminal.h"
#include "toolkitpro_frame.h"

class TERMINAL_API CHostedWindowBar : public CXTPToolBar {
  DECLARE_DYNAMIC(CHostedWindowBar)
 public:
  // Shows or hides the window with the bar; shown, it is fitted to the frame's client area.
  BOOL SetVisible(BOOL bVisible) override;

 protected:
  explicit CHostedWindowBar(UINT nControlID) : m_nControlID(nControlID) {}

  CXTPControlCustom* HostControl() const;
  // The control's window while it has one, else null.
  CWnd* HostedWindow() const;
  // Makes the created window the bar's control, cx by cy, shown as the bar is.
  void HostWindow(CWnd* pWnd, int cx, int cy);
  // The control cx by cy and its window there from the bar's left, at top.
  void MoveHostedWindow(int top, int cx, int cy);
  // Destroys and deletes the control's window and removes the control.
  void DestroyHostedWindow();

  // The frame whose client area the shown window fits, or null.
  virtual CWnd* FitFrame() = 0;
  // Fits the window to the frame's client rectangle.
  virtual void FitHostedWindow(const CRect& rcClient) = 0;

 private:
  UINT m_nControlID;
};
