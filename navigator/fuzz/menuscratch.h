#pragma once
// The start of the menu fuzz targets: the application, and the delivered total menu written
// into the scratch folder as both menu tables.
#include <fstream>
#include <iterator>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "platform/afxwin.h"

inline void StartMenuScratch(const char* pszApp) {
  auto* app = new CWinApp(pszApp);  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
  app->InitApplication();
  std::ifstream in(DELIVERED_MENU, std::ios::binary);
  const std::string table{std::istreambuf_iterator<char>(in), {}};
  fuzz::WriteScratchFile("Table/menu.tbl", reinterpret_cast<const uint8_t*>(table.data()), table.size());
  fuzz::WriteScratchFile("Table/menu_china.tbl", reinterpret_cast<const uint8_t*>(table.data()), table.size());
}
