// The script editor view of a strategy window in the test's process: its function list and
// search box, the comment, wrap and block commands with their keys, event stubs and their
// menus, the bar's layout, and the verification run against the host without a market.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "app/settings.h"
#include "app/studioapp.h"
#include "app/studioids.h"
#include "autoengine/editorlink.h"
#include "autoengine/enginetesting.h"
#include "autoengine/strategylist.h"
#include "autoengine/wrapspotcore.h"
#include "autoshared/document.h"
#include "autoshared/messages.h"
#include "autoshared/storage.h"
#include "document/strategydocument.h"
#include "frame/mainframe.h"
#include "panes/errorlogpane.h"
#include "panes/outputpane.h"
#include "platform/clock.h"
#include "platform/commdlg.h"
#include "platform/msxml.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/detail/text.h"
#include "toolkitpro/xtpsyntaxeditprops.h"
#include "support.h"
#include "view/scripttext.h"
#include "view/verifyspotwnd.h"

namespace scripteditor_test {

using autostudio::CAutostudioDoc;
using autostudio::CAutostudioView;
using autostudio::CChildFrame;
using autostudio::CMainFrame;
using studio_test::Boxes;
using studio_test::WriteBytes;

// The static is set on the first call only: it takes the application object already registered in
// the process, or makes one that lives until the process ends. Later calls answer the same object,
// so the main window that SetUp stores and TearDown clears belongs to one application.
CWinApp& App() {
  static CWinApp* app = AfxGetApp() != nullptr ? AfxGetApp() : new CWinApp("autostudio_tests");
  return *app;
}

// The object information the stubs take their parameters from.
constexpr char kObjectInfo[] = R"(<?xml version="1.0"?>
<Project><Objects>
  <Object Name="Main">
    <Method Name="MessageLog"/>
    <Method Name="OrderCancel"/>
    <Method Name="GetItemCountOfInterest"/>
    <Event Name="OnStart" Type="void"/>
    <Event Name="OnTimer" Type="void"><Parameter Name="nID" Type="int"/></Event>
    <Event Name="OnBarAppended" Type="void"><Parameter Name="strCode" Type="string"/><Parameter Name="nBars" Type="int"/></Event>
  </Object>
  <Object Name="Chart">
    <Event Name="OnBarAppended" Type="void"><Parameter Name="nBars" Type="int"/></Event>
  </Object>
</Objects></Project>)";

// Each test gets its own main frame and its own document template, with no market and no second
// process. Menus never come up on the screen: a tracker records where they were to open and
// answers with choice_ in place of the user.
class ScriptEditorTest : public studio_test::StudioTest {
 protected:
  // The order matters: the globals, the ini files and the base folder are in place before the
  // frame is loaded, and the frame before a strategy can be opened. If the frame fails to load,
  // the assertion leaves template_ null and the test body is skipped, but TearDown still runs.
  void SetUp() override {
    StudioTest::SetUp();
    UseStudioResources();
    BuildObjectInfo(kObjectInfo);
    auto& globals = autostudio::Globals();
    // The process id keeps the class names of two test processes running at once apart. The same
    // string goes into autoengine.ini below, so the studio and the engine name one class. The time
    // limit of 200 written beside it is the one the endless loop test counts on.
    globals.strEditorClass = ("StudioEditorTest" + std::to_string(getpid())).c_str();
    globals.strProgramFolder = Folder().c_str();
    // The engine finds the studio's main window by this class: in this process, directly.
    WriteBytes(Path("autoengine.ini"),
               "[Config]\r\nScriptTimeLimit=200\r\nScriptEditor=" + std::string(globals.strEditorClass) + "\r\n");
    // Called after the ini is written and again in TearDown, so that a class name known from one
    // test is not used in the next.
    autoengine::ForgetScriptEditorClass();
    // The engine's object information is this folder's.
    baseFolder_ = autoshared::GetSpotBaseFolder();
    autoshared::SetSpotBaseFolder(Folder().c_str());
    autostudio::SetLayoutStore(std::make_unique<CXTPPropExchangeXMLNode>(TRUE, nullptr, "Config"));
    WriteBytes(Path("autostudio.ipc"), "[IPC]\r\nParentClass=\r\nParentName=TivTrader\r\n");
    // Made with new but not deleted by the fixture: an MFC frame window deletes itself once its
    // window is destroyed, so TearDown only calls DestroyWindow.
    frame_ = new CMainFrame;
    ASSERT_TRUE(frame_->LoadFrame(autostudio::IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
    App().m_pMainWnd = frame_;
    // The template is not handed to the application, so the fixture owns it, opens documents
    // through it directly and deletes it in TearDown.
    template_ = new CMultiDocTemplate(autostudio::IDR_STRATEGY, RUNTIME_CLASS(CAutostudioDoc), RUNTIME_CLASS(CChildFrame),
                                      RUNTIME_CLASS(CAutostudioView));
    // Stands in for the popup menu: it notes the point and the number of items and returns choice_
    // as the chosen command, 0 for a menu closed without a choice. The lambda holds this, so
    // TearDown has to remove it before the fixture goes.
    CAutostudioView::SetMenuTracker([this](CMenu& popup, CPoint at, CWnd*) {
      tracked_.push_back(at);
      trackedItems_ = static_cast<int>(popup.GetMenuItemCount());
      return choice_;
    });
  }
  // Takes things down against the order of SetUp: the documents close while their template and the
  // main frame still exist, then the template goes, then the frame. The null checks cover a SetUp
  // that stopped half way.
  void TearDown() override {
    CAutostudioView::SetMenuTracker(nullptr);
    if (template_ != nullptr) template_->CloseAllDocuments(TRUE);
    delete template_;
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    App().m_pMainWnd = nullptr;
    autostudio::SetLayoutStore(nullptr);
    autoengine::ForgetScriptEditorClass();
    autoshared::SetSpotBaseFolder(baseFolder_);
    StudioTest::TearDown();
  }
  // A strategy file as the studio keeps it, opened in its window.
  CAutostudioView* Open(const std::string& name, const std::string& objects, const std::string& script) {
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    VARIANT_BOOL ok = VARIANT_FALSE;
    platform::xml::LoadXmlCodePageText(document,
                                       "<Strategy Engine=\"v8\"><Objects>" + objects +
                                           "</Objects><Script Language=\"JavaScript\"><![CDATA[" + script +
                                           "]]></Script><UseData Option=\"0\" Reference=\"0\"/></Strategy>",
                                       &ok);
    EXPECT_EQ(ok, VARIANT_TRUE);
    const std::string path = Folder() + "Spot/" + name + ".qssx";
    EXPECT_EQ(autoshared::CSecurityXML::SaveEncryptXML(document, path.c_str(), 0), 1);
    auto* doc = static_cast<CAutostudioDoc*>(template_->OpenDocumentFile(path.c_str()));
    if (doc == nullptr) return nullptr;
    POSITION pos = doc->GetFirstViewPosition();
    // The cast holds because the template was made with CAutostudioView as its view class. Only
    // the first view of the document is taken.
    auto* view = static_cast<CAutostudioView*>(doc->GetNextView(pos));
    view->GetParentFrame()->SetWindowPos(nullptr, 0, 0, 900, 600, SWP_NOZORDER);
    return view;
  }
  // A key-down to the editor as the message loop hands it to the view first: TRUE consumed.
  static BOOL Key(CAutostudioView* view, UINT vk, bool shift = false, HWND target = nullptr) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // 0x80 is the high bit, which marks a key as held down. The other 255 entries keep the state
    // just read.
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    ::SetKeyboardState(keys);
    MSG msg{};
    msg.hwnd = target != nullptr ? target : view->GetEditCtrl().GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    const BOOL consumed = view->PreTranslateMessage(&msg);
    // Shift is let go again, as the keyboard state belongs to the thread and would reach the next
    // key otherwise.
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    return consumed;
  }
  // The key of a character on a US keyboard, and whether Shift makes it.
  static std::pair<UINT, bool> KeyOf(char c) {
    if (c >= 'a' && c <= 'z') return {static_cast<UINT>(c - 'a' + 'A'), false};
    if (c >= 'A' && c <= 'Z') return {static_cast<UINT>(c), true};
    if (c >= '0' && c <= '9') return {static_cast<UINT>(c), false};
    // The index is the digit that makes the character: '(' stands at 9, so it is Shift+9, and ')'
    // at 0, so it is Shift+0.
    static const char kShiftedDigits[] = ")!@#$%^&*(";
    for (int d = 0; d < 10; ++d)
      if (c == kShiftedDigits[d]) return {static_cast<UINT>('0' + d), true};
    // Blank, line feed and tab have the same character in both columns; the plain one is compared
    // first, so they come out without Shift.
    const struct {
      char plain, shifted;
      UINT vk;
    } keys[] = {{';', ':', VK_OEM_1},      {'=', '+', VK_OEM_PLUS}, {',', '<', VK_OEM_COMMA}, {'-', '_', VK_OEM_MINUS},
                {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},    {'`', '~', VK_OEM_3},     {'[', '{', VK_OEM_4},
                {'\\', '|', VK_OEM_5},     {']', '}', VK_OEM_6},    {'\'', '"', VK_OEM_7},    {' ', ' ', VK_SPACE},
                {'\n', '\n', VK_RETURN},   {'\t', '\t', VK_TAB}};
    for (const auto& key : keys) {
      if (c == key.plain) return {key.vk, false};
      if (c == key.shifted) return {key.vk, true};
    }
    ADD_FAILURE() << "no key for " << c;
    return {0, false};
  }
  // Types the text key by key as the message loop hands the keys over: each key-down to the
  // view first and, unless the view consumed it, to the editor with its character.
  static void Type(CAutostudioView* view, const std::string& text) {
    const HWND edit = view->GetEditCtrl().GetSafeHwnd();
    for (const char c : text) {
      const auto [vk, shift] = KeyOf(c);
      // A consumed key has already done its work in the view, so its character must not follow.
      // For '(' the view consumes Shift+9 and writes the pair itself; sending the character too
      // would give a second bracket.
      if (Key(view, vk, shift)) continue;
      // Key has let Shift go, so it is pressed once more for the messages sent straight to the
      // editor. A line feed is sent as a carriage return, the character that the Return key makes.
      BYTE keys[256] = {};
      ::GetKeyboardState(keys);
      keys[VK_SHIFT] = shift ? 0x80 : 0;
      ::SetKeyboardState(keys);
      ::SendMessage(edit, WM_KEYDOWN, vk, 0);
      ::SendMessage(edit, WM_CHAR, c == '\n' ? '\r' : static_cast<unsigned char>(c), 0);
      keys[VK_SHIFT] = 0;
      ::SetKeyboardState(keys);
    }
  }
  // Takes text with bare line feeds: "a\nb" becomes "a\r\nb". Text that already has "\r\n" would
  // come out with two carriage returns.
  static std::string WithCrLf(const std::string& text) {
    std::string out;
    for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  }
  // Reads the entries by index, so a comparison with the result checks their order as well as
  // their texts.
  std::vector<std::string> Items(CXTFlatComboBox& combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString text;
      combo.GetLBText(i, text);
      items.emplace_back(text.GetString());
    }
    return items;
  }
  static std::string Text(CAutostudioView* view) { return view->GetEditCtrl().GetText().GetString(); }

