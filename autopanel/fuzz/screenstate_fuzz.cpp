// Fuzz target: the automation screen's saved state. The first byte chooses the form: even,
// the rest is the screen's archive (the dock's base state, two integers and the layout
// string); odd, the rest is the layout text itself. Entries of applied strategies are read
// with the Spot folder of the scratch program folder, where one strategy file lies.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../../tests/fuzz/scratch.h"
#include "autopanel/screen.h"
#include "autoengine/strategylist.h"
#include "platform/afxwin.h"

namespace {

CTivSpotScreen* g_screen = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!AfxGetApp()) new CWinApp("screenstate_fuzz");  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
  ::CoInitialize(nullptr);
  fuzz::WriteScratchFile("Spot/none.txt", nullptr, 0);
  ::SetCurrentDirectory(fuzz::ScratchDir().c_str());
  CSpotFileManager::SetModulePath((fuzz::ScratchDir() + "/").c_str());
  g_screen = new CTivSpotScreen;
  g_screen->m_bAutoDelete = FALSE;
  if (!g_screen->CreateEx(0, AfxRegisterWndClass(0), "spot", WS_POPUP, CRect(0, 0, 800, 500), nullptr, 0)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || g_screen->GetFrame() == nullptr) return 0;
  if (data[0] % 2 != 0) {
    g_screen->GetFrame()->LoadLayout(CString(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1)));
  } else {
    CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
    try {
      CArchive ar(&file, CArchive::load);
      g_screen->Serialize(ar);
    } catch (CException* e) {
      e->Delete();
    }
  }
  // The panes stay whole: the layout is written again.
  CStrategyPlayWnd* play = g_screen->GetFrame()->m_pPlayPane;
  if (play == nullptr || play->hosts.GetSize() != play->m_playGrid.GetNumberRows()) std::abort();
  (void)g_screen->GetFrame()->SaveLayout();
  return 0;
}
