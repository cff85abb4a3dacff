// Screen printing and capture.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/mainframe/mainframe.h"
#include "basekit/kitpath.h"
#include "basekit/screenmsg.h"
#include "dock.h"
#include "platform/afxcdlg.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/winclipboard.h"

namespace {

// Turns one window into a printout, or into a clipboard picture and an optional bitmap file.
// CMainFrame::PrintScreen finds the active screen, redraws it and hands it to a CScreenPrint,
// taking the capture or the print path by command ID. Both paths start from a WindowCopy, a
// snapshot that owns its GDI handles. Printing stretches the snapshot onto the printer DC;
// capturing packs it as a DIB, puts it on the clipboard and later reads it back from there to
// write the file.
const char kNoScreen[] = "선택된 화면이 없습니다.";

void ErrorBox(LPCSTR lpszText) {
  CWnd* pMain = AfxGetMainWnd();
  ::MessageBoxA(pMain != nullptr ? pMain->GetSafeHwnd() : nullptr, lpszText, AfxGetAppName(), MB_ICONERROR);
}

// A copy of a window's pixels (non-client area included) in a memory bitmap.
struct WindowCopy {
  HDC hWindowDC = nullptr;
  HDC hMemDC = nullptr;
  HBITMAP hBitmap = nullptr;
  HGDIOBJ hOld = nullptr;
  HWND hWnd = nullptr;
  int cx = 0, cy = 0;

  // The size comes from the window rectangle, not the client rectangle, to match GetWindowDC,
  // whose origin is the window's outer top left corner.
  explicit WindowCopy(HWND h) : hWnd(h) {
    RECT rc;
    ::GetWindowRect(h, &rc);
    cx = rc.right - rc.left;
    cy = rc.bottom - rc.top;
    hWindowDC = ::GetWindowDC(h);
    hMemDC = ::CreateCompatibleDC(hWindowDC);
    hBitmap = ::CreateCompatibleBitmap(hWindowDC, cx, cy);
    // hOld doubles as the success mark: it stays null when the bitmap could not be made or
    // selected, and Ok() then reports false.
    hOld = hBitmap != nullptr ? ::SelectObject(hMemDC, hBitmap) : nullptr;
    if (hOld != nullptr) ::BitBlt(hMemDC, 0, 0, cx, cy, hWindowDC, 0, 0, SRCCOPY);
  }
  bool Ok() const { return hOld != nullptr; }
  // The bitmap leaves with the caller (the clipboard takes it).
  HBITMAP Detach() {
    // A bitmap must be out of every DC before GetDIBits or the clipboard may use it. Clearing hOld
    // and hBitmap keeps the destructor from touching a bitmap that now has another owner.
    if (hOld != nullptr) ::SelectObject(hMemDC, hOld);
    hOld = nullptr;
    HBITMAP h = hBitmap;
    hBitmap = nullptr;
    return h;
  }
  ~WindowCopy() {
    // The order matters: GDI does not delete a bitmap that is still selected, so the old object
    // goes back in first.
    if (hOld != nullptr) ::SelectObject(hMemDC, hOld);
    if (hBitmap != nullptr) ::DeleteObject(hBitmap);
    if (hMemDC != nullptr) ::DeleteDC(hMemDC);
    if (hWindowDC != nullptr) ::ReleaseDC(hWnd, hWindowDC);
  }
};

// The bitmap as packed DIB data: a 40-byte header and 24-bit rows, no colour table.
HGLOBAL PackedDib(HDC hDC, HBITMAP hBitmap, int cx, int cy) {
  if (hBitmap == nullptr || cx <= 0 || cy <= 0) return nullptr;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = cx;
  bi.bmiHeader.biHeight = cy;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  // DIB rows are padded to a multiple of four bytes. For cx = 5 that is 15 + 3 = 18, masked down
  // to 16.
  const DWORD stride = ((DWORD)cx * 3 + 3) & ~3u;
  bi.bmiHeader.biSizeImage = stride * (DWORD)cy;
  HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + bi.bmiHeader.biSizeImage);
  if (h == nullptr) return nullptr;
  auto* p = static_cast<char*>(::GlobalLock(h));
  std::memcpy(p, &bi.bmiHeader, sizeof(BITMAPINFOHEADER));
  // The positive height in the header asks for rows from the bottom up. Fewer lines than cy counts
  // as a failure, and the block is freed so that no half-filled picture goes out.
  const int lines = ::GetDIBits(hDC, hBitmap, 0, (UINT)cy, p + sizeof(BITMAPINFOHEADER), &bi, DIB_RGB_COLORS);
  ::GlobalUnlock(h);
  if (lines != cy) {
    ::GlobalFree(h);
    return nullptr;
  }
  return h;
}

}  // namespace

