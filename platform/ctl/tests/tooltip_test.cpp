// Tool tips on the layer's clock: the initial, auto-pop and reshow delays, texts given,
// loaded or asked for, relayed and subclassed tools, tracking tips, and the messages that
// manage tools.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "comctl_basic_test.h"
#include "platform/clock.h"

namespace {

using namespace basictest;

// Holds one tip window and two child windows to point at. The clock is a manual one, so a delay
// elapses when a test calls Advance and no test has to sleep.
class ToolTipTest : public BasicCtlTest {
 protected:
  void SetUp() override {
    BasicCtlTest::SetUp();
    // The clock outlives the windows: it is released in TearDown after the base class has cleaned
    // up.
    clock_ = std::make_unique<platform::ManualClock>();
    // Both children are 200 by 100, at x 20 and x 300. The strip between them and the space below
    // belong to the parent alone, which gives the tests a place over neither tool.
    area_ = Child(RecordingClass(), 0, 20, 20, 200, 100, 700);
    other_ = Child(RecordingClass(), 0, 300, 20, 200, 100, 701);
  }
  void TearDown() override {
    if (tip_ && IsWindow(tip_)) DestroyWindow(tip_);
    BasicCtlTest::TearDown();
    clock_.reset();
  }
  // TTS_ALWAYSTIP is the default so that most tests do not depend on which window is active. The
  // handle is kept in tip_, where the helpers and TearDown look for it.
  HWND MakeTip(DWORD style = TTS_ALWAYSTIP) {
    tip_ = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, parent_, nullptr, nullptr, nullptr);
    return tip_;
  }
  // A tool covering `area_` (relayed through subclassing unless flags say otherwise).
  TOOLINFO Tool(HWND owner, UINT_PTR id, const char* text, UINT flags = TTF_SUBCLASS, RECT r = RECT{0, 0, 200, 100}) {
    // Zeroed first, so lParam is 0 unless a test sets it. The pair of hwnd and uId identifies the
    // tool in later messages, which is why tests can build a second record to refer to the same
    // tool.
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = flags;
    ti.hwnd = owner;
    ti.uId = id;
    ti.rect = r;
    ti.lpszText = const_cast<char*>(text);
    return ti;
  }
  // Takes the record by value, so a temporary from Tool can be passed and its address is still
  // valid for the length of the SendMessage call.
  bool Add(TOOLINFO ti) { return SendMessage(tip_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)) != 0; }
  // Moves in steps of 50 ms and pumps after each, so a timer that falls due is handled before time
  // goes on. The total is rounded up to a whole step: 120 would advance 150.
  void Advance(int ms) {
    for (int done = 0; done < ms; done += 50) {
      clock_->AdvanceMs(50);
      Pump();
    }
  }
  bool Showing() { return IsWindowVisible(tip_) != FALSE; }
  // Works in two calls: the first finds which tool is current, with no text buffer given, and the
  // second asks for that tool's text. Without a current tool the result is an empty string.
  std::string Shown() {
    char buf[128] = {};
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    if (!SendMessage(tip_, TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&ti))) return "";
    ti.lpszText = buf;
    SendMessage(tip_, TTM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(&ti));
    return buf;
  }

  std::unique_ptr<platform::ManualClock> clock_;
  HWND area_ = nullptr, other_ = nullptr, tip_ = nullptr;
};

TEST_F(ToolTipTest, ATipShowsAfterTheInitialDelayAndPopsAfterTheAutopop) {
  MakeTip();
  ASSERT_TRUE(Add(Tool(area_, 1, "Last price")));
  // The automatic setting derives the other delays from the initial one: 400 gives 4000 for
  // auto-pop and 80 for reshow.
  SendMessage(tip_, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(400, 0));
  MoveTo(area_, 50, 50);
  Advance(300);
  EXPECT_FALSE(Showing()) << "before the initial delay";
  // 450 ms in total, just past the 400.
  Advance(150);
  ASSERT_TRUE(Showing());
  EXPECT_EQ(Shown(), "Last price");
  // Below the cursor, on top of everything.
  RECT wr;
  GetWindowRect(tip_, &wr);
  POINT cursor = At(area_, 50, 50);
  EXPECT_GT(wr.top, cursor.y);
  EXPECT_LE(std::abs(wr.left - cursor.x), 2);
  EXPECT_TRUE(GetWindowLong(tip_, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetActiveWindow(), parent_) << "a tip never takes the activation";
  auto shows = Only(WM_NOTIFY, TTN_SHOW);
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0].from, tip_);
  EXPECT_EQ(shows[0].id, 1u);
  // The clock now stands at 4250. The tip came up at about 400, so its 4000 ms end near 4400; the
  // next 300 ms take the clock to 4550 and past that point.
  Advance(3800);
  EXPECT_TRUE(Showing());
  Advance(300);
  EXPECT_FALSE(Showing()) << "autopop is ten times the initial delay";
  EXPECT_EQ(Only(WM_NOTIFY, TTN_POP).size(), 1u);
  Advance(5000);
  EXPECT_FALSE(Showing()) << "it stays away while the mouse rests on the same tool";
}

