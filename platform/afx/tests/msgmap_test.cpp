// Message maps: dispatch by signature kind, inheritance of maps, Default(), commands and
// notifications, reflection to child controls, the creation hook and the handle maps.
#include <cstdio>
#include <string>
#include <vector>

#include "afxtest.h"

using afxtest::AfxTest;

namespace {

UINT RegisteredPing() {
  static UINT msg = ::RegisterWindowMessage("AfxTestPing");
  return msg;
}
const UINT g_registeredPing = RegisteredPing();

constexpr UINT WM_TEST_VALUE = WM_USER + 10;
constexpr UINT WM_TEST_VOID = WM_USER + 11;

std::string Fmt(const char* f, long long a = 0, long long b = 0, long long c = 0) {
  char buf[128];
  std::snprintf(buf, sizeof buf, f, a, b, c);
  return buf;
}

class RecordWnd : public CWnd {
 public:
  std::vector<std::string> log;
  HWND seenAtNcCreate = nullptr;
  BOOL attachedAtMinMax = FALSE;

 protected:
  afx_msg BOOL OnNcCreate(LPCREATESTRUCT cs) {
    seenAtNcCreate = FromHandlePermanent(m_hWnd) == this ? m_hWnd : nullptr;
    return CWnd::OnNcCreate(cs);
  }
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* mmi) {
    attachedAtMinMax = TRUE;
    CWnd::OnGetMinMaxInfo(mmi);
  }
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    log.push_back(std::string("create:") + (cs->lpszName ? cs->lpszName : ""));
    return CWnd::OnCreate(cs);
  }
  afx_msg void OnSize(UINT type, int cx, int cy) { log.push_back(Fmt("size:%lld,%lld,%lld", type, cx, cy)); }
  afx_msg void OnLButtonDown(UINT flags, CPoint pt) { log.push_back(Fmt("ldown:%lld,%lld,%lld", flags, pt.x, pt.y)); }
  afx_msg void OnKeyDown(UINT ch, UINT rep, UINT flags) { log.push_back(Fmt("key:%lld,%lld,%lld", ch, rep, flags)); }
  afx_msg void OnSetFocus(CWnd* old) { log.push_back(std::string("focus:") + (old ? "wnd" : "null")); }
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) {
    log.push_back(Fmt("wheel:%lld,%lld,%lld", flags, delta, pt.x));
    return TRUE;
  }
  afx_msg LRESULT OnNcHitTest(CPoint pt) {
    log.push_back(Fmt("hit:%lld,%lld", pt.x, pt.y));
    return HTCAPTION;
  }
  afx_msg void OnTimer(UINT_PTR id) { log.push_back(Fmt("timer:%lld", (long long)id)); }
  afx_msg BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* cds) {
    log.push_back(std::string("copy:") + std::string((const char*)cds->lpData, cds->cbData));
    return TRUE;
  }
  afx_msg void OnContextMenu(CWnd*, CPoint pt) { log.push_back(Fmt("menu:%lld,%lld", pt.x, pt.y)); }
  afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized) {
    log.push_back(Fmt("activate:%lld,%lld", state, minimized));
  }
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT type) {
    log.push_back(Fmt("ctlcolor:%lld", type));
    return CWnd::OnCtlColor(pDC, pWnd, type);
  }
  afx_msg LRESULT OnTestValue(WPARAM w, LPARAM l) { return (LRESULT)(w * 100 + l); }
  afx_msg void OnTestVoid() { log.push_back("void"); }
  afx_msg LRESULT OnPing(WPARAM w, LPARAM) {
    log.push_back(Fmt("ping:%lld", (long long)w));
    return 77;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordWnd, CWnd)
  ON_WM_NCCREATE()
  ON_WM_GETMINMAXINFO()
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_WM_SETFOCUS()
  ON_WM_MOUSEWHEEL()
  ON_WM_NCHITTEST()
  ON_WM_TIMER()
  ON_WM_COPYDATA()
  ON_WM_CONTEXTMENU()
  ON_WM_ACTIVATE()
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_TEST_VALUE, &RecordWnd::OnTestValue)
  ON_MESSAGE_VOID(WM_TEST_VOID, &RecordWnd::OnTestVoid)
  ON_REGISTERED_MESSAGE(g_registeredPing, &RecordWnd::OnPing)
END_MESSAGE_MAP()

