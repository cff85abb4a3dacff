// CXTRegistryManager: values under the application's registry key, or in its profile
// file before it has one; a key of the manager's own; removing entries and sections.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "xttest.h"

namespace {

using namespace xttest;

// Gives each test a fresh temporary directory that is both the current directory and the home of
// the registry file, so values written by one test do not show up in the next.
class RegistryTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // mkdtemp replaces the X's in place, so this has to be a writable array; afterwards it holds
    // the name of the directory made.
    char pattern[] = "/tmp/toolkitreg-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    temp_ = pattern;
    const char* old = getenv("PLATFORM_REGISTRY");
    // An unset variable is kept as an empty string, which TearDown turns back into unsetenv.
    oldRegistry_ = old ? old : "";
    setenv("PLATFORM_REGISTRY", (temp_ + "/registry.ini").c_str(), 1);
    // Must be read before the directory changes, as TearDown returns there before it deletes
    // temp_.
    dist_ = std::filesystem::current_path().string();
    ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
    app_ = AfxGetApp();
    savedKey_ = app_->m_pszRegistryKey;
    savedProfile_ = app_->m_pszProfileName;
  }
  void TearDown() override {
    // The application object outlives every test, so the pointers to this test's literals are
    // taken out of it again.
    app_->m_pszRegistryKey = savedKey_;
    app_->m_pszProfileName = savedProfile_;
    ::SetCurrentDirectory(dist_.c_str());
    if (oldRegistry_.empty())
      unsetenv("PLATFORM_REGISTRY");
    else
      setenv("PLATFORM_REGISTRY", oldRegistry_.c_str(), 1);
    std::error_code ignored;
    // The overload with an error code does not throw when the removal fails.
    std::filesystem::remove_all(temp_, ignored);
    ToolkitTest::TearDown();
  }
  std::string temp_, dist_, oldRegistry_;
  CWinApp* app_ = nullptr;
  LPCSTR savedKey_ = nullptr;
  LPCSTR savedProfile_ = nullptr;
};

TEST_F(RegistryTest, ColumnWidthsUnderTheApplicationKey) {
  app_->m_pszRegistryKey = "Brevanto";
  app_->m_pszProfileName = "Terminal";
  CXTRegistryManager reg;
  const char* section = "G_Header_Info\\quote-H_INFO";
  // The result is unsigned, so the default of -1 comes back as 4294967295.
  EXPECT_EQ(reg.GetProfileInt(section, "Header_Count", -1), static_cast<UINT>(-1));
  ASSERT_TRUE(reg.WriteProfileInt(section, "Header_Count", 2));
  ASSERT_TRUE(reg.WriteProfileInt(section, "HeaderSize_0", 80));
  ASSERT_TRUE(reg.WriteProfileInt(section, "HeaderSize_1", 65));
  // The application reads the same values through its own profile.
  EXPECT_EQ(app_->GetProfileInt(section, "HeaderSize_1", 0), 65u);
  EXPECT_EQ(reg.GetProfileInt(section, "Header_Count", 0), 2u);
  ASSERT_TRUE(reg.WriteProfileString(section, "Name", "行情"));
  EXPECT_EQ(reg.GetProfileString(section, "Name"), CString("行情"));
  // The zero in the middle shows that the data goes by its length and is not cut like a string.
  BYTE bytes[] = {1, 2, 0, 255};
  ASSERT_TRUE(reg.WriteProfileBinary(section, "Raw", bytes, sizeof bytes));
  BYTE* back = nullptr;
  UINT n = 0;
  ASSERT_TRUE(reg.GetProfileBinary(section, "Raw", &back, &n));
  ASSERT_EQ(n, 4u);
  EXPECT_EQ(back[3], 255);
  // The manager allocates the buffer and the caller frees it with delete[].
  delete[] back;
  ASSERT_TRUE(reg.DeleteProfileValue(section, "HeaderSize_0"));
  EXPECT_EQ(reg.GetProfileInt(section, "HeaderSize_0", 7), 7u);
  // A null value name removes the whole section: Header_Count was 2 until here and now reads as
  // the default, 9.
  ASSERT_TRUE(reg.DeleteProfileValue(section, nullptr));
  EXPECT_EQ(reg.GetProfileInt(section, "Header_Count", 9), 9u);
  EXPECT_FALSE(std::filesystem::exists(temp_ + "/Terminal")) << "no profile file while there is a key";
}

TEST_F(RegistryTest, ProfileFileBeforeTheApplicationHasAKey) {
  app_->m_pszRegistryKey = nullptr;
  // The leading dot makes the path relative to the current directory, so the file appears in
  // temp_.
  app_->m_pszProfileName = ".\\toolkit-profile.ini";
  CXTRegistryManager reg;
  ASSERT_TRUE(reg.WriteProfileInt("splt\\init_v", "pos", 120));
  EXPECT_EQ(reg.GetProfileInt("splt\\init_v", "pos", 0), 120u);
  BYTE bytes[] = {0xAB, 0x01};
  ASSERT_TRUE(reg.WriteProfileBinary("data", "raw", bytes, 2));
  BYTE* back = nullptr;
  UINT n = 0;
  ASSERT_TRUE(reg.GetProfileBinary("data", "raw", &back, &n));
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(back[0], 0xAB);
  delete[] back;
  EXPECT_TRUE(std::filesystem::exists(temp_ + "/toolkit-profile.ini"));

  // A key of the manager's own wins over the application's file.
  reg.SetRegistryKey("Brevanto", "Studio");
  // The default 0, not the file's 120, shows that the lookup does not fall back to the profile
  // file.
  EXPECT_EQ(reg.GetProfileInt("splt\\init_v", "pos", 0), 0u);
  ASSERT_TRUE(reg.WriteProfileInt("splt\\init_v", "pos", 5));
  EXPECT_EQ(reg.GetProfileInt("splt\\init_v", "pos", 0), 5u);
  // A manager without a key of its own still reads 120: SetRegistryKey changed only reg, and the 5
  // did not reach the file.
  CXTRegistryManager plain;
  EXPECT_EQ(plain.GetProfileInt("splt\\init_v", "pos", 0), 120u);
}

}  // namespace
