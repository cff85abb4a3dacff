// A diagnostic for end-to-end runs: when TERMINAL_WATCH_FILE names a file, the lines the
// overview boards' screens report of what they show are appended to it.
#include <string>

#include "boardviews/module.h"
#include "platform/afxwin.h"

namespace {

// The watch file in the system code page, as the file functions take it; empty when unset.
std::string WatchFile() {
  char buffer[4096];
  DWORD n = ::GetEnvironmentVariable("TERMINAL_WATCH_FILE", buffer, sizeof buffer);
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

// One line appended; a file that cannot be written loses the line, never the terminal.
void BoardScreenLine(const char* pszLine) {
  static const std::string file = WatchFile();
  if (file.empty() || pszLine == nullptr) return;
  try {
    CFile f(file.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyNone);
    f.SeekToEnd();
    const std::string text = std::string(pszLine) + "\n";
    f.Write(text.data(), static_cast<UINT>(text.size()));
    f.Close();
  } catch (CException* e) {
    e->Delete();
  }
}

// Set as the program is loaded, when a watch file is named.
struct WatchStart {
  WatchStart() {
    if (!WatchFile().empty()) boardviews::SetScreenLineObserver(&BoardScreenLine);
  }
} g_watchStart;

}  // namespace
