// The symbol list controls: the list box's item records and drawing, the report list's
// rows, and both filled from a watch-list group.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/capture.h"
#include "widgetplus/widgetplus.h"
#include "mainframe_fixture.h"

#if __has_include("symboltable.h") && __has_include("codetables.h") && defined(INSTRUMENT_DATA_DIR)
// The watch-list test needs the symbol table headers and a data folder set by the build. Without
// them it is left out, and the other tests in this file still compile.
#define WS_WITH_SYMBOL_MASTER 1
#include "basekit/screenmsg.h"
#include "codetables.h"
#include "instruments.h"
#include "symboltable/symboltable.h"
#endif

namespace {

namespace fs = std::filesystem;

// Screen rectangle of a client rectangle of the window.
CRect ToScreen(CWnd* w, CRect rc) {
  // Both corners of the rectangle are converted, so its size stays the same.
  w->ClientToScreen(&rc);
  return rc;
}

// Right and bottom are exclusive. Only exact matches count, so blended pixels at the edge of a
// glyph are left out.
int CountPixels(const CRect& screen, COLORREF clr) {
  int n = 0;
  for (int y = screen.top; y < screen.bottom; ++y)
    for (int x = screen.left; x < screen.right; ++x) n += platform::test::ReadPixel(x, y) == clr;
  return n;
}

// Leftmost x of a pixel darker than mid grey, or -1.
int LeftmostDark(const CRect& screen) {
  // Columns are the outer loop, so the first hit is the leftmost one whatever its row.
  for (int x = screen.left; x < screen.right; ++x)
    for (int y = screen.top; y < screen.bottom; ++y) {
      const COLORREF c = platform::test::ReadPixel(x, y);
      // The limit is a sum of 330 over the three channels. Pure red, at 255, counts as dark, while
      // the grey row lines, at 3 * 220 = 660, do not.
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 110) return x;
    }
  return -1;
}

class SmartListBoxTest : public wptest::WpTest {
 protected:
  // The box is 200 x 100 pixels without a border, which the drawing test relies on for its row
  // rectangles.
  void Make(CSmartListBox& list, DWORD extra = 0) {
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | extra,
                            CRect(10, 10, 210, 110), Host(), 801));
  }
};

TEST_F(SmartListBoxTest, RecordsCarryTextColourAndMarketKind) {
  CSmartListBox list;
  Make(list);
  // The height is already 16 while the list is still empty.
  EXPECT_EQ(list.GetItemHeight(0), 16);
  EXPECT_EQ(list.AddString("cu2702"), 0);
  EXPECT_EQ(list.AddString("IF2701", RGB(255, 0, 0), 3), 1);
  // Inserting at 0 moves the other rows down, giving au2706, cu2702, IF2701. The checks that
  // follow use these new positions.
  EXPECT_EQ(list.InsertString(0, "au2706"), 0);
  EXPECT_EQ(list.InsertString(9, "late"), LB_ERR);  // past the end: nothing added
  ASSERT_EQ(list.GetCount(), 3);

  // This is cu2702, which was added at 0 and has since moved. Its record must have moved with it,
  // and holds the defaults for an add without colour or kind: 0 and 1.
  const CSmartListBox::ITEM* plain = list.GetItemRecord(1);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->color, 0u);
  EXPECT_EQ(plain->marketKind, 1);
  EXPECT_EQ(list.GetMarketGubun(0), 1);
  EXPECT_EQ(list.GetMarketGubun(2), 3);
  EXPECT_EQ(list.GetMarketGubun(7), -1);

  CString text;
  list.GetText(2, text);
  EXPECT_EQ(text, "IF2701");
  // text still holds IF2701 here, so an invalid index has to clear it and not merely leave it
  // alone.
  list.GetText(-1, text);
  EXPECT_TRUE(text.IsEmpty());

  // By text: the kind ignores letter case, the exact search does not.
  EXPECT_EQ(list.GetMarketGubun(CString("if2701")), 3);
  EXPECT_EQ(list.GetMarketGubun(CString("none")), -1);
  EXPECT_EQ(list.FindStringExact(0, "if2701"), -1);
  EXPECT_EQ(list.FindStringExact(0, "IF2701"), 2);
  // The search starts at row 2 and does not wrap round to find cu2702 in row 1. The standard list
  // box search would continue from the top.
  EXPECT_EQ(list.FindStringExact(2, "cu2702"), -1);

  // DeleteString returns the number of rows left, and IF2701 moves up from 2 to 1.
  EXPECT_EQ(list.DeleteString(0), 2);
  EXPECT_EQ(list.FindStringExact(0, "IF2701"), 1);
  list.ResetContent();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetMarketGubun(0), -1);
}

