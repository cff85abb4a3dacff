// What the common dialogs share: templates built in memory, the dialog procedure with the
// program's hook in front, the extended error of the thread.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "commdlg_internal.h"
#include "platform/detail/paths.h"
#include "platform/detail/text.h"
#include "platform/winfile.h"
#include "platform/winglobal.h"
#include "platform/winmodule.h"

namespace platform::ctl::cdlg {

namespace {
// Kept per thread, so a failure on one thread does not show up when another calls
// CommDlgExtendedError.
thread_local DWORD t_error = 0;
// The window property under this name ties a dialog window to its Dialog object; Proc sets it on
// WM_INITDIALOG and removes it on WM_NCDESTROY.
constexpr const char* kStateProp = "PlatformCommonDialog";
}  // namespace

const char* const kFontFace = "宋体";

void SetError(DWORD code) { t_error = code; }

// ---- Templates -------------------------------------------------------------------------

TemplateBuilder::TemplateBuilder(DWORD style, const char* caption, short cx, short cy, DWORD exStyle) {
  // The point size and face name are written after the caption below. Without this style the
  // dialog manager would not expect them and would read those words as the first item.
  style |= DS_SETFONT;
  Word(LOWORD(style));
  Word(HIWORD(style));
  Word(LOWORD(exStyle));
  Word(HIWORD(exStyle));
  // Remembers where the item count sits, because AddHead raises it in place as items are appended.
  countAt_ = buf_.size();
  Word(0);  // item count
  Word(0);
  Word(0);
  Word(static_cast<WORD>(cx));
  Word(static_cast<WORD>(cy));
  Word(0);  // no menu
  Word(0);  // the dialog class
  Text(caption);
  Word(kFontPoints);
  Text(kFontFace);
}

// Writes a zero-terminated UTF-16 string. A null pointer gives just the terminator, which a
// template reads as an empty string.
void TemplateBuilder::Text(const char* s) {
  std::u16string w = AcpToUtf16(s ? s : "");
  for (char16_t c : w) Word(static_cast<WORD>(c));
  Word(0);
}

void TemplateBuilder::Align() {
  // Items start on a DWORD boundary of the template.
  if (buf_.size() % 2) Word(0);
}

// Writes the fixed part of an item and counts it. The caller must follow at once with class, text
// and creation data, or the next item is read from the wrong place.
void TemplateBuilder::AddHead(DWORD style, DWORD exStyle, short x, short y, short cx, short cy, int id) {
  Align();
  Word(LOWORD(style));
  Word(HIWORD(style));
  Word(LOWORD(exStyle));
  Word(HIWORD(exStyle));
  Word(static_cast<WORD>(x));
  Word(static_cast<WORD>(y));
  Word(static_cast<WORD>(cx));
  Word(static_cast<WORD>(cy));
  Word(static_cast<WORD>(id));
  ++buf_[countAt_];
}

void TemplateBuilder::Add(WORD atom, const char* text, int id, short x, short y, short cx, short cy, DWORD style,
                          DWORD exStyle) {
  AddHead(style | WS_CHILD, exStyle, x, y, cx, cy, id);
  // 0xFFFF announces that the next word is a predefined class atom; the other overload writes a
  // class name string here instead.
  Word(0xFFFF);
  Word(atom);
  Text(text);
  Word(0);  // no creation data
}

void TemplateBuilder::Add(const char* className, const char* text, int id, short x, short y, short cx, short cy,
                          DWORD style, DWORD exStyle) {
  AddHead(style | WS_CHILD, exStyle, x, y, cx, cy, id);
  Text(className);
  Text(text);
  Word(0);
}

// Picks the template by flags: a handle wins over a named resource, and builtIn is used when
// neither flag is set. Null means that the error has already been set, so callers just return.
const DLGTEMPLATE* ChooseTemplate(DWORD flags, DWORD templateFlag, DWORD handleFlag, HINSTANCE instance,
                                  LPCSTR name, HGLOBAL handle, const DLGTEMPLATE* builtIn) {
  if (handleFlag && (flags & handleFlag)) {
    if (!handle) {
      SetError(CDERR_NOHINSTANCE);
      return nullptr;
    }
    // A movable block is locked for the dialog's life (it stays locked: the caller
    // frees it); a fixed block is its own address.
    void* p = GlobalLock(handle);
    if (!p) p = handle;
    return static_cast<const DLGTEMPLATE*>(p);
  }
  if (templateFlag && (flags & templateFlag)) {
    if (!name) {
      SetError(CDERR_NOTEMPLATE);
      return nullptr;
    }
    HRSRC res = FindResource(instance, name, RT_DIALOG);
    if (!res) {
      SetError(CDERR_FINDRESFAILURE);
      return nullptr;
    }
    HGLOBAL data = LoadResource(instance, res);
    if (!data) {
      SetError(CDERR_LOADRESFAILURE);
      return nullptr;
    }
    const void* p = LockResource(data);
    if (!p) {
      SetError(CDERR_LOCKRESFAILURE);
      return nullptr;
    }
    return static_cast<const DLGTEMPLATE*>(p);
  }
  return builtIn;
}

// ---- The dialog procedure ---------------------------------------------------------------

Dialog* Dialog::From(HWND hwnd) { return static_cast<Dialog*>(GetProp(hwnd, kStateProp)); }

// Routes messages to the Dialog object. Those that arrive before WM_INITDIALOG find no property
// and get FALSE, the default handling.
INT_PTR CALLBACK Dialog::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    Dialog* d = reinterpret_cast<Dialog*>(lParam);
    if (!d) return TRUE;
    d->hwnd = hwnd;
    // Set before OnInitDialog, because filling controls there already sends notifications back
    // through this procedure.
    SetProp(hwnd, kStateProp, d);
    BOOL focus = d->OnInitDialog();
    if (!IsWindow(hwnd)) return FALSE;
    // The hook receives hookParam here, not the object pointer that lParam carries, and its answer
    // about the focus replaces the dialog's own.
    if (d->hook) return static_cast<INT_PTR>(d->hook(hwnd, WM_INITDIALOG, wParam, d->hookParam));
    return focus;
  }
  Dialog* d = From(hwnd);
  if (!d) return FALSE;
  if (msg == WM_NCDESTROY) {
    if (d->hook) d->hook(hwnd, msg, wParam, lParam);
    RemoveProp(hwnd, kStateProp);
    // The object is detached before OnGone runs and is not touched afterwards.
    d->hwnd = nullptr;
    d->OnGone();
    return FALSE;
  }
  if (d->hook) {
    // A non-zero answer is the hook's; colour requests answer with the brush itself.
    if (INT_PTR r = static_cast<INT_PTR>(d->hook(hwnd, msg, wParam, lParam))) return r;
    // The hook may have destroyed the window. Comparing the property with d detects that without
    // reading through d.
    if (!IsWindow(hwnd) || From(hwnd) != d) return TRUE;
  }
  INT_PTR result = FALSE;
  if (d->OnMessage(msg, wParam, lParam, &result)) return result;
  return FALSE;
}

