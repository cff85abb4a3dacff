// CXTFlatComboBox: flat at rest, raised under the mouse or with the focus, sunken while
// its list is open; completion of typed text from the list.
#include "platform/clock.h"
#include "xttest.h"

namespace {

using namespace xttest;

class FlatComboTest : public ToolkitTest {
 protected:
  static void Fill(CComboBox& combo) {
    for (const char* s : {"SHFE", "DCE", "CZCE", "CFFEX", "上期所"}) combo.AddString(s);
  }
};

TEST_F(FlatComboTest, StateFollowsMouseFocusAndList) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  platform::ManualClock clock;
  Host host;
  CXTFlatComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(20, 20, 160, 200), &host, 5));
  Fill(combo);
  combo.SetCurSel(0);
  CButton other;
  ASSERT_TRUE(other.Create("x", WS_CHILD | WS_VISIBLE, CRect(300, 20, 340, 40), &host, 6));
  other.SetFocus();
  MoveMouse(&host, 400, 300);
  EXPECT_EQ(combo.GetDrawState(), 0);
  EXPECT_EQ(ClientPixel(&combo, 0, 8), aux.clr3DShadow);

  MoveMouse(&combo, 30, 8);
  EXPECT_EQ(combo.GetDrawState(), 1);
  EXPECT_EQ(ClientPixel(&combo, 0, 8), aux.clrHighlight);

  // The mouse leaves: flat again (the timer notices).
  MoveMouse(&host, 400, 300);
  EXPECT_EQ(combo.GetDrawState(), 1) << "until the timer looks";
  clock.AdvanceMs(60);
  Pump();
  EXPECT_EQ(combo.GetDrawState(), 0);

  combo.SetFocus();
  Pump();
  EXPECT_EQ(combo.GetDrawState(), 1) << "the focus raises it too";

  combo.ShowDropDown(TRUE);
  Pump();
  EXPECT_EQ(combo.GetDrawState(), 2);
  combo.ShowDropDown(FALSE);
  Pump();
  EXPECT_EQ(combo.GetDrawState(), 1);

  other.SetFocus();
  Pump();
  EXPECT_EQ(combo.GetDrawState(), 0);

  // The system look comes back on request.
  combo.DisableFlatLook(TRUE);
  EXPECT_FALSE(combo.IsFlat());
}

TEST_F(FlatComboTest, CompletesTypedTextFromTheList) {
  Host host;
  CXTFlatComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL, CRect(20, 20, 160, 200), &host, 7));
  Fill(combo);
  combo.EnableAutoCompletion();
  CWnd* edit = combo.GetDlgItem(1001);
  ASSERT_NE(edit, nullptr);
  edit->SetFocus();
  for (char c : std::string("CF")) edit->SendMessage(WM_CHAR, static_cast<WPARAM>(c), 1);
  CString text;
  combo.GetWindowText(text);
  EXPECT_EQ(text, CString("CFFEX"));
  DWORD sel = combo.GetEditSel();
  EXPECT_EQ(LOWORD(sel), 2);
  EXPECT_EQ(HIWORD(sel), 5);
  // Deleting the completed part is not undone by a new completion.
  edit->SendMessage(WM_CHAR, VK_BACK, 1);
  combo.GetWindowText(text);
  EXPECT_EQ(text, CString("CF"));
  // Without the option nothing is completed.
  combo.EnableAutoCompletion(FALSE);
  combo.SetWindowText("");
  edit->SendMessage(WM_CHAR, 'D', 1);
  combo.GetWindowText(text);
  EXPECT_EQ(text, CString("D"));
}

TEST_F(FlatComboTest, ScreenshotOfItsStates) {
  Host host(560, 260);
  CXTFlatComboBox combos[4];
  const char* labels[] = {"flat", "hover", "focus", "disabled"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(combos[i].Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL,
                                 CRect(10 + i * 135, 20, 135 + i * 135, 200), &host, 20 + i));
    Fill(combos[i]);
    combos[i].SetCurSel(i);
  }
  combos[3].EnableWindow(FALSE);
  CXTFlatComboBox open;
  ASSERT_TRUE(open.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL, CRect(10, 70, 180, 240), &host, 30));
  Fill(open);
  open.SetCurSel(4);
  combos[2].SetFocus();
  MoveMouse(&combos[1], 30, 8);
  Pump();
  Shot(host.GetSafeHwnd(), "flatcombo_states");
  // On the screen: the flat and disabled ones framed in the shadow colour, the hovered and the
  // focused one in the highlight colour with a raised drop button; the disabled field grey and
  // its arrow grey, the others' arrows in the text colour.
  const CXTAuxData& aux = CXTAuxData::GetData();
  auto button = [](CXTFlatComboBox& combo) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    combo.GetComboBoxInfo(&info);
    CRect client;
    combo.GetClientRect(&client);
    CRect r = info.rcButton;
    r.right = client.right - 1, r.top = client.top + 1, r.bottom = client.bottom - 1;
    return r;
  };
  auto arrowInk = [&](CXTFlatComboBox& combo, COLORREF colour) {
    const CRect r = button(combo);
    int n = 0;
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
      for (int x = r.left + 1; x < r.right - 1; ++x) n += ClientPixel(&combo, x, y) == colour;
    return n;
  };
  const struct {
    int state;
    COLORREF frame, buttonEdge, field, arrow;
  } looks[] = {{0, aux.clr3DShadow, aux.clr3DFace, aux.clrWindow, aux.clrBtnText},
               {1, aux.clrHighlight, aux.clr3DHilight, aux.clrWindow, aux.clrBtnText},
               {1, aux.clrHighlight, aux.clr3DHilight, aux.clrWindow, aux.clrBtnText},
               {0, aux.clr3DShadow, aux.clr3DFace, aux.clr3DFace, aux.clrGrayText}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(labels[i]);
    EXPECT_EQ(combos[i].GetDrawState(), looks[i].state);
    EXPECT_EQ(ClientPixel(&combos[i], 0, 8), looks[i].frame);
    EXPECT_EQ(ClientPixel(&combos[i], 1, 8), looks[i].field) << "the ring inside the frame";
    const CRect b = button(combos[i]);
    EXPECT_EQ(ClientPixel(&combos[i], b.left, b.top + b.Height() / 2), looks[i].buttonEdge);
    EXPECT_EQ(arrowInk(combos[i], looks[i].arrow), 9) << "the arrow's three rows";
  }
  open.ShowDropDown(TRUE);
  Pump();
  CRect wr;
  host.GetWindowRect(&wr);
  ShotArea(wr, "flatcombo_open");
  // Open: the button pressed in, its arrow a pixel lower and to the right.
  EXPECT_EQ(open.GetDrawState(), 2);
  const CRect b = button(open);
  EXPECT_EQ(ClientPixel(&open, b.left, b.top + b.Height() / 2), aux.clr3DShadow);
  EXPECT_EQ(ClientPixel(&open, b.right - 1, b.top + b.Height() / 2), aux.clr3DHilight);
  EXPECT_EQ(arrowInk(open, aux.clrBtnText), 9);
  open.ShowDropDown(FALSE);
}

}  // namespace
