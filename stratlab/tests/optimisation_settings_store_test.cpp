// The optimisation settings store: look-up by name, the formula file notices that follow
// changed, renamed and deleted files, and the values it gives formulas back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "formula_notices_fixture.h"
#include "formulaui/manager.h"
#include "stratlab/graphs/optvalmanager.h"
#include "stratlab/shell/formulanotify.h"

namespace optimisation_store_test {

// Checks the optimisation settings store in two ways: by direct calls on a store owned by the
// fixture, and by formula file notices sent as window messages that must reach the shared store.
// Plain rows are turned into the pointer array the store takes, and formula descriptors are built
// with empty entries for the store to fill. The cases within a test build on each other, since
// each works on the entries the previous one left.
struct Record {
  const char* name;
  int32_t use;
  double value, start, end, step;
};

// An array of OptimizeInput records owned by the test.
class Records {
 public:
  explicit Records(std::vector<Record> records) {
    for (const Record& r : records) items_.push_back(OptimizeInput{r.name, r.use, r.value, r.start, r.end, r.step});
    // A second loop, because the array keeps addresses into the vector and a push_back could still
    // move the items.
    for (OptimizeInput& item : items_) array_.Add(&item);
  }
  CPtrArray* Array() { return &array_; }

 private:
  std::vector<OptimizeInput> items_;
  CPtrArray array_;
};

// A new signal or strategy descriptor with nEntries optimisation entries, all zero.
_FORMULA_BASICINFO* Formula(int nKind, const char* lpszName, int nEntries) {
  auto* f = new _FORMULA_BASICINFO;
  f->name = lpszName;
  f->kind = nKind;
  CFormulaManager manager;
  manager.LoadNewFormula(f);
  // Set again so that the descriptor has the requested kind whatever LoadNewFormula leaves in the
  // field.
  f->kind = nKind;
  // Points at the descriptor's own array pointer, so a missing array can be created in place. For
  // an indicator it stays null and nEntries has no effect.
  CPtrArray** list = nullptr;
  if (nKind == KIND_SIGNAL) list = &static_cast<SIGNAL*>(f->data)->optimizeInputs;
  if (nKind == KIND_STRATEGY) list = &static_cast<STRATEGY*>(f->data)->optimizeInputs;
  if (list != nullptr && *list == nullptr) *list = new CPtrArray;
  for (int i = 0; list != nullptr && i < nEntries; ++i) (*list)->Add(new OptimizeInput);
  return f;
}

const OptimizeInput& EntryOf(_FORMULA_BASICINFO* pFormula, int nIndex) {
  return *static_cast<const OptimizeInput*>(CFormulaManager::GetOptimizeInputs(pFormula)->GetAt(nIndex));
}

class OptimisationStoreTest : public ::testing::Test {
 protected:
  void TearDown() override { store_.DeleteAllItem(); }
  void Insert(const char* lpszName, std::vector<Record> records, OptimizeKind kind = {1, 3}) {
    // These records end with this call, yet the tests read the entries later, so they rely on the
    // store holding copies.
    Records r(std::move(records));
    store_.InsertOptimize(lpszName, &kind, r.Array());
  }
  COptValManager store_;
};

TEST_F(OptimisationStoreTest, NamesAndFormulaFileNotices) {
  Insert("Cross", {{"Fast", 1, 3, 1, 9, 2}});
  Insert("CROSS", {{"Slow", 0, 8, 8, 8, 1}}, {0, 7});
  // The second insert replaces the kind and the records, but the entry keeps the spelling it was
  // first stored under.
  ASSERT_EQ(store_.GetCount(), 1) << "the same name in other letters updates the first entry";
  const _OPTINFO* item = store_.GetItem("cross");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(std::string(item->name), "Cross");
  EXPECT_EQ(item->kind[1], 7);
  EXPECT_EQ(std::string(static_cast<const OptimizeInput*>(item->parameters->GetAt(0))->name), "Slow");
  EXPECT_EQ(store_.GetSystemTotalInfo("CrOsS"), item);
  EXPECT_EQ(store_.GetSystemInfoIndex("nothing"), -1);

  struct Case {
    const char* what;
    int (*call)(COptValManager&);
    int result;
    const char* gone;   // the name no longer stored, or null
    const char* found;  // a name then stored, or null
  };
  // The order matters. Cross becomes Cross2 in the first case, the next three must leave Cross2 in
  // place, the fifth removes it, and the last one needs the store empty. A result of 1 does not by
  // itself mean an entry went: the path without a dot gives 1 with Cross2 still stored.
  const Case cases[] = {
      {"a signal renamed to a signal",
       [](COptValManager& s) { return s.RenameFormula("C:\\F\\Cross.qsg", "C:/G/Cross2.qsg"); }, 1, "Cross", "Cross2"},
      {"a signal renamed to a strategy file stays",
       [](COptValManager& s) { return s.RenameFormula("C:\\F\\Cross2.qsg", "C:\\F\\Cross3.qst"); }, 0, "Cross3",
       "Cross2"},
      {"a changed file with an upper-case extension",
       [](COptValManager& s) { return s.ModifyFormula("C:\\F\\Cross2.qsg", "C:\\F\\Cross2.QSG"); }, 0, nullptr,
       "Cross2"},
      {"a path without a dot names nothing",
       [](COptValManager& s) { return s.ModifyFormula("C:\\F\\Cross2", "C:\\F\\Cross2.qsg"); }, 1, nullptr, "Cross2"},
      {"a changed signal file",
       [](COptValManager& s) { return s.ModifyFormula("C:\\F\\cross2.qsg", "C:\\F\\cross2.qsg"); }, 1, "Cross2",
       nullptr},
      {"a change with the store empty", [](COptValManager& s) { return s.ModifyFormula("a.qsg", "a.qsg"); }, 0,
       nullptr, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(store_), c.result) << c.what;
    if (c.gone) EXPECT_EQ(store_.GetItem(c.gone), nullptr) << c.what;
    if (c.found) EXPECT_NE(store_.GetItem(c.found), nullptr) << c.what;
  }

  Insert("MA", {});
  Insert("Break", {});
  MODIFY_FORMULA records[2] = {};
  records[0].kind = KIND_INDICATOR;
  std::strcpy(records[0].path, "C:\\F\\MA.qin");
  records[1].kind = KIND_SIGNAL;
  std::strcpy(records[1].path, "C:\\F\\Break.qsg");
  // Two records are passed but only one counts, as the indicator's record is passed over.
  EXPECT_EQ(store_.DeleteFormula(2, records), 1);
  EXPECT_NE(store_.GetItem("MA"), nullptr) << "kind 1 keeps its entry";
  EXPECT_EQ(store_.GetItem("Break"), nullptr);
  EXPECT_EQ(store_.DeleteStrategyOptimize("ma"), 1);
  EXPECT_EQ(store_.GetCount(), 0);
}

TEST_F(OptimisationStoreTest, ValuesIntoFormulas) {
  Insert("Cross", {{"Fast", 0, 10, 5, 20, 1}, {"Slow", 1, 30, 20, 40, 5}}, {1, 4});
  _FORMULA_BASICINFO* strategy = Formula(KIND_STRATEGY, "cross", 2);
  // The formula is called "cross" and the entry "Cross", so the match ignores case here too. Both
  // the kind and the records are copied.
  ASSERT_EQ(store_.GetOptimizeValue(strategy), 1);
  EXPECT_EQ(CFormulaManager::GetOptimizeKind(strategy)->method, 1);
  EXPECT_EQ(CFormulaManager::GetOptimizeKind(strategy)->value, 4);
  EXPECT_EQ(EntryOf(strategy, 0).start, 5);
  EXPECT_EQ(std::string(EntryOf(strategy, 1).name), "Slow");

  // The simulation form: a record not optimised keeps its value throughout; the kind stays.
  CFormulaManager::GetOptimizeKind(strategy)->method = 0;
  // Fast has use 0, value 10 and range 5 to 20, so its start and end both collapse to 10. Slow has
  // use 1 and keeps its start of 20. The method set to 0 just before shows that this form leaves
  // the kind alone.
  ASSERT_EQ(store_.GetSimlOptimizeValue(0, strategy), 1);
  EXPECT_EQ(CFormulaManager::GetOptimizeKind(strategy)->method, 0);
  const OptimizeInput& fixed = EntryOf(strategy, 0);
  EXPECT_EQ(fixed.use, 0);
  EXPECT_EQ(fixed.value, 10);
  EXPECT_EQ(fixed.start, 10);
  EXPECT_EQ(fixed.end, 10);
  EXPECT_EQ(fixed.step, 1);
  EXPECT_EQ(EntryOf(strategy, 1).start, 20) << "an optimised record is copied whole";

  _FORMULA_BASICINFO* indicator = Formula(KIND_INDICATOR, "Cross", 0);
  EXPECT_EQ(store_.GetOptimizeValue(indicator), 0) << "kind 1 has no settings";
  _FORMULA_BASICINFO* unknown = Formula(KIND_SIGNAL, "Other", 1);
  EXPECT_EQ(store_.GetOptimizeValue(unknown), 0);
  Insert("Empty", {});
  // Index 1 is "Empty", the second entry inserted; "Cross" is at 0.
  EXPECT_EQ(store_.GetOptimizeValue(1, unknown), 0) << "an entry without records";

  // Bad indexes and short lists raise after the records that fit were copied.
  _FORMULA_BASICINFO* shorter = Formula(KIND_SIGNAL, "Cross", 1);
  bool raised = false;
  try {
    // The entry has two records and the formula room for one, so the first is copied and the
    // second raises.
    store_.GetSimlOptimizeValue(0, shorter);
  } catch (CInvalidArgException* e) {
    // MFC exceptions are caught by pointer, and the handler has to release them with Delete.
    e->Delete();
    raised = true;
  }
  EXPECT_TRUE(raised);
  // 10 is the fixed value of the simulation form; the stored end is 20.
  EXPECT_EQ(EntryOf(shorter, 0).end, 10) << "the first record was copied";
  EXPECT_EQ(store_.GetOptimizeValue(0, shorter), 1) << "the ordinary form copies what fits";
  Records more({{"A", 1, 1, 1, 1, 1}, {"B", 1, 2, 2, 2, 2}, {"C", 1, 3, 3, 3, 3}});
  raised = false;
  try {
    // Three records go into an entry of two. A and B are written before C raises, which is why B
    // is found at index 1 afterwards.
    store_.ModifyOptimize(0, nullptr, more.Array());
  } catch (CInvalidArgException* e) {
    e->Delete();
    raised = true;
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(std::string(static_cast<const OptimizeInput*>(store_.GetItem(0)->parameters->GetAt(1))->name), "B");
  // The store has two entries, so these are the nearest indexes outside 0 and 1.
  for (int index : {-1, 2}) {
    raised = false;
    try {
      store_.GetOptimizeValue(index, strategy);
    } catch (CInvalidArgException* e) {
      e->Delete();
      raised = true;
    }
    EXPECT_TRUE(raised) << index;
  }
  // GetItem treats the two ends differently: past the end gives null, while a negative index
  // raises, as checked next.
  EXPECT_EQ(store_.GetItem(2), nullptr) << "past the end";
  raised = false;
  try {
    store_.GetItem(-1);
  } catch (CInvalidArgException* e) {
    e->Delete();
    raised = true;
  }
  EXPECT_TRUE(raised);
  // The fixture's TearDown empties only the store, so the descriptors are freed here.
  for (_FORMULA_BASICINFO* f : {strategy, indicator, unknown, shorter}) CFormulaManager::DeleteFormulaPointer(f, TRUE);
}

}  // namespace optimisation_store_test

namespace charttests {
namespace {

// Delivers a record the way another window would, with the code in the first field of the copy
// data. It has to be sent, not posted, because the record is only borrowed for the length of the
// call. Returns -1 if there is no notify window.
LRESULT SendNotice(ULONG_PTR code, const MODIFY_FORMULA& record) {
  CRcvFormulaNotify* notify = stratlab::CreateFormulaNotify();
  if (notify == nullptr) return -1;
  COPYDATASTRUCT cds{code, sizeof record, const_cast<MODIFY_FORMULA*>(&record)};
  return notify->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
}

MODIFY_FORMULA Notice(int nKind, const char* lpszPath, const char* lpszNewPath) {
  // Zeroed first, and the copies stop one byte short, so both paths stay terminated even when cut.
  MODIFY_FORMULA record{};
  record.kind = nKind;
  std::strncpy(record.path, lpszPath, sizeof record.path - 1);
  std::strncpy(record.newPath, lpszNewPath, sizeof record.newPath - 1);
  return record;
}

using OptimisationStoreNotices = FormulaChartTest;

TEST_F(OptimisationStoreNotices, DeletedRenamedAndChangedFormulaFilesReachTheStore) {
  ASSERT_NE(FrameWithCanvases(1), nullptr);
  COptValManager& store = COptValManager::GetStore();
  OptimizeKind kind{0, 1};
  // A null array is accepted here: the entries need only a name for the notices to find.
  for (const char* name : {"Gone", "Moved", "Changed"}) store.InsertOptimize(name, &kind, nullptr);
  SendNotice(FORMULA_NOTICE_DELETED, Notice(KIND_STRATEGY, "C:\\F\\Gone.qst", ""));
  EXPECT_EQ(store.GetItem("Gone"), nullptr);
  SendNotice(FORMULA_NOTICE_RENAMED, Notice(KIND_SIGNAL, "C:\\F\\Moved.qsg", "C:\\F\\There.qsg"));
  EXPECT_EQ(store.GetItem("Moved"), nullptr);
  EXPECT_NE(store.GetItem("There"), nullptr);
  SendNotice(FORMULA_NOTICE_CHANGED, Notice(KIND_SIGNAL, "C:\\F\\Changed.qsg", "C:\\F\\Changed.qsg"));
  EXPECT_EQ(store.GetItem("Changed"), nullptr);
  // Only "There" is left: Gone and Changed were removed, and Moved was renamed, not dropped.
  EXPECT_EQ(store.GetCount(), 1);
  // This store is reached through GetStore and outlives the test, so its entry must not leak into
  // later ones.
  store.DeleteAllItem();
}

}  // namespace
}  // namespace charttests
