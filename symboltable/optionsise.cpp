// The option quote cache: series and months of the symbol master, one record per option
// of a requested month filled from the greeks service's pushes, lookups by month, offset
// from the money, strike and code, and the option product file.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "basekit/basekit.h"
#include "basekit/rtstart.h"
#include "symboltable/symboltable.h"

namespace {

constexpr UINT kTimerId = 1234;
constexpr int kGreeksMaskAll = 0x301;  // quotes, order book and greeks

#pragma pack(push, 1)
// The 2041 request and its 45-byte entries, as the greeks service reads them.
struct GREEKS_REQUEST {
  int nMode;
  int nCount;
  char szUnderlying[31];
  char szSeries[31];
  void* pEntries;
};
// Both requests send this entry: ReqGrixUpdate with a blank cKind and kGreeksMaskAll, ReqAutoData
// with the code's own instrument kind and flags 3.
struct GREEKS_REQ_ENTRY {
  char szCode[31];
  char szExchange[9];
  char cKind;
  int nFlags;
};
struct PRICE_REQUEST {
  int nLead1;
  int nLead2;
  char cLead;
  int nMode;
  int nCount;
  void* pEntries;
};
#pragma pack(pop)
// The sizes hold only with one-byte packing: 31+9+1+4 = 45 for an entry, 4+4+31+31 = 70 and
// 4+4+1+4+4 = 17 before the two pointers. Padding before an int or a pointer would move what the
// service reads.
static_assert(sizeof(GREEKS_REQ_ENTRY) == 45);
static_assert(offsetof(GREEKS_REQUEST, pEntries) == 70);
static_assert(offsetof(PRICE_REQUEST, pEntries) == 17);

double NaN() { return std::numeric_limits<double>::quiet_NaN(); }

// Length of a fixed-width field that may have no terminator: a 31-byte code that fills its field
// gives 31, not a read past its end.
size_t FieldLen(const char* p, size_t n) {
  size_t i = 0;
  while (i < n && p[i] != '\0') ++i;
  return i;
}

// The target is zeroed first, so a shorter text leaves no stale bytes behind it. A text that fills
// the target is stored without a terminator, so such fields must be read with their size.
void CopyField(char* dst, size_t dstSize, const char* src, size_t srcSize) {
  std::memset(dst, 0, dstSize);
  std::memcpy(dst, src, std::min(dstSize, FieldLen(src, srcSize)));
}

// The month text of an option: the last four characters of szMonth, trailing blanks cut.
CString MonthOf(const CODE_TABLE* p) {
  CString m = FieldText(p->szMonth, sizeof p->szMonth, FieldTrim::TrailingSpaces);
  // "202503" becomes "2503"; a text of four characters or fewer is kept whole. This short form is
  // the key of months throughout, and CreateOptGoodsTbl puts "20" back in front of it.
  return m.GetLength() > 4 ? m.Right(4) : m;
}

// CompareStringA answers 1, 2 or 3 for less, equal and greater, so taking off 2 gives the usual
// negative, zero, positive result. Every ordered search over series and the month sort go through
// here, so they agree on one order.
int CompareText(const CString& a, const CString& b) {
  return ::CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, a, a.GetLength(), b,
                          b.GetLength()) -
         2;
}

// Only the first nine characters identify a series in InsertOptCodeInfo: two codes that differ
// later than that share one entry.
CString SeriesKey(const CODE_TABLE* p) {
  CString code = FieldText(p->szCode, sizeof p->szCode, FieldTrim::TrailingSpaces);
  return code.Left(9);
}

// Reads the time digits as one number so that stamps compare by size: "091500" becomes 91500.
int64_t TimeField(const char* p) { return static_cast<int64_t>(symboltable::FieldNumber(p, 10)); }
int IntField(const char* p, int n) { return static_cast<int>(symboltable::FieldNumber(p, n)); }
double PriceField(const char* p) { return symboltable::FieldNumber(p, 16); }

// The main frame's CD interest answer as a rate (fraction), as the greeks service reads it:
// divided by 1000, then by 100000.
double RateOf(int nCDInterest) { return nCDInterest / 1000.0 / 100000.0; }

// Kind '6' marks an option record and type '1' a call. Unlike IsCall, this also rejects records
// that are not options.
bool IsCallRecord(const CODE_TABLE* p) { return p->cInstKind == '6' && p->cOptionType == '1'; }

}  // namespace

namespace symboltable {

// Turns a fixed-width text field into a number. A null, blank, non-numeric or infinite field gives
// 0, so callers can't tell a missing value from a real zero. Text after the number is ignored:
// "12.50 " gives 12.5.
double FieldNumber(const char* pField, int nSize) {
  if (!pField || nSize <= 0) return 0;
  char text[64];
  // strtod needs a terminator that the field may lack, hence the local copy, cut at 63 characters.
  const size_t n = std::min<size_t>(FieldLen(pField, static_cast<size_t>(nSize)), sizeof text - 1);
  std::memcpy(text, pField, n);
  text[n] = '\0';
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || !std::isfinite(v)) return 0;
  return v;
}

}  // namespace symboltable

// ---- Life ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(COptionSiseWnd, CWnd)

BEGIN_MESSAGE_MAP(COptionSiseWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_MESSAGE(WM_TIV_GREEKS_UPDATE_NOTIFY, &COptionSiseWnd::OnRcvGrixUpdateData)
  ON_MESSAGE(WM_TIV_STOP_SERVICE, &COptionSiseWnd::OnStopThread)
END_MESSAGE_MAP()

COptionSiseWnd::COptionSiseWnd() : m_dSeriesVol(NaN()), m_dNaN(NaN()) {}

// Repeats the work of OnDestroy for an object whose window never got that message. After OnDestroy
// it finds empty arrays and null receivers and does nothing more.
COptionSiseWnd::~COptionSiseWnd() {
  m_arNotifyWnd.RemoveAll();
  // The data goes before the receivers: RemoveAllData withdraws the registrations through
  // m_pGreeksRcv, and ReqGrixUpdate returns 0 at once when that pointer is null.
  RemoveAllData(1);
  DestroyAutoThread();
}

// Stores the pointers only. m_pTargetWnd must be set before months are requested, because both
// registration methods do nothing without it, and before SetInitOptionData, which asks it for the
// CD interest.
void COptionSiseWnd::SetDataInfo(CWnd* pFirst, CWnd* pTarget) {
  m_pFirstWnd = pFirst;
  m_pTargetWnd = pTarget;
}

int COptionSiseWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_dNaN = NaN();
  errno = 0;
  // The receivers start only after the base class has succeeded; the early return of -1 leaves
  // none running.
  CreateAutoThread();
  m_nTimerCount = 0;
  return 0;
}

void COptionSiseWnd::OnDestroy() {
  m_arNotifyWnd.RemoveAll();
  RemoveAllData(1);
  DestroyAutoThread();
  CWnd::OnDestroy();
}

void COptionSiseWnd::OnTimer(UINT_PTR nIDEvent) {
  // The counter runs from 0 to 26: the tick that would make it 27 sets it back to 0.
  if (nIDEvent == kTimerId && ++m_nTimerCount > 26) m_nTimerCount = 0;
  CWnd::OnTimer(nIDEvent);
}

// Tears down as OnDestroy does but leaves the window alive. Lookups by series find nothing
// afterwards until SetOptionSiseData loads the series again, and no pushes come in until
// CreateAutoThread runs.
LRESULT COptionSiseWnd::OnStopThread(WPARAM, LPARAM) {
  m_arNotifyWnd.RemoveAll();
  RemoveAllData(1);
  DestroyAutoThread();
  return 0;
}

