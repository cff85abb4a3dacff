// Range input combos: the range edit takes back changes outside its range, Enter and a
// chosen list entry report the value to the window that holds the combo.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "widgetplus/combos.h"
#include "mainframe_fixture.h"

namespace {

// Holds the combo's container and answers the commands it receives.
class CHolder : public CWnd {
 public:
  // The holder's reply to a report: nonzero accepts the value, 0 refuses it.
  LRESULT answer = 1;
  std::vector<std::pair<WPARAM, LPARAM>> commands;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) {
      // Each command is recorded and answered here without reaching the base class, so the combo
      // sees exactly the answer the test chose.
      commands.emplace_back(wParam, lParam);
      return answer;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

constexpr UINT kComboId = 310;

class InputComboTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    holder_ = std::make_unique<CHolder>();
    ASSERT_TRUE(holder_->CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)::GetStockObject(WHITE_BRUSH)),
                                  "holder", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 60, 60, 360, 240, nullptr,
                                  nullptr));
    // The window between holder and combo. List notifications go to this direct parent, while the
    // combo's reports have to arrive one level higher, at the holder.
    panel_ = std::make_unique<CWnd>();
    ASSERT_TRUE(panel_->Create(AfxRegisterWndClass(0, nullptr, (HBRUSH)::GetStockObject(WHITE_BRUSH)), "panel",
                               WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 360, 240), holder_.get(), 1));
  }
  void TearDown() override {
    // Ending the holder's window ends the panel and combo windows below it, so both objects are
    // released without live windows.
    if (::IsWindow(holder_->GetSafeHwnd())) holder_->DestroyWindow();
    holder_.reset();
    panel_.reset();
    WpTest::TearDown();
  }

  // Types the characters into the edit as WM_CHAR messages.
  static void Keys(CWnd& edit, const char* text) {
    // SendMessage returns after the character is handled, so each one is checked against the range
    // before the next arrives. The BYTE cast keeps characters above 127 from being sign-extended.
    edit.SetFocus();
    for (const char* p = text; *p; ++p) edit.SendMessage(WM_CHAR, (BYTE)*p, 1);
  }
  static CString Text(CWnd& w) {
    CString s;
    w.GetWindowText(s);
    return s;
  }
  static void PressEnter(CComboNumRangeEdit& edit) {
    MSG msg{edit.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0};
    // TRUE means that Enter was consumed, whether the holder accepts or refuses.
    EXPECT_TRUE(edit.PreTranslateMessage(&msg));
  }

  std::unique_ptr<CHolder> holder_;
  std::unique_ptr<CWnd> panel_;
};

struct TypingCase {
  UINT max;
  const char* typed;
  const char* shown;
};

TEST_F(InputComboTest, ChangesOutsideTheRangeAreTakenBack) {
  const TypingCase cases[] = {
      {500, "0", ""},      // 0 is below the minimum
      {500, "501", "50"},  // the 1 would make 501
      {500, "500", "500"},
      {500, "1", "1"},
      {500, "5a", "5"},    // digits only
      {999, "77777", "777"},
  };
  for (const TypingCase& c : cases) {
    // A fresh combo for each case, so no text or undo state carries over.
    CPeriodInputCombo combo;
    ASSERT_TRUE(combo.Create(panel_.get(), CRect(10, 10, 110, 200), kComboId));
    ASSERT_TRUE(combo.IsEditTakenOver());
    // The minimum is 1 in each case. With a maximum of 999, "77777" stops at 777, because the
    // fourth and the fifth digit would both make 7777.
    combo.SetMinMaxValue(1, c.max);
    Keys(combo.GetRangeEdit(), c.typed);
    EXPECT_EQ(Text(combo.GetRangeEdit()), CString(c.shown)) << c.typed;
    combo.DestroyWindow();
  }
}

// Until SetMinMaxValue is called a typed digit is taken back; afterwards the same digit stays.
TEST_F(InputComboTest, NothingCanBeTypedBeforeARangeIsSet) {
  CDateInputCombo combo;
  ASSERT_TRUE(combo.Create(panel_.get(), CRect(10, 10, 110, 200), kComboId));
  Keys(combo.GetRangeEdit(), "5");
  EXPECT_EQ(Text(combo.GetRangeEdit()), CString(""));
  combo.SetMinMaxValue(0, 9);
  Keys(combo.GetRangeEdit(), "5");
  EXPECT_EQ(Text(combo.GetRangeEdit()), CString("5"));
  combo.SetBackColor(RGB(255, 250, 220));  // reaches the range edit too
  combo.SetTextColor(RGB(0, 0, 160));
  EXPECT_EQ(combo.GetRangeEdit().GetBackColor(), RGB(255, 250, 220));
  EXPECT_EQ(combo.GetRangeEdit().GetTextColor(), RGB(0, 0, 160));
}

