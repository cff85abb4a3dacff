// The common grids on live headless windows: colours and routing of the plain grid, the
// list grid's notifications, columns of the registry grid and of the settings-file grid.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "platform/afxdisp.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/winprofile.h"
#include "symboltable/symboltable.h"
#include "tablekit/commongrids.h"
#include "toolkitex/xtregistry.h"

namespace {

// Dispatches straight to the window procedures, without offering messages to PreTranslateMessage.
// The guard bounds the loop at 9999 handled messages.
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
  // Runs once per process, so every fixture and TempPlace share one application object.
  static CWinApp* app = [] {
    CWinApp* a = AfxGetApp();
    if (!a) a = new CWinApp("tablekit_common_tests");  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return a;
  }();
  return app;
}

// The screen holding the grids: records what they tell it.
class Screen : public CWnd {
 public:
  std::vector<std::string> log;
  // Writes one line per notification: "number wParam,lParam" for clicks, "code text" for a clicked
  // code, "command id" for a command. The code text is copied at once, because the sender's
  // pointer need not outlive the message. Everything still goes on to the base class.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_TIV_ROWCOL_CLICKED || msg == WM_TIV_GRID_DBLCLICK)
      log.push_back(std::to_string(msg) + " " + std::to_string(wParam) + "," + std::to_string(lParam));
    else if (msg == WM_TIV_GRID_CODE_CLICKED)
      log.push_back("code " + std::string(reinterpret_cast<const char*>(lParam)));
    else if (msg == WM_COMMAND)
      log.push_back("command " + std::to_string(LOWORD(wParam)));
    return CWnd::WindowProc(msg, wParam, lParam);
  }
};

// A temp directory with the registry store inside; both removed afterwards.
class TempPlace {
 public:
  // Redirects the registry store and the application's key before any grid is created. As a
  // fixture member it is built before SetUp runs and undone after TearDown, so a grid never sees
  // the original store.
  TempPlace() {
    char dir[] = "/tmp/tablekit_commonXXXXXX";
    // An empty path marks a failed mkdtemp, and the destructor then removes no directory.
    path_ = mkdtemp(dir) ? dir : "";
    const char* old = getenv("PLATFORM_REGISTRY");
    // The value is copied because setenv may invalidate the pointer from getenv. The flag tells an
    // unset variable from one set to an empty string, so the destructor knows whether to restore
    // or to unset it.
    if (old) savedRegistry_ = old, hadRegistry_ = true;
    setenv("PLATFORM_REGISTRY", (path_ + "/registry.ini").c_str(), 1);
    // Remembered widths go to the registry store, not to an INI file in the program folder.
    app_ = EnsureApp();
    // Only the pointer is swapped. The old one is put back by the destructor, and the literal used
    // meanwhile lives as long as the program.
    savedKey_ = app_->m_pszRegistryKey;
    app_->m_pszRegistryKey = "TablekitCommonTests";
  }
  ~TempPlace() {
    app_->m_pszRegistryKey = savedKey_;
    if (hadRegistry_) setenv("PLATFORM_REGISTRY", savedRegistry_.c_str(), 1);
    else unsetenv("PLATFORM_REGISTRY");
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  std::string File(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string savedRegistry_;
  bool hadRegistry_ = false;
  CWinApp* app_ = nullptr;
  LPCSTR savedKey_ = nullptr;
};

class CommonGrids : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    Drain();
    ASSERT_TRUE(screen_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP | WS_VISIBLE, 50, 50, 700, 400,
                                 nullptr, nullptr));
  }
  void TearDown() override {
    // The tests destroy their grids themselves before this point, so the screen normally has no
    // children left here.
    screen_.DestroyWindow();
    Drain();
    CWnd::DeleteTempMap();
  }
  Screen screen_;
  TempPlace temp_;
};

// Reads the colour of the cell as the grid resolves it, not just what was stored in that cell. Row
// -1 is the top heading, which the colour broadcast test uses.
COLORREF Back(CUGCtrl& grid, int col, LONG row) {
  CUGCell cell;
  grid.GetCellIndirect(col, row, &cell);
  return cell.GetBackColor();
}

// ---- CTablekitCtrl ----------------------------------------------------------------------

