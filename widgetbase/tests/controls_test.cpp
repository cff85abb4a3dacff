// The control mix-in, buttons and radio groups, edits, the tab control, combo and picker.
#include <memory>
#include <vector>

#include "basekit/kitdata.h"
#include "platform/testing/capture.h"
#include "wbtest.h"

namespace {

using platform::test::Button;

class Controls : public wbtest::WbTest {
 protected:
  void SetUp() override {
    WbTest::SetUp();
    Host();
  }
  template <class T>
  T* Own(T* p) {
    owned_.emplace_back(p, [](void* q) { delete static_cast<T*>(q); });
    return p;
  }
  CTPBaseButton* MakeButton(const char* text, DWORD style, CRect rc, UINT id) {
    auto* b = Own(new CTPBaseButton);
    EXPECT_TRUE(b->Create(text, WS_CHILD | WS_VISIBLE | style, rc, host_, id));
    return b;
  }
  void ClickAt(CWnd* w, int x, int y) {
    CRect rc;
    w->GetWindowRect(&rc);
    platform::test::InjectClick(Button::Left, rc.left + x, rc.top + y);
    Pump();
  }
  void TearDown() override {
    if (host_ && ::IsWindow(host_->GetSafeHwnd())) host_->DestroyWindow();
    owned_.clear();
    WbTest::TearDown();
  }
  std::vector<std::unique_ptr<void, void (*)(void*)>> owned_;
};

TEST(ControlMixin, UnsetValuesAndRatioLookup) {
  CIFBaseControl mix;
  EXPECT_EQ(mix.GetTextColor(), 0xFFFFFFFFu);
  EXPECT_EQ(mix.GetBackColor(), 0xFFFFFFFFu);
  EXPECT_EQ(mix.SetIntSetting(7), 7);
  EXPECT_EQ(mix.GetChangeSizeMode(), 0);
  float x = 0, y = 0;
  mix.LookupRateCxCy(nullptr, x, y);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 1.0f);
  struct Case {
    float cx, cy, wantX, wantY;
  } cases[] = {{0.5f, 2.0f, 0.5f, 2.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {-1.0f, 2.0f, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    mix.SetRateCxCy(c.cx, c.cy);
    EXPECT_EQ(mix.GetStoredRateCx(), c.cx);
    mix.LookupRateCxCy(nullptr, x, y);
    EXPECT_EQ(x, c.wantX);
    EXPECT_EQ(y, c.wantY);
  }
}

TEST_F(Controls, ScreenRatiosAreAskedOnlyWhenOwnRatiosAreUnset) {
  auto* screen = Own(new wbtest::CTestScreen);
  screen->CreateEx(0, AfxRegisterWndClass(0), "screen", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, host_->GetSafeHwnd(),
                   nullptr);
  screen->dRateX = 1.5;
  screen->dRateY = 0.5;
  CIFBaseControl mix;
  float x = 0, y = 0;
  mix.LookupRateCxCy(screen, x, y);
  EXPECT_EQ(x, 1.5f);
  EXPECT_EQ(y, 0.5f);
  mix.SetSizeRate(0.0f, 0.0f);
  mix.LookupRateCxCy(screen, x, y);
  EXPECT_EQ(x, 0.0f);
  screen->bAnswerRate = FALSE;
  mix.SetSizeRate(-1.0f, -1.0f);
  mix.LookupRateCxCy(screen, x, y);
  EXPECT_EQ(x, 1.0f);
}

TEST(DrawArrow, RowsBySize) {
  struct Case {
    int w, h, rows;
  } cases[] = {{9, 7, 4}, {8, 6, 3}, {9, 6, 3}, {6, 5, 2}, {5, 5, 0}, {8, 5, 2}, {20, 4, 0}};
  for (const Case& c : cases) EXPECT_EQ(ArrowButtonRows(c.w, c.h), c.rows) << c.w << "x" << c.h;
}

TEST_F(Controls, RadioGroupsWalkDownToTheGroupStart) {
  auto* r100 = MakeButton("A", BS_AUTORADIOBUTTON | WS_GROUP, CRect(10, 10, 110, 30), 100);
  auto* r101 = MakeButton("B", BS_AUTORADIOBUTTON, CRect(10, 40, 110, 60), 101);
  auto* r102 = MakeButton("C", BS_AUTORADIOBUTTON, CRect(10, 70, 110, 90), 102);
  for (CTPBaseButton* b : {r100, r101, r102}) {
    CPtrArray* g = b->GetRadioGroupArray();
    ASSERT_EQ(g->GetSize(), 3) << b->GetDlgCtrlID();
    EXPECT_EQ(g->GetAt(0), r100);
    EXPECT_EQ(g->GetAt(1), r101);
    EXPECT_EQ(g->GetAt(2), r102);
  }
  r100->SetCheck(1);
  ClickAt(r101, 5, 10);
  EXPECT_EQ(r101->GetCheck(), 1);
  EXPECT_EQ(r100->GetCheck(), 0);
  EXPECT_EQ(r102->GetCheck(), 0);
  ClickAt(r102, 5, 10);
  EXPECT_EQ(r102->GetCheck(), 1);
  EXPECT_EQ(r101->GetCheck(), 0);
}

TEST_F(Controls, RadioGroupsOfOneWhereTheWalkMeetsAStaticOrNoGroupStart) {
  auto* plain = Own(new CStatic);
  plain->Create("label", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), host_, 200);
  auto* afterStatic = MakeButton("X", BS_AUTORADIOBUTTON, CRect(10, 40, 110, 60), 201);
  ASSERT_EQ(afterStatic->GetRadioGroupArray()->GetSize(), 1);
  EXPECT_EQ(afterStatic->GetRadioGroupArray()->GetAt(0), afterStatic);

  auto* lone = MakeButton("Y", BS_AUTORADIOBUTTON, CRect(150, 40, 250, 60), 5);
  ASSERT_EQ(lone->GetRadioGroupArray()->GetSize(), 1);
  EXPECT_EQ(lone->GetRadioGroupArray()->GetAt(0), lone);
}

TEST_F(Controls, CheckBoxesKeepDoubleClicksOfTheClassAndTakeThemAsSecondPresses) {
  auto* check = MakeButton("Check", BS_AUTOCHECKBOX, CRect(10, 10, 110, 30), 300);
  DWORD classStyle = (DWORD)::GetClassLongPtr(check->GetSafeHwnd(), GCL_STYLE);
  ClickAt(check, 5, 10);
  EXPECT_EQ(check->GetCheck(), 1);
  ClickAt(check, 5, 10);  // quick second click: a double click
  EXPECT_EQ(check->GetCheck(), 0);
  EXPECT_EQ((DWORD)::GetClassLongPtr(check->GetSafeHwnd(), GCL_STYLE), classStyle);
  EXPECT_TRUE(check->GetStyle() & BS_OWNERDRAW);
  EXPECT_TRUE(check->IsCheckKind());
}

TEST(CheckMark, StrokesBySize) {
  struct Case {
    int h, strokes;
  } cases[] = {{2, 0}, {3, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 2}, {12, 3}, {18, 4}};
  for (const Case& c : cases) EXPECT_EQ(CTPBaseButton::CheckMarkStrokes(c.h), c.strokes) << c.h;
}

TEST_F(Controls, CheckMarkIsDrawnOnlyInBoxesOfThreePixelsOrMore) {
  auto* check = MakeButton("C", BS_AUTOCHECKBOX, CRect(10, 10, 110, 30), 301);
  check->SetCheck(1);
  const COLORREF mark = RGB(126, 132, 144);
  for (int h : {2, 10}) {
    CClientDC screen(nullptr);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, 20, 20);
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 20, 20, RGB(0, 0, 0));
    check->DrawStyleCheck(&mem, CRect(2, 2, 2 + h, 2 + h), TRUE);
    int marks = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) marks += mem.GetPixel(x, y) == mark;
    EXPECT_EQ(marks > 0, h >= 3) << h;
    mem.SelectObject(old);
  }
}

