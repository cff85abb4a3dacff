// Message boxes: buttons by type, default buttons, Esc, mnemonics and clicks through the
// injector, the layout of text and buttons, modality.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testctl.h"

namespace {

using namespace restest;

std::function<void(HWND box)> g_inside;
std::string g_caption;

LRESULT CALLBACK BoxOwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_APP) {
    HWND box = FindWindow("#32770", g_caption.c_str());
    EXPECT_NE(box, nullptr);
    EXPECT_FALSE(IsWindowEnabled(h));  // application modal: the owner is disabled
    if (box && g_inside) g_inside(box);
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

TEST_F(MessageBoxTest, NoCaptionSaysError) {
  g_caption = "错误";
  g_inside = [](HWND) { platform::test::InjectKeyPress(VK_RETURN); };
  PostMessage(owner_, WM_APP, 0, 0);
  EXPECT_EQ(MessageBox(owner_, "text", nullptr, MB_OK), IDOK);
  EXPECT_TRUE(MessageBeep(MB_ICONHAND));
}

}  // namespace
