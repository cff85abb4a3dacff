// The ticker control: lines and cells from Ticker_Base.ini, the layout of lines, cells and
// buttons, the button images by skin and blink state, the blinks and the buttons' requests.
#include <gtest/gtest.h>

#include <strings.h>

#include <filesystem>
#include <string>

#include "bars/ticker/dock_ticker.h"
#include "bars/ticker/ticker_bars.h"
#include "bars/ticker/ticker_fixture.h"
#include "basekit/kitdata.h"
#include "core/protocol/window_messages.h"
#include "platform/testing/display.h"
#include "widgetplus/buttons.h"

namespace {

using tickertest::TickerTest;

class DockTickerTest : public TickerTest {
 protected:
  void SetUp() override {
    TickerTest::SetUp();
    host_.CreateEx(0, nullptr, "ticker host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1200, 60, nullptr,
                   nullptr, nullptr);
  }
  void TearDown() override {
    ticker_.reset();
    host_.DestroyWindow();
    TickerTest::TearDown();
  }
  CDockTicker* Make(int width = 1000) {
    ticker_ = std::make_unique<CDockTicker>();
    EXPECT_TRUE(ticker_->Create(&host_, CRect(0, 0, width, ticker::GetTickerHeight())));
    ticker_->MoveWindow(0, 0, width, ticker::GetTickerHeight());
    return ticker_.get();
  }
  static CRect ChildRect(CWnd* pParent, CWnd* pChild) {
    CRect rc;
    pChild->GetWindowRect(&rc);
    pParent->ScreenToClient(&rc);
    return rc;
  }

  CWnd host_;
  std::unique_ptr<CDockTicker> ticker_;
};

// True when the program folder has SysFiles/user in any letter case.
bool HasUserFolder(const std::string& root) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const auto& sys : fs::directory_iterator(root, ec)) {
    if (!sys.is_directory() || strcasecmp(sys.path().filename().c_str(), "SysFiles") != 0) continue;
    for (const auto& sub : fs::directory_iterator(sys.path(), ec))
      if (sub.is_directory() && strcasecmp(sub.path().filename().c_str(), "user") == 0) return true;
  }
  return false;
}

TEST_F(DockTickerTest, WithoutTheBaseFileTwoLinesOfFourPlainCells) {
  std::filesystem::remove_all(folder_->File("SysFiles"));
  ASSERT_FALSE(HasUserFolder(folder_->Path()));
  CDockTicker* p = Make();
  EXPECT_EQ(ticker::GetTickerLineCount(), 2);
  EXPECT_EQ(ticker::GetTickerHeight(), 42);
  ASSERT_EQ(p->GetLineCount(), 2);
  for (int l = 0; l < 2; ++l) {
    CDockTickerSubWnd* pLine = p->GetLine(l);
    EXPECT_EQ(pLine->GetDlgCtrlID(), static_cast<int>(ticker::kFirstLineID) + l);
    EXPECT_EQ(pLine->GetOrdinal(), l + 1);
    ASSERT_EQ(pLine->GetCellCount(), 4);
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(pLine->GetCell(c)->GetKind(), 1);
      EXPECT_EQ(pLine->GetCell(c)->GetNumber(), l * 10 + c);
      EXPECT_FALSE(pLine->GetCell(c)->GetBar(0)->IsKindOf(RUNTIME_CLASS(CInterestBarParent)));
    }
    EXPECT_EQ(ChildRect(p, pLine), CRect(5, 2 + 20 * l, 5 + 1000 - 114, 2 + 20 * l + 18));
  }
  EXPECT_TRUE(HasUserFolder(folder_->Path())) << "the folder of the missing file is made";
}

