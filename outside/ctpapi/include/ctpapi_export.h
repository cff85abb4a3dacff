// Export macro of the exchange trading API library (libctpapi).
#pragma once

#if defined(CTPAPI_BUILDING)
#define CTPAPI_API __attribute__((visibility("default")))
#else
#define CTPAPI_API
#endif
