// Memo files: their names, and reading and writing them whole.
#include <cerrno>
#include <string_view>

#include "basekit/kitpath.h"
#include "basekit/tivexcept.h"
#include "platform/afxfile.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "symbolpick/infobar.h"

namespace symbolpick {

// Keeps each memo as one file under the data folder, named after the full code of the instrument.
// MemoFilePath turns a code into a path, or into an empty string when the code cannot be a file
// name; ReadMemoFile and WriteMemoFile both accept that empty path and leave the disk alone.
// Reading reports its outcome as a MemoRead value, while a failed write throws. The folder is
// worked out from the current directory on every call, so a change of that directory moves the
// memos too.
CString DataFolder() {
  CString path = ::GetCurrentDirectoryA() + "\\data\\";
  ConvertSlashToBackSlash(path);
  return path;
}

CString MemoFolder() { return DataFolder() + "memo\\"; }

CString MemoFilePath(const CString& strFullCode) {
  // Separators, a colon or ".." could lead out of the memo folder, so such codes get no path. A
  // code "AB12" gives "...\data\memo\AB12.mem".
  if (strFullCode.IsEmpty() || strFullCode.Find("..") >= 0) return "";
  for (int i = 0; i < strFullCode.GetLength(); ++i) {
    // Without the unsigned cast, bytes from 0x80 up could be negative where char is signed, and
    // would be refused as control characters.
    const unsigned char c = static_cast<unsigned char>(strFullCode[i]);
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return "";
  }
  return MemoFolder() + strFullCode + ".mem";
}

MemoRead ReadMemoFile(const CString& strPath, CString& strText) {
  // The text is empty on every result except Loaded, and an empty file also counts as Loaded.
  strText.Empty();
  if (strPath.IsEmpty()) return MemoRead::Failed;
  CFileStatus status;
  if (!CFile::GetStatus(strPath, status)) return MemoRead::Missing;
  CFile file;
  if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return MemoRead::Failed;
  const ULONGLONG length = file.GetLength();
  // Checked while the length is still 64 bits wide, before it is narrowed to UINT and int.
  if (length > kMemoMaxBytes) return MemoRead::TooLarge;
  const UINT n = static_cast<UINT>(length);
  UINT got = 0;
  try {
    got = n > 0 ? file.Read(strText.GetBuffer(static_cast<int>(n)), n) : 0;
  } catch (CException* e) {
    e->Delete();
    got = 0;
  }
  // GetBuffer must be paired with ReleaseBuffer even after an exception. The explicit length keeps
  // zero bytes inside the text, and a short read drops the partial text.
  if (n > 0) strText.ReleaseBuffer(got == n ? static_cast<int>(n) : 0);
  return got == n ? MemoRead::Loaded : MemoRead::Failed;
}

void WriteMemoFile(const CString& strPath, const CString& strText) {
  if (strPath.IsEmpty()) return;
  CheckDirectory(MemoFolder());
  // An empty memo is stored as no file at all, which the next read reports as Missing.
  if (strText.IsEmpty()) {
    ::DeleteFile(strPath);
    return;
  }
  // Replaced whole: a failed write leaves the previous memo as it was.
  const std::string_view bytes(strText.GetString(), static_cast<size_t>(strText.GetLength()));
  if (platform::WriteFileAtomically(platform::ResolvePath(strPath), bytes)) return;
  // Taken at once, because later calls may overwrite errno. The second throw covers the case in
  // which the first helper returns.
  const int err = errno;
  AfxCheckThrowExceptionCode(CFileException::ErrnoToException(err), static_cast<LONG>(::GetLastError()), 0, strPath);
  AfxThrowFileTivException(TIVERR_FILE_BASE + CFileException::genericException, strPath);
}

}  // namespace symbolpick
