// The end-to-end watch: event lines appended to the file named by the environment, and the
// library's hooks, which the terminal calls at its points.
#include "roads/end_to_end_watch.h"

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "boardviews/resultgrid.h"
#include "roads/watch_lines.h"
#include "core/mainframe/mainframe.h"
#include "core/realtime/realtime_records.h"
#include "gateway/rtregister.h"

namespace {

using watchlines::AppendLine;
using watchlines::EnvironmentText;

std::string WatchFile() { return EnvironmentText("TERMINAL_WATCH_FILE"); }

// Takes a field of fixed width that may have no terminator: strnlen reads at most nWidth
// characters. Only blanks at the ends go: "  12 " with width 5 gives n = 4 and i = 2, hence "12".
// An all-blank field gives an empty string.
std::string Trimmed(const char* p, size_t nWidth) {
  size_t n = strnlen(p, nWidth);
  while (n > 0 && p[n - 1] == ' ') --n;
  size_t i = 0;
  while (i < n && p[i] == ' ') ++i;
  return std::string(p + i, n - i);
}

// Records the first tick record that arrives; the rest are taken and dropped. Pushed on
// the frame's thread by its real-time drain.
class CWatchReceiver : public CIFAutoCommRcv {
 public:
  explicit CWatchReceiver(std::string file) : m_file(std::move(file)) {}

  // Returns 1 on every path, whether the record is written or dropped.
  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override {
    if (m_bSeen || pData == nullptr) return 1;
    const auto* head = reinterpret_cast<const RT_PUSH*>(pData);
    if (head->nKind != TIV_PUSH_FIRST_TICK && head->nKind != TIV_PUSH_TICK) return 1;
    // What follows the push header must hold a whole RT_TICK before it is read as one. A shorter
    // record leaves m_bSeen unset, so a later complete tick can still be the one written.
    if (head->pData == nullptr || nLen - basekit::kRtPushHeadLen < static_cast<LONG>(sizeof(RT_TICK))) return 1;
    const auto* tick = reinterpret_cast<const RT_TICK*>(head->pData);
    m_bSeen = true;
    AppendLine(m_file, "quote " + Trimmed(tick->szCode, sizeof tick->szCode) +
                           " price=" + Trimmed(tick->szPrice, sizeof tick->szPrice));
    return 1;
  }
  unsigned int GetScreenID() override { return 0; }

 private:
  std::string m_file;
  bool m_bSeen = false;
};

const char* StateName(int nState) {
  switch (nState) {
    case CONN_CONNECTED: return "up";
    case CONN_STARTING: return "starting";
    case CONN_FAILED: return "failed";
    case CONN_LOST: return "lost";
    case CONN_CLOSED: return "closed";
    default: return "other";
  }
}

// Running totals for the whole process, read through E2EWatchQuoteCounts. They are plain variables
// without a lock.
long g_nTickerQuotes = 0;
long g_nBoardQuotes = 0;

// The first real-time quote a board row takes, once per code.
void BoardRowQuote(const char* pszCode, double dPrice) {
  // Counted before any return, so repeat quotes of a code still raise the total although they
  // write no line.
  ++g_nBoardQuotes;
  // Read once, at the first quote; a later change of the environment has no effect here.
  static const std::string file = WatchFile();
  static std::set<std::string> seen;
  const std::string code = Trimmed(pszCode, 31);
  // insert reports false for a code already in the set, which limits the output to one line per
  // code.
  if (file.empty() || !seen.insert(code).second) return;
  char price[64];
  std::snprintf(price, sizeof price, "%.10g", dPrice);
  AppendLine(file, "board-quote " + code + " price=" + price);
}

}  // namespace

