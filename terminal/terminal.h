#pragma once
// The terminal program's shared declarations: the application object, the main frame and
// the names every part of the program uses.
#include "platform/afx.h"
#include "platform/afxwin.h"
#include "platform/afxext.h"

// terminalcore is a static library linked into the program and its tests: nothing to
// export, the macro marks what other parts of the program may call.
#define TERMINAL_API

// The window classes of the terminal and of the launcher that starts it.
inline constexpr const char kTerminalWndClass[] = "terminal2010";
inline constexpr const char kLauncherWndClass[] = "launcher2010";

// The resource id of the main frame (menu, icon, document template).
inline constexpr UINT IDR_TERMINAL_MAINFRAME = 6039;

// The one-byte exclusive-or mask of the credential texts in the launcher's command lines;
// the launcher reads the texts back with the same value.
inline constexpr unsigned char kCredentialMask = 0x5A;

// The interface through which the crash logger asks the application to close its
// connections before the process goes.
class CIFTivExceptionHandle {
 public:
  virtual void OnTivUnhandledException() = 0;

 protected:
  ~CIFTivExceptionHandle() = default;
};

// The handler the crash logger calls (null: none registered).
TERMINAL_API void SetTivExceptionHandler(CIFTivExceptionHandle* pHandler);
TERMINAL_API CIFTivExceptionHandle* GetTivExceptionHandler();

class CTivMain_ChinaApp;
class CMainFrame;

// The application object (null before it is constructed) and its main frame (null before
// it is created).
TERMINAL_API CTivMain_ChinaApp* TerminalApp();
TERMINAL_API CMainFrame* TerminalMainFrame();
