// Integer and range edits driven by typed characters and focus changes.
#include <memory>

#include "mainframe_fixture.h"

namespace {

using wptest::WpTest;

class NumEditTest : public WpTest {
 protected:
  template <class T>
  std::unique_ptr<T> Make(UINT id = 101, int x = 10) {
    auto e = std::make_unique<T>();
    EXPECT_TRUE(e->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(x, 10, x + 120, 32), Host(), id));
    return e;
  }
  // A second control to move the focus to.
  CEdit& Other() {
    if (!other_.GetSafeHwnd()) other_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 100, 130, 122), Host(), 999);
    return other_;
  }
  static CString Text(CWnd& w) {
    CString s;
    w.GetWindowText(s);
    return s;
  }
  static bool AllSelected(CEdit& e) {
    int a = 0, b = 0;
    e.GetSel(a, b);
    return a == 0 && b == e.GetWindowTextLength() && b > 0;
  }
  void TearDown() override {
    if (other_.GetSafeHwnd()) other_.DestroyWindow();
    WpTest::TearDown();
  }
  CEdit other_;
};

TEST_F(NumEditTest, IntegerRangeTakesAbsoluteValuesAndValidatesTexts) {
  CEditIntNum e;
  e.SetRange(-5, 3);
  int nMax = 0, nMin = 0;
  e.GetRange(nMax, nMin);
  EXPECT_EQ(nMax, 5);
  EXPECT_EQ(nMin, 3);

  struct Case {
    const char* text;
    int code;
  } cases[] = {{"3", 0}, {"5", 0}, {"4", 0}, {"2", 1}, {"6", 1}, {"99999999999", 1},
               {"", 2}, {"12ab", 2}, {"abc", 2}, {"4 ", 2}};
  for (const Case& c : cases) EXPECT_EQ(e.IsValid(CString(c.text)), c.code) << c.text;
}

TEST_F(NumEditTest, IntegerEditDropsNonDigitsAndCorrectsAboveMaximumWhileTyping) {
  auto e = Make<CEditIntNum>();
  Type(e.get(), "1a2-3.");
  EXPECT_EQ(Text(*e), "123");
  EXPECT_EQ(e->GetValue(), 123);

  e->SetWindowText("");
  e->SetRange(0, 100);
  e->Verbose(1);
  Type(e.get(), "12");
  EXPECT_EQ(Text(*e), "12");
  Type(e.get(), "3");
  EXPECT_EQ(Text(*e), "100");
  EXPECT_TRUE(AllSelected(*e));
}

TEST_F(NumEditTest, IntegerEditAppliesMinimumOnlyWhenLeft) {
  auto e = Make<CEditIntNum>();
  e->SetRange(10, 50);
  e->Verbose(1);
  struct Case {
    const char* typed;
    const char* left;
  } cases[] = {{"5", "10"}, {"77", "50"}, {"20", "20"}};
  for (const Case& c : cases) {
    e->SetWindowText("");
    Type(e.get(), c.typed);
    EXPECT_EQ(e->IsValid(), 0) << c.typed;  // typing never tests the minimum
    Other().SetFocus();
    Pump();
    EXPECT_EQ(Text(*e), c.left) << c.typed;
  }
  e->SetWindowText("12ab");
  e->SetFocus();
  Pump();
  EXPECT_EQ(e->IsValid(), 2);
  Other().SetFocus();
  Pump();
  EXPECT_EQ(Text(*e), "10");
}

TEST_F(NumEditTest, EmptyIntegerEditRestoresDefaultAndKeepsFocus) {
  auto e = Make<CEditIntNum>();
  e->SetDefaultText("7");
  EXPECT_EQ(Text(*e), "7");
  e->SetWindowText("");
  e->SetFocus();
  Pump();
  Other().SetFocus();
  Pump();
  EXPECT_EQ(Text(*e), "7");
  EXPECT_EQ(::GetFocus(), e->GetSafeHwnd());

  // Without a default the field may be left empty.
  auto f = Make<CEditIntNum>(102, 200);
  f->SetFocus();
  Pump();
  Other().SetFocus();
  Pump();
  EXPECT_EQ(Text(*f), "");
  EXPECT_EQ(::GetFocus(), Other().GetSafeHwnd());
}

// Multi-digit values above a minimum of 10 or more stay typeable digit by digit.
TEST_F(NumEditTest, RangeEditClampsToMaximumWhileTypingAndMinimumOnLeaving) {
  auto e = Make<CEditNumRange>();
  e->SetMinMaxRange(10, 500);
  Type(e.get(), "1");
  EXPECT_EQ(Text(*e), "1");
  Type(e.get(), "5");
  EXPECT_EQ(Text(*e), "15");
  Type(e.get(), "0");
  EXPECT_EQ(Text(*e), "150");
  Type(e.get(), "0");
  EXPECT_EQ(Text(*e), "500");

  e->SetWindowText("");
  Type(e.get(), "5");
  EXPECT_EQ(Text(*e), "5");
  Other().SetFocus();
  Pump();
  EXPECT_EQ(Text(*e), "10");

  auto f = Make<CEditNumRange>(102, 200);
  f->SetMinMaxRange(1, 50);
  Type(f.get(), "70");
  EXPECT_EQ(Text(*f), "50");
}

TEST_F(NumEditTest, RangeEditWithoutBoundsLimitsNothing) {
  auto e = Make<CEditNumRange>();
  Type(e.get(), "12345");
  EXPECT_EQ(Text(*e), "12345");
  Other().SetFocus();
  Pump();
  EXPECT_EQ(Text(*e), "12345");

  auto v = Make<CVCRangeNumEdit>(102, 200);  // equal bounds: no limit
  Type(v.get(), "987");
  EXPECT_EQ(Text(*v), "987");
  v->SetWindowText("");
  v->SetMinMaxValue(20, 80);
  Type(v.get(), "3");
  EXPECT_EQ(Text(*v), "3");
  Type(v.get(), "5");
  EXPECT_EQ(Text(*v), "35");
  Type(v.get(), "5");
  EXPECT_EQ(Text(*v), "80");
  v->SetWindowText("3");
  Other().SetFocus();
  Pump();
  EXPECT_EQ(Text(*v), "20");
}

TEST_F(NumEditTest, EnterInRangeEditAppliesMinimumAndTellsParent) {
  auto e = Make<CEditNumRange>(123);
  e->SetMinMaxRange(10, 500);
  Type(e.get(), "4");
  MSG msg{e->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0};
  EXPECT_TRUE(static_cast<CWnd*>(e.get())->PreTranslateMessage(&msg));
  EXPECT_EQ(Text(*e), "10");
  ASSERT_FALSE(Host()->commands.empty());
  EXPECT_EQ(Host()->commands.back().first, MAKEWPARAM(123, 0));
  EXPECT_EQ(Host()->commands.back().second, (LPARAM)e->GetSafeHwnd());
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(NumEditTest, DISABLED_PictureOfTheTypedEdits) {
  auto a = Make<CEditIntNum>(101, 10);
  auto b = Make<CEditNumRange>(102, 150);
  auto c = Make<CVCRangeNumEdit>(103, 290);
  b->SetMinMaxRange(10, 500);
  c->SetMinMaxValue(20, 80);
  Type(a.get(), "123");
  Type(b.get(), "999");
  Type(c.get(), "35");
  Shot(Host(), "number_edits");
}

}  // namespace
