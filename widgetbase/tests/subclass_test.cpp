// Hook chains on window procedures and the screen-frame mix-in's work-space record.
#include <cstring>
#include <string>
#include <vector>

#include "wbtest.h"

namespace {

// Checks the order in which window-procedure hooks see messages, and how frame values survive a
// store and a load. The HookChain tests put NamedHook objects on a window whose own procedure is
// OwnProc::Proc; hooks and window append to one shared log, which Send clears before it sends its
// probe message and then returns. The log and OwnProc's flags are static, so they outlast a single
// test and have to be reset before use. The record tests need no window and pass TestFrame values
// through memory files with Store and Load.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

class NamedHook : public CSubclassWnd2 {
 public:
  explicit NamedHook(std::string name) : name_(std::move(name)) {}
  // WM_USER + 1 is logged and passed on, so the log reads from the first hook reached to the last.
  // WM_USER + 2 ends at a hook named eat with 77; under another name it goes further down the
  // chain.
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_USER + 1) Log().push_back(name_);
    if (msg == WM_USER + 2 && name_ == "eat") return 77;  // handled here, never passed on
    return CSubclassWnd2::WindowProc(msg, wp, lp);
  }

 private:
  std::string name_;
};

// The window's own procedure: records what reaches it and, at WM_NCDESTROY, whether any
// hook is still on the window.
struct OwnProc {
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER + 1) Log().push_back("window");
    if (msg == WM_USER + 2) return 5;
    if (msg == WM_NCDESTROY) {
      hookAtNcDestroy = CSubclassWnd2::FindHook(h) != nullptr;
      procAtNcDestroy = (WNDPROC)::GetWindowLongPtr(h, GWLP_WNDPROC);
    }
    return ::DefWindowProc(h, msg, wp, lp);
  }
  // Starts as true, so a test that expects false fails if WM_NCDESTROY did not reach the
  // procedure.
  static inline bool hookAtNcDestroy = true;
  static inline WNDPROC procAtNcDestroy = nullptr;
};

HWND MakeWindow() {
  // The static runs the registration once per process, since registering the same class name a
  // second time would fail.
  static bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &OwnProc::Proc;
    wc.lpszClassName = "WbHookTarget";
    return ::RegisterClass(&wc) != 0;
  }();
  (void)registered;
  return ::CreateWindowEx(0, "WbHookTarget", "t", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
}

