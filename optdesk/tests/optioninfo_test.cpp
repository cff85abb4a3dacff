// The option information screens' symbol list: the strike ladder's selection rules, colours
// and row fitting, the list's series loading and selection bookkeeping, its settings keys
// and archive record, and the base window's layout, on the demo instrument set.
#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "codetables.h"
#include "instruments.h"
#include "odtest.h"
#include "optdesk/optioninfo.h"
#include "shown_cells.h"

namespace optioninfotest {

using odtest::OptdeskTest;

// Takes the colour from the cell as the grid hands it out. A row of -1 addresses the heading,
// which the tests read in the same way as the data rows.
COLORREF Back(COptionInfoJongmokGrid& grid, int col, LONG row) {
  CUGCell cell;
  grid.GetCellIndirect(col, row, &cell);
  return cell.GetBackColor();
}

// The chart pane's side: every message the list sends it, with its symbol.
class CRecordingPane : public COptionInfoRightWnd {
 public:
  // For a clear message, or an add or remove with a null symbol, code is an empty string.
  struct Notice {
    UINT message;
    std::string code;
  };
  std::vector<Notice> notices;
  // The reply to the list's question whether it may move to another series: 1 lets the load go on,
  // 0 makes the list keep the series it has.
  LRESULT linkedAnswer = 1;
  // The two strings of the latest question. They are not emptied between loads, unlike notices,
  // which Load clears.
  std::string linked, linkedExchange;

  // Keeps the order of arrival, so comparing the result with a vector checks order and repetition
  // as well as presence.
  std::vector<std::string> Codes(UINT message) const {
    std::vector<std::string> out;
    for (const Notice& n : notices)
      if (n.message == message) out.push_back(n.code);
    return out;
  }

 protected:
  // Adds, removes and clears are noted and still go on to the base class. The linked futures
  // question is answered here and never reaches it, so the test alone decides whether a load is
  // accepted.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_OPTINFO_ADD_SYMBOL || message == WM_OPTINFO_REMOVE_SYMBOL) {
      const auto* p = reinterpret_cast<const CODE_TABLE*>(wParam);
      notices.push_back({message, p != nullptr ? std::string(p->szCode) : std::string()});
    } else if (message == WM_OPTINFO_CLEAR) {
      notices.push_back({message, {}});
    } else if (message == WM_OPTINFO_SET_LINKED_FUTURES) {
      // Both parameters are pointers to characters. They are copied into strings while the sender
      // is still inside the call, so the test can look at them later.
      linked = reinterpret_cast<LPCSTR>(wParam);
      linkedExchange = reinterpret_cast<LPCSTR>(lParam);
      return linkedAnswer;
    }
    return COptionInfoRightWnd::WindowProc(message, wParam, lParam);
  }
};

// A list that notes the series its own reloads ask for.
class CNotingList : public COptionInfoJongmokListWnd {
 public:
  std::vector<std::string> loads;  // "exchange|underlying|futures|month"
  // Only calls that go through virtual dispatch land here. The fixture's Load names the base
  // class's method explicitly and so leaves no entry, which keeps loads for the reloads the list
  // starts by itself.
  int SelChangeMonthCombo(CString exchange, CString underlying, CString futuresCode, CString month) override {
    loads.push_back(std::string(exchange) + "|" + std::string(underlying) + "|" + std::string(futuresCode) + "|" +
                    std::string(month));
    return COptionInfoJongmokListWnd::SelChangeMonthCombo(exchange, underlying, futuresCode, month);
  }
};

// Owns one pane and at most one list at a time. Tests address strikes in two ways: a strike row
// counts from 0, a grid row has the two caption rows in front. Strike row 3 is therefore grid row
// 5. Columns 0 and 1 belong to the calls, 2 to the strike, 3 and 4 to the puts.
class OptionInfoTest : public OptdeskTest {
 protected:
  void SetUp() override {
    OptdeskTest::SetUp();
    // The tables must be on disk under temp_ before the next line reads them into memory; every
    // Code() lookup and every chain in the tests depends on them.
    instruments::WriteCodeTables(instruments::LoadInstrumentSet(instruments::DefaultDataDir()), temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
    pane_ = new CRecordingPane;
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(400, 0, 900, 600), &Host(), 3003));
  }
  // Runs even when an assertion in SetUp failed, so both pointers may still be null. The list goes
  // before the pane because it holds the pane as its notify target, and the base class's part
  // comes last because both are children of its host.
  void TearDown() override {
    if (list_ != nullptr) {
      list_->DestroyWindow();
      delete list_;
      list_ = nullptr;
    }
    if (pane_ != nullptr) {
      pane_->DestroyWindow();
      delete pane_;
      pane_ = nullptr;
    }
    OptdeskTest::TearDown();
  }

  // A list on the host with these grid settings, 400 × 600, loaded with the au2702 chain.
  CNotingList* Open(int maxPerSide, int singleAcross = 0, int futuresSelectable = 0, int markSelection = 1,
                    bool load = true) {
    // Overwrites list_ without freeing what it held. A test that opens a second list must destroy
    // and delete the first one itself.
    list_ = new CNotingList;
    list_->SetGridSelectMode(maxPerSide, singleAcross, 1, futuresSelectable, markSelection);
    list_->SetNotifyTarget(pane_);
    EXPECT_TRUE(list_->Create(&Host(), 1011));
    list_->MoveWindow(0, 0, 400, 600);
    if (load) Load("SHFE", "au2702", "au2702", "2702");
    return list_;
  }
  // Loads through the base class's method, past CNotingList's record, and then drops the notices
  // the load caused. What a test finds in notices afterwards comes from its own actions.
  void Load(const char* exchange, const char* underlying, const char* futures, const char* month) {
    list_->COptionInfoJongmokListWnd::SelChangeMonthCombo(exchange, underlying, futures, month);
    pane_->notices.clear();
  }
  COptionInfoJongmokGrid& Grid() { return list_->GetGrid(); }
  // The option of a side at a strike row.
  std::string At(int isCall, int strikeRow) {
    // Takes a strike row, not a grid row. A strike without an option on this side gives an empty
    // string.
    const OptionDataRecord* d = list_->GetData(isCall, strikeRow);
    return d != nullptr && d->pCode != nullptr ? std::string(d->pCode->szCode) : std::string();
  }
  std::vector<std::string> Selected() {
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < list_->GetSelectedCodes().GetSize(); ++i)
      out.push_back(static_cast<CODE_TABLE*>(list_->GetSelectedCodes()[i])->szCode);
    return out;
  }
  // The numbers are grid rows, captions included: the first strike is 2.
  static std::vector<int> Rows(const CUIntArray& rows) {
    std::vector<int> out;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) out.push_back(static_cast<int>(rows[i]));
    return out;
  }
  // Reads from the start whatever the file's position was, and leaves the position at the end.
  static std::string Bytes(CMemFile& file) {
    const ULONGLONG n = file.GetLength();
    std::string out(static_cast<size_t>(n), '\0');
    file.SeekToBegin();
    file.Read(out.data(), static_cast<UINT>(n));
    return out;
  }
  // The four bytes as they lie in memory, low byte first on Windows: Int(3) is 03 00 00 00.
  static std::string Int(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
  // A string in the record is its length in four bytes and then its characters, with no
  // terminator. Str("SHFE") is 8 bytes: 04 00 00 00 and the four letters.
  static std::string Str(const std::string& s) { return Int(static_cast<int32_t>(s.size())) + s; }

  CRecordingPane* pane_ = nullptr;
  // Null before Open and after a test has deleted the list; TearDown relies on that to avoid
  // deleting it twice.
  CNotingList* list_ = nullptr;
};

