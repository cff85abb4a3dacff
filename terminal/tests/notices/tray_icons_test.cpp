// The connections' tray icons: the idle refresh against the setting and the connection
// states, and strategy signals blinking on the icon of their connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <utility>
#include <vector>

#include "basekit/kitdata.h"
#include "core/mainframe/mainframe.h"
#include "support/mainframe_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace {

const std::string g_distDir = std::filesystem::current_path().string();

// The icon's 16 x 16 pixels drawn on black.
std::vector<COLORREF> IconPixels(HICON icon) {
  CDC screen;
  screen.Attach(::GetDC(nullptr));
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&screen, 16, 16);
  CBitmap* pOld = dc.SelectObject(&bmp);
  dc.FillSolidRect(0, 0, 16, 16, RGB(0, 0, 0));
  ::DrawIconEx(dc.GetSafeHdc(), 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
  std::vector<COLORREF> out;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) out.push_back(dc.GetPixel(x, y));
  dc.SelectObject(pOld);
  ::ReleaseDC(nullptr, screen.Detach());
  return out;
}

class TrayFrame : public termtest::NoGreeksFrame {
 public:
  using CMainFrame::SetupTrayIcon;
};

class NoticeTrayTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new TrayFrame;
    Load(frame_);
    api_ = Add(CONN_KIND_CTPAPI, "交易系统");
    own_ = Add(CONN_KIND_TIVSVR, "Brevanto");
    frame_->m_SetupInfo.ShowTrayICon = 1;
  }
  CONNECTION_ENTRY* Add(int nKind, LPCSTR lpszName) {
    auto* p = new CONNECTION_ENTRY;
    p->nKind = nKind;
    frame_->m_ConnList.Add(p);
    frame_->SetupTrayIcon(p, lpszName);
    return p;
  }
  static CString Tip(LPCSTR name, BOOL bConnected) {
    CString tip;
    tip.LoadString(6039);
    tip = tip + "(" + name + ")";
    if (bConnected) tip += " 正常连接中.";
    return tip;
  }
  TrayFrame* frame_ = nullptr;
  CONNECTION_ENTRY* api_ = nullptr;
  CONNECTION_ENTRY* own_ = nullptr;
};

TEST_F(NoticeTrayTest, TheSettingShowsAndHidesTheIconsWithTheirConnectionState) {
  api_->nState = CONN_CONNECTED;
  own_->nState = CONN_LOST;
  CTivTrayIcon* pApi = api_->pTrayIcon;
  CTivTrayIcon* pOwn = own_->pTrayIcon;
  ASSERT_TRUE(::IsWindow(pApi->GetSafeHwnd()));
  EXPECT_FALSE(pApi->IsVisible());  // made hidden
  for (int round = 0; round < 2; ++round) {
    frame_->RefreshTrayIcons();
    EXPECT_TRUE(pApi->IsVisible());
    EXPECT_TRUE(pOwn->IsVisible());
    EXPECT_EQ(pApi->m_nState, 2);
    EXPECT_EQ(pApi->GetTooltipText(), Tip("交易系统", TRUE));
    EXPECT_EQ(pApi->GetIconID(), kTrayIconConnected);
    EXPECT_EQ(pOwn->m_nState, 1);
    EXPECT_EQ(pOwn->GetTooltipText(), Tip("Brevanto", FALSE));
    EXPECT_EQ(pOwn->GetIconID(), kTrayIconDisconnected);
    // Switched off: both go at the next idle update.
    frame_->m_SetupInfo.ShowTrayICon = 0;
    frame_->RefreshTrayIcons();
    EXPECT_FALSE(pApi->IsVisible());
    EXPECT_FALSE(pOwn->IsVisible());
    frame_->m_SetupInfo.ShowTrayICon = 1;
  }
  // A lost connection turns its icon grey without the "connected" text.
  api_->nState = CONN_LOST;
  frame_->RefreshTrayIcons();
  EXPECT_EQ(pApi->m_nState, 1);
  EXPECT_EQ(pApi->GetTooltipText(), Tip("交易系统", FALSE));
  EXPECT_EQ(pApi->GetIconID(), kTrayIconDisconnected);
}

