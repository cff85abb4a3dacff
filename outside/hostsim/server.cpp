#include "server.h"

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
#include <chrono>
#include <cstring>
#include <ctime>

#include "record.h"

namespace hostsim {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr size_t kReadChunk = 65536;
constexpr size_t kMaxOutput = 64u << 20;  // a client that reads nothing is cut off here
constexpr size_t kMaxControlLine = 4096;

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
  static const char* const names[] = {"data", "sim", "control"};
  return names[kind];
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
  Kind kind = Kind::Data;
  std::string peer;
  FrameReader reader;
  std::string out;
  bool closeAfterFlush = false;
  bool closed = false;
  Session session;
  std::string line;
  SteadyClock::time_point lastDue{};
};

struct Server::Pending {
  SteadyClock::time_point due;
  uint64_t connection;
  std::string bytes;
  bool closeAfter;
};

Server::Server(ServerOptions options, Transactions& transactions, Faults& faults, Logger& log)
    : options_(std::move(options)), transactions_(transactions), faults_(faults), log_(log) {}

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
  if (pipe(wake_) != 0 || !SetNonBlocking(wake_[0]) || !SetNonBlocking(wake_[1])) {
    *error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  const int wanted[3] = {options_.dataPort, options_.simPort, options_.controlPort};
  int* chosen[3] = {&ports_.data, &ports_.sim, &ports_.control};
  for (int i = 0; i < 3; ++i) {
    if (wanted[i] < 0) continue;
    if (wanted[i] > 65535) {
      *error = std::string(KindName(i)) + " port out of range";
      return false;
    }
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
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
  // Only async-signal-safe calls here.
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
  return std::string(KindName(int(c.kind))) + "#" + std::to_string(c.id) + " " + c.peer;
}

void Server::Run() {
  log_.Line("hostsim serving: data " + std::to_string(ports_.data) + ", simulation " + std::to_string(ports_.sim) +
            ", control " + std::to_string(ports_.control));
  std::vector<pollfd> fds;
  std::vector<uint64_t> ids;
  while (!stopping_) {
    fds.clear();
    ids.clear();
    fds.push_back({wake_[0], POLLIN, 0});
    for (int fd : listen_) fds.push_back({fd, short(fd >= 0 ? POLLIN : 0), 0});
    for (auto& [id, c] : connections_) {
      short events = POLLIN;
      if (!c->out.empty()) events |= POLLOUT;
      fds.push_back({c->fd, events, 0});
      ids.push_back(id);
    }
    int timeout = 1000;
    if (!pending_.empty()) {
      auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(pending_.front().due - SteadyClock::now());
      timeout = int(std::clamp<long long>(wait.count() + 1, 0, 1000));
    }
    int n = poll(fds.data(), fds.size(), timeout);
    if (n < 0 && errno != EINTR) {
      log_.Line(std::string("poll failed: ") + std::strerror(errno));
      break;
    }
    if (fds[0].revents & POLLIN) {
      char buf[64];
      while (::read(wake_[0], buf, sizeof buf) > 0) {
      }
      stopping_ = true;
      break;
    }
    for (int i = 0; i < 3; ++i)
      if (fds[1 + size_t(i)].revents & POLLIN) Accept(listen_[i], Kind(i));
    for (size_t i = 0; i < ids.size(); ++i) {
      auto it = connections_.find(ids[i]);
      if (it == connections_.end()) continue;
      Connection& c = *it->second;
      short re = fds[4 + i].revents;
      if (!c.closed && (re & (POLLIN | POLLHUP | POLLERR))) Read(c);
      if (!c.closed && (re & POLLOUT)) Write(c);
    }
    RunDue();
    for (auto it = connections_.begin(); it != connections_.end();) {
      if (it->second->closed) {
        uint64_t id = it->first;
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                      [id](const Pending& p) { return p.connection == id; }),
                       pending_.end());
        it = connections_.erase(it);
      } else {
        ++it;
      }
    }
  }
  log_.Line("hostsim stopping");
  for (int& fd : listen_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  for (auto& [id, c] : connections_)
    if (!c->closed) Close(*c, "server stopping");
  connections_.clear();
  pending_.clear();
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
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto c = std::make_unique<Connection>();
    c->id = nextId_++;
    c->fd = fd;
    c->kind = kind;
    c->peer = Peer(fd);
    log_.Line(Name(*c) + " connected");
    {
      std::lock_guard<std::mutex> guard(statsLock_);
      ++stats_.connections;
    }
    connections_.emplace(c->id, std::move(c));
  }
}

