// Formula storage: new formulas and their defaults, load, save and copy round trips, the
// codes, password-protected formulas with the prompt driven headless, and saves that fail.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "formulaui/dialogs.h"
#include "formulaui/manager.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/afxwin.h"
#include "platform/testing/display.h"
#include "platform/testing/file_size_limit.h"

namespace storage_tests {

using formulaui_test::DialogDriver;

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

void FixedClock(SYSTEMTIME* t) { *t = SYSTEMTIME{2026, 12, 3, 16, 10, 0, 0, 0}; }

CString Scrambled(const char* plain) {
  CString text(plain);
  CFormulaManager::SecurityTempSet(text, 1);
  return text;
}

std::string Plain(const CString& scrambled) {
  CString text(scrambled);
  CFormulaManager::SecurityTempSet(text, 0);
  return text.GetString();
}

Bytes FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool Contains(const Bytes& bytes, const char* text) {
  const std::string s(bytes.begin(), bytes.end());
  return s.find(text) != std::string::npos;
}

// The record a descriptor writes at the fixed clock.
Bytes Record(_FORMULA_BASICINFO* info) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(CFormulaManager::SerializeFormula(ar, info), 0);
    ar.Close();
  }
  Bytes out(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  if (!out.empty()) file.Read(out.data(), UINT(out.size()));
  return out;
}

struct Owned {
  explicit Owned(int kind = KIND_NONE) : info(new _FORMULA_BASICINFO) { info->kind = kind; }
  ~Owned() { CFormulaManager::DeleteFormulaPointer(info, TRUE); }
  _FORMULA_BASICINFO* operator->() const { return info; }
  _FORMULA_BASICINFO* info;
};

template <class T>
T* BlockOf(const Owned& o) {
  return static_cast<T*>(o->data);
}

// Types into the password prompt and answers it.
std::function<void(CDialog&)> TypePassword(const char* first, const char* second, int button, int* mode = nullptr,
                                           BOOL* secondEnabled = nullptr) {
  return [=](CDialog& d) {
    auto* pw = dynamic_cast<CCheckPWDlg*>(&d);
    ASSERT_NE(pw, nullptr) << "the password prompt";
    if (mode) *mode = pw->confirmMode;
    if (secondEnabled) *secondEnabled = d.GetDlgItem(IDC_FORMULA_PASSWORD_AGAIN)->IsWindowEnabled();
    d.SetDlgItemText(IDC_FORMULA_PASSWORD, first);
    d.SetDlgItemText(IDC_FORMULA_PASSWORD_AGAIN, second);
    d.SendMessage(WM_COMMAND, button, 0);
  };
}

class Storage : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFormulaKeyClock(FixedClock);
    savedFolder_ = CFormulaManager::GetExcuteDirectory();
    // A folder of this test's own, made current, with its own language setting: the tests
    // of this program run side by side in one folder.
    Scrambled("x");  // the cipher reads its settings from the program folder once
    start_ = fs::current_path();
    folder_ = start_ / ("storage_" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "TivLang");
    std::ofstream(folder_ / "TivLib.ini", std::ios::binary) << "[CUSTOM]\r\nLANGUAGE=CHINA\r\n";
    fs::current_path(folder_);
    CFormulaManager::SetExecuteDirectory(folder_.string().c_str());
  }
  void TearDown() override {
    fs::current_path(start_);
    CFormulaManager::SetExecuteDirectory(savedFolder_.c_str());
    fs::remove_all(folder_);
    SetFormulaKeyClock(nullptr);
  }
  void Defaults(const char* text) {
    std::ofstream(folder_ / "TivLang" / "FormulaDefault.ini", std::ios::binary) << text;
  }
  CString PathOf(const char* name) const { return (folder_ / name).string().c_str(); }

  CFormulaManager manager_;
  fs::path start_;
  fs::path folder_;
  std::string savedFolder_;
};

// ---- New formulas ------------------------------------------------------------------------------

