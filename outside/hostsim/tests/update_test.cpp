// The sign-in and update server: the link's frames, then the program on loopback (plain
// and TLS) driven by a client that answers as the launcher does.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "faults.h"
#include "hostsim_fixture.h"
#include "record.h"
#include "signin_scramble.h"
#include "test_data.h"
#include "update_files.h"
#include "update_protocol.h"

namespace hostsim {
namespace {

namespace fs = std::filesystem;
using namespace upd;

std::string Bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s += char(b);
  return s;
}

TEST(UpdateFrameTest, EscapesAndCheckBytesAsTheLauncherReadsThem) {
  struct Case {
    const char* what;
    std::string body;
    std::string wire;
  } cases[] = {
      // 02 xor 'A' 'B' 'C' 'D' xor 03 = 0x05, below 0x20: 0x25.
      {"plain bytes", "ABCD", Bytes({0x02, 'A', 'B', 'C', 'D', 0x03, 0x25})},
      // 0x11 goes as 10 31; the check covers the bytes as sent: 02^10^31^'A'^'B'^'C'^03 = 0x60.
      {"escaped 0x11", Bytes({0x11, 'A', 'B', 'C'}), Bytes({0x02, 0x10, 0x31, 'A', 'B', 'C', 0x03, 0x60})},
      // Every escaped byte: 02^(10^22)^(10^23)^(10^30)^(10^31)^(10^33)^03 = 0x22.
      {"all escaped", Bytes({0x02, 0x03, 0x10, 0x11, 0x13}),
       Bytes({0x02, 0x10, 0x22, 0x10, 0x23, 0x10, 0x30, 0x10, 0x31, 0x10, 0x33, 0x03, 0x22})},
      // 02^'@'^'@'^'@'^5e^03 = 0x1f, sent as 0x3f.
      {"check 0x1f", Bytes({'@', '@', '@', 0x5e}), Bytes({0x02, '@', '@', '@', 0x5e, 0x03, 0x3f})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.wire, EncodeFrame(c.body));
    std::string body;
    ASSERT_TRUE(DecodeFrame(c.wire, &body));
    EXPECT_EQ(c.body, body);
    std::string bad = EncodeFrame(c.body, true);
    EXPECT_FALSE(DecodeFrame(bad, &body));
  }
}

TEST(UpdateFrameTest, ReaderKeepsGoodFramesAndDropsBadOnes) {
  FrameReader r;
  std::vector<std::string> bodies;
  std::string good1 = EncodeFrame("first"), good2 = EncodeFrame(Bytes({0x10, 0x02, 'x', 'y'}));
  std::string stream = "noise" + good1 + EncodeFrame("bad!", true) + Bytes({0x02, 'c', 'u', 't'}) + good2;
  // Fed a byte at a time, as a slow socket gives it.
  for (char c : stream) r.Feed(&c, 1, &bodies);
  ASSERT_EQ(2u, bodies.size());
  EXPECT_EQ("first", bodies[0]);
  EXPECT_EQ(Bytes({0x10, 0x02, 'x', 'y'}), bodies[1]);
  EXPECT_EQ(1, r.badFrames());  // the bad check; the cut frame is discarded by the next start

  // A frame that reaches the limit without an end is dropped; the next one is read.
  std::string huge(kMaxWireFrame + 10, 'z');
  huge[0] = 0x02;
  bodies.clear();
  r.Feed(huge.data(), huge.size(), &bodies);
  r.Feed(good1.data(), good1.size(), &bodies);
  ASSERT_EQ(1u, bodies.size());
  EXPECT_EQ("first", bodies[0]);
}

TEST(UpdateFaultsTest, CommandsAndSettingsSetOneShotFaults) {
  Faults f;
  std::string reply;
  struct Bad {
    const char* command;
  } bad[] = {{"upd-open-name"}, {"upd-open-name a%4"}, {"upd-open-name a%zz"}, {"upd-truncate -1"},
             {"upd-window 4294967296"}, {"upd-header-size x"}, {"upd-nonsense"}};
  for (const Bad& b : bad) EXPECT_FALSE(f.Command(b.command, &reply)) << b.command;
  ASSERT_TRUE(f.Command("upd-open-name ..%5Cx%00y.dn", &reply)) << reply;
  ASSERT_TRUE(f.Command("fault upd-truncate 2", &reply)) << reply;
  UpdateFaults u = f.TakeUpdateFaults();
  EXPECT_EQ(std::string("..\\x\0y.dn", 9), u.file.openName);
  EXPECT_EQ(2, u.file.truncateAfter);
  EXPECT_FALSE(f.TakeUpdateFaults().file.any());  // taken once

  char tmpl[] = "/tmp/hostsim-faultsXXXXXX";
  ASSERT_NE(nullptr, mkdtemp(tmpl));
  std::string path = std::string(tmpl) + "/faults.ini";
  std::ofstream(path) << "[faults]\nmute=1093\n[update]\nupd-dup-block=1\nupd-huge=0\nupd-close-name=./b.dn\n"
                         "upd-header-size=11 331\nsignin-refuse=closed\n";
  f.LoadSettings(path);
  u = f.TakeUpdateFaults();
  EXPECT_TRUE(u.file.dupBlock);
  EXPECT_FALSE(u.file.huge);
  EXPECT_EQ("./b.dn", u.file.closeName);
  EXPECT_EQ(-1, f.TakeHeaderSize(311));
  EXPECT_EQ(11, f.TakeHeaderSize(331));
  EXPECT_TRUE(f.SigninRefused(&reply));
  EXPECT_EQ("closed", reply);
  std::ofstream(path) << "[update]\nupd-huge=2\n";
  try {
    f.LoadSettings(path);
    ADD_FAILURE() << "accepted upd-huge=2";
  } catch (const FaultError& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find("faults.ini:2:")) << e.what();
  }
  fs::remove_all(tmpl);
}

