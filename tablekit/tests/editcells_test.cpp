// Text and button cell types and the numeric editor, drawn into memory bitmaps and
// driven in a grid window; a grid of every type is written to screenshots/tablekit.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "tablekit/editcells.h"
#include "tablekit/ugctrl.h"

namespace {

void Drain() {
  MSG m;
  int guard = 0;
  while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && ++guard < 10000) {
    if (m.message != WM_QUIT) {
      ::TranslateMessage(&m);
      ::DispatchMessage(&m);
    }
  }
}

void EnsureApp() {
  static bool done = [] {
    if (!AfxGetApp()) AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return true;
  }();
  (void)done;
}

// A white 32-bit canvas with a memory DC on it.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_.CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap_ = ::CreateDIBSection(dc_.GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = ::SelectObject(dc_.GetSafeHdc(), bitmap_);
    dc_.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
  }
  ~Canvas() {
    ::SelectObject(dc_.GetSafeHdc(), old_);
    ::DeleteObject(bitmap_);
  }
  CDC* dc() { return &dc_; }
  // Pixels near a colour (anti-aliased text blends at its edges) in [x1, x2) x [y1, y2).
  int Count(COLORREF c, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) n += dc_.GetPixel(x, y) == c;
    return n;
  }
  int Count(COLORREF c) { return Count(c, 0, 0, w_, h_); }

 private:
  int w_, h_;
  CDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

// ---- Text cell types ------------------------------------------------------------------

TEST(EditCellsText, MultiLineParsesOnlyLinesEndedByAFeed) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
    std::vector<COLORREF> colors;
  } cases[] = {
      {"255|red\n65280|green", {"red"}, {255}},
      {"255|red\n65280|green\n", {"red", "green"}, {255, 65280}},
      {"no bar here\n", {}, {}},
      {"255|a\nplain\n16711680|b\n", {"a"}, {255}},
      // Colours are unsigned decimals; the top value survives.
      {"4294967295|x\n", {"x"}, {0xFFFFFFFFu}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    CUGMultiLineType type;
    type.CheckOption(c.text);
    ASSERT_EQ(type.GetLineCount(), static_cast<int>(c.lines.size())) << c.text;
    for (int i = 0; i < type.GetLineCount(); ++i) {
      EXPECT_EQ(std::string(type.GetLine(i)), c.lines[i]) << c.text;
      EXPECT_EQ(type.GetLineColor(i), c.colors[i]) << c.text;
    }
  }
}

TEST(EditCellsText, MultiLineDrawsEachLineInItsColour) {
  EnsureApp();
  struct Case {
    const char* text;
    int red, green;  // expected: >0 present, 0 absent
  } cases[] = {{"255|red\n65280|green", 1, 0}, {"255|red\n65280|green\n", 1, 1}};
  for (const Case& c : cases) {
    Canvas canvas(160, 40);
    CUGCell cell;
    cell.SetText(c.text);
    cell.SetBackColor(RGB(255, 255, 255));
    cell.SetTextColor(RGB(0, 0, 0));
    CUGMultiLineType type;
    RECT r{0, 0, 160, 40};
    type.OnDraw(canvas.dc(), &r, 0, 0, &cell, 0, 0);
    EXPECT_EQ(canvas.Count(RGB(255, 0, 0)) > 0, c.red > 0) << c.text;
    EXPECT_EQ(canvas.Count(RGB(0, 255, 0)) > 0, c.green > 0) << c.text;
  }
  // Without any coloured line the whole text shows in the cell's text colour.
  Canvas canvas(160, 40);
  CUGCell cell;
  cell.SetText("plain words wrapped");
  cell.SetBackColor(RGB(255, 255, 255));
  cell.SetTextColor(kBlue);
  CUGMultiLineType type;
  RECT r{0, 0, 160, 40};
  type.OnDraw(canvas.dc(), &r, 0, 0, &cell, 0, 0);
  EXPECT_GT(canvas.Count(kBlue), 5);
}

