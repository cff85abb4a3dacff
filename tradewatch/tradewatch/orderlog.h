#pragma once
// The order log: the day's orders and results of the logged-in user, kept in one file as
// a sequence of entries (a 35-byte head and scrambled data), read back per user and key.
//
// File entry: marker 0x17 0x0D 0x0A; the 15-byte user identifier, scrambled; int data
// length n; kind '0' to '3'; int screen transaction number; 8-byte UTC file time; n bytes of
// data, scrambled. The data of kind '0' is a LOG_ORDERSEND (131 bytes), of '1' and '2' an
// order result in its 307-byte form (the pointer slot zero), of '3' an error text.
#include <string>
#include <vector>

#include "gateway/orderrecords.h"
#include "platform/afxcoll.h"
#include "platform/afxwin.h"

#ifndef TRADEWATCH_API
#define TRADEWATCH_API PLATFORM_EXPORT
#endif

namespace orderlog {

constexpr int kHeadSize = 35;
constexpr int kUserIdSize = 15;
constexpr int kLengthOffset = 18;
constexpr int kKindOffset = 22;
constexpr int kTrNoOffset = 23;
constexpr int kTimeOffset = 27;

// The setting of [DataSecurity] that holds the order log's scrambling key.
constexpr char kKeySetting[] = "OrderLogKey";

// The bytes of one file entry; empty when the entry's kind or data length is not one the
// file holds (kinds '0' to '3'; 131 bytes for '0', 307 for '1' and '2').
TRADEWATCH_API std::string EncodeEntry(const char* pUserId, const LOG_ORDERINFO& entry, LONG lKey);

// Orders two elements of an array of LOG_ORDERINFO pointers by their file time, earlier
// first: qsort's form, each argument pointing at an element (a LOG_ORDERINFO*).
TRADEWATCH_API int SortCompareByTime(const void* pLeft, const void* pRight);

// The order-send data of a frame: every field from the frame, the instrument code given
// (for kinds 4 to 9 the current contract of a linked code), reserved bytes zero.
TRADEWATCH_API LOG_ORDERSEND BuildOrderSendBody(const ORDER_COMMONFRAME& frame, const char* pszInstrumentId);

// The server copy of an entry: 356 bytes, blanks where not written. The entry text is the
// 140-byte order-send text, the 275-byte result text or the error text, cut at 300 bytes;
// prices carry nDecimals decimals. nDate is yyyymmdd, nTime hhmmss, ip the local address.
constexpr int kServerCopySize = 356;
constexpr int kServerTextMax = 300;
TRADEWATCH_API std::string ServerCopyText(const LOG_ORDERINFO& entry, int nDecimals);
TRADEWATCH_API std::string BuildServerCopy(const char* pUserId, const LOG_ORDERINFO& entry, int nDecimals, int nDate,
                                           int nTime, const BYTE ip[4]);

// The text line of an entry: the order sent (kinds 4 to 9; nDecimals -1 takes the price
// decimals from the instrument's record), the result with a fill's prefix, the error text.
TRADEWATCH_API CString GetLogMessage(const LOG_ORDERINFO& entry, int nDecimals = -1);
// The text of an order result: a refusal's reason, else the order number, instrument and
// investor of the accepted order.
TRADEWATCH_API CString RcvJumunLogString(RCV_CONTRACT* pContract);

// The text line of an uploaded entry, from its server-copy text (nLen bytes at pText, at
// most 300): the order sent and the results as GetLogMessage gives them from the file
// entries, with the numbers read from the text's fields (the upload holds no exchange
// order number, so a result names its order reference, and no total of a split); for
// other kinds the text itself.
TRADEWATCH_API CString ServerTextMessage(char cKind, const char* pText, int nLen);

// Frees the elements a reader gave and empties the array.
TRADEWATCH_API void FreeEntries(CPtrArray& entries);

// Entries being read: freed when it goes, unless handed on first (Release).
struct OwnedEntries {
  CPtrArray list;
  OwnedEntries() = default;
  OwnedEntries(const OwnedEntries&) = delete;
  OwnedEntries& operator=(const OwnedEntries&) = delete;
  ~OwnedEntries() { FreeEntries(list); }
  // Appends the entries to out, which then owns them; out is unchanged when that fails.
  void Release(CPtrArray& out) {
    out.Append(list);
    list.RemoveAll();
  }
};

// The log file of one trading day. GUI thread only. The file stays open between writes
// while the current folder stays, and is opened again when the trading day is looked at;
// every write goes to the file at once, so readers see it.
class TRADEWATCH_API COrderLogFile {
 public:
  // pszPath as the system writes it (".\data\OrderLog.rpt"); the trading day of the file is
  // kept beside it in a file of the same name with the extension ".day".
  COrderLogFile(const char* pszPath, LONG lKey);
  ~COrderLogFile();
  COrderLogFile(const COrderLogFile&) = delete;
  COrderLogFile& operator=(const COrderLogFile&) = delete;

  // The trading day (yyyymmdd) writes belong to; 0 means today's local date. A file of an
  // earlier day is kept under "<name>.<day>.rpt" when the first entry of a new day is written.
  void SetTradingDate(int nDate) { m_nTradingDate = nDate; }
  int TradingDate() const;

