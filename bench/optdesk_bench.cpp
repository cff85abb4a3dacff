// The option information chart pane: an 800 x 500 pane with four options of the demo gold
// series, each priced per point (IV, greeks and theoretical price), and three of them shown
// as series. Measured: a batch of 50 ticks of the underlying and the options applied,
// pushed to the chart and painted (goal under 5 ms). It reports `ratio`, its time over that
// of the plain reference in the same run: the same 50 points priced by direct calls of the
// greeks library and the three series' polylines drawn straight with cairo at the pane's
// size; both on the thread's processor clock.
// The option symbol list: a ladder of 50 strikes (100 options) with one batch of 100 quote
// pushes and 100 greeks pushes drained and drawn; `ratio` is its time over that of the quote
// screens' data-information window on the same batch in the same run.
// The option board: an 80-option series with one quote, one order-book and one greeks
// record of each option drained, drawn and painted as one batch; `ratio` is its time over
// that of the same 240 rows' texts set into plain grids of the board's size and painted once.
// The valuation chart: four legs over 1,000 one-minute bars each, every bar priced (IV and
// greeks) with all seven series ticked, summed per minute and drawn as eight series (goals:
// under 5 ms with European legs, under 100 ms with American legs); `ratio` is its time over
// that of the same library calls per leg and bar in a plain loop, in the same run.
// The leg grid of the strategy analysis: a quote reply of one entry per leg (as the grid
// asks) applied to 100, 1,000 and 10,000 leg rows over the 100 options of a series; the
// rows are reached in one pass, so the time grows with the rows (complexity reported).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "codetables.h"
#include "framework_app.h"
#include "gateway/commdef.h"
#include "greeks/pricing.h"
#include "instruments.h"
#include "miniplot/miniplot.h"
#include "basekit/convert.h"
#include "basekit/rtreceiver.h"
#include "optdesk/analysis.h"
#include "optdesk/leggrid.h"
#include "optdesk/optioninfo.h"
#include "optdesk/optrefexwnd.h"
#include "optdesk/profitchart.h"
#include "platform/testing/display.h"
#include "quoteviews/quoteviews.h"
#include "quoteviews/symbollist.h"
#include "symboltable/symboltable.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 800, kHeight = 500, kTicks = 50, kBars = 240;
const char* const kOptions[] = {"au2702C880", "au2702C900", "au2702P900", "au2702P920"};

std::string Pad(const std::string& s, size_t n) {
  std::string out = s.substr(0, n);
  out.resize(n, ' ');
  return out;
}
std::string Num(double v, size_t n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.2f", static_cast<int>(n), v);
  return std::string(buf).substr(0, n);
}
std::string Dig(long long v, size_t n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%0*lld", static_cast<int>(n), v);
  return buf;
}
int Hhmm(int minute) { return (9 + minute / 60) * 10000 + minute % 60 * 100; }

// The IV of every option, drawn for three of them.
class CBenchPane : public COptionInfoRightWnd {
 public:
  CBenchPane() { m_bComputeOptionValues = 1; }
  ChartItem* AddSeriesItem(CODE_TABLE* p, int dataIndex) override {
    auto* item = new ChartItem;
    item->pCode = p;
    std::memcpy(item->szCode, p->szCode, ::strnlen(p->szCode, sizeof p->szCode));
    item->nDataIndex = dataIndex;
    item->strName = p->szCode;
    item->bEnabled = GetItems().GetSize() < 3 ? 1 : 0;
    m_arrItems.Add(item);
    return item;
  }
  void SetPointValue(ChartPoint* point, CODE_TABLE*, int) override { point->dPlot = point->dIV; }
};

// The demo set and a chain of 50 strikes of its own (xx2702), written and loaded once.
instruments::Instrument Contract(const std::string& code, int kind, int strike) {
  instruments::Instrument in;
  in.exchange = "SHFE";
  in.code = in.name = code;
  in.product = in.productName = kind == 0 ? "xx" : "xx_o";
  in.kind = kind == 0 ? instruments::Kind::Future : kind == 1 ? instruments::Kind::Call : instruments::Kind::Put;
  in.month = 2702;
  in.multiplier = 5;
  in.tick = kind == 0 ? 10 : 1;
  in.openDate = 20260101;
  in.expireDate = 20270215;
  in.startDelivDate = in.endDelivDate = kind == 0 ? 20270215 : 0;
  in.preSettle = 70000;
  in.upperLimit = 77000;
  in.lowerLimit = 63000;
  in.longMargin = in.shortMargin = 0.1;
  if (kind != 0) {
    in.underlying = in.series = "xx2702";
    in.strike = strike;
  }
  in.file = "SHFE.csv";
  return in;
}

