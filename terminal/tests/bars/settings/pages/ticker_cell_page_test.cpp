// The watch-list ticker cell page over a small symbol master: a cell's section into the
// controls and back, the choices of one cell never reaching another's store, exchange
// items by their place in the symbol master's list, the rotation edit's range and the
// screen picked for a click.
#include <cstring>
#include <filesystem>
#include <string>

#include "bars/settings/pages/pages_fixture.h"
#include "bars/settings/pages/ticker_cell_page.h"
#include "basekit/datasecurity.h"
#include "basekit/profile.h"
#include "bars/ticker/ticker_settings.h"
#include "platform/testing/display.h"
#include "support/realtime_fixture.h"

namespace ticker_cell_page_test {

namespace fs = std::filesystem;

// The symbol master, the exchange array and the main menu are reached through static or free
// functions, not through the fixture, so they outlive a test: SetUp fills them and TearDown has to
// empty them again. The page's window is created by Open, not by SetUp, so a test can write its
// ini file or change the exchange array first.
class TickerCellPageTest : public pagetest::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the lines below would go on with a fixture that is half built.
    if (HasFatalFailure()) return;
    rttest::LoadDemoSymbols(folder_->Path());
    // Named in the system code page, through the platform's files.
    fs::create_directories("Data/InterestGroup");
    // Both files stay empty: the tests look only at their names, which the group combo is expected
    // to list without the .gup ending.
    for (const char* group : {"主力合约", "我的自选"}) {
      CFile file;
      ASSERT_TRUE(file.Open(CString(".\\Data\\InterestGroup\\") + group + ".gup", CFile::modeCreate | CFile::modeWrite));
    }
    WriteMenu();
  }
  void TearDown() override {
    // The window goes before PageTest::TearDown destroys the host, its parent. The handle is null
    // when a test stopped before Open, and then there is nothing to destroy.
    if (page_.GetSafeHwnd() != nullptr) page_.DestroyWindow();
    CPtrArray* pArray = CCodeTableMan::GetChinaExchangeArray();
    // Takes out the null entries that one test inserts, since the array is shared with the tests
    // that follow. The loop runs backwards because RemoveAt moves the later entries down by one,
    // and a forward loop would skip the neighbour of each removed entry.
    for (INT_PTR i = pArray->GetSize() - 1; i >= 0; --i)
      if (pArray->GetAt(i) == nullptr) pArray->RemoveAt(i);
    CMainMenuMan::ResetMainMenuOnMemory();
    CMainMenuMan::ConvUserLevel("");
    PageTest::TearDown();
    rttest::UnloadSymbols();
  }
  void WriteMenu();
  void Open() {
    ASSERT_TRUE(page_.Create(kTickerCellDialog, host_.get()));
    page_.ShowWindow(SW_SHOW);
  }
  int Checked(UINT id) { return page_.IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; }
  CString Text(UINT id) {
    CString s;
    page_.GetDlgItemText(id, s);
    return s;
  }
  CString ComboText(CComboBox& combo) {
    CString s;
    if (combo.GetCurSel() != CB_ERR) combo.GetLBText(combo.GetCurSel(), s);
    return s;
  }
  static CString Stored(int nCell, const char* key) {
    CProfile p(ticker::SettingFilePath(ticker::kInterestFile), ticker::CellSection(nCell));
    return p.GetProfileStringA(key, "<none>");
  }
  CSetupTickerInterest page_;
};

// Builds and loads a menu of one popup, the screen 1101 inside it and the record that closes the
// popup. 1101 is therefore the one screen number that has a name in these tests.
void TickerCellPageTest::WriteMenu() {
  MAINMENU records[3];
  // The text fields are fixed-width and padded with blanks, so the copies below take strlen bytes
  // and leave out the terminating zero.
  std::memset(records, ' ', sizeof records);
  const char* rows[3][3] = {{"P", "", "行情"}, {"N", "1101", "  自选合约"}, {"X", "", ""}};
  for (int i = 0; i < 3; ++i) {
    records[i].kind = rows[i][0][0];
    records[i].division = 'N';
    records[i].viewMode = '0';
    records[i].image = 0;
    std::memcpy(records[i].level, "fff", 3);
    std::memcpy(records[i].screenNo, rows[i][1], std::strlen(rows[i][1]));
    std::memcpy(records[i].title, rows[i][2], std::strlen(rows[i][2]));
  }
  LONG key = 0;
  ASSERT_TRUE(GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key));
  const int32_t header = 1;
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.append(reinterpret_cast<const char*>(records), sizeof records);
  // Only the records are transformed, in place and with the menu file key; the four header bytes
  // in front of them stay as they are.
  DataSecurity(bytes.data() + sizeof header, static_cast<int>(sizeof records), key, 1);
  folder_->Write("Table/menu_china.tbl", bytes);
  CMainMenuMan::ConvUserLevel("C3tester");
  CMainMenuMan::ConvUseOption('1');
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
}

