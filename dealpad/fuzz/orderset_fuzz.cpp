// Fuzz target: OrderSet.ini, the order windows' settings. The input is the user's file;
// the order, futures and sound settings are read as the order windows and the settings
// dialog read them, and the sound paths completed for the file dialog.
#include <cstddef>
#include <cstdint>

#include "../../tests/fuzz/scratch.h"
#include "basekit/profile.h"
#include "dealpad/orderset.h"
#include "orderset/sectionnames.h"
#include "platform/afxwin.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  auto* app = new CWinApp("OrderSetFuzz");  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
  app->InitApplication();
  ::SetCurrentDirectory(fuzz::ScratchDir().c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratchFile("SysFiles/user/OrderSet.ini", data, size);
  ORDERSET_STRUCT set{};
  COrderSetupDlg::LoadParam(set);
  int kind = 0, position = 0;
  COrderSetupDlg::LoadViewWndNoticeKind(kind);
  COrderSetupDlg::LoadViewWndPositioin(position);
  CProfile sounds(dealpad::OrderSetUserPath(), dealpad::setfile::kOrderInfo);
  for (int i = 0; i < dealpad::kSoundRowCount; ++i) {
    const dealpad::SoundRow& row = dealpad::SoundRows()[i];
    sounds.GetProfileIntA(row.pszOnKey, 1);
    dealpad::MakeSoundFullPath(sounds.GetProfileStringA(row.pszPathKey, row.pszDefaultPath));
  }
  return 0;
}
