// Fuzz target of the account list of message 2001: the input as the payload, every record
// and field read. Nothing may crash or read beyond the list.
#include <cstdint>

#include "tables/referencetables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  autostudio::CAccountList list;
  list.Update(data, size);
  for (int i = -1; i <= list.GetCount(); ++i) {
    (void)list.GetAccountName(i);
    (void)list.GetAccountNumber(i);
    (void)list.GetDisplayAccountNumber(i);
    (void)list.GetBrokerID(i);
  }
  list.Update(data, size / 2);
  return 0;
}
