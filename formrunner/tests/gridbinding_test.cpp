// The grid's data binding on a loaded screen: reply records with continuation pages and the
// record limit, real-time placement keyed by code or by a compare value and unkeyed, the
// highlights of changed records on the layer's clock, the code lists registered, the code
// members of the script, up/down cells and a drawn grid bound into the form's cells.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "formparts/grid.h"
#include "formrunner/grid.h"
#include "platform/clock.h"
#include "platform/testing/display.h"
#include "tr_test_support.h"

namespace gridbinding_test {

using screentest::CFormWriter;
using trtest::Field;

constexpr COLORREF kLit = RGB(255, 240, 160);
// The same two IDs stand in the reply table and the push table, with Unique 2 for the code and 3
// for the price in both, and AddGrid binds its cells by these numbers, so a change must be made in
// all three places.
constexpr int kCodeID = 901;
constexpr int kPriceID = 902;

// The trade list of TR 1 (transmission 1120): a count, then records of a code and a price.
// The quote push of TR 50000: a head, the code and a price.
class GridBindingTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    std::filesystem::create_directories(Folder() + "/TRTable");
    CBaseTREntity::SetTableFolder((Folder() + "/TRTable/").c_str());
    // The instance is shared by the whole process, so it is emptied before this test's tables are
    // written.
    CEgMainDataMananger::Instance().Clear();
    // A reply is a 4-byte count and then 16 bytes a record, 8 for the code and 8 for the price.
    // Reply() must build the same widths.
    trtest::WriteEnciphered(Folder() + "/TRTable/T0001.tbl",
                            "<TR Type='0' Server='1' Encryption='0' Transmission='1120'><O Kind='Out'>"
                            "<Data ID='10' Unique='1' type='1' Size='4' perUnit='4'/>"
                            "<Rows><Data ID='901' Unique='2' type='1' Size='8' perUnit='5'/>"
                            "<Data ID='902' Unique='3' type='1' Size='8' perUnit='0'/></Rows></O></TR>");
    // A push is one flat record of 8 + 31 + 16 = 55 bytes, without a count. The code is 31 wide
    // here but 8 in the reply, so Push() and Reply() pad it differently.
    trtest::WriteEnciphered(Folder() + "/TRTable/A50000.tbl",
                            "<TR Type='0' Server='3' Encryption='0' Transmission='1'><O Kind='Out'>"
                            "<Data ID='900' Unique='1' type='1' Size='8' perUnit='0'/>"
                            "<Data ID='901' Unique='2' type='1' Size='31' perUnit='5'/>"
                            "<Data ID='902' Unique='3' type='1' Size='16' perUnit='0'/></O></TR>");
    for (int i = 0; i < 200; ++i) host_.symbols.push_back({Code(i), "SHFE", 0, 0});
  }
  // The table folder is a static setting that outlives the fixture, so it is put back for the
  // tests that follow.
  void TearDown() override {
    CBaseTREntity::SetTableFolder(".\\TRTable\\");
    ScreenTest::TearDown();
  }

  static std::string Code(int i) { return "cu" + std::to_string(2700 + i); }
  // nCount goes into the head as told and is independent of nRecords, so a reply can promise more
  // than it holds. Record i is priced 100 + i: Reply(50, 0, 50) ends with cu2749 at 149.
  static std::string Reply(int nCount, int nFirst, int nRecords) {
    std::string reply = Field(std::to_string(nCount), 4);
    for (int i = nFirst; i < nFirst + nRecords; ++i) reply += Field(Code(i), 8) + Field(std::to_string(100 + i), 8);
    return reply;
  }
  static std::string Push(const std::string& code, const std::string& price) {
    return Field("RT", 8) + Field(code, 31) + Field(price, 16);
  }
  // The key a code is registered under: 9 characters of exchange, 31 of code and one more, 41 in
  // all.
  static std::string Key(const std::string& code) { return Field("SHFE", 9) + Field(code, 31) + " "; }

  // A bound grid of code and price columns keyed for pushes as told.
  formparts::CBaseGrid* AddGrid(CFormWriter& form, bool window, CRect rect = CRect(10, 10, 330, 400)) {
    // This is the form's own object. Open() writes the form to disk and loads it from there, so
    // settings have to be made before Open(); afterwards the loaded grid is reached through
    // GridObject().
    auto* grid = form.AddAs<formparts::CBaseGrid>("Grid", "Trades", rect, 5);
    grid->SetDrawObject(window ? FALSE : TRUE);
    grid->SetTHCount(1);
    grid->SetCol(2);
    grid->SetRow(1);
    grid->GetColumnInfo(0)->SetPos(rect.left, rect.left + 150);
    grid->GetColumnInfo(1)->SetPos(rect.left + 150, rect.right);
    grid->SetTRID(1);
    grid->SetRCVDID(10);
    grid->SetRCVDataIndex(1);
    grid->SetEventKey("111");
    formparts::CBaseGridCell* code = grid->GetCell(0, 0);
    code->SetRCVDID(kCodeID);
    code->SetRCVDataIndex(2);
    code->SetDSPKind(formparts::kDisplayCode);
    formparts::CBaseGridCell* price = grid->GetCell(1, 0);
    price->SetRCVDID(kPriceID);
    price->SetRCVDataIndex(3);
    // The compare column is named by the data ID of its cell, not by a column number; 0 leaves the
    // grid without one.
    grid->SetUpdateCol(kCodeID);
    grid->SetUpdateType(1);
    grid->SetUseClrAuto(TRUE);
    grid->SetAutoUpdateColor(kLit);
    form.GetTRList().Add(50000);
    return grid;
  }
  // Writes the form under a fixed name and loads it into the facade. A second form in the same
  // test replaces the first on disk, and host_ then points at the newer facade. Returns null
  // unless the load answers 1, so callers assert on the result before using it.
  CScreenManager* Open(CWrappingScreen& facade, CFormWriter& form, const char* lpszScript = "") {
    form.SetScript(lpszScript, screentest::AllEvents());
    form.Write(Folder(), "trades");
    host_.facade = &facade;
    if (facade.LoadScreen(CWrappingScreen::GetScreenPath("trades"), CRect(0, 0, 0, 0), &parent_, &host_, 100, -1) != 1)
      return nullptr;
    parent_.ShowWindow(SW_SHOW);
    return facade.GetScreenManager();
  }
  // Finds the first grid that has a window. A drawn grid is no CQVGrid, so a form holding only
  // that gives null.
  static CQVGrid* GridOf(CScreenManager* manager) {
    for (CIFControl* control : manager->GetControls())
      if (auto* grid = dynamic_cast<CQVGrid*>(control)) return grid;
    return nullptr;
  }
  // The reply is taken by value because ReceiveData wants a pointer to writable bytes; the copy
  // lives until the call returns.
  static void Receive(CWrappingScreen& facade, std::string reply) {
    facade.ReceiveData(1120, reinterpret_cast<BYTE*>(reply.data()), static_cast<long>(reply.size()), 0);
  }
  // The head only points at the caller's string, and its length travels beside it. A temporary
  // passed as the record lasts until the full expression ends, which covers the call.
  static BOOL Apply(CScreenManager* manager, const std::string& record) {
    formrunner::AUTO_RCV_INFO head{0, 50000, reinterpret_cast<BYTE*>(const_cast<char*>(record.data()))};
    return manager->GetTRManager()->ReceiveAutoRecord(&head, static_cast<int>(record.size()));
  }
  static std::string Text(CQVGrid* grid, int col, LONG row) {
    const char* text = grid->QuickGetText(col, row);
    return text != nullptr ? text : "";
  }
  static COLORREF Back(CQVGrid* grid, int col, LONG row) {
    CUGCell cell;
    grid->GetCell(col, row, &cell);
    return cell.GetBackColor();
  }
  // Scripts append to Screen.String in their event handlers, so this text serves as a log of which
  // events ran and in what order.
  static std::string Written(CScreenManager* manager) { return manager->GetScreen().GetString().GetString(); }

  trtest::CTrHost host_;
};

