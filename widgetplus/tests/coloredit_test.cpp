// The coloured edit window: spin steps, layout, tips, forwarded notifications, hidden text,
// the number wrappers and the account edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basekit/convert.h"
#include "platform/testing/display.h"
#include "widgetplus/edits.h"
#include "mainframe_fixture.h"
#include "platform/testing/capture.h"
#include "dialogbundle.h"

namespace {

// One recorded message with its parameters unchanged, so that a test can unpack ids, codes and
// handles itself.
struct Msg {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Parent that records what its children tell it.
class CRecordHost : public CWnd {
 public:
  // Kept in order of arrival, which lets a test index the first and the last notification. It also
  // collects what is sent while a child is being created, so tests that count from a certain point
  // clear it first.
  std::vector<Msg> seen;
  // Returns copies, so the result stays valid when more messages arrive and seen grows.
  std::vector<Msg> Of(UINT message) const {
    std::vector<Msg> out;
    for (const Msg& m : seen)
      if (m.message == message) out.push_back(m);
    return out;
  }

 protected:
  // Records first and then passes the message on, so the default handling still takes place. Other
  // messages are left out to keep the record short.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND || message == WM_TIV_SPIN_CHANGED || message == WM_VSCROLL)
      seen.push_back({message, wParam, lParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Gives each test a visible popup parent that records notifications, and creates the edits under
// test as its children. Make creates and registers a control, Type and ClickSpin drive it with
// input, and Text and ChildRect read back the result. The fixture owns both the parent and the
// controls.
class ColorEditWndTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    parent_ = new CRecordHost;
    parent_->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, (HBRUSH)::GetStockObject(WHITE_BRUSH)), "edits",
                    WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 60, 60, 420, 200, nullptr, nullptr);
  }
  void TearDown() override {
    // Order matters: the child windows are destroyed first, then their C++ objects are deleted,
    // and the parent goes last. IsWindow skips controls that a test has already destroyed; their
    // objects are still in owned_ and are deleted here.
    for (CWnd* w : owned_)
      if (::IsWindow(w->GetSafeHwnd())) w->DestroyWindow();
    for (CWnd* w : owned_) delete w;
    owned_.clear();
    if (::IsWindow(parent_->GetSafeHwnd())) parent_->DestroyWindow();
    delete parent_;
    WpTest::TearDown();
  }
  // The position is given as origin and size and turned into a rectangle. A nonzero spin asks for
  // the spin button, and a style of -1 asks for right alignment, while other values are added to
  // the inner edit's style.
  template <class T>
  T* Make(int x, int y, int cx, int cy, UINT id, int spin, int style = 0) {
    T* w = new T;
    // Registered before Create, so the object is freed even if creation fails.
    owned_.push_back(w);
    EXPECT_TRUE(w->Create(parent_, CRect(x, y, x + cx, y + cy), id, spin, style));
    Pump();
    return w;
  }
  static CString Text(CColorEditWnd* w) {
    CString s;
    w->GetWindowTextA(s);
    return s;
  }
  // GetWindowRect answers in screen coordinates; they are converted to the parent's client area so
  // that expected rectangles do not depend on where the parent stands.
  static CRect ChildRect(CWnd* parent, CWnd* child) {
    CRect rc;
    child->GetWindowRect(&rc);
    parent->ScreenToClient(&rc);
    return rc;
  }
  // Aims a quarter of the height in from the top or the bottom, well inside one arrow: in a 22
  // pixel spin that is 5 pixels from the edge. The ASSERT leaves only this helper, so the calling
  // test runs on after a missing spin.
  void ClickSpin(CColorEditWnd* w, bool upper) {
    CSpinButton* spin = w->GetSpinCtrl();
    ASSERT_NE(spin, nullptr);
    CRect rc;
    spin->GetWindowRect(&rc);
    int y = upper ? rc.top + rc.Height() / 4 : rc.bottom - rc.Height() / 4;
    platform::test::InjectClick(platform::test::Button::Left, rc.left + rc.Width() / 2, y);
    Pump();
  }

