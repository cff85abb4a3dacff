// The option chain grid: its set-up, which clicks pick a side, which windows hear of a
// double click (and that missing levels above the grid are skipped), cells without
// selection marks, and a chain of the demo instruments' index options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "tablekit/tablekit.h"

namespace fs = std::filesystem;

namespace {

// The static initialiser runs its lambda on the first call and keeps the result, so AfxWinInit
// runs once however many tests ask for it. The function returns void because ASSERT_TRUE leaves it
// with a plain return.
void EnsureApp() {
  static bool done = [] {
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return true;
  }();
  ASSERT_TRUE(done);
}

// Loads the resource module once and keeps the handle for later calls. MFC is pointed at the
// module when the load succeeds; a failed load is remembered too, so later calls stop at the
// assertion as well.
void EnsureKitres() {
  static HINSTANCE kitres = [] {
    HINSTANCE h = ::LoadLibrary("kitres.dll");
    if (h) AfxSetResourceHandle(h);
    return h;
  }();
  ASSERT_NE(kitres, nullptr);
}

// A window that counts the pick messages it gets and reads the grid's pick meanwhile.
class Level : public CWnd {
 public:
  int picks = 0;
  COptionGrid* grid = nullptr;
  // -2 differs from the -1 that the grid holds before a pick, so a message that did not arrive can
  // be told from one that came without a pick.
  int seenRow = -2, seenCol = -2;
  LONG_PTR seenData = 0;
  // When set, the window destroys the grid from inside the message, while the grid's own
  // double-click handling is still running further up the call stack.
  bool closeGrid = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_OPTION_PICKED) {
      ++picks;
      // A Level without a grid pointer still counts its messages but reads nothing.
      if (grid) {
        seenRow = grid->m_nClickRow;
        seenCol = grid->m_nClickCol;
        seenData = grid->GetItemData(seenCol, seenRow);
        // Closing comes last, after the pick and the cell data have been read from the living
        // grid.
        if (closeGrid) grid->DestroyWindow();
      }
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// One strike of a chain: the two sides' reference prices.
struct Strike {
  // The prices start at -1 to mark a side that the file does not list. Zero counts as a price,
  // which is why the chain test compares with >= 0 before it shows one.
  double strike;
  double call = -1, put = -1;
  std::string callCode, putCode;
};

// Splits at plain commas, without quoting. Empty fields in the middle are kept but one at the very
// end is not: "a,,b" gives three fields and "a,b," gives two. Callers must therefore check the
// length before they index.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string f;
  while (std::getline(in, f, ',')) fields.push_back(f);
  return fields;
}

// The chain of one series from an exchange file of the demo instruments.
std::vector<Strike> LoadChain(const std::string& exchange, const std::string& series) {
  // The path relative to the working directory is tried first, then one relative to this source
  // file, so the test can run from different directories. If neither opens, the chain comes back
  // empty and the caller's size assertion reports it.
  std::vector<fs::path> candidates = {fs::path("demo/instruments") / (exchange + ".csv"),
                                      fs::path(__FILE__).parent_path() / "../../outside/instruments/data" /
                                          (exchange + ".csv")};
  std::ifstream in;
  for (const fs::path& p : candidates) {
    in.open(p);
    if (in) break;
    in.clear();
  }
  std::vector<Strike> chain;
  if (!in) return chain;
  std::string line;
  std::map<std::string, size_t> column;
  // Keyed by strike, so the call row and the put row of one strike meet in the same entry wherever
  // they stand in the file, and the walk at the end yields ascending strikes.
  std::map<double, Strike> byStrike;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = Split(line);
    // The first line that is neither blank nor a # line is taken as the heading. It maps column
    // names to positions, so the order of the columns in the file does not matter.
    if (column.empty()) {
      for (size_t i = 0; i < f.size(); ++i) column[f[i]] = i;
      continue;
    }
    // A column missing from the heading, or a row too short to reach it, gives an empty string.
    // Through atof that becomes 0, not the -1 of an absent side.
    auto get = [&](const char* name) -> std::string {
      auto it = column.find(name);
      return it != column.end() && it->second < f.size() ? f[it->second] : std::string();
    };
    const std::string type = get("type");
    if ((type != "call" && type != "put") || get("series") != series) continue;
    const double k = std::atof(get("strike").c_str());
    // The first row of a strike creates the entry with both prices at -1; a later row for the
    // other side fills in its own half and leaves the first one alone.
    Strike& s = byStrike[k];
    s.strike = k;
    if (type == "call") {
      s.call = std::atof(get("pre_settle").c_str());
      s.callCode = get("code");
    } else {
      s.put = std::atof(get("pre_settle").c_str());
      s.putCode = get("code");
    }
  }
  for (auto& [k, s] : byStrike) chain.push_back(s);
  return chain;
}

