// The program layer and the data grid base on a live headless window: band colours with
// rows inserted at the top, the empty area below the last row, the hover cell, delayed
// click-linking, dragging a row's symbol to another grid, the menu and the data helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include <filesystem>

#include "platform/afxole.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/winglobal.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"

namespace {

using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;

// Handles queued messages until none is left, so that posted work has run before a test checks its
// result. WM_QUIT is dropped, so a quit request doesn't end the pumping, and the guard keeps
// windows that go on posting to each other from hanging the test.
void Drain() {
  MSG m;
  int guard = 0;
  while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && ++guard < 10000) {
    if (m.message == WM_QUIT) continue;
    ::TranslateMessage(&m);
    ::DispatchMessage(&m);
  }
}

CWinApp* EnsureApp() {
  // The static initialiser runs once per process, so AfxWinInit isn't repeated for each test. An
  // application object that already exists is reused.
  static CWinApp* app = [] {
    CWinApp* a = AfxGetApp();
    if (!a) a = new CWinApp("tablekit_layer_tests");  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return a;
  }();
  return app;
}

// Stands in for the terminal's main frame: the hover/link switch, the owner screen and the
// click-link records it receives.
class FakeMainFrame : public CWnd {
 public:
  // Any non-zero value means on. Tests set it to 0 to switch off both the hover colour and
  // click-linking.
  LRESULT frameSwitch = 1;
  CWnd* screen = nullptr;
  std::vector<std::string> links;
  const TIV_CLICK_LINK* lastLink = nullptr;
  CWnd* lastScreen = nullptr;
  CODE_TABLE* lastRecord = nullptr;

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_TIV_GET_FRAME_VALUE_E) return frameSwitch;
    if (msg == WM_TIV_GET_OWNER_SCREEN) return reinterpret_cast<LRESULT>(screen);
    if (msg == WM_TIV_START_SYMBOL_LINK) {
      const auto* link = reinterpret_cast<const TIV_CLICK_LINK*>(lParam);
      // Bit 0 must be set in all three flags: 1, 1, 3 gives 1 and passes, while 1, 0, 1 gives 0. A
      // refused link leaves no trace in the fields below.
      if (!(link->bFlags[0] & link->bFlags[1] & link->bFlags[2] & 1)) return 0;
      // The text is copied, as the caller's string may be gone by the time a test looks. The
      // screen and record are kept as bare pointers, since tests compare their identity.
      links.emplace_back(reinterpret_cast<CString*>(wParam)->GetString());
      lastScreen = link->pOwnerScreen;
      lastRecord = link->pCodeTable;
      return 1;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
  }
};

// The screen holding the grids: records what grids tell their parent.
class FakeScreen : public CWnd {
 public:
  std::vector<std::string> log;
  LRESULT resizeMode = 0;
  double ratioX = 1.0, ratioY = 1.0;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_TIV_GET_RESIZE_MODE) return resizeMode;
    if (msg == WM_TIV_GET_RESIZE_RATIO) {
      // Returns before touching the two doubles whose addresses come in wParam and lParam, so a
      // grid that gets 0 must not rely on them.
      if (!resizeMode) return 0;
      *reinterpret_cast<double*>(wParam) = ratioX;
      *reinterpret_cast<double*>(lParam) = ratioY;
      return 1;
    }
    // Notifications are logged and then still passed to CWnd. A command is logged by its low word,
    // the command id, without the notification code.
    if (msg == WM_TIV_GRID_DBLCLICK)
      log.push_back("dblclick " + std::to_string(wParam) + "," + std::to_string(lParam));
    else if (msg == WM_TIV_GRID_CHECKSTATE)
      log.push_back("check " + std::to_string(wParam) + "," + std::to_string(lParam));
    else if (msg == WM_COMMAND)
      log.push_back("command " + std::to_string(LOWORD(wParam)));
    return CWnd::WindowProc(msg, wParam, lParam);
  }
};

// A screen's grid: column 0 holds the code, one instrument record per row.
class SymbolGrid : public CBaseGridCtrl {
 public:
  // Sized once and not resized, so the addresses of its elements stay valid and tests can compare
  // record pointers. SetCode indexes it without a check, so its row must be 0 to 15.
  std::vector<CODE_TABLE> records = std::vector<CODE_TABLE>(16);
  bool failInsert = false;
  std::vector<std::string> log;
  UINT menuChoice = 0;
  bool exportGreyed = false;
  int menusShown = 0;

