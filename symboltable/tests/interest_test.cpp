// Watch-list groups: group files, the short-index file and the current group.
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "menusource.h"
#include "platform/testing/file_size_limit.h"
#include "symtest.h"

namespace symtest {
namespace {

namespace fs = std::filesystem;

constexpr LONG kDemoDate = 20261215;
constexpr char kFolder[] = "Data/InterestGroup/";
constexpr char kIndexFile[] = "Data/ShortIndex.Idx";

std::string Padded(const std::string& text, size_t size) {
  std::string out = text;
  out.resize(size, '\0');
  return out;
}

std::string Double(double value) {
  char bytes[8];
  std::memcpy(bytes, &value, 8);  // little-endian, as the archive writes it
  return std::string(bytes, 8);
}

std::string Int32(int32_t value) {
  char bytes[4];
  std::memcpy(bytes, &value, 4);
  return std::string(bytes, 4);
}

// One entry of a group file.
std::string Entry(const std::string& code, const std::string& exchange, double value1 = 0, double value2 = 0) {
  return std::string(1, '\x1f') + Padded(code, 31) + std::string(1, '\x09') + Padded(exchange, 9) + Double(value1) +
         Double(value2);
}

std::string Separator() { return Entry("999999999999", "999999999"); }

// The header with this count, then the entries.
std::string CountedGroupFile(int32_t count, const std::vector<std::string>& entries) {
  std::string data = Int32(0) + Int32(count);
  for (const std::string& e : entries) data += e;
  return data;
}

std::string GroupFile(const std::vector<std::string>& entries) {
  return CountedGroupFile(static_cast<int32_t>(entries.size()), entries);
}

// A code list of 40-byte entries.
std::string CodeList(const std::vector<std::pair<std::string, std::string>>& codes) {
  std::string list;
  for (const auto& [code, exchange] : codes) list += Padded(code, 31) + Padded(exchange, 9);
  return list;
}

std::vector<std::string> Names(const CStringList& list) {
  std::vector<std::string> names;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) names.push_back(list.GetNext(pos).GetString());
  return names;
}

class InterestTest : public SymbolTest {
 protected:
  void SetUp() override {
    SymbolTest::SetUp();
    ASSERT_EQ(Load(DemoSet(), kDemoDate), 1);
    cu_ = CCodeTableMan::GetCodeRecord("cu2702");
    if_ = CCodeTableMan::GetCodeRecord("IF2701");
    ASSERT_TRUE(cu_ && if_);
  }
  void TearDown() override {
    // Forget this test's groups: a scan of the emptied folder writes nothing.
    std::error_code ignored;
    fs::remove_all(fs::path(temp_) / kFolder, ignored);
    CInterestCodeMan::GetInterestFileList();
    SymbolTest::TearDown();
  }

  void WriteIndex(const std::vector<std::pair<int, std::string>>& entries) {
    std::string text = "[HTS]\r\n";
    for (const auto& [index, name] : entries) text += std::to_string(index) + "=" + name + "\r\n";
    WriteFile(kIndexFile, text);
  }
  void Touch(const std::string& name) { WriteFile(kFolder + name, GroupFile({})); }

