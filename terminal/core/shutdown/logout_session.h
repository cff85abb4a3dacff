#pragma once
// The log-out dialog's data: the session-time request (transaction 6001) and reply, the
// layout strings and the web-link commands.
#include "terminal.h"
#include "platform/afxwin.h"

struct DATA_RCVHEADER;

inline constexpr int kSessionTimeTrCode = 6001;
inline constexpr int kSessionTimeBodyLen = 35;   // user id 15, local address 20
inline constexpr int kSessionTimeReplyLen = 71;  // the echoed body, then 2 x (date 8, time 10)
inline constexpr UINT IDS_SESSION_TIME_FORMAT = 10469;  // "%1点 %2分 %3秒"

// The three lines of the dialog.
struct SESSION_TIME_LINES {
  CString strStart;
  CString strEnd;
  CString strUsage;
};

// The request body: the user id over at most 15 bytes, the address over at most 20,
// zero-padded.
TERMINAL_API void BuildSessionTimeBody(LPCSTR lpszUserId, LPCSTR lpszAddress, char (&body)[kSessionTimeBodyLen]);
// An IPv4 address as "%03d.%03d.%03d.%03d" (a, b, c, d in reading order).
TERMINAL_API CString FormatSessionAddress(BYTE a, BYTE b, BYTE c, BYTE d);
// HHMMSS put into the format's %1, %2, %3, each as two digits.
TERMINAL_API CString FormatSessionTime(int nHHMMSS, LPCSTR lpszFormat);
// The lines of a 6001 reply (head, then nLen body bytes). FALSE, lines untouched, for an
// error result, a short or non-digit body, a date or time out of range, a time at the
// epoch or a start after the end. The dates are local calendar times.
TERMINAL_API BOOL ParseSessionTimeReply(const DATA_RCVHEADER* pHead, const BYTE* pBody, int nLen, LPCSTR lpszFormat,
                                        SESSION_TIME_LINES& rLines);
// "left|top|width|height|" as a rectangle; a missing field reads 0.
TERMINAL_API CRect ReadLayoutRect(LPCSTR lpszText);
// The settings section and key of a web-link command (10150, 10106, 10107, 10108);
// FALSE for another command.
TERMINAL_API BOOL LogoutWebLinkKey(UINT nCmd, LPCSTR& rSection, LPCSTR& rKey);

class CMainFrame;
// The log-out step of the closing question: with a logged-in connection that has a
// thread (the last such one of the list) the log-out dialog runs for the log-in's user
// id and that connection's local address. FALSE when the dialog ended other than with
// OK; TRUE when there is no such connection or the user agreed.
TERMINAL_API BOOL ConfirmLogOutOnClose(CMainFrame* pFrame);
