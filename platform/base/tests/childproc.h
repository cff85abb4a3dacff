#pragma once
// Runs this test program again as a helper process with a role: the child runs only
// ProcessChild.DISABLED_Run, which performs the role named on its command line and exits with
// the role's result. The case is disabled: it runs only when started so.
#include <map>
#include <string>
#include <vector>

#include "platform/detail/modules.h"
#include "platform/detail/text.h"

namespace childproc {

using Role = int (*)(const std::vector<std::string>& args);

inline std::map<std::string, Role>& Roles() {
  static std::map<std::string, Role> roles;
  return roles;
}

struct RegisterRole {
  RegisterRole(const char* name, Role role) { Roles()[name] = role; }
};

// The command line (system code page) that starts the role; program may name another
// path of this test program (a link to it).
inline std::string CommandLine(const std::string& role, const std::vector<std::string>& args,
                               const std::string& program = "") {
  std::string cmd = platform::QuoteCommandLineArgument(
      program.empty() ? platform::Utf8ToAcp(platform::ProgramPath()) : program);
  cmd += " --gtest_also_run_disabled_tests --gtest_filter=ProcessChild.DISABLED_Run --gtest_brief=1 child:" + role;
  for (const std::string& a : args) cmd += " " + platform::QuoteCommandLineArgument(a);
  return cmd;
}

}  // namespace childproc