  CODE_TABLE* cu_ = nullptr;
  CODE_TABLE* if_ = nullptr;
};

TEST_F(InterestTest, GroupFileFromCodesIsByteExact) {
  const std::string list = CodeList({{"cu2702", "SHFE"}, {"999999999999", "999999999"}, {"nosuch", "SHFE"},
                                     {"IF2701", "CFFEX"}});
  ASSERT_EQ(CInterestCodeMan::AddNewGroupByCode("watch", list.data(), 4), 1);
  EXPECT_EQ(ReadFile(std::string(kFolder) + "watch.gup"),
            GroupFile({Entry("cu2702", "SHFE"), Separator(), Entry("IF2701", "CFFEX")}));
  EXPECT_FALSE(Exists(std::string(kFolder) + "watch.gup.tmp"));

  INTEREST_GROUP* group = CInterestCodeMan::GetGroupInfo("watch");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->strGroupName, CString("watch"));
  EXPECT_EQ(group->nShortIndex, 0);
  ASSERT_EQ(group->arrItems.GetSize(), 3);
  const auto* first = static_cast<INTEREST_ITEM*>(group->arrItems[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->pCode, cu_);
  EXPECT_EQ(group->arrItems[1], nullptr);
  ASSERT_NE(group->arrItems[2], nullptr);
  EXPECT_EQ(static_cast<INTEREST_ITEM*>(group->arrItems[2])->pCode, if_);
  CInterestCodeMan::RemoveSearchGroup();
  EXPECT_EQ(group->arrItems.GetSize(), 0);
  EXPECT_TRUE(group->strGroupName.IsEmpty());
}

TEST_F(InterestTest, RowsWithValuesAndSeparatorsRoundTrip) {
  CPtrArray rows;
  rows.Add(new INTEREST_ITEM{1.5, -2.25, cu_});
  rows.Add(nullptr);
  rows.Add(new INTEREST_ITEM{7.0, 8.0, nullptr});  // an item without record is a separator too
  rows.Add(new INTEREST_ITEM{3.0, 4.0, if_});
  ASSERT_EQ(CInterestCodeMan::AddNewGroup("values", &rows, TRUE), 1);
  EXPECT_EQ(rows.GetSize(), 0);  // the items were freed
  EXPECT_EQ(ReadFile(std::string(kFolder) + "values.gup"),
            GroupFile({Entry("cu2702", "SHFE", 1.5, -2.25), Separator(), Separator(), Entry("IF2701", "CFFEX", 3, 4)}));

  CPtrArray loaded;
  ASSERT_EQ(CInterestCodeMan::HTSLoadGroup((temp_ + "/" + kFolder + "values.gup").c_str(), &loaded), 1);
  ASSERT_EQ(loaded.GetSize(), 4);
  const auto* a = static_cast<INTEREST_ITEM*>(loaded[0]);
  const auto* d = static_cast<INTEREST_ITEM*>(loaded[3]);
  ASSERT_TRUE(a && d);
  EXPECT_EQ(a->pCode, cu_);
  EXPECT_DOUBLE_EQ(a->dValue1, 1.5);
  EXPECT_DOUBLE_EQ(a->dValue2, -2.25);
  EXPECT_EQ(loaded[1], nullptr);
  EXPECT_EQ(loaded[2], nullptr);
  EXPECT_EQ(d->pCode, if_);
  EXPECT_DOUBLE_EQ(d->dValue2, 4.0);
  CInterestCodeMan::DeleteItems(&loaded);

  // Without the delete flag the rows stay the caller's.
  CPtrArray kept;
  INTEREST_ITEM item{0, 0, cu_};
  kept.Add(&item);
  ASSERT_EQ(CInterestCodeMan::ModifyGroup("values", &kept, FALSE), 1);
  EXPECT_EQ(kept.GetSize(), 1);
}

TEST_F(InterestTest, UnknownAndRepeatedCodesAreLeftOutOnLoad) {
  WriteFile(std::string(kFolder) + "old.gup",
            GroupFile({Entry("cu2702", "SHFE"), Entry("gone2001", "SHFE"), Entry("CU2702", "SHFE"), Separator(),
                       Entry("IF2701", "")}));
  CPtrArray items;
  EXPECT_EQ(CInterestCodeMan::LoadGroupJongmok("old", &items), 1);
  ASSERT_EQ(items.GetSize(), 2);  // separators are not items
  EXPECT_EQ(static_cast<INTEREST_ITEM*>(items[0])->pCode, cu_);
  EXPECT_EQ(static_cast<INTEREST_ITEM*>(items[1])->pCode, if_);
  CInterestCodeMan::DeleteItems(&items);

  CPtrArray codes;
  EXPECT_EQ(CInterestCodeMan::LoadGroupJongmokOnlyTable("old", &codes), 1);
  ASSERT_EQ(codes.GetSize(), 2);
  EXPECT_EQ(codes[0], cu_);
  EXPECT_EQ(codes[1], if_);
}

TEST_F(InterestTest, DamagedGroupFilesFailAndKeepWhatWasRead) {
  const std::string good = GroupFile({Entry("cu2702", "SHFE"), Entry("IF2701", "CFFEX")});
  struct Case {
    const char* what;
    std::string bytes;
    INT_PTR rows;
  } const cases[] = {
      {"cut in the second entry", good.substr(0, good.size() - 10), 1},
      {"count beyond the entries", CountedGroupFile(1000000000, {Entry("cu2702", "SHFE")}), 1},
      {"negative count", CountedGroupFile(-1, {Entry("cu2702", "SHFE")}), 0},
      {"no header", std::string("\0\0", 2), 0},
      {"string longer than the file", Int32(0) + Int32(1) + std::string("\xff\xfe\xff\xff\xff\xff\x7f", 7), 0},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    WriteFile(std::string(kFolder) + "bad.gup", t.bytes);
    CPtrArray rows;
    EXPECT_EQ(CInterestCodeMan::HTSLoadGroup((std::string(kFolder) + "bad.gup").c_str(), &rows), 0);
    EXPECT_EQ(rows.GetSize(), t.rows);
    CInterestCodeMan::DeleteItems(&rows);
    EXPECT_EQ(CInterestCodeMan::GetGroupInfo("bad"), nullptr);
    CPtrArray codes;
    EXPECT_EQ(CInterestCodeMan::GetGroupInfoOnlyCodetable(&codes, "bad"), 0);  // not a success
  }
  CPtrArray codes;
  EXPECT_EQ(CInterestCodeMan::GetGroupInfoOnlyCodetable(&codes, "missing"), 0);
  EXPECT_EQ(CInterestCodeMan::GetGroupInfoOnlyCodetable(&codes, ""), 0);
  WriteFile(std::string(kFolder) + "fine.gup", good);
  EXPECT_EQ(CInterestCodeMan::GetGroupInfoOnlyCodetable(&codes, "fine"), 1);
  EXPECT_EQ(codes.GetSize(), 2);
  EXPECT_EQ(CInterestCodeMan::HTSLoadGroup(nullptr, &codes), 0);
}

TEST_F(InterestTest, RewritingAGroupReplacesTheWholeFile) {
  std::vector<std::pair<std::string, std::string>> ten(10, {"cu2702", "SHFE"});
  std::string list = CodeList(ten);
  ASSERT_EQ(CInterestCodeMan::AddNewGroupByCode("g", list.data(), 10), 1);
  EXPECT_EQ(ReadFile(std::string(kFolder) + "g.gup").size(), 8u + 10 * 58);
  list = CodeList({{"cu2702", "SHFE"}, {"999999999999", "999999999"}, {"IF2701", "CFFEX"}});
  ASSERT_EQ(CInterestCodeMan::ModifyGroupByCode("g", list.data(), 3), 1);
  EXPECT_EQ(ReadFile(std::string(kFolder) + "g.gup").size(), 8u + 3 * 58);
  CPtrArray codes;
  EXPECT_EQ(CInterestCodeMan::LoadGroupJongmokOnlyTable("g", &codes), 1);
  EXPECT_EQ(codes.GetSize(), 2);
}

// The group files and the menu builder's tables share one way of replacing a file.
TEST_F(InterestTest, AWriteThatFailsPartWayKeepsTheOldFileAndLeavesNoTemporary) {
  struct Case {
    const char* what;
    std::string folder, name;
    std::function<bool()> write;
  };
  const std::string list = CodeList(std::vector<std::pair<std::string, std::string>>(100, {"cu2702", "SHFE"}));
  const Case cases[] = {
      {"a watch-list group", kFolder, "g.gup",
       [&] { return CInterestCodeMan::ModifyGroupByCode("g", list.data(), 100) == 1; }},
      {"a menu table", "out/Table/", "menu.tbl",
       [&] {
         CString error;
         const std::string bytes(10000, 'm');
         return menusource::WriteWholeFile((temp_ + "/out/Table/menu.tbl").c_str(), bytes.data(), bytes.size(), error) !=
                FALSE;
       }},
  };
  ASSERT_EQ(CInterestCodeMan::AddNewGroupByCode("g", list.data(), 1), 1);
  const std::string group = ReadFile(std::string(kFolder) + "g.gup");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string old = c.name == "g.gup" ? group : "old table";
    WriteFile(c.folder + c.name, old);
    bool written;
    {
      platform::test::FileSizeLimit limit(4096);
      written = c.write();
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(c.folder + c.name), old);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(temp_) / c.folder)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{c.name});
  }
}

