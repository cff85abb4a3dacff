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

// A string of the terminal's language resources (the tests' bundle).
CString LanguageString(UINT id) {
  char text[1024] = {};
  ::LoadString(TestStrings(), id, text, sizeof(text));
  return CString(text);
}

}  // namespace

BEGIN_MESSAGE_MAP(CTestMainFrame, CFrameWnd)
  ON_MESSAGE(WM_TIV_SHOW_MESSAGE, &CTestMainFrame::OnShowMessage)
  ON_MESSAGE(WM_TIV_MAINFRAME_REQUEST, &CTestMainFrame::OnMainFrameRequest)
  ON_MESSAGE(WM_TIV_OPEN_SCREEN, &CTestMainFrame::OnOpenScreen)
  ON_MESSAGE(WM_TIV_GET_OWNER_SCREEN, &CTestMainFrame::OnGetOwnerScreen)
  ON_MESSAGE(WM_TIV_GET_TRADING_DATE, &CTestMainFrame::OnGetTradingDate)
END_MESSAGE_MAP()

LRESULT CTestMainFrame::OnShowMessage(WPARAM wParam, LPARAM) {
  const auto* info = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
  if (info == nullptr) return 0;
  if (info->nSuppressible == 1 && !bShowMessages) return 0;
  CString text, caption;
  if (info->lpszText)
    text = info->lpszText;
  else if (info->nStringID != 0)
    text = LanguageString(info->nStringID);
  caption = info->lpszCaption ? CString(info->lpszCaption) : LanguageString(60699);
  CWnd* owner = info->pOwner ? info->pOwner : AfxGetMainWnd();
  boxes.push_back({text.GetString(), caption.GetString(), owner ? owner->GetSafeHwnd() : nullptr, info->nStyle});
  return nAnswer;
}

LRESULT CTestMainFrame::OnMainFrameRequest(WPARAM, LPARAM lParam) {
  const auto* request = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
  if (request == nullptr) return 0;
  requesters.push_back(request->hSender);
  if (request->nRequestCode == TIV_REQUEST_OPTION_RCV_WND) return 1;
  if (request->nRequestCode != TIV_REQUEST_OPEN_SCREEN || request->pData == nullptr) return 0;
  const auto* open = static_cast<const OPEN_SCREEN_INFO*>(request->pData);
  if (open->nScreenNo == 257 || open->nScreenNo == 911) return 1;
  if (open->nScreenNo < 64000)
    return AfxGetMainWnd()->SendMessage(WM_TIV_OPEN_SCREEN, open->nScreenNo, reinterpret_cast<LPARAM>(open->pArgData));
  return AfxGetMainWnd()->SendMessage(WM_COMMAND, open->nScreenNo, 0);
}

LRESULT CTestMainFrame::OnOpenScreen(WPARAM wParam, LPARAM lParam) {
  openedScreens.emplace_back(static_cast<UINT>(wParam), reinterpret_cast<void*>(lParam));
  return 0;
}

LRESULT CTestMainFrame::OnGetOwnerScreen(WPARAM wParam, LPARAM) {
  for (CWnd* wnd = reinterpret_cast<CWnd*>(wParam); wnd && wnd->GetSafeHwnd(); wnd = wnd->GetParent())
    if (wnd->IsKindOf(RUNTIME_CLASS(CTestScreen))) return reinterpret_cast<LRESULT>(wnd);
  return 0;
}

LRESULT CTestMainFrame::OnGetTradingDate(WPARAM, LPARAM) {
  if (lTradingDate == 0) lTradingDate = CalcTradingDate();
  return lTradingDate;
}

LRESULT CTestMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) >= 64000) {
    commands.push_back(LOWORD(wParam));
    return 1;
  }
  return CFrameWnd::WindowProc(message, wParam, lParam);
}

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
    EXPECT_TRUE(frame_->Create(nullptr, "Terminal"));
    App().m_pMainWnd = frame_;
  }
  return *frame_;
}

}  // namespace kittest