TEST_F(ToolTipTest, CallbackTextIsAskedOfTheToolsWindow) {
  MakeTip();
  int asked = 0;
  TheAnswer() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TTN_GETDISPINFO) {
      auto* di = reinterpret_cast<NMTTDISPINFO*>(lParam);
      EXPECT_EQ(hwnd, parent_);
      EXPECT_EQ(di->hdr.idFrom, 7u);
      EXPECT_EQ(di->lParam, 99);
      // The number in the text counts the questions, so the text itself shows whether an answer
      // was fresh or stored.
      std::snprintf(di->szText, sizeof di->szText, "asked %d", ++asked);
      // From the second answer on the tip may keep the text. The first answer is not kept, so the
      // first TTM_GETTEXT below must ask again.
      if (asked == 2) di->uFlags |= TTF_DI_SETITEM;
    }
    return false;
  };
  TOOLINFO ti = Tool(parent_, 7, LPSTR_TEXTCALLBACK, TTF_SUBCLASS, RECT{0, 0, 100, 100});
  // The value comes back in the notice, where the handler checks it.
  ti.lParam = 99;
  ASSERT_TRUE(Add(ti));
  MoveTo(parent_, 5, 5);  // over the parent itself, outside its children
  Advance(600);
  ASSERT_TRUE(Showing());
  char buf[80] = {};
  // The same hwnd and id as the added tool, with buf as the place for the answer.
  TOOLINFO q = Tool(parent_, 7, buf);
  SendMessage(tip_, TTM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(&q));
  EXPECT_STREQ(buf, "asked 2");
  // Showing the tip asked once and the first TTM_GETTEXT asked a second time. This one is served
  // from the stored text, so the count stays at 2.
  SendMessage(tip_, TTM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(&q));
  EXPECT_STREQ(buf, "asked 2") << "TTF_DI_SETITEM kept the answer";
  EXPECT_EQ(asked, 2);
}

