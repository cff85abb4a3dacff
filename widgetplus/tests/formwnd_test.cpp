// The form window: a dialog template as a child of a screen, with data exchange,
// dialog navigation, the screens' colours and clicks handed to its parent.
#include <gtest/gtest.h>

#include <memory>

#include "basekit/basekit.h"
#include "data/forms_ids.h"
#include "platform/afxdlg.h"
#include "widgetplus/widgetplus.h"
#include "mainframe_fixture.h"
#include "dialogbundle.h"

namespace {

class CTestForm : public CFormWnd {
 public:
  explicit CTestForm(UINT id) : CFormWnd(id) {}
  CString code = "IF2406";
  int initialUpdates = 0;
  void OnInitialUpdate() override {
    ++initialUpdates;
    CFormWnd::OnInitialUpdate();
  }

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    // The class is also used with IDD_WQ_EMPTY, which has no such edit, so the exchange asks for
    // the control first and does nothing without it.
    if (::GetDlgItem(m_hWnd, IDC_WQ_EDIT1)) DDX_Text(pDX, IDC_WQ_EDIT1, code);
  }
};

// The screen that holds the form; remembers the clicks that reach it.
class CScreen : public CWnd {
 public:
  std::vector<LPARAM> clicks;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Noted before the base class sees it, with lParam untouched, so a test can compare the exact
    // coordinates that arrived.
    if (message == WM_LBUTTONDOWN) clicks.push_back(lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class FormWndTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    bundle_ = std::make_unique<wqtest::BundleScope>();
    if (!bundle_->ok()) GTEST_SKIP() << "test dialogs not built (wqtest bundle)";
    // Painted with the same global brush that the colour test expects the form to return for its
    // labels.
    screen.CreateEx(0, AfxRegisterWndClass(0, nullptr, TIV_AFX_DATA::GetData().hbrScreenBack), "screen",
                    WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 30, 30, 500, 300, nullptr, nullptr);
  }
  void TearDown() override {
    if (screen.GetSafeHwnd()) screen.DestroyWindow();
    WpTest::TearDown();
    bundle_.reset();
  }
  // Builds a key message that the tests pass straight to PreTranslateMessage. It does not go
  // through the queue, so the return value tells whether the form consumed the key.
  static MSG Key(CWnd* to, UINT vk) {
    MSG m{to->GetSafeHwnd(), WM_KEYDOWN, vk, 1};
    return m;
  }

  CScreen screen;
  std::unique_ptr<wqtest::BundleScope> bundle_;
};

TEST_F(FormWndTest, CreatedAsChildAtTheRectangleWithDataAndNavigation) {
  CTestForm form(IDD_WQ_FORM);
  ASSERT_TRUE(form.Create(CRect(20, 10, 420, 210), &screen, 77));
  // Create itself runs the initial update, exactly once; that update also moves code into the
  // edit, which the text check below relies on.
  EXPECT_EQ(form.initialUpdates, 1);
  EXPECT_EQ(form.GetDlgCtrlID(), 77);
  EXPECT_TRUE(form.GetStyle() & WS_CHILD);
  EXPECT_FALSE(form.GetStyle() & WS_CAPTION);
  EXPECT_TRUE(form.IsWindowVisible());
  CRect rc;
  form.GetWindowRect(&rc);
  // GetWindowRect answers in screen coordinates, while Create took the rectangle relative to the
  // parent, so it is converted before the comparison.
  screen.ScreenToClient(&rc);
  EXPECT_EQ(rc, CRect(20, 10, 420, 210));
  CString text;
  form.GetDlgItem(IDC_WQ_EDIT1)->GetWindowText(text);
  EXPECT_STREQ(text, "IF2406");

  // Tab walks the controls; the form gets the focus back on the control left last.
  CWnd* edit1 = form.GetDlgItem(IDC_WQ_EDIT1);
  CWnd* edit2 = form.GetDlgItem(IDC_WQ_EDIT2);
  edit1->SetFocus();
  MSG tab = Key(edit1, VK_TAB);
  EXPECT_TRUE(form.PreTranslateMessage(&tab));
  EXPECT_EQ(::GetFocus(), edit2->GetSafeHwnd());
  // TRUE while the focus is on one of the form's controls. The second call, made after the focus
  // went to the screen, returns FALSE and must leave the remembered control alone, or SetFocus
  // could not return to edit2.
  EXPECT_TRUE(form.SaveFocusControl());
  screen.SetFocus();
  EXPECT_FALSE(form.SaveFocusControl());
  form.SetFocus();
  EXPECT_EQ(::GetFocus(), edit2->GetSafeHwnd());
  Shot(&screen, "form_window");
  form.DestroyWindow();
}

