// Fuzz target: the bar-pattern definition file (DATA\PTN\BarPattern.xml of the current
// folder) as the canvas's pattern marks look their names up. The first three bytes of the
// input are the pattern code's two-digit groups (each taken modulo 100), the rest the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../../tests/fuzz/scratch.h"
#include "platform/afxwin.h"
#include "platform/objbase.h"
#include "stratlab/canvas/barpatterndlg.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!AfxGetApp()) new CWinApp("bar_pattern_fuzz");  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
  if (FAILED(::CoInitialize(nullptr))) std::abort();
  fuzz::WriteScratchFile("DATA/PTN/none.xml", nullptr, 0);
  ::SetCurrentDirectory(fuzz::ScratchDir().c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  fuzz::WriteScratchFile("DATA/PTN/BarPattern.xml", data + 3, size - 3);
  const int code = data[0] % 100 * 10000 + data[1] % 100 * 100 + data[2] % 100;
  for (int c : {code, code / 100, code % 100}) CBarPatternDlg::GetPatternNames(c);
  return 0;
}
