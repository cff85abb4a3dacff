// The automation screen's strategy host: 1,000 pushed quotes through the host's real-time
// batch (receiver queue, conversion into the engine's update records, Main_OnUpdateMarket)
// beside the same updates handed to the engine directly (CWrapSpotCore::RcvUpdate, the
// engine's own road). ns_per_tick is the host's figure, ratio host / engine road.
// The option position book's grid: one batch of 90 greeks records and 10 quotes applied to
// 100 rows with their sums and the repaint of the touched rows, beside the same records
// applied to plain arrays of the rows' values with the same 64-bit sums.
// The option position book's chart: 10 legs (8 options, 2 futures) over 201 points, one
// calculation (ranges, expiry values, the pricing, the content's points) in profit-and-loss
// mode with the theoretical curve and in sensitivity mode, with European (copper) and
// American (soybean meal) legs; ratio is its time over that of the same legs and points
// priced by direct calls of the pricing library into a plain array, in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "autoengine/enginetesting.h"
#include "autoengine/objectinfo.h"
#include "autoengine/strategylist.h"
#include "autopanel/strategyhost.h"
#include "autoshared/autoshared.h"
#include "basekit/rtreceiver.h"
#include "basekit/window_messages.h"
#include "codetables.h"
#include "framework_app.h"
#include "gateway/commdef.h"
#include "instruments.h"
#include "platform/objbase.h"
#include "screen/marketrecords.h"
#include "autopanel/screen.h"
#include "positionbook/gridwnd.h"
#include "positionbook/positiongrid.h"
#include "positionbook/expirationchart.h"
#include "symboltable/symboltable.h"
#include "symboltable/optionsise.h"

namespace {

// The size of one batch. Prices run from 70000 to 70999, inside the instrument's limits of 63000
// and 77000.
constexpr int kTicks = 1000;

// Pads with blanks to exactly n characters; a longer string would lose its tail.
std::string Padded(const std::string& s, size_t n) {
  std::string out = s;
  out.resize(n, ' ');
  return out;
}

// The terminal as far as the host asks it here: data requests are taken.
class Terminal : public CFrameWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_REQUEST_DATA || message == WM_TIV_REGISTER_REALTIME) return 1;
    // The asking window comes in wParam, and its parent screen goes back as the result of the
    // message.
    if (message == WM_TIV_GET_OWNER_SCREEN)
      return reinterpret_cast<LRESULT>(CScreenBase::GetParentScreenBaseWnd(reinterpret_cast<CWnd*>(wParam)));
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
};

// Builds what both roads share: the program folder, code tables with one future, a running
// strategy on that future, and the same updates in two forms, raw tick bodies for the host and
// finished records for the engine. A step that fails returns early and leaves ok false, on which
// the benchmarks skip.
struct HostRig {
  Terminal* main = nullptr;
  CStrategyPlayWnd play;
  CWrapSpotWnd host;
  std::vector<std::string> ticks;  // RT_TICK bodies, each price its own
  // Each record points into payloads, so payloads must not be resized once the records are filled.
  std::vector<SPOT_UPDATE_REC> records;
  std::vector<SPOT_TICK_UPDATE> payloads;
  bool ok = false;

