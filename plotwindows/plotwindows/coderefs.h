#pragma once
// Code references: the 32-bit numbers that stand for a symbol-master record in the records a
// chart keeps (the last field of CODE_INFO, the first of the cost record of host actions 104
// and 105). A reference is the index plus one of a {code, exchange} pair in one process-wide
// table; resolving it looks the pair up again, so a reloaded master gives its current record.
// 0 is no record. GUI thread only.
#include <cstdint>

#include "platform/afxwin.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;

// The reference of the record's code and exchange (the same pair always gets the same
// number); 0 for null.
PLOTWINDOWS_API uint32_t ChartCodeReference(const CODE_TABLE* pCode);
// The record the reference stands for in the loaded master; null for 0, an unknown number
// or a pair the master no longer holds.
PLOTWINDOWS_API CODE_TABLE* ResolveChartCodeReference(uint32_t nReference);
