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
  bool inFaults = false;
  auto fail = [&](const std::string& why) { throw FaultError(path + ":" + std::to_string(lineNo) + ": " + why); };
  while (std::getline(in, line)) {
    ++lineNo;
    std::string_view l = Trim(line);
    if (l.empty() || l[0] == ';' || l[0] == '#') continue;
    if (l[0] == '[') {
      inFaults = l == "[faults]";
      continue;
    }
    if (!inFaults) continue;
    size_t eq = l.find('=');
    if (eq == std::string_view::npos) fail("expected key=value");
    std::string key(Trim(l.substr(0, eq)));
    std::string_view value = Trim(l.substr(eq + 1));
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

}  // namespace hostsim