TEST_F(InterestTest, AddAndModifyCheckWhetherTheGroupExists) {
  const std::string list = CodeList({{"cu2702", "SHFE"}});
  EXPECT_EQ(CInterestCodeMan::ModifyGroupByCode("Mine", list.data(), 1), 0);
  EXPECT_FALSE(Exists(std::string(kFolder) + "Mine.gup"));
  ASSERT_EQ(CInterestCodeMan::AddNewGroupByCode("Mine", list.data(), 1), 1);
  EXPECT_EQ(CInterestCodeMan::AddNewGroupByCode("mine", list.data(), 1), 0);
  EXPECT_EQ(CInterestCodeMan::AddNewGroupByCode("Mine", list.data(), 1), 0);
  EXPECT_TRUE(CInterestCodeMan::IsExistGroup("MINE"));
  CPtrArray rows;
  EXPECT_EQ(CInterestCodeMan::AddNewGroup("mine", &rows, TRUE), 0);
  EXPECT_EQ(CInterestCodeMan::ModifyGroupByCode("MINE", list.data(), 1), 1);
  // A group another process wrote since the last scan is not overwritten.
  Touch("elsewhere.gup");
  EXPECT_EQ(CInterestCodeMan::AddNewGroupByCode("elsewhere", list.data(), 1), 0);
}

