// Registration of the control classes and the helpers they share.
#include <cstring>

#include "ctl_internal.h"
#include "platform/commctrl.h"
#include "platform/wingdi.h"

namespace platform::ctl {

// Registers window classes with room for a state pointer and carries messages from a control to
// its parent. The two NotifyParent overloads send WM_COMMAND or WM_NOTIFY synchronously, so the
// parent's handler has finished before they return. ControlColor takes the same route to the
// parent to get a brush.
ATOM RegisterControlClass(const char* name, WNDPROC proc, UINT style, int extraBytes, LPCSTR cursor,
                          HBRUSH background) {
  WNDCLASSEX wc;
  std::memset(&wc, 0, sizeof wc);
  wc.cbSize = sizeof wc;
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  // The state pointer's slot is counted first: with extraBytes 4 in a 64-bit build this gives 8 +
  // 4 = 12 bytes.
  wc.cbWndExtra = static_cast<int>(sizeof(LONG_PTR)) + extraBytes;
  wc.hCursor = cursor ? LoadCursor(nullptr, cursor) : nullptr;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return RegisterClassEx(&wc);
}

ControlClassRegistrar::ControlClassRegistrar(void (*fn)()) { fn(); }

void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  int id = GetDlgCtrlID(control);
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

LRESULT NotifyParent(HWND control, NMHDR* hdr, UINT code) {
  HWND parent = GetParent(control);
  hdr->hwndFrom = control;
  hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
  hdr->code = code;
  // hdr is already filled here, so the caller can read it even when there is no parent to receive
  // it.
  if (!parent) return 0;
  return SendMessage(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

HBRUSH ControlColor(HWND control, HDC dc, UINT ctlColorMessage) {
  HWND parent = GetParent(control);
  LRESULT r = 0;
  if (parent) r = SendMessage(parent, ctlColorMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
  // Zero also covers a control without a parent, whose own handle then goes to DefWindowProc.
  if (!r) r = DefWindowProc(parent ? parent : control, ctlColorMessage, reinterpret_cast<WPARAM>(dc),
                            reinterpret_cast<LPARAM>(control));
  return reinterpret_cast<HBRUSH>(r);
}

}  // namespace platform::ctl

// Every class is registered when the library loads; these remain for programs that call them.
void WINAPI InitCommonControls() {}
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) { return init != nullptr; }
