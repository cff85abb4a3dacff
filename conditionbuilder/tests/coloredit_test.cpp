// The expression editor driven as a user drives it (synthetic keys and mouse on the headless
// display), its undo steps, clipboard, scrolling, resources and colouring rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "conditionbuilder/coloredit.h"
#include "conditionbuilder/panes.h"
#include "conditionbuilder/window.h"
#include "legacykit.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/winclipboard.h"
#include "platform/winglobal.h"
#include "platform/winimm.h"
#include "shown_colours.h"

namespace color_edit_tests {

namespace fs = std::filesystem;
using platform::test::InjectKey;
using platform::test::InjectKeyPress;
using platform::test::InjectText;
using platform::test::PumpMessages;

// The editor's parent: counts the editor's notifications.
class Host : public CWnd {
 public:
  std::vector<UINT> codes;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) codes.push_back(HIWORD(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// An editor that shows what reaches the default window procedure.
class ProbedEditor : public CColorEditWnd {
 public:
  using CColorEditWnd::CColorEditWnd;
  LPARAM imeLParam = 0;
  WPARAM imeWParam = 1;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_IME_SETCONTEXT) {
      imeWParam = wParam;
      imeLParam = lParam;
    }
    return CColorEditWnd::DefWindowProc(message, wParam, lParam);
  }
};

class ColorEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    start_ = fs::current_path();
    fs::current_path(PROGRAM_FOLDER);
    ASSERT_TRUE(InitConditionbuilder());
    ASSERT_NE(legacykit::TIV_AFX_DATA::GetData().hResourceDll, nullptr);
    ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                               nullptr));
    CRect rect(0, 0, 300, 120);
    editor_ = new ProbedEditor(&host_, &rect, 1001, 4, false);
    ASSERT_TRUE(::IsWindow(editor_->GetSafeHwnd()));
    editor_->SetFocus();
    PumpMessages();
    host_.codes.clear();
  }
  void TearDown() override {
    delete editor_;
    host_.DestroyWindow();
    PumpMessages();
    fs::current_path(start_);
  }
  std::string Text() {
    CString text;
    editor_->GetText(text);
    return std::string(text);
  }
  std::string Line(int line) { return std::string(editor_->GetLine(line)); }
  void Type(const char* text) {
    InjectText(text);
    PumpMessages();
  }
  void Press(UINT vk, UINT modifier = 0) {
    if (modifier) InjectKey(modifier, true);
    InjectKeyPress(vk);
    if (modifier) InjectKey(modifier, false);
    PumpMessages();
  }
  // The screen point of a cell's middle.
  CPoint Cell(int column, int line) {
    const CSize cell = editor_->GetCellSize();
    CPoint p(column * cell.cx + cell.cx / 4, line * cell.cy + cell.cy / 2);
    editor_->ClientToScreen(&p);
    return p;
  }
  // The double click's own message: the cursor it sets is read before the pointer moves.
  void DoubleClick(int column, int line) {
    CPoint p = Cell(column, line);
    editor_->ScreenToClient(&p);
    editor_->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  }
  void Undo() {
    editor_->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    PumpMessages();
  }

  fs::path start_;
  Host host_;
  ProbedEditor* editor_ = nullptr;
};

TEST_F(ColorEdit, ANewEditorHoldsOneEmptyLine) {
  EXPECT_EQ(editor_->GetLineCount(), 1);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(editor_->GetCaretPosition(), CPoint(0, 0));
  EXPECT_EQ(editor_->GetUndoDepth(), 0u);
}

TEST_F(ColorEdit, SetTextIsOneUndoStep) {
  editor_->SetText("A and B");
  ASSERT_EQ(editor_->GetLineCount(), 2);
  EXPECT_EQ(Line(0), "A and B");
  EXPECT_EQ(Line(1), "");
  EXPECT_EQ(editor_->GetCaretPosition(), CPoint(0, 0));
  EXPECT_EQ(editor_->GetUndoDepth(), 1u);
  Undo();
  EXPECT_EQ(editor_->GetLineCount(), 1);
  EXPECT_EQ(Text(), "");
}

TEST_F(ColorEdit, TypingInsertsLettersAsStepsAndNeverDigits) {
  editor_->SetText("AB");
  editor_->SetSel(1, 0, 1, 0);
  Type("5");
  EXPECT_EQ(Line(0), "AB");
  const size_t steps = editor_->GetUndoDepth();
  Type("x");
  EXPECT_EQ(Line(0), "AxB");
  EXPECT_EQ(editor_->GetUndoDepth(), steps + 1);
  EXPECT_EQ(editor_->GetCaretPosition(), CPoint(2, 0));
  Undo();
  EXPECT_EQ(Line(0), "AB");
  EXPECT_EQ(editor_->GetCaretPosition(), CPoint(1, 0));
  EXPECT_EQ(editor_->GetAnchorPosition(), CPoint(1, 0));

  // A tab at column 1 with tab size 4 is three spaces.
  editor_->SetSel(1, 0, 1, 0);
  Press(VK_TAB);
  EXPECT_EQ(Line(0), "A   B");
}

