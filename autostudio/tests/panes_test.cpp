// The bottom panes of the main frame in the test's process: the output pane's filter, the
// error log's hundred records, and the result pane's tables from the database object's own
// result files and from item lists, with the damaged cases and the rule for the path of a
// result file.
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "app/settings.h"
#include "app/studioapp.h"
#include "app/studioids.h"
#include "autoengine/config.h"
#include "autoengine/editorlink.h"
#include "autoengine/enginetesting.h"
#include "autoengine/objectinfo.h"
#include "autoengine/wrapspotcore.h"
#include "autoshared/messages.h"
#include "autoshared/storage.h"
#include "frame/mainframe.h"
#include "panes/errorlogpane.h"
#include "panes/outputpane.h"
#include "panes/resultpane.h"
#include "platform/afxdb.h"
#include "platform/msxml.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/testing/odbc.h"
#include "support.h"
#include "toolkitpro/xtppropexchange.h"

namespace panes_test {

using autostudio::CMainFrame;
using studio_test::ReadBytes;
using studio_test::StudioTest;
using studio_test::WriteBytes;

// The archive's fields as the framework writes them.
std::string Text(const std::string& s) {
  // The length goes first: one byte below 255 characters, otherwise the marker 0xFF and a 16-bit
  // length. Text("code") is 04 63 6F 64 65, and a text of 300 bytes begins FF 2C 01 on a
  // little-endian machine. The length counts bytes, not characters, which matters for the Chinese
  // names.
  std::string out;
  if (s.size() < 0xFF) {
    out += static_cast<char>(s.size());
  } else {
    out += '\xFF';
    const uint16_t n = static_cast<uint16_t>(s.size());
    out.append(reinterpret_cast<const char*>(&n), 2);
  }
  return out + s;
}
// Copies the four bytes as they lie in memory, so Int32(2) is 02 00 00 00 on a little-endian
// machine. The explicit length of 4 keeps the zero bytes, at which a plain C string would end.
std::string Int32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string Int16(int16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }

// Each test gets a real main frame in its own folder and talks to it as another process would,
// through WM_COPYDATA with a notice code in dwData. The tests then read the panes' controls
// directly. SetUp prepares settings, layout store and files before it creates the frame, and
// TearDown takes them down in reverse.
class PanesTest : public StudioTest {
 protected:
  void SetUp() override {
    StudioTest::SetUp();
    UseStudioResources();
    CopyDeliveredObjectInfo();
    auto& globals = autostudio::Globals();
    // The process id keeps the class name different between test processes running at the same
    // time. The database test later writes this same name into autoengine.ini, so the engine's
    // notices go to this frame and not to another's.
    globals.strEditorClass = ("StudioPanesTest" + std::to_string(getpid())).c_str();
    globals.strProgramFolder = Folder().c_str();
    // TRUE puts the store in loading mode. Having no content, it gives the panes nothing to
    // restore, so the tests start from default widths such as the 100 checked in the error log.
    autostudio::SetLayoutStore(std::make_unique<CXTPPropExchangeXMLNode>(TRUE, nullptr, "Config"));
    WriteBytes(Path("autostudio.ipc"), "[IPC]\r\nParentClass=\r\nParentName=TivTrader\r\n");
    // The frame is made with new and not deleted here: an MFC frame window deletes itself when its
    // window is destroyed, so TearDown calls DestroyWindow and nothing more.
    frame_ = new CMainFrame;
    ASSERT_TRUE(frame_->LoadFrame(autostudio::IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
    frame_->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_SHOWWINDOW);
  }
  void TearDown() override {
    // googletest runs TearDown even after a fatal assertion in SetUp, so the frame may be missing
    // or have no window. Destroying it comes before the layout store is taken away, since the
    // frame was created with that store in place.
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    autostudio::SetLayoutStore(nullptr);
    StudioTest::TearDown();
  }
  LRESULT Send(ULONG_PTR code, const void* data, size_t size) {
    // lpData is a pointer to non-const data, hence the const_cast. SendMessage returns only after
    // the frame has handled the message, so the data may live on the caller's stack.
    COPYDATASTRUCT cds{code, static_cast<DWORD>(size), const_cast<void*>(data)};
    return frame_->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
  }
  void Print(const char* strategy, const char* text) {
    SCRIPT_PRINT_RECORD print{};
    // The builder returns how many bytes of the record are in use, and that number is sent as the
    // size instead of sizeof print. Messages are pumped afterwards so that posted work is done
    // before a test looks at the pane.
    const int n = autoengine::BuildPrintRecord(print, strategy, text, static_cast<int>(std::strlen(text)));
    Send(2003, &print, static_cast<size_t>(n));
    platform::test::PumpMessages();
  }
  static std::vector<std::string> Lines(CListBox& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) {
      CString line;
      list.GetText(i, line);
      out.emplace_back(line.GetString());
    }
    return out;
  }
  static std::vector<std::string> Entries(CComboBox& combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString entry;
      combo.GetLBText(i, entry);
      out.emplace_back(entry.GetString());
    }
    return out;
  }
  // A result file where the database object puts its own.
  std::string ResultPath(const std::string& name) const { return Folder() + "Spot\\" + name + ".qsdb"; }
  // Gives the text of the newest record, or an empty string when there is none, so a failed
  // expectation can print it without a check of its own. It reads the records and not the list
  // box, so the filter has no influence on it.
  std::string LastOutput() {
    const auto& records = frame_->GetOutputPane()->GetRecords();
    return records.empty() ? std::string() : std::string(records.back()->strText.GetString());
  }