// ---- The ladder ---------------------------------------------------------------------------

TEST_F(OptionInfoTest, StrikesAreOrderedByValueAcrossADigitCount) {
  Open(-1);
  // The chain crosses from three digits to four. Ordered as text, "1000.00" would come before
  // "800.00"; ordered by value it is last.
  const std::vector<std::string> up = {"800.00", "820.00", "840.00", "860.00", "880.00", "900.00", "920.00", "940.00", "960.00", "980.00", "1000.00"};
  std::vector<std::string> strikes;
  for (INT_PTR i = 0; i < list_->GetStrikeTexts().GetSize(); ++i)
    strikes.push_back(std::string(list_->GetStrikeTexts()[i]));
  EXPECT_EQ(strikes, up);
  // Eleven strikes and the two caption rows. The last strike, strike row 10, is therefore grid row
  // 12.
  EXPECT_EQ(Grid().GetNumberRows(), 13);
  EXPECT_STREQ(Grid().QuickGetText(2, 12), "1000.00");
  EXPECT_EQ(At(1, 0), "au2702C800");
  EXPECT_EQ(At(0, 10), "au2702P1000");
  // Slot k of the codes belongs to strike row count-1-k.
  EXPECT_STREQ(static_cast<CODE_TABLE*>(list_->GetCallCodes()[10])->szCode, "au2702C800");
  CString code;
  // Compares pointers: the grid must hand back the very CODE_TABLE that the list's record refers
  // to, besides filling in the code's text.
  EXPECT_EQ(Grid().GetFullCode(3, 12, code), list_->GetData(0, 10)->pCode);
  EXPECT_EQ(code, "au2702P1000");
  EXPECT_EQ(Grid().GetFullCode(2, 12, code), nullptr) << "the strike column names no symbol";

  // The order is followed by a fresh load, and the ladder built by that load is what is checked.
  // Strike row 0 now holds the highest strike, so row numbers no longer mean the same strikes as
  // above.
  list_->SetStrikeOrder(1);
  Load("SHFE", "au2702", "au2702", "2702");
  EXPECT_EQ(std::string(list_->GetStrikeTexts()[0]), "1000.00");
  EXPECT_EQ(std::string(list_->GetStrikeTexts()[10]), "800.00");
  EXPECT_EQ(At(1, 0), "au2702C1000");
}

