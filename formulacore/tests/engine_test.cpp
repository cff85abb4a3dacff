// The engine's records, run-time error texts, settings and timing probe, and the machine
// context: compile, load with its check of stored code, link and the input values.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "formulacore/catalogue.h"
#include "formulacore/codeunit.h"
#include "formulacore/compiler.h"
#include "formulacore/engine.h"
#include "formulacore/functionsource.h"
#include "formulacore/machine.h"
#include "formulacore/opcodes.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"

namespace engine_test {

namespace fs = std::filesystem;

// ---- Records -------------------------------------------------------------------------------

TEST(EngineRecords, BarsArchiveRawAndAShortReadIsEndOfFile) {
  CArrayEx<DATA_OBJECT> bars;
  ASSERT_TRUE(bars.SetSize(3));
  for (int32_t i = 0; i < 3; ++i) {
    bars[i].close = 100.5 + i;
    bars[i].alignKey = 202612161000000000LL + i;
  }
  CMemFile file;
  {
    CArchive store(&file, CArchive::store);
    bars.Serialize(store);
    store.Close();
  }
  // The count in two bytes, then 160 bytes a bar.
  EXPECT_EQ(ULONGLONG(2 + 160 * 3), file.GetLength());
  std::vector<uint8_t> bytes(size_t(file.GetLength()));
  file.SeekToBegin();
  file.Read(bytes.data(), UINT(bytes.size()));
  // The stored bytes equal the array's memory, so the layout of the record is itself the file
  // format; a changed field would change stored data.
  EXPECT_EQ(0, memcmp(bytes.data() + 2, bars.GetData(), 480));

  // The cuts are the whole 482 bytes, the last bar one byte short, the count with no bars, and
  // half a count.
  for (size_t cut : {bytes.size(), bytes.size() - 1, size_t(2), size_t(1)}) {
    CMemFile in;
    in.Write(bytes.data(), UINT(cut));
    in.SeekToBegin();
    CArchive load(&in, CArchive::load);
    CArrayEx<DATA_OBJECT> read;
    bool endOfFile = false;
    try {
      read.Serialize(load);
    } catch (CArchiveException* e) {
      endOfFile = e->m_cause == CArchiveException::endOfFile;
      // The archive classes throw pointers, and whoever catches one has to release it with Delete.
      e->Delete();
    }
    if (cut == bytes.size()) {
      EXPECT_FALSE(endOfFile);
      ASSERT_EQ(3, read.GetSize());
      EXPECT_EQ(0, memcmp(read.GetData(), bars.GetData(), 480));
    } else {
      EXPECT_TRUE(endOfFile) << cut;
    }
  }
}

TEST(EngineRecords, ArraysGrowBySizeOverEightWithinFourTo2048) {
  // The step is the size over eight, held between 4 and 2048: 31 / 8 is 3 and becomes 4, 40 / 8 is
  // 5, and 100000 / 8 is 12500 and becomes 2048.
  EXPECT_EQ(4, ArrayGrowthStep(0));
  EXPECT_EQ(4, ArrayGrowthStep(31));
  EXPECT_EQ(5, ArrayGrowthStep(40));
  EXPECT_EQ(2048, ArrayGrowthStep(16384));
  EXPECT_EQ(2048, ArrayGrowthStep(100000));
  CArrayEx<PLOT_RESULT> results;
  ASSERT_TRUE(results.SetSize(1));
  EXPECT_EQ(4, results.GetAllocated());
  ASSERT_TRUE(results.SetSize(5));  // max(5, 4 + 4)
  EXPECT_EQ(8, results.GetAllocated());
  // Asking for 40 at a capacity of 8 takes 40, since 8 + 4 is less. The next size, 41, then goes
  // one step beyond 40.
  ASSERT_TRUE(results.SetSize(40));
  ASSERT_TRUE(results.SetSize(41));  // 40 + 40 / 8
  EXPECT_EQ(45, results.GetAllocated());
  // Index 40, the last of the 41 entries. Its value has to survive the two larger reallocations
  // that follow.
  results[44 - 4].value = 7;
  ASSERT_TRUE(results.SetSize(30000));
  ASSERT_TRUE(results.SetSize(30001));  // 30000 + 2048
  EXPECT_EQ(32048, results.GetAllocated());
  EXPECT_EQ(7, results[40].value);
  // Entries gained by growing start as zero.
  EXPECT_EQ(0, results[30000].key);
  // Records with a string construct it empty.
  CArrayEx<PLOT_INFO> plots;
  ASSERT_TRUE(plots.SetSize(2));
  plots[1].name = "Line";
  // Nine entries no longer fit the capacity, so the block is replaced and the string in entry 1
  // has to move with it.
  ASSERT_TRUE(plots.SetSize(9));
  EXPECT_STREQ("Line", plots[1].name);
  EXPECT_TRUE(plots[8].name.IsEmpty());
  EXPECT_TRUE(plots.SetSize(0));
  // Size 0 gives the block back, unlike a shrink to a smaller positive size, which keeps the
  // capacity.
  EXPECT_EQ(0, plots.GetAllocated());
}

// A stream that cannot tell its length, as a pipe.
class UnsizedFile : public CMemFile {
 public:
  ULONGLONG GetLength() const override { AfxThrowFileException(CFileException::genericException); }
};

// Runs f and returns the cause of the archive exception it throws, or -1 if it throws none. The
// exception is released here, so callers need only compare a number.
template <class F>
int ArchiveCause(F f) {
  try {
    f();
  } catch (CArchiveException* e) {
    int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return -1;
}

TEST(EngineRecords, BarArraysKeepTheirBlockWithinCapacityAndGuardArchivedCounts) {
  // Shrinking and growing again inside the capacity keeps the block; regrown bars are zero.
  CArrayEx<DATA_OBJECT> bars;
  ASSERT_TRUE(bars.SetSize(100));
  const int32_t capacity = bars.GetAllocated();
  for (int32_t i = 0; i < 100; ++i) bars[i].close = 1 + i;
  const DATA_OBJECT* block = bars.GetData();
  ASSERT_TRUE(bars.SetSize(40));
  // Growing back to exactly the capacity must not allocate, so the block pointer stays the same.
  // Bars 40 and up held values before the shrink, and those must not reappear.
  ASSERT_TRUE(bars.SetSize(capacity));
  EXPECT_EQ(block, bars.GetData());
  EXPECT_EQ(capacity, bars.GetAllocated());
  EXPECT_EQ(40, bars[39].close);
  const DATA_OBJECT zero{};
  for (int32_t i = 40; i < capacity; ++i) ASSERT_EQ(0, memcmp(&zero, &bars[i], sizeof zero)) << i;

  // A count of 3 reads exactly 480 bytes: what follows is the next field's.
  CMemFile file;
  {
    CArchive store(&file, CArchive::store);
    store.WriteCount(3);
    std::vector<uint8_t> raw(480, 0x11);
    store.Write(raw.data(), 480);
    store << int32_t(0x55AA);
    store.Close();
  }
  file.SeekToBegin();
  {
    CArchive load(&file, CArchive::load);
    CArrayEx<DATA_OBJECT> read;
    read.Serialize(load);
    EXPECT_EQ(3, read.GetSize());
    int32_t next = 0;
    // The marker after the bars reads back intact only if the bars took their 480 bytes and no
    // more from the archive.
    load >> next;
    EXPECT_EQ(0x55AA, next);
  }

  // A count whose bytes pass 4 GB is the end of the file before anything is allocated, also
  // where the stream cannot tell how much is left; the array keeps what it had.
  for (DWORD_PTR count : {DWORD_PTR(26843546), DWORD_PTR(INT32_MAX)}) {
    UnsizedFile stream;
    {
      CArchive store(&stream, CArchive::store);
      store.WriteCount(count);
      store << int32_t(0);
      store.Close();
    }
    stream.SeekToBegin();
    CArchive load(&stream, CArchive::load);
    EXPECT_EQ(CArchiveException::endOfFile, ArchiveCause([&] { bars.Serialize(load); })) << count;
    // The refused read leaves both the size and the block alone, so the array's former contents
    // stay usable.
    EXPECT_EQ(capacity, bars.GetSize());
    EXPECT_EQ(block, bars.GetData());
  }
  // The largest count whose bytes fit passes the guard and fails on the missing bytes.
  {
    UnsizedFile stream;
    {
      CArchive store(&stream, CArchive::store);
      store.WriteCount(26843545);  // 160 bytes each: just below 2^32
      store.Close();
    }
    stream.SeekToBegin();
    CArchive load(&stream, CArchive::load);
    CArrayEx<DATA_OBJECT> read;
    EXPECT_EQ(CArchiveException::endOfFile, ArchiveCause([&] { read.Serialize(load); }));
  }

  // Storing a positive count without data is an invalid argument.
  CMemFile out;
  // Declared outside the try block so that the archive is still there to be aborted after the
  // exception.
  CArchive store(&out, CArchive::store);
  bool invalid = false;
  try {
    ArchiveStoreRecords(store, nullptr, 3, sizeof(DATA_OBJECT));
  } catch (CInvalidArgException* e) {
    invalid = true;
    e->Delete();
  }
  EXPECT_TRUE(invalid);
  // Ends the archive without throwing, which suits one whose last operation was refused.
  store.Abort();
}

TEST(EngineRecords, TimeKeysSplitIntoDateTimeAndFraction) {
  // Eighteen digits: eight of date, six of time and four of fraction. The functions split them as
  // 20261216, 103015 and 1234.
  int64_t key = 202612161030151234LL;
  EXPECT_EQ(20261216, TimeKeyDate(key));
  EXPECT_EQ(103015, TimeKeyTime(key));
  EXPECT_EQ(1234, TimeKeyMsec(key));
  EXPECT_EQ(0, TimeKeyMsec(202612160000000000LL));
  EXPECT_EQ(1, IsIntradayData(2));
  EXPECT_EQ(0, IsIntradayData(3));
}

// ---- Message texts -------------------------------------------------------------------------

TEST(EngineMessages, LanguagesOfMessagesAndRunTimeErrors) {
  // Language 0 gives the English texts here.
  SetFormulaLanguage(0);
  EXPECT_STREQ("Unable to divide by 0.", GetLangMessage(7));
  EXPECT_STREQ("Formula Verification Error", GetRuntimeErrorText(2));
  EXPECT_STREQ("0으로 나눌 수 없습니다.", GetLangMessageIn(kFormulaLangKorean, 7));
  EXPECT_STREQ("0で割ることはできません。", GetLangMessageIn(kFormulaLangJapanese, 7));
  EXPECT_STREQ("不能除以0。", GetLangMessageIn(kFormulaLangChinese, 7));
  SetFormulaLanguage(kFormulaLangJapanese);
  EXPECT_STREQ("数式検証エラーです。", GetRuntimeErrorText(2));
  // The language is a global setting, so it goes back to English before the tests that compare
  // English messages.
  SetFormulaLanguage(kFormulaLangEnglish);
  // Text 0 is empty and text 1 is a bare placeholder in all four languages. Number 19 lies outside
  // the table and gives null, so a caller has to be ready for that.
  for (int language : {0, 4, 17, 18}) {
    EXPECT_STREQ("", GetRuntimeErrorTextIn(language, 0));
    EXPECT_STREQ("%1", GetRuntimeErrorTextIn(language, 1));
    for (int n = 0; n < kFormulaRuntimeErrorCount; ++n)
      EXPECT_NE(nullptr, GetRuntimeErrorTextIn(language, n));
    EXPECT_EQ(nullptr, GetRuntimeErrorTextIn(language, 19));
  }
  // Error 17 takes the missing data set's number; only the Japanese text shows it.
  char text[256];
  snprintf(text, sizeof text, GetRuntimeErrorTextIn(kFormulaLangJapanese, 17), 3);
  EXPECT_STREQ("数式で参照する Data3 銘柄データがありません。", text);
  // The English text has no conversion in it, and snprintf ignores surplus arguments, so the same
  // call serves both languages.
  snprintf(text, sizeof text, GetRuntimeErrorTextIn(kFormulaLangEnglish, 17), 3);
  EXPECT_STREQ("Cannot find the first symbol data for reference at a furmula.", text);
}

// ---- Settings and the timing probe ---------------------------------------------------------

struct ScratchFolder {
  ScratchFolder() {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char name[] = "/tmp/engine_test_XXXXXX";
    path = mkdtemp(name);
  }
  ~ScratchFolder() { fs::remove_all(path); }
  std::string File(const char* name) const { return (fs::path(path) / name).string(); }
  fs::path path;
};

// A file that does not exist gives an empty list, not an error.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

TEST(EngineSettings, SimulPrintIsReadOnceWhenTheLibraryLoads) {
  ScratchFolder scratch;
  int atLoad = FormulaSimulPrint();
  std::string path = scratch.File("Config.qn");
  EXPECT_EQ(0, ReadSimulPrintSetting(path.c_str()));  // no file
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before the next line reads it. Opening the path again below replaces the whole file.
  std::ofstream(path) << "[TivLang]\nSimulPrint=1\n";
  EXPECT_EQ(1, ReadSimulPrintSetting(path.c_str()));
  std::ofstream(path) << "[TivLang]\nOther=1\n";
  EXPECT_EQ(0, ReadSimulPrintSetting(path.c_str()));
  // Reading other files changes nothing here: the engine's own value stays as it was at the start
  // of the test.
  EXPECT_EQ(atLoad, FormulaSimulPrint());
  LockFormulaEngine();
  UnlockFormulaEngine();
}

TEST(EngineSettings, TimeCheckWritesConsecutiveIntervals) {
  ScratchFolder scratch;
  STimeCheck probe;
  EXPECT_STREQ("out.txt", probe.m_fileName);
  std::string path = scratch.File("times.txt");
  probe.SetFileName(path.c_str());
  probe.TimeCheck("a");
  int64_t first = probe.m_current;
  // The first call has no earlier mark to measure from, so its interval starts and ends at the
  // same reading.
  EXPECT_EQ(first, probe.m_start);
  // The elapsed time is in milliseconds: ticks times 1000000 over the frequency gives
  // microseconds, and a thousandth of that is stored. At a frequency of 1000000, for example, 5000
  // ticks give 5.
  probe.TimeCheck("b");
  // The second interval starts where the first ended.
  EXPECT_DOUBLE_EQ(double(probe.m_current - first) * 1000000.0 / double(probe.m_frequency) /
                       1000.0,
                   probe.m_elapsed);
  std::vector<std::string> lines = Lines(path);
  // The second call appends to the file rather than replacing it.
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(0u, lines[0].rfind("a = ", 0)) << lines[0];
  EXPECT_EQ(0u, lines[1].rfind("b = ", 0)) << lines[1];
  // An empty label is replaced by a default one, so the line still has the "label = value" form.
  probe.TimeCheck("");
  EXPECT_EQ(0u, Lines(path)[2].rfind("완료시간 = ", 0));

  STimeCheck silent;
  silent.SetFileName("");
  silent.TimeCheck("a");
  STimeCheck missing;
  missing.SetFileName(scratch.File("no/such/folder/t.txt").c_str());
  missing.TimeCheck("a");
  // A file that cannot be opened must not stop the measuring; the mark is still taken.
  EXPECT_EQ(missing.m_current, missing.m_start);
  // The one entry is times.txt: neither the empty name nor the missing folder created anything.
  EXPECT_EQ(1, std::distance(fs::directory_iterator(scratch.path), fs::directory_iterator()));
  STimeCheck off(0);
  off.SetFileName(path.c_str());
  off.TimeCheck("c");
  // Built with 0, the probe is switched off and its elapsed time stays at zero.
  EXPECT_EQ(0, off.m_elapsed);
}

// ---- The machine context -------------------------------------------------------------------

class Functions : public UserFunctionSource {
 public:
  // Keys must be written in upper case, because the lookup raises the requested name first; a key
  // "Twice" would not be found.
  std::map<std::string, std::string> texts;
  std::string GetUserFunctionBody(const char* name, char* selector,
                                  char* returnType) const override {
    std::string key(name);
    for (char& c : key)
      c = char(toupper(static_cast<unsigned char>(c)));
    auto found = texts.find(key);
    if (found == texts.end())
      return std::string();
    *selector = 'Q';
    *returnType = 'N';
    return found->second;
  }
};

struct Machine {
  // The non-fatal EXPECT is needed here, since gtest's ASSERT macros return from the function and
  // cannot be used in a constructor.
  Machine() { EXPECT_EQ(0, machine_init(&m)); }
  ~Machine() { machine_free(&m); }
  std::string Messages() const {
    std::string all;
    for (int32_t i = 0; i < m.main.messages.count; ++i)
      all += std::string(m.main.messages.records[i].text) + "\n";
    return all;
  }
  // Copies the bytes, so the result outlives the machine that produced them; Compiled depends on
  // this.
  std::vector<uint8_t> Code() const { return {m.code.data, m.code.data + m.code.length}; }
  int Load(const std::vector<uint8_t>& code, uint8_t kind = 0) {
    return machine_load(&m, 'Q', "Formula", kind, code.data(), int32_t(code.size()));
  }
  XA_MACHINE_S m;
};

// The code of a formula compiled with the given functions.
std::vector<uint8_t> Compiled(const char* text, uint8_t kind, const Functions* functions,
                              const char* name = "Formula") {
  Machine machine;
  // May be null, for a formula that calls no user functions.
  machine.m.functionSource = functions;
  EXPECT_EQ(0, machine_compile(text, &machine.m, 'Q', name, kind, 'N')) << machine.Messages();
  return machine.Code();
}

uint32_t Word(const std::vector<uint8_t>& code, size_t at) {
  // Assembles the word low byte first, whatever the host's byte order. The bytes are widened
  // before shifting because a shift by 24 on a promoted int could reach the sign bit.
  return uint32_t(code[at]) | uint32_t(code[at + 1]) << 8 | uint32_t(code[at + 2]) << 16 |
         uint32_t(code[at + 3]) << 24;
}

// The inverse of Word: it overwrites four bytes in place and leaves the image's size as it was.
void PutWord(std::vector<uint8_t>& code, size_t at, uint32_t value) {
  for (int k = 0; k < 4; ++k)
    code[at + size_t(k)] = uint8_t(value >> (8 * k));
}

// The blocks of an image, each with its length word.
std::vector<std::vector<uint8_t>> Blocks(const std::vector<uint8_t>& code) {
  std::vector<std::vector<uint8_t>> blocks;
  // The image must be whole, since the lengths are used as they stand. Keeping the length word
  // with its block lets tests join blocks from different images into a new one.
  for (size_t at = 0; at + 4 <= code.size();) {
    size_t length = Word(code, at);
    blocks.emplace_back(code.begin() + long(at), code.begin() + long(at + 4 + length));
    at += 4 + length;
  }
  return blocks;
}

// Other tests register parsers of their own; these compile with the dialect's own parser.
class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStatementParser(DialectQ, ParseQStatements);
    SetStatementParser(DialectOther, ParseOtherStatements);
    // The tests compare message texts, so the language is fixed along with the parsers.
    SetFormulaLanguage(kFormulaLangEnglish);
  }
};