  CMainFrame* frame_ = nullptr;
};

// Walks one pane through its whole life: printing, choosing a strategy, going back to all,
// switching off the selection of the last line, and clearing. The steps build on each other, so
// the expected lists contain the texts of earlier steps.
TEST_F(PanesTest, TheOutputFilterShowsOneStrategyAndClearingResetsIt) {
  auto* pane = frame_->GetOutputPane();
  ASSERT_NE(pane, nullptr);
  CComboBox& filter = pane->GetFilter();
  EXPECT_EQ(Entries(filter), (std::vector<std::string>{"全部"}));
  // The bar's states are the pane's: the frame's command updates leave them.
  pane->GetToolBar().SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_TRUE(filter.IsWindowEnabled());
  EXPECT_TRUE(pane->GetToolBar().GetToolBarCtrl().IsButtonChecked(402));
  EXPECT_FALSE(pane->GetToolBar().GetToolBarCtrl().IsButtonChecked(403));
  EXPECT_TRUE(pane->GetToolBar().GetToolBarCtrl().IsButtonEnabled(401));
  Print("Beta", "b1");
  Print("Alpha", "a1");
  Print("Beta", "b2");
  EXPECT_EQ(Entries(filter), (std::vector<std::string>{"全部", "Alpha", "Beta"})) << "sorted after 全部, once each";
  // Three lines have arrived and the filter is on its first entry, so the newest line has index 2.
  EXPECT_EQ(pane->GetList().GetCurSel(), 2) << "the last line is selected";
  // Beta chosen: Alpha's new text adds nothing to the list.
  filter.SetCurSel(2);
  // SetCurSel sends no change notice to the parent, so choosing an entry from code has no effect
  // on the list until ApplyFilter is called.
  pane->ApplyFilter();
  EXPECT_EQ(Lines(pane->GetList()), (std::vector<std::string>{"b1", "b2"}));
  Print("Gamma", "g1");
  Print("Alpha", "a2");
  Print("Beta", "b3");
  EXPECT_EQ(Lines(pane->GetList()), (std::vector<std::string>{"b1", "b2", "b3"}));
  // Gamma is new and gets its entry although its text is filtered out. It sorts behind Beta, so
  // Beta keeps index 2 and the selection checked next still means the same strategy.
  EXPECT_EQ(Entries(filter), (std::vector<std::string>{"全部", "Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(filter.GetCurSel(), 2) << "the chosen entry stays chosen";
  // 全部 again: every text in arrival order.
  filter.SetCurSel(0);
  pane->ApplyFilter();
  // The texts that arrived while Beta was chosen, g1 and a2, appear now in their places. The pane
  // therefore has to keep a record of each text it receives, whether or not the filter lets it
  // into the list.
  EXPECT_EQ(Lines(pane->GetList()), (std::vector<std::string>{"b1", "a1", "b2", "g1", "a2", "b3"}));
  // With 402 off the selection stays.
  pane->GetList().SetCurSel(0);
  pane->SendMessage(WM_COMMAND, 402);
  EXPECT_FALSE(pane->SelectsLast());
  EXPECT_FALSE(pane->GetToolBar().GetToolBarCtrl().IsButtonChecked(402));
  Print("Alpha", "a3");
  EXPECT_EQ(pane->GetList().GetCurSel(), 0);
  // Clearing (401) empties the list and resets the filter.
  filter.SetCurSel(1);
  // Alpha is chosen just before, so that the reset to index 0 checked below is a real change. The
  // strategy names go along with the records, which leaves the first entry as the only one.
  pane->SendMessage(WM_COMMAND, 401);
  EXPECT_EQ(pane->GetList().GetCount(), 0);
  EXPECT_TRUE(pane->GetRecords().empty());
  EXPECT_EQ(Entries(filter), (std::vector<std::string>{"全部"}));
  EXPECT_EQ(filter.GetCurSel(), 0);
}

// The checks hold two things together: the pane's own records, read with GetErrorCount and
// GetError, and the rows of the list control. Row i must belong to record i, because GoToError
// takes such an index.
TEST_F(PanesTest, TheErrorLogKeepsTheLastHundredInTheTablesOrder) {
  auto* pane = frame_->GetErrorLogPane();
  ASSERT_NE(pane, nullptr);
  CListCtrl& list = pane->GetList();
  EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 3);
  EXPECT_EQ(list.GetColumnWidth(1), 100);
  // The line column: empty for 0 and -1.
  struct Case {
    int line;
    const char* shown;
  } cases[] = {{7, "7"}, {0, ""}, {-1, ""}, {1, "1"}};
  for (const Case& c : cases) {
    SCRIPT_MESSAGE_RECORD record{};
    autoengine::BuildMessageRecord(record, "S", "m", kScriptMessageError, c.line, -1);
    Send(2004, &record, sizeof record);
    // The cases add up without clearing, so the newest row is at GetErrorCount() - 1. Column 1
    // holds the line number and column 2 the text.
    EXPECT_EQ(std::string(list.GetItemText(pane->GetErrorCount() - 1, 1).GetString()), c.shown) << c.line;
  }
  pane->SendMessage(WM_COMMAND, 404);
  EXPECT_EQ(pane->GetErrorCount(), 0);
  EXPECT_EQ(list.GetItemCount(), 0);
  // 101 errors: the first goes; lines and table stay in step.
  for (int i = 0; i < 101; ++i) {
    SCRIPT_MESSAGE_RECORD record{};
    const std::string text = "error " + std::to_string(i);
    autoengine::BuildMessageRecord(record, "S", text.c_str(), kScriptMessageError, i + 1, -1);
    Send(2004, &record, sizeof record);
  }
  ASSERT_EQ(pane->GetErrorCount(), 100);
  ASSERT_EQ(list.GetItemCount(), 100);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(std::string(pane->GetError(i).szText), "error " + std::to_string(i + 1)) << i;
    ASSERT_EQ(std::string(list.GetItemText(i, 2).GetString()), "error " + std::to_string(i + 1)) << i;
    ASSERT_EQ(std::string(list.GetItemText(i, 1).GetString()), std::to_string(i + 2)) << i;
  }
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 99) << "the newest is selected";
  // Index 99 is the last valid one and fails because no window has the strategy; index 100 is past
  // the end and must be refused before any record is read.
  EXPECT_FALSE(pane->GoToError(99)) << "strategy S is not open";
  EXPECT_FALSE(pane->GoToError(100));
  // The column widths go through the layout store's section.
  list.SetColumnWidth(2, 260);
  // FALSE opens the store for saving. The width 260 is written, the column is changed to 40, and
  // the same store is switched to loading; without the change to 40 the last check would pass even
  // if nothing were loaded.
  CXTPPropExchangeXMLNode store(FALSE, nullptr, "Config");
  pane->ExchangeSettings(store.GetSection("Pane_ErrorLog"));
  list.SetColumnWidth(2, 40);
  store.SetLoading(TRUE);
  pane->ExchangeSettings(store.GetSection("Pane_ErrorLog"));
  EXPECT_EQ(list.GetColumnWidth(2), 260);
  CXTPPropExchangeXMLNode empty(TRUE, nullptr, "Config");
  pane->ExchangeSettings(empty.GetSection("Pane_ErrorLog"));
  EXPECT_EQ(list.GetColumnWidth(2), 100) << "absent: 100";
}

