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
#include "spotscratch.h"

namespace {

// What a destroyed screen left in the queue runs before the next input.
void Drain() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartSpotScratch("screenstate_fuzz");
  return 0;
}

// About 300 inputs a second in the test build: the time goes to the screen made for each
// input (its frame, panes and grids, windows with their drawing surfaces) and to destroying
// it; the reading is a small part.
//
// Each input gets a screen of its own, destroyed and freed at the end, so that what a
// reader leaks is the leak pass's finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  auto* screen = new CTivSpotScreen;
  screen->m_bAutoDelete = FALSE;
  if (!screen->CreateEx(0, AfxRegisterWndClass(0), "spot", WS_POPUP, CRect(0, 0, 800, 500), nullptr, 0)) std::abort();
  if (screen->GetFrame() == nullptr) std::abort();
  if (data[0] % 2 != 0) {
    screen->GetFrame()->LoadLayout(CString(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1)));
  } else {
    CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
    try {
      CArchive ar(&file, CArchive::load);
      screen->Serialize(ar);
    } catch (CException* e) {
      e->Delete();
    }
  }
  // The panes stay whole: the layout is written again.
  CStrategyPlayWnd* play = screen->GetFrame()->m_pPlayPane;
  if (play == nullptr || play->hosts.GetSize() != play->m_playGrid.GetNumberRows()) std::abort();
  (void)screen->GetFrame()->SaveLayout();
  screen->DestroyWindow();
  delete screen;
  Drain();
  return 0;
}
