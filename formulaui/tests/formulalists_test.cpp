// Formula list files and trees: byte round trips, the tree against the folder (deleted,
// added and old-dated formulas, verified-only, the signal filter) and list files that are
// damaged or oversized.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formulaui/manager.h"

namespace formulalists_tests {

namespace fs = std::filesystem;
using Bytes = std::string;

// SYSTEMTIME puts the day of the week third, so these fields read 16 December 2026, a Wednesday
// (3), at 10:00.
void FixedClock(SYSTEMTIME* t) { *t = SYSTEMTIME{2026, 12, 3, 16, 10, 0, 0, 0}; }

// Opened in binary mode so that no newline translation changes offsets; a file that can't be
// opened gives an empty string.
Bytes FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Builds a group node and hangs it under parent, which must itself be a group. The subgroup array
// is made on the first child only, so a childless group keeps a null list, which the tests treat
// differently from an empty one.
_FORMULATREE_NODE_INFO* Group(const char* name, _FORMULATREE_NODE_INFO* parent = nullptr, int state = 0) {
  auto* node = new _FORMULATREE_NODE_INFO;
  // At 255 characters strncpy writes no terminator, so the zero after the name has to be in the
  // buffer already.
  std::strncpy(node->name, name, 255);
  node->group = new _FORMULATREE_GROUP;
  node->group->state = state;
  node->parent = parent;
  if (parent) {
    if (!parent->group->subgroups) parent->group->subgroups = new CPtrArray;
    parent->group->subgroups->Add(node);
  }
  return node;
}

// Adds a list entry under parent, which can't be null here, unlike in Group. No formula file is
// made: Put does that, and the tests let the two disagree on purpose.
_FORMULATREE_NODE_INFO* Formula(_FORMULATREE_NODE_INFO* parent, const char* title, int kind, int year = 2026,
                                int verified = 1, int buy = 0) {
  auto* node = new _FORMULATREE_NODE_INFO;
  node->nodeKind = CFormulaManager::GetFormulaKindToTreeNodeKind(kind);
  std::strncpy(node->name, title, 255);
  node->item = new _OPEN_ITEM_STRUCT;
  node->item->title = title;
  node->item->kind = kind;
  node->item->modified = SYSTEMTIME{WORD(year), 5, 2, 6, 7, 8, 9, 0};
  node->item->verified = verified;
  // The signal filter test turns on this value: the entry with 1 stays in the filtered tree and
  // the one with 0 is left out.
  node->item->orderKinds[0] = buy;
  node->item->description = "about it";
  node->parent = parent;
  if (!parent->group->formulas) parent->group->formulas = new CPtrArray;
  parent->group->formulas->Add(node);
  return node;
}

// Holds the result of GetFormulaFileInfoTree. The nodes are owned through the roots in nodes; flat
// only points at formulas of the same tree, so it is emptied and its entries are never freed on
// their own.
struct Tree {
  CPtrArray nodes, flat;
  ~Tree() { Clear(); }
  void Clear() {
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i)
      CFormulaManager::FreeFormulaTreeNode(static_cast<_FORMULATREE_NODE_INFO*>(nodes[i]));
    nodes.RemoveAll();
    flat.RemoveAll();
  }
  _FORMULATREE_NODE_INFO* Root() const { return static_cast<_FORMULATREE_NODE_INFO*>(nodes[0]); }
  // Gives the formulas directly under the root in stored order, without going into subgroups, so a
  // test can tell whether a formula sits in a group or at the top. A null list gives an empty
  // vector.
  std::vector<std::string> RootFormulas() const {
    std::vector<std::string> names;
    if (const CPtrArray* f = Root()->group->formulas)
      for (INT_PTR i = 0; i < f->GetSize(); ++i) names.push_back(static_cast<_FORMULATREE_NODE_INFO*>(f->GetAt(i))->name);
    return names;
  }
  std::vector<std::string> Flat() const {
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < flat.GetSize(); ++i) names.push_back(static_cast<_FORMULATREE_NODE_INFO*>(flat[i])->name);
    return names;
  }
};