TEST_F(Storage, NewFormulasOfEveryKindWithTheirHeaders) {
  const struct {
    int kind, becomes, typeCode;
  } cases[] = {{1, 1, 1}, {2, 2, 4}, {3, 3, 2}, {4, 4, 3}, {5, 5, 5}, {6, 6, 6}, {7, 7, 7},
               {8, 1, 1}, {9, 2, 4}, {10, 3, 2}, {11, 4, 3}, {12, 6, 6}, {13, 7, 7}};
  for (const auto& c : cases) {
    Owned f(c.kind);
    manager_.LoadNewFormula(f.info);
    ASSERT_EQ(f->kind, c.becomes) << c.kind;
    const FormulaHeader* h = CFormulaManager::GetFormulaHeader(f.info);
    ASSERT_NE(h, nullptr) << c.kind;
    EXPECT_EQ(h->typeCode, c.typeCode) << c.kind;
    EXPECT_EQ(h->mark | h->version << 8 | h->countedLists << 16 | h->verified << 24, 0x000108C8) << c.kind;
    EXPECT_EQ(h->dialect, 'Q');
    EXPECT_EQ(h->returnType, 'V');
    EXPECT_EQ(CFormulaManager::GetFormulaSecurity(f.info)->flags, 0);
    EXPECT_EQ(CFormulaManager::IsExistFomulaBody(f.info), 0);
  }
  Owned none(KIND_NONE);
  manager_.LoadNewFormula(none.info);
  EXPECT_EQ(none->data, nullptr);
}

TEST_F(Storage, SignalAndStrategyDefaultsWithoutAndWithTheSettingsFile) {
  Owned signal(KIND_OTHER_SIGNAL);
  manager_.LoadNewFormula(signal.info);
  const SIGNAL* s = BlockOf<SIGNAL>(signal);
  EXPECT_EQ(s->properties[0].color, 0x0202DFu);
  EXPECT_EQ(s->properties[1].color, 0xCE0000u);
  EXPECT_EQ(s->properties[2].color, 0xCE0000u);
  EXPECT_EQ(s->properties[3].color, 0x0202DFu);
  EXPECT_EQ(s->pyramiding.openEntries, 20);
  EXPECT_EQ(s->pyramiding.openContracts, 100000);
  EXPECT_EQ(s->show.option1 + s->show.option2 * 10 + s->show.option3 * 100, 11);
  EXPECT_EQ(s->show.linkSignal, 1);
  EXPECT_EQ(s->show.linkLineType, 2);
  EXPECT_EQ(s->show.linkProfitColor, 0x0202DFu);
  EXPECT_EQ(s->show.linkLossColor, 0xCE0000u);
  EXPECT_EQ(s->optimizeKind.value, 4);
  EXPECT_EQ(s->inputs, nullptr);
  EXPECT_EQ(s->optimizeInputs, nullptr);

  Defaults(
      "[Signal]\r\nBuyColor=255\r\nSellSize=3\r\nOpenEntries=5\r\nLinkProfitColor=17\r\nLinkLineType=4\r\n"
      "[Strategy]\r\nBuyColor=65280\r\nOpenContracts=7\r\nLinkProfitColor=99\r\nLinkLineType=9\r\n"
      "[Indicator]\r\nPointPlace=4\r\n[ShowMe]\r\nPointPlace=1\r\n");
  Owned signal2(KIND_SIGNAL), strategy(KIND_STRATEGY), indicator(KIND_INDICATOR), showme(KIND_SHOWME),
      paintbar(KIND_PAINTBAR);
  for (const Owned* f : {&signal2, &strategy, &indicator, &showme, &paintbar}) manager_.LoadNewFormula(f->info);
  const SIGNAL* s2 = BlockOf<SIGNAL>(signal2);
  EXPECT_EQ(s2->properties[0].color, 255u);
  EXPECT_EQ(s2->properties[2].size, 3);
  EXPECT_EQ(s2->pyramiding.openEntries, 5);
  EXPECT_EQ(s2->show.linkProfitColor, 17u);
  const STRATEGY* st = BlockOf<STRATEGY>(strategy);
  EXPECT_EQ(st->properties[0].color, 65280u) << "the strategy's own section";
  EXPECT_EQ(st->pyramiding.openContracts, 7);
  EXPECT_EQ(st->pyramiding.openEntries, 20);
  EXPECT_EQ(st->show.linkProfitColor, 17u) << "link keys come from the signal section";
  EXPECT_EQ(st->show.linkLineType, 4);
  EXPECT_EQ(st->signals, nullptr);
  EXPECT_EQ(st->internalInputs, nullptr);
  const INDICATOR* in = BlockOf<INDICATOR>(indicator);
  EXPECT_EQ(in->scale.pointPlace, 4);
  EXPECT_EQ(in->scale.scaleMode, 1);
  EXPECT_EQ(in->scale.option2, 0);
  EXPECT_EQ(BlockOf<SHOWME>(showme)->scale.pointPlace, 1);
  EXPECT_EQ(BlockOf<SHOWME>(showme)->scale.scaleMode, 3);
  EXPECT_EQ(BlockOf<SHOWME>(showme)->scale.option2, 1);
  EXPECT_EQ(BlockOf<SHOWME>(paintbar)->scale.pointPlace, 2);
}