  // The pixel positions in the tests rest on these sizes: row r covers y from 20r to 20r + 19 in
  // the data area, and column c starts at x = 60c.
  void OnSetup() override {
    SetDefRowHeight(20);
    SetDefColWidth(60);
    SetNumberCols(3);
  }
  // Keeps the cell text and the record of the same row in step. GetFullCode takes the code from
  // the cell and the record by index, so setting just one of them would make the two disagree.
  void SetCode(LONG row, const char* code) {
    QuickSetText(0, row, code);
    CODE_TABLE& t = records[row];
    // Blanks the whole record first, as in fixed-width data, then zeroes the code field so that
    // the copy of at most size - 1 characters ends in a zero.
    std::memset(&t, ' ', sizeof(t));
    std::memset(t.szCode, 0, sizeof(t.szCode));
    std::strncpy(t.szCode, code, sizeof(t.szCode) - 1);
    // Copies nine bytes: the five letters and the four zeros after them.
    std::memcpy(t.szExchangeId, "CFFEX\0\0\0\0", 9);
  }
  // Gives null for a row outside the grid or without a code. The pointer otherwise refers to an
  // element of records, so it lives as long as the grid.
  CODE_TABLE* GetFullCode(int, LONG row, CString& code) override {
    if (row < 0 || row >= GetNumberRows()) return nullptr;
    code = QuickGetText(0, row);
    return code.IsEmpty() ? nullptr : &records[row];
  }
  // With failInsert set, the error comes back before the grid is touched, so the row count can't
  // change.
  int InsertRow(LONG row) override { return failInsert ? UG_ERROR : CBaseGridCtrl::InsertRow(row); }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    log.push_back("command " + std::to_string(LOWORD(wParam)));
    return CBaseGridCtrl::OnCommand(wParam, lParam);
  }
  // Reads the cell through GetCellIndirect, which also fills in what the cell inherits from its
  // column and the grid defaults, so a colour that isn't stored in the cell itself is found too.
  COLORREF Back(int col, LONG row) {
    CUGCell cell;
    GetCellIndirect(col, row, &cell);
    return cell.GetBackColor();
  }

 protected:
  BOOL LoadGridMenu(CMenu& menu) override {
    // Menu 6011's first pop-up as the resources hold it.
    CMenu popup;
    if (!menu.CreateMenu() || !popup.CreatePopupMenu()) return FALSE;
    popup.AppendMenu(MF_STRING, TIV_ID_GRID_SEND_EXCEL, "export");
    popup.AppendMenu(MF_STRING, 40003, "screen command");
    // Detach hands the pop-up's handle to the menu. Without it the local CMenu would destroy the
    // pop-up on return and leave the menu with a dead handle.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), "main");
    return TRUE;
  }
  // Takes the place of the modal pop-up, which would wait for a user. It notes whether the export
  // item was greyed at that moment and returns menuChoice as the picked command.
  UINT TrackGridMenu(CMenu* popup, POINT, CWnd*) override {
    ++menusShown;
    exportGreyed = (popup->GetMenuState(TIV_ID_GRID_SEND_EXCEL, MF_BYCOMMAND) & MF_GRAYED) != 0;
    return menuChoice;
  }
};

// Builds a main frame, a screen and a 300 by 260 grid on that screen for each test, and takes them
// down from the inside out. The windows are real, so painting, timers and injected mouse input go
// through the message queue.
class LayerGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    ASSERT_TRUE(AfxOleInit());
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    // Clears what an earlier test may have left in the queue before new windows exist.
    Drain();
    ASSERT_TRUE(main_.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP | WS_VISIBLE, 0, 0, 900, 500, nullptr,
                               nullptr));
    EnsureApp()->m_pMainWnd = &main_;
    ASSERT_TRUE(screen_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP | WS_VISIBLE, 100, 100, 700, 300,
                                 nullptr, nullptr));
    main_.screen = &screen_;
    ASSERT_TRUE(grid_.Create(&screen_, CRect(0, 0, 300, 260), 501));
    Drain();
  }
  void TearDown() override {
    grid_.DestroyWindow();
    screen_.DestroyWindow();
    // Cleared before main_ is destroyed, so the application object doesn't keep a pointer to a
    // dead window.
    EnsureApp()->m_pMainWnd = nullptr;
    main_.DestroyWindow();
    Drain();
    CWnd::DeleteTempMap();
    CoUninitialize();
  }
  // Sets the row count first, because the codes need existing rows. At most six rows get a code:
  // with 8 rows, rows 6 and 7 stay empty and GetFullCode gives null for them.
  void Fill(SymbolGrid& grid, LONG rows) {
    grid.InitialGrid(rows, -10);
    static const char* codes[] = {"IF2409", "IC2409", "IH2409", "cu2410", "au2412", "rb2501"};
    for (LONG r = 0; r < rows && r < 6; ++r) grid.SetCode(r, codes[r]);
  }

  // Expected colours are read from the shared settings, not written as literals, so the tests
  // still hold if the palette changes.
  const TIV_AFX_DATA& kit_ = TIV_AFX_DATA::GetData();
  FakeMainFrame main_;
  FakeScreen screen_;
  SymbolGrid grid_;
};

