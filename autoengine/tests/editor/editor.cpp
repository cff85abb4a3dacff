// A stand-in for the script editor in tests: a top-level window of the class it is given that
// writes each WM_COPYDATA it gets to a file, one line each ("<dwData> <cbData> <bytes in
// hex>", "-" for no data), answers 7, and quits after the number of records it was asked for.
//   editor <output file> <class> <records>   answers each record
//   editor <output file> <class> hang        takes the first record and does not answer it
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/winkernel.h"
#include "platform/winuser.h"

namespace {

std::string g_output;
int g_left = 1;
bool g_hang = false;

LRESULT CALLBACK EditorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    const auto* data = static_cast<const unsigned char*>(cds->lpData);
    std::string hex;
    char two[3];
    for (DWORD i = 0; data != nullptr && i < cds->cbData; ++i) {
      std::snprintf(two, sizeof two, "%02x", data[i]);
      hex += two;
    }
    std::ofstream(g_output, std::ios::app | std::ios::binary)
        << cds->dwData << ' ' << cds->cbData << ' ' << (data == nullptr ? "-" : hex) << '\n';
    if (g_hang) {
      Sleep(10000);  // busy elsewhere: the sender's bound must end its wait
      std::_Exit(3);
    }
    if (--g_left == 0) PostQuitMessage(0);
    return 7;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: editor <output file> <class> <records>|hang\n");
    return 2;
  }
  g_output = argv[1];
  g_hang = std::strcmp(argv[3], "hang") == 0;
  if (!g_hang) g_left = std::atoi(argv[3]);
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = EditorProc;
  wc.lpszClassName = argv[2];
  RegisterClassEx(&wc);
  HWND w = CreateWindowEx(0, argv[2], "Script editor", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                          nullptr);
  if (!w) return 1;
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
  DestroyWindow(w);
  return 0;
}
