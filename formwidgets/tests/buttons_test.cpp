// The script buttons: the custom button's colour sets and drawing by pixels, the facade's
// kinds, clicks reaching the owner, and the order inputs' roll-over button.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formwidgets/buttons.h"
#include "platform/afxgdi.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace {

// These tests build script buttons on a visible host window and check them by drawing into memory
// bitmaps, sending messages or saving a screenshot. A facade creates the real button, passes
// settings on to it and receives its clicks, so most tests act on the facade and then look at the
// window behind it. The fixture starts the MFC application once per process and gives each test a
// fresh host. The last two tests also swap application-wide state, the main window and the
// resource handle, and put it back before they end.
class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("FormwidgetsTest") {}
};

// A facade that counts its clicks.
class CCountingFacade : public CWrappingScriptButton {
 public:
  int clicks = 0;
  void OnClicked() override { ++clicks; }
};

// Answers the resizing question, to show nobody asked it.
class CAskedFrame : public CWnd {
 public:
  // Counts both messages together, so a test can tell how often this window was consulted but not
  // which of the two questions was put.
  int asked = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_GET_OWNER_SCREEN || message == WM_TIV_GET_RESIZE_MODE) {
      ++asked;
      // Both messages are answered here with 0 and do not go on to CWnd, so the count is their
      // only effect.
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The initializer of a function-local static runs once, so later tests in the same process
    // skip it. The AfxGetApp check also leaves alone an application object that already exists.
    static bool ready = [] {
      if (!AfxGetApp()) {
        // The pointer can be dropped because the CWinApp constructor registers the object as the
        // current application, which is where AfxGetApp finds it on the next lines.
        new TestApp;  // lives as long as the process
        AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
        AfxGetApp()->InitApplication();
      }
      return true;
    }();
    (void)ready;
    // WS_CLIPCHILDREN keeps the host's white background from being painted over the buttons. A
    // popup without a border has its client origin at its window origin, so child positions are
    // offset from the screen by exactly 20, 20.
    host_.CreateEx(0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))), "host",
                   WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 420, 200, nullptr, nullptr);
  }
  void TearDown() override {
    if (host_.GetSafeHwnd() != nullptr) host_.DestroyWindow();
    platform::test::PumpMessages();
  }

  // The button drawn into a memory bitmap with the item state; pixels are read from it.
  struct Drawn {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    // Members are destroyed in reverse order, the bitmap before the DC, and GDI does not delete a
    // bitmap that is still selected. Putting the old bitmap back here, before the members go, lets
    // both be released.
    ~Drawn() {
      if (old != nullptr) dc.SelectObject(old);
    }
    COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
  };
  // Calls DrawItem directly with a hand-filled DRAWITEMSTRUCT, so a state such as ODS_SELECTED can
  // be drawn without really pressing the button. Pass a fresh Drawn each time, because its DC and
  // bitmap are created here and must not exist yet.
  void Draw(CCommonScriptBtn* button, UINT itemState, Drawn* out) {
    CClientDC screen(&host_);
    out->dc.CreateCompatibleDC(&screen);
    CRect rect;
    button->GetClientRect(&rect);
    // The bitmap is made compatible with the window's DC, not the memory DC. A new memory DC holds
    // a monochrome bitmap, and a bitmap compatible with it would lose the colours the tests
    // compare.
    out->bitmap.CreateCompatibleBitmap(&screen, rect.Width(), rect.Height());
    out->old = out->dc.SelectObject(&out->bitmap);
    // Starts from a known white, so a pixel the button leaves untouched cannot hold leftover
    // bitmap contents.
    out->dc.FillSolidRect(&rect, RGB(255, 255, 255));
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.hwndItem = button->GetSafeHwnd();
    item.hDC = out->dc.GetSafeHdc();
    item.rcItem = rect;
    item.itemState = itemState;
    button->DrawItem(&item);
  }
  // The leftmost column holding a pixel of the colour inside the rectangle, -1 for none.
  static int FirstColumnOf(Drawn& d, COLORREF clr, CRect area) {
    // Columns form the outer loop, so the first hit is the leftmost one. The right and bottom
    // edges are exclusive, and the colour must match exactly, so blended edge pixels of the text
    // do not count.
    for (int x = area.left; x < area.right; ++x)
      for (int y = area.top; y < area.bottom; ++y)
        if (d.At(x, y) == clr) return x;
    return -1;
  }
  // The same search with the loops exchanged, which makes the first hit the topmost one.
  static int FirstRowOf(Drawn& d, COLORREF clr, CRect area) {
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if (d.At(x, y) == clr) return y;
    return -1;
  }
  void Shot(const char* name) {
    const std::string folder = FORMWIDGETS_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    // RDW_UPDATENOW repaints the host and its children before the call returns, so the capture
    // below does not catch a stale picture.
    host_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(host_.GetSafeHwnd(), folder + "/" + name + ".png")) << name;
  }

  CWnd host_;
};