TEST_F(InterestTest, NamesThatAreNoFileTitleAreRefused) {
  const std::string list = CodeList({{"cu2702", "SHFE"}});
  const char* const bad[] = {"", ".", "..", "../evil", "..\\evil", "a/b", "a\\b", "a:b", "a*b", "a?b",
                             "a|b", "a<b", "a\"b", " lead", "trail ", "line\nbreak"};
  for (const char* name : bad) {
    SCOPED_TRACE(name);
    EXPECT_EQ(CInterestCodeMan::AddNewGroupByCode(name, list.data(), 1), 0);
    EXPECT_EQ(CInterestCodeMan::MakeGroupHTSByCode(name, list.data(), 1), 0);
    CPtrArray rows;
    EXPECT_EQ(CInterestCodeMan::MakeGroupHTS(name, &rows, FALSE), 0);
    EXPECT_EQ(CInterestCodeMan::RenameGroup("x", name), 0);
    EXPECT_EQ(CInterestCodeMan::RemoveGroup(name), 0);
    EXPECT_EQ(CInterestCodeMan::GetGroupInfo(name), nullptr);
    EXPECT_EQ(CInterestCodeMan::SetShortIdx(*name ? name : "?", 3), 0);
  }
  // Nothing was written anywhere but the index file.
  for (const auto& entry : fs::recursive_directory_iterator(temp_)) {
    const std::string path = entry.path().string();
    if (entry.is_regular_file()) {
      EXPECT_TRUE(path.find("/Table/") != std::string::npos || path.ends_with("ShortIndex.Idx")) << path;
    }
  }
  EXPECT_FALSE(fs::exists(fs::path(temp_).parent_path() / "evil.gup"));
  // Names in other scripts are fine.
  EXPECT_EQ(CInterestCodeMan::AddNewGroupByCode("自选一", list.data(), 1), 1);
  EXPECT_TRUE(Exists(std::string(kFolder) + u8"自选一.gup"));
}

