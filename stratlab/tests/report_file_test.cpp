// The back-test report file: a hand-made back-test against its committed file, the
// basic-data XML against its schema, the older versions of the format, the edge cases of
// saving and listing, and damaged files.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "basekit/tivexcept.h"
#include "formulacore/backtest.h"
#include "formulacore/engine.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/afxwin.h"
#include "platform/detail/text.h"
#include "platform/objbase.h"
#include "platform/testing/faults.h"
#include "stratlab/graphs/reportblocks.h"
#include "stratlab/graphs/savedreport.h"
#include "stratlab/graphs/simoptfileman.h"

namespace fs = std::filesystem;

namespace {

const char kChineseName[] = "\xB2\xE2\xCA\xD4\xC6\xDA\xBB\xF5";  // 测试期货 in GB18030

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

SIGNAL_CORE* Signal(int type, int side, const char* name, double price, int statement) {
  auto* s = new SIGNAL_CORE();
  s->Status = 1;
  s->Side = side;
  s->Name = name;
  s->Type = type;
  s->Price = price;
  s->Contracts = 1;
  s->StatementId = statement;
  s->Sequence = statement + 10;
  return s;
}

POSITION_CORE* Trade(POSITION_INFO* owner, int entryBar, int64_t entry, SIGNAL_CORE* in, int exitBar, int64_t exit,
                     SIGNAL_CORE* out, double net) {
  auto* t = new POSITION_CORE();
  t->Side = owner->Side;
  t->HighPrice = 3510;
  t->LowPrice = 3490.5;
  t->BarsHeld = exitBar < 0 ? 0 : exitBar - entryBar;
  t->Profit = {net, 2.5, net + 2.5, net, net / 35};
  t->SplitFrom = -1;
  t->Contracts = 1;
  t->EntryBar = entryBar;
  t->EntryStamp = entry;
  t->EntrySignal = in;
  t->ExitBar = exitBar;
  t->ExitStamp = exit;
  t->ExitSignal = out;
  t->Owner = owner;
  owner->Cores->Add(t);
  return t;
}

int64_t Stamp(int date, int hhmm) { return date * 10000000000LL + hhmm * 1000000LL; }

// A back-test of four bars: a long position closed by a named exit, and a short position
// whose first trade the simulator closed at the end of the day and whose second is open.
void MakeBacktest(SavedReport& r) {
  r.BasicData.DataKind = 2;
  r.BasicData.Period = 1;
  r.BasicData.PeriodKind = 1;
  r.BasicData.DayCount = 2;
  r.BasicData.TotalBars = 4;
  r.BasicData.ChangePeriod = 12.5;
  r.BasicData.FirstTime = Stamp(20261216, 930);
  r.BasicData.LastTime = Stamp(20261217, 1500);
  r.BasicData.FirstClose = 3500;
  r.BasicData.LastClose = 3512.5;
  r.BasicData.ItemName = kChineseName;
  r.BasicData.SystemName = "Crossing";
  r.BasicData.Cycle = "1Min";
  r.BasicData.PriceUnit = 1;
  r.BasicData.BasePrice = 1.0;
  r.BasicData.MoneyName = "\xD4\xAA";
  r.BasicData.ExchangeRate = 1.0;
  r.BasicData.Orderable = 1;
  r.BasicData.MarketKind = '0';
  r.BasicData.PriceScale = 0.1;
  r.BasicData.PriceScales = {{1000, 0.5}, {5000, 1}, {1e9, 2}};

  r.pReport = new STRATEGY_REPORT{};
  r.pReport->AllTrades.NetProfit = 37.5;
  r.pReport->AllTrades.TotalTrades = 3;
  r.pReport->LongTrades.NetProfit = 25;
  r.pReport->ShortTrades.MaxContractsHeld = -1;

  r.pPositions = new CPtrArray;
  auto* lng = new POSITION_INFO();
  lng->Cores = new CPtrArray;
  lng->Side = 1;
  lng->HighPrice = lng->LowPrice = lng->LastEntryPrice = 3500;
  lng->EntryName = "not stored";
  lng->MaxContracts = 1;
  lng->MaxEntries = 1;
  lng->MaxPositionProfit = 30;
  lng->RealizedProfit = 25;
  Trade(lng, 0, Stamp(20261216, 930), Signal(kSignalBuy, 1, "LongIn", 3500, 1), 1, Stamp(20261216, 1000),
        Signal(kSignalExitLong, 1, "", 3525, 2), 25);
  r.pPositions->Add(lng);
  auto* sht = new POSITION_INFO();
  sht->Cores = new CPtrArray;
  sht->Side = -1;
  sht->Entries = 1;
  sht->Contracts = 1;
  sht->LastEntryPrice = 3520;
  sht->MaxContracts = 2;
  sht->MaxEntries = 2;
  sht->MaxPositionLoss = -7.5;
  sht->OpenProfit = 7.5;
  Trade(sht, 2, Stamp(20261216, 1450), Signal(kSignalSell, -1, "", 3530, 3), 2, Stamp(20261216, 1500),
        Signal(kSignalStopEndOfDay, -1, "EndOfDay", 3517.5, 0), 12.5);
  Trade(sht, 3, Stamp(20261217, 1500), Signal(kSignalSell, -1, kChineseName, 3520, 3), -1, 0, nullptr, 7.5);
  r.pPositions->Add(sht);

  r.pResults = new CPtrArray;
  for (int i = 0; i < 4; ++i) {
    auto* p = new SIGNAL_RESULT();
    p->Stamp = i < 3 ? Stamp(20261216, 930 + i * 100) : Stamp(20261217, 1500);
    p->Equity = 10 * i;
    p->Position = i == 0 ? 1 : (i == 3 ? -1 : 0);
    if (i != 1) {
      p->Fills = new CPtrArray;
      p->Fills->Add(Signal(i == 0 ? kSignalBuy : kSignalSell, i == 0 ? 1 : -1, i == 2 ? "" : "Named", 3500 + i, i));
    }
    r.pResults->Add(p);
  }
  r.StopFlags[4] = 1;
  r.pTradeInfo = new TRADE_INFO{};
  std::memset(r.pTradeInfo, 0x5A, sizeof(TRADE_INFO));
  r.pInputs = new CPtrArray;
  r.pInputs->Add(new ReportInput{"Fast", "5"});
  r.pInputs->Add(new ReportInput{"", "dropped"});
  r.pInputs->Add(new ReportInput{"Slow", "20"});
  r.pBars = new CArrayEx<DATA_OBJECT>;
  r.pBars->SetSize(4);
  for (int i = 0; i < 4; ++i) {
    (*r.pBars)[i].close = 3500 + 4 * i;
    (*r.pBars)[i].firstKey = Stamp(20261216, 930 + i);
    (*r.pBars)[i].secondKey = Stamp(20261216, 931 + i);
    (*r.pBars)[i].alignKey = i;
  }
}

class ReportFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!AfxGetApp()) new CWinApp("report_file_test");
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    folder_ = fs::temp_directory_path() / ("reportfiles-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    ::CoUninitialize();
  }
  CString Path(const char* name) const { return CString((folder_ / name).string().c_str()); }

  // Loads the file; the exception's text when it fails, else empty.
  static std::string LoadError(const CString& path, SavedReport& report) {
    try {
      CSimOptFileMan().LoadSystemPerformance(path, report);
      return {};
    } catch (CTivException* e) {
      std::string text = e->GetErrorMessage().GetString();
      e->Delete();
      return text.empty() ? "error" : text;
    }
  }

  fs::path folder_;
};

