// The tool-bar control: buttons and their states by message, layout with separators and
// wrapping, clicks that send WM_COMMAND, check groups, drop-down notification and
// custom draw asked of the parent.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/commctrl.h"
#include "platform/testing/display.h"

namespace {

using namespace platform::test;

// What the parent window saw during one test; ParentProc fills it and the tests read it
// afterwards. commands and dropDowns hold command ids, not button indexes.
struct Log {
  std::vector<UINT> commands;
  std::vector<int> dropDowns;
  std::vector<DWORD> drawStages;
  // The answer for draw stages other than CDDS_PREPAINT, so a test sets it before forcing the
  // redraw.
  LRESULT customDrawAnswer = CDRF_DODEFAULT;
};
// ParentProc is a plain function and cannot see the fixture, so it reaches the running test's log
// through this pointer. While it is null, messages just get default processing.
Log* g_log = nullptr;

LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // The low word of wParam is the command id. There is no return here, so the message still
  // reaches DefWindowProc.
  if (m == WM_COMMAND && g_log) g_log->commands.push_back(LOWORD(w));
  if (m == WM_NOTIFY && g_log) {
    auto* hdr = reinterpret_cast<NMHDR*>(l);
    if (hdr->code == TBN_DROPDOWN) {
      g_log->dropDowns.push_back(reinterpret_cast<NMTOOLBAR*>(l)->iItem);
      // This answer says the drop-down was handled, so no WM_COMMAND follows an arrow click.
      return TBDDRET_DEFAULT;
    }
    if (hdr->code == NM_CUSTOMDRAW) {
      auto* cd = reinterpret_cast<NMTBCUSTOMDRAW*>(l);
      g_log->drawStages.push_back(cd->nmcd.dwDrawStage);
      // Item stages are sent only when the pre-paint answer asks for them, so that answer does not
      // depend on customDrawAnswer.
      return cd->nmcd.dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : g_log->customDrawAnswer;
    }
  }
  return DefWindowProc(h, m, w, l);
}

class ToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A static initialiser runs once per process; registering the same class name again for the
    // next test would fail.
    static bool reg = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = ParentProc;
      wc.lpszClassName = "TbTestParent";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(reg);
    // Set before the windows exist, so notices sent while they are created are logged too.
    g_log = &log_;
    parent_ = CreateWindowEx(0, "TbTestParent", "tb", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 200, nullptr,
                             nullptr, nullptr, nullptr);
    tb_ = CreateWindowEx(0, TOOLBARCLASSNAME, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_NODIVIDER, 0, 0, 0,
                         0, parent_, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_TRUE(tb_);
    // The control must know the record size before TB_ADDBUTTONS hands it an array of them.
    SendMessage(tb_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The separator takes index 1 but has command 0. 102 and 103 are neighbours with
    // BTNS_CHECKGROUP, which makes them one group.
    TBBUTTON b[] = {
        {0, 101, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1},
        {0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, -1},
        {1, 102, TBSTATE_ENABLED, BTNS_CHECKGROUP, {}, 0, -1},
        {2, 103, TBSTATE_ENABLED, BTNS_CHECKGROUP, {}, 0, -1},
        {3, 104, TBSTATE_ENABLED, BTNS_DROPDOWN, {}, 0, -1},
    };
    SendMessage(tb_, TB_ADDBUTTONS, 5, reinterpret_cast<LPARAM>(b));
    SendMessage(tb_, TB_AUTOSIZE, 0, 0);
    PumpMessages();
  }
  void TearDown() override {
    // Destroying the parent takes the tool bar with it. The log is detached last, so late messages
    // still find it.
    DestroyWindow(parent_);
    PumpMessages();
    g_log = nullptr;
  }
  // TB_GETRECT looks a button up by command id, while TB_GETITEMRECT takes an index. The separator
  // has no id of its own, so its test uses the latter.
  RECT Rect(int cmd) {
    RECT r{};
    SendMessage(tb_, TB_GETRECT, cmd, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  void ClickAt(int x, int y) {
    POINT pt{x, y};
    // Injected input takes screen coordinates, and it is queued, hence the pump after the click.
    ClientToScreen(tb_, &pt);
    InjectClick(Button::Left, pt.x, pt.y);
    PumpMessages();
  }
  void Click(int cmd) {
    RECT r = Rect(cmd);
    ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  Log log_;
  HWND parent_ = nullptr, tb_ = nullptr;
};

TEST_F(ToolbarTest, ButtonsLieInARowWithSeparatorsAndFitTheParent) {
  EXPECT_EQ(SendMessage(tb_, TB_BUTTONCOUNT, 0, 0), 5);
  EXPECT_EQ(SendMessage(tb_, TB_COMMANDTOINDEX, 103, 0), 3);
  RECT a = Rect(101), c = Rect(102), sep{};
  SendMessage(tb_, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&sep));
  EXPECT_EQ(a.right, sep.left);
  EXPECT_EQ(sep.right, c.left);
  EXPECT_EQ(a.bottom - a.top, HIWORD(SendMessage(tb_, TB_GETBUTTONSIZE, 0, 0)));
  RECT bar, parent;
  GetClientRect(parent_, &parent);
  GetWindowRect(tb_, &bar);
  EXPECT_EQ(bar.right - bar.left, parent.right);
  POINT onSep{(sep.left + sep.right) / 2, (sep.top + sep.bottom) / 2};
  // A button after the first would answer with its positive index, such as 2 for 102.
  EXPECT_LE(SendMessage(tb_, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&onSep)), 0);
  // A wrapped button starts a second row.
  SendMessage(tb_, TB_SETSTATE, 102, TBSTATE_ENABLED | TBSTATE_WRAP);
  // The wrap state belongs to the last button of a row, so 102 stays and 103 moves down.
  EXPECT_GT(Rect(103).top, Rect(102).top);
  EXPECT_EQ(SendMessage(tb_, TB_GETROWS, 0, 0), 2);
}

TEST_F(ToolbarTest, ClicksSendCommandsAndKeepTheCheckGroup) {
  Click(101);
  Click(102);
  EXPECT_TRUE(SendMessage(tb_, TB_ISBUTTONCHECKED, 102, 0));
  Click(103);
  EXPECT_FALSE(SendMessage(tb_, TB_ISBUTTONCHECKED, 102, 0)) << "one checked button per group";
  EXPECT_TRUE(SendMessage(tb_, TB_ISBUTTONCHECKED, 103, 0));
  SendMessage(tb_, TB_ENABLEBUTTON, 101, FALSE);
  Click(101);
  // The click on the disabled 101 adds nothing, so 101 appears once.
  EXPECT_EQ(log_.commands, (std::vector<UINT>{101, 102, 103}));
  EXPECT_EQ(SendMessage(tb_, TB_GETSTATE, 101, 0) & TBSTATE_ENABLED, 0);
}

TEST_F(ToolbarTest, DropDownArrowNotifiesAndTheFaceClicks) {
  SendMessage(tb_, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  RECT r = Rect(104);
  // Three pixels in from the right edge lies in the arrow part; three from the left lies in the
  // face.
  ClickAt(r.right - 3, (r.top + r.bottom) / 2);
  EXPECT_EQ(log_.dropDowns, std::vector<int>{104});
  EXPECT_TRUE(log_.commands.empty());
  ClickAt(r.left + 3, (r.top + r.bottom) / 2);
  EXPECT_EQ(log_.commands, std::vector<UINT>{104});
}

TEST_F(ToolbarTest, ButtonInfoAndCustomDraw) {
  TBBUTTONINFO info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_TEXT | TBIF_STYLE;
  char text[] = "下单";
  info.pszText = text;
  info.fsStyle = BTNS_AUTOSIZE | BTNS_SHOWTEXT;
  int width = Rect(101).right - Rect(101).left;
  EXPECT_TRUE(SendMessage(tb_, TB_SETBUTTONINFO, 101, reinterpret_cast<LPARAM>(&info)));
  EXPECT_GT(Rect(101).right - Rect(101).left, width) << "room for the label";
  // A separate output buffer makes sure the text compared came from the control and not from the
  // input array.
  char out[16] = {};
  info.pszText = out;
  info.cchText = sizeof out;
  // Success returns the button's index, which is 0 for 101; failure would be -1.
  EXPECT_EQ(SendMessage(tb_, TB_GETBUTTONINFO, 101, reinterpret_cast<LPARAM>(&info)), 0);
  EXPECT_STREQ(out, "下单");
  log_.customDrawAnswer = CDRF_SKIPDEFAULT;
  // RDW_UPDATENOW paints before the call returns, so the stages are already logged below.
  RedrawWindow(tb_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_FALSE(log_.drawStages.empty());
  EXPECT_EQ(log_.drawStages.front(), static_cast<DWORD>(CDDS_PREPAINT));
  EXPECT_NE(std::find(log_.drawStages.begin(), log_.drawStages.end(), static_cast<DWORD>(CDDS_ITEMPREPAINT)),
            log_.drawStages.end());
}

}  // namespace
