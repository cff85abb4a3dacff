// The chart data link with a stand-in main frame and a chart object that records what it is
// handed: the TR 1001 and TR 1238 bodies, the answers into the chart's blocks (part by part,
// with failures), the symbol record from the code table, and pushed quotes.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "basekit/chart_messages.h"
#include "basekit/convert.h"
#include "basekit/rtreceiver.h"
#include "gateway/commdef.h"
#include "gateway/rtregister.h"
#include "hostfixture.h"
#include "platform/testing/display.h"
#include "plotwindows/chartdata.h"
#include "plotwindows/coderefs.h"
#include "stratengine/main.h"
#include "symboltable/symboltable.h"
#include "symboltable/optionsise.h"

namespace {

// One request as the main frame saw it. The header and the body bytes are copied out of the host's
// DATA_REQRECORD, so a test can still look at them after the host's send has returned.
struct SentRequest {
  UINT message;
  DATA_REQHEADER head;
  std::string body;
};
// Filled by the two frame answers that SetUp installs and read by LinkChart::SetData to learn the
// order of events. SetUp empties it, and tests empty it again before a step whose requests they
// count.
std::vector<SentRequest> g_sent;

// Reads exactly bodySize bytes from pInData, so the caller has to pass a length the host really
// filled in. The 1 returned is what the tests later see as the result of TivSendRequest.
LRESULT Record(UINT message, LPARAM lParam, size_t bodySize) {
  const auto* record = reinterpret_cast<const DATA_REQRECORD*>(lParam);
  SentRequest s{message, record->hdr, std::string(static_cast<const char*>(record->pInData), bodySize)};
  g_sent.push_back(s);
  return 1;
}

// A body's length follows from its transaction code. Whatever is not kTrChartData is measured as a
// TR1238_REQUEST, so a further kind of request needs its own branch here before it can be
// recorded.
size_t BodySize(LPARAM lParam) {
  return reinterpret_cast<const DATA_REQRECORD*>(lParam)->hdr.nTrCode == kTrChartData ? sizeof(TR1001_REQUEST)
                                                                                       : sizeof(TR1238_REQUEST);
}

// What the chart was handed.
struct Handed {
  int kind = 0;
  LONG size = 0;
  HWND key = nullptr;
  BAR_REPLY_HEADER head{};
  // A copy of the bars. The records pointer kept in head belongs to the block and should not be
  // followed after SetData has returned; tests use this vector instead.
  std::vector<BAR_RECORD> bars;
  PRICE_MASTER_REPLY price{};
  // Tells a null records pointer from a valid pointer with a count of 0, which an empty bars
  // vector alone could not show.
  bool nullBars = false;
  size_t requestsBefore = 0;  // requests sent when the block was handed
};

class LinkChart : public hosttest::FakeChart {
 public:
  std::vector<Handed> data;
  std::vector<LONG_PTR> cancels;
  std::vector<LONG> scrollModes;
  std::vector<UPDATECHART_DATA> updates;
  std::vector<LONG> updateSizes;
  // The block's kind decides how its data is read: REQKIND_BARS as a bar header with records
  // behind it, any other kind as a price reply. The contents are copied during the call, because
  // the tests look at them after the host has finished with the block.
  STDMETHOD(SetData)(LONG_PTR p, LONG size) override {
    const auto* block = reinterpret_cast<const REQUEST_RECORD*>(p);
    Handed h;
    h.kind = block->kind;
    h.size = size;
    h.key = block->hWnd;
    // Taken at the moment of the call, which makes the order testable: for a 'Y' part it is 0 here
    // while g_sent holds 1 after delivery, so the follow-up request went out after this call.
    h.requestsBefore = g_sent.size();
    if (block->kind == REQKIND_BARS) {
      h.head = *static_cast<const BAR_REPLY_HEADER*>(block->data);
      h.nullBars = h.head.records == nullptr;
      // An answer without bars carries a null pointer, so the copy is made only when there is
      // something to copy from.
      if (h.head.records) h.bars.assign(h.head.records, h.head.records + h.head.count);
    } else {
      h.price = *static_cast<const PRICE_MASTER_REPLY*>(block->data);
    }
    data.push_back(h);
    return S_OK;
  }
  STDMETHOD(SetNetworkCancel)(LONG_PTR wnd) override {
    cancels.push_back(wnd);
    return S_OK;
  }
  STDMETHOD(SetActiveViewWndScrollMode)(LONG mode) override {
    scrollModes.push_back(mode);
    return S_OK;
  }
  // Limit receivers offered for GetStockMaster(48), made anew for every call.
  std::vector<std::pair<std::string, CIFPriceLimitReceiver*>> limitReceivers;
  std::vector<LONG> stockMasterKinds;
  // Entries are made with new and left in the caller's array; nothing in this class frees them or
  // keeps a pointer to them. The kind is recorded before anything else, so a test can also show
  // that no call came at all.
  STDMETHOD(GetStockMaster)(LONG kind, LONG_PTR p) override {
    stockMasterKinds.push_back(kind);
    auto* entries = reinterpret_cast<CPtrArray*>(p);
    for (const auto& r : limitReceivers) {
      auto* e = new STOCK_MASTER_ENTRY;
      // Copies 40 characters with no terminator, so the string in limitReceivers must be at least
      // that long. FullCode builds exactly 40.
      std::memcpy(e->szCode, r.first.data(), 40);
      e->pReceiver = r.second;
      entries->Add(e);
    }
    return S_OK;
  }
  STDMETHOD(SetUpdateData)(LONG_PTR p, LONG size) override {
    // Mirrors the head of the block handed over: two 4-byte ints, then the record pointer at
    // offset 8. The record behind the pointer is copied by value, so updates stays valid after the
    // call.
    struct Block {
      int32_t key, count;
      UPDATECHART_DATA* record;
    };
    updates.push_back(*reinterpret_cast<const Block*>(p)->record);
    updateSizes.push_back(size);
    return S_OK;
  }
};

// Opens the host to the tests: the chart type and the number of code items can be set from
// outside, and the request to the user-data server and the stored series list can be reached
// directly.
class LinkHost : public hosttest::BareHost {
 public:
  int chartType = 0;
  // Negative leaves the work to CTivChartBase. Zero is a real setting: TivGetCodeItems then
  // succeeds with an empty array.
  int itemCount = -1;  // items offered for every code, or the base's
  int GetChartType() override { return chartType; }
  LRESULT AskServer(ULONG_PTR code) { return AskUserDataServer(code, nullptr, 0); }
  INT_PTR UserSeriesCount() const { return m_arUserDataCodes.GetSize(); }
  // Reads 12 characters at offset 31 of a stored series record. The padding stays in the result,
  // so a comparison has to include the blanks, as in "DM$$PEER    ".
  std::string UserSeriesCode(INT_PTR i) const {
    const char* r = static_cast<const char*>(m_arUserDataCodes[i]);
    return std::string(r + 31, 12);
  }
  // Item i is 16 raw bytes holding the doubles i and i + 0.5, so a test can tell from the value
  // which item landed where. The items are BYTE arrays owned by whoever receives the array, to be
  // freed with delete[].
  int TivGetCodeItems(const char* code, CPtrArray* items) override {
    if (itemCount < 0) return CTivChartBase::TivGetCodeItems(code, items);
    for (int i = 0; i < itemCount; ++i) {
      auto* item = new BYTE[16];
      const double pair[2] = {double(i), double(i) + 0.5};
      std::memcpy(item, pair, 16);
      items->Add(item);
    }
    return 1;
  }
};

// Writes a fixed-width field: text longer than width is cut, shorter text is padded with blanks,
// and no terminator is added. "cu2701" in a width of 31 gives 6 characters and 25 blanks.
void Blank(char* out, size_t width, const char* text) {
  std::memset(out, ' ', width);
  std::memcpy(out, text, std::min(width, std::strlen(text)));
}

// The 40-byte code is two fields, 31 for the code and 9 for the market. The last four numbers all
// differ, so a value written to the wrong offset of a request shows: 64 is expected at offset 66
// of a TR 1001 body and 76 at 78.
BAR_REQUEST Detail(const char* code, const char* market, int kind, int period) {
  BAR_REQUEST d{};
  Blank(d.code, 31, code);
  Blank(d.code + 31, 9, market);
  d.periodKind = kind;
  d.period = period;
  d.countUnit = 1;
  d.count = 2500;
  d.startDate = 20261201;
  d.endDate = 20261216;
  d.marketTimeB = 64;
  d.adjusted = 68;
  d.todayTickGap = 72;
  d.emptyBars = 76;
  return d;
}

// Copies the bytes rather than casting, because the wire offsets, such as 42 or 54, need not be
// aligned for an int. The string must hold four bytes from at onwards.
int32_t IntAt(const std::string& s, size_t at) {
  int32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

// A delivered TR 1001 answer: head, bars of 21 ints.
std::vector<char> Answer1001(HWND key, char status, int result, const char* message, int marketKind, int decimals,
                             int bars, int declaredBars = -1) {
  // Room is made for the bars really present. A different declaredBars changes just the count
  // written into the answer, never the size of the buffer.
  std::vector<char> out(sizeof(DATA_RCVHEADER) + sizeof(TR1001_ANSWER) + size_t(bars) * kTr1001BarSize, 0);
  auto* head = reinterpret_cast<DATA_RCVHEADER*>(out.data());
  head->cStatus = status;
  char tag[21];
  // Eight hex digits for the low 32 bits of the window handle, then 12 blanks, make the
  // 20-character tag. The buffer has a 21st byte for the terminator, which is not copied into the
  // header.
  std::snprintf(tag, sizeof tag, "%08x%-12s", unsigned(reinterpret_cast<uintptr_t>(key)), "");
  std::memcpy(head->szReqTag, tag, 20);
  head->nResult = result;
  head->nTrCode = kTrChartData;
  std::strncpy(head->szMessage, message, sizeof head->szMessage);
  // A failure is the header alone, so the market, decimals and bar arguments have no effect once
  // result is not 0.
  if (result != 0) {
    out.resize(sizeof(DATA_RCVHEADER));
    return out;
  }
  auto* a = reinterpret_cast<TR1001_ANSWER*>(out.data() + sizeof(DATA_RCVHEADER));
  a->nMarketKind = marketKind;
  Blank(a->szMarket, 8, "SHFE");
  Blank(a->szCode, 30, "cu2701");
  a->nEcho54 = 1;
  a->nEcho58 = 60;
  a->nEcho62 = 1;
  a->nEcho42 = 2500;
  Blank(a->szNumber, 12, "15");
  // The key for the next part. After a 'Y' answer the host is expected to send these 12 characters
  // back at offset 126 of its next request.
  std::memcpy(a->szNextKey, "HS0000001000", 12);
  // Prices travel as integers together with a number of decimals: 12345 with nDecimals 2 reaches
  // the chart as 123.45, and 12000 as 120.
  a->nPrice166 = 12345;
  a->nPrice170 = 12000;
  a->nDecimals = decimals;
  a->nValue210 = 5;
  // With declaredBars 4 and bars 2 the answer claims more than it carries, which the host must
  // refuse. The default of -1 keeps the count truthful.
  a->nBarCount = declaredBars >= 0 ? declaredBars : bars;
  for (int i = 0; i < bars; ++i) {
    int32_t s[21] = {};
    // Each bar carries its own index, so reordering can be seen. With 2 decimals, bar 0 should
    // come out with an open of 1 (slot 5, 100), a close of 2 (slot 8, 200) and a base price of
    // 0.07 (slot 20, 7).
    s[0] = i;
    s[1] = 20261216;
    s[2] = 90000 + i;
    s[5] = 100 + i;
    s[8] = 200 + i;
    s[20] = 7;
    std::memcpy(out.data() + sizeof(DATA_RCVHEADER) + sizeof(TR1001_ANSWER) + size_t(i) * kTr1001BarSize, s, 84);
  }
  return out;
}

// WPARAM holds the number of bytes after the header, so the buffer must be at least a header long
// or the subtraction would wrap. SendMessage returns after the host has handled the answer, so the
// vector outlives its use.
LRESULT Deliver(CWnd& host, std::vector<char>& answer) {
  return host.SendMessage(WM_TIV_RCV_DATA, static_cast<WPARAM>(answer.size() - sizeof(DATA_RCVHEADER)),
                          reinterpret_cast<LPARAM>(answer.data()));
}

class DataLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::StartProgram();
    g_sent.clear();
    auto& frame = hosttest::Frame();
    // Both messages carry the same record and are stored the same way; the message number kept in
    // SentRequest is what tells a live request from a simulated one.
    frame.Answer(WM_TIV_REQUEST_DATA, [](WPARAM, LPARAM l) { return Record(WM_TIV_REQUEST_DATA, l, BodySize(l)); });
    frame.Answer(WM_TIV_SIM_REQUEST, [](WPARAM, LPARAM l) { return Record(WM_TIV_SIM_REQUEST, l, BodySize(l)); });
    ASSERT_TRUE(hosttest::MakeHost(host_));
    host_.UseChart(&chart_);
    ASSERT_TRUE(canvas_.CreateEx(0, AfxRegisterWndClass(0), "canvas", WS_CHILD, CRect(0, 0, 1, 1), &host_, 0));
  }
  void TearDown() override {
    host_.UseRealChart();
    host_.DestroyWindow();
    platform::test::PumpMessages();
  }
  // The request record points at this function's own copy of detail, which lives until
  // TivSendRequest returns. Without extra the request is a first one; with extra it carries the
  // key for a further part.
  int Ask(BAR_REQUEST detail, const void* extra = nullptr, int length = 0) {
    REQUEST_RECORD r{canvas_.GetSafeHwnd(), REQKIND_BARS, &detail};
    return host_.TivSendRequest(&r, const_cast<void*>(extra), length);
  }

