// The strategy object's chart-form record: a byte-equal second store, the older formats a
// test writer makes, and the load checks that lower the execute mode when the user, the host,
// its accounts or its order kinds no longer allow what was stored.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "basekit/tivexcept.h"
#include "charthost.h"
#include "chart_fixture.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "stratengine/main.h"
#include "stratengine/tradepage.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/profitchart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/system.h"
#include "stratlab/series/subcanvas.h"

namespace system_archive_test {
namespace {

using Bytes = std::vector<BYTE>;

// The trade settings host with the account check and the host part recorded.
class ArchiveHost : public charttest::TradeChartHost {
 public:
  // The host's verdict for whatever account number it is asked about: 1 accepts, 0 refuses.
  int accountAnswer = 1;
  std::vector<std::string> checkedNumbers;
  std::vector<std::vector<int>> hostParts;  // {storing, object version, format version}
  // The number arrives as an untyped pointer and is read as a C string. Keeping each number asked
  // for lets a test see which accounts a load checks, and not just the outcome.
  int TivCheckAccountInfo(void* pNumber, void*) override {
    checkedNumbers.emplace_back(static_cast<const char*>(pNumber));
    return accountAnswer;
  }
  // Notes the call but neither reads nor writes the archive, so the host part takes no bytes in
  // the records that these tests build and compare. The pointer goes back unchanged.
  void* TivSetupEXSerialize(CArchive& ar, void* pData, int n1, int n2) override {
    hostParts.push_back({ar.IsStoring() ? 1 : 0, n1, n2});
    return pData;
  }
};

// What a stored strategy holds, for the test writer of older formats.
struct Stored {
  // Each pair is quantity first, then number, the order in which Written streams them.
  std::vector<std::pair<int, std::string>> accounts;
  // Mode 2 is automatic trading, 1 alarm orders and 0 neither. Entry kind 1 and exit kind 2 are
  // both among the order kinds SetUp offers for either side, so the defaults do not lower the mode
  // by themselves.
  int mode = 2, entry = 1, exit = 2, active = 1, source = 0;
  TRADE_INFO trade{};
  STRATEGY_TRADE_SETTINGS work{};
};

// Keeps one canvas, one stock and one recorded host for all objects of a test. The load checks
// also read process-wide state (the user record, the library usage and the process mode), so SetUp
// saves that and TearDown puts it back; a test may change it freely in between.
class SystemArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    charttests::App();
    canvas_.SetMainStockBase(&stock_);
    canvas_.AddSubCanvas();
    pane_ = canvas_.AddSubCanvas();
    canvas_.SetMasterIF(&host_);
    // The user record is static and shared by the whole process, so the copy is taken before
    // anything below overwrites it.
    savedUser_ = CSysTradeMain::m_TivUserInfo;
    TIV_USERINFO& user = CSysTradeMain::m_TivUserInfo;
    std::memset(&user, 0, sizeof user);
    // A fixed field of ten characters padded with blanks, not a terminated string. The round trip
    // expects the plain "trader7" in FilePath, so the padding must not come back.
    std::memcpy(user.userId, "trader7   ", 10);
    // Five permissions, all granted. The load cases switch single ones off: "10111" clears the
    // second place, which their captions call byte 25, and "11110" the fifth, byte 28.
    std::memcpy(user.flags, "11111", 5);
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    savedUsage_ = data.nLibraryUsage;
    savedProcess_ = data.nProcessMode;
    // Usage 9 is the FX mode, which takes the execute mode to 0, so the tests start from 0.
    data.nLibraryUsage = 0;
    data.nProcessMode = 0;
    CODE_INFO& code = Property().code;
    std::memset(code.shortCode, ' ', sizeof code.shortCode);
    std::memcpy(code.shortCode, "cu2701", 6);
    // The symbol permission: 2 lets automatic trading through, 1 caps the mode at alarm orders and
    // 0 ends both.
    code.orderField = 2;
    // The factor behind the converted costs of the old price unit: 0.5 stored comes back as 3.5.
    code.marketTime.exchangeRate = 7.0;
    // The last account carries '0' as its fourth value, which makes it unusable; one such account
    // in a stored list is enough to lower the mode to 0.
    host_.accounts = {{"A-100", "first", "pw1"}, {"B-200", "second", "pw2"}, {"C-300", "closed", "", '0'}};
    // Different values for the two accounts, so a loaded 22 proves that B-200 was matched by its
    // number and not by its place in the list.
    host_.accounts[0].kindValue = 11;
    host_.accounts[1].kindValue = 22;
    // The last number tells where a kind may be used: 1 for entry, 2 for exit, 3 for both. Kind 5
    // is therefore valid as an exit and not as an entry.
    host_.orderKinds = {{"market", 1, 3}, {"limit", 2, 3}, {"exit only", 5, 2}};
  }
  void TearDown() override {
    for (CSystem* object : objects_) {
      // A pane lists its objects, as FindObject shows, so each object leaves it before being
      // deleted.
      object->SetSubCanvas(nullptr);
      delete object;
    }
    // The host and the stock are destroyed before the canvas, so the canvas has to let go of both
    // here.
    canvas_.SetMasterIF(nullptr);
    canvas_.SetMainStockBase(nullptr);
    CSysTradeMain::m_TivUserInfo = savedUser_;
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    data.nLibraryUsage = savedUsage_;
    data.nProcessMode = savedProcess_;
  }
  // The stock's own property, not a copy: a change made through it is what the next load on this
  // stock sees.
  CHART_PROPERTY& Property() { return *static_cast<CHART_PROPERTY*>(stock_.GetProperty()); }