// Overrides one entry of its base and adds one; everything else comes from RecordWnd.
class DerivedWnd : public RecordWnd {
 protected:
  afx_msg void OnSize(UINT, int cx, int cy) { log.push_back(Fmt("derived-size:%lld,%lld", cx, cy)); }
  afx_msg void OnMove(int x, int y) { log.push_back(Fmt("move:%lld,%lld", x, y)); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWnd, RecordWnd)
  ON_WM_SIZE()
  ON_WM_MOVE()
END_MESSAGE_MAP()

class MsgMapTest : public AfxTest {
 protected:
  template <typename W>
  W* Make(W* w, DWORD style = WS_OVERLAPPED | WS_VISIBLE, HWND parent = nullptr, UINT id = 0) {
    EXPECT_TRUE(w->CreateEx(0, nullptr, "rec", style, 10, 20, 200, 100, parent, (HMENU)(UINT_PTR)id));
    Track(w->m_hWnd);
    return w;
  }
};

TEST_F(MsgMapTest, CreationHookAttachesBeforeNcCreate) {
  RecordWnd w;
  Make(&w);
  EXPECT_TRUE(w.attachedAtMinMax);  // WM_GETMINMAXINFO comes before WM_NCCREATE
  EXPECT_EQ(w.seenAtNcCreate, w.m_hWnd);
  EXPECT_EQ(CWnd::FromHandlePermanent(w.m_hWnd), &w);
  ASSERT_FALSE(w.log.empty());
  EXPECT_EQ(w.log[0], "create:rec");
  w.DestroyWindow();
  EXPECT_EQ(w.m_hWnd, nullptr);  // detached at WM_NCDESTROY
}

TEST_F(MsgMapTest, EachSignatureKindCracksItsParameters) {
  RecordWnd w;
  Make(&w);
  COPYDATASTRUCT cds{1, 3, (PVOID) "abc"};
  struct Case {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    const char* entry;  // nullptr: no log entry expected
    LRESULT result;
  } cases[] = {
      {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(300, 150), "size:2,300,150", 0},
      {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-5, 7), "ldown:5,-5,7", 0},
      {WM_KEYDOWN, 'A', MAKELPARAM(3, 0x1E), "key:65,3,30", 0},
      {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, (WORD)(short)-120), MAKELPARAM(40, 50), "wheel:8,-120,40", TRUE},
      {WM_NCHITTEST, 0, MAKELPARAM(12, 34), "hit:12,34", HTCAPTION},
      {WM_TIMER, 42, 0, "timer:42", 0},
      {WM_COPYDATA, 0, (LPARAM)&cds, "copy:abc", TRUE},
      {WM_CONTEXTMENU, 0, MAKELPARAM(9, 8), "menu:9,8", 0},
      {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), 0, "activate:2,1", 0},
      {WM_TEST_VALUE, 3, 4, nullptr, 304},
      {WM_TEST_VOID, 0, 0, "void", 0},
      {g_registeredPing, 5, 0, "ping:5", 77},
  };
  for (const Case& c : cases) {
    w.log.clear();
    LRESULT r = ::SendMessage(w.m_hWnd, c.msg, c.wParam, c.lParam);
    SCOPED_TRACE(c.entry ? c.entry : "value");
    EXPECT_EQ(r, c.result);
    if (c.entry) {
      ASSERT_EQ(w.log.size(), 1u);
      EXPECT_EQ(w.log[0], c.entry);
    } else {
      EXPECT_TRUE(w.log.empty());
    }
  }
}

TEST_F(MsgMapTest, AllSevenColourMessagesReachOnCtlColor) {
  RecordWnd w;
  Make(&w);
  for (UINT m = WM_CTLCOLORMSGBOX; m <= WM_CTLCOLORSTATIC; ++m) {
    w.log.clear();
    ::SendMessage(w.m_hWnd, m, 0, 0);
    ASSERT_EQ(w.log.size(), 1u);
    EXPECT_EQ(w.log[0], Fmt("ctlcolor:%lld", m - WM_CTLCOLORMSGBOX));
  }
}

TEST_F(MsgMapTest, DerivedMapOverridesAndInheritsEntries) {
  DerivedWnd w;
  Make(&w);
  w.log.clear();
  ::SendMessage(w.m_hWnd, WM_SIZE, 0, MAKELPARAM(10, 20));
  ::SendMessage(w.m_hWnd, WM_MOVE, 0, MAKELPARAM(1, 2));
  ::SendMessage(w.m_hWnd, WM_TIMER, 7, 0);  // from the base map
  EXPECT_EQ(w.log, (std::vector<std::string>{"derived-size:10,20", "move:1,2", "timer:7"}));
}

