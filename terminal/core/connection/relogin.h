#pragma once
// Connection results, reconnection and relogin: the pieces of the main frame's connection
// state machine that do not need a frame (the automatic-reconnect check, the reconnect
// journal, the own-server log-in records, the result texts and the pending log-out list);
// the reconnect account file has a header of its own, included here.
#include <cstdint>
#include <vector>

#include "terminal.h"
#include "core/app/resource_texts.h"
#include "core/connection/connection_lost_dialogs.h"
#include "core/connection/reconnect_accounts.h"
#include "core/mainframe/frame_data.h"

class CCommThread;
struct CONNECTION_ENTRY;
struct DATA_RCVHEADER;

// Connection result codes (wParam of 2051).
enum : int {
  CONNRES_CONNECTED = 1,
  CONNRES_FAILED = 0,
  CONNRES_LOST = -1,
  CONNRES_RECONNECTED = 3,
  CONNRES_SOCKET_ERROR = -10,
  CONNRES_LOGIN_REFUSED = -12,
  CONNRES_API_RECONNECTING = -20,
  CONNRES_API_RECONNECTED = -21,
  CONNRES_API_NOTICE = -22,
  CONNRES_PASSWORD_EXPIRED = -23,
};

// Option flags of the restart request.
enum : int {
  RESTART_OPT_AUTO_RECONNECT = 0,
  RESTART_OPT_NOT_ALLOWED = 1,
  RESTART_OPT_LOGIN_FAILED = 2,
  RESTART_OPT_PASSWORD_CHANGED = 4,
};

inline constexpr UINT_PTR kLogoutWaitTimer = 202;
inline constexpr UINT kLogoutWaitMs = 2000;
inline constexpr UINT_PTR kLoginAnswerTimer = 209;
inline constexpr UINT kLoginAnswerMs = 30000;
inline constexpr int kMaxAutoReconnects = 10;
inline constexpr int kTimeoutErrorNo = -100;  // error number of a connection time-out
inline constexpr UINT_PTR kDataLinkRetryTimer = 12347;  // the next attempt at the data server
inline constexpr UINT kDataLinkConnectTimeoutMs = 10000;  // one attempt's bound

inline constexpr UINT kDataLinkSteadyRetryMs = 30000;  // after the fast attempts

// The wait before attempt nAttempt (0 the first) to reach the data server again: 1 s,
// doubled each time up to 8 s for the first kMaxAutoReconnects, then kDataLinkSteadyRetryMs
// for every further one until the server answers.
TERMINAL_API UINT DataLinkBackoffMs(int nAttempt);

#define RECONNECT_JOURNAL_FILE ".\\SysFiles\\User\\AutoReconnect.log"

// The automatic-reconnect check after a loss of the exchange-API connection: UseReLogin 1,
// a window whose end is not before its start, now (hhmmss) within it (both ends included)
// and fewer than ten reconnections in a row.
TERMINAL_API bool AutoReconnectAllowed(int nUseReLogin, int nStart, int nEnd, int nNow, int nCount);

// The time of day (hhmmss) of a clock set to start at lpszStart (YYYYMMDDHHMMSS, the form
// the demo servers take) after nElapsedSeconds; -1 when lpszStart is not such a time.
TERMINAL_API int SetClockHhmmss(LPCSTR lpszStart, long long nElapsedSeconds);

// The reconnect count the terminal starts with: field 5 of its command line when above 0.
TERMINAL_API int StartupReconnectCount();

// Appends "hhmmss|event|flag|\n" to the journal (created when missing). FALSE when the file
// cannot be written.
TERMINAL_API BOOL AppendReconnectJournal(LPCSTR lpszPath, int nHhmmss, LPCSTR lpszEvent, char cFlag);

// Own-server log-in (TR 501, 46 bytes) and log-out (TR 502, 47 bytes) bodies: blank-filled
// broker code (10), log-in ID (15), local address (20), language letter; the log-out adds '0'.
inline constexpr int kOwnLoginBodyLen = 46;
inline constexpr int kOwnLogoutBodyLen = 47;
TERMINAL_API void BuildOwnLoginBody(char* pBody, BOOL bLogout, const char* pBroker, const char* pLoginID,
                                    LPCSTR lpszLocalAddr, char cLanguage);
// "%03d.%03d.%03d.%03d" of an IPv4 address in network order; "000.000.000.000" for none.
TERMINAL_API CString FormatLocalAddress(uint32_t nAddrNetOrder);

// Registration check TR 4001 (211 bytes, zero-filled).
inline constexpr int kRegCheckBodyLen = 211;
TERMINAL_API void BuildRegCheckBody(char* pBody, const char* pBroker, const char* pLoginID, const char* pAccountNo);

// The text of a failed connection: "%s (ErrorCode : %d)" with a gateway text, else string
// 62655 (code 0) or 62657 (other codes) with the name and the error number.
TERMINAL_API CString BuildConnectFailText(int nCode, int nErrorNo, LPCSTR lpszGatewayText, LPCSTR lpszName);

// The log-out requests sent and not yet answered.
class TERMINAL_API CPendingLogoutList {
 public:
  void Add(CCommThread* pThread) { m_entries.push_back({pThread, 1, 0}); }
  // Sets answer bit nBit on the last entry of that thread; an entry whose seen bits equal
  // its expected ones is removed. FALSE when the thread has no entry.
  BOOL MarkAnswered(CCommThread* pThread, int nBit = 1);
  BOOL IsEmpty() const { return m_entries.empty(); }
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  void RemoveAll() { m_entries.clear(); }

 private:
  struct Entry {
    CCommThread* pThread;
    int nExpected;
    int nSeen;
  };
  std::vector<Entry> m_entries;
};
