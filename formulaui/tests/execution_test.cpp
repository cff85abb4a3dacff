// The formula executor: engine kinds by formula kind, text or stored code, inputs in and
// out, the optimisation list and the print output's window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "formulacore/syslang.h"
#include "formulaui/execution.h"
#include "platform/afxwin.h"

namespace execution_tests {

namespace fs = std::filesystem;

struct Owned {
  explicit Owned(int kind) : info(new _FORMULA_BASICINFO) {
    info->kind = kind;
    info->name = "Test";
    CFormulaManager manager;
    manager.LoadNewFormula(info);
  }
  ~Owned() { CFormulaManager::DeleteFormulaPointer(info, TRUE); }
  _FORMULA_BASICINFO* get() const { return info; }
  _FORMULA_BASICINFO* operator->() const { return info; }
  _FORMULA_BASICINFO* info;
};

// The text as the descriptor holds it: scrambled except for user functions and searches.
void SetText(_FORMULA_BASICINFO* info, const char* plain) {
  CString text(plain);
  if (info->kind != KIND_FUNCTION && info->kind != KIND_SEARCH) CFormulaManager::SecurityTempSet(text, 1);
  CFormulaManager::GetFormulaBody(info)->text = text;
}

CPtrArray* Inputs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  auto* list = new CPtrArray;
  for (const auto& p : pairs) list->Add(new FormulaInput{p.first, p.second});
  return list;
}

void FreeInputs(CPtrArray*& list) {
  if (!list) return;
  for (INT_PTR i = 0; i < list->GetSize(); ++i) delete static_cast<FormulaInput*>(list->GetAt(i));
  delete list;
  list = nullptr;
}

// Runs the formula over two bars and answers plot 1 on the last.
double LastValue(CExecuteLang& executor) {
  CArrayEx<DATA_OBJECT> bars;
  for (int i = 0; i < 2; ++i) {
    DATA_OBJECT bar{};
    bar.open = bar.high = bar.low = bar.close = 100 + i;
    bar.alignKey = (20261216LL * 1000000 + 100000 + i * 500) * 10000;
    bar.firstKey = bar.alignKey - 5000000;
    bar.secondKey = bar.alignKey + 1;
    bars.Add(bar);
  }
  SysLangSeriesInfo info{};
  SysLangResultInput input{};
  input.barCount = 2;
  input.series[0] = &info;
  input.bars[0] = &bars;
  executor.SetData(&input);
  CPtrArray* result = executor.GetResult(&input);
  if (result == nullptr || result->GetSize() == 0 || executor.GetResultData() != result) return -1;
  auto* plot = static_cast<SysLangPlotResults*>(result->GetAt(0))->results;
  return plot->GetSize() == 2 ? (*plot)[1].value : -1;
}

class Execution : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = CFormulaManager::GetExcuteDirectory();
    folder_ = fs::current_path() / ("execution_" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "TivLang" / "Functions");
    CFormulaManager::SetExecuteDirectory(folder_.string().c_str());
  }
  void TearDown() override {
    CFormulaManager::SetExecuteDirectory(saved_.c_str());
    fs::remove_all(folder_);
  }
  fs::path folder_;
  std::string saved_;
};

