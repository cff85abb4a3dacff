// The trade settings record and its settings file: record defaults, the file's round trip
// with its scaled values, the defaults by kind, the edge cases of reading, the costs the host
// remembers, the account number enciphered and passwords never stored.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "engine_fixture.h"
#include "platform/testing/faults.h"
#include "stratengine/settings.h"

namespace enginetest {
namespace {

// A code record: the code text at its start, the symbol-master reference at byte 557.
struct CodeBytes {
  // The record is 561 bytes, so the four-byte reference at 557 fills exactly its tail. The zero
  // fill matters because the constructor copies the code text without a terminator.
  unsigned char bytes[561] = {};
  // The text must stay short of byte 557, since the reference is written after it and would
  // overwrite a longer one. The length is not checked here.
  explicit CodeBytes(const char* code, uint32_t reference = 0) {
    std::memcpy(bytes, code, std::strlen(code));
    std::memcpy(bytes + 557, &reference, 4);
  }
  // The result points into this object's own bytes, so the CodeBytes must outlive each use of the
  // pointer.
  const CODE_INFO* get() const { return reinterpret_cast<const CODE_INFO*>(bytes); }
};

// Stands in for the chart's host and logs each call in order, so a test can check both what was
// asked and how often. With answer at 0 it leaves the caller's record untouched, which plays a
// host that remembers nothing.
class RecordingHost : public CSysTradeSettingHost {
 public:
  long answer = 0;
  SYSTRADE_COST_INFO remembered = {};
  std::vector<int> actions;
  std::vector<SYSTRADE_COST_INFO> records;
  // Keeps the bare pointers, so a test can tell that the very same block was handed on and not a
  // copy.
  std::vector<void*> savedExt;
  long TivSetEXTAction(int nAction, void* pData) override {
    actions.push_back(nAction);
    auto* r = static_cast<SYSTRADE_COST_INFO*>(pData);
    // The record is copied before the answer is filled in, so records holds what the caller sent
    // and not what the host gave back.
    records.push_back(*r);
    if (nAction == kHostActionReadCosts && answer) {
      // The remembered costs overwrite the whole record, so the caller's code reference is put
      // aside and restored. The reference in remembered therefore never reaches the caller.
      uint32_t reference = r->CodeReference;
      *r = remembered;
      r->CodeReference = reference;
    }
    return answer;
  }
  void TivSetSaveDefaultEXParam(void* pExtInfo) override { savedExt.push_back(pExtInfo); }
};

// Runs each test inside the fixture's folder, because the settings files are opened by names
// relative to the current directory.
class TradeSettingsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fs::current_path(folder_);
  }
  void TearDown() override {
    // The current directory belongs to the whole process, so it is put back before the base cleans
    // up. Otherwise later tests would start in this test's folder.
    fs::current_path(start_);
    EngineTest::TearDown();
  }
  static void Write(const std::string& text) {
    // The temporary stream truncates the file and closes at the end of the statement, so the text
    // is complete before the next read.
    std::ofstream("TivSysTrade.ini") << text;
  }
  // Returns the whole file as one string, or an empty string when the file can't be opened.
  static std::string FileText() {
    std::ifstream in("TivSysTrade.ini");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static int Stored(const char* key, const char* section = "SYSSETTING_OTHER") {
    // The leading ".\\" is needed: the profile calls look for a bare file name in the Windows
    // directory. The default -12345 marks a missing key, as no test stores it, and the cast brings
    // the unsigned result back to a signed value.
    return static_cast<int>(::GetPrivateProfileInt(section, key, -12345, ".\\TivSysTrade.ini"));
  }
  // The entries go first, as deleting the pointer array alone would leak them. Copies of a setup
  // share one list, so call this through only one of them.
  static void FreeAccounts(SYSTRADE_SETUP* s) {
    CSystemSettingMemePage::RemoveAllAccountInfo(s->AccountList);
    delete s->AccountList;
    s->AccountList = nullptr;
  }
};

TEST_F(TradeSettingsTest, RecordDefaultsAndTheTradeBlockLayout) {
  // Adjacent offsets four bytes apart pin these fields to a fixed binary layout, so inserting or
  // reordering a member before them stops the build.
  static_assert(sizeof(TRADE_INFO) == 224 && offsetof(TRADE_INFO, PyramidingMode) == 20 &&
                    offsetof(TRADE_INFO, EntryLimit) == 24 && offsetof(TRADE_INFO, ContractLimit) == 28,
                "pyramiding at bytes 20, 24 and 28");
  SYSTRADE_SETUP s;
  // Each field set here differs from its expected value after the reset, or is one the reset must
  // leave alone. A reset that did too little or too much would show either way.
  s.Excute = 2;
  s.MultiAccount = 1;
  s.Reserved[2] = 7;
  s.SignalKey = "key";
  s.Trade.StopLoss.Value = 9;
  CSysTradeSettingFile::SetDefaultSysTradeInfo(&s);
  const TRADE_INFO& t = s.Trade;
  EXPECT_EQ(s.Excute, 0);
  EXPECT_EQ(t.FixedContracts, 1);
  EXPECT_EQ(t.TradeAmount, 100000000.0);
  EXPECT_EQ(t.TradeDirection, 2);
  EXPECT_EQ(t.PyramidingMode, 0);
  EXPECT_EQ(t.EntryLimit, 20);
  EXPECT_EQ(t.ContractLimit, 100000);
  // This is 0.01 held as a float and widened to double. The comparison is exact, so writing 0.01
  // here would fail.
  EXPECT_EQ(t.EntryCommission, 0.009999999776482582);
  EXPECT_EQ(t.ExitCommission, 0.009999999776482582);
  EXPECT_EQ(t.StopLoss.Value, 0.0);
  EXPECT_EQ(t.StopLoss.Option, 131807);
  EXPECT_EQ(t.StopTrailing.Option, 13500416);
  EXPECT_EQ(t.StopProfitTarget.Option, 8388608);
  EXPECT_EQ(t.StopInactivity.Bars, 10);
  EXPECT_EQ(t.StopInactivity.Option, 128);
  EXPECT_EQ(t.StopEndOfDay.Time, 143000);
  EXPECT_EQ(t.StopEndOfDay.Option, 131807);
  EXPECT_EQ(s.ProfitChart.DrawProfit, 1);
  EXPECT_EQ(s.ProfitChart.LossColor, 13500416);
  EXPECT_EQ(s.ProfitChart.yStyle, 1);
  // Left as they were.
  EXPECT_EQ(s.MultiAccount, 1);
  EXPECT_EQ(s.Reserved[2], 7);
  EXPECT_STREQ(s.SignalKey, "key");

  // Copies duplicate the texts and share the account list.
  s.AccountList = new CPtrArray;
  // Giving the copy another file name shows whether the two setups share text storage; the
  // original must still say ding.wav.
  s.AlertSounds[1].File = "ding.wav";
  SYSTRADE_SETUP copy = s;
  copy.AlertSounds[1].File = "other.wav";
  EXPECT_STREQ(s.AlertSounds[1].File, "ding.wav");
  EXPECT_EQ(copy.AccountList, s.AccountList);
  // One delete serves both setups because they hold the same pointer. After it neither list may be
  // used.
  delete s.AccountList;
}

// No settings file is written here, so each value checked comes from the load's own defaults. Only
// the commission and the slippage method vary with the kind.
TEST_F(TradeSettingsTest, EmptyFileGivesTheFileDefaultsByKind) {
  struct Row {
    const char* kind;
    double cost;
    int slippageMethod;
  };
  // The last row names no known kind. It gets the record's widened-float commission instead of a
  // kind's own value, but slippage method 1 like the others except SYSSETTING_OTHER.
  const Row rows[] = {{"SYSSETTING_OTHER", 0.1, 0},          {"SYSSETTING_STOCK", 0.1, 1},
                      {"SYSSETTING_KOSPI_FUTURE", 0.01, 1},  {"SYSSETTING_KOSDAQ_FUTURE", 0.01, 1},
                      {"SYSSETTING_KOSPI_OPTION", 0.3, 1},   {"SYSSETTING_KOSDAQ_OPTION", 0.3, 1},
                      {"SYSSETTING_JONG_OPT", 0.3, 1},       {"ELSEWHERE", 0.009999999776482582, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    CSysTradeSettingFile file;
    // A nonzero start value shows that the load itself sets the slippage to 0 when the key is
    // missing.
    file.GetSysTradeSetup()->Trade.EntrySlippage = 3;
    file.LoadParam(row.kind);
    const SYSTRADE_SETUP& s = *file.GetSysTradeSetup();
    const TRADE_INFO& t = s.Trade;
    EXPECT_EQ(t.EntryCommission, row.cost);
    EXPECT_EQ(t.ExitCommission, row.cost);
    EXPECT_EQ(t.EntrySlippage, 0.0);
    EXPECT_EQ(t.ExitSlippage, 0.0);
    EXPECT_EQ(t.SlippageMethod, row.slippageMethod);
    EXPECT_EQ(t.TradeAmount, 100000000.0);
    EXPECT_EQ(t.FixedContracts, 1);
    EXPECT_EQ(t.StopInactivity.Bars, 10);
    EXPECT_EQ(t.StopEndOfDay.Time, 143000);
    EXPECT_EQ(t.StopLoss.Option, 131807);
    EXPECT_EQ(t.StopTrailing.Option, 13500416);
    EXPECT_EQ(t.StopProfitTarget.Option, 128);  // the file's default, not the record's
    EXPECT_EQ(t.StopInactivity.Option, 128);
    EXPECT_EQ(t.StopEndOfDay.Option, 131807);
    // No code was set on this object, so no account list is made.
    EXPECT_EQ(s.AccountList, nullptr);
  }
  // The last load was of ELSEWHERE, yet the saved kind is still this one: loading another kind
  // does not change it.
  EXPECT_STREQ(CSysTradeSettingFile::GetSavedKind(), "SYSSETTING_OTHER");
}

// Saves a setup with distinctive values, checks the raw integers in the file, then loads them into
// a second object. Commissions and slippages are stored times 10000 and stop values times 100,
// with the fraction cut off; the trade amount is rounded instead.
TEST_F(TradeSettingsTest, EveryKeyRoundTripsWithItsScaling) {
  // The account number is stored and read only when a code is set, so both the saving and the
  // loading object get this one.
  CodeBytes code("IF2612");
  CSysTradeSettingFile out;
  out.SetCodeInfo(code.get());
  SYSTRADE_SETUP& s = *out.GetSysTradeSetup();
  TRADE_INFO& t = s.Trade;
  s.AccountList = new CPtrArray;
  auto* account = new M_ACCOUNT_INFO;
  account->Number = "8800123407";
  account->Password = "pa55word";
  s.AccountList->Add(account);
  for (int i = 0; i < 4; ++i) {
    s.AlertSounds[i].OnOff = i % 2;
    s.AlertSounds[i].File.Format("alert%d.wav", i);
  }
  t.SizingMethod = 2;
  t.FixedContracts = 3;
  // Rounds up to 2500001, where cutting the fraction as the costs do would give 2500000.
  t.TradeAmount = 2500000.6;
  t.ContractUnit = 10;
  s.Excute = 1;
  s.EnterPrice = 4;
  s.ExitPrice = 5;
  s.Start = 1;
  t.EntryCommission = 0.00256;  // 25.6 -> 25
  t.ExitCommission = 1.5;
  t.UseMinCommission = 1;
  // The minimum commission is not scaled: 12.7 is stored as 12 and the fraction is lost.
  t.MinCommission = 12.7;
  t.CommissionMethod = 1;
  t.EntrySlippage = 0.5;
  // Times 10000 this is 0.5, which is cut to 0, so the slippage vanishes in the file.
  t.ExitSlippage = 0.00005;
  t.SlippageMethod = 2;
  t.StopTiming = 1;
  // The value 12.345 becomes 1234.5 and is stored as 1234, so it reads back as 12.34.
  t.StopLoss = {1, 1, 12.345, 111};
  // The value 2.229 is stored as 222 and reads back as 2.22, while 30.5 fits the two decimals and
  // survives as 3050.
  t.StopTrailing = {1, 1, 1, 2.229, 30.5, 222};
  t.StopProfitTarget = {1, 0, 5.5, 333};
  t.StopInactivity = {1, 1, 25, 0.75, 444};
  t.StopEndOfDay = {1, 145500, 555};
  s.GroupIndex = 3;
  s.Mail = 1;
  out.SaveParam("SYSSETTING_OTHER");

  const std::string text = FileText();
  EXPECT_EQ(text.find("pa55word"), std::string::npos);
  EXPECT_EQ(text.find("8800123407"), std::string::npos);  // enciphered
  const std::pair<const char*, int> stored[] = {
      {"EnterCost2", 25},    {"ExitCost2", 15000},  {"MinCost", 12},        {"EnterSlippage2", 5000},
      {"ExitSlippage2", 0},  {"MaxLoss", 1234},     {"TrailingProfit", 222}, {"TrailingFloor", 3050},
      {"ProfitTarget", 550}, {"InaMinChage", 75},   {"EndTime", 145500},    {"MaxColor", 111}};
  for (auto [key, value] : stored) EXPECT_EQ(Stored(key), value) << key;
  // Read as text to see exactly what was written: a whole number without a decimal part or
  // exponent.
  char capital[64] = {};
  ::GetPrivateProfileString("SYSSETTING_OTHER", "Capital", "", capital, sizeof(capital), ".\\TivSysTrade.ini");
  EXPECT_STREQ(capital, "2500001");

  // A fresh object, so nothing left from the save can pass for a value read from the file.
  CSysTradeSettingFile in;
  in.SetCodeInfo(code.get());
  in.LoadParam("SYSSETTING_OTHER");
  const SYSTRADE_SETUP& r = *in.GetSysTradeSetup();
  const TRADE_INFO& u = r.Trade;
  // These two stop the test on failure, because the lines below dereference the list and its first
  // entry.
  ASSERT_NE(r.AccountList, nullptr);
  ASSERT_EQ(r.AccountList->GetSize(), 1);
  const auto* entry = static_cast<const M_ACCOUNT_INFO*>(r.AccountList->GetAt(0));
  EXPECT_STREQ(entry->Number, "8800123407");
  EXPECT_TRUE(entry->Password.IsEmpty());
  // The test never set Kind; an account read from the file comes with '1'.
  EXPECT_EQ(entry->Kind, '1');
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r.AlertSounds[i].OnOff, i % 2);
    EXPECT_STREQ(r.AlertSounds[i].File, s.AlertSounds[i].File);
  }
  EXPECT_EQ(u.SizingMethod, 2);
  EXPECT_EQ(u.FixedContracts, 3);
  EXPECT_EQ(u.TradeAmount, 2500001.0);
  EXPECT_EQ(u.ContractUnit, 10);
  EXPECT_EQ(r.Excute, 1);
  EXPECT_EQ(r.EnterPrice, 4);
  EXPECT_EQ(r.ExitPrice, 5);
  EXPECT_EQ(r.Start, 1);
  // The stored 25 divided by 10000. The expected value is the cut 0.0025, not the 0.00256 that was
  // set.
  EXPECT_DOUBLE_EQ(u.EntryCommission, 0.0025);
  EXPECT_DOUBLE_EQ(u.ExitCommission, 1.5);
  EXPECT_EQ(u.UseMinCommission, 1);
  EXPECT_EQ(u.MinCommission, 12.0);
  EXPECT_EQ(u.CommissionMethod, 1);
  EXPECT_DOUBLE_EQ(u.EntrySlippage, 0.5);
  EXPECT_EQ(u.ExitSlippage, 0.0);
  EXPECT_EQ(u.SlippageMethod, 2);
  EXPECT_EQ(u.StopTiming, 1);
  // Not set by this test, so it must still hold the record's default after the round trip.
  EXPECT_EQ(u.TradeDirection, 2);
  EXPECT_EQ(u.StopLoss.Enabled, 1);
  EXPECT_EQ(u.StopLoss.Unit, 1);
  EXPECT_DOUBLE_EQ(u.StopLoss.Value, 12.34);
  EXPECT_EQ(u.StopLoss.Option, 111);
  EXPECT_EQ(u.StopTrailing.OfPrice, 1);
  EXPECT_DOUBLE_EQ(u.StopTrailing.Value, 2.22);
  EXPECT_DOUBLE_EQ(u.StopTrailing.ActivationProfit, 30.5);
  EXPECT_EQ(u.StopTrailing.Option, 222);
  EXPECT_DOUBLE_EQ(u.StopProfitTarget.Value, 5.5);
  EXPECT_EQ(u.StopProfitTarget.Option, 333);
  EXPECT_EQ(u.StopInactivity.Bars, 25);
  EXPECT_DOUBLE_EQ(u.StopInactivity.Value, 0.75);
  EXPECT_EQ(u.StopInactivity.Option, 444);
  EXPECT_EQ(u.StopEndOfDay.Enabled, 1);
  EXPECT_EQ(u.StopEndOfDay.Time, 145500);
  EXPECT_EQ(u.StopEndOfDay.Option, 555);
  EXPECT_EQ(r.GroupIndex, 3);
  EXPECT_EQ(r.Mail, 1);

