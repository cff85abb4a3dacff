// Fuzz target: a back-test report file as the portfolio report loads it. The input is the
// file's bytes. The load raises only the library's CTivException for a bad file; anything
// else escaping, or an allocation the file's size cannot justify, is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "basekit/tivexcept.h"
#include "platform/afxwin.h"
#include "platform/objbase.h"
#include "stratlab/graphs/savedreport.h"
#include "stratlab/graphs/simoptfileman.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    if (!AfxGetApp()) new CWinApp("report_file_fuzz");
    return SUCCEEDED(::CoInitialize(nullptr));
  }();
  if (!started) return 0;
  const std::string path = fuzz::WriteScratchFile("report.spr", data, size);
  SavedReport report;
  try {
    CSimOptFileMan().LoadSystemPerformance(path.c_str(), report);
  } catch (CTivException* e) {
    e->Delete();
  }
  return 0;
}