TEST_F(DockTickerTest, OneLineGivesTheSecondWindowAndTheSmallButtons) {
  WriteUser("Ticker_Base.ini", "[Line_0]\nLine_Check=0\n[Line_1]\nLine_Check=1\nLine_ShowBtn=3\n");
  CDockTicker* p = Make(1000);
  EXPECT_EQ(ticker::GetTickerHeight(), 22);
  ASSERT_EQ(p->GetLineCount(), 1);
  EXPECT_EQ(p->GetLine(0)->GetDlgCtrlID(), 9024);
  EXPECT_EQ(p->GetLine(0)->GetLine(), 1);
  EXPECT_EQ(p->GetLine(0)->GetOrdinal(), 1);
  EXPECT_EQ(ChildRect(p, p->GetLine(0)).top, 2);
  // Variant 0 is placed, variant 1 put away.
  const int lefts[4] = {1000 - 106, 1000 - 80, 1000 - 54, 1000 - 28};
  for (int b = 0; b < 4; ++b) {
    EXPECT_EQ(ChildRect(p, p->GetButton(b, 0)), CRect(lefts[b], 2, lefts[b] + 24, 20)) << b;
    EXPECT_TRUE(ChildRect(p, p->GetButton(b, 1)).IsRectEmpty()) << b;
  }
  // 886 px over 3 cells: 295, 295 and the remainder 296.
  CDockTickerSubWnd* pLine = p->GetLine(0);
  ASSERT_EQ(pLine->GetCellCount(), 3);
  EXPECT_EQ(ChildRect(pLine, pLine->GetCell(0)), CRect(0, 0, 295, 18));
  EXPECT_EQ(ChildRect(pLine, pLine->GetCell(1)), CRect(295, 0, 590, 18));
  EXPECT_EQ(ChildRect(pLine, pLine->GetCell(2)), CRect(590, 0, 886, 18));
  EXPECT_EQ(pLine->GetCell(2)->m_nBorderFlags, 3);
  EXPECT_EQ(pLine->GetCell(0)->m_nBorderFlags, 2);
}

TEST_F(DockTickerTest, CellCountsAreBoundedAndKindsRead) {
  WriteUser("Ticker_Base.ini",
            "[Line_0]\nLine_ShowBtn=1000\n[0_02]\nTICKER_ShowGubun=0\n[Line_1]\nLine_ShowBtn=-3\n");
  CDockTicker* p = Make();
  ASSERT_EQ(p->GetLineCount(), 2);
  EXPECT_EQ(p->GetLine(0)->GetCellCount(), 8) << "a hand-edited count reads as 8";
  EXPECT_EQ(p->GetLine(1)->GetCellCount(), 0);
  EXPECT_EQ(p->GetLine(0)->GetCell(2)->GetKind(), 0);
  EXPECT_TRUE(p->GetLine(0)->GetCell(2)->GetBar(0)->IsKindOf(RUNTIME_CLASS(CInterestBarParent)));
}

// A base file without its line sections cannot be read, and one holding a value out of its
// bounds is damaged: the factory copy's lines are shown and the program log names the file
// (and the damaged key) once; the user's file is left as it was.
TEST_F(DockTickerTest, AnUnreadableOrDamagedBaseFileFallsBackToTheFactoryCopy) {
  folder_->Write("SysFiles/default/Ticker_Base.ini", "[Line_0]\nLine_Check=1\nLine_ShowBtn=3\n[Line_1]\nLine_Check=0\n");
  const std::string line1 = "[Line_1]\nLine_Check=1\nLine_ShowBtn=2\n";
  struct Case {
    const char* what;
    std::string user;
    int lines, cells;   // lines shown, cells of the first
    const char* key;    // named by the log line; nullptr for an unreadable file or none
    size_t logs;
  } const cases[] = {
      {"random bytes", std::string("\x8f\x01garbage\xff\x00 no sections", 26), 1, 3, nullptr, 1},
      {"an absurd cell count", "[Line_0]\nLine_Check=1\nLine_ShowBtn=2147483647\n" + line1, 1, 3, "Line_ShowBtn", 1},
      {"a negative cell count", "[Line_0]\nLine_Check=1\nLine_ShowBtn=-4\n" + line1, 1, 3, "Line_ShowBtn", 1},
      {"a line switch of 7", "[Line_0]\nLine_Check=7\n" + line1, 1, 3, "Line_Check", 1},
      {"a cell kind of text", "[Line_0]\nLine_ShowBtn=2\n[0_01]\nTICKER_ShowGubun=\xff\xfe\n" + line1, 1, 3,
       "TICKER_ShowGubun", 1},
      {"cut short in a value", "[Line_0]\nLine_Check=1\nLine_ShowBtn=", 1, 3, "Line_ShowBtn", 1},
      {"readable", "[Line_0]\nLine_Check=1\nLine_ShowBtn=5\n" + line1, 2, 5, nullptr, 0},
  };
  for (const Case& c : cases) {
    main_.logs.clear();
    ticker_.reset();
    WriteUser("Ticker_Base.ini", c.user);
    ticker::CountTickerLines();
    CDockTicker* p = Make();
    ASSERT_EQ(p->GetLineCount(), c.lines) << c.what;
    EXPECT_EQ(p->GetLine(0)->GetCellCount(), c.cells) << c.what;
    ASSERT_EQ(main_.logs.size(), c.logs) << c.what;
    if (c.logs > 0) {
      EXPECT_NE(main_.logs[0].find("Ticker_Base.ini"), std::string::npos) << main_.logs[0];
    }
    if (c.key != nullptr) {
      EXPECT_NE(main_.logs[0].find(c.key), std::string::npos) << c.what << ": " << main_.logs[0];
    }
    EXPECT_EQ(folder_->Read("SysFiles/user/Ticker_Base.ini"), c.user) << c.what;
  }
}

