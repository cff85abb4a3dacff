// The chart toolbar in a chart host: its controls by the flag words, the query controls and
// the request period they give the chart, the symbol filter, the grid toggle and the period
// combos with their remembered periods.
#include <cstring>

#include "basekit/convert.h"
#include "platform/afxcmn.h"
#include "platform/testing/capture.h"
#include "platform/testing/shown.h"
#include "platform/testing/display.h"
#include "plotwindows/currentgrids.h"
#include "plotwindows/periodcombos.h"
#include "symbolpick/codeselect.h"
#include "symboltable/symboltable.h"
#include "toolbarfixture.h"
#include "widgetbase/colorcombo.h"

using toolbartest::Child;
using toolbartest::Children;
using toolbartest::Period;
using toolbartest::ToolBarTest;

namespace {

// The result points into the vector passed in, so a caller must keep that vector alive or read the
// rectangle within the same expression. An id that is absent gives nullptr.
const Child* Find(const std::vector<Child>& children, UINT id) {
  for (const Child& c : children)
    if (c.id == id) return &c;
  return nullptr;
}

// Names the control as the sender and the bar as the receiver. SendMessage returns after the bar
// has handled the notification, so the header may live on the stack and the effect can be checked
// on the next line.
void Notify(CWnd& bar, UINT id, UINT code) {
  NMHDR nm{::GetDlgItem(bar.GetSafeHwnd(), static_cast<int>(id)), id, code};
  bar.SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&nm));
}

void SetPicker(CWnd& bar, UINT id, int year, int month, int day) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  static_cast<CDateTimeCtrl*>(bar.GetDlgItem(static_cast<int>(id)))->SetTime(&st);
}

// Packs the date into one decimal number, the form SetChartPeriod takes and the chart's requests
// carry. For 29 February 2024 that is 20240000 + 200 + 29 = 20240229, so later dates are larger
// numbers.
LONG PickerDate(CWnd& bar, UINT id) {
  SYSTEMTIME st{};
  static_cast<CDateTimeCtrl*>(bar.GetDlgItem(static_cast<int>(id)))->GetTime(&st);
  return st.wYear * 10000L + st.wMonth * 100L + st.wDay;
}

// Offers the key to the PreTranslateMessage chain from the control up to its top-level window,
// without queueing or dispatching it. The walk starts at the message's window, so that must be the
// control itself.
void PressEnter(CWnd* pWnd) {
  MSG msg{pWnd->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0};
  CWnd::WalkPreTranslateTree(::GetAncestor(pWnd->GetSafeHwnd(), GA_ROOT), &msg);
}

}  // namespace

TEST_F(ToolBarTest, NoFlagsGiveNoControlAndNoSeparator) {
  ASSERT_TRUE(Make(0, 0, 0));
  CRect rc;
  bar_.GetWindowRect(&rc);
  EXPECT_EQ(rc.Height(), 28);
  EXPECT_TRUE(Children(bar_).empty());
  // The reported position is the next free place less the gap of 2. With no control the next place
  // is still the start at 1, which gives 1 - 2 = -1.
  EXPECT_EQ(bar_.GetLastToolBarControlPos(), -1);
}

TEST_F(ToolBarTest, TheFirstControlStandsAtOneWithoutASeparatorBeforeIt) {
  struct Row {
    const char* name;
    int a, b;
    UINT firstId;
    int width;
  } rows[] = {
      {"only the short-cut bar button", 0, CHARTBAR_B_SHORTCUT, kChartCmdShortcutBar, 10},
      {"the day button's group separator would come first", CHARTBAR_A_DAY, 0, kChartCmdDay, 24},
      {"the function group's separator would come first", CHARTBAR_A_INDICATOR, 0, kChartCmdIndicator, 24},
      {"the selector's group separator would come first", CHARTBAR_A_SELECTOR, 0, kChartCmdSymbol, 175},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(Make(r.a, r.b));
    const auto children = Children(bar_);
    ASSERT_FALSE(children.empty());
    EXPECT_EQ(children[0].id, r.firstId);
    EXPECT_EQ(children[0].rect.left, 1);
    EXPECT_EQ(children[0].rect.Width(), r.width);
    EXPECT_EQ(children[0].rect.top, 1);
    EXPECT_EQ(children[0].rect.bottom, 25);
    // One bar object serves all rows, so its window must be gone before the next Make creates
    // another.
    bar_.DestroyWindow();
  }
}

