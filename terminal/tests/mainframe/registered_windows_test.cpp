// The registered window list: registration, broadcasts from the last entry to the first,
// windows that unregister while they handle a broadcast, and the close of all.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/app_fixture.h"
#include "core/mainframe/registered_windows.h"
#include "core/protocol/window_messages.h"

namespace {

constexpr UINT kBroadcast = WM_USER + 77;

// One vector is shared by all listeners, which is what makes the order of calls across different
// windows visible. It outlives a test, so SetUp clears it, and some tests clear it again half way
// to look at a second broadcast alone.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// A hidden window that writes what it receives into the journal and may act on it.
class Listener : public CWnd {
 public:
  explicit Listener(std::string name) : name_(std::move(name)) {
    // The style lacks WS_VISIBLE and there is no parent, so the window can take sent messages
    // without ever appearing on the screen.
    CreateEx(0, AfxRegisterWndClass(0), name_.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  }
  ~Listener() override {
    // The window may already be gone, closed through the list or destroyed by a test. Destroying
    // it here, and not in the base destructor, means the messages of destruction still reach this
    // WindowProc while name_ and the other members exist.
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  std::function<void(Listener&)> onBroadcast;
  bool refuseClose = false;
  std::vector<std::pair<WPARAM, LPARAM>> params;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kBroadcast || message == WM_TIV_SKIN_CHANGED) {
      // The entry is written before the callback runs, so a window that unregisters itself in
      // onBroadcast is still recorded as having heard the message.
      Journal().push_back(name_);
      params.emplace_back(wParam, lParam);
      if (onBroadcast) onBroadcast(*this);
      return 0;
    }
    if (message == WM_CLOSE) {
      Journal().push_back(name_ + ":close");
      // The removal comes before the refusal is looked at, so a refusing window leaves the list
      // too. A window that does not refuse falls through to CWnd::WindowProc, where the default
      // handling of WM_CLOSE destroys it.
      RegisteredWindowList::Remove(m_hWnd);  // as a closing window does
      if (refuseClose) return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  std::string name_;
};

class RegisteredWindowListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    termtest::EnsureApp();
    // The list is static state and survives from one test to the next, so each test starts by
    // emptying it.
    RegisteredWindowList::RemoveAll();
    Journal().clear();
  }
  void TearDown() override {
    // The list is emptied before the windows are destroyed, so it does not keep handles of windows
    // that are gone.
    RegisteredWindowList::RemoveAll();
    windows_.clear();
  }
  Listener& Make(const char* name) {
    // Tests hold the reference to one listener while they make the next. The unique_ptr keeps each
    // object at its address when the vector grows and moves its elements.
    windows_.push_back(std::make_unique<Listener>(name));
    return *windows_.back();
  }
  std::vector<std::unique_ptr<Listener>> windows_;
};

TEST_F(RegisteredWindowListTest, RemovingWhatWasNeverAddedChangesNothing) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  EXPECT_FALSE(RegisteredWindowList::Remove(a.m_hWnd));
  ASSERT_TRUE(RegisteredWindowList::Add(a.m_hWnd));
  EXPECT_FALSE(RegisteredWindowList::Remove(b.m_hWnd));
  EXPECT_FALSE(RegisteredWindowList::Remove(nullptr));
  EXPECT_EQ(RegisteredWindowList::GetCount(), 1);
  EXPECT_EQ(RegisteredWindowList::GetAt(0), a.m_hWnd);
}

TEST_F(RegisteredWindowListTest, BroadcastGoesFromTheLastEntryToTheFirstWithItsParameters) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  Listener& c = Make("c");
  for (Listener* w : {&a, &b, &c}) ASSERT_TRUE(RegisteredWindowList::Add(w->m_hWnd));
  EXPECT_TRUE(RegisteredWindowList::SendToAll(kBroadcast, 12, 34));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"c", "b", "a"}));
  ASSERT_EQ(a.params.size(), 1u);
  EXPECT_EQ(a.params[0], (std::pair<WPARAM, LPARAM>{12, 34}));
}

