// Control cell types (spin, slider, progress bars, pie, date field) drawn on a canvas and
// driven in a grid, and the password cell editor, whose typed text must never reach the
// grid's cells, copies or exports.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/afxdisp.h"
#include "platform/oleauto.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "tablekit/tablekit.h"
#include "widgetbase/kdefense.h"

namespace {

// The static initialiser runs AfxWinInit once per process, however many tests call this.
// ASSERT_TRUE returns only from this function, not from the test that called it.
void EnsureApp() {
  static bool done = [] {
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return true;
  }();
  ASSERT_TRUE(done);
}

// A white 32-bit canvas with a memory DC on it.
class Board {
 public:
  Board(int w, int h) : w_(w), h_(h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // A negative height makes the DIB top-down, so row 0 is the top line and At can index with y
    // directly. At 32 bits per pixel the rows need no padding, so the row stride is exactly w
    // pixels.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_.CreateCompatibleDC(nullptr);
    bitmap_ = ::CreateDIBSection(dc_.GetSafeHdc(), &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    // The DC's original bitmap is kept because a bitmap can't be deleted while it is selected. The
    // destructor selects the old one back, deletes the DIB, and only then does dc_ itself go away.
    old_ = ::SelectObject(dc_.GetSafeHdc(), bitmap_);
    dc_.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
  }
  ~Board() {
    ::SelectObject(dc_.GetSafeHdc(), old_);
    ::DeleteObject(bitmap_);
  }
  CDC* dc() { return &dc_; }
  // DIB pixels hold red in bits 16 to 23, while a COLORREF holds it in the low byte, so the
  // channels are swapped here. Pixel 0x00FF0000 comes back as RGB(255, 0, 0). There is no range
  // check: x must be below w_ and y below the height.
  COLORREF At(int x, int y) const {
    const uint32_t v = bits_[y * w_ + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }

 private:
  int w_, h_;
  CDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  // Points into the memory of bitmap_ and is valid only as long as that bitmap exists; it is never
  // freed on its own.
  uint32_t* bits_ = nullptr;
};

// A grid that records its cell-type notifications and ends of edits.
class NoteGrid : public CUGCtrl {
 public:
  struct Note {
    LONG type;
    int col;
    LONG row;
    LONG code;
    // Copied as a raw value. For the slider it is the value itself, but for the date codes it is a
    // pointer that must not be followed after the notification has returned.
    LONG_PTR param;
  };
  std::vector<Note> notes;
  std::vector<std::string> finished;   // texts the grid was told at the end of edits
  std::vector<std::string> seenPlain;  // what the password editor held meanwhile
  // Not owned. While it is null, the edit hooks treat each column as an ordinary one; a test that
  // sets it must reset it before its editor goes away.
  CUGPassWordEdit* password = nullptr;
  int passwordCol = -1;
  // Code 201: what to do with the calendar (a key posted to it).
  UINT calendarKey = 0;
  // Recorded during the notification. Once DisplayMonthCalendar has returned, the handle serves
  // only for null and IsWindow checks.
  HWND calendarSeen = nullptr;
  CString chosenText;
  bool clickPreviousMonth = false;
  static constexpr UINT kClickPrevious = WM_APP + 7;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kClickPrevious) return CUGCtrl::WindowProc(message, wParam, lParam);
    // A left-button release on the first shown day of the previous month.
    RECT client;
    ::GetClientRect(calendarSeen, &client);
    // Scans the calendar pixel by pixel from the top left, asking the control itself what lies
    // there, so the test does not depend on its layout or font. The first hit ends the search. If
    // there is none, Escape is posted instead, so that the calendar still closes and the test
    // fails rather than waits.
    for (int y = client.top; y < client.bottom; ++y)
      for (int x = client.left; x < client.right; ++x) {
        MCHITTESTINFO hit{};
        hit.cbSize = sizeof hit;
        hit.pt = {x, y};
        ::SendMessage(calendarSeen, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.uHit == MCHT_CALENDARDATEPREV) {
          ::PostMessage(calendarSeen, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
          return 0;
        }
      }
    ::PostMessage(calendarSeen, WM_KEYDOWN, VK_ESCAPE, 0);
    return 0;
  }

  // Each notification is recorded before anything else, so the notes keep the order in which they
  // arrived. Keys and clicks for the calendar are posted, not sent: this handler returns first,
  // and the calendar gets them when messages are next dispatched.
  int OnCellTypeNotify(LONG type, int col, LONG row, LONG code, LONG_PTR param) override {
    notes.push_back({type, col, row, code, param});
    if (code == UGCT_DATETIME_SHOWCAL) {
      auto* picker = dynamic_cast<CUGCTDateTimePicker*>(GetCellType(static_cast<int>(type)));
      calendarSeen = picker ? picker->m_calWnd : nullptr;
      if (calendarKey && calendarSeen) ::PostMessage(calendarSeen, WM_KEYDOWN, calendarKey, 0);
      // The click is looked for once the calendar has its size.
      if (clickPreviousMonth) PostMessage(kClickPrevious);
    }
    // The text is copied out at once, because the result structure is reached through a pointer
    // passed for this call.
    if (code == UGCT_DATETIME_SELECTED) chosenText = *reinterpret_cast<UGCT_DATETIME_RESULT*>(param)->pText;
    return 1;
  }
  // Replaces the grid's own editor with the password editor for one column. In other columns the
  // pointer is left as it came, so the default editor is used.
  int OnEditStart(int col, LONG, CWnd** edit) override {
    if (password && col == passwordCol) *edit = password;
    return 1;
  }
  // Cancelled edits leave no trace here, so the size of finished counts accepted edits only. The
  // password editor is read at this moment because it still holds the typed text; it is emptied
  // after the edit.
  int OnEditFinish(int col, LONG row, CWnd*, LPCSTR text, BOOL cancelled) override {
    if (!cancelled) {
      finished.emplace_back(text ? text : "");
      if (password && col == passwordCol) {
        CString plain;
        password->GetWindowText(plain);
        seenPlain.emplace_back(static_cast<LPCSTR>(plain));
      }
      // An owner that simply writes back what it is told.
      QuickSetText(col, row, text);
    }
    return 1;
  }
};

class CtlCellsGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    // Set before any window exists, so that each test starts from the same default display.
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "controls", WS_POPUP | WS_VISIBLE, 20, 20, 520, 300,
                               nullptr, nullptr));
    ASSERT_TRUE(grid_.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 520, 300), &host_, 30));
    grid_.SetNumberCols(4);
    grid_.SetNumberRows(6);
    grid_.SetDefRowHeight(20);
    for (int c = 0; c < 4; ++c) grid_.SetColWidth(c, 110);
    platform::test::PumpMessages();
  }
  // The child window goes before its host. Pumping afterwards handles messages that the closing
  // windows left in the queue, so they do not leak into the next test.
  void TearDown() override {
    grid_.DestroyWindow();
    host_.DestroyWindow();
    platform::test::PumpMessages();
    CWnd::DeleteTempMap();
  }
  // Registers the type with the grid and gives one cell its id. The same id comes back as the type
  // of the cell's notifications. The grid works with the caller's object, so that object must
  // outlive the grid's use of it.
  int Bind(CUGCellType* type, int col, LONG row) {
    const int id = grid_.AddCellType(type);
    grid_.QuickSetCellType(col, row, id);
    return id;
  }
  // Cell types outlive the grid's window (they draw while it closes).
  template <class T, class... Args>
  T& Own(Args... args) {
    // The vector holds pointers, so the returned reference stays valid when later calls make the
    // vector grow.
    T* t = new T(args...);
    owned_.emplace_back(t);
    return *t;
  }
  // Declared before host_ and grid_ on purpose: members are destroyed in reverse order, so the
  // cell types are freed only after the grid object that refers to them. Moving this below grid_
  // would turn that around.
  std::vector<std::unique_ptr<CUGCellType>> owned_;
  CWnd host_;
  NoteGrid grid_;
};

