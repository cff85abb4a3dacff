// Fuzz target: the registry store file. The input is the store of the process
// (PLATFORM_REGISTRY points into the scratch folder); the target walks the keys below the
// two roots a few levels deep, enumerates and reads every value, into buffers large and
// small, then sets one value, which writes the store back from what was parsed, and reads
// the key again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "platform/winreg.h"

namespace {

std::string g_store;

void Walk(HKEY key, int depth) {
  BYTE data[256];
  char name[256];
  for (DWORD i = 0; i < 32; ++i) {
    DWORD nameSize = sizeof name, type = 0, dataSize = sizeof data;
    LONG r = RegEnumValue(key, i, name, &nameSize, nullptr, &type, data, &dataSize);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS && r != ERROR_MORE_DATA) continue;
    DWORD small = 2;
    RegQueryValueEx(key, name, nullptr, &type, data, &small);
    DWORD needed = 0;
    RegQueryValueEx(key, name, nullptr, &type, nullptr, &needed);
  }
  if (depth == 0) return;
  for (DWORD i = 0; i < 16; ++i) {
    DWORD nameSize = sizeof name;
    if (RegEnumKeyEx(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY sub = nullptr;
    if (RegOpenKeyEx(key, name, 0, KEY_READ, &sub) == ERROR_SUCCESS) {
      Walk(sub, depth - 1);
      RegCloseKey(sub);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_store = fuzz::ScratchDir() + "/registry.ini";
  setenv("PLATFORM_REGISTRY", g_store.c_str(), 1);
  return 0;
}

// About 1,200 inputs a second in the test build, 750 under the fuzzer: the time goes to the
// store's file: each read checks the file's time stamp (some 85 looks an input), and
// setting the value writes the store back and replaces it (a sync and a rename); key names
// are case-folded at each look-up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratchFile("registry.ini", data, size);
  Walk(HKEY_CURRENT_USER, 4);
  Walk(HKEY_LOCAL_MACHINE, 2);
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Fuzz", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
      ERROR_SUCCESS) {
    const DWORD value = 7;
    RegSetValueEx(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  }
  // The store just written would be read again at every call of the walk, as a file changed
  // a moment ago is; aged, it is read back once.
  fuzz::StampAsOld(g_store);
  Walk(HKEY_CURRENT_USER, 4);
  return 0;
}
