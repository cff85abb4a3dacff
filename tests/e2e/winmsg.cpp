// Finds a top-level window of another process of the system by its class and talks to it
// through the platform's cross-process messages.
//
//   winmsg find CLASS [WAIT_MS [TITLE]]          prints the process id of the window's owner
//   winmsg count CLASS [TITLE]                   prints how many such windows there are
//   winmsg post CLASS MESSAGE [WPARAM [LPARAM [TITLE]]]
//                                                posts the message to the window
//
// CLASS "*" stands for any class. TITLE is UTF-8 (the windows' texts are compared in the
// system code page). Exit codes:
// 0 done, 1 bad arguments, 3 no such window (within WAIT_MS for find), 4 the message
// could not be posted. Never opens a display: it only asks about windows.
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
               "usage: winmsg find CLASS [WAIT_MS [TITLE]]\n"
               "       winmsg count CLASS [TITLE]\n"
               "       winmsg post CLASS MESSAGE [WPARAM [LPARAM [TITLE]]]\n");
  return 1;
}

// A title from the command line in the system code page (empty: any title).
std::string TitleArgument(const char* utf8) {
  int wn = ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (wn <= 0) return std::string();
  std::u16string wide(size_t(wn), u'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, reinterpret_cast<LPWSTR>(wide.data()), wn);
  int n = ::WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.c_str()), -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return std::string();
  std::string out(size_t(n), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.c_str()), -1, out.data(), n, nullptr, nullptr);
  out.resize(size_t(n - 1));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // A tool that only asks about windows has no screen of its own.
  setenv("PLATFORM_DISPLAY", "headless", 1);
  if (argc < 3) return Usage();
  const std::string verb = argv[1];
  const char* cls = std::string(argv[2]) == "*" ? nullptr : argv[2];
  if (verb == "count") {
    if (argc > 4) return Usage();
    const std::string title = argc == 4 ? TitleArgument(argv[3]) : std::string();
    int n = 0;
    for (HWND h = nullptr; (h = ::FindWindowEx(nullptr, h, cls, title.empty() ? nullptr : title.c_str())) != nullptr;)
      if (++n > 1000) break;
    std::printf("%d\n", n);
    return 0;
  }
  if (verb == "find") {
    long long waitMs = 0;
    if (argc > 5 || (argc >= 4 && !ParseNumber(argv[3], 0, 600000, &waitMs))) return Usage();
    const std::string title = argc == 5 ? TitleArgument(argv[4]) : std::string();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
      if (HWND h = ::FindWindow(cls, title.empty() ? nullptr : title.c_str())) {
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
    std::fprintf(stderr, "winmsg: no window of class %s\n", argv[2]);
    return 3;
  }
  if (verb == "post") {
    long long msg = 0, wParam = 0, lParam = 0;
    if (argc < 4 || argc > 7 || !ParseNumber(argv[3], 0, 0xFFFF, &msg) ||
        (argc > 4 && !ParseNumber(argv[4], INT32_MIN, UINT32_MAX, &wParam)) ||
        (argc > 5 && !ParseNumber(argv[5], INT32_MIN, UINT32_MAX, &lParam)))
      return Usage();
    const std::string title = argc == 7 ? TitleArgument(argv[6]) : std::string();
    HWND h = ::FindWindow(cls, title.empty() ? nullptr : title.c_str());
    if (h == nullptr) {
      std::fprintf(stderr, "winmsg: no window of class %s\n", argv[2]);
      return 3;
    }
    if (!::PostMessage(h, static_cast<UINT>(msg), static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam))) {
      std::fprintf(stderr, "winmsg: the message could not be posted to %s\n", argv[2]);
      return 4;
    }
    return 0;
  }
  return Usage();
}
