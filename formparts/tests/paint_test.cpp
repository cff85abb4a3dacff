// The form window paints its background, then its objects in drawing order, shifted by the
// scroll position, on the headless display.
#include "formtest.h"
#include "platform/afxwin.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace {

using formtest::CTestForm;
using formtest::CTestObject;

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("FormpartsTest") {}
};

void EnsureApp() {
  static TestApp* app = [] {
    auto* a = new TestApp;  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    a->InitApplication();
    return a;
  }();
  (void)app;
}

constexpr COLORREF kBackground = RGB(10, 20, 30);
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kGreen = RGB(0, 180, 0);

class FormPaintTest : public formtest::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    EnsureApp();
  }
  void Show(CTestForm& form, DWORD style) {
    ASSERT_TRUE(form.CreateEx(0, AfxRegisterWndClass(0), "form", WS_POPUP | WS_VISIBLE | style,
                              CRect(100, 100, 300, 250), nullptr, 0));
  }
  static void AddBox(CTestForm& form, CRect rect, COLORREF colour) {
    auto* box = new CTestObject;
    box->SetRect(rect);
    box->SetFixBkgnd(TRUE);
    box->SetFaceColor(colour);
    form.AddBaseObject(box);
  }
  // The screen pixel at a client point, after the window has painted.
  static COLORREF Pixel(CTestForm& form, int x, int y) {
    form.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    platform::test::PumpMessages();
    CPoint point(x, y);
    form.ClientToScreen(&point);
    return platform::test::ReadPixel(point.x, point.y);
  }
};

TEST_F(FormPaintTest, BackgroundThenObjectsInDrawingOrder) {
  CTestForm form;
  form.SetBackgroundColor(kBackground);
  form.SetRect(CRect(0, 0, 200, 150));
  AddBox(form, CRect(10, 10, 60, 60), kRed);
  AddBox(form, CRect(40, 40, 90, 90), kGreen);
  Show(form, 0);
  EXPECT_EQ(Pixel(form, 150, 120), kBackground);
  EXPECT_EQ(Pixel(form, 20, 20), kRed);
  EXPECT_EQ(Pixel(form, 50, 50), kGreen);  // drawn last
  EXPECT_EQ(Pixel(form, 80, 80), kGreen);
  form.drawOrder = {1, 0};
  EXPECT_EQ(Pixel(form, 50, 50), kRed);
  form.drawOrder = {1};
  EXPECT_EQ(Pixel(form, 20, 20), kBackground);

  // The run-time class keeps its name outside the namespace; a modal state disables it.
  EXPECT_STREQ(form.GetRuntimeClass()->m_lpszClassName, "CBaseForm");
  form.BeginModalState();
  EXPECT_FALSE(form.IsWindowEnabled());
  form.EndModalState();
  EXPECT_TRUE(form.IsWindowEnabled());
}

TEST_F(FormPaintTest, TheScrollPositionMovesTheDrawing) {
  CTestForm form;
  form.SetBackgroundColor(kBackground);
  form.SetRect(CRect(0, 0, 400, 400));
  AddBox(form, CRect(30, 30, 40, 40), kRed);
  Show(form, WS_HSCROLL | WS_VSCROLL);
  form.SetScrollRange(SB_HORZ, 0, 200);
  form.SetScrollRange(SB_VERT, 0, 200);
  form.SetScrollPos(SB_HORZ, 20);
  form.SetScrollPos(SB_VERT, 10);
  EXPECT_EQ(Pixel(form, 15, 25), kRed);  // (30, 30) less (20, 10)
  EXPECT_EQ(Pixel(form, 35, 35), kBackground);
  EXPECT_EQ(Pixel(form, 5, 25), kBackground);
}

}  // namespace
