// Export macro of the Kingstar trading API library (libkingstar).
#pragma once

#if defined(KINGSTAR_BUILDING)
#define KINGSTAR_API __attribute__((visibility("default")))
#else
#define KINGSTAR_API
#endif
