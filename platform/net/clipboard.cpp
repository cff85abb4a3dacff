// The clipboard of the process: formats and their global blocks, ownership by the
// window that emptied it, text synthesised between the code page and UTF-16, and a
// bitmap (CF_BITMAP) and its device-independent form (CF_DIB) made from each other.
#include "platform/winclipboard.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/detail/text.h"
#include "platform/wingdi.h"
#include "platform/winkernel.h"

namespace platform {

ClipboardBackend::~ClipboardBackend() = default;

namespace {

// A stored handle belongs to the clipboard, which frees it. An entry with null data still counts
// as an available format. The synthesised flag marks data made here from a related format, to be
// dropped when that source is replaced.
struct Entry {
  HGLOBAL data = nullptr;  // nullptr: promised (delayed rendering)
  bool synthesised = false;
};

// One instance serves the process, and lock guards its fields. Being open outlasts a single call,
// so it is recorded in openThread, where 0 means closed, and not by holding the lock.
struct Clipboard {
  std::recursive_mutex lock;
  DWORD openThread = 0;
  HWND openWindow = nullptr;
  HWND owner = nullptr;
  std::map<UINT, Entry> formats;  // in the order Windows enumerates: by id
  // The index gives the id: names[2] is format 0xC002, so entries must keep their positions.
  std::vector<std::string> names;  // registered formats from 0xC000
  // Moves on when the clipboard is emptied, set, or refilled from the backend, but not when a
  // format is synthesised.
  DWORD sequence = 1;
  // Set when a text format is stored and cleared on close, so a session that only reads publishes
  // nothing.
  bool textChanged = false;
  ClipboardBackend* backend = nullptr;
};
// Created on first use and never deleted, so it is still usable while static objects are being
// destroyed.
Clipboard& Board() {
  static Clipboard* c = new Clipboard;
  return *c;
}

// Call with the lock held. It compares threads, not windows, and sets the last error itself, so
// callers can simply return.
bool OpenedByMe(Clipboard& c) {
  if (c.openThread != GetCurrentThreadId()) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
  }
  return true;
}

bool IsText(UINT f) { return f == CF_TEXT || f == CF_OEMTEXT || f == CF_UNICODETEXT; }
bool IsPicture(UINT f) { return f == CF_BITMAP || f == CF_DIB; }
// Formats whose data is a GDI object rather than a global block.
bool IsGdiObject(UINT f) { return f == CF_BITMAP || f == CF_PALETTE; }

// The formats made from one another: the three texts, the bitmap and its DIB.
std::vector<UINT> FamilyOf(UINT f) {
  // The result includes f itself; callers that want only the relatives must skip it.
  if (IsText(f)) return {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT};
  if (IsPicture(f)) return {CF_BITMAP, CF_DIB};
  return {};
}

// Null stands for a promise and has nothing to free. The format picks the deallocator, since a GDI
// handle is not a global block.
void FreeData(UINT f, HANDLE data) {
  if (!data) return;
  if (IsGdiObject(f))
    DeleteObject(static_cast<HGDIOBJ>(data));
  else
    GlobalFree(data);
}

// Handles that GetClipboardData gave out die here. Owner and sequence number are left to the
// caller.
void FreeAll(Clipboard& c) {
  for (auto& [f, e] : c.formats) FreeData(f, e.data);
  c.formats.clear();
}

// The formats there are, with those that can be made from them.
std::vector<UINT> AllFormats(Clipboard& c) {
  std::vector<UINT> all;
  for (auto& [f, e] : c.formats) {
    all.push_back(f);
    for (UINT m : FamilyOf(f))
      if (!c.formats.count(m) && std::find(all.begin(), all.end(), m) == all.end()) all.push_back(m);
  }
  // Relatives were appended beside their source, so sorting is needed to restore the order by id
  // that EnumClipboardFormats walks.
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

// Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 is 3, so the row
// takes 12 bytes.
int DibStride(int width, int bpp) { return ((width * bpp + 31) / 32) * 4; }

// A packed DIB (BITMAPINFOHEADER, colour table for 8 bits or fewer, bottom-up rows) of
// the bitmap at its own depth.
HGLOBAL DibOf(HBITMAP bitmap) {
  HDC screen = GetDC(nullptr);
  // With biBitCount 0 and no pixel buffer, GetDIBits only fills in this header, which supplies the
  // size and depth.
  BITMAPINFOHEADER probe{};
  probe.biSize = sizeof probe;
  HGLOBAL made = nullptr;
  if (GetDIBits(screen, bitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&probe), DIB_RGB_COLORS) &&
      probe.biWidth > 0 && probe.biHeight != 0) {
    const int w = probe.biWidth, h = probe.biHeight < 0 ? -probe.biHeight : probe.biHeight;
    const int bpp = probe.biBitCount;
    // A full colour table is reserved: at 8 bits that is 256 entries, so the pixels start at 40 +
    // 256 * 4 = 1064.
    const size_t colours = bpp <= 8 ? size_t(1) << bpp : 0;
    const size_t pixels = static_cast<size_t>(DibStride(w, bpp)) * h;
    const size_t head = sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD);
    made = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, head + pixels);
    auto* info = made ? static_cast<BITMAPINFO*>(GlobalLock(made)) : nullptr;
    if (info) {
      BITMAPINFOHEADER& bh = info->bmiHeader;
      bh.biSize = sizeof bh;
      bh.biWidth = w;
      bh.biHeight = h;
      bh.biPlanes = 1;
      bh.biBitCount = static_cast<WORD>(bpp);
      bh.biCompression = BI_RGB;
      bh.biSizeImage = static_cast<DWORD>(pixels);
      // GetDIBits also writes the colour table into info and returns the number of rows copied;
      // fewer than h counts as failure and the block is freed.
      const bool ok = GetDIBits(screen, bitmap, 0, static_cast<UINT>(h), reinterpret_cast<BYTE*>(info) + head, info,
                                DIB_RGB_COLORS) == h;
      GlobalUnlock(made);
      if (!ok) {
        GlobalFree(made);
        made = nullptr;
      }
    }
  }
  ReleaseDC(nullptr, screen);
  return made;
}

