#pragma once
// The process that sent the message being handled. A message another process sends to
// one of our windows is delivered through the window-slot service (same user only); its
// sender is that process, as the kernel reports the peer of the service's socket.
#include "platform/wintypes.h"

#ifndef PLATFORM_WIN_API
#define PLATFORM_WIN_API PLATFORM_EXPORT
#endif

// The id of the process whose SendMessage (or SendMessageTimeout/SendNotifyMessage/
// SendMessageCallback) the calling thread is handling: another process for a message
// that came across, our own process for one from another thread of ours. 0 when the
// thread is not handling a message sent from another thread (a direct call within the
// thread, a posted message, or none).
PLATFORM_WIN_API DWORD WINAPI GetMessageSenderProcessId();
