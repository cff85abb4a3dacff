/*
 * Turns the settings text into maps of brokers and users, stopping at the first bad line with an
 * AccountsError, and keeps each raw line beside them. Load only reads the file and hands its text
 * to Parse. SetSecret and SetPasswordState change the map first and then, when a persist path is
 * set, let Persist patch the kept lines and write the whole text out again, so comments and layout
 * survive. VerifySecret and HashSecret do the crypt(3) work and wipe their copies of the clear
 * text.
 */
#include "cx_accounts.h"

#include <crypt.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "cx_text.h"
#include "platform/atomicfile.h"

namespace ctpsim {

namespace {

[[noreturn]] void Fail(const std::string& source, int line, const std::string& reason) {
  throw AccountsError(source + ":" + std::to_string(line) + ": " + reason);
}

// The pieces are trimmed views into s, so s must outlive them. Empty pieces are kept: "1::name"
// gives three, the second empty, and an empty input gives one empty piece.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  for (;;) {
    size_t at = s.find(sep);
    out.push_back(Trim(s.substr(0, at)));
    if (at == std::string_view::npos) break;
    s.remove_prefix(at + 1);
  }
  return out;
}

// Checks the form only: "$6$x" passes here, and whether crypt can use the hash shows in
// VerifySecret.
bool IsHash(std::string_view v) { return v.size() >= 4 && v[0] == '$'; }

bool ParseFlag(std::string_view v, bool* out) {
  if (v == "1" || v == "yes" || v == "true") return *out = true, true;
  if (v == "0" || v == "no" || v == "false") return *out = false, true;
  return false;
}

// field is the size of a char array with its closing NUL, so 11 admits 1 to 10 bytes.
bool FitsField(std::string_view v, size_t field) { return !v.empty() && v.size() < field; }

void Scrub(std::string& s) {
  // Writing through a volatile pointer keeps the compiler from dropping stores to a string that is
  // about to die.
  volatile char* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
}

}  // namespace

std::string AccountBook::Key(std::string_view broker, std::string_view user) {
  return std::string(broker) + "/" + std::string(user);
}

