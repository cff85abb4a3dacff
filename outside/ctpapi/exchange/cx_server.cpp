#include "cx_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <future>
#include <sstream>

#include "cx_errors.h"
#include "platform/atomicfile.h"
#include "cx_text.h"

namespace ctpsim {

using namespace ctpwire;

namespace {

constexpr size_t kReadChunk = 65536;
constexpr size_t kMaxOutput = 64u << 20;  // a client that reads nothing is cut off here
constexpr size_t kMaxControlLine = 4096;
constexpr int kLoopMs = 20;

int64_t SteadyNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool SetNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL, 0);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

std::string Peer(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return "?";
  char text[INET_ADDRSTRLEN] = "?";
  inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(a.sin_port));
}

const char* KindName(int kind) {
  static const char* const names[] = {"trader", "md", "control"};
  return names[kind];
}

CThostFtdcRspInfoField InfoOf(int id, const std::string& text) {
  CThostFtdcRspInfoField info;
  std::memset(&info, 0, sizeof info);
  info.ErrorID = id;
  SetField(info.ErrorMsg, CutGb(text, sizeof info.ErrorMsg - 1));
  return info;
}
CThostFtdcRspInfoField InfoOf(const ErrorText& e) { return InfoOf(e.id, e.text); }

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// The request kind a name stands for ("ReqQryOrder"), 0 when none.
uint8_t KindByName(const std::string& name) {
  for (int k = kReqAuthenticate; k <= kLastRequest; ++k) {
    const KindInfo* info = Info(uint8_t(k));
    if (info && name == info->name) return uint8_t(k);
  }
  return 0;
}

std::string Rest(const std::vector<std::string>& w, size_t from) {
  std::string out;
  for (size_t i = from; i < w.size(); ++i) {
    if (!out.empty()) out += ' ';
    out += w[i];
  }
  return out;
}

}  // namespace

void Logger::Line(const std::string& text) {
  if (!out_) return;
  timeval tv{};
  gettimeofday(&tv, nullptr);
  tm t{};
  time_t secs = tv.tv_sec;
  localtime_r(&secs, &t);
  std::lock_guard<std::mutex> guard(lock_);
  std::fprintf(out_, "[%02d:%02d:%02d.%03d] %s\n", t.tm_hour, t.tm_min, t.tm_sec, int(tv.tv_usec / 1000),
               text.c_str());
  std::fflush(out_);
}

struct Server::Connection {
  uint64_t id = 0;
  int fd = -1;
  Kind kind = Kind::Trader;
  std::string peer;
  FrameReader reader{true};
  std::string line;  // control port
  std::deque<Out> out;
  std::string writing;  // bytes of the frame being written
  int64_t lastDue = 0;
  bool closed = false;
  bool closeAfterFlush = false;
  bool silent = false;  // fault: the front says nothing more
  bool welcomed = false;
  bool authenticated = false;
  bool loggedIn = false;
  SessionCtx session;
  size_t nextPrivate = 0, nextPublic = 0;  // flow indices still to send
  int generation = 0;
  std::set<int> subscribed;
  int64_t lastRecv = 0, lastSend = 0;
};

Server::Server(ServerOptions options, Engine& engine, AccountBook& book, Logger& log)
    : options_(std::move(options)), engine_(engine), book_(book), log_(log) {
  nextSession_ = 0x1000 + int(engine.market().seed() % 0x1000) * 16;
  dayGeneration_ = engine.dayGeneration();
}

Server::~Server() {
  for (auto& [id, c] : connections_)
    if (c->fd >= 0) ::close(c->fd);
  for (int fd : listen_)
    if (fd >= 0) ::close(fd);
  for (int fd : wake_)
    if (fd >= 0) ::close(fd);
}

bool Server::Open(std::string* error) {
  in_addr addr{};
  if (inet_pton(AF_INET, options_.bind.c_str(), &addr) != 1 || (ntohl(addr.s_addr) >> 24) != 127) {
    *error = "bind address must be a loopback address (127.x.y.z): " + options_.bind;
    return false;
  }
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    *error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  const int wanted[3] = {options_.traderPort, options_.mdPort, options_.controlPort};
  int* chosen[3] = {&ports_.trader, &ports_.md, &ports_.control};
  for (int i = 0; i < 3; ++i) {
    if (wanted[i] < 0) continue;
    if (wanted[i] > 65535) {
      *error = std::string(KindName(i)) + " port out of range";
      return false;
    }
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr = addr;
    a.sin_port = htons(static_cast<uint16_t>(wanted[i]));
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 64) != 0 ||
        !SetNonBlocking(fd)) {
      *error = std::string(KindName(i)) + " port " + std::to_string(wanted[i]) + ": " + std::strerror(errno);
      if (fd >= 0) ::close(fd);
      return false;
    }
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    *chosen[i] = ntohs(a.sin_port);
    listen_[i] = fd;
  }
  return true;
}

void Server::Stop() {
  stopping_ = true;
  if (wake_[1] >= 0) {
    char c = 's';
    ssize_t r = ::write(wake_[1], &c, 1);
    (void)r;
  }
}

ServerStats Server::stats() const {
  std::lock_guard<std::mutex> guard(statsLock_);
  return stats_;
}

