// Fuzz target of the object information table: the input as Spot/ObjectInfo.oit, loaded and
// looked up. Nothing may crash or leak.
#include <cstdint>

#include "autoengine/objectinfo.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& folder = autoengine_fuzz::WorkFolder();
  autoengine_fuzz::Write(folder / "Spot" / "ObjectInfo.oit", data, size);
  CSpotObjManager manager;
  manager.Load();
  if (SPOTCORE_OBJECT* main = manager.FindObject("Main")) main->HasMethod("OrderBuy");
  return 0;
}
