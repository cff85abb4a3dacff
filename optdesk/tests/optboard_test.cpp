// The option board: the wings' colours, number cells, widths, columns and their stored
// layout (and damaged layouts), the alarm, unchanged greeks, the strike mark; the board's
// series, its greeks registrations, hidden quote columns, selection from outside, the
// column dialog, the saved layouts of each version and the spreadsheet addresses.
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <memory>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/rtreceiver.h"
#include "codetables.h"
#include "dock.h"
#include "gateway/greeksregister.h"
#include "gateway/rtregister.h"
#include "instruments.h"
#include "odtest.h"
#include "optdesk/optrefexwnd.h"
#include "platform/afxcoll.h"
#include "platform/afxdisp.h"
#include "platform/detail/process.h"
#include "platform/detail/text.h"
#include "platform/clock.h"
#include "platform/testing/display.h"
#include "push_feed.h"
#include "toolkitex/xtregistry.h"

namespace optboardtest {

using odtest::OptdeskTest;

constexpr COLORREF kLit = RGB(255, 255, 189);
constexpr COLORREF kSelected = RGB(221, 248, 177);
// The registry key of the stored columns, which both wings share. It outlives a process, so the
// fixtures delete it before and after each test.
const char* const kLayout = "G_Header_Info\\OptionBoard-H_INFO";

// Gives exactly n characters, cut or filled at the end, for the fixed-width fields of a record:
// Pad("12", 10) is "12" and eight blanks.
std::string Pad(const std::string& s, size_t n, char fill = ' ') {
  std::string out = s.substr(0, n);
  out.resize(n, fill);
  return out;
}

// Right-aligned to n characters: Num(10, 16) is eleven blanks and "10.00". Longer text loses its
// end, since the field has no room for it.
std::string Num(double v, size_t n, int decimals = 2) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", static_cast<int>(n), decimals, v);
  return std::string(buf).substr(0, n);
}

// Waits up to 5 ms per round, less when input arrives, so a condition that stays false gives up
// after about two seconds. The last call counts what the final wait brought.
bool PumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 400; ++i) {
    platform::test::PumpMessages();
    if (done()) return true;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return done();
}

// A wing whose context menu and order dialog are answered by the test.
class CTestWing : public COptRefExWingGrid {
 public:
  explicit CTestWing(int side) : COptRefExWingGrid(side) {}
  struct Order {
    int side;
    CODE_TABLE* code;
    int kind;
    double price;
  };
  std::vector<Order> orders;
  std::vector<std::string> menuItems;
  UINT menuAnswer = 0;

  // Notes each item that has a text as its id and that text, which leaves out separators, and
  // answers with menuAnswer as the chosen command. The initial 0 stands for a menu closed without
  // a choice.
  UINT TrackContextMenu(CMenu* pMenu, CPoint) override {
    menuItems.clear();
    for (int i = 0; i < pMenu->GetMenuItemCount(); ++i) {
      CString text;
      pMenu->GetMenuString(i, text, MF_BYPOSITION);
      if (!text.IsEmpty()) menuItems.push_back(std::to_string(pMenu->GetMenuItemID(i)) + " " + text.GetString());
    }
    return menuAnswer;
  }
  void OpenOrderDialog(int nSide, const ORDERDLG_INFO& info) override;
};

}  // namespace optboardtest

#include "dealpad/orderwindow.h"

namespace optboardtest {

void CTestWing::OpenOrderDialog(int nSide, const ORDERDLG_INFO& info) {
  orders.push_back({nSide, info.pCodeTable, info.nReplaceKind, info.dPrice});
}

// A board with the test's wings and a column dialog answered by a script.
class CTestBoard : public COptRefExWnd {
 public:
  std::function<INT_PTR(CPtrArray*)> columnDialog;
  int columnDialogs = 0;
  // Side 0 is the call wing and 1 the put wing. Call() and Put() cast without a check, so both
  // factories have to keep returning a CTestWing.
  COptRefExWingGrid* MakeCallGrid() override { return new CTestWing(0); }
  COptRefExWingGrid* MakePutGrid() override { return new CTestWing(1); }
  CTestWing* Call() { return static_cast<CTestWing*>(GetCallGrid()); }
  CTestWing* Put() { return static_cast<CTestWing*>(GetPutGrid()); }

 protected:
  // Counted before it is answered, so a cancelled dialog counts too. Without a script the dialog
  // is cancelled; a script edits the board's list in place.
  INT_PTR RunColumnDialog(CGridDSPSettingDlg&, CPtrArray* columns) override {
    ++columnDialogs;
    return columnDialog ? columnDialog(columns) : IDCANCEL;
  }
};

// One request for greeks, copied out of the message so that it can be read after the sender's
// memory is gone; on is 1 for registering and 0 for unregistering.
struct Registration {
  int on;
  std::vector<std::string> codes;
  std::vector<int> flags;
  std::string underlying, series;
};

// A wing grid on its own, with fabricated options.
class WingFixture : public OptdeskTest {
 protected:
  void SetUp() override {
    OptdeskTest::SetUp();
    CXTRegistryManager().DeleteProfileValue(kLayout, nullptr);
  }
  // The grids are children of the host, so they are destroyed and deleted before the base class
  // removes it.
  void TearDown() override {
    for (CBasicGridCtrl* g : grids_) {
      if (g->GetSafeHwnd() != nullptr) g->DestroyWindow();
      delete g;
    }
    CXTRegistryManager().DeleteProfileValue(kLayout, nullptr);
    OptdeskTest::TearDown();
  }
  template <class Grid>
  Grid* Make(Grid* g, const CRect& rc) {
    // Entered in the list before creation, so TearDown deletes the grid even when CreateGrid
    // fails. The list's size also gives each grid its own control id, from 101 on.
    grids_.push_back(g);
    EXPECT_TRUE(g->CreateGrid(WS_CHILD | WS_VISIBLE, rc, &Host(), 100 + static_cast<UINT>(grids_.size())));
    return g;
  }
  // n strikes from 4000 by 50; the codes "X-C-<strike>" / "X-P-<strike>".
  CPtrArray* Sets(int n, bool calls, bool puts) {
    // The rows keep pointers into this vector, so a second call of Sets must not come while a grid
    // still uses the first. Strike i has its call at 2 * i and its put at 2 * i + 1: codes_[3] is
    // "X-P-4050".
    codes_.assign(static_cast<size_t>(2 * n), CODE_TABLE{});
    for (INT_PTR i = 0; i < sets_.GetSize(); ++i) delete static_cast<STRIKE_ROW_SET*>(sets_[i]);
    sets_.RemoveAll();
    for (int i = 0; i < n; ++i) {
      const double strike = 4000 + 50 * i;
      auto* set = new STRIKE_ROW_SET{new STRIKE_INFO{strike, 0}, nullptr, nullptr};
      for (int side = 0; side < 2; ++side) {
        if ((side == 0 && !calls) || (side == 1 && !puts)) continue;
        CODE_TABLE& c = codes_[static_cast<size_t>(2 * i + side)];
        std::snprintf(c.szCode, sizeof c.szCode, "X-%c-%d", side == 0 ? 'C' : 'P', static_cast<int>(strike));
        std::memcpy(c.szExchangeId, "CFFEX", 5);
        c.dStrikePrice = strike;
        c.cOptionType = side == 0 ? '1' : '2';
        (side == 0 ? set->pCall : set->pPut) = new OPT_BOARD_ROW{&c, strike, 0, 1, 0, 0, 0, 0, 0, -1};
      }
      sets_.Add(set);
    }
    return &sets_;
  }
  // Frees what no grid took over.
  void FreeSets(bool strikes, bool calls, bool puts) {
    // A wing takes over the rows of its side and the strike column takes the strikes, so a caller
    // passes true for the rest: after filling a call wing that is strikes and puts. The set itself
    // is freed here in either case.
    for (INT_PTR i = 0; i < sets_.GetSize(); ++i) {
      auto* s = static_cast<STRIKE_ROW_SET*>(sets_[i]);
      if (strikes) delete s->pStrike;
      if (calls) delete s->pCall;
      if (puts) delete s->pPut;
      delete s;
    }
    sets_.RemoveAll();
  }
  static RT_TICK Tick(const char* code, double price, char sign = '2') {
    RT_TICK t;
    // The fields are fixed-width text without terminators, so blanks stand for an empty field. The
    // previous close is made one below the price to agree with the change of 1.
    std::memset(&t, ' ', sizeof t);
    std::memcpy(t.szCode, Pad(code, 31, '\0').data(), 31);
    t.cSign = sign;
    std::memcpy(t.szPrice, Num(price, 16).data(), 16);
    std::memcpy(t.szPrevClose, Num(price - 1, 16).data(), 16);
    std::memcpy(t.szChange, Num(1, 16).data(), 16);
    std::memcpy(t.szRate, Num(0.5, 16).data(), 16);
    std::memcpy(t.szVolume, Pad("12", 10).data(), 10);
    // The fill with blanks also went over this pointer, so it must be set; with null the grid has
    // to find its row by szCode.
    t.pCodeTable = nullptr;
    return t;
  }
  static std::string Text(CBasicGridCtrl* g, int col, long row) {
    const char* t = g->QuickGetText(col, row);
    return t != nullptr ? t : "";
  }
  static COLORREF Back(CBasicGridCtrl* g, int col, long row) {
    CUGCell cell;
    g->GetCellIndirect(col, row, &cell);
    return cell.GetBackColor();
  }
  static COLORREF Fore(CBasicGridCtrl* g, int col, long row) {
    CUGCell cell;
    g->GetCellIndirect(col, row, &cell);
    return cell.GetTextColor();
  }
  static std::vector<int> Ids(COptRefExWingGrid* g) {
    std::vector<int> ids;
    for (int c = 0; c < g->GetColumnCount(); ++c) ids.push_back(g->ColumnId(c));
    return ids;
  }
  static std::vector<int> Columns(std::initializer_list<int> ids, CPtrArray* out) {
    for (int id : ids) out->Add(new COL_HEADER_INFO{id, 80});
    return std::vector<int>(ids);
  }
  static void Free(CPtrArray* list) {
    for (INT_PTR i = 0; i < list->GetSize(); ++i) delete static_cast<COL_HEADER_INFO*>(list->GetAt(i));
    list->RemoveAll();
  }