TEST_F(Controls, PushButtonStates) {
  auto* push = MakeButton("OK", BS_PUSHBUTTON, CRect(10, 10, 90, 34), 400);
  EXPECT_EQ(push->GetPushState(0), 0);
  EXPECT_EQ(push->GetPushState(ODS_SELECTED), 2);
  EXPECT_EQ(push->GetPushState(ODS_DISABLED), 3);
  push->SetCheck(1);
  EXPECT_EQ(push->GetPushState(0), 4);
  EXPECT_EQ(push->GetPushState(ODS_DISABLED), 3);
  EXPECT_EQ(push->GetPushState(ODS_SELECTED | ODS_DISABLED), 4);
}

TEST_F(Controls, TabHeightFollowsTheVerticalRatio) {
  struct Case {
    float ratio;
    int height;
  } cases[] = {{1.2f, 25}, {0.01f, 1}, {1.0f, 21}, {-1.0f, 21}};
  for (const Case& c : cases) {
    auto* tab = Own(new CTabBaseCtrl);
    ASSERT_TRUE(tab->Create(WS_CHILD | WS_VISIBLE, CRect(0, 100, 400, 300), host_, 500));
    tab->InsertItem(0, "One");
    tab->InsertItem(1, "Two");
    tab->SetSizeRate(1.0f, c.ratio);
    tab->SetWindowPos(nullptr, 0, 0, 420, 220, SWP_NOMOVE | SWP_NOZORDER);
    CRect rc;
    tab->GetItemRect(0, &rc);
    EXPECT_EQ(rc.Height(), c.height) << c.ratio;
    tab->DestroyWindow();
  }
  EXPECT_EQ(CTabBaseCtrl::CalcTabHeight(1.2), 25);
}