TEST_F(PanesTest, AResultOfTheDatabaseObjectShowsInItsTabAndTheFileGoes) {
  // The engine's database object on SQLite writes the file and names it to this frame.
  platform::test::UsePrivateOdbc(Path("odbc"), SQLITE3_ODBC_DRIVER, {{"SpotDb", Path("spot.db")}});
  {
    // The connection lives in its own block, so it is closed and its rows are written before the
    // engine opens the same data source.
    CDatabase db;
    ASSERT_TRUE(db.OpenEx("DSN=SpotDb;"));
    db.ExecuteSQL("CREATE TABLE quotes (code VARCHAR(16), price DOUBLE, volume INTEGER, stamp TIMESTAMP)");
    db.ExecuteSQL("INSERT INTO quotes VALUES ('IF2701', 3500.5, 12, '2026-12-30 10:00:00'),"
                  " ('IH2701', 2600, 7, '2026-12-30 10:01:00')");
  }
  // ScriptEditor is the window class the engine looks for when it has a result to announce. Naming
  // this frame's class here is what links the two halves of the test, and the settings must be
  // loaded after the file is written.
  WriteBytes(Path("autoengine.ini"), "[Config]\r\nScriptEditor=" + std::string(autostudio::Globals().strEditorClass) + "\r\n");
  autoengine::ForgetScriptEditorClass();
  autoengine::LoadSpotConfig(autoengine::kEngineSettingsFile);
  // The base folder is a setting of the whole process. The old value is kept and put back after
  // the engine is gone, so later tests do not look in this test's folder.
  const CString baseFolder = autoshared::GetSpotBaseFolder();
  autoshared::SetSpotBaseFolder(Folder().c_str());
  autoengine::GetSpotObjManager().RemoveAll();
  ASSERT_EQ(autoengine::GetSpotObjManager().Load(), 1);
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  VARIANT_BOOL ok = VARIANT_FALSE;
  platform::xml::LoadXmlCodePageText(document,
                                     "<Strategy Engine=\"v8\"><Objects><Object Name=\"DB\" Type=\"11\" FilePath=\"SpotDb\"/>"
                                     "</Objects><Script Language=\"JavaScript\"></Script>"
                                     "<UseData Option=\"0\" Reference=\"0\"/></Strategy>",
                                     &ok);
  ASSERT_EQ(ok, VARIANT_TRUE);
  const std::string strategy = Folder() + "Spot/Db.qssx";
  ASSERT_EQ(autoshared::CSecurityXML::SaveEncryptXML(document, strategy.c_str(), 0), 1);
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  autoengine::testing::QuietHost host;
  auto results = [this] { return frame_->GetResultPane(); };
  {
    // The engine is confined to this block because it was created with the parent window and the
    // host. It must be gone before parent.DestroyWindow is called below.
    CWrapSpotCore engine;
    ASSERT_EQ(engine.Create(strategy.c_str(), &host, &parent), 1);
    ASSERT_EQ(engine.Run(0), 1);
    CString answer;
    // ORDER BY fixes the row order, so IF2701 is the root item and IH2701 its next sibling. The
    // answer "true" is the script's result; that the frame has already taken the file is shown by
    // the tab count right after it.
    autoengine::testing::Evaluate(engine, "DB.Select('code, price, volume, stamp FROM quotes ORDER BY code', 'View1')",
                                  answer);
    EXPECT_EQ(answer, "true");
    ASSERT_EQ(results()->GetTabCount(), 1);
    CTreeGridCtrl* grid = results()->GetGrid(0);
    EXPECT_EQ(results()->GetTabs().GetItemText(0), "View1");
    ASSERT_EQ(grid->GetColumnCount(), 4);
    EXPECT_EQ(grid->GetColumnTitle(0), "code");
    EXPECT_EQ(grid->GetColumnFormat(0), 0x104144u) << "variable character";
    EXPECT_EQ(grid->GetColumnFormat(1), 0x104244u) << "a number";
    // The integer column has the same format as the floating-point one; text and time stamp each
    // have their own.
    EXPECT_EQ(grid->GetColumnFormat(2), 0x104244u) << "an integer";
    EXPECT_EQ(grid->GetColumnFormat(3), 0x104444u) << "a time stamp, type 93";
    ASSERT_EQ(grid->GetCount(), 2);
    CTreeGridItem* first = grid->GetRootItem();
    EXPECT_EQ(grid->GetItemText(first, 0), "IF2701");
    EXPECT_EQ(grid->GetItemText(first, 1), "3500.5");
    EXPECT_EQ(grid->GetItemText(grid->GetNextSiblingItem(first), 2), "7");
    EXPECT_NE(grid->GetColumnWidth(0), 100) << "fitted to the content";
    EXPECT_EQ(grid->GetGridStyle(), 0x80FDE9u);
    EXPECT_EQ(grid->GetDlgCtrlID(), 10001);
    EXPECT_EQ(grid->GetMsgSender(), results());
    for (const auto& entry : std::filesystem::directory_iterator(Path("Spot")))
      EXPECT_NE(entry.path().extension(), ".qsdb") << "read whole, the file went: " << entry.path();
    // The same view name again: its tab's rows and columns are replaced.
    autoengine::testing::Evaluate(engine, "DB.Select('price FROM quotes WHERE code = \\'IH2701\\'', 'VIEW1')", answer);
    EXPECT_EQ(answer, "true");
    // The second query says VIEW1 and the count is still one, so view names are compared without
    // regard to letter case. The grid pointer taken earlier is used again: the control stays and
    // only its content is replaced.
    ASSERT_EQ(results()->GetTabCount(), 1);
    EXPECT_EQ(grid->GetColumnCount(), 1);
    EXPECT_EQ(grid->GetCount(), 1);
    // 2600 was inserted without a fraction into a DOUBLE column, so it comes back as a
    // floating-point number and is shown as 2600.0.
    EXPECT_EQ(grid->GetItemText(grid->GetRootItem(), 0), "2600.0");
    autoengine::testing::Evaluate(engine, "DB.Select('code FROM quotes', 'View2')", answer);
    EXPECT_EQ(results()->GetTabCount(), 2);
    EXPECT_EQ(results()->GetTabs().GetCurSel(), 1);
  }
  parent.DestroyWindow();
  autoengine::ForgetScriptEditorClass();
  autoshared::SetSpotBaseFolder(baseFolder);
  frame_->ShowPane(121);
  platform::test::PumpMessages();
  std::filesystem::create_directories(runFolder_ / "screenshots" / "autostudio");
  EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetSafeHwnd(),
                                                 (runFolder_ / "screenshots" / "autostudio" / "result-pane.png").string()));
  // 500 empties the current tab, 501 removes it; with no tab both are off.
  EXPECT_TRUE(results()->GetToolBar().GetToolBarCtrl().IsButtonEnabled(500));
  // View2 is the current tab, with index 1. Its rows go but the tab stays, which is why the count
  // is still two; 501 then removes that tab and leaves View1.
  results()->SendMessage(WM_COMMAND, 500);
  EXPECT_EQ(results()->GetGrid(1)->GetCount(), 0);
  EXPECT_EQ(results()->GetTabCount(), 2);
  results()->SendMessage(WM_COMMAND, 501);
  EXPECT_EQ(results()->GetTabCount(), 1);
  EXPECT_EQ(results()->GetTabs().GetItemText(0), "View1");
  results()->SendMessage(WM_COMMAND, 501);
  EXPECT_EQ(results()->GetTabCount(), 0);
  EXPECT_FALSE(results()->GetToolBar().GetToolBarCtrl().IsButtonEnabled(501));
}

