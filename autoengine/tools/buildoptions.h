#pragma once
// The options both table builders take: --source <path> --out <program folder>.
#include <string>

namespace buildoptions {

// Reads the pairs of argv; false when an option is unknown, lacks its value or either is missing.
inline bool ReadSourceAndOut(int argc, char** argv, std::string& source, std::string& out) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--source")
      source = argv[i + 1];
    else if (option == "--out")
      out = argv[i + 1];
    else
      return false;
  }
  return !source.empty() && !out.empty();
}

}  // namespace buildoptions