// Gives each test an empty formula folder named after the process id, so test processes running at
// once don't share files. The execute directory and the key clock are process-wide settings, so
// TearDown must put both back.
class Lists : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFormulaKeyClock(FixedClock);
    saved_ = CFormulaManager::GetExcuteDirectory();
    folder_ = fs::current_path() / ("lists_" + std::to_string(::getpid()));
    // Only these two kinds get a folder. The later checks on KIND_SEARCH and KIND_SHOWME depend on
    // theirs being absent.
    for (const char* sub : {"Indicators", "Signals"}) fs::create_directories(folder_ / "TivLang" / sub);
    CFormulaManager::SetExecuteDirectory(folder_.string().c_str());
  }
  void TearDown() override {
    CFormulaManager::SetExecuteDirectory(saved_.c_str());
    fs::remove_all(folder_);
    SetFormulaKeyClock(nullptr);
  }
  // A formula file of the kind with its verified flag and, for a signal, its buy order.
  void Put(int kind, const char* name, bool verified = true) {
    _FORMULA_BASICINFO f;
    f.kind = kind;
    f.name = name;
    f.path = (CString(CFormulaManager::GetExcuteDirectory()) + CFormulaManager::GetFormulaPath(kind) + name +
              CFormulaManager::GetFormulaDotExtension(kind));
    CFormulaManager manager;
    manager.LoadNewFormula(&f);
    // The flag goes into the header after LoadNewFormula has set the formula up and before
    // SaveFormula writes it; set any later, it would not reach the file.
    CFormulaManager::GetFormulaHeader(&f)->verified = verified ? 1 : 0;
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_EQ(manager.SaveFormula(&f), 0) << name;
    CFormulaManager::DeleteFormulaPointer(&f, FALSE);
  }
  fs::path ListFile(const char* name = "Indicators.qfg") const { return folder_ / "TivLang" / name; }
  // Hands root over: with TRUE the save empties the array, so the caller must not use root or its
  // nodes afterwards.
  void Save(_FORMULATREE_NODE_INFO* root, int kind = KIND_INDICATOR) {
    CPtrArray tree;
    tree.Add(root);
    ASSERT_EQ(CFormulaManager::SaveFormulaListInfoFile(&tree, kind, TRUE), 1);
    EXPECT_EQ(tree.GetSize(), 0);
  }
  fs::path folder_;
  std::string saved_;
};

TEST_F(Lists, AListFileRoundTripsByteForByte) {
  Put(KIND_INDICATOR, "Alpha");
  Put(KIND_INDICATOR, "Beta");
  auto* root = Group("RootOfIndicators");
  // 255 characters is the most that Group copies into a node name, so this tests the longest name
  // it can build.
  const std::string longName(255, 'g');
  auto* withFormulas = Group(longName.c_str(), root, 7);
  Formula(withFormulas, "Beta", KIND_INDICATOR);
  Group("Empty", root);  // no subgroup list, no formula list
  auto* emptyLists = Group("EmptyLists", root);
  emptyLists->group->subgroups = new CPtrArray;
  emptyLists->group->formulas = new CPtrArray;
  Formula(root, "Alpha", KIND_INDICATOR);
  Save(root);
  const Bytes first = FileBytes(ListFile());
  // The long name: 255 characters and its terminator.
  int32_t length = 0;
  // A string is stored as a 4-byte length, its characters and a terminator, so the length field
  // starts 4 bytes before the text.
  const size_t at = first.find(longName) - 4;
  std::memcpy(&length, first.data() + at, 4);
  EXPECT_EQ(length, 255);
  EXPECT_EQ(first[at + 4 + 255], '\0');

  Tree tree;
  CFormulaManager::GetFormulaFileInfoTree(&tree.nodes, &tree.flat, KIND_INDICATOR, FALSE, FALSE);
  ASSERT_EQ(tree.nodes.GetSize(), 1);
  // The flat list is ordered by name across groups: Alpha from the root comes before Beta from the
  // subgroup.
  EXPECT_EQ(tree.Flat(), (std::vector<std::string>{"Alpha", "Beta"}));
  auto* beta = CFormulaManager::FindFormulaNodeByName(tree.Root(), "Beta");
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(beta->listed, 1);
  EXPECT_STREQ(beta->parent->name, longName.c_str());
  EXPECT_EQ(beta->parent->group->state, 7);
  EXPECT_EQ(CFormulaManager::FindGroupNodeByName(tree.Root(), "Empty")->group->subgroups, nullptr);
  // A count of 0 read back leaves the list absent.
  EXPECT_EQ(CFormulaManager::FindNodeByName(tree.Root(), "EmptyLists")->group->formulas, nullptr);
  EXPECT_EQ(CFormulaManager::FindNodeByName(tree.Root(), "Alpha")->item->path,
            CString(CFormulaManager::GetExcuteDirectory()) + "\\TivLang\\Indicators\\Alpha.qin");
  EXPECT_EQ(CFormulaManager::FindFormulaNodeByName(&tree.flat, "Gamma"), nullptr);

  CPtrArray again;
  again.Add(tree.Root());
  // FALSE leaves the nodes alone, since tree still owns this root and frees it in its destructor.
  ASSERT_EQ(CFormulaManager::SaveFormulaListInfoFile(&again, KIND_INDICATOR, FALSE), 1);
  const Bytes second = FileBytes(ListFile());
  // The empty-list group comes back with no lists: only its two flags differ.
  Bytes expected = first;
  // Skips the 10 characters of the name, its terminator and the 4-byte state, landing on the first
  // list flag.
  const size_t e = expected.find("EmptyLists") + 11 + 4;
  // The first file holds a flag and a zero count for both lists, 16 bytes; absent lists need just
  // two zero flags, 8 bytes. The explicit length is needed because a C string would end at the
  // first zero.
  expected.replace(e, 16, Bytes("\0\0\0\0\0\0\0\0", 8));
  EXPECT_EQ(second, expected);
}