instruments::Instrument BoardContract(const std::string& code, int kind, int strike) {
  instruments::Instrument in = Contract(code, kind, strike);
  in.product = in.productName = kind == 0 ? "yy" : "yy_o";
  if (kind != 0) in.underlying = in.series = "yy2702";
  return in;
}

const fs::path& Tables() {
  static const fs::path folder = [] {
    BenchApp("optdesk_bench");
    fs::path f = fs::temp_directory_path() / ("optdesk_bench." + std::to_string(::getpid()));
    fs::create_directories(f);
    instruments::InstrumentSet set = instruments::LoadInstrumentSet(INSTRUMENT_DATA_DIR);
    set.instruments.push_back(Contract("xx2702", 0, 0));
    for (int i = 0; i < 50; ++i) {
      const int strike = 65000 + 200 * i;
      set.instruments.push_back(Contract("xx2702C" + std::to_string(strike), 1, strike));
      set.instruments.push_back(Contract("xx2702P" + std::to_string(strike), 2, strike));
    }
    // The option board's series: 40 strikes, 80 options.
    set.instruments.push_back(BoardContract("yy2702", 0, 0));
    for (int i = 0; i < 40; ++i) {
      const int strike = 65000 + 200 * i;
      set.instruments.push_back(BoardContract("yy2702C" + std::to_string(strike), 1, strike));
      set.instruments.push_back(BoardContract("yy2702P" + std::to_string(strike), 2, strike));
    }
    instruments::WriteCodeTables(set, f.string());
    ::SetCurrentDirectory(f.string().c_str());
    CCodeTableMan::SetCodeTableOnMemory();
    return f;
  }();
  return folder;
}

struct Pane {
  CWnd host;
  CBenchPane pane;
  std::vector<CODE_TABLE*> options;
  CODE_TABLE* underlying = nullptr;
  std::vector<std::vector<char>> ticks;

  Pane() {
    Tables();
    underlying = CCodeTableMan::GetCodeRecord("au2702", 1);
    host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
    pane.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &host, 3003);
    pane.SetTradingDate(20261230);
    pane.SetPeriod(3, 1);
    for (const char* code : kOptions) options.push_back(CCodeTableMan::GetCodeRecord(code, 1));
    for (CODE_TABLE* p : options) pane.SendMessage(WM_OPTINFO_ADD_SYMBOL, reinterpret_cast<WPARAM>(p), 1);
    // The underlying's history, then the bars of every option.
    std::string history = Pad("SHFE", 9) + Pad("au2702", 31) + Dig(30, 5);
    for (int d = 0; d < 30; ++d)
      history += Dig(20261230 - d, 9) + Num(902 - d * 0.7 + std::sin(d) * 4, 17) + Num(902 - (d + 1) * 0.7, 17) +
                 std::string(40, ' ');
    Reply(1140, history);
    for (CODE_TABLE* p : options) {
      pane.RequestChartBars(p, 0);
      std::string bars = Pad("SHFE", 8) + Pad(p->szCode, 31) + "03" + "0001" + std::string(7, ' ') + Dig(kBars, 4);
      for (int i = kBars - 1; i >= 0; --i) {
        std::string row(168, ' ');
        row.replace(8, 8, Dig(20261230, 8));
        row.replace(16, 10, Dig(Hhmm(i) * 10000LL, 10));
        row.replace(28, 8, Dig(20261230, 8));
        row.replace(36, 10, Dig(Hhmm(i) * 10000LL, 10));
        row.replace(96, 16, Num(Premium(p, 902 + std::sin(i / 7.0) * 3), 16));
        bars += row;
      }
      Reply(1123, bars);
    }
    // Fifty ticks in the bar after the last: the underlying and the options in turn.
    for (int k = 0; k < kTicks; ++k) {
      CODE_TABLE* p = k % 5 == 0 ? underlying : options[static_cast<size_t>(k % 4)];
      const double spot = 902 + k * 0.1;
      ticks.push_back(Tick(p, Hhmm(kBars) * 10000LL + k * 10000, p == underlying ? spot : Premium(p, spot)));
    }
    pane.UpdateWindow();
  }
  ~Pane() {
    pane.DestroyWindow();
    host.DestroyWindow();
  }
  static double Premium(const CODE_TABLE* p, double spot) {
    const double intrinsic = p->cOptionType == '1' ? spot - p->dStrikePrice : p->dStrikePrice - spot;
    return std::max(intrinsic, 0.0) + 9.0;
  }
  void Reply(int tr, const std::string& body) {
    std::string record(sizeof(DATA_RCVHEADER), '\0');
    reinterpret_cast<DATA_RCVHEADER*>(record.data())->nTrCode = tr;
    record += body;
    pane.SendMessage(WM_TIV_RCV_DATA, body.size(), reinterpret_cast<LPARAM>(record.data()));
  }
  static std::vector<char> Tick(CODE_TABLE* p, long long time10, double price) {
    std::vector<char> body(sizeof(RT_TICK), ' ');
    auto* t = reinterpret_cast<RT_TICK*>(body.data());
    std::memcpy(t->szHead, "20261230", 8);
    std::memcpy(t->szTime, Dig(time10, 10).data(), 10);
    std::memset(t->szCode, 0, sizeof t->szCode);
    std::memcpy(t->szCode, p->szCode, ::strnlen(p->szCode, 31));
    std::memcpy(t->szPrice, Num(price, 16).data(), 16);
    t->pCodeTable = p;
    std::memcpy(t->szDate, "20261230", 8);
    return body;
  }
  // One batch: the same fifty ticks, each item taking them as new again.
  void Batch() {
    for (INT_PTR i = 0; i < pane.GetItems().GetSize(); ++i) static_cast<ChartItem*>(pane.GetItems()[i])->ullLastTick = 0;
    for (auto& t : ticks) pane.ApplyTick(t.data());
    pane.GetChart()->UpdateWindow();
  }
};

