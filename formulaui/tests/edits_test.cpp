// The number, date and time edit and the masked edit, typed character by character.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formulaui/controls.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace edits_tests {

namespace fs = std::filesystem;

const fs::path g_startDir = fs::current_path();

// A parent that counts the change notices of its edit.
class Parent : public CWnd {
 public:
  int changes = 0;
  Parent() { CreateEx(0, AfxRegisterWndClass(0), "edits", WS_POPUP | WS_VISIBLE, 100, 100, 240, 60, nullptr, nullptr); }
  ~Parent() override { DestroyWindow(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NEDIT_CHANGED) ++changes;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

template <class Edit>
class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(edit_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 220, 34), &parent_, 1));
    edit_.SetFocus();
  }
  void TearDown() override { edit_.DestroyWindow(); }
  // Types the characters at the caret, one message each.
  void Type(const char* chars) {
    for (const char* c = chars; *c; ++c) edit_.SendMessage(WM_CHAR, static_cast<BYTE>(*c), 1);
  }
  void TypeAt(int pos, const char* chars) {
    edit_.SetSel(pos, pos);
    Type(chars);
  }
  std::string Text() {
    CString t;
    edit_.GetWindowText(t);
    return t.GetString();
  }
  void Shot(const char* name) {
    edit_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const fs::path dir = g_startDir / "screenshots" / "formulaui";
    fs::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(parent_.GetSafeHwnd(), (dir / name).string())) << name;
  }
  Parent parent_;
  Edit edit_;
};

using NumberEdit = EditTest<CNEdit>;
using MaskEdit = EditTest<formulaui::CMaskEdit>;

TEST_F(NumberEdit, DigitsAndDecimalsLimitTheText) {
  edit_.SetCommaInsertMode(0);
  edit_.SetInitNumEdit(10, 2);
  EXPECT_EQ(edit_.GetLimitText(), 13u);
  Type("12.34");
  EXPECT_EQ(Text(), "12.34");
  Type("5");
  EXPECT_EQ(Text(), "12.34") << "a third decimal is refused";
  EXPECT_EQ(parent_.changes, 5);
  Type("x-");
  EXPECT_EQ(Text(), "12.34") << "letters, and a minus when none is allowed";
  edit_.SetWindowText("");
  Type("..");
  EXPECT_EQ(Text(), ".") << "a second point is refused";

  CNEdit whole;
  whole.SetInitNumEdit(6, 0);
  ASSERT_TRUE(whole.Create(WS_CHILD, CRect(0, 0, 50, 20), &parent_, 2));
  whole.SetInitNumEdit(6, 0);
  EXPECT_EQ(whole.GetLimitText(), 8u);
  for (const char* c = "1.2345678"; *c; ++c) whole.SendMessage(WM_CHAR, static_cast<BYTE>(*c), 1);
  CString t;
  whole.GetWindowText(t);
  EXPECT_EQ(std::string(t), "123,456") << "no point without decimals; six digits at most";
}

TEST_F(NumberEdit, SetTextPlacesTheDecimals) {
  const struct {
    int minus, comma;
    const char* in;
    const char* out;
  } cases[] = {{0, 0, "123456", "1234.56"}, {0, 1, "123456", "1,234.56"}, {0, 1, "5", "0.05"},
               {1, 1, "-5", "-0.05"},       {0, 1, "-5", ""},             {1, 1, "-1234567", "-12,345.67"},
               {0, 1, "", ""},              {0, 1, "1a2b", "0.12"}};
  for (const auto& c : cases) {
    edit_.SetCommaInsertMode(c.comma);
    edit_.SetInitNumEdit(10, 2, c.minus);
    edit_.SetText(c.in);
    EXPECT_EQ(Text(), c.out) << c.in << " minus " << c.minus;
  }
  edit_.SetText(std::string(101, '1').c_str());
  EXPECT_EQ(Text(), "") << "a text over 100 characters clears";

  edit_.SetInitNumEdit(6, 2, 1);
  edit_.SetText("-12345");
  CString fixed;
  EXPECT_EQ(edit_.Get9mode(fixed), 1);
  EXPECT_EQ(std::string(fixed), "-000123.45");
}

TEST_F(NumberEdit, DatesAreCheckedDigitByDigit) {
  edit_.SetInitNumEdit(CNEdit::kModeDate);
  EXPECT_EQ(Text(), "____/__/__");
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"2024023", "2024/02/__"}, {"20240229", "2024/02/29"}, {"20230229", "2023/02/2_"},
               {"202413", "2024/1_/__"},  {"20240431", "2024/04/3_"}, {"19000229", "1900/02/2_"},
               {"20000229", "2000/02/29"}};
  for (const auto& c : cases) {
    edit_.SetWindowText("____/__/__");
    TypeAt(0, c.typed);
    EXPECT_EQ(Text(), c.shown) << c.typed;
  }
  CString digits;
  edit_.GetDayTime(digits);
  EXPECT_EQ(std::string(digits), "20000229");
  edit_.SetText("20261216");
  EXPECT_EQ(Text(), "2026/12/16");
  edit_.SetSel(5, 10);
  edit_.SendMessage(WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(Text(), "2026/__/__") << "Delete blanks the selection, keeping separators";
  TypeAt(5, "\b");
  EXPECT_EQ(Text(), "202_/__/__") << "backspace steps over the separator";
  edit_.SetSel(3, 3);
  edit_.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(Text(), "2020/__/__") << "Right on a blank puts 0";
}