class CodeGrid : public CTablekitCtrl {
 public:
  // Handed out by GetFullCode only as a non-null answer; the code itself travels in the reference
  // argument.
  CODE_TABLE record{};
  std::vector<std::string> commands;
  // The command that the replaced menu reports as chosen, with 0 for none. menuOwner stays null
  // until a menu is tracked, which is how a test sees that the menu was suppressed.
  UINT menuChoice = 0;
  CWnd* menuOwner = nullptr;
  // The grid calls this while its window is being created, so tests find three columns without
  // setting them.
  void OnSetup() override {
    SetDefRowHeight(20);
    SetNumberCols(3);
  }
  // The code is the text of column 0 in the clicked row, whichever column was clicked. An empty
  // text gives null, and the click test relies on this for a row without a code.
  CODE_TABLE* GetFullCode(int, LONG row, CString& code) override {
    code = QuickGetText(0, row);
    return code.IsEmpty() ? nullptr : &record;
  }
  int IsLClickEvent(int, LONG) override { return 1; }
  // Records commands that reach the grid itself. The menu test expects none here, since they
  // should arrive at the parent.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(std::to_string(LOWORD(wParam)));
    return CTablekitCtrl::OnCommand(wParam, lParam);
  }

 protected:
  BOOL LoadGridMenu(CMenu& menu) override {
    CMenu popup;
    if (!menu.CreateMenu() || !popup.CreatePopupMenu()) return FALSE;
    popup.AppendMenu(MF_STRING, TIV_ID_GRID_SEND_EXCEL, "export");
    // Detach hands the pop-up over to the menu. Without it the local CMenu would destroy the
    // pop-up on return and leave the menu with a dead handle.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), "main");
    return TRUE;
  }
  // Notes the owner and answers at once, where a real menu would wait for the user.
  UINT TrackGridMenu(CMenu*, POINT, CWnd* owner) override {
    menuOwner = owner;
    return menuChoice;
  }
};

TEST_F(CommonGrids, PlainGridRowsTakeWhiteAndTheSecondBandOnly) {
  CodeGrid grid;
  ASSERT_TRUE(grid.Create(&screen_, CRect(0, 0, 300, 200), 601));
  EXPECT_NE(grid.GetStyle() & WS_BORDER, 0u);
  EXPECT_EQ(grid.GetFillLineCount(), 1);
  ASSERT_NE(CTablekitCtrl::m_hGridFont, nullptr);

  const COLORREF second = TIV_AFX_DATA::GetData().clrGridCellBackAlt;
  // With virtual init 1 the rows go white, second band, white; with 0 all stay white. Three rows
  // are needed to see the pattern return to white in row 2.
  struct Case {
    int virtualInit;
    COLORREF row0, row1;
  } cases[] = {{1, RGB(255, 255, 255), second}, {0, RGB(255, 255, 255), RGB(255, 255, 255)}};
  for (const Case& c : cases) {
    // Removes the rows of the previous case, so the colours read below come from rows added under
    // the current setting.
    grid.SetNumberRows(0);
    grid.SetVirtualInit(c.virtualInit);
    grid.AddRow(3);
    ASSERT_EQ(grid.GetNumberRows(), 3);
    EXPECT_EQ(Back(grid, 1, 0), c.row0) << "virtual init " << c.virtualInit;
    EXPECT_EQ(Back(grid, 1, 1), c.row1) << "virtual init " << c.virtualInit;
    EXPECT_EQ(Back(grid, 1, 2), c.row0) << "virtual init " << c.virtualInit;
  }

  // The highlight back colour is left alone when it equals the system highlight colour.
  grid.SetNumberRows(1);
  CUGCell cell;
  grid.GetCellIndirect(0, 0, &cell);
  const COLORREF untouched = cell.GetHBackColor();
  // Normally the system highlight colour is chosen and must leave the cell's default alone. If
  // that default already equals the system colour, the two outcomes would look the same, so RGB(7,
  // 7, 7) is chosen instead and must be applied.
  grid.SetSelectionColor(::GetSysColor(COLOR_HIGHLIGHT) == untouched ? RGB(7, 7, 7) : ::GetSysColor(COLOR_HIGHLIGHT));
  const COLORREF chosen = grid.m_clrSelection;
  grid.AddRow(1);
  grid.GetCellIndirect(0, 1, &cell);
  EXPECT_EQ(cell.GetHBackColor(), chosen == ::GetSysColor(COLOR_HIGHLIGHT) ? untouched : chosen);
  grid.SetSelectionColor(RGB(1, 2, 3));
  grid.AddRow(1);
  // Row 0 came from SetNumberRows and row 1 from the first AddRow, so the row with the new colour
  // is row 2.
  grid.GetCellIndirect(0, 2, &cell);
  EXPECT_EQ(cell.GetHBackColor(), RGB(1, 2, 3));
  grid.DestroyWindow();
}