// ---- Spin buttons ---------------------------------------------------------------------

TEST_F(CtlCellsGrid, SpinHalvesSendUpAndDownByTheMiddleOfTheCell) {
  auto& spin = Own<CUGSpinButtonType>();
  const int id = Bind(&spin, 1, 2);
  const RECT cell{100, 40, 210, 60};  // 20 pixels high
  // The halves meet at half the height, 20 / 2 = 10 pixels below the top. Offset 9 is the last
  // line of the upper half and 10 the first of the lower; 0 and 19 are the outer lines.
  struct Case {
    int y;
    LONG code;
  } cases[] = {{9, UGCT_SPINUP}, {10, UGCT_SPINDOWN}, {0, UGCT_SPINUP}, {19, UGCT_SPINDOWN}};
  for (const Case& c : cases) {
    grid_.notes.clear();
    RECT r = cell;
    // Three pixels in from the right edge, which lies in the button column while the buttons are
    // on the right.
    POINT p{cell.right - 3, cell.top + c.y};
    // The third argument is 1 for a press and 0 for a release. The notification goes out on the
    // press, so the count is already 1 before the release below.
    EXPECT_EQ(spin.OnLClicked(1, 2, 1, &r, &p), 1);
    ASSERT_EQ(grid_.notes.size(), 1u) << c.y;
    EXPECT_EQ(grid_.notes[0].code, c.code) << c.y;
    EXPECT_EQ(grid_.notes[0].type, id);
    // The release has to clear both pressed flags, or the next case would start with a half still
    // down.
    POINT up = p;
    spin.OnLClicked(1, 2, 0, &r, &up);
    EXPECT_FALSE(spin.m_upPressed || spin.m_downPressed);
  }
  // Outside the button column nothing happens; with the buttons on the left the left
  // edge is the button.
  grid_.notes.clear();
  RECT r = cell;
  // The same point is tried twice: ignored while the buttons are on the right, and taken as a
  // button press after SetSpinPosition(0). It is 5 pixels down, so it counts as up.
  POINT left{cell.left + 3, cell.top + 5};
  EXPECT_EQ(spin.OnLClicked(1, 2, 1, &r, &left), 0);
  EXPECT_TRUE(grid_.notes.empty());
  spin.SetSpinPosition(0);
  EXPECT_EQ(spin.OnLClicked(1, 2, 1, &r, &left), 1);
  ASSERT_EQ(grid_.notes.size(), 1u);
  EXPECT_EQ(grid_.notes[0].code, UGCT_SPINUP);
}

TEST_F(CtlCellsGrid, SpinKeepsThePressedLookOnlyOverThePressedHalf) {
  auto& spin = Own<CUGCTCustomSpin>();
  Bind(&spin, 0, 0);
  RECT cell;
  // OnMouseMove gets no rectangle, so the test uses the cell's real one, and the points agree with
  // what the grid reports for this cell.
  grid_.GetCellRect(0, 0, &cell);
  POINT p{cell.right - 2, cell.bottom - 3};
  ASSERT_EQ(spin.OnLClicked(0, 0, 1, &cell, &p), 1);
  EXPECT_TRUE(spin.m_downPressed);
  // The top left corner is outside both buttons. The look goes away, but the type still remembers
  // which half was pressed, so moving back restores it without a second press.
  POINT away{cell.left + 2, cell.top + 2};
  spin.OnMouseMove(0, 0, &away, MK_LBUTTON);
  EXPECT_FALSE(spin.m_downPressed);
  spin.OnMouseMove(0, 0, &p, MK_LBUTTON);
  EXPECT_TRUE(spin.m_downPressed);
  RECT edit = cell;
  // Shrinks the rectangle in place, so that an editor opened in the cell leaves the buttons free
  // plus one pixel between them.
  spin.GetEditArea(&edit);
  EXPECT_EQ(edit.right, cell.right - spin.m_btnWidth - 1);
}

TEST(CtlCellsDraw, SpinDrawsButtonsAndTheCustomSpinItsOwnFace) {
  EnsureApp();
  Board board(120, 20);
  CUGCell cell;
  cell.SetDefaultInfo();
  cell.SetText("5");
  RECT r{0, 0, 120, 20};
  // This type is never added to a grid, so OnDraw has to manage with just the DC, the rectangle
  // and the cell it is given.
  CUGCTCustomSpin custom;
  custom.OnDraw(board.dc(), &r, 0, 0, &cell, 0, 0);
  // The face of the upper half, away from the arrow.
  EXPECT_EQ(board.At(120 - custom.m_btnWidth + 2, 3), RGB(230, 230, 230));
  // The frame of the lower half.
  EXPECT_EQ(board.At(120 - custom.m_btnWidth, 15), RGB(112, 112, 112));
}

// ---- Slider ---------------------------------------------------------------------------

