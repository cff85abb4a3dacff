#include "faults.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace hostsim {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

bool ParseInt(std::string_view s, int lo, int hi, int* out) {
  s = Trim(s);
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Splits off the first word.
std::string_view Word(std::string_view* rest) {
  *rest = Trim(*rest);
  size_t sp = rest->find_first_of(" \t");
  std::string_view w = rest->substr(0, sp);
  *rest = sp == std::string_view::npos ? std::string_view() : Trim(rest->substr(sp));
  return w;
}

constexpr int kMaxTr = 99999;
constexpr int kMaxDelay = 600000;

}  // namespace

// %XX escapes to bytes; false for a bad escape.
static bool Unescape(std::string_view in, std::string* out) {
  out->clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      *out += in[i];
      continue;
    }
    int v = 0;
    if (i + 2 >= in.size()) return false;
    auto [end, ec] = std::from_chars(in.data() + i + 1, in.data() + i + 3, v, 16);
    if (ec != std::errc() || end != in.data() + i + 3) return false;
    *out += char(v);
    i += 2;
  }
  return true;
}

bool Faults::UpdateCommand(std::string_view cmd, std::string_view rest, std::string* reply) {
  // The lock is held by Command.
  UpdateFaults& u = state_.update;
  UpdateFileFaults& f = u.file;
  int n = 0;
  auto done = [&](std::string text) {
    *reply = std::move(text);
    return true;
  };
  auto flag = [&](bool* b) {
    *b = true;
    return done(std::string(cmd));
  };
  if (cmd == "upd-open-name" || cmd == "upd-close-name") {
    std::string name;
    if (rest.empty() || !Unescape(rest, &name) || name.size() > 100)
      return *reply = std::string(cmd) + " wants a name of 1..100 bytes (%XX escapes)", false;
    (cmd == "upd-open-name" ? f.openName : f.closeName) = name;
    return done(std::string(cmd) + " set");
  }
  if (cmd == "upd-zip-entry") {
    std::string name;
    if (rest.empty() || !Unescape(rest, &name) || name.size() > 200)
      return *reply = "upd-zip-entry wants an entry name (%XX escapes)", false;
    f.zipEntry = name;
    return done("upd-zip-entry set");
  }
  if (cmd == "upd-zip-link") {
    std::string_view link = Word(&rest);
    std::string name, target;
    if (link.empty() || rest.empty() || !Unescape(link, &name) || !Unescape(rest, &target))
      return *reply = "upd-zip-link wants a link name and its target", false;
    f.zipLink = name;
    f.zipLinkTarget = target;
    return done("upd-zip-link set");
  }
  if (cmd == "upd-zero-blocks") return flag(&f.zeroBlocks);
  if (cmd == "upd-huge") return flag(&f.huge);
  if (cmd == "upd-dup-block") return flag(&f.dupBlock);
  if (cmd == "upd-early-close") return flag(&f.earlyClose);
  if (cmd == "upd-extra-byte") return flag(&f.extraByte);
  if (cmd == "upd-bad-digest") return flag(&f.badDigest);
  if (cmd == "upd-no-digest") return flag(&f.noDigest);
  if (cmd == "upd-zero-files") return flag(&u.zeroFiles);
  if (cmd == "upd-huge-list") return flag(&u.hugeList);
  if (cmd == "upd-short-finish") return flag(&u.shortFinish);
  if (cmd == "upd-bad-check") return flag(&state_.badCheck);
  if (cmd == "upd-truncate") {
    if (!ParseInt(rest, 0, 1000000, &n)) return *reply = "upd-truncate wants a block count", false;
    f.truncateAfter = n;
    return done("upd-truncate after " + std::to_string(n) + " blocks");
  }
  if (cmd == "upd-done-error") {
    u.doneError = true;
    u.doneText = rest.empty() ? std::string("update refused") : std::string(rest);
    return done("upd-done-error set");
  }
  if (cmd == "upd-header-size") {
    std::string_view size = Word(&rest);
    int kind = 0;
    if (!ParseInt(size, 0, 1000000, &n) || (!rest.empty() && !ParseInt(rest, 1, 99999, &kind)))
      return *reply = "upd-header-size wants a size and an optional kind", false;
    state_.headerSize = n;
    state_.headerSizeKind = kind;
    return done("upd-header-size " + std::to_string(n));
  }
  if (cmd == "upd-window") {
    long long w = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), w);
    if (ec != std::errc() || end != rest.data() + rest.size() || w < 0 || w > 0xffffffffLL)
      return *reply = "upd-window wants a 32-bit window value", false;
    state_.replyWindow = unsigned(w);
    return done("upd-window " + std::to_string(w));
  }
  if (cmd == "signin-refuse") {
    state_.refuseSignin = true;
    state_.signinText = std::string(rest);
    return done("refusing sign-ins");
  }
  if (cmd == "signin-accept") {
    state_.refuseSignin = false;
    state_.signinText.clear();
    return done("accepting sign-ins");
  }
  *reply = "unknown fault command '" + std::string(cmd) + "'";
  return false;
}

