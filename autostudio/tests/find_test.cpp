// Find in the strategy files: the search of one script, of every strategy file with the
// open windows' edits, the find dialog's text history and options, and the result panes.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/settings.h"
#include "app/studioids.h"
#include "autoshared/storage.h"
#include "dialogs/findinfilesdlg.h"
#include "document/strategydocument.h"
#include "find/findinfiles.h"
#include "frame/mainframe.h"
#include "panes/findresultpane.h"
#include "platform/msxml.h"
#include "platform/testing/display.h"
#include "platform/winmodule.h"
#include "support.h"

namespace find_test {

using autostudio::CFindHit;
using autostudio::CFindInFilesDlg;
using autostudio::CFindResultList;
using autostudio::CFindResultPane;
using autostudio::FindOptions;
using studio_test::Boxes;
using studio_test::WriteBytes;

// A plain copy of a found line, so that expected and actual lists compare by content. The line
// number counts from 1, as the first case of the table shows.
struct Hit {
  int line;
  std::string text;
  bool operator==(const Hit& other) const { return line == other.line && text == other.text; }
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Hit. A
// failed comparison then prints 3:main instead of raw bytes.
void PrintTo(const Hit& hit, std::ostream* os) { *os << hit.line << ":" << hit.text; }

// Runs the search and copies each hit out by value. The found hits belong to the local vector and
// go with it on return, so no pointer to them may leave this function.
std::vector<Hit> Find(const std::string& code, const std::string& text, BOOL bMatchCase, BOOL bWholeWord) {
  std::vector<std::unique_ptr<CFindHit>> hits;
  autostudio::FindInScript(CString(code.c_str()), CString(text.c_str()), bMatchCase, bWholeWord, hits);
  std::vector<Hit> out;
  for (const auto& hit : hits) out.push_back({hit->nLine, std::string(hit->strText)});
  return out;
}

TEST(FindInScript, CaseWholeWordLinesAndGb18030Text) {
  struct Case {
    const char* what;
    std::string code, text;
    BOOL matchCase, wholeWord;
    std::vector<Hit> hits;
  };
  // 0x81 0x61 is one GB18030 character whose second byte is the code of 'a'.
  const std::string hidden = "\x81\x61";
  // Each row is one rule of the search. The expected hits stand in the order of their lines, and
  // the comparison is exact, so an extra hit fails a row just as a missing one does.
  const Case cases[] = {
      {"two occurrences on a line give one hit", "Main(); Main();\nx", "Main", TRUE, FALSE, {{1, "Main(); Main();"}}},
      {"without match case 'main' finds MAIN and Main", "MAIN\nMain\nmaiN x\nman", "main", FALSE, FALSE,
       {{1, "MAIN"}, {2, "Main"}, {3, "maiN x"}}},
      {"match case keeps to the case", "MAIN\nMain\nmain", "main", TRUE, FALSE, {{3, "main"}}},
      {"whole word: the underscore, digits and signs are boundaries",
       "function Main_OnStart()\nMain2\n(Main)", "Main", TRUE, TRUE,
       {{1, "function Main_OnStart()"}, {2, "Main2"}, {3, "(Main)"}}},
      {"whole word: a letter before or after is not", "xMain\nMains\nMainMain", "Main", TRUE, TRUE, {}},
      {"whole word at the start and end of a line", "Main = 1\nvar Main", "Main", TRUE, TRUE,
       {{1, "Main = 1"}, {2, "var Main"}}},
      {"whole word: a later occurrence counts when the first does not", "MainX(Main)", "Main", TRUE, TRUE,
       {{1, "MainX(Main)"}}},
      {"lines end at line feeds; a carriage return is not the line's, the last line counts",
       "a\r\nb\r\n\r\nfind me", "FIND", FALSE, FALSE, {{4, "find me"}}},
      {"the line's own case and its Chinese text", "var 策略 = Main;\r\nx", "main", FALSE, FALSE,
       {{1, "var 策略 = Main;"}}},
      {"Chinese text is found as it is", "// 开仓\n// 平仓", "平仓", TRUE, FALSE, {{2, "// 平仓"}}},
      {"a second byte like a letter is not upper-cased nor found", hidden + "\n" + hidden, "A", FALSE, FALSE, {}},
      {"nor found inside its character with match case", hidden, "a", TRUE, FALSE, {}},
      {"a double-byte character before a word is no letter", hidden + "Main", "Main", TRUE, TRUE,
       {{1, hidden + "Main"}}},
      {"an empty script has no hits", "", "x", FALSE, FALSE, {}},
  };
  // EXPECT rather than ASSERT lets the rows after a failing one still run, and the row's own words
  // name it in the output.
  for (const Case& c : cases) EXPECT_EQ(Find(c.code, c.text, c.matchCase, c.wholeWord), c.hits) << c.what;
  // The last byte has the code of 'a' but is the second half of a character. Raising it byte by
  // byte would give 0x81 0x41, another character, so the conversion has to step over both bytes.
  EXPECT_EQ(std::string(autostudio::UpperAscii(("策略abc" + hidden).c_str())), "策略ABC" + hidden);
  // The two paths differ in case and in one separator, backslash against slash, and still name one
  // strategy. The next pair differs by a single digit and must stay apart.
  EXPECT_TRUE(autostudio::SameStrategyPath("/Run/Spot\\Avg.qssx", "/run/spot/AVG.QSSX"));
  EXPECT_FALSE(autostudio::SameStrategyPath("/run/Spot/Avg.qssx", "/run/Spot/Avg2.qssx"));
}

// MFC allows one application object per process, so an existing one is taken and a new one is made
// only when there is none. The static keeps that choice for all later calls, and the object is
// never deleted.
CWinApp& App() {
  static CWinApp* app = AfxGetApp() != nullptr ? AfxGetApp() : new CWinApp("autostudio_tests");
  return *app;
}

// A studio frame with strategy files in its Spot folder, and the application's strategy
// template for opening them.
class FindTest : public studio_test::StudioTest {
 protected:
  // The order matters: globals, layout store and link settings are in place before the frame is
  // created, since the frame reads its surroundings while it loads. The frame therefore comes
  // last.
  void SetUp() override {
    StudioTest::SetUp();
    UseStudioResources();
    CopyDeliveredObjectInfo();
    auto& globals = autostudio::Globals();
    // The process id in the class name keeps test processes that run side by side from finding
    // each other's frame.
    globals.strEditorClass = ("StudioFindTest" + std::to_string(getpid())).c_str();
    globals.strProgramFolder = Folder().c_str();
    // The store is in loading mode and holds nothing, so no layout of an earlier case reaches this
    // frame.
    autostudio::SetLayoutStore(std::make_unique<CXTPPropExchangeXMLNode>(TRUE, nullptr, "Config"));
    WriteBytes(Path("autostudio.ipc"), "[IPC]\r\nParentClass=\r\nParentName=TivTrader\r\n");
    // The find options are shared by the whole process. They are reset here and again in TearDown,
    // or the history and check marks of one case would show up in the next.
    FindOptions() = autostudio::CFindOptions();
    // The application object outlives the case, so its document manager is put aside. With the
    // pointer null, AddDocTemplate makes a new manager that holds the strategy template alone, and
    // the tests can take the first template as theirs.
    savedManager_ = App().m_pDocManager;
    App().m_pDocManager = nullptr;
    App().AddDocTemplate(new CMultiDocTemplate(autostudio::IDR_STRATEGY, RUNTIME_CLASS(autostudio::CAutostudioDoc),
                                               RUNTIME_CLASS(autostudio::CChildFrame),
                                               RUNTIME_CLASS(autostudio::CAutostudioView)));
    frame_ = new autostudio::CMainFrame;
    ASSERT_TRUE(frame_->LoadFrame(autostudio::IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
    App().m_pMainWnd = frame_;
  }
  void TearDown() override {
    // Documents have to close while their manager still exists. Only then is the manager deleted
    // and the saved one put back.
    App().m_pDocManager->CloseAllDocuments(TRUE);
    delete App().m_pDocManager;
    App().m_pDocManager = savedManager_;
    // No longer the main window when it goes, else its going posts the thread's quit, which
    // the next case's modal loop would take as its end.
    App().m_pMainWnd = nullptr;
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    MSG quit;
    EXPECT_FALSE(::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "no quit left for the next case";
    autostudio::SetLayoutStore(nullptr);
    FindOptions() = autostudio::CFindOptions();
    StudioTest::TearDown();
  }
  // Writes a strategy file into the Spot folder and returns its path. The script goes into the XML
  // text as it is, without escaping, so a caller must not pass one with '<' or '&'. The checks are
  // EXPECTs because an ASSERT cannot be used in a function that returns a value.
  std::string Strategy(const std::string& name, const std::string& script) {
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    VARIANT_BOOL ok = VARIANT_FALSE;
    platform::xml::LoadXmlCodePageText(document,
                                       "<Strategy Engine=\"v8\"><Objects></Objects><Script Language=\"JavaScript\">" +
                                           script + "</Script></Strategy>",
                                       &ok);
    EXPECT_EQ(ok, VARIANT_TRUE);
    const std::string path = Folder() + "Spot/" + name + ".qssx";
    EXPECT_EQ(autoshared::CSecurityXML::SaveEncryptXML(document, path.c_str(), 0), 1);
    return path;
  }
  // Takes the document's first view. The cast is unchecked and relies on the fixture's template,
  // which makes no other kind of view; a document without a view must not be passed.
  static CXTPSyntaxEditCtrl& EditorOf(CDocument* doc) {
    POSITION pos = doc->GetFirstViewPosition();
    return static_cast<autostudio::CAutostudioView*>(doc->GetNextView(pos))->GetEditCtrl();
  }
  // The pane's rows as they show, as "name|line|text" ("  " before a child row's).
  static std::vector<std::string> Rows(CFindResultPane& pane) {
    // The walk follows visible rows only, so a child under a collapsed parent would be missing.
    // Two hits in Alpha give "Alpha|1|Buy();" and then "  |3|Buy(2);", the child's name column
    // being empty.
    std::vector<std::string> rows;
    CTreeGridCtrl& grid = pane.GetGrid();
    for (CTreeGridItem* row = grid.GetNextVisibleItem(nullptr); row != nullptr; row = grid.GetNextVisibleItem(row))
      rows.push_back(std::string(grid.GetParentItem(row) != nullptr ? "  " : "") + grid.GetItemText(row, 0).GetString() +
                     "|" + grid.GetItemText(row, 1).GetString() + "|" + grid.GetItemText(row, 2).GetString());
    return rows;
  }
  // Does the dialog's part without showing it: the text goes to the front of the history, from
  // where the search takes it. Match case and whole word are left alone, so a test that sets one
  // keeps it for its later searches.
  void Search(const char* text, BOOL bAppend, int nPane = 0) {
    FindOptions().history.insert(FindOptions().history.begin(), text);
    FindOptions().bAppend = bAppend;
    FindOptions().nTargetPane = nPane;
    frame_->SearchStrategyFiles();
  }

  // Made with new but not deleted here: an MFC frame window deletes itself once its window is
  // destroyed.
  autostudio::CMainFrame* frame_ = nullptr;
  CDocManager* savedManager_ = nullptr;
};

TEST_F(FindTest, OpenStrategiesAreSearchedWithTheirEditsAndUnreadableFilesGiveNothing) {
  const std::string alpha = Strategy("Alpha", "function Main_OnStart() {\n  Print(1);\n}");
  Strategy("Beta", "// Main\nvar x = 1;\nMain_Go();");
  Strategy("Gamma", "var nothing;");
  WriteBytes(Path("Spot/Broken.qssx"), "not a strategy");
  // A folder with the strategy extension, which a search that goes by the name alone would try to
  // read as a file.
  std::filesystem::create_directories(folder_ / "Spot" / "Folder.qssx");
  CDocument* doc = App().OpenDocumentFile(alpha.c_str());
  ASSERT_NE(doc, nullptr);
  CXTPSyntaxEditCtrl& editor = EditorOf(doc);
  editor.SetCaret(0, 0);
  editor.InsertText("// main edited\r\n");
  ASSERT_TRUE(editor.IsModified()) << "unsaved";

  Search("main", FALSE);
  CFindResultPane* pane = frame_->GetFindResultPane(0);
  ASSERT_NE(pane, nullptr);
  ASSERT_EQ(pane->GetResults().size(), 2u) << "Gamma, the unreadable file and the folder have no hits";
  std::vector<std::string> names;
  for (const auto& result : pane->GetResults()) names.emplace_back(result->strName);
  // The order in which a folder lists its files is not fixed, so the names are sorted before they
  // are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Beta"}));
  for (const auto& result : pane->GetResults()) {
    if (result->strName == "Alpha") {
      ASSERT_EQ(result->hits.size(), 2u);
      EXPECT_EQ(result->hits[0]->nLine, 1);
      EXPECT_EQ(std::string(result->hits[0]->strText), "// main edited") << "the window's text, not the file's";
      EXPECT_EQ(result->hits[1]->nLine, 2);
    } else {
      ASSERT_EQ(result->hits.size(), 2u) << "the closed strategy as saved";
      EXPECT_EQ(result->hits[0]->nLine, 1);
      EXPECT_EQ(result->hits[1]->nLine, 3);
    }
  }
  EXPECT_TRUE(Boxes::Shown().empty());

  // The second pane, match case.
  FindOptions().bMatchCase = TRUE;
  // Only the unsaved line "// main edited" has a small m. Beta and the function name in Alpha have
  // "Main" and drop out, which leaves one result with match case on.
  Search("main", FALSE, 1);
  ASSERT_EQ(frame_->GetFindResultPane(1)->GetResults().size(), 1u);
  EXPECT_EQ(std::string(frame_->GetFindResultPane(1)->GetResults()[0]->strName), "Alpha");
  EXPECT_EQ(pane->GetResults().size(), 2u) << "the first pane keeps its results";
}

TEST_F(FindTest, AppendAddsAfterTheEarlierResultsAndOtherwiseReplacesThem) {
  Strategy("Alpha", "Buy();\nx\nBuy(2);");
  Strategy("Beta", "Sell();");
  CFindResultPane* pane = frame_->GetFindResultPane(0);
  ASSERT_NE(pane, nullptr);
  Search("Buy", TRUE);
  const std::vector<std::string> buys = {"Alpha|1|Buy();", "  |3|Buy(2);"};
  EXPECT_EQ(Rows(*pane), buys) << "append on an empty pane: just the new results; a child row for the second hit";
  Search("Sell", TRUE);
  EXPECT_EQ(Rows(*pane), (std::vector<std::string>{"Alpha|1|Buy();", "  |3|Buy(2);", "Beta|1|Sell();"}));
  Search("Buy", FALSE);
  EXPECT_EQ(Rows(*pane), buys) << "append off replaces";
  // A search without hits still clears the pane when append is off, so old rows cannot be taken
  // for its answer.
  Search("nowhere", FALSE);
  EXPECT_TRUE(Rows(*pane).empty());
}

TEST_F(FindTest, ADoubleClickOnAChildRowOpensItsStrategyAtTheChildsLine) {
  std::string script;
  for (int i = 1; i <= 60; ++i) script += i == 5 || i == 50 ? "Main_Stop();\n" : "x;\n";
  Strategy("Alpha", script);
  Search("Main_Stop", FALSE);
  CFindResultPane* pane = frame_->GetFindResultPane(0);
  CTreeGridCtrl& grid = pane->GetGrid();
  ASSERT_EQ(grid.GetCount(), 2);
  CTreeGridItem* top = grid.GetRootItem();
  CTreeGridItem* child = grid.GetChildItem(top);
  ASSERT_NE(child, nullptr) << "the second hit is a child row";
  EXPECT_NE(grid.GetItemState(top, TVIS_EXPANDED), 0u) << "shown expanded";
  // The notice is built by hand and sent as the grid would send it. The pane has to find the row
  // in pItem, and the child row, not its parent, decides the line.
  NMTREEGRID notice{};
  notice.hdr.hwndFrom = grid.GetSafeHwnd();
  notice.hdr.idFrom = autostudio::IDC_FIND_RESULT_GRID;
  notice.hdr.code = TGN_DBLCLK;
  notice.pItem = child;
  EXPECT_NE(pane->SendMessage(WM_NOTIFY, autostudio::IDC_FIND_RESULT_GRID, reinterpret_cast<LPARAM>(&notice)), 0)
      << "handled";
  POSITION tpl = App().GetFirstDocTemplatePosition();
  CDocTemplate* pTemplate = App().GetNextDocTemplate(tpl);
  POSITION pos = pTemplate->GetFirstDocPosition();
  ASSERT_NE(pos, nullptr) << "the strategy opened";
  CDocument* doc = pTemplate->GetNextDoc(pos);
  EXPECT_EQ(EditorOf(doc).GetCaret().y, 49) << "line 50, counted from 0";
  // Again on the first row: the open strategy is taken, not opened twice.
  EXPECT_TRUE(pane->OpenRow(top));
  EXPECT_EQ(EditorOf(doc).GetCaret().y, 4);
  // GetNextDoc moves the position on, so a null position after one step proves that a single
  // document is open.
  pos = pTemplate->GetFirstDocPosition();
  pTemplate->GetNextDoc(pos);
  EXPECT_EQ(pos, nullptr) << "one document";
  // A strategy gone since the search opens nothing.
  App().m_pDocManager->CloseAllDocuments(TRUE);
  // With the window closed and the file removed, neither source of the text is left. The row
  // itself is still in the grid, so opening it has to fail by its return value.
  std::filesystem::remove(Path("Spot/Alpha.qssx"));
  EXPECT_FALSE(pane->OpenRow(child));
  EXPECT_FALSE(pane->OpenRow(nullptr));
}

TEST_F(FindTest, ThePanesColumnWidthsAreKeptInTheirSections) {
  CFindResultPane* pane = frame_->GetFindResultPane(1);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->GetGrid().GetCount(), 0);
  pane->GetGrid().SetColumnWidth(2, 240);
  CXTPPropExchangeXMLNode store(FALSE, nullptr, "Config");
  pane->ExchangeSettings(store.GetSection("Pane_FindResult2"));
  // A third width, so that the 240 read back can come only from the store. SetLoading then turns
  // the same store from writing to reading.
  pane->GetGrid().SetColumnWidth(2, 50);
  store.SetLoading(TRUE);
  pane->ExchangeSettings(store.GetSection("Pane_FindResult2"));
  EXPECT_EQ(pane->GetGrid().GetColumnWidth(2), 240);
  EXPECT_EQ(pane->GetGrid().GetColumnWidth(0), 100);
  // Loading from an empty store sets the default of 100 and does not leave the current 240
  // standing.
  CXTPPropExchangeXMLNode empty(TRUE, nullptr, "Config");
  pane->ExchangeSettings(empty.GetSection("Pane_FindResult2"));
  EXPECT_EQ(pane->GetGrid().GetColumnWidth(2), 100) << "absent: 100";
}

// The dialog driven in its modal loop.
class ScriptedFindDialog : public CFindInFilesDlg {
 public:
  using CFindInFilesDlg::CFindInFilesDlg;
  // Runs once, inside DoModal, when the dialog is on the screen. Left empty, the dialog is simply
  // cancelled.
  std::function<void(ScriptedFindDialog&)> script;

  CString Text() {
    CString text;
    GetDlgItemText(autostudio::IDC_FIND_TEXT, text);
    return text;
  }
  // A real click at the button's place on the screen, not a sent command, so the dialog must be
  // visible and uncovered. The click takes effect while the messages are pumped.
  void PressOk() {
    CRect button;
    GetDlgItem(IDOK)->GetWindowRect(&button);
    platform::test::InjectClick(platform::test::Button::Left, button.CenterPoint().x, button.CenterPoint().y);
    platform::test::PumpMessages();
  }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_KICKIDLE && !m_bRan && IsWindowVisible()) {
      // Set before the script runs, because the script pumps messages and must not be started a
      // second time from within itself.
      m_bRan = true;
      if (script) script(*this);
      // A script that leaves the dialog open would keep DoModal waiting for good, so the dialog is
      // cancelled for it. The 0 returned below tells MFC's modal loop that there is no more idle
      // work.
      if (ContinueModal()) EndDialog(IDCANCEL);
      return 0;
    }
    return CFindInFilesDlg::WindowProc(nMsg, wParam, lParam);
  }

