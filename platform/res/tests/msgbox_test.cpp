// Message boxes: buttons by type, default buttons, Esc, mnemonics and clicks through the
// injector, the layout of text and buttons, modality.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/detail/gdi.h"
#include "testctl.h"

namespace {

using namespace restest;

std::function<void(HWND box)> g_inside;
std::string g_caption;
int g_timerAnswer = 0;

LRESULT CALLBACK BoxOwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_TIMER) {
    // A box opened from a timer; WM_APP reaches the test inside its loop.
    KillTimer(h, w);
    PostMessage(h, WM_APP, 0, 0);
    g_timerAnswer = MessageBox(h, "from a timer", g_caption.c_str(), MB_OK);
    return 0;
  }
  if (m == WM_APP) {
    HWND box = FindWindow("#32770", g_caption.c_str());
    EXPECT_NE(box, nullptr);
    if (box && GetWindow(box, GW_OWNER) == h) EXPECT_FALSE(IsWindowEnabled(h));  // application modal
    if (box && g_inside) {
      auto inside = g_inside;  // it may set the next one
      inside(box);
    }
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = &BoxOwnerProc;
    wc.lpszClassName = "ResBoxOwner";
    RegisterClass(&wc);
    owner_ = CreateWindowEx(0, "ResBoxOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 800, 600, nullptr,
                            nullptr, nullptr, nullptr);
    SetActiveWindow(owner_);
    Pump();
  }
  void TearDown() override {
    g_inside = nullptr;
    DestroyWindow(owner_);
    Pump();
  }
  int Show(const char* text, const char* caption, UINT type) {
    g_caption = caption;
    PostMessage(owner_, WM_APP, 0, 0);
    return MessageBox(owner_, text, caption, type);
  }
  HWND owner_ = nullptr;
};

TEST_F(MessageBoxTest, KeysAnswerTheIdCodes) {
  struct Case {
    UINT type;
    std::vector<UINT> keys;
    const char* text;  // typed instead, when set
    int want;
  } cases[] = {
      {MB_OK, {VK_RETURN}, nullptr, IDOK},
      {MB_OK, {VK_ESCAPE}, nullptr, IDOK},
      {MB_OKCANCEL, {VK_ESCAPE}, nullptr, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, nullptr, IDNO},
      {MB_YESNO, {VK_ESCAPE, VK_RETURN}, nullptr, IDYES},  // no Cancel: Esc does nothing
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {VK_RETURN}, nullptr, IDIGNORE},
      {MB_RETRYCANCEL, {VK_TAB, VK_RETURN}, nullptr, IDCANCEL},
      {MB_YESNOCANCEL | MB_ICONQUESTION, {}, "n", IDNO},
  };
  for (const Case& c : cases) {
    g_inside = [&c](HWND) {
      for (UINT vk : c.keys) platform::test::InjectKeyPress(vk);
      if (c.text) platform::test::InjectText(c.text);
    };
    EXPECT_EQ(Show("问题", "标题", c.type), c.want) << c.type;
    EXPECT_TRUE(IsWindowEnabled(owner_));
  }
}

TEST_F(MessageBoxTest, LaidOutWithTextAboveARowOfButtons) {
  RECT text{}, yes{}, no{}, cancel{}, box{}, ownerRect{};
  std::string shown;
  char label[32] = "";
  g_inside = [&](HWND b) {
    GetWindowRect(b, &box);
    HWND t = GetDlgItem(b, 0xFFFF);
    ASSERT_NE(t, nullptr);
    char buf[128];
    GetWindowText(t, buf, sizeof buf);
    shown = buf;
    GetWindowRect(t, &text);
    GetWindowRect(GetDlgItem(b, IDYES), &yes);
    GetWindowRect(GetDlgItem(b, IDNO), &no);
    GetWindowRect(GetDlgItem(b, IDCANCEL), &cancel);
    GetWindowText(GetDlgItem(b, IDYES), label, sizeof label);
    EXPECT_EQ(GetFocus(), GetDlgItem(b, IDNO));  // MB_DEFBUTTON2
    EXPECT_EQ(SendMessage(b, DM_GETDEFID, 0, 0), MAKELRESULT(IDNO, DC_HASDEFID));
    // A click on Cancel answers it.
    platform::test::InjectClick(platform::test::Button::Left, (cancel.left + cancel.right) / 2,
                                (cancel.top + cancel.bottom) / 2);
  };
  EXPECT_EQ(Show("第一行\n第二行", "布局", MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONINFORMATION), IDCANCEL);
  EXPECT_EQ(shown, "第一行\n第二行");
  EXPECT_STREQ(label, "是(&Y)");
  EXPECT_LT(text.bottom, yes.top);  // the text above the buttons
  EXPECT_EQ(yes.top, no.top);
  EXPECT_EQ(no.top, cancel.top);
  EXPECT_LT(yes.right, no.left);
  EXPECT_LT(no.right, cancel.left);
  EXPECT_EQ(yes.right - yes.left, cancel.right - cancel.left);
  // The buttons are centred in the box; the box over its owner.
  int boxMid = (box.left + box.right) / 2;
  EXPECT_LE(std::abs((yes.left + cancel.right) / 2 - boxMid), 2);
  GetWindowRect(owner_, &ownerRect);
  EXPECT_LE(std::abs(boxMid - (ownerRect.left + ownerRect.right) / 2), 1);
}