TEST_F(LayerGrid, RowsAndTheEmptyAreaFollowTheBands) {
  // With two rows per band, row r takes the second colour when (r / 2) % 2 is 1. Row 3 gives 1 and
  // is second; row 4 gives 0 and is first again.
  grid_.SetFillLineCount(2);
  Fill(grid_, 6);
  const COLORREF first = kit_.clrGridCellBack, second = kit_.clrGridCellBackAlt;
  const COLORREF expected[] = {first, first, second, second, first, first};
  for (LONG r = 0; r < 6; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(grid_.Back(c, r), expected[r]) << "row " << r << " col " << c;

  // The area below row 5 continues strip by strip: rows 6 and 7 second, row 8 first.
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(300, 200, 1, 32, nullptr));
  CBitmap* old = dc.SelectObject(&bitmap);
  // A colour used by none of the expected strips, so a strip that wasn't painted can't pass by
  // chance.
  dc.FillSolidRect(0, 0, 300, 200, RGB(1, 2, 3));
  // Row 6 starts at y = 0 here, so y = 10, 30 and 50 are the middles of the strips for rows 6, 7
  // and 8.
  EXPECT_EQ(grid_.DrawVirtualGridLine(INT_MIN, 0, 6, &dc), 1);
  EXPECT_EQ(dc.GetPixel(5, 10), second);
  EXPECT_EQ(dc.GetPixel(5, 30), second);
  EXPECT_EQ(dc.GetPixel(5, 50), ::GetSysColor(COLOR_WINDOW));
  // A bitmap can't be deleted while it is selected into a device context, so the old one goes back
  // before the locals are destroyed.
  dc.SelectObject(old);

  // The same on screen, through the grid area's painting.
  grid_.RedrawAll();
  // y = 130 is the middle of the strip where row 6 would be; 40 pixels further down lies row 8.
  POINT p{5, 6 * 20 + 10};
  grid_.m_CUGGrid->ClientToScreen(&p);
  EXPECT_EQ(platform::test::ReadPixel(p.x, p.y), second);
  EXPECT_EQ(platform::test::ReadPixel(p.x, p.y + 40), ::GetSysColor(COLOR_WINDOW));
  const std::string dir = "screenshots/tablekit";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(grid_.GetSafeHwnd(), dir + "/layer_bands.png"));

  grid_.SetVirtualLine(0);
  grid_.SetVirtualFill(0);
  // With both the lines and the fill switched off, the return value 0 tells the caller that
  // nothing was drawn.
  EXPECT_EQ(grid_.DrawVirtualGridLine(INT_MIN, 0, 6, &dc), 0);
}

TEST_F(LayerGrid, RowsInsertedAtTheTopKeepTheirBandsAndFailedInsertsDoNotCount) {
  grid_.SetFillLineCount(1);
  Fill(grid_, 2);
  const COLORREF first = kit_.clrGridCellBack, second = kit_.clrGridCellBackAlt;
  ASSERT_EQ(grid_.UpdateInsertRow(), UG_SUCCESS);
  EXPECT_EQ(grid_.Back(0, 0), second);  // the newest entry
  ASSERT_EQ(grid_.UpdateInsertRow(), UG_SUCCESS);
  ASSERT_EQ(grid_.UpdateInsertRow(), UG_SUCCESS);
  EXPECT_EQ(grid_.GetInsertedRowCount(), 3);

  // Two rows from Fill and three good inserts make 5 rows. The refused insert must leave both that
  // total and the inserted count of 3 alone, as the count decides the bands.
  grid_.failInsert = true;
  EXPECT_NE(grid_.UpdateInsertRow(), UG_SUCCESS);
  EXPECT_EQ(grid_.GetInsertedRowCount(), 3);
  EXPECT_EQ(grid_.GetNumberRows(), 5);

  grid_.ResetAutoSelectBar();
  // Counting from the oldest insert keeps each row's colour as newer ones push it down: row 2
  // gives 0 and is second, row 1 gives 1 and is first, row 0 gives 2 and is second. Row 3, the
  // former row 0, is first, so the alternation carries on.
  for (LONG r = 0; r < 3; ++r) EXPECT_EQ(grid_.Back(1, r), (2 - r) % 2 == 0 ? second : first) << "row " << r;

  // Setting up the grid again also restarts the inserted count, otherwise the next rows would
  // begin in a shifted band.
  grid_.InitialGrid(0, -10);
  EXPECT_EQ(grid_.GetInsertedRowCount(), 0);
  EXPECT_EQ(grid_.GetNumberRows(), 0);
}

TEST_F(LayerGrid, OnlyTheCodeColumnShowsTheHoverColour) {
  Fill(grid_, 4);
  POINT pt{10, 10};
  // Taken before any hovering, to check later that leaving the cell restores exactly this colour.
  const COLORREF band = grid_.Back(0, 1);
  grid_.OnMouseMove(0, 1, &pt, 0, 0);  // no code column yet
  EXPECT_EQ(grid_.GetHoverRow(), -1);

  grid_.SetJongSelectCol(0);
  grid_.OnMouseMove(0, 1, &pt, 0, 0);
  EXPECT_EQ(grid_.GetHoverCol(), 0);
  EXPECT_EQ(grid_.GetHoverRow(), 1);
  EXPECT_EQ(grid_.Back(0, 1), kit_.clrGridBack3);

  grid_.OnMouseMove(1, 1, &pt, 0, 0);  // off the code column: the colour goes back
  EXPECT_EQ(grid_.GetHoverRow(), -1);
  EXPECT_EQ(grid_.Back(0, 1), band);

  grid_.OnMouseMove(0, 2, &pt, MK_LBUTTON, 0);  // a button held
  EXPECT_EQ(grid_.GetHoverRow(), -1);
  // The main frame's switch alone must stop the hover colour, even over the code column with no
  // button held.
  main_.frameSwitch = 0;
  grid_.OnMouseMove(0, 2, &pt, 0, 0);
  EXPECT_EQ(grid_.GetHoverRow(), -1);
  EXPECT_EQ(grid_.Back(0, 2), grid_.BandColor(2));
}