void Server::Close(Connection& c, const std::string& why) {
  if (c.closed) return;
  log_.Line(Name(c) + " closed: " + why);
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
    if (c.kind == Kind::Control) {
      c.line.append(buf, size_t(n));
      size_t eol;
      while (!c.closed && (eol = c.line.find('\n')) != std::string::npos) {
        std::string line = c.line.substr(0, eol);
        c.line.erase(0, eol + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        HandleControl(c, line);
      }
      if (c.line.size() > kMaxControlLine) return Close(c, "control line too long");
      if (c.closed || stopping_) return;
      continue;
    }
    std::vector<Frame> frames;
    bool ok = c.reader.Feed(std::string_view(buf, size_t(n)), &frames);
    for (const Frame& f : frames) {
      if (c.closed) return;
      HandleFrame(c, f);
    }
    if (!ok) {
      {
        std::lock_guard<std::mutex> guard(statsLock_);
        ++stats_.badFrames;
      }
      return Close(c, std::string("bad frame: ") + FrameErrorText(c.reader.error()) + " (" + c.reader.errorDetail() +
                          ")");
    }
    if (c.closed) return;
  }
}

void Server::Write(Connection& c) {
  while (!c.out.empty()) {
    ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
      return Close(c, std::string("send failed: ") + std::strerror(errno));
    }
    c.out.erase(0, size_t(n));
  }
  if (c.closeAfterFlush) Close(c, "closed after the answer (fault)");
}

void Server::Queue(Connection& c, std::string bytes, bool closeAfter, int delayMs) {
  auto now = SteadyClock::now();
  auto due = now + std::chrono::milliseconds(delayMs);
  // Answers of one connection keep their order, delayed or not.
  if (c.lastDue > due) due = c.lastDue;
  if (due <= now) {
    c.out += bytes;
    c.closeAfterFlush = c.closeAfterFlush || closeAfter;
    if (c.out.size() > kMaxOutput) return Close(c, "client does not read its answers");
    Write(c);
    return;
  }
  c.lastDue = due;
  Pending p{due, c.id, std::move(bytes), closeAfter};
  auto at = std::upper_bound(pending_.begin(), pending_.end(), p,
                             [](const Pending& a, const Pending& b) { return a.due < b.due; });
  pending_.insert(at, std::move(p));
}

void Server::RunDue() {
  auto now = SteadyClock::now();
  while (!pending_.empty() && pending_.front().due <= now) {
    Pending p = std::move(pending_.front());
    pending_.erase(pending_.begin());
    auto it = connections_.find(p.connection);
    if (it == connections_.end() || it->second->closed) continue;
    Connection& c = *it->second;
    c.out += p.bytes;
    c.closeAfterFlush = c.closeAfterFlush || p.closeAfter;
    if (c.out.size() > kMaxOutput) {
      Close(c, "client does not read its answers");
      continue;
    }
    Write(c);
  }
}