// A list box that has no room left.
class FullListBox : public CSmartListBox {
 protected:
  // Both ways of adding a row fail before they reach the real list box, while other messages work
  // as usual.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == LB_ADDSTRING || message == LB_INSERTSTRING) return LB_ERRSPACE;
    return CSmartListBox::WindowProc(message, wParam, lParam);
  }
};

TEST_F(SmartListBoxTest, FailedAddAttachesNoRecord) {
  FullListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 100, 50), Host(), 802));
  // The error code is negative and must come back to the caller as it is. It must not be used as a
  // row index for a record.
  EXPECT_EQ(list.AddString("cu2702"), LB_ERRSPACE);
  EXPECT_EQ(list.AddString("cu2702", RGB(1, 2, 3), 4), LB_ERRSPACE);
  EXPECT_EQ(list.InsertString(0, "cu2702"), LB_ERRSPACE);
  EXPECT_EQ(list.GetCount(), 0);
  // Neither the lookup by row nor the one by text may find a trace of the failed adds.
  EXPECT_EQ(list.GetItemRecord(0), nullptr);
  EXPECT_EQ(list.GetMarketGubun(CString("cu2702")), -1);
}

TEST_F(SmartListBoxTest, RowsAlternateAndSelectionInvertsTheColour) {
  CSmartListBox list;
  Make(list);
  list.AddString("cu2702");
  list.AddString("IF2701", RGB(255, 0, 0), 2);
  list.AddString("sc2703", RGB(255, 0, 0), 2);
  list.AddString("m2705");
  // The selected row is an even, red one, so its highlight and its inverted text can both be told
  // from the rows around it.
  list.SetCurSel(2);
  Shot(Host(), "smartlistbox");

  // Rows are 16 pixels high and start at 0, so row n covers 16n up to, but not including, 16n +
  // 16.
  const CRect row0 = ToScreen(&list, CRect(0, 0, 200, 16));
  const CRect row1 = ToScreen(&list, CRect(0, 16, 200, 32));
  const CRect row2 = ToScreen(&list, CRect(0, 32, 200, 48));
  const int blank = row0.left + 180;  // right of every text
  // Reading 8 pixels down, at mid-height, avoids the thin lines at the row's edges.
  EXPECT_EQ(platform::test::ReadPixel(blank, row0.top + 8), ::GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(platform::test::ReadPixel(blank, row1.top + 8), RGB(0xF5, 0xF5, 0xF5));
  EXPECT_EQ(platform::test::ReadPixel(blank, row2.top + 8), ::GetSysColor(COLOR_HIGHLIGHT));
  // Thin lines along the top and bottom edge of an unselected row.
  EXPECT_EQ(platform::test::ReadPixel(blank, row1.top), RGB(0xDC, 0xDC, 0xDC));
  // The bottom is exclusive, so the row's last line is bottom - 1.
  EXPECT_EQ(platform::test::ReadPixel(blank, row1.bottom - 1), RGB(0xDC, 0xDC, 0xDC));

  // Text: black without colour, the colour itself, its complement when selected.
  const CRect text0(row0.left, row0.top + 1, row0.left + 120, row0.bottom - 1);
  // One pixel is cut off at the top and bottom to keep the edge lines out of the count.
  const CRect text1(row1.left, row1.top + 1, row1.left + 120, row1.bottom - 1);
  const CRect text2(row2.left, row2.top + 1, row2.left + 120, row2.bottom - 1);
  EXPECT_GT(CountPixels(text0, RGB(0, 0, 0)), 0);
  EXPECT_GT(CountPixels(text1, RGB(255, 0, 0)), 0);
  // Each channel is taken from 255, so red (255, 0, 0) becomes (0, 255, 255). The next check makes
  // sure that no plain red is left.
  EXPECT_GT(CountPixels(text2, RGB(0, 255, 255)), 0);
  EXPECT_EQ(CountPixels(text2, RGB(255, 0, 0)), 0);
  // Text starts 5 pixels in (row 0 holds the caret's focus frame).
  const CRect row3 = ToScreen(&list, CRect(0, 48, 200, 64));
  EXPECT_GE(LeftmostDark(CRect(row3.left, row3.top + 1, row3.left + 120, row3.bottom - 1)), row3.left + 5);
}

class JongmokListTest : public wptest::WpTest {
 protected:
  // The three columns take 260 of the 280 pixels, so the list needs no horizontal scrolling. The
  // header text is Chinese, but the tests find columns by index.
  void Make(CJongmokListCtrl& list, DWORD extra = 0) {
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | extra, CRect(10, 10, 290, 150),
                            Host(320, 200), 901));
    list.InsertColumn(0, "代码", LVCFMT_LEFT, 80);
    list.InsertColumn(1, "名称", LVCFMT_LEFT, 100);
    list.InsertColumn(2, "价格", LVCFMT_RIGHT, 80);
  }
  static void AddRow(CJongmokListCtrl& list, const char* code, const char* name, const char* price) {
    // Rows are appended, and the other cells are set through the index that InsertItem returns.
    const int row = list.InsertItem(list.GetItemCount(), code);
    list.SetItemText(row, 1, name);
    list.SetItemText(row, 2, price);
  }
  // Screen rectangle of a row's part in a column.
  static CRect CellRect(CJongmokListCtrl& list, int row, int col) {
    CRect bounds;
    list.GetItemRect(row, bounds, LVIR_BOUNDS);
    // The row's left edge plus the widths of the columns before it gives the cell: column 2 starts
    // at 80 + 100 = 180. This holds while the columns stand in their original order.
    int left = bounds.left;
    for (int c = 0; c < col; ++c) left += list.GetColumnWidth(c);
    return ToScreen(&list, CRect(left, bounds.top, left + list.GetColumnWidth(col), bounds.bottom));
  }
};