  // A null setup must be accepted without effect.
  CSysTradeSettingFile::SetDefaultSysTradeInfo(nullptr);
  // The load built a list of its own, so the saving and the loading object each have one to free.
  FreeAccounts(&s);
  FreeAccounts(in.GetSysTradeSetup());
}

TEST_F(TradeSettingsTest, ReadingEdgeCases) {
  struct Row {
    const char* name;
    const char* file;  // the section's lines
    std::function<void(const SYSTRADE_SETUP&)> check;
  };
  const Row rows[] = {
      {"missing keys", "", [](const SYSTRADE_SETUP& s) { EXPECT_EQ(s.Trade.EntryCommission, 0.1); }},
      {"EnterCost2 of -1 is missing", "EnterCost2=-1\nExitCost2=-2\n",
       [](const SYSTRADE_SETUP& s) {
         // In EnterCost2, -1 doubles as the mark of a missing key, so the kind's default 0.1
         // applies. Other negative numbers are real values: -2 divided by 10000 gives -0.0002.
         EXPECT_EQ(s.Trade.EntryCommission, 0.1);
         EXPECT_DOUBLE_EQ(s.Trade.ExitCommission, -0.0002);
       }},
      {"Excute 2 reads as 1", "Excute=2\n", [](const SYSTRADE_SETUP& s) { EXPECT_EQ(s.Excute, 1); }},
      {"EndTime 1430", "EndTime=1430\n",
       [](const SYSTRADE_SETUP& s) { EXPECT_EQ(s.Trade.StopEndOfDay.Time, 143000); }},
      {"EndTime 0", "EndTime=0\n", [](const SYSTRADE_SETUP& s) { EXPECT_EQ(s.Trade.StopEndOfDay.Time, 0); }},
      {"MaxPosition 5", "MaxPosition=5\nTrailingPosition=-3\nInaPosition=0\n",
       [](const SYSTRADE_SETUP& s) {
         // Any nonzero flag, negative ones too, reads as 1, so 5 and -3 both switch their stop on.
         EXPECT_EQ(s.Trade.StopLoss.Enabled, 1);
         EXPECT_EQ(s.Trade.StopTrailing.Enabled, 1);
         EXPECT_EQ(s.Trade.StopInactivity.Enabled, 0);
       }},
      {"commission 0.00005 stored as 0", "EnterCost2=0\nMinCost=12\n",
       [](const SYSTRADE_SETUP& s) {
         // A stored 0 is a real commission of zero and must not fall back to the default 0.1.
         EXPECT_EQ(s.Trade.EntryCommission, 0.0);
         EXPECT_EQ(s.Trade.MinCommission, 12.0);
       }},
      {"ContractsFlag in trading mode", "ContractsFlag=2\n",
       [](const SYSTRADE_SETUP& s) { EXPECT_EQ(s.Trade.SizingMethod, 0); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Write(std::string("[SYSSETTING_OTHER]\n") + row.file);
    CSysTradeSettingFile file;
    // Chart type 0 is the trading mode of the last row: there a ContractsFlag of 2 reads as 0. The
    // round trip test sets no chart type and gets its 2 back.
    file.SetChartType(0);
    file.LoadParam("SYSSETTING_OTHER");
    row.check(*file.GetSysTradeSetup());
  }

  // A commission of 0.00005 and a minimum of 12.7 as they are written.
  CSysTradeSettingFile out;
  // Times 10000 this is 0.5, cut to 0. Together with the minimum of 12, these are the same stored
  // values one of the rows above reads.
  out.GetSysTradeSetup()->Trade.EntryCommission = 0.00005;
  out.GetSysTradeSetup()->Trade.MinCommission = 12.7;
  out.SaveParam("SYSSETTING_OTHER");
  EXPECT_EQ(Stored("EnterCost2"), 0);
  EXPECT_EQ(Stored("MinCost"), 12);
}

// The keys of a save go into the file in one replacement: a save failed at any read, write,
// flush, sync or rename of the file layer leaves the previous file byte for byte and no
// copy beside it; the save that meets no failure writes every key and keeps the rest.
TEST_F(TradeSettingsTest, ASaveFailedAtAnyFileCallLeavesThePreviousFileOrTheWholeNewOne) {
  // The leading comment, the CRLF line ends and the foreign section let the checks tell a careful
  // replacement from a rewrite that drops what it doesn't know.
  const std::string previous = "; kept\r\n[SYSSETTING_OTHER]\r\nCount=3\r\nMaxLoss=250\r\n[Other]\r\nKey=1\r\n";
  // Lists the names in the current folder as a set, so the order in which the directory is walked
  // can't affect the comparison.
  auto folder = [] {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::current_path())) names.insert(e.path().filename().string());
    return names;
  };
  for (int error : {EIO, ENOSPC}) {
    SCOPED_TRACE(error);
    // The successful save at the end of the previous round replaced the file, so the starting text
    // is written anew for each error.
    Write(previous);
    const std::set<std::string> before = folder();
    CSysTradeSettingFile out;
    out.GetSysTradeSetup()->Trade.FixedContracts = 7;
    out.GetSysTradeSetup()->Trade.StopLoss.Value = 4.5;
    out.GetSysTradeSetup()->Mail = 1;
    // The first lambda does the save and tells whether it succeeded. The second checks a run whose
    // call n failed, the third the run that met no failure. The failing runs share one file, so
    // each must leave it intact for the next.
    const long runs = platform::test::ForEachFileFailure(
        platform::test::kEveryFileCall, error, [&] { return out.SaveParam("SYSSETTING_OTHER") != FALSE; },
        [&](long n, bool saved) {
          EXPECT_FALSE(saved) << "call " << n;
          EXPECT_EQ(FileText(), previous) << "call " << n;
          EXPECT_EQ(folder(), before) << "no copy stays after call " << n;
        },
        [&](bool saved) {
          EXPECT_TRUE(saved);
          EXPECT_EQ(Stored("Count"), 7);
          // The loss of 4.5 times 100, replacing the earlier 250.
          EXPECT_EQ(Stored("MaxLoss"), 450);
          EXPECT_EQ(Stored("Mail"), 1);
          EXPECT_EQ(Stored("EndTime"), 143000) << "the last key of the save";
          EXPECT_EQ(Stored("Key", "Other"), 1);
          // Searching backwards from position 0 can match only at the very start, so this tests
          // that the file still begins with its comment.
          EXPECT_EQ(FileText().rfind("; kept\r\n", 0), 0u);
        });
    EXPECT_GE(runs, 3) << "the write, the sync and the rename";
  }
}

