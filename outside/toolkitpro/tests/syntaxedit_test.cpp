// The syntax editor as a trader types in it: columns with tabs, selections, named and
// chained undo steps, find, going to a line, read-only, virtual space, the clipboard, text
// from the input method, the colours of the script's parts on screen, and member completion
// with its keys.
#include <functional>

#include "protest.h"
#include "toolkitpro/xtpsyntaxedit.h"

namespace syntaxedit_test {

using namespace protest;

// The editor's parent: counts the change notices.
class Parent : public Host {
 public:
  // Only ever counted up, so a test compares it with a value taken earlier.
  int changes = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // lParam points to an NMHDR only for WM_NOTIFY, so the message is tested first. The code field
    // is unsigned, hence the cast of the negative constant.
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(XTP_EDIT_NM_EDITCHANGED))
      ++changes;
    return Host::WindowProc(message, wParam, lParam);
  }
};

class SyntaxEditTest : public ProTest {
 public:
  void SetUp() override {
    // The base set-up comes first because it creates the application object and the display that
    // the editor window needs.
    ProTest::SetUp();
    ASSERT_TRUE(edit_.Create(&parent_, CRect(0, 0, 600, 400), 7));
    // Injected keys go to the window with the focus, so Key depends on this call.
    edit_.SetFocus();
    Pump();
  }
  void Type(const char* text) {
    // Each byte is sent as its own WM_CHAR, so a double-byte character arrives as two messages
    // that the editor has to join. The cast keeps bytes above 127 from turning negative.
    // SendMessage returns after handling, so no pump is needed.
    for (const char* p = text; *p; ++p) edit_.SendMessage(WM_CHAR, static_cast<unsigned char>(*p), 0);
  }
  void Key(UINT vk, bool shift = false) {
    // Shift is held down around the key press and released before the pump, so the editor has to
    // see the state that belonged to each key.
    if (shift) platform::test::InjectKey(VK_SHIFT, true);
    platform::test::InjectKeyPress(vk);
    if (shift) platform::test::InjectKey(VK_SHIFT, false);
    Pump();
  }
  // Declared before edit_, so the editor is destroyed first, while its parent window still exists.
  Parent parent_;
  CXTPSyntaxEditCtrl edit_;
};

