// One file's path parts, time and size.
#include "formulaui/controls.h"
#include "platform/winfile.h"

CFileInfo::CFileInfo(LPCSTR lpszPathName) : pathName(lpszPathName ? lpszPathName : "") {
  int cut = -1;
  for (int i = 0; i < pathName.GetLength(); ++i)
    if (pathName[i] == '\\' || pathName[i] == '/' || (i == 1 && pathName[i] == ':')) cut = i;
  path = pathName.Left(cut + 1);
  const CString name = pathName.Mid(cut + 1);
  const int dot = name.ReverseFind('.');
  title = dot < 0 ? name : name.Left(dot);
  extension = dot < 0 ? CString() : name.Mid(dot);

  HANDLE file = ::CreateFile(pathName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  ::GetFileTime(file, nullptr, nullptr, &modified);
  size = ::GetFileSize(file, nullptr);
  ::CloseHandle(file);
}