void COptionSiseWnd::CreateAutoThread() {
  // Stops any receivers from an earlier call, so the pointers below never overwrite running ones.
  DestroyAutoThread();
  // Either receiver may fail to come up; its member then stays null, which the registration
  // methods and the push handler check.
  if (auto* g = basekit::CreateGreeksReceiver(this)) {
    // The settings are made before ResumeThread, so the thread starts its work with them in place.
    g->SetScreenID(0);
    g->SetSuspendMode(1);
    g->ResumeThread();
    m_pGreeksRcv = g;
  }
  if (auto* p = basekit::CreateQuoteReceiver(this, WM_TIV_OPTION_PRICE_NOTIFY)) {
    p->ResumeThread();
    m_pPriceRcv = p;
  }
}

// The receivers' stop order removes their registrations first, so the greeks service
// holds no pointer to them afterwards.
void COptionSiseWnd::DestroyAutoThread() {
  if (m_pGreeksRcv) {
    CGreeksUpdateRcvThread* g = m_pGreeksRcv;
    // The member is cleared before StopThread, so a push notice handled while the receiver stops
    // ends at the null check in OnRcvGrixUpdateData.
    m_pGreeksRcv = nullptr;
    g->StopThread();
  }
  if (m_pPriceRcv) {
    CCurPriceUpdateRcvThread* p = m_pPriceRcv;
    m_pPriceRcv = nullptr;
    p->StopThread();
  }
}

// Null before CreateAutoThread and after DestroyAutoThread, so callers must check it and not keep
// it.
CIFAutoCommRcv* COptionSiseWnd::GetGreeksReceiver() { return m_pGreeksRcv; }

// Takes only nValue and dValue from the caller. Mode 2 and period selector 1 are forced, and
// written back into the caller's structure too. A mode other than 0 is what lets GetOptionRealData
// give values and RemoveAllData withdraw registrations.
int COptionSiseWnd::SetOptionSetting(OP_MAIN_SETTING* pSetting, int) {
  if (!pSetting) return 0;
  pSetting->nMode = 2;
  pSetting->nPeriodSelector = 1;
  m_settings.nMode = 2;
  m_settings.nValue = pSetting->nValue;
  m_settings.nPeriodSelector = 1;
  m_settings.dValue = pSetting->dValue;
  const int s = m_settings.nPeriodSelector;
  // Selectors 0, 1 and 2 mean 30, 60 and 90 days, and from 3 on the steps are 90 days: 3 gives
  // 180, 4 gives 270. With the selector fixed at 1 above, the result is 60.
  m_settings.nPeriodDays = s < 3 ? 30 * (s + 1) : 90 * (s - 1);
  return 1;
}

// Also empties the list of notified windows, through RemoveAllData, so windows have to call
// SetOptionRcvWnd after this and not before.
int COptionSiseWnd::SetOptionSiseData() {
  SetInitOptionData();
  return 1;
}

// Drops months, records and notified windows but keeps the series entries. Until SetOptionSiseData
// runs again, months are unknown and lookups by month fail.
int COptionSiseWnd::ResetOptionSiseData() {
  RemoveAllData(0);
  return 1;
}

// Keeps each handle at most once: registering a known window changes nothing, and neither does
// removing an unknown one.
void COptionSiseWnd::SetOptionRcvWnd(HWND hWnd, int bRegister) {
  if (!hWnd) return;
  for (INT_PTR i = 0; i < m_arNotifyWnd.GetSize(); ++i) {
    if (m_arNotifyWnd[i] == hWnd) {
      if (!bRegister) m_arNotifyWnd.RemoveAt(i);
      return;
    }
  }
  if (bRegister) m_arNotifyWnd.Add(hWnd);
}

double COptionSiseWnd::GetOptionRiskFreeRate() {
  // NaN stands for "no series loaded yet". An interest answer of 3500 gives 3500 / 1000 / 100000 =
  // 0.000035.
  return m_arSeries.IsEmpty() ? m_dNaN : RateOf(m_nCDInterest);
}

// One value for all series: ApplyGreeks overwrites it with each record it accepts, whichever
// option that is for. It is NaN until the first one.
double COptionSiseWnd::GetOptionVolatility() { return m_arSeries.IsEmpty() ? m_dNaN : m_dSeriesVol; }

// ---- Series and months --------------------------------------------------------------------

OPTION_CODE_INFO* COptionSiseWnd::InsertOptCodeInfo(CODE_TABLE* pSeriesCode) {
  if (!pSeriesCode) return nullptr;
  const CString key = SeriesKey(pSeriesCode);
  // Half-open search: lo ends on the first entry not less than the key, which is where a new one
  // belongs. With A and C stored, B compares with C (hi = 1), then with A (lo = 1), and goes in at
  // 1. GetOptCodeInfo relies on this order.
  INT_PTR lo = 0, hi = m_arSeries.GetSize();
  while (lo < hi) {
    const INT_PTR mid = (lo + hi) / 2;
    auto* info = static_cast<OPTION_CODE_INFO*>(m_arSeries[mid]);
    const int c = CompareText(SeriesKey(info->pSeriesCode), key);
    // Entries that RemoveAllData(0) kept are found here and used again, so a reload makes no
    // second entry for a series.
    if (c == 0) return info;
    if (c < 0) lo = mid + 1; else hi = mid;
  }
  auto* info = new OPTION_CODE_INFO;
  // The series record is borrowed from the code table; only the OPTION_CODE_INFO itself is owned
  // here, and RemoveAllData deletes it when bFree is set.
  info->pSeriesCode = pSeriesCode;
  m_arSeries.InsertAt(lo, info);
  return info;
}

// Finds the series of an option by its szOptUnderlying, not by its own code. The binary search
// needs m_arSeries in the order InsertOptCodeInfo keeps.
OPTION_CODE_INFO* COptionSiseWnd::GetOptCodeInfo(CODE_TABLE* pCode) {
  if (!pCode) return nullptr;
  const CString series = FieldText(pCode->szOptUnderlying, sizeof pCode->szOptUnderlying, FieldTrim::TrailingSpaces);
  INT_PTR lo = 0, hi = m_arSeries.GetSize() - 1;
  while (lo <= hi) {
    const INT_PTR mid = (lo + hi) / 2;
    auto* info = static_cast<OPTION_CODE_INFO*>(m_arSeries[mid]);
    const int c = CompareText(FieldText(info->pSeriesCode->szCode, 31, FieldTrim::TrailingSpaces), series);
    if (c == 0) return info;
    if (c < 0) lo = mid + 1; else hi = mid - 1;
  }
  return nullptr;
}

// Accepts the code of the series or of one month's underlying, on the given exchange, so it has to
// scan instead of searching by key. The first match in series order wins.
OPTION_CODE_INFO* COptionSiseWnd::GetOptCodeInfo(CString strCode, CString strExchange) {
  strCode.TrimRight(' ');
  strExchange.TrimRight(' ');
  for (INT_PTR i = 0; i < m_arSeries.GetSize(); ++i) {
    auto* info = static_cast<OPTION_CODE_INFO*>(m_arSeries[i]);
    const CODE_TABLE* s = info->pSeriesCode;
    if (FieldText(s->szExchangeId, sizeof s->szExchangeId, FieldTrim::TrailingSpaces) != strExchange) continue;
    if (FieldText(s->szCode, sizeof s->szCode, FieldTrim::TrailingSpaces) == strCode) return info;
    for (INT_PTR m = 0; m < info->arUnderlying.GetSize(); ++m) {
      auto* u = static_cast<const CODE_TABLE*>(info->arUnderlying[m]);
      // The slot is null until AddOptMonthInfo fills it, so an underlying's code finds its series
      // only once that month has been requested.
      if (u && FieldText(u->szCode, sizeof u->szCode, FieldTrim::TrailingSpaces) == strCode) return info;
    }
  }
  return nullptr;
}

