#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "formulacore/catalogue.h"
#include "formulaui/manager.h"
#include "platform/afxwin.h"
#include "platform/detail/modules.h"
#include "platform/winmodule.h"
#include "platform/winnls.h"

namespace resources_tests {

namespace fs = std::filesystem;

// A TivLib.ini set to a language (or removed) for one test, in a current folder of the test's
// own: tests of other processes read the test folder's file meanwhile.
class LanguageFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists("TivLib.ini"));
    home_ = fs::current_path().string();
    char pattern[] = "/tmp/formulaui-language-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    fs::copy_file("TivLib.ini", fs::path(folder_) / "TivLib.ini");
    ASSERT_TRUE(::SetCurrentDirectory(folder_.c_str()));
  }
  void TearDown() override {
    ::SetCurrentDirectory(home_.c_str());
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    EXPECT_EQ(CResrcSwitcher::m_nCallCount, 0u);
    EXPECT_EQ(CResrcSwitcher::GetExtResrcInstance(), nullptr);
  }
  std::string home_;
  std::string folder_;
  static void Language(const char* text) {
    if (text == nullptr) {
      fs::remove("TivLib.ini");
      return;
    }
    std::ofstream("TivLib.ini", std::ios::binary) << "[CUSTOM]\r\nLANGUAGE=" << text << "\r\n";
  }
  // The folder of this library: the program folder.
  static std::string LibraryFolder() {
    return fs::path(platform::GetModulePath(::GetModuleHandle("formulaui"))).parent_path().string();
  }
};

TEST(FormulaLanguage, ChoiceByTextInAnyCase) {
  struct Case {
    const char* text;
    int engine;
    const char* library;
  } cases[] = {{"korea", 18, "formulauireskor.dll"},   {"China", 4, "formulauireschs.dll"},
               {"CHINA", 4, "formulauireschs.dll"},    {"english", 9, "formulauireseng.dll"},
               {"Japan", 17, "formulauiresjap.dll"},   {"KOREAN", 18, "formulauireskor.dll"},
               {"chinese", 18, "formulauireskor.dll"}};
  for (const Case& c : cases) {
    const FormulaLanguage language = ChooseFormulaLanguage(c.text);
    EXPECT_EQ(language.engineLanguage, c.engine) << c.text;
    EXPECT_STREQ(language.library, c.library) << c.text;
  }
  // Without a setting the system's primary language decides.
  EXPECT_EQ(FormulaLanguageText("", MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN)), "JAPAN");
  EXPECT_EQ(FormulaLanguageText("", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)), "CHINA");
  EXPECT_EQ(FormulaLanguageText(nullptr, MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN)), "KOREA");
  EXPECT_EQ(FormulaLanguageText("", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)), "ENGLISH");
  EXPECT_EQ(FormulaLanguageText("", 0x040C), "ENGLISH");
  EXPECT_EQ(FormulaLanguageText("korea", MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN)), "korea");
}

// A Japanese system without the file chooses "JAPAN", while the language letter, whose own
// default is "KOREAN", is 'K'.
TEST_F(LanguageFile, NoFileOnAJapaneseSystem) {
  Language(nullptr);
  EXPECT_TRUE(ReadFormulaLanguageSetting().IsEmpty());
  const CString text = FormulaLanguageText(ReadFormulaLanguageSetting(), MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN));
  EXPECT_EQ(ChooseFormulaLanguage(text).engineLanguage, 17);
  EXPECT_EQ(GetFormulaLanguageLetter(), 'K');
  struct Case {
    const char* text;
    char letter;
  } cases[] = {{"ENGLISH", 'E'}, {"china", 'C'}, {"Japan", 'J'}, {"KOREAN", 'K'}, {"KOREA", 'K'}};
  for (const Case& c : cases) {
    Language(c.text);
    EXPECT_EQ(GetFormulaLanguageLetter(), c.letter) << c.text;
  }
}

