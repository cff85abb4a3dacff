#pragma once
// The process's one event queue: every script event of every engine is an item delivered in
// order, one at a time, on the GUI thread; an item queued during a delivery waits for it. An
// item that is deferred is delivered from message WM_TIVSPOT_DEFEREVENT on its core's window
// and holds the queue until then.
#include <memory>

#include "autoengine/spotrecords.h"
#include "platform/afx.h"
#include "platform/afxcoll.h"

class CSpotCoreManager;
class CScriptObject;

enum SpotEventKind {
  SPOT_EVENT_START = 1,
  SPOT_EVENT_FILL = 3,
  SPOT_EVENT_ORDER_RESPONSE = 4,
  SPOT_EVENT_MARKETDATA_READY = 5,
  SPOT_EVENT_CHARTEX_READY = 6,
  SPOT_EVENT_TIMER = 7,
  SPOT_EVENT_ACCOUNT = 8,
  SPOT_EVENT_UPDATE = 9,
  SPOT_EVENT_CHART_BAR = 10,  // a Chart's; the ChartEx kind of each chart event is one more
  SPOT_EVENT_CHARTEX_BAR = 11,
  SPOT_EVENT_CHART_INCOMPLETE = 12,
  SPOT_EVENT_CHARTEX_INCOMPLETE = 13,
  SPOT_EVENT_CHART_SIGNAL = 14,
  SPOT_EVENT_CHARTEX_SIGNAL = 15,
  SPOT_EVENT_LIBRARY = 16,
  SPOT_EVENT_ITEM_LIST = 17,
  SPOT_EVENT_DDE = 18,
  SPOT_EVENT_MARKETDATAFX_READY = 19,
  SPOT_EVENT_IMPORT_SIGNAL = 20,
};

// What an item carries; owned by the item.
struct SPOT_EVENT_PAYLOAD {
  virtual ~SPOT_EVENT_PAYLOAD() = default;
  CScriptObject* pObject = nullptr;  // the object the event is about
  UINT nNumber = 0;                  // timer id, update kind, item-list flag
  long nValue = 0;
  double dValue = 0;
  bool bFlag = false;
  CString strText[3];
  CStringArray arTexts;
  SPOT_ORDER_RESPONSE response;
  SPOT_FILL_NOTICE fill;
  SPOT_UPDATE_REC update{};
  std::unique_ptr<char[]> detail;  // the update's detail record
  int nDetailBytes = 0;
};

struct SPOT_EVENT_ITEM {
  int deferred = 0;
  CSpotCoreManager* core = nullptr;  // every item names its engine
  int kind = 0;
  std::unique_ptr<SPOT_EVENT_PAYLOAD> payload;
};

namespace autoengine {

// Appends the item (when given) and delivers while no delivery runs.
void QueueScriptEvent(SPOT_EVENT_ITEM* pItem);
// Delivers the first item.
void DispatchQueuedEvent();
// Message WM_TIVSPOT_DEFEREVENT on a core's window: the deferred item is delivered and the
// queue goes on.
void DeliverDeferredEvent(CSpotCoreManager* pCore, SPOT_EVENT_ITEM* pItem);
// A core ends: its queued items and its deferred one are freed without calls, and the queue
// goes on for the other engines; with the last core the queue is emptied.
void RemoveCoreEvents(CSpotCoreManager* pCore, bool bLastCore);
// Items waiting (tests and tools).
int QueuedEventCount();

// The detail size of an update kind (0 for kinds the engine does not take).
int UpdateDetailBytes(int nKind);

}  // namespace autoengine
