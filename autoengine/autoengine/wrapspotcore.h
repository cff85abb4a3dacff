#pragma once
// The strategy engine facade's process-wide services that the trade manager uses.
#include "basekit/spotaccountinfo.h"
#include "platform/export.h"

#ifndef AUTOENGINE_API
#define AUTOENGINE_API PLATFORM_EXPORT
#endif

class AUTOENGINE_API CWrapSpotCore {
 public:
  // Keeps the account interface for every strategy engine of the process (null clears it).
  static void SetIAccountInfo(ISpotAccountInfo* pInfo);
  static ISpotAccountInfo* GetIAccountInfo();
};