TEST_F(SyntaxEditTest, EditingCases) {
  struct Case {
    const char* what;
    const char* text;  // before
    std::function<void(SyntaxEditTest&, CXTPSyntaxEditCtrl&)> act;
    const char* after;
    // The point has the column in x and the line in y, the reverse of SetCaret and SetSelection,
    // which take the line first.
    CPoint caret;  // column, line
  };
  // Tab stops are four columns apart: in the first case "a" fills column 0, the tab reaches column
  // 4, and "bc" leaves the caret at 6.
  const Case cases[] = {
      {"typing and a tab to the next stop", "", [](SyntaxEditTest& t, CXTPSyntaxEditCtrl&) { t.Type("a\tbc"); },
       "a\tbc", CPoint(6, 0)},
      {"Return splits the line", "abcd",
       [](SyntaxEditTest& t, CXTPSyntaxEditCtrl& e) {
         e.SetCaret(0, 2);
         t.Type("\r");
       },
       "ab\r\ncd", CPoint(0, 1)},
      {"a column inside a tab goes to the tab's start", "\tx", [](SyntaxEditTest&, CXTPSyntaxEditCtrl& e) { e.SetCaret(0, 2); },
       "\tx", CPoint(0, 0)},
      {"a selection over three lines replaced", "one\r\ntwo\r\nthree",
       [](SyntaxEditTest&, CXTPSyntaxEditCtrl& e) {
         e.SetSelection(0, 1, 2, 2);
         EXPECT_EQ(e.GetSelectedText(), "ne\r\ntwo\r\nth");
         e.InsertText("-");
       },
       "o-ree", CPoint(2, 0)},
      {"shift and the arrows select by keyboard", "abc\r\ndef",
       [](SyntaxEditTest& t, CXTPSyntaxEditCtrl& e) {
         e.SetCaret(0, 1);
         // Down extends the selection from column 1 of the first line to column 1 of the second,
         // and Right takes it to column 2. Backspace then removes just the selection, leaving "a"
         // and "f".
         t.Key(VK_DOWN, true);
         t.Key(VK_RIGHT, true);
         EXPECT_EQ(e.GetSelectedText(), "bc\r\nde");
         t.Key(VK_BACK);
       },
       "af", CPoint(1, 0)},
      {"Backspace at a line's start joins the lines", "ab\r\ncd",
       [](SyntaxEditTest& t, CXTPSyntaxEditCtrl& e) {
         e.SetCaret(1, 0);
         t.Key(VK_BACK);
       },
       "abcd", CPoint(2, 0)},
      {"undo and redo of named and chained steps", "",
       [](SyntaxEditTest& t, CXTPSyntaxEditCtrl& e) {
         e.InsertText("abc", "插入");
         // The joined step keeps the name of the first insertion, so that name is what GetUndoName
         // returns after "xy" is undone.
         e.InsertText("def", "粘贴", TRUE);  // one step with the previous
         t.Type("xy");                       // typed characters are one step
         EXPECT_EQ(e.GetUndoName(), "");
         EXPECT_TRUE(e.Undo());
         EXPECT_EQ(e.GetText(), "abcdef");
         EXPECT_EQ(e.GetUndoName(), "插入");
         EXPECT_TRUE(e.Undo());
         EXPECT_EQ(e.GetText(), "");
         // Two undos use up the history: the SetText that starts a case leaves no step of its own.
         EXPECT_FALSE(e.Undo());
         EXPECT_EQ(e.GetRedoName(), "插入");
         EXPECT_TRUE(e.Redo());
       },
       "abcdef", CPoint(6, 0)},
      {"read-only takes no edit", "keep",
       [](SyntaxEditTest& t, CXTPSyntaxEditCtrl& e) {
         e.SetReadOnly(TRUE);
         // InsertText reports the refusal, while typing and Backspace are simply ignored. Moving
         // the caret still works.
         EXPECT_FALSE(e.InsertText("x"));
         t.Type("y");
         t.Key(VK_BACK);
         e.SetCaret(0, 4);
       },
       "keep", CPoint(4, 0)},
      {"virtual space off keeps the caret on the text", "ab",
       [](SyntaxEditTest&, CXTPSyntaxEditCtrl& e) {
         e.SetVirtualSpace(FALSE);
         // The line has two characters, so column 10 is pulled back to 2.
         e.SetCaret(0, 10);
       },
       "ab", CPoint(2, 0)},
      {"virtual space on fills the gap with blanks", "ab",
       [](SyntaxEditTest&, CXTPSyntaxEditCtrl& e) {
         // The caret may stand past the end, and blanks are added only on insertion: columns 2 to
         // 4 are filled, "x" lands in column 5 and the caret moves to 6.
         e.SetCaret(0, 5);
         e.InsertText("x");
       },
       "ab   x", CPoint(6, 0)},
      {"copy, cut and paste", "abc",
       [](SyntaxEditTest&, CXTPSyntaxEditCtrl& e) {
         // "bc" is copied and pasted at the end, giving "abcbc". Cutting the first "a" leaves
         // "bcbc", and pasting it at column 4 gives "bcbca".
         e.SetSelection(0, 1, 0, 3);
         e.Copy();
         e.SetCaret(0, 3);
         e.Paste();
         e.SetSelection(0, 0, 0, 1);
         e.Cut();
         e.SetCaret(0, 4);
         e.Paste();
       },
       "bcbca", CPoint(5, 0)},
      {"the mouse selects, and the selection dragged moves in one undo step", "abc def\r\nxyz",
       [](SyntaxEditTest& t, CXTPSyntaxEditCtrl& e) {
         auto at = [&](int col, int line) {
           // Turns a column and line into client coordinates; the added pixels put the point just
           // inside the cell instead of on its edge.
           return MAKELPARAM(e.GetTextLeft() + col * e.GetCharWidth() + 1, line * e.GetRowHeight() + 2);
         };
         e.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(0, 0));
         e.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(3, 0));
         e.SendMessage(WM_LBUTTONUP, 0, at(3, 0));
         EXPECT_EQ(e.GetSelectedText(), "abc");
         // The button goes down inside the selection, which starts a drag instead of a new
         // selection. Releasing it after "xyz" moves the text there.
         e.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(1, 0));
         e.SendMessage(WM_LBUTTONUP, 0, at(3, 1));
         EXPECT_EQ(e.GetText(), " def\r\nxyzabc");
         EXPECT_EQ(e.GetSelectedText(), "abc") << "the dropped text selected";
         EXPECT_TRUE(e.Undo());
         EXPECT_EQ(e.GetText(), "abc def\r\nxyz") << "one step";
         e.SetSelection(0, 4, 0, 7);
         // TRUE copies: "def" is inserted at the start and the original stays. The copy is then
         // the selection, so the next drop, at column 1, falls inside it; nothing moves, but the
         // caret ends at that column.
         EXPECT_TRUE(e.DropSelection(0, 0, TRUE));
         EXPECT_FALSE(e.DropSelection(0, 1, FALSE)) << "inside itself";
       },
       "defabc def\r\nxyz", CPoint(1, 0)},
      {"a double-byte character is two columns and one step back", "",
       [](SyntaxEditTest& t, CXTPSyntaxEditCtrl& e) {
         t.Type("均线");
         // Length and caret count bytes, so two characters make four columns, and one Backspace
         // removes two of them.
         EXPECT_EQ(e.GetLineLength(0), 4);
         t.Key(VK_BACK);
       },
       "均", CPoint(2, 0)},
  };
  for (const Case& c : cases) {
    // One editor serves all the cases, so the switches a case may have changed are set back before
    // the new text goes in.
    edit_.SetReadOnly(FALSE);
    edit_.SetVirtualSpace(TRUE);
    edit_.SetText(c.text);
    edit_.SetFocus();
    c.act(*this, edit_);
    EXPECT_EQ(edit_.GetText(), c.after) << c.what;
    EXPECT_EQ(edit_.GetCaret(), c.caret) << c.what;
  }
}