TEST(EditCellsText, PlainMultiLineSplitsAtFeeds) {
  struct Case {
    const char* text;
    int lines;
  } cases[] = {{"a\nb", 2}, {"a\n", 1}, {"a\n\nb", 3}, {"", 0}};
  for (const Case& c : cases) {
    CUGMultiLineType2 type;
    type.CheckOption(c.text);
    EXPECT_EQ(type.GetLineCount(), c.lines) << c.text;
  }
}

TEST(EditCellsText, MultiColorPutsTheSecondSegmentAtTheRightEdge) {
  EnsureApp();
  CDWordArray colors;
  CStringArray texts;
  ASSERT_EQ(CUGMultiColorType::ParseSegments("255|Buy;16711680|100", &colors, &texts), 2);
  EXPECT_EQ(colors[0], 255u);
  EXPECT_EQ(std::string(texts[1]), "100");
  ASSERT_EQ(CUGMultiColorType::ParseSegments("|abc", &colors, &texts), 1);
  EXPECT_EQ(colors[0], 0u);
  EXPECT_EQ(std::string(texts[0]), "|abc");

  Canvas canvas(200, 20);
  CUGCell cell;
  cell.SetText("255|Buy;16711680|100");
  cell.SetBackColor(RGB(255, 255, 255));
  CUGMultiColorType type;
  RECT r{0, 0, 200, 20};
  type.OnDraw(canvas.dc(), &r, 0, 0, &cell, 0, 0);
  EXPECT_GT(canvas.Count(kRed, 0, 0, 60, 20), 3);
  EXPECT_EQ(canvas.Count(kRed, 100, 0, 200, 20), 0);
  EXPECT_GT(canvas.Count(kBlue, 140, 0, 200, 20), 3);
  EXPECT_EQ(canvas.Count(kBlue, 0, 0, 100, 20), 0);
}

TEST(EditCellsText, MultiFontTagsChangeTheColourMidText) {
  EnsureApp();
  Canvas canvas(120, 24);
  CUGCell cell;
  cell.SetText("AAA<:C,0,0,255>BBB");
  cell.SetTextColor(kRed);
  cell.SetBackColor(RGB(255, 255, 255));
  CUGMultiFontType type;
  RECT r{0, 0, 120, 24};
  type.OnDraw(canvas.dc(), &r, 0, 0, &cell, 0, 0);
  int redRight = -1, blueLeft = 1000;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 120; ++x) {
      const COLORREF c = canvas.dc()->GetPixel(x, y);
      if (c == kRed) redRight = std::max(redRight, x);
      if (c == kBlue) blueLeft = std::min(blueLeft, x);
    }
  EXPECT_GE(redRight, 0);
  EXPECT_LT(redRight, blueLeft);  // the tag itself is not drawn and blue follows red
  EXPECT_LT(blueLeft, 120);
  EXPECT_STREQ(type.GetName(), "Multi-Font");
}