TEST_F(ColorEdit, BackspaceJoinsLinesAndDeleteAtTheEndDoesNothing) {
  editor_->SetText("A and\nB");
  ASSERT_EQ(Line(1), "B");
  editor_->SetSel(0, 1, 0, 1);
  Press(VK_BACK);
  EXPECT_EQ(Line(0), "A andB");
  EXPECT_EQ(editor_->GetCaretPosition(), CPoint(5, 0));
  const int lines = editor_->GetLineCount();
  editor_->SetSel(0, lines - 1, 0, lines - 1);
  Press(VK_DELETE);
  EXPECT_EQ(editor_->GetLineCount(), lines);
  EXPECT_EQ(Line(0), "A andB");
}

// A double click on an operator swaps it and selects the new word.
TEST_F(ColorEdit, DoubleClickSwapsAnOperator) {
  const struct {
    const char* text;
    int column;
    const char* result;
    const char* word;
    bool andCursor;
  } cases[] = {
      {"A AND B", 3, "A or B", "or", false},   {"A and B", 2, "A or B", "or", false},
      {"A or B", 2, "A and B", "and", true},   {"A || B", 2, "A && B", "&&", false},
      {"A & B", 2, "A | B", "|", true},
  };
  for (const auto& c : cases) {
    editor_->SetText(c.text);
    DoubleClick(c.column, 0);
    EXPECT_EQ(Line(0), c.result) << c.text;
    CString selected;
    editor_->GetSelectedText(selected);
    EXPECT_EQ(std::string(selected), c.word) << c.text;
    EXPECT_EQ(::GetCursor(), c.andCursor ? editor_->GetAndCursor() : editor_->GetOrCursor()) << c.text;
  }
  EXPECT_NE(editor_->GetAndCursor(), nullptr);
  EXPECT_NE(editor_->GetOrCursor(), nullptr);
}

TEST_F(ColorEdit, WrappingNeedsBalancedParentheses) {
  editor_->SetText("A and (B");
  editor_->SetSel(0, 0, 8, 0);
  editor_->WrapSelectionInParens();
  EXPECT_EQ(Line(0), "A and (B");
  editor_->SetText("A and B");
  editor_->SetSel(0, 0, 7, 0);
  editor_->WrapSelectionInParens();
  EXPECT_EQ(Line(0), "(A and B)");
  CString selected;
  editor_->GetSelectedText(selected);
  EXPECT_EQ(std::string(selected), "(A and B)");
  editor_->UnwrapSelectionParens();
  EXPECT_EQ(Line(0), "A and B");
}

TEST_F(ColorEdit, CopyJoinsLinesByCrLfAndPasteInsertsThem) {
  editor_->SetText("A\nand\nB");
  editor_->SetSel(0, 0, 1, 2);
  editor_->SendMessage(WM_COMMAND, ID_EDIT_COPY);
  ASSERT_TRUE(::OpenClipboard(host_.GetSafeHwnd()));
  HGLOBAL block = ::GetClipboardData(CF_TEXT);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(::GlobalLock(block))), "A\r\nand\r\nB");
  ::GlobalUnlock(block);
  ::CloseClipboard();
  editor_->SetText("");
  editor_->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
  EXPECT_EQ(Line(0), "A");
  EXPECT_EQ(Line(1), "and");
  EXPECT_EQ(Line(2), "B");
}

TEST_F(ColorEdit, ScrollingKeepsAFullPageAndTheWheelMovesFiveLines) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "A and B\n";
  editor_->SetText(text.c_str());
  CRect client;
  editor_->GetClientRect(&client);
  const int visible = client.Height() / editor_->GetCellSize().cy;
  const int count = editor_->GetLineCount();
  for (int i = 0; i < 20; ++i) editor_->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(editor_->GetTopLine(), count - visible);
  editor_->SetSel(0, count - 1, 0, count - 1);
  Press(VK_NEXT);
  EXPECT_EQ(editor_->GetTopLine(), count - visible);

  editor_->SendMessage(WM_VSCROLL, SB_TOP);
  const CPoint p = Cell(1, 1);
  platform::test::InjectWheel(-120, p.x, p.y);
  PumpMessages();
  EXPECT_EQ(editor_->GetTopLine(), 5);
  platform::test::InjectWheel(120, p.x, p.y);
  PumpMessages();
  EXPECT_EQ(editor_->GetTopLine(), 0);
}

