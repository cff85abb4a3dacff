// The owner-drawn value combos drawn item by item, and the font-size combo.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "formulaui/controls.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace ownercombos_tests {

namespace fs = std::filesystem;

// Read during static initialisation, before a test body can change the working directory, so the
// pictures land under the folder the program was started in.
const fs::path g_startDir = fs::current_path();

class Host : public CWnd {
 public:
  Host() { CreateEx(0, AfxRegisterWndClass(0), "combos", WS_POPUP | WS_VISIBLE, 100, 100, 360, 60, nullptr, nullptr); }
  ~Host() override { DestroyWindow(); }
};

// Draws one item into a 100 by 20 bitmap and counts the pixels of a colour per row and column.
struct Drawn {
  int rows = 0;      // rows holding the colour at x 50
  int columns = 0;   // columns holding the colour at the middle row
  bool highlight = false;
};

// Calls DrawItem directly with a hand-built DRAWITEMSTRUCT, so an item can be drawn in a state or
// with data the list does not have. The item id stays 0 whatever the data is.
Drawn Draw(CQNOwnerComboBox& combo, DWORD_PTR data, UINT action, UINT state, COLORREF color) {
  CClientDC screen(&combo);
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  // Made from the screen DC: a new memory DC holds a monochrome bitmap, and one made to match it
  // could not hold the colours counted below.
  bitmap.CreateCompatibleBitmap(&screen, 100, 20);
  CBitmap* old = memory.SelectObject(&bitmap);
  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_COMBOBOX;
  dis.itemID = 0;
  dis.itemAction = action;
  dis.itemState = state;
  dis.itemData = data;
  dis.hDC = memory.GetSafeHdc();
  dis.rcItem = CRect(0, 0, 100, 20);
  combo.DrawItem(&dis);
  Drawn d;
  for (int y = 0; y < 20; ++y) d.rows += memory.GetPixel(50, y) == color ? 1 : 0;
  for (int x = 0; x < 100; ++x) d.columns += memory.GetPixel(x, 10) == color ? 1 : 0;
  // Pixel (1, 1) lies outside the line, which starts at x 10, so it shows the item's background.
  d.highlight = memory.GetPixel(1, 1) == ::GetSysColor(COLOR_HIGHLIGHT);
  // The bitmap is destroyed before the memory DC when the function ends, and GDI does not delete a
  // bitmap that is still selected, so the old one goes back first.
  memory.SelectObject(old);
  return d;
}

// The closed field of a combo on the screen: the first row and column holding a colour, and
// the rows holding it in one column.
struct Field {
  CRect screen;  // the combo's window on the screen
  // x counts from the combo's left edge. Only the rectangle is stored and the pixels are read at
  // each call, so the counts are those of the last repaint, not of the moment the Field was made.
  int Rows(int x, COLORREF color) const {
    int n = 0;
    for (int y = screen.top; y < screen.bottom; ++y) n += platform::test::ReadPixel(screen.left + x, y) == color ? 1 : 0;
    return n;
  }
  int Columns(int y, COLORREF color) const {
    int n = 0;
    for (int x = screen.left; x < screen.right; ++x) n += platform::test::ReadPixel(x, screen.top + y) == color ? 1 : 0;
    return n;
  }
  // The first column (from the left, window coordinates) holding the colour, or -1.
  int FirstColumn(COLORREF color, int right) const {
    // Columns form the outer loop, so the result is the leftmost hit whatever its row. right is
    // exclusive and lets a caller leave out the drop button.
    for (int x = 0; x < right; ++x)
      for (int y = screen.top; y < screen.bottom; ++y)
        if (platform::test::ReadPixel(screen.left + x, y) == color) return x;
    return -1;
  }
};

Field Shown(CComboBox& combo) {
  // RDW_UPDATENOW paints before the call returns and the pump handles what is still queued, so the
  // pixels read afterwards show the current selection.
  combo.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  platform::test::PumpMessages();
  Field f;
  combo.GetWindowRect(&f.screen);
  return f;
}

