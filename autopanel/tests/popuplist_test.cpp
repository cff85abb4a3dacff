// The strategies' pop-up list through the screen's pop-up requests: the cascade, ids, names,
// the host's windows by kind, showing, colour changes, the host's close and set-ups that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "autopanel/popupwnds.h"
#include "autopanel/screen.h"
#include "basekit/window_messages.h"
#include "hostfixture.h"

namespace popuplist_test {

using hostfixture::HostTest;

// The windows a skin notice was sent to.
std::multiset<HWND>& Skins() {
  static std::multiset<HWND> windows;
  return windows;
}

LRESULT CALLBACK SkinHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && sent != nullptr && sent->message == WM_TIV_SKIN_CHANGED) Skins().insert(sent->hwnd);
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

class PopupListTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    host_ = Host(Strategy("popups", ""));
    ASSERT_NE(host_, nullptr);
    other_ = Host(Strategy("others", ""));
    ASSERT_NE(other_, nullptr);
  }
  void TearDown() override {
    autopanel::CloseAllPopupWnds();
    host_.reset();
    other_.reset();
    HostTest::TearDown();
  }
  // A grid window opened by the screen for the host, as the host asks for it.
  SPOT_POPUP_ENTRY* OpenGrid(CWrapSpotWnd* host, const char* title, int cols = 3) {
    SPOT_GRID_REQ grid;
    grid.strName = "g";
    grid.nCols = cols;
    grid.nRows = 2;
    grid.nTopHeaders = 1;
    grid.nDefHeight = 20;
    POPUP_WND_REQ request{1, 1, title, host, &grid, nullptr};
    MAINFRAME_REQUEST frame{autopanel::kPopupRequestCode, host->GetSafeHwnd(), &request};
    if (screen_->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&frame)) != 1) return nullptr;
    EXPECT_NE(request.pCreated, nullptr);
    const CPtrArray& entries = autopanel::PopupEntries();
    return static_cast<SPOT_POPUP_ENTRY*>(entries[entries.GetSize() - 1]);
  }
  static CPoint TopLeft(SPOT_POPUP_ENTRY* entry) {
    CRect rect;
    entry->pWnd->GetWindowRect(&rect);
    return rect.TopLeft();
  }
  std::unique_ptr<hostfixture::TestHost> host_, other_;
};

