// The signal formula the wizard writes from its four windows, compiled by the formula
// language's own compiler, and the check of combination expressions.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "conditionbuilder/merge.h"
#include "conditionbuilder/panes.h"
#include "conditionbuilder/window.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/afxdisp.h"
#include "platform/testing/display.h"

namespace signal_text_tests {

namespace fs = std::filesystem;

// RecordBox appends to this, so it holds the box texts in the order shown. It is shared by the
// whole process: SetUp empties it for each test, and the expression check empties it again for
// each case.
std::vector<std::string> g_boxes;

// Stands in for the message box through AfxSetMessageBoxHook. It answers IDOK at once, so no test
// waits for a user. A null text is stored as an empty string, because std::string cannot be built
// from a null pointer.
int RecordBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_boxes.emplace_back(text ? text : "");
  return IDOK;
}

CONDITION_CONTROL* Control(int type, const char* name, const char* value, const char* title = "") {
  auto* control = new CONDITION_CONTROL;
  control->Type = type;
  control->Name = name;
  control->Value = value;
  control->Title = title;
  return control;
}

// The controls keep the order given here, and placeholders and built-in conditions pick them by
// position. A check of 0 leaves the entry out of the item's Var line and out of its TempResult, as
// the item named C in EdgeCasesOfTheText shows.
CONDITION_ENTRY* Entry(int type, const char* name, int check, const char* expression,
                       std::vector<CONDITION_CONTROL*> controls = {}) {
  auto* entry = new CONDITION_ENTRY;
  entry->Type = type;
  entry->Name = name;
  entry->Check = check;
  entry->Expression = expression;
  for (CONDITION_CONTROL* control : controls) entry->Controls.Add(control);
  return entry;
}

CONDITION_VARIABLE* Variable(const char* name, const char* value, const char* expression) {
  auto* variable = new CONDITION_VARIABLE;
  variable->Name = name;
  variable->Value = value;
  variable->Expression = expression;
  return variable;
}

// Keeps the given pointers, not copies, so a control, variable or entry must not be put into two
// items. All items share one name; in the text they differ by the letter the window gives them.
CONDITION_ITEM* Item(int candleKind, const char* prevCandle, std::vector<CONDITION_CONTROL*> inputs,
                     std::vector<CONDITION_VARIABLE*> variables, std::vector<CONDITION_ENTRY*> entries) {
  auto* item = new CONDITION_ITEM;
  item->Name = "item";
  item->CandleKind = candleKind;
  item->PrevCandle = prevCandle;
  for (auto* c : inputs) item->Input.Add(c);
  for (auto* v : variables) item->Variables.Add(v);
  for (auto* e : entries) item->Condition.Add(e);
  return item;
}

// The worked example's item: Len 5, Avg = ma(C, ##0##), a peak of Avg.
CONDITION_ITEM* PeakItem() {
  // ##0## takes the value of the item's first input, so ma(C, ##0##) is written as ma(C, 5). The
  // entry has an empty expression: its condition is built from its type and its two controls
  // instead.
  return Item(0, "0", {Control(7, "Len", "5")}, {Variable("Avg", "0", "ma(C, ##0##)")},
              {Entry(2, "Peak", 1, "", {Control(4, "", "Avg"), Control(4, "", "1")})});
}