TEST_F(LayerGrid, ADelayedClickHandsTheRowsSymbolToTheMainFrame) {
  Fill(grid_, 4);
  grid_.SetJongSelectCol(0);
  ASSERT_EQ(grid_.GetOwnerScreen(), &screen_);
  // The click falls in column 1 while the code is in column 0, so the link must take its symbol
  // from the row and not from the clicked cell.
  grid_.GotoCell(1, 2);
  RECT rect{0, 0, 60, 20};
  POINT pt{30, 10};
  grid_.OnLClicked(1, 2, 1, &rect, &pt, 0);  // button down: nothing yet
  EXPECT_EQ(grid_.m_nClickTimer, 0u);
  grid_.OnLClicked(1, 2, 0, &rect, &pt, 0);
  EXPECT_NE(grid_.m_nClickTimer, 0u);
  // Sends the timer message directly, so the test doesn't wait for the real delay. The handler
  // must also clear m_nClickTimer, or the same click could link twice.
  grid_.SendMessage(WM_TIMER, TIV_TIMER_CLICK_LINK, 0);
  ASSERT_EQ(main_.links, std::vector<std::string>{"IH2409"});
  EXPECT_EQ(main_.lastScreen, &screen_);
  EXPECT_EQ(main_.lastRecord, &grid_.records[2]);
  EXPECT_EQ(grid_.m_nClickTimer, 0u);

  // A click on the box of a check-box cell only toggles it.
  grid_.QuickSetCellType(2, 3, 2);
  // The point (30, 10) is the centre of the 60 by 20 cell, where the box is hit.
  grid_.OnLClicked(2, 3, 0, &rect, &pt, 0);
  EXPECT_EQ(grid_.m_nClickTimer, 0u);

  main_.frameSwitch = 0;  // linking switched off in the main frame
  grid_.OnLClicked(1, 2, 0, &rect, &pt, 0);
  EXPECT_EQ(grid_.m_nClickTimer, 0u);
}

// A drop target reading the symbol drag as other screens do.
class SymbolDrop : public COleDropTarget {
 public:
  std::string code, exchange;
  int contents = -1;
  const CODE_TABLE* record = nullptr;
  DROPEFFECT OnDragEnter(CWnd*, COleDataObject* d, DWORD, CPoint) override { return Answer(d); }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* d, DWORD, CPoint) override { return Answer(d); }
  // Reads the record at the drop itself; while the mouse moves, just the presence of the format is
  // checked. FALSE refuses the drop when the block isn't accepted.
  BOOL OnDrop(CWnd*, COleDataObject* d, DROPEFFECT, CPoint) override {
    TIV_DRAG_BLOCK block{};
    const TIV_DRAG_RECORD* rec = nullptr;
    if (!TivReadDragRecord(d, &block, &rec) || !rec) return FALSE;
    // The length is bounded by the field, so a code that fills it without a closing zero is still
    // read correctly.
    code.assign(rec->szCode, strnlen(rec->szCode, sizeof(rec->szCode)));
    exchange.assign(rec->szExchange, 5);
    contents = rec->nContents;
    record = rec->pCodeTable;
    return TRUE;
  }

 private:
  static DROPEFFECT Answer(COleDataObject* d) {
    return d->IsDataAvailable(TivDragClipFormat()) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
  }
};