const char kCaller[] = "Plot1(Twice(Close), \"P\");";

// The input type is the one thing that varies, which gives functions of the same name and body
// whose parameters differ.
Functions TwiceFunctions(const char* input) {
  Functions functions;
  functions.texts["TWICE"] = std::string("Input: x(") + input + ");\nTwice = x * 2;";
  return functions;
}

TEST_F(MachineTest, CompileLinkAndInputsFollowTheirStates) {
  Machine machine;
  XA_MACHINE_S& m = machine.m;
  EXPECT_EQ('Q', m.dialect);
  int32_t words[101];
  // Asking for the data requirements too early is refused without a message, whereas linking too
  // early reports message 150.
  EXPECT_EQ(EINVAL, machine_get_datareq(words, &m, nullptr));
  EXPECT_EQ(0, m.main.messages.count);
  EXPECT_EQ(EINVAL, machine_link(&m));
  EXPECT_STREQ(GetLangMessage(150), m.main.messages.records[0].text);
  EXPECT_EQ(EINVAL, machine_prepare(&m));
  EXPECT_EQ(EINVAL, machine_calculate(&m, 0, 0));

  EXPECT_EQ(EINVAL, machine_compile("Plot1(Close, \"C\");", &m, 'Q', "", 0, 'N'));
  // The compile starts with an empty message list: record 0 is its own message and no longer the
  // one left by the link.
  EXPECT_STREQ(GetLangMessage(149), m.main.messages.records[0].text);

  const char* text = "Input: Length(14), Shift(Close);\nPlot1(Length + Shift, \"P\");";
  ASSERT_EQ(0, machine_compile(text, &m, 'Q', "Formula", 0, 'N')) << machine.Messages();
  ASSERT_TRUE(m.loaded);
  EXPECT_EQ(2, m.program->inputCount);
  // Being loaded is not enough; the requirements become available once the inputs have been
  // parsed, further down.
  EXPECT_EQ(EINVAL, machine_get_datareq(words, &m, nullptr));
  EXPECT_EQ(0, m.main.messages.count);
  ASSERT_EQ(0, machine_link(&m)) << machine.Messages();
  // A formula with inputs is linked but not ready, because their values must still be parsed. One
  // without inputs is ready straight after linking, as the next test shows.
  EXPECT_FALSE(m.inputsReady);
  // The two inputs have indexes 0 and 1, so 2 is the first one out of range, and the message
  // carries that number.
  EXPECT_EQ(EINVAL, machine_set_param(2, &m, "3"));
  char expected[128];
  snprintf(expected, sizeof expected, GetLangMessage(154), 2);
  EXPECT_STREQ(expected, m.main.messages.records[m.main.messages.count - 1].text);
  ASSERT_EQ(0, machine_parse_inputs(&m)) << machine.Messages();
  EXPECT_TRUE(m.inputsReady);
  EXPECT_GT(m.inputs.output.length, 2);
  int32_t used = -1;
  EXPECT_EQ(0, machine_get_datareq(words, &m, &used));
  EXPECT_GE(words[0], 1);
  EXPECT_EQ(1, used);  // Close reads the main data, data set 1
  EXPECT_NE(0, words[2]);
  // A value a caller sets, then an empty one.
  EXPECT_EQ(0, machine_set_param(1, &m, "Open"));
  EXPECT_EQ(0, machine_eval_inputs(&m)) << machine.Messages();
  // Setting an empty value is accepted; it is the evaluation that refuses it. The message names
  // input 1 for index 0, so it counts from one.
  EXPECT_EQ(0, machine_set_param(0, &m, ""));
  // The count before the call is the index of the first message the call adds.
  int32_t before = m.main.messages.count;
  EXPECT_EQ(EINVAL, machine_eval_inputs(&m));
  snprintf(expected, sizeof expected, GetLangMessage(156), 1);
  EXPECT_STREQ(expected, m.main.messages.records[before].text);
  // Without the evaluator's steps prepare reports a system error and stays unprepared.
  SetMachineRunSteps(nullptr);
  EXPECT_EQ(ENOSYS, machine_prepare(&m));
  EXPECT_FALSE(m.prepared);
  // The steps are global, so they have to be put back or later machines could not be prepared.
  SetMachineRunSteps(EvaluatorRunSteps());
}

