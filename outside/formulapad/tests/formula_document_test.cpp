// The formula being edited: new formulas of every kind, the compile's messages in place
// order, saving with an error (text kept, nothing compiled, no chart told) and without (the
// compile's inputs and plots stored, the list file, the charts' change and tree notices),
// and opening what was saved.
#include "formula_document.h"

#include <cstring>

#include "editor_fixture.h"

namespace formulapad_test {
namespace {

using formulapad::CompileMessage;
using formulapad::FormulaDocument;

class FormulaDocumentTest : public ProgramFolderTest {};

TEST_F(FormulaDocumentTest, NewFormulasOfEveryKindAndDialect) {
  const struct {
    int kind;
    int formulaKind;  // as stored
  } cases[] = {{KIND_INDICATOR, 1}, {KIND_FUNCTION, 2},  {KIND_SIGNAL, 3},           {KIND_SEARCH, 4},
               {KIND_STRATEGY, 5},  {KIND_SHOWME, 6},    {KIND_PAINTBAR, 7},         {KIND_OTHER_INDICATOR, 1},
               {KIND_OTHER_SIGNAL, 3}, {KIND_OTHER_PAINTBAR, 7}};
  for (const auto& c : cases) {
    FormulaDocument doc;
    ASSERT_TRUE(doc.New(c.kind)) << c.kind;
    EXPECT_EQ(doc.FormulaKind(), c.formulaKind) << c.kind;
    EXPECT_EQ(doc.EditorKind(), c.kind);
    EXPECT_FALSE(doc.HasPath());
    EXPECT_TRUE(doc.Text().IsEmpty());
    EXPECT_FALSE(doc.IsModified());
  }
  FormulaDocument doc;
  ASSERT_TRUE(doc.New(KIND_SIGNAL));
  for (int bad : {int(KIND_NONE), int(KIND_GENERIC), 14}) EXPECT_FALSE(doc.New(bad)) << bad;
  EXPECT_EQ(doc.FormulaKind(), KIND_SIGNAL);  // a refused kind leaves the formula as it was
}

TEST_F(FormulaDocumentTest, CompileMessagesComeInPlaceOrderWithTheFirstErrorFirst) {
  FormulaDocument doc;
  ASSERT_TRUE(doc.New(KIND_INDICATOR));
  doc.SetText("Value1 = Close;\r\nPlot1(Value1, \"P\";\r\nPlot2(Close");
  std::vector<CompileMessage> messages;
  EXPECT_FALSE(doc.Compile(messages));
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].kind, 0);
  EXPECT_EQ(messages[0].line, 2);
  EXPECT_GT(messages[0].column, 0);
  EXPECT_FALSE(messages[0].text.IsEmpty());
  for (size_t i = 1; i < messages.size(); ++i)
    EXPECT_TRUE(messages[i - 1].line < messages[i].line ||
                (messages[i - 1].line == messages[i].line && messages[i - 1].column <= messages[i].column));

  doc.SetText("Input: Length(5);\r\nPlot1(MA(Close, Length), \"Avg\");");
  EXPECT_TRUE(doc.Compile(messages));
  for (const CompileMessage& m : messages) EXPECT_NE(m.kind, 0) << m.text.GetString();
}

TEST_F(FormulaDocumentTest, SavingWithAnErrorKeepsTheTextAndStoresNothingCompiled) {
  OpenChart();
  FormulaDocument doc;
  ASSERT_TRUE(doc.New(KIND_INDICATOR));
  doc.SetName("Broken");
  doc.SetText("Plot1(Close");
  std::vector<CompileMessage> messages;
  EXPECT_EQ(doc.Save(messages), FormulaDocument::kSavedTextOnly);
  EXPECT_FALSE(messages.empty());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(g_notices.empty());  // no chart is told of a formula it cannot use

  _FORMULA_BASICINFO* stored = Load(FormulaFile(KIND_INDICATOR, "Broken"), KIND_INDICATOR);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(CFormulaManager::GetFormulaHeader(stored)->verified, 0);
  EXPECT_EQ(CFormulaManager::GetFormulaSecurity(stored)->flags & FORMULA_SECURITY_CODE, 0);
  EXPECT_EQ(CFormulaManager::GetFormulaBody(stored)->codeLength, 0);
  CFormulaManager::DeleteFormulaPointer(stored, TRUE);

  // The chooser lists only what is verified; the text comes back as typed.
  CPtrArray tree;
  CFormulaManager::GetFormulaFileInfoTree(&tree, nullptr, KIND_INDICATOR, FALSE, TRUE);
  ASSERT_EQ(tree.GetSize(), 1);
  EXPECT_EQ(CFormulaManager::FindFormulaNodeByName(static_cast<_FORMULATREE_NODE_INFO*>(tree[0]), "Broken"), nullptr);
  CFormulaManager::FreeFormulaTreeNode(static_cast<_FORMULATREE_NODE_INFO*>(tree[0]));
  FormulaDocument reopened;
  ASSERT_EQ(reopened.Open(FormulaFile(KIND_INDICATOR, "Broken").string().c_str()), 0);
  EXPECT_STREQ(reopened.Text(), "Plot1(Close");
}

