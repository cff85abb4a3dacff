// The chart window list and its session-wide lock.
#include "stratlab/shell/notices/chartlist.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/detail/process.h"
#include "platform/winfile.h"
#include "platform/winkernel.h"
#include "platform/winprofile.h"
#include "platform/winuser.h"
#include "platform/afxcoll.h"

namespace stratlab::notices {

const char kChartListFile[] = ".\\SystemChart.dat";

namespace {

const char kSection[] = "p_list";
const char kCount[] = "count";
// Far more than the charts of any session: a damaged count drives no long loop.
constexpr int kMaxEntries = 4096;
// A holder is a live process (a claim ends with its process); wait for it this long.
constexpr int kLockWaitMs = 10000;

// Holds the list's claim for its lifetime; another process's register or unregister waits.
class ListLock {
 public:
  ListLock() {
    const std::string name = "stratlab-chart-list:" + platform::ResolvePath(kChartListFile);
    for (int waited = 0;; waited += 2) {
      bool elsewhere = false;
      std::shared_ptr<void> claim = platform::ClaimSystemName(name, &elsewhere);
      if (claim != nullptr && !elsewhere) {
        m_claim = std::move(claim);
        return;
      }
      // A claim that cannot be made at all (no runtime folder) or a holder that never lets
      // go: the list is still written, as without a lock.
      if (claim == nullptr || waited >= kLockWaitMs) return;
      ::Sleep(2);
    }
  }

 private:
  std::shared_ptr<void> m_claim;
};

CString HandleText(HWND hWnd) {
  CString text;
  text.Format("%u", static_cast<unsigned>(reinterpret_cast<uintptr_t>(hWnd)));
  return text;
}

CString Key(int n) {
  CString key;
  key.Format("%d", n);
  return key;
}

BOOL WriteInt(LPCSTR lpszFile, LPCSTR lpszKey, int nValue) {
  return ::WritePrivateProfileString(kSection, lpszKey, Key(nValue), lpszFile);
}

// Replaces the list with the entries at once. The count is what is written.
BOOL WriteList(const CUIntArray& kept) {
  std::string text = std::string("[") + kSection + "]\r\n" + kCount + "=" + std::to_string(kept.GetSize()) + "\r\n";
  for (INT_PTR i = 0; i < kept.GetSize(); ++i) text += std::to_string(i) + "=" + std::to_string(kept[i]) + "\r\n";
  platform::AtomicFile file;
  if (!file.Open(platform::ResolvePath(kChartListFile)) || !file.Write(text)) return FALSE;
  return file.Commit() ? TRUE : FALSE;
}

}  // namespace

BOOL RegisterChartWindow(HWND hWnd) {
  ListLock lock;
  int count = static_cast<int>(::GetPrivateProfileInt(kSection, kCount, 0, kChartListFile));
  if (count < 0) count = 0;
  // The key before the count: a reader never counts an entry that is not there yet.
  if (!::WritePrivateProfileString(kSection, Key(count), HandleText(hWnd), kChartListFile)) return FALSE;
  return WriteInt(kChartListFile, kCount, count + 1);
}

BOOL UnregisterChartWindow(HWND hWnd) {
  ListLock lock;
  if (::GetFileAttributes(kChartListFile) == INVALID_FILE_ATTRIBUTES) return TRUE;
  const int count = static_cast<int>(::GetPrivateProfileInt(kSection, kCount, 0, kChartListFile));
  if (count < 2) return ::DeleteFile(kChartListFile);
  const UINT self = static_cast<UINT>(reinterpret_cast<uintptr_t>(hWnd));
  CUIntArray kept;
  for (int i = 0; i < count && i < kMaxEntries; ++i) {
    const UINT value = ::GetPrivateProfileInt(kSection, Key(i), 0, kChartListFile);
    if (value != self) kept.Add(value);
  }
  // The rest of the list replaces the file at once: a window that was not listed takes no
  // entry with it.
  return WriteList(kept);
}

BOOL PruneChartWindows() {
  ListLock lock;
  if (::GetFileAttributes(kChartListFile) == INVALID_FILE_ATTRIBUTES) return TRUE;
  const int count = static_cast<int>(::GetPrivateProfileInt(kSection, kCount, 0, kChartListFile));
  CUIntArray kept;
  for (int i = 0; i < count && i < kMaxEntries; ++i) {
    const UINT value = ::GetPrivateProfileInt(kSection, Key(i), 0, kChartListFile);
    if (value != 0 && ::IsWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(value)))) kept.Add(value);
  }
  if (kept.GetSize() == count) return TRUE;
  if (kept.GetSize() == 0) return ::DeleteFile(kChartListFile);
  return WriteList(kept);
}

}  // namespace stratlab::notices