  // Builds a strategy formula with a new, empty body. NewObject passes that body on through
  // TakeFormula.
  static _FORMULA_BASICINFO StrategyFormula() {
    _FORMULA_BASICINFO f;
    f.kind = KIND_STRATEGY;
    CFormulaManager manager;
    manager.LoadNewFormula(&f);
    // Set again after LoadNewFormula, so the result carries the strategy kind whatever that call
    // leaves in the record.
    f.kind = KIND_STRATEGY;
    f.name = "Cross";
    f.path = legacykit::GetCurrentDirectoryA() + "/TivLang/Strategys/Cross.qst";
    return f;
  }
  // Makes an object on the shared stock and the second pane and lists it for deletion in TearDown,
  // so a test never deletes it itself. A formula without a body skips TakeFormula.
  CSystem* NewObject(_FORMULA_BASICINFO formula) {
    auto* object = new CSystem(FORMULA_OBJECT_STRATEGY, formula, &stock_);
    if (formula.data) object->TakeFormula(formula);
    object->SetSubCanvas(pane_);
    objects_.push_back(object);
    return object;
  }
  // A load target without a formula body, so what it holds after a load comes from the record.
  CSystem* NewEmpty() {
    _FORMULA_BASICINFO none;
    none.kind = KIND_STRATEGY;
    return NewObject(none);
  }
  // A strategy in automatic trading for two accounts, with costs and stops set.
  CSystem* Trading() {
    CSystem* object = NewObject(StrategyFormula());
    SYSTRADE_INFO info;
    info.Name = "Cross";
    // Defaults come first, because the call fills the whole setup and would overwrite fields set
    // before it.
    CSysTradeSettingFile::SetDefaultSysTradeInfo(&info.Setup);
    info.Setup.Excute = 2;
    info.Setup.EnterPrice = 1;
    info.Setup.ExitPrice = 5;
    info.Setup.MultiAccount = 1;
    info.Setup.Start = 1;
    info.Setup.GroupIndex = 4;
    // This and the fields around it get values away from zero, so that a load which lost one would
    // show in the bytes of the second store.
    info.Setup.Reserved[3] = 9;
    info.Setup.AlertSounds[2] = {1, "Data/Alert.wav"};
    info.Setup.Trade.FixedContracts = 3;
    info.Setup.Trade.EntryCommission = 0.5;
    info.Setup.Trade.StopEndOfDay.Time = 143000;
    info.Setup.AccountList = new CPtrArray;
    for (const char* number : {"A-100", "B-200"}) {
      auto* account = new M_ACCOUNT_INFO;
      account->Number = number;
      // The name and the password are set only to show that neither reaches the record.
      account->AccountName = "name of the account";
      account->Password = "secret-word";
      account->Quantity = 2;
      account->Confirmed = 1;
      info.Setup.AccountList->Add(account);
    }
    object->SetSysTradeInfo(info);
    // Set after SetSysTradeInfo and to 7 where the setup has 3, so a test can tell the working
    // settings from the setup after a load.
    object->GetWorkTradeSettings()->Trade.FixedContracts = 7;
    return object;
  }

