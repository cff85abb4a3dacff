// The row and column chooser driven through its button on a headless display: size,
// highlight under the mouse, the chosen layout message, cancelling, closing, the remembered
// choice and the sheet-tab scroll button's glyph.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "tablekit/commongrids.h"

namespace {

using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;

// Pumps the queue until it is empty. The guard ends the loop after 9999 handled messages, so a
// window that keeps posting to itself cannot hang the test.
void Drain() {
  MSG m;
  int guard = 0;
  while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && ++guard < 10000) {
    if (m.message == WM_QUIT) continue;
    // Offers the message to the target window and then to each parent, as the MFC message loop
    // does. The first PreTranslateMessage that answers TRUE consumes it, and it is then not
    // dispatched. The walk also ends at a parent without a permanent CWnd.
    if (CWnd* w = CWnd::FromHandlePermanent(m.hwnd)) {
      bool handled = false;
      for (CWnd* p = w; p && !handled; p = CWnd::FromHandlePermanent(::GetParent(p->GetSafeHwnd())))
        handled = p->PreTranslateMessage(&m) != FALSE;
      if (handled) continue;
    }
    ::TranslateMessage(&m);
    ::DispatchMessage(&m);
  }
}

CWinApp* EnsureApp() {
  // The lambda runs on the first call only. It reuses an application object that already exists,
  // and later calls return the same pointer.
  static CWinApp* app = [] {
    CWinApp* a = AfxGetApp();
    if (!a) a = new CWinApp("tablekit_chooser_tests");  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return a;
  }();
  return app;
}

// Receives the chosen layout and the arrow button's commands.
class Receiver : public CWnd {
 public:
  // One entry per layout message in arrival order, wParam first. An empty vector is how the tests
  // see that a chooser closed without a choice.
  std::vector<std::pair<WPARAM, LPARAM>> layouts;
  std::vector<UINT> commands;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == TivRowColMessage()) layouts.emplace_back(wParam, lParam);
    else if (msg == WM_COMMAND) commands.push_back(LOWORD(wParam));
    return CWnd::WindowProc(msg, wParam, lParam);
  }
};

class MenuCountingButton : public CSplitSetDropDownBtn {
 public:
  int menus = 0;

 protected:
  // Counts the request in place of running a menu, which would wait for input that never comes.
  // Returning 0 means that no command was chosen.
  UINT TrackArrowMenu(CMenu*, POINT) override {
    ++menus;
    return 0;
  }
};

class Chooser : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application and the display have to exist before the first window. Draining here also
    // discards messages left over from an earlier test.
    EnsureApp();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    Drain();
    ASSERT_TRUE(frame_.CreateEx(0, AfxRegisterWndClass(0), "board", WS_POPUP | WS_VISIBLE, 40, 40, 500, 300, nullptr,
                                nullptr));
    // The button is a child of frame_, so what it tells its parent lands in the Receiver. The last
    // argument is 0 here; the arrow test creates its own button with 1.
    ASSERT_TRUE(button_.Create(BS_PUSHBUTTON, 4, 4, &frame_, 3300, 0));
    Drain();
  }
  void TearDown() override {
    // The child goes before its parent. The temporary CWnd wrappers are dropped last, when no
    // queued message can ask for them any more.
    button_.DestroyWindow();
    frame_.DestroyWindow();
    Drain();
    CWnd::DeleteTempMap();
  }
  // Sends the command straight to the control, so the result does not depend on the mouse
  // position. It can return null, which is why callers assert on it before use.
  CRowColSelectWnd* Open() {
    button_.SendMessage(WM_COMMAND, 1122, 0);
    Drain();
    return button_.GetChooser();
  }
  // Screen point at the centre of a chooser cell.
  static POINT CellCentre(CRowColSelectWnd* chooser, int col, LONG row) {
    RECT cell{};
    chooser->Grid().GetCellRect(col, row, &cell);
    POINT p{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    // The cell rectangle is relative to the inner grid window, so that window does the conversion
    // and not the chooser around it.
    chooser->Grid().m_CUGGrid->ClientToScreen(&p);
    return p;
  }
  // Moves the pointer and drains, so the grid has handled the move before the caller checks
  // anything.
  void Hover(CRowColSelectWnd* chooser, int col, LONG row) {
    const POINT p = CellCentre(chooser, col, row);
    InjectMouseMove(p.x, p.y);
    Drain();
  }

  Receiver frame_;
  MenuCountingButton button_;
};