// Default() answers the message being dispatched, also from a handler of another message
// path (a nested send inside the handler must not disturb it).
class DefaultWnd : public CWnd {
 protected:
  afx_msg LRESULT OnSetTextMsg(WPARAM, LPARAM) {
    ::SendMessage(m_hWnd, WM_GETTEXTLENGTH, 0, 0);  // nested dispatch
    return Default();
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DefaultWnd, CWnd)
  ON_MESSAGE(WM_SETTEXT, &DefaultWnd::OnSetTextMsg)
END_MESSAGE_MAP()

TEST_F(MsgMapTest, DefaultAnswersTheCurrentMessage) {
  DefaultWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "old", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
  Track(w.m_hWnd);
  w.SetWindowText("new text");
  CString text;
  w.GetWindowText(text);
  EXPECT_STREQ(text, "new text");
}

// ---- Commands and notifications -----------------------------------------------------------

constexpr UINT ID_ONE = 40001, ID_RANGE_FIRST = 40010, ID_RANGE_LAST = 40019, ID_EX = 40030, ID_BUTTON = 1001,
               ID_LIST = 1002;

class CommandWnd : public RecordWnd {
 public:
  BOOL exAnswer = TRUE;
  LRESULT notifyAnswer = 0;

 protected:
  afx_msg void OnOne() { log.push_back("one"); }
  afx_msg void OnRange(UINT id) { log.push_back(Fmt("range:%lld", id)); }
  afx_msg BOOL OnEx(UINT id) {
    log.push_back(Fmt("ex:%lld", id));
    return exAnswer;
  }
  afx_msg void OnButton() { log.push_back("clicked"); }
  afx_msg void OnButtonDbl() { log.push_back("dblclk"); }
  afx_msg void OnListNotify(NMHDR* hdr, LRESULT* result) {
    log.push_back(Fmt("notify:%lld", (long long)(int)hdr->code));
    *result = notifyAnswer;
  }
  afx_msg void OnNotifyRange(UINT id, NMHDR* hdr, LRESULT* result) {
    log.push_back(Fmt("nrange:%lld", id));
    *result = 9;
  }
  afx_msg BOOL OnNotifyEx(UINT id, NMHDR*, LRESULT*) {
    log.push_back("nex");
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CommandWnd, RecordWnd)
  ON_COMMAND(ID_ONE, &CommandWnd::OnOne)
  ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, &CommandWnd::OnRange)
  ON_COMMAND_EX(ID_EX, &CommandWnd::OnEx)
  ON_BN_CLICKED(ID_BUTTON, &CommandWnd::OnButton)
  ON_BN_DOUBLECLICKED(ID_BUTTON, &CommandWnd::OnButtonDbl)
  ON_NOTIFY(-2 /* NM_CLICK */, ID_LIST, &CommandWnd::OnListNotify)
  ON_NOTIFY_RANGE(-3 /* NM_DBLCLK */, 2000, 2009, &CommandWnd::OnNotifyRange)
  ON_NOTIFY_EX(-5 /* NM_RCLICK */, ID_LIST, &CommandWnd::OnNotifyEx)
END_MESSAGE_MAP()

TEST_F(MsgMapTest, CommandsByIdRangeAndControlCode) {
  CommandWnd w;
  Make(&w);
  CWnd button;
  ASSERT_TRUE(button.CreateEx(0, nullptr, "b", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, w.m_hWnd, (HMENU)ID_BUTTON));
  w.log.clear();
  EXPECT_EQ(::SendMessage(w.m_hWnd, WM_COMMAND, ID_ONE, 0), 1);
  ::SendMessage(w.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_RANGE_FIRST + 4, 1 /* accelerator */), 0);
  ::SendMessage(w.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_BUTTON, BN_CLICKED), (LPARAM)button.m_hWnd);
  ::SendMessage(w.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_BUTTON, BN_DOUBLECLICKED), (LPARAM)button.m_hWnd);
  ::SendMessage(w.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_BUTTON, BN_SETFOCUS), (LPARAM)button.m_hWnd);  // no entry
  EXPECT_EQ(::SendMessage(w.m_hWnd, WM_COMMAND, ID_RANGE_LAST + 1, 0), 0);                      // outside
  EXPECT_EQ(w.log, (std::vector<std::string>{"one", "range:40014", "clicked", "dblclk"}));

  // ON_COMMAND_EX: FALSE means "not handled" and the command goes on.
  w.log.clear();
  EXPECT_TRUE(w.OnCmdMsg(ID_EX, CN_COMMAND, nullptr, nullptr));
  w.exAnswer = FALSE;
  EXPECT_FALSE(w.OnCmdMsg(ID_EX, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(w.log, (std::vector<std::string>{"ex:40030", "ex:40030"}));

  // Asking for the handler does not call it.
  w.log.clear();
  AFX_CMDHANDLERINFO info{};
  EXPECT_TRUE(w.OnCmdMsg(ID_ONE, CN_COMMAND, nullptr, &info));
  EXPECT_EQ(info.pTarget, &w);
  EXPECT_TRUE(w.log.empty());
}

TEST_F(MsgMapTest, NotificationsByCodeAndId) {
  CommandWnd w;
  Make(&w);
  CWnd list;
  ASSERT_TRUE(list.CreateEx(0, nullptr, "l", WS_CHILD, 0, 0, 10, 10, w.m_hWnd, (HMENU)ID_LIST));
  w.notifyAnswer = 5;
  w.log.clear();
  NMHDR click{list.m_hWnd, ID_LIST, (UINT)-2};
  EXPECT_EQ(::SendMessage(w.m_hWnd, WM_NOTIFY, ID_LIST, (LPARAM)&click), 5);
  NMHDR dbl{list.m_hWnd, 2003, (UINT)-3};
  EXPECT_EQ(::SendMessage(w.m_hWnd, WM_NOTIFY, 2003, (LPARAM)&dbl), 9);
  NMHDR rclick{list.m_hWnd, ID_LIST, (UINT)-5};
  EXPECT_EQ(::SendMessage(w.m_hWnd, WM_NOTIFY, ID_LIST, (LPARAM)&rclick), 0);  // _EX declined
  NMHDR other{list.m_hWnd, ID_LIST, (UINT)-3};                                   // id outside the range
  EXPECT_EQ(::SendMessage(w.m_hWnd, WM_NOTIFY, ID_LIST, (LPARAM)&other), 0);
  EXPECT_EQ(w.log, (std::vector<std::string>{"notify:-2", "nrange:2003", "nex"}));
}

// ---- Reflection ---------------------------------------------------------------------------

HBRUSH const kChildBrush = (HBRUSH)(UINT_PTR)0x1234;

class ReflectingChild : public CWnd {
 public:
  std::vector<std::string> log;
  BOOL claimRightClick = FALSE;

 protected:
  afx_msg void OnClickReflect(NMHDR* hdr, LRESULT* result) {
    log.push_back("reflected-click");
    *result = 11;
  }
  afx_msg BOOL OnRClickReflect(NMHDR*, LRESULT*) {
    log.push_back("reflected-rclick");
    return claimRightClick;
  }
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) {
    log.push_back(Fmt("reflected-color:%lld", nCtlColor));
    return kChildBrush;
  }
  afx_msg void OnClickedReflect() { log.push_back("reflected-clicked"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingChild, CWnd)
  ON_NOTIFY_REFLECT(-2, &ReflectingChild::OnClickReflect)
  ON_NOTIFY_REFLECT_EX(-5, &ReflectingChild::OnRClickReflect)
  ON_WM_CTLCOLOR_REFLECT()
  ON_CONTROL_REFLECT(BN_CLICKED, &ReflectingChild::OnClickedReflect)
END_MESSAGE_MAP()

TEST_F(MsgMapTest, ChildControlHandlesItsReflectedNotifications) {
  CommandWnd parent;
  Make(&parent);
  ReflectingChild child;
  ASSERT_TRUE(child.CreateEx(0, nullptr, "c", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent.m_hWnd, (HMENU)ID_LIST));
  parent.log.clear();

  // WM_NOTIFY: the child's reflected handler answers; the parent's ON_NOTIFY never runs.
  NMHDR click{child.m_hWnd, ID_LIST, (UINT)-2};
  EXPECT_EQ(::SendMessage(parent.m_hWnd, WM_NOTIFY, ID_LIST, (LPARAM)&click), 11);

  // _EX declining: the parent gets the notification as well.
  NMHDR rclick{child.m_hWnd, ID_LIST, (UINT)-5};
  ::SendMessage(parent.m_hWnd, WM_NOTIFY, ID_LIST, (LPARAM)&rclick);
  child.claimRightClick = TRUE;
  ::SendMessage(parent.m_hWnd, WM_NOTIFY, ID_LIST, (LPARAM)&rclick);

  // WM_CTLCOLOR*: the parent's OnCtlColor runs its base, which reflects to the child.
  LRESULT brush = ::SendMessage(parent.m_hWnd, WM_CTLCOLORSTATIC, 0, (LPARAM)child.m_hWnd);
  EXPECT_EQ((HBRUSH)brush, kChildBrush);

  // WM_COMMAND from the control: reflected, the parent's handler for the id is skipped.
  ::SendMessage(parent.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_LIST, BN_CLICKED), (LPARAM)child.m_hWnd);

  EXPECT_EQ(child.log, (std::vector<std::string>{"reflected-click", "reflected-rclick", "reflected-rclick",
                                                 "reflected-color:6", "reflected-clicked"}));
  EXPECT_EQ(parent.log, (std::vector<std::string>{"nex", "ctlcolor:6"}));
}

// ---- Subclassing and the handle maps --------------------------------------------------------

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 50) return 500;  // the original procedure's own answer
  return ::DefWindowProc(h, m, w, l);
}

