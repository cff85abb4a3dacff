// Fuzz target: the navigator's menu table reader. The file is enciphered record by record,
// so the input is the plain records (what does not fill a record is cut): they are
// written as a named menu table, read back and loaded into a menu view, whose screens
// take their records from the delivered total menu.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../../tests/fuzz/scratch.h"
#include "navigator/menufiles.h"
#include "navigator/menuview.h"
#include "menuscratch.h"
#include "platform/afxwin.h"
#include "symboltable/symboltable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartMenuScratch("MenuViewFuzz");
  std::filesystem::create_directories(fuzz::ScratchDir() + "/sysfiles/User/menu");
  fuzz::CopyCipherSettings();  // the menu tables' key
  ::SetCurrentDirectory(fuzz::ScratchDir().c_str());
  CMainMenuMan::SetMainMenuOnMemory();
  CMainMenuMan::SetTotMenuOnMemory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<MAINMENU> records(size / sizeof(MAINMENU));
  if (!records.empty()) std::memcpy(records.data(), data, records.size() * sizeof(MAINMENU));
  try {
    WriteMenuTableFile("sysfiles/User/menu/fuzz.tbl", records);
  } catch (CException* e) {
    e->Delete();
    return 0;
  }
  std::vector<MAINMENU> read;
  ReadMenuTableFile("sysfiles/User/menu/fuzz.tbl", read);
  CMenuView view;
  view.LoadMenuA(FindNamedMenuFile("fuzz"));
  return 0;
}
