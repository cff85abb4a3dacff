// Fuzz target of the result pane's readers: the input as a query result file of the database
// object and as an item list. Nothing may crash or read beyond the input; a table read has
// rows of exactly its columns' count.
#include <cstdint>
#include <cstdlib>

#include "panes/resultfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CString why;
  autostudio::CResultTable table;
  if (autostudio::ReadResultTable(data, size, table, why)) {
    if (table.columns.empty()) std::abort();
    for (const auto& row : table.rows)
      if (row.size() != table.columns.size()) std::abort();
    for (const auto& column : table.columns) (void)autostudio::ResultColumnFormat(column.nSqlType);
  } else if (why.IsEmpty()) {
    std::abort();  // a refusal always says why
  }
  why.Empty();
  autostudio::CItemList list;
  if (!autostudio::ReadItemList(data, size, list, why) && why.IsEmpty()) std::abort();
  return 0;
}
