// memscan SECRET-FILE PID: counts the copies of a text in the readable memory of a running
// process (what a core file of it would carry) and prints the count. The text is the first
// line of SECRET-FILE, a file only its owner may read (mode 0600 or stricter), or of the
// standard input when SECRET-FILE is "-": never an argument, which every process can read.
// Exit 0 with the count, 2 when the text cannot be had or the process's memory cannot be
// read (a process that is not dumpable keeps it from all but a privileged reader).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The first line of the secret's source; an empty string with the reason in `error`.
std::string ReadSecret(const std::string& source, std::string& error) {
  std::string text;
  if (source == "-") {
    std::getline(std::cin, text);
  } else {
    const int fd = open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) {
      error = source + ": " + std::strerror(errno);
      if (fd >= 0) close(fd);
      return {};
    }
    if (!S_ISREG(st.st_mode) || (st.st_mode & 077) != 0) {
      close(fd);
      error = source + " must be a regular file only its owner can read (mode 0600)";
      return {};
    }
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    close(fd);
    text = text.substr(0, text.find('\n'));
  }
  if (!text.empty() && text.back() == '\r') text.pop_back();
  if (text.empty() && error.empty()) error = source + " holds no text";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: memscan SECRET-FILE|- PID\n");
    return 2;
  }
  std::string error;
  const std::string text = ReadSecret(argv[1], error);
  if (text.empty()) {
    std::fprintf(stderr, "memscan: %s\n", error.c_str());
    return 2;
  }
  const std::string pid = argv[2];
  std::ifstream maps("/proc/" + pid + "/maps");
  const int mem = open(("/proc/" + pid + "/mem").c_str(), O_RDONLY);
  if (!maps || mem < 0) {
    std::fprintf(stderr, "memscan: cannot read the memory of process %s: %s\n", pid.c_str(), std::strerror(errno));
    return 2;
  }
  long count = 0;
  long regions = 0;
  std::vector<char> chunk;
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream in(line);
    std::string range, perms;
    in >> range >> perms;
    if (perms.empty() || perms[0] != 'r') continue;
    const unsigned long begin = std::strtoul(range.c_str(), nullptr, 16);
    const unsigned long end = std::strtoul(range.c_str() + range.find('-') + 1, nullptr, 16);
    // One region at a time, in pieces; a copy may straddle two pieces.
    const size_t piece = 1 << 20;
    std::string carry;
    bool read_any = false;
    for (unsigned long at = begin; at < end; at += piece) {
      const size_t want = std::min<unsigned long>(piece, end - at);
      chunk.resize(carry.size() + want);
      std::memcpy(chunk.data(), carry.data(), carry.size());
      const ssize_t got = pread(mem, chunk.data() + carry.size(), want, static_cast<off_t>(at));
      if (got <= 0) break;  // a region the kernel will not hand out ([vvar] and the like)
      read_any = true;
      const size_t size = carry.size() + static_cast<size_t>(got);
      for (const char* p = chunk.data(); (p = static_cast<const char*>(
               memmem(p, size - static_cast<size_t>(p - chunk.data()), text.data(), text.size())));
           ++p)
        ++count;
      const size_t keep = std::min(size, text.size() - 1);
      carry.assign(chunk.data() + size - keep, keep);
    }
    regions += read_any;
  }
  close(mem);
  if (regions == 0) {
    std::fprintf(stderr, "memscan: no memory of process %s could be read\n", pid.c_str());
    return 2;
  }
  std::printf("%ld\n", count);
  return 0;
}