// Returns the month's slot, which indexes the per-month arrays, and not its position in pMonths;
// the two differ because the list is sorted and slots are not. Returns -1 when the month is
// unknown.
int COptionSiseWnd::GetMonthIdx(CPtrArray* pMonths, CString strMonth) {
  OPTION_MONTH_INFO* m = GetMonthIdxData(pMonths, strMonth);
  return m ? m->nSlot : -1;
}

OPTION_MONTH_INFO* COptionSiseWnd::GetMonthIdxData(CPtrArray* pMonths, CString strMonth) {
  if (!pMonths) return nullptr;
  for (INT_PTR i = 0; i < pMonths->GetSize(); ++i) {
    auto* m = static_cast<OPTION_MONTH_INFO*>(pMonths->GetAt(i));
    if (m->strMonth == strMonth) return m;
  }
  return nullptr;
}

int COptionSiseWnd::GetMonthIdxByOptCode(OPTION_CODE_INFO* pInfo, CODE_TABLE* pOption) {
  if (!pInfo || !pOption) return -1;
  return GetMonthIdx(&pInfo->arMonths, MonthOf(pOption));
}

// Sizes the per-month arrays by nMonthCount, so all months must have been counted first. A
// non-null pCalls afterwards marks the series as ready, which the lookups test before using a
// slot.
void COptionSiseWnd::AllocMonths(OPTION_CODE_INFO* p) {
  const int n = p->nMonthCount;
  p->pCalls = new CPtrArray[n > 0 ? n : 1];
  p->pPuts = new CPtrArray[n > 0 ? n : 1];
  p->pCallData = new CPtrArray[n > 0 ? n : 1];
  p->pPutData = new CPtrArray[n > 0 ? n : 1];
  p->pRegistered = new CPtrArray[n > 0 ? n : 1];
  p->arAtmIndex.SetSize(n);
  p->arReceived.SetSize(n);
  p->arUnderlying.SetSize(n);
  for (int i = 0; i < n; ++i) {
    p->arAtmIndex[i] = 0;
    p->arReceived[i] = 0;
    p->arUnderlying[i] = nullptr;
  }
}

// Frees the arrays but not the records in them, so RemoveAllData deletes those first. The pointers
// end up null, which makes the series count as not allocated and a second call harmless.
void COptionSiseWnd::FreeMonths(OPTION_CODE_INFO* p) {
  delete[] p->pCalls;
  delete[] p->pPuts;
  delete[] p->pCallData;
  delete[] p->pPutData;
  delete[] p->pRegistered;
  p->pCalls = p->pPuts = p->pCallData = p->pPutData = p->pRegistered = nullptr;
}

void COptionSiseWnd::SetInitOptionData() {
  // This also clears m_bInit, so the months below are read afresh on every call.
  RemoveAllData(0);
  if (!m_bInit) {
    CPtrArray* reps = CCodeTableMan::GetoptUnderlyingArray();
    for (INT_PTR r = 0; reps && r < reps->GetSize(); ++r) {
      auto* rep = static_cast<CODE_TABLE*>(reps->GetAt(r));
      const CString seriesCode = FieldText(rep->szOptUnderlying, sizeof rep->szOptUnderlying, FieldTrim::TrailingSpaces);
      CODE_TABLE* series = CCodeTableMan::GetCodeRecord(seriesCode);
      // A series missing from the code table gives a null info, and the check below skips it
      // before series is used.
      OPTION_CODE_INFO* info = InsertOptCodeInfo(series);
      if (!info || info->pCalls) continue;
      CPtrArray* options = CCodeTableMan::GetOptCodeArrayByUnderlying(
          FieldText(series->szCode, 31, FieldTrim::TrailingSpaces), FieldText(series->szExchangeId, 9, FieldTrim::TrailingSpaces));
      CString previous;
      for (INT_PTR i = 0; options && i < options->GetSize(); ++i) {
        auto* o = static_cast<CODE_TABLE*>(options->GetAt(i));
        // Months are gathered from calls alone, so a month listed only with puts gets no slot.
        if (!IsCallRecord(o)) continue;
        const CString month = MonthOf(o);
        // A cheap skip for runs of options of one month; GetMonthIdxData below catches a month
        // that turns up again after another one.
        if (month == previous) continue;
        previous = month;
        if (GetMonthIdxData(&info->arMonths, month)) continue;
        // State 0 means not yet requested. The slot is the order of discovery while the list is
        // sorted by text: "2506" met before "2503" gets slot 0 and "2503" slot 1, yet "2503"
        // stands first in arMonths. Slots stay fixed as later months are inserted.
        auto* m = new OPTION_MONTH_INFO{0, month, info->nMonthCount};
        INT_PTR at = 0;
        while (at < info->arMonths.GetSize() &&
               CompareText(static_cast<OPTION_MONTH_INFO*>(info->arMonths[at])->strMonth, month) < 0)
          ++at;
        info->arMonths.InsertAt(at, m);
        ++info->nMonthCount;
      }
    }
  }
  // A separate pass, since the arrays can be sized only when each series knows its final month
  // count. Kept series that gained no months are allocated here too.
  for (INT_PTR s = 0; s < m_arSeries.GetSize(); ++s) {
    auto* info = static_cast<OPTION_CODE_INFO*>(m_arSeries[s]);
    if (!info->pCalls) AllocMonths(info);
  }
  // SendMessage waits for the main frame's answer. Without a live target window the earlier
  // interest value stays.
  if (m_pTargetWnd && ::IsWindow(m_pTargetWnd->GetSafeHwnd()))
    m_nCDInterest = static_cast<int>(m_pTargetWnd->SendMessage(WM_TIV_GET_CD_INTEREST));
  m_bInit = 1;
}

// Empties all series. With bFree the entries themselves are deleted too; without it they stay with
// their keys for the next load. The notified windows are dropped in both cases.
void COptionSiseWnd::RemoveAllData(int bFree) {
  for (INT_PTR s = 0; s < m_arSeries.GetSize(); ++s) {
    auto* info = static_cast<OPTION_CODE_INFO*>(m_arSeries[s]);
    if (info->pCalls) {
      for (int m = 0; m < info->nMonthCount; ++m) {
        // Withdrawn while the list still holds its codes, because ReqGrixUpdate builds the request
        // from them.
        if (m_settings.nMode != 0 && info->pRegistered[m].GetSize() > 0) ReqGrixUpdate(&info->pRegistered[m], 0);
        for (CPtrArray* list : {&info->pCallData[m], &info->pPutData[m]}) {
          // Only the two data lists own their elements. pCalls, pPuts and pRegistered hold records
          // of the code table, so those lists are just emptied.
          for (INT_PTR i = 0; i < list->GetSize(); ++i) delete static_cast<OPTION_SISE_DATA*>(list->GetAt(i));
          list->RemoveAll();
        }
        info->pCalls[m].RemoveAll();
        info->pPuts[m].RemoveAll();
        info->pRegistered[m].RemoveAll();
      }
    }
    info->strMonth1.Empty();
    info->strMonth2.Empty();
    info->arAtmIndex.RemoveAll();
    info->arReceived.RemoveAll();
    info->arUnderlying.RemoveAll();
    info->bUpdating = 0;
    // Set to 0 only after the loop above, which needs the count to reach every slot.
    info->nMonthCount = 0;
    for (INT_PTR i = 0; i < info->arMonths.GetSize(); ++i) delete static_cast<OPTION_MONTH_INFO*>(info->arMonths[i]);
    info->arMonths.RemoveAll();
    // The per-month arrays follow the month count, which is now 0.
    FreeMonths(info);
    if (bFree) delete info;
  }
  if (bFree) {
    m_arSeries.RemoveAll();
    m_bInit = 0;
  } else {
    // Kept, empty, with their keys: the months are read again.
    m_bInit = 0;
  }
  m_arNotifyWnd.RemoveAll();
}

