// Finds a top-level window of another process of the system by its class and talks to it
// through the platform's cross-process messages.
//
//   winmsg find CLASS [WAIT_MS]                 prints the process id of the window's owner
//   winmsg post CLASS MESSAGE [WPARAM [LPARAM]]  posts the message to the window
//
// Exit codes: 0 done, 1 bad arguments, 3 no such window (within WAIT_MS for find), 4 the
// message could not be posted.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/win32.h"

namespace {

bool ParseNumber(const char* text, long long lo, long long hi, long long* out) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text, &end, 0);
  if (errno || end == text || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: winmsg find CLASS [WAIT_MS]\n"
               "       winmsg post CLASS MESSAGE [WPARAM [LPARAM]]\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string verb = argv[1];
  const char* cls = argv[2];
  if (verb == "find") {
    long long waitMs = 0;
    if (argc > 4 || (argc == 4 && !ParseNumber(argv[3], 0, 600000, &waitMs))) return Usage();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
      if (HWND h = ::FindWindow(cls, nullptr)) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(h, &pid);
        if (pid != 0) {
          std::printf("%lu\n", static_cast<unsigned long>(pid));
          return 0;
        }
      }
      if (std::chrono::steady_clock::now() >= end) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "winmsg: no window of class %s\n", cls);
    return 3;
  }
  if (verb == "post") {
    long long msg = 0, wParam = 0, lParam = 0;
    if (argc < 4 || argc > 6 || !ParseNumber(argv[3], 0, 0xFFFF, &msg) ||
        (argc > 4 && !ParseNumber(argv[4], INT32_MIN, UINT32_MAX, &wParam)) ||
        (argc > 5 && !ParseNumber(argv[5], INT32_MIN, UINT32_MAX, &lParam)))
      return Usage();
    HWND h = ::FindWindow(cls, nullptr);
    if (h == nullptr) {
      std::fprintf(stderr, "winmsg: no window of class %s\n", cls);
      return 3;
    }
    if (!::PostMessage(h, static_cast<UINT>(msg), static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam))) {
      std::fprintf(stderr, "winmsg: the message could not be posted to %s\n", cls);
      return 4;
    }
    return 0;
  }
  return Usage();
}