Pane& ThePane() {
  static Pane* pane = new Pane;
  return *pane;
}

double Now() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The reference: 50 points priced with the library, three polylines drawn with cairo.
double ReferenceSeconds(Pane& p) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  CDerivativePricingingLib lib;
  std::vector<double> series[3];
  for (auto& s : series) s.assign(kBars, 20.0);
  auto once = [&] {
    for (int k = 0; k < kTicks; ++k) {
      CODE_TABLE* o = p.options[static_cast<size_t>(k % 4)];
      DERIVATIVE_PRICING_INPUT_VALUES in;
      in.nOptKind = CDerivativePricingingLib::GetOptKind(o->szExchangeId);
      in.chMarketKind = o->cInstKind;
      in.nCallPut = o->cOptionType == '1' ? 2 : 3;
      in.dUnderlyingPrice = 902 + k * 0.1;
      in.dStrikePrice = o->dStrikePrice;
      in.nRemainDays = 26;
      std::memset(in.szCode, ' ', sizeof in.szCode);
      std::memcpy(in.szCode, o->szCode, ::strnlen(o->szCode, 31));
      const double iv = lib.GetIV(Pane::Premium(o, in.dUnderlyingPrice), &in);
      in.dVolatility = iv;
      double d, g, t, v, r;
      lib.GetGreeks(&in, d, g, t, v, r);
      in.dVolatility = 18;
      const double theory = lib.GetTheoreticalPrice(&in);
      if (k % 4 < 3) series[k % 4].back() = iv + 0 * theory;
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    for (int s = 0; s < 3; ++s) {
      const double top = 28 + s * (kHeight - 30) / 3.0, height = (kHeight - 30) / 3.0;
      cairo_new_path(cr);
      for (int i = 0; i < kBars; ++i)
        cairo_line_to(cr, 1 + (i + 0.5) * (kWidth - 60.0) / kBars, top + height - series[s][static_cast<size_t>(i)] / 40 * height);
      cairo_set_source_rgb(cr, 1, 0.3, 0.3);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
    cairo_surface_flush(surface);
  };
  std::vector<double> runs;
  const double until = Now() + 0.3;
  while (runs.size() < 5 || (runs.size() < 200 && Now() < until)) {
    const double t0 = Now();
    once();
    runs.push_back(Now() - t0);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  std::nth_element(runs.begin(), runs.begin() + static_cast<long>(runs.size() / 2), runs.end());
  return runs[runs.size() / 2];
}

void BM_OptionChartTickBatch(benchmark::State& state) {
  Pane& p = ThePane();
  const double reference = ReferenceSeconds(p);
  const double t0 = Now();
  for (auto _ : state) p.Batch();
  const double each = (Now() - t0) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["ratio"] = each / reference;
  state.counters["reference_ms"] = reference * 1e3;
  int shown = 0;
  for (INT_PTR i = 0; i < p.pane.GetItems().GetSize(); ++i) shown += static_cast<ChartItem*>(p.pane.GetItems()[i])->bShown;
  if (shown != 3) state.SkipWithError("three series are not shown");
}
BENCHMARK(BM_OptionChartTickBatch)->Unit(benchmark::kMillisecond);

// One batch of every option's quote and greeks, each newer than the last batch's, pushed
// into a window's receiver threads.
struct Pushes {
  std::vector<RT_TICK> ticks;
  std::vector<GREEKS_DATA> greeks;
  long long round = 0;

  // Once the code tables are loaded.
  void Init() {
    for (int i = 0; i < 50; ++i)
      for (const char* side : {"C", "P"}) {
        const std::string code = "xx2702" + std::string(side) + std::to_string(65000 + 200 * i);
        CODE_TABLE* p = CCodeTableMan::GetCodeRecord(code.c_str(), 1);
        RT_TICK t;
        std::memset(&t, ' ', sizeof t);
        std::memset(t.szCode, 0, sizeof t.szCode);
        std::memcpy(t.szCode, code.data(), code.size());
        std::memcpy(t.szDate, "20270115", 8);
        std::memcpy(t.szPrice, "512", 3);
        std::memcpy(t.szRate, "0.52", 4);
        std::memcpy(t.szVolume, "1200", 4);
        std::memcpy(t.szOpenInt, "3400", 4);
        t.cSign = '2';
        t.pCodeTable = p;
        ticks.push_back(t);
        GREEKS_DATA g;
        std::memset(&g, 0, sizeof g);
        g.pCodeTable = p;
        g.values.nLoaded = 1;
        g.values.dDelta = 0.5;
        greeks.push_back(g);
      }
  }
  void Push(CCurPriceUpdateRcvThread* price, CGreeksUpdateRcvThread* greeksThread) {
    ++round;
    char time[24];
    std::snprintf(time, sizeof time, "%010lld", 900000000LL + round);
    for (RT_TICK& t : ticks) {
      std::memcpy(t.szTime, time, sizeof t.szTime);
      RT_PUSH item{1, 0, 0, TIV_PUSH_TICK, reinterpret_cast<BYTE*>(&t), 0};
      price->RcvAutoUpdateData(basekit::kRtPushHeadLen + static_cast<LONG>(sizeof t), reinterpret_cast<BYTE*>(&item));
    }
    for (GREEKS_DATA& g : greeks) {
      g.values.llQuoteStamp = 20270115LL * 10000000000LL + 900000000LL + round;
      GREEKS_PUSH item{TIV_PUSH_GREEKS, reinterpret_cast<BYTE*>(&g), 0};
      greeksThread->RcvAutoUpdateData(basekit::kGreeksPushHeadLen + static_cast<LONG>(sizeof g),
                                      reinterpret_cast<BYTE*>(&item));
    }
  }
};

struct Lists {
  CWnd host;
  COptionInfoJongmokListWnd list;
  CFuoptDataInfoWnd reference;
  Pushes pushes;

  Lists() {
    Tables();
    pushes.Init();
    InitQuoteviews();
    host.CreateEx(0, AfxRegisterWndClass(0), "lists", WS_POPUP | WS_VISIBLE, 0, 0, 720, 700, nullptr, nullptr);
    list.SetGridSelectMode(1, 0, 1, 0, 1);
    list.Create(&host, 1011);
    list.MoveWindow(0, 0, 400, 700);
    list.SelChangeMonthCombo("SHFE", "xx2702", "xx2702", "2702");
    list.SendMessage(WM_COMMAND, MAKEWPARAM(1104, BN_CLICKED), 0);  // delta: greeks are drawn too
    reference.SetMessageParent(&host, 0);
    reference.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(400, 0, 720, 700), &host, 2);
    reference.SelChangeMonthCombo("SHFE", "xx2702", "xx2702", "2702");
    reference.MoveControls();
    reference.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DATAINFO_KIND0 + 4, BN_CLICKED), 0);  // delta as well
    platform::test::PumpMessages();
    // The threads only buffer: each batch is drained by the measured notice itself.
    list.GetPriceThread()->SetSuspendMode(0);
    list.GetGreeksThread()->SetSuspendMode(0);
    reference.GetPriceThread()->SetSuspendMode(0);
    reference.GetGreeksThread()->SetSuspendMode(0);
  }
  ~Lists() {
    list.DestroyWindow();
    reference.DestroyWindow();
    host.DestroyWindow();
  }
  void ListBatch() {
    pushes.Push(list.GetPriceThread(), list.GetGreeksThread());
    list.SendMessage(WM_OPTINFO_PRICE_UPDATE);
    list.SendMessage(WM_TIV_GREEKS_UPDATE_NOTIFY);
    list.GetGrid().UpdateWindow();
  }
  void ReferenceBatch() {
    pushes.Push(reference.GetPriceThread(), reference.GetGreeksThread());
    reference.SendMessage(WM_QV_AUTODATA_NOTIFY);
    reference.SendMessage(WM_TIV_GREEKS_UPDATE_NOTIFY);
    reference.GetGrid().UpdateWindow();
  }
};

