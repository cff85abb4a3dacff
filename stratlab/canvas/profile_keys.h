#pragma once
// Settings records kept as integer keys of one profile section: a table names each field's
// key, and one loop reads the record and one writes it back in the table's order (a key the
// file lacks is appended in that order).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "legacykit.h"

// One int32 field of a record and its key: the field's offset, the value of a missing key,
// whether the key is read and written as a long, and whether it is written at all.
struct PROFILE_INT_KEY {
  const char* key;
  size_t offset;
  int32_t missing;
  bool isLong;
  bool written = true;
};

inline void ReadProfileKeys(legacykit::CProfile& file, const PROFILE_INT_KEY* pKeys, size_t nKeys, void* pRecord) {
  for (size_t i = 0; i < nKeys; ++i) {
    const PROFILE_INT_KEY& k = pKeys[i];
    const int32_t value = k.isLong ? static_cast<int32_t>(file.GetProfileLong(k.key, k.missing))
                                   : static_cast<int32_t>(file.GetProfileIntA(k.key, k.missing));
    std::memcpy(static_cast<char*>(pRecord) + k.offset, &value, sizeof value);
  }
}

inline void WriteProfileKeys(legacykit::CProfile& file, const PROFILE_INT_KEY* pKeys, size_t nKeys,
                             const void* pRecord) {
  for (size_t i = 0; i < nKeys; ++i) {
    const PROFILE_INT_KEY& k = pKeys[i];
    if (!k.written) continue;
    int32_t value = 0;
    std::memcpy(&value, static_cast<const char*>(pRecord) + k.offset, sizeof value);
    if (k.isLong) file.WriteProfileLong(k.key, value);
    else file.WriteProfileInt(k.key, value);
  }
}

template <size_t N>
void ReadProfileKeys(legacykit::CProfile& file, const PROFILE_INT_KEY (&keys)[N], void* pRecord) {
  ReadProfileKeys(file, keys, N, pRecord);
}

template <size_t N>
void WriteProfileKeys(legacykit::CProfile& file, const PROFILE_INT_KEY (&keys)[N], const void* pRecord) {
  WriteProfileKeys(file, keys, N, pRecord);
}
