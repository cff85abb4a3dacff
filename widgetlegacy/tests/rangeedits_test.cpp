// Combos with a range-limited edit and the integer edits with a range.
#include <memory>

#include "programfolder.h"

namespace {

using namespace wltest;

// The windows nest as host_, panel_, combo_ and the combo's own edit child, so the tests read from
// host_ what the combo sends two levels up. The range is 1 to 400.
class RangeComboTest : public LegacyTest {
 protected:
  void SetUp() override {
    LegacyTest::SetUp();
    host_ = std::make_unique<Host>();
    // The combo sits in a panel, so that its grandparent is the recording host.
    panel_.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), host_.get(), 77);
    ASSERT_TRUE(combo_.Create(&panel_, CRect(10, 10, 160, 200), 42));
    combo_.SetMinMaxValue(1, 400);
    for (const char* s : {"5", "60", "120"}) combo_.AddString(s);
  }
  // Windows go from the inside out, because combo_ and panel_ are plain members that still exist
  // when host_ is reset.
  void TearDown() override {
    combo_.DestroyWindow();
    panel_.DestroyWindow();
    host_.reset();
    LegacyTest::TearDown();
  }
  CEdit& Edit() { return combo_.GetEdit(); }
  std::unique_ptr<Host> host_;
  CWnd panel_;
  CPeriodInputCombo combo_;
};

TEST_F(RangeComboTest, OutOfRangeChangesAreTakenBack) {
  ASSERT_TRUE(::IsWindow(Edit().GetSafeHwnd())) << "the edit child is taken over at creation";
  EXPECT_TRUE(Edit().GetStyle() & ES_NUMBER);
  Edit().SetFocus();
  TypeText("40");
  EXPECT_EQ(TextOf(&Edit()), CString("40"));
  TypeText("1");
  EXPECT_EQ(TextOf(&Edit()), CString("40")) << "401 takes back the last digit only";
  Edit().SetWindowText("5");
  // Setting the text leaves the caret at the start, where backspace has nothing to delete.
  // Position 1 puts it behind the "5", so the key empties the text and the edit has to bring the
  // digit back.
  Edit().SetSel(1, 1);
  Key(VK_BACK);
  EXPECT_EQ(TextOf(&Edit()), CString("5")) << "below the minimum: the deletion is taken back";
  TypeText("a");
  EXPECT_EQ(TextOf(&Edit()).SpanIncluding("0123456789"), TextOf(&Edit())) << "letters cannot be typed";
}

TEST_F(RangeComboTest, EnterConfirmsTowardsTheGrandparent) {
  Edit().SetFocus();
  TypeText("7");
  TypeText("0");
  // Cleared after the typing, so that the commands read below come from Enter. The reply must be
  // set before the key, since it decides whether the text stays: a zero takes "70" one change back
  // to "7", not to empty.
  host_->received.clear();
  host_->commandResult = 0;  // not handled: the last change is undone
  Key(VK_RETURN);
  auto cmds = host_->Of(WM_COMMAND);
  ASSERT_FALSE(cmds.empty());
  EXPECT_EQ(LOWORD(cmds.back().wParam), 42);
  EXPECT_EQ(HIWORD(cmds.back().wParam), 0);
  EXPECT_EQ(reinterpret_cast<HWND>(cmds.back().lParam), combo_.GetSafeHwnd());
  EXPECT_EQ(TextOf(&Edit()), CString("7")) << "the last change is undone";
  int a = 0, b = 0;
  Edit().GetSel(a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, TextOf(&Edit()).GetLength()) << "the text is left selected";
}

TEST_F(RangeComboTest, ChoosingAnEntryConfirmsIt) {
  host_->received.clear();
  host_->commandResult = 1;
  // SetCurSel sends no notification of its own, so the next line plays the combo's part and
  // reports CBN_SELENDOK to its parent. Entry 1 is "60" in the order added; sorted as text the
  // list would run "120", "5", "60" and give "5".
  combo_.SetCurSel(1);
  panel_.SendMessage(WM_COMMAND, MAKEWPARAM(42, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo_.GetSafeHwnd()));
  Pump();
  EXPECT_EQ(TextOf(&Edit()), CString("60"));
  bool confirmed = false;
  for (const auto& r : host_->Of(WM_COMMAND))
    if (LOWORD(r.wParam) == 42 && HIWORD(r.wParam) == 0) confirmed = true;
  EXPECT_TRUE(confirmed);
}

TEST_F(LegacyTest, RangeEditWithoutRangeUndoesEverything) {
  Host host;
  CEditCombo combo;
  ASSERT_TRUE(combo.Create(&host, CRect(10, 10, 160, 200), 3));
  combo.GetEdit().SetFocus();
  // No SetMinMaxValue call comes first, so even a single digit is refused. A combo of this kind
  // needs its range before it can take input.
  TypeText("1");
  EXPECT_EQ(TextOf(&combo.GetEdit()), CString(""));
}

