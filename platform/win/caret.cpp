// The caret: one per thread, drawn by inverting its rectangle through the DC provider,
// blinking on a system timer of its window, hidden while that window paints.
#include <atomic>

#include "platform/detail/win.h"
#include "platform/winkernel.h"
#include "wm.h"

namespace platform::wm {

namespace {

constexpr UINT_PTR kCaretTimer = 0xFFF1;
std::atomic<UINT> g_blinkMs{530};

struct Caret {
  HWND hwnd = nullptr;
  HBITMAP bitmap = nullptr;
  int width = 0;
  int height = 0;
  POINT pos{};
  int hidden = 1;          // created hidden: ShowCaret makes it 0
  bool on = false;         // drawn at the moment
  bool paintHidden = false;  // taken off by BeginPaint, put back by EndPaint
};

thread_local Caret t_caret;

RECT CaretRect(const Caret& c) { return RECT{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height}; }

void Invert(Caret& c) {
  if (!c.hwnd || !IsWindow(c.hwnd)) return;
  if (DCProvider* p = CurrentDCProvider()) p->InvertCaret(c.hwnd, CaretRect(c), c.bitmap);
  c.on = !c.on;
}

void TakeOff(Caret& c) {
  if (c.on) Invert(c);
}

// Restarts the blink so that a moved or shown caret is seen at once.
void PutOn(Caret& c) {
  if (c.hidden > 0 || c.paintHidden || c.on) return;
  Invert(c);
  UINT ms = g_blinkMs.load();
  if (ms != 0 && ms != INFINITE) SetTimerSystem(c.hwnd, kCaretTimer, ms, nullptr);
}

bool Owns(const Caret& c, HWND hwnd) {
  if (!c.hwnd) return false;
  if (!IsWindow(c.hwnd)) {
    t_caret = Caret{};
    return false;
  }
  return !hwnd || hwnd == c.hwnd;
}

}  // namespace

// The blink tick arrives as the window's system timer (DefWindowProc hands it here).
bool CaretTimerTick(HWND hwnd, UINT_PTR id) {
  if (id != kCaretTimer) return false;
  Caret& c = t_caret;
  if (c.hwnd == hwnd && c.hidden == 0 && !c.paintHidden) Invert(c);
  return true;
}

void CaretBeginPaint(HWND hwnd) {
  Caret& c = t_caret;
  if (c.hwnd != hwnd || c.paintHidden) return;
  TakeOff(c);
  c.paintHidden = true;
}

void CaretEndPaint(HWND hwnd) {
  Caret& c = t_caret;
  if (c.hwnd != hwnd || !c.paintHidden) return;
  c.paintHidden = false;
  PutOn(c);
}

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

BOOL WINAPI CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  auto w = Find(hwnd);
  if (!w || w->tid != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  DestroyCaret();
  Caret& c = t_caret;
  c.hwnd = hwnd;
  c.bitmap = bitmap;
  c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
  c.hidden = 1;
  return TRUE;
}

BOOL WINAPI DestroyCaret() {
  Caret& c = t_caret;
  if (!c.hwnd) return FALSE;
  TakeOff(c);
  if (IsWindow(c.hwnd)) KillTimerSystem(c.hwnd, kCaretTimer);
  c = Caret{};
  return TRUE;
}

BOOL WINAPI HideCaret(HWND hwnd) {
  Caret& c = t_caret;
  if (!Owns(c, hwnd)) return FALSE;
  TakeOff(c);
  ++c.hidden;
  return TRUE;
}

BOOL WINAPI ShowCaret(HWND hwnd) {
  Caret& c = t_caret;
  if (!Owns(c, hwnd) || c.hidden == 0) return FALSE;
  if (--c.hidden == 0) PutOn(c);
  return TRUE;
}

BOOL WINAPI SetCaretPos(int x, int y) {
  Caret& c = t_caret;
  if (!Owns(c, nullptr)) return FALSE;
  TakeOff(c);
  c.pos = POINT{x, y};
  PutOn(c);
  // The input method's candidate window follows the caret.
  SetInputMethodCaret(c.hwnd, CaretRect(c));
  return TRUE;
}

BOOL WINAPI GetCaretPos(LPPOINT point) {
  Caret& c = t_caret;
  if (!point || !Owns(c, nullptr)) return FALSE;
  *point = c.pos;
  return TRUE;
}

UINT WINAPI GetCaretBlinkTime() { return g_blinkMs.load(); }

BOOL WINAPI SetCaretBlinkTime(UINT ms) {
  g_blinkMs.store(ms);
  return TRUE;
}