TEST_F(CommonGrids, PlainGridFillsCellsInFixedColours) {
  CodeGrid grid;
  ASSERT_TRUE(grid.Create(&screen_, CRect(0, 0, 300, 200), 601));
  grid.SetNumberRows(2);
  // Align 1 gives alignment 33, while 0 and 2 give 34. Kind picks the text colour: 0 black, 1 red,
  // 2 blue. The highlighted text takes the same colour, so selecting a cell does not hide its
  // kind.
  struct Case {
    int align, kind;
    COLORREF colour;
    short alignment;
  } cases[] = {{0, 0, RGB(0, 0, 0), 34},
               {1, 0, RGB(0, 0, 0), 33},
               {2, 0, RGB(0, 0, 0), 34},
               {2, 1, RGB(223, 2, 2), 34},
               {2, 2, RGB(0, 0, 206), 34}};
  for (const Case& c : cases) {
    // Every case refills the same cell, so each must replace the colour and alignment left by the
    // one before.
    grid.FillCell(1, 1, "12.5", c.align, c.kind);
    CUGCell cell;
    grid.GetCellIndirect(1, 1, &cell);
    EXPECT_EQ(cell.GetTextColor(), c.colour) << c.align << "/" << c.kind;
    EXPECT_EQ(cell.GetHTextColor(), c.colour) << c.align << "/" << c.kind;
    EXPECT_EQ(cell.GetAlignment(), c.alignment) << c.align << "/" << c.kind;
    EXPECT_STREQ(grid.QuickGetText(1, 1), "12.5");
  }
  grid.SetHokaJan2(RGB(9, 9, 9), 0, 1500, 7, 2, 0);
  const std::string text = grid.QuickGetText(2, 0);
  // Only the start of the second line is checked; the whole text is printed if the fragment is
  // missing.
  EXPECT_NE(text.find("\n0|("), std::string::npos) << text;
  grid.DestroyWindow();
}

TEST_F(CommonGrids, PlainGridSendsTheClickedCodeToItsParentAndRoutesMenuCommandsThere) {
  CodeGrid grid;
  ASSERT_TRUE(grid.Create(&screen_, CRect(0, 0, 300, 200), 601));
  grid.SetNumberRows(3);
  grid.QuickSetText(0, 1, "IF2409");
  grid.SetJongSelectCol(0);
  // The timer message carries no cell, so the current cell set here decides which code is sent.
  grid.GotoCell(0, 1);
  // Sending the tick directly avoids waiting for a real timer after a click.
  grid.SendMessage(WM_TIMER, TIV_TIMER_CLICK_LINK, 0);
  ASSERT_EQ(screen_.log, std::vector<std::string>{"code IF2409"});

  // An empty code sends nothing.
  screen_.log.clear();
  // Row 2 has no text in column 0, so GetFullCode answers null.
  grid.GotoCell(0, 2);
  grid.SendMessage(WM_TIMER, TIV_TIMER_CLICK_LINK, 0);
  EXPECT_TRUE(screen_.log.empty());

  // The menu is suppressed until SetMainMenu(0); then owned by the parent, and export goes there.
  RECT rect{0, 0, 60, 20};
  POINT pt{5, 5};
  grid.menuChoice = TIV_ID_GRID_SEND_EXCEL;
  // The menu already has a choice prepared, so a null owner proves that it was not even tracked.
  grid.OnRClicked(0, 1, 1, &rect, &pt, 0);
  EXPECT_EQ(grid.menuOwner, nullptr);
  grid.SetMainMenu(0);
  grid.OnRClicked(0, 1, 1, &rect, &pt, 0);
  EXPECT_EQ(grid.menuOwner, &screen_);
  // 8152 is the value of TIV_ID_GRID_SEND_EXCEL. The single entry shows that the command was sent
  // once, and the empty list below that the grid did not get it too.
  EXPECT_EQ(screen_.log, std::vector<std::string>{"command 8152"});
  EXPECT_TRUE(grid.commands.empty());
  grid.DestroyWindow();
}