TEST_F(OptionInfoTest, SelectionRulesOfEachMaximum) {
  // Clicks go in, and three results come out: the rows left selected on each side and the exact
  // sequence of notices to the pane. A row's strike is 800 + 20 × (row - 2), so row 5 is 860.
  struct Case {
    const char* name;
    int maxPerSide, singleAcross;
    std::vector<std::pair<int, int>> clicks;  // (column, grid row)
    std::vector<int> calls, puts;              // rows selected at the end
    std::vector<std::pair<UINT, std::string>> notices;
  };
  const UINT add = WM_OPTINFO_ADD_SYMBOL, remove = WM_OPTINFO_REMOVE_SYMBOL;
  // The order of add and remove differs between the maxima. With one per side the new symbol is
  // added before the old one is removed. With two, clicks on rows 2 and 3 fill the side; the click
  // on row 4 first removes row 3, the newest, and then adds row 4, leaving 2 and 4. A second click
  // on a selected cell deselects it without a limit, but changes nothing when one per side is the
  // rule.
  const Case cases[] = {
      {"one per side moves, the new notice first", 1, 0, {{1, 2}, {1, 3}}, {3}, {},
       {{add, "au2702C800"}, {add, "au2702C820"}, {remove, "au2702C800"}}},
      {"one per side keeps a clicked selected cell", 1, 0, {{1, 2}, {1, 2}}, {2}, {}, {{add, "au2702C800"}}},
      {"a maximum of two replaces the newest", 2, 0, {{0, 2}, {0, 3}, {0, 4}}, {2, 4}, {},
       {{add, "au2702C800"}, {add, "au2702C820"}, {remove, "au2702C820"}, {add, "au2702C840"}}},
      {"single across sides", 1, 1, {{1, 2}, {3, 5}}, {}, {5},
       {{add, "au2702C800"}, {add, "au2702P860"}, {remove, "au2702C800"}}},
      {"the minimum count kept", 1, 0, {{1, 2}, {4, 5}, {1, 2}, {4, 5}}, {2}, {5},
       {{add, "au2702C800"}, {add, "au2702P860"}}},
      {"no limit, clicked twice", -1, 0, {{1, 2}, {4, 5}, {1, 2}}, {}, {5},
       {{add, "au2702C800"}, {add, "au2702P860"}, {remove, "au2702C800"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.maxPerSide, c.singleAcross);
    // Calls the grid's click handler directly, with no mouse message or pixel position involved.
    for (auto [col, row] : c.clicks) Grid().OnDataCellClick(col, row);
    EXPECT_EQ(Rows(Grid().SelectedRows(1)), c.calls);
    EXPECT_EQ(Rows(Grid().SelectedRows(0)), c.puts);
    std::vector<std::pair<UINT, std::string>> got;
    for (const auto& n : pane_->notices) got.emplace_back(n.message, n.code);
    EXPECT_EQ(got, c.notices);
    // The list's selected symbols follow the grid.
    std::vector<std::string> expected;
    // The selected rows are grid rows and At wants strike rows, hence the 2 for the captions.
    for (int row : c.calls) expected.push_back(At(1, row - 2));
    for (int row : c.puts) expected.push_back(At(0, row - 2));
    std::vector<std::string> selected = Selected();
    // Both sides are sorted because only the set of symbols matters here; the order of selection
    // is already checked through the notices.
    std::sort(selected.begin(), selected.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, expected);
    // Each case starts with a new list, so no selection carries over. The null pointer matters to
    // TearDown if this was the last case.
    list_->DestroyWindow();
    delete list_;
    list_ = nullptr;
  }
}

TEST_F(OptionInfoTest, NoticesCarryTheSideAndGridRow) {
  // A host of the grid alone sees the grid's own notices.
  struct Log : CWnd {
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> got;
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
      // Notes the raw parameters before passing the message on. For selected and deselected,
      // wParam is the side, with 0 for puts; for the click messages it is the column. lParam is
      // the grid row in both.
      if (m == WM_OPTINFO_CELL_SELECTED || m == WM_OPTINFO_CELL_DESELECTED || m == WM_OPTINFO_CALL_CLICK ||
          m == WM_OPTINFO_PUT_CLICK)
        got.emplace_back(m, w, l);
      return CWnd::WindowProc(m, w, l);
    }
  } log;
  ASSERT_TRUE(log.CreateEx(0, AfxRegisterWndClass(0), "log", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300),
                           &Host(), 0));
  COptionInfoJongmokGrid grid;
  grid.SetSelectMode(-1, 0, 0, 1, 1);
  ASSERT_TRUE(grid.CBasicGridCtrl::Create(&log, CRect(0, 0, 300, 300), 1010));
  // Two caption rows and three strike rows, so the clicks on row 3 below hit the middle strike.
  grid.SetNumberRows(5);
  for (int r = 0; r < 3; ++r) grid.SetStrikeRow(r, "1");
  grid.OnDataCellClick(4, 3);
  grid.OnDataCellClick(4, 3);
  grid.OnDataCellClick(2, 3);  // the strike column does nothing
  // A click on the heading arrives with row -1. It selects the futures, and the notices carry -1
  // as the row with the side of the clicked column.
  grid.OnTH_LClicked(3, -1, 1, nullptr, nullptr, 0);
  using T = std::tuple<UINT, WPARAM, LPARAM>;
  // The change of selection is reported before the click. The second click on the same cell
  // therefore gives deselected and then put click, and the click on the strike column leaves no
  // entry at all.
  const std::vector<T> expected = {
      T{WM_OPTINFO_CELL_SELECTED, 0, 3},   T{WM_OPTINFO_PUT_CLICK, 4, 3},  T{WM_OPTINFO_CELL_DESELECTED, 0, 3},
      T{WM_OPTINFO_PUT_CLICK, 4, 3},       T{WM_OPTINFO_CELL_SELECTED, 0, -1}, T{WM_OPTINFO_PUT_CLICK, 3, -1}};
  EXPECT_EQ(log.got, expected);
  EXPECT_EQ(grid.IsFuturesSelected(), 1);
  EXPECT_EQ(Back(grid, 3, -1), RGB(221, 248, 177));
  // The grid is a child of log, so its window is destroyed first, while its parent still exists.
  grid.DestroyWindow();
  log.DestroyWindow();
}

TEST_F(OptionInfoTest, RowColoursAndCaptions) {
  Open(-1);
  COptionInfoJongmokGrid& g = Grid();
  // Eleven strikes: calls from the top of the table, puts ending on white.
  EXPECT_EQ(g.GetRowColor(2, 1), RGB(255, 255, 255));
  // The two sides are shaded in opposite directions: calls start white at the lowest strike and
  // are tinted at the highest, puts start tinted and end white.
  EXPECT_EQ(g.GetRowColor(12, 1), RGB(253, 230, 229));
  EXPECT_EQ(g.GetRowColor(2, 0), RGB(224, 231, 240));
  EXPECT_EQ(g.GetRowColor(12, 0), RGB(255, 255, 255));
  EXPECT_EQ(Back(g, 4, 12), RGB(255, 255, 255));
  // The caption rows do not belong to the ladder's shading; rows 0 and 1 have the side's own
  // strong colour.
  EXPECT_EQ(g.GetRowColor(0, 1), RGB(238, 111, 102));
  EXPECT_EQ(g.GetRowColor(1, 0), RGB(58, 118, 194));
  // Captions: the texts of the string table in their colours.
  EXPECT_STREQ(g.QuickGetText(0, 0), "Call");
  EXPECT_STREQ(g.QuickGetText(3, 0), "Put");
  EXPECT_STREQ(g.QuickGetText(2, 0), "行使价");
  EXPECT_STREQ(g.QuickGetText(1, 1), "现价");
  EXPECT_STREQ(g.QuickGetText(0, -1), "期货");
  EXPECT_STREQ(g.QuickGetText(0, 1), "涨跌率");
  EXPECT_EQ(Back(g, 2, 0), RGB(89, 89, 89));
  CUGCell caption;
  g.GetCellIndirect(0, 0, &caption);
  EXPECT_EQ(caption.GetTextColor(), RGB(255, 255, 255));
  EXPECT_EQ(Back(g, 4, 1), RGB(58, 118, 194));
  EXPECT_EQ(g.QuickGetTextColor(2, 5), RGB(67, 67, 67));
  // A ladder of 30 strikes: the call colours stop at the last entry, the puts are not moved.
  g.SetNumberRows(32);
  // 32 rows are 30 strikes and the captions, so 31 is the last strike's row.
  EXPECT_EQ(g.GetRowColor(31, 1), RGB(250, 173, 168));
  EXPECT_EQ(g.GetRowColor(2, 0), RGB(153, 176, 206));
  // A selected cell takes the selection colour with mark selection.
  g.SetNumberRows(13);
  // The click is on column 1, and the colour is checked on column 0: the whole call side of the
  // row is marked. The put side of the same row keeps its ladder colour.
  g.OnDataCellClick(1, 4);
  EXPECT_EQ(Back(g, 0, 4), RGB(221, 248, 177));
  EXPECT_EQ(Back(g, 3, 4), g.GetRowColor(4, 0));
}

