// The studio's requests to the terminal.
#include "app/terminallink.h"

#include "app/settings.h"
#include "app/studioids.h"
#include "platform/afxwin.h"
#include "platform/winprocess.h"
#include "platform/winprofile.h"

namespace autostudio {

// Finds the terminal's window and sends it requests as WM_COPYDATA. SendToParent supplies the link
// settings file and the main window, and SendToParentWith reads the class and request code, finds
// the window and waits for its answer. A window counts only if its owning process passes
// IsSystemProcess, so another program's window of the same class is passed over.
HWND FindTerminalWindow(LPCSTR lpszClass) {
  if (lpszClass == nullptr || *lpszClass == '\0') return nullptr;
  // Of the windows of that class, the first one a program of the system owns.
  for (HWND hWnd = ::FindWindowExA(nullptr, nullptr, lpszClass, nullptr); hWnd != nullptr;
       hWnd = ::FindWindowExA(nullptr, hWnd, lpszClass, nullptr)) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (pid != 0 && IsSystemProcess(pid)) return hWnd;
  }
  return nullptr;
}

int SendToParentWith(LPCSTR lpszSettingsFile, HWND hStudio, LPCSTR lpszRequest, int cbData, LPVOID lpData) {
  char parentClass[256] = {};
  ::GetPrivateProfileStringA("IPC", "ParentClass", "", parentClass, sizeof parentClass, lpszSettingsFile);
  // A request name the section does not hold gives code 0, and the message is still sent with it.
  const int nCode = static_cast<int>(::GetPrivateProfileIntA("IPC", lpszRequest, 0, lpszSettingsFile));
  if (parentClass[0] == '\0') return 0;
  HWND hTerminal = FindTerminalWindow(parentClass);
  if (hTerminal == nullptr) {
    AfxMessageBox(IDS_NO_TERMINAL, MB_OK);
    return 0;
  }
  // A size of 0 or less sends no data: -1 becomes size 0 with a null pointer, whatever lpData
  // holds.
  COPYDATASTRUCT cds{static_cast<ULONG_PTR>(nCode), static_cast<DWORD>(cbData > 0 ? cbData : 0),
                     cbData > 0 ? lpData : nullptr};
  // SendMessage returns only after the terminal has handled the message, so cds and the caller's
  // data need to live no longer than this call.
  return static_cast<int>(::SendMessage(hTerminal, WM_COPYDATA, reinterpret_cast<WPARAM>(hStudio),
                                        reinterpret_cast<LPARAM>(&cds)));
}

int SendToParent(LPCSTR lpszRequest, int cbData, LPVOID lpData) {
  CWnd* pMain = AfxGetMainWnd();
  return SendToParentWith(kLinkSettings, pMain != nullptr ? pMain->GetSafeHwnd() : nullptr, lpszRequest, cbData,
                          lpData);
}

}  // namespace autostudio
