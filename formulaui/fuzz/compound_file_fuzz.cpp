// Fuzz target: a compound formula file of the condition wizard. The input is the plain XML
// document; the target scrambles it with the manager's encoder, as the wizard writes it, so
// that mutations reach the XML and the formula text instead of garbling the cipher. The file is then opened as a signal from the compound folder, as the manager opens
// one; a document that is not XML or lacks its nodes leaves no formula.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "formulaui/manager.h"
#include "platform/afxdisp.h"
#include "platform/detail/modules.h"
#include "platform/winmodule.h"
#include "platform/winprofile.h"

namespace {

// The manager's own encoding direction, once the process has its program folder.
void PrepareOnce() {
  static const bool ready = [] {
    if (!SUCCEEDED(::CoInitialize(nullptr))) std::abort();
    // The formula cipher of the compiled signal reads its tables from the program folder.
    ::SetCurrentDirectory(FORMULA_LIBRARY_DIR);
    return CFormulaManager::ScrambleCompoundBytes(nullptr, 0);
  }();
  if (!ready) std::abort();  // the delivered settings are missing: nothing would be read
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareOnce();
  std::string scrambled(reinterpret_cast<const char*>(data), size);
  CFormulaManager::ScrambleCompoundBytes(reinterpret_cast<BYTE*>(scrambled.data()), static_cast<int>(scrambled.size()));
  const std::string path = fuzz::WriteScratchFile(
      "TivLang/Conditionbuilder/Compound/Compound.ucf", reinterpret_cast<const uint8_t*>(scrambled.data()), scrambled.size());
  _FORMULA_BASICINFO info;
  info.kind = KIND_SIGNAL;
  info.name = "Compound";
  info.path = path.c_str();
  CFormulaManager manager;
  manager.LoadFormula(&info, FALSE, TRUE);
  CFormulaManager::DeleteFormulaPointer(&info, FALSE);
  return 0;
}