TEST_F(GridBindingTest, RepliesMakeTheirRecordsAndAContinuationAppendsItsPage) {
  CFormWriter form;
  AddGrid(form, true);
  CWrappingScreen facade;
  // The index is 0 once for each of the two replies, so the log gets one entry a reply, holding
  // the row at which its records begin.
  CScreenManager* manager = Open(facade, form,
                                 "function Trades::OnRcvLoopData(tr, row, index) {\n"
                                 "  if (index == 0) Screen.String += tr + ':' + row + ';';\n"
                                 "  return 0;\n"
                                 "}\n");
  ASSERT_NE(manager, nullptr);
  CQVGrid* grid = GridOf(manager);
  ASSERT_NE(grid, nullptr);
  Receive(facade, Reply(50, 0, 50));
  ASSERT_EQ(grid->GetNumberRows(), 50);
  EXPECT_EQ(Text(grid, 0, 49), Code(49));
  EXPECT_EQ(Text(grid, 1, 49), "149");
  EXPECT_EQ(grid->GetCodeCount(), 50u);

  // Has to be set before the page arrives: with it off, a reply replaces the rows instead of
  // adding to them. Here the 50 rows present become the offset, so record 0 of the page lands in
  // row 50.
  grid->GetIFData()->SetNextMode(TRUE);
  Receive(facade, Reply(20, 50, 20));
  EXPECT_EQ(grid->GetNumberRows(), 70) << "the page is appended";
  EXPECT_EQ(grid->GetIFData()->GetRowOffset(), 50);
  EXPECT_EQ(Written(manager), "1:0;1:50;") << "the first new record's row";
  EXPECT_EQ(Text(grid, 0, 50), Code(50));
  EXPECT_EQ(Text(grid, 0, 0), Code(0)) << "the first page stays";
  EXPECT_EQ(grid->GetCodeCount(), 70u);
  ASSERT_NE(grid->FindCodeEntry(Code(3).c_str(), 6), nullptr) << "entries of the first page outlive two replies";
  EXPECT_EQ(grid->FindCodeEntry(Code(3).c_str(), 6)->nRow, 3);

  struct Case {
    const char* what;
    LONG limit;
    int count;
    int records;
    LONG rows;
  };
  // The rows shown are the smallest of the count, the records really held and the limit, where a
  // limit of 0 means none. So 120 records under a limit of 100 give 100 rows, and a count of 9999
  // with 5 records gives 5.
  const Case cases[] = {
      {"a reply past the limit", 100, 120, 120, 100},
      {"a count that promises more than the reply holds", 0, 9999, 5, 5},
      {"a huge count with a few records", 0, 2000000000, 3, 3},
  };
  for (const Case& c : cases) {
    // The cases share one grid, so each must start a fresh reply. The code list has to shrink with
    // the rows too, from 100 entries after the first case to 5 after the second.
    grid->GetIFData()->SetNextMode(FALSE);
    grid->GridObject()->SetLimitRow(c.limit);
    Receive(facade, Reply(c.count, 0, c.records));
    EXPECT_EQ(grid->GetNumberRows(), c.rows) << c.what;
    EXPECT_EQ(grid->GetCodeCount(), static_cast<size_t>(c.rows)) << c.what << ": entries of the rows shown only";
  }
}