TEST_F(CtlCellsGrid, SliderThumbFollowsTheValueAndDraggingReportsIt) {
  // The track leaves 3 pixels at each end. A width of 106 gives 106 - 6 = 100 pixels, one for each
  // unit, so value 50 lies at 0 + 3 + 50 = 53. In a cell starting at 10 the ends are 13 and 113.
  EXPECT_EQ(CUGSliderType::ThumbX(RECT{0, 0, 106, 20}, 50), 53);
  EXPECT_EQ(CUGSliderType::ThumbX(RECT{10, 0, 116, 20}, 0), 13);
  EXPECT_EQ(CUGSliderType::ThumbX(RECT{10, 0, 116, 20}, 100), 113);

  auto& slider = Own<CUGSliderType>();
  Bind(&slider, 2, 1);
  grid_.QuickSetText(2, 1, "50");
  RECT cell{0, 0, 106, 20};
  POINT far{10, 10};
  EXPECT_EQ(slider.OnLClicked(2, 1, 1, &cell, &far), 0) << "a press away from the thumb does not drag";
  // One pixel from the thumb's centre at 53, close enough to take hold of it.
  POINT thumb{54, 10};
  ASSERT_EQ(slider.OnLClicked(2, 1, 1, &cell, &thumb), 1);
  POINT to{3 + 25, 10};  // (28 - 0 - 3) * 100 / 100 = 25
  slider.OnMouseMove(2, 1, &to, MK_LBUTTON);
  EXPECT_STREQ(grid_.QuickGetText(2, 1), "25");
  // Only the move has reported; taking hold of the thumb sends nothing.
  ASSERT_EQ(grid_.notes.size(), 1u);
  EXPECT_EQ(grid_.notes[0].code, UGCT_SLIDER_MOVED);
  EXPECT_EQ(grid_.notes[0].param, 25);
  // The same value again reports nothing; past the end it is clamped.
  slider.OnMouseMove(2, 1, &to, MK_LBUTTON);
  EXPECT_EQ(grid_.notes.size(), 1u);
  // Far beyond the track's end at 103, so the unclamped value would be 497.
  POINT past{500, 10};
  slider.OnMouseMove(2, 1, &past, MK_LBUTTON);
  EXPECT_STREQ(grid_.QuickGetText(2, 1), "100");
  // The release ends the drag in the type's own state. The move that follows still carries
  // MK_LBUTTON, so the button flag alone must not be enough to change the value.
  slider.OnLClicked(2, 1, 0, &cell, &past);
  slider.OnMouseMove(2, 1, &to, MK_LBUTTON);
  EXPECT_STREQ(grid_.QuickGetText(2, 1), "100") << "no dragging after the release";
}

// ---- Progress bars --------------------------------------------------------------------

TEST(CtlCellsDraw, AdvancedProgressShowsEachSectionUpToTheValue) {
  EnsureApp();
  Board board(200, 24);
  CUGCell cell;
  cell.SetDefaultInfo();
  // In a 200 pixel wide bar each percent is 2 pixels, so 95 percent ends near x = 190. The samples
  // at 10, 150, 185 and 195 stand for 5, 75, 92.5 and 97.5 percent: one in each of the three
  // sections and one past the value.
  cell.SetText("95");
  cell.SetBackColor(RGB(255, 255, 255));
  cell.SetTextColor(RGB(0, 0, 0));
  cell.SetBorder(0);
  CUGAdvProgressType bar;
  bar.SetGraduationLinePercent(0);
  RECT r{0, 0, 200, 24};
  bar.OnDraw(board.dc(), &r, 0, 0, &cell, 0, 0);
  const int y = 6;  // inside the bar, above the text
  EXPECT_EQ(board.At(10, y), RGB(0, 128, 0));
  EXPECT_EQ(board.At(150, y), RGB(200, 200, 0));
  EXPECT_EQ(board.At(185, y), RGB(255, 0, 0));
  EXPECT_EQ(board.At(195, y), RGB(255, 255, 255)) << "past 95 percent";
  EXPECT_EQ(board.At(100, 1), RGB(255, 255, 255)) << "the margin strip";
}

TEST(CtlCellsDraw, AdvancedProgressRunsInEveryDirection) {
  EnsureApp();
  struct Case {
    // Direction 1 fills from the top down, 2 from the left, 3 from the right and 4 from the bottom
    // up. At 40 percent of 100 pixels, a point 5 pixels from the starting edge is filled and one
    // near the opposite edge is not.
    int direction;
    POINT filled, empty;
  } cases[] = {{1, {50, 5}, {50, 90}}, {2, {5, 50}, {90, 50}}, {3, {95, 50}, {5, 50}}, {4, {50, 95}, {50, 5}}};
  for (const Case& c : cases) {
    Board board(100, 100);
    CUGCell cell;
    cell.SetDefaultInfo();
    cell.SetText("40");
    cell.SetBackColor(RGB(255, 255, 255));
    // A blank label takes the place of the value text, so that no letter can cover a sampled
    // pixel.
    cell.SetLabelText(" ");
    cell.SetCellTypeEx(UGCT_PROGRESS_LABEL);
    cell.SetBorder(0);
    CUGAdvProgressType bar(0, 0, 0);
    ASSERT_EQ(bar.SetDirection(c.direction), 0);
    RECT r{0, 0, 100, 100};
    bar.OnDraw(board.dc(), &r, 0, 0, &cell, 0, 0);
    EXPECT_EQ(board.At(c.filled.x, c.filled.y), RGB(0, 128, 0)) << c.direction;
    EXPECT_EQ(board.At(c.empty.x, c.empty.y), RGB(255, 255, 255)) << c.direction;
  }
}

// The setters return 0 when they take a value and 1 when they refuse it. Sections count from 0, so
// with three of them index 3 is already out of range.
TEST(CtlCellsDraw, AdvancedProgressSettersRefuseBadValues) {
  CUGAdvProgressType bar;
  EXPECT_EQ(bar.GetNumberSections(), 3);
  EXPECT_EQ(bar.SetSectionPercent(1, 40), 1) << "not above the previous bound";
  EXPECT_EQ(bar.SetSectionPercent(2, 101), 1);
  EXPECT_EQ(bar.SetSectionPercent(1, 60), 0);
  EXPECT_EQ(bar.SetSectionColor(3, 0), 1);
  EXPECT_EQ(bar.SetDirection(0), 1);
  EXPECT_EQ(bar.SetDirection(5), 1);
  EXPECT_EQ(bar.SetCanAdjust(0), 1) << "adjusting can only be switched on";
  EXPECT_EQ(bar.SetGraduationLinePercent(101), 1);
  EXPECT_EQ(bar.SetNumberSections(101), 1);
  // Changing the number spreads the sections evenly again: with four of them, index 3 reads 3 *
  // 100 / 4 = 75 and index 0 reads 0. The 60 set above is gone.
  ASSERT_EQ(bar.SetNumberSections(4), 0);
  EXPECT_EQ(bar.GetSectionPercent(0), 0);
  EXPECT_EQ(bar.GetSectionPercent(3), 75);
  // With these arguments the constructor makes 100 sections, and the last one reads 100.
  CUGAdvProgressType shaded(0, 5, 255);
  EXPECT_EQ(shaded.GetNumberSections(), 100);
  EXPECT_EQ(shaded.GetSectionPercent(99), 100);
}

