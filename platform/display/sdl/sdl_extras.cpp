// The rest of the desktop: the cursor SetCursor chose, the desktop's clipboard under the
// layer's clipboard, and PNG snapshots of the virtual screen.
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/detail/gdi.h"
#include "platform/winclipboard.h"
#include "platform/wingdi.h"
#include "sdl_backend.h"

namespace platform::sdl {

// ---- Cursors ------------------------------------------------------------------------

namespace {

// Ties a stock cursor id to an SDL system cursor. The ids are turned into handles with LoadCursor
// when Update searches, so the table itself holds no handles.
struct StandardShape {
  LPCSTR id;
  SDL_SystemCursor sdl;
};
// The first match wins. Several ids may share one SDL shape: both IDC_SIZE and IDC_SIZEALL give
// SIZEALL, and IDC_UPARROW and IDC_HELP show the plain arrow.
const StandardShape kShapes[] = {
    {IDC_ARROW, SDL_SYSTEM_CURSOR_ARROW},     {IDC_IBEAM, SDL_SYSTEM_CURSOR_IBEAM},
    {IDC_WAIT, SDL_SYSTEM_CURSOR_WAIT},       {IDC_CROSS, SDL_SYSTEM_CURSOR_CROSSHAIR},
    {IDC_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENWSE}, {IDC_SIZENESW, SDL_SYSTEM_CURSOR_SIZENESW},
    {IDC_SIZEWE, SDL_SYSTEM_CURSOR_SIZEWE},   {IDC_SIZENS, SDL_SYSTEM_CURSOR_SIZENS},
    {IDC_SIZEALL, SDL_SYSTEM_CURSOR_SIZEALL}, {IDC_SIZE, SDL_SYSTEM_CURSOR_SIZEALL},
    {IDC_NO, SDL_SYSTEM_CURSOR_NO},           {IDC_HAND, SDL_SYSTEM_CURSOR_HAND},
    {IDC_APPSTARTING, SDL_SYSTEM_CURSOR_WAITARROW}, {IDC_UPARROW, SDL_SYSTEM_CURSOR_ARROW},
    {IDC_HELP, SDL_SYSTEM_CURSOR_ARROW},
};

// An SDL colour cursor from a cursor's masks: the AND mask makes pixels transparent, the
// colour gives the rest (with its alpha when it has one). Pixels that invert the screen
// show dark.
SDL_Cursor* FromBitmaps(HCURSOR c) {
  // GetIconInfo hands the caller its own bitmaps, so past this check every path has to reach the
  // DeleteObject calls at the end.
  ICONINFO ii{};
  if (!GetIconInfo(c, &ii)) return nullptr;
  SDL_Cursor* out = nullptr;
  PixelBuffer mask = BitmapPixels(ii.hbmMask), color = BitmapPixels(ii.hbmColor);
  int w = color.pixels ? color.width : 0, h = color.pixels ? color.height : 0;
  // The size comes from the colour bitmap. A cursor without colour pixels keeps w and h at 0, gets
  // no SDL cursor here, and Update then falls back to the arrow. The mask must cover the whole
  // colour area because both are read at the same x and y.
  if (w > 0 && h > 0 && w <= 256 && h <= 256 && mask.pixels && mask.width >= w && mask.height >= h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
      bool alpha = false;
      // One pixel with a non-zero top byte is enough to treat the whole image as carrying alpha.
      // If none has it, the top byte means nothing, and copying it would make the cursor
      // invisible.
      for (int y = 0; y < h && !alpha; ++y)
        for (int x = 0; x < w; ++x)
          if (color.Row(y)[x] >> 24) {
            alpha = true;
            break;
          }
      for (int y = 0; y < h; ++y) {
        // The pitch counts bytes and may exceed w * 4, so the row address is worked out in bytes
        // before the cast.
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < w; ++x) {
          uint32_t col = color.Row(y)[x];
          bool transparent = (mask.Row(y)[x] & 0xFFFFFF) != 0;
          uint32_t rgb = col & 0xFFFFFF;
          // Without alpha, colour 0x00FF0000 under a black mask becomes opaque 0xFFFF0000. Under a
          // white mask, colour 0 becomes fully transparent, and any other colour, which would
          // invert the screen, becomes 0xFF202020.
          if (alpha) row[x] = col;
          else if (!transparent) row[x] = 0xFF000000u | rgb;
          else row[x] = rgb ? 0xFF202020u : 0;
        }
      }
      out = SDL_CreateColorCursor(s, static_cast<int>(ii.xHotspot), static_cast<int>(ii.yHotspot));
      // SDL copies the pixels into the cursor, so the surface can go whether or not the cursor was
      // made.
      SDL_FreeSurface(s);
    }
  }
  DeleteObject(ii.hbmMask);
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  return out;
}

}  // namespace

