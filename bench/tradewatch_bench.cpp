// An order frame through the trade manager: from the order message (3525) at the trade
// manager to the order notice (2046) at the requesting window, through the exchange-API
// connection thread and the simulated exchange in this process on loopback. The trade
// results are handed to the trade manager as soon as they are in the trade-result store
// (the main frame's 10 ms poll is not measured); the trade manager has the terminal's
// language resources, and the pop-ups of an order are closed after it, outside the measured
// span, as their display time closes them between a trader's orders. Also the order log's
// append on its own, and a burst of results through the trade notices (list and pop-up on,
// sound off). Latencies are reported as median and 99th percentile per order.
//
// In the same run, order for order, the frame-to-notice benchmark also measures the road
// without the trade manager (the order frame handed to the connection thread until its
// first notice is in the trade-result store, as exch_bench) and a loopback TCP round trip of
// an order-sized frame: `road_ratio` and `ratio` are the median over theirs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "codetables.h"
#include "core/connection/poll_routing.h"
#include "ctp_wire.h"
#include "ctpexchange.h"
#include "cx_accounts.h"
#include "demo_account_window.h"
#include "gateway/gateway.h"
#include "instruments.h"
#include "symboltable/symboltable.h"
#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "platform/testing/display.h"
#include "notices/noticelistgrid.h"
#include "tradewatch/notices.h"
#include "tradewatch/trademanager.h"
#include "widgetplus/accounts.h"
#include "round_trip_references.h"

namespace {

class BenchApp : public CWinApp {
 public:
  BenchApp() : CWinApp("TradewatchBench") {}
};

void EnsureApp() {
  static BenchApp* app = [] {
    auto* a = new BenchApp;
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
    a->InitApplication();
    AfxSocketInit();
    return a;
  }();
  (void)app;
}

// The language resources of the program folder beside the benchmarks (the notice list's
// dialog, the notices' texts).
void UseLanguageResources() {
  const std::string resources =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "dist" / "termres.dll").string();
  if (HINSTANCE res = ::LoadLibrary(resources.c_str())) AfxSetResourceHandle(res);
}

template <class Pred>
bool Poll(Pred pred, int limitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::yield();
  }
  return pred();
}

void Report(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

// The main window as the trade manager sees it: trade requests go straight to the
// connection thread.
class CBenchMainWnd : public BenchAccountWindow {
 public:
  CCommRcvDataManCTPSvrThread* pThread = nullptr;
  std::chrono::steady_clock::time_point tTradeRequest;  // when the trade manager asked to send

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 3574) {
      tTradeRequest = std::chrono::steady_clock::now();
      return pThread != nullptr ? pThread->SendTradePacket(reinterpret_cast<REQ_TRADE*>(wParam), 0) : 0;
    }
    return BenchAccountWindow::WindowProc(message, wParam, lParam);
  }
};

