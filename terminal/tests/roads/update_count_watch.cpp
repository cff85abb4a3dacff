// The update count of the end-to-end watch: for a number of seconds after the log-in it
// counts the updates the real-time drain stores per registered code, then writes one line
// per code the exchange-API connection's table holds, with its count.
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "roads/end_to_end_watch.h"
#include "roads/watch_lines.h"
#include "core/mainframe/mainframe.h"
#include "core/realtime/realtime_records.h"
#include "gateway/rtregister.h"

namespace {

using watchlines::AppendLine;
using watchlines::EnvironmentText;
using watchlines::TrailingTrimmed;

// A hidden window's timer bounds the counting: starting it installs an observer that tallies
// updates per code, and when the timer fires the observer is taken off and the report written. The
// observer is a plain function without an object, so it and the window share one process-wide map.
// The report walks the connection's registrations, not the map, so a registered code without
// updates still gets a line with count=0, while a counted code that is not registered gets none.
std::map<std::string, long>& Counts() {
  static std::map<std::string, long> counts;
  return counts;
}

// The key is trimmed just as Report trims the registered code, or the two would not match. A
// code's first update creates its entry at 0 and makes it 1.
void CountUpdate(const AUTOUPDATE_CODEINFO* pInfo) {
  if (pInfo != nullptr) ++Counts()[TrailingTrimmed(pInfo->szCode, sizeof pInfo->szCode)];
}

class CUpdateCountWnd : public CWnd {
 public:
  CUpdateCountWnd(CMainFrame* pFrame, std::string file) : m_pFrame(pFrame), m_file(std::move(file)) {}

  bool Start(int nSeconds) {
    // Without WS_VISIBLE the window stays unseen; it is there to receive WM_TIMER, which arrives
    // only while this thread pumps messages.
    if (!CreateEx(0, AfxRegisterWndClass(0), "update count", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr)) return false;
    Counts().clear();
    termrt::SetUpdateObserver(&CountUpdate);
    SetTimer(kTimer, static_cast<UINT>(nSeconds) * 1000u, nullptr);
    AppendLine(m_file, "updates-counting seconds=" + std::to_string(nSeconds));
    return true;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && wParam == kTimer) {
      // A Windows timer repeats until killed, so this keeps the report to one.
      KillTimer(kTimer);
      termrt::SetUpdateObserver(nullptr);
      Report();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  static constexpr UINT_PTR kTimer = 1;

  // Every code registered on the exchange-API connection, as registered (a continuous code
  // under its own name), with the updates it took.
  void Report() {
    CONNECTION_ENTRY* pEntry = m_pFrame->m_ConnList.FindKind(CONN_KIND_CTPAPI);
    int nSize = 0;
    HGLOBAL hList = pEntry != nullptr && pEntry->pRegTable != nullptr
                        ? pEntry->pRegTable->GetExchangeAutoUpdateSetList(nullptr, &nSize, gateway::kUnregisterMode)
                        : nullptr;
    int nCodes = 0, nSilent = 0;
    // A block no longer than its head holds no items; the closing line is still written, with
    // codes=0.
    if (hList != nullptr && nSize > gateway::kRegFrameHeadSize) {
      const auto* pBlock = static_cast<const BYTE*>(::GlobalLock(hList));
      AUTOUPDATE_FRAMEHEAD head{};
      if (pBlock != nullptr) std::memcpy(&head, pBlock, sizeof head);
      for (int i = 0; pBlock != nullptr && i < head.nCount; ++i) {
        AUTOUPDATE_SENDITEM item;
        // Item i starts i item sizes past the head; copying it out avoids relying on the block's
        // alignment.
        std::memcpy(&item, pBlock + gateway::kRegFrameHeadSize + i * gateway::kSendItemSize, sizeof item);
        const std::string code = TrailingTrimmed(item.szCode, sizeof item.szCode);
        const auto it = Counts().find(code);
        const long n = it != Counts().end() ? it->second : 0;
        AppendLine(m_file, "updates " + TrailingTrimmed(item.szExchange, sizeof item.szExchange) + ":" + code +
                               " count=" + std::to_string(n));
        ++nCodes;
        if (n == 0) ++nSilent;
      }
      ::GlobalUnlock(hList);
    }
    if (hList != nullptr) ::GlobalFree(hList);
    AppendLine(m_file, "updates-done codes=" + std::to_string(nCodes) + " without-updates=" + std::to_string(nSilent));
  }

  CMainFrame* m_pFrame;
  std::string m_file;
};

}  // namespace

void E2EWatchStartUpdateCount(CMainFrame* pFrame, const std::string& file) {
  const std::string text = EnvironmentText("TERMINAL_WATCH_UPDATE_SECONDS");
  if (text.empty() || pFrame == nullptr) return;
  char* end = nullptr;
  const long nSeconds = std::strtol(text.c_str(), &end, 10);
  // Text such as "12x" stops the parse at the x and is refused, as are 0 and 601; a number too big
  // for long comes back as LONG_MAX, also over 600.
  if (end == text.c_str() || *end != '\0' || nSeconds < 1 || nSeconds > 600) {
    AppendLine(file, "updates refused: TERMINAL_WATCH_UPDATE_SECONDS is not 1 to 600");
    return;
  }
  static CUpdateCountWnd* s_pWatch = nullptr;  // lives as long as the process
  if (s_pWatch != nullptr) return;
  s_pWatch = new CUpdateCountWnd(pFrame, file);
  if (!s_pWatch->Start(static_cast<int>(nSeconds))) AppendLine(file, "updates refused: no window");
}