TEST_F(GridBindingTest, KeyedPushesFindTheirRowByCodeAndLightItForOneSecond) {
  // Declared before the facade, the clock is destroyed after it and so stays in force for the life
  // of the grid's timers.
  platform::ManualClock clock;
  CFormWriter form;
  AddGrid(form, true, CRect(10, 10, 330, 200));
  CWrappingScreen facade;
  CScreenManager* manager = Open(facade, form, "function Trades::OnRcvAutoData(tr, row) { Screen.String += row + ';'; }\n");
  ASSERT_NE(manager, nullptr);
  CQVGrid* grid = GridOf(manager);
  ASSERT_NE(grid, nullptr);
  Receive(facade, Reply(30, 0, 30));
  ASSERT_EQ(grid->GetTopRow(), 0);
  // Guards the setup: row 28 must lie below the view for the unlit push further down to mean
  // anything, which is why the grid is made only 190 pixels high.
  ASSERT_LT(grid->GetBottomRow(), 25);

  // The backgrounds are read before a push lights the rows, to have something to compare the
  // restored colours with.
  const COLORREF band2 = Back(grid, 0, 2);
  const COLORREF band4 = Back(grid, 1, 4);
  ASSERT_TRUE(Apply(manager, Push(Code(2), "512.5")));
  EXPECT_EQ(Text(grid, 1, 2), "512.5");
  EXPECT_EQ(Back(grid, 0, 2), kLit);
  EXPECT_EQ(Back(grid, 1, 2), kLit);
  clock.AdvanceMs(400);
  platform::test::PumpMessages();
  ASSERT_TRUE(Apply(manager, Push(Code(4), "77")));
  EXPECT_EQ(grid->GetHighlightedRows(), (std::vector<LONG>{2, 4})) << "two pushes within a second";

  // The result is left unchecked; the log compared below shows that no event ran, as it holds only
  // rows 2, 4 and 28.
  Apply(manager, Push("zn9999", "1"));  // a code the grid does not show: no event
  ASSERT_TRUE(Apply(manager, Push(Code(28), "28.8")));
  EXPECT_EQ(Text(grid, 1, 28), "28.8") << "written out of view";
  EXPECT_NE(Back(grid, 0, 28), kLit) << "but not lit";
  EXPECT_EQ(Written(manager), "2;4;28;");

  // 400 + 600 ms make one second since the first push. The timer started then clears the whole
  // list, so row 4 is lit for only 600 ms. The pump is needed to deliver the timer message, as
  // moving the clock alone does not.
  clock.AdvanceMs(600);
  platform::test::PumpMessages();
  EXPECT_TRUE(grid->GetHighlightedRows().empty()) << "the first timer restores both";
  EXPECT_EQ(Back(grid, 0, 2), band2);
  EXPECT_EQ(Back(grid, 1, 4), band4);
}

