// Fuzz target of the user script modules' file (Spot\UserModule.qum): the input is the
// deciphered document, stored in the narrow enciphered layout (so that mutations reach the
// XML, not the cipher) and read by LoadUserScriptModule, every module and parameter looked at.
// A refused file leaves no module and says why; nothing may crash or leak.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "autoshared/autoshared.h"
#include "platform/objbase.h"
#include "quietstart.h"

namespace {

// The file's bytes, written as the studio writes them.
std::string Stored(const uint8_t* data, size_t size) {
  std::string bytes;
  autoshared::CSecurityXML::EncipherText(std::string(reinterpret_cast<const char*>(data), size), bytes);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietStart();
  if (size > (16u << 20)) return 0;
  const std::string bytes = Stored(data, size);
  fuzz::WriteScratchFile("Spot/UserModule.qum", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  autoshared::_USER_MODULES modules;
  CString why;
  if (autoshared::LoadUserScriptModule(modules, (fuzz::ScratchDir() + "/").c_str(), &why)) {
    for (INT_PTR i = 0; i < modules.GetSize(); ++i) {
      const autoshared::_USER_MODULE* module = modules.GetModule(i);
      if (module == nullptr || module->strName.IsEmpty()) std::abort();
      for (INT_PTR k = 0; k < module->arParams.GetSize(); ++k)
        if (module->arParams[k] == nullptr) std::abort();
      (void)modules.FindModule(module->strName);
    }
    autoshared::_USER_MODULES copy;
    copy.CopyModules(modules);
    if (copy.GetSize() != modules.GetSize()) std::abort();
  } else if (modules.GetSize() != 0 || why.IsEmpty()) {
    std::abort();
  }
  return 0;
}
