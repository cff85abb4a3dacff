// Menu objects: creation, items and their states, templates (MENU and MENUEX), the
// system menu of a window.
#include <algorithm>
#include <cstring>
#include <map>

#include "menu_internal.h"
#include "platform/detail/text.h"
#include "platform/winkernel.h"
#include "resources_internal.h"

#ifndef ERROR_MENU_ITEM_NOT_FOUND
#define ERROR_MENU_ITEM_NOT_FOUND 1456L
#endif

namespace platform::res {

namespace {

std::map<uintptr_t, std::unique_ptr<Menu>>& Menus() {
  static std::map<uintptr_t, std::unique_ptr<Menu>> m;
  return m;
}
uintptr_t g_next = 0x00B00000;

HMENU NewMenu(bool popup) {
  MenuGuard g(MenuLock());
  auto m = std::make_unique<Menu>();
  m->popup = popup;
  uintptr_t h = ++g_next;
  Menus()[h] = std::move(m);
  return reinterpret_cast<HMENU>(h);
}

// The window manager hands out system-menu handles (0x1xxxxxxx) before items exist.
Menu* SystemMenuFor(uintptr_t h) {
  if ((h & 0xF0000000u) != 0x10000000u || h > 0xFFFFFFFFu) return nullptr;
  auto m = std::make_unique<Menu>();
  m->popup = true;
  m->system = true;
  struct {
    UINT id;
    const char* text;
  } items[] = {{SC_RESTORE, "&Restore"}, {SC_MOVE, "&Move"},         {SC_SIZE, "&Size"},  {SC_MINIMIZE, "Mi&nimize"},
               {SC_MAXIMIZE, "Ma&ximize"}, {0, nullptr}, {SC_CLOSE, "&Close\tAlt+F4"}};
  for (auto& it : items) {
    MenuItem mi;
    if (!it.text) mi.type = MFT_SEPARATOR;
    else {
      mi.id = it.id;
      mi.text = it.text;
    }
    if (it.id == SC_CLOSE) mi.state = MFS_DEFAULT;
    m->items.push_back(mi);
  }
  Menu* raw = m.get();
  Menus()[h] = std::move(m);
  return raw;
}

// Finds an item; by command the search goes into sub-menus. *owner is the menu holding it.
MenuItem* FindItem(HMENU menu, UINT item, bool byPosition, Menu** owner = nullptr, size_t* index = nullptr,
                   int depth = 0) {
  Menu* m = MenuOf(menu);
  if (!m || depth > 32) return nullptr;
  if (byPosition) {
    if (item >= m->items.size()) return nullptr;
    if (owner) *owner = m;
    if (index) *index = item;
    return &m->items[item];
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (!it.sub && it.id == item && !(it.type & MFT_SEPARATOR)) {
      if (owner) *owner = m;
      if (index) *index = i;
      return &it;
    }
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (it.sub) {
      if (MenuItem* r = FindItem(it.sub, item, false, owner, index, depth + 1)) return r;
    }
  }
  // A pop-up item by its handle used as the command id.
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (it.sub && it.id == item) {
      if (owner) *owner = m;
      if (index) *index = i;
      return &it;
    }
  }
  return nullptr;
}

bool ItemFromFlags(UINT flags, UINT_PTR newItem, LPCSTR item, MenuItem* out) {
  MenuItem mi;
  if (flags & MF_POPUP) {
    mi.sub = reinterpret_cast<HMENU>(newItem);
    if (!MenuOf(mi.sub)) return false;
    MenuOf(mi.sub)->popup = true;
    mi.id = static_cast<UINT>(newItem);
  } else {
    mi.id = static_cast<UINT>(newItem);
  }
  if (flags & MF_SEPARATOR) {
    mi.type = MFT_SEPARATOR;
    mi.id = 0;
    mi.sub = nullptr;
  } else if (flags & MF_BITMAP) {
    mi.type = MFT_BITMAP;
    mi.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(item));
  } else if (flags & MF_OWNERDRAW) {
    mi.type = MFT_OWNERDRAW;
    mi.data = reinterpret_cast<ULONG_PTR>(item);
  } else {
    mi.type = MFT_STRING;
    if (item && !IS_INTRESOURCE(item)) mi.text = item;
  }
  mi.type |= flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY);
  mi.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
  *out = mi;
  return true;
}