// Pushes without a code lookup, placed straight through the grid; the TR layer would then write
// the record's fields at the auto row.
TEST_F(GridBindingTest, UnkeyedAndCompareValuePushesMakeOrUpdateRecords) {
  // Inside this test the name hides the fixture's Push() function. newRecord tells whether the
  // value should make a record or update the newest one.
  struct Push {
    const char* value;
    bool newRecord;
  };
  // Type 2 adds records at the bottom and type 0 on top. Key mode 0 makes a record of each push;
  // mode 1 first compares the value with the newest record, in the manner of the compare cell's
  // display kind.
  struct Case {
    const char* what;
    LONG type;
    LONG keyMode;
    LONG compareKind;
    LONG limit;
    std::vector<std::string> rows;
    std::vector<Push> pushes;
    std::string column;  // the compare column afterwards, top down
  };
  // With a limit of 3, adding d below a, b, c drops a from the top. In the third case the newest
  // record is row 0, and 1200 equals 1,200 as a number, so no row is added; 99 differs and goes on
  // top. In the fourth the newest is the last row, where cU matches Cu.
  const Case cases[] = {
      {"newest at the bottom within a limit of 3", 2, 0, formparts::kDisplayCode, 3, {"a", "b", "c"}, {{"d", true}},
       "b;c;d;"},
      {"each push a record on top", 0, 0, formparts::kDisplayCode, 0, {"a", "b", "c"}, {{"d", true}, {"e", true}},
       "e;d;a;b;c;"},
      {"a number equal to the newest updates it, another adds one", 0, 1, formparts::kDisplayNumber, 0,
       {"1,200", "35", "7"}, {{"1200", false}, {"99", true}}, "99;1,200;35;7;"},
      {"text compared without case", 2, 1, formparts::kDisplayText, 0, {"a", "b", "Cu"}, {{"cU", false}, {"x", true}},
       "a;b;Cu;x;"},
  };
  for (const Case& c : cases) {
    CFormWriter form;
    // Only 36 pixels high, so that three or four rows overflow the view and the last one can be
    // scrolled to the top.
    formparts::CBaseGrid* object = AddGrid(form, true, CRect(10, 10, 330, 46));
    object->SetUpdateType(c.type);
    object->SetUpdateData(c.keyMode);
    object->SetLimitRow(c.limit);
    object->GetCell(0, 0)->SetDSPKind(c.compareKind);
    CWrappingScreen facade;
    CScreenManager* manager = Open(facade, form);
    ASSERT_NE(manager, nullptr);
    CQVGrid* grid = GridOf(manager);
    ASSERT_NE(grid, nullptr);
    // The count item sizes the grid just as the head of a reply does, so the rows exist before
    // their texts are set.
    grid->GetIFData()->SetData(std::to_string(c.rows.size()).c_str());
    for (size_t r = 0; r < c.rows.size(); ++r) grid->QuickSetText(0, static_cast<LONG>(r), c.rows[r].c_str());
    for (const Push& push : c.pushes) {
      const LONG rows = grid->GetNumberRows();
      ASSERT_TRUE(grid->OnRealData(push.value, "", nullptr, 50000)) << c.what;
      ASSERT_GE(grid->GetAutoRow(), 0);
      EXPECT_TRUE(grid->IsDataChanged()) << c.what;
      // OnRealData only chooses or makes the row; the test fills in the compare cell as the TR
      // layer would. An update leaves the text alone, which is why 1,200 keeps its comma in the
      // expected column.
      if (push.newRecord) grid->QuickSetText(0, grid->GetAutoRow(), push.value);
      // At the limit a new record pushes an old one out and the number of rows stays the same, so
      // the row count proves nothing and the second condition stands in for it. A case with a
      // limit may therefore hold only pushes that make records.
      EXPECT_EQ(grid->GetNumberRows() != rows || c.limit > 0, push.newRecord) << c.what << " " << push.value;
    }
    std::string column;
    for (LONG r = 0; r < grid->GetNumberRows(); ++r) column += Text(grid, 0, r) + ";";
    EXPECT_EQ(column, c.column) << c.what;
    if (c.type == 2 && c.pushes.back().newRecord) {
      EXPECT_EQ(grid->GetTopRow(), grid->GetNumberRows() - 1) << c.what << ": the new record scrolled to the top";
    }
  }
}

