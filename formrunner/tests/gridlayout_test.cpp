// Column layouts of user-screen grids in the working folder's layout file: a saved layout's
// columns, order and widths at set-up, the widths written back when a sized grid closes,
// nothing for the builder's preview or for widths nobody changed.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "formparts/grid.h"
#include "formrunner/grid.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/testing/faults.h"
#include "screentest.h"

namespace gridlayout_test {

using screentest::AllEvents;
using screentest::CFormWriter;
using screentest::ScreenTest;

// What a test does in the display-settings dialog once it shows; the dialogs seen.
std::function<void(CScriptGridDSPSettingDlgEX&)> g_driver;
// Counts the timer ticks that found an open dialog. The tests compare it with the dialogs they
// expect, so each test sets it to 0 before its first one.
int g_dialogs = 0;

// A timer callback, because the script call that opens the dialog does not return until the dialog
// closes. The dialog's own message loop dispatches the timer, so this code runs while the test
// waits in SendMessage.
void CALLBACK DriveDialog(HWND, UINT, UINT_PTR, DWORD) {
  CScriptGridDSPSettingDlgEX* found = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM lParam) -> BOOL {
        // FromHandlePermanent gives null for a window that has no lasting CWnd object, and
        // dynamic_cast passes the null on, so foreign windows of the thread are simply skipped.
        auto* dialog = dynamic_cast<CScriptGridDSPSettingDlgEX*>(CWnd::FromHandlePermanent(hwnd));
        // TRUE goes on to the next window. A dialog that is not visible yet is left for a later
        // tick.
        if (dialog == nullptr || !::IsWindowVisible(hwnd)) return TRUE;
        *reinterpret_cast<CScriptGridDSPSettingDlgEX**>(lParam) = dialog;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  // Without the OK button the dialog is not ready to be driven; the next tick, 20 ms later, tries
  // again.
  if (found == nullptr || found->GetDlgItem(IDOK) == nullptr) return;
  ++g_dialogs;
  if (g_driver) g_driver(*found);
  // EndDialog in the driver clears the modal flag, so ContinueModal is still true when the driver
  // left the dialog open, for instance after an ASSERT returned from it early. Without the cancel
  // the test would hang in its SendMessage.
  if (found->ContinueModal()) found->EndDialog(IDCANCEL);  // a driver that did not end it
}

// Sends the dialog the notification a button sends its parent. SendMessage is synchronous, so the
// handler has run when this returns; the control must exist, since its handle is read.
void Click(CWnd& dialog, int id) {
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dialog.GetDlgItem(id)->m_hWnd));
}
// The list box itself sees no mouse message here, so the item must be selected with SelectOnly
// first.
void DoubleClick(CWnd& dialog, int id) {
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, LBN_DBLCLK), reinterpret_cast<LPARAM>(dialog.GetDlgItem(id)->m_hWnd));
}
// SetSel works on multiple-selection lists; index -1 with FALSE clears the whole selection, so a
// choice left from an earlier step cannot be acted on too.
void SelectOnly(CListBox& list, int item) {
  list.SetSel(-1, FALSE);
  list.SetSel(item, TRUE);
  list.SetCaretIndex(item);
}
// Ends each item with a bar, so that two items give "Last|Vol|" and an empty list gives "".
std::string Texts(CListBox& list) {
  std::string text;
  for (int i = 0; i < list.GetCount(); ++i) {
    CString item;
    list.GetText(i, item);
    text += std::string(item.GetString()) + "|";
  }
  return text;
}

