// A stand-in for the screen designer in tests: a top-level window of the designer's class that
// writes each WM_COPYDATA it gets to a file, one line each ("<dwData> <cbData> <text> zero"
// when the data ends in its zero), and quits after the number of lines it was asked for.
//   designer <output file> <lines> [prefix]   answers each line
//   designer <output file> hang               takes the first line and does not answer it
// With a prefix, lines that neither start with it nor are empty are answered but not kept or
// counted: other programs running beside the test may log to any designer they find.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "formrunner/scripthost.h"
#include "platform/winkernel.h"
#include "platform/winuser.h"

namespace {

std::string g_output;
std::string g_prefix;
int g_left = 1;
bool g_hang = false;

LRESULT CALLBACK DesignerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    const char* data = static_cast<const char*>(cds->lpData);
    bool zero = cds->cbData > 0 && data[cds->cbData - 1] == '\0';
    std::string text(data, zero ? cds->cbData - 1 : cds->cbData);
    if (!g_prefix.empty() && !text.empty() && text.compare(0, g_prefix.size(), g_prefix) != 0) return 1;
    std::ofstream(g_output, std::ios::app | std::ios::binary)
        << cds->dwData << ' ' << cds->cbData << ' ' << text << (zero ? " zero" : "") << '\n';
    if (g_hang) {
      // Busy elsewhere: the sender's bound must end its wait.
      Sleep(10000);
      std::_Exit(3);
    }
    if (--g_left == 0) PostQuitMessage(0);
    return 1;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: designer <output file> <lines>|hang [prefix]\n");
    return 2;
  }
  g_output = argv[1];
  g_hang = std::strcmp(argv[2], "hang") == 0;
  if (!g_hang) g_left = std::atoi(argv[2]);
  if (argc > 3) g_prefix = argv[3];
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DesignerProc;
  wc.lpszClassName = kScreenDesignerClass;
  RegisterClassEx(&wc);
  HWND w = CreateWindowEx(0, kScreenDesignerClass, "Screen designer", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                          nullptr, nullptr, nullptr);
  if (!w) return 1;
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
  DestroyWindow(w);
  return 0;
}
