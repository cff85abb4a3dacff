// The option symbol list's market data: the quote snapshot of the series, the heading
// futures and the underlying, their real-time and greeks registrations, the receiver
// threads' ticks and greeks, and the orderly stop of the feeds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "basekit/rtbatch.h"
#include "basekit/rtreceiver.h"
#include "basekit/rtstart.h"
#include "dock.h"
#include "gateway/commdef.h"
#include "gateway/datarequest.h"
#include "gateway/greeksregister.h"
#include "gateway/quoterecords.h"
#include "gateway/rtregister.h"
#include "optdesk/optioninfo.h"
#include "symboltable/symboltable.h"

namespace {

constexpr int kTrCurrentPrice = 1110;
// Makes room for ten time digits below the date, so that stamps compare as plain integers: date
// 20240105 and time 0930001234 give 202401050930001234, well within 64 bits.
constexpr unsigned long long kTimeSpan = 10000000000ULL;
// Upper limit for each thread's wait. StopFeeds waits for two threads in turn, so closing can take
// about twice this long.
constexpr DWORD kStopWaitMs = 10000;

// Record fields have a fixed width and may fill it without a terminator, so the length is bounded
// by n before the string is built.
CString Trimmed(const char* p, size_t n) {
  CString s(p, static_cast<int>(::strnlen(p, n)));
  s.Trim();
  return s;
}

// A blank or non-numeric field gives 0, because atof reports no error.
double Number(const char* p, size_t n) { return std::atof(Trimmed(p, n)); }

// Null while the application has no live main window. Callers must test the result, since every
// request and registration goes through that window.
CWnd* MainFrame() {
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd->GetSafeHwnd() != nullptr ? app->m_pMainWnd
                                                                                                    : nullptr;
}

// Turns the digit character into a count, '3' into 3. A null code or anything but a digit falls
// back to 2.
int Decimals(const CODE_TABLE* p) {
  return p != nullptr && p->cTickDecimals >= '0' && p->cTickDecimals <= '9' ? p->cTickDecimals - '0' : 2;
}

// Compares by text because reply rows carry a code string, whereas ticks carry the table record
// and are matched by pointer.
bool SameCode(const char* field, const CODE_TABLE* p) {
  return p != nullptr && Trimmed(field, 31) == Trimmed(p->szCode, sizeof p->szCode);
}

// One 45-byte entry: a null code keeps zeros in its code, spaces and option 0.
AUTOUPDATE_SETINFO Entry(const CODE_TABLE* p, bool withExchange) {
  AUTOUPDATE_SETINFO e;
  std::memset(e.szCode, 0, sizeof e.szCode);
  std::memset(e.szExchange, ' ', sizeof e.szExchange);
  e.cCodeKind = ' ';
  e.nFieldMask = 0;
  if (p == nullptr) return e;
  std::memcpy(e.szCode, p->szCode, ::strnlen(p->szCode, sizeof p->szCode));
  // The copy stops at the field's width and takes no terminator, so a shorter exchange id stays
  // padded with the spaces set above.
  if (withExchange) std::memcpy(e.szExchange, p->szExchangeId, ::strnlen(p->szExchangeId, sizeof e.szExchange));
  e.nFieldMask = 1;
  return e;
}

// Waits for a receiver thread's end while answering what is sent to this thread, so that a
// notification already under way cannot block the wait.
void WaitServing(HANDLE ended) {
  // StopThread's handle variable starts as null; if it is still null there is nothing to wait for
  // or to close.
  if (ended == nullptr) return;
  const ULONGLONG until = ::GetTickCount64() + kStopWaitMs;
  while (::GetTickCount64() < until) {
    // The wait ends early when the thread finishes or another thread sends a message. The 50 ms
    // slice makes the loop look at the deadline even when neither happens.
    const DWORD r = ::MsgWaitForMultipleObjects(1, &ended, FALSE, 50, QS_SENDMESSAGE);
    if (r == WAIT_OBJECT_0) break;
    // PeekMessage is called for its side effect: it delivers pending sent messages to their window
    // procedures. PM_NOREMOVE leaves posted messages in the queue for the normal message loop.
    MSG msg;
    ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }
  ::CloseHandle(ended);
}

// The cells a batch wrote, painted together once the batch is done: one range per column
// written, so that a greeks batch paints its two value columns only.
struct ChangedRows {
  // Indexed by grid column, with -1 for a column not written. The handlers note 0 and 1 for calls,
  // 3 and 4 for puts, so column 2 stays -1 and keeps the two sides in separate ranges.
  int first[5] = {-1, -1, -1, -1, -1}, last[5] = {-1, -1, -1, -1, -1};
  // Widens the column's row span to include strikeRow. col must be 0 to 4, as it is not checked.
  void Note(int strikeRow, int col) {
    if (first[col] < 0 || strikeRow < first[col]) first[col] = strikeRow;
    if (strikeRow > last[col]) last[col] = strikeRow;
  }
  void Paint(COptionInfoJongmokGrid& grid) const {
    if (grid.GetSafeHwnd() == nullptr) return;
    // Neighbouring columns of the same rows go as one range.
    int c = 0;
    while (c < 5) {
      if (first[c] < 0) {
        ++c;
        continue;
      }
      // The merged range covers the union of the rows: column 0 with rows 3 to 5 and column 1 with
      // rows 2 to 7 become columns 0 to 1, rows 2 to 7.
      int end = c, top = first[c], bottom = last[c];
      while (end + 1 < 5 && first[end + 1] >= 0) {
        ++end;
        top = std::min(top, first[end]);
        bottom = std::max(bottom, last[end]);
      }
      // Strike rows count from 0 and the grid's rows lie 2 further down, so strike rows 2 to 7 are
      // redrawn as grid rows 4 to 9.
      grid.RedrawRange2(c, top + 2, end, bottom + 2);
      c = end + 1;
    }
  }
};

}  // namespace