TEST_F(CommonGrids, PlainGridWritesResizedWidthsOnlyForARememberedGrid) {
  CodeGrid grid;
  ASSERT_TRUE(grid.Create(&screen_, CRect(0, 0, 300, 200), 601));
  grid.SetTH_NumberRows(1);
  // The name decides the registry section, so it is set before any width can be stored.
  ASSERT_EQ(grid.SetGridName("plain"), 0);
  int width = 77;
  grid.OnColSized(1, &width);
  CXTRegistryManager reg;
  const CString section = CBaseGridCtrl::HeaderSection("plain");
  // -5 is returned only when the value is missing, so this proves that the first resize wrote
  // nothing. The cast matches the unsigned result of GetProfileInt.
  EXPECT_EQ(reg.GetProfileInt(section, "HeaderSize_1", -5), static_cast<UINT>(-5));
  // From this call on the grid remembers its widths: the same resize as before now stores 77.
  grid.SaveHeaderSize();
  grid.OnColSized(1, &width);
  EXPECT_EQ(reg.GetProfileInt(section, "HeaderSize_1", -5), 77u);
  grid.DestroyWindow();
}

TEST_F(CommonGrids, PlainGridExportsTheTextOfEveryCellAndTheDataGridTheCheckBoxLabel) {
  struct Case {
    const char* name;
    bool plain;
    std::u16string checkBox;
  } cases[] = {{"plain grid", true, u"1"}, {"data grid", false, u"buy"}};
  for (const Case& c : cases) {
    CodeGrid plain;
    CBaseGridCtrl data;
    // Both kinds are driven through the common base class, so the steps are identical and only the
    // overridden export can differ.
    CBaseGridCtrl& grid = c.plain ? static_cast<CBaseGridCtrl&>(plain) : data;
    ASSERT_TRUE(grid.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), &screen_, 612));
    // Set for both, because only CodeGrid chooses a column count of its own.
    grid.SetNumberCols(2);
    grid.SetNumberRows(1);
    grid.QuickSetText(0, 0, "IF2409");
    grid.QuickSetText(1, 0, "1");
    // Text "1" and label "buy" differ on purpose, so the exported value shows which of the two was
    // read for the check box cell.
    grid.QuickSetLabelText(1, 0, "buy");
    grid.QuickSetCellType(1, 0, 2);
    COleSafeArray array;
    // One row by two columns; the array is indexed row first, as the loop below does.
    DWORD bounds[2] = {1, 2};
    array.Create(VT_VARIANT, 2, bounds);
    grid.MakeExcel_Data(0, 2, 0, 1, array);
    const std::u16string expected[] = {u"IF2409", c.checkBox};
    for (LONG col = 0; col < 2; ++col) {
      LONG at[2] = {0, col};
      VARIANT v;
      ::VariantInit(&v);
      // GetElement copies the value, string included, so it has to be cleared in every round.
      array.GetElement(at, &v);
      ASSERT_EQ(v.vt, VT_BSTR) << c.name;
      // A BSTR holds UTF-16 units, so it is read as char16_t to compare with the u"" literals.
      EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(v.bstrVal)), expected[col]) << c.name;
      ::VariantClear(&v);
    }
    grid.DestroyWindow();
  }
}

// ---- CCommonListGrid --------------------------------------------------------------------

