// Fuzz target of the studio's option table (Spot\OptionGoods.tbl): the input as the settings
// file, read through COptionTable::Load, every entry and month looked at. Nothing may crash,
// read beyond the file or run on for a count the file does not hold.
#include <cstdint>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "tables/referencetables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("Spot/OptionGoods.tbl", data, size);
  autostudio::COptionTable table;
  table.Load(path.c_str());
  size_t months = 0;
  for (int i = 0; i < table.GetCount(); ++i) {
    const autostudio::SPOT_OPTION_ENTRY& entry = table.GetEntry(i);
    months += entry.arMonths.size();
    (void)entry.strCode.GetLength();
    (void)entry.strGoods.GetLength();
  }
  (void)months;
  return 0;
}