AccountBook AccountBook::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AccountsError(path + ":0: cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

AccountBook AccountBook::Parse(std::string_view text, const std::string& source) {
  AccountBook book;
  // At most one of broker and user is set, and it names the open section. The pointers go into map
  // nodes, which stay put while further entries are inserted.
  BrokerConfig* broker = nullptr;
  UserConfig* user = nullptr;
  int lineNo = 0;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view raw = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    // Kept before any check or trimming, comments and blank lines too, because Persist rebuilds
    // the file from these lines.
    book.lines_.emplace_back(raw);
    ++lineNo;
    std::string_view line = Trim(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line.back() != ']') Fail(source, lineNo, "section without ']'");
      std::vector<std::string_view> words;
      std::string_view inner = Trim(line.substr(1, line.size() - 2));
      // Two spaces in a row produce an empty piece, which is dropped, so the spacing inside the
      // brackets is free.
      for (std::string_view w : Split(inner, ' '))
        if (!w.empty()) words.push_back(w);
      broker = nullptr;
      user = nullptr;
      if (words.size() == 2 && words[0] == "broker") {
        if (!FitsField(words[1], 11)) Fail(source, lineNo, "broker id must have 1 to 10 characters");
        std::string id(words[1]);
        if (book.brokers_.count(id)) Fail(source, lineNo, "broker " + id + " given twice");
        broker = &book.brokers_[id];
        broker->id = id;
      } else if (words.size() == 3 && words[0] == "user") {
        if (!FitsField(words[1], 11)) Fail(source, lineNo, "broker id must have 1 to 10 characters");
        if (!FitsField(words[2], 16)) Fail(source, lineNo, "user id must have 1 to 15 characters");
        std::string key = Key(words[1], words[2]);
        if (book.users_.count(key)) Fail(source, lineNo, "user " + key + " given twice");
        user = &book.users_[key];
        user->broker = words[1];
        user->user = words[2];
        // An investor id holds at most 12 characters while a user id may have 15. A longer user id
        // therefore gives no default, and the check at the end demands an investor key.
        user->investor = words[2].size() < 13 ? std::string(words[2]) : std::string();
      } else {
        Fail(source, lineNo, "section must be [broker ID] or [user BROKER USER]");
      }
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) Fail(source, lineNo, "expected key=value");
    std::string_view key = Trim(line.substr(0, eq));
    std::string_view value = Trim(line.substr(eq + 1));
    if (broker) {
      if (key == "name") {
        broker->name = value;
      } else if (key == "bank") {
        std::vector<std::string_view> f = Split(value, ':');
        // The branch may be empty, the id may not. A ':' inside the name makes a fourth piece and
        // is refused.
        if (f.size() != 3 || !FitsField(f[0], 4) || f[1].size() >= 5)
          Fail(source, lineNo, "bank must be id:branch:name (id up to 3, branch up to 4 characters)");
        broker->banks.push_back({std::string(f[0]), std::string(f[1]), std::string(f[2])});
      } else {
        Fail(source, lineNo, "unknown key '" + std::string(key) + "'");
      }
      continue;
    }
    if (!user) Fail(source, lineNo, "key outside a section");
    if (key == "password" || key == "fund_password" || key == "auth_code") {
      if (!IsHash(value)) Fail(source, lineNo, std::string(key) + " must be a crypt(3) hash");
      (key == "password" ? user->passwordHash : key == "fund_password" ? user->fundPasswordHash : user->authCodeHash) =
          value;
    } else if (key == "investor") {
      if (!FitsField(value, 13)) Fail(source, lineNo, "investor id must have 1 to 12 characters");
      user->investor = value;
    } else if (key == "name") {
      user->name = value;
    } else if (key == "product") {
      if (value.size() >= 11) Fail(source, lineNo, "product must have at most 10 characters");
      user->product = value;
    } else if (key == "balance") {
      if (!ParseDouble(value, &user->balance) || user->balance < 0 || user->balance > 1e13)
        Fail(source, lineNo, "balance must be a number from 0 to 1e13");
    } else if (key == "password_state") {
      if (value == "ok") user->passwordState = 0;
      else if (value == "weak") user->passwordState = 131;
      else if (value == "expired") user->passwordState = 141;
      else Fail(source, lineNo, "password_state must be ok, weak or expired");
    } else if (key == "enabled") {
      if (!ParseFlag(value, &user->enabled)) Fail(source, lineNo, "enabled must be 0 or 1");
    } else if (key == "bank") {
      std::vector<std::string_view> f = Split(value, ':');
      BankLink b;
      // Four pieces mean no bank password, five mean a hash follows; splitting on ':' is sound
      // because crypt hashes do not contain it.
      if ((f.size() != 4 && f.size() != 5) || !FitsField(f[0], 4) || f[1].size() >= 5 || !FitsField(f[2], 41) ||
          !ParseDouble(f[3], &b.balance) || b.balance < 0)
        Fail(source, lineNo, "bank must be id:branch:account:balance[:password hash]");
      if (f.size() == 5) {
        if (!IsHash(f[4])) Fail(source, lineNo, "a bank password must be a crypt(3) hash");
        b.passwordHash = f[4];
      }
      b.bankId = f[0];
      b.branch = f[1];
      b.account = f[2];
      user->banks.push_back(std::move(b));
    } else if (key == "position") {
      std::vector<std::string_view> f = Split(value, ':');
      InitialPosition p;
      long long volume = 0;
      if (f.size() != 4 || !FitsField(f[0], 31) || (f[1] != "long" && f[1] != "short") ||
          !ParseInt(f[2], 1, 100000, &volume) || !ParseDouble(f[3], &p.price) || p.price <= 0)
        Fail(source, lineNo, "position must be instrument:long|short:volume:price");
      p.instrument = f[0];
      // "cu2701:long:2:77900" becomes direction '2', volume 2 and price 77900.
      p.direction = f[1] == "long" ? '2' : '3';
      p.volume = int(volume);
      user->positions.push_back(std::move(p));
    } else {
      Fail(source, lineNo, "unknown key '" + std::string(key) + "'");
    }
  }
  // These two checks wait for the end of the text because the keys of a section may come in any
  // order.
  for (auto& [key, u] : book.users_) {
    if (u.passwordHash.empty()) Fail(source, 0, "user " + key + " has no password");
    if (u.investor.empty()) Fail(source, 0, "user " + key + " needs an investor id of at most 12 characters");
  }
  return book;
}

const BrokerConfig* AccountBook::Broker(std::string_view id) const {
  auto it = brokers_.find(std::string(id));
  return it == brokers_.end() ? nullptr : &it->second;
}

const UserConfig* AccountBook::User(std::string_view broker, std::string_view user) const {
  auto it = users_.find(Key(broker, user));
  return it == users_.end() ? nullptr : &it->second;
}

bool AccountBook::SetSecret(std::string_view broker, std::string_view user, std::string_view key,
                            std::string_view plain) {
  auto it = users_.find(Key(broker, user));
  if (it == users_.end()) return false;
  // Hashed before anything is changed, so a failure here leaves the old secret in force.
  std::string hash = HashSecret(plain);
  if (hash.empty()) return false;
  (key == "password" ? it->second.passwordHash : it->second.fundPasswordHash) = hash;
  if (persistPath_.empty()) return true;
  // The section name is put together with single spaces; Persist compares without spaces, so the
  // file may be laid out differently.
  return Persist("user " + std::string(broker) + " " + std::string(user), key, hash);
}