TEST_F(CommonGrids, ListGridReportsEveryClickAndDoubleClickToItsOwner) {
  CCommonListGrid list;
  // The final 1 asks for list mode, which brings the list's own pens; the grid at the end of this
  // test is created with 0 and has none.
  ASSERT_TRUE(list.CreateListGrid(&screen_, CRect(0, 0, 300, 200), 602, 1));
  list.SetNumberCols(2);
  list.SetNumberRows(4);
  EXPECT_EQ(list.GetVirtualFill(), 0);
  EXPECT_EQ(list.GetVirtualLine(), 0);
  EXPECT_EQ(list.GetSH_Width(), 0);
  EXPECT_EQ(list.GetTH_Height(), 22);
  EXPECT_EQ(list.GetHideNullPen(), CCommonListGrid::m_NullPen);

  RECT rect{0, 0, 60, 22};
  POINT pt{5, 5};
  // The third argument is 1 for the press and 0 for the release. Both are reported, which gives
  // two click entries before the double click.
  list.OnLClicked(1, 2, 1, &rect, &pt, 0);
  list.OnLClicked(1, 2, 0, &rect, &pt, 0);
  list.OnDClicked(1, 2, &rect, &pt, 0);
  // 1524 is the click message and 1525 the double click, each with column 1 in wParam and row 2 in
  // lParam.
  const std::vector<std::string> expected{"1524 1,2", "1524 1,2", "1525 1,2"};
  for (LONG r = 0; r < 4; ++r) list.QuickSetText(0, r, r % 2 ? "rb2501" : "IF2409");
  list.RedrawAll();
  const std::string dir = "screenshots/tablekit";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(list.GetSafeHwnd(), dir + "/common_list_grid.png"));
  // Checked only after the redraw and the capture, so it also shows that painting the list reports
  // nothing to the owner.
  EXPECT_EQ(screen_.log, expected);

  screen_.log.clear();
  // Switches the double click report off; the same call as above must now leave the log empty.
  list.IsDbClick(0);
  list.OnDClicked(1, 2, &rect, &pt, 0);
  EXPECT_TRUE(screen_.log.empty());

  CUGCell cell;
  // The cell is read, changed and written back, so its other properties survive. GetItemData then
  // finds the parameter of that same cell.
  list.GetCell(0, 3, &cell);
  cell.SetParam(4242);
  list.SetCell(0, 3, &cell);
  EXPECT_EQ(list.GetItemData(0, 3), 4242);
  list.DestroyWindow();

  // Outside list mode no pens of its own.
  CCommonListGrid plain;
  ASSERT_TRUE(plain.CreateListGrid(&screen_, CRect(0, 0, 300, 200), 603, 0));
  EXPECT_EQ(plain.GetHideNullPen(), nullptr);
  EXPECT_EQ(plain.GetHideHighlightPen(), nullptr);
  plain.DestroyWindow();
}

// ---- CTablekitCtrl2 ---------------------------------------------------------------------

class RegistryGrid : public CTablekitCtrl2 {
 public:
  void DefaultHeaderSize(unsigned count) override {
    // The table may exist from an earlier call, so it is released first. Item i gets id i and
    // width 40 + 10 * i, so three items are 40, 50 and 60 wide.
    delete[] m_pDefaultColumns;
    m_pDefaultColumns = new TIV_GRID_COLUMN[count];
    for (unsigned i = 0; i < count; ++i) m_pDefaultColumns[i] = TIV_GRID_COLUMN{static_cast<int>(i), 40 + 10 * static_cast<int>(i)};
  }
};

TEST_F(CommonGrids, RegistryGridStartsFromItsDefaultsAndFollowsTheStoredOrder) {
  const CString section = CBaseGridCtrl::HeaderSection("opt");
  CXTRegistryManager reg;
  {
    // The first grid lives in its own scope, so it is gone before the stored layout is changed and
    // the second grid reads it.
    RegistryGrid grid;
    // Name and item count come first, then the titles, then Create, which builds the columns from
    // them. An item's id is its position in the title list: code 0, price 1, volume 2.
    ASSERT_EQ(grid.OnInitGridCtrl2("opt", 0, 3), 1);
    grid.m_strItemNames = "code|price|volume";
    ASSERT_TRUE(grid.Create(&screen_, CRect(0, 0, 400, 200), 604));
    ASSERT_EQ(grid.GetNumberCols(), 3);
    EXPECT_STREQ(grid.QuickGetText(1, -1), "price");
    EXPECT_EQ(grid.GetColWidth(2), 60);
    // With nothing stored yet, creating the grid writes the default layout. The fallbacks 0 and 9
    // differ from the expected values, so a missing entry would fail the check.
    EXPECT_EQ(reg.GetProfileInt(section, "Header_Count", 0), 3u);
    EXPECT_EQ(reg.GetProfileInt(section, "Index_2", 9), 2u);
    EXPECT_EQ(reg.GetProfileInt(section, "HeaderSize_2", 0), 60u);
    grid.DestroyWindow();
  }
  // The dialog moved "volume" to the front and dropped "code".
  reg.WriteProfileInt(section, "Header_Count", 2);
  // Column 0 now shows item 2 with the width left to the default, and column 1 shows item 1 at 70.
  // Item 0 is named by no entry, so it has no column.
  reg.WriteProfileInt(section, "Index_0", 2);
  reg.WriteProfileInt(section, "HeaderSize_0", -1);
  reg.WriteProfileInt(section, "Index_1", 1);
  reg.WriteProfileInt(section, "HeaderSize_1", 70);
  RegistryGrid grid;
  grid.OnInitGridCtrl2("opt", 0, 3);
  grid.m_strItemNames = "code|price|volume";
  ASSERT_TRUE(grid.Create(&screen_, CRect(0, 0, 400, 200), 605));
  ASSERT_EQ(grid.GetNumberCols(), 2);
  EXPECT_STREQ(grid.QuickGetText(0, -1), "volume");
  EXPECT_EQ(grid.GetColWidth(0), 60);  // -1: the item's default width
  EXPECT_EQ(grid.GetColWidth(1), 70);

  // A width change is written only while the stored item id still matches the column.
  int width = 88;
  grid.OnColSized(1, &width);
  EXPECT_EQ(reg.GetProfileInt(section, "HeaderSize_1", 0), 88u);
  // The store now claims item 0 for column 1 while the grid still shows item 1 there. The resize
  // to 99 is therefore dropped and 88 stays.
  reg.WriteProfileInt(section, "Index_1", 0);
  width = 99;
  grid.OnColSized(1, &width);
  EXPECT_EQ(reg.GetProfileInt(section, "HeaderSize_1", 0), 88u);
  grid.DestroyWindow();
}

