// The ticker page: the lines from Ticker_Base.ini and back, cell selection by real clicks
// with the store of the cell left, the line controls, opening for one cell, the reset from
// the factory copy and the real ticker reloading after Apply.
#include <filesystem>
#include <string>

#include "bars/frame_bars.h"
#include "bars/settings/pages/pages_fixture.h"
#include "bars/settings/pages/ticker_page.h"
#include "bars/ticker/dock_ticker.h"
#include "bars/ticker/ticker_settings.h"
#include "basekit/profile.h"
#include "core/protocol/window_messages.h"
#include "platform/testing/display.h"
#include "support/realtime_fixture.h"

namespace ticker_page_test {

namespace fs = std::filesystem;

// The page is created by Open and not by SetUp, because it reads the ini files when it opens and a
// test has to write them before that. Top and Cell reach into the page, so they can be used only
// between Open and the reset of page_.
class TickerPageTest : public pagetest::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    if (HasFatalFailure()) return;
    rttest::LoadDemoSymbols(folder_->Path());
  }
  void TearDown() override {
    // The page is destroyed while its parent, the host window, still exists; PageTest::TearDown
    // destroys the host.
    page_.reset();
    PageTest::TearDown();
    rttest::UnloadSymbols();
  }
  void Open() {
    page_ = std::make_unique<CSetupTicker>();
    ASSERT_TRUE(page_->Create(PageRect(), host_.get(), 457));
    platform::test::PumpMessages();
  }
  CSetupTickerTopWnd& Top() { return page_->Top(); }
  CSetupTickerInterest& Cell() { return page_->Tabs().CellPage(); }
  // Clicks the middle of a control and then an empty spot of the host. That spot is x = 480 + 10,
  // inside the 20 pixels by which the host is wider than the page.
  void Click(CWnd& wnd) {
    CRect rc;
    wnd.GetClientRect(rc);
    ClickAt(&wnd, rc.CenterPoint());
    // Far away, so that the next click is no double click.
    ClickAt(host_.get(), CPoint(PageRect().right + 10, 2));
  }
  // One character for each button, line after line, so cell p of line l is at l * kTickerCells +
  // p. The whole string shows at once that exactly one button is pushed, on either line.
  std::string Pushed() {
    std::string out;
    for (int i = 0; i < kTickerLines * kTickerCells; ++i) out += Top().Cell(i).IsPushed() ? '1' : '0';
    return out;
  }
  // The default -99 is a value the page does not write in these tests, so getting it back means
  // that the key is missing.
  static int BaseInt(const char* section, const char* key) {
    CProfile p(ticker::SettingFilePath(ticker::kBaseFile), section);
    return p.GetProfileIntA(key, -99);
  }
  static int CellInt(int nCell, const char* key) {
    CProfile p(ticker::SettingFilePath(ticker::kInterestFile), ticker::CellSection(nCell));
    return p.GetProfileIntA(key, -99);
  }
  std::unique_ptr<CSetupTicker> page_;
};

TEST_F(TickerPageTest, WithoutFilesEveryCellIsAWatchListCell) {
  Open();
  for (int l = 0; l < kTickerLines; ++l) {
    EXPECT_EQ(Top().Line(l).nOn, 1);
    EXPECT_EQ(Top().Line(l).nShown, 4);
    EXPECT_EQ(Top().LineCheck(l).GetCheck(), BST_CHECKED);
  }
  CString caption;
  // Button 9 is the second cell of the second line, because buttons are counted through with eight
  // to a line.
  Top().Cell(9).GetWindowText(caption);
  EXPECT_EQ(caption, CString("自选股"));
  EXPECT_EQ(Pushed(), "1000000000000000");
  CString tab;
  TCITEM item{TCIF_TEXT};
  char text[32] = {};
  item.pszText = text;
  item.cchTextMax = sizeof text;
  page_->Tabs().Tab().GetItem(0, &item);
  EXPECT_EQ(CString(text), CString("自选股"));
  ASSERT_TRUE(page_->SaveSettings());
  for (int l = 0; l < kTickerLines; ++l) {
    EXPECT_EQ(BaseInt(ticker::LineSection(l), "Line_Check"), 1);
    EXPECT_EQ(BaseInt(ticker::LineSection(l), "Line_ShowBtn"), 4);
    // Sections are numbered by tens and not by eights: the second line's cells are 10 to 17, while
    // their buttons are 8 to 15.
    for (int p = 0; p < kTickerCells; ++p) EXPECT_EQ(BaseInt(ticker::CellSection(l * 10 + p), "TICKER_ShowGubun"), 0);
  }
  EXPECT_EQ(CellInt(0, "INTEREST_Info"), 15) << "the current cell is stored too";
  Shot(host_->GetSafeHwnd(), "ticker_page");
}

