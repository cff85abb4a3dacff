// Menus on screen: pop-up menu windows, their layout and drawing, the tracking loop of
// TrackPopupMenu(Ex) and of menu bars (keyboard and mouse), the menu messages.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "menu_internal.h"
#include "platform/detail/win.h"
#include "platform/wingdi.h"
#include "platform/winkernel.h"

namespace platform::res {

namespace {

constexpr int kBorder = 3;
constexpr int kCheckWidth = 18;
constexpr int kArrowWidth = 16;
constexpr int kSeparatorHeight = 8;
constexpr UINT kMenuBarGap = 12;

HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

struct Level {
  HMENU menu = nullptr;
  HWND wnd = nullptr;
  int sel = -1;
};

struct Tracking {
  HWND owner = nullptr;
  UINT flags = 0;
  bool notify = true;
  std::vector<Level> levels;
  bool done = false;
  bool chose = false;
  UINT chosen = 0;
  bool chosenSystem = false;
  // Menu bar tracking.
  HWND bar = nullptr;
  HMENU barMenu = nullptr;
  int barIndex = -1;
  int switchTo = -1;  // bar item to open next
  POINT downAt{-10000, -10000};
};
thread_local Tracking* t_track = nullptr;

std::pair<std::string, std::string> SplitTab(const std::string& s) {
  size_t tab = s.find('\t');
  if (tab == std::string::npos) return {s, ""};
  return {s.substr(0, tab), s.substr(tab + 1)};
}

SIZE TextSize(HDC dc, const std::string& s) {
  SIZE sz{0, 0};
  std::string shown;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') shown += '&';
      else continue;
      ++i;
      continue;
    }
    shown += s[i];
  }
  if (!shown.empty()) GetTextExtentPoint32(dc, shown.c_str(), static_cast<int>(shown.size()), &sz);
  else {
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    sz.cy = tm.tmHeight;
  }
  return sz;
}

int MnemonicOf(const std::string& s) {
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '&') continue;
    if (s[i + 1] == '&') {
      ++i;
      continue;
    }
    return toupper(static_cast<unsigned char>(s[i + 1]));
  }
  return 0;
}

bool Selectable(const MenuItem& it) { return !(it.type & MFT_SEPARATOR); }
bool Enabled(const MenuItem& it) { return !(it.state & (MF_GRAYED | MF_DISABLED)); }

LRESULT CALLBACK MenuWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      auto menu = reinterpret_cast<HMENU>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
      int sel = -1;
      HWND owner = nullptr;
      if (t_track) {
        owner = t_track->owner;
        for (Level& l : t_track->levels)
          if (l.wnd == hwnd) sel = l.sel;
      }
      RECT rc;
      GetClientRect(hwnd, &rc);
      if (dc) DrawPopup(menu, owner, dc, rc, sel);
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterMenuClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = &MenuWndProc;
    wc.lpszClassName = "#32768";
    RegisterClassEx(&wc);
  });
}

void Notify(Tracking& t, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (t.notify && IsWindow(t.owner)) SendMessage(t.owner, msg, wParam, lParam);
}

void SendSelect(Tracking& t, HMENU menu, int index) {
  if (!t.notify) return;
  UINT id = 0, flags = 0;
  {
    MenuGuard g(MenuLock());
    Menu* m = MenuOf(menu);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
    const MenuItem& it = m->items[static_cast<size_t>(index)];
    flags = it.state | (it.type & (MFT_BITMAP | MFT_OWNERDRAW | MFT_SEPARATOR));
    if (m->system) flags |= MF_SYSMENU;
    if (it.sub) {
      flags |= MF_POPUP;
      id = static_cast<UINT>(index);
    } else {
      id = it.id;
    }
  }
  flags |= MF_HILITE;
  SendMessage(t.owner, WM_MENUSELECT, MAKEWPARAM(id, flags), reinterpret_cast<LPARAM>(menu));
}