TEST_F(TradeSettingsTest, HostRememberedCostsOverrideTheFile) {
  // The file's costs differ from the host's on purpose: 300 reads as 0.03 against the host's 0.2,
  // so the source of each loaded value is plain.
  Write("[SYSSETTING_OTHER]\nEnterCost2=300\nExitCost2=300\nUseMinCost=1\nMinCost=9\nCostMethod=2\n");
  // Four different bytes, so a reference read from a wrong offset or in a wrong byte order can't
  // match.
  CodeBytes code("IF2612", 0x01020304u);
  RecordingHost host;
  host.answer = 1;
  // In order: code reference, entry and exit commission, entry and exit slippage, commission
  // method, slippage method. The minimum commission has no place in this record.
  host.remembered = {0, 0.2, 0.3, 1.5, 2.5, 1, 2};
  CSysTradeSettingFile file;
  file.SetCodeInfo(code.get());
  file.SetHost(&host);
  // Set before the load to values unlike the file's 1 and 9, to show that when the host answers,
  // the minimum commission is taken from neither source.
  file.GetSysTradeSetup()->Trade.UseMinCommission = 0;
  file.GetSysTradeSetup()->Trade.MinCommission = 4;
  file.LoadParam("SYSSETTING_OTHER");
  const TRADE_INFO& t = file.GetSysTradeSetup()->Trade;
  ASSERT_EQ(host.actions, std::vector<int>{kHostActionReadCosts});
  EXPECT_EQ(host.records[0].CodeReference, 0x01020304u);
  EXPECT_EQ(t.EntryCommission, 0.2);
  EXPECT_EQ(t.ExitCommission, 0.3);
  EXPECT_EQ(t.EntrySlippage, 1.5);
  EXPECT_EQ(t.ExitSlippage, 2.5);
  EXPECT_EQ(t.CommissionMethod, 1);
  EXPECT_EQ(t.SlippageMethod, 2);
  EXPECT_EQ(t.UseMinCommission, 0);  // kept, not read from the file
  EXPECT_EQ(t.MinCommission, 4.0);

  // Saving hands the extra block and the costs on.
  int extra = 0;
  file.GetSysTradeSetup()->ExtInfo = &extra;
  // This also writes the host's costs into the file, replacing EnterCost2=300 with 2000 and
  // UseMinCost=1 with 0. The checks on the second object below rely on it.
  file.SaveParam("SYSSETTING_OTHER");
  ASSERT_EQ(host.actions.size(), 2u);
  EXPECT_EQ(host.actions[1], kHostActionKeepCosts);
  EXPECT_EQ(host.records[1].CodeReference, 0x01020304u);
  EXPECT_EQ(host.records[1].ExitSlippage, 2.5);
  EXPECT_EQ(host.savedExt, std::vector<void*>{&extra});

  // A host that remembers nothing, or the ex-pop mode, leaves the file's costs.
  host.answer = 0;
  CSysTradeSettingFile second;
  second.SetCodeInfo(code.get());
  second.SetHost(&host);
  second.LoadParam("SYSSETTING_OTHER");
  // Comes from the file this time: the 2000 stored by the save above, divided by 10000.
  EXPECT_EQ(second.GetSysTradeSetup()->Trade.EntryCommission, 0.2);
  EXPECT_EQ(second.GetSysTradeSetup()->Trade.UseMinCommission, 0);
  CSysTradeSettingFile popped;
  popped.SetHost(&host);
  popped.SetExPopMode(TRUE);
  // The count of calls so far; in ex-pop mode the load must not ask the host at all, so it may not
  // grow.
  size_t before = host.actions.size();
  popped.LoadParam("SYSSETTING_OTHER");
  EXPECT_EQ(host.actions.size(), before);
}