void DestroyTree(uintptr_t h, int depth) {
  auto it = Menus().find(h);
  if (it == Menus().end() || depth > 32) return;
  std::unique_ptr<Menu> m = std::move(it->second);
  Menus().erase(it);
  for (MenuItem& i : m->items)
    if (i.sub) DestroyTree(reinterpret_cast<uintptr_t>(i.sub), depth + 1);
}

// ---- Templates -------------------------------------------------------------------------

bool ParseMenuItems(TemplateReader& r, HMENU menu, int depth) {
  if (depth > 16) return false;
  for (;;) {
    WORD flags = r.U16();
    if (!r.ok) return false;
    MenuItem mi;
    if (flags & MF_POPUP) {
      mi.text = Utf16ToAcp(r.WStr());
      mi.sub = CreatePopupMenu();
      mi.id = static_cast<UINT>(reinterpret_cast<uintptr_t>(mi.sub));
      if (!ParseMenuItems(r, mi.sub, depth + 1)) {
        DestroyMenu(mi.sub);
        return false;
      }
    } else {
      mi.id = r.U16();
      mi.text = Utf16ToAcp(r.WStr());
      if (mi.id == 0 && mi.text.empty() && !(flags & ~MF_END)) mi.type = MFT_SEPARATOR;
    }
    if (!r.ok) return false;
    mi.type |= flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP | MF_OWNERDRAW | MF_BITMAP);
    mi.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    {
      MenuGuard g(MenuLock());
      Menu* m = MenuOf(menu);
      if (!m) return false;
      m->items.push_back(mi);
    }
    if (flags & MF_END) return true;
  }
}

bool ParseMenuExItems(TemplateReader& r, HMENU menu, int depth) {
  if (depth > 16) return false;
  for (;;) {
    r.Align4();
    MenuItem mi;
    mi.type = r.U32();
    mi.state = r.U32();
    mi.id = r.U32();
    WORD resInfo = r.U16();
    mi.text = Utf16ToAcp(r.WStr());
    r.Align4();
    if (!r.ok) return false;
    if (resInfo & 0x01) {
      r.U32();  // help id
      mi.sub = CreatePopupMenu();
      if (!ParseMenuExItems(r, mi.sub, depth + 1)) {
        DestroyMenu(mi.sub);
        return false;
      }
      if (!mi.id) mi.id = static_cast<UINT>(reinterpret_cast<uintptr_t>(mi.sub));
    }
    {
      MenuGuard g(MenuLock());
      Menu* m = MenuOf(menu);
      if (!m) return false;
      m->items.push_back(mi);
    }
    if (resInfo & 0x80) return true;
  }
}

HMENU LoadTemplate(const void* p) {
  TemplateReader r{static_cast<const unsigned char*>(p), TemplateBytes(p)};
  WORD version = r.U16();
  WORD offset = r.U16();
  HMENU menu = CreateMenu();
  bool ok;
  if (version == 1) {
    if (offset < 4) ok = false;
    else {
      // The offset counts from the end of the offset field.
      r.Skip(static_cast<size_t>(offset));
      ok = r.ok && ParseMenuExItems(r, menu, 0);
    }
  } else if (version == 0) {
    r.Skip(offset);
    ok = r.ok && ParseMenuItems(r, menu, 0);
  } else {
    ok = false;
  }
  if (!ok) {
    DestroyMenu(menu);
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return menu;
}

}  // namespace

std::recursive_mutex& MenuLock() {
  static std::recursive_mutex m;
  return m;
}

Menu* MenuOf(HMENU menu) {
  auto h = reinterpret_cast<uintptr_t>(menu);
  auto it = Menus().find(h);
  if (it != Menus().end()) return it->second.get();
  return SystemMenuFor(h);
}

}  // namespace platform::res

using namespace platform::res;