TEST_F(ToolBarTest, ControlsFollowEachOtherWithTheirGapsAndSeparators) {
  ASSERT_TRUE(Make(CHARTBAR_A_SELECTOR | CHARTBAR_A_DAY | CHARTBAR_A_MINUTE | CHARTBAR_A_INDICATOR, CHARTBAR_B_SHORTCUT));
  const auto c = Children(bar_);
  const Child* selector = Find(c, kChartCmdSymbol);
  const Child* day = Find(c, kChartCmdDay);
  const Child* minute = Find(c, kChartCmdMinute);
  const Child* combo = Find(c, kChartCmdMinutePeriod);
  const Child* indicator = Find(c, kChartCmdIndicator);
  ASSERT_TRUE(selector && day && minute && combo && indicator);
  // The button covers 1 to 11, the separator stands at 13 after the gap, and its width of 1 and
  // room of 5 put the selector at 19.
  EXPECT_EQ(selector->rect.left, 1 + 10 + 2 + 1 + 5) << "button, gap, separator and its room";
  // Groups are parted by the gap of 2 and then 6 for the separator and its room. Controls within a
  // group, such as day and minute, have the gap alone.
  EXPECT_EQ(day->rect.left, selector->rect.right + 2 + 6);
  EXPECT_EQ(minute->rect.left, day->rect.right + 2);
  EXPECT_EQ(combo->rect.left, minute->rect.right + 2);
  EXPECT_EQ(combo->rect.Width(), 45);
  EXPECT_EQ(indicator->rect.left, combo->rect.right + 2 + 6);
  EXPECT_EQ(bar_.GetLastToolBarControlPos(), indicator->rect.right + 2 - 2);
  EXPECT_EQ(bar_.GetMinPeriod(), 5) << "the minute combo starts at 5";
}

TEST_F(ToolBarTest, CountModeAsksTheChartForTheCountOnEnter) {
  ASSERT_TRUE(Make(CHARTBAR_A_QUERY | CHARTBAR_A_INDICATOR, 0, 0, 1));
  CWnd* edit = bar_.GetDlgItem(kChartCmdQueryCount);
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->IsWindowVisible());
  EXPECT_FALSE(bar_.GetDlgItem(kChartCmdStartDate)->IsWindowVisible());
  PressEnter(edit);
  ASSERT_EQ(chart_.periods.size(), 1u);
  // The fields are mode, count, start and end. Nothing was typed, so 300 is the count the edit
  // already held, and the dates are zero because count mode does not use them.
  EXPECT_EQ(chart_.periods[0], (Period{1, 300, 0, 0}));
}