// Runs each test with its own folder as the working folder. The helpers read and write
// gridCell.xml by its bare name and so depend on that.
class GridLayoutTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Taken before the change below, as the old folder cannot be found afterwards.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(Folder());  // the layout file lives in the working folder
  }
  void TearDown() override {
    // Goes back before the base class cleans up, so that its tear-down runs from the folder its
    // set-up started in.
    std::filesystem::current_path(previous_);
    ScreenTest::TearDown();
  }

  // Takes the first grid among the screen's controls, or null. The pointer is borrowed from the
  // screen, so it is not to be used once the facade is gone.
  static CQVGrid* GridOf(CWrappingScreen& facade) {
    for (CIFControl* control : facade.GetScreenManager()->GetControls())
      if (auto* grid = dynamic_cast<CQVGrid*>(control)) return grid;
    return nullptr;
  }
  // A four-column grid "Quotes" with user sizing, columns 80 wide, headings A to D.
  static void WriteForm(const std::string& folder, const std::string& name) {
    CFormWriter form(CSize(420, 260));
    auto* grid = form.AddAs<formparts::CBaseGrid>("Grid", "Quotes", CRect(10, 10, 390, 200), 5);
    grid->SetTHCount(1);
    grid->SetCol(4);
    grid->SetRow(1);
    // The tests that use this form size columns by hand and expect the widths to be saved.
    grid->SetUseColSize(1);
    for (LONG c = 0; c < 4; ++c) {
      // Left and right edges 80 apart: column 2 runs from 170 to 250.
      grid->GetColumnInfo(static_cast<int>(c))->SetPos(10 + 80 * c, 90 + 80 * c);
      grid->GetCellBase(c, 0)->SetTitle(std::string(1, static_cast<char>('A' + c)).c_str());
    }
    form.Write(folder, name);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // screen is loaded. Earlier content is replaced.
  static void WriteLayoutFile(const std::string& text) { std::ofstream("gridCell.xml") << text; }
  // A missing file reads as an empty string, so a search in it finds nothing.
  static std::string LayoutFile() {
    std::ifstream in("gridCell.xml");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Row -1 is the heading row. Each shown column gives heading, colon, width and a blank, in shown
  // order: "D:50 A:60 B:70 ".
  static std::string Headings(CQVGrid* grid) {
    std::string text;
    for (int c = 0; c < grid->GetNumberCols(); ++c)
      text += std::string(grid->QuickGetText(c, -1)) + ":" + std::to_string(grid->GetColWidth(c)) + " ";
    return text;
  }

  std::filesystem::path previous_;
};

// An element is named after the form and the grid, "layout_Quotes". Its entries stand in shown
// order, Index being the form's column and Size its width, so 3, 0, 1 shows D, A, B and leaves out
// column 2.
TEST_F(GridLayoutTest, ASavedLayoutOfThreeOfFourColumnsIsShownAndItsSizedWidthsAreWrittenBack) {
  WriteForm(Folder(), "layout");
  WriteLayoutFile(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><GridCell>"
      "<Grid Name=\"other_Quotes\"><CellInfo Index=\"1\" Size=\"11\"/></Grid>"
      "<Grid Name=\"layout_Quotes\"><CellInfo Index=\"3\" Size=\"50\"/><CellInfo Index=\"0\" Size=\"60\"/>"
      "<CellInfo Index=\"1\" Size=\"70\"/></Grid></GridCell>");
  {
    // The facade lives in its own block because the widths are written when the grid closes, which
    // has to happen before the file is read below.
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "layout"), 1);
    CQVGrid* control = GridOf(facade);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(Headings(control), "D:50 A:60 B:70 ");
    // The lowest 32-bit value in place of a column number marks a cell that is not shown.
    EXPECT_EQ(control->GridObject()->GetCell(2, 0)->GetCol(), static_cast<LONG>(0x80000000)) << "column 2 is hidden";
    int width = 95;
    // A drag is played in two steps: the new width, then the notice that a column was sized.
    // Column 0 here is the shown one, D.
    control->SetColWidth(0, width);  // the user drags the first column wider
    control->OnColSized(0, &width);
    // Shown column 0 is the form's column 3, and the body keeps its widths by form column.
    EXPECT_EQ(control->GridObject()->GetCellWidth(3), 95) << "a moved column's width lives at its body column";
  }
  const std::string file = LayoutFile();
  EXPECT_NE(file.find("<Grid Name=\"other_Quotes\"><CellInfo Index=\"1\" Size=\"11\"/></Grid>"), std::string::npos)
      << "another screen's grid stays: " << file;
  // Just the dragged column's size changed, 50 to 95; the order 3, 0, 1 is kept and the hidden
  // column 2 gets no entry.
  EXPECT_NE(file.find("<CellInfo Index=\"3\" Size=\"95\"/><CellInfo Index=\"0\" Size=\"60\"/>"
                      "<CellInfo Index=\"1\" Size=\"70\"/>"),
            std::string::npos)
      << file;

  // Loaded again, the grid shows what was written.
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "layout"), 1);
  EXPECT_EQ(Headings(GridOf(facade)), "D:95 A:60 B:70 ");
}

