#pragma once
// The terminal program's shared declarations: the application object, the main frame and
// the names every part of the program uses.
#include "platform/afx.h"
#include "platform/afxwin.h"
#include "platform/afxext.h"

// kCredentialMask and the one-time credential file shared with the launcher.
#include "basekit/restartcredentials.h"
// kTerminalWndClass and kLauncherWndClass.
#include "basekit/programwindows.h"

// terminalcore is a static library linked into the program and its tests: nothing to
// export, the macro marks what other parts of the program may call.
#define TERMINAL_API
// What the program exports to the libraries it loads (the roads' library of the end-to-end
// tests, core/diagnostics/road_hooks.h): the few functions they call, nothing else.
#define TERMINAL_EXPORT PLATFORM_EXPORT

// The resource id of the main frame (menu, icon, document template).
inline constexpr UINT IDR_TERMINAL_MAINFRAME = 6039;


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