TEST_F(LayerGrid, ARowsSymbolIsDraggedToAnotherGrid) {
  Fill(grid_, 4);
  SymbolGrid target;
  ASSERT_TRUE(target.Create(&screen_, CRect(350, 0, 650, 260), 502));
  SymbolDrop drop;
  // Registered on the inner data area, not the outer grid window, because that is the window under
  // the mouse at the drop.
  ASSERT_TRUE(drop.Register(target.m_CUGGrid));
  Drain();

  RECT cell;
  grid_.GetCellRect(0, 1, &cell);
  // The middle of the cell, (30, 30) in the data area. Adding 380 and 40 gives (410, 70), which is
  // 60 pixels into the data area of the second grid, placed 350 further right.
  POINT from{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  grid_.m_CUGGrid->ClientToScreen(&from);
  POINT to{from.x + 380, from.y + 40};
  InjectMouseButton(Button::Left, true, from.x, from.y);
  // A short first move to get past the drag threshold while the mouse is still near the pressed
  // cell.
  InjectMouseMove(from.x + 6, from.y + 2);
  InjectMouseMove((from.x + to.x) / 2, to.y);
  InjectMouseMove(to.x, to.y);
  // The release is injected before Drain, because an OLE drag runs its own message loop until the
  // button goes up.
  InjectMouseButton(Button::Left, false, to.x, to.y);
  Drain();

  EXPECT_EQ(drop.code, "IC2409");
  EXPECT_EQ(drop.exchange, "CFFEX");
  EXPECT_EQ(drop.contents, 1);
  EXPECT_EQ(drop.record, &grid_.records[1]);
  // The registration belongs to the window, so it is withdrawn while that window still exists.
  drop.Revoke();
  target.DestroyWindow();
}

TEST_F(LayerGrid, DragBlocksFromElsewhereAreRefused) {
  TIV_DRAG_RECORD record{};
  // The block carries a pointer to a record pointer, hence this extra variable, which must outlive
  // each read.
  TIV_DRAG_RECORD* recordPtr = &record;
  // The first case is the accepted one. The others each change a single field of it, so a refusal
  // can be traced to that field.
  struct Case {
    DWORD mainWnd;
    DWORD value;
    bool accepted;
  } cases[] = {
      {static_cast<DWORD>(reinterpret_cast<UINT_PTR>(main_.m_hWnd)), 7, true},
      {0x7777u, 7, false},  // no window of this process
      {0, 7, false},
      {static_cast<DWORD>(reinterpret_cast<UINT_PTR>(main_.m_hWnd)), 6, false},
  };
  for (const Case& c : cases) {
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(TIV_DRAG_BLOCK));
    auto* block = static_cast<TIV_DRAG_BLOCK*>(::GlobalLock(h));
    block->hMainWnd = c.mainWnd;
    block->nValue = c.value;
    block->ppRecord = &recordPtr;
    ::GlobalUnlock(h);
    COleDataSource source;
    // The data source takes over the memory handle, so the test must not free it.
    source.CacheGlobalData(TivDragClipFormat(), h);
    COleDataObject data;
    // FALSE leaves the release of the data object to the source, which owns it.
    data.Attach(source.GetDataObject(), FALSE);
    const TIV_DRAG_RECORD* read = nullptr;
    EXPECT_EQ(TivReadDragRecord(&data, nullptr, &read) != FALSE, c.accepted) << std::hex << c.mainWnd;
    EXPECT_EQ(read, c.accepted ? &record : nullptr);
  }
}

TEST_F(LayerGrid, TheMenuAppearsOnlyWhenEnabledAndSendsCommandsWhereAsked) {
  RECT rect{};
  POINT pt{};
  grid_.OnRClicked(0, 0, 1, &rect, &pt, 0);
  EXPECT_EQ(grid_.menusShown, 0);  // suppressed until SetMainMenu(0, ...)

  // The second argument picks the receiver: 1 sends the chosen command to the grid itself, 0, as
  // used further down, to its parent screen.
  grid_.SetMainMenu(0, 1);
  grid_.menuChoice = 7001;
  grid_.OnRClicked(0, 0, 0, &rect, &pt, 0);  // button up opens nothing
  EXPECT_EQ(grid_.menusShown, 0);
  grid_.OnRClicked(0, 0, 1, &rect, &pt, 0);
  EXPECT_EQ(grid_.menusShown, 1);
  EXPECT_TRUE(grid_.exportGreyed);  // no rows
  EXPECT_EQ(grid_.log, std::vector<std::string>{"command 7001"});

  Fill(grid_, 2);
  grid_.SetMainMenu(0, 0);
  grid_.OnRClicked(0, 0, 1, &rect, &pt, 0);
  // With two rows there is something to export, so the item is enabled.
  EXPECT_FALSE(grid_.exportGreyed);
  EXPECT_EQ(screen_.log, std::vector<std::string>{"command 7001"});
}

TEST_F(LayerGrid, ScreensThatScaleTheirControlsScaleRowsAndColumns) {
  // Set before the grid is created, while both ratios are still 1.0, so the widths kept as the
  // unscaled base are the plain 60 pixels.
  screen_.resizeMode = 1;
  SymbolGrid scaled;
  ASSERT_TRUE(scaled.Create(&screen_, CRect(0, 0, 300, 200), 503));
  Fill(scaled, 3);
  ASSERT_EQ(scaled.GetUserColWidths().GetSize(), 3);
  EXPECT_EQ(scaled.GetUserColWidths()[0], 60u);  // unscaled widths at creation
  screen_.ratioX = 1.5;
  screen_.ratioY = 2.0;
  // The move makes the grid ask for the ratios: 60 * 1.5 = 90 for the column and 20 * 2.0 = 40 for
  // the row.
  scaled.MoveWindow(0, 0, 450, 400);
  EXPECT_EQ(scaled.GetColWidth(0), 90);
  EXPECT_EQ(scaled.GetRowHeight(1), 40);
  EXPECT_EQ(scaled.GetCalcColWidth(0, 0), 90);
  // A second argument of 1 applies the ratio to the current width, 90 * 1.5 = 135; with 0 the
  // current width comes back as it is.
  EXPECT_EQ(scaled.GetCalcColWidth(0, 1), 135);
  scaled.DestroyWindow();

  // Without the screen's answer nothing scales.
  EXPECT_EQ(grid_.GetCalcColWidth(0, 1), 60);
}

