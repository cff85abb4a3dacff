// The process's application object for the framework tests.
#include "afxtest.h"

namespace afxtest {

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
  ON_COMMAND(kAppCommand, &TestApp::OnAppCommand)
  ON_UPDATE_COMMAND_UI(kAppCommand, &TestApp::OnUpdateAppCommand)
END_MESSAGE_MAP()

TestApp& App() {
  static TestApp* app = [] {
    auto* a = new TestApp;  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    a->InitApplication();
    return a;
  }();
  return *app;
}

}  // namespace afxtest