TEST_F(Storage, PlotLineDefaultsByKindAndIndex) {
  const struct {
    int kind, index;
    COLORREF colour;
    int value2, style;
  } cases[] = {{1, 0, 0x800000, 0, 0},   {8, 4, 0x0202DF, 0, 0},   {1, 10, 0x3300FF, 0, 0},
               {1, 11, 0x777777, 0, 0},  {1, 99, 0xFF9999, 0, 0},  {1, 100, 0, 0, 0},
               {6, 0, 0xFF00FF, 4, 2},   {12, 12, 0x9900FF, 4, 2}, {6, 12, 0x9900FF, 4, 2},
               {7, 0, 0xFFFF00, 2, 0},   {13, 9, 0x008000, 2, 0},  {7, 12, 0, 2, 0}};
  for (const auto& c : cases) {
    FormulaPlotProperty plot;
    plot.name = "p";
    plot.value1 = 9;
    CFormulaManager::InitFormulaPropertys(&plot, c.kind, c.index);
    EXPECT_EQ(plot.color, c.colour) << c.kind << "/" << c.index;
    EXPECT_EQ(plot.value2, c.value2) << c.kind;
    EXPECT_EQ(plot.style, c.style) << c.kind;
    EXPECT_EQ(plot.value1 + plot.value5 + plot.value8, 0);
    EXPECT_EQ(plot.value7, 1);
    EXPECT_STREQ(plot.name, "p");
  }
  FormulaPlotProperty untouched;
  untouched.value7 = 5;
  CFormulaManager::InitFormulaPropertys(&untouched, KIND_SIGNAL, 0);
  EXPECT_EQ(untouched.value7, 5);

  // The Japanese set for indicators only.
  std::ofstream("TivLib.ini", std::ios::binary) << "[CUSTOM]\r\nLANGUAGE=JAPAN\r\n";
  FormulaPlotProperty japanese, showme;
  CFormulaManager::InitFormulaPropertys(&japanese, KIND_INDICATOR, 0);
  CFormulaManager::InitFormulaPropertys(&showme, KIND_SHOWME, 0);
  EXPECT_EQ(japanese.color, 0x339900u);
  EXPECT_EQ(showme.color, 0xFF00FFu);
  CFormulaManager::InitFormulaPropertys(&japanese, KIND_INDICATOR, 9);
  EXPECT_EQ(japanese.color, 0xCCAA00u);
}

// ---- Round trips ------------------------------------------------------------------------------