TEST_F(InterestTest, FolderScanListsGroupFilesOnly) {
  CStringList none;
  EXPECT_EQ(CInterestCodeMan::GetInterestGroupList(none), 1);  // no folder yet
  EXPECT_TRUE(none.IsEmpty());
  Touch("b.GUP");
  Touch("a.gup");
  WriteFile(std::string(kFolder) + "c.txt", "x");
  fs::create_directories(fs::path(temp_) / kFolder / "d.gup");
  CStringList names;
  EXPECT_EQ(CInterestCodeMan::GetInterestGroupList(names, 0, TRUE), 1);
  EXPECT_EQ(Names(names), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(CInterestCodeMan::IsExistGroup("A"));
  EXPECT_FALSE(CInterestCodeMan::IsExistGroup("c"));
  EXPECT_FALSE(CInterestCodeMan::IsExistGroup("d"));
}

TEST_F(InterestTest, NewGroupsTakeTheLowestFreeIndex) {
  Touch("x.gup");
  WriteIndex({{0, "x"}, {2, "y"}});
  Touch("new.gup");
  ASSERT_EQ(CInterestCodeMan::GetInterestFileList(), 1);
  EXPECT_EQ(CInterestCodeMan::GetShortIndexByGroupName("NEW"), 1);
  EXPECT_EQ(CInterestCodeMan::IsExistShortIndex("x"), 0);
  EXPECT_EQ(CInterestCodeMan::GetShortIndexByGroupName("none"), -1);
  EXPECT_EQ(CInterestCodeMan::GetShortIndexByGroupName(""), -1);  // not the first free index
  EXPECT_EQ(CInterestCodeMan::GetBlankShortIndex(), 3);  // y's index stays until it is found stale
}

TEST_F(InterestTest, WithAllIndexesTakenANewGroupGetsNone) {
  std::vector<std::pair<int, std::string>> all;
  for (int i = 0; i < INTEREST_MAX_SHORT_INDEX; ++i) {
    all.emplace_back(i, "g" + std::to_string(i));
    Touch("g" + std::to_string(i) + ".gup");
  }
  WriteIndex(all);
  const std::string before = ReadFile(kIndexFile);
  Touch("extra.gup");
  ASSERT_EQ(CInterestCodeMan::GetInterestFileList(), 1);
  EXPECT_EQ(CInterestCodeMan::GetShortIndexByGroupName("extra"), -1);
  EXPECT_EQ(CInterestCodeMan::GetBlankShortIndex(), -1);
  EXPECT_EQ(ReadFile(kIndexFile), before);
  EXPECT_TRUE(CInterestCodeMan::IsExistGroup("extra"));
}

TEST_F(InterestTest, IndexesOfGroupsThatAreGoneAreCleared) {
  Touch("kept.gup");
  WriteIndex({{3, "kept"}, {7, "gone"}, {8, "../../etc/passwd"}});
  ASSERT_EQ(CInterestCodeMan::GetInterestFileList(), 1);
  EXPECT_EQ(CInterestCodeMan::GetGroupNameByShortIndex(7), CString(""));
  EXPECT_EQ(CInterestCodeMan::GetShortIndexByGroupName("gone"), -1);
  EXPECT_EQ(CInterestCodeMan::GetGroupNameByShortIndex(8), CString(""));
  EXPECT_EQ(CInterestCodeMan::GetGroupNameByShortIndex(3), CString("kept"));
  EXPECT_EQ(CInterestCodeMan::GetGroupNameByShortIndex(-1), CString(""));
  EXPECT_EQ(CInterestCodeMan::GetGroupNameByShortIndex(100), CString(""));
  // A group written since the last scan keeps its index.
  Touch("fresh.gup");
  WriteIndex({{3, "kept"}, {5, "fresh"}});
  EXPECT_EQ(CInterestCodeMan::GetGroupNameByShortIndex(5), CString("fresh"));
  EXPECT_EQ(CInterestCodeMan::GetShortIndexByGroupName("fresh"), 5);
}

TEST_F(InterestTest, IndexListSkipsStaleAndRepeatedEntries) {
  Touch("a.gup");
  Touch("b.gup");
  WriteIndex({{2, "a"}, {4, "b"}, {5, "A"}, {9, "gone"}});
  CStringList names;
  CUIntArray indexes;
  EXPECT_EQ(CInterestCodeMan::GetInterestGroupIdxList(names, indexes), 2);
  EXPECT_EQ(Names(names), (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(indexes.GetSize(), 2);
  EXPECT_EQ(indexes[0], 2u);
  EXPECT_EQ(indexes[1], 4u);
  EXPECT_EQ(CInterestCodeMan::GetGroupNameByShortIndex(5), CString(""));
  EXPECT_EQ(CInterestCodeMan::GetBlankShortIndex(), 0);
  EXPECT_EQ(CInterestCodeMan::SetShortIdx("b", 0), 1);
  EXPECT_EQ(CInterestCodeMan::SetShortIdx("", 4), 1);
  EXPECT_EQ(CInterestCodeMan::SetShortIdx("b", 100), 0);
  EXPECT_EQ(CInterestCodeMan::GetShortIndexByGroupName("b"), 0);
}

TEST_F(InterestTest, RenameMovesFileAndIndex) {
  Touch("old.gup");
  Touch("other.gup");
  WriteIndex({{0, "other"}, {4, "old"}});
  EXPECT_EQ(CInterestCodeMan::RenameGroup("old", "new"), 1);
  EXPECT_FALSE(Exists(std::string(kFolder) + "old.gup"));
  EXPECT_TRUE(Exists(std::string(kFolder) + "new.gup"));
  EXPECT_EQ(CInterestCodeMan::GetShortIndexByGroupName("new"), 4);
  EXPECT_EQ(CInterestCodeMan::GetShortIndexByGroupName("old"), -1);
  // To a group that exists, or of a group that does not: refused, nothing changes.
  EXPECT_EQ(CInterestCodeMan::RenameGroup("new", "OTHER"), 0);
  EXPECT_EQ(CInterestCodeMan::RenameGroup("nosuch", "fresh"), 0);
  EXPECT_FALSE(Exists(std::string(kFolder) + "fresh.gup"));
  EXPECT_EQ(CInterestCodeMan::GetShortIndexByGroupName("fresh"), -1);
  // A group without index gets the lowest free one under its new name.
  WriteIndex({{0, "other"}});
  EXPECT_EQ(CInterestCodeMan::RenameGroup("new", "renamed"), 1);
  EXPECT_EQ(CInterestCodeMan::GetShortIndexByGroupName("renamed"), 1);
}

TEST_F(InterestTest, RemoveDeletesOnlyTheGroupFile) {
  Touch("a.gup");
  WriteFile(std::string(kFolder) + "a.txt", "notes");
  WriteFile(std::string(kFolder) + "a.bak", "backup");
  WriteIndex({{6, "a"}});
  ASSERT_EQ(CInterestCodeMan::GetInterestFileList(), 1);
  ASSERT_TRUE(CInterestCodeMan::IsExistGroup("a"));
  EXPECT_EQ(CInterestCodeMan::RemoveGroup("A"), 1);
  EXPECT_FALSE(Exists(std::string(kFolder) + "a.gup"));
  EXPECT_TRUE(Exists(std::string(kFolder) + "a.txt"));
  EXPECT_TRUE(Exists(std::string(kFolder) + "a.bak"));
  EXPECT_FALSE(CInterestCodeMan::IsExistGroup("a"));
  EXPECT_EQ(CInterestCodeMan::GetShortIndexByGroupName("a"), -1);
  EXPECT_EQ(CInterestCodeMan::RemoveGroup("a"), 1);  // already gone
}

TEST_F(InterestTest, FixedAnswers) { EXPECT_EQ(CInterestCodeMan::FindDeviceCodeByGroupName("any"), 1); }

}  // namespace
}  // namespace symtest