std::string Server::Name(const Connection& c) const {
  std::string who = c.loggedIn ? " " + c.session.account : "";
  return std::string(KindName(int(c.kind))) + "#" + std::to_string(c.id) + who;
}

Server::Connection* Server::FindById(uint64_t id) {
  auto it = connections_.find(id);
  return it == connections_.end() || it->second->closed ? nullptr : it->second.get();
}

void Server::Post(const std::function<void()>& fn) {
  if (!running_ || std::this_thread::get_id() == loopThread_) {
    fn();
    return;
  }
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> f = done->get_future();
  {
    std::lock_guard<std::mutex> guard(postLock_);
    posted_.push_back([fn, done] {
      fn();
      done->set_value();
    });
  }
  char c = 'p';
  ssize_t r = ::write(wake_[1], &c, 1);
  (void)r;
  // A stopped loop never runs it: give up after a while rather than hang.
  f.wait_for(std::chrono::seconds(30));
}

std::string Server::Command(const std::string& line) {
  std::string answer = "ERR server not running";
  Post([&] { answer = RunCommand(line); });
  return answer;
}

void Server::RunPosted() {
  std::vector<std::function<void()>> todo;
  {
    std::lock_guard<std::mutex> guard(postLock_);
    todo.swap(posted_);
  }
  for (auto& fn : todo) fn();
}

