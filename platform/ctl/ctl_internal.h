#pragma once
// Shared by the control classes of platform_ctl.
#include "platform/commctrl.h"
#include "platform/winuser.h"


namespace platform::ctl {

// Registers a system control class as a global class of the process. Every control keeps
// a pointer to its state in the first pointer-sized slot of its window extra bytes
// (GetWindowLongPtr(hwnd, 0)); extraBytes is added after that slot, so GWLP_USERDATA stays
// free for the program.
ATOM RegisterControlClass(const char* name, WNDPROC proc, UINT style, int extraBytes, LPCSTR cursor,
                          HBRUSH background);

// Runs fn once when the library loads; a control file registers its classes with one
// static ControlClassRegistrar.
struct ControlClassRegistrar {
  explicit ControlClassRegistrar(void (*fn)());
};

template <typename State>
State* StateOf(HWND hwnd) {
  return reinterpret_cast<State*>(GetWindowLongPtr(hwnd, 0));
}
inline void SetState(HWND hwnd, void* state) { SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(state)); }

// Sends a WM_COMMAND notification of a standard control to its parent.
void NotifyParent(HWND control, WORD code);
// Sends a WM_NOTIFY with hdr filled from the control (hwndFrom, idFrom, code) to its parent.
LRESULT NotifyParent(HWND control, NMHDR* hdr, UINT code);
// Asks the parent for the brush and colours of a WM_CTLCOLOR* message; falls back to
// DefWindowProc's answer when the parent gives none.
HBRUSH ControlColor(HWND control, HDC dc, UINT ctlColorMessage);

}  // namespace platform::ctl
