#pragma once
// The application object of the symbol master's fuzz targets, and their program folder: a
// scratch folder made the current directory, with the Table folder the loads read and the
// scrambler settings of the program folder the targets start in.
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "platform/afxwin.h"

namespace fuzz {

inline void StartSymbolTableApp() {
  static CWinApp* app = [] {
    auto* a = new CWinApp("SymbolTableFuzz");  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    a->InitApplication();
    CopyCipherSettings();
    return a;
  }();
  (void)app;
  std::filesystem::create_directories(ScratchDir() + "/Table");
  ::SetCurrentDirectory(ScratchDir().c_str());
}

}  // namespace fuzz
