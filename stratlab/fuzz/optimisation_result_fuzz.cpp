// Fuzz target: a canvas's optimisation result file as the optimisation report loads it.
// The input is the file's bytes. Loading answers TRUE or FALSE and never raises; anything
// escaping, or an allocation the file's size cannot justify, is a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/afxwin.h"
#include "platform/detail/paths.h"
#include "stratlab/graphs/simoptfileman.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const HWND key = [] {
    if (!AfxGetApp()) new CWinApp("optimisation_result_fuzz");
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x70000000u | static_cast<unsigned>(::getpid() & 0xFFFFFF)));
  }();
  static const std::string path = [] {
    const std::string resolved = platform::ResolvePath(CSimOptFileMan::GetResultFilePath(key));
    std::filesystem::create_directories(std::filesystem::path(resolved).parent_path());
    static const std::string* folder = new std::string(std::filesystem::path(resolved).parent_path().string());
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(*folder, ignored);
    });
    return resolved;
  }();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  OptimizeResultHeader header;
  CPtrArray rows;
  if (CSimOptFileMan::LoadOptimizeResult(key, header, rows)) CSimOptFileMan::FreeOptimizeRows(rows);
  return 0;
}