class HookChain : public wbtest::WbTest {
 protected:
  void SetUp() override {
    WbTest::SetUp();
    Log().clear();
    hwnd_ = MakeWindow();
    ASSERT_NE(hwnd_, nullptr);
  }
  void TearDown() override {
    if (::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
    WbTest::TearDown();
  }
  std::vector<std::string> Send() {
    Log().clear();
    ::SendMessage(hwnd_, WM_USER + 1, 0, 0);
    return Log();
  }
  HWND hwnd_ = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(HookChain, NewestHookFirstAndEitherRemovalOrderRestoresTheWindow) {
  for (bool olderFirst : {true, false}) {
    WNDPROC own = (WNDPROC)::GetWindowLongPtr(hwnd_, GWLP_WNDPROC);
    NamedHook older("older"), newer("newer");
    older.HookWindow(CWnd::FromHandle(hwnd_));
    newer.HookWindow(CWnd::FromHandle(hwnd_));
    EXPECT_EQ(Send(), (Names{"newer", "older", "window"}));

    // With olderFirst true the hook next to the window goes first, and newer must then forward
    // straight to the window: the log is newer, window. With false the outer hook goes and the log
    // is older, window.
    NamedHook& first = olderFirst ? older : newer;
    NamedHook& second = olderFirst ? newer : older;
    first.HookWindow((CWnd*)nullptr);
    EXPECT_FALSE(first.IsHooked());
    EXPECT_EQ(Send(), (Names{olderFirst ? "newer" : "older", "window"})) << "older removed first: " << olderFirst;
    EXPECT_NE((WNDPROC)::GetWindowLongPtr(hwnd_, GWLP_WNDPROC), own);

    second.HookWindow((CWnd*)nullptr);
    EXPECT_EQ(Send(), (Names{"window"}));
    EXPECT_EQ((WNDPROC)::GetWindowLongPtr(hwnd_, GWLP_WNDPROC), own);
    EXPECT_EQ(CSubclassWnd2::FindHook(hwnd_), nullptr);
  }
}

TEST_F(HookChain, AHookThatAnswersStopsTheChain) {
  NamedHook eater("eat"), other("other");
  other.HookWindow(CWnd::FromHandle(hwnd_));
  EXPECT_EQ(::SendMessage(hwnd_, WM_USER + 2, 0, 0), 5);
  eater.HookWindow(CWnd::FromHandle(hwnd_));
  // 77 in place of 5 shows that neither other nor the window's procedure supplied the answer.
  EXPECT_EQ(::SendMessage(hwnd_, WM_USER + 2, 0, 0), 77);
  CSubclassWnd2::RemoveAllHooks(hwnd_);
  EXPECT_FALSE(eater.IsHooked());
  EXPECT_FALSE(other.IsHooked());
  EXPECT_EQ(::SendMessage(hwnd_, WM_USER + 2, 0, 0), 5);
}

TEST_F(HookChain, AllHooksAreGoneBeforeTheWindowSeesNcDestroy) {
  WNDPROC own = (WNDPROC)::GetWindowLongPtr(hwnd_, GWLP_WNDPROC);
  NamedHook a("a"), b("b");
  a.HookWindow(CWnd::FromHandle(hwnd_));
  b.HookWindow(CWnd::FromHandle(hwnd_));
  OwnProc::hookAtNcDestroy = true;
  ::DestroyWindow(hwnd_);
  EXPECT_FALSE(OwnProc::hookAtNcDestroy);
  EXPECT_EQ(OwnProc::procAtNcDestroy, own);
  EXPECT_FALSE(a.IsHooked());
  EXPECT_FALSE(b.IsHooked());
}

// ---------------------------------------------------------------------------------------

class TestFrame : public CIFTivFrame {
 public:
  TestFrame() { InitIFParams(); }
  CWnd* GetWndPtr() override { return nullptr; }
  void Serialize(CWnd*, CArchive& h, CArchive& b, SERIALIZE_ARG) override { SerializeIF(h, b); }
  CWnd* GetTab() override { return nullptr; }
  void SetScreenBase(CWnd*, int) override {}
  CWnd* GetScreenBase() override { return nullptr; }
  CWnd* GetMainView() override { return nullptr; }
  void SetTab(CWnd*) override {}
};

std::string Store(TestFrame& frame, std::string* header) {
  CMemFile headFile, bodyFile;
  {
    // The archives close at the end of this block, which flushes their buffers into the files;
    // reading the files earlier could miss bytes.
    CArchive arHead(&headFile, CArchive::store);
    CArchive arBody(&bodyFile, CArchive::store);
    frame.SerializeIF(arHead, arBody);
  }
  auto bytes = [](CMemFile& f) {
    ULONGLONG n = f.GetLength();
    std::string s((size_t)n, '\0');
    f.SeekToBegin();
    f.Read(s.data(), (UINT)n);
    return s;
  };
  if (header) *header = bytes(headFile);
  return bytes(bodyFile);
}

void Load(TestFrame& frame, const std::string& header, const std::string& body) {
  // CMemFile works on the string's own buffer here, so header and body must outlive the archives.
  CMemFile headFile((BYTE*)header.data(), (UINT)header.size());
  CMemFile bodyFile((BYTE*)body.data(), (UINT)body.size());
  CArchive arHead(&headFile, CArchive::load);
  CArchive arBody(&bodyFile, CArchive::load);
  frame.SerializeIF(arHead, arBody);
}

int Int32At(const std::string& s, size_t off) {
  int v = 0;
  std::memcpy(&v, s.data() + off, 4);
  return v;
}

TEST(FrameMixin, SerializeWritesEightyEightBytesAndReadsThemBack) {
  TestFrame frame;
  frame.SetInterLockingInfo(7, 3);
  frame.SetPropertyInfoValues(1, CRect(1, 2, 3, 4), 11, 12, 13);
  frame.SetPersistValue(9);
  std::string header;
  std::string body = Store(frame, &header);
  ASSERT_EQ(body.size(), 88u);
  ASSERT_EQ(header.size(), 8u);
  EXPECT_EQ(Int32At(header, 0), 1);
  EXPECT_EQ(Int32At(header, 4), 0);
  // Six 4-byte integers fill offsets 0 to 23: 7 and 3 from SetInterLockingInfo at 0 and 20, 9 from
  // SetPersistValue at 4, then 11, 12, 13 at 8, 12 and 16. The other 64 bytes are zero, so the
  // rectangle passed in leaves no trace.
  const int expected[6] = {7, 9, 11, 12, 13, 3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Int32At(body, 4 * i), expected[i]) << i;
  EXPECT_EQ(body.substr(24), std::string(64, '\0'));

  TestFrame copy;
  Load(copy, header, body);
  EXPECT_EQ(copy.GetInterLockingValue(), 7);
  EXPECT_EQ(copy.GetInterLockingInfoValue(), 3);
  EXPECT_EQ(copy.GetPersistValue(), 9);
  int a, b, c;
  copy.GetPropertyInfoValues(a, b, c);
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{11, 12, 13}));
  EXPECT_FALSE(copy.IsMaximizedMode()) << "the maximise mode is not part of the record";
}

