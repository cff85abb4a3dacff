// The "MDIClient" window class and the default procedures of MDI frames and children.
#include <cmath>
#include <mutex>
#include <vector>

#include "afximpl.h"

namespace {

const char kStateProp[] = "PlatformMDIClientState";

struct ClientState {
  UINT idFirstChild = AFX_IDM_FIRST_MDICHILD;
  HWND hwndActive = nullptr;
  BOOL maximized = FALSE;
};

ClientState* State(HWND hClient) { return static_cast<ClientState*>(::GetProp(hClient, kStateProp)); }

bool IsMDIChild(HWND hWnd) { return (::GetWindowLong(hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0; }

// The client's MDI children, top of the z-order first.
std::vector<HWND> Children(HWND hClient, bool visibleOnly = false) {
  std::vector<HWND> out;
  for (HWND h = ::GetTopWindow(hClient); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (!IsMDIChild(h)) continue;
    if (visibleOnly && !::IsWindowVisible(h)) continue;
    out.push_back(h);
  }
  return out;
}

void Activate(HWND hClient, HWND hChild) {
  ClientState* st = State(hClient);
  if (!st) return;
  HWND old = st->hwndActive;
  if (old == hChild) {
    if (hChild) ::SetWindowPos(hChild, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return;
  }
  st->hwndActive = hChild;
  if (old && ::IsWindow(old)) {
    ::SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    ::SendMessage(old, WM_MDIACTIVATE, (WPARAM)old, (LPARAM)hChild);
  }
  if (hChild) {
    if (st->maximized && old && ::IsWindow(old)) {
      ::ShowWindow(old, SW_RESTORE);
      ::ShowWindow(hChild, SW_MAXIMIZE);
    }
    ::SetWindowPos(hChild, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::SendMessage(hChild, WM_NCACTIVATE, TRUE, 0);
    ::SendMessage(hChild, WM_MDIACTIVATE, (WPARAM)old, (LPARAM)hChild);
    HWND focus = ::GetFocus();
    if (::GetActiveWindow() == ::GetParent(hClient) && (!focus || !::IsChild(hChild, focus))) ::SetFocus(hChild);
  }
}

LRESULT CALLBACK MDIClientProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: {
      auto* st = new ClientState;
      auto* cs = reinterpret_cast<LPCREATESTRUCT>(lParam);
      if (cs && cs->lpCreateParams) {
        auto* ccs = static_cast<LPCLIENTCREATESTRUCT>(cs->lpCreateParams);
        if (ccs->idFirstChild) st->idFirstChild = ccs->idFirstChild;
      }
      ::SetProp(hWnd, kStateProp, st);
      break;
    }
    case WM_NCDESTROY: {
      delete State(hWnd);
      ::RemoveProp(hWnd, kStateProp);
      break;
    }
    case WM_MDICREATE: {
      auto* mcs = reinterpret_cast<LPMDICREATESTRUCT>(lParam);
      if (!mcs) return 0;
      ClientState* st = State(hWnd);
      RECT rc;
      ::GetClientRect(hWnd, &rc);
      size_t n = Children(hWnd).size();
      int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
      int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
      if (x == CW_USEDEFAULT) {
        x = (int)(n % 8) * step;
        y = (int)(n % 8) * step;
      }
      if (cx == CW_USEDEFAULT) {
        cx = (rc.right - rc.left) * 3 / 4;
        cy = (rc.bottom - rc.top) * 3 / 4;
      }
      DWORD style = mcs->style | WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU;
      HWND hChild = ::CreateWindowEx(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, style & ~WS_VISIBLE, x, y, cx, cy,
                                     hWnd, (HMENU)(UINT_PTR)(st->idFirstChild + n), (HINSTANCE)mcs->hOwner, mcs);
      if (!hChild) return 0;
      if (style & WS_MAXIMIZE) {
        st->maximized = TRUE;
        ::ShowWindow(hChild, SW_MAXIMIZE);
      }
      if (style & WS_VISIBLE) {
        ::ShowWindow(hChild, SW_SHOW);
        Activate(hWnd, hChild);
      }
      return (LRESULT)hChild;
    }
    case WM_MDIDESTROY: {
      HWND hChild = (HWND)wParam;
      ClientState* st = State(hWnd);
      if (!hChild || !::IsWindow(hChild)) return 0;
      if (st && st->hwndActive == hChild) {
        HWND next = nullptr;
        for (HWND h : Children(hWnd, true))
          if (h != hChild) {
            next = h;
            break;
          }
        Activate(hWnd, next);
        if (!next) st->maximized = FALSE;
      }
      ::DestroyWindow(hChild);
      return 0;
    }
    case WM_MDIACTIVATE:
      if (::IsWindow((HWND)wParam) && ::GetParent((HWND)wParam) == hWnd) Activate(hWnd, (HWND)wParam);
      return 0;
    case WM_MDIGETACTIVE: {
      ClientState* st = State(hWnd);
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = st && st->hwndActive ? st->maximized : FALSE;
      return st ? (LRESULT)st->hwndActive : 0;
    }
    case WM_MDINEXT: {
      std::vector<HWND> kids = Children(hWnd, true);
      if (kids.size() < 2) return 0;
      HWND current = wParam ? (HWND)wParam : (State(hWnd) ? State(hWnd)->hwndActive : nullptr);
      if (!lParam) {
        // Next: the current one goes to the bottom, the one under it comes up.
        HWND next = kids[1];
        if (current != kids[0]) next = kids[0];
        if (current) ::SetWindowPos(current, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Activate(hWnd, next);
      } else {
        Activate(hWnd, kids.back());
      }
      return 0;
    }
    case WM_MDIMAXIMIZE: {
      HWND hChild = (HWND)wParam;
      if (!hChild) return 0;
      if (ClientState* st = State(hWnd)) st->maximized = TRUE;
      ::ShowWindow(hChild, SW_MAXIMIZE);
      Activate(hWnd, hChild);
      return 0;
    }
    case WM_MDIRESTORE: {
      HWND hChild = (HWND)wParam;
      if (!hChild) return 0;
      if (ClientState* st = State(hWnd)) st->maximized = FALSE;
      ::ShowWindow(hChild, SW_RESTORE);
      return 0;
    }
    case WM_MDITILE:
      if (ClientState* st = State(hWnd); st && st->maximized && st->hwndActive) {
        ::ShowWindow(st->hwndActive, SW_RESTORE);
        st->maximized = FALSE;
      }
      return ::TileWindows(hWnd, (UINT)wParam, nullptr, 0, nullptr);
    case WM_MDICASCADE:
      if (ClientState* st = State(hWnd); st && st->maximized && st->hwndActive) {
        ::ShowWindow(st->hwndActive, SW_RESTORE);
        st->maximized = FALSE;
      }
      return ::CascadeWindows(hWnd, (UINT)wParam, nullptr, 0, nullptr);
    case WM_MDIICONARRANGE:
      return 0;
    case WM_MDISETMENU:
    case WM_MDIREFRESHMENU:
      return (LRESULT)::GetMenu(::GetParent(hWnd));
    case WM_SIZE: {
      ClientState* st = State(hWnd);
      if (st && st->maximized && st->hwndActive) {
        RECT rc{0, 0, (short)LOWORD(lParam), (short)HIWORD(lParam)};
        ::AdjustWindowRectEx(&rc, (DWORD)::GetWindowLong(st->hwndActive, GWL_STYLE), FALSE,
                             (DWORD)::GetWindowLong(st->hwndActive, GWL_EXSTYLE));
        ::SetWindowPos(st->hwndActive, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    }
    case WM_SETFOCUS:
      if (ClientState* st = State(hWnd); st && st->hwndActive) ::SetFocus(st->hwndActive);
      return 0;
    default:
      break;
  }
  return ::DefWindowProc(hWnd, msg, wParam, lParam);
}

// The windows to arrange: the given ones, or the visible, not minimised children.
std::vector<HWND> Arrangeable(HWND parent, UINT how, UINT count, const HWND* kids) {
  std::vector<HWND> out;
  if (kids && count) {
    out.assign(kids, kids + count);
  } else {
    for (HWND h = ::GetTopWindow(parent); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
      if (!::IsWindowVisible(h) || ::IsIconic(h)) continue;
      if (parent && !IsMDIChild(h)) continue;
      if ((how & MDITILE_SKIPDISABLED) && !::IsWindowEnabled(h)) continue;
      out.push_back(h);
    }
  }
  return out;
}

RECT ArrangeArea(HWND parent, const RECT* rect) {
  RECT rc;
  if (rect) {
    rc = *rect;
  } else if (parent) {
    ::GetClientRect(parent, &rc);
  } else {
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rc, 0);
  }
  return rc;
}

}  // namespace

void WINAPI RegisterMDIClientClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = MDIClientProc;
    wc.lpszClassName = "MDIClient";
    wc.style = CS_GLOBALCLASS;
    wc.hbrBackground = (HBRUSH)(UINT_PTR)(12 + 1);  // COLOR_APPWORKSPACE + 1
    ::RegisterClass(&wc);
  });
}

WORD WINAPI TileWindows(HWND parent, UINT how, const RECT* rect, UINT count, const HWND* kids) {
  std::vector<HWND> wins = Arrangeable(parent, how, count, kids);
  if (wins.empty()) return 0;
  RECT rc = ArrangeArea(parent, rect);
  int n = (int)wins.size();
  // Vertical tiling puts the windows side by side in columns, horizontal tiling in rows.
  int lines = n <= 3 ? n : (int)std::ceil(std::sqrt((double)n));
  int width = rc.right - rc.left, height = rc.bottom - rc.top;
  int i = 0;
  for (int line = 0; line < lines; ++line) {
    int inLine = n / lines + (line >= lines - n % lines ? 1 : 0);
    for (int k = 0; k < inLine; ++k, ++i) {
      int x, y, cx, cy;
      if (how & MDITILE_HORIZONTAL) {
        y = rc.top + height * line / lines;
        cy = rc.top + height * (line + 1) / lines - y;
        x = rc.left + width * k / inLine;
        cx = rc.left + width * (k + 1) / inLine - x;
      } else {
        x = rc.left + width * line / lines;
        cx = rc.left + width * (line + 1) / lines - x;
        y = rc.top + height * k / inLine;
        cy = rc.top + height * (k + 1) / inLine - y;
      }
      if (::IsZoomed(wins[i])) ::ShowWindow(wins[i], SW_RESTORE);
      ::SetWindowPos(wins[i], nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  return (WORD)n;
}

WORD WINAPI CascadeWindows(HWND parent, UINT how, const RECT* rect, UINT count, const HWND* kids) {
  std::vector<HWND> wins = Arrangeable(parent, how, count, kids);
  if (wins.empty()) return 0;
  RECT rc = ArrangeArea(parent, rect);
  int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
  int n = (int)wins.size();
  int cx = (rc.right - rc.left) * 3 / 4, cy = (rc.bottom - rc.top) * 3 / 4;
  // The bottom window first, so the top one ends at the last (frontmost) place.
  for (int i = 0; i < n; ++i) {
    HWND h = wins[n - 1 - i];
    if (::IsZoomed(h)) ::ShowWindow(h, SW_RESTORE);
    ::SetWindowPos(h, nullptr, rc.left + i * step, rc.top + i * step, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return (WORD)n;
}

LRESULT WINAPI DefFrameProc(HWND hwnd, HWND mdiClient, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFOCUS:
      if (mdiClient) ::SetFocus(mdiClient);
      return 0;
    case WM_SIZE:
      if (mdiClient) {
        RECT rc;
        ::GetClientRect(hwnd, &rc);
        ::MoveWindow(mdiClient, 0, 0, rc.right, rc.bottom, TRUE);
      }
      return 0;
    case WM_COMMAND:
      if (mdiClient) {
        ClientState* st = State(mdiClient);
        UINT id = LOWORD(wParam);
        if (st && id >= st->idFirstChild) {
          for (HWND h : Children(mdiClient))
            if ((UINT)::GetDlgCtrlID(h) == id) {
              Activate(mdiClient, h);
              return 0;
            }
        }
      }
      break;
    case WM_NCACTIVATE:
      if (mdiClient)
        if (ClientState* st = State(mdiClient); st && st->hwndActive)
          ::SendMessage(st->hwndActive, WM_NCACTIVATE, wParam, 0);
      break;
    default:
      break;
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT WINAPI DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND client = ::GetParent(hwnd);
  switch (msg) {
    case WM_CHILDACTIVATE:
    case WM_SETFOCUS:
      if (client && State(client) && State(client)->hwndActive != hwnd) Activate(client, hwnd);
      break;
    case WM_CLOSE:
      if (client) ::SendMessage(client, WM_MDIDESTROY, (WPARAM)hwnd, 0);
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
          ::SendMessage(client, WM_MDIMAXIMIZE, (WPARAM)hwnd, 0);
          return 0;
        case SC_RESTORE:
          ::SendMessage(client, WM_MDIRESTORE, (WPARAM)hwnd, 0);
          return 0;
        case SC_NEXTWINDOW:
          ::SendMessage(client, WM_MDINEXT, 0, 0);
          return 0;
        case SC_PREVWINDOW:
          ::SendMessage(client, WM_MDINEXT, 0, 1);
          return 0;
        case SC_CLOSE:
          ::SendMessage(hwnd, WM_CLOSE, 0, 0);
          return 0;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND WINAPI CreateMDIWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                            HWND parent, HINSTANCE instance, LPARAM lParam) {
  MDICREATESTRUCT mcs{className, windowName, instance, x, y, width, height, style, lParam};
  return (HWND)::SendMessage(parent, WM_MDICREATE, 0, (LPARAM)&mcs);
}

BOOL WINAPI TranslateMDISysAccel(HWND mdiClient, LPMSG msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  if (!(::GetKeyState(VK_CONTROL) & 0x8000)) return FALSE;
  ClientState* st = State(mdiClient);
  if (!st || !st->hwndActive) return FALSE;
  if (msg->wParam == VK_F4) {
    ::SendMessage(st->hwndActive, WM_SYSCOMMAND, SC_CLOSE, 0);
    return TRUE;
  }
  if (msg->wParam == VK_F6 || msg->wParam == VK_TAB) {
    ::SendMessage(mdiClient, WM_MDINEXT, 0, (::GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0);
    return TRUE;
  }
  return FALSE;
}