TEST_F(TradeSettingsTest, AccountNumberOnlyWithACode) {
  CodeBytes code("IF2612");
  CSysTradeSettingFile withCode;
  withCode.SetCodeInfo(code.get());
  withCode.GetSysTradeSetup()->AccountList = new CPtrArray;
  auto* entry = new M_ACCOUNT_INFO;
  entry->Number = "77001";
  withCode.GetSysTradeSetup()->AccountList->Add(entry);
  withCode.SaveParam("SYSSETTING_OTHER");
  FreeAccounts(withCode.GetSysTradeSetup());
  char num[64] = {};
  ::GetPrivateProfileString("SYSSETTING_OTHER", "Num", "", num, sizeof(num), ".\\TivSysTrade.ini");
  // Copied out because the buffer is filled again below.
  const std::string stored = num;
  // Without this, the later comparison would pass on two empty strings.
  ASSERT_FALSE(stored.empty());

  // No code: the stored account is neither read nor rewritten.
  CSysTradeSettingFile noCode;
  EXPECT_EQ(noCode.IsSettingCode(), 0);
  noCode.LoadParam("SYSSETTING_OTHER");
  EXPECT_EQ(noCode.GetSysTradeSetup()->AccountList, nullptr);
  // The other keys are saved, but Num must be left alone: a save without a code may not wipe an
  // account stored earlier.
  noCode.SaveParam("SYSSETTING_OTHER");
  ::GetPrivateProfileString("SYSSETTING_OTHER", "Num", "", num, sizeof(num), ".\\TivSysTrade.ini");
  EXPECT_EQ(std::string(num), stored);

  // A reset code record holds blanks in its code text: a code is set.
  CodeBytes blanks("                                        ");
  CSysTradeSettingFile blank;
  blank.SetCodeInfo(blanks.get());
  // Only blanks, yet it counts as set: the test is not whether the code text says anything.
  EXPECT_EQ(blank.IsSettingCode(), 1);
}

