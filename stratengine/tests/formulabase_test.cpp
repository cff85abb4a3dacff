// The formula objects' base: loading formula files of the formula manager with their
// failures as messages, reloading with the user's settings carried over, compile and run
// errors, and its small services.
#include <cstring>

#include "engine_fixture.h"
#include "series_fixture.h"

namespace enginetest {
namespace {

// A formula object of a chart, as the chart's objects derive the bases.
class TestFormulaObject : public CBaseObject, public CFormulaBase {
 public:
  // The cast picks the CFormulaBase part of an object with two bases. Its address may differ from
  // that of the whole object, so a plain `this` passed through `void*` would be read back wrongly.
  void* GetFormulaBaseObject() override { return static_cast<CFormulaBase*>(this); }
  // Counts calls instead of setting anything, so the reload test can show that a reload which kept
  // the user's settings never asked for defaults.
  void SetDefaultInfo() override { ++defaults; }
  _FORMULA_BASICINFO& Formula() { return m_SelectFormula; }
  void SetOwner(CWnd* owner) { m_pOwnerWnd = owner; }
  void SetStock(CStockBase* stock) { m_pStockBase = stock; }
  // Compiles the selected formula, as a chart object does once it is placed.
  bool Compile() {
    // Frees the previous executor before replacing it; deleting null is harmless on the first
    // call. Since the delete is direct, call this only while no copy of the object shares the
    // executor.
    delete m_pExecuteLang;
    m_pExecuteLang = new CExecuteLang;
    // A nonzero result means the text compiled; a text with an error gives 0 and leaves its errors
    // in GetErrorInfo, as the compile error test below shows.
    return m_pExecuteLang->ParseExecute(&m_SelectFormula, 1, nullptr) != 0;
  }
  int defaults = 0;
};

// Throws and tells the message code and text of the CTivException, or -1 without one.
template <class F>
std::pair<int, std::string> Thrown(F f) {
  // MFC exceptions are thrown as pointers and must be released with Delete by whoever catches
  // them. Code and text are therefore copied into the pair first. An exception of another type is
  // not caught here and fails the test by itself.
  try {
    f();
  } catch (CTivException* e) {
    std::pair<int, std::string> out{static_cast<int>(e->m_nErrorCode), e->GetErrorMessage().GetString()};
    e->Delete();
    return out;
  }
  return {-1, ""};
}

class FormulaBaseTest : public EngineTest {};

TEST_F(FormulaBaseTest, LoaderResultsBecomeTheirMessages) {
  // Every loader result, mapped once for both loaders of the engine.
  struct {
    // The results -1 to -10 run in step with the messages 42100 to 42109, so -3 gives 42102. The
    // mode matters for -10: with the prompt allowed (0) it is 42109, without it (1) 8014. Success
    // maps to 0, and results outside the range, here -11 and 3, map to -1.
    int result, mode, message;
  } map[] = {{0, 0, 0},      {-1, 0, 42100}, {-2, 0, 42101}, {-3, 0, 42102}, {-4, 0, 42103}, {-5, 0, 42104},
             {-6, 0, 42105}, {-7, 0, 42106}, {-8, 0, 42107}, {-9, 0, 42108}, {-10, 0, 42109}, {-10, 1, 8014},
             {-11, 0, -1},   {3, 1, -1}};
  for (const auto& m : map) EXPECT_EQ(FormulaLoadResultMessage(m.result, m.mode), m.message) << m.result;
}

TEST_F(FormulaBaseTest, LoadFormulaOnRealFormulaFiles) {
  const std::string good = PathOf("Good.qin");
  Write(good, KIND_INDICATOR, "Plot1(Close, \"C\");");
  Write(PathOf("Unverified.qin"), KIND_INDICATOR, "Plot1(Close, \"C\");", {}, false);
  // Damaged copies of the good file.
  std::string bytes;
  {
    // The inner scope closes the file before the copies are made. The whole file is kept as bytes,
    // so each damaged case differs from a loadable file in one known way.
    CFile file(good.c_str(), CFile::modeRead);
    bytes.resize(static_cast<size_t>(file.GetLength()));
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  }
  // Writes the content under the given name and returns its path, so the case table below can
  // create its files while it is being initialised. The local CFile closes the file on return,
  // before the loader opens it.
  auto put = [&](const char* name, const std::string& content) {
    CFile file(PathOf(name).c_str(), CFile::modeCreate | CFile::modeWrite);
    file.Write(content.data(), static_cast<UINT>(content.size()));
    return PathOf(name);
  };
  // A record of a format version beyond the reader's.
  {
    CFile file(PathOf("Version9.qin").c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    SealedItems sealed(ar);
    // The same four bytes go out twice, first unsealed one by one and then as a sealed value. The
    // table expects 42101 for this file, which is the message of result -2.
    const BYTE raw[4] = {200, 9, 1, 1};
    for (BYTE b : raw) sealed.WriteRaw(b);
    sealed.WriteValue(raw, 4);
    // The archive buffers its output, so it is closed while the CFile beneath it is still open;
    // otherwise the last bytes might not reach the file.
    ar.Close();
  }
  std::string damaged = bytes;
  // Flipping one bit keeps the length unchanged, so the reader gets all its bytes and fails on the
  // value with 42108. The halved copy below runs out of bytes instead and gives 42104, the same
  // message as an empty file.
  damaged[damaged.size() - 20] ^= 0x01;  // inside the text's last cipher block
  const std::string truncated = bytes.substr(0, bytes.size() / 2);
  const std::string locked = std::string(TEST_SOURCE_DIR) + "/../formulaui/tests/fixtures/locked.qin";
  // The fixture is copied into the test's folder, so the loader works on a copy and the shared
  // file stays as it is.
  fs::copy_file(locked, PathOf("Locked.qin"));

  struct {
    const char* label;
    std::string path;
    int kind, mode;  // verified only; no password prompt
    int loaded;      // 1 loaded, 0 not, -1 thrown
    UINT message;
  } cases[] = {
      {"loads", good, 1, 1, 1, 0},
      {"missing", PathOf("Missing.qin"), 1, 1, -1, 42102},
      {"folder as file", PathOf("Good.qin/Inner.qin"), 1, 1, -1, 42103},
      {"a folder", PathOf("TivLang"), 1, 1, -1, 42100},
      {"unknown format", PathOf("Version9.qin"), 1, 1, -1, 42101},
      {"damaged value", put("Damaged.qin", damaged), 1, 1, -1, 42108},
      {"cut short", put("Short.qin", truncated), 1, 1, -1, 42104},
      {"empty file", put("Empty.qin", ""), 1, 1, -1, 42104},
      {"not verified", PathOf("Unverified.qin"), 1, 1, -1, 42106},
      {"not verified, any", PathOf("Unverified.qin"), 0, 1, 1, 0},
      {"password, no prompt", PathOf("Locked.qin"), 1, 1, -1, 8014},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts with a new formula object, so the later checks on its data speak for this
    // load alone and not for a block left by an earlier case.
    Owned f(KIND_INDICATOR);
    // The failure messages contain the formula's name, so it is set before loading. For
    // "Good.qin/Inner.qin" the stem is "Inner", and the expected text is built from the same name.
    f->name = fs::path(c.path).stem().string().c_str();
    f->path = c.path.c_str();
    int loaded = -1;
    // The result keeps its -1 when the call throws. A case that should load therefore needs both
    // no exception and the value 1.
    auto thrown = Thrown([&] { loaded = CFormulaBase::LoadFormula(f.get(), c.kind, c.mode); });
    if (c.loaded >= 0) {
      EXPECT_EQ(thrown.first, -1);
      EXPECT_EQ(loaded, c.loaded);
      EXPECT_NE(f->data, nullptr);
    } else {
      ASSERT_EQ(thrown.first, static_cast<int>(c.message)) << thrown.second;
      EXPECT_EQ(thrown.second, MessageText(c.message, f->name));
      // A failed load must leave no block behind, whether it stopped at opening the file or in the
      // middle of reading it.
      EXPECT_EQ(f->data, nullptr);
    }
  }

  // The password prompt cancelled while loading with one (mode 0).
  ModalDriver driver;
  // The driver has to be armed first, because the prompt runs its own modal loop inside
  // LoadFormula and control does not come back until it closes. The run count then proves that the
  // prompt really appeared.
  driver.Arm([](CWnd& prompt) { prompt.SendMessage(WM_COMMAND, IDCANCEL, 0); });
  Owned f(KIND_INDICATOR);
  f->name = "Locked";
  f->path = PathOf("Locked.qin").c_str();
  auto thrown = Thrown([&] { CFormulaBase::LoadFormula(f.get(), 1, 0); });
  EXPECT_EQ(driver.runs, 1);
  // The same locked file gave 8014 in the table above, where mode 1 ruled out the prompt.
  EXPECT_EQ(thrown.first, 42109);
  EXPECT_EQ(thrown.second, MessageText(42109, "Locked"));
}

TEST_F(FormulaBaseTest, ReloadCarriesAnIndicatorsInputsOverByName) {
  const std::string path = PathOf("Average.qin");
  Write(path, KIND_INDICATOR, "Plot1(Close, \"C\");", {{"Length", "10"}, {"Price", "Close"}});
  TestFormulaObject object;
  object.Formula().name = "Average";
  object.Formula().kind = KIND_INDICATOR;
  object.Formula().path = path.c_str();
  ASSERT_EQ(CFormulaBase::LoadFormula(&object.Formula(), 1, 1), 1);
  ASSERT_TRUE(object.Compile());
  // The user's settings on the chart.
  auto* block = static_cast<INDICATOR*>(object.Formula().data);
  // The edits go into the block in memory, while the file still says 10 and Close. After the
  // reload, a value of 25 or Open can only have come from the old block.
  static_cast<FormulaInput*>(block->inputs->GetAt(0))->value = "25";
  static_cast<FormulaInput*>(block->inputs->GetAt(1))->value = "Open";
  block->scale.scaleMode = 2;
  block->scale.scaleValue1 = 99.5;

  // Saved again: the inputs move and one is new; the user's values follow the names.
  Write(path, KIND_INDICATOR, "Plot1(Close, \"C\"); Plot2(Open, \"O\");",
        {{"Price", "High"}, {"Shift", "1"}, {"LENGTH", "14"}});
  // Names match without regard to case or position: Length=25 lands on LENGTH at index 2 in place
  // of 14, and Price=Open moves from index 1 to 0 in place of High. Shift has no earlier
  // counterpart and keeps the file's 1.
  ASSERT_EQ(object.ReloadFormula(path.c_str()), 1);
  EXPECT_TRUE(frame_->texts.empty());
  EXPECT_EQ(object.defaults, 0);
  const char* expected[][2] = {{"Price", "Open"}, {"Shift", "1"}, {"LENGTH", "25"}};
  // The block is fetched again after the reload; `block` points to the data from before it and
  // must not be used any more.
  auto* fresh = static_cast<INDICATOR*>(object.Formula().data);
  ASSERT_EQ(fresh->inputs->GetSize(), 3);
  for (int i = 0; i < 3; ++i) {
    const auto* in = static_cast<const FormulaInput*>(fresh->inputs->GetAt(i));
    EXPECT_STREQ(in->name, expected[i][0]);
    EXPECT_STREQ(in->value, expected[i][1]);
  }
  EXPECT_EQ(fresh->scale.scaleMode, 2);
  EXPECT_EQ(fresh->scale.scaleValue1, 99.5);
  // Only the settings are carried over; the text comes from the newly saved file.
  EXPECT_EQ(Plain(CFormulaManager::GetFormulaBody(&object.Formula())->text), "Plot1(Close, \"C\"); Plot2(Open, \"O\");");
  // A new executor compiled the new text.
  ASSERT_NE(object.GetActiveExecuteLang(), nullptr);
  EXPECT_EQ(object.GetActiveExecuteLang()->GetErrorInfo(), nullptr);

  // A text that no longer compiles: the compile message is shown, the reload fails.
  Write(path, KIND_INDICATOR, "Plot1(Close", {{"Price", "High"}});
  // ReloadFormula reports a failure by a message box and the result 0, without throwing.
  // ReloadChartInfo, tested further down, lets the exception through.
  EXPECT_EQ(object.ReloadFormula(path.c_str()), 0);
  ASSERT_EQ(frame_->texts.size(), 1u);
  EXPECT_EQ(frame_->styles[0], static_cast<UINT>(MB_ICONHAND));
  EXPECT_FALSE(frame_->texts[0].empty());

  // A file that is gone: the loader's message.
  frame_->texts.clear();
  EXPECT_EQ(object.ReloadFormula(PathOf("Gone.qin").c_str()), 0);
  ASSERT_EQ(frame_->texts.size(), 1u);
  // The message names "Average", the selected formula, and not "Gone" from the path that was
  // tried.
  EXPECT_EQ(frame_->texts[0], MessageText(42102, "Average"));
}

TEST_F(FormulaBaseTest, ReloadCarriesAStrategysSignalPropertiesDisplayAndPyramiding) {
  const std::string path = PathOf("Breakout.qst");
  // Composed of one signal and saved with the merged inputs, as the composition saves it.
  WriteSignal("Cross", "Inputs: Fast(5), Slow(20);\r\nBuy();", {{"Fast", "5"}, {"Slow", "20"}});
  // A strategy's inputs carry the signal's name as a prefix, so Fast of Cross becomes Cross_Fast.
  Write(path, KIND_STRATEGY, "", {{"Cross_Fast", "5"}, {"Cross_Slow", "20"}}, true, ComposedOf({"Cross"}));
  TestFormulaObject object;
  object.Formula().name = "Breakout";
  object.Formula().kind = KIND_STRATEGY;
  object.Formula().path = path.c_str();
  ASSERT_EQ(CFormulaBase::LoadFormula(&object.Formula(), 1, 1), 1);
  _FORMULA_BASICINFO* mine = &object.Formula();
  CStructManager::GetFormulaSignalProperty(mine, 2)->shape = 4;
  CStructManager::GetFormulaSignalProperty(mine, 2)->color = RGB(1, 2, 3);
  CStructManager::GetFormulaSignalShow(mine)->linkSignal = 1;
  CStructManager::GetFormulaSignalShow(mine)->linkLossColor = RGB(9, 9, 9);
  *CStructManager::GetFormulaPyramiding(mine) = FormulaSignalPyramiding{2, 3, 4};
  // Index 1 is Cross_Slow, changed from 20 to 30. Cross_Fast stays at the 5 it was loaded with, so
  // the test covers an edited input and an untouched one.
  static_cast<FormulaInput*>(CStructManager::GetFormulaInputPtr(mine)->GetAt(1))->value = "30";

  // Its signal and the strategy saved again with new defaults: the user's settings stay.
  WriteSignal("Cross", "Inputs: Fast(6), Slow(21);\r\nBuy(); Sell();", {{"Fast", "6"}, {"Slow", "21"}});
  Write(path, KIND_STRATEGY, "", {{"Cross_Fast", "6"}, {"Cross_Slow", "21"}}, true, ComposedOf({"Cross"}));
  ASSERT_EQ(object.ReloadFormula(path.c_str()), 1);
  EXPECT_TRUE(frame_->texts.empty());
  mine = &object.Formula();
  EXPECT_EQ(CStructManager::GetFormulaSignalProperty(mine, 2)->shape, 4);
  EXPECT_EQ(CStructManager::GetFormulaSignalShow(mine)->linkLossColor, RGB(9, 9, 9));
  const FormulaSignalPyramiding& p = *CStructManager::GetFormulaPyramiding(mine);
  EXPECT_EQ(p.pyramiding, 2);
  EXPECT_EQ(p.openEntries, 3);
  EXPECT_EQ(p.openContracts, 4);
  // The old block wins even for an input the user never changed: the file now says 6, but the
  // reloaded value is still 5.
  EXPECT_STREQ(InputAt(mine, 0)->value, "5");
  EXPECT_STREQ(InputAt(mine, 1)->value, "30");
  // The strategy's internal inputs follow its inputs.
  const CPtrArray* internal = CStructManager::GetExecuteFormulaInputPtr(mine);
  ASSERT_NE(internal, nullptr);
  ASSERT_EQ(internal->GetSize(), 2);
  EXPECT_STREQ(static_cast<const InternalInput*>(internal->GetAt(1))->value, "30");
}

TEST_F(FormulaBaseTest, ReloadUnderANewPathRenamesOrThrows) {
  Write(PathOf("Old.qin"), KIND_INDICATOR, "Plot1(Close, \"C\");", {{"Length", "10"}});
  Write(PathOf("New Name.qin"), KIND_INDICATOR, "Plot1(Close, \"C\");", {{"Length", "12"}});
  TestFormulaObject object;
  object.Formula().name = "Old";
  object.Formula().kind = KIND_INDICATOR;
  object.Formula().path = PathOf("Old.qin").c_str();
  ASSERT_EQ(CFormulaBase::LoadFormula(&object.Formula(), 1, 1), 1);
  static_cast<FormulaInput*>(static_cast<INDICATOR*>(object.Formula().data)->inputs->GetAt(0))->value = "33";
  // The new name is taken from the file name without its extension, and the user's 33 replaces the
  // 12 stored in the new file.
  object.ReloadChartInfo(PathOf("New Name.qin").c_str());
  EXPECT_STREQ(object.Formula().name, "New Name");
  EXPECT_STREQ(object.GetFormulaPath(), PathOf("New Name.qin").c_str());
  EXPECT_STREQ(static_cast<const FormulaInput*>(static_cast<INDICATOR*>(object.Formula().data)->inputs->GetAt(0))->value,
               "33");
  auto thrown = Thrown([&] { object.ReloadChartInfo(PathOf("Nowhere.qin").c_str()); });
  EXPECT_EQ(thrown.first, 42102);  // the loader's failure passes
}

TEST_F(FormulaBaseTest, CompileAndRunErrorsBecomeExceptions) {
  Owned f(KIND_INDICATOR);
  f->name = "Broken";
  CFormulaManager manager;
  // LoadNewFormula gives the object its data block. It has to come before GetFormulaBody, whose
  // text is assigned next.
  manager.LoadNewFormula(f.get());
  // The body holds its text in scrambled form, so a source text goes in through Scrambled and is
  // compared through Plain.
  CFormulaManager::GetFormulaBody(f.get())->text = Scrambled("Plot1(Close");
  CExecuteLang executor;
  EXPECT_EQ(executor.ParseExecute(f.get(), 1, nullptr), 0);
  ASSERT_NE(executor.GetErrorInfo(), nullptr);
  // The text is copied now, because the executor's error list is replaced by a later parse. The
  // exception is expected to carry the first error of the list.
  const CString first = static_cast<const ERROR_INFO*>(executor.GetErrorInfo()->GetAt(0))->text;
  auto thrown = Thrown([&] { CFormulaBase::ThrowParseExecuteLangErrorMsg(&executor); });
  EXPECT_EQ(thrown.first, 42120);
  EXPECT_EQ(thrown.second, first.GetString());
  // Nothing to report: both return.
  CFormulaManager::GetFormulaBody(f.get())->text = Scrambled("Plot1(Close, \"C\");");
  // A successful parse on the same executor clears the earlier error, so neither throwing helper
  // finds anything to report.
  ASSERT_EQ(executor.ParseExecute(f.get(), 1, nullptr), 1);
  EXPECT_EQ(Thrown([&] { CFormulaBase::ThrowParseExecuteLangErrorMsg(&executor); }).first, -1);
  EXPECT_EQ(Thrown([&] { CFormulaBase::ThrowGetResultExecuteLangErrorMsg(&executor); }).first, -1);

  // Overriding GetRuntimeError simulates a failed run without executing a formula. Such an
  // exception has the code 0 and carries the text itself, unlike compile errors, which use 42120.
  struct FailedRun : CExecuteLang {
    LPCSTR GetRuntimeError() override { return "数组越界"; }
  } failed;
  thrown = Thrown([&] { CFormulaBase::ThrowGetResultExecuteLangErrorMsg(&failed); });
  EXPECT_EQ(thrown.first, 0);
  EXPECT_EQ(thrown.second, "数组越界");
}

TEST_F(FormulaBaseTest, CompressionDatesResultsAndCopies) {
  struct {
    // For chart 0, period kind 1 divides the period by 60: 300 gives 5. Charts 1 and 2 set the
    // compression whatever the period kind, so {1, 4, 9} gives 6 and interval 1. An unknown period
    // kind or chart leaves the compression untouched but still sets the interval.
    int chart, periodKind, period, compression, interval;
  } cases[] = {{0, 0, 5, 0, 5},   {0, 6, 3, 0, 3},   {0, 1, 300, 2, 5}, {0, 2, 1, 5, 1}, {0, 3, 1, 4, 1},
               {0, 4, 1, 3, 1},   {0, 5, 30, 1, 30}, {1, 4, 9, 6, 1},   {2, 1, 60, 7, 1}, {0, 9, 9, -5, 1},
               {3, 1, 60, -5, 1}};
  for (const auto& c : cases) {
    // No case expects -5 as a computed value, so finding it afterwards shows that the function did
    // not write that output.
    int compression = -5, interval = -5;
    CFormulaBase::GetDataCompressAndBarInterval(c.chart, c.periodKind, c.period, compression, interval);
    EXPECT_EQ(compression, c.compression) << c.chart << "/" << c.periodKind;
    EXPECT_EQ(interval, c.interval) << c.chart << "/" << c.periodKind;
  }

  TestFormulaObject object;
  EXPECT_EQ(object.GetTestMode(), '0');
  EXPECT_EQ(object.GetHideMode(), 0);
  // The results do not follow the usual compare order: -1 means the first is earlier, 0 that it is
  // later, and 1 that both are equal. Testing the result as a plain boolean would treat "earlier"
  // as true.
  EXPECT_EQ(object.IsEqualDateTime(1, 2), -1);
  EXPECT_EQ(object.IsEqualDateTime(2, 1), 0);
  EXPECT_EQ(object.IsEqualDateTime(2, 2), 1);
  EXPECT_EQ(object.GetUserFunctionList(), nullptr);
  EXPECT_EQ(object.CheckFormulaChartInfoState(), 3);  // no formula header in the base
  EXPECT_EQ(object.GetFormulaBaseObject(), static_cast<CFormulaBase*>(&object));
  EXPECT_EQ(object.GetSystemBaseObject(), nullptr);
  object.RenamePath("C:\\TivLang\\Indicators\\Moving Average.qin");
  EXPECT_STREQ(object.Formula().name, "Moving Average");

  // Result items: an indicator's values are its fourth pointer.
  object.Formula().kind = KIND_INDICATOR;
  CPtrArray values;
  for (int i = 0; i < 3; ++i) values.Add(new PLOT_RESULT{});
  // The item and both lists live on the stack, so the call may release only the values, which come
  // from the heap. Afterwards the value list must be empty, or it would hold dead pointers.
  void* item[4] = {nullptr, nullptr, nullptr, &values};
  CPtrArray results;
  results.Add(item);
  object.DeleteFormulaResultListItems(&results, 5);
  EXPECT_EQ(values.GetSize(), 0);
  object.DeleteFormulaResultListItems(nullptr, 5);

  // Copies share the executor and the block; each copy may go first.
  object.Formula().path = PathOf("x.qin").c_str();
  CFormulaManager manager;
  manager.LoadNewFormula(&object.Formula());
  CFormulaManager::GetFormulaBody(&object.Formula())->text = Scrambled("Plot1(Close, \"C\");");
  ASSERT_TRUE(object.Compile());
  {
    TestFormulaObject copy;
    // The cast limits the assignment to the formula base, leaving the CBaseObject part of the copy
    // alone.
    static_cast<CFormulaBase&>(copy) = object;
    EXPECT_EQ(copy.GetActiveExecuteLang(), object.GetActiveExecuteLang());
    EXPECT_EQ(copy.Formula().data, object.Formula().data);
    // This copy is on the heap so that it can be deleted first, while `copy` and `object` still
    // use the same block and executor. `copy` follows at the end of the scope, and the original
    // must outlive both.
    auto* later = new CFormulaBase(object);
    EXPECT_EQ(later->GetSelectFormula()->data, object.Formula().data);
    EXPECT_EQ(later->GetActiveExecuteLang(), object.GetActiveExecuteLang());
    delete later;
  }
  EXPECT_NE(CFormulaManager::GetFormulaBody(&object.Formula()), nullptr);
  EXPECT_EQ(Plain(CFormulaManager::GetFormulaBody(&object.Formula())->text), "Plot1(Close, \"C\");");
}

TEST_F(FormulaBaseTest, CodeRecordFiguresPriceBandsAndTheSeriesCompression) {
  CODE_INFO code = seriestest::Code("cu2701.SHFE", 0, 0);
  code.subCategory = 6;
  code.priceUnit = 5;        // the first of the two price-unit doubles
  code.basePriceUnit = 0.1;  // the second

  int sub = 0;
  CFormulaBase::GetSubCategory(sub, &code);
  EXPECT_EQ(sub, 6);
  // The two helpers treat a null record differently: GetSubCategory writes -1, while
  // GetBasePriceUnit leaves both outputs as they were.
  CFormulaBase::GetSubCategory(sub, nullptr);
  EXPECT_EQ(sub, -1);
  double base = -1, unit = -1;
  CFormulaBase::GetBasePriceUnit(base, unit, nullptr);
  EXPECT_EQ(base, -1);
  EXPECT_EQ(unit, -1);
  // The outputs come as base and then unit, the reverse of the record's order, so swapping them
  // would show as 5 and 0.1 exchanged.
  CFormulaBase::GetBasePriceUnit(base, unit, &code);
  EXPECT_EQ(base, 0.1);
  EXPECT_EQ(unit, 5);

  // Bands are copied word for word, in order: {bound, step} doubles as the runtime reads
  // them, and words that are no doubles at all.
  for (int i = 0; i < 15; ++i) {
    const double pair[2] = {1000.0 * (i + 1), 0.5 * (i + 1)};
    // A band is four 32-bit words, the 16 bytes of two doubles; band 1 holds 2000 and 1.0.
    memcpy(code.bands[i], pair, sizeof pair);
  }
  code.bands[14][0] = 0xFFFFFFFFu;
  code.bands[14][3] = 0x80000001u;
  struct {
    int16_t count;
    // The count is held within 0 to 15, the size of the record's table: 16 and INT16_MAX build 15
    // bands, and -1 builds none.
    int built;
  } cases[] = {{0, 0}, {2, 2}, {15, 15}, {16, 15}, {-1, 0}, {INT16_MAX, 15}};
  CPtrArray bands;
  for (const auto& c : cases) {
    // From the second case on, the list also holds the bands of the case before, so a call that
    // appended without emptying it would give too many.
    bands.Add(::operator new(16));  // a stale band of an earlier record goes first
    code.bandCount = c.count;
    EXPECT_EQ(CFormulaBase::MakeHokaUnitArray(&code, &bands), 1);
    ASSERT_EQ(bands.GetSize(), c.built) << c.count;
    // Comparing bytes keeps the check exact even where the words do not form a useful double.
    for (int i = 0; i < c.built; ++i) EXPECT_EQ(memcmp(bands.GetAt(i), code.bands[i], 16), 0) << i;
  }
  EXPECT_EQ(static_cast<const double*>(bands.GetAt(1))[1], 1.0);
  // A null record still empties the list and answers 1, so bands of an earlier record cannot
  // survive it.
  EXPECT_EQ(CFormulaBase::MakeHokaUnitArray(nullptr, &bands), 1);
  EXPECT_EQ(bands.GetSize(), 0);
  code.bandCount = 3;
  CFormulaBase::MakeHokaUnitArray(&code, &bands);
  CFormulaBase::RemoveHokaUnitArray(&bands);
  EXPECT_EQ(bands.GetSize(), 0);
  CFormulaBase::RemoveHokaUnitArray(nullptr);
  EXPECT_EQ(CFormulaBase::MakeHokaUnitArray(&code, nullptr), 1);

  // The member form asks the object's series; without one both outputs stay.
  TestFormulaObject object;
  int compression = -5, interval = -5;
  object.GetDataCompressAndBarInterval(compression, interval);
  EXPECT_EQ(compression, -5);
  EXPECT_EQ(interval, -5);
  seriestest::TestStock stock;
  object.SetStock(&stock);
  struct {
    int chart, periodKind, period, compression, interval;
  } series[] = {{0, 1, 300, 2, 5}, {0, 0, 3, 0, 3}, {0, 4, 1, 3, 1}, {2, 1, 60, 7, 1}};
  for (const auto& c : series) {
    stock.prop.chartKind = c.chart;
    stock.prop.periodKind = c.periodKind;
    stock.prop.period = c.period;
    // The outputs are not reset between cases, so each expected pair differs from the one before
    // it; {0, 1, 300} must give 2 and 5 as in the static form.
    object.GetDataCompressAndBarInterval(compression, interval);
    EXPECT_EQ(compression, c.compression) << c.chart << "/" << c.periodKind;
    EXPECT_EQ(interval, c.interval) << c.chart << "/" << c.periodKind;
  }
}

}  // namespace
}  // namespace enginetest