// Stands in for the display-setting dialog: moves the last column to the front.
INT_PTR MoveLastToFront(TIV_DSP_SETTING_REQUEST& request) {
  // The array belongs to the caller and is edited in place; its order after IDOK is the answer.
  CPtrArray& columns = *request.columns;
  // An unexpected request is cancelled, so the caller's title checks fail instead of this function
  // indexing an array that is too short.
  if (columns.GetSize() < 2 || request.itemCount != 3) return IDCANCEL;
  // Kept before the removal, because the same pointer goes back in at the front: the count stays
  // the same and no entry is created or freed.
  void* last = columns[columns.GetSize() - 1];
  columns.RemoveAt(columns.GetSize() - 1);
  columns.InsertAt(0, last);
  return IDOK;
}

INT_PTR Cancel(TIV_DSP_SETTING_REQUEST&) { return IDCANCEL; }

TEST_F(CommonGrids, RegistryGridStoresTheOrderChosenInTheDialog) {
  RegistryGrid grid;
  grid.OnInitGridCtrl2("moved", 0, 3);
  grid.m_strItemNames = "code|price|volume";
  ASSERT_TRUE(grid.Create(&screen_, CRect(0, 0, 400, 200), 609));
  const CString section = CBaseGridCtrl::HeaderSection("moved");
  CXTRegistryManager reg;

  // The dialog is set for the whole class, so it is reset to null after its last use and does not
  // leak into other tests.
  CTablekitCtrl2::SetDisplaySettingDialog(&Cancel);
  grid.DisplaySetting();
  // After a cancel both the shown columns and the stored order must be the old ones.
  EXPECT_STREQ(grid.QuickGetText(0, -1), "code");
  EXPECT_EQ(reg.GetProfileInt(section, "Index_0", 9), 0u);

  CTablekitCtrl2::SetDisplaySettingDialog(&MoveLastToFront);
  grid.DisplaySetting();
  CTablekitCtrl2::SetDisplaySettingDialog(nullptr);
  const char* titles[] = {"volume", "code", "price"};
  // Item ids in their new column order: volume is item 2, code 0 and price 1, so the stored ids
  // are 2, 0, 1.
  const UINT items[] = {2, 0, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(grid.QuickGetText(i, -1), titles[i]);
    EXPECT_EQ(reg.GetProfileInt(section, CString("Index_") + char('0' + i), 9), items[i]) << i;
  }
  grid.DestroyWindow();
}

// ---- CBaseDynamicGridCtrl ---------------------------------------------------------------

class FileGrid : public CBaseDynamicGridCtrl {
 public:
  // Ignores the count and fills ten entries, with widths 50 to 59, so item ids up to 9 have a
  // default width. Item 2 gets 52, which the -1 width in the file test falls back on.
  void DefaultHeaderSize(unsigned) override {
    delete[] m_pDefaultItems;
    m_pDefaultItems = new TIV_DYNAMIC_ITEM[10];
    for (int i = 0; i < 10; ++i) m_pDefaultItems[i].nWidth = 50 + i;
  }
};