  HostRig() {
    BenchApp("AutopanelBench");
    ::CoInitialize(nullptr);
    const std::filesystem::path folder = std::filesystem::path(BENCH_WORK_DIR);
    std::filesystem::create_directories(folder / "Spot");
    // The work folder survives from run to run; without overwrite_existing the copy would throw on
    // a file that is already there.
    std::filesystem::copy_file(std::filesystem::path(BENCH_DIST_DIR) / "Spot" / "ObjectInfo.oit",
                               folder / "Spot" / "ObjectInfo.oit", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(folder / "SysFiles" / "Default");
    std::filesystem::copy_file(std::filesystem::path(BENCH_DIST_DIR) / "SysFiles" / "Default" / "TextCipher.ini",
                               folder / "SysFiles" / "Default" / "TextCipher.ini",
                               std::filesystem::copy_options::overwrite_existing);
    ::SetCurrentDirectory(folder.string().c_str());
    CSpotFileManager::SetModulePath((folder.string() + "/").c_str());
    if (autoengine::GetSpotObjManager().Load() != 1) return;
    instruments::InstrumentSet set;
    set.exchanges = {{"SHFE", "SHFE"}};
    instruments::Instrument in;
    in.exchange = "SHFE";
    in.code = in.name = "cu2701";
    in.product = in.productName = "cu";
    in.month = 2701;
    in.multiplier = 5;
    in.tick = 10;
    in.openDate = 20260101;
    in.expireDate = in.startDelivDate = in.endDelivDate = 20270115;
    in.preSettle = 70000;
    in.upperLimit = 77000;
    in.lowerLimit = 63000;
    in.longMargin = in.shortMargin = 0.1;
    in.file = "SHFE.csv";
    set.instruments.push_back(in);
    // The tables are written to the folder first and then loaded into memory, before the strategy
    // that names cu2701 is created.
    instruments::WriteCodeTables(set, folder.string());
    if (CCodeTableMan::SetCodeTableOnMemory() != 1) return;
    main = new Terminal;
    if (!main->Create(nullptr, "Terminal")) return;
    // Code that asks MFC for the main window gets this Terminal, which answers the data requests.
    AfxGetApp()->m_pMainWnd = main;
    // 31 characters of code and 9 of exchange make the 40-byte key. The strategy's FullCode and
    // the szKey of the engine records both use it, so the two roads address the same object.
    const std::string key = Padded("cu2701", 31) + Padded("SHFE", 9);
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    VARIANT_BOOL parsed = VARIANT_FALSE;
    platform::xml::LoadXmlCodePageText(
        document,
        "<Strategy Engine=\"v8\"><Objects><Object Name=\"MD\" Type=\"3\" FullCode=\"" + key +
            "\" ItemName=\"cu2701\"/></Objects><Script Language=\"JavaScript\">var n = 0;"
            "function Main_OnUpdateMarket(code, kind) { n++; }</Script><UseData Option=\"0\" Reference=\"0\"/></Strategy>",
        &parsed);
    const std::string path = (folder / "Spot" / "ticks.qssx").string();
    if (parsed != VARIANT_TRUE || !autoshared::CSecurityXML::SaveEncryptXML(document, path.c_str(), 0)) return;
    if (!play.CreateEx(0, AfxRegisterWndClass(0), "play", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0)) return;
    if (!host.Create("ticks", path.c_str(), &play) || host.Run() == 0) return;
    // The quote reply that starts the strategy.
    std::string packet(sizeof(DATA_RCVHEADER), '\0');
    DATA_RCVHEADER head{};
    head.nTrCode = 1130;
    std::memcpy(packet.data(), &head, sizeof head);
    // A blank-filled body with fields at fixed offsets. Here the exchange comes first and the code
    // follows at offset 9, the reverse of the key's order.
    std::string body(537, ' ');
    body.replace(0, 4, "SHFE");
    body.replace(9, 6, "cu2701");
    packet += body;
    // wParam gives the length of the body alone, 537, while lParam points at the header in front
    // of it. SendMessage returns after the message is handled, so the local packet lives long
    // enough.
    host.SendMessage(WM_TIV_RCV_DATA, body.size(), reinterpret_cast<LPARAM>(packet.data()));
    host.GetUpdateThread()->SetSuspendMode(0);  // the benchmark signals the batches itself
    char price[32];
    for (int i = 0; i < kTicks; ++i) {
      std::string t(sizeof(RT_TICK), ' ');
      t.replace(offsetof(RT_TICK, szHead), 8, "20270105");
      t.replace(offsetof(RT_TICK, szTime), 10, "0931000000");
      t.replace(offsetof(RT_TICK, szCode), 6, "cu2701");
      t.replace(offsetof(RT_TICK, szExchange), 4, "SHFE");
      // Left-justified in 16 characters: for i = 5 the field is "70005" and 11 blanks. The replace
      // below copies exactly those 16, so the terminating null stays out of the record.
      std::snprintf(price, sizeof price, "%-16d", 70000 + i);
      t.replace(offsetof(RT_TICK, szPrice), 16, price);
      t.replace(offsetof(RT_TICK, szTickVolume), 1, "1");
      ticks.push_back(t);
    }
    records.resize(kTicks);
    payloads.resize(kTicks);
    for (int i = 0; i < kTicks; ++i) {
      std::memset(&records[i], 0, sizeof records[i]);
      std::memcpy(records[i].szKey, key.data(), 40);
      // The host's own conversion fills the payloads, so the engine gets the same values by both
      // roads. It runs here ahead of time, which leaves its cost out of the engine's figure and
      // inside the host's.
      autopanel::FillTickUpdate(payloads[i], ticks[i].data());
      records[i].pPayload = &payloads[i];
    }
    ok = true;
  }
  void QueueTicks() {
    for (std::string& t : ticks) {
      // The body pointer refers to the rig's own strings, so these have to stay unchanged until
      // the batch has been handled.
      RT_PUSH fields{2, 1, 0, TIV_PUSH_TICK, reinterpret_cast<BYTE*>(t.data())};
      // The receiver is given the part of the header before nBodyLen. The length passed beside it
      // is the head length plus the size of the body.
      BYTE head[offsetof(RT_PUSH, nBodyLen)];
      std::memcpy(head, &fields, sizeof head);
      host.GetUpdateThread()->RcvAutoUpdateData(basekit::kRtPushHeadLen + static_cast<LONG>(t.size()), head);
    }
  }
};

// Whoever asks first builds the rig: BM_HostTicks, BookRig or ChartRig. A failed build is kept and
// not tried again.
HostRig& Rig() {
  static HostRig* rig = new HostRig;  // lives as long as the process
  return *rig;
}

void BM_HostTicks(benchmark::State& state) {
  HostRig& rig = Rig();
  if (!rig.ok) {
    state.SkipWithError("the strategy host could not be made");
    return;
  }
  double hostNs = 0, engineNs = 0;
  for (auto _ : state) {
    rig.QueueTicks();  // the receiver's side, as the pusher fills it, is not measured
    auto start = std::chrono::steady_clock::now();
    // SendMessage returns when the handler has finished, so the whole queued batch falls inside
    // the measured time.
    rig.host.SendMessage(WM_TIVSPOT_REAL_UPDATE, 0, 0);
    hostNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    // These updates go to the same engine object and script handler as the host's batch. The
    // handler's cost is therefore in both times, and a ratio of 1.5 would mean that the host's
    // road takes half as long again as the engine's own.
    for (SPOT_UPDATE_REC& rec : rig.records) {
      SPOT_UPDATE_RCV update{SPOT_UPDATE_QUOTATION, &rec};
      rig.host.GetCore()->RcvUpdate(&update);
    }
    engineNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetItemsProcessed(state.iterations() * kTicks);
  state.counters["ns_per_tick"] = hostNs / static_cast<double>(state.iterations() * kTicks);
  state.counters["ratio"] = engineNs > 0 ? hostNs / engineNs : 0;
}
BENCHMARK(BM_HostTicks)->Unit(benchmark::kMillisecond);

// ---- Position book -----------------------------------------------------------------------------

autopanel::OPB_UNDERLYING* g_benchUnderlying = nullptr;

// Made from its runtime class and so without constructor arguments, which is why the underlying
// reaches it through a global.
class CBenchGridWnd : public autopanel::COPBGridWnd {
  DECLARE_DYNCREATE(CBenchGridWnd)
 public:
  autopanel::OPB_UNDERLYING* GetUnderlyingRecord() const override { return g_benchUnderlying; }
};
IMPLEMENT_DYNCREATE(CBenchGridWnd, autopanel::COPBGridWnd)

class CBenchMainWnd : public autopanel::COPBMainWnd {
 public:
  // Set in the constructor, so the class is known before the main window makes its grid.
  CBenchMainWnd() { m_pGridClass = RUNTIME_CLASS(CBenchGridWnd); }
};

// Starts the chain of replaced windows: the book makes this main window, and that one makes the
// grid window that answers with the benchmark's underlying.
class CBenchBook : public autopanel::COptPosBook {
  DECLARE_DYNCREATE(CBenchBook)
 protected:
  autopanel::COPBMainWnd* NewMainWnd() override { return new CBenchMainWnd; }
};
IMPLEMENT_DYNCREATE(CBenchBook, autopanel::COptPosBook)

struct BookRig {
  // Futures take the indexes 0 to 9 and options 10 to 99. The loops below and the reference rows
  // depend on this order.
  static constexpr int kFutures = 10, kOptions = 90;
  CBenchBook* book = nullptr;
  autopanel::COPBBaseGrid grid;
  std::vector<CODE_TABLE> codes;
  autopanel::OPB_UNDERLYING underlying;
  std::vector<GREEKS_DATA> greeks;
  std::vector<RT_TICK> quotes;
  bool ok = false;

  BookRig() {
    Rig();  // the application, the terminal and the program folder
    // Sized once and for good: the underlying, the items, the greeks and the quotes hold pointers
    // into this vector, and a reallocation would leave them dangling.
    codes.resize(kFutures + kOptions);
    for (int i = 0; i < kFutures + kOptions; ++i) {
      CODE_TABLE& c = codes[static_cast<size_t>(i)];
      std::memset(&c, 0, sizeof c);
      // Index 0 gives cu2701 and index 9 cu2710; the options run from cu2701C61000 at index 10 to
      // cu2701C69900 at index 99.
      std::snprintf(c.szCode, sizeof c.szCode, i < kFutures ? "cu27%02d" : "cu2701C%05d", i < kFutures ? i + 1 : 60000 + i * 100);
      std::memcpy(c.szRawCode, c.szCode, sizeof c.szCode);
      std::memcpy(c.szName, c.szCode, 20);
      std::memcpy(c.szExchangeId, "SHFE", 4);
      c.cInstKind = i < kFutures ? '4' : '6';
      c.cOptionType = '1';
      c.nMultiplier = 5;
      c.cTickDecimals = '2';
    }
    underlying.pCode = &codes[0];
    // Set before the book is created, so that a grid window asking for its underlying while it is
    // being made already finds one.
    g_benchUnderlying = &underlying;
    book = new CBenchBook;
    book->m_bAutoDelete = FALSE;
    book->m_nWidth = 1000;
    book->m_nHeight = 640;
    if (!book->CreateEx(0, AfxRegisterWndClass(0), "book", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 640), nullptr, 0)) return;
    autopanel::COPBMainWnd* main = book->GetMainWnd();
    if (main == nullptr || main->GetGridWnd() == nullptr) return;
    for (size_t i = 0; i < codes.size(); ++i) {
      auto* item = new autopanel::OPB_ITEM{};
      item->bChecked = 1;
      item->pCode = &codes[i];
      // Quantities go from 1 to 7 and sides alternate. BM_PositionBookGreeksBatch repeats both
      // formulas for its reference rows, so a change here has to be made there too.
      item->nQty = 1 + static_cast<int>(i % 7);
      item->bDirection = static_cast<BYTE>(i % 2);
      item->dAvgPrice = 100;
      item->pUnderlying = &underlying;
      main->GetOPBItemArray().Add(item);
    }
    if (!grid.Create(main->GetGridWnd(), CRect(0, 0, 930, 600), 4001)) return;
    grid.SetOwner(main, main->GetConditionProperty());
    // Comes after the items are in the main window's array and the grid has its owner; the row
    // count is checked at the end.
    grid.LoadPositions();
    grid.RefreshPositions(0);
    for (int i = kFutures; i < kFutures + kOptions; ++i) {
      GREEKS_DATA g;
      std::memset(&g, 0, sizeof g);
      g.values.dPrice = 90 + i % 13;
      g.values.dIV = 20 + i % 5;
      g.values.dDelta = 0.5;
      g.values.dGamma = 0.01;
      g.values.dTheta = -0.2;
      g.values.dVega = 0.3;
      g.values.dTheoretical = 95;
      g.tick.cSign = '2';
      g.pCodeTable = &codes[static_cast<size_t>(i)];
      greeks.push_back(g);
    }
    for (int i = 0; i < kFutures; ++i) {
      RT_TICK t;
      std::memset(&t, 0, sizeof t);
      std::snprintf(t.szPrice, sizeof t.szPrice, "%d", 70000 + i);
      t.cSign = '2';
      t.pCodeTable = &codes[static_cast<size_t>(i)];
      quotes.push_back(t);
    }
    // True if the grid shows 100 rows, one for each position; otherwise the benchmark is skipped.
    ok = grid.GetNumberRows() == kFutures + kOptions;
  }
  // Alternating values, so that every batch changes every value of every row.
  void Nudge(int n) {
    // The benchmark counts from 1, so the steps go +1, -1, +1. A price of 70000 moves to 70001 and
    // back, and a long run does not drift away from its starting values.
    const double step = n % 2 ? 1 : -1;
    for (GREEKS_DATA& g : greeks) {
      GREEKS_VALUES& v = g.values;
      v.dPrice += step;
      v.dTheoretical += step;
      v.dIV += step / 10;
      v.dDelta += step / 100;
      v.dGamma += step / 1000;
      v.dTheta += step / 100;
      v.dVega += step / 100;
    }
    for (RT_TICK& t : quotes) {
      // Quotes carry the price as text, so it is parsed, moved by one and printed again.
      const int price = std::atoi(t.szPrice) + static_cast<int>(step);
      std::snprintf(t.szPrice, sizeof t.szPrice, "%d", price);
    }
  }
};

void BM_PositionBookGreeksBatch(benchmark::State& state) {
  static BookRig* rig = new BookRig;  // lives as long as the process
  if (!rig->ok) {
    state.SkipWithError("the position book could not be made");
    return;
  }
  // The reference: the rows' values in plain arrays, the same signed greeks and 64-bit sums.
  struct Row {
    double price, delta, gamma, theta, vega, iv;
    int qty;
    bool shortSide;
  };
  std::vector<Row> rows(rig->codes.size());
  // Row i belongs to codes[i], with the quantity and side that BookRig gave the position of the
  // same index.
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = {0, 0, 0, 0, 0, 0, 1 + static_cast<int>(i % 7), i % 2 == 1};
  // Delta, gamma, theta and vega, in the order of the before and after arrays.
  int64_t sums[4] = {};
  double gridNs = 0, paintNs = 0, plainNs = 0;
  int n = 0;
  for (auto _ : state) {
    rig->Nudge(++n);
    auto start = std::chrono::steady_clock::now();
    for (const GREEKS_DATA& g : rig->greeks) rig->grid.ApplyGreeksData(&g, 0);
    rig->grid.ShowGreeksBatch();  // as one notification of the receiver thread does
    for (RT_TICK& t : rig->quotes) rig->grid.RcvAutoData(&t);
    const auto applied = std::chrono::steady_clock::now();
    // UpdateWindow paints at once. Without it the paint messages would wait in the queue and the
    // repaint would fall outside the measured time.
    rig->grid.UpdateWindow();
    if (rig->grid.GetSumGrid() != nullptr) rig->grid.GetSumGrid()->UpdateWindow();
    const auto painted = std::chrono::steady_clock::now();
    gridNs += std::chrono::duration<double, std::nano>(painted - start).count();
    paintNs += std::chrono::duration<double, std::nano>(painted - applied).count();
    start = std::chrono::steady_clock::now();
    for (const GREEKS_DATA& g : rig->greeks) {
      // The distance from the start of codes is the row number, which holds because the greeks
      // point into that same vector.
      Row& r = rows[static_cast<size_t>(g.pCodeTable - rig->codes.data())];
      // A short position turns the sign. Index 11 has quantity 5 and is short, so q is -5 and a
      // delta of 0.5 enters its row as -2.5.
      const double q = r.qty * (r.shortSide ? -1 : 1);
      const double before[4] = {r.delta, r.gamma, r.theta, r.vega};
      r.price = g.values.dPrice;
      r.delta = g.values.dDelta * q;
      r.gamma = g.values.dGamma * q;
      r.theta = g.values.dTheta * q;
      r.vega = g.values.dVega * q;
      r.iv = g.values.dIV;
      const double after[4] = {r.delta, r.gamma, r.theta, r.vega};
      // The sum moves by the difference between the row's new and old scaled values, so one
      // changed row does not need the other 99. Both are scaled to integers before subtracting, so
      // what is taken out equals what was once put in and no rounding builds up.
      for (int k = 0; k < 4; ++k) sums[k] += autopanel::ScaledGreek(after[k]) - autopanel::ScaledGreek(before[k]);
    }
    // The quotes are for futures and change the price alone; their rows add nothing to the sums.
    for (const RT_TICK& t : rig->quotes) rows[static_cast<size_t>(t.pCodeTable - rig->codes.data())].price = std::atof(t.szPrice);
    plainNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(sums);
  }
  state.counters["ms_per_batch"] = gridNs / 1e6 / static_cast<double>(state.iterations());
  // gridNs includes the painting, so this is a share between 0 and 1.
  state.counters["repaint_share"] = gridNs > 0 ? paintNs / gridNs : 0;
  state.counters["ratio"] = plainNs > 0 ? gridNs / plainNs : 0;
}
BENCHMARK(BM_PositionBookGreeksBatch)->Unit(benchmark::kMillisecond);
// ---- The position book's chart ---------------------------------------------------------------

class AverageGrid : public autopanel::COPBBaseGrid {
 public:
  // A constant answer keeps the chart's calculation independent of the grid, which has no rows
  // here.
  int GetAverageIV(int& nAverage, int& nLow, int& nHigh) override {
    nAverage = nLow = nHigh = 2000;
    return 1;
  }
};

struct ChartRig {
  CWnd host;
  autopanel::COPBExpirationPnLChart* chart = nullptr;
  AverageGrid grid;
  autopanel::OPB_PROPERTY property;
  // Index 0 is the copper set and index 1 the soybean meal set, in items as well. The benchmark's
  // american argument, 0 or 1, is used directly as this index.
  autopanel::OPB_UNDERLYING underlying[2];
  std::vector<autopanel::OPB_ITEM> items[2];
  bool ok = false;

