// The toolkit tests' application, host window and helpers.
#include "xttest.h"

#include <filesystem>

namespace xttest {

namespace {

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("ToolkitTest") {}
};

// Builds the application on the first call and returns the same object afterwards, so each test's
// SetUp can call it.
TestApp& App() {
  static TestApp* app = [] {
    auto* a = new TestApp;  // lives as long as the process
    // Runs after the application object is constructed, because the framework's start-up fills in
    // that object's fields.
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    a->InitApplication();
    return a;
  }();
  return *app;
}

}  // namespace

Host::Host(int width, int height, DWORD extraStyle) {
  CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE)),
           "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | extraStyle, 100, 100, width, height, nullptr, nullptr);
}

Host::~Host() {
  // Destroyed here, while the Host part still exists, so that messages sent during destruction can
  // still be recorded. The check covers a window that is already gone.
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

std::vector<Received> Host::Of(UINT message) const {
  std::vector<Received> out;
  for (const auto& r : received)
    if (r.message == message) out.push_back(r);
  return out;
}

LRESULT Host::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Recorded before the base class handles it. Only the raw lParam is kept, so a pointer in it,
  // such as the NMHDR of WM_NOTIFY, must not be followed later.
  if (message == WM_COMMAND || message == WM_NOTIFY || message >= WM_USER) received.push_back({message, wParam, lParam});
  return CWnd::WindowProc(message, wParam, lParam);
}

void Pump() {
  platform::test::PumpMessages();
  platform::test::PumpMessages();
}

void Drain() {
  MSG m;
  // Ends the loop even if handlers keep posting new messages. WM_QUIT is removed but not
  // dispatched.
  int guard = 0;
  while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && ++guard < 10000)
    if (m.message != WM_QUIT) ::DispatchMessage(&m);
}

CPoint ScreenPoint(CWnd* wnd, int x, int y) {
  CPoint pt(x, y);
  wnd->ClientToScreen(&pt);
  return pt;
}

void Click(CWnd* wnd, int x, int y) {
  CPoint pt = ScreenPoint(wnd, x, y);
  platform::test::InjectClick(platform::test::Button::Left, pt.x, pt.y);
  Pump();
}

void MoveMouse(CWnd* wnd, int x, int y) {
  CPoint pt = ScreenPoint(wnd, x, y);
  platform::test::InjectMouseMove(pt.x, pt.y);
  Pump();
}

namespace {
std::string Dir() {
  std::filesystem::create_directories("screenshots/toolkits");
  return "screenshots/toolkits/";
}
}  // namespace

void Shot(HWND hwnd, const std::string& name) {
  Pump();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(hwnd, Dir() + name + ".png")) << name;
}

void ShotArea(const RECT& area, const std::string& name) {
  Pump();
  EXPECT_TRUE(platform::test::CaptureScreenToPng(Dir() + name + ".png", &area)) << name;
}

COLORREF ClientPixel(CWnd* wnd, int x, int y) {
  // Lets waiting paint messages run first, since the pixel is read from the screen and not from
  // the window.
  Pump();
  CPoint pt = ScreenPoint(wnd, x, y);
  return platform::test::ReadPixel(pt.x, pt.y);
}

void ToolkitTest::SetUp() {
  App();
  ::InitCommonControls();
  platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
  // Parks the mouse far from a default Host, which covers (100, 100) to (700, 500), so no control
  // starts out hovered; Drain then clears what is still queued.
  platform::test::InjectMouseMove(1900, 1060);
  Drain();
}

void ToolkitTest::TearDown() {
  Drain();
  // Frees the temporary CWnd objects that the framework makes for foreign handles, which it
  // normally deletes at idle time.
  CWnd::DeleteTempMap();
}

}  // namespace xttest