// The target is borrowed, not owned, so it must outlive this object. PrintScreen and CaptureScreen
// test its window handle before they use it.
CScreenPrint::CScreenPrint(CWnd* pTarget, UINT nScreenNo) : m_pTarget(pTarget), m_nScreenNo(nScreenNo) {}
CScreenPrint::~CScreenPrint() = default;

void CScreenPrint::PrintScreen() {
  if (m_pTarget == nullptr || !::IsWindow(m_pTarget->GetSafeHwnd())) {
    ScreenMsgBox(0, 0, AfxGetMainWnd(), 0, kNoScreen);
    return;
  }
  CPrintDialog dlg(FALSE, PD_NOPAGENUMS | PD_SHOWHELP | PD_HIDEPRINTTOFILE, nullptr);
  if (CWinApp* pApp = AfxGetApp()) pApp->GetPrinterDeviceDefaults(&dlg.m_pd);
  // The layer's printer is a PDF printer and is never in error: there is no job queue
  // to look at before printing.
  WindowCopy copy(m_pTarget->GetSafeHwnd());
  // The snapshot is taken before the dialog opens, so the print shows the window as it stood at
  // the command.
  if (!copy.Ok()) return;
  if (dlg.DoModal() != IDOK) return;
  // The dialog was filled from the application's own device settings, so FALSE keeps the old
  // handles from being freed here as well.
  if (CWinApp* pApp = AfxGetApp()) pApp->SelectPrinter(dlg.m_pd.hDevNames, dlg.m_pd.hDevMode, FALSE);
  HDC hPrinter = dlg.GetPrinterDC();
  if (hPrinter == nullptr) {
    ErrorBox("Buy a printer!");
    return;
  }
  const int horzMm = ::GetDeviceCaps(hPrinter, HORZSIZE);
  const int px = ::GetDeviceCaps(hPrinter, LOGPIXELSX);
  const int py = ::GetDeviceCaps(hPrinter, LOGPIXELSY);
  DOCINFO di{};
  di.cbSize = sizeof(di);
  di.lpszDocName = "TivTrader";
  if (::StartDoc(hPrinter, &di) < 0) {
    ErrorBox("Printer wouldn't initalize");
    ::DeleteDC(hPrinter);
    return;
  }
  if (::StartPage(hPrinter) < 0) {
    ErrorBox("Could not start page");
    ::AbortDoc(hPrinter);
    ::DeleteDC(hPrinter);
    return;
  }
  // HORZSIZE is in millimetres, so this gives the page width in printer dots: 210 mm at 600 dpi is
  // 4960.
  const int pageWidth = (int)(horzMm * px / 25.4);
  int sx = ::GetDeviceCaps(copy.hWindowDC, LOGPIXELSX);
  int sy = ::GetDeviceCaps(copy.hWindowDC, LOGPIXELSY);
  // Both values are divisors below, so a missing resolution falls back to 96.
  if (sx <= 0) sx = 96;
  if (sy <= 0) sy = 96;
  double fx = (double)px / sx, fy = (double)py / sy;
  int pages = pageWidth > 0 ? (int)((copy.cx * fx + pageWidth - 1) / pageWidth) : 0;
  // Shrinks the picture by pretending the screen is denser, until it fits one page or the screen
  // value reaches the printer's. With px = 600, pageWidth = 4960 and a window 1920 wide, sx = 96
  // needs 3 pages; at sx = 236 the picture is 4881 dots wide and fits on one.
  while (pages != 1 && px > sx) {
    sx += 20;
    sy += 20;
    fx = (double)px / sx;
    fy = (double)py / sy;
    pages = (int)((copy.cx * fx + pageWidth - 1) / pageWidth);
  }
  if (pages >= 1) {
    // Paging runs across only. Strip k starts at source column k * pageWidth / fx and carries the
    // full window height, scaled by fy.
    const int srcWidth = (int)(pageWidth / fx);
    const int destHeight = (int)(copy.cy * fy);
    for (int k = 0; k < pages; ++k) {
      if (k > 0) ::StartPage(hPrinter);
      ::StretchBlt(hPrinter, 0, 0, pageWidth, destHeight, copy.hMemDC, (int)(k * pageWidth / fx), 0, srcWidth,
                   copy.cy, SRCCOPY);
      ::EndPage(hPrinter);
    }
  } else {
    ::EndPage(hPrinter);
  }
  ::EndDoc(hPrinter);
  ::DeleteDC(hPrinter);
}