// Three cases in turn: no file and no sizing, a file without this grid, and the preview.
TEST_F(GridLayoutTest, UnsizedWidthsWriteNothingAndTheBuilderPreviewKeepsNoLayout) {
  WriteForm(Folder(), "plain");
  {
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "plain"), 1);
    EXPECT_EQ(Headings(GridOf(facade)), "A:80 B:80 C:80 D:80 ");
  }
  // Closing the grid must not even create the file when no width was changed.
  EXPECT_FALSE(std::filesystem::exists("gridCell.xml")) << "nobody sized a column";

  // A file without the grid's element gets one, in form order, when a sized grid closes.
  WriteLayoutFile("<?xml version=\"1.0\" encoding=\"UTF-8\"?><GridCell/>");
  {
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "plain"), 1);
    int width = 33;
    GridOf(facade)->SetColWidth(2, width);
    // This notice marks the grid as sized; without it the close would write nothing, as in the
    // case above.
    GridOf(facade)->OnColSized(2, &width);
  }
  // All four columns are written, also the three that kept their 80, because the element has to
  // describe the whole layout.
  EXPECT_NE(LayoutFile().find("<Grid Name=\"plain_Quotes\"><CellInfo Index=\"0\" Size=\"80\"/>"
                              "<CellInfo Index=\"1\" Size=\"80\"/><CellInfo Index=\"2\" Size=\"33\"/>"
                              "<CellInfo Index=\"3\" Size=\"80\"/></Grid>"),
            std::string::npos)
      << LayoutFile();

  // The builder's preview neither reads nor writes a layout.
  std::filesystem::create_directories("map/Builder");
  // The form is written as a .qsf file and then renamed, since the preview is loaded from a .tmp
  // file in map/Builder.
  WriteForm("map/Builder", "Preview");
  std::filesystem::rename("map/Builder/Preview.qsf", "map/Builder/Preview.tmp");
  WriteLayoutFile(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><GridCell><Grid Name=\"Preview_Quotes\">"
      "<CellInfo Index=\"1\" Size=\"50\"/></Grid></GridCell>");
  // The saved layout names one column, so reading it would show a single column 50 wide, and
  // writing it would change this text.
  const std::string before = LayoutFile();
  {
    CWrappingScreen facade;
    // The screen is loaded here without the Load helper, so the host is pointed at the facade by
    // hand.
    host_.facade = &facade;
    ASSERT_EQ(facade.LoadScreen(".\\map\\Builder\\Preview.tmp", CRect(0, 0, 0, 0), &parent_, &host_, 100, -1), 1);
    CQVGrid* control = GridOf(facade);
    EXPECT_EQ(control->GetNumberCols(), 4);
    int width = 40;
    // The same notice that makes an ordinary screen write its widths; the preview must ignore it.
    control->OnColSized(0, &width);
  }
  EXPECT_EQ(LayoutFile(), before);
}

// A layout file that is damaged, or a layout that names what the form lacks, leaves the form's
// columns as they are and the file untouched.
TEST_F(GridLayoutTest, ADamagedLayoutShowsTheFormsColumnsAndLeavesTheFile) {
  WriteForm(Folder(), "layout");
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::string grid = "<GridCell><Grid Name=\"layout_Quotes\">";
  // A good entry follows each bad one. A reader that merely skipped the bad entry would show "A:60
  // ", so the test tells refusing the whole layout from dropping one entry.
  const std::string tail = "<CellInfo Index=\"0\" Size=\"60\"/></Grid></GridCell>";
  // The texts fail at different stages: two cannot be parsed, one has the wrong root element, one
  // has no columns, and the rest carry an index that is missing, empty or outside 0 to 3. The last
  // index does not fit in 64 bits.
  const std::string files[] = {
      head + grid + "<CellInfo Index=\"3\" Si",                                          // cut short
      "\xff\xfe<\x01GridCell>",                                                         // not XML
      head + "<Other><Grid Name=\"layout_Quotes\"><CellInfo Index=\"1\" Size=\"50\"/></Grid></Other>",
      head + grid + "</Grid></GridCell>",                                               // no columns
      head + grid + "<CellInfo Size=\"50\"/>" + tail,                                   // no index
      head + grid + "<CellInfo Index=\"\" Size=\"50\"/>" + tail,                        // an empty index
      head + grid + "<CellInfo Index=\"-1\" Size=\"50\"/>" + tail,                      // before the first column
      head + grid + "<CellInfo Index=\"4\" Size=\"50\"/>" + tail,                       // past the last
      head + grid + "<CellInfo Index=\"99999999999999999999\" Size=\"50\"/>" + tail,  // past any number
  };
  for (const std::string& text : files) {
    WriteLayoutFile(text);
    {
      CWrappingScreen facade;
      ASSERT_EQ(Load(facade, "layout"), 1);
      EXPECT_EQ(Headings(GridOf(facade)), "A:80 B:80 C:80 D:80 ") << text;
    }
    // Byte for byte the same, so closing the screen neither repairs nor removes a damaged file.
    EXPECT_EQ(LayoutFile(), text) << "nobody sized a column";
  }
}

