#pragma once
// The communication gateway: connection threads and their queues, the own-server socket
// and frame, the data-server port with its request waits, the packet converters, and the
// simulation server port.
#include "platform/afxwin.h"
#include "platform/afxsock.h"

#ifndef GATEWAY_API
#define GATEWAY_API PLATFORM_EXPORT
#endif

#include "gateway/commdef.h"
#include "gateway/commthread.h"
#include "gateway/commsocket.h"
#include "gateway/tivsvrport.h"
#include "gateway/simulport.h"
#include "gateway/packetconv.h"
#include "gateway/rtregister.h"
#include "gateway/greeksregister.h"
#include "gateway/exchapi.h"