BOOL CScreenPrint::WriteBitmapFile(LPCSTR lpszPath, const void* pDib, DWORD dwSize) {
  if (lpszPath == nullptr || *lpszPath == '\0' || pDib == nullptr || dwSize < sizeof(BITMAPINFOHEADER)) return FALSE;
  // The initialiser leaves the reserved bytes 6 to 9 zero.
  unsigned char head[14] = {'B', 'M'};
  const DWORD fileSize = dwSize + 14;
  // 14 bytes of file head plus the 40-byte info header. This offset holds just for data without a
  // colour table, which is what PackedDib makes. A 100 by 50 picture has 15040 bytes of DIB and a
  // file size of 15054.
  const DWORD bitsAt = 54;
  std::memcpy(head + 2, &fileSize, 4);
  std::memcpy(head + 10, &bitsAt, 4);
  platform::AtomicFile file;
  if (!file.Open(platform::ResolvePath(lpszPath)) || !file.Write(head, sizeof(head)) || !file.Write(pDib, dwSize))
    return FALSE;
  // Commit comes last, so a failed write returns without replacing a file already there.
  return file.Commit() ? TRUE : FALSE;
}

CString CScreenPrint::DefaultImageName(int nToday) const {
  char number[16];
  std::snprintf(number, sizeof(number), "%u", m_nScreenNo);
  // Cuts the number to four characters, so 12345 gives "1234"; shorter numbers are not padded.
  // Screen 7 with date 20240105 gives "7_20240105.bmp".
  number[4] = number[4] != '\0' ? '\0' : number[4];
  CString name;
  name.Format("%s_%08d.bmp", number, nToday);
  return name;
}

