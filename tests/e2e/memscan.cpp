// memscan TEXT PID: counts the copies of TEXT in the readable memory of a running process
// (what a core file of it would carry) and prints the count. Exit 0 with the count, 2 when
// the process's memory cannot be read (a process that is not dumpable keeps it from all
// but a privileged reader).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3 || !*argv[1]) {
    std::fprintf(stderr, "usage: memscan TEXT PID\n");
    return 2;
  }
  const std::string text = argv[1];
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