TEST(EditCellsText, AutoFontGrowsWithTheWidth) {
  EnsureApp();
  Canvas canvas(10, 10);
  int last = 0;
  for (int width : {40, 80, 160}) {
    const int h = CUGAutoFontType::FitHeight(canvas.dc(), "Arial", "12345", width);
    EXPECT_GT(h, last) << width;
    CFont font;
    font.CreateFont(h, 0, 0, 0, 600, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    CFont* old = canvas.dc()->SelectObject(&font);
    EXPECT_LE(canvas.dc()->GetTextExtent("12345").cx, width) << width;
    canvas.dc()->SelectObject(old);
    last = h;
  }
}

// ---- Button cell types in a grid ------------------------------------------------------

class NotifyGrid : public CUGCtrl {
 public:
  std::vector<LONG> codes;
  std::vector<LONG_PTR> params;
  int OnCellTypeNotify(LONG, int, LONG, LONG msg, LONG_PTR param) override {
    codes.push_back(msg);
    params.push_back(param);
    return 1;
  }
  // The numeric editor on column 0.
  CUGNumEdit* numEdit = nullptr;
  std::string finished;
  int finishedCancelled = -1;
  int refuseBelow = -1;
  int OnEditStart(int col, LONG, CWnd** edit) override {
    if (col == 0 && numEdit) *edit = numEdit;
    return 1;
  }
  int OnEditFinish(int, LONG, CWnd*, LPCSTR text, BOOL cancelled) override {
    finished = text ? text : "";
    finishedCancelled = cancelled ? 1 : 0;
    return 1;
  }
};

class EditCellsGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    Drain();
    host_.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 50, 50, 500, 300, nullptr, nullptr);
    ASSERT_TRUE(grid_.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 280), &host_, 77));
    grid_.SetDefRowHeight(22);
    grid_.SetDefColWidth(90);
    grid_.SetNumberCols(4);
    grid_.SetNumberRows(6);
    Drain();
    grid_.m_CUGGrid->SetFocus();
    Drain();
  }
  void TearDown() override {
    grid_.DestroyWindow();
    host_.DestroyWindow();
    Drain();
    CWnd::DeleteTempMap();
  }
  LPARAM CellPoint(int col, LONG row, int dx = 0) {
    RECT r;
    grid_.GetCellRect(col, row, &r);
    return MAKELPARAM((r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2);
  }
  void Mouse(UINT msg, LPARAM at) {
    grid_.m_CUGGrid->SendMessage(msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
    Drain();
  }
  // Cell types outlive the grid that draws them.
  CUGButtonType button;
  CUGButton2Type button2;
  CNonFlatBtnType nonFlat;
  CUGMultiBtnType multiBtn;
  CUGRightBtnType right;
  CUGEllipsisType ellipsis;
  CUGSortArrowType sortArrow;
  CUGRadioType radio;
  CUGRadioTypeExt radioExt;
  CUGNullCheckBoxType nullCheck;
  CUGMultiLineType multi;
  CUGMultiLineType2 multi2;
  CUGMultiColorType color;
  CUGLabeledType labeled;
  CUGMultiFontType multiFont;
  CUGAutoFontType autoFont;
  CWnd host_;
  NotifyGrid grid_;
};

TEST_F(EditCellsGrid, ButtonPressAndReleaseReportInOrder) {
  const int id = grid_.AddCellType(&button), id2 = grid_.AddCellType(&button2);
  grid_.QuickSetCellType(1, 1, id);
  grid_.QuickSetCellType(2, 1, id2);
  grid_.QuickSetCellType(1, 3, id);
  {
    CUGCell cell;
    grid_.GetCell(1, 3, &cell);
    cell.SetReadOnly(TRUE);
    grid_.SetCell(1, 3, &cell);
  }

  Mouse(WM_LBUTTONDOWN, CellPoint(1, 1));
  Mouse(WM_LBUTTONUP, CellPoint(1, 1));
  EXPECT_EQ(grid_.codes, (std::vector<LONG>{2, 3, 1}));

  // Moving off with the button held, then releasing elsewhere: the press only.
  grid_.codes.clear();
  Mouse(WM_LBUTTONDOWN, CellPoint(1, 1));
  POINT away{2, 2};
  button.OnMouseMove(1, 1, &away, MK_LBUTTON);
  EXPECT_EQ(button.m_btnDown, 0);
  Mouse(WM_LBUTTONUP, CellPoint(3, 4));
  EXPECT_EQ(grid_.codes, (std::vector<LONG>{2}));

  // A double click clicks twice on the plain button, once on the second kind.
  struct Case {
    int col;
    int clicks;
  } cases[] = {{1, 2}, {2, 1}};
  for (const Case& c : cases) {
    grid_.codes.clear();
    Mouse(WM_LBUTTONDOWN, CellPoint(c.col, 1));
    Mouse(WM_LBUTTONUP, CellPoint(c.col, 1));
    Mouse(WM_LBUTTONDBLCLK, CellPoint(c.col, 1));
    Mouse(WM_LBUTTONUP, CellPoint(c.col, 1));
    int clicks = 0;
    for (LONG code : grid_.codes) clicks += code == 1;
    EXPECT_EQ(clicks, c.clicks) << "column " << c.col;
  }

  // Enter on the current button cell clicks it alone.
  grid_.codes.clear();
  grid_.GotoCell(1, 1);
  grid_.m_CUGGrid->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(grid_.codes, (std::vector<LONG>{1}));

  // Read-only cells refuse presses silently.
  grid_.codes.clear();
  Mouse(WM_LBUTTONDOWN, CellPoint(1, 3));
  Mouse(WM_LBUTTONUP, CellPoint(1, 3));
  EXPECT_TRUE(grid_.codes.empty());
}

TEST_F(EditCellsGrid, RadioSpaceBarCyclesTheOptions) {
  const int id = grid_.AddCellType(&radio);
  grid_.QuickSetCellType(1, 2, id);
  grid_.QuickSetLabelText(1, 2, "a\nb\nc\n");
  grid_.QuickSetNumber(1, 2, 0);
  grid_.GotoCell(1, 2);
  std::vector<int> numbers;
  for (int i = 0; i < 4; ++i) {
    grid_.m_CUGGrid->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    CUGCell cell;
    grid_.GetCell(1, 2, &cell);
    numbers.push_back(static_cast<int>(cell.GetNumber()));
  }
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(grid_.codes, (std::vector<LONG>{100, 100, 100, 100}));
  EXPECT_EQ(grid_.params, (std::vector<LONG_PTR>{1, 2, 0, 1}));
}

TEST_F(EditCellsGrid, EllipsisReportsOnlyAPressOnItsButton) {
  const int id = grid_.AddCellType(&ellipsis);
  grid_.QuickSetCellType(1, 2, id);
  const int inButton = 45 - ellipsis.m_btnWidth / 2;  // the column is 90 wide
  Mouse(WM_LBUTTONDOWN, CellPoint(1, 2, -30));
  Mouse(WM_LBUTTONUP, CellPoint(1, 2, inButton));
  EXPECT_TRUE(grid_.codes.empty());
  Mouse(WM_LBUTTONDOWN, CellPoint(1, 2, inButton));
  Mouse(WM_LBUTTONUP, CellPoint(1, 2, inButton));
  EXPECT_EQ(grid_.codes, (std::vector<LONG>{100}));
  RECT edit{0, 0, 90, 20};
  ellipsis.GetEditArea(&edit);
  EXPECT_EQ(edit.right, 90 - ellipsis.m_btnWidth - 1);
}

TEST(EditCellsMenuButton, CheckMessageOnlyInThePrivateRange) {
  struct Case {
    int menuId, subMenu;
    UINT expected;
  } cases[] = {
      {100, 0, 0},  // a resource id: would be a system message
      {WM_USER - 1, 0, 0},
      {WM_USER - 1, 1, WM_USER},
      {WM_USER + 5, 2, WM_USER + 7},
      {0x10000, 0, 0},
  };
  for (const Case& c : cases) {
    CUGMultiBtnType type;
    type.SetPopMenuView(c.menuId, c.subMenu, 1);
    EXPECT_EQ(type.CheckMessage(), c.expected) << c.menuId << "+" << c.subMenu;
  }
}

// ---- Numeric editor -------------------------------------------------------------------

class NumEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    host_.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 50, 50, 300, 100, nullptr, nullptr);
    ASSERT_TRUE(edit_.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 24), &host_, 5));
  }
  void TearDown() override {
    edit_.DestroyWindow();
    host_.DestroyWindow();
    Drain();
    CWnd::DeleteTempMap();
  }
  std::string Text() {
    CString t;
    edit_.GetWindowText(t);
    return std::string(t);
  }
  void Type(const char* keys) {
    for (const char* p = keys; *p; ++p) edit_.SendMessage(WM_CHAR, static_cast<BYTE>(*p), 1);
  }
  CWnd host_;
  CUGNumEdit edit_;
};