TEST_F(CtlCellsGrid, AdjustableProgressTakesTheValueFromThePointer) {
  auto& bar = Own<CUGAdvProgressType>(1, 5, 1);
  Bind(&bar, 0, 0);
  // Starting at 0 and 100 pixels wide, so x is the percentage before any snapping. A press at 99
  // becomes 100 and one at 1 becomes 0, while 50 and 30 stay as they are.
  RECT cell{0, 0, 100, 20};
  struct Case {
    int x;
    const char* value;
  } presses[] = {{50, "50"}, {99, "100"}, {1, "0"}, {30, "30"}};
  for (const Case& c : presses) {
    POINT p{c.x, 10};
    bar.OnLClicked(0, 0, 1, &cell, &p);
    EXPECT_STREQ(grid_.QuickGetText(0, 0), c.value) << c.x;
  }
  // Moving with the button held does not snap, and is clamped to the cell.
  POINT move{99, 10};
  // No release has been sent since the last press, so the bar is still held. The same x of 99 that
  // a press turned into 100 stays 99 here.
  bar.OnMouseMove(0, 0, &move, MK_LBUTTON);
  EXPECT_STREQ(grid_.QuickGetText(0, 0), "99");
  POINT outside{400, 10};
  bar.OnMouseMove(0, 0, &outside, MK_LBUTTON);
  EXPECT_STREQ(grid_.QuickGetText(0, 0), "100");
}

// ---- Pie chart ------------------------------------------------------------------------

TEST(CtlCellsDraw, PieSlicesShareTheCircleAndAnEmptySumDrawsNoSlice) {
  const double values[] = {1, 1, 2};
  int degrees[3];
  // The return value is the number of slices. Each gets its share of 360 degrees: with a sum of 4,
  // a value of 1 gives 90 and 2 gives 180.
  ASSERT_EQ(CUGPieChartType::SliceDegrees(values, 3, degrees), 3);
  EXPECT_EQ(degrees[0], 90);
  EXPECT_EQ(degrees[1], 90);
  EXPECT_EQ(degrees[2], 180);
  const double thirds[] = {1, 1, 1};
  ASSERT_EQ(CUGPieChartType::SliceDegrees(thirds, 3, degrees), 3);
  // The sum is checked, not the single angles, because rounding must not leave a gap or an overlap
  // in the circle.
  EXPECT_EQ(degrees[0] + degrees[1] + degrees[2], 360);
  // A negative value does not count towards the sum. With nothing positive there is no total to
  // divide by, so 0 slices come back and the angles must not be used.
  const double zeros[] = {0, 0, -3};
  EXPECT_EQ(CUGPieChartType::SliceDegrees(zeros, 3, degrees), 0);
}

TEST(CtlCellsDraw, PieBlockTextIsCheckedAndBounded) {
  int sc, ec;
  LONG sr, er;
  // The text is start column, start row, end column and end row, each ended by a newline. This
  // block is column 1, rows 0 to 2.
  EXPECT_TRUE(CUGPieChartType::ParseBlock("1\n0\n1\n2\n", &sc, &sr, &ec, &er));
  EXPECT_EQ(sc, 1);
  EXPECT_EQ(er, 2);
  // In order: empty, one number short, separated by spaces, start column behind the end column, a
  // negative start, and 10000 by 10000 cells, which is too many. The last one ends at the highest
  // LONG, where end - start + 1 would overflow.
  const char* bad[] = {"", "1\n2\n3\n", "1 2 3 4", "2\n0\n1\n0\n", "-1\n0\n1\n1\n", "0\n0\n9999\n9999\n",
                       "0\n0\n0\n2147483647\n"};
  for (const char* text : bad) EXPECT_FALSE(CUGPieChartType::ParseBlock(text, &sc, &sr, &ec, &er)) << text;
}

TEST_F(CtlCellsGrid, PieDrawsSlicesInTheCellsColours) {
  auto& pie = Own<CUGPieChartType>();
  const int id = Bind(&pie, 3, 0);
  grid_.QuickSetText(0, 0, "1");
  grid_.QuickSetText(0, 1, "1");
  grid_.QuickSetText(0, 2, "2");
  grid_.QuickSetHBackColor(0, 0, RGB(255, 0, 0));
  grid_.QuickSetHBackColor(0, 1, RGB(0, 0, 255));
  grid_.QuickSetHBackColor(0, 2, RGB(0, 160, 0));
  // The block is column 0, rows 0 to 2. The values 1, 1 and 2 give angles of 90, 90 and 180
  // degrees, laid out anticlockwise from 3 o'clock, each in the background colour of its own value
  // cell.
  grid_.QuickSetText(3, 0, "0\n0\n0\n2\n");
  CUGCell cell;
  grid_.GetCellIndirect(3, 0, &cell);
  // Only this local copy is changed. Without a border, and on white, the sampled pixels can come
  // only from the slices or the background.
  cell.SetBorder(0);
  cell.SetBackColor(RGB(255, 255, 255));
  Board board(104, 104);
  RECT r{0, 0, 104, 104};
  grid_.GetCellType(id)->OnDraw(board.dc(), &r, 3, 0, &cell, 0, 0);
  // The first quarter (3 to 12 o'clock), the second (12 to 9), the half below.
  EXPECT_EQ(board.At(75, 30), RGB(255, 0, 0));
  EXPECT_EQ(board.At(30, 30), RGB(0, 0, 255));
  EXPECT_EQ(board.At(52, 80), RGB(0, 160, 0));
  // All values 0: only the background.
  for (LONG row = 0; row < 3; ++row) grid_.QuickSetText(0, row, "0");
  Board blank(104, 104);
  grid_.GetCellType(id)->OnDraw(blank.dc(), &r, 3, 0, &cell, 0, 0);
  EXPECT_EQ(blank.At(52, 52), RGB(255, 255, 255));
  // A block far past the grid draws nothing and reads no cells outside it.
  cell.SetText("0\n0\n3\n4000\n");
  Board past(104, 104);
  grid_.GetCellType(id)->OnDraw(past.dc(), &r, 3, 0, &cell, 0, 0);
  EXPECT_EQ(past.At(52, 52), RGB(255, 255, 255));
}

// ---- Date field -----------------------------------------------------------------------