TEST_F(MachineTest, ShortAndEmptyCodeAndParametersWithoutInputs) {
  Machine machine;
  XA_MACHINE_S& m = machine.m;
  // Three bytes cannot hold the 4-byte length word.
  EXPECT_EQ(EINVAL, machine.Load({1, 0, 0}));
  ASSERT_EQ(1, m.main.messages.count);
  EXPECT_STREQ(GetLangMessage(149), m.main.messages.records[0].text);
  // A length word of 0: the empty body does not parse.
  EXPECT_EQ(EINVAL, machine.Load({0, 0, 0, 0}));
  // One message again, although the load before also left one: a load clears the list first.
  ASSERT_EQ(1, m.main.messages.count);
  char expected[256];
  snprintf(expected, sizeof expected, GetLangMessage(137), strerror(EBADF), EBADF);
  EXPECT_STREQ(expected, m.main.messages.records[0].text);
  EXPECT_FALSE(m.loaded);
  // A length that runs past the code: 9 and no message.
  EXPECT_EQ(EBADF, machine.Load({9, 0, 0, 0, 1}));
  EXPECT_EQ(0, m.main.messages.count);

  ASSERT_EQ(0, machine_compile("Plot1(Close, \"C\");", &m, 'Q', "F", 0, 'N'));
  // Index 0 is refused with message 153, which differs from the out-of-range message a formula
  // with inputs gives.
  EXPECT_EQ(EINVAL, machine_set_param(0, &m, "1"));
  EXPECT_STREQ(GetLangMessage(153), m.main.messages.records[0].text);
  ASSERT_EQ(0, machine_link(&m));
  EXPECT_TRUE(m.inputsReady);
}