TEST_F(NumEditTest, SetTextShowsEveryValueIncludingZero) {
  struct Case {
    int mode, digits, decimals;
    const char* text;
    const char* shown;
  } cases[] = {
      {1, 10, 2, "12345", "123.45"},
      {1, 10, 2, "5", "0.05"},
      {1, 10, 0, "0", "0"},
      {1, 10, 2, "0", "0.00"},
      {1, 10, 0, "1234567", "1,234,567"},
      {1, 10, 0, "", ""},
      {1, 10, 0, "-5", ""},  // no minus allowed
      {3, 0, 0, "00:00", "00:00"},
      {3, 0, 0, "0930", "09:30"},
      {4, 0, 0, "00:00:00", "00:00:00"},
      {2, 0, 0, "20240315", "2024/03/15"},
  };
  for (const Case& c : cases) {
    if (c.mode == 1)
      edit_.SetInitNumEdit(c.digits, c.decimals);
    else
      edit_.SetInitNumEdit(c.mode);
    edit_.SetText(c.text);
    EXPECT_EQ(Text(), c.shown) << c.mode << " '" << c.text << "'";
  }
}

TEST_F(NumEditTest, TypingKeepsSeparatorsAndTheDigitLimit) {
  edit_.SetInitNumEdit(10, 2);
  EXPECT_EQ(edit_.GetLimitText(), 13u);
  Type("1234567");
  EXPECT_EQ(Text(), "1,234,567");
  Type("x-");
  EXPECT_EQ(Text(), "1,234,567");
  Type("9");
  EXPECT_EQ(Text(), "12,345,679");
  Type("1");  // a ninth integer digit does not fit beside two decimals
  EXPECT_EQ(Text(), "12,345,679");
  Type(".5.");
  EXPECT_EQ(Text(), "12,345,679.5");
  CString fixed;
  edit_.Get9mode(fixed);
  EXPECT_EQ(std::string(fixed), "1234567950");
}