TEST_F(FormulaDocumentTest, AGoodSaveIsStoredListedAndAnnouncedToTheCharts) {
  OpenChart();
  FormulaDocument doc;
  ASSERT_TRUE(doc.New(KIND_INDICATOR));
  doc.SetName("MyAvg");
  const char* text = "Input: Length(5);\r\nPlot1(MA(Close, Length), \"Avg\");\r\nPlot2(Close, \"Last\");";
  doc.SetText(text);
  std::vector<CompileMessage> messages;
  ASSERT_EQ(doc.Save(messages), FormulaDocument::kSavedCompiled);
  const fs::path file = FormulaFile(KIND_INDICATOR, "MyAvg");

  _FORMULA_BASICINFO* stored = Load(file, KIND_INDICATOR);
  ASSERT_NE(stored, nullptr);
  auto* block = static_cast<INDICATOR*>(stored->data);
  EXPECT_EQ(block->header.verified, 1);
  ASSERT_NE(block->inputs, nullptr);
  ASSERT_EQ(block->inputs->GetSize(), 1);
  EXPECT_STREQ(static_cast<FormulaInput*>(block->inputs->GetAt(0))->name, "Length");
  EXPECT_STREQ(static_cast<FormulaInput*>(block->inputs->GetAt(0))->value, "5");
  ASSERT_NE(block->plots, nullptr);
  ASSERT_EQ(block->plots->GetSize(), 2);
  EXPECT_STREQ(static_cast<FormulaPlotProperty*>(block->plots->GetAt(0))->name, "Avg");
  EXPECT_STREQ(static_cast<FormulaPlotProperty*>(block->plots->GetAt(1))->name, "Last");
  CFormulaManager::DeleteFormulaPointer(stored, TRUE);

  // The trees of the charts' side bars get it added, then every chart hears it changed.
  ASSERT_EQ(g_notices.size(), 2u);
  EXPECT_EQ(g_notices[0].code, static_cast<ULONG_PTR>(FORMULA_NOTICE_TREE));
  ASSERT_EQ(g_notices[0].bytes.size(), sizeof(_MODIFY_FORMULA_TREE));
  _MODIFY_FORMULA_TREE tree;
  std::memcpy(&tree, g_notices[0].bytes.data(), sizeof tree);
  EXPECT_EQ(tree.action, 1);
  EXPECT_EQ(tree.kind, KIND_INDICATOR);
  EXPECT_EQ(tree.nodeKind, CFormulaManager::GetFormulaKindToTreeNodeKind(KIND_INDICATOR));
  EXPECT_STREQ(tree.group, "");
  EXPECT_STREQ(tree.name, "MyAvg");
  EXPECT_EQ(g_notices[1].code, static_cast<ULONG_PTR>(FORMULA_NOTICE_CHANGED));
  ASSERT_EQ(g_notices[1].bytes.size(), sizeof(MODIFY_FORMULA));
  MODIFY_FORMULA changed;
  std::memcpy(&changed, g_notices[1].bytes.data(), sizeof changed);
  EXPECT_EQ(changed.kind, KIND_INDICATOR);
  EXPECT_STREQ(changed.path, doc.Path());
  EXPECT_STREQ(changed.newPath, doc.Path());
  EXPECT_STREQ(changed.name, "MyAvg");

  // Listed as verified, so the master trees read from the list file show it.
  CPtrArray listed;
  CFormulaManager::GetFormulaFileInfoTree(&listed, nullptr, KIND_INDICATOR, FALSE, TRUE);
  ASSERT_EQ(listed.GetSize(), 1);
  _FORMULATREE_NODE_INFO* node =
      CFormulaManager::FindFormulaNodeByName(static_cast<_FORMULATREE_NODE_INFO*>(listed[0]), "MyAvg");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->listed, 1);
  CFormulaManager::FreeFormulaTreeNode(static_cast<_FORMULATREE_NODE_INFO*>(listed[0]));

  // A second save of a listed formula is only a change.
  g_notices.clear();
  doc.SetText("Plot1(Close, \"Last\");");
  ASSERT_EQ(doc.Save(messages), FormulaDocument::kSavedCompiled);
  ASSERT_EQ(g_notices.size(), 1u);
  EXPECT_EQ(g_notices[0].code, static_cast<ULONG_PTR>(FORMULA_NOTICE_CHANGED));

  FormulaDocument reopened;
  ASSERT_EQ(reopened.Open(file.string().c_str()), 0);
  EXPECT_STREQ(reopened.Text(), "Plot1(Close, \"Last\");");
  EXPECT_EQ(reopened.EditorKind(), KIND_INDICATOR);
  EXPECT_STREQ(reopened.Name(), "MyAvg");
}