// Collects the month's calls and puts in the order of the code table. It appends, so it must run
// once per load of a month; GetRcvStatus ensures that by calling it only in state 0.
void COptionSiseWnd::AddOptMonthInfo(OPTION_CODE_INFO* p, OPTION_MONTH_INFO* pMonth) {
  const int slot = pMonth->nSlot;
  CPtrArray* options = CCodeTableMan::GetOptCodeArrayByUnderlying(
      FieldText(p->pSeriesCode->szCode, 31, FieldTrim::TrailingSpaces), FieldText(p->pSeriesCode->szExchangeId, 9, FieldTrim::TrailingSpaces));
  for (INT_PTR i = 0; options && i < options->GetSize(); ++i) {
    auto* o = static_cast<CODE_TABLE*>(options->GetAt(i));
    if (o->cInstKind != '6' || MonthOf(o) != pMonth->strMonth) continue;
    if (o->cOptionType == '1') p->pCalls[slot].Add(o);
    else if (o->cOptionType == '2') p->pPuts[slot].Add(o);
    else continue;
    // The first option whose underlying is found in the code table sets it for the month; while
    // the lookup gives null, the next option tries again.
    if (!p->arUnderlying[slot])
      p->arUnderlying[slot] = CCodeTableMan::GetCodeRecord(FieldText(o->szUnderlyingCode, 31, FieldTrim::TrailingSpaces));
  }
  // An empty month counts as received at once. CheckRcvStatus runs only after a push for an
  // option, so nothing else would ever set the flag.
  if (p->pCalls[slot].IsEmpty() && p->pPuts[slot].IsEmpty()) p->arReceived[slot] = 1;
}

void COptionSiseWnd::SetOptCodeUpadte(OPTION_CODE_INFO* p, OPTION_MONTH_INFO* pMonth) {
  const int slot = pMonth->nSlot;
  p->bUpdating = 1;
  CPtrArray& reg = p->pRegistered[slot];
  // Makes one record per code in the same order, so index i means the same option in the code list
  // and the data list. The at-the-money index is found in pCalls and then used on the data lists,
  // which needs this match.
  auto make = [&](CPtrArray& codes, CPtrArray& data) {
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
      auto* o = static_cast<CODE_TABLE*>(codes[i]);
      // The empty braces zero the record, so it starts with no part received, no stamps and not
      // announced.
      auto* d = new OPTION_SISE_DATA{};
      d->pCodeTable = o;
      d->dStrike = o->dStrikePrice;
      data.Add(d);
      bool held = false;
      // Each code goes into the request once, even if it is already in the list.
      for (INT_PTR k = 0; k < reg.GetSize() && !held; ++k) held = reg[k] == o;
      if (!held) reg.Add(o);
    }
  };
  make(p->pCalls[slot], p->pCallData[slot]);
  make(p->pPuts[slot], p->pPutData[slot]);
  // Sent after the records exist, because FindRecord drops a push whose option has no record.
  if (reg.GetSize() > 0) ReqGrixUpdate(&reg, 1);
  pMonth->nState = 1;
}

// Meant to be asked repeatedly: the first call for a month requests it and returns 0, later ones
// return 1 once all its data is in. An unknown series gives 0, but an unknown month gives 1, as
// there is nothing to wait for.
int COptionSiseWnd::GetRcvStatus(CODE_TABLE* pOption, CString strMonth) {
  OPTION_CODE_INFO* info = GetOptCodeInfo(pOption);
  if (!info) return 0;
  OPTION_MONTH_INFO* month = GetMonthIdxData(&info->arMonths, strMonth);
  if (!month || !info->pCalls) return 1;
  if (month->nState == 0) {
    AddOptMonthInfo(info, month);
    SetOptCodeUpadte(info, month);
    return 0;
  }
  return info->arReceived[month->nSlot] ? 1 : 0;
}

// A month is complete when every call and put has its quote, order book and greeks: with 40
// options, one without greeks keeps it at 0. Once set, the flag holds until RemoveAllData, so
// later pushes skip the scan.
int COptionSiseWnd::CheckRcvStatus(OPTION_CODE_INFO* p, int nSlot) {
  // The slot can have gone out of range: a window notified just before may have emptied the
  // series, which sets the count to 0.
  if (nSlot < 0 || nSlot >= p->nMonthCount) return 0;
  if (p->arReceived[nSlot]) return 1;
  for (CPtrArray* list : {&p->pCallData[nSlot], &p->pPutData[nSlot]}) {
    for (INT_PTR i = 0; i < list->GetSize(); ++i) {
      auto* d = static_cast<OPTION_SISE_DATA*>(list->GetAt(i));
      if (!d->bQuote || !d->bBook || !d->bGreeks) return 0;
    }
  }
  p->arReceived[nSlot] = 1;
  for (INT_PTR i = 0; i < p->arMonths.GetSize(); ++i) {
    auto* m = static_cast<OPTION_MONTH_INFO*>(p->arMonths[i]);
    // Matched by slot, since the list is sorted by month text and position says nothing about the
    // slot.
    if (m->nSlot == nSlot) m->nState = 3;
  }
  return 1;
}

// ---- Registrations ------------------------------------------------------------------------

int COptionSiseWnd::ReqGrixUpdate(CPtrArray* pCodes, int bRegister) {
  // Returns 0 without sending when there are no codes, no receiver or no target window, so a
  // caller need not check these first.
  if (!pCodes || pCodes->IsEmpty() || !m_pGreeksRcv || !m_pTargetWnd) return 0;
  const INT_PTR n = pCodes->GetSize();
  auto* entries = new (std::nothrow) GREEKS_REQ_ENTRY[static_cast<size_t>(n)];
  if (!entries) return 0;
  GREEKS_REQUEST req{};
  req.nMode = bRegister ? 1 : 0;
  req.nCount = static_cast<int>(n);
  for (INT_PTR i = 0; i < n; ++i) {
    auto* o = static_cast<const CODE_TABLE*>(pCodes->GetAt(i));
    GREEKS_REQ_ENTRY& e = entries[i];
    std::memset(&e, 0, sizeof e);
    CopyField(e.szCode, sizeof e.szCode, o->szCode, sizeof o->szCode);
    CopyField(e.szExchange, sizeof e.szExchange, o->szExchangeId, sizeof o->szExchangeId);
    e.cKind = ' ';
    e.nFlags = kGreeksMaskAll;
    // The request header has room for one underlying and one series, taken from the last code. All
    // codes of a call must therefore share them, as those of one month's pRegistered list are
    // meant to.
    if (i == n - 1) {
      CopyField(req.szUnderlying, sizeof req.szUnderlying, o->szUnderlyingCode, sizeof o->szUnderlyingCode);
      CopyField(req.szSeries, sizeof req.szSeries, o->szOptUnderlying, sizeof o->szOptUnderlying);
    }
  }
  req.pEntries = entries;
  const LRESULT r = m_pGreeksRcv->SendRegistration(m_pTargetWnd->GetSafeHwnd(), WM_TIV_REQUEST_GREEKS, &req);
  // The request carries a pointer to the entries, not a copy, so they have to live until
  // SendRegistration returns, and no longer than that.
  delete[] entries;
  m_pGreeksRcv->SetSuspendMode(bRegister ? 1 : 0);
  if (bRegister) m_bBusy = 0;
  else m_pGreeksRcv->CleanUp();
  return static_cast<int>(r);
}