TEST_F(NumEditTest, LeavingNormalisesDecimalsAndTheMinimum) {
  struct Case {
    int decimals, minimum, check;
    const char* typed;
    const char* shown;
  } cases[] = {
      {2, 0, 0, "1234.5", "1,234.50"},
      {2, 0, 0, "7", "7.00"},
      {0, 10, 1, "5", "10"},
      {0, 10, 1, "25", "25"},
      {0, 10, 0, "5", "5"},
  };
  for (const Case& c : cases) {
    edit_.SetInitNumEdit(10, c.decimals, 0, c.minimum, c.check);
    edit_.SetFocus();
    Type(c.typed);
    host_.SetFocus();
    EXPECT_EQ(Text(), c.shown) << c.typed;
  }
}

TEST_F(NumEditTest, FixedWidthValue) {
  struct Case {
    const char* text;
    const char* fixed;
  } cases[] = {{"1,234.5", "0000123450"}, {"-12.3", "-000001230"}, {"7", "0000000700"}};
  edit_.SetInitNumEdit(10, 2, 1, 0, 0);
  for (const Case& c : cases) {
    edit_.SetWindowText(c.text);
    CString out;
    edit_.Get9mode(out);
    EXPECT_EQ(std::string(out), c.fixed) << c.text;
  }
}

TEST_F(NumEditTest, DateMaskRefusesImpossibleDays) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"20230229", "2023/02/2_"},  // 2023 is no leap year
      {"20240229", "2024/02/29"},
      {"202302" "3", "2023/02/__"},  // 30 February
      {"202313", "2023/10/__"},     // a first month digit 1 zeroes the second; 13 is refused
  };
  for (const Case& c : cases) {
    edit_.SetInitNumEdit(UGNUMEDIT_DATE);
    edit_.SetSel(0, 0);
    Type(c.typed);
    EXPECT_EQ(Text(), c.shown) << c.typed;
  }
  // Backspace clears the place before the caret and steps over the separator.
  edit_.SetInitNumEdit(UGNUMEDIT_HOURMIN);
  edit_.SetSel(0, 0);
  Type("123");
  EXPECT_EQ(Text(), "12:3_");
  Type("\b\b");
  EXPECT_EQ(Text(), "1_:__");
  Type("95");  // hour 19 then minute 5
  EXPECT_EQ(Text(), "19:5_");
  edit_.SetSel(0, 0);
  Type("3");  // hour 39 is refused
  EXPECT_EQ(Text(), "19:5_");
}