  CMainFrame* frame_ = nullptr;
  CMultiDocTemplate* template_ = nullptr;
  CString baseFolder_;
  // One point for each menu that was opened, so its size also tells how many there were.
  std::vector<CPoint> tracked_;
  int trackedItems_ = 0;
  // The command the next menus answer with. It stays set until changed, so tests put it back to 0
  // before they open a menu that should do nothing.
  UINT choice_ = 0;
};

// ---- Function list ---------------------------------------------------------------------------

TEST(FunctionSignatureTest, LinesReduceToTheirListedSignatures) {
  struct Case {
    const char* line;
    const char* signature;  // "" for none
  };
  // Blanks in the name are dropped, while the text from the bracket on is kept: "Calc Value ( a, b
  // ) {" gives "CalcValue( a, b ) {". The case of the keyword is ignored in the match and kept in
  // the result. No blank is needed after the eight letters of the keyword, which is why
  // "functional" is read as a function named "al".
  const Case cases[] = {
      {"function Main_OnStart()", "function Main_OnStart()"},
      {"FUNCTION   Calc Value ( a, b ) {", "FUNCTION CalcValue( a, b ) {"},
      {"function f(", ""},               // 11 characters: too short a line
      {"function f()", "function f()"},  // 12: reduced, but too short to be listed
      {"function _private(x)", ""},  // not a letter after the blanks
      {"function (x) { return x; }", ""},
      {"var functionName = 1;", ""},
      {"functional(aa, bb);", "function al(aa, bb);"},  // the rule as written
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(autostudio::script_text::FunctionSignature(c.line, static_cast<int>(strlen(c.line)))), c.signature)
        << c.line;
}

TEST(FunctionSignatureTest, TheListIsSortedOnceEachWithShortOnesLeftOut) {
  // The blanks and the tab around a line do not count, so the two Alpha lines are one entry.
  // "function g()" has 12 characters and is left out, "function ab()" has 13 and stays.
  const std::vector<std::string> lines = {"  function Zeta(a)  ", "function Alpha(b)", "\tfunction Alpha(b)",
                                          "function g()", "function ab()", "function Main_OnTimer(nID)", "x = 1;"};
  const std::vector<CString> list = autostudio::script_text::BuildFunctionList(lines);
  std::vector<std::string> texts;
  for (const CString& s : list) texts.emplace_back(s.GetString());
  // The order ignores case: "ab" comes before "Alpha" because b sorts before l, whereas by
  // character codes the capital A would come first.
  EXPECT_EQ(texts, (std::vector<std::string>{"function ab()", "function Alpha(b)", "function Main_OnTimer(nID)",
                                             "function Zeta(a)"}));
  // What is searched for is the bare name in upper case, without the keyword and the parameters.
  EXPECT_EQ(std::string(autostudio::script_text::FunctionSearchText("function Main_OnTimer(nID)")), "MAIN_ONTIMER");
}

TEST(FunctionSignatureTest, ARebuiltListEqualsOneBuiltAfresh) {
  // This object lives through all the edits, unlike BuildFunctionList, which starts from nothing
  // each time. Whatever it keeps between calls must therefore not show in its result.
  autostudio::script_text::CFunctionList kept;
  std::vector<std::string> lines = {"function Beta(b)", "function Alpha(a)", "function Beta(b)", "function Gamma(g)"};
  kept.Build(lines);
  // The fourth line becomes in turn a name that sorts first, the name it began with, an empty line
  // and a third Beta. This covers an entry added, removed, and repeated.
  for (const char* edit : {"function Aardvark(x)", "function Gamma(g)", "", "function Beta(b)"}) {
    lines[3] = edit;
    EXPECT_EQ(kept.Build(lines), autostudio::script_text::BuildFunctionList(lines)) << edit;
  }
  // Built once more from unchanged lines: Beta, Alpha, Beta, Beta, which leaves two entries.
  EXPECT_EQ(kept.Build(lines).size(), 2u) << "Alpha and Beta, once";
}