TEST_F(TickerPageTest, LinesFromTheFileAndBack) {
  // Values outside the range are part of the input: the number of shown cells is kept within 1 to
  // 8, so 0 becomes 1 and 12 becomes 8. Kind 7 is replaced by 0 on saving, while kind 3 has no
  // caption but is kept.
  folder_->Write("SysFiles/user/Ticker_Base.ini",
                 "[Line_0]\r\nLine_Check=1\r\nLine_ShowBtn=0\r\n[Line_1]\r\nLine_Check=0\r\nLine_ShowBtn=12\r\n"
                 "[0_01]\r\nTICKER_ShowGubun=7\r\n[0_02]\r\nTICKER_ShowGubun=3\r\n");
  Open();
  EXPECT_EQ(Top().Line(0).nShown, 1) << "0 cells would divide by zero";
  EXPECT_EQ(Top().Line(1).nShown, 8);
  EXPECT_EQ(Top().LineCheck(1).GetCheck(), BST_UNCHECKED);
  CString caption;
  Top().Cell(2).GetWindowText(caption);
  EXPECT_EQ(caption, CString("")) << "kind 3 has no name";
  CRect rc;
  Top().Cell(1).GetWindowRect(rc);
  EXPECT_TRUE(rc.IsRectEmpty()) << "a cell beyond the shown ones is put away";
  ASSERT_TRUE(page_->SaveSettings());
  EXPECT_EQ(BaseInt("0_01", "TICKER_ShowGubun"), 0) << "kind 7 is written as 0";
  EXPECT_EQ(BaseInt("0_02", "TICKER_ShowGubun"), 3);
  // Saving corrects the kind in memory too, so the page and the file agree afterwards.
  EXPECT_EQ(Top().GetKind(1), 0);
  EXPECT_EQ(BaseInt("Line_0", "Line_ShowBtn"), 1);
  EXPECT_EQ(BaseInt("Line_1", "Line_Check"), 0);
}

TEST_F(TickerPageTest, CellsShareTheWidthLessTheLineControls) {
  folder_->Write("SysFiles/user/Ticker_Base.ini", "[Line_0]\r\nLine_ShowBtn=3\r\n");
  // A line window of its own with a fixed width of 300, so that the expected pixels do not depend
  // on the size of the page.
  CSetupTickerTopWnd top;
  ASSERT_TRUE(top.Create(nullptr, CRect(0, 0, 300, 60), host_.get(), 1));
  top.LoadLayout(ticker::kCopyUser);
  // The cells start at 89 and are 53 wide: 89 + 53 = 142 and 142 + 53 = 195. The last one ends at
  // 248, which leaves 52 of the 300 pixels for the line's controls.
  const int lefts[3] = {89, 142, 195};
  for (int p = 0; p < 3; ++p) {
    CRect rc;
    top.Cell(p).GetWindowRect(rc);
    top.ScreenToClient(rc);
    EXPECT_EQ(rc, CRect(lefts[p], 1, lefts[p] + 53, 25)) << p;
  }
  CRect plus;
  // The id offset 1 picks the second line's button. Its left edge is 89 + 160 + 6 = 255, counted
  // with eight cells of 20 pixels, and loading the layout has not moved it.
  top.GetDlgItem(kTickerPlus + 1)->GetWindowRect(plus);
  top.ScreenToClient(plus);
  EXPECT_EQ(plus, CRect(89 + 8 * 20 + 6, 26, 89 + 8 * 20 + 21, 50)) << "placed for eight cells at creation";
  top.DestroyWindow();
}