  static instruments::Instrument Future(const std::string& exchange, const std::string& code, int month, double tick) {
    instruments::Instrument in;
    in.exchange = exchange;
    in.code = in.name = code;
    // The letters before the first digit: "cu2702" gives "cu" and "m2705" gives "m".
    in.product = in.productName = code.substr(0, code.find_first_of("0123456789"));
    in.month = month;
    in.multiplier = 5;
    in.tick = tick;
    in.openDate = 20260101;
    // The 15th of the contract month: 2702 gives 20000000 + 270200 + 15 = 20270215.
    in.expireDate = in.startDelivDate = in.endDelivDate = 20000000 + month * 100 + 15;
    in.preSettle = 70000;
    in.upperLimit = 77000;
    in.lowerLimit = 63000;
    in.longMargin = in.shortMargin = 0.1;
    in.file = exchange + ".csv";
    return in;
  }
  static instruments::Instrument Option(const instruments::Instrument& f, const std::string& code, bool call, double k) {
    // Starts as a copy of the future, so multiplier, tick, exchange and expiry date carry over,
    // and what differs is replaced below.
    instruments::Instrument in = f;
    in.code = in.name = code;
    in.product = f.product + "_o";
    in.kind = call ? instruments::Kind::Call : instruments::Kind::Put;
    in.underlying = in.series = f.code;
    in.strike = k;
    in.startDelivDate = in.endDelivDate = 0;
    return in;
  }

