// Reading ZIP archives, on minizip: list the entries of an archive and extract one entry
// to a file. The caller chooses where an entry goes; the archive never writes on its own.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#if defined(ZIPARCHIVE_BUILDING)
#define ZIPARCHIVE_API __attribute__((visibility("default")))
#else
#define ZIPARCHIVE_API
#endif

namespace ziparchive {

// Error codes of LastError(): 0, or one of these, or a negative minizip code.
enum {
  ZIPARCHIVE_OK = 0,
  ZIPARCHIVE_NOT_OPEN = 1,       // no archive is open
  ZIPARCHIVE_BAD_ARCHIVE = 2,    // the file is not a readable ZIP archive
  ZIPARCHIVE_BAD_INDEX = 3,      // no entry with that index
  ZIPARCHIVE_TOO_LARGE = 4,      // an entry holds more than its stated size or the limit
  ZIPARCHIVE_WRITE_FAILED = 5,   // the output file could not be written
  ZIPARCHIVE_CRC_MISMATCH = 6,   // the entry's data does not match its checksum
  ZIPARCHIVE_ENCRYPTED = 7,      // encrypted entries are not supported
  ZIPARCHIVE_TOO_MANY = 8,       // more entries than the limit
};

struct ZipEntry {
  std::string name;              // as stored, '/' separators, bytes unchanged
  uint64_t uncompressedSize = 0;
  uint64_t compressedSize = 0;
  uint32_t crc = 0;
  bool isDirectory = false;      // the name ends in '/'
};

class ZIPARCHIVE_API CZipArchive {
 public:
  // Limits against hostile archives.
  static constexpr size_t kMaxEntries = 65536;
  static constexpr uint64_t kMaxEntrySize = uint64_t(1) << 31;

  CZipArchive() = default;
  ~CZipArchive();
  CZipArchive(const CZipArchive&) = delete;
  CZipArchive& operator=(const CZipArchive&) = delete;

  // Opens a file (Linux path) and reads its directory. False with LastError().
  bool Open(const char* path);
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }

  const std::vector<ZipEntry>& Entries() const { return entries_; }

  // Writes the data of entry index to outPath (created or truncated; the caller
  // decides the name, so no part of the stored name is used here). The written size
  // never exceeds the entry's stated size; the checksum is verified. On failure the
  // output file may hold partial data (the caller deletes it).
  bool ExtractTo(size_t index, const char* outPath);

  int LastError() const { return error_; }
  // The entry the last error concerns (empty when none).
  const std::string& LastEntry() const { return errorEntry_; }

 private:
  bool Fail(int code, const std::string& entry);
  void* handle_ = nullptr;
  std::vector<ZipEntry> entries_;
  std::vector<std::pair<uint64_t, uint64_t>> positions_;  // where each entry is in the directory
  int error_ = ZIPARCHIVE_OK;
  std::string errorEntry_;
};

}  // namespace ziparchive
