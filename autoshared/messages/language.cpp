// The message tables, the language choice and the recorded base folder.
#include <mutex>

#include "autoshared/messages.h"
#include "messages/tables.h"

namespace autoshared {
namespace {

// Null until SetLangID picks a table. Until then GetSpotMsg answers with an empty string for every
// number.
const char* const* g_pCurrentTable = nullptr;

std::mutex& FolderLock() {
  static std::mutex lock;
  return lock;
}

CString& BaseFolder() {
  static CString folder;
  return folder;
}

CString ExecutableFolder() {
  char path[MAX_PATH * 4] = {};
  const DWORD n = ::GetModuleFileName(nullptr, path, sizeof(path));
  // A length equal to the buffer size means the path was cut, so it counts as failure, like 0.
  if (n == 0 || n >= sizeof(path)) return CString();
  CString folder(path);
  // ReverseFind gives -1 for a separator that is absent, so the larger result is the last
  // separator of either sort. The separator stays in the result: "C:\App\run.exe" has it at 6, and
  // Left(7) gives "C:\App\".
  const int slash = std::max(folder.ReverseFind('/'), folder.ReverseFind('\\'));
  return slash >= 0 ? folder.Left(slash + 1) : CString();
}

}  // namespace

LPCSTR GetSpotMsg(int nMessage) {
  if (g_pCurrentTable == nullptr || nMessage < 0 || nMessage >= messages::kMessageCount) return "";
  return g_pCurrentTable[nMessage];
}

CString CannotOpenFileMessage(LPCSTR lpszPath) {
  constexpr int kCannotOpenFile = 28;
  LPCSTR format = GetSpotMsg(kCannotOpenFile);
  // Without a chosen table the message would be empty and the path lost, so the Chinese text
  // stands in. Message 28 must take exactly one string argument in each table.
  if (*format == '\0') format = messages::kChineseTexts[kCannotOpenFile];
  CString text;
  text.Format(format, lpszPath != nullptr ? lpszPath : "");
  return text;
}

LPCSTR NoXmlInstanceMessage() { return "不能生成XML实例."; }

int SetLangID(int nLangID) {
  if (nLangID == kSpotLangChinese) {
    g_pCurrentTable = messages::kChineseTexts;
    return 1;
  }
  if (nLangID == kSpotLangKorean) {
    g_pCurrentTable = messages::kKoreanTexts;
    return 1;
  }
  // Any other language leaves the table chosen earlier in place.
  return 0;
}

CString GetRCPostfix(int& nLangID, LPCSTR lpszSettingsFile, LANGID wSystemLangID) {
  char value[129] = {};
  ::GetPrivateProfileString("CUSTOM", "LANGUAGE", "", value, 128, lpszSettingsFile);
  CString name(value);
  // The system language counts only when the file gives no name. A name that is given but matches
  // no entry below ends as kSpotLangUnknown with an empty postfix.
  if (name.IsEmpty()) {
    switch (PRIMARYLANGID(wSystemLangID)) {
      case 4: name = "CHINA"; break;
      case 9: name = "ENGLISH"; break;
      case 17: name = "JAPAN"; break;
      default: name = "KOREA"; break;
    }
  }
  struct Language {
    const char* name;
    const char* postfix;
    int id;
  };
  static const Language kLanguages[] = {
      {"JAPAN", "JpnRC", kSpotLangJapanese},
      {"ENGLISH", "EngRC", kSpotLangEnglish},
      {"CHINA", "ChsRC", kSpotLangChinese},
      {"KOREA", "hangulres", kSpotLangKorean},
  };
  for (const Language& language : kLanguages) {
    if (name.CompareNoCase(language.name) == 0) {
      nLangID = language.id;
      return language.postfix;
    }
  }
  nLangID = kSpotLangUnknown;
  return CString();
}

CString GetRCPostfix(int& nLangID) { return GetRCPostfix(nLangID, ".\\TivLib.ini", ::GetSystemDefaultLangID()); }

CString GetSpotBaseFolder() {
  std::lock_guard<std::mutex> guard(FolderLock());
  // The folder is worked out on first use and kept. An empty result is not kept, so the next call
  // tries again.
  if (BaseFolder().IsEmpty()) BaseFolder() = ExecutableFolder();
  return BaseFolder();
}

// Null or empty text clears the record, and the next GetSpotBaseFolder goes back to the
// executable's folder. The text is stored unchanged, and CBaseOptionData appends "Spot\" directly
// to it, so it must end with a separator.
void SetSpotBaseFolder(LPCSTR lpszFolder) {
  std::lock_guard<std::mutex> guard(FolderLock());
  BaseFolder() = lpszFolder != nullptr ? lpszFolder : "";
}

}  // namespace autoshared
