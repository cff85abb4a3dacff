#pragma once
// Path arithmetic and directories. Functions accept '/' and '\'; each says which
// separator it returns. Files are reached through the platform's path resolver, so
// Windows paths in any letter case find what exists. To the resolver a leading '/' is
// the root of the file system and a leading '\' the program folder, so conversions keep
// a path's first separator as it is: the path still names the same file.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

// The current directory (the program folder) with '/' separators and no trailing '/'
// (the root gives an empty text).
BASEKIT_API CString GetCurrentDirectoryA();
// A leading "." followed by a separator (or a lone ".") becomes the current directory.
BASEKIT_API CString GetAbsolutePath(CString strPath);
// Each occurrence of the current directory that ends at a separator or at the end becomes ".".
BASEKIT_API CString GetDependentPath(CString strPath);
// Every separator but a leading one turned, in place.
BASEKIT_API void ConvertBackSlashToSlash(CString& strPath);
BASEKIT_API void ConvertSlashToBackSlash(CString& strPath);
// With '/' separators: the part before the last '/'; without one the drive ("C:") or empty.
BASEKIT_API CString GetDirFromPath(LPCSTR lpszPath);
BASEKIT_API CString GetFileNameFromPath(LPCSTR lpszPath);
// With '/' separators: the path without the file name's extension; empty when the
// file name has no '.'.
BASEKIT_API CString GetFileNameExceptExt(LPCSTR lpszPath);
BASEKIT_API CString GetExtFromPath(LPCSTR lpszPath);
// With '\' separators: part 0 drive, 1 directory (with its trailing '\'), 2 name,
// 3 extension (with its '.'); at most 255 characters each; other parts are empty.
BASEKIT_API CString GetSplitPath(LPCSTR lpszPath, int nPart);
// A new empty file "tmp..." in the temporary folder, as a full path; empty on failure.
BASEKIT_API CString GetTempFileNameA();
// FALSE when the name holds one of " * / : < > ? \ |.
BASEKIT_API BOOL IsFilenameAvailable(CString& strName);
BASEKIT_API BOOL IsExistFileName(LPCSTR lpszPath);   // a file or directory exists
BASEKIT_API BOOL IsLocalFileExist(LPCSTR lpszPath);
BASEKIT_API BOOL ExistDirectory(CString strPath);
BASEKIT_API BOOL IsExistDirectory(CString strPath);
// Creates every missing level; TRUE when all levels exist afterwards.
BASEKIT_API BOOL CreateDirectoryA(LPCSTR lpszPath);
// 0 the directory exists or was created, 1 the root cannot be entered, 2 the path is
// invalid (relative, a trailing or doubled separator) or a level could not be made (the
// levels made by this call are removed again).
BASEKIT_API int MakeDirectory(CString strPath);
// Makes sure the directory of a file exists.
BASEKIT_API BOOL CheckDirectory(LPCSTR lpszFileName);
// Removes up to nLevels directories of a path ending in a separator, deepest first;
// returns the number removed.
BASEKIT_API int DeleteDirectory(CString strPath, int nLevels);
// Deletes a file, trying up to 5 times 100 ms apart; FALSE when it did not exist or is
// still there.
BASEKIT_API BOOL FileRemove(LPCSTR lpszPath);
BASEKIT_API BOOL Remove(LPCSTR lpszPath);
// Appends the full path of every entry matching the pattern (directories and the dot
// entries of a directory included).
BASEKIT_API void GetFileList(LPCSTR lpszPattern, CStringList& list);