void Repaint(const Level& l) {
  if (l.wnd) {
    InvalidateRect(l.wnd, nullptr, FALSE);
    UpdateWindow(l.wnd);
  }
}

void CloseFrom(Tracking& t, size_t level) {
  while (t.levels.size() > level) {
    Level l = t.levels.back();
    t.levels.pop_back();
    if (l.wnd) DestroyWindow(l.wnd);
    if (t.notify && IsWindow(t.owner))
      SendMessage(t.owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(l.menu), 0);
  }
}

// Opens a pop-up at a screen point (aligned by TPM flags), or beside the parent item.
bool OpenPopup(Tracking& t, HMENU menu, int x, int y, UINT flags, const RECT* exclude, WPARAM indexInParent,
               bool systemMenu) {
  Notify(t, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(indexInParent, systemMenu ? 1 : 0));
  {
    MenuGuard g(MenuLock());
    if (!MenuOf(menu)) return false;
  }
  SIZE size = LayoutPopup(menu, t.owner);
  if (flags & TPM_CENTERALIGN) x -= size.cx / 2;
  else if (flags & TPM_RIGHTALIGN) x -= size.cx;
  if (flags & TPM_VCENTERALIGN) y -= size.cy / 2;
  else if (flags & TPM_BOTTOMALIGN) y -= size.cy;
  MONITORINFO mi{sizeof mi};
  GetMonitorInfo(MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST), &mi);
  RECT area = mi.rcMonitor;
  if (x + size.cx > area.right) {
    if (exclude) x = exclude->left - size.cx;
    else x = area.right - size.cx;
  }
  if (y + size.cy > area.bottom) {
    if (exclude && exclude->top - size.cy >= area.top) y = exclude->bottom - size.cy;
    else y = area.bottom - size.cy;
  }
  x = std::max(x, static_cast<int>(area.left));
  y = std::max(y, static_cast<int>(area.top));
  RegisterMenuClass();
  HWND w = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, "#32768", "", WS_POPUP, x, y,
                          size.cx, size.cy, t.owner, nullptr, nullptr, nullptr);
  if (!w) return false;
  SetWindowLongPtr(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(menu));
  Level l;
  l.menu = menu;
  l.wnd = w;
  t.levels.push_back(l);
  SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  UpdateWindow(w);
  return true;
}

void Select(Tracking& t, size_t level, int index) {
  if (level >= t.levels.size()) return;
  Level& l = t.levels[level];
  if (l.sel == index) return;
  l.sel = index;
  Repaint(l);
  if (index >= 0) SendSelect(t, l.menu, index);
}

// Opens the sub-menu of the selected item of a level; true when one opened.
bool OpenSelected(Tracking& t, size_t level, bool selectFirst) {
  if (level >= t.levels.size()) return false;
  Level l = t.levels[level];
  HMENU sub = nullptr;
  RECT r{};
  bool system = false;
  {
    MenuGuard g(MenuLock());
    Menu* m = MenuOf(l.menu);
    if (!m || l.sel < 0 || l.sel >= static_cast<int>(m->items.size())) return false;
    const MenuItem& it = m->items[static_cast<size_t>(l.sel)];
    if (!it.sub || !Enabled(it)) return false;
    sub = it.sub;
    r = it.rect;
    system = m->system;
  }
  if (level + 1 < t.levels.size() && t.levels[level + 1].menu == sub) {
    if (selectFirst && t.levels[level + 1].sel < 0) {
      MenuGuard g(MenuLock());
      Menu* s = MenuOf(sub);
      for (size_t i = 0; s && i < s->items.size(); ++i)
        if (Selectable(s->items[i])) {
          t.levels[level + 1].sel = static_cast<int>(i);
          break;
        }
      Repaint(t.levels[level + 1]);
    }
    return true;
  }
  CloseFrom(t, level + 1);
  POINT tl{r.left, r.top}, br{r.right, r.bottom};
  ClientToScreen(l.wnd, &tl);
  ClientToScreen(l.wnd, &br);
  RECT ex{tl.x, tl.y, br.x, br.y};
  if (!OpenPopup(t, sub, br.x - kBorder, tl.y - kBorder, 0, &ex, static_cast<WPARAM>(l.sel), system)) return false;
  if (selectFirst) {
    MenuGuard g(MenuLock());
    Menu* s = MenuOf(sub);
    for (size_t i = 0; s && i < s->items.size(); ++i)
      if (Selectable(s->items[i])) {
        t.levels.back().sel = static_cast<int>(i);
        break;
      }
  }
  return true;
}