TEST_F(Execution, EachKindCompilesWithItsEngineKind) {
  const struct {
    int kind;
    const char* text;
    int engineKind;
  } cases[] = {
      {KIND_INDICATOR, "Plot1(Close, \"P\");", 1},
      {KIND_FUNCTION, "Value1 = Close;\nTest = Value1;", 4},
      {KIND_SIGNAL, "If Close > 0 Then Buy(\"B\", OnClose);", 2},
      {KIND_SEARCH, "Find(Close > 102);", 3},
      {KIND_STRATEGY, "If Close > 0 Then Buy(\"B\", OnClose);", 2},
      {KIND_SHOWME, "Plot1(Close, \"P\");", 1},
      {KIND_PAINTBAR, "If Close > 101 Then PlotPaintBar(High, Low, \"Up\");", 6},
  };
  for (const auto& c : cases) {
    Owned f(c.kind);
    SetText(f.get(), c.text);
    if (c.kind == KIND_FUNCTION) CFormulaManager::GetFormulaHeader(f.get())->returnType = 'N';
    const CString before = CFormulaManager::GetFormulaBody(f.get())->text;
    CExecuteLang executor;
    EXPECT_EQ(executor.ParseExecute(f.get(), 1, nullptr), 1) << c.kind;
    EXPECT_EQ(executor.GetEngineKind(), c.engineKind) << c.kind;
    if (CPtrArray* errors = executor.GetErrorInfo())
      ADD_FAILURE() << c.kind << ": " << static_cast<ERROR_INFO*>(errors->GetAt(0))->text.GetString();
    // The descriptor keeps its text as it held it.
    EXPECT_EQ(CFormulaManager::GetFormulaBody(f.get())->text, before) << c.kind;
    if (c.kind == KIND_FUNCTION) {
      EXPECT_EQ(CFormulaManager::GetFormulaHeader(f.get())->typeCode, 4);
    }
  }
  // The other dialect's kinds and no descriptor are refused.
  Owned other(KIND_OTHER_INDICATOR);
  other->kind = KIND_OTHER_INDICATOR;
  CExecuteLang executor;
  EXPECT_EQ(executor.ParseExecute(other.get(), 1, nullptr), 0);
  EXPECT_EQ(executor.ParseExecute(nullptr, 1, nullptr), 0);
  // A text that does not compile leaves its messages.
  Owned broken(KIND_INDICATOR);
  SetText(broken.get(), "Plot1(Close");
  EXPECT_EQ(executor.ParseExecute(broken.get(), 1, nullptr), 0);
  ASSERT_NE(executor.GetErrorInfo(), nullptr);
}

TEST_F(Execution, AStrategyStoredAsCodeLoadsWithoutItsText) {
  Owned source(KIND_STRATEGY);
  SetText(source.get(), "If Close > 0 Then Buy(\"B\", OnClose);");
  CExecuteLang compiler;
  ASSERT_EQ(compiler.ParseExecute(source.get(), 0, nullptr), 1);
  int length = 0;
  const char* code = compiler.GetBinCode(length);
  ASSERT_NE(code, nullptr);
  ASSERT_GT(length, 0);

  Owned stored(KIND_STRATEGY);
  SetText(stored.get(), "this text does not compile (");
  FormulaBody* body = CFormulaManager::GetFormulaBody(stored.get());
  body->code = new BYTE[size_t(length) + 1]();
  std::memcpy(body->code, code, size_t(length));
  body->codeLength = length;
  CFormulaManager::GetFormulaSecurity(stored.get())->flags |= FORMULA_SECURITY_CODE;
  CExecuteLang loader;
  EXPECT_EQ(loader.ParseExecute(stored.get(), 1, nullptr), 1);
  EXPECT_EQ(loader.GetEngineKind(), 2);
  // Without the bit the same descriptor compiles its text and fails.
  CFormulaManager::GetFormulaSecurity(stored.get())->flags &= ~FORMULA_SECURITY_CODE;
  CExecuteLang fromText;
  EXPECT_EQ(fromText.ParseExecute(stored.get(), 1, nullptr), 0);
}

TEST_F(Execution, InputsGoInOnlyWhenAskedAndNeverToUserFunctions) {
  const char* text = "Input: Length(3), Shift(2);\nPlot1(Length * 10 + Shift, \"P\");";
  Owned f(KIND_INDICATOR);
  SetText(f.get(), text);
  auto* block = static_cast<INDICATOR*>(f->data);
  FreeInputs(block->inputs);
  block->inputs = Inputs({{"length", "7"}, {"Shift", "5"}});

  CPtrArray out;
  CExecuteLang nothing;
  out.Add(new FormulaInput{"kept", "1"});
  EXPECT_EQ(nothing.GetParameter(&out), 0);  // nothing compiled: the list stays
  ASSERT_EQ(out.GetSize(), 1);

  // The parameters keep the text's defaults; the values show in a run.
  CExecuteLang defaults;
  ASSERT_EQ(defaults.ParseExecute(f.get(), 0, nullptr), 1);
  ASSERT_EQ(defaults.GetParameter(&out), 1);
  ASSERT_EQ(out.GetSize(), 2);
  EXPECT_STREQ(static_cast<FormulaInput*>(out[0])->name, "Length");
  EXPECT_STREQ(static_cast<FormulaInput*>(out[0])->value, "3");
  EXPECT_STREQ(static_cast<FormulaInput*>(out[1])->value, "2");
  EXPECT_EQ(LastValue(defaults), 32);  // set-inputs flag 0: the text's defaults

  // Flag 1: the descriptor's values, matched by position and name with case ignored.
  CExecuteLang given;
  ASSERT_EQ(given.ParseExecute(f.get(), 1, nullptr), 1);
  EXPECT_EQ(LastValue(given), 75);
  // Between runs.
  CPtrArray* later = Inputs({{"Length", "9"}, {"Shift", "1"}});
  EXPECT_EQ(given.SetParameter(later), 1);
  EXPECT_EQ(given.SetParameter(static_cast<CPtrArray*>(nullptr)), 0);
  EXPECT_EQ(given.SetParameter(static_cast<_I_PARAMETER*>(nullptr), 2), 0);
  EXPECT_EQ(LastValue(given), 91);
  FreeInputs(later);
  USERFUNCTION types{{9, 9, 9, 9, 9}};
  ASSERT_EQ(given.GetUserParameter(&types), 1);
  EXPECT_EQ(types.parameterTypes[0], 1);
  EXPECT_EQ(types.parameterTypes[2], 0);  // beyond the two inputs
  EXPECT_EQ(nothing.GetUserParameter(&types), 0);

  // A user function with inputs of its own keeps them, even with the flag set.
  Owned fn(KIND_FUNCTION);
  SetText(fn.get(), "Input: Length(Numeric);\nValue1 = Close * Length;\nTest = Value1;");
  CFormulaManager::GetFormulaHeader(fn.get())->returnType = 'N';
  CExecuteLang function;
  ASSERT_EQ(function.ParseExecute(fn.get(), 1, nullptr), 1);
  ASSERT_EQ(function.GetParameter(&out), 1);
  ASSERT_EQ(out.GetSize(), 1);
  EXPECT_STREQ(static_cast<FormulaInput*>(out[0])->name, "Length");
  for (INT_PTR i = 0; i < out.GetSize(); ++i) delete static_cast<FormulaInput*>(out[i]);
}

