// Fuzz target: a block as a user screen hands it to the script log window under key 10 (row
// label, eight length digits, the log record). The input is the block's bytes; the screen
// data of the user-screen runtime ends with a NUL, which is added. A refused block is
// fine; a decoder that reads outside the block is the fault looked for.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "autoorders/scriptlog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    if (!AfxGetApp()) new CWinApp("log_record_fuzz");
    if (HINSTANCE texts = ::LoadLibrary("termres.dll")) AfxSetResourceHandle(texts);
    return true;
  }();
  (void)started;
  std::vector<BYTE> block(data, data + size);
  block.push_back(0);
  const BYTE* record = nullptr;
  int length = 0;
  if (!CLogReport::LocateRecord(block.data(), &record, &length).IsEmpty()) return 0;
  CLogReport report;
  const CString text = report.Decode("", record, length);
  if (text.IsEmpty()) __builtin_trap();  // a located record always decodes
  return 0;
}