  std::vector<CBasicGridCtrl*> grids_;
  std::vector<CODE_TABLE> codes_;
  CPtrArray sets_;
};

// ---- Wings ----------------------------------------------------------------------------------

TEST_F(WingFixture, RowColoursRunFromTheStrikeColumnOutwards) {
  auto* put = Make(new COptRefExWingGrid(1), CRect(0, 0, 400, 300));
  auto* call = Make(new COptRefExWingGrid(0), CRect(400, 0, 800, 300));
  // Put side, 10 rows: entries 15 to 24 of its table, the last row white.
  const COLORREF putTable[10] = {0xF3EBE5, 0xF5EFEB, 0xF8F3F0, 0xF9F5F2, 0xFAF6F4,
                                 0xFBF8F6, 0xFCF9F8, 0xFDFBFA, 0xFDFDFC, 0xFFFFFF};
  for (long r = 0; r < 10; ++r) EXPECT_EQ(put->GetOptCellBkColor(r, 10), putTable[r]) << r;
  // Row r of n takes entry 25 - n + r, and the start does not go below 0, so 40 rows begin at
  // entry 0. COLORREF has blue in the high byte: 0xCEB099 is red 0x99, green 0xB0 and blue 0xCE.
  EXPECT_EQ(put->GetOptCellBkColor(0, 40), 0xCEB099u) << "25 rows or more start at the blue end";
  // Call side, 40 rows: from row 24 on all the deepest red.
  EXPECT_EQ(call->GetOptCellBkColor(0, 40), 0xFFFFFFu);
  EXPECT_EQ(call->GetOptCellBkColor(3, 40), 0xF9F9FFu);
  for (long r : {24L, 30L, 39L}) EXPECT_EQ(call->GetOptCellBkColor(r, 40), 0xA8ADFAu) << r;
  // A fill paints the rows so, a strike without a put leaves its row empty.
  CPtrArray columns;
  Columns({0, 12}, &columns);
  // The list is freed right after the call and the columns are used later, so the grid has to keep
  // its own copy.
  put->SetHeaderInfoArray(&columns);
  Free(&columns);
  CPtrArray* sets = Sets(10, true, false);
  // Sets made no puts, so one is added by hand at index 4, strike 4200; codes_[9] is the slot that
  // Sets kept for it, 2 * 4 + 1.
  static_cast<STRIKE_ROW_SET*>(sets->GetAt(4))->pPut = new OPT_BOARD_ROW{&codes_[9], 4200, 0, 1, 0, 0, 0, 0, 0, -1};
  put->InitRowSetting(sets);
  EXPECT_EQ(Back(put, 0, 4), putTable[4]);
  EXPECT_EQ(put->GetCurrentInfo(4), &codes_[9]);
  EXPECT_EQ(put->GetCurrentInfo(3), nullptr) << "a strike with only a call";
  FreeSets(true, true, false);
}

TEST_F(WingFixture, NumberCellsShowDashesForNoValueAndColourAgainstTheBase) {
  auto* g = Make(new COptRefExWingGrid(1), CRect(0, 0, 400, 300));
  g->SetNumberCols(1);
  g->SetNumberRows(1);
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  // A colour of the test's own tells cells written in the caller's colour from those drawn in
  // clrTextSteady.
  const COLORREF mine = RGB(1, 2, 3);
  // A missing, NaN or infinite value gives a dash whatever zeroDash says; a plain 0 gives one when
  // zeroDash is set and "0.00" otherwise. A dash is drawn in clrTextSteady, not in the colour
  // passed.
  struct Plain {
    double value;
    int decimals, zeroDash;
    const char* text;
    COLORREF colour;
  } plain[] = {
      {1234.5, 1, 1, "1,234.5", mine},       {0, 2, 1, "-", kit.clrTextSteady},
      {0, 2, 0, "0.00", mine},               {optboard::kNoValue, 2, 0, "-", kit.clrTextSteady},
      {std::nan(""), 0, 0, "-", kit.clrTextSteady}, {HUGE_VAL, 0, 0, "-", kit.clrTextSteady},
      {-0.12345, 4, 0, "-0.1235", mine},
  };
  for (const Plain& c : plain) {
    g->WriteNumber(0, 0, c.value, c.decimals, mine, c.zeroDash);
    EXPECT_EQ(Text(g, 0, 0), c.text) << c.value;
    EXPECT_EQ(Fore(g, 0, 0), c.colour) << c.value;
  }
  // Above the base is up, below it down, and 10.0000005 against 10 differs too little to count. A
  // base that is missing or NaN gives a dash even for a good value, while 0 is a base like others:
  // -3.5 lies below it.
  struct Based {
    double value, base;
    const char* text;
    COLORREF colour;
  } based[] = {
      {10.2, 10, "10.20", kit.clrTextUp},           {9.8, 10, "9.80", kit.clrTextDown},
      {10.0000005, 10, "10.00", kit.clrTextSteady}, {0, 10, "-", kit.clrTextSteady},
      {10, optboard::kNoValue, "-", kit.clrTextSteady}, {10, std::nan(""), "-", kit.clrTextSteady},
      {-3.5, 0, "-3.50", kit.clrTextDown},
  };
  for (const Based& c : based) {
    g->WriteNumberWithSetColor(0, 0, c.value, c.base, 2);
    EXPECT_EQ(Text(g, 0, 0), c.text) << c.value << " against " << c.base;
    EXPECT_EQ(Fore(g, 0, 0), c.colour) << c.value << " against " << c.base;
  }
}

TEST_F(WingFixture, ColumnWidthsFillTheWingWithTheRestOnTheOutermostColumn) {
  // As many columns as fit at 80 pixels share the width: 500 holds 6, 500 / 6 is 83 and the
  // remaining 2 go to column 0, which gets 85. In 410 pixels all 3 columns fit, at 136 each, with
  // the 2 left over on column 0.
  struct Case {
    int width, columns;
    std::vector<int> widths;  // the first three; the call side's outermost is column 0
  } cases[] = {
      {400, 22, {80, 80, 80}},
      {410, 3, {138, 136, 136}},
      {500, 22, {85, 83, 83}},
      {80, 3, {80, 80, 80}},  // too narrow: left as set
  };
  for (const Case& c : cases) {
    auto* g = Make(new COptRefExWingGrid(0), CRect(0, 0, c.width, 300));
    std::vector<int> ids;
    for (int i = 0; i < c.columns; ++i) ids.push_back(i);
    g->SetSerializeHeaderInfo(c.columns, [&] {
      CString s;
      for (int id : ids) s.AppendFormat("%d|", id);
      return s;
    }());
    g->InitHeaderInfo();
    g->SetAllColsWidth(0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g->GetColWidth(i), c.widths[static_cast<size_t>(i)]) << c.width << "/" << c.columns << " col " << i;
  }
}

TEST_F(WingFixture, CallColumnsMirrorThePutsAndTheLayoutComesBackFromTheRegistry) {
  auto* put = Make(new COptRefExWingGrid(1), CRect(0, 0, 400, 300));
  auto* call = Make(new COptRefExWingGrid(0), CRect(400, 0, 800, 300));
  // Both wings are given the same list. The put wing shows it as it is and the call wing
  // backwards, so the first id lies next to the strike column on both sides.
  put->SetSerializeHeaderInfo(3, "3|0|1|");
  call->SetSerializeHeaderInfo(3, "3|0|1|");
  call->InitHeaderInfo();
  put->InitHeaderInfo();
  EXPECT_EQ(Ids(put), (std::vector<int>{3, 0, 1}));
  EXPECT_EQ(Ids(call), (std::vector<int>{1, 0, 3}));
  EXPECT_EQ(Text(put, 0, -1), "成交量");
  EXPECT_EQ(Text(call, 2, -1), "成交量");
  CXTRegistryManager registry;
  // The registry holds the list in the put wing's order, 3 first and 1 last, although the call
  // wing shows it reversed.
  EXPECT_EQ(registry.GetProfileInt(kLayout, "Header_Count", 0), 3u);
  EXPECT_EQ(registry.GetProfileInt(kLayout, "Index_0", -1), 3u);
  EXPECT_EQ(registry.GetProfileInt(kLayout, "Index_2", -1), 1u);
  // The dialog's new order: the puts keep it, the calls reverse it, the registry holds it.
  CPtrArray chosen;
  Columns({12, 13, 0}, &chosen);
  call->SetHeaderInfoArray(&chosen);
  put->SetHeaderInfoArray(&chosen);
  Free(&chosen);
  EXPECT_EQ(Ids(call), (std::vector<int>{0, 13, 12}));
  // A restart: new grids without an archive read the registry.
  auto* put2 = Make(new COptRefExWingGrid(1), CRect(0, 300, 400, 600));
  auto* call2 = Make(new COptRefExWingGrid(0), CRect(400, 300, 800, 600));
  // No layout text was set on these two grids, so the registry is their source, and the call wing
  // reverses what it reads.
  put2->InitHeaderInfo();
  call2->InitHeaderInfo();
  EXPECT_EQ(Ids(put2), (std::vector<int>{12, 13, 0}));
  EXPECT_EQ(Ids(call2), (std::vector<int>{0, 13, 12}));
}

TEST_F(WingFixture, DamagedColumnIdsAreDroppedAndNothingValidGivesEveryColumn) {
  std::vector<int> all;
  for (int i = 0; i < 22; ++i) all.push_back(i);
  struct Case {
    std::vector<int> ids;
    std::vector<int> kept;
  } cases[] = {
      {{3, 99, -1, 5}, {3, 5}},
      {{40, 50}, all},
      {{}, all},
      {std::vector<int>(30, 7), std::vector<int>(22, 7)},  // a count above 22 is cut
  };
  // Valid ids run from 0 to 21. Others are dropped and the rest keep their order; with nothing
  // left all 22 columns are given. Repeated ids are kept and only their count is limited: thirty
  // 7s become twenty-two.
  for (const Case& c : cases) {
    CUIntArray out;
    optboard::SanitizeColumnIds(c.ids.data(), static_cast<int>(c.ids.size()), &out);
    std::vector<int> got(out.GetData(), out.GetData() + out.GetSize());
    EXPECT_EQ(got, c.kept);
  }
  // From the archive and from the registry.
  auto* put = Make(new COptRefExWingGrid(1), CRect(0, 0, 400, 300));
  put->SetSerializeHeaderInfo(4, "3|99|-1|5|");
  put->InitHeaderInfo();
  EXPECT_EQ(Ids(put), (std::vector<int>{3, 5}));
  CXTRegistryManager registry;
  // None of the three stored ids is valid, 22 being the first one past the end, so this wing falls
  // back to every column.
  registry.WriteProfileInt(kLayout, "Header_Count", 3);
  registry.WriteProfileInt(kLayout, "Index_0", 250);
  registry.WriteProfileInt(kLayout, "Index_1", -4);
  registry.WriteProfileInt(kLayout, "Index_2", 22);
  auto* fresh = Make(new COptRefExWingGrid(1), CRect(0, 300, 400, 600));
  fresh->InitHeaderInfo();
  EXPECT_EQ(Ids(fresh), all);
  // The stored count is checked like the ids: a million must be cut to at most 22 columns.
  registry.WriteProfileInt(kLayout, "Header_Count", 1000000);
  auto* huge = Make(new COptRefExWingGrid(0), CRect(400, 300, 800, 600));
  huge->InitHeaderInfo();
  EXPECT_LE(huge->GetColumnCount(), 22);
}

TEST_F(WingFixture, TheAlarmLightsChangedVisibleRowsOnceThenTheTimerClearsThem) {
  auto* g = Make(new COptRefExWingGrid(0), CRect(0, 0, 400, 24 + 5 * 22 + 16));
  g->SetSerializeHeaderInfo(2, "0|3|");
  g->InitHeaderInfo();
  g->InitRowSetting(Sets(12, true, false));
  FreeSets(true, false, true);
  g->SetSiseAlarm(1);
  auto rec = [&](long row) { return static_cast<OPT_BOARD_ROW*>(g->GetRowParam(row)); };
  RT_TICK first = Tick("X-C-4000", 10);
  ASSERT_EQ(g->DrawAutoData(&first), 1);
  EXPECT_EQ(Text(g, g->ColumnOf(0), 0), "10.0");
  EXPECT_EQ(Text(g, g->ColumnOf(3), 0), "12");
  EXPECT_FALSE(rec(0)->bAlarmLit) << "no alarm on a row's first update";
  EXPECT_EQ(g->m_nListUpdateTimer, 0u);
  RT_TICK second = Tick("X-C-4000", 11);
  g->DrawAutoData(&second);
  EXPECT_TRUE(rec(0)->bAlarmLit);
  EXPECT_EQ(Back(g, 1, 0), kLit);
  const UINT_PTR timer = g->m_nListUpdateTimer;
  EXPECT_NE(timer, 0u);
  RT_TICK other = Tick("X-C-4050", 5);
  // Sent twice because a row's first update does not light it. The second does so although its
  // price is the same.
  g->DrawAutoData(&other);
  g->DrawAutoData(&other);
  EXPECT_TRUE(rec(1)->bAlarmLit);
  EXPECT_EQ(g->m_nListUpdateTimer, timer) << "one timer for every row";
  // A row below the visible ones is never lit.
  ASSERT_LT(g->GetBottomRow(), 11);
  // 4550 is 4000 + 11 * 50, the last row. Two updates would light a visible row.
  RT_TICK hidden = Tick("X-C-4550", 5);
  g->DrawAutoData(&hidden);
  g->DrawAutoData(&hidden);
  EXPECT_FALSE(rec(11)->bAlarmLit);
  // The selected row keeps its colour while lit.
  int col = 0;
  long row = 1;
  g->ChgSelectionRowColor(col, row);
  EXPECT_EQ(Back(g, 0, 1), kSelected);
  // The timer message is sent by hand, so there is no wait. One message clears both lit rows and
  // ends the timer; row 0 returns to its table colour and the selected row 1 keeps kSelected.
  g->SendMessage(WM_TIMER, TIV_TIMER_LIST_UPDATE, 0);
  EXPECT_FALSE(rec(0)->bAlarmLit);
  EXPECT_FALSE(rec(1)->bAlarmLit);
  EXPECT_EQ(Back(g, 1, 0), g->GetOptCellBkColor(0, 12));
  EXPECT_EQ(Back(g, 0, 1), kSelected);
  EXPECT_EQ(g->m_nListUpdateTimer, 0u);
  // Lit again, the row stays so for one second of the clock and no longer.
  {
    // While this object lives, the test moves the time with AdvanceMs: 990 ms is short of the
    // second, and 20 more make 1010. PumpUntil then lets the timer message arrive.
    platform::ManualClock clock;
    g->DrawAutoData(&second);
    ASSERT_TRUE(rec(0)->bAlarmLit);
    clock.AdvanceMs(990);
    platform::test::PumpMessages();
    EXPECT_TRUE(rec(0)->bAlarmLit) << "before the second is over";
    clock.AdvanceMs(20);
    EXPECT_TRUE(PumpUntil([&] { return !rec(0)->bAlarmLit; }));
  }
  // Switched off: nothing lights.
  g->SetSiseAlarm(0);
  g->DrawAutoData(&second);
  EXPECT_FALSE(rec(0)->bAlarmLit);
}

TEST_F(WingFixture, AnUnchangedImpliedVolatilityDrawsNothing) {
  auto* g = Make(new COptRefExWingGrid(1), CRect(0, 0, 600, 300));
  g->SetSerializeHeaderInfo(3, "12|13|19|");
  g->InitHeaderInfo();
  g->InitRowSetting(Sets(3, false, true));
  FreeSets(true, true, false);
  GREEKS_DATA data;
  std::memset(&data, 0, sizeof data);
  // codes_[3] is the put of strike 4050, so the values go to row 1.
  data.pCodeTable = &codes_[3];
  data.values.dIV = 21.5;
  data.values.dDelta = -0.4;
  data.values.dDiffRate = 1.25;
  ASSERT_EQ(g->DrawGreeksData(&data), 1);
  EXPECT_EQ(Text(g, 0, 1), "21.50");
  EXPECT_EQ(Text(g, 1, 1), "-0.4000");
  EXPECT_EQ(Text(g, 2, 1), "1.25");
  EXPECT_EQ(Fore(g, 2, 1), TIV_AFX_DATA::GetData().clrTextUp);
  // A difference of 0.00000001 counts as no change. The implied volatility alone decides: the new
  // delta is dropped with it, yet the call still returns 1 because the code has a row.
  data.values.dIV = 21.50000001;
  data.values.dDelta = -0.9;
  EXPECT_EQ(g->DrawGreeksData(&data), 1);
  EXPECT_EQ(Text(g, 1, 1), "-0.4000") << "not even the other greeks";
  data.values.dIV = 22;
  g->DrawGreeksData(&data);
  EXPECT_EQ(Text(g, 1, 1), "-0.9000");
  data.pCodeTable = nullptr;
  EXPECT_EQ(g->DrawGreeksData(&data), 0);
  RT_TICK stranger = Tick("Y-P-1", 1);
  EXPECT_EQ(g->DrawAutoData(&stranger), 0) << "a code not on the grid";
}

TEST_F(WingFixture, TheStrikeMarkFollowsTheUnderlyingAndGivesRowZeroItsColoursBack) {
  auto* g = Make(new COptRefExStrikPriceGrid, CRect(0, 0, 80, 48 + 3 * 22 + 16));
  // The nine strikes run from 4000 to 4400, and the strike column takes over the STRIKE_INFO
  // objects, so only the calls and puts are freed.
  g->InitRowSetting(Sets(9, true, true));
  FreeSets(false, true, true);
  EXPECT_EQ(Text(g, 0, 2), "4100");
  const double low = 3990;
  g->RcvUnderlyingPrice(low);
  EXPECT_EQ(g->GetAtmRow(), 0);
  EXPECT_EQ(Back(g, 0, 0), RGB(255, 233, 208));
  EXPECT_EQ(Fore(g, 0, 0), RGB(223, 2, 2));
  const double mid = 4210;  // nearest 4200, row 4
  g->RcvUnderlyingPrice(mid);
  EXPECT_EQ(g->GetAtmRow(), 4);
  EXPECT_EQ(Back(g, 0, 0), RGB(230, 230, 230));
  EXPECT_EQ(Fore(g, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(Back(g, 0, 4), RGB(255, 233, 208));
  const double tie = 4125;  // equally near 4100 and 4150: the first
  g->RcvUnderlyingPrice(tie);
  EXPECT_EQ(g->GetAtmRow(), 2);
}

// Letters count like base 26 without a zero: 27 is 1 * 26 + 1, "AA", and 256 is 9 * 26 + 22, "IV".
// Beyond column 256, or with a column or row of 0, the address is empty.
TEST(OptionBoardAddress, A1Addresses) {
  struct Case {
    int col;
    long row;
    const char* address;
  } cases[] = {{1, 1, "A1"}, {26, 3, "Z3"}, {27, 1, "AA1"}, {52, 2, "AZ2"}, {53, 2, "BA2"},
               {256, 10, "IV10"}, {257, 1, ""}, {0, 1, ""}, {5, 0, ""}};
  for (const Case& c : cases) EXPECT_EQ(std::string(optboard::ExcelAddress(c.col, c.row)), c.address) << c.col;
}

// ---- The board ------------------------------------------------------------------------------

class BoardFixture : public OptdeskTest {
 protected:
  void SetUp() override {
    OptdeskTest::SetUp();
    CXTRegistryManager().DeleteProfileValue(kLayout, nullptr);
    // The demo set with one put taken out (a one-sided strike) and a second month.
    instruments::InstrumentSet set = instruments::LoadInstrumentSet(instruments::DefaultDataDir());
    std::vector<instruments::Instrument> more;
    // erase returns the next element, so that branch must not advance the iterator again. Copies
    // for the second month go to their own vector, since inserting into the one being walked would
    // invalidate the iterator.
    for (auto it = set.instruments.begin(); it != set.instruments.end();) {
      if (it->code == "IO2701-P-4300") {
        it = set.instruments.erase(it);
        continue;
      }
      if (it->code.rfind("IO2701-", 0) == 0 && it->code.find("4100") == std::string::npos) {
        instruments::Instrument next = *it;
        // Characters 4 and 5 are the month's last digits: "IO2701-C-4150" becomes "IO2702-C-4150".
        // Five strikes less one put give 9 options for 2701, and leaving out 4100 gives 7 for
        // 2702.
        next.code.replace(4, 2, "02");
        next.month = 2702;
        next.underlying = "IO2702";
        next.expireDate = 20270219;
        more.push_back(next);
      }
      ++it;
    }
    set.instruments.insert(set.instruments.end(), more.begin(), more.end());
    instruments::WriteCodeTables(set, temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
    // Plays the greeks service and answers each request with 1. One without a body is not
    // recorded. The strings are cut at the first zero and stripped of blanks.
    Frame().Answer(WM_TIV_REQUEST_GREEKS, [this](WPARAM, LPARAM l) -> LRESULT {
      if (l == 0) return 1;
      const auto* r = reinterpret_cast<const GREEKS_REQ*>(l);
      Registration reg{r->nMode, {}, {}, Trim(r->szUnderlying, 31), Trim(r->szSeries, 31)};
      for (int i = 0; i < r->nCount; ++i) {
        reg.codes.push_back(Trim(r->pSetInfo[i].szCode, 31));
        reg.flags.push_back(r->pSetInfo[i].nFieldMask);
        EXPECT_EQ(r->pSetInfo[i].cCodeKind, ' ');
      }
      registrations_.push_back(reg);
      return 1;
    });
    screen_ = new CScreenBase(7003);
    ASSERT_TRUE(screen_->CreateScreen(&Host(), CRect(0, 0, 1000, 600)));
    screen_->ShowWindow(SW_SHOW);
    Frame().ownerScreenClass = RUNTIME_CLASS(CScreenBase);
  }
  void TearDown() override {
    // The board is a child of the screen and may still send an unregistration, which the frame's
    // answer stores in this fixture, so it goes first.
    DropBoard();
    if (screen_ != nullptr && ::IsWindow(screen_->GetSafeHwnd())) screen_->DestroyWindow();
    CXTRegistryManager().DeleteProfileValue(kLayout, nullptr);
    OptdeskTest::TearDown();
  }
  void DropBoard() {
    if (board_ == nullptr) return;
    if (board_->GetSafeHwnd() != nullptr) board_->DestroyWindow();
    delete board_;
    board_ = nullptr;
  }
  // Replaces any earlier board, so a test has at most one. The height mode is set before the
  // window is created, and InitWnd does the first load.
  CTestBoard* Open(int special = 0) {
    DropBoard();
    board_ = new CTestBoard;
    board_->SetSpecialHeightCellMode(special);
    EXPECT_TRUE(board_->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 1000, 600), screen_, 10710));
    board_->InitWnd();
    return board_;
  }
  static std::string Trim(const char* p, size_t n) {
    CString s(p, static_cast<int>(::strnlen(p, n)));
    s.Trim();
    return s.GetString();
  }
  void Show(const char* series = "IF2701", const char* month = "2701") {
    board_->SelChangeMonthCombo("CFFEX", series, "IF2701", month);
  }
  void Push(int kind, const std::string& body) {
    // The push carries a writable pointer, so the text is copied; the copy lives on until the
    // batch has been drawn.
    std::string copy = body;
    GREEKS_PUSH push{kind, reinterpret_cast<BYTE*>(copy.data()), 0};
    const int before = board_->GetDrawnBatches();
    // The length is that of the head plus the body, since the push holds only a pointer to the
    // body. Receiving does not draw yet; the count of drawn batches shows when the window has
    // handled the data.
    ASSERT_EQ(board_->GetReceiver()->RcvAutoUpdateData(basekit::kGreeksPushHeadLen + static_cast<LONG>(copy.size()),
                                                        reinterpret_cast<BYTE*>(&push)),
              1);
    ASSERT_TRUE(PumpUntil([&] { return board_->GetDrawnBatches() > before; }));
  }
  // The change is worked out from price and previous close, but the rate is 1.50 whatever they
  // are: 4262 against 4240 shows as "22.00(1.50%)".
  static std::string TickBody(const char* code, double price, double prevClose = 0) {
    std::string body(sizeof(RT_TICK), ' ');
    auto* t = reinterpret_cast<RT_TICK*>(body.data());
    std::memcpy(t->szCode, Pad(code, 31, '\0').data(), 31);
    t->cSign = '2';
    std::memcpy(t->szPrice, Num(price, 16).data(), 16);
    std::memcpy(t->szPrevClose, Num(prevClose, 16).data(), 16);
    std::memcpy(t->szChange, Num(price - prevClose, 16).data(), 16);
    std::memcpy(t->szRate, Num(1.5, 16).data(), 16);
    t->pCodeTable = Code(code);
    return body;
  }
  static std::string GreeksBody(const char* code, double iv, double hv) {
    std::string body(sizeof(GREEKS_DATA), '\0');
    auto* g = reinterpret_cast<GREEKS_DATA*>(body.data());
    g->values.nLoaded = 1;
    g->values.dIV = iv;
    g->values.dDelta = 0.5;
    g->dHV = hv;
    g->pCodeTable = Code(code);
    return body;
  }
  static std::string Text(CBasicGridCtrl* g, int col, long row) {
    const char* t = g->QuickGetText(col, row);
    return t != nullptr ? t : "";
  }
  long Row(COptRefExWingGrid* g, const char* code) { return g->FindRow(code); }

  CScreenBase* screen_ = nullptr;
  CTestBoard* board_ = nullptr;
  std::vector<Registration> registrations_;
};

TEST_F(BoardFixture, ASeriesFillsBothWingsAndRegistersItsOptions) {
  Open();
  registrations_.clear();
  Show();
  ASSERT_EQ(board_->GetOptionList().GetSize(), 9);
  ASSERT_FALSE(registrations_.empty());
  const Registration& reg = registrations_.back();
  EXPECT_EQ(reg.on, 1);
  EXPECT_EQ(reg.codes.size(), 9u);
  EXPECT_EQ(reg.series, "IF2701") << "the chain's key";
  EXPECT_EQ(reg.underlying, "IF2701");
  for (int flags : reg.flags) EXPECT_EQ(flags, 0x301) << "quotes, book and greeks for the 22 columns";
  // 0x301 is 0x001 for greeks, 0x100 for quotes and 0x200 for the book. With all 22 columns shown
  // the drawing mask has the same bits as the registration.
  EXPECT_EQ(board_->GetDrawMask(), 0x301);
  COptRefExStrikPriceGrid* strike = board_->GetStrikeGrid();
  ASSERT_EQ(strike->GetNumberRows(), 5);
  EXPECT_EQ(Text(strike, 0, 0), "4100");
  EXPECT_EQ(Text(strike, 0, 4), "4300");
  EXPECT_EQ(board_->Call()->GetCurrentInfo(4), Code("IO2701-C-4300"));
  EXPECT_EQ(board_->Put()->GetCurrentInfo(4), nullptr) << "a strike with only a call";
  EXPECT_EQ(board_->Put()->GetCurrentInfo(0), Code("IO2701-P-4100"));
  EXPECT_EQ(Text(board_->GetTargetGrid(), 3, 0), "历史波动性");
  // A one-sided row takes no push, no selection, no menu and no order.
  board_->Put()->SetSelectionByTbl(Code("IO2701-C-4300"));
  EXPECT_EQ(board_->Put()->GetSelectedRow(), -1);
  // Row 4 is strike 4300, whose put is missing, so the double click must end before it opens an
  // order.
  board_->Put()->OnDClicked(0, 4, nullptr, nullptr, 0);
  EXPECT_TRUE(board_->Put()->orders.empty());
}

TEST_F(BoardFixture, AnotherMonthUnregistersTheOldOptionsFirstAndThenSelectsThePendingOne) {
  Open();
  Show();
  registrations_.clear();
  CODE_TABLE* wanted = Code("IO2702-P-4200");
  ASSERT_NE(wanted, nullptr);
  // The selection names a series not shown: it waits for the selector to load it.
  EXPECT_EQ(board_->SendMessage(WM_OPT_SELECT_ROW, reinterpret_cast<WPARAM>(wanted), 0), 1);
  EXPECT_EQ(board_->GetShownMonth(), "2702") << "the selector loaded the option's month";
  ASSERT_GE(registrations_.size(), 2u);
  // The first request recorded is the unregistration, with the nine codes of the old month; the
  // last one registers the seven of the new month.
  EXPECT_EQ(registrations_[0].on, 0);
  EXPECT_EQ(registrations_[0].codes.size(), 9u);
  EXPECT_EQ(registrations_[0].codes[0].substr(0, 6), "IO2701");
  EXPECT_EQ(registrations_.back().on, 1);
  EXPECT_EQ(registrations_.back().codes.size(), 7u);
  EXPECT_EQ(registrations_.back().codes[0].substr(0, 6), "IO2702");
  const long row = board_->Put()->FindRow("IO2702-P-4200");
  ASSERT_GE(row, 0);
  EXPECT_EQ(board_->Put()->GetSelectedRow(), row);
  EXPECT_EQ(board_->Call()->GetSelectedRow(), -1);
  // Within the shown series the row is selected at once; the other wing's selection goes.
  EXPECT_EQ(board_->SendMessage(WM_OPT_SELECT_ROW, reinterpret_cast<WPARAM>(Code("IO2702-C-4150")), 0), 1);
  EXPECT_EQ(board_->Call()->GetSelectedRow(), board_->Call()->FindRow("IO2702-C-4150"));
  EXPECT_EQ(board_->Put()->GetSelectedRow(), -1);
  EXPECT_EQ(board_->SendMessage(WM_OPT_SELECT_ROW, 0, 0), 0);
}

TEST_F(BoardFixture, AnOptionNamedBeforeTheFirstLoadIsSelectedByIt) {
  // Made by hand, because Open would call InitWnd at once and leave no time before the first load.
  // TearDown still finds the board through board_.
  board_ = new CTestBoard;
  ASSERT_TRUE(board_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 600), screen_, 10710));
  CODE_TABLE* wanted = Code("IO2701-C-4200");
  EXPECT_EQ(board_->SendMessage(WM_OPT_SELECT_ROW, reinterpret_cast<WPARAM>(wanted), 0), 1);
  EXPECT_EQ(board_->GetOptionList().GetSize(), 0) << "nothing loads before the first load";
  board_->InitWnd();
  ASSERT_EQ(board_->GetShownMonth(), "2701");
  EXPECT_EQ(board_->Call()->GetSelectedRow(), board_->Call()->FindRow("IO2701-C-4200"));
}