  ChartRig() {
    Rig();  // the host's tables first; these are written over them with its symbol kept
    const std::filesystem::path folder = std::filesystem::path(BENCH_WORK_DIR);
    instruments::InstrumentSet set;
    set.exchanges = {{"SHFE", "SHFE"}, {"DCE", "DCE"}};
    set.instruments.push_back(Future("SHFE", "cu2701", 2701, 10));
    const instruments::Instrument bases[2] = {Future("SHFE", "cu2702", 2702, 10), Future("DCE", "m2705", 2705, 1)};
    const double centre[2] = {70000, 3000}, spacing[2] = {1000, 50};
    std::vector<std::string> codes[2];
    for (int k = 0; k < 2; ++k) {
      set.instruments.push_back(bases[k]);
      // The future is entered twice, as legs 0 and 1. Sides alternate by index, so one is held on
      // each side.
      codes[k] = {bases[k].code, bases[k].code};
      for (int i = 0; i < 8; ++i) {
        const bool call = i % 2 == 0;
        // The integer division gives a call and a put at each of four strikes: 68000 to 71000 for
        // copper, 2900 to 3050 for soybean meal.
        const double strike = centre[k] + (i / 2 - 2) * spacing[k];
        char code[32];
        // The exchanges write option codes differently: cu2702C68000 on the one, m2705-C-2900 on
        // the other.
        std::snprintf(code, sizeof code, k == 0 ? "%s%c%.0f" : "%s-%c-%.0f", bases[k].code.c_str(), call ? 'C' : 'P',
                      strike);
        set.instruments.push_back(Option(bases[k], code, call, strike));
        codes[k].push_back(code);
      }
    }
    instruments::WriteCodeTables(set, folder.string());
    // The tables that Rig loaded are dropped before the new ones are read. Code records are looked
    // up after this, since the items keep the pointers.
    CCodeTableMan::ResetCodeTableOnMemory();
    if (CCodeTableMan::SetCodeTableOnMemory() != 1) return;
    for (int k = 0; k < 2; ++k) {
      underlying[k].bVolatilityReady = 1;
      // The same code is entry 0 of codes[k], so the null test in the loop below covers this
      // lookup too.
      underlying[k].pCode = CCodeTableMan::GetCodeRecord(bases[k].code.c_str(), 1L);
      underlying[k].dLastPrice = centre[k];
      underlying[k].dHistoricalVolatility = 20;
      items[k].resize(codes[k].size());
      for (size_t i = 0; i < codes[k].size(); ++i) {
        autopanel::OPB_ITEM& item = items[k][i];
        std::memset(&item, 0, sizeof item);
        item.pCode = CCodeTableMan::GetCodeRecord(codes[k][i].c_str(), 1L);
        if (item.pCode == nullptr) return;
        // Four digits without a terminating null, written into the loaded code record itself.
        // PlainPricing uses the same 45 days as a number, so the two have to change together.
        std::memcpy(item.pCode->szDaysLeft, "0045", 4);
        item.bChecked = 1;
        item.nQty = 1 + static_cast<int>(i % 3);
        item.bDirection = static_cast<BYTE>(i % 2);
        // Futures are entered at the centre price and options at 2 percent of it: 1400 for copper,
        // 60 for soybean meal.
        item.dAvgPrice = i < 2 ? centre[k] : centre[k] * 0.02;
        item.pUnderlying = &underlying[k];
      }
    }
    if (!host.CreateEx(0, AfxRegisterWndClass(0), "book", WS_POPUP, CRect(0, 0, 900, 550), nullptr, 0)) return;
    chart = new autopanel::COPBExpirationPnLChart;
    if (!chart->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 550), &host, 1050)) return;
    chart->SetGridWnd(&grid);
    chart->SetProperty(&property);
    ok = true;
  }
  // The legs of one kind over a range that gives 201 points, in one mode.
  bool Load(int american, int sensitivity) {
    // The chart is shared by the four argument pairs, so the legs of the pair before are cleared
    // first. The mode is chosen before the new legs go in.
    chart->ClearItems();
    chart->ProfitRadio().SetCheck(sensitivity ? 0 : 1);
    chart->SensitivityRadio().SetCheck(sensitivity ? 1 : 0);
    CPtrArray list;
    for (autopanel::OPB_ITEM& item : items[american]) list.Add(&item);
    if (chart->SetItems(&list) != 1) return false;
    // 201 points are 200 steps: 60000 to 76000 gives steps of 80, and 2600 to 3400 steps of 4.
    // Both are whole multiples of the tick.
    chart->StartBox().SetWindowTextA(american ? "2600" : "60000");
    chart->EndBox().SetWindowTextA(american ? "3400" : "76000");
    // A Return key built by hand and passed to PreTranslateMessage, as a message loop would do,
    // makes the chart take over the range typed into the boxes.
    MSG enter{chart->StartBox().InnerNum()->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    chart->PreTranslateMessage(&enter);
    // Another number of points would be a different amount of work, so the benchmark is then
    // skipped.
    return chart->GetPointCount() == 201;
  }
};