  // Answers the bytes written. A raised exception becomes a test failure instead of ending the
  // test, and the bytes stored up to then are still returned.
  static Bytes Store(CSystem* pObject) {
    CMemFile file;
    {
      // The archive buffers its output and flushes it when it is destroyed, so it lives in an
      // inner block that ends before the file is read.
      CArchive ar(&file, CArchive::store);
      try {
        pObject->Serialize(ar);
      } catch (CTivException* e) {
        ADD_FAILURE() << "store raised " << e->m_nArchiveCause << " " << e->GetErrorMessage().GetString();
        e->Delete();
      }
    }
    return Read(file);
  }
  // The qualified call bypasses the override and stores the base part alone. Its length is the
  // offset at which the system part starts in a full record: versions at +0 and +4, the account
  // count at +8.
  static Bytes FormulaPart(CSystem* pObject) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      pObject->CFormulaChart::Serialize(ar);
    }
    return Read(file);
  }
  static Bytes Read(CMemFile& file) {
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    // After a store the position stands at the end, so it goes back to the start before reading.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
  }
  // Takes the bytes by value because CMemFile attaches to a writable buffer instead of copying it.
  // Exceptions pass through to the caller, who has to call Delete on them.
  static void Load(CSystem* pObject, Bytes bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    pObject->Serialize(ar);
  }
  // Loads and answers the execute mode; -1 when the load raised.
  int LoadedMode(const Bytes& bytes, CSystem** ppLoaded = nullptr) {
    CSystem* loaded = NewEmpty();
    // Handed out before the load, so the caller has a valid object even when the load raises.
    if (ppLoaded) *ppLoaded = loaded;
    try {
      Load(loaded, bytes);
    } catch (CTivException* e) {
      ADD_FAILURE() << "load raised " << e->GetErrorMessage().GetString();
      e->Delete();
      return -1;
    }
    return loaded->GetSystemTradeExcute();
  }

  // The system part of format nFormat (object version 1) as the table lays it out, after
  // the formula part of pFormula.
  Bytes Written(CSystem* pFormula, const Stored& s, int nFormat) {
    // Builds a record by hand, so that formats the class no longer writes can be loaded. The order
    // of the items is the layout itself: each condition on nFormat adds what that format
    // introduced, and moving a line shifts everything after it.
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      pFormula->CFormulaChart::Serialize(ar);
      // Works on a copy, so the lambda can give writable addresses at raw offsets into the record.
      // Those offsets follow the layout of TRADE_INFO and must change with it; the compiler will
      // not notice a mismatch.
      TRADE_INFO t = s.trade;
      auto bytes = [&t](size_t from) { return reinterpret_cast<BYTE*>(&t) + from; };
      // Object version, format version, account count: twelve bytes before the first account.
      ar << int32_t{1} << static_cast<int32_t>(nFormat) << static_cast<int32_t>(s.accounts.size());
      for (const auto& [quantity, number] : s.accounts) ar << static_cast<int32_t>(quantity) << CString(number.c_str());
      // Format 8 brought these two, so a record of format 6 loads with sizing method 0 whatever
      // s.trade holds.
      if (nFormat > 7) ar << t.SizingMethod << t.TradeAmount;
      ar << t.FixedContracts << static_cast<int32_t>(s.mode) << static_cast<int32_t>(s.entry)
         << static_cast<int32_t>(s.exit) << static_cast<int32_t>(s.active) << int32_t{0};
      ar << t.PyramidingMode << t.EntryLimit << t.ContractLimit;
      // Present from format 9. A load of an older record answers 1 in its place.
      if (nFormat > 8) ar << t.ContractUnit;
      // The two raw blocks, 136 bytes here and 52 below, have the same lengths as those in the
      // older working settings, where they come in the opposite order.
      ar.Write(bytes(88), 136);
      for (int i = 0; i < 4; ++i) ar << int32_t{0} << CString();
      ar.Write(bytes(36), 52);
      ar << int32_t{0} << CString("Stored name") << static_cast<int32_t>(s.source);
      const BYTE reserved[16] = {};
      ar.Write(reserved, 16);
      if (nFormat > 6) ar << int32_t{0} << int32_t{0};
      STRATEGY_TRADE_SETTINGS w = s.work;
      // From format 9 the working settings are one raw copy of the structure. Before that they go
      // field by field without ContractUnit, which is why formats 6 and 8 load 1 there and not the
      // 6 set by Plain.
      if (nFormat >= 9) {
        ar.Write(&w, sizeof w);
      } else {
        TRADE_INFO& wt = w.Trade;
        ar << wt.SizingMethod << wt.FixedContracts << wt.TradeAmount << wt.TradeDirection << wt.PyramidingMode
           << wt.EntryLimit << wt.ContractLimit;
        ar.Write(&wt.EntryCommission, 52);
        ar.Write(&wt.StopTiming, 136);
        ar.Write(&w.ProfitChart, sizeof w.ProfitChart);
      }
      // Eight bytes end the record. A cut of twelve therefore reaches four bytes into the working
      // settings.
      ar << int32_t{0} << int32_t{0};
    }
    return Read(file);
  }
  // A record that passes every load check. ContractUnit is 4 in the setup and 6 in the working
  // settings, so mixing the two up shows, and the end-of-day time already has six digits and needs
  // no conversion.
  static Stored Plain() {
    Stored s;
    s.accounts = {{2, "A-100"}};
    s.trade.FixedContracts = 1;
    s.trade.ContractUnit = 4;
    s.trade.StopEndOfDay.Time = 143000;
    s.work.Trade.ContractUnit = 6;
    return s;
  }

  // The canvas is declared first because the stock is built with its address. Members go in
  // reverse order, so the host and the stock die before the canvas.
  CCanvas canvas_;
  CStock stock_{&canvas_};
  CSubCanvas* pane_ = nullptr;
  ArchiveHost host_;
  // Owned here and deleted in TearDown. They stand in order of creation, which the short-record
  // test relies on when it takes front().
  std::vector<CSystem*> objects_;
  TIV_USERINFO savedUser_{};
  int savedUsage_ = 0, savedProcess_ = 0;
};