TEST_F(MachineTest, TwoBlockImageLoadsAndLinks) {
  Functions functions = TwiceFunctions("Numeric");
  std::vector<uint8_t> code = Compiled(kCaller, 0, &functions);
  std::vector<std::vector<uint8_t>> blocks = Blocks(code);
  ASSERT_EQ(2u, blocks.size());
  Machine machine;
  XA_MACHINE_S& m = machine.m;
  ASSERT_EQ(0, machine.Load(code)) << machine.Messages();
  ASSERT_EQ(2, m.main.units.count);
  // The function's block comes first and is loaded in mode 3, the function mode; the formula is
  // the last unit and becomes the program.
  EXPECT_EQ(3, static_cast<CodeUnit*>(m.main.units.items[0])->mode);
  EXPECT_EQ(m.program, m.main.units.items[1]);
  ASSERT_EQ(0, machine_link(&m)) << machine.Messages();
  EXPECT_TRUE(m.linked);
  EXPECT_EQ(100, m.mainUnit->dataSet);
  // The call's record holds the function's own run unit, built and resolved.
  const CodeUnit* program = m.program;
  // Guards against a loop that meets no call at all, in which case the checks inside it would pass
  // unseen.
  bool called = false;
  for (int32_t i = 0; i < program->codeCount; ++i) {
    if (program->codes[i].opcode != XA_CDOP_EXTFUNC)
      continue;
    // The bindings run parallel to the codes, so the slot with the call's index holds the run unit
    // as a plain number that is cast back to a pointer.
    auto* runUnit = reinterpret_cast<RunUnit*>(m.mainUnit->bindings[i]);
    ASSERT_NE(nullptr, runUnit);
    EXPECT_EQ(m.main.units.items[0], runUnit->unit);
    EXPECT_NE(nullptr, runUnit->result);
    called = true;
  }
  EXPECT_TRUE(called);
  auto* plots = static_cast<PlotSlot*>(m.mainUnit->slots);
  EXPECT_STREQ("P", plots[0].name);
  // The formula gives no style, and an omitted one is held as -1.
  EXPECT_EQ(-1, plots[0].styles[0]);
}