void BM_SymbolListTickBatch(benchmark::State& state) {
  static Lists* lists = new Lists;
  if (lists->list.GetStrikeTexts().GetSize() != 50 || lists->list.GetPriceThread() == nullptr ||
      lists->reference.GetPriceThread() == nullptr) {
    state.SkipWithError("the ladders were not built");
    return;
  }
  std::vector<double> runs;
  const double until = Now() + 0.3;
  while (runs.size() < 5 || (runs.size() < 200 && Now() < until)) {
    const double t0 = Now();
    lists->ReferenceBatch();
    runs.push_back(Now() - t0);
    platform::test::PumpMessages();
  }
  std::nth_element(runs.begin(), runs.begin() + static_cast<long>(runs.size() / 2), runs.end());
  const double reference = runs[runs.size() / 2];
  double spent = 0;
  for (auto _ : state) {
    const double t0 = Now();
    lists->ListBatch();
    spent += Now() - t0;
    platform::test::PumpMessages();
  }
  const double each = spent / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["ratio"] = each / reference;
  state.counters["reference_ms"] = reference * 1e3;
  // Every option took the last batch's tick and greeks.
  const auto stamp = static_cast<unsigned long long>(20270115LL * 10000000000LL + 900000000LL + lists->pushes.round);
  for (int r = 0; r < 50; ++r)
    for (int side : {1, 0}) {
      const OptionDataRecord* d = lists->list.GetData(side, r);
      if (d == nullptr || d->ullTickStamp != stamp || d->ullGreeksStamp != stamp) {
        state.SkipWithError("a push was not applied");
        return;
      }
    }
  if (std::string(lists->list.GetGrid().QuickGetText(0, 2)) != "0.5000") state.SkipWithError("the deltas were not drawn");
}
BENCHMARK(BM_SymbolListTickBatch)->Unit(benchmark::kMillisecond);

