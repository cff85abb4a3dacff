// The on-screen back end on a real X server: Xvfb runs a program with a window and a
// button through the sdl back end (the X window is titled by the program's window), a
// click synthesised by xdotool reaches the button as BN_CLICKED, and the X screen's own
// pixels show the window. Skipped where Xvfb, xvfb-run
// or xdotool is missing. Set SCREENSHOT_DIR to keep the screenshot (display.png) there.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/capture.h"
#include "platform/win32.h"
#include "platform/wingdi.h"

namespace {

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

// Starts a command in a process group of its own, output to log.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
            const std::string& log) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  setpgid(0, 0);
  int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd >= 0) {
    dup2(fd, 1);
    dup2(fd, 2);
    close(fd);
  }
  for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

bool WaitFor(const std::function<bool()>& cond, int ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!cond()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

using platform::test::XwdImage;


uint32_t AsPixel(COLORREF c) { return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c); }

class Xvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"xvfb-run", "Xvfb", "xdotool", "xauth"})
      if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    char tmpl[] = "/tmp/xvfbshowXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    if (pid_ > 0) {
      // The whole group this test started: xvfb-run, Xvfb and the program.
      int status;
      if (!WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 10000)) {
        kill(-pid_, SIGTERM);
        waitpid(pid_, &status, 0);
      }
      kill(-pid_, SIGTERM);
    }
    if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string X(const std::string& tool_args) {
    std::string out = dir_ + "/xdotool.out";
    std::string cmd = "DISPLAY='" + display_ + "' XAUTHORITY='" + dir_ + "/auth' " + tool_args + " >'" + out + "' 2>&1";
    int rc = std::system(cmd.c_str());
    std::string text = ReadFile(out);
    return rc == 0 ? text : "error: " + text;
  }
  std::string dir_, display_;
  pid_t pid_ = -1;
};

TEST_F(Xvfb, AClickOnTheScreenReachesTheButtonAndTheScreenShowsTheWindow) {
  const std::string report = dir_ + "/report", log = dir_ + "/run.log";
  std::string inner = "echo \"$DISPLAY\" >'" + dir_ + "/display.tmp' && mv '" + dir_ + "/display.tmp' '" + dir_ +
                      "/display' && exec '" SHOW_PROGRAM "' '" + report + "'";
  pid_ = Spawn({"xvfb-run", "-a", "-f", dir_ + "/auth", "-s", "-screen 0 1024x768x24 -fbdir " + dir_, "sh", "-c", inner},
               {{"PLATFORM_DISPLAY", "sdl"}, {"SDL_AUDIODRIVER", "dummy"}, {"PLATFORM_SCREEN_SIZE", ""}},
               log);
  ASSERT_GT(pid_, 0);
  int early = 0;
  bool ended = false;
  bool ready = WaitFor(
      [&] {
        if (ReadFile(report).find("ready") != std::string::npos) return true;
        ended = waitpid(pid_, &early, WNOHANG) == pid_;
        return ended;
      },
      30000);
  if (ended) {
    pid_ = -1;
    ready = false;
  }
  if (!ready && ReadFile(log).find("Xvfb failed to start") != std::string::npos)
    GTEST_SKIP() << "no X server could start: " << ReadFile(log);
  ASSERT_TRUE(ready) << "the program did not come up:\n" << ReadFile(log) << ReadFile(report);
  display_ = ReadFile(dir_ + "/display");
  while (!display_.empty() && (display_.back() == '\n' || display_.back() == ' ')) display_.pop_back();

  std::istringstream line(ReadFile(report).substr(ReadFile(report).find("ready")));
  std::string word, backend, cls;
  int x = 0, y = 0;
  line >> word >> backend >> x >> y >> cls;
  ASSERT_EQ(backend, "sdl") << ReadFile(log);

  // The X screen shows the virtual screen: the button's face where the program put it,
  // the virtual desktop's colour around the window.
  XwdImage shot;
  uint32_t face = AsPixel(GetSysColor(COLOR_BTNFACE)), desk = AsPixel(GetSysColor(COLOR_BACKGROUND));
  bool shown = WaitFor(
      [&] { return platform::test::ReadXwdFile(dir_ + "/Xvfb_screen0", &shot) && shot.At(x - 80, y) == face && shot.At(900, 700) == desk; },
      20000);
  ASSERT_TRUE(shown) << "screen pixel at the button " << std::hex << shot.At(x - 80, y) << ", desktop "
                     << shot.At(900, 700) << "\n" << ReadFile(log);
  std::string png = dir_ + "/display.png";
  EXPECT_TRUE(platform::test::SaveXwdAsPng(shot, png));
  if (const char* keep = std::getenv("SCREENSHOT_DIR"))
    std::system(("cp '" + png + "' '" + std::string(keep) + "/display.png'").c_str());

  std::string win = X("xdotool search --name '^Show$'");
  ASSERT_EQ(win.rfind("error", 0), std::string::npos) << win;
  std::string id = win.substr(0, win.find('\n'));
  // The program ends on the click, and the server with it: xdotool may not hear back.
  std::string click = X("xdotool mousemove --window " + id + " " + std::to_string(x) + " " + std::to_string(y) +
                        " click 1");
  EXPECT_TRUE(WaitFor([&] { return ReadFile(report).find("BN_CLICKED") != std::string::npos; }, 20000))
      << ReadFile(report) << ReadFile(log) << click;
  int status = 0;
  ASSERT_TRUE(WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 15000)) << "the program did not end";
  pid_ = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(log);
}

}  // namespace
