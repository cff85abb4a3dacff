// The status-bar control: parts by right edge, texts with their drawing types, simple
// mode and placement along the parent's bottom.
#include <gtest/gtest.h>

#include "platform/commctrl.h"
#include "platform/testing/display.h"

namespace {

// Creates a status bar on a visible parent and checks it through its own messages. The single test
// runs as a sequence, in which later steps rely on the parts and texts set by earlier ones.
// TearDown destroys only the parent, which takes the child bar with it.
class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = CreateWindowEx(0, "Static", "sb", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 200, nullptr, nullptr,
                             nullptr, nullptr);
    sb_ = CreateStatusWindow(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, "就绪", parent_, 9);
    ASSERT_TRUE(sb_);
  }
  void TearDown() override {
    DestroyWindow(parent_);
    platform::test::PumpMessages();
  }
  HWND parent_ = nullptr, sb_ = nullptr;
};

TEST_F(StatusBarTest, PartsTextsAndPlacement) {
  RECT parent, bar;
  GetClientRect(parent_, &parent);
  GetWindowRect(sb_, &bar);
  // Converts both corners from screen to client coordinates, so the bar can be compared with the
  // parent's client area.
  MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&bar), 2);
  EXPECT_EQ(bar.bottom, parent.bottom);
  EXPECT_EQ(bar.right - bar.left, parent.right);
  char buf[64] = {};
  // The length counts bytes: two characters of two bytes each.
  EXPECT_EQ(LOWORD(SendMessage(sb_, SB_GETTEXT, 0, reinterpret_cast<LPARAM>(buf))), 4);
  EXPECT_STREQ(buf, "就绪");

  // An edge of -1 runs the last part to the bar's right end, which r2 confirms below.
  int edges[] = {100, 200, -1};
  EXPECT_TRUE(SendMessage(sb_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
  int got[3] = {};
  EXPECT_EQ(SendMessage(sb_, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(got)), 3);
  EXPECT_EQ(got[1], 200);
  RECT r1{}, r2{};
  SendMessage(sb_, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&r1));
  SendMessage(sb_, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&r2));
  EXPECT_EQ(r1.right, 200);
  EXPECT_GT(r1.left, 100);
  EXPECT_EQ(r2.right, parent.right);

  // wParam carries the part index in its low byte and the drawing type in the bits above.
  EXPECT_TRUE(SendMessage(sb_, SB_SETTEXT, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>("连接")));
  DWORD info = static_cast<DWORD>(SendMessage(sb_, SB_GETTEXTLENGTH, 1, 0));
  EXPECT_EQ(LOWORD(info), 4);
  EXPECT_EQ(HIWORD(info), static_cast<WORD>(SBT_POPOUT));
  EXPECT_FALSE(SendMessage(sb_, SB_SETTEXT, 7, reinterpret_cast<LPARAM>("x"))) << "no such part";

  SendMessage(sb_, SB_SIMPLE, TRUE, 0);
  EXPECT_TRUE(SendMessage(sb_, SB_ISSIMPLE, 0, 0));
  SendMessage(sb_, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&r1));
  EXPECT_EQ(r1.right, parent.right) << "one part across";
  // The grip answers as the parent's sizing corner.
  RECT wr;
  GetWindowRect(sb_, &wr);
  // Three pixels in from the corner lies on the grip.
  EXPECT_EQ(SendMessage(sb_, WM_NCHITTEST, 0, MAKELPARAM(wr.right - 3, wr.bottom - 3)), HTBOTTOMRIGHT);
}

}  // namespace