// The counterpart of ReqGrixUpdate for the price receiver. It has no header for underlying or
// series, so codes of different kinds can go in one call.
int COptionSiseWnd::ReqAutoData(CPtrArray* pCodes, int bRegister) {
  if (!pCodes || pCodes->IsEmpty() || !m_pPriceRcv || !m_pTargetWnd) return 0;
  // Counts attempts, not successes: it goes up before the entries are allocated or anything is
  // sent, and for withdrawals as well.
  ++m_nRegCount;
  const INT_PTR n = pCodes->GetSize();
  auto* entries = new (std::nothrow) GREEKS_REQ_ENTRY[static_cast<size_t>(n)];
  if (!entries) return 0;
  for (INT_PTR i = 0; i < n; ++i) {
    auto* o = static_cast<const CODE_TABLE*>(pCodes->GetAt(i));
    std::memset(&entries[i], 0, sizeof entries[i]);
    CopyField(entries[i].szCode, 31, o->szCode, sizeof o->szCode);
    CopyField(entries[i].szExchange, 9, o->szExchangeId, sizeof o->szExchangeId);
    entries[i].cKind = o->cInstKind;
    entries[i].nFlags = 3;
  }
  PRICE_REQUEST req{1, 0, 'N', bRegister ? 1 : 0, static_cast<int>(n), entries};
  const LRESULT r = m_pPriceRcv->SendRegistration(m_pTargetWnd->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME, &req);
  delete[] entries;
  m_pPriceRcv->SetSuspendMode(bRegister ? 1 : 0);
  return static_cast<int>(r);
}

// ---- Pushes -------------------------------------------------------------------------------

LRESULT COptionSiseWnd::OnRcvGrixUpdateData(WPARAM, LPARAM) {
  ::ReplyMessage(1);
  // The windows notified from ProcessPushes run inside this call and may let further messages
  // through. A nested notice returns here without taking anything from the receiver, so two passes
  // never work on the records at once.
  if (m_bBusy || !m_pGreeksRcv) return 1;
  m_bBusy = 1;
  CPtrArray nodes;
  m_pGreeksRcv->GetAutoUpdateRcvBuffer(&nodes);
  ProcessPushes(nodes);
  // Frees the nodes together with their records, so the Apply methods must copy what they keep and
  // hold no reference into a push.
  CGreeksUpdateRcvThread::DeleteRcvBuffer(&nodes);
  m_bBusy = 0;
  return 1;
}

// Oldest first: each record is applied when it is not older than what is stored, so the
// latest stamp wins and of equal stamps the newest record.
void COptionSiseWnd::ProcessPushes(CPtrArray& nodes) {
  for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
    auto* node = static_cast<GREEKS_PUSH*>(nodes[i]);
    if (!node || !node->pData) continue;
    switch (node->nKind) {
      case TIV_PUSH_GREEKS:
        // A null record, when the push can't be read as this type, is skipped and the rest of the
        // batch goes on.
        if (const auto* g = basekit::PushRecord<const GREEKS_DATA>(node)) ApplyGreeks(*g);
        break;
      case TIV_PUSH_TICK:
        if (const auto* t = basekit::PushRecord<const RT_TICK>(node)) ApplyTick(*t);
        break;
      case TIV_PUSH_HOKA:
        if (const auto* h = basekit::PushRecord<const RT_HOKA>(node)) ApplyHoka(*h);
        break;
      default:
        break;
    }
  }
}

// Finds the record of an option in a month already requested. The outputs are written only on
// success, so callers must not read them after false.
bool COptionSiseWnd::FindRecord(CODE_TABLE* pOption, OPTION_CODE_INFO** ppInfo, int* pnSlot,
                                OPTION_SISE_DATA** ppData) {
  OPTION_CODE_INFO* info = GetOptCodeInfo(pOption);
  if (!info || !info->pCalls) return false;
  const int slot = GetMonthIdxByOptCode(info, pOption);
  if (slot < 0 || slot >= info->nMonthCount) return false;
  CPtrArray& list = IsCall(pOption) ? info->pCallData[slot] : info->pPutData[slot];
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    auto* d = static_cast<OPTION_SISE_DATA*>(list[i]);
    // Compares pointers, not codes: pOption has to be the code table's own record, and a copy of
    // it would never match.
    if (d->pCodeTable == pOption) {
      *ppInfo = info;
      *pnSlot = slot;
      *ppData = d;
      return true;
    }
  }
  return false;
}

void COptionSiseWnd::ApplyGreeks(const GREEKS_DATA& g) {
  OPTION_CODE_INFO* info;
  int slot;
  OPTION_SISE_DATA* d;
  if (!g.pCodeTable || !FindRecord(g.pCodeTable, &info, &slot, &d)) return;
  const GREEKS_VALUES& v = g.values;
  // Only an older stamp is dropped: with 100 stored, 99 is ignored and a second 100 replaces the
  // first.
  if (v.llQuoteStamp < d->llGreeksStamp) return;
  m_dSeriesVol = g.dHV;
  d->llGreeksStamp = v.llQuoteStamp;
  d->dIV = v.dIV;
  d->dDelta = v.dDelta;
  d->dGamma = v.dGamma;
  d->dTheta = v.dTheta;
  d->dVega = v.dVega;
  d->dRho = v.dRho;
  d->dIntrinsic = v.dIntrinsic;
  d->dTimeValue = v.dTimeValue;
  d->dTheoretical = v.dTheoretical;
  d->dDiffRate = v.dDiffRate;
  d->bGreeks = 1;
  // Windows get their message before CheckRcvStatus runs, so while the month's last option is
  // being announced GetRcvStatus still returns 0.
  SendUpdateData(d);
  CheckRcvStatus(info, slot);
}

// A tick does one of two things: for an option it updates the record, for any other code it moves
// the at-the-money index of months with that underlying.
void COptionSiseWnd::ApplyTick(const RT_TICK& t) {
  CODE_TABLE* code = t.pCodeTable;
  if (!code) code = CCodeTableMan::GetCodeRecord(FieldText(t.szCode, sizeof t.szCode, FieldTrim::TrailingSpaces));
  if (!code) return;
  if (code->cInstKind == '6') {
    OPTION_CODE_INFO* info;
    int slot;
    OPTION_SISE_DATA* d;
    if (!FindRecord(code, &info, &slot, &d)) return;
    const int64_t time = TimeField(t.szTime);
    // The first tick is taken whatever its time. After that an older one is dropped and an equal
    // one applied: with 91500 stored, "091459" reads as 91459 and is ignored.
    if (d->bQuote && time < d->llQuoteTime) return;
    d->llQuoteTime = time;
    d->dPrice = PriceField(t.szPrice);
    d->nVolume = IntField(t.szVolume, 10);
    d->dChange = PriceField(t.szChange);
    // The sign comes as a digit character; anything else is stored as 0.
    d->nSign = t.cSign >= '0' && t.cSign <= '9' ? t.cSign - '0' : 0;
    d->nPrevOpenInt = IntField(t.szPrevOpenInt, 10);
    d->dOpen = PriceField(t.szOpen);
    d->dHigh = PriceField(t.szHigh);
    d->dLow = PriceField(t.szLow);
    d->nOpenInt = IntField(t.szOpenInt, 10);
    d->nTotal1 = IntField(t.szTotal1, 10);
    d->nTotal2 = IntField(t.szTotal2, 10);
    d->dBid1 = PriceField(t.szBid1);
    d->dAsk1 = PriceField(t.szAsk1);
    d->nBidVol1 = IntField(t.szBidVol1, 10);
    d->nAskVol1 = IntField(t.szAskVol1, 10);
    d->bQuote = 1;
    SendUpdateData(d);
    CheckRcvStatus(info, slot);
    return;
  }
  const double price = PriceField(t.szPrice);
  for (INT_PTR s = 0; s < m_arSeries.GetSize(); ++s) {
    auto* info = static_cast<OPTION_CODE_INFO*>(m_arSeries[s]);
    if (!info->pCalls ||
        std::memcmp(info->pSeriesCode->szExchangeId, code->szExchangeId, sizeof code->szExchangeId) != 0)
      continue;
    for (int m = 0; m < info->nMonthCount; ++m) {
      // Underlyings are compared by pointer. A month not yet requested has null here and so never
      // matches.
      if (info->arUnderlying[m] != code) continue;
      // The index is looked up among the calls but serves the puts of the month as well.
      info->arAtmIndex[m] = static_cast<UINT>(SetArrayAtmPrice(&info->pCalls[m], price));
      break;
    }
  }
}