TEST_F(TradeSettingsTest, AccountNumbersSurviveTheCipherInTheFile) {
  // Every digit at every key position, and long numbers.
  CodeBytes code("IF2612");
  // The numbers run past 16 characters, repeat one digit, and in the last case mix letters and
  // signs, so the cipher may not assume digits or a fixed length.
  for (const char* number : {"0123456789", "9876543210", "1111111111111111", "7777777777777777777",
                             "5555", "30303030303030303030", "A-1234_b"}) {
    SCOPED_TRACE(number);
    CSysTradeSettingFile out;
    out.SetCodeInfo(code.get());
    out.GetSysTradeSetup()->AccountList = new CPtrArray;
    auto* entry = new M_ACCOUNT_INFO;
    entry->Number = number;
    out.GetSysTradeSetup()->AccountList->Add(entry);
    out.SaveParam("SYSSETTING_OTHER");
    FreeAccounts(out.GetSysTradeSetup());
    // Reads through a new object, so the number can only come from the enciphered text in the
    // file.
    CSysTradeSettingFile in;
    in.SetCodeInfo(code.get());
    in.LoadParam("SYSSETTING_OTHER");
    ASSERT_NE(in.GetSysTradeSetup()->AccountList, nullptr);
    EXPECT_STREQ(static_cast<M_ACCOUNT_INFO*>(in.GetSysTradeSetup()->AccountList->GetAt(0))->Number, number);
    FreeAccounts(in.GetSysTradeSetup());
  }
}

