// The library's server: its names, its class, its application object and its language
// library.
#include "server/module.h"

#include "basekit/kitlanguage.h"
#include "control/conditioncontrol.h"

namespace {

class CBuilderctlApp final : public platform::InprocServerApp {
  using InprocServerApp::InprocServerApp;
};

}  // namespace

platform::InprocServer& BuilderctlServer() {
  static platform::InprocServer server({"Conditionbuilder", "builderctl", CLSID_TivATLConditionbuilder,
                                        IID_ITivATLConditionbuilder, kRegistryScript, &BuilderctlModuleState,
                                        &BuilderctlObjectCount, &platform::NewServerObject<CTivATLConditionbuilder>,
                                        &LoadKitLanguageLibrary, &platform::NewServerApp<CBuilderctlApp>});
  return server;
}