// A font list whose fonts can be marked as not scalable, drawing its items into a bitmap.
class FontProbe : public CQNFontKindComboBox {
 public:
  // nFont is an index into the font table, which an item carries as its data, not a position in
  // the list. Only the TrueType bit is cleared.
  void SetRaster(int nFont) { m_pFonts[nFont].fontType &= ~static_cast<DWORD>(TRUETYPE_FONTTYPE); }
  // The first column of an item drawn 200 by 20 that holds the window-text colour, or -1.
  int FirstTextColumn(int nItem, UINT state) {
    CClientDC screen(this);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 200, 20);
    CBitmap* old = memory.SelectObject(&bitmap);
    // CWnd:: is needed because the font combo has a GetFont of its own that takes a font index and
    // hides the window's.
    CFont* oldFont = memory.SelectObject(CWnd::GetFont());
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_COMBOBOX;
    dis.itemID = static_cast<UINT>(nItem);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.itemData = GetItemData(nItem);
    dis.hDC = memory.GetSafeHdc();
    dis.rcItem = CRect(0, 0, 200, 20);
    DrawItem(&dis);
    int first = -1;
    const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
    for (int x = 0; x < 200 && first < 0; ++x)
      for (int y = 0; y < 20; ++y)
        if (memory.GetPixel(x, y) == text) {
          first = x;
          break;
        }
    memory.SelectObject(oldFont);
    memory.SelectObject(old);
    return first;
  }
};

class Combos : public ::testing::Test {
 protected:
  void SetUp() override {
    // CBS_HASSTRINGS lets the owner-drawn combos keep a text beside each item's data. The size
    // combo gets neither flag and is drawn by the control itself.
    const DWORD style = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    ASSERT_TRUE(lineStyle_.Create(style, CRect(10, 10, 110, 200), &host_, 1));
    ASSERT_TRUE(lineWeight_.Create(style, CRect(120, 10, 220, 200), &host_, 2));
    ASSERT_TRUE(sizes_.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(230, 10, 340, 200), &host_, 3));
  }
  // Declared first and so destroyed last: the combos go while their parent window still exists.
  Host host_;
  CQNLineStyleComboBox lineStyle_;
  CQNLineWeightComboBox lineWeight_;
  CQNFontSizeComboBox sizes_;
};

TEST_F(Combos, LineWeightsAndStyles) {
  // Filled with true, the list ends in an item with data 8 that is drawn as text instead of a
  // line.
  lineWeight_.Fill(true);
  EXPECT_EQ(lineWeight_.GetCount(), 9);
  EXPECT_EQ(lineWeight_.GetCurSel(), 0);
  EXPECT_EQ(lineWeight_.GetItemData(8), 8u);
  const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
  // Data n draws n + 1 rows: 0 gives 1, 2 gives 3 and 7 gives 8. Data 15, beyond the list's nine
  // items, is expected at 15 rows, not 16.
  const struct {
    DWORD_PTR width;
    int rows;
  } weights[] = {{0, 1}, {2, 3}, {7, 8}, {15, 15}};
  for (const auto& w : weights) {
    const Drawn d = Draw(lineWeight_, w.width, ODA_DRAWENTIRE, 0, text);
    EXPECT_EQ(d.rows, w.rows) << w.width;
    EXPECT_EQ(d.columns, 80) << "a tenth of the right edge off each side";
  }
  // Letters may miss column 50 or row 10, so one hit in either count is enough.
  EXPECT_GT(Draw(lineWeight_, 8, ODA_DRAWENTIRE, 0, text).columns + Draw(lineWeight_, 8, ODA_DRAWENTIRE, 0, text).rows, 0)
      << "the text item draws its text";

  lineStyle_.Fill();
  EXPECT_EQ(lineStyle_.GetCount(), 5);
  const Drawn solid = Draw(lineStyle_, PS_SOLID, ODA_DRAWENTIRE, 0, text);
  const Drawn dotted = Draw(lineStyle_, PS_DOT, ODA_DRAWENTIRE, 0, text);
  EXPECT_EQ(solid.columns, 80);
  EXPECT_GT(dotted.columns, 0);
  EXPECT_LT(dotted.columns, 80);

  const COLORREF highlightText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
  // The background follows the state: ODS_SELECTED gives the highlight, a select action without it
  // gives the plain background again, and ODS_FOCUS alone is enough for the highlight.
  EXPECT_TRUE(Draw(lineStyle_, PS_SOLID, ODA_DRAWENTIRE, ODS_SELECTED, highlightText).highlight);
  EXPECT_EQ(Draw(lineStyle_, PS_SOLID, ODA_SELECT, ODS_SELECTED, highlightText).columns, 80);
  EXPECT_FALSE(Draw(lineStyle_, PS_SOLID, ODA_SELECT, 0, text).highlight);
  EXPECT_TRUE(Draw(lineStyle_, PS_SOLID, ODA_FOCUS, ODS_FOCUS, highlightText).highlight);

  EXPECT_EQ(lineStyle_.SetReItemHeight(30), 0u) << "fixed-height items keep their height";
  MEASUREITEMSTRUCT mis = {};
  lineStyle_.MeasureItem(&mis);
  EXPECT_EQ(mis.itemHeight, 20u);

  lineStyle_.SetCurSel(2);
  lineWeight_.SetCurSel(3);
  sizes_.RegisterDefaultItem(12);
  host_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const fs::path dir = g_startDir / "screenshots" / "formulaui";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host_.GetSafeHwnd(), (dir / "ownercombos.png").string()));
}

