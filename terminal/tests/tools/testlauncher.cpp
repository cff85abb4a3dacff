// A stand-in launcher for the terminal's integration tests. It stands as the launcher's
// hidden window (class launcher2010); when the terminal's main frame reports with 2115
// it writes the hand-over file as the launcher does (owner-only, fresh random key),
// sends 2114 with the key to the terminal2010 window and ends.
//
//   terminal_testlauncher <image file> <folder for formula.org> [bound ms]
//
// The image file holds the plain hand-over image; it is removed once read. Exit codes:
// 0 the terminal answered 1, 1 bad arguments or unreadable image, 2 the terminal
// answered something else, 3 no 2115 within the bound, 4 the file could not be written,
// 5 no terminal window.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/connection/handover_file.h"
#include "core/protocol/window_messages.h"
#include "platform/win32.h"
#include "terminal.h"

namespace {

std::vector<char> g_image;
std::string g_target;
int g_exitCode = 3;
constexpr UINT_PTR kBoundTimer = 8250;

void HandOver(HWND hWnd) {
  HWND hTerminal = ::FindWindow(kTerminalWndClass, nullptr);
  if (hTerminal == nullptr) {
    g_exitCode = 5;
  } else {
    LONG key = NewHandoverKey();
    if (key == 0 || !WriteHandoverFile(g_target.c_str(), g_image.data(), static_cast<int>(g_image.size()), key)) {
      g_exitCode = 4;
    } else {
      LRESULT r = ::SendMessage(hTerminal, WM_TIV_START_SESSION, 0, key);
      g_exitCode = r == 1 ? 0 : 2;
      std::printf("handed over: %ld\n", static_cast<long>(r));
    }
  }
  WipeMemory(g_image.data(), g_image.size());
  ::DestroyWindow(hWnd);
}

LRESULT CALLBACK LauncherProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_TIV_TERMINAL_READY:
      ::KillTimer(hWnd, kBoundTimer);
      HandOver(hWnd);
      return 0;
    case WM_TIMER:
      if (wParam == kBoundTimer) {
        ::KillTimer(hWnd, kBoundTimer);
        ::DestroyWindow(hWnd);
      }
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProc(hWnd, msg, wParam, lParam);
  }
}

bool ReadImage(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) g_image.insert(g_image.end(), buf, buf + n);
  std::fclose(f);
  std::remove(path);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || !ReadImage(argv[1])) {
    std::fprintf(stderr, "usage: %s <image file> <folder> [bound ms]\n", argv[0]);
    return 1;
  }
  g_target = std::string(argv[2]) + "/formula.org";
  const UINT bound = argc > 3 ? static_cast<UINT>(std::atoi(argv[3])) : 20000;

  WNDCLASS wc{};
  wc.lpfnWndProc = LauncherProc;
  wc.hInstance = ::GetModuleHandle(nullptr);
  wc.lpszClassName = kLauncherWndClass;
  if (!::RegisterClass(&wc)) return 1;
  HWND hWnd = ::CreateWindowEx(0, kLauncherWndClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
  if (hWnd == nullptr) return 1;
  ::SetTimer(hWnd, kBoundTimer, bound, nullptr);
  std::printf("ready\n");
  std::fflush(stdout);
  MSG m;
  while (::GetMessage(&m, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&m);
    ::DispatchMessage(&m);
  }
  return g_exitCode;
}
