// The greeks service: its thread, its window, the option tables per underlying, the
// snapshot and history replies, the real-time records and the pushes to the screens.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "gateway/datarequest.h"
#include "greeks/greeks.h"

namespace {

using gateway::KeyToRcv;

constexpr int kValuesSize = sizeof(GREEKS_VALUES);
// The option's bodies are kept in its table block without their pointers: the pointer's
// bytes hold 1 once the body has been filled.
constexpr int kTickPtr = offsetof(RT_TICK, pCodeTable);
constexpr int kHokaPtr = offsetof(RT_HOKA, pCodeTable);
// The eight bytes of the pointer shrink to a four-byte flag, so each stored body is four bytes
// shorter than its struct.
constexpr int kTickStored = sizeof(RT_TICK) - 4;
constexpr int kHokaStored = sizeof(RT_HOKA) - 4;
// The block holds the values first, then the stored tick, then the stored hoka, with no gap. A
// change to one of the structs stops the build here instead of shifting the offsets that TickAt
// and HokaAt compute.
static_assert(kValuesSize + kTickStored + kHokaStored == gateway::kGreeksBlockSize);

BYTE* TickAt(GREEKSCALC_CODEINFO* p) { return p->byGreeksBlock + kValuesSize; }
const BYTE* TickAt(const GREEKSCALC_CODEINFO* p) { return p->byGreeksBlock + kValuesSize; }
BYTE* HokaAt(GREEKSCALC_CODEINFO* p) { return p->byGreeksBlock + kValuesSize + kTickStored; }
const BYTE* HokaAt(const GREEKSCALC_CODEINFO* p) { return p->byGreeksBlock + kValuesSize + kTickStored; }

// The flag can lie at an unaligned address in the packed block, so it is copied out rather than
// read through an int pointer.
int32_t FlagAt(const BYTE* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void SetFlag(BYTE* p) {
  const int32_t one = 1;
  std::memcpy(p, &one, 4);
}

// Packs a full body into its stored form (flag in place of the pointer).
template <class Body>
void Store(BYTE* dst, const Body& body, int ptrOffset) {
  // Bytes before the pointer keep their place and bytes after it move down by four: with the
  // pointer at offset 100, source byte 108 lands at 104. This relies on pointers of eight bytes,
  // as does Load, which must mirror each step.
  const BYTE* src = reinterpret_cast<const BYTE*>(&body);
  std::memcpy(dst, src, static_cast<size_t>(ptrOffset));
  SetFlag(dst + ptrOffset);
  std::memcpy(dst + ptrOffset + 4, src + ptrOffset + 8, sizeof(Body) - static_cast<size_t>(ptrOffset) - 8);
}

// Rebuilds the full body from its stored form, moving the bytes after the flag up by four again.
// The pointer comes from the caller, not from the block: GetTick and GetHoka pass null while the
// flag is 0, so a body that was never filled can be told by its null pCodeTable.
template <class Body>
void Load(const BYTE* src, Body& body, int ptrOffset, CODE_TABLE* pCode) {
  BYTE* dst = reinterpret_cast<BYTE*>(&body);
  std::memcpy(dst, src, static_cast<size_t>(ptrOffset));
  std::memcpy(dst + ptrOffset, &pCode, sizeof pCode);
  std::memcpy(dst + ptrOffset + 8, src + ptrOffset + 4, sizeof(Body) - static_cast<size_t>(ptrOffset) - 8);
}

double Number(const BYTE* p, int n) { return symboltable::FieldNumber(reinterpret_cast<const char*>(p), n); }
double Number(const char* p, int n) { return symboltable::FieldNumber(p, n); }

// Fixed-width fields may be full and then have no terminator, so the search stops at n.
size_t Len(const char* p, size_t n) {
  size_t i = 0;
  while (i < n && p[i] != '\0') ++i;
  return i;
}

// The result ends in a NUL only when the text is shorter than dst. Lookups therefore use buffers
// one byte longer than the field (32 for 31, 10 for 9), while request bodies pass the exact field
// width and may be filled to the last byte.
void CopyText(char* dst, size_t dstSize, const char* src, size_t srcSize) {
  std::memset(dst, 0, dstSize);
  std::memcpy(dst, src, std::min(dstSize, Len(src, srcSize)));
}


// A code compared as the service's lookups do: the first n characters of the given code.
bool StartsWith(const char* field, size_t fieldSize, const char* code) {
  // This is a prefix match: the code "ABC" finds a field "ABC1", but "ABC1" does not find "ABC".
  // An empty code matches nothing, otherwise it would match the first entry of a list.
  const size_t n = Len(code, 31);
  if (n == 0) return false;
  return Len(field, fieldSize) >= n && std::memcmp(field, code, n) == 0;
}

// The receivers of an option and the kinds they want.
template <class F>
void ForEachReceiver(const GREEKSCALC_CODEINFO* p, F f) {
  // The callback runs for each window, even one whose kinds come out as 0; the caller decides
  // whether the kinds matter. A transaction whose reference count has dropped to 0 or below no
  // longer adds its bit.
  for (int i = 0; i < p->nWndCount; ++i) {
    const SCREEN_INFO& w = p->pWndInfo[i];
    int kinds = 0;
    for (int t = 0; t < w.nTrCount && t < gateway::kMaxScreenTr; ++t) {
      if (w.stTr[t].nRefCount <= 0) continue;
      if (w.stTr[t].nTrCode == TIV_PUSH_TICK) kinds |= GREEKSCALC_BIT_TICK;
      if (w.stTr[t].nTrCode == TIV_PUSH_HOKA) kinds |= GREEKSCALC_BIT_HOKA;
    }
    f(KeyToRcv(w.hWnd), kinds);
  }
}

void Push(CIFAutoCommRcv* r, int nKind, const void* pBody, int nLen) {
  if (!r) return;
  // The head carries a pointer to the body, not the body itself, though the length passed counts
  // both. Several callers pass a body on their own stack, so the pointer is good only until
  // RcvAutoUpdateData returns.
  GREEKS_PUSH head{nKind, static_cast<BYTE*>(const_cast<void*>(pBody))};
  r->RcvAutoUpdateData(basekit::kGreeksPushHeadLen + nLen, reinterpret_cast<BYTE*>(&head));
}

// The entries of a registration frame (head {mode, count}, then 48-byte entries).
int FrameCount(const BYTE* frame, int nSize) {
  if (!frame || nSize < gateway::kRegFrameHeadSize) return 0;
  AUTOUPDATE_FRAMEHEAD head;
  std::memcpy(&head, frame, sizeof head);
  // The count in the head is cut to the entries that fit in nSize: a head that says 5 in a frame
  // with space for 3 gives 3. A null frame, a frame shorter than its head or a negative count
  // gives 0, so callers can loop without further checks.
  const int fits = (nSize - gateway::kRegFrameHeadSize) / gateway::kSendItemSize;
  const int count = head.nCount;
  return count < 0 ? 0 : std::min(count, fits);
}

// The calendar date (yyyymmdd) and time (HHMMSSffff) of a quote body.
void Stamp(const RT_TICK& t, int& date, int& time) {
  date = static_cast<int>(Number(t.szDate, sizeof t.szDate));
  const double v = Number(t.szTime, sizeof t.szTime);
  // Times from 21:47:48.3648 on exceed the largest int (2147483647), so the number passes through
  // uint32_t and may be stored as a negative int. It has to be compared as unsigned, as Older
  // does. An absent or out-of-range time becomes 0.
  time = v > 0 && v < 4294967296.0 ? static_cast<int>(static_cast<uint32_t>(v)) : 0;
}

// Equal stamps are not older, so a second record with the same time still replaces the first.
bool Older(int date, int time, int lastDate, int lastTime) {
  return date < lastDate || (date == lastDate && static_cast<unsigned>(time) < static_cast<unsigned>(lastTime));
}

}  // namespace

// ---- The thread ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(COptGreeksThread, CWinThread)

COptGreeksThread::COptGreeksThread() {
  m_bAutoDelete = TRUE;
  // The event is manual-reset: once Run has set it, it stays set and later WaitReady calls pass
  // straight through.
  m_hReady = ::CreateEvent(NULL, TRUE, FALSE, NULL);
}

COptGreeksThread::~COptGreeksThread() {
  if (m_hReady) ::CloseHandle(m_hReady);
}

void COptGreeksThread::SetDataInfo(CWnd* pFirst, CWnd* pTarget) {
  m_pFirstWnd = pFirst;
  m_pTargetWnd = pTarget;
}

BOOL COptGreeksThread::InitInstance() { return TRUE; }

// The window is created here and not in the constructor because a window belongs to the thread
// that creates it, and its messages must be handled by this thread's loop. The event is set on
// failure too, so that a waiter doesn't sit out its whole timeout; WaitReady then tells success
// from failure by testing the window handle.
int COptGreeksThread::Run() {
  auto* wnd = new COptGreeksWnd;
  wnd->SetDataInfo(this, m_pFirstWnd, m_pTargetWnd);
  if (!wnd->CreateServiceWindow()) {
    delete wnd;
    ::SetEvent(m_hReady);
    PostQuitThread();
    return CWinThread::Run();
  }
  // The pointers and the handle are stored before the event is set, as a waiter uses m_hServiceWnd
  // as soon as it wakes.
  m_pWnd = wnd;
  m_pMainWnd = wnd;
  m_hServiceWnd = wnd->GetSafeHwnd();
  ::SetEvent(m_hReady);
  return CWinThread::Run();
}

// DeleteData comes first, while the window still exists for the requests that release
// registrations. m_pMainWnd is cleared along with m_pWnd so that the base class doesn't find a
// pointer to the deleted window.
int COptGreeksThread::ExitInstance() {
  if (m_pWnd) {
    m_pWnd->DeleteData();
    if (::IsWindow(m_pWnd->GetSafeHwnd())) m_pWnd->DestroyWindow();
    delete m_pWnd;
    m_pWnd = nullptr;
    m_pMainWnd = nullptr;
  }
  return CWinThread::ExitInstance();
}

BOOL COptGreeksThread::WaitReady(DWORD dwMilliseconds) {
  // A fixed end time keeps repeated wake-ups from stretching the wait: each pass waits only for
  // what is left.
  const ULONGLONG end = ::GetTickCount64() + dwMilliseconds;
  for (;;) {
    const ULONGLONG now = ::GetTickCount64();
    const DWORD left = now >= end ? 0 : static_cast<DWORD>(end - now);
    // The wait must also let sent messages in. While starting, the service window sends messages
    // to the target window; if the waiting thread owns that window, a plain wait would block both
    // threads until the timeout. PeekMessage delivers the sent messages without taking posted ones
    // off the queue.
    const DWORD r = ::MsgWaitForMultipleObjects(1, &m_hReady, FALSE, left, QS_SENDMESSAGE);
    if (r == WAIT_OBJECT_0) break;
    // The value after WAIT_OBJECT_0 means a sent message has come in; a timeout or an error ends
    // the wait.
    if (r != WAIT_OBJECT_0 + 1) return FALSE;
    MSG msg;
    ::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  return ::IsWindow(m_hServiceWnd);
}

int COptGreeksThread::SendAutoGreeks(WPARAM wParam, LPARAM lParam) {
  if (!WaitReady(10000)) return 0;
  // From another thread the request goes through SendMessage, which returns only after the service
  // thread has handled it. The caller's GREEKS_REQ thus stays valid throughout, and the series and
  // option tables are touched by one thread only. The window's result is not passed on: this
  // returns 0 either way.
  if (::GetCurrentThreadId() == m_nThreadID && m_pWnd) {
    m_pWnd->SendAutoGreeks(reinterpret_cast<CIFAutoCommRcv*>(wParam), reinterpret_cast<const GREEKS_REQ*>(lParam));
  } else {
    ::SendMessage(m_hServiceWnd, WM_TIV_GREEKS_SERVICE_REQUEST, wParam, lParam);
  }
  return 0;
}

void COptGreeksThread::SetStopThread() {
  // The stop is sent as a message because PostQuitMessage ends the loop of the thread that calls
  // it. OnStopThread runs on the service thread, so the right loop quits.
  if (m_hServiceWnd && ::IsWindow(m_hServiceWnd)) ::SendMessage(m_hServiceWnd, WM_TIV_STOP_SERVICE, 0, 0);
}

void COptGreeksThread::PostQuitThread() { ::PostQuitMessage(0); }

// ---- The window ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COptGreeksWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_MESSAGE(WM_TIV_RCV_DATA, &COptGreeksWnd::OnNotifyDataLoad)
  ON_MESSAGE(WM_TIV_GREEKS_RT_NOTIFY, &COptGreeksWnd::OnThreadReturn)
  ON_MESSAGE(WM_TIV_STOP_SERVICE, &COptGreeksWnd::OnStopThread)
  ON_MESSAGE(WM_TIV_GREEKS_SERVICE_REQUEST, &COptGreeksWnd::OnServiceRequest)
END_MESSAGE_MAP()

COptGreeksWnd::COptGreeksWnd() = default;

COptGreeksWnd::~COptGreeksWnd() {
  DeleteData();
  DestroyAutoThread();
}

void COptGreeksWnd::SetDataInfo(COptGreeksThread* pThread, CWnd* pFirst, CWnd* pTarget) {
  m_pThread = pThread;
  m_pFirstWnd = pFirst;
  m_pTargetWnd = pTarget;
  // The rate and the period are asked for once, before the service window is created. Without a
  // live target window both keep their initial values. The rate arrives in thousandths: a reply of
  // 3500 is stored as 3.5.
  if (m_pTargetWnd && ::IsWindow(m_pTargetWnd->GetSafeHwnd())) {
    m_dRate = static_cast<double>(m_pTargetWnd->SendMessage(WM_TIV_GET_CD_INTEREST)) / 1000.0;
    m_nVolPeriod = static_cast<int>(m_pTargetWnd->SendMessage(WM_TIV_GET_VOLATILITY_PERIOD));
  }
}

BOOL COptGreeksWnd::CreateServiceWindow() {
  // OnCreate runs inside this call, so the receiver thread has been started, or has failed to
  // start, by the time it returns. The window has no size and no visible style and serves only to
  // take messages.
  return CreateEx(0, AfxRegisterWndClass(0), "OptGreeksThread window Notification Sink", 0, 0, 0, 0, 0, NULL,
                  NULL);
}

int COptGreeksWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CreateAutoThread();
  return 0;
}

void COptGreeksWnd::OnDestroy() { CWnd::OnDestroy(); }

void COptGreeksWnd::OnTimer(UINT_PTR nIDEvent) { CWnd::OnTimer(nIDEvent); }

LRESULT COptGreeksWnd::OnStopThread(WPARAM, LPARAM) {
  DestroyAutoThread();
  if (m_pThread) m_pThread->PostQuitThread();
  return 0;
}

LRESULT COptGreeksWnd::OnServiceRequest(WPARAM wParam, LPARAM lParam) {
  return SendAutoGreeks(reinterpret_cast<CIFAutoCommRcv*>(wParam), reinterpret_cast<const GREEKS_REQ*>(lParam));
}

void COptGreeksWnd::CreateAutoThread() {
  if (m_pRcvThread) DestroyAutoThread();
  auto* t = new CCurPriceUpdateRcvThread;
  t->SetThreadProc(&CCurPriceUpdateRcvThread::ThreadFunc);
  t->SetThreadParams(new UpdateRcvThreadParam{nullptr, this, WM_TIV_GREEKS_RT_NOTIFY, 0});
  // The thread starts suspended and is resumed only once it exists with its parameters. If
  // creation fails, m_pRcvThread stays null, and ReqAutoData then returns 0 without sending
  // anything.
  if (!t->CreateThread(CREATE_SUSPENDED)) {
    t->StopThread();
    return;
  }
  t->ResumeThread();
  m_pRcvThread = t;
}

// Releases every registration and entry, then stops the receiver.
void COptGreeksWnd::DestroyAutoThread() {
  // The order matters: ReqAutoData sends nothing once m_pRcvThread is null, so the registrations
  // must go first. The member is cleared before StopThread so that a notification handled in the
  // meantime finds no receiver and returns.
  DeleteData();
  if (m_pRcvThread) {
    CCurPriceUpdateRcvThread* t = m_pRcvThread;
    m_pRcvThread = nullptr;
    t->StopThread();
  }
}

CIFAutoCommRcv* COptGreeksWnd::GetPriceReceiver() { return m_pRcvThread; }

// Undoes each registration with the mask it was made with: 1 for a series or an underlying, 3 for
// options. The options of one underlying are released in a single request. The pointer arrays own
// their entries, so these are deleted here; a second call finds an empty array and does nothing,
// which lets the stop, the exit and the destructor all call it.
void COptGreeksWnd::DeleteData() {
  for (INT_PTR s = 0; s < m_arSeries.GetSize(); ++s) {
    auto* series = static_cast<UNDERLYING_DATA*>(m_arSeries[s]);
    if (series->bRegistered && series->pCodeTable) ReqAutoData(series->pCodeTable, 0, 1);
    for (INT_PTR u = 0; u < series->arUnderlying.GetSize(); ++u) {
      auto* d = static_cast<UNDERLYING_DATA_DETAIL*>(series->arUnderlying[u]);
      if (d->bLoaded && d->pCodeTable) ReqAutoData(d->pCodeTable, 0, 1);
      CPtrArray codes;
      for (INT_PTR i = 0; i < d->table.GetCodeInfoArray()->GetSize(); ++i) {
        auto* info = static_cast<GREEKSCALC_CODEINFO*>(d->table.GetCodeInfoArray()->GetAt(i));
        if (info->pCodeTable && info->nWndCount > 0) codes.Add(info->pCodeTable);
      }
      if (!codes.IsEmpty()) ReqAutoData(&codes, 0, 3);
      for (INT_PTR i = 0; i < d->arQuoteRcv.GetSize(); ++i) delete static_cast<UNDERLYING_RCV*>(d->arQuoteRcv[i]);
      delete d;
    }
    delete series;
  }
  m_arSeries.RemoveAll();
}

// ---- Lookups ------------------------------------------------------------------------------

UNDERLYING_DATA* COptGreeksWnd::GeContinuousInfo(LPCSTR lpszCode, int* pnIndex) {
  if (pnIndex) *pnIndex = -1;
  if (!lpszCode) return nullptr;
  for (INT_PTR i = 0; i < m_arSeries.GetSize(); ++i) {
    auto* s = static_cast<UNDERLYING_DATA*>(m_arSeries[i]);
    // With a code record the series is matched on that record's szRawCode, otherwise on the text
    // stored when it was created. The first match in the order of creation wins.
    const bool match = s->pCodeTable ? StartsWith(s->pCodeTable->szRawCode, sizeof s->pCodeTable->szRawCode, lpszCode)
                                     : StartsWith(s->szCode, sizeof s->szCode, lpszCode);
    if (match) {
      if (pnIndex) *pnIndex = static_cast<int>(i);
      return s;
    }
  }
  return nullptr;
}

// A null pSeries searches every series, which a reply needs because it names the underlying but
// not its series. The index returned is that of the series, not of the underlying within it.
UNDERLYING_DATA_DETAIL* COptGreeksWnd::GetUnderlyingInfo(UNDERLYING_DATA* pSeries, LPCSTR lpszCode, int* pnSeries) {
  if (pnSeries) *pnSeries = -1;
  if (!lpszCode) return nullptr;
  for (INT_PTR i = 0; i < m_arSeries.GetSize(); ++i) {
    auto* s = static_cast<UNDERLYING_DATA*>(m_arSeries[i]);
    if (pSeries && s != pSeries) continue;
    for (INT_PTR u = 0; u < s->arUnderlying.GetSize(); ++u) {
      auto* d = static_cast<UNDERLYING_DATA_DETAIL*>(s->arUnderlying[u]);
      if (StartsWith(d->szCode, sizeof d->szCode, lpszCode)) {
        if (pnSeries) *pnSeries = static_cast<int>(i);
        return d;
      }
    }
  }
  return nullptr;
}

bool COptGreeksWnd::FindOption(const char* pszExchange, const char* pszCode, CODE_TABLE* pCode,
                               UNDERLYING_DATA** ppSeries, UNDERLYING_DATA_DETAIL** ppDetail,
                               GREEKSCALC_CODEINFO** ppInfo) {
  // The codes of the series and the underlying come from the option's own record, then the
  // exchange and code find the entry in that underlying's table. The three outputs are written
  // only on success, so callers may leave them uninitialised and must test the result.
  if (!pCode) return false;
  char series[32], underlying[32], code[32], exchange[10];
  CopyText(series, sizeof series, pCode->szOptUnderlying, sizeof pCode->szOptUnderlying);
  CopyText(underlying, sizeof underlying, pCode->szUnderlyingCode, sizeof pCode->szUnderlyingCode);
  CopyText(code, sizeof code, pszCode, 31);
  CopyText(exchange, sizeof exchange, pszExchange, 9);
  UNDERLYING_DATA* s = GeContinuousInfo(series);
  if (!s) return false;
  UNDERLYING_DATA_DETAIL* d = GetUnderlyingInfo(s, underlying);
  if (!d) return false;
  GREEKSCALC_CODEINFO* info = d->table.GetJongMokGreeksCalcCodeInfo(exchange, code);
  if (!info) return false;
  *ppSeries = s;
  *ppDetail = d;
  *ppInfo = info;
  return true;
}

// The values lie at the start of the block, so this is a view of the stored state: a write through
// it changes the option itself.
GREEKS_VALUES* COptGreeksWnd::Values(GREEKSCALC_CODEINFO* pInfo) {
  return reinterpret_cast<GREEKS_VALUES*>(pInfo->byGreeksBlock);
}

void COptGreeksWnd::GetTick(const GREEKSCALC_CODEINFO* p, RT_TICK& tick) {
  Load(TickAt(p), tick, kTickPtr, FlagAt(TickAt(p) + kTickPtr) ? p->pCodeTable : nullptr);
}

void COptGreeksWnd::GetHoka(const GREEKSCALC_CODEINFO* p, RT_HOKA& hoka) {
  Load(HokaAt(p), hoka, kHokaPtr, FlagAt(HokaAt(p) + kHokaPtr) ? p->pCodeTable : nullptr);
}

// ---- Requests -----------------------------------------------------------------------------

void COptGreeksWnd::SendDataRequest(int nTrCode, const void* pBody) {
  if (!m_pTargetWnd || !::IsWindow(m_pTargetWnd->GetSafeHwnd())) return;
  gateway::SendDataRequest(m_pTargetWnd->GetSafeHwnd(), GetSafeHwnd(), nTrCode, const_cast<void*>(pBody));
}

void COptGreeksWnd::ReqJongMokData(CPtrArray* pCodes) {
  // Each option gets its own request, a body of 9 bytes of exchange and 31 of code with no
  // separator.
  for (INT_PTR i = 0; pCodes && i < pCodes->GetSize(); ++i) {
    auto* c = static_cast<const CODE_TABLE*>(pCodes->GetAt(i));
    char body[40];
    CopyText(body, 9, c->szExchangeId, sizeof c->szExchangeId);
    CopyText(body + 9, 31, c->szCode, sizeof c->szCode);
    SendDataRequest(greeks::kTrOptionSnapshot, body);
  }
}

void COptGreeksWnd::ReqUnderlyingData(CODE_TABLE* c) {
  char body[55];
  CopyText(body, 9, c->szExchangeId, sizeof c->szExchangeId);
  CopyText(body + 9, 31, c->szCode, sizeof c->szCode);
  // The fields fill the 55 bytes exactly (9 + 31 + 4 + 10 + 1) and none carries a terminator of
  // its own.
  std::memcpy(body + 40, "0001", 4);
  std::memset(body + 44, '0', 10);
  body[54] = 'N';
  SendDataRequest(greeks::kTrUnderlyingSnapshot, body);
}

void COptGreeksWnd::ReqContinuousData(CODE_TABLE* c) {
  char body[45];
  CopyText(body, 9, c->szExchangeId, sizeof c->szExchangeId);
  CopyText(body + 9, 31, c->szCode, sizeof c->szCode);
  char digits[16];
  // The period must fill exactly four digits: 20 is sent as "0020", a negative period as "0000",
  // and 12345 keeps its last four digits, "2345".
  std::snprintf(digits, sizeof digits, "%04d", m_nVolPeriod < 0 ? 0 : m_nVolPeriod % 10000);
  std::memcpy(body + 40, digits, 4);
  body[44] = '\0';
  SendDataRequest(greeks::kTrSeriesHistory, body);
}

int COptGreeksWnd::ReqAutoData(CODE_TABLE* pCode, int bRegister, int nKinds) {
  if (!pCode) return 0;
  CPtrArray one;
  one.Add(pCode);
  return ReqAutoData(&one, bRegister, nKinds);
}

int COptGreeksWnd::ReqAutoData(CPtrArray* pCodes, int bRegister, int nKinds) {
  // Without a receiver or a target nothing is sent and the result is 0, the same as for an empty
  // list or a failed allocation.
  if (!pCodes || pCodes->IsEmpty() || !m_pRcvThread || !m_pTargetWnd) return 0;
  const INT_PTR n = pCodes->GetSize();
  auto* entries = new (std::nothrow) AUTOUPDATE_SETINFO[static_cast<size_t>(n)];
  if (!entries) return 0;
  for (INT_PTR i = 0; i < n; ++i) {
    auto* c = static_cast<const CODE_TABLE*>(pCodes->GetAt(i));
    AUTOUPDATE_SETINFO& e = entries[i];
    std::memset(&e, 0, sizeof e);
    CopyText(e.szCode, sizeof e.szCode, c->szCode, sizeof c->szCode);
    CopyText(e.szExchange, sizeof e.szExchange, c->szExchangeId, sizeof c->szExchangeId);
    e.cCodeKind = c->cInstKind;
    // The mask is the same for the whole call, so codes that need different masks go in separate
    // calls.
    e.nFieldMask = nKinds;
  }
  AUTOUPDATE_REQUEST req{1, 0, 'N', bRegister ? 1 : 0, static_cast<int>(n), entries};
  // The entries are freed right after this call, so the request's pointer to them is good only
  // while it runs.
  const LRESULT r = m_pRcvThread->SendRegistration(m_pTargetWnd->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME, &req);
  delete[] entries;
  m_pRcvThread->SetSuspendMode(1);
  return static_cast<int>(r);
}

// ---- Registration -------------------------------------------------------------------------

void COptGreeksWnd::SetUnderlyingWndInfo(CPtrArray* pRcvs, CIFAutoCommRcv* pReceiver, int bRegister, int nCount) {
  for (INT_PTR i = 0; i < pRcvs->GetSize(); ++i) {
    auto* r = static_cast<UNDERLYING_RCV*>(pRcvs->GetAt(i));
    if (r->pReceiver != pReceiver) continue;
    // The count is in options, not in calls. A receiver that registers 5 options and releases 3
    // keeps a count of 2 and still gets the underlying's quotes; releasing 2 more deletes its
    // entry. The loop returns right after the removal, so the shifted indices don't matter.
    r->nRefCount += bRegister ? nCount : -nCount;
    if (r->nRefCount <= 0) {
      delete r;
      pRcvs->RemoveAt(i);
    }
    return;
  }
  if (bRegister) pRcvs->Add(new UNDERLYING_RCV{nCount, pReceiver});
}

// Sorts the changed pairs of a frame: pairs with an entry now are new registrations,
// pairs without one while unregistering are released.
void COptGreeksWnd::ApplyFrame(UNDERLYING_DATA_DETAIL* d, HGLOBAL hFrame, int nSize, int bRegister, CPtrArray* pNew,
                               CPtrArray* pRelease) {
  if (!hFrame) return;
  // The table must already hold the result of the change, as the sorting looks at what it contains
  // now. A pair still present while unregistering goes to neither list, because its entry is still
  // in use. The frame is unlocked here but stays the caller's to free.
  const BYTE* frame = static_cast<const BYTE*>(::GlobalLock(hFrame));
  const int n = FrameCount(frame, nSize);
  for (int i = 0; i < n; ++i) {
    AUTOUPDATE_SENDITEM e;
    std::memcpy(&e, frame + gateway::kRegFrameHeadSize + i * gateway::kSendItemSize, sizeof e);
    char code[32], exchange[10];
    CopyText(code, sizeof code, e.szCode, sizeof e.szCode);
    CopyText(exchange, sizeof exchange, e.szExchange, sizeof e.szExchange);
    GREEKSCALC_CODEINFO* info = d->table.GetJongMokGreeksCalcCodeInfo(exchange, code);
    if (info) {
      if (bRegister && info->pCodeTable) pNew->Add(info->pCodeTable);
    } else if (CODE_TABLE* c = CCodeTableMan::GetCodeRecord(code)) {
      pRelease->Add(c);
    }
  }
  ::GlobalUnlock(hFrame);
}

void COptGreeksWnd::DropEmpty(UNDERLYING_DATA* s, UNDERLYING_DATA_DETAIL* d) {
  // An underlying stays while it has an option entry or a quote receiver. When the last one goes,
  // its registration is released before it is deleted, and the series follows if this was its last
  // underlying. Either pointer may be dangling afterwards, so callers make this their last use of
  // them.
  if (d->table.GetCodeInfoCount() > 0 || !d->arQuoteRcv.IsEmpty()) return;
  if (d->bLoaded && d->pCodeTable) ReqAutoData(d->pCodeTable, 0, 1);
  for (INT_PTR i = 0; i < s->arUnderlying.GetSize(); ++i) {
    if (s->arUnderlying[i] == d) {
      s->arUnderlying.RemoveAt(i);
      break;
    }
  }
  delete d;
  if (!s->arUnderlying.IsEmpty()) return;
  if (s->bRegistered && s->pCodeTable) ReqAutoData(s->pCodeTable, 0, 1);
  for (INT_PTR i = 0; i < m_arSeries.GetSize(); ++i) {
    if (m_arSeries[i] == s) {
      m_arSeries.RemoveAt(i);
      break;
    }
  }
  delete s;
}

void COptGreeksWnd::PushCurrent(UNDERLYING_DATA* s, UNDERLYING_DATA_DETAIL* d, CIFAutoCommRcv* r,
                                const GREEKS_REQ* q) {
  if (!q->pSetInfo || q->nCount <= 0) return;
  // The mask of the first entry stands for the whole request.
  const int flags = q->pSetInfo[0].nFieldMask;
  for (int i = 0; i < q->nCount; ++i) {
    char code[32], exchange[10];
    CopyText(code, sizeof code, q->pSetInfo[i].szCode, sizeof q->pSetInfo[i].szCode);
    CopyText(exchange, sizeof exchange, q->pSetInfo[i].szExchange, sizeof q->pSetInfo[i].szExchange);
    GREEKSCALC_CODEINFO* info = d->table.GetJongMokGreeksCalcCodeInfo(exchange, code);
    // An option whose snapshot or first quote hasn't come yet is skipped; the screen gets it when
    // that record arrives and is pushed to the option's receivers.
    if (!info || !Values(info)->nLoaded) continue;
    if (d->bLoaded) SendGreeksData(s, info, r);
    if (flags & GREEKSCALC_BIT_TICK) SendSiseHokaData(info, TIV_PUSH_TICK, r);
    if (flags & GREEKSCALC_BIT_HOKA) SendSiseHokaData(info, TIV_PUSH_HOKA, r);
  }
  if ((flags & GREEKSCALC_BIT_TICK) && d->bQuote) SendUnderlyingSiseData(d, r);
}

int COptGreeksWnd::SendAutoGreeks(CIFAutoCommRcv* pReceiver, const GREEKS_REQ* q) {
  if (!pReceiver) return 0;
  if (!q) {
    // The receiver stops: every registration it holds goes, with what it leaves unused.
    for (INT_PTR s = m_arSeries.GetSize() - 1; s >= 0; --s) {
      // Both loops run backwards because DropEmpty may remove the current underlying, and the
      // series with it; the entries still to be visited keep their indices.
      auto* series = static_cast<UNDERLYING_DATA*>(m_arSeries[s]);
      for (INT_PTR u = series->arUnderlying.GetSize() - 1; u >= 0; --u) {
        auto* d = static_cast<UNDERLYING_DATA_DETAIL*>(series->arUnderlying[u]);
        int size = 0;
        HGLOBAL frame = d->table.RemoveGreeksCalcReceiver(pReceiver, &size);
        CPtrArray added, release;
        ApplyFrame(d, frame, size, 0, &added, &release);
        if (frame) ::GlobalFree(frame);
        if (!release.IsEmpty()) ReqAutoData(&release, 0, 3);
        for (INT_PTR i = d->arQuoteRcv.GetSize() - 1; i >= 0; --i) {
          auto* r = static_cast<UNDERLYING_RCV*>(d->arQuoteRcv[i]);
          if (r->pReceiver != pReceiver) continue;
          delete r;
          d->arQuoteRcv.RemoveAt(i);
        }
        DropEmpty(series, d);
        // The series may be deleted by now, so its pointer is only compared, not followed. The
        // index is checked first, as the array may have become shorter.
        if (s >= m_arSeries.GetSize() || m_arSeries[s] != series) break;  // the series went with it
      }
    }
    return 1;
  }
  if (q->nCount <= 0 || q->nCount > gateway::kMaxRegEntries || !q->pSetInfo) return 0;
  const int bRegister = q->nMode == 1;
  char seriesCode[32], underlyingCode[32];
  CopyText(seriesCode, sizeof seriesCode, q->szSeries, sizeof q->szSeries);
  CopyText(underlyingCode, sizeof underlyingCode, q->szUnderlying, sizeof q->szUnderlying);

  UNDERLYING_DATA* s = GeContinuousInfo(seriesCode);
  if (!s) {
    if (!bRegister) return 0;
    // The entry is kept even when the code has no record; lookups then use the copied text, and no
    // history is requested. The history is asked for only when the series is created, so further
    // registrations share the one reply.
    s = new UNDERLYING_DATA;
    s->pCodeTable = CCodeTableMan::GetCodeRecord(seriesCode);
    CopyText(s->szCode, sizeof s->szCode, seriesCode, sizeof seriesCode);
    m_arSeries.Add(s);
    if (s->pCodeTable) ReqContinuousData(s->pCodeTable);
  }
  UNDERLYING_DATA_DETAIL* d = GetUnderlyingInfo(s, underlyingCode);
  if (!d) {
    if (!bRegister) return 0;
    d = new UNDERLYING_DATA_DETAIL;
    d->pCodeTable = CCodeTableMan::GetCodeRecord(underlyingCode);
    CopyText(d->szCode, sizeof d->szCode, underlyingCode, sizeof underlyingCode);
    s->arUnderlying.Add(d);
    if (d->pCodeTable) ReqUnderlyingData(d->pCodeTable);
  }

  const int flags = q->pSetInfo[0].nFieldMask;
  int size = 0;
  // The table returns a frame of the pairs whose registration has changed. An empty frame is no
  // error: a second screen that asks for options already registered changes nothing upstream, but
  // still has to be counted and sent the current values below.
  HGLOBAL frame = d->table.SetGreeksCalcCode(pReceiver, q, &size);
  const int changed = frame ? FrameCount(static_cast<const BYTE*>(::GlobalLock(frame)), size) : 0;
  if (frame) ::GlobalUnlock(frame);
  if (changed > 0) {
    // Stored values go out before the new registrations are made, so the receiver starts from the
    // current state.
    if (bRegister) PushCurrent(s, d, pReceiver, q);
    CPtrArray added, release;
    ApplyFrame(d, frame, size, bRegister, &added, &release);
    // Real-time data is registered before the snapshots are requested, so that no quote falls
    // between the two. OnReplyOption then keeps what a live record has already filled.
    if (!added.IsEmpty()) ReqAutoData(&added, 1, 3);
    if (!release.IsEmpty()) ReqAutoData(&release, 0, 3);
    if (flags & GREEKSCALC_BIT_TICK) SetUnderlyingWndInfo(&d->arQuoteRcv, pReceiver, bRegister, q->nCount);
    ::GlobalFree(frame);
    if (!added.IsEmpty()) ReqJongMokData(&added);
    DropEmpty(s, d);
    return 1;
  }
  if (frame) ::GlobalFree(frame);
  // No pair changed upstream, yet the receiver's count for the underlying's quotes still has to
  // follow the request.
  if (flags & GREEKSCALC_BIT_TICK) SetUnderlyingWndInfo(&d->arQuoteRcv, pReceiver, bRegister, q->nCount);
  if (bRegister) PushCurrent(s, d, pReceiver, q);
  else DropEmpty(s, d);
  return 1;
}

// ---- Pricing and pushes -------------------------------------------------------------------

bool COptGreeksWnd::PricingInput(const GREEKSCALC_CODEINFO* pInfo, double S, DERIVATIVE_PRICING_INPUT_VALUES& in) const {
  const CODE_TABLE* c = pInfo->pCodeTable;
  if (!c) return false;
  // S is the price of the series, not that of the underlying. The volatility is left out of this
  // input, since the callers hand dHV to GetOptionValues themselves.
  greeks::FillPricingInput(in, c, S, m_dRate / 100000.0, 0);
  in.nCallPut = c->cOptionType == '1' ? DERIVATIVE_CALL : DERIVATIVE_PUT;
  in.dMultiplier = 1.0;
  return true;
}

void COptGreeksWnd::StoreGreeks(GREEKSCALC_CODEINFO* pInfo, const DERIVATIVE_OPTION_VALUES& o) {
  GREEKS_VALUES* v = Values(pInfo);
  v->dIV = o.dIV;
  v->dDelta = o.dDelta;
  v->dGamma = o.dGamma;
  v->dTheta = o.dTheta;
  v->dVega = o.dVega;
  v->dRho = o.dRho;
  v->dTheoretical = o.dTheoretical;
  // Both differences use the price stored in the block, so that price must be set before the
  // calculation. With a price of 2.10 and a theoretical value of 2.00, dDiff is 0.10 and dDiffRate
  // is 5 percent. A theoretical value below 0.01 gives NaN instead of a huge ratio or a division
  // by zero.
  v->dDiff = v->dPrice - v->dTheoretical;
  v->dDiffRate = gIsGreaterThanEqual(v->dTheoretical, 0.01, 2) ? v->dDiff * 100.0 / v->dTheoretical
                                                                : std::numeric_limits<double>::quiet_NaN();
  v->dIntrinsic = o.dIntrinsic;
  v->dTimeValue = o.dTimeValue;
}

void COptGreeksWnd::CalcGreeks(GREEKSCALC_CODEINFO* pInfo, double S, double dHV) {
  DERIVATIVE_PRICING_INPUT_VALUES in;
  // Without a code record the earlier results stay in the block untouched.
  if (!PricingInput(pInfo, S, in)) return;
  DERIVATIVE_OPTION_VALUES o;
  m_pricing.GetOptionValues(Values(pInfo)->dPrice, dHV, &in, o);
  StoreGreeks(pInfo, o);
}

void COptGreeksWnd::SendGreeksData(UNDERLYING_DATA* s, GREEKSCALC_CODEINFO* p, CIFAutoCommRcv* r) {
  GREEKS_DATA g;
  // The message is assembled from the block, the two unpacked bodies and the series' dHV, so it
  // reflects the state at the moment of sending. With r given it goes to that receiver alone;
  // otherwise to each window of the option, whatever kinds it asked for.
  std::memcpy(&g.values, p->byGreeksBlock, sizeof g.values);
  GetTick(p, g.tick);
  GetHoka(p, g.hoka);
  g.dHV = s->dHV;
  g.pCodeTable = p->pCodeTable;
  if (r) {
    Push(r, TIV_PUSH_GREEKS, &g, sizeof g);
    return;
  }
  ForEachReceiver(p, [&](CIFAutoCommRcv* each, int) { Push(each, TIV_PUSH_GREEKS, &g, sizeof g); });
}

void COptGreeksWnd::SendSiseHokaData(GREEKSCALC_CODEINFO* p, int nKind, CIFAutoCommRcv* r) {
  // Both bodies are declared outside the branches because body points to one of them until the
  // pushes are done. A body not filled yet is sent as well, with a null pCodeTable.
  RT_TICK tick;
  RT_HOKA hoka;
  const void* body;
  int len, bit;
  if (nKind == TIV_PUSH_TICK) {
    GetTick(p, tick);
    body = &tick;
    len = sizeof tick;
    bit = GREEKSCALC_BIT_TICK;
  } else {
    GetHoka(p, hoka);
    body = &hoka;
    len = sizeof hoka;
    bit = GREEKSCALC_BIT_HOKA;
  }
  if (r) {
    Push(r, nKind, body, len);
    return;
  }
  ForEachReceiver(p, [&](CIFAutoCommRcv* each, int kinds) {
    if (kinds & bit) Push(each, nKind, body, len);
  });
}

void COptGreeksWnd::SendUnderlyingSiseData(UNDERLYING_DATA_DETAIL* d, CIFAutoCommRcv* r) {
  // No filter by kind is needed here: a receiver enters arQuoteRcv only when its request carries
  // the tick bit.
  if (r) {
    Push(r, TIV_PUSH_TICK, &d->tick, sizeof d->tick);
    return;
  }
  for (INT_PTR i = 0; i < d->arQuoteRcv.GetSize(); ++i)
    Push(static_cast<UNDERLYING_RCV*>(d->arQuoteRcv[i])->pReceiver, TIV_PUSH_TICK, &d->tick, sizeof d->tick);
}

bool COptGreeksWnd::Priced(const UNDERLYING_DATA* s, const UNDERLYING_DATA_DETAIL* d) {
  // An underlying without a code record is not waited for, because no snapshot was requested for
  // it and bLoaded would stay 0 for good.
  return (!d->pCodeTable || d->bLoaded) && s->dPrice > 0;
}

void COptGreeksWnd::RecalcSeries(UNDERLYING_DATA* s) {
  if (s->dPrice <= 0) return;
  for (INT_PTR u = 0; u < s->arUnderlying.GetSize(); ++u) {
    auto* d = static_cast<UNDERLYING_DATA_DETAIL*>(s->arUnderlying[u]);
    // The loaded options of the underlying priced at once, then pushed in their order.
    CPtrArray* infos = d->table.GetCodeInfoArray();
    // priced, ins and prices grow together, so index k means the same option in each and in
    // values. loaded can be longer: an option without a code record is not priced but is still
    // pushed, with the values it has.
    std::vector<GREEKSCALC_CODEINFO*> loaded, priced;
    std::vector<DERIVATIVE_PRICING_INPUT_VALUES> ins;
    std::vector<double> prices;
    for (INT_PTR i = 0; i < infos->GetSize(); ++i) {
      auto* info = static_cast<GREEKSCALC_CODEINFO*>(infos->GetAt(i));
      if (!Values(info)->nLoaded) continue;
      loaded.push_back(info);
      DERIVATIVE_PRICING_INPUT_VALUES in;
      if (!PricingInput(info, s->dPrice, in)) continue;
      priced.push_back(info);
      ins.push_back(in);
      prices.push_back(Values(info)->dPrice);
    }
    std::vector<DERIVATIVE_OPTION_VALUES> values(priced.size());
    // One batch call prices the whole underlying, and the results are stored before the first push
    // goes out.
    m_pricing.GetOptionValues(static_cast<int>(priced.size()), prices.data(), s->dHV, ins.data(), values.data());
    for (size_t k = 0; k < priced.size(); ++k) StoreGreeks(priced[k], values[k]);
    for (GREEKSCALC_CODEINFO* info : loaded) SendGreeksData(s, info, nullptr);
  }
}

// ---- Replies ------------------------------------------------------------------------------

LRESULT COptGreeksWnd::OnNotifyDataLoad(WPARAM wParam, LPARAM lParam) {
  ProcessReply(reinterpret_cast<const BYTE*>(lParam), static_cast<int>(wParam));
  return 0;
}

void COptGreeksWnd::ProcessReply(const BYTE* pRecord, int nBodyLen) {
  if (!pRecord || nBodyLen < 0) return;
  DATA_RCVHEADER head;
  // The record may not be aligned for the header's type, so it is copied. nBodyLen does not count
  // the header, and a reply with an error result is dropped without a retry.
  std::memcpy(&head, pRecord, sizeof head);
  if (head.nResult != 0) return;
  const BYTE* body = pRecord + sizeof head;
  switch (head.nTrCode) {
    case greeks::kTrOptionSnapshot: OnReplyOption(body, nBodyLen); break;
    case greeks::kTrUnderlyingSnapshot: OnReplyUnderlying(body, nBodyLen); break;
    case greeks::kTrSeriesHistory: OnReplyHistory(body, nBodyLen); break;
    default: break;
  }
}

void COptGreeksWnd::OnReplyOption(const BYTE* b, int nLen) {
  // A shorter body is dropped whole, because everything below reads at fixed offsets.
  if (nLen < greeks::kSnapshotReplySize) return;
  char exchange[10], code[32];
  CopyText(exchange, sizeof exchange, reinterpret_cast<const char*>(b), 9);
  CopyText(code, sizeof code, reinterpret_cast<const char*>(b) + 9, 31);
  CODE_TABLE* c = CCodeTableMan::GetCodeRecord(code);
  if (!c || c->cInstKind != '6') return;
  UNDERLYING_DATA* s;
  UNDERLYING_DATA_DETAIL* d;
  GREEKSCALC_CODEINFO* info;
  if (!FindOption(exchange, code, c, &s, &d, &info)) return;
  GREEKS_VALUES* v = Values(info);
  // From here on PushCurrent and RecalcSeries include this option.
  v->nLoaded = 1;
  if (v->llQuoteStamp == 0) v->dPrice = Number(b + 40, 16);  // a live quote is newer than any snapshot

  // The snapshot fills the tick only if no live record has done so; otherwise it would put older
  // data over newer. The hoka has its own flag and is decided separately.
  if (!FlagAt(TickAt(info) + kTickPtr)) {
    RT_TICK t;
    std::memset(&t, 0, sizeof t);
    auto* q = reinterpret_cast<BYTE*>(&t);
    // Each row copies len bytes from an offset in the reply to an offset in RT_TICK: {9, 18, 31}
    // moves the 31 bytes of the code from 9 to 18. The targets are plain numbers, so a change to
    // the struct's layout must be carried over here by hand.
    static const struct { int from, to, len; } kTick[] = {
        {9, 18, 31},   {0, 49, 9},    {56, 58, 17},  {231, 75, 16}, {40, 91, 16},  {93, 107, 16},
        {157, 123, 16}, {205, 139, 10}, {109, 149, 48}, {73, 197, 10}, {83, 247, 10}, {173, 283, 32},
        {283, 347, 26}, {257, 373, 26}, {517, 399, 20}};
    for (const auto& f : kTick) std::memcpy(q + f.to, b + f.from, static_cast<size_t>(f.len));
    t.pCodeTable = c;
    Store(TickAt(info), t, kTickPtr);
  }
  if (!FlagAt(HokaAt(info) + kHokaPtr)) {
    RT_HOKA h;
    std::memset(&h, 0, sizeof h);
    auto* q = reinterpret_cast<BYTE*>(&h);
    std::memcpy(q + 18, b + 9, 31);
    std::memcpy(q + 49, b + 0, 9);
    std::memcpy(q + 58, b + 40, 16);
    std::memcpy(q + 74, b + 215, 16);
    // Each of the five levels is 52 bytes made of two halves of 26, and the halves change places.
    // For k = 1, reply bytes from 335 go to 142 and those from 309 go to 168.
    for (int k = 0; k < 5; ++k) {
      std::memcpy(q + 90 + 52 * k, b + 283 + 52 * k, 26);
      std::memcpy(q + 116 + 52 * k, b + 257 + 52 * k, 26);
    }
    std::memcpy(q + 350, b + 517, 10);
    std::memcpy(q + 360, b + 527, 10);
    Store(HokaAt(info), h, kHokaPtr);
  }
  // The bodies don't depend on the series' price, so they go out even when the calculation below
  // has to wait.
  SendSiseHokaData(info, TIV_PUSH_TICK, nullptr);
  SendSiseHokaData(info, TIV_PUSH_HOKA, nullptr);
  // If the price or the underlying's snapshot is still to come, the option stays loaded and a
  // later RecalcSeries prices it.
  if (!Priced(s, d)) return;
  CalcGreeks(info, s->dPrice, s->dHV);
  SendGreeksData(s, info, nullptr);
}

void COptGreeksWnd::OnReplyUnderlying(const BYTE* b, int nLen) {
  if (nLen < greeks::kUnderlyingHeadSize) return;
  char code[32];
  CopyText(code, sizeof code, reinterpret_cast<const char*>(b) + 9, 31);
  UNDERLYING_DATA_DETAIL* d = GetUnderlyingInfo(nullptr, code);
  if (!d) return;
  // The count is bounded by the rows the body holds.
  const int count = static_cast<int>(Number(b + 40, 4));
  const int rows = (nLen - greeks::kUnderlyingHeadSize) / greeks::kUnderlyingRowSize;
  // A quote already taken from a live record is kept, as in OnReplyOption.
  if (count > 0 && rows > 0 && !d->bQuote) {
    std::memset(&d->tick, 0, sizeof d->tick);
    auto* q = reinterpret_cast<BYTE*>(&d->tick);
    static const struct { int from, to, len; } kFields[] = {{9, 18, 31},  {0, 49, 9},    {95, 58, 1},
                                                            {79, 59, 16}, {96, 75, 16},  {63, 91, 16},
                                                            {137, 149, 48}, {112, 197, 25}, {185, 247, 10}};
    for (const auto& f : kFields) std::memcpy(q + f.to, b + f.from, static_cast<size_t>(f.len));
    d->tick.pCodeTable = d->pCodeTable;
    d->bQuote = 1;
    SendUnderlyingSiseData(d, nullptr);
  }
  // This is set even when the reply has no rows: the options need only the series' price, and
  // Priced would otherwise hold them back. The registration follows, and DeleteData and DropEmpty
  // use the same flag to know that it must be undone.
  d->bLoaded = 1;
  if (d->pCodeTable) ReqAutoData(d->pCodeTable, 1, 1);
}

void COptGreeksWnd::OnReplyHistory(const BYTE* b, int nLen) {
  if (nLen < greeks::kHistoryHeadSize) return;
  char code[32];
  CopyText(code, sizeof code, reinterpret_cast<const char*>(b) + 9, 31);
  UNDERLYING_DATA* s = GeContinuousInfo(code);
  if (!s) return;
  // The count is bounded by the rows the body holds.
  int n = static_cast<int>(Number(b + 40, 5));
  const int rows = (nLen - greeks::kHistoryHeadSize) / greeks::kHistoryRowSize;
  if (n < 0) n = 0;
  if (n > rows) n = rows;
  const BYTE* row = b + greeks::kHistoryHeadSize;
  // The count includes row 0, the day so far, while the sums below cover rows 1 to n - 1. Both
  // sums start again from zero, so a repeated reply doesn't add to the earlier one.
  s->nCount = n;
  s->dSum = s->dSumSq = 0;
  if (n > 0) {
    // Row 0 is the day so far; a live record of the series that came first is newer.
    if (!s->bLive) s->dPrice = Number(row + 9, 17);
    // The previous close is taken from row 0 even if a live price has come first, as GetHV needs
    // it for the latest day's move.
    s->dPrevClose = Number(row + 26, 17);
  }
  if (n > 1) {
    // One allocation holds both lists: with n = 21 there are 40 doubles, closes in 0 to 19 and
    // previous closes in 20 to 39. Row 0 is left out because its price still moves; it enters
    // through GetHV. If the allocation fails, the sums stay 0.
    double* closes = new (std::nothrow) double[static_cast<size_t>(2 * (n - 1))];
    if (closes) {
      double* prevs = closes + (n - 1);
      for (int i = 1; i < n; ++i) {
        closes[i - 1] = Number(row + i * greeks::kHistoryRowSize + 9, 17);
        prevs[i - 1] = Number(row + i * greeks::kHistoryRowSize + 26, 17);
      }
      CDerivativePricingingLib::GetBasicHvValue(closes, prevs, n - 1, s->dSum, s->dSumSq);
      delete[] closes;
    }
  }
  s->bRegistered = 1;
  if (s->pCodeTable) ReqAutoData(s->pCodeTable, 1, 1);
  // dHV must be set before RecalcSeries, which prices with it and sends it out.
  s->dHV = CDerivativePricingingLib::GetHV(s->dSum, s->dSumSq, s->dPrevClose, s->dPrice, n);
  RecalcSeries(s);
}

// ---- Real-time records --------------------------------------------------------------------

LRESULT COptGreeksWnd::OnThreadReturn(WPARAM, LPARAM) {
  ::ReplyMessage(1);
  // A push may let another message in while records are being handled. Such a nested notification
  // returns at once, and its records wait in the receiver's buffer for a later notification to
  // collect them.
  if (m_bBusy || !m_pRcvThread) return 1;
  m_bBusy = 1;
  CPtrArray nodes;
  m_pRcvThread->GetAutoUpdateRcvBuffer(&nodes);
  ProcessRealData(nodes);
  // The nodes can be freed because the records were copied out of them during processing.
  CCurPriceUpdateRcvThread::DeleteRcvBuffer(&nodes);
  m_bBusy = 0;
  return 1;
}

// Oldest first, so that of records with equal stamps the newest is the one kept.
void COptGreeksWnd::ProcessRealData(CPtrArray& nodes) {
  for (INT_PTR n = 0; n < nodes.GetSize(); ++n) {
    auto* node = static_cast<RT_PUSH*>(nodes[n]);
    if (!node || !node->pData) continue;
    if (node->nKind == TIV_PUSH_HOKA) {
      const auto* body = basekit::PushRecord<const RT_HOKA>(node);
      if (!body) continue;
      RT_HOKA h;
      std::memcpy(&h, body, sizeof h);
      // Only options, kind '6', keep a hoka; records for other instruments are ignored.
      if (!h.pCodeTable || h.pCodeTable->cInstKind != '6') continue;
      UNDERLYING_DATA* s;
      UNDERLYING_DATA_DETAIL* d;
      GREEKSCALC_CODEINFO* info;
      if (!FindOption(h.szExchange, h.szCode, h.pCodeTable, &s, &d, &info)) continue;
      // There is no check of time stamps here: the last record in the list wins, which is why the
      // list is walked from the oldest.
      Store(HokaAt(info), h, kHokaPtr);
      SendSiseHokaData(info, TIV_PUSH_HOKA, nullptr);
      continue;
    }
    const auto* body = basekit::PushRecord<const RT_TICK>(node);
    // The first quote after a registration counts as any other.
    if ((node->nKind != TIV_PUSH_TICK && node->nKind != TIV_PUSH_FIRST_TICK) || !body) continue;
    RT_TICK t;
    std::memcpy(&t, body, sizeof t);
    CODE_TABLE* c = t.pCodeTable;
    if (!c) continue;
    int date, time;
    Stamp(t, date, time);
    const double price = Number(t.szPrice, sizeof t.szPrice);
    if (c->cInstKind == '6') {
      UNDERLYING_DATA* s;
      UNDERLYING_DATA_DETAIL* d;
      GREEKSCALC_CODEINFO* info;
      if (!FindOption(t.szExchange, t.szCode, c, &s, &d, &info)) continue;
      GREEKS_VALUES* v = Values(info);
      // The old price is taken before it is overwritten, for the comparison below.
      const double previous = v->dPrice;
      // A stamp other than 0 also tells OnReplyOption to leave the price alone when a snapshot
      // arrives late.
      v->llQuoteStamp = MergeDateTimeEx(date, static_cast<ULONG>(static_cast<uint32_t>(time)));
      v->dPrice = price;
      v->nLoaded = 1;
      Store(TickAt(info), t, kTickPtr);
      SendSiseHokaData(info, TIV_PUSH_TICK, nullptr);
      // The tick has been pushed in any case, but an unchanged price gives the same greeks, so the
      // calculation is skipped. Changes of the series' price reach the option through
      // RecalcSeries.
      if (Priced(s, d) && price != previous) {
        CalcGreeks(info, s->dPrice, s->dHV);
        SendGreeksData(s, info, nullptr);
      }
      continue;
    }
    // A series: the contract whose history keys it (a link code or the contract itself).
    for (INT_PTR i = 0; i < m_arSeries.GetSize(); ++i) {
      auto* s = static_cast<UNDERLYING_DATA*>(m_arSeries[i]);
      // Taken before the history too: the history's newest close is never newer.
      if (s->pCodeTable != c) continue;
      if (Older(date, time, s->nLastDate, s->nLastTime)) continue;
      // The stamp moves on even if the price is not positive, but such a record neither marks the
      // series as live nor changes its price.
      s->nLastDate = date;
      s->nLastTime = time;
      if (price > 0) s->bLive = 1;
      if (price > 0 && price != s->dPrice) {
        s->dPrice = price;
        // The sums of the closed days stay as they are; only the latest price is new, so dHV
        // follows each price change without reading the history again. Before the history has
        // arrived, nCount and the sums still hold their initial values.
        s->dHV = CDerivativePricingingLib::GetHV(s->dSum, s->dSumSq, s->dPrevClose, price, s->nCount);
        RecalcSeries(s);
      }
    }
    // An underlying.
    for (INT_PTR i = 0; i < m_arSeries.GetSize(); ++i) {
      auto* s = static_cast<UNDERLYING_DATA*>(m_arSeries[i]);
      // The search doesn't stop at the first match: the same contract can be an underlying under
      // several series, and it can also be one of the series handled above, so each entry keeps
      // its own last stamp.
      for (INT_PTR u = 0; u < s->arUnderlying.GetSize(); ++u) {
        auto* d = static_cast<UNDERLYING_DATA_DETAIL*>(s->arUnderlying[u]);
        if (d->pCodeTable != c) continue;
        if (Older(date, time, d->nLastDate, d->nLastTime)) continue;
        // The underlying's quote is kept as a full body with its pointer, unlike the packed option
        // bodies, so it can be pushed without unpacking.
        d->tick = t;
        d->bQuote = 1;
        SendUnderlyingSiseData(d, nullptr);
        d->nLastDate = date;
        d->nLastTime = time;
      }
    }
  }
}
