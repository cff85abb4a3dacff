// Window classes, the atom table and registered window messages.
#include <cstring>

#include "platform/winkernel.h"
#include "wm.h"

namespace platform::wm {

namespace {

// Both maps describe the same set of atoms and have to change together: AddAtom fills both and
// GlobalDeleteAtom empties both. The methods here reach them with Lock() held.
struct Atoms {
  std::unordered_map<std::string, ATOM> byName;  // case-folded
  std::unordered_map<ATOM, std::pair<std::string, int>> byAtom;  // name as given, count
};

// A function-local static is built on first use, so a class or message registered from another
// static initializer still finds a ready table.
Atoms& TheAtoms() {
  static Atoms atoms;
  return atoms;
}

// Keyed by what ClassKey returns, never by the raw name. The shared_ptr lets a caller of FindClass
// go on using a record after the lock is released, even if the class is unregistered meanwhile.
std::unordered_map<std::string, std::shared_ptr<WindowClass>>& Classes() {
  static std::unordered_map<std::string, std::shared_ptr<WindowClass>> classes;
  return classes;
}

// Only A to Z are folded and other bytes stay as they are, so keys do not depend on the locale.
std::string Fold(const char* s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// With count set, a name already present gains a reference; without it the present count is left
// alone. A new entry starts at 1 either way. Adding "Foo" and then "FOO" through GlobalAddAtom
// gives one atom with count 2 and the spelling "Foo".
ATOM AddAtom(const char* name, bool count) {
  Atoms& a = TheAtoms();
  std::string key = Fold(name);
  auto it = a.byName.find(key);
  if (it != a.byName.end()) {
    if (count) ++a.byAtom[it->second].second;
    return it->second;
  }
  // The value comes from the name, so that another process registering the same name
  // (a window message both use) gets the same value; a clash probes onwards.
  if (a.byAtom.size() >= 0x3FFF) return 0;
  // FNV-1a over the folded key, so that spellings differing only in case start from the same
  // value.
  uint32_t h = 2166136261u;
  for (unsigned char c : key) h = (h ^ c) * 16777619u;
  // The remainder runs from 0 to 0x3FFE, which gives atoms 0xC000 to 0xFFFE. The size check above
  // leaves at least one value free in that range, so the probe that follows is sure to end.
  ATOM atom = static_cast<ATOM>(0xC000 + h % 0x3FFF);
  while (a.byAtom.count(atom)) atom = static_cast<ATOM>(atom == 0xFFFE ? 0xC000 : atom + 1);
  a.byName[key] = atom;
  a.byAtom[atom] = {name, 1};
  return atom;
}

}  // namespace

// Brings an atom and a string to one key. An atom in the table becomes its folded name, so a class
// registered as "Foo" is also found by the atom RegisterClassEx returned. An atom not in the table
// becomes "#" and its decimal number, the same key its string form has.
std::string ClassKey(LPCSTR name) {
  if (IS_INTRESOURCE(name)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    Atoms& a = TheAtoms();
    auto it = a.byAtom.find(atom);
    if (it != a.byAtom.end()) return Fold(it->second.first.c_str());
    return "#" + std::to_string(atom);
  }
  if (name[0] == '#') {
    // "#32770" names the atom 32770.
    return name;
  }
  return Fold(name);
}

// The instance is ignored: class names form a single set for the whole process. It sets no last
// error, so its callers choose one.
std::shared_ptr<WindowClass> FindClass(LPCSTR name, HINSTANCE) {
  if (!name) return nullptr;
  Guard g(Lock());
  auto it = Classes().find(ClassKey(name));
  return it == Classes().end() ? nullptr : it->second;
}

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

// The lock is held from the duplicate check to the insertion, so two threads cannot both register
// one name. The cbSize field is not looked at.
ATOM WINAPI RegisterClassEx(const WNDCLASSEX* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || wc->cbClsExtra < 0 || wc->cbWndExtra < 0 ||
      wc->cbClsExtra > 40000 || wc->cbWndExtra > 40000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Guard g(Lock());
  std::string key = ClassKey(wc->lpszClassName);
  if (Classes().count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto cls = std::make_shared<WindowClass>();
  // A class registered by number takes its textual form as its name, which GetClassName then
  // reports. The number is not entered in the atom table.
  if (IS_INTRESOURCE(wc->lpszClassName)) {
    cls->atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(wc->lpszClassName));
    cls->name = "#" + std::to_string(cls->atom);
  } else {
    cls->name = wc->lpszClassName;
    if (cls->name[0] == '#') {
      cls->atom = static_cast<ATOM>(std::strtoul(cls->name.c_str() + 1, nullptr, 10));
    } else {
      cls->atom = AddAtom(wc->lpszClassName, true);
    }
  }
  cls->style = wc->style;
  cls->proc = wc->lpfnWndProc;
  cls->clsExtra = wc->cbClsExtra;
  cls->wndExtra = wc->cbWndExtra;
  cls->instance = wc->hInstance;
  cls->icon = wc->hIcon;
  cls->iconSm = wc->hIconSm;
  cls->cursor = wc->hCursor;
  cls->background = wc->hbrBackground;
  // A menu is kept either as a number or as text, never both; readers test menuId first and fall
  // back to menuName.
  if (wc->lpszMenuName) {
    if (IS_INTRESOURCE(wc->lpszMenuName)) cls->menuId = reinterpret_cast<uintptr_t>(wc->lpszMenuName);
    else cls->menuName = wc->lpszMenuName;
  }
  // The class's extra bytes start as zeros. Their count is what GetClassLongPtr and
  // SetClassLongPtr check their offsets against.
  cls->extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  Classes()[key] = cls;
  return cls->atom;
}

ATOM WINAPI RegisterClass(const WNDCLASS* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Zeroing the structure leaves hIconSm null, a field the smaller WNDCLASS does not have.
  WNDCLASSEX ex{};
  ex.cbSize = sizeof(ex);
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return RegisterClassEx(&ex);
}

// System classes are reported as not existing, and a class with windows is refused, since those
// windows still use its procedure and extra bytes.
BOOL WINAPI UnregisterClass(LPCSTR className, HINSTANCE) {
  if (!className) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  Guard g(Lock());
  auto it = Classes().find(ClassKey(className));
  if (it == Classes().end() || it->second->system) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (it->second->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  Classes().erase(it);
  return TRUE;
}

// The menu name returned points into the class record, so it lasts only as long as that record and
// its text do. The class name is simply the caller's own pointer handed back.
BOOL WINAPI GetClassInfoEx(HINSTANCE instance, LPCSTR className, LPWNDCLASSEX wc) {
  auto cls = FindClass(className, instance);
  if (!cls || !wc) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  Guard g(Lock());
  wc->style = cls->style;
  wc->lpfnWndProc = cls->proc;
  wc->cbClsExtra = cls->clsExtra;
  wc->cbWndExtra = cls->wndExtra;
  wc->hInstance = cls->instance;
  wc->hIcon = cls->icon;
  wc->hIconSm = cls->iconSm;
  wc->hCursor = cls->cursor;
  wc->hbrBackground = cls->background;
  wc->lpszMenuName = cls->menuId ? reinterpret_cast<LPCSTR>(cls->menuId)
                                 : (cls->menuName.empty() ? nullptr : cls->menuName.c_str());
  wc->lpszClassName = className;
  // Success is the atom itself where there is one, so compare the result with zero and not with
  // TRUE.
  return cls->atom ? cls->atom : TRUE;
}

BOOL WINAPI GetClassInfo(HINSTANCE instance, LPCSTR className, LPWNDCLASS wc) {
  WNDCLASSEX ex{};
  ex.cbSize = sizeof(ex);
  BOOL ok = GetClassInfoEx(instance, className, &ex);
  // A null wc still gets the result of the lookup, so the call can serve to ask whether a class
  // exists.
  if (!ok || !wc) return ok;
  wc->style = ex.style;
  wc->lpfnWndProc = ex.lpfnWndProc;
  wc->cbClsExtra = ex.cbClsExtra;
  wc->cbWndExtra = ex.cbWndExtra;
  wc->hInstance = ex.hInstance;
  wc->hIcon = ex.hIcon;
  wc->hCursor = ex.hCursor;
  wc->hbrBackground = ex.hbrBackground;
  wc->lpszMenuName = ex.lpszMenuName;
  wc->lpszClassName = ex.lpszClassName;
  return ok;
}

int WINAPI GetClassName(HWND hwnd, LPSTR name, int size) {
  auto w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!name || size <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  Guard g(Lock());
  const std::string& n = w->cls->name;
  // One byte is kept for the terminator. With size 5, "Button" comes back as "Butt" and the result
  // is 4.
  size_t len = std::min(n.size(), static_cast<size_t>(size - 1));
  std::memcpy(name, n.data(), len);
  name[len] = 0;
  return static_cast<int>(len);
}

// An index of zero or more is a byte offset into the class's extra bytes; a negative one selects a
// field. Zero may be a real value or a failure, and success does not clear the last error.
ULONG_PTR WINAPI GetClassLongPtr(HWND hwnd, int index) {
  auto w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  Guard g(Lock());
  WindowClass& c = *w->cls;
  if (index >= 0) {
    if (static_cast<size_t>(index) + sizeof(LONG) > c.extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    // Reads a full pointer where it fits, else a LONG with the rest of v left zero. With 12 extra
    // bytes, a 4-byte LONG and an 8-byte pointer, index 4 reads 8 bytes, index 8 reads 4 and index
    // 9 fails.
    size_t n = static_cast<size_t>(index) + sizeof(ULONG_PTR) <= c.extra.size() ? sizeof(ULONG_PTR) : sizeof(LONG);
    ULONG_PTR v = 0;
    std::memcpy(&v, c.extra.data() + index, n);
    return v;
  }
  switch (index) {
    case GCLP_MENUNAME: return c.menuId ? c.menuId : reinterpret_cast<ULONG_PTR>(c.menuName.c_str());
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c.iconSm);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c.wndExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c.clsExtra);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_STYLE: return c.style;
    case GCW_ATOM: return c.atom;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

// Changes the class record itself, so every window of the class sees the new value. The menu, the
// atom and the two sizes can be read but not set.
ULONG_PTR WINAPI SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
  auto w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  Guard g(Lock());
  WindowClass& c = *w->cls;
  // Called with the lock already held, and GetClassLongPtr takes it again, so Lock() has to be
  // re-entrant.
  ULONG_PTR old = GetClassLongPtr(hwnd, index);
  if (index >= 0) {
    if (static_cast<size_t>(index) + sizeof(LONG) > c.extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    size_t n = static_cast<size_t>(index) + sizeof(ULONG_PTR) <= c.extra.size() ? sizeof(ULONG_PTR) : sizeof(LONG);
    std::memcpy(c.extra.data() + index, &value, n);
    return old;
  }
  switch (index) {
    case GCLP_HBRBACKGROUND: c.background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: c.cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: c.icon = reinterpret_cast<HICON>(value); break;
    case GCLP_HICONSM: c.iconSm = reinterpret_cast<HICON>(value); break;
    case GCLP_HMODULE: c.instance = reinterpret_cast<HINSTANCE>(value); break;
    case GCLP_WNDPROC: c.proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c.style = static_cast<UINT>(value); break;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
  return old;
}

// Keeps the low 32 bits only. Where pointers are wider, handles and procedures need
// GetClassLongPtr.
DWORD WINAPI GetClassLong(HWND hwnd, int index) { return static_cast<DWORD>(GetClassLongPtr(hwnd, index)); }

DWORD WINAPI SetClassLong(HWND hwnd, int index, LONG value) {
  return static_cast<DWORD>(SetClassLongPtr(hwnd, index, value));
}

WORD WINAPI GetClassWord(HWND hwnd, int index) { return static_cast<WORD>(GetClassLongPtr(hwnd, index)); }

// Message numbers come from the same table as atoms, so they lie between 0xC000 and 0xFFFE too.
// Registering a name again returns its number without raising the count.
UINT WINAPI RegisterWindowMessage(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Guard g(Lock());
  return AddAtom(name, false);
}

// Numbers, and strings of the form "#123", are returned as the atom directly and take neither an
// entry nor a count.
ATOM WINAPI GlobalAddAtom(LPCSTR name) {
  if (!name) return 0;
  if (IS_INTRESOURCE(name)) return static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
  if (name[0] == '#') return static_cast<ATOM>(std::strtoul(name + 1, nullptr, 10));
  Guard g(Lock());
  return AddAtom(name, true);
}

ATOM WINAPI GlobalFindAtom(LPCSTR name) {
  if (!name) return 0;
  if (IS_INTRESOURCE(name)) return static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
  Guard g(Lock());
  auto& a = TheAtoms();
  auto it = a.byName.find(Fold(name));
  if (it == a.byName.end()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  return it->second;
}

// Returns 0 for an unknown atom as well. An atom added twice survives the first call and goes with
// the second.
ATOM WINAPI GlobalDeleteAtom(ATOM atom) {
  Guard g(Lock());
  auto& a = TheAtoms();
  auto it = a.byAtom.find(atom);
  if (it != a.byAtom.end() && --it->second.second <= 0) {
    // This has to come before the erase below, which destroys the name it reads.
    a.byName.erase(Fold(it->second.first.c_str()));
    a.byAtom.erase(it);
  }
  return 0;
}

UINT WINAPI GlobalGetAtomName(ATOM atom, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  Guard g(Lock());
  auto& a = TheAtoms();
  auto it = a.byAtom.find(atom);
  // An atom without an entry still gets a text, "#" and its number, so a nonzero result does not
  // prove that the atom was added.
  std::string name = it != a.byAtom.end() ? it->second.first : "#" + std::to_string(atom);
  size_t len = std::min(name.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, name.data(), len);
  buffer[len] = 0;
  return static_cast<UINT>(len);
}