void COptionSiseWnd::ApplyHoka(const RT_HOKA& h) {
  CODE_TABLE* code = h.pCodeTable;
  if (!code) code = CCodeTableMan::GetCodeRecord(FieldText(h.szCode, sizeof h.szCode, FieldTrim::TrailingSpaces));
  if (!code || code->cInstKind != '6') return;
  OPTION_CODE_INFO* info;
  int slot;
  OPTION_SISE_DATA* d;
  if (!FindRecord(code, &info, &slot, &d)) return;
  const int64_t time = TimeField(h.szTime);
  // The book has its own time, separate from the tick's, so a late book is judged only against
  // earlier books.
  if (d->bBook && time < d->llBookTime) return;
  d->llBookTime = time;
  // The number of decimals is held as a digit character; anything else counts as no decimals.
  const int decimals = code->cTickDecimals >= '0' && code->cTickDecimals <= '9' ? code->cTickDecimals - '0' : 0;
  const double scale = std::pow(10.0, decimals);
  for (int k = 0; k < 5; ++k) {
    const RT_HOKA_LEVEL& l = h.level[k];
    // Level prices are kept as whole numbers scaled by the decimals: 350.25 with two decimals is
    // stored as 35025. Rounding matters because a product such as 34.999999 would lose a unit if
    // simply cut.
    d->llAsk[k] = static_cast<LONGLONG>(std::llround(PriceField(l.szAsk) * scale));
    d->llBid[k] = static_cast<LONGLONG>(std::llround(PriceField(l.szBid) * scale));
    d->nBidVol[k] = IntField(l.szBidVol, 10);
    d->nAskVol[k] = IntField(l.szAskVol, 10);
  }
  // These best-level fields are also written by ApplyTick, so they show whichever of the two
  // arrived last.
  d->dBid1 = PriceField(h.level[0].szBid);
  d->dAsk1 = PriceField(h.level[0].szAsk);
  d->nBidVol1 = d->nBidVol[0];
  d->nAskVol1 = d->nAskVol[0];
  d->nTotal1 = IntField(h.szTotal1, 10);
  d->nTotal2 = IntField(h.szTotal2, 10);
  d->bBook = 1;
  CheckRcvStatus(info, slot);
}

