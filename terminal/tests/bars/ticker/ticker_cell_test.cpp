// The ticker cell: which bar it makes, what the bar holds when it is created, sizing,
// passing messages on, the reload of the bars and the skin's background.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "bars/ticker/dock_ticker.h"
#include "bars/ticker/ticker_bars.h"
#include "core/protocol/window_messages.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace {

// What the bars see: their flags when their WM_CREATE runs, and the messages sent to them.
struct BarSpy {
  HWND hSlot = nullptr;
  int nFlagsAtCreate = -1;
  struct Sent {
    HWND hWnd;
    UINT nMsg;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Sent> sent;
};
BarSpy* g_spy = nullptr;
HHOOK g_hook = nullptr;

LRESULT CALLBACK SpyHook(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HC_ACTION && g_spy != nullptr) {
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (cwp->message == WM_CREATE) {
      if (auto* pBar = dynamic_cast<CTickerBarParent*>(CWnd::FromHandlePermanent(cwp->hwnd)))
        g_spy->nFlagsAtCreate = pBar->m_nBorderFlags;
    } else if ((cwp->message == WM_TIV_BROADCAST_2524 || cwp->message == WM_TIV_SKIN_CHANGED) &&
               cwp->hwnd != g_spy->hSlot) {
      g_spy->sent.push_back({cwp->hwnd, cwp->message, cwp->wParam, cwp->lParam});
    }
  }
  return ::CallNextHookEx(g_hook, nCode, wParam, lParam);
}

// Records the titles each bar holds when its reload runs.
class ProbeBar : public CTickerBarParent {
 public:
  using CTickerBarParent::CTickerBarParent;
  std::vector<std::string>* log = nullptr;

 protected:
  void LoadBarSettings() override {
    log->push_back(std::to_string(m_nNumber) + ":[" + (LPCSTR)m_strTitle1 + "][" + (LPCSTR)m_strTitle2 + "]");
  }
};

class ProbeSlot : public CChildDockTickerWnd {
 public:
  using CChildDockTickerWnd::CChildDockTickerWnd;
  void AddBar(CTickerBarParent* pBar) { AddChild(pBar); }
};

class TickerSlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldSkin_ = TIV_AFX_DATA::GetData().nSkinIndex;
    line_.CreateEx(0, nullptr, "ticker line", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 400, 30, nullptr,
                   nullptr, nullptr);
    ASSERT_NE(line_.GetSafeHwnd(), nullptr);
    g_spy = &spy_;
    g_hook = ::SetWindowsHookEx(WH_CALLWNDPROC, &SpyHook, nullptr, ::GetCurrentThreadId());
  }
  void TearDown() override {
    if (g_hook) ::UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
    g_spy = nullptr;
    line_.DestroyWindow();
    TIV_AFX_DATA::GetData().nSkinIndex = oldSkin_;
    // The bars' receiver threads end within a poll or two of their stop; the test lets
    // them finish before the process may end.
    for (int i = 0; i < 10; ++i) {
      platform::test::PumpMessages();
      ::Sleep(5);
    }
  }
  // Creates the slot as the line window does.
  bool Create(CChildDockTickerWnd& slot, int nFlags) {
    slot.m_nBorderFlags = nFlags;
    BOOL ok = slot.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                          &line_, kTickerSlotCtrlID);
    spy_.hSlot = slot.GetSafeHwnd();
    return ok != FALSE;
  }

  CWnd line_;
  BarSpy spy_;
  int oldSkin_ = 0;
};