TEST_F(MachineTest, ExtraBytesAndFunctionsThatDoNotFit) {
  Functions numeric = TwiceFunctions("Numeric");
  std::vector<uint8_t> code = Compiled(kCaller, 0, &numeric);
  std::vector<std::vector<uint8_t>> blocks = Blocks(code);
  {
    Machine machine;
    std::vector<uint8_t> longer = code;
    longer.push_back(0);
    // A stray byte after the last block is too short to be another length word, and the load
    // refuses the whole image.
    EXPECT_EQ(EBADF, machine.Load(longer));
    // The last block one byte longer than its code.
    PutWord(longer, blocks[0].size(), Word(longer, blocks[0].size()) + 1);
    // The last length word now covers the extra byte, so the blocks add up again and the refusal
    // comes from the unit that does not fill its block.
    EXPECT_EQ(EINVAL, machine.Load(longer));
    EXPECT_FALSE(machine.m.loaded);
  }
  {
    // The formula expects a numeric parameter, the loaded function takes a series.
    Functions series = TwiceFunctions("NumericSeries");
    // Block 0 is the function compiled with a series parameter. Joined with the formula block made
    // for a numeric one, it gives an image whose blocks are each sound but disagree with each
    // other.
    std::vector<uint8_t> other = Blocks(Compiled(kCaller, 0, &series))[0];
    std::vector<uint8_t> mixed = other;
    mixed.insert(mixed.end(), blocks[1].begin(), blocks[1].end());
    Machine machine;
    // Loading does not compare a call with the function it names; the disagreement comes out at
    // linking.
    ASSERT_EQ(0, machine.Load(mixed)) << machine.Messages();
    EXPECT_EQ(EBADF, machine_link(&machine.m));
    char expected[256];
    snprintf(expected, sizeof expected, GetLangMessage(145), "Twice");
    // Compares only the start, since further messages may follow the first.
    EXPECT_EQ(expected, machine.Messages().substr(0, strlen(expected)));
  }
  {
    Machine machine;
    // The formula's block alone loads, and the absent function is reported by the link.
    ASSERT_EQ(0, machine.Load(blocks[1]));
    EXPECT_EQ(EINVAL, machine_link(&machine.m));
    char expected[256];
    snprintf(expected, sizeof expected, GetLangMessage(146), "Twice");
    EXPECT_EQ(std::string(expected) + "\n", machine.Messages());
  }
}

