#pragma once
// The resource bundle file, written by rescomp and mapped by the loader. Little-endian.
//
//   header (32 bytes)
//     char magic[8]      "PLRESBND"
//     u32  version       1
//     u32  count         number of directory entries
//     u32  dirOffset     offset of the directory
//     u32  poolOffset    offset of the name pool
//     u32  poolSize      size of the name pool
//     u32  fileSize      size of the whole file
//   directory: count entries of 24 bytes, sorted by (type, name, language)
//     u32  type          id (<= 0xFFFF), or kNameFlag | offset of a name in the pool
//     u32  name          the same encoding
//     u16  language      LANGID (0: neutral)
//     u16  reserved
//     u32  dataOffset    offset of the data, 4-byte aligned
//     u32  dataSize
//     u32  reserved
//   name pool: names as u16 byte length + UTF-8 bytes, ASCII letters in upper case
//   data: each resource in Windows' in-memory form (DLGTEMPLATE(EX), menu templates,
//     16-string blocks of UTF-16 strings, ACCEL tables, DIBs, icon and cursor groups,
//     raw RCDATA).
#include <cstdint>

namespace platform::resfile {

constexpr char kMagic[8] = {'P', 'L', 'R', 'E', 'S', 'B', 'N', 'D'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kEntrySize = 24;
constexpr uint32_t kNameFlag = 0x80000000u;

inline uint16_t Get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Get32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace platform::resfile
