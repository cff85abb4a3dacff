#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "formulaui/manager.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/testing/faults.h"

namespace formulafile_tests {

using Bytes = std::vector<BYTE>;

void FixedClock(SYSTEMTIME* t) { *t = SYSTEMTIME{2026, 12, 3, 16, 10, 0, 0, 0}; }

struct ClockFixture : ::testing::Test {
  void SetUp() override { SetFormulaKeyClock(FixedClock); }
  void TearDown() override { SetFormulaKeyClock(nullptr); }
};

// ---- Descriptors -------------------------------------------------------------------------------

CString Scrambled(const char* plain) {
  CString text(plain);
  CZMC builtIn;
  builtIn.SetKey(nullptr, 1, 0);
  builtIn.Scramble(reinterpret_cast<BYTE*>(text.GetBuffer()), text.GetLength(), 1);
  text.ReleaseBuffer(int(std::strlen(plain)));
  return text;
}

std::string Plain(const CString& scrambled) {
  CString text = scrambled;
  CZMC builtIn;
  builtIn.SetKey(nullptr, 1, 0);
  const int n = text.GetLength();
  builtIn.Scramble(reinterpret_cast<BYTE*>(text.GetBuffer()), n, 0);
  text.ReleaseBuffer(n);
  return text.GetString();
}

CPtrArray* Inputs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  auto* list = new CPtrArray;
  for (auto [name, value] : pairs) list->Add(new FormulaInput{name, value});
  return list;
}

CPtrArray* Plots(std::initializer_list<const char*> names) {
  auto* list = new CPtrArray;
  int i = 0;
  for (const char* name : names) {
    auto* plot = new FormulaPlotProperty;
    plot->name = name;
    plot->value1 = i;
    plot->value2 = 2;
    plot->color = RGB(10 * i, 200, 3);
    plot->style = 1 + i;
    plot->value5 = 7;
    plot->value6 = 1.5f + float(i);
    plot->value7 = 1;
    plot->value8 = i % 2;
    list->Add(plot);
    ++i;
  }
  return list;
}

void Common(FormulaHeader& h, FormulaSecurity& s, int typeCode) {
  h.verified = 1;
  h.typeCode = typeCode;
  h.dialect = 'Q';
  h.returnType = typeCode == 4 ? 'N' : 'V';
  h.text2 = "sample formula";
  s.text1 = "t1";
  s.text4 = "t4";
}

void SignalLook(FormulaSignalProperty (&p)[4], FormulaSignalShow& show, FormulaSignalPyramiding& pyr) {
  for (int i = 0; i < 4; ++i) p[i] = {i, RGB(223, 2, 2 * i), 2 + i};
  show = {1, 0, 1, 1, 3, 1, RGB(223, 2, 2), RGB(0, 0, 206)};
  pyr = {1, 5, 300};
}

// A descriptor of each sample: the seven kinds, a password-protected indicator ("locked")
// and a signal stored as compiled code ("compiled").
_FORMULA_BASICINFO* Sample(const std::string& which) {
  auto* info = new _FORMULA_BASICINFO;
  info->name = which.c_str();
  if (which == "indicator" || which == "locked") {
    auto* b = new INDICATOR;
    Common(b->header, b->security, 1);
    b->plots = Plots({"Fast", "Slow"});
    b->fillStyles = new CPtrArray;
    b->fillStyles->Add(new FormulaFillStyle{"Fast", 1, "Slow", RGB(0, 255, 0), 2, ""});
    b->inputs = Inputs({{"Fast", "5"}, {"Slow", "20"}});
    b->scale = {2, -1.5, 101.25, 2, 0, 3};
    b->body.text = Scrambled("Plot1(Average(Close, Fast), \"Fast\");\r\nPlot2(Average(Close, Slow), \"Slow\");");
    if (which == "locked") {
      b->security.flags = FORMULA_SECURITY_PASSWORD;
      b->security.password = "author";
      info->password = "typed-pw";
      info->securityFlags = FORMULA_SECURITY_PASSWORD;
    }
    info->kind = KIND_INDICATOR;
    info->data = b;
  } else if (which == "function") {
    auto* b = new FUNCTION;
    Common(b->header, b->security, 4);
    b->text1 = "f1";
    for (int i = 0; i < 9; ++i) b->numbers[i] = i + 1;
    b->text2 = "f2";
    b->body.text = "MyAverage = (Close + Close[1]) / 2;";
    info->kind = KIND_FUNCTION;
    info->data = b;
  } else if (which == "signal" || which == "compiled") {
    auto* b = new SIGNAL;
    Common(b->header, b->security, 2);
    b->inputs = Inputs({{"Len", "10"}, {"Band", "1.5"}});
    SignalLook(b->properties, b->show, b->pyramiding);
    const int32_t kinds[4] = {1, 0, 1, 1};
    std::memcpy(b->orderKinds, kinds, sizeof(kinds));
    b->optimizeKind = {1, 9};
    if (which == "compiled") {
      b->security.flags = FORMULA_SECURITY_CODE;
      info->securityFlags = FORMULA_SECURITY_CODE;
      b->body.codeLength = 20;
      b->body.code = new BYTE[21];
      for (int i = 0; i < 21; ++i) b->body.code[i] = BYTE(i < 20 ? 0xA0 + i : 0);
    } else {
      b->body.text = Scrambled("If CrossUp(Close, Average(Close, Len)) Then Buy();");
    }
    info->kind = KIND_SIGNAL;
    info->data = b;
  } else if (which == "search") {
    auto* b = new SEARCH;
    Common(b->header, b->security, 3);
    b->header.description = "Candles\\Hammer";
    b->inputs = Inputs({{"Days", "3"}});
    b->minimumBar = 150;
    b->body.text = "Find(Close > Close[Days]);";
    info->kind = KIND_SEARCH;
    info->data = b;
  } else if (which == "strategy") {
    auto* b = new STRATEGY;
    Common(b->header, b->security, 5);
    b->inputs = Inputs({{"Len", "10"}, {"Stop", "2.5"}, {"Name", "x"}});
    SignalLook(b->properties, b->show, b->pyramiding);
    b->signals = new CPtrArray;
    b->signals->Add(new SignalNameInStrategy{"CrossSignal", "CrossSignal_1", {1, 0, 1, 0}});
    b->signals->Add(new SignalNameInStrategy{"ExitSignal", "ExitSignal_2", {0, 1, 0, 1}});
    info->kind = KIND_STRATEGY;
    info->data = b;
  } else {
    auto* b = new SHOWME;
    const bool paint = which == "paintbar";
    Common(b->header, b->security, paint ? 7 : 6);
    b->plots = Plots(paint ? std::initializer_list<const char*>{"High", "Low"} : std::initializer_list<const char*>{"Mark"});
    b->inputs = paint ? new CPtrArray : Inputs({{"Gap", "0.5"}});
    b->scale = {3, 0, 0, 0, 1, 2};
    b->body.text = Scrambled(paint ? "PlotPaintBar(High, Low);" : "If Close > Open Then Plot1(High);");
    info->kind = paint ? KIND_PAINTBAR : KIND_SHOWME;
    info->data = b;
  }
  return info;
}

