// The event queue and its deferred delivery.
#include "engine/core/eventqueue.h"

#include <deque>

#include "basekit/window_messages.h"
#include "engine/core/spotcore.h"

namespace autoengine {
namespace {

struct Queue {
  std::deque<SPOT_EVENT_ITEM*> items;
  // Set from the moment an item is taken until its delivery ends, which for a deferred item is
  // after its message.
  bool busy = false;
  // Ends the loop in Drain once an item has been posted.
  bool stop = false;
  SPOT_EVENT_ITEM* deferred = nullptr;  // posted, waiting for its message
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

void Drain() {
  Queue& q = TheQueue();
  while (!q.items.empty() && !q.stop) DispatchQueuedEvent();
}

}  // namespace

int UpdateDetailBytes(int nKind) {
  switch (nKind) {
    case SPOT_UPDATE_QUOTATION: return 60;
    case SPOT_UPDATE_ASKSBIDS: return 344;
    case SPOT_UPDATE_FX: return 52;
    case SPOT_UPDATE_LIMITUPDN: return 16;
    // A kind without a detail record here is one the engine does not take.
    default: return 0;
  }
}

void QueueScriptEvent(SPOT_EVENT_ITEM* pItem) {
  Queue& q = TheQueue();
  // This cannot overtake a deferred item: busy is still set then, so the call returns before
  // Drain.
  q.stop = false;
  if (pItem != nullptr) q.items.push_back(pItem);
  if (q.busy) return;
  Drain();
}

void DispatchQueuedEvent() {
  Queue& q = TheQueue();
  if (q.items.empty()) return;
  q.busy = true;
  SPOT_EVENT_ITEM* item = q.items.front();
  q.items.pop_front();
  // An item whose core has no window, or whose message cannot be posted, falls through and is
  // delivered at once, so the queue is not left waiting.
  if (item->deferred && item->core != nullptr && item->core->GetSafeHwnd() != nullptr &&
      ::PostMessage(item->core->GetSafeHwnd(), WM_TIVSPOT_DEFEREVENT, reinterpret_cast<WPARAM>(item), 0)) {
    q.deferred = item;
    q.stop = true;
    return;
  }
  std::unique_ptr<SPOT_EVENT_ITEM> owned(item);
  if (item->core != nullptr) item->core->DeliverEvent(*item);
  q.busy = false;
}

void DeliverDeferredEvent(CSpotCoreManager* pCore, SPOT_EVENT_ITEM* pItem) {
  Queue& q = TheQueue();
  // Only the item this queue posted, to the core it names.
  if (pItem == nullptr || pItem != q.deferred || pItem->core != pCore) return;
  std::unique_ptr<SPOT_EVENT_ITEM> owned(pItem);
  // Cleared before the delivery while busy stays set, so events the script raises meanwhile are
  // queued behind this one.
  q.deferred = nullptr;
  if (pItem->kind >= SPOT_EVENT_UPDATE && pItem->kind <= SPOT_EVENT_DDE) pCore->DeliverEvent(*pItem);
  q.busy = false;
  // Must be reset before Drain, whose loop does not start while it is set.
  q.stop = false;
  Drain();
}

void RemoveCoreEvents(CSpotCoreManager* pCore, bool bLastCore) {
  Queue& q = TheQueue();
  for (auto it = q.items.begin(); it != q.items.end();) {
    if (bLastCore || (*it)->core == pCore) {
      delete *it;
      it = q.items.erase(it);
    } else {
      ++it;
    }
  }
  bool wasHeld = false;
  if (q.deferred != nullptr && (bLastCore || q.deferred->core == pCore)) {
    // Its message dies with the window: the item goes now and the queue is free again.
    delete q.deferred;
    q.deferred = nullptr;
    q.busy = false;
    q.stop = false;
    wasHeld = true;
  }
  if (bLastCore) {
    q.busy = false;
    q.stop = false;
  } else if (wasHeld) {
    // Only a held queue needs restarting; otherwise it is idle or a running Drain carries on with
    // the remaining items.
    Drain();
  }
}

int QueuedEventCount() { return static_cast<int>(TheQueue().items.size()); }

}  // namespace autoengine
