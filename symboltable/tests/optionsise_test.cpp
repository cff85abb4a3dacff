// The option quote cache filled from greeks-service pushes (completeness, stamps, the
// at-the-money strike, lookups), the option product file, and the option information
// window answering a strategy's lookups.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "push_feed.h"
#include "symtest.h"

namespace {

// The main frame as far as the cache and the information window use it.
class CCacheFrame : public CWnd {
 public:
  // A real window is needed, because the replies below are given to window messages.
  CCacheFrame() { EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)); }
  // The window goes while this class is still whole, so its WindowProc handles the closing
  // messages with live members.
  ~CCacheFrame() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  COptionSiseWnd* pCache = nullptr;
  struct Greeks {
    int nMode;
    int nCount;
    std::string series;
    std::string underlying;
  };
  std::vector<Greeks> greeks;
  // Called first with each greeks registration's wParam and lParam, when set.
  std::function<void(WPARAM, LPARAM)> onGreeksRegistration;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The hook runs before the null check below, so it also sees registrations without data, which
    // are answered but not recorded.
    if (message == WM_TIV_REQUEST_GREEKS && onGreeksRegistration) onGreeksRegistration(wParam, lParam);
    switch (message) {
      case WM_TIV_GET_TRADING_DATE: return 20261215;
      // The tests expect this rate back from the cache as 0.035, a factor of 100000000.
      case WM_TIV_GET_CD_INTEREST: return 3500000;
      case WM_TIV_GET_OPTION_SISE_WND: return reinterpret_cast<LRESULT>(pCache);
      case WM_TIV_REQUEST_GREEKS: {
        if (!lParam) return 1;
        // The registration is read as raw bytes: mode at 0, count at 4, underlying at 8 and series
        // at 39. Both texts must be NUL-terminated. The numbers are copied out with memcpy, so the
        // buffer needs no alignment.
        const BYTE* p = reinterpret_cast<const BYTE*>(lParam);
        Greeks g;
        std::memcpy(&g.nMode, p, 4);
        std::memcpy(&g.nCount, p + 4, 4);
        g.underlying = reinterpret_cast<const char*>(p + 8);
        g.series = reinterpret_cast<const char*>(p + 39);
        greeks.push_back(g);
        return 1;
      }
      case WM_TIV_MAINFRAME_REQUEST: {
        auto* r = reinterpret_cast<MAINFRAME_REQUEST*>(lParam);
        // For this request code pData must point to an int, which is passed on with the sender's
        // handle as the on/off argument of SetOptionRcvWnd.
        if (r && r->nRequestCode == TIV_REQUEST_OPTION_RCV_WND && pCache)
          pCache->SetOptionRcvWnd(r->hSender, *static_cast<int*>(r->pData));
        return 1;
      }
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }
};