// Five columns, two locked, titled Code Name Last Vol Vol, bound to a reply; the compare cell
// in a given column.
void WriteSettingsForm(const std::string& folder, const std::string& name, LONG th, LONG rcvd, LONG compareCol) {
  CFormWriter form(CSize(520, 260));
  auto* grid = form.AddAs<formparts::CBaseGrid>("Grid", "Quotes", CRect(10, 10, 510, 200), 5);
  grid->SetTHCount(th);
  grid->SetCol(5);
  grid->SetRow(1);
  // Columns 0 and 1 stay in front; the dialog does not list them and the tests count them in the
  // result.
  grid->SetLockCol(2);
  grid->SetEditCell(TRUE);
  grid->SetRCVDID(rcvd);
  grid->SetRCVDataIndex(0);
  // The number 7 ties this to the cell given reply id 7 below: that cell's column is the compare
  // item the dialog insists on.
  grid->SetUpdateCol(7);
  const char* const titles[] = {"Code", "Name", "Last", "Vol", "Vol"};
  for (LONG c = 0; c < 5; ++c) {
    grid->GetColumnInfo(static_cast<int>(c))->SetPos(10 + 90 * c, 100 + 90 * c);
    // With two heading rows both carry the same titles, so the number of rows is what differs
    // between the cases.
    for (LONG row = 0; row < th; ++row) grid->GetCellBase(c, row)->SetTitle(titles[c]);
  }
  grid->GetCell(compareCol, 0)->SetRCVDID(7);
  // A WM_TIMER sent to the screen runs this handler and so opens the dialog; the send returns once
  // the dialog has closed.
  form.SetScript("function Screen::OnTimer(n) { Quotes.EditDSPSetting(); }\n", AllEvents());
  form.Write(folder, name);
}

