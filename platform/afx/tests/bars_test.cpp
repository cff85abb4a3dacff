// Control bars in a frame: a tool bar from a TOOLBAR resource and a status bar take their
// edges and leave the view the rest; buttons send commands and follow the command
// handlers at idle; drop-down buttons notify; panes show indicator texts and prompts;
// bars dock to each edge, float and come back, hide, and keep their state in the profile.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "afxtest.h"
#include "platform/afxcmn.h"
#include "platform/afxext.h"
#include "platform/testing/capture.h"

namespace {

using afxtest::App;

constexpr UINT IDR_BARS = 310;
constexpr UINT ID_BAR_OPEN = 40201, ID_BAR_SAVE = 40202, ID_BAR_BOLD = 40203, ID_BAR_MENU = 40204,
               ID_BAR_PANE = 40210;

class BarFrame : public CFrameWnd {
 public:
  std::vector<UINT> commands;
  std::vector<int> dropDowns;
  BOOL canSave = FALSE;
  BOOL bold = TRUE;
  CToolBar tool;
  CStatusBar status;
  CWnd view;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (!view.Create(AfxRegisterWndClass(0, nullptr, (HBRUSH)::GetStockObject(WHITE_BRUSH)), nullptr,
                     WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
      return -1;
    if (!tool.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY) ||
        !tool.LoadToolBar(IDR_BARS))
      return -1;
    UINT panes[] = {ID_SEPARATOR, ID_BAR_PANE};
    if (!status.Create(this) || !status.SetIndicators(panes, 2)) return -1;
    tool.SetWindowText("工具");
    return 0;
  }
  afx_msg void OnOpen() { commands.push_back(ID_BAR_OPEN); }
  afx_msg void OnSave() { commands.push_back(ID_BAR_SAVE); }
  afx_msg void OnBold() { commands.push_back(ID_BAR_BOLD); }
  afx_msg void OnUpdateSave(CCmdUI* pCmdUI) { pCmdUI->Enable(canSave); }
  afx_msg void OnUpdateBold(CCmdUI* pCmdUI) { pCmdUI->SetCheck(bold); }
  afx_msg void OnUpdatePane(CCmdUI* pCmdUI) { pCmdUI->SetText("已连接"); }
  afx_msg void OnDropDown(NMHDR* pNMHDR, LRESULT* pResult) {
    dropDowns.push_back(reinterpret_cast<NMTOOLBAR*>(pNMHDR)->iItem);
    *pResult = TBDDRET_DEFAULT;
  }
  void PostNcDestroy() override {}  // a member of the test
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BarFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(ID_BAR_OPEN, &BarFrame::OnOpen)
  ON_COMMAND(ID_BAR_SAVE, &BarFrame::OnSave)
  ON_COMMAND(ID_BAR_BOLD, &BarFrame::OnBold)
  ON_UPDATE_COMMAND_UI(ID_BAR_SAVE, &BarFrame::OnUpdateSave)
  ON_UPDATE_COMMAND_UI(ID_BAR_BOLD, &BarFrame::OnUpdateBold)
  ON_UPDATE_COMMAND_UI(ID_BAR_PANE, &BarFrame::OnUpdatePane)
  ON_NOTIFY(TBN_DROPDOWN, AFX_IDW_TOOLBAR, &BarFrame::OnDropDown)
END_MESSAGE_MAP()

CRect ChildRect(CWnd* parent, CWnd* child) {
  CRect r;
  child->GetWindowRect(&r);
  parent->ScreenToClient(&r);
  return r;
}

class BarsTest : public afxtest::AfxTest {
 protected:
  void SetUp() override {
    AfxTest::SetUp();
    lib_ = ::LoadLibrary("afxtest.dll");
    ASSERT_TRUE(lib_);
    oldHandle_ = AfxGetResourceHandle();
    AfxSetResourceHandle(lib_);
    frame_ = std::make_unique<BarFrame>();
    ASSERT_TRUE(frame_->Create(nullptr, "bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 700, 460)));
    App().m_pMainWnd = frame_.get();
    Pump();
  }
  void TearDown() override {
    if (frame_ && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    frame_.reset();
    AfxSetResourceHandle(oldHandle_);
    ::FreeLibrary(lib_);
    AfxTest::TearDown();
  }
  static void Pump() { platform::test::PumpMessages(); }
  void Idle() {
    App().OnIdle(0);
    Pump();
  }
  void ClickButton(UINT id, int dx = 0) {
    CRect r;
    frame_->tool.GetItemRect(frame_->tool.CommandToIndex(id), &r);
    frame_->tool.ClientToScreen(&r);
    platform::test::InjectClick(platform::test::Button::Left, r.CenterPoint().x + dx, r.CenterPoint().y);
    Pump();
  }
  BarFrame& F() { return *frame_; }
  std::unique_ptr<BarFrame> frame_;
  HINSTANCE lib_ = nullptr;
  HINSTANCE oldHandle_ = nullptr;
};

TEST_F(BarsTest, BarsTakeTheirEdgesAndTheViewTheRest) {
  EXPECT_EQ(F().tool.GetToolBarCtrl().GetButtonCount(), 5);
  EXPECT_EQ(F().tool.GetItemID(2), static_cast<UINT>(ID_SEPARATOR));
  EXPECT_EQ(F().tool.GetButtonSize(), CSize(23, 22));
  CRect client, tool = ChildRect(&F(), &F().tool), status = ChildRect(&F(), &F().status),
                view = ChildRect(&F(), &F().view);
  F().GetClientRect(&client);
  EXPECT_EQ(tool.top, 0);
  EXPECT_EQ(tool.Width(), client.Width());
  EXPECT_GE(tool.Height(), 22);
  EXPECT_EQ(status.bottom, client.bottom);
  EXPECT_EQ(view, CRect(0, tool.bottom, client.right, status.top));
  // Hiding the tool bar gives its edge to the view.
  F().ShowControlBar(&F().tool, FALSE, FALSE);
  EXPECT_EQ(ChildRect(&F(), &F().view).top, 0);
  EXPECT_FALSE(F().tool.IsWindowVisible());
  // The frame's view command toggles it back.
  F().SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
  EXPECT_EQ(ChildRect(&F(), &F().view).top, tool.bottom);
}

TEST_F(BarsTest, ButtonsSendCommandsAndFollowTheHandlersAtIdle) {
  Idle();
  EXPECT_TRUE(F().tool.GetButtonStyle(1) & TBBS_DISABLED) << "Save's handler disables it";
  EXPECT_TRUE(F().tool.GetButtonStyle(3) & TBBS_CHECKED);
  EXPECT_TRUE(F().tool.GetButtonStyle(4) & TBBS_DISABLED) << "no handler: disabled";
  EXPECT_FALSE(F().tool.GetButtonStyle(0) & TBBS_DISABLED);
  ClickButton(ID_BAR_OPEN);
  ClickButton(ID_BAR_SAVE);  // disabled: nothing
  EXPECT_EQ(F().commands, std::vector<UINT>{ID_BAR_OPEN});
  F().canSave = TRUE;
  F().bold = FALSE;
  Idle();
  EXPECT_FALSE(F().tool.GetButtonStyle(1) & TBBS_DISABLED);
  EXPECT_FALSE(F().tool.GetButtonStyle(3) & TBBS_CHECKED);
  ClickButton(ID_BAR_SAVE);
  EXPECT_EQ(F().commands, (std::vector<UINT>{ID_BAR_OPEN, ID_BAR_SAVE}));
}

TEST_F(BarsTest, DropDownButtonNotifiesItsOwner) {
  CToolBarCtrl& ctrl = F().tool.GetToolBarCtrl();
  ctrl.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
  int i = F().tool.CommandToIndex(ID_BAR_MENU);
  F().tool.SetButtonStyle(i, TBBS_DROPDOWN);
  F().canSave = TRUE;
  F().RecalcLayout();
  Pump();
  CRect r;
  F().tool.GetItemRect(i, &r);
  EXPECT_GT(r.Width(), F().tool.GetButtonSize().cx) << "room for the arrow";
  ClickButton(ID_BAR_MENU, r.Width() / 2 - 3);  // on the arrow
  EXPECT_EQ(F().dropDowns, std::vector<int>{static_cast<int>(ID_BAR_MENU)});
  EXPECT_FALSE(ctrl.IsButtonPressed(ID_BAR_MENU)) << "the button comes back up";
}

TEST_F(BarsTest, PanesShowIndicatorsAndPrompts) {
  EXPECT_EQ(F().status.GetPaneText(1), CString("连接")) << "the indicator's string";
  EXPECT_TRUE(F().status.GetPaneStyle(0) & SBPS_STRETCH);
  Idle();
  EXPECT_EQ(F().status.GetPaneText(1), CString("已连接")) << "the update handler's text";
  CRect first, second, client;
  F().status.GetItemRect(0, &first);
  F().status.GetItemRect(1, &second);
  F().status.GetClientRect(&client);
  EXPECT_LT(first.right, second.left);
  EXPECT_GT(first.Width(), client.Width() / 2);
  // Selecting a menu item shows its prompt; closing the menu clears it.
  F().SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_BAR_OPEN, MF_STRING), 0);
  EXPECT_EQ(F().status.GetPaneText(0), CString("打开一个文件"));
  F().SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(F().status.GetPaneText(0), CString("就绪")) << "the idle message";
  // The cursor over a button of a fly-by bar shows the button's prompt.
  CRect save;
  F().tool.GetItemRect(F().tool.CommandToIndex(ID_BAR_SAVE), &save);
  F().tool.ClientToScreen(&save);
  platform::test::InjectMouseMove(save.CenterPoint().x, save.CenterPoint().y);
  Pump();
  EXPECT_EQ(F().status.GetPaneText(0), CString("保存当前文件"));
  // The tool tip of a button is the second line of the command's string.
  // The bar's tips ask the bar, which asks the frame.
  CToolTipCtrl* tips = F().tool.GetToolBarCtrl().GetToolTips();
  ASSERT_TRUE(tips);
  NMTTDISPINFOA di{};
  di.hdr.hwndFrom = tips->m_hWnd;
  di.hdr.idFrom = ID_BAR_SAVE;
  di.hdr.code = TTN_NEEDTEXTA;
  F().tool.SendMessage(WM_NOTIFY, ID_BAR_SAVE, reinterpret_cast<LPARAM>(&di));
  ASSERT_TRUE(di.lpszText);
  EXPECT_STREQ(di.lpszText, "保存");
  // The size grip of a sizable frame's status bar sizes the frame.
  CRect sw;
  F().status.GetWindowRect(&sw);
  EXPECT_EQ(F().status.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(sw.right - 3, sw.bottom - 3)), HTBOTTOMRIGHT);
  // The status-bar command hides the bar and the view grows.
  F().SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
  CRect c;
  F().GetClientRect(&c);
  EXPECT_EQ(ChildRect(&F(), &F().view).bottom, c.bottom);
}

TEST_F(BarsTest, DocksToEachEdgeFloatsAndReturns) {
  F().tool.EnableDocking(CBRS_ALIGN_ANY);
  F().EnableDocking(CBRS_ALIGN_ANY);
  F().DockControlBar(&F().tool);
  EXPECT_EQ(F().tool.GetParent()->GetDlgCtrlID(), AFX_IDW_DOCKBAR_TOP);
  CRect client;
  F().GetClientRect(&client);
  CRect tool;
  F().tool.GetWindowRect(&tool);
  EXPECT_EQ(ChildRect(&F(), &F().view).top, tool.Height());

  F().DockControlBar(&F().tool, AFX_IDW_DOCKBAR_LEFT);
  F().tool.GetWindowRect(&tool);
  EXPECT_GT(tool.Height(), tool.Width()) << "a column of buttons";
  CRect view = ChildRect(&F(), &F().view);
  EXPECT_EQ(view.left, tool.Width());
  EXPECT_EQ(view.top, 0);

  F().DockControlBar(&F().tool, AFX_IDW_DOCKBAR_RIGHT);
  view = ChildRect(&F(), &F().view);
  EXPECT_EQ(view.left, 0);
  EXPECT_EQ(view.right, client.right - tool.Width());

  F().FloatControlBar(&F().tool, CPoint(300, 600));
  EXPECT_TRUE(F().tool.IsFloating());
  CFrameWnd* mini = F().tool.GetParentFrame();
  ASSERT_TRUE(mini && mini != &F());
  EXPECT_TRUE(mini->IsWindowVisible());
  EXPECT_EQ(F().tool.GetDockingFrame(), &F());
  view = ChildRect(&F(), &F().view);
  EXPECT_EQ(view.left, 0);
  EXPECT_EQ(view.right, client.right);
  EXPECT_EQ(view.top, 0);
  // Floating bars still follow the command handlers.
  Idle();
  EXPECT_TRUE(F().tool.GetButtonStyle(1) & TBBS_DISABLED);

  // Dragging the floating bar by its caption over the top edge docks it there.
  HWND miniWnd = mini->m_hWnd;
  CRect window, inner;
  mini->GetWindowRect(&window);
  mini->GetClientRect(&inner);
  mini->ClientToScreen(&inner);
  ASSERT_GT(inner.top, window.top);
  EXPECT_EQ(mini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.left + 20, (window.top + inner.top) / 2)), HTCAPTION);
  CRect frameClient = client;
  F().ClientToScreen(&frameClient);
  using platform::test::Button;
  platform::test::InjectMouseButton(Button::Left, true, window.left + 20, (window.top + inner.top) / 2);
  platform::test::InjectMouseMove(frameClient.left + 60, frameClient.top + 4);
  platform::test::InjectMouseButton(Button::Left, false, frameClient.left + 60, frameClient.top + 4);
  Pump();
  EXPECT_FALSE(F().tool.IsFloating());
  EXPECT_EQ(F().tool.GetParent()->GetDlgCtrlID(), AFX_IDW_DOCKBAR_TOP);
  EXPECT_FALSE(::IsWindow(miniWnd)) << "the emptied mini frame goes";
  EXPECT_GT(ChildRect(&F(), &F().view).top, 0);
}

