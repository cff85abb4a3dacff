// The script log: a registered log window, else the screen designer in another process.
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "formrunner/scripthost.h"
#include "platform/winuser.h"

namespace {

std::atomic<HWND> g_logWindow{nullptr};
// The designer's window once found; searched for again when it has gone or did not answer.
std::atomic<HWND> g_designer{nullptr};

HWND Designer() {
  HWND h = g_designer.load();
  if (h && IsWindow(h)) return h;
  h = FindWindow(kScreenDesignerClass, nullptr);
  g_designer.store(h);
  return h;
}

}  // namespace

void SetScriptLogWindow(HWND hWnd) { g_logWindow.store(hWnd); }

HWND GetScriptLogWindow() { return g_logWindow.load(); }

void WriteScriptLog(const char* lpszText) {
  const char* text = lpszText ? lpszText : "";
  // 1. The registered log window.
  if (HWND log = g_logWindow.load()) {
    SendMessage(log, kScriptLogMessage, reinterpret_cast<WPARAM>(text), 0);
    return;
  }
  // 2. The designer, found by its class among the user's processes; without it the line is
  // dropped.
  HWND designer = Designer();
  if (!designer) return;
  // 3. The text and its zero, bounded: a designer that hangs does not stop this thread.
  COPYDATASTRUCT cds{};
  cds.dwData = 0;
  cds.cbData = static_cast<DWORD>(std::strlen(text) + 1);
  cds.lpData = const_cast<char*>(text);
  DWORD_PTR answer = 0;
  if (!SendMessageTimeout(designer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_ABORTIFHUNG,
                          kScriptLogSendTimeoutMs, &answer)) {
    // Gone or not answering: the next line looks again.
    HWND expected = designer;
    g_designer.compare_exchange_strong(expected, nullptr);
  }
}

void WriteScriptLogF(const char* lpszFormat, ...) {
  if (!lpszFormat) return;
  char small[512];
  va_list args;
  va_start(args, lpszFormat);
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(small, sizeof small, lpszFormat, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return;
  }
  if (static_cast<size_t>(n) < sizeof small) {
    va_end(again);
    WriteScriptLog(small);
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), lpszFormat, again);
  va_end(again);
  WriteScriptLog(big.c_str());
}
