/*
 * Keeps a bar's screens as window pointers, in the order added and without duplicates. Nothing
 * here destroys a screen when its entry goes.
 */
#include "bars/frame_bars.h"

IMPLEMENT_DYNCREATE(CSCreenListToolBar, CXTPToolBar)

CSCreenListToolBar::CSCreenListToolBar() = default;
CSCreenListToolBar::~CSCreenListToolBar() = default;

void CSCreenListToolBar::SetShowButtons(int bShow) {
  m_bShowButtons = bShow ? 1 : 0;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CSCreenListToolBar::RemoveAllButtons() { m_buttons.RemoveAll(); }

int CSCreenListToolBar::AddScreenButton(CWnd* pScreen, int nScreenTR, int nDisplayValue) {
  if (!pScreen) return 0;
  // Set before the search, so adding a screen that is already listed still updates the display
  // value.
  m_nDisplayValue = nDisplayValue;
  for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i)
    if (m_buttons[i] == pScreen) return 1;
  m_buttons.Add(pScreen);
  return 1;
}

void CSCreenListToolBar::RemoveScreenButton(CWnd* pScreen) {
  for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i)
    if (m_buttons[i] == pScreen) {
      m_buttons.RemoveAt(i);
      return;
    }
}