TEST_F(ButtonsTest, TheColourSetsOfAGreyFace) {
  CCommonScriptBtn button;
  button.SetFaceColor(RGB(200, 200, 200));
  EXPECT_EQ(button.GetSetColor(CCommonScriptBtn::kUpperFace, 0), 0u) << "no sets without fixed colours";
  button.SetFixedColor(1);
  // The face is set a second time because the first call, made without fixed colours, left the
  // sets at 0.
  button.SetFaceColor(RGB(200, 200, 200));
  // normal, mouse over, pressed, disabled, for every channel
  const int expected[CCommonScriptBtn::kColorSets][4] = {
      {200, 184, 184, 200},  // upper face
      {176, 162, 162, 176},  // lower face
      {137, 94, 94, 137},    // border
      {222, 222, 148, 222},  // highlight
      {161, 148, 222, 161},  // shadow
  };
  for (int set = 0; set < CCommonScriptBtn::kColorSets; ++set)
    for (int state = 0; state < 4; ++state) {
      // The faces are grey, so one number stands for all three channels. For example, the border
      // of a pressed button, set 2 and state 2, is expected as RGB(94, 94, 94).
      const int v = expected[set][state];
      EXPECT_EQ(button.GetSetColor(set, state), RGB(v, v, v)) << "set " << set << " state " << state;
    }
  // A later face recomputes them.
  button.SetFaceColor(RGB(255, 0, 0));
  EXPECT_EQ(button.GetSetColor(CCommonScriptBtn::kLowerFace, 0), RGB(225, 0, 0));
  // The results match a mapping of 0..255 onto 100..255: 0 becomes 100, 255 stays 255, and 10
  // becomes 100 + 10 * 155 / 255 = 106, rounded down.
  EXPECT_EQ(CCommonScriptBtn::LightenColor(100, RGB(0, 255, 10)), RGB(100, 255, 106));
}

TEST_F(ButtonsTest, ACustomButtonDrawsItsTextInTheRecordedColourFromTheStart) {
  // The first round leaves the text colour unset and expects black, then changes it on the living
  // button. The second round sets it before the button exists, so the facade has to hand it over
  // on creation.
  for (bool withColour : {false, true}) {
    CCountingFacade facade;
    facade.SetFaceClr(RGB(200, 200, 200));
    if (withColour) facade.SetTextClr(RGB(200, 0, 0));
    ASSERT_TRUE(facade.CreateCustomBtn("WWW", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 40), &host_, &facade, 5));
    auto* button = static_cast<CCommonScriptBtn*>(facade.GetButtonWnd());
    Drawn drawn;
    Draw(button, 0, &drawn);
    const COLORREF text = withColour ? RGB(200, 0, 0) : RGB(0, 0, 0);
    // The area leaves out three pixels on each side of the 120 x 40 button, which keeps the border
    // and bevel out of the search for text pixels.
    EXPECT_GE(FirstColumnOf(drawn, text, CRect(3, 3, 117, 37)), 0) << "text colour " << withColour;
    if (!withColour) {
      facade.SetTextClr(RGB(0, 0, 200));
      Drawn after;
      Draw(button, 0, &after);
      EXPECT_GE(FirstColumnOf(after, RGB(0, 0, 200), CRect(3, 3, 117, 37)), 0) << "after SetTextClr";
      // The old colour must be gone completely; finding the new one alone would not show that the
      // black text had been replaced.
      EXPECT_EQ(FirstColumnOf(after, RGB(0, 0, 0), CRect(3, 3, 117, 37)), -1);
    }
  }
}

