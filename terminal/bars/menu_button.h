#pragma once
// Menu-bar entries built from the menu tables: the button control of one entry, and the
// user's own choice of which screens the menu shows.
#include "terminal.h"
#include "toolkitpro_frame.h"

// A command button of the menu bar or of one of its pop-ups (icon and caption unless set
// otherwise). Its control id groups the entries a build made; running it sends its own
// command id to the frame.
class TERMINAL_API CMenuButton : public CXTPControlButton {
  DECLARE_DYNCREATE(CMenuButton)
 public:
  explicit CMenuButton(int nCommandID = 0);
  ~CMenuButton() override;

  int GetCommandID() const { return m_nCommandID; }
  void SetCommandID(int nCommandID) { m_nCommandID = nCommandID; }
  void OnExecute() override;
  void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
  // The menu-kind letter the button was made for ('N', 'W', 'M' for made user screens).
  char GetKindLetter() const { return m_cKind; }
  void SetKindLetter(char cKind) { m_cKind = cKind; }

 protected:
  int m_nCommandID = 0;
  char m_cKind = 'N';
};

// 1 for a pop-up start ('P'); any other entry is visible unless section "Screen" of
// ".\SysFiles\User\Usermenulist.ini" gives its number a value of 0 or less.
TERMINAL_API int IsUserMenuVisible(char cKind, LPCSTR lpszName, LPCSTR lpszNumber);