TEST_F(LayerGrid, DoubleClicksReachTheOwnerOnlyWhenEnabled) {
  Fill(grid_, 2);
  RECT rect{};
  POINT pt{};
  grid_.OnDClicked(1, 1, &rect, &pt, 0);
  grid_.SetEnableDbClick(true);
  grid_.OnDClicked(2, 1, &rect, &pt, 0);
  // The first double click came before enabling and must leave no entry, so the log holds the
  // second one alone, as column then row.
  EXPECT_EQ(screen_.log, std::vector<std::string>{"dblclick 2,1"});
}

TEST_F(LayerGrid, TheHeadingCheckBoxTicksEveryEnabledRow) {
  Fill(grid_, 3);
  for (LONG r = -1; r < 3; ++r) grid_.QuickSetCellType(0, r, 2);
  CUGCell cell;
  grid_.GetCell(0, 2, &cell);
  cell.SetReadOnly(TRUE);
  grid_.SetCell(0, 2, &cell);

  // The heading's value is stored by hand because the notification is called directly, without a
  // real click that would have set it.
  grid_.QuickSetNumber(0, -1, 1);
  EXPECT_EQ(grid_.OnCellTypeNotify(2, 0, -1, UGCT_CHECKBOXSET, 1), 1);
  Drain();
  auto value = [&](LONG r) {
    grid_.GetCellIndirect(0, r, &cell);
    return static_cast<int>(cell.GetNumber());
  };
  EXPECT_EQ(value(0), 1);
  EXPECT_EQ(value(1), 1);
  EXPECT_EQ(value(2), 0);  // read-only
  EXPECT_EQ(value(-1), 1);

  grid_.QuickSetNumber(0, 1, 0);
  grid_.OnCellTypeNotify(2, 0, 1, UGCT_CHECKBOXSET, 0);
  Drain();
  // One unticked row is enough to clear the heading, since it stands for every enabled row being
  // ticked.
  EXPECT_EQ(value(-1), 0);
  // The screen gets one message per notification, not one per row changed by the heading.
  EXPECT_EQ(screen_.log, (std::vector<std::string>{"check 1,1", "check 1,0"}));
}

TEST_F(LayerGrid, GroupedRowsAreSelectedAsOneItem) {
  Fill(grid_, 8);
  grid_.m_nRowsPerItem = 2;
  grid_.SetHighlightRow(1);
  grid_.SetMultiSelectMode(UG_MULTISELECT_CELL);
  for (LONG target : {3L, 4L, 6L}) {
    if (grid_.GotoRow(target) != UG_SUCCESS) continue;
    // The row is read back, as the grid may land on a different one than asked for. Its item
    // starts at the even row: 3 gives rows 2 and 3, and 4 gives rows 4 and 5.
    const LONG row = grid_.GetCurrentRow(), first = row - row % 2;
    for (int c = 0; c < 3; ++c) {
      EXPECT_TRUE(grid_.IsSelected(c, first)) << target;
      EXPECT_TRUE(grid_.IsSelected(c, first + 1)) << target;
    }
  }
  EXPECT_EQ(grid_.GotoCol(2), 0);
}

TEST_F(LayerGrid, TheVerticalBarStaysDisabledWhenAlwaysShown) {
  Fill(grid_, 2);
  grid_.SetVS_Width(16);
  grid_.AdjustComponentSizes();
  EXPECT_EQ(grid_.m_GI->m_vScrollRect.right - grid_.m_GI->m_vScrollRect.left, 0);
  grid_.SetShowAlwaysScrollBar(1);
  grid_.AdjustComponentSizes();
  // Two rows fit, so the bar has nothing to scroll: it takes its 16 pixels but must stay disabled.
  // Forty rows of 20 need 800 pixels in a 260-pixel grid, which enables it.
  EXPECT_EQ(grid_.m_GI->m_vScrollRect.right - grid_.m_GI->m_vScrollRect.left, 16);
  EXPECT_FALSE(grid_.m_CUGVScroll->IsWindowEnabled());
  Fill(grid_, 40);
  grid_.AdjustComponentSizes();
  EXPECT_TRUE(grid_.m_CUGVScroll->IsWindowEnabled());
}