TEST_F(Chooser, OpensBelowTheButtonAtTheSizeOfItsSquares) {
  CRowColSelectWnd* chooser = Open();
  ASSERT_NE(chooser, nullptr);
  CRect wnd, main;
  chooser->GetWindowRect(&wnd);
  button_.MainButton().GetWindowRect(&main);
  // The size is 22 pixels per cell: 4 columns give 88 and 5 rows give 110. The fifth row, row 4,
  // is the label row under four rows of squares.
  EXPECT_EQ(wnd.Width(), 88);
  EXPECT_EQ(wnd.Height(), 110);
  EXPECT_EQ(wnd.left, main.left);
  EXPECT_EQ(wnd.top, main.bottom + 1);
  EXPECT_EQ(chooser->Grid().GetNumberRows(), 5);
  EXPECT_EQ(chooser->Grid().GetNumberCols(), 4);
  EXPECT_EQ(chooser->Grid().GetLabel(), CString("(1 x 1) 분할"));  // the current choice 0, 0

  // Opening again replaces the chooser: one per button.
  CRowColSelectWnd* second = Open();
  // Only the new pointer is examined. The first one may belong to a window that is already gone.
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(button_.GetChooser(), second);
}

TEST_F(Chooser, SweepingHighlightsTheBlockAndClickingSendsTheLayout) {
  CRowColSelectWnd* chooser = Open();
  ASSERT_NE(chooser, nullptr);
  Hover(chooser, 2, 1);
  CRowColSelGrid& grid = chooser->Grid();
  EXPECT_EQ(grid.GetSelRow(), 1);
  EXPECT_EQ(grid.GetSelCol(), 2);
  // Indexes start at 0 and the label counts from 1, rows first: row 1, column 2 reads 2 x 3.
  EXPECT_EQ(grid.GetLabel(), CString("(2 x 3) 분할"));
  const COLORREF on = ::GetSysColor(COLOR_HIGHLIGHT);
  // The highlighted block runs from 0,0 to column 2, row 1. The cases take its two opposite
  // corners, the neighbours just right of it and just below it, and the label row, which stays
  // white.
  struct Cell {
    int col;
    LONG row;
    COLORREF back;
  } cells[] = {{0, 0, on}, {2, 1, on}, {3, 1, RGB(255, 255, 255)}, {2, 2, RGB(255, 255, 255)}, {0, 4, RGB(255, 255, 255)}};
  for (const Cell& c : cells) {
    CUGCell cell;
    grid.GetCellIndirect(c.col, c.row, &cell);
    EXPECT_EQ(cell.GetBackColor(), c.back) << c.col << "," << c.row;
  }
  const std::string dir = "screenshots/tablekit";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(chooser->GetSafeHwnd(), dir + "/rowcol_chooser.png"));

  const POINT p = CellCentre(chooser, 2, 1);
  // Press and release are both queued at the same point before the drain, so they arrive as one
  // click on the cell that is already highlighted.
  InjectMouseButton(Button::Left, true, p.x, p.y);
  InjectMouseButton(Button::Left, false, p.x, p.y);
  Drain();
  ASSERT_EQ(frame_.layouts.size(), 1u);
  EXPECT_EQ(frame_.layouts[0], std::make_pair(WPARAM{2}, LPARAM{3}));  // rows, columns
  EXPECT_EQ(button_.GetChooser(), nullptr);  // closed, and the button was told
}

