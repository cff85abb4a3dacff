// The monitor screen: its panes, the reload from the report file, the saved layout, the
// manager's notices before and after the screen, and the screen links.
#include "monitor_fixture.h"

#include "basekit/convert.h"
#include "platform/afxext.h"

namespace {

using namespace monitortest;

class ScreenTest : public MonitorTest {};

// Writes a report file of nBytes: whole records of signal numbers from 10001, then a part.
void WriteBytes(size_t nBytes) {
  // The vector starts zeroed, so the part after the last whole record is zero bytes.
  std::vector<char> bytes(nBytes);
  for (size_t at = 0; at + sizeof(RISE_SIGNAL_INFO) <= nBytes; at += sizeof(RISE_SIGNAL_INFO)) {
    const RISE_SIGNAL_INFO r = Record(10001 + static_cast<int>(at / sizeof(RISE_SIGNAL_INFO)), 2, 1, 13);
    std::memcpy(bytes.data() + at, &r, sizeof r);
  }
  FILE* f = std::fopen("data/RSList.rpt", "wb");
  ASSERT_NE(nullptr, f);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

TEST_F(ScreenTest, TheReloadReadsWholeRecordsOnlyAndAMissingFileLeavesTheGrids) {
  CSystemMonitor* pScreen = OpenMonitor();
  ASSERT_NE(nullptr, pScreen);
  CSignalInfoWnd* pInfo = pScreen->GetInfoPane();
  CSignalOrderWnd* pOrders = pScreen->GetOrderPane();
  ASSERT_TRUE(pInfo && pOrders);
  // A record takes 600 bytes: 1199 is one record and 599 spare bytes, 599 is no record, and 1800
  // is exactly three.
  const struct {
    size_t bytes;
    LONG rows;
  } cases[] = {{1199, 1}, {599, 0}, {1800, 3}};
  for (const auto& c : cases) {
    WriteBytes(c.bytes);
    pScreen->SetSystemSignalInfo(kReloadBoth);
    EXPECT_EQ(c.rows, pInfo->m_SignalGrid.GetNumberRows()) << c.bytes;
    EXPECT_EQ(c.rows, pOrders->m_Grid.GetNumberRows()) << c.bytes;
  }
  // Newest on top, the account deciphered.
  EXPECT_EQ("10003", std::to_string(pOrders->m_Grid.GetParamPoint(0, 0)));
  DeleteFile("data/RSList.rpt");
  // With no file to read, the reload keeps the three rows of the last case instead of clearing the
  // grid.
  pScreen->SetSystemSignalInfo(kReloadBoth);
  EXPECT_EQ(3, pInfo->m_SignalGrid.GetNumberRows());
}

TEST_F(ScreenTest, AReportOfAnotherProgramShowsEmptyTextsForUnknownCodes) {
  // Type 77, status 99, order kind 9 and mode 7 are outside the known codes; the list must show
  // empty texts for them and the order grid a dash for the status.
  RISE_SIGNAL_INFO r = Record(10001, 2, 77, 99);
  r.OrderKind = 9;
  r.OrderMode = 7;
  std::memset(r.SymbolName, 'A', sizeof r.SymbolName);  // no terminator within the field
  r.Detail.CodeTableRef = 0xFFFFFF;
  WriteReport({r});
  CSystemMonitor* pScreen = OpenMonitor();
  CSystemSignalGrid& grid = pScreen->GetInfoPane()->m_SignalGrid;
  ASSERT_EQ(1, grid.GetNumberRows());
  // Reading has to stop at the field's 52 bytes, since no terminator ends the name.
  EXPECT_EQ(std::string(52, 'A'), Cell(grid, 0, 0));
  EXPECT_EQ("", Cell(grid, 1, 0));
  EXPECT_EQ("", Cell(grid, 2, 0));
  EXPECT_EQ("", Cell(grid, 3, 0));
  // A code reference that matches no table entry becomes 0 in the row's parameter.
  EXPECT_EQ(0, grid.GetParamPoint(0, 0));
  EXPECT_EQ("-", Cell(pScreen->GetOrderPane()->m_Grid, 17, 0));
}

// Stores the layout, or loads one, through a memory file.
void StoreLayout(CSystemMonitor* pScreen, CMemFile& file) {
  CArchive ar(&file, CArchive::store);
  pScreen->Serialize(ar);
  // Closing flushes the archive's buffer into the memory file; without it the length and bytes
  // read next could be short.
  ar.Close();
}

TEST_F(ScreenTest, TheLayoutKeepsTheTabsAndTheUpperHeightAndAnOldOneKeepsTheDefault) {
  CSystemMonitor* pScreen = OpenMonitor();
  pScreen->GetInfoPane()->SelectTab(2);
  pScreen->GetOrderPane()->SetSelectedTab(1);
  pScreen->GetSplitter().SetRowInfo(0, 260, 0);
  // SetRowInfo just records the height; the splitter applies it on the recalculation.
  pScreen->GetSplitter().RecalcLayout();
  CMemFile file;
  StoreLayout(pScreen, file);
  const ULONGLONG nSize = file.GetLength();
  std::vector<int32_t> head(5);
  file.SeekToBegin();
  file.Read(head.data(), 20);
  // The layout begins with five 32-bit values: the second is the minor version, the third and
  // fourth are the selected tabs of the info and order panes, and the fifth is the upper height.
  EXPECT_EQ((std::vector<int32_t>{1, 1, 2, 1, 260}), head);

  // Loads into a new screen, so the values checked below can come only from the file.
  CSystemMonitor* pOther = OpenMonitor();
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    pOther->Serialize(ar);
  }
  EXPECT_EQ(2, pOther->GetInfoPane()->GetSelectedTab());
  EXPECT_EQ(1, pOther->GetOrderPane()->GetSelectedTab());
  int nHeight = 0, nMin = 0;
  pOther->GetSplitter().GetRowInfo(0, nHeight, nMin);
  EXPECT_EQ(260, nHeight);

  // Minor version 0: no height; the base data follow the tabs at once.
  CMemFile old;
  {
    std::vector<char> bytes(static_cast<size_t>(nSize));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(nSize));
    const int32_t minor = 0;
    std::memcpy(bytes.data() + 4, &minor, 4);
    // Bytes 16 to 19 are the fifth value, the height. Cutting them out and setting the minor
    // version at byte 4 to 0 gives the older form, in which the reader must not expect a height.
    bytes.erase(bytes.begin() + 16, bytes.begin() + 20);
    old.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  }
  CSystemMonitor* pThird = OpenMonitor();
  old.SeekToBegin();
  {
    CArchive ar(&old, CArchive::load);
    pThird->Serialize(ar);
  }
  pThird->GetSplitter().GetRowInfo(0, nHeight, nMin);
  // 200 is the height of a screen whose layout names none. The tabs are still restored, which
  // shows that the reader stayed in step with the shorter data.
  EXPECT_EQ(200, nHeight);
  EXPECT_EQ(2, pThird->GetInfoPane()->GetSelectedTab());
}

