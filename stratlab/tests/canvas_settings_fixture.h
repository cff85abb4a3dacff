/*
 * Gives each test a private working directory, so that the relative paths of the settings files
 * resolve inside it, and puts the process back afterwards. SetUp records the old directory and two
 * legacykit globals before the test body can change them, and TearDown restores all three. The
 * static helpers act on the current directory, so they depend on SetUp having run.
 */
#pragma once
// Runs a test in a folder of its own, where .\TivCanvas.ini and .\EarlyBird.ini are
// written and read back as text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "legacykit.h"

namespace canvastests {

namespace fs = std::filesystem;

class SettingsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = fs::current_path();
    // The process id and the test name together keep test processes that run at the same time
    // apart.
    dir_ = fs::temp_directory_path() / ("stratlab_canvas_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
    savedUsage_ = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage;
    savedProcess_ = legacykit::TIV_AFX_DATA::GetData().nProcessMode;
  }
  void TearDown() override {
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = savedUsage_;
    legacykit::TIV_AFX_DATA::GetData().nProcessMode = savedProcess_;
    // The process leaves the folder before it is deleted, or it would be standing in a removed
    // directory.
    fs::current_path(saved_);
    fs::remove_all(dir_);
  }

  static void WriteSettings(const std::string& keys, const char* name = "TivCanvas.ini",
                            const char* section = "CANVAS_PROPERTY") {
    // Opening the stream truncates the file, so a second call replaces the first one's keys. The
    // temporary closes at the end of the statement, which puts the text on disk before anything
    // reads it.
    std::ofstream(name) << "[" << section << "]\n" << keys;
  }
  static std::string SettingsText() {
    std::ifstream in("TivCanvas.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The value of a key of [CANVAS_PROPERTY], or nothing when the key is not there.
  static std::optional<std::string> Key(const std::string& key) {
    std::istringstream lines(SettingsText());
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
      // The file is read in binary, so a CR before the line feed is still there and would spoil
      // the comparisons.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] == '[') {
        inSection = line == "[CANVAS_PROPERTY]";
        continue;
      }
      const size_t eq = line.find('=');
      // The split is at the first '=', so a value may contain more of them. The first matching
      // line wins.
      if (inSection && eq != std::string::npos && line.substr(0, eq) == key) return line.substr(eq + 1);
    }
    return std::nullopt;
  }
  // Counts lines with '=' in the whole file, whatever their section.
  static int KeyCount() {
    std::istringstream lines(SettingsText());
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) n += line.find('=') != std::string::npos;
    return n;
  }

  fs::path saved_, dir_;
  int savedUsage_ = 0, savedProcess_ = 0;
};

}  // namespace canvastests
