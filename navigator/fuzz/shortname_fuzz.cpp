// Fuzz target: the short-name files. The input is both ShortName.ini files (the default
// and the user's); the tables are loaded, looked up, one name is changed and the user
// table is written back and read again.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "../../tests/fuzz/scratch.h"
#include "navigator/shortnames.h"
#include "platform/afxwin.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  auto* app = new CWinApp("ShortNameFuzz");  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
  app->InitApplication();
  std::filesystem::create_directories(fuzz::ScratchDir() + "/Table");
  ::SetCurrentDirectory(fuzz::ScratchDir().c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratchFile("SysFiles/default/ShortName.ini", data, size);
  fuzz::WriteScratchFile("SysFiles/user/ShortName.ini", data, size);
  CShortScreenName names;
  names.InitData();
  for (int screen : {0, 12, 1001, 1101, 9999, 123456}) {
    names.GetShortName(screen);
    names.GetShortNameDef(screen);
  }
  names.ChangeShortName(1101, "ABCDEFGHIJ");
  if (names.SaveUserShortTable()) names.ResetNameTable();
  return 0;
}