// ---------------------------------------------------------------------------------------
// A launcher-like client.

struct Reply {
  int kind = 0;
  bool error = false;
  uint32_t window = 0;
  int headerSize = 0;
  std::string data;
  int Int(size_t at) const { return data.size() >= at + 4 ? GetInt(data.data() + at) : -1; }
  std::string Name(size_t at) const {
    std::string n = data.size() >= at + kNameSize ? data.substr(at, kNameSize) : std::string();
    while (!n.empty() && (n.back() == ' ' || n.back() == '\0')) n.pop_back();
    return n;
  }
};

struct Transcript {
  bool greeted = false;
  std::vector<Reply> replies;
  bool closedByServer = false;
  int badFrames = 0;
  // Files as received: name -> bytes of its blocks.
  std::map<std::string, std::string> files;
  const Reply* First(int kind) const {
    for (const Reply& r : replies)
      if (r.kind == kind) return &r;
    return nullptr;
  }
  int Count(int kind) const {
    int n = 0;
    for (const Reply& r : replies) n += r.kind == kind;
    return n;
  }
};

struct Policy {
  std::string user = "alice", password = "secret1", broker = "9999", site = "SITE1";
  std::map<std::string, std::pair<int, int>> versions;  // name -> time, size reported
  int failKind = 0;  // answer this kind's first reply with failCode
  int failCode = 0;
  int idleMs = 5000;  // a silent server ends the exchange after this
};

