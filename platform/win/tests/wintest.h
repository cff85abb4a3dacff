/*
 * Gives window tests a window class whose procedure records each message before anything answers
 * it, and a fixture that puts windows, focus, capture and display layout back after a test. A
 * message that reaches such a window goes into the process-wide log, then to the handler a test
 * installed, and on to DefWindowProc when there is no handler or it returns false. Log and handler
 * are shared by all threads, each behind its own mutex. The fixture drains pending messages before
 * it clears the log, so leftovers of one test do not show up in the next.
 */
#pragma once
// Shared fixture of the window manager tests: a recording window class, clean-up of
// windows, focus and display layout between tests.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/testing/display.h"
#include "platform/winkernel.h"
#include "platform/winuser.h"

namespace wintest {

struct Rec {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Messages seen by windows of the recording class, in order (all threads).
class Log {
 public:
  void Add(const Rec& r) {
    std::lock_guard<std::mutex> g(lock_);
    recs_.push_back(r);
  }
  // Swaps the records out under the lock, so a second call returns just what arrived since the
  // first.
  std::vector<Rec> Take() {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<Rec> out;
    out.swap(recs_);
    return out;
  }
  void Clear() { Take(); }

 private:
  std::mutex lock_;
  std::vector<Rec> recs_;
};

inline Log& TheLog() {
  static Log log;
  return log;
}

// Per-window handler a test can install; returns true when it answered.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
inline std::mutex& HandlerLock() {
  static std::mutex m;
  return m;
}
inline Handler& TheHandler() {
  static Handler h;
  return h;
}

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TheLog().Add(Rec{hwnd, msg, wParam, lParam});
  // The handler is copied under the lock and called after its release: a handler that sends a
  // message to such a window re-enters this procedure, and the mutex is not recursive.
  Handler h;
  {
    std::lock_guard<std::mutex> g(HandlerLock());
    h = TheHandler();
  }
  LRESULT r = 0;
  if (h && h(hwnd, msg, wParam, lParam, &r)) return r;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

inline const char* RecClass() {
  // The static initialiser runs once per process, however many tests call this. WinTestDbl differs
  // from the first class in its name and in CS_DBLCLKS.
  static bool done = [] {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "WinTestRec";
    wc.cbWndExtra = 16;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(6));
    RegisterClassEx(&wc);
    WNDCLASSEX dbl = wc;
    dbl.lpszClassName = "WinTestDbl";
    dbl.style = CS_DBLCLKS;
    RegisterClassEx(&dbl);
    return true;
  }();
  (void)done;
  return "WinTestRec";
}

// Only the messages in `keep`, in order.
inline std::vector<UINT> Only(const std::vector<Rec>& recs, const std::vector<UINT>& keep, HWND hwnd = nullptr) {
  std::vector<UINT> out;
  for (const Rec& r : recs) {
    if (hwnd && r.hwnd != hwnd) continue;
    for (UINT k : keep)
      if (r.msg == k) out.push_back(r.msg);
  }
  return out;
}

class WinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RecClass();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    Drain();
    TheLog().Clear();
  }
  void TearDown() override {
    {
      std::lock_guard<std::mutex> g(HandlerLock());
      TheHandler() = nullptr;
    }
    // Newest first, so children go before parents made earlier. IsWindow skips handles that the
    // test or a parent's destruction has already ended.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it)
      if (IsWindow(*it)) DestroyWindow(*it);
    ReleaseCapture();
    SetFocus(nullptr);
    Drain();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    TheLog().Clear();
  }
  static void Drain() {
    MSG m;
    // Bounds the loop, since a window that posts a new message for each one it handles would keep
    // it going for ever.
    int guard = 0;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && ++guard < 10000) {
      if (m.message != WM_QUIT) DispatchMessage(&m);
    }
  }
  void SetHandler(Handler h) {
    std::lock_guard<std::mutex> g(HandlerLock());
    TheHandler() = std::move(h);
  }
  HWND Make(DWORD style, int x, int y, int w, int h, HWND parent = nullptr, DWORD ex = 0,
            const char* cls = nullptr, const char* title = "t", UINT_PTR id = 0) {
    HWND hwnd = CreateWindowEx(ex, cls ? cls : RecClass(), title, style, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(id), nullptr, nullptr);
    if (hwnd) created_.push_back(hwnd);
    return hwnd;
  }
  std::vector<HWND> created_;
};

}  // namespace wintest