TEST_F(MachineTest, APlotNameOffsetOfMinusOneIsAnEmptyName) {
  std::vector<uint8_t> code = Compiled("Plot1(Close, \"C\");", 0, nullptr);
  CodeUnit unit = {};
  // The first four bytes are the length word and not part of the unit, so parsing starts after
  // them.
  ASSERT_EQ(0, ParseCodeUnit(int32_t(code.size() - 4), code.data() + 4, &unit));
  // The kind part follows the pool: the plot count, the map, the name offsets.
  size_t names = size_t(unit.pool - reinterpret_cast<const char*>(unit.body)) +
                 size_t(unit.poolSize) + 4 + 100;
  // The position was worked out from the unit's pointers as a distance from its body, so it stays
  // usable after the unit is freed: the end of the pool, 4 bytes of count and 100 bytes of map.
  FreeCodeUnit(&unit);
  // Confirms that the computed place holds offset 0 before it is overwritten. The 4 is added
  // because the position is relative to the body while the image begins with the length word.
  ASSERT_EQ(0u, Word(code, 4 + names));
  PutWord(code, 4 + names, 0xFFFFFFFF);
  Machine machine;
  ASSERT_EQ(0, machine.Load(code)) << machine.Messages();
  ASSERT_EQ(0, machine_link(&machine.m));
  EXPECT_STREQ("", static_cast<PlotSlot*>(machine.m.mainUnit->slots)[0].name);
}