// A bitmap from a packed DIB; nullptr for a block that is not a whole uncompressed DIB.
HBITMAP BitmapOf(HGLOBAL dib) {
  const size_t size = GlobalSize(dib);
  const auto* info = static_cast<const BITMAPINFO*>(GlobalLock(dib));
  if (!info) return nullptr;
  HBITMAP made = nullptr;
  const BITMAPINFOHEADER& bh = info->bmiHeader;
  // A block shorter than the header gets depth 0, which fails the next test before any other
  // header field is read.
  const int bpp = size >= sizeof(BITMAPINFOHEADER) ? bh.biBitCount : 0;
  const bool known = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
  // The limit of 32767 keeps the int arithmetic in range: 32767 * 32 bits is about a million per
  // row. It also makes negating the height harmless.
  if (known && bh.biSize >= sizeof(BITMAPINFOHEADER) && bh.biSize <= size && bh.biPlanes == 1 &&
      (bh.biCompression == BI_RGB || (bh.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32))) &&
      bh.biWidth > 0 && bh.biWidth <= 32767 && bh.biHeight != 0 && bh.biHeight >= -32767 && bh.biHeight <= 32767) {
    const int h = bh.biHeight < 0 ? -bh.biHeight : bh.biHeight;
    // biClrUsed counts only when it is nonzero and below the full table. An 8-bit DIB with 16
    // colours and a 40-byte header has its pixels at 40 + 64 = 104.
    size_t colours = bpp <= 8 ? (bh.biClrUsed && bh.biClrUsed < (1u << bpp) ? bh.biClrUsed : size_t(1) << bpp) : 0;
    // After a plain header come three DWORD masks, the same 12 bytes as three RGBQUADs. Longer
    // headers hold the masks themselves.
    if (bh.biCompression == BI_BITFIELDS && bh.biSize == sizeof(BITMAPINFOHEADER)) colours = 3;
    const size_t head = bh.biSize + colours * sizeof(RGBQUAD);
    const size_t pixels = static_cast<size_t>(DibStride(bh.biWidth, bpp)) * h;
    // Checking head first keeps size - head from wrapping around to a huge unsigned value.
    if (head <= size && pixels <= size - head) {
      HDC screen = GetDC(nullptr);
      made = CreateDIBitmap(screen, &bh, CBM_INIT, reinterpret_cast<const BYTE*>(info) + head, info, DIB_RGB_COLORS);
      ReleaseDC(nullptr, screen);
    }
  }
  GlobalUnlock(dib);
  return made;
}

