// The masked edit with its own flat border and stripped characters.
#include <gtest/gtest.h>

#include "mainframe_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "widgetplus/edits.h"

namespace {

class BaseMaskEditTest : public wptest::WpTest {};

TEST_F(BaseMaskEditTest, ClientEdgeDrawsTheFlatBorder) {
  wptest::CHostWnd* host = Host(300, 120);
  CBaseMaskEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 130, 34), host, 120));
  EXPECT_EQ(edit.GetBorderFlag(), 0);
  edit.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  EXPECT_EQ(edit.GetBorderFlag(), 1);
  edit.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  Pump();
  CRect rc;
  edit.GetWindowRect(&rc);
  EXPECT_EQ(platform::test::ReadPixel(rc.left, rc.top), RGB(0x4D, 0x4D, 0x4D));
  EXPECT_EQ(platform::test::ReadPixel(rc.right - 1, rc.bottom - 1), RGB(255, 255, 255));
  EXPECT_EQ(platform::test::ReadPixel(rc.left + 1, rc.top + 1), RGB(0xC4, 0xC4, 0xC4));
  Shot(host, "basemaskedit_border");
  edit.ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  EXPECT_EQ(edit.GetBorderFlag(), 0);

  CBaseMaskEdit bordered;
  ASSERT_TRUE(bordered.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 50, 130, 74), host, 121));
  EXPECT_EQ(bordered.GetBorderFlag(), 1);
  edit.DestroyWindow();
  bordered.DestroyWindow();
}

TEST_F(BaseMaskEditTest, StrippedCharactersNeverStay) {
  wptest::CHostWnd* host = Host(300, 120);
  CBaseMaskEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 130, 34), host, 122));
  edit.SetEditMask("&&&&&&", "______");
  edit.SetMaskChar('x');
  EXPECT_STREQ(edit.GetStripList(), "x");
  Type(&edit, "axbx");
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text.Find('x'), -1) << (LPCSTR)text;
  EXPECT_EQ(text.Left(2), CString("ab")) << (LPCSTR)text;
  edit.DestroyWindow();
}

}  // namespace
