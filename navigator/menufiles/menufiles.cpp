// Reading and writing menu table files, and the menu view's file operations.
#include "navigator/menufiles.h"

#include <cstring>
#include <string>
#include <string_view>

#include "basekit/convert.h"
#include "basekit/datasecurity.h"
#include "basekit/kitdata.h"
#include "basekit/kitpath.h"
#include "basekit/tivexcept.h"
#include "navigator/menuview.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"

namespace {

constexpr int32_t kHeader = 1;

// The atomic writer leaves the cause as the last error.
[[noreturn]] void ThrowFileError(LPCSTR lpszPath) {
  const LONG osError = static_cast<LONG>(::GetLastError() != 0 ? ::GetLastError() : ERROR_GEN_FAILURE);
  CFileException e(CFileException::OsErrorToException(osError), osError, lpszPath);
  AfxThrowFileTivException(&e);
}

bool Exists(const CString& relative) {
  char folder[MAX_PATH * 4] = {};
  ::GetCurrentDirectoryA(sizeof(folder), folder);
  const CString full = CString(folder) + "/" + relative;
  const DWORD attributes = ::GetFileAttributesA(full);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

void WriteMenuTableFile(LPCSTR lpszPath, const std::vector<MAINMENU>& records) {
  std::string bytes;
  try {
    LONG key = 0;
    if (!GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key)) AfxThrowFileTivException(TIVERR_FILE_BASE + 14, lpszPath);
    bytes.assign(reinterpret_cast<const char*>(&kHeader), sizeof(kHeader));
    bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(MAINMENU));
    DataSecurity(reinterpret_cast<unsigned char*>(bytes.data()) + sizeof(kHeader),
                 static_cast<int>(bytes.size() - sizeof(kHeader)), key, 1);
  } catch (CTivException*) {
    throw;
  } catch (CException* e) {
    AfxRethrowAsTivException(e);
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryTivException();
  }
  ::SetLastError(0);
  if (!platform::WriteFileAtomically(platform::ResolvePath(lpszPath), bytes)) ThrowFileError(lpszPath);
}

CString FindNamedMenuFile(LPCSTR lpszName) {
  for (const char* folder : {"\\sysfiles\\User\\menu\\", "\\sysfiles\\default\\menu\\"}) {
    CString path = CString(folder) + lpszName + ".tbl";
    ConvertBackSlashToSlash(path);
    const CString relative = path.Mid(1);
    if (Exists(relative)) return relative;
  }
  return CString();
}

// ---- The menu view's files ----

void CMenuView::InitView(int nMode, CString strName, int bUseDefault) {
  m_bModified = 0;
  m_nBarBottom = kBarBottom;
  m_pCurrent = nullptr;
  m_nCurrentIndex = -1;
  m_openPopups.clear();
  CString path;
  if (nMode == 0) {
    if (strName.IsEmpty()) {
      DelMenuInfo(-1);
      DrawMenu();
      return;
    }
    path = FindNamedMenuFile(strName);
    if (path.IsEmpty()) {
      if (!bUseDefault) return;  // keeps the entries
      path = MenuTableFilePath();
    }
  }
  LoadMenuA(path);
  DrawMenu();
  if (GetSafeHwnd()) Invalidate();
}

int CMenuView::LoadMenuA(CString strPath) {
  DelMenuInfo(-1);
  m_nMaxDepth = -1;
  if (strPath.IsEmpty()) return 0;
  std::vector<MAINMENU> records;
  if (!ReadMenuTableFile(strPath, records)) return 0;

  int depth = 0;
  int sinceLastPopup = 0;  // records other than 'P' and 'X' since the latest 'P'
  bool afterPopup = false;
  CRect running(10, 10, 10, 34);
  for (size_t i = 0; i < records.size(); ++i) {
    const MAINMENU& stored = records[i];
    MAINMENU copy = stored;
    if (stored.kind == 'N' || stored.kind == 'W') {
      MAINMENU* master = CMainMenuMan::GetTotMenuRecordbyID(CString(stored.screenNo, 4), m_nMode);
      if (master == nullptr) continue;  // a screen the master does not know is dropped
      copy = *master;
      std::memcpy(copy.title, stored.title, sizeof(copy.title));
    }
    if (stored.kind == 'X') {
      if (sinceLastPopup == 0) {
        MAINMENU blank = stored;
        blank.kind = '#';
        std::memset(blank.title, ' ', sizeof(blank.title));
        auto* placeholder = new MENUDRAWINFO(blank);
        placeholder->depth = depth;
        if (afterPopup) {
          placeholder->edge = 1;
          afterPopup = false;
        }
        m_entries.push_back(placeholder);  // not a record: an enclosing popup may get one too
      }
      FindEnd(GetEntryCount() - 1, depth);
      if (depth > 0) --depth;
    }
    auto* entry = new MENUDRAWINFO(copy);
    m_entries.push_back(entry);
    entry->depth = depth;
    m_nMaxDepth = std::max(m_nMaxDepth, depth);
    if (stored.kind == 'P') {
      if (depth == 0) PlaceTitleAtLoad(entry, i == 0, running);
      ++depth;
      sinceLastPopup = 0;
      afterPopup = true;
      continue;
    }
    if (stored.kind != 'X') ++sinceLastPopup;
    if (afterPopup) {
      entry->edge = 1;
      afterPopup = false;
    }
  }
  return 1;
}

void CMenuView::Save(CString strName, int nFlag) {
  (void)strName;
  (void)nFlag;
  std::vector<MAINMENU> records;
  records.reserve(m_entries.size());
  for (const MENUDRAWINFO* p : m_entries)
    if (p->record && p->Kind() != '#') records.push_back(*p->record);
  WriteMenuTableFile(MenuTableFilePath(), records);
  m_bModified = 0;
}