TEST_F(PanesTest, AnItemListFillsTheTabOfItsTwoNames) {
  // The layout is two names, a count of pairs, then a code and a name for each pair. The two names
  // together make the tab's title, joined by " - ".
  std::string list = Text("期货") + Text("上期所") + Int32(2) + Text("au2612") + Text("黄金2612") + Text("cu2612") +
                     Text("铜2612");
  EXPECT_EQ(Send(2008, list.data(), list.size()), TRUE);
  auto* results = frame_->GetResultPane();
  ASSERT_EQ(results->GetTabCount(), 1);
  EXPECT_EQ(results->GetTabs().GetItemText(0), "期货 - 上期所");
  CTreeGridCtrl* grid = results->GetGrid(0);
  ASSERT_EQ(grid->GetColumnCount(), 2);
  EXPECT_EQ(grid->GetColumnTitle(0), "종목코드");
  EXPECT_EQ(grid->GetColumnFormat(0), 0x104444u);
  EXPECT_EQ(grid->GetColumnFormat(1), 0x104144u);
  CTreeGridItem* second = grid->GetNextSiblingItem(grid->GetRootItem());
  EXPECT_EQ(grid->GetItemText(second, 0), "cu2612");
  EXPECT_EQ(grid->GetItemText(second, 1), "铜2612");
  // An empty list empties its tab.
  list = Text("期货") + Text("上期所") + Int32(0);
  // The same two names lead to the same tab, so the tab count does not grow and the grid pointer
  // from above is still the right one.
  Send(2008, list.data(), list.size());
  EXPECT_EQ(results->GetTabCount(), 1);
  EXPECT_EQ(grid->GetCount(), 0);
}

