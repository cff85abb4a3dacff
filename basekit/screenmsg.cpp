// Message boxes and screen opening through the application's main window.
#include "kitimpl.h"

namespace {

HWND MainWindow() {
  CWnd* main = AfxGetMainWnd();
  HWND hwnd = main ? main->GetSafeHwnd() : nullptr;
  return hwnd && ::IsWindow(hwnd) ? hwnd : nullptr;
}

int SendOpenRequest(UINT nScreenNo, void* pArgData, CWnd* pWnd) {
  HWND main = MainWindow();
  if (!main) return 0;
  OPEN_SCREEN_INFO info{nScreenNo, pArgData, pWnd};
  MAINFRAME_REQUEST request{TIV_REQUEST_OPEN_SCREEN, pWnd ? pWnd->GetSafeHwnd() : nullptr, &info};
  return static_cast<int>(::SendMessage(main, WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request)));
}

}  // namespace

int ScreenMsgBox(int nSuppressible, UINT nStringID, CWnd* pOwner, UINT nStyle, LPCSTR lpszText, LPCSTR lpszCaption) {
  HWND main = MainWindow();
  if (!main) return 0;
  SCREEN_MSGBOX_INFO info{nSuppressible, pOwner, lpszText, lpszCaption, nStringID, nStyle};
  return static_cast<int>(::SendMessage(main, WM_TIV_SHOW_MESSAGE, reinterpret_cast<WPARAM>(&info), 0));
}

int OpenScreenWindow(UINT nScreenNo, CWnd* pWnd) {
  if (nScreenNo == 0) return 0;
  return SendOpenRequest(nScreenNo, nullptr, pWnd);
}

int OpenScreenWindow(UINT nScreenNo, void* pArgData, CWnd* pWnd) { return SendOpenRequest(nScreenNo, pArgData, pWnd); }

int OpenScreenWindow(UINT nGroup, UINT nItem, void* pArgData, CWnd* pWnd) {
  CString linkFile;
  if (!basekit_detail::LoadKitString(61189, linkFile) || linkFile.IsEmpty()) linkFile = ".\\map\\screenLink.ini";
  CString section, key;
  section.Format("%u", nGroup);
  key.Format("%u", nItem);
  CProfile profile(linkFile, section);
  int screen = profile.GetProfileIntA(key, 0);
  if (screen <= 0) return 0;
  return SendOpenRequest(static_cast<UINT>(screen), pArgData, pWnd);
}