TEST_F(TickerSlotTest, KindChoosesTheBarAndFlagsAreThereAtItsCreation) {
  struct Case {
    int kind;
    int flags;
    bool interest;
  } const cases[] = {{0, 3, true}, {1, 2, false}, {2, 3, false}, {4, 2, false}, {-7, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    spy_.nFlagsAtCreate = -1;
    CChildDockTickerWnd slot(c.kind, 12);
    ASSERT_TRUE(Create(slot, c.flags));
    ASSERT_EQ(slot.GetBarCount(), 1);
    CTickerBarParent* pBar = slot.GetBar(0);
    EXPECT_EQ(pBar->IsKindOf(RUNTIME_CLASS(CInterestBarParent)) != FALSE, c.interest);
    EXPECT_EQ(pBar->GetNumber(), 12);
    EXPECT_EQ(spy_.nFlagsAtCreate, c.flags) << "the flags reach the bar before its WM_CREATE";
    ASSERT_NE(pBar->GetSafeHwnd(), nullptr);
    EXPECT_EQ(::GetParent(pBar->GetSafeHwnd()), slot.GetSafeHwnd());
    EXPECT_EQ(pBar->GetDlgCtrlID(), static_cast<int>(kTickerSlotCtrlID));
    HWND hBar = pBar->GetSafeHwnd();
    slot.DestroyWindow();
    EXPECT_FALSE(::IsWindow(hBar));
    EXPECT_EQ(slot.GetBarCount(), 0) << "bars are destroyed and deleted with the slot's window";
  }
}

TEST_F(TickerSlotTest, SizeAndMessagesReachTheBar) {
  CChildDockTickerWnd slot(1, 3);
  ASSERT_TRUE(Create(slot, 3));
  HWND hBar = slot.GetBar(0)->GetSafeHwnd();
  CRect rc;
  ::GetWindowRect(hBar, &rc);
  EXPECT_TRUE(rc.IsRectEmpty()) << "no size before the slot's first WM_SIZE";

  slot.MoveWindow(40, 5, 300, 20);
  ::GetWindowRect(hBar, &rc);
  slot.ScreenToClient(&rc);
  EXPECT_EQ(rc, CRect(0, 0, 300, 20));

  EXPECT_EQ(slot.SendMessage(WM_TIV_BROADCAST_2524, 0x1234, 0x5678), 1);
  EXPECT_EQ(slot.SendMessage(WM_TIV_SKIN_CHANGED, 7, -1), 1);
  ASSERT_EQ(spy_.sent.size(), 2u);
  EXPECT_EQ(spy_.sent[0].hWnd, hBar);
  EXPECT_EQ(spy_.sent[0].nMsg, static_cast<UINT>(WM_TIV_BROADCAST_2524));
  EXPECT_EQ(spy_.sent[0].wParam, 0x1234u);
  EXPECT_EQ(spy_.sent[0].lParam, 0x5678);
  EXPECT_EQ(spy_.sent[1].nMsg, static_cast<UINT>(WM_TIV_SKIN_CHANGED));
  EXPECT_EQ(spy_.sent[1].wParam, 7u);
  EXPECT_EQ(spy_.sent[1].lParam, -1);
}

TEST_F(TickerSlotTest, ReloadClearsTitlesBeforeEachBarReloads) {
  std::vector<std::string> log;
  ProbeSlot slot(1, 0);
  ASSERT_TRUE(Create(slot, 2));
  for (int n : {21, 22}) {
    auto* pBar = new ProbeBar(n);
    pBar->log = &log;
    pBar->SetTitles("old 1", "old 2");
    slot.AddBar(pBar);
  }
  slot.GetBar(0)->SetTitles("x", "y");
  slot.ReloadBars();
  EXPECT_EQ(log, (std::vector<std::string>{"21:[][]", "22:[][]"}));
  EXPECT_TRUE(slot.GetBar(0)->m_strTitle1.IsEmpty());
  EXPECT_TRUE(slot.GetBar(0)->m_strTitle2.IsEmpty());
  // A bar without a window: messages skip it and the slot still answers 1.
  EXPECT_EQ(slot.SendMessage(WM_TIV_BROADCAST_2524, 1, 2), 1);
  EXPECT_EQ(spy_.sent.size(), 1u);
}

TEST_F(TickerSlotTest, BackgroundFollowsTheSkinAtEachPaint) {
  CChildDockTickerWnd slot(1, 0);
  ASSERT_TRUE(Create(slot, 3));
  slot.MoveWindow(0, 0, 200, 30);
  slot.GetBar(0)->ShowWindow(SW_HIDE);  // the slot's own colour shows where no bar is
  struct Case {
    int skin;
    COLORREF colour;
  } const cases[] = {{2, RGB(212, 208, 200)}, {3, RGB(40, 40, 44)}, {0, RGB(81, 81, 81)}, {1, RGB(17, 28, 47)},
                     {9, RGB(81, 81, 81)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    TIV_AFX_DATA::GetData().nSkinIndex = c.skin;
    slot.Invalidate();
    slot.UpdateWindow();
    EXPECT_EQ(platform::test::ReadPixel(100 + 50, 100 + 10), c.colour);
    // The erase fills the given context's clip box.
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateBitmap(8, 8, 1, 32, nullptr);
    CBitmap* pOld = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 8, 8, RGB(1, 2, 3));
    EXPECT_EQ(slot.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem.GetSafeHdc()), 0), 0);
    EXPECT_EQ(mem.GetPixel(4, 4), c.colour);
    mem.SelectObject(pOld);
  }
}

}  // namespace