void Server::HandleFrame(Connection& c, const Frame& frame) {
  {
    std::lock_guard<std::mutex> guard(statsLock_);
    ++stats_.frames;
  }
  if (frame.poll) {
    // Keep-alive: the poll goes back with its number, so the client's count restarts.
    Queue(c, EncodePoll(frame.pollNumber), false, 0);
    return;
  }
  const FrameHeader& h = frame.header;
  if (h.messageKind != kMessageKindData) {
    log_.Line(Name(c) + " TR " + std::to_string(h.trCode) + ": message kind " + std::to_string(h.messageKind) +
              " ignored");
    return;
  }
  if (faults_.DropOn(h.trCode)) return Close(c, "TR " + std::to_string(h.trCode) + " drops the connection (fault)");
  if (faults_.Muted(h.trCode)) {
    log_.Line(Name(c) + " TR " + std::to_string(h.trCode) + " not answered (fault)");
    return;
  }
  FaultState state = faults_.Snapshot();
  HandleOptions options;
  options.refuseLogin = state.refuseLogin;
  options.refuseText = ToCodePage(state.refuseText);
  const PortKind port = c.kind == Kind::Simulation ? PortKind::Simulation : PortKind::Data;
  Answer answer;
  try {
    answer = transactions_.Handle(port, c.session, h.trCode, frame.body, options);
  } catch (const std::exception& e) {
    // A fault of the answer tables, never of the input: the request still gets an answer.
    log_.Line(Name(c) + " TR " + std::to_string(h.trCode) + ": internal error: " + e.what());
    answer = Answer();
    answer.result = kResultServerError;
    answer.message = "服务器内部错误";
  }
  if (h.trCode == 4703 && answer.result == 0) {
    // A strategy's run report: who ran which state, and how long its text was (no more).
    const std::string_view whole(frame.body);
    const std::string_view report = whole.size() > size_t(kAppHeaderSize) ? whole.substr(kAppHeaderSize) : std::string_view();
    const char state = report.size() > 38 ? report[38] : '?';
    log_.Line(Name(c) + " run report of " + (c.session.userId.empty() ? std::string("?") : c.session.userId) + ": " +
              (state == '1' ? "running" : "stopped") + ", " + std::to_string(report.size() > 47 ? report.size() - 47 : 0) +
              " bytes of items");
  }
  if (h.trCode == 4702 && answer.result == 0) {
    // A strategy's order settings: who sent them for which symbol, and the settings fields of
    // the text (price kinds, entry and exit settings, delay and modifications) as they came.
    const std::string_view whole(frame.body);
    const std::string_view upload = whole.size() > size_t(kAppHeaderSize) ? whole.substr(kAppHeaderSize) : std::string_view();
    const std::string_view text = upload.size() > 23 ? upload.substr(23) : std::string_view();
    auto field = [&text](size_t at, size_t n) {
      return at + n <= text.size() ? std::string(text.substr(at, n)) : std::string("?");
    };
    auto trimmed = [](std::string s) {
      while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
      return s;
    };
    std::string entry, exit;
    for (size_t i = 0; i < 6; ++i) {
      entry += (i ? " " : "") + field(174 + 6 * i, 6);
      exit += (i ? " " : "") + field(210 + 6 * i, 6);
    }
    log_.Line(Name(c) + " order settings of " + trimmed(std::string(upload.substr(0, std::min<size_t>(15, upload.size())))) +
              " for " + trimmed(field(64, 10)) + ", " + std::to_string(text.size()) + " bytes: kinds " + field(170, 2) +
              "/" + field(172, 2) + ", entry " + entry + ", exit " + exit + ", delay " + field(246, 4) + ", modify " +
              field(250, 6) + " " + field(256, 6));
  }

  FrameHeader out;
  out.flags = h.flags & ~kFlagCompressed;
  out.requester = h.requester;
  out.messageKind = kMessageKindData;
  std::memcpy(out.tag, h.tag, kTagSize);
  out.trCode = h.trCode;
  out.result = answer.result;
  std::string body;
  if (answer.appHeader) {
    AppHeader app;
    app.status = answer.status;
    app.second = ' ';
    app.message = answer.message;
    body = EncodeAppHeader(app) + answer.body;
  }
  std::string bytes = EncodeFrame(out, body);
  if (bytes.empty()) return Close(c, "answer of TR " + std::to_string(h.trCode) + " could not be compressed");
  if (bytes.size() - 4 > size_t(kMaxFrameLength)) {
    // Too long for any client: say so instead.
    log_.Line(Name(c) + " TR " + std::to_string(h.trCode) + ": answer of " + std::to_string(bytes.size()) +
              " bytes exceeds the frame limit");
    out.result = kResultBadRequest;
    AppHeader app;
    app.message = "应答数据过长";
    bytes = EncodeFrame(out, EncodeAppHeader(app));
  }
  log_.Line(Name(c) + " TR " + std::to_string(h.trCode) + " result " + std::to_string(out.result) + ", " +
            std::to_string(body.size()) + " bytes");
  {
    std::lock_guard<std::mutex> guard(statsLock_);
    ++stats_.answers;
  }
  bool closeAfter = false;
  if (faults_.TakeBadTrailer()) {
    PutBE32(bytes.data() + bytes.size() - 4, GetBE32(bytes.data() + bytes.size() - 4) + 1);
    log_.Line(Name(c) + " TR " + std::to_string(h.trCode) + ": wrong trailer sent (fault)");
  } else if (faults_.TakeTruncate()) {
    bytes.resize(bytes.size() / 2);
    closeAfter = true;
    log_.Line(Name(c) + " TR " + std::to_string(h.trCode) + ": truncated frame sent (fault)");
  }
  Queue(c, std::move(bytes), closeAfter, faults_.DelayFor(h.trCode));
}

