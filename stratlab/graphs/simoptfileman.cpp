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
  CString folder(module);
  const int slash = std::max(folder.ReverseFind('\\'), folder.ReverseFind('/'));
  return slash >= 0 ? folder.Left(slash + 1) : CString();
}

CString CSimOptFileMan::GetResultFolder(CWnd* pCanvas) {
  const CString handle = HandleText(pCanvas);
  return handle.IsEmpty() ? CString() : GetProgramFolder() + "Simulation\\" + handle;
}

CString CSimOptFileMan::GetResultTablePath(CWnd* pCanvas) {
  const CString handle = HandleText(pCanvas);
  return handle.IsEmpty() ? CString() : GetResultFolder(pCanvas) + "\\" + handle + ".tbl";
}

CString CSimOptFileMan::GetParkingFolder(const CString& strDataName) {
  return strDataName.IsEmpty() ? CString() : GetProgramFolder() + "Simulation-Temp\\" + strDataName;
}

CString CSimOptFileMan::GetParkingTablePath(const CString& strDataName) {
  return strDataName.IsEmpty() ? CString() : GetParkingFolder(strDataName) + "\\" + strDataName + ".tbl";
}

void CSimOptFileMan::DeleteFilesInFolder(const CString& strFolder) {
  if (strFolder.IsEmpty()) return;
  const fs::path folder = platform::ResolvePath(strFolder);
  std::error_code error;
  if (folder.empty() || !fs::is_directory(fs::symlink_status(folder, error))) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::error_code ignored;
    if (entry.is_symlink(ignored) || entry.is_regular_file(ignored)) fs::remove(entry.path(), ignored);
  }
}

void CSimOptFileMan::DeleteResultFiles(CWnd* pCanvas) {
  const CString folder = GetResultFolder(pCanvas);
  if (folder.IsEmpty()) return;
  DeleteFilesInFolder(folder);
  std::error_code error;
  const fs::path resolved = platform::ResolvePath(folder);
  if (fs::is_directory(fs::symlink_status(resolved, error))) fs::remove(resolved, error);  // only when it is empty now
}

int CSimOptFileMan::WriteSimulationFile(const CString& strPath, const void* pHeader, int nHeaderLength,
                                        const SIMOPT_RESULT_ROW& row, const int32_t* pIndices, const double* pValues) {
  if (strPath.IsEmpty() || nHeaderLength < 0 || row.inputCount < 0) return 0;
  if (row.inputCount > 0 && (pIndices == nullptr || pValues == nullptr)) return 0;
  std::string bytes;
  bytes.reserve(static_cast<size_t>(nHeaderLength) + sizeof row + static_cast<size_t>(row.inputCount) * 12);
  if (nHeaderLength > 0) bytes.append(static_cast<const char*>(pHeader), static_cast<size_t>(nHeaderLength));
  bytes.append(reinterpret_cast<const char*>(&row), sizeof row);
  for (int i = 0; i < row.inputCount; ++i) {
    bytes.append(reinterpret_cast<const char*>(&pIndices[i]), sizeof(int32_t));
    bytes.append(reinterpret_cast<const char*>(&pValues[i]), sizeof(double));
  }
  const std::string path = platform::ResolvePath(strPath);
  std::error_code ignored;
  fs::create_directories(fs::path(path).parent_path(), ignored);
  return platform::WriteFileAtomically(path, bytes) ? 1 : 0;
}