TEST_F(Lists, TheTreeFollowsTheFolder) {
  Put(KIND_INDICATOR, "Kept");
  Put(KIND_INDICATOR, "Old");
  Put(KIND_INDICATOR, "Unverified", false);
  // Created before "Added a", so the expected name order can't come from the order of creation.
  Put(KIND_INDICATOR, "Added b");
  Put(KIND_INDICATOR, "Added a");
  auto* root = Group("RootOfIndicators");
  auto* group = Group("G", root);
  Formula(group, "Kept", KIND_INDICATOR);
  Formula(group, "Gone", KIND_INDICATOR);         // its file was deleted
  Formula(group, "..\\..\\Elsewhere", KIND_INDICATOR);  // no file of the folder
  Formula(root, "Old", KIND_INDICATOR, 2004);
  Formula(root, "Unverified", KIND_INDICATOR, 2026, 0);
  Save(root);

  Tree tree;
  CFormulaManager::GetFormulaFileInfoTree(&tree.nodes, &tree.flat, KIND_INDICATOR, FALSE, FALSE);
  EXPECT_EQ(tree.Flat(), (std::vector<std::string>{"Added a", "Added b", "Kept", "Old", "Unverified"}));
  EXPECT_EQ(CFormulaManager::FindFormulaNodeByName(tree.Root(), "Gone"), nullptr);
  // Formulas found only in the folder join the root and are sorted in among its listed ones. Kept
  // is missing here because it stays in its group G.
  EXPECT_EQ(tree.RootFormulas(), (std::vector<std::string>{"Added a", "Added b", "Old", "Unverified"}));
  auto* added = CFormulaManager::FindFormulaNodeByName(&tree.flat, "Added a");
  EXPECT_EQ(added->listed, 0);
  EXPECT_EQ(added->item->inUse, 0);
  EXPECT_EQ(added->item->verified, 1);  // from its file
  auto* old = CFormulaManager::FindFormulaNodeByName(&tree.flat, "Old");
  EXPECT_EQ(old->listed, 1);
  // The year 2004 from the list entry does not survive loading, though the formula still counts as
  // listed.
  EXPECT_NE(old->item->modified.wYear, 2004);
  EXPECT_EQ(CFormulaManager::FindFormulaNodeByName(&tree.flat, "Kept")->item->modified.wYear, 2026);

  // Verified only: nothing from the folder, unverified listed formulas dropped.
  Tree verified;
  CFormulaManager::GetFormulaFileInfoTree(&verified.nodes, &verified.flat, KIND_INDICATOR, FALSE, TRUE);
  // "Added a" is verified in its own file and still absent, because this mode takes in listed
  // formulas only.
  EXPECT_EQ(verified.Flat(), (std::vector<std::string>{"Kept", "Old"}));

  // The flat list of the folder as it lists it.
  CPtrArray* items = CFormulaManager::GetFormulaFileList(KIND_INDICATOR, FALSE);
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->GetSize(), 5);
  // The caller owns both the items and the array. The cast is required, as deleting through a void
  // pointer is undefined.
  for (INT_PTR i = 0; i < items->GetSize(); ++i) delete static_cast<_OPEN_ITEM_STRUCT*>(items->GetAt(i));
  delete items;
  // A kind without a folder gives null, not an empty array, so callers must check before using the
  // result.
  EXPECT_EQ(CFormulaManager::GetFormulaFileList(KIND_SEARCH, FALSE), nullptr);
}

