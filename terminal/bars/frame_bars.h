#pragma once
// The main frame's own command bars: the main toolbar (bar 1005) with its work-space group
// tabs, the screen-list bar (1004) with one button per screen of the shown group, and the
// ticker bar (1003).
#include "terminal.h"
#include "toolkitpro_frame.h"
#include "bars/toolbar/main_toolbar.h"
#include "bars/ticker/ticker_toolbar.h"

inline constexpr UINT kTickerBarID = 1003;
inline constexpr UINT kScreenListBarID = 1004;
inline constexpr UINT kMainToolbarID = 1005;
inline constexpr int kScreenGroupCount = 6;

class TERMINAL_API CSCreenListToolBar : public CXTPToolBar {
  DECLARE_DYNCREATE(CSCreenListToolBar)
 public:
  CSCreenListToolBar();
  ~CSCreenListToolBar() override;

  // Hides (0) or shows (1) the screen buttons.
  void SetShowButtons(int bShow);
  int IsShowButtons() const { return m_bShowButtons; }
  void RemoveAllButtons();
  // One button per screen window; 1 when added or already present, 0 when refused.
  int AddScreenButton(CWnd* pScreen, int nScreenTR, int nDisplayValue);
  void RemoveScreenButton(CWnd* pScreen);
  int GetButtonCount() const { return (int)m_buttons.GetSize(); }
  CWnd* GetButtonScreen(int nIndex) const { return (CWnd*)m_buttons.GetAt(nIndex); }
  int GetDisplayValue() const { return m_nDisplayValue; }

 protected:
  CPtrArray m_buttons;  // the screens with buttons, in order
  int m_bShowButtons = 1;
  int m_nDisplayValue = 0;
};