// Gives each test a fresh merge view inside a visible host window, with the program folder as
// current folder. TearDown also runs after a failed ASSERT in SetUp, while the test body is then
// skipped.
class SignalText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    start_ = fs::current_path();
    // The compiler's cipher and the texts are the program folder's.
    fs::current_path(PROGRAM_FOLDER);
    // Must follow the change of folder, because the library's resources are looked up in the
    // current folder.
    ASSERT_TRUE(InitConditionbuilder());
    ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                               nullptr));
    view_ = static_cast<CFinalMergeView*>(RUNTIME_CLASS(CFinalMergeView)->CreateObject());
    ASSERT_TRUE(view_->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 200), &host_, 1, nullptr));
    g_boxes.clear();
    // The former hook is kept so that TearDown can put it back; otherwise later tests in this
    // process would still record into g_boxes.
    oldHook_ = AfxSetMessageBoxHook(RecordBox);
  }
  void TearDown() override {
    AfxSetMessageBoxHook(oldHook_);
    // Destroying the host takes the child view's window with it. The messages this leaves behind
    // are pumped before the folder is restored and COM is closed.
    host_.DestroyWindow();
    platform::test::PumpMessages();
    fs::current_path(start_);
    ::CoUninitialize();
  }
  CSignalMergeWnd& LongEntry() { return view_->GetSignalWnd(CFinalMergeView::kLongEntry); }
  // Overwrites the whole expression, including what AddItem wrote there, so it has to be called
  // after the items are added.
  void SetExpression(CSignalMergeWnd& window, const char* text) { window.GetEditor()->SetText(text); }
  // Compiles the text as a signal formula of the first dialect.
  static bool Compiles(const CString& text, std::string* messages = nullptr) {
    _FORMULA_BASICINFO info;
    // The kind has to be set before LoadNewFormula, since info.data is read as a SIGNAL right
    // after that call.
    info.kind = KIND_SIGNAL;
    info.name = "Composed";
    CFormulaManager manager;
    manager.LoadNewFormula(&info);
    auto* signal = static_cast<SIGNAL*>(info.data);
    if (signal == nullptr) return false;
    signal->body.text = text;
    CFormulaManager::SecurityTempSet(signal->body.text, 1);
    CExecuteLang executor;
    const bool ok = executor.ParseExecute(&info, 0, nullptr) != 0;
    // The caller gets a fixed phrase, not the compiler's own diagnostics.
    if (messages != nullptr) *messages = ok ? "" : "does not compile";
    // Reached whether or not the text compiled, so a refused formula is released too. The result
    // was stored in ok beforehand.
    CFormulaManager::DeleteFormulaPointer(&info, FALSE);
    return ok;
  }

  fs::path start_;
  CWnd host_;
  CFinalMergeView* view_ = nullptr;
  AFX_MESSAGEBOX_HOOK oldHook_ = nullptr;
};

TEST_F(SignalText, TheWorkedExampleByteForByteAndCompiled) {
  // The first item added gets the letter A, and AddItem writes that letter into the empty
  // expression, as the check of the editor below shows.
  LongEntry().AddItem(PeakItem());
  EXPECT_EQ(std::string(LongEntry().GetAction()), "{\n\tBuy();\n}");
  CString expression;
  LongEntry().GetEditor()->GetText(expression);
  EXPECT_EQ(std::string(expression), "A");
  const CString text = view_->BuildFormulaText();
  // Traced: names get the window's prefix B_ and the item's letter, so Len becomes B_A_Len. Peak
  // turns into a comparison of Avg over the current bar and the two before it. TempResult takes
  // the checked entry, and CondResult copies it because CandleKind is 0. The expression A becomes
  // B_A_CondResult after If, and the action follows. The action has bare line feeds, but the
  // finished text has CR LF throughout. The three empty windows add no statements.
  EXPECT_EQ(std::string(text),
            "Input : B_A_Len(5);\r\n"
            "Var : B_A_Avg(0);\r\n"
            "Var : B_A_CondResult(FALSE), B_A_TempResult(FALSE), B_A_Peak(FALSE);\r\n"
            "\r\n"
            "B_A_Avg = ma(C, 5);\r\n"
            "\r\n"
            "B_A_Peak = B_A_Avg[2] < B_A_Avg[1] and B_A_Avg[1] > B_A_Avg;\r\n"
            "B_A_TempResult = B_A_Peak;\r\n"
            "B_A_CondResult = B_A_TempResult;\r\n"
            "\r\n"
            "If B_A_CondResult Then\r\n"
            "{\r\n"
            "\tBuy();\r\n"
            "}\r\n"
            "\r\n");
  // The comparison above fixes the spelling; this shows that the language accepts it.
  EXPECT_TRUE(Compiles(text));
}

