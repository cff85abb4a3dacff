#pragma once
// Printing and capturing one window's pixels as the display shows them.
#include "platform/afxwin.h"
#include "terminal.h"

class TERMINAL_API CScreenPrint {
 public:
  CScreenPrint(CWnd* pTarget, UINT nScreenNo);
  virtual ~CScreenPrint();

  // Prints the window on a printer the user picks (scaled, across pages when wide).
  void PrintScreen();
  // The window's picture to the clipboard and, when the user names one, a bitmap file.
  void CaptureScreen();
  // Save-file dialog in the image folder; 1 with the chosen path, else 0 and empty.
  int AskImageFileName(CString& strPath);
  // The default file name "<screen>_<yyyymmdd>.bmp".
  CString DefaultImageName(int nToday) const;

  // A bitmap file of packed DIB data (header, colours, bits): the 14-byte file head,
  // then the data unchanged; replaced atomically. FALSE when it cannot be written.
  static BOOL WriteBitmapFile(LPCSTR lpszPath, const void* pDib, DWORD dwSize);

 protected:
  CWnd* m_pTarget;
  UINT m_nScreenNo;
};
