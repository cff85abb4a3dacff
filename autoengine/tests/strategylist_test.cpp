// The strategy list: the tree of groups read from and written to its enciphered file, its
// clearing with and without deleting the strategy files, and the file lists of a folder.
#include <sys/stat.h>

#include "autoengine/strategylist.h"
#include "platform/winfile.h"
#include "support.h"

namespace strategylist_tests {

using autoengine_test::AutoengineTest;
using autoengine_test::WriteBytes;

// Drives CSpotFileManager and the _QV_STRATEGY_LIST tree against real files in the fixture's
// folder. Where a test needs strategies, it creates their files with Strategy, writes the list
// with WriteList and loads it into a root; the files must exist before loading, which drops a
// strategy whose file is absent. Shape turns the loaded tree into one string and checks parent
// links on the way, while ReadList shows what SaveStrategy wrote. The clearing tests then look at
// which files are left and which message boxes were shown. The last tests cover folder listing and
// file titles without a tree.
class StrategyListTest : public AutoengineTest {
 protected:
  // A list file of the document's text.
  void WriteList(const std::string& xml) {
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    VARIANT_BOOL ok = VARIANT_FALSE;
    platform::xml::LoadXmlCodePageText(document, xml, &ok);
    ASSERT_EQ(ok, VARIANT_TRUE) << xml;
    ASSERT_EQ(autoshared::CSecurityXML::SaveEncryptXML(document, CSpotFileManager::kListFile, 0), 1);
  }
  // The list file's document element as text.
  std::string ReadList() {
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    EXPECT_EQ(autoshared::CSecurityXML::ReadDecryptXML(document, CSpotFileManager::kListFile), 1);
    IXMLDOMNodePtr groups = document->selectSingleNode("Groups");
    if (groups == nullptr) return "";
    std::string text;
    platform::xml::GetXmlCodePageText(groups, &text);
    std::string compact;
    // Dropping line breaks and tabs makes the comparison independent of the writer's indentation;
    // spaces stay, since they part the attributes.
    for (char c : text)
      if (c != '\r' && c != '\n' && c != '\t') compact += c;
    return compact;
  }
  // The content is no strategy document; these tests depend only on whether the file exists.
  void Strategy(const std::string& name) { WriteBytes(Path("Spot/" + name + ".qssx"), "x"); }
  bool Exists(const std::string& name) { return std::filesystem::exists(Path("Spot/" + name + ".qssx")); }
  static _QV_STRATEGY_LIST* At(const CPtrArray& nodes, INT_PTR i) { return static_cast<_QV_STRATEGY_LIST*>(nodes.GetAt(i)); }
};

// The tree as text: groups as name(expand){...}, strategies by name.
std::string Shape(const _QV_STRATEGY_LIST* node) {
  // Groups are printed before strategies because a node keeps them in two arrays, so the order
  // between the two kinds in the list file is lost. A group D with nExpand 0 and the strategy s4
  // gives D(0){s4;}. The expectations inside check each child's parent link and kind at every
  // depth.
  std::string s;
  for (INT_PTR i = 0; i < node->arrGroup.GetSize(); ++i) {
    auto* g = static_cast<_QV_STRATEGY_LIST*>(node->arrGroup.GetAt(i));
    EXPECT_EQ(g->pParent, node);
    EXPECT_EQ(g->bGroup, 1);
    s += std::string(g->strName) + "(" + std::to_string(g->nExpand) + "){" + Shape(g) + "}";
  }
  for (INT_PTR i = 0; i < node->arrStrategy.GetSize(); ++i) {
    auto* t = static_cast<_QV_STRATEGY_LIST*>(node->arrStrategy.GetAt(i));
    EXPECT_EQ(t->pParent, node);
    EXPECT_EQ(t->bGroup, 0);
    s += std::string(t->strName) + ";";
  }
  return s;
}

TEST_F(StrategyListTest, AnEmptyOrMissingListGivesAnEmptyRoot) {
  _QV_STRATEGY_LIST root;
  // Nothing has been written yet, so this is the missing-file case. Like the empty and unreadable
  // lists below it counts as success, so a return of 1 does not prove that a list was read.
  EXPECT_EQ(CSpotFileManager::LoadStrategy(&root), 1);
  EXPECT_EQ(Shape(&root), "");
  WriteList("<Groups/>");
  EXPECT_EQ(CSpotFileManager::LoadStrategy(&root), 1);
  EXPECT_EQ(Shape(&root), "");
  WriteBytes(Path("Spot/StrategyList.sgl"), "not a list file");
  EXPECT_EQ(CSpotFileManager::LoadStrategy(&root), 1);
  EXPECT_EQ(Shape(&root), "");
}

TEST_F(StrategyListTest, NestedGroupsReadAndWriteBackWithGroupsBeforeStrategies) {
  for (const char* name : {"s1", "s2", "s3", "s4", "deep"}) Strategy(name);
  WriteList(
      "<Groups><Strategy Name=\"s1\"/>"
      "<Group Name=\"A\" Expand=\"1\"><Strategy Name=\"s2\"/><Strategy Name=\"gone\"/>"
      "<Group Name=\"B\" Expand=\"0\"><Group Name=\"C\" Expand=\"1\"><Strategy Name=\"deep\"/></Group></Group>"
      "<Strategy Name=\"s3\"/></Group>"
      "<Group Name=\"D\" Expand=\"x\"><Strategy Name=\"s4\"/></Group></Groups>");
  _QV_STRATEGY_LIST root;
  ASSERT_EQ(CSpotFileManager::LoadStrategy(&root), 1);
  // A strategy without its file leaves the tree; each group's subtree comes before the next.
  EXPECT_EQ(Shape(&root), "A(1){B(0){C(1){deep;}}s2;s3;}D(0){s4;}s1;");
  EXPECT_EQ(std::string(At(root.arrStrategy, 0)->strPath), Folder() + "Spot\\s1.qssx");
  ASSERT_EQ(CSpotFileManager::SaveStrategy(&root), 1);
  // Saving writes the loaded tree, not the old text: gone is no longer listed, Expand x has become
  // 0, and s1 now follows the groups.
  EXPECT_EQ(ReadList(),
            "<Groups><Group Name=\"A\" Expand=\"1\"><Group Name=\"B\" Expand=\"0\"><Group Name=\"C\" Expand=\"1\">"
            "<Strategy Name=\"deep\"/></Group></Group><Strategy Name=\"s2\"/><Strategy Name=\"s3\"/></Group>"
            "<Group Name=\"D\" Expand=\"0\"><Strategy Name=\"s4\"/></Group><Strategy Name=\"s1\"/></Groups>");
  _QV_STRATEGY_LIST again;
  ASSERT_EQ(CSpotFileManager::LoadStrategy(&again), 1);
  EXPECT_EQ(Shape(&again), Shape(&root));
  // A renamed node is saved under its new name; its file keeps the old one.
  At(again.arrStrategy, 0)->strName = "renamed";
  ASSERT_EQ(CSpotFileManager::SaveStrategy(&again), 1);
  // The closing tag in the search text also pins the node's place as the last child of the root.
  EXPECT_NE(ReadList().find("<Strategy Name=\"renamed\"/></Groups>"), std::string::npos);
  EXPECT_TRUE(Exists("s1"));
  EXPECT_FALSE(Exists("renamed"));
}

TEST_F(StrategyListTest, TheDeleteFlagReachesOnlyTheGroupsOwnStrategies) {
  for (const char* name : {"own", "shared", "inner", "other"}) Strategy(name);
  WriteList(
      "<Groups><Group Name=\"G\" Expand=\"1\"><Group Name=\"Sub\" Expand=\"0\"><Strategy Name=\"inner\"/></Group>"
      "<Strategy Name=\"own\"/><Strategy Name=\"shared\"/></Group>"
      "<Group Name=\"H\" Expand=\"0\"><Strategy Name=\"shared\"/><Strategy Name=\"other\"/></Group></Groups>");
  _QV_STRATEGY_LIST root;
  ASSERT_EQ(CSpotFileManager::LoadStrategy(&root), 1);
  _QV_STRATEGY_LIST* g = At(root.arrGroup, 0);
  _QV_STRATEGY_LIST* h = At(root.arrGroup, 1);
  // Compared before the clearing, because RemoveAllChildren empties g's arrays. h stays usable
  // afterwards, as it is g's sibling.
  EXPECT_EQ(At(g->arrStrategy, 1)->strPath, At(h->arrStrategy, 0)->strPath);  // one file, two nodes
  EXPECT_EQ(g->RemoveAllChildren(1), 1);
  EXPECT_EQ(g->arrGroup.GetSize() + g->arrStrategy.GetSize(), 0);
  EXPECT_FALSE(Exists("own"));
  EXPECT_FALSE(Exists("shared"));  // gone for the other group's node too
  EXPECT_TRUE(Exists("inner"));    // a sub-group's strategy keeps its file
  EXPECT_TRUE(Exists("other"));
  EXPECT_EQ(h->RemoveAllChildren(0), 1);  // the strategy whose file is gone: nothing to delete
  EXPECT_TRUE(Exists("other"));
  EXPECT_TRUE(autoengine_test::Boxes::Shown().empty());
}

TEST_F(StrategyListTest, AFileThatCannotBeDeletedIsSkippedAndNamedOnce) {
  for (const char* name : {"locked", "free", "after"}) Strategy(name);
  // locked is listed twice, first and third, so the test shows both that clearing goes on past a
  // failure and that one file is reported once.
  WriteList(
      "<Groups><Group Name=\"G\" Expand=\"1\"><Strategy Name=\"locked\"/><Strategy Name=\"free\"/>"
      "<Strategy Name=\"locked\"/><Strategy Name=\"after\"/></Group></Groups>");
  ASSERT_TRUE(::SetFileAttributes((Folder() + "Spot\\locked.qssx").c_str(), FILE_ATTRIBUTE_READONLY));
  _QV_STRATEGY_LIST root;
  ASSERT_EQ(CSpotFileManager::LoadStrategy(&root), 1);
  CString failed;
  EXPECT_EQ(At(root.arrGroup, 0)->RemoveAllChildren(1, &failed), 0);
  EXPECT_EQ(At(root.arrGroup, 0)->arrStrategy.GetSize(), 0);  // the clearing finished
  EXPECT_TRUE(Exists("locked"));
  EXPECT_FALSE(Exists("free"));
  EXPECT_FALSE(Exists("after"));
  // One path ended by a line break, though two nodes point to that file; the return value 0 above
  // reports that something was left.
  EXPECT_EQ(std::string(failed), Folder() + "Spot\\locked.qssx\n");
  ASSERT_EQ(autoengine_test::Boxes::Shown().size(), 1u);
  EXPECT_NE(autoengine_test::Boxes::Shown()[0].find("locked.qssx"), std::string::npos);
  ::SetFileAttributes((Folder() + "Spot\\locked.qssx").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(StrategyListTest, LoadingConvertsOldStrategyFilesFirst) {
  // An old strategy file: the plain document.
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  VARIANT_BOOL ok = VARIANT_FALSE;
  platform::xml::LoadXmlCodePageText(
      document, "<Strategy Engine=\"v8\"><Objects/><Script Language=\"JavaScript\">var a;</Script><UseData/></Strategy>", &ok);
  ASSERT_EQ(ok, VARIANT_TRUE);
  ASSERT_EQ(autoshared::CSecurityXML::SaveEncryptXML(document, "Spot\\old.qss", 0), 1);
  WriteList("<Groups><Strategy Name=\"old\"/></Groups>");
  _QV_STRATEGY_LIST root;
  ASSERT_EQ(CSpotFileManager::LoadStrategy(&root), 1);
  // old.qssx was not created by the test, so the node survives only if conversion runs before the
  // check for missing files.
  EXPECT_EQ(Shape(&root), "old;");
  EXPECT_TRUE(Exists("old"));
  EXPECT_TRUE(std::filesystem::exists(Path("Spot/old.prevqss")));
}

TEST_F(StrategyListTest, ReadFileListAppendsTheTitlesOfTheMatches) {
  Strategy("one");
  Strategy("two");
  WriteBytes(Path("Spot/three.txt"), "");
  CStringArray files;
  files.Add("kept");
  ReadFileList(files, (Folder() + "Spot\\*.qssx").c_str());
  std::vector<std::string> names;
  for (INT_PTR i = 0; i < files.GetSize(); ++i) names.emplace_back(files[i].GetString());
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "kept");
  // Sorting starts after the first entry: kept must stay in front, while the order in which the
  // folder yields its files is left open.
  std::sort(names.begin() + 1, names.end());
  EXPECT_EQ(names[1], "one");
  EXPECT_EQ(names[2], "two");
  std::filesystem::create_directories(Path("empty"));
  // On Windows *.* also matches the . and .. entries of an empty folder; the count staying at 3
  // shows that they are not added and that earlier entries are not cleared.
  ReadFileList(files, (Folder() + "empty\\*.*").c_str());
  EXPECT_EQ(files.GetSize(), 3);
}

TEST(StrategyFileTitleTest, TheNameWithoutFolderAndExtension) {
  // The extension starts at the last dot after the last separator, and both separators count:
  // Spot/Cross.v2.qssx loses .qssx and gives Cross.v2. A path ending in a separator has an empty
  // title.
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"C:\\Spot\\Cross.qssx", "Cross"},
      {"Spot/Cross.v2.qssx", "Cross.v2"},
      {"Spot.d\\Cross", "Cross"},  // a dot in the folder is not the extension's
      {".qssx", ".qssx"},          // a leading dot is kept
      {"Cross", "Cross"},
      {"Spot\\", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StrategyFileTitle(c.path), c.title) << c.path;
}

}  // namespace strategylist_tests
