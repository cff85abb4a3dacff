// Window classes, the window table, creation and destruction order, long values,
// relations, enumeration, FindWindow, properties and text.
#include <algorithm>
#include <cstring>

#include "platform/detail/win.h"
#include "wintest.h"

using namespace wintest;

namespace {

// The tests share one recorder: windows from Make log their messages, TheLog().Take() hands the
// records over in arrival order, and Only reduces them to the listed messages, for one window if a
// handle is given. A test that measures a single action therefore calls Clear just before it, or
// creation messages would mix in.
class Windows : public WinTest {};

TEST_F(Windows, ClassRegistrationAndExtraBytes) {
  WNDCLASSEX wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "Extra_Class";
  wc.cbClsExtra = 8;
  wc.cbWndExtra = 12;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  ATOM atom = RegisterClassEx(&wc);
  ASSERT_NE(atom, 0);
  // A second registration under the same name must fail with 0 and leave the first class usable,
  // since the windows below are made from it.
  EXPECT_EQ(RegisterClassEx(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  // Class names are matched without regard to case; an atom names the class too.
  HWND h = Make(WS_POPUP, 0, 0, 10, 10, nullptr, 0, "extra_CLASS");
  ASSERT_NE(h, nullptr);
  // A class atom travels in the name parameter as a small integer cast to a pointer, so the callee
  // must tell it from a real string before reading it.
  HWND byAtom = Make(WS_POPUP, 0, 0, 10, 10, nullptr, 0, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(atom)));
  EXPECT_NE(byAtom, nullptr);
  char name[64];
  EXPECT_EQ(GetClassName(h, name, sizeof(name)), 11);
  EXPECT_STREQ(name, "Extra_Class");
  EXPECT_EQ(GetClassName(h, name, 6), 5);  // truncated and terminated
  EXPECT_STREQ(name, "Extra");
  EXPECT_EQ(GetClassLong(h, GCL_STYLE), static_cast<DWORD>(CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(GetClassLong(h, GCL_CBWNDEXTRA), 12u);
  EXPECT_EQ(GetClassWord(h, GCW_ATOM), atom);
  // Class longs are four bytes wide, so the eight extra bytes hold offsets 0 and 4. Offset 8 lies
  // past the end; its 0 looks like a stored zero, so only the last error tells the two apart.
  SetClassLong(h, 4, 0x12345678);
  EXPECT_EQ(GetClassLong(byAtom, 4), 0x12345678u);  // shared by the class's windows
  EXPECT_EQ(GetClassLong(h, 8), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  // With 12 extra window bytes, offset 8 is the last that fits a four-byte value (8 + 4 = 12).
  // Unlike class bytes these belong to one window, so byAtom still reads 0.
  SetWindowLong(h, 8, -5);
  EXPECT_EQ(GetWindowLong(h, 8), -5);
  EXPECT_EQ(GetWindowLong(byAtom, 8), 0);
  // A pointer-sized value at offset 0 fills bytes 0 to 7 and so stays clear of the -5 stored at
  // offset 8.
  SetWindowLongPtr(h, 0, static_cast<LONG_PTR>(0x1122334455667788LL));
  EXPECT_EQ(GetWindowLongPtr(h, 0), static_cast<LONG_PTR>(0x1122334455667788LL));
  EXPECT_EQ(GetWindowLong(h, 12), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  // The class cannot go while windows still use it. Both windows, including the one made by atom,
  // are destroyed before the second attempt succeeds.
  EXPECT_FALSE(UnregisterClass("Extra_Class", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  DestroyWindow(h);
  DestroyWindow(byAtom);
  EXPECT_TRUE(UnregisterClass("Extra_Class", nullptr));
  EXPECT_EQ(Make(WS_POPUP, 0, 0, 1, 1, nullptr, 0, "Extra_Class"), nullptr);
}

TEST_F(Windows, CreateSendsMessagesInWindowsOrder) {
  HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200);
  ASSERT_NE(h, nullptr);
  // Filtering lets other messages arrive without failing the test, while the order among the
  // listed ones stays strict.
  std::vector<UINT> seen = Only(TheLog().Take(),
                                {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                                 WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE,
                                 WM_SETFOCUS, WM_WINDOWPOSCHANGED},
                                h);
  // Size and move are reported before the window is shown, and activation and focus fall between
  // WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED. Code that reacts to these messages relies on
  // that nesting.
  std::vector<UINT> expected{WM_GETMINMAXINFO, WM_NCCREATE,   WM_NCCALCSIZE,       WM_CREATE,
                             WM_SIZE,          WM_MOVE,       WM_SHOWWINDOW,       WM_WINDOWPOSCHANGING,
                             WM_ACTIVATEAPP,   WM_NCACTIVATE, WM_ACTIVATE,         WM_SETFOCUS,
                             WM_WINDOWPOSCHANGED};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(GetActiveWindow(), h);
  EXPECT_EQ(GetFocus(), h);
  EXPECT_TRUE(IsWindowVisible(h));
}

TEST_F(Windows, InvisibleDuringCreateAndChildNotifiesParent) {
  // Starts as true so that the check below fails if WM_CREATE never reaches the handler. The
  // parent's creation sets it too, but the child's comes last and decides the value checked.
  bool visibleInCreate = true;
  // Returning false only observes the message and leaves it to the normal handling; returning
  // true, as the next test does, makes the handler's own result the answer.
  SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (msg == WM_CREATE) visibleInCreate = IsWindowVisible(hwnd);
    return false;
  });
  HWND parent = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  TheLog().Clear();
  HWND child = Make(WS_CHILD | WS_VISIBLE, 5, 5, 50, 50, parent, 0, nullptr, "c", 7);
  EXPECT_FALSE(visibleInCreate);
  auto recs = TheLog().Take();
  auto it = std::find_if(recs.begin(), recs.end(), [&](const Rec& r) { return r.msg == WM_PARENTNOTIFY; });
  ASSERT_NE(it, recs.end());
  EXPECT_EQ(it->hwnd, parent);
  // The low word carries the event and the high word the child's control id, here 7, so wParam is
  // 0x00070001.
  EXPECT_EQ(it->wParam, MAKEWPARAM(WM_CREATE, 7));
  EXPECT_EQ(reinterpret_cast<HWND>(it->lParam), child);
  // A child is neither activated nor given the focus by being shown.
  EXPECT_TRUE(Only(recs, {WM_ACTIVATE, WM_SETFOCUS}, child).empty());
}

TEST_F(Windows, CreateFailsWhenCreateReturnsMinusOne) {
  // Answering WM_CREATE with -1 vetoes the window. The creator gets null, yet the window still
  // receives WM_DESTROY and WM_NCDESTROY, so state set up earlier can be released there. No handle
  // comes back, hence the filter without one.
  SetHandler([](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (msg == WM_CREATE) {
      *r = -1;
      return true;
    }
    return false;
  });
  EXPECT_EQ(Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10), nullptr);
  auto seen = Only(TheLog().Take(), {WM_CREATE, WM_DESTROY, WM_NCDESTROY});
  EXPECT_EQ(seen, (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(Windows, DestroyOrderAndStaleHandles) {
  HWND parent = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent);
  HWND grandchild = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, child);
  // For a popup the parent argument names an owner, not a parent: this window is no child of it
  // but is destroyed along with it.
  HWND owned = Make(WS_POPUP, 0, 0, 10, 10, parent);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
  TheLog().Clear();
  ASSERT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Rec& r : TheLog().Take())
    if (r.msg == WM_DESTROY || r.msg == WM_NCDESTROY) order.emplace_back(r.hwnd, r.msg);
  // Owned windows are finished completely first. Then WM_DESTROY runs from parent to grandchild
  // and WM_NCDESTROY back up, so a parent handling WM_DESTROY can still reach its children, and
  // its own WM_NCDESTROY comes last.
  std::vector<std::pair<HWND, UINT>> expected{
      {owned, WM_DESTROY},      {owned, WM_NCDESTROY},     {parent, WM_DESTROY},    {child, WM_DESTROY},
      {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY},  {parent, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  for (HWND h : {parent, child, grandchild, owned}) {
    EXPECT_FALSE(IsWindow(h));
    // Sending to a dead handle quietly yields 0, which a live window could also answer; posting
    // reports the failure through its return value and the last error.
    EXPECT_EQ(SendMessage(h, WM_USER, 1, 2), 0);
    EXPECT_FALSE(PostMessage(h, WM_USER, 1, 2));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  }
  // Handles are not reused soon, and fit in 32 bits.
  HWND next = Make(WS_POPUP, 0, 0, 1, 1);
  // If a destroyed handle's value were given out again at once, a caller still holding the old one
  // would act on an unrelated window.
  EXPECT_NE(next, parent);
  EXPECT_NE(next, child);
  EXPECT_LE(reinterpret_cast<uintptr_t>(next), 0xFFFFFFFFu);
  EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234567890ULL))));
}

TEST_F(Windows, StylesAndLongValues) {
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  TheLog().Clear();
  // The call returns the previous style, and the window hears WM_STYLECHANGING before the change
  // and WM_STYLECHANGED after it.
  LONG old = SetWindowLong(h, GWL_STYLE, WS_POPUP | WS_BORDER);
  EXPECT_EQ(old, static_cast<LONG>(WS_POPUP));
  EXPECT_EQ(GetWindowLong(h, GWL_STYLE), static_cast<LONG>(WS_POPUP | WS_BORDER));
  auto recs = TheLog().Take();
  auto seen = Only(recs, {WM_STYLECHANGING, WM_STYLECHANGED}, h);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
  SetWindowLongPtr(h, GWLP_USERDATA, 0x7777);
  EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), 0x7777);
  SetWindowLongPtr(h, GWLP_ID, 42);
  EXPECT_EQ(GetWindowLongPtr(h, GWLP_ID), 42);
  // An overlapped window always gets a caption.
  HWND o = Make(WS_OVERLAPPED, 0, 0, 200, 100);
  // WS_CAPTION is made of two bits, one of them WS_BORDER, so the masked value is compared with
  // the whole constant; a nonzero test would accept a mere border.
  EXPECT_EQ(GetWindowLong(o, GWL_STYLE) & WS_CAPTION, static_cast<LONG>(WS_CAPTION));
}