// The board's batch and its plain reference.
struct BoardBench {
  CWnd host;
  CWnd plainHost;
  COptRefExWnd board;
  CBasicGridCtrl plain[2];
  std::vector<RT_TICK> ticks;
  std::vector<RT_HOKA> books;
  std::vector<GREEKS_DATA> greeks;
  std::vector<int> sides;
  long long round = 0;

  BoardBench() {
    Tables();
    host.CreateEx(0, AfxRegisterWndClass(0), "board", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 600, nullptr, nullptr);
    board.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 600), &host, 1);
    CString all;
    for (int id = 0; id < 22; ++id) all.AppendFormat("%d|", id);
    board.GetCallGrid()->SetSerializeHeaderInfo(22, all);
    board.GetPutGrid()->SetSerializeHeaderInfo(22, all);
    board.InitWnd();
    board.SelChangeMonthCombo("SHFE", "yy2702", "yy2702", "2702");
    platform::test::PumpMessages();
    // The receiver only buffers: each batch is drained by the measured notice itself.
    if (board.GetReceiver() != nullptr) board.GetReceiver()->SetSuspendMode(0);
    // The reference grids where the board's wings lie, in a window of the board's size.
    plainHost.CreateEx(0, AfxRegisterWndClass(0), "plain", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 600, nullptr, nullptr);
    for (int k = 0; k < 2; ++k) {
      CRect wing;
      (k == 0 ? static_cast<CWnd*>(board.GetCallGrid()) : static_cast<CWnd*>(board.GetPutGrid()))->GetWindowRect(&wing);
      host.ScreenToClient(&wing);
      plain[k].Create(&plainHost, wing, static_cast<UINT>(10 + k));
      plain[k].SetNumberCols(22);
      plain[k].SetNumberRows(40);
    }
    for (INT_PTR i = 0; i < board.GetOptionList().GetSize(); ++i) {
      auto* p = static_cast<CODE_TABLE*>(board.GetOptionList()[i]);
      RT_TICK t;
      std::memset(&t, ' ', sizeof t);
      std::memset(t.szCode, 0, sizeof t.szCode);
      std::memcpy(t.szCode, p->szCode, ::strnlen(p->szCode, sizeof p->szCode));
      t.cSign = '2';
      t.pCodeTable = p;
      std::memcpy(t.szPrevClose, "500", 3);
      std::memcpy(t.szOpen, "505", 3);
      std::memcpy(t.szHigh, "520", 3);
      std::memcpy(t.szLow, "498", 3);
      std::memcpy(t.szChange, "12", 2);
      std::memcpy(t.szRate, "2.40", 4);
      std::memcpy(t.szVolume, "1200", 4);
      std::memcpy(t.szOpenInt, "3400", 4);
      ticks.push_back(t);
      RT_HOKA h;
      std::memset(&h, ' ', sizeof h);
      std::memset(h.szCode, 0, sizeof h.szCode);
      std::memcpy(h.szCode, p->szCode, ::strnlen(p->szCode, sizeof p->szCode));
      std::memcpy(h.level[0].szAsk, "513", 3);
      std::memcpy(h.level[0].szBid, "511", 3);
      std::memcpy(h.level[0].szAskVol, "7", 1);
      std::memcpy(h.level[0].szBidVol, "9", 1);
      h.pCodeTable = p;
      books.push_back(h);
      GREEKS_DATA g;
      std::memset(&g, 0, sizeof g);
      g.pCodeTable = p;
      g.values.nLoaded = 1;
      g.values.dDelta = 0.5;
      g.values.dGamma = 0.01;
      g.values.dTheoretical = 510;
      g.dHV = 18;
      greeks.push_back(g);
      sides.push_back(p->cOptionType == '1' ? 0 : 1);
    }
  }
  void Batch() {
    ++round;
    char price[24];
    std::snprintf(price, sizeof price, "%lld", 500 + round % 50);
    CGreeksUpdateRcvThread* r = board.GetReceiver();
    for (size_t i = 0; i < ticks.size(); ++i) {
      std::memset(ticks[i].szPrice, ' ', sizeof ticks[i].szPrice);
      std::memcpy(ticks[i].szPrice, price, std::strlen(price));
      GREEKS_PUSH tick{TIV_PUSH_TICK, reinterpret_cast<BYTE*>(&ticks[i]), 0};
      r->RcvAutoUpdateData(basekit::kGreeksPushHeadLen + static_cast<LONG>(sizeof(RT_TICK)), reinterpret_cast<BYTE*>(&tick));
      GREEKS_PUSH book{TIV_PUSH_HOKA, reinterpret_cast<BYTE*>(&books[i]), 0};
      r->RcvAutoUpdateData(basekit::kGreeksPushHeadLen + static_cast<LONG>(sizeof(RT_HOKA)), reinterpret_cast<BYTE*>(&book));
      greeks[i].values.dIV = 20 + round * 0.001;  // a changed volatility is drawn
      GREEKS_PUSH value{TIV_PUSH_GREEKS, reinterpret_cast<BYTE*>(&greeks[i]), 0};
      r->RcvAutoUpdateData(basekit::kGreeksPushHeadLen + static_cast<LONG>(sizeof(GREEKS_DATA)),
                           reinterpret_cast<BYTE*>(&value));
    }
    board.SendMessage(WM_TIV_GREEKS_UPDATE_NOTIFY);
    for (CWnd* g : {static_cast<CWnd*>(board.GetCallGrid()), static_cast<CWnd*>(board.GetPutGrid()),
                    static_cast<CWnd*>(board.GetStrikeGrid())})
      g->UpdateWindow();
  }
  // The same 240 rows' texts into plain grids, painted once.
  void Reference() {
    static const char* const kTick[8] = {"512.0", "12.0", "2.40", "1,200", "505.0", "520.0", "498.0", "3,400"};
    static const int kTickCols[8] = {0, 1, 2, 3, 8, 9, 10, 11};
    static const char* const kBook[4] = {"513.0", "511.0", "7", "9"};
    static const char* const kGreeks[10] = {"20.05", "0.5000", "0.0100", "0.0000", "0.0000",
                                            "0.0000", "510.00", "-", "0.00", "0.00"};
    for (size_t i = 0; i < ticks.size(); ++i) {
      CBasicGridCtrl& g = plain[sides[i]];
      const LONG row = static_cast<LONG>(i / 2);
      for (int c = 0; c < 8; ++c) g.QuickSetText(kTickCols[c], row, kTick[c]);
      for (int c = 0; c < 4; ++c) g.QuickSetText(4 + c, row, kBook[c]);
      for (int c = 0; c < 10; ++c) g.QuickSetText(12 + c, row, kGreeks[c]);
    }
    for (CBasicGridCtrl& g : plain) {
      g.RedrawAll();
      g.UpdateWindow();
    }
  }
};

