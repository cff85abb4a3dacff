#pragma once
// The signal another program imports into every running strategy: WM_COPYDATA to the engine's
// notification window (its class is [IPC] CoreClass of .\autostudio.ipc) with dwData the import
// identifier ([IPC] ImportSignal) and this block:
//   0    256 bytes  first text, zero-terminated within its room
//   256  1          flag (0 or 1)
//   257  256 bytes  second text, zero-terminated within its room
//   513  4          int, little-endian
//   517  8          double, little-endian
//   525  to the end third text, zero-terminated within the block
#include <cstddef>

#include "platform/afx.h"

#ifndef AUTOENGINE_API
#define AUTOENGINE_API PLATFORM_EXPORT
#endif

constexpr size_t kImportSignalMinBytes = 526;

struct AUTOENGINE_API IMPORT_SIGNAL {
  CString strFirst;
  bool bFlag = false;
  CString strSecond;
  int nValue = 0;
  double dValue = 0;
  CString strThird;
};

// Reads a block: false, the signal untouched, when it is shorter than its fixed part and one
// byte, or a text is not terminated within its room.
AUTOENGINE_API bool ParseImportSignal(const void* pData, size_t nBytes, IMPORT_SIGNAL& signal);
