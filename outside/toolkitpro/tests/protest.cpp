// The current edition tests' application and host window.
#include "protest.h"

namespace protest {

namespace {
class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("ToolkitProTest") {}
};
TestApp& App() {
  // The static runs the set-up once, on first use, and later calls get the same object. MFC has to
  // be initialised before a window is created.
  static TestApp* app = [] {
    auto* a = new TestApp;  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    a->InitApplication();
    return a;
  }();
  return *app;
}
}  // namespace

Host::Host(int x, int y, int width, int height) {
  CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE)), "host",
           WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width, height, nullptr, nullptr);
}

Host::~Host() {
  // A test may have destroyed the window already, so the handle is checked first.
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

std::vector<Received> Host::Of(UINT message) const {
  std::vector<Received> out;
  for (const auto& r : received)
    if (r.message == message) out.push_back(r);
  return out;
}

LRESULT Host::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The message is recorded before the base class handles it, and the record grows until a test
  // clears it.
  if (message == WM_COMMAND || message == WM_NOTIFY || message >= WM_USER) received.push_back({message, wParam, lParam});
  return CWnd::WindowProc(message, wParam, lParam);
}

void Pump() {
  platform::test::PumpMessages();
  // The second pass handles whatever the first one left queued.
  platform::test::PumpMessages();
}

void Click(CWnd* wnd, int x, int y) {
  CPoint pt(x, y);
  // Injected clicks take screen coordinates, while callers pass client ones.
  wnd->ClientToScreen(&pt);
  platform::test::InjectClick(platform::test::Button::Left, pt.x, pt.y);
  Pump();
}

void ProTest::SetUp() {
  App();
  ::InitCommonControls();
  platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
  // The pointer is parked away from the default host, which covers 100 to 700 across and 100 to
  // 500 down.
  platform::test::InjectMouseMove(1900, 1060);
  MSG m;
  // Messages left by an earlier test are drained here; a WM_QUIT is removed without being
  // dispatched.
  while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
    if (m.message != WM_QUIT) ::DispatchMessage(&m);
}

void ProTest::TearDown() {
  // Pending messages are handled before the temporary CWnd wrappers are deleted.
  Pump();
  CWnd::DeleteTempMap();
}

}  // namespace protest