TEST_F(Windows, RelationsAndZOrder) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
  HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 0, nullptr, "a", 1);
  HWND b = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 0, nullptr, "b", 2);
  HWND c = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, b, 0, nullptr, "c", 3);
  HWND popup = Make(WS_POPUP, 0, 0, 10, 10, c);  // owner is c's top-level window
  EXPECT_EQ(GetParent(a), top);
  // GetParent answers with the parent for a child but with the owner for a popup. For an unowned
  // top-level window it gives null, although GA_PARENT names the desktop.
  EXPECT_EQ(GetParent(popup), top);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
  EXPECT_EQ(GetAncestor(c, GA_PARENT), b);
  EXPECT_EQ(GetAncestor(c, GA_ROOT), top);
  EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), top);
  EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetParent(top), nullptr);
  EXPECT_TRUE(IsChild(top, c));
  EXPECT_FALSE(IsChild(top, popup));
  // New children go to the bottom, so the first created is the top child (tab order).
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
  EXPECT_EQ(GetTopWindow(top), a);
  // SWP_NOMOVE and SWP_NOSIZE make the four zeros meaningless, so only the place among the
  // siblings changes.
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetTopWindow(top), b);
  SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetDlgItem(top, 1), a);
  EXPECT_EQ(GetDlgCtrlID(b), 2);
  EXPECT_EQ(GetDlgItem(top, 3), nullptr);  // direct children only
  // Topmost windows stay above the others.
  HWND plain = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  HWND topmost = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, WS_EX_TOPMOST);
  HWND later = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  (void)plain;
  // Walks down from the top of the z-order and stops at whichever of the two comes first. The
  // later window was created last and would be on top if the topmost style did not outrank it.
  HWND first = GetTopWindow(nullptr);
  while (first && first != topmost && first != later) first = GetWindow(first, GW_HWNDNEXT);
  EXPECT_EQ(first, topmost);
  SetWindowPos(later, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(GetWindowLong(later, GWL_EXSTYLE) & WS_EX_TOPMOST);
  SetWindowPos(later, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(GetWindowLong(later, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // SetParent moves a child between parents.
  EXPECT_EQ(SetParent(c, a), b);
  EXPECT_EQ(GetParent(c), a);
  EXPECT_TRUE(IsChild(a, c));
}

struct EnumLog {
  std::vector<HWND> seen;
  // The limit is high enough for these tests to see a full enumeration unless they lower it.
  int stopAfter = 1000;
};

BOOL CALLBACK Collect(HWND h, LPARAM lp) {
  auto* log = reinterpret_cast<EnumLog*>(lp);
  log->seen.push_back(h);
  // Returning FALSE ends the enumeration. With stopAfter 2 the first call compares 1 < 2 and goes
  // on, the second 2 < 2 and stops, leaving two handles in the log.
  return static_cast<int>(log->seen.size()) < log->stopAfter;
}

TEST_F(Windows, EnumerationAndFind) {
  HWND top = Make(WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr, "Finder Top");
  HWND a = Make(WS_CHILD, 0, 0, 1, 1, top, 0, nullptr, "a");
  HWND b = Make(WS_CHILD, 0, 0, 1, 1, top, 0, nullptr, "b");
  HWND a1 = Make(WS_CHILD, 0, 0, 1, 1, a, 0, nullptr, "a1");
  HWND msgOnly = Make(0, 0, 0, 0, 0, HWND_MESSAGE, 0, nullptr, "Finder Hidden");
  ASSERT_NE(msgOnly, nullptr);
  EnumLog log;
  EnumChildWindows(top, Collect, reinterpret_cast<LPARAM>(&log));
  // Descendants come depth first: a1 follows its parent a before the sibling b is visited.
  EXPECT_EQ(log.seen, (std::vector<HWND>{a, a1, b}));
  log = EnumLog{};
  log.stopAfter = 2;
  EXPECT_FALSE(EnumChildWindows(top, Collect, reinterpret_cast<LPARAM>(&log)));
  EXPECT_EQ(log.seen.size(), 2u);
  log = EnumLog{};
  // The top window was never shown, so this also holds that hidden top-level windows are
  // enumerated; children and message-only windows are left out.
  EnumWindows(Collect, reinterpret_cast<LPARAM>(&log));
  EXPECT_NE(std::find(log.seen.begin(), log.seen.end(), top), log.seen.end());
  EXPECT_EQ(std::find(log.seen.begin(), log.seen.end(), a), log.seen.end());
  EXPECT_EQ(std::find(log.seen.begin(), log.seen.end(), msgOnly), log.seen.end());
  log = EnumLog{};
  EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(&log));
  EXPECT_NE(std::find(log.seen.begin(), log.seen.end(), top), log.seen.end());

  EXPECT_EQ(FindWindow("wintestrec", "Finder Top"), top);
  EXPECT_EQ(FindWindow(nullptr, "Finder Top"), top);
  EXPECT_EQ(FindWindow("WinTestRec", "no such"), nullptr);
  EXPECT_EQ(FindWindow(nullptr, "Finder Hidden"), nullptr);  // message-only windows are not top-level
  EXPECT_EQ(FindWindowEx(HWND_MESSAGE, nullptr, nullptr, "Finder Hidden"), msgOnly);
  EXPECT_EQ(FindWindowEx(top, nullptr, "WinTestRec", nullptr), a);
  // The search resumes after the given sibling, so passing each result back in walks all matches
  // until null.
  EXPECT_EQ(FindWindowEx(top, a, "WinTestRec", nullptr), b);
  EXPECT_EQ(FindWindowEx(top, b, "WinTestRec", nullptr), nullptr);
  EXPECT_EQ(FindWindowEx(top, nullptr, nullptr, "a1"), nullptr);  // direct children only
  EXPECT_EQ(GetAncestor(msgOnly, GA_PARENT) != GetDesktopWindow(), true);
}

TEST_F(Windows, TextPropertiesAndState) {
  HWND h = Make(WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr, "中文标题");
  char buf[64];
  // Text stays in the system code page: each Chinese character is two bytes.
  EXPECT_EQ(GetWindowTextLength(h), 8);
  EXPECT_EQ(GetWindowText(h, buf, sizeof(buf)), 8);
  EXPECT_STREQ(buf, "中文标题");
  // A short buffer never splits a double-byte character.
  EXPECT_EQ(GetWindowText(h, buf, 4), 2);
  EXPECT_EQ(std::strlen(buf), 2u);
  EXPECT_TRUE(SetWindowText(h, "new"));
  EXPECT_EQ(GetWindowText(h, buf, sizeof(buf)), 3);
  EXPECT_STREQ(buf, "new");

  EXPECT_TRUE(SetProp(h, "Key", reinterpret_cast<HANDLE>(5)));
  // Setting an existing key replaces its value: 6 is read back, and one RemoveProp leaves nothing
  // behind. The handles are plain numbers that are only stored.
  EXPECT_TRUE(SetProp(h, "Key", reinterpret_cast<HANDLE>(6)));
  ATOM atom = GlobalAddAtom("AtomProp");
  EXPECT_TRUE(SetProp(h, MAKEINTATOM(atom), reinterpret_cast<HANDLE>(7)));
  EXPECT_EQ(GetProp(h, "Key"), reinterpret_cast<HANDLE>(6));
  EXPECT_EQ(GetProp(h, MAKEINTATOM(atom)), reinterpret_cast<HANDLE>(7));
  EXPECT_EQ(RemoveProp(h, "Key"), reinterpret_cast<HANDLE>(6));
  EXPECT_EQ(GetProp(h, "Key"), nullptr);

  EXPECT_TRUE(IsWindowEnabled(h));
  TheLog().Clear();
  // The return value tells whether the window was disabled before the call, not whether the call
  // succeeded.
  EXPECT_FALSE(EnableWindow(h, FALSE));  // was enabled
  EXPECT_FALSE(IsWindowEnabled(h));
  EXPECT_TRUE(EnableWindow(h, TRUE));   // was disabled
  auto enables = Only(TheLog().Take(), {WM_ENABLE}, h);
  EXPECT_EQ(enables.size(), 2u);
}

TEST_F(Windows, RegisteredMessagesShareNumbers) {
  // Names differing only in case must give the same number, as separate programs find each other's
  // messages this way. Registered numbers lie from 0xC000 to 0xFFFF, and 0 means failure.
  UINT a = RegisterWindowMessage("WMU_FAKEMAXIMIZE--{13AC4BA2}");
  UINT b = RegisterWindowMessage("wmu_fakemaximize--{13ac4ba2}");
  UINT c = RegisterWindowMessage("Another");
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

}  // namespace

namespace {

class Lifecycle : public WinTest {};

TEST_F(Lifecycle, HidingTheActiveWindowActivatesTheNext) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = Make(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
  ASSERT_EQ(GetActiveWindow(), b);
  TheLog().Clear();
  ShowWindow(b, SW_HIDE);
  std::vector<std::pair<HWND, UINT>> seen;
  for (const Rec& r : TheLog().Take()) {
    // Pairs of window and message are kept because the order between the two windows matters,
    // which a list of messages alone would lose.
    switch (r.msg) {
      case WM_SHOWWINDOW: case WM_WINDOWPOSCHANGING: case WM_WINDOWPOSCHANGED: case WM_NCACTIVATE:
      case WM_ACTIVATE: case WM_SETFOCUS: case WM_KILLFOCUS:
        seen.emplace_back(r.hwnd, r.msg);
    }
  }
  // The hide is complete before activation moves on. Then b is deactivated before a is activated,
  // and the focus changes last, leaving b before it enters a.
  std::vector<std::pair<HWND, UINT>> expected{
      {b, WM_SHOWWINDOW}, {b, WM_WINDOWPOSCHANGING}, {b, WM_WINDOWPOSCHANGED}, {b, WM_NCACTIVATE},
      {b, WM_ACTIVATE},   {a, WM_NCACTIVATE},        {a, WM_ACTIVATE},        {b, WM_KILLFOCUS},
      {a, WM_SETFOCUS}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(GetActiveWindow(), a);
  // Hiding a focused child gives the focus back to its parent.
  HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a);
  SetFocus(child);
  ShowWindow(child, SW_HIDE);
  EXPECT_EQ(GetFocus(), a);
  // Showing again does not steal activation when asked not to.
  ShowWindow(b, SW_SHOWNA);
  EXPECT_TRUE(IsWindowVisible(b));
  EXPECT_EQ(GetActiveWindow(), a);
}

// Windows of another process, as the cross-process transport will present them.
class FakeRemote : public platform::RemoteTransport {
 public:
  static constexpr uintptr_t kRemote = 0x7F000002;
  bool Owns(HWND h) override { return reinterpret_cast<uintptr_t>(h) == kRemote; }
  // Doubles wParam as a recognisable answer, so a result of 42 for 21 proves the reply came
  // through here. The result pointer may be null and is checked first.
  bool Deliver(const platform::Delivery& d, LRESULT* result) override {
    deliveries.push_back(d);
    if (result) *result = static_cast<LRESULT>(d.wParam) * 2;
    return true;
  }
  HWND Find(LPCSTR cls, LPCSTR title, HWND) override {
    // A null title means any title, and building a std::string from null is undefined, so it is
    // tested first.
    if (title && std::string(title) == "Remote Launcher") return reinterpret_cast<HWND>(kRemote);
    (void)cls;
    return nullptr;
  }
  DWORD ThreadProcess(HWND, DWORD* pid) override {
    *pid = 4242;
    return 77;
  }
  std::vector<platform::Delivery> deliveries;
};

TEST_F(Lifecycle, UnknownHandlesGoToTheRemoteTransport) {
  FakeRemote remote;
  // The transport is a local object, so the previous one must be put back before the test returns.
  // Only EXPECT checks stand in between; an ASSERT would leave on failure and keep a pointer to a
  // dead object installed.
  platform::RemoteTransport* before = platform::SetRemoteTransport(&remote);
  HWND r = FindWindow(nullptr, "Remote Launcher");
  EXPECT_EQ(reinterpret_cast<uintptr_t>(r), FakeRemote::kRemote);
  EXPECT_TRUE(IsWindow(r));
  DWORD pid = 0;
  EXPECT_EQ(GetWindowThreadProcessId(r, &pid), 77u);
  EXPECT_EQ(pid, 4242u);
  EXPECT_EQ(SendMessage(r, WM_USER, 21, 0), 42);
  EXPECT_TRUE(PostMessage(r, WM_USER + 1, 0, 0));
  DWORD_PTR res = 0;
  EXPECT_TRUE(SendMessageTimeout(r, WM_USER + 2, 5, 0, SMTO_ABORTIFHUNG, 1000, &res));
  EXPECT_EQ(res, 10u);
  platform::SetRemoteTransport(before);
  // Must be an ASSERT, since the lines below index three entries.
  ASSERT_EQ(remote.deliveries.size(), 3u);
  EXPECT_EQ(remote.deliveries[0].kind, platform::DeliveryKind::Send);
  EXPECT_EQ(remote.deliveries[1].kind, platform::DeliveryKind::Post);
  EXPECT_EQ(remote.deliveries[2].kind, platform::DeliveryKind::SendTimeout);
  EXPECT_EQ(remote.deliveries[2].timeoutMs, 1000u);
  // With the fake removed, nothing claims the handle any more.
  EXPECT_FALSE(IsWindow(r));
}

// The attributes belong to layered windows only and go with the style.
TEST_F(Windows, LayeredWindowAttributes) {
  HWND plain = Make(WS_POPUP, 0, 0, 20, 20);
  HWND layered = Make(WS_POPUP, 0, 0, 20, 20, nullptr, WS_EX_LAYERED);
  // The nonzero starting values differ from the expected ones, so the later comparisons show that
  // the call really filled all three.
  COLORREF key = 1;
  BYTE alpha = 1;
  DWORD flags = 1;
  EXPECT_FALSE(SetLayeredWindowAttributes(plain, 0, 255, LWA_ALPHA));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(GetLayeredWindowAttributes(layered, &key, &alpha, &flags));  // nothing set yet
  EXPECT_FALSE(SetLayeredWindowAttributes(layered, 0, 255, 0x10));          // unknown flag
  ASSERT_TRUE(SetLayeredWindowAttributes(layered, RGB(1, 2, 3), 255, LWA_ALPHA));
  ASSERT_TRUE(GetLayeredWindowAttributes(layered, &key, &alpha, &flags));
  // The colour key is kept and returned even though the flags only put alpha into effect.
  EXPECT_EQ(key, RGB(1, 2, 3));
  EXPECT_EQ(alpha, 255);
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
  SetWindowLong(layered, GWL_EXSTYLE, 0);
  EXPECT_FALSE(GetLayeredWindowAttributes(layered, &key, &alpha, &flags));
  // Setting the style again starts without attributes; the earlier alpha must not come back.
  SetWindowLong(layered, GWL_EXSTYLE, WS_EX_LAYERED);
  EXPECT_FALSE(GetLayeredWindowAttributes(layered, &key, &alpha, &flags));  // forgotten with the style
  HWND stale = layered;
  DestroyWindow(layered);
  // A destroyed window is reported as an invalid handle, whereas a live window without the layered
  // style gives an invalid parameter.
  EXPECT_FALSE(SetLayeredWindowAttributes(stale, 0, 255, LWA_ALPHA));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
