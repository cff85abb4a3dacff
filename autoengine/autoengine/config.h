#pragma once
// The engine library's settings: the switches of section [Config] of ".\autoengine.ini" (the
// current folder), read once when the library is loaded and kept for the whole process, the
// script limits of the same section, and the module folder the automation line's paths are
// built from (the drive and folder of the running program, ending in a separator).
#include "platform/afx.h"

#ifndef AUTOENGINE_API
#define AUTOENGINE_API PLATFORM_EXPORT
#endif

// The switches the studio needs; the others are read by the script objects themselves.
class AUTOENGINE_API CSpotConfigInfo {
 public:
  CSpotConfigInfo() {}
  ~CSpotConfigInfo() {}
  CSpotConfigInfo& operator=(const CSpotConfigInfo&) { return *this; }

  static int GetUseReferenceObj();
  static int GetUseBrokerID();
  static int GetUseSecChart();
  static int GetCreditOrder();
  static int GetUseFXObj();
  static int GetUseOptionObj();
  static int GetUseOptionMonthly();
};

namespace autoengine {

constexpr char kEngineSettingsFile[] = ".\\autoengine.ini";
constexpr char kEngineSettingsSection[] = "Config";

// The nine switches, as GetPrivateProfileInt reads them.
struct SpotConfigFlags {
  int nBrokerID = 0;
  int nPrevBalance = 0;
  int nReference = 1;
  int nInterestGroup = 1;
  int nSecChart = 1;
  int nCreditOrder = 0;
  int nFX = 0;
  int nOption = 1;
  int nOptionMonthly = 1;  // default 1 when Option is positive, else 0
};

AUTOENGINE_API const SpotConfigFlags& GetSpotConfig();
// Reads the switches from the settings file; the library's load does it with
// kEngineSettingsFile, tests again with files of their own.
AUTOENGINE_API void LoadSpotConfig(LPCSTR lpszSettingsFile);

// The limits of each strategy's entries into script: ScriptTimeLimit in milliseconds (100 to
// 60000, default 5000) and ScriptHeapLimit in megabytes (64 to 4096, default 512), each its
// key's leading number held within its bounds; the default for a missing key or a text.
struct ScriptLimits {
  int nTimeLimitMs = 5000;
  int nHeapLimitMb = 512;
};
AUTOENGINE_API ScriptLimits ReadScriptLimits(LPCSTR lpszSettingsFile);

// The module folder (ends in a separator); the automation base's base folder is the same one.
AUTOENGINE_API CString GetModulePath();

// Library load: the module folder from the running program, the folders Spot\Import\ and
// Spot\Export\ below it, then the switches. Done once when the library is mapped; FALSE when it cannot
// join the extension-library chain.
AUTOENGINE_API BOOL InitAutoengine();

}  // namespace autoengine
