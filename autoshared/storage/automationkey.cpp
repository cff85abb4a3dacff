// The automation line's key: the text cipher under a seed of its own.
#include <mutex>

#include "autoshared/storage.h"
#include "basekit/kitpath.h"
#include "basekit/tivexcept.h"

namespace autoshared {
namespace {

constexpr char kSettingsFile[] = "/SysFiles/Default/TextCipher.ini";
constexpr char kSection[] = "AutomationCipher";

// The folder this library was loaded from: the program folder.
CString LibraryFolder() {
  HMODULE self = ::GetModuleHandle("autoshared");
  char path[MAX_PATH * 4] = {};
  const DWORD n = self ? ::GetModuleFileName(self, path, sizeof(path)) : 0;
  if (n == 0 || n >= sizeof(path)) return GetCurrentDirectoryA();
  CString folder(path);
  const int slash = folder.ReverseFind('/');
  return slash > 0 ? folder.Left(slash) : GetCurrentDirectoryA();
}

// The seed, read once per settings file; the value never leaves this file nor reaches a log.
struct KeySetting {
  bool loaded = false;
  CString path;
  LONG seed = 0;
  BOOL valid = FALSE;
};

std::mutex& SettingLock() {
  static std::mutex lock;
  return lock;
}

KeySetting& Setting() {
  static KeySetting setting;
  return setting;
}

void Load(KeySetting& s, const CString& path) {
  s.path = path;
  s.seed = 0;
  s.valid = CZMCLibrary::ReadSeedSetting(path, kSection, s.seed);
  s.loaded = true;
  if (!s.valid) AfxTrace("The automation files' key cannot be had: %s names no valid [%s] seed.\n", path.GetString(), kSection);
}

}  // namespace

CZMCLibrary AutomationCipher() {
  LONG seed = 0;
  CString path;
  {
    std::lock_guard<std::mutex> guard(SettingLock());
    KeySetting& s = Setting();
    if (!s.loaded) Load(s, LibraryFolder() + kSettingsFile);
    if (!s.valid) {
      path = s.path;
    } else {
      seed = s.seed;
    }
  }
  if (seed == 0) AfxThrowFileTivException(TIVERR_FILE_BASE + CFileException::invalidFile, path);
  return CZMCLibrary(static_cast<ULONG>(seed));
}

BOOL UseCipherSettings(LPCSTR lpszPath) {
  std::lock_guard<std::mutex> guard(SettingLock());
  KeySetting& s = Setting();
  Load(s, lpszPath != nullptr ? CString(lpszPath) : LibraryFolder() + kSettingsFile);
  return s.valid;
}

}  // namespace autoshared
