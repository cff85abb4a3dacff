// The toolkit's bars in a frame: each takes its edge when the frame lays out its bars;
// tool-bar buttons send commands and follow the command handlers' state; status panes
// show their texts.
#include "xttest.h"

namespace {

using namespace xttest;

constexpr UINT kOpen = 42001, kSave = 42002, kPrint = 42003, kPane = 42010;

class BarFrame : public CFrameWnd {
 public:
  std::vector<UINT> commands;
  BOOL canSave = FALSE;
  BOOL printChecked = TRUE;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (lParam == 0 && LOWORD(wParam) >= kOpen && LOWORD(wParam) <= kPrint) {
      commands.push_back(LOWORD(wParam));
      return TRUE;
    }
    return CFrameWnd::OnCommand(wParam, lParam);
  }
  afx_msg void OnOpen() {}
  afx_msg void OnUpdateSave(CCmdUI* pCmdUI) { pCmdUI->Enable(canSave); }
  afx_msg void OnUpdatePrint(CCmdUI* pCmdUI) { pCmdUI->SetCheck(printChecked); }
  afx_msg void OnUpdatePane(CCmdUI* pCmdUI) { pCmdUI->SetText("已连接"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BarFrame, CFrameWnd)
  ON_COMMAND(kOpen, &BarFrame::OnOpen)
  ON_COMMAND(kPrint, &BarFrame::OnOpen)
  ON_UPDATE_COMMAND_UI(kSave, &BarFrame::OnUpdateSave)
  ON_UPDATE_COMMAND_UI(kPrint, &BarFrame::OnUpdatePrint)
  ON_UPDATE_COMMAND_UI(kPane, &BarFrame::OnUpdatePane)
END_MESSAGE_MAP()

// A strip of image-well bitmap: one coloured square per button.
HBITMAP ImageWell(int count) {
  HDC screen = ::GetDC(nullptr);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 16 * count, 15);
  HDC mem = ::CreateCompatibleDC(screen);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 150, 0), RGB(0, 0, 200), RGB(200, 150, 0)};
  for (int i = 0; i < count; ++i) {
    RECT r{i * 16, 0, i * 16 + 16, 15};
    HBRUSH b = ::CreateSolidBrush(RGB(192, 192, 192));
    ::FillRect(mem, &r, b);
    ::DeleteObject(b);
    RECT in{i * 16 + 3, 2, i * 16 + 13, 12};
    b = ::CreateSolidBrush(colours[i % 4]);
    ::FillRect(mem, &in, b);
    ::DeleteObject(b);
  }
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
  return bmp;
}

class BarsTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    frame_ = new BarFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 600, 400)));
    ASSERT_TRUE(tool_.Create(frame_));
    UINT buttons[] = {kOpen, ID_SEPARATOR, kSave, kPrint};
    tool_.SetButtons(buttons, 4);
    HBITMAP well = ImageWell(3);
    tool_.SetBitmap(well);
    ::DeleteObject(well);
    ASSERT_TRUE(status_.Create(frame_));
    UINT panes[] = {ID_SEPARATOR, kPane};
    status_.SetIndicators(panes, 2);
    status_.SetPaneInfo(1, kPane, SBPS_NORMAL, 80);
    frame_->RecalcLayout();
    Pump();
  }
  void TearDown() override {
    if (::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    ToolkitTest::TearDown();
  }
  void Idle() {
    tool_.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    status_.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    Pump();
  }
  BarFrame* frame_ = nullptr;
  CXTToolBar tool_;
  CXTStatusBar status_;
};

TEST_F(BarsTest, BarsTakeTheirEdgesOfTheFrame) {
  CRect client, tool, status;
  frame_->GetClientRect(&client);
  tool_.GetWindowRect(&tool);
  status_.GetWindowRect(&status);
  frame_->ScreenToClient(&tool);
  frame_->ScreenToClient(&status);
  EXPECT_EQ(tool.top, 0);
  EXPECT_EQ(tool.Width(), client.Width());
  EXPECT_EQ(tool.Height(), tool_.CalcFixedLayout(TRUE, TRUE).cy);
  EXPECT_EQ(status.bottom, client.bottom);
  EXPECT_EQ(status.Width(), client.Width());
  // A hidden bar gives its edge back.
  tool_.ShowWindow(SW_HIDE);
  CRect rest;
  frame_->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rest);
  EXPECT_EQ(rest.top, 0);
  EXPECT_EQ(rest.bottom, status.top);
}

TEST_F(BarsTest, ButtonsSendCommandsAndFollowTheirState) {
  EXPECT_EQ(tool_.CommandToIndex(kSave), 2);
  EXPECT_EQ(tool_.GetButtonStyle(1) & TBBS_SEPARATOR, static_cast<UINT>(TBBS_SEPARATOR));
  Idle();
  EXPECT_TRUE(tool_.GetButtonStyle(2) & TBBS_DISABLED) << "the handler keeps Save disabled";
  EXPECT_TRUE(tool_.GetButtonStyle(3) & TBBS_CHECKED);
  EXPECT_FALSE(tool_.GetButtonStyle(0) & TBBS_DISABLED);
  CRect r;
  tool_.GetItemRect(0, &r);
  Click(&tool_, r.CenterPoint().x, r.CenterPoint().y);
  tool_.GetItemRect(2, &r);
  Click(&tool_, r.CenterPoint().x, r.CenterPoint().y);  // disabled: nothing
  EXPECT_EQ(frame_->commands, std::vector<UINT>{kOpen});
  frame_->canSave = TRUE;
  frame_->printChecked = FALSE;
  Idle();
  EXPECT_FALSE(tool_.GetButtonStyle(2) & TBBS_DISABLED);
  EXPECT_FALSE(tool_.GetButtonStyle(3) & TBBS_CHECKED);
  Click(&tool_, r.CenterPoint().x, r.CenterPoint().y);
  EXPECT_EQ(frame_->commands, (std::vector<UINT>{kOpen, kSave}));
  // A separator turned into room for a control, as hosts of controls do.
  tool_.SetButtonInfo(1, 0, TBBS_SEPARATOR, 120);
  tool_.GetItemRect(1, &r);
  EXPECT_EQ(r.Width(), 120);
}

TEST_F(BarsTest, StatusPanesShowTheirTexts) {
  EXPECT_EQ(status_.GetCount(), 2);
  EXPECT_TRUE(status_.GetPaneStyle(0) & SBPS_STRETCH);
  EXPECT_EQ(status_.CommandToIndex(kPane), 1);
  ASSERT_TRUE(status_.SetPaneText(0, "就绪"));
  EXPECT_EQ(status_.GetPaneText(0), CString("就绪"));
  Idle();
  EXPECT_EQ(status_.GetPaneText(1), CString("已连接")) << "the command handler's text";
  CRect first, second, client;
  status_.GetItemRect(0, &first);
  status_.GetItemRect(1, &second);
  status_.GetClientRect(&client);
  EXPECT_EQ(second.Width(), 80 + 6);
  EXPECT_GT(first.Width(), client.Width() / 2) << "the first pane takes the rest";
  EXPECT_FALSE(status_.SetPaneText(5, "x"));
  Shot(frame_->GetSafeHwnd(), "bars");
}

}  // namespace
