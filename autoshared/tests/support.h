#pragma once
// Shared helpers of the library's tests: a scratch folder below the test's run folder, the
// cipher's settings under the test seed, and the message boxes shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "autoshared/autoshared.h"
#include "platform/objbase.h"

namespace autoshared_test {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string SourceFixture(const char* name) { return std::string(TEST_SOURCE_DIR) + "/tests/fixtures/" + name; }

// The texts of the message boxes shown since the last Clear; every box answers OK.
struct Boxes {
  static std::vector<std::string>& Shown() {
    static std::vector<std::string> shown;
    return shown;
  }
  static int Hook(HWND, LPCSTR text, LPCSTR, UINT) {
    Shown().emplace_back(text != nullptr ? text : "");
    return IDOK;
  }
  static void Install() {
    AfxSetMessageBoxHook(&Hook);
    Shown().clear();
  }
};

// A fresh scratch folder for each test, and the automation key under seed 77 (the committed
// fixtures' seed) with the delivered bit permutation.
class AutosharedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const HRESULT com = ::CoInitialize(nullptr);  // the DOM's classes need COM on the thread
    ASSERT_TRUE(SUCCEEDED(com));
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::current_path() / "autoshared_work" / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "Spot");
    WriteBytes(Path("keys.ini"), "[TextCipher]\r\nSeed=20041\r\nBitPermutation=5,3,7,1,6,0,4,2\r\n[AutomationCipher]\r\nSeed=77\r\n");
    ASSERT_TRUE(autoshared::UseCipherSettings(Path("keys.ini").c_str()));
    Boxes::Install();
  }
  void TearDown() override { autoshared::UseCipherSettings(nullptr); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  // A committed fixture, copied into the scratch folder.
  std::string Fixture(const char* name) const {
    const std::string copy = Path(std::string("fixture.") + name);
    if (!std::filesystem::exists(copy)) WriteBytes(copy, ReadBytes(SourceFixture(name)));
    return copy;
  }
  // The folder with a trailing separator, as the library's folder arguments take it.
  std::string Folder() const { return folder_.string() + "/"; }

  static IXMLDOMDocument2Ptr Parse(const std::string& text) {
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    VARIANT_BOOL ok = VARIANT_FALSE;
    platform::xml::LoadXmlCodePageText(document, text, &ok);
    EXPECT_EQ(ok, VARIANT_TRUE) << text;
    return document;
  }
  static std::string Xml(IXMLDOMNode* node) {
    std::string text;
    platform::xml::GetXmlCodePageText(node, &text);
    return text;
  }

  std::filesystem::path folder_;
};

}  // namespace autoshared_test
