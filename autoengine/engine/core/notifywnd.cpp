// The notification window.
#include "engine/core/notifywnd.h"

#include <algorithm>
#include <cstring>

#include "engine/core/spotcore.h"
#include "platform/winprofile.h"

namespace autoengine {
namespace {

// The leading ".\" ties the file to the current directory; a bare name would be looked up in the
// Windows directory.
constexpr char kIpcFile[] = ".\\autostudio.ipc";

class CSpotNotifyWnd : public CWnd {
 public:
  // Stays 0 until EnsureNotifyWindow sets it, and 0 turns importing off, since WindowProc takes no
  // block then.
  UINT m_nImportID = 0;

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_COPYDATA) {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      // The block belongs to the sender and is valid only during this call, so it is parsed before
      // returning.
      if (cds != nullptr && cds->dwData != 0 && cds->dwData == m_nImportID) Import(cds->lpData, cds->cbData);
      return 1;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }

 private:
  static void Import(const void* pData, size_t nBytes) {
    IMPORT_SIGNAL signal;
    if (!ParseImportSignal(pData, nBytes, signal)) {
      AfxTrace("autoengine: an import signal of %u bytes without its terminated texts was ignored\n",
               static_cast<unsigned>(nBytes));
      return;
    }
    // A copy: a delivery may end an engine and change the list.
    const std::vector<CSpotCoreManager*> cores = Started();
    for (CSpotCoreManager* core : cores)
      core->OnImportSignal(signal.strFirst, signal.bFlag, signal.strSecond, signal.nValue, signal.dValue, signal.strThird);
  }

 public:
  static std::vector<CSpotCoreManager*>& Started() {
    static std::vector<CSpotCoreManager*> cores;
    return cores;
  }
};

CSpotNotifyWnd* g_pWnd = nullptr;

}  // namespace

void EnsureNotifyWindow() {
  // Every core's constructor comes here; one window serves them all.
  if (g_pWnd != nullptr) return;
  char name[256] = {};
  ::GetPrivateProfileString("IPC", "CoreClass", "", name, sizeof name, kIpcFile);
  if (name[0] == '\0') return;  // no class: nobody could find it
  WNDCLASS wc{};
  HINSTANCE instance = AfxGetInstanceHandle();
  // A class already registered under this name is used as it is.
  if (!::GetClassInfo(instance, name, &wc)) {
    wc = WNDCLASS{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    if (!AfxRegisterClass(&wc)) return;
  }
  auto* wnd = new CSpotNotifyWnd;
  wnd->m_nImportID = ::GetPrivateProfileInt("IPC", "ImportSignal", 0, kIpcFile);
  // A top-level window, so that the user's other programs find it by its class.
  if (!wnd->CreateEx(0, name, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr)) {
    // g_pWnd stays null, so the next core's constructor tries again.
    delete wnd;
    return;
  }
  g_pWnd = wnd;
}

void DestroyNotifyWindow() {
  if (g_pWnd == nullptr) return;
  // The handle goes before the object, because its messages are routed to that object.
  if (g_pWnd->GetSafeHwnd() != nullptr) g_pWnd->DestroyWindow();
  delete g_pWnd;
  g_pWnd = nullptr;
}

HWND NotifyWindowHandle() { return g_pWnd != nullptr ? g_pWnd->GetSafeHwnd() : nullptr; }

void AddStartedCore(CSpotCoreManager* pCore) {
  auto& cores = CSpotNotifyWnd::Started();
  // Keeps the list sorted and free of duplicates: with 0x10 and 0x30 present, 0x20 goes between
  // them and a second 0x30 changes nothing. A replayed start adds its core again.
  auto at = std::lower_bound(cores.begin(), cores.end(), pCore);
  if (at == cores.end() || *at != pCore) cores.insert(at, pCore);
}

void RemoveStartedCore(CSpotCoreManager* pCore) {
  auto& cores = CSpotNotifyWnd::Started();
  // Removing a core that is not listed does nothing, which matters because both End and the
  // destructor call this.
  cores.erase(std::remove(cores.begin(), cores.end(), pCore), cores.end());
}

void ClearStartedCores() { CSpotNotifyWnd::Started().clear(); }

}  // namespace autoengine