TEST_F(SyntaxEditTest, FindWrapsInBothDirectionsAndGoingToALineSetsTheTopRow) {
  edit_.SetText("foo bar Foo\r\nbar food foo");
  struct Step {
    const char* what;
    BOOL matchCase, wholeWord, forward;
    CPoint found;  // start column, line; (-1, -1) none
  };
  const Step steps[] = {
      {"the first", FALSE, FALSE, TRUE, CPoint(0, 0)},
      {"then in other case", FALSE, FALSE, TRUE, CPoint(8, 0)},
      {"a word's start", FALSE, FALSE, TRUE, CPoint(4, 1)},
      {"whole words skip food", FALSE, TRUE, TRUE, CPoint(9, 1)},
      {"wrapping to the top", FALSE, TRUE, TRUE, CPoint(0, 0)},
      {"backward wraps to the end", FALSE, TRUE, FALSE, CPoint(9, 1)},
      {"backward, case kept", TRUE, TRUE, FALSE, CPoint(0, 0)},
  };
  edit_.SetCaret(0, 0);
  for (const Step& s : steps) {
    // The last argument allows wrapping, which the fifth and sixth steps need.
    ASSERT_TRUE(edit_.Find("foo", s.matchCase, s.wholeWord, s.forward, TRUE)) << s.what;
    CPoint start, end;
    edit_.GetSelection(start, end);
    EXPECT_EQ(start, s.found) << s.what;
    EXPECT_EQ(end.x - start.x, 3) << s.what;
  }
  edit_.SetCaret(1, 12);
  EXPECT_FALSE(edit_.Find("Foo", TRUE, FALSE, TRUE, FALSE)) << "no wrap: nothing after the caret";
  EXPECT_FALSE(edit_.Find("none", FALSE, FALSE));

  std::string lines;
  for (int i = 1; i <= 200; ++i) lines += "line " + std::to_string(i) + "\r\n";
  edit_.SetText(lines.c_str());
  const int rows = edit_.GetRowsPerPage();
  ASSERT_GT(rows, 5);
  // GoToLine counts from one, while the caret and the top row count from zero, so 120 becomes 119.
  edit_.GoToLine(120);
  EXPECT_EQ(edit_.GetCaret(), CPoint(0, 119));
  EXPECT_EQ(edit_.GetTopRow(), 119);
  edit_.GoToLine(121);
  EXPECT_EQ(edit_.GetTopRow(), 119) << "a line on the page leaves it";
  // A number past the end goes to the last line.
  edit_.GoToLine(5000);
  EXPECT_EQ(edit_.GetCaret().y, edit_.GetLineCount() - 1);
}