class Client {
 public:
  ~Client() {
    if (ssl_) SSL_free(ssl_);
    if (ctx_) SSL_CTX_free(ctx_);
    if (fd_ >= 0) ::close(fd_);
  }
  bool Connect(int port, const std::string& trustFile = "") {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
    if (trustFile.empty()) return true;
    ctx_ = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
    if (SSL_CTX_load_verify_locations(ctx_, trustFile.c_str(), nullptr) != 1) return false;
    ssl_ = SSL_new(ctx_);
    SSL_set1_host(ssl_, "localhost");
    SSL_set_fd(ssl_, fd_);
    bool ok = SSL_connect(ssl_) == 1;
    ERR_clear_error();
    return ok;
  }
  void Send(const std::string& body) {
    std::string f = EncodeFrame(body);
    if (ssl_) SSL_write(ssl_, f.data(), int(f.size()));
    else ::send(fd_, f.data(), f.size(), MSG_NOSIGNAL);
  }
  void Request(int kind, const std::string& data) { Send(RequestBody(kind, data, 0x1234)); }
  // The next body; false when the server closed (closed set) or stayed silent.
  bool Next(std::string* body, int idleMs, bool* closed) {
    while (bodies_.empty()) {
      if (!(ssl_ && SSL_pending(ssl_) > 0)) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, idleMs) <= 0) return false;
      }
      char buf[65536];
      int n = ssl_ ? SSL_read(ssl_, buf, sizeof buf) : int(::recv(fd_, buf, sizeof buf, 0));
      if (n <= 0) {
        *closed = true;
        return false;
      }
      reader_.Feed(buf, size_t(n), &bodies_);
    }
    *body = bodies_.front();
    bodies_.erase(bodies_.begin());
    return true;
  }
  int badFrames() const { return reader_.badFrames(); }

 private:
  int fd_ = -1;
  SSL_CTX* ctx_ = nullptr;
  SSL* ssl_ = nullptr;
  FrameReader reader_;
  std::vector<std::string> bodies_;
};

std::string IntData(std::initializer_list<int> v) {
  std::string s;
  for (int x : v) PutInt(&s, x);
  return s;
}

// Greets, signs in and answers every reply as the launcher does, until the server closes,
// falls silent or sends UPD_FINISH.
Transcript RunExchange(Client& c, const Policy& p) {
  Transcript t;
  c.Send(GreetingBody());
  std::string body;
  bool closed = false;
  if (!c.Next(&body, p.idleMs, &closed)) return t;
  t.greeted = IsGreeting(body);
  LoginRecord rec;
  rec.userId = p.user;
  rec.password = p.password;
  rec.broker = p.broker;
  rec.site = p.site;
  std::string record = BuildLoginRecord(rec), why;
  EXPECT_TRUE(ScrambleSignin(&record, true, &why)) << why;
  c.Request(kLogin, record);
  std::string current;  // the open file's name
  std::map<int, bool> failed;
  auto status = [&](int kind) {
    bool fail = p.failKind == kind && !failed[kind];
    if (fail) failed[kind] = true;
    c.Request(kind, IntData({fail ? p.failCode : 0}));
  };
  while (c.Next(&body, p.idleMs, &closed)) {
    Reply r;
    if (body.size() < 24) continue;
    r.window = uint32_t(GetInt(body.data() + 8));
    r.headerSize = GetInt(body.data() + 12);
    r.kind = GetInt(body.data() + 16);
    r.error = GetInt(body.data() + 20) != 0;
    r.data = body.substr(24);
    t.replies.push_back(r);
    if (r.headerSize != kHeaderSize) continue;  // dropped, as the launcher does
    switch (r.kind) {
      case kBegin:
        c.Request(kBegin, IntData({0}));
        break;
      case kFileList: {
        long long count = r.Int(0);
        long long fit = (static_cast<long long>(r.data.size()) - 4) / 104;
        if (count < 0 || count > fit) break;  // a list that does not hold its count is dropped
        std::string answer = IntData({0, int(count)});
        for (long long i = 0; i < count; ++i) {
          int id = r.Int(4 + i * 104);
          auto v = p.versions.find(r.Name(8 + i * 104));
          answer += IntData({id, v == p.versions.end() ? 0 : v->second.first, v == p.versions.end() ? 0 : v->second.second});
        }
        c.Request(kFileList, answer);
        break;
      }
      case kFileOpen:
        current = r.Name(20);
        t.files[current];
        status(kFileOpen);
        break;
      case kFileData:
        t.files[current] += r.data.substr(4);
        status(kFileData);
        break;
      case kFileClose:
        status(kFileClose);
        break;
      case kFilesDone:
        c.Request(kFilesDone, IntData({0}));
        if (!r.error) c.Request(kFinish, "");
        break;
      case kFinish:
        t.badFrames = c.badFrames();
        return t;
      default:
        break;
    }
  }
  t.closedByServer = closed;
  t.badFrames = c.badFrames();
  return t;
}

