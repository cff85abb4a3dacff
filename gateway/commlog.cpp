// Network log lines and bounded posts.
#include "commlog.h"

namespace gateway {

int ReadNetworkLogFlag() {
  return static_cast<int>(::GetPrivateProfileInt("Flag", "Network", 0, ".\\LogingMessage.ini"));
}

CString LogLinePrefix() {
  SYSTEMTIME t;
  ::GetLocalTime(&t);
  CString prefix;
  prefix.Format("[%02d:%02d:%02d] => ", t.wHour, t.wMinute, t.wSecond);
  return prefix;
}

int AppendLogText(const CString& strPath, const CString& text) {
  if (strPath.IsEmpty()) return 0;
  CFile file;
  CFileException error;
  if (!file.Open(strPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyWrite,
                 &error))
    return 0;
  try {
    file.SeekToEnd();
    file.Write(text.GetString(), static_cast<UINT>(text.GetLength()));
    file.Close();
  } catch (CFileException* e) {
    e->Delete();
    return 0;
  }
  return 1;
}

int WriteLogLine(const CString& strPath, LPCSTR lpszText) {
  if (strPath.IsEmpty()) return 0;
  return AppendLogText(strPath, LogLinePrefix() + (lpszText ? lpszText : "") + "\n");
}

BOOL PostMessageBounded(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (!hWnd || !::IsWindow(hWnd)) return FALSE;
  const bool own = ::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId();
  for (int i = 0;; ++i) {
    if (::PostMessage(hWnd, nMsg, wParam, lParam)) return TRUE;
    if (own || i + 1 >= kMaxPostRetries || !::IsWindow(hWnd)) return FALSE;
    ::Sleep(10);
  }
}

}  // namespace gateway
