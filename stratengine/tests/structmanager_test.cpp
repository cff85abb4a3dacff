// The formula structure manager: the kind parts of descriptors, a strategy's internal inputs,
// and loading, reloading and renaming strategies with their signal merge.
#include "engine_fixture.h"

namespace enginetest {
namespace {

// Each test starts from files written into the fixture's folder and checks the static calls of
// CStructManager on records held by Owned.
class StructManagerTest : public EngineTest {
 protected:
  // A strategy read from its file, as a chart object holds it.
  void Load(Owned& f, const std::string& path) {
    // The record takes the file name without folder or extension, so "Channel.qst" is loaded as
    // "Channel".
    f->name = fs::path(path).stem().string().c_str();
    f->kind = KIND_STRATEGY;
    f->path = path.c_str();
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // with a record that did not load.
    ASSERT_EQ(CStructManager::LoadFormula(f.get(), "user01", 1, 1), 0);
  }
  // The expected message is built from the same string resource the library uses, so the tests do
  // not depend on its wording. The resource must take two strings, in the order a, b.
  std::string Text(UINT id, const char* a, const char* b) {
    CString format = legacykit::LoadResString(id);
    CString out;
    out.Format(format, a, b);
    return out.GetString();
  }
};

TEST_F(StructManagerTest, KindPartsOnlyForSignalsAndStrategies) {
  // The library started with the common libraries' resource library.
  ASSERT_NE(legacykit::TIV_AFX_DATA::GetData().hResourceDll, nullptr);
  // The message checks in the other tests compare against resource strings, so they mean something
  // only while these can be loaded.
  EXPECT_FALSE(legacykit::LoadResString(61186).IsEmpty());
  Owned indicator(KIND_INDICATOR), strategy(KIND_STRATEGY);
  CFormulaManager manager;
  manager.LoadNewFormula(indicator.get());
  manager.LoadNewFormula(strategy.get());
  EXPECT_EQ(CStructManager::GetFormulaSignalProperty(indicator.get(), 0), nullptr);
  EXPECT_EQ(CStructManager::GetFormulaInputPtr(indicator.get()), nullptr);
  EXPECT_EQ(CStructManager::GetExecuteFormulaInputPtr(indicator.get()), nullptr);
  EXPECT_EQ(CStructManager::GetFormulaPyramiding(indicator.get()), nullptr);
  EXPECT_NE(CStructManager::GetFormulaSignalProperty(strategy.get(), 3), nullptr);
  EXPECT_NE(CStructManager::GetFormulaSignalShow(strategy.get()), nullptr);
  EXPECT_NE(CStructManager::GetOptimizeKind(strategy.get()), nullptr);
  // The flag is set straight in the indicator's block, which shows that the read-only answer also
  // covers a kind that has no signal parts.
  static_cast<INDICATOR*>(indicator->data)->header.readOnly = 1;
  EXPECT_EQ(CStructManager::IsReadOnlyFormula(indicator.get()), 1);

  // Input names compared exactly, index by index.
  Owned other(KIND_STRATEGY);
  manager.LoadNewFormula(other.get());
  // The values differ in both pairs, 5 against 1 and 20 against 2, and the result is still 1: the
  // names decide, not the values.
  ReplaceInputs(strategy.get(), NewInputs({{"Fast", "5"}, {"Slow", "20"}}));
  ReplaceInputs(other.get(), NewInputs({{"Fast", "1"}, {"Slow", "2"}}));
  EXPECT_EQ(CStructManager::IsSameInputValues(strategy.get(), other.get()), 1);
  // A different letter case in one name is enough for 0.
  ReplaceInputs(other.get(), NewInputs({{"fast", "1"}, {"Slow", "2"}}));
  EXPECT_EQ(CStructManager::IsSameInputValues(strategy.get(), other.get()), 0);
  // Two inputs against one: the shared first name does not make the lists equal.
  ReplaceInputs(other.get(), NewInputs({{"Fast", "1"}}));
  EXPECT_EQ(CStructManager::IsSameInputValues(strategy.get(), other.get()), 0);
  // The indicator has no input list at all, as checked above, and that counts as different.
  EXPECT_EQ(CStructManager::IsSameInputValues(strategy.get(), indicator.get()), 0);

  // A shorter internal input list gets the missing entries instead of failing.
  auto* block = static_cast<STRATEGY*>(strategy->data);
  // The strategy has had the inputs Fast=5 and Slow=20 since the first ReplaceInputs. The internal
  // list starts with Fast alone and an outdated value, so the call has to refresh "old" to "5" as
  // well as append Slow. It must do so in this same array, not in a new one.
  block->internalInputs = new CPtrArray;
  block->internalInputs->Add(new InternalInput{"Fast", "old"});
  const CPtrArray* internal = CStructManager::GetExecuteFormulaInputPtr(strategy.get());
  ASSERT_EQ(internal, block->internalInputs);
  // The size is asserted before index 1 is read, which would otherwise lie past the end.
  ASSERT_EQ(internal->GetSize(), 2);
  EXPECT_STREQ(static_cast<const InternalInput*>(internal->GetAt(0))->value, "5");
  EXPECT_STREQ(static_cast<const InternalInput*>(internal->GetAt(1))->name, "Slow");
  EXPECT_STREQ(static_cast<const InternalInput*>(internal->GetAt(1))->value, "20");
}

TEST_F(StructManagerTest, ReloadingAStrategyWhoseInputNamesChanged) {
  // The strategy's inputs are those of its signal, named after it.
  const std::string path = PathOf("Channel.qst");
  // The signal's name goes before each input with an underscore: Length of Band becomes
  // Band_Length in the strategy.
  WriteSignal("Band", "Inputs: Length(20), Width(2);\r\nBuy();", {{"Length", "20"}, {"Width", "2"}});
  // The strategy's file holds no inputs of its own, so the two counted below can only come from
  // merging the signal.
  Write(path, KIND_STRATEGY, "", {}, true, ComposedOf({"Band"}));
  Owned current;
  Load(current, path);
  ASSERT_EQ(CStructManager::GetFormulaInputPtr(current.get())->GetSize(), 2);
  EXPECT_STREQ(InputAt(current.get(), 0)->name, "Band_Length");

  // The signal saved again with the same names: reloaded.
  WriteSignal("Band", "Inputs: Length(30), Width(2);\r\nBuy();", {{"Length", "30"}, {"Width", "2"}});
  Owned fresh(KIND_STRATEGY);
  fresh->name = "Channel";
  fresh->path = path.c_str();
  EXPECT_EQ(CStructManager::ReLoadFormula(fresh.get(), current.get(), "user01", 1), 0);
  EXPECT_TRUE(frame_->texts.empty());
  EXPECT_EQ(CStructManager::GetExecuteFormulaInputPtr(fresh.get())->GetSize(), 2);

  // One input renamed in the signal: -1 and the message that the strategy changed.
  WriteSignal("Band", "Inputs: Period(30), Width(2);\r\nBuy();", {{"Period", "30"}, {"Width", "2"}});
  // The record current still holds Band_Length from the first load, while this load yields
  // Band_Period, so the two lists no longer match.
  Owned renamed(KIND_STRATEGY);
  renamed->name = "Channel";
  renamed->path = path.c_str();
  EXPECT_EQ(CStructManager::ReLoadFormula(renamed.get(), current.get(), "user01", 1), -1);
  // Exactly one message also confirms that the reload before this one showed none.
  ASSERT_EQ(frame_->texts.size(), 1u);
  EXPECT_EQ(frame_->texts[0], Text(61187, CFormulaManager::GetFormulaKindString(KIND_STRATEGY), "Channel"));
  EXPECT_EQ(frame_->styles[0], static_cast<UINT>(MB_ICONHAND));
}

TEST_F(StructManagerTest, RenameKeepsANameThatDiffersOnlyInLetterCase) {
  const std::string path = PathOf("Swing.qst");
  WriteSignal("Swing", "Inputs: Length(20), Band(2), Stop(1);\r\nBuy();",
              {{"Length", "20"}, {"Band", "2"}, {"Stop", "1"}});
  Write(path, KIND_STRATEGY, "", {}, true, ComposedOf({"Swing"}));
  Owned record;
  Load(record, path);
  // Three cases by position: Length becomes LENGTH, a change of case only, so the old name stays;
  // Band becomes Width, a real change, so the new name is taken; Stop becomes stop and stays Stop.
  WriteSignal("Swing", "Inputs: LENGTH(20), Width(2), stop(1);\r\nBuy();",
              {{"LENGTH", "20"}, {"Width", "2"}, {"stop", "1"}});
  EXPECT_EQ(CStructManager::RenameLoadFormula(record.get(), "user01", 1), 0);
  EXPECT_STREQ(InputAt(record.get(), 0)->name, "Swing_Length");
  EXPECT_STREQ(InputAt(record.get(), 1)->name, "Swing_Width");
  EXPECT_STREQ(InputAt(record.get(), 2)->name, "Swing_Stop");
  // The record's own block is still its own and whole.
  EXPECT_STREQ(InputAt(record.get(), 1)->value, "2");
}

TEST_F(StructManagerTest, AStrategyWhoseSignalIsMissingCannotBeMerged) {
  const std::string path = PathOf("Composite.qst");
  // The strategy names two signals, but only Entry is written, so the merge must stop at Exit.
  Write(path, KIND_STRATEGY, "Buy();", {{"Length", "20"}}, true, ComposedOf({"Entry", "Exit"}));
  WriteSignal("Entry", "Buy();");

  Owned f(KIND_STRATEGY);
  f->name = "Composite";
  f->path = path.c_str();
  int code = 0;
  std::string text;
  // If nothing is thrown, code stays 0 and the check against 40000 fails.
  try {
    CStructManager::LoadFormula(f.get(), "user01", 1, 1);
  } catch (CTivException* e) {
    code = static_cast<int>(e->m_nErrorCode);
    text = e->m_strText1.GetString();
    // The exception lives on the heap and is released with Delete, so its code and text are copied
    // out first.
    e->Delete();
  }
  EXPECT_EQ(code, 40000);
  EXPECT_EQ(text, Text(61186, "Composite", "Exit"));

  // With both signals there it loads.
  WriteSignal("Exit", "Sell();");
  // A new record is used, so nothing left behind by the interrupted load can influence this one.
  Owned g(KIND_STRATEGY);
  g->name = "Composite";
  g->path = path.c_str();
  EXPECT_EQ(CStructManager::LoadFormula(g.get(), "user01", 1, 1), 0);
}

}  // namespace
}  // namespace enginetest