// Blocks until EndDialog and returns its value. The owner, hook and hookParam must be set
// beforehand, since Proc uses them from the first message.
INT_PTR Dialog::RunModal(const DLGTEMPLATE* t, HINSTANCE instance) {
  INT_PTR r = DialogBoxIndirectParam(instance, t, owner, &Dialog::Proc, reinterpret_cast<LPARAM>(this));
  if (r == -1) SetError(CDERR_DIALOGFAILURE);
  return r;
}

// Returns while the window is still open, so the object must outlive the window that points to it.
HWND Dialog::CreateModeless(const DLGTEMPLATE* t, HINSTANCE instance) {
  HWND h = CreateDialogIndirectParam(instance, t, owner, &Dialog::Proc, reinterpret_cast<LPARAM>(this));
  if (!h) SetError(CDERR_DIALOGFAILURE);
  return h;
}

INT_PTR Dialog::SetResult(LRESULT value) {
  // For ordinary messages the return value of a dialog procedure only says "handled"; the real
  // answer has to be stored in DWLP_MSGRESULT.
  SetWindowLongPtr(hwnd, DWLP_MSGRESULT, value);
  return TRUE;
}

std::string Dialog::ItemText(int id) const { return WindowText(Item(id)); }

// A missing item is ignored, so a caller's template may leave controls out.
void Dialog::Show(int id, bool show) const {
  if (HWND h = Item(id)) ShowWindow(h, show ? SW_SHOWNA : SW_HIDE);
}

void Dialog::Enable(int id, bool enable) const {
  if (HWND h = Item(id)) EnableWindow(h, enable);
}

void Dialog::Help() const {
  if (owner) SendMessage(owner, Registered(HELPMSGSTRING), reinterpret_cast<WPARAM>(hwnd), hookParam);
}

// ---- Helpers ------------------------------------------------------------------------------

