// Accelerator tables: resources, creation and copies, TranslateAccelerator.
#include <map>
#include <mutex>
#include <vector>

#include "menu_internal.h"
#include "platform/winkernel.h"
#include "resources_internal.h"

namespace platform::res {
namespace {

// Accelerator tables live as vectors in one map, keyed by handles made from a counter; both are
// shared and guarded by one mutex. LoadAccelerators and CreateAcceleratorTable end in NewTable,
// while readers use TableOf, which hands out a copy. TranslateAccelerator matches a key message
// against such a copy, looks the command up in the window's menu and then in its system menu, lets
// the menu handlers refresh the item, and sends the command. The table lock is not held during
// those sends, so a handler may itself create or destroy tables.
std::mutex& AccelLock() {
  static std::mutex m;
  return m;
}
std::map<uintptr_t, std::vector<ACCEL>>& Tables() {
  static std::map<uintptr_t, std::vector<ACCEL>> t;
  return t;
}
// Raised before use under the lock, so the first handle is 0x00C00001 and a destroyed table's
// number does not come straight back.
uintptr_t g_nextAccel = 0x00C00000;

HACCEL NewTable(std::vector<ACCEL> entries) {
  std::lock_guard<std::mutex> g(AccelLock());
  uintptr_t h = ++g_nextAccel;
  Tables()[h] = std::move(entries);
  return reinterpret_cast<HACCEL>(h);
}

bool TableOf(HACCEL table, std::vector<ACCEL>* out) {
  std::lock_guard<std::mutex> g(AccelLock());
  auto it = Tables().find(reinterpret_cast<uintptr_t>(table));
  if (it == Tables().end()) return false;
  *out = it->second;
  return true;
}

// The menu item of a command in the window's menu (bar or system menu): its enabled state
// and the pop-up that holds it.
bool MenuCommand(HMENU menu, UINT cmd, bool* enabled, HMENU* popup, int* popupIndex, int depth = 0) {
  Menu* m = MenuOf(menu);
  // The depth limit ends the recursion if a menu contains itself.
  if (!m || depth > 16) return false;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    if (it.sub) {
      if (MenuCommand(it.sub, cmd, enabled, popup, popupIndex, depth + 1)) {
        // The innermost call fills this first and outer levels leave it alone. For File > Recent >
        // item, popup is Recent and popupIndex its place within File; an item directly in the
        // searched menu leaves popup null.
        if (!*popup) {
          *popup = it.sub;
          *popupIndex = static_cast<int>(i);
        }
        return true;
      }
    } else if (it.id == cmd && !(it.type & MFT_SEPARATOR)) {
      *enabled = !(it.state & (MF_GRAYED | MF_DISABLED));
      return true;
    }
  }
  return false;
}

}  // namespace
}  // namespace platform::res

using namespace platform::res;

HACCEL WINAPI LoadAccelerators(HINSTANCE instance, LPCSTR name) {
  const unsigned char* p;
  size_t size;
  if (!ResourceBytes(instance, name, RT_ACCELERATOR, &p, &size)) return nullptr;
  std::vector<ACCEL> entries;
  // An entry takes 8 bytes, of which the last two are skipped. A shorter tail is ignored, so 20
  // bytes give at most two entries.
  for (size_t off = 0; off + 8 <= size; off += 8) {
    ACCEL a;
    WORD flags = static_cast<WORD>(p[off] | (p[off + 1] << 8));
    a.fVirt = static_cast<BYTE>(flags & 0x7F);
    a.key = static_cast<WORD>(p[off + 2] | (p[off + 3] << 8));
    a.cmd = static_cast<WORD>(p[off + 4] | (p[off + 5] << 8));
    entries.push_back(a);
    // Bit 0x80 marks the last entry; the mask above keeps it out of fVirt.
    if (flags & 0x80) break;
  }
  if (entries.empty()) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return NewTable(std::move(entries));
}

HACCEL WINAPI CreateAcceleratorTable(LPACCEL entries, int count) {
  if (!entries || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return NewTable(std::vector<ACCEL>(entries, entries + count));
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL table) {
  std::lock_guard<std::mutex> g(AccelLock());
  return Tables().erase(reinterpret_cast<uintptr_t>(table)) ? TRUE : FALSE;
}

int WINAPI CopyAcceleratorTable(HACCEL table, LPACCEL entries, int count) {
  std::vector<ACCEL> t;
  if (!TableOf(table, &t)) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return 0;
  }
  // A null buffer asks for the number of entries.
  if (!entries) return static_cast<int>(t.size());
  int n = std::min(count, static_cast<int>(t.size()));
  for (int i = 0; i < n; ++i) entries[i] = t[static_cast<size_t>(i)];
  return n;
}

int WINAPI TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg) {
  if (!msg || !IsWindow(hwnd)) return 0;
  UINT m = msg->message;
  bool virt = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
  bool chr = m == WM_CHAR || m == WM_SYSCHAR;
  if (!virt && !chr) return 0;
  std::vector<ACCEL> t;
  if (!TableOf(table, &t)) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return 0;
  }
  bool shift = GetKeyState(VK_SHIFT) & 0x8000;
  bool ctrl = GetKeyState(VK_CONTROL) & 0x8000;
  bool alt = (msg->lParam & 0x20000000) != 0 || (GetKeyState(VK_MENU) & 0x8000);
  const ACCEL* hit = nullptr;
  for (const ACCEL& a : t) {
    if (virt && (a.fVirt & FVIRTKEY)) {
      if (a.key != (msg->wParam & 0xFFFF)) continue;
      // Modifiers must match exactly: a Ctrl+S entry does not fire on Ctrl+Shift+S.
      if (bool(a.fVirt & FSHIFT) != shift || bool(a.fVirt & FCONTROL) != ctrl || bool(a.fVirt & FALT) != alt) continue;
      hit = &a;
      break;
    }
    if (chr && !(a.fVirt & FVIRTKEY)) {
      if (a.key != (msg->wParam & 0xFFFF)) continue;
      // Shift and Ctrl are not compared here, as the character already reflects them.
      if (bool(a.fVirt & FALT) != (m == WM_SYSCHAR)) continue;
      hit = &a;
      break;
    }
  }
  if (!hit) return 0;
  UINT cmd = hit->cmd;
  // For a child window GetMenu gives the control id, not a menu.
  HMENU menu = (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) ? nullptr : GetMenu(hwnd);
  bool enabled = true, found = false, system = false;
  HMENU popup = nullptr;
  int popupIndex = 0;
  {
    MenuGuard g(MenuLock());
    if (menu) found = MenuCommand(menu, cmd, &enabled, &popup, &popupIndex);
    if (!found) {
      HMENU sys = GetSystemMenu(hwnd, FALSE);
      if (sys && MenuCommand(sys, cmd, &enabled, &popup, &popupIndex)) {
        found = true;
        system = true;
        popup = sys;
        popupIndex = 0;
      }
    }
  }
  if (found && !(hit->fVirt & FNOINVERT) && GetCapture() == nullptr) {
    SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(system ? popup : menu), 0);
    if (popup) SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(popupIndex, system));
    // The handlers may have changed the item's state.
    MenuGuard g(MenuLock());
    HMENU p2 = nullptr;
    int i2 = 0;
    // If the handlers removed the item, enabled keeps its earlier value.
    MenuCommand(system ? popup : menu, cmd, &enabled, &p2, &i2);
  }
  // A disabled command still counts as handled, so the key is swallowed without a command being
  // sent.
  if (found && !enabled) return 1;
  if (system) SendMessage(hwnd, WM_SYSCOMMAND, cmd, 0);
  else SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
  return 1;
}
