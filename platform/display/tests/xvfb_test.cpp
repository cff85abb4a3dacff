// The on-screen back end on a real X server: Xvfb runs a program with a window and a
// button through the sdl back end (the X window is titled by the program's window and takes
// its place and size), a click synthesised by xdotool reaches the button as BN_CLICKED, and
// the X screen's own pixels show the window and, around it, what lies below. Skipped where
// Xvfb, xvfb-run, xdotool or xwininfo is missing. Set SCREENSHOT_DIR to keep the screenshots
// (display.png, beside.png) there.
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

#include "platform/testing/cannot_run.h"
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
    for (const char* tool : {"xvfb-run", "Xvfb", "xdotool", "xauth", "xwininfo"})
      if (!OnPath(tool)) return platform::test::CannotRunHere(std::string(tool) + " is not installed");
    char tmpl[] = "/tmp/xvfbshowXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    report_ = dir_ + "/report";
    log_ = dir_ + "/run.log";
    run_ = dir_ + "/run";
    mkdir(run_.c_str(), 0700);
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
    std::string cmd = "DISPLAY='" + display_ + "' XAUTHORITY='" + dir_ + "/auth' XDG_RUNTIME_DIR='" + run_ +
                      "' PLATFORM_DISPLAY=sdl SDL_AUDIODRIVER=dummy PLATFORM_SCREEN_SIZE= " + tool_args + " >'" + out + "' 2>&1";
    int rc = std::system(cmd.c_str());
    std::string text = ReadFile(out);
    return rc == 0 ? text : "error: " + text;
  }
  // Starts the program under a new X server and waits for its ready line: the back end
  // and the button's centre on the screen. False (with the reason recorded) when it
  // does not come up; *skip when no X server could start.
  // With before, that program (its report in report_-before) runs first, and the one
  // checked starts once it is up.
  bool Start(std::string* backend, int* x, int* y, bool* skip, const std::string& option = "",
             const std::string& before = "") {
    *skip = false;
    std::string first;
    if (!before.empty())
      first = "'" SHOW_PROGRAM "' '" + report_ + "-before' " + before + " & until grep -q ready '" + report_ +
              "-before' 2>/dev/null; do sleep 0.1; done; ";
    std::string inner = "echo \"$DISPLAY\" >'" + dir_ + "/display.tmp' && mv '" + dir_ + "/display.tmp' '" + dir_ +
                        "/display' && " + first + "exec '" SHOW_PROGRAM "' '" + report_ + "'" +
                        (option.empty() ? "" : " " + option);
    pid_ = Spawn({"xvfb-run", "-a", "-f", dir_ + "/auth", "-s", "-screen 0 1024x768x24 -fbdir " + dir_, "sh", "-c", inner},
                 {{"PLATFORM_DISPLAY", "sdl"}, {"SDL_AUDIODRIVER", "dummy"}, {"PLATFORM_SCREEN_SIZE", ""},
                  {"XDG_RUNTIME_DIR", run_}},
                 log_);
    if (pid_ <= 0) return false;
    int early = 0;
    bool ended = false;
    bool ready = WaitFor(
        [&] {
          if (ReadFile(report_).find("ready") != std::string::npos) return true;
          ended = waitpid(pid_, &early, WNOHANG) == pid_;
          return ended;
        },
        30000);
    if (ended) {
      pid_ = -1;
      ready = false;
    }
    if (!ready && ReadFile(log_).find("Xvfb failed to start") != std::string::npos) *skip = true;
    if (!ready) return false;
    display_ = ReadFile(dir_ + "/display");
    while (!display_.empty() && (display_.back() == '\n' || display_.back() == ' ')) display_.pop_back();
    std::string text = ReadFile(report_);
    std::istringstream line(text.substr(text.find("ready")));
    std::string word, cls;
    line >> word >> *backend >> *x >> *y >> cls;
    return true;
  }
  // Waits for the program to end after the button's click.
  void ExpectEndsCleanly() {
    int status = 0;
    ASSERT_TRUE(WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 15000)) << "the program did not end";
    pid_ = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(log_);
  }
  std::string Log() { return ReadFile(log_) + ReadFile(report_); }
  // The X window titled so: its place, size and whether it is mapped, as xwininfo reads them.
  struct XGeometry {
    int x = -1, y = -1, w = -1, h = -1;
    bool mapped = false;
  };
  XGeometry Geometry(const std::string& title) {
    XGeometry g;
    std::string info = X("xwininfo -name '" + title + "'");
    auto field = [&](const std::string& name) {
      size_t at = info.find(name);
      return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
    };
    g.x = field("Absolute upper-left X:");
    g.y = field("Absolute upper-left Y:");
    g.w = field("Width:");
    g.h = field("Height:");
    g.mapped = info.find("Map State: IsViewable") != std::string::npos;
    return g;
  }
  std::string dir_, display_, report_, log_, run_;
  pid_t pid_ = -1;
};

