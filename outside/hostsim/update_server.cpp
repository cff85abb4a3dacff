#include "update_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "record.h"
#include "signin_scramble.h"
#include "signin_tls.h"
#include "update_files.h"
#include "update_protocol.h"

namespace hostsim {

using namespace upd;

namespace {

int OpenListener(const std::string& bind, int port, int* chosen, std::string* why) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return *why = std::string("socket: ") + std::strerror(errno), -1;
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  if (::inet_pton(AF_INET, bind.c_str(), &a.sin_addr) != 1 || (ntohl(a.sin_addr.s_addr) >> 24) != 127) {
    ::close(fd);
    return *why = "only loopback addresses are served: " + bind, -1;
  }
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
    *why = "port " + std::to_string(port) + ": " + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  *chosen = ntohs(a.sin_port);
  return fd;
}

// One connection's byte stream, plain or TLS, on a blocking descriptor with a read
// time-out.
class Link {
 public:
  Link(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
  ~Link() {
    if (ssl_) {
      SSL_shutdown(ssl_);
      SSL_free(ssl_);
      ERR_clear_error();
    }
  }
  bool Write(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      int n;
      if (ssl_) {
        n = SSL_write(ssl_, bytes.data() + done, int(std::min<size_t>(bytes.size() - done, 1 << 20)));
      } else {
        ssize_t k = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (k < 0 && errno == EINTR) continue;
        n = int(k);
      }
      if (n <= 0) return false;
      done += size_t(n);
    }
    return true;
  }
  // >0 bytes, 0 end of stream, <0 error or time-out.
  int Read(char* buf, int size) {
    if (ssl_) {
      int n = SSL_read(ssl_, buf, size);
      if (n > 0) return n;
      return SSL_get_error(ssl_, n) == SSL_ERROR_ZERO_RETURN ? 0 : -1;
    }
    ssize_t n;
    do {
      n = ::recv(fd_, buf, size_t(size), 0);
    } while (n < 0 && errno == EINTR);
    return int(n);
  }

 private:
  int fd_;
  SSL* ssl_;
};

std::string Ints(std::initializer_list<int32_t> values) {
  std::string out;
  for (int32_t v : values) PutInt(&out, v);
  return out;
}

}  // namespace

// The exchange with one launcher, in the order the server drives it.
class UpdateServer::Session {
 public:
  Session(UpdateServer& server, Link& link, std::string name)
      : s_(server), link_(link), name_(std::move(name)) {}

  void Run() {
    if (!Greeting() || !Signin()) return;
    Update();
  }

 private:
  void Log(const std::string& text) { s_.log_.Line(name_ + " " + text); }

  bool Send(int kind, const std::string& data, bool error = false) {
    int headerSize = s_.faults_.TakeHeaderSize(kind);
    std::string frame = EncodeFrame(ReplyBody(kind, data, error, s_.faults_.ReplyWindow(),
                                              headerSize < 0 ? upd::kHeaderSize : headerSize),
                                    s_.faults_.TakeBadCheck());
    if (!link_.Write(frame)) {
      Log("closed while sending kind " + std::to_string(kind));
      return false;
    }
    return true;
  }

  // The next good frame's body; false at the end of the stream or a time-out. Once the
  // update is over the launcher ends the link as it likes (a reset among them), which is
  // no failure to report.
  bool NextBody(std::string* body, bool endExpected = false) {
    while (bodies_.empty()) {
      char buf[65536];
      int n = link_.Read(buf, sizeof buf);
      if (n == 0 || (n < 0 && endExpected)) {
        Log("closed by the launcher");
        return false;
      }
      if (n < 0) {
        Log("read failed or timed out");
        return false;
      }
      int badBefore = reader_.badFrames();
      reader_.Feed(buf, size_t(n), &bodies_);
      if (reader_.badFrames() != badBefore) Log("dropped a bad frame");
    }
    *body = std::move(bodies_.front());
    bodies_.erase(bodies_.begin());
    return true;
  }