TEST_F(CommonGrids, SettingsFileGridShowsTheFilesColumnsAndWritesResizedWidths) {
  const std::string file = temp_.File("grid.ini");
  {
    // The inner scope closes the stream, so the file is fully written before the grid reads it.
    std::ofstream out(file);
    // The spaces around bid are deliberate, as the title must come out trimmed. Items 5, 2 and 7
    // differ from their column numbers, so mixing up the two would show in the widths.
    out << "[ItemCount]\nCount=3\n[Items]\nItem0=5\nItemSz0=40\nItemName0=  bid \n"
        << "Item1=2\nItemSz1=-1\nItemName1=ask\nItem2=7\nItemSz2=30\nItemName2=last\n";
  }
  FileGrid grid;
  ASSERT_TRUE(grid.Create(&screen_, CRect(0, 0, 400, 200), 606));
  // Here the window is created first and OnInit then loads the columns, the reverse of the
  // registry grid's order.
  ASSERT_EQ(grid.OnInit("quotes", file.c_str()), 1);
  ASSERT_EQ(grid.GetNumberCols(), 3);
  const char* titles[] = {"bid", "ask", "last"};
  const int widths[] = {40, 52, 30};  // -1: the default table's width of item 2
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(grid.QuickGetText(i, -1), titles[i]);
    EXPECT_EQ(grid.GetColWidth(i), widths[i]);
  }
  char name[64] = {};
  ::GetPrivateProfileString("GridTitle", "Name", "", name, sizeof(name), file.c_str());
  // OnInit also wrote the grid's name into the file, which did not contain it before.
  EXPECT_STREQ(name, "quotes");

  int width = 64;
  grid.OnColSized(1, &width);
  // The key follows the column number, 1, and not the item id 2 shown in that column. It also
  // replaces the -1 that stood for the default width.
  EXPECT_EQ(::GetPrivateProfileInt("Items", "ItemSz1", 0, file.c_str()), 64u);

  // The dialog rewrote the file: the grid rebuilds itself from it.
  ::WritePrivateProfileString("ItemCount", "Count", "1", file.c_str());
  ::WritePrivateProfileString("Items", "ItemName0", "close", file.c_str());
  grid.DisplaySetting();
  // Count alone limits the columns; the entries for items 1 and 2 are still in the file and are
  // ignored.
  ASSERT_EQ(grid.GetNumberCols(), 1);
  EXPECT_STREQ(grid.QuickGetText(0, -1), "close");
  grid.DestroyWindow();
}

TEST_F(CommonGrids, DynamicResizeGivesTheTruncatedPixelsToColumnOne) {
  // Each width is total * value / sum, cut to whole pixels. For 1, 1, 1 and total 101 that is 33
  // each, 99 together, and the 2 left over make column 1 35 wide. A single column simply takes the
  // whole total.
  struct Case {
    std::vector<LONG> values;
    int total;
    std::vector<int> widths;
  } cases[] = {
      {{1, 1, 1}, 100, {33, 34, 33}},
      {{1, 1, 1}, 101, {33, 35, 33}},
      {{1, 2, 3, 4}, 100, {10, 20, 30, 40}},
      {{1, 2}, 100, {33, 66}},  // column 1 is the last one: the remainder is dropped
      {{5}, 50, {50}},
  };
  FileGrid grid;
  ASSERT_TRUE(grid.Create(&screen_, CRect(0, 0, 400, 200), 607));
  for (const Case& c : cases) {
    grid.SetNumberCols(static_cast<int>(c.values.size()));
    // The method takes a non-const pointer, so it gets a copy and the case table stays unchanged.
    std::vector<LONG> values = c.values;
    grid.DynamicResizeColumn(static_cast<int>(values.size()), values.data(), c.total, -1);
    for (size_t j = 0; j < c.widths.size(); ++j)
      EXPECT_EQ(grid.GetColWidth(static_cast<int>(j)), c.widths[j]) << "case total " << c.total << " col " << j;
  }
  grid.DestroyWindow();
}

TEST_F(CommonGrids, SettingsFileGridTakesTheHeadingColourOnColourBroadcast) {
  FileGrid grid;
  ASSERT_TRUE(grid.Create(&screen_, CRect(0, 0, 400, 200), 608));
  grid.SetNumberCols(2);
  // The message value 3 becomes the design area and the heading takes its colour. The later
  // message with 0 must leave the area at 3.
  EXPECT_EQ(grid.SendMessage(WM_TIV_SKIN_CHANGED, 3, 0), 1);
  EXPECT_EQ(grid.m_nDesignArea, 3);
  EXPECT_EQ(Back(grid, 1, -1), TIV_AFX_DATA::GetData().clrGridTitleBack);
  grid.SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);
  EXPECT_EQ(grid.m_nDesignArea, 3);
  grid.DestroyWindow();
}