// Every truncation and many single-byte changes of small images are refused, or load and
// link.
TEST_F(MachineTest, DamagedImagesAreRefusedOrLink) {
  Functions functions;
  functions.texts["FN"] =
      "Input: Mat[Rows, Cols](NumericArray), P(NumericSeries);\n"
      "Fn = Mat[Rows - 1, Cols - 1] + P[1];";
  functions.texts["TWICE"] = "Input: x(Numeric);\nTwice = x * 2;";
  struct Image {
    const char* text;
    uint8_t kind;
  } images[] = {
      {"Input: Length(14);\nVar: x(0);\nArray: A[3, 2](0);\n"
       "For x = 1 To Length { A[1, 1] = A[1, 1] + x; }\n"
       "If x > 1 Then Plot1(Twice(x), \"X\"); Else Plot2[1](Close);\nNoPlot(2);",
       0},
      {"Buy(\"A\", AtStop, Close, 2);\nExitLong(\"X\", AtLimit, Close, \"A\");\nSell();", 2},
      {"Array: Grid[2, 3](1);\nValue1 = Fn(Grid, Close) + Data2(Close);\n"
       "Plot1(Value1, \"V\");",
       0},
  };
  int refused = 0, linked = 0;
  for (const Image& image : images) {
    std::vector<uint8_t> code = Compiled(image.text, image.kind, &functions);
    ASSERT_FALSE(code.empty());
    Machine clean;
    // The undamaged image must load and link first, or the refusals below would prove nothing
    // about the damage.
    ASSERT_EQ(0, clean.Load(code, image.kind)) << clean.Messages();
    ASSERT_EQ(0, machine_link(&clean.m)) << clean.Messages();
    // Two outcomes are accepted: a refused load that leaves the machine unloaded, or a load
    // followed by a link that either succeeds or explains itself with a message.
    auto attempt = [&](const std::vector<uint8_t>& damaged) {
      Machine machine;
      if (machine.Load(damaged, image.kind) != 0) {
        EXPECT_FALSE(machine.m.loaded);
        ++refused;
        return;
      }
      int rc = machine_link(&machine.m);
      if (rc == 0)
        ++linked;
      else
        EXPECT_GT(machine.m.main.messages.count, 0);
    };
    // Starts with the empty image and stops one byte short of the full one.
    for (size_t length = 0; length < code.size(); ++length)
      attempt(std::vector<uint8_t>(code.begin(), code.begin() + long(length)));
    for (size_t at = 0; at < code.size(); ++at) {
      for (int change : {1, -1, 0x80}) {
        std::vector<uint8_t> damaged = code;
        // The result wraps within a byte, so 0 minus 1 becomes 255.
        damaged[at] = uint8_t(change == 0x80 ? damaged[at] ^ 0x80 : damaged[at] + change);
        attempt(damaged);
      }
      // Where the byte already has this value the image is unchanged, and the attempt simply links
      // again.
      for (uint8_t value : {uint8_t(0), uint8_t(0xFF)}) {
        std::vector<uint8_t> damaged = code;
        damaged[at] = value;
        attempt(damaged);
      }
    }
  }
  // Both outcomes must occur, so the test cannot pass by refusing everything or by accepting
  // everything.
  EXPECT_GT(refused, 0);
  EXPECT_GT(linked, 0);
}