  // The next request, which must be of kind; UPD_CANCEL and anything else end the session.
  bool Expect(int kind, Request* r) {
    std::string body, why;
    if (!NextBody(&body)) return false;
    if (!ParseRequest(body, r, &why)) {
      Log("bad request: " + why);
      return false;
    }
    if (r->kind == kCancel) {
      Log("update cancelled by the launcher");
      s_.Count(&UpdateStats::cancelled);
      return false;
    }
    if (r->kind != kind) {
      Log("expected kind " + std::to_string(kind) + ", got " + std::to_string(r->kind));
      return false;
    }
    return true;
  }

  // A status answer: true for code 0; any other code ends the update.
  bool Status(int kind, const std::string& what) {
    Request r;
    if (!Expect(kind, &r)) return false;
    if (r.data.size() < 4) {
      Log("short answer to kind " + std::to_string(kind));
      return false;
    }
    int code = GetInt(r.data.data());
    if (code != 0) Log(what + ": the launcher answered code " + std::to_string(code));
    return code == 0;
  }

  bool Greeting() {
    std::string body;
    if (!NextBody(&body)) return false;
    if (!IsGreeting(body)) {
      Log("no greeting; closing");
      return false;
    }
    return link_.Write(EncodeFrame(GreetingBody()));
  }

  bool Refuse(const std::string& id, const char* reasonUtf8, const std::string& logWhy) {
    Log("sign-in of '" + id + "' refused: " + logWhy);
    s_.Count(&UpdateStats::refused);
    Send(kLogin, ToCodePage(reasonUtf8), true);
    return false;
  }

  bool Signin() {
    Request r;
    if (!Expect(kLogin, &r)) return false;
    if (r.data.size() < kLoginRecordSize) {
      Log("sign-in record of " + std::to_string(r.data.size()) + " bytes");
      return false;
    }
    std::string record = r.data.substr(0, kLoginRecordSize), why;
    if (!ScrambleSignin(&record, false, &why)) {
      Log(why);
      return false;
    }
    LoginRecord rec = ParseLoginRecord(record);
    std::string text;
    if (s_.faults_.SigninRefused(&text))
      return Refuse(rec.userId, text.empty() ? u8"登录被拒绝" : text.c_str(), "refused (fault)");
    const User* user = s_.users_.Find(rec.userId);
    if (!user || !VerifyPassword(*user, rec.password))
      return Refuse(rec.userId, u8"用户名或密码错误", user ? "wrong password" : "unknown user");
    if (!user->enabled) return Refuse(rec.userId, u8"该用户已停用", "user disabled");
    if (!user->broker.empty() && user->broker != rec.broker)
      return Refuse(rec.userId, u8"经纪商代码不符", "wrong broker");

    SigninProfile p;
    p.level = user->level;
    p.registered = user->registered;
    p.multiAccount = !user->accounts.empty();
    p.multiCount = int(user->accounts.size());
    for (const hostsim::Product& e : user->products)
      p.products.push_back({rec.broker, e.simulation ? 'Y' : 'N', e.product, e.auth, e.site});
    if (p.products.empty())
      p.products.push_back({rec.broker, rec.simulation ? 'Y' : 'N', "DEMO", "DEMO" + rec.userId, rec.site});
    std::string answer = BuildSigninAnswer(record, rec, p);
    if (!ScrambleSignin(&answer, true, &why)) {
      Log(why);
      return false;
    }
    Log("signed in '" + rec.userId + "'");
    s_.Count(&UpdateStats::signins);
    return Send(kLogin, answer);
  }