TEST_F(SyntaxEditTest, ChineseTextFromTheInputMethodAndTheChangeNotices) {
  edit_.SetText("");
  // SetText and the set-up may have sent notices already, so only the growth from here on counts.
  const int before = parent_.changes;
  platform::test::InjectText(u8"均线 ok");
  Pump();
  EXPECT_EQ(edit_.GetText(), "均线 ok");
  // The injected UTF-8 text is held as double-byte text: four columns for the two Chinese
  // characters and three for " ok".
  EXPECT_EQ(edit_.GetCaret(), CPoint(7, 0));
  EXPECT_GT(parent_.changes, before) << "each change told as -950";
  // WM_IME_CHAR carries a double-byte character in one message, with the lead byte in the high
  // eight bits and the trail byte in the low ones. The casts stop either byte from being
  // sign-extended into the other bits.
  edit_.SendMessage(WM_IME_CHAR, (static_cast<unsigned char>("策"[0]) << 8) | static_cast<unsigned char>("策"[1]), 0);
  EXPECT_EQ(edit_.GetText(), "均线 ok策");
}

TEST_F(SyntaxEditTest, KeywordsStringsAndCommentsInTheirColours) {
  edit_.SetText("var s = \"txt\"; // note\r\n/* open\r\nstill */ if");
  struct Probe {
    int line, col;
    XTPSyntaxEditToken kind;
  };
  const Probe probes[] = {
      {0, 0, xtpEditTokenKeyword}, {0, 4, xtpEditTokenIdentifier}, {0, 8, xtpEditTokenString},
      {0, 15, xtpEditTokenComment}, {1, 3, xtpEditTokenComment},   {2, 2, xtpEditTokenComment},
      {2, 9, xtpEditTokenKeyword},  {0, 6, xtpEditTokenOperator},
  };
  for (const Probe& p : probes) EXPECT_EQ(edit_.GetTokenAt(p.line, p.col), p.kind) << p.line << "," << p.col;
  // Opening the comment no more: the next lines are coloured again from the edit on.
  edit_.SetSelection(1, 0, 1, 2);
  edit_.InsertText("");
  EXPECT_EQ(edit_.GetTokenAt(2, 0), xtpEditTokenIdentifier);
  edit_.Undo();
  EXPECT_EQ(edit_.GetTokenAt(2, 0), xtpEditTokenComment);
  // On screen: each part's cells hold pixels of its colour.
  edit_.SetText("var s = \"txt\"; // note");
  // The text has to be painted before its pixels can be read.
  edit_.RedrawWindow();
  Pump();
  // Scans the cells of row 0 and stops at the first pixel that matches exactly. One is enough,
  // since most of a cell is background.
  auto cellsHold = [&](int col, int count, COLORREF color) {
    CPoint origin(edit_.GetTextLeft() + col * edit_.GetCharWidth(), 0);
    edit_.ClientToScreen(&origin);
    for (int x = 0; x < count * edit_.GetCharWidth(); ++x)
      for (int y = 0; y < edit_.GetRowHeight(); ++y)
        if (platform::test::ReadPixel(origin.x + x, origin.y + y) == color) return true;
    return false;
  };
  CXTPSyntaxEditSchema& schema = edit_.GetSchema();
  EXPECT_TRUE(cellsHold(0, 3, schema.GetColor(xtpEditTokenKeyword))) << "var";
  EXPECT_TRUE(cellsHold(8, 5, schema.GetColor(xtpEditTokenString))) << "the string";
  EXPECT_TRUE(cellsHold(15, 7, schema.GetColor(xtpEditTokenComment))) << "the comment";
  // The opposite check shows that the scan does not find a colour just anywhere.
  EXPECT_FALSE(cellsHold(0, 3, schema.GetColor(xtpEditTokenComment))) << "no comment colour on var";
}

// An editor whose completion hook offers three members after "obj" and nothing after others.
class CompletingEdit : public CXTPSyntaxEditCtrl {
 public:
  // Every word the hook is asked about, including those it declines. An unchanged last word lets
  // the tests show that the hook was not called.
  std::vector<std::string> words;

