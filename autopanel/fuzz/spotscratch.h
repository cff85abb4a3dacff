#pragma once
// The start of the screen fuzz targets: the application, COM, and a scratch folder holding an
// empty strategy folder that is the current folder and the spot files' module path.
#include "../../tests/fuzz/scratch.h"
#include "autoengine/strategylist.h"
#include "platform/afxwin.h"

inline void StartSpotScratch(const char* pszApp) {
  if (!AfxGetApp()) new CWinApp(pszApp);  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
  ::CoInitialize(nullptr);
  fuzz::WriteScratchFile("Spot/none.txt", nullptr, 0);
  ::SetCurrentDirectory(fuzz::ScratchDir().c_str());
  CSpotFileManager::SetModulePath((fuzz::ScratchDir() + "/").c_str());
}
