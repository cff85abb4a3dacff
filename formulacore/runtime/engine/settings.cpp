// What the library does when it loads and unloads: the one setting it reads and the
// process-wide compile lock.
#include "formulacore/engine.h"
#include "platform/winkernel.h"
#include "platform/winprofile.h"

namespace {

const char kSettingsFile[] = ".\\TivLang\\Config.qn";

int g_simulPrint = 0;
CRITICAL_SECTION g_lock;

struct LibraryStart {
  LibraryStart() {
    g_simulPrint = ReadSimulPrintSetting(kSettingsFile);
    InitializeCriticalSection(&g_lock);
  }
  ~LibraryStart() { DeleteCriticalSection(&g_lock); }
};

LibraryStart g_start;

}  // namespace

int ReadSimulPrintSetting(const char* path) {
  return int(GetPrivateProfileInt("TivLang", "SimulPrint", 0, path));
}

int FormulaSimulPrint() { return g_simulPrint; }

void LockFormulaEngine() { EnterCriticalSection(&g_lock); }

void UnlockFormulaEngine() { LeaveCriticalSection(&g_lock); }