// The level and item under a screen point; false when outside every pop-up.
bool HitTest(Tracking& t, POINT pt, size_t* level, int* index) {
  for (size_t k = t.levels.size(); k-- > 0;) {
    Level& l = t.levels[k];
    RECT wr;
    if (!GetWindowRect(l.wnd, &wr) || !PtInRect(&wr, pt)) continue;
    POINT c = pt;
    ScreenToClient(l.wnd, &c);
    *level = k;
    *index = -1;
    MenuGuard g(MenuLock());
    Menu* m = MenuOf(l.menu);
    for (size_t i = 0; m && i < m->items.size(); ++i)
      if (PtInRect(&m->items[i].rect, c) && Selectable(m->items[i])) *index = static_cast<int>(i);
    return true;
  }
  return false;
}

int BarItemAt(HWND bar, HMENU menu, POINT screen) {
  RECT wr;
  GetWindowRect(bar, &wr);
  POINT p{screen.x - wr.left, screen.y - wr.top};
  MenuGuard g(MenuLock());
  Menu* m = MenuOf(menu);
  for (size_t i = 0; m && i < m->items.size(); ++i)
    if (PtInRect(&m->items[i].rect, p)) return static_cast<int>(i);
  return -1;
}

void Choose(Tracking& t, size_t level, int index) {
  MenuGuard g(MenuLock());
  Menu* m = MenuOf(t.levels[level].menu);
  if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
  const MenuItem& it = m->items[static_cast<size_t>(index)];
  if (!Enabled(it) || !Selectable(it) || it.sub) return;
  t.chose = true;
  t.chosen = it.id;
  t.chosenSystem = m->system;
  t.done = true;
}

void MoveSelection(Tracking& t, int dir) {
  Level& l = t.levels.back();
  int count;
  std::vector<bool> ok;
  {
    MenuGuard g(MenuLock());
    Menu* m = MenuOf(l.menu);
    if (!m) return;
    count = static_cast<int>(m->items.size());
    for (auto& it : m->items) ok.push_back(Selectable(it));
  }
  if (count == 0) return;
  int i = l.sel;
  for (int k = 0; k < count; ++k) {
    i = i < 0 ? (dir > 0 ? 0 : count - 1) : (i + dir + count) % count;
    if (ok[static_cast<size_t>(i)]) {
      Select(t, t.levels.size() - 1, i);
      return;
    }
  }
}

void KeyDown(Tracking& t, UINT vk) {
  size_t top = t.levels.size() - 1;
  switch (vk) {
    case VK_DOWN:
      MoveSelection(t, 1);
      break;
    case VK_UP:
      MoveSelection(t, -1);
      break;
    case VK_RIGHT:
      if (!OpenSelected(t, top, true) && t.bar) {
        t.switchTo = t.barIndex + 1;
        t.done = true;
      }
      break;
    case VK_LEFT:
      if (top > 0) CloseFrom(t, top);
      else if (t.bar) {
        t.switchTo = t.barIndex - 1;
        t.done = true;
      }
      break;
    case VK_ESCAPE:
      if (top > 0) CloseFrom(t, top);
      else t.done = true;
      break;
    case VK_RETURN:
      if (!OpenSelected(t, top, true)) Choose(t, top, t.levels[top].sel);
      break;
    case VK_MENU:
    case VK_F10:
      t.done = true;
      break;
  }
}