TEST_F(BarsTest, DialogBarFromATemplateTakesItsRow) {
  constexpr UINT IDD_BARS_DIALOGBAR = 320, IDC_BAR_SEND = 1102;
  CDialogBar bar;
  ASSERT_TRUE(bar.Create(&F(), IDD_BARS_DIALOGBAR, WS_VISIBLE | CBRS_TOP, AFX_IDW_DIALOGBAR));
  EXPECT_TRUE(bar.GetStyle() & WS_CHILD);
  ASSERT_TRUE(bar.GetDlgItem(IDC_BAR_SEND));
  F().RecalcLayout();
  CRect tool = ChildRect(&F(), &F().tool), dlg = ChildRect(&F(), &bar);
  EXPECT_EQ(dlg.top, tool.bottom);
  EXPECT_EQ(dlg.Height(), bar.m_sizeDefault.cy);
  EXPECT_EQ(ChildRect(&F(), &F().view).top, dlg.bottom);
  // Its controls follow the frame's handlers: none for the button.
  Idle();
  EXPECT_FALSE(bar.GetDlgItem(IDC_BAR_SEND)->IsWindowEnabled());
  bar.DestroyWindow();
}

class BarStateTest : public BarsTest {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/barstateXXXXXX";
    ASSERT_TRUE(::mkdtemp(tmpl));
    dir_ = tmpl;
    if (const char* old = std::getenv("PLATFORM_REGISTRY")) oldRegistry_ = old;
    ::setenv("PLATFORM_REGISTRY", (dir_ + "/registry.ini").c_str(), 1);
    savedProfile_ = App().m_pszProfileName;
    App().m_pszProfileName = nullptr;
    App().SetRegistryKey("BarsTest");
    BarsTest::SetUp();
  }
  void TearDown() override {
    BarsTest::TearDown();
    std::free(const_cast<char*>(App().m_pszRegistryKey));
    App().m_pszRegistryKey = nullptr;
    std::free(const_cast<char*>(App().m_pszProfileName));
    App().m_pszProfileName = savedProfile_;
    if (!oldRegistry_.empty()) ::setenv("PLATFORM_REGISTRY", oldRegistry_.c_str(), 1);
    else ::unsetenv("PLATFORM_REGISTRY");
    std::filesystem::remove_all(dir_);
  }
  std::string dir_, oldRegistry_;
  LPCSTR savedProfile_ = nullptr;
};

