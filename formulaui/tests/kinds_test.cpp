#include <gtest/gtest.h>

#include <string>

#include "formulaui/manager.h"
#include "platform/winfile.h"

namespace kinds_tests {

TEST(FormulaKinds, ExtensionsFindTheirKindInAnyCase) {
  struct Case {
    const char* extension;
    int kind;
  } cases[] = {{".qin", 1}, {".QIN", 1}, {".QiN", 1}, {".qst", 5}, {".tPb", 13}, {".txt", -2},
               {"qin", -2}, {"", -2}, {".qin ", -2}};
  for (const Case& c : cases) EXPECT_EQ(CFormulaManager::GetKindIndexByExtension(c.extension), c.kind) << c.extension;
  EXPECT_EQ(CFormulaManager::GetKindIndexByExtension(nullptr), -2);
  for (int kind = 1; kind <= 13; ++kind)
    EXPECT_EQ(CFormulaManager::GetKindIndexByExtension(CFormulaManager::GetFormulaDotExtension(kind)), kind);
}

TEST(FormulaKinds, FoldersAndExportExtensions) {
  EXPECT_EQ(std::string(CFormulaManager::GetFormulaPath(5).GetString()), "\\TivLang\\Strategys\\");
  EXPECT_EQ(std::string(CFormulaManager::GetFormulaPath(1).GetString()), "\\TivLang\\Indicators\\");
  EXPECT_TRUE(CFormulaManager::GetFormulaPath(0).IsEmpty());
  EXPECT_TRUE(CFormulaManager::GetFormulaPath(14).IsEmpty());
  // The other dialect shares its twin's folder.
  const std::pair<int, int> twins[] = {{1, 8}, {2, 9}, {3, 10}, {4, 11}, {6, 12}, {7, 13}};
  for (auto [first, other] : twins) EXPECT_EQ(CFormulaManager::GetFormulaPath(first), CFormulaManager::GetFormulaPath(other));
  EXPECT_EQ(std::string(CFormulaManager::GetFormulaDotExportExtension(3).GetString()), ".qesg");
  EXPECT_TRUE(CFormulaManager::GetFormulaDotExportExtension(2).IsEmpty());
  EXPECT_TRUE(CFormulaManager::GetFormulaDotExportExtension(8).IsEmpty());
  EXPECT_TRUE(CFormulaManager::GetFormulaDotExtension(0).IsEmpty());
  EXPECT_TRUE(CFormulaManager::GetFormulaDotExtension(14).IsEmpty());
}

TEST(FormulaKinds, ResourceIdsAndTreeNodeKinds) {
  EXPECT_EQ(CFormulaManager::GetFormulaResourceID(5), 20001);
  EXPECT_EQ(CFormulaManager::GetFormulaResourceID(6), 20134);
  EXPECT_EQ(CFormulaManager::GetFormulaResourceID(0), 20001);
  EXPECT_EQ(CFormulaManager::GetFormulaResourceID(-2), 20001);
  const int nodes[14] = {-1, 1, 7, 5, 4, -1, 2, 3, -1, -1, -1, -1, -1, -1};
  for (int kind = 0; kind <= 13; ++kind) EXPECT_EQ(CFormulaManager::GetFormulaKindToTreeNodeKind(kind), nodes[kind]) << kind;
}

// Kind 5's display string is 20006 while its resource id is 20001.
TEST(FormulaKinds, DisplayStringsComeFromTheLanguageLibrary) {
  CResrcSwitcher switcher;
  EXPECT_EQ(CFormulaManager::GetFormulaKindString(5), switcher.LoadString(20006));
  EXPECT_NE(CFormulaManager::GetFormulaKindString(5), switcher.LoadString(20001));
  EXPECT_FALSE(CFormulaManager::GetFormulaKindString(5).IsEmpty());
  EXPECT_EQ(CFormulaManager::GetFormulaKindString(0), switcher.LoadString(20001));
  EXPECT_EQ(CFormulaManager::GetFormulaKindString(12), switcher.LoadString(20134));
  EXPECT_TRUE(CFormulaManager::GetFormulaKindString(-1).IsEmpty());
  EXPECT_TRUE(CFormulaManager::GetFormulaKindString(14).IsEmpty());
}

TEST(FormulaKinds, TheProgramFolderIsHeldTo260Characters) {
  const CString before = CFormulaManager::GetExcuteDirectory();
  CFormulaManager::SetExecuteDirectory(std::string(400, 'a').c_str());
  EXPECT_EQ(std::string(CFormulaManager::GetExcuteDirectory()).size(), 259u);
  CFormulaManager::SetInitCurrentDirectory();
  char current[MAX_PATH] = {};
  ::GetCurrentDirectory(sizeof(current), current);
  EXPECT_STREQ(CFormulaManager::GetExcuteDirectory(), current);
  CFormulaManager::SetExecuteDirectory(before);
}

}  // namespace kinds_tests