// Nests four windows: the grid in inner_, inner_ in middle_, middle_ in top_. Counted from the
// grid, inner_ is one level up, middle_ two and top_ three, which is what the pick counts in the
// tests rely on.
class OptionChain : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    EnsureKitres();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    ASSERT_TRUE(top_.CreateEx(0, AfxRegisterWndClass(0), "option screen", WS_POPUP | WS_VISIBLE, 30, 30, 420, 460,
                              nullptr, nullptr));
    ASSERT_TRUE(middle_.Create(AfxRegisterWndClass(0), "panel", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 460), &top_,
                               11));
    ASSERT_TRUE(
        inner_.Create(AfxRegisterWndClass(0), "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 460), &middle_, 12));
    ASSERT_TRUE(grid_.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 460), &inner_, 13));
    top_.grid = middle_.grid = inner_.grid = &grid_;
    platform::test::PumpMessages();
  }
  void TearDown() override {
    // A test may already have closed the grid through closeGrid, so it is destroyed here only if
    // its window still exists. The rest goes from the innermost window outwards.
    if (::IsWindow(grid_.GetSafeHwnd())) grid_.DestroyWindow();
    inner_.DestroyWindow();
    middle_.DestroyWindow();
    top_.DestroyWindow();
    platform::test::PumpMessages();
    // Frees the temporary CWnd objects MFC made for bare handles. An application's idle loop
    // normally does this, and no such loop runs here.
    CWnd::DeleteTempMap();
  }
  // Gives every cell a text of row * 10 + column and a parameter 1000 above it. Cell (0, 1) holds
  // "10" and 1010, cell (2, 3) holds "32" and 1032, so a wrong row or column shows in the number.
  void Fill(LONG rows) {
    grid_.SetNumberRows(rows);
    for (LONG r = 0; r < rows; ++r)
      for (int c = 0; c < 3; ++c) {
        grid_.QuickSetText(c, r, std::to_string(r * 10 + c).c_str());
        CUGCell cell;
        // The cell is read back before its parameter is set, so that writing it again keeps the
        // text stored just above.
        grid_.GetCell(c, r, &cell);
        cell.SetParam(1000 + r * 10 + c);
        grid_.SetCell(c, r, &cell);
      }
  }
  Level top_, middle_, inner_;
  COptionGrid grid_;
};

TEST_F(OptionChain, SetUpGivesThreeTitledColumnsInProportion) {
  EXPECT_EQ(grid_.GetNumberCols(), 3);
  EXPECT_EQ(grid_.GetNumberRows(), 0);
  EXPECT_EQ(grid_.GetTH_NumberRows(), 1);
  EXPECT_STREQ(grid_.QuickGetText(0, -1), "Call");
  EXPECT_STREQ(grid_.QuickGetText(1, -1), "行使价");
  EXPECT_STREQ(grid_.QuickGetText(2, -1), "Put");
  CUGCell heading;
  grid_.GetCellIndirect(1, -1, &heading);
  EXPECT_EQ(heading.GetAlignment(), UG_ALIGNCENTER | UG_ALIGNVCENTER);
  EXPECT_EQ(grid_.m_GI->m_defRowHeight, 16);
  EXPECT_EQ(grid_.m_GI->m_currentCellMode, 2);
  EXPECT_EQ(grid_.m_nClickRow, -1);
  EXPECT_EQ(grid_.m_nClickCol, -1);
  EXPECT_GE(grid_.GetNoneSelectCellType(), 0);
  EXPECT_EQ(grid_.GetCellType(grid_.GetNoneSelectCellType()), &grid_.m_noneSelectCell);
  const int w0 = grid_.GetColWidth(0), w1 = grid_.GetColWidth(1), w2 = grid_.GetColWidth(2);
  EXPECT_GT(w1, w0);
  EXPECT_NEAR(w0, w2, 2);
  // The side columns take 32 parts each and the strike 36, so sides of 160 would go with a strike
  // column of 180. Whole-pixel widths make the tolerance necessary.
  EXPECT_NEAR(w0 * 36.0 / 32.0, w1, 3);
}