TEST_F(ReportFileTest, AReportReadOrWrittenAsMemoryOrTheDiskFailsAtEachStepIsWholeOrAsItWas) {
  SavedReport made;
  MakeBacktest(made);
  const CString path = Path("backtest.spr");
  CSimOptFileMan().SaveSystemPerformance(path, made);

  SavedReport loaded;
  loaded.nUser = 77;
  const long allocations = platform::test::ForEachAllocationFailure(
      [&] {
        CSimOptFileMan().LoadSystemPerformance(path, loaded);
        return true;
      },
      [&](long n, bool result) {
        EXPECT_FALSE(result) << n;
        EXPECT_EQ(loaded.nMajor, 0) << "nothing half-read at allocation " << n;
        EXPECT_EQ(loaded.pResults, nullptr) << n;
        EXPECT_EQ(loaded.nUser, 77) << n;
      },
      [&](bool result) {
        EXPECT_TRUE(result);
        EXPECT_EQ(loaded.nMajor, 3);
        ASSERT_NE(loaded.pResults, nullptr);
      });
  EXPECT_GT(allocations, 5);

  const SavedReport empty;
  for (int error : {EIO, ENOSPC}) {
    const std::string before = ReadAll(path.GetString());
    const SavedReport& next = error == EIO ? empty : made;  // each replaces the other
    const long calls = platform::test::ForEachFileFailure(
        platform::test::kEveryFileCall, error,
        [&] {
          CSimOptFileMan().SaveSystemPerformance(path, next);
          return true;
        },
        [&](long n, bool result) {
          EXPECT_FALSE(result) << "the writer raises the error of call " << n;
          EXPECT_TRUE(ReadAll(path.GetString()) == before) << "error " << error << " at call " << n;
        },
        [&](bool result) {
          EXPECT_TRUE(result);
          EXPECT_FALSE(ReadAll(path.GetString()) == before);
        });
    EXPECT_GE(calls, 3) << "the writes, the sync and the rename";
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator{}), 1) << "no temporary left";
}

