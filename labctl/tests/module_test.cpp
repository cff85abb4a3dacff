// The library's start-up: the language resource library it loads.
#include <filesystem>
#include <fstream>

#include "labctl_fixture.h"
#include "platform/afxstate.h"

namespace fs = std::filesystem;

// A language whose library is not delivered leaves the module its own resources; the
// delivered setting loads the Chinese library from the program folder.
TEST_F(LabctlTest, AMissingLanguageLibraryKeepsTheModulesResources) {
  // The other setting is read in a folder of this test's own: the program's other tests read
  // the delivered TivLib.ini of the run folder at the same time.
  ASSERT_TRUE(fs::exists("TivLib.ini"));
  const fs::path runFolder = fs::current_path();
  const fs::path own = runFolder / "module_test_language";
  fs::create_directories(own);
  std::ofstream(own / "TivLib.ini", std::ios::binary | std::ios::trunc) << "[CUSTOM]\r\nLANGUAGE=FRENCH\r\n";
  fs::current_path(own);
  LabctlServer().Stop();
  const HINSTANCE self = ::GetModuleHandle(nullptr);
  EXPECT_TRUE(LabctlServer().Start(self, PROGRAM_FOLDER));
  EXPECT_EQ(LabctlServer().LanguageHandle(), nullptr);
  EXPECT_EQ(LabctlModuleState()->m_hCurrentResourceHandle, self);

  fs::current_path(runFolder);
  fs::remove_all(own);
  LabctlServer().Stop();
  EXPECT_TRUE(LabctlServer().Start(self, PROGRAM_FOLDER));
  ASSERT_NE(LabctlServer().LanguageHandle(), nullptr);
  EXPECT_EQ(LabctlModuleState()->m_hCurrentResourceHandle, LabctlServer().LanguageHandle());
  char path[1024] = {};
  ::GetModuleFileName(LabctlServer().LanguageHandle(), path, sizeof path);
  EXPECT_EQ(fs::path(path).parent_path(), fs::path(PROGRAM_FOLDER).parent_path());
}