// Every delivered condition item with its delivered values, alone in the long-entry window.
TEST_F(SignalText, EveryDeliveredItemGivesAFormulaThatCompiles) {
  CCBXMLManager files;
  CConditionListNodeArray nodes;
  ASSERT_TRUE(files.LoadListFile(nodes));
  std::vector<std::string> names;
  // A std::function, because a lambda held in auto could not call itself by name. It goes through
  // both Groups and Items, to any depth.
  std::function<void(const CConditionListNodeArray&)> walk = [&](const CConditionListNodeArray& level) {
    for (INT_PTR i = 0; i < level.GetSize(); ++i) {
      // Nodes with Kind 0 are passed over but still descended into. The names are copied, because
      // the nodes are freed before the names are used.
      if (level[i]->Kind != 0) names.emplace_back(level[i]->Name);
      walk(level[i]->Groups);
      walk(level[i]->Items);
    }
  };
  walk(nodes);
  FreeConditionListNodes(nodes);
  // With an empty list the loop below would check nothing and the test would still pass.
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    // A new view for each name, so that every item is the letter A and no text contains the items
    // before it.
    CFinalMergeView* view = static_cast<CFinalMergeView*>(RUNTIME_CLASS(CFinalMergeView)->CreateObject());
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 500, 200), &host_, 2, nullptr));
    // The path is relative and works only while SetUp's program folder is the current folder.
    CONDITION_ITEM* item = files.LoadItemFile((".\\TivLang\\Conditionbuilder\\Wizard\\" + name + ".qfw").c_str(), nullptr);
    ASSERT_NE(item, nullptr) << name;
    view->GetSignalWnd(CFinalMergeView::kLongEntry).AddItem(item);
    const CString text = view->BuildFormulaText();
    // An EXPECT rather than an ASSERT, so one run reports every item that fails, with its name and
    // text.
    EXPECT_TRUE(Compiles(text)) << name << "\n" << text.GetString();
    view->DestroyWindow();
  }
}

TEST_F(SignalText, EdgeCasesOfTheText) {
  // Four empty windows: one line break.
  EXPECT_EQ(std::string(view_->BuildFormulaText()), "\r\n");

  CSignalMergeWnd& window = LongEntry();
  // Inputs without a named input of type 7 or 9; no variables; an input of type 9 named P
  // declared but not replaced, Len of type 7 replaced; an empty variable expansion.
  window.AddItem(Item(0, "0", {Control(3, "X", "1")}, {}, {Entry(1, "Up", 1, "Up = Close > Open;\n")}));
  window.AddItem(Item(0, "0", {Control(9, "P", "3"), Control(7, "Len", "5")},
                      {Variable("Empty", "0", ""), Variable("Sum", "0", "P + Len")},
                      {Entry(1, "Hit", 1, "Hit = Sum > P;\n")}));
  window.AddItem(Item(2, "3", {}, {}, {Entry(1, "Low", 0, "")}));
  // Item A has an input, but not of type 7 or 9, and gets a line with an empty list. Item C has no
  // inputs at all and gets no line.
  EXPECT_EQ(std::string(window.BuildInputText()), "Input : ;\nInput : B_B_P(3), B_B_Len(5);\n");
  // Item A has no variables and so only its result line. The unchecked entry of item C is not
  // declared, which leaves the list ending in a comma and a space.
  EXPECT_EQ(std::string(window.BuildVarText()),
            "Var : B_A_CondResult(FALSE), B_A_TempResult(FALSE), B_A_Up(FALSE);\n"
            "Var : B_B_Empty(0), B_B_Sum(0);\n"
            "Var : B_B_CondResult(FALSE), B_B_TempResult(FALSE), B_B_Hit(FALSE);\n"
            "Var : B_C_CondResult(FALSE), B_C_TempResult(FALSE), ;\n");
  // Empty is declared but gets no assignment. In Sum only Len is prefixed. The other three line
  // breaks fit one for each item, with or without assignments.
  EXPECT_EQ(std::string(window.BuildAssignText()), "\nB_B_Sum = P + B_B_Len;\n\n\n");

  const std::string signal(window.BuildSignalText());
  EXPECT_NE(signal.find("B_B_Hit = B_B_Sum > P;\n"), std::string::npos);
  // An entry without a checked condition.
  EXPECT_NE(signal.find("B_C_TempResult = ;\n"), std::string::npos);
  // CandleKind 2 with PrevCandle 3 scans four bars.
  EXPECT_NE(signal.find("B_C_CondResult = FALSE;\nFor Value1 = 0 to 3\n{\n\tIf B_C_TempResult[Value1] == TRUE Then\n\t{\n"
                        "\t\tB_C_CondResult = TRUE;\n\t\tValue1 = 3 + 1;\n\t}\n}\n"),
            std::string::npos);

  // The window holds the items A, B and C. A single letter of an existing item is replaced, in
  // either case, and tokens come out separated by one space. AB is not a single letter and D has
  // no item, so both stay as typed: building the text does not refuse them, that is left to
  // CheckExpression.
  const struct {
    const char* expression;
    const char* condition;
  } expressions[] = {
      {"A and(B or C)", "If B_A_CondResult and ( B_B_CondResult or B_C_CondResult ) Then"},
      {"a and b", "If B_A_CondResult and B_B_CondResult Then"},
      {"AB and D", "If AB and D Then"},
  };
  for (const auto& e : expressions) {
    SetExpression(window, e.expression);
    EXPECT_NE(std::string(window.BuildSignalText()).find(e.condition), std::string::npos) << e.expression;
  }
}

