// Menu table files: what the view reads from files of every length, placeholders,
// screens taking their master records, and saves that replace the base table whole or
// not at all.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "basekit/tivexcept.h"
#include "platform/testing/file_size_limit.h"
#include "menu_fixture.h"

namespace menutest {
namespace {

// Title, separator, end: three entries, none of them a screen.
std::vector<MAINMENU> ThreeRecords() {
  // X closes the pop-up that P opens. Tests that use these records as the base table recognise it
  // by its three entries.
  return {Rec('P', "", "Title"), Rec('S', "", ""), Rec('X', "", "")};
}

class MenuFilesTest : public MenuFixture {};

TEST_F(MenuFilesTest, TheRecordCountIsTheLengthDividedBy92) {
  // The header counts towards the length: 280 / 92 gives 3 with 4 bytes over. With 87 stray bytes
  // it is 367 / 92, still 3; with 88 it is 368 / 92 = 4, but only 88 bytes are left for the fourth
  // record, and the whole file is refused rather than cut to three. In the same way 92 bytes
  // announce one record and hold 88 bytes of it.
  const std::string good = MenuBytes(ThreeRecords());  // 4 + 3 x 92 bytes
  struct Row {
    const char* rule;
    std::string bytes;
    int entries;
  };
  const std::vector<Row> rows = {
      {"4 bytes: no record", good.substr(0, 4), 0},
      {"91 bytes: still no record", good.substr(0, 91), 0},
      {"92 bytes: one record that comes short", good.substr(0, 92), 0},
      {"95 bytes: one record that comes short", good.substr(0, 95), 0},
      {"the whole block", good, 3},
      {"1 stray byte is ignored", good + std::string(1, 'z'), 3},
      {"87 stray bytes are ignored", good + std::string(87, 'z'), 3},
      {"88 stray bytes make a fourth record that comes short", good + std::string(88, 'z'), 0},
      {"91 stray bytes likewise", good + std::string(91, 'z'), 0},
  };
  CMenuView& view = View(400, 300);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    WriteFile("sysfiles/User/menu/sizes.tbl", row.bytes);
    // The file keeps its name from row to row, so a refused one must empty the view: the 88-byte
    // row follows one that loaded three entries. A file that does not exist leaves the entries
    // alone instead.
    view.InitView(0, "sizes", 0);
    EXPECT_EQ(view.GetEntryCount(), row.entries);
    std::vector<MAINMENU> records;
    EXPECT_EQ(ReadMenuTableFile("sysfiles/User/menu/sizes.tbl", records), row.entries > 0 ? TRUE : FALSE);
  }
}

// The editor and the symbol master refuse the same files.

TEST_F(MenuFilesTest, AFileAboveTheMastersBoundIsRefused) {
  std::vector<MAINMENU> records(static_cast<size_t>(kMaxMenuTableRecords), Rec('S', "", ""));
  // A proper first and last record leave the number of records as the one reason for a refusal.
  records.front() = Rec('P', "", "Long");
  records.back() = Rec('X', "", "");
  std::string bytes = MenuBytes(records);
  WriteFile("sysfiles/User/menu/bound.tbl", bytes);
  CMenuView& view = View(400, 300);
  EXPECT_NE(view.LoadMenuA("sysfiles/User/menu/bound.tbl"), 0);
  EXPECT_EQ(view.GetEntryCount(), static_cast<int>(kMaxMenuTableRecords));
  // One more record's worth of bytes takes the count from exactly the bound, which loads, to one
  // above it, which returns 0 and clears the entries loaded before.
  bytes.append(sizeof(MAINMENU), ' ');
  WriteFile("sysfiles/User/menu/bound.tbl", bytes);
  EXPECT_EQ(view.LoadMenuA("sysfiles/User/menu/bound.tbl"), 0);
  EXPECT_EQ(view.GetEntryCount(), 0);
}

TEST_F(MenuFilesTest, AnEmptyPopupReadsWithAPlaceholderAndSavesWithout) {
  WriteMaster(ThreeRecords());
  WriteUserMenu("empty", {Rec('P', "", "Empty"), Rec('X', "", "")});
  CMenuView& view = View(400, 300);
  view.InitView(0, "empty", 0);
  // Two records make three entries, because the view puts a '#' inside a pop-up that has nothing
  // in it. Entry indexes therefore don't match record indexes in such a menu.
  ASSERT_EQ(view.GetEntryCount(), 3);
  EXPECT_EQ(view.Entry(0)->Kind(), 'P');
  EXPECT_EQ(view.Entry(1)->Kind(), '#');
  EXPECT_EQ(view.Entry(1)->depth, 1);
  EXPECT_EQ(view.Entry(2)->Kind(), 'X');
  EXPECT_TRUE(view.IsTitle(view.Entry(0)));

  // The name does not choose the target; the base table is written. It held three records before,
  // so the two read back come from this save.
  view.Save("ignored", 0);
  std::vector<MAINMENU> saved;
  ASSERT_TRUE(ReadMenuTableFile("Table/menu_china.tbl", saved));
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].kind, 'P');
  EXPECT_EQ(saved[1].kind, 'X');
}