  // Writes one entry (its time is set to now). A torn tail left by a failed write is cut
  // first; the entry goes out in one write, and a short write is cut back. FALSE when the
  // entry is not one the file holds or the file cannot be written.
  BOOL Append(const char* pUserId, LOG_ORDERINFO& entry);

  // The day's entries of a user whose screen transaction number is nKey (all when nKey is
  // 0), in file order, as new LOG_ORDERINFO elements (free them with FreeEntries). A file of
  // another trading day gives nothing and is left as it is. Damaged spans are skipped up to
  // the next marker. FALSE when the file exists and cannot be read or unscrambled; when
  // memory runs out the CMemoryException leaves and entries are as they were.
  BOOL Read(const char* pUserId, int nKey, CPtrArray& entries);

  const CString& Path() const { return m_strPath; }
  CString DayPath() const;

 private:
  int FileDay() const;
  BOOL Rotate(int nDay);
  // The open file, opened (or created) in the current folder when it is not open.
  HANDLE OpenFile(const CString& folder);
  void CloseFile();

  CString m_strPath;
  LONG m_lKey;
  int m_nTradingDate = 0;
  // The file size up to which the entries are known to be whole, -1 when not checked.
  long long m_nCheckedEnd = -1;
  // The trading day this object last wrote the file for (its day file then needs no read).
  int m_nWrittenDay = 0;
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
  CString m_strOpenFolder;  // the current folder m_hFile was opened in
};

// Kind masks of LogOrderInfo: the trade manager writes with kMaskTradeManager, which goes
// to windows registered with bit 32; any other mask goes to those with bit 16.
constexpr LONG kMaskScreens = 0x10000000;
constexpr LONG kMaskTradeManager = 0x20000000;
constexpr WORD kWindowBitScreens = 16;
constexpr WORD kWindowBitTradeManager = 32;
// Request code of WM_TIV_MAINFRAME_REQUEST (1614) that carries a line to an order-log window.
constexpr int kRequestOrderLogLine = 14;

// The data of a line (pointer of the request record): the text follows the head.
struct ORDERLOG_LINE {
  int nType;         // 2
  int nMaskBit;      // 16 or 32
  int nScreenTrNo;
  int nTextLen;
  char szText[1];    // nTextLen bytes and a terminator
};

// The day's order log of the trade manager: the file, the registered order-log windows
// and, when switched on, the server copy of every entry.
class TRADEWATCH_API COrderLog {
 public:
  COrderLog(const char* pszPath, LONG lKey);

  // The first 15 bytes of the log-in's server information.
  void SetUser(const char* pUserId);
  // hMain gets the data requests and names the sender of lines; hSelf is their requester.
  void SetWindows(HWND hMain, HWND hSelf);
  void SetServerLog(BOOL bOn) { m_bServerLog = bOn; }
  BOOL ServerLog() const { return m_bServerLog; }
  // The address of the interface that reaches the data server.
  void SetLocalAddress(const BYTE ip[4]);
  COrderLogFile& File() { return m_file; }

  // AddOneTivJumunLogWnd / DelOneTivJumunLogWnd.
  BOOL AddWindow(HWND hWnd, WORD wMask);
  BOOL RemoveWindow(HWND hWnd, WORD wMask);
  int WindowCount() const { return static_cast<int>(m_windows.size()); }

  // Writes one entry: the file, the windows whose mask has the entry's bit, the server
  // copy. 0 for a missing entry, else 1 (a file that cannot be written is left unlogged,
  // which the main window's program log is told once until a write succeeds).
  int LogOrderInfo(LOG_ORDERINFO* pEntry, LONG lKindMask, int nDecimals = -1);
  // The order-send entry of a frame; kind 10 is not logged. The frame's password is
  // blanked and its window handle cleared first, whether or not it is logged.
  void LogTradeInfo(LONG lKindMask, ORDER_COMMONFRAME& frame);

  // The day's entries of the user (all for key 0); the caller frees them (FreeEntries).
  BOOL GetLogInfo(CPtrArray& entries, int nKey);
  // The same entries as text lines, trimmed, added to lines all or none.
  BOOL GetLogOrderMsgInfo(CStringArray& lines, UINT nKey);

 private:
  // The entry's line to the windows whose mask has the kind's bit; worded only when one has.
  void SendToWindows(LONG lKindMask, const LOG_ORDERINFO& entry, int nDecimals);
  void SendServerCopy(const LOG_ORDERINFO& entry, int nDecimals);

  struct Window {
    HWND hWnd;
    WORD wMask;
  };
  COrderLogFile m_file;
  char m_szUser[kUserIdSize];
  HWND m_hMain = nullptr;
  HWND m_hSelf = nullptr;
  BOOL m_bServerLog = FALSE;
  BOOL m_bWriteFailed = FALSE;  // the last write of the file failed (and was told)
  BYTE m_ip[4] = {0, 0, 0, 0};
  std::vector<Window> m_windows;
};

}  // namespace orderlog