// ---- Threads --------------------------------------------------------------------------------

void COptionInfoJongmokListWnd::StartReceiverThreads() {
  const LONG screen = m_pScreen != nullptr ? static_cast<LONG>(m_pScreen->m_nScreenID) : 0;
  // The screen number and suspend mode are set before ResumeThread, so they are in place when the
  // thread runs. If creation fails the member is not assigned, and registrations go straight to
  // the main window while it is null.
  if (auto* price = basekit::CreateQuoteReceiver(this, WM_OPTINFO_PRICE_UPDATE)) {
    price->SetScreenID(screen);
    price->SetSuspendMode(1);
    price->ResumeThread();
    m_pPriceThread = price;
  }
  if (auto* greeks = basekit::CreateGreeksReceiver(this)) {
    greeks->SetScreenID(screen);
    greeks->SetSuspendMode(1);
    greeks->ResumeThread();
    m_pGreeksThread = greeks;
  }
}

// The registrations are withdrawn first, while the thread members are still set, because the
// register methods send through those threads. m_arrRegistered serves both the greeks and the
// real-time withdrawal, so it is emptied only after both.
void COptionInfoJongmokListWnd::StopFeeds() {
  RegisterGreeksCodes(&m_arrRegistered, 0);
  UpdateExtraRealtime(nullptr, 0);
  RegisterRealtimeCodes(&m_arrRegistered, 0);
  m_arrRegistered.RemoveAll();
  if (CCurPriceUpdateRcvThread* price = m_pPriceThread) {
    // Cleared before the wait: WaitServing lets sent messages in, and a handler that runs then
    // must find null rather than a thread that is stopping.
    m_pPriceThread = nullptr;
    HANDLE ended = nullptr;
    price->StopThread(&ended);
    WaitServing(ended);
  }
  if (CGreeksUpdateRcvThread* greeks = m_pGreeksThread) {
    m_pGreeksThread = nullptr;
    HANDLE ended = nullptr;
    greeks->StopThread(&ended);
    WaitServing(ended);
  }
}

