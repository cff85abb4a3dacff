// The pop-up tool frame: created only by a derived frame, top-most and owned by the main
// window, deleting itself with its window.
#include <functional>

#include "basekit/kitdata.h"
#include "dialogbundle.h"
#include "mainframe_fixture.h"
#include "platform/testing/capture.h"
#include "widgetplus/layout.h"

namespace {

using wptest::WpTest;

int g_frameDeaths = 0;

class CProbeFrame : public CPopUpFrameWnd {
 public:
  BOOL init = TRUE;
  ~CProbeFrame() override { ++g_frameDeaths; }
  BOOL OnInitFrameWnd() override { return init; }
};

class PopUpFrameTest : public WpTest {};

TEST_F(PopUpFrameTest, PlainFrameIsNotCreatedAndDeletesItself) {
  g_frameDeaths = 0;
  auto* probe = new CProbeFrame;
  probe->init = FALSE;
  EXPECT_FALSE(probe->Create(7300, CRect(10, 10, 200, 120)));
  EXPECT_EQ(g_frameDeaths, 1);

  auto* plain = new CPopUpFrameWnd;  // deletes itself when its creation fails
  EXPECT_FALSE(plain->Create(7300, CRect(10, 10, 200, 120)));
}

TEST_F(PopUpFrameTest, DerivedFrameIsATopMostToolWindowOwnedByTheMainWindow) {
  wqtest::BundleScope bundle;
  ASSERT_TRUE(bundle.ok());
  CWnd* main = &MainFrame();
  g_frameDeaths = 0;
  auto* probe = new CProbeFrame;
  ASSERT_TRUE(probe->Create(7300, CRect(30, 40, 330, 240)));
  HWND hwnd = probe->GetSafeHwnd();
  EXPECT_TRUE(::GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(::GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(::GetWindowLong(hwnd, GWL_STYLE) & WS_CLIPCHILDREN);
  EXPECT_EQ(::GetWindow(hwnd, GW_OWNER), main->GetSafeHwnd());
  CString title;
  probe->GetWindowText(title);
  EXPECT_STREQ((LPCSTR)title, "行情提示");
  EXPECT_EQ(probe->GetRefrenceWindow(), nullptr);

  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  const COLORREF saved = data.clrScreenBack;
  data.clrScreenBack = RGB(10, 20, 30);
  EXPECT_EQ(probe->SendMessage(WM_TIV_SKIN_CHANGED, 2, 0), 1);
  EXPECT_EQ(probe->GetDesignArea(), 2);
  EXPECT_EQ(probe->GetBackColor(), RGB(10, 20, 30));
  probe->SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);  // zero keeps the area
  EXPECT_EQ(probe->GetDesignArea(), 2);
  data.clrScreenBack = RGB(200, 201, 202);
  probe->SetDesignArea(3);
  EXPECT_EQ(probe->GetDesignArea(), 3);
  EXPECT_EQ(probe->GetBackColor(), RGB(200, 201, 202));
  data.clrScreenBack = saved;

  ::DestroyWindow(hwnd);
  Pump();
  EXPECT_EQ(g_frameDeaths, 1);
}

// A picture: a bitmap read from a file, the arrow buttons, and crafted files with the
// reasons they were refused.

}  // namespace