TEST_F(LayerGrid, ColumnWidthHelpers) {
  // Set directly, so the widths don't depend on the real window size. The shares are hundredths of
  // a percent: 30% of 101 is 30.3, cut to 30, and column 2 takes the remaining 41.
  grid_.m_GI->m_gridRect = RECT{0, 0, 101, 100};
  LONG percents[] = {3000, 3000, 4000};
  grid_.ResizeColumn(3, percents, 2, -1);
  EXPECT_EQ(grid_.GetColWidth(0), 30);
  EXPECT_EQ(grid_.GetColWidth(1), 30);
  EXPECT_EQ(grid_.GetColWidth(2), 41);

  grid_.MakeDefaultColWidth(1);
  ASSERT_EQ(grid_.GetUserColWidths().GetSize(), 3);
  int width = 0;
  grid_.OnColSizing(1, &width);  // sizing starts from 0
  width = 50;
  // The qualified call runs this class's version even where a derived class overrides it.
  grid_.CUGGridSubBase::OnColSized(1, &width);
  EXPECT_EQ(grid_.GetUserColWidths()[1], 1u);

  // The unscaled widths follow inserted and deleted columns.
  Fill(grid_, 2);
  grid_.SetColWidth(2, 44);
  grid_.MakeDefaultColWidth(1);
  // A default unlike the existing widths, so new columns can be told from old ones.
  grid_.SetDefColWidth(55);
  ASSERT_EQ(grid_.AppendCol(), UG_SUCCESS);
  ASSERT_EQ(grid_.InsertCol(1), UG_SUCCESS);
  ASSERT_EQ(grid_.DeleteCol(0), UG_SUCCESS);
  // With a and b for the first two widths, the list goes from a, b, 44 to a, b, 44, 55 on
  // appending, to a, 55, b, 44, 55 on inserting, and to 55, b, 44, 55 on deleting. Being a
  // reference, it also shows that the refused deletion below changes nothing.
  const CUIntArray& widths = grid_.GetUserColWidths();
  ASSERT_EQ(widths.GetSize(), 4);
  EXPECT_EQ(widths[0], 55u);
  EXPECT_EQ(widths[2], 44u);
  EXPECT_EQ(widths[3], 55u);
  EXPECT_EQ(grid_.DeleteCol(9), UG_ERROR);
  EXPECT_EQ(widths.GetSize(), 4);

  grid_.m_arrSavedHeaderSizes.Add(70);
  grid_.m_arrSavedHeaderSizes.Add(80);
  grid_.m_arrSavedHeaderSizes.Add(90);
  EXPECT_EQ(grid_.GetSavedHeaderSize(2), 90);
  // Three sizes are saved, so index 5 is out of range and gets the fallback of 20.
  EXPECT_EQ(grid_.GetSavedHeaderSize(5), 20);
}

TEST_F(LayerGrid, TextDumpHasTitleHeadingAndDashLines) {
  grid_.SetNumberCols(2);
  grid_.QuickSetText(0, -1, "Code");
  grid_.QuickSetText(1, -1, "Qty");
  grid_.InitialGrid(2, -10);
  grid_.QuickSetText(0, 0, "IF2409");
  grid_.QuickSetText(1, 0, "3");
  grid_.QuickSetText(0, 1, "cu2410");
  grid_.QuickSetText(1, 1, "12");
  grid_.QuickSetAlignment(0, 0, 33);
  const std::string dump = grid_.GetAllDataString("Fills").GetString();
  // Each line is 8 + 5 = 13 characters wide. Row 0 is the code plus two spaces, then the 3 after
  // four spaces, which makes the six spaces between them.
  const std::string heading = "Code      Qty";   // left-justified in 8, right in 5
  const std::string dashes(heading.size(), '-');
  // Row 1 keeps the default alignment, so its code is right-justified.
  EXPECT_EQ(dump, "\r\n<< Fills >>\r\n" + dashes + "\r\n" + heading + "\r\n" + dashes +
                      "\r\nIF2409      3\r\n  cu2410   12\r\n" + dashes + "\r\n");
}

TEST(LayerHelpers, ChangeTextsAndFlags) {
  // The last argument is the number of decimals, so 500 with 2... places isn't assumed: here 1
  // yields 5.00, and 500 / 20000 gives 2.50 percent.
  EXPECT_STREQ(CBaseGridCtrl::DebiPercent(20000, 0, 500, 1), "5.00 ( 2.50)");
  EXPECT_STREQ(CBaseGridCtrl::DebiPercent(1000, 0, -150, 0), "150 (15.00)");
  // A base of 0 gives 0.00 percent instead of a division by zero.
  EXPECT_STREQ(CBaseGridCtrl::DebiPercent(0, 0, 1234, 0), "1,234 ( 0.00)");
  struct {
    // A non-zero sign decides alone: -1 gives 2 although 9 is above 1. With sign 0 the values are
    // compared, so 5 against 7 gives 2 and equal values give 0.
    int sign, current, previous, flag;
  } flags[] = {{0, 5, 7, 2}, {3, 0, 0, 1}, {0, 7, 7, 0}, {-1, 9, 1, 2}};
  for (const auto& f : flags) EXPECT_EQ(CBaseGridCtrl::DebiFlag(f.sign, f.current, f.previous), f.flag);
  EXPECT_EQ(CBaseGridCtrl::GetDigitPlace('5'), 2);
  EXPECT_EQ(CBaseGridCtrl::GetDigitPlace('1'), 0);
}

