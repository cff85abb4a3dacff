/*
 * Plays the chart program around the trading engine: it answers the engine's calls from a
 * simulated market and keeps copies of what the engine sent for the tests to check. Data requests
 * are recorded and, when accepted, may join a queue; no data goes back until a test calls Deliver,
 * which builds the replies and hands them to the engine window that asked. TestEngine is such a
 * window, owning the series slots and stocks it works on, and its Pump dispatches messages posted
 * to it. The trade and sheet hosts answer from plain lists and memory blocks that a test fills
 * beforehand. Instruments and market are built once, on first use, and shared read-only.
 */
#include "charthost.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "basekit/screenmsg.h"
#include "basekit/tivexcept.h"
#include "instruments.h"
#include "market.h"

namespace charttest {

const instruments::InstrumentSet& Instruments() {
  static const instruments::InstrumentSet set = instruments::LoadInstrumentSet(INSTRUMENT_DATA_DIR);
  return set;
}

// Building the market calls Instruments first, so the set is finished before the market and
// destroyed after it.
const hostsim::MarketData& Market() {
  static const hostsim::MarketData market(Instruments(), kTradingDate);
  return market;
}

namespace {

// Fills a fixed-width field that has no terminating zero: "AB" in width 4 becomes AB and two
// blanks, and longer text is cut at the width.
void Blank(char* out, size_t width, const std::string& text) {
  memset(out, ' ', width);
  memcpy(out, text.data(), std::min(width, text.size()));
}

// Turns minutes since midnight into an HHMMSS number and wraps past midnight: 570 gives 93000, and
// 1530 gives 13000, half past one the next day.
int Hhmmss(int minutes) { return (minutes / 60 % 24) * 10000 + minutes % 60 * 100; }

// Reads back a field written by Blank. It stops at a zero byte or at the width, so it takes
// blank-padded and zero-terminated text alike and never reads past the field.
std::string CodeOf(const char* text, size_t width) {
  std::string s(text, strnlen(text, width));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

bool MakeCodeInfo(const char* code, CODE_INFO& out) {
  const hostsim::Quote* quote = Market().Find(code);
  // An unknown code leaves out untouched, so callers must look at the result before using it.
  if (quote == nullptr) return false;
  const instruments::Instrument& inst = *quote->inst;
  // The later lines rely on this clearing: the name gets its terminating zero from it, and the
  // session count starts at 0.
  memset(&out, 0, sizeof out);
  Blank(out.shortCode, 31, inst.code);
  // One field carries two parts, the code in the first 31 characters and the exchange in the next
  // 9.
  Blank(out.shortCode + 31, 9, inst.exchange);
  Blank(out.fullCode, sizeof out.fullCode, inst.code);
  memcpy(out.name, inst.code.data(), std::min(sizeof out.name - 1, inst.code.size()));
  out.subCategory = 4;
  out.secondCategory = 21;
  out.priceDecimals = quote->decimals;
  out.notationBase = 1;
  out.tradingDirection = 2;
  out.priceUnit = inst.tick;
  out.basePriceUnit = inst.tick;
  out.hostValue8 = 1.0;
  out.marketTime.marketKind = '0';
  out.marketTime.gmtOffset = 800;
  for (const instruments::Session& s : inst.sessions) {
    // At most five sessions are written; further ones of the instrument are dropped.
    if (out.marketTime.sessionCount >= 5) break;
    _MARKET_SESSION& m = out.marketTime.sessions[out.marketTime.sessionCount++];
    m.start = Hhmmss(s.start);
    m.end = Hhmmss(s.end);
  }
  return true;
}

int TestChartHost::TivGetCodeInfo(const char* pszCode, CODE_INFO* pOut) {
  // With a null pOut the result is 0 and the code is not even looked up.
  return pOut && MakeCodeInfo(CodeOf(pszCode, 40).c_str(), *pOut) ? 1 : 0;
}

int TestChartHost::TivRegisterRealCodes(void* pRecord) {
  const auto* record = static_cast<const REALCODE_REGISTRATION*>(pRecord);
  Registration r;
  r.mode = record->mode;
  for (int i = 0; i < record->count; ++i) r.codes.push_back(CodeOf(record->entries[i].code, 40));
  registrations.push_back(r);
  return 1;
}

void TestChartHost::TivSetRiseSignal(void* pSignal, void* pLog) {
  const auto* s = static_cast<const EXPORT_SIGNAL_INFO*>(pSignal);
  // The values are copied one by one, so the entry stays valid after the engine releases its
  // signal.
  Raised r;
  r.type = s->Type;
  r.incomplete = s->Incomplete;
  r.contracts = s->Contracts;
  r.orderKind = s->OrderKind;
  r.accounts = static_cast<int>(s->Accounts.GetSize());
  r.time = s->Time;
  r.price = s->Price;
  r.current = s->PriceField1;
  r.upper = s->PriceField4;
  r.lower = s->PriceField5;
  r.enterPrice = s->EnterPrice;
  r.exitPrice = s->ExitPrice;
  r.name = s->SignalName.GetString();
  r.key = s->SignalKey.GetString();
  r.log = pLog != nullptr;
  // The settings are filled only when a log came along; r.log tells a test whether they mean
  // anything.
  if (pLog) r.settings = *static_cast<const TIVLOG_INFO*>(pLog);
  raised.push_back(r);
}

int TestChartHost::TivGetUserInfo(TIV_USERINFO* pInfo) {
  // The call is counted before the refusal, so refused calls show up as well.
  ++userInfoCalls;
  if (userInfoAnswer == 0) return 0;
  *pInfo = user;
  return 1;
}

int TestChartHost::TivSendPriceLineInfo(unsigned int uKind, void* pInfo) {
  constexpr int kPriceLineRequest = 1040;
  priceLineActions.push_back(uKind);
  if (seePriceLine) seePriceLine(uKind, pInfo);
  // The kind has already been recorded and shown to the hook here. Only kind 2 with the chart
  // order window selected goes further and returns 0; the rest returns 1.
  if (priceLineWindow != kChartOrderWindow || uKind != 2) return 1;
  if (pInfo && copyPriceLine && orderWindow) {
    // The message is handled later, when the caller's pInfo may be gone, so a copy travels with
    // it.
    auto* request = new MAINFRAME_REQUEST{kPriceLineRequest, orderWindow, copyPriceLine(pInfo)};
    // After a successful post the request is not touched here again. After a failed one nobody
    // will receive it, so both the copy and the request are released here.
    if (!::PostMessage(orderWindow, WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(request))) {
      if (freePriceLine) freePriceLine(request->pData);
      delete request;
    }
  }
  return 0;
}

int TestChartHost::TivRequestData(void* pRequest) {
  const auto* rec = static_cast<const REQUEST_RECORD*>(pRequest);
  Request r;
  r.kind = rec->kind;
  r.hWnd = rec->hWnd;
  // The data pointer is read according to the kind and copied by value, because the queued request
  // is answered after the caller has returned.
  if (rec->kind == REQKIND_BARS) r.bars = *static_cast<const BAR_REQUEST*>(rec->data);
  if (rec->kind == REQKIND_SIGNAL_SYSTEM) r.signal = *static_cast<const SIGNAL_SYSTEM_REQUEST*>(rec->data);
  if (rec->kind == REQKIND_PRICE_MASTER) r.price = *static_cast<const PRICE_MASTER_REQUEST*>(rec->data);
  requests.push_back(r);
  // A refused request is still in requests but never in pending, so Deliver will not answer it.
  if (acceptRequests == 0) return 0;
  // Other kinds are accepted and then left unanswered, and so is a signal system request while no
  // answer has been set.
  if (rec->kind == REQKIND_BARS || rec->kind == REQKIND_PRICE_MASTER ||
      (rec->kind == REQKIND_SIGNAL_SYSTEM && !signalSystemAnswer.empty()))
    pending.push_back(r);
  return 1;
}

std::vector<std::vector<BAR_RECORD>> TestChartHost::Pages(const BAR_REQUEST& request) const {
  std::vector<std::vector<BAR_RECORD>> pages;
  const hostsim::Quote* quote = Market().Find(CodeOf(request.code, 40));
  if (quote == nullptr) return pages;
  // A count of zero or less means 100 bars.
  const int count = request.count > 0 ? request.count : 100;
  // Period kind 3 gives minute bars; other kinds get daily bars, whatever their period.
  const bool minutes = request.periodKind == 3;
  std::vector<hostsim::Bar> bars = minutes ? Market().MinuteBars(*quote, std::max(1, request.period), count)
                                           : Market().DailyBars(*quote, count);
  // Prices travel as whole numbers scaled by the decimals: with two decimals 12.34 becomes 1234.
  // Rounding removes the floating-point remainder.
  const double scale = std::pow(10.0, quote->decimals);
  std::vector<BAR_RECORD> records;  // newest first
  for (const hostsim::Bar& b : bars) {
    BAR_RECORD r{};
    r.date1 = b.date;
    r.time1 = minutes ? b.time : 0;
    r.date2 = b.date;
    r.time2 = minutes ? b.time : 150000;
    // Minute bars all carry the fixed trading date, even those whose own date is earlier.
    r.tradingDate = static_cast<uint32_t>(minutes ? kTradingDate : b.date);
    r.open = std::round(b.open * scale);
    r.high = std::round(b.high * scale);
    r.low = std::round(b.low * scale);
    r.close = std::round(b.close * scale);
    r.basePrice = std::round(b.prevClose * scale);
    r.volume = static_cast<double>(b.volume);
    r.q2 = b.turnover;
    r.ints[0] = static_cast<int32_t>(b.openInterest);
    r.ints[3] = static_cast<int32_t>(b.upTicks + b.downTicks);
    r.ints[4] = static_cast<int32_t>(b.downTicks);
    r.ints[5] = static_cast<int32_t>(b.upTicks);
    r.q3 = static_cast<double>(b.upVolume);
    r.q4 = static_cast<double>(b.downVolume);
    records.push_back(r);
  }
  // With 250 records and a page size of 100 the pages hold records 0-99, 100-199 and 200-249. The
  // newest page comes first, while each page runs from old to new. The page size must be above
  // zero, or the loop would not advance.
  for (size_t at = 0; at < records.size(); at += static_cast<size_t>(pageSize)) {
    const size_t end = std::min(records.size(), at + static_cast<size_t>(pageSize));
    std::vector<BAR_RECORD> page(records.begin() + static_cast<long>(at), records.begin() + static_cast<long>(end));
    std::reverse(page.begin(), page.end());  // oldest first within a page
    pages.push_back(std::move(page));
  }
  // A known code without bars still yields one empty page, so the engine gets a reply. An unknown
  // code returned earlier with no page, and Deliver then sends nothing.
  if (pages.empty()) pages.emplace_back();
  return pages;
}

int TestChartHost::Deliver(int nLimit) {
  int answered = 0;
  while (!pending.empty() && answered < nLimit) {
    Request r = pending.front();
    // The request leaves the queue before it is answered, because the engine may ask for more from
    // inside SetChartData. Such a request joins the end and is answered in this same call if the
    // limit allows.
    pending.pop_front();
    ++answered;
    // The window may be gone by now, or may not be an engine. The request then gets no reply but
    // still counts towards the limit.
    auto* engine = dynamic_cast<CSysTradeMain*>(CWnd::FromHandlePermanent(r.hWnd));
    if (engine == nullptr) continue;
    if (r.kind == REQKIND_SIGNAL_SYSTEM) {
      // The engine receives a writable pointer, so it gets a copy and the stored answer stays the
      // same for the next request.
      std::vector<char> answer = signalSystemAnswer;
      REQUEST_RECORD rec{r.hWnd, REQKIND_SIGNAL_SYSTEM, answer.data()};
      engine->SetChartData(&rec, static_cast<int>(answer.size()));
      continue;
    }
    if (r.kind == REQKIND_PRICE_MASTER) {
      PRICE_MASTER_REPLY reply{};
      memcpy(reply.code, r.price.code, 40);
      // An unknown code is still answered, with prices of zero.
      if (const hostsim::Quote* q = Market().Find(CodeOf(r.price.code, 40))) {
        const double scale = std::pow(10.0, q->decimals);
        // As the data server answers: the price, the price its change counts from, the limits.
        reply.r1 = std::round(q->last * scale);
        // The base of the change is worked out backwards: a last price of 105 with a change of 5
        // gives 100.
        reply.r2 = std::round((q->last - q->change) * scale);
        reply.r3 = std::round(q->upper * scale);
        reply.r4 = std::round(q->lower * scale);
      }
      REQUEST_RECORD rec{r.hWnd, REQKIND_PRICE_MASTER, &reply};
      engine->SetChartData(&rec, sizeof reply);
      continue;
    }
    const hostsim::Quote* quote = Market().Find(CodeOf(r.bars.code, 40));
    std::vector<std::vector<BAR_RECORD>> pages = Pages(r.bars);
    const double scale = quote ? std::pow(10.0, quote->decimals) : 1.0;
    for (size_t i = 0; i < pages.size(); ++i) {
      BAR_REPLY_HEADER header{};
      header.request = r.bars;
      if (quote) {
        header.p1 = std::round(quote->last * scale);
        header.p2 = std::round((quote->last - quote->change) * scale);
        header.p3 = std::round(quote->upper * scale);
        header.p4 = std::round(quote->lower * scale);
      }
      header.d1 = replyHigh;
      header.d2 = replyLow;
      header.c1 = replyMarker;
      // Only the last page carries '0'; three pages are marked '1', '1', '0'.
      header.morePages = i + 1 == pages.size() ? '0' : '1';
      header.count = static_cast<int32_t>(pages[i].size());
      // The records stay in the local pages, so this pointer is good only during the SetChartData
      // call.
      header.records = pages[i].empty() ? nullptr : pages[i].data();
      REQUEST_RECORD rec{r.hWnd, REQKIND_BARS, &header};
      // The size counts header and records together, although the records lie in a separate block.
      engine->SetChartData(&rec, static_cast<int>(sizeof header + pages[i].size() * sizeof(BAR_RECORD)));
    }
  }
  return answered;
}

int TestStock::SetRevisionPriceData(int nReserved, int nUpdateMode, int nQuick) {
  // The exception comes before the base class is called, so the failed revision has changed
  // nothing in the stock.
  if (failRevision) AfxThrowGeneralTivException(42107);
  return CStockBase::SetRevisionPriceData(nReserved, nUpdateMode, nQuick);
}

SeriesSlot::SeriesSlot() {}

SeriesSlot::~SeriesSlot() {
  CSysTradeDataLoad::FreePages(&pages, 0);
  delete bars;
  delete dailyBars;
}

// The property points to codeInfo inside this same slot, so a slot must stay at its address after
// Set.
void SeriesSlot::Set(const char* text, int periodKind, int period, int count) {
  code = text;
  property = _PROPERTY_DATA();
  property.periodKind = periodKind;
  property.period = period;
  property.startDayKind = 1;
  property.count = count;
  MakeCodeInfo(text, codeInfo);
  property.code = &codeInfo;
}

// Most fields point into the slot, so changes made through them show up here. The two bar arrays
// are passed as the pointers held now, so a structure taken before FinishMainStockApply still
// names the old arrays.
_BONG_DETAIL_DATA SeriesSlot::Bong() {
  _BONG_DETAIL_DATA b;
  b.reqStatus = &reqStatus;
  b.dailyStatus = &dailyStatus;
  b.h1 = &h1;
  b.dailyBars = dailyBars;
  b.bars = bars;
  b.priceMaster = &priceMaster;
  b.h2 = &h2;
  b.pages = &pages;
  b.recordCount = &recordCount;
  b.lowest = &lowest;
  b.highest = &highest;
  b.lastTime = &lastTime;
  b.lastDayIndex = &lastDayIndex;
  b.d1 = &d1;
  b.d2 = &d2;
  b.c1 = &c1;
  return b;
}

TestEngine::TestEngine() {
  // A real but invisible window is needed: messages are posted to its handle, and Deliver finds
  // the engine by that handle.
  CreateEx(0, AfxRegisterWndClass(0), "engine", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
}

TestEngine::~TestEngine() {
  // The stocks made by NewStock are owned by the stocks vector. The window is destroyed here, and
  // not left to a base class, so that its last messages still reach this class's WindowProc.
  m_StockList.RemoveAll();
  DestroyWindow();
}

SeriesSlot& TestEngine::AddRef(const char* code, int periodKind, int period, int count) {
  // refList keeps plain pointers, and holding each slot by unique_ptr keeps those addresses valid
  // while refs grows.
  refs.push_back(std::make_unique<SeriesSlot>());
  refs.back()->Set(code, periodKind, period, count);
  refList.Add(refs.back().get());
  return *refs.back();
}

void TestEngine::Pump() {
  MSG msg;
  // The limit of 1000 ends the loop even if handling a message posts another one each time. Only
  // messages for this window are taken.
  for (int i = 0; i < 1000 && ::PeekMessage(&msg, GetSafeHwnd(), 0, 0, PM_REMOVE); ++i) {
    pumping_ = true;
    ::DispatchMessage(&msg);
    pumping_ = false;
  }
}

CStockBase* TestEngine::NewStock() {
  stocks.push_back(std::make_unique<TestStock>());
  stocks.back()->owner = this;
  // The period is copied from the main series at this moment; a later change there does not reach
  // the stock.
  stocks.back()->periodKind = main.property.periodKind;
  stocks.back()->period = main.property.period;
  return stocks.back().get();
}

void TestEngine::FinishMainStockApply(int, CStockBase*) {
  // The series took the arrays; the next load fills new ones.
  main.bars = new CDataObjectArray;
  main.dailyBars = new CDataObjectArray;
}

LRESULT TestEngine::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSTRADE_LOAD_PROGRESS) {
    // The last value is true when the message arrived outside Pump's dispatching, which lets a
    // test tell a direct send from a posted message.
    progress.push_back({wParam, lParam, !pumping_});
    return 0;
  }
  if (message == WM_SYSTRADE_REALTIME_NOTICE) {
    ++notices;
    int index = 0;
    return OnRcvUpdateThread(index, wholeTick);
  }
  return CSysTradeMain::WindowProc(message, wParam, lParam);
}

// ---- The trade settings' host ----

void TradeChartHost::Answer(int nStatus, const char* lpszMessage) {
  // An answer with no one waiting for a password is dropped.
  if (CIFPasswordStatus* waiting = CSysTradeMain::GetPasswordIF()) waiting->RcvPasswordStatus(nStatus, lpszMessage);
}

void TradeChartHost::TivGetAccountInfo(const char*, CPtrArray* pAccounts) {
  for (const Account& a : accounts) {
    // Every call creates new items and the host keeps no pointer to them, so releasing them falls
    // to the side that owns the array.
    auto* item = new ACCOUNT_ITEM_INFO;
    item->Number = a.number.c_str();
    item->Name = a.name.c_str();
    item->Password = a.password.c_str();
    item->Kind = a.kind;
    item->KindValue = a.kindValue;
    pAccounts->Add(item);
  }
}

namespace {
void AddKinds(const std::vector<TradeChartHost::Kind>& kinds, CPtrArray* pKinds) {
  for (const TradeChartHost::Kind& k : kinds) {
    auto* item = new ORDER_KIND_INFO;
    item->Name = k.name.c_str();
    item->Kind = k.kind;
    item->Flags = k.flags;
    pKinds->Add(item);
  }
}
}  // namespace

void TradeChartHost::TivGetOrderKind(const char*, CPtrArray* pKinds, long) { AddKinds(orderKinds, pKinds); }

int TradeChartHost::TivGetAddOrderKind(int, const char*, CPtrArray* pKinds, long) {
  AddKinds(addKinds, pKinds);
  // The result equals the number of items appended, not the size of the array, which may have held
  // others before.
  return static_cast<int>(addKinds.size());
}

int TradeChartHost::TivGetDelOrderKind(int, const char*, CPtrArray* pKinds) {
  for (const std::string& name : removedKinds) {
    auto* item = new ORDER_KIND_INFO;
    item->Name = name.c_str();
    pKinds->Add(item);
  }
  return static_cast<int>(removedKinds.size());
}

void TradeChartHost::TivGetMailGroups(CPtrArray* pGroups, int* pShown) {
  for (const std::string& g : mailGroups) pGroups->Add(new CString(g.c_str()));
  // The groups are added in any case; the shown value is optional.
  if (pShown) *pShown = mailShown;
}

CString& TradeChartHost::TivGetReportTitle(int nKind, CString& s) {
  s = nKind == kReportTitleSignalKey ? signalKeyCaption.c_str() : "";
  return s;
}

int TradeChartHost::TivCheckSMSTarget(const char* pszTarget) {
  // A null target is replaced before the search, because a std::string must not be built from a
  // null pointer.
  return std::find(smsTargets.begin(), smsTargets.end(), std::string(pszTarget ? pszTarget : "")) != smsTargets.end();
}

int TradeChartHost::TivIsExtendPriceKind(int nKind) {
  return std::find(extendKinds.begin(), extendKinds.end(), nKind) != extendKinds.end();
}

int TradeChartHost::TivGetUserPriceKind(int nKind) {
  return std::find(userKinds.begin(), userKinds.end(), nKind) != userKinds.end();
}

void* SheetChartHost::TivGetCopyTradeExtendInfo(void* pSource, void* pOld) {
  // An existing block is reused and returned. A null source leaves its contents alone, and a
  // source that is the block itself is skipped, since memcpy must not be given overlapping memory.
  if (pOld != nullptr) {
    if (pSource != nullptr && pSource != pOld) std::memcpy(pOld, pSource, kBlockBytes);
    return pOld;
  }
  // This is raw memory without a type, so it has to be released with ::operator delete.
  void* block = ::operator new(kBlockBytes);
  if (pSource != nullptr)
    std::memcpy(block, pSource, kBlockBytes);
  else
    std::memset(block, 0, kBlockBytes);
  return block;
}

void SheetChartHost::TivGetSystemOrderSettingEX(void* pBlock, void* pOut) {
  if (pOut == nullptr) return;
  // Without a block the output is zeroed, so the caller never reads uninitialised settings.
  if (pBlock != nullptr)
    std::memcpy(pOut, pBlock, kBlockBytes);
  else
    std::memset(pOut, 0, kBlockBytes);
}

void SheetChartHost::TivSetSystemOrderSettingEX(const char*, void* pBlock, void* pSettings) {
  if (pSettings == nullptr) return;
  const auto* ints = static_cast<const int*>(pSettings);
  // The settings are stored as a list of ints before anything is copied on, so they are recorded
  // even when there is no block to receive them.
  storedSettings.emplace_back(ints, ints + kBlockBytes / sizeof(int));
  if (pBlock != nullptr) std::memcpy(pBlock, pSettings, kBlockBytes);
}

void SheetChartHost::TivGetEXAutoModifyPriceKind(const char*, CPtrArray* pKinds) { AddKinds(modifyKinds, pKinds); }

}  // namespace charttest
