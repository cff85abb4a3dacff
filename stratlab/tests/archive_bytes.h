#pragma once
// A tool's chart-form bytes as the tests read and feed them: what Serialize stores, a load
// from given bytes, and the little-endian bytes of one value.
#include <string>

#include "platform/afxarch.h"
#include "platform/afxfile.h"

namespace archivetests {

template <class Object>
std::string Stored(Object& object) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
  }
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

template <class Object>
void Load(Object& object, std::string bytes) {
  CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  object.Serialize(ar);
}

template <class T>
std::string Bytes(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace archivetests