void BM_OptionBoardBatch(benchmark::State& state) {
  static BoardBench* b = new BoardBench;
  if (b->board.GetOptionList().GetSize() != 80 || b->board.GetReceiver() == nullptr) {
    state.SkipWithError("the board did not load its 80 options");
    return;
  }
  std::vector<double> runs;
  const double until = Now() + 0.3;
  while (runs.size() < 5 || (runs.size() < 200 && Now() < until)) {
    const double t0 = Now();
    b->Reference();
    runs.push_back(Now() - t0);
    platform::test::PumpMessages();
  }
  std::nth_element(runs.begin(), runs.begin() + static_cast<long>(runs.size() / 2), runs.end());
  const double reference = runs[runs.size() / 2];
  double spent = 0;
  for (auto _ : state) {
    const double t0 = Now();
    b->Batch();
    spent += Now() - t0;
    platform::test::PumpMessages();
  }
  const double each = spent / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["ratio"] = each / reference;
  state.counters["reference_ms"] = reference * 1e3;
  // Every option took the last batch's greeks.
  COptRefExWingGrid* call = b->board.GetCallGrid();
  CString iv = ConvertDoubleToString(20 + b->round * 0.001, 2, 1);
  if (call->QuickGetText(call->ColumnOf(12), 0) != iv) state.SkipWithError("the last batch was not drawn");
}
BENCHMARK(BM_OptionBoardBatch)->Unit(benchmark::kMillisecond);
// ---- The valuation chart -----------------------------------------------------------------------

