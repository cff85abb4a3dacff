// The accessors that answer NULL for a NULL object. This library is compiled with
// -fno-delete-null-pointer-checks so that the tests of this are kept.
#include "afximpl.h"

HWND CWnd::GetSafeHwnd() const { return this == nullptr ? nullptr : m_hWnd; }
HDC CDC::GetSafeHdc() const { return this == nullptr ? nullptr : m_hDC; }
HGDIOBJ CGdiObject::GetSafeHandle() const { return this == nullptr ? nullptr : m_hObject; }
HMENU CMenu::GetSafeHmenu() const { return this == nullptr ? nullptr : m_hMenu; }
CWinThread::operator HANDLE() const { return this == nullptr ? nullptr : m_hThread; }
HIMAGELIST CImageList::GetSafeHandle() const { return this == nullptr ? nullptr : m_hImageList; }