TEST_F(PopupListTest, WindowsCascadeFromTheCornerAndRestartNearTheScreensEdge) {
  const int step = ::GetSystemMetrics(SM_CYBORDER) + ::GetSystemMetrics(SM_CYCAPTION);
  ASSERT_GT(step, 0);
  SPOT_POPUP_ENTRY* first = OpenGrid(host_.get(), "[popups] - one");
  SPOT_POPUP_ENTRY* second = OpenGrid(host_.get(), "[popups] - two");
  SPOT_POPUP_ENTRY* third = OpenGrid(other_.get(), "[others] - three");
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(TopLeft(first), CPoint(0, 0));
  EXPECT_EQ(TopLeft(second), CPoint(step, step));
  EXPECT_EQ(TopLeft(third), CPoint(2 * step, 2 * step));
  CRect size;
  first->pWnd->GetWindowRect(&size);
  EXPECT_EQ(size.Size(), CSize(500, 300));
  EXPECT_EQ(first->nId, 0);
  EXPECT_EQ(third->nId, 2);
  EXPECT_EQ(first->strName, "one");
  EXPECT_EQ(first->nKind, 1);
  EXPECT_TRUE(first->pWnd->GetExStyle() & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(first->pWnd->IsWindowVisible());  // shown by the screen, not activated
  EXPECT_NE(::GetActiveWindow(), third->pWnd->GetSafeHwnd());

  // The steps that still fit: then one step again.
  const int fit = std::min((::GetSystemMetrics(SM_CXSCREEN) - 500) / step, (::GetSystemMetrics(SM_CYSCREEN) - 300) / step);
  SPOT_POPUP_ENTRY* last = third;
  for (int n = 3; n <= fit + 1; ++n) last = OpenGrid(host_.get(), "x");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(TopLeft(last), CPoint((fit + 1) * step, (fit + 1) * step));
  SPOT_POPUP_ENTRY* wrapped = OpenGrid(host_.get(), "x");
  EXPECT_EQ(TopLeft(wrapped), CPoint(step, step));

  // All closed: ids and placement start again.
  autopanel::CloseAllPopupWnds();
  EXPECT_EQ(autopanel::PopupEntries().GetSize(), 0);
  SPOT_POPUP_ENTRY* again = OpenGrid(host_.get(), "again");
  EXPECT_EQ(again->nId, 0);
  EXPECT_EQ(TopLeft(again), CPoint(0, 0));
  EXPECT_EQ(again->strName, "again");  // no "] - " in the title
}

TEST_F(PopupListTest, TheHostsWindowsAreListedNewestFirstAndShownOnTop) {
  SPOT_POPUP_ENTRY* a = OpenGrid(host_.get(), "[popups] - a");
  SPOT_POPUP_ENTRY* theirs = OpenGrid(other_.get(), "[others] - b");
  SPOT_POPUP_ENTRY* c = OpenGrid(host_.get(), "[popups] - c");
  CPtrArray entries;
  entries.Add(theirs);
  autopanel::GetPopupWnds(entries, host_.get(), 2);
  ASSERT_EQ(entries.GetSize(), 2);
  EXPECT_EQ(entries[0], c);
  EXPECT_EQ(entries[1], a);
  autopanel::GetPopupWnds(entries, host_.get(), 0);
  EXPECT_EQ(entries.GetSize(), 0);
  autopanel::GetPopupWnds(entries, host_.get(), 1);
  EXPECT_EQ(entries.GetSize(), 2);

  for (SPOT_POPUP_ENTRY* entry : {a, theirs, c}) entry->pWnd->ShowWindow(SW_HIDE);
  EXPECT_EQ(autopanel::ShowPopupWnds(host_.get(), 1, SW_SHOWNOACTIVATE), 3);
  EXPECT_TRUE(a->pWnd->IsWindowVisible());
  EXPECT_TRUE(c->pWnd->IsWindowVisible());
  EXPECT_FALSE(theirs->pWnd->IsWindowVisible());
  autopanel::ShowPopupWnds(host_.get(), 2, SW_HIDE);
  EXPECT_FALSE(a->pWnd->IsWindowVisible());
}

TEST_F(PopupListTest, ColourChangesReachEveryWindowAndItsGrid) {
  SPOT_POPUP_ENTRY* a = OpenGrid(host_.get(), "a");
  SPOT_POPUP_ENTRY* b = OpenGrid(other_.get(), "b");
  Skins().clear();
  HHOOK hook = ::SetWindowsHookEx(WH_CALLWNDPROC, &SkinHook, nullptr, ::GetCurrentThreadId());
  screen_->SendMessage(WM_TIV_SKIN_CHANGED, 2, 0);
  ::UnhookWindowsHookEx(hook);
  for (SPOT_POPUP_ENTRY* entry : {a, b}) {
    EXPECT_EQ(Skins().count(entry->pWnd->GetSafeHwnd()), 1u);
    EXPECT_EQ(Skins().count(static_cast<CSpotGridWnd*>(entry->pWnd)->GetGrid()->GetSafeHwnd()), 1u);
  }
  autopanel::CloseAllPopupWnds();
  EXPECT_EQ(autopanel::SendToPopupWnds(WM_TIV_SKIN_CHANGED, 2, 0), 0);
}

TEST_F(PopupListTest, AHostClosesItsOwnWindowsAtItsEnd) {
  SPOT_POPUP_ENTRY* mine = OpenGrid(host_.get(), "mine");
  OpenGrid(other_.get(), "theirs");
  const HWND window = mine->pWnd->GetSafeHwnd();
  host_->DestroyWindow();
  EXPECT_FALSE(::IsWindow(window));
  ASSERT_EQ(autopanel::PopupEntries().GetSize(), 1);
  EXPECT_EQ(static_cast<SPOT_POPUP_ENTRY*>(autopanel::PopupEntries()[0])->pHost, other_.get());
  // A close for a host without windows changes nothing.
  POPUP_WND_REQ request{0, 0, nullptr, host_.get(), nullptr, nullptr};
  EXPECT_EQ(autopanel::ClosePopupWnds(&request), 0);
  EXPECT_EQ(autopanel::PopupEntries().GetSize(), 1);
}

TEST_F(PopupListTest, AWindowWhoseSetUpFailsLeavesNoEntry) {
  // A grid of no columns and rows still builds; a chart without its request does not set up.
  POPUP_WND_REQ chart{0, 1, "[popups] - chart", host_.get(), nullptr, nullptr};
  MAINFRAME_REQUEST frame{autopanel::kPopupRequestCode, host_->GetSafeHwnd(), &chart};
  EXPECT_EQ(screen_->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&frame)), 0);
  EXPECT_EQ(autopanel::PopupEntries().GetSize(), 0);
  POPUP_WND_REQ unknown{7, 1, "x", host_.get(), nullptr, nullptr};
  frame.pData = &unknown;
  EXPECT_EQ(screen_->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&frame)), 0);
  EXPECT_EQ(autopanel::PopupEntries().GetSize(), 0);
  // The next window still opens at the corner with id 0.
  SPOT_POPUP_ENTRY* grid = OpenGrid(host_.get(), "g");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->nId, 0);
  EXPECT_EQ(TopLeft(grid), CPoint(0, 0));
}

}  // namespace popuplist_test
