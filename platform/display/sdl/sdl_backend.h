#pragma once
// Internals of the on-screen back end: one SDL window showing the virtual screen, served
// by the back end's own thread (every SDL video call is made there).
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/detail/win.h"
#include "platform/export.h"
#include "platform/winuser.h"

#define PLATFORM_DISPLAY_API PLATFORM_EXPORT

namespace platform::sdl {

// A key as the window manager sees it.
struct KeyCode {
  UINT vk = 0;
  UINT scan = 0;  // set-1 scan code
  bool extended = false;
};
// The key of an SDL key event: letters and digits by the layout's symbol, the rest by
// position. vk 0 for keys the window manager has no code for.
KeyCode MapKey(const SDL_Keysym& key);

// Turns SDL input events into the window manager's input, relative to the virtual
// screen's origin. Text the keyboard already gives through TranslateMessage is not
// delivered twice.
class InputMapper {
 public:
  // True when the event was input (consumed).
  bool Handle(const SDL_Event& e, POINT origin, bool textInputActive);
  void Reset() { pendingKeyChars_ = 0; }

 private:
  int pendingKeyChars_ = 0;
  POINT last_{0, 0};
};

// Runs fn on the back end's thread and waits for it (at most timeoutMs, serving the
// caller's sent messages meanwhile). False when the back end is not running or the time
// ran out (fn is then dropped or left to finish alone).
bool RunOnDisplayThread(std::function<void()> fn, int timeoutMs);

// On X: SDL wakes its waiting thread by sending an event to one of its windows, and one sent
// as that window is destroyed (the back end stopping while another thread wakes it) comes
// back as BadWindow, which Xlib's default handler answers by ending the process. Such errors
// are logged and dropped from then on; every other X error goes to the handler before.
// Called before SDL's video starts: SDL puts back the handler it found when its video ends,
// and only then closes the connection its wake-ups went through, which reads their errors.
// Nothing where Xlib cannot be loaded.
void DropErrorsOfWakeUpsToGoneWindows();

// For a window that shows part of the virtual screen (X only; elsewhere they do nothing
// or answer as a desktop would):
// whether a window manager runs (one that can give a minimised window back);
bool WindowManagerRuns(SDL_Window* window);
// the window's shape: the parts given (window coordinates) show, the rest lets the
// windows below show through and take the mouse;
void ShapeWindow(SDL_Window* window, const std::vector<RECT>& parts);
// where on the X screen a pointer press, release or move happened (false for other events),
// which holds while the window moves, unlike SDL's window coordinates of it (a press or
// release takes those of the move before).
bool PointerEventAt(const SDL_SysWMmsg* msg, POINT* at);

// The desktop clipboard as the layer's clipboard back end (installed at start).
void InstallClipboard();
void UninstallClipboard();

// Cursors: shows the cursor SetCursor selected last. On the back end's thread.
class CursorShower {
 public:
  void Update();
  void Release();

 private:
  HCURSOR shown_ = reinterpret_cast<HCURSOR>(-1);
  SDL_Cursor* custom_ = nullptr;
  SDL_Cursor* system_[SDL_NUM_SYSTEM_CURSORS]{};
};

// Writes the virtual screen to a PNG file every intervalMs while it changes (the file is
// replaced atomically). Runs on a thread of its own; Stop waits for it.
void StartSnapshots(const std::string& path, int intervalMs);
void StopSnapshots();
// The virtual screen as a PNG file now (false with a message on failure).
bool WriteScreenPng(const std::string& path, std::string* error);

}  // namespace platform::sdl
