// Signal registration, pricing and delayed entries of the order manager.
#include <sys/stat.h>

#include "manager_fixture.h"

namespace ordertest {
namespace {

// Logs every notice in order of arrival and copies the records, so that a test can count, order
// and inspect what the monitors were told.
class CountingMonitor : public CIFSystemMonitor {
 public:
  // The kind of notice and its first parameter, which is a record's address for signals and
  // orders. A modify notice packs both parameters into one number.
  std::vector<std::pair<UINT, WPARAM>> notices;
  std::vector<RISE_SIGNAL_INFO> records;
  LRESULT OnSystemRiseSignalInfo(WPARAM w, LPARAM) override {
    notices.emplace_back(kNoticeRiseSignal, w);
    records.push_back(*reinterpret_cast<RISE_SIGNAL_INFO*>(w));
    return 0;
  }
  LRESULT OnAcceptOrder(WPARAM w, LPARAM) override {
    notices.emplace_back(kNoticeAcceptOrder, w);
    records.push_back(*reinterpret_cast<RISE_SIGNAL_INFO*>(w));
    return 0;
  }
  LRESULT OnSystemDelete(WPARAM w, LPARAM) override { return notices.emplace_back(kNoticeSystemDelete, w), 0; }
  LRESULT OnSystemPositionString(WPARAM w, LPARAM) override {
    return notices.emplace_back(kNoticeSystemPosition, w), 0;
  }
  LRESULT OnSystemModify(WPARAM w, LPARAM l) override {
    // Index times ten plus the second parameter: 0 is index 0 with 0, 1 is index 0 with 1, and
    // index 3 with 1 would be 31.
    return notices.emplace_back(kNoticeSystemModify, w * 10 + WPARAM(l)), 0;
  }
  LRESULT OnAddOrderMsg(WPARAM w, LPARAM) override { return notices.emplace_back(kNoticeOrderMessage, w), 0; }
};

TEST_F(ManagerTest, SignalsAreNumberedRecordedAndStarted) {
  struct Case {
    const char* name;
    int mode, accounts, status, quantity;
    int seq;         // the record's signal number
    bool detail;     // kept in memory for the life cycle
    bool order;      // OnSetTradeAction called
    int recordStatus;
  } cases[] = {
      {"the first signal of the run", 2, 1, 0, 2, 10001, true, true, 0},
      {"two accounts: no number, orders still started", 2, 2, 0, 2, -1, true, true, 0},
      {"a signal that sends no order", 2, 1, 1, 2, 10002, true, false, 1},
      {"test mode: a record only", 0, 1, 0, 2, 10003, false, false, 0},
      {"alert mode", 1, 1, 0, 2, 10004, true, true, 0},
      {"above the symbol's maximum quantity", 2, 1, 0, 150, 10005, true, true, 14},
  };
  CountingMonitor monitor;
  CSystemOrderMan::AddIFMonitor(&monitor);
  // One manager runs through all cases, so the expected count adds up from row to row; the
  // test-mode row leaves it unchanged.
  size_t details = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Signal s(1, c.mode, c.accounts, Window(1));
    // A non-zero value keeps the order from being sent and becomes the record's status, yet the
    // signal still gets a number and stays in memory.
    s.info.Incomplete = c.status;
    s.info.Contracts = c.quantity;
    const size_t trades = man_->trades.size();
    man_->AddRiseSignalInfo(&chart_, &s.info, &s.log);
    ASSERT_FALSE(monitor.records.empty());
    const RISE_SIGNAL_INFO& shown = monitor.records.back();
    EXPECT_EQ(c.seq, shown.Detail.SignalSeq);
    EXPECT_EQ(c.recordStatus, shown.Detail.Status);
    EXPECT_EQ(c.mode, shown.OrderMode);
    EXPECT_EQ(c.accounts, shown.AccountCount);
    if (c.detail) ++details;
    EXPECT_EQ(details, size_t(man_->GetSignalArray()->GetSize()));
    ASSERT_EQ(trades + (c.order ? 1 : 0), man_->trades.size());
    if (c.order) {
      EXPECT_EQ(c.seq, man_->trades.back().seq);
    }
  }
  CSystemOrderMan::RemoveIFMonitor(&monitor);
  // Once per signal, including those that send no order.
  EXPECT_EQ(int(std::size(cases)), man_->notifySends);

