#pragma once
// Files, directories and paths: the Win32 file functions, the shell's path helpers and
// the C runtime's path functions. Every path goes through the layer's path resolver
// (platform/detail/paths.h), so Windows paths in any letter case find what exists.
#include <cstdio>

#include "platform/wintypes.h"

// Access rights.
#define DELETE 0x00010000L
#define READ_CONTROL 0x00020000L
#define WRITE_DAC 0x00040000L
#define WRITE_OWNER 0x00080000L
#ifndef SYNCHRONIZE
#define SYNCHRONIZE 0x00100000L
#endif
#define STANDARD_RIGHTS_REQUIRED 0x000F0000L
#define STANDARD_RIGHTS_READ READ_CONTROL
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#define STANDARD_RIGHTS_EXECUTE READ_CONTROL
#define STANDARD_RIGHTS_ALL 0x001F0000L
#define GENERIC_READ 0x80000000L
#define GENERIC_WRITE 0x40000000L
#define GENERIC_EXECUTE 0x20000000L
#define GENERIC_ALL 0x10000000L

#define FILE_READ_DATA 0x0001
#define FILE_LIST_DIRECTORY 0x0001
#define FILE_WRITE_DATA 0x0002
#define FILE_ADD_FILE 0x0002
#define FILE_APPEND_DATA 0x0004
#define FILE_ADD_SUBDIRECTORY 0x0004
#define FILE_READ_EA 0x0008
#define FILE_WRITE_EA 0x0010
#define FILE_EXECUTE 0x0020
#define FILE_TRAVERSE 0x0020
#define FILE_DELETE_CHILD 0x0040
#define FILE_READ_ATTRIBUTES 0x0080
#define FILE_WRITE_ATTRIBUTES 0x0100
#define FILE_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x1FF)
#define FILE_GENERIC_READ (STANDARD_RIGHTS_READ | FILE_READ_DATA | FILE_READ_ATTRIBUTES | FILE_READ_EA | SYNCHRONIZE)
#define FILE_GENERIC_WRITE \
  (STANDARD_RIGHTS_WRITE | FILE_WRITE_DATA | FILE_WRITE_ATTRIBUTES | FILE_WRITE_EA | FILE_APPEND_DATA | SYNCHRONIZE)
#define FILE_GENERIC_EXECUTE (STANDARD_RIGHTS_EXECUTE | FILE_READ_ATTRIBUTES | FILE_EXECUTE | SYNCHRONIZE)

// Share modes: enforced between the handles of this process.
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004

// Creation dispositions.
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

// Attributes. READONLY means the file grants no write permission to this user; HIDDEN
// means the name starts with '.'. The others are accepted and ignored.
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_DEVICE 0x00000040
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define FILE_ATTRIBUTE_SPARSE_FILE 0x00000200
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400
#define FILE_ATTRIBUTE_COMPRESSED 0x00000800
#define FILE_ATTRIBUTE_OFFLINE 0x00001000
#define FILE_ATTRIBUTE_NOT_CONTENT_INDEXED 0x00002000
#define FILE_ATTRIBUTE_ENCRYPTED 0x00004000
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

#define FILE_FLAG_WRITE_THROUGH 0x80000000
#define FILE_FLAG_OVERLAPPED 0x40000000
#define FILE_FLAG_NO_BUFFERING 0x20000000
#define FILE_FLAG_RANDOM_ACCESS 0x10000000
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000
#define FILE_FLAG_POSIX_SEMANTICS 0x01000000
#define FILE_FLAG_OPEN_REPARSE_POINT 0x00200000
#define FILE_FLAG_OPEN_NO_RECALL 0x00100000

#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

#define FILE_TYPE_UNKNOWN 0x0000
#define FILE_TYPE_DISK 0x0001
#define FILE_TYPE_CHAR 0x0002
#define FILE_TYPE_PIPE 0x0003
#define FILE_TYPE_REMOTE 0x8000

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004
#define MOVEFILE_WRITE_THROUGH 0x00000008

#define FILE_CASE_SENSITIVE_SEARCH 0x00000001
#define FILE_CASE_PRESERVED_NAMES 0x00000002
#define FILE_UNICODE_ON_DISK 0x00000004
#define FILE_PERSISTENT_ACLS 0x00000008

#ifndef ERROR_NOT_LOCKED
#define ERROR_NOT_LOCKED 158L
#endif