TEST_F(ReportFileTest, AHandMadeBacktestMatchesItsCommittedFileAndReadsBackWhole) {
  SavedReport made;
  MakeBacktest(made);
  const CString path = Path("backtest.spr");
  CSimOptFileMan().SaveSystemPerformance(path, made);
  const fs::path committed = fs::path(REPORT_FIXTURE_DIR) / "backtest.spr";
  if (std::getenv("UPDATE_REPORT_FIXTURES")) WriteAll(committed, ReadAll(path.GetString()));
  const std::string bytes = ReadAll(path.GetString());
  ASSERT_EQ(ReadAll(committed), bytes);

  SavedReport loaded;
  loaded.nUser = 77;
  ASSERT_EQ("", LoadError(path, loaded));
  EXPECT_EQ(77, loaded.nUser);
  EXPECT_EQ(3, loaded.nMajor);
  EXPECT_EQ(8, loaded.nMinor);
  EXPECT_EQ(20261216, loaded.nFirstDate);
  EXPECT_EQ(20261217, loaded.nLastDate);
  EXPECT_EQ(kChineseName, CString(loaded.BasicData.ItemName));
  ASSERT_EQ(3u, loaded.BasicData.PriceScales.size());
  EXPECT_EQ(2.0, loaded.BasicData.PriceScales[2].TickSize);
  EXPECT_EQ(0.1, loaded.BasicData.PriceScale);
  EXPECT_EQ(0, std::memcmp(made.pReport, loaded.pReport, sizeof(STRATEGY_REPORT)));
  EXPECT_EQ(0, std::memcmp(made.pTradeInfo, loaded.pTradeInfo, sizeof(TRADE_INFO)));
  ASSERT_EQ(2, loaded.pPositions->GetSize());
  const auto* shortPos = static_cast<POSITION_INFO*>(loaded.pPositions->GetAt(1));
  ASSERT_EQ(2, shortPos->Cores->GetSize());
  EXPECT_EQ(2, shortPos->EntryBar);
  EXPECT_EQ(-1, shortPos->ExitBar);  // the last trade is open
  EXPECT_EQ(Stamp(20261216, 1450), shortPos->EntryStamp);
  EXPECT_EQ(7.5, shortPos->OpenProfit);
  const auto* forced = static_cast<POSITION_CORE*>(shortPos->Cores->GetAt(0));
  ASSERT_NE(nullptr, forced->ExitSignal);
  EXPECT_EQ(kSignalStopEndOfDay, forced->ExitSignal->Type);
  EXPECT_EQ("EndOfDay", CString(forced->ExitSignal->Name));
  EXPECT_EQ(3, forced->EntrySignal->StatementId);
  const auto* open = static_cast<POSITION_CORE*>(shortPos->Cores->GetAt(1));
  EXPECT_EQ(nullptr, open->ExitSignal);
  EXPECT_EQ(kChineseName, CString(open->EntrySignal->Name));
  ASSERT_EQ(4, loaded.pResults->GetSize());
  EXPECT_EQ(nullptr, static_cast<SIGNAL_RESULT*>(loaded.pResults->GetAt(1))->Fills);
  EXPECT_EQ(-1, static_cast<SIGNAL_RESULT*>(loaded.pResults->GetAt(3))->Position);
  EXPECT_EQ(1, loaded.StopFlags[4]);
  ASSERT_EQ(2, loaded.pInputs->GetSize());  // the input without a name is not stored
  EXPECT_EQ("Slow", CString(static_cast<ReportInput*>(loaded.pInputs->GetAt(1))->Name));
  ASSERT_EQ(4, loaded.pBars->GetSize());
  EXPECT_EQ(0, std::memcmp(made.pBars->GetData(), loaded.pBars->GetData(), 4 * sizeof(DATA_OBJECT)));

  const CString again = Path("again.spr");
  CSimOptFileMan().SaveSystemPerformance(again, loaded);
  EXPECT_EQ(bytes, ReadAll(again.GetString()));
}