TEST_F(InputComboTest, ClearingBelowTheMinimumAndUndoStepByStep) {
  CPeriodInputCombo combo;
  ASSERT_TRUE(combo.Create(panel_.get(), CRect(10, 10, 110, 200), kComboId));
  combo.SetMinMaxValue(1, 500);
  CComboNumRangeEdit& edit = combo.GetRangeEdit();
  // Two accepted changes, "5" and then "50"; the undo below goes back by one of them.
  Keys(edit, "50");
  edit.SendMessage(EM_UNDO);  // the last accepted change, not the whole typing run
  EXPECT_EQ(Text(edit), CString("5"));
  Keys(edit, "0");
  edit.SetSel(0, -1);
  // Deleting the whole selection would leave 0, which is below the minimum of 1, so the field
  // returns to 50.
  edit.SendMessage(WM_CHAR, VK_BACK, 1);  // an empty field counts as 0
  EXPECT_EQ(Text(edit), CString("50"));
  edit.SetSel(0, -1);
  // Clearing by message instead of by key goes through the same range check.
  edit.SendMessage(WM_CLEAR);
  EXPECT_EQ(Text(edit), CString("50"));
}

TEST_F(InputComboTest, EnterReportsToTheHolderWhichMayRefuse) {
  CPeriodInputCombo combo;
  ASSERT_TRUE(combo.Create(panel_.get(), CRect(10, 10, 110, 200), kComboId));
  combo.SetMinMaxValue(1, 500);
  CComboNumRangeEdit& edit = combo.GetRangeEdit();
  Keys(edit, "30");

  holder_->answer = 1;
  PressEnter(edit);
  ASSERT_EQ(holder_->commands.size(), 1u);
  // The low word is the combo's id and the high word 0; lParam is the combo's window, not that of
  // its edit.
  EXPECT_EQ(holder_->commands[0].first, MAKEWPARAM(kComboId, 0));
  EXPECT_EQ(holder_->commands[0].second, (LPARAM)combo.GetSafeHwnd());
  EXPECT_EQ(Text(edit), CString("30"));

  // 300 lies within the range, so the edit accepts it; it is the holder that refuses it on Enter.
  Keys(edit, "0");  // 300
  holder_->answer = 0;
  PressEnter(edit);
  EXPECT_EQ(Text(edit), CString("30"));
  EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd());
  // EM_GETSEL returns the start in the low word and the end in the high word. 0 to 2 covers all of
  // "30", so the next key replaces the refused entry.
  DWORD sel = (DWORD)edit.SendMessage(EM_GETSEL);
  EXPECT_EQ(LOWORD(sel), 0);
  EXPECT_EQ(HIWORD(sel), 2);
}

TEST_F(InputComboTest, DateComboRefusalTakesBackTheLastChange) {
  CDateInputCombo combo;
  ASSERT_TRUE(combo.Create(panel_.get(), CRect(10, 10, 110, 200), kComboId));
  combo.SetMinMaxValue(1, 365);
  Keys(combo.GetRangeEdit(), "12");
  holder_->answer = 0;
  PressEnter(combo.GetRangeEdit());
  EXPECT_EQ(holder_->commands.size(), 1u);
  // Only the last accepted change is undone: "12" goes back to "1", not to an empty field.
  EXPECT_EQ(Text(combo.GetRangeEdit()), CString("1"));
}

TEST_F(InputComboTest, ChosenListEntryIsCopiedAndReportedAtOnce) {
  CPeriodInputCombo combo;
  ASSERT_TRUE(combo.Create(panel_.get(), CRect(10, 10, 110, 200), kComboId));
  combo.SetMinMaxValue(1, 500);
  // The list may hold values beyond the range: 1000 is added although the maximum is 500.
  for (const char* s : {"1", "5", "30", "1000"}) combo.AddString(s);
  // Some other text first, so the later 30 can only come from the chosen entry.
  Keys(combo.GetRangeEdit(), "7");

  combo.SetCurSel(2);
  // SetCurSel by itself sends no notification, so the test sends the one a user's choice would
  // cause, to the combo's parent.
  panel_->SendMessage(WM_COMMAND, MAKEWPARAM(kComboId, CBN_SELENDOK), (LPARAM)combo.GetSafeHwnd());
  EXPECT_EQ(Text(combo.GetRangeEdit()), CString("30"));
  ASSERT_EQ(holder_->commands.size(), 1u);
  EXPECT_EQ(holder_->commands[0].first, MAKEWPARAM(kComboId, 0));

  combo.SetCurSel(3);  // beyond the maximum: the copy is taken back, the value reported
  panel_->SendMessage(WM_COMMAND, MAKEWPARAM(kComboId, CBN_SELENDOK), (LPARAM)combo.GetSafeHwnd());
  EXPECT_EQ(Text(combo.GetRangeEdit()), CString("30"));
  // The report is sent even though the edit did not keep the copy, so the holder must not assume
  // that the text equals the chosen entry.
  EXPECT_EQ(holder_->commands.size(), 2u);
}