TEST_F(Execution, TheOptimisationListTakesEachInputsNumber) {
  CPtrArray* inputs = Inputs({{"Length", "12.5"}, {"Price", "abc"}});
  CPtrArray optimize;
  optimize.Add(new OptimizeInput{"old", 1, 1, 1, 1, 1});
  ASSERT_EQ(CExecuteLang::CopySimulationParameter(&optimize, inputs), 1);
  ASSERT_EQ(optimize.GetSize(), 2);
  const struct {
    const char* name;
    double value;
  } expected[] = {{"Length", 12.5}, {"Price", 0.0}};
  for (int i = 0; i < 2; ++i) {
    const auto* o = static_cast<OptimizeInput*>(optimize[i]);
    EXPECT_STREQ(o->name, expected[i].name);
    EXPECT_EQ(o->use, 0);
    EXPECT_EQ(o->value, expected[i].value);
    EXPECT_EQ(o->start, 1.0);
    EXPECT_EQ(o->end, expected[i].value);
    EXPECT_EQ(o->step, 1.0);
  }
  // No inputs: the list is emptied.
  EXPECT_EQ(CExecuteLang::CopySimulationParameter(&optimize, nullptr), 1);
  EXPECT_EQ(optimize.GetSize(), 0);
  FreeInputs(inputs);
}

LRESULT CALLBACK QuietProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

TEST_F(Execution, PrintOutputGoesToTheEditorWindow) {
  Owned f(KIND_INDICATOR);
  SetText(f.get(), "Plot1(Close, \"P\");");
  {
    CExecuteLang noEditor;
    ASSERT_EQ(noEditor.ParseExecute(f.get(), 1, nullptr), 1);
    EXPECT_EQ(noEditor.GetEngine()->GetOutDevice()->Window(), nullptr);
  }
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = QuietProc;
  wc.lpszClassName = "FormulaEditorClass_4";
  RegisterClassEx(&wc);
  HWND editor = CreateWindowEx(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  wc.lpszClassName = "ExecutionTestOwner";
  RegisterClassEx(&wc);
  HWND owner = CreateWindowEx(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(editor, nullptr);
  CExecuteLang executor;
  ASSERT_EQ(executor.ParseExecute(f.get(), 1, owner), 1);
  SysLangOutDevice* device = executor.GetEngine()->GetOutDevice();
  // Looked for when output is first written, not for every run.
  EXPECT_EQ(device->window, nullptr);
  EXPECT_EQ(device->Window(), editor);
  EXPECT_EQ(device->value, static_cast<int32_t>(reinterpret_cast<intptr_t>(owner)));
  EXPECT_EQ(device->enabled, 1);
  EXPECT_STREQ(device->prefix, "Test");
  DestroyWindow(owner);
  DestroyWindow(editor);
}

}  // namespace execution_tests