std::string Gunzip(const std::string& data) {
  z_stream z{};
  inflateInit2(&z, 15 + 16);
  std::string out;
  char buf[65536];
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  int rc;
  do {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, sizeof buf - z.avail_out);
  } while (rc == Z_OK);
  inflateEnd(&z);
  return rc == Z_STREAM_END ? out : "<not gzip>";
}

// Entries of a ZIP archive: name, content and Unix mode.
struct Entry {
  std::string name, data;
  unsigned mode;
};
std::vector<Entry> ZipEntries(const std::string& zip, const std::string& tempPath) {
  std::ofstream(tempPath, std::ios::binary) << zip;
  std::vector<Entry> out;
  unzFile z = unzOpen(tempPath.c_str());
  if (!z) return out;
  for (int rc = unzGoToFirstFile(z); rc == UNZ_OK; rc = unzGoToNextFile(z)) {
    char name[512];
    unz_file_info info;
    unzGetCurrentFileInfo(z, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    std::string data;
    char buf[4096];
    int n;
    unzOpenCurrentFile(z);
    while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0) data.append(buf, size_t(n));
    unzCloseCurrentFile(z);
    out.push_back({name, data, unsigned(info.external_fa >> 16)});
  }
  unzClose(z);
  std::remove(tempPath.c_str());
  return out;
}

constexpr time_t kFileTime = 1700000000;

class UpdateServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/hostsim-updXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    dir_ = tmpl;
    files_ = dir_ + "/files";
    fs::create_directories(files_ + "/tools");
    Write(dir_ + "/users.ini",
          "[alice]\nbroker=9999\npassword=" + testing::HashOf("secret1") +
              "\nregistered=1\naccounts=800101:A,800102:B\nlevel=AYYY\nproducts=SITE1:PROD1:AUTH00000001\n"
              "[bob]\nbroker=9999\nenabled=0\npassword=" +
              testing::HashOf("secret2") + "\n");
    // Bytes that do not compress: the ".dn" file takes three blocks of 4096.
    program_ = std::string("\x7f" "ELF", 4);
    uint32_t x = 12345;
    for (int i = 0; i < 9000; ++i) program_ += char((x = x * 1103515245u + 12345u) >> 24);
    Write(files_ + "/tools/a.so", program_);
    Write(files_ + "/readme.txt", "read me\n");
    zipEntry_ = std::string("\x7f" "ELF", 4) + "entry program";
    MakeZip(files_ + "/pack.ed.zip", {{"bin/run.so", zipEntry_}, {"doc/note.txt", "note"}});
    for (const char* f : {"/tools/a.so", "/readme.txt", "/pack.ed.zip"}) {
      timeval tv[2] = {{kFileTime, 0}, {kFileTime, 0}};
      utimes((files_ + f).c_str(), tv);
    }
    HostSimOptions o;
    o.args = {"--users", dir_ + "/users.ini", "--update-block", "4096"};
    o.updateFiles = files_;
    ASSERT_TRUE(server_.Start(o)) << server_.error();
  }
  void TearDown() override {
    server_.Stop();
    fs::remove_all(dir_);
  }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static void MakeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    zipFile z = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(nullptr, z);
    for (const auto& [name, data] : entries) {
      zip_fileinfo info{};
      zipOpenNewFileInZip(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6);
      zipWriteInFileInZip(z, data.data(), unsigned(data.size()));
      zipCloseFileInZip(z);
    }
    zipClose(z, nullptr);
  }
  Transcript Run(const Policy& p = Policy(), bool tls = false) {
    Client c;
    EXPECT_TRUE(tls ? c.Connect(server_.updateTlsPort(), server_.trustFile()) : c.Connect(server_.updatePort()));
    return RunExchange(c, p);
  }

  std::string dir_, files_, program_, zipEntry_;
  HostSimProcess server_;
};

