#pragma once
// Shared fixture of the base library's tests: one application object, the stand-in main
// frame, and a temporary program folder
// that each test runs in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basekit/basekit.h"
#include "platform/winres.h"
#include "standin_frame.h"

namespace kittest {

// A screen window of the docking library, as far as WM_TIV_GET_OWNER_SCREEN looks for one.
class CTestScreen : public CWnd {
  DECLARE_DYNAMIC(CTestScreen)
};

using testframe::ShownBox;
// The terminal's side of the messages the base library sends; its screens are CTestScreen
// windows and its trading date that of the clock when it is made.
using CTestMainFrame = testframe::CStandInMainFrame;

// Runs each test in a fresh temporary folder as the current directory (the program
// folder as the library sees it) with the tests' string resources installed.
class KitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // [CUSTOM] LANGUAGE of the user settings file; an empty optional removes the file.
  void SetLanguage(const char* language);
  // Writes bytes to a file under the temporary folder, making its folders.
  void WriteFile(const std::string& relative, const std::string& bytes);
  std::string ReadFile(const std::string& relative);
  bool Exists(const std::string& relative);

  // A created, shown main frame, set as the application's main window.
  CTestMainFrame& MainFrame();

  std::string temp_;       // the temporary folder (Linux path)
  std::string dist_;       // the program folder the tests started in
  CTestMainFrame* frame_ = nullptr;
};

// The program folder the test program was started in.
const std::string& ProgramFolder();
// The tests' string bundle, standing in for the terminal's language resource library.
HINSTANCE TestStrings();

}  // namespace kittest