TEST_F(BoardFixture, SpecialHeightModeIgnoresTheSelectionMessage) {
  Open(1);
  Show();
  EXPECT_EQ(board_->Call()->GetRowHeight(0), 28);
  EXPECT_EQ(board_->SendMessage(WM_OPT_SELECT_ROW, reinterpret_cast<WPARAM>(Code("IO2701-C-4200")), 0), 1);
  EXPECT_EQ(board_->Call()->GetSelectedRow(), -1);
}

TEST_F(BoardFixture, HiddenQuoteColumnsStillRequestQuotesAndTheUnderlyingStillMovesTheMark) {
  Open();
  Show();
  CPtrArray greeksOnly;
  for (int id : {12, 13}) greeksOnly.Add(new COL_HEADER_INFO{id, 80});
  board_->Call()->SetHeaderInfoArray(&greeksOnly);
  board_->Put()->SetHeaderInfoArray(&greeksOnly);
  for (INT_PTR i = 0; i < greeksOnly.GetSize(); ++i) delete static_cast<COL_HEADER_INFO*>(greeksOnly[i]);
  registrations_.clear();
  // Showing the same series again makes the board register with the columns it has now.
  Show();
  ASSERT_FALSE(registrations_.empty());
  // Greeks columns alone need 0x001; 0x100 is asked for as well because the underlying's quote
  // moves the strike mark. The drawing mask leaves it out, so a quote for an option row is not
  // drawn.
  EXPECT_EQ(registrations_.back().flags[0], 0x101);
  EXPECT_EQ(board_->GetDrawMask(), 0x001);
  const long row = Row(board_->Call(), "IO2701-C-4200");
  Push(TIV_PUSH_TICK, TickBody("IO2701-C-4200", 88.4, 80));
  auto* rec = static_cast<OPT_BOARD_ROW*>(board_->Call()->GetRowParam(row));
  EXPECT_EQ(rec->bHasData, 0) << "no quote drawn";
  Push(TIV_PUSH_TICK, TickBody("IF2701", 4262, 4240));
  // 4262 is 12 from 4250 and 38 from 4300, which gives row 3 counted from 4100 in steps of 50.
  EXPECT_EQ(board_->GetStrikeGrid()->GetAtmRow(), 3) << "4250 is nearest";
  EXPECT_EQ(Text(board_->GetTargetGrid(), 1, 0), "4,262.00");
  EXPECT_EQ(Text(board_->GetTargetGrid(), 2, 0), "22.00(1.50%)");
  Push(TIV_PUSH_GREEKS, GreeksBody("IO2701-C-4200", 23.25, 18.5));
  EXPECT_EQ(Text(board_->Call(), board_->Call()->ColumnOf(12), row), "23.25");
  EXPECT_EQ(Text(board_->GetTargetGrid(), 4, 0), "18.50%");
  EXPECT_EQ(board_->GetDrawnGreeks(), 1);
}

