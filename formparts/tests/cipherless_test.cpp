// Without the cipher's settings file nothing is written in the clear and nothing throws.
// The cipher reads its settings once per process from the folder of the base library, so
// the checks run in a process of their own (a death test) that loads a copy of the library
// from a folder without settings.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "basekit/cipher.h"
#include "formtest.h"

namespace {

using formparts::CXMLDocMan;

#define CHECK_OR_EXIT(condition)                              \
  do {                                                        \
    if (!(condition)) {                                       \
      std::fprintf(stderr, "check failed: %s\n", #condition); \
      std::_Exit(1);                                          \
    }                                                         \
  } while (0)

void RunWithoutTheCipher(const std::string& folder) {
  CHECK_OR_EXIT(::SetCurrentDirectory(folder.c_str()));
  CHECK_OR_EXIT(SUCCEEDED(::CoInitialize(nullptr)));
  bool threw = false;
  try {
    char byte = 'x';
    CZMCLibrary().Encryption(&byte, 1, 1);
  } catch (CException* e) {
    e->Delete();
    threw = true;
  }
  CHECK_OR_EXIT(threw);  // the settings are out of reach indeed

  const std::string old = "the screen as it was";
  formtest::WriteBytes(folder + "/old.qsf", old);
  IXMLDOMDocument2Ptr document;
  CHECK_OR_EXIT(SUCCEEDED(document.CreateInstance(CLSID_DOMDocument)));
  document->Putasync(VARIANT_FALSE);
  CHECK_OR_EXIT(document->loadXML(_bstr_t("<Form FormName=\"secret\"/>")) == VARIANT_TRUE);
  CHECK_OR_EXIT(CXMLDocMan::SaveEncryptXML(document, (folder + "/new.qsf").c_str()) == 0);
  CHECK_OR_EXIT(!std::filesystem::exists(folder + "/new.qsf"));
  CHECK_OR_EXIT(CXMLDocMan::SaveEncryptXML(document, (folder + "/old.qsf").c_str()) == 0);
  CHECK_OR_EXIT(formtest::ReadBytes(folder + "/old.qsf") == old);
  CHECK_OR_EXIT(CXMLDocMan::ReadDecryptXML(document, formtest::FixturePath("form.qsf").c_str()) == 0);

  formtest::CTestForm form;
  form.LoadForm(formtest::FixturePath("form.qsf").c_str());
  CHECK_OR_EXIT(form.GetLoadError().Find("cipher") >= 0);
  CHECK_OR_EXIT(form.Count() == 0);
  form.SaveForm((folder + "/form.qsf").c_str());
  CHECK_OR_EXIT(!std::filesystem::exists(folder + "/form.qsf"));
  std::fprintf(stderr, "all checks passed\n");
  std::_Exit(0);
}

constexpr char kFolderVariable[] = "FORMPARTS_CIPHERLESS_FOLDER";

TEST(CipherlessTest, NothingIsWrittenInTheClearAndNothingThrows) {
  // The death test runs this body again in a new process, which finds the folder made here.
  std::string folder;
  const bool child = std::getenv(kFolderVariable) != nullptr;
  if (child) {
    folder = std::getenv(kFolderVariable);
  } else {
    folder = (std::filesystem::temp_directory_path() / "formparts-nocipher-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    HMODULE basekit = ::GetModuleHandle("basekit");
    char library[4096] = {};
    ASSERT_GT(::GetModuleFileName(basekit, library, sizeof(library)), 0u);
    // The base library itself is copied (its folder is where it reads its settings); the
    // libraries beside it are linked, so that the loader finds them there first as well.
    const std::filesystem::path libraries = std::filesystem::path(library).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(libraries)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("lib", 0) != 0 || entry.path().extension() != ".so" || name == "libbasekit.so") continue;
      std::filesystem::create_symlink(entry.path(), folder + "/" + name);
    }
    std::filesystem::copy_file(library, folder + "/libbasekit.so");
    ::setenv(kFolderVariable, folder.c_str(), 1);
    ::setenv("LD_LIBRARY_PATH", folder.c_str(), 1);
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunWithoutTheCipher(folder), ::testing::ExitedWithCode(0), "all checks passed");
  if (!child) {
    ::unsetenv(kFolderVariable);
    ::unsetenv("LD_LIBRARY_PATH");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
}

}  // namespace