TEST_F(ScreenTest, WithoutAManagerModifyNoticesAreDroppedAndTheFileIsStillRead) {
  WriteReport({Record(10001, 2, 1, 13)});
  CSystemMonitor* pScreen = OpenMonitor();
  // No MakeManager call was made, so the screen has no arrays to look an index up in, and the
  // three notices below must return without touching a row.
  EXPECT_EQ(nullptr, pScreen->GetSystemInfoArray());
  EXPECT_EQ(nullptr, pScreen->GetRiseSignalArray());
  pScreen->OnSystemModify(0, 0);
  pScreen->OnSystemDelete(0, 0);
  pScreen->OnSystemPositionString(0, 0);
  EXPECT_EQ(0, pScreen->GetInfoPane()->m_StrategyGrid.GetNumberRows());
  EXPECT_EQ(1, pScreen->GetInfoPane()->m_SignalGrid.GetNumberRows());
}

TEST_F(ScreenTest, AnOrderMessageShowsTheBytesItsLengthNames) {
  CSystemMonitor* pScreen = OpenMonitor();
  const char text[] = "order sent\r\n to the exchange";
  pScreen->OnAddOrderMsg(reinterpret_cast<WPARAM>(text), 10);
  // The second parameter is the length in bytes. Ten bytes end at "sent"; the full length takes in
  // the line break, which the grid drops so that the message stays on one row. The newer message
  // is on top.
  pScreen->OnAddOrderMsg(reinterpret_cast<WPARAM>(text), sizeof text - 1);
  COrderMsgGrid& grid = pScreen->GetInfoPane()->m_OrderMsgGrid;
  ASSERT_EQ(2, grid.GetNumberRows());
  EXPECT_EQ("order sent to the exchange", Cell(grid, 0, 0));
  EXPECT_EQ("order sent", Cell(grid, 0, 1));
}

TEST_F(ScreenTest, NoNoticeReachesAClosedScreenAndTwoScreensShowTheSameAccount) {
  MakeManager();
  CSystemMonitor* pFirst = OpenMonitor();
  CSystemMonitor* pSecond = OpenMonitor();
  CSystemMonitor* pClosed = OpenMonitor();
  // Closed while the manager lives on, so a notice sent later would reach a deleted screen if the
  // manager still had it listed.
  CloseMonitor(pClosed);
  // A live signal as the manager hands it over: the file's image, account enciphered.
  RISE_SIGNAL_INFO image = Record(10001, 2, 1, 4, "demo01");
  const RISE_SIGNAL_INFO before = image;
  pFirst->OnSystemRiseSignalInfo(reinterpret_cast<WPARAM>(&image), 0);
  pSecond->OnSystemRiseSignalInfo(reinterpret_cast<WPARAM>(&image), 0);
  // Both screens get the same image, so neither may decipher the account in place: the second
  // would then decipher text that is already plain.
  EXPECT_EQ(0, std::memcmp(&before, &image, sizeof image));
  EXPECT_EQ(Cell(pFirst->GetOrderPane()->m_Grid, 2, 0), Cell(pSecond->GetOrderPane()->m_Grid, 2, 0));
  CString dashed = "demo01";
  InsertDash(dashed);
  EXPECT_EQ(std::string(dashed.GetString()), Cell(pFirst->GetOrderPane()->m_Grid, 2, 0));
  // The manager's notices reach the two open screens only.
  man_->OnAddSigOrderMsg("filled", 6);
  EXPECT_EQ("filled", Cell(pFirst->GetInfoPane()->m_OrderMsgGrid, 0, 0));
  EXPECT_EQ("filled", Cell(pSecond->GetInfoPane()->m_OrderMsgGrid, 0, 0));
}