class SubclassWnd : public CWnd {
 public:
  int seen = 0;
  BOOL preSubclassed = FALSE;
  void PreSubclassWindow() override { preSubclassed = TRUE; }

 protected:
  afx_msg LRESULT OnUser(WPARAM, LPARAM) {
    ++seen;
    return Default() + 1;  // the original procedure answers Default()
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SubclassWnd, CWnd)
  ON_MESSAGE(WM_USER + 50, &SubclassWnd::OnUser)
END_MESSAGE_MAP()

TEST_F(MsgMapTest, SubclassWindowChainsToTheOriginalProcedure) {
  WNDCLASS wc{};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = "AfxTestPlain";
  ::RegisterClass(&wc);
  HWND h = ::CreateWindowEx(0, "AfxTestPlain", "p", WS_OVERLAPPED, 0, 0, 30, 30, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  Track(h);

  CWnd* temp = CWnd::FromHandle(h);
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
  EXPECT_EQ(CWnd::FromHandle(h), temp);  // the same temporary until the clean-up

  SubclassWnd w;
  ASSERT_TRUE(w.SubclassWindow(h));
  EXPECT_TRUE(w.preSubclassed);
  EXPECT_EQ(CWnd::FromHandle(h), &w);
  EXPECT_EQ(::SendMessage(h, WM_USER + 50, 0, 0), 501);
  EXPECT_EQ(w.UnsubclassWindow(), h);
  EXPECT_EQ(::SendMessage(h, WM_USER + 50, 0, 0), 500);
  EXPECT_EQ(w.seen, 1);
  EXPECT_EQ((WNDPROC)::GetWindowLongPtr(h, GWLP_WNDPROC), PlainProc);
}

TEST_F(MsgMapTest, AWindowDetachedFromItsObjectKeepsItsClassProcedureWhenSubclassedAgain) {
  WNDCLASS wc{};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = "AfxTestPlainAgain";
  ::RegisterClass(&wc);
  CWnd maker;
  ASSERT_TRUE(maker.CreateEx(0, "AfxTestPlainAgain", "p", WS_OVERLAPPED, 0, 0, 30, 30, nullptr, nullptr));
  HWND h = maker.Detach();  // still runs the framework's procedure
  Track(h);

  SubclassWnd w;
  ASSERT_TRUE(w.SubclassWindow(h));
  EXPECT_EQ(::SendMessage(h, WM_USER + 50, 0, 0), 501);
  EXPECT_EQ(w.seen, 1);
  w.DestroyWindow();
}

class SelfDeletingWnd : public CWnd {
 public:
  explicit SelfDeletingWnd(bool* deleted) : deleted_(deleted) {}
  ~SelfDeletingWnd() override { *deleted_ = true; }
  void PostNcDestroy() override { delete this; }

 private:
  bool* deleted_;
};

TEST_F(MsgMapTest, PostNcDestroyRunsAfterTheLastMessage) {
  bool deleted = false;
  auto* w = new SelfDeletingWnd(&deleted);
  ASSERT_TRUE(w->CreateEx(0, nullptr, "x", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
  HWND h = w->m_hWnd;
  ::DestroyWindow(h);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

class FailingCreateWnd : public CWnd {
 protected:
  afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(FailingCreateWnd, CWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(MsgMapTest, CreationRefusedInOnCreateLeavesNoWindow) {
  FailingCreateWnd w;
  EXPECT_FALSE(w.CreateEx(0, nullptr, "x", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(w.m_hWnd, nullptr);
  EXPECT_EQ(w.GetSafeHwnd(), nullptr);
}

}  // namespace
