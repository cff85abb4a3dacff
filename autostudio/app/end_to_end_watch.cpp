// The studio's end-to-end watch.
#include "app/end_to_end_watch.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/testing/capture.h"

namespace autostudio {

// Appends lines of text to the file STUDIO_WATCH_FILE names and saves window pictures to the
// folder STUDIO_WATCH_SHOTS names. The variables are read afresh on each call, and a function
// whose variable is unset or empty returns without effect, so callers need no check of their own.
// The file is opened for appending and closed again within the call, which leaves no state between
// calls.
void WatchAccountList(const CAccountList& accounts) {
  const char* file = std::getenv("STUDIO_WATCH_FILE");
  if (file == nullptr || *file == '\0') return;
  std::string line = "accounts " + std::to_string(accounts.GetCount());
  for (int i = 0; i < accounts.GetCount(); ++i) {
    // Two accounts A and B give "accounts 2 A,B"; an empty list gives "accounts 0" with nothing
    // after it.
    line += i == 0 ? " " : ",";
    line += static_cast<LPCSTR>(accounts.GetAccountNumber(i));
  }
  std::ofstream out(file, std::ios::app);
  out << line << '\n';
}

void WatchStrategy(LPCSTR lpszEvent, LPCSTR lpszTitle, int nLines) {
  const char* file = std::getenv("STUDIO_WATCH_FILE");
  if (file == nullptr || *file == '\0') return;
  std::ofstream out(file, std::ios::app);
  out << lpszEvent << ' ' << (lpszTitle != nullptr ? lpszTitle : "");
  // The default of -1 leaves the number out, while a count of 0 is still written.
  if (nLines >= 0) out << ' ' << nLines;
  out << '\n';
}

bool Watching() {
  const char* file = std::getenv("STUDIO_WATCH_FILE");
  return file != nullptr && *file != '\0';
}

void WatchLine(const std::string& line) {
  const char* file = std::getenv("STUDIO_WATCH_FILE");
  if (file == nullptr || *file == '\0') return;
  std::ofstream out(file, std::ios::app);
  out << line << '\n';
}

void WatchShot(HWND hWnd, const char* pszName) {
  const char* folder = std::getenv("STUDIO_WATCH_SHOTS");
  if (folder == nullptr || *folder == '\0' || hWnd == nullptr) return;
  const bool ok = platform::test::CaptureWindowToPng(hWnd, std::string(folder) + "/" + pszName + ".png");
  // A failed capture still gets its line, with " failed" at the end; without a watch file the
  // picture is saved and no line is written.
  WatchLine(std::string("shot ") + pszName + (ok ? "" : " failed"));
}

}  // namespace autostudio