// A descriptor of a kind with something in each of its lists.
void Fill(_FORMULA_BASICINFO* f) {
  auto inputs = [] {
    auto* list = new CPtrArray;
    list->Add(new FormulaInput{"Length", "14"});
    list->Add(new FormulaInput{"Price", "Close"});
    return list;
  };
  auto plots = [] {
    auto* list = new CPtrArray;
    for (int i = 0; i < 3; ++i) {
      auto* plot = new FormulaPlotProperty;
      CFormulaManager::InitFormulaPropertys(plot, KIND_INDICATOR, i);
      plot->name.Format("Plot%d", i + 1);
      list->Add(plot);
    }
    return list;
  };
  CFormulaManager::GetFormulaHeader(f)->verified = 1;
  CFormulaManager::GetFormulaHeader(f)->text2 = "comment";
  FormulaBody* body = CFormulaManager::GetFormulaBody(f);
  switch (f->kind) {
    case KIND_INDICATOR: {
      auto* b = static_cast<INDICATOR*>(f->data);
      b->plots = plots();
      b->inputs = inputs();
      b->fillStyles = new CPtrArray;
      b->fillStyles->Add(new FormulaFillStyle{"Plot1", 1, "Plot2", 0x00FF00, 2, ""});
      body->text = Scrambled("Plot1(Average(Price, Length));");
      break;
    }
    case KIND_FUNCTION: {
      auto* b = static_cast<FUNCTION*>(f->data);
      b->text1 = "f1";
      b->numbers[4] = 44;
      body->text = "Value1 = 1;";
      break;
    }
    case KIND_SIGNAL: {
      auto* b = static_cast<SIGNAL*>(f->data);
      b->inputs = inputs();
      b->orderKinds[2] = 1;
      body->text = Scrambled("If Close > Open Then Buy();");
      break;
    }
    case KIND_SEARCH: {
      auto* b = static_cast<SEARCH*>(f->data);
      b->inputs = inputs();
      b->minimumBar = 50;
      body->text = "Find(Close > Open);";
      break;
    }
    case KIND_STRATEGY: {
      auto* b = static_cast<STRATEGY*>(f->data);
      b->inputs = inputs();
      b->signals = new CPtrArray;
      b->signals->Add(new SignalNameInStrategy{"Cross", "Cross_1", {1, 0, 1, 0}});
      break;
    }
    default: {
      auto* b = static_cast<SHOWME*>(f->data);
      b->plots = plots();
      b->inputs = inputs();
      body->text = Scrambled("Plot1(High);");
      break;
    }
  }
}

TEST_F(Storage, LoadSaveAndCopyRoundTripsOfEveryKind) {
  static const char* const names[] = {"", "a.qin", "a.qfu", "a.qsg", "a.qsr", "a.qst", "a.qsm", "a.qpb"};
  for (int kind = 1; kind <= 7; ++kind) {
    Owned source(kind);
    manager_.LoadNewFormula(source.info);
    Fill(source.info);
    source->name = "a";
    source->path = PathOf(names[kind]);
    ASSERT_EQ(manager_.SaveFormula(source.info), 0) << kind;
    const Bytes written = Record(source.info);

    Owned loaded(kind);
    loaded->path = source->path;
    ASSERT_EQ(manager_.LoadFormula(loaded.info, TRUE, TRUE), 0) << kind;
    EXPECT_EQ(Record(loaded.info), written) << "load gives back what was saved, kind " << kind;
    EXPECT_EQ(CFormulaManager::IsExistFomulaBody(loaded.info), kind == KIND_STRATEGY ? 0 : 1) << kind;

    // A deep copy shares nothing: the source goes and the copy stays whole.
    Owned copy;
    ASSERT_EQ(CFormulaManager::CopyFormulaPointer(copy.info, loaded.info), 1);
    EXPECT_NE(copy->data, loaded->data);
    EXPECT_EQ(copy->kind, kind);
    EXPECT_STREQ(copy->path, loaded->path);
    CFormulaManager::DeleteFormulaPointer(loaded.info, FALSE);
    EXPECT_EQ(Record(copy.info), written) << "the copy outlives its source, kind " << kind;
  }
}