 protected:
  BOOL OnMemberCompletion(const CString& strWord) override {
    words.emplace_back(strWord.GetString());
    if (strWord != "obj") return FALSE;
    std::vector<XTP_EDIT_ACDATA> entries;
    for (const char* text : {"close", "getHigh", "getLow"}) {
      XTP_EDIT_ACDATA entry;
      entry.m_nIcon = entries.empty() ? 4 : 5;
      entry.m_strText = text;
      entries.push_back(entry);
    }
    // The list is filled before TRUE is returned, because that result is what makes the editor
    // open it.
    GetAutoCompleteWnd()->SetList(entries);
    return TRUE;
  }
};

class CompletionTest : public ProTest {
 public:
  // The same steps as in SyntaxEditTest, but with the editor whose hook supplies entries.
  void SetUp() override {
    ProTest::SetUp();
    ASSERT_TRUE(edit_.Create(&parent_, CRect(0, 0, 600, 400), 7));
    edit_.SetFocus();
    Pump();
  }
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) edit_.SendMessage(WM_CHAR, static_cast<unsigned char>(*p), 0);
  }
  CXTPSyntaxEditAutoCompleteWnd& List() { return *edit_.GetAutoCompleteWnd(); }
  Parent parent_;
  CompletingEdit edit_;
};

TEST_F(CompletionTest, TheOperatorOpensTheListTypingSelectsAndTheKeysAcceptOrDismiss) {
  struct Case {
    const char* what;
    const char* typed;  // after "x = obj."
    std::function<void(CompletionTest&)> act;
    const char* text;
    // Expected both of the editor's own state and of the list window's visibility.
    bool open;
  };
  // Matching ignores case, so "getl" selects getLow, and accepting replaces the typed part with
  // the entry's own spelling. With nothing typed, the selection starts on "close", and one Down
  // moves it to getHigh.
  const Case cases[] = {
      {"Return takes the entry the typed text selects, and types no line break", "getl",
       [](CompletionTest&) { platform::test::InjectKeyPress(VK_RETURN); }, "x = obj.getLow", false},
      {"Tab takes the entry moved to with Down", "",
       [](CompletionTest&) {
         platform::test::InjectKeyPress(VK_DOWN);
         platform::test::InjectKeyPress(VK_TAB);
       },
       "x = obj.getHigh", false},
      {"Escape leaves the typed text", "ge", [](CompletionTest&) { platform::test::InjectKeyPress(VK_ESCAPE); },
       "x = obj.ge", false},
      {"a closing character closes the list and stays typed", "close", [](CompletionTest& t) { t.Type("("); },
       "x = obj.close(", false},
      {"backspacing over the operator closes it", "",
       [](CompletionTest&) { platform::test::InjectKeyPress(VK_BACK); }, "x = obj", false},
      {"a double click on a row takes its entry", "",
       [](CompletionTest& t) {
         // Row 2 is the third entry, getLow. The rectangle is in the list's client coordinates, as
         // the mouse message expects.
         const CRect row = t.List().GetRowRects().at(2);
         t.List().SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(row.left + 30, row.top + 2));
       },
       "x = obj.getLow", false},
      {"a text no entry starts with selects none and Return is the editor's", "zz",
       [](CompletionTest&) { platform::test::InjectKeyPress(VK_RETURN); }, "x = obj.zz\r\n", false},
      {"typing on keeps it open", "getH", [](CompletionTest&) {}, "x = obj.getH", true},
  };
  for (const Case& c : cases) {
    edit_.SetText("");
    // The text is typed instead of set because it is typing the operator that asks the hook.
    Type("x = obj.");
    ASSERT_TRUE(edit_.IsCompletionOpen()) << c.what;
    EXPECT_EQ(edit_.words.back(), "obj") << c.what;
    EXPECT_TRUE(List().IsWindowVisible()) << c.what;
    EXPECT_EQ(List().GetSelected(), 0) << "the first entry at the start: " << c.what;
    Type(c.typed);
    c.act(*this);
    // Injected keys wait in the queue until they are pumped, so the results are checked only after
    // this.
    Pump();
    EXPECT_EQ(std::string(edit_.GetText()), c.text) << c.what;
    EXPECT_EQ(static_cast<bool>(edit_.IsCompletionOpen()), c.open) << c.what;
    EXPECT_EQ(static_cast<bool>(List().IsWindowVisible()), c.open) << c.what;
  }
  // The last case leaves the list open, so it is closed before the checks that expect none.
  edit_.CancelCompletion();
  // Other words open nothing; the word is the one just before the operator.
  edit_.SetText("");
  Type("a + other.");
  EXPECT_FALSE(edit_.IsCompletionOpen());
  EXPECT_EQ(edit_.words.back(), "other");
  // A bracket stands before this operator, so there is no word to ask about and the last recorded
  // word stays "other".
  Type(" (obj).");
  EXPECT_FALSE(edit_.IsCompletionOpen()) << "no word before this operator";
  EXPECT_EQ(edit_.words.back(), "other");
  Type(" 'obj.");
  EXPECT_FALSE(edit_.IsCompletionOpen()) << "in a string";
  // The quote ends the string from the previous call, and Return starts a new line, so this "obj."
  // is tested inside a comment alone.
  Type("';\r// obj.");
  EXPECT_FALSE(edit_.IsCompletionOpen()) << "in a comment";
  EXPECT_EQ(edit_.words.back(), "other") << "the hook is not asked there";
  edit_.SetText("均线obj");
  // Column 7 is the end of the text: four columns for the two Chinese characters and three for
  // "obj".
  EXPECT_EQ(std::string(edit_.GetWordBefore(0, 7)), "均线obj") << "double-byte characters are part of a word";
  // Accepting is one undo step.
  edit_.SetText("");
  // Two entries start with "get", and the first of them, getHigh, is selected. Undoing the
  // acceptance brings back the typed "get" instead of removing it as well.
  Type("obj.get");
  platform::test::InjectKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(std::string(edit_.GetText()), "obj.getHigh");
  edit_.Undo();
  EXPECT_EQ(std::string(edit_.GetText()), "obj.get");
}

