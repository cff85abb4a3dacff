#include <cmath>
#include <cstring>
#include <new>

#include "basekit/tivexcept.h"
#include "legacykit.h"
#include "stratengine/main.h"

namespace {

constexpr UINT kTextOutOfMemory = 42107;  // "内存不足."
// "An error occurred. %1 %2" (Table\TivError*.txt): the date and time that are no calendar value.
constexpr UINT kTextGeneralError = 40000;

[[noreturn]] void ThrowBadDateTime(long date, long time) {
  CString d, t;
  d.Format("%ld", date);
  t.Format("%ld", time);
  AfxThrowGeneralTivException(kTextGeneralError, d, t);
}

// A code of at most 40 characters, trailing blanks and NULs dropped.
CString CodeText(const char* text) {
  size_t n = strnlen(text, 40);
  while (n > 0 && text[n - 1] == ' ') --n;
  return CString(text, static_cast<int>(n));
}

bool SameCode(const CString& a, const char* b) {
  CString left = a.Left(40);
  left.TrimRight(' ');
  return left == CodeText(b);
}

void CopyCode(char (&out)[40], const CString& code) {
  memset(out, 0, sizeof out);
  memcpy(out, code.GetString(), static_cast<size_t>(code.GetLength() < 40 ? code.GetLength() : 40));
}

// A calendar date YYYYMMDD of the years 1900 to 9999.
bool ValidDate(long date) {
  const long y = date / 10000, m = date / 100 % 100, d = date % 100;
  if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

bool ValidTime(long hhmmss) {
  return hhmmss >= 0 && hhmmss / 10000 < 24 && hhmmss / 100 % 100 < 60 && hhmmss % 100 < 60;
}

// Days from 1 March of year 0: plain calendar arithmetic.
long DayNumber(long date) {
  long y = date / 10000, m = date / 100 % 100;
  const long d = date % 100;
  if (m < 3) {
    --y;
    m += 12;
  }
  return 365 * y + y / 4 - y / 100 + y / 400 + (153 * (m - 3) + 2) / 5 + d;
}

void PostProgress(CSysTradeMain* owner, WPARAM w, LPARAM l, bool post) {
  if (!::IsWindow(owner->GetSafeHwnd())) return;
  if (post)
    owner->PostMessage(WM_SYSTRADE_LOAD_PROGRESS, w, l);
  else
    owner->SendMessage(WM_SYSTRADE_LOAD_PROGRESS, w, l);
}

int RequestPeriodKind(int kind, int period, int& sent) {
  switch (kind) {
    case 0: sent = period; return 1;
    case 1: sent = period / 60; return 3;
    case 2: sent = 0; return 6;
    case 3: sent = 0; return 5;
    case 4: sent = 0; return 4;
    case 5: sent = period; return 2;
    case 6: sent = period; return 7;
    case 7: sent = period; return 8;
    case 8: sent = period; return 9;
    default: sent = 0; return 4;
  }
}

}  // namespace

CSysTradeDataLoad::~CSysTradeDataLoad() = default;

void CSysTradeDataLoad::ClearBars(CDataObjectArray* pBars) {
  if (pBars) pBars->SetSize(0);
}

int CSysTradeDataLoad::SendRequest(REQUEST_RECORD* pRequest) {
  CIFSystemChart* host = m_pOwner->GetHost();
  if (host == nullptr) return 0;
  pRequest->hWnd = m_pOwner->GetSafeHwnd();
  return host->TivRequestData(pRequest);
}

BAR_REQUEST CSysTradeDataLoad::MakeBarRequest(const CString& strCode, const _PROPERTY_DATA& p) {
  BAR_REQUEST r;
  memset(&r, 0, sizeof r);
  CopyCode(r.code, strCode);
  r.periodKind = RequestPeriodKind(p.periodKind, p.period, r.period);
  if (p.startDayKind == 1) {
    r.countUnit = p.countUnit >= 0 && p.countUnit <= 4 ? p.countUnit + 1 : 1;
    r.count = p.count;
  } else {
    r.startDate = p.startDate;
  }
  r.endDate = p.endDayKind != 0 ? p.endDate : 0;
  r.marketTimeB = p.marketTimeB;
  r.adjusted = p.adjusted == 1 ? 1 : 0;
  r.todayTickGap = p.todayTickGap == 1 ? 1 : 0;
  r.emptyBars = m_pOwner->GetReqHistoryMode() != 0 ? 1 : 0;
  r.marketTimeA = p.marketTimeA;
  return r;
}

int CSysTradeDataLoad::SendBarRequest(const CString& strCode, const _PROPERTY_DATA& property) {
  BAR_REQUEST r = MakeBarRequest(strCode, property);
  REQUEST_RECORD rec;
  rec.kind = REQKIND_BARS;
  rec.data = &r;
  // The host's answer counts in every process mode: a refused request must not leave the
  // chart waiting.
  return SendRequest(&rec) != 0 ? 1 : 0;
}

int CSysTradeDataLoad::SendSignalSystemRequest(int nPeriodKind, const CString& strCode) {
  TIV_SIGNAL_REQINFO* sig = m_pOwner->GetTivSignalReqInfo();
  if (sig == nullptr) return 0;
  sig->codeGiven = 0;
  sig->status = 0;
  sig->periodKind = nPeriodKind;
  CString code = strCode;
  if (code.IsEmpty() && m_pOwner->GetMainStockObject()) code = m_pOwner->GetMainStockObject()->GetFullCode();
  memset(sig->code, 0, sizeof sig->code);
  memcpy(sig->code, code.GetString(), static_cast<size_t>(code.GetLength() < 40 ? code.GetLength() : 40));
  SIGNAL_SYSTEM_REQUEST req;
  memset(&req, 0, sizeof req);
  if (nPeriodKind == 4) {
    req.subKind = 3;
  } else if (nPeriodKind == 3) {
    req.subKind = 4;
  } else {
    m_pOwner->ResetTivSignalSystem();
    return 0;
  }
  memcpy(req.code, sig->code, 40);
  REQUEST_RECORD rec;
  rec.kind = REQKIND_SIGNAL_SYSTEM;
  rec.data = &req;
  SendRequest(&rec);
  return 1;
}

int CSysTradeDataLoad::SendPriceMasterRequest(const void* pCode) {
  PRICE_MASTER_REQUEST req;
  memcpy(req.code, pCode, 40);
  REQUEST_RECORD rec;
  rec.kind = REQKIND_PRICE_MASTER;
  rec.data = &req;
  return SendRequest(&rec);
}

void CSysTradeDataLoad::MakeDailyRangeRequest(_PROPERTY_DATA& property, const _BONG_DETAIL_DATA& bong) {
  property.periodKind = 4;
  property.period = 0;
  property.countUnit = 0;
  property.count = 100;
  if (bong.bars == nullptr || bong.bars->GetSize() == 0) return;
  const long first = static_cast<long>(bong.bars->GetAt(0).businessDate);
  const long last = static_cast<long>(bong.bars->GetAt(bong.bars->GetSize() - 1).businessDate);
  if (!ValidDate(first)) ThrowBadDateTime(first, 0);
  if (!ValidDate(last)) ThrowBadDateTime(last, 0);
  property.count += static_cast<int>(DayNumber(last) - DayNumber(first));
}

int CSysTradeDataLoad::RequestNextData() {
  CSysTradeMain* o = m_pOwner;
  o->SetThreadInit();
  int state = 0;
  CString code;
  _PROPERTY_DATA property;
  int* companion = nullptr;
  const CString mainCode = o->GetMainFullCode();
  if (!mainCode.IsEmpty()) {
    _BONG_DETAIL_DATA bong = o->GetMainBongData();
    if (bong.reqStatus && *bong.reqStatus == 0) {
      code = mainCode;
      o->OSChangeSetting();
      property = o->GetMainPropertyData();
      o->SetMainReqStatus(1);
      state = 1;
    } else if (bong.dailyStatus && *bong.dailyStatus == 1) {
      code = mainCode;
      property = o->GetMainPropertyData();
      MakeDailyRangeRequest(property, bong);
      o->SetMainReqStatus(1);
      state = 1;
      companion = bong.dailyStatus;
    }
  }
  if (state == 0) {
    if (CPtrArray* refs = o->GetRefCodeInfoArray()) {
      for (INT_PTR i = 0; i < refs->GetSize() && state == 0; ++i) {
        void* ref = refs->GetAt(i);
        const CString refCode = o->GetRefFullCode(ref);
        if (refCode.IsEmpty()) continue;
        _BONG_DETAIL_DATA bong = o->GetRefBongData(ref);
        if (bong.reqStatus && *bong.reqStatus == 0) {
          code = refCode;
          property = o->GetRefPropertyData(ref);
          o->SetRefReqStatus(ref, 1);
          state = 3;
        } else if (bong.dailyStatus && *bong.dailyStatus == 1) {
          code = refCode;
          property = o->GetRefPropertyData(ref);
          MakeDailyRangeRequest(property, bong);
          o->SetRefReqStatus(ref, 1);
          state = 3;
          companion = bong.dailyStatus;
        }
      }
    }
  }
  if (state == 0) {
    TIV_SIGNAL_REQINFO* sig = o->GetTivSignalReqInfo();
    if (sig && sig->status == 0 && sig->requested == 0 && sig->kind == 4) {
      const _PROPERTY_DATA mainProperty = o->GetMainPropertyData();
      if (sig->codeGiven) {
        if (o->IsBongType() != 0) {
          o->ResetTivSignalSystem();
        } else if (!SameCode(mainCode, sig->code) || mainProperty.periodKind != sig->periodKind) {
          state = 4;
          sig->requested = 1;
        }
      } else if (sig->requestOnOpen == 1) {
        state = 4;
        sig->requested = 1;
      }
    }
  }

  if (o->GetNotReqMode() != 0) {
    o->SetReqMode(state);
    if (state == 0) return 0;
    o->SetReponseWaitMode();
    return 1;
  }
  if (state == 0) {
    o->SetReqMode(0);
    return 0;
  }
  if (state == 1 || state == 3) {
    if (o->IsLinkCanvasViewWnd() == 0) return -1;
    if (companion) *companion = 2;
    if (SendBarRequest(code, property) == 0) return -1;
    PostProgress(o, 1, 0, true);
  } else if (SendSignalSystemRequest(o->GetMainPropertyData().periodKind, mainCode) == 0) {
    return -1;
  }
  o->SetReqMode(state);
  o->SetReponseWaitMode();
  return 1;
}

int CSysTradeDataLoad::ReceiveData(void* pReply, int nLength) {
  auto* rec = static_cast<REQUEST_RECORD*>(pReply);
  if (rec == nullptr || rec->data == nullptr) return 0;
  const int mode = m_pOwner->GetReqMode();
  if (rec->kind == REQKIND_BARS && (mode == 1 || mode == 3)) {
    if (m_pOwner->IsLinkCanvasViewWnd() == 0) return 1;
    PostProgress(m_pOwner, 1, reinterpret_cast<LPARAM>(rec->data), false);
    if (m_pOwner->ResetReponseWaitMode(0) == 0) return 0;
  } else if (rec->kind == REQKIND_SIGNAL_SYSTEM && mode == 4) {
    if (m_pOwner->ResetReponseWaitMode(0) == 0) return 0;
  }
  switch (rec->kind) {
    case REQKIND_BARS:
      if (mode == 1) return ReceiveMainBars(static_cast<BAR_REPLY_HEADER*>(rec->data));
      if (mode == 3) return ReceiveRefBars(static_cast<BAR_REPLY_HEADER*>(rec->data));
      return 0;
    case REQKIND_SIGNAL_SYSTEM:
      // The answer's body follows a 52-byte head; a shorter answer carries nothing.
      if (nLength < 52) return 0;
      return m_pOwner->RcvTivSignalSystem(rec->data, nLength - 52);
    case REQKIND_PRICE_MASTER:
      return ReceivePriceMaster(static_cast<const PRICE_MASTER_REPLY*>(rec->data));
    default:
      return 0;
  }
}

int CSysTradeDataLoad::AppendPage(CPtrArray* pPages, const BAR_REPLY_HEADER* pReply, int* pCount) {
  if (pReply->count < 0 || (pReply->count > 0 && pReply->records == nullptr)) return 0;
  auto* block = new PAGE_BLOCK;
  block->p1 = pReply->p1;
  block->d1 = pReply->d1;
  block->d2 = pReply->d2;
  block->p2 = pReply->p2;
  block->p3 = pReply->p3;
  block->p4 = pReply->p4;
  block->p5 = pReply->p5;
  block->p6 = pReply->p6;
  block->h2 = pReply->h2;
  block->count = pReply->count;
  block->h1 = pReply->h1;
  block->c1 = pReply->c1;
  block->records = nullptr;
  if (pReply->count > 0) {
    block->records = new (std::nothrow) BAR_RECORD[static_cast<size_t>(pReply->count)];
    if (block->records == nullptr) {
      delete block;
      AfxThrowGeneralTivException(kTextOutOfMemory);
    }
    memcpy(block->records, pReply->records, sizeof(BAR_RECORD) * static_cast<size_t>(pReply->count));
  }
  pPages->Add(block);
  if (pCount) *pCount += pReply->count;
  return 1;
}

void CSysTradeDataLoad::FreePages(CPtrArray* pPages, int nFrom) {
  if (pPages == nullptr) return;
  for (INT_PTR i = nFrom; i < pPages->GetSize(); ++i) {
    auto* block = static_cast<PAGE_BLOCK*>(pPages->GetAt(i));
    delete[] block->records;
    delete block;
  }
  pPages->RemoveAll();
}

double CSysTradeDataLoad::PowerScale(int n) {
  // A double holds no power of ten beyond 308 places; the reply's count may be any int.
  const int places = n > 308 || n < -308 ? 308 : (n < 0 ? -n : n);
  double s = 1.0;
  for (int i = 0; i < places; ++i) s *= 10.0;
  return n < 0 ? 1.0 / s : s;
}

PRICE_MASTER CSysTradeDataLoad::MakePriceMaster(int nDecimals, double a, double b, double c, double d, double e,
                                                double f) {
  const double s = PowerScale(nDecimals);
  PRICE_MASTER m;
  memset(&m, 0, sizeof m);
  m.price = a / s;
  m.basePrice = b / s;
  m.change = a / s - b / s;
  m.upperLimit = c / s;
  m.lowerLimit = d / s;
  m.secondPrice = e / s;
  m.secondBasePrice = f / s;
  m.secondChange = e / s - f / s;
  return m;
}

void CSysTradeDataLoad::ConvertBarRecord(double dPriceScale, double dScale2, double dScale3, const BAR_RECORD& r,
                                         DATA_OBJECT& bar) {
  bar.firstKey = legacykit::MergeDateTime(r.date1, static_cast<ULONG>(r.time1) * 10000u);
  bar.secondKey = legacykit::MergeDateTime(r.date2, static_cast<ULONG>(r.time2) * 10000u);
  bar.businessDate = static_cast<double>(r.tradingDate);
  bar.open = r.open / dPriceScale;
  bar.high = r.high / dPriceScale;
  bar.low = r.low / dPriceScale;
  bar.close = r.close / dPriceScale;
  bar.basePrice = r.basePrice / dPriceScale;
  bar.volume = r.volume * dScale2;
  bar.amount = r.q2 * dScale3;
  bar.openInterest = r.ints[0];
  bar.bids = r.ints[1];
  bar.asks = r.ints[2];
  bar.ticks = r.ints[3];
  bar.downTicks = r.ints[4];
  bar.upTicks = r.ints[5];
  bar.upVolume = r.q3 * dScale2;
  bar.downVolume = r.q4 * dScale2;
}

int CSysTradeDataLoad::ConvertPages(const CString& strCode, BAR_REPLY_HEADER* pHeader, PRICE_MASTER* pMaster,
                                    _PROPERTY_DATA* pProperty, CDataObjectArray* pBars, CPtrArray* pPages,
                                    int nTotal, double& dLowest, double& dHighest, LONGLONG& llLastTime,
                                    int& nLastDayIndex) {
  if (pPages->GetSize() > 0) {
    const auto* first = static_cast<const PAGE_BLOCK*>(pPages->GetAt(0));
    pHeader->p1 = first->p1;
    pHeader->d1 = first->d1;
    pHeader->d2 = first->d2;
    pHeader->p2 = first->p2;
    pHeader->p3 = first->p3;
    pHeader->p4 = first->p4;
    pHeader->p5 = first->p5;
    pHeader->p6 = first->p6;
    pHeader->h2 = first->h2;
    pHeader->h1 = first->h1;
    pHeader->c1 = first->c1;
  }
  CIFSystemChart* host = m_pOwner->GetHost();
  CODE_INFO record;
  memset(&record, 0, sizeof record);
  int periodKind = 0, period = 0;
  unsigned int marketA = 0;
  int marketB = 0;
  if (pProperty) {
    LONG value = pHeader->request.period;
    if (CMarketTime::ConvertPeriodKind(pHeader->request.periodKind, value) < 0) return 0;
    pProperty->adjusted = pHeader->request.adjusted == 1 ? 1 : 0;
    pProperty->todayTickGap = pHeader->request.todayTickGap == 1 ? 1 : 0;
    if (pProperty->code == nullptr) return 0;
    if (!SameCode(strCode, pProperty->code->fullCode)) {
      if (host == nullptr || host->TivGetCodeInfo(strCode.Left(40), &record) == 0) return 0;
      memcpy(pProperty->code, &record, sizeof record);
    }
    record = *pProperty->code;
    periodKind = pProperty->periodKind;
    period = pProperty->period;
    marketA = pProperty->marketTimeA;
    marketB = pProperty->marketTimeB;
  } else {
    if (host == nullptr || host->TivGetCodeInfo(strCode.Left(40), &record) == 0) return 0;
    const _PROPERTY_DATA mainProperty = m_pOwner->GetMainPropertyData();
    marketA = mainProperty.marketTimeA;
    marketB = mainProperty.marketTimeB;
  }
  if (pMaster)
    *pMaster = MakePriceMaster(record.priceDecimals, pHeader->p1, pHeader->p2, pHeader->p3, pHeader->p4, pHeader->p5,
                               pHeader->p6);
  try {
    pBars->SetSize(nTotal);
  } catch (CMemoryException* e) {
    e->Delete();
    AfxThrowGeneralTivException(kTextOutOfMemory);
  } catch (std::bad_alloc&) {
    AfxThrowGeneralTivException(kTextOutOfMemory);
  }
  // Scales are 10^n as doubles, the reciprocal for a negative power, never 0.
  const double priceScale = PowerScale(record.priceDecimals);
  const double scale2 = PowerScale(pHeader->exponent2);
  const double scale3 = PowerScale(pHeader->exponent3);
  const bool complexZone = m_pOwner->GetComplexTimeZone() != 0;
  const LONG baseGmt = m_pOwner->GetBaseGMTTime();
  LONG cachedYear = 0, dstStart = 0, dstEnd = 0;

  double lowest = 2147483647.0, highest = -2147483648.0;
  int index = 0;
  DATA_OBJECT* previous = nullptr;
  LONGLONG previousStart = 0;
  bool haveMarket = false;
  LONGLONG market = 0;
  INT_PTR block = pPages->GetSize() - 1;
  try {
    for (; block >= 0; --block) {
      auto* page = static_cast<PAGE_BLOCK*>(pPages->GetAt(block));
      for (int i = 0; i < page->count && index < nTotal; ++i) {
        BAR_RECORD r = page->records[i];
        if (!ValidDate(r.date1) || !ValidTime(r.time1)) ThrowBadDateTime(r.date1, r.time1);
        if (!ValidDate(r.date2) || !ValidTime(r.time2)) ThrowBadDateTime(r.date2, r.time2);
        if (!ValidDate(static_cast<long>(r.tradingDate))) ThrowBadDateTime(static_cast<long>(r.tradingDate), 0);
        const LONGLONG unshiftedStart = legacykit::MergeDateTime(r.date1, static_cast<ULONG>(r.time1) * 10000u);
        // The record's own end: the time of the newest data it holds, before its period aligns it.
        const LONGLONG ownEnd = legacykit::MergeDateTime(r.date2, static_cast<ULONG>(r.time2) * 10000u);
        LONG shift = 0;
        if (complexZone) {
          shift = CMarketTime::GetDiffGMTTime(static_cast<LONG>(r.tradingDate), cachedYear, dstStart, dstEnd,
                                              &record) - baseGmt;
          if (shift != 0) {
            ULONG d = static_cast<ULONG>(r.date1), t = static_cast<ULONG>(r.time1) * 10000u;
            CMarketTime::ConvExchangeTime(shift, d, t, 1);
            r.date1 = static_cast<int32_t>(d);
            r.time1 = static_cast<int32_t>(t / 10000u);
            d = static_cast<ULONG>(r.date2);
            t = static_cast<ULONG>(r.time2) * 10000u;
            CMarketTime::ConvExchangeTime(shift, d, t, 1);
            r.date2 = static_cast<int32_t>(d);
            r.time2 = static_cast<int32_t>(t / 10000u);
          }
        }
        DATA_OBJECT& bar = pBars->ElementAt(index);
        memset(&bar, 0, sizeof bar);
        ConvertBarRecord(priceScale, scale2, scale3, r, bar);
        if (previous && previous->businessDate != bar.businessDate) nLastDayIndex = static_cast<int>(previous->owner);
        if (CMarketTime::ConvertBaseTime(&bar, periodKind, period, &record.marketTime, marketA, marketB, 0, shift) ==
                1 &&
            previous) {
          const LONGLONG t = complexZone ? unshiftedStart : bar.firstKey;
          if (!haveMarket) {
            market = CMarketTime::GetMarketTime(&record.marketTime, previousStart, marketA, marketB);
            haveMarket = true;
          }
          if (market < t) {
            previous->alignKey = market;
            if (shift != 0) {
              LONG d = 0;
              ULONG tm = 0;
              legacykit::SeparateDateTime(d, tm, market);
              ULONG ud = static_cast<ULONG>(d);
              CMarketTime::ConvExchangeTime(shift, ud, tm, 1);
              previous->alignKey = legacykit::MergeDateTime(static_cast<LONG>(ud), tm);
            }
            market = CMarketTime::GetMarketTime(&record.marketTime, t, marketA, marketB);
          } else {
            previous->alignKey = bar.firstKey;
          }
        }
        bar.owner = index;
        // Live records after the newest data extend its bar: the bar's period end (which may lie
        // ahead of the exchange's clock) would hold back every record of its interval.
        if (index == nTotal - 1) llLastTime = complexZone ? unshiftedStart : ownEnd;
        if (bar.close < lowest) lowest = bar.close;
        if (bar.close > highest) highest = bar.close;
        previous = &bar;
        previousStart = complexZone ? unshiftedStart : bar.firstKey;
        ++index;
      }
      delete[] page->records;
      delete page;
      pPages->SetAt(block, nullptr);
    }
  } catch (CTivException* e) {
    legacykit::ScreenMsgBox(5, 0, m_pOwner, MB_ICONERROR, e->GetErrorMessage());
    e->Delete();
    pBars->SetSize(0);
    for (INT_PTR i = 0; i <= block && i < pPages->GetSize(); ++i) {
      auto* page = static_cast<PAGE_BLOCK*>(pPages->GetAt(i));
      if (page == nullptr) continue;
      delete[] page->records;
      delete page;
    }
    pPages->RemoveAll();
    m_pOwner->QueryCloseWnd();
    return 0;
  }
  // No bar follows the newest one: its period closes at its end, which ConvertBaseTime bounded
  // by the session end, as the following bar's start or the session end closes the others.
  if (index > 0) {
    DATA_OBJECT& newest = pBars->ElementAt(index - 1);
    newest.alignKey = newest.secondKey;
  }
  if (index < nTotal) pBars->SetSize(index);
  pPages->RemoveAll();
  if (pProperty) m_pOwner->SetOtherChartPoint(m_pOwner->GetOtherChartPoint(record.priceDecimals, highest, lowest));
  dLowest = lowest;
  dHighest = highest;
  return 1;
}

int CSysTradeDataLoad::StoreReceivedBars(const CString& strCode, BAR_REPLY_HEADER* pReply, _BONG_DETAIL_DATA& bong,
                                         _PROPERTY_DATA* pProperty) {
  int ok = 0;
  const int total = bong.recordCount ? *bong.recordCount : 0;
  if (bong.dailyStatus && *bong.dailyStatus == 2) {
    pProperty->periodKind = 4;
    pProperty->period = 0;
    double lo = 0, hi = 0;
    LONGLONG last = 0;
    int lastDay = 0;
    ok = ConvertPages(strCode, pReply, nullptr, pProperty, bong.dailyBars, bong.pages, total, lo, hi, last, lastDay);
    if (ok) *bong.dailyStatus = 0;
  } else {
    double lo = 0, hi = 0;
    LONGLONG last = 0;
    int lastDay = 0;
    ok = ConvertPages(strCode, pReply, bong.priceMaster, pProperty, bong.bars, bong.pages, total, lo, hi, last,
                      lastDay);
    if (ok) {
      if (bong.lowest) *bong.lowest = lo;
      if (bong.highest) *bong.highest = hi;
      if (bong.lastTime) *bong.lastTime = last;
      if (bong.lastDayIndex) *bong.lastDayIndex = lastDay;
      if (bong.h2) *bong.h2 = pReply->h2;
      if (bong.c1) *bong.c1 = pReply->c1;
      if (bong.d1) *bong.d1 = pReply->d1;
      if (bong.d2) *bong.d2 = pReply->d2;
      if (bong.h1) *bong.h1 = pReply->h1;
    }
  }
  if (ok) {
    if (bong.reqStatus) *bong.reqStatus = 2;
    if (bong.recordCount) *bong.recordCount = 0;
  }
  return ok;
}

int CSysTradeDataLoad::ReceiveMainBars(BAR_REPLY_HEADER* pReply) {
  const CString mainCode = m_pOwner->GetMainFullCode();
  if (mainCode.IsEmpty() || !SameCode(mainCode, pReply->request.code)) return 0;
  const CString code = CodeText(pReply->request.code);
  _BONG_DETAIL_DATA bong = m_pOwner->GetMainBongData();
  _PROPERTY_DATA property = m_pOwner->GetMainPropertyData();
  if (bong.pages == nullptr || bong.bars == nullptr) return 0;
  try {
    if (AppendPage(bong.pages, pReply, bong.recordCount) == 0) {
      FreePages(bong.pages, 0);
      if (bong.recordCount) *bong.recordCount = 0;
      PostProgress(m_pOwner, 0, 99, false);
      return 0;
    }
    if (pReply->morePages != '0') {
      m_pOwner->SetReponseWaitMode();
      return 1;
    }
    const int ok = StoreReceivedBars(code, pReply, bong, &property);
    if (m_pOwner->CheckRcvBongData(ok) == 0) {
      m_pOwner->ResetChartDataRequestMemory();
      FreePages(bong.pages, 0);
      return 0;
    }
    if (ok == 0) {
      m_pOwner->SetReponseWaitMode();
      return 0;
    }
    const int kind = pReply->request.periodKind;
    if (bong.dailyStatus && (kind == 1 || kind == 2 || kind == 3 || kind == 7 || kind == 8 || kind == 9)) {
      const bool tickOfNine =
          property.code && property.code->marketTime.marketKind == '9' && kind == 1 && pReply->request.period == 1;
      if (!tickOfNine) *bong.dailyStatus = 1;
    }
    return ContinueAfterMain(code);
  } catch (CTivException* e) {
    e->Delete();
    m_pOwner->ResetChartDataRequestMemory();
    FreePages(bong.pages, 0);
    return 0;
  }
}

int CSysTradeDataLoad::ContinueAfterMain(const CString& strCode) {
  const int next = RequestNextData();
  if (next == 1) return 1;
  if (next == -1) return 0;
  if (m_pOwner->IsCheckBasicChartForm(strCode) == 0) {
    PostProgress(m_pOwner, 0, 0, false);
    return m_pOwner->MainStockApply() != 0 ? 1 : 0;
  }
  return 1;
}

int CSysTradeDataLoad::ReceiveRefBars(BAR_REPLY_HEADER* pReply) {
  const CString code = CodeText(pReply->request.code);
  CPtrArray* refs = m_pOwner->GetRefCodeInfoArray();
  if (refs == nullptr || refs->GetSize() == 0) return 0;
  LONG value = pReply->request.period;
  const int kind = CMarketTime::ConvertPeriodKind(pReply->request.periodKind, value);
  void* match = nullptr;
  for (INT_PTR i = 0; i < refs->GetSize() && match == nullptr; ++i) {
    void* ref = refs->GetAt(i);
    const CString refCode = m_pOwner->GetRefFullCode(ref);
    if (refCode.IsEmpty() || m_pOwner->GetRefReqStatus(ref) != 1 || !SameCode(refCode, pReply->request.code))
      continue;
    const _PROPERTY_DATA p = m_pOwner->GetRefPropertyData(ref);
    _BONG_DETAIL_DATA b = m_pOwner->GetRefBongData(ref);
    // A daily companion answer carries the daily kind whatever the reference's own kind.
    const bool companion = b.dailyStatus && *b.dailyStatus == 2;
    const int wantKind = companion ? 4 : p.periodKind;
    if (wantKind != kind) continue;
    if (!companion && (kind == 0 || kind == 1 || kind == 5 || kind == 6 || kind == 7 || kind == 8) &&
        p.period != value)
      continue;
    match = ref;
  }
  auto fail = [&] {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    PostProgress(m_pOwner, 0, 99, false);
  };
  if (match == nullptr) {
    fail();
    m_pOwner->RcvDataError(0);
    return 0;
  }
  _BONG_DETAIL_DATA bong = m_pOwner->GetRefBongData(match);
  if (bong.pages == nullptr || bong.bars == nullptr) return 0;
  try {
    if (AppendPage(bong.pages, pReply, bong.recordCount) == 0) {
      FreePages(bong.pages, 0);
      if (bong.recordCount) *bong.recordCount = 0;
      fail();
      return 0;
    }
    if (pReply->morePages != '0') {
      m_pOwner->SetReponseWaitMode();
      return 1;
    }
    _PROPERTY_DATA property = m_pOwner->GetRefPropertyData(match);
    if (StoreReceivedBars(code, pReply, bong, &property) == 0) return 0;
    ContinueAfterRefs();
    return 1;
  } catch (CException* e) {
    e->Delete();
    fail();
    m_pOwner->ResetChartDataRequestMemory();
    return 0;
  }
}

int CSysTradeDataLoad::ContinueAfterRefs() {
  const int next = RequestNextData();
  if (next != 0) return next;
  CPtrArray* refs = m_pOwner->GetRefCodeInfoArray();
  if (refs) {
    for (INT_PTR i = 0; i < refs->GetSize(); ++i)
      if (m_pOwner->GetRefReqStatus(refs->GetAt(i)) == 2) m_pOwner->ReferenceStock(refs->GetAt(i));
  }
  ReleaseUnloadedRefs();
  if (m_pOwner->GetMainReqStatus() == 2) {
    PostProgress(m_pOwner, 0, 0, false);
    m_pOwner->MainStockApply();
  } else {
    m_pOwner->SetRefChartData(refs && refs->GetSize() > 0 ? refs->GetAt(refs->GetSize() - 1) : nullptr);
  }
  return 0;
}

int CSysTradeDataLoad::ReleaseUnloadedRefs() {
  CString list;
  CPtrArray* refs = m_pOwner->GetRefCodeInfoArray();
  if (refs == nullptr) return 1;
  for (INT_PTR i = 0; i < refs->GetSize(); ++i) {
    void* ref = refs->GetAt(i);
    const int status = m_pOwner->GetRefReqStatus(ref);
    if (status == 2) continue;
    if (status == 4 || status == 5) {
      m_pOwner->IsRemoveBasicChart(ref);
      continue;
    }
    const CString code = m_pOwner->GetRefFullCode(ref);
    if (m_pOwner->GetRefCodeThreadInfo(code) != nullptr && m_pOwner->GetRefFullCodeKind(ref) != 1) list += code;
    m_pOwner->IsRemoveBasicChart(ref);
    m_pOwner->RemoveRefCodeInThread2(code, -1);
  }
  if (!list.IsEmpty()) m_pOwner->SetCodeForAutoUpdate("", -1, list);
  return 1;
}

int CSysTradeDataLoad::ReceivePriceMaster(const PRICE_MASTER_REPLY* pReply) {
  int found = 0;
  CObList* stocks = m_pOwner->GetStockList();
  for (POSITION pos = stocks->GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStockBase*>(stocks->GetNext(pos));
    if (!SameCode(stock->GetFullCode(), pReply->code)) continue;
    found = 1;
    if (CODE_INFO* code = stock->GetChartCodeTable())
      stock->SetPriceMaster(MakePriceMaster(code->priceDecimals, pReply->r1, pReply->r2, pReply->r3, pReply->r4, 0, 0));
  }
  return found;
}
