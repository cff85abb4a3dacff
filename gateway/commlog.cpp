// Network log lines and bounded posts.
#include "commlog.h"

namespace gateway {

int ReadNetworkLogFlag() {
  return static_cast<int>(::GetPrivateProfileInt("Flag", "Network", 0, ".\\LogingMessage.ini"));
}

int WriteLogLine(const CString& strPath, LPCSTR lpszText) {
  if (strPath.IsEmpty()) return 0;
  CFile file;
  CFileException error;
  if (!file.Open(strPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyWrite,
                 &error))
    return 0;
  SYSTEMTIME t;
  ::GetLocalTime(&t);
  CString line;
  line.Format("[%02d:%02d:%02d] => %s\n", t.wHour, t.wMinute, t.wSecond, lpszText ? lpszText : "");
  try {
    file.SeekToEnd();
    file.Write(line.GetString(), static_cast<UINT>(line.GetLength()));
    file.Close();
  } catch (CFileException* e) {
    e->Delete();
    return 0;
  }
  return 1;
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