  CRecordHost* parent_ = nullptr;
  std::vector<CWnd*> owned_;
};

// One call of StepText and its result. With decimals -1 the text's own places count, so "12.35"
// steps to "12.36"; with 2 the result has two places whatever was typed, so "12.3" steps to
// "12.31".
struct StepCase {
  const char* text;
  int direction, step, minimum, maximum, decimals;
  const char* expected;
};

TEST(ColorEditStep, StepsToMultiplesInTheEditsDecimals) {
  const StepCase cases[] = {
      {"12", 1, 5, 1, 100, -1, "15"},
      {"12", -1, 5, 1, 100, -1, "10"},
      {"10", -1, 5, 1, 100, -1, "5"},
      {"", 1, 5, 1, 100, -1, "5"},           // empty counts as 0, rounded up to the step
      {"", 1, 1, 3, 100, -1, "3"},           // then raised to the minimum
      {"1", -1, 1, 1, 100, -1, "1"},         // never below the minimum
      {"99", 1, 5, 1, 100, -1, "100"},
      {"100", 1, 1, 1, 100, -1, "100"},
      {"1,250", 1, 50, 1, 5000, -1, "1300"},  // commas are read through
      {"12", 0, 5, 1, 100, -1, "12"},
      // Decimal prices step in units of the last decimal place and keep their decimals.
      {"12.35", 1, 1, 1, 100, -1, "12.36"},
      {"12.35", -1, 5, 1, 100, -1, "12.30"},
      {"12.3", 1, 1, 1, 100, 2, "12.31"},
      {"1,234.50", 1, 10, 1, 5000, 2, "1234.60"},
      {"0.01", -1, 1, 1, 100, 2, "1.00"},    // bounds are values: minimum 1 is 1.00
      {"99.99", 1, 2, 1, 100, 2, "100.00"},
      // Zero and negative results are shown.
      {"3", -1, 3, -10, 10, -1, "0"},
      {"0", -1, 5, -10, 10, -1, "-5"},
      {"-3", 1, 5, -10, 10, -1, "0"},
      {"-0.05", -1, 5, -10, 10, 2, "-0.10"},
  };
  for (const StepCase& c : cases) {
    EXPECT_STREQ((LPCSTR)CColorEditWnd::StepText(c.text, c.direction, c.step, c.minimum, c.maximum, c.decimals),
                 c.expected)
        << c.text << " dir " << c.direction << " step " << c.step;
  }
}

TEST_F(ColorEditWndTest, LaysOutEditAndEighteenPixelSpin) {
  auto* w = Make<CColorEditWnd>(10, 10, 120, 22, 7450, 1);
  CEdit* edit = w->GetEditWnd();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetDlgCtrlID(), CColorEditWnd::kEditId);
  CSpinButton* spin = w->GetSpinCtrl();
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->GetDlgCtrlID(), CColorEditWnd::kSpinId);
  // The spin takes the rightmost 18 pixels, from 120 - 18 = 102 to 120, and the edit gets the rest
  // with no gap between them.
  EXPECT_EQ(ChildRect(w, spin), CRect(102, 0, 120, 22));
  EXPECT_EQ(ChildRect(w, edit), CRect(0, 0, 102, 22));
  int step, mn, mx;
  // Read before SetSpin is called, so these are the defaults: step 1, from 1 to 100.
  w->GetSpin(step, mn, mx);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(mn, 1);
  EXPECT_EQ(mx, 100);

  CFont font;
  font.CreateFont(-18, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans");
  w->SetFont(&font);
  // Resizing has to lay out both children again: 150 - 18 = 132 is the new border, and both take
  // the new height of 26.
  w->SetWindowPos(nullptr, 0, 0, 150, 26, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  EXPECT_EQ(ChildRect(w, spin), CRect(132, 0, 150, 26));
  EXPECT_EQ(ChildRect(w, edit), CRect(0, 0, 132, 26));
  EXPECT_EQ(edit->GetFont()->GetSafeHandle(), font.GetSafeHandle());
  w->DestroyWindow();  // before the font goes

  // Creation by runtime class must work without a window, so the object is deleted directly, with
  // nothing to destroy.
  CObject* made = RUNTIME_CLASS(CColorEditWnd)->CreateObject();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CWnd)));
  delete made;

  // With spin 0 no button exists and the edit fills the whole width.
  auto* plain = Make<CColorEditWnd>(10, 40, 120, 22, 7451, 0);
  EXPECT_EQ(plain->GetSpinCtrl(), nullptr);
  EXPECT_EQ(ChildRect(plain, plain->GetEditWnd()), CRect(0, 0, 120, 22));
}