TEST_F(OptionInfoTest, FitRowsSharesTheHeightOrScrolls) {
  Open(-1);
  COptionInfoJongmokGrid& g = Grid();
  // 13 rows and the heading in 14 × 30 + 5 pixels: the first five rows one pixel higher.
  CRect window, client;
  // MoveWindow takes the outer size, while the rows share the client area. Adding the difference
  // of the two heights makes the client area exactly 425 pixels high whatever the border.
  g.GetWindowRect(&window);
  g.GetClientRect(&client);
  g.MoveWindow(0, 0, 300, 425 + window.Height() - client.Height());
  EXPECT_EQ(g.GetVS_Width(), 0);
  EXPECT_EQ(g.GetTH_Height(), 30);
  // Five pixels are left over after 14 × 30, and rows 0 to 4 get one each. The heading gets none:
  // 30 + 5 × 31 + 8 × 30 = 425.
  EXPECT_EQ(g.GetRowHeight(4), 31);
  EXPECT_EQ(g.GetRowHeight(5), 30);
  // Too low for rows of 22: the scroll bar and rows of 22.
  g.MoveWindow(0, 0, 300, 200);
  // The heading and 13 rows at 22 pixels need 14 × 22 = 308, more than the 200 given, so the rows
  // stop shrinking and the bar takes 16 pixels of width.
  EXPECT_EQ(g.GetVS_Width(), 16);
  EXPECT_EQ(g.GetTH_Height(), 22);
  EXPECT_EQ(g.GetRowHeight(0), 22);
  EXPECT_EQ(g.GetRowHeight(12), 22);
}

TEST_F(OptionInfoTest, AtTheMoneyRowIsMarkedAndSelectedOnlyFromAQuote) {
  Open(1, 0, 0, 1);
  // The first of equal distances wins; a price at or below 0 takes the last row.
  EXPECT_EQ(list_->FindAtmRow(910), 5);
  EXPECT_EQ(list_->FindAtmRow(902.7), 5);
  EXPECT_EQ(list_->FindAtmRow(0), 10);
  EXPECT_EQ(list_->FindAtmRow(-3), 10);
  // 899.5 is nearest to 900, strike row 5, which is grid row 7. The second argument tells a tick
  // (1) from a quote reply (0).
  list_->SetUnderlyingPrice("899.5", 1);  // a tick: marked, not selected
  EXPECT_EQ(Grid().GetAtmRow(), 7);
  EXPECT_EQ(Grid().QuickGetTextColor(2, 7), RGB(223, 2, 2));
  EXPECT_EQ(Back(Grid(), 2, 7), RGB(255, 233, 208));
  EXPECT_TRUE(Selected().empty());
  // 941 is nearest to 940, strike row 7 and grid row 9. One call and one put fit the maximum of
  // one per side.
  list_->SetUnderlyingPrice("941", 0);  // a quote reply with nothing selected: both sides
  EXPECT_EQ(Grid().GetAtmRow(), 9);
  EXPECT_EQ(Grid().QuickGetTextColor(2, 7), RGB(67, 67, 67)) << "the old mark is restored";
  EXPECT_EQ(Selected(), (std::vector<std::string>{"au2702C940", "au2702P940"}));
  // The mark moves to 800 in grid row 2, but a selection that already exists is left as it is.
  list_->SetUnderlyingPrice("801", 0);  // something is selected now
  EXPECT_EQ(Grid().GetAtmRow(), 2);
  EXPECT_EQ(Selected().size(), 2u);
  // Without mark selection nothing is selected automatically.
  list_->DestroyWindow();
  delete list_;
  Open(1, 0, 0, 0);
  list_->SetUnderlyingPrice("941", 0);
  EXPECT_TRUE(Selected().empty());
  // No strike rows: no row.
  Load("SHFE", "au2702", "au2702", "2799");
  EXPECT_EQ(list_->FindAtmRow(900), -1);
}

// ---- The list window ------------------------------------------------------------------------

