#pragma once
// Private helpers of the gateway: the network-log switch and log lines, bounded posts.
#include "platform/afxwin.h"

namespace gateway {

constexpr int kMaxPostRetries = 50;  // 10 ms apart

// [Flag] Network of ".\LogingMessage.ini" (0 when missing).
int ReadNetworkLogFlag();
// Appends "[hh:mm:ss] => text" and a newline to the file; 0 when the path is empty or the
// file fails.
int WriteLogLine(const CString& strPath, LPCSTR lpszText);
// The time prefix of a log line, "[hh:mm:ss] => ", at the local time now.
CString LogLinePrefix();
// Appends text to the file (made when missing) with one open; 0 when the path is empty or
// the file fails.
int AppendLogText(const CString& strPath, const CString& text);
// Posts; while the post fails (a full queue) retries every 10 ms, at most kMaxPostRetries
// times. A window that does not exist, or of the calling thread, gets one attempt.
BOOL PostMessageBounded(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

}  // namespace gateway