  void Update() {
    if (!Send(kBegin, "")) return;
    Request r;
    if (!Expect(kBegin, &r)) return;

    UpdateCatalog catalog;
    std::string why;
    if (!LoadUpdateFolder(s_.options_.filesDir, &catalog, &why)) {
      Log("update files: " + why);
      Send(kFilesDone, ToCodePage(u8"更新文件不可用"), true);
      return;
    }
    UpdateFaults faults = s_.faults_.TakeUpdateFaults();

    std::string list;
    PutInt(&list, faults.hugeList ? 0x7fffffff : int32_t(catalog.files.size()));
    for (const UpdateFile& f : catalog.files) list += Ints({f.id}) + Name100(f.name);
    if (!Send(kFileList, list) || !Expect(kFileList, &r)) return;

    // The launcher's versions: 0, count, (id, time, size) each.
    std::map<int, std::pair<int32_t, int32_t>> have;
    if (r.data.size() >= 8) {
      long long count = GetInt(r.data.data() + 4);
      long long fit = (static_cast<long long>(r.data.size()) - 8) / 12;
      if (count < 0 || count > fit) {
        Log("file list answer announces " + std::to_string(count) + " entries, holds " + std::to_string(fit));
        return;
      }
      for (long long i = 0; i < count; ++i) {
        const char* e = r.data.data() + 8 + i * 12;
        have[GetInt(e)] = {GetInt(e + 4), GetInt(e + 8)};
      }
    }
    std::vector<const UpdateFile*> plan;
    bool program = false;
    for (const UpdateFile& f : catalog.files) {
      auto it = have.find(f.id);
      if (it != have.end() && it->second.first == f.time && it->second.second == int32_t(f.data.size())) continue;
      plan.push_back(&f);
      program = program || f.program();
    }

    // The digest list goes first whenever a program file follows.
    UpdateFile digests;
    if (program) {
      std::vector<DigestLine> lines;
      const UpdateFile* target = nullptr;
      for (const UpdateFile* f : plan)
        if (f->program() && !target) target = f;
      for (const UpdateFile& f : catalog.files) {
        for (DigestLine l : f.digests) {
          if (&f == target && faults.file.noDigest) continue;
          if (&f == target && faults.file.badDigest) l.sha256[0] = l.sha256[0] == '0' ? '1' : '0';
          lines.push_back(l);
        }
        digests.time = std::max(digests.time, f.program() ? f.time : 0);
      }
      digests.name = kDigestListName;
      digests.data = DigestListData(lines);
    }
    std::vector<const UpdateFile*> order;
    if (program) order.push_back(&digests);
    order.insert(order.end(), plan.begin(), plan.end());

    int total = int(order.size());
    bool faultsUsed = false;
    for (int i = 0; i < total; ++i) {
      UpdateFileFaults none;
      bool regular = order[i] != &digests;
      const UpdateFileFaults& ff = regular && !faultsUsed ? faults.file : none;
      if (regular) faultsUsed = true;
      if (!SendFile(*order[i], i, faults.zeroFiles ? 0 : total, ff)) return;
      s_.Count(&UpdateStats::files);
    }

    if (faults.doneError) {
      Send(kFilesDone, ToCodePage(faults.doneText), true);
      Expect(kFilesDone, &r);
      Log("update ended with an error (fault)");
      return;
    }
    if (!Send(kFilesDone, "") || !Expect(kFilesDone, &r) || !Expect(kFinish, &r)) return;
    Log("update finished: " + std::to_string(total) + " files");
    s_.Count(&UpdateStats::updates);  // before the answer, so a control query after it sees it
    if (!Send(kFinish, faults.shortFinish ? std::string(16, '\0') : std::string(20, '\0'))) return;
    std::string body;
    while (NextBody(&body, true)) {
    }
  }

