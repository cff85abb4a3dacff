// The limits of user-screen scripts from .\formrunner.ini, and formrunner's one use of the
// process's script runtime.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "formrunner/scripthost.h"
#include "platform/winprofile.h"

namespace {

constexpr char kSection[] = "Config";

// A key's value: its leading decimal number (as the profile functions read it) within the
// bounds; the default when the key is missing or does not start with a number.
int ReadBounded(const char* path, const char* key, int def, int low, int high) {
  char text[64] = {};
  GetPrivateProfileString(kSection, key, "", text, sizeof text, path);
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const char* digits = (*p == '+' || *p == '-') ? p + 1 : p;
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return def;
  errno = 0;
  long long v = std::strtoll(p, nullptr, 10);  // saturates on overflow
  if (v < low) return low;
  if (v > high) return high;
  return static_cast<int>(v);
}

std::unique_ptr<platform::ScriptRuntimeUse>& Use() {
  static std::unique_ptr<platform::ScriptRuntimeUse> use;  // let go when the library unloads
  return use;
}

}  // namespace

ScriptLimits ReadScriptLimits(const char* lpszIniPath) {
  const char* path = lpszIniPath ? lpszIniPath : kFormrunnerIni;
  ScriptLimits limits;
  limits.nTimeLimitMs = ReadBounded(path, "ScriptTimeLimit", platform::kScriptTimeLimitDefaultMs,
                                    kScriptTimeLimitMinMs, kScriptTimeLimitMaxMs);
  limits.nHeapLimitMb = ReadBounded(path, "ScriptHeapLimit", platform::kScriptHeapLimitDefaultMb,
                                    platform::kScriptHeapLimitMinMb, platform::kScriptHeapLimitMaxMb);
  return limits;
}

platform::ScriptRuntimeUse& FormrunnerScriptRuntime() {
  auto& use = Use();
  if (!use) use = std::make_unique<platform::ScriptRuntimeUse>(ReadScriptLimits().nHeapLimitMb);
  return *use;
}
