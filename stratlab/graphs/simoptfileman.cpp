#include "graphs/simoptfileman.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/afxwin.h"

namespace fs = std::filesystem;

namespace {

fs::path ResultFolder(CWnd* pCanvas) {
  if (!pCanvas || !pCanvas->GetSafeHwnd()) return {};
  char module[1024] = {};
  ::GetModuleFileNameA(nullptr, module, sizeof module);
  char name[32];
  std::snprintf(name, sizeof name, "%x", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(pCanvas->GetSafeHwnd())));
  return fs::path(module).parent_path() / "Simulation" / name;
}

}  // namespace

CString CSimOptFileMan::GetResultFolder(CWnd* pCanvas) { return CString(ResultFolder(pCanvas).string().c_str()); }

void CSimOptFileMan::DeleteResultFiles(CWnd* pCanvas) {
  const fs::path folder = ResultFolder(pCanvas);
  std::error_code error;
  if (folder.empty() || !fs::is_directory(fs::symlink_status(folder, error))) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::error_code ignored;
    if (entry.is_symlink(ignored) || entry.is_regular_file(ignored)) fs::remove(entry.path(), ignored);
  }
  fs::remove(folder, error);  // only when it is empty now
}