TEST_F(OptionChain, ClicksPickASideAndOnlyDoubleClicksTellTheScreen) {
  Fill(4);
  // A single click on a put picks it and tells nobody.
  grid_.OnLClicked(2, 3, 1, nullptr, nullptr, 0);
  EXPECT_EQ(grid_.m_nClickRow, 3);
  EXPECT_EQ(grid_.m_nClickCol, 2);
  EXPECT_EQ(inner_.picks + middle_.picks + top_.picks, 0);
  // Single and double clicks on the strike change nothing.
  grid_.OnLClicked(1, 0, 1, nullptr, nullptr, 0);
  grid_.OnDClicked(1, 0, nullptr, nullptr, 0);
  EXPECT_EQ(grid_.m_nClickRow, 3);
  EXPECT_EQ(grid_.m_nClickCol, 2);
  EXPECT_EQ(inner_.picks + middle_.picks + top_.picks, 0);
  // A double click on a call goes to the parent and to the window three levels up,
  // which read the pick and the cell's data.
  grid_.OnDClicked(0, 1, nullptr, nullptr, 0);
  // The counts are read without pumping messages first, so the pick has to be sent and handled
  // inside OnDClicked itself. The window two levels up is passed over.
  EXPECT_EQ(inner_.picks, 1);
  EXPECT_EQ(middle_.picks, 0);
  EXPECT_EQ(top_.picks, 1);
  EXPECT_EQ(top_.seenRow, 1);
  EXPECT_EQ(top_.seenCol, 0);
  // Fill stored 1000 + 1 * 10 + 0 here, which shows that the row and column were already set when
  // the message arrived.
  EXPECT_EQ(top_.seenData, 1010);
  EXPECT_EQ(grid_.GetItemData(2, 3), 1032);
  grid_.SetCurrentRow(2);
  EXPECT_EQ(grid_.GetCurrentCol(), 0);
  EXPECT_EQ(grid_.GetCurrentRow(), 2);
}

