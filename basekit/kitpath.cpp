// Path arithmetic, directories and files.
#include <cstring>
#include <vector>

#include "kitimpl.h"

using basekit_detail::CharSize;

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Byte offsets of the single-byte separators of text (trail bytes never count).
std::vector<int> SeparatorOffsets(const CString& text) {
  std::vector<int> offsets;
  const char* begin = text.GetString();
  const char* end = begin + text.GetLength();
  for (const char* p = begin; p < end;) {
    size_t n = CharSize(p, end);
    if (n == 1 && IsSeparator(*p)) offsets.push_back(static_cast<int>(p - begin));
    p += n;
  }
  return offsets;
}

int LastSeparator(const CString& text) {
  std::vector<int> offsets = SeparatorOffsets(text);
  return offsets.empty() ? -1 : offsets.back();
}

// The last single-byte '.' at or after from.
int LastDot(const CString& text, int from) {
  int dot = -1;
  const char* begin = text.GetString();
  const char* end = begin + text.GetLength();
  for (const char* p = begin; p < end;) {
    size_t n = CharSize(p, end);
    if (n == 1 && *p == '.' && p - begin >= from) dot = static_cast<int>(p - begin);
    p += n;
  }
  return dot;
}

bool HasDrive(const CString& text) {
  if (text.GetLength() < 2 || text[1] != ':') return false;
  const char c = text[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDirectoryPath(LPCSTR path) {
  if (path == nullptr || *path == '\0') return false;
  DWORD attributes = ::GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

CString CutBytes(const CString& text, int limit) {
  if (text.GetLength() <= limit) return text;
  int cut = 0;
  const char* begin = text.GetString();
  const char* end = begin + text.GetLength();
  for (const char* p = begin; p < end;) {
    size_t n = CharSize(p, end);
    if (p - begin + static_cast<int>(n) > limit) break;
    p += n;
    cut = static_cast<int>(p - begin);
  }
  return text.Left(cut);
}

}  // namespace

CString GetCurrentDirectoryA() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    DWORD n = ::GetCurrentDirectory(static_cast<DWORD>(buffer.size()), buffer.data());
    if (n == 0) return CString();
    if (n < buffer.size()) break;
    buffer.resize(n + 1);
  }
  CString directory(buffer.data());
  directory.Replace('\\', '/');
  while (!directory.IsEmpty() && directory[directory.GetLength() - 1] == '/')
    directory.Truncate(directory.GetLength() - 1);
  return directory;
}

CString GetAbsolutePath(CString strPath) {
  if (strPath == ".") return GetCurrentDirectoryA();
  if (strPath.GetLength() >= 2 && strPath[0] == '.' && IsSeparator(strPath[1]))
    return GetCurrentDirectoryA() + strPath.Mid(1);
  return strPath;
}

CString GetDependentPath(CString strPath) {
  const CString current = GetCurrentDirectoryA();
  if (current.IsEmpty()) return strPath;
  CString out;
  int start = 0;
  for (;;) {
    int found = strPath.Find(current, start);
    if (found < 0) break;
    const int after = found + current.GetLength();
    if (after == strPath.GetLength() || IsSeparator(strPath[after])) {
      out += strPath.Mid(start, found - start) + ".";
    } else {
      out += strPath.Mid(start, after - start);
    }
    start = after;
  }
  return out + strPath.Mid(start);
}

// A path's first separator keeps its meaning to the path resolver: a leading '/' is the
// root of the file system, a leading '\' the program folder. Every other one is turned.
void ConvertBackSlashToSlash(CString& strPath) {
  if (strPath.IsEmpty()) return;
  const bool keepFirst = strPath[0] == '\\' && (strPath.GetLength() == 1 || strPath[1] != '\\');
  CString rest = keepFirst ? strPath.Mid(1) : strPath;
  rest.Replace('\\', '/');
  strPath = keepFirst ? "\\" + rest : rest;
}

void ConvertSlashToBackSlash(CString& strPath) {
  if (strPath.IsEmpty()) return;
  const bool keepFirst = strPath[0] == '/';
  CString rest = keepFirst ? strPath.Mid(1) : strPath;
  rest.Replace('/', '\\');
  strPath = keepFirst ? "/" + rest : rest;
}

