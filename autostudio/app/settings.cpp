// Start-up settings, resource library names and the strategy name check.
#include "app/settings.h"

#include <algorithm>
#include <cstring>

#include "platform/winmodule.h"
#include "platform/winprofile.h"

namespace autostudio {

// Holds the values start-up shares across the process, reads the two [Config] settings and derives
// paths and decisions from them. The globals are created empty on first use and stay so until
// start-up fills them. The program folder keeps its trailing separator, so that file names can be
// appended to it directly, as the resource library lookup does.
StudioGlobals& Globals() {
  static StudioGlobals globals;
  return globals;
}

CString ReadEditorClass() {
  char cls[256] = {};
  ::GetPrivateProfileStringA("Config", "ScriptEditor", "", cls, sizeof cls, kEngineSettings);
  return cls;
}

int ReadIndependent() { return static_cast<int>(::GetPrivateProfileIntA("Config", "Independent", 0, kEngineSettings)); }

CString RunningProgramFolder() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  CString folder(path);
  // Whichever separator comes last counts and is kept: "C:\x\a.exe" gives "C:\x\". A path with
  // none gives the current folder.
  const int slash = std::max(folder.ReverseFind('\\'), folder.ReverseFind('/'));
  folder = slash >= 0 ? folder.Left(slash + 1) : CString(".\\");
  return folder;
}

bool AcceptsCommandLine(LPCSTR lpszCommandLine, int nIndependent) {
  const char* line = lpszCommandLine != nullptr ? lpszCommandLine : "";
  // Only the beginning is compared, with case: further text after the switch is accepted, a
  // leading space is not.
  if (*line != '\0' && std::strncmp(line, kStartSwitch, std::strlen(kStartSwitch)) == 0) return true;
  return nIndependent != 0;
}

CString ResourceLibraryPath(LPCSTR lpszFolder, LPCSTR lpszLibrary, LPCSTR lpszPostfix) {
  // The libraries the system delivers, by library and language.
  struct Delivered {
    const char* library;
    const char* postfix;
    const char* file;
  };
  static constexpr Delivered kDelivered[] = {
      {kStudioLibrary, "ChsRC", "studiores.dll"},
      {kToolkitLibrary, "ChsRC", "Spot\\studiokitres.dll"},
  };
  const CString folder = lpszFolder != nullptr ? lpszFolder : "";
  // Both names must match exactly. A null postfix counts as empty and so finds nothing here, but
  // the library name must not be null.
  for (const Delivered& d : kDelivered)
    if (std::strcmp(d.library, lpszLibrary) == 0 && std::strcmp(d.postfix, lpszPostfix != nullptr ? lpszPostfix : "") == 0)
      return folder + d.file;
  return CString();
}

BOOL IsValidStrategyName(LPCSTR lpszName) {
  return lpszName == nullptr || std::strpbrk(lpszName, "\\/:*?\"<>|") == nullptr;
}

}  // namespace autostudio