TEST(LayerHelpers, CodeListsAndComboItems) {
  // Pads a code to the fixed 31-character field in which the lists are cut up.
  auto field = [](const char* code) {
    std::string f(code);
    f.resize(31, ' ');
    return f;
  };
  const std::string registered = field("IF2409") + field("cu2410") + field("au2412");
  const std::string wanted = field("CU2410") + field("rb2501") + "short tail";
  CString remaining, added;
  // CU2410 matches cu2410 regardless of case, so it leaves the remaining list and isn't added.
  // rb2501 is new and goes to added, and the tail shorter than a full field is ignored.
  EXPECT_EQ(CUGGridSubBase::GetFilterAutoSiseJongmokList(registered.c_str(), wanted.c_str(), remaining, added), 1);
  EXPECT_EQ(std::string(remaining.GetString()), field("IF2409") + field("au2412"));
  EXPECT_EQ(std::string(added.GetString()), field("rb2501"));

  CStringList list;
  // An item counts once its line end is found, so "three" without one is left out.
  CUGGridSubBase::AddGridCtrlComboBox(&list, "one\ntwo\nthree");
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_STREQ(list.GetHead(), "one");
  EXPECT_STREQ(list.GetTail(), "two");
}

TEST_F(LayerGrid, PriceLevelTextAndExportSigns) {
  Fill(grid_, 2);
  grid_.SetHokaJan2(RGB(255, 0, 0), 2, 123456, 7, 1, 0);
  // Each line is a colour number, a bar and the text. 123456 with two decimals becomes 1,234.56,
  // and the 7 goes in brackets on its own line in the steady colour.
  const std::string expected = std::to_string(RGB(255, 0, 0)) + "|1,234.56\n" +
                               std::to_string(kit_.clrTextSteady) + "|(7)\n";
  EXPECT_EQ(std::string(grid_.QuickGetText(1, 0)), expected);

  grid_.SetSendExcelSignalColbyColor(2);
  grid_.QuickSetText(2, 0, "12");
  grid_.QuickSetTextColor(2, 0, RGB(0, 0, 255));
  grid_.QuickSetText(2, 1, "0");
  grid_.QuickSetTextColor(2, 1, RGB(0, 0, 255));
  EXPECT_STREQ(grid_.GetSignalSendExcelByColor(2, 0), "-");
  // A zero gets no sign even in the colour that marks a minus for the 12 above.
  EXPECT_STREQ(grid_.GetSignalSendExcelByColor(2, 1), "");
  EXPECT_STREQ(grid_.GetSignalSendExcelByColor(1, 0), "");  // not a signal column
}

}  // namespace

// Joined cells paint as one: no column line inside them after a whole or a partial paint,
// and with their start column scrolled out of view the rest shows the region's right piece
// (the start cell's text stays out of view with it).
TEST_F(LayerGrid, JoinedCellsPaintAsOneWhereverTheViewStarts) {
  Fill(grid_, 4);
  // Ten columns of 60 are wider than the 300-pixel grid, so the view can be scrolled to column 2
  // later.
  grid_.SetNumberCols(10);
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0);
  // The covered cells are green and the start cell red, so a covered cell painting itself would
  // show up in the checks.
  for (int c = 1; c <= 3; ++c) {
    grid_.QuickSetText(c, 2, "");
    grid_.QuickSetBackColor(c, 2, c == 1 ? red : green);
  }
  ASSERT_EQ(grid_.JoinCells(1, 2, 3, 2), UG_SUCCESS);
  grid_.QuickSetText(1, 2, "WWWW");
  grid_.QuickSetAlignment(1, 2, UG_ALIGNLEFT | UG_ALIGNVCENTER);
  const auto pixel = [&](int x, int y) {
    POINT p{x, y};
    grid_.m_CUGGrid->ClientToScreen(&p);
    return platform::test::ReadPixel(p.x, p.y);
  };
  // Dark pixels (text) in a strip of row 2.
  const auto text = [&](int x1, int x2) {
    int n = 0;
    for (int x = x1; x < x2; ++x)
      for (int y = 42; y < 58; ++y) n += GetRValue(pixel(x, y)) < 100;
    return n;
  };
  grid_.RedrawAll();
  Drain();
  // The joined region spans x from 60 to 239, and 119 and 179 are the last pixels of its first two
  // columns, where column lines would run. y = 55 is near the bottom of row 2.
  EXPECT_EQ(pixel(119, 55), red);
  EXPECT_EQ(pixel(179, 55), red);
  EXPECT_NE(pixel(239, 55), red) << "the region's own right line";
  EXPECT_GT(text(60, 90), 0);

  // Covers just the middle column of the region, so the paint starts and ends inside the joined
  // cells.
  RECT second{120, 40, 180, 60};
  grid_.m_CUGGrid->InvalidateRect(&second, FALSE);
  grid_.m_CUGGrid->UpdateWindow();
  Drain();
  EXPECT_EQ(pixel(119, 55), red);
  EXPECT_EQ(pixel(179, 55), red);

  grid_.SetLeftCol(2);
  grid_.RedrawAll();
  Drain();
  // Stops here if the view didn't scroll, since the positions below assume column 2 at x = 0.
  ASSERT_EQ(grid_.GetLeftCol(), 2);
  RECT r;
  grid_.GetCellRect(3, 2, &r);
  // Column 1 lies 60 pixels left of the view, and the region is 180 wide, so it ends at 120.
  // Column 2 now ends at x = 59.
  EXPECT_EQ(r.left, -60);
  EXPECT_EQ(r.right, 120);
  EXPECT_EQ(pixel(59, 55), red);
  EXPECT_EQ(text(0, 30), 0) << "the start cell's text is out of view";
}