TEST_F(FormulaDocumentTest, ASignalKeepsItsOrderKindsAndTheOtherDialectItsLetter) {
  FormulaDocument signal;
  ASSERT_TRUE(signal.New(KIND_SIGNAL));
  signal.SetName("Cross");
  signal.SetText("Input: Fast(5), Slow(20);\r\nIf CrossUp(MA(Close, Fast), MA(Close, Slow)) Then Buy();");
  std::vector<CompileMessage> messages;
  ASSERT_EQ(signal.Save(messages), FormulaDocument::kSavedCompiled) << (messages.empty() ? "" : messages[0].text.GetString());
  _FORMULA_BASICINFO* stored = Load(FormulaFile(KIND_SIGNAL, "Cross"), KIND_SIGNAL);
  ASSERT_NE(stored, nullptr);
  auto* block = static_cast<SIGNAL*>(stored->data);
  EXPECT_GT(block->orderKinds[0], 0);
  ASSERT_NE(block->inputs, nullptr);
  EXPECT_EQ(block->inputs->GetSize(), 2);
  ASSERT_NE(block->optimizeInputs, nullptr);
  EXPECT_EQ(block->optimizeInputs->GetSize(), 2);
  CFormulaManager::DeleteFormulaPointer(stored, TRUE);

  FormulaDocument other;
  ASSERT_TRUE(other.New(KIND_OTHER_INDICATOR));
  other.SetName("Second");
  other.SetText("Plot1(Close);");
  other.Save(messages);
  FormulaDocument reopened;
  ASSERT_EQ(reopened.Open(FormulaFile(KIND_INDICATOR, "Second").string().c_str()), 0);
  EXPECT_EQ(reopened.EditorKind(), KIND_OTHER_INDICATOR);
}

TEST_F(FormulaDocumentTest, FilesThatCannotBeEditedAreRefusedAndChangeNothing) {
  FormulaDocument doc;
  ASSERT_TRUE(doc.New(KIND_SHOWME));
  doc.SetText("kept");
  std::ofstream(FormulaFile(KIND_INDICATOR, "Garbage"), std::ios::binary) << "not a formula file at all";
  const struct {
    std::string path;
  } cases[] = {{FormulaFile(KIND_INDICATOR, "Missing").string()},
               {FormulaFile(KIND_INDICATOR, "Garbage").string()},
               {(folder_ / "notes.txt").string()}};
  for (const auto& c : cases) {
    EXPECT_NE(doc.Open(c.path.c_str()), 0) << c.path;
    EXPECT_EQ(doc.EditorKind(), KIND_SHOWME);
    EXPECT_STREQ(doc.Text(), "kept");
  }
  // A kind folder that is not there yet is made.
  fs::remove_all(FormulaFile(KIND_SHOWME, "x").parent_path());
  doc.SetName("FirstShowMe");
  doc.SetText("If Close > Open Then PlotPaintBar(High, Low);");
  std::vector<CompileMessage> saved;
  EXPECT_NE(doc.Save(saved), FormulaDocument::kSaveFailed);
  EXPECT_TRUE(fs::exists(FormulaFile(KIND_SHOWME, "FirstShowMe")));

  doc.New(KIND_SHOWME);
  // Unnamed: nothing to write to.
  std::vector<CompileMessage> messages;
  EXPECT_EQ(doc.Save(messages), FormulaDocument::kSaveFailed);
}

}  // namespace
}  // namespace formulapad_test