TEST_F(LegacyTest, PeriodInputComboBoxSendsOk) {
  Host host;
  CWnd panel;
  panel.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &host, 9);
  CPeriodInputComboBox combo;
  ASSERT_TRUE(combo.Create(&panel, CRect(10, 10, 160, 200), 4));
  combo.SetMinMaxValue(1, 60);
  combo.GetEdit().SetFocus();
  Key(VK_RETURN);
  auto cmds = host.Of(WM_COMMAND);
  ASSERT_FALSE(cmds.empty());
  EXPECT_EQ(cmds.back().wParam, static_cast<WPARAM>(IDOK));
  EXPECT_EQ(cmds.back().lParam, 0);
  combo.DestroyWindow();
}

// ---- Integer edits ---------------------------------------------------------------------

class IntEditTest : public LegacyTest {
 protected:
  void SetUp() override {
    LegacyTest::SetUp();
    host_ = std::make_unique<Host>();
    other_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 60, 110, 84), host_.get(), 2);
  }
  void TearDown() override {
    other_.DestroyWindow();
    host_.reset();
    LegacyTest::TearDown();
  }
  template <class E>
  void Make(E& edit) {
    // A failed assertion here leaves only Make; the calling test runs on.
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 34), host_.get(), 1));
  }
  std::unique_ptr<Host> host_;
  CEdit other_;
};

TEST_F(IntEditTest, RangeAndValues) {
  CIntNumEdit edit;
  Make(edit);
  int mx = 0, mn = -1;
  edit.GetRange(mx, mn);
  EXPECT_EQ(mx, 10000000);
  EXPECT_EQ(mn, 0);
  edit.SetRange(-5, 3);
  edit.GetRange(mx, mn);
  EXPECT_EQ(mx, 5) << "absolute values, the larger first";
  EXPECT_EQ(mn, 3);

  // The range is now 3 to 5. Code 0 accepts, 1 reports a number above the maximum and 2 a text
  // that is no number. "9x" gives 1 rather than 2, so the leading digits are measured before the
  // stray letter counts. Wherever the code is not 0, the value is 0.
  struct Case {
    const char* text;
    int valid;
    int value;
  } cases[] = {{"", 2, 0}, {"4", 0, 4}, {"2", 0, 2}, {"9", 1, 0}, {"4x", 2, 0}, {"9x", 1, 0}};
  for (const auto& c : cases) {
    edit.SetWindowText(c.text);
    EXPECT_EQ(edit.IsValid(), c.valid) << c.text << " (the minimum is not tested here)";
    EXPECT_EQ(edit.GetValue(), c.value) << c.text;
  }
  EXPECT_EQ(edit.IsValid(CString("2")), 1) << "the text form tests the minimum";
  edit.SetFocus();
  edit.SetWindowText("");
  TypeText("-7");
  EXPECT_EQ(TextOf(&edit), CString("7")) << "only digits";
  edit.DestroyWindow();
}

TEST_F(IntEditTest, StrictRangeEditCorrectsAndKeepsTheFocus) {
  CNumRangeEdit edit;
  Make(edit);
  edit.SetMinMaxRange(10, 1);
  EXPECT_EQ(TextOf(&edit), CString("1")) << "the default text is the minimum";
  edit.SetFocus();
  // Selecting everything makes the typed digits replace the "1". The first "9" lies within 1 to
  // 10; the second makes 99 and brings the correction.
  edit.SetSel(0, -1);
  TypeText("99");
  EXPECT_EQ(TextOf(&edit), CString("10")) << "above the maximum the text becomes the maximum";
  edit.SetWindowText("0");
  other_.SetFocus();
  Pump();
  EXPECT_EQ(TextOf(&edit), CString("1"));
  EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd()) << "the edit keeps the focus";

  edit.SetWindowText("");
  host_->received.clear();
  Key(VK_RETURN);
  EXPECT_EQ(TextOf(&edit), CString("1"));
  auto cmds = host_->Of(WM_COMMAND);
  ASSERT_FALSE(cmds.empty());
  EXPECT_EQ(cmds.back().wParam, MAKEWPARAM(1, 0));
  edit.DestroyWindow();
}

TEST_F(IntEditTest, SecondFormLetsTheFocusGo) {
  CIntNumEdit2 edit;
  Make(edit);
  edit.SetDefaultText("15");
  edit.SetWindowText("");
  edit.SetFocus();
  // Losing the focus is what fills the empty text with the default. Unlike the strict range edit,
  // this one does not take the focus back.
  other_.SetFocus();
  Pump();
  EXPECT_EQ(TextOf(&edit), CString("15"));
  EXPECT_EQ(::GetFocus(), other_.GetSafeHwnd());
  edit.DestroyWindow();
}

}  // namespace