TEST_F(CtlCellsGrid, DateFieldCalendarAcceptsWithEnterAndCancelsWithEscape) {
  auto& picker = Own<CUGCTDateTimePicker>();
  const int id = Bind(&picker, 1, 3);
  grid_.QuickSetText(1, 3, "2026-12-15");
  CUGCell cell;
  grid_.GetCell(1, 3, &cell);
  cell.SetParam(1);  // not chosen yet
  grid_.SetCell(1, 3, &cell);
  // DisplayMonthCalendar takes no cell argument and works on the current cell, so the grid has to
  // be moved there first.
  grid_.GotoCell(1, 3);
  platform::test::PumpMessages();

  // Set beforehand, because the next call returns only once the calendar has closed; the
  // notification inside it posts this key. The result is 1 after a cancel and 0 after a date was
  // taken.
  grid_.calendarKey = VK_ESCAPE;
  EXPECT_EQ(picker.DisplayMonthCalendar(), 1);
  EXPECT_NE(grid_.calendarSeen, nullptr);
  EXPECT_FALSE(::IsWindow(grid_.calendarSeen)) << "the calendar is gone after the cancel";
  EXPECT_STREQ(grid_.QuickGetText(1, 3), "2026-12-15");
  grid_.GetCellIndirect(1, 3, &cell);
  EXPECT_EQ(cell.GetParam(), 0) << "opening the calendar marks the date as chosen";
  ASSERT_FALSE(grid_.notes.empty());
  EXPECT_EQ(grid_.notes[0].code, UGCT_DATETIME_SHOWCAL);
  EXPECT_EQ(grid_.notes[0].type, id);
  const auto* info = reinterpret_cast<const UGCT_DATETIME_CALINFO*>(grid_.notes[0].param);
  (void)info;  // only valid during the notification

  // Enter takes the calendar's selection, which starts at the cell's date.
  grid_.notes.clear();
  grid_.calendarKey = VK_RETURN;
  EXPECT_EQ(picker.DisplayMonthCalendar(), 0);
  // Exactly two: the calendar being shown, then the date being selected.
  ASSERT_EQ(grid_.notes.size(), 2u);
  EXPECT_EQ(grid_.notes[1].code, UGCT_DATETIME_SELECTED);
  EXPECT_STREQ(grid_.chosenText, "2026-12-15");
  EXPECT_STREQ(grid_.QuickGetText(1, 3), "2026-12-15");
  EXPECT_EQ(picker.m_calOpen, 0);
}

TEST_F(CtlCellsGrid, DateFieldAcceptsADayOfThePreviousMonth) {
  auto& picker = Own<CUGCTDateTimePicker>();
  Bind(&picker, 0, 2);
  // December 2026 starts on a Tuesday, so a first week that begins on Sunday or Monday opens with
  // days of November.
  grid_.QuickSetText(0, 2, "2026-12-15");
  grid_.GotoCell(0, 2);
  grid_.clickPreviousMonth = true;
  ASSERT_EQ(picker.DisplayMonthCalendar(), 0);
  const std::string text = static_cast<LPCSTR>(grid_.chosenText);
  // Only year and month are compared, because the first day shown depends on which day the week
  // starts with.
  EXPECT_EQ(text.substr(0, 8), "2026-11-") << text;
  EXPECT_EQ(std::string(grid_.QuickGetText(0, 2)), text);
}

TEST(CtlCellsDraw, DateFieldNotYetChosenIsGreyAndChosenIsNot) {
  EnsureApp();
  CUGCTDateTimePicker picker;
  // Returns the lowest sum of red, green and blue in the text area: 0 for pure black, 765 for
  // white. Black text must reach 0 somewhere, and text of a date not yet chosen must not.
  auto darkest = [&](bool notChosen) {
    Board board(140, 20);
    CUGCell cell;
    cell.SetDefaultInfo();
    cell.SetText("2026-12-15");
    cell.SetTextColor(RGB(0, 0, 0));
    cell.SetBackColor(RGB(255, 255, 255));
    cell.SetBorder(0);
    if (notChosen) cell.SetParam(1);
    RECT r{0, 0, 140, 20};
    picker.OnDraw(board.dc(), &r, 0, 0, &cell, 0, 0);
    int best = 255 * 3;
    // Stops short of the button, whose own dark pixels would otherwise count as text.
    for (int x = 0; x < 140 - picker.m_btnWidth - 2; ++x)
      for (int y = 0; y < 20; ++y) {
        const COLORREF c = board.At(x, y);
        best = std::min(best, GetRValue(c) + GetGValue(c) + GetBValue(c));
      }
    return best;
  };
  EXPECT_EQ(darkest(false), 0);
  EXPECT_GT(darkest(true), 0);
  // The product is what counts: 4 by 4 is 16 months, more than the 12 a month calendar control can
  // show, while 3 by 4 is exactly 12.
  EXPECT_EQ(picker.SetMonthCalDimension(4, 4, 0, 0), 1);
  EXPECT_EQ(picker.SetMonthCalDimension(3, 4, 0, 0), 0);
}

TEST(CtlCellsDraw, NamesAndIdentifiers) {
  CUGSpinButtonType spin;
  CUGCTCustomSpin custom;
  CUGCTDateTimePicker date;
  CUGSliderType slider;
  CUGProgressType progress;
  CUGAdvProgressType adv;
  CUGPieChartType pie;
  // The custom spin has the same name and identifier as the plain one, so code that goes by either
  // cannot tell the two apart. Only the first field of each identifier is compared.
  struct Case {
    CUGCellType* type;
    const char* name;
    uint32_t data1;
  } cases[] = {{&spin, "Spin Button", 0x45858899},         {&custom, "Spin Button", 0x45858899},
               {&date, "Date-Time Picker", 0x1667A6A0},    {&slider, "Slider Control", 0x45858892},
               {&progress, "Progress Bar", 0x4585888D},    {&adv, "Advanced Progress Bar", 0x4585887F},
               {&pie, "Pie Chart", 0x4585888B}};
  for (const Case& c : cases) {
    EXPECT_STREQ(c.type->GetName(), c.name);
    EXPECT_EQ(c.type->GetUGID()->Data1, c.data1) << c.name;
  }
  // An offset of 64 is the largest accepted.
  EXPECT_EQ(pie.SetSliceOffset(65), 1);
  EXPECT_EQ(pie.SetSliceOffset(64), 0);
}

// ---- Screenshot -----------------------------------------------------------------------

