// CLabctlApp: the language resource library and the library's application name.
#include "server/module.h"

#include <cstring>

#include "control/chartcontrol.h"
#include "platform/afxstate.h"
#include "platform/winmodule.h"
#include "platform/winnls.h"
#include "platform/winprofile.h"

namespace {

constexpr char kSettingsFile[] = ".\\TivLib.ini";

class CLabctlApp : public CWinApp {
 public:
  CLabctlApp(HINSTANCE hInstance, const CString& folder) : CWinApp("Chart"), m_folder(folder) {
    m_hInstance = hInstance;
    // The module's own name and profile (labctl.INI), as a library's application has them.
    m_pszExeName = ::strdup("labctl");
    InitApplication();
  }

  BOOL InitInstance() override {
    char value[128] = {};
    ::GetPrivateProfileString("CUSTOM", "LANGUAGE", "", value, sizeof value, kSettingsFile);
    const CString library = LabctlLanguageLibrary(value, ::GetSystemDefaultLangID());
    // Only the program folder's copy: a library found along a search path never runs here.
    m_hLanguage = m_folder.IsEmpty() ? nullptr : ::LoadLibrary(m_folder + library);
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

CString LabctlLanguageLibrary(const CString& setting, LANGID systemLanguage) {
  CString language = setting;
  if (language.IsEmpty()) {
    switch (PRIMARYLANGID(systemLanguage)) {
      case 0x12: language = "KOREA"; break;
      case 0x11: language = "JAPAN"; break;
      case 0x04: language = "CHINA"; break;
      default: language = "ENGLISH"; break;
    }
  }
  if (language.CompareNoCase("JAPAN") == 0) return "kitresjap.dll";
  if (language.CompareNoCase("ENGLISH") == 0) return "kitreseng.dll";
  if (language.CompareNoCase("CHINA") == 0) return "kitres.dll";
  return "kitreskor.dll";
}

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