TEST_F(GridLayoutTest, TheDisplaySettingsRebuildTheGridFromTheChosenColumnsAndSaveTheChoiceOnce) {
  WriteSettingsForm(Folder(), "dsp", 1, 1, 2);
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "dsp"), 1);
  CQVGrid* control = GridOf(facade);
  ASSERT_NE(control, nullptr);
  // Without a window the timer belongs to the thread and gets a new id, which is needed to stop
  // it.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, DriveDialog);
  g_dialogs = 0;
  g_driver = [](CScriptGridDSPSettingDlgEX& d) {
    EXPECT_EQ(Texts(d.OfferedList()), "Last|Vol|Vol|") << "the locked columns are not offered";
    EXPECT_EQ(Texts(d.ShownList()), "Last|Vol|Vol|");
    d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(d.GetSafeHwnd(), Screenshot("grid_display_settings_dialog")));
    Click(d, CScriptGridDSPSettingDlg::kDeleteAll);
    Click(d, IDOK);
    // An ASSERT in a lambda leaves just the lambda; DriveDialog then cancels the dialog and the
    // test goes on.
    ASSERT_EQ(Boxes().size(), 1u) << "refused";
    // The box says that the compare item, Last, must be shown. The dialog stays open after the
    // refusal, so the steps below go on in it.
    EXPECT_EQ(Boxes()[0], "자동업데이트 비교항목(Last)은 반드시 표시가 되어야 합니다.");
    SelectOnly(d.OfferedList(), 0);
    DoubleClick(d, CScriptGridDSPSettingDlg::kOfferedList);
    // Item 2 is the second Vol. It is added by the button here, while Last was added by a double
    // click, so both ways are covered.
    SelectOnly(d.OfferedList(), 2);
    Click(d, CScriptGridDSPSettingDlg::kAdd);
    Click(d, CScriptGridDSPSettingDlg::kAdd);
    EXPECT_EQ(Texts(d.ShownList()), "Last|Vol|") << "an item already shown is not added again";
    Click(d, IDOK);
  };
  facade.GetScreenManager()->SendMessage(WM_TIMER, 1);
  EXPECT_EQ(g_dialogs, 1);
  std::string headings;
  for (int c = 0; c < control->GetNumberCols(); ++c) headings += std::string(control->QuickGetText(c, -1)) + " ";
  // A choice is matched to a column by its title, so the second Vol finds column 3 first: two
  // locked columns and two chosen ones make four.
  EXPECT_EQ(headings, "Code Name Last Vol ") << "the second Vol is the first Vol's column";
  EXPECT_EQ(control->GridObject()->GetCell(4, -1)->GetCol(), static_cast<LONG>(0x80000000));

  // Confirmed again, in another order: one element for the grid.
  g_driver = [](CScriptGridDSPSettingDlgEX& d) {
    EXPECT_EQ(Texts(d.ShownList()), "Last|Vol|");
    SelectOnly(d.ShownList(), 0);
    Click(d, CScriptGridDSPSettingDlg::kUp);
    EXPECT_EQ(Texts(d.ShownList()), "Last|Vol|") << "up on the first item";
    Click(d, CScriptGridDSPSettingDlg::kDown);
    // The selection must move with the item. If it stayed on position 0, this second click would
    // swap the two items back.
    Click(d, CScriptGridDSPSettingDlg::kDown);
    EXPECT_EQ(Texts(d.ShownList()), "Vol|Last|") << "down, and down on the last item";
    Click(d, IDOK);
  };
  facade.GetScreenManager()->SendMessage(WM_TIMER, 1);
  ::KillTimer(nullptr, timer);
  g_driver = nullptr;
  // The count was not reset, so this is the first dialog plus the second.
  EXPECT_EQ(g_dialogs, 2);
  EXPECT_EQ(control->GetNumberCols(), 4);
  EXPECT_STREQ(control->QuickGetText(2, -1), "Vol");
  parent_.ShowWindow(SW_SHOWNOACTIVATE);
  const HWND screen = facade.GetScreenManager()->GetSafeHwnd();
  ::RedrawWindow(screen, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(screen, Screenshot("grid_after_display_settings")));
  const std::string file = LayoutFile();
  // First and last match being equal means there are not two elements; it would also hold for
  // none, which the next check rules out.
  EXPECT_EQ(file.find("<Grid Name=\"dsp_Quotes\">"), file.rfind("<Grid Name=\"dsp_Quotes\">")) << file;
  // The locked columns 0 and 1 are saved as well, then the chosen ones in their new order, 3
  // before 2.
  EXPECT_NE(file.find("<Grid Name=\"dsp_Quotes\"><CellInfo Index=\"0\" Size=\"90\"/><CellInfo Index=\"1\" "
                      "Size=\"90\"/><CellInfo Index=\"3\" Size=\"90\"/><CellInfo Index=\"2\" Size=\"90\"/></Grid>"),
            std::string::npos)
      << file;
}

