// cost_launcher WHAT [FIELD...] -- COMMAND [ARG...]
// Runs COMMAND and, when $BUILDCOST_LOG names a file, appends one line to it:
//   user-seconds system-seconds wall-seconds exit-code WHAT FIELD... | COMMAND ARG...
// The CPU times are the kernel's accounting of COMMAND and of every process it started,
// including those left behind and reaped here (this process is their subreaper), so a
// server a test starts in the background counts towards the test. scripts/buildcost puts
// it before every compile, link and custom command of the build and before every test.
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double seconds(struct timeval t) { return (double)t.tv_sec + (double)t.tv_usec / 1e6; }

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

// Appends `text` to `line` (of `size` bytes) from `*used`, tabs and newlines as spaces.
static void append(char* line, size_t size, size_t* used, const char* text) {
  for (; *text && *used + 1 < size; ++text)
    line[(*used)++] = (*text == '\t' || *text == '\n') ? ' ' : *text;
  line[*used] = '\0';
}

int main(int argc, char** argv) {
  int sep = 1;
  while (sep < argc && strcmp(argv[sep], "--") != 0) ++sep;
  if (sep < 2 || sep + 1 >= argc) {
    fprintf(stderr, "usage: %s WHAT [FIELD...] -- COMMAND [ARG...]\n", argv[0]);
    return 2;
  }
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  double start = now();
  pid_t child = fork();
  if (child < 0) {
    perror("cost_launcher: fork");
    return 127;
  }
  if (child == 0) {
    execvp(argv[sep + 1], argv + sep + 1);
    fprintf(stderr, "cost_launcher: %s: %s\n", argv[sep + 1], strerror(errno));
    _exit(127);
  }
  // An interrupt reaches the command through the process group; this process stays to
  // pass its ending on.
  signal(SIGINT, SIG_IGN);
  signal(SIGQUIT, SIG_IGN);
  // Orphans the command leaves are reaped as they end, so that none lingers as a zombie
  // that a script waiting for its processes to be gone would still see.
  int status = 0;
  for (;;) {
    int st;
    pid_t p = waitpid(-1, &st, 0);
    if (p == child) {
      status = st;
      break;
    }
    if (p < 0 && errno != EINTR) break;
  }
  double wall = now() - start;
  // Processes the command left behind: reaped once they end, for two seconds at most.
  for (double until = now() + 2.0;;) {
    pid_t p = waitpid(-1, NULL, WNOHANG);
    if (p > 0) continue;
    if (p < 0 || now() > until) break;
    usleep(10000);
  }

  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const char* log = getenv("BUILDCOST_LOG");
  if (log && *log) {
    struct rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    char line[2048];
    int n = snprintf(line, sizeof line, "%.3f\t%.3f\t%.3f\t%d", seconds(usage.ru_utime),
                     seconds(usage.ru_stime), wall, code);
    size_t used = n > 0 ? (size_t)n : 0;
    for (int i = 1; i < sep; ++i) {
      if (used + 1 < sizeof line - 1) line[used++] = '\t';
      append(line, sizeof line - 1, &used, argv[i]);
    }
    if (used + 1 < sizeof line - 1) line[used++] = '\t';
    append(line, sizeof line - 1, &used, "|");
    for (int i = sep + 1; i < argc; ++i) {
      append(line, sizeof line - 1, &used, " ");
      append(line, sizeof line - 1, &used, argv[i]);
    }
    line[used++] = '\n';
    int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ssize_t w = write(fd, line, used);
      (void)w;
      close(fd);
    }
  }
  if (WIFSIGNALED(status)) {
    signal(WTERMSIG(status), SIG_DFL);
    kill(getpid(), WTERMSIG(status));
  }
  return code;
}
