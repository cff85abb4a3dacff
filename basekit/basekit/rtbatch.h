#pragma once
// A window's answer to its receiver thread's notice that pushes are queued: the batch taken,
// walked and freed once, however often the notice comes while the window is at it.
#include "platform/afxwin.h"

namespace basekit {

// Answers the notice's sender at once; then, unless bBusy is set, there is no receiver or
// bHold, takes every queued node (oldest first), hands the array to walk(items) with bBusy set
// and frees the nodes. true when a batch was walked.
template <class Receiver, class Flag, class Walk>
bool ServeRcvBatch(Receiver* pReceiver, Flag& bBusy, bool bHold, Walk walk) {
  ::ReplyMessage(1);
  if (bBusy || pReceiver == nullptr || bHold) return false;
  bBusy = 1;
  CPtrArray items;
  pReceiver->GetAutoUpdateRcvBuffer(&items);
  walk(items);
  Receiver::DeleteRcvBuffer(&items);
  bBusy = 0;
  return true;
}

}  // namespace basekit