// Brings SDL's pointer in line with the current cursor handle. An unchanged handle returns at
// once, so repeated calls cost little.
void CursorShower::Update() {
  HCURSOR c = CurrentCursor();
  if (c == shown_) return;
  // Recorded before the shape is built, so a cursor that can't be converted is not tried again
  // until the handle changes.
  shown_ = c;
  if (!c) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_Cursor* use = nullptr;
  for (const StandardShape& s : kShapes) {
    // Stock cursors are recognised by handle, which relies on LoadCursor giving the same handle
    // for the same id each time.
    if (LoadCursor(nullptr, s.id) != c) continue;
    // System cursors are made on first use and kept in system_ under their SDL number until
    // Release.
    if (!system_[s.sdl]) system_[s.sdl] = SDL_CreateSystemCursor(s.sdl);
    use = system_[s.sdl];
    break;
  }
  // Set only when this call builds a cursor from bitmaps. It marks what custom_ has to own, as
  // opposed to the cached cursors in system_.
  SDL_Cursor* made = nullptr;
  if (!use) use = made = FromBitmaps(c);
  if (!use) {
    if (!system_[SDL_SYSTEM_CURSOR_ARROW]) system_[SDL_SYSTEM_CURSOR_ARROW] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    use = system_[SDL_SYSTEM_CURSOR_ARROW];
  }
  if (use) SDL_SetCursor(use);
  SDL_ShowCursor(SDL_ENABLE);
  // The previous custom cursor is freed only after SDL_SetCursor has switched away from it. With a
  // system shape made is null, so custom_ ends up empty.
  if (custom_) SDL_FreeCursor(custom_);
  custom_ = made;
}

void CursorShower::Release() {
  if (custom_) SDL_FreeCursor(custom_);
  custom_ = nullptr;
  for (SDL_Cursor*& c : system_) {
    if (c) SDL_FreeCursor(c);
    c = nullptr;
  }
  // No real handle has this value, so the next Update sees a change and sets the pointer again,
  // even if the current cursor is null.
  shown_ = reinterpret_cast<HCURSOR>(-1);
}

// ---- Clipboard ----------------------------------------------------------------------

namespace {

// SDL's clipboard belongs to its video thread: every call is made there.
class DesktopClipboard : public ClipboardBackend {
 public:
  void Publish(const std::string& utf8) override {
    // The text is captured by value, so the lambda does not depend on the caller's string.
    RunOnDisplayThread(
        [this, utf8] {
          if (SDL_SetClipboardText(utf8.c_str()) == 0) {
            std::lock_guard<std::mutex> g(lock_);
            // Both are recorded only once SDL has taken the text, so that Fetch does not report
            // our own text back as new.
            published_ = utf8;
            seen_ = utf8;
          }
        },
        2000);
  }
  bool Fetch(std::string* utf8) override {
    // The results are shared with the lambda, which therefore writes to live memory even if it
    // runs after Fetch has returned.
    auto text = std::make_shared<std::string>();
    auto have = std::make_shared<bool>(false);
    if (!RunOnDisplayThread(
            [text, have] {
              if (!SDL_HasClipboardText()) return;
              char* t = SDL_GetClipboardText();
              if (!t) return;
              *text = t;
              *have = true;
              SDL_free(t);
            },
            2000))
      return false;
    if (!*have) return false;
    // Taken only after the display thread's work is done. Publish's lambda locks the same mutex on
    // that thread, so holding it across the call could block both sides.
    std::lock_guard<std::mutex> g(lock_);
    // Only text another program put there since we last looked counts.
    if (*text == seen_ || *text == published_) return false;
    // Remembering the text makes each change count once: if another program copies "A", the first
    // Fetch returns it and the next returns false.
    seen_ = *text;
    *utf8 = *text;
    return true;
  }

 private:
  // Guards the two strings below, which are written on the display thread by Publish and on the
  // calling thread by Fetch.
  std::mutex lock_;
  std::string published_, seen_;
};

DesktopClipboard* g_clipboard = nullptr;

}  // namespace

void InstallClipboard() {
  // Made once and never deleted, so a later install reuses the same object along with the texts it
  // remembers.
  if (!g_clipboard) g_clipboard = new DesktopClipboard;
  SetClipboardBackend(g_clipboard);
}

void UninstallClipboard() {
  if (g_clipboard) SetClipboardBackend(nullptr);
}

// ---- Snapshots ----------------------------------------------------------------------

