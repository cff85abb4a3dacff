// The studio's end-to-end watch.
#include "app/end_to_end_watch.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace autostudio {

void WatchAccountList(const CAccountList& accounts) {
  const char* file = std::getenv("STUDIO_WATCH_FILE");
  if (file == nullptr || *file == '\0') return;
  std::string line = "accounts " + std::to_string(accounts.GetCount());
  for (int i = 0; i < accounts.GetCount(); ++i) {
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
  if (nLines >= 0) out << ' ' << nLines;
  out << '\n';
}

}  // namespace autostudio