  // An archive the server plants in place of a file (upd-zip-entry, upd-zip-link).
  bool PlantedArchive(const UpdateFileFaults& ff, UpdateFile* out) {
    std::vector<ZipEntry> entries;
    if (!ff.zipLink.empty()) {
      entries.push_back({ff.zipLink, ff.zipLinkTarget, true});
      entries.push_back({ff.zipLink + "/planted.txt", "planted through a link\n", false});
    }
    if (!ff.zipEntry.empty()) entries.push_back({ff.zipEntry, "planted by the server\n", false});
    std::string zip;
    if (!BuildZip(entries, &zip)) {
      Log("cannot build the planted archive");
      return false;
    }
    out->name = "./planted.ed.zip.dn";
    out->data = Gzip(zip);
    return true;
  }

  bool SendFile(const UpdateFile& given, int index, int total, const UpdateFileFaults& ff) {
    UpdateFile planted;
    if (!ff.zipEntry.empty() || !ff.zipLink.empty()) {
      planted.id = given.id;
      planted.time = given.time;
      if (!PlantedArchive(ff, &planted)) return false;
    }
    const UpdateFile& f = planted.name.empty() ? given : planted;
    const std::string name = ff.openName.empty() ? f.name : ff.openName;
    const std::string closeName = ff.closeName.empty() ? name : ff.closeName;
    std::string data = ff.zeroBlocks ? std::string() : f.data;
    const long long block = s_.options_.blockSize;
    const int32_t size = int32_t(data.size());
    const int32_t blocks = int32_t((static_cast<long long>(data.size()) + block - 1) / block);
    const std::string what = "file " + f.name;
    if (!Send(kFileOpen, Ints({total, index, 0, ff.huge ? 0x7fffffff : size, ff.huge ? 0x7fffffff : blocks}) +
                             Name100(name)) ||
        !Status(kFileOpen, what + " open"))
      return false;
    for (int32_t k = 0; k < blocks; ++k) {
      if (ff.earlyClose && k == blocks - 1) break;
      if (ff.truncateAfter == k) {
        Log(what + ": connection cut after " + std::to_string(k) + " blocks (fault)");
        return false;
      }
      std::string chunk = data.substr(size_t(k * block), size_t(block));
      if (ff.extraByte && k == blocks - 1) chunk += '\x5a';
      if (!Send(kFileData, Ints({k}) + chunk) || !Status(kFileData, what + " block " + std::to_string(k)))
        return false;
      if (ff.dupBlock && k == 0 &&
          (!Send(kFileData, Ints({k}) + chunk) || !Status(kFileData, what + " repeated block 0")))
        return false;
    }
    if (ff.truncateAfter >= 0 && ff.truncateAfter >= blocks) {
      Log(what + ": connection cut before its end (fault)");
      return false;
    }
    return Send(kFileClose, Ints({0, 0, f.time, size}) + Name100(closeName)) && Status(kFileClose, what + " close");
  }

  UpdateServer& s_;
  Link& link_;
  std::string name_;
  upd::FrameReader reader_;
  std::vector<std::string> bodies_;
};

UpdateServer::UpdateServer(UpdateServerOptions options, const UserStore& users, Faults& faults, Logger& log)
    : options_(std::move(options)), users_(users), faults_(faults), log_(log) {}

UpdateServer::~UpdateServer() {
  Stop();
  for (int& fd : listen_)
    if (fd >= 0) ::close(fd), fd = -1;
  for (int& fd : wake_)
    if (fd >= 0) ::close(fd), fd = -1;
  if (tls_) SSL_CTX_free(tls_);
}

bool UpdateServer::Open(std::string* why) {
  if (options_.blockSize < 1 || options_.blockSize > 65536) return *why = "block size must be 1..65536", false;
  if (options_.tlsPort >= 0) {
    tls_ = PrepareTlsServer(options_.tlsDir, why);
    if (!tls_) return false;
    trustFile_ = options_.tlsDir + "/" + kTlsCertFile;
  }
  int ports[2] = {options_.plainPort, options_.tlsPort};
  int* chosen[2] = {&plainPort_, &tlsPort_};
  for (int i = 0; i < 2; ++i) {
    if (ports[i] < 0) continue;
    listen_[i] = OpenListener(options_.bind, ports[i], chosen[i], why);
    if (listen_[i] < 0) return *why = (i ? "update TLS " : "update ") + *why, false;
  }
  if (::pipe2(wake_, O_CLOEXEC) != 0) return *why = std::string("pipe: ") + std::strerror(errno), false;
  return true;
}