TEST_F(DockTickerTest, ButtonImagesFollowSkinAndBlink) {
  TIV_AFX_DATA::GetData().nSkinIndex = 3;
  CDockTicker* p = Make();
  EXPECT_EQ(p->GetButtonImage(CDockTicker::kSettings), 1042u);
  EXPECT_EQ(p->GetButtonImage(CDockTicker::kNotice), 1043u);
  EXPECT_EQ(p->GetButton(CDockTicker::kNotice, 1)->GetCurrentBitmapID(), 1043);
  p->SetNoticeBlink(250, 1);
  EXPECT_EQ(p->GetButtonImage(CDockTicker::kNotice), 1209u);
  EXPECT_EQ(p->GetButton(CDockTicker::kNotice, 1)->GetCurrentBitmapID(), 1209);
  TIV_AFX_DATA::GetData().nSkinIndex = 0;
  p->SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);
  EXPECT_EQ(p->GetButtonImage(CDockTicker::kSettings), 724u);
  EXPECT_EQ(p->GetButtonImage(CDockTicker::kNotice), 772u);
}

TEST_F(DockTickerTest, NoticeBlinkRunsSixteenStepsAndRestarts) {
  CDockTicker* p = Make();
  p->SetNoticeBlink(250, 1);
  for (int i = 0; i < 10; ++i) p->SendMessage(WM_TIMER, ticker::kNoticeBlinkTimer, 0);
  EXPECT_EQ(p->GetNoticeSteps(), 10);
  p->SetNoticeBlink(250, 1);  // a second start restarts the count
  EXPECT_EQ(p->GetNoticeSteps(), 0);
  int lit = 0;
  for (int i = 0; i < 15; ++i) {
    p->SendMessage(WM_TIMER, ticker::kNoticeBlinkTimer, 0);
    lit += p->IsNoticeLit();
  }
  EXPECT_EQ(p->GetNoticeSteps(), 15) << "still blinking after 15 steps";
  p->SendMessage(WM_TIMER, ticker::kNoticeBlinkTimer, 0);
  EXPECT_EQ(p->GetNoticeSteps(), 0) << "the 16th step ends it";
  EXPECT_FALSE(p->IsNoticeLit()) << "and it ends plain";
  EXPECT_EQ(lit, 7);
}

TEST_F(DockTickerTest, ButtonsSendTheirRequests) {
  CDockTicker* p = Make();
  main_.reloginLit = [p] { return p->IsReloginLit() != 0; };
  p->SetReloginBlink(400, 1);
  ASSERT_TRUE(p->IsReloginLit());
  p->SendMessage(WM_COMMAND, MAKEWPARAM(3453, BN_CLICKED), 0);
  ASSERT_EQ(main_.frameRequests.size(), 1u);
  EXPECT_EQ(main_.frameRequests[0].nCode, 1034);
  EXPECT_EQ(main_.frameRequests[0].detail, (std::vector<BYTE>{1, 1, 0, 0, 0}));
  EXPECT_FALSE(main_.frameRequests[0].reloginLitAtRequest) << "the blink stops before the request";
  p->SendMessage(WM_COMMAND, MAKEWPARAM(3442, BN_CLICKED), 0);
  ASSERT_EQ(main_.frameRequests.size(), 2u);
  EXPECT_EQ(main_.frameRequests[1].detail, (std::vector<BYTE>{1, 0, 0, 0, 0}));
  p->SendMessage(WM_COMMAND, MAKEWPARAM(3433, BN_CLICKED), 0);
  p->SendMessage(WM_COMMAND, MAKEWPARAM(3422, BN_CLICKED), 0);
  platform::test::PumpMessages();
  EXPECT_EQ(main_.posted, (std::vector<std::pair<UINT, WPARAM>>{{WM_TIV_SHOW_TRADE_NOTIFY_VIEW, 0},
                                                               {WM_TIV_OPEN_SETTINGS_PAGE5, 0}}));
}

TEST_F(DockTickerTest, RestartStartsTheReloginBlinkOnlyOnAnswerOne) {
  CDockTicker* p = Make();
  for (LRESULT answer : {0, 2, 1}) {
    main_.nReconnectAnswer = answer;
    p->RestartBars();
    EXPECT_EQ(p->IsReloginLit() != 0, answer == 1) << answer;
  }
}

}  // namespace
