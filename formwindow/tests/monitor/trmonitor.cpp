// A TR monitor in a process of its own: a top-level window of class "TivTRMonitor" that
// takes the hosts' copies of requests and replies by WM_COPYDATA and, once it has the
// number it was told to wait for, prints one line per copy and exits.
//
//   formwindow_trmonitor <copies>
//
// Each line is "<dwData> <length> <bytes in hexadecimal>". Exit codes: 0 all copies came,
// 1 bad arguments or no window.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace {

std::vector<std::pair<ULONG_PTR, std::string>> g_copies;
size_t g_wanted = 0;

LRESULT CALLBACK MonitorProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (cds != nullptr) {
      const size_t length = cds->lpData != nullptr ? cds->cbData : 0;
      g_copies.emplace_back(cds->dwData, std::string(static_cast<const char*>(cds->lpData), length));
      if (g_copies.size() >= g_wanted) ::PostQuitMessage(0);
    }
    return TRUE;
  }
  return ::DefWindowProc(hWnd, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::atoi(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: %s <copies>\n", argv[0]);
    return 1;
  }
  g_wanted = static_cast<size_t>(std::atoi(argv[1]));
  WNDCLASS wc{};
  wc.lpfnWndProc = MonitorProc;
  wc.hInstance = ::GetModuleHandle(nullptr);
  wc.lpszClassName = "TivTRMonitor";
  if (!::RegisterClass(&wc)) return 1;
  HWND hWnd = ::CreateWindowEx(0, "TivTRMonitor", "TR monitor", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               wc.hInstance, nullptr);
  if (hWnd == nullptr) return 1;
  MSG msg;
  while (::GetMessage(&msg, nullptr, 0, 0) > 0) ::DispatchMessage(&msg);
  for (const auto& [kind, bytes] : g_copies) {
    std::printf("%lu %zu ", static_cast<unsigned long>(kind), bytes.size());
    for (unsigned char c : bytes) std::printf("%02x", c);
    std::printf("\n");
  }
  std::fflush(stdout);
  ::DestroyWindow(hWnd);
  return 0;
}