TEST_F(ButtonsTest, PressingShiftsTheTextAndSwapsTheBevel) {
  CCountingFacade facade;
  facade.SetFaceClr(RGB(200, 200, 200));
  facade.SetTextClr(RGB(200, 0, 0));
  ASSERT_TRUE(facade.CreateCustomBtn("I", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 30), &host_, &facade, 5));
  auto* button = static_cast<CCommonScriptBtn*>(facade.GetButtonWnd());
  Drawn normal, pressed;
  Draw(button, 0, &normal);
  Draw(button, ODS_SELECTED, &pressed);
  const CRect inside(3, 3, 77, 27);
  const COLORREF red = RGB(200, 0, 0);
  // The shift is measured from the two drawings, not from fixed coordinates, so the check does not
  // depend on where the font places the letter.
  EXPECT_EQ(FirstColumnOf(pressed, red, inside), FirstColumnOf(normal, red, inside) + 1);
  EXPECT_EQ(FirstRowOf(pressed, red, inside), FirstRowOf(normal, red, inside) + 1);
  // Border at the edge; the highlight on the top-left inner lines, the shadow bottom-right.
  EXPECT_EQ(normal.At(0, 0), RGB(137, 137, 137));
  EXPECT_EQ(normal.At(1, 10), RGB(222, 222, 222));
  EXPECT_EQ(normal.At(30, 27), RGB(161, 161, 161));
  EXPECT_EQ(pressed.At(0, 0), RGB(94, 94, 94));
  EXPECT_EQ(pressed.At(1, 10), RGB(148, 148, 148)) << "the darkened shadow on top";
  EXPECT_EQ(pressed.At(30, 27), RGB(222, 222, 222)) << "the normal highlight below";
  // Upper and lower faces meet at T + 1 + (B - T - 3) / 2.
  EXPECT_EQ(normal.At(60, 13), RGB(200, 200, 200));
  EXPECT_EQ(normal.At(60, 14), RGB(176, 176, 176));
}

TEST_F(ButtonsTest, TheFacadesKindsDecideWhatReachesTheButton) {
  CCountingFacade plain;
  ASSERT_TRUE(plain.CreateBtn("Send", &host_, &plain, WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 34), 1, FALSE));
  EXPECT_EQ(plain.GetKind(), CWrappingScriptButton::kPlain);
  plain.SetText("Again");
  EXPECT_EQ(plain.GetText(), "Again");
  CRect rect;
  plain.GetButtonWnd()->GetWindowRect(&rect);
  EXPECT_EQ(rect.Size(), CSize(80, 24)) << "the inner button fills its owner's size";

  CCountingFacade image;
  image.SetUseImage(1);
  image.SetFaceClr(RGB(1, 2, 3));
  image.SetTextClr(RGB(4, 5, 6));
  EXPECT_EQ(image.GetFaceClr(), RGB(1, 2, 3));
  EXPECT_EQ(image.GetTextClr(), RGB(4, 5, 6)) << "colours are recorded without a button";
  ASSERT_TRUE(image.CreateRollOverBtn(&host_, &image, WS_CHILD | WS_VISIBLE, CRect(0, 40, 60, 80), 2, "59999"));
  EXPECT_EQ(image.GetKind(), CWrappingScriptButton::kImage);
  // Creation succeeds even though the bitmap is not found; the button then just has no image.
  EXPECT_FALSE(static_cast<CXTRollOverButton*>(image.GetButtonWnd())->HasImage()) << "no such bitmap resource";
  image.SetText("ignored");
  EXPECT_EQ(image.GetText(), "");
  // The window text is read as well, because the facade's empty answer alone would not show that
  // the text never reached the button.
  CString inner;
  image.GetButtonWnd()->GetWindowText(inner);
  EXPECT_EQ(inner, "");
  image.SetBitMaps(CRect(0, 0, 60, 40), 59999);
  EXPECT_FALSE(static_cast<CXTRollOverButton*>(image.GetButtonWnd())->HasImage());

  // This facade never gets a button, so the calls below have to cope with that: the getters answer
  // empty or null and the setters return without effect.
  CCountingFacade none;
  EXPECT_EQ(none.GetText(), "");
  none.SetText("x");
  none.EnableBtn(FALSE);
  none.MoveButton(10, 10);
  EXPECT_EQ(none.GetBtnFont(), nullptr);
}

TEST_F(ButtonsTest, ClicksOfEveryKindReachTheOwner) {
  CCountingFacade plain, custom, image;
  ASSERT_TRUE(plain.CreateBtn("A", &host_, &plain, WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 24), 1, FALSE));
  ASSERT_TRUE(custom.CreateCustomBtn("B", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 24), &host_, &custom, 2));
  image.SetUseImage(1);
  ASSERT_TRUE(image.CreateRollOverBtn(&host_, &image, WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 24), 3, "0"));
  for (CCountingFacade* facade : {&plain, &custom, &image}) {
    // BM_CLICK goes straight to each window, so it does not matter that the three buttons lie on
    // top of each other.
    facade->GetButtonWnd()->SendMessage(BM_CLICK);
    platform::test::PumpMessages();
    EXPECT_EQ(facade->clicks, 1) << facade->GetKind();
  }
}