typedef struct _OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  union {
    struct {
      DWORD Offset;
      DWORD OffsetHigh;
    };
    PVOID Pointer;
  };
  HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

typedef struct _WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];  // system code page
  CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *PWIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;
typedef WIN32_FIND_DATAA WIN32_FIND_DATA;
typedef PWIN32_FIND_DATAA PWIN32_FIND_DATA;
typedef LPWIN32_FIND_DATAA LPWIN32_FIND_DATA;

typedef enum _GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard, GetFileExMaxInfoLevel } GET_FILEEX_INFO_LEVELS;

typedef struct _WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
} WIN32_FILE_ATTRIBUTE_DATA, *LPWIN32_FILE_ATTRIBUTE_DATA;

typedef struct _BY_HANDLE_FILE_INFORMATION {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD dwVolumeSerialNumber;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD nNumberOfLinks;
  DWORD nFileIndexHigh;
  DWORD nFileIndexLow;
} BY_HANDLE_FILE_INFORMATION, *PBY_HANDLE_FILE_INFORMATION, *LPBY_HANDLE_FILE_INFORMATION;

// Handles. A file handle is closed with CloseHandle (winkernel.h).
PLATFORM_BASE_API HANDLE WINAPI CreateFile(LPCSTR fileName, DWORD access, DWORD shareMode,
                                           LPSECURITY_ATTRIBUTES attributes, DWORD disposition,
                                           DWORD flagsAndAttributes, HANDLE templateFile);
#define CreateFileA CreateFile
// With an OVERLAPPED the transfer happens at its offset, synchronously; its event is set.
PLATFORM_BASE_API BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
PLATFORM_BASE_API BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                                        LPOVERLAPPED overlapped);
PLATFORM_BASE_API BOOL WINAPI GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, LPDWORD transferred, BOOL wait);
PLATFORM_BASE_API DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
PLATFORM_BASE_API BOOL WINAPI SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition,
                                               DWORD method);
PLATFORM_BASE_API BOOL WINAPI SetEndOfFile(HANDLE file);
PLATFORM_BASE_API DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh);
PLATFORM_BASE_API BOOL WINAPI GetFileSizeEx(HANDLE file, PLARGE_INTEGER size);
PLATFORM_BASE_API BOOL WINAPI FlushFileBuffers(HANDLE file);
// Exclusive byte-range locks: overlapping ranges of other handles fail with
// ERROR_LOCK_VIOLATION, and so do reads and writes of a range another handle locked.
PLATFORM_BASE_API BOOL WINAPI LockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow,
                                       DWORD lengthHigh);
PLATFORM_BASE_API BOOL WINAPI UnlockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow,
                                         DWORD lengthHigh);
PLATFORM_BASE_API BOOL WINAPI GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess,
                                          LPFILETIME lastWrite);
PLATFORM_BASE_API BOOL WINAPI SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                                          const FILETIME* lastWrite);
PLATFORM_BASE_API DWORD WINAPI GetFileType(HANDLE file);
PLATFORM_BASE_API BOOL WINAPI GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION info);

// Names.
PLATFORM_BASE_API BOOL WINAPI DeleteFile(LPCSTR fileName);
#define DeleteFileA DeleteFile
PLATFORM_BASE_API BOOL WINAPI MoveFile(LPCSTR existing, LPCSTR newName);
#define MoveFileA MoveFile
PLATFORM_BASE_API BOOL WINAPI MoveFileEx(LPCSTR existing, LPCSTR newName, DWORD flags);
#define MoveFileExA MoveFileEx
// Copies to a temporary sibling of the target and renames it into place; keeps the
// modification time and permissions.
PLATFORM_BASE_API BOOL WINAPI CopyFile(LPCSTR existing, LPCSTR newName, BOOL failIfExists);
#define CopyFileA CopyFile
PLATFORM_BASE_API BOOL WINAPI CreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES attributes);
#define CreateDirectoryA CreateDirectory
PLATFORM_BASE_API BOOL WINAPI RemoveDirectory(LPCSTR path);
#define RemoveDirectoryA RemoveDirectory
PLATFORM_BASE_API DWORD WINAPI GetFileAttributes(LPCSTR fileName);
#define GetFileAttributesA GetFileAttributes
PLATFORM_BASE_API BOOL WINAPI GetFileAttributesEx(LPCSTR fileName, GET_FILEEX_INFO_LEVELS level, LPVOID info);
#define GetFileAttributesExA GetFileAttributesEx
// Only FILE_ATTRIBUTE_READONLY has an effect: it removes or restores write permission.
PLATFORM_BASE_API BOOL WINAPI SetFileAttributes(LPCSTR fileName, DWORD attributes);
#define SetFileAttributesA SetFileAttributes