// A choice whose save fails at any write, sync or rename is told in a box, the grid shows it
// all the same and the layout file stays as it was.
TEST_F(GridLayoutTest, AChoiceThatCannotBeSavedIsToldAndTheFileStays) {
  WriteSettingsForm(Folder(), "dsp", 1, 1, 2);
  const std::string before =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><GridCell><Grid Name=\"other_Quotes\"><CellInfo Index=\"1\" "
      "Size=\"11\"/></Grid></GridCell>";
  WriteLayoutFile(before);
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "dsp"), 1);
  CQVGrid* control = GridOf(facade);
  ASSERT_NE(control, nullptr);
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, DriveDialog);
  // Removes the third shown item, the second Vol, and confirms. Once the grid shows that choice
  // the list has two items, so in later runs nothing is selected and the same choice is confirmed
  // again.
  g_driver = [](CScriptGridDSPSettingDlgEX& d) {
    SelectOnly(d.ShownList(), 2);
    Click(d, CScriptGridDSPSettingDlg::kDelete);
    Click(d, IDOK);
  };
  using platform::FileCall;
  using platform::test::Calls;
  // Runs the save again and again, each time failing the next of the chosen file calls with a full
  // disk, until a run meets no failure.
  const long runs = platform::test::ForEachFileFailure(
      Calls(FileCall::kWrite) | Calls(FileCall::kFlush) | Calls(FileCall::kSync) | Calls(FileCall::kRename), ENOSPC,
      [&] {
        Boxes().clear();
        g_dialogs = 0;
        facade.GetScreenManager()->SendMessage(WM_TIMER, 1);
        // The absence of a message box is what counts as saved; the boxes are therefore cleared at
        // the start of each run.
        return Boxes().empty();
      },
      [&](long n, bool saved) {
        EXPECT_FALSE(saved) << "call " << n;
        EXPECT_EQ(Boxes(), std::vector<std::string>{"열 설정을 gridCell.xml에 저장할 수 없습니다."}) << n;
        // Holds for a failed rename too, so the new text must not reach gridCell.xml before that
        // last step.
        EXPECT_EQ(LayoutFile(), before) << "call " << n;
        EXPECT_EQ(control->GetNumberCols(), 4) << "the grid shows the choice";
      },
      [&](bool saved) {
        EXPECT_TRUE(saved);
        EXPECT_NE(LayoutFile().find("<Grid Name=\"dsp_Quotes\">"), std::string::npos);
        // The first good save adds this grid's element and keeps the other screen's.
        EXPECT_NE(LayoutFile().find("other_Quotes"), std::string::npos);
      });
  ::KillTimer(nullptr, timer);
  g_driver = nullptr;
  EXPECT_EQ(runs, 3) << "the write, the sync and the rename";
}

TEST_F(GridLayoutTest, TheDisplaySettingsNeedOneHeadingRowAndAReplyDemandNoLockedCompareItemAndShowAColumnOnce) {
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, DriveDialog);
  // The first two forms must not open the dialog at all. In the third the compare cell is in
  // locked column 0, which is shown anyway, so the dialog opens and makes no demand for it.
  struct Case {
    const char* what;
    LONG th, rcvd;
    int dialogs;
  } const cases[] = {{"two heading rows", 2, 1, 0}, {"no reply", 1, 0, 0}, {"compare cell locked", 1, 1, 1}};
  for (const Case& c : cases) {
    WriteSettingsForm(Folder(), "needs", c.th, c.rcvd, 0);
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "needs"), 1);
    g_dialogs = 0;
    Boxes().clear();
    g_driver = [](CScriptGridDSPSettingDlgEX& d) {
      Click(d, CScriptGridDSPSettingDlg::kDeleteAll);
      Click(d, IDOK);
      // The box asks for at least one item, not for the compare item: an empty choice is still
      // refused.
      EXPECT_EQ(Boxes(), std::vector<std::string>{"항목이 최소 한개 이상은 존재해야 합니다."});
      // Put straight into the list box, past the dialog's own buttons, to show that the title
      // alone picks the column.
      d.ShownList().AddString("Vol");
      Click(d, IDOK);
    };
    facade.GetScreenManager()->SendMessage(WM_TIMER, 1);
    EXPECT_EQ(g_dialogs, c.dialogs) << c.what;
    // Two locked columns plus Vol make 3; the forms that open no dialog keep all 5.
    EXPECT_EQ(GridOf(facade)->GetNumberCols(), c.dialogs == 1 ? 3 : 5) << c.what;
  }
  // Both items titled Vol name the first Vol column: it is shown once.
  WriteSettingsForm(Folder(), "twice", 1, 1, 2);
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "twice"), 1);
  g_dialogs = 0;
  // Confirms the list as offered, "Last|Vol|Vol|", without touching it.
  g_driver = [](CScriptGridDSPSettingDlgEX& d) { Click(d, IDOK); };
  facade.GetScreenManager()->SendMessage(WM_TIMER, 1);
  ::KillTimer(nullptr, timer);
  g_driver = nullptr;
  EXPECT_EQ(g_dialogs, 1);
  CQVGrid* control = GridOf(facade);
  std::string headings;
  for (int c = 0; c < control->GetNumberCols(); ++c) headings += std::string(control->QuickGetText(c, -1)) + " ";
  EXPECT_EQ(headings, "Code Name Last Vol ");
}

}  // namespace gridlayout_test