TEST_F(OptionChain, DoubleClickSkipsLevelsThatDoNotExist) {
  Fill(2);
  // The grid directly in a top-level window: only that window hears of the pick.
  Level alone;
  ASSERT_TRUE(alone.CreateEx(0, AfxRegisterWndClass(0), "alone", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
  COptionGrid grid;
  ASSERT_TRUE(grid.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &alone, 14));
  grid.SetNumberRows(1);
  grid.OnDClicked(2, 0, nullptr, nullptr, 0);
  EXPECT_EQ(alone.picks, 1);
  EXPECT_EQ(grid.m_nClickCol, 2);
  // Two levels: the parent only.
  grid.SetParent(&middle_);
  // Cleared so that the counts below belong to the next double click alone.
  inner_.picks = middle_.picks = top_.picks = 0;
  grid.OnDClicked(0, 0, nullptr, nullptr, 0);
  EXPECT_EQ(middle_.picks, 1);
  EXPECT_EQ(top_.picks, 0);
  grid.DestroyWindow();
  alone.DestroyWindow();
  // A parent that closes the grid on the message: nothing more is sent.
  inner_.closeGrid = true;
  grid_.OnDClicked(0, 0, nullptr, nullptr, 0);
  EXPECT_EQ(inner_.picks, 1);
  // The parent destroyed the grid during its own message, so the window three levels up, which is
  // otherwise told as well, must hear nothing.
  EXPECT_EQ(top_.picks, 0);
}

TEST_F(OptionChain, NoneSelectCellsLookTheSameSelectedOrNot) {
  Fill(3);
  const int none = grid_.GetNoneSelectCellType();
  for (int c = 0; c < 3; ++c) grid_.QuickSetCellType(c, 1, none);
  grid_.RedrawAll();
  platform::test::PumpMessages();
  // Samples one point near the top right corner of a cell. The rectangle is relative to the grid's
  // drawing window, while ReadPixel takes screen coordinates, hence the conversion.
  auto pixel = [&](int col, LONG row) {
    RECT r;
    grid_.GetCellRect(col, row, &r);
    POINT p{r.right - 4, r.top + 3};
    grid_.m_CUGGrid->ClientToScreen(&p);
    return platform::test::ReadPixel(p.x, p.y);
  };
  const COLORREF plain = pixel(0, 1);
  const COLORREF plainNormal = pixel(0, 0);
  grid_.GotoCell(0, 1);
  grid_.Select(0, 1);
  grid_.RedrawAll();
  platform::test::PumpMessages();
  EXPECT_EQ(pixel(0, 1), plain) << "current and selected, drawn as before";
  // The counter-check: a normal cell must change when selected. Without it the comparison above
  // would also pass if selections were not painted at all.
  grid_.GotoCell(0, 0);
  grid_.Select(0, 0);
  grid_.RedrawAll();
  platform::test::PumpMessages();
  EXPECT_NE(pixel(0, 0), plainNormal) << "a normal cell shows the selection";
  CDC* dc = grid_.GetDC();
  RECT r{0, 0, 10, 10};
  // The pixel comparison looks at a single point, so the focus rectangle is checked by calling its
  // drawing method directly.
  EXPECT_EQ(grid_.m_noneSelectCell.OnDrawFocusRect(dc, &r, 0, 1), 1);
  grid_.ReleaseDC(dc);
}

TEST_F(OptionChain, DemoIndexOptionsChain) {
  const std::vector<Strike> chain = LoadChain("CFFEX", "IF2701");
  ASSERT_GE(chain.size(), 5u) << "the demo instruments list the IO2701 options";
  grid_.SetNumberRows(static_cast<LONG>(chain.size()));
  std::vector<std::string> codes;
  for (size_t i = 0; i < chain.size(); ++i) {
    const LONG row = static_cast<LONG>(i);
    const Strike& s = chain[i];
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s.call);
    grid_.QuickSetText(0, row, s.call >= 0 ? text : "");
    grid_.QuickSetAlignment(0, row, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
    grid_.QuickSetTextColor(0, row, RGB(200, 0, 0));
    grid_.QuickSetHTextColor(0, row, RGB(200, 0, 0));
    grid_.QuickSetHBackColor(0, row, RGB(255, 236, 190));
    std::snprintf(text, sizeof text, "%.0f", s.strike);
    grid_.QuickSetText(1, row, text);
    grid_.QuickSetAlignment(1, row, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    grid_.QuickSetBackColor(1, row, RGB(236, 238, 244));
    grid_.QuickSetCellType(1, row, grid_.GetNoneSelectCellType());
    std::snprintf(text, sizeof text, "%.1f", s.put);
    grid_.QuickSetText(2, row, s.put >= 0 ? text : "");
    grid_.QuickSetAlignment(2, row, UG_ALIGNLEFT | UG_ALIGNVCENTER);
    grid_.QuickSetTextColor(2, row, RGB(0, 100, 0));
    grid_.QuickSetHTextColor(2, row, RGB(0, 100, 0));
    grid_.QuickSetHBackColor(2, row, RGB(255, 236, 190));
    // Steps over the strike column. The parameter is the size of codes before the push, which is
    // the index the new code gets: row 0 stores 0 for the call and 1 for the put, row 3 stores 6
    // and 7.
    for (int c = 0; c < 3; c += 2) {
      CUGCell cell;
      grid_.GetCell(c, row, &cell);
      cell.SetParam(static_cast<LONG_PTR>(codes.size()));
      grid_.SetCell(c, row, &cell);
      codes.push_back(c == 0 ? s.callCode : s.putCode);
    }
  }
  // Calls lose value and puts gain it as the strike rises.
  EXPECT_GT(chain.front().call, chain.back().call);
  EXPECT_LT(chain.front().put, chain.back().put);
  grid_.Resize();
  grid_.SetCurrentRow(static_cast<LONG>(chain.size() / 2));
  grid_.RedrawAll();
  platform::test::PumpMessages();

  // A real double click on a put of the middle row names its instrument.
  const LONG row = static_cast<LONG>(chain.size() / 2);
  RECT r;
  grid_.GetCellRect(2, row, &r);
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  grid_.m_CUGGrid->ClientToScreen(&p);
  // Two clicks at the same point with no pumping between them are meant to arrive as one double
  // click.
  platform::test::InjectClick(platform::test::Button::Left, p.x, p.y);
  platform::test::InjectClick(platform::test::Button::Left, p.x, p.y);
  platform::test::PumpMessages();
  EXPECT_EQ(top_.picks, 1);
  EXPECT_EQ(top_.seenRow, row);
  EXPECT_EQ(top_.seenCol, 2);
  // These two checks are assertions because the value is used as an index into codes right after
  // them.
  ASSERT_GE(top_.seenData, 0);
  ASSERT_LT(static_cast<size_t>(top_.seenData), codes.size());
  EXPECT_EQ(codes[static_cast<size_t>(top_.seenData)], chain[static_cast<size_t>(row)].putCode);

  const std::string dir = "screenshots/tablekit";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(top_.GetSafeHwnd(), dir + "/option_chain.png"));
}

}  // namespace