TEST_F(ToolBarTest, DateModeSendsTheRangeAndRefusesAnInvertedOne) {
  ASSERT_TRUE(Make(CHARTBAR_A_QUERY, 0, 0, 0));
  EXPECT_EQ(bar_.GetQueryMode(), 0);
  SetPicker(bar_, kChartCmdStartDate, 2026, 12, 1);
  SetPicker(bar_, kChartCmdEndDate, 2026, 12, 1);
  PressEnter(bar_.GetDlgItem(kChartCmdEndDate));
  ASSERT_EQ(chart_.periods.size(), 1u) << "an end equal to the start is a range";
  EXPECT_EQ(chart_.periods[0], (Period{0, 0, 20261201, 20261201}));

  SetPicker(bar_, kChartCmdStartDate, 2026, 12, 2);
  PressEnter(bar_.GetDlgItem(kChartCmdStartDate));
  EXPECT_EQ(chart_.periods.size(), 1u) << "an inverted range asks nothing";
  ASSERT_EQ(hosttest::Frame().boxes.size(), 1u);
  EXPECT_EQ(hosttest::Frame().boxes[0].stringId, 8419u);

  // The calendar closed on the day it showed when it opened asks nothing; another day asks.
  SetPicker(bar_, kChartCmdStartDate, 2026, 11, 2);
  Notify(bar_, kChartCmdStartDate, DTN_DROPDOWN);
  Notify(bar_, kChartCmdStartDate, DTN_CLOSEUP);
  EXPECT_EQ(chart_.periods.size(), 1u);
  // Opening again takes 20261102 as the day to compare with. The close then finds 20261103 and
  // sends it with the end picker's unchanged 20261201.
  Notify(bar_, kChartCmdStartDate, DTN_DROPDOWN);
  SetPicker(bar_, kChartCmdStartDate, 2026, 11, 3);
  Notify(bar_, kChartCmdStartDate, DTN_CLOSEUP);
  ASSERT_EQ(chart_.periods.size(), 2u);
  EXPECT_EQ(chart_.periods[1], (Period{0, 0, 20261103, 20261201}));
}

TEST_F(ToolBarTest, ACountToolbarTakesDateModeFromTheUserOnlyAndMovesTheControlsAfter) {
  ASSERT_TRUE(Make(CHARTBAR_A_QUERY | CHARTBAR_A_INDICATOR, 0, 1, 1));
  const int before = Find(Children(bar_), kChartCmdIndicator)->rect.left;
  bar_.SetReferenceMode(0);
  EXPECT_EQ(bar_.GetQueryMode(), 1) << "the chart cannot switch a count toolbar to dates";

  auto* combo = static_cast<CComboBox*>(bar_.GetDlgItem(kChartCmdQueryKind));
  // SetCurSel sends no CBN_SELCHANGE, so the selection alone would leave the bar in count mode.
  // The message sent after it plays the user's part; index 0 is the date mode.
  combo->SetCurSel(0);
  bar_.SendMessage(WM_COMMAND, MAKEWPARAM(kChartCmdQueryKind, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->m_hWnd));
  EXPECT_EQ(bar_.GetQueryMode(), 0) << "the user can";
  EXPECT_TRUE(bar_.GetDlgItem(kChartCmdEndDate)->IsWindowVisible());
  EXPECT_FALSE(bar_.GetDlgItem(kChartCmdQueryCount)->IsWindowVisible());
  const int after = Find(Children(bar_), kChartCmdIndicator)->rect.left;
  // The count unit ends 83 after the kind combo (1 + 65 + 2 + 15), the end picker 233
  // (1 + 110 + 1 + 10 + 1 + 110).
  EXPECT_EQ(after - before, 233 - 83) << "moved by the mode width difference";
  EXPECT_GT(after, Find(Children(bar_), kChartCmdEndDate)->rect.right);
}