TEST_F(UpdateServerTest, SignsInAndDeliversEveryFileOverPlainAndTls) {
  for (bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "TLS" : "plain");
    Transcript t = Run(Policy(), tls);
    ASSERT_TRUE(t.greeted);
    const Reply* login = t.First(kLogin);
    ASSERT_NE(nullptr, login);
    ASSERT_FALSE(login->error);
    std::string answer = login->data, why;
    ASSERT_TRUE(ScrambleSignin(&answer, false, &why)) << why;
    ASSERT_GE(answer.size(), kAnswerHeaderSize);
    // Header: the record's fields as the terminal reads them, the user part's size.
    EXPECT_EQ("alice          ", answer.substr(0, 15));
    EXPECT_EQ("9999      ", answer.substr(57, 10));
    EXPECT_EQ("SITE1     ", answer.substr(69, 10));
    int size = std::stoi(answer.substr(98, 6));
    ASSERT_EQ(answer.size(), kAnswerHeaderSize + size_t(size));
    std::string user = answer.substr(kAnswerHeaderSize);
    EXPECT_EQ("alice", user.substr(0, 5));
    EXPECT_EQ("secret1", user.substr(16, 7));
    EXPECT_EQ("AYYY", user.substr(56, 4));
    EXPECT_EQ("11Y0002", user.substr(60, 7));  // trained, registered, multi-account, 2 accounts
    EXPECT_EQ("0001", user.substr(80, 4));
    EXPECT_EQ("9999      NPROD1     AUTH00000001    SITE1     ", user.substr(84, 47));

    // The digest list first, then the files in path order, each complete and in order.
    std::vector<std::string> opened;
    for (const Reply& r : t.replies)
      if (r.kind == kFileOpen) opened.push_back(r.Name(20));
    std::vector<std::string> expected = {kDigestListName, "./pack.ed.zip.dn", "./readme.txt.dn", "./tools/a.so.dn"};
    EXPECT_EQ(expected, opened);
    int index = 0;
    for (const Reply& r : t.replies) {
      if (r.kind == kFileOpen) {
        EXPECT_EQ(4, r.Int(0));
        EXPECT_EQ(index++, r.Int(4));
      }
      if (r.kind == kFileClose && r.Name(16) != kDigestListName) {
        EXPECT_EQ(int(kFileTime), r.Int(8));
        EXPECT_EQ(int(t.files[r.Name(16)].size()), r.Int(12)) << r.Name(16);
      }
    }
    EXPECT_EQ(program_, Gunzip(t.files["./tools/a.so.dn"]));
    EXPECT_EQ(3 + 1 + 1 + 1, t.Count(kFileData));  // a.so in three blocks
    std::string digests = Gunzip(t.files[kDigestListName]);
    EXPECT_NE(std::string::npos, digests.find(Sha256Hex(program_) + "  ./tools/a.so\n")) << digests;
    EXPECT_NE(std::string::npos, digests.find(Sha256Hex(zipEntry_) + "  ./bin/run.so\n")) << digests;
    EXPECT_EQ(std::string::npos, digests.find("note.txt"));
    EXPECT_EQ(std::string::npos, digests.find("readme"));
    ASSERT_NE(nullptr, t.First(kFilesDone));
    ASSERT_NE(nullptr, t.First(kFinish));
    EXPECT_EQ(20u, t.First(kFinish)->data.size());
    for (const Reply& r : t.replies) EXPECT_EQ(0u, r.window);
  }

  // With the versions it received, the next sign-in gets the list and no file.
  Policy p;
  for (const char* name : {"./pack.ed.zip.dn", "./readme.txt.dn", "./tools/a.so.dn"}) {
    std::string path = files_ + "/" + std::string(name).substr(2, std::string(name).size() - 5);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    p.versions[name] = {int(kFileTime), int(Gzip(bytes).size())};
  }
  Transcript again = Run(p);
  EXPECT_NE(nullptr, again.First(kFileList));
  EXPECT_EQ(0, again.Count(kFileOpen));
  EXPECT_NE(nullptr, again.First(kFinish));
  std::string stats = server_.Control("stats");
  EXPECT_NE(std::string::npos, stats.find("signins=3 refused=0 updates=3 files=8")) << stats;
}

