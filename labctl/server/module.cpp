// CLabctlApp: the language resource library and the library's application name.
#include "server/module.h"

#include <cstring>

#include "basekit/kitlanguage.h"
#include "control/chartcontrol.h"
#include "platform/afxstate.h"
#include "platform/winmodule.h"

namespace {

class CLabctlApp : public CWinApp {
 public:
  CLabctlApp(HINSTANCE hInstance, const CString& folder) : CWinApp("Chart"), m_folder(folder) {
    m_hInstance = hInstance;
    // The module's own name and profile (labctl.INI), as a library's application has them.
    m_pszExeName = ::strdup("labctl");
    InitApplication();
  }

  BOOL InitInstance() override {
    m_hLanguage = LoadKitLanguageLibrary(m_folder);
    AFX_MODULE_STATE* state = LabctlModuleState();
    state->m_hCurrentResourceHandle = m_hLanguage != nullptr ? m_hLanguage : m_hInstance;
    AfxSetResourceHandle(state->m_hCurrentResourceHandle);
    return CWinApp::InitInstance();
  }

  int ExitInstance() override {
    if (m_hLanguage != nullptr) ::FreeLibrary(m_hLanguage);
    m_hLanguage = nullptr;
    return CWinApp::ExitInstance();
  }

  HINSTANCE m_hLanguage = nullptr;

 private:
  CString m_folder;
};

CLabctlApp* g_pLabctlApp = nullptr;

}  // namespace

BOOL StartLabctl(HINSTANCE hInstance, const CString& programFolder) {
  if (g_pLabctlApp != nullptr) return TRUE;
  AFX_MODULE_STATE* state = LabctlModuleState();
  state->m_hCurrentInstanceHandle = hInstance;
  state->m_hCurrentResourceHandle = hInstance;
  AFX_MANAGE_STATE(state);
  g_pLabctlApp = new CLabctlApp(hInstance, programFolder);
  return g_pLabctlApp->InitInstance();
}

void StopLabctl() {
  if (g_pLabctlApp == nullptr) return;
  AFX_MANAGE_STATE(LabctlModuleState());
  g_pLabctlApp->ExitInstance();
  delete g_pLabctlApp;
  g_pLabctlApp = nullptr;
}

HINSTANCE LabctlLanguageHandle() { return g_pLabctlApp != nullptr ? g_pLabctlApp->m_hLanguage : nullptr; }