TEST_F(ColorEditWndTest, SetSpinRulesAndRightAlignment) {
  auto* w = Make<CColorEditWnd>(10, 10, 120, 22, 7452, 1, -1);
  EXPECT_TRUE(w->GetEditWnd()->GetStyle() & ES_RIGHT);
  // A call with nothing but zeros leaves step 1 and the range 1 to 100 as they were.
  w->SetSpin(0, 0, 0);
  int step, mn, mx;
  w->GetSpin(step, mn, mx);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(mn, 1);
  EXPECT_EQ(mx, 100);
  // The step and the bounds are judged separately: -3 is not a usable step and becomes 1, while
  // the range 5 to 50 is taken over.
  w->SetSpin(-3, 5, 50);
  w->GetSpin(step, mn, mx);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(mn, 5);
  EXPECT_EQ(mx, 50);

  // A style other than -1 is passed on to the inner edit and does not bring right alignment with
  // it.
  auto* left = Make<CColorEditWnd>(10, 40, 120, 22, 7453, 0, ES_UPPERCASE);
  EXPECT_FALSE(left->GetEditWnd()->GetStyle() & ES_RIGHT);
  EXPECT_TRUE(left->GetEditWnd()->GetStyle() & ES_UPPERCASE);
  // Without a spin window SetSpin keeps the defaults.
  left->SetSpin(10, 20, 30);
  left->GetSpin(step, mn, mx);
  EXPECT_EQ(step, 1);
}

TEST_F(ColorEditWndTest, SpinArrowsStepTheTextAndTellTheParent) {
  auto* w = Make<CColorEditWnd>(10, 10, 120, 22, 7454, 1);
  // From the empty text the five upward clicks give 5, 10, 15, 20 and 20 again; the downward one
  // then gives 15.
  w->SetSpin(5, 0, 20);
  ClickSpin(w, true);
  EXPECT_STREQ(Text(w), "5");
  ClickSpin(w, true);
  ClickSpin(w, true);
  ClickSpin(w, true);
  ClickSpin(w, true);
  EXPECT_STREQ(Text(w), "20");  // held at the maximum
  ClickSpin(w, false);
  EXPECT_STREQ(Text(w), "15");
  std::vector<Msg> spins = parent_->Of(WM_TIV_SPIN_CHANGED);
  // Six clicks give six notices: the click that was held at the maximum is reported too, although
  // the text did not change.
  ASSERT_EQ(spins.size(), 6u);
  // The direction travels as a signed number inside an unsigned WPARAM, so it is cast back through
  // LONG_PTR to get -1 again. lParam names the outer window, not the spin button inside it.
  EXPECT_EQ((int)(LONG_PTR)spins[0].wParam, 1);
  EXPECT_EQ((int)(LONG_PTR)spins[5].wParam, -1);
  EXPECT_EQ((HWND)spins[0].lParam, w->GetSafeHwnd());

  // The message also works sent straight to the window; direction 0 does nothing.
  EXPECT_EQ(w->SendMessage(WM_TIV_SPIN_CHANGED, 0, 0), 0);
  EXPECT_STREQ(Text(w), "15");
  // The result tells whether a step was made: 1 for a direction, 0 for the direction 0 above.
  EXPECT_EQ(w->SendMessage(WM_TIV_SPIN_CHANGED, (WPARAM)(LONG_PTR)-1, 0), 1);
  EXPECT_STREQ(Text(w), "10");
}

TEST_F(ColorEditWndTest, ForwardsEditNotificationsUnderItsOwnId) {
  auto* w = Make<CColorEditWnd>(10, 10, 120, 22, 7455, 0);
  // Drops whatever creation sent, so that only notifications caused by typing are examined.
  parent_->seen.clear();
  Type(w->GetEditWnd(), "7");
  bool change = false, update = false, setfocus = false;
  for (const Msg& m : parent_->Of(WM_COMMAND)) {
    // The parent must see the outer control's id and handle in every forwarded command. The inner
    // edit's kEditId would be the same for several controls and could not tell them apart.
    EXPECT_EQ(LOWORD(m.wParam), 7455);
    EXPECT_EQ((HWND)m.lParam, w->GetSafeHwnd());
    change |= HIWORD(m.wParam) == EN_CHANGE;
    update |= HIWORD(m.wParam) == EN_UPDATE;
    setfocus |= HIWORD(m.wParam) == EN_SETFOCUS;
  }
  EXPECT_TRUE(change);
  EXPECT_TRUE(update);
  EXPECT_TRUE(setfocus);
  // Moving the focus away is what makes the inner edit report EN_KILLFOCUS; the pump lets it
  // arrive before the record is searched.
  parent_->SetFocus();
  Pump();
  bool kill = false;
  for (const Msg& m : parent_->Of(WM_COMMAND)) kill |= HIWORD(m.wParam) == EN_KILLFOCUS;
  EXPECT_TRUE(kill);
}