HMENU WINAPI CreateMenu() { return NewMenu(false); }
HMENU WINAPI CreatePopupMenu() { return NewMenu(true); }

BOOL WINAPI DestroyMenu(HMENU menu) {
  MenuGuard g(MenuLock());
  if (!Menus().count(reinterpret_cast<uintptr_t>(menu))) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  DestroyTree(reinterpret_cast<uintptr_t>(menu), 0);
  return TRUE;
}

BOOL WINAPI IsMenu(HMENU menu) {
  MenuGuard g(MenuLock());
  return Menus().count(reinterpret_cast<uintptr_t>(menu)) ? TRUE : FALSE;
}

BOOL WINAPI InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCSTR item) {
  MenuGuard g(MenuLock());
  Menu* m = MenuOf(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  MenuItem mi;
  if (!ItemFromFlags(flags, newItem, item, &mi)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  Menu* target = m;
  size_t at = m->items.size();
  if (flags & MF_BYPOSITION) {
    if (position < m->items.size()) at = position;
  } else if (position != static_cast<UINT>(-1)) {
    size_t idx;
    Menu* owner;
    if (FindItem(menu, position, false, &owner, &idx)) {
      target = owner;
      at = idx;
    }
  }
  target->items.insert(target->items.begin() + static_cast<long>(at), mi);
  return TRUE;
}

BOOL WINAPI AppendMenu(HMENU menu, UINT flags, UINT_PTR newItem, LPCSTR item) {
  return InsertMenu(menu, static_cast<UINT>(-1), (flags & ~MF_BYPOSITION) | MF_BYPOSITION, newItem, item);
}

BOOL WINAPI ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCSTR item) {
  MenuGuard g(MenuLock());
  MenuItem* it = FindItem(menu, position, flags & MF_BYPOSITION);
  if (!it) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  MenuItem mi;
  if (!ItemFromFlags(flags, newItem, item, &mi)) return FALSE;
  if (it->sub && it->sub != mi.sub) DestroyTree(reinterpret_cast<uintptr_t>(it->sub), 0);
  *it = mi;
  return TRUE;
}

BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags) {
  MenuGuard g(MenuLock());
  Menu* owner;
  size_t idx;
  if (!FindItem(menu, position, flags & MF_BYPOSITION, &owner, &idx)) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  owner->items.erase(owner->items.begin() + static_cast<long>(idx));
  return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags) {
  MenuGuard g(MenuLock());
  Menu* owner;
  size_t idx;
  if (!FindItem(menu, position, flags & MF_BYPOSITION, &owner, &idx)) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  HMENU sub = owner->items[idx].sub;
  owner->items.erase(owner->items.begin() + static_cast<long>(idx));
  if (sub) DestroyTree(reinterpret_cast<uintptr_t>(sub), 0);
  return TRUE;
}