TEST_F(ScriptEditorTest, TheFunctionListShowsHandlersWithTheirImageAndLeadsToTheFunction) {
  CAutostudioView* view = Open("List", "", "var a = 1;\r\nfunction Zoom(x) {\r\n}\r\nfunction Main_OnStart() {\r\n}\r\nfunction q()\r\n");
  ASSERT_NE(view, nullptr);
  autostudio::CXTFlatComboEx& combo = view->GetFunctionCombo();
  EXPECT_EQ(Items(combo), (std::vector<std::string>{"function Main_OnStart() {", "function Zoom(x) {"}));
  EXPECT_EQ(combo.GetItemImage(0), 4) << "an event handler";
  EXPECT_EQ(combo.GetItemImage(1), 2);
  // Going to a function: its name searched from the top.
  view->GetEditCtrl().SetCaret(5, 0);
  combo.SetCurSel(1);
  // Setting the selection from code sends no CBN_SELCHANGE, so the notification is sent by hand.
  view->SendMessage(WM_COMMAND, MAKEWPARAM(CAutostudioView::kFunctionList, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
  EXPECT_EQ(view->GetEditCtrl().GetCaret().y, 1);
  EXPECT_EQ(std::string(view->GetEditCtrl().GetSelectedText()), "Zoom");
  // Typing a header rebuilds the list.
  view->GetEditCtrl().SetCaret(0, 0);
  view->GetEditCtrl().InsertText("function Added(b) {}\r\n");
  // No messages are pumped between the insertion and this count, so the new entry has to be there
  // without waiting for a timer or a posted message.
  EXPECT_EQ(Items(combo).size(), 3u);
  EXPECT_GE(combo.GetDroppedWidth(), 30);
}

// ---- Searching -------------------------------------------------------------------------------

TEST_F(ScriptEditorTest, TheSearchHistoryKeepsTenNewestFirstAndFindWrapsBothWays) {
  CAutostudioView* view = Open("Find", "", "alpha\r\nbeta\r\nALPHA beta\r\n");
  ASSERT_NE(view, nullptr);
  // Twelve texts go in and ten stay, text11 down to text2. The one added next equals the newest
  // but for its case, so it pushes nothing out and the first spelling remains.
  for (int i = 0; i < 12; ++i) view->AddSearchHistory(("text" + std::to_string(i)).c_str());
  view->AddSearchHistory("TEXT11");  // the same, case ignored
  std::vector<std::string> items = Items(view->GetSearchCombo());
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items.front(), "text11");
  EXPECT_EQ(items.back(), "text2");
  EXPECT_EQ(view->GetSearchCombo().GetItemImage(0), 8);

  CXTPSyntaxEditCtrl& edit = view->GetEditCtrl();
  edit.SetCaret(2, 0);
  ASSERT_TRUE(view->FindScriptText("alpha", TRUE));
  EXPECT_EQ(edit.GetCaret().y, 2) << "from the caret";
  ASSERT_TRUE(view->FindScriptText("alpha", TRUE));
  EXPECT_EQ(edit.GetCaret().y, 0) << "wrapped to the start";
  edit.SetCaret(0, 0);
  ASSERT_TRUE(view->FindScriptText(" beta ", FALSE));
  EXPECT_EQ(edit.GetCaret().y, 2) << "upwards from the end, trimmed";
  const CPoint before = edit.GetCaret();
  EXPECT_FALSE(view->FindScriptText("", TRUE));
  EXPECT_FALSE(view->FindScriptText("gamma", TRUE));
  EXPECT_EQ(edit.GetCaret(), before) << "nothing found, nothing moved";

  // Return in the search box searches and keeps the text at the top.
  view->GetSearchCombo().SetWindowText("beta");
  edit.SetCaret(0, 0);
  // The message names the edit field inside the combo box as its window, which is how the view can
  // tell this Return from one typed in the script.
  EXPECT_TRUE(Key(view, VK_RETURN, false, view->GetSearchCombo().GetEditWindow()));
  EXPECT_EQ(Items(view->GetSearchCombo()).front(), "beta");
  EXPECT_EQ(edit.GetCaret().y, 1);
}

// ---- Comments, wraps, keys -------------------------------------------------------------------

TEST_F(ScriptEditorTest, CommandsAndKeysCommentWrapAndIndentTheSelection) {
  CAutostudioView* view = Open("Keys", "", "");
  ASSERT_NE(view, nullptr);
  CXTPSyntaxEditCtrl& edit = view->GetEditCtrl();
  struct Case {
    const char* name;
    const char* text;
    int line1, col1, line2, col2;  // the selection (equal ends: the caret)
    UINT key;                      // 0: the command
    bool shift;
    UINT command;
    const char* result;
    bool consumed;
  };
  // In the second row the first line is commented and the middle one is not: the markers are taken
  // off and b is not given one. A row that expects false shows a key left to the editor; its text
  // stays as it was because Key does not pass the key on. Shift+/ with a selection is consumed
  // without writing anything, so the selected word is kept.
  const Case cases[] = {
      {"412 comments the lines", "a\r\nb\r\nc", 0, 0, 2, 1, 0, false, 412, "//a\r\n//b\r\n//c", true},
      {"412 uncomments those that have it", "//a\r\nb\r\n//c", 0, 0, 2, 3, 0, false, 412, "a\r\nb\r\nc", true},
      {"412 without a selection", "ab", 0, 1, 0, 1, 0, false, 412, "a//b", true},
      {"413 wraps", "x + y", 0, 0, 0, 5, 0, false, 413, "/*x + y*/", true},
      {"413 unwraps", "/*x*/", 0, 0, 0, 5, 0, false, 413, "x", true},
      {"414 wraps", "x + y", 0, 0, 0, 5, 0, false, 414, "(x + y)", true},
      {"Shift+9 without a selection", "f", 0, 1, 0, 1, '9', true, 0, "f()", true},
      {"Shift+9 wraps", "a + b", 0, 0, 0, 5, '9', true, 0, "(a + b)", true},
      {"Shift+9 unwraps", "(a + b)", 0, 0, 0, 7, '9', true, 0, "a + b", true},
      {"9 alone", "a", 0, 1, 0, 1, '9', false, 0, "a", false},
      {"Shift+8 with a selection", "a", 0, 0, 0, 1, '8', true, 0, "/*a*/", true},
      {"Shift+8 without one", "a", 0, 1, 0, 1, '8', true, 0, "a", false},
      {"pad * with a selection", "a", 0, 0, 0, 1, VK_MULTIPLY, false, 0, "/*a*/", true},
      {"pad * without one", "a", 0, 1, 0, 1, VK_MULTIPLY, false, 0, "a", false},
      {"/ on one line", "a", 0, 0, 0, 1, VK_OEM_2, false, 0, "/*a*/", true},
      {"/ over lines", "a\r\nb", 0, 0, 1, 1, VK_OEM_2, false, 0, "//a\r\n//b", true},
      {"/ without a selection", "a", 0, 1, 0, 1, VK_OEM_2, false, 0, "a", false},
      {"Shift+/ with a selection", "word", 0, 0, 0, 4, VK_OEM_2, true, 0, "word", true},
      {"quote", "a", 0, 0, 0, 1, VK_OEM_7, false, 0, "'a'", true},
      {"Shift+quote", "", 0, 0, 0, 0, VK_OEM_7, true, 0, "\"\"", true},
      {"Shift+[ on one line", "a", 0, 0, 0, 1, VK_OEM_4, true, 0, "{a}", true},
      {"Shift+[ over lines", "a\r\nb", 0, 0, 1, 1, VK_OEM_4, true, 0, "\ta\r\n\tb", true},
      {"Shift+[ on a line with text", "if (x) ", 0, 7, 0, 7, VK_OEM_4, true, 0, "if (x) {}", true},
      {"[ without a selection", "a", 0, 1, 0, 1, VK_OEM_4, false, 0, "a[]", true},
      {"[ with a selection", "a", 0, 0, 0, 1, VK_OEM_4, false, 0, "a", false},
      {"another key", "a", 0, 1, 0, 1, 'A', false, 0, "a", false},
  };
  for (const Case& c : cases) {
    // Each case starts from a new text, with the selection set after it, so no row depends on the
    // one before.
    edit.SetText(c.text);
    edit.SetSelection(c.line1, c.col1, c.line2, c.col2);
    // A command gives no answer about being consumed, so this starts as TRUE, the value that the
    // command rows expect.
    BOOL consumed = TRUE;
    if (c.key != 0)
      consumed = Key(view, c.key, c.shift);
    else
      view->SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_EQ(Text(view), c.result) << c.name;
    EXPECT_EQ(consumed != FALSE, c.consumed) << c.name;
  }
  // Caret between the pair typed.
  edit.SetText("f");
  edit.SetCaret(0, 1);
  Key(view, '9', true);
  EXPECT_EQ(edit.GetCaret(), CPoint(2, 0));
}

TEST_F(ScriptEditorTest, ABlockOnAnIndentedBlankLineIndentsItsMiddleOneStepMore) {
  CAutostudioView* view = Open("Block", "", "");
  ASSERT_NE(view, nullptr);
  CXTPSyntaxEditCtrl& edit = view->GetEditCtrl();
  const int tab = edit.GetSchema().GetTabSize();
  edit.SetText("x\r\n\t\t\r\ny");
  // Columns are counted as shown, not in characters: behind two tab characters the caret is at
  // twice the tab width.
  edit.SetCaret(1, 2 * tab);
  EXPECT_TRUE(Key(view, VK_OEM_4, true));
  // The braces take the indent of the blank line, two tabs, and the line between them gets a
  // third. The caret ends on that middle line, at three tab widths, ready for the first statement.
  EXPECT_EQ(Text(view), "x\r\n\t\t{\r\n\t\t\t\r\n\t\t}\r\ny");
  EXPECT_EQ(edit.GetCaret(), CPoint(3 * tab, 2));
  EXPECT_EQ(std::string(edit.GetUndoName()), "插入语句块");
}

// A script typed key by key reads as typed: each closer the pair keys and blocks wrote is
// stepped over when the trader types it, and the strategy verifies.
TEST_F(ScriptEditorTest, AScriptTypedKeyByKeyReadsAsTypedAndVerifies) {
  CAutostudioView* view = Open("Typed", "", "");
  ASSERT_NE(view, nullptr);
  const std::string script =
      "var names = ['cu2702', \"au2702\"];\n"
      "function Main_OnStart() {\n"
      "    Main.MessageLog('start ' + names[0]);\n"
      "}\n"
      "function Main_OnTimer(nID) {\n"
      "    if (nID > 0) { Main.MessageLog(\"tick\"); }\n"
      "}\n"
      "Main.MessageLog('loaded');";
  Type(view, script);
  // The whole text is compared, so a closer written twice and an indent added to the typed blanks
  // would both show.
  EXPECT_EQ(Text(view), WithCrLf(script));
  EXPECT_TRUE(view->Verify()) << ::testing::PrintToString(Boxes::Shown());
  // The notice reaches the error log through the message queue, so the queue is emptied before it
  // is counted.
  platform::test::PumpMessages();
  const auto* errors = frame_->GetErrorLogPane();
  // A verification that succeeds leaves one entry, the notice that it is finished, and not an
  // empty log.
  ASSERT_EQ(errors->GetErrorCount(), 1);
  EXPECT_EQ(std::string(errors->GetError(0).szText), "验证完毕.");
}

TEST_F(ScriptEditorTest, OnlyTheClosersTheEditorWroteAreSteppedOver) {
  CAutostudioView* view = Open("Closers", "", "");
  ASSERT_NE(view, nullptr);
  CXTPSyntaxEditCtrl& edit = view->GetEditCtrl();
  struct Case {
    const char* what;
    const char* text;  // the text before, the caret at its '|'
    const char* typed;  // '\b' deletes the character before the caret and the one after it
    const char* result;
  };
  // In the second case the caret stands before the trader's own closing quote: a new pair goes in
  // there, so 'a' becomes 'a'''. In the last one "(" writes "()", both brackets are deleted, and
  // the ")" typed next has nothing to step over and is written.
  const Case cases[] = {
      {"a closer the trader wrote is typed again", "f(x|)", ")", "f(x))"},
      {"a quote the trader wrote opens a pair", "'a|'", "'", "'a'''"},
      {"the editor's pair, then its closer", "|", "(a)", "(a)"},
      {"nested pairs", "|", "f(g[1], 'x')", "f(g[1], 'x')"},
      {"a block on a blank line, its brace typed on the next line", "|", "{x;\n}", "{\n\tx;\n}"},
      {"a written closer the trader deleted", "|", "(\b)", ")"},
  };
  for (const Case& c : cases) {
    std::string before = c.text;
    const size_t bar = before.find('|');
    before.erase(bar, 1);
    view->SetScriptText(WithCrLf(before).c_str());
    edit.SetCaret(0, static_cast<int>(bar));
    for (const char ch : std::string(c.typed)) {
      if (ch == '\b') {
        // Backspace takes the character before the caret and Delete the one after it, which
        // together remove an empty pair. The view has to let both pass, and they are then sent to
        // the editor to take effect.
        for (UINT vk : {VK_BACK, VK_DELETE}) {
          EXPECT_FALSE(Key(view, vk));
          ::SendMessage(edit.GetSafeHwnd(), WM_KEYDOWN, vk, 0);
        }
      } else {
        Type(view, std::string(1, ch));
      }
    }
    EXPECT_EQ(Text(view), WithCrLf(c.result)) << c.what;
  }
}

// An error reads whole: the message column takes the pane's width and the output pane keeps
// the whole text; a save under a new name renames the strategy's errors; 文件 offers 保存 and
// 验证 for the strategy in front.
TEST_F(ScriptEditorTest, AnErrorReadsWholeAndFollowsItsStrategyToTheNameItIsSavedUnder) {
  // A wide frame gives the message column room, as its width follows that of the pane.
  frame_->MoveWindow(0, 0, 1400, 800);
  frame_->ShowWindow(SW_SHOW);
  platform::test::PumpMessages();
  // With no path the template makes a new, untitled document. Its strategy therefore has a made-up
  // name until it is saved.
  auto* doc = static_cast<CAutostudioDoc*>(template_->OpenDocumentFile(nullptr));
  ASSERT_NE(doc, nullptr);
  const std::string fresh = CMainFrame::StrategyNameOfCaption(doc->GetTitle()).GetString();
  EXPECT_EQ(fresh, "新策略1");
  POSITION pos = doc->GetFirstViewPosition();
  auto* view = static_cast<CAutostudioView*>(doc->GetNextView(pos));
  view->GetEditCtrl().SetText("var a = 1;\r\nMain.MessageLog('x'));");
  // 验证 from the 文件 menu, enabled for the strategy in front.
  CXTPControls* menus = frame_->GetCommandBars()->GetMenuBar()->GetControls();
  auto* file = dynamic_cast<CXTPControlPopup*>(menus->GetAt(0));
  ASSERT_NE(file, nullptr);
  CXTPCommandBar* items = file->GetCommandBar();
  ASSERT_NE(items, nullptr);
  // The menu is not opened here, so the update that sets which items are enabled is called
  // directly before they are read.
  items->OnUpdateCmdUI();
  // Keyed by command, so the place of the items in the menu does not matter, and a missing item or
  // another caption shows in one comparison.
  std::map<UINT, std::string> captions;
  for (int i = 0; i < items->GetControlCount(); ++i) {
    CXTPControl* item = items->GetControl(i);
    if (item->GetID() == 57603 || item->GetID() == 415) {
      captions[static_cast<UINT>(item->GetID())] = item->GetCaption().GetString();
      EXPECT_TRUE(item->GetEnabled()) << item->GetID();
    }
  }
  EXPECT_EQ(captions, (std::map<UINT, std::string>{{415, "验证(&V)"}, {57603, "保存(&S)"}}));
  // Sent to the main frame and not to the view, so the command also has to find its way to the
  // strategy in front.
  frame_->SendMessage(WM_COMMAND, 415, 0);
  platform::test::PumpMessages();
  auto* errors = frame_->GetErrorLogPane();
  ASSERT_EQ(errors->GetErrorCount(), 1);
  const std::string message = errors->GetError(0).szText;
  // A search backwards from position 0 can only match at the start, so this asks whether the
  // message begins with the word.
  EXPECT_EQ(message.rfind("SyntaxError", 0), 0u) << message;
  EXPECT_EQ(errors->GetError(0).nLine, 2);
  CListCtrl& list = errors->GetList();
  EXPECT_EQ(std::string(list.GetItemText(0, 2)), message);
  EXPECT_GE(list.GetColumnWidth(2), list.GetStringWidth(message.c_str())) << "the message is not cut";
  const auto& output = frame_->GetOutputPane()->GetRecords();
  ASSERT_FALSE(output.empty());
  // The output line is put together from the name, the line number and the message: 新策略1(行号 2):
  // and then the same text the error log shows.
  EXPECT_EQ(std::string(output.back()->strText), fresh + "(行号 2): " + message);
  // Saved as BuyOne: the error names BuyOne.
  ASSERT_TRUE(doc->DoSave((Folder() + "Spot/BuyOne.qssx").c_str(), TRUE));
  EXPECT_EQ(std::string(errors->GetError(0).szName), "BuyOne");
  EXPECT_EQ(std::string(list.GetItemText(0, 0)), "BuyOne");
  // 保存 from the menu writes the strategy again.
  view->GetEditCtrl().SetText("Main.MessageLog('saved');");
  doc->SetModifiedFlag(TRUE);
  frame_->SendMessage(WM_COMMAND, 57603, 0);
  EXPECT_FALSE(doc->IsModified());
  // Read back from the file, so the check does not rest on the modified flag alone.
  EXPECT_EQ(std::string(autoshared::CBaseSpot::GetScriptCode((Folder() + "Spot/BuyOne.qssx").c_str())),
            "Main.MessageLog('saved');");
}

// The delivered strategies: the list of the program folder names each, in name order, and
// each verifies in the studio with the delivered object information.
TEST_F(ScriptEditorTest, TheDeliveredStrategiesAreListedAndEachVerifies) {
  const std::filesystem::path delivered = runFolder_ / "Spot";
  // Replaces object information already in the folder, so that the strategies are verified against
  // the delivered one. The list file is copied without this option, and copy_file throws if one is
  // there.
  std::filesystem::copy_file(delivered / "ObjectInfo.oit", Path("Spot/ObjectInfo.oit"),
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(delivered / "StrategyList.sgl", Path("Spot/StrategyList.sgl"));
  _QV_STRATEGY_LIST root;
  // Loaded at first while the list is in place but none of its strategy files are. The second
  // load, after the files are copied, goes into a fresh root so that nothing of the first result
  // is mixed in.
  ASSERT_EQ(CSpotFileManager::LoadStrategy(&root), 1);
  std::vector<std::string> names;
  for (INT_PTR i = 0; i < root.arrStrategy.GetSize(); ++i)
    names.emplace_back(static_cast<_QV_STRATEGY_LIST*>(root.arrStrategy[i])->strName.GetString());
  EXPECT_TRUE(names.empty()) << "a listed strategy whose file is missing leaves the list";
  for (const char* name : {"Breakout", "DeltaHedge", "MACross"})
    std::filesystem::copy_file(delivered / (std::string(name) + ".qssx"), Path("Spot/" + std::string(name) + ".qssx"));
  _QV_STRATEGY_LIST listed;
  ASSERT_EQ(CSpotFileManager::LoadStrategy(&listed), 1);
  names.clear();
  for (INT_PTR i = 0; i < listed.arrStrategy.GetSize(); ++i)
    names.emplace_back(static_cast<_QV_STRATEGY_LIST*>(listed.arrStrategy[i])->strName.GetString());
  EXPECT_EQ(names, (std::vector<std::string>{"Breakout", "DeltaHedge", "MACross"}));
  for (const std::string& name : names) {
    auto* doc = static_cast<CAutostudioDoc*>(template_->OpenDocumentFile((Folder() + "Spot/" + name + ".qssx").c_str()));
    ASSERT_NE(doc, nullptr) << name;
    POSITION pos = doc->GetFirstViewPosition();
    auto* view = static_cast<CAutostudioView*>(doc->GetNextView(pos));
    EXPECT_NE(Text(view).find("Main_OnUpdateMarket"), std::string::npos) << name;
    EXPECT_EQ(Text(view).find("// "), 0u) << name << ": it opens with its comment";
    // The text holds Chinese characters, so a script read in the wrong code page would not match.
    EXPECT_NE(Text(view).find("沪铜 cu27"), std::string::npos) << name << ": its Chinese reads";
    // The strategies share one error log, so it is emptied for each, or the count of one below
    // would hold for the first only.
    frame_->GetErrorLogPane()->ClearErrors();
    EXPECT_TRUE(view->Verify()) << name << ": " << ::testing::PrintToString(Boxes::Shown());
    platform::test::PumpMessages();
    const auto* errors = frame_->GetErrorLogPane();
    ASSERT_EQ(errors->GetErrorCount(), 1) << name;
    EXPECT_EQ(std::string(errors->GetError(0).szText), "验证完毕.") << name;
  }
}

// ---- Text from elsewhere ---------------------------------------------------------------------

TEST_F(ScriptEditorTest, InsertedTextGoesToTheEndOrTheCaretAndAnyEditClearsTheVerifiedFlag) {
  CAutostudioView* view = Open("Insert", "", "var a = 1;\r\nvar b = 2;");
  ASSERT_NE(view, nullptr);
  CXTPSyntaxEditCtrl& edit = view->GetEditCtrl();
  edit.SetSelection(0, 0, 0, 3);
  view->InsertScriptText("function Main_OnStart()\n{\n    \n}\n", TRUE);
  EXPECT_EQ(Text(view), "var a = 1;\r\nvar b = 2;\r\nfunction Main_OnStart()\r\n{\r\n    \r\n}\r\n") << "the selection kept its text";
  EXPECT_EQ(edit.GetCaret(), CPoint(4, 4)) << "three lines below the former last line, column 5";
  EXPECT_EQ(std::string(edit.GetUndoName()), "插入文本");
  EXPECT_TRUE(view->GetDocument()->IsModified());
  edit.SetCaret(0, 0);
  view->InsertScriptText("// ", FALSE);
  EXPECT_EQ(Text(view).rfind("// var a", 0), 0u);

  ASSERT_TRUE(view->Verify());
  EXPECT_TRUE(view->IsVerified());
  edit.InsertText("x");
  EXPECT_FALSE(view->IsVerified()) << "an edit";
  // Verified again because the edit has taken the flag away; without this the next check would
  // hold whatever MarkModified does.
  ASSERT_TRUE(view->Verify());
  view->MarkModified(TRUE);
  EXPECT_FALSE(view->IsVerified()) << "a modification";
}

// ---- Event stubs -----------------------------------------------------------------------------

TEST_F(ScriptEditorTest, EventStubsAreWrittenOnceWithTheirParametersAndFoundTheSecondTime) {
  CAutostudioView* view = Open("Stubs", "<Object Name=\"K1\" Type=\"7\" ChartID=\"K1\"/><Object Name=\"K2\" Type=\"7\" ChartID=\"K2\"/>",
                               "var n = 0;");
  ASSERT_NE(view, nullptr);
  view->SendMessage(WM_COMMAND, 4002, 0);  // Main_OnTimer
  EXPECT_EQ(Text(view), "var n = 0;\r\nfunction Main_OnTimer(nID)\r\n{\r\n    \r\n}\r\n");
  EXPECT_TRUE(view->HasEventFunction("Main", "OnTimer"));
  EXPECT_FALSE(view->HasEventFunction("Main", "OnStart"));
  view->GetEditCtrl().SetCaret(4, 0);
  view->SendMessage(WM_COMMAND, 4002, 0);
  // "var n = 0;" and its line break take 12 characters, so the first header starts at 12 and a
  // search from 30 can only meet a second one.
  EXPECT_EQ(view->GetEditCtrl().GetText().Find("function Main_OnTimer(", 30), -1) << "not a second time";
  EXPECT_EQ(view->GetEditCtrl().GetCaret().y, 1) << "found instead";
  // A chart object's event with the chart kind's parameters; Main's with its own.
  view->SendMessage(WM_COMMAND, 5002, 0);
  // Within such a group the last digit picks the owner: 5000 is Main, 5001 the first chart and
  // 5002 the second. Both commands write the same event, but the parameters differ because they
  // are looked up by the kind of owner: K2 gets nBars, Main gets strCode and nBars.
  view->SendMessage(WM_COMMAND, 5000, 0);
  EXPECT_TRUE(view->HasEventFunction("K2", "OnBarAppended"));
  EXPECT_NE(Text(view).find("function K2_OnBarAppended(nBars)"), std::string::npos);
  EXPECT_NE(Text(view).find("function Main_OnBarAppended(strCode, nBars)"), std::string::npos);
  // An event the object information lacks, an owner kind it lacks, an id of nothing.
  const std::string before = Text(view);
  for (UINT id : {4001u, 6001u, 8000u, 4010u}) view->SendMessage(WM_COMMAND, id, 0);
  EXPECT_EQ(Text(view), before);
  // The menu: the chart objects in their sub-menus, the checks of the functions that exist.
  CMenu menu;
  ASSERT_TRUE(view->BuildEventStubMenu(menu, FALSE));
  CMenu* events = menu.GetSubMenu(0);
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->GetMenuItemCount(), 16u) << "position 14 removed without the FX object";
  for (int item : {4, 5, 6}) {
    CMenu* sub = events->GetSubMenu(item);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->GetMenuItemCount(), 3u) << "Main and the two charts";
    CString name;
    sub->GetMenuString(2, name, MF_BYPOSITION);
    EXPECT_EQ(std::string(name), "K2");
  }
  // The id is the start of the sub-menu's range plus the place of the owner in it: place 1 at
  // position 4 gives 5001, place 2 at position 6 gives 7002.
  EXPECT_EQ(events->GetSubMenu(4)->GetMenuItemID(1), 5001u);
  EXPECT_EQ(events->GetSubMenu(6)->GetMenuItemID(2), 7002u);
  // The state holds several flags, so the check mark is masked out. OnTimer and the event of K2
  // were written above and are marked; OnStart has no function yet and is not.
  EXPECT_EQ(events->GetMenuState(4002, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(events->GetMenuState(4000, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(events->GetSubMenu(4)->GetMenuState(5002, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  // The context menu holds the same menu as its seventh item; a chosen stub is inserted.
  CMenu context;
  ASSERT_TRUE(view->BuildEventStubMenu(context, TRUE));
  ASSERT_NE(context.GetSubMenu(0)->GetSubMenu(6), nullptr);
  EXPECT_EQ(context.GetSubMenu(0)->GetSubMenu(6)->GetMenuItemCount(), 16u);
  // The tracker will answer with the command for Main's OnStart. The point (-1, -1) is what
  // Windows passes when a context menu is asked for with the keyboard, and the view has to choose
  // a place itself.
  choice_ = 4000;
  view->OpenContextMenu(CPoint(-1, -1));
  CPoint corner(5, 5);
  view->ClientToScreen(&corner);
  ASSERT_EQ(tracked_.size(), 1u);
  EXPECT_EQ(tracked_[0], corner) << "for the keyboard: 5 pixels into the view";
  EXPECT_TRUE(view->HasEventFunction("Main", "OnStart"));
  choice_ = 0;
  view->OpenEventStubMenu(CPoint(40, 50));
  EXPECT_EQ(view->GetEventStubMenuPoint(), CPoint(40, 50));
  // Sixteen items show that the event menu itself was opened, and not the menu that holds it.
  EXPECT_EQ(trackedItems_, 16);
}

TEST_F(ScriptEditorTest, DdeObjectsFillTheirSubMenu) {
  std::string items;
  // Gives the object every item attribute up to kItemCount, each empty, so the number follows the
  // constant when it changes.
  for (int i = 0; i < autoshared::CBaseDDE::kItemCount; ++i) items += " Item" + std::to_string(i) + "=\"\"";
  CAutostudioView* view = Open("Dde", "<Object Name=\"Feed\" Type=\"13\" Service=\"excel\" Topic=\"t\"" + items + "/>", "");
  ASSERT_NE(view, nullptr);
  CMenu menu;
  ASSERT_TRUE(view->BuildEventStubMenu(menu, FALSE));
  CMenu* dde = menu.GetSubMenu(0)->GetSubMenu(14);  // 15 before the FX item went
  ASSERT_NE(dde, nullptr);
  ASSERT_EQ(dde->GetMenuItemCount(), 1u);
  EXPECT_EQ(dde->GetMenuItemID(0), 8000u);
  CString name;
  dde->GetMenuString(0, name, MF_BYPOSITION);
  EXPECT_EQ(std::string(name), "Feed");
}

// ---- Layout ----------------------------------------------------------------------------------

TEST_F(ScriptEditorTest, TheBarSplitsTheWidthAboveTheEditor) {
  CAutostudioView* view = Open("Bar", "", "");
  ASSERT_NE(view, nullptr);
  const int h = view->GetBarHeight();
  ASSERT_GT(h, 0);
  // Window rectangles come in screen coordinates; in those of the view they can be compared with
  // the numbers of the layout.
  auto rectOf = [&](CWnd& wnd) {
    CRect rect;
    wnd.GetWindowRect(&rect);
    view->ScreenToClient(&rect);
    return rect;
  };
  for (int cx : {600, 451, 50}) {
    // The message is sent without resizing the window, so the layout has to go by the size in the
    // message. At 451 the two boxes share 401 pixels as 200 and 201, the odd one going to the
    // search box. At 50 only the button has room and both boxes are 0 wide.
    view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(cx, 400));
    const int c = cx - 50;
    EXPECT_EQ(rectOf(view->GetFunctionCombo()).left, 0) << cx;
    EXPECT_EQ(rectOf(view->GetFunctionCombo()).Width(), c / 2) << cx;
    EXPECT_EQ(rectOf(view->GetSearchCombo()).left, c / 2) << cx;
    EXPECT_EQ(rectOf(view->GetSearchCombo()).Width(), c - c / 2) << cx;
    EXPECT_EQ(rectOf(view->GetSearchButton()), CRect(c, 0, c + 50, h)) << cx;
    EXPECT_EQ(rectOf(view->GetEditCtrl()), CRect(0, h, cx, 400)) << cx;
  }
}

// ---- Verification ----------------------------------------------------------------------------

TEST_F(ScriptEditorTest, AGoodStrategyIsVerifiedWithOneNoticeAndNothingStarted) {
  // The two top-level lines run during the verification and the body of Main_OnStart does not. The
  // cancelled order makes the answer of the host visible, as its value becomes part of the logged
  // text.
  CAutostudioView* view =
      Open("Good", "", "var r = Main.OrderCancel('A1', '1001');\r\nMain.MessageLog('order ' + r);\r\n"
                       "function Main_OnStart() { Main.MessageLog('started'); }\r\n");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->Verify()) << ::testing::PrintToString(Boxes::Shown());
  platform::test::PumpMessages();
  const auto* errors = frame_->GetErrorLogPane();
  ASSERT_EQ(errors->GetErrorCount(), 1);
  // Kind 1 is the notice; the syntax error and the time limit below are logged as kind 2.
  EXPECT_EQ(errors->GetError(0).nKind, 1);
  EXPECT_EQ(std::string(errors->GetError(0).szText), autoshared::GetSpotMsg(8));
  EXPECT_EQ(std::string(errors->GetError(0).szText), "验证完毕.");
  EXPECT_EQ(std::string(errors->GetError(0).szName), "Good");
  const auto& output = frame_->GetOutputPane()->GetRecords();
  ASSERT_EQ(output.size(), 1u) << "Main_OnStart never ran";
  // Blanks or a line break at the end of the record are cut from a copy, so that only the text is
  // compared.
  EXPECT_EQ(std::string(CString(output[0]->strText).TrimRight()), "order 0") << "the order answered 0";
  EXPECT_FALSE(std::filesystem::exists(Path("Spot/Good.ttivmsp"))) << "the copy lives in memory";
}

TEST_F(ScriptEditorTest, ASyntaxErrorIsReportedWithItsLine) {
  CAutostudioView* view = Open("Broken", "", "var a = 1;\r\nvar b = 2;\r\nvar = ;\r\n");
  ASSERT_NE(view, nullptr);
  view->Verify();
  const auto* errors = frame_->GetErrorLogPane();
  ASSERT_EQ(errors->GetErrorCount(), 1);
  EXPECT_EQ(errors->GetError(0).nKind, 2);
  EXPECT_EQ(errors->GetError(0).nLine, 3);
  EXPECT_EQ(std::string(errors->GetError(0).szName), "Broken");
  // A double click on the error's line in the error log puts the caret on line 3.
  auto* pane = frame_->GetErrorLogPane();
  // Builds the notification the list control would send for a double click on an entry and hands
  // it to the pane, so no mouse is needed.
  auto doubleClick = [pane](int item) {
    NMITEMACTIVATE nm{};
    nm.hdr.hwndFrom = pane->GetList().GetSafeHwnd();
    nm.hdr.idFrom = 10000;
    nm.hdr.code = NM_DBLCLK;
    nm.iItem = item;
    pane->SendMessage(WM_NOTIFY, 10000, reinterpret_cast<LPARAM>(&nm));
  };
  // Moves the caret away first, so that the jump to the error can be seen. The log counts lines
  // from 1 and the caret from 0, hence 3 there and 2 here.
  view->GoToLine(0);
  doubleClick(0);
  EXPECT_EQ(view->GetEditCtrl().GetCaret().y, 2) << "the third line, counted from 0";
  // A message without a line leads nowhere; nor one of a strategy that is not open.
  SCRIPT_MESSAGE_RECORD record{};
  autoengine::BuildMessageRecord(record, "Broken", "no line", kScriptMessageError, 0, -1);
  pane->AddError(record);
  autoengine::BuildMessageRecord(record, "Closed", "elsewhere", kScriptMessageError, 2, -1);
  pane->AddError(record);
  view->GoToLine(0);
  doubleClick(1);
  doubleClick(2);
  EXPECT_EQ(view->GetEditCtrl().GetCaret().y, 0);
}

TEST_F(ScriptEditorTest, AnObjectFailingItsCheckStopsTheVerificationBeforeAnythingRuns) {
  CAutostudioView* view = Open("NoPath", "<Object Name=\"Lib\" Type=\"10\" FilePath=\"\"/>", "Main.MessageLog('ran');");
  ASSERT_NE(view, nullptr);
  // The object has an empty file path and fails its check. The script would log "ran" if it were
  // started, so the empty output shows that it was not.
  EXPECT_FALSE(view->Verify());
  EXPECT_FALSE(view->IsVerified());
  EXPECT_EQ(Boxes::Shown().size(), 1u) << "the object's own message";
  platform::test::PumpMessages();
  EXPECT_TRUE(frame_->GetOutputPane()->GetRecords().empty());
  EXPECT_EQ(frame_->GetErrorLogPane()->GetErrorCount(), 0);
}

TEST_F(ScriptEditorTest, AnEndlessTopLevelIsStoppedAtTheLimit) {
  CAutostudioView* view = Open("Loop", "", "Main.MessageLog('go');\r\nvar n = 0;\r\nfor (;;) { n++; }\r\n");
  ASSERT_NE(view, nullptr);
  // Time moves only when the test advances it, so the limit is reached without a real wait and
  // does not depend on how fast the machine is.
  platform::ManualClock clock;
  HANDLE looping = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  // The script calls MessageLog right before its loop, so this replacement tells the other thread
  // that the script is running. Advancing the clock before that could use up the time too early.
  autoengine::testing::SetMainMemberBody("MessageLog", [&](const std::vector<CString>&) {
    SetEvent(looping);
    return CString();
  });
  // Verify does not return while the loop runs, so the clock has to be moved from another thread.
  // 250 ms is past the limit of 200 that SetUp wrote.
  std::thread advance([&] {
    WaitForSingleObject(looping, INFINITE);
    clock.AdvanceMs(250);
  });
  view->Verify();
  // The thread uses the event and the clock by reference, so it has to end before the handle is
  // closed and the clock goes out of scope.
  advance.join();
  CloseHandle(looping);
  // The replacement refers to the local event handle, so it is removed before the test ends.
  autoengine::testing::SetMainMemberBody("MessageLog", nullptr);
  const auto* errors = frame_->GetErrorLogPane();
  ASSERT_EQ(errors->GetErrorCount(), 1);
  CString text;
  text.Format(autoshared::GetSpotMsg(61), "Loop", 200);
  EXPECT_EQ(std::string(errors->GetError(0).szText), text.GetString());
  EXPECT_EQ(errors->GetError(0).nKind, 2);
  EXPECT_EQ(errors->GetError(0).nLine, 3);
}

TEST_F(ScriptEditorTest, AFileTheEngineCannotLoadFailsTheHostsCreation) {
  CAutostudioView* view = Open("Host", "", "");
  ASSERT_NE(view, nullptr);
  // A file in memory with a path but no strategy in it: the 14 bytes are the length of the text.
  // Create has to report this and leave no window behind.
  CMemFile damaged;
  damaged.SetFilePath((Folder() + "Spot\\Host.ttivmsp").c_str());
  damaged.Write("not a strategy", 14);
  autostudio::CVerifySpotWnd host;
  EXPECT_FALSE(host.Create(&damaged, view));
  EXPECT_EQ(host.GetSafeHwnd(), nullptr);
}

TEST(VerifyHostTest, EverySlotIsAnsweredNeutrally) {
  autostudio::CVerifySpotWnd host;
  // The calls go through the interface, so they reach the host as overrides and not as members of
  // its own class. No window is created for them.
  ISpotCoreManager& slots = host;
  CString name = "kept";
  // The name and the list start with a value, so a slot that wrote to its output parameters would
  // be noticed. An empty start would hide one that clears them.
  CStringArray codes;
  codes.Add("IF2701");
  EXPECT_EQ(slots.RequestData(nullptr), 1);
  EXPECT_EQ(slots.SendOrder(nullptr), 0);
  slots.PrintMessage("text");
  EXPECT_EQ(slots.CreateChartWnd(nullptr), 0);
  EXPECT_EQ(slots.ConnectChart(1, 2), 1);
  EXPECT_TRUE(slots.GetDisplayCode(nullptr, "IF2701").IsEmpty());
  EXPECT_TRUE(slots.GetItemKey("IF2701", name).IsEmpty());
  EXPECT_EQ(std::string(name), "kept");
  EXPECT_TRUE(slots.GetATMCallRecent(1, 2).IsEmpty());
  EXPECT_TRUE(slots.GetATMPutRecent(1, 2).IsEmpty());
  EXPECT_EQ(slots.GetOptionData("x", 1, 2), 0.0);
  EXPECT_EQ(slots.GetOptionDataEx(1, 2, 3, 4), 0.0);
  EXPECT_EQ(slots.GetRiskFreeRate(), 0.0);
  EXPECT_EQ(slots.GetVolatility(), 0.0);
  EXPECT_EQ(slots.ReservedSlot13(1, 2), 0);
  EXPECT_EQ(slots.GetATMCount(1), 0);
  slots.OnPaused();
  EXPECT_TRUE(slots.GetRecentFutureCode("IF").IsEmpty());
  EXPECT_TRUE(slots.ReservedSlot17("x").IsEmpty());
  EXPECT_EQ(slots.GetInvestorInfo(1, 2, 3, 4, 5), 0.0);
  // The one count here that is answered with -1 and not with 0.
  EXPECT_EQ(slots.GetItemCountOfInterest(1, "group"), -1);
  EXPECT_TRUE(slots.GetItemCodeInInterest(1, "group", 0).IsEmpty());
  EXPECT_EQ(slots.GetItemCodes(1, "group", &codes), 0);
  EXPECT_EQ(codes.GetSize(), 1) << "untouched";
  EXPECT_EQ(slots.GetTickSize(nullptr, 1.5), 0.0);
  slots.RemoveRealData("key");
  slots.RefreshAccount("A1");
  EXPECT_EQ(slots.ReqPowerSearch("cond"), 0);
  EXPECT_EQ(slots.GetMarketStatus(), 0);
  EXPECT_TRUE(slots.SendInterests("g", &codes, TRUE).IsEmpty());
  EXPECT_TRUE(slots.GetCodeByExercisePrice(1, 2.0).IsEmpty());
  EXPECT_EQ(slots.GetLimitedTime(1), 0);
  EXPECT_EQ(slots.GetTickValue(nullptr), 0.0);
  EXPECT_TRUE(slots.ConvertDecimalToNBases(1.0, nullptr).IsEmpty());
  EXPECT_EQ(slots.ConvertNBasesToDecimal("1", nullptr), 0.0);
  EXPECT_EQ(slots.CreateGridWnd(nullptr), nullptr);
  EXPECT_EQ(slots.IsAccountUsable("A1"), 0);
  EXPECT_TRUE(slots.GetUnderlyingCode(nullptr, 1).IsEmpty());
  EXPECT_EQ(slots.GetPriceInfo(nullptr, 1), 0.0);
}


// ---- Properties sheet and printing -------------------------------------------------------------

// Steps run one by one, each while a modal window owned by a watched window idles (the
// frame's for the sheet, the print dialog and the preview; the sheet's for its colour dialog).
struct IdleSteps {
  static std::vector<std::function<void(HWND)>>& Steps() {
    static std::vector<std::function<void(HWND)>> steps;
    return steps;
  }
  static std::map<HWND, WNDPROC>& Procs() {
    static std::map<HWND, WNDPROC> procs;
    return procs;
  }
  // Windows sends WM_ENTERIDLE to the owner of a modal window whose queue has run empty, with the
  // modal window in lParam. That makes it possible to act inside a dialog while the call that
  // opened it has not returned. Every message, this one included, goes on to the former procedure.
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC old = Procs()[hwnd];
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !Steps().empty()) {
      // The step is copied and taken off the list before it runs. It may open a dialog of its own,
      // whose idling comes back here and must find the next step and not the same one again.
      const auto step = Steps().front();
      Steps().erase(Steps().begin());
      const HWND modal = reinterpret_cast<HWND>(lParam);
      step(modal);
      // An empty message makes the modal loop turn once more and fall idle again, which starts the
      // next step. The step may have closed the window, so that is checked first.
      if (::IsWindow(modal)) ::PostMessage(modal, WM_NULL, 0, 0);
    }
    return ::CallWindowProc(old, hwnd, message, wParam, lParam);
  }
  static void Watch(HWND hwnd) {
    // Watching a window twice would store Proc as its own former procedure, and the first message
    // would then call itself without end.
    if (Procs().count(hwnd) != 0) return;
    Procs()[hwnd] = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&IdleSteps::Proc)));
  }
  // The former procedure is put back only where the window still exists; a closed sheet or dialog
  // needs none. Steps left over are dropped so that they cannot run in the next test.
  static void Forget() {
    for (const auto& [hwnd, old] : Procs())
      if (::IsWindow(hwnd)) ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    Procs().clear();
    Steps().clear();
  }
};

