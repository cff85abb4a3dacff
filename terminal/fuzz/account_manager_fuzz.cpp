// Fuzz target: the account manager's saved account list (SysFiles\user\AccManager.dat). Its
// lines are hexadecimal text of scrambled bytes: with the first input byte even the rest is
// the plain text, its lines scrambled and written out as the file has them, so that
// mutations reach the records; with it odd the rest is the file itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "basekit/datasecurity.h"
#include "core/mainframe/frame_data.h"

namespace {

constexpr LONG kKey = 917;

std::string HexLine(std::string text) {
  if (!text.empty()) DataSecurity(text.data(), static_cast<int>(text.size()), kKey, 1);
  std::string hex;
  char b[3];
  for (unsigned char c : text) {
    std::snprintf(b, sizeof b, "%02x", c);
    hex += b;
  }
  return hex;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    std::string plain;
    plain.swap(file);
    for (size_t at = 0; at <= plain.size();) {
      size_t end = plain.find('\n', at);
      if (end == std::string::npos) end = plain.size();
      file += HexLine(plain.substr(at, end - at)) + "\r\n";
      at = end + 1;
    }
  }
  const std::string path =
      fuzz::WriteScratchFile("AccManager.dat", reinterpret_cast<const uint8_t*>(file.data()), file.size());
  CMainFrameData frame;
  std::memcpy(frame.m_Session.login.szLoginID, "user01         ", 15);
  const ACCMANAGER_LOAD_RESULT result = frame.LoadAccManagerFile(path.c_str(), nullptr, &kKey);
  if (result != ACCMANAGER_LOADED && frame.m_AccTable.nCount != 0) std::abort();  // a bad file loads nothing
  return 0;
}