 private:
  bool m_bRan = false;
};

TEST_F(FindTest, TheDialogKeepsItsOptionsAndAHistoryWithoutDuplicatesAndStaysOpenOnAnEmptyText) {
  ScriptedFindDialog first("", frame_);
  first.script = [](ScriptedFindDialog& d) {
    CString title;
    d.GetWindowText(title);
    EXPECT_EQ(title, "全文件内查找");
    EXPECT_EQ(d.IsDlgButtonChecked(autostudio::IDC_FIND_PANE_1), static_cast<UINT>(BST_CHECKED)) << "pane 1 at first";
    d.PressOk();
    EXPECT_TRUE(d.ContinueModal()) << "an empty text keeps it open";
    EXPECT_TRUE(Boxes::Shown().empty()) << "and silent";
    EXPECT_EQ(d.Text(), "");
    // Injected text goes to the window with the focus, and the click on OK has moved it away from
    // the text box.
    d.GetDlgItem(autostudio::IDC_FIND_TEXT)->SetFocus();
    platform::test::InjectText("Buy");
    platform::test::PumpMessages();
    EXPECT_EQ(d.Text(), "Buy") << "typed";
    d.CheckDlgButton(autostudio::IDC_FIND_WHOLE_WORD, BST_CHECKED);
    d.CheckRadioButton(autostudio::IDC_FIND_PANE_1, autostudio::IDC_FIND_PANE_2, autostudio::IDC_FIND_PANE_2);
    d.CheckDlgButton(autostudio::IDC_FIND_APPEND, BST_CHECKED);
    d.PressOk();
    EXPECT_FALSE(d.ContinueModal());
  };
  EXPECT_EQ(first.DoModal(), IDOK);
  EXPECT_EQ(FindOptions().history, (std::vector<CString>{"Buy"}));
  EXPECT_TRUE(FindOptions().bWholeWord);
  EXPECT_FALSE(FindOptions().bMatchCase);
  EXPECT_EQ(FindOptions().nTargetPane, 1);
  EXPECT_TRUE(FindOptions().bAppend);

  // The text searched again stands second here. After OK it has moved to the front and the other
  // two keep their order, three entries in all rather than four.
  FindOptions().history = {"Sell", "Buy", "Main"};
  ScriptedFindDialog again("Buy", frame_);
  again.script = [](ScriptedFindDialog& d) {
    EXPECT_EQ(d.Text(), "Buy") << "the preset text";
    auto* combo = static_cast<CComboBox*>(d.GetDlgItem(autostudio::IDC_FIND_TEXT));
    EXPECT_EQ(combo->GetCount(), 3) << "the history in the drop-down";
    EXPECT_EQ(d.IsDlgButtonChecked(autostudio::IDC_FIND_WHOLE_WORD), static_cast<UINT>(BST_CHECKED)) << "kept";
    EXPECT_EQ(d.IsDlgButtonChecked(autostudio::IDC_FIND_PANE_2), static_cast<UINT>(BST_CHECKED));
    d.PressOk();
  };
  EXPECT_EQ(again.DoModal(), IDOK);
  EXPECT_EQ(FindOptions().history, (std::vector<CString>{"Buy", "Sell", "Main"})) << "once, at the front";

  ScriptedFindDialog cancelled("Other", frame_);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(FindOptions().history.size(), 3u) << "cancel keeps the history";
}

TEST_F(FindTest, WithoutStrategyFilesTheCommandShowsNothing) {
  // No dialog comes up: the call returns without a modal loop to answer.
  frame_->FindInFiles("x");
  EXPECT_TRUE(FindOptions().history.empty());
  EXPECT_TRUE(frame_->GetFindResultPane(0)->GetResults().empty());
}

}  // namespace find_test