TEST_F(ReportFileTest, TheBasicDataTextPassesItsSchemaAndReadsBackFieldForField) {
  SavedReport made;
  MakeBacktest(made);
  struct Case {
    const char* label;
    std::function<void(SimBasicData&)> change;
  } cases[] = {
      {"price-scale steps", [](SimBasicData&) {}},
      {"no steps", [](SimBasicData& b) { b.PriceScales.clear(); }},
      {"foreign exchange", [](SimBasicData& b) { b.MarketKind = '9'; b.ExchangeRate = 7.12345678901234; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SimBasicData basic = made.BasicData;
    c.change(basic);
    const CString xml = CSimOptFileMan::BuildBasicDataXml(basic);
    ASSERT_FALSE(xml.IsEmpty());
    if (basic.MarketKind == '0') EXPECT_NE(-1, xml.Find("MarketKind=\"48\""));
    if (basic.PriceScales.empty()) EXPECT_EQ(-1, xml.Find("<PriceScale "));
    const fs::path file = folder_ / "basic.xml";
    WriteAll(file, platform::AcpToUtf8(xml.GetString()));
    const std::string command = "xmllint --noout --nonet --schema '" + std::string(REPORT_FIXTURE_DIR) +
                                "/basicdata.xsd' '" + file.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(0, std::system(command.c_str())) << xml.GetString();

    CMemFile memory;
    {
      CArchive ar(&memory, CArchive::store);
      ASSERT_EQ(1, CSimOptFileMan().WriteBasicDataXml(ar, basic));
    }
    memory.SeekToBegin();
    SimBasicData read;
    CArchive in(&memory, CArchive::load);
    CSimOptFileMan().ReadBasicDataXml(in, read);
    EXPECT_EQ(basic.MarketKind, read.MarketKind);
    EXPECT_EQ(basic.ExchangeRate, read.ExchangeRate);
    EXPECT_EQ(basic.FirstTime, read.FirstTime);
    EXPECT_EQ(basic.ItemName, read.ItemName);
    EXPECT_EQ(basic.MoneyName, read.MoneyName);
    EXPECT_EQ(basic.PriceScales.size(), read.PriceScales.size());
    EXPECT_EQ(CSimOptFileMan::BuildBasicDataXml(read), xml);
  }
}

// ---- Older files, composed from the format's tables ----------------------------------------

template <class T>
void Append(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void FillHead(StoredBasicHead& head, bool olderTimes) {
  head.DataKind = 2;
  head.TotalBars = 1;
  head.FirstClose = 3500;
  if (olderTimes) {
    const double first = 20261216.0 * 1e8 + 9300000, last = 20261216.0 * 1e8 + 15000000;
    std::memcpy(head.FirstTime, &first, 8);
    std::memcpy(head.LastTime, &last, 8);
  } else {
    const int64_t first = Stamp(20261216, 930), last = Stamp(20261216, 1500);
    std::memcpy(head.FirstTime, &first, 8);
    std::memcpy(head.LastTime, &last, 8);
  }
}

// A file of the version pair with one position of one closed trade, one result point, one
// input and one bar, in the forms that version stores.
std::string OlderFile(int major, int minor, const std::string& xml) {
  std::string f;
  Append(f, int32_t(major));
  Append(f, int32_t(minor));
  const bool olderTimes = minor <= 6;
  if (minor == 0 || minor == 1) {
    StoredBasic595 b{};
    FillHead(b.Head, true);
    std::strcpy(b.ItemName, "IF2612");
    std::strcpy(b.Cycle, "1Min");
    Append(f, b);
    if (minor == 1) {
      Append(f, int32_t(2));
      Append(f, 300.0);
      f.append(10, 'x');
    }
  } else if (major > 2 || minor > 7) {
    f += char(xml.size() < 255 ? xml.size() : 0xFF);
    if (xml.size() >= 255) Append(f, uint16_t(xml.size()));
    f += xml;
  } else if (minor <= 4) {
    StoredBasic616 b{};
    FillHead(b.Head, true);
    std::strcpy(b.ItemName, "IF2612");
    b.PriceUnit = 1;
    Append(f, b);
  } else {
    StoredBasic655 b{};
    FillHead(b.Base.Base.Head, minor < 7);
    std::strcpy(b.Base.Base.ItemName, "IF2612");
    b.Base.Base.PriceUnit = 0;
    std::strcpy(b.Base.MoneyName, "USD");
    b.Base.ExchangeRate = 7;
    b.Base.Orderable = 1;
    b.MarketKind = '9';
    b.PriceScale = 0.01;
    if (minor < 7)
      f.append(reinterpret_cast<const char*>(&b), 638);
    else
      Append(f, b);
  }
  f.append(360, '\0');
  Append(f, int32_t(1));  // one position
  StoredPositionInfo info{};
  info.Side = 1;
  info.RealizedProfit = 10;
  Append(f, info);
  Append(f, int32_t(1));
  StoredPositionCore core{};
  core.Side = 1;
  core.EntryBar = 0;
  core.ExitBar = 0;
  if (olderTimes) {
    const double entry = 20261216.0 * 1e8 + 9300000, exit = 20261216.0 * 1e8 + 15000000;
    std::memcpy(&core.EntryStamp, &entry, 8);
    std::memcpy(&core.ExitStamp, &exit, 8);
  } else {
    core.EntryStamp = Stamp(20261216, 930);
    core.ExitStamp = Stamp(20261216, 1500);
  }
  Append(f, core);
  Append(f, int32_t(1));  // one result point
  if (olderTimes)
    Append(f, 20261216.0 * 1e8 + 9300000);
  else
    Append(f, Stamp(20261216, 930));
  Append(f, 10.0);
  Append(f, int32_t(0));
  Append(f, int32_t(0));
  for (int k = 0; k < 5; ++k) Append(f, int32_t(k == 0));
  std::string trade(minor > 5 ? 224 : 220, '\0');
  for (size_t i = 0; i < trade.size(); ++i) trade[i] = char(i);
  f += trade;
  Append(f, int32_t(1));
  if (minor < 3) {
    Append(f, 1.0);
    Append(f, 50.0);
    Append(f, 1.0);
    Append(f, 12.0);
    Append(f, int32_t(1));
  }
  Append(f, int32_t(6));
  f += "Fast  ";
  if (minor >= 3) {
    Append(f, int32_t(3));
    f += "12 ";
  }
  Append(f, int32_t(1));  // one bar
  DATA_OBJECT bar{};
  bar.close = 3500;
  if (minor > 6) {
    bar.firstKey = Stamp(20261216, 930);
    bar.secondKey = Stamp(20261216, 931);
    Append(f, bar);
  } else {
    f.append(reinterpret_cast<const char*>(&bar), 144);
    Append(f, 20261216.0 * 1e8 + 9300000);
    Append(f, 20261216.0 * 1e8 + 9310000);
  }
  return f;
}

TEST_F(ReportFileTest, OlderVersionsReadInTheirOwnForms) {
  SavedReport made;
  MakeBacktest(made);
  made.BasicData.MoneyName = "USD";
  made.BasicData.LastTime = Stamp(20261216, 1500);
  const std::string xml = CSimOptFileMan::BuildBasicDataXml(made.BasicData).GetString();
  struct Case {
    int major, minor;
    const char* money;  // "" for the money text of the resources
    double exchangeRate;
    int orderable;
  } cases[] = {
      {2, 5, "", 7, 1}, {2, 6, "", 7, 1}, {2, 7, "USD", 7, 1}, {3, 0, "", 1, 1},
      {3, 1, "", 1, 1}, {1, 8, "", 1, 1}, {3, 8, "USD", 1, 1}, {2, 3, "", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.major << "," << c.minor);
    const CString path = Path("older.spr");
    WriteAll(path.GetString(), OlderFile(c.major, c.minor, xml));
    if (std::getenv("UPDATE_REPORT_FIXTURES"))  // seeds of the report file's fuzz target
      WriteAll(fs::path(REPORT_FIXTURE_DIR) / "../../../fuzz/corpus/report_file_fuzz" /
                   ("older_" + std::to_string(c.major) + "_" + std::to_string(c.minor)),
               OlderFile(c.major, c.minor, xml));
    SavedReport r;
    ASSERT_EQ("", LoadError(path, r));
    EXPECT_EQ(20261216, r.nFirstDate);
    EXPECT_EQ(Stamp(20261216, 1500), r.BasicData.LastTime);
    if (*c.money)
      EXPECT_EQ(c.money, CString(r.BasicData.MoneyName));
    else  // the resources' "Pt|元|%": part 1 for a price unit below 1, else part 0
      EXPECT_EQ(r.BasicData.PriceUnit < 1 ? CString("\xD4\xAA") : CString("Pt"), r.BasicData.MoneyName);
    EXPECT_EQ(c.exchangeRate, r.BasicData.ExchangeRate);
    EXPECT_EQ(c.orderable, r.BasicData.Orderable);
    const auto* core = static_cast<POSITION_CORE*>(static_cast<POSITION_INFO*>(r.pPositions->GetAt(0))->Cores->GetAt(0));
    EXPECT_EQ(Stamp(20261216, 930), core->EntryStamp);
    EXPECT_EQ(Stamp(20261216, 1500), core->ExitStamp);
    EXPECT_EQ(Stamp(20261216, 930), static_cast<SIGNAL_RESULT*>(r.pResults->GetAt(0))->Stamp);
    const BYTE* trade = reinterpret_cast<const BYTE*>(r.pTradeInfo);
    if (c.minor <= 5) {
      int32_t widened;
      std::memcpy(&widened, trade + 32, 4);
      EXPECT_EQ(1, widened);
      EXPECT_EQ(32, trade[36]);
      EXPECT_EQ(219, trade[223]);
    } else {
      EXPECT_EQ(223, trade[223]);
    }
    const auto* input = static_cast<ReportInput*>(r.pInputs->GetAt(0));
    EXPECT_EQ("Fast", CString(input->Name));
    EXPECT_EQ(c.minor < 3 ? "12.000000" : "12", CString(input->Value));
    EXPECT_EQ(Stamp(20261216, 931), (*r.pBars)[0].secondKey);
    EXPECT_EQ(0, (*r.pBars)[0].alignKey);
  }
}

TEST_F(ReportFileTest, OldestInputsAreOptimiseEntries) {
  const CString path = Path("oldest.spr");
  WriteAll(path.GetString(), OlderFile(2, 2, ""));
  SavedReport r;
  ASSERT_EQ("", LoadError(path, r));
  const auto* input = static_cast<ReportInput*>(r.pInputs->GetAt(0));
  EXPECT_EQ("Fast", CString(input->Name));
  EXPECT_EQ("12.000000", CString(input->Value));
}

// ---- Saving and listing ----------------------------------------------------------------------

TEST_F(ReportFileTest, SavingCases) {
  {
    SCOPED_TRACE("no trades");
    SavedReport r;
    MakeBacktest(r);
    SavedReport empty;
    empty.BasicData = r.BasicData;
    std::swap(empty.pResults, r.pResults);
    const CString path = Path("empty.spr");
    CSimOptFileMan().SaveSystemPerformance(path, empty);
    SavedReport loaded;
    ASSERT_EQ("", LoadError(path, loaded));
    EXPECT_EQ(0, loaded.pPositions->GetSize());
    EXPECT_EQ(4, loaded.pResults->GetSize());
  }
  {
    SCOPED_TRACE("a 300-byte signal name");
    SavedReport r;
    MakeBacktest(r);
    std::string name("AB");
    while (name.size() < 300) name += "\xD6\xD0";  // 中: the 255th byte would split one
    auto* core = static_cast<POSITION_CORE*>(static_cast<POSITION_INFO*>(r.pPositions->GetAt(0))->Cores->GetAt(0));
    core->EntrySignal->Name = name.c_str();
    auto* input = static_cast<ReportInput*>(r.pInputs->GetAt(0));
    input->Value = name.c_str();
    const CString path = Path("long.spr");
    CSimOptFileMan().SaveSystemPerformance(path, r);
    SavedReport loaded;
    ASSERT_EQ("", LoadError(path, loaded));
    auto* read = static_cast<POSITION_CORE*>(static_cast<POSITION_INFO*>(loaded.pPositions->GetAt(0))->Cores->GetAt(0));
    EXPECT_EQ(name.substr(0, 254), std::string(read->EntrySignal->Name.GetString()));
    EXPECT_EQ(name.substr(0, 254), std::string(static_cast<ReportInput*>(loaded.pInputs->GetAt(0))->Value.GetString()));
  }
  {
    SCOPED_TRACE("a failed save keeps the old file");
    SavedReport r;
    MakeBacktest(r);
    const CString path = Path("kept.spr");
    CSimOptFileMan().SaveSystemPerformance(path, r);
    const std::string before = ReadAll(path.GetString());
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    bool raised = false;
    try {
      CSimOptFileMan().SaveSystemPerformance(path, r);
    } catch (CTivException* e) {
      raised = true;
      e->Delete();
    }
    fs::permissions(folder_, fs::perms::owner_all);
    if (::geteuid() != 0) EXPECT_TRUE(raised);
    EXPECT_EQ(before, ReadAll(path.GetString()));
  }
}

TEST_F(ReportFileTest, ListingTakesOrderableReportsAndSkipsDamagedFiles) {
  const fs::path simulation = folder_ / "Simulation";
  fs::create_directories(simulation / "sub.spr");
  SavedReport r;
  MakeBacktest(r);
  CSimOptFileMan files;
  files.SaveSystemPerformance((simulation / "A.SPR").string().c_str(), r);
  files.SaveSystemPerformance((simulation / "b.spr.bak").string().c_str(), r);
  r.BasicData.Orderable = 0;
  files.SaveSystemPerformance((simulation / "hidden.spr").string().c_str(), r);
  WriteAll(simulation / "damaged.spr", std::string("\x03\0\0\0\x08\0\0\0\x05<Bad", 13));
  WriteAll(simulation / "foreign.spr", "not a report");

  char previous[1024];
  ASSERT_NE(nullptr, ::getcwd(previous, sizeof previous));
  ASSERT_EQ(0, ::chdir(folder_.c_str()));
  CPtrArray entries;
  files.ListSavedReports(&entries);
  ASSERT_EQ(0, ::chdir(previous));
  ASSERT_EQ(1, entries.GetSize());
  auto* entry = static_cast<SavedReportEntry*>(entries[0]);
  EXPECT_EQ("A.SPR", CString(entry->FileName));
  EXPECT_EQ(kChineseName, CString(entry->BasicData.ItemName));
  EXPECT_EQ(0, entry->nSelected);
  delete entry;

  SavedReport hidden;
  EXPECT_EQ("", LoadError((simulation / "hidden.spr").string().c_str(), hidden));
  EXPECT_EQ(0, hidden.BasicData.Orderable);
}

// ---- Damaged files ---------------------------------------------------------------------------

TEST_F(ReportFileTest, AFileCutAnywhereIsUnreadableAndTheRecordStaysAsItWas) {
  SavedReport made;
  MakeBacktest(made);
  const CString path = Path("whole.spr");
  CSimOptFileMan().SaveSystemPerformance(path, made);
  const std::string bytes = ReadAll(path.GetString());
  SavedReport kept;
  ASSERT_EQ("", LoadError(path, kept));
  const CString cut = Path("cut.spr");
  for (size_t length = 0; length < bytes.size(); ++length) {
    WriteAll(cut.GetString(), bytes.substr(0, length));
    ASSERT_NE("", LoadError(cut, kept)) << length;
    ASSERT_EQ(2, kept.pPositions->GetSize()) << length;
  }
}

TEST_F(ReportFileTest, DamagedFieldsAreReadFailures) {
  SavedReport made;
  MakeBacktest(made);
  const std::string xml = CSimOptFileMan::BuildBasicDataXml(made.BasicData).GetString();
  const std::string good = OlderFile(3, 8, xml);
  // The offsets of the counts after the XML text of OlderFile's file.
  const size_t xmlEnd = 8 + 3 + xml.size();
  const size_t positionCount = xmlEnd + 360;
  const size_t tradeCount = positionCount + 4 + 92;
  const size_t pointCount = tradeCount + 4 + 1204;
  const size_t inputCount = pointCount + 4 + 24 + 20 + 224;
  auto withInt = [&](size_t at, int32_t value) {
    std::string f = good;
    std::memcpy(&f[at], &value, 4);
    return f;
  };
  auto withXml = [&](std::string text) { return OlderFile(3, 8, text); };
  auto replaced = [&](const char* from, const char* to) {
    std::string text = xml;
    const size_t at = text.find(from);
    return at == std::string::npos ? std::string() : text.replace(at, std::strlen(from), to);
  };
  struct Case {
    const char* label;
    std::string file;
  } cases[] = {
      {"positions beyond the file", withInt(positionCount, 100000)},
      {"negative positions", withInt(positionCount, -1)},
      {"trades beyond the file", withInt(tradeCount, 0x7FFFFFFF)},
      {"points beyond the file", withInt(pointCount, 1000)},
      {"inputs beyond the file", withInt(inputCount, 1 << 30)},
      {"a text of 256 bytes", withInt(inputCount + 4, 256)},
      {"bars beyond the file", withInt(good.size() - 164, 2)},
      {"text that is not XML", withXml("BasicData DataKind=1")},
      {"no BasicData", withXml("<Other/>")},
      {"no PriceScales", withXml(replaced("<PriceScales>", "<Scales>"))},
      {"a missing attribute", withXml(replaced("DataKind=", "Kind="))},
      {"an unconvertible attribute", withXml(replaced("TotalBars=\"4\"", "TotalBars=\"four\""))},
      {"a real that is no number", withXml(replaced("PriceScale=\"0.1\"", "PriceScale=\"0.1x\""))},
  };
  const CString path = Path("bad.spr");
  WriteAll(path.GetString(), good);
  SavedReport kept;
  ASSERT_EQ("", LoadError(path, kept));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_FALSE(c.file.empty());
    WriteAll(path.GetString(), c.file);
    EXPECT_NE("", LoadError(path, kept));
    EXPECT_EQ(1, kept.pPositions->GetSize());
  }
  SavedReport none;
  EXPECT_NE("", LoadError(Path("missing.spr"), none));
}

}  // namespace
