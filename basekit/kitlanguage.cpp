// The choice of the language resource library and its loading from one folder.
#include "basekit/kitlanguage.h"

#include "platform/winmodule.h"
#include "platform/winnls.h"
#include "platform/winprofile.h"

CString KitLanguageLibrary(const CString& setting, LANGID systemLanguage) {
  CString language = setting;
  if (language.IsEmpty()) {
    switch (PRIMARYLANGID(systemLanguage)) {
      case 0x12: language = "KOREA"; break;
      case 0x11: language = "JAPAN"; break;
      case 0x04: language = "CHINA"; break;
      default: language = "ENGLISH"; break;
    }
  }
  if (language.CompareNoCase("JAPAN") == 0) return "kitresjap.dll";
  if (language.CompareNoCase("ENGLISH") == 0) return "kitreseng.dll";
  if (language.CompareNoCase("CHINA") == 0) return "kitres.dll";
  return "kitreskor.dll";
}

HINSTANCE LoadKitLanguageLibrary(const CString& folder) {
  if (folder.IsEmpty()) return nullptr;
  char value[128] = {};
  ::GetPrivateProfileString("CUSTOM", "LANGUAGE", "", value, sizeof value, ".\\TivLib.ini");
  return ::LoadLibrary(folder + KitLanguageLibrary(value, ::GetSystemDefaultLangID()));
}