TEST_F(ToolBarTest, SetChartPeriodTakesOnlyRealDates) {
  ASSERT_TRUE(Make(CHARTBAR_A_QUERY, 0, 0, 1));
  const LONG start = PickerDate(bar_, kChartCmdStartDate);
  // Each row's start is refused for its own reason: the year 1899, month 13, day 0, 32 January and
  // 30 February. Each end is a real date after the start, so the start alone must cause the
  // refusal.
  struct Row {
    LONG start, end;
  } bad[] = {{18991231, 20260101}, {20261301, 20261231}, {20260100, 20260105}, {20260132, 20260201}, {20260230, 20260301}};
  for (const Row& r : bad) {
    SCOPED_TRACE(r.start);
    bar_.SetChartPeriod(0, 0, r.start, r.end);
    EXPECT_EQ(bar_.GetQueryMode(), 1) << "nothing changes";
    EXPECT_EQ(PickerDate(bar_, kChartCmdStartDate), start);
  }
  bar_.SetChartPeriod(0, 0, 20240229, 20261218);
  EXPECT_EQ(bar_.GetQueryMode(), 0);
  EXPECT_EQ(PickerDate(bar_, kChartCmdStartDate), 20240229);
  EXPECT_EQ(PickerDate(bar_, kChartCmdEndDate), 20261218);
  // The zero dates do not stop this call, since mode 1 brings a count and the date check belongs
  // to mode 0.
  bar_.SetChartPeriod(1, 120, 0, 0);
  CString text;
  bar_.GetDlgItem(kChartCmdQueryCount)->GetWindowText(text);
  EXPECT_EQ(text, "120");
  bar_.SetDayBackKind(1);
  bar_.GetDlgItem(kChartCmdCountUnit)->GetWindowText(text);
  EXPECT_EQ(text, GetExtractSubString(60353, 1, '|'));
}

TEST_F(ToolBarTest, TheSymbolFilterFollowsTheTabStyle) {
  // Market codes are nine-character fields padded with blanks and have no ending zero, so they
  // must be read by their length, not as C strings.
  const char blank[9] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  const char shfe[9] = {'S', 'H', 'F', 'E', ' ', ' ', ' ', ' ', ' '};
  // A kind passes when a style bit belonging to it is set: 'W' passes with 0x10 or 0x20, 'G' with
  // 0x10 but not 0x20, and 0x0FFF refuses 'D' because it lacks 0x1000. Kind '5' with a market code
  // passes even at style 0; with a blank one 0x0008 refuses it and 0x0028 lets it through. 'X'
  // fails with all sixteen bits set.
  struct Row {
    UINT style;
    char kind;
    const char* market;
    BOOL allowed;
  } rows[] = {
      {0x01, '1', shfe, TRUE}, {0x01, '9', shfe, TRUE}, {0x00, '2', shfe, FALSE},
      {0x02, '4', shfe, TRUE}, {0x01, '4', shfe, FALSE}, {0x04, '6', shfe, TRUE},
      {0x10, 'G', shfe, TRUE}, {0x20, 'G', shfe, FALSE}, {0x20, 'W', shfe, TRUE},
      {0x10, 'W', shfe, TRUE}, {0x40, 'L', shfe, TRUE}, {0x80, 'E', shfe, TRUE},
      {0x200, 'S', shfe, TRUE}, {0x400, 'Z', shfe, TRUE}, {0x1000, 'D', shfe, TRUE},
      {0x0FFF, 'D', shfe, FALSE}, {0x0000, '5', shfe, TRUE},   // a market code always passes
      {0x0008, '5', blank, FALSE}, {0x0028, '5', blank, TRUE}, {0xFFFF, 'X', shfe, FALSE},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "style " << r.style << " kind " << r.kind);
    EXPECT_EQ(CTivChartControlToolBar::IsKindAllowed(r.style, r.kind, r.market), r.allowed);
  }

  // A chosen symbol reaches the host only when allowed.
  bar_.SetCodeSelectType(0x02);
  ASSERT_TRUE(Make(CHARTBAR_A_SELECTOR, 0));
  CTivChartControlToolBar& bar = bar_;
  CODE_TABLE future{}, option{};
  std::memcpy(future.szExchangeId, shfe, 9);
  future.cInstKind = '4';
  option = future;
  option.cInstKind = '6';
  // Style 0x02 lets kind '4' through, while '6' would need 0x04. The reply is 1 for a symbol that
  // was taken and 0 for a refused or null record.
  EXPECT_EQ(bar.SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(&future)), 1);
  EXPECT_EQ(bar.SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(&option)), 0);
  EXPECT_EQ(bar.SendMessage(WM_CODE_SELECTED, 0), 0);
  EXPECT_EQ(host_.chosen, 1);
}

