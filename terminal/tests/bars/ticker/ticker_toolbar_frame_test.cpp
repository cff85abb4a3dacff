// The ticker toolbar in the real main frame: the control made on 6900 from the delivered
// setting files, its width fitted to the frame, hidden with its bar, and a screenshot of
// the bar with quotes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bars/frame_bars.h"
#include "bars/ticker/dock_ticker.h"
#include "bars/ticker/ticker_bars.h"
#include "gateway/commdef.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/testing/shown.h"
#include "basekit/kitdata.h"
#include "support/mainframe_fixture.h"
#include "support/realtime_fixture.h"

namespace ticker_toolbar_frame_test {

namespace fs = std::filesystem;

std::vector<BYTE> QuoteReply(const char* code, const char* price, const char* change) {
  DATA_RCVHEADER head{};
  head.nTrCode = 1110;
  std::vector<BYTE> out(reinterpret_cast<BYTE*>(&head), reinterpret_cast<BYTE*>(&head) + sizeof head);
  std::string body = "00001" + std::string(358, ' ');
  auto put = [&](int at, int width, const std::string& text) {
    body.replace(5 + at, static_cast<size_t>(width), (text + std::string(static_cast<size_t>(width), ' ')).substr(0, width));
  };
  put(0, 9, "SHFE");
  put(9, 31, code);
  put(40, 16, price);
  body[5 + 56] = change[0] == '-' ? '5' : '2';
  put(57, 16, change);
  put(99, 10, "15230");
  put(225, 10, "0930000000");
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

class TickerToolbarFrameTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    start_ = fs::current_path();
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    rttest::LoadDemoSymbols(folder_->Path());
    for (const char* f : {"Ticker_Base.ini", "Ticker_Interest.ini"})
      fs::copy_file(fs::path(TEST_SOURCE_DIR) / "../install/SysFiles/User" / f, fs::path("SysFiles/User") / f,
                    fs::copy_options::overwrite_existing);
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    oldMain_ = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = frame_;
    frame_->SetWindowPos(nullptr, 0, 0, 1200, 600, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    platform::test::PumpMessages();
  }
  void TearDown() override {
    AfxGetApp()->m_pMainWnd = oldMain_;
    MainFrameTest::TearDown();
    rttest::UnloadSymbols();
  }
  int TickerWidth() {
    CRect rc;
    frame_->GetTickerBar()->GetDockTicker()->GetWindowRect(&rc);
    return rc.Width();
  }

  termtest::NoGreeksFrame* frame_ = nullptr;
  CWnd* oldMain_ = nullptr;
  fs::path start_;
};

TEST_F(TickerToolbarFrameTest, FitsToTheFrameAndHidesWithItsBar) {
  CTickerToolbar* pBar = frame_->GetTickerBar();
  ASSERT_NE(pBar, nullptr);
  CDockTicker* pTicker = pBar->GetDockTicker();
  ASSERT_NE(pTicker, nullptr) << "made on 6900";
  EXPECT_TRUE(pTicker->IsInToolbar());
  ASSERT_EQ(pTicker->GetLineCount(), 1) << "the delivered file shows line 0 only";
  EXPECT_EQ(pTicker->GetLine(0)->GetCellCount(), 3);
  // A main window whose client area is 1200 pixels wide.
  CRect rcClient, rcWindow;
  frame_->GetClientRect(&rcClient);
  frame_->GetWindowRect(&rcWindow);
  frame_->SetWindowPos(nullptr, 0, 0, 1200 + rcWindow.Width() - rcClient.Width(), 600, SWP_NOZORDER | SWP_NOMOVE);
  platform::test::PumpMessages();
  frame_->GetClientRect(&rcClient);
  ASSERT_EQ(rcClient.Width(), 1200);
  pBar->FitTickerToFrame(0);
  EXPECT_EQ(TickerWidth(), 1190);
  pBar->FitTickerToFrame(1);
  EXPECT_EQ(TickerWidth(), 490);
  pBar->SetVisible(FALSE);
  EXPECT_FALSE(pTicker->IsWindowVisible());
  pBar->SetVisible(TRUE);
  EXPECT_TRUE(pTicker->IsWindowVisible());
  EXPECT_EQ(TickerWidth(), 1190) << "shown again at the frame's width less 10";
}

// The bar's position as the toolkit would set it on docking or floating.
struct BarPositionAccess : CTickerToolbar {
  static void Set(CTickerToolbar* pBar, XTPBarPosition pos) { pBar->*(&BarPositionAccess::m_barPosition) = pos; }
};

// A release on no control fits the ticker to the frame, limited to 500 pixels only while
// the bar floats or has no place.
TEST_F(TickerToolbarFrameTest, ReleaseOnTheBarLimitsTheWidthOnlyWhenFloatingOrPlaceless) {
  CTickerToolbar* pBar = frame_->GetTickerBar();
  ASSERT_NE(pBar, nullptr);
  ASSERT_NE(pBar->GetDockTicker(), nullptr);
  CRect rcClient, rcWindow;
  frame_->GetClientRect(&rcClient);
  frame_->GetWindowRect(&rcWindow);
  frame_->SetWindowPos(nullptr, 0, 0, 1200 + rcWindow.Width() - rcClient.Width(), 600, SWP_NOZORDER | SWP_NOMOVE);
  platform::test::PumpMessages();
  const XTPBarPosition original = pBar->GetPosition();
  struct Case {
    XTPBarPosition pos;
    int width;
  } const cases[] = {
      {xtpBarTop, 1190},      {xtpBarBottom, 1190}, {xtpBarLeft, 1190},    {xtpBarRight, 1190},
      {xtpBarFloating, 490}, {xtpBarPopup, 1190},  {xtpBarListBox, 1190}, {xtpBarNone, 490},
  };
  const LPARAM farAway = MAKELPARAM(5000, 5000);  // on none of the bar's controls
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pos));
    pBar->FitTickerToFrame(c.width == 490 ? 0 : 1);  // start from the other width
    BarPositionAccess::Set(pBar, c.pos);
    pBar->SendMessage(WM_LBUTTONUP, 0, farAway);
    BarPositionAccess::Set(pBar, original);
    EXPECT_EQ(TickerWidth(), c.width);
  }
  // A release on the ticker's own control leaves the width alone.
  pBar->FitTickerToFrame(1);
  BarPositionAccess::Set(pBar, xtpBarTop);
  CRect rcTicker;
  pBar->GetDockTicker()->GetWindowRect(&rcTicker);
  pBar->ScreenToClient(&rcTicker);
  pBar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rcTicker.left + 5, rcTicker.top + 2));
  BarPositionAccess::Set(pBar, original);
  EXPECT_EQ(TickerWidth(), 490);
}

