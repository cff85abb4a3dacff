#pragma once
// Shared helpers of the studio's tests: a scratch folder of each test that is the current
// folder (the ".\" settings), with a Spot folder, the message boxes shown, and processes
// started and awaited.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/afxwin.h"
#include "platform/objbase.h"

namespace studio_test {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The texts of the message boxes shown; each answers the next of the answers given (OK when
// none is left).
struct Boxes {
  static std::vector<std::string>& Shown() {
    static std::vector<std::string> shown;
    return shown;
  }
  static std::vector<int>& Answers() {
    static std::vector<int> answers;
    return answers;
  }
  static int Hook(HWND, LPCSTR text, LPCSTR, UINT) {
    Shown().emplace_back(text != nullptr ? text : "");
    if (Answers().empty()) return IDOK;
    const int answer = Answers().front();
    Answers().erase(Answers().begin());
    return answer;
  }
};

class StudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const HRESULT com = ::CoInitialize(nullptr);  // the DOM's classes need COM on the thread
    ASSERT_TRUE(SUCCEEDED(com));
    runFolder_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A short name of the case: the studio's notices carry paths in fields of 260 bytes,
    // which a deep checkout and a long case name would pass.
    char name[24];
    std::snprintf(name, sizeof name, "%016zx",
                  std::hash<std::string>{}(std::string(info->test_suite_name()) + "." + info->name()));
    folder_ = runFolder_ / "studio_work" / name;
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "Spot");
    std::filesystem::current_path(folder_);
    AfxSetMessageBoxHook(&Boxes::Hook);
    Boxes::Shown().clear();
    Boxes::Answers().clear();
  }
  void TearDown() override {
    std::filesystem::current_path(runFolder_);
    AfxSetMessageBoxHook(nullptr);
  }
  // The studio's language resources from the run folder, loaded once for the process.
  void UseStudioResources() {
    static HMODULE resources = ::LoadLibraryA((runFolder_ / "studiores.dll").string().c_str());
    ASSERT_NE(resources, nullptr);
    AfxSetResourceHandle(resources);
  }
  // The delivered object table in the test's Spot folder.
  void CopyDeliveredObjectInfo() {
    std::filesystem::copy_file(runFolder_ / "Spot" / "ObjectInfo.oit", folder_ / "Spot" / "ObjectInfo.oit");
  }
#ifdef OBJECT_INFO_BUILD
  // The object table built from a readable source into the test's folder; the tool takes its
  // key from the program folder it runs in.
  void BuildObjectInfo(const std::string& source) {
    WriteBytes(Path("source.xml"), source);
    const std::string command = "cd \"" + runFolder_.string() + "\" && \"" + OBJECT_INFO_BUILD + "\" --source \"" +
                                Path("source.xml").string() + "\" --out \"" + folder_.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
#endif
  std::filesystem::path Path(const std::string& name) const { return folder_ / name; }
  // The folder with a trailing separator, as the studio's program folder.
  std::string Folder() const { return folder_.string() + "/"; }

  std::filesystem::path runFolder_;
  std::filesystem::path folder_;
};

}  // namespace studio_test
