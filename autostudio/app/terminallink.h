#pragma once
// Requests to the terminal: WM_COPYDATA to the top-level window of class [IPC] ParentClass
// of .\autostudio.ipc, with the code under the request's name in the same section.
#include "platform/afx.h"
#include "platform/winuser.h"

namespace autostudio {

// Sends one request and returns the terminal's answer. 0 without a message when no
// ParentClass is set; 0 after string 60031 when no window of the class belongs to one of
// the system's programs. wParam is the studio's main window, by which the terminal checks
// the sender and finds the window to answer.
int SendToParent(LPCSTR lpszRequest, int cbData = 0, LPVOID lpData = nullptr);

// The same against another settings file and main window (tests).
int SendToParentWith(LPCSTR lpszSettingsFile, HWND hStudio, LPCSTR lpszRequest, int cbData, LPVOID lpData);

// The terminal's window of the class, when a system program owns it; else null.
HWND FindTerminalWindow(LPCSTR lpszClass);

}  // namespace autostudio
