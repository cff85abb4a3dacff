// The frame templates: a child frame on the MDI child template with a message map of
// its own, command bars made by InitCommandBars and gone with the frame.
#include "protest.h"

namespace {

using namespace protest;

constexpr UINT kCmd = 43001;

class ChildFrame : public CXTPFrameWndBase<CMDIChildWnd> {
  DECLARE_DYNCREATE(ChildFrame)
 public:
  int commands = 0;

 protected:
  afx_msg void OnCmd() { ++commands; }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(ChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(ChildFrame, CXTPFrameWndBase<CMDIChildWnd>)
  ON_COMMAND(kCmd, &ChildFrame::OnCmd)
END_MESSAGE_MAP()

class FrameTest : public ProTest {};

TEST_F(FrameTest, ChildFrameOnTheTemplate) {
  auto* main = new CXTPMDIFrameWnd;
  ASSERT_TRUE(main->Create(nullptr, "terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 850, 650)));
  EXPECT_EQ(main->GetCommandBars(), nullptr);
  ASSERT_TRUE(main->InitCommandBars());
  ASSERT_NE(main->GetCommandBars(), nullptr);
  EXPECT_EQ(main->GetCommandBars()->GetSite(), main);
  EXPECT_TRUE(main->InitCommandBars()) << "a second call keeps the bars";

  auto* child = new ChildFrame;
  ASSERT_TRUE(child->Create(nullptr, "screen", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200),
                            main));
  EXPECT_TRUE(child->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)));
  EXPECT_TRUE(child->InitCommandBars());
  child->SendMessage(WM_COMMAND, kCmd, 0);
  EXPECT_EQ(child->commands, 1);
  // Dynamic creation by class, as screen factories do.
  CObject* made = RUNTIME_CLASS(ChildFrame)->CreateObject();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(ChildFrame)));
  delete made;
  main->DestroyWindow();  // frames delete themselves
  Pump();
}

TEST_F(FrameTest, CommandBarLayoutIsKeptInTheProfile) {
  auto* frame = new CXTPFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "popup", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
  ASSERT_TRUE(frame->InitCommandBars());
  EXPECT_FALSE(frame->GetCommandBars()->LoadLayout("NoSuchLayout-xtp-test"));
  frame->DestroyWindow();
}

}  // namespace
