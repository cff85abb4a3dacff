#pragma once
// For as long as it lives, the current directory is a fresh folder of the running test (by
// process and test name), so that what the test writes through ".\" names reaches no other
// test; the folder is removed at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace stratlabtest {

class OwnFolder {
 public:
  OwnFolder() : saved_(std::filesystem::current_path()) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("stratlab_" + std::to_string(::getpid()) + "_" + (test ? test->name() : "folder"));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  ~OwnFolder() {
    std::filesystem::current_path(saved_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  OwnFolder(const OwnFolder&) = delete;
  OwnFolder& operator=(const OwnFolder&) = delete;

 private:
  std::filesystem::path saved_, dir_;
};

}  // namespace stratlabtest