// What the closed combos show of their chosen item, read back from the screen.
TEST_F(Combos, ClosedFieldsShowTheChosenValue) {
  // A combo with the focus may draw its closed field highlighted, and then no pixel would have the
  // window-text colour counted below.
  host_.SetFocus();
  const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
  lineWeight_.Fill();
  lineStyle_.Fill();
  const struct {
    int selection, rows;
  } weights[] = {{0, 1}, {3, 4}, {7, 8}};
  for (const auto& w : weights) {
    lineWeight_.SetCurSel(w.selection);
    const Field f = Shown(lineWeight_);
    EXPECT_EQ(f.Rows(40, text), w.rows) << "width " << w.selection;
    EXPECT_EQ(f.Rows(4, text), 0) << "the margin before the line";
  }
  lineStyle_.SetCurSel(PS_SOLID);
  const Field solid = Shown(lineStyle_);
  int middle = -1;
  for (int y = 0; y < solid.screen.Height() && middle < 0; ++y)
    if (solid.Columns(y, text) > 40) middle = y;
  ASSERT_GE(middle, 0) << "a solid line across the field";
  EXPECT_EQ(solid.Rows(40, text), 1) << "one pixel high";
  const int solidColumns = solid.Columns(middle, text);
  lineStyle_.SetCurSel(PS_DOT);
  const int dots = Shown(lineStyle_).Columns(middle, text);
  EXPECT_GT(dots, 5);
  EXPECT_LT(dots, solidColumns) << "the dotted line has gaps";

  // The next combos lie where these do.
  lineStyle_.DestroyWindow();
  lineWeight_.DestroyWindow();
  sizes_.DestroyWindow();
  CSignComboBox2 kinds;
  ASSERT_TRUE(kinds.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                           CRect(10, 30, 200, 200), &host_, 5));
  kinds.Fill();
  kinds.SetCurSel(0);
  const Field buy = Shown(kinds);
  EXPECT_GT(buy.Columns(buy.screen.Height() / 2, RGB(255, 0, 0)), 3) << "the buy mark in the field";
  EXPECT_GT(buy.FirstColumn(text, buy.screen.Width() - 20), 40) << "the kind's text after the mark";
  kinds.DestroyWindow();  // the font combo takes its place

  // Font names: in the field a name without the scalable mark loses the mark's gap.
  FontProbe fonts;
  ASSERT_TRUE(fonts.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                           CRect(10, 30, 250, 200), &host_, 6));
  fonts.RegisterDefaultItem("", 0);
  ASSERT_GT(fonts.GetCount(), 0);
  const int font = static_cast<int>(fonts.GetItemData(0));
  ASSERT_TRUE(fonts.GetFont(font)->fontType & TRUETYPE_FONTTYPE) << "the display's fonts are scalable";
  const int scalableField = fonts.FirstTextColumn(0, ODS_COMBOBOXEDIT);
  EXPECT_EQ(scalableField, fonts.FirstTextColumn(0, 0)) << "a scalable name sits alike in the field and the list";
  // From here on the font counts as not scalable, also for the field read from the screen at the
  // end.
  fonts.SetRaster(font);
  const int rasterList = fonts.FirstTextColumn(0, 0);
  const int rasterField = fonts.FirstTextColumn(0, ODS_COMBOBOXEDIT);
  // 8 percent of 200 is 16: the name starts at least 16 columns further left in the field.
  EXPECT_GE(rasterList - rasterField, 200 * 8 / 100) << "the list keeps the gap, the field does not";
  fonts.SetCurSel(0);
  const Field field = Shown(fonts);
  const int inner = field.screen.Width() - 20;  // left of the drop button
  const int shown = field.FirstColumn(text, inner);
  EXPECT_GT(shown, 0);
  // The combo is 240 wide, so inner is 220 and the name has to start by column 28.
  EXPECT_LE(shown, inner / 10 + 6) << "on the screen the name starts a tenth in";
}

TEST_F(Combos, FontSizes) {
  sizes_.RegisterDefaultItem(12);
  EXPECT_EQ(sizes_.GetCount(), 50);
  EXPECT_EQ(sizes_.GetCurSel(), 11);
  EXPECT_EQ(sizes_.GetFontSizeToIndex("12"), 11);
  // A missing size gives 0, the same as the first size, so the result alone does not tell them
  // apart.
  EXPECT_EQ(sizes_.GetFontSizeToIndex("99"), 0);
  EXPECT_EQ(sizes_.GetIndexToFontSize(49), 50);
  sizes_.RegisterDefaultItem(99);
  EXPECT_EQ(sizes_.GetCount(), 50) << "filled anew";
  EXPECT_EQ(sizes_.GetCurSel(), 0) << "a missing size selects the first";
}

