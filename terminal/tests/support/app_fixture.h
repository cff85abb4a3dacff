#pragma once
// Test helpers of the application and main-frame tests: a temporary program folder as the
// current directory, the test application object and a stand-in launcher window.
#include <string>

#include "core/app/application.h"

namespace termtest {

// A fresh temporary folder as the current directory, with the language set to Chinese,
// the resource bundle and the cipher settings copied from the program folder; the
// previous directory and the registry file come back at the end.
class TempProgramFolder {
 public:
  TempProgramFolder();
  ~TempProgramFolder();
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& content) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string start_;
  std::string path_;
  std::string oldRegistry_;
  bool hadRegistry_ = false;
};

// The process's application object: a CTivMain_ChinaApp made on first use when no other
// application object exists.
CWinApp* EnsureApp();

// A top-level window of the launcher's class that records the messages it gets and goes
// away on WM_CLOSE.
class FakeLauncherWindow {
 public:
  FakeLauncherWindow();
  ~FakeLauncherWindow();
  HWND Handle() const { return hwnd_; }
  int Count(UINT message) const;
  static void Reset();

 private:
  HWND hwnd_ = nullptr;
};

}  // namespace termtest
