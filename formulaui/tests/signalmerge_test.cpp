// The signal merger: merged strategy texts against their fixtures, scratch variables, order
// names, converted names, the rebuilt input lists, and merges that fail.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formulaui/signalmerge.h"

namespace signalmerge_tests {

namespace fs = std::filesystem;

std::string FixturePath(const std::string& name) {
  return std::string(TEST_SOURCE_DIR) + "/tests/fixtures/merge/" + name;
}

std::string FixtureText(const std::string& name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Plain(const CString& scrambled) {
  CString text(scrambled);
  CFormulaManager::SecurityTempSet(text, 0);
  return text.GetString();
}

// A signal file: its name, the fixture of its text, its stored inputs and order kinds.
struct SignalFile {
  std::string name;
  std::string text;  // a fixture name, or the text itself when it starts with '='
  std::vector<std::pair<std::string, std::string>> inputs;
  int verified = 1;
};

// A test's own folder of signal files, and a strategy block listing signals.
class SignalMerge : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFolder_ = CFormulaManager::GetExcuteDirectory();
    folder_ = fs::current_path() / ("signalmerge_" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "TivLang" / "Signals");
    CFormulaManager::SetExecuteDirectory(folder_.string().c_str());
  }
  void TearDown() override {
    CFormulaManager::SetExecuteDirectory(savedFolder_.c_str());
    fs::remove_all(folder_);
    for (INT_PTR i = 0; strategy_.signals && i < strategy_.signals->GetSize(); ++i)
      delete static_cast<SignalNameInStrategy*>(strategy_.signals->GetAt(i));
    delete strategy_.signals;
    for (INT_PTR i = 0; strategy_.inputs && i < strategy_.inputs->GetSize(); ++i)
      delete static_cast<FormulaInput*>(strategy_.inputs->GetAt(i));
    delete strategy_.inputs;
    for (INT_PTR i = 0; strategy_.optimizeInputs && i < strategy_.optimizeInputs->GetSize(); ++i)
      delete static_cast<OptimizeInput*>(strategy_.optimizeInputs->GetAt(i));
    delete strategy_.optimizeInputs;
    FreeInternal();
  }
  void FreeInternal() {
    for (INT_PTR i = 0; strategy_.internalInputs && i < strategy_.internalInputs->GetSize(); ++i)
      delete static_cast<InternalInput*>(strategy_.internalInputs->GetAt(i));
    delete strategy_.internalInputs;
    strategy_.internalInputs = nullptr;
  }

  void Write(const SignalFile& s) {
    _FORMULA_BASICINFO info;
    info.kind = KIND_SIGNAL;
    info.name = s.name.c_str();
    info.path = (folder_.string() + "/TivLang/Signals/" + s.name + ".qsg").c_str();
    manager_.LoadNewFormula(&info);
    auto* block = static_cast<SIGNAL*>(info.data);
    ASSERT_NE(block, nullptr);
    block->header.verified = static_cast<BYTE>(s.verified);
    block->orderKinds[0] = 1;
    block->orderKinds[3] = 1;
    if (block->inputs == nullptr) block->inputs = new CPtrArray;
    for (const auto& [name, value] : s.inputs) {
      auto* input = new FormulaInput;
      input->name = name.c_str();
      input->value = value.c_str();
      block->inputs->Add(input);
    }
    CString text = s.text[0] == '=' ? CString(s.text.c_str() + 1) : CString(FixtureText(s.text).c_str());
    CFormulaManager::SecurityTempSet(text, 1);
    block->body.text = text;
    ASSERT_EQ(manager_.SaveFormula(&info), 0) << s.name;
    CFormulaManager::DeleteFormulaPointer(&info, FALSE);
  }
  void List(const std::vector<std::string>& names) {
    if (strategy_.signals == nullptr) strategy_.signals = new CPtrArray;
    for (const std::string& n : names) {
      auto* entry = new SignalNameInStrategy;
      entry->name = n.c_str();
      strategy_.signals->Add(entry);
    }
  }
  const SignalNameInStrategy& Entry(int i) const {
    return *static_cast<const SignalNameInStrategy*>(strategy_.signals->GetAt(i));
  }
  std::vector<std::string> Internal() const {
    std::vector<std::string> out;
    for (INT_PTR i = 0; strategy_.internalInputs && i < strategy_.internalInputs->GetSize(); ++i) {
      const auto* p = static_cast<const InternalInput*>(strategy_.internalInputs->GetAt(i));
      out.push_back(std::string(p->name) + "=" + p->value.GetString());
    }
    return out;
  }

  CFormulaManager manager_;
  STRATEGY strategy_;
  fs::path folder_;
  std::string savedFolder_;
};

// Each case merges its signals and compares the plain merged text with its fixture
// (FORMULAUI_WRITE_FIXTURES=1 writes the fixtures afresh).
struct MergeCase {
  const char* expected;
  std::vector<SignalFile> signals;
};