TEST_F(Controls, TabSelectionTellsTheParent) {
  struct Recorder : CWnd {
    std::vector<std::pair<WPARAM, LPARAM>> got;
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
      if (m == WM_TIV_TAB_SELCHANGED) got.emplace_back(w, l);
      return CWnd::WindowProc(m, w, l);
    }
  };
  auto* rec = Own(new Recorder);
  rec->CreateEx(0, AfxRegisterWndClass(0), "rec", WS_CHILD | WS_VISIBLE, 0, 0, 500, 300, host_->GetSafeHwnd(),
                nullptr);
  auto* tab = Own(new CTabBaseCtrl);
  ASSERT_TRUE(tab->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), rec, 501));
  auto* v1 = Own(new CStatic);
  auto* v2 = Own(new CStatic);
  v1->Create("page one", WS_CHILD, CRect(0, 0, 10, 10), tab, 1);
  v2->Create("page two", WS_CHILD, CRect(0, 0, 10, 10), tab, 2);
  tab->AddView("One", v1);
  tab->AddView("Two", v2);
  Pump();
  rec->got.clear();
  CRect rc;
  tab->GetItemRect(1, &rc);
  ClickAt(tab, rc.CenterPoint().x, rc.CenterPoint().y);
  EXPECT_EQ(tab->GetCurSel(), 1);
  ASSERT_FALSE(rec->got.empty());
  EXPECT_EQ(rec->got.back().first, 501u);
  EXPECT_EQ(rec->got.back().second, (LPARAM)tab);
  EXPECT_TRUE(v2->IsWindowVisible());
  EXPECT_FALSE(v1->IsWindowVisible());
}

TEST_F(Controls, ComboDropButtonWidthFollowsTheRatioAndOpensTheList) {
  auto* combo = Own(new CColorBaseComboBox);
  ASSERT_TRUE(combo->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 160, 200), host_, 600));
  combo->AddString("SHFE");
  combo->AddString("DCE");
  combo->SetRateCxCy(1.5f, 1.0f);
  CRect rcClient;
  combo->GetClientRect(&rcClient);
  CRect drop = combo->GetDropRect();
  EXPECT_EQ(drop.Width(), 19);
  EXPECT_EQ(drop.right, rcClient.right - 3);
  ASSERT_NE(combo->GetEditPart(), nullptr);

  CPoint c = drop.CenterPoint();
  ClickAt(combo, c.x, c.y);
  EXPECT_TRUE(combo->GetDroppedState());
  combo->ShowDropDown(FALSE);
  Pump();
}

TEST_F(Controls, DropDownListShowsAmpersandsLiterally) {
  auto* combo = Own(new CColorBaseComboBox);
  ASSERT_TRUE(combo->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 160, 200), host_, 601));
  combo->AddString("R&D");
  combo->SetCurSel(0);
  ASSERT_TRUE(combo->IsListMode());
  combo->Invalidate();
  combo->UpdateWindow();
  Pump();
  CString text;
  combo->GetTextStatic()->CStatic::GetWindowText(text);
  EXPECT_EQ(std::string(text), "R&&D");
}

TEST_F(Controls, PickerRangeDefaultsAndFontCentring) {
  auto* picker = Own(new CColorBaseDateTime);
  ASSERT_TRUE(picker->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 150, 32), host_, 700));
  SYSTEMTIME range[2] = {};
  DWORD flags = (DWORD)picker->SendMessage(DTM_GETRANGE, 0, (LPARAM)range);
  EXPECT_EQ(flags & (GDTR_MIN | GDTR_MAX), (DWORD)(GDTR_MIN | GDTR_MAX));
  EXPECT_EQ(range[0].wYear, 1980);
  EXPECT_EQ(range[0].wMonth, 1);
  EXPECT_EQ(range[0].wDay, 1);
  EXPECT_EQ(range[1].wYear, 2037);
  EXPECT_EQ(range[1].wMonth, 12);
  EXPECT_EQ(range[1].wDay, 31);
  EXPECT_EQ(CColorBaseDateTime::CentringFontHeight(-9, 1.0f), 13);
  EXPECT_EQ(CColorBaseDateTime::CentringFontHeight(12, 1.0f), 12);
  ASSERT_NE(picker->GetBackWnd(), nullptr);
  EXPECT_EQ(picker->SendMessage(WM_TIV_RESIZE_OWN_LAYOUT), 1);
  EXPECT_EQ(picker->GetBackWnd()->SendMessage(WM_TIV_RESIZE_EXCLUDE), 1);
}