void CharTyped(Tracking& t, UINT ch) {
  size_t top = t.levels.size() - 1;
  Level& l = t.levels[top];
  std::vector<int> hits;
  {
    MenuGuard g(MenuLock());
    Menu* m = MenuOf(l.menu);
    if (!m) return;
    int up = toupper(static_cast<int>(ch & 0xFF));
    for (size_t i = 0; i < m->items.size(); ++i)
      if (Selectable(m->items[i]) && MnemonicOf(m->items[i].text) == up) hits.push_back(static_cast<int>(i));
  }
  if (hits.empty()) return;
  if (hits.size() == 1) {
    Select(t, top, hits[0]);
    if (!OpenSelected(t, top, true)) Choose(t, top, hits[0]);
    return;
  }
  int next = hits[0];
  for (int h : hits)
    if (h > l.sel) {
      next = h;
      break;
    }
  Select(t, top, next);
}

void Loop(Tracking& t) {
  HWND capture = t.levels.empty() ? nullptr : t.levels[0].wnd;
  if (capture) SetCapture(capture);
  while (!t.done && !t.levels.empty()) {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      Notify(t, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(t.levels.back().wnd));
      if (t.done) break;
    }
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (CallMsgFilter(&msg, MSGF_MENU)) continue;
    if (t.levels.empty()) break;
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
      POINT pt = msg.pt;
      size_t level = 0;
      int index = -1;
      bool inside = HitTest(t, pt, &level, &index);
      bool leftDown = msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK;
      bool rightDown = msg.message == WM_RBUTTONDOWN || msg.message == WM_RBUTTONDBLCLK;
      bool up = msg.message == WM_LBUTTONUP || (msg.message == WM_RBUTTONUP && (t.flags & TPM_RIGHTBUTTON));
      if (!inside) {
        if (t.bar && (msg.message == WM_MOUSEMOVE || leftDown)) {
          int bi = BarItemAt(t.bar, t.barMenu, pt);
          if (bi >= 0 && bi != t.barIndex) {
            t.switchTo = bi;
            t.done = true;
            continue;
          }
          if (bi >= 0 && leftDown) {  // the open item's bar button again closes the menu
            t.done = true;
            continue;
          }
        }
        if (leftDown || rightDown || msg.message == WM_MBUTTONDOWN) t.done = true;
        continue;
      }
      if (msg.message == WM_MOUSEMOVE || leftDown || rightDown) {
        if (level + 1 < t.levels.size() && (index < 0 || t.levels[level].sel != index)) CloseFrom(t, level + 1);
        Select(t, level, index);
        if (index >= 0) OpenSelected(t, level, false);
        if (leftDown || rightDown) t.downAt = pt;
      } else if (up && index >= 0) {
        Choose(t, level, index);
      }
      continue;
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      KeyDown(t, static_cast<UINT>(msg.wParam));
      TranslateMessage(&msg);
      continue;
    }
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
      CharTyped(t, static_cast<UINT>(msg.wParam));
      continue;
    }
    if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) continue;
    DispatchMessage(&msg);
    if (GetCapture() != capture && capture && IsWindow(capture) && !t.done) {
      // Something took the capture away (WM_CANCELMODE): the menu closes.
      t.done = true;
    }
  }
  if (GetCapture() == capture) ReleaseCapture();
}

// Runs one tracking session; returns the command chosen (0: none).
UINT Track(Tracking& t, HMENU menu, int x, int y, UINT flags, const RECT* exclude, bool enterLoop, bool popupMenu) {
  Tracking* saved = t_track;
  t_track = &t;
  if (enterLoop) {
    Notify(t, WM_ENTERMENULOOP, popupMenu ? TRUE : FALSE, 0);
    Notify(t, WM_INITMENU, reinterpret_cast<WPARAM>(t.bar ? t.barMenu : menu), 0);
  }
  bool system;
  {
    MenuGuard g(MenuLock());
    Menu* m = MenuOf(menu);
    system = m && m->system;
  }
  if (OpenPopup(t, menu, x, y, flags, exclude, t.bar ? static_cast<WPARAM>(t.barIndex) : 0, system)) {
    if (t.switchTo == -2) {  // keyboard: the first item is selected
      t.switchTo = -1;
      MoveSelection(t, 1);
    }
    Loop(t);
  }
  CloseFrom(t, 0);
  t_track = saved;
  return t.chose ? t.chosen : 0;
}