  // The file holds every record at its own position; the account is enciphered and the
  // password never written, while the detail in memory keeps both.
  const std::string file = ReadReport();
  ASSERT_EQ(std::size(cases) * 600, file.size());
  RISE_SIGNAL_INFO second = RecordAt(file, 1);
  // FilePos is the byte offset. This record has signal number -1, so the position cannot be
  // derived from the number.
  EXPECT_EQ(600, second.Detail.FilePos);
  RISE_SIGNAL_INFO first = RecordAt(file, 0);
  EXPECT_EQ(0, first.Detail.FilePos);
  EXPECT_EQ(std::string(8, '\0'), std::string(first.Detail.Password, 8));
  EXPECT_NE(0, std::memcmp(first.Detail.Account, "8801", 4));
  // The second XOR undoes the first. What remains is 88-01-1 without its dashes, five characters,
  // and zeros up to the end of the field.
  for (char& ch : first.Detail.Account) ch ^= kCipher;
  EXPECT_EQ(std::string("88011") + std::string(10, '\0'), std::string(first.Detail.Account, 15));
  EXPECT_EQ(std::string("rebar 2605"), first.SymbolName);
  EXPECT_EQ(std::string("5 minutes "), std::string(first.Period, 10)) << "cut to 10 characters";
  // The signal's time without its last two digits.
  EXPECT_DOUBLE_EQ(2026121809301500.0, first.SignalTime);
  auto* kept = static_cast<RISE_SIGNAL_INFO_DETAIL*>(man_->GetSignalArray()->GetAt(0));
  EXPECT_EQ(std::string("88011"), std::string(kept->Account, 5));
  // Nine characters were given; the field keeps the first eight.
  EXPECT_EQ(std::string("s3cret!!"), std::string(kept->Password, 8));
}

// A reversal on a chart whose strategy keeps the delivered price kinds (0, the current price
// for entries and exits): one order for each of its two signals, at the chart's current
// price while it lies inside the day's limits the chart holds.
TEST_F(ManagerTest, TheDefaultKindOrdersEachSignalOnceAtTheCurrentPrice) {
  struct Case {
    const char* name;
    double current, upper, lower, expected;
  } cases[] = {
      {"inside the limits", 77450, 83390, 72490, 77450},
      {"no limits known yet", 77450, 0, 0, 77450},
      {"above the upper limit", 84000, 83390, 72490, 83390},
      {"below the lower limit", 72000, 83390, 72490, 72490},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t trades = man_->trades.size();
    // Type 4 buys back a short position and type 1 opens a long one, so the reversal consists of
    // two buy orders.
    for (int type : {4, 1}) {
      Signal s(type, 2, 1, Window(1));
      // Both kinds are set because the exit reads ExitPrice and the entry EnterPrice.
      s.info.EnterPrice = s.info.ExitPrice = 0;
      s.info.OrderKind = 2;
      s.info.Price = 77300;  // the strategy's own price is not the order's
      // The signal itself carries the market: field 1 is the current price, 4 the upper and 5 the
      // lower limit. With 84000 against an upper limit of 83390 both orders go out at 83390.
      s.info.PriceField1 = c.current;
      s.info.PriceField4 = c.upper;
      s.info.PriceField5 = c.lower;
      man_->AddRiseSignalInfo(&chart_, &s.info, &s.log);
    }
    ASSERT_EQ(man_->trades.size(), trades + 2);
    // The strategy's 77300 is expected in no row, so an order that took it would show up here.
    for (size_t k = trades; k < trades + 2; ++k) EXPECT_DOUBLE_EQ(man_->trades[k].price, c.expected) << k;
  }
}

// Limits of zero or below mean that none are known, and a price of zero or below is passed on as
// it is, not raised to the lower limit. 1200.0004 against 1200 stays unchanged, so a tiny excess
// is tolerated.
TEST_F(ManagerTest, LimitClamp) {
  struct Case {
    double price, upper, lower, expected;
  } cases[] = {
      {1234.5, 0.0, 0.0, 1234.5},   {1234.5, -1.0, -1.0, 1234.5}, {1234.5, 1200, 1100, 1200},
      {1000, 1200, 1100, 1100},     {1150, 1200, 1100, 1150},     {0, 1200, 1100, 0},
      {-1, 1200, 1100, -1},         {1200.0004, 1200, 1100, 1200.0004},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(c.expected, man_->GetCheckLimitPrice(c.price, c.upper, c.lower))
        << c.price << " within " << c.lower << " to " << c.upper;
}

TEST_F(ManagerTest, BookPricesStepBackOverEmptyLevels) {
  SYSTEM_MONITOR_INFO info;
  info.Window = Window(1);
  info.Host = static_cast<CIFSystemChart*>(&chart_);
  info.EnterPrice = 14;  // level 3 of the own side
  Signal s(1, 2, 1, Window(1));
  std::memcpy(info.Code, s.info.CodeInfo.shortCode, 40);
  // Applying a strategy with a book kind is what starts the watch on its symbol, so it has to come
  // before the book is delivered.
  man_->SetSystemApplyInfo(&info);
  HOKA_INFO book;
  std::memcpy(book.Code, info.Code, 40);
  // The first index is the level less one, the second the side, with 0 for buy. The other side has
  // two levels, which must not be mixed into a buy price.
  book.Level[0][0] = 35000;  // buy side: level 1 only
  book.Level[0][1] = 35010;
  book.Level[1][1] = 35020;
  man_->OnSetHokaData(&book);
  s.info.EnterPrice = 14;
  man_->AddRiseSignalInfo(&chart_, &s.info, &s.log);
  ASSERT_EQ(1u, man_->trades.size());
  // Level 3 is asked for, but levels 3 and 2 are empty on the buy side. 35000 stands for 3500, and
  // two steps down give 3498.
  EXPECT_DOUBLE_EQ(3500.0 - 2, man_->trades[0].price) << "level 1's price moved by the two empty levels";
  // A symbol without a watch gives the default price; a book without any price the default
  // moved by the level.
  char other[40];
  std::memset(other, ' ', 40);
  EXPECT_DOUBLE_EQ(3333, man_->GetHokaPriceEX(other, 3333, 2, 1, nullptr));
  // Only the buy side becomes empty; the prices left on the other side must not be used in its
  // place.
  book.Level[0][0] = 0;
  man_->OnSetHokaData(&book);
  EXPECT_DOUBLE_EQ(3400.0 - 3, man_->GetHokaPriceEX(info.Code, 3400, 3, 1, nullptr));
}

// The type picks the settings: 1 is a buy entry, 2 a sell exit, 3 a sell entry and 4 a buy exit.
// The order kind picks the slot: 1 and 2 use slot 0, 4 uses slot 1 and 3 uses slot 2.
TEST_F(ManagerTest, UserPriceSettingsByOrderKindAndDirection) {
  struct Case {
    int type, orderKind;
    bool entry, buy;
    int slot;
  } cases[] = {
      {1, 1, true, true, 0},  {1, 2, true, true, 0},  {1, 4, true, true, 1},   {1, 3, true, true, 2},
      {3, 3, true, false, 2}, {2, 4, false, false, 1}, {4, 1, false, true, 0},
  };
  for (const Case& c : cases) {
    Signal s(c.type, 2, 1, Window(1));
    s.info.OrderKind = c.orderKind;
    // Kind 22 is the one that OnGetUserPriceKind accepts, so the price has to come from the
    // settings block.
    s.info.EnterPrice = s.info.ExitPrice = 22;
    USER_ORDER& order = c.entry ? s.block.Entry : s.block.Exit;
    USER_ORDER_T& side = c.buy ? order.Buy : order.Sell;
    // Only the expected slot is filled, with slot + 1 ticks. The other slots stay zero, so a wrong
    // choice shows up as 0 ticks.
    side.Setting[c.slot] = {0, 31, c.slot + 1};
    man_->userSettings.clear();
    man_->signalPriceKinds.clear();
    man_->AddRiseSignalInfo(&chart_, &s.info, &s.log);
    ASSERT_EQ(1u, man_->userSettings.size()) << c.type << "/" << c.orderKind;
    EXPECT_EQ(31, man_->userSettings[0].PriceKind);
    EXPECT_EQ(c.slot + 1, man_->userSettings[0].Ticks) << c.type << "/" << c.orderKind;
    ASSERT_EQ(1u, man_->signalPriceKinds.size());
    // The kind stored in the slot is used for pricing in place of the signal's 22.
    EXPECT_EQ(31, man_->signalPriceKinds[0]);
  }
  // Market flag 1: the kind becomes the market kind and replaces the signal's own.
  Signal s(3, 2, 1, Window(1));
  s.info.EnterPrice = 22;
  // The signal's order kind is 3 by default, which selects slot 2. The leading 1 is the market
  // flag, so the 31 behind it must not be used.
  s.block.Entry.Sell.Setting[2] = {1, 31, 0};
  man_->AddRiseSignalInfo(&chart_, &s.info, &s.log);
  // The 7 comes from OnGetUserOrderMarketKind and reaches both the order and the price request.
  EXPECT_EQ(7, man_->trades.back().enterKind);
  EXPECT_EQ(7, man_->signalPriceKinds.back());
  // Types beyond 1 to 4 take the current price.
  Signal stop(13, 2, 1, Window(1));
  man_->AddRiseSignalInfo(&chart_, &stop.info, &stop.log);
  // The signal's current price is 3501; its own price would have been 3500.
  EXPECT_DOUBLE_EQ(3501, man_->trades.back().price);
}

TEST_F(ManagerTest, DelayedEntriesWaitAndArePricedWhenDue) {
  chart_.current = 3520;
  // Set below the current price, so that an entry priced when due has to be clamped.
  chart_.upper = 3510;
  chart_.lower = 3300;
  Signal entry(1, 2, 1, Window(1));
  // Switches on the delay of 5 seconds that Signal has already set.
  entry.block.Setting.DelayEntry = 1;
  entry.info.EnterPrice = 0;  // the current price
  Signal exit(2, 2, 1, Window(1));
  exit.block.Setting.DelayEntry = 1;
  exit.info.ExitPrice = 0;
  man_->AddRiseSignalInfo(&chart_, &entry.info, &entry.log);
  man_->AddRiseSignalInfo(&chart_, &exit.info, &exit.log);
  // Only the exit has gone out by now, although both signals ask for a delay.
  ASSERT_EQ(1u, man_->trades.size()) << "an exit is never delayed";
  EXPECT_EQ(2, man_->trades[0].type);
  // The same array element is read as a detail elsewhere, which works because the detail lies at
  // the start of the record.
  auto* record = static_cast<RISE_SIGNAL_INFO*>(man_->GetSignalArray()->GetAt(0));
  EXPECT_EQ(5, record->EntryDelay);
  EXPECT_EQ(0, static_cast<RISE_SIGNAL_INFO*>(man_->GetSignalArray()->GetAt(1))->EntryDelay);
  // One millisecond before the 5 seconds are over.
  Advance(4999);
  EXPECT_EQ(1u, man_->trades.size());
  Advance(1);
  ASSERT_EQ(2u, man_->trades.size());
  EXPECT_EQ(10001, man_->trades[1].seq);
  EXPECT_DOUBLE_EQ(3520, man_->trades[1].current) << "the chart's price when due";
  EXPECT_DOUBLE_EQ(3510, man_->trades[1].price) << "clamped to the chart's upper limit";
  // A single question, for the entry's window at its due time; the exit was priced without asking
  // the chart.
  EXPECT_EQ(std::vector<int>{0x4001}, chart_.priceWindows);
  EXPECT_EQ(0, man_->GetTimer().GetCount());
  // Alert mode is never delayed.
  Signal alert(1, 1, 1, Window(1));
  alert.block.Setting.DelayEntry = 1;
  man_->AddRiseSignalInfo(&chart_, &alert.info, &alert.log);
  // No time has passed since the alert was added, so its order went out at once.
  EXPECT_EQ(3u, man_->trades.size());
}

// Both signals carry -1 because they have several accounts. Waiting entries therefore cannot be
// told apart by signal number, or the second would push out the first.
TEST_F(ManagerTest, TwoDelayedEntriesWithSeveralAccountsBothFire) {
  Signal a(1, 2, 2, Window(1)), b(3, 2, 3, Window(2));
  a.block.Setting.DelayEntry = b.block.Setting.DelayEntry = 1;
  b.block.Setting.DelaySeconds = 2;
  man_->AddRiseSignalInfo(&chart_, &a.info, &a.log);
  man_->AddRiseSignalInfo(&chart_, &b.info, &b.log);
  EXPECT_EQ(2, man_->GetTimer().GetCount());
  // One step passes both due times; the entry with 2 seconds must still go out before the one with
  // 5, although it was added later.
  Advance(5000);
  ASSERT_EQ(2u, man_->trades.size());
  EXPECT_EQ(3, man_->trades[0].type);
  EXPECT_EQ(-1, man_->trades[0].seq);
  EXPECT_EQ(1, man_->trades[1].type);
  EXPECT_EQ(-1, man_->trades[1].seq);
}

TEST_F(ManagerTest, AForgottenChartSendsNothingMore) {
  PriceChart other;
  Signal a(1, 2, 1, Window(1)), b(1, 2, 1, Window(2));
  a.block.Setting.DelayEntry = b.block.Setting.DelayEntry = 1;
  man_->AddRiseSignalInfo(&chart_, &a.info, &a.log);
  man_->AddRiseSignalInfo(&other, &b.info, &b.log);
  // Drops the waiting entry of this chart only; the entry of the other chart has to fire as usual.
  man_->ForgetSystemChart(&chart_);
  Advance(5000);
  ASSERT_EQ(1u, man_->trades.size());
  EXPECT_EQ(10002, man_->trades[0].seq);
  // The forgotten chart is not even asked for a price, which matters when it no longer exists.
  EXPECT_TRUE(chart_.priceWindows.empty());
}

TEST_F(ManagerTest, AnUnwritableReportFileLosesOnlyTheFilesCopy) {
  ASSERT_EQ(0, mkdir((folder_ + "/data").c_str(), 0755));
  // A folder with the file's name makes every attempt to write the file fail.
  ASSERT_EQ(0, mkdir((folder_ + "/data/RSList.rpt").c_str(), 0755));  // nothing can be written there
  CountingMonitor monitor;
  CSystemOrderMan::AddIFMonitor(&monitor);
  Signal s(1, 2, 1, Window(1));
  man_->AddRiseSignalInfo(&chart_, &s.info, &s.log);
  EXPECT_EQ(1u, man_->trades.size()) << "the orders start";
  EXPECT_EQ(1u, monitor.records.size()) << "the monitors are told";
  // Frees the name, so the next signal can create the file.
  ASSERT_EQ(0, rmdir((folder_ + "/data/RSList.rpt").c_str()));
  Signal t(3, 2, 1, Window(1));
  man_->AddRiseSignalInfo(&chart_, &t.info, &t.log);
  CSystemOrderMan::RemoveIFMonitor(&monitor);
  const std::string file = ReadReport();
  // Two records of 600 bytes: the first signal, which had failed to reach the file, and the new
  // one behind it at its proper offset.
  ASSERT_EQ(1200u, file.size()) << "written again from memory";
  EXPECT_EQ(10001, RecordAt(file, 0).Detail.SignalSeq);
  EXPECT_EQ(10002, RecordAt(file, 1).Detail.SignalSeq);
  EXPECT_EQ(600, RecordAt(file, 1).Detail.FilePos);
}

TEST_F(ManagerTest, TheReportFileGoesWithTheManager) {
  Signal s(1, 0, 1, Window(1));
  // Mode 0 sends no order but still writes its record.
  man_->AddRiseSignalInfo(&chart_, &s.info, &s.log);
  EXPECT_EQ(600u, ReadReport().size());
  man_->AddRiseSignalInfo(nullptr, &s.info, &s.log);
  EXPECT_EQ(600u, ReadReport().size()) << "a null argument is ignored";
  // Destroying the window also deletes the manager, so man_ must not be used from here on;
  // TearDown sees the flag and leaves it alone.
  man_->DestroyWindow();
  EXPECT_TRUE(destroyed_);
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributes(".\\data\\RSList.rpt"));
}

// ---- Strategy list and monitors -----------------------------------------------------------

TEST_F(ManagerTest, MonitorsAndTheStrategyList) {
  CountingMonitor monitor;
  CSystemOrderMan::AddIFMonitor(&monitor);
  // The same monitor twice is two registrations, so the counts of notices below come in pairs.
  CSystemOrderMan::AddIFMonitor(&monitor);
  SYSTEM_MONITOR_INFO info;
  info.Window = Window(1);
  info.Host = static_cast<CIFSystemChart*>(&chart_);
  info.EnterPrice = 17;  // a book kind: the symbol is watched
  std::memset(info.Code, ' ', 40);
  std::memcpy(info.Code, "rb2605", 6);
  TRADE_EXTEND_INFO block{};
  block.Setting.DelaySeconds = 9;
  info.ExtInfo = &block;
  man_->SetSystemApplyInfo(&info);
  ASSERT_EQ(2u, monitor.notices.size()) << "registered twice, told twice";
  EXPECT_EQ(std::make_pair(UINT(kNoticeSystemModify), WPARAM(0)), monitor.notices[0]);
  auto* kept = static_cast<SYSTEM_MONITOR_INFO*>(man_->GetSystemInfoArray()->GetAt(0));
  ASSERT_NE(nullptr, kept->ExtInfo);
  EXPECT_NE(static_cast<void*>(&block), kept->ExtInfo) << "the manager's own copy";
  EXPECT_EQ(9, static_cast<TRADE_EXTEND_INFO*>(kept->ExtInfo)->Setting.DelaySeconds);
  ASSERT_EQ(1u, man_->updates.size());
  // 1 switches the symbol's updates on, 0 switches them off.
  EXPECT_EQ(1, man_->updates[0].second);
  EXPECT_EQ(std::string(info.Code, 40), man_->bookRequests.at(0));

  // An empty list for a strategy without ready signals, notify 0: stored, nobody told.
  monitor.notices.clear();
  CPtrArray empty;
  // The second argument is the notify flag and the last one the open contracts, which are stored
  // even when nobody is told.
  EXPECT_EQ(0, man_->SetSystemPosion(Window(1), 0, &empty, 3));
  EXPECT_EQ(3, kept->OpenContracts);
  EXPECT_TRUE(monitor.notices.empty());
  SEQUENCE_SIGNAL ready;
  ready.OrderKind = 3;
  ready.Name = "ready";
  CPtrArray one;
  one.Add(&ready);
  EXPECT_EQ(0, man_->SetSystemPosion(Window(1), 0, &one, -1));
  // The flag is 0 again, but a list with items is reported all the same.
  EXPECT_EQ(2u, monitor.notices.size());
  ASSERT_EQ(1, kept->Sequences->GetSize());
  // The manager copies the items, so the caller's list may go away after the call.
  EXPECT_NE(static_cast<void*>(&ready), kept->Sequences->GetAt(0));
  monitor.notices.clear();
  EXPECT_EQ(0, man_->SetSystemPosion(Window(1), 0, &empty, 0));
  EXPECT_EQ(2u, monitor.notices.size()) << "the old list had items";
  // A window without a strategy gives -1 and changes nothing.
  EXPECT_EQ(-1, man_->SetSystemPosion(Window(9), 1, &empty, 0));

  // The strategy moves to another symbol: the watch moves with it.
  monitor.notices.clear();
  SYSTEM_MONITOR_INFO moved = info;
  // Replaces the first six characters; the blanks behind them stay, so the 40 characters still
  // compare as a whole.
  std::memcpy(moved.Code, "hc2605", 6);
  man_->SetSystemApplyInfo(&moved);
  // One update from the first call and two from this one: the old symbol is switched off before
  // the new one is switched on.
  ASSERT_EQ(3u, man_->updates.size());
  EXPECT_EQ(std::make_pair(std::string(info.Code, 40), 0), man_->updates[1]);
  EXPECT_EQ(std::make_pair(std::string(moved.Code, 40), 1), man_->updates[2]);
  EXPECT_EQ(std::string(moved.Code, 40), man_->bookRequests.at(1));
  // The entry is replaced in place because the window is the same.
  EXPECT_EQ(1, man_->GetSystemInfoArray()->GetSize());
  // Two notices, one before and one after the change, each sent to both registrations.
  ASSERT_EQ(4u, monitor.notices.size());
  EXPECT_EQ(std::make_pair(UINT(kNoticeSystemModify), WPARAM(1)), monitor.notices[0]) << "index 0, before";
  EXPECT_EQ(std::make_pair(UINT(kNoticeSystemModify), WPARAM(0)), monitor.notices[2]) << "index 0, after";

  // Removing it releases the watch and tells the monitors.
  monitor.notices.clear();
  // An index outside the list is ignored.
  man_->RemoveSystemInfo(5);
  EXPECT_TRUE(monitor.notices.empty());
  man_->RemoveSystemInfo(0);
  EXPECT_EQ(2u, monitor.notices.size());
  EXPECT_EQ(UINT(kNoticeSystemDelete), monitor.notices[0].first);
  EXPECT_EQ(std::make_pair(std::string(moved.Code, 40), 0), man_->updates.back());
  // No strategy uses the symbol any longer, so its watch is gone as well.
  EXPECT_EQ(0, man_->m_arrHoka.GetSize());
  EXPECT_EQ(-1, man_->FindSystemApplyInfo(Window(1)));
  EXPECT_EQ(-1, man_->SetSystemApplyInfo(nullptr, -1));

  monitor.notices.clear();
  man_->OnAddSigOrderMsg("refused", 7);
  EXPECT_EQ(2u, monitor.notices.size());
  CSystemOrderMan::RemoveIFMonitor(&monitor);
  man_->OnAddSigOrderMsg("refused", 7);
  // Each removal cancels one registration, so the second message adds only one notice to the two.
  EXPECT_EQ(3u, monitor.notices.size()) << "one registration left";
  // The second removal is needed because the monitor is a local object and the registrations
  // outlive the test.
  CSystemOrderMan::RemoveIFMonitor(&monitor);
}

TEST_F(ManagerTest, ReplacingAStrategyStopsItsAutomaticModifications) {
  CountingMonitor monitor;
  Signal s(1, 2, 1, Window(1));
  // The order has not been answered yet, so this also shows that a modification is stopped before
  // it has started to wait.
  s.block.Setting.AutoModify = 1;
  man_->AddRiseSignalInfo(&chart_, &s.info, &s.log);
  SYSTEM_MONITOR_INFO info;
  info.Window = Window(1);
  man_->SetSystemApplyInfo(&info);
  // Added only after the strategy was entered, so that it counts nothing but the replacement and
  // the removal.
  CSystemOrderMan::AddIFMonitor(&monitor);
  man_->SetSystemApplyInfo(&info);
  auto* record = static_cast<RISE_SIGNAL_INFO*>(man_->GetSignalArray()->GetAt(0));
  EXPECT_EQ(5, record->Detail.ModifyState);
  man_->RemoveSystemInfo(0);
  // Removal overwrites the 5, although modification had already been stopped.
  EXPECT_EQ(6, record->Detail.ModifyState);
  CSystemOrderMan::RemoveIFMonitor(&monitor);
  EXPECT_EQ(6, RecordAt(ReadReport(), 0).Detail.ModifyState) << "written to the file";
  int accepted = 0;
  for (auto& n : monitor.notices) accepted += n.first == kNoticeAcceptOrder;
  // One accept notice for the change to state 5 and one for the change to state 6.
  EXPECT_EQ(2, accepted);
}

}  // namespace
}  // namespace ordertest