bool Contains(const Bytes& bytes, const char* text) {
  // The length is taken from the iterators, so zero bytes within the record do not end the search.
  const std::string all(bytes.begin(), bytes.end());
  return all.find(text) != std::string::npos;
}

TEST_F(SystemArchiveTest, AnAutomaticStrategyWithTwoAccountsComesBackAndStoresTheSameBytes) {
  CSystem* source = Trading();
  const Bytes first = Store(source);
  const Bytes formula = FormulaPart(source);
  // Makes sure that two version numbers follow the formula part before they are copied out.
  ASSERT_GT(first.size(), formula.size() + 8);
  int32_t versions[2];
  std::memcpy(versions, first.data() + formula.size(), sizeof versions);
  EXPECT_EQ(versions[0], 1);
  EXPECT_EQ(versions[1], 11);
  EXPECT_FALSE(Contains(first, "secret-word")) << "no password reaches the form";
  EXPECT_FALSE(Contains(first, "name of the account"));
  EXPECT_TRUE(Contains(first, "B-200"));

  CSystem* loaded = nullptr;
  EXPECT_EQ(LoadedMode(first, &loaded), 2);
  SYSTRADE_INFO* info = loaded->GetSysTradeInfo();
  ASSERT_NE(info->Setup.AccountList, nullptr);
  ASSERT_EQ(info->Setup.AccountList->GetSize(), 2);
  const auto* account = static_cast<const M_ACCOUNT_INFO*>(info->Setup.AccountList->GetAt(1));
  EXPECT_STREQ(account->Number, "B-200");
  EXPECT_EQ(account->Quantity, 2);
  EXPECT_EQ(account->KindValue, 22) << "the host's integer";
  EXPECT_TRUE(account->Password.IsEmpty() && account->AccountName.IsEmpty());
  EXPECT_EQ(static_cast<const M_ACCOUNT_INFO*>(info->Setup.AccountList->GetAt(0))->Confirmed, 1)
      << "automatic trading stays active for the accepted first account";
  // Two accounts were stored but the host was asked about the first alone.
  EXPECT_EQ(host_.checkedNumbers, std::vector<std::string>{"A-100"});
  EXPECT_STREQ(info->Name, "Cross") << "the formula's name";
  EXPECT_STREQ(info->FilePath, "trader7") << "the current user's id";
  EXPECT_EQ(info->OrderRight, '1');
  EXPECT_EQ(info->Setup.Trade.FixedContracts, 3);
  EXPECT_EQ(info->Setup.Trade.StopEndOfDay.Time, 143000);
  EXPECT_EQ(info->Setup.AlertSounds[2].OnOff, 1);
  EXPECT_STREQ(info->Setup.AlertSounds[2].File, "Data/Alert.wav");
  EXPECT_EQ(loaded->GetWorkTradeSettings()->Trade.FixedContracts, 7);
  // One store and one load so far, both with object version 1 and format 11. This has to stand
  // before the second store below, which adds an entry of its own.
  EXPECT_EQ(host_.hostParts, (std::vector<std::vector<int>>{{1, 1, 11}, {0, 1, 11}}));

  EXPECT_EQ(Store(loaded), first);
}

