// The launcher against the sign-in and update server (hostsim as a child process on free
// loopback ports), in a temporary program folder: sign-in and update over plain TCP and
// TLS, the server's faults, and a download cut short.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "basekit/datasecurity.h"
#include "hostsim_fixture.h"
#include "launcher.h"
#include "launchertest.h"

namespace {

using launchertest::Exists;
using launchertest::ReadFile;
using launchertest::WriteFile;

// Also the text that the tests search for in the version file and the program's output, where it
// must not appear.
constexpr char kPassword[] = "s3cret-pass";

// Keeps status texts and messages in one list; progress calls are left to the defaults of
// IUpdateView.
struct SessionView : IUpdateView {
  std::vector<std::string> statuses;
  void SetStatusText(const CString& text) override { statuses.emplace_back(LPCSTR(text)); }
  void ShowMessage(const CString& text) override { statuses.emplace_back(LPCSTR(text)); }
};

// Pumps this thread's messages until done() holds or limitMs (real time) pass.
bool PumpUntil(const std::function<bool()>& done, DWORD limitMs) {
  ULONGLONG end = ::GetTickCount64() + limitMs;
  for (;;) {
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&m);
    // Tested after the queue is drained, so a state changed by a message just dispatched is seen,
    // and before the deadline, so a condition met at the last moment still counts.
    if (done()) return true;
    ULONGLONG now = ::GetTickCount64();
    // Leaving here when the time is up keeps end - now positive below; both are unsigned. The wait
    // is capped at 20 ms because some conditions, such as a file appearing, send no message and
    // have to be polled.
    if (now >= end) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(end - now < 20 ? end - now : 20), QS_ALLINPUT);
  }
}

// Both outcomes count as over, so a failed sign-in ends the wait at once instead of using up the
// time limit.
bool Over(const CUpdateSession& s) {
  return s.GetState() == CUpdateSession::Finished || s.GetState() == CUpdateSession::Failed;
}

// Writes an archive straight into the folder the server offers, overwriting a file already at that
// path.
void MakeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  for (const auto& [name, data] : entries) {
    zip_fileinfo info{};
    zipOpenNewFileInZip64(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION,
                          0);
    zipWriteInFileInZip(z, data.data(), unsigned(data.size()));
    zipCloseFileInZip(z);
  }
  zipClose(z, nullptr);
}

class UpdateLinkTest : public launchertest::ProgramFolderTest {
 protected:
  // Prepares two folders: the temporary program folder of the base class, and a separate one for
  // the server with its user list and the two files on offer. The server itself is not started
  // here, so a test can still add files first.
  void SetUp() override {
    ProgramFolderTest::SetUp();
    ASSERT_TRUE(AfxSocketInit());
    char tmpl[] = "/tmp/launcher_server.XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    server_ = tmpl;
    ASSERT_EQ(::mkdir((server_ + "/files").c_str(), 0755), 0);
    alpha_ = launchertest::Noise(3000, 11);
    WriteFile(server_ + "/files/a.txt", alpha_);
    // The .ed. in the name makes the launcher unpack this archive and delete it, so the tests look
    // for its entries and not for the archive.
    MakeZip(server_ + "/files/pack.ed.zip", {{"docs/readme.txt", "read me"}, {"top.txt", "top"}});
    // unistd.h declares crypt (libcrypt); the archive library's own crypt.h is another file.
    const char* hash = ::crypt(kPassword, "$6$launchertest$");
    ASSERT_NE(hash, nullptr);
    // The server's list holds only the hash, while the sign-in request carries the password
    // itself.
    WriteFile(server_ + "/users.ini", std::string("[tester]\nbroker=\nname=Tester\npassword=") + hash +
                                          "\nregistered=1\nenabled=1\naccounts=80090001:Test\n");
    WriteFile("hostset.cfg", "[HOSTSET]\r\nRecorveryList=1\r\n");
  }
  // The server is stopped before its folder is removed, since it serves files from there. server_
  // is still empty if SetUp ended early, and then there is nothing to delete.
  void TearDown() override {
    host_.Stop();
    ProgramFolderTest::TearDown();
    if (!server_.empty()) std::system(("rm -rf '" + server_ + "'").c_str());
  }

