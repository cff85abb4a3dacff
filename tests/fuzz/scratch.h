#pragma once
// Helpers of the fuzz targets that read files: a scratch folder of the process (made at
// the first call under the system's temporary folder, removed at exit), writing the input
// bytes into a file there, and the scrambler settings of the program folder copied there
// for targets that make the scratch folder their program folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

inline const std::string& ScratchDir() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    static std::string removed_at_exit;
    removed_at_exit = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removed_at_exit, ignored);
    });
    return pattern;
  }();
  return dir;
}

// Gives the file a modification time of its own, long past: a settings reader that keeps
// what it parsed while a file's time stamp stays put then parses each input once, where a
// file changed a moment ago is read again at every look-up.
inline void StampAsOld(const std::string& path) {
  static int64_t stamps = 0;
  const int64_t stamp = ++stamps;
  struct timespec times[2] = {};
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = 946684800 + stamp / 1000000000;  // 2000-01-01 onwards
  times[1].tv_nsec = static_cast<long>(stamp % 1000000000);
  if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) std::abort();
}

// The Linux path of name in the scratch folder, after writing the bytes into it.
inline std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = ScratchDir() + "/" + name;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ec;
  if (!std::filesystem::is_directory(parent, ec)) std::filesystem::create_directories(parent);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  StampAsOld(path);
  return path;
}

// Copies SysFiles/Default/TextCipher.ini of the current folder, the program folder the
// targets start in, into the scratch folder; without it every enciphered file would be
// refused before it is read. Aborts when the program folder has none.
inline void CopyCipherSettings() {
  const std::filesystem::path from = std::filesystem::current_path() / "SysFiles/Default/TextCipher.ini";
  const std::filesystem::path to = std::filesystem::path(ScratchDir()) / "SysFiles/Default/TextCipher.ini";
  std::error_code ec;
  std::filesystem::create_directories(to.parent_path(), ec);
  if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec)) std::abort();
}

}  // namespace fuzz