// ---- Requests and registrations -------------------------------------------------------------

int COptionInfoJongmokListWnd::RequestQuotes(const CPtrArray& codes) {
  // Returns 1 once the request has been handed over, which says nothing about the answer; that
  // arrives separately in OnReceiveData. An empty list or a missing main window gives 0.
  if (codes.GetSize() == 0) return 0;
  CWnd* main = MainFrame();
  if (main == nullptr) return 0;
  std::vector<QuoteRequestItem> items(static_cast<size_t>(codes.GetSize()));
  // A null code is skipped below and leaves its row all zeros, so the number of rows still equals
  // the count sent.
  std::memset(items.data(), 0, items.size() * sizeof(QuoteRequestItem));
  for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
    const auto* p = static_cast<const CODE_TABLE*>(codes[i]);
    if (p == nullptr) continue;
    QuoteRequestItem& item = items[static_cast<size_t>(i)];
    std::memcpy(item.szExchange, p->szExchangeId, ::strnlen(p->szExchangeId, sizeof item.szExchange));
    std::memcpy(item.szCode, p->szCode, ::strnlen(p->szCode, sizeof item.szCode));
  }
  TR1110_INPUT body;
  // The count travels as four digits, 87 as "0087". The cap at 9999 keeps it from growing to a
  // fifth digit.
  std::snprintf(body.szCount, sizeof body.szCount, "%04d", static_cast<int>(std::min<INT_PTR>(codes.GetSize(), 9999)));
  body.pRows = reinterpret_cast<const char*>(items.data());
  gateway::SendDataRequest(main->GetSafeHwnd(), GetSafeHwnd(), kTrCurrentPrice, &body);
  return 1;
}

int COptionInfoJongmokListWnd::RegisterRealtimeCodes(CPtrArray* codes, int on) {
  if (codes == nullptr || codes->GetSize() == 0) return 0;
  std::vector<AUTOUPDATE_SETINFO> entries;
  for (INT_PTR i = 0; i < codes->GetSize(); ++i) entries.push_back(Entry(static_cast<CODE_TABLE*>(codes->GetAt(i)), false));
  // The request points into the local entries vector, so that pointer is good only until this
  // method returns. Any non-zero on is sent as 1.
  AUTOUPDATE_REQUEST request{1, 0, 'N', on ? 1 : 0, static_cast<int>(entries.size()), entries.data()};
  CWnd* main = MainFrame();
  if (main == nullptr) return 0;
  if (m_pPriceThread != nullptr)
    m_pPriceThread->SendRegistration(main->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME, &request);
  else
    main->SendMessage(WM_TIV_REGISTER_REALTIME, 0, reinterpret_cast<LPARAM>(&request));
  return 1;
}

// Unlike the real-time registration, the entries carry the exchange, and the request names one
// underlying and one series for the whole list.
void COptionInfoJongmokListWnd::RegisterGreeksCodes(CPtrArray* codes, int on) {
  if (codes == nullptr || codes->GetSize() == 0) return;
  std::vector<AUTOUPDATE_SETINFO> entries;
  for (INT_PTR i = 0; i < codes->GetSize(); ++i) entries.push_back(Entry(static_cast<CODE_TABLE*>(codes->GetAt(i)), true));
  GREEKS_REQ request;
  std::memset(&request, 0, sizeof request);
  request.nMode = on ? 1 : 0;
  request.nCount = static_cast<int>(entries.size());
  // Both names are taken from the last code alone, so the codes of one call must belong to the
  // same series. With a null last code they stay zero.
  if (const auto* last = static_cast<const CODE_TABLE*>(codes->GetAt(codes->GetSize() - 1))) {
    std::memcpy(request.szUnderlying, last->szUnderlyingCode, ::strnlen(last->szUnderlyingCode, 31));
    std::memcpy(request.szSeries, last->szOptUnderlying, ::strnlen(last->szOptUnderlying, 31));
  }
  request.pSetInfo = entries.data();
  if (CWnd* main = MainFrame()) {
    if (m_pGreeksThread != nullptr)
      m_pGreeksThread->SendRegistration(main->GetSafeHwnd(), WM_TIV_REQUEST_GREEKS, &request);
    else
      main->SendMessage(WM_TIV_REQUEST_GREEKS, 0, reinterpret_cast<LPARAM>(&request));
  }
  if (m_pGreeksThread != nullptr) {
    m_pGreeksThread->SetSuspendMode(1);
    if (!on) m_pGreeksThread->CleanUp();
  }
}

