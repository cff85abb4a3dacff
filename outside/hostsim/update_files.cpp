#include "update_files.h"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hostsim {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool ReadAll(const fs::path& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *out = s.str();
  return !in.bad();
}

// Program entries of a ZIP archive held in memory, with paths below base ("./dir/").
bool ArchiveDigests(const std::string& bytes, const std::string& base, std::vector<DigestLine>* out,
                    std::string* why) {
  // minizip reads through callbacks; a small in-memory reader.
  struct Mem {
    const std::string* data;
    size_t pos = 0;
  } mem{&bytes};
  zlib_filefunc_def io{};
  io.zopen_file = [](voidpf opaque, const char*, int) -> voidpf { return opaque; };
  io.zread_file = [](voidpf opaque, voidpf, void* buf, uLong size) -> uLong {
    auto* m = static_cast<Mem*>(opaque);
    size_t n = std::min<size_t>(size, m->data->size() - std::min(m->pos, m->data->size()));
    std::memcpy(buf, m->data->data() + m->pos, n);
    m->pos += n;
    return uLong(n);
  };
  io.zwrite_file = [](voidpf, voidpf, const void*, uLong) -> uLong { return 0; };
  io.ztell_file = [](voidpf opaque, voidpf) -> long { return long(static_cast<Mem*>(opaque)->pos); };
  io.zseek_file = [](voidpf opaque, voidpf, uLong offset, int origin) -> long {
    auto* m = static_cast<Mem*>(opaque);
    size_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? m->pos : m->data->size();
    if (base + offset > m->data->size()) return -1;
    m->pos = base + offset;
    return 0;
  };
  io.zclose_file = [](voidpf, voidpf) -> int { return 0; };
  io.zerror_file = [](voidpf, voidpf) -> int { return 0; };
  io.opaque = &mem;
  unzFile z = unzOpen2("memory", &io);
  if (!z) return *why = "not a ZIP archive", false;
  bool ok = true;
  for (int rc = unzGoToFirstFile(z); rc == UNZ_OK; rc = unzGoToNextFile(z)) {
    char name[1024];
    unz_file_info info;
    if (unzGetCurrentFileInfo(z, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
      ok = false;
      break;
    }
    std::string entry = name;
    if (entry.empty() || entry.back() == '/') continue;
    if (unzOpenCurrentFile(z) != UNZ_OK) {
      ok = false;
      break;
    }
    std::string content;
    char buf[65536];
    int n;
    while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0) content.append(buf, size_t(n));
    if (unzCloseCurrentFile(z) != UNZ_OK || n < 0) {
      ok = false;
      break;
    }
    if (IsProgramFile(entry, content)) out->push_back({base + entry, Sha256Hex(content)});
  }
  unzClose(z);
  if (!ok) *why = "damaged ZIP archive";
  return ok;
}

}  // namespace

bool BuildZip(const std::vector<ZipEntry>& entries, std::string* out) {
  char path[] = "/tmp/hostsim-zipXXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return false;
  ::close(fd);
  bool ok = true;
  zipFile z = zipOpen(path, APPEND_STATUS_CREATE);
  ok = z != nullptr;
  for (const ZipEntry& e : entries) {
    if (!ok) break;
    zip_fileinfo info{};
    info.external_fa = uLong(e.link ? 0120777 : 0100644) << 16;
    const uLong madeByUnix = (3u << 8) | 20u;
    ok = zipOpenNewFileInZip4(z, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, e.link ? 0 : Z_DEFLATED,
                              e.link ? 0 : 6, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, madeByUnix,
                              0) == ZIP_OK &&
         zipWriteInFileInZip(z, e.data.data(), unsigned(e.data.size())) == ZIP_OK && zipCloseFileInZip(z) == ZIP_OK;
  }
  if (z && zipClose(z, nullptr) != ZIP_OK) ok = false;
  ok = ok && ReadAll(path, out);
  std::remove(path);
  return ok;
}

std::string Gzip(std::string_view data) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, uLong(data.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::string Sha256Hex(std::string_view data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(data.data(), data.size(), md, &n, EVP_sha256(), nullptr);
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < n; ++i) {
    out += hex[md[i] >> 4];
    out += hex[md[i] & 15];
  }
  return out;
}

bool IsProgramFile(std::string_view path, std::string_view bytes) {
  if (bytes.size() >= 4 && bytes.substr(0, 4) == std::string_view("\x7f" "ELF", 4)) return true;
  std::string name = Lower(path);
  if (name.size() > 3 && name.compare(name.size() - 3, 3, ".cp") == 0) name.resize(name.size() - 3);
  auto ends = [&](const char* e) {
    size_t n = std::strlen(e);
    return name.size() >= n && name.compare(name.size() - n, n, e) == 0;
  };
  return ends(".exe") || ends(".dll") || ends(".so") || name.find(".so.") != std::string::npos;
}

std::string DigestListData(const std::vector<DigestLine>& lines) {
  std::string text;
  for (const DigestLine& l : lines) text += l.sha256 + "  " + l.path + "\n";
  return Gzip(text);
}

bool LoadUpdateFolder(const std::string& dir, UpdateCatalog* catalog, std::string* why) {
  catalog->files.clear();
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return true;
  std::vector<std::string> paths;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec)) paths.push_back(fs::relative(it->path(), dir, ec).generic_string());
  }
  if (ec) return *why = "cannot list " + dir + ": " + ec.message(), false;
  std::sort(paths.begin(), paths.end());
  int id = 1;
  for (const std::string& rel : paths) {
    UpdateFile f;
    f.id = id++;
    f.name = "./" + rel + ".dn";
    if (f.name.size() > 100) return *why = "name too long for the file list: " + f.name, false;
    std::string bytes;
    fs::path full = fs::path(dir) / rel;
    if (!ReadAll(full, &bytes)) return *why = "cannot read " + full.string(), false;
    struct stat st;
    if (::stat(full.c_str(), &st) == 0) f.time = int32_t(st.st_mtime);
    std::string lower = Lower(rel);
    if (lower.find(".ed.") != std::string::npos || lower.find(".ec.") != std::string::npos) {
      size_t slash = rel.rfind('/');
      std::string base = "./" + (slash == std::string::npos ? std::string() : rel.substr(0, slash + 1));
      if (!ArchiveDigests(bytes, base, &f.digests, why)) return *why = full.string() + ": " + *why, false;
    } else if (IsProgramFile(rel, bytes)) {
      f.digests.push_back({"./" + rel, Sha256Hex(bytes)});
    }
    f.data = Gzip(bytes);
    catalog->files.push_back(std::move(f));
  }
  return true;
}

}  // namespace hostsim