// Two quotes on the bar: each cell shows its price in the colour of its move (rise for
// copper, fall for the index future) and nothing in the other, its figures whole inside the
// cell; the picture goes to screenshots/ticker.
TEST_F(TickerToolbarFrameTest, EachCellShowsItsQuoteInTheColourOfItsMove) {
  CDockTicker* pTicker = frame_->GetTickerBar()->GetDockTicker();
  ASSERT_NE(pTicker, nullptr);
  ASSERT_EQ(pTicker->GetLineCount(), 1);
  CDockTickerSubWnd* pLine = pTicker->GetLine(0);
  ASSERT_GE(pLine->GetCellCount(), 2);
  const char* codes[2][3] = {{"cu2701", "71010", "120"}, {"IF2703", "3921.4", "-12.6"}};
  const char* shown[2] = {"71,010", "3,921.4"};
  CCurrentPriceBar* inner[2] = {};
  for (int i = 0; i < 2; ++i) {
    auto* pBar = dynamic_cast<CCurrentPriceBarParent*>(pLine->GetCell(i)->GetBar(0));
    ASSERT_NE(pBar, nullptr) << "cell " << i << " is a price bar";
    inner[i] = pBar->GetInnerBar();
    ASSERT_NE(inner[i], nullptr);
    const std::vector<BYTE> reply = QuoteReply(codes[i][0], codes[i][1], codes[i][2]);
    pBar->SendMessage(WM_TIV_RCV_DATA, reply.size() - sizeof(DATA_RCVHEADER), reinterpret_cast<LPARAM>(reply.data()));
  }
  frame_->GetTickerBar()->FitTickerToFrame(0);
  frame_->RecalcLayout();
  platform::test::PumpMessages();
  frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();

  const ticker::BarColors colours = ticker::BarColorsOf(TIV_AFX_DATA::GetData().nSkinIndex);
  CRect tickerRect;
  pTicker->GetWindowRect(&tickerRect);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(codes[i][0]);
    CRect cell;
    inner[i]->GetWindowRect(&cell);
    ASSERT_FALSE(cell.IsRectEmpty());
    CRect within;
    EXPECT_TRUE(within.IntersectRect(&cell, &tickerRect) && within == cell) << "the cell lies inside the ticker";
    const COLORREF move = i == 0 ? colours.rise : colours.fall;
    const COLORREF other = i == 0 ? colours.fall : colours.rise;
    EXPECT_EQ(platform::test::CountShown(cell, other), 0) << "no figure in the other move's colour";
    const CRect ink = platform::test::ColourBox(cell, move);
    ASSERT_FALSE(ink.IsRectEmpty()) << "the price shows in its move's colour";
    CClientDC dc(inner[i]);
    CFont* pOld = dc.SelectObject(&TIV_AFX_DATA::GetData().fontSmall);
    const int priceWidth = dc.GetTextExtent(shown[i]).cx;
    dc.SelectObject(pOld);
    EXPECT_LE(ink.left, cell.left + 4) << "the price starts at the cell's left";
    EXPECT_GE(ink.Width(), priceWidth) << "price, change and rate, not cut";
    EXPECT_LE(ink.right, cell.right);
  }
  const fs::path dir = start_ / "screenshots" / "ticker";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetSafeHwnd(), (dir / "ticker_toolbar.png").string()));
}

}  // namespace ticker_toolbar_frame_test