struct Owned {
  explicit Owned(_FORMULA_BASICINFO* p = new _FORMULA_BASICINFO) : info(p) {}
  ~Owned() { CFormulaManager::DeleteFormulaPointer(info, TRUE); }
  _FORMULA_BASICINFO* operator->() const { return info; }
  _FORMULA_BASICINFO* info;
};

// ---- Records -----------------------------------------------------------------------------------

Bytes Written(_FORMULA_BASICINFO* info, BOOL withoutText = FALSE, int* code = nullptr, BYTE* check = nullptr) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    CQTLFile qtl;
    const int result = qtl.Serialize(ar, info, withoutText);
    if (code) *code = result;
    else EXPECT_EQ(result, 0);
    if (check) *check = qtl.check;
    EXPECT_TRUE(qtl.keyText.IsEmpty());
    ar.Close();
  }
  Bytes out(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  if (!out.empty()) file.Read(out.data(), UINT(out.size()));
  return out;
}

int Read(Bytes bytes, _FORMULA_BASICINFO* info, BOOL withoutText = FALSE) {
  CMemFile file(bytes.empty() ? nullptr : bytes.data(), UINT(bytes.size()));
  CArchive ar(&file, CArchive::load);
  CQTLFile qtl;
  const int result = qtl.Serialize(ar, info, withoutText);
  EXPECT_TRUE(qtl.keyText.IsEmpty());
  return result;
}

// A descriptor of a kind ready to read, with the password typed for it.
_FORMULA_BASICINFO* Empty(int kind, const char* password = "") {
  auto* info = new _FORMULA_BASICINFO;
  info->kind = kind;
  info->password = password;
  return info;
}

// A record assembled item by item with the sealed-item writer: the common part of the given
// layout and the kind part the caller writes; mark 200 gets a key text and a check byte.
Bytes OlderRecord(BYTE mark, BYTE version, BYTE counted, int typeCode,
                  const std::function<void(SealedItems&)>& kindPart, const char* storedPassword = "") {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    SealedItems s(ar);
    const BYTE raw[4] = {mark, version, counted, 1};
    for (BYTE b : raw) s.WriteRaw(b);
    s.WriteValue(raw, 4);
    if (mark == 200) {
      s.WriteText("2026121610000");
      s.UseKeyText("2026121610000");
    }
    s.WriteNumber(0);
    s.WriteNumber(typeCode);
    if (version >= 4) {
      s.WriteLetter('Q');
      s.WriteLetter('S');
      s.WriteText("kept");
    }
    s.WriteText("");
    s.WriteText("");
    s.WriteNumber(0);
    s.WriteText("");
    s.WriteText(storedPassword);
    s.WriteText("");
    s.WriteText("");
    if (mark == 100) s.UseKeyText(storedPassword);
    kindPart(s);
    if (mark == 200) s.WriteCheckByte();
    ar.Close();
  }
  Bytes out(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  file.Read(out.data(), UINT(out.size()));
  return out;
}

void WritePairs(SealedItems& s, int n, bool counted) {
  if (counted) s.WriteNumber(n);
  for (int i = 0; i < n; ++i) {
    s.WriteText(i == 0 ? "Len" : "");
    s.WriteText(i == 0 ? "12" : "");
  }
}

// A plot of six numbers (version 6 or older).
void WriteOldPlot(SealedItems& s, const char* name, int32_t colour) {
  s.WriteText(name);
  s.WriteNumber(1);
  s.WriteNumber(2);
  s.WriteNumber(colour);
  s.WriteNumber(3);
  s.WriteNumber(4);
  const float f = 0.25f;
  s.WriteValue(&f, 4);
}

void WriteScale(SealedItems& s, bool pointPlace) {
  s.WriteNumber(2);
  s.WriteReal(1.0);
  s.WriteReal(9.0);
  s.WriteNumber(0);
  s.WriteNumber(0);
  if (pointPlace) s.WriteNumber(4);
}

const FormulaPlotProperty* PlotAt(const CPtrArray* list, int i) {
  return static_cast<const FormulaPlotProperty*>(list->GetAt(i));
}

// ---- Fixtures ----------------------------------------------------------------------------------

struct FixtureCase {
  const char* sample;
  const char* file;
};
const FixtureCase kFixtures[] = {
    {"indicator", "indicator.qin"}, {"function", "function.qfu"},   {"signal", "signal.qsg"},
    {"search", "search.qsr"},       {"strategy", "strategy.qst"},   {"showme", "showme.qsm"},
    {"paintbar", "paintbar.qpb"},   {"locked", "locked.qin"},       {"compiled", "compiled.qsg"},
};

std::string FixturePath(const char* name) { return std::string(TEST_SOURCE_DIR) + "/tests/fixtures/" + name; }

