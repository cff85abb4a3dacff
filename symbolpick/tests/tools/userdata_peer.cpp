// Another process on the user-data road of the code selector.
//
//   symbolpick_userdata_peer serve      a "seriesfeed" window that answers the selector's
//                                       request (dwData 11) with one record "DM$$PEER";
//                                       prints "ready", ends after its answer or 20 s
//   symbolpick_userdata_peer reply HWND sends that answer unasked to the window
//
// Prints "result <r>" for each answer sent. Exit codes: 0 an answer was sent, 1 bad
// arguments or no window, 2 no request came.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win32.h"

namespace {

constexpr ULONG_PTR kUserData = 11;
HWND g_requester = nullptr;

std::vector<char> Block() {
  std::vector<char> b(8 + 44, 0);
  const int32_t count = 1;
  std::memcpy(b.data() + 4, &count, 4);
  std::strcpy(b.data() + 8, "DM$$PEER");
  std::strcpy(b.data() + 20, "peer series");
  return b;
}

void Answer(HWND hTarget, HWND hFrom) {
  std::vector<char> b = Block();
  COPYDATASTRUCT cds{kUserData, static_cast<DWORD>(b.size()), b.data()};
  DWORD_PTR result = 0;
  ::SendMessageTimeout(hTarget, WM_COPYDATA, reinterpret_cast<WPARAM>(hFrom), reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL,
                       10000, &result);
  std::printf("result %lu\n", static_cast<unsigned long>(result));
  std::fflush(stdout);
}

LRESULT CALLBACK FeedProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (cds != nullptr && cds->dwData == kUserData) g_requester = reinterpret_cast<HWND>(wParam);
    return TRUE;
  }
  return ::DefWindowProc(hWnd, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  WNDCLASS wc{};
  wc.lpfnWndProc = FeedProc;
  wc.hInstance = ::GetModuleHandle(nullptr);
  wc.lpszClassName = "seriesfeed";
  const bool serve = std::strcmp(argv[1], "serve") == 0;
  if (!serve) wc.lpszClassName = "seriesfeedpeer";
  if (!::RegisterClass(&wc)) return 1;
  HWND hWnd = ::CreateWindowEx(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
  if (hWnd == nullptr) return 1;
  if (!serve) {
    if (argc < 3) return 1;
    const HWND hTarget = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(argv[2], nullptr, 10)));
    if (!::IsWindow(hTarget)) return 1;
    Answer(hTarget, hWnd);
    ::DestroyWindow(hWnd);
    return 0;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  // The answer goes after the request has returned, as an outside program would send it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
    if (g_requester != nullptr) {
      Answer(g_requester, hWnd);
      ::DestroyWindow(hWnd);
      return 0;
    }
    ::Sleep(5);
  }
  ::DestroyWindow(hWnd);
  return 2;
}
