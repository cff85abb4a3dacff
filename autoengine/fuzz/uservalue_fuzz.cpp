// Fuzz target of the user values: the input as Spot/UserValue.quv, loaded, looked up, set
// and saved. Nothing may crash or leak.
#include <cstdint>

#include "autoengine/uservalue.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& folder = autoengine_fuzz::WorkFolder();
  autoengine_fuzz::Write(folder / "Spot" / "UserValue.quv", data, size);
  CUserValue values;
  values.Load();
  for (INT_PTR i = 0; i < values.arrValue.GetSize(); ++i)
    values.GetValue(static_cast<SPOT_USER_VALUE*>(values.arrValue.GetAt(i))->strName);
  values.SetValue("key", "value");
  values.Save();
  return 0;
}