// The profit chart's defaults: a missing file gives the built-in ones, and what is saved is read
// back field for field, each key under its own name.
TEST_F(TradeSettingsTest, ProfitChartDefaultsRoundTripThroughTheirKeys) {
  PROFITCHART_INFO info;
  GetProfitChartDefault(info);
  EXPECT_EQ(info.DrawProfit, 1);
  EXPECT_EQ(info.ViewEntryExit, 0);
  EXPECT_EQ(info.DisplaySignal, 1);
  EXPECT_EQ(info.ChartColor, 131807);
  EXPECT_EQ(info.LossColor, 13500416);
  EXPECT_EQ(info.BaseLine, 1);
  EXPECT_EQ(info.yStyle, 1);
  EXPECT_EQ(info.MinValue, 0);
  EXPECT_EQ(info.MaxValue, 0);

  PROFITCHART_INFO saved{};
  // Treats the integers from DrawProfit on as an array, which holds only while they stay
  // contiguous and of this type. Each gets its own number, 100 to 111, so two swapped fields would
  // show.
  int32_t* fields = &saved.DrawProfit;
  for (int i = 0; i < 12; ++i) fields[i] = 100 + i;  // the twelve integers are contiguous
  // Both values are exact in binary, so the byte comparison below does not depend on rounding.
  saved.MinValue = -12.5;
  saved.MaxValue = 3075.25;
  SaveProfitChartDefault(saved);
  PROFITCHART_INFO read;
  GetProfitChartDefault(read);
  EXPECT_EQ(std::memcmp(&read, &saved, sizeof read), 0);
  // Reading back alone would not notice two keys swapped in both the save and the load, so some
  // keys are looked up in the file by name. The expected number is 100 plus the field's position:
  // LossColor is field 8, hence 108.
  const struct {
    const char* key;
    int value;
  } keys[] = {{"ProfitChart_DrawProfit", 100}, {"ProfitChart_ChartColor", 105}, {"ProfitChart_LossColor", 108},
              {"ProfitChart_yStyle", 111}};
  for (const auto& k : keys)
    EXPECT_EQ(static_cast<int>(::GetPrivateProfileInt("ProfitChartSetting", k.key, -1, ".\\SimulationSetup.ini")), k.value)
        << k.key;
}