TEST_F(Combos, FontNamesAreSortedAndSelectedWithoutCase) {
  CQNFontKindComboBox fonts;
  ASSERT_TRUE(fonts.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                           CRect(10, 30, 200, 200), &host_, 4));
  fonts.RegisterDefaultItem("", 0);
  ASSERT_GT(fonts.GetCount(), 0) << "the display has fonts";
  EXPECT_EQ(fonts.GetCurSel(), 0) << "a missing face selects the first";
  CString previous, name;
  for (int i = 0; i < fonts.GetCount(); ++i) {
    const int length = fonts.GetIndexToFontName(i, name);
    EXPECT_EQ(length, name.GetLength());
    // A strict comparison also fails on two equal neighbours, so it rules out duplicates.
    if (i > 0) EXPECT_LT(std::strcmp(previous, name), 0) << "sorted byte by byte, one per family";
    previous = name;
  }
  // The last item is used because a face that is not found selects item 0, which could hide a
  // failed search.
  fonts.GetIndexToFontName(fonts.GetCount() - 1, name);
  CString lower = name;
  lower.MakeLower();
  fonts.RegisterDefaultItem(lower, 0);
  EXPECT_EQ(fonts.GetCurSel(), fonts.GetCount() - 1) << "the face found without regard to case";
  EXPECT_EQ(fonts.GetFontNameToIndex(name), fonts.GetCount() - 1);
  EXPECT_EQ(fonts.GetFontNameToIndex("No Such Font"), -1);
  char buffer[LF_FACESIZE] = "x";
  EXPECT_EQ(fonts.GetIndexToFontName(fonts.GetCount() - 1, buffer), name.GetLength());
  EXPECT_EQ(CString(buffer), name);
  // The count is one past the last index; the call empties the buffer too, so no old name is left
  // in it.
  EXPECT_EQ(fonts.GetIndexToFontName(fonts.GetCount(), buffer), 0) << "no such item";
  EXPECT_STREQ(buffer, "");
  const int all = fonts.GetCount();
  fonts.SetCurSel(0);
  fonts.RedrawWindow();
  const fs::path dir = g_startDir / "screenshots" / "formulaui";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host_.GetSafeHwnd(), (dir / "fontnames.png").string()));

  // With 1 the list keeps only fixed-pitch fonts, so it cannot be longer than before.
  fonts.RegisterDefaultItem("", 1);
  EXPECT_LE(fonts.GetCount(), all);
  for (int i = 0; i < fonts.GetFontCount(); ++i) {
    // The two low bits of lfPitchAndFamily hold the pitch; the rest is the family.
    EXPECT_EQ(fonts.GetFont(i)->logFont.lfPitchAndFamily & 0x3, FIXED_PITCH) << fonts.GetFont(i)->logFont.lfFaceName;
    // A leading @ marks the variant of a font for vertical writing.
    EXPECT_NE(fonts.GetFont(i)->logFont.lfFaceName[0], '@');
  }
}

TEST_F(Combos, SignalKindsShowTheirMark) {
  CSignComboBox2 kinds;
  ASSERT_TRUE(kinds.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                           CRect(10, 30, 200, 200), &host_, 5));
  kinds.Fill();
  EXPECT_EQ(kinds.GetCount(), 4);
  // Draw looks for rows at x 50 only, and the mark of a 100 wide item ends before that.
  EXPECT_EQ(Draw(kinds, 0, ODA_DRAWENTIRE, 0, RGB(255, 0, 0)).rows, 0) << "the mark starts a tenth in";
  int red = 0;
  {
    CClientDC screen(&kinds);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 190, 24);
    CBitmap* old = memory.SelectObject(&bitmap);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_COMBOBOX;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hDC = memory.GetSafeHdc();
    dis.rcItem = CRect(0, 0, 190, 24);
    dis.itemData = 0;  // buy: the red mark
    kinds.DrawItem(&dis);
    // A tenth of 190 is 19, so the 20 by 20 square scanned here begins at x 19; centred in a
    // height of 24 it begins at y 2.
    for (int x = 19; x < 39; ++x)
      for (int y = 2; y < 22; ++y) red += memory.GetPixel(x, y) == RGB(255, 0, 0) ? 1 : 0;
    memory.SelectObject(old);
  }
  EXPECT_GT(red, 20) << "the buy mark";
  kinds.SetCurSel(2);
  kinds.RedrawWindow();
  const fs::path dir = g_startDir / "screenshots" / "formulaui";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host_.GetSafeHwnd(), (dir / "signalkinds.png").string()));
}

}  // namespace ownercombos_tests
