// File helpers shared by the base library's writers of whole files and its settings readers.
#include "kitfiles.h"

#include "basekit/kitpath.h"
#include "platform/detail/paths.h"

namespace basekit_detail {

CString ProgramFolder() {
  HMODULE self = ::GetModuleHandle("basekit");
  char path[MAX_PATH * 4] = {};
  DWORD n = self ? ::GetModuleFileName(self, path, sizeof(path)) : 0;
  if (n == 0 || n >= sizeof(path)) return GetCurrentDirectoryA();
  CString folder = GetDirFromPath(path);
  return folder.IsEmpty() ? GetCurrentDirectoryA() : folder;
}

BOOL OpenReplacement(platform::AtomicFile& file, const CString& target) {
  if (target.IsEmpty()) {
    ::SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  const CString folder = GetDirFromPath(target);
  if (!folder.IsEmpty() && !IsExistDirectory(folder)) CreateDirectoryA(folder);
  return file.Open(platform::ResolvePath(target)) ? TRUE : FALSE;
}

UINT ReadFully(CFile& file, void* lpBuffer, UINT nCount) {
  auto* buffer = static_cast<char*>(lpBuffer);
  UINT done = 0;
  while (done < nCount) {
    const UINT n = file.Read(buffer + done, nCount - done);
    if (n == 0) break;
    done += n;
  }
  return done;
}

}  // namespace basekit_detail