void Server::Run() {
  loopThread_ = std::this_thread::get_id();
  running_ = true;
  started_ = true;
  log_.Line("ctpexchange serving: trader " + std::to_string(ports_.trader) + ", md " + std::to_string(ports_.md) +
            ", control " + std::to_string(ports_.control) + ", trading day " + std::to_string(engine_.tradingDay()));
  std::vector<pollfd> fds;
  std::vector<uint64_t> ids;
  std::vector<int> updated;
  while (!stopping_) {
    fds.clear();
    ids.clear();
    fds.push_back({wake_[0], POLLIN, 0});
    for (int fd : listen_) fds.push_back({fd, short(fd >= 0 ? POLLIN : 0), 0});
    const int64_t now = SteadyNow();
    for (auto& [id, c] : connections_) {
      short events = POLLIN;
      if (!c->writing.empty() || (!c->out.empty() && c->out.front().due <= now)) events |= POLLOUT;
      fds.push_back({c->fd, events, 0});
      ids.push_back(id);
    }
    int n = poll(fds.data(), fds.size(), kLoopMs);
    if (n < 0 && errno != EINTR) {
      log_.Line(std::string("poll failed: ") + std::strerror(errno));
      break;
    }
    if (fds[0].revents & POLLIN) {
      char buf[64];
      while (::read(wake_[0], buf, sizeof buf) > 0) {
      }
    }
    RunPosted();
    if (stopping_) break;
    for (int i = 0; i < 3; ++i)
      if (fds[1 + size_t(i)].revents & POLLIN) Accept(listen_[i], Kind(i));
    for (size_t i = 0; i < ids.size(); ++i) {
      Connection* c = FindById(ids[i]);
      if (!c) continue;
      short re = fds[4 + i].revents;
      if (re & (POLLIN | POLLHUP | POLLERR)) Read(*c);
    }
    if (stopping_) break;
    updated.clear();
    engine_.Poll(&updated);
    for (int inst : updated) PushDepth(inst);
    Housekeeping(SteadyNow());
  }
  log_.Line("ctpexchange stopping");
  running_ = false;
  SaveBooks();
  for (int& fd : listen_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  for (auto& [id, c] : connections_)
    if (!c->closed) Close(*c, "server stopping");
  connections_.clear();
  RunPosted();
}

// Flows, heartbeats, time-outs and writes, after every pass.
void Server::Housekeeping(int64_t now) {
  SaveBooks();  // also when no one is connected to be told
  if (engine_.dayGeneration() != dayGeneration_) {
    dayGeneration_ = engine_.dayGeneration();
    log_.Line("trading day " + std::to_string(engine_.tradingDay()));
  }
  // Every logged-in trading session gets what its flows gained.
  const std::vector<std::string> dirty = engine_.TakeDirtyAccounts();
  const bool publicDirty = engine_.TakePublicDirty();
  if (!dirty.empty() || publicDirty) {
    for (auto& [id, c] : connections_)
      if (!c->closed && c->kind == Kind::Trader && c->loggedIn) PushFlows(*c);
  }
  for (auto& [id, cp] : connections_) {
    Connection& c = *cp;
    if (c.closed || c.kind == Kind::Control || !c.welcomed) continue;
    if (now - c.lastRecv >= options_.timeoutMs) {
      Close(c, "nothing heard for " + std::to_string(options_.timeoutMs) + " ms");
      continue;
    }
    if (!c.silent && c.out.empty() && c.writing.empty() && now - c.lastSend >= options_.heartbeatMs)
      Queue(c, EncodeFrame(kHeartbeat, 0, 0, {}));
  }
  for (auto& [id, c] : connections_)
    if (!c->closed) Write(*c, now);
  for (auto it = connections_.begin(); it != connections_.end();) {
    if (it->second->closed)
      it = connections_.erase(it);
    else
      ++it;
  }
}

void Server::Accept(int listenFd, Kind kind) {
  for (;;) {
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    if (int(connections_.size()) >= options_.maxConnections) {
      log_.Line(std::string(KindName(int(kind))) + ": connection refused, " +
                std::to_string(options_.maxConnections) + " open already");
      ::close(fd);
      continue;
    }
    if (kind != Kind::Control && frontDown_[int(kind)]) {
      ::close(fd);  // the front is down (fault)
      continue;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto c = std::make_unique<Connection>();
    c->id = nextId_++;
    c->fd = fd;
    c->kind = kind;
    c->peer = Peer(fd);
    c->lastRecv = c->lastSend = SteadyNow();
    if (kind != Kind::Control) log_.Line(Name(*c) + " connected from " + c->peer);
    {
      std::lock_guard<std::mutex> guard(statsLock_);
      ++stats_.connections;
    }
    connections_.emplace(c->id, std::move(c));
  }
}

void Server::Close(Connection& c, const std::string& why) {
  if (c.closed) return;
  if (c.kind != Kind::Control) log_.Line(Name(c) + " closed: " + why);
  ::close(c.fd);
  c.fd = -1;
  c.closed = true;
}

void Server::Read(Connection& c) {
  char buf[kReadChunk];
  for (;;) {
    ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
    if (n == 0) return Close(c, "peer closed");
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
      return Close(c, std::string("receive failed: ") + std::strerror(errno));
    }
    c.lastRecv = SteadyNow();
    if (c.kind == Kind::Control) {
      c.line.append(buf, size_t(n));
      size_t eol;
      while (!c.closed && (eol = c.line.find('\n')) != std::string::npos) {
        std::string line = c.line.substr(0, eol);
        c.line.erase(0, eol + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Queue(c, RunCommand(line) + "\n");
        Write(c, SteadyNow());  // at once: a "stop" ends the loop
        if (stopping_ || c.closed) return;
      }
      if (c.line.size() > kMaxControlLine) return Close(c, "control line too long");
      if (c.closed) return;
      continue;
    }
    c.reader.Append(buf, size_t(n));
    Frame frame;
    for (;;) {
      FrameReader::Result r = c.reader.Next(&frame);
      if (r == FrameReader::kNeedMore) break;
      if (r == FrameReader::kError) {
        {
          std::lock_guard<std::mutex> guard(statsLock_);
          ++stats_.badFrames;
        }
        return Close(c, "bad frame: " + c.reader.error());
      }
      {
        std::lock_guard<std::mutex> guard(statsLock_);
        ++stats_.frames;
      }
      HandleFrame(c, frame);
      if (c.closed) return;
    }
    Write(c, SteadyNow());  // answers go at once, not after the pass
    if (c.closed) return;
  }
}

void Server::Queue(Connection& c, std::string bytes, int64_t delay) {
  if (c.closed) return;
  int64_t due = SteadyNow() + delay;
  // Frames of one connection keep their order, delayed or not.
  if (due < c.lastDue) due = c.lastDue;
  c.lastDue = due;
  c.out.push_back({due, std::move(bytes)});
}

void Server::SaveBooks() {
  if (booksPath_.empty() || engine_.revision() == savedRevision_) return;
  if (platform::WriteFileAtomically(booksPath_, engine_.SaveBooks(), 0600)) {
    savedRevision_ = engine_.revision();
    if (booksFailed_) log_.Line("books written again: " + booksPath_);
    booksFailed_ = false;
  } else if (!booksFailed_) {
    booksFailed_ = true;
    log_.Line("cannot write the books " + booksPath_ + ": " + std::strerror(errno));
  }
}

void Server::Write(Connection& c, int64_t now) {
  // Nothing leaves before the books it may tell of are kept.
  SaveBooks();
  size_t pending = c.writing.size();
  for (const Out& o : c.out) pending += o.bytes.size();
  if (pending > kMaxOutput) return Close(c, "client does not read what it is sent");
  for (;;) {
    // Everything that is due goes out in one write.
    while (!c.out.empty() && c.out.front().due <= now && c.writing.size() < kReadChunk) {
      if (c.writing.empty())
        c.writing = std::move(c.out.front().bytes);
      else
        c.writing += c.out.front().bytes;
      c.out.pop_front();
    }
    if (c.writing.empty()) break;
    ssize_t n = ::send(c.fd, c.writing.data(), c.writing.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
      return Close(c, std::string("send failed: ") + std::strerror(errno));
    }
    c.lastSend = now;
    c.writing.erase(0, size_t(n));
    if (!c.writing.empty()) return;
  }
  if (c.closeAfterFlush && c.out.empty() && c.writing.empty()) Close(c, "closed (fault)");
}

void Server::HandleFrame(Connection& c, const Frame& f) {
  const uint8_t kind = f.header.kind;
  const uint8_t side = c.kind == Kind::Trader ? kSideTrader : kSideMarketData;
  if (!c.welcomed) {
    HelloBody hello;
    if (kind != kHello || !DecodeHello(f.body, &hello) || hello.side != side)
      return Close(c, "no hello for this front");
    c.welcomed = true;
    WelcomeBody w;
    SetField(w.tradingDay, std::to_string(engine_.tradingDay()));
    w.side = side;
    w.heartbeatMs = uint32_t(options_.heartbeatMs);
    w.timeoutMs = uint32_t(options_.timeoutMs);
    w.queryRate = uint32_t(options_.queryRate);
    w.queryInFlight = uint32_t(options_.queryInFlight);
    w.orderRate = uint32_t(options_.orderRate);
    w.orderInFlight = uint32_t(options_.orderInFlight);
    Queue(c, EncodeFrame(kWelcome, 0, 0, EncodeWelcome(w)));
    return;
  }
  if (kind == kHeartbeat) return;
  if (kind == kHello) return Close(c, "a second hello");
  if (c.silent) return;  // fault: the front takes no notice any more
  if (muted_.count(kind)) {
    log_.Line(Name(c) + " " + Info(kind)->name + " not answered (fault)");
    return;
  }
  int64_t delay = 0;
  auto d = delays_.find(kind);
  if (d != delays_.end()) delay = d->second;
  else if ((d = delays_.find(0)) != delays_.end()) delay = d->second;

  if (kind == kReqUserLogin) return HandleLogin(c, f, delay);
  if (kind == kReqAuthenticate) {
    if (c.kind != Kind::Trader) return SendReplies(c, f, {Reply{true, true, InfoOf(kErrUnsupported), {}}}, delay);
    return HandleAuthenticate(c, f, delay);
  }
  if (kind == kReqUserLogout) {
    auto in = *reinterpret_cast<const CThostFtdcUserLogoutField*>(f.body.data());
    if (!c.loggedIn) return SendReplies(c, f, {Reply{true, true, InfoOf(kErrNotLoggedIn), {}}}, delay);
    c.loggedIn = false;
    c.authenticated = false;
    c.subscribed.clear();
    log_.Line(Name(c) + " logged out " + c.session.account);
    Reply r{true, true, InfoOf(0, ""), std::string(reinterpret_cast<const char*>(&in), sizeof in)};
    return SendReplies(c, f, {r}, delay);
  }
  if (kind == kReqSubscribeMarketData || kind == kReqUnSubscribeMarketData) {
    if (c.kind != Kind::MarketData) return SendReplies(c, f, {Reply{true, true, InfoOf(kErrUnsupported), {}}}, delay);
    return HandleSubscribe(c, f, delay);
  }
  if (c.kind != Kind::Trader) return SendReplies(c, f, {Reply{true, true, InfoOf(kErrUnsupported), {}}}, delay);
  if (!c.loggedIn) return SendReplies(c, f, {Reply{true, true, InfoOf(kErrNotLoggedIn), {}}}, delay);
  // Records are copied into aligned storage before the engine reads them.
  Replies replies = engine_.Request(c.session, kind, f.body.data(), f.header.requestId);
  if (kind == kReqOrderInsert || kind == kReqOrderAction) LogOrderRequest(c, f, replies);
  SendReplies(c, f, replies, delay);
  PushFlows(c);
}

// One line per order insert or action received, so that what reached the exchange can be
// counted: session, order reference (of the target for an action), instrument, answer.
void Server::LogOrderRequest(const Connection& c, const Frame& f, const Replies& replies) {
  std::string ref, instrument, what, price;
  if (f.header.kind == kReqOrderInsert && f.body.size() >= sizeof(CThostFtdcInputOrderField)) {
    CThostFtdcInputOrderField in;
    std::memcpy(&in, f.body.data(), sizeof in);
    what = "order insert";
    ref = FieldText(in.OrderRef);
    instrument = FieldText(in.InstrumentID);
    if (in.OrderPriceType == THOST_FTDC_OPT_LimitPrice && std::isfinite(in.LimitPrice)) price = Format(", price %.10g", in.LimitPrice);
  } else if (f.header.kind == kReqOrderAction && f.body.size() >= sizeof(CThostFtdcInputOrderActionField)) {
    CThostFtdcInputOrderActionField in;
    std::memcpy(&in, f.body.data(), sizeof in);
    what = "order action";
    ref = FieldText(in.OrderRef);
    if (ref.empty()) ref = "sys:" + std::string(FieldText(in.OrderSysID));
    instrument = FieldText(in.InstrumentID);
  } else {
    return;
  }
  int error = 0;
  for (const Reply& r : replies)
    if (r.hasInfo && r.info.ErrorID != 0) error = r.info.ErrorID;
  log_.Line(Name(c) + " " + what + ": session " + std::to_string(c.session.sessionId) + ", ref " + ref +
            ", instrument " + instrument + ", answer " + (error == 0 ? std::string("accepted") : "refused " + std::to_string(error)) +
            price);
}

void Server::SendReplies(Connection& c, const Frame& request, const Replies& replies, int64_t delay) {
  const uint8_t kind = request.header.kind;
  const uint16_t size = AnswerRecordSize(kind);
  if (replies.empty()) {
    Queue(c, EncodeFrame(kAck, request.header.requestId, request.header.serial, {}), delay);
    return;
  }
  for (const Reply& r : replies) {
    const bool record = !r.record.empty() && r.record.size() == size;
    std::string body = EncodeAnswer(r.last ? kLast : 0, r.hasInfo ? &r.info : nullptr,
                                    record ? r.record.data() : nullptr, size);
    Queue(c, EncodeFrame(RspOf(kind), request.header.requestId, request.header.serial, body), delay);
  }
}

void Server::HandleAuthenticate(Connection& c, const Frame& f, int64_t delay) {
  CThostFtdcReqAuthenticateField in;
  std::memcpy(&in, f.body.data(), sizeof in);
  const UserConfig* u = book_.User(FieldText(in.BrokerID), FieldText(in.UserID));
  CThostFtdcRspAuthenticateField out;
  std::memset(&out, 0, sizeof out);
  SetField(out.BrokerID, FieldText(in.BrokerID));
  SetField(out.UserID, FieldText(in.UserID));
  SetField(out.UserProductInfo, FieldText(in.UserProductInfo));
  bool ok = u != nullptr;
  if (ok && !u->authCodeHash.empty()) {
    ok = VerifySecret(u->authCodeHash, FieldText(in.AuthCode)) &&
         (u->product.empty() || u->product == FieldText(in.UserProductInfo));
  }
  std::memset(in.AuthCode, 0, sizeof in.AuthCode);
  c.authenticated = ok;
  if (!ok) log_.Line(Name(c) + " authentication refused for " + std::string(FieldText(in.UserID)));
  Reply r{true, true, ok ? InfoOf(0, "") : InfoOf(kErrAuthFailed),
          std::string(reinterpret_cast<const char*>(&out), sizeof out)};
  SendReplies(c, f, {r}, delay);
}

void Server::HandleLogin(Connection& c, const Frame& f, int64_t delay) {
  CThostFtdcReqUserLoginField in;
  std::memcpy(&in, f.body.data(), sizeof in);
  LoginExt ext;
  DecodeLoginExt(std::string_view(f.body).substr(sizeof in), &ext);
  const std::string broker(FieldText(in.BrokerID)), user(FieldText(in.UserID));
  const bool trader = c.kind == Kind::Trader;
  const int side = trader ? 2 : 1;
  CThostFtdcRspUserLoginField out;
  std::memset(&out, 0, sizeof out);
  SetField(out.TradingDay, std::to_string(engine_.tradingDay()));
  SetField(out.BrokerID, broker);
  SetField(out.UserID, user);
  SetField(out.SystemName, "ctpsim");
  auto refuse = [&](const CThostFtdcRspInfoField& info) {
    std::memset(in.Password, 0, sizeof in.Password);
    log_.Line(Name(c) + " log-in of " + broker + "/" + user + " refused: " + std::to_string(info.ErrorID));
    SendReplies(c, f, {Reply{true, true, info, std::string(reinterpret_cast<const char*>(&out), sizeof out)}}, delay);
  };
  int stateCode = 0;
  std::string stateText;
  if (refuseCode_[side] && refuseCode_[side] != 131 && refuseCode_[side] != 141)
    return refuse(InfoOf(refuseCode_[side], refuseText_[side].empty() ? kErrInvalidLogin.text : refuseText_[side]));
  if (refuseCode_[side]) {
    stateCode = refuseCode_[side];
    stateText = refuseText_[side].empty() ? (stateCode == 131 ? kErrWeakPassword.text : kErrPasswordExpired.text)
                                          : refuseText_[side];
  }
  const UserConfig* u = nullptr;
  if (trader) {
    u = book_.User(broker, user);
    if (!u || !VerifySecret(u->passwordHash, FieldText(in.Password))) return refuse(InfoOf(kErrInvalidLogin));
    if (!u->enabled) return refuse(InfoOf(kErrUserNotActive));
    if (!u->authCodeHash.empty() && !c.authenticated) return refuse(InfoOf(kErrNotAuthenticated));
    if (!stateCode && u->passwordState) {
      stateCode = u->passwordState;
      stateText = stateCode == 131 ? kErrWeakPassword.text : kErrPasswordExpired.text;
    }
  }
  std::memset(in.Password, 0, sizeof in.Password);
  c.loggedIn = true;
  c.session = SessionCtx{};
  c.session.frontId = options_.frontId;
  nextSession_ = engine_.TakeSessionId(nextSession_ + 1);
  c.session.sessionId = nextSession_;
  c.session.broker = broker;
  c.session.user = user;
  c.session.investor = u ? u->investor : user;
  c.session.productInfo = FieldText(in.UserProductInfo);
  c.session.account = AccountBook::Key(broker, user);
  {
    std::lock_guard<std::mutex> guard(statsLock_);
    ++stats_.logins;
  }
  log_.Line(Name(c) + " logged in, session " + std::to_string(c.session.sessionId));
  out.FrontID = c.session.frontId;
  out.SessionID = c.session.sessionId;
  SetField(out.MaxOrderRef, "1");
  const std::string time = engine_.TimeText();
  SetField(out.LoginTime, time);
  for (char* field : {out.SHFETime, out.DCETime, out.CZCETime, out.FFEXTime, out.INETime})
    std::memcpy(field, out.LoginTime, sizeof out.LoginTime);
  SendReplies(c, f, {Reply{true, true, InfoOf(stateCode, stateText), std::string(reinterpret_cast<const char*>(&out), sizeof out)}},
              delay);
  if (!trader) return;
  // Flow positions: where this session's private and public flows start.
  const AccountState* a = engine_.Account(c.session.account);
  const size_t privateSize = a ? a->flow.size() : 0;
  const size_t publicSize = engine_.PublicFlow().size();
  const std::string today = std::to_string(engine_.tradingDay());
  auto start = [&](uint8_t mode, bool known, uint32_t seq, size_t size) -> size_t {
    if (mode == THOST_TERT_RESTART) return 0;
    if (known) return FieldText(ext.seqDay) == today ? std::min<size_t>(seq, size) : 0;
    return mode == THOST_TERT_RESUME ? 0 : size;
  };
  c.nextPrivate = start(ext.privateMode, ext.known & kKnownPrivate, ext.privateSeq, privateSize);
  c.nextPublic = start(ext.publicMode, ext.known & kKnownPublic, ext.publicSeq, publicSize);
  c.generation = engine_.dayGeneration();
  FlowStartBody fs;
  fs.privateSeq = uint32_t(c.nextPrivate);
  fs.publicSeq = uint32_t(c.nextPublic);
  SetField(fs.tradingDay, today);
  Queue(c, EncodeFrame(kFlowStart, 0, 0, EncodeFlowStart(fs)), delay);
  PushFlows(c);
}

void Server::PushFlows(Connection& c) {
  if (!c.loggedIn || c.kind != Kind::Trader || c.silent || c.closed) return;
  if (c.generation != engine_.dayGeneration()) {
    // A new trading day: both flows start again.
    c.generation = engine_.dayGeneration();
    c.nextPrivate = c.nextPublic = 0;
    FlowStartBody fs;
    SetField(fs.tradingDay, std::to_string(engine_.tradingDay()));
    Queue(c, EncodeFrame(kFlowStart, 0, 0, EncodeFlowStart(fs)));
  }
  if (const AccountState* a = engine_.Account(c.session.account)) {
    while (c.nextPrivate < a->flow.size()) {
      const FlowMessage& m = a->flow[c.nextPrivate];
      ++c.nextPrivate;
      Queue(c, EncodeFrame(m.kind, 0, uint32_t(c.nextPrivate), m.body));
    }
  }
  const std::vector<FlowMessage>& pub = engine_.PublicFlow();
  while (c.nextPublic < pub.size()) {
    const FlowMessage& m = pub[c.nextPublic];
    ++c.nextPublic;
    Queue(c, EncodeFrame(m.kind, 0, uint32_t(c.nextPublic), m.body));
  }
}

void Server::HandleSubscribe(Connection& c, const Frame& f, int64_t delay) {
  const bool subscribe = f.header.kind == kReqSubscribeMarketData;
  if (!c.loggedIn) return SendReplies(c, f, {Reply{true, true, InfoOf(kErrNotLoggedIn), {}}}, delay);
  uint32_t count = uint32_t(uint8_t(f.body[0])) | uint32_t(uint8_t(f.body[1])) << 8 |
                   uint32_t(uint8_t(f.body[2])) << 16 | uint32_t(uint8_t(f.body[3])) << 24;
  Replies replies;
  std::vector<int> fresh;
  for (uint32_t i = 0; i < count; ++i) {
    TThostFtdcInstrumentIDType id;
    std::memcpy(id, f.body.data() + 4 + i * sizeof id, sizeof id);
    id[sizeof id - 1] = 0;
    CThostFtdcSpecificInstrumentField rec;
    std::memset(&rec, 0, sizeof rec);
    SetField(rec.InstrumentID, FieldText(id));
    const InstrumentState* s = engine_.market().Find(FieldText(id));
    Reply r;
    r.hasInfo = true;
    r.record = std::string(reinterpret_cast<const char*>(&rec), sizeof rec);
    if (!s) {
      r.info = InfoOf(kErrInstrumentNotFound);
    } else {
      r.info = InfoOf(0, "");
      if (subscribe) {
        if (c.subscribed.insert(s->index).second) fresh.push_back(s->index);
      } else {
        c.subscribed.erase(s->index);
      }
    }
    replies.push_back(std::move(r));
  }
  if (!replies.empty()) replies.back().last = true;
  SendReplies(c, f, replies, delay);
  // The latest snapshot follows a subscription at once.
  for (int inst : fresh) {
    CThostFtdcDepthMarketDataField d = engine_.Depth(inst);
    Queue(c, EncodeFrame(kRtnDepthMarketData, 0, 0, EncodeAnswer(0, nullptr, &d, sizeof d)), delay);
  }
}

void Server::PushDepth(int instrument) {
  std::string frame;
  for (auto& [id, c] : connections_) {
    if (c->closed || c->kind != Kind::MarketData || !c->loggedIn || c->silent) continue;
    if (!c->subscribed.count(instrument)) continue;
    if (frame.empty()) {
      CThostFtdcDepthMarketDataField d = engine_.Depth(instrument);
      frame = EncodeFrame(kRtnDepthMarketData, 0, 0, EncodeAnswer(0, nullptr, &d, sizeof d));
    }
    Queue(*c, frame);
  }
}

std::string Server::RunCommand(const std::string& line) {
  std::vector<std::string> w = Words(line);
  if (w.empty()) return "ERR empty command";
  const std::string& cmd = w[0];
  auto number = [&](size_t i, long long lo, long long hi, long long* out) {
    return i < w.size() && ParseInt(w[i], lo, hi, out);
  };
  if (cmd == "ping") return "OK pong";
  if (cmd == "pid") return "OK " + std::to_string(static_cast<long long>(::getpid()));
  if (cmd == "ports")
    return "OK trader=" + std::to_string(ports_.trader) + " md=" + std::to_string(ports_.md) +
           " control=" + std::to_string(ports_.control);
  if (cmd == "stats") {
    ServerStats s = stats();
    return "OK connections=" + std::to_string(s.connections) + " frames=" + std::to_string(s.frames) +
           " bad=" + std::to_string(s.badFrames) + " logins=" + std::to_string(s.logins);
  }
  if (cmd == "status") {
    const char* mode = engine_.marketMode() == MarketMode::Auto ? "auto"
                       : engine_.marketMode() == MarketMode::Manual ? "manual" : "off";
    const char* sessions = engine_.sessions() < 0 ? "auto" : engine_.sessions() ? "open" : "closed";
    return "OK day=" + std::to_string(engine_.tradingDay()) + " market=" + mode + " sessions=" + sessions;
  }
  if (cmd == "stop") {
    Stop();
    return "OK stopping";
  }
  if (cmd == "clear") {
    for (int i = 0; i < 3; ++i) {
      refuseCode_[i] = 0;
      refuseText_[i].clear();
      frontDown_[i] = false;
    }
    delays_.clear();
    muted_.clear();
    engine_.RejectOrders(0, 0, "");
    for (auto& [id, c] : connections_) c->silent = false;
    return "OK";
  }
  if (cmd == "disconnect") {
    size_t i = 1;
    int which = 0;  // 0 both, 1 trader, 2 md
    if (i < w.size() && (w[i] == "trader" || w[i] == "md" || w[i] == "all")) {
      which = w[i] == "trader" ? 1 : w[i] == "md" ? 2 : 0;
      ++i;
    }
    std::string who = "*";
    if (i < w.size() && w[i] != "read" && w[i] != "heartbeat" && w[i] != "badframe") who = w[i++];
    std::string how = i < w.size() ? w[i++] : "read";
    if (how != "read" && how != "heartbeat" && how != "badframe") return "ERR disconnect how: read, heartbeat or badframe";
    int n = 0;
    for (auto& [id, cp] : connections_) {
      Connection& c = *cp;
      if (c.closed || c.kind == Kind::Control) continue;
      if (which == 1 && c.kind != Kind::Trader) continue;
      if (which == 2 && c.kind != Kind::MarketData) continue;
      if (who != "*" && (!c.loggedIn || c.session.account != who)) continue;
      ++n;
      if (how == "read") {
        Close(c, "disconnected (fault)");
      } else if (how == "heartbeat") {
        c.silent = true;
        c.out.clear();
      } else {
        c.out.clear();
        std::string bad = EncodeFrame(kHeartbeat, 0, 0, {});
        bad[0] = 'X';
        Queue(c, bad);
        c.closeAfterFlush = true;
      }
    }
    return "OK " + std::to_string(n);
  }
  if (cmd == "front") {
    if (w.size() != 3 || (w[1] != "trader" && w[1] != "md" && w[1] != "all") || (w[2] != "down" && w[2] != "up"))
      return "ERR front trader|md|all down|up";
    bool down = w[2] == "down";
    for (int k = 0; k < 2; ++k) {
      if (w[1] != "all" && (k == 0) != (w[1] == "trader")) continue;
      frontDown_[k] = down;
      if (!down) continue;
      for (auto& [id, c] : connections_)
        if (!c->closed && int(c->kind) == k) Close(*c, "front down (fault)");
    }
    return "OK";
  }
  if (cmd == "refuse-login") {
    size_t i = 1;
    int sides[2] = {1, 2};
    int nsides = 2;
    if (i < w.size() && (w[i] == "trader" || w[i] == "md")) {
      sides[0] = w[i] == "trader" ? 2 : 1;
      nsides = 1;
      ++i;
    }
    long long code = 0;
    if (!number(i, 1, 1000000000, &code)) return "ERR refuse-login [trader|md] CODE [TEXT]";
    std::string text = ToGb(Rest(w, i + 1));
    for (int k = 0; k < nsides; ++k) {
      refuseCode_[sides[k]] = int(code);
      refuseText_[sides[k]] = text;
    }
    return "OK";
  }
  if (cmd == "accept-login") {
    for (int i = 0; i < 3; ++i) {
      refuseCode_[i] = 0;
      refuseText_[i].clear();
    }
    return "OK";
  }
  if (cmd == "delay") {
    long long ms = 0;
    if (!number(1, 0, 600000, &ms)) return "ERR delay MS [KIND|all]";
    if (ms == 0) {
      delays_.clear();
      return "OK";
    }
    uint8_t kind = 0;
    if (w.size() > 2 && w[2] != "all" && !(kind = KindByName(w[2]))) return "ERR unknown request kind " + w[2];
    delays_[kind] = int(ms);
    return "OK";
  }
  if (cmd == "mute" || cmd == "unmute") {
    if (w.size() != 2) return "ERR " + cmd + " KIND";
    if (cmd == "unmute" && w[1] == "all") {
      muted_.clear();
      return "OK";
    }
    uint8_t kind = KindByName(w[1]);
    if (!kind) return "ERR unknown request kind " + w[1];
    if (cmd == "mute")
      muted_.insert(kind);
    else
      muted_.erase(kind);
    return "OK";
  }
  if (cmd == "reject-order" || cmd == "reject-order-exchange") {
    size_t i = 1;
    long long count = 1, code = 0;
    if (i + 1 < w.size() && ParseInt(w[i], 1, 1000000, &count) &&
        (cmd == "reject-order-exchange" || ParseInt(w[i + 1], 1, 1000000000, &code)))
      ++i;
    else
      count = 1;
    if (cmd == "reject-order") {
      if (!number(i, 1, 1000000000, &code)) return "ERR reject-order [N] CODE [TEXT]";
      ++i;
    }
    engine_.RejectOrders(int(count), int(code), ToGb(Rest(w, i)));
    return "OK";
  }
  if (cmd == "reject-cancel") {
    size_t i = 1;
    long long count = 1, code = 0;
    if (i + 1 < w.size() && ParseInt(w[i], 1, 1000000, &count) && ParseInt(w[i + 1], 1, 1000000000, &code))
      ++i;
    else
      count = 1;
    if (!number(i, 1, 1000000000, &code)) return "ERR reject-cancel [N] CODE [TEXT]";
    ++i;
    engine_.RejectCancels(int(count), int(code), ToGb(Rest(w, i)));
    return "OK";
  }
  if (cmd == "market") {
    if (w.size() != 2) return "ERR market auto|manual|off";
    if (w[1] == "auto") engine_.SetMarketMode(MarketMode::Auto);
    else if (w[1] == "manual") engine_.SetMarketMode(MarketMode::Manual);
    else if (w[1] == "off") engine_.SetMarketMode(MarketMode::Off);
    else return "ERR market auto|manual|off";
    return "OK";
  }
  if (cmd == "tick") {
    long long n = 1;
    if (w.size() > 1 && !number(1, 1, 10000, &n)) return "ERR tick [N]";
    std::vector<int> updated;
    engine_.Tick(int(n), &updated);
    for (int inst : updated) PushDepth(inst);
    for (auto& [id, c] : connections_)
      if (!c->closed && c->kind == Kind::Trader) PushFlows(*c);
    return "OK " + std::to_string(updated.size());
  }
  if (cmd == "sessions") {
    if (w.size() != 2) return "ERR sessions auto|open|closed";
    if (w[1] == "auto") engine_.SetSessions(-1);
    else if (w[1] == "open") engine_.SetSessions(1);
    else if (w[1] == "closed") engine_.SetSessions(0);
    else return "ERR sessions auto|open|closed";
    return "OK";
  }
  if (cmd == "cancel-all") {
    if (w.size() != 2) return "ERR cancel-all BROKER/USER";
    if (!engine_.Account(w[1])) return "ERR unknown account " + w[1];
    int n = engine_.CancelAll(w[1]);
    for (auto& [id, c] : connections_)
      if (!c->closed && c->kind == Kind::Trader) PushFlows(*c);
    return "OK " + std::to_string(n);
  }
  if (cmd == "books") {
    if (w.size() != 2) return "ERR books BROKER/USER";
    const AccountState* a = engine_.Account(w[1]);
    if (a == nullptr) return "ERR unknown account " + w[1];
    int resting = 0;
    for (int index : a->orders)
      if (engine_.order(index).resting) ++resting;
    std::string held;
    for (const auto& [key, pos] : a->positions) {
      if (pos.Total() <= 0) continue;
      held += (held.empty() ? "" : ",") + engine_.market().states()[size_t(pos.inst)].inst->code +
              (pos.direction == '2' ? ":long:" : ":short:") + std::to_string(pos.Total());
    }
    return "OK resting " + std::to_string(resting) + " positions " + (held.empty() ? "none" : held);
  }
  if (cmd == "price") {
    char* end = nullptr;
    const double price = w.size() == 3 ? std::strtod(w[2].c_str(), &end) : 0;
    if (w.size() != 3 || end == nullptr || *end != '\0') return "ERR price CODE PRICE";
    std::vector<int> updated;
    if (!engine_.MoveMarket(w[1], price, &updated)) return "ERR no such trading instrument or price: " + w[1];
    for (int inst : updated) PushDepth(inst);
    for (auto& [id, c] : connections_)
      if (!c->closed && c->kind == Kind::Trader) PushFlows(*c);
    return "OK " + Format("%.*f", engine_.market().Find(w[1])->decimals, engine_.market().Find(w[1])->last);
  }
  if (cmd == "limits") {
    long long v[4];
    for (int i = 0; i < 4; ++i)
      if (!number(size_t(1 + i), 0, 1000000, &v[i])) return "ERR limits QUERY_RATE QUERY_INFLIGHT ORDER_RATE ORDER_INFLIGHT";
    options_.queryRate = int(v[0]);
    options_.queryInFlight = int(v[1]);
    options_.orderRate = int(v[2]);
    options_.orderInFlight = int(v[3]);
    return "OK";
  }
  return "ERR unknown command " + cmd;
}

}  // namespace ctpsim
