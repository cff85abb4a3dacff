// Fuzz target: the orders of unknown state a terminal keeps across a restart
// (SysFiles\User\UnknownOrders.dat). The input is the file's text. What reads is written
// back; the text written reads again into the same orders, every line of it good.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tradewatch/pendingorders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  pendingorders::CPendingOrders first;
  int bad = 0;
  const int read = first.LoadUnknown(text, bad);
  if (read != first.Count() || read < 0 || bad < 0) std::abort();
  const std::string saved = first.SaveUnknown();
  pendingorders::CPendingOrders second;
  int badAgain = 0;
  if (second.LoadUnknown(saved, badAgain) != read || badAgain != 0) std::abort();
  if (second.SaveUnknown() != saved) std::abort();
  return 0;
}