  LinkHost host_;
  LinkChart chart_;
  CWnd canvas_;
};

}  // namespace

TEST_F(DataLinkTest, ChartDataRequestsCarryTheDetailAsTheServerWantsIt) {
  // The wanted numbers at offsets 0, 54 and 58 for a period kind and period. Kind 1 with period
  // 300 puts 300 at offset 58. Kind 7 with period 5 leaves 1 there, puts 2 at offset 0, and shows
  // the 5 only in the text at offset 82.
  struct Case {
    int kind, period;
    int32_t at0, at54, at58;
    const char* text;
  } const cases[] = {
      {0, 1, 1, 0, 1, "1"},    {1, 300, 1, 1, 300, "300"}, {2, 1, 1, 2, 1, "1"}, {3, 1, 1, 3, 1, "1"},
      {4, 1, 1, 4, 1, "1"},    {7, 5, 2, 1, 1, "5"},       {8, 15, 4, 1, 1, "15"}, {9, 30, 3, 1, 1, "30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    g_sent.clear();
    EXPECT_EQ(Ask(Detail("cu2701", "SHFE", c.kind, c.period)), 1);
    ASSERT_EQ(g_sent.size(), 1u);
    const SentRequest& s = g_sent[0];
    EXPECT_EQ(s.message, UINT(WM_TIV_REQUEST_DATA));
    EXPECT_EQ(s.head.nTrCode, kTrChartData);
    EXPECT_EQ(std::string(s.head.szFlags, 4), "NN0Y") << "the host waits for its answers";
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", unsigned(reinterpret_cast<uintptr_t>(canvas_.GetSafeHwnd())));
    // The tag is what an answer brings back, and Answer1001 builds its own in the same form: the
    // canvas handle as eight hex digits, then blanks up to 20.
    EXPECT_EQ(std::string(s.head.szReqTag, 20), std::string(tag) + std::string(12, ' '));
    EXPECT_EQ(IntAt(s.body, 0), c.at0);
    EXPECT_EQ(s.body.substr(4, 8), "SHFE    ");
    EXPECT_EQ(s.body.substr(12, 30), "cu2701" + std::string(24, ' '));
    EXPECT_EQ(IntAt(s.body, 42), 2500);
    EXPECT_EQ(IntAt(s.body, 46), 20261201);
    EXPECT_EQ(IntAt(s.body, 50), 20261216);
    EXPECT_EQ(IntAt(s.body, 54), c.at54);
    EXPECT_EQ(IntAt(s.body, 58), c.at58);
    EXPECT_EQ(IntAt(s.body, 62), 1);
    EXPECT_EQ(IntAt(s.body, 66), 64);
    EXPECT_EQ(IntAt(s.body, 78), 76);
    EXPECT_EQ(s.body.substr(82, 12), std::string(c.text) + std::string(12 - std::strlen(c.text), ' '));
    // A first request has no key for a next part, so the tail of the body, from 94 to its end at
    // 166, must be zero. The key would start at 126.
    EXPECT_EQ(s.body.substr(94, 72), std::string(72, '\0'));
  }

  g_sent.clear();
  // 60 bytes, of which the body has room for 40: 12 of key and 28 'k' fill offsets 126 to 165, and
  // the 20 'x' must be left out.
  const std::string extra = "HS0000001000" + std::string(28, 'k') + std::string(20, 'x');
  Ask(Detail("cu2701", "SHFE", 1, 60), extra.data(), int(extra.size()));
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].head.szFlags[1], 'Y');
  EXPECT_EQ(g_sent[0].body.substr(126, 40), extra.substr(0, 40));

  g_sent.clear();
  // The setting stays on the host until it is changed, which is why it goes back to 0 before the
  // price request further down.
  host_.chartType = 1;
  Ask(Detail("cu2701", "SHFE", 4, 1));
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].message, UINT(WM_TIV_SIM_REQUEST)) << "a simulation chart";

  g_sent.clear();
  // An unknown code must fail before anything is sent. The single entry found in g_sent below
  // belongs to the price request, so a stray send here would make that count 2.
  EXPECT_EQ(Ask(Detail("nosuch", "SHFE", 4, 1)), 0);
  PRICE_MASTER_REQUEST price{};
  Blank(price.code, 31, "cu2701");
  Blank(price.code + 31, 9, "SHFE");
  REQUEST_RECORD r{canvas_.GetSafeHwnd(), REQKIND_PRICE_MASTER, &price};
  host_.chartType = 0;
  EXPECT_EQ(host_.TivSendRequest(&r, nullptr, 0), 1);
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].head.nTrCode, kTrSymbolPrices);
  // The length is given because the text holds zero bytes, at which a plain literal would end. The
  // blanks of the request's code and market turn into zeros, and the order is reversed: 9 bytes of
  // market, then 31 of code.
  EXPECT_EQ(g_sent[0].body, std::string("SHFE\0\0\0\0\0", 9) + std::string("cu2701") + std::string(25, '\0'));
}

