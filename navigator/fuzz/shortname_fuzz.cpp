// Fuzz target: the short-name files. The input is both ShortName.ini files (the default
// and the user's); the tables are loaded, looked up, one name is changed and the user
// table is written back and read again. The names' defaults come from the delivered menu
// table, loaded once as the terminal loads it at start; without one, every look-up of a
// default would try to load it again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "navigator/shortnames.h"
#include "menuscratch.h"
#include "platform/afxwin.h"
#include "symboltable/symboltable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartMenuScratch("ShortNameFuzz");
  fuzz::CopyCipherSettings();  // the menu tables' key
  ::SetCurrentDirectory(fuzz::ScratchDir().c_str());
  if (!CMainMenuMan::SetMainMenuOnMemory()) std::abort();
  return 0;
}

// About 1,100 inputs a second in the test build: the time goes to the settings look-ups:
// each name looked up reads the two files through the profile functions, which check the
// file's time stamp at every call, some 150 file looks an input.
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
  if (names.SaveUserShortTable()) {
    // Aged, the table just written is parsed once rather than at every look-up of the read.
    fuzz::StampAsOld(fuzz::ScratchDir() + "/SysFiles/user/ShortName.ini");
    names.ResetNameTable();
  }
  return 0;
}