TEST_F(OptionInfoTest, LoadingASeriesAsksThePaneAndClearsIt) {
  Open(-1, 0, 0, 1, false);
  Load("SHFE", "au2702", "au2702", "2702");
  Grid().OnDataCellClick(1, 2);
  // The question to the pane comes before anything in the list is touched. After a refusal the
  // call returns 0, and both the ladder and the selection are still those of the old series.
  pane_->linkedAnswer = 0;  // refused: the series stays
  EXPECT_EQ(list_->COptionInfoJongmokListWnd::SelChangeMonthCombo("SHFE", "au2704", "au2704", "2704"), 0);
  EXPECT_EQ(pane_->linked, "au2704|au2704|2704");
  EXPECT_EQ(pane_->linkedExchange, "SHFE");
  EXPECT_EQ(At(1, 0), "au2702C800");
  EXPECT_EQ(Selected().size(), 1u);
  pane_->linkedAnswer = 1;
  // Leaves only the notices of the accepted load below.
  pane_->notices.clear();
  // A month without options: the caption rows stay, the selection leaves the pane.
  EXPECT_EQ(list_->COptionInfoJongmokListWnd::SelChangeMonthCombo("SHFE", "au2702", "au2702", "2799"), 1);
  EXPECT_EQ(Grid().GetNumberRows(), 2);
  EXPECT_TRUE(Selected().empty());
  // The clear comes first, and the removal of the symbol that had been selected follows.
  ASSERT_EQ(pane_->notices.size(), 2u);
  EXPECT_EQ(pane_->notices[0].message, static_cast<UINT>(WM_OPTINFO_CLEAR));
  EXPECT_EQ(pane_->notices[1].message, static_cast<UINT>(WM_OPTINFO_REMOVE_SYMBOL));
  EXPECT_EQ(pane_->notices[1].code, "au2702C800");
  // The underlying is taken over even though the month has no options.
  EXPECT_EQ(list_->GetUnderlying(), Code("au2702"));
}

TEST_F(OptionInfoTest, HeadingListsTheProductsFuturesAndChangesMonth) {
  Open(-1);
  // Open has no way to set the option select view, so its list is replaced by one built by hand,
  // with the futures selectable and the view set before Create.
  list_->DestroyWindow();
  delete list_;
  list_ = new CNotingList;
  list_->SetGridSelectMode(-1, 0, 1, 1, 1);
  list_->SetOptionSelectView(0, 1, 1, 0, 0, 1);
  list_->SetNotifyTarget(pane_);
  ASSERT_TRUE(list_->Create(&Host(), 1011));
  list_->MoveWindow(0, 0, 400, 600);
  Load("SHFE", "au2702", "au2702", "2702");
  EXPECT_EQ(list_->GetFutures(), Code("au2702"));
  EXPECT_EQ(list_->GetFuturesMonthText(), "27.02");
  EXPECT_GE(list_->GetMonthListText().Find("27.02\n"), 0) << list_->GetMonthListText().GetString();
  EXPECT_STREQ(Grid().QuickGetText(2, -1), "27.02");
  // A choice that matches no month changes nothing; a month's text moves the futures.
  CString none = "31.13";
  // The parameter points to a CString on the stack. That works because SendMessage returns only
  // after the message has been handled. The answer is 1 although no month matched, so the
  // unchanged futures and the empty notices are the real check.
  EXPECT_EQ(list_->SendMessage(WM_OPTINFO_HEADING_CHOICE, reinterpret_cast<WPARAM>(&none)), 1);
  EXPECT_EQ(list_->GetFutures(), Code("au2702"));
  EXPECT_TRUE(pane_->notices.empty());
  ASSERT_GE(list_->GetFuturesMonths().GetSize(), 2);
  // Months are numbers in the form yymm, while the heading shows yy.mm: 2702 splits into 27 and 02
  // and becomes "27.02".
  const UINT second = list_->GetFuturesMonths()[1];
  CString label;
  label.Format("%02u.%02u", second / 100, second % 100);
  EXPECT_EQ(list_->SendMessage(WM_OPTINFO_HEADING_CHOICE, reinterpret_cast<WPARAM>(&label)), 1);
  ASSERT_NE(list_->GetFutures(), Code("au2702"));
  // Moving to another month's futures announces the new futures to the pane as an added symbol.
  EXPECT_EQ(pane_->Codes(WM_OPTINFO_ADD_SYMBOL), std::vector<std::string>{list_->GetFutures()->szCode});
  // The futures selected from the heading joins the selection and leaves it again.
  pane_->notices.clear();
  Grid().OnTH_LClicked(3, -1, 1, nullptr, nullptr, 0);
  EXPECT_EQ(Selected(), std::vector<std::string>{list_->GetFutures()->szCode});
  // Column 4 stands for the same futures as column 3, so this click undoes the selection made by
  // the one before.
  Grid().OnTH_LClicked(4, -1, 1, nullptr, nullptr, 0);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(pane_->Codes(WM_OPTINFO_REMOVE_SYMBOL), std::vector<std::string>{list_->GetFutures()->szCode});
}

TEST_F(OptionInfoTest, CzceSeriesListsOnlyItsOwnProduct) {
  Open(-1, 0, 0, 1, false);
  // Without an exchange every futures is a candidate: the product is "SR", not "S".
  for (const char* exchange : {"", "CZCE"}) {
    SCOPED_TRACE(exchange);
    // The code has one digit for the year, but the month is passed in full as 2705.
    Load(exchange, "SR705", "SR705", "2705");
    const CPtrArray& futures = list_->GetMonthFutures();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_GT(futures.GetSize(), 0);
    for (INT_PTR i = 0; i < futures.GetSize(); ++i)
      EXPECT_STREQ(static_cast<CODE_TABLE*>(futures[i])->szProductId, "SR")
          << static_cast<CODE_TABLE*>(futures[i])->szCode;
  }
  EXPECT_EQ(list_->GetFutures(), Code("SR705"));
  EXPECT_EQ(list_->GetStrikeTexts().GetSize(), 5);
}