TEST_F(SignalText, CloudLinesAreShiftedAndPlaceholdersTakeTheirControl) {
  CSignalMergeWnd& window = LongEntry();
  // The titles of the first and third control decide the shift; the middle one is the comparison
  // sign.
  auto lines = [](const char* t0, const char* t2) {
    return Entry(3, "Cloud", 1, "", {Control(4, "", "X", t0), Control(4, "", ">"), Control(4, "", "Y", t2)});
  };
  window.AddItem(Item(0, "0", {}, {}, {lines("滞后风险分析", "先行风险分析1")}));
  window.AddItem(Item(0, "0", {}, {}, {lines("先行风险分析1", "先行风险分析2")}));
  window.AddItem(Item(0, "0", {}, {}, {Entry(1, "P", 1, "P = ##x## > Close;\n", {Control(3, "", "High")})}));
  EXPECT_EQ(std::string(window.BuildConditionText(0, *window.GetItem(0)->Condition[0])), "B_A_Cloud = X[0] > Y[50];\n");
  // 先行风险分析1 is shifted by 25 here, but by 50 in the item before, where it stands against 滞后风险分析.
  // The shift is therefore not fixed by the title alone.
  EXPECT_EQ(std::string(window.BuildConditionText(1, *window.GetItem(1)->Condition[0])), "B_B_Cloud = X[25] > Y[25];\n");
  // The x between the marks is not a number, and the placeholder takes the first control, High.
  EXPECT_EQ(std::string(window.BuildConditionText(2, *window.GetItem(2)->Condition[0])), "B_C_P = High > Close;\n");

  // A placeholder beyond the controls: the framework's error, no text.
  window.AddItem(Item(0, "0", {}, {}, {Entry(1, "Q", 1, "Q = ##1##;\n", {Control(3, "", "v")})}));
  bool refused = false;
  // ##1## asks for the second control, but the entry has only one, at index 0. The flag is needed
  // because a call that threw nothing would otherwise pass unnoticed.
  try {
    view_->BuildFormulaText();
  } catch (CInvalidArgException* e) {
    refused = true;
    // The framework throws its exceptions by pointer, and whoever catches one must delete it.
    e->Delete();
  }
  EXPECT_TRUE(refused);
}