TEST_F(Lists, SignalsWithoutAnEntryOrderAreLeftOutWithTheFilter) {
  Put(KIND_SIGNAL, "Entry");
  Put(KIND_SIGNAL, "ExitOnly");
  auto* root = Group("RootOfSignals");
  // The two signal files are made alike and both entries are verified; apart from the name, only
  // the last argument differs.
  Formula(root, "Entry", KIND_SIGNAL, 2026, 1, 1);
  Formula(root, "ExitOnly", KIND_SIGNAL, 2026, 1, 0);
  Save(root, KIND_SIGNAL);
  Tree all, entries;
  CFormulaManager::GetFormulaFileInfoTree(&all.nodes, &all.flat, KIND_SIGNAL, FALSE, FALSE);
  CFormulaManager::GetFormulaFileInfoTree(&entries.nodes, &entries.flat, KIND_SIGNAL, TRUE, FALSE);
  EXPECT_EQ(all.Flat(), (std::vector<std::string>{"Entry", "ExitOnly"}));
  EXPECT_EQ(entries.Flat(), (std::vector<std::string>{"Entry"}));
  EXPECT_EQ(CFormulaManager::FindFormulaNodeByName(&all.flat, "Entry")->nodeKind, 5);
}

TEST_F(Lists, ADamagedOrOversizedListFileGivesTheTreeFromTheFolder) {
  Put(KIND_INDICATOR, "One");
  Put(KIND_INDICATOR, "Two");
  auto* root = Group("RootOfIndicators");
  // One is listed inside G, so a list that was still honoured would show a subgroup. The checks
  // below expect no subgroups and One directly under the root, which proves the fallback to the
  // folder.
  Formula(Group("G", root), "One", KIND_INDICATOR);
  Formula(root, "Two", KIND_INDICATOR);
  Save(root);
  const Bytes good = FileBytes(ListFile());
  // A long description past the 255 characters of a node name.
  Bytes oversized = good;
  const size_t d = oversized.rfind("about it") - 4;
  const int32_t big = 300;
  std::memcpy(oversized.data() + d, &big, 4);
  // 292 added characters plus the 8 of "about it" make the 300 now claimed by the length, so the
  // string is consistent and fails on size alone.
  oversized.insert(d + 4, Bytes(292, 'x'));
  // A group count no file of this size can hold, nesting past the limit, and a cut file.
  Bytes counted = good;
  const int32_t many = 0x7FFFFFFF;
  // The name takes 16 characters and a terminator, 17 bytes; the state and the subgroup flag take
  // 8 more, and the count follows.
  std::memcpy(counted.data() + good.find("RootOfIndicators") + 17 + 8, &many, 4);
  Bytes nested("\1\0\0\0\0\0\0\0", 8);
  for (int i = 0; i < 40; ++i) nested += Bytes("\0\0\0\0\1\0\0\0g\0\0\0\0\0\1\0\0\0\1\0\0\0\0\0\0", 25);
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {{"cut", good.substr(0, good.size() - 10)}, {"oversized", oversized}, {"counted", counted},
               {"nested", nested}};
  for (const auto& c : cases) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tree is read.
    std::ofstream(ListFile(), std::ios::binary | std::ios::trunc) << c.bytes;
    Tree tree;
    CFormulaManager::GetFormulaFileInfoTree(&tree.nodes, &tree.flat, KIND_INDICATOR, FALSE, FALSE);
    ASSERT_EQ(tree.nodes.GetSize(), 1) << c.what;
    EXPECT_EQ(tree.Root()->group->subgroups, nullptr) << c.what;
    EXPECT_EQ(tree.RootFormulas(), (std::vector<std::string>{"One", "Two"})) << c.what;
    EXPECT_EQ(tree.Flat(), (std::vector<std::string>{"One", "Two"})) << c.what;
    // In the fallback formulas count as listed, whereas one merely missing from a readable list
    // gets 0, as "Added a" does above.
    EXPECT_EQ(CFormulaManager::FindFormulaNodeByName(&tree.flat, "One")->listed, 1) << c.what;
  }
  // Without a list file the same; an empty folder gives a root without formulas.
  fs::remove(ListFile());
  Tree fromFolder;
  // The flat array is optional: with null only the tree is filled.
  CFormulaManager::GetFormulaFileInfoTree(&fromFolder.nodes, nullptr, KIND_INDICATOR, FALSE, FALSE);
  EXPECT_EQ(fromFolder.RootFormulas(), (std::vector<std::string>{"One", "Two"}));
  Tree none;
  CFormulaManager::GetFormulaFileInfoTree(&none.nodes, nullptr, KIND_SHOWME, FALSE, FALSE);
  // Even with no folder for the kind there is one root node, so Root() can be used; its formula
  // list is null.
  ASSERT_EQ(none.nodes.GetSize(), 1);
  EXPECT_STREQ(none.Root()->name, "RootOfShowMes");
  EXPECT_EQ(none.Root()->group->formulas, nullptr);
}

}  // namespace formulalists_tests