TEST_F(Storage, CopiesOwnTheirListsTextsAndCode) {
  Owned signal(KIND_SIGNAL);
  manager_.LoadNewFormula(signal.info);
  Fill(signal.info);
  auto* s = BlockOf<SIGNAL>(signal);
  s->optimizeInputs = new CPtrArray;
  s->optimizeInputs->Add(new OptimizeInput{"Length", 1, 14, 1, 30, 2});
  s->optimizeInputs->Add(new OptimizeInput{"Price", 0, 0, 1, 0, 1});
  s->body.code = new BYTE[4]{1, 2, 3, 0};
  s->body.codeLength = 3;
  signal->password = "typed";
  signal->securityFlags = 4;

  Owned copy;
  ASSERT_EQ(CFormulaManager::CopyFormulaPointer(copy.info, signal.info), 1);
  auto* c = BlockOf<SIGNAL>(copy);
  ASSERT_NE(c->inputs, s->inputs);
  ASSERT_NE(c->optimizeInputs, s->optimizeInputs);
  ASSERT_EQ(c->optimizeInputs->GetSize(), 2);
  EXPECT_NE(c->optimizeInputs->GetAt(0), s->optimizeInputs->GetAt(0));
  EXPECT_EQ(static_cast<OptimizeInput*>(c->optimizeInputs->GetAt(0))->end, 30.0);
  ASSERT_NE(c->body.code, s->body.code);
  EXPECT_EQ(c->body.codeLength, 3);
  EXPECT_EQ(c->body.code[3], 0);
  EXPECT_STREQ(copy->password, "typed");
  EXPECT_EQ(copy->securityFlags, 4);

  Owned strategy(KIND_STRATEGY);
  manager_.LoadNewFormula(strategy.info);
  Fill(strategy.info);
  auto* st = BlockOf<STRATEGY>(strategy);
  st->internalInputs = new CPtrArray;
  st->internalInputs->Add(new InternalInput{"Cross_1.Length", "9"});
  Owned strategyCopy;
  ASSERT_EQ(CFormulaManager::CopyFormulaPointer(strategyCopy.info, strategy.info), 1);
  CFormulaManager::DeleteFormulaPointer(strategy.info, FALSE);
  auto* sc = BlockOf<STRATEGY>(strategyCopy);
  ASSERT_EQ(sc->signals->GetSize(), 1);
  const auto* entry = static_cast<SignalNameInStrategy*>(sc->signals->GetAt(0));
  EXPECT_STREQ(entry->convertedName, "Cross_1");
  EXPECT_EQ(entry->orderKinds[2], 1);
  EXPECT_STREQ(static_cast<InternalInput*>(sc->internalInputs->GetAt(0))->value, "9");
  EXPECT_EQ(sc->optimizeInputs, nullptr) << "a missing list stays missing";

  // Descriptors of other kinds carry no block: the pointer is taken as it is.
  _FORMULA_BASICINFO other;
  other.kind = KIND_OTHER_SIGNAL;
  _FORMULA_BASICINFO otherCopy;
  EXPECT_EQ(CFormulaManager::CopyFormulaPointer(&otherCopy, &other), 1);
  EXPECT_EQ(otherCopy.kind, KIND_OTHER_SIGNAL);
}

// ---- Codes -------------------------------------------------------------------------------------

