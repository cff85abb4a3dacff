// File helpers shared by the base library's writers of whole files.
#include "kitfiles.h"

namespace basekit_detail {

CString SiblingTempFile(const CString& target) {
  if (target.IsEmpty()) {
    ::SetLastError(ERROR_PATH_NOT_FOUND);
    return CString();
  }
  const CString folder = GetDirFromPath(target);
  if (!folder.IsEmpty() && !IsExistDirectory(folder)) CreateDirectoryA(folder);
  char temp[MAX_PATH * 4] = {};
  if (::GetTempFileName(folder.IsEmpty() ? "." : folder.GetString(), "kit", 0, temp) == 0) return CString();
  return CString(temp);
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