void Finish(Tracking& t, bool popupMenu) {
  Notify(t, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  Notify(t, WM_EXITMENULOOP, popupMenu ? TRUE : FALSE, 0);
}

}  // namespace

SIZE LayoutPopup(HMENU menu, HWND owner) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = dc ? SelectObject(dc, MenuFont()) : nullptr;
  int itemHeight = GetSystemMetrics(SM_CYMENU);
  std::vector<MEASUREITEMSTRUCT> measured;
  std::vector<UINT> ownerDrawIds;
  std::vector<ULONG_PTR> ownerData;
  // Owner-drawn items are measured by the owner without the lock held.
  {
    MenuGuard g(MenuLock());
    Menu* m = MenuOf(menu);
    if (m)
      for (auto& it : m->items)
        if (it.type & MFT_OWNERDRAW) {
          MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.id, 0, static_cast<UINT>(itemHeight), it.data};
          measured.push_back(mis);
        }
  }
  for (auto& mis : measured)
    if (owner) SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  MenuGuard g(MenuLock());
  Menu* m = MenuOf(menu);
  SIZE total{kBorder * 2, kBorder * 2};
  if (!m) {
    if (dc) {
      SelectObject(dc, old);
      DeleteDC(dc);
    }
    return total;
  }
  size_t od = 0;
  int colX = kBorder, y = kBorder, colW = 0, maxH = 0;
  std::vector<size_t> colStart{0};
  std::vector<int> widths(m->items.size());
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    int w, h;
    if (it.type & MFT_SEPARATOR) {
      w = 0;
      h = kSeparatorHeight;
    } else if (it.type & MFT_OWNERDRAW) {
      const MEASUREITEMSTRUCT& mis = measured[od++];
      w = static_cast<int>(mis.itemWidth) + kCheckWidth;
      h = static_cast<int>(mis.itemHeight);
    } else if (it.type & MFT_BITMAP) {
      BITMAP bm{};
      if (it.bitmap && GetObject(it.bitmap, sizeof bm, &bm)) {
        w = bm.bmWidth + kCheckWidth;
        h = std::max(static_cast<int>(bm.bmHeight), itemHeight);
      } else {
        w = kCheckWidth;
        h = itemHeight;
      }
    } else {
      auto [label, accel] = SplitTab(it.text);
      SIZE a = dc ? TextSize(dc, label) : SIZE{static_cast<LONG>(label.size() * 7), 13};
      SIZE b = dc && !accel.empty() ? TextSize(dc, accel) : SIZE{0, 0};
      w = kCheckWidth + a.cx + (b.cx ? kMenuBarGap * 2 + b.cx : 0) + kArrowWidth;
      h = std::max(itemHeight, static_cast<int>(a.cy) + 4);
    }
    if (i > 0 && (it.type & (MFT_MENUBREAK | MFT_MENUBARBREAK))) {
      colX += colW;
      colW = 0;
      y = kBorder;
      colStart.push_back(i);
    }
    it.rect = RECT{colX, y, colX + w, y + h};
    colW = std::max(colW, w);
    y += h;
    maxH = std::max(maxH, y);
    widths[i] = w;
  }
  colStart.push_back(m->items.size());
  // Items of a column share its width.
  for (size_t c = 0; c + 1 < colStart.size(); ++c) {
    int cw = 0;
    for (size_t i = colStart[c]; i < colStart[c + 1]; ++i) cw = std::max(cw, widths[i]);
    for (size_t i = colStart[c]; i < colStart[c + 1]; ++i) m->items[i].rect.right = m->items[i].rect.left + cw;
  }
  total.cx = colX + colW + kBorder;
  total.cy = maxH + kBorder;
  if (dc) {
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  return total;
}

