// The labelled input controls: the child beside the label, never over it, the choice a
// value selects, and the fonts of label and edit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "conditionbuilder/labelledinputs.h"
#include "conditionbuilder/window.h"
#include "platform/testing/display.h"

namespace labelled_input_tests {

namespace fs = std::filesystem;

class LabelledInputs : public ::testing::Test {
 protected:
  void SetUp() override {
    start_ = fs::current_path();
    fs::current_path(PROGRAM_FOLDER);
    ASSERT_TRUE(InitConditionbuilder());
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 600, 300, nullptr,
                                 nullptr));
    // A wizard window owns the shared font while it exists.
    CRect where(0, 0, 10, 10);
    fs::current_path(start_);
    ASSERT_EQ(wizard_.Create(nullptr, &where, &parent_, nullptr), 1);
    ASSERT_NE(GetConditionbuilderFont(), nullptr);
  }
  void TearDown() override {
    wizard_.DestroyWindow();
    parent_.DestroyWindow();
    platform::test::PumpMessages();
  }
  static CRect ChildRect(CWnd& child, CWnd& owner) {
    CRect r;
    child.GetWindowRect(&r);
    owner.ScreenToClient(&r);
    return r;
  }

  fs::path start_;
  CWnd parent_;
  CConditionbuilder wizard_;
};

constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE;

TEST_F(LabelledInputs, TheEditFillsTheWidthRightOfTheLabel) {
  CInputCtrl input;
  ASSERT_TRUE(input.Create("周期", "20", kStyle, CRect(10, 10, 210, 32), &parent_, 10000));
  input.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetConditionbuilderFont()->GetSafeHandle()));
  const int left = LabelledChildLeft(&input);
  EXPECT_GT(left, 5);
  input.MoveWindow(10, 10, 200, 22);
  EXPECT_EQ(ChildRect(input.m_wndEdit, input), CRect(left, 0, 200, 22));
  EXPECT_EQ(std::string(input.GetValue()), "20");
  // The edit keeps the system font; the label's width is measured in the wizard's.
  EXPECT_NE(reinterpret_cast<HFONT>(input.m_wndEdit.SendMessage(WM_GETFONT)),
            static_cast<HFONT>(GetConditionbuilderFont()->GetSafeHandle()));

  // A label wider than the control leaves the edit no width and is not cut.
  CInputCtrl wide;
  ASSERT_TRUE(wide.Create("一个很长很长很长很长很长的标签", "5", kStyle, CRect(0, 40, 60, 62), &parent_, 10001));
  wide.MoveWindow(0, 40, 60, 22);
  const CRect edit = ChildRect(wide.m_wndEdit, wide);
  EXPECT_EQ(edit.Width(), 0);
  EXPECT_GE(edit.left, LabelledChildLeft(&wide));
  input.DestroyWindow();
  wide.DestroyWindow();
}

TEST_F(LabelledInputs, TheListSelectsTheLaterMatchingValueOrTheFirst) {
  CStringArray choices, values;
  for (const char* c : {"六", "十二", "十二b"}) choices.Add(c);
  for (const char* v : {"6", "12", "12"}) values.Add(v);
  const struct {
    const char* value;
    const char* chosen;
  } cases[] = {{"12", "12"}, {"99", "6"}, {"6", "6"}};
  for (const auto& c : cases) {
    CInputCombo combo;
    ASSERT_TRUE(combo.Create("周期", c.value, choices, values, kStyle, CRect(0, 0, 200, 22), &parent_, 10002));
    combo.MoveWindow(0, 0, 200, 22);
    EXPECT_EQ(std::string(combo.GetValue()), c.chosen) << c.value;
    if (std::string(c.value) == "12") EXPECT_EQ(combo.m_wndList.GetCurSel(), 2);
    EXPECT_EQ(reinterpret_cast<HFONT>(combo.m_wndList.SendMessage(WM_GETFONT)),
              static_cast<HFONT>(GetConditionbuilderFont()->GetSafeHandle()));
    const CRect list = ChildRect(combo.m_wndList, combo);
    EXPECT_EQ(list.left, LabelledChildLeft(&combo));
    combo.DestroyWindow();
  }
  // Without choices the value is empty.
  CInputCombo empty;
  ASSERT_TRUE(empty.Create("x", "1", CStringArray(), CStringArray(), kStyle, CRect(0, 0, 100, 22), &parent_, 10003));
  EXPECT_EQ(std::string(empty.GetValue()), "");
  empty.DestroyWindow();
}

}  // namespace labelled_input_tests
