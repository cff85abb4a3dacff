// Fuzz target of the strategy list: the input as Spot/StrategyList.sgl, read into a tree,
// written back and cleared. Nothing may crash or leak.
#include <cstdint>

#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& folder = autoengine_fuzz::WorkFolder();
  autoengine_fuzz::Write(folder / "Spot" / "StrategyList.sgl", data, size);
  _QV_STRATEGY_LIST root;
  CSpotFileManager::LoadStrategy(&root);
  CSpotFileManager::SaveStrategy(&root);
  root.RemoveAllChildren(0);
  return 0;
}