TEST_F(BarStateTest, SavedStateComesBack) {
  F().tool.EnableDocking(CBRS_ALIGN_ANY);
  F().EnableDocking(CBRS_ALIGN_ANY);
  F().DockControlBar(&F().tool, AFX_IDW_DOCKBAR_LEFT);
  F().ShowControlBar(&F().status, FALSE, FALSE);
  F().SaveBarState("Bars");
  // Rearranged, then loaded: left edge again, status bar hidden again.
  F().DockControlBar(&F().tool, AFX_IDW_DOCKBAR_TOP);
  F().ShowControlBar(&F().status, TRUE, FALSE);
  F().LoadBarState("Bars");
  EXPECT_EQ(F().tool.GetParent()->GetDlgCtrlID(), AFX_IDW_DOCKBAR_LEFT);
  EXPECT_FALSE(F().status.IsWindowVisible());
  // A floating bar keeps its place.
  F().FloatControlBar(&F().tool, CPoint(400, 650));
  CRect before;
  F().tool.GetParentFrame()->GetWindowRect(&before);
  F().SaveBarState("Bars");
  F().DockControlBar(&F().tool, AFX_IDW_DOCKBAR_TOP);
  F().LoadBarState("Bars");
  ASSERT_TRUE(F().tool.IsFloating());
  CRect after;
  F().tool.GetParentFrame()->GetWindowRect(&after);
  EXPECT_EQ(after.TopLeft(), before.TopLeft());
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(BarsTest, DISABLED_PicturesOfTheFrameAndItsBars) {
  Idle();
  F().status.SetPaneText(0, "就绪");
  F().tool.SetButtonText(0, "打开");
  F().RecalcLayout();
  F().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  Pump();
  std::filesystem::create_directories("screenshots/bars");
  EXPECT_TRUE(platform::test::CaptureWindowToPng(F().m_hWnd, "screenshots/bars/frame.png"));
  EXPECT_TRUE(platform::test::CaptureWindowToPng(F().tool.m_hWnd, "screenshots/bars/toolbar.png"));
  EXPECT_TRUE(platform::test::CaptureWindowToPng(F().status.m_hWnd, "screenshots/bars/statusbar.png"));
}

}  // namespace