int CScreenPrint::AskImageFileName(CString& strPath) {
  strPath.Empty();
  char cwd[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, cwd);
  CString folder = CString(cwd) + "\\Sysfiles\\user\\Image";
  ConvertSlashToBackSlash(folder);
  if (::GetFileAttributesA(folder) == INVALID_FILE_ATTRIBUTES) MakeDirectory(folder);
  ::SetCurrentDirectoryA(folder);
  CWnd* pMain = AfxGetMainWnd();
  // The date is 0 when there is no main window or the frame has no clock thread, and the proposed
  // name then ends in "_00000000.bmp".
  const int today = pMain != nullptr ? (int)pMain->SendMessage(WM_TIV_GET_TODAY, 0, 0) : 0;
  CFileDialog dlg(FALSE, nullptr, DefaultImageName(today), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                  "Bitmap File (*.bmp)|*.bmp|", nullptr);
  // The dialog keeps a pointer into folder, so that string must stay alive and unchanged until
  // DoModal returns.
  dlg.m_ofn.lpstrInitialDir = folder;
  dlg.m_ofn.lpstrDefExt = "bmp";
  // The old directory is restored right after the dialog, whatever the answer. Other code opens
  // files by relative paths such as ".\\SysFiles\\User\\launcher.ini", which would miss if it
  // stayed changed.
  const INT_PTR result = dlg.DoModal();
  ::SetCurrentDirectoryA(cwd);
  if (result != IDOK) return 0;
  strPath = dlg.GetPathName();
  return 1;
}

void CScreenPrint::CaptureScreen() {
  if (m_pTarget == nullptr || !::IsWindow(m_pTarget->GetSafeHwnd())) {
    ScreenMsgBox(0, 0, AfxGetMainWnd(), 0, kNoScreen);
    return;
  }
  const HWND hWnd = m_pTarget->GetSafeHwnd();
  ::RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  {
    // The inner block ends the snapshot's life, and with it the window DC, before the file dialog
    // runs.
    WindowCopy copy(hWnd);
    if (!copy.Ok()) return;
    // Opened before Detach, so if the clipboard is busy the snapshot still owns the bitmap and
    // frees it.
    if (!::OpenClipboard(hWnd)) return;
    ::EmptyClipboard();
    HBITMAP hBitmap = copy.Detach();  // deselected: its bits may be read now
    HGLOBAL hPacked = PackedDib(copy.hMemDC, hBitmap, copy.cx, copy.cy);
    // After a successful SetClipboardData the clipboard owns the handle; after a failed one it is
    // still ours to delete. The DIB below follows the same rule.
    if (::SetClipboardData(CF_BITMAP, hBitmap) == nullptr) ::DeleteObject(hBitmap);
    // The layer's clipboard makes no device-independent copy of a bitmap by itself.
    if (hPacked != nullptr && ::SetClipboardData(CF_DIB, hPacked) == nullptr) ::GlobalFree(hPacked);
    ::CloseClipboard();
  }
  HANDLE hDib = nullptr;
  if (::OpenClipboard(hWnd)) {
    if (::IsClipboardFormatAvailable(CF_DIB)) hDib = ::GetClipboardData(CF_DIB);
    ::CloseClipboard();
  }
  // hDib just tells whether a DIB arrived. The handle is not valid once the clipboard is closed,
  // so it is fetched again after the dialog.
  if (hDib == nullptr) return;
  CString path;
  if (!AskImageFileName(path)) return;
  if (::OpenClipboard(hWnd)) {
    // The clipboard owns the data: read it while the clipboard is open.
    HANDLE h = ::GetClipboardData(CF_DIB);
    if (const void* p = h != nullptr ? ::GlobalLock(h) : nullptr) {
      WriteBitmapFile(path, p, (DWORD)::GlobalSize(h));
      ::GlobalUnlock(h);
    }
    ::CloseClipboard();
  }
}

void CMainFrame::PrintScreen(UINT nID) {
  CDockStation* pStation = GetActiveDockStation();
  if (pStation == nullptr) return;
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  Invalidate(TRUE);
  CScreenBase* pScreen = pStation->GetActiveScreenBase();
  if (pScreen == nullptr || !::IsWindow(pScreen->GetSafeHwnd())) return;
  // The snapshot reads pixels from the window's DC, so pending painting has to reach the window
  // first.
  pScreen->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  Invalidate(TRUE);
  CScreenPrint print(pScreen, pScreen->GetScreenTR());
  // 34009 captures; any other ID that gets here prints.
  if (nID == 34009)
    print.CaptureScreen();
  else
    print.PrintScreen();
}