TEST_F(NumberEdit, TimeModes) {
  const struct {
    int mode;
    const char* typed;
    const char* shown;
  } cases[] = {{CNEdit::kModeTimeHM, "2359", "23:59"},      {CNEdit::kModeTimeHM, "24", "2_:__"},
               {CNEdit::kModeTimeHM, "126", "12:__"},      {CNEdit::kModeTimeHMS, "235959", "23:59:59"},
               {CNEdit::kModeTimeHMS, "10107", "10:10:__"}, {CNEdit::kModeTimeHMS, "1234567", "12:34:56"}};
  for (const auto& c : cases) {
    edit_.SetInitNumEdit(c.mode);
    TypeAt(0, c.typed);
    EXPECT_EQ(Text(), c.shown) << c.typed;
  }
  edit_.SetText("93005");
  EXPECT_EQ(Text(), "09:30:05");
  edit_.SetInitNumEdit(CNEdit::kModeTimeHM);
  edit_.SetText("930");
  EXPECT_EQ(Text(), "09:30");
}

TEST_F(NumberEdit, RangeClampsTheMaximumWhileTypingAndTheMinimumAfter) {
  edit_.SetInitNumEdit(5, 0);
  edit_.SetRange(10, 500, 1);
  Type("4");
  EXPECT_EQ(Text(), "4") << "below the minimum while typing";
  Type("5");
  EXPECT_EQ(Text(), "45");
  Type("0");
  EXPECT_EQ(Text(), "450");
  Type("0");
  EXPECT_EQ(Text(), "500") << "the maximum while typing";
  edit_.SetWindowText("7");
  edit_.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(Text(), "10") << "Enter applies the minimum";
  edit_.SetWindowText("3");
  edit_.SendMessage(WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(Text(), "10") << "so does losing the focus";

  edit_.SetInitNumEdit(8, 2);
  edit_.SetRange(0.5, 99.5, 1);
  edit_.SetWindowText("");
  Type("123");
  EXPECT_EQ(Text(), "99.50");

  edit_.SetInitNumEdit(5, 0);
  edit_.SetRange(0, 0, 1);
  edit_.SetWindowText("");
  Type("12345");
  edit_.SendMessage(WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(Text(), "12,345") << "unset bounds set no limit";
  Shot("nedit.png");
}

TEST_F(MaskEdit, TimeMaskInsertsTheColonAndBoundsTheDigits) {
  edit_.SetMask("00:00", "__:__", "");
  Type("48");
  EXPECT_EQ(Text(), "4") << "48 hours are refused";
  edit_.SetWindowText("");
  Type("47");
  EXPECT_EQ(Text(), "47:") << "the control inserts the colon";
  Type("6");
  EXPECT_EQ(Text(), "47:") << "a 6 as the first minute digit is refused";
  Type("59");
  EXPECT_EQ(Text(), "47:59");
  Type("1");
  EXPECT_EQ(Text(), "47:59") << "beyond the mask";
  EXPECT_EQ(std::string(edit_.m_str), "47:59");
  TypeAt(1, "3");
  EXPECT_EQ(Text(), "43:59") << "a typed character overwrites";
  Shot("maskedit.png");
}

TEST_F(MaskEdit, MaskCharactersAndDates) {
  const struct {
    const char* mask;
    int date;
    const char* typed;
    const char* shown;
  } cases[] = {{"99", 0, "a1 2", "12"},       {"LL", 0, "1aB", "aB"},      {"AA", 0, " x9", "x9"},
               {"??", 0, "1 z", " z"},        {"##", 0, "k3", "k3"},       {"&&", 0, "%!", "%!"},
               {"00/00", 1, "32112", "31/12"}, {"00/00", 1, "4", ""},       {"00/00", 1, "0113", "01/1"},
               {"00/00", 1, "0121", "01/1"}};
  for (const auto& c : cases) {
    edit_.SetMask(c.mask, c.date ? "__/__" : nullptr, nullptr);
    edit_.m_isdate = c.date;
    edit_.SetWindowText("");
    edit_.m_str.Empty();
    Type(c.typed);
    EXPECT_EQ(Text(), c.shown) << c.mask << " " << c.typed;
  }
  edit_.SetMask("99", nullptr, "-");
  edit_.SetWindowText("");
  Type("-1");
  EXPECT_EQ(Text(), "-1") << "extra characters go anywhere";
  edit_.SetMask("", nullptr, nullptr);
  Type("xyz");
  EXPECT_EQ(Text(), "-1xyz") << "an empty mask leaves the control unmasked";
}

TEST_F(MaskEdit, BackspacePutsTheFillBack) {
  edit_.SetMask("00:00", "__:__", "");
  edit_.m_strFill = "00:00";
  Type("1234");
  EXPECT_EQ(Text(), "12:34");
  Type("\b");
  EXPECT_EQ(Text(), "12:30");
  int start = 0, end = 0;
  edit_.GetSel(start, end);
  EXPECT_EQ(start, 4);
  edit_.SetSel(0, 0);
  Type("\b");
  EXPECT_EQ(Text(), "12:30") << "backspace at the start only beeps";
}

}  // namespace edits_tests