class CAskerWnd : public CWnd {
 public:
  int nWantedSeq = 0;
  bool bGot = false;
  std::chrono::steady_clock::time_point tGot;  // when the order notice came
  CAskerWnd() { CreateEx(0, AfxRegisterWndClass(0), "asker", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~CAskerWnd() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_NOTIFY_TRADE) {
      const auto* head = reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam);
      if (!bGot && head->nNoticeKind == orders::kNoticeOrderAnswer && head->nOrderSeqNo == nWantedSeq) {
        tGot = std::chrono::steady_clock::now();
        bGot = true;
      }
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The orders of the road without the trade manager: their own requester and references far
// above the trade manager's, so that their later notices are known and not handed on.
constexpr int kBareRequester = 77;
constexpr int kBareRefBase = 800000000;

bool IsBareOrderItem(const TRADE_RCVITEM& item) {
  if (item.head.nTrCode != gateway::TR_ORDER_INSERT) return false;
  if (item.head.nRequester == kBareRequester) return true;
  if (item.pBody == nullptr || item.head.nBodyLen < int(8 + sizeof(CThostFtdcOrderField))) return false;
  CThostFtdcOrderField o;
  std::memcpy(&o, item.pBody + 8, sizeof o);
  o.OrderRef[sizeof o.OrderRef - 1] = 0;
  return std::atoi(o.OrderRef) >= kBareRefBase;
}

CTPApiLoginInfo Login(int type, int side) {
  CTPApiLoginInfo info;
  std::memset(&info, 0, sizeof info);
  info.nSessionType = type;
  info.nApiSide = side;
  std::strcpy(info.szBrokerID, "9999");
  std::strcpy(info.szUserID, "bench01");
  std::strcpy(info.szPassword, "pw-bench01");
  std::memset(info.szSiteID, ' ', sizeof info.szSiteID);
  std::memcpy(info.szSiteID, "BENCH", 5);
  return info;
}

// A scratch program folder with the exchange's fronts and the symbol master.
struct Folder {
  std::string dir;
  char cwd[MAX_PATH] = {};
  bool Make(const ctpsim::Exchange* pExchange) {
    char pattern[] = "/tmp/tradewatch_bench_XXXXXX";
    if (!mkdtemp(pattern)) return false;
    dir = pattern;
    ::GetCurrentDirectory(sizeof cwd, cwd);
    std::filesystem::create_directories(dir + "/SysFiles/Default");
    std::filesystem::create_directories(dir + "/SysFiles/User");
    std::filesystem::create_directories(dir + "/Data");
    ::SetCurrentDirectory(dir.c_str());
    if (pExchange != nullptr)
      std::ofstream(dir + "/SysFiles/Default/Brokers.ini")
          << "[BENCH]\nCount00=2\nAddress00_000=0|0|" << pExchange->mdFront() << "\nAddress00_001=1|0|"
          << pExchange->traderFront() << "\n";
    // The delivered scrambler settings, which the order log's entries need.
    const std::filesystem::path dist = std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "dist";
    std::error_code ec;
    std::filesystem::copy_file(dist / "SysFiles" / "Default" / "TextCipher.ini",
                               dir + "/SysFiles/Default/TextCipher.ini", ec);
    instruments::WriteCodeTables(instruments::LoadInstrumentSet(instruments::DefaultDataDir()), dir);
    return !ec && CCodeTableMan::SetCodeTableOnMemory() == 1;
  }
  // The folders of an installed terminal are not new: the platform remembers the names of
  // a folder only once it has been unchanged for more than two whole seconds.
  static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(3100)); }
  ~Folder() {
    CCodeTableMan::ResetCodeTableOnMemory();
    if (cwd[0] != '\0') ::SetCurrentDirectory(cwd);
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

void BM_FrameToOrderNotice(benchmark::State& state) {
  EnsureApp();
  ctpsim::ExchangeOptions o;
  o.accountsText = "[broker 9999]\nname=Bench\n[user 9999 bench01]\npassword=" + ctpsim::HashSecret("pw-bench01") +
                   "\nbalance=1000000000\n";
  o.alwaysOpen = true;
  o.marketMode = 1;
  o.orderRate = 0;
  o.queryRate = 0;
  o.startDate = 20261216;
  o.startTime = 100000;
  ctpsim::Exchange exchange;
  if (!exchange.Start(o)) {
    state.SkipWithError(exchange.error().c_str());
    return;
  }
  Folder folder;
  if (!folder.Make(&exchange)) {
    state.SkipWithError("no program folder");
    return;
  }
  CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord("cu2701");
  UseLanguageResources();
  Folder::Settle();

  CWinThread* slot = nullptr;
  int info = 0;
  auto* thread = new CCommRcvDataManCTPSvrThread(gateway::kDeviceExchangeApi, 0, 0);
  slot = thread;
  thread->SetNetworkInfo(&info, &slot);
  thread->SetCTPThreadParams(new CTPServerThreadParam);
  CTPApiLoginInfo md = Login(gateway::kSessionMarketData, gateway::kSideMarketData);
  CTPApiLoginInfo td = Login(gateway::kSessionLogin, gateway::kSideTrading);
  thread->AddInitLoginInfo(&md);
  thread->AddInitLoginInfo(&td);
  thread->CreateThread();
  const bool ready =
      Poll([&] { return thread->GetSessionState(gateway::kSessionLogin, "9999", "bench01") == gateway::kStateReady; },
           15000);

  {
    CBenchMainWnd main;
    main.pThread = thread;
    CTradeManger manager;
    CAskerWnd asker;
    if (!ready || pCode == nullptr || !manager.CreateInFrame(&main)) {
      state.SkipWithError("the trading session did not become ready");
    } else {
      ORDERSET_STRUCT settings{};
      manager.SetOrderSettings(settings);
      // Trade results for the trade manager, but not those of the orders without it.
      auto handOn = [&](TRADE_RCVITEM* pItem) {
        if (!IsBareOrderItem(*pItem)) {
          RCV_TRADE record;
          termpoll::BuildTradeRecord(pItem, gateway::kDeviceExchangeApi, 0, &record);
          manager.OnNotifyRcvMainTrade(reinterpret_cast<WPARAM>(&record), 0);
        }
        FreeTradeRcvItem(pItem);
      };
      // One order from frame to notice: its time in microseconds, or an error text.
      auto one = [&](double* pMicros, double* pHandling, double* pSending) -> const char* {
        ORDER_COMMONFRAME f;
        f.Init();
        f.nOrderKind = ORDERKIND_BUY_OPEN;
        f.nScreenTrNo = 6001;
        std::memcpy(f.szAccountNo, "bench01", 7);
        f.nQty = 1;
        f.nPrice = 77940;  // the previous settlement: rests without a book
        f.pCodeTable = pCode;
        f.nReqWnd = gateway::HandleToInt(asker.GetSafeHwnd());
        asker.bGot = false;
        std::chrono::steady_clock::time_point handed{};  // when the last result was handed over

        const auto start = std::chrono::steady_clock::now();
        if (manager.OnSendIntegrationOrder(0, reinterpret_cast<LPARAM>(&f)) != 3) return "the order was not sent";
        asker.nWantedSeq = f.nOrderSeqNo;
        Poll(
            [&] {
              CPtrArray items;
              thread->GetTradeDataSvrData(items);
              for (INT_PTR i = 0; i < items.GetSize(); ++i) {
                auto* pItem = static_cast<TRADE_RCVITEM*>(items[i]);
                if (!asker.bGot) handed = std::chrono::steady_clock::now();
                handOn(pItem);
              }
              return asker.bGot;
            },
            5000);
        CTivPopupControl::DelAllPopupControl();
        if (!asker.bGot) return "no order notice came";
        // Up to the notice itself, not to the end of the trade manager's handling of it.
        *pMicros = std::chrono::duration<double, std::micro>(asker.tGot - start).count();
        *pHandling = std::chrono::duration<double, std::micro>(asker.tGot - handed).count();
        *pSending = std::chrono::duration<double, std::micro>(main.tTradeRequest - start).count();
        return nullptr;
      };
      // The same order without the trade manager: from the frame handed to the connection
      // thread to its first notice in the trade-result store. Results of the trade manager's
      // orders met on the way are handed on after the measured span.
      int nBareRef = kBareRefBase;
      auto bare = [&](double* pMicros) -> const char* {
        CThostFtdcInputOrderField order;
        std::memset(&order, 0, sizeof order);
        std::strcpy(order.BrokerID, "9999");
        std::strcpy(order.InvestorID, "bench01");
        std::strcpy(order.UserID, "bench01");
        std::strcpy(order.InstrumentID, "cu2701");
        std::snprintf(order.OrderRef, sizeof order.OrderRef, "%d", ++nBareRef);
        order.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
        order.Direction = THOST_FTDC_D_Buy;
        order.CombOffsetFlag[0] = THOST_FTDC_OF_Open;
        order.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
        order.LimitPrice = 77940;
        order.VolumeTotalOriginal = 1;
        order.TimeCondition = THOST_FTDC_TC_GFD;
        order.VolumeCondition = THOST_FTDC_VC_AV;
        order.MinVolume = 1;
        order.ContingentCondition = THOST_FTDC_CC_Immediately;
        order.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
        REQ_TRADE f;
        std::memset(&f, ' ', sizeof f);
        f.nReqWnd = kBareRequester;
        f.nTrCode = gateway::TR_ORDER_INSERT;
        std::memset(f.szBrokerID, 0, sizeof f.szBrokerID);
        std::memset(f.szUserID, 0, sizeof f.szUserID);
        std::strcpy(f.szBrokerID, "9999");
        std::strcpy(f.szUserID, "bench01");
        f.nBodyLen = sizeof order;
        f.pBody = reinterpret_cast<BYTE*>(&order);
        std::vector<TRADE_RCVITEM*> others;
        bool got = false;
        std::chrono::steady_clock::time_point end{};
        const auto start = std::chrono::steady_clock::now();
        thread->SendTradePacket(&f, 0);
        Poll(
            [&] {
              CPtrArray items;
              thread->GetTradeDataSvrData(items);
              for (INT_PTR i = 0; i < items.GetSize(); ++i) {
                auto* pItem = static_cast<TRADE_RCVITEM*>(items[i]);
                if (!got && pItem->head.nTrCode == gateway::TR_ORDER_INSERT && pItem->head.nRequester == kBareRequester) {
                  end = std::chrono::steady_clock::now();
                  got = true;
                }
                others.push_back(pItem);
              }
              return got;
            },
            5000);
        for (TRADE_RCVITEM* pItem : others) handOn(pItem);
        if (!got) return "no order notice came without the trade manager";
        *pMicros = std::chrono::duration<double, std::micro>(end - start).count();
        return nullptr;
      };
      benchref::LoopbackEcho loopback(ctpwire::kHeaderSize + sizeof(CThostFtdcInputOrderField));
      // The day's first order creates the order log in the data folder, which is then new
      // again: one order first, and the folders settle once more.
      double first = 0, firstHandling = 0, firstSending = 0;
      const char* error = loopback.ok() ? one(&first, &firstHandling, &firstSending) : "no loopback connection";
      if (error == nullptr) Folder::Settle();
      std::vector<double> micros, handling, sending, road, tcp;
      for (auto _ : state) {
        double each = 0, eachHandling = 0, eachSending = 0, eachBare = 0;
        if (error == nullptr) error = one(&each, &eachHandling, &eachSending);
        state.PauseTiming();
        if (error == nullptr) error = bare(&eachBare);
        const double eachTcp = loopback.RoundTripMicros();
        if (error == nullptr && eachTcp < 0) error = "the loopback connection failed";
        state.ResumeTiming();
        if (error != nullptr) {
          state.SkipWithError(error);
          break;
        }
        micros.push_back(each);
        handling.push_back(eachHandling);
        sending.push_back(eachSending);
        road.push_back(eachBare);
        tcp.push_back(eachTcp);
      }
      Report(state, micros);
      const double median = state.counters["median_us"];
      const benchref::Spread roadSpread = benchref::SpreadOf(road);
      const benchref::Spread tcpSpread = benchref::SpreadOf(tcp);
      state.counters["road_median_us"] = roadSpread.median;
      state.counters["road_ratio"] = roadSpread.median > 0 ? median / roadSpread.median : 0;
      state.counters["loopback_median_us"] = tcpSpread.median;
      state.counters["ratio"] = tcpSpread.median > 0 ? median / tcpSpread.median : 0;
      // The trade manager's own part: from the handover of the result to the notice.
      if (!handling.empty()) {
        std::sort(handling.begin(), handling.end());
        state.counters["handling_median_us"] = handling[handling.size() / 2];
      }
      // The trade manager's part of sending: from the order message to its trade request at
      // the main window (what follows is the connection thread's and the exchange's).
      if (!sending.empty()) {
        std::sort(sending.begin(), sending.end());
        state.counters["sending_median_us"] = sending[sending.size() / 2];
      }
      if (CTradeNotifyListViewWnd::s_pWnd != nullptr) CTradeNotifyListViewWnd::s_pWnd->DestroyWindow();
    }
  }

  thread->CloseSocket();
  Poll([&] { return ::InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&slot), nullptr,
                                                         nullptr) == nullptr; },
       15000);
  exchange.Stop();
}