CString GetDirFromPath(LPCSTR lpszPath) {
  CString path(lpszPath);
  ConvertBackSlashToSlash(path);
  int slash = LastSeparator(path);
  if (slash >= 0) return path.Left(slash);
  return HasDrive(path) ? path.Left(2) : CString();
}

CString GetFileNameFromPath(LPCSTR lpszPath) {
  CString path(lpszPath);
  return path.Mid(LastSeparator(path) + 1);
}

CString GetFileNameExceptExt(LPCSTR lpszPath) {
  CString path(lpszPath);
  ConvertBackSlashToSlash(path);
  int dot = LastDot(path, LastSeparator(path) + 1);
  return dot < 0 ? CString() : path.Left(dot);
}

CString GetExtFromPath(LPCSTR lpszPath) {
  CString name = GetFileNameFromPath(lpszPath);
  int dot = LastDot(name, 0);
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString GetSplitPath(LPCSTR lpszPath, int nPart) {
  CString path(lpszPath);
  ConvertSlashToBackSlash(path);
  CString drive;
  if (HasDrive(path)) {
    drive = path.Left(2);
    path = path.Mid(2);
  }
  const int slash = LastSeparator(path);
  CString directory = path.Left(slash + 1);
  CString file = path.Mid(slash + 1);
  const int dot = LastDot(file, 0);
  CString name = dot < 0 ? file : file.Left(dot);
  CString extension = dot < 0 ? CString() : file.Mid(dot);
  constexpr int kMaxPart = 255;
  switch (nPart) {
    case 0: return CutBytes(drive, kMaxPart);
    case 1: return CutBytes(directory, kMaxPart);
    case 2: return CutBytes(name, kMaxPart);
    case 3: return CutBytes(extension, kMaxPart);
    default: return CString();
  }
}

CString GetTempFileNameA() {
  char folder[MAX_PATH * 4] = {};
  DWORD n = ::GetTempPath(sizeof(folder), folder);
  if (n == 0 || n >= sizeof(folder)) return CString();
  char name[MAX_PATH * 4] = {};
  if (::GetTempFileName(folder, "tmp", 0, name) == 0) return CString();
  return CString(name);
}

BOOL IsFilenameAvailable(CString& strName) {
  static const char kForbidden[] = "\"*/:<>?\\|";
  const char* begin = strName.GetString();
  const char* end = begin + strName.GetLength();
  for (const char* p = begin; p < end;) {
    size_t n = CharSize(p, end);
    if (n == 1)
      for (const char* f = kForbidden; *f; ++f)
        if (*p == *f) return FALSE;
    p += n;
  }
  return TRUE;
}

BOOL IsExistFileName(LPCSTR lpszPath) {
  return lpszPath && *lpszPath && ::GetFileAttributes(lpszPath) != INVALID_FILE_ATTRIBUTES;
}

BOOL IsLocalFileExist(LPCSTR lpszPath) { return IsExistFileName(lpszPath); }

BOOL ExistDirectory(CString strPath) { return IsDirectoryPath(strPath); }

BOOL IsExistDirectory(CString strPath) { return IsDirectoryPath(strPath); }

BOOL CreateDirectoryA(LPCSTR lpszPath) {
  const CString path(lpszPath);
  if (path.IsEmpty()) return FALSE;
  std::vector<int> slashes = SeparatorOffsets(path);
  slashes.push_back(path.GetLength());
  // The first level: a drive, ".", "..", the root (nothing) or a name, which is made.
  const CString first = path.Left(slashes.front());
  const bool firstIsRoot =
      first.IsEmpty() || first == "." || first == ".." || (first.GetLength() == 2 && HasDrive(first));
  if (!firstIsRoot && !IsDirectoryPath(first) && !::CreateDirectory(first, nullptr) && !IsDirectoryPath(first))
    return FALSE;
  for (size_t i = 1; i < slashes.size(); ++i) {
    if (slashes[i] == slashes[i - 1] + 1) continue;  // an empty level ("a//b", a trailing separator)
    const CString level = path.Left(slashes[i]);
    if (IsDirectoryPath(level)) continue;
    if (!::CreateDirectory(level, nullptr) && !IsDirectoryPath(level)) return FALSE;
  }
  return TRUE;
}

int MakeDirectory(CString strPath) {
  CString path = strPath;
  path.Trim();
  // A leading '\' means the current directory to the system, so it is no absolute path.
  if (path.IsEmpty() || path[0] == '\\') return 2;
  path.Replace('\\', '/');
  int rootLength;
  if (path[0] == '/') {
    rootLength = 1;
  } else if (HasDrive(path)) {
    if (path.GetLength() == 2) path += '/';
    if (path[2] != '/') return 2;
    const int letter = (path[0] | 0x20) - 'a';
    if ((::GetLogicalDrives() & (1u << letter)) == 0) return 2;
    rootLength = 3;
  } else {
    return 2;
  }
  const int length = path.GetLength();
  if (length > rootLength && path[length - 1] == '/') return 2;
  if (path.Find("//") >= 0) return 2;
  if (!IsDirectoryPath(path.Left(rootLength))) return 1;

  std::vector<int> levels;
  for (int slash : SeparatorOffsets(path))
    if (slash >= rootLength) levels.push_back(slash);
  if (length > rootLength) levels.push_back(length);
  int created = 0;
  CString deepestCreated;
  for (int end : levels) {
    const CString prefix = path.Left(end);
    if (ExistDirectory(prefix)) continue;
    if (!::CreateDirectory(prefix, nullptr)) {
      if (created > 0) DeleteDirectory(deepestCreated + "/", created);
      return 2;
    }
    ++created;
    deepestCreated = prefix;
  }
  return 0;
}

BOOL CheckDirectory(LPCSTR lpszFileName) {
  if (lpszFileName == nullptr || *lpszFileName == '\0') return FALSE;
  std::vector<char> full(MAX_PATH);
  for (;;) {
    DWORD n = ::GetFullPathName(lpszFileName, static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) return FALSE;
    if (n < full.size()) break;
    full.resize(n + 1);
  }
  CString directory = GetDirFromPath(full.data());
  if (directory.IsEmpty() || IsExistDirectory(directory)) return TRUE;
  return CreateDirectoryA(directory);
}

int DeleteDirectory(CString strPath, int nLevels) {
  std::vector<int> separators = SeparatorOffsets(strPath);
  // The separator that ends the root is never passed: a leading one, or the one after a drive.
  int rootEnd = -1;
  if (HasDrive(strPath) && strPath.GetLength() > 2 && IsSeparator(strPath[2])) rootEnd = 2;
  else if (!strPath.IsEmpty() && IsSeparator(strPath[0])) rootEnd = 0;
  int removed = 0;
  for (auto it = separators.rbegin(); it != separators.rend() && removed < nLevels; ++it) {
    if (*it <= rootEnd) break;
    const CString directory = strPath.Left(*it);
    if (directory.IsEmpty() || directory == "." || directory == "..") break;
    if (!::RemoveDirectory(directory)) break;
    ++removed;
  }
  return removed;
}

BOOL FileRemove(LPCSTR lpszPath) {
  if (!IsExistFileName(lpszPath)) return FALSE;
  constexpr int kAttempts = 5;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (::DeleteFile(lpszPath) || ::GetFileAttributes(lpszPath) == INVALID_FILE_ATTRIBUTES) return TRUE;
    if (attempt < kAttempts) ::Sleep(100);
  }
  return FALSE;
}

BOOL Remove(LPCSTR lpszPath) { return FileRemove(lpszPath); }

void GetFileList(LPCSTR lpszPattern, CStringList& list) {
  if (lpszPattern == nullptr || *lpszPattern == '\0') return;
  WIN32_FIND_DATA data;
  HANDLE find = ::FindFirstFile(lpszPattern, &data);
  if (find == INVALID_HANDLE_VALUE) return;
  // Entries are given with the full path of the pattern's folder.
  std::vector<char> full(MAX_PATH);
  for (;;) {
    DWORD n = ::GetFullPathName(lpszPattern, static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) {
      full.assign(lpszPattern, lpszPattern + std::strlen(lpszPattern) + 1);
      break;
    }
    if (n < full.size()) break;
    full.resize(n + 1);
  }
  CString pattern(full.data());
  const CString folder = pattern.Left(LastSeparator(pattern) + 1);
  do {
    list.AddTail(folder + data.cFileName);
  } while (::FindNextFile(find, &data));
  ::FindClose(find);
}