TEST_F(ToolBarTest, TheSettingsButtonKeepsToTheRightEdgeButNotOverTheLastControl) {
  ASSERT_TRUE(Make(CHARTBAR_A_INDICATOR | CHARTBAR_A_STRATEGY, 0, 1));
  const int last = bar_.GetLastToolBarControlPos() + 2;
  CRect rc;
  bar_.GetClientRect(&rc);
  EXPECT_EQ(Find(Children(bar_), kChartCmdScreenSettings)->rect.left, rc.Width() - 25);
  // Keeping 25 from the right edge would put the button at last + 10 - 25, which is 15 to the left
  // of the free position and over the last control. On a bar this narrow the free position wins.
  bar_.MoveWindow(0, 0, last + 10, 28);
  EXPECT_EQ(Find(Children(bar_), kChartCmdScreenSettings)->rect.left, last) << "at the last position";
  bar_.MoveWindow(0, 0, 700, 28);
  EXPECT_EQ(Find(Children(bar_), kChartCmdScreenSettings)->rect.left, 700 - 25);
}

TEST_F(ToolBarTest, TheGridMakesTheToolbarSeventyTwoHighWithoutTheBottomLine) {
  CWnd& plain = PlainParent();
  ASSERT_EQ(bar_.CreateToolBar(&plain, CHARTBAR_A_DAY, 0, 0, nullptr, 1, 1, 1, 0), 1);
  CRect rc;
  bar_.GetWindowRect(&rc);
  EXPECT_EQ(rc.Height(), 72);
  ASSERT_NE(bar_.GetSiseGridWindow(), nullptr);
  const auto children = Children(bar_);
  const Child* gridButton = Find(children, kChartCmdPriceGrid);
  ASSERT_NE(gridButton, nullptr);
  EXPECT_EQ(gridButton->rect.left, 1);

  bar_.SetToggleSiseGrid();
  EXPECT_EQ(bar_.GetSiseGridWindow(), nullptr);
  bar_.GetWindowRect(&rc);
  EXPECT_EQ(rc.Height(), 28);
  // The pixel is read from the screen, so the bar must first paint at its new height. The redraw
  // forces that and the pump handles what is still queued.
  bar_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  platform::test::PumpMessages();
  // Row 27 is the last of a bar 28 high. ReadPixel takes screen coordinates, so the point is
  // converted; with the grid back, the same point lies inside the bar of 72.
  CPoint bottom(600, 27);
  bar_.ClientToScreen(&bottom);
  EXPECT_EQ(platform::test::ReadPixel(bottom.x, bottom.y), RGB(0, 0, 0)) << "the bottom line without the grid";
  bar_.SetToggleSiseGrid();
  bar_.GetWindowRect(&rc);
  EXPECT_EQ(rc.Height(), 72);
  bar_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  platform::test::PumpMessages();
  EXPECT_NE(platform::test::ReadPixel(bottom.x, bottom.y), RGB(0, 0, 0));
}

TEST_F(ToolBarTest, PeriodInfoMarksAndReadsThePeriodButtons) {
  ASSERT_TRUE(Make(CHARTBAR_A_MINUTE | CHARTBAR_A_DAY | CHARTBAR_A_WEEK | CHARTBAR_A_TICK, 0));
  int kind = 0, value = 1;
  EXPECT_EQ(bar_.GetPeriodInfo(kind, value), 0);
  EXPECT_EQ(kind, -1);
  EXPECT_EQ(bar_.SetPeriodInfo(2, 0), 0) << "no month button";
  EXPECT_EQ(bar_.SetPeriodInfo(3, 0), 1);
  EXPECT_EQ(bar_.GetPeriodInfo(kind, value), 1);
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(bar_.SetPeriodInfo(0, 120), 1);
  EXPECT_EQ(bar_.GetTickPeriod(), 120);
  bar_.SetMinPeriod(30);
  EXPECT_EQ(bar_.GetMinPeriod(), 30);
}