TEST_F(SystemArchiveTest, OlderFormatsReadTheirLayoutOfTheWorkingSettings) {
  CSystem* formula = NewObject(StrategyFormula());
  Stored s = Plain();
  // Mode 0 is the lowest, so the load checks have nothing to lower and the cases differ by layout
  // alone.
  s.mode = 0;
  s.work.Trade.FixedContracts = 8;
  s.work.ProfitChart.LineWeight = 3;
  s.trade.SizingMethod = 1;
  s.trade.TradeAmount = 5000;
  // The expected values follow from what each format carries: 6 has neither sizing nor contract
  // unit (0 and 1), 8 has the sizing but no unit (1 and 1), 9 and 11 have both, with 4 in the
  // setup and 6 in the working settings.
  const struct {
    int format;
    int contractUnit, workUnit;  // TRADE_INFO offset 32 of the setup and of the working settings
    int sizing;
  } cases[] = {{6, 1, 1, 0}, {8, 1, 1, 1}, {9, 4, 6, 1}, {11, 4, 6, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    CSystem* loaded = nullptr;
    EXPECT_EQ(LoadedMode(Written(formula, s, c.format), &loaded), 0);
    const SYSTRADE_INFO* info = loaded->GetSysTradeInfo();
    EXPECT_EQ(info->Setup.Trade.ContractUnit, c.contractUnit);
    EXPECT_EQ(info->Setup.Trade.SizingMethod, c.sizing) << "items 5 and 6 from format 8";
    EXPECT_EQ(loaded->GetWorkTradeSettings()->Trade.ContractUnit, c.workUnit);
    EXPECT_EQ(loaded->GetWorkTradeSettings()->Trade.FixedContracts, 8);
    EXPECT_EQ(loaded->GetWorkTradeSettings()->ProfitChart.LineWeight, 3);
    EXPECT_EQ(host_.hostParts.back(), (std::vector<int>{0, 1, c.format})) << "the host reads with the stored versions";
  }
}

TEST_F(SystemArchiveTest, TheLoadChecksLowerTheExecuteMode) {
  CSystem* formula = NewObject(StrategyFormula());
  // The first row passes every check and most others spoil one thing in it. For example, flags
  // "10111" leave the first permission at '1' and clear the second, which costs automatic trading
  // but keeps alarm orders: mode 2 becomes 1.
  const struct {
    const char* what;
    std::vector<std::pair<int, std::string>> accounts;
    int mode;
    int orderField;
    const char* userFlags;
    int usage;
    int expected;
  } cases[] = {
      {"every check passes", {{1, "A-100"}}, 2, 2, "11111", 0, 2},
      {"an account the host no longer offers", {{1, "Z-999"}}, 2, 2, "11111", 0, 0},
      {"the account found without regard to case", {{1, "a-100"}}, 2, 2, "11111", 0, 2},
      {"several accounts pass over an unusable one", {{1, "A-100"}, {1, "C-300"}}, 2, 2, "11111", 0, 0},
      {"symbol permission 0", {{1, "A-100"}}, 1, 0, "11111", 0, 0},
      {"symbol permission 1", {{1, "A-100"}}, 2, 1, "11111", 0, 1},
      {"symbol permission 1 keeps alarm orders", {{1, "A-100"}}, 1, 1, "11111", 0, 1},
      {"another permission with byte 25 '0'", {{1, "A-100"}}, 2, 2, "10111", 0, 1},
      {"another permission with byte 28 '0'", {{1, "A-100"}}, 2, 2, "11110", 0, 1},
      {"a user permission other than '1'", {{1, "A-100"}}, 1, 2, "01111", 0, 0},
      {"the FX mode", {{1, "A-100"}}, 2, 2, "11111", 9, 0},
      {"automatic trading without accounts", {}, 2, 2, "11111", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The permission, the flags and the usage are set anew in each round, so no case inherits from
    // the one before.
    Property().code.orderField = c.orderField;
    std::memcpy(CSysTradeMain::m_TivUserInfo.flags, c.userFlags, 5);
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = c.usage;
    Stored s = Plain();
    s.accounts = c.accounts;
    s.mode = c.mode;
    CSystem* loaded = nullptr;
    EXPECT_EQ(LoadedMode(Written(formula, s, 11), &loaded), c.expected);
    // The last case stores no account and may leave no list, so the first entry is looked at only
    // if there is one.
    if (c.expected != 2 && loaded->GetSysTradeInfo()->Setup.AccountList &&
        loaded->GetSysTradeInfo()->Setup.AccountList->GetSize() > 0) {
      const auto* first = static_cast<const M_ACCOUNT_INFO*>(loaded->GetSysTradeInfo()->Setup.AccountList->GetAt(0));
      EXPECT_EQ(first->Confirmed, 0) << "a lowered mode ends automatic trading";
    }
  }
}

TEST_F(SystemArchiveTest, OrderKindsNoLongerOfferedAreReplacedAndTheModeFalls) {
  CSystem* formula = NewObject(StrategyFormula());
  // A kind that is no longer offered is replaced by the first one offered for that side, and the
  // mode falls to 0. In the third case entry 1 is gone from kinds 5 (exit), 3 and 4 (entry), so 3
  // is taken. A side with nothing to offer gets 0x7FFFFFFF.
  const struct {
    const char* what;
    std::vector<charttest::TradeChartHost::Kind> kinds, added;
    int entry, exit;
    int expectEntry, expectExit, expectMode;
  } cases[] = {
      {"both offered", {{"m", 1, 3}, {"x", 5, 2}}, {}, 1, 5, 1, 5, 2},
      {"an added kind counts", {{"m", 1, 3}}, {{"x", 5, 2}}, 1, 5, 1, 5, 2},
      {"the entry kind gone", {{"x", 5, 2}, {"m", 3, 1}, {"l", 4, 1}}, {}, 1, 5, 3, 5, 0},
      {"the exit kind is not an entry kind", {{"x", 5, 2}, {"m", 1, 1}}, {}, 5, 5, 1, 5, 0},
      {"an empty exit group", {{"m", 1, 1}}, {}, 1, 5, 1, 0x7FFFFFFF, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host_.orderKinds = c.kinds;
    host_.addKinds = c.added;
    Stored s = Plain();
    s.entry = c.entry;
    s.exit = c.exit;
    CSystem* loaded = nullptr;
    EXPECT_EQ(LoadedMode(Written(formula, s, 11), &loaded), c.expectMode);
    EXPECT_EQ(loaded->GetSysTradeInfo()->Setup.EnterPrice, c.expectEntry);
    EXPECT_EQ(loaded->GetSysTradeInfo()->Setup.ExitPrice, c.expectExit);
  }
}

TEST_F(SystemArchiveTest, MarketAndBuiltInFormulasAreRecordedOnTheCanvas) {
  CSystem* formula = NewObject(StrategyFormula());
  // Sources 0 and 3 keep automatic trading; source 5 loses it, yet is still recorded on the object
  // and on the canvas.
  const struct {
    int source, expectedMode;
  } cases[] = {{0, 2}, {3, 2}, {5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    // Cleared first, so the value read back cannot be the one noted by the case before.
    canvas_.NoteLoadedStrategy(0);
    Stored s = Plain();
    s.source = c.source;
    CSystem* loaded = nullptr;
    EXPECT_EQ(LoadedMode(Written(formula, s, 11), &loaded), c.expectedMode);
    EXPECT_EQ(loaded->GetFormulaSourceKind(), c.source);
    EXPECT_EQ(canvas_.GetLoadedStrategyKind(), c.source);
  }
}

TEST_F(SystemArchiveTest, AutomaticTradingStaysActiveOnlyForALiveAcceptedFirstAccount) {
  CSystem* formula = NewObject(StrategyFormula());
  // The flag needs everything at once: stored active, mode 2, the host's yes and the first account
  // still offered. In the last case the good second account does not stand in for the missing
  // first.
  const struct {
    const char* what;
    int stored, mode, answer;
    std::vector<std::pair<int, std::string>> accounts;
    int expected;
  } cases[] = {
      {"stored active, accepted", 1, 2, 1, {{1, "A-100"}}, 1},
      {"stored inactive", 0, 2, 1, {{1, "A-100"}}, 0},
      {"the host's check refuses", 1, 2, 0, {{1, "A-100"}}, 0},
      {"alarm orders only", 1, 1, 1, {{1, "A-100"}}, 0},
      {"the first account is gone", 1, 2, 1, {{1, "Z-999"}, {1, "B-200"}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host_.accountAnswer = c.answer;
    Stored s = Plain();
    s.active = c.stored;
    s.mode = c.mode;
    s.accounts = c.accounts;
    CSystem* loaded = nullptr;
    LoadedMode(Written(formula, s, 11), &loaded);
    const CPtrArray* list = loaded->GetSysTradeInfo()->Setup.AccountList;
    ASSERT_TRUE(list && list->GetSize() > 0);
    EXPECT_EQ(static_cast<const M_ACCOUNT_INFO*>(list->GetAt(0))->Confirmed, c.expected);
  }
}

TEST_F(SystemArchiveTest, OldEndOfDayTimesAndOldPriceUnitCostsAreConverted) {
  CSystem* formula = NewObject(StrategyFormula());
  // Four-digit times gain seconds in format 11 as well: 1430 becomes 143000 and 900 becomes 90000,
  // while 143000 stays. Costs are multiplied by seven only for format 10 with method 1, so 1.5
  // becomes 10.5.
  const struct {
    int format, method, time;
    double entry, exit;
    int expectTime;
    double expectEntry, expectExit;
  } cases[] = {
      {10, 1, 1430, 0.5, 1.5, 143000, 3.5, 10.5},
      {10, 0, 143000, 0.5, 1.5, 143000, 0.5, 1.5},
      {11, 1, 900, 0.5, 1.5, 90000, 0.5, 1.5},
  };
  for (const auto& c : cases) {
    // A label that differs for each case: 101, 100 and 111.
    SCOPED_TRACE(c.format * 10 + c.method);
    Stored s = Plain();
    s.trade.CommissionMethod = c.method;
    s.trade.StopEndOfDay.Time = c.time;
    s.trade.EntryCommission = c.entry;
    s.trade.ExitCommission = c.exit;
    CSystem* loaded = nullptr;
    LoadedMode(Written(formula, s, c.format), &loaded);
    const TRADE_INFO& t = loaded->GetSysTradeInfo()->Setup.Trade;
    EXPECT_EQ(t.StopEndOfDay.Time, c.expectTime);
    EXPECT_DOUBLE_EQ(t.EntryCommission, c.expectEntry);
    EXPECT_DOUBLE_EQ(t.ExitCommission, c.expectExit);
  }
}

TEST_F(SystemArchiveTest, AProfitChartComesBackOnASimulationChartAndIsDroppedOnAnOrdinaryOne) {
  // Chart type 1 is the simulation chart. The type that counts is the one at load time, which is
  // why the second half sets it to 0 and loads the same bytes.
  Property().request.charttype = 1;
  CSystem* source = Trading();
  source->ShowProfitChart(1, pane_);
  ASSERT_NE(source->GetProfitChart(), nullptr);
  const Bytes bytes = Store(source);

  CSystem* kept = nullptr;
  LoadedMode(bytes, &kept);
  ASSERT_NE(kept->GetProfitChart(), nullptr);
  // Compares addresses: the profit chart must work on the loaded strategy's own settings, not on a
  // copy.
  EXPECT_EQ(static_cast<CProfitChart*>(kept->GetProfitChart())->GetSettings(), kept->GetWorkTradeSettings());
  EXPECT_EQ(kept->GetProfitChart()->GetSubCanvas(), pane_);
  EXPECT_EQ(Store(kept), bytes);

  Property().request.charttype = 0;
  CSystem* dropped = nullptr;
  LoadedMode(bytes, &dropped);
  EXPECT_EQ(dropped->GetProfitChart(), nullptr);
  EXPECT_GE(pane_->FindObject(dropped), 0) << "the strategy keeps its pane";
}

TEST_F(SystemArchiveTest, AShortRecordOrAnAccountCountBeyondItRaisesTheArchiveCause) {
  const Bytes full = Store(Trading());
  // The strategy made by Trading is the first object of this test, so front() is the one just
  // stored.
  const size_t formula = FormulaPart(objects_.front()).size();
  Bytes counted = full;
  const int32_t many = 1000000;
  // The account count lies behind the two versions, eight bytes into the system part. A million
  // accounts cannot fit in the bytes that follow, so the load has to give up instead of trusting
  // the number.
  std::memcpy(counted.data() + formula + 8, &many, sizeof many);
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {{"cut inside the trade settings", Bytes(full.begin(), full.begin() + formula + 60)},
               {"cut inside the working settings", Bytes(full.begin(), full.end() - 12)},
               {"an account count beyond the bytes", counted}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh target for each case, because a load that raised may leave its object half filled.
    // TearDown then deletes that object too, so destruction after a failed load is covered as
    // well.
    CSystem* loaded = NewEmpty();
    try {
      Load(loaded, c.bytes);
      ADD_FAILURE() << "no exception";
    } catch (CTivException* e) {
      EXPECT_NE(e->m_nArchiveCause, 0);
      e->Delete();
    }
  }
}

}  // namespace
}  // namespace system_archive_test
