/*
 * Lists a ZIP archive's directory once at opening and later extracts entries by index. Open walks
 * the directory and fills entries_ and positions_ in step, so one index serves both; ExtractTo
 * jumps back to the entry by its stored position and copies the data to a file in blocks. A
 * successful Open must come first, and Close or another Open drops the lists together with the
 * minizip handle they belong to. Failures go through Fail, which records the code and entry name
 * for LastError and LastEntry and returns false.
 */
#include "ziparchive.h"

#include <fcntl.h>
#include <unistd.h>
#include <unzip.h>

#include <cerrno>

namespace ziparchive {

namespace {
unzFile File(void* h) { return static_cast<unzFile>(h); }
}  // namespace

CZipArchive::~CZipArchive() { Close(); }

bool CZipArchive::Fail(int code, const std::string& entry) {
  error_ = code;
  errorEntry_ = entry;
  return false;
}

void CZipArchive::Close() {
  if (handle_) unzClose(File(handle_));
  handle_ = nullptr;
  entries_.clear();
  positions_.clear();
}

bool CZipArchive::Open(const char* path) {
  Close();
  error_ = ZIPARCHIVE_OK;
  errorEntry_.clear();
  if (!path) return Fail(ZIPARCHIVE_BAD_ARCHIVE, {});
  unzFile f = unzOpen64(path);
  if (!f) return Fail(ZIPARCHIVE_BAD_ARCHIVE, {});
  // Stored at once so that Close can release it on each failure below.
  handle_ = f;
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(f, &global) != UNZ_OK) {
    Close();
    return Fail(ZIPARCHIVE_BAD_ARCHIVE, {});
  }
  if (global.number_entry > kMaxEntries) {
    Close();
    return Fail(ZIPARCHIVE_TOO_MANY, {});
  }
  int rc = unzGoToFirstFile(f);
  while (rc == UNZ_OK) {
    // The count in the archive's end record is only a claim, so the entries actually walked are
    // counted too.
    if (entries_.size() >= kMaxEntries) {
      Close();
      return Fail(ZIPARCHIVE_TOO_MANY, {});
    }
    unz_file_info64 info{};
    char name[1024];
    rc = unzGetCurrentFileInfo64(f, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    // Names up to 1023 bytes pass; from 1024 on the buffer has no room for the name and its
    // terminator.
    if (rc != UNZ_OK || info.size_filename >= sizeof name) {
      Close();
      return Fail(ZIPARCHIVE_BAD_ARCHIVE, {});
    }
    ZipEntry e;
    e.name.assign(name, info.size_filename);
    e.uncompressedSize = info.uncompressed_size;
    e.compressedSize = info.compressed_size;
    e.crc = uint32_t(info.crc);
    e.isDirectory = !e.name.empty() && e.name.back() == '/';
    unz64_file_pos pos{};
    if (unzGetFilePos64(f, &pos) != UNZ_OK) {
      Close();
      return Fail(ZIPARCHIVE_BAD_ARCHIVE, e.name);
    }
    entries_.push_back(std::move(e));
    positions_.emplace_back(pos.pos_in_zip_directory, pos.num_of_file);
    rc = unzGoToNextFile(f);
  }
  if (rc != UNZ_END_OF_LIST_OF_FILE) {
    Close();
    return Fail(ZIPARCHIVE_BAD_ARCHIVE, {});
  }
  return true;
}

bool CZipArchive::ExtractTo(size_t index, const char* outPath) {
  error_ = ZIPARCHIVE_OK;
  errorEntry_.clear();
  if (!handle_) return Fail(ZIPARCHIVE_NOT_OPEN, {});
  if (index >= entries_.size()) return Fail(ZIPARCHIVE_BAD_INDEX, {});
  const ZipEntry& e = entries_[index];
  if (e.uncompressedSize > kMaxEntrySize) return Fail(ZIPARCHIVE_TOO_LARGE, e.name);
  unzFile f = File(handle_);
  unz64_file_pos pos{positions_[index].first, positions_[index].second};
  int rc = unzGoToFilePos64(f, &pos);
  // Negative minizip codes reach LastError unchanged and cannot collide with the positive
  // ZIPARCHIVE_ ones.
  if (rc != UNZ_OK) return Fail(rc < 0 ? rc : ZIPARCHIVE_BAD_ARCHIVE, e.name);
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(f, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return Fail(ZIPARCHIVE_BAD_ARCHIVE, e.name);
  // Bit 0 of the general-purpose flags marks an encrypted entry.
  if (info.flag & 1) return Fail(ZIPARCHIVE_ENCRYPTED, e.name);
  rc = unzOpenCurrentFile(f);
  if (rc != UNZ_OK) return Fail(rc < 0 ? rc : ZIPARCHIVE_BAD_ARCHIVE, e.name);
  // O_NOFOLLOW: a link planted at the output name is not written through.
  int fd = ::open(outPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    unzCloseCurrentFile(f);
    return Fail(ZIPARCHIVE_WRITE_FAILED, e.name);
  }
  uint64_t total = 0;
  char buf[65536];
  bool ok = true;
  int code = ZIPARCHIVE_OK;
  for (;;) {
    int n = unzReadCurrentFile(f, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      ok = false;
      code = n;
      break;
    }
    total += uint64_t(n);
    // Checked before the block is written, so the file does not grow past the stated size even if
    // the data unpacks to more.
    if (total > e.uncompressedSize) {
      ok = false;
      code = ZIPARCHIVE_TOO_LARGE;
      break;
    }
    const char* p = buf;
    size_t left = size_t(n);
    while (left > 0) {
      ssize_t w = ::write(fd, p, left);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        ok = false;
        code = ZIPARCHIVE_WRITE_FAILED;
        break;
      }
      p += w;
      left -= size_t(w);
    }
    if (!ok) break;
  }
  // Runs after failures as well, so the descriptor is released; a close error counts only if
  // nothing failed before it.
  if (::close(fd) != 0 && ok) {
    ok = false;
    code = ZIPARCHIVE_WRITE_FAILED;
  }
  // Closing the entry checks the CRC of everything read.
  int closeRc = unzCloseCurrentFile(f);
  if (ok && closeRc == UNZ_CRCERROR) {
    ok = false;
    code = ZIPARCHIVE_CRC_MISMATCH;
  } else if (ok && total != e.uncompressedSize) {
    // minizip checks the CRC only once the whole entry was read, so data that ends early is caught
    // by its length.
    ok = false;
    code = ZIPARCHIVE_BAD_ARCHIVE;
  }
  if (!ok) return Fail(code, e.name);
  return true;
}

}  // namespace ziparchive