TEST_F(ScreenTest, AStrategyNoticeOutsideTheArrayIsDropped) {
  MakeManager();
  CSystemMonitor* pScreen = OpenMonitor();
  // The handle is a made-up value that merely tells the strategy apart; no window stands behind
  // it.
  Strategy s(&chart_, reinterpret_cast<HWND>(0x1001), "breakout", "demo01", 1);
  man_->SetSystemApplyInfo(&s.info);
  ASSERT_EQ(1, pScreen->GetInfoPane()->m_StrategyGrid.GetNumberRows());
  // With one strategy the sole valid index is 0. The notices try 5, then 1, which is just past the
  // end, and then a negative index.
  pScreen->OnSystemDelete(5, 0);
  pScreen->OnSystemModify(1, 0);
  pScreen->OnSystemPositionString(-2, 0);
  EXPECT_EQ(1, pScreen->GetInfoPane()->m_StrategyGrid.GetNumberRows());
}

TEST_F(ScreenTest, TheLinkRecordTakesTheRightClickedRowOnceAndNothingWithoutAControl) {
  MakeManager();
  CSystemMonitor* pScreen = OpenMonitor();
  Strategy s(&chart_, reinterpret_cast<HWND>(0x1001), "breakout", "demo-01", 1);
  man_->SetSystemApplyInfo(&s.info);
  CSystemKindGrid& grid = pScreen->GetInfoPane()->m_StrategyGrid;
  char link[160] = {};
  EXPECT_EQ(0, pScreen->GetScreenLinkInfo(link, nullptr));
  // Stands in for the right click that normally sets the row.
  grid.m_nRClickedRow = 0;
  ASSERT_EQ(1, pScreen->GetScreenLinkInfo(link, grid.GetSafeHwnd()));
  uint32_t flags = 0;
  std::memcpy(&flags, link + 4, 4);
  // 3 marks a link with account and symbol, where the signal list's symbol link gives 1. The
  // account starts at byte 12 without its dash, the exchange at 67 and the code at 76.
  EXPECT_EQ(3u, flags);
  EXPECT_EQ("demo01", std::string(link + 12, 6));
  EXPECT_EQ("CFFEX", std::string(link + 67, 5));
  EXPECT_EQ("IF2701", std::string(link + 76, 6));
  char again[160] = {};
  // The first call used up the clicked row, so a repeated call finds none and writes no link.
  EXPECT_EQ(0, pScreen->GetScreenLinkInfo(again, grid.GetSafeHwnd()));
}

}  // namespace

namespace {

using namespace monitortest;

class SignalLinkTest : public MonitorTest {};

TEST_F(SignalLinkTest, TheSignalListLinksItsSymbolAndTheOrderGridNothingWithoutAManager) {
  WriteReport({Record(10001, 2, 1, 4)});
  CSystemMonitor* pScreen = OpenMonitor();
  CSystemSignalGrid& signals = pScreen->GetInfoPane()->m_SignalGrid;
  CSystemOrderGrid& orders = pScreen->GetOrderPane()->m_Grid;
  ASSERT_EQ(1, signals.GetNumberRows());
  ASSERT_EQ(1, orders.GetNumberRows());
  char link[160] = {};
  signals.m_nRClickedRow = 0;
  ASSERT_EQ(1, pScreen->GetScreenLinkInfo(link, signals.GetSafeHwnd()));
  uint32_t flags = 0;
  std::memcpy(&flags, link + 4, 4);
  EXPECT_EQ(1u, flags);
  EXPECT_EQ("CFFEX", std::string(link + 67, 5));
  EXPECT_EQ("IF2701", std::string(link + 76, 6));
  EXPECT_EQ(-1, signals.m_nRClickedRow);
  char none[160] = {};
  // The order grid needs a manager for its link, so the answer is 0, yet the clicked row is still
  // reset to -1. Otherwise a later call could use a stale row.
  orders.m_nRClickedRow = 0;
  EXPECT_EQ(0, pScreen->GetScreenLinkInfo(none, orders.GetSafeHwnd()));
  EXPECT_EQ(-1, orders.m_nRClickedRow);
  // Status 4 with an order number would allow a change; here it is refused because no manager
  // exists to carry it out.
  EXPECT_FALSE(orders.ModifyOrder(0));
}

}  // namespace
