// Formatted number edits typed character by character, and the masked date and time
// modes.
#include <memory>

#include "mainframe_fixture.h"

namespace {

class EditNumTest : public wptest::WpTest {
 protected:
  template <class T>
  std::unique_ptr<T> Make(UINT id = 101) {
    auto e = std::make_unique<T>();
    EXPECT_TRUE(e->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 200, 32), Host(), id));
    return e;
  }
  static CString Text(CWnd& w) {
    CString s;
    w.GetWindowText(s);
    return s;
  }
  // Types at the end of the current text.
  static void TypeAtEnd(CEdit* e, const char* text) {
    e->SetFocus();
    Pump();
    int n = e->GetWindowTextLength();
    e->SetSel(n, n);
    platform::test::InjectText(text);
    Pump();
  }
};

TEST_F(EditNumTest, TextRules) {
  EXPECT_EQ(wpnum::InsComma("1234567"), "1,234,567");
  EXPECT_EQ(wpnum::InsComma("-1234"), "-1,234");
  EXPECT_EQ(wpnum::InsComma("-123"), "-123");
  EXPECT_EQ(wpnum::FormatTyped("12345.678", 12, 2, 1), "12,345.67");
  EXPECT_EQ(wpnum::FormatTyped("12345678901", 12, 2, 1), "1,234,567,890");
  struct Nine {
    const char* text;
    int digits, decimals;
    const char* out;
  } nines[] = {{"-1,234.5", 10, 2, "-000123450"}, {"12", 6, 0, "000012"}, {"0.07", 5, 2, "00007"}, {"", 10, 2, ""}};
  for (const Nine& c : nines) EXPECT_EQ(wpnum::NineMode(c.text, c.digits, c.decimals), c.out) << c.text;
  struct Day {
    const char* text;
    int mode;
    bool ok;
  } days[] = {{"2023/02/29", 2, false}, {"2024/02/29", 2, true}, {"2100/02/29", 2, false}, {"2000/02/29", 2, true},
              {"2024/04/31", 2, false}, {"2024/13/__", 2, false}, {"24:00", 3, false},    {"23:59", 3, true},
              {"23:60:00", 4, false},   {"23:59:59", 4, true}};
  for (const Day& c : days) EXPECT_EQ(wpnum::CheckDayTime(c.text, c.mode), c.ok) << c.text;
}

TEST_F(EditNumTest, TypingGroupsThousandsAndLimitsDigits) {
  auto e = Make<CEditNum>();
  e->SetInitNumEdit(12, 2);
  EXPECT_EQ(e->GetLimitText(), 16u);
  TypeAtEnd(e.get(), "1234567");
  EXPECT_EQ(Text(*e), "1,234,567");
  TypeAtEnd(e.get(), "890");
  EXPECT_EQ(Text(*e), "1,234,567,890");
  TypeAtEnd(e.get(), "1");  // an eleventh integer digit is dropped again
  EXPECT_EQ(Text(*e), "1,234,567,890");
  TypeAtEnd(e.get(), ".5.7x9");
  EXPECT_EQ(Text(*e), "1,234,567,890.57");
  CString nine;
  EXPECT_EQ(e->Get9mode(nine), 1);
  EXPECT_EQ(nine, "123456789057");

  auto f = Make<CEditNum>(102);
  f->SetInitNumEdit(8, 0);
  TypeAtEnd(f.get(), "12.3");
  EXPECT_EQ(Text(*f), "123");
  f->SetWindowText("");
  EXPECT_EQ(f->Get9mode(nine), 0);
  EXPECT_EQ(nine, "");
}

TEST_F(EditNumTest, SetTextScalesByDecimals) {
  auto e = Make<CEditNum>();
  struct Case {
    int digits, decimals, negative;
    const char* in;
    const char* shown;
  } cases[] = {{12, 2, 0, "5", "0.05"},      {12, 2, 0, "1234567", "12,345.67"}, {12, 0, 1, "-123", ""},
               {12, 2, 1, "-1234", "-12.34"}, {12, 0, 0, "", ""},               {6, 0, 0, "0", "0"}};
  for (const Case& c : cases) {
    e->SetInitNumEdit(c.digits, c.decimals, c.negative);
    e->SetText(c.in);
    EXPECT_EQ(Text(*e), c.shown) << c.in;
  }
}