namespace {

void WriteToFile(png_structp png, png_bytep data, png_size_t length) {
  auto* file = static_cast<platform::AtomicFile*>(png_get_io_ptr(png));
  // png_error does not return: it jumps to the setjmp in WriteRows, which then reports false.
  if (!file->Write(data, length)) {
    png_error(png, "write failed");
  }
}

// libpng reports a failure by longjmp back here, so the caller keeps nothing across it.
bool WriteRows(png_structp png, png_infop info, const std::vector<uint32_t>& px, int w, int h) {
  // Built before setjmp so that the jump does not skip its destructor; a vector created after that
  // point could leak.
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Snapshots are rewritten while the screen changes (every few hundred milliseconds under
  // ticking quotes): one cheap filter and the fastest deflate keep that a small cost.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = px.data() + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      // Pixels are 0xRRGGBB with the top byte ignored: 0x00336699 is written as the bytes 33, 66,
      // 99.
      row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(src[x] >> 16);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(src[x] >> 8);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  return true;
}

bool EncodePng(const std::string& path, const std::vector<uint32_t>& px, int w, int h, std::string* error) {
  // Replaced atomically: a reader never sees half a picture.
  platform::AtomicFile file;
  if (!file.Open(path)) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (png && info) {
    png_set_write_fn(png, &file, WriteToFile, nullptr);
    ok = WriteRows(png, info, px, w, h);
  }
  // libpng accepts null for either pointer, so this one call covers a failed creation of either
  // struct.
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (!ok) {
    *error = file.Error() ? "cannot write " + path + ": " + std::strerror(file.Error()) : "cannot encode " + path;
    return false;
  }
  // Reached only when the whole picture was encoded, so a failed encoding is never committed.
  if (!file.Commit()) {
    *error = "cannot replace " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// A copy of the virtual screen, taken under the screen's lock (encoding happens outside).
bool CopyScreen(std::vector<uint32_t>* px, int* w, int* h) {
  LockScreen();
  ScreenInfo s = ScreenSurface();
  bool ok = s.buffer.pixels && s.buffer.width > 0 && s.buffer.height > 0;
  if (ok) {
    *w = s.buffer.width;
    *h = s.buffer.height;
    px->resize(static_cast<size_t>(*w) * *h);
    // Copied row by row because the source is reached through Row, while the result is packed with
    // exactly w pixels per row, as WriteRows expects.
    for (int y = 0; y < *h; ++y)
      std::memcpy(px->data() + static_cast<size_t>(y) * *w, s.buffer.Row(y), static_cast<size_t>(*w) * 4);
  }
  UnlockScreen();
  return ok;
}

// lock guards thread and stop; cv cuts the worker's wait short when stop is set.
struct Snapshots {
  std::mutex lock;
  std::condition_variable cv;
  std::thread thread;
  bool stop = false;
};
Snapshots& TheSnapshots() {
  // Never deleted, so no destructor runs at exit; destroying a std::thread that is still joinable
  // would terminate the process.
  static Snapshots* s = new Snapshots;
  return *s;
}

}  // namespace

bool WriteScreenPng(const std::string& path, std::string* error) {
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  if (!CopyScreen(&px, &w, &h)) {
    *error = "no virtual screen";
    return false;
  }
  return EncodePng(path, px, w, h, error);
}

void StartSnapshots(const std::string& path, int intervalMs) {
  Snapshots& s = TheSnapshots();
  std::lock_guard<std::mutex> g(s.lock);
  // While a worker is running, a second start is ignored, along with its path and interval.
  if (s.thread.joinable()) return;
  intervalMs = std::clamp(intervalMs, 50, 3600 * 1000);
  s.stop = false;
  s.thread = std::thread([&s, path, intervalMs] {
    std::vector<uint32_t> last, now;
    int lw = 0, lh = 0;
    bool reported = false;
    std::unique_lock<std::mutex> g(s.lock);
    // wait_for returns the predicate's value: false on a timeout, which takes a snapshot, and true
    // once stop is set, which ends the loop. The first snapshot therefore comes one interval after
    // the start.
    while (!s.cv.wait_for(g, std::chrono::milliseconds(intervalMs), [&] { return s.stop; })) {
      // The lock is released while copying and encoding, so StopSnapshots can set stop without
      // waiting for a file to be written.
      g.unlock();
      int w = 0, h = 0;
      if (CopyScreen(&now, &w, &h) && (w != lw || h != lh || now != last)) {
        std::string error;
        if (EncodePng(path, now, w, h, &error)) {
          // last changes only after a successful write, so a failed picture is tried again on the
          // next round even if the screen stays the same. Swapping reuses both buffers.
          last.swap(now);
          lw = w;
          lh = h;
        } else if (!reported) {
          std::fprintf(stderr, "display: screen snapshot: %s\n", error.c_str());
          reported = true;
        }
      }
      g.lock();
    }
  });
}

void StopSnapshots() {
  Snapshots& s = TheSnapshots();
  std::thread t;
  {
    std::lock_guard<std::mutex> g(s.lock);
    if (!s.thread.joinable()) return;
    s.stop = true;
    // The thread is moved out under the lock but joined after it is released. The worker needs
    // this lock to see stop and leave its loop, so joining while holding it would deadlock.
    t.swap(s.thread);
  }
  s.cv.notify_all();
  t.join();
}

}  // namespace platform::sdl