TEST_F(Storage, CodesOfLoadsAndRecordsInMemory) {
  Owned missing(KIND_INDICATOR);
  missing->path = PathOf("none.qin");
  missing->data = new INDICATOR;  // a block held before is gone after the failure
  EXPECT_EQ(manager_.LoadFormula(missing.info, FALSE, TRUE), kFormulaFileNotFound);
  EXPECT_EQ(missing->data, nullptr);
  EXPECT_EQ(manager_.GetFomulaValidCheck(missing.info, ""), 0) << "a missing file is not reported";
  EXPECT_EQ(CFormulaManager::IsExistFomulaBody(missing.info), 0);

  Owned fresh(KIND_SIGNAL);
  manager_.LoadNewFormula(fresh.info);
  CFormulaManager::GetFormulaBody(fresh.info)->text = Scrambled("Buy();");
  fresh->path = PathOf("fresh.qsg");
  ASSERT_EQ(manager_.SaveFormula(fresh.info), 0);
  Owned load(KIND_SIGNAL);
  load->path = fresh->path;
  EXPECT_EQ(manager_.LoadFormula(load.info, TRUE, TRUE), -7) << "never verified";
  EXPECT_EQ(load->data, nullptr);
  EXPECT_EQ(manager_.LoadFormula(load.info, FALSE, TRUE), 0);
  EXPECT_EQ(Plain(CFormulaManager::GetFormulaBody(load.info)->text), "Buy();");
  int state = 99;
  manager_.GetFormulaState(load.info, "", &state);
  EXPECT_EQ(state, 0);

  // A damaged record: its code, no block, and no prompt for a password it does not have.
  Bytes damaged = FileBytes(fresh->path.GetString());
  damaged[5] ^= 0x5A;
  std::ofstream(PathOf("damaged.qsg").GetString(), std::ios::binary)
      .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
  Owned bad(KIND_SIGNAL);
  bad->path = PathOf("damaged.qsg");
  EXPECT_LT(CFormulaManager::IsSecuritySet(bad->path, ""), 0);
  const int badCode = manager_.LoadFormula(bad.info, FALSE, FALSE);
  EXPECT_LT(badCode, 0);
  EXPECT_EQ(bad->securityFlags, 0);
  EXPECT_EQ(bad->data, nullptr);
  manager_.GetFormulaState(bad.info, "", &state);
  EXPECT_EQ(state, badCode);

  // A compound formula answers as its failed build does until that build is there.
  fs::create_directories(folder_ / "TivLang" / "Conditionbuilder" / "Compound");
  std::ofstream(folder_ / "TivLang" / "Conditionbuilder" / "Compound" / "c.ucf") << "<UCF/>";
  Owned compound(KIND_SIGNAL);
  compound->path = PathOf("TivLang\\Conditionbuilder\\Compound\\c.ucf");
  EXPECT_EQ(manager_.LoadFormula(compound.info, TRUE, TRUE), -7);
  EXPECT_EQ(manager_.LoadFormula(compound.info, FALSE, TRUE), 0);
  EXPECT_EQ(compound->data, nullptr);
  EXPECT_EQ(manager_.GetFomulaValidCheck(compound.info, ""), 0);

  // Records in memory.
  const Bytes record = Record(load.info);
  Owned frame(KIND_SIGNAL);
  EXPECT_EQ(manager_.GetFrameInfo(frame.info, record.data(), int(record.size())), 0);
  EXPECT_EQ(Plain(CFormulaManager::GetFormulaBody(frame.info)->text), "Buy();");
  EXPECT_EQ(manager_.GetFrameInfo(frame.info, record.data(), 0), -1);
  EXPECT_EQ(frame->data, nullptr);
  EXPECT_EQ(manager_.GetFrameInfo(frame.info, nullptr, 10), -3);
  EXPECT_NE(manager_.GetFrameInfo(frame.info, record.data(), int(record.size()) / 2), 0);
  EXPECT_EQ(frame->data, nullptr);

  // Exception codes.
  CFileException notFound(CFileException::fileNotFound), badPath(CFileException::badPath);
  CArchiveException archive(CArchiveException::endOfFile);
  CUserException user;
  EXPECT_EQ(CFormulaManager::FormulaException(nullptr), -1);
  EXPECT_EQ(CFormulaManager::FormulaException(&notFound), -3);
  EXPECT_EQ(CFormulaManager::FormulaException(&badPath), -4);
  EXPECT_EQ(CFormulaManager::FormulaException(&archive), -5);
  EXPECT_EQ(CFormulaManager::FormulaException(&user), -9);
}

// ---- Protection --------------------------------------------------------------------------------