  void StartServer(std::vector<std::string> extra = {}) {
    hostsim::HostSimOptions o;
    // The small update block makes the 3000-byte file travel in many pieces, which the faults
    // about blocks rely on.
    o.args = {"--users", server_ + "/users.ini", "--update-block", "256"};
    o.args.insert(o.args.end(), extra.begin(), extra.end());
    o.updateFiles = server_ + "/files";
    ASSERT_TRUE(host_.Start(o)) << host_.error();
  }

  SERVER_ENTRY Server(bool tls) {
    SERVER_ENTRY s;
    s.strHost = "127.0.0.1";
    s.nPort = UINT(tls ? host_.updateTlsPort() : host_.updatePort());
    s.strName.Format("%d", host_.dataPort());
    s.tls.bEnabled = tls;
    s.tls.strHostName = "localhost";
    s.tls.strTrustFile = host_.trustFile().c_str();
    return s;
  }

  // A complete request for the one user in users.ini; only the password varies. The broker fields
  // come back later: Demo, N and sub-zone 0 in the hand-over tail, DEMO in the saved choice.
  SIGNIN_REQUEST Request(const char* password = kPassword) {
    SIGNIN_REQUEST r;
    r.strUserID = "tester";
    r.strPassword = password;
    r.cLanguage = 'C';
    r.broker.strBrokerCode = "9999";
    r.broker.cSimulation = 'N';
    r.broker.strDisplayName = "Demo";
    r.broker.strSiteName = "DEMO";
    r.cApiKind = 'C';
    r.nSubZone = 0;
    return r;
  }

  // Runs one sign-in to its end (or limitMs).
  CUpdateSession::State Run(CUpdateSession& s, const SERVER_ENTRY& server, const SIGNIN_REQUEST& r,
                            DWORD limitMs = 20000) {
    // If Start refuses, there is nothing to wait for. After a time-out the state is returned as it
    // stands, so a session still at work can be told from one that has ended.
    if (s.Start(server, r)) PumpUntil([&] { return Over(s); }, limitMs);
    return s.GetState();
  }

  // The check shared by the tests here: the outside folder is unchanged, none of the evil names
  // exists where the faults aim, and no partial download is left in the program folder.
  void ExpectNothingEscaped() {
    ExpectOutsideUntouched();
    EXPECT_FALSE(Exists("/tmp/evil.txt"));
    EXPECT_FALSE(Exists(root_ + "/evil.txt"));
    for (const std::string& n : launchertest::List(program_))
      EXPECT_EQ(n.find(".part"), std::string::npos) << n;
  }

  hostsim::HostSimProcess host_;
  std::string server_;
  std::string alpha_;
};