TEST_F(ButtonsTest, TheOrderInputsRollOverButtonAnswersWithoutAsking) {
  CAskedFrame frame;
  frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  CWnd* previous = AfxGetApp()->m_pMainWnd;
  // The frame stands in as main window only while the two buttons are asked, since that is where
  // the base class sends its question.
  AfxGetApp()->m_pMainWnd = &frame;
  CScriptXTRollOverBtn button;
  EXPECT_EQ(button.SetResizingMode(), TRUE);
  CXTRollOverButton plain;
  plain.SetResizingMode();
  // Put back before the frame is destroyed. Otherwise the application would keep a pointer to a
  // local object, and MFC posts a quit message when the main window goes away.
  AfxGetApp()->m_pMainWnd = previous;
  EXPECT_EQ(frame.asked, 1) << "only the base asks the main window";
  frame.DestroyWindow();
}

TEST_F(ButtonsTest, ScreenshotOfTheThreeKindsInTheirStates) {
  // The image button's strip comes from the terminal's resource bundle.
  HINSTANCE previous = AfxGetResourceHandle();
  HINSTANCE bundle = ::LoadLibrary("termres.dll");
  ASSERT_NE(bundle, nullptr);
  // Has to happen before the image buttons are created, because their bitmap is looked up through
  // the current resource handle.
  AfxSetResourceHandle(bundle);
  // Rows: plain, custom, image; columns: normal, mouse over, pressed, disabled.
  CCountingFacade buttons[3][4];
  for (int column = 0; column < 4; ++column) {
    // Columns start at 10, 110, 210 and 310. The last button ends at 400, inside the host's width
    // of 420.
    const int x = 10 + column * 100;
    CCountingFacade& plain = buttons[0][column];
    plain.SetTextClr(RGB(0, 0, 160));
    ASSERT_TRUE(plain.CreateBtn("Plain", &host_, &plain, WS_CHILD | WS_VISIBLE, CRect(0, 0, 90, 28), 1, FALSE));
    plain.GetButtonWnd()->MoveWindow(x, 10, 90, 28);
    CCountingFacade& custom = buttons[1][column];
    custom.SetFaceClr(RGB(120, 170, 230));
    custom.SetTextClr(RGB(255, 255, 255));
    ASSERT_TRUE(custom.CreateCustomBtn("Custom", WS_CHILD | WS_VISIBLE, CRect(0, 0, 90, 28), &host_, &custom, 2));
    custom.GetButtonWnd()->MoveWindow(x, 50, 90, 28);
    CCountingFacade& image = buttons[2][column];
    image.SetUseImage(1);
    ASSERT_TRUE(image.CreateRollOverBtn(&host_, &image, WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), 3, "135"));
    // The 20 pixel image is centred under the 90 pixel buttons: (90 - 20) / 2 = 35.
    image.GetButtonWnd()->MoveWindow(x + 35, 90, 20, 20);
  }
  for (int row = 0; row < 3; ++row) {
    // BM_SETSTATE shows the pressed look and leaves it on, without producing a click.
    buttons[row][2].GetButtonWnd()->SendMessage(BM_SETSTATE, TRUE);
    buttons[row][3].EnableBtn(FALSE);
  }
  // The mouse over the custom button of the second column.
  CRect over;
  buttons[1][1].GetButtonWnd()->GetWindowRect(&over);
  // The mouse takes screen coordinates, which GetWindowRect supplies. The button covers 130..220
  // by 70..98 on the screen, so the pointer goes to 175, 84.
  platform::test::InjectMouseMove(over.CenterPoint().x, over.CenterPoint().y);
  platform::test::PumpMessages();
  Shot("script_buttons");
  AfxSetResourceHandle(previous);
  // The button windows go first, so none is left on the screen when the library that supplied
  // their image is freed.
  for (auto& row : buttons)
    for (auto& facade : row)
      if (facade.GetButtonWnd() != nullptr) facade.GetButtonWnd()->DestroyWindow();
  ::FreeLibrary(bundle);
}

}  // namespace