TEST_F(GridBindingTest, TheVisibleCodesAreRegisteredAgainHalfASecondAfterAScroll) {
  platform::ManualClock clock;
  CFormWriter form;
  formparts::CBaseGrid* object = AddGrid(form, true);
  object->SetUpdateCodeMode(1);
  CWrappingScreen facade;
  CScreenManager* manager = Open(facade, form);
  ASSERT_NE(manager, nullptr);
  CQVGrid* grid = GridOf(manager);
  ASSERT_NE(grid, nullptr);
  Receive(facade, Reply(30, 0, 30));
  // Ten rows in view.
  CRect window;
  grid->GetWindowRect(&window);
  CRect client;
  grid->GetClientRect(&client);
  const int chrome = window.Height() - client.Height();
  // One pixel less than ten full rows keeps an eleventh out of view, while the cut tenth row still
  // counts: with row 10 on top the bottom row is 19.
  grid->SetWindowPos(nullptr, 0, 0, window.Width(), chrome + grid->GetTH_Height() + 10 * grid->GetRowHeight(0) - 1,
                     SWP_NOMOVE | SWP_NOZORDER);
  // Forgets what the reply and the resizing registered, so that the checks see only what follows
  // the scroll.
  host_.registrations.clear();
  grid->SetTopRow(10);
  ASSERT_EQ(grid->GetTopRow(), 10);
  ASSERT_EQ(grid->GetBottomRow(), 19);
  ASSERT_NE(grid->GetVisibleCodesTimer(), 0u);
  // The scroll merely starts the timer. Nothing may be registered at 499 ms, and one more
  // millisecond completes the half second.
  clock.AdvanceMs(499);
  platform::test::PumpMessages();
  EXPECT_TRUE(host_.registrations.empty());
  clock.AdvanceMs(1);
  platform::test::PumpMessages();
  ASSERT_FALSE(host_.registrations.empty()) << "the timer registers the rows in view";
  // Withdrawn keys are gathered over all the calls, so the test does not depend on how the host
  // receives them, singly or in groups.
  std::vector<std::string> off;
  for (const auto& r : host_.registrations)
    if (!r.on) off.insert(off.end(), r.keys.begin(), r.keys.end());
  EXPECT_NE(std::find(off.begin(), off.end(), Key(Code(0))), off.end()) << "a row scrolled away";
  EXPECT_EQ(std::find(off.begin(), off.end(), Key(Code(10))), off.end()) << "a row in view stays";
  ASSERT_EQ(grid->GetRegisteredCodes().size(), 10u);
  EXPECT_EQ(std::string(grid->GetRegisteredCodes().front()), Key(Code(10)));
  EXPECT_EQ(std::string(grid->GetRegisteredCodes().back()), Key(Code(19)));
  CString codes;
  grid->GetIFData()->GetAutoCodes(&codes, TRUE);
  EXPECT_EQ(codes.GetLength(), 410) << "ten 41-character codes";

  CFormWriter plain;
  // Overrides the compare column set by AddGrid; without one there is no cell to take codes from,
  // and the list stays empty even with five records shown.
  AddGrid(plain, true)->SetUpdateCol(0);
  CWrappingScreen other;
  CScreenManager* second = Open(other, plain);
  ASSERT_NE(second, nullptr);
  Receive(other, Reply(5, 0, 5));
  CString none;
  GridOf(second)->GetIFData()->GetAutoCodes(&none, TRUE);
  EXPECT_TRUE(none.IsEmpty()) << "a grid without compare cell";
}