TEST_F(ColorEditWndTest, HiddenWindowStillTakesItsText) {
  auto* w = Make<CColorEditWnd>(10, 10, 120, 22, 7456, 1);
  w->ShowWindow(SW_HIDE);
  w->SetWindowTextA("3,150");
  EXPECT_STREQ(Text(w), "3,150");
  // The second way of being hidden: the control has its visible style back, but its parent is not
  // shown, so it still cannot be seen.
  parent_->ShowWindow(SW_HIDE);
  w->ShowWindow(SW_SHOW);
  w->SetWindowTextA("42");
  EXPECT_STREQ(Text(w), "42");
}

TEST_F(ColorEditWndTest, EnableSkinAndPassThroughs) {
  auto* w = Make<CColorEditWnd>(10, 10, 120, 22, 7457, 0);
  // The inner edit is a window of its own and has to follow the outer one in both directions, or
  // it would go on taking input while the control counts as disabled.
  w->EnableWindow(FALSE);
  EXPECT_FALSE(w->GetEditWnd()->IsWindowEnabled());
  EXPECT_FALSE(w->IsWindowEnabled());
  w->EnableWindow(TRUE);
  EXPECT_TRUE(w->GetEditWnd()->IsWindowEnabled());
  EXPECT_EQ(w->SendMessage(WM_TIV_SKIN_CHANGED, 0, 0), 1);

  w->SetLimitText(4);
  w->SetWindowTextA("");
  // The limit set on the outer window must reach the inner edit: of six typed digits the first
  // four stay. SetSel(0, -1) then selects all of them, giving 0 and 4.
  Type(w->GetEditWnd(), "123456");
  EXPECT_STREQ(Text(w), "1234");
  w->SetSel(0, -1);
  int a = 0, b = 0;
  w->GetEditWnd()->GetSel(a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 4);

  w->SetBkColor(RGB(255, 240, 200));
  // GetEditWnd hands out a plain CEdit pointer, so the cast is needed to reach the back colour,
  // and it also proves which class the inner edit has.
  auto* vc = dynamic_cast<CVCBaseEdit*>(w->GetEditWnd());
  ASSERT_NE(vc, nullptr);
  EXPECT_EQ(vc->GetBackColor(), RGB(255, 240, 200));
}

TEST_F(ColorEditWndTest, TipTextComesFromTheStringOfTheControlId) {
  // The strings come from the test resources, which stay in place for as long as this object
  // lives; without them the test is skipped rather than failed.
  wqtest::BundleScope bundle;
  if (!bundle.ok()) GTEST_SKIP() << "test resources not built";
  // The last id has no string: its tip is empty, yet the tool is still registered, so the count is
  // 1 in each case.
  struct {
    UINT id;
    const char* tip;
  } cases[] = {{7400, "委托数量"}, {7401, "委托价格"}, {7459, ""}};
  for (auto& c : cases) {
    auto* w = Make<CColorEditWnd>(10, 10, 120, 22, c.id, 0);
    ASSERT_NE(w->GetToolTip(), nullptr);
    EXPECT_EQ(w->GetToolTip()->GetToolCount(), 1) << c.id;
    CString text;
    w->GetToolTip()->GetText(text, w);
    EXPECT_STREQ(text, c.tip) << c.id;
    // Each round uses the same place, so the old window goes first. Its object stays in owned_
    // until TearDown.
    w->DestroyWindow();
  }
}

TEST_F(ColorEditWndTest, NumberWrapperStepsDecimalPrices) {
  auto* w = Make<CColorNumEdit>(10, 10, 140, 22, 7460, 1);
  ASSERT_NE(w->InnerNum(), nullptr);
  EXPECT_EQ(w->GetEditWnd(), w->InnerNum());
  int step, mn, mx;
  w->GetSpin(step, mn, mx);  // the wrappers' spin before SetSpin
  EXPECT_EQ(step, 1);
  EXPECT_EQ(mn, 1);
  EXPECT_EQ(mx, 100);
  // With two decimals a spin step of 5 means 0.05: 1234.50 goes up to 1234.55, then down through
  // 1234.50 to 1234.45.
  w->SetInitNumEdit(10, 2);
  w->SetSpin(5, 1, 9000);
  w->SetWindowTextA("1234.50");
  ClickSpin(w, true);
  // Separators are taken out before comparing, so the check is about the number and not about its
  // grouping.
  EXPECT_STREQ(ReConvComma(Text(w)), "1234.55");
  ClickSpin(w, false);
  ClickSpin(w, false);
  EXPECT_STREQ(ReConvComma(Text(w)), "1234.45");
  CString digits;
  w->Get9mode(digits);
  // Searched for rather than compared whole: the test asks only that the digits of 1234.45 stand
  // together without the decimal point.
  EXPECT_NE(digits.Find("123445"), -1) << (LPCSTR)digits;
}

