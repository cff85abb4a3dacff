/*
 * Gives the page tests a visible host window for a page, and helpers that copy pictures, capture
 * windows and inject clicks. SetUp creates the host after the base fixture is ready, and TearDown
 * destroys it before the base is taken down. Pictures and screenshots are located from the folder
 * remembered at program start, while relative paths follow the current folder.
 */
#include "bars/settings/pages/pages_fixture.h"

#include <filesystem>

#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace pagetest {

namespace fs = std::filesystem;

namespace {
// Set during static initialization, before a test can change the current folder; read later, it
// could name the test's own folder.
const fs::path g_programDir = fs::current_path();
}

PageHost::PageHost() {
  CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1)), "pages", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20,
           PageTest::PageRect().Width() + 20, PageTest::PageRect().Height() + 20, nullptr, nullptr);
}

PageHost::~PageHost() { DestroyWindow(); }

void PageTest::SetUp() {
  MainFrameTest::SetUp();
  if (HasFatalFailure()) return;
  host_ = std::make_unique<PageHost>();
  platform::test::PumpMessages();
}

void PageTest::TearDown() {
  host_.reset();
  MainFrameTest::TearDown();
}

void PageTest::CopyDeliveredPictures() {
  fs::create_directories("SysFiles/Default/Image");
  for (const auto& entry : fs::directory_iterator(g_programDir / "SysFiles/Default/Image"))
    fs::copy_file(entry.path(), fs::path("SysFiles/Default/Image") / entry.path().filename(),
                  fs::copy_options::overwrite_existing);
}

void PageTest::Shot(HWND hWnd, const std::string& name) {
  platform::test::PumpMessages();
  const fs::path dir = g_programDir / "screenshots/terminal/bars/settings";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / (name + ".png")).string())) << name;
}

void PageTest::ClickAt(CWnd* pWnd, CPoint ptClient) {
  pWnd->ClientToScreen(&ptClient);
  platform::test::InjectClick(platform::test::Button::Left, ptClient.x, ptClient.y);
  platform::test::PumpMessages();
}

}  // namespace pagetest
