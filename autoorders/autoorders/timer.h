#pragma once
// The order manager's precise one-shot timer: each pending item fires once on the layer's
// multimedia timer thread, whose callback only posts kMsgOrderTimer to the notice window
// with the item's serial number; the work is done on the GUI thread by the window's handler.
#include <cstdint>

#include "platform/afxcoll.h"
#include "platform/export.h"
#include "platform/wintypes.h"

#ifndef AUTOORDERS_API
#define AUTOORDERS_API PLATFORM_EXPORT
#endif

class CIFSystemChart;
struct EXPORT_SIGNAL_INFO;
struct TIVLOG_INFO;
struct RISE_SIGNAL_INFO_DETAIL;
struct TRADE_EXTEND_INFO;

// Posted to the notice window when an item is due: WPARAM the item's serial number, LPARAM 0.
enum : UINT { kMsgOrderTimer = 1801 };

// Kinds of timer items.
enum : int { kTimerDelayedEntry = 0, kTimerAutoModify = 1 };

struct TIMER_ITEM {
  int kind = 0;
  int id = 0;                           // unique among pending items
  unsigned serial = 0;                  // what the notice names; never reused in a run
  UINT timerId = 0;
  CIFSystemChart* chart = nullptr;      // delayed entries
  EXPORT_SIGNAL_INFO* signal = nullptr; // delayed entries: the timer's own copy
  TIVLOG_INFO* log = nullptr;           // delayed entries: the timer's own copy
  RISE_SIGNAL_INFO_DETAIL* detail = nullptr;  // modifications: the manager's, not owned
};

class AUTOORDERS_API CRealTivTimer {
 public:
  // copyExtension makes the signal copy's own extension block (null: none is kept).
  using ExtensionCopier = TRADE_EXTEND_INFO* (*)(void* owner, TRADE_EXTEND_INFO* block);

  CRealTivTimer();
  virtual ~CRealTivTimer();
  CRealTivTimer(const CRealTivTimer&) = delete;
  CRealTivTimer& operator=(const CRealTivTimer&) = delete;

  // The block copier and its owner (the manager) for the signal copies.
  void SetExtensionCopier(ExtensionCopier copier, void* owner);

  // 1 when the item was started; 0 for a delay outside the timer's range, missing data for
  // the kind, an unknown kind or an id already pending.
  int Add(int id, UINT delayMs, int kind, CIFSystemChart* chart, EXPORT_SIGNAL_INFO* signal, TIVLOG_INFO* log,
          RISE_SIGNAL_INFO_DETAIL* detail);
  // Stops and frees the item with that id; an unknown id does nothing.
  void Remove(int id);
  // Stops and frees every item.
  void RemoveAll();
  // The pending item a notice names; null once it was removed.
  TIMER_ITEM* FindBySerial(unsigned serial);
  TIMER_ITEM* Find(int id);
  int GetCount();
  // Items of the array, for a walk on the GUI thread (the array changes only there).
  const CPtrArray& Items() const { return m_arrItems; }

  UINT MinPeriod() const { return m_nPeriodMin; }
  UINT MaxPeriod() const { return m_nPeriodMax; }

  // The window that notices are posted to (null: none are posted). The callback reads it
  // under its own lock, so once this returns with null no further notice is posted.
  static void SetNoticeWindow(HWND hWnd);
  static HWND GetNoticeWindow();

 private:
  void FreeItem(TIMER_ITEM* item);
  int IndexOf(int id) const;

  UINT m_nPeriodMin = 1;
  UINT m_nPeriodMax = 1000000;
  CPtrArray m_arrItems;
  void* m_pLock = nullptr;  // the item list's critical section
  ExtensionCopier m_pCopier = nullptr;
  void* m_pCopierOwner = nullptr;
};