bool Faults::Command(std::string_view line, std::string* reply) {
  std::string_view rest = line;
  std::string_view cmd = Word(&rest);
  if (cmd == "fault") cmd = Word(&rest);
  std::lock_guard<std::mutex> guard(lock_);
  int n = 0, tr = 0;
  if (cmd == "delay") {
    std::string_view ms = Word(&rest);
    if (!ParseInt(ms, 0, kMaxDelay, &n)) return *reply = "delay wants milliseconds 0.." + std::to_string(kMaxDelay), false;
    tr = 0;
    if (!rest.empty() && !ParseInt(rest, 1, kMaxTr, &tr)) return *reply = "delay: bad TR code", false;
    state_.delayMs = n;
    state_.delayTr = tr;
    *reply = n ? "delay " + std::to_string(n) + " ms" + (tr ? " for TR " + std::to_string(tr) : "") : "no delay";
    return true;
  }
  if (cmd == "mute" || cmd == "unmute" || cmd == "drop-on" || cmd == "undrop") {
    if (!ParseInt(rest, 1, kMaxTr, &tr)) return *reply = std::string(cmd) + " wants a TR code", false;
    std::set<int>& set = (cmd == "mute" || cmd == "unmute") ? state_.muted : state_.dropOn;
    if (cmd == "mute" || cmd == "drop-on") set.insert(tr);
    else set.erase(tr);
    *reply = std::string(cmd) + " " + std::to_string(tr);
    return true;
  }
  if (cmd == "bad-trailer" || cmd == "truncate") {
    n = 1;
    if (!rest.empty() && !ParseInt(rest, 0, 1000000, &n)) return *reply = std::string(cmd) + " wants a count", false;
    (cmd == "bad-trailer" ? state_.badTrailer : state_.truncate) = n;
    *reply = std::string(cmd) + " " + std::to_string(n);
    return true;
  }
  if (cmd == "refuse-login") {
    state_.refuseLogin = true;
    state_.refuseText = std::string(rest);
    *reply = "refusing log-ins";
    return true;
  }
  if (cmd == "accept-login") {
    state_.refuseLogin = false;
    state_.refuseText.clear();
    *reply = "accepting log-ins";
    return true;
  }
  if (cmd.rfind("upd-", 0) == 0 || cmd.rfind("signin-", 0) == 0) return UpdateCommand(cmd, rest, reply);
  if (cmd == "clear") {
    state_ = FaultState();
    *reply = "faults cleared";
    return true;
  }
  *reply = "unknown fault command '" + std::string(cmd) + "'";
  return false;
}

void Faults::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  state_ = FaultState();
}

