#pragma once
// The command line of a build tool: named options, each "--name value".
#include <cstring>
#include <initializer_list>
#include <string>

namespace platform {

struct ToolOption {
  const char* name;    // with its dashes: "--source"
  std::string* value;  // where its value goes
};

// Every word of argv after the program's name read as an option of the list; false for an
// unknown word, a name without its value, or an option left empty (the caller then shows
// its usage).
inline bool ReadToolOptions(int argc, char** argv, std::initializer_list<ToolOption> options) {
  for (int i = 1; i < argc; ++i) {
    const ToolOption* found = nullptr;
    for (const ToolOption& option : options)
      if (std::strcmp(argv[i], option.name) == 0) found = &option;
    if (found == nullptr || i + 1 >= argc) return false;
    *found->value = argv[++i];
  }
  for (const ToolOption& option : options)
    if (option.value->empty()) return false;
  return true;
}

}  // namespace platform