TEST_F(Xvfb, AClickOnTheScreenReachesTheButtonAndTheScreenShowsTheWindow) {
  std::string backend;
  int x = 0, y = 0;
  bool skip = false;
  bool up = Start(&backend, &x, &y, &skip);
  if (skip) return platform::test::CannotRunHere("no X server could start: " + ReadFile(log_));
  ASSERT_TRUE(up) << "the program did not come up:\n" << Log();
  ASSERT_EQ(backend, "sdl") << Log();

  // The X screen shows the program's window where the program put it: the button's face
  // there, and around it the X screen's own background, not the virtual desktop.
  XwdImage shot;
  uint32_t face = AsPixel(GetSysColor(COLOR_BTNFACE)), desk = AsPixel(GetSysColor(COLOR_BACKGROUND));
  bool shown = WaitFor(
      [&] { return platform::test::ReadXwdFile(dir_ + "/Xvfb_screen0", &shot) && shot.At(x - 80, y) == face && shot.At(900, 700) != desk; },
      20000);
  ASSERT_TRUE(shown) << "screen pixel at the button " << std::hex << shot.At(x - 80, y) << ", beside the window "
                     << shot.At(900, 700) << "\n" << Log();
  XGeometry g = Geometry("Show");
  EXPECT_TRUE(g.mapped && g.x == 40 && g.y == 40 && g.w == 420 && g.h == 260)
      << g.x << "," << g.y << " " << g.w << "x" << g.h << " mapped " << g.mapped;
  std::string png = dir_ + "/display.png";
  EXPECT_TRUE(platform::test::SaveXwdAsPng(shot, png));
  if (const char* keep = std::getenv("SCREENSHOT_DIR"))
    std::system(("cp '" + png + "' '" + std::string(keep) + "/display.png'").c_str());

  std::string win = X("xdotool search --name '^Show$'");
  ASSERT_EQ(win.rfind("error", 0), std::string::npos) << win;
  // The program ends on the click, and the server with it: xdotool may not hear back.
  std::string click = X("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                        " click 1");
  EXPECT_TRUE(WaitFor([&] { return ReadFile(report_).find("BN_CLICKED") != std::string::npos; }, 20000))
      << Log() << click;
  ExpectEndsCleanly();
}

// An X event sent to a window that is gone, as SDL's wake-up is when the back end's window
// is destroyed while another thread wakes it, is dropped with a line: Xlib's default handler
// would end the program there.
TEST_F(Xvfb, AnEventSentToAGoneWindowIsDroppedAndTheProgramGoesOn) {
  std::string backend;
  int x = 0, y = 0;
  bool skip = false;
  bool up = Start(&backend, &x, &y, &skip, "send-to-gone-window");
  if (skip) return platform::test::CannotRunHere("no X server could start: " + ReadFile(log_));
  ASSERT_TRUE(up) << "the program did not come up:\n" << Log();
  ASSERT_EQ(backend, "sdl") << Log();
  EXPECT_NE(ReadFile(report_).find("sent\n"), std::string::npos) << Log();
  EXPECT_NE(ReadFile(log_).find("already gone, was dropped"), std::string::npos) << Log();

  // The program still runs: its window comes on the screen and its button answers.
  std::string win;
  EXPECT_TRUE(WaitFor([&] { return (win = X("xdotool search --name '^Show$'")).rfind("error", 0) == std::string::npos; }, 20000))
      << win << Log();
  std::string click = X("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                        " click 1");
  EXPECT_TRUE(WaitFor([&] { return ReadFile(report_).find("BN_CLICKED") != std::string::npos; }, 20000))
      << Log() << click;
  ExpectEndsCleanly();
}

// The same event's error read only as the program ends, after the back end has stopped (as
// SDL reads its wake-ups' errors when its video ends, having put back the handler it found):
// dropped, and the program ends with its own code.
TEST_F(Xvfb, AnEventToAGoneWindowReadAfterTheBackEndStopsIsDroppedToo) {
  std::string backend;
  int x = 0, y = 0;
  bool skip = false;
  bool up = Start(&backend, &x, &y, &skip, "gone-window-at-exit");
  if (skip) return platform::test::CannotRunHere("no X server could start: " + ReadFile(log_));
  ASSERT_TRUE(up) << "the program did not come up:\n" << Log();
  ASSERT_EQ(backend, "sdl") << Log();
  ASSERT_NE(ReadFile(report_).find("sent unread\n"), std::string::npos) << Log();
  std::string win;
  EXPECT_TRUE(WaitFor([&] { return (win = X("xdotool search --name '^Show$'")).rfind("error", 0) == std::string::npos; }, 20000))
      << win << Log();
  std::string click = X("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                        " click 1");
  EXPECT_TRUE(WaitFor([&] { return ReadFile(report_).find("BN_CLICKED") != std::string::npos; }, 20000))
      << Log() << click;
  ExpectEndsCleanly();
  EXPECT_NE(ReadFile(log_).find("already gone, was dropped"), std::string::npos) << Log();
}

// A drag by the caption on the X screen moves the window as far as the mouse went; the
// window shows at its new place, its X window with it, the X screen's background where it
// was, and the button answers there.
TEST_F(Xvfb, ACaptionDraggedOnTheScreenMovesTheWindowWithTheMouse) {
  std::string backend;
  int x = 0, y = 0;
  bool skip = false;
  bool up = Start(&backend, &x, &y, &skip);
  if (skip) return platform::test::CannotRunHere("no X server could start: " + ReadFile(log_));
  ASSERT_TRUE(up) << "the program did not come up:\n" << Log();
  ASSERT_EQ(backend, "sdl") << Log();
  XwdImage shot;
  uint32_t face = AsPixel(GetSysColor(COLOR_BTNFACE));
  ASSERT_TRUE(WaitFor([&] { return platform::test::ReadXwdFile(dir_ + "/Xvfb_screen0", &shot) && shot.At(x - 80, y) == face; },
                      20000))
      << Log();
  const uint32_t below = shot.At(900, 700);  // the X screen's background

  // The window stands at 40,40; its caption runs along the top below the frame.
  const int dx = 300, dy = 200, fromX = 250, fromY = 52;
  std::string path = "xdotool mousemove " + std::to_string(fromX) + " " + std::to_string(fromY) + " mousedown 1";
  for (int i = 1; i <= 8; ++i)
    path += " sleep 0.03 mousemove " + std::to_string(fromX + dx * i / 8) + " " + std::to_string(fromY + dy * i / 8);
  path += " sleep 0.03 mouseup 1";
  std::string drag = X(path);
  ASSERT_TRUE(WaitFor([&] { return ReadFile(report_).find("moved") != std::string::npos; }, 20000)) << Log() << drag;
  std::string text = ReadFile(report_);
  std::istringstream moved(text.substr(text.find("moved")));
  std::string word;
  int left = 0, top = 0, right = 0, bottom = 0;
  moved >> word >> left >> top >> right >> bottom;
  EXPECT_EQ(left, 40 + dx) << text;
  EXPECT_EQ(top, 40 + dy) << text;
  EXPECT_EQ(right - left, 420) << text;

  const int newX = x + left - 40, newY = y + top - 40;
  bool shown = WaitFor(
      [&] {
        return platform::test::ReadXwdFile(dir_ + "/Xvfb_screen0", &shot) && shot.At(newX - 80, newY) == face &&
               shot.At(x - 80, y) == below && shot.At(60, 290) == below;
      },
      20000);
  XGeometry g = Geometry("Show");
  EXPECT_TRUE(g.x == left && g.y == top && g.w == 420 && g.h == 260) << g.x << "," << g.y << " " << g.w << "x" << g.h;
  EXPECT_TRUE(shown) << std::hex << "at the button's new place " << shot.At(newX - 80, newY) << ", where it was "
                     << shot.At(x - 80, y) << ", the window's old bottom-left " << shot.At(60, 290);
  std::string click = X("xdotool mousemove " + std::to_string(newX) + " " + std::to_string(newY) + " click 1");
  EXPECT_TRUE(WaitFor([&] { return ReadFile(report_).find("BN_CLICKED") != std::string::npos; }, 20000))
      << Log() << click;
  ExpectEndsCleanly();
}

// A program with a 600x400 frame at 100,100 over a maximised one: its X window takes the
// frame's place and size and the rest of the screen shows the other program; minimised by its
// caption button its X window is unmapped and the other program shows there; a second start
// restores it and brings it in front with the keyboard, also after the other program came in
// front.
TEST_F(Xvfb, AFramedProgramsWindowTakesItsFrameAndGivesTheScreenBackWhenMinimised) {
  std::string backend;
  int x = 0, y = 0;
  bool skip = false;
  bool up = Start(&backend, &x, &y, &skip, "frame 100 100 600 400", "maximized");
  if (skip) return platform::test::CannotRunHere("no X server could start: " + ReadFile(log_));
  ASSERT_TRUE(up) << "the program did not come up:\n" << Log();
  ASSERT_EQ(backend, "sdl") << Log();
  const uint32_t face = AsPixel(GetSysColor(COLOR_BTNFACE)), other = 0xC82828;
  XwdImage shot;
  auto screen = [&] { return platform::test::ReadXwdFile(dir_ + "/Xvfb_screen0", &shot); };
  // Both programs' pixels: the frame's button, the other program beside and below it.
  auto framed = [&] {
    return screen() && shot.At(x - 80, y) == face && shot.At(50, 50) == other && shot.At(750, 550) == other &&
           shot.At(99, 300) == other && shot.At(700, 300) == other;
  };
  ASSERT_TRUE(WaitFor(framed, 20000)) << std::hex << shot.At(x - 80, y) << " " << shot.At(50, 50) << " "
                                      << shot.At(750, 550) << "\n" << Log();
  XGeometry g = Geometry("Show");
  EXPECT_TRUE(g.mapped && g.x == 100 && g.y == 100 && g.w == 600 && g.h == 400)
      << g.x << "," << g.y << " " << g.w << "x" << g.h << " mapped " << g.mapped;
  XGeometry o = Geometry("Other");
  EXPECT_TRUE(o.mapped && o.x == 0 && o.y == 0 && o.w == 1024 && o.h == 768) << o.x << "," << o.y << " " << o.w << "x" << o.h;
  std::string png = dir_ + "/beside.png";
  EXPECT_TRUE(platform::test::SaveXwdAsPng(shot, png));
  if (const char* keep = std::getenv("SCREENSHOT_DIR"))
    std::system(("cp '" + png + "' '" + std::string(keep) + "/beside.png'").c_str());

  // The minimise button: the X window goes, the other program shows where the frame was.
  std::string text = ReadFile(report_);
  std::istringstream min(text.substr(text.find("minimize")));
  std::string word;
  int minX = -1, minY = -1;
  min >> word >> minX >> minY;
  ASSERT_GT(minX, 100) << text;
  std::string click = X("xdotool mousemove " + std::to_string(minX) + " " + std::to_string(minY) + " click 1");
  EXPECT_TRUE(WaitFor([&] { return !Geometry("Show").mapped && screen() && shot.At(x - 80, y) == other; }, 20000))
      << click << std::hex << shot.At(x - 80, y) << "\n" << Log();

  // A second start restores it in front.
  auto secondStart = [&](const std::string& cls) {
    std::string answer = X("'" SHOW_PROGRAM "' '" + dir_ + "/second' second-start " + cls);
    return answer.rfind("error", 0) == std::string::npos && ReadFile(dir_ + "/second").find("brought") != std::string::npos;
  };
  ASSERT_TRUE(secondStart("ShowFrame")) << ReadFile(dir_ + "/second") << Log();
  EXPECT_TRUE(WaitFor(framed, 20000)) << std::hex << shot.At(x - 80, y) << "\n" << Log();
  g = Geometry("Show");
  EXPECT_TRUE(g.mapped && g.x == 100 && g.y == 100 && g.w == 600 && g.h == 400) << g.x << "," << g.y << " " << g.w << "x" << g.h;

  // The other program brought in front covers it and takes the keys; the frame's second start
  // raises it again, with the keys.
  auto keyReaches = [&](const std::string& report, const std::string& key) {
    X("xdotool key " + key);
    return WaitFor([&] { return ReadFile(report).find("key " + std::to_string(key[0] - 'a' + 'A')) != std::string::npos; },
                   20000);
  };
  std::system(("rm -f '" + dir_ + "/second'").c_str());
  ASSERT_TRUE(secondStart("OtherFrame")) << Log();
  EXPECT_TRUE(WaitFor([&] { return screen() && shot.At(x - 80, y) == other; }, 20000)) << std::hex << shot.At(x - 80, y);
  EXPECT_TRUE(keyReaches(report_ + "-before", "o")) << ReadFile(report_ + "-before");
  std::system(("rm -f '" + dir_ + "/second'").c_str());
  ASSERT_TRUE(secondStart("ShowFrame")) << Log();
  EXPECT_TRUE(WaitFor(framed, 20000)) << std::hex << shot.At(x - 80, y) << "\n" << Log();
  EXPECT_TRUE(keyReaches(report_, "s")) << Log();

  // The button still answers at its place.
  click = X("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
  EXPECT_TRUE(WaitFor([&] { return ReadFile(report_).find("BN_CLICKED") != std::string::npos; }, 20000)) << Log() << click;
  ExpectEndsCleanly();
}

// A pop-up the frame owns beside it: the X window takes the bounding box of both, shaped to
// them, so the other program shows in the gap between them; a click on the frame answers.
TEST_F(Xvfb, APopUpOutsideItsFrameShowsWithItAndTheGapShowsTheOtherProgram) {
  std::string backend;
  int x = 0, y = 0;
  bool skip = false;
  bool up = Start(&backend, &x, &y, &skip, "frame 100 100 600 400 popup", "maximized");
  if (skip) return platform::test::CannotRunHere("no X server could start: " + ReadFile(log_));
  ASSERT_TRUE(up) << "the program did not come up:\n" << Log();
  const uint32_t face = AsPixel(GetSysColor(COLOR_BTNFACE)), other = 0xC82828, popup = 0x28A03C;
  XwdImage shot;
  EXPECT_TRUE(WaitFor(
      [&] {
        return platform::test::ReadXwdFile(dir_ + "/Xvfb_screen0", &shot) && shot.At(x - 80, y) == face &&
               shot.At(780, 140) == popup && shot.At(710, 140) == other && shot.At(780, 300) == other;
      },
      20000))
      << std::hex << "frame " << shot.At(x - 80, y) << ", pop-up " << shot.At(780, 140) << ", between "
      << shot.At(710, 140) << ", below the pop-up " << shot.At(780, 300) << "\n" << Log();
  XGeometry g = Geometry("Show");
  EXPECT_TRUE(g.mapped && g.x == 100 && g.y == 100 && g.w == 740 && g.h == 400) << g.x << "," << g.y << " " << g.w << "x" << g.h;
  std::string click = X("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
  EXPECT_TRUE(WaitFor([&] { return ReadFile(report_).find("BN_CLICKED") != std::string::npos; }, 20000)) << Log() << click;
  ExpectEndsCleanly();
}

}  // namespace
