// The hostsim program as the other deliverables' tests start it.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "hostsim_fixture.h"
#include "test_client.h"
#include "test_data.h"

namespace hostsim {
namespace {

// Runs the real hostsim program in a fresh temporary folder per test and looks at it from outside:
// its ports, its control answers, its log and its exit. SetUp makes the folder and the users file,
// Options builds the command line that points there, and HostSimProcess starts the program, whose
// ports file and log the tests then read back. TearDown removes the folder with everything in it.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/hostsim_process_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    Write("users.ini", testing::TestUsersText());
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing out of TearDown.
    std::filesystem::remove_all(dir_, ec);
  }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // program is started on it.
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as empty text, so a missing log or ports file shows up as a
  // failed comparison.
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  HostSimOptions Options(std::vector<std::string> extra = {}) {
    HostSimOptions o;
    // The order matters: BadSettingsKeepItFromStarting replaces args[1], the users path. Extra
    // arguments go to the end.
    o.args = {"--users", dir_ + "/users.ini", "--ports-file", dir_ + "/ports.txt",
              "--date",  "20261215",             "--clock",      "20261215093000"};
    o.args.insert(o.args.end(), extra.begin(), extra.end());
    o.logPath = dir_ + "/hostsim.log";
    return o;
  }
  std::string dir_;
};

TEST_F(ProcessTest, StartsOnFreePortsAndStopsCleanly) {
  HostSimProcess server;
  ASSERT_TRUE(server.Start(Options())) << server.error();
  EXPECT_GT(server.dataPort(), 0);
  EXPECT_GT(server.simPort(), 0);
  EXPECT_GT(server.controlPort(), 0);
  EXPECT_NE(server.dataPort(), server.simPort());
  EXPECT_GT(server.updatePort(), 0);
  EXPECT_GT(server.updateTlsPort(), 0);
  EXPECT_EQ(Read("ports.txt"), "HOSTSIM READY data=" + std::to_string(server.dataPort()) + " sim=" +
                                   std::to_string(server.simPort()) + " control=" +
                                   std::to_string(server.controlPort()) + " update=" +
                                   std::to_string(server.updatePort()) + " tls=" +
                                   std::to_string(server.updateTlsPort()) + "\n");
  EXPECT_EQ(server.Control("ports"), "OK data=" + std::to_string(server.dataPort()) + " sim=" +
                                         std::to_string(server.simPort()) + " control=" +
                                         std::to_string(server.controlPort()) + " update=" +
                                         std::to_string(server.updatePort()) + " tls=" +
                                         std::to_string(server.updateTlsPort()));
  EXPECT_EQ(server.Control("ping"), "OK pong");
  testing::WireClient c;
  ASSERT_TRUE(c.Connect(server.dataPort()));
  ASSERT_TRUE(c.SendConnectInit());
  Frame f;
  ASSERT_TRUE(c.ReadFrame(&f));
  EXPECT_EQ(f.header.trCode, 10);
  const int pid = server.pid();
  EXPECT_TRUE(server.Stop());
  EXPECT_FALSE(server.running());
  // Signal 0 delivers nothing and only asks whether the process exists. An unreaped child would
  // still be found, so ESRCH shows that Stop has also waited for it.
  EXPECT_EQ(kill(pid, 0), -1);  // gone and reaped
  EXPECT_EQ(errno, ESRCH);
  EXPECT_NE(Read("hostsim.log").find("hostsim stopping"), std::string::npos);
}

TEST_F(ProcessTest, TerminationSignalEndsItWithExitCodeZero) {
  HostSimProcess server;
  ASSERT_TRUE(server.Start(Options())) << server.error();
  ASSERT_EQ(kill(server.pid(), SIGTERM), 0);
  // A start value that is no exit code, so a Wait that leaves it alone cannot pass for exit code
  // 0.
  int code = -100;
  ASSERT_TRUE(server.Wait(10000, &code));
  EXPECT_EQ(code, 0);
}

TEST_F(ProcessTest, BadSettingsKeepItFromStarting) {
  Write("bad.ini", "[demo]\npassword=plain\n");
  HostSimProcess server;
  HostSimOptions o = Options();
  o.args[1] = dir_ + "/bad.ini";
  EXPECT_FALSE(server.Start(o));
  EXPECT_FALSE(server.running());
  // The plain password stands on the second line of the file, and the log has to name that file
  // and line.
  EXPECT_NE(Read("hostsim.log").find("bad.ini:2:"), std::string::npos) << Read("hostsim.log");
}

TEST_F(ProcessTest, FaultsFromASettingsFile) {
  Write("faults.ini", u8"[faults]\nmute=1093\nrefuse_text=维护\n");
  HostSimProcess server;
  ASSERT_TRUE(server.Start(Options({"--faults", dir_ + "/faults.ini"}))) << server.error();
  testing::WireClient c;
  ASSERT_TRUE(c.Connect(server.dataPort()));
  ASSERT_TRUE(c.SendRequest(1093, {}));
  ASSERT_TRUE(c.SendRequest(500, {}));
  Frame f;
  ASSERT_TRUE(c.ReadFrame(&f));
  // 1093 was sent first, yet the first frame back answers 500: the muted request got no answer and
  // did not hold up the next.
  EXPECT_EQ(f.header.trCode, 500);
  EXPECT_EQ(server.Control("unmute 1093"), "OK unmute 1093");
  ASSERT_TRUE(c.SendRequest(1093, {}));
  ASSERT_TRUE(c.ReadFrame(&f));
  EXPECT_EQ(f.header.trCode, 1093);
  // The date comes from the --date argument in Options.
  EXPECT_EQ(f.body.substr(100, 8), "20261215");
}

}  // namespace
}  // namespace hostsim