TEST_F(Storage, APasswordProtectedSignal) {
  DialogDriver driver;
  Owned signal(KIND_SIGNAL);
  manager_.LoadNewFormula(signal.info);
  Fill(signal.info);
  signal->name = "Guarded";
  signal->path = PathOf("guarded.qsg");
  CFormulaManager::GetFormulaSecurity(signal.info)->flags = FORMULA_SECURITY_PASSWORD;
  signal->securityFlags = FORMULA_SECURITY_PASSWORD;

  // Saving asks for it twice; a cancel saves nothing.
  int mode = -1;
  BOOL second = FALSE;
  driver.Arm(TypePassword("", "", IDCANCEL));
  EXPECT_EQ(manager_.SaveFormula(signal.info), -10);
  EXPECT_FALSE(fs::exists(folder_ / "guarded.qsg"));
  driver.Arm(TypePassword("Sesame-77", "Sesame-77", IDOK, &mode, &second));
  ASSERT_EQ(manager_.SaveFormula(signal.info), 0);
  EXPECT_EQ(driver.runs, 2);
  EXPECT_EQ(mode, 1);
  EXPECT_TRUE(second);
  EXPECT_TRUE(signal->password.IsEmpty()) << "wiped after the save";
  const Bytes file = FileBytes(folder_ / "guarded.qsg");
  EXPECT_FALSE(Contains(file, "Sesame-77"));
  EXPECT_FALSE(Contains(file, "Buy()"));
  EXPECT_EQ(CFormulaManager::IsSecuritySet(signal->path, ""), FORMULA_SECURITY_PASSWORD);

  // Loading asks once.
  Owned load(KIND_SIGNAL);
  load->name = "Guarded";
  load->path = signal->path;
  driver.Arm(TypePassword("Sesame-77", "", IDOK, &mode, &second));
  ASSERT_EQ(manager_.LoadFormula(load.info, TRUE, FALSE), 0);
  EXPECT_EQ(mode, 0);
  EXPECT_FALSE(second);
  EXPECT_EQ(Plain(CFormulaManager::GetFormulaBody(load.info)->text), "If Close > Open Then Buy();");
  EXPECT_EQ(load->securityFlags, FORMULA_SECURITY_PASSWORD);
  EXPECT_TRUE(load->password.IsEmpty()) << "wiped after the load";

  // A wrong password, a cancel, and no prompt allowed.
  driver.Arm(TypePassword("Sesame-78", "", IDOK));
  EXPECT_EQ(manager_.LoadFormula(load.info, FALSE, FALSE), -9);
  EXPECT_EQ(load->data, nullptr);
  EXPECT_TRUE(load->password.IsEmpty());
  manager_.LoadNewFormula(load.info);
  driver.Arm(TypePassword("", "", IDCANCEL));
  EXPECT_EQ(manager_.LoadFormula(load.info, FALSE, FALSE), -10);
  EXPECT_NE(load->data, nullptr) << "a cancelled prompt leaves the block as it was";
  const int runs = driver.runs;
  EXPECT_EQ(manager_.LoadFormula(load.info, FALSE, TRUE), -10);
  EXPECT_EQ(driver.runs, runs) << "no prompt";
  platform::test::PumpMessages();  // the driver's unanswered message

  // User functions and searches never ask.
  Owned search(KIND_SEARCH);
  search->securityFlags = FORMULA_SECURITY_PASSWORD;
  EXPECT_EQ(CFormulaManager::GetFormInputPass(search.info, TRUE, FALSE), 1);
}

// ---- Failing saves -----------------------------------------------------------------------------

TEST_F(Storage, ASaveThatFailsHalfWayLeavesTheOldFile) {
  Owned indicator(KIND_INDICATOR);
  manager_.LoadNewFormula(indicator.info);
  Fill(indicator.info);
  indicator->path = PathOf("kept.qin");
  ASSERT_EQ(manager_.SaveFormula(indicator.info), 0);
  const Bytes before = FileBytes(folder_ / "kept.qin");

  // A much longer text that the file layer cannot take.
  CString longText;
  for (int i = 0; i < 2000; ++i) longText += "Value1 = Value1 + 1; ";
  CFormulaManager::GetFormulaBody(indicator.info)->text = Scrambled(longText);
  int code = 0;
  {
    platform::test::FileSizeLimit limit(static_cast<rlim_t>(before.size()) + 100);
    code = manager_.SaveFormula(indicator.info);
  }
  EXPECT_LT(code, 0);
  EXPECT_EQ(FileBytes(folder_ / "kept.qin"), before);
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(folder_)) entries += entry.path().extension() != ".ini";
  EXPECT_EQ(entries, 2) << "the formula and TivLang: no replacement is left beside it";
  Owned load(KIND_INDICATOR);
  load->path = indicator->path;
  EXPECT_EQ(manager_.LoadFormula(load.info, TRUE, TRUE), 0);

  // A folder that does not exist.
  indicator->path = PathOf("no/such/folder.qin");
  EXPECT_LT(manager_.SaveFormula(indicator.info), 0);
}

}  // namespace storage_tests