TEST(FrameMixin, OldOrNegativeHeadersLeaveTheValuesAlone) {
  TestFrame source;
  source.SetInterLockingInfo(5, 6);
  std::string header;
  std::string body = Store(source, &header);
  // Both pairs replace the stored header of 1 and 0 while the body still holds 5 and 6. The frame
  // must keep its starting values, 0 and 1, with 1, 0, 1 for the property values.
  for (auto bad : {std::pair<int, int>{0, 0}, {1, -1}}) {
    std::string h = header;
    std::memcpy(h.data(), &bad.first, 4);
    std::memcpy(h.data() + 4, &bad.second, 4);
    TestFrame frame;
    Load(frame, h, body);
    EXPECT_EQ(frame.GetInterLockingValue(), 0);
    EXPECT_EQ(frame.GetInterLockingInfoValue(), 1);
    int a, b, c;
    frame.GetPropertyInfoValues(a, b, c);
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{1, 0, 1}));
  }
}

TEST_F(HookChain, ResizeFrameKeepsTheOtherSide) {
  TestFrame frame;
  ::SetWindowPos(hwnd_, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
  frame.ResizeFrameWnd(hwnd_, TRUE, CSize(300, 0), TRUE, TRUE);
  CRect rc;
  ::GetWindowRect(hwnd_, &rc);
  // A size of 0 keeps that side: the height stays 150, while the width becomes 300 + 6.
  EXPECT_EQ(rc.Width(), 306);
  EXPECT_EQ(rc.Height(), 150);
  EXPECT_TRUE(::GetWindowLong(hwnd_, GWL_STYLE) & WS_MAXIMIZEBOX);
  frame.ResizeFrameWnd(hwnd_, FALSE, CSize(-5, 100), TRUE, FALSE);
  ::GetWindowRect(hwnd_, &rc);
  // A negative size counts as 0 rather than as keep, which leaves just the 6 added to the width;
  // the height is 100 + 24.
  EXPECT_EQ(rc.Width(), 6);
  EXPECT_EQ(rc.Height(), 124);
  EXPECT_FALSE(::GetWindowLong(hwnd_, GWL_STYLE) & WS_MAXIMIZEBOX);
}

}  // namespace