constexpr int kValuationBars = 1000;

int MinuteKey(int i) { return (9 + i / 60) * 10000 + i % 60 * 100; }

struct Valuation {
  CWnd host;
  CValuationChartWnd chart;
  OPT_JONGINFO legs[4];
  OPT_UNDERLYING_INFO info;
  std::vector<CODE_TABLE*> codes;
  CODE_TABLE* underlying = nullptr;
  std::vector<std::string> replies;  // the underlying's, then the legs'

  Valuation(const char* under, const char* const (&options)[4]) {
    Tables();
    underlying = CCodeTableMan::GetCodeRecord(under, 1);
    host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
    chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &host, 3004);
    CUIntArray all;
    for (UINT k = 0; k < 7; ++k) all.Add(k);
    chart.SetSelection(all);
    info.dHistoricalVolatility = 20;
    for (int i = 0; i < 4; ++i) {
      codes.push_back(CCodeTableMan::GetCodeRecord(options[i], 1));
      legs[i].pCode = codes.back();
      legs[i].nQty = 1 + i;
      legs[i].bSide = static_cast<BYTE>(i % 2);
      legs[i].pUnderlying = &info;
      chart.AddItem(&legs[i]);
    }
    chart.SetUnderlying(underlying);
    const double spot = underlying != nullptr ? underlying->dStrikePrice + 0 : 0;
    (void)spot;
    replies.push_back(Bars(underlying, [](int i) { return 902 + std::sin(i / 30.0) * 6; }));
    for (CODE_TABLE* p : codes) {
      const double base = p->dStrikePrice;
      replies.push_back(Bars(p, [base](int i) { return std::max(1.0, 9 + std::sin(i / 20.0) * 3 + base * 0); }));
    }
  }
  template <class Price>
  static std::string Bars(const CODE_TABLE* p, Price price) {
    std::string body = Pad("SHFE", 8) + Pad(p != nullptr ? p->szCode : "", 31) + "13" + "0001" + std::string(7, ' ') +
                       Dig(kValuationBars, 4);
    for (int i = kValuationBars - 1; i >= 0; --i) {
      std::string row(168, ' ');
      row.replace(8, 8, Dig(20261230, 8));
      row.replace(16, 10, Dig(MinuteKey(i) * 10000LL, 10));
      row.replace(96, 16, Num(price(i), 16));
      body += row;
    }
    return body;
  }
  // One request cycle: the replies read, every bar priced, the sums drawn.
  void Cycle() {
    chart.ResetAndRequest();
    for (const std::string& body : replies) {
      std::string record(sizeof(DATA_RCVHEADER), '\0');
      reinterpret_cast<DATA_RCVHEADER*>(record.data())->nTrCode = 1123;
      record += body;
      chart.SendMessage(WM_TIV_RCV_DATA, body.size(), reinterpret_cast<LPARAM>(record.data()));
    }
  }
  // The same library calls per leg and bar, in a plain loop.
  double Reference() {
    CDerivativePricingingLib lib;
    double sink = 0;
    auto once = [&] {
      for (CODE_TABLE* o : codes)
        for (int i = 0; i < kValuationBars; ++i) {
          DERIVATIVE_PRICING_INPUT_VALUES in;
          in.nOptKind = CDerivativePricingingLib::GetOptKind(o->szExchangeId);
          in.chMarketKind = o->cInstKind;
          in.nCallPut = o->cOptionType == '1' ? 2 : 3;
          in.dUnderlyingPrice = 902 + std::sin(i / 30.0) * 6;
          in.dStrikePrice = o->dStrikePrice;
          in.nRemainDays = 26;
          std::memset(in.szCode, ' ', sizeof in.szCode);
          std::memcpy(in.szCode, o->szCode, ::strnlen(o->szCode, 31));
          const double iv = lib.GetIV(std::max(1.0, 9 + std::sin(i / 20.0) * 3), &in);
          in.dVolatility = 20;
          double d, g, t, v, r;
          lib.GetGreeks(&in, d, g, t, v, r);
          sink += iv + d;
        }
    };
    std::vector<double> runs;
    const double until = Now() + 0.5;
    while (runs.size() < 3 || (runs.size() < 50 && Now() < until)) {
      const double t0 = Now();
      once();
      runs.push_back(Now() - t0);
    }
    benchmark::DoNotOptimize(sink);
    std::nth_element(runs.begin(), runs.begin() + static_cast<long>(runs.size() / 2), runs.end());
    return runs[runs.size() / 2];
  }
};