// The histories binding would make are bounded, over every call site: a compile and a load
// beyond the bound are refused as damaged code, before anything is bound.
TEST_F(MachineTest, StorageBeyondTheBoundIsRefused) {
  Functions functions;
  // One call of this function stays within the bound and two in one formula exceed it, because
  // each call site needs its own copy of the 20000 elements.
  functions.texts["BIG"] = "Array: B[20000](0);\nB[1] = B[1] + 1;\nBig = B[1];";
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"Array: A[1000](0);\nPlot1(A[1], \"A\");", 0},
      {"Array: A[40000](0);\nPlot1(A[1], \"A\");", EBADF},
      {"Array: A[200, 200](0);\nPlot1(A[1, 1], \"A\");", EBADF},
      {"Array: S[8000](\"\");\nPlot1(1, \"A\");", EBADF},  // 2,048 string items each
      {"Plot1(Big, \"B\");", 0},
      {"Plot1(Big + Big, \"B\");", EBADF},
  };
  for (const auto& c : cases) {
    Machine compiled;
    compiled.m.functionSource = &functions;
    EXPECT_EQ(c.expected, machine_compile(c.text, &compiled.m, 'Q', "Formula", 0, 'N'))
        << c.text << compiled.Messages();
    EXPECT_EQ(c.expected != 0, compiled.m.main.messages.errors > 0) << c.text;
    std::vector<uint8_t> code = compiled.Code();
    // Even a refused compile leaves its code behind, which allows the same image to be given to
    // the loader to show that it reaches the same verdict.
    ASSERT_FALSE(code.empty()) << c.text;
    Machine loaded;
    EXPECT_EQ(c.expected, loaded.Load(code)) << c.text;
    EXPECT_EQ(c.expected != 0, !loaded.m.loaded) << c.text;
  }
}

// Every formula of both statement corpora that compiles gives code that passes the check,
// loads back and links.
TEST_F(MachineTest, CorpusFormulasLoadAndLink) {
  // The corpus is found beside this source file by its compiled-in path, so the source tree must
  // be present when the test runs.
  fs::path folder = fs::path(__FILE__).parent_path() / "corpus";
  static const std::map<std::string, uint8_t> kModes = {
      {"indicator", 0}, {"search", 1}, {"system", 2}, {"function", 3}, {"paintbar", 4}};
  int loaded = 0;
  for (const auto& [where, extension, dialect] :
       {std::tuple{folder, ".q", 'Q'}, std::tuple{folder / "other", ".fml", 'E'}}) {
    // The iterator does not descend into subfolders, so the files under "other" are met only in
    // the second round, with their own dialect.
    for (const fs::directory_entry& entry : fs::directory_iterator(where)) {
      if (entry.path().extension() != extension)
        continue;
      std::ifstream in(entry.path());
      std::stringstream whole;
      whole << in.rdbuf();
      std::string text = whole.str();
      uint8_t kind = 0;
      std::string name = "Formula";
      std::istringstream lines(text);
      for (std::string line; std::getline(lines, line);) {
        // Both prefixes are nine characters long, so substr(9) is the value after them. An unknown
        // mode word makes at() throw rather than run the formula in the wrong mode.
        if (line.rfind("// mode: ", 0) == 0)
          kind = kModes.at(line.substr(9));
        if (line.rfind("// name: ", 0) == 0)
          name = line.substr(9);
      }
      Machine compiled;
      if (machine_compile(text.c_str(), &compiled.m, dialect, name.c_str(), kind, 'N') != 0) {
        // Only a formula with messages of its own fails; the check never refuses one.
        EXPECT_GT(compiled.m.main.messages.errors, 0) << entry.path();
        // A refusal by the code check would show as a system error, so a corpus formula that fails
        // must do so without that text.
        EXPECT_EQ(std::string::npos, compiled.Messages().find("System Error")) << entry.path();
        continue;
      }
      Machine machine;
      std::vector<uint8_t> code = compiled.Code();
      // Loads the code into a fresh machine with the same dialect, name and kind, so nothing left
      // over from the compile can help it.
      ASSERT_EQ(0, machine_load(&machine.m, dialect, name.c_str(), kind, code.data(),
                                int32_t(code.size())))
          << entry.path() << machine.Messages();
      EXPECT_EQ(0, machine_link(&machine.m)) << entry.path() << machine.Messages();
      ++loaded;
    }
  }
  // Without a minimum, an empty corpus folder would let the test pass having loaded nothing.
  EXPECT_GE(loaded, 10);
}

}  // namespace engine_test