TEST_F(EditNumTest, DateMaskTypingPresetsAndRefuses) {
  auto e = Make<CEditNum>();
  e->SetInitNumEdit(2);
  EXPECT_EQ(Text(*e), "____/__/__");
  e->SetFocus();
  Pump();
  e->SetSel(0, 0);
  platform::test::InjectText("20241");
  Pump();
  EXPECT_EQ(Text(*e), "2024/10/__");
  platform::test::InjectText("3");
  Pump();
  EXPECT_EQ(Text(*e), "2024/10/__");

  e->SetInitNumEdit(2);
  e->SetSel(0, 0);
  platform::test::InjectText("20230229");
  Pump();
  EXPECT_EQ(Text(*e), "2023/02/2_");
  CString digits;
  e->GetDayTime(digits);
  EXPECT_EQ(digits, "20230220");

  e->SetInitNumEdit(3);
  e->SetSel(0, 0);
  platform::test::InjectText("24");
  Pump();
  EXPECT_EQ(Text(*e), "2_:__");
  e->SetInitNumEdit(3);
  e->SetSel(0, 0);
  platform::test::InjectText("2359");
  Pump();
  EXPECT_EQ(Text(*e), "23:59");
  platform::test::InjectKeyPress(VK_BACK);
  Pump();
  EXPECT_EQ(Text(*e), "23:5_");
}

TEST_F(EditNumTest, RangedNumberKeepsMaximumWhileTypingAndMinimumOnLeaving) {
  auto e = Make<CEditNumPlus>();
  e->SetMinMaxRange(10, 5000, 0, 1, 0);
  TypeAtEnd(e.get(), "1");
  EXPECT_EQ(Text(*e), "1");  // still typeable towards 10 and above
  TypeAtEnd(e.get(), "5");
  EXPECT_EQ(Text(*e), "15");
  TypeAtEnd(e.get(), "000");
  EXPECT_EQ(Text(*e), "5,000");

  e->SetWindowText("");
  TypeAtEnd(e.get(), "5");
  CEdit other;
  other.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 100, 70), Host(), 999);
  other.SetFocus();
  Pump();
  EXPECT_EQ(Text(*e), "");
  other.DestroyWindow();
}

}  // namespace

namespace {

class ColorEditNumTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    panel_.Create(nullptr, "panel", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), Host(), 321);
  }
  void TearDown() override {
    if (panel_.GetSafeHwnd()) panel_.DestroyWindow();
    WpTest::TearDown();
  }
  static CString Text(CWnd& w) {
    CString s;
    w.GetWindowText(s);
    return s;
  }
  CWnd panel_;
};

TEST_F(ColorEditNumTest, KeepsNegativeSignsAndShowsRawTextWithoutMode) {
  CColorEditNum e;
  ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 32), &panel_, 1));
  e.SetInitNumEdit(12, 0, 1);
  e.SetText("-1234");
  EXPECT_EQ(Text(e), "-1,234");
  e.SetInitNumEdit(12, 2, 0);
  e.SetText("-5");
  EXPECT_EQ(Text(e), "");
  e.SetInitNumEdit(0);  // mode 0: SetText shows the text as given
  e.SetText("abc");
  EXPECT_EQ(Text(e), "abc");
}

TEST_F(ColorEditNumTest, RangedColourEditRaisesToMinimumOnLeavingAndTellsGrandparent) {
  CColorEditNumPlus e;
  ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 32), &panel_, 2));
  e.SetMinMaxRange(10, 500, 0, 1, 0);
  Host()->userMessages.clear();
  Type(&e, "5");
  EXPECT_EQ(Text(e), "5");
  ASSERT_FALSE(Host()->userMessages.empty());
  EXPECT_EQ(Host()->userMessages.back(), std::make_pair((WPARAM)321, (LPARAM)&panel_));
  Type(&e, "99");
  EXPECT_EQ(Text(e), "500");
  e.SetWindowText("7");
  CEdit other;
  other.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 100, 70), &panel_, 999);
  other.SetFocus();
  Pump();
  EXPECT_EQ(Text(e), "10");
  other.DestroyWindow();
}

}  // namespace
