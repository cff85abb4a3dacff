// CXTFlatEdit: a flat shadow frame at rest, the highlight frame with the focus.
#include "xttest.h"

namespace {

using namespace xttest;

class FlatEditTest : public ToolkitTest {};

TEST_F(FlatEditTest, FrameFollowsFocus) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  Host host;
  CXTFlatEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(20, 20, 120, 40), &host, 5));
  edit.SetWindowText("12");
  CButton other;
  ASSERT_TRUE(other.Create("x", WS_CHILD | WS_VISIBLE, CRect(300, 20, 340, 40), &host, 6));
  other.SetFocus();
  MoveMouse(&host, 400, 300);
  Pump();
  edit.UpdateWindow();
  EXPECT_EQ(edit.GetDrawState(), 0);
  EXPECT_EQ(ClientPixel(&edit, 0, 8), aux.clr3DShadow);

  edit.SetFocus();
  Pump();
  edit.UpdateWindow();
  EXPECT_EQ(edit.GetDrawState(), 1);
  EXPECT_EQ(ClientPixel(&edit, 0, 8), aux.clrHighlight);

  // The system look again: no frame of its own over the border.
  edit.DisableFlatLook(TRUE);
  EXPECT_FALSE(edit.IsFlat());
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, "12");
}

}  // namespace