TEST_F(ColorEdit, UndoWithNothingToUndoStillTellsTheParent) {
  host_.codes.clear();
  Undo();
  EXPECT_EQ(host_.codes, std::vector<UINT>{EN_CHANGE});
}

TEST_F(ColorEdit, ReadOnlyRefusesEveryEdit) {
  editor_->SetText("A and B");
  editor_->m_bReadOnly = true;
  editor_->SetSel(1, 0, 1, 0);
  Type("x");
  Press(VK_BACK);
  Press(VK_DELETE);
  DoubleClick(2, 0);
  editor_->SetSel(0, 0, 7, 0);
  editor_->WrapSelectionInParens();
  editor_->SendMessage(WM_COMMAND, ID_EDIT_CUT);
  editor_->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
  EXPECT_EQ(Line(0), "A and B");
}

// Ctrl+Z through the accelerators, and the context menu's Undo, from kitres.
TEST_F(ColorEdit, TheUndoKeyAndMenuComeFromTheResources) {
  ASSERT_NE(editor_->GetAccelerators(), nullptr);
  editor_->SetText("AB");
  editor_->SetSel(2, 0, 2, 0);
  Type("x");
  InjectKey(VK_CONTROL, true);
  PumpMessages();
  MSG msg{editor_->GetSafeHwnd(), WM_KEYDOWN, 'Z', 0, 0, {0, 0}};
  EXPECT_TRUE(editor_->PreTranslateMessage(&msg));
  InjectKey(VK_CONTROL, false);
  PumpMessages();
  EXPECT_EQ(Line(0), "AB");

  CMenu menu;
  ASSERT_TRUE(menu.Attach(::LoadMenu(legacykit::TIV_AFX_DATA::GetData().hResourceDll, MAKEINTRESOURCE(130))));
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetMenuItemID(0), static_cast<UINT>(ID_EDIT_UNDO));
  EXPECT_EQ(popup->GetMenuItemID(7), static_cast<UINT>(ID_EDIT_SELECT_ALL));
}

// Ctrl+A through the accelerators selects the whole expression, painted in the selection
// colour from its first character to its last.
TEST_F(ColorEdit, CtrlASelectsTheWholeExpression) {
  editor_->SetSelectionColor(RGB(0, 0, 255));
  editor_->SetText("A and (B or C)");
  editor_->SetSel(3, 0, 3, 0);
  InjectKey(VK_CONTROL, true);
  PumpMessages();
  MSG msg{editor_->GetSafeHwnd(), WM_KEYDOWN, 'A', 0, 0, {0, 0}};
  EXPECT_TRUE(editor_->PreTranslateMessage(&msg));
  InjectKey(VK_CONTROL, false);
  PumpMessages();
  CString selected;
  editor_->GetSelectedText(selected);
  EXPECT_EQ(std::string(selected).substr(0, 14), "A and (B or C)");
  editor_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  PumpMessages();
  // The selection's blue from the left of the text past its middle.
  CRect client;
  editor_->GetClientRect(&client);
  int blue = 0;
  for (int x = 0; x < client.right; ++x)
    for (int y = 0; y < std::min<int>(client.bottom, 16); ++y) {
      CPoint at(x, y);
      editor_->ClientToScreen(&at);
      if (platform::test::ReadPixel(at.x, at.y) == RGB(0, 0, 255)) {
        ++blue;
        break;
      }
    }
  EXPECT_GT(blue, 14 * 3) << "fourteen characters selected";
}

// A two-byte and a four-byte character of the code page: whole in the text, one step of
// the caret, deleted whole.
TEST_F(ColorEdit, MultibyteCharactersStayWhole) {
  editor_->SetText("A");
  editor_->SetSel(1, 0, 1, 0);
  Type(reinterpret_cast<const char*>(u8"与"));
  Type("\xF0\x9F\x98\x80");  // a character outside the two-byte range: four bytes
  const std::string line = Line(0);
  ASSERT_EQ(line.size(), 1u + 2u + 4u);
  Press(VK_LEFT);
  EXPECT_EQ(editor_->GetCaretPosition(), CPoint(3, 0));
  Press(VK_LEFT);
  EXPECT_EQ(editor_->GetCaretPosition(), CPoint(1, 0));
  Press(VK_DELETE);
  EXPECT_EQ(Line(0).size(), 1u + 4u);
  editor_->SetSel(5, 0, 5, 0);
  Press(VK_BACK);
  EXPECT_EQ(Line(0), "A");
}