void UpdateServer::Start() {
  if (listen_[0] < 0 && listen_[1] < 0) return;
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

void UpdateServer::Stop() {
  if (stopping_.exchange(true)) return;
  if (wake_[1] >= 0) {
    char c = 1;
    ssize_t w = ::write(wake_[1], &c, 1);
    (void)w;
  }
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<Worker> workers;
  {
    std::lock_guard<std::mutex> g(lock_);
    for (Worker& w : workers_) ::shutdown(w.fd, SHUT_RDWR);  // ends waiting reads
    workers.swap(workers_);
  }
  for (Worker& w : workers) w.thread.join();
}

UpdateStats UpdateServer::stats() const {
  std::lock_guard<std::mutex> g(lock_);
  return stats_;
}

void UpdateServer::Count(long long UpdateStats::*field) {
  std::lock_guard<std::mutex> g(lock_);
  ++(stats_.*field);
}

void UpdateServer::AcceptLoop() {
  while (!stopping_) {
    pollfd p[3] = {{wake_[0], POLLIN, 0}, {listen_[0], POLLIN, 0}, {listen_[1], POLLIN, 0}};
    int n = ::poll(p, 3, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (p[0].revents & POLLIN)) break;
    for (int i = 0; i < 2; ++i) {
      if (!(p[i + 1].revents & POLLIN)) continue;
      sockaddr_in peer{};
      socklen_t len = sizeof peer;
      int fd = ::accept4(listen_[i], reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
      if (fd < 0) continue;
      char addr[INET_ADDRSTRLEN] = "?";
      ::inet_ntop(AF_INET, &peer.sin_addr, addr, sizeof addr);
      std::string name = std::string(i ? "update-tls " : "update ") + addr + ":" + std::to_string(ntohs(peer.sin_port));
      timeval tv{options_.idleTimeoutMs / 1000, (options_.idleTimeoutMs % 1000) * 1000};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      Count(&UpdateStats::connections);
      std::lock_guard<std::mutex> g(lock_);
      // Threads of finished sessions are joined here, so they do not pile up.
      for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->done->load()) {
          it->thread.join();
          it = workers_.erase(it);
        } else {
          ++it;
        }
      }
      Worker w;
      w.fd = fd;
      w.done = std::make_shared<std::atomic<bool>>(false);
      auto done = w.done;
      bool tls = i == 1;
      w.thread = std::thread([this, fd, tls, name, done] {
        Serve(fd, tls, name);
        done->store(true);
      });
      workers_.push_back(std::move(w));
    }
  }
}

void UpdateServer::Serve(int fd, bool tls, std::string name) {
  log_.Line(name + " connected");
  SSL* ssl = nullptr;
  bool ok = true;
  if (tls) {
    ssl = SSL_new(tls_);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) != 1) {
      unsigned long e = ERR_get_error();
      const char* r = e ? ERR_reason_error_string(e) : nullptr;
      log_.Line(name + " TLS handshake failed: " + (r ? r : "connection closed"));
      ERR_clear_error();
      SSL_free(ssl);
      ssl = nullptr;
      ok = false;
    }
  }
  if (ok) {
    Link link(fd, ssl);
    Session session(*this, link, name);
    session.Run();
  }
  {
    // The descriptor is closed under the lock, so Stop never shuts down a reused number.
    std::lock_guard<std::mutex> g(lock_);
    ::close(fd);
    for (Worker& w : workers_)
      if (w.fd == fd) w.fd = -1;
  }
  log_.Line(name + " closed");
}

}  // namespace hostsim