TEST_F(UpdateServerTest, RefusedSignInsGetAnErrorTextAndNoUpdate) {
  struct Case {
    const char* what;
    const char* user;
    const char* password;
    const char* broker;
    const char* fault;
    const char* textUtf8;
  } cases[] = {
      {"wrong password", "alice", "secret2", "9999", nullptr, u8"用户名或密码错误"},
      {"unknown user", "carol", "secret1", "9999", nullptr, u8"用户名或密码错误"},
      {"disabled user", "bob", "secret2", "9999", nullptr, u8"该用户已停用"},
      {"wrong broker", "alice", "secret1", "8888", nullptr, u8"经纪商代码不符"},
      {"refused by fault", "alice", "secret1", "9999", u8"signin-refuse 维护中", u8"维护中"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fault) {
      ASSERT_EQ(0u, server_.Control(c.fault).rfind("OK", 0));
    }
    Policy p;
    p.user = c.user;
    p.password = c.password;
    p.broker = c.broker;
    Transcript t = Run(p);
    ASSERT_EQ(1u, t.replies.size());
    EXPECT_EQ(kLogin, t.replies[0].kind);
    EXPECT_TRUE(t.replies[0].error);
    EXPECT_EQ(ToCodePage(c.textUtf8), t.replies[0].data);  // unscrambled, in the code page
    EXPECT_TRUE(t.closedByServer);
  }
  server_.Control("signin-accept");
  EXPECT_NE(nullptr, Run().First(kFinish));
  std::string stats = server_.Control("stats");
  EXPECT_NE(std::string::npos, stats.find("signins=1 refused=5")) << stats;
}