void AccountBook::SetPasswordState(std::string_view broker, std::string_view user, int state) {
  auto it = users_.find(Key(broker, user));
  if (it == users_.end()) return;
  it->second.passwordState = state;
  // Any state other than 131 and 141 is written as "ok".
  if (!persistPath_.empty())
    Persist("user " + std::string(broker) + " " + std::string(user), "password_state",
            state == 131 ? "weak" : state == 141 ? "expired" : "ok");
}

// Works on lines_ alone and does not read the file again, so edits made to it on disk since
// loading are overwritten. False when the section is not among the lines or the write fails.
bool AccountBook::Persist(const std::string& section, std::string_view key, const std::string& value) {
  // Find the section, then its key (or the end of the section to add one).
  auto normalise = [](std::string_view s) {
    std::string out;
    for (char c : s)
      if (c != ' ' && c != '\t') out.push_back(c);
    return out;
  };
  // Without blanks, "[ user  9999 demo01 ]" and "[user 9999 demo01]" both become
  // "[user9999demo01]".
  const std::string wanted = normalise("[" + section + "]");
  size_t start = lines_.size();
  for (size_t i = 0; i < lines_.size(); ++i)
    if (normalise(Trim(lines_[i])) == wanted) {
      start = i;
      break;
    }
  if (start == lines_.size()) return false;
  size_t insertAt = start + 1;
  bool replaced = false;
  for (size_t i = start + 1; i < lines_.size(); ++i) {
    std::string_view l = Trim(lines_[i]);
    if (!l.empty() && l[0] == '[') break;
    // Points just behind the last line with content, so a new key lands before the blank lines and
    // comments that lead to the next section. With the header at index 3, a key at 4, a blank at 5
    // and the next header at 6, it goes in at 5.
    if (!l.empty() && l[0] != ';' && l[0] != '#') insertAt = i + 1;
    size_t eq = l.find('=');
    // A commented-out key does not match, since its name still begins with the ';' or '#'.
    if (eq != std::string_view::npos && Trim(l.substr(0, eq)) == key) {
      lines_[i] = std::string(key) + "=" + value;
      replaced = true;
      break;
    }
  }
  if (!replaced) lines_.insert(lines_.begin() + long(insertAt), std::string(key) + "=" + value);
  std::string text;
  for (size_t i = 0; i < lines_.size(); ++i) {
    text += lines_[i];
    if (i + 1 < lines_.size()) text += '\n';
  }
  return platform::WriteFileAtomically(persistPath_, text);
}

bool VerifySecret(const std::string& hash, std::string_view plain) {
  if (hash.empty() || hash[0] != '$') return false;
  // crypt_data is large, so it lives on the heap, and crypt_r wants it zeroed before its first
  // use.
  auto data = std::make_unique<crypt_data>();
  std::memset(data.get(), 0, sizeof(crypt_data));
  // crypt_r needs a NUL-terminated string, which a view does not promise.
  std::string copy(plain);
  // The stored hash doubles as the setting: its prefix and salt make crypt_r repeat the same
  // computation.
  const char* hashed = crypt_r(copy.c_str(), hash.c_str(), data.get());
  Scrub(copy);
  bool match = false;
  // crypt reports some failures with a string that starts with '*' instead of a null pointer.
  if (hashed && hashed[0] != '*') {
    size_t n = std::strlen(hashed);
    unsigned diff = unsigned(n != hash.size());
    // Goes through the whole hash without an early exit, so the time taken does not tell how many
    // leading characters agree. A difference in length is already in diff, and the 0 stands in
    // where hashed is shorter.
    for (size_t i = 0; i < hash.size(); ++i) diff |= unsigned(char(i < n ? hashed[i] : 0) ^ hash[i]);
    match = diff == 0;
  }
  // hashed points into this block, so it is wiped only after the comparison.
  std::memset(data.get(), 0, sizeof(crypt_data));
  return match;
}

std::string HashSecret(std::string_view plain) {
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  // With no random bytes given, the library draws them from the system, and count 0 takes the
  // default cost.
  if (!crypt_gensalt_rn("$6$", 0, nullptr, 0, salt, sizeof salt)) return {};
  auto data = std::make_unique<crypt_data>();
  std::memset(data.get(), 0, sizeof(crypt_data));
  std::string copy(plain);
  const char* hashed = crypt_r(copy.c_str(), salt, data.get());
  Scrub(copy);
  // Copied out before the wipe, because hashed points into data.
  std::string out = hashed && hashed[0] == '$' ? hashed : "";
  std::memset(data.get(), 0, sizeof(crypt_data));
  return out;
}

}  // namespace ctpsim