// Enumeration. Windows wildcards ('*', '?', "*.*" matches names without a dot),
// letter case ignored; entries come sorted ("." and ".." first, then by name ignoring
// case). The handle is closed with FindClose.
PLATFORM_BASE_API HANDLE WINAPI FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data);
#define FindFirstFileA FindFirstFile
PLATFORM_BASE_API BOOL WINAPI FindNextFile(HANDLE find, LPWIN32_FIND_DATA data);
#define FindNextFileA FindNextFile
PLATFORM_BASE_API BOOL WINAPI FindClose(HANDLE find);

// Folders. Paths come back in system form: '/' separators, system code page.
PLATFORM_BASE_API DWORD WINAPI GetTempPath(DWORD size, LPSTR buffer);
#define GetTempPathA GetTempPath
PLATFORM_BASE_API UINT WINAPI GetTempFileName(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR tempFileName);
#define GetTempFileNameA GetTempFileName
PLATFORM_BASE_API DWORD WINAPI GetCurrentDirectory(DWORD size, LPSTR buffer);
#define GetCurrentDirectoryA GetCurrentDirectory
PLATFORM_BASE_API BOOL WINAPI SetCurrentDirectory(LPCSTR path);
#define SetCurrentDirectoryA SetCurrentDirectory
PLATFORM_BASE_API DWORD WINAPI GetFullPathName(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart);
#define GetFullPathNameA GetFullPathName
PLATFORM_BASE_API DWORD WINAPI GetShortPathName(LPCSTR longPath, LPSTR shortPath, DWORD size);
#define GetShortPathNameA GetShortPathName
PLATFORM_BASE_API DWORD WINAPI GetLongPathName(LPCSTR shortPath, LPSTR longPath, DWORD size);
#define GetLongPathNameA GetLongPathName
// Looks in the given ';'-separated folders, or else beside the program, in the current
// directory and along PATH.
PLATFORM_BASE_API DWORD WINAPI SearchPath(LPCSTR path, LPCSTR fileName, LPCSTR extension, DWORD size, LPSTR buffer,
                                          LPSTR* filePart);
#define SearchPathA SearchPath

// Volumes: every path is on the fixed drive C:, whose root is "/".
PLATFORM_BASE_API BOOL WINAPI GetDiskFreeSpaceEx(LPCSTR directory, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                                                 PULARGE_INTEGER totalFree);
#define GetDiskFreeSpaceExA GetDiskFreeSpaceEx
PLATFORM_BASE_API BOOL WINAPI GetDiskFreeSpace(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                                               LPDWORD freeClusters, LPDWORD totalClusters);
#define GetDiskFreeSpaceA GetDiskFreeSpace
PLATFORM_BASE_API UINT WINAPI GetDriveType(LPCSTR root);
#define GetDriveTypeA GetDriveType
PLATFORM_BASE_API DWORD WINAPI GetLogicalDrives();
PLATFORM_BASE_API BOOL WINAPI GetVolumeInformation(LPCSTR root, LPSTR volumeName, DWORD volumeNameSize,
                                                   LPDWORD serialNumber, LPDWORD maxComponentLength,
                                                   LPDWORD fileSystemFlags, LPSTR fileSystemName,
                                                   DWORD fileSystemNameSize);
#define GetVolumeInformationA GetVolumeInformation

