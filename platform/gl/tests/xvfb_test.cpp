// An OpenGL window on a real X server: Xvfb (on one of the displays :160 to :169) runs a
// program whose OpenGL child draws a red square through the sdl back end; the X screen's
// own pixels show it, and a click synthesised by xdotool turns it blue. Skipped where Xvfb,
// xvfb-run or xdotool is missing or no display of the range is free.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/cannot_run.h"
#include "platform/testing/capture.h"

namespace {

using platform::test::XwdImage;

bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  return false;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool WaitFor(const std::function<bool()>& cond, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!cond()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

class GlXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"xvfb-run", "Xvfb", "xdotool", "xauth"})
      if (!OnPath(tool)) return platform::test::CannotRunHere(std::string(tool) + " is not installed");
    for (int n = 160; n <= 169; ++n)
      if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) != 0) free_.push_back(std::to_string(n));
    if (free_.empty()) return platform::test::CannotRunHere("no display of :160 to :169 is free");
    char tmpl[] = "/tmp/glxvfbXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    report_ = dir_ + "/report";
    log_ = dir_ + "/run.log";
  }
  void TearDown() override {
    Stop();
    if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  void Stop() {
    if (pid_ > 0) {
      kill(-pid_, SIGTERM);  // the group this test started: xvfb-run, Xvfb and the program
      int status;
      waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }
  // Starts the program under a new X server on the first free display whose server starts
  // (another test may take a display between the look at its lock and the start) and waits
  // for its ready line; *skip when no server could start.
  bool Start(std::string* backend, int* x, int* y, bool* skip) {
    for (const std::string& display : free_) {
      display_ = display;
      std::remove(log_.c_str());
      std::remove(report_.c_str());
      std::remove((dir_ + "/auth").c_str());
      if (StartOn(backend, x, y, skip)) return true;
      if (!*skip) return false;
      Stop();
    }
    return false;
  }
  bool StartOn(std::string* backend, int* x, int* y, bool* skip) {
    *skip = false;
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      const int fd = open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      if (fd >= 0) dup2(fd, 1), dup2(fd, 2), close(fd);
      setenv("PLATFORM_DISPLAY", "sdl", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      const std::string server = "-screen 0 1024x768x24 -fbdir " + dir_, auth = dir_ + "/auth";
      execlp("xvfb-run", "xvfb-run", "-n", display_.c_str(), "-f", auth.c_str(), "-s", server.c_str(), GL_SHOW_PROGRAM,
             report_.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid_ < 0) return false;
    bool ended = false;
    int status = 0;
    const bool ready = WaitFor(
        [&] {
          if (ReadFile(report_).find("ready") != std::string::npos) return true;
          ended = waitpid(pid_, &status, WNOHANG) == pid_;
          return ended;
        },
        30000);
    if (ended) pid_ = -1;
    if (!ready || ended) {
      *skip = ReadFile(log_).find("Xvfb failed to start") != std::string::npos;
      return false;
    }
    const std::string text = ReadFile(report_);
    std::istringstream line(text.substr(text.find("ready")));
    std::string word;
    line >> word >> *backend >> *x >> *y;
    return true;
  }
  std::string X(const std::string& args) {
    const std::string out = dir_ + "/xdotool.out";
    const std::string cmd = "DISPLAY=:" + display_ + " XAUTHORITY='" + dir_ + "/auth' xdotool " + args + " >'" + out + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    return rc == 0 ? ReadFile(out) : "error: " + ReadFile(out);
  }
  bool ScreenShows(int x, int y, uint32_t colour, XwdImage* shot) {
    return WaitFor([&] { return platform::test::ReadXwdFile(dir_ + "/Xvfb_screen0", shot) && shot->At(x, y) == colour; },
                   20000);
  }
  std::string Log() { return ReadFile(log_) + ReadFile(report_); }
  std::vector<std::string> free_;
  std::string display_, dir_, report_, log_;
  pid_t pid_ = -1;
};

TEST_F(GlXvfb, TheScreenShowsTheOpenGlPictureAndAClickChangesIt) {
  std::string backend;
  int x = 0, y = 0;
  bool skip = false;
  const bool up = Start(&backend, &x, &y, &skip);
  if (skip) return platform::test::CannotRunHere("no X server could start: " + Log());
  ASSERT_TRUE(up) << "the program did not come up:\n" << Log();
  ASSERT_EQ(backend, "sdl") << Log();

  XwdImage shot;
  ASSERT_TRUE(ScreenShows(x, y, 0xFF0000, &shot)) << std::hex << "at the square " << shot.At(x, y) << "\n" << Log();
  EXPECT_EQ(shot.At(x - 150, y), 0xFFFFFFu) << "the cleared frame around it";
  const std::string png = dir_ + "/gl.png";
  EXPECT_TRUE(platform::test::SaveXwdAsPng(shot, png));
  if (const char* keep = std::getenv("SCREENSHOT_DIR")) std::system(("cp '" + png + "' '" + std::string(keep) + "/gl.png'").c_str());

  const std::string click = X("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
  EXPECT_TRUE(WaitFor([&] { return ReadFile(report_).find("blue") != std::string::npos; }, 20000)) << Log() << click;
  // Away from the pointer, which the X server draws into its screen.
  EXPECT_TRUE(ScreenShows(x - 40, y - 30, 0x0000FF, &shot)) << std::hex << shot.At(x - 40, y - 30);
}

}  // namespace