TEST_F(DataLinkTest, AnswersReachTheChartPartByPart) {
  HWND key = canvas_.GetSafeHwnd();
  // A long answer: each 'Y' part asks once for the next, after it was taken.
  std::vector<char> first = Answer1001(key, 'Y', 0, "", 1, 2, 3);
  EXPECT_EQ(Deliver(host_, first), 1);
  ASSERT_EQ(chart_.data.size(), 1u);
  ASSERT_EQ(g_sent.size(), 1u) << "the next part";
  // Zero requests had been sent when SetData was called, and one is there now. Asking earlier
  // could let the next part reach the chart ahead of this one.
  EXPECT_EQ(chart_.data[0].requestsBefore, 0u) << "asked for after this part was taken";
  EXPECT_EQ(g_sent[0].head.szFlags[1], 'Y');
  EXPECT_EQ(g_sent[0].body.substr(126, 12), "HS0000001000");
  EXPECT_EQ(g_sent[0].body.substr(12, 6), "cu2701");
  EXPECT_EQ(IntAt(g_sent[0].body, 58), 60);
  const Handed& h = chart_.data[0];
  EXPECT_EQ(h.key, key);
  // A 187-byte header and 116 bytes a bar, so three bars make 535. The answer without bars further
  // down gives the bare 187.
  EXPECT_EQ(h.size, 187 + 116 * 3);
  EXPECT_EQ(h.head.morePages, '1');
  EXPECT_EQ(h.head.count, 3);
  EXPECT_EQ(h.head.request.periodKind, 1);
  EXPECT_EQ(h.head.request.period, 60);
  EXPECT_DOUBLE_EQ(h.head.p1, 123.45) << "2 decimals into the symbol's 0";
  EXPECT_DOUBLE_EQ(h.head.p2, 120);
  EXPECT_EQ(h.head.c1, '+');
  ASSERT_EQ(h.bars.size(), 3u);
  // The bars are turned round on the way: the source's bar 2 arrives as bars[0], and source bar 0
  // as bars[2]. That is why the prices of source bar 0 are looked for at index 2.
  EXPECT_EQ(h.bars[0].tradingDate, 2u) << "newest source bar last";
  EXPECT_DOUBLE_EQ(h.bars[2].open, 1);
  EXPECT_DOUBLE_EQ(h.bars[2].close, 2);
  EXPECT_DOUBLE_EQ(h.bars[2].basePrice, 0.07);
  EXPECT_EQ(h.bars[2].volume, 0) << "volumes are not scaled";
  EXPECT_EQ(h.bars[0].time1, 90002);

  std::vector<char> last = Answer1001(key, 'N', 0, "", 1, 2, 2);
  EXPECT_EQ(Deliver(host_, last), 1);
  EXPECT_EQ(g_sent.size(), 1u) << "the last part asks for nothing";
  EXPECT_EQ(chart_.data.back().head.morePages, '0');

  // Market kind 3: period kind 9 and the period from the number text; no bars, no pointer.
  std::vector<char> empty = Answer1001(key, 'N', 0, "", 3, 0, 0);
  EXPECT_EQ(Deliver(host_, empty), 1);
  EXPECT_EQ(chart_.data.back().head.request.periodKind, 9);
  EXPECT_EQ(chart_.data.back().head.request.period, 15);
  EXPECT_TRUE(chart_.data.back().nullBars);
  EXPECT_EQ(chart_.data.back().size, 187);

  // Symbol prices: the 72-byte record; a short answer is a failure.
  std::vector<char> prices(sizeof(DATA_RCVHEADER) + kTr1238AnswerSize, ' ');
  auto* ph = reinterpret_cast<DATA_RCVHEADER*>(prices.data());
  // The buffer was filled with blanks, which suits the text fields of the body. The header holds
  // numbers as well, so it is cleared to zero before its tag and code are set.
  std::memset(ph, 0, sizeof *ph);
  std::snprintf(ph->szReqTag, 9, "%08x", unsigned(reinterpret_cast<uintptr_t>(key)));
  ph->nTrCode = kTrSymbolPrices;
  char* body = prices.data() + sizeof(DATA_RCVHEADER);
  std::memcpy(body, "SHFE", 4);
  std::memcpy(body + 9, "cu2701", 6);
  // Prices arrive here as text at fixed places in the body: the one at offset 40 becomes r1 and
  // the one at 88 becomes r4.
  std::memcpy(body + 40, "76120", 5);
  std::memcpy(body + 88, "69920.5", 7);
  EXPECT_EQ(Deliver(host_, prices), 1);
  EXPECT_EQ(chart_.data.back().kind, REQKIND_PRICE_MASTER);
  EXPECT_EQ(chart_.data.back().size, 80);
  EXPECT_EQ(std::string(chart_.data.back().price.code, 40), "cu2701" + std::string(25, ' ') + "SHFE     ");
  EXPECT_EQ(chart_.data.back().price.r1, 76120);
  EXPECT_NEAR(chart_.data.back().price.r4, 69920.5, 1e-6);
  // One byte short of the full answer is enough for a refusal. The number of blocks handed over is
  // noted first, to show that the chart was given nothing.
  prices.resize(prices.size() - 1);
  const size_t handed = chart_.data.size();
  EXPECT_EQ(Deliver(host_, prices), 0);
  EXPECT_EQ(chart_.data.size(), handed);
}

namespace {

int g_linkBoxes = 0;
std::string g_linkText;
// Takes the place of the message box, so no box waits for a click and the test can run on.
// g_linkText holds the latest text, while the counter is set back by the tests themselves.
int CountLinkBox(HWND, LPCSTR text, LPCSTR, UINT) {
  ++g_linkBoxes;
  g_linkText = text;
  return IDOK;
}

}  // namespace