TEST_F(CtlCellsGrid, ControlCellsInAGrid) {
  auto& spin = Own<CUGSpinButtonType>();
  auto& custom = Own<CUGCTCustomSpin>();
  auto& date = Own<CUGCTDateTimePicker>();
  auto& slider = Own<CUGSliderType>();
  auto& progress = Own<CUGProgressType>();
  auto& adv = Own<CUGAdvProgressType>();
  auto& pie = Own<CUGPieChartType>();
  grid_.SetColWidth(0, 80);
  grid_.SetNumberRows(7);
  grid_.SetRowHeight(5, 26);
  grid_.SetRowHeight(6, 100);
  grid_.SetColWidth(3, 150);
  const char* labels[] = {"spin", "custom spin", "date", "slider", "progress", "sections"};
  CUGCellType* types[] = {&spin, &custom, &date, &slider, &progress, &adv};
  const char* values[] = {"12", "7", "2026-12-15", "65", "", "72"};
  for (LONG row = 0; row < 6; ++row) {
    grid_.QuickSetText(0, row, labels[row]);
    Bind(types[row], 1, row);
    grid_.QuickSetText(1, row, values[row]);
  }
  // The progress cell gets a number in place of the empty text set in the loop.
  grid_.QuickSetNumber(1, 4, 40);
  grid_.QuickSetAlignment(1, 4, UG_ALIGNCENTER | UG_ALIGNVCENTER);
  grid_.QuickSetAlignment(1, 5, UG_ALIGNCENTER | UG_ALIGNVCENTER);
  // Four distinct colours, so that pixels can later be assigned to slices by exact match. The
  // volumes add up to 100, which makes each one its share in percent.
  const COLORREF slices[] = {RGB(230, 60, 60), RGB(60, 90, 220), RGB(40, 170, 70), RGB(240, 180, 30)};
  const char* volumes[] = {"40", "25", "20", "15"};
  for (LONG row = 0; row < 4; ++row) {
    grid_.QuickSetText(2, row, volumes[row]);
    grid_.QuickSetHBackColor(2, row, slices[row]);
  }
  grid_.QuickSetText(2, 6, "pie of the four");
  Bind(&pie, 3, 6);
  grid_.QuickSetText(3, 6, "2\n0\n2\n3\n");
  // The same pie object serves a second cell. The extended type set below makes that cell a swatch
  // of its background colour, so its text does not have to name a block.
  Bind(&pie, 3, 0);
  grid_.QuickSetText(3, 0, "swatch");
  grid_.QuickSetCellTypeEx(3, 0, UGCT_PIE_SWATCH);
  grid_.QuickSetHBackColor(3, 0, RGB(230, 60, 60));
  grid_.RedrawAll();
  platform::test::PumpMessages();

  // Clicking the spin and pressing the date button drive the types through the grid.
  RECT r;
  grid_.GetCellRect(1, 0, &r);
  // Near the right edge and 3 pixels from the top, so inside the upper spin button. GetCellRect
  // answers in the grid window's client coordinates, and an injected click needs screen
  // coordinates.
  POINT p{r.right - 3, r.top + 3};
  grid_.m_CUGGrid->ClientToScreen(&p);
  grid_.notes.clear();
  platform::test::InjectClick(platform::test::Button::Left, p.x, p.y);
  platform::test::PumpMessages();
  bool up = false;
  // Looks through all notes, since a real click may bring other notifications besides this one.
  for (const auto& n : grid_.notes) up = up || (n.code == UGCT_SPINUP && n.col == 1 && n.row == 0);
  EXPECT_TRUE(up);

  const std::string dir = "screenshots/tablekit";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host_.GetSafeHwnd(), dir + "/control_cells.png"));
  // On the screen: the progress cell filled in the highlight colour for 40 of its 100 parts;
  // each slice of the pie as large a share of it as its volume of the four; the swatch in its
  // colour.
  auto cellOnScreen = [&](int col, LONG row) {
    RECT rc;
    grid_.GetCellRect(col, row, &rc);
    CRect cell(rc);
    grid_.m_CUGGrid->ClientToScreen(&cell);
    return cell;
  };
  const CRect progressCell = cellOnScreen(1, 4);
  // Searches one line of pixels 3 below the cell's top, clear of the centred text. The width is
  // taken from the first to the last highlighted pixel. For a cell 110 pixels wide, (110 - 2) * 40
  // / 100 gives 43, with 3 pixels of tolerance.
  int first = -1, last = -1;
  for (int x = progressCell.left; x < progressCell.right; ++x)
    if (platform::test::ReadPixel(x, progressCell.top + 3) == ::GetSysColor(COLOR_HIGHLIGHT))
      last = x, first = first < 0 ? x : first;
  ASSERT_GE(first, 0) << "the progress shows";
  EXPECT_LE(first - progressCell.left, 2);
  EXPECT_NEAR(last - first + 1, (progressCell.Width() - 2) * 40 / 100, 3);
  const CRect pieCell = cellOnScreen(3, 6);
  // Only pixels of exactly a slice's colour count, so background, borders and blended edges stay
  // out of the total. The shares are therefore relative to the coloured area, not to the cell.
  int counts[4] = {}, all = 0;
  for (int y = pieCell.top; y < pieCell.bottom; ++y)
    for (int x = pieCell.left; x < pieCell.right; ++x) {
      const COLORREF c = platform::test::ReadPixel(x, y);
      for (int k = 0; k < 4; ++k)
        if (c == slices[k]) ++counts[k], ++all;
    }
  // Also guards the division below against a pie that was not drawn.
  ASSERT_GT(all, 500) << "the pie";
  const double shares[] = {0.40, 0.25, 0.20, 0.15};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(static_cast<double>(counts[k]) / all, shares[k], 0.03) << volumes[k];
  const CRect swatch = cellOnScreen(3, 0);
  int red = 0;
  for (int y = swatch.top; y < swatch.bottom; ++y)
    for (int x = swatch.left; x < swatch.right; ++x) red += platform::test::ReadPixel(x, y) == RGB(230, 60, 60);
  EXPECT_GT(red, 64) << "the swatch";
}

// ---- Password editor ------------------------------------------------------------------