TEST_F(MenuFilesTest, ScreensTakeTheirMasterRecordsButKeepTheirTitles) {
  MAINMENU master = Rec('N', "0101", "Master title");
  // Width and options differ between master and user menu, so the checks below can tell which side
  // each field came from: the title from the user menu, the others from the master.
  std::memcpy(master.width, "800 ", 4);
  master.screenOpt = MENU_OPT_REPEAT;
  WriteMaster({Rec('P', "", "Quotes"), master, Rec('X', "", "")});

  MAINMENU edited = Rec('N', "0101", "Edited title");
  std::memcpy(edited.width, "100 ", 4);
  WriteUserMenu("mine", {Rec('P', "", "Mine"), edited, Rec('N', "0999", "Not in the master"), Rec('X', "", "")});

  CMenuView& view = View(400, 300);
  view.InitView(0, "mine", 0);
  ASSERT_EQ(view.GetEntryCount(), 3);  // 0999 is dropped
  const MAINMENU* screen = view.Entry(1)->record;
  EXPECT_EQ(std::string(screen->title, 12), "Edited title");
  EXPECT_EQ(std::string(screen->width, 4), "800 ");
  EXPECT_EQ(screen->screenOpt, MENU_OPT_REPEAT);
  EXPECT_EQ(view.MakeCaption(view.Entry(1)->record), "[0101] Edited title");

  // The save goes to the base table, not to the user menu it came from, and the symbol
  // master reads the same records back.
  const std::string before = ReadFile("sysfiles/User/menu/mine.tbl");
  view.Save("mine", 1);
  EXPECT_EQ(view.GetModify(), 0);
  EXPECT_EQ(ReadFile("sysfiles/User/menu/mine.tbl"), before);
  const std::string bytes = ReadFile("Table/menu_china.tbl");
  // 4 + 3 x 92 = 280 bytes: the header and the three entries kept, with nothing left of the
  // dropped screen.
  ASSERT_EQ(bytes.size(), 4u + 3u * sizeof(MAINMENU));
  int32_t header = 0;
  // Copied out because the string's bytes need not be aligned for an int32_t.
  std::memcpy(&header, bytes.data(), 4);
  EXPECT_EQ(header, 1);

  // Drops what is in memory, so that the comparison is with the records in the saved file.
  CMainMenuMan::ReSetTotMenuOnMemory();
  ASSERT_EQ(CMainMenuMan::SetTotMenuOnMemory(), 1);
  const MAINMENU_INFO* total = CMainMenuMan::GetTotMainMenuInfo();
  ASSERT_EQ(total->nMainCount, 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(std::memcmp(&total->pMainMenu[i], view.Entry(i)->record, sizeof(MAINMENU)), 0) << i;
}

TEST_F(MenuFilesTest, ANameWithoutAFileKeepsTheEntriesUnlessTheDefaultIsAsked) {
  WriteMaster(ThreeRecords());
  // Four records against the base table's three, so the count alone tells which menu the view
  // holds.
  WriteUserMenu("two", {Rec('P', "", "Two"), Rec('S', "", ""), Rec('S', "", ""), Rec('X', "", "")});
  CMenuView& view = View(400, 300);
  view.InitView(0, "two", 0);
  ASSERT_EQ(view.GetEntryCount(), 4);
  view.InitView(0, "missing", 0);
  EXPECT_EQ(view.GetEntryCount(), 4);
  view.InitView(0, "missing", 1);
  EXPECT_EQ(view.GetEntryCount(), 3);  // the base table
  view.InitView(0, "", 1);
  EXPECT_EQ(view.GetEntryCount(), 0);
  EXPECT_EQ(view.m_nBarBottom, CMenuView::kBarBottom);
}

TEST_F(MenuFilesTest, AFailedSaveRaisesAndKeepsTheOldTable) {
  WriteMaster(ThreeRecords());
  const std::string old = ReadFile("Table/menu_china.tbl");
  // 4 + 200 x 92 = 18404 bytes, far above the 4096 allowed below, so the write fails with a part
  // of the table already out.
  std::vector<MAINMENU> many(200, Rec('S', "", ""));
  many.front() = Rec('P', "", "Big");
  many.back() = Rec('X', "", "");
  WriteUserMenu("big", many);
  CMenuView& view = View(400, 300);
  view.InitView(0, "big", 0);
  ASSERT_EQ(view.GetEntryCount(), 200);

  auto expectRaisedAndKept = [&](const char* rule) {
    SCOPED_TRACE(rule);
    bool raised = false;
    try {
      view.Save("", 0);
    } catch (CTivException* e) {
      raised = true;
      // The exception is thrown as a pointer, and whoever catches it has to delete it.
      e->Delete();
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(ReadFile("Table/menu_china.tbl"), old);
    std::error_code ec;
    size_t files = 0;
    // Only the table itself may remain. With the error code the iterator does not throw if the
    // folder can't be opened; the count then stays 0 and the check fails.
    for (const auto& entry : std::filesystem::directory_iterator(temp_ + "/Table", ec)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u) << "a temporary file was left behind";
  };

  {  // A disk that fills up half-way through the write.
    platform::test::FileSizeLimit full(4096);
    expectRaisedAndKept("the disk is full");
  }

  // A folder that may not be written (the owner of every file, root, may write anyway).
  if (::geteuid() != 0) {
    // Without write permission on the folder no new file can be created in it, nor one renamed
    // over the table. The mode is put back afterwards because the last save needs it.
    ASSERT_EQ(::chmod((temp_ + "/Table").c_str(), 0555), 0);
    expectRaisedAndKept("the Table folder is read-only");
    ::chmod((temp_ + "/Table").c_str(), 0755);
  }
  // Saving all 200 entries now also shows that the failed attempts took nothing from the view.
  view.Save("", 0);  // and with room it goes through
  std::vector<MAINMENU> saved200;
  ASSERT_TRUE(ReadMenuTableFile("Table/menu_china.tbl", saved200));
  EXPECT_EQ(saved200.size(), 200u);
}

}  // namespace
}  // namespace menutest
