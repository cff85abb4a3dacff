/*
 * Builds the folder and table paths of a canvas's results from its window handle, or from a data
 * name while parked, and empties such folders. An empty path means there is no window or name, and
 * deletion ignores it.
 */
#include "stratlab/graphs/simoptfileman.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/afxwin.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"

namespace fs = std::filesystem;

namespace {

CString HandleText(CWnd* pCanvas) {
  CString text;
  if (pCanvas && pCanvas->GetSafeHwnd())
    text.Format("%x", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(pCanvas->GetSafeHwnd())));
  return text;
}

}  // namespace

CString CSimOptFileMan::GetProgramFolder() {
  char module[1024] = {};
  ::GetModuleFileNameA(nullptr, module, sizeof module);
  // For "C:\App\x.exe" the last separator is at index 6, so Left(7) keeps "C:\App\".
  CString folder(module);
  const int slash = std::max(folder.ReverseFind('\\'), folder.ReverseFind('/'));
  return slash >= 0 ? folder.Left(slash + 1) : CString();
}

CString CSimOptFileMan::GetResultFolder(CWnd* pCanvas) {
  const CString handle = HandleText(pCanvas);
  // Without the empty check the path would be "Simulation\" itself, the parent of every canvas's
  // folder.
  return handle.IsEmpty() ? CString() : GetProgramFolder() + "Simulation\\" + handle;
}

CString CSimOptFileMan::GetResultTablePath(CWnd* pCanvas) {
  return pCanvas != nullptr ? GetResultFilePath(pCanvas->GetSafeHwnd()) : CString();
}

CString CSimOptFileMan::GetParkingFolder(const CString& strDataName) {
  return strDataName.IsEmpty() ? CString() : GetProgramFolder() + "Simulation-Temp\\" + strDataName;
}

CString CSimOptFileMan::GetParkingTablePath(const CString& strDataName) {
  // The name "abc" gives "Simulation-Temp\abc\abc.tbl" under the program folder.
  return strDataName.IsEmpty() ? CString() : GetParkingFolder(strDataName) + "\\" + strDataName + ".tbl";
}

void CSimOptFileMan::DeleteFilesInFolder(const CString& strFolder) {
  if (strFolder.IsEmpty()) return;
  const fs::path folder = platform::ResolvePath(strFolder);
  std::error_code error;
  // symlink_status does not follow links, so a folder that is itself a link is left alone.
  if (folder.empty() || !fs::is_directory(fs::symlink_status(folder, error))) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::error_code ignored;
    // A link is removed itself, never its target; subfolders stay.
    if (entry.is_symlink(ignored) || entry.is_regular_file(ignored)) fs::remove(entry.path(), ignored);
  }
}

void CSimOptFileMan::DeleteResultFiles(CWnd* pCanvas) {
  if (pCanvas != nullptr) DeleteResultFiles(pCanvas->GetSafeHwnd());
}