TEST_F(TickerCellPageTest, ACellIntoTheControlsAndBack) {
  folder_->Write("SysFiles/user/Ticker_Interest.ini",
                 "[0_00]\r\nINTEREST_SelectJongmok=1\r\nINTEREST_Jongmok=cu2701\r\nINTEREST_GROUP=我的自选\r\n"
                 "INTEREST_Screen=1101\r\nINTEREST_Info=1022\r\nINTEREST_ExchangeCode=dce\r\nINTEREST_Time=1\r\n"
                 "[0_01]\r\nINTEREST_SelectJongmok=5\r\nINTEREST_Time=12\r\n");
  Open();
  EXPECT_EQ(page_.GroupCombo().GetCount(), 2);
  EXPECT_EQ(page_.ExchangeCombo().GetCount(), 4);
  page_.LoadCell(0, ticker::kCopyUser);
  EXPECT_EQ(Checked(kTickerCellGroupRadio), 1);
  EXPECT_EQ(Checked(kTickerCellSymbolRadio) + Checked(kTickerCellExchangeRadio), 0);
  CString code;
  page_.Selector().GetFullCode(code);
  EXPECT_EQ(code, CString("cu2701"));
  EXPECT_EQ(ComboText(page_.GroupCombo()), CString("我的自选"));
  EXPECT_EQ(ComboText(page_.ExchangeCombo()), CString("DCE")) << "codes compare without letter case";
  EXPECT_EQ(Text(kTickerCellScreenName), CString("自选合约")) << "the name without surrounding blanks";
  // The stored number is a bit mask in which bit i belongs to check box i. 1022 is 1024 - 2, so
  // bit 0 is clear and bits 1 to 9 are set; 15 would tick the first four boxes.
  EXPECT_EQ(Checked(kTickerCellFirstField), 0) << "1022 leaves the last price unticked";
  for (int i = 1; i < kTickerCellFieldCount; ++i) EXPECT_EQ(Checked(kTickerCellFirstField + i), 1) << i;
  EXPECT_EQ(Text(kTickerCellTimeEdit), CString("3")) << "a time of 1 shows as 3";

  ASSERT_TRUE(page_.StoreCell(13));
  const std::string text = folder_->Read("SysFiles/user/Ticker_Interest.ini");
  const size_t at = text.find("[1_03]\r\n");
  ASSERT_NE(at, std::string::npos) << text;
  // Comparing up to the end of the file checks the order of the keys as well, and that nothing
  // follows the new section.
  EXPECT_EQ(text.substr(at),
            "[1_03]\r\nINTEREST_SelectJongmok=1\r\nINTEREST_Jongmok=cu2701\r\nINTEREST_GROUP=我的自选\r\n"
            "INTEREST_Screen=1101\r\nINTEREST_Info=1022\r\nINTEREST_ExchangeCode=DCE\r\nINTEREST_Time=3\r\n");

  // Any source but 0 and 1 shows the exchange choice and is stored as 2; 12 seconds as 10.
  page_.LoadCell(1, ticker::kCopyUser);
  EXPECT_EQ(Checked(kTickerCellExchangeRadio), 1);
  EXPECT_EQ(Text(kTickerCellTimeEdit), CString("10"));
  EXPECT_EQ(Checked(kTickerCellFirstField), 1) << "the default fields are 15";
  ASSERT_TRUE(page_.StoreCell(1));
  EXPECT_EQ(Stored(1, "INTEREST_SelectJongmok"), CString("2"));
  EXPECT_EQ(Stored(1, "INTEREST_ExchangeCode"), CString("")) << "no exchange selected";
  EXPECT_EQ(Stored(1, "INTEREST_Screen"), CString("-1"));
  EXPECT_EQ(Stored(1, "INTEREST_Jongmok"), CString(""));

  // The exchange source leaves the selector and the group list usable.
  page_.SendMessage(WM_COMMAND, MAKEWPARAM(kTickerCellExchangeRadio, BN_CLICKED), 0);
  EXPECT_TRUE(page_.Selector().IsWindowEnabled());
  EXPECT_TRUE(page_.GroupCombo().IsWindowEnabled());
  EXPECT_EQ(Checked(kTickerCellExchangeRadio) + Checked(kTickerCellGroupRadio) + Checked(kTickerCellSymbolRadio), 1);
}