TEST_F(OptionInfoTest, ButtonsAndLayout) {
  Open(-1);
  ASSERT_EQ(list_->GetButtonCount(), 8);
  CString caption;
  list_->GetButton(4)->GetWindowText(caption);
  EXPECT_EQ(caption, "Delta");
  // Button k has the control ID 1100 + k, and k is also the number of the value kind it chooses.
  EXPECT_EQ(list_->GetButton(7)->GetDlgCtrlID(), 1107);
  EXPECT_EQ(list_->GetButton(0)->GetClickMode(), 1);
  // Turns the screen rectangle into the parent's client coordinates, so the expected numbers do
  // not depend on where the host stands.
  auto placed = [](CWnd* w) {
    CRect rc;
    w->GetWindowRect(&rc);
    w->GetParent()->ScreenToClient(&rc);
    return rc;
  };
  // Four buttons in a row, starting at 2, 101, 200 and 299. The first three are 97 wide, and the
  // last runs on to 399. The second row starts at 51 and the grid at 76, below both.
  EXPECT_EQ(placed(list_->GetButton(0)), CRect(2, 26, 99, 50));
  EXPECT_EQ(placed(list_->GetButton(3)), CRect(299, 26, 399, 50));
  EXPECT_EQ(placed(list_->GetButton(5)), CRect(101, 51, 198, 75));
  EXPECT_EQ(placed(&Grid()), CRect(2, 76, 400, 599));
  list_->MoveWindow(0, 0, 150, 300);
  // Four buttons of 38 take 152 pixels, more than the window's 150, so at this size the width is
  // no longer an even share.
  for (int k : {0, 1, 2, 4}) EXPECT_EQ(placed(list_->GetButton(k)).Width(), 38) << k;
  // A value button chooses its kind, releases the old one and rewrites the value column.
  OptionDataRecord* d = list_->GetData(1, 0);
  // GetData returns the list's own record, so the value written here is what the change of kind
  // reads when it rewrites column 0.
  d->dDelta = 0.51234;
  list_->SendMessage(WM_COMMAND, MAKEWPARAM(1104, BN_CLICKED), 0);
  EXPECT_EQ(list_->GetValueKind(), 4);
  EXPECT_EQ(list_->GetButton(0)->GetClickMode(), 0);
  EXPECT_EQ(list_->GetButton(4)->GetClickMode(), 1);
  EXPECT_STREQ(Grid().QuickGetText(0, 1), "Delta");
  // Deltas are shown with four decimals: 0.51234 becomes 0.5123.
  EXPECT_STREQ(Grid().QuickGetText(0, 2), "0.5123");
  EXPECT_STREQ(Grid().QuickGetText(4, 2), "-") << "no greeks yet";
  // 1109 would be kind 9, but the last button is 7; the kind chosen before must survive.
  list_->SendMessage(WM_COMMAND, MAKEWPARAM(1109, BN_CLICKED), 0);
  EXPECT_EQ(list_->GetValueKind(), 4) << "no such button";
}

TEST_F(OptionInfoTest, BaseWindowPlacesTheListBesideThePane) {
  // The base window asks these two methods for its children when it is created. Returning a
  // recording pane is what makes the cast further down valid.
  struct Kind : COptionInfoChartBaseWnd {
    COptionInfoLeftWnd* CreateLeftWnd() override { return new COptionInfoLeftWnd; }
    COptionInfoRightWnd* CreateRightWnd() override { return new CRecordingPane; }
  } base;
  ASSERT_TRUE(base.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 600), &Host(), 1));
  base.MoveWindow(0, 0, 1000, 600);
  auto placed = [](CWnd* w) {
    CRect rc;
    w->GetWindowRect(&rc);
    w->GetParent()->ScreenToClient(&rc);
    return rc;
  };
  ASSERT_NE(base.GetLeftWnd()->GetSafeHwnd(), nullptr);
  EXPECT_EQ(base.GetLeftWnd()->GetDlgCtrlID(), 3002);
  EXPECT_EQ(base.GetRightWnd()->GetDlgCtrlID(), 3003);
  EXPECT_EQ(placed(base.GetLeftWnd()), CRect(0, 0, 400, 600));
  EXPECT_EQ(placed(base.GetRightWnd()), CRect(400, 0, 1000, 600));
  EXPECT_EQ(base.GetRightWnd()->GetLeftWnd(), base.GetLeftWnd());
  COptionInfoJongmokListWnd* list = base.GetLeftWnd()->GetListWnd();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetNotifyTarget(), base.GetRightWnd());
  // 1 hides the list and gives the pane the full width; 0 brings back the split at 400.
  EXPECT_EQ(base.SendMessage(WM_OPTINFO_TOGGLE_LIST, 1), 1);
  EXPECT_EQ(placed(base.GetRightWnd()), CRect(0, 0, 1000, 600));
  base.SendMessage(WM_OPTINFO_TOGGLE_LIST, 0);
  EXPECT_EQ(placed(base.GetLeftWnd()), CRect(0, 0, 400, 600));
  // The symbols chosen in the list reach the pane; the left window answers their colours.
  list->SelChangeMonthCombo("SHFE", "au2702", "au2702", "2702");
  // Column 4 is on the put side and grid row 3 is strike row 1, hence the 820 put.
  list->GetGrid().OnDataCellClick(4, 3);
  auto* pane = static_cast<CRecordingPane*>(base.GetRightWnd());
  EXPECT_EQ(pane->Codes(WM_OPTINFO_ADD_SYMBOL), std::vector<std::string>{"au2702P820"});
  EXPECT_EQ(base.GetLeftWnd()->SendMessage(WM_OPTINFO_GET_SYMBOL_COLOR,
                                           reinterpret_cast<WPARAM>(Code("au2702P820"))),
            static_cast<LRESULT>(list->GetGrid().GetRowColor(3, 0)));
  // The futures is no option of the ladder and has no row, so its colour is 0.
  EXPECT_EQ(list->GetSymbolRowColor(Code("au2702")), 0u);
  CMemFile file;
  {
    // The inner block ends the archive, which flushes its buffer to the file. Read any earlier,
    // the file could still lack the data.
    CArchive ar(&file, CArchive::store);
    base.Serialize(ar);
  }
  // The base's 0, then the left window's record: version 2, mode 0, and no codes, which
  // come from the owning screen's saving (there is no screen here).
  file.SeekToBegin();
  int32_t head[4] = {};
  file.Read(head, sizeof head);
  EXPECT_EQ(head[0], 0);
  EXPECT_EQ(head[1], 2);
  EXPECT_EQ(head[2], 0);
  EXPECT_EQ(head[3], 0);
  base.DestroyWindow();
  EXPECT_EQ(base.GetLeftWnd(), nullptr);
}