void Faults::LoadSettings(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FaultError(path + ":0: cannot be read");
  std::string line;
  int lineNo = 0;
  bool inFaults = false, inUpdate = false;
  auto fail = [&](const std::string& why) { throw FaultError(path + ":" + std::to_string(lineNo) + ": " + why); };
  while (std::getline(in, line)) {
    ++lineNo;
    std::string_view l = Trim(line);
    if (l.empty() || l[0] == ';' || l[0] == '#') continue;
    if (l[0] == '[') {
      inFaults = l == "[faults]";
      inUpdate = l == "[update]";
      continue;
    }
    if (!inFaults && !inUpdate) continue;
    size_t eq = l.find('=');
    if (eq == std::string_view::npos) fail("expected key=value");
    std::string key(Trim(l.substr(0, eq)));
    std::string_view value = Trim(l.substr(eq + 1));
    if (inUpdate) {
      // Flags take 1 (or 0 for nothing); the others their argument.
      static const std::set<std::string> flags = {"upd-zero-blocks", "upd-huge", "upd-dup-block", "upd-early-close",
                                                  "upd-extra-byte", "upd-bad-digest", "upd-no-digest",
                                                  "upd-zero-files", "upd-huge-list", "upd-short-finish",
                                                  "upd-bad-check", "signin-accept"};
      std::string command = key;
      if (flags.count(key)) {
        if (value == "0") continue;
        if (value != "1") fail(key + " must be 0 or 1");
      } else {
        command += " " + std::string(value);
      }
      std::string reply;
      if (key.rfind("upd-", 0) != 0 && key.rfind("signin-", 0) != 0) fail("unknown key '" + key + "'");
      if (!Command(command, &reply)) fail(reply);
      continue;
    }
    std::vector<std::string> commands;
    auto list = [&](const char* cmd) {
      std::string_view v = value;
      while (!v.empty()) {
        size_t comma = v.find(',');
        std::string_view item = Trim(v.substr(0, comma));
        v = comma == std::string_view::npos ? std::string_view() : v.substr(comma + 1);
        if (!item.empty()) commands.push_back(std::string(cmd) + " " + std::string(item));
      }
    };
    if (key == "delay_ms") {
      int tr = Snapshot().delayTr;
      commands.push_back("delay " + std::string(value) + (tr ? " " + std::to_string(tr) : ""));
    } else if (key == "delay_tr") {
      int tr = 0;
      if (!ParseInt(value, 0, kMaxTr, &tr)) fail("delay_tr wants a TR code");
      std::lock_guard<std::mutex> guard(lock_);
      state_.delayTr = tr;
    } else if (key == "mute") {
      list("mute");
    } else if (key == "drop_on") {
      list("drop-on");
    } else if (key == "bad_trailer" || key == "truncate") {
      commands.push_back((key == "truncate" ? "truncate " : "bad-trailer ") + std::string(value));
    } else if (key == "refuse_login") {
      if (value == "1") {
        std::string text = Snapshot().refuseText;
        commands.push_back("refuse-login " + text);
      } else if (value != "0") {
        fail("refuse_login must be 0 or 1");
      }
    } else if (key == "refuse_text") {
      std::lock_guard<std::mutex> guard(lock_);
      state_.refuseText = std::string(value);
    } else {
      fail("unknown key '" + key + "'");
    }
    for (const std::string& c : commands) {
      std::string reply;
      if (!Command(c, &reply)) fail(reply);
    }
  }
}

FaultState Faults::Snapshot() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_;
}

int Faults::DelayFor(int tr) const {
  std::lock_guard<std::mutex> guard(lock_);
  return (state_.delayTr == 0 || state_.delayTr == tr) ? state_.delayMs : 0;
}

bool Faults::Muted(int tr) const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_.muted.count(tr) != 0;
}

bool Faults::DropOn(int tr) const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_.dropOn.count(tr) != 0;
}

bool Faults::TakeBadTrailer() {
  std::lock_guard<std::mutex> guard(lock_);
  if (state_.badTrailer <= 0) return false;
  --state_.badTrailer;
  return true;
}

bool Faults::TakeTruncate() {
  std::lock_guard<std::mutex> guard(lock_);
  if (state_.truncate <= 0) return false;
  --state_.truncate;
  return true;
}

UpdateFaults Faults::TakeUpdateFaults() {
  std::lock_guard<std::mutex> guard(lock_);
  UpdateFaults u = state_.update;
  state_.update = UpdateFaults();
  return u;
}

int Faults::TakeHeaderSize(int kind) {
  std::lock_guard<std::mutex> guard(lock_);
  if (state_.headerSize < 0 || (state_.headerSizeKind && state_.headerSizeKind != kind)) return -1;
  int n = state_.headerSize;
  state_.headerSize = -1;
  return n;
}

bool Faults::TakeBadCheck() {
  std::lock_guard<std::mutex> guard(lock_);
  bool b = state_.badCheck;
  state_.badCheck = false;
  return b;
}

unsigned Faults::ReplyWindow() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_.replyWindow;
}

bool Faults::SigninRefused(std::string* text) const {
  std::lock_guard<std::mutex> guard(lock_);
  if (text) *text = state_.signinText;
  return state_.refuseSignin;
}

}  // namespace hostsim