BOOL WINAPI InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info) {
  if (!info || info->cbSize < sizeof(MENUITEMINFO) - sizeof(HBITMAP)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuGuard g(MenuLock());
  Menu* m = MenuOf(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  Menu* target = m;
  size_t at = m->items.size();
  if (byPosition) {
    if (item < m->items.size()) at = item;
  } else {
    Menu* owner;
    size_t idx;
    if (FindItem(menu, item, false, &owner, &idx)) {
      target = owner;
      at = idx;
    }
  }
  target->items.insert(target->items.begin() + static_cast<long>(at), MenuItem{});
  for (auto& [h, mm] : Menus())
    if (mm.get() == target) return SetMenuItemInfo(reinterpret_cast<HMENU>(h), static_cast<UINT>(at), TRUE, info);
  return FALSE;
}

BOOL WINAPI SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuGuard g(MenuLock());
  MenuItem* it = FindItem(menu, item, byPosition);
  if (!it) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  UINT mask = info->fMask;
  if (mask & MIIM_TYPE) {
    it->type = info->fType;
    if (info->fType & MFT_BITMAP) it->bitmap = reinterpret_cast<HBITMAP>(info->dwTypeData);
    else if (!(info->fType & (MFT_SEPARATOR | MFT_OWNERDRAW)))
      it->text = info->dwTypeData ? info->dwTypeData : "";
  }
  if (mask & MIIM_FTYPE) it->type = (it->type & MFT_BITMAP) | (info->fType & ~MFT_BITMAP);
  if (mask & MIIM_STRING) it->text = info->dwTypeData ? info->dwTypeData : "";
  if (mask & MIIM_BITMAP) it->bitmap = info->hbmpItem;
  if (mask & MIIM_STATE) it->state = info->fState;
  if (mask & MIIM_ID) it->id = info->wID;
  if (mask & MIIM_SUBMENU) {
    it->sub = info->hSubMenu;
    if (Menu* s = MenuOf(it->sub)) s->popup = true;
  }
  if (mask & MIIM_CHECKMARKS) {
    it->checked = info->hbmpChecked;
    it->unchecked = info->hbmpUnchecked;
  }
  if (mask & MIIM_DATA) it->data = info->dwItemData;
  return TRUE;
}

BOOL WINAPI GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuGuard g(MenuLock());
  MenuItem* it = FindItem(menu, item, byPosition);
  if (!it) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  UINT mask = info->fMask;
  if (mask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = it->type;
  if (mask & (MIIM_TYPE | MIIM_STRING)) {
    bool isText = !(it->type & (MFT_BITMAP | MFT_SEPARATOR | MFT_OWNERDRAW));
    if ((mask & MIIM_TYPE) && (it->type & MFT_BITMAP)) {
      info->dwTypeData = reinterpret_cast<LPSTR>(it->bitmap);
    } else if (isText || (mask & MIIM_STRING)) {
      if (info->dwTypeData && info->cch > 0) {
        size_t n = std::min(it->text.size(), static_cast<size_t>(info->cch - 1));
        std::memcpy(info->dwTypeData, it->text.data(), n);
        info->dwTypeData[n] = 0;
        info->cch = static_cast<UINT>(n);
      } else {
        info->cch = static_cast<UINT>(it->text.size());
      }
    }
  }
  if (mask & MIIM_BITMAP) info->hbmpItem = it->bitmap;
  if (mask & MIIM_STATE) info->fState = it->state;
  if (mask & MIIM_ID) info->wID = it->id;
  if (mask & MIIM_SUBMENU) info->hSubMenu = it->sub;
  if (mask & MIIM_CHECKMARKS) {
    info->hbmpChecked = it->checked;
    info->hbmpUnchecked = it->unchecked;
  }
  if (mask & MIIM_DATA) info->dwItemData = it->data;
  return TRUE;
}

int WINAPI GetMenuString(HMENU menu, UINT item, LPSTR text, int size, UINT flags) {
  MenuGuard g(MenuLock());
  MenuItem* it = FindItem(menu, item, flags & MF_BYPOSITION);
  if (text && size > 0) text[0] = 0;
  if (!it) return 0;
  if (!text || size <= 0) return static_cast<int>(it->text.size());
  size_t n = std::min(it->text.size(), static_cast<size_t>(size - 1));
  size_t cut = 0;
  while (cut < n) {
    int len = platform::AcpCharLength(it->text.data() + cut, it->text.data() + it->text.size());
    if (len <= 0 || cut + static_cast<size_t>(len) > n) break;
    cut += static_cast<size_t>(len);
  }
  std::memcpy(text, it->text.data(), cut);
  text[cut] = 0;
  return static_cast<int>(cut);
}

int WINAPI GetMenuItemCount(HMENU menu) {
  MenuGuard g(MenuLock());
  Menu* m = MenuOf(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return -1;
  }
  return static_cast<int>(m->items.size());
}

UINT WINAPI GetMenuItemID(HMENU menu, int position) {
  MenuGuard g(MenuLock());
  MenuItem* it = position < 0 ? nullptr : FindItem(menu, static_cast<UINT>(position), true);
  if (!it || it->sub) return static_cast<UINT>(-1);
  return it->id;
}

HMENU WINAPI GetSubMenu(HMENU menu, int position) {
  MenuGuard g(MenuLock());
  MenuItem* it = position < 0 ? nullptr : FindItem(menu, static_cast<UINT>(position), true);
  return it ? it->sub : nullptr;
}

DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuGuard g(MenuLock());
  MenuItem* it = FindItem(menu, item, check & MF_BYPOSITION);
  if (!it) return static_cast<DWORD>(-1);
  DWORD old = it->state & MF_CHECKED;
  if (check & MF_CHECKED) it->state |= MF_CHECKED;
  else it->state &= ~MF_CHECKED;
  return old;
}

BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  MenuGuard g(MenuLock());
  MenuItem* it = FindItem(menu, item, enable & MF_BYPOSITION);
  if (!it) return -1;
  BOOL old = static_cast<BOOL>(it->state & (MF_GRAYED | MF_DISABLED));
  it->state = (it->state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return old;
}

BOOL WINAPI CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  MenuGuard g(MenuLock());
  bool byPos = flags & MF_BYPOSITION;
  Menu* owner = nullptr;
  size_t a, b;
  if (!FindItem(menu, first, byPos, &owner, &a)) return FALSE;
  Menu* owner2 = nullptr;
  if (!FindItem(menu, last, byPos, &owner2, &b) || owner2 != owner) return FALSE;
  if (a > b) std::swap(a, b);
  bool found = false;
  for (size_t i = a; i <= b; ++i) {
    MenuItem& it = owner->items[i];
    bool hit = byPos ? i == check : (it.id == check && !it.sub);
    if (hit) {
      it.state |= MF_CHECKED;
      it.type |= MFT_RADIOCHECK;
      found = true;
    } else {
      it.state &= ~MF_CHECKED;
    }
  }
  return found ? TRUE : FALSE;
}

UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuGuard g(MenuLock());
  MenuItem* it = FindItem(menu, item, flags & MF_BYPOSITION);
  if (!it) return static_cast<UINT>(-1);
  UINT state = it->state | (it->type & (MFT_BITMAP | MFT_OWNERDRAW | MFT_SEPARATOR | MFT_MENUBARBREAK |
                                         MFT_MENUBREAK | MFT_RIGHTJUSTIFY));
  if (it->sub) {
    Menu* s = MenuOf(it->sub);
    state |= MF_POPUP | ((s ? static_cast<UINT>(std::min<size_t>(s->items.size(), 255)) : 0) << 8);
  }
  return state;
}

BOOL WINAPI SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
  MenuGuard g(MenuLock());
  Menu* m = MenuOf(menu);
  if (!m) return FALSE;
  for (MenuItem& i : m->items) i.state &= ~MFS_DEFAULT;
  if (item == static_cast<UINT>(-1)) return TRUE;
  for (size_t i = 0; i < m->items.size(); ++i) {
    if (byPosition ? i == item : (m->items[i].id == item && !m->items[i].sub)) {
      m->items[i].state |= MFS_DEFAULT;
      return TRUE;
    }
  }
  return FALSE;
}

UINT WINAPI GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags) {
  MenuGuard g(MenuLock());
  Menu* m = MenuOf(menu);
  if (!m) return static_cast<UINT>(-1);
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    if (!(it.state & MFS_DEFAULT)) continue;
    if ((it.state & MFS_GRAYED) && !(flags & GMDI_USEDISABLED)) return static_cast<UINT>(-1);
    if (it.sub && (flags & GMDI_GOINTOPOPUPS)) {
      UINT inner = GetMenuDefaultItem(it.sub, byPosition, flags);
      if (inner != static_cast<UINT>(-1)) return inner;
    }
    return byPosition ? static_cast<UINT>(i) : it.id;
  }
  return static_cast<UINT>(-1);
}

HMENU WINAPI LoadMenuIndirect(const MENUTEMPLATE* menuTemplate) {
  if (!menuTemplate) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return LoadTemplate(menuTemplate);
}

HMENU WINAPI LoadMenu(HINSTANCE instance, LPCSTR name) {
  const unsigned char* p;
  size_t size;
  if (!ResourceBytes(instance, name, RT_MENU, &p, &size)) return nullptr;
  return LoadTemplate(p);
}

BOOL WINAPI DrawMenuBar(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN | RDW_NOERASE);
}
