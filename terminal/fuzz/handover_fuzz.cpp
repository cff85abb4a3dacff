// Fuzz target: the log-in hand-over file the launcher leaves for the terminal. The input
// is taken twice: as a descrambled image, parsed into the frame's blocks, and as the file
// itself, which the reading checks, deletes, descrambles under a key and parses.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "core/connection/handover_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(kHandoverMaxBytes)) return 0;
  {
    CMainFrameData frame;
    HANDOVER_RESULT result;
    CStringArray log;
    ParseHandoverImage(reinterpret_cast<const char*>(data), static_cast<int>(size), frame, result, &log);
  }
  const std::string path = fuzz::WriteScratchFile("formula.org", data, size);
  CMainFrameData frame;
  HANDOVER_RESULT result;
  LoadHandoverFile(path.c_str(), 0x2A5D, frame, result, nullptr);
  return 0;
}