void DrawPopup(HMENU menu, HWND owner, HDC dc, const RECT& client, int selected) {
  std::vector<MenuItem> items;
  {
    MenuGuard g(MenuLock());
    Menu* m = MenuOf(menu);
    if (!m) return;
    items = m->items;
  }
  FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
  RECT frame = client;
  DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
  HGDIOBJ oldFont = SelectObject(dc, MenuFont());
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& it = items[i];
    RECT r = it.rect;
    bool sel = static_cast<int>(i) == selected;
    bool gray = !Enabled(it);
    if (it.type & MFT_SEPARATOR) {
      RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    if (it.type & MFT_OWNERDRAW) {
      if (!owner) continue;
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_MENU;
      dis.itemID = it.id;
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = (sel ? ODS_SELECTED : 0) | (gray ? ODS_GRAYED | ODS_DISABLED : 0) |
                      ((it.state & MF_CHECKED) ? ODS_CHECKED : 0) | ((it.state & MFS_DEFAULT) ? ODS_DEFAULT : 0);
      dis.hwndItem = reinterpret_cast<HWND>(menu);
      dis.hDC = dc;
      dis.rcItem = r;
      dis.itemData = it.data;
      SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    if (sel) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(gray ? COLOR_GRAYTEXT : sel ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    if (it.state & MF_CHECKED) {
      RECT cr{r.left, r.top, r.left + kCheckWidth, r.bottom};
      DrawFrameControl(dc, &cr, DFC_MENU, (it.type & MFT_RADIOCHECK) ? DFCS_MENUBULLET : DFCS_MENUCHECK);
    }
    if (it.type & MFT_BITMAP) {
      BITMAP bm{};
      if (it.bitmap && GetObject(it.bitmap, sizeof bm, &bm)) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ ob = SelectObject(mem, it.bitmap);
        BitBlt(dc, r.left + kCheckWidth, r.top + (r.bottom - r.top - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, mem, 0,
               0, SRCCOPY);
        SelectObject(mem, ob);
        DeleteDC(mem);
      }
    } else {
      auto [label, accel] = SplitTab(it.text);
      RECT tr{r.left + kCheckWidth, r.top, r.right - kArrowWidth, r.bottom};
      DrawText(dc, label.c_str(), static_cast<int>(label.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
      if (!accel.empty())
        DrawText(dc, accel.c_str(), static_cast<int>(accel.size()), &tr,
                 DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    }
    if (it.sub) {
      RECT ar{r.right - kArrowWidth, r.top, r.right, r.bottom};
      DrawFrameControl(dc, &ar, DFC_MENU, DFCS_MENUARROW);
    }
  }
  SelectObject(dc, oldFont);
}

void LayoutMenuBar(HWND hwnd, HMENU menu) {
  RECT wr, cr;
  if (!GetWindowRect(hwnd, &wr) || !GetClientRect(hwnd, &cr)) return;
  POINT co{0, 0};
  ClientToScreen(hwnd, &co);
  int h = GetSystemMetrics(SM_CYMENU);
  int top = co.y - wr.top - h;
  int left = co.x - wr.left;
  int right = left + (cr.right - cr.left);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = dc ? SelectObject(dc, MenuFont()) : nullptr;
  MenuGuard g(MenuLock());
  Menu* m = MenuOf(menu);
  int x = left;
  for (size_t i = 0; m && i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    SIZE s = dc ? TextSize(dc, SplitTab(it.text).first) : SIZE{static_cast<LONG>(it.text.size() * 7), 13};
    int w = static_cast<int>(s.cx) + kMenuBarGap;
    it.rect = RECT{x, top, std::min(x + w, right), top + h};
    x += w;
  }
  if (dc) {
    SelectObject(dc, old);
    DeleteDC(dc);
  }
}

void DrawMenuBarItems(HWND hwnd, HMENU menu, HDC dc, int selected) {
  LayoutMenuBar(hwnd, menu);
  std::vector<MenuItem> items;
  {
    MenuGuard g(MenuLock());
    Menu* m = MenuOf(menu);
    if (!m) return;
    items = m->items;
  }
  RECT wr, cr;
  GetWindowRect(hwnd, &wr);
  GetClientRect(hwnd, &cr);
  POINT co{0, 0};
  ClientToScreen(hwnd, &co);
  int h = GetSystemMetrics(SM_CYMENU);
  RECT bar{co.x - wr.left, co.y - wr.top - h, co.x - wr.left + cr.right, co.y - wr.top};
  FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
  HGDIOBJ oldFont = SelectObject(dc, MenuFont());
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& it = items[i];
    RECT r = it.rect;
    bool sel = static_cast<int>(i) == selected;
    if (sel) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(!Enabled(it) ? COLOR_GRAYTEXT : sel ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    std::string label = SplitTab(it.text).first;
    DrawText(dc, label.c_str(), static_cast<int>(label.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  }
  SelectObject(dc, oldFont);
}

void TrackMenuBar(HWND hwnd, int index, bool keyboard) {
  HMENU bar = GetMenu(hwnd);
  if (!bar) return;
  Tracking t;
  t.owner = hwnd;
  t.bar = hwnd;
  t.barMenu = bar;
  Tracking* outer = t_track;
  bool entered = false;
  while (index >= 0) {
    HMENU sub = nullptr;
    RECT r{};
    int count = 0;
    {
      MenuGuard g(MenuLock());
      Menu* m = MenuOf(bar);
      if (!m || m->items.empty()) break;
      count = static_cast<int>(m->items.size());
      index = (index % count + count) % count;
      sub = m->items[static_cast<size_t>(index)].sub;
    }
    LayoutMenuBar(hwnd, bar);
    {
      MenuGuard g(MenuLock());
      Menu* m = MenuOf(bar);
      if (!m || index >= static_cast<int>(m->items.size())) break;
      r = m->items[static_cast<size_t>(index)].rect;
    }
    if (!sub) break;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    OffsetRect(&r, wr.left, wr.top);
    t.barIndex = index;
    t.done = false;
    t.switchTo = keyboard ? -2 : -1;
    t.levels.clear();
    if (HDC dc = GetWindowDC(hwnd)) {
      DrawMenuBarItems(hwnd, bar, dc, index);
      ReleaseDC(hwnd, dc);
    }
    Track(t, sub, r.left, r.bottom, TPM_LEFTALIGN | TPM_TOPALIGN, &r, !entered, false);
    entered = true;
    if (t.chose || t.switchTo < 0) break;
    index = t.switchTo;
    keyboard = true;
  }
  t_track = outer;
  if (entered) Finish(t, false);
  DrawMenuBar(hwnd);
  if (t.chose) PostMessage(hwnd, t.chosenSystem ? WM_SYSCOMMAND : WM_COMMAND, t.chosenSystem ? t.chosen : MAKEWPARAM(t.chosen, 0), 0);
}

namespace {

// The menu bar in DefWindowProc: painting, clicks and Alt+mnemonic.
thread_local bool t_inNcPaint = false;

bool MenuBarHandler(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg != WM_NCPAINT && msg != WM_NCLBUTTONDOWN && msg != WM_SYSCHAR && msg != WM_SYSCOMMAND) return false;
  if (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) return false;
  HMENU bar = GetMenu(hwnd);
  if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU) {
    if (!bar) return false;
    int index = 0;
    if (lParam) {
      index = -1;
      MenuGuard g(MenuLock());
      Menu* m = MenuOf(bar);
      for (size_t i = 0; m && i < m->items.size(); ++i)
        if (MnemonicOf(m->items[i].text) == toupper(static_cast<int>(lParam & 0xFF))) index = static_cast<int>(i);
    }
    if (index >= 0) TrackMenuBar(hwnd, index, true);
    *result = 0;
    return true;
  }
  if (!bar || !MenuOf(bar)) return false;
  switch (msg) {
    case WM_NCPAINT: {
      if (t_inNcPaint) return false;
      t_inNcPaint = true;
      DefWindowProc(hwnd, msg, wParam, lParam);
      t_inNcPaint = false;
      if (HDC dc = GetWindowDC(hwnd)) {
        DrawMenuBarItems(hwnd, bar, dc, -1);
        ReleaseDC(hwnd, dc);
      }
      *result = 0;
      return true;
    }
    case WM_NCLBUTTONDOWN: {
      if (wParam != HTMENU) return false;
      LayoutMenuBar(hwnd, bar);
      int index = BarItemAt(hwnd, bar, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (index >= 0) TrackMenuBar(hwnd, index, false);
      *result = 0;
      return true;
    }
    case WM_SYSCHAR:
      if (!(HIWORD(lParam) & 0x2000)) return false;  // Alt not held
      SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      *result = 0;
      return true;
  }
  return false;
}

struct Registration {
  Registration() { AddDefWindowProcHandler(&MenuBarHandler); }
};
Registration g_registration;

}  // namespace

}  // namespace platform::res

using namespace platform::res;

BOOL WINAPI TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
  {
    MenuGuard g(MenuLock());
    if (!MenuOf(menu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
  }
  if (!IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (t_track && !(flags & TPM_RECURSE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Tracking t;
  t.owner = owner;
  t.flags = flags;
  t.notify = !(flags & TPM_NONOTIFY);
  const RECT* exclude = params && params->cbSize >= sizeof(TPMPARAMS) ? &params->rcExclude : nullptr;
  UINT cmd = Track(t, menu, x, y, flags, exclude, true, true);
  Finish(t, true);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(cmd);
  if (t.chose && t.notify)
    PostMessage(owner, t.chosenSystem ? WM_SYSCOMMAND : WM_COMMAND, t.chosenSystem ? cmd : MAKEWPARAM(cmd, 0), 0);
  return TRUE;
}

BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL WINAPI EndMenu() {
  if (!t_track) return FALSE;
  t_track->done = true;
  if (!t_track->levels.empty()) PostMessage(t_track->levels[0].wnd, WM_NULL, 0, 0);
  return TRUE;
}

BOOL WINAPI GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect) {
  if (!rect) return FALSE;
  // A pop-up on screen: its window's coordinates.
  if (t_track) {
    for (Level& l : t_track->levels) {
      if (l.menu != menu) continue;
      MenuGuard g(MenuLock());
      Menu* m = MenuOf(menu);
      if (!m || item >= m->items.size()) return FALSE;
      RECT r = m->items[item].rect;
      POINT a{r.left, r.top}, b{r.right, r.bottom};
      ClientToScreen(l.wnd, &a);
      ClientToScreen(l.wnd, &b);
      *rect = RECT{a.x, a.y, b.x, b.y};
      return TRUE;
    }
  }
  if (hwnd && GetMenu(hwnd) == menu) {
    LayoutMenuBar(hwnd, menu);
    MenuGuard g(MenuLock());
    Menu* m = MenuOf(menu);
    if (!m || item >= m->items.size()) return FALSE;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    *rect = m->items[item].rect;
    OffsetRect(rect, wr.left, wr.top);
    return TRUE;
  }
  return FALSE;
}

BOOL WINAPI HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite) {
  MenuGuard g(MenuLock());
  Menu* m = MenuOf(menu);
  if (!m) return FALSE;
  MenuItem* it = nullptr;
  if (hilite & MF_BYPOSITION) {
    if (item < m->items.size()) it = &m->items[item];
  } else {
    for (auto& i : m->items)
      if (i.id == item) it = &i;
  }
  if (!it) return FALSE;
  if (hilite & MF_HILITE) it->state |= MF_HILITE;
  else it->state &= ~MF_HILITE;
  if (hwnd) DrawMenuBar(hwnd);
  return TRUE;
}
