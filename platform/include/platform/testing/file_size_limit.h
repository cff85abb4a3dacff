#pragma once
// A disk that fills up part-way, for tests of writers: while a FileSizeLimit lives, no file
// the process writes may grow past the cap. A write that would cross it writes what fits
// and the next one fails with EFBIG (SIGXFSZ, which would end the process, is ignored
// meanwhile). The cap and the signal handler are restored when it goes.
#include <sys/resource.h>

#include <csignal>

namespace platform::test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    struct rlimit capped = saved_;
    capped.rlim_cur = bytes;
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &capped);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit saved_ {};
  void (*oldHandler_)(int) = SIG_DFL;
};

}  // namespace platform::test