void CenterOnOwner(HWND dialog, HWND owner) {
  RECT dr;
  GetWindowRect(dialog, &dr);
  int w = dr.right - dr.left, h = dr.bottom - dr.top;
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  RECT target;
  // A hidden or minimized owner has no useful position, so the work area of the primary monitor
  // stands in for it.
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) {
    GetWindowRect(owner, &target);
    GetMonitorInfo(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &mi);
  } else {
    GetMonitorInfo(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi);
    target = mi.rcWork;
  }
  int x = (target.left + target.right) / 2 - w / 2;
  int y = (target.top + target.bottom) / 2 - h / 2;
  const RECT& area = mi.rcWork;
  // The outer max lets the left edge win when the dialog is too wide: 1000 pixels in a work area
  // from 0 to 800 gives min(x, -200), then 0. The next line does the same for the top.
  x = std::max(static_cast<int>(area.left), std::min(x, static_cast<int>(area.right) - w));
  y = std::max(static_cast<int>(area.top), std::min(y, static_cast<int>(area.bottom) - h));
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string WindowText(HWND hwnd) {
  if (!hwnd) return {};
  int n = GetWindowTextLength(hwnd);
  std::string s(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
  int got = GetWindowText(hwnd, s.data(), static_cast<int>(s.size()));
  // Cuts the string to what was really copied, dropping the terminator's place.
  s.resize(static_cast<size_t>(std::max(got, 0)));
  return s;
}

UINT Registered(const char* name) { return RegisterWindowMessage(name); }

int Box(HWND dialog, const std::string& text, UINT type) {
  std::string caption = WindowText(dialog);
  return MessageBox(dialog, text.c_str(), caption.c_str(), type);
}

// ---- Paths ------------------------------------------------------------------------------

std::string CurrentDirectory() {
  char buf[MAX_PATH * 4] = {};
  DWORD n = GetCurrentDirectory(sizeof buf, buf);
  if (n == 0 || n >= sizeof buf) return "/";
  return buf;
}

namespace {

// The components of a path, split at '/' and at backslashes that are characters of their
// own (the trail byte of a double-byte character may have a backslash's value).
std::vector<std::string> Components(const std::string& path, size_t from) {
  std::vector<std::string> out;
  std::string cur;
  const char* p = path.data() + from;
  const char* end = path.data() + path.size();
  while (p < end) {
    // At least one byte is consumed, so the loop ends even if no character length is reported.
    int n = std::max(1, AcpCharLength(p, end));
    if (n == 1 && (*p == '/' || *p == '\\')) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur.append(p, static_cast<size_t>(n));
    }
    p += n;
  }
  out.push_back(cur);
  return out;
}

bool HasDrive(const std::string& p) {
  unsigned char c = p.empty() ? 0 : static_cast<unsigned char>(p[0]);
  return p.size() >= 2 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && p[1] == ':';
}

bool Rooted(const std::string& p) { return !p.empty() && (p[0] == '/' || p[0] == '\\'); }

}  // namespace

// Makes an absolute path with "/" separators: "../b/./c" on base "/home/u" drops "u" and gives
// "/home/b/c". A ".." at the root stays at the root.
std::string FullPath(const std::string& path, const std::string& base) {
  std::vector<std::string> parts;
  auto add = [&](const std::string& p, size_t from) {
    for (std::string& c : Components(p, from)) {
      if (c.empty() || c == ".") continue;
      if (c == "..") {
        if (!parts.empty()) parts.pop_back();
        continue;
      }
      parts.push_back(std::move(c));
    }
  };
  if (HasDrive(path)) {
    // The drive prefix is dropped and the rest counts from the root, so "C:\dir\f" and "C:dir\f"
    // both become "/dir/f"; base is not used.
    add(path, 2);
  } else {
    if (!Rooted(path)) add(base.empty() ? CurrentDirectory() : base, 0);
    add(path, 0);
  }
  std::string joined;
  for (const std::string& c : parts) joined += "/" + c;
  if (joined.empty()) return "/";
  // Existing components take the letter case they have on disk.
  std::string linux = ResolvePath(joined.c_str());
  std::string sys = linux.empty() ? joined : ToSystemPath(linux);
  // A trailing slash would make NameOf return an empty name.
  if (sys.size() > 1 && sys.back() == '/') sys.pop_back();
  return sys.empty() ? "/" : sys;
}

// "/a/b" gives "/a" and "/a" gives "/"; the root itself has no parent and gives an empty string.
std::string ParentOf(const std::string& full) {
  if (full.size() <= 1) return {};
  size_t at = full.rfind('/');
  if (at == std::string::npos) return {};
  if (at == 0) return "/";
  return full.substr(0, at);
}

std::string NameOf(const std::string& full) {
  size_t at = full.rfind('/');
  return at == std::string::npos ? full : full.substr(at + 1);
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool IsFolder(const std::string& path) {
  DWORD a = GetFileAttributes(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, including the directory bit, so it must be ruled out
  // first.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const std::string& path) { return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Builds a list of one item: a 16-bit size that counts itself, the path bytes, then a zero size as
// the end. "/tmp" gives size 6 in 8 bytes. The path is cut at 0xFFF0 bytes so that the size fits.
// The block comes from malloc, and null means out of memory.
void* NewIdList(const std::string& full) {
  size_t n = std::min<size_t>(full.size(), 0xFFF0);
  size_t bytes = 2 + n + 2;
  auto* p = static_cast<BYTE*>(std::malloc(bytes));
  if (!p) return nullptr;
  USHORT cb = static_cast<USHORT>(2 + n);
  std::memcpy(p, &cb, 2);
  std::memcpy(p + 2, full.data(), n);
  USHORT zero = 0;
  std::memcpy(p + 2 + n, &zero, 2);
  return p;
}

std::string IdListPath(const void* list) {
  if (!list) return {};
  const BYTE* p = static_cast<const BYTE*>(list);
  USHORT cb;
  std::memcpy(&cb, p, 2);
  if (cb == 0) return "/";  // the empty list: the top of the file system
  // A size of 1 would make the subtraction below wrap around.
  if (cb < 2) return {};
  return std::string(reinterpret_cast<const char*>(p + 2), cb - 2u);
}

}  // namespace platform::ctl::cdlg

DWORD WINAPI CommDlgExtendedError() { return platform::ctl::cdlg::t_error; }
