#pragma once
// Fuzz support of the formula-file targets: a plain record sealed as a save seals it. The
// input is the 4 raw header bytes, then the items, each a 16-bit little-endian length and
// its bytes; the key switches to the key text's item, or for an old record to its password's
// item, where the reader switches, and the record closes with the check byte. With a typed
// password, a length of 0xffff is no item: it switches the key to that password for the
// items after it, as a protected text is read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formulacore/formulafiles.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"

namespace fuzz {

inline std::vector<BYTE> SealPlainRecord(const uint8_t* data, size_t size, const char* typedPassword = nullptr) {
  CMemFile out;
  {
    CArchive ar(&out, CArchive::store);
    SealedItems items(ar);
    for (size_t i = 0; i < 4; ++i) items.WriteRaw(i < size ? data[i] : 0);
    BYTE mark = 0, version = 0;
    CString password;
    int index = 0;
    for (size_t at = 4; at + 2 <= size;) {
      size_t len = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8;
      at += 2;
      if (typedPassword != nullptr && len == 0xffff) {
        items.UseKeyText(typedPassword);
        continue;
      }
      if (len > size - at) len = size - at;
      const uint8_t* item = data + at;
      at += len;
      if (index == 0 && len >= 2) {
        mark = item[0];
        version = item[1];
      }
      items.WriteValue(item, static_cast<int>(len));
      const CString text(reinterpret_cast<const char*>(item), static_cast<int>(len));
      // A new record's key text follows its header copy; an old record takes its password
      // (the tenth item from version 4, the seventh before) as the key after the common
      // part, two items later.
      const int passwordItem = version >= 4 ? 10 : 7;
      if (mark == 200 && index == 1) items.UseKeyText(text);
      if (mark == 100 && index == passwordItem) password = text;
      if (mark == 100 && index == passwordItem + 2) items.UseKeyText(password);
      ++index;
    }
    items.WriteCheckByte();
    ar.Close();
  }
  std::vector<BYTE> bytes(static_cast<size_t>(out.GetLength()));
  out.SeekToBegin();
  if (!bytes.empty()) out.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

}  // namespace fuzz