TEST_F(PanesTest, DamagedTablesShowNothingAndNameTheirReason) {
  auto* results = frame_->GetResultPane();
  // A column is its name, a 16-bit type (12 is VARCHAR in ODBC), a 32-bit 16 and two more 16-bit
  // fields. The good table is the smallest whole one: name T, one column, one row with one value.
  // The damaged cases vary it in one place at a time.
  const std::string column = Text("code") + Int16(12) + Int32(16) + Int16(0) + Int16(1);
  const std::string good = Text("T") + Int32(1) + column + Int32(1) + Text("IF2701");
  // The bytes are given with an explicit length, and the literals are split so that a hex escape
  // does not swallow the letters after it. In the long length case, FF, then FF FF, then FF FF FF
  // 7F announces 2147483647 bytes. FF FE FF is the mark MFC's archive puts before wide strings.
  struct Case {
    const char* what;
    std::string bytes;
  } damaged[] = {
      {"empty", ""},
      {"ends in the table name", std::string("\x05" "ab", 3)},
      {"no columns", Text("T") + Int32(0) + Int32(1)},
      {"a negative column count", Text("T") + Int32(-1)},
      {"more columns than bytes", Text("T") + Int32(0x7FFFFFFF) + column},
      {"a negative row count", Text("T") + Int32(1) + column + Int32(-3)},
      {"more rows than bytes", Text("T") + Int32(1) + column + Int32(0x10000000) + Text("IF2701")},
      {"a value past the end", Text("T") + Int32(1) + column + Int32(1) + std::string("\x09" "IF27", 5)},
      {"a long length past the end", Text("T") + Int32(1) + column + Int32(1) + std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 7)},
      {"wide text", std::string("\xFF\xFE\xFF\x01", 4) + "T"},
      {"bytes left over", good + "x"},
  };
  int n = 0;
  for (const Case& c : damaged) {
    // Each case gets a new name, 0x1000, 0x1001 and so on, because the damaged files stay on disk.
    // The name in the last output line then proves that the message belongs to this case and not
    // to an earlier one.
    const std::string name = "0x" + std::to_string(1000 + n++);
    const std::string path = ResultPath(name);
    const std::string resolved = Folder() + "Spot/" + name + ".qsdb";
    WriteBytes(resolved, c.bytes);
    // The answer is TRUE even for a damaged file: it says that the notice was handled, not that a
    // table was shown.
    EXPECT_EQ(Send(2007, path.c_str(), path.size()), TRUE) << c.what;
    EXPECT_EQ(results->GetTabCount(), 0) << c.what;
    EXPECT_TRUE(std::filesystem::exists(resolved)) << c.what << ": the file stays";
    EXPECT_NE(LastOutput().find(name + ".qsdb"), std::string::npos)
        << c.what << ": " << LastOutput();
  }
  // Item lists.
  struct ListCase {
    const char* what;
    std::string bytes;
  } lists[] = {
      {"ends in B", Text("A")},
      {"a negative count", Text("A") + Text("B") + Int32(-1)},
      {"more pairs than bytes", Text("A") + Text("B") + Int32(1 << 30) + Text("x") + Text("y")},
      {"a pair cut short", Text("A") + Text("B") + Int32(1) + Text("x")},
  };
  for (const ListCase& c : lists) {
    // An item list has no file name to look for, so the count before the notice is kept and
    // exactly one new output record is expected per damaged list.
    const size_t before = frame_->GetOutputPane()->GetRecords().size();
    EXPECT_EQ(Send(2008, c.bytes.data(), c.bytes.size()), TRUE) << c.what;
    EXPECT_EQ(results->GetTabCount(), 0) << c.what;
    EXPECT_EQ(frame_->GetOutputPane()->GetRecords().size(), before + 1) << c.what;
  }
  // The good file shows and goes.
  const std::string path = ResultPath("0xABCDEF9");
  const std::string resolved = Folder() + "Spot/0xABCDEF9.qsdb";
  WriteBytes(resolved, good);
  // The same bytes that the cases above damaged are accepted when whole. This shows that the
  // refusals came from the damage, and that the pane still works after them.
  EXPECT_EQ(Send(2007, path.c_str(), path.size()), TRUE);
  EXPECT_EQ(results->GetTabCount(), 1);
  EXPECT_FALSE(std::filesystem::exists(resolved));
}