TEST_F(NoticeTrayTest, ASignalBlinksUntilItsTimerAndTheRefreshLeavesItAlone) {
  api_->nState = CONN_CONNECTED;
  own_->nState = CONN_CONNECTED;
  frame_->RefreshTrayIcons();
  SIGNAL_NOTICE_INFO info;
  info.nConnKind = CONN_KIND_CTPAPI;
  info.strStrategy = "均线交叉";
  info.strSymbol = "cu2702";
  info.nMode = 2;
  info.nSignalType = 3;
  info.nQuantity = 2;
  info.dPrice = 78120.5;
  frame_->ShowSignalOnTrayIcon(&info);
  CTivTrayIcon* pApi = api_->pTrayIcon;
  EXPECT_EQ(pApi->m_nState, 3);
  EXPECT_TRUE(pApi->IsAnimating());
  EXPECT_NE(pApi->m_nStopTimer, 0u);
  const CString tip = "均线交叉 | cu2702 | 自动下单\n卖出信号发生.(价格:78120.50,下单/股:2)";
  EXPECT_EQ(pApi->GetTooltipText(), tip);
  EXPECT_EQ(own_->pTrayIcon->m_nState, 2);  // only the signal's connection

  // The idle refresh does not interrupt it, even when the icon is hidden and shown again.
  frame_->RefreshTrayIcons();
  EXPECT_TRUE(pApi->IsAnimating());
  EXPECT_EQ(pApi->GetTooltipText(), tip);
  frame_->m_SetupInfo.ShowTrayICon = 0;
  frame_->RefreshTrayIcons();
  frame_->m_SetupInfo.ShowTrayICon = 1;
  frame_->RefreshTrayIcons();
  EXPECT_TRUE(pApi->IsVisible());

  // A second signal replaces the tip and restarts the period.
  info.nSignalType = 9;  // unknown type: empty kind text
  info.nMode = 7;        // unknown mode: no mode text
  frame_->ShowSignalOnTrayIcon(&info);
  EXPECT_EQ(pApi->GetTooltipText(), "均线交叉 | cu2702 | \n信号发生.(价格:78120.50,下单/股:2)");
  EXPECT_EQ(pApi->m_nState, 3);

  // The stop timer ends the blinking; the next refresh shows "connected" again.
  pApi->SendMessage(WM_TIMER, kTrayStopAnimTimer, 0);
  EXPECT_FALSE(pApi->IsAnimating());
  EXPECT_EQ(pApi->m_nState, 0);
  EXPECT_EQ(pApi->m_nStopTimer, 0u);
  frame_->RefreshTrayIcons();
  EXPECT_EQ(pApi->m_nState, 2);
  EXPECT_EQ(pApi->GetTooltipText(), Tip("交易系统", TRUE));
  EXPECT_EQ(pApi->GetIconID(), kTrayIconConnected);

  // A signal for a connection kind without an entry changes nothing.
  info.nConnKind = 7;
  frame_->ShowSignalOnTrayIcon(&info);
  EXPECT_FALSE(pApi->IsAnimating());
  frame_->ShowSignalOnTrayIcon(nullptr);
}

// The notification area has no window of its own here: the icons' pixels as drawn, and a
// picture of each visible entry of the process as the area would show it, its icon with its
// tool tip beside it.
TEST_F(NoticeTrayTest, TheIconsShowTheirStateInTheirPixels) {
  api_->nState = CONN_CONNECTED;
  own_->nState = CONN_LOST;
  frame_->RefreshTrayIcons();
  SIGNAL_NOTICE_INFO info;
  info.nConnKind = CONN_KIND_CTPAPI;
  info.strStrategy = "均线交叉";
  info.strSymbol = "沪铜2702";
  info.nMode = 1;
  info.nSignalType = 1;
  info.nQuantity = 3;
  info.dPrice = 78120;
  const int cx = 520, rowH = 44;
  std::vector<std::pair<HICON, CString>> rows;
  for (CTivTrayIcon* p : {api_->pTrayIcon, own_->pTrayIcon}) rows.emplace_back(p->GetIcon(), p->GetTooltipText());
  frame_->ShowSignalOnTrayIcon(&info);
  rows.emplace_back(api_->pTrayIcon->GetIcon(), api_->pTrayIcon->GetTooltipText());
  api_->pTrayIcon->SendMessage(WM_TIMER, 0x7A01, 0);  // the animation's next picture
  rows.emplace_back(api_->pTrayIcon->GetIcon(), CString("(信号闪烁: 第二幅图)"));
  // The pictures as drawn: the lost connection's grey, the connected one's in colour, and
  // the blinking signal's two pictures apart from each other and from the connected one.
  std::vector<std::vector<COLORREF>> drawn;
  for (const auto& row : rows) drawn.push_back(IconPixels(row.first));
  auto coloured = [](const std::vector<COLORREF>& px) {
    int n = 0;
    for (COLORREF c : px) {
      const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
      n += std::max({r, g, b}) - std::min({r, g, b}) > 40;
    }
    return n;
  };
  EXPECT_GT(coloured(drawn[0]), 20) << "the connected icon in colour";
  EXPECT_EQ(coloured(drawn[1]), 0) << "the lost connection's icon grey";
  EXPECT_NE(drawn[2], drawn[3]) << "the signal blinks between two pictures";
  EXPECT_TRUE(drawn[2] != drawn[0] || drawn[3] != drawn[0]) << "the blinking shows a picture of its own";

  CDC screen;
  screen.Attach(::GetDC(nullptr));
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&screen, cx, rowH * (int)rows.size());
  CBitmap* pOld = dc.SelectObject(&bmp);
  dc.FillSolidRect(0, 0, cx, rowH * (int)rows.size(), RGB(32, 36, 44));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(235, 235, 235));
  CFont* pOldFont = dc.SelectObject(&TIV_AFX_DATA::GetData().fontNormal);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int y = (int)i * rowH;
    ::DrawIconEx(dc.GetSafeHdc(), 10, y + (rowH - 16) / 2, rows[i].first, 16, 16, 0, nullptr, DI_NORMAL);
    CRect text(40, y + 4, cx - 6, y + rowH - 4);
    dc.DrawText(rows[i].second, &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  }
  dc.SelectObject(pOldFont);
  dc.SelectObject(pOld);
  ::ReleaseDC(nullptr, screen.Detach());
  const std::string dir = g_distDir + "/screenshots/terminal/notices";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::SaveBitmapToPng((HBITMAP)bmp.GetSafeHandle(), dir + "/tray_icons.png"));
}

}  // namespace