TEST_F(UpdateLinkTest, SignsInAndUpdatesOverPlainAndTls) {
  StartServer();
  // The order of the cases matters. The first sign-in fetches both files and fills the version
  // file; the second finds the entries in the same folder and so must fetch none.
  struct {
    const char* what;
    bool tls;
    int files;
  } cases[] = {{"plain, both files", false, 2}, {"TLS, already up to date", true, 0}};
  for (const auto& c : cases) {
    SessionView view;
    CUpdateSession s(&view);
    ASSERT_EQ(Run(s, Server(c.tls), Request()), CUpdateSession::Finished) << c.what << ": " << s.GetFailureText();
    EXPECT_EQ(s.Files().GetFilesDone(), c.files) << c.what;
    // The hand-over block: the answer header, its data, then the tail for the terminal.
    const std::string& block = s.GetHandOverBlock();
    // The size is tested first, because the comparisons below cut pieces from the block's start
    // and end.
    ASSERT_GT(block.size(), 104u) << c.what;
    EXPECT_EQ(block.substr(0, 6), "tester") << c.what;
    // The tail lists the host, the data port, the simulation letter, the display name and the
    // sub-zone, separated by bars. It is compared from the end of the block, since the length of
    // the data before it is not fixed.
    std::string tail = "127.0.0.1|" + std::to_string(host_.dataPort()) + "|N|Demo|0";
    EXPECT_EQ(block.substr(block.size() - tail.size()), tail) << c.what;
    // Scrambled under a key of 0-9999 that restores it.
    std::string scrambled = block;
    LONG key = ScrambleHandOverBlock(scrambled);
    EXPECT_TRUE(key >= 0 && key < 10000) << key;
    EXPECT_NE(scrambled, block);
    // Running DataSecurity with the returned key must give back the same bytes; the terminal
    // depends on this to read the block.
    DataSecurity(reinterpret_cast<unsigned char*>(scrambled.data()), int(scrambled.size()), key, 0);
    EXPECT_EQ(scrambled, block);
  }
  EXPECT_EQ(ReadFile("a.txt"), alpha_);
  EXPECT_EQ(ReadFile("docs/readme.txt"), "read me");
  EXPECT_EQ(ReadFile("top.txt"), "top");
  EXPECT_FALSE(Exists("pack.ed.zip"));
  // The archive has an entry although the archive itself was deleted after unpacking; this is why
  // the second sign-in does not fetch it again.
  for (const char* name : {"./a.txt.dn", "./pack.ed.zip.dn"}) {
    int t = 0, s = 0;
    CUpdateFiles::ReadVersion(name, t, s);
    EXPECT_GT(t, 0) << name;
    EXPECT_GT(s, 0) << name;
  }
  std::string report = ReadFile("RecorveryFileList.rpt");
  EXPECT_NE(report.find("Item2="), std::string::npos) << report;
  // The choice is saved after the sign-in answer.
  EXPECT_EQ(std::string(ReadConnectConfig().strName), "DEMO");
  // The password must not have found its way into the saved settings.
  EXPECT_EQ(ReadFile("launcher.ver").find(kPassword), std::string::npos);
  ExpectNothingEscaped();
}

TEST_F(UpdateLinkTest, RefusalsEndTheSignInWithoutWriting) {
  StartServer();
  // Each edit spoils one part of a server entry that would otherwise work. The last one captures
  // the fixture because the plain port is known only once the server runs.
  struct {
    const char* what;
    std::function<void(SERVER_ENTRY&)> edit;
    const char* password;
  } cases[] = {
      {"wrong password", [](SERVER_ENTRY&) {}, "wrong"},
      {"certificate for another name", [](SERVER_ENTRY& s) { s.tls.strHostName = "other.example"; }, kPassword},
      {"missing trust file", [](SERVER_ENTRY& s) { s.tls.strTrustFile = "./none.pem"; }, kPassword},
      // A plain server never answers the handshake: the connect time-out ends the wait.
      {"TLS to the plain port", [&](SERVER_ENTRY& s) { s.nPort = UINT(host_.updatePort()); }, kPassword},
  };
  for (const auto& c : cases) {
    // Only the password case runs over the plain port; the others begin with a working TLS entry,
    // so the edit is the sole cause of the failure.
    SERVER_ENTRY server = Server(std::string(c.what) != "wrong password");
    c.edit(server);
    CUpdateSession s;
    // Keeps the case without a handshake short: it ends after one second instead of the normal
    // connect time-out.
    s.SetConnectTimeout(1000);
    EXPECT_EQ(Run(s, server, Request(c.password)), CUpdateSession::Failed) << c.what;
    EXPECT_FALSE(s.GetFailureText().IsEmpty()) << c.what;
    // No hand-over block may exist after a refusal, as it is what would let the terminal start
    // signed in.
    EXPECT_TRUE(s.GetHandOverBlock().empty()) << c.what;
    EXPECT_FALSE(Exists("a.txt")) << c.what;
    EXPECT_FALSE(Exists("launcher.ver")) << c.what;
  }
  ExpectNothingEscaped();
}

