// Stands in for the screen designer and the TR monitor on an end-to-end road: top-level windows
// of the classes "TivScreenBuilder" and "TivTRMonitor" that write one line per WM_COPYDATA to
// the output file. A script log line is written as "log <text>"; a monitor copy only by its head,
// "monitor <request|reply> <screen> <TR code> <data length>", never its data.
//   screenreceiver <output file> <seconds>
// It ends by itself after the seconds given, or at WM_CLOSE.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/winkernel.h"
#include "platform/winuser.h"

namespace {

constexpr char kDesignerClass[] = "TivScreenBuilder";
constexpr char kMonitorClass[] = "TivTRMonitor";
constexpr int kMonitorHead = 22;  // "%10s|%10d|"
constexpr UINT_PTR kEndTimer = 1;

std::string g_output;

std::string Trimmed(std::string text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void Write(const std::string &line) { std::ofstream(g_output, std::ios::app | std::ios::binary) << line << '\n'; }

LRESULT CALLBACK DesignerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    const auto *cds = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
    const char *data = static_cast<const char *>(cds->lpData);
    size_t length = data != nullptr ? cds->cbData : 0;
    if (length > 0 && data[length - 1] == '\0') --length;
    Write("log " + std::string(data != nullptr ? data : "", length));
    return 1;
  }
  if (msg == WM_TIMER && wParam == kEndTimer) PostQuitMessage(0);
  if (msg == WM_CLOSE) PostQuitMessage(0);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK MonitorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    const auto *cds = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
    const char *data = static_cast<const char *>(cds->lpData);
    if (data == nullptr || cds->cbData < static_cast<DWORD>(kMonitorHead) || data[10] != '|' || data[21] != '|') {
      Write("monitor malformed " + std::to_string(cds->cbData));
      return 1;
    }
    const char *direction = cds->dwData == 1 ? "request" : cds->dwData == 2 ? "reply" : "other";
    Write(std::string("monitor ") + direction + ' ' + Trimmed(std::string(data, 10)) + ' ' +
          Trimmed(std::string(data + 11, 10)) + ' ' + std::to_string(cds->cbData - kMonitorHead));
    return 1;
  }
  if (msg == WM_CLOSE) PostQuitMessage(0);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND Make(const char *cls, WNDPROC proc) {
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = cls;
  RegisterClassEx(&wc);
  return CreateWindowEx(0, cls, cls, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3 || std::atoi(argv[2]) <= 0) {
    std::fprintf(stderr, "usage: screenreceiver <output file> <seconds>\n");
    return 2;
  }
  g_output = argv[1];
  HWND designer = Make(kDesignerClass, DesignerProc);
  HWND monitor = Make(kMonitorClass, MonitorProc);
  if (designer == nullptr || monitor == nullptr) return 1;
  SetTimer(designer, kEndTimer, static_cast<UINT>(std::atoi(argv[2])) * 1000u, nullptr);
  Write("ready");
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
  DestroyWindow(monitor);
  DestroyWindow(designer);
  return 0;
}