TEST_F(BoardFixture, TheColumnDialogRegistersAgainWithTheNewColumns) {
  Open();
  Show();
  registrations_.clear();
  board_->columnDialog = [](CPtrArray*) { return IDCANCEL; };
  board_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTBOARD_COLUMNS, BN_CLICKED), 0);
  EXPECT_EQ(board_->columnDialogs, 1);
  EXPECT_TRUE(registrations_.empty()) << "a cancelled dialog changes nothing";
  // The dialog edits the caller's list: book columns only.
  board_->columnDialog = [](CPtrArray* list) {
    for (INT_PTR i = 0; i < list->GetSize(); ++i) delete static_cast<COL_HEADER_INFO*>(list->GetAt(i));
    list->RemoveAll();
    for (int id : {5, 4}) list->Add(new COL_HEADER_INFO{id, 80});
    return IDOK;
  };
  board_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTBOARD_COLUMNS, BN_CLICKED), 0);
  EXPECT_EQ(board_->columnDialogs, 2);
  ASSERT_EQ(registrations_.size(), 2u);
  EXPECT_EQ(registrations_[0].on, 0);
  EXPECT_EQ(registrations_[1].on, 1);
  EXPECT_EQ(registrations_[1].flags[0], 0x300);
  EXPECT_EQ(board_->GetDrawMask(), 0x200);
  EXPECT_EQ(board_->IsBusy(), 0);
  std::vector<int> ids;
  for (int c = 0; c < board_->Call()->GetColumnCount(); ++c) ids.push_back(board_->Call()->ColumnId(c));
  EXPECT_EQ(ids, (std::vector<int>{4, 5}));
}

