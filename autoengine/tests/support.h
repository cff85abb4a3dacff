#pragma once
// Shared helpers of the engine's tests: a scratch folder of each test that is the current
// folder and the module folder (with the delivered stylesheet in its Spot folder), and the
// message boxes shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "autoengine/strategylist.h"
#include "autoshared/autoshared.h"
#include "platform/afxwin.h"
#include "platform/objbase.h"

namespace autoengine_test {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The texts of the message boxes shown since the test began; every box answers OK.
struct Boxes {
  static std::vector<std::string>& Shown() {
    static std::vector<std::string> shown;
    return shown;
  }
  static int Hook(HWND, LPCSTR text, LPCSTR, UINT) {
    Shown().emplace_back(text != nullptr ? text : "");
    return IDOK;
  }
};

class AutoengineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const HRESULT com = ::CoInitialize(nullptr);  // the DOM's classes need COM on the thread
    ASSERT_TRUE(SUCCEEDED(com));
    runFolder_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = runFolder_ / "autoengine_work" / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "Spot");
    std::filesystem::copy_file(runFolder_ / "Spot" / "BaseForm.xsl", folder_ / "Spot" / "BaseForm.xsl");
    std::filesystem::current_path(folder_);
    CSpotFileManager::SetModulePath(Folder().c_str());
    AfxSetMessageBoxHook(&Boxes::Hook);
    Boxes::Shown().clear();
  }
  void TearDown() override {
    std::filesystem::current_path(runFolder_);
    AfxSetMessageBoxHook(nullptr);
  }

  std::filesystem::path Path(const std::string& name) const { return folder_ / name; }
  // The folder with a trailing separator, as the module folder is kept.
  std::string Folder() const { return folder_.string() + "/"; }

  std::filesystem::path runFolder_;
  std::filesystem::path folder_;
};

}  // namespace autoengine_test
