// The option symbol list's market data: the request and registration records byte for
// byte, the series, futures and underlying replies, ticks and greeks by their stamps
// through the receiver threads, the shared extra registration and the error text.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "basekit/rtreceiver.h"
#include "codetables.h"
#include "dock.h"
#include "gateway/commdef.h"
#include "gateway/greeksregister.h"
#include "gateway/quoterecords.h"
#include "gateway/rtregister.h"
#include "instruments.h"
#include "odtest.h"
#include "optdesk/optioninfo.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "push_feed.h"
#include "shown_cells.h"

namespace symbollistfeedtest {

using odtest::OptdeskTest;

// A list whose tick handler can be held busy, as it is while it works; it counts the
// price notices it is sent and those that came while its thread was already let go.
class CHoldableList : public COptionInfoJongmokListWnd {
 public:
  // Sets the inherited busy flag directly, standing in for a handler that is still at work. While
  // it is nonzero, WM_OPTINFO_PRICE_UPDATE returns 0 and leaves the cells alone.
  void HoldTicks(int busy) { m_bPriceBusy = busy; }
  int notices = 0, noticesWithoutThread = 0;

 protected:
  // Counts before forwarding, because the base handler's outcome must not affect the tally.
  // GetPriceThread() is read at that same moment: it is null when a notice is served after the
  // list has dropped its thread pointer.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_OPTINFO_PRICE_UPDATE) {
      ++notices;
      if (GetPriceThread() == nullptr) ++noticesWithoutThread;
    }
    return COptionInfoJongmokListWnd::WindowProc(message, wParam, lParam);
  }
};

// Both kinds of registration go into one vector in order of arrival, so a test can check the order
// between greeks and tick messages as well as their contents.
struct Registration {
  UINT message;
  int on;
  std::string entries;  // the 45-byte entries as sent
  std::string codes;    // the greeks registration's two codes
};