// Argument 0: European legs (the demo gold options), 1: American legs (the demo soybean meal
// options).
void BM_ValuationSeries(benchmark::State& state) {
  static const char* const kEuropean[4] = {"au2702C880", "au2702C900", "au2702P900", "au2702P920"};
  static const char* const kAmerican[4] = {"m2705-C-2850", "m2705-C-2900", "m2705-P-2900", "m2705-P-2950"};
  static Valuation* european = new Valuation("au2702", kEuropean);
  static Valuation* american = new Valuation("m2705", kAmerican);
  Valuation& v = state.range(0) == 0 ? *european : *american;
  for (CODE_TABLE* p : v.codes)
    if (p == nullptr) {
      state.SkipWithError("a leg is missing from the demo set");
      return;
    }
  const double reference = v.Reference();
  const double t0 = Now();
  for (auto _ : state) v.Cycle();
  const double each = (Now() - t0) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["ratio"] = each / reference;
  state.counters["reference_ms"] = reference * 1e3;
  miniplot::CCanvas* canvas = v.chart.GetChartControl()->GetCanvas();
  if (canvas->GetContentCount() != 8) state.SkipWithError("the eight series are not drawn");
}
BENCHMARK(BM_ValuationSeries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- The leg grid's quote reply ------------------------------------------------------------------

struct LegQuotes {
  CWnd host;
  COptionMainWnd main;
  std::string record;  // the reply's head and body

  explicit LegQuotes(int legs) {
    Tables();
    host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
    main.SetOptScreenMode(0);
    main.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, kWidth, kHeight), &host, 2000);
    main.InitialScreen(1);
    std::vector<CODE_TABLE*> codes;
    for (int i = 0; i < 50; ++i)
      for (const char* side : {"C", "P"})
        if (CODE_TABLE* p = CCodeTableMan::GetCodeRecord(("xx2702" + std::string(side) + std::to_string(65000 + 200 * i)).c_str(), 1))
          codes.push_back(p);
    if (codes.empty()) return;
    std::string body = Dig(legs, 5);
    for (int i = 0; i < legs; ++i) {
      auto* leg = new OPT_JONGINFO;  // the main window frees its legs
      leg->pCode = codes[static_cast<size_t>(i) % codes.size()];
      leg->nQty = 1;
      leg->bCheck = 0;
      main.GetLegList().Add(leg);
      std::string row(358, ' ');
      row.replace(0, 9, Pad("SHFE", 9));
      row.replace(9, 31, Pad(leg->pCode->szCode, 31));
      row.replace(40, 16, Num(500 + i % 100, 16));
      row.replace(56, 1, "2");
      row.replace(109, 16, Num(499 + i % 100, 16));
      row.replace(135, 16, Num(501 + i % 100, 16));
      body += row;
    }
    main.GetGridWnd()->GetLegGrid()->ReloadItems();
    record.assign(sizeof(DATA_RCVHEADER), '\0');
    reinterpret_cast<DATA_RCVHEADER*>(record.data())->nTrCode = 1110;
    record += body;
  }
  bool Ready() { return main.GetGridWnd() != nullptr && !record.empty() && main.GetLegList().GetSize() > 0; }
  void Reply() {
    main.GetGridWnd()->SendMessage(WM_TIV_RCV_DATA, record.size() - sizeof(DATA_RCVHEADER),
                                   reinterpret_cast<LPARAM>(record.data()));
    CPtrArray& quotes = main.GetSiseList();
    for (INT_PTR i = 0; i < quotes.GetSize(); ++i) delete static_cast<OPT_SISE_DATA*>(quotes[i]);
    quotes.RemoveAll();
  }
};

void BM_LegQuoteReply(benchmark::State& state) {
  static std::map<int64_t, LegQuotes*> grids;
  LegQuotes*& q = grids[state.range(0)];
  if (q == nullptr) q = new LegQuotes(static_cast<int>(state.range(0)));
  if (!q->Ready()) {
    state.SkipWithError("the series' options are missing");
    return;
  }
  for (auto _ : state) q->Reply();
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LegQuoteReply)->Arg(100)->Arg(1000)->Arg(10000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