ChartRig& Chart() {
  static ChartRig* rig = new ChartRig;  // lives as long as the process
  return *rig;
}

// The same legs and points priced straight into a plain array.
double PlainPricing(ChartRig& rig, int american, int sensitivity, std::vector<double>& out) {
  CDerivativePricingingLib library;
  // The chart's own rate, so that both sides price with the same input. A base of 2500 would give
  // 0.025.
  const double rate = rig.chart->GetRateBase() / 100000.0;
  const int n = rig.chart->GetPointCount();
  // Five places for a point, 1,005 in all. Profit mode fills the first and sensitivity mode the
  // five greeks. The array is cleared before the clock starts, so this is not measured.
  out.assign(static_cast<size_t>(n) * 5, 0.0);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) {
    const double x = rig.chart->XAt(i);
    for (const autopanel::OPB_ITEM& item : rig.items[american]) {
      const CODE_TABLE& code = *item.pCode;
      // Futures need no pricing call. The 8 options at 201 points make 1,608 calls.
      if (code.cInstKind != '6') continue;
      DERIVATIVE_PRICING_INPUT_VALUES in;
      in.nOptKind = CDerivativePricingingLib::GetOptKind(code.szExchangeId);
      in.chMarketKind = code.cInstKind;
      in.nCallPut = code.cOptionType == '1' ? DERIVATIVE_CALL : DERIVATIVE_PUT;
      in.dUnderlyingPrice = x;
      in.dStrikePrice = code.dStrikePrice;
      in.nRemainDays = 45;
      in.dRiskFreeRate = rate;
      in.dVolatility = 20;
      std::memset(in.szCode, ' ', sizeof in.szCode);
      // strnlen stops at the end of the field, so a code that fills szCode without a null is not
      // read past its end.
      std::memcpy(in.szCode, code.szCode, ::strnlen(code.szCode, sizeof code.szCode));
      double* p = &out[static_cast<size_t>(i) * 5];
      if (sensitivity) {
        double g[5];
        library.GetGreeks(&in, g[0], g[1], g[2], g[3], g[4]);
        // The side is left out: these sums give the pricing work something to store, and their
        // values are not compared with the chart's.
        for (int k = 0; k < 5; ++k) p[k] += g[k] * item.nQty;
      } else {
        p[0] += library.GetTheoreticalPrice(&in) * item.nQty;
      }
    }
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_PositionBookChart(benchmark::State& state) {
  ChartRig& rig = Chart();
  const int american = static_cast<int>(state.range(0)), sensitivity = static_cast<int>(state.range(1));
  // Loaded at each call, because the pairs share one rig and the library may call this function
  // several times to settle the number of iterations.
  if (!rig.ok || !rig.Load(american, sensitivity)) {
    state.SkipWithError("the chart could not be made");
    return;
  }
  std::vector<double> plain;
  double chartMs = 0, plainMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Legs, range and mode were set by Load, so the time covers the calculation alone.
    rig.chart->Calculate();
    chartMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Run in the same iteration as the chart, so a slow phase of the machine tends to touch both
    // and disturb the ratio less.
    plainMs += PlainPricing(rig, american, sensitivity, plain);
    benchmark::DoNotOptimize(plain.data());
  }
  state.counters["chart_ms"] = chartMs / static_cast<double>(state.iterations());
  state.counters["ratio"] = plainMs > 0 ? chartMs / plainMs : 0;
  state.SetLabel(std::string(american ? "American" : "European") + (sensitivity ? ", sensitivity" : ", profit"));
}
// The first argument is american and the second sensitivity: {0, 1} is the European legs in
// sensitivity mode.
BENCHMARK(BM_PositionBookChart)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