// A short text under a long caption: the box widens so that the title bar holds the whole
// caption beside the system icon and the close box.
TEST_F(MessageBoxTest, TheCaptionFitsItsTitleBar) {
  for (const char* caption : {"TivTrader(China)", "TivSpot Studio - 策略保存", "条件式编辑错误的提示窗口标题"}) {
    RECT box{};
    g_inside = [&](HWND b) {
      GetWindowRect(b, &box);
      platform::test::InjectKeyPress(VK_RETURN);
    };
    EXPECT_EQ(Show("好", caption, MB_OK), IDOK);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, platform::NonClientCaptionFont());
    SIZE extent{};
    GetTextExtentPoint32(dc, caption, static_cast<int>(strlen(caption)), &extent);
    SelectObject(dc, old);
    DeleteDC(dc);
    const int titleRoom = (box.right - box.left) - 2 * GetSystemMetrics(SM_CXDLGFRAME) - GetSystemMetrics(SM_CXSMICON) -
                          GetSystemMetrics(SM_CXSIZE) - 8;
    EXPECT_GE(titleRoom, extent.cx) << caption;
  }
}

// A box without a caption takes its owner's top-level window's, or the program's name.
TEST_F(MessageBoxTest, NoCaptionTakesTheOwnersOrTheProgramsName) {
  HWND child = CreateWindowEx(0, "ResBoxOwner", "child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, owner_, nullptr,
                              nullptr, nullptr);
  HWND untitled = CreateWindowEx(0, "ResBoxOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
  struct Case {
    HWND owner;
    const char* caption;
  } cases[] = {{owner_, "owner"}, {child, "owner"}, {untitled, "platform_res_tests"}, {nullptr, "platform_res_tests"}};
  for (const Case& c : cases) {
    std::string seen;
    g_inside = [&seen](HWND box) {
      char text[64] = "";
      GetWindowText(box, text, sizeof text);
      seen = text;
      platform::test::InjectKeyPress(VK_RETURN);
    };
    g_caption = c.caption;
    PostMessage(owner_, WM_APP, 0, 0);
    EXPECT_EQ(MessageBox(c.owner, "text", nullptr, MB_OK), IDOK);
    EXPECT_EQ(seen, c.caption);
  }
  DestroyWindow(untitled);
  EXPECT_TRUE(MessageBeep(MB_ICONHAND));
}

// A stream of posted messages (here one that posts itself again for as long as it may)
// keeps no modal loop from painting its window and taking keys at once, however the loop
// was entered: from a posted message, from a timer, or from inside another box.
int g_stormLeft = 0;
HWND g_stormWnd = nullptr;
bool g_paintedBeforeKey = false;

LRESULT CALLBACK StormProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_APP + 1) {
    if (g_stormLeft > 0 && --g_stormLeft > 0) PostMessage(h, WM_APP + 1, 0, 0);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

TEST_F(MessageBoxTest, PaintsAndTakesKeysAtOnceWhilePostedMessagesStream) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &StormProc;
  wc.lpszClassName = "ResBoxStorm";
  RegisterClass(&wc);
  g_stormWnd = CreateWindowEx(0, "ResBoxStorm", "storm", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  constexpr int kStorm = 20000;
  // Inside the box's loop: the stream starts, then Enter is pressed; the box must be
  // painted by the time the key reaches it.
  auto startStormAndPressEnter = [](HWND box) {
    g_stormLeft = kStorm;
    PostMessage(g_stormWnd, WM_APP + 1, 0, 0);
    RECT dirty;
    g_paintedBeforeKey = IsWindowVisible(box) && !GetUpdateRect(box, &dirty, FALSE);
    platform::test::InjectKeyPress(VK_RETURN);
  };
  enum class From { PostedMessage, Timer, AnotherBox };
  for (From from : {From::PostedMessage, From::Timer, From::AnotherBox}) {
    SCOPED_TRACE(static_cast<int>(from));
    g_paintedBeforeKey = false;
    g_caption = "storm";
    switch (from) {
      case From::PostedMessage:
        g_inside = startStormAndPressEnter;
        PostMessage(owner_, WM_APP, 0, 0);
        EXPECT_EQ(MessageBox(owner_, "from a posted message", "storm", MB_OK), IDOK);
        break;
      case From::Timer: {
        g_inside = startStormAndPressEnter;
        g_timerAnswer = 0;
        SetTimer(owner_, 1, 1, nullptr);
        MSG msg;
        while (g_timerAnswer == 0 && GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
        EXPECT_EQ(g_timerAnswer, IDOK);
        break;
      }
      case From::AnotherBox:
        // The outer box's loop opens the inner box, whose loop takes the stream and the key;
        // then the outer box takes its own Enter.
        g_caption = "outer";
        g_inside = [&](HWND) {
          g_caption = "storm";
          g_inside = startStormAndPressEnter;
          PostMessage(owner_, WM_APP, 0, 0);
          EXPECT_EQ(MessageBox(owner_, "inner", "storm", MB_OK), IDOK);
          EXPECT_GT(g_stormLeft, 0) << "the inner box took the key before the stream ran out";
          g_inside = nullptr;
          platform::test::InjectKeyPress(VK_RETURN);
        };
        PostMessage(owner_, WM_APP, 0, 0);
        EXPECT_EQ(MessageBox(owner_, "outer", "outer", MB_OK), IDOK);
        break;
    }
    EXPECT_TRUE(g_paintedBeforeKey) << "the box was painted as soon as it was up";
    EXPECT_GT(g_stormLeft, 0) << "the key reached the box before the stream ran out";
    g_stormLeft = 0;
    Pump();
  }
  DestroyWindow(g_stormWnd);
}

}  // namespace
