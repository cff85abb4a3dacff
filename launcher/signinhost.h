#pragma once
// What the sign-in dialog needs of the hidden frame that runs it.
#include <string>

#include "basekit/window_messages.h"
#include "platform/afxwin.h"

class ISignInHost {
 public:
  virtual ~ISignInHost() = default;

  // The language letter of the launcher ('K', 'E', 'C', 'J').
  virtual char GetLanguageLetter() const = 0;
  // Credentials carried over a restart (field 1 of the restart line names a one-time file
  // that is read once and deleted). FALSE when there are none.
  virtual BOOL TakeRestartCredentials(CString& rUserID, CString& rPassword) = 0;
  // Field 2 of the restart line: empty, or "a/b/".
  virtual CString GetRestartReason() const = 0;
  // Credentials given for an unattended sign-in (the demo's headless mode). FALSE when
  // the sign-in is interactive.
  virtual BOOL TakeAutoSignIn(CString& rUserID, CString& rPassword) = 0;
  // Clears the reconnect mark and deletes AutoReconnect.log when the mark was set.
  virtual void ClearReconnectMark() = 0;
  // The scrambled sign-in answer to hand to the terminal, with its key.
  virtual void SetHandOver(const std::string& block, LONG lKey) = 0;
  // The outcome of a finished sign-in and update, before the dialog ends with IDOK.
  virtual void SetSignInResult(const CString& strUserID, const CString& strPassword, BOOL bUpdateFlag,
                               BOOL bLanguageFlag) = 0;
};
