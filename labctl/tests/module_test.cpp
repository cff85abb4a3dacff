// The library's start-up: the language resource library it loads.
#include <filesystem>
#include <fstream>

#include "labctl_fixture.h"
#include "platform/afxstate.h"

namespace fs = std::filesystem;

// A language whose library is not delivered leaves the module its own resources; the
// delivered setting loads the Chinese library from the program folder.
TEST_F(LabctlTest, AMissingLanguageLibraryKeepsTheModulesResources) {
  ASSERT_TRUE(fs::exists("TivLib.ini"));
  fs::copy_file("TivLib.ini", "TivLib.ini.kept", fs::copy_options::overwrite_existing);
  std::ofstream("TivLib.ini", std::ios::binary | std::ios::trunc) << "[CUSTOM]\r\nLANGUAGE=FRENCH\r\n";
  StopLabctl();
  const HINSTANCE self = ::GetModuleHandle(nullptr);
  EXPECT_TRUE(StartLabctl(self, PROGRAM_FOLDER));
  EXPECT_EQ(LabctlLanguageHandle(), nullptr);
  EXPECT_EQ(LabctlModuleState()->m_hCurrentResourceHandle, self);

  fs::rename("TivLib.ini.kept", "TivLib.ini");
  StopLabctl();
  EXPECT_TRUE(StartLabctl(self, PROGRAM_FOLDER));
  ASSERT_NE(LabctlLanguageHandle(), nullptr);
  EXPECT_EQ(LabctlModuleState()->m_hCurrentResourceHandle, LabctlLanguageHandle());
  char path[1024] = {};
  ::GetModuleFileName(LabctlLanguageHandle(), path, sizeof path);
  EXPECT_EQ(fs::path(path).parent_path(), fs::path(PROGRAM_FOLDER).parent_path());
}
