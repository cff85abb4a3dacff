// The tests' program folder: a temporary directory with the Chinese language set and the
// resource library copied from the build's program folder, made before any test runs.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "programfolder.h"

namespace wltest {

namespace {

std::string g_start;
std::string g_temp;

class ProgramFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    g_start = std::filesystem::current_path().string();
    char tmpl[] = "/tmp/wlegacy_tests_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    g_temp = tmpl;
    std::filesystem::create_directories(g_temp + "/SysFiles/User");
    std::ofstream(g_temp + "/SysFiles/User/launcher.ini") << "[CUSTOM]\r\nLANGUAGE=CHINA\r\n";
    std::filesystem::copy_file(g_start + "/kitres.res", g_temp + "/kitres.res");
    ASSERT_EQ(chdir(g_temp.c_str()), 0);
    ASSERT_TRUE(widgetlegacy::InitWidgetLegacy()) << "the resource library must bind";
  }
  void TearDown() override {
    if (!g_start.empty()) (void)chdir(g_start.c_str());
    std::error_code ignored;
    if (!g_temp.empty()) std::filesystem::remove_all(g_temp, ignored);
  }
};

const auto* g_env = ::testing::AddGlobalTestEnvironment(new ProgramFolder);

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("WidgetLegacyTest") {}
};

void EnsureApp() {
  static TestApp* app = [] {
    auto* a = new TestApp;  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    a->InitApplication();
    return a;
  }();
  (void)app;
}

}  // namespace

const std::string& StartDir() { return g_start; }
const std::string& TempDir() { return g_temp; }

Host::Host(int width, int height) {
  CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE)),
           "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, width, height, nullptr, nullptr);
}

Host::~Host() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

std::vector<Received> Host::Of(UINT message) const {
  std::vector<Received> out;
  for (const auto& r : received)
    if (r.message == message) out.push_back(r);
  return out;
}

LRESULT Host::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND || message >= WM_USER) received.push_back({message, wParam, lParam});
  LRESULT result = CWnd::WindowProc(message, wParam, lParam);
  if (message == WM_COMMAND && HIWORD(wParam) == 0 && commandResult) return commandResult;
  return result;
}

void Pump() {
  platform::test::PumpMessages();
  platform::test::PumpMessages();
}

void Drain() {
  MSG m;
  int guard = 0;
  while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && ++guard < 10000)
    if (m.message != WM_QUIT) ::DispatchMessage(&m);
}

void TypeText(const char* ascii) {
  platform::test::InjectText(ascii);
  Pump();
}

void Key(UINT vk) {
  platform::test::InjectKeyPress(vk);
  Pump();
}

void Click(CWnd* wnd, int x, int y) {
  CPoint pt(x, y);
  wnd->ClientToScreen(&pt);
  platform::test::InjectClick(platform::test::Button::Left, pt.x, pt.y);
  Pump();
}

void DoubleClick(CWnd* wnd, int x, int y) {
  CPoint pt(x, y);
  wnd->ClientToScreen(&pt);
  platform::test::InjectClick(platform::test::Button::Left, pt.x, pt.y);
  platform::test::InjectClick(platform::test::Button::Left, pt.x, pt.y);
  Pump();
}

CString TextOf(CWnd* wnd) {
  CString t;
  wnd->GetWindowText(t);
  return t;
}

int CaretOf(CEdit* edit) {
  int a = 0, b = 0;
  edit->GetSel(a, b);
  return b;
}

void Shot(HWND hwnd, const std::string& name) {
  Pump();
  std::string dir = g_start + "/screenshots/widgetlegacy/";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(hwnd, dir + name + ".png")) << name;
}

void ShotArea(const RECT& area, const std::string& name) {
  Pump();
  std::string dir = g_start + "/screenshots/widgetlegacy/";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(dir + name + ".png", &area)) << name;
}

COLORREF ClientPixel(CWnd* wnd, int x, int y) {
  Pump();
  CPoint pt(x, y);
  wnd->ClientToScreen(&pt);
  return platform::test::ReadPixel(pt.x, pt.y);
}

void LegacyTest::SetUp() {
  EnsureApp();
  ::InitCommonControls();
  platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
  platform::test::InjectMouseMove(1900, 1060);
  Drain();
}

void LegacyTest::TearDown() {
  Drain();
  CWnd::DeleteTempMap();
}

}  // namespace wltest