TEST_F(TickerPageTest, ClicksSelectCellsAndStoreTheCellLeft) {
  folder_->Write("SysFiles/user/Ticker_Interest.ini",
                 "[0_00]\r\nINTEREST_Info=15\r\nINTEREST_Time=5\r\n[0_01]\r\nINTEREST_Info=1022\r\nINTEREST_Time=8\r\n");
  Open();
  const std::string before = folder_->Read("SysFiles/user/Ticker_Interest.ini");
  // Changes the control without a click, so the page holds an unsaved change: 15 without bit 1 is
  // 13. The value tells below whether the cell was stored, reloaded or left alone.
  Cell().CheckDlgButton(kTickerCellFirstField + 1, BST_UNCHECKED);
  Click(Top().Cell(0));
  EXPECT_EQ(Pushed(), "1000000000000000") << "the selected cell stays pushed";
  EXPECT_EQ(folder_->Read("SysFiles/user/Ticker_Interest.ini"), before) << "and nothing is stored";
  EXPECT_EQ(Cell().IsDlgButtonChecked(kTickerCellFirstField + 1), BST_UNCHECKED) << "nor reloaded";

  Click(Top().Cell(1));
  EXPECT_EQ(Pushed(), "0100000000000000");
  EXPECT_EQ(page_->GetCurrentCell(), 1);
  EXPECT_EQ(CellInt(0, "INTEREST_Info"), 13) << "the cell left keeps what it showed";
  EXPECT_EQ(CellInt(0, "INTEREST_Time"), 5);
  CString time;
  Cell().GetDlgItemText(kTickerCellTimeEdit, time);
  EXPECT_EQ(time, CString("8")) << "the clicked cell shows its own";
  EXPECT_EQ(Cell().IsDlgButtonChecked(kTickerCellFirstField), BST_UNCHECKED);

  // Button 8 + 2 = 10 is the third one of the second line, which is cell 12. Leaving cell 1
  // without a change writes back the 1022 it was loaded with.
  Click(Top().Cell(kTickerCells + 2));
  EXPECT_EQ(page_->GetCurrentCell(), 12);
  EXPECT_EQ(CellInt(1, "INTEREST_Info"), 1022);
}

TEST_F(TickerPageTest, LineControls) {
  Open();
  // "+" at 8 and "-" at 1 change nothing.
  for (int i = 0; i < 6; ++i) Click(*Top().GetDlgItem(kTickerPlus));
  EXPECT_EQ(Top().Line(0).nShown, 8);
  for (int i = 0; i < 9; ++i) Click(*Top().GetDlgItem(kTickerMinus));
  EXPECT_EQ(Top().Line(0).nShown, 1);
  Click(*Top().GetDlgItem(kTickerPlus));
  EXPECT_EQ(Top().Line(0).nShown, 2);
  // One line always stays on.
  Click(Top().LineCheck(0));
  EXPECT_EQ(Top().Line(0).nOn, 0);
  Click(Top().LineCheck(1));
  EXPECT_EQ(Top().Line(1).nOn, 1);
  EXPECT_EQ(Top().LineCheck(1).GetCheck(), BST_CHECKED);
  Click(Top().LineCheck(0));
  Click(Top().LineCheck(1));
  EXPECT_EQ(Top().Line(1).nOn, 0);
  ASSERT_TRUE(page_->SaveSettings());
  EXPECT_EQ(BaseInt("Line_0", "Line_Check"), 1);
  EXPECT_EQ(BaseInt("Line_0", "Line_ShowBtn"), 2);
  EXPECT_EQ(BaseInt("Line_1", "Line_Check"), 0);
}

TEST_F(TickerPageTest, OpeningForOneCell) {
  folder_->Write("SysFiles/user/Ticker_Interest.ini", "[1_03]\r\nINTEREST_Time=7\r\n");
  Open();
  page_->SelectCell(13);
  EXPECT_EQ(Pushed(), "0000000000010000") << "button 11 and not cell 0's";
  EXPECT_EQ(Top().GetSelectedIndex(), 11);
  CString time;
  Cell().GetDlgItemText(kTickerCellTimeEdit, time);
  EXPECT_EQ(time, CString("7"));
  EXPECT_EQ(CellInt(0, "INTEREST_Time"), -99) << "the cell left is not stored";
  // A new page starts with cell 0 selected, so selecting cell 0 on it covers the case where the
  // old and the new button are the same.
  page_.reset();
  Open();
  page_->SelectCell(0);
  EXPECT_EQ(Pushed(), "1000000000000000") << "flipped twice";
  // Numbers that name no cell leave the selection alone: 8 and 19 have a place above 7, 25 has a
  // line above 1, and -1 is negative.
  for (int c : {8, 19, 25, -1}) {
    page_->SelectCell(c);
    EXPECT_EQ(page_->GetCurrentCell(), 0) << c;
  }
  EXPECT_EQ(Pushed(), "1000000000000000");
}

