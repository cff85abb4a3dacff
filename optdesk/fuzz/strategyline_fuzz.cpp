// Fuzz target: a strategy template file, delivered or the user's. The input is the file; it
// is read as the basic page, the user page and the explanation view read it, and its legs
// written back as the strategy manager writes them.
#include <cstddef>
#include <cstdint>

#include "../../tests/fuzz/scratch.h"
#include "optdesk/strategytemplates.h"
#include "platform/afxwin.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  auto* app = new CWinApp("StrategyLineFuzz");  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
  app->InitApplication();
  ::SetCurrentDirectory(fuzz::ScratchDir().c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace st = optdesk::strategy;
  const std::string path = fuzz::WriteScratchFile("Data/PositionGroup/Strategy/000x.sty", data, size);
  STRATEGY_TEMPLATE basic, user;
  st::ReadTemplateFile(path.c_str(), basic, 1);
  st::ReadTemplateFile(path.c_str(), user, 0);
  st::ExplanationText(path.c_str(), basic.strName);
  st::PictureCaption(basic.strImage);
  st::TemplateCaption(basic);
  st::TemplateFaultText(basic);
  st::IsPlainFileName(basic.strImage);
  st::FormatStrategy(user.strName, user.arrParam);
  return 0;
}
