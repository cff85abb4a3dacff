// Another process asking the terminal's main frame for its account list (WM_COPYDATA
// 2001), as the automation studio does. Its one window is both the sender and the studio
// window the frame answers to; its class is the one the frame finds through
// ".\autoengine.ini".
//
//   terminal_copydata_probe <frame window handle> <window class>
//
// Prints "result <r> replies <n> length <bytes> count <first four bytes>". Exit codes:
// 0 the account list came back, 1 bad arguments or no window, 2 no reply.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32.h"

namespace {

constexpr ULONG_PTR kAccountList = 2001;
int g_replies = 0;
DWORD g_length = 0;
std::string g_count;

LRESULT CALLBACK StudioProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (cds != nullptr && cds->dwData == kAccountList) {
      ++g_replies;
      g_length = cds->cbData;
      if (cds->lpData != nullptr && cds->cbData >= 4) g_count.assign(static_cast<const char*>(cds->lpData), 4);
    }
    return TRUE;
  }
  return ::DefWindowProc(hWnd, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <frame window handle> <window class>\n", argv[0]);
    return 1;
  }
  const HWND hFrame = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoul(argv[1], nullptr, 10)));
  WNDCLASS wc{};
  wc.lpfnWndProc = StudioProc;
  wc.hInstance = ::GetModuleHandle(nullptr);
  wc.lpszClassName = argv[2];
  if (!::RegisterClass(&wc)) return 1;
  HWND hWnd = ::CreateWindowEx(0, argv[2], "studio", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
  if (hWnd == nullptr || !::IsWindow(hFrame)) return 1;
  COPYDATASTRUCT cds{kAccountList, 0, nullptr};
  DWORD_PTR result = 0;
  ::SendMessageTimeout(hFrame, WM_COPYDATA, reinterpret_cast<WPARAM>(hWnd), reinterpret_cast<LPARAM>(&cds),
                       SMTO_NORMAL, 10000, &result);
  std::printf("result %lu replies %d length %lu count %s\n", static_cast<unsigned long>(result), g_replies,
              static_cast<unsigned long>(g_length), g_count.c_str());
  std::fflush(stdout);
  ::DestroyWindow(hWnd);
  return g_replies > 0 ? 0 : 2;
}