// The text of a block up to its NUL, never past its size.
std::string NarrowOf(HGLOBAL h) {
  size_t size = GlobalSize(h);
  const char* p = static_cast<const char*>(GlobalLock(h));
  if (!p) return {};
  size_t n = 0;
  while (n < size && p[n]) ++n;
  std::string s(p, n);
  GlobalUnlock(h);
  return s;
}
std::u16string WideOf(HGLOBAL h) {
  // Counts whole UTF-16 units, so a block of 7 bytes is read as 3 units and the odd byte is
  // ignored.
  size_t size = GlobalSize(h) / sizeof(char16_t);
  const char16_t* p = static_cast<const char16_t*>(GlobalLock(h));
  if (!p) return {};
  size_t n = 0;
  while (n < size && p[n]) ++n;
  std::u16string s(p, n);
  GlobalUnlock(h);
  return s;
}
// The caller owns the new block until it is stored in an entry.
HGLOBAL BlockOf(const void* data, size_t bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!h) return nullptr;
  std::memcpy(GlobalLock(h), data, bytes);
  GlobalUnlock(h);
  return h;
}
// The extra unit copies the NUL, so "abc" takes 4 bytes here and 8 in WideBlock.
HGLOBAL NarrowBlock(const std::string& s) { return BlockOf(s.c_str(), s.size() + 1); }
HGLOBAL WideBlock(const std::u16string& s) { return BlockOf(s.c_str(), (s.size() + 1) * sizeof(char16_t)); }

// The clipboard's text as UTF-8, from whichever text format it has.
bool TextOf(Clipboard& c, std::string* utf8) {
  // Promises and synthesised blocks are passed over, leaving only text that was really put in.
  // UTF-16 goes first, as it is not limited to one code page. On false, *utf8 is unchanged.
  auto w = c.formats.find(CF_UNICODETEXT);
  if (w != c.formats.end() && w->second.data && !w->second.synthesised) {
    *utf8 = Utf16ToUtf8(WideOf(w->second.data));
    return true;
  }
  for (UINT f : {UINT(CF_TEXT), UINT(CF_OEMTEXT)}) {
    auto n = c.formats.find(f);
    if (n != c.formats.end() && n->second.data && !n->second.synthesised) {
      *utf8 = AcpToUtf8(NarrowOf(n->second.data));
      return true;
    }
  }
  return false;
}

// The owner may have been destroyed since it emptied the clipboard; it then counts as absent and
// gets no message.
HWND OwnerToAsk(Clipboard& c) { return c.owner && IsWindow(c.owner) ? c.owner : nullptr; }

}  // namespace

// The pointer is kept but not owned, so the backend must live until it is replaced. Null detaches
// it, and the clipboard then works within the process alone.
ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend) {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  ClipboardBackend* old = c.backend;
  c.backend = backend;
  return old;
}

}  // namespace platform

using namespace platform;