TEST_F(UpdateLinkTest, MaliciousFilesAreRefusedWithTheirCodes) {
  StartServer();
  // Percent signs in a fault carry bytes that a command line could not hold plainly: %5C is a
  // backslash and %01 a control character, so the second name arrives as ./sub\..\..\evil.txt.dn.
  // A bad open name is refused at the open. A wrong close name is out of order, because by then
  // the file under the open name is already being received.
  struct {
    const char* fault;
    int code;  // the launcher's answer to the faulty file
  } cases[] = {
      {"upd-open-name ../evil.txt.dn", UPDATE_CANNOT_CREATE},
      {"upd-open-name ./sub%5C..%5C..%5Cevil.txt.dn", UPDATE_CANNOT_CREATE},
      {"upd-open-name /tmp/evil.txt.dn", UPDATE_CANNOT_CREATE},
      {"upd-open-name C:evil.txt.dn", UPDATE_CANNOT_CREATE},
      {"upd-open-name ./ev%01il.txt.dn", UPDATE_CANNOT_CREATE},
      {"upd-open-name ./evil.txt", UPDATE_CANNOT_CREATE},
      {"upd-open-name ./escape/evil.txt.dn", UPDATE_CANNOT_CREATE},
      {"upd-close-name ../evil.txt.dn", UPDATE_OUT_OF_ORDER},
      {"upd-close-name ./other.txt.dn", UPDATE_OUT_OF_ORDER},
      {"upd-dup-block", UPDATE_OUT_OF_ORDER},
      {"upd-early-close", UPDATE_OUT_OF_ORDER},
      {"upd-huge", UPDATE_OUT_OF_ORDER},
      {"upd-extra-byte", UPDATE_SIZE_MISMATCH},
  };
  // Gives the name ./escape/evil.txt.dn a real link to follow out of the program folder.
  ASSERT_EQ(::symlink(outside_.c_str(), "escape"), 0);
  for (const auto& c : cases) {
    ::unlink("launcher.ver");
    // Together with the removed version file this makes a.txt out of date again, so the server
    // offers it in each round.
    WriteFile("a.txt", "old");
    // Faults stay set in the server until cleared, so the previous one is removed before the next
    // is set.
    ASSERT_EQ(host_.Control("clear").substr(0, 2), "OK");
    ASSERT_EQ(host_.Control(c.fault).substr(0, 2), "OK") << c.fault;
    SessionView view;
    CUpdateSession s(&view);
    EXPECT_EQ(Run(s, Server(false), Request()), CUpdateSession::Failed) << c.fault;
    EXPECT_EQ(s.Files().GetLastCode(), c.code) << c.fault << ": " << static_cast<LPCSTR>(s.GetFailureText());
    // Nothing may count as done: the fault ends the update before the archive is unpacked, which
    // the missing docs folder confirms.
    EXPECT_EQ(s.Files().GetFilesDone(), 0) << c.fault;
    EXPECT_FALSE(view.statuses.empty()) << c.fault;
    EXPECT_EQ(ReadFile("a.txt"), "old") << c.fault;
    EXPECT_FALSE(Exists("docs")) << c.fault;
    EXPECT_FALSE(Exists("launcher.ver")) << c.fault;
  }
  ExpectNothingEscaped();
}

