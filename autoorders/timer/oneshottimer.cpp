// The precise one-shot timer of the order manager.
#include <cstring>

#include "autoorders/records.h"
#include "autoorders/timer.h"
#include "platform/mmsystem.h"
#include "platform/secrets.h"
#include "platform/winkernel.h"
#include "platform/winuser.h"
#include "stratengine/settings.h"
#include "stratengine/signals.h"

namespace {

// The notice window and its lock; the callback takes nothing else.
CRITICAL_SECTION& NoticeLock() {
  // Created on first use, which C++ makes thread-safe for a local static, and never freed, so a
  // callback that runs during process exit still finds a valid lock.
  static CRITICAL_SECTION* lock = [] {
    auto* cs = new CRITICAL_SECTION;
    InitializeCriticalSection(cs);
    return cs;
  }();
  return *lock;
}
// Read and written under NoticeLock. Null means that due timers post nothing.
HWND g_hNoticeWnd = nullptr;
// Serial numbers of the process: a late notice never names a newer item.
unsigned g_nNextSerial = 1;

// Runs on a multimedia timer thread and touches no item: it passes on the serial number it was
// given. The receiving thread looks the item up with FindBySerial, so an item freed in the
// meantime is never dereferenced.
void CALLBACK OnTimerDue(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  CRITICAL_SECTION& lock = NoticeLock();
  EnterCriticalSection(&lock);
  // Posting can fail, for instance when the queue is full, so it is tried again every millisecond
  // until it succeeds or the window is gone. Without the retry a one-shot notice would be lost.
  while (g_hNoticeWnd && IsWindow(g_hNoticeWnd)) {
    if (PostMessage(g_hNoticeWnd, kMsgOrderTimer, static_cast<WPARAM>(user), 0)) break;
    Sleep(1);
  }
  LeaveCriticalSection(&lock);
}

void WipeString(CString& text) {
  if (text.IsEmpty()) return;
  platform::SecureWipe(text.GetBuffer(), static_cast<size_t>(text.GetLength()));
  // The length is given as 0, so the wiped buffer is not searched for a terminator.
  text.ReleaseBuffer(0);
  text.Empty();
}

}  // namespace

// If the query for capabilities fails, both limits keep the values they were initialised with.
CRealTivTimer::CRealTivTimer() {
  TIMECAPS caps{};
  if (timeGetDevCaps(&caps, sizeof(caps)) == TIMERR_NOERROR) {
    m_nPeriodMin = caps.wPeriodMin;
    m_nPeriodMax = caps.wPeriodMax;
  }
  auto* cs = new CRITICAL_SECTION;
  InitializeCriticalSection(cs);
  m_pLock = cs;
}

CRealTivTimer::~CRealTivTimer() {
  // Has to come first: it stops the events and frees the items under the lock that is deleted
  // next.
  RemoveAll();
  auto* cs = static_cast<CRITICAL_SECTION*>(m_pLock);
  DeleteCriticalSection(cs);
  delete cs;
}

// Without a copier, a delayed entry is stored with a null ExtInfo, so set it before adding signals
// whose extension is needed. The copier must return an object made with new, since FreeItem
// deletes it.
void CRealTivTimer::SetExtensionCopier(ExtensionCopier copier, void* owner) {
  m_pCopier = copier;
  m_pCopierOwner = owner;
}

// Waits for a callback that is posting. Once this returns, no notice goes to the previous window
// any more, and a null handle turns notices off.
void CRealTivTimer::SetNoticeWindow(HWND hWnd) {
  CRITICAL_SECTION& lock = NoticeLock();
  EnterCriticalSection(&lock);
  g_hNoticeWnd = hWnd;
  LeaveCriticalSection(&lock);
}

HWND CRealTivTimer::GetNoticeWindow() {
  CRITICAL_SECTION& lock = NoticeLock();
  EnterCriticalSection(&lock);
  HWND hWnd = g_hNoticeWnd;
  LeaveCriticalSection(&lock);
  return hWnd;
}