TEST_F(SignalMerge, MergedTextsMatchTheirFixtures) {
  const std::vector<std::pair<std::string, std::string>> len3 = {{"Len", "3"}};
  const MergeCase cases[] = {
      {"scratch_one.out", {{"ScratchA", "scratch_a.txt", {}}}},
      {"scratch_two.out", {{"ScratchA", "scratch_a.txt", {}}, {"ScratchB", "scratch_b.txt", {}}}},
      {"inner.out", {{"Inner", "inner.txt", {}}}},
      {"orders.out", {{"OrdersA", "orders_a.txt", {{"Len", "10"}}}, {"OrdersB", "orders_b.txt", {{"Len", "20"}}}}},
      {"decls.out", {{"Decls", "decls.txt", {{"Price", "Close"}, {"Len", "5"}}}}},
      {"named.out", {{"My Sig 1", "named.txt", len3}, {"My_Sig_2", "named.txt", len3}, {"my sig#3", "named.txt", len3}}},
  };
  const bool refresh = std::getenv("FORMULAUI_WRITE_FIXTURES") != nullptr;
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.expected);
    TearDown();
    strategy_ = STRATEGY();
    SetUp();
    std::vector<std::string> names;
    for (const SignalFile& s : c.signals) {
      Write(s);
      names.push_back(s.name);
    }
    List(names);
    CSignalMerge merge;
    ASSERT_EQ(merge.SignalMergeToStrategy(&strategy_, "user", nullptr), 0);
    EXPECT_EQ(strategy_.header.verified, 1);
    EXPECT_EQ(merge.GetErrorSinalFile(), CString(names.back().c_str()));
    const std::string merged = Plain(strategy_.body.text);
    if (refresh) std::ofstream(FixturePath(c.expected), std::ios::binary) << merged;
    EXPECT_EQ(merged, FixtureText(c.expected));
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
      EXPECT_EQ(Entry(i).orderKinds[0], 1);
      EXPECT_EQ(Entry(i).orderKinds[3], 1);
    }
  }
}

TEST_F(SignalMerge, AnEmptyListGivesAnEmptyVerifiedText) {
  strategy_.body.text = "old";
  strategy_.internalInputs = new CPtrArray;
  strategy_.internalInputs->Add(new InternalInput{"_Tiv_A8CC5_1_1", "4"});
  CSignalMerge merge;
  EXPECT_EQ(merge.GetErrorSinalFile(), CString());
  EXPECT_EQ(merge.SignalMergeToStrategy(&strategy_, "", nullptr), 0);
  EXPECT_EQ(strategy_.header.verified, 1);
  EXPECT_EQ(strategy_.internalInputs, nullptr);
  EXPECT_TRUE(strategy_.body.text.IsEmpty());  // scrambling keeps the length
  EXPECT_EQ(Plain(strategy_.body.text), "");
  EXPECT_EQ(merge.WereInputVariablesChanged(), 0);
}

TEST_F(SignalMerge, ConvertedNamesAndTheirNextFreeSuffix) {
  for (const char* n : {"My Sig 1", "My_Sig_2", "my sig#3", "Other"}) Write({n, "=Value1 = 1;\r\n", {}});
  List({"My Sig 1", "My_Sig_2", "my sig#3", "Other"});
  auto* preset = static_cast<SignalNameInStrategy*>(strategy_.signals->GetAt(3));
  preset->convertedName = "Kept";
  CSignalMerge merge;
  ASSERT_EQ(merge.SignalMergeToStrategy(&strategy_, "", nullptr), 0);
  EXPECT_EQ(Entry(0).convertedName, "My_Sig__");
  EXPECT_EQ(Entry(1).convertedName, "My_Sig__1");
  EXPECT_EQ(Entry(2).convertedName, "my_sig__2");
  EXPECT_EQ(Entry(3).convertedName, "Kept");
}

