#pragma once
// Menu-bar entries built from the menu tables: the button control of one entry, and the
// user's own choice of which screens the menu shows.
#include "terminal.h"
#include "toolkitpro_frame.h"

// A button of the menu bar or of one of its pop-ups, bound to a screen number (64000 + n
// for a dialog entry). A click asks the main window to add the number to the recent
// screens (request 18, kind 1) and then sends WM_TIV_OPEN_SCREEN to the target window. A
// clone has no target and opens nothing.
class TERMINAL_API CMenuButton : public CXTPControlButton {
  DECLARE_DYNCREATE(CMenuButton)
 public:
  explicit CMenuButton(int nScreenNumber = 0, char cKind = 'N', CWnd* pTarget = nullptr);
  ~CMenuButton() override;

  void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  void OnLButtonUp(CPoint point) override;
  CXTPControl* Clone(BOOL bRecursive = FALSE) override;
  // Closes the pop-ups; the screen opens through the click.
  void OnExecute() override;

  int GetScreenNumber() const { return m_nScreenNumber; }
  int GetCommandID() const { return m_nScreenNumber; }
  // The menu-kind letter the button was made for ('N', 'W', 'M' for made user screens).
  char GetKindLetter() const { return m_cKind; }
  void SetKindLetter(char cKind) { m_cKind = cKind; }
  CWnd* GetTarget() const { return m_pTarget; }

 protected:
  // The request and the opening, when enabled, with a target and a number.
  void RunAction();

  int m_nScreenNumber;
  char m_cKind;
  CWnd* m_pTarget;
};

// The menu bar's question: IsUserMenuEntryShown (bars/settings/pages/user_menu_list.h).
TERMINAL_API int IsUserMenuVisible(char cKind, LPCSTR lpszName, LPCSTR lpszNumber);