// One order answer appended to the day's order log file.
void BM_OrderLogAppend(benchmark::State& state) {
  EnsureApp();
  Folder folder;
  if (!folder.Make(nullptr)) {
    state.SkipWithError("no program folder");
    return;
  }
  Folder::Settle();
  orderlog::COrderLogFile file(CTradeManger::kOrderLogPath, 30517);
  file.SetTradingDate(20261216);
  RCV_CONTRACT record;
  std::memset(&record, ' ', sizeof record);
  record.cRecordKind = orders::kContractOrderAnswer;
  std::memcpy(record.szAnswerCode, orders::kAnswerAccepted, 2);
  record.pCodeTable = nullptr;
  const char user[16] = "bench01        ";
  std::vector<double> micros;
  for (auto _ : state) {
    LOG_ORDERINFO entry{};
    entry.cKind = orders::kLogOrderAnswer;
    entry.nScreenTrNo = 6001;
    entry.nDataLen = orders::kContractSize;
    entry.pData = reinterpret_cast<BYTE*>(&record);
    const auto start = std::chrono::steady_clock::now();
    const BOOL ok = file.Append(user, entry);
    const auto end = std::chrono::steady_clock::now();
    if (!ok) {
      state.SkipWithError("the entry was not written");
      break;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  Report(state, micros);
}

// The main window of the burst: the pop-ups' notifications and nothing else.
class CNoticeMainWnd : public CWnd {
 public:
  CNoticeMainWnd() { CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr); }
  ~CNoticeMainWnd() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == XTPWM_POPUPCONTROL_NOTIFY) return CTivPopupControl::OnTivPopupControlNotify(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// 10,000 trade results into the trade manager as the main frame hands on 2048, half order
// answers and half fills, each listed in the notice list and popped up, sounds off. Per
// result; the counters tell how many trade pop-ups were alive at the end and how often the
// pop-ups' bitmap set was loaded.
void BM_TradeNoticeBurst(benchmark::State& state) {
  EnsureApp();
  Folder folder;
  if (!folder.Make(nullptr)) {
    state.SkipWithError("no program folder");
    return;
  }
  UseLanguageResources();
  {
    CProfile settings(GetCurrentDirectoryA() + "\\SysFiles\\user\\OrderSet.ini", "Order Info");
    for (const char* key : {"AcceptSound On", "MesuSound On", "MedoSound On", "OrderNoticeBtnBlink"})
      settings.WriteProfileInt(key, 0);
  }
  std::vector<double> micros;
  int nAlive = 0;
  int nLoads = 0;
  {
    CNoticeMainWnd main;
    AfxGetApp()->m_pMainWnd = &main;
    CTradeManger manager;
    if (!manager.CreateInFrame(&main)) {
      state.SkipWithError("no trade manager window");
      AfxGetApp()->m_pMainWnd = nullptr;
      return;
    }
    const int nLoadsBefore = CTivPopupControlPaintMan::GetBitmapLoadCount();
    std::vector<BYTE> answer(tradeconvert::ExpectedDataLength(orders::kTrNewOrder));
    std::vector<BYTE> fill(tradeconvert::ExpectedDataLength(orders::kTrFillNotice));
    int n = 0;
    for (auto _ : state) {
      const bool bFill = n % 2 == 1;
      RCV_TRADE r;
      std::memset(&r, 0, sizeof r);
      r.nTrCode = bFill ? orders::kTrFillNotice : orders::kTrNewOrder;
      std::memcpy(r.szAccountNo, "bench01", 7);
      char sysId[21];
      std::snprintf(sysId, sizeof sysId, "%12d", 100000 + n / 2);
      if (bFill) {
        std::fill(fill.begin(), fill.end(), 0);
        const int one = 1;
        std::memcpy(fill.data(), &one, 4);
        auto* t = reinterpret_cast<CThostFtdcTradeField*>(fill.data() + 4);
        std::strcpy(t->InstrumentID, "cu2701");
        std::strcpy(t->InvestorID, "bench01");
        std::strcpy(t->BrokerID, "9999");
        std::strcpy(t->OrderSysID, sysId);
        std::snprintf(t->TradeID, sizeof t->TradeID, "%d", 500000 + n);
        t->Direction = '0';
        t->OffsetFlag = '0';
        t->Volume = 1;
        t->Price = 77940;
        r.pBody = fill.data();
        r.nBodyLen = static_cast<int>(fill.size());
      } else {
        std::fill(answer.begin(), answer.end(), 0);
        const int one = 1;
        std::memcpy(answer.data(), &one, 4);
        auto* o = reinterpret_cast<CThostFtdcOrderField*>(answer.data() + 8);
        std::strcpy(o->InstrumentID, "cu2701");
        std::strcpy(o->InvestorID, "bench01");
        std::strcpy(o->BrokerID, "9999");
        std::strcpy(o->OrderSysID, sysId);
        std::snprintf(o->OrderRef, sizeof o->OrderRef, "%d", n);
        o->Direction = '0';
        o->CombOffsetFlag[0] = '0';
        o->OrderSubmitStatus = '3';
        o->VolumeTotalOriginal = 1;
        o->LimitPrice = 77940;
        r.pBody = answer.data();
        r.nBodyLen = static_cast<int>(answer.size());
      }
      const auto start = std::chrono::steady_clock::now();
      manager.OnNotifyRcvMainTrade(reinterpret_cast<WPARAM>(&r), 0);  // the main frame's 2048
      const auto end = std::chrono::steady_clock::now();
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      if (++n % 100 == 0) {
        state.PauseTiming();
        platform::test::PumpMessages();  // paints the pop-up on screen
        state.ResumeTiming();
      }
    }
    platform::test::PumpMessages();
    CPtrArray& list = *CTivPopupControl::GetPopupControlList();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      auto* p = static_cast<CTivPopupControl*>(list[i]);
      if (p->GetPopupControlKind() == kTradeNotifyPopupKind && p->GetPopupState() != xtpPopupStateClosed) ++nAlive;
    }
    nLoads = CTivPopupControlPaintMan::GetBitmapLoadCount() - nLoadsBefore;
    if (CTradeNotifyListViewWnd::s_pWnd != nullptr) {
      if (CTradeNotifyListViewGrid* pGrid = CTradeNotifyListViewWnd::s_pWnd->GetGrid())
        state.counters["listed"] = pGrid->GetNumberRows();
      CTradeNotifyListViewWnd::s_pWnd->DestroyWindow();
    }
    CTivPopupControl::DelAllPopupControl();
    AfxGetApp()->m_pMainWnd = nullptr;
  }
  state.counters["trade_popups_alive"] = nAlive;
  state.counters["bitmap_loads"] = nLoads;
  Report(state, micros);
}

BENCHMARK(BM_FrameToOrderNotice)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderLogAppend)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TradeNoticeBurst)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
