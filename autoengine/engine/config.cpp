// The engine library's switches, script limits and module folder.
#include <cctype>
#include <cstdlib>

#include "autoengine/config.h"
#include "autoshared/messages.h"
#include "platform/scriptruntime.h"
#include "platform/winprofile.h"

namespace autoengine {
namespace {

SpotConfigFlags g_flags;

int ReadInt(LPCSTR path, LPCSTR key, int def) {
  return static_cast<int>(::GetPrivateProfileInt(kEngineSettingsSection, key, def, path));
}

// A key's leading decimal number within the bounds; the default when the key is missing or
// does not start with a number.
int ReadBounded(LPCSTR path, LPCSTR key, int def, int low, int high) {
  // The buffer keeps 63 characters of a value; an empty result, as for a missing key, fails the
  // digit test below and gives the default.
  char text[64] = {};
  ::GetPrivateProfileString(kEngineSettingsSection, key, "", text, sizeof text, path);
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  // Steps over one sign for the test only; the parse starts at p so that the sign counts. "+-5"
  // has no digit after its first sign and gives the default.
  const char* digits = (*p == '+' || *p == '-') ? p + 1 : p;
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return def;
  const long long v = std::strtoll(p, nullptr, 10);  // saturates on overflow
  // With the time limit's bounds 100 to 60000, "5000ms" gives 5000, "-5" gives 100, and twenty
  // nines saturate and give 60000.
  if (v < low) return low;
  if (v > high) return high;
  return static_cast<int>(v);
}

}  // namespace

const SpotConfigFlags& GetSpotConfig() { return g_flags; }

void LoadSpotConfig(LPCSTR lpszSettingsFile) {
  // Filled locally and assigned whole at the end, so g_flags never holds a half-read set.
  SpotConfigFlags f;
  f.nBrokerID = ReadInt(lpszSettingsFile, "BrokerID", 0);
  f.nPrevBalance = ReadInt(lpszSettingsFile, "PrevBalance", 0);
  f.nReference = ReadInt(lpszSettingsFile, "Reference", 1);
  f.nInterestGroup = ReadInt(lpszSettingsFile, "InterestGroup", 1);
  f.nSecChart = ReadInt(lpszSettingsFile, "SecChart", 1);
  f.nCreditOrder = ReadInt(lpszSettingsFile, "CreditOrder", 0);
  f.nFX = ReadInt(lpszSettingsFile, "FX", 0);
  f.nOption = ReadInt(lpszSettingsFile, "Option", 1);
  // Must follow the Option read, whose result picks the default: Option=0 without an OptionMonthly
  // key gives 0, while with both keys missing Option is 1 and so is this.
  f.nOptionMonthly = ReadInt(lpszSettingsFile, "OptionMonthly", f.nOption > 0 ? 1 : 0);
  g_flags = f;
}

ScriptLimits ReadScriptLimits(LPCSTR lpszSettingsFile) {
  // Null selects the engine's own settings file here; LoadSpotConfig has no such fallback.
  const LPCSTR path = lpszSettingsFile != nullptr ? lpszSettingsFile : kEngineSettingsFile;
  ScriptLimits limits;
  limits.nTimeLimitMs = ReadBounded(path, "ScriptTimeLimit", 5000, 100, 60000);
  limits.nHeapLimitMb = ReadBounded(path, "ScriptHeapLimit", platform::kScriptHeapLimitDefaultMb,
                                    platform::kScriptHeapLimitMinMb, platform::kScriptHeapLimitMaxMb);
  return limits;
}

CString GetModulePath() { return autoshared::GetSpotBaseFolder(); }

}  // namespace autoengine

// These getters read the current flags at each call, so another LoadSpotConfig shows at once.
int CSpotConfigInfo::GetUseReferenceObj() { return autoengine::GetSpotConfig().nReference; }
int CSpotConfigInfo::GetUseBrokerID() { return autoengine::GetSpotConfig().nBrokerID; }
int CSpotConfigInfo::GetUseSecChart() { return autoengine::GetSpotConfig().nSecChart; }
int CSpotConfigInfo::GetCreditOrder() { return autoengine::GetSpotConfig().nCreditOrder; }
int CSpotConfigInfo::GetUseFXObj() { return autoengine::GetSpotConfig().nFX; }
int CSpotConfigInfo::GetUseOptionObj() { return autoengine::GetSpotConfig().nOption; }
int CSpotConfigInfo::GetUseOptionMonthly() { return autoengine::GetSpotConfig().nOptionMonthly; }