// The editor in a grid: leaving it hands the checked value to the grid.
TEST_F(EditCellsGrid, NumEditHandsTheCheckedValueToTheGrid) {
  CUGNumEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD, CRect(0, 0, 10, 10), &grid_, 300));
  EXPECT_EQ(edit.m_ctrl, &grid_);
  grid_.numEdit = &edit;
  edit.SetInitNumEdit(8, 0, 0, 10, 1);

  ASSERT_EQ(grid_.StartEdit(0, 1, 0), UG_SUCCESS);
  ASSERT_EQ(::GetFocus(), edit.m_hWnd);
  edit.SetWindowText("");
  edit.SendMessage(WM_CHAR, '5', 1);
  edit.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  Drain();
  EXPECT_EQ(grid_.finished, "10");
  EXPECT_EQ(grid_.finishedCancelled, 0);

  // Escape ends the edit cancelled.
  if (!grid_.IsEditing()) {
    ASSERT_EQ(grid_.StartEdit(0, 3, 0), UG_SUCCESS);
  }
  ASSERT_EQ(::GetFocus(), edit.m_hWnd);
  edit.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  Drain();
  EXPECT_EQ(grid_.finishedCancelled, 1);
  EXPECT_FALSE(grid_.IsEditing());
  grid_.numEdit = nullptr;
  edit.DestroyWindow();
}

// ---- Screenshot -----------------------------------------------------------------------