// Both functions are static, so no window or fixture is needed.
TEST(SignalWords, ReplaceWordAndSplitTokens) {
  // A letter or underscore before the word blocks the replacement, as in X_Len, and so does a
  // letter after it, as in Lenx. A digit after it does not: Len1 becomes B_A_Len1. In LenLen each
  // half is blocked by the other.
  const struct {
    const char* text;
    const char* result;
  } replacements[] = {
      {"Len1 + (Len) - Lenx - X_Len + Len", "B_A_Len1 + (B_A_Len) - Lenx - X_Len + B_A_Len"},
      {"LenLen", "LenLen"},
      {"", ""},
  };
  for (const auto& r : replacements) {
    CString text = r.text;
    CSignalMergeWnd::ReplaceWord(text, "Len", "B_A_Len");
    EXPECT_EQ(std::string(text), r.result) << r.text;
  }
  CString unchanged = "Len";
  // An empty word is found at every position, so it has to leave the text alone.
  CSignalMergeWnd::ReplaceWord(unchanged, "", "x");
  EXPECT_EQ(std::string(unchanged), "Len");

  // A token ends at a space or where letters meet signs. Signs in a row stay together, so ((A))
  // gives three tokens, not five. An empty expression gives one empty token, not an empty list.
  const struct {
    const char* expression;
    std::vector<std::string> tokens;
  } splits[] = {
      {"A and(B||C)", {"A", "and", "(", "B", "||", "C", ")"}},
      {"((A))", {"((", "A", "))"}},
      {"  A  ", {"A"}},
      {"", {""}},
  };
  for (const auto& s : splits) {
    std::vector<std::string> tokens;
    for (const CString& t : CSignalMergeWnd::SplitTokens(s.expression)) tokens.emplace_back(t);
    EXPECT_EQ(tokens, s.tokens) << s.expression;
  }
}

// The check before saving, with the messages the user sees.
TEST_F(SignalText, CombinationExpressionsAreCheckedBeforeSaving) {
  const std::string edit = "条件式编辑错误. 请重新编辑条件式.";
  const std::string noOperand = "没有&运算所需的参数.";
  // The number of items decides which letters are valid: C is refused with two items and accepted
  // with three. An empty expression passes only without items. NOT is refused with 2 items and
  // accepted with 20; T is the twentieth letter, so 20 items cover N, O and T. A missing operand
  // shows its own message first and then the general one. That last NOT case also shows that an
  // expression need not use every item.
  const struct {
    const char* expression;
    int items;
    bool accepted;
    std::vector<std::string> boxes;
  } cases[] = {
      {"A and (B or C)", 3, true, {}},
      {"a AND b", 2, true, {}},
      {"A && B || C", 3, true, {}},
      {"(A)", 1, true, {}},
      {"", 0, true, {}},
      {"", 1, false, {edit}},
      {"A B", 2, false, {edit}},
      {"A and or B", 2, false, {edit}},
      {"and A", 1, false, {noOperand, edit}},
      {"AB and B", 2, false, {edit}},
      {"(A and B", 2, false, {edit}},
      {"A and B)", 2, false, {edit}},
      {"A and C", 2, false, {edit}},
      {"A and NOT B", 2, false, {edit}},
      {"A and NOT B", 20, true, {}},
      {"A & B", 2, false, {edit}},
  };
  for (const auto& c : cases) {
    // A new window for each case, so the letters start at A again. The test owns it and deletes it
    // after destroying its window.
    auto* window = new CSignalMergeWnd;
    ASSERT_TRUE(window->Create("B_", WS_CHILD, CRect(0, 0, 300, 100), &host_, 50));
    for (int i = 0; i < c.items; ++i) window->AddItem(Item(0, "0", {}, {}, {Entry(1, "X", 1, "")}));
    SetExpression(*window, c.expression);
    // Drops the boxes of the case before, since the list is compared as a whole.
    g_boxes.clear();
    EXPECT_EQ(window->CheckExpression() != FALSE, c.accepted) << c.expression << " with " << c.items;
    EXPECT_EQ(g_boxes, c.boxes) << c.expression << " with " << c.items;
    window->DestroyWindow();
    delete window;
  }

  // A word longer than the parser's buffers is no token.
  CStringParser parser;
  const std::string word(300, 'A');
  EXPECT_EQ(parser.Parse(word.c_str(), static_cast<int>(word.size())), -1);
  // 0 means accepted. The same parser is used again, so the refusal above must leave nothing
  // behind that spoils the next call.
  EXPECT_EQ(parser.Parse("A and B", 7), 0);

  // The parser writes nothing to standard output, for a good expression or a refused one.
  for (const char* expression : {"(A and B) or NOT C", "A and B)"}) {
    ::testing::internal::CaptureStdout();
    parser.Parse(expression, static_cast<int>(std::strlen(expression)));
    // Pushes out what may still sit in the C library's buffer, so that it is counted as captured
    // output.
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << expression;
  }
}

}  // namespace signal_text_tests