// Keeps m_arrExtra equal to the set of separately registered codes. Adding a code twice registers
// it once, removing an absent one does nothing, and a null code with add 0 withdraws them all.
void COptionInfoJongmokListWnd::UpdateExtraRealtime(CODE_TABLE* pCode, int add) {
  if (pCode == nullptr) {
    if (add) return;
    RegisterRealtimeCodes(&m_arrExtra, 0);
    m_arrExtra.RemoveAll();
    return;
  }
  INT_PTR at = -1;
  for (INT_PTR i = 0; i < m_arrExtra.GetSize() && at < 0; ++i)
    if (m_arrExtra[i] == pCode) at = i;
  CPtrArray one;
  one.Add(pCode);
  if (add) {
    if (at >= 0) return;
    RegisterRealtimeCodes(&one, 1);
    m_arrExtra.Add(pCode);
    return;
  }
  if (at < 0) return;
  // One code that serves as both the heading futures and the underlying stays.
  if (m_arrExtra.GetSize() == 1 && m_pFutures != nullptr && m_pFutures == m_pUnderlying) return;
  RegisterRealtimeCodes(&one, 0);
  m_arrExtra.RemoveAt(at);
}

// ---- Replies --------------------------------------------------------------------------------

OptionDataRecord* COptionInfoJongmokListWnd::FindData(const CODE_TABLE* pCode, int* strikeRow) const {
  // The match is by record pointer, calls before puts. The index within either list is the strike
  // row, so a call and a put at the same index share a row. strikeRow is left untouched when
  // nothing is found.
  if (pCode == nullptr || pCode->cInstKind != '6') return nullptr;
  for (const CPtrArray* data : {&m_arrCallData, &m_arrPutData})
    for (INT_PTR i = 0; i < data->GetSize(); ++i) {
      auto* d = static_cast<OptionDataRecord*>(data->GetAt(i));
      if (d != nullptr && d->pCode == pCode) {
        if (strikeRow != nullptr) *strikeRow = static_cast<int>(i);
        return d;
      }
    }
  return nullptr;
}