TEST_F(TradeSettingsTest, AccountListCopiesAndFrees) {
  CPtrArray source, target;
  auto* a = new M_ACCOUNT_INFO;
  a->Number = "1";
  a->Password = "secret";
  a->Quantity = 5;
  a->Reserved = 2.5;
  a->Kind = '0';
  a->KindValue = 9;
  source.Add(a);
  // A null entry in the source must be skipped, which is why the target ends with one account and
  // not two.
  source.Add(nullptr);
  CSystemSettingMemePage::CopyAccountInfo(&source, &target);
  // A null source adds nothing and does not clear what the target already holds.
  CSystemSettingMemePage::CopyAccountInfo(nullptr, &target);
  ASSERT_EQ(target.GetSize(), 1);
  auto* b = static_cast<M_ACCOUNT_INFO*>(target.GetAt(0));
  // The copy is an account of its own, so each list can free its entries without touching the
  // other's.
  EXPECT_NE(b, a);
  // A copy in memory keeps the password; it is only the settings file that never receives it.
  EXPECT_STREQ(b->Password, "secret");
  EXPECT_EQ(b->Quantity, 5);
  EXPECT_EQ(b->Reserved, 2.5);
  EXPECT_EQ(b->Kind, '0');
  EXPECT_EQ(b->KindValue, 9);
  // Frees the entries and empties the array but leaves the array object alone, as it must here
  // where both arrays live on the stack.
  CSystemSettingMemePage::RemoveAllAccountInfo(&source);
  CSystemSettingMemePage::RemoveAllAccountInfo(&target);
  CSystemSettingMemePage::RemoveAllAccountInfo(nullptr);
  EXPECT_EQ(source.GetSize(), 0);
  EXPECT_EQ(target.GetSize(), 0);

  CString password("secret");
  // Works on the caller's string itself and leaves it empty.
  WipeText(password);
  EXPECT_TRUE(password.IsEmpty());
}

}  // namespace
}  // namespace enginetest