// ---- The column-setting grids' menu ----------------------------------------------------

// Offers menu 6011 with both pop-ups and records which one is tracked and by whom.
template <class Base>
class MenuGrid : public Base {
 public:
  // The command reported as chosen. The two members below record the last tracked menu; owner
  // stays null as long as the menu is suppressed.
  UINT choice = 0;
  bool trackedSecond = false;
  CWnd* owner = nullptr;

 protected:
  BOOL LoadGridMenu(CMenu& menu) override {
    CMenu first, second;
    if (!menu.CreateMenu() || !first.CreatePopupMenu() || !second.CreatePopupMenu()) return FALSE;
    first.AppendMenu(MF_STRING, TIV_ID_GRID_SEND_EXCEL, "export");
    // Only the second pop-up contains the display setting command, so its presence identifies
    // which pop-up was tracked.
    second.AppendMenu(MF_STRING, TIV_ID_GRID_DISPLAY_SETTING, "items");
    second.AppendMenu(MF_STRING, TIV_ID_GRID_SEND_EXCEL, "export");
    // Detach passes ownership to the menu; otherwise the local pop-ups would be destroyed on
    // return.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(first.Detach()), "main");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(second.Detach()), "extended");
    return TRUE;
  }
  UINT TrackGridMenu(CMenu* popup, POINT, CWnd* by) override {
    // GetMenuState answers 0xFFFFFFFF when the pop-up has no such command.
    trackedSecond = popup->GetMenuState(TIV_ID_GRID_DISPLAY_SETTING, MF_BYCOMMAND) != 0xFFFFFFFF;
    owner = by;
    return choice;
  }
};

// Right-clicks twice, before and after SetMainMenu. The first click must track nothing; the second
// must track the extended pop-up with the screen as owner and send the chosen command there. The
// grid needs at least one row for the click on cell 0, 0, and the log must be empty on entry.
template <class Grid>
void ExpectSecondPopupOwnedByParent(Grid& grid, Screen& screen, int commandsToSelf, const char* name) {
  RECT rect{0, 0, 60, 20};
  POINT pt{5, 5};
  grid.choice = TIV_ID_GRID_DISPLAY_SETTING;
  grid.OnRClicked(0, 0, 1, &rect, &pt, 0);
  EXPECT_EQ(grid.owner, nullptr) << name << ": suppressed until SetMainMenu";
  grid.SetMainMenu(0, commandsToSelf);
  grid.OnRClicked(0, 0, 1, &rect, &pt, 0);
  EXPECT_TRUE(grid.trackedSecond) << name;
  EXPECT_EQ(grid.owner, &screen) << name;
  // 8129 is the value of TIV_ID_GRID_DISPLAY_SETTING, logged once for the second click.
  EXPECT_EQ(screen.log, std::vector<std::string>{"command 8129"}) << name;
  // Leaves an empty log for the next grid, whose check compares the whole log.
  screen.log.clear();
}

TEST_F(CommonGrids, ColumnSettingGridsOfferTheExtendedMenuToTheirParent) {
  MenuGrid<CTablekitCtrl2> registryGrid;
  ASSERT_TRUE(registryGrid.Create(&screen_, CRect(0, 0, 300, 200), 610));
  registryGrid.SetNumberRows(1);
  // Its commands go to the parent even when the layer's flag says "to self".
  ExpectSecondPopupOwnedByParent(registryGrid, screen_, 1, "registry grid");
  // Destroyed before the second grid is created, so the screen hears from one grid at a time.
  registryGrid.DestroyWindow();

  MenuGrid<CBaseDynamicGridCtrl> fileGrid;
  ASSERT_TRUE(fileGrid.Create(&screen_, CRect(0, 0, 300, 200), 611));
  fileGrid.SetNumberRows(1);
  // Its commands follow the layer's flag; owned by the parent either way.
  ExpectSecondPopupOwnedByParent(fileGrid, screen_, 0, "settings-file grid");
  fileGrid.DestroyWindow();
}

}  // namespace
