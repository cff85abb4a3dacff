#pragma once
// The clipboard. Data are global memory blocks (GlobalAlloc) that the clipboard owns
// once set. CF_TEXT (system code page) and CF_UNICODETEXT are made from each other on
// request. On the headless display the clipboard lives in the process; a display back
// end can attach the desktop's clipboard through SetClipboardBackend.
#include <string>

#include "platform/winglobal.h"
#include "platform/wintypes.h"
#include "platform/winuser.h"

#ifndef PLATFORM_NET_API
#define PLATFORM_NET_API PLATFORM_EXPORT
#endif

extern "C++" {

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_PENDATA 10
#define CF_RIFF 11
#define CF_WAVE 12
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14
#define CF_HDROP 15
#define CF_LOCALE 16
#define CF_DIBV5 17
#define CF_OWNERDISPLAY 0x0080
#define CF_DSPTEXT 0x0081
#define CF_PRIVATEFIRST 0x0200
#define CF_PRIVATELAST 0x02FF
#define CF_GDIOBJFIRST 0x0300
#define CF_GDIOBJLAST 0x03FF

#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#define ERROR_INVALID_CLIPBOARD_FORMAT 1414L

// Open by one thread at a time; FALSE (ERROR_ACCESS_DENIED) while another has it open.
PLATFORM_NET_API BOOL WINAPI OpenClipboard(HWND newOwner);
PLATFORM_NET_API BOOL WINAPI CloseClipboard();
// Frees the data, sends WM_DESTROYCLIPBOARD to the previous owner, and makes the window
// that opened the clipboard its owner.
PLATFORM_NET_API BOOL WINAPI EmptyClipboard();
// A NULL handle promises the format (WM_RENDERFORMAT asks the owner for it later).
PLATFORM_NET_API HANDLE WINAPI SetClipboardData(UINT format, HANDLE mem);
PLATFORM_NET_API HANDLE WINAPI GetClipboardData(UINT format);
PLATFORM_NET_API BOOL WINAPI IsClipboardFormatAvailable(UINT format);
PLATFORM_NET_API int WINAPI CountClipboardFormats();
PLATFORM_NET_API UINT WINAPI EnumClipboardFormats(UINT format);
PLATFORM_NET_API UINT WINAPI RegisterClipboardFormat(LPCSTR name);
#define RegisterClipboardFormatA RegisterClipboardFormat
PLATFORM_NET_API int WINAPI GetClipboardFormatName(UINT format, LPSTR name, int size);
#define GetClipboardFormatNameA GetClipboardFormatName
PLATFORM_NET_API HWND WINAPI GetClipboardOwner();
PLATFORM_NET_API HWND WINAPI GetOpenClipboardWindow();
PLATFORM_NET_API DWORD WINAPI GetClipboardSequenceNumber();

}  // extern "C++"

namespace platform {

// The desktop's clipboard as a display back end provides it (text only, UTF-8).
class PLATFORM_NET_API ClipboardBackend {
 public:
  virtual ~ClipboardBackend();
  // Called when the clipboard is closed after text was set.
  virtual void Publish(const std::string& utf8) = 0;
  // Called at OpenClipboard: true and the text when the desktop's text changed since
  // the last call (another program copied something).
  virtual bool Fetch(std::string* utf8) = 0;
};
// nullptr: the in-process clipboard only. Returns the previous back end.
PLATFORM_NET_API ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend);

}  // namespace platform