TEST_F(EditCellsGrid, ScreenshotOfEveryType) {
  const std::string dir = "screenshots/tablekit";
  std::filesystem::create_directories(dir);
  multiBtn.SetArrowPosColor(2, 0);
  right.SetShowAlways(1);
  struct Item {
    CUGCellType* type;
    const char* title;
    const char* text;
    const char* label;
    LONG ex;
  } items[] = {
      {&multi, "多行", "255|卖 3200\n32768|买 3199\n", nullptr, 0},
      {&multi2, "居中多行", "第一行\n第二行", nullptr, 0},
      {&color, "双色", "255|买入;16711680|120", nullptr, 0},
      {&labeled, "标题", "3,215", "最新价", 0},
      {&multiFont, "多字体", "Bid<:C,0,0,255> 3200<:F,Arial,18,700> Ask", nullptr, 0},
      {&autoFont, "自动字号", "3215.6", nullptr, 0},
      {&button, "按钮", "下单", nullptr, 0},
      {&nonFlat, "凸起按钮", "撤单", nullptr, 0},
      {&multiBtn, "菜单按钮", "更多", nullptr, 0},
      {&right, "下拉", "限价", nullptr, 0},
      {&ellipsis, "省略", "IF2406", nullptr, 0},
      {&sortArrow, "排序↓", "涨幅", nullptr, 0},
      {&sortArrow, "排序↑", "涨幅", nullptr, UGCT_SORTARROWUP},
      {&radio, "单选", nullptr, "开仓\n平仓\n", 0},
      {&radioExt, "单选框", nullptr, "买\n卖\n", 0},
      {&nullCheck, "缩进", "合约名称", nullptr, 0},
  };
  const int n = static_cast<int>(sizeof(items) / sizeof(items[0]));
  grid_.MoveWindow(0, 0, 480, 280);
  host_.MoveWindow(50, 50, 480, 560);
  grid_.MoveWindow(0, 0, 480, 560);
  grid_.SetNumberCols(3);
  grid_.SetNumberRows(n);
  grid_.SetColWidth(0, 110);
  grid_.SetColWidth(1, 160);
  grid_.SetColWidth(2, 160);
  grid_.SetSH_Width(0);
  grid_.QuickSetText(0, -1, "类型");
  grid_.QuickSetText(1, -1, "单元格");
  grid_.QuickSetText(2, -1, "数值编辑");
  for (int r = 0; r < n; ++r) {
    const Item& it = items[r];
    const int id = grid_.AddCellType(it.type);
    grid_.QuickSetText(0, r, it.title);
    grid_.SetRowHeight(r, it.label || it.type == &multi || it.type == &multi2 ? 40 : 26);
    if (it.type == &sortArrow) grid_.QuickSetBackColor(1, r, RGB(212, 208, 200));
    grid_.QuickSetCellType(1, r, id);
    if (it.text) grid_.QuickSetText(1, r, it.text);
    if (it.label) grid_.QuickSetLabelText(1, r, it.label);
    if (it.ex) grid_.QuickSetCellTypeEx(1, r, it.ex);
    if (it.type == &radio || it.type == &radioExt) grid_.QuickSetNumber(1, r, 1);
    grid_.QuickSetAlignment(1, r, UG_ALIGNLEFT | UG_ALIGNVCENTER);
  }
  grid_.QuickSetAlignment(1, 2, UG_ALIGNLEFT | UG_ALIGNRIGHT | UG_ALIGNVCENTER);
  grid_.QuickSetText(2, 0, "1,234,567.50");
  grid_.QuickSetText(2, 1, "2024/02/29");
  grid_.QuickSetText(2, 2, "09:30:00");
  grid_.GotoCell(1, 9);  // the drop-down cell shows its button while current

  // The numeric editor open on a cell of the last column, mid-typing.
  CUGNumEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD, CRect(0, 0, 10, 10), &grid_, 301));
  edit.SetInitNumEdit(10, 2);
  grid_.numEdit = nullptr;
  grid_.RedrawAll();
  RECT cellRect;
  grid_.GetCellRect(2, 4, &cellRect);
  edit.SetParent(grid_.m_CUGGrid);
  edit.SetWindowPos(&CWnd::wndTop, cellRect.left, cellRect.top, cellRect.right - cellRect.left - 1,
                    cellRect.bottom - cellRect.top - 1, SWP_SHOWWINDOW);
  for (const char* p = "98765.4"; *p; ++p) edit.SendMessage(WM_CHAR, static_cast<BYTE>(*p), 1);
  CString typed;
  edit.GetWindowText(typed);
  EXPECT_EQ(std::string(typed), "98,765.4");
  host_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Drain();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host_.GetSafeHwnd(), dir + "/editcells.png"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/editcells.png"));
  // On the screen: every type's name in the first column and the three values of the last
  // show whole in their cells (ink from the left margin, clear of the right edge), and the
  // editor over its cell shows what was typed, grouped.
  auto ink = [&](CWnd* w, const CRect& area) {
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        CPoint p(x, y);
        w->ClientToScreen(&p);
        const COLORREF c = platform::test::ReadPixel(p.x, p.y);
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) >= 384) continue;
        box.left = std::min<int>(box.left, x), box.right = std::max<int>(box.right, x + 1);
      }
    return box;
  };
  auto whole = [&](int col, int row, int from) {
    SCOPED_TRACE(::testing::Message() << col << "," << row);
    RECT rc;
    grid_.GetCellRect(col, row, &rc);
    CRect cell(rc);
    cell.DeflateRect(0, 2);
    cell.right -= 1;  // the cell's grid line
    const CRect text = ink(grid_.m_CUGGrid, cell);
    ASSERT_LT(text.left, text.right) << "the text shows";
    EXPECT_LE(text.left - cell.left, from) << "from the left margin";
    EXPECT_LT(text.right, cell.right - 1) << "clear of the right edge";
  };
  for (int r = 0; r < n; ++r) whole(0, r, 6);
  for (int r = 0; r < 3; ++r) whole(2, r, 6);
  CRect field;
  edit.GetClientRect(&field);
  const CRect typedInk = ink(&edit, field);
  ASSERT_LT(typedInk.left, typedInk.right) << "the typed number shows";
  EXPECT_LE(typedInk.left, 4) << "from the left, not scrolled";
  EXPECT_LT(typedInk.right, field.right - 2) << "whole in the field";
  edit.DestroyWindow();
}

}  // namespace