TEST_F(BoardFixture, TheMenuOffersSellBuyAndTheExportAndTheDoubleClickBuys) {
  Open();
  Show();
  const long row = Row(board_->Put(), "IO2701-P-4150");
  Push(TIV_PUSH_TICK, TickBody("IO2701-P-4150", 61.2, 60));
  board_->Put()->menuAnswer = ID_OPTBOARD_SELL;
  RECT rc{0, 0, 10, 10};
  POINT pt{5, 5};
  board_->Put()->OnRClicked(0, row, 1, &rc, &pt, 0);
  EXPECT_EQ(board_->Put()->menuItems,
            (std::vector<std::string>{"6028 卖出订单", "6029 买入订单", "8152 以EXCEL方式发送"}));
  ASSERT_EQ(board_->Put()->orders.size(), 1u);
  EXPECT_EQ(board_->Put()->orders[0].side, 1);
  EXPECT_EQ(board_->Put()->orders[0].kind, 6);
  EXPECT_NEAR(board_->Put()->orders[0].price, 61.2, 1e-6);
  EXPECT_EQ(board_->Put()->GetSelectedRow(), row) << "the right button selects outside special-height mode";
  board_->Put()->OnDClicked(1, row, &rc, &pt, 0);
  ASSERT_EQ(board_->Put()->orders.size(), 2u);
  EXPECT_EQ(board_->Put()->orders[1].side, 0);
  EXPECT_EQ(board_->Put()->orders[1].kind, 4);
  EXPECT_EQ(board_->Put()->orders[1].code, Code("IO2701-P-4150"));
}

