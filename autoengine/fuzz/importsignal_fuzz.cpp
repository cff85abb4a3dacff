// Fuzz target of the import-signal block another process sends: parsed as it arrives.
#include <cstdint>

#include "autoengine/importsignal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IMPORT_SIGNAL signal;
  if (ParseImportSignal(data, size, signal)) {
    volatile int n = signal.strFirst.GetLength() + signal.strSecond.GetLength() + signal.strThird.GetLength();
    (void)n;
  }
  return 0;
}