// ---- Period combos -------------------------------------------------------------------------------

namespace {

std::vector<std::string> Items(CComboBox& combo) {
  std::vector<std::string> out;
  CString text;
  for (int i = 0; i < combo.GetCount(); ++i) {
    combo.GetLBText(i, text);
    out.emplace_back(text.GetString());
  }
  return out;
}

// Types the text into the combo and confirms it as Enter in its edit does.
void TypeAndConfirm(CChartPeriodCombo& combo, const char* text) {
  combo.GetRangeEdit().SetWindowText(text);
  combo.SendMessage(WM_COMMAND, MAKEWPARAM(1001, 0), reinterpret_cast<LPARAM>(combo.GetRangeEdit().m_hWnd));
}

}  // namespace

TEST_F(ToolBarTest, ATypedMinutePeriodIsRememberedAndListedInOrder) {
  ASSERT_TRUE(Make(CHARTBAR_A_MINUTE, 0));
  auto* combo = static_cast<CChartMinPeriodCombo*>(bar_.GetDlgItem(kChartCmdMinutePeriod));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(Items(*combo).size(), 16u);
  TypeAndConfirm(*combo, "7");
  EXPECT_NE(PeriodFile().find("[MIN]"), std::string::npos);
  EXPECT_NE(PeriodFile().find("Period=7|"), std::string::npos) << PeriodFile();
  const auto items = Items(*combo);
  ASSERT_EQ(items.size(), 17u);
  // The new 7 stands between 5 and 10, so the order is by number; sorted as text, 10 would come
  // before 5.
  EXPECT_EQ(items[3], "5");
  EXPECT_EQ(items[4], "7");
  EXPECT_EQ(items[5], "10");

  // The two values lie on either side of the upper limit: 400 is already in the list and needs no
  // remembering, while 401 is one too high.
  TypeAndConfirm(*combo, "400");
  TypeAndConfirm(*combo, "401");  // refused by the edit's range, and out of the combo's
  EXPECT_EQ(PeriodFile().find("400"), std::string::npos) << "already an item";
  EXPECT_EQ(PeriodFile().find("401"), std::string::npos) << "out of range";
}

TEST_F(ToolBarTest, TheEleventhPeriodDropsTheOldestAndStoredValuesOutsideTheRangeAreNotListed) {
  {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before Make creates the combo that reads it. It holds ten periods, oldest first.
    std::ofstream("SysFiles/user/ChartPeriodInfo.ini") << "[MIN]\r\nPeriod=401|4|6|7|8|9|11|12|13|14|\r\n";
  }
  ASSERT_TRUE(Make(CHARTBAR_A_MINUTE | CHARTBAR_A_TICK, 0));
  auto* minutes = static_cast<CChartMinPeriodCombo*>(bar_.GetDlgItem(kChartCmdMinutePeriod));
  auto items = Items(*minutes);
  EXPECT_EQ(std::count(items.begin(), items.end(), "401"), 0) << "edited by hand, out of range";
  EXPECT_EQ(std::count(items.begin(), items.end(), "4"), 1);
  // Ten stored periods and two typed ones would make twelve. The two at the front, 401 and 4, give
  // way and 16 and 17 join at the end, which leaves ten.
  TypeAndConfirm(*minutes, "16");
  TypeAndConfirm(*minutes, "17");
  EXPECT_NE(PeriodFile().find("Period=6|7|8|9|11|12|13|14|16|17|"), std::string::npos) << PeriodFile();

  // A period saved by one tick combo shows in another when it takes the focus.
  CTivChartControlToolBar other;
  ASSERT_EQ(other.CreateToolBar(&host_, CHARTBAR_A_TICK, 0, 0, nullptr, 1, 0, 0, 0), 1);
  auto* ticks = static_cast<CChartTickPeriodCombo*>(bar_.GetDlgItem(kChartCmdTickPeriod));
  auto* otherTicks = static_cast<CChartTickPeriodCombo*>(other.GetDlgItem(kChartCmdTickPeriod));
  TypeAndConfirm(*ticks, "7");
  items = Items(*otherTicks);
  // The minute combo has remembered a 7 too, yet no tick list shows it: the two kinds of period
  // are kept apart. The other tick combo also does not see the newly saved 7 until it takes the
  // focus.
  EXPECT_EQ(std::count(items.begin(), items.end(), "7"), 0);
  otherTicks->SetFocus();
  items = Items(*otherTicks);
  EXPECT_EQ(std::count(items.begin(), items.end(), "7"), 1);
  other.DestroyWindow();
}