TEST_F(Chooser, TheLabelRowCancelsWithoutALayout) {
  CRowColSelectWnd* chooser = Open();
  ASSERT_NE(chooser, nullptr);
  // A square is highlighted first, so that moving to row 4, the label row, has something to clear.
  Hover(chooser, 1, 1);
  Hover(chooser, 1, 4);
  EXPECT_EQ(chooser->Grid().GetSelRow(), -1);
  EXPECT_EQ(chooser->Grid().GetSelCol(), -1);
  EXPECT_EQ(chooser->Grid().GetLabel(), CString("취소"));
  CUGCell cell;
  chooser->Grid().GetCellIndirect(0, 0, &cell);
  EXPECT_EQ(cell.GetBackColor(), RGB(255, 255, 255));

  // wParam is column 0 and lParam is row 4, a click on the label row delivered without the mouse.
  chooser->SendMessage(WM_TIV_ROWCOL_CLICKED, 0, 4);
  Drain();
  EXPECT_TRUE(frame_.layouts.empty());
  EXPECT_EQ(button_.GetChooser(), nullptr);
}

TEST_F(Chooser, LeavingTheSquaresClearsTheHighlight) {
  CRowColSelectWnd* chooser = Open();
  ASSERT_NE(chooser, nullptr);
  Hover(chooser, 3, 2);
  ASSERT_EQ(chooser->Grid().GetSelRow(), 2);
  // Still inside: a leave notice changes nothing.
  chooser->Grid().SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(chooser->Grid().GetSelRow(), 2);
  CRect wnd;
  chooser->GetWindowRect(&wnd);
  // The pointer has to be really outside before the next leave notice, since the one above was
  // ignored while it was still over a square.
  InjectMouseMove(wnd.right + 40, wnd.bottom + 40);
  chooser->Grid().SendMessage(WM_TIMER, 101, 0);  // the tick asks for the leave notice
  Drain();
  // Sent by hand, so the checks hold whether or not the tick has already brought a leave notice.
  chooser->Grid().SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(chooser->Grid().GetSelRow(), -1);
  EXPECT_EQ(chooser->Grid().GetSelCol(), -1);
  EXPECT_EQ(chooser->Grid().GetLabel(), CString("취소"));
  CUGCell cell;
  chooser->Grid().GetCellIndirect(0, 0, &cell);
  EXPECT_EQ(cell.GetBackColor(), RGB(255, 255, 255));
}