// A window registered for the cache's notifications.
class CListener : public CWnd {
 public:
  CListener() { EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "listener", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)); }
  ~CListener() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  // Holds one entry per completion message, repeats included, so its size shows whether an option
  // was announced twice.
  std::vector<CODE_TABLE*> complete;
  // Stored by value, so a test can read an update after the message has been handled.
  std::vector<OPTION_UPDATE_DATA> updates;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_OPTION_COMPLETE) complete.push_back(reinterpret_cast<CODE_TABLE*>(lParam));
    if (message == WM_TIV_OPTION_UPDATE) updates.push_back(*reinterpret_cast<const OPTION_UPDATE_DATA*>(lParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Returns a copy. The EXPECT macros take their arguments by const reference, and a reference must
// not be bound to a field that may be unaligned in a packed struct.
template <class T>
T V(T v) {
  return v;
}

// Left-justified with four decimals and blank-padded: Num(50, 16) is "50.0000" and nine blanks.
// The result has exactly width characters, and width must stay below the 40-byte buffer.
std::string Num(double v, int width) {
  char b[40];
  std::snprintf(b, sizeof b, "%-*.4f", width, v);
  return std::string(b, width);
}

// Fills the whole array, whose size is deduced. Shorter text is padded with blanks, longer text is
// cut at N, and no terminator is written.
template <size_t N>
void Set(char (&field)[N], const std::string& text) {
  std::memset(field, ' ', N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

// Builds a quote the way the text fields expect it: blanks everywhere, then code, exchange, time
// and price. The code record must not be null.
RT_TICK Tick(CODE_TABLE* c, double price, const std::string& time) {
  RT_TICK t;
  std::memset(&t, ' ', sizeof t);
  std::memcpy(t.szCode, c->szCode, sizeof t.szCode);
  std::memcpy(t.szExchange, c->szExchangeId, sizeof t.szExchange);
  Set(t.szTime, time);
  Set(t.szPrice, Num(price, 16));
  Set(t.szVolume, "12");
  t.cSign = '2';
  // The memset above also filled this pointer with blanks, so it has to be assigned before the
  // record is used.
  t.pCodeTable = c;
  return t;
}

RT_HOKA Hoka(CODE_TABLE* c, double bid, double ask, const std::string& time) {
  RT_HOKA h;
  std::memset(&h, ' ', sizeof h);
  std::memcpy(h.szCode, c->szCode, sizeof h.szCode);
  Set(h.szTime, time);
  // Each further level is half a point worse. With bid 49.5 and ask 50.5 the bids run 49.5, 49.0,
  // 48.5, 48.0, 47.5 and the asks 50.5 to 52.5, with volumes 10 to 14 and 20 to 24.
  for (int k = 0; k < 5; ++k) {
    Set(h.level[k].szBid, Num(bid - k * 0.5, 16));
    Set(h.level[k].szAsk, Num(ask + k * 0.5, 16));
    Set(h.level[k].szBidVol, std::to_string(10 + k));
    Set(h.level[k].szAskVol, std::to_string(20 + k));
  }
  h.pCodeTable = c;
  return h;
}

// Unlike the quote and the book this record is binary, so it starts from zeros and not from
// blanks. dIV and dHV differ on purpose of comparison: a lookup returning 18 can only have read
// dHV.
GREEKS_DATA Greeks(CODE_TABLE* c, double delta, long long stamp) {
  GREEKS_DATA g{};
  g.values.nLoaded = 1;
  g.values.llQuoteStamp = stamp;
  g.values.dDelta = delta;
  g.values.dIV = 20;
  g.dHV = 18;
  g.pCodeTable = c;
  return g;
}

// One batch of pushes, oldest first, as the receiver hands it over.
class Batch {
 public:
  template <class Body>
  Batch& Add(int kind, const Body& body) {
    // The bytes are copied, so a temporary may be passed and the batch can be run later. The body
    // type must be plain data.
    bodies_.emplace_back(reinterpret_cast<const BYTE*>(&body), reinterpret_cast<const BYTE*>(&body) + sizeof body);
    kinds_.push_back(kind);
    return *this;
  }
  void Run(COptionSiseWnd& cache) {
    // The heads get their full size before the loop, because the node array stores pointers to the
    // elements and a growing vector would move them. Heads and bodies both live until
    // ProcessPushes has returned.
    std::vector<GREEKS_PUSH> heads(bodies_.size());
    CPtrArray nodes;
    for (size_t i = 0; i < bodies_.size(); ++i) {
      heads[i] = GREEKS_PUSH{kinds_[i], bodies_[i].data(), static_cast<LONG>(bodies_[i].size())};
      nodes.Add(&heads[i]);
    }
    cache.ProcessPushes(nodes);
  }

 private:
  std::vector<std::vector<BYTE>> bodies_;
  std::vector<int> kinds_;
};

class OptionSiseTest : public symtest::SymbolTest {
 protected:
  // The frame is created and made the application's main window before the cache, and pCache is
  // set as soon as the cache window exists, so requests to the frame can be answered during the
  // remaining steps.
  void SetUp() override {
    SymbolTest::SetUp();
    ASSERT_EQ(Load(symtest::DemoSet(), 20261215), 1);
    frame_ = new CCacheFrame;
    savedMain_ = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = frame_;
    cache_ = new COptionSiseWnd;
    ASSERT_TRUE(cache_->CreateEx(0, AfxRegisterWndClass(0), "OptionSiseWnd", 0, 0, 0, 0, 0, nullptr, nullptr));
    frame_->pCache = cache_;
    cache_->SetDataInfo(frame_, frame_);
    // The call writes back into the setting. Neither 2 nor 60 is among the four values passed in,
    // so both checks see values settled by the cache.
    OP_MAIN_SETTING setting{0, 7, 4, 1.5};
    cache_->SetOptionSetting(&setting, 0);
    EXPECT_EQ(setting.nMode, 2);
    EXPECT_EQ(cache_->GetOpSettings()->nPeriodDays, 60);
    cache_->SetOptionSiseData();
    option_ = CCodeTableMan::GetCodeRecord("m2703-C-2900");
    series_ = CCodeTableMan::GetCodeRecord("m2703");
    ASSERT_NE(option_, nullptr);
  }
  // The cache closes while the frame still exists. The main window pointer is restored before the
  // frame is deleted, so the application does not keep a dangling pointer. The null check covers a
  // SetUp that stopped early.
  void TearDown() override {
    if (cache_) {
      cache_->DestroyWindow();
      delete cache_;
    }
    AfxGetApp()->m_pMainWnd = savedMain_;
    delete frame_;
    SymbolTest::TearDown();
  }

  // The five strikes are in ascending order, calls or puts. An unknown code would leave a null
  // entry, which the push builders cannot take.
  std::vector<CODE_TABLE*> Month(bool calls) {
    std::vector<CODE_TABLE*> v;
    for (const char* strike : {"2800", "2850", "2900", "2950", "3000"})
      v.push_back(CCodeTableMan::GetCodeRecord((std::string("m2703-") + (calls ? "C-" : "P-") + strike).c_str()));
    return v;
  }

  // Quote, book and greeks of every option of the month.
  void FillMonth() {
    // Sends 5 strikes * 2 sides * 3 parts = 30 pushes in one batch, which makes every option of
    // the month complete.
    Batch b;
    std::vector<RT_TICK> ticks;
    std::vector<RT_HOKA> books;
    std::vector<GREEKS_DATA> greeks;
    for (bool calls : {true, false})
      for (CODE_TABLE* c : Month(calls)) {
        b.Add(TIV_PUSH_TICK, Tick(c, 50, "0930000000"));
        b.Add(TIV_PUSH_HOKA, Hoka(c, 49.5, 50.5, "0930000000"));
        // The sign of delta tells the sides apart in later checks. The stamp is the date 20261215
        // followed by the same ten-digit time that the quote carries.
        b.Add(TIV_PUSH_GREEKS, Greeks(c, calls ? 0.5 : -0.5, 202612150930000000LL));
      }
    b.Run(*cache_);
  }

  CCacheFrame* frame_ = nullptr;
  CWnd* savedMain_ = nullptr;
  COptionSiseWnd* cache_ = nullptr;
  CODE_TABLE* option_ = nullptr;
  CODE_TABLE* series_ = nullptr;
};

TEST_F(OptionSiseTest, MonthIsRequestedOnceAndCompletesWithEveryPart) {
  // The first lookup answers 0, not complete, and sends the registration. The second one below
  // must still answer 0 without sending another.
  EXPECT_EQ(cache_->GetRcvStatus(option_, "2703"), 0);
  ASSERT_EQ(frame_->greeks.size(), 1u);
  EXPECT_EQ(frame_->greeks[0].nMode, 1);
  // Five strikes, each as a call and a put.
  EXPECT_EQ(frame_->greeks[0].nCount, 10);
  EXPECT_EQ(frame_->greeks[0].series, "m2703");
  EXPECT_EQ(cache_->GetRcvStatus(option_, "2703"), 0);
  EXPECT_EQ(frame_->greeks.size(), 1u);
  EXPECT_EQ(cache_->GetRcvStatus(option_, "2612"), 1);  // not a month of the series

  CListener listener;
  // Registered before any push, so an announcement made too early would show up in the list.
  cache_->SetOptionRcvWnd(listener.GetSafeHwnd(), 1);
  // Quote and greeks without the book: not yet complete, no value.
  Batch().Add(TIV_PUSH_TICK, Tick(option_, 50, "0930000000"))
      .Add(TIV_PUSH_GREEKS, Greeks(option_, 0.5, 202612150930000000LL))
      .Run(*cache_);
  EXPECT_TRUE(listener.complete.empty());
  EXPECT_TRUE(std::isnan(cache_->GetOptionRealData(cache_->GetDataByCodeTable(option_), 0, 0)));
  FillMonth();
  EXPECT_EQ(cache_->GetRcvStatus(option_, "2703"), 1);
  // One announcement per option. The option that already had its quote and greeks is counted once
  // as well, although all three parts were sent to it again.
  EXPECT_EQ(listener.complete.size(), 10u);
  OPTION_SISE_DATA* d = cache_->GetDataByCodeTable(option_);
  EXPECT_DOUBLE_EQ(cache_->GetOptionRealData(d, 0, 0), 0.5);
  EXPECT_DOUBLE_EQ(cache_->GetOptionRealData(d, 2, 0), 2900);
  // Item 17 counts levels from 1: level 1 is the best ask, 50.5, and level 6 lies beyond the five
  // book levels and gives NaN.
  EXPECT_DOUBLE_EQ(cache_->GetOptionRealData(d, 17, 1), 50.5);
  EXPECT_TRUE(std::isnan(cache_->GetOptionRealData(d, 17, 6)));
  EXPECT_DOUBLE_EQ(cache_->GetOptionRealData(d, 50, 0), 0.035);
  // This is the dHV of the greeks push, not its dIV of 20.
  EXPECT_DOUBLE_EQ(cache_->GetOptionVolatility(), 18);
  // The array counts from 0, so this is the second bid level, 49.5 - 0.5.
  EXPECT_EQ(d->llBid[1], 490);  // 49.0 at one decimal

  // A later change of a complete option is announced with its values.
  Batch().Add(TIV_PUSH_TICK, Tick(option_, 55, "0931000000")).Run(*cache_);
  ASSERT_FALSE(listener.updates.empty());
  EXPECT_EQ(std::string(listener.updates.back().szCode), "m2703-C-2900");
  EXPECT_DOUBLE_EQ(V(listener.updates.back().dPrice), 55);
  // The listener is a local object and is destroyed before TearDown closes the cache, so it has to
  // be unregistered here.
  cache_->SetOptionRcvWnd(listener.GetSafeHwnd(), 0);
}

TEST_F(OptionSiseTest, QuoteStampsDecideWhatIsKept) {
  cache_->GetRcvStatus(option_, "2703");
  OPTION_SISE_DATA* d = cache_->GetDataByCodeTable(option_);
  ASSERT_NE(d, nullptr);
  // The cases share one option record, so their times rise from case to case; otherwise a quote
  // kept earlier would block the next case. In the second case 53 is stamped 09:30:02, behind the
  // stored 09:30:03, and is dropped. With equal times the later one in the queue wins.
  struct Case {
    const char* name;
    std::vector<std::pair<double, const char*>> quotes;  // in queue order
    double kept;
  } cases[] = {
      {"later time last", {{50, "0930000000"}, {51, "0930010000"}}, 51},
      {"later time first", {{52, "0930030000"}, {53, "0930020000"}}, 52},
      {"equal times", {{54, "0930040000"}, {55, "0930040000"}}, 55},
  };
  for (const auto& c : cases) {
    Batch b;
    for (const auto& q : c.quotes) b.Add(TIV_PUSH_TICK, Tick(option_, q.first, q.second));
    b.Run(*cache_);
    EXPECT_DOUBLE_EQ(d->dPrice, c.kept) << c.name;
  }
  // Greeks: a stamp below the stored one changes nothing, an equal one applies again.
  Batch().Add(TIV_PUSH_GREEKS, Greeks(option_, 0.4, 200)).Run(*cache_);
  // Stamp 100 is below the stored 200, so delta stays 0.4. In the batch further down both stamps
  // equal 200, and the two apply in order, leaving 0.46.
  Batch().Add(TIV_PUSH_GREEKS, Greeks(option_, 0.3, 100)).Run(*cache_);
  EXPECT_DOUBLE_EQ(d->dDelta, 0.4);
  Batch().Add(TIV_PUSH_GREEKS, Greeks(option_, 0.45, 200)).Add(TIV_PUSH_GREEKS, Greeks(option_, 0.46, 200)).Run(*cache_);
  EXPECT_DOUBLE_EQ(d->dDelta, 0.46);
}

TEST_F(OptionSiseTest, AtTheMoneyFollowsTheUnderlying) {
  cache_->GetRcvStatus(option_, "2703");
  FillMonth();
  // Exactly between 2850 and 2900: the lower index.
  Batch().Add(TIV_PUSH_TICK, Tick(series_, 2875, "0930000000")).Run(*cache_);
  // 2875 is 25 away from both neighbours. The fourth argument is the month and the last one the
  // number of steps away from the at-the-money strike.
  EXPECT_EQ(cache_->GetATMFullCode("m2703", "DCE", 1, "2703", 0), "m2703-C-2850");
  // Counts the strikes on the out-of-the-money side of 2850: 2900, 2950 and 3000 for calls, only
  // 2800 for puts.
  EXPECT_EQ(cache_->GetATMCount("m2703", "DCE", 1, "2703"), 3);
  EXPECT_EQ(cache_->GetATMCount("m2703", "DCE", 0, "2703"), 1);
  Batch().Add(TIV_PUSH_TICK, Tick(series_, 2940, "0930010000")).Run(*cache_);
  // 2940 is 10 from 2950 and 40 from 2900, so the at-the-money strike moves to 2950. Calls step
  // upwards, one step to 3000; puts step downwards, two steps to 2850. Five steps leave the table
  // and give an empty code.
  EXPECT_EQ(cache_->GetATMFullCode("m2703", "DCE", 1, "2703", 1), "m2703-C-3000");
  EXPECT_EQ(cache_->GetATMFullCode("m2703", "DCE", 0, "2703", 2), "m2703-P-2850");
  EXPECT_EQ(cache_->GetATMFullCode("m2703", "DCE", 1, "2703", 5), "");
  // Selector 2 asks for the call and 3 for the put. The strike has to match exactly: 2925 lies
  // between two strikes and gives an empty code, not the nearest one.
  EXPECT_EQ(cache_->GetCodeByExercisePrice("m2703", "DCE", 2800, 2, "2703"), "m2703-C-2800");
  EXPECT_EQ(cache_->GetCodeByExercisePrice("m2703", "DCE", 3000, 3, "2703"), "m2703-P-3000");
  EXPECT_EQ(cache_->GetCodeByExercisePrice("m2703", "DCE", 2925, 2, "2703"), "");
  EXPECT_DOUBLE_EQ(cache_->GetOptionData("m2703", "DCE", 3, "2703", 0, 0, 0), -0.5);
  // -1 marks a month that is not there, which keeps it distinct from a count of 0.
  EXPECT_EQ(cache_->GetATMCount("m2703", "DCE", 1, "2612"), -1);
  EXPECT_EQ(COptionSiseWnd::SetArrayAtmPrice(nullptr, 1), -1);
}

TEST_F(OptionSiseTest, InformationWindowAnswersFromTheCache) {
  cache_->GetRcvStatus(option_, "2703");
  FillMonth();
  // Puts the at-the-money strike at 2950, on which the codes and counts below rest.
  Batch().Add(TIV_PUSH_TICK, Tick(series_, 2940, "0930000000")).Run(*cache_);

  SPOT_OPTION_PRODUCT product;
  product.strCode = "m2703";
  // Each entry is the full month, a semicolon and the series code. The month text read back later
  // drops the century: entry 1 gives "2705".
  product.arMonths.Add("202703;m2703");
  product.arMonths.Add("202705;m2705");
  product.arMonths.Add("202707;m2707");
  auto* info = new CSpotOptionInfoWnd(&product);
  ASSERT_TRUE(info->CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, 0, 0, 0, 0, frame_->GetSafeHwnd(), reinterpret_cast<HMENU>(10241)));
  ISpotOptionInfo* api = info;
  EXPECT_EQ(api->OnSpotOI_GetATMCallCode(0, 0), "m2703-C-2950");
  EXPECT_EQ(api->OnSpotOI_GetATMPutCode(0, 1), "m2703-P-2900");
  // Here 1 asks for calls, and from 2950 only 3000 lies above. For puts the answer would be 3:
  // 2900, 2850 and 2800.
  EXPECT_EQ(api->OnSpotOI_GetATMCount(1, 0), 1);
  EXPECT_EQ(api->OnSpotOI_GetATMCount(0, 2), -1);  // only two months are served
  EXPECT_EQ(api->OnSpotOI_GetCodeByExercisePrice(2, 2800), "m2703-C-2800");
  // Selector 1 is the put side of the first month, hence the negative delta.
  EXPECT_DOUBLE_EQ(api->OnSpotOI_GetItemValue(1, 0, 0, 0), -0.5);
  EXPECT_DOUBLE_EQ(api->OnSpotOI_GetItemValue("m2703-C-2950", 2, 0), 2950);
  EXPECT_DOUBLE_EQ(api->OnSpotOI_GetRiskFreeRate(), 0.035);
  EXPECT_DOUBLE_EQ(api->OnSpotOI_GetVolatility(), 18);
  EXPECT_EQ(info->GetMonthStr(1), "2705");
  // The window is closed before the object is deleted, and both happen while its parent frame
  // still exists.
  info->DestroyWindow();
  delete info;

  // A product the symbol master does not know answers from the not-found paths.
  SPOT_OPTION_PRODUCT unknown;
  unknown.strCode = "zz9999";
  unknown.arMonths.Add("202703;zz9999");
  auto* none = new CSpotOptionInfoWnd(&unknown);
  ASSERT_TRUE(none->CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, 0, 0, 0, 0, frame_->GetSafeHwnd(), reinterpret_cast<HMENU>(10242)));
  // Each kind of answer has its own not-found value: status 0, an empty code, count -1 and item
  // value 0.
  EXPECT_EQ(none->GetRcvStatus(), 0);
  EXPECT_EQ(none->OnSpotOI_GetATMCallCode(0, 0), "");
  EXPECT_EQ(none->OnSpotOI_GetATMCount(0, 0), -1);
  EXPECT_DOUBLE_EQ(none->OnSpotOI_GetItemValue(3, 0, 0, 0), 0);  // select 3 needs two months
  none->DestroyWindow();
  delete none;
}

TEST_F(OptionSiseTest, OptionGoodsFileListsSeriesAndMonths) {
  ASSERT_EQ(COptionSiseWnd::CreateOptGoodsTbl(), 1);
  const std::string text = ReadFile("Spot/OptionGoods.tbl");
  EXPECT_NE(text.find("[Option]"), std::string::npos);
  EXPECT_NE(text.find("Monthly"), std::string::npos);
  // The month entry has the same form as the ones given to the information window, ended by a bar.
  EXPECT_NE(text.find("202703;m2703|"), std::string::npos);
  EXPECT_NE(text.find("DefCode="), std::string::npos);
}

// Derives from the plain symbol fixture, since the file is written by a static method from the
// code tables and needs no cache window.
class OptionGoodsSingleTest : public symtest::SymbolTest {};

TEST_F(OptionGoodsSingleTest, OneSeriesWritesNoDefaults) {
  // One future with one call and one put gives exactly one option series, the smallest set that
  // still produces an entry.
  instruments::InstrumentSet set;
  set.exchanges = {{"DCE", "DCE"}};
  set.instruments = {symtest::Future("DCE", "m2701", "m", 2701),
                     symtest::Option("DCE", "m2701-C-2900", "m_o", "m2701", true, 2900),
                     symtest::Option("DCE", "m2701-P-2900", "m_o", "m2701", false, 2900)};
  for (auto& in : set.instruments)
    if (in.IsOption()) in.underlying = "m2701";
  ASSERT_EQ(Load(set, 20261215), 1);
  ASSERT_EQ(COptionSiseWnd::CreateOptGoodsTbl(), 1);
  const std::string text = ReadFile("Spot/OptionGoods.tbl");
  EXPECT_NE(text.find("Count=1"), std::string::npos) << text;
  EXPECT_NE(text.find("Code0=m2701;"), std::string::npos) << text;
  EXPECT_NE(text.find("Monthly0=1|202701;m2701|"), std::string::npos) << text;
  // The default code belongs to files with more than one series; the demo set in the test above
  // has it.
  EXPECT_EQ(text.find("DefCode"), std::string::npos) << text;
}

class OptionSiseThreadTest : public OptionSiseTest {
 protected:
  void SetUp() override {
    OptionSiseTest::SetUp();
    // Set after the base SetUp, which creates the frame. The frame is deleted in TearDown, before
    // feed_ is destroyed, so the hook cannot reach a dead feed.
    frame_->onGreeksRegistration = [this](WPARAM w, LPARAM l) { feed_.Track(w, l); };
  }
  // The record owns a copy of the bytes, so it can be handed to the pushing thread while the
  // source goes out of scope.
  template <class Body>
  static testframe::PushRecord Record(int kind, const Body& body) {
    return {kind, std::string(reinterpret_cast<const char*>(&body), sizeof body)};
  }
  // Rounds of a quote, a book and greeks of every option of the month, each round a
  // second and half a point later: the last round's call price 50 + (rounds - 1) / 2.
  std::vector<testframe::PushRecord> Rounds(int rounds) {
    // Each round adds 30 records, so 40 rounds make 1200, in rising time order.
    std::vector<testframe::PushRecord> records;
    for (int r = 0; r < rounds; ++r) {
      char time[24];
      // The seconds have to rise with the round, because an older quote is dropped. 40 rounds use
      // 00 to 39; from round 60 on the times would start again at 00.
      std::snprintf(time, sizeof time, "0930%02d0000", r % 60);
      const double price = 50 + 0.5 * r;
      for (bool calls : {true, false})
        for (CODE_TABLE* c : Month(calls)) {
          records.push_back(Record(TIV_PUSH_TICK, Tick(c, price, time)));
          records.push_back(Record(TIV_PUSH_HOKA, Hoka(c, price - 0.5, price + 0.5, time)));
          // 10000 in the stamp is one second, matching the quote time of the round. Delta moves by
          // 0.001 per round, so the call's last value is 0.5 + 0.039 = 0.539.
          records.push_back(Record(TIV_PUSH_GREEKS, Greeks(c, (calls ? 0.5 : -0.5) + 0.001 * r,
                                                           202612150930000000LL + 10000LL * r)));
        }
    }
    return records;
  }
  testframe::CPushFeed feed_{testframe::CPushFeed::Head::Greeks};
};

// The greeks service's pushes from its own thread while the window thread answers lookups
// and a listener takes the announcements, then while the cache closes: the last round's
// values stand, and the closed cache leaves the pusher no receiver.
TEST_F(OptionSiseThreadTest, PushesFromTheGreeksThreadWhileLookupsAnswerAndTheCacheCloses) {
  CListener listener;
  cache_->SetOptionRcvWnd(listener.GetSafeHwnd(), 1);
  cache_->GetRcvStatus(option_, "2703");
  // The lookup just above made the cache register through the frame, whose hook passed the
  // receiver to the feed. Without that receiver the pushes below would have no target.
  ASSERT_EQ(feed_.Receivers(), 1);
  constexpr int kRounds = 40;
  feed_.Start(Rounds(kRounds));
  OPTION_SISE_DATA* d = cache_->GetDataByCodeTable(option_);
  ASSERT_NE(d, nullptr);
  std::string atm;
  // The end of the feed alone is not enough, as queued pushes may still wait for the window
  // thread, so the last delta and the last price, 69.5, are awaited too. Comparing with == is
  // sound: delta is computed by the same expression on both sides, and 69.5 is exact in binary.
  EXPECT_TRUE(feed_.ServeUntil([&] { atm = cache_->GetATMFullCode("m2703", "DCE", 1, "2703", 0).GetString(); },
                               [&] {
                                 return feed_.Ended() && cache_->GetOptionRealData(d, 0, 0) == 0.5 + 0.001 * (kRounds - 1) &&
                                        d->dPrice == 50 + 0.5 * (kRounds - 1);
                               }))
      << d->dPrice << " " << d->dDelta;
  EXPECT_EQ(feed_.Refused(), 0);
  EXPECT_EQ(cache_->GetRcvStatus(option_, "2703"), 1);
  // Still one announcement per option after 40 rounds; later changes arrive as updates.
  EXPECT_EQ(listener.complete.size(), 10u);
  ASSERT_FALSE(listener.updates.empty());
  EXPECT_DOUBLE_EQ(V(listener.updates.back().dPrice), 50 + 0.5 * (kRounds - 1));

  feed_.Start(Rounds(kRounds));
  const int before = feed_.Queued();
  // Waits for 60 more queued pushes, two full rounds, so the cache closes after the second run has
  // really begun to reach it.
  ASSERT_TRUE(feed_.ServeUntil([] {}, [&] { return feed_.Queued() >= before + 60; }));
  cache_->SetOptionRcvWnd(listener.GetSafeHwnd(), 0);
  // Only the window closes here; the object stays until TearDown deletes it.
  cache_->DestroyWindow();
  EXPECT_EQ(feed_.Receivers(), 0) << "the stopped receiver is out of the table";
  // Taken after the close, so any push queued while the rest of the feed runs out would change the
  // count.
  const int queued = feed_.Queued();
  EXPECT_TRUE(feed_.ServeUntil([] {}, [&] { return feed_.Ended(); }));
  EXPECT_EQ(feed_.Queued(), queued) << "nothing reached the closed cache's receiver";
}

}  // namespace