TEST_F(GridBindingTest, ScriptsFindCodesAndHandTheirCodeRecordsToTheGrid) {
  CFormWriter form;
  AddGrid(form, true);
  CWrappingScreen facade;
  // FindCode compares only the given length, so cu2701xx with 6 finds row 1. A record released
  // with 1 as second argument is found at its row 3, one released with 0 is not found and gives
  // -1. Column 1 of row 2 holds no record, and row 9 does not exist in a grid of five.
  CScreenManager* manager = Open(facade, form,
                                 "function Screen::OnTimer(n) {\n"
                                 "  var r = Screen.NewCodeParam('cu2790', 6, 1);\n"
                                 "  Trades.SetCodeParam(0, 2, r);\n"
                                 "  var k = Screen.NewCodeParam('cu2791', 6, 1);\n"
                                 "  Trades.ReleaseCodeParam(k, 1, 3);\n"
                                 "  Trades.ReleaseCodeParam(Screen.NewCodeParam('cu2792', 6, 1), 0, 4);\n"
                                 "  Screen.String = Trades.FindCode('cu2701xx', 6, 0) + '|' + Trades.FindCode('cu2790', 6, 0) +\n"
                                 "      '|' + Trades.FindCode('cu2791', 6, 0) + '|' + Trades.FindCode('cu2792', 6, 0) + '|' +\n"
                                 "      (Trades.GetCodeParam(0, 2) == r) + '|' + (Trades.GetCodeParam(1, 2) == 0) + '|' +\n"
                                 "      (Trades.GetCodeInfoParam(0, 9) == 0);\n"
                                 "}\n");
  ASSERT_NE(manager, nullptr);
  CQVGrid* grid = GridOf(manager);
  ASSERT_NE(grid, nullptr);
  Receive(facade, Reply(5, 0, 5));
  // SendMessage returns only after the handler has run, so the script's results can be read at
  // once. The reply must come first, since the script attaches its records to existing rows.
  manager->SendMessage(WM_TIMER, 1);
  EXPECT_EQ(Written(manager), "1|2|3|-1|true|true|true");
  // Five entries from the reply plus cu2790 and cu2791; the entries already at rows 2 and 3 are
  // not replaced.
  EXPECT_EQ(grid->GetCodeCount(), 7u);
  CString code;
  // The code is filled in even though the returned record is null. Its 40 characters are 9 of
  // exchange and 31 of code, one fewer than a registration key.
  EXPECT_EQ(grid->GetFullCode(0, 3, code), nullptr) << "the test host has no master records";
  EXPECT_EQ(code.GetLength(), 40) << "the record's key";
  EXPECT_EQ(code.Left(4), "SHFE");
  EXPECT_EQ(code.Right(6), "cu2791");
}