TEST_F(OptionInfoTest, SetSelectCodesReloadsAndClicksTheCodes) {
  Open(-1, 0, 0, 1, false);
  list_->GetSelector().SetCodeTable(Code("au2702C800"));
  // Setting the selector's symbol may load a series too; only the reload made by SetSelectCodes is
  // to be counted.
  list_->loads.clear();
  CPtrArray codes;
  // The put comes before the call, and a null entry closes the array. The null is skipped, and the
  // selection below lists the call first all the same.
  codes.Add(Code("au2702P900"));
  codes.Add(Code("au2702C840"));
  codes.Add(nullptr);
  list_->SetSelectCodes(&codes);
  // The selector was on the series already: the list reloads it, the month as yymm.
  ASSERT_EQ(list_->loads.size(), 1u);
  EXPECT_EQ(list_->loads[0], "SHFE|au2702|au2702|2702");
  EXPECT_EQ(Selected(), (std::vector<std::string>{"au2702C840", "au2702P900"}));
  // The 840 call is strike row 2, so grid row 4.
  EXPECT_EQ(Rows(Grid().SelectedRows(1)), std::vector<int>{4});
  // No codes: the same reload.
  list_->loads.clear();
  list_->SetSelectCodes(nullptr);
  ASSERT_EQ(list_->loads.size(), 1u);
  EXPECT_EQ(list_->loads[0], "SHFE|au2702|au2702|2702");
}

TEST_F(OptionInfoTest, SettingsKeysAndValueKindMend) {
  Open(-1);
  const CString file = File("SysFiles/User/launcher.ini").c_str();
  {
    // The profile object lives only within this block, so it is gone before the keys are read from
    // the file.
    CProfile profile(file, "7001");
    list_->SendMessage(WM_COMMAND, MAKEWPARAM(1106, BN_CLICKED), 0);
    list_->SaveSelectState(&profile);
  }
  EXPECT_EQ(Key(file, "7001", "ClickID"), "6");
  EXPECT_EQ(Key(file, "7001", "FutureCode"), "au2702");
  EXPECT_EQ(Key(file, "7001", "FutureExchange"), "SHFE");
  EXPECT_EQ(Key(file, "7001", "OptExchange"), "SHFE");
  EXPECT_EQ(Key(file, "7001", "OptUnderLying"), "au2702");
  // Read back into a fresh list: the kind and the heading's futures.
  list_->DestroyWindow();
  delete list_;
  // Opened without a series, so the futures and the underlying found below can only come from the
  // settings.
  Open(-1, 0, 0, 1, false);
  CProfile profile(file, "7001");
  list_->LoadSelectState(&profile);
  EXPECT_EQ(list_->GetValueKind(), 6);
  EXPECT_EQ(list_->GetButton(6)->GetClickMode(), 1);
  EXPECT_EQ(list_->GetFutures(), Code("au2702"));
  EXPECT_EQ(list_->GetOptUnderlying(), "au2702");
  // A kind outside the buttons is ignored.
  profile.WriteProfileInt("ClickID", 9);
  list_->LoadSelectState(&profile);
  EXPECT_EQ(list_->GetValueKind(), 6);
  profile.WriteProfileInt("ClickID", -1);
  list_->LoadSelectState(&profile);
  EXPECT_EQ(list_->GetValueKind(), 6);
}

TEST_F(OptionInfoTest, ArchiveRecordByteForByte) {
  Open(-1);
  // Chooses kind 3 first, so that the second number of the record differs from the version in
  // front of it.
  list_->SendMessage(WM_COMMAND, MAKEWPARAM(1103, BN_CLICKED), 0);
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    list_->Serialize(ar);
  }
  // The version, the value kind, the underlying with its exchange, and the futures with its
  // exchange. With the length prefixes that makes 4 + 4 + 10 + 8 + 10 + 8 = 44 bytes.
  EXPECT_EQ(Bytes(file), Int(1) + Int(3) + Str("au2702") + Str("SHFE") + Str("au2702") + Str("SHFE"));

  // No futures set: the underlying and exchange repeat; looked up as a futures on loading.
  Load("SHFE", "au2702", "none", "2702");
  // "none" matches no futures, which is the state the next record is about.
  ASSERT_EQ(list_->GetFutures(), nullptr);
  CMemFile none;
  {
    CArchive ar(&none, CArchive::store);
    list_->Serialize(ar);
  }
  EXPECT_EQ(Bytes(none), Int(1) + Int(3) + Str("au2702") + Str("SHFE") + Str("au2702") + Str("SHFE"));

  // Loading: the kind and the futures; a string longer than its field is cut to it.
  CMemFile in;
  const std::string record = Int(1) + Int(5) + Str("au2702") + Str("SHFE") + Str("au2702") + Str("SHFE");
  in.Write(record.data(), static_cast<UINT>(record.size()));
  // Writing left the position at the end of the file; the archive reads from wherever it stands.
  in.SeekToBegin();
  {
    CArchive ar(&in, CArchive::load);
    list_->Serialize(ar);
  }
  EXPECT_EQ(list_->GetValueKind(), 5);
  EXPECT_EQ(list_->GetFutures(), Code("au2702"));
  CMemFile longer;
  // The first string has 6 + 34 = 40 characters, and 31 of them remain after loading: au2702 and
  // 25 of the x. The strings behind it must still be read from the right place, so its full length
  // has to be consumed.
  const std::string cut = Int(1) + Int(0) + Str("au2702" + std::string(34, 'x')) + Str("") + Str("au2702") + Str("SHFE");
  longer.Write(cut.data(), static_cast<UINT>(cut.size()));
  longer.SeekToBegin();
  {
    CArchive ar(&longer, CArchive::load);
    list_->Serialize(ar);
  }
  EXPECT_EQ(list_->GetOptUnderlying(), CString(("au2702" + std::string(25, 'x')).c_str()));
  // Version 0 holds only the kind; a later version is refused; an unknown kind is ignored.
  for (const auto& [bytes, refused, kind] : std::vector<std::tuple<std::string, bool, int>>{
           {Int(0) + Int(2), false, 2}, {Int(2) + Int(4) + Str("au2702"), true, 2}, {Int(0) + Int(9), false, 2}}) {
    // The three records are loaded into the same list one after another, so the expected kinds
    // build on each other. The first sets 2. The second is refused before its 4 is taken over, and
    // the third's 9 has no button, so 2 stays both times.
    CMemFile f;
    f.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    bool thrown = false;
    try {
      list_->Serialize(ar);
    } catch (CArchiveException* e) {
      // MFC throws its exceptions as pointers, and whoever catches one must release it with
      // Delete.
      e->Delete();
      thrown = true;
    }
    EXPECT_EQ(thrown, refused);
    EXPECT_EQ(list_->GetValueKind(), kind);
  }
}