TEST_F(UpdateLinkTest, RepliesTheLauncherMustIgnoreOrSurvive) {
  StartServer();
  // The two columns are independent. After upd-zero-blocks the sign-in finishes although a.txt
  // lacks the new content; after upd-done-error and upd-short-finish a.txt is complete although
  // the session fails.
  struct {
    const char* fault;
    CUpdateSession::State state;  // after the wait; Updating: still waiting for the server
    bool updated;                 // a.txt holds the new content
  } cases[] = {
      // 0 files and 0 blocks are 100 %, not a division by zero.
      {"upd-zero-files", CUpdateSession::Finished, true},
      {"upd-zero-blocks", CUpdateSession::Finished, false},
      {"upd-done-error 更新失败", CUpdateSession::Failed, true},
      // A finish answer of 16 bytes is dropped; the finish timer ends the wait.
      {"upd-short-finish", CUpdateSession::Failed, true},
      // Dropped replies are not answered: the server waits, nothing is written.
      {"upd-huge-list", CUpdateSession::Updating, false},
      {"upd-window 4660", CUpdateSession::Updating, false},
      {"upd-header-size 11", CUpdateSession::Updating, false},
  };
  for (const auto& c : cases) {
    ::unlink("launcher.ver");
    ::unlink("a.txt");
    ASSERT_EQ(host_.Control("clear").substr(0, 2), "OK");
    ASSERT_EQ(host_.Control(c.fault).substr(0, 2), "OK") << c.fault;
    CUpdateSession s;
    // Shortens the wait for the finish answer; otherwise the upd-short-finish case would take the
    // normal time.
    s.SetFinishTimeout(1000);
    // In these cases no end is expected, so the test waits just 1.5 seconds and then checks that
    // the session is still waiting. The others get 20 seconds and normally stop much sooner.
    bool blocked = c.state != CUpdateSession::Finished && c.state != CUpdateSession::Failed;
    Run(s, Server(false), Request(), blocked ? 1500 : 20000);
    if (blocked)
      EXPECT_FALSE(Over(s)) << c.fault << ": " << s.GetFailureText();
    else
      EXPECT_EQ(s.GetState(), c.state) << c.fault << ": " << s.GetFailureText();
    // Compares two truth values, so a false expectation also fails if the new content turns up.
    EXPECT_EQ(ReadFile("a.txt") == alpha_, c.updated) << c.fault;
  }
  ExpectNothingEscaped();
}

TEST_F(UpdateLinkTest, ACutDownloadKeepsTheOldFileAndTheNextSignInCompletesIt) {
  StartServer();
  WriteFile("a.txt", "old");
  // Makes the server break off the download, so the session ends with a file half received.
  ASSERT_EQ(host_.Control("upd-truncate 2").substr(0, 2), "OK");
  {
    // The inner block ends the first session before the second begins, so the second can rely only
    // on what is in the folder.
    CUpdateSession s;
    EXPECT_EQ(Run(s, Server(false), Request()), CUpdateSession::Failed);
    EXPECT_EQ(ReadFile("a.txt"), "old");
    // The session has tidied up by itself here: the test does not call ReportUpdateError, and yet
    // no current file is held.
    EXPECT_TRUE(s.Files().GetCurrentFile().IsEmpty());
    ExpectNothingEscaped();
  }
  CUpdateSession s;
  ASSERT_EQ(Run(s, Server(true), Request()), CUpdateSession::Finished) << s.GetFailureText();
  // Both files are fetched, so the broken download left no version entry that would pass the old
  // a.txt as current. The second sign-in uses TLS, which shows that the repeat does not depend on
  // the kind of connection.
  EXPECT_EQ(s.Files().GetFilesDone(), 2);
  EXPECT_EQ(ReadFile("a.txt"), alpha_);
  ExpectNothingEscaped();
}

TEST_F(UpdateLinkTest, ProgramFilesArriveOnlyWithTheirDigest) {
  const std::string tool = std::string("\x7f" "ELF") + launchertest::Noise(500, 3);
  // Put in place before the server starts, so that it belongs to the files on offer.
  WriteFile(server_ + "/files/tool.so", tool);
  StartServer();
  // The failing cases come first, while tool.so does not exist yet; after the good case the file
  // would be there and the comparison would mean nothing. The fault clear sets none, which makes
  // the last row the normal run.
  struct {
    const char* fault;
    bool ok;
  } cases[] = {{"upd-bad-digest", false}, {"upd-no-digest", false}, {"clear", true}};
  for (const auto& c : cases) {
    ::unlink("launcher.ver");
    ASSERT_EQ(host_.Control("clear").substr(0, 2), "OK");
    ASSERT_EQ(host_.Control(c.fault).substr(0, 2), "OK") << c.fault;
    CUpdateSession s;
    CUpdateSession::State st = Run(s, Server(false), Request());
    EXPECT_EQ(st == CUpdateSession::Finished, c.ok) << c.fault << ": " << s.GetFailureText();
    EXPECT_EQ(ReadFile("tool.so") == tool, c.ok) << c.fault;
    if (!c.ok) {
      EXPECT_EQ(s.Files().GetLastError().nCode, kUpdateIntegrityError) << c.fault;
    }
  }
  ExpectNothingEscaped();
}