TEST_F(GridBindingTest, UpDownCellsShowTheirImageAndKeepTheirKey) {
  CFormWriter form;
  formparts::CBaseGrid* object = AddGrid(form, true);
  formparts::CBaseGridCell* updn = object->GetCell(1, 0);
  updn->SetUseUpdn(TRUE);
  updn->SetRCVUPDNDID(1104);
  updn->SetRCVUPDNDataIndex(3);
  object->SetUseUpdn(updn);
  CWrappingScreen facade;
  CScreenManager* manager = Open(facade, form);
  ASSERT_NE(manager, nullptr);
  CQVGrid* grid = GridOf(manager);
  ASSERT_NE(grid, nullptr);
  grid->GetIFData()->SetData("2");
  // The index counts the up/down bindings, not the columns: the only one has index 0 although its
  // cell is in column 1.
  _IFData* binding = grid->GetUpdnIFData(0);
  ASSERT_NE(binding, nullptr);
  EXPECT_EQ(grid->GetUpdnIFData(1), nullptr);
  binding->SetRcvData("2", 1, nullptr);
  EXPECT_EQ(grid->GetUpDown(1, 1), 2) << "image 1";
  // The key is kept on the form's cell, which has a single row, while the image belongs to row 1
  // of the grid. A value without an image clears the earlier image but is still stored as the key.
  EXPECT_EQ(grid->GridObject()->GetCell(1, 0)->GetUPDNKey(), 2);
  binding->SetRcvData("3", 1, nullptr);
  EXPECT_EQ(grid->GetUpDown(1, 1), 0) << "no image for 3";
  EXPECT_EQ(grid->GridObject()->GetCell(1, 0)->GetUPDNKey(), 3);
}

TEST_F(GridBindingTest, ADrawnGridTakesRepliesAndPushesIntoTheFormsCells) {
  CFormWriter form;
  AddGrid(form, false);
  CWrappingScreen facade;
  CScreenManager* manager = Open(facade, form);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(GridOf(manager), nullptr) << "no window";
  auto* control = dynamic_cast<CIFGridControl*>(manager->GetControls()[0]);
  ASSERT_NE(control, nullptr);
  formparts::CBaseGrid* object = control->GridObject();
  object->SetReDrawMode(FALSE);
  Receive(facade, Reply(3, 0, 3));
  // The form has one row of cells, so the three records pass through the same cell and the last,
  // priced 100 + 2, remains.
  EXPECT_STREQ(object->GetCell(1, 0)->GetTitle(), "102") << "the cell's title shows the last record";
  ASSERT_TRUE(Apply(manager, Push(Code(1), "9.5")));
  // The code cu2701 came as the second record, yet its push is placed at row 0, the only row a
  // drawn grid of this form has.
  EXPECT_EQ(control->GetAutoRow(), 0);
  EXPECT_STREQ(object->GetCell(1, 0)->GetTitle(), "9.5");
}

}  // namespace gridbinding_test