TEST_F(ColorEdit, TheInputMethodDrawsNoCompositionWindowOfItsOwn) {
  editor_->SendMessage(WM_IME_SETCONTEXT, 1, static_cast<LPARAM>(0xC000000Fu));
  EXPECT_EQ(editor_->imeWParam, 0u);
  if (::ImmGetProperty(::GetKeyboardLayout(0), IGP_PROPERTY) & IME_PROP_AT_CARET)
    EXPECT_EQ(static_cast<unsigned>(editor_->imeLParam), 0x4000000Fu);
}

// An edit marks the composition changed when the editor sits in the final merge view.
TEST_F(ColorEdit, AnEditMarksTheFinalMergeViewChanged) {
  auto* view = static_cast<CFinalMergeView*>(RUNTIME_CLASS(CFinalMergeView)->CreateObject());
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host_, 7, nullptr));
  CWnd tab, window;
  ASSERT_TRUE(tab.Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), view, 8));
  ASSERT_TRUE(window.Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &tab, 9));
  CRect rect(0, 0, 200, 60);
  CColorEditWnd editor(&window, &rect, 1002, 4, false);
  editor.SetText("A");
  EXPECT_FALSE(view->IsChanged());  // setting the text is no user edit
  editor.SetFocus();
  editor.SetSel(1, 0, 1, 0);
  Type("x");
  EXPECT_TRUE(view->IsChanged());
  editor.DestroyWindow();
  view->DestroyWindow();
}

TEST_F(ColorEdit, TheEditorShowsKeywordsParenthesesAndTheSelection) {
  CSampleColorizer colorizer;
  colorizer.AddDefaultKeywords();
  editor_->SetColorizer(&colorizer);
  editor_->SetSelectionColor(RGB(0, 0, 128));
  editor_->SetText("A and (B or C)");
  editor_->SetSel(7, 0, 8, 0);
  editor_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  PumpMessages();
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(editor_->GetSafeHwnd(), (dir / "condition_expression_editor.png").string()));
  ::HideCaret(editor_->GetSafeHwnd());  // it blinks
  editor_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  PumpMessages();
  // Each character's cell of the grid as it shows: keywords in the keyword colour, the other
  // letters black, parentheses blue, the selected letter white on the selection colour.
  auto colours = [this](int column) { return CellColours(editor_, column); };
  const COLORREF white = RGB(255, 255, 255), keyword = RGB(250, 0, 0), black = RGB(0, 0, 0), blue = RGB(0, 0, 255);
  const struct {
    int column;
    COLORREF back, ink;
  } cells[] = {{0, white, black},   {2, white, keyword},  {3, white, keyword},         {4, white, keyword},
               {6, white, blue},    {7, RGB(0, 0, 128), white}, {9, white, keyword}, {10, white, keyword},
               {12, white, black},  {13, white, blue}};
  for (const auto& c : cells) {
    const std::set<COLORREF> seen = colours(c.column);
    EXPECT_TRUE(seen.count(c.back) && seen.count(c.ink)) << "column " << c.column;
    for (COLORREF other : {keyword, black, blue, RGB(0, 0, 128)})
      if (other != c.back && other != c.ink) {
        EXPECT_FALSE(seen.count(other)) << "column " << c.column << " shows " << other;
      }
  }
  for (int column : {1, 5, 8, 14, 15}) EXPECT_EQ(colours(column), std::set<COLORREF>{white}) << "column " << column;
  editor_->SetColorizer(nullptr);
}

// ---- The colouring rules ----

TEST(Colorizer, LinesGetTheirColours) {
  CSampleColorizer sample;
  sample.AddDefaultKeywords();
  CColorizer plain;
  const struct {
    CColorizer* colorizer;
    const char* line;
    std::vector<int32_t> colours;
  } cases[] = {
      {&sample, "a and b", {0, 0, 250, 250, 250, 0, 0}},
      {&sample, "NOT(A)", {0, 0, 0, 0, 0, 0}},
      {&sample, "A & B", {0, 0, 250, 0, 0}},
      {&sample, "#a and b", std::vector<int32_t>(8, 30720)},
      {&sample, "@+", {250, 250}},
      {&sample, "@+abc", std::vector<int32_t>(5, 255)},
      {&sample, "@:", {0, 0}},
      {&sample, "@:ab", std::vector<int32_t>(4, 10400)},
      {&plain, "a and b", std::vector<int32_t>(7, 0)},
      {&sample, "", {}},
  };
  for (const auto& c : cases) {
    std::vector<int32_t> colours{1, 2, 3};
    c.colorizer->Colorize(c.line, colours);
    EXPECT_EQ(colours, c.colours) << c.line;
  }
  EXPECT_TRUE(sample.IsKeyword("And"));
  EXPECT_FALSE(plain.IsKeyword("and"));
}

}  // namespace color_edit_tests
