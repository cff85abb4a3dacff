// Fuzz target: Toolbar.ini, the button lists of the main toolbar. The input is the user's
// file; its lists are read (a garbled file through the factory copy of the program folder),
// every list has its lines taken apart and its folders walked, one button is placed,
// renamed and its folder entry moved and removed, and the lists are written back and read
// again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "../../tests/fuzz/scratch.h"
#include "bars/toolbar/toolbar_lists.h"
#include "platform/afxwin.h"
#include "symboltable/symboltable.h"

namespace {

MAINMENU Record(const char* number, const char* title) {
  MAINMENU m;
  std::memset(&m, ' ', sizeof(m));
  m.kind = 'N';
  std::memcpy(m.screenNo, number, std::strlen(number));
  std::memcpy(m.title, title, std::strlen(title));
  return m;
}

void Release(TOOLBAR_INFO& info) {
  DeleteToolbarLists(&info);
  FreeToolbarListInfo(&info);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  auto* app = new CWinApp("ToolbarFuzz");  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
  app->InitApplication();
  const std::string dir = fuzz::ScratchDir();
  std::filesystem::create_directories(dir + "/SysFiles/Default");
  // The factory copy a garbled file falls back to: the program folder's, when there is one.
  std::error_code ignored;
  std::filesystem::copy_file("SysFiles/Default/Toolbar.ini", dir + "/SysFiles/Default/Toolbar.ini", ignored);
  ::SetCurrentDirectory(dir.c_str());
  return 0;
}

// About 1,500 inputs a second in the test build: the time goes to the file layer: the lists
// are read and written through the profile functions, each call resolving the path and
// checking the file, some 100 file looks an input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratchFile("SysFiles/User/Toolbar.ini", data, size);
  const MAINMENU menu = Record("1101", "Quotes");
  TOOLBAR_INFO info;
  LoadToolbarInfo(&info);
  for (int n = 0; n < info.arLists.GetSize(); ++n) {
    TOOLBAR_LIST* list = info.arLists[n];
    for (int i = 0; i < list->arLines.GetSize(); ++i) {
      const CString line = list->arLines[i];
      GetLineName(line);
      int folder = 0, position = 0;
      FindButtonInFolders(list, line, &folder, &position);
      if (IsFolderLine(line)) {
        SetLineCaptionAddCount(line, "f");
        SetLineCaptionSubCount(line, "f");
      }
    }
    PlaceToolbarButton(list, &menu, 0, n & 1);
    RenameToolbarButton(list, &menu, "Q", "1101");
    MoveToolbarEntry(list, static_cast<int>(list->arLines.GetSize()) - 1, TRUE, "1101");
    for (int i = 0; i < list->arLines.GetSize(); ++i)
      if (IsFolderLine(list->arLines[i])) {
        AddToolbarFolderMember(list, i, &menu, "Q");
        MoveToolbarEntry(list, 0, FALSE, GetLineScreenNo(list->arLines[i]));
        break;
      }
    if (list->arLines.GetSize() > 0) RemoveToolbarEntry(list->arLines[0], list, 0);
  }
  if (SaveToolbarInfo(&info)) {
    Release(info);
    // Aged, the file just written is parsed once rather than at every look-up of the load.
    fuzz::StampAsOld(fuzz::ScratchDir() + "/SysFiles/User/Toolbar.ini");
    LoadToolbarInfo(&info);
  }
  Release(info);
  return 0;
}
