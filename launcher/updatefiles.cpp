// The files of an update: names checked before anything is written, blocks collected in a
// partial file beside the target, the target replaced by rename only when complete,
// decompressed, unpacked and checked; the version file and the recovery report.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include "launcher.h"
#include "launcherimpl.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "ziparchive.h"

namespace {

// Only the ASCII letters A to Z change, whatever the locale; other bytes pass as they are.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// The length test comes first, since s.size() - n would wrap around for a string shorter than the
// tail.
bool EndsWith(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// realpath needs the whole path to exist, so an empty result also stands for a missing component
// or a dangling link. Callers test for empty.
std::string RealPath(const std::string& path) {
  char buf[PATH_MAX];
  if (!::realpath(path.c_str(), buf)) return {};
  return buf;
}

// "a/b" gives "a", "/a" gives "/" and a bare "a" gives ".", so the result is never empty for a
// path without a trailing slash.
std::string DirName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// lstat does not follow a link at the end of the path, so a dangling link counts as existing here,
// while IsDirectory, which uses stat, says no to it. MakeFolders depends on that difference.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The slash is added before comparing so that a sibling with the same beginning does not match:
// "/g/updates" is not within "/g/up". Both paths are compared as text, so they must already be
// resolved.
bool Within(const std::string& path, const std::string& folder) {
  if (path == folder) return true;
  std::string prefix = folder == "/" ? folder : folder + "/";
  return path.compare(0, prefix.size(), prefix) == 0;
}

// '\' as '/', leading "./" and "." or empty components dropped.
std::string NormalRelative(const std::string& name) {
  std::string s = name;
  for (char& c : s)
    if (c == '\\') c = '/';
  std::string out;
  size_t i = 0;
  // The loop runs while i <= size so that the last component is taken too; its j is the size, and
  // i = size + 1 then ends the loop. ".\a//b" becomes "a/b". A ".." component is kept, so
  // CheckUpdateName refuses those before it calls this.
  while (i <= s.size()) {
    size_t j = s.find('/', i);
    if (j == std::string::npos) j = s.size();
    std::string part = s.substr(i, j - i);
    if (!part.empty() && part != ".") {
      if (!out.empty()) out += '/';
      out += part;
    }
    i = j + 1;
  }
  return out;
}

// The temporary name is in the target's own folder, which keeps the later rename within one file
// system. Process id and counter keep names apart, also for two archive entries with the same
// target.
std::string TempBeside(const std::string& path) {
  static unsigned counter = 0;
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, ".~upd%d.%u", int(::getpid()), ++counter);
  return path + suffix;
}

// Removes a file, up to 5 attempts 100 ms apart; true when it is gone.
bool RemoveWithRetries(const std::string& path) {
  for (int i = 0; i < 5; ++i) {
    // A file that was not there to begin with counts as removed.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Makes every missing folder of dir from the top down, below base.
bool MakeFolders(const std::string& dir, const std::string& base) {
  // dir must begin with base as text; only the lengths are compared here. With base "/g" and dir
  // "/g/a/b", rest is "/a/b" and cur becomes "/g/a", then "/g/a/b".
  if (IsDirectory(dir)) return true;
  if (dir.size() <= base.size()) return false;
  std::string rest = dir.substr(base.size());
  std::string cur = base;
  size_t i = 0;
  while (i < rest.size()) {
    size_t j = rest.find('/', i + 1);
    if (j == std::string::npos) j = rest.size();
    cur += rest.substr(i, j - i);
    if (!IsDirectory(cur)) {
      if (Exists(cur)) return false;  // a file or a dangling link where a folder belongs
      // EEXIST is accepted because another process may have made the folder since the test above;
      // the final IsDirectory decides whether it really is one.
      if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    i = j;
  }
  return IsDirectory(dir);
}

// FinishDownloadedFile compares these with the received name byte for byte, so the leading "./"
// and the lower case are part of the match.
const char* kLauncherNames[] = {"./launcher.exe.cp.dn"};
const char* kLanguageNames[] = {"./launchreskor.dll.cp.dn", "./launchreseng.dll.cp.dn",
                                "./launchresjap.dll.cp.dn", "./launchres.dll.cp.dn"};

// A ".cp" ending is dropped first, so "launcher.exe.cp" counts as a program, and ".so." covers
// libraries with a number behind the extension.
bool IsProgramName(const std::string& rel) {
  std::string l = Lower(rel);
  if (EndsWith(l, ".cp")) l.resize(l.size() - 3);
  return EndsWith(l, ".exe") || EndsWith(l, ".dll") || EndsWith(l, ".so") || l.find(".so.") != std::string::npos;
}

// Recognises a program by content when its name does not tell. A file shorter than four bytes
// gives false.
bool HasElfMagic(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char m[4] = {0};
  ssize_t n = ::read(fd, m, 4);
  ::close(fd);
  return n == 4 && m[0] == 0x7F && m[1] == 'E' && m[2] == 'L' && m[3] == 'F';
}

CString LastPart(const CString& name) {
  std::string s(name);
  size_t p = s.find_last_of("/\\");
  return CString(p == std::string::npos ? s.c_str() : s.c_str() + p + 1);
}

std::string ProgramFolder() { return RealPath("."); }

// Replaces the first occurrence of the tag; a text without it comes back unchanged.
std::string ReplaceArg(std::string text, const char* tag, const std::string& value) {
  size_t p = text.find(tag);
  if (p != std::string::npos) text.replace(p, std::strlen(tag), value);
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------

int CheckUpdateName(const std::string& name, bool requireDn, std::string* linuxPath,
                    const std::string& baseFolder) {
  // Cleared before the first test, so the caller finds a path here only together with
  // UPDATE_NAME_OK. A null pointer asks for the verdict alone.
  if (linuxPath) linuxPath->clear();
  if (name.empty()) return UPDATE_NAME_EMPTY;
  // The bytes are read as unsigned, so those above 0x7F, as in double-byte names, pass. Control
  // characters would break the version file, where the name serves as a section name.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return UPDATE_NAME_CONTROL;
  // A colon anywhere is refused, which covers drive forms such as "C:x" that do not start with a
  // slash.
  if (name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return UPDATE_NAME_ABSOLUTE;
  std::string s = name;
  for (char& c : s)
    if (c == '\\') c = '/';
  for (size_t i = 0; i <= s.size();) {
    size_t j = s.find('/', i);
    if (j == std::string::npos) j = s.size();
    // Only a component that is exactly ".." is refused; "a/../b" fails, while "a..b" and "..." are
    // ordinary names.
    if (s.compare(i, j - i, "..") == 0 && j - i == 2) return UPDATE_NAME_PARENT;
    i = j + 1;
  }
  // At least one character must stand before ".dn" in the last component: "x.dn" passes, ".dn" and
  // "a/.dn" do not. Callers cut three bytes off the path and rely on a file name being left. The
  // ending is matched in lower case only.
  if (requireDn && (!EndsWith(s, ".dn") || s.size() < 4 || s[s.size() - 4] == '/')) return UPDATE_NAME_NO_DN;
  std::string rel = NormalRelative(s);
  if (rel.empty()) return UPDATE_NAME_EMPTY;

  // The base is resolved through its links first, because Within compares text and would otherwise
  // reject paths reached through a link.
  std::string base = RealPath(baseFolder.empty() ? std::string(".") : baseFolder);
  if (base.empty()) return UPDATE_NAME_OUTSIDE;
  // Existing components are matched case-insensitively by the layer's resolver.
  std::string joined = platform::ToSystemPath(base) + "/" + rel;
  std::string resolved = platform::ResolvePath(joined.c_str());
  if (resolved.empty() || !Within(resolved, base) || resolved == base) return UPDATE_NAME_OUTSIDE;
  // The deepest existing folder of the target must still lie inside the base once every
  // link on the way is followed (a dangling link fails). A link at the target itself is
  // replaced by the rename, never written through.
  std::string dir = DirName(resolved);
  while (!Exists(dir) && dir.size() > base.size()) dir = DirName(dir);
  std::string real = RealPath(dir);
  if (real.empty() || !Within(real, base)) return UPDATE_NAME_OUTSIDE;
  // The resolved path is handed out, not the real one, so a link at the target itself stays
  // visible to the caller.
  if (linuxPath) *linuxPath = resolved;
  return UPDATE_NAME_OK;
}

// ---------------------------------------------------------------------------------------

CUpdateFiles::CUpdateFiles(IUpdateView* pView) : m_pView(pView) {}

CUpdateFiles::~CUpdateFiles() = default;

// Cuts the last path part at its second dot, or at the first when there is just one:
// "./launcher.exe.cp.dn" shows as "launcher.exe" and "readme.dn" as "readme".
CString CUpdateFiles::DisplayName(const CString& strName) {
  std::string s(LastPart(strName));
  size_t first = s.find('.');
  if (first != std::string::npos) {
    size_t second = s.find('.', first + 1);
    s.resize(second != std::string::npos ? second : first);
  }
  // At most 24 bytes, never splitting a double-byte character.
  size_t i = 0;
  while (i < s.size()) {
    size_t step = 1;
    if (::IsDBCSLeadByte(BYTE(s[i]))) {
      LPCSTR next = ::CharNext(s.c_str() + i);
      step = size_t(next - (s.c_str() + i));
      // CharNext does not move at the end of the string; a step of at least 1 keeps the loop from
      // standing still.
      if (step == 0) step = 1;
    }
    // With 23 bytes taken, a two-byte character would reach 25, so the name ends at 23.
    if (i + step > 24) break;
    i += step;
  }
  s.resize(i);
  return CString(s.c_str());
}

// Reads what RecordFileVersion wrote under the same name. A file without an entry gives 0 for both
// values.
void CUpdateFiles::ReadVersion(LPCSTR lpszName, int& nTime, int& nSize) {
  nTime = int(::GetPrivateProfileInt(lpszName, "Time", 0, UPDATE_VERSION_FILE));
  nSize = int(::GetPrivateProfileInt(lpszName, "Size", 0, UPDATE_VERSION_FILE));
}

// Starts one file: OnFileData then appends its blocks and OnFileClose completes it. Index 0 also
// starts a new update, resetting the file counters and reading the recovery switch. The result is
// kept in m_nLastCode, from which ReportUpdateError works.
int CUpdateFiles::OnFileOpen(const UPD_FILE_OPEN_INFO& info) {
  // Whatever an unfinished previous file left is dropped before the state is filled for this one.
  RemovePartial();
  const int total = info.nTotalFiles;
  if (info.nIndex == 0) {
    if (m_pView) m_pView->ShowProgressView();
    m_nFilesDone = 0;
    m_nTotalFiles = total;
    CString label;
    label.Format("%d/%d", 0, total);
    if (m_pView) m_pView->SetFilesProgress(label, 0);
    m_bRecovery = ::GetPrivateProfileInt("HOSTSET", "RecorveryList", 0, HOSTSET_FILE) == 1;
    if (m_bRecovery) {
      char cwd[MAX_PATH] = {0};
      ::GetCurrentDirectory(MAX_PATH, cwd);
      m_strReportPath = CString(cwd) + "\\" UPDATE_RECOVERY_FILE;
      SYSTEMTIME st;
      ::GetLocalTime(&st);
      // The section name is fixed once at the first file, so the reports of one update gather in a
      // single section.
      m_strReportSection.Format("%04d/%02d/%02d %02d:%02d:%02d:%03d", st.wYear, st.wMonth, st.wDay, st.wHour,
                                st.wMinute, st.wSecond, st.wMilliseconds);
    }
  } else {
    m_nTotalFiles = total;
    CString label;
    label.Format("%d/%d", m_nFilesDone, total);
    if (m_pView) m_pView->SetFilesProgress(label, -1);
  }
  m_nBlocks = info.nBlocks;
  m_nBlocksReceived = 0;
  m_nAnnouncedSize = info.nFileSize;
  m_nReceivedSize = 0;
  if (m_pView) m_pView->SetBlockProgress(0);

  char raw[kUpdateNameLength + 1];
  // The name field may fill its whole length without a terminator, so it is copied into a buffer
  // one byte longer and ended there.
  std::memcpy(raw, info.szName, kUpdateNameLength);
  raw[kUpdateNameLength] = 0;
  CString name(raw);
  name.Trim();
  m_strCurrentFile = name;
  if (m_pView) {
    CString size;
    size.Format("%d %s", info.nFileSize, LPCSTR(LauncherString(61337)));
    m_pView->SetFileInfo(DisplayName(name), size);
  }

  int code = UPDATE_OK;
  std::string path;
  // Negative counts are refused along with bad names. m_partPath is then still empty from
  // RemovePartial, so later blocks are answered with UPDATE_OUT_OF_ORDER.
  if (info.nBlocks < 0 || info.nFileSize < 0 || info.nTotalFiles < 0 ||
      CheckUpdateName(std::string(name), true, &path) != UPDATE_NAME_OK) {
    code = UPDATE_CANNOT_CREATE;
  } else {
    const std::string base = ProgramFolder();
    if (!MakeFolders(DirName(path), base)) {
      code = UPDATE_CANNOT_MAKE_FOLDER;
    } else {
      std::string part = path + ".part";
      struct stat st;
      // A leftover partial file or link of that name is unlinked; a folder there cannot be, and
      // fails the open.
      if (::lstat(part.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || ::unlink(part.c_str()) != 0)) {
        code = UPDATE_CANNOT_CREATE;
      } else {
        // O_EXCL makes the call fail if something reappears at that name after the unlink, so the
        // partial file is a new, empty one.
        int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
          code = UPDATE_CANNOT_CREATE;
        } else {
          ::close(fd);
          // Set only after the file has been created: a non-empty m_partPath is what the other
          // steps take as "a file is open".
          m_partPath = part;
          // Takes off ".dn", which the name check has guaranteed: "a.exe.cp.dn" is received for
          // "a.exe.cp".
          m_targetPath = path.substr(0, path.size() - 3);
        }
      }
    }
  }
  m_nLastCode = code;
  return code;
}

int CUpdateFiles::OnFileData(int nBlock, const BYTE* pData, int nLength) {
  int code = UPDATE_OK;
  // Blocks count from 0 and must come without gaps or repeats, since data is simply appended. A
  // file announced with 0 blocks accepts no data and goes straight to OnFileClose.
  if (m_partPath.empty() || nLength < 0 || nBlock != m_nBlocksReceived || m_nBlocksReceived >= m_nBlocks) {
    code = UPDATE_OUT_OF_ORDER;
  } else if (m_nReceivedSize + int64_t(nLength) > m_nAnnouncedSize) {
    // A server that sends more than it announced does not fill the disk.
    code = UPDATE_SIZE_MISMATCH;
  } else {
    // Counted before the write, so a block whose write failed cannot be sent again: its number no
    // longer matches.
    ++m_nBlocksReceived;
    m_nReceivedSize += nLength;
    if (m_pView) {
      // Widened before multiplying so that large block counts do not overflow; 3 of 8 blocks give
      // 37.
      int64_t pct = m_nBlocks > 0 ? int64_t(m_nBlocksReceived) * 100 / m_nBlocks : 100;
      m_pView->SetBlockProgress(int(pct));
    }
    int fd = ::open(m_partPath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      code = UPDATE_CANNOT_OPEN;
    } else {
      off_t end = ::lseek(fd, 0, SEEK_END);
      if (end < 0) {
        code = UPDATE_SEEK_FAILED;
      } else {
        size_t left = size_t(nLength);
        const BYTE* p = pData;
        while (left > 0) {
          ssize_t w = ::write(fd, p, left);
          // An interrupted write is repeated, a short one continues with the rest, and any other
          // failure leaves left above 0. A block of length 0 writes nothing and succeeds.
          if (w < 0 && errno == EINTR) continue;
          if (w <= 0) break;
          p += w;
          left -= size_t(w);
        }
        if (left != 0) code = UPDATE_WRITE_FAILED;
      }
      ::close(fd);
    }
  }
  m_nLastCode = code;
  return code;
}

// Compares the received file with the close message, then hands it to FinishDownloadedFile. When
// that fails, the partial file stays until ReportUpdateError or the next OnFileOpen removes it.
int CUpdateFiles::OnFileClose(const UPD_FILE_CLOSE_INFO& info) {
  char raw[kUpdateNameLength + 1];
  std::memcpy(raw, info.szName, kUpdateNameLength);
  raw[kUpdateNameLength] = 0;
  CString name(raw);
  name.Trim();
  int code = UPDATE_OK;
  struct stat st;
  if (m_partPath.empty() || m_nBlocksReceived < m_nBlocks) {
    code = UPDATE_OUT_OF_ORDER;
  } else if (name != m_strCurrentFile) {
    // The file is finished under the name it was opened with, or not at all.
    code = UPDATE_OUT_OF_ORDER;
  } else if (::lstat(m_partPath.c_str(), &st) != 0 || int64_t(st.st_size) != int64_t(info.nSize)) {
    code = UPDATE_SIZE_MISMATCH;
  } else {
    // Raised before finishing because RecordFileVersion numbers its report items with it, the
    // first being Item1.
    ++m_nFilesDone;
    if (m_pView) {
      CString label;
      label.Format("%d/%d", m_nFilesDone, m_nTotalFiles);
      int64_t pct = m_nTotalFiles > 0 ? int64_t(m_nFilesDone) * 100 / m_nTotalFiles : 100;
      // The count can pass the announced total, so the bar is held at 100.
      if (pct > 100) pct = 100;
      m_pView->SetFilesProgress(label, int(pct));
    }
    if (FinishDownloadedFile(name, info.nTime)) {
      m_strCurrentFile.Empty();
      m_partPath.clear();
      m_targetPath.clear();
    } else {
      code = UPDATE_FINISH_FAILED;
    }
  }
  m_nLastCode = code;
  return code;
}

// Writes the expanded data into to without committing it, which is left to the caller after its
// checks. gzread hands on data that has no gzip header unchanged, so an uncompressed file is
// copied. On false, sysError holds an errno value.
bool CUpdateFiles::Decompress(const std::string& from, platform::AtomicFile& to, int& sysError) {
  sysError = 0;
  int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) {
    sysError = errno;
    return false;
  }
  gzFile gz = ::gzdopen(in, "rb");
  if (!gz) {
    // gzdopen can also fail without setting errno. It has not taken over the descriptor then, so
    // that is closed here; after success gzclose closes it.
    sysError = errno ? errno : EIO;
    ::close(in);
    return false;
  }
  // A bound on what one file may expand to.
  constexpr uint64_t kLimit = uint64_t(4) << 30;
  uint64_t total = 0;
  bool ok = true;
  std::vector<char> buf(1 << 16);
  for (;;) {
    int n = ::gzread(gz, buf.data(), unsigned(buf.size()));
    if (n == 0) break;
    if (n < 0) {
      ok = false;
      sysError = EIO;
      break;
    }
    total += uint64_t(n);
    // Checked before the write, so output never passes 4 GiB.
    if (total > kLimit) {
      ok = false;
      sysError = EFBIG;
      break;
    }
    if (!to.Write(buf.data(), size_t(n))) {
      ok = false;
      sysError = to.Error();
      break;
    }
  }
  // A gzip stream cut short reads as an error at its end.
  int gzErr = 0;
  ::gzerror(gz, &gzErr);
  // gzread can end a truncated stream without a negative result, so the error state is asked as
  // well, and before gzclose frees it.
  if (ok && gzErr != Z_OK && gzErr != Z_STREAM_END) {
    ok = false;
    sysError = EIO;
  }
  ::gzclose(gz);
  return ok;
}

// Files that are no program by name or content pass unchecked. A program must have its SHA-256 in
// the digest file; a missing list, an unreadable file or an unlisted name gives false.
bool CUpdateFiles::CheckProgramFile(const std::string& linuxPath, const std::string& relName) {
  std::string rel = NormalRelative(relName);
  if (!IsProgramName(rel) && !HasElfMagic(linuxPath)) return true;
  std::string digest = Sha256FileHex(linuxPath);
  if (digest.empty()) return false;
  std::string manifest = platform::ResolvePath(UPDATE_DIGEST_FILE);
  std::ifstream in(manifest, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line is 64 hex digits, two spaces and the name from position 66 on; other lines are
    // skipped.
    if (line.size() < 66 || line.compare(64, 2, "  ") != 0) continue;
    if (NormalRelative(line.substr(66)) != rel) continue;
    // The first line with the name decides; later ones for the same name are not looked at.
    return Lower(line.substr(0, 64)) == digest;
  }
  return false;
}

// ".ed." in the name means unpack and delete the archive, ".ec." unpack and keep it; any other
// name returns true untouched. Names are checked first, then files are extracted to temporaries
// and verified, and only then renamed, so a bad entry is found before a target file is replaced.
bool CUpdateFiles::UnpackIfArchive(const CString& strName, const std::string& archivePath) {
  std::string lname = Lower(std::string(strName));
  const bool deleteAfter = lname.find(".ed.") != std::string::npos;
  if (!deleteAfter && lname.find(".ec.") == std::string::npos) return true;

  const std::string folder = DirName(archivePath);
  // Gives names relative to the program folder, as the digest list has them: for "sub/a.ed.dn" the
  // entry "x.dll" becomes "./sub/x.dll", which CheckProgramFile normalises.
  std::string relFolder = DirName("./" + NormalRelative(std::string(strName)));
  auto failArchive = [&](int archiveCode, const std::string& entry) {
    // Kind 2 marks an archive error and kind 1 a file error; ReportUpdateError picks the text and
    // the number by it. The archive is deleted on failure even when its name says to keep it.
    m_error.nKind = 2;
    m_error.strPath = archivePath.c_str();
    m_error.nCode = archiveCode;
    m_error.nArchiveCode = archiveCode;
    m_error.strArchiveEntry = entry.c_str();
    ::unlink(archivePath.c_str());
    return false;
  };

  ziparchive::CZipArchive zip;
  if (!zip.Open(archivePath.c_str())) return failArchive(zip.LastError(), zip.LastEntry());

  // temp is non-empty just as long as a temporary file may exist for the entry; dropTemps goes by
  // that.
  struct Planned {
    std::string dest;
    std::string temp;
    std::string rel;
    size_t index;
  };
  std::vector<Planned> files;
  std::vector<std::string> folders;
  // Every entry name is checked before anything is extracted.
  for (size_t i = 0; i < zip.Entries().size(); ++i) {
    const ziparchive::ZipEntry& e = zip.Entries()[i];
    std::string dest;
    int why = CheckUpdateName(e.name, false, &dest, folder);
    if (why != UPDATE_NAME_OK) return failArchive(100 + why, e.name);
    if (e.isDirectory) {
      folders.push_back(dest);
    } else {
      files.push_back(Planned{dest, {}, relFolder + "/" + NormalRelative(e.name), i});
    }
  }
  auto dropTemps = [&]() {
    for (Planned& p : files)
      if (!p.temp.empty()) ::unlink(p.temp.c_str());
  };
  for (const std::string& f : folders)
    if (!MakeFolders(f, folder)) {
      m_error.nKind = 1;
      m_error.strPath = f.c_str();
      m_error.nCode = ERROR_PATH_NOT_FOUND;
      ::unlink(archivePath.c_str());
      return false;
    }
  for (Planned& p : files) {
    if (!MakeFolders(DirName(p.dest), folder)) {
      dropTemps();
      m_error.nKind = 1;
      m_error.strPath = p.dest.c_str();
      m_error.nCode = ERROR_PATH_NOT_FOUND;
      ::unlink(archivePath.c_str());
      return false;
    }
    // Set before extracting, so that a half-written temporary is removed too.
    p.temp = TempBeside(p.dest);
    if (!zip.ExtractTo(p.index, p.temp.c_str())) {
      dropTemps();
      return failArchive(zip.LastError(), zip.LastEntry());
    }
    if (!CheckProgramFile(p.temp, p.rel)) {
      dropTemps();
      m_error.nKind = 1;
      m_error.strPath = p.rel.c_str();
      m_error.nCode = kUpdateIntegrityError;
      ::unlink(archivePath.c_str());
      return false;
    }
  }
  zip.Close();
  for (Planned& p : files) {
    if (::rename(p.temp.c_str(), p.dest.c_str()) != 0) {
      // Saved first, since the unlink calls in dropTemps may overwrite errno. Files already
      // renamed have an empty temp and keep their new content.
      int err = errno;
      dropTemps();
      m_error.nKind = 1;
      m_error.strPath = p.dest.c_str();
      m_error.nCode = int(platform::ErrnoToWin32(err));
      m_error.nSysError = err;
      ::unlink(archivePath.c_str());
      return false;
    }
    p.temp.clear();
  }
  if (deleteAfter && ::unlink(archivePath.c_str()) != 0) {
    m_error.nKind = 1;
    m_error.strPath = archivePath.c_str();
    m_error.nCode = int(platform::ErrnoToWin32(errno));
    return false;
  }
  return true;
}

// Runs last among the file steps, so a file that failed earlier keeps its old version entry. It
// also ends the life of the partial file.
bool CUpdateFiles::RecordFileVersion(const CString& strName) {
  struct stat st;
  auto fail = [&]() {
    m_error.nKind = 1;
    m_error.strPath = strName;
    m_error.nCode = kUpdateVersionStepError;
    return false;
  };
  // Time and size are read before the unlink takes them away.
  if (::lstat(m_partPath.c_str(), &st) != 0) return fail();
  if (::unlink(m_partPath.c_str()) != 0) return fail();
  CString time, size;
  time.Format("%lld", static_cast<long long>(st.st_mtime));
  size.Format("%lld", static_cast<long long>(st.st_size));
  ::WritePrivateProfileString(strName, "Time", time, UPDATE_VERSION_FILE);
  ::WritePrivateProfileString(strName, "Size", size, UPDATE_VERSION_FILE);
  if (m_bRecovery) {
    CString key, value;
    key.Format("Item%d", m_nFilesDone);
    // One report line holds name, time and size, for example Item3 with "./a.dat.dn|1000|5120".
    value.Format("%s|%s|%s", LPCSTR(strName), LPCSTR(time), LPCSTR(size));
    ::WritePrivateProfileString(m_strReportSection, key, value, m_strReportPath);
  }
  return true;
}

// Expects a complete partial file and leaves the clearing of the paths to OnFileClose. Each step
// returns at its first failure with m_error filled in.
bool CUpdateFiles::FinishDownloadedFile(const CString& strName, int nTime) {
  if (m_partPath.empty() || m_targetPath.empty()) {
    m_error.nKind = 1;
    m_error.strPath = strName;
    m_error.nCode = ERROR_FILE_NOT_FOUND;
    return false;
  }
  auto fileError = [&](int sysError) {
    m_error.nKind = 1;
    m_error.strPath = strName;
    m_error.nCode = int(platform::ErrnoToWin32(sysError));
    m_error.nSysError = sysError;
    return false;
  };
  // 1. Both times of the received file become the server's time stamp.
  struct timespec times[2];
  times[0].tv_sec = time_t(nTime);
  times[0].tv_nsec = 0;
  times[1] = times[0];
  if (::utimensat(AT_FDCWD, m_partPath.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) return fileError(errno);

  // 2. Decompressed beside the target, checked, then put in its place.
  platform::AtomicFile file;
  if (!file.Open(m_targetPath, 0644)) return fileError(file.Error());
  int sysError = 0;
  if (!Decompress(m_partPath, file, sysError)) return fileError(sysError);
  std::string rel = std::string(strName);
  // The digest list is asked for the name without ".dn", since the decompressed content is what
  // gets hashed.
  rel.resize(rel.size() - 3);
  if (!CheckProgramFile(file.TempPath(), rel)) {
    m_error.nKind = 1;
    m_error.strPath = strName;
    m_error.nCode = kUpdateIntegrityError;
    return false;
  }
  // Comes after the digest check and before unpacking, which opens the archive at its final path.
  if (!file.Commit()) return fileError(file.Error());
  // 3. Archives are unpacked into their folder.
  if (!UnpackIfArchive(strName, m_targetPath)) return false;
  // 4. The version entry: the time stamp set above and the size of the received file.
  if (!RecordFileVersion(strName)) return false;
  // 5. The flags for the terminal.
  std::string s(strName);
  for (const char* n : kLauncherNames)
    if (s == n) m_bUpdateFlag = TRUE;
  for (const char* n : kLanguageNames)
    if (s == n) m_bLanguageFlag = TRUE;
  return true;
}

void CUpdateFiles::RemovePartial() {
  // The paths are forgotten even when removal fails; OnFileOpen tries the leftover again when that
  // name comes back.
  if (!m_partPath.empty()) RemoveWithRetries(m_partPath);
  m_partPath.clear();
  m_targetPath.clear();
}

// An empty string means the code has no text of its own; ReportUpdateError then shows a general
// text with the number.
CString CUpdateFiles::Message(int nCode) const {
  switch (nCode) {
    case UPDATE_CANNOT_CREATE: return LauncherString(61395);
    case UPDATE_CANNOT_OPEN: return LauncherString(61396);
    case UPDATE_CANNOT_MAKE_FOLDER: return LauncherString(61397);
    case UPDATE_WRITE_FAILED: return LauncherString(61398);
    case UPDATE_SEEK_FAILED: return LauncherString(61399);
    case UPDATE_OUT_OF_ORDER: return LauncherString(61400);
    case UPDATE_SIZE_MISMATCH: return LauncherString(61401);
    default: return CString();
  }
}

// Shows the outcome of the last step, then clears up the current file, with or without a view.
// Failures while finishing get a message, other codes the status line, and UPDATE_OK empties it.
void CUpdateFiles::ReportUpdateError(bool bRestoreView) {
  const int code = m_nLastCode;
  // Taken before m_strCurrentFile is emptied below.
  const CString last = LastPart(m_strCurrentFile);
  if (m_pView) {
    if (code == UPDATE_OK) {
      m_pView->SetStatusText(CString());
    } else if (code == UPDATE_FINISH_FAILED) {
      std::string text(LauncherString(m_error.nKind == 2 ? 61418 : 61417));
      int shown = m_error.nKind == 2 ? m_error.nArchiveCode : m_error.nCode;
      text = ReplaceArg(text, "%1", std::string(last));
      text = ReplaceArg(text, "%2", std::to_string(shown));
      m_pView->ShowMessage(CString(text.c_str()));
    } else {
      CString msg = Message(code);
      CString text;
      if (msg.IsEmpty())
        text.Format("%s (Code:%d)", LPCSTR(LauncherString(61402)), code);
      else
        text.Format("%s (%s)", LPCSTR(msg), LPCSTR(last));
      m_pView->SetStatusText(text);
    }
  }
  RemovePartial();
  m_strCurrentFile.Empty();
  if (bRestoreView && m_pView) m_pView->ShowSignInView();
}

// Writing 0 makes ReadVersion answer as it does for a file that has no entry.
void CUpdateFiles::DiscardLauncherCopy() {
  std::string copy = platform::ResolvePath(".\\launcher.exe.cp");
  if (Exists(copy)) RemoveWithRetries(copy);
  ::WritePrivateProfileString(UPDATE_LAUNCHER_COPY, "Time", "0", UPDATE_VERSION_FILE);
  ::WritePrivateProfileString(UPDATE_LAUNCHER_COPY, "Size", "0", UPDATE_VERSION_FILE);
}

// Renames listed files from "x.dn" to "x" as they are, without decompressing. Entries that fail a
// test are skipped and the rest go on; the result counts successful renames.
int ApplyOutProgramRenames() {
  const char* kFile = ".\\SysFiles\\Default\\OutProgram.ini";
  int count = int(::GetPrivateProfileInt("PROGRAM_COUNT", "COUNT", 0, kFile));
  if (count < 0) count = 0;
  // Bounds the loop whatever number the list file gives; keys run from 1 to count.
  if (count > 10000) count = 10000;
  int renamed = 0;
  for (int i = 1; i <= count; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "%d", i);
    char value[151] = {0};
    ::GetPrivateProfileString("PROGRAM_LIST", key, "", value, sizeof value, kFile);
    CString entry(value);
    entry.Trim();
    std::string path;
    // Relative, inside the program folder and a downloaded ".dn" file, or skipped.
    if (CheckUpdateName(std::string(entry), true, &path) != UPDATE_NAME_OK) continue;
    struct stat st;
    // lstat with S_ISREG leaves out links and folders.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    std::string target = path.substr(0, path.size() - 3);
    std::string rel = std::string(entry);
    rel.resize(rel.size() - 3);
    CUpdateFiles files;
    // Hashed under its future name, before the rename puts it in place.
    if (!files.CheckProgramFileForRename(path, rel)) continue;
    if (::rename(path.c_str(), target.c_str()) == 0) ++renamed;
  }
  return renamed;
}

// Lets ApplyOutProgramRenames hold its files to the same digest rule as downloads.
bool CUpdateFiles::CheckProgramFileForRename(const std::string& linuxPath, const std::string& relName) {
  return CheckProgramFile(linuxPath, relName);
}
