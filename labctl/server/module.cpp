// The library's server: its names, its class, its application object and its language
// library.
#include "server/module.h"

#include "basekit/kitlanguage.h"
#include "control/chartcontrol.h"

namespace {

class CLabctlApp final : public platform::InprocServerApp {
  using InprocServerApp::InprocServerApp;
};

}  // namespace

platform::InprocServer& LabctlServer() {
  static platform::InprocServer server({"Chart", "labctl", CLSID_TivATLChart, IID_ITivATLChart, kRegistryScript,
                                        &LabctlModuleState, &LabctlObjectCount,
                                        &platform::NewServerObject<CTivATLChart>, &LoadKitLanguageLibrary,
                                        &platform::NewServerApp<CLabctlApp>});
  return server;
}