// Takes no lock itself; the caller must hold m_pLock, and the index is good only while it does.
int CRealTivTimer::IndexOf(int id) const {
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
    if (static_cast<TIMER_ITEM*>(m_arrItems[i])->id == id) return static_cast<int>(i);
  return -1;
}

// Returns 1 when the item is pending and 0 when it is refused. A delayed entry gets its own copies
// of signal and log, which FreeItem deletes. The chart and detail pointers are stored as they are
// and remain the caller's, so they must outlive the item.
int CRealTivTimer::Add(int id, UINT delayMs, int kind, CIFSystemChart* chart, EXPORT_SIGNAL_INFO* signal,
                       TIVLOG_INFO* log, RISE_SIGNAL_INFO_DETAIL* detail) {
  if (delayMs < m_nPeriodMin || delayMs > m_nPeriodMax) return 0;
  if (kind == kTimerDelayedEntry && (!signal || !log || !chart)) return 0;
  if (kind == kTimerAutoModify && !detail) return 0;
  if (kind != kTimerDelayedEntry && kind != kTimerAutoModify) return 0;
  auto* cs = static_cast<CRITICAL_SECTION*>(m_pLock);
  EnterCriticalSection(cs);
  if (IndexOf(id) >= 0) {
    LeaveCriticalSection(cs);
    return 0;
  }
  auto* item = new TIMER_ITEM;
  item->kind = kind;
  item->id = id;
  item->serial = g_nNextSerial++;
  // 0 is never given out: after 4294967295 the counter wraps to 0 and is moved on to 1.
  if (g_nNextSerial == 0) g_nNextSerial = 1;
  if (kind == kTimerDelayedEntry) {
    item->chart = chart;
    auto* copy = new EXPORT_SIGNAL_INFO;
    copy->CodeInfo = signal->CodeInfo;
    copy->Excute = signal->Excute;
    copy->EnterPrice = signal->EnterPrice;
    copy->ExitPrice = signal->ExitPrice;
    copy->GroupIndex = signal->GroupIndex;
    copy->Mail = signal->Mail;
    copy->MultiAccount = signal->MultiAccount;
    // Accounts holds pointers, so the records are duplicated one by one. Null entries are left
    // out, which FreeItem relies on when it reads each Password without a check.
    for (INT_PTR i = 0; i < signal->Accounts.GetSize(); ++i) {
      auto* account = static_cast<M_ACCOUNT_INFO*>(signal->Accounts[i]);
      if (account) copy->Accounts.Add(new M_ACCOUNT_INFO(*account));
    }
    copy->StrategyName = signal->StrategyName;
    copy->PeriodText = signal->PeriodText;
    copy->ExtInfo = (signal->ExtInfo && m_pCopier)
                        ? m_pCopier(m_pCopierOwner, static_cast<TRADE_EXTEND_INFO*>(signal->ExtInfo))
                        : nullptr;
    copy->Incomplete = signal->Incomplete;
    copy->Contracts = signal->Contracts;
    copy->Type = signal->Type;
    copy->OrderKind = signal->OrderKind;
    copy->BarSequence = signal->BarSequence;
    copy->Window = signal->Window;
    copy->Time = signal->Time;
    copy->Price = signal->Price;
    copy->PriceField1 = signal->PriceField1;
    copy->PriceField2 = signal->PriceField2;
    copy->PriceField3 = signal->PriceField3;
    copy->PriceField4 = signal->PriceField4;
    copy->PriceField5 = signal->PriceField5;
    copy->SignalName = signal->SignalName;
    copy->SignalKey = signal->SignalKey;
    item->signal = copy;
    item->log = new TIVLOG_INFO(*log);
  } else {
    // Signal and log stay unset for this kind. FreeItem looks at both, so they must be null in a
    // new item.
    item->detail = detail;
  }
  // Stored before the event starts, because a short delay may run out at once on another thread. A
  // lookup by serial then waits for the lock and finds the item with its timerId filled in.
  m_arrItems.Add(item);
  item->timerId = timeSetEvent(delayMs, 0, OnTimerDue, static_cast<DWORD_PTR>(item->serial),
                               TIME_ONESHOT | TIME_CALLBACK_FUNCTION);
  if (item->timerId == 0) {
    // The lock has been held since the Add, so the last element is still this item.
    m_arrItems.RemoveAt(m_arrItems.GetSize() - 1);
    FreeItem(item);
    LeaveCriticalSection(cs);
    return 0;
  }
  LeaveCriticalSection(cs);
  return 1;
}

