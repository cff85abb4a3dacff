#include "boardviews/module.h"

#include <cstdio>

#include "basekit/kitdata.h"

namespace {

AFX_EXTENSION_MODULE g_module = {};
boardviews::ScreenLineObserver g_screenLineObserver = nullptr;
BOOL g_bReady = FALSE;

// Runs when the library is mapped, as the process-attach notification does.
struct LoadTimeStartup {
  LoadTimeStartup() {
    if (!InitBoardviews()) std::fprintf(stderr, "boardviews: the terminal's language resource library is missing\n");
  }
} g_startup;

}  // namespace

BOOL InitBoardviews() {
  if (g_bReady) return TRUE;
  if (!JoinExtensionChainWithResources(g_module, "boardviews")) return FALSE;
  g_bReady = TRUE;
  return TRUE;
}

BOOL IsBoardviewsReady() { return g_bReady; }

void boardviews::SetScreenLineObserver(ScreenLineObserver observer) { g_screenLineObserver = observer; }

void boardviews::ReportScreenLine(const CString& line) {
  if (g_screenLineObserver != nullptr) g_screenLineObserver(line.GetString());
}

// LoadLibrary of the library fails when its resources could not be bound.
extern "C" BOARDVIEWS_API BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return InitBoardviews();
  return TRUE;
}