// Cell 0 is loaded first so that both combos have a selection. Cell 1 then names a group, an
// exchange and a screen that the lists and the menu do not hold; a selection left over from cell 0
// would be stored into cell 1.
TEST_F(TickerCellPageTest, OneCellsChoicesNeverReachAnothersStore) {
  folder_->Write("SysFiles/user/Ticker_Interest.ini",
                 "[0_00]\r\nINTEREST_Jongmok=cu2701\r\nINTEREST_GROUP=主力合约\r\nINTEREST_Screen=1101\r\n"
                 "INTEREST_ExchangeCode=SHFE\r\n"
                 "[0_01]\r\nINTEREST_Jongmok=xx9999\r\nINTEREST_GROUP=旧分组\r\nINTEREST_Screen=4321\r\n"
                 "INTEREST_ExchangeCode=INE\r\n");
  Open();
  page_.LoadCell(0, ticker::kCopyUser);
  ASSERT_NE(page_.GroupCombo().GetCurSel(), CB_ERR);
  ASSERT_NE(page_.ExchangeCombo().GetCurSel(), CB_ERR);
  page_.LoadCell(1, ticker::kCopyUser);
  EXPECT_EQ(page_.GroupCombo().GetCurSel(), CB_ERR);
  EXPECT_EQ(page_.ExchangeCombo().GetCurSel(), CB_ERR);
  EXPECT_EQ(Text(kTickerCellScreenName), CString(""));
  ASSERT_TRUE(page_.StoreCell(1));
  // What the lists do not hold goes back unchanged.
  EXPECT_EQ(Stored(1, "INTEREST_GROUP"), CString("旧分组"));
  EXPECT_EQ(Stored(1, "INTEREST_ExchangeCode"), CString("INE"));
  EXPECT_EQ(Stored(1, "INTEREST_Jongmok"), CString("xx9999"));
  EXPECT_EQ(Stored(1, "INTEREST_Screen"), CString("4321"));
  // Until the user picks another entry.
  page_.GroupCombo().SetCurSel(page_.GroupCombo().FindStringExact(-1, "我的自选"));
  page_.ExchangeCombo().SetCurSel(2);
  ASSERT_TRUE(page_.StoreCell(1));
  EXPECT_EQ(Stored(1, "INTEREST_GROUP"), CString("我的自选"));
  EXPECT_EQ(Stored(1, "INTEREST_ExchangeCode"), CString("CZCE"));
}

TEST_F(TickerCellPageTest, ExchangeItemsKeepTheirPlaceInAListWithEmptyEntries) {
  CPtrArray* pArray = CCodeTableMan::GetChinaExchangeArray();
  // After both inserts the array runs null, first, null, second, and the combo leaves out the
  // nulls. Row 1 of the combo then stands for array position 3; using the row as the position
  // would give the first exchange instead of DCE.
  pArray->InsertAt(0, (void*)nullptr);
  pArray->InsertAt(2, (void*)nullptr);
  folder_->Write("SysFiles/user/Ticker_Interest.ini", "[0_00]\r\nINTEREST_ExchangeCode=CFFEX\r\n");
  Open();
  EXPECT_EQ(page_.ExchangeCombo().GetCount(), 4);
  page_.LoadCell(0, ticker::kCopyUser);
  EXPECT_EQ(ComboText(page_.ExchangeCombo()), CString("CFFEX"));
  ASSERT_TRUE(page_.StoreCell(0));
  EXPECT_EQ(Stored(0, "INTEREST_ExchangeCode"), CString("CFFEX"));
  page_.ExchangeCombo().SetCurSel(1);
  ASSERT_TRUE(page_.StoreCell(0));
  EXPECT_EQ(Stored(0, "INTEREST_ExchangeCode"), CString("DCE"));
}

TEST_F(TickerCellPageTest, RotationEditAndLinkedScreen) {
  Open();
  page_.LoadCell(0, ticker::kCopyUser);
  // A typed 2 becomes 3 when the focus moves on, and 3 is stored.
  page_.TimeEdit().SetFocus();
  // Selects the whole text, so that the typed digit replaces the old value and is not added to it.
  page_.TimeEdit().SetSel(0, -1);
  platform::test::InjectText("2");
  platform::test::PumpMessages();
  EXPECT_EQ(Text(kTickerCellTimeEdit), CString("2"));
  // Leaving the edit is what brings the value into its range; the check before this line shows
  // that typing alone does not change it.
  page_.GroupCombo().SetFocus();
  platform::test::PumpMessages();
  EXPECT_EQ(Text(kTickerCellTimeEdit), CString("3"));
  ASSERT_TRUE(page_.StoreCell(0));
  EXPECT_EQ(Stored(0, "INTEREST_Time"), CString("3"));

  // A screen picked in the search dialog: known numbers only.
  page_.SendMessage(WM_COPY, 1101, 0);
  EXPECT_EQ(page_.GetLinkedScreen(), 1101);
  EXPECT_EQ(Text(kTickerCellScreenName), CString("自选合约"));
  // 4321 is not in the small menu, so the message is ignored and both the number and the name of
  // 1101 stay.
  page_.SendMessage(WM_COPY, 4321, 0);
  EXPECT_EQ(page_.GetLinkedScreen(), 1101);
  EXPECT_EQ(Text(kTickerCellScreenName), CString("自选合约"));
  Shot(host_->GetSafeHwnd(), "ticker_cell_page");
}

}  // namespace ticker_cell_page_test
