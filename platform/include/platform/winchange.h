#pragma once
// Directory change notifications on inotify: a waitable handle that is signalled when
// something the filter names changes in the directory (or below it).
#include "platform/wintypes.h"

extern "C++" {

#define FILE_NOTIFY_CHANGE_FILE_NAME 0x00000001
#define FILE_NOTIFY_CHANGE_DIR_NAME 0x00000002
#define FILE_NOTIFY_CHANGE_ATTRIBUTES 0x00000004
#define FILE_NOTIFY_CHANGE_SIZE 0x00000008
#define FILE_NOTIFY_CHANGE_LAST_WRITE 0x00000010
#define FILE_NOTIFY_CHANGE_LAST_ACCESS 0x00000020
#define FILE_NOTIFY_CHANGE_CREATION 0x00000040
#define FILE_NOTIFY_CHANGE_SECURITY 0x00000100

// INVALID_HANDLE_VALUE on failure (ERROR_PATH_NOT_FOUND, ERROR_DIRECTORY ...).
PLATFORM_BASE_API HANDLE WINAPI FindFirstChangeNotification(LPCSTR path, BOOL watchSubtree, DWORD filter);
#define FindFirstChangeNotificationA FindFirstChangeNotification
// Re-arms the handle for the next change.
PLATFORM_BASE_API BOOL WINAPI FindNextChangeNotification(HANDLE change);
PLATFORM_BASE_API BOOL WINAPI FindCloseChangeNotification(HANDLE change);

}  // extern "C++"