TEST(PasswordEditText, PlainModeReadsBackAndCutsLongTexts) {
  EnsureApp();
  // The launcher setting is shared by all password editors, so each test chooses its mode
  // explicitly, before creating an editor. Null means the edit window keeps the text itself.
  SetKDefenseLauncherForGrid(nullptr);
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "pw", WS_POPUP, 0, 0, 200, 40, nullptr, nullptr));
  CUGPassWordEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | ES_PASSWORD, CRect(0, 0, 150, 20), &host, 7701));
  edit.SetWindowText("hunter2");
  CString text;
  edit.GetWindowText(text);
  EXPECT_STREQ(text, "hunter2");
  EXPECT_EQ(edit.GetWindowTextLength(), 7);
  // A buffer of one byte has room for the terminator only: the length returned is 0, and the old
  // character must be overwritten.
  char one[1] = {'x'};
  EXPECT_EQ(edit.GetWindowText(one, 1), 0);
  EXPECT_EQ(one[0], 0);
  // Four bytes hold three characters and the terminator, so "hunter2" is cut to "hun".
  char four[4];
  EXPECT_EQ(edit.GetWindowText(four, 4), 3);
  EXPECT_STREQ(four, "hun");
  const std::string longText(120, 'k');
  edit.SetWindowText(longText.c_str());
  edit.GetWindowText(text);
  // Of the 120 characters set, only the first 99 are kept.
  EXPECT_EQ(text.GetLength(), 99);
  EXPECT_EQ(CUGPassWordEdit::MaskText(3), CString("***"));
  edit.DestroyWindow();
  host.DestroyWindow();
}

class CtlPasswordGrid : public CtlCellsGrid {
 protected:
  // The base set-up comes first because the editor is created as a child of the grid's window.
  void SetUp() override {
    CtlCellsGrid::SetUp();
    SetKDefenseLauncherForGrid(nullptr);
    // Ties the editor to the grid whose cells receive the masks.
    editor_.m_ctrl = &grid_;
    ASSERT_TRUE(editor_.Create(WS_CHILD | ES_PASSWORD | ES_AUTOHSCROLL, CRect(0, 0, 10, 10), grid_.m_CUGGrid, 7702));
    grid_.password = &editor_;
    grid_.passwordCol = 1;
    grid_.QuickSetText(0, 0, "user01");
    grid_.QuickSetText(0, 1, "user02");
  }
  void TearDown() override {
    // The editor is a child of the grid's window, so it is closed before the base class destroys
    // that window.
    editor_.DestroyWindow();
    CtlCellsGrid::TearDown();
  }
  // Drives a whole edit: StartEdit brings up the password editor through OnEditStart, the old
  // content is selected and replaced, and Enter accepts. Selecting everything first matters,
  // because the editor opens with the stored password and the new text would otherwise be added to
  // it.
  void Type(LONG row, const char* text) {
    ASSERT_EQ(grid_.StartEdit(1, row, 0), UG_SUCCESS);
    platform::test::PumpMessages();
    editor_.SetSel(0, -1);
    editor_.ReplaceSel(text);
    editor_.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    platform::test::PumpMessages();
  }
  // Every text a cell holds anywhere in the grid's store.
  std::string Dump() {
    std::string all;
    CUGCell cell;
    // Starts at -1 to include the heading row. Cells that GetCell can't deliver are skipped, and
    // null labels or string data count as empty. Text, label and string data are kept apart by
    // separators, so a match can't arise across two fields.
    for (LONG r = -1; r < grid_.GetNumberRows(); ++r)
      for (int c = 0; c < grid_.GetNumberCols(); ++c) {
        if (grid_.GetCell(c, r, &cell) != UG_SUCCESS) continue;
        CString t;
        cell.GetText(&t);
        all += static_cast<LPCSTR>(t);
        all += '|';
        all += cell.GetLabelText() ? cell.GetLabelText() : "";
        all += '|';
        all += cell.GetStrData() ? static_cast<LPCSTR>(cell.GetStrData()) : "";
        all += '\n';
      }
    return all;
  }
  CUGPassWordEdit editor_;
};

TEST_F(CtlPasswordGrid, TypedPasswordStaysOutOfCellsCopiesAndExports) {
  Type(0, "s3cret!");
  // The owner was told the mask, and could read the typed text from the editor.
  ASSERT_EQ(grid_.finished.size(), 1u);
  // One star for each of the seven characters typed; the mask shows the length but nothing else.
  EXPECT_EQ(grid_.finished[0], "*******");
  ASSERT_EQ(grid_.seenPlain.size(), 1u);
  EXPECT_EQ(grid_.seenPlain[0], "s3cret!");
  grid_.EditCancel();
  platform::test::PumpMessages();

  EXPECT_STREQ(grid_.QuickGetText(1, 0), "*******");
  CString secret;
  // The plain text is kept by the editor per column and row, apart from the grid's cells.
  ASSERT_TRUE(editor_.GetCellPassword(1, 0, secret));
  EXPECT_STREQ(secret, "s3cret!");

  // Copy of a block with the password cell.
  grid_.SetMultiSelectMode(1);
  // Columns 0 to 1 and rows 0 to 1, so the password cell lies inside the copied block.
  grid_.SelectRange(0, 0, 1, 1);
  CString copied;
  grid_.CreateSelectedString(copied, 0);
  EXPECT_EQ(std::string(copied).find("s3cret"), std::string::npos);
  // Finding the mask proves that the password cell was part of the copy; an empty copy would pass
  // the check above as well.
  EXPECT_NE(std::string(copied).find("*******"), std::string::npos);
  // Through the clipboard.
  ASSERT_EQ(grid_.CopySelected(), UG_SUCCESS);
  CString clip;
  grid_.CopyFromClipBoard(&clip);
  EXPECT_EQ(std::string(clip).find("s3cret"), std::string::npos);
  // The whole store.
  EXPECT_EQ(Dump().find("s3cret"), std::string::npos);
  // Nothing is left in the hidden editor either.
  char left[64];
  // Calling the base class by name goes past the password editor's own version and reads what the
  // edit window really holds.
  EXPECT_EQ(editor_.CUGMaskedEdit::GetWindowText(left, sizeof left), 0);
}

TEST_F(CtlPasswordGrid, EditingAgainStartsFromTheStoredPasswordAndCancelKeepsIt) {
  Type(1, "abc");
  grid_.EditCancel();
  // If the editor opened with the mask instead, accepting it unchanged would store "***" as the
  // password.
  ASSERT_EQ(grid_.StartEdit(1, 1, 0), UG_SUCCESS);
  CString inEditor;
  editor_.GetWindowText(inEditor);
  EXPECT_STREQ(inEditor, "abc") << "the mask in the cell is replaced by the stored password";
  editor_.SetSel(0, -1);
  editor_.ReplaceSel("zzzzzz");
  // Escape drops the new text, so both the stored password and the length of its mask stay as they
  // were.
  editor_.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  platform::test::PumpMessages();
  CString secret;
  ASSERT_TRUE(editor_.GetCellPassword(1, 1, secret));
  EXPECT_STREQ(secret, "abc");
  EXPECT_STREQ(grid_.QuickGetText(1, 1), "***");
  // Sets the stored password and the cell's mask together: ten characters, ten stars.
  editor_.SetCellPassword(1, 1, "longer-one");
  EXPECT_STREQ(grid_.QuickGetText(1, 1), "**********");
  editor_.ForgetAllPasswords();
  EXPECT_FALSE(editor_.GetCellPassword(1, 1, secret));
}

