// Fuzz target: a settings file in INI form read by the profile functions. The input is the
// file; the target lists its sections, reads each section and the first keys of each into
// a large and a small buffer (truncation), reads them as numbers, and edits the file once
// (a key written and one removed), which rewrites it from what was parsed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../../tests/fuzz/scratch.h"
#include "platform/winprofile.h"

namespace {

// The strings of a double-NUL-terminated list of n bytes.
std::vector<std::string> Split(const char* list, DWORD n) {
  std::vector<std::string> out;
  for (DWORD i = 0; i < n && list[i];) {
    std::string s(list + i);
    i += static_cast<DWORD>(s.size()) + 1;
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace

// About 2,000 inputs a second in the test build and under the fuzzer: the time goes to the
// file rather than the parsing: each profile call resolves the path and checks the file's
// time stamp (some 75 looks an input), and the edit replaces the file twice (a write, a
// sync and a rename each).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("settings.ini", data, size);
  const char* file = path.c_str();
  static std::vector<char> big(1 << 16);
  char small[8];
  DWORD n = GetPrivateProfileSectionNames(big.data(), static_cast<DWORD>(big.size()), file);
  GetPrivateProfileSectionNames(small, sizeof small, file);
  std::vector<std::string> sections = Split(big.data(), n);
  if (sections.size() > 16) sections.resize(16);
  for (const std::string& section : sections) {
    DWORD m = GetPrivateProfileSection(section.c_str(), big.data(), static_cast<DWORD>(big.size()), file);
    GetPrivateProfileSection(section.c_str(), small, sizeof small, file);
    std::vector<std::string> entries = Split(big.data(), m);
    if (entries.size() > 16) entries.resize(16);
    for (const std::string& entry : entries) {
      std::string key = entry.substr(0, entry.find('='));
      GetPrivateProfileString(section.c_str(), key.c_str(), "", big.data(), static_cast<DWORD>(big.size()), file);
      GetPrivateProfileString(section.c_str(), key.c_str(), "default", small, sizeof small, file);
      GetPrivateProfileInt(section.c_str(), key.c_str(), -1, file);
    }
    // The keys of the section, as a NULL key lists them.
    GetPrivateProfileString(section.c_str(), nullptr, "", big.data(), static_cast<DWORD>(big.size()), file);
  }
  if (!sections.empty()) {
    WritePrivateProfileString(sections.front().c_str(), "FuzzKey", "value", file);
    WritePrivateProfileString(sections.back().c_str(), nullptr, nullptr, file);
    GetPrivateProfileSectionNames(big.data(), static_cast<DWORD>(big.size()), file);
  }
  return 0;
}