// A selected row shows its highlight with the focus, or without it when LVS_SHOWSELALWAYS is set.
// The middle case has neither and must look like a plain row.
TEST_F(JongmokListTest, SelectedRowIsHighlightedWhenFocusedOrAlwaysShown) {
  const struct {
    DWORD style;
    bool focus;
    bool highlighted;
  } table[] = {{0, true, true}, {0, false, false}, {LVS_SHOWSELALWAYS, false, true}};
  for (const auto& row : table) {
    CJongmokListCtrl list;
    Make(list, row.style);
    AddRow(list, "cu2702", "沪铜2702", "71230");
    AddRow(list, "IF2701", "沪深300", "3890.2");
    // The second argument is the mask of the bits to change, so both bits are named twice.
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (row.focus)
      list.SetFocus();
    else
      Host()->SetFocus();
    // The highlight depends on the focus, so the list is redrawn after the focus has been settled.
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump();
    const CRect name = CellRect(list, 1, 1);
    const COLORREF expected = ::GetSysColor(row.highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    // Three pixels in from the right edge is clear of these short names. Testing column 1 also
    // shows that the highlight reaches beyond the first column.
    EXPECT_EQ(platform::test::ReadPixel(name.right - 3, name.CenterPoint().y), expected) << row.style << row.focus;
    const CRect other = CellRect(list, 0, 1);
    EXPECT_EQ(platform::test::ReadPixel(other.right - 3, other.CenterPoint().y), ::GetSysColor(COLOR_WINDOW));
    if (row.focus) Shot(Host(), "jongmoklist_selected");
    // The list goes before the next case creates another one with the same id and place.
    list.DestroyWindow();
  }
}

TEST_F(JongmokListTest, ColumnsAreAlignedByTheirFormat) {
  CJongmokListCtrl list;
  Make(list);
  AddRow(list, "cu2702", "沪铜2702", "12.5");
  // Nothing is selected and the focus is elsewhere, so the row is drawn plain and the dark-pixel
  // search sees only text.
  Host()->SetFocus();
  list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Pump();
  const CRect code = CellRect(list, 0, 0);
  const CRect price = CellRect(list, 0, 2);
  const int codeLeft = LeftmostDark(code);
  const int priceLeft = LeftmostDark(price);
  // Not found is -1, which would pass the less-than check below, so it is ruled out first.
  ASSERT_NE(codeLeft, -1);
  ASSERT_NE(priceLeft, -1);
  EXPECT_LT(codeLeft, code.left + 12);                // left: near the column's start
  EXPECT_GT(priceLeft, price.left + price.Width() / 2);  // right: in the column's right half
  EXPECT_EQ(LeftmostDark(CRect(price.right - 2, price.top, price.right, price.bottom)), -1);  // inset from the edge
}

TEST_F(JongmokListTest, DrawingWaitsForNoOtherHolderOfAWindowLock) {
  // Another thread holds a system-wide mutex of the name list controls once locked
  // their drawing with; the rows must still be drawn at once.
  std::promise<void> held, release;
  // The mutex has to be held by a different thread. A thread that already owns a mutex can take it
  // again without waiting, so holding it here would prove nothing.
  std::thread holder([&] {
    HANDLE mutex = ::CreateMutexA(nullptr, TRUE, "MyListCtrl::DrawItem()");
    // This is signalled even if the mutex could not be created, so the main thread cannot hang on
    // it.
    held.set_value();
    release.get_future().wait();
    if (mutex) {
      ::ReleaseMutex(mutex);
      ::CloseHandle(mutex);
    }
  });
  // Drawing must not begin until the other thread has the mutex.
  held.get_future().wait();
  CJongmokListCtrl list;
  Make(list, LVS_SHOWSELALWAYS);
  AddRow(list, "cu2702", "沪铜2702", "71230");
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Pump();
  const CRect name = CellRect(list, 0, 1);
  // The pixel is read while the mutex is still held. Reading it after the release would also
  // accept drawing that had waited.
  const COLORREF drawn = platform::test::ReadPixel(name.right - 3, name.CenterPoint().y);
  // The release comes before the join, as the holder waits for it and the join would otherwise
  // never return.
  release.set_value();
  holder.join();
  EXPECT_EQ(drawn, ::GetSysColor(COLOR_HIGHLIGHT));
}

#ifdef WS_WITH_SYMBOL_MASTER

// The main frame's answer to the trading-date question.
class DateFrame : public CWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // A fixed answer keeps the loaded tables independent of the day the test is run.
    if (message == WM_TIV_GET_TRADING_DATE) return 20261215;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The test changes state that belongs to the whole process: time zone, current folder, main frame
// window and code tables. SetUp saves what it replaces, and TearDown puts it back.
class WatchListFillTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    const char* zone = getenv("TZ");
    // A variable that is unset differs from one that is empty, so this is remembered apart from
    // the text.
    hadZone_ = zone != nullptr;
    zone_ = zone ? zone : "";
    setenv("TZ", "Asia/Shanghai", 1);
    // The C library takes up a changed TZ only when told to.
    tzset();
    dist_ = fs::current_path().string();
    char pattern[] = "/tmp/ws-watch-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    temp_ = pattern;
    // The order matters: the tables are written, the folder becomes current and the frame is
    // registered, and only then are the tables loaded.
    instruments::WriteCodeTables(instruments::LoadInstrumentSet(INSTRUMENT_DATA_DIR), temp_);
    ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
    date_.CreateEx(0, AfxRegisterWndClass(0), "dates", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    CCodeTableMan::SetMainFrameWnd(&date_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
  }
  // The framework calls this even when an assertion in SetUp failed, so it has to cope with a
  // half-finished setup; hence the window check.
  void TearDown() override {
    CInterestCodeMan::RemoveSearchGroup();
    CCodeTableMan::ResetCodeTableOnMemory();
    // The frame pointer is cleared before its window is destroyed, so the code tables are not left
    // with a dead window.
    CCodeTableMan::SetMainFrameWnd(nullptr);
    if (::IsWindow(date_.GetSafeHwnd())) date_.DestroyWindow();
    ::SetCurrentDirectory(dist_.c_str());
    std::error_code ignored;
    // The folder is removed after it has stopped being the current one. The error_code form
    // reports a failure without throwing.
    fs::remove_all(temp_, ignored);
    CInterestCodeMan::GetInterestFileList();  // forget the test's groups
    if (hadZone_)
      setenv("TZ", zone_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    WpTest::TearDown();
  }

  static std::string CodeList(const std::vector<std::pair<std::string, std::string>>& codes) {
    std::string list;
    for (const auto& [code, exchange] : codes) {
      std::string c = code, e = exchange;
      // Each record is 40 bytes: 31 for the code and 9 for the exchange, padded with zeros. For
      // cu2702 that is 6 characters and 25 zeros. Longer text would be cut.
      c.resize(31, '\0');
      e.resize(9, '\0');
      list += c + e;
    }
    return list;
  }
  static CString Field(const char* field, size_t size) {
    // The fields have a fixed size and may lack a terminator, so the length is limited to the
    // field. Trailing spaces are then trimmed.
    CString text(field, static_cast<int>(strnlen(field, size)));
    text.TrimRight();
    return text;
  }

  DateFrame date_;
  std::string dist_, temp_, zone_;
  bool hadZone_ = false;
};

TEST_F(WatchListFillTest, ControlsShowTheGroupsSymbols) {
  // Only cu2702 and IF2701 are expected back. The entry made of nines and the unknown code are
  // passed in as well, but must yield no record.
  const std::string list = CodeList({{"cu2702", "SHFE"}, {"999999999999", "999999999"}, {"IF2701", "CFFEX"},
                                     {"nosuch", "SHFE"}});
  // The text contains zeros, so its length cannot be found from the data; the count of 4 must
  // match the records in the list.
  ASSERT_EQ(CInterestCodeMan::AddNewGroupByCode("关注", list.data(), 4), 1);
  CPtrArray codes;
  ASSERT_EQ(CInterestCodeMan::LoadGroupJongmokOnlyTable("关注", &codes), 1);
  ASSERT_EQ(codes.GetSize(), 2);

  CWnd* host = Host(480, 220);
  CJongmokListCtrl report;
  ASSERT_TRUE(report.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS,
                            CRect(10, 10, 290, 200), host, 901));
  report.InsertColumn(0, "代码", LVCFMT_LEFT, 80);
  report.InsertColumn(1, "名称", LVCFMT_LEFT, 110);
  report.InsertColumn(2, "交易所", LVCFMT_CENTER, 80);
  CSmartListBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                         CRect(300, 10, 470, 200), host, 902));
  for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
    // The array holds untyped pointers, and the records are only read here, before TearDown resets
    // the tables.
    const auto* rec = static_cast<const CODE_TABLE*>(codes[i]);
    const CString code = Field(rec->szCode, sizeof rec->szCode);
    const int row = report.InsertItem(static_cast<int>(i), code);
    report.SetItemText(row, 1, Field(rec->szName, sizeof rec->szName));
    report.SetItemText(row, 2, Field(rec->szExchangeId, sizeof rec->szExchangeId));
    // Colour and kind are chosen from the record's flags. For cu2702 the kind is 1, which the
    // lookup below confirms.
    box.AddString(code, rec->cFutureFlag == '1' ? RGB(200, 0, 0) : RGB(0, 0, 200), rec->cInstKind == '6' ? 2 : 1);
  }
  // The list has LVS_SHOWSELALWAYS, so this row is highlighted without the focus.
  report.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);

  EXPECT_EQ(report.GetItemCount(), 2);
  EXPECT_EQ(report.GetItemText(0, 0), "cu2702");
  EXPECT_EQ(report.GetItemText(1, 0), "IF2701");
  EXPECT_EQ(report.GetItemText(1, 2), "CFFEX");
  EXPECT_EQ(box.FindStringExact(0, "IF2701"), 1);
  // The text was added in lower case, so finding it here shows again that the kind lookup ignores
  // case.
  EXPECT_EQ(box.GetMarketGubun(CString("CU2702")), 1);
  ASSERT_TRUE(::SetCurrentDirectory(dist_.c_str()));  // pictures go to the program folder
  Shot(host, "watchlist_symbol_lists");
  // The test's own folder becomes current again once the picture is written.
  ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
  CRect bounds;
  report.GetItemRect(0, bounds, LVIR_BOUNDS);
  // This is the second column, from 80 to 80 + 110 = 190, and must follow the widths given above.
  const CRect name = ToScreen(&report, CRect(bounds.left + 80, bounds.top, bounds.left + 190, bounds.bottom));
  EXPECT_EQ(platform::test::ReadPixel(name.right - 3, name.CenterPoint().y), ::GetSysColor(COLOR_HIGHLIGHT));
}

#endif  // WS_WITH_SYMBOL_MASTER

}  // namespace