// Call it after the event has been killed, or was never started, and under the lock. The account
// passwords are wiped before their memory is returned. The detail of a modify item is left alone,
// as it belongs to the caller.
void CRealTivTimer::FreeItem(TIMER_ITEM* item) {
  if (item->signal) {
    for (INT_PTR i = 0; i < item->signal->Accounts.GetSize(); ++i) {
      auto* account = static_cast<M_ACCOUNT_INFO*>(item->signal->Accounts[i]);
      WipeString(account->Password);
      delete account;
    }
    item->signal->Accounts.RemoveAll();
    delete static_cast<TRADE_EXTEND_INFO*>(item->signal->ExtInfo);
    delete item->signal;
  }
  delete item->log;
  delete item;
}

// An unknown id is ignored. A notice already posted stays in the queue, but its serial no longer
// matches anything. Pointers obtained from Find or FindBySerial are dead after this.
void CRealTivTimer::Remove(int id) {
  auto* cs = static_cast<CRITICAL_SECTION*>(m_pLock);
  EnterCriticalSection(cs);
  const int index = IndexOf(id);
  if (index >= 0) {
    auto* item = static_cast<TIMER_ITEM*>(m_arrItems[index]);
    timeKillEvent(item->timerId);  // waits for a callback that runs
    m_arrItems.RemoveAt(index);
    FreeItem(item);
  }
  LeaveCriticalSection(cs);
}

void CRealTivTimer::RemoveAll() {
  auto* cs = static_cast<CRITICAL_SECTION*>(m_pLock);
  EnterCriticalSection(cs);
  // The array is left untouched during the loop so that the indexes hold, and emptied afterwards.
  // The lock keeps others from seeing the freed entries in between.
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    auto* item = static_cast<TIMER_ITEM*>(m_arrItems[i]);
    timeKillEvent(item->timerId);
    FreeItem(item);
  }
  m_arrItems.RemoveAll();
  LeaveCriticalSection(cs);
}

// Turns a notice back into its item; null means that the item was removed after the notice was
// posted. The lock is released before returning, so the pointer is good only until the item is
// removed.
TIMER_ITEM* CRealTivTimer::FindBySerial(unsigned serial) {
  auto* cs = static_cast<CRITICAL_SECTION*>(m_pLock);
  EnterCriticalSection(cs);
  TIMER_ITEM* found = nullptr;
  for (INT_PTR i = 0; i < m_arrItems.GetSize() && !found; ++i) {
    auto* item = static_cast<TIMER_ITEM*>(m_arrItems[i]);
    if (item->serial == serial) found = item;
  }
  LeaveCriticalSection(cs);
  return found;
}

// Looks up by the caller's id, which may be used again after a removal; for a notice use
// FindBySerial. The timer still owns the item returned.
TIMER_ITEM* CRealTivTimer::Find(int id) {
  auto* cs = static_cast<CRITICAL_SECTION*>(m_pLock);
  EnterCriticalSection(cs);
  const int index = IndexOf(id);
  TIMER_ITEM* found = index >= 0 ? static_cast<TIMER_ITEM*>(m_arrItems[index]) : nullptr;
  LeaveCriticalSection(cs);
  return found;
}

// Counts items until they are removed: one whose time has come still counts until Remove is called
// for it.
int CRealTivTimer::GetCount() {
  auto* cs = static_cast<CRITICAL_SECTION*>(m_pLock);
  EnterCriticalSection(cs);
  const int n = static_cast<int>(m_arrItems.GetSize());
  LeaveCriticalSection(cs);
  return n;
}