TEST_F(BoardFixture, SavedLayoutsOfEachVersion) {
  Open();
  Show();
  CPtrArray chosen;
  for (int id : {3, 0, 12}) chosen.Add(new COL_HEADER_INFO{id, 80});
  board_->Put()->SetHeaderInfoArray(&chosen);
  board_->Call()->SetHeaderInfoArray(&chosen);
  for (INT_PTR i = 0; i < chosen.GetSize(); ++i) delete static_cast<COL_HEADER_INFO*>(chosen[i]);
  // The 5 is held as 1, so the switch reads back as a plain flag.
  board_->SetSiseAlarmChk(5);
  EXPECT_EQ(board_->GetSiseAlarmChk(), 1);
  CMemFile file;
  {
    // The archive sits in its own block because its destructor flushes the buffer; the file is
    // rewound only after that.
    CArchive ar(&file, CArchive::store);
    board_->Serialize(ar);
  }
  // Version 3: series, columns and alarm come back in a new board.
  CXTRegistryManager().DeleteProfileValue(kLayout, nullptr);
  file.SeekToBegin();
  // Open deletes the board that was saved, so what is checked now must come from the file; the
  // registry's layout was deleted for the same reason.
  Open();
  {
    CArchive ar(&file, CArchive::load);
    board_->Serialize(ar);
  }
  board_->Put()->InitHeaderInfo();
  board_->Call()->InitHeaderInfo();
  EXPECT_EQ(board_->GetSiseAlarmChk(), 1);
  std::vector<int> ids;
  for (int c = 0; c < board_->Put()->GetColumnCount(); ++c) ids.push_back(board_->Put()->ColumnId(c));
  EXPECT_EQ(ids, (std::vector<int>{3, 0, 12}));
  // Version 2: the series but not the columns.
  CMemFile old;
  {
    CArchive ar(&old, CArchive::store);
    // A version 2 archive written by hand: the version, two numbers and four texts, with no column
    // list after them.
    ar << 2 << 3 << 0 << CString("CFFEX") << CString("IF2701") << CString("2701") << CString("IF2701");
  }
  old.SeekToBegin();
  CXTRegistryManager().DeleteProfileValue(kLayout, nullptr);
  Open();
  {
    CArchive ar(&old, CArchive::load);
    board_->Serialize(ar);
  }
  board_->Put()->InitHeaderInfo();
  EXPECT_EQ(board_->Put()->GetColumnCount(), 22) << "no columns in a version 2 layout";
  EXPECT_EQ(board_->GetSiseAlarmChk(), 0);
  // Version 1 of the screen: the alarm flag alone.
  COptRefExScreen screen;
  CMemFile first;
  {
    CArchive ar(&first, CArchive::store);
    // Three numbers are put into the archive here, nothing is shifted. The base class part follows
    // them, written through a plain CScreenBase.
    ar << 1 << 0 << 1;
    CScreenBase base;
    base.Serialize(ar);
  }
  first.SeekToBegin();
  {
    CArchive ar(&first, CArchive::load);
    screen.Serialize(ar);
  }
  EXPECT_EQ(screen.GetBoard().GetSiseAlarmChk(), 1);
}