TEST_F(RegisteredWindowListTest, AWindowRegisteredTwiceHearsTwiceAndNeedsTwoRemovals) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  RegisteredWindowList::Add(a.m_hWnd);
  RegisteredWindowList::Add(b.m_hWnd);
  RegisteredWindowList::Add(a.m_hWnd);
  RegisteredWindowList::SendToAll(kBroadcast, 0, 0);
  // Equal handles are not merged. The list is a, b, a, so the walk serves index 2, then 1, then 0,
  // and a writes two entries.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a", "b", "a"}));

  // The last equal entry goes first: b keeps its place behind the first a.
  EXPECT_TRUE(RegisteredWindowList::Remove(a.m_hWnd));
  EXPECT_EQ(RegisteredWindowList::GetCount(), 2);
  EXPECT_EQ(RegisteredWindowList::GetAt(0), a.m_hWnd);
  EXPECT_EQ(RegisteredWindowList::GetAt(1), b.m_hWnd);
  // This takes the a at index 0 and leaves only b, so the third removal finds no match and answers
  // FALSE.
  EXPECT_TRUE(RegisteredWindowList::Remove(a.m_hWnd));
  EXPECT_FALSE(RegisteredWindowList::Remove(a.m_hWnd));
  EXPECT_EQ(RegisteredWindowList::GetCount(), 1);
}

TEST_F(RegisteredWindowListTest, BroadcastAnswersWhetherAnyoneIsLeft) {
  EXPECT_FALSE(RegisteredWindowList::SendToAll(kBroadcast, 0, 0)) << "empty list";

  // Every window unregisters while it handles the message; each still hears it once.
  Listener& a = Make("a");
  Listener& b = Make("b");
  Listener& c = Make("c");
  for (Listener* w : {&a, &b, &c}) {
    RegisteredWindowList::Add(w->m_hWnd);
    // Each window removes the entry that is being served. Taking out index 2 of three leaves 0 and
    // 1 where they were, so a walk towards the front loses nobody.
    w->onBroadcast = [](Listener& self) { RegisteredWindowList::Remove(self.m_hWnd); };
  }
  // All three windows heard the message, yet the answer is FALSE: it tells whether entries remain
  // after the walk, not whether anyone was reached.
  EXPECT_FALSE(RegisteredWindowList::SendToAll(kBroadcast, 0, 0));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(RegisteredWindowList::GetCount(), 0);
}

TEST_F(RegisteredWindowListTest, AWindowLeavingMidWayDoesNotCostTheOthersTheirTurn) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  Listener& c = Make("c");
  for (Listener* w : {&a, &b, &c}) RegisteredWindowList::Add(w->m_hWnd);
  b.onBroadcast = [](Listener& self) { RegisteredWindowList::Remove(self.m_hWnd); };
  EXPECT_TRUE(RegisteredWindowList::SendToAll(WM_TIV_SKIN_CHANGED, 0, 0));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(RegisteredWindowList::GetCount(), 2);

  // A destroyed window's stale entry is sent to as it is and harms nobody.
  HWND stale = c.m_hWnd;
  // DestroyWindow sends no WM_CLOSE, so the listener's own removal does not run and the entry
  // stays. The list is now a and the dead handle of c; b left during the first broadcast.
  c.DestroyWindow();
  Journal().clear();
  EXPECT_TRUE(RegisteredWindowList::SendToAll(kBroadcast, 0, 0));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a"}));
  // The handle was saved beforehand because MFC clears m_hWnd on destruction. TRUE shows that the
  // broadcast itself did not drop the dead entry.
  EXPECT_TRUE(RegisteredWindowList::Remove(stale));
}

TEST_F(RegisteredWindowListTest, CloseAllAsksEveryWindowAndEmptiesTheListEvenForRefusals) {
  Listener& a = Make("a");
  Listener& b = Make("b");
  Listener& c = Make("c");
  b.refuseClose = true;
  RegisteredWindowList::Add(a.m_hWnd);
  RegisteredWindowList::Add(nullptr);  // null entries are passed over
  RegisteredWindowList::Add(b.m_hWnd);
  RegisteredWindowList::Add(c.m_hWnd);
  // The handles are copied first, since the windows that accept the close lose their m_hWnd.
  HWND ha = a.m_hWnd, hb = b.m_hWnd, hc = c.m_hWnd;
  RegisteredWindowList::CloseAll();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"c:close", "b:close", "a:close"}));
  EXPECT_EQ(RegisteredWindowList::GetCount(), 0);
  EXPECT_FALSE(::IsWindow(ha));
  EXPECT_TRUE(::IsWindow(hb)) << "b refused and lives on, but is no longer registered";
  EXPECT_FALSE(::IsWindow(hc));

  Journal().clear();
  RegisteredWindowList::CloseAll();  // nothing left to ask
  EXPECT_TRUE(Journal().empty());
}

}  // namespace