// The delivered TivLib.ini says CHINA: the start-up made the Chinese library MFC's resource
// handle and put this library on the extension chain under it.
TEST(FormulaLibraryStartup, TheChineseLibraryFromTheProgramFolder) {
  HINSTANCE current = AfxGetResourceHandle();
  ASSERT_NE(current, nullptr);
  const std::string path = platform::GetModulePath(current);
  EXPECT_EQ(fs::path(path).filename().string(), "formulauireschs.res");
  EXPECT_EQ(fs::path(path).parent_path(),
            fs::path(platform::GetModulePath(::GetModuleHandle("formulaui"))).parent_path());
  bool chained = false;
  for (CDynLinkLibrary* p = AfxGetFirstDynLinkLibrary(); p; p = p->m_pNextDLL)
    chained = chained || p->m_hResource == current;
  EXPECT_TRUE(chained);
}

TEST_F(LanguageFile, EachLoadTellsTheEngineItsLanguage) {
  const int before = GetFormulaLanguage();
  Language("English");
  {
    CResrcSwitcher switcher;
    EXPECT_EQ(GetFormulaLanguage(), 9);
    ASSERT_NE(CResrcSwitcher::GetExtResrcInstance(), nullptr);
    EXPECT_EQ(fs::path(platform::GetModulePath(CResrcSwitcher::GetExtResrcInstance())).filename().string(),
              "formulauireseng.res");
    EXPECT_EQ(switcher.LoadString(20006), "Strategy");
    EXPECT_EQ(CFormulaManager::GetFormulaKindString(1), "Indicator");
    EXPECT_TRUE(switcher.LoadString(19999).IsEmpty());
  }
  SetFormulaLanguage(before);
}

// Without the chosen bundle in the program folder nothing is switched; a copy planted in the
// current folder is not loaded.
TEST_F(LanguageFile, WithoutABundleNothingIsSwitched) {
  fs::copy_file(LibraryFolder() + "/formulauireschs.res", "formulauireskor.res", fs::copy_options::overwrite_existing);
  Language("korea");
  HINSTANCE before = AfxGetResourceHandle();
  CResrcSwitcher switcher;
  EXPECT_EQ(CResrcSwitcher::GetExtResrcInstance(), nullptr);
  EXPECT_EQ(switcher.SwitchInstance(), 0);
  EXPECT_EQ(switcher.RestoreInstance(), 0);
  EXPECT_EQ(AfxGetResourceHandle(), before);
  // Loads look where the framework looks by default (here the start-up's Chinese library).
  EXPECT_FALSE(switcher.LoadString(20002).IsEmpty());
}

TEST_F(LanguageFile, NestedSwitchersRestoreTheirHandles) {
  Language("CHINA");
  HINSTANCE before = AfxGetResourceHandle();
  HINSTANCE program = ::GetModuleHandle(nullptr);
  AfxSetResourceHandle(program);  // a handle other than the language library's
  {
    CResrcSwitcher outer;
    HINSTANCE language = CResrcSwitcher::GetExtResrcInstance();
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(CResrcSwitcher::GetAppResrcInstance(), program);
    EXPECT_EQ(outer.SwitchInstance(), 1);
    EXPECT_EQ(AfxGetResourceHandle(), language);
    {
      CResrcSwitcher inner;
      EXPECT_EQ(CResrcSwitcher::m_nCallCount, 2u);
      EXPECT_EQ(CResrcSwitcher::GetAppResrcInstance(), language);
      EXPECT_EQ(inner.SwitchInstance(), 1);
      EXPECT_EQ(inner.RestoreInstance(), 1);
      EXPECT_EQ(AfxGetResourceHandle(), language);
    }
    EXPECT_EQ(CResrcSwitcher::m_nCallCount, 1u);
    EXPECT_EQ(AfxGetResourceHandle(), language);
    EXPECT_EQ(outer.RestoreInstance(), 1);
    EXPECT_EQ(AfxGetResourceHandle(), program);
    EXPECT_EQ(outer.RestoreInstance(), 0);  // not the language library's any more
  }
  EXPECT_EQ(CResrcSwitcher::GetExtResrcInstance(), nullptr);
  bool thrown = false;
  try {
    CResrcSwitcher::GetAppResrcInstance();
  } catch (CException* e) {
    thrown = true;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
  AfxSetResourceHandle(before);
}

}  // namespace resources_tests