// Does nothing without a watch file or a frame window. Each further call writes the log-in line
// again and repeats the registration.
void E2EWatchLoginComplete(CMainFrame* pFrame) {
  const std::string file = WatchFile();
  if (file.empty() || pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr) return;
  // Installed only past the check above, so without a watch file this function leaves the board
  // count at zero.
  boardviews::SetRowQuoteObserver(&BoardRowQuote);
  std::string line = "login-complete";
  for (int i = 0; i < pFrame->m_ConnList.GetCount(); ++i) {
    const CONNECTION_ENTRY* p = pFrame->m_ConnList.GetAt(i);
    if (p == nullptr) continue;
    // A connection that is not enabled reads "disabled" whatever its state, for example
    // "login-complete exchange=up own-server=disabled".
    line += p->nKind == CONN_KIND_CTPAPI ? " exchange=" : p->nKind == CONN_KIND_TIVSVR ? " own-server=" : " other=";
    line += p->bEnabled ? StateName(p->nState) : "disabled";
  }
  AppendLine(file, line);
  // The other watches start before the instrument is examined, so the early returns below for an
  // empty or refused instrument do not hold them back.
  E2EWatchStartOrders(pFrame, file);
  E2EWatchStartStrategy(pFrame, file);
  E2EWatchStartAutomation(pFrame, file);
  E2EWatchStartUpdateCount(pFrame, file);
  E2EWatchStartDataLink(pFrame, file);
  E2EWatchStartFormPress(pFrame, file);
  E2EWatchStartOptionLegs(pFrame, file);
  E2EWatchStartBookOrder(pFrame, file);

  const std::string wanted = EnvironmentText("TERMINAL_WATCH_INSTRUMENT");
  if (wanted.empty()) return;
  // Without a colon the whole text is the code. "EX:ab12" splits at the first colon into exchange
  // "EX" and code "ab12"; ":ab12" leaves the exchange empty, so it is looked up in the code table
  // as for a bare code.
  std::string exchange, code = wanted;
  if (size_t colon = wanted.find(':'); colon != std::string::npos) {
    exchange = wanted.substr(0, colon);
    code = wanted.substr(colon + 1);
  }
  if (exchange.empty()) {
    const CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(code.c_str());
    if (pCode != nullptr) exchange = Trimmed(pCode->szExchangeId, sizeof pCode->szExchangeId);
  }
  // Bounds the copies below to 30 and 8 characters. memcpy adds no terminator, so the texts rely
  // on the zeros that memset put in the entry.
  if (code.empty() || code.size() >= 31 || exchange.empty() || exchange.size() >= 9) {
    AppendLine(file, "subscribe " + wanted + " refused: unknown instrument");
    return;
  }
  AUTOUPDATE_SETINFO entry;
  std::memset(&entry, 0, sizeof entry);
  std::memcpy(entry.szCode, code.data(), code.size());
  std::memcpy(entry.szExchange, exchange.data(), exchange.size());
  entry.cCodeKind = '1';
  entry.nFieldMask = AUTOUPDATE_BIT_TICK;
  AUTOUPDATE_REQUEST request{1, 0, 'N', 1, 1, &entry};
  // Lives as long as the process: the frame's tables may hold it until they are freed.
  static CWatchReceiver* s_pReceiver = nullptr;
  // Reused on a later log-in with its m_bSeen flag kept, so the "quote" line is written at most
  // once per process.
  if (s_pReceiver == nullptr) s_pReceiver = new CWatchReceiver(file);
  // Sent, not posted: request and entry are locals, and SendMessage returns only after the frame
  // has handled the message. The receiver is converted to its base class before it becomes a
  // WPARAM, because the integer carries no type for the other side to adjust the pointer by.
  const LRESULT r = ::SendMessage(pFrame->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME,
                                  reinterpret_cast<WPARAM>(static_cast<CIFAutoCommRcv*>(s_pReceiver)),
                                  reinterpret_cast<LPARAM>(&request));
  AppendLine(file, "subscribe " + exchange + ":" + code + (r > 0 ? " ok" : " failed"));
}

// Either pointer may be null when the caller wants just one of the totals.
void E2EWatchQuoteCounts(long* pTicker, long* pBoard) {
  if (pTicker != nullptr) *pTicker = g_nTickerQuotes;
  if (pBoard != nullptr) *pBoard = g_nBoardQuotes;
}

// Real-time quotes are counted before the checks, so they count even when no line can be written.
void E2EWatchTickerQuote(const char* pszCell, int bRealtime, const char* pszCode, double dPrice) {
  if (bRealtime) ++g_nTickerQuotes;
  static const std::string file = WatchFile();
  if (file.empty() || pszCell == nullptr || pszCode == nullptr) return;
  static std::set<std::string> seen;  // cell and source
  const char* source = bRealtime ? "realtime" : "snapshot";
  // The key is cell plus source, giving at most two lines per cell, one "snapshot" and one
  // "realtime". The code is not part of it, so a cell that turns to another code writes nothing
  // more.
  if (!seen.insert(std::string(pszCell) + " " + source).second) return;
  char price[64];
  std::snprintf(price, sizeof price, "%.10g", dPrice);
  AppendLine(file, std::string("ticker ") + pszCell + " " + source + " " + Trimmed(pszCode, 31) + " price=" + price);
}

namespace {

class CWatchHooks final : public CTerminalRoadHooks {
 public:
  void LoginComplete(CMainFrame* pFrame) override { E2EWatchLoginComplete(pFrame); }
  void TickerQuote(const char* pszCell, int bRealtime, const char* pszCode, double dPrice) override {
    E2EWatchTickerQuote(pszCell, bRealtime, pszCode, dPrice);
  }
};

}  // namespace

// C linkage keeps the exported name free of C++ mangling, so it can be looked up by name. The
// object is a static of the library: the caller must not delete it, and every call returns the
// same one.
extern "C" PLATFORM_EXPORT CTerminalRoadHooks* TerminalRoadHooks() {
  static CWatchHooks s_hooks;
  return &s_hooks;
}