TEST_F(SignalMerge, InputListsAreRebuiltFromTheSignals) {
  Write({"First", "=Input: Len(10), Price(Close);\r\nValue1 = Average(Price, Len);\r\n", {{"Len", "10"}, {"Price", "Close"}}});
  Write({"Second", "=Inputs: Len(2.5);\r\nValue1 = Len;\r\n", {{"Len", "2.5"}, {"", "ignored"}}});
  List({"First", "Second"});
  strategy_.inputs = new CPtrArray;
  strategy_.inputs->Add(new FormulaInput{"First_Len", "99"});
  CSignalMerge merge;
  EXPECT_EQ(merge.WereInputVariablesChanged(), 1);  // no strategy yet
  EXPECT_EQ(merge.ConvInputValueString(), 0);
  ASSERT_EQ(merge.SignalMergeToStrategy(&strategy_, "", nullptr), 0);
  EXPECT_EQ(Internal(), (std::vector<std::string>{"_Tiv_A8CC5_1_1=10", "_Tiv_A8CC5_1_2=Close", "_Tiv_A8CC5_2_1=2.5"}));
  EXPECT_EQ(merge.WereInputVariablesChanged(), 1);
  EXPECT_EQ(merge.ConvInputValueString(), 1);
  EXPECT_EQ(merge.WereInputVariablesChanged(), 0);
  ASSERT_EQ(strategy_.inputs->GetSize(), 3);
  ASSERT_EQ(strategy_.optimizeInputs->GetSize(), 3);
  const char* names[] = {"First_Len", "First_Price", "Second_Len"};
  const char* values[] = {"10", "Close", "2.5"};
  const double numbers[] = {10, 0, 2.5};
  for (int i = 0; i < 3; ++i) {
    const auto* input = static_cast<const FormulaInput*>(strategy_.inputs->GetAt(i));
    const auto* o = static_cast<const OptimizeInput*>(strategy_.optimizeInputs->GetAt(i));
    EXPECT_EQ(input->name, names[i]);
    EXPECT_EQ(input->value, values[i]);
    EXPECT_EQ(o->name, names[i]);
    EXPECT_EQ(o->use, 0);
    EXPECT_DOUBLE_EQ(o->value, numbers[i]);
    EXPECT_DOUBLE_EQ(o->end, numbers[i]);
    EXPECT_DOUBLE_EQ(o->start, 1.0);
    EXPECT_DOUBLE_EQ(o->step, 1.0);
  }
  // Names compare without regard to case.
  static_cast<FormulaInput*>(strategy_.inputs->GetAt(2))->name = "SECOND_len";
  EXPECT_EQ(merge.WereInputVariablesChanged(), 0);
}

// Failed merges: the code, the signal named, the text and verified flag unchanged.
TEST_F(SignalMerge, FailuresNameTheSignalAndChangeNothing) {
  Write({"Good", "=Input: Len(10);\r\nValue1 = Len;\r\n", {{"Len", "10"}}});
  Write({"Unverified", "=Value1 = 1;\r\n", {}, 0});
  Write({"TooFewValues", "=Input: A(1), B(2);\r\nValue1 = A + B;\r\n", {{"A", "1"}}});
  Write({"Deep", "=Value1 = " + std::string(5000, '(') + "1" + std::string(5000, ')') + ";\r\n", {}});
  Write({"DeepCall", "=Value1 = " + [] {
           std::string s;
           for (int i = 0; i < 5000; ++i) s += "f(";
           return s + "1" + std::string(5000, ')');
         }() + ";\r\n", {}});
  struct Failure {
    const char* name;
    int code;
  } failures[] = {
      {"Missing", kFormulaFileNotFound}, {"Unverified", -7}, {"TooFewValues", -1}, {"DeepCall", -1},
      {"..\\Good", kFormulaFileBadPath}, {"sub/Good", kFormulaFileBadPath},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    FreeInternal();
    for (INT_PTR i = 0; strategy_.signals && i < strategy_.signals->GetSize(); ++i)
      delete static_cast<SignalNameInStrategy*>(strategy_.signals->GetAt(i));
    delete strategy_.signals;
    strategy_.signals = nullptr;
    List({"Good", f.name});
    strategy_.body.text = "before";
    strategy_.header.verified = 0;
    CSignalMerge merge;
    EXPECT_EQ(merge.SignalMergeToStrategy(&strategy_, "", nullptr), f.code);
    EXPECT_EQ(merge.GetErrorSinalFile(), f.name);
    EXPECT_EQ(strategy_.body.text, "before");
    EXPECT_EQ(strategy_.header.verified, 0);
    EXPECT_EQ(Internal(), std::vector<std::string>{"_Tiv_A8CC5_1_1=10"});  // the first signal's
  }
  // Plain parentheses nest without recursion and merge.
  FreeInternal();
  List({});
  static_cast<SignalNameInStrategy*>(strategy_.signals->GetAt(1))->name = "Deep";
  CSignalMerge merge;
  EXPECT_EQ(merge.SignalMergeToStrategy(&strategy_, "", nullptr), 0);
}

// Which words are the built-in scratch variables.
class InnerWords : public CSignalMerge {
 public:
  using CSignalMerge::CompareInnerVariableStr;
};

TEST(SignalMergeWords, ScratchVariablesByPrefixAndNumber) {
  InnerWords words;
  const struct {
    const char* word;
    bool inner;
  } cases[] = {
      {"Value1", true},      {"value99", true},    {"Value0", false},     {"Value100", false},
      {"Var", false},        {"Var05", true},      {"Var7ab", true},      {"Var00", false},
      {"Condition2", true},  {"CONDITION9x", true}, {"Condition", false}, {"Values1", false},
      {"Variable1", false},  {"Var0000000000000000001", true},
  };
  for (const auto& c : cases) EXPECT_EQ(words.CompareInnerVariableStr(c.word) != FALSE, c.inner) << c.word;
}

}  // namespace signalmerge_tests