// ---- Layouts as the chart windows make them ------------------------------------------------------

// Each chart kind's bar with its controls whole and apart, and its picture.
TEST_F(ToolBarTest, LayoutsOfTheChartKindsShowEveryControlWholeAndApart) {
  struct Row {
    const char* file;
    int a, b, queryMode, grid, overseas;
  } rows[] = {
      {"charttoolbar_16383_176.png", 16383, 176, 1, 0, 0},     {"charttoolbar_12286_191_dates.png", 12286, 191, 0, 0, 0},
      {"charttoolbar_14319_176_grid.png", 14319, 176, 1, 1, 0}, {"charttoolbar_11288_48.png", 11288, 48, 1, 0, 0},
      {"charttoolbar_14319_176_overseas.png", 14319, 176, 1, 1, 1},
  };
  CWnd& screen = hosttest::Screen();
  const fs::path dir = PLOTWINDOWS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    CTivChartControlToolBar bar;
    // Overseas mode and the select type are set before CreateToolBar, so that the bar is made with
    // them. 48 is 0x10 and 0x20 together, two bits of the symbol filter.
    if (r.overseas) {
      bar.SetGTSMode(1, "", "");
      bar.SetCodeSelectType(48);
    }
    ASSERT_EQ(bar.CreateToolBar(&PlainParent(), r.a, r.b, 0, nullptr, r.queryMode, r.grid, r.grid, 0), 1);
    CODE_TABLE* code = CCodeTableMan::GetCodeRecord("cu2701", CString("SHFE"));
    if (code != nullptr) bar.SetJongFullCode(code);
    screen.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(bar.GetSafeHwnd(), (dir / r.file).string()));
    // Each control shows whole on the bar or lies wholly past its right end (the date row
    // is wider than the bar): none cut by an edge, none over another but the date fields'
    // frames (-1) around them.
    const CRect client = platform::test::ClientOnScreen(bar.GetSafeHwnd());
    // Holds the controls already checked on this bar. Each new one is compared with them before it
    // joins, so a pair is tested once.
    std::vector<std::pair<int, CRect>> shown;
    for (CWnd* p = bar.GetWindow(GW_CHILD); p != nullptr; p = p->GetWindow(GW_HWNDNEXT)) {
      if (!p->IsWindowVisible()) continue;
      CRect rc;
      p->GetWindowRect(&rc);
      // An id of 0xFFFF, which is -1 in sixteen bits, becomes -1 again through the short; the test
      // for the date fields' frames below needs that value.
      const int id = static_cast<int>(static_cast<short>(p->GetDlgCtrlID()));
      if (rc.left >= client.right) continue;
      CRect both;
      // The part shared with the bar equals the control's whole rectangle when nothing is cut off.
      // A control wholly above or below the bar has no shared part and fails too.
      EXPECT_TRUE(both.IntersectRect(&rc, &client) && both == rc) << "control " << id << " cut by the bar's edge";
      if (id == -1) continue;
      for (const auto& other : shown) EXPECT_FALSE(both.IntersectRect(&rc, &other.second)) << id << " over " << other.first;
      shown.emplace_back(id, rc);
    }
    // Without this, a bar that showed no controls would pass the loop above.
    EXPECT_GT(shown.size(), 2u);
    bar.DestroyWindow();
  }
}
