// Writes the terminal's exchange list and master files from the demo instrument set.
//   instrgen [--data DIR] [--out PROGRAM_DIR]
#include <cstdio>
#include <cstring>
#include <string>

#include "codetables.h"
#include "instruments.h"

int main(int argc, char** argv) {
  std::string data;
  std::string out = ".";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
      data = argv[++i];
    } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "usage: instrgen [--data DIR] [--out PROGRAM_DIR]\n");
      return 2;
    }
  }
  try {
    if (data.empty()) data = instruments::DefaultDataDir();
    instruments::InstrumentSet set = instruments::LoadInstrumentSet(data);
    std::vector<std::string> files = instruments::WriteCodeTables(set, out);
    std::printf("instrgen: %zu instruments of %zu exchanges\n", set.instruments.size(), set.exchanges.size());
    for (const std::string& f : files) std::printf("  %s\n", f.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "instrgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