class SymbolListFeedTest : public OptdeskTest {
 protected:
  void SetUp() override {
    OptdeskTest::SetUp();
    instruments::WriteCodeTables(instruments::LoadInstrumentSet(instruments::DefaultDataDir()), temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
    // The request is copied into strings while the message is being handled, since the record and
    // the buffers it points to belong to the sender. Only the last header is kept in head_, but
    // every body is added to quotes_.
    Frame().Answer(WM_TIV_REQUEST_DATA, [this](WPARAM, LPARAM l) -> LRESULT {
      const auto* r = reinterpret_cast<const DATA_REQRECORD*>(l);
      const auto* body = static_cast<const TR1110_INPUT*>(r->pInData);
      // The count is four digits, cut out to exactly that length before atoi. "0022" gives 22 rows
      // of 40 bytes (exchange 9, code 31), so with the five leading bytes that entry in quotes_ is
      // 885 bytes long.
      const int n = std::atoi(std::string(body->szCount, 4).c_str());
      head_ = std::string(reinterpret_cast<const char*>(&r->hdr), sizeof r->hdr);
      quotes_.push_back(std::string(body->szCount, 5) + std::string(body->pRows, static_cast<size_t>(n) * 40));
      return 1;
    });
    auto record = [this](UINT message) {
      return [this, message](WPARAM, LPARAM l) -> LRESULT {
        // A message without a record is answered with 1 but not recorded, so it never appears in
        // the counts the tests compare.
        if (l == 0) return 1;
        // The message decides the type behind the LPARAM: the two request structs differ, and
        // reading one as the other would take the mode, count and entry pointer from the wrong
        // places.
        if (message == WM_TIV_REGISTER_REALTIME) {
          const auto* r = reinterpret_cast<const AUTOUPDATE_REQUEST*>(l);
          registrations_.push_back({message, r->nMode,
                                    std::string(reinterpret_cast<const char*>(r->pSetInfo), r->nCount * 45ul), ""});
        } else {
          // The 62 bytes read from szUnderlying are two adjacent 31-byte codes, taken with their
          // padding so that the comparison is byte for byte.
          const auto* r = reinterpret_cast<const GREEKS_REQ*>(l);
          registrations_.push_back({message, r->nMode,
                                    std::string(reinterpret_cast<const char*>(r->pSetInfo), r->nCount * 45ul),
                                    std::string(r->szUnderlying, 62)});
        }
        return 1;
      };
    };
    Frame().Answer(WM_TIV_REGISTER_REALTIME, record(WM_TIV_REGISTER_REALTIME));
    Frame().Answer(WM_TIV_REQUEST_GREEKS, record(WM_TIV_REQUEST_GREEKS));
    screen_ = new CScreenBase(7002);
    ASSERT_TRUE(screen_->CreateScreen(&Host(), CRect(0, 0, 420, 640)));
    screen_->ShowWindow(SW_SHOW);
    Frame().ownerScreenClass = RUNTIME_CLASS(CScreenBase);
    list_ = new CHoldableList;
    list_->SetGridSelectMode(1, 0, 1, 0, 1);
    ASSERT_TRUE(list_->Create(screen_, 1011));
    list_->MoveWindow(0, 0, 400, 600);
  }
  // Runs after a failed SetUp too, hence the null checks. The list's window goes before its
  // parent's, and a test that has already destroyed it leaves a null handle here, so only the
  // object remains to be deleted.
  void TearDown() override {
    if (list_ != nullptr) {
      if (list_->GetSafeHwnd() != nullptr) list_->DestroyWindow();
      delete list_;
    }
    if (screen_ != nullptr && ::IsWindow(screen_->GetSafeHwnd())) screen_->DestroyWindow();
    OptdeskTest::TearDown();
  }
  // Selecting the series sends requests of its own. Clearing both records afterwards lets each
  // test count only what its replies cause, so clearing before the selection would spoil those
  // counts.
  void Load() {
    list_->SelChangeMonthCombo("SHFE", "au2702", "au2702", "2702");
    quotes_.clear();
    registrations_.clear();
  }
  // Cuts as well as fills, so the result is exactly n bytes and the fields behind it in a
  // fixed-width record keep their offsets.
  static std::string Pad(const std::string& s, size_t n, char fill = ' ') {
    std::string out = s.substr(0, n);
    out.resize(n, fill);
    return out;
  }
  // Right-aligns with two decimals: 12.5 in a 16-byte field becomes eleven blanks and "12.50". A
  // longer number is cut at the field's end.
  static std::string Num(double v, size_t n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.2f", static_cast<int>(n), v);
    return std::string(buf).substr(0, n);
  }
  // The code is a borrowed pointer, so the string behind it must outlive the call to Reply.
  struct Row {
    const char* code;
    double price, rate;
    int volume, openInterest;
  };
  // Builds a whole reply in memory: header, five-digit count, then 358 bytes per row. Two rows
  // make a body of 5 + 716 = 721 bytes. An empty row list with a nonzero result makes an error
  // reply.
  LRESULT Reply(const std::vector<Row>& rows, int result = 0) {
    char count[8];
    std::snprintf(count, sizeof count, "%05zu", rows.size());
    std::string body = count;
    for (const Row& r : rows) {
      // Fields not set below stay blank. Each replacement is as long as the span it replaces,
      // which keeps the record at 358 bytes and the later offsets valid.
      std::string rec(358, ' ');
      rec.replace(0, 9, Pad("SHFE", 9));
      rec.replace(9, 31, Pad(r.code, 31));
      rec.replace(40, 16, Num(r.price, 16));
      rec.replace(73, 16, Num(r.rate, 16));
      rec.replace(99, 10, Pad(std::to_string(r.volume), 10));
      rec.replace(322, 10, Pad(std::to_string(r.openInterest), 10));
      body += rec;
    }
    // The zero fill leaves the message text empty and terminated for a successful reply.
    std::string record(sizeof(DATA_RCVHEADER), '\0');
    auto* head = reinterpret_cast<DATA_RCVHEADER*>(record.data());
    head->nResult = result;
    head->nTrCode = 1110;
    if (result != 0) std::strcpy(head->szMessage, "quotes unavailable");
    record += body;
    // The WPARAM carries the body's length without the header, although the pointer starts at the
    // header. SendMessage returns only after the handler has run, so the local buffer lives long
    // enough.
    return list_->SendMessage(WM_TIV_RCV_DATA, body.size(), reinterpret_cast<LPARAM>(record.data()));
  }
  // A tick's body as the main frame pushes it.
  static std::string TickBody(const char* code, int date, long long time10, double price, double rate = 0.5) {
    std::string body(sizeof(RT_TICK), ' ');
    auto* t = reinterpret_cast<RT_TICK*>(body.data());
    char digits[16];
    // Ten digits with leading zeros keep early hours in place: 100000000 becomes "0100000000", one
    // o'clock. The copy takes the ten digits without the terminator.
    std::snprintf(digits, sizeof digits, "%010lld", time10);
    std::memcpy(t->szTime, digits, 10);
    std::memcpy(t->szPrice, Num(price, 16).data(), 16);
    std::memcpy(t->szRate, Num(rate, 16).data(), 16);
    std::memcpy(t->szVolume, Pad("12", 10).data(), 10);
    std::memcpy(t->szOpenInt, Pad("345", 10).data(), 10);
    // The code travels as a pointer to the in-memory code table, so that table must be loaded
    // before a body is built; SetUp does this.
    t->pCodeTable = Code(code);
    std::snprintf(digits, sizeof digits, "%08d", date);
    std::memcpy(t->szDate, digits, 8);
    return body;
  }
  static std::string GreeksBody(const char* code, long long stamp, double delta) {
    std::string body(sizeof(GREEKS_DATA), '\0');
    auto* g = reinterpret_cast<GREEKS_DATA*>(body.data());
    g->values.nLoaded = 1;
    // One number holds date and time: 202612302150000000 is 20261230 followed by 2150000000, so
    // comparing two stamps as integers compares the date first.
    g->values.llQuoteStamp = stamp;
    g->values.dIV = 21.5;
    g->values.dDelta = delta;
    g->pCodeTable = Code(code);
    return body;
  }
  // A tick pushed into the list's price thread as the main frame pushes it.
  void PushTick(const char* code, int date, long long time10, double price, double rate = 0.5) {
    std::string body = TickBody(code, date, time10, price, rate);
    // The push record only points at the body, and both are locals, so these pointers are valid
    // just for the duration of the call below.
    RT_PUSH push{1, 0, 0, TIV_PUSH_TICK, reinterpret_cast<BYTE*>(body.data()), 0};
    ASSERT_EQ(list_->GetPriceThread()->RcvAutoUpdateData(basekit::kRtPushHeadLen + static_cast<LONG>(body.size()),
                                                         reinterpret_cast<BYTE*>(&push)),
              1);
  }
  void PushGreeks(const char* code, long long stamp, double delta) {
    std::string body = GreeksBody(code, stamp, delta);
    GREEKS_PUSH push{TIV_PUSH_GREEKS, reinterpret_cast<BYTE*>(body.data()), 0};
    // The length passed is the push head plus the body, not the size of the struct that holds the
    // pointer. A failed assertion here leaves only this helper; the test itself goes on.
    ASSERT_EQ(list_->GetGreeksThread()->RcvAutoUpdateData(basekit::kGreeksPushHeadLen + static_cast<LONG>(body.size()),
                                                          reinterpret_cast<BYTE*>(&push)),
              1);
  }
  static bool PumpUntil(const std::function<bool()>& done) {
    // Up to 400 rounds with waits of at most 5 ms, so roughly two seconds before giving up.
    // Pumping is essential: the receiver threads' notices reach the list only while this thread
    // handles messages.
    for (int i = 0; i < 400; ++i) {
      platform::test::PumpMessages();
      if (done()) return true;
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return done();
  }
  // Row -1 is the heading with the futures. Option rows start at grid row 2, so the 900 strike,
  // sixth from 800 in steps of 20, is data row 5 and grid row 7.
  std::string Text(int col, LONG row) { return list_->GetGrid().QuickGetText(col, row); }
  static std::string Entry(const char* code, const char* exchange, int option) {
    // 31 bytes of code, 9 of exchange, one blank and a four-byte integer in memory order make the
    // 45-byte entry.
    std::string e = Pad(code, 31, '\0') + Pad(exchange, 9) + " ";
    e += std::string(reinterpret_cast<const char*>(&option), 4);
    return e;
  }

  // Both pointers start null so that TearDown can tell how far SetUp got.
  CScreenBase* screen_ = nullptr;
  CHoldableList* list_ = nullptr;
  std::vector<std::string> quotes_;
  std::string head_;
  std::vector<Registration> registrations_;
};

TEST_F(SymbolListFeedTest, RecordsByteForByte) {
  quotes_.clear();  // the selector's own first series
  list_->SelChangeMonthCombo("SHFE", "au2702", "au2702", "2702");
  // The heading futures first, then every call and every put of the series.
  ASSERT_EQ(quotes_.size(), 2u);
  // The explicit length of 5 keeps the zero byte after the digits, which a plain literal would
  // lose.
  EXPECT_EQ(quotes_[0], std::string("0001\0", 5) + Pad("SHFE", 9, '\0') + Pad("au2702", 31, '\0'));
  // Eleven strikes with a call and a put each make 22 rows.
  EXPECT_EQ(quotes_[1].substr(0, 5), std::string("0022\0", 5));
  EXPECT_EQ(quotes_[1].substr(5, 40), Pad("SHFE", 9, '\0') + Pad("au2702C1000", 31, '\0'));
  EXPECT_EQ(head_.substr(8, 4), "NN0N");
  EXPECT_EQ(head_.substr(16, 20), std::string(20, ' '));
  // The registrations: real-time entries without exchange, greeks entries with it.
  CPtrArray codes;
  codes.Add(Code("au2702C900"));
  // A null code must keep its place as an empty entry instead of being skipped, so the three codes
  // still give three entries, 135 bytes.
  codes.Add(nullptr);
  codes.Add(Code("au2702P900"));
  registrations_.clear();
  EXPECT_EQ(list_->RegisterRealtimeCodes(&codes, 1), 1);
  list_->RegisterGreeksCodes(&codes, 1);
  ASSERT_EQ(registrations_.size(), 2u);
  const std::string empty = std::string(31, '\0') + std::string(10, ' ') + std::string(4, '\0');
  EXPECT_EQ(registrations_[0].entries, Entry("au2702C900", "", 1) + empty + Entry("au2702P900", "", 1));
  EXPECT_EQ(registrations_[1].entries, Entry("au2702C900", "SHFE", 1) + empty + Entry("au2702P900", "SHFE", 1));
  EXPECT_EQ(registrations_[1].codes, Pad("au2702", 31, '\0') + Pad("au2702", 31, '\0'));
  EXPECT_EQ(registrations_[0].on, 1);
  // An empty code list is answered with 0 by both calls, where a registration that was sent
  // returns 1.
  CPtrArray none;
  EXPECT_EQ(list_->RegisterRealtimeCodes(&none, 1), 0);
  EXPECT_EQ(list_->RequestQuotes(none), 0);
}

TEST_F(SymbolListFeedTest, SeriesReplyRegistersAndAsksForTheUnderlying) {
  Load();
  Reply({{"au2702C900", 12.5, 1.2, 100, 2000}, {"au2702P900", 9.75, -0.8, 50, 1500}});
  // The underlying alone is asked for; the options registered for greeks and ticks.
  ASSERT_EQ(quotes_.size(), 1u);
  // The code starts at 14: five bytes of count, then nine of exchange.
  EXPECT_EQ(quotes_[0].substr(14, 6), "au2702");
  EXPECT_EQ(list_->IsWaitingForUnderlying(), 1);
  ASSERT_EQ(list_->GetRegisteredCodes().GetSize(), 2);
  ASSERT_EQ(registrations_.size(), 2u) << "nothing was registered to withdraw";
  EXPECT_EQ(registrations_[0].message, static_cast<UINT>(WM_TIV_REQUEST_GREEKS));
  EXPECT_EQ(registrations_[1].message, static_cast<UINT>(WM_TIV_REGISTER_REALTIME));
  EXPECT_EQ(Text(1, 7), "12.50");
  EXPECT_EQ(Text(3, 7), "9.75");
  EXPECT_EQ(Text(0, 7), "1.20") << "the rate in the value column";
  EXPECT_EQ(list_->GetData(1, 5)->dRate, 1.2);
  // A second series reply withdraws first.
  registrations_.clear();
  // Four messages: the first two switch the old greeks and ticks off before the new ones are
  // switched on. The other order would let the withdrawal cancel the codes just registered.
  Reply({{"au2702C900", 12.5, 1.2, 100, 2000}, {"au2702P900", 9.75, -0.8, 50, 1500}});
  ASSERT_EQ(registrations_.size(), 4u);
  EXPECT_EQ(registrations_[0].on, 0);
  EXPECT_EQ(registrations_[1].on, 0);
  EXPECT_EQ(registrations_[3].on, 1);
}

TEST_F(SymbolListFeedTest, FuturesAndUnderlyingRepliesShareOneExtraRegistration) {
  Load();
  Reply({{"au2702C900", 12.5, 1.2, 100, 2000}, {"au2702P900", 9.75, -0.8, 50, 1500}});
  registrations_.clear();
  // au2702 is both the heading futures and the underlying: one reply serves both.
  Reply({{"au2702", 902.7, 0.84, 0, 0}});
  // One row fills the heading, sets the underlying's price, ends the wait for it and picks the
  // at-the-money row: 902.70 is 2.70 from 900 and 17.30 from 920.
  EXPECT_EQ(Text(3, -1), "902.70");
  EXPECT_EQ(list_->GetUnderlyingPrice(), "902.70");
  EXPECT_EQ(list_->IsWaitingForUnderlying(), 0);
  EXPECT_EQ(list_->GetGrid().GetAtmRow(), 7) << "900 is nearest";
  EXPECT_EQ(list_->GetGrid().SelectedRows(1).GetSize(), 1) << "a quote reply selects the at-the-money row";
  ASSERT_EQ(list_->GetExtraCodes().GetSize(), 1);
  ASSERT_EQ(registrations_.size(), 1u);
  // Dropping the futures keeps the registration the underlying shares.
  list_->UpdateExtraRealtime(Code("au2702"), 0);
  EXPECT_EQ(list_->GetExtraCodes().GetSize(), 1);
  EXPECT_EQ(registrations_.size(), 1u);
  // Everything goes at once.
  list_->UpdateExtraRealtime(nullptr, 0);
  EXPECT_EQ(list_->GetExtraCodes().GetSize(), 0);
  ASSERT_EQ(registrations_.size(), 2u);
  EXPECT_EQ(registrations_[1].on, 0);
}

TEST_F(SymbolListFeedTest, ASingleOptionSeriesIsTheSeriesReply) {
  Load();
  // A one-row reply is also the shape of a futures or underlying reply. The list has to tell them
  // apart by the row's code: an option here, so it registers and goes on to wait for the
  // underlying.
  Reply({{"au2702C900", 12.5, 1.2, 100, 2000}});
  EXPECT_EQ(list_->GetRegisteredCodes().GetSize(), 1);
  EXPECT_EQ(list_->IsWaitingForUnderlying(), 1);
  EXPECT_EQ(Text(1, 7), "12.50");
}

TEST_F(SymbolListFeedTest, TicksApplyByTheirStamps) {
  Load();
  Reply({{"au2702C900", 12.5, 1.2, 100, 2000}, {"au2702P900", 9.75, -0.8, 50, 1500}});
  Reply({{"au2702", 902.7, 0.84, 0, 0}});
  // 2150000000 is already above 2147483647, so the first step needs a 64-bit time as well. The
  // last step has a smaller time, 0100000000, but the next day's date, and must still win: the
  // date counts before the time.
  struct Step {
    int date;
    long long time;
    double price;
    const char* shown;
  };
  // 21:50 then 23:30: applied, though 23:30 is past the signed 32-bit range; the same stamp
  // again applies; an older one does not.
  for (const Step& s : {Step{20261230, 2150000000LL, 13.0, "13.00"}, Step{20261230, 2330000000LL, 13.5, "13.50"},
                        Step{20261230, 2330000000LL, 13.75, "13.75"}, Step{20261230, 2200000000LL, 11.0, "13.75"},
                        Step{20261231, 100000000LL, 14.0, "14.00"}}) {
    PushTick("au2702C900", s.date, s.time, s.price);
    ASSERT_TRUE(PumpUntil([&] { return Text(1, 7) == s.shown; })) << s.time << " shows " << Text(1, 7);
  }
  EXPECT_EQ(Text(0, 7), "0.50") << "the tick's rate";
  // The underlying's tick marks the at-the-money row without selecting.
  list_->GetGrid().ClearSelection();
  // 941 is nearest to 940, data row 7, which is grid row 9.
  PushTick("au2702", 20261231, 200000000LL, 941.0);
  ASSERT_TRUE(PumpUntil([&] { return list_->GetGrid().GetAtmRow() == 9; }));
  EXPECT_EQ(list_->GetGrid().SelectedRows(1).GetSize(), 0);
  EXPECT_EQ(Text(3, -1), "941.00") << "and the heading futures it also is";
}

TEST_F(SymbolListFeedTest, ABusyHandlerLeavesItsEntriesBuffered) {
  Load();
  Reply({{"au2702C900", 12.5, 1.2, 100, 2000}, {"au2702P900", 9.75, -0.8, 50, 1500}});
  list_->GetPriceThread()->SetSuspendMode(0);  // notices only from the test
  PushTick("au2702C900", 20261230, 2150000000LL, 13.0);
  list_->HoldTicks(1);
  // The refused notice must not consume the tick: the same entry is applied by the second notice
  // below without being pushed again.
  EXPECT_EQ(list_->SendMessage(WM_OPTINFO_PRICE_UPDATE), 0);
  EXPECT_EQ(Text(1, 7), "12.50");
  list_->HoldTicks(0);
  EXPECT_EQ(list_->SendMessage(WM_OPTINFO_PRICE_UPDATE), 1);
  EXPECT_EQ(Text(1, 7), "13.00") << "the entry waited in the thread's buffer";
}

TEST_F(SymbolListFeedTest, GreeksApplyByTheirStamp) {
  Load();
  Reply({{"au2702C900", 12.5, 1.2, 100, 2000}, {"au2702P900", 9.75, -0.8, 50, 1500}});
  // Button 1104 switches the value column from the rate to the delta; without it the pushed deltas
  // would not be visible in columns 0 and 4.
  list_->SendMessage(WM_COMMAND, MAKEWPARAM(1104, BN_CLICKED), 0);
  PushGreeks("au2702C900", 202612302150000000LL, 0.5123);
  ASSERT_TRUE(PumpUntil([&] { return Text(0, 7) == "0.5123"; }));
  PushGreeks("au2702C900", 202612302140000000LL, 0.4);  // older
  // Pushed after the older call greeks, the put's delta serves as a marker: once it shows, the
  // call's cell is read to see that the older 0.4 did not replace 0.5123.
  PushGreeks("au2702P900", 202612302150000000LL, -0.4877);
  ASSERT_TRUE(PumpUntil([&] { return Text(4, 7) == "-0.4877"; }));
  EXPECT_EQ(Text(0, 7), "0.5123");
  EXPECT_DOUBLE_EQ(list_->GetData(1, 5)->dIV, 21.5);
}

TEST_F(SymbolListFeedTest, AnErrorReplyShowsItsTextAndChangesNothing) {
  Load();
  // Result 3 with no rows: the header's text goes to the status bar, while no code is registered
  // and the price cell stays empty.
  Reply({}, 3);
  EXPECT_EQ(screen_->GetStatusBarText(), "quotes unavailable");
  EXPECT_TRUE(registrations_.empty());
  EXPECT_EQ(Text(1, 7), "");
}

TEST_F(SymbolListFeedTest, StopWithdrawsEverythingAndEndsTheThreads) {
  Load();
  Reply({{"au2702C900", 12.5, 1.2, 100, 2000}, {"au2702P900", 9.75, -0.8, 50, 1500}});
  Reply({{"au2702", 902.7, 0.84, 0, 0}});
  // A notification on its way when the window stops.
  PushTick("au2702C900", 20261230, 2150000000LL, 13.0);
  // Cleared so that index 0 is the first message of the stop; the checks below depend on that
  // order.
  registrations_.clear();
  list_->DestroyWindow();
  // Greeks, the extra code and the options' ticks withdrawn.
  ASSERT_GE(registrations_.size(), 3u);
  EXPECT_EQ(registrations_[0].message, static_cast<UINT>(WM_TIV_REQUEST_GREEKS));
  EXPECT_EQ(registrations_[0].on, 0);
  EXPECT_EQ(registrations_[1].entries.substr(0, 6), "au2702");
  EXPECT_EQ(registrations_[1].on, 0);
  // Two option entries of 45 bytes, which tells this message apart from the single extra code
  // before it.
  EXPECT_EQ(registrations_[2].entries.size(), 90u);
  EXPECT_EQ(list_->GetPriceThread(), nullptr);
  EXPECT_EQ(list_->GetGreeksThread(), nullptr);
}

// The price thread's notice is on its way (sent, not yet served) when the window stops:
// the stop serves it while it waits for the thread, the list takes nothing from the
// thread it has let go, and the thread ends.
TEST_F(SymbolListFeedTest, TheStopServesANoticeUnderWayAndTheThreadEnds) {
  Load();
  Reply({{"au2702C900", 12.5, 1.2, 100, 2000}, {"au2702P900", 9.75, -0.8, 50, 1500}});
  const int before = list_->notices;
  PushTick("au2702C900", 20261230, 2150000000LL, 13.0);
  // Waits, serving nothing, until the worker's notice is pending on this thread.
  ASSERT_EQ(::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5000, QS_SENDMESSAGE), WAIT_OBJECT_0);
  // The wait reports a sent message without dispatching it, so the count must not have moved yet.
  // If it had, the stop would no longer be what serves the notice.
  ASSERT_EQ(list_->notices, before);
  ASSERT_NE(::GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE, 0u);
  list_->StopFeeds();
  EXPECT_EQ(list_->notices, before + 1) << "the notice was answered during the stop";
  // The list had already dropped its thread pointer when the notice arrived, so the price handler
  // must cope with a null thread.
  EXPECT_EQ(list_->noticesWithoutThread, 1);
  EXPECT_EQ(::GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE, 0u);
  EXPECT_EQ(list_->GetPriceThread(), nullptr);
  EXPECT_EQ(list_->GetGreeksThread(), nullptr);
  EXPECT_EQ(Text(1, 7), "12.50") << "the stopped list took no tick";
  // Destroys the window with its feeds already stopped, so the teardown path has to accept that
  // state.
  list_->DestroyWindow();
}

TEST_F(SymbolListFeedTest, ScreenshotsWithPricesAndDeltas) {
  Load();
  std::vector<Row> rows;
  const char* strikes[] = {"800", "820", "840", "860", "880", "900", "920", "940", "960", "980", "1000"};
  std::vector<std::string> codes;
  for (const char* k : strikes)
    for (const char* side : {"C", "P"}) codes.push_back(std::string("au2702") + side + k);
  // A separate loop, because the rows keep c_str() pointers: adding to the vector may move its
  // strings, so all codes must be in place first. Even i is a call, odd i a put, and i / 2 is the
  // strike.
  for (size_t i = 0; i < codes.size(); ++i) {
    const double k = std::atof(strikes[i / 2]);
    const bool call = i % 2 == 0;
    // The price is the intrinsic value plus 8.5: the 800 call gets 102.7 + 8.5 = 111.2, the 800
    // put 8.5. The rate cycles through -0.75, 0.25 and 1.25, so both colours occur and none is
    // zero.
    rows.push_back({codes[i].c_str(), std::max(call ? 902.7 - k : k - 902.7, 0.0) + 8.5, (i % 3) - 1.0 + 0.25,
                    100 + static_cast<int>(i), 2000});
  }
  Reply(rows);
  Reply({{"au2702", 902.7, 0.84, 0, 0}});
  // Deltas fall by 1/11 per strike, calls from 1 and puts from 0. They arrive while the value
  // column still shows rates, so the first picture is of rates.
  for (size_t i = 0; i < codes.size(); ++i)
    PushGreeks(codes[i].c_str(), 202612301000000000LL, (i % 2 == 0 ? 1.0 : 0.0) - static_cast<double>(i / 2) / 11.0);
  Shot(list_, "optinfo_symbollist_live_rate");
  // On the screen each side's price and change in the colour of the change the data server
  // sent for its code: rows 0, 3, ... fall, 1, 4, ... and 2, 5, ... rise.
  auto& g = list_->GetGrid();
  const COLORREF up = TIV_AFX_DATA::GetData().clrTextUp, down = TIV_AFX_DATA::GetData().clrTextDown;
  // Looks the rate up by the row's code, not its position, so the colour check holds whatever
  // order the grid puts the rows in.
  auto sentRate = [&](const OptionDataRecord* d) {
    for (size_t i = 0; i < codes.size(); ++i)
      if (d->pCode != nullptr && codes[i] == d->pCode->szCode) return (i % 3) - 1.0 + 0.25;
    ADD_FAILURE() << "a row of no code sent";
    return 0.0;
  };
  // Rows without a record are skipped below, so this count is what makes an empty or partly filled
  // grid fail: 11 strikes times two sides must give 22.
  int checked = 0;
  for (int r = 0; r < 11; ++r)
    for (int isCall : {1, 0}) {
      const OptionDataRecord* d = list_->GetData(isCall, r);
      if (d == nullptr) continue;
      SCOPED_TRACE(std::to_string(r) + (isCall ? " call" : " put"));
      const double rate = sentRate(d);
      // The sides mirror each other: value and price are columns 0 and 1 for calls, 4 and 3 for
      // puts.
      for (int col : {isCall ? 0 : 4, isCall ? 1 : 3}) {
        EXPECT_GT(ShownInCell(g, col, r + 2, rate > 0 ? up : down), 4) << "column " << col;
        EXPECT_EQ(ShownInCell(g, col, r + 2, rate > 0 ? down : up), 0) << "column " << col;
      }
      ++checked;
    }
  EXPECT_EQ(checked, 22);
  // The future was sent with a rate of 0.84, so its heading cells take the rising colour.
  for (int col : {3, 4}) EXPECT_GT(ShownInCell(g, col, -1, up), 4) << "the future's column " << col;
  list_->SendMessage(WM_COMMAND, MAKEWPARAM(1104, BN_CLICKED), 0);
  // The 800 call in the first option row has delta 1 - 0/11; its text shows that the column has
  // switched before the picture is taken.
  ASSERT_TRUE(PumpUntil([&] { return Text(0, 2) == "1.0000"; }));
  Shot(list_, "optinfo_symbollist_live_delta");
  // The pushed deltas in the plain colour.
  for (int r = 0; r < 11; ++r)
    for (int col : {0, 4}) {
      SCOPED_TRACE(std::to_string(r) + " column " + std::to_string(col));
      EXPECT_EQ(ShownInCell(g, col, r + 2, up) + ShownInCell(g, col, r + 2, down), 0);
      EXPECT_GT(ShownInCell(g, col, r + 2, TIV_AFX_DATA::GetData().clrTextSteady), 0);  // "-" for none
    }
}

class SymbolListThreadTest : public SymbolListFeedTest {
 protected:
  // The stamp of the i-th second after 21:50 as the ticks carry it (HHMMSSffff).
  static long long Time10(int i) { return 2150000000LL + (i / 60) * 1000000LL + (i % 60) * 10000LL; }
  // Each record gets a later stamp, so none is dropped as old: i = 61 gives 2151010000, that is
  // 21:51:01. The price follows i as well, reaching 13 + 0.05 * 200 = 23.00 at record 200.
  static std::vector<testframe::PushRecord> Ticks(int first, int count) {
    std::vector<testframe::PushRecord> records;
    for (int i = first; i < first + count; ++i)
      records.push_back({TIV_PUSH_TICK, TickBody("au2702C900", 20261230, Time10(i), 13 + 0.05 * i)});
    return records;
  }
  // The stamp adds the date in front of the same time, and the delta at i = 200 is 0.5 + 0.2 =
  // 0.7000.
  static std::vector<testframe::PushRecord> Greeks(int first, int count) {
    std::vector<testframe::PushRecord> records;
    for (int i = first; i < first + count; ++i)
      records.push_back({TIV_PUSH_GREEKS, GreeksBody("au2702C900", 202612300000000000LL + Time10(i), 0.5 + 0.001 * i)});
    return records;
  }
};

// Ticks and greeks pushed from other threads while the list paints and is read, then while
// it closes: the last tick's price and the last greeks' delta stand, and the closed list
// leaves neither pusher a receiver.
TEST_F(SymbolListThreadTest, TicksAndGreeksFromOtherThreadsWhileTheListPaintsAndCloses) {
  // Both feeds exist before Load, so they are in place when the list registers its receivers; the
  // receiver counts below rely on that.
  testframe::CPushFeed ticks(testframe::CPushFeed::Head::Realtime, Frame(), WM_TIV_REGISTER_REALTIME);
  testframe::CPushFeed greeks(testframe::CPushFeed::Head::Greeks, Frame(), WM_TIV_REQUEST_GREEKS);
  Load();
  Reply({{"au2702C900", 12.5, 1.2, 100, 2000}, {"au2702P900", 9.75, -0.8, 50, 1500}});
  Reply({{"au2702", 902.7, 0.84, 0, 0}});
  list_->SendMessage(WM_COMMAND, MAKEWPARAM(1104, BN_CLICKED), 0);  // deltas in the value column
  ASSERT_EQ(ticks.Receivers(), 1);
  ASSERT_EQ(greeks.Receivers(), 1);
  ticks.Start(Ticks(1, 200));
  greeks.Start(Greeks(1, 200));
  std::string shown;
  EXPECT_TRUE(ticks.ServeUntil(
      [&] {
        // RDW_UPDATENOW paints inside this call, so painting and the cell read after it overlap
        // with the pushes from the other threads.
        list_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        shown = Text(1, 7);
      },
      [&] { return ticks.Ended() && greeks.Ended() && Text(1, 7) == "23.00" && Text(0, 7) == "0.7000"; }))
      << Text(1, 7) << " " << Text(0, 7);
  EXPECT_EQ(ticks.Refused() + greeks.Refused(), 0);

  // Numbering goes on at 201 so that the stamps are newer than those already applied.
  ticks.Start(Ticks(201, 400));
  greeks.Start(Greeks(201, 400));
  // Waits until pushing is well under way on both feeds, so that the window is destroyed with
  // receivers that have been busy.
  ASSERT_TRUE(ticks.ServeUntil([] {}, [&] { return ticks.Queued() >= 300 && greeks.Queued() >= 300; }));
  list_->DestroyWindow();
  EXPECT_EQ(ticks.Receivers() + greeks.Receivers(), 0) << "the stopped receivers are out of the tables";
  // Taken after the window is gone and compared only once both pushers have ended; a push accepted
  // in between would raise the sum.
  const int queued = ticks.Queued() + greeks.Queued();
  EXPECT_TRUE(ticks.ServeUntil([] {}, [&] { return ticks.Ended() && greeks.Ended(); }));
  EXPECT_EQ(ticks.Queued() + greeks.Queued(), queued) << "nothing reached the closed list's receivers";
}

}  // namespace symbollistfeedtest
