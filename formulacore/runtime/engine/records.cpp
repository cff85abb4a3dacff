// Time keys, the record array's growth and raw archiving, and the run's series holder.
#include <cerrno>

#include "formulacore/engine.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"

int32_t TimeKeyDate(int64_t key) { return int32_t(key / 10000000000LL); }

int32_t TimeKeyTime(int64_t key) {
  return int32_t((key - int64_t(TimeKeyDate(key)) * 10000000000LL) / 10000);
}

int32_t TimeKeyMsec(int64_t key) { return int32_t(key % 10000); }

int32_t ArrayGrowthStep(int32_t size) {
  int32_t step = size / 8;
  return step < 4 ? 4 : step > 2048 ? 2048 : step;
}

bool ArchiveIsStoring(CArchive& archive) { return archive.IsStoring() != FALSE; }

void ArchiveStoreRecords(CArchive& archive, const void* data, int32_t count, size_t size) {
  if (count > 0 && data == nullptr)
    AfxThrowInvalidArgException();
  archive.WriteCount(DWORD_PTR(count > 0 ? count : 0));
  // Chunks of whole records.
  const size_t chunk = size * (size_t(1 << 20) / size);
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  for (size_t left = size * size_t(count > 0 ? count : 0); left > 0;) {
    size_t part = left < chunk ? left : chunk;
    archive.Write(bytes, UINT(part));
    bytes += part;
    left -= part;
  }
}

namespace {

// Bytes left to read, or -1 when the file cannot tell (a stream that cannot seek). The
// archive gives its buffered bytes back to a seekable file first, so the file's position is
// the archive's.
int64_t BytesLeft(CArchive& archive) {
  CFile* file = archive.GetFile();
  if (file == nullptr)
    return -1;
  try {
    file->GetLength();
    file->GetPosition();
  } catch (CException* e) {
    e->Delete();
    return -1;
  }
  archive.Flush();
  const ULONGLONG length = file->GetLength();
  const ULONGLONG position = file->GetPosition();
  return length > position ? int64_t(length - position) : 0;
}

}  // namespace

int32_t ArchiveLoadCount(CArchive& archive, size_t recordSize) {
  DWORD_PTR count = archive.ReadCount();
  if (count > DWORD_PTR(INT32_MAX))
    AfxThrowArchiveException(CArchiveException::endOfFile);
  // No archive holds more than 4 GB of one array's records.
  if (uint64_t(count) * recordSize > uint64_t(UINT32_MAX))
    AfxThrowArchiveException(CArchiveException::endOfFile);
  if (count > 0 && recordSize > 1) {
    const int64_t left = BytesLeft(archive);
    if (left >= 0 && uint64_t(count) * recordSize > uint64_t(left))
      AfxThrowArchiveException(CArchiveException::endOfFile);
  }
  return int32_t(count);
}

void ArrayIndexOutOfRange() { AfxThrowInvalidArgException(); }

void ArchiveLoadBytes(CArchive& archive, void* data, size_t bytes) {
  archive.EnsureRead(data, UINT(bytes));
}

CData::CData() : daily(nullptr) { Reset(); }

CData::~CData() { delete daily; }

void CData::Reset() {
  delete daily;
  daily = nullptr;
  currentBar = 0;
  memset(series, 0, sizeof series);
  memset(bars, 0, sizeof bars);
  memset(values, 0, sizeof values);
}