// Shell path helpers. They edit text in place (buffers of MAX_PATH), step whole
// characters of the system code page and accept '\' and '/' as separators; the ones
// that add a separator add '\'.
PLATFORM_BASE_API BOOL WINAPI PathFileExists(LPCSTR path);
PLATFORM_BASE_API BOOL WINAPI PathIsDirectory(LPCSTR path);  // FILE_ATTRIBUTE_DIRECTORY or FALSE
PLATFORM_BASE_API BOOL WINAPI PathAppend(LPSTR path, LPCSTR more);
PLATFORM_BASE_API LPSTR WINAPI PathCombine(LPSTR dest, LPCSTR dir, LPCSTR file);
PLATFORM_BASE_API BOOL WINAPI PathCanonicalize(LPSTR dest, LPCSTR path);
PLATFORM_BASE_API BOOL WINAPI PathRemoveFileSpec(LPSTR path);
PLATFORM_BASE_API LPSTR WINAPI PathFindFileName(LPCSTR path);
PLATFORM_BASE_API LPSTR WINAPI PathFindExtension(LPCSTR path);
PLATFORM_BASE_API BOOL WINAPI PathRenameExtension(LPSTR path, LPCSTR extension);
PLATFORM_BASE_API void WINAPI PathRemoveExtension(LPSTR path);
PLATFORM_BASE_API LPSTR WINAPI PathAddBackslash(LPSTR path);
PLATFORM_BASE_API LPSTR WINAPI PathRemoveBackslash(LPSTR path);
PLATFORM_BASE_API void WINAPI PathStripPath(LPSTR path);
PLATFORM_BASE_API BOOL WINAPI PathIsRelative(LPCSTR path);
PLATFORM_BASE_API BOOL WINAPI PathIsRoot(LPCSTR path);
PLATFORM_BASE_API BOOL WINAPI PathIsFileSpec(LPCSTR path);
#define PathFileExistsA PathFileExists
#define PathIsDirectoryA PathIsDirectory
#define PathAppendA PathAppend
#define PathCombineA PathCombine
#define PathCanonicalizeA PathCanonicalize
#define PathRemoveFileSpecA PathRemoveFileSpec
#define PathFindFileNameA PathFindFileName
#define PathFindExtensionA PathFindExtension
#define PathRenameExtensionA PathRenameExtension
#define PathRemoveExtensionA PathRemoveExtension
#define PathAddBackslashA PathAddBackslash
#define PathRemoveBackslashA PathRemoveBackslash
#define PathStripPathA PathStripPath
#define PathIsRelativeA PathIsRelative
#define PathIsRootA PathIsRoot
#define PathIsFileSpecA PathIsFileSpec

// Creates every missing level. Returns ERROR_SUCCESS, ERROR_ALREADY_EXISTS when the
// folder exists, ERROR_FILE_EXISTS when a file has the name, or another error code.
PLATFORM_BASE_API int WINAPI SHCreateDirectoryEx(HWND window, LPCSTR path, const SECURITY_ATTRIBUTES* attributes);
#define SHCreateDirectoryExA SHCreateDirectoryEx
// Creates the folders of a path up to its last separator (what follows it is a file name, or
// nothing for a path ending in a separator); levels that exist are kept. TRUE when they all
// exist afterwards.
PLATFORM_BASE_API BOOL WINAPI MakeSureDirectoryPathExists(LPCSTR path);

// The C runtime's path functions (errno on failure, as the runtime does).
PLATFORM_BASE_API int _access(const char* path, int mode);  // mode 0 exists, 2 write, 4 read, 6 both
PLATFORM_BASE_API int _mkdir(const char* path);
PLATFORM_BASE_API int _rmdir(const char* path);
PLATFORM_BASE_API int _unlink(const char* path);
PLATFORM_BASE_API int _chdir(const char* path);
// With a NULL buffer the result is allocated with malloc (at least maxLength bytes).
PLATFORM_BASE_API char* _getcwd(char* buffer, int maxLength);
PLATFORM_BASE_API char* _fullpath(char* absPath, const char* relPath, size_t maxLength);
PLATFORM_BASE_API void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
PLATFORM_BASE_API void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);
#define _taccess _access
#define _tmkdir _mkdir
#define _trmdir _rmdir
#define _tunlink _unlink
#define _tchdir _chdir
#define _tgetcwd _getcwd
#define _tfullpath _fullpath
#define _tsplitpath _splitpath
#define _tmakepath _makepath

// fopen on a path as the system writes it. The mode takes the runtime's letters: 't' and
// the other Windows-only letters (and ",ccs=...") are dropped, so text mode does not
// translate line ends. Code that used fopen on Windows paths calls this (or _tfopen).
PLATFORM_BASE_API FILE* OpenFileStream(const char* path, const char* mode);
#define _tfopen OpenFileStream

namespace platform {
// The descriptor behind a file handle of CreateFile, or -1 (ERROR_INVALID_HANDLE). It
// stays owned by the handle.
PLATFORM_BASE_API int FileHandleDescriptor(HANDLE file);
}  // namespace platform