Bytes FixtureBytes(const char* name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The password typed when a fixture is read.
const char* TypedPassword(const std::string& sample) { return sample == "locked" ? "typed-pw" : ""; }

// Written under the delivered cipher constants and the key text "202612161000", each sample
// gives the bytes of its fixture (FORMULAUI_WRITE_FIXTURES=1 writes them afresh); what reads
// back is written again to the same bytes.
TEST_F(ClockFixture, FixturesOfEveryKindAreWrittenAndReadBackExactly) {
  const bool refresh = std::getenv("FORMULAUI_WRITE_FIXTURES") != nullptr;
  for (const FixtureCase& c : kFixtures) {
    SCOPED_TRACE(c.file);
    Owned sample(Sample(c.sample));
    const Bytes written = Written(sample.info);
    if (refresh) {
      std::filesystem::create_directories(FixturePath(""));
      std::ofstream(FixturePath(c.file), std::ios::binary).write(reinterpret_cast<const char*>(written.data()),
                                                                 std::streamsize(written.size()));
    }
    EXPECT_EQ(written, FixtureBytes(c.file));
    Owned back(Empty(sample->kind, TypedPassword(c.sample)));
    ASSERT_EQ(Read(written, back.info), 0);
    ASSERT_NE(back->data, nullptr);
    back->password = TypedPassword(c.sample);
    EXPECT_EQ(Written(back.info), written);
    const FormulaHeader* h = CFormulaManager::GetFormulaHeader(back.info);
    EXPECT_EQ(h->mark, 200);
    EXPECT_EQ(h->version, 8);
    EXPECT_EQ(h->countedLists, 1);
    EXPECT_EQ(h->verified, 1);
    EXPECT_EQ(h->text2, "sample formula");
    EXPECT_EQ(CFormulaManager::GetFormulaSecurity(back.info)->text4, "t4");
    EXPECT_EQ(back->securityFlags, CFormulaManager::GetFormulaSecurity(sample.info)->flags);
  }
}

TEST_F(ClockFixture, FieldsOfEachKindReadBack) {
  {
    Owned back(Empty(KIND_INDICATOR));
    ASSERT_EQ(Read(FixtureBytes("indicator.qin"), back.info), 0);
    const auto* b = static_cast<INDICATOR*>(back->data);
    ASSERT_EQ(b->plots->GetSize(), 2);
    const FormulaPlotProperty* slow = PlotAt(b->plots, 1);
    EXPECT_EQ(slow->name, "Slow");
    EXPECT_EQ(slow->color, RGB(10, 200, 3));
    EXPECT_EQ(slow->style, 2);
    EXPECT_EQ(slow->value6, 2.5f);
    EXPECT_EQ(slow->value8, 1);
    ASSERT_EQ(b->fillStyles->GetSize(), 1);
    const auto* fill = static_cast<const FormulaFillStyle*>(b->fillStyles->GetAt(0));
    EXPECT_EQ(fill->text2, "Slow");
    EXPECT_EQ(fill->number2, RGB(0, 255, 0));
    EXPECT_EQ(fill->number3, 2);
    ASSERT_EQ(b->inputs->GetSize(), 2);
    EXPECT_EQ(static_cast<const FormulaInput*>(b->inputs->GetAt(1))->value, "20");
    EXPECT_EQ(b->scale.scaleMode, 2);
    EXPECT_EQ(b->scale.scaleValue1, -1.5);
    EXPECT_EQ(b->scale.scaleValue2, 101.25);
    EXPECT_EQ(b->scale.pointPlace, 3);
    // The descriptor holds the text scrambled; the file holds it plain under the key.
    EXPECT_EQ(Plain(b->body.text), "Plot1(Average(Close, Fast), \"Fast\");\r\nPlot2(Average(Close, Slow), \"Slow\");");
  }
  {
    Owned back(Empty(KIND_FUNCTION));
    ASSERT_EQ(Read(FixtureBytes("function.qfu"), back.info), 0);
    const auto* b = static_cast<FUNCTION*>(back->data);
    EXPECT_EQ(b->header.returnType, 'N');
    EXPECT_EQ(b->numbers[8], 9);
    EXPECT_EQ(b->text2, "f2");
    EXPECT_EQ(b->body.text, "MyAverage = (Close + Close[1]) / 2;");  // plain
    // The runtime's user-function reader reads the same record.
    Bytes bytes = FixtureBytes("function.qfu");
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    FUNCTION runtime;
    ASSERT_EQ(ReadUserFunctionRecord(ar, runtime, TRUE), 0);
    EXPECT_EQ(runtime.body.text, b->body.text);
  }
  {
    Owned back(Empty(KIND_SIGNAL));
    ASSERT_EQ(Read(FixtureBytes("signal.qsg"), back.info), 0);
    const auto* b = static_cast<SIGNAL*>(back->data);
    EXPECT_EQ(b->show.option2, 0);
    EXPECT_EQ(b->show.linkLineType, 3);
    EXPECT_EQ(b->show.linkLossColor, RGB(0, 0, 206));
    EXPECT_EQ(b->pyramiding.openContracts, 300);
    EXPECT_EQ(b->orderKinds[3], 1);
    EXPECT_EQ(b->properties[3].color, RGB(223, 2, 6));
    EXPECT_EQ(b->properties[3].size, 5);
    EXPECT_EQ(Plain(b->body.text), "If CrossUp(Close, Average(Close, Len)) Then Buy();");
  }
  {
    Owned back(Empty(KIND_SEARCH));
    ASSERT_EQ(Read(FixtureBytes("search.qsr"), back.info), 0);
    const auto* b = static_cast<SEARCH*>(back->data);
    EXPECT_EQ(b->header.description, "Candles\\Hammer");
    EXPECT_EQ(b->minimumBar, 150);
    EXPECT_EQ(b->body.text, "Find(Close > Close[Days]);");
  }
  {
    Owned back(Empty(KIND_STRATEGY));
    ASSERT_EQ(Read(FixtureBytes("strategy.qst"), back.info), 0);
    const auto* b = static_cast<STRATEGY*>(back->data);
    ASSERT_EQ(b->signals->GetSize(), 2);
    const auto* exit = static_cast<const SignalNameInStrategy*>(b->signals->GetAt(1));
    EXPECT_EQ(exit->convertedName, "ExitSignal_2");
    EXPECT_EQ(exit->orderKinds[1], 1);
    EXPECT_EQ(exit->orderKinds[2], 0);
    EXPECT_EQ(b->show.linkProfitColor, RGB(223, 2, 2));
    EXPECT_TRUE(b->body.text.IsEmpty());
    EXPECT_EQ(b->internalInputs, nullptr);
  }
  for (const char* file : {"showme.qsm", "paintbar.qpb"}) {
    const bool paint = std::string(file) == "paintbar.qpb";
    Owned back(Empty(paint ? KIND_PAINTBAR : KIND_SHOWME));
    ASSERT_EQ(Read(FixtureBytes(file), back.info), 0);
    const auto* b = static_cast<SHOWME*>(back->data);
    EXPECT_EQ(b->plots->GetSize(), paint ? 2 : 1);
    EXPECT_EQ(b->inputs->GetSize(), paint ? 0 : 1);
    EXPECT_EQ(b->scale.scaleMode, 3);
    EXPECT_EQ(b->scale.option2, 1);
    EXPECT_EQ(Plain(b->body.text), paint ? "PlotPaintBar(High, Low);" : "If Close > Open Then Plot1(High);");
  }
  {
    Owned back(Empty(KIND_SIGNAL));
    ASSERT_EQ(Read(FixtureBytes("compiled.qsg"), back.info), 0);
    const auto* b = static_cast<SIGNAL*>(back->data);
    ASSERT_EQ(b->body.codeLength, 20);
    EXPECT_EQ(b->body.code[19], 0xA0 + 19);
    EXPECT_EQ(b->body.code[20], 0);  // a zero byte after the code
    EXPECT_TRUE(b->body.text.IsEmpty());
    EXPECT_EQ(CFormulaManager::IsExistFomulaBody(back.info), 1);
  }
}

// After every signal or strategy read the optimisation settings are {0, 4} and the list has
// one entry per input, whatever was set before saving.
TEST_F(ClockFixture, SignalsAndStrategiesRebuildTheirOptimisation) {
  for (const char* file : {"signal.qsg", "strategy.qst"}) {
    SCOPED_TRACE(file);
    Owned back(Empty(std::string(file) == "signal.qsg" ? KIND_SIGNAL : KIND_STRATEGY));
    ASSERT_EQ(Read(FixtureBytes(file), back.info), 0);
    const OptimizeKind* kind = CFormulaManager::GetOptimizeKind(back.info);
    EXPECT_EQ(kind->method, 0);
    EXPECT_EQ(kind->value, 4);
    const CPtrArray* inputs = CFormulaManager::GetFormulaInputs(back.info);
    const CPtrArray* optimise = CFormulaManager::GetOptimizeInputs(back.info);
    ASSERT_EQ(optimise->GetSize(), inputs->GetSize());
    const auto* second = static_cast<const OptimizeInput*>(optimise->GetAt(1));
    EXPECT_EQ(second->name, static_cast<const FormulaInput*>(inputs->GetAt(1))->name);
    EXPECT_EQ(second->use, 0);
    EXPECT_EQ(second->value, std::atof(static_cast<const FormulaInput*>(inputs->GetAt(1))->value));
    EXPECT_EQ(second->end, second->value);
    EXPECT_EQ(second->start, 1.0);
    EXPECT_EQ(second->step, 1.0);
  }
}

TEST_F(ClockFixture, ItemSizesAndTheCheckByte) {
  // An input pair of two empty texts costs 4 + 4 bytes and leaves the check byte as the
  // count's change alone leaves it; a value of two bytes costs 4 + 16.
  auto signalWith = [](CPtrArray* inputs) {
    _FORMULA_BASICINFO* info = Sample("signal");
    auto* b = static_cast<SIGNAL*>(info->data);
    for (INT_PTR i = 0; i < b->inputs->GetSize(); ++i) delete static_cast<FormulaInput*>(b->inputs->GetAt(i));
    delete b->inputs;
    b->inputs = inputs;
    return info;
  };
  BYTE none = 0, empty = 0, valued = 0;
  Owned a(signalWith(Inputs({}))), b(signalWith(Inputs({{"", ""}}))), c(signalWith(Inputs({{"", "12"}})));
  const Bytes ra = Written(a.info, FALSE, nullptr, &none);
  const Bytes rb = Written(b.info, FALSE, nullptr, &empty);
  const Bytes rc = Written(c.info, FALSE, nullptr, &valued);
  EXPECT_EQ(rb.size(), ra.size() + 8);
  EXPECT_EQ(rc.size(), rb.size() + 16);
  EXPECT_EQ(none ^ empty, 1);                     // count 0 -> 1
  EXPECT_EQ(empty ^ valued, 2 ^ '1' ^ '2');       // the plain length's bytes and the value's
  EXPECT_EQ(ra.back(), none);                     // the record ends with the check byte
  // A plot of eight empty-named numbers costs 4 + 8 x (4 + 16); a strategy's signal entry of
  // two empty texts and its 16-byte group 4 + 4 + (4 + 32), the group folding its length.
  Owned one(Sample("showme")), two(Sample("showme"));
  static_cast<SHOWME*>(two->data)->plots->Add(new FormulaPlotProperty);
  EXPECT_EQ(Written(two.info).size(), Written(one.info).size() + 4 + 8 * 20);
  Owned strategy(Sample("strategy")), longer(Sample("strategy"));
  static_cast<STRATEGY*>(longer->data)->signals->Add(new SignalNameInStrategy);
  BYTE shorterCheck = 0, longerCheck = 0;
  const size_t shorter = Written(strategy.info, FALSE, nullptr, &shorterCheck).size();
  EXPECT_EQ(Written(longer.info, FALSE, nullptr, &longerCheck).size(), shorter + 4 + 4 + 36);
  EXPECT_EQ(shorterCheck ^ longerCheck, (2 ^ 3) ^ 16);  // the count 2 -> 3 and the group's length
  // The text item: its length word and whole blocks with a full padding block at 16 bytes.
  Owned noText(Sample("signal"));
  const size_t text = std::strlen("If CrossUp(Close, Average(Close, Len)) Then Buy();");
  EXPECT_EQ(Written(noText.info).size() - Written(noText.info, TRUE).size(), 4 + 16 * (text / 16 + 1));
}

// ---- Older layouts -----------------------------------------------------------------------------

TEST(FormulaFileLayouts, VersionOneColoursComeFromThePalette) {
  const Bytes indicator = OlderRecord(200, 1, 1, 1, [](SealedItems& s) {
    for (int i = 0; i < 15; ++i) WriteOldPlot(s, i == 0 ? "A" : i == 1 ? "B" : i == 2 ? "C" : "", i == 0 ? 4 : i == 1 ? 9 : 20);
    s.WriteNumber(1);  // fill styles
    s.WriteText("A");
    s.WriteNumber(0);
    s.WriteText("B");
    s.WriteNumber(12);
    s.WriteNumber(1);
    s.WriteText("");
    WritePairs(s, 1, true);
    WriteScale(s, false);
    s.WriteText("Plot1(C);");
  });
  Owned ind(Empty(KIND_INDICATOR));
  ASSERT_EQ(Read(indicator, ind.info), 0);
  const auto* b = static_cast<INDICATOR*>(ind->data);
  ASSERT_EQ(b->plots->GetSize(), 3);
  EXPECT_EQ(PlotAt(b->plots, 0)->color, RGB(255, 0, 0));
  EXPECT_EQ(PlotAt(b->plots, 1)->color, RGB(0, 0, 128));
  EXPECT_EQ(PlotAt(b->plots, 2)->color, RGB(0, 0, 0));
  EXPECT_EQ(static_cast<const FormulaFillStyle*>(b->fillStyles->GetAt(0))->number2, RGB(128, 0, 0));
  EXPECT_EQ(b->scale.pointPlace, 2);
  EXPECT_EQ(Plain(b->body.text), "Plot1(C);");

  const Bytes signal = OlderRecord(200, 1, 1, 2, [](SealedItems& s) {
    WritePairs(s, 1, true);
    s.WriteNumber(1);
    s.WriteNumber(1);
    s.WriteNumber(0);
    const int32_t colours[4] = {2, 0, 15, 16};
    for (int32_t colour : colours) {
      s.WriteNumber(1);
      s.WriteNumber(colour);
      s.WriteNumber(3);
    }
    s.WriteText("Buy();");
  });
  Owned sig(Empty(KIND_SIGNAL));
  ASSERT_EQ(Read(signal, sig.info), 0);
  const auto* g = static_cast<SIGNAL*>(sig->data);
  EXPECT_EQ(g->properties[0].color, RGB(0, 255, 0));
  EXPECT_EQ(g->properties[1].color, RGB(0, 0, 0));
  EXPECT_EQ(g->properties[2].color, RGB(128, 128, 128));
  EXPECT_EQ(g->properties[3].color, RGB(0, 0, 0));
  // Version 1 has neither the pyramiding nor the order-kind groups.
  EXPECT_EQ(g->pyramiding.pyramiding, 0);
  EXPECT_EQ(g->pyramiding.openEntries, 20);
  EXPECT_EQ(g->pyramiding.openContracts, 100000);
  EXPECT_EQ(g->orderKinds[0], 0);
}

TEST_F(ClockFixture, VersionThreeHasNoDialectReturnTypeOrDescription) {
  const Bytes function = OlderRecord(200, 3, 1, 4, [](SealedItems& s) {
    s.WriteText("f1");
    for (int i = 0; i < 9; ++i) s.WriteNumber(i);
    s.WriteText("");
    s.WriteText("F = 1;");
  });
  Owned fn(Empty(KIND_FUNCTION));
  ASSERT_EQ(Read(function, fn.info), 0);
  const FormulaHeader* fh = CFormulaManager::GetFormulaHeader(fn.info);
  EXPECT_EQ(fh->dialect, 'Q');
  EXPECT_EQ(fh->returnType, 'N');
  EXPECT_TRUE(fh->description.IsEmpty());

  const Bytes search = OlderRecord(200, 3, 1, 3, [](SealedItems& s) {
    WritePairs(s, 1, true);
    s.WriteNumber(40);
    s.WriteText("Find(1);");
  });
  Owned sr(Empty(KIND_SEARCH));
  ASSERT_EQ(Read(search, sr.info), 0);
  FormulaHeader* sh = CFormulaManager::GetFormulaHeader(sr.info);
  EXPECT_EQ(sh->dialect, 'Q');
  EXPECT_EQ(sh->returnType, 'V');
  EXPECT_TRUE(sh->description.IsEmpty());
  EXPECT_EQ(static_cast<SEARCH*>(sr->data)->minimumBar, 40);
  // Saving it writes version 8 with every field, and the block now says 200, 8, 1.
  const Bytes saved = Written(sr.info);
  EXPECT_EQ(sh->mark, 200);
  EXPECT_EQ(sh->version, 8);
  EXPECT_EQ(sh->countedLists, 1);
  Owned again(Empty(KIND_SEARCH));
  ASSERT_EQ(Read(saved, again.info), 0);
  EXPECT_EQ(CFormulaManager::GetFormulaHeader(again.info)->returnType, 'V');
  EXPECT_EQ(static_cast<SEARCH*>(again->data)->body.text, "Find(1);");
}

TEST(FormulaFileLayouts, PlotListsOfVersionsFiveAndSix) {
  // Version 5: fifteen plots without a count; the three named ones are kept.
  const Bytes five = OlderRecord(200, 5, 1, 6, [](SealedItems& s) {
    for (int i = 0; i < 15; ++i) WriteOldPlot(s, i == 2 ? "P3" : i == 7 ? "P8" : i == 14 ? "P15" : "", i);
    WritePairs(s, 0, true);
    WriteScale(s, true);
    s.WriteText("Plot1(H);");
  });
  Owned showme(Empty(KIND_SHOWME));
  ASSERT_EQ(Read(five, showme.info), 0);
  const auto* b = static_cast<SHOWME*>(showme->data);
  ASSERT_EQ(b->plots->GetSize(), 3);
  EXPECT_EQ(PlotAt(b->plots, 1)->name, "P8");
  EXPECT_EQ(PlotAt(b->plots, 1)->color, 7u);  // no palette step for ShowMe
  EXPECT_EQ(PlotAt(b->plots, 2)->value7, 1);
  EXPECT_EQ(b->scale.pointPlace, 4);

  // Version 6: counted plots of six numbers; value7 1 and value8 0.
  const Bytes six = OlderRecord(200, 6, 1, 1, [](SealedItems& s) {
    s.WriteNumber(2);
    WriteOldPlot(s, "A", 4);
    WriteOldPlot(s, "", 5);
    s.WriteNumber(0);
    WritePairs(s, 1, true);
    WriteScale(s, true);
    s.WriteText("Plot1(A);");
  });
  Owned ind(Empty(KIND_INDICATOR));
  ASSERT_EQ(Read(six, ind.info), 0);
  const auto* i = static_cast<INDICATOR*>(ind->data);
  ASSERT_EQ(i->plots->GetSize(), 2);  // a counted list keeps unnamed plots
  for (int n = 0; n < 2; ++n) {
    EXPECT_EQ(PlotAt(i->plots, n)->value7, 1);
    EXPECT_EQ(PlotAt(i->plots, n)->value8, 0);
  }
  EXPECT_EQ(PlotAt(i->plots, 0)->color, 4u);
  EXPECT_EQ(PlotAt(i->plots, 0)->value6, 0.25f);
}

TEST(FormulaFileLayouts, OlderSignalsAndStrategies) {
  // Version 7: no link fields.
  const Bytes seven = OlderRecord(200, 7, 1, 2, [](SealedItems& s) {
    WritePairs(s, 2, true);
    for (int i = 0; i < 3; ++i) s.WriteNumber(1);
    const int32_t pyramiding[3] = {2, 7, 70};
    s.WriteValue(pyramiding, 12);
    const int32_t kinds[4] = {1, 1, 0, 0};
    s.WriteValue(kinds, 16);
    for (int i = 0; i < 12; ++i) s.WriteNumber(i);
    s.WriteText("Buy();");
  });
  Owned sig(Empty(KIND_SIGNAL));
  ASSERT_EQ(Read(seven, sig.info), 0);
  const FormulaSignalShow* show = CFormulaManager::GetSignalShow(sig.info);
  EXPECT_EQ(show->linkSignal, 0);
  EXPECT_EQ(show->linkLineType, 2);
  EXPECT_EQ(show->linkLineThick, 0);
  EXPECT_EQ(show->linkProfitColor, RGB(255, 0, 0));
  EXPECT_EQ(show->linkLossColor, RGB(0, 0, 255));
  EXPECT_EQ(CFormulaManager::GetSignalPyramiding(sig.info)->openContracts, 70);
  EXPECT_EQ(CFormulaManager::GetOptimizeInputs(sig.info)->GetSize(), 2);

  // Lists without counts: exactly ten input pairs, and the signal's options 1, 1, 0.
  const Bytes uncounted = OlderRecord(200, 4, 0, 2, [](SealedItems& s) {
    WritePairs(s, 10, false);
    for (int i = 0; i < 12; ++i) s.WriteNumber(i);
    s.WriteText("Sell();");
  });
  Owned old(Empty(KIND_SIGNAL));
  ASSERT_EQ(Read(uncounted, old.info), 0);
  const auto* o = static_cast<SIGNAL*>(old->data);
  ASSERT_EQ(o->inputs->GetSize(), 10);
  EXPECT_EQ(static_cast<const FormulaInput*>(o->inputs->GetAt(0))->value, "12");
  EXPECT_EQ(o->show.option1, 1);
  EXPECT_EQ(o->show.option2, 1);
  EXPECT_EQ(o->show.option3, 0);
  EXPECT_EQ(o->pyramiding.openEntries, 20);
  EXPECT_EQ(o->properties[3].size, 11);
  EXPECT_EQ(CFormulaManager::GetOptimizeInputs(old.info)->GetSize(), 10);
  EXPECT_EQ(CFormulaManager::GetOptimizeKind(old.info)->value, 4);

  // A strategy of version 7: links from the defaults, its input list always counted.
  const Bytes strategy = OlderRecord(200, 7, 0, 5, [](SealedItems& s) {
    WritePairs(s, 1, true);
    for (int i = 0; i < 3; ++i) s.WriteNumber(0);
    const int32_t pyramiding[3] = {0, 1, 2};
    s.WriteValue(pyramiding, 12);
    for (int i = 0; i < 12; ++i) s.WriteNumber(1);
    s.WriteNumber(1);
    s.WriteText("S1");
    s.WriteText("S1_1");
    const int32_t kinds[4] = {0, 0, 1, 1};
    s.WriteValue(kinds, 16);
  });
  Owned st(Empty(KIND_STRATEGY));
  ASSERT_EQ(Read(strategy, st.info), 0);
  EXPECT_EQ(CFormulaManager::GetSignalShow(st.info)->linkLossColor, RGB(0, 0, 255));
  EXPECT_EQ(CFormulaManager::GetFormulaInputs(st.info)->GetSize(), 1);
  EXPECT_EQ(CFormulaManager::GetOptimizeInputs(st.info)->GetSize(), 1);
  EXPECT_EQ(static_cast<const OptimizeInput*>(CFormulaManager::GetOptimizeInputs(st.info)->GetAt(0))->value, 12.0);
}

// Mark 100: no key text and no check byte; after the protection part the rest lies under
// the key of the stored password item.
TEST(FormulaFileLayouts, MarkHundredFiles) {
  CString stored("auth1");
  CZMC builtIn;
  builtIn.SetKey(nullptr, 1, 0);
  builtIn.Scramble(reinterpret_cast<BYTE*>(stored.GetBuffer()), 5, 0);
  stored.ReleaseBuffer(5);
  const Bytes record = OlderRecord(100, 8, 1, 3, [](SealedItems& s) {
    WritePairs(s, 1, true);
    s.WriteNumber(77);
    s.WriteText("Find(2);");
  }, stored);
  Owned sr(Empty(KIND_SEARCH));
  ASSERT_EQ(Read(record, sr.info), 0);
  EXPECT_EQ(CFormulaManager::GetFormulaHeader(sr.info)->mark, 100);
  EXPECT_EQ(CFormulaManager::GetFormulaSecurity(sr.info)->password, "auth1");
  EXPECT_EQ(static_cast<SEARCH*>(sr->data)->minimumBar, 77);
  EXPECT_EQ(static_cast<SEARCH*>(sr->data)->body.text, "Find(2);");
}

// ---- Passwords and the without-text form -------------------------------------------------------

TEST_F(ClockFixture, APasswordProtectedTextNeedsThePassword) {
  const Bytes locked = FixtureBytes("locked.qin");
  // Neither the plain text nor the author's password lies in the file.
  const std::string raw(locked.begin(), locked.end());
  EXPECT_EQ(raw.find("Average"), std::string::npos);
  EXPECT_EQ(raw.find("author"), std::string::npos);
  for (const char* wrong : {"", "typed-pX", "wrong"}) {
    Owned back(Empty(KIND_INDICATOR, wrong));
    EXPECT_EQ(Read(locked, back.info), kFormulaFileBadValue) << wrong;
    EXPECT_EQ(back->data, nullptr);
  }
  // Without the text the rest of the record reads under no password.
  Owned sample(Sample("locked"));
  Owned bare(Empty(KIND_INDICATOR));
  ASSERT_EQ(Read(Written(sample.info, TRUE), bare.info, TRUE), 0);
  EXPECT_TRUE(static_cast<INDICATOR*>(bare->data)->body.text.IsEmpty());
  EXPECT_EQ(bare->securityFlags, FORMULA_SECURITY_PASSWORD);
  // A user function keeps its text in the without-text form.
  Owned function(Sample("function"));
  Owned fn(Empty(KIND_FUNCTION));
  ASSERT_EQ(Read(Written(function.info, TRUE), fn.info, TRUE), 0);
  EXPECT_EQ(static_cast<FUNCTION*>(fn->data)->body.text, "MyAverage = (Close + Close[1]) / 2;");
}

// ---- Failures ----------------------------------------------------------------------------------

TEST_F(ClockFixture, ReadCodesLeaveNoBlock) {
  const Bytes signal = FixtureBytes("signal.qsg");
  struct Case {
    const char* what;
    Bytes bytes;
    int kind;
    int code;
  };
  Bytes badMark = signal, checkByte = signal, damaged = signal;
  badMark[0] = 150;  // the raw copy; the sealed copy decides
  checkByte.back() ^= 0x40;
  damaged[damaged.size() - 20] ^= 0x01;  // inside the text's last cipher block
  const Bytes badHeader = OlderRecord(200, 9, 1, 2, [](SealedItems&) {});
  const Bytes hugeCount = OlderRecord(200, 8, 1, 2, [](SealedItems& s) { s.WriteNumber(0x7FFFFFFF); });
  const Bytes negativeCount = OlderRecord(200, 8, 1, 2, [](SealedItems& s) { s.WriteNumber(-3); });
  const Bytes strategyCount = OlderRecord(200, 8, 1, 5, [](SealedItems& s) {
    WritePairs(s, 0, true);
    for (int i = 0; i < 3; ++i) s.WriteNumber(0);
    const int32_t pyramiding[3] = {};
    s.WriteValue(pyramiding, 12);
    for (int i = 0; i < 12; ++i) s.WriteNumber(0);
    s.WriteNumber(1000);
  });
  const Case cases[] = {
      {"bad mark in the raw bytes only", badMark, KIND_SIGNAL, 0},
      {"version 9", badHeader, KIND_SIGNAL, kFormulaFileBadHeader},
      {"short", Bytes(signal.begin(), signal.begin() + 6), KIND_SIGNAL, kFormulaFileArchiveError},
      {"damaged value", damaged, KIND_SIGNAL, kFormulaFileBadValue},
      {"check byte", checkByte, KIND_SIGNAL, kFormulaFileCheckMismatch},
      {"kind 10", signal, KIND_OTHER_SIGNAL, kFormulaFileBadKind},
      {"kind -2", signal, KIND_NONE, kFormulaFileBadKind},
      {"input count beyond the file", hugeCount, KIND_SIGNAL, kFormulaFileArchiveError},
      {"negative input count", negativeCount, KIND_SIGNAL, kFormulaFileBadValue},
      {"signal count beyond the file", strategyCount, KIND_STRATEGY, kFormulaFileArchiveError},
      {"empty", Bytes(), KIND_SIGNAL, kFormulaFileArchiveError},
  };
  for (const Case& c : cases) {
    Owned back(Empty(c.kind));
    back->data = nullptr;
    EXPECT_EQ(Read(c.bytes, back.info), c.code) << c.what;
    EXPECT_EQ(back->data != nullptr, c.code == 0) << c.what;
  }
  // A read replaces the block a descriptor held, and a failed one leaves none.
  Owned held(Sample("signal"));
  EXPECT_EQ(Read(checkByte, held.info), kFormulaFileCheckMismatch);
  EXPECT_EQ(held->data, nullptr);
  // Writing needs a block of a kind 1 to 7.
  Owned none(Empty(KIND_OTHER_INDICATOR));
  int code = 0;
  Written(none.info, FALSE, &code);
  EXPECT_EQ(code, kFormulaFileBadKind);
}

// Every cut and every changed byte of every fixture reads as a code or a record; a failed
// read leaves no block. The sanitizer build runs it too.
TEST(FormulaFileCorruption, EveryCutAndChangedByteOfTheFixtures) {
  for (const FixtureCase& c : kFixtures) {
    SCOPED_TRACE(c.file);
    const Bytes record = FixtureBytes(c.file);
    ASSERT_FALSE(record.empty());
    const int kind = CFormulaManager::GetKindIndexByExtension(std::filesystem::path(c.file).extension().string().c_str());
    for (size_t cut = 0; cut < record.size(); ++cut) {
      Owned back(Empty(kind, TypedPassword(c.sample)));
      EXPECT_LT(Read(Bytes(record.begin(), record.begin() + long(cut)), back.info), 0) << cut;
      EXPECT_EQ(back->data, nullptr);
    }
    for (size_t at = 0; at < record.size(); ++at) {
      for (BYTE change : {BYTE(0x01), BYTE(0x80), BYTE(0xFF)}) {
        Bytes changed = record;
        changed[at] ^= change;
        Owned back(Empty(kind, TypedPassword(c.sample)));
        const int result = Read(changed, back.info);
        EXPECT_LE(result, 0);
        EXPECT_EQ(back->data != nullptr, result == 0);
      }
    }
  }
}

// Every fixture read with its 1st, 2nd, ... allocation failing: each run ends in an error
// with no block left, and the run that meets no failure reads the record whole.
TEST(FormulaFileCorruption, AReadAsMemoryFailsAtEachStepEndsInAnErrorAndLeavesNoBlock) {
  for (const FixtureCase& c : kFixtures) {
    SCOPED_TRACE(c.file);
    const Bytes record = FixtureBytes(c.file);
    ASSERT_FALSE(record.empty());
    const int kind = CFormulaManager::GetKindIndexByExtension(std::filesystem::path(c.file).extension().string().c_str());
    // Each run reads into a descriptor made before the hook is set.
    auto back = std::make_unique<Owned>(Empty(kind, TypedPassword(c.sample)));
    int result = 1;
    const long runs = platform::test::ForEachAllocationFailure(
        [&] {
          result = 1;
          result = Read(record, back->info);
          return result == 0;
        },
        [&](long n, bool read) {
          EXPECT_FALSE(read) << n;
          EXPECT_NE(result, 0) << "allocation " << n;
          EXPECT_EQ((*back)->data, nullptr) << "allocation " << n;
          back = std::make_unique<Owned>(Empty(kind, TypedPassword(c.sample)));
        },
        [&](bool read) {
          EXPECT_TRUE(read);
          EXPECT_NE((*back)->data, nullptr);
        });
    EXPECT_GE(runs, 2) << "the block and its text at least";
  }
}

// ---- The common-part readers -------------------------------------------------------------------

class FormulaFileReaders : public ClockFixture {
 protected:
  void SetUp() override {
    ClockFixture::SetUp();
    folder_ = std::filesystem::temp_directory_path() / ("formulaui_readers_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    ClockFixture::TearDown();
  }
  std::string Put(const char* name, const Bytes& bytes) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }
  std::filesystem::path folder_;
};

TEST_F(FormulaFileReaders, CommonDataAndTheSignalSummary) {
  _OPEN_ITEM_STRUCT item;
  item.kind = KIND_SIGNAL;
  item.path = Put("signal.qsg", FixtureBytes("signal.qsg")).c_str();
  FormulaHeader header;
  FormulaSecurity security;
  CQTLFile qtl;
  ASSERT_EQ(qtl.ReadCommonData(&item, &header, &security, 1), 0);
  EXPECT_EQ(header.typeCode, 2);
  EXPECT_EQ(header.text2, "sample formula");
  EXPECT_EQ(security.text1, "t1");
  // The flags {1, 0, 1, 1} are handed over as first, third, second, fourth.
  EXPECT_EQ(item.orderKinds[0], 1);
  EXPECT_EQ(item.orderKinds[1], 1);
  EXPECT_EQ(item.orderKinds[2], 0);
  EXPECT_EQ(item.orderKinds[3], 1);
  // Mode 0 leaves them.
  _OPEN_ITEM_STRUCT plain;
  plain.kind = KIND_SIGNAL;
  plain.path = item.path;
  ASSERT_EQ(qtl.ReadCommonData(&plain, &header, &security, 0), 0);
  EXPECT_EQ(plain.orderKinds[0], 0);

  // A file shorter than 8 bytes, or one that is missing, reads as 0 and changes nothing.
  for (const std::string& path : {Put("short.qsg", Bytes{200, 8, 1, 1, 0, 0, 0}), (folder_ / "none.qsg").string()}) {
    _OPEN_ITEM_STRUCT shortItem;
    shortItem.kind = KIND_SIGNAL;
    shortItem.path = path.c_str();
    FormulaHeader untouched;
    untouched.typeCode = 99;
    EXPECT_EQ(qtl.ReadCommonData(&shortItem, &untouched, &security, 1), 0);
    EXPECT_EQ(untouched.typeCode, 99);
  }
  // A signal file cut before the end of what the summary reads (its inputs, options and
  // order kinds) is an error wherever the cut falls, and nothing read of it is left behind
  // (seen under the sanitizers); cut after that, the summary reads whole.
  const Bytes whole = FixtureBytes("signal.qsg");
  std::vector<bool> reads;
  for (size_t n = 8; n < whole.size(); ++n) {
    _OPEN_ITEM_STRUCT cut;
    cut.kind = KIND_SIGNAL;
    const std::string path = Put("cut.qsg", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
    cut.path = path.c_str();
    FormulaHeader h;
    FormulaSecurity sec;
    reads.push_back(qtl.ReadCommonData(&cut, &h, &sec, 1) == 0);
  }
  const auto first = std::find(reads.begin(), reads.end(), true);
  ASSERT_NE(first, reads.end());
  EXPECT_GT(first - reads.begin(), 100) << "the cuts inside the summary are errors";
  EXPECT_EQ(std::find(first, reads.end(), false), reads.end()) << "every longer cut reads";
  Bytes bad = FixtureBytes("signal.qsg");
  bad[6] ^= 0x10;
  _OPEN_ITEM_STRUCT damaged;
  damaged.path = Put("bad.qsg", bad).c_str();
  EXPECT_LT(qtl.ReadCommonData(&damaged, &header, &security, 0), 0);
}

TEST_F(FormulaFileReaders, SecurityFlagsAndTheAuthorsPassword) {
  CQTLFile qtl;
  const std::string locked = Put("locked.qin", FixtureBytes("locked.qin"));
  EXPECT_EQ(qtl.ReadSecurity(locked.c_str(), ""), FORMULA_SECURITY_PASSWORD);
  EXPECT_EQ(qtl.ReadSecurity(Put("compiled.qsg", FixtureBytes("compiled.qsg")).c_str(), nullptr), FORMULA_SECURITY_CODE);
  EXPECT_EQ(qtl.ReadSecurity(locked.c_str(), "author"), 0);
  EXPECT_EQ(qtl.ReadSecurity(locked.c_str(), "other"), kFormulaFileCheckMismatch);
  EXPECT_EQ(qtl.ReadSecurity((folder_ / "missing.qin").string().c_str(), ""), 0);
  EXPECT_EQ(qtl.ReadSecurity(Put("tiny.qin", Bytes{1, 2, 3}).c_str(), ""), 0);
}

}  // namespace formulafile_tests