TEST_F(ToolTipTest, RelayedMessagesDriveATipWithoutSubclassing) {
  MakeTip();
  // Flags of 0 leave out TTF_SUBCLASS, so the tip learns of the mouse over area_ through
  // TTM_RELAYEVENT.
  ASSERT_TRUE(Add(Tool(area_, 1, "relayed", 0)));
  // Moves the real cursor as well as building the message, so that the cursor position and the
  // relayed coordinates agree. The message goes to the tip directly, as a program's message loop
  // would pass it on.
  auto relay = [&](UINT msg, int x, int y) {
    POINT p = At(area_, x, y);
    platform::test::InjectMouseMove(p.x, p.y);
    MSG m{};
    m.hwnd = area_;
    m.message = msg;
    m.lParam = MAKELPARAM(x, y);
    m.pt = p;
    SendMessage(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  };
  MoveTo(area_, 40, 40);
  Advance(1000);
  EXPECT_FALSE(Showing()) << "nothing relayed, nothing shown";
  relay(WM_MOUSEMOVE, 40, 40);
  Advance(600);
  ASSERT_TRUE(Showing());
  relay(WM_LBUTTONDOWN, 40, 40);
  EXPECT_FALSE(Showing()) << "a click sends it away";
  // One pixel away but still inside the tool, so this move must not start a new delay.
  relay(WM_MOUSEMOVE, 41, 40);
  Advance(1000);
  EXPECT_FALSE(Showing()) << "and it waits for the mouse to leave the tool";
}

TEST_F(ToolTipTest, LeavingTheToolHidesTheTipAndAnotherToolReshowsQuickly) {
  MakeTip();
  ASSERT_TRUE(Add(Tool(area_, 1, "first")));
  ASSERT_TRUE(Add(Tool(other_, 2, "second")));
  MoveTo(area_, 50, 50);
  // The default initial delay is the double-click time, so 600 ms is meant to lie just beyond it.
  Advance(600);
  ASSERT_EQ(Shown(), "first");
  MoveTo(parent_, 260, 300);  // neither tool
  Advance(150);
  EXPECT_FALSE(Showing());
  MoveTo(area_, 60, 50);
  Advance(600);
  ASSERT_EQ(Shown(), "first");
  MoveTo(other_, 50, 50);
  // 150 ms is too short for the initial delay, so the second tip can be up by now only through the
  // reshow delay.
  Advance(150);
  EXPECT_TRUE(Showing()) << "the reshow delay (a fifth) applies going from tip to tip";
  EXPECT_EQ(Shown(), "second");
}

TEST_F(ToolTipTest, ToolsCanBeWholeWindows) {
  MakeTip();
  // With TTF_IDISHWND the id is a window handle and the tool is that whole window. Tool's default
  // rectangle ends at x 200 of the parent, while other_ starts at 300, so a tip here cannot come
  // from the rectangle.
  TOOLINFO ti = Tool(parent_, reinterpret_cast<UINT_PTR>(other_), "whole window", TTF_IDISHWND | TTF_SUBCLASS);
  ASSERT_TRUE(Add(ti));
  MoveTo(other_, 190, 90);
  Advance(600);
  EXPECT_EQ(Shown(), "whole window");
}

TEST_F(ToolTipTest, ActivatePopAndPopup) {
  MakeTip();
  ASSERT_TRUE(Add(Tool(area_, 1, "tip")));
  SendMessage(tip_, TTM_ACTIVATE, FALSE, 0);
  MoveTo(area_, 50, 50);
  Advance(1000);
  EXPECT_FALSE(Showing()) << "inactive";
  SendMessage(tip_, TTM_ACTIVATE, TRUE, 0);
  // A pixel further on, so the tip gets a new mouse move after being switched on again.
  MoveTo(area_, 51, 50);
  Advance(600);
  ASSERT_TRUE(Showing());
  SendMessage(tip_, TTM_POP, 0, 0);
  EXPECT_FALSE(Showing());
  // No time is advanced before the next check, so the tip must appear within the message itself.
  SendMessage(tip_, TTM_POPUP, 0, 0);
  EXPECT_TRUE(Showing()) << "shown at once for the tool under the cursor";
}

TEST_F(ToolTipTest, TipsWaitForTheirWindowToBeActiveUnlessAlwaysTip) {
  // Style 0 leaves out TTS_ALWAYSTIP, which ties the tip to the active state of its window.
  MakeTip(0);
  ASSERT_TRUE(Add(Tool(area_, 1, "tip")));
  // Placed well away from the tools, so it takes the activation without covering them.
  HWND elsewhere = CreateWindowEx(0, RecordingClass(), "other", WS_OVERLAPPED | WS_VISIBLE, 900, 500, 200, 200,
                                  nullptr, nullptr, nullptr, nullptr);
  SetActiveWindow(elsewhere);
  MoveTo(area_, 50, 50);
  Advance(1000);
  EXPECT_FALSE(Showing());
  SetActiveWindow(parent_);
  MoveTo(area_, 60, 50);
  MoveTo(area_, 61, 50);
  Advance(600);
  EXPECT_TRUE(Showing());
  DestroyWindow(elsewhere);
}

TEST_F(ToolTipTest, TrackingTipsGoWhereTheOwnerPutsThem) {
  MakeTip();
  TOOLINFO ti = Tool(parent_, 1, "tracking", TTF_TRACK | TTF_ABSOLUTE);
  ASSERT_TRUE(Add(ti));
  // The position is given before activation, so the tip is already in place when it first shows.
  SendMessage(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(333, 222));
  SendMessage(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
  ASSERT_TRUE(Showing());
  RECT wr;
  GetWindowRect(tip_, &wr);
  EXPECT_EQ(wr.left, 333);
  EXPECT_EQ(wr.top, 222);
  SendMessage(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(400, 250));
  GetWindowRect(tip_, &wr);
  EXPECT_EQ(wr.left, 400);
  EXPECT_EQ(wr.top, 250);
  Advance(20000);
  EXPECT_TRUE(Showing()) << "tracking tips do not pop by themselves";
  // Without TTF_ABSOLUTE the tip is kept on the screen.
  ti.uFlags = TTF_TRACK;
  // Changing the local record does nothing until it is sent; the tool is found again by its hwnd
  // and id.
  SendMessage(tip_, TTM_SETTOOLINFO, 0, reinterpret_cast<LPARAM>(&ti));
  // Five pixels from the right and bottom edges of a 1920 by 1080 screen, so the tip has to be
  // shifted to fit.
  SendMessage(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(1915, 1075));
  GetWindowRect(tip_, &wr);
  EXPECT_LE(wr.right, 1920);
  EXPECT_LE(wr.bottom, 1080);
  SendMessage(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
  EXPECT_FALSE(Showing());
  // One pop for the whole test: moving the tip and changing its flags did not count as hiding it.
  EXPECT_EQ(Only(WM_NOTIFY, TTN_POP).size(), 1u);
}

TEST_F(ToolTipTest, DelayTimes) {
  MakeTip();
  UINT dbl = GetDoubleClickTime();
  EXPECT_EQ(SendMessage(tip_, TTM_GETDELAYTIME, TTDT_INITIAL, 0), static_cast<LRESULT>(dbl));
  EXPECT_EQ(SendMessage(tip_, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), static_cast<LRESULT>(dbl * 10));
  EXPECT_EQ(SendMessage(tip_, TTM_GETDELAYTIME, TTDT_RESHOW, 0), static_cast<LRESULT>(dbl / 5));
  SendMessage(tip_, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(1000, 0));
  EXPECT_EQ(SendMessage(tip_, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 1000);
  EXPECT_EQ(SendMessage(tip_, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 10000);
  EXPECT_EQ(SendMessage(tip_, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 200);
  // Sets one delay by itself, which breaks the ten-to-one ratio until the automatic setting is
  // used again.
  SendMessage(tip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(1234, 0));
  EXPECT_EQ(SendMessage(tip_, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 1234);
  // A negative time restores the defaults, and the 1234 set above is dropped with them.
  SendMessage(tip_, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(-1, 0));
  EXPECT_EQ(SendMessage(tip_, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), static_cast<LRESULT>(dbl * 10));
}

TEST_F(ToolTipTest, AMaximumWidthWrapsLongTexts) {
  MakeTip();
  const char* text = "A long explanation of the order type that will not fit on one narrow line";
  TOOLINFO ti = Tool(area_, 1, text);
  ASSERT_TRUE(Add(ti));
  LRESULT wide = SendMessage(tip_, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&ti));
  // The return value is the previous limit, and -1 means there was none.
  EXPECT_EQ(SendMessage(tip_, TTM_SETMAXTIPWIDTH, 0, 120), -1);
  LRESULT narrow = SendMessage(tip_, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_LT(LOWORD(narrow), LOWORD(wide));
  // The limit applies to the text; the extra 10 leaves room for the margins around it.
  EXPECT_LE(LOWORD(narrow), 120 + 10);
  // The bound scales with the one-line height: if that were 20, the wrapped tip would have to be
  // taller than 30.
  EXPECT_GT(HIWORD(narrow), 2 * HIWORD(wide) - 10) << "several lines";
}

TEST_F(ToolTipTest, UpdatingTheTextOfAShownTipResizesIt) {
  MakeTip();
  TOOLINFO ti = Tool(area_, 1, "short");
  ASSERT_TRUE(Add(ti));
  MoveTo(area_, 50, 50);
  Advance(600);
  ASSERT_TRUE(Showing());
  RECT before;
  GetWindowRect(tip_, &before);
  ti.lpszText = const_cast<char*>("a rather longer text");
  // Measured again without advancing the clock, so the resize must happen during the message.
  SendMessage(tip_, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
  RECT after;
  GetWindowRect(tip_, &after);
  EXPECT_GT(after.right - after.left, before.right - before.left);
  EXPECT_EQ(Shown(), "a rather longer text");
}

TEST_F(ToolTipTest, ToolsAreAddedFoundEnumeratedAndDeleted) {
  MakeTip();
  // The two tools share area_ and split it at x 100, so the point (150, 50) used below belongs to
  // the second.
  ASSERT_TRUE(Add(Tool(area_, 1, "one", 0, RECT{0, 0, 100, 100})));
  ASSERT_TRUE(Add(Tool(area_, 2, "two", 0, RECT{100, 0, 200, 100})));
  EXPECT_EQ(SendMessage(tip_, TTM_GETTOOLCOUNT, 0, 0), 2);
  TTHITTESTINFO hit{};
  hit.hwnd = area_;
  hit.pt = POINT{150, 50};
  hit.ti.cbSize = sizeof hit.ti;
  ASSERT_TRUE(SendMessage(tip_, TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  EXPECT_EQ(hit.ti.uId, 2u);
  // Tool 2 shrinks to the top left corner. Tool 1 ends at x 100, so nothing covers (150, 50) any
  // more.
  TOOLINFO moved = Tool(area_, 2, nullptr, 0, RECT{0, 0, 10, 10});
  SendMessage(tip_, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&moved));
  EXPECT_FALSE(SendMessage(tip_, TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))) << "moved away";
  char buf[80] = {};
  TOOLINFO info{};
  info.cbSize = sizeof info;
  info.lpszText = buf;
  ASSERT_TRUE(SendMessage(tip_, TTM_ENUMTOOLS, 0, reinterpret_cast<LPARAM>(&info)));
  EXPECT_EQ(info.uId, 1u);
  EXPECT_STREQ(buf, "one");
  // wParam is an index from 0; with two tools, 2 is one past the end.
  EXPECT_FALSE(SendMessage(tip_, TTM_ENUMTOOLS, 2, reinterpret_cast<LPARAM>(&info)));
  // Hwnd and id are enough to name the tool; the flags here differ from those it was added with.
  TOOLINFO gone = Tool(area_, 1, nullptr);
  SendMessage(tip_, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&gone));
  EXPECT_EQ(SendMessage(tip_, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_FALSE(SendMessage(tip_, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&gone)));
  TOOLINFO bad{};
  bad.cbSize = 4;
  EXPECT_FALSE(SendMessage(tip_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&bad))) << "a record too small is refused";
}

TEST_F(ToolTipTest, BalloonTipsHaveAShapeAndATitle) {
  MakeTip(TTS_ALWAYSTIP | TTS_BALLOON);
  ASSERT_TRUE(Add(Tool(area_, 1, "balloon text")));
  EXPECT_TRUE(SendMessage(tip_, TTM_SETTITLE, TTI_INFO, reinterpret_cast<LPARAM>("Title")));
  MoveTo(area_, 50, 50);
  Advance(600);
  ASSERT_TRUE(Showing());
  // GetWindowRgn copies into a region that must already exist, and the test owns that copy, hence
  // the DeleteObject below.
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(tip_, rgn), ERROR);
  RECT box;
  GetRgnBox(rgn, &box);
  // The right and bottom of the box are exclusive, so this is the last pixel inside it. A plain
  // rectangle would contain that pixel.
  EXPECT_FALSE(PtInRegion(rgn, box.right - 1, box.bottom - 1)) << "rounded corners";
  DeleteObject(rgn);
  // The title was set as char text and is read back as wide characters; the 16 in the record
  // counts characters, not bytes.
  WCHAR title[16] = {};
  TTGETTITLE gt{sizeof gt, 0, 16, title};
  SendMessage(tip_, TTM_GETTITLE, 0, reinterpret_cast<LPARAM>(&gt));
  EXPECT_EQ(gt.uTitleBitmap, static_cast<UINT>(TTI_INFO));
  EXPECT_EQ(std::u16string(title), u"Title");
}


TEST_F(ToolTipTest, CentredTipsSitUnderTheMiddleOfTheTool) {
  MakeTip();
  ASSERT_TRUE(Add(Tool(area_, 1, "centred", TTF_SUBCLASS | TTF_CENTERTIP)));
  // The cursor is near the corner of a tool 200 wide, so a tip placed by the cursor would miss the
  // middle by far.
  MoveTo(area_, 10, 10);
  Advance(600);
  ASSERT_TRUE(Showing());
  RECT wr, tool;
  GetWindowRect(tip_, &wr);
  GetWindowRect(area_, &tool);
  EXPECT_LE(std::abs((wr.left + wr.right) / 2 - (tool.left + tool.right) / 2), 1);
  EXPECT_EQ(wr.top, tool.bottom);
}

TEST_F(ToolTipTest, AmpersandsArePrefixesUnlessNoPrefix) {
  MakeTip();
  // Read as a prefix, the doubled ampersand draws as a single one, so the text is one character
  // shorter than with TTS_NOPREFIX.
  TOOLINFO ti = Tool(area_, 1, "Save && Exit");
  ASSERT_TRUE(Add(ti));
  LRESULT prefixed = SendMessage(tip_, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&ti));
  HWND plain = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_NOPREFIX, 0, 0, 0, 0, parent_, nullptr,
                              nullptr, nullptr);
  // This second tip is never shown; it serves to measure the same text under the other style.
  SendMessage(plain, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  LRESULT literal = SendMessage(plain, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_GT(LOWORD(literal), LOWORD(prefixed)) << "both ampersands show";
  DestroyWindow(plain);
}

}  // namespace
