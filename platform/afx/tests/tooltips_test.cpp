// Window tool tips: the default hit test, the shared tip following the mouse, and the
// text answer from string resources.
#include <memory>

#include "afxtest.h"
#include "platform/afxcmn.h"

using afxtest::App;

namespace {

// Strings of the tests' bundle: "prompt\ntip".
constexpr UINT kOpen = 40201;
constexpr UINT kSave = 40202;
constexpr UINT kNoString = 40999;

class TipHost : public CWnd {
 public:
  bool answerItself = false;

 protected:
  afx_msg BOOL OnNeedText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    if (!answerItself) return FALSE;
    reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->lpszText = const_cast<LPSTR>("own answer");
    *pResult = 0;
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TipHost, CWnd)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFFFFFF, &TipHost::OnNeedText)
END_MESSAGE_MAP()

class ToolTipsTest : public afxtest::AfxTest {
 protected:
  void SetUp() override {
    AfxTest::SetUp();
    lib_ = ::LoadLibrary("afxtest.dll");
    ASSERT_TRUE(lib_);
    oldHandle_ = AfxGetResourceHandle();
    AfxSetResourceHandle(lib_);
    host_ = std::make_unique<TipHost>();
    ASSERT_TRUE(host_->CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 50, 50, 400, 200, nullptr,
                                nullptr));
    Track(host_->m_hWnd);
    open_ = MakeChild(kOpen, CRect(10, 10, 110, 40), true);
    save_ = MakeChild(kSave, CRect(120, 10, 220, 40), true);
    bare_ = MakeChild(kNoString, CRect(230, 10, 330, 40), true);
    hidden_ = MakeChild(kOpen + 100, CRect(10, 100, 110, 130), false);
  }
  void TearDown() override {
    host_->DestroyWindow();
    host_.reset();
    AfxWinTerm();  // the thread's tip window, as at the program's end
    AfxSetResourceHandle(oldHandle_);
    ::FreeLibrary(lib_);
    AfxTest::TearDown();
  }
  HWND MakeChild(UINT id, const CRect& r, bool visible) {
    return ::CreateWindowEx(0, "BUTTON", "b", WS_CHILD | (visible ? WS_VISIBLE : 0), r.left, r.top, r.Width(),
                            r.Height(), host_->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                            nullptr);
  }
  // The mouse moving to a client point of the host, as the thread's loop sees it.
  void MoveTo(int x, int y, UINT message = WM_MOUSEMOVE) {
    POINT pt{x, y};
    ::ClientToScreen(host_->m_hWnd, &pt);
    HWND target = ::WindowFromPoint(pt);
    POINT local = pt;
    ::ScreenToClient(target, &local);
    MSG m{};
    m.hwnd = target;
    m.message = message;
    m.lParam = MAKELPARAM(local.x, local.y);
    m.pt = pt;
    App().PreTranslateMessage(&m);
  }
  int ToolCount() {
    CToolTipCtrl* tip = AfxGetThreadToolTip();
    return tip ? (int)tip->SendMessage(TTM_GETTOOLCOUNT, 0, 0) : 0;
  }
  TOOLINFO FirstTool() {
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    AfxGetThreadToolTip()->SendMessage(TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&ti));
    return ti;
  }
  std::string TipText(HWND child) {
    char buf[256] = "unchanged";
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = host_->m_hWnd;
    ti.uId = reinterpret_cast<UINT_PTR>(child);
    ti.lpszText = buf;
    AfxGetThreadToolTip()->SendMessage(TTM_GETTEXTA, sizeof buf, reinterpret_cast<LPARAM>(&ti));
    return buf;
  }

  HMODULE lib_ = nullptr;
  HINSTANCE oldHandle_ = nullptr;
  std::unique_ptr<TipHost> host_;
  HWND open_ = nullptr, save_ = nullptr, bare_ = nullptr, hidden_ = nullptr;
};

TEST_F(ToolTipsTest, HitTestFindsVisibleChildUnderPoint) {
  struct Case {
    CPoint pt;
    HWND child;  // nullptr: no tool
  };
  const Case cases[] = {
      {{20, 20}, open_}, {{219, 39}, save_}, {{250, 20}, bare_}, {{115, 20}, nullptr}, {{20, 110}, nullptr}};
  for (const Case& c : cases) {
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    INT_PTR hit = host_->OnToolHitTest(c.pt, &ti);
    SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
    if (!c.child) {
      EXPECT_EQ(hit, -1);
      continue;
    }
    EXPECT_EQ(hit, ::GetDlgCtrlID(c.child));
    EXPECT_EQ(ti.hwnd, host_->m_hWnd);
    EXPECT_EQ(ti.uId, reinterpret_cast<UINT_PTR>(c.child));
    EXPECT_TRUE(ti.uFlags & TTF_IDISHWND);
    EXPECT_EQ(ti.lpszText, LPSTR_TEXTCALLBACK);
  }
}

TEST_F(ToolTipsTest, CallbackToolAnswersFromResourceUnlessOwnerAnswers) {
  host_->EnableToolTips(TRUE);
  MoveTo(20, 20);
  ASSERT_TRUE(AfxGetThreadToolTip());
  ASSERT_EQ(ToolCount(), 1);
  EXPECT_EQ(TipText(open_), "打开");
  // No string for the id: an empty tip, not a stale or foreign text.
  MoveTo(250, 20);
  EXPECT_EQ(TipText(bare_), "");
  // The owner's own handler has the first word.
  host_->answerItself = true;
  MoveTo(150, 20);
  EXPECT_EQ(TipText(save_), "own answer");
}

TEST_F(ToolTipsTest, ToolFollowsTheMouseAndGoesWhenDisabled) {
  // Without tool tips enabled the window has no tool.
  MoveTo(20, 20);
  EXPECT_EQ(ToolCount(), 0);
  host_->EnableToolTips(TRUE);
  MoveTo(20, 20);
  ASSERT_EQ(ToolCount(), 1);
  EXPECT_EQ(FirstTool().uId, reinterpret_cast<UINT_PTR>(open_));
  MoveTo(30, 25, WM_LBUTTONDOWN);  // same tool: kept
  EXPECT_EQ(ToolCount(), 1);
  MoveTo(150, 20);  // another child: the tool is replaced
  ASSERT_EQ(ToolCount(), 1);
  EXPECT_EQ(FirstTool().uId, reinterpret_cast<UINT_PTR>(save_));
  MoveTo(115, 20);  // between the children
  EXPECT_EQ(ToolCount(), 0);
  MoveTo(20, 20);
  EXPECT_EQ(ToolCount(), 1);
  EXPECT_TRUE(host_->EnableToolTips(FALSE));
  EXPECT_EQ(ToolCount(), 0);
  MoveTo(150, 20);
  EXPECT_EQ(ToolCount(), 0);

  // The program's end takes the thread's tip window with it; a later tool makes a new one.
  const HWND tip = AfxGetThreadToolTip()->GetSafeHwnd();
  ASSERT_TRUE(::IsWindow(tip));
  AfxWinTerm();
  EXPECT_FALSE(::IsWindow(tip));
  EXPECT_EQ(AfxGetThreadToolTip(), nullptr);
  host_->EnableToolTips(TRUE);
  MoveTo(20, 20);
  EXPECT_EQ(ToolCount(), 1);
  EXPECT_NE(AfxGetThreadToolTip(), nullptr);
}

}  // namespace