// The same thread may open again, which only replaces openWindow. Openings are not counted, so a
// single CloseClipboard ends them all.
BOOL WINAPI OpenClipboard(HWND newOwner) {
  if (newOwner && !IsWindow(newOwner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Clipboard& c = Board();
  HWND previous = nullptr;
  {
    std::lock_guard<std::recursive_mutex> g(c.lock);
    if (c.openThread && c.openThread != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    c.openThread = GetCurrentThreadId();
    c.openWindow = newOwner;
    // Text another program copied replaces what we hold.
    std::string utf8;
    // Fetch runs under the lock, so it must not wait for a thread that needs the clipboard.
    if (c.backend && c.backend->Fetch(&utf8)) {
      previous = OwnerToAsk(c);
      FreeAll(c);
      c.owner = nullptr;
      // textChanged stays as it was, so closing does not publish this text straight back to the
      // backend.
      c.formats[CF_UNICODETEXT] = Entry{WideBlock(Utf8ToUtf16(utf8)), false};
      ++c.sequence;
    }
  }
  // Sent after the lock is released, since the window may belong to another thread whose handler
  // calls clipboard functions.
  if (previous) SendMessage(previous, WM_DESTROYCLIPBOARD, 0, 0);
  return TRUE;
}

BOOL WINAPI CloseClipboard() {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  if (!OpenedByMe(c)) return FALSE;
  // Text that is only promised is not rendered here: TextOf finds no data and nothing is
  // published.
  if (c.textChanged && c.backend) {
    std::string utf8;
    if (TextOf(c, &utf8)) c.backend->Publish(utf8);
  }
  c.textChanged = false;
  // The owner stays, because it may still have to render promised formats after the close.
  c.openThread = 0;
  c.openWindow = nullptr;
  return TRUE;
}

// Ownership passes to the window given to OpenClipboard. If that was null there is no owner, and
// nobody can be asked to render a promise.
BOOL WINAPI EmptyClipboard() {
  Clipboard& c = Board();
  HWND previous;
  {
    std::lock_guard<std::recursive_mutex> g(c.lock);
    if (!OpenedByMe(c)) return FALSE;
    // Must be read before c.owner is overwritten, or the old owner would never hear that its data
    // is gone.
    previous = OwnerToAsk(c);
    FreeAll(c);
    c.owner = c.openWindow;
    ++c.sequence;
  }
  if (previous) SendMessage(previous, WM_DESTROYCLIPBOARD, 0, 0);
  return TRUE;
}

// On success the clipboard takes over mem and the caller must not free it; on failure it stays the
// caller's. A null mem promises the format, so a null return is also what a successful promise
// gives.
HANDLE WINAPI SetClipboardData(UINT format, HANDLE mem) {
  if (format == 0) {
    SetLastError(ERROR_INVALID_CLIPBOARD_FORMAT);
    return nullptr;
  }
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  // Windows lets the owner render a promised format while answering WM_RENDERFORMAT
  // without opening the clipboard; any other caller must have it open.
  bool rendering = c.openThread != GetCurrentThreadId() && c.owner && mem &&
                   c.formats.count(format) && !c.formats[format].data;
  if (!rendering && !OpenedByMe(c)) return nullptr;
  // Size 0 means an invalid handle or no room even for a NUL; it is refused before the old data is
  // touched.
  if (mem && GlobalSize(mem) == 0 && IsText(format)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto it = c.formats.find(format);
  // Setting the handle already stored must not free it, or the entry would hold a dead block.
  if (it != c.formats.end() && it->second.data && it->second.data != mem) FreeData(format, it->second.data);
  c.formats[format] = Entry{mem, false};
  // New data replaces what was made from the old data of its family.
  const std::vector<UINT> family = FamilyOf(format);
  // If CF_TEXT was made from CF_UNICODETEXT and new CF_UNICODETEXT arrives, the stale CF_TEXT
  // goes. Relatives set by a caller stay. erase returns the next iterator, so only the other
  // branch advances.
  for (auto f = c.formats.begin(); f != c.formats.end();) {
    if (f->first != format && f->second.synthesised &&
        std::find(family.begin(), family.end(), f->first) != family.end()) {
      FreeData(f->first, f->second.data);
      f = c.formats.erase(f);
    } else {
      ++f;
    }
  }
  if (IsText(format)) c.textChanged = true;
  ++c.sequence;
  return mem;
}

// Tries stored data first, then the owner's promise, then conversion from a related format. The
// handle remains the clipboard's: do not free it or use it after that format is replaced or the
// clipboard emptied.
HANDLE WINAPI GetClipboardData(UINT format) {
  Clipboard& c = Board();
  std::unique_lock<std::recursive_mutex> g(c.lock);
  if (!OpenedByMe(c)) return nullptr;
  auto it = c.formats.find(format);
  if (it != c.formats.end() && !it->second.data) {
    // Promised: the owner renders it now.
    HWND owner = OwnerToAsk(c);
    if (owner) {
      // The owner answers through SetClipboardData, perhaps on another thread, which would wait
      // forever for a lock held here. openThread still keeps other threads from opening.
      g.unlock();
      SendMessage(owner, WM_RENDERFORMAT, format, 0);
      g.lock();
      // The map may have changed while unlocked, so the old iterator cannot be trusted.
      it = c.formats.find(format);
    }
  }
  if (it != c.formats.end() && it->second.data) return it->second.data;
  if (IsPicture(format)) {
    // Made from the other form (rendered first when it was promised).
    const UINT other = format == CF_BITMAP ? CF_DIB : CF_BITMAP;
    auto o = c.formats.find(other);
    if (o == c.formats.end()) {
      SetLastError(ERROR_NOT_FOUND);
      return nullptr;
    }
    if (!o->second.data) {
      // The mutex is recursive: if it were still held here, the unlock inside the nested call
      // would only lower the count, and the owner's thread would stay blocked.
      g.unlock();
      HANDLE source = GetClipboardData(other);
      g.lock();
      o = c.formats.find(other);
      if (!source || o == c.formats.end() || !o->second.data) {
        SetLastError(ERROR_NOT_FOUND);
        return nullptr;
      }
    }
    HANDLE made = format == CF_DIB ? static_cast<HANDLE>(DibOf(static_cast<HBITMAP>(o->second.data)))
                                   : static_cast<HANDLE>(BitmapOf(o->second.data));
    if (!made) {
      SetLastError(ERROR_NOT_FOUND);
      return nullptr;
    }
    // Stored so that a repeated request returns the same handle, and marked so that setting the
    // other form discards it.
    c.formats[format] = Entry{made, true};
    return made;
  }
  if (!IsText(format)) {
    SetLastError(ERROR_NOT_FOUND);
    return nullptr;
  }
  // Made from the other text format, and kept until the clipboard changes.
  HGLOBAL made = nullptr;
  if (format == CF_UNICODETEXT) {
    for (UINT f : {UINT(CF_TEXT), UINT(CF_OEMTEXT)}) {
      auto n = c.formats.find(f);
      if (n != c.formats.end() && n->second.data) {
        made = WideBlock(AcpToUtf16(NarrowOf(n->second.data)));
        break;
      }
    }
  } else {
    auto w = c.formats.find(CF_UNICODETEXT);
    if (w != c.formats.end() && w->second.data) {
      made = NarrowBlock(Utf16ToAcp(WideOf(w->second.data)));
    } else {
      // The two narrow formats are treated as one code page, so the bytes are copied unconverted.
      UINT other = format == CF_TEXT ? CF_OEMTEXT : CF_TEXT;
      auto n = c.formats.find(other);
      if (n != c.formats.end() && n->second.data) made = NarrowBlock(NarrowOf(n->second.data));
    }
  }
  if (!made) {
    SetLastError(ERROR_NOT_FOUND);
    return nullptr;
  }
  c.formats[format] = Entry{made, true};
  return made;
}

// Needs no open clipboard and renders nothing. Promises and convertible formats count as
// available, so GetClipboardData may still fail afterwards.
BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  if (c.formats.count(format)) return TRUE;
  for (UINT f : FamilyOf(format))
    if (c.formats.count(f)) return TRUE;
  return FALSE;
}

int WINAPI CountClipboardFormats() {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  return static_cast<int>(AllFormats(c).size());
}

UINT WINAPI EnumClipboardFormats(UINT format) {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  if (!OpenedByMe(c)) return 0;
  // Rebuilt on each call, with the format passed in as the only position. With just CF_TEXT
  // stored, the calls go 0, 1, 7, 13 and then 0 again.
  const std::vector<UINT> all = AllFormats(c);
  // Zero means both the end and an error; a cleared last error tells the caller it was the end.
  SetLastError(ERROR_SUCCESS);
  if (format == 0) return all.empty() ? 0 : all.front();
  for (size_t i = 0; i + 1 < all.size(); ++i)
    if (all[i] == format) return all[i + 1];
  return 0;
}

UINT WINAPI RegisterClipboardFormat(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  // Names match without regard to case, so registering one again returns its first id.
  for (size_t i = 0; i < c.names.size(); ++i)
    if (strcasecmp(c.names[i].c_str(), name) == 0) return static_cast<UINT>(0xC000 + i);
  // 0x4000 names fill the ids 0xC000 to 0xFFFF.
  if (c.names.size() >= 0x4000) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  c.names.emplace_back(name);
  return static_cast<UINT>(0xC000 + c.names.size() - 1);
}

int WINAPI GetClipboardFormatName(UINT format, LPSTR name, int size) {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  // The lower bound is tested first so that the unsigned subtraction cannot wrap. Predefined
  // formats such as CF_TEXT have no name here and fail.
  if (format < 0xC000 || format - 0xC000 >= c.names.size() || !name || size <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string& n = c.names[format - 0xC000];
  // One byte is kept for the NUL: with size 5, "Rich Text" is cut to "Rich" and 4 is returned.
  size_t len = n.size() < size_t(size - 1) ? n.size() : size_t(size - 1);
  std::memcpy(name, n.data(), len);
  name[len] = 0;
  return static_cast<int>(len);
}

HWND WINAPI GetClipboardOwner() {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  return OwnerToAsk(c);
}

HWND WINAPI GetOpenClipboardWindow() {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  // Null has two meanings: the clipboard is closed, or it was opened without a window.
  return c.openThread ? c.openWindow : nullptr;
}

// Comparing two readings shows whether the contents changed in between, without opening the
// clipboard.
DWORD WINAPI GetClipboardSequenceNumber() {
  Clipboard& c = Board();
  std::lock_guard<std::recursive_mutex> g(c.lock);
  return c.sequence;
}
