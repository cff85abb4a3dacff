// The tests' application, main frame and temporary program folder.
#include "kittest.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kittest {

IMPLEMENT_DYNAMIC(CTestScreen, CWnd)

namespace {

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("BasekitTest") {}
};

TestApp& App() {
  static TestApp* app = [] {
    auto* a = new TestApp;  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    a->InitApplication();
    return a;
  }();
  return *app;
}

}  // namespace

HINSTANCE TestStrings() {
  static HINSTANCE strings = ::LoadLibrary((ProgramFolder() + "/basekittest.dll").c_str());
  return strings;
}

const std::string& ProgramFolder() {
  static const std::string folder = std::filesystem::current_path().string();
  return folder;
}

void KitTest::SetUp() {
  App();
  dist_ = ProgramFolder();
  ASSERT_NE(TestStrings(), nullptr) << "basekittest.res is missing from the program folder";
  AfxSetResourceHandle(TestStrings());
  char pattern[] = "/tmp/basekit-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  temp_ = pattern;
  ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
}

void KitTest::TearDown() {
  if (frame_) {
    App().m_pMainWnd = nullptr;
    if (::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();  // deletes itself
    frame_ = nullptr;
  }
  AfxSetResourceHandle(nullptr);
  ::SetCurrentDirectory(dist_.c_str());
  std::error_code ignored;
  if (!temp_.empty()) std::filesystem::remove_all(temp_, ignored);
}

void KitTest::SetLanguage(const char* language) {
  if (language == nullptr) {
    std::error_code ignored;
    std::filesystem::remove(temp_ + "/SysFiles/User/launcher.ini", ignored);
    return;
  }
  WriteFile("SysFiles/User/launcher.ini", std::string("[CUSTOM]\r\nLANGUAGE=") + language + "\r\n");
}

void KitTest::WriteFile(const std::string& relative, const std::string& bytes) {
  std::filesystem::path path = std::filesystem::path(temp_) / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string KitTest::ReadFile(const std::string& relative) {
  std::ifstream in(std::filesystem::path(temp_) / relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool KitTest::Exists(const std::string& relative) {
  return std::filesystem::exists(std::filesystem::path(temp_) / relative);
}

CTestMainFrame& KitTest::MainFrame() {
  if (!frame_) {
    frame_ = new CTestMainFrame;
    frame_->ownerScreenClass = RUNTIME_CLASS(CTestScreen);
    frame_->lTradingDate = CalcTradingDate();
    EXPECT_TRUE(frame_->Create(nullptr, "Terminal"));
    App().m_pMainWnd = frame_;
  }
  return *frame_;
}

}  // namespace kittest
