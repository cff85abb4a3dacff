// The files the update server delivers: every regular file below a folder, sent as
// "./<path>.dn" holding the gzip of the file, with its modification time and the gzip size
// as its version. Program files (ELF data, or names ending in .exe, .dll, .so or holding
// ".so.") and the program entries of ZIP archives (".ed." / ".ec." names) get a line
// "<sha256 hex>  ./<path>" in the digest list "./UpdateDigest.sha256.dn", which goes out
// first in any update that carries a program file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

constexpr char kDigestListName[] = "./UpdateDigest.sha256.dn";

struct DigestLine {
  std::string path;    // "./tools/a.so", "./pack/bin/x" for an archive entry
  std::string sha256;  // lower-case hex of the final bytes
};

struct UpdateFile {
  int id = 0;
  std::string name;    // on the wire: "./<path>.dn"
  int32_t time = 0;    // seconds since 1970
  std::string data;    // gzip
  std::vector<DigestLine> digests;  // the file itself, or its archive's program entries
  bool program() const { return !digests.empty(); }
};

struct UpdateCatalog {
  std::vector<UpdateFile> files;  // in path order, ids from 1
};

// Reads the folder (a missing folder is an empty catalogue). False with a reason when a
// file cannot be read, a name does not fit the 100-byte field, or an archive is damaged.
bool LoadUpdateFolder(const std::string& dir, UpdateCatalog* catalog, std::string* why);

std::string Gzip(std::string_view data);
std::string Sha256Hex(std::string_view data);
bool IsProgramFile(std::string_view path, std::string_view bytes);
// The digest list of the lines, gzip-compressed.
std::string DigestListData(const std::vector<DigestLine>& lines);

// A ZIP archive in memory; link entries are symbolic links (Unix mode 0120777) whose
// content is their target.
struct ZipEntry {
  std::string name;
  std::string data;
  bool link = false;
};
bool BuildZip(const std::vector<ZipEntry>& entries, std::string* out);

}  // namespace hostsim