// Returns the index of the strike nearest to the price. On a tie the earlier one stays, because
// only a smaller gap replaces it: strikes 100, 102.5, 105 and price 101.25 give index 0. An empty
// list or a price of 0 or less also gives 0, a null list -1.
int COptionSiseWnd::SetArrayAtmPrice(CPtrArray* pCalls, double dPrice) {
  if (!pCalls) return -1;
  if (pCalls->IsEmpty() || dPrice <= 0) return 0;
  int best = 0;
  double bestGap = std::numeric_limits<double>::infinity();
  for (INT_PTR i = 0; i < pCalls->GetSize(); ++i) {
    const double gap = std::fabs(static_cast<const CODE_TABLE*>(pCalls->GetAt(i))->dStrikePrice - dPrice);
    if (gap < bestGap) {
      bestGap = gap;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Says nothing until all three parts are in. The first time they are, windows get
// WM_TIV_OPTION_COMPLETE with the code record; every later call sends the values as
// WM_TIV_OPTION_UPDATE.
void COptionSiseWnd::SendUpdateData(OPTION_SISE_DATA* d) {
  if (!d->bQuote || !d->bBook || !d->bGreeks) return;
  if (!d->bAnnounced) {
    // Set before the message goes out, so an update reached from inside a window's handler doesn't
    // announce the option twice.
    d->bAnnounced = 1;
    ThrowNotifyOK(d->pCodeTable);
    return;
  }
  OPTION_UPDATE_DATA u{};
  CopyField(u.szCode, sizeof u.szCode, d->pCodeTable->szCode, sizeof d->pCodeTable->szCode);
  u.dPrice = d->dPrice;
  u.dChange = d->dChange;
  u.nVolume = d->nVolume;
  u.nOpenInt = d->nOpenInt;
  u.nPrevOpenInt = d->nPrevOpenInt;
  u.dGamma = d->dGamma;
  u.dDelta = d->dDelta;
  u.dTheta = d->dTheta;
  u.dVega = d->dVega;
  u.dRho = d->dRho;
  u.dTheoretical = d->dTheoretical;
  u.dIV = d->dIV;
  u.dDiffRate = d->dDiffRate;
  u.dIntrinsic = d->dIntrinsic;
  u.dTimeValue = d->dTimeValue;
  u.dOpen = d->dOpen;
  u.dHigh = d->dHigh;
  u.dLow = d->dLow;
  u.nBidVol1 = d->nBidVol1;
  u.nAskVol1 = d->nAskVol1;
  u.dBid1 = d->dBid1;
  u.dAsk1 = d->dAsk1;
  u.nReserved = 0;
  u.nSign = d->nSign;
  u.llGreeksStamp = d->llGreeksStamp;
  // The structure lies on the stack. That works because SendMessage returns only after the window
  // has handled it, so a window must copy what it wants to keep.
  ThrowUdpateData(1, reinterpret_cast<LPARAM>(&u));
}

// From the last registered window to the first; windows that are gone are dropped.
void COptionSiseWnd::SendToNotifyWnds(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // Going backwards, removing a dead handle moves only entries that have already been visited.
  for (INT_PTR i = m_arNotifyWnd.GetSize() - 1; i >= 0; --i) {
    // A window may unregister itself or others while it handles the message, so the array can have
    // become shorter than i.
    if (i >= m_arNotifyWnd.GetSize()) continue;
    HWND h = static_cast<HWND>(m_arNotifyWnd[i]);
    if (!::IsWindow(h)) {
      m_arNotifyWnd.RemoveAt(i);
      continue;
    }
    ::SendMessage(h, nMsg, wParam, lParam);
  }
}

void COptionSiseWnd::ThrowUdpateData(WPARAM wParam, LPARAM lParam) { SendToNotifyWnds(WM_TIV_OPTION_UPDATE, wParam, lParam); }
void COptionSiseWnd::ThrowBaseUdpateData(WPARAM wParam, LPARAM lParam) {
  SendToNotifyWnds(WM_TIV_OPTION_UPDATE, wParam, lParam);
}
void COptionSiseWnd::ThrowNotifyOK(CODE_TABLE* pOption) {
  SendToNotifyWnds(WM_TIV_OPTION_COMPLETE, 1, reinterpret_cast<LPARAM>(pOption));
}

// ---- Lookups ------------------------------------------------------------------------------

int COptionSiseWnd::IsCall(CODE_TABLE* pCode) { return !pCode || pCode->cOptionType == '1' ? 1 : 0; }

// A price field that is blank or not a number was stored as 0, so 0 is given out as NaN, meaning
// no price, rather than as a real quote.
double COptionSiseWnd::CheckSendPrice(OPTION_SISE_DATA*, double dPrice) { return dPrice > 0 ? dPrice : m_dNaN; }

// Returns the month's records for one side, or null with *pnSlot at -1 when the series or month is
// unknown. Callers test the list before they use the slot.
CPtrArray* COptionSiseWnd::GetDataList(OPTION_CODE_INFO* pInfo, int bCall, CString strMonth, int* pnSlot) {
  if (pnSlot) *pnSlot = -1;
  if (!pInfo || !pInfo->pCalls) return nullptr;
  const int slot = GetMonthIdx(&pInfo->arMonths, strMonth);
  if (slot < 0 || slot >= pInfo->nMonthCount) return nullptr;
  if (pnSlot) *pnSlot = slot;
  return bCall ? &pInfo->pCallData[slot] : &pInfo->pPutData[slot];
}

// With a null option the method returns before *pnSlot is written, so the slot counts only when a
// list comes back.
CPtrArray* COptionSiseWnd::GetDataList(OPTION_CODE_INFO* pInfo, CODE_TABLE* pOption, int* pnSlot) {
  if (!pOption) return nullptr;
  return GetDataList(pInfo, IsCall(pOption), MonthOf(pOption), pnSlot);
}

CPtrArray* COptionSiseWnd::GetDataList(CODE_TABLE* pOption, int* pnSlot) {
  return GetDataList(GetOptCodeInfo(pOption), pOption, pnSlot);
}

// Null for an option whose month has not been requested, since its record doesn't exist yet.
OPTION_SISE_DATA* COptionSiseWnd::GetDataByCodeTable(CODE_TABLE* pOption) {
  OPTION_CODE_INFO* info;
  int slot;
  OPTION_SISE_DATA* d;
  return pOption && FindRecord(pOption, &info, &slot, &d) ? d : nullptr;
}

// Resolves the text first as a short code, then as a general string, and compares display codes
// within the option's own month and side.
OPTION_SISE_DATA* COptionSiseWnd::GetDataByDispShortCode(CString strDispCode) {
  CODE_TABLE* code = CCodeTableMan::GetCodeRecordByShortCode(strDispCode);
  if (!code) code = CCodeTableMan::GetCodeRecordByString(strDispCode);
  if (!code) return nullptr;
  CPtrArray* list = GetDataList(code);
  for (INT_PTR i = 0; list && i < list->GetSize(); ++i) {
    auto* d = static_cast<OPTION_SISE_DATA*>(list->GetAt(i));
    if (CCodeTableMan::GetDisplayShortCode(d->pCodeTable) == CCodeTableMan::GetDisplayShortCode(code)) return d;
  }
  return nullptr;
}

int COptionSiseWnd::GetATMCount(CString strCode, CString strExchange, int nSide, CString strMonth) {
  OPTION_CODE_INFO* info = GetOptCodeInfo(strCode, strExchange);
  int slot;
  CPtrArray* calls = GetDataList(info, 1, strMonth, &slot);
  if (!calls || calls->IsEmpty()) return -1;
  const int atm = static_cast<int>(info->arAtmIndex[slot]);
  // Counts the calls after the at-the-money one when nSide is set, else those before it: 21 calls
  // with index 3 give 21 - 3 - 1 = 17 and 3.
  return nSide ? static_cast<int>(calls->GetSize()) - atm - 1 : atm;
}

CString COptionSiseWnd::GetATMFullCode(CString strCode, CString strExchange, int bCall, CString strMonth,
                                       int nOffset) {
  OPTION_CODE_INFO* info = GetOptCodeInfo(strCode, strExchange);
  int slot;
  CPtrArray* list = GetDataList(info, bCall ? 1 : 0, strMonth, &slot);
  if (!list) return CString();
  const int atm = static_cast<int>(info->arAtmIndex[slot]);
  // The offset runs in opposite directions: from index 10 an offset of 2 means 12 for calls and 8
  // for puts, which is out of the money on both sides when strikes rise. The index comes from the
  // call list, so puts must list the same strikes in the same order.
  const INT_PTR at = bCall ? atm + nOffset : atm - nOffset;
  if (at < 0 || at >= list->GetSize()) return CString();
  return CCodeTableMan::GetDisplayShortCode(static_cast<OPTION_SISE_DATA*>(list->GetAt(at))->pCodeTable);
}

// Looks up the option with a given strike. nCallPut picks the side by parity, even for calls and
// odd for puts, as GetOptionData does too.
CString COptionSiseWnd::GetCodeByExercisePrice(CString strCode, CString strExchange, double dStrike, int nCallPut,
                                               CString strMonth) {
  OPTION_CODE_INFO* info = GetOptCodeInfo(strCode, strExchange);
  int slot;
  CPtrArray* list = GetDataList(info, nCallPut % 2 == 0 ? 1 : 0, strMonth, &slot);
  if (!list || list->IsEmpty()) return CString();
  INT_PTR atm = static_cast<INT_PTR>(info->arAtmIndex[slot]);
  // The index was found among the calls, so it can lie past the end of a shorter put list.
  if (atm >= list->GetSize()) atm = list->GetSize() - 1;
  auto* atmData = static_cast<OPTION_SISE_DATA*>(list->GetAt(atm));
  const char digit = atmData->pCodeTable->cTickDecimals;
  const UINT decimals = digit >= '0' && digit <= '9' ? static_cast<UINT>(digit - '0') : 0;
  const double scale = std::pow(10.0, decimals);
  // Turns strikes into whole numbers so that they can be compared exactly. The added 1e-7 keeps a
  // product such as 34749.99999999999 from being cut to 34749 instead of 34750.
  auto key = [&](double v) {
    return static_cast<LONGLONG>(CalcDoubleValidNumberN(v, decimals > 0 ? decimals - 1 : 0) * scale + 1e-7);
  };
  const LONGLONG wanted = key(dStrike);
  const LONGLONG atmKey = key(atmData->dStrike);
  INT_PTR from = 0, to = 0;
  if (wanted == atmKey) return CCodeTableMan::GetDisplayShortCode(atmData->pCodeTable);
  // Only the side of the at-the-money strike where the wanted one can lie is searched, which
  // relies on the list being in rising strike order.
  if (wanted > atmKey) {
    from = atm + 1;
    to = list->GetSize();
  } else {
    from = 0;
    to = atm;
  }
  for (INT_PTR i = from; i < to; ++i) {
    auto* d = static_cast<OPTION_SISE_DATA*>(list->GetAt(i));
    if (key(d->dStrike) == wanted) return CCodeTableMan::GetDisplayShortCode(d->pCodeTable);
  }
  return CString();
}

// Reads one value of the option nOffset steps from the money, counted as in GetATMFullCode. An
// unknown series or month and an offset past either end give NaN.
double COptionSiseWnd::GetOptionData(CString strCode, CString strExchange, int nCallPut, CString strMonth,
                                     int nOffset, int nItem, int nLevel) {
  OPTION_CODE_INFO* info = GetOptCodeInfo(strCode, strExchange);
  int slot;
  const bool call = nCallPut % 2 == 0;
  CPtrArray* list = GetDataList(info, call ? 1 : 0, strMonth, &slot);
  if (!list) return m_dNaN;
  const int atm = static_cast<int>(info->arAtmIndex[slot]);
  const INT_PTR at = call ? atm + nOffset : atm - nOffset;
  if (at < 0 || at >= list->GetSize()) return m_dNaN;
  return GetOptionRealData(static_cast<OPTION_SISE_DATA*>(list->GetAt(at)), nItem, nLevel);
}

double COptionSiseWnd::GetOptionData(CString strDispCode, int nItem, int nLevel) {
  return GetOptionRealData(GetDataByDispShortCode(strDispCode), nItem, nLevel);
}

double COptionSiseWnd::GetOptionRealData(OPTION_SISE_DATA* d, int nItem, int nLevel) {
  // Gives values only for a complete record, so a caller never sees a zero that merely means a
  // part has not arrived.
  if (!d || m_settings.nMode == 0 || !d->bQuote || !d->bBook || !d->bGreeks) return m_dNaN;
  const bool levelOk = nLevel >= 1 && nLevel <= 5;
  // Items 17 to 24 need a level from 1 to 5; for the other items nLevel is ignored.
  if (nItem >= 17 && nItem <= 24 && !levelOk) return m_dNaN;
  switch (nItem) {
    case 0: return d->dDelta;
    case 1: return d->dDiffRate;
    case 2: return d->dStrike;
    case 3: return d->dGamma;
    case 4: return d->dIV;
    case 5: return d->dIntrinsic;
    // One less than the days-left field: "12" gives 11, and a blank field, read as 0, gives -1.
    case 6: return symboltable::FieldNumber(d->pCodeTable->szDaysLeft, sizeof d->pCodeTable->szDaysLeft) - 1;
    case 7: return d->dTheta;
    case 8: return d->dTimeValue;
    case 9: return d->dTheoretical;
    case 10: return d->dVega;
    case 11: return d->dPrice;
    case 12: return d->dOpen;
    case 13: return d->dHigh;
    case 14: return d->dLow;
    case 15: return d->nOpenInt;
    case 16: return d->nVolume;
    case 17: return CheckSendPrice(d, d->dAsk1);
    case 18: return d->nAskVol1;
    case 19: case 24: return 0;
    case 20: return static_cast<double>(static_cast<unsigned>(d->nTotal1));
    case 21: case 26: case 27: return 0;
    case 22: return CheckSendPrice(d, d->dBid1);
    case 23: return d->nBidVol1;
    case 25: return static_cast<double>(static_cast<unsigned>(d->nTotal2));
    // Items 50 and 51 don't belong to the record, yet they too need a complete one to get past the
    // first check.
    case 50: return RateOf(m_nCDInterest);
    case 51: return m_dSeriesVol;
    case 55: return d->dChange;
    case 56: return d->dRho;
    default: return m_dNaN;
  }
}

CString COptionSiseWnd::GetOptionMonth(int nIndex) {
  if (m_arSeries.IsEmpty()) return CString();
  auto* info = static_cast<OPTION_CODE_INFO*>(m_arSeries[0]);
  return nIndex == 0 ? info->strMonth1 : info->strMonth2;
}

CString COptionSiseWnd::GetOptionMonth(CString strCode, CString strExchange, int nIndex) {
  OPTION_CODE_INFO* info = GetOptCodeInfo(strCode, strExchange);
  if (!info) return CString();
  return nIndex == 0 ? info->strMonth1 : info->strMonth2;
}

// ---- The option product file --------------------------------------------------------------

int COptionSiseWnd::CreateOptGoodsTbl() {
  CPtrArray* reps = CCodeTableMan::GetoptUnderlyingArray();
  ::CreateDirectory(".\\Spot", nullptr);
  CString optionWord;
  {
    CString kinds;
    // The option word is the third part between '|' signs. It stays empty when the string is
    // absent or has fewer parts.
    if (kinds.LoadString(60798)) {
      int at = 0;
      for (int part = 0; part < 3; ++part) {
        CString token = kinds.Tokenize("|", at);
        if (part == 2) optionWord = token;
        if (at < 0) break;
      }
    }
  }
  CProfile profile(".\\Spot\\OptionGoods.tbl", "Option");
  const int count = reps ? static_cast<int>(reps->GetSize()) : 0;
  profile.WriteProfileInt("Count", count);
  // Counts products written, not representatives read, so the CodeN and MonthlyN keys stay without
  // gaps when a series is not found.
  int i = 0;
  for (int r = 0; r < count; ++r) {
    auto* rep = static_cast<CODE_TABLE*>(reps->GetAt(r));
    CString seriesCode(rep->szOptUnderlying, static_cast<int>(FieldLen(rep->szOptUnderlying, 31)));
    CODE_TABLE* series = CCodeTableMan::GetCodeRecord(FieldText(rep->szOptUnderlying, 31, FieldTrim::TrailingSpaces));
    if (!series) continue;
    CString exchange(rep->szExchangeId, static_cast<int>(FieldLen(rep->szExchangeId, 9)));
    CString key, value;
    value.Format("%s;%s%s;%s", seriesCode.GetString(), FieldText(series->szSubName, 20, FieldTrim::TrailingSpaces).GetString(),
                 optionWord.GetString(), exchange.GetString());
    key.Format("Code%d", i);
    profile.WriteProfileStringA(key, value);
    const CString codeValue = value;
    CString list, previous;
    int months = 0;
    CPtrArray* options = CCodeTableMan::GetOptCodeArrayByUnderlying(FieldText(series->szCode, 31, FieldTrim::TrailingSpaces),
                                                                    FieldText(series->szExchangeId, 9, FieldTrim::TrailingSpaces));
    for (INT_PTR k = 0; options && k < options->GetSize(); ++k) {
      auto* o = static_cast<CODE_TABLE*>(options->GetAt(k));
      if (!IsCallRecord(o)) continue;
      const CString month = MonthOf(o);
      // Compares with the previous call only, so a month is listed once as long as the calls come
      // grouped by month.
      if (month == previous) continue;
      previous = month;
      CString underlying(o->szUnderlyingCode, static_cast<int>(FieldLen(o->szUnderlyingCode, 31)));
      // Formatted into a second string because CString::Format must not write into a string that
      // is also one of its arguments. Month "2503" with underlying X adds "202503;X|".
      CString next;
      next.Format("%s20%s;%s|", list.GetString(), month.GetString(), underlying.GetString());
      list = next;
      ++months;
    }
    CString monthly;
    // The count stands in front, and every month ends in '|': two months give
    // "2|202503;X|202506;Y|".
    monthly.Format("%d|%s", months, list.GetString());
    key.Format("Monthly%d", i);
    profile.WriteProfileStringA(key, monthly);
    if (i == 1) {
      profile.WriteProfileStringA("DefCode", codeValue);
      if (months > 1) {
        int at = 0;
        const CString a = list.Tokenize("|", at);
        // Tokenize sets the position to -1 at the end of the text and must not be called with it,
        // hence the check.
        const CString b = at >= 0 ? list.Tokenize("|", at) : CString();
        CString def;
        // The default list is cut to the first two months and, unlike MonthlyN, has no '|' at its
        // end: "2|202503;X|202506;Y".
        def.Format("%d|%s|%s", 2, a.GetString(), b.GetString());
        profile.WriteProfileStringA("DefMonthly", def);
      } else {
        profile.WriteProfileStringA("DefMonthly", monthly);
      }
    }
    ++i;
  }
  return 1;
}
