// The data server's link in the end-to-end watch: its state as it changes, and how many
// real-time quotes the tickers, the board rows and the open charts have taken.
#include <string>
#include <utility>

#include "roads/end_to_end_watch.h"
#include "roads/thread_windows.h"
#include "roads/watch_lines.h"
#include "core/mainframe/mainframe.h"
#include "plotwindows/chartscreen.h"

namespace {

using watchlines::AppendLine;
using watchlines::EnvironmentText;

// Values outside the list give "other", so the result is never null and can be joined to a
// std::string directly.
const char* LinkState(int nState) {
  switch (nState) {
    case CONN_CONNECTED: return "up";
    case CONN_STARTING: return "starting";
    case CONN_LOST: return "lost";
    case CONN_FAILED: return "failed";
    case CONN_CLOSED: return "closed";
    default: return "other";
  }
}

// A window that is never shown and exists to receive WM_TIMER, so each look runs in the message
// loop of the thread that called Start. The state, notice and moves texts each keep their last
// value, and a line is written when the new text differs.
class CDataLinkWatchWnd : public CWnd {
 public:
  CDataLinkWatchWnd(CMainFrame* pFrame, std::string file) : m_pFrame(pFrame), m_file(std::move(file)) {}

  bool Start() {
    if (!CreateEx(0, AfxRegisterWndClass(0), "data link watch", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr)) return false;
    SetTimer(kTimer, 250, nullptr);
    return true;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && wParam == kTimer) {
      Look();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  static constexpr UINT_PTR kTimer = 1;

  void Look() {
    if (!::IsWindow(m_pFrame->GetSafeHwnd())) return;
    if (const CONNECTION_ENTRY* pEntry = m_pFrame->m_ConnList.FindKind(CONN_KIND_TIVSVR)) {
      // The three values are compared as one text, so a change in any of them writes the whole
      // line. m_state starts empty and this text never is, so the first look that finds the entry
      // writes a line.
      const std::string state = std::string("state=") + LinkState(pEntry->nState) +
                                " recovering=" + (m_pFrame->IsDataLinkRecovering() ? "1" : "0") +
                                " attempts=" + std::to_string(m_pFrame->GetDataLinkAttempts());
      if (state != m_state) {
        m_state = state;
        AppendLine(m_file, "data-link " + state);
      }
    }
    // The connection notices as the pop-ups word them.
    const std::string notice(static_cast<LPCSTR>(m_pFrame->m_strLastConnStatus));
    // An empty notice is remembered but not written. The same notice shown, cleared and shown
    // again therefore gives two lines, provided a look falls in the gap.
    if (notice != m_notice) {
      m_notice = notice;
      if (!notice.empty()) AppendLine(m_file, "data-link notice " + notice);
    }
    // The state and the notice are checked every 250 ms, the counts on every fourth look, about
    // once a second.
    if (++m_nTicks % 4 != 0) return;
    long nTicker = 0, nBoard = 0, nChart = 0;
    E2EWatchQuoteCounts(&nTicker, &nBoard);
    // Summed afresh from the charts found now, so this total can fall when a chart closes, while
    // the other two are running totals.
    for (plotwindows::CStratlabChart* chart : FindThreadWindows<plotwindows::CStratlabChart>())
      if (CTivChartWindow* window = chart->GetChartWindow()) nChart += window->GetLiveUpdateCount();
    const std::string moves = "ticker=" + std::to_string(nTicker) + " board=" + std::to_string(nBoard) +
                              " chart=" + std::to_string(nChart);
    if (moves == m_moves) return;
    m_moves = moves;
    AppendLine(m_file, "data-link moves " + moves);
  }

  CMainFrame* m_pFrame;
  std::string m_file;
  std::string m_state;
  std::string m_notice;
  std::string m_moves;
  unsigned m_nTicks = 0;
};

}  // namespace

// Later calls change nothing once the watch exists. The pointer is set before Start, so a failed
// start is reported once and not tried again.
void E2EWatchStartDataLink(CMainFrame* pFrame, const std::string& file) {
  if (EnvironmentText("TERMINAL_WATCH_DATA_LINK") != "1" || pFrame == nullptr) return;
  static CDataLinkWatchWnd* s_pWatch = nullptr;  // lives as long as the process
  if (s_pWatch != nullptr) return;
  s_pWatch = new CDataLinkWatchWnd(pFrame, file);
  if (!s_pWatch->Start()) AppendLine(file, "data-link refused: no window");
}