LRESULT COptionInfoJongmokListWnd::OnReceiveData(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr) return 0;
  if (head->nResult != 0) {
    if (m_pScreen != nullptr && m_pScreen->GetSafeHwnd() != nullptr)
      m_pScreen->SetStatusBarText(Trimmed(head->szMessage, sizeof head->szMessage));
    return 0;
  }
  if (head->nTrCode != kTrCurrentPrice) return 0;
  const BYTE* body = reinterpret_cast<const BYTE*>(lParam) + sizeof(DATA_RCVHEADER);
  const gateway::QuoteReply reply = gateway::ReadQuoteReply(body, static_cast<long>(wParam));
  if (reply.count < 1) return 0;
  // Looks up the table's own record for a row, which is what FindData needs for its pointer
  // comparison.
  auto record = [&](int i) {
    const TR1110_ROW& r = reply.rows[i];
    return CCodeTableMan::GetCodeRecord(Trimmed(r.szCode, sizeof r.szCode), Trimmed(r.szExchange, sizeof r.szExchange));
  };
  // The series' reply, whatever its count, is the one whose first record is a listed option.
  const bool series = reply.count > 1 || FindData(record(0), nullptr) != nullptr;
  if (series) {
    // The underlying is asked for anew after each series reply. Its answer has one row and is no
    // listed option, so it takes the path below the series branch.
    if (m_pUnderlying != nullptr) {
      CPtrArray one;
      one.Add(m_pUnderlying);
      RequestQuotes(one);
    }
    // With the stamp at 0 the next tick of the underlying is accepted whatever its time.
    m_ullUnderlyingStamp = 0;
    m_bWaitUnderlying = 1;
    // The old codes must be withdrawn before RemoveAll, since this list is the record of what was
    // registered.
    RegisterGreeksCodes(&m_arrRegistered, 0);
    RegisterRealtimeCodes(&m_arrRegistered, 0);
    m_arrRegistered.RemoveAll();
    for (int i = 0; i < reply.count; ++i) {
      CODE_TABLE* p = record(i);
      int row = -1;
      OptionDataRecord* d = FindData(p, &row);
      if (d == nullptr) continue;
      const TR1110_ROW& r = reply.rows[i];
      d->dRate = Number(r.szRate, sizeof r.szRate);
      std::memcpy(d->szOpenInt, r.szOpenInterest, sizeof d->szOpenInt);
      std::memcpy(d->szVolume, r.szTradeVolume, sizeof d->szVolume);
      m_grid.ShowOptionPrice(row, d->nSide == 1, Number(r.szPrice, sizeof r.szPrice), d->dRate, Decimals(p), 0);
      // Only codes found in the call or put list are registered; other rows of the reply are
      // passed over.
      m_arrRegistered.Add(p);
    }
    RegisterGreeksCodes(&m_arrRegistered, 1);
    RegisterRealtimeCodes(&m_arrRegistered, 1);
    // Goes over both lists in full, so records without a row in this reply get their value cell
    // rewritten too.
    for (const CPtrArray* data : {&m_arrCallData, &m_arrPutData})
      for (INT_PTR i = 0; i < data->GetSize(); ++i) WriteValueCell(static_cast<OptionDataRecord*>(data->GetAt(i)), 0);
    if (m_grid.GetSafeHwnd() != nullptr) m_grid.RedrawAll();
    return 0;
  }
  const TR1110_ROW& r = reply.rows[0];
  // Two separate tests rather than an else, because one code can be both the heading futures and
  // the underlying. The second UpdateExtraRealtime then finds it already added and returns.
  if (m_pFutures != nullptr && SameCode(r.szCode, m_pFutures)) {
    m_grid.ShowFuturesQuote(Number(r.szPrice, sizeof r.szPrice), Number(r.szRate, sizeof r.szRate), Decimals(m_pFutures));
    UpdateExtraRealtime(m_pFutures, 1);
  }
  // The flag lets one reply set the price per series reply; after that the price follows the
  // ticks.
  if (m_bWaitUnderlying && m_pUnderlying != nullptr && SameCode(r.szCode, m_pUnderlying)) {
    SetUnderlyingPrice(Trimmed(r.szPrice, sizeof r.szPrice), 0);
    UpdateExtraRealtime(m_pUnderlying, 1);
    m_bWaitUnderlying = 0;
  }
  return 0;
}

// ---- Ticks and greeks -----------------------------------------------------------------------

