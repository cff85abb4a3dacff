#pragma once
// A test's own working folder, entered for the object's life. CTest runs the cases of one
// program side by side in the same folder, so a case that writes files addressed from the
// working folder (the drawing tools' defaults file) would change what the others read.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

class OwnWorkingFolder {
 public:
  OwnWorkingFolder() : saved_(std::filesystem::current_path()) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("stratlab_own_" + std::to_string(::getpid()) + "_" + (test ? test->name() : "case"));
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }
  ~OwnWorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(saved_, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }
  OwnWorkingFolder(const OwnWorkingFolder&) = delete;
  OwnWorkingFolder& operator=(const OwnWorkingFolder&) = delete;

 private:
  std::filesystem::path saved_;
  std::filesystem::path folder_;
};
