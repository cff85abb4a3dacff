// The header band of dialogs.
#include "kittest.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace kittest {
namespace {

// Checks a header band that sits as a child window at the top of a dialog: its limits, its layout
// and its painted pixels. The fixture makes a real dialog with one control for each test. Init
// creates the band and MoveCtrls then makes room for it, while the size limits can be tested on a
// header without a window. Tests that call Init destroy the band before TearDown destroys the
// dialog.
class DialogHeaderTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    ASSERT_TRUE(dialog_.CreateEx(0, nullptr, "dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(100, 100, 400, 300),
                                 nullptr, 0));
    ASSERT_TRUE(control_.Create(nullptr, "control", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &dialog_, 1));
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp has failed, so the window may not exist.
    // Destroying the dialog takes its child control along.
    if (dialog_.GetSafeHwnd()) dialog_.DestroyWindow();
    KitTest::TearDown();
  }
  static CRect PlaceOf(CWnd* wnd) {
    CRect rc;
    wnd->GetWindowRect(&rc);
    wnd->GetParent()->ScreenToClient(&rc);
    return rc;
  }
  CWnd dialog_;
  CWnd control_;
};

TEST_F(DialogHeaderTest, SizesHaveTheirMinimums) {
  CDialogHeader header;
  struct {
    int title, desc, titleOut, descOut;
  } cases[] = {{8, 8, 10, 10}, {12, 9, 12, 10}, {20, 16, 20, 16}};
  for (const auto& c : cases) {
    header.SetFontSizes(c.title, c.desc);
    EXPECT_EQ(header.GetTitleFontSize(), c.titleOut);
    EXPECT_EQ(header.GetDescFontSize(), c.descOut);
  }
  header.SetFontSizes(15, 13);
  const int icon = ::GetSystemMetrics(SM_CYICON);
  header.SetHeaderHeight(20);
  // A height of 20 is raised to the minimum: 1 + 10 + 32 = 43 with a 32-pixel icon, and never
  // below 41. A larger height is kept.
  EXPECT_EQ(header.GetHeaderHeight(), 1 + 10 + std::max(icon, 30));
  header.SetHeaderHeight(200);
  EXPECT_EQ(header.GetHeaderHeight(), 200);
  header.SetIconOffset(1);
  EXPECT_EQ(header.GetIconOffset(), 2);
  header.SetTitleOffset(-4);
  EXPECT_EQ(header.GetTitleOffset(), 2);
  header.SetTextAlign(7);
  EXPECT_EQ(header.GetAlign(), static_cast<UINT>(DIALOG_HEADER_ALIGN_LEFT));
  header.SetTextAlign(DIALOG_HEADER_ALIGN_RIGHT);
  EXPECT_EQ(header.GetAlign(), static_cast<UINT>(DIALOG_HEADER_ALIGN_RIGHT));
}

TEST_F(DialogHeaderTest, TheBandMakesTheDialogTallerAndPushesItsControlsDown) {
  CRect before;
  dialog_.GetWindowRect(&before);
  CDialogHeader header;
  ASSERT_TRUE(header.Init(&dialog_));
  header.MoveCtrls(&dialog_);
  CRect after;
  dialog_.GetWindowRect(&after);
  EXPECT_EQ(after.TopLeft(), before.TopLeft());
  EXPECT_EQ(after.Width(), before.Width());
  EXPECT_EQ(after.Height(), before.Height() + 60);
  CRect client;
  dialog_.GetClientRect(&client);
  // The band is 60 high but starts at -1, so its left, top and right border lines fall outside the
  // client area and only the bottom one can show.
  EXPECT_EQ(PlaceOf(&header), CRect(-1, -1, client.Width() + 1, 59));
  EXPECT_TRUE(header.GetStyle() & WS_BORDER);
  EXPECT_EQ(PlaceOf(&control_), CRect(10, 70, 60, 90));
  header.DestroyWindow();
}

TEST_F(DialogHeaderTest, TextBoxesLeaveRoomForTheImageAndCentreSymmetrically) {
  CDialogHeader header;
  ASSERT_TRUE(header.Init(&dialog_));
  CRect client;
  header.GetClientRect(&client);
  const int icon = ::GetSystemMetrics(SM_CXICON);
  CRect title = header.GetTitleRect();
  // Left margin, icon width and gap: 10 + 32 + 5 = 47 with a 32-pixel icon.
  EXPECT_EQ(title.left, 10 + icon + 5);  // a blank icon keeps its room
  EXPECT_EQ(title.top, 5);
  EXPECT_EQ(title.Height(), 15);
  EXPECT_EQ(title.right, client.right - 1 - 5);
  header.SetBlankIcon(0);
  EXPECT_EQ(header.GetTitleRect().left, 10);
  // A bitmap that fails to load must not reserve room for an image, so the title stays at the
  // margin.
  EXPECT_FALSE(header.SetBitmap(59999, 16, 16, RGB(255, 0, 255)));  // no such bitmap
  EXPECT_EQ(header.GetTitleRect().left, 10);

  header.SetTextAlign(DIALOG_HEADER_ALIGN_CENTER);
  title = header.GetTitleRect();
  EXPECT_EQ(title.left - client.left, client.right - title.right);
  // The offset moves the description inward from the aligned side: 4 to the right when
  // left-aligned, 4 to the left when right-aligned.
  header.SetDescOffset(4);
  EXPECT_EQ(header.GetDescRect().left, title.left);  // centred text is not moved
  header.SetTextAlign(DIALOG_HEADER_ALIGN_LEFT);
  EXPECT_EQ(header.GetDescRect().left, header.GetTitleRect().left + 4);
  EXPECT_EQ(header.GetDescRect().top, header.GetTitleRect().bottom);
  EXPECT_EQ(header.GetDescRect().bottom, client.bottom);
  header.SetTextAlign(DIALOG_HEADER_ALIGN_RIGHT);
  EXPECT_EQ(header.GetDescRect().left, header.GetTitleRect().left - 4);
  header.DestroyWindow();
}

TEST_F(DialogHeaderTest, TheBandIsPaintedInItsBackgroundColour) {
  CDialogHeader header;
  ASSERT_TRUE(header.Init(&dialog_));
  header.SetHeaderData(nullptr, "Title", "A description");
  header.SetBackgroundColor(RGB(10, 200, 30));
  EXPECT_EQ(header.GetDescStr(), "A description");
  platform::test::PumpMessages();  // the taller dialog repaints first
  header.RedrawWindow();
  platform::test::PumpMessages();
  CRect client;
  header.GetClientRect(&client);
  // A spot near the bottom right corner, away from the left-aligned text; ReadPixel is given
  // screen coordinates, hence the conversion.
  CPoint inside(client.right - 4, client.bottom - 6);
  header.ClientToScreen(&inside);
  EXPECT_EQ(platform::test::ReadPixel(inside.x, inside.y), RGB(10, 200, 30));
  // The band's borders lie just outside the dialog's client area, its 3-D frame inside.
  CRect dialogClient;
  dialog_.GetClientRect(&dialogClient);
  // Row 20 lies within the band, which ends at 59. The last client column shows the frame's shadow
  // and the column before it the background, so the frame is one pixel wide here.
  CPoint edge(dialogClient.right - 1, 20);
  dialog_.ClientToScreen(&edge);
  EXPECT_EQ(platform::test::ReadPixel(edge.x, edge.y), ::GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(platform::test::ReadPixel(edge.x - 1, edge.y), RGB(10, 200, 30));

  header.DestroyWindow();
}

}  // namespace
}  // namespace kittest