TEST_F(BoardFixture, TheAlarmSwitchIsStoredAndReadAtTheFirstLoad) {
  Open();
  Show();
  // SetCheck changes the box without telling its parent, so the click is sent separately.
  board_->GetAlarmCheck().SetCheck(BST_CHECKED);
  board_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTBOARD_ALARM, BN_CLICKED), 0);
  EXPECT_EQ(board_->Call()->GetSiseAlarm(), 1);
  EXPECT_EQ(board_->Put()->GetSiseAlarm(), 1);
  EXPECT_EQ(Key(".\\SysFiles\\User\\launcher.ini", "OptionReference", "SiseAlarm"), "1");
  // A new board: shown series first, then the stored switch.
  Open();
  Show();
  board_->InitWnd();
  EXPECT_EQ(board_->GetSiseAlarmChk(), 1);
  EXPECT_EQ(board_->GetAlarmCheck().GetCheck(), BST_CHECKED);
  EXPECT_EQ(board_->Put()->GetSiseAlarm(), 1);
}

// The first sheet of a workbook file read back through the spreadsheet object.
std::vector<std::vector<std::string>> ReadSheet(const std::string& file, int rows, int cols) {
  // Stays empty when the application or the file cannot be opened, so the caller has to check the
  // row count before it indexes.
  std::vector<std::vector<std::string>> out;
  COleDispatchDriver app;
  if (!app.CreateDispatch("Excel.Application")) return out;
  // Calls a member by name. The arguments are reversed because DISPPARAMS holds them last to
  // first, and both flags are given so the same helper reads properties and calls methods. The
  // caller keeps its arguments and must clear them, as it must the result.
  auto get = [](IDispatch* d, const char16_t* name, std::vector<VARIANT> args) {
    DISPID id = 0;
    LPOLESTR n = const_cast<LPOLESTR>(name);
    d->GetIDsOfNames(IID_NULL, &n, 1, 0, &id);
    std::vector<VARIANT> rev(args.rbegin(), args.rend());
    DISPPARAMS p{rev.empty() ? nullptr : rev.data(), nullptr, static_cast<UINT>(rev.size()), 0};
    VARIANT r;
    VariantInit(&r);
    d->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &p, &r, nullptr, nullptr);
    return r;
  };
  auto text = [](const std::string& t) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(platform::Utf8ToUtf16(t).c_str());
    return v;
  };
  VARIANT books = get(app.m_lpDispatch, u"Workbooks", {});
  VARIANT name = text(file);
  VARIANT book = get(books.pdispVal, u"Open", {name});
  VariantClear(&name);
  if (book.vt != VT_DISPATCH) return out;
  VARIANT one;
  VariantInit(&one);
  one.vt = VT_I4;
  one.lVal = 1;
  VARIANT sheets = get(book.pdispVal, u"Worksheets", {});
  VARIANT sheet = get(sheets.pdispVal, u"Item", {one});
  VARIANT address = text("A1:" + std::string(optboard::ExcelAddress(cols, rows)));
  VARIANT range = get(sheet.pdispVal, u"Range", {address});
  VariantClear(&address);
  VARIANT values = get(range.pdispVal, u"Value", {});
  // The value of several cells is a two-dimensional array, rows first; a single cell would give a
  // plain value and leave the result empty.
  if (values.vt == (VT_ARRAY | VT_VARIANT)) {
    LONG lr = 0, lc = 0;
    // The lower bounds are asked for, because arrays from the spreadsheet normally begin at 1 and
    // not at 0.
    SafeArrayGetLBound(values.parray, 1, &lr);
    SafeArrayGetLBound(values.parray, 2, &lc);
    out.assign(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(cols)));
    for (LONG r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        LONG at[2] = {lr + r, lc + c};
        VARIANT e;
        VariantInit(&e);
        SafeArrayGetElement(values.parray, at, &e);
        // Text is taken as it is and an empty cell stays "". Any other type shows as "vt" and its
        // number, so a strike written as a number would not pass for the text "4100".
        if (e.vt == VT_BSTR) out[static_cast<size_t>(r)][static_cast<size_t>(c)] =
            platform::Utf16ToAcp(std::u16string(e.bstrVal, SysStringLen(e.bstrVal)));
        else if (e.vt != VT_EMPTY) out[static_cast<size_t>(r)][static_cast<size_t>(c)] = "vt" + std::to_string(e.vt);
        VariantClear(&e);
      }
  }
  for (VARIANT* v : {&values, &range, &sheet, &sheets, &book, &books}) VariantClear(v);
  return out;
}

