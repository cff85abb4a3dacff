// Fuzz target: the menu tables. The input is the menu table file of both languages (a
// 4-byte header, then records scrambled under the menu file key) and, as it is, the
// user's menu file (plain records). The menus are loaded, merged into the total menu,
// and every record of the main menu is asked for its title, size, options and rights.
#include <cstddef>
#include <cstdint>

#include "fuzz_app.h"
#include "symboltable/symboltable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartSymbolTableApp();
  return 0;
}

// About 600 inputs a second in the test build, 700 under the fuzzer: the time goes to
// finding the files, not to parsing them: the menu tables are opened by name through the
// case-blind path lookup, some 35 folder listings and 100 file looks an input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratchFile("Table/menu.tbl", data, size);
  fuzz::WriteScratchFile("Table/menu_china.tbl", data, size);
  fuzz::WriteScratchFile("Table/usermenu.tbl", data, size);
  try {
    if (CMainMenuMan::SetMainMenuOnMemory()) {
      CMainMenuMan::SetTotMenuOnMemory();
      const MAINMENU_INFO* info = CMainMenuMan::GetMainMenuInfo();
      for (int i = 0; i < info->nMainCount && i < 256; ++i) {
        MAINMENU* menu = &info->pMainMenu[i];
        CMainMenuMan::GetMenuTitle(menu, 1);
        int width = 0, height = 0;
        CMainMenuMan::GetScreenSize(menu, width, height);
        CMainMenuMan::GetScreenOpt(menu, 0xFF);
        CMainMenuMan::GetScreenDefID(menu);
        CMainMenuMan::IsExecuteMenu(menu);
        CMainMenuMan::CheckUserLevel(menu);
      }
      CStringArray groups;
      CMainMenuMan::GetMenuGroupList(&groups);
      CMainMenuMan::GetMenuRecordbyID("0101");
      CMainMenuMan::GetMenuRecordbyID(1001, 1);
      CMainMenuMan::GetMenuRecordbyName("Quotes");
      CMainMenuMan::CompareMenu();
    }
  } catch (CException* e) {
    e->Delete();
  }
  CMainMenuMan::ReSetTotMenuOnMemory();
  CMainMenuMan::ResetMainMenuOnMemory();
  CMainMenuMan::ResetUserMenu();
  return 0;
}