TEST_F(OptionInfoTest, ScreenshotsOfTheListInPriceAndDeltaKinds) {
  Open(-1);
  list_->MoveWindow(0, 0, 400, 420);
  auto& g = Grid();
  for (int r = 0; r < 11; ++r)
    for (int isCall : {1, 0}) {
      OptionDataRecord* d = list_->GetData(isCall, r);
      // A strike may lack an option on one side; such cells are skipped here and in the checks
      // below.
      if (d == nullptr) continue;
      const double strike = 800 + 20 * r;
      // The amount by which the option is in the money at 902.7, and a remainder that grows with
      // the row. At r = 5 the strike is 900: the call costs 2.7 + 8 + 5 = 15.7 and the put 0 + 6 +
      // 5 = 11.
      const double price = isCall ? std::max(902.7 - strike, 0.0) + 8 + r : std::max(strike - 902.7, 0.0) + 6 + r;
      // The shift of 0.37 keeps the change away from 0, so each option clearly rises or falls.
      // Over three rows the calls get -0.63, 0.37 and 1.37, the puts -1.37, -0.37 and 0.63.
      d->dRate = (r % 3) - 1 + 0.37 * (isCall ? 1 : -1);
      d->dDelta = isCall ? 1.0 - r / 11.0 : -r / 11.0;
      d->dIV = 18.5 + r * 0.3;
      g.ShowOptionPrice(r, isCall, price, d->dRate, 2, 0);
      list_->WriteValueCell(d, 0);
    }
  g.ShowFuturesQuote(902.7, 0.84, 2);
  // Marks the 900 strike, the nearest to 902.7, in grid row 7.
  list_->SetUnderlyingPrice("902.7", 0);
  g.RedrawAll();
  Shot(list_, "optinfo_symbollist_rate");
  const COLORREF up = TIV_AFX_DATA::GetData().clrTextUp, down = TIV_AFX_DATA::GetData().clrTextDown;
  auto shown = [&](int col, LONG row, COLORREF colour) { return ShownInCell(g, col, row, colour); };
  // Each side's price and change in the colour of the change's sign: rows 0, 3, ... fall,
  // the calls of rows 1, 4, ... rise and their puts fall, rows 2, 5, ... rise.
  int checked = 0;
  for (int r = 0; r < 11; ++r)
    for (int isCall : {1, 0}) {
      const OptionDataRecord* d = list_->GetData(isCall, r);
      if (d == nullptr) continue;
      SCOPED_TRACE(std::to_string(r) + (isCall ? " call" : " put"));
      // The colour the cell must show and the one it must not. Checking both catches a cell drawn
      // in the wrong colour as well as an empty one.
      const COLORREF ink = d->dRate > 0 ? up : down, other = d->dRate > 0 ? down : up;
      for (int col : {isCall ? 0 : 4, isCall ? 1 : 3}) {
        EXPECT_GT(shown(col, r + 2, ink), 4) << "column " << col;
        EXPECT_EQ(shown(col, r + 2, other), 0) << "column " << col;
      }
      ++checked;
    }
  // Options without a record are skipped above, so this makes sure that enough of them were really
  // looked at.
  EXPECT_GE(checked, 10);
  // The future's price and change, risen.
  for (int col : {3, 4}) {
    EXPECT_GT(shown(col, -1, up), 4) << "the future's column " << col;
    EXPECT_EQ(shown(col, -1, down), 0) << "the future's column " << col;
  }
  list_->SendMessage(WM_COMMAND, MAKEWPARAM(1104, BN_CLICKED), 0);
  Shot(list_, "optinfo_symbollist_delta");
  // Column 1 of row 2 is the price of the first call, whose change is -0.63. Switching the value
  // column to deltas must not touch the price's colour.
  EXPECT_EQ(g.QuickGetTextColor(1, 2), down);
  // The deltas in the plain text colour, the prices still by their change.
  for (int r = 0; r < 11; ++r)
    for (int isCall : {1, 0}) {
      const OptionDataRecord* d = list_->GetData(isCall, r);
      if (d == nullptr) continue;
      SCOPED_TRACE(std::to_string(r) + (isCall ? " call's delta" : " put's delta"));
      const int col = isCall ? 0 : 4;
      EXPECT_EQ(shown(col, r + 2, up) + shown(col, r + 2, down), 0);
      // The put of the first row has a delta of exactly 0 from the formula above, so its cell is
      // left out of this check.
      if (d->dDelta != 0) EXPECT_GT(shown(col, r + 2, TIV_AFX_DATA::GetData().clrTextSteady), 4);
      EXPECT_GT(shown(isCall ? 1 : 3, r + 2, d->dRate > 0 ? up : down), 4);
    }
}

}  // namespace optioninfotest