TEST_F(Chooser, EscapeAndLostActivationCloseTheChooser) {
  CRowColSelectWnd* chooser = Open();
  ASSERT_NE(chooser, nullptr);
  // The key message is built by hand and given to PreTranslateMessage directly, so the test needs
  // no keyboard focus.
  MSG escape{chooser->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_TRUE(chooser->PreTranslateMessage(&escape));
  Drain();
  EXPECT_EQ(button_.GetChooser(), nullptr);

  chooser = Open();
  ASSERT_NE(chooser, nullptr);
  chooser->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(button_.GetChooser(), nullptr);  // told at once, the window closes after
  Drain();
  // Neither way of closing may send a layout.
  EXPECT_TRUE(frame_.layouts.empty());
}

TEST_F(Chooser, TheChooserOpensBelowACallersRectangle) {
  // This call opens the chooser by itself, with row 2 and column 1 as the current choice, so Open
  // is not used.
  button_.SetVirtualClickRect(CRect(200, 100, 260, 130), 2, 1);
  Drain();
  CRowColSelectWnd* chooser = button_.GetChooser();
  ASSERT_NE(chooser, nullptr);
  CRect wnd;
  chooser->GetWindowRect(&wnd);
  // Left is 200 - 4 and top is 130 - 1. The frame's own position of 40, 40 is not added, so the
  // rectangle is taken in screen coordinates.
  EXPECT_EQ(wnd.left, 196);
  EXPECT_EQ(wnd.top, 129);
  LONG row = 0;
  int col = 0;
  button_.GetSelectedRowCol(row, col);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(chooser->Grid().GetLabel(), CString("(3 x 2) 분할"));
}

TEST_F(Chooser, TheArrowSendsItsOwnIdWithDirectCommandAndNeverShowsAMenu) {
  MenuCountingButton direct;
  // The id differs from the fixture button's 3300, so the recorded command can only come from this
  // button.
  ASSERT_TRUE(direct.Create(BS_PUSHBUTTON, 3, 3, &frame_, 3301, 1));
  direct.SendMessage(WM_COMMAND, 1123, 0);
  Drain();
  EXPECT_EQ(direct.menus, 0);
  EXPECT_EQ(frame_.commands, std::vector<UINT>{3301});
  direct.DestroyWindow();
}

TEST_F(Chooser, EnablingTouchesBothButtonsAndTheControl) {
  // Both calls answer TRUE. This is not the Win32 result, which tells whether the window was
  // disabled before and would be 0 for an enabled one.
  EXPECT_TRUE(button_.EnableWindow(FALSE));
  EXPECT_FALSE(button_.MainButton().IsWindowEnabled());
  EXPECT_FALSE(button_.ArrowButton().IsWindowEnabled());
  EXPECT_FALSE(button_.IsWindowEnabled());
  EXPECT_TRUE(button_.EnableWindow(TRUE));
  EXPECT_TRUE(button_.ArrowButton().IsWindowEnabled());
  EXPECT_TRUE(button_.IsWindowEnabled());
}

TEST(ChooserSettings, ChoicesAreRememberedPerSection) {
  char dir[] = "/tmp/tablekit_chooserXXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  // The settings file is shared by the whole class, so the old name is kept and put back at the
  // end for other tests.
  const CString saved = CSplitSetDropDownBtn::SettingsFile();
  CSplitSetDropDownBtn::SetSettingsFile(CString(dir) + "/SplitterBasic.cfg");
  CSplitSetDropDownBtn button;
  // Starting from 0 shows that loading an unknown section really writes -1 to both values.
  int row = 0, col = 0;
  button.LoadRowCol("board1", row, col);
  EXPECT_EQ(row, -1);
  EXPECT_EQ(col, -1);
  button.SaveRowCol("board1", 3, 2);
  button.SaveRowCol("board2", 1, 4);
  button.LoadRowCol("board1", row, col);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, 2);
  button.LoadRowCol("board2", row, col);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 4);
  CSplitSetDropDownBtn::SetSettingsFile(saved);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// ---- Sheet-tab scroll button ----

TEST(TabButton, TheGlyphPointsByDirection) {
  EnsureApp();
  struct Case {
    int direction;
    bool apexLeft;
  } cases[] = {{1, true}, {0, false}};
  for (const Case& c : cases) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    // A new memory DC holds only a one-pixel monochrome bitmap, so a 32-bit one is needed before
    // colours can be read back.
    ASSERT_TRUE(bitmap.CreateBitmap(16, 16, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    CUGTabBtn button;
    button.SetDirection(c.direction);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = RECT{0, 0, 16, 16};
    button.DrawItem(&dis);
    const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
    // Centre 8 (+/-1 by direction), rows 6..10.
    const int s = c.direction ? 1 : -1;
    // Direction 1 gives cx 9, apex 7 and bar 6. Direction 0 mirrors this to cx 7, apex 9 and bar
    // 10.
    const int cx = 8 + s;
    EXPECT_EQ(dc.GetPixel(cx, 6), text) << "direction " << c.direction;
    EXPECT_EQ(dc.GetPixel(cx - 2 * s, 8), text) << "direction " << c.direction;   // apex
    // One row above the apex the same column must be empty, which tells a triangle from a filled
    // block.
    EXPECT_NE(dc.GetPixel(cx - 2 * s, 7), text) << "direction " << c.direction;
    EXPECT_EQ(dc.GetPixel(cx - 3 * s, 6), text) << "direction " << c.direction;   // bar
    EXPECT_EQ(dc.GetPixel(cx - 3 * s, 10), text) << "direction " << c.direction;
    EXPECT_EQ(cx - 2 * s < 8, c.apexLeft) << "direction " << c.direction;
    // The bitmap is destroyed before the DC, because locals go in reverse order, so it must be
    // deselected first.
    dc.SelectObject(old);
  }
}

}  // namespace