TEST_F(CompletionTest, TheListSitsUnderTheCaretAndScrollsToTheSelection) {
  edit_.SetText("");
  Type("  obj.");
  ASSERT_TRUE(edit_.IsCompletionOpen());
  CRect list, editor;
  List().GetWindowRect(&list);
  edit_.GetWindowRect(&editor);
  // The caret is on the first row, so the list's top lies one row height below the editor's.
  EXPECT_EQ(list.top - editor.top, edit_.GetRowHeight()) << "below the first row";
  EXPECT_EQ(list.Width(), CXTPSyntaxEditAutoCompleteWnd::kDefaultSize);
  EXPECT_EQ(List().GetVisibleRowCount(), 3);
  EXPECT_TRUE(List().IsWindowEnabled()) << "enabled for the mouse while open";
  EXPECT_EQ(::GetFocus(), edit_.GetSafeHwnd()) << "the editor keeps the focus";
  // Twenty entries: ten rows, the selection kept in view.
  std::vector<XTP_EDIT_ACDATA> many(20);
  for (int i = 0; i < 20; ++i) many[static_cast<size_t>(i)].m_strText.Format("m%02d", i);
  List().SetList(many);
  // The list is closed, then opened directly with the new entries, so what follows tests the list
  // window without the hook.
  edit_.CancelCompletion();
  EXPECT_FALSE(List().IsWindowEnabled());
  List().Open(CPoint(0, 0));
  EXPECT_EQ(List().GetVisibleRowCount(), CXTPSyntaxEditAutoCompleteWnd::kMaxVisibleRows);
  List().SetSelected(15);
  // Scrolling goes just far enough: with ten rows, entry 15 is the last one visible when entry 6
  // is the first.
  EXPECT_EQ(List().GetFirstVisible(), 6);
  List().SelectPrefix("M03");
  EXPECT_EQ(List().GetSelected(), 3);
  // Entry 3 lies above the first visible row, so it becomes the top row itself.
  EXPECT_EQ(List().GetFirstVisible(), 3);
  List().MoveSelection(100);
  // A move past the end stops at the last entry, 19.
  EXPECT_EQ(List().GetSelected(), 19);
  // The point is in the tenth visible row, but the result counts from the start of the whole list,
  // so scrolling is included.
  EXPECT_EQ(List().EntryFromPoint(CPoint(5, List().GetRowRects().back().top + 1)), 19);
  List().Close();
}

}  // namespace syntaxedit_test