TEST_F(DataLinkTest, FailedAnswersCancelTheRequestAndTellTheUserLater) {
  AFX_MESSAGEBOX_HOOK old = AfxSetMessageBoxHook(CountLinkBox);
  HWND key = canvas_.GetSafeHwnd();
  const auto keyValue = static_cast<LONG_PTR>(reinterpret_cast<uintptr_t>(key));
  // The failures to try and what the user should notice. Chart type 2 gets a scroll mode call and
  // no box, and a server failure without text gets no box either, yet the request is cancelled in
  // all five cases.
  struct Case {
    const char* name;
    int chartType;
    const char* message;
    int declaredBars;  // -1: a failure result from the server
    int boxes;
    size_t scrolls;
  } const cases[] = {
      {"server failure with a message", 0, "代码不存在", -1, 1, 0},
      {"server failure without a message", 0, "", -1, 0, 0},
      {"a simulation chart", 1, "x", -1, 1, 0},
      {"chart type 2 scrolls instead", 2, "x", -1, 0, 1},
      {"more bars counted than delivered", 0, "", 4, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chart_.cancels.clear();
    chart_.scrollModes.clear();
    chart_.data.clear();
    g_linkBoxes = 0;
    host_.chartType = c.chartType;
    // A negative declaredBars builds a header with result 42. Otherwise the result is 0 and the
    // answer claims 4 bars while carrying 2, so the failure is one the host has to find by itself.
    std::vector<char> answer = c.declaredBars < 0 ? Answer1001(key, 'N', 42, c.message, 1, 0, 0)
                                                  : Answer1001(key, 'N', 0, c.message, 1, 0, 2, c.declaredBars);
    EXPECT_EQ(Deliver(host_, answer), 0);
    // The user is told from the message loop and not during delivery, so the boxes and scroll
    // calls are counted after the queue has been worked off.
    platform::test::PumpMessages();
    EXPECT_TRUE(chart_.data.empty());
    ASSERT_EQ(chart_.cancels.size(), 1u);
    EXPECT_EQ(chart_.cancels[0], keyValue);
    EXPECT_EQ(g_linkBoxes, c.boxes);
    EXPECT_EQ(chart_.scrollModes.size(), c.scrolls);
  }
  EXPECT_FALSE(g_linkText.empty()) << "the incomplete answer has its own text";
  AfxSetMessageBoxHook(old);
}

TEST_F(DataLinkTest, TheSymbolRecordComesFromTheCodeTable) {
  CPtrArray* all = CCodeTableMan::GetCodeArrayByAll();
  const CODE_TABLE* call = nullptr;
  const CODE_TABLE* put = nullptr;
  // Option codes are taken from the table itself, so the test does not depend on one contract
  // being listed. The first call and the first put are kept, and without both the test stops at
  // the assertion below.
  for (INT_PTR i = 0; i < all->GetSize(); ++i) {
    auto* t = static_cast<const CODE_TABLE*>(all->GetAt(i));
    if (t->cInstKind == '6' && t->cOptionType == '1' && !call) call = t;
    if (t->cInstKind == '6' && t->cOptionType == '2' && !put) put = t;
  }
  ASSERT_TRUE(call && put);
  auto fill = [&](const char* code, const char* market, CODE_INFO& info) {
    char code40[41];
    Blank(code40, 31, code);
    Blank(code40 + 31, 9, market);
    code40[40] = 0;
    // Filling the record with 0x11 beforehand makes a field that was never written stand out,
    // because it then holds neither zero nor a likely value.
    std::memset(&info, 0x11, sizeof info);
    return host_.ChartInterface()->TivGetCodeInfo(code40, &info);
  };
  auto text = [](const char* p, size_t n) {
    // strnlen stops at the field's width, as a full field has no terminator. For a field of blanks
    // only, find_last_not_of gives npos, and adding 1 wraps it to 0, so the result is empty.
    std::string s(p, strnlen(p, n));
    return s.substr(0, s.find_last_not_of(' ') + 1);
  };
  // Times are written as HHMMSS, so 210000 is 21:00:00. T2703 runs from 91500 to 153000, against
  // 93000 to 151500 for IF2612: a quarter of an hour more at either end. A sessions value of -1
  // skips the session checks for the options.
  struct Case {
    std::string code, market;
    int sub, second, sessions;
    int32_t firstStart, lastEnd;
  } const cases[] = {
      {"cu2701", "SHFE", 4, 21, 3, 210000, 150000},  // night session first
      {"IF2612", "CFFEX", 4, 21, 2, 93000, 151500},  // the exchange's sessions
      {"T2703", "CFFEX", 4, 21, 2, 91500, 153000},   // 15 minutes wider
      {"TF2703", "CFFEX", 4, 21, 2, 91500, 153000},
      {"TS2703", "CFFEX", 4, 21, 2, 93000, 151500},
      {call->szCode, text(call->szExchangeId, 9), 6, 31, -1, 0, 0},
      {put->szCode, text(put->szExchangeId, 9), 6, 32, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CODE_INFO info;
    ASSERT_EQ(fill(c.code.c_str(), c.market.c_str(), info), 1);
    EXPECT_EQ(text(info.shortCode, 31), c.code);
    EXPECT_EQ(text(info.shortCode + 31, 9), c.market);
    EXPECT_EQ(info.subCategory, c.sub);
    EXPECT_EQ(info.secondCategory, c.second);
    EXPECT_EQ(std::memcmp(&info.hostValue1, "Pt", 2), 0);
    EXPECT_EQ(info.tradingDirection, 2);
    EXPECT_EQ(info.marketTime.exchangeRate, 1.0);
    EXPECT_EQ(info.marketTime.marketKind, '0') << "the regular market: the chart takes every live record";
    EXPECT_EQ(info.bandCount, 1) << "one item: the price step";
    // The record stores a reference instead of the pointer, and resolving it must lead back to the
    // very same table record.
    EXPECT_EQ(ResolveChartCodeReference(info.codeTableRef), CCodeTableMan::GetCodeRecord(c.code.c_str(), CString(c.market.c_str())));
    if (c.sessions < 0) continue;
    ASSERT_EQ(info.marketTime.sessionCount, c.sessions);
    EXPECT_EQ(info.marketTime.sessions[0].start, c.firstStart);
    EXPECT_EQ(info.marketTime.sessions[c.sessions - 1].end, c.lastEnd);
  }
  // Offers more items than the record takes: of the 20, numbered 0 to 19, the first 15 are kept.
  // The last band is therefore index 14, and its first double must be 14.
  host_.itemCount = 20;
  CODE_INFO info;
  fill("cu2701", "SHFE", info);
  EXPECT_EQ(info.bandCount, 15) << "at most 15 items";
  double pair[2];
  std::memcpy(pair, info.bands[14], 16);
  EXPECT_EQ(pair[0], 14);
  EXPECT_EQ(fill("nosuch", "SHFE", info), 0);
}

// The night-market list: its count names no more entries than its section holds, so a
// damaged count is read at once.
TEST(NightMarketList, ACountPastItsKeysReadsOnlyTheKeysThere) {
  const std::string file = "night_market_list_test.tbl";
  // The count limits the search as well as the keys do: with Count=1, "ag" in Code1 is not found,
  // and a negative count finds nothing. "AG" matching "ag" shows that case is ignored.
  struct Case {
    const char* name;
    const char* text;
    const char* product;
    BOOL listed;
  } const cases[] = {
      {"listed", "[Info]\r\nCount=2\r\nCode0=cu\r\nCode1=ag\r\n", "AG", TRUE},
      {"not listed", "[Info]\r\nCount=2\r\nCode0=cu\r\nCode1=ag\r\n", "rb", FALSE},
      {"a count of two thousand million", "[Info]\r\nCount=2000000000\r\nCode0=cu\r\n", "cu", TRUE},
      {"the same, not listed", "[Info]\r\nCount=2000000000\r\nCode0=cu\r\n", "zn", FALSE},
      {"beyond the count", "[Info]\r\nCount=1\r\nCode0=cu\r\nCode1=ag\r\n", "ag", FALSE},
      {"a negative count", "[Info]\r\nCount=-5\r\nCode0=cu\r\n", "cu", FALSE},
      {"no file", nullptr, "cu", FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting without the file keeps one case's text from being read by the next, and gives the
    // case with a null text its missing file.
    std::filesystem::remove(file);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read. Binary mode keeps the line ends exactly as written in the table.
    if (c.text != nullptr) std::ofstream(file, std::ios::binary) << c.text;
    EXPECT_EQ(IsNightMarketProduct(c.product, file.c_str()), c.listed);
  }
  std::filesystem::remove(file);
}

TEST_F(DataLinkTest, APushedQuoteBecomesTheChartsUpdateRecord) {
  RT_TICK tick;
  // The quote is made of blank-padded text fields, so fields not set below read as blank and not
  // as zero bytes.
  std::memset(&tick, ' ', sizeof tick);
  std::memcpy(tick.szHead, "20261216", 8);
  std::memcpy(tick.szTime, "0931051234", 10);
  Blank(tick.szCode, 31, "cu2701");
  Blank(tick.szExchange, 9, "SHFE");
  tick.cSign = '2';
  Blank(tick.szPrice, 16, "76120");
  Blank(tick.szChange, 16, "120");
  Blank(tick.szAsk1, 16, "F");
  Blank(tick.szBid1, 16, "76110");
  Blank(tick.szVolume, 10, "1500");
  Blank(tick.szTotal1, 10, "12.9");
  Blank(tick.szOpenInt, 10, "3300");
  std::memcpy(tick.szDate, "20261216", 8);
  RT_PUSH push{1, 0, 777, TIV_PUSH_TICK, reinterpret_cast<BYTE*>(&tick)};
  // The length passed with a push covers its head and the body behind the pointer. One byte less
  // must be refused, although the body in memory is complete.
  const LONG whole = basekit::kRtPushHeadLen + static_cast<LONG>(sizeof tick);
  EXPECT_EQ(host_.RcvAutoUpdateData(whole - 1, reinterpret_cast<BYTE*>(&push)), 0) << "a body cut short is not read";
  EXPECT_TRUE(chart_.updates.empty());
  EXPECT_EQ(host_.RcvAutoUpdateData(whole, reinterpret_cast<BYTE*>(&push)), 1);
  ASSERT_EQ(chart_.updates.size(), 1u);
  const UPDATECHART_DATA& u = chart_.updates[0];
  EXPECT_EQ(chart_.updateSizes[0], 180);
  EXPECT_EQ(std::string(u.code, 40), "cu2701" + std::string(25, ' ') + "SHFE     ");
  EXPECT_EQ(u.date, 20261216u);
  // The ten-digit text "0931051234" is read as a number, so its leading zero is lost.
  EXPECT_EQ(u.time, 931051234u);
  EXPECT_EQ(u.price, 76120);
  EXPECT_EQ(u.changeSign, 2);
  EXPECT_EQ(u.auxPrice1, 0.0) << "a field beginning 'F'";
  EXPECT_EQ(u.auxPrice2, 76110);
  // Counts are whole numbers: "12.9" is cut to 12, not rounded to 13.
  EXPECT_EQ(u.auxValue1, 12);
  EXPECT_EQ(u.volume, 1500);
  EXPECT_EQ(u.openInterest, 3300);
  EXPECT_EQ(u.tradeCount, 1);
  // The same body under another kind must give 0: the kind decides whether it is read as a quote.
  push.nKind = TIV_PUSH_HOKA;
  EXPECT_EQ(host_.RcvAutoUpdateData(whole, reinterpret_cast<BYTE*>(&push)), 0);
}

namespace {

// A window of the user-data server's class that keeps what it was sent and answers 1.
class SeriesFeedWindow : public CWnd {
 public:
  std::vector<std::pair<ULONG_PTR, std::string>> received;
  bool Make() {
    WNDCLASS wc{};
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = "seriesfeed";
    AfxRegisterClass(&wc);
    return CreateEx(0, "seriesfeed", "seriesfeed", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0) != FALSE;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COPYDATA) {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      // The data of a WM_COPYDATA message is valid only while the message is being handled, so its
      // bytes are copied.
      received.emplace_back(cds->dwData, std::string(static_cast<const char*>(cds->lpData), cds->cbData));
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

struct Registered {
  int lead, mode;
  char cLead;
  std::vector<AUTOUPDATE_SETINFO> items;
};
// SetUp does not empty this list; the test that uses it clears it where it needs a fresh start.
std::vector<Registered> g_registered;

}  // namespace

TEST_F(DataLinkTest, RegistrationSplitsUserSeriesFromExchangeCodes) {
  // A call with a null LPARAM is answered but not recorded, since there is no request to read. The
  // 7 differs from the server's 1, so the result shows whose answer came back.
  hosttest::Frame().Answer(WM_TIV_REGISTER_REALTIME, [](WPARAM, LPARAM l) -> LRESULT {
    if (l == 0) return 1;
    const auto* r = reinterpret_cast<const AUTOUPDATE_REQUEST*>(l);
    g_registered.push_back({r->nLead1, r->nMode, r->cLead, {r->pSetInfo, r->pSetInfo + r->nCount}});
    return 7;
  });
  auto entry = [](const char* code, const char* market) {
    REALCODE_ENTRY e;
    Blank(e.code, 31, code);
    Blank(e.code + 31, 9, market);
    e.one = 1;
    return e;
  };
  // The entries are taken by value and the registration points into them, so they live until the
  // call returns. Mode 1 registers and mode 0 unregisters.
  auto registerCodes = [&](std::vector<REALCODE_ENTRY> entries, int mode = 1) {
    REALCODE_REGISTRATION r;
    r.mode = mode;
    r.count = static_cast<int>(entries.size());
    r.entries = entries.data();
    return host_.ChartInterface()->TivRegisterRealCodes(&r);
  };
  g_registered.clear();
  EXPECT_EQ(registerCodes({entry("$$SERIES1", "")}), 0) << "no server: nothing registered";
  EXPECT_TRUE(g_registered.empty());

  SeriesFeedWindow feed;
  ASSERT_TRUE(feed.Make());
  EXPECT_EQ(registerCodes({entry("$$SERIES1", "")}), 1) << "the server's answer";
  EXPECT_TRUE(g_registered.empty());
  feed.received.clear();

  // User series and exchange codes are mixed on purpose. The three that begin with "$$" must go to
  // the server in one block, and the other three to the main frame in one request, both in their
  // original order.
  EXPECT_EQ(registerCodes({entry("$$A", ""), entry("cu2701", "SHFE"), entry("$$B", ""), entry("nosuch", "SHFE"),
                           entry("$$C", ""), entry("ab$$c", "DCE")}),
            7)
      << "the main frame's answer";
  ASSERT_EQ(feed.received.size(), 1u);
  EXPECT_EQ(feed.received[0].first, 15u);
  const std::string& block = feed.received[0].second;
  // A head of 12 bytes, with the count at offset 8, and 16 bytes a code: 60 bytes for three. The
  // third code starts at 12 + 2 * 16 = 44.
  ASSERT_EQ(block.size(), 12u + 16 * 3);
  EXPECT_EQ(IntAt(block, 0), 15);
  EXPECT_EQ(IntAt(block, 4), 1);
  EXPECT_EQ(IntAt(block, 8), 3);
  EXPECT_EQ(block.substr(12, 16), "$$A" + std::string(13, ' '));
  EXPECT_EQ(block.substr(44, 3), "$$C");
  ASSERT_EQ(g_registered.size(), 1u);
  const Registered& r = g_registered[0];
  EXPECT_EQ(r.lead, 3);
  EXPECT_EQ(r.cLead, 'N');
  EXPECT_EQ(r.mode, 1);
  ASSERT_EQ(r.items.size(), 3u);
  // The two fields are padded differently: the code's blanks become zero bytes while the exchange
  // keeps its blanks.
  EXPECT_EQ(std::string(r.items[0].szCode, 31), "cu2701" + std::string(25, '\0'));
  EXPECT_EQ(std::string(r.items[0].szExchange, 9), "SHFE     ");
  EXPECT_EQ(r.items[0].cCodeKind, '4');
  EXPECT_EQ(r.items[1].cCodeKind, ' ') << "not in the code table";
  EXPECT_EQ(std::string(r.items[2].szCode, 5), "ab$$c") << "\"$$\" inside is an exchange code";

  g_registered.clear();
  registerCodes({entry("cu2701", "SHFE")}, 0);
  ASSERT_EQ(g_registered.size(), 1u);
  EXPECT_EQ(g_registered[0].mode, 0) << "unregistration takes the same road";
  EXPECT_EQ(registerCodes({}), 0);
  feed.DestroyWindow();
}

namespace {

// A user-data server that answers requests 12 and 14 with answers of its own, as the real one
// does, before returning 1.
class AnsweringFeed : public SeriesFeedWindow {
 public:
  std::string description, items;
  // The data is passed by non-const reference because COPYDATASTRUCT wants a writable pointer. The
  // call waits for the receiver, and its result is the host's verdict: 0 for a refusal, 1 for a
  // list or bars taken.
  LRESULT Send(HWND to, ULONG_PTR code, std::string& data) {
    COPYDATASTRUCT cds{code, static_cast<DWORD>(data.size()), data.data()};
    return ::SendMessage(to, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COPYDATA) {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      // The WPARAM of WM_COPYDATA is the sender's window, so the answer goes back while the host
      // is still inside its own SendMessage. An empty description or items string stands for a
      // server that sends no such answer.
      if (cds->dwData == 12 && !description.empty()) Send(reinterpret_cast<HWND>(wParam), 12, description);
      if (cds->dwData == 14 && !items.empty()) Send(reinterpret_cast<HWND>(wParam), 14, items);
    }
    return SeriesFeedWindow::WindowProc(message, wParam, lParam);
  }
};

// The counterpart of IntAt. It overwrites four bytes and does not lengthen the string, which must
// already be large enough.
void PutIntAt(std::string& s, size_t at, int32_t v) { std::memcpy(s.data() + at, &v, 4); }

}  // namespace

TEST_F(DataLinkTest, UserSeriesComeFromTheUserDataServer) {
  BAR_REQUEST detail = Detail("$$MYSERIES", "", 3, 5);
  CODE_INFO info;
  std::memset(&info, 0x11, sizeof info);
  CPtrArray none;
  EXPECT_EQ(Ask(detail), 0) << "no server";
  EXPECT_EQ(host_.FillChartSymbolInfo(detail.code, &info), 0);
  EXPECT_EQ(host_.TivGetCodeItems(detail.code, &none), 0);

  AnsweringFeed feed;
  ASSERT_TRUE(feed.Make());
  // The bars' request: 92 bytes with the detail's ints moved.
  EXPECT_EQ(Ask(detail), 1);
  ASSERT_EQ(feed.received.size(), 1u);
  EXPECT_EQ(feed.received[0].first, 13u);
  const std::string& bars = feed.received[0].second;
  ASSERT_EQ(bars.size(), 92u);
  EXPECT_EQ(IntAt(bars, 0), 13);
  char id[9];
  std::snprintf(id, sizeof id, "%08x", unsigned(reinterpret_cast<uintptr_t>(canvas_.GetSafeHwnd())));
  EXPECT_EQ(bars.substr(4, 8), id);
  EXPECT_EQ(bars.substr(24, 16), "$$MYSERIES      ");
  EXPECT_EQ(IntAt(bars, 40), 3);
  EXPECT_EQ(IntAt(bars, 44), 5);
  EXPECT_EQ(IntAt(bars, 52), 2500);
  EXPECT_EQ(IntAt(bars, 56), 20261201);
  EXPECT_EQ(IntAt(bars, 64), 20261216);
  // The distinct numbers from Detail show where each int has moved: 68 is at offset 72, 72 at 76,
  // and 76 at 84.
  EXPECT_EQ(IntAt(bars, 72), 68);
  EXPECT_EQ(IntAt(bars, 76), 72);
  EXPECT_EQ(IntAt(bars, 84), 76);
  EXPECT_TRUE(g_sent.empty()) << "nothing to the main frame";

  // The description and the items arrive while the host's own request is sent.
  feed.description.assign(96 + 2 * 8, '\0');
  std::memcpy(feed.description.data() + 4, "$$MYSERIES  ", 12);
  std::memcpy(feed.description.data() + 16, "My series", 9);
  PutIntAt(feed.description, 48, 4);
  PutIntAt(feed.description, 52, 21);
  PutIntAt(feed.description, 56, 2);
  PutIntAt(feed.description, 64, 5);
  // The chart's field is 16 bits wide while the server sends 32. 0x10009 has a bit above the low
  // half, so the 9 expected below proves that the upper half is dropped.
  PutIntAt(feed.description, 72, 0x10009);
  PutIntAt(feed.description, 92, 2);
  PutIntAt(feed.description, 96, 900), PutIntAt(feed.description, 100, 1130);
  PutIntAt(feed.description, 104, 1330), PutIntAt(feed.description, 108, 1500);
  // A 20-byte head with the item count at offset 16, followed by one item of two doubles.
  feed.items.assign(20 + 16, '\0');
  PutIntAt(feed.items, 16, 1);
  const double pair[2] = {10.0, 0.5};
  std::memcpy(feed.items.data() + 20, pair, 16);
  feed.received.clear();
  EXPECT_EQ(host_.FillChartSymbolInfo(detail.code, &info), 1);
  ASSERT_EQ(feed.received.size(), 2u) << "items (14), then the description (12)";
  EXPECT_EQ(feed.received[0].first, 14u);
  EXPECT_EQ(feed.received[1].first, 12u);
  EXPECT_EQ(feed.received[1].second.size(), 16u);
  EXPECT_EQ(IntAt(feed.received[1].second, 0), 12);
  EXPECT_EQ(feed.received[1].second.substr(4, 12), "$$MYSERIES  ");
  EXPECT_EQ(std::string(info.shortCode, 40), "$$MYSERIES" + std::string(30, ' '));
  EXPECT_EQ(std::string(info.name, 9), "My series");
  EXPECT_EQ(info.subCategory, 4);
  EXPECT_EQ(info.secondCategory, 21);
  EXPECT_EQ(info.priceDecimals, 2);
  EXPECT_EQ(info.bandCount, 1);
  // A user series has no row in the code table, so the reference stays 0.
  EXPECT_EQ(info.codeTableRef, 0u);
  const auto* raw = reinterpret_cast<const char*>(&info);
  EXPECT_EQ(raw[232], '0');
  int16_t low;
  std::memcpy(&low, raw + 243, 2);
  EXPECT_EQ(low, 9) << "the low half";
  std::memcpy(&low, raw + 253, 2);
  EXPECT_EQ(low, 2);
  int32_t start, end;
  // Sessions lie 12 bytes apart in the chart's record, so the second one's start is at 255 + 12
  // and its end at 259 + 12. These offsets are not aligned, hence the copies.
  std::memcpy(&start, raw + 255 + 12, 4);
  std::memcpy(&end, raw + 259 + 12, 4);
  EXPECT_EQ(start, 1330);
  EXPECT_EQ(end, 1500);
  double unit;
  std::memcpy(&unit, raw + 206, 8);
  EXPECT_EQ(unit, 5.0);

  CPtrArray items;
  EXPECT_EQ(host_.TivGetCodeItems(detail.code, &items), 1);
  ASSERT_EQ(items.GetSize(), 1);
  EXPECT_EQ(std::memcmp(items[0], pair, 16), 0);
  // The array is filled with BYTE blocks that now belong to the caller, and CPtrArray does not
  // free what it points to.
  delete[] static_cast<BYTE*>(items[0]);

  // Answers whose counts the data cannot hold are refused and change nothing.
  std::string shortItems(20, '\0');
  PutIntAt(shortItems, 16, 3);
  EXPECT_EQ(feed.Send(host_.GetSafeHwnd(), 14, shortItems), 0);
  std::string shortList(8 + 44, '\0');
  PutIntAt(shortList, 4, 2);
  EXPECT_EQ(feed.Send(host_.GetSafeHwnd(), 11, shortList), 0);
  std::string shortDescription(96, '\0');
  PutIntAt(shortDescription, 92, 1);
  EXPECT_EQ(feed.Send(host_.GetSafeHwnd(), 12, shortDescription), 0);
  // From here the feed no longer answers request 14, so the item found next must come from what
  // the host stored earlier. It also shows that the refused block with 3 items did not replace it.
  feed.items.clear();
  CPtrArray again;
  EXPECT_EQ(host_.TivGetCodeItems(detail.code, &again), 1);
  EXPECT_EQ(again.GetSize(), 1) << "the kept items";
  for (INT_PTR i = 0; i < again.GetSize(); ++i) delete[] static_cast<BYTE*>(again[i]);

  // The list of series: codes at 31, names at 71, the part after "$$" at 0.
  std::string list(8 + 44, '\0');
  PutIntAt(list, 4, 1);
  std::memcpy(list.data() + 8, "$$MYSERIES", 10);
  std::memcpy(list.data() + 20, "My series", 9);
  EXPECT_EQ(feed.Send(host_.GetSafeHwnd(), 11, list), 1);

  // A pushed update of a user series.
  std::string update(12 + 148, '\0');
  PutIntAt(update, 4, 4242);
  std::memcpy(update.data() + 12, "$$MYSERIES", 10);
  PutIntAt(update, 12 + 16, 20261216);
  const double price = 123.5;
  std::memcpy(update.data() + 12 + 36, &price, 8);
  PutIntAt(update, 12 + 144, 3);
  // Here 0 does not mean refused: the update still reaches the chart, as the next checks show.
  EXPECT_EQ(feed.Send(host_.GetSafeHwnd(), 15, update), 0) << "answer 0";
  ASSERT_EQ(chart_.updates.size(), 1u);
  EXPECT_EQ(chart_.updateSizes[0], 180);
  // The 16-byte code is taken over with its zero bytes, and the rest of the 40 is filled with
  // blanks.
  EXPECT_EQ(std::string(chart_.updates[0].code, 40), "$$MYSERIES" + std::string(6, '\0') + std::string(24, ' '));
  EXPECT_EQ(chart_.updates[0].date, 20261216u);
  EXPECT_EQ(chart_.updates[0].price, 123.5);
  EXPECT_EQ(chart_.updates[0].tradeCount, 3);
  feed.DestroyWindow();
}

TEST_F(DataLinkTest, TheServersBarsReachTheChartUnderCodeThirteen) {
  AFX_MESSAGEBOX_HOOK old = AfxSetMessageBoxHook(CountLinkBox);
  HWND key = canvas_.GetSafeHwnd();
  char id[9];
  std::snprintf(id, sizeof id, "%08x", unsigned(reinterpret_cast<uintptr_t>(key)));
  AnsweringFeed feed;
  ASSERT_TRUE(feed.Make());
  // Two converted bars after the record's 166 bytes.
  std::string record(166 + 2 * sizeof(BAR_RECORD), '\0');
  PutIntAt(record, 0, 13);
  std::memcpy(record.data() + 4, id, 8);
  std::memcpy(record.data() + 28, "$$MYSERIES      ", 16);
  PutIntAt(record, 44, 3);
  PutIntAt(record, 48, 5);
  PutIntAt(record, 72, 300);
  const double last = 12.5;
  std::memcpy(record.data() + 88, &last, 8);
  record[144] = '0';
  PutIntAt(record, 145, 2);
  BAR_RECORD bars[2] = {};
  bars[0].date1 = 20261215, bars[1].date1 = 20261216;
  bars[1].close = 13.0;
  std::memcpy(record.data() + 166, bars, sizeof bars);
  EXPECT_EQ(feed.Send(host_.GetSafeHwnd(), 13, record), 1);
  ASSERT_EQ(chart_.data.size(), 1u);
  const Handed& h = chart_.data[0];
  EXPECT_EQ(h.kind, REQKIND_BARS);
  EXPECT_EQ(h.key, key);
  EXPECT_EQ(h.size, 187 + 116 * 2);
  EXPECT_EQ(std::string(h.head.request.code, 40), "$$MYSERIES" + std::string(30, ' '));
  EXPECT_EQ(h.head.request.periodKind, 3);
  EXPECT_EQ(h.head.request.period, 5);
  EXPECT_EQ(h.head.request.count, 300);
  EXPECT_EQ(h.head.p1, 12.5);
  EXPECT_EQ(h.head.morePages, '0');
  EXPECT_EQ(h.head.count, 2);
  ASSERT_EQ(h.bars.size(), 2u);
  EXPECT_EQ(h.bars[1].date1, 20261216);
  EXPECT_EQ(h.bars[1].close, 13.0);

  // More bars counted than sent: refused, nothing reaches the chart.
  chart_.data.clear();
  // The record still carries two bars, so a count of 3 would make a reader run past its end.
  PutIntAt(record, 145, 3);
  EXPECT_EQ(feed.Send(host_.GetSafeHwnd(), 13, record), 0);
  EXPECT_TRUE(chart_.data.empty());

  // A failure: the request is cancelled and the server's message shown later.
  std::string failure(166 + 80, '\0');
  PutIntAt(failure, 0, 13);
  std::memcpy(failure.data() + 4, id, 8);
  // A value other than 0 at offset 24 marks a failure, and the 80 bytes after the head then hold
  // the message instead of bars.
  PutIntAt(failure, 24, 9);
  std::memcpy(failure.data() + 166, "no such series", 14);
  chart_.cancels.clear();
  g_linkBoxes = 0;
  EXPECT_EQ(feed.Send(host_.GetSafeHwnd(), 13, failure), 0);
  platform::test::PumpMessages();
  ASSERT_EQ(chart_.cancels.size(), 1u);
  EXPECT_EQ(chart_.cancels[0], static_cast<LONG_PTR>(reinterpret_cast<uintptr_t>(key)));
  EXPECT_EQ(g_linkBoxes, 1);
  EXPECT_EQ(g_linkText, "no such series");
  EXPECT_TRUE(chart_.data.empty());
  feed.DestroyWindow();
  AfxSetMessageBoxHook(old);
}

namespace {

// symbolpick's peer program in another process: "serve" owns a "seriesfeed" window and
// answers request 11 with one series "DM$$PEER"; "reply HWND" sends that answer unasked.
struct PeerProgram {
  // -1 means that no program is running or left to be waited for. Wait sets it back after the
  // exit, so the same process is not waited for or killed twice.
  pid_t pid = -1;
  std::string out;
  const char* program = PLOTWINDOWS_USERDATA_PEER;
  bool Start(std::vector<std::string> args) {
    // The file is named after the test's own process, so two peers alive at the same time would
    // write into the same one. Let one go out of scope before the next is started.
    out = (std::filesystem::temp_directory_path() / ("plotwindows_peer_" + std::to_string(::getpid()) + ".txt")).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so this comes after the program name was
    // inserted, and args must not change before the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0;
  }
  std::string Output() const {
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Looks again up to 4000 times with 5 ms between, about 20 seconds at least. Pumping in the loop
  // lets this process's windows answer messages the peer sends while it starts.
  bool WaitOutput(const std::string& text) {
    for (int i = 0; i < 4000; ++i) {
      if (Output().find(text) != std::string::npos) return true;
      platform::test::PumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  int Wait() {
    for (int i = 0; i < 4000 && pid > 0; ++i) {
      int status = 0;
      // WNOHANG keeps this from blocking. The peer may be waiting for an answer from the host's
      // window here, and a blocking wait would leave both sides stuck.
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      platform::test::PumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A peer that has not ended in time is killed and then reaped, so it does not outlive the
    // test. The result is -1, as for a program ended by a signal.
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      pid = -1;
    }
    return -1;
  }
  // Removes the output file only; ending and reaping the process is the job of Wait.
  ~PeerProgram() { std::remove(out.c_str()); }
};

}  // namespace

TEST_F(DataLinkTest, OnlyTheUserDataServersOwnProcessIsHeard) {
  // A "seriesfeed" window of this process: another process's answer is refused.
  {
    // The server's window belongs to this process while the answer comes from another, and that
    // mismatch is what the host has to notice. The peer itself ends normally and prints the 0 it
    // was answered with.
    SeriesFeedWindow feed;
    ASSERT_TRUE(feed.Make());
    PeerProgram stranger;
    ASSERT_TRUE(stranger.Start({"reply", std::to_string(reinterpret_cast<uintptr_t>(host_.GetSafeHwnd()))}));
    EXPECT_EQ(stranger.Wait(), 0);
    EXPECT_NE(stranger.Output().find("result 0"), std::string::npos) << stranger.Output();
    EXPECT_EQ(host_.UserSeriesCount(), 0);
    // The window must be gone before the real server starts, or the host could find this one by
    // its class name.
    feed.DestroyWindow();
  }
  // The server in its own process is heard.
  PeerProgram server;
  ASSERT_TRUE(server.Start({"serve"}));
  // The request is held back until the peer says that its window exists; before that the host
  // would find no server.
  ASSERT_TRUE(server.WaitOutput("ready"));
  host_.AskServer(11);
  EXPECT_EQ(server.Wait(), 0);
  EXPECT_NE(server.Output().find("result 1"), std::string::npos) << server.Output();
  ASSERT_EQ(host_.UserSeriesCount(), 1);
  EXPECT_EQ(host_.UserSeriesCode(0), "DM$$PEER    ");
}

// The demo user-data server program: its list, a series' description and its bars reach
// the chart through the host's readers, and a series it does not have is refused with its
// message.
TEST_F(DataLinkTest, TheDemoServerProgramsSeriesReachTheChart) {
  AFX_MESSAGEBOX_HOOK old = AfxSetMessageBoxHook(CountLinkBox);
  PeerProgram server;
  server.program = PLOTWINDOWS_SERIESFEED;
  ASSERT_TRUE(server.Start({}));
  ASSERT_TRUE(server.WaitOutput("SERIESFEED READY"));
  HWND feed = ::FindWindow("seriesfeed", nullptr);
  ASSERT_NE(feed, nullptr);

  host_.AskServer(11);
  ASSERT_EQ(host_.UserSeriesCount(), 3);
  EXPECT_EQ(host_.UserSeriesCode(0), "$$CUAL      ");
  EXPECT_EQ(host_.UserSeriesCode(2), "$$BASIS     ");

  BAR_REQUEST detail = Detail("$$CUAL", "", 4, 1);
  CODE_INFO info;
  std::memset(&info, 0x11, sizeof info);
  ASSERT_EQ(host_.FillChartSymbolInfo(detail.code, &info), 1);
  EXPECT_EQ(std::string(info.shortCode, 40), "$$CUAL" + std::string(34, ' '));
  EXPECT_STREQ(info.name, "Copper-aluminium spread");
  EXPECT_EQ(info.priceDecimals, 2);
  EXPECT_EQ(info.marketTime.sessionCount, 2);
  EXPECT_EQ(info.marketTime.sessions[1].start, 133000);
  EXPECT_EQ(info.marketTime.gmtOffset, 800);

  // The weekdays of 1 to 16 December 2026 by date.
  detail.countUnit = 0;
  chart_.data.clear();
  EXPECT_EQ(Ask(detail), 1);
  // The request returns before the bars are there, so messages are pumped until they come, for
  // about ten seconds at least before giving up.
  for (int i = 0; i < 2000 && chart_.data.empty(); ++i) {
    platform::test::PumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(chart_.data.size(), 1u) << "the bars came after the request";
  const Handed& h = chart_.data[0];
  EXPECT_EQ(h.kind, REQKIND_BARS);
  EXPECT_EQ(h.key, canvas_.GetSafeHwnd());
  EXPECT_EQ(std::string(h.head.request.code, 40), "$$CUAL" + std::string(34, ' '));
  EXPECT_EQ(h.head.request.periodKind, 4);
  EXPECT_EQ(h.head.request.startDate, 20261201);
  EXPECT_EQ(h.head.morePages, '0');
  ASSERT_EQ(h.head.count, 12);
  ASSERT_EQ(h.bars.size(), 12u);
  EXPECT_EQ(h.size, 187 + 116 * 12);
  EXPECT_EQ(h.bars.front().date1, 20261201);
  EXPECT_EQ(h.bars.back().date1, 20261216);
  EXPECT_EQ(h.head.p1, h.bars.back().close) << "the newest close";
  for (const BAR_RECORD& b : h.bars) {
    EXPECT_GE(b.high, std::max(b.open, b.close));
    EXPECT_LE(b.low, std::min(b.open, b.close));
  }

  // A series it does not have.
  chart_.cancels.clear();
  g_linkBoxes = 0;
  // Sending still succeeds, because the refusal comes as a later answer. The loop below therefore
  // waits for the message box and not for chart data.
  EXPECT_EQ(Ask(Detail("$$NOSUCH", "", 4, 1)), 1);
  for (int i = 0; i < 2000 && g_linkBoxes == 0; ++i) {
    platform::test::PumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(chart_.cancels.size(), 1u);
  EXPECT_EQ(g_linkText, "no such user series: $$NOSUCH");
  EXPECT_EQ(chart_.data.size(), 1u);

  ::PostMessage(feed, WM_CLOSE, 0, 0);
  // The window was asked to close by a posted message, so an exit code of 0 shows that the program
  // ended by itself and did not have to be killed.
  EXPECT_EQ(server.Wait(), 0);
  AfxSetMessageBoxHook(old);
}

namespace {

struct LimitReceiver : CIFPriceLimitReceiver {
  std::vector<std::pair<double, double>> got;
  void SetPriceLimits(double upper, double lower) override { got.emplace_back(upper, lower); }
};

// Builds the 40-character form that GetStockMaster copies: the code from 0 and the market from 31,
// blanks elsewhere. The code may have at most 31 characters and the market 9.
std::string FullCode(const char* code, const char* market) {
  std::string s(40, ' ');
  std::memcpy(s.data(), code, std::strlen(code));
  std::memcpy(s.data() + 31, market, std::strlen(market));
  return s;
}

}  // namespace

TEST_F(DataLinkTest, PushedLimitsReachTheChartsLimitReceivers) {
  LimitReceiver same, lowerCase, other;
  // Four entries for one push: an exact match, a match in other letter case, another contract, and
  // a matching code whose receiver is null and has to be passed over.
  chart_.limitReceivers = {{FullCode("cu2701", "SHFE"), &same},
                           {FullCode("CU2701", "shfe"), &lowerCase},
                           {FullCode("cu2702", "SHFE"), &other},
                           {FullCode("cu2701", "SHFE"), nullptr}};
  RT_EXTRA limits;
  std::memset(&limits, ' ', sizeof limits);
  Blank(limits.szCode, sizeof limits.szCode, "cu2701");
  Blank(limits.szExchange, sizeof limits.szExchange, "SHFE");
  limits.dUpperLimit = 82000;
  limits.dLowerLimit = 71000;
  // The blanks written over the whole struct would leave a meaningless address here, so the
  // pointer is set to null explicitly.
  limits.pCodeTable = nullptr;
  RT_PUSH push{1, 0, 777, TIV_PUSH_EXTRA, reinterpret_cast<BYTE*>(&limits)};
  const LONG whole = basekit::kRtPushHeadLen + static_cast<LONG>(sizeof limits);
  EXPECT_EQ(host_.RcvAutoUpdateData(whole - 1, reinterpret_cast<BYTE*>(&push)), 0) << "a body cut short is not read";
  // A push cut short must be turned away before the chart is even asked for its receivers.
  EXPECT_TRUE(chart_.stockMasterKinds.empty());
  EXPECT_EQ(host_.RcvAutoUpdateData(whole, reinterpret_cast<BYTE*>(&push)), 1);
  ASSERT_EQ(chart_.stockMasterKinds.size(), 1u);
  EXPECT_EQ(chart_.stockMasterKinds[0], 48);
  ASSERT_EQ(same.got.size(), 1u);
  EXPECT_EQ(same.got[0], std::make_pair(82000.0, 71000.0));
  EXPECT_EQ(lowerCase.got.size(), 1u) << "code and market without case";
  EXPECT_TRUE(other.got.empty());
  EXPECT_TRUE(chart_.updates.empty()) << "limits are no update";
}