TEST_F(InputComboTest, PeriodBoxTakesOverOnlyAnAttachedWindow) {
  CPeriodInputComboBox made;
  ASSERT_TRUE(made.Create(panel_.get(), CRect(10, 10, 110, 200), kComboId));
  // Create alone does not take over the edit in this class, unlike in CPeriodInputCombo; the range
  // stays at -1 for both ends and setting it has no effect.
  EXPECT_FALSE(made.IsEditTakenOver());
  made.SetMinMaxValue(1, 500);  // no effect before the take-over
  EXPECT_EQ(made.GetRangeEdit().GetMin(), -1);
  EXPECT_EQ(made.GetRangeEdit().GetMax(), -1);

  // A plain system combo box made without the library, standing in for one that a dialog already
  // holds.
  HWND hExisting = ::CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, 130, 10,
                                    100, 200, panel_->GetSafeHwnd(), (HMENU)(UINT_PTR)(kComboId + 1), nullptr, nullptr);
  ASSERT_NE(hExisting, nullptr);
  CPeriodInputComboBox attached;
  // Attaching to the existing window is what takes over its edit, and from then on the range
  // applies.
  ASSERT_TRUE(attached.SubclassWindow(hExisting));
  ASSERT_TRUE(attached.IsEditTakenOver());
  EXPECT_TRUE(attached.GetRangeEdit().GetStyle() & ES_NUMBER);
  attached.SetMinMaxValue(1, 60);
  Keys(attached.GetRangeEdit(), "61");
  // 6 is within 1 to 60 and stays; the 1 would make 61 and is taken back.
  EXPECT_EQ(Text(attached.GetRangeEdit()), CString("6"));
  PressEnter(attached.GetRangeEdit());
  ASSERT_EQ(holder_->commands.size(), 1u);
  // This class reports Enter as IDOK with lParam 0, where CPeriodInputCombo sends its own id and
  // window.
  EXPECT_EQ(holder_->commands[0].first, (WPARAM)IDOK);
  EXPECT_EQ(holder_->commands[0].second, 0);
  attached.DestroyWindow();
}

TEST_F(InputComboTest, LeadByteKeysAreSwallowed) {
  CPeriodInputCombo combo;
  ASSERT_TRUE(combo.Create(panel_.get(), CRect(10, 10, 110, 200), kComboId));
  // A key-up with code 0xB0 is consumed, while one for an ordinary digit is passed on.
  MSG lead{combo.GetRangeEdit().GetSafeHwnd(), WM_KEYUP, 0xB0, 0};
  EXPECT_TRUE(combo.GetRangeEdit().PreTranslateMessage(&lead));
  MSG digit{combo.GetRangeEdit().GetSafeHwnd(), WM_KEYUP, '5', 0};
  EXPECT_FALSE(combo.GetRangeEdit().PreTranslateMessage(&digit));
}

TEST_F(InputComboTest, Screenshot) {
  CPeriodInputCombo period;
  ASSERT_TRUE(period.Create(panel_.get(), CRect(10, 10, 110, 200), kComboId));
  period.SetMinMaxValue(1, 500);
  for (const char* s : {"1", "5", "15", "30", "60", "120"}) period.AddString(s);
  Keys(period.GetRangeEdit(), "501");  // shows 50
  CDateInputCombo days;
  ASSERT_TRUE(days.Create(panel_.get(), CRect(130, 10, 230, 200), kComboId + 1));
  days.SetMinMaxValue(1, 365);
  Keys(days.GetRangeEdit(), "3650");  // shows 365
  // Shrinks the holder around the two combos, which keeps the pictures small; both screenshots use
  // this size.
  holder_->SetWindowPos(nullptr, 0, 0, 250, 150, SWP_NOMOVE | SWP_NOZORDER);
  Shot(holder_.get(), "input_combos");
  period.ShowDropDown(TRUE);  // the preset periods under the typed value
  Pump();
  // The open list is a window of its own, so the second picture is taken from the screen, over the
  // holder's rectangle.
  CRect area;
  holder_->GetWindowRect(&area);
  // Made first because the file goes there; the path is relative to the working directory.
  std::filesystem::create_directories("screenshots/widgetplus");
  EXPECT_TRUE(platform::test::CaptureScreenToPng("screenshots/widgetplus/input_combos_list.png", &area));
  period.ShowDropDown(FALSE);
  // Opening and closing the list without a choice must leave the typed values as they were.
  EXPECT_EQ(Text(period.GetRangeEdit()), CString("50"));
  EXPECT_EQ(Text(days.GetRangeEdit()), CString("365"));
}

}  // namespace
