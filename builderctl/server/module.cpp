// CBuilderctlApp: the language resource library and the library's application name.
#include "server/module.h"

#include <cstring>

#include "basekit/kitlanguage.h"
#include "control/conditioncontrol.h"
#include "platform/afxstate.h"
#include "platform/winmodule.h"

namespace {

class CBuilderctlApp : public CWinApp {
 public:
  CBuilderctlApp(HINSTANCE hInstance, const CString& folder) : CWinApp("Conditionbuilder"), m_folder(folder) {
    m_hInstance = hInstance;
    m_pszExeName = ::strdup("builderctl");
    InitApplication();
  }

  BOOL InitInstance() override {
    m_hLanguage = LoadKitLanguageLibrary(m_folder);
    AFX_MODULE_STATE* state = BuilderctlModuleState();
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

CBuilderctlApp* g_pApp = nullptr;

}  // namespace

BOOL StartBuilderctl(HINSTANCE hInstance, const CString& programFolder) {
  if (g_pApp != nullptr) return TRUE;
  AFX_MODULE_STATE* state = BuilderctlModuleState();
  state->m_hCurrentInstanceHandle = hInstance;
  state->m_hCurrentResourceHandle = hInstance;
  AFX_MANAGE_STATE(state);
  g_pApp = new CBuilderctlApp(hInstance, programFolder);
  return g_pApp->InitInstance();
}

void StopBuilderctl() {
  if (g_pApp == nullptr) return;
  AFX_MANAGE_STATE(BuilderctlModuleState());
  g_pApp->ExitInstance();
  delete g_pApp;
  g_pApp = nullptr;
}

HINSTANCE BuilderctlLanguageHandle() { return g_pApp != nullptr ? g_pApp->m_hLanguage : nullptr; }