TEST_F(Controls, EditCentresItsTextAndLooksDisabledWhenReadOnly) {
  auto* edit = Own(new CVCEdit);
  ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 150, 32), host_, 800));
  EXPECT_FALSE(edit->GetStyle() & WS_BORDER);
  int textH = edit->MeasureTextHeight();
  edit->SetWindowPos(nullptr, 0, 0, 140, 22, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
  CRect rc;
  edit->GetClientRect(&rc);
  int free = 22 - textH;
  int expect = 22 - 2 * (free / 2) - (IsKoreanVersion() == 'C' ? free % 2 : 0);
  EXPECT_EQ(rc.Height(), expect);
  EXPECT_EQ(rc.Width(), 138) << "a one-pixel frame on each side";
  EXPECT_EQ(edit->GetDrawBackColor(), RGB(255, 255, 255));
  edit->SetReadOnly(TRUE);
  EXPECT_EQ(edit->GetEnableStatus(), 0);
  EXPECT_EQ(edit->GetDrawBackColor(), RGB(222, 222, 222));
}

TEST_F(Controls, PasswordEditStaysUnregisteredWithoutTheProtectionLibrary) {
  widgetbase::CKDefenseLancher launcher;
  EXPECT_FALSE(launcher.IsLoaded());
  EXPECT_FALSE(launcher.kdfAutoStart());
  auto* edit = Own(new CVCEdit);
  ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | ES_PASSWORD, CRect(10, 40, 150, 62), host_, 801));
  EXPECT_FALSE(edit->RegEditControl()) << "no launcher handed over";
  edit->CKeyDefenseEdit::SetWindowText("secret");
  char buf[1] = {'x'};
  EXPECT_EQ(edit->GetWindowText(buf, 1), 0);
  EXPECT_EQ(buf[0], '\0');
  CString s;
  edit->CKeyDefenseEdit::GetWindowText(s);
  EXPECT_EQ(std::string(s), "secret");
}

TEST_F(Controls, SpinEditClampsTheSpinWidthAndSpinsPostTheirDelta) {
  auto* spin = Own(new CVCSpinEdit);
  ASSERT_TRUE(spin->Create(WS_CHILD | WS_VISIBLE, CRect(10, 100, 40, 122), host_, 900));
  ASSERT_TRUE(spin->IsSafeSpinButton());
  int w = 20;
  spin->CheckSpinButtonWidth(30, w);
  EXPECT_EQ(w, 9);
  w = 2;
  spin->CheckSpinButtonWidth(3, w);
  EXPECT_EQ(w, 2);

  struct Target : CWnd {
    std::vector<std::pair<WPARAM, LPARAM>> got;
    LRESULT WindowProc(UINT m, WPARAM wp, LPARAM lp) override {
      if (m == WM_TIV_SPIN_DELTA) got.emplace_back(wp, lp);
      return CWnd::WindowProc(m, wp, lp);
    }
  };
  auto* target = Own(new Target);
  target->CreateEx(0, AfxRegisterWndClass(0), "t", WS_CHILD, 0, 0, 10, 10, host_->GetSafeHwnd(), nullptr);
  auto* lone = Own(new CSpinButton);
  ASSERT_TRUE(lone->Create(WS_CHILD | WS_VISIBLE, CRect(200, 100, 216, 124), host_, 901));
  lone->SetParentWnd(target);
  lone->SetRange32(0, 100);
  lone->SetPos(50);
  ClickAt(lone, 8, 4);  // upper half: delta +1
  ASSERT_FALSE(target->got.empty());
  EXPECT_EQ((LONG_PTR)target->got.back().first, -1);
  EXPECT_EQ((HWND)target->got.back().second, lone->GetSafeHwnd());
}

}  // namespace
namespace {
TEST_F(Controls, SpinEditPlacesItsButtonOverTheRightEnd) {
  auto* spin = Own(new CVCSpinEdit);
  ASSERT_TRUE(spin->Create(WS_CHILD | WS_VISIBLE, CRect(310, 134, 410, 156), host_, 52));
  spin->CalcInitControl();
  CSpinButton* button = spin->GetSpinButtonCtrl();
  ASSERT_NE(button, nullptr);
  CRect rcEdit, rcSpin;
  spin->GetWindowRect(&rcEdit);
  button->GetWindowRect(&rcSpin);
  EXPECT_TRUE(button->IsWindowVisible());
  EXPECT_EQ(rcSpin.right, rcEdit.right - 2);
  EXPECT_EQ(rcSpin.top, rcEdit.top + 2);
  EXPECT_EQ(rcSpin.bottom, rcEdit.bottom - 2);
  EXPECT_EQ(rcSpin.Width(), spin->GetRightMargin());
  EXPECT_GT(rcSpin.Width(), 0);
}
}  // namespace