TEST_F(TickerPageTest, ResetWritesEveryCellFromTheFactoryCopyAtOnce) {
  // The factory copy gives only some keys. A key it lacks takes the built-in default and not the
  // user's value, so the user's time of 6 becomes 3 and the fields value 3 becomes 15.
  folder_->Write("SysFiles/default/Ticker_Interest.ini",
                 "[0_00]\r\nINTEREST_SelectJongmok=2\r\nINTEREST_ExchangeCode=SHFE\r\n[1_07]\r\nINTEREST_Time=9\r\n");
  folder_->Write("SysFiles/user/Ticker_Interest.ini", "[0_00]\r\nINTEREST_Time=6\r\n[0_05]\r\nINTEREST_Info=3\r\n");
  Open();
  ASSERT_TRUE(page_->ResetToDefault());
  EXPECT_EQ(CellInt(0, "INTEREST_SelectJongmok"), 2);
  EXPECT_EQ(CellInt(0, "INTEREST_Time"), 3);
  EXPECT_EQ(CellInt(5, "INTEREST_Info"), 15);
  EXPECT_EQ(CellInt(17, "INTEREST_Time"), 9);
  // The first file names only two of these cells, so the key in all five shows that cells without
  // a factory section are written too.
  for (int c : {0, 1, 7, 10, 17}) EXPECT_NE(CellInt(c, "INTEREST_Screen"), -99) << c;
  EXPECT_EQ(Cell().IsDlgButtonChecked(kTickerCellExchangeRadio), BST_CHECKED) << "the current cell as the default";
  EXPECT_EQ(BaseInt("Line_0", "Line_ShowBtn"), 4) << "the lines are saved as shown";
}

// A saved page and Apply: the main frame's ticker reloads with the new lines and cells.
TEST_F(TickerPageTest, ApplyReloadsTheRealTicker) {
  for (const char* f : {"Ticker_Base.ini", "Ticker_Interest.ini"})
    fs::copy_file(fs::path(TEST_SOURCE_DIR) / "../install/SysFiles/User" / f, fs::path("SysFiles/User") / f,
                  fs::copy_options::overwrite_existing);
  auto* pFrame = new termtest::NoGreeksFrame;
  Load(pFrame);
  CWnd* pOldMain = AfxGetApp()->m_pMainWnd;
  AfxGetApp()->m_pMainWnd = pFrame;
  // The frame covers x from 0 to 1200, and the host is moved to 1250 below, so that neither window
  // hides the other from injected clicks.
  pFrame->SetWindowPos(nullptr, 0, 0, 1200, 600, SWP_NOZORDER | SWP_SHOWWINDOW);
  pFrame->RecalcLayout();
  platform::test::PumpMessages();
  CDockTicker* pTicker = pFrame->GetTickerBar()->GetDockTicker();
  ASSERT_NE(pTicker, nullptr);
  ASSERT_EQ(pTicker->GetLineCount(), 1);
  ASSERT_EQ(pTicker->GetLine(0)->GetCellCount(), 3);

  // The page beside the frame, where the clicks reach it.
  host_->SetWindowPos(nullptr, 1250, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Open();
  // The installed files give one line with 3 cells. This click makes it 4, and the next one turns
  // on the second line, which shows up in the counts after Apply.
  Click(*Top().GetDlgItem(kTickerPlus));
  Click(Top().LineCheck(1));
  ASSERT_EQ(Top().Line(1).nOn, 1);
  ASSERT_TRUE(page_->SaveSettings());
  pFrame->SendMessage(WM_TIV_APPLY_SETTINGS, (WPARAM)&pFrame->m_SetupInfo, 0);
  platform::test::PumpMessages();
  // The ticker is fetched again because the reload may have replaced the object behind the old
  // pointer.
  pTicker = pFrame->GetTickerBar()->GetDockTicker();
  ASSERT_NE(pTicker, nullptr);
  ASSERT_EQ(pTicker->GetLineCount(), 2);
  EXPECT_EQ(pTicker->GetLine(0)->GetCellCount(), 4);
  EXPECT_EQ(pTicker->GetLine(1)->GetCellCount(), 4);
  page_.reset();
  AfxGetApp()->m_pMainWnd = pOldMain;
}

}  // namespace ticker_page_test