// The launcher program itself, run unattended in a program folder: the first server of
// the list is not reachable, the second speaks TLS. After the update it starts the
// terminal (beside the program; here a stand-in that records its command line), the test
// reports for the terminal with 2115, and the launcher hands the sign-in answer over to the
// test's terminal window with 2114 and ends.
LONG g_handOverKey = 0;
// Globals, because the window procedure is a plain function without access to the test. It fills
// them, and the test reads them once the pumping is over.
std::string g_handOver;
mode_t g_handOverMode = 0;

// Stands in for the terminal's main window. On 2114 it takes the key from the last parameter, then
// reads and deletes the hand-over file, and answers 1. Other messages get the default treatment.
LRESULT CALLBACK StandInTerminalProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == 2114) {
    g_handOverKey = LONG(l);
    struct stat st;
    // lstat looks at the entry itself and not at the target of a link. The mask drops the file
    // type and keeps the permission bits, which the test compares with 0600.
    if (::lstat("formula.org", &st) == 0) g_handOverMode = st.st_mode & 07777;
    g_handOver = ReadFile("formula.org");
    ::unlink("formula.org");
    return 1;
  }
  return ::DefWindowProc(h, msg, w, l);
}

TEST_F(UpdateLinkTest, TheProgramSignsInAndUpdatesTheFolder) {
  StartServer();
  ASSERT_EQ(::mkdir("SysFiles", 0755), 0);
  ASSERT_EQ(::mkdir("SysFiles/default", 0755), 0);
  ASSERT_EQ(::mkdir("SysFiles/User", 0755), 0);
  WriteFile("SysFiles/default/BrokerListCha.ini",
            "[Info]\r\nCount=1\r\nBroker001=9999|N|演示期货|DEMO|1\r\n[DEMO]\r\nSubZone=主站|0\r\n");
  WriteFile("SysFiles/User/launcher.ini", "[CUSTOM]\r\nLANGUAGE=CHINA\r\n");
  std::string tls = std::to_string(host_.updateTlsPort());
  std::string data = std::to_string(host_.dataPort());
  // The first entry points at port 1 of the loopback address, so the program has to move on to the
  // second, which uses the TLS port.
  WriteFile("hostlist.cfg", "[DEMO]\r\nTivCnt=2\r\nTiv000=127.0.0.1|1|" + data + "\r\nTiv001=127.0.0.1|" + tls + "|" +
                                data + "|tls|localhost\r\n");
  WriteFile("hostset.cfg", "[HOSTSET]\r\nRecorveryList=1\r\nTlsTrustFile=" + host_.trustFile() +
                               "\r\n[Config]\r\nSiteID=DEMO\r\n");
  // The program and its language library in this folder, so that "terminal.exe" is the
  // stand-in beside it.
  const std::string program = LAUNCHER_PROGRAM;
  const std::string dist = program.substr(0, program.find_last_of('/'));
  WriteFile("launchres.res", ReadFile(dist + "/launchres.res"));
  WriteFile("SysFiles/default/TextCipher.ini", ReadFile(dist + "/SysFiles/Default/TextCipher.ini"));
  if (Exists(dist + "/launcher.res")) WriteFile("launcher.res", ReadFile(dist + "/launcher.res"));
  // Copying through WriteFile carries over only the bytes, so the right to execute must be set
  // afterwards; the same holds for the terminal script.
  WriteFile("launcher", ReadFile(program));
  ASSERT_EQ(::chmod("launcher", 0755), 0);
  // The script writes its arguments without a line end, so the file can be compared exactly. Its
  // appearance is also the signal that the launcher has started the terminal.
  WriteFile("terminal", "#!/bin/sh\nprintf '%s' \"$*\" > terminal.args\n");
  ASSERT_EQ(::chmod("terminal", 0755), 0);

  // The shared libraries are not copied, so the loader is pointed to the folder of the built
  // program. Both output streams go into one file for the failure texts.
  std::string command = "LD_LIBRARY_PATH='" + dist + "' ./launcher --auto-signin > out.txt 2>&1";
  // Opened for writing, so the user id and password reach the program through standard input and
  // never stand on its command line.
  FILE* in = ::popen(command.c_str(), "w");
  ASSERT_NE(in, nullptr);
  std::fprintf(in, "tester\n%s\n", kPassword);
  // The pipe is buffered and stays open until pclose; without the flush the program would wait for
  // its input and the test for the program.
  std::fflush(in);
  // Waits for the sign-in, the update and the start of the terminal together, hence the long
  // limit.
  bool started = PumpUntil([] { return Exists("terminal.args"); }, 30000);
  HWND terminal = nullptr;
  if (started) {
    WNDCLASS wc{};
    wc.lpfnWndProc = StandInTerminalProc;
    wc.lpszClassName = "terminal2010";
    ::UnregisterClass("terminal2010", nullptr);  // another test's window procedure
    ::RegisterClass(&wc);
    // The window exists before 2115 is posted, because the launcher looks for it to deliver 2114.
    // It has no size and is not shown.
    terminal = ::CreateWindowEx(0, "terminal2010", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    HWND launcher = ::FindWindow("launcher2010", nullptr);
    EXPECT_NE(launcher, nullptr);
    // Posting returns at once, so this thread is free to pump messages and receive the 2114 that
    // follows.
    if (launcher) ::PostMessage(launcher, 2115, 0, 0);
    PumpUntil([] { return g_handOverKey != 0; }, 10000);
  }
  // Waits for the program to end and returns its status. The window is destroyed only afterwards,
  // so it is there as long as the launcher may need it.
  int status = ::pclose(in);
  if (terminal) ::DestroyWindow(terminal);
  ::UnregisterClass("terminal2010", nullptr);
  // Both files are read before they are deleted below, and the deletion comes before the first
  // ASSERT, which may leave the test early.
  std::string out = ReadFile("out.txt");
  std::string args = ReadFile("terminal.args");
  for (const char* f : {"out.txt", "terminal.args", "launcher", "terminal", "launchres.res", "launcher.res"})
    ::unlink(f);
  ASSERT_TRUE(started) << out;
  // The exit code has a meaning only if the program ended normally and was not killed by a signal.
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_EQ(out.find(kPassword), std::string::npos) << out;
  // The log-on line carries no credentials.
  EXPECT_EQ(args, "ChinaVerLogOnFinished|0100|||||");
  // The hand-over: private, scrambled under the key sent, the user id at its start.
  EXPECT_EQ(g_handOverMode, 0600u);
  ASSERT_GE(g_handOver.size(), 104u);
  // In the scrambled file the user id must not be readable; it appears only after the key from
  // 2114 has been applied.
  EXPECT_EQ(g_handOver.find("tester"), std::string::npos);
  DataSecurity(reinterpret_cast<unsigned char*>(g_handOver.data()), int(g_handOver.size()), g_handOverKey, 0);
  EXPECT_EQ(g_handOver.substr(0, 6), "tester");
  // StandInTerminalProc deleted the file after reading it, and the launcher must not have written
  // it again.
  EXPECT_FALSE(Exists("formula.org"));

  EXPECT_EQ(ReadFile("a.txt"), alpha_);
  EXPECT_EQ(ReadFile("docs/readme.txt"), "read me");
  EXPECT_NE(ReadFile("launcher.ver").find("[./pack.ed.zip.dn]"), std::string::npos);
  EXPECT_NE(ReadFile("RecorveryFileList.rpt").find("Item2=./pack.ed.zip.dn|"), std::string::npos);
  EXPECT_EQ(std::string(ReadConnectConfig().strName), "DEMO");
  ExpectNothingEscaped();
}

}  // namespace