LRESULT COptionInfoJongmokListWnd::OnPriceUpdate(WPARAM, LPARAM) {
  return basekit::ServeRcvBatch(m_pPriceThread, m_bPriceBusy, m_grid.GetSafeHwnd() == nullptr, [&](CPtrArray& items) {
    ChangedRows changed;
    // A later tick has the later or the same stamp: date x 10^10 + HHMMSSffff.
    auto fresh = [](unsigned long long& stored, unsigned long long stamp) {
      // Only a strictly older stamp is refused. Ticks sharing a stamp all pass, and the one
      // handled last stays.
      if (stamp < stored) return false;
      stored = stamp;
      return true;
    };
    for (INT_PTR k = items.GetSize() - 1; k >= 0; --k) {
      const auto* node = static_cast<const RT_PUSH*>(items[k]);
      if (node == nullptr || node->nReserved != 0 || node->nKind != TIV_PUSH_TICK) continue;
      const RT_TICK* t = basekit::PushRecord<const RT_TICK>(node);
      if (t == nullptr || t->pCodeTable == nullptr) continue;
      CODE_TABLE* p = t->pCodeTable;
      const unsigned long long stamp = static_cast<unsigned long long>(std::atoll(Trimmed(t->szDate, 8))) * kTimeSpan +
                                       static_cast<unsigned long long>(std::atoll(Trimmed(t->szTime, 10)));
      const double rate = Number(t->szRate, 16), price = Number(t->szPrice, 16);
      bool handled = false;
      // The underlying and the futures keep their own stamps, so a code serving as both is tested
      // and shown once for each role.
      if (p == m_pUnderlying) {
        if (!fresh(m_ullUnderlyingStamp, stamp)) continue;
        SetUnderlyingPrice(Trimmed(t->szPrice, 16), 1);
        handled = true;
      }
      if (p == m_pFutures) {
        if (!fresh(m_ullFuturesStamp, stamp)) continue;
        m_grid.ShowFuturesQuote(price, rate, Decimals(p));
        handled = true;
      }
      if (handled) continue;
      int row = -1;
      OptionDataRecord* d = FindData(p, &row);
      // d is tested first because the stamp lives in the record. Ticks for codes no longer listed
      // end here.
      if (d == nullptr || !fresh(d->ullTickStamp, stamp)) continue;
      d->dRate = rate;
      std::memcpy(d->szOpenInt, t->szOpenInt, sizeof d->szOpenInt);
      std::memcpy(d->szVolume, t->szVolume, sizeof d->szVolume);
      m_grid.ShowOptionPrice(row, d->nSide == 1, price, rate, Decimals(p), 0);
      // A put on strike row 4 notes column 3, which Paint later redraws at grid row 6.
      changed.Note(row, d->nSide == 1 ? 1 : 3);
      if (m_nValueKind <= 2) {  // a greeks column does not change with a tick
        WriteValueCell(d, 0);
        changed.Note(row, d->nSide == 1 ? 0 : 4);
      }
    }
    changed.Paint(m_grid);
  }) ? 1 : 0;
}

LRESULT COptionInfoJongmokListWnd::OnGreeksUpdate(WPARAM, LPARAM) {
  return basekit::ServeRcvBatch(m_pGreeksThread, m_bGreeksBusy, m_grid.GetSafeHwnd() == nullptr, [&](CPtrArray& items) {
    ChangedRows changed;
    for (INT_PTR k = items.GetSize() - 1; k >= 0; --k) {
      const auto* node = static_cast<const GREEKS_PUSH*>(items[k]);
      if (node == nullptr || node->nKind != TIV_PUSH_GREEKS) continue;
      const GREEKS_DATA* g = basekit::PushRecord<const GREEKS_DATA>(node);
      // Values not marked as loaded are dropped before they can overwrite the record's greeks or
      // advance its stamp.
      if (g == nullptr || g->pCodeTable == nullptr || g->values.nLoaded != 1) continue;
      int row = -1;
      OptionDataRecord* d = FindData(g->pCodeTable, &row);
      const auto stamp = static_cast<unsigned long long>(g->values.llQuoteStamp);
      // The greeks have a stamp apart from the tick stamp, so a newer tick does not make a greeks
      // record count as old.
      if (d == nullptr || stamp < d->ullGreeksStamp) continue;
      d->ullGreeksStamp = stamp;
      d->dIV = g->values.dIV;
      d->dDelta = g->values.dDelta;
      d->dGamma = g->values.dGamma;
      d->dTheta = g->values.dTheta;
      d->dVega = g->values.dVega;
      // The counterpart of the tick handler's test: kinds up to 2 are rewritten there, 3 and above
      // here. The greeks are stored above for any kind, so the record stays current while another
      // kind is displayed.
      if (m_nValueKind >= 3) {
        WriteValueCell(d, 0);
        changed.Note(row, d->nSide == 1 ? 0 : 4);
      }
    }
    changed.Paint(m_grid);
  }) ? 1 : 0;
}