class EditorSheetTest : public ScriptEditorTest {
 protected:
  void SetUp() override {
    ScriptEditorTest::SetUp();
    // The quit an earlier case's frame posted when it closed would end the modal loops.
    MSG quit;
    while (::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  void TearDown() override {
    // Done before the base class destroys the frame, so the frame closes with its own window
    // procedure.
    IdleSteps::Forget();
    ScriptEditorTest::TearDown();
  }
  // Sends the command of a button click and waits for it to be handled. If the button opens a
  // dialog, this returns only when that dialog has closed.
  static void Press(HWND dialog, int id) {
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
  }
  // Selects the page before asking for its window, because a property page is created when it is
  // first shown. The sheet is left on that page.
  static HWND Page(HWND sheet, int index) {
    ::SendMessage(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    return reinterpret_cast<HWND>(::SendMessage(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
  }
  // The editor shown on the screen, painted.
  void Show(CAutostudioView* view) {
    frame_->SetWindowPos(nullptr, 0, 0, 1200, 800, SWP_NOZORDER | SWP_SHOWWINDOW);
    view->GetParentFrame()->ActivateFrame(SW_SHOWMAXIMIZED);
    view->GetEditCtrl().Invalidate();
    platform::test::PumpMessages();
  }
  // The client x of each pixel column of a row of the editor that shows a colour on the screen.
  static std::vector<int> ColumnsOf(CXTPSyntaxEditCtrl& edit, COLORREF color, int row = 0) {
    std::vector<int> xs;
    CRect client;
    edit.GetClientRect(&client);
    for (int x = 0; x < client.right; ++x)
      for (int y = row * edit.GetRowHeight(); y < (row + 1) * edit.GetRowHeight(); ++y) {
        CPoint at(x, y);
        edit.ClientToScreen(&at);
        if (platform::test::ReadPixel(at.x, at.y) == color) {
          xs.push_back(x);
          break;
        }
      }
    return xs;
  }
  // Answers an empty text when the converter is not installed or fails, which the caller tells
  // apart from a PDF with the wrong content.
  static std::string PdfText(const std::string& pdf) {
    if (!std::filesystem::exists("/usr/bin/pdftotext")) return {};
    const std::string txt = pdf + ".txt";
    const std::string command = "/usr/bin/pdftotext -layout '" + pdf + "' '" + txt + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(txt, std::ios::binary);
    // The converter writes UTF-8; the expected texts are in the system code page.
    return platform::Utf16ToAcp(platform::Utf8ToUtf16(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())));
  }
};

// Command 407 from the editor's context menu: the tab width and the keyword colour applied
// with 应用 while the sheet is up, the font with OK; 取消 of a second sheet changes nothing.
TEST_F(EditorSheetTest, ThePropertiesSheetSetsTabWidthFontAndColoursOfTheEditor) {
  CAutostudioView* view = Open("Sheet", "", "x\tvar y = 1;");
  ASSERT_NE(view, nullptr);
  CXTPSyntaxEditCtrl& edit = view->GetEditCtrl();
  Show(view);
  const COLORREF keyword = edit.GetSchema().GetColor(xtpEditTokenKeyword);
  const std::vector<int> before = ColumnsOf(edit, keyword);
  ASSERT_FALSE(before.empty()) << "\"var\" in the keyword colour";
  const int left = edit.GetTextLeft(), charWidth = edit.GetCharWidth();
  // The x fills column 0 and the tab leads to column 4, where "var" starts. One pixel is allowed
  // to the left for the edge of the letter, and the upper bound is the next column.
  EXPECT_GE(before.front(), left + 4 * charWidth - 1) << "after a tab of four";
  EXPECT_LT(before.front(), left + 5 * charWidth);
  const int rowHeight = edit.GetRowHeight();
  LOGFONT font{};
  ASSERT_TRUE(edit.GetEditFont(font));
  const std::string faceBefore = font.lfFaceName;

  // The same three parts, 200, 0 and 100, are typed into the colour dialog below.
  constexpr COLORREF kChosen = RGB(200, 0, 100);
  std::string face;
  std::vector<std::string> faces;
  bool appliedWhileOpen = false;
  IdleSteps::Watch(frame_->GetSafeHwnd());
  IdleSteps::Steps() = {
      [&](HWND sheet) {
        // 编辑器: a tab of eight.
        const HWND page = Page(sheet, 0);
        ::SetDlgItemInt(page, CXTPSyntaxEditPropertiesSheet::kTabSize, 8, FALSE);
        // 颜色: 关键字 through the colour dialog.
        const HWND colors = Page(sheet, 2);
        const HWND list = ::GetDlgItem(colors, CXTPSyntaxEditPropertiesSheet::kColorList);
        ASSERT_EQ(::SendMessage(list, LB_GETCOUNT, 0, 0), XTP_EDIT_SETTINGS::kColorCount);
        char text[32] = {};
        ::SendMessage(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, "关键字");
        ::SendMessage(list, LB_SETCURSEL, 1, 0);
        ::SendMessage(colors, WM_COMMAND, MAKEWPARAM(CXTPSyntaxEditPropertiesSheet::kColorList, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(list));
        // The colour dialog belongs to the sheet, so its idle messages go there and not to the
        // frame.
        IdleSteps::Watch(sheet);
        // Put in front, because the second half of the sheet's work is already waiting in the list
        // and the colour dialog falls idle first. This has to be done before the button is
        // pressed, as the press does not return until that dialog is closed.
        IdleSteps::Steps().insert(IdleSteps::Steps().begin(), [](HWND dialog) {
          ::SetDlgItemInt(dialog, 706, 200, FALSE);
          ::SetDlgItemInt(dialog, 707, 0, FALSE);
          ::SetDlgItemInt(dialog, 708, 100, FALSE);
          Press(dialog, IDOK);
        });
        Press(colors, CXTPSyntaxEditPropertiesSheet::kColorChoose);
      },
      [&](HWND sheet) {
        Press(sheet, ID_APPLY_NOW);
        // Taken while the sheet is still open. After OK the settings would be in the editor in any
        // case, and nothing would show what the apply button did.
        appliedWhileOpen = edit.GetSchema().GetTabSize() == 8 && edit.GetSchema().GetColor(xtpEditTokenKeyword) == kChosen;
        // 字体: another face of the list at 20 points.
        const HWND page = Page(sheet, 1);
        const HWND combo = ::GetDlgItem(page, CXTPSyntaxEditPropertiesSheet::kFontFace);
        const int count = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
          char name[LF_FACESIZE] = {};
          ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
          faces.emplace_back(name);
          // The first face that differs from the present one is chosen, whatever fonts the machine
          // has. The loop still runs to the end, so that a failure can tell how many there were.
          if (face.empty() && faces.back() != faceBefore) {
            face = faces.back();
            ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            ::SendMessage(page, WM_COMMAND, MAKEWPARAM(CXTPSyntaxEditPropertiesSheet::kFontFace, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(combo));
          }
        }
        ::SetDlgItemText(page, CXTPSyntaxEditPropertiesSheet::kFontSize, "20");
        ::SendMessage(page, WM_COMMAND, MAKEWPARAM(CXTPSyntaxEditPropertiesSheet::kFontSize, CBN_EDITCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(page, CXTPSyntaxEditPropertiesSheet::kFontSize)));
        const auto pictures = runFolder_ / "screenshots" / "autostudio";
        std::filesystem::create_directories(pictures);
        platform::test::CaptureWindowToPng(sheet, (pictures / "studio-editor-properties-font.png").string());
        Page(sheet, 2);
        platform::test::CaptureWindowToPng(sheet, (pictures / "studio-editor-properties-colours.png").string());
        Press(sheet, IDOK);
      }};
  choice_ = 407;
  // The tracker answers with 407, which opens the sheet. It is modal, so this call returns only
  // after the steps have closed it with OK.
  view->OpenContextMenu(CPoint(-1, -1));
  choice_ = 0;
  // A step that is still in the list would mean that a dialog it was meant for did not come up.
  EXPECT_TRUE(IdleSteps::Steps().empty()) << "the sheet and the colour dialog came up";
  EXPECT_TRUE(appliedWhileOpen) << "应用 puts the settings into the editor";
  ASSERT_FALSE(face.empty()) << faces.size() << " faces listed";

  ASSERT_TRUE(edit.GetEditFont(font));
  EXPECT_EQ(std::string(font.lfFaceName), face);
  EXPECT_EQ(font.lfHeight, XTP_EDIT_SETTINGS::HeightOfPoints(20));
  EXPECT_GT(edit.GetRowHeight(), rowHeight);
  // Painted anew before the pixels are read. The text start and the character width are asked for
  // again below, as both may have changed with the font.
  Show(view);
  const std::vector<int> after = ColumnsOf(edit, kChosen);
  ASSERT_FALSE(after.empty()) << "\"var\" in the chosen colour";
  EXPECT_TRUE(ColumnsOf(edit, keyword).empty()) << "the old keyword colour is gone";
  EXPECT_GE(after.front(), edit.GetTextLeft() + 8 * edit.GetCharWidth() - 1) << "after a tab of eight";
  EXPECT_LT(after.front(), edit.GetTextLeft() + 9 * edit.GetCharWidth());
  const auto pictures = runFolder_ / "screenshots" / "autostudio";
  std::filesystem::create_directories(pictures);
  EXPECT_TRUE(platform::test::PrintWindowToPng(edit.GetSafeHwnd(), (pictures / "studio-editor-properties.png").string()));

  // A second sheet cancelled: nothing changes.
  IdleSteps::Steps() = {[&](HWND sheet) {
    ::SetDlgItemInt(Page(sheet, 0), CXTPSyntaxEditPropertiesSheet::kTabSize, 2, FALSE);
    Press(sheet, IDCANCEL);
  }};
  // The frame is still watched from the first sheet, so new steps are all that the second one
  // needs.
  view->SendMessage(WM_COMMAND, 407);
  EXPECT_TRUE(IdleSteps::Steps().empty());
  EXPECT_EQ(edit.GetSchema().GetTabSize(), 8);
}

// 打印 (57607) through the print dialog into a PDF that holds the script, its lines past the
// page's width carried on and the strategy's name in the foot; the preview (57609) shows the
// pages and prints them from its 打印 button.
TEST_F(EditorSheetTest, PrintingPutsTheScriptIntoAPdfAndThePreviewShowsItsPages) {
  std::string script;
  // Each value is seven times its number, so the first line reads 7 and the last 840. Finding both
  // shows that the text was printed from its beginning to its end.
  for (int i = 1; i <= 120; ++i) script += "var line" + std::to_string(i) + " = " + std::to_string(i * 7) + ";\r\n";
  const std::string wide = "var wide = \"" + std::string(150, 'w') + "\";";
  script += "function Main_OnStart() {\r\n\tMain.MessageLog(\"开始\");\r\n}\r\n" + wide;
  CAutostudioView* view = Open("PrintMe", "", script);
  ASSERT_NE(view, nullptr);
  const std::string pdf = Path("printed.pdf").string();
  IdleSteps::Watch(frame_->GetSafeHwnd());
  IdleSteps::Steps() = {[&](HWND dialog) {
    ::SetDlgItemText(dialog, edt4, pdf.c_str());
    Press(dialog, IDOK);
  }};
  // The tracker picks the print command, and the step above fills in the file name and confirms
  // while the print dialog is open.
  choice_ = ID_FILE_PRINT;
  view->OpenContextMenu(CPoint(-1, -1));
  choice_ = 0;
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = PdfText(pdf);
  // Without a text to look at, the test ends here as skipped, and the preview below is not run.
  if (text.empty()) GTEST_SKIP() << "no pdftotext to read the PDF with";
  for (const char* expected : {"var line1 = 7;", "var line120 = 840;", "function Main_OnStart() {", "Main.MessageLog",
                               "PrintMe", "第 1 页"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  // The 150 letters do not fit on one printed line, so the statement is not found in one piece,
  // but a run of 60 of them is.
  EXPECT_EQ(text.find(wide), std::string::npos) << "a line wider than the page is carried on";
  EXPECT_NE(text.find(std::string(60, 'w')), std::string::npos);
  EXPECT_NE(text.find("第 2 页"), std::string::npos) << "121 lines take more than a page";

  // The preview: the first page drawn, 下一页, then 打印 into a second file.
  const std::string again = Path("again.pdf").string();
  int darkFirst = 0, darkSecond = 0;
  std::string title;
  // Counts dark pixels as a measure of the text on the page. The window is repainted at once, the
  // upper 40 pixels are left out, and every second pixel in both directions is enough.
  auto dark = [](HWND preview) {
    CRect client;
    ::GetClientRect(preview, &client);
    ::RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    int n = 0;
    for (int y = client.top + 40; y < client.bottom; y += 2)
      for (int x = client.left; x < client.right; x += 2) {
        CPoint at(x, y);
        ::ClientToScreen(preview, &at);
        const COLORREF c = platform::test::ReadPixel(at.x, at.y);
        if (GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60) ++n;
      }
    return n;
  };
  IdleSteps::Steps() = {[&](HWND preview) {
                          char caption[128] = {};
                          ::GetWindowText(preview, caption, sizeof caption);
                          title = caption;
                          darkFirst = dark(preview);
                          const auto pictures = runFolder_ / "screenshots" / "autostudio";
                          std::filesystem::create_directories(pictures);
                          platform::test::CaptureWindowToPng(preview, (pictures / "studio-print-preview.png").string());
                          // Button 103 goes to the next page and the count is taken again. Button
                          // 101 prints and opens the print dialog, so the second step runs while
                          // this one still waits inside Press.
                          Press(preview, 103);
                          darkSecond = dark(preview);
                          Press(preview, 101);
                        },
                        [&](HWND dialog) {
                          ::SetDlgItemText(dialog, edt4, again.c_str());
                          Press(dialog, IDOK);
                        }};
  view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
  EXPECT_TRUE(IdleSteps::Steps().empty());
  EXPECT_EQ(title, "PrintMe - 打印预览");
  EXPECT_GT(darkFirst, 0) << "the first page's text";
  EXPECT_GT(darkSecond, 0) << "the second page's text";
  // The pages hold different text, so an equal count would suggest that the preview had stayed on
  // the first one.
  EXPECT_NE(darkFirst, darkSecond) << "another page";
  EXPECT_NE(PdfText(again).find("var line1 = 7;"), std::string::npos);
}

}  // namespace scripteditor_test