TEST_F(FormWndTest, FormWithoutControlsLeavesKeysToTheFrames) {
  CTestForm form(IDD_WQ_EMPTY);
  ASSERT_TRUE(form.Create(CRect(0, 0, 200, 100), &screen, 78));
  MSG tab = Key(&form, VK_TAB);
  // With no control to move to, Tab is left unconsumed, so a caller can offer it to others.
  EXPECT_FALSE(form.PreTranslateMessage(&tab));
  form.DestroyWindow();
}

TEST_F(FormWndTest, MissingTemplateFailsWithoutWindow) {
  CTestForm form(4999);
  // No template has this id here: Create reports the failure by its return value and leaves no
  // half-made window behind.
  EXPECT_FALSE(form.Create(CRect(0, 0, 200, 100), &screen, 79));
  EXPECT_EQ(form.GetSafeHwnd(), nullptr);
}

TEST_F(FormWndTest, LabelsTakeTheScreenColourEditsKeepTheirs) {
  CTestForm form(IDD_WQ_FORM);
  ASSERT_TRUE(form.Create(CRect(0, 0, 400, 200), &screen, 80));
  const COLORREF back = TIV_AFX_DATA::GetData().clrScreenBack;
  CWnd* label = form.GetDlgItem(IDC_WQ_LABEL);
  CWnd* edit = form.GetDlgItem(IDC_WQ_EDIT1);
  CClientDC dc(&form);
  // Plays the part of a control asking its parent for colours. The background is first set to an
  // arbitrary RGB(1, 2, 3), so a handler that leaves the device context alone cannot pass by a
  // colour left from the previous call. It returns the colour set and the brush answered.
  auto ask = [&](UINT msg, CWnd* who) {
    dc.SetBkColor(RGB(1, 2, 3));
    LRESULT brush = form.SendMessage(msg, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                     reinterpret_cast<LPARAM>(who->GetSafeHwnd()));
    return std::make_pair(dc.GetBkColor(), brush);
  };
  auto [labelBk, labelBrush] = ask(WM_CTLCOLORSTATIC, label);
  EXPECT_EQ(labelBk, back);
  EXPECT_EQ(reinterpret_cast<HBRUSH>(labelBrush), TIV_AFX_DATA::GetData().hbrScreenBack);
  auto [editBk, editBrush] = ask(WM_CTLCOLOREDIT, edit);
  EXPECT_NE(editBk, back);
  (void)editBrush;

  // Switches an existing form from the screens' colours to the system's button face; the same
  // label then gets another colour and another brush.
  form.SetDialogColor();
  auto [dlgBk, dlgBrush] = ask(WM_CTLCOLORSTATIC, label);
  EXPECT_EQ(dlgBk, ::GetSysColor(COLOR_BTNFACE));
  EXPECT_NE(reinterpret_cast<HBRUSH>(dlgBrush), TIV_AFX_DATA::GetData().hbrScreenBack);
  EXPECT_EQ(form.SendMessage(WM_TIV_SKIN_CHANGED), 1);
  form.DestroyWindow();
}

TEST_F(FormWndTest, ClickOnTheEmptyFormReachesTheScreenUnchanged) {
  CTestForm form(IDD_WQ_FORM);
  ASSERT_TRUE(form.Create(CRect(40, 40, 440, 240), &screen, 81));
  Pump();
  CRect rc;
  form.GetClientRect(&rc);
  // A point near the bottom right corner, away from the controls. In a client area of 400 by 200
  // it is (390, 190).
  const CPoint inForm(rc.right - 10, rc.bottom - 10);
  CPoint at = wqtest::ScreenPt(&form, inForm.x, inForm.y);
  platform::test::InjectClick(platform::test::Button::Left, at.x, at.y);
  Pump();
  ASSERT_EQ(screen.clicks.size(), 1u);
  // The screen receives the form's own client coordinates. With the form at (40, 40), a translated
  // point would have been (430, 230) instead of (390, 190).
  EXPECT_EQ(screen.clicks[0], MAKELPARAM(inForm.x, inForm.y));
  form.DestroyWindow();
}

}  // namespace