int Server::Push(int tr, const std::string& body) {
  FrameHeader h;
  h.trCode = tr;
  AppHeader app;
  std::string frame = EncodeFrame(h, EncodeAppHeader(app) + body);
  int n = 0;
  for (auto& [id, c] : connections_) {
    if (c->closed || c->kind != Kind::Data || !c->session.loggedIn) continue;
    Queue(*c, frame, false, 0);
    ++n;
  }
  return n;
}

void Server::HandleControl(Connection& c, const std::string& line) {
  std::string reply;
  bool ok = true;
  std::string_view rest = line;
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  std::string_view cmd = rest.substr(0, rest.find(' '));
  std::string_view arg = cmd.size() < rest.size() ? rest.substr(cmd.size() + 1) : std::string_view();
  if (cmd.empty()) return;
  log_.Line(Name(c) + " command: " + std::string(cmd));
  if (cmd == "ping") {
    reply = "pong";
  } else if (cmd == "ports") {
    reply = "data=" + std::to_string(ports_.data) + " sim=" + std::to_string(ports_.sim) +
            " control=" + std::to_string(ports_.control);
    if (options_.extraPorts) reply += " " + options_.extraPorts();
  } else if (cmd == "stats") {
    ServerStats s = stats();
    int open = 0;
    for (auto& [id, other] : connections_)
      if (!other->closed && other->kind != Kind::Control) ++open;
    reply = "open=" + std::to_string(open) + " connections=" + std::to_string(s.connections) +
            " frames=" + std::to_string(s.frames) + " answers=" + std::to_string(s.answers) +
            " bad=" + std::to_string(s.badFrames);
    if (options_.extraStats) reply += " " + options_.extraStats();
  } else if (cmd == "stop") {
    reply = "stopping";
    stopping_ = true;
  } else if (cmd == "drop") {
    bool data = arg.empty() || arg == "all" || arg == "data", sim = arg.empty() || arg == "all" || arg == "sim";
    if (!data && !sim) {
      ok = false;
      reply = "drop wants data, sim or all";
    } else {
      int n = 0;
      for (auto& [id, other] : connections_) {
        if (other->closed || other->kind == Kind::Control) continue;
        if ((other->kind == Kind::Data && data) || (other->kind == Kind::Simulation && sim)) {
          Close(*other, "dropped (fault)");
          ++n;
        }
      }
      reply = "dropped " + std::to_string(n);
    }
  } else if (cmd == "notice") {
    size_t bar = arg.find('|');
    std::string title(arg.substr(0, bar)), text(bar == std::string_view::npos ? "" : arg.substr(bar + 1));
    reply = "sent to " + std::to_string(Push(101, Transactions::NoticeBody(ToCodePage(title), ToCodePage(text))));
  } else if (cmd == "kick") {
    reply = "sent to " + std::to_string(Push(102, Transactions::DuplicateLoginBody(true, ToCodePage(arg))));
  } else {
    ok = faults_.Command(rest, &reply);
    if (ok) log_.Line("fault: " + reply);
  }
  c.out += (ok ? "OK " : "ERR ") + reply + "\n";
  Write(c);
}

}  // namespace hostsim