TEST_F(BoardFixture, TheSpreadsheetGetsTheThreeGridsSideBySideUnderTheirTitles) {
  ASSERT_TRUE(AfxOleInit());
  const char* old = getenv("TMPDIR");
  const std::string previousTmp = old != nullptr ? old : "";
  // Temporary files that follow TMPDIR then land in the test's folder, which TearDown removes.
  setenv("TMPDIR", temp_.c_str(), 1);
  // The opener may run on another thread and after this test's locals are gone, so the list is
  // guarded by a mutex and shared with the opener, which keeps it alive.
  auto opened = std::make_shared<std::pair<std::mutex, std::vector<std::string>>>();
  platform::DesktopOpener previous = platform::SetDesktopOpener([opened](const std::string& target) {
    std::lock_guard<std::mutex> g(opened->first);
    opened->second.push_back(target);
    return true;
  });
  Open();
  Show();
  CPtrArray chosen;
  for (int id : {0, 12}) chosen.Add(new COL_HEADER_INFO{id, 80});
  board_->Call()->SetHeaderInfoArray(&chosen);
  board_->Put()->SetHeaderInfoArray(&chosen);
  for (INT_PTR i = 0; i < chosen.GetSize(); ++i) delete static_cast<COL_HEADER_INFO*>(chosen[i]);
  // A text of the test's own in grid row 1 and the first put column. Titles and headings take two
  // sheet rows, and two call columns and the strike come before it, so it belongs at sheet[3][3].
  board_->Put()->QuickSetText(0, 1, "68.0");
  board_->Call()->menuAnswer = TIV_ID_GRID_SEND_EXCEL;  // the export from the wing's menu
  RECT rc{0, 0, 10, 10};
  POINT pt{5, 5};
  board_->Call()->OnRClicked(0, 0, 1, &rc, &pt, 0);
  std::string file;
  ASSERT_TRUE(PumpUntil([&] {
    std::lock_guard<std::mutex> g(opened->first);
    if (!opened->second.empty()) file = opened->second.front();
    return !file.empty();
  })) << "the workbook handed to the desktop";
  const auto sheet = ReadSheet(file, 7, 5);
  ASSERT_EQ(sheet.size(), 7u);
  EXPECT_EQ(sheet[0], (std::vector<std::string>{"Call", "", "", "Put", ""}));
  EXPECT_EQ(sheet[1], (std::vector<std::string>{"隐含波动率", "现价", "行权价", "现价", "隐含波动率"}));
  EXPECT_EQ(sheet[2][2], "4100");
  EXPECT_EQ(sheet[6][2], "4300");
  EXPECT_EQ(sheet[3][3], "68.0");
  // No spreadsheet: the message and nothing else.
  COptRefExWnd::s_strExcelProgId = "No.Such.Application";
  const size_t boxes = Frame().boxes.size();
  // The program id is static, so it is put back right after this call; otherwise later exports in
  // this process would ask for the unknown one.
  board_->WriteGridToExcel();
  COptRefExWnd::s_strExcelProgId = "Excel.Application";
  ASSERT_EQ(Frame().boxes.size(), boxes + 1);
  EXPECT_EQ(Frame().boxes.back().stringId, 60351u);
  // Opener and TMPDIR belong to the whole process and are given back; a TMPDIR that was empty or
  // missing is removed.
  platform::SetDesktopOpener(previous);
  if (previousTmp.empty()) unsetenv("TMPDIR");
  else setenv("TMPDIR", previousTmp.c_str(), 1);
}

class BoardThreadTest : public BoardFixture {
 protected:
  // Rounds of the underlying's quote and a call's greeks, each round a point and a
  // hundredth of volatility up from 4190, 20 and 18.
  static std::vector<testframe::PushRecord> Rounds(int first, int count) {
    std::vector<testframe::PushRecord> records;
    // The parameter first lets a later series continue an earlier one: round 199 gives 4389, 21.99
    // and 19.99, and round 200 goes on from there.
    for (int r = first; r < first + count; ++r) {
      records.push_back({TIV_PUSH_TICK, TickBody("IF2701", 4190 + r, 4100)});
      records.push_back({TIV_PUSH_GREEKS, GreeksBody("IO2701-C-4200", 20 + 0.01 * r, 18 + 0.01 * r)});
    }
    return records;
  }
};

// The greeks service's pushes from its own thread while the board paints and is read, then
// while it closes: the last round's price and volatilities stand, and the closed board
// leaves the pusher no receiver.
TEST_F(BoardThreadTest, PushesFromTheGreeksThreadWhileTheBoardPaintsAndCloses) {
  // The feed is made before the board, so that it sees the board's registration; the count of one
  // receiver confirms it.
  testframe::CPushFeed feed(testframe::CPushFeed::Head::Greeks, Frame(), WM_TIV_REQUEST_GREEKS);
  Open();
  Show();
  ASSERT_EQ(feed.Receivers(), 1);
  const long row = Row(board_->Call(), "IO2701-C-4200");
  const int iv = board_->Call()->ColumnOf(12);
  ASSERT_GE(row, 0);
  ASSERT_GE(iv, 0);
  feed.Start(Rounds(0, 200));
  long atm = -1;
  EXPECT_TRUE(feed.ServeUntil(
      [&] {
        board_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        atm = board_->GetStrikeGrid()->GetAtmRow();
      },
      [&] {
        // The end of the pushing thread is not enough, as pushes may still wait to be drawn; the
        // three texts of round 199 show that the last ones have been.
        return feed.Ended() && Text(board_->GetTargetGrid(), 1, 0) == "4,389.00" &&
               Text(board_->Call(), iv, row) == "21.99" && Text(board_->GetTargetGrid(), 4, 0) == "19.99%";
      }))
      << Text(board_->GetTargetGrid(), 1, 0) << " " << Text(board_->Call(), iv, row) << " "
      << Text(board_->GetTargetGrid(), 4, 0);
  EXPECT_EQ(feed.Refused(), 0);
  EXPECT_EQ(board_->GetStrikeGrid()->GetAtmRow(), 4) << "4300 is nearest";

  feed.Start(Rounds(200, 200));
  const int before = feed.Queued();
  // At least 60 of the 400 new pushes are queued before the board closes, so that closing meets
  // traffic and not an idle feed.
  ASSERT_TRUE(feed.ServeUntil([] {}, [&] { return feed.Queued() >= before + 60; }));
  DropBoard();
  EXPECT_EQ(feed.Receivers(), 0) << "the stopped receiver is out of the table";
  // Taken after the board is gone; the feed then runs to its end and the number may not rise any
  // more.
  const int queued = feed.Queued();
  EXPECT_TRUE(feed.ServeUntil([] {}, [&] { return feed.Ended(); }));
  EXPECT_EQ(feed.Queued(), queued) << "nothing reached the closed board's receiver";
}

}  // namespace optboardtest
