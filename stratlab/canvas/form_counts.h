#pragma once
// Counts read from a chart form: each drives a loop or an allocation, so it is checked first.
#include <cstdint>

class CArchive;

// A count of records of at least nMinBytes bytes each. A negative count, one above nLimit or
// one the bytes left in the archive cannot hold raises the archive exception.
int32_t ReadFormCount(CArchive& ar, int32_t nMinBytes, int32_t nLimit);