// Each fault shows on the wire as the launcher would see it.
TEST_F(UpdateServerTest, FaultsShapeTheUpdate) {
  auto opens = [](const Transcript& t) {
    std::vector<const Reply*> v;
    for (const Reply& r : t.replies)
      if (r.kind == kFileOpen) v.push_back(&r);
    return v;
  };
  auto firstRegular = [&](const Transcript& t) -> const Reply* {
    for (const Reply* r : opens(t))
      if (r->Name(20) != kDigestListName) return r;
    return nullptr;
  };
  struct Case {
    const char* command;
    int failKind, failCode;
    int idleMs;
    std::function<void(const Transcript&)> check;
  } cases[] = {
      {"upd-open-name ../evil.dn", 0, 0, 5000,
       [&](const Transcript& t) {
         ASSERT_NE(nullptr, firstRegular(t));
         EXPECT_EQ("../evil.dn", firstRegular(t)->Name(20));
         EXPECT_EQ("./readme.txt.dn", opens(t).at(2)->Name(20));  // one-shot
       }},
      {"upd-open-name ..%5cup%01.dn", 0, 0, 5000,
       [&](const Transcript& t) { EXPECT_EQ(std::string("..\\up\x01.dn"), firstRegular(t)->Name(20)); }},
      {"upd-open-name C:/x/evil.dll", 0, 0, 5000,
       [&](const Transcript& t) { EXPECT_EQ("C:/x/evil.dll", firstRegular(t)->Name(20)); }},
      {"upd-open-name /tmp/evil.dn", kFileOpen, 1, 5000,
       [&](const Transcript& t) {
         // Refused by the launcher (here: the digest list's open): the update ends there.
         EXPECT_EQ(1u, opens(t).size());
         EXPECT_TRUE(t.closedByServer);
         EXPECT_EQ(nullptr, t.First(kFilesDone));
       }},
      {"upd-close-name ./other.dn", 0, 0, 5000,
       [&](const Transcript& t) {
         std::vector<std::string> closes;
         for (const Reply& r : t.replies)
           if (r.kind == kFileClose) closes.push_back(r.Name(16));
         ASSERT_EQ(4u, closes.size());
         EXPECT_EQ("./other.dn", closes[1]);
         EXPECT_EQ("./readme.txt.dn", closes[2]);  // one-shot
       }},
      {"upd-zero-blocks", 0, 0, 5000,
       [&](const Transcript& t) {
         const Reply* o = firstRegular(t);
         EXPECT_EQ(0, o->Int(12));
         EXPECT_EQ(0, o->Int(16));
         EXPECT_EQ("", t.files.at(o->Name(20)));
       }},
      {"upd-zero-files", 0, 0, 5000, [&](const Transcript& t) { EXPECT_EQ(0, opens(t).at(0)->Int(0)); }},
      {"upd-huge", 0, 0, 5000,
       [&](const Transcript& t) {
         EXPECT_EQ(0x7fffffff, firstRegular(t)->Int(12));
         EXPECT_EQ(0x7fffffff, firstRegular(t)->Int(16));
       }},
      {"upd-huge-list", 0, 0, 800,
       [&](const Transcript& t) {
         EXPECT_EQ(0x7fffffff, t.First(kFileList)->Int(0));
         EXPECT_EQ(0, t.Count(kFileOpen));  // the dropped list is never answered
       }},
      {"upd-dup-block", 0, 0, 5000,
       [&](const Transcript& t) {
         std::vector<int> numbers;
         for (const Reply& r : t.replies)
           if (r.kind == kFileData) numbers.push_back(r.Int(0));
         ASSERT_GE(numbers.size(), 3u);
         EXPECT_EQ(0, numbers[1]);  // the digest list's block, then the first file's 0 twice
         EXPECT_EQ(0, numbers[2]);
       }},
      {"upd-extra-byte", 0, 0, 5000,
       [&](const Transcript& t) {
         int closes = 0;
         for (const Reply& r : t.replies)
           if (r.kind == kFileClose && r.Name(16) == "./pack.ed.zip.dn") {
             ++closes;
             EXPECT_EQ(int(t.files.at("./pack.ed.zip.dn").size()) - 1, r.Int(12));
           }
         EXPECT_EQ(1, closes);
       }},
      {"upd-truncate 1", 0, 0, 5000,
       [&](const Transcript& t) {
         EXPECT_TRUE(t.closedByServer);
         EXPECT_EQ(1, t.Count(kFileClose));  // only the digest list's
         EXPECT_EQ(2, t.Count(kFileData));
       }},
      {u8"upd-done-error 拒绝", 0, 0, 5000,
       [&](const Transcript& t) {
         ASSERT_NE(nullptr, t.First(kFilesDone));
         EXPECT_TRUE(t.First(kFilesDone)->error);
         EXPECT_EQ(ToCodePage(u8"拒绝"), t.First(kFilesDone)->data);
         EXPECT_EQ(nullptr, t.First(kFinish));
       }},
      {"upd-short-finish", 0, 0, 5000, [&](const Transcript& t) { EXPECT_EQ(16u, t.First(kFinish)->data.size()); }},
      {"upd-header-size 11 331", 0, 0, 800,
       [&](const Transcript& t) {
         EXPECT_EQ(11, t.First(kFilesDone)->headerSize);
         EXPECT_EQ(nullptr, t.First(kFinish));
       }},
      {"upd-bad-check", 0, 0, 800,
       [&](const Transcript& t) {
         EXPECT_EQ(1, t.badFrames);
         EXPECT_EQ(nullptr, t.First(kLogin));
       }},
      {"upd-zip-entry ../outside.txt", 0, 0, 5000,
       [&](const Transcript& t) {
         ASSERT_EQ("./planted.ed.zip.dn", firstRegular(t)->Name(20));
         auto entries = ZipEntries(Gunzip(t.files.at("./planted.ed.zip.dn")), dir_ + "/planted.zip");
         ASSERT_EQ(1u, entries.size());
         EXPECT_EQ("../outside.txt", entries[0].name);
       }},
      {"upd-zip-link lnk /tmp", 0, 0, 5000,
       [&](const Transcript& t) {
         auto entries = ZipEntries(Gunzip(t.files.at("./planted.ed.zip.dn")), dir_ + "/planted.zip");
         ASSERT_EQ(2u, entries.size());
         EXPECT_EQ("lnk", entries[0].name);
         EXPECT_EQ("/tmp", entries[0].data);
         EXPECT_EQ(0120777u, entries[0].mode);
         EXPECT_EQ("lnk/planted.txt", entries[1].name);
         EXPECT_EQ(0100644u, entries[1].mode);
       }},
      {"upd-window 4660", 0, 0, 5000,
       [&](const Transcript& t) {
         for (const Reply& r : t.replies) EXPECT_EQ(4660u, r.window);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_EQ(0u, server_.Control(c.command).rfind("OK", 0)) << server_.Control(c.command);
    Policy p;
    p.failKind = c.failKind;
    p.failCode = c.failCode;
    p.idleMs = c.idleMs;
    Transcript t = Run(p);
    ASSERT_TRUE(t.greeted);
    c.check(t);
    server_.Control("clear");
  }
}

TEST_F(UpdateServerTest, DigestFaultsAlterOnlyTheFirstProgramFilesLine) {
  for (const char* fault : {"upd-bad-digest", "upd-no-digest"}) {
    SCOPED_TRACE(fault);
    server_.Control(fault);
    Transcript t = Run();
    std::string digests = Gunzip(t.files[kDigestListName]);
    // pack.ed.zip comes first: its entry's line is the one altered.
    EXPECT_EQ(std::string::npos, digests.find(Sha256Hex(zipEntry_)));
    EXPECT_EQ(std::string(fault) == "upd-bad-digest", digests.find("  ./bin/run.so\n") != std::string::npos);
    EXPECT_NE(std::string::npos, digests.find(Sha256Hex(program_) + "  ./tools/a.so\n"));
  }
}

TEST_F(UpdateServerTest, CancelAndBadRequestsEndTheSessionCleanly) {
  Client c;
  ASSERT_TRUE(c.Connect(server_.updatePort()));
  c.Send(GreetingBody());
  std::string body;
  bool closed = false;
  ASSERT_TRUE(c.Next(&body, 5000, &closed));
  c.Request(kCancel, IntData({0}));
  EXPECT_FALSE(c.Next(&body, 5000, &closed));
  EXPECT_TRUE(closed);

  // A request whose length field lies (its last byte at 7), and one with header size 11 (at 15).
  for (size_t at : {size_t(7), size_t(15)}) {
    std::string bad = RequestBody(kLogin, std::string(96, ' '));
    bad[at] = at == 7 ? char(bad[at] + 1) : char(11);
    Client d;
    ASSERT_TRUE(d.Connect(server_.updatePort()));
    d.Send(GreetingBody());
    ASSERT_TRUE(d.Next(&body, 5000, &closed));
    d.Send(bad);
    closed = false;
    EXPECT_FALSE(d.Next(&body, 5000, &closed));
    EXPECT_TRUE(closed);
  }
  std::string stats = server_.Control("stats");
  EXPECT_NE(std::string::npos, stats.find("cancelled=1")) << stats;
  EXPECT_NE(std::string::npos, stats.find("signins=0")) << stats;
}

}  // namespace
}  // namespace hostsim