TEST_F(ColorEditWndTest, IntegerAndRangeWrappersKeepTheirRules) {
  auto* n = Make<CColorIntNumEdit>(10, 10, 120, 22, 7461, 0);
  // SetRange takes the minimum first, while GetRange returns the maximum first. The sign of -5 is
  // dropped, and of 5 and 3 the larger becomes the maximum, so the range is 3 to 5 and the 4 set
  // next lies inside it.
  n->SetRange(-5, 3);
  int mx = 0, mn = 0;
  n->GetRange(mx, mn);
  EXPECT_EQ(mx, 5);
  EXPECT_EQ(mn, 3);
  n->SetValue(4);
  EXPECT_EQ(n->GetValue(), 4);
  EXPECT_EQ(n->IsValid(CString("9")), WPNUM_OUT_OF_RANGE);
  EXPECT_EQ(n->IsValid(CString("1x")), WPNUM_NOT_A_NUMBER);

  auto* r = Make<CColorNumRangeEdit>(10, 40, 120, 22, 7462, 1);
  r->SetMinMaxRange(1, 50);
  r->SetWindowTextA("");
  Type(r->GetEditWnd(), "70");
  // The 70 is replaced by the maximum while typing; the edit does not have to lose the focus
  // first.
  EXPECT_STREQ(Text(r), "50");
}

TEST_F(ColorEditWndTest, AccountEditMasksTheNumber) {
  auto* w = Make<CAccEdit>(10, 10, 160, 22, 7463, 0);
  CString text;
  w->Inner()->GetWindowText(text);
  // The mask has places for 3, 2 and 6 digits. Typing 12345 fills the first two groups and passes
  // over the dash; SetMaskedText without an argument empties the places again.
  EXPECT_STREQ(text, "___-__-______");
  EXPECT_TRUE(w->Inner()->GetStyle() & ES_NUMBER);
  Type(w->Inner(), "12345");
  w->Inner()->GetWindowText(text);
  EXPECT_STREQ(text, "123-45-______");
  w->SetMaskedText();
  w->Inner()->GetWindowText(text);
  EXPECT_STREQ(text, "___-__-______");
}

TEST_F(ColorEditWndTest, PictureOfTheEditsInTheirLooks) {
  auto* a = Make<CColorEditWnd>(10, 10, 120, 22, 7464, 1);
  a->SetWindowTextA("25");
  auto* b = Make<CColorNumEdit>(10, 40, 140, 22, 7465, 1);
  b->SetInitNumEdit(10, 2);
  b->SetWindowTextA("3150.20");
  auto* c = Make<CColorEditWnd>(10, 70, 120, 22, 7466, 0, -1);
  c->SetWindowTextA("right");
  c->SetBkColor(RGB(255, 250, 220));
  auto* d = Make<CAccEdit>(10, 100, 160, 22, 7467, 0);
  (void)d;
  auto* e = Make<CColorEditWnd>(10, 130, 120, 22, 7468, 1);
  e->SetWindowTextA("off");
  e->EnableWindow(FALSE);
  Shot(parent_, "coloredit_window");
  // On the screen: the plain edit on the window colour, the one given a back colour on it,
  // each with its text's ink.
  auto share = [](CWnd* w, COLORREF colour) {
    CRect r;
    w->GetWindowRect(&r);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += platform::test::ReadPixel(x, y) == colour;
    return static_cast<double>(n) / (r.Width() * r.Height());
  };
  EXPECT_GT(share(c, RGB(255, 250, 220)), 0.5);
  EXPECT_EQ(share(a, RGB(255, 250, 220)), 0.0);
  // The limit is lower than for the coloured edit because the spin button covers 18 of this
  // control's 120 pixels.
  EXPECT_GT(share(a, ::GetSysColor(COLOR_WINDOW)), 0.4);
  // The disabled edit and the account edit are left out here; they appear in the picture only.
  for (CWnd* w : {static_cast<CWnd*>(a), static_cast<CWnd*>(b), static_cast<CWnd*>(c)})
    EXPECT_GT(share(w, ::GetSysColor(COLOR_WINDOWTEXT)), 0.0) << "its text";
}

}  // namespace