TEST_F(PanesTest, OnlyAFileNamedAsTheDatabaseObjectNamesItsResultsIsReadAndDeleted) {
  auto* results = frame_->GetResultPane();
  // The content is a valid table, so a refusal below can only come from the path. Were the path
  // accepted, a tab would appear and the file would be gone, and both are checked.
  const std::string good = Text("T") + Int32(1) + Text("c") + Int16(12) + Int32(1) + Int16(0) + Int16(1) + Int32(1) + Text("v");
  std::filesystem::create_directories(Path("Spot/sub"));
  struct Case {
    const char* what;
    std::string path;      // as notice 2007 names it
    std::string resolved;  // the file it would reach
  } refused[] = {
      {"beside the program, not in Spot", Folder() + "0x1.qsdb", Folder() + "0x1.qsdb"},
      {"in a folder below Spot", Folder() + "Spot\\sub\\0x1.qsdb", Folder() + "Spot/sub/0x1.qsdb"},
      {"up from Spot", Folder() + "Spot\\..\\0x2.qsdb", Folder() + "0x2.qsdb"},
      {"another extension", Folder() + "Spot\\0x1.qssx", Folder() + "Spot/0x1.qssx"},
      {"a name of other letters", Folder() + "Spot\\Avg.qsdb", Folder() + "Spot/Avg.qsdb"},
      {"another folder", "/tmp/0x1.qsdb", ""},
      {"a relative path", "Spot\\0x3.qsdb", Folder() + "Spot/0x3.qsdb"},
  };
  for (const Case& c : refused) {
    // The case with an empty resolved path lies outside the test's folder, so no file is written
    // for it and its existence is not checked.
    if (!c.resolved.empty()) WriteBytes(c.resolved, good);
    EXPECT_EQ(Send(2007, c.path.c_str(), c.path.size()), TRUE) << c.what;
    EXPECT_EQ(results->GetTabCount(), 0) << c.what;
    if (!c.resolved.empty()) EXPECT_TRUE(std::filesystem::exists(c.resolved)) << c.what << ": left alone";
  }
  // A missing file shows nothing and says nothing.
  const size_t before = frame_->GetOutputPane()->GetRecords().size();
  const std::string missing = ResultPath("0x77");
  Send(2007, missing.c_str(), missing.size());
  EXPECT_EQ(results->GetTabCount(), 0);
  EXPECT_EQ(frame_->GetOutputPane()->GetRecords().size(), before);
  // Upper-case digits and the folder's own case are a result file still.
  WriteBytes(Folder() + "Spot/0X7FAB12.qsdb", good);
  // The notice spells folder, prefix and extension in capitals while the file on disk is
  // Spot/0X7FAB12.qsdb. On a file system that tells letter case apart, the frame must find the
  // real spelling both to read the file and to delete it.
  const std::string upper = Folder() + "SPOT\\0X7FAB12.QSDB";
  Send(2007, upper.c_str(), upper.size());
  EXPECT_EQ(results->GetTabCount(), 1);
  EXPECT_FALSE(std::filesystem::exists(Folder() + "Spot/0X7FAB12.qsdb"));
}

}  // namespace panes_test
