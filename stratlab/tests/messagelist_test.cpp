// The message list of chart loads: nested loads, the order and bands of the rows, one line
// per message, one dialog per process, and its picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "chart_fixture.h"
#include "legacykit.h"
#include "stratlab/shell/messages/loadmsgdlg.h"
#include "platform/testing/capture.h"
#include "stratlab/shell/messagelist.h"

namespace charttests {
namespace {

// Drives pairs of SetLoadMsg and ResetLoadMsg with message boxes in between, then reads what was
// collected in the shared TIV_AFX_DATA and what the list dialog's grid shows. Messages wait in
// arLoadMessages while a load is open, and the outermost ResetLoadMsg moves them into the dialog.
// The count, the list and the dialog outlive a single test, so the fixture clears them; otherwise
// a load left open by one test would reach the next.
class MessageListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    data_.nLoadCount = 0;
    data_.arLoadMessages.RemoveAll();
  }
  void TearDown() override {
    if (CLoadMsgDlg* dialog = stratlab::GetLoadMsgDlg()) dialog->DestroyWindow();
    data_.nLoadCount = 0;
    data_.arLoadMessages.RemoveAll();
  }
  // A message box that asks nothing, as the chart's code shows it.
  static void Box(LPCSTR lpszText) { legacykit::ScreenMsgBox(5, 0, nullptr, MB_OK, lpszText); }
  static COLORREF Back(CLoadMsgDlg* dialog, LONG row) {
    CUGCell cell;
    dialog->GetGrid().GetCell(0, row, &cell);
    return cell.GetBackColor();
  }

  legacykit::TIV_AFX_DATA& data_ = legacykit::TIV_AFX_DATA::GetData();
};

TEST_F(MessageListTest, NestedLoadsShowTheirMessagesWhenTheOuterLoadEndsNewestOnTop) {
  stratlab::SetLoadMsg();
  Box("a");
  stratlab::SetLoadMsg();
  Box("b");
  stratlab::ResetLoadMsg();
  EXPECT_EQ(stratlab::GetLoadMsgDlg(), nullptr) << "the outer load still runs";
  // One load is still open here (two begun, one ended), so this box is collected along with a and
  // b.
  Box("c");
  EXPECT_EQ(data_.arLoadMessages.GetSize(), 3);
  stratlab::ResetLoadMsg();

  CLoadMsgDlg* dialog = stratlab::GetLoadMsgDlg();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_TRUE(dialog->GetExStyle() & WS_EX_TOPMOST);
  EXPECT_EQ(data_.arLoadMessages.GetSize(), 0) << "the collected list is emptied";
  EXPECT_EQ(data_.nLoadCount, 0);
  CMsgGrid& grid = dialog->GetGrid();
  ASSERT_EQ(grid.GetNumberRows(), 3);
  EXPECT_EQ(grid.GetRowText(0), "c");
  EXPECT_EQ(grid.GetRowText(1), "b");
  EXPECT_EQ(grid.GetRowText(2), "a");
  // The band follows the number of rows present when a row was added: a came at 0 rows and has the
  // band, b at 1 has not, c at 2 has it again.
  const COLORREF band = dialog->GetBandColor();
  EXPECT_EQ(Back(dialog, 0), band);
  EXPECT_NE(Back(dialog, 1), band);
  EXPECT_EQ(Back(dialog, 2), band);
  CString title;
  dialog->GetWindowText(title);
  EXPECT_EQ(title, "메시지 확인");
  EXPECT_FALSE(dialog->GetDlgItem(9600)->IsWindowVisible());

  platform::test::PumpMessages();
  dialog->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const std::filesystem::path dir = SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(dialog->GetSafeHwnd(), (dir / "messagelist.png").string()));
}

TEST_F(MessageListTest, LaterLoadsAddToTheOpenDialogAndClosingLetsTheNextLoadOpenANewOne) {
  stratlab::SetLoadMsg();
  Box("first line\r\nsecond line\n");
  stratlab::ResetLoadMsg();
  CLoadMsgDlg* dialog = stratlab::GetLoadMsgDlg();
  ASSERT_NE(dialog, nullptr);
  // The line breaks are dropped with nothing put in their place, so the two lines join into one
  // row.
  EXPECT_EQ(dialog->GetGrid().GetRowText(0), "first linesecond line");

  stratlab::SetLoadMsg();
  stratlab::ResetLoadMsg();  // nothing collected: nothing changes
  stratlab::SetLoadMsg();
  Box("again");
  stratlab::ResetLoadMsg();
  ASSERT_EQ(stratlab::GetLoadMsgDlg(), dialog) << "one dialog per process";
  ASSERT_EQ(dialog->GetGrid().GetNumberRows(), 2);
  EXPECT_EQ(dialog->GetGrid().GetRowText(0), "again");
  EXPECT_NE(Back(dialog, 0), dialog->GetBandColor()) << "one row was there before";

  // Presses OK by message; the pump then handles whatever closing has posted before the pointer is
  // read.
  dialog->SendMessage(WM_COMMAND, IDOK, 0);
  platform::test::PumpMessages();
  EXPECT_EQ(stratlab::GetLoadMsgDlg(), nullptr) << "closing clears the process's pointer";

  stratlab::SetLoadMsg();
  Box("next");
  stratlab::ResetLoadMsg();
  ASSERT_NE(stratlab::GetLoadMsgDlg(), nullptr);
  ASSERT_EQ(stratlab::GetLoadMsgDlg()->GetGrid().GetNumberRows(), 1);
  EXPECT_EQ(stratlab::GetLoadMsgDlg()->GetGrid().GetRowText(0), "next");
}

TEST_F(MessageListTest, AnEndWithoutABeginningNeitherCountsBelowZeroNorShowsAnything) {
  stratlab::ResetLoadMsg();
  EXPECT_EQ(data_.nLoadCount, 0);
  // Had the stray end left the count at -1, this would raise it only to 0 and the box below would
  // find no open load.
  stratlab::SetLoadMsg();
  Box("kept");
  // The load is still open when the test ends; TearDown sets the count back to 0.
  EXPECT_EQ(data_.arLoadMessages.GetSize(), 1) << "the next load still collects";
}

}  // namespace
}  // namespace charttests