// A stand-in for the protection library: it keeps each registered edit's text itself.
namespace fakekdf {
// Keyed by window handle and shared by the whole process, so a test has to clear it before use.
std::map<HWND, std::string> texts;
std::vector<std::pair<HWND, HWND>> added;
void AddEdit(HWND edit, HWND parent) { added.emplace_back(edit, parent); }
// An unknown handle gets an empty entry and returns 0. The count is capped at the buffer size, and
// strncpy fills the rest of a larger buffer with zeros.
int GetPassword(HWND edit, char* buffer, int size) {
  const std::string& t = texts[edit];
  std::strncpy(buffer, t.c_str(), static_cast<size_t>(size));
  return static_cast<int>(std::min<size_t>(t.size(), static_cast<size_t>(size)));
}
// Takes exactly length bytes, so the text needs no terminator and a length of 0 clears the entry.
void SetPassword(HWND edit, const char* text, int length) { texts[edit].assign(text, static_cast<size_t>(length)); }
}  // namespace fakekdf

TEST_F(CtlCellsGrid, ProtectedModeRoutesTheTextThroughTheLauncher) {
  widgetbase::CKDefenseLancher launcher;
  launcher.m_pfnAddEditCtrl = &fakekdf::AddEdit;
  launcher.m_pfnGetPassword = &fakekdf::GetPassword;
  launcher.m_pfnSetPassword = &fakekdf::SetPassword;
  fakekdf::texts.clear();
  fakekdf::added.clear();
  // Must come before the editor is created, because the edit registers itself with the library at
  // that point, as the single entry in added shows.
  SetKDefenseLauncherForGrid(&launcher);
  {
    CUGPassWordEdit editor;
    editor.m_ctrl = &grid_;
    ASSERT_TRUE(editor.Create(WS_CHILD | ES_PASSWORD, CRect(0, 0, 10, 10), grid_.m_CUGGrid, 7703));
    ASSERT_EQ(fakekdf::added.size(), 1u);
    EXPECT_EQ(fakekdf::added[0].first, editor.GetSafeHwnd());
    EXPECT_EQ(fakekdf::added[0].second, grid_.m_CUGGrid->GetSafeHwnd());

    editor.SetWindowText("guarded");
    EXPECT_EQ(fakekdf::texts[editor.GetSafeHwnd()], "guarded");
    char window[32];
    // Read through the base class, so this is the window's own text and not the library's.
    EXPECT_EQ(editor.CUGMaskedEdit::GetWindowText(window, sizeof window), 0) << "the window never holds it";
    CString read;
    editor.GetWindowText(read);
    EXPECT_STREQ(read, "guarded");
    EXPECT_EQ(editor.GetWindowTextLength(), 7);

    // An edit in the grid ends with the mask in the cell and the password in the store.
    grid_.password = &editor;
    grid_.passwordCol = 2;
    ASSERT_EQ(grid_.StartEdit(2, 0, 0), UG_SUCCESS);
    // Stands for typing, which in this mode reaches the library and not the window. It is done
    // after StartEdit, because opening the editor loads the cell's stored password over whatever
    // was there.
    fakekdf::texts[editor.GetSafeHwnd()] = "pw-9";
    editor.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    CString cancelled;
    grid_.QuickGetText(2, 0, &cancelled);
    EXPECT_TRUE(cancelled.IsEmpty()) << "a cancelled edit stores nothing";
    EXPECT_FALSE(editor.GetCellPassword(2, 0, cancelled));
    ASSERT_EQ(grid_.StartEdit(2, 0, 0), UG_SUCCESS);
    fakekdf::texts[editor.GetSafeHwnd()] = "pw-9";
    // Tab accepts an edit just as Enter does.
    editor.SendMessage(WM_KEYDOWN, VK_TAB, 0);
    grid_.EditCancel();
    EXPECT_STREQ(grid_.QuickGetText(2, 0), "****");
    CString secret;
    ASSERT_TRUE(editor.GetCellPassword(2, 0, secret));
    EXPECT_STREQ(secret, "pw-9");
    EXPECT_EQ(fakekdf::texts[editor.GetSafeHwnd()], "") << "the library's copy is cleared after the edit";
    // The editor ends with this block, and OnEditStart would otherwise hand the grid a pointer to
    // a destroyed object.
    grid_.password = nullptr;
    editor.DestroyWindow();
  }
  // The launcher is a local variable, so the shared pointer to it is cleared before it goes out of
  // scope. This also puts later editors back into plain mode.
  SetKDefenseLauncherForGrid(nullptr);
}

// A data grid's export reads the mask only.
class ExportGrid : public CBaseGridCtrl {};

TEST(PasswordExport, ExportedCellsHoldTheMask) {
  EnsureApp();
  platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
  SetKDefenseLauncherForGrid(nullptr);
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "export", WS_POPUP | WS_VISIBLE, 0, 0, 300, 120, nullptr,
                            nullptr));
  ExportGrid grid;
  ASSERT_TRUE(grid.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 120), &host, 31));
  grid.SetNumberCols(2);
  grid.SetNumberRows(1);
  CUGPassWordEdit editor;
  editor.m_ctrl = &grid;
  // Works without an edit window: the editor was never created here, yet the password is stored
  // and the mask written to the cell.
  editor.SetCellPassword(1, 0, "topsecret");
  grid.QuickSetText(0, 0, "acct");

  COleSafeArray array;
  // One row by two columns, matching the ranges 0 to 2 and 0 to 1 passed to the export, whose ends
  // are not included.
  DWORD bounds[2] = {1, 2};
  array.Create(VT_VARIANT, 2, bounds);
  grid.MakeExcel_Data(0, 2, 0, 1, array);
  // Row first, then column: this is the password cell, next to the account name.
  LONG at[2] = {0, 1};
  VARIANT v;
  ::VariantInit(&v);
  array.GetElement(at, &v);
  ASSERT_EQ(v.vt, VT_BSTR);
  // A BSTR holds 16-bit characters, so it is compared as char16_t, whatever the size of wchar_t.
  // The text is copied before VariantClear frees it. "topsecret" has nine letters, hence nine
  // stars.
  std::u16string exported(reinterpret_cast<const char16_t*>(v.bstrVal));
  EXPECT_EQ(exported, u"*********");
  ::VariantClear(&v);
  grid.DestroyWindow();
  host.DestroyWindow();
  platform::test::PumpMessages();
}

}  // namespace
