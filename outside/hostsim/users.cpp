#include "users.h"

#include <crypt.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace hostsim {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

[[noreturn]] void Fail(const std::string& source, int line, const std::string& reason) {
  throw UsersError(source + ":" + std::to_string(line) + ": " + reason);
}

bool ParseFlag(std::string_view v, bool* out) {
  if (v == "1" || v == "yes" || v == "true") return *out = true, true;
  if (v == "0" || v == "no" || v == "false") return *out = false, true;
  return false;
}

}  // namespace

UserStore UserStore::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsersError(path + ":0: cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

UserStore UserStore::Parse(std::string_view text, const std::string& source) {
  UserStore store;
  User* current = nullptr;
  int lineNo = 0;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view line = Trim(text.substr(0, eol));
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    ++lineNo;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line.back() != ']') Fail(source, lineNo, "section without ']'");
      std::string id(Trim(line.substr(1, line.size() - 2)));
      if (id.empty() || id.size() > 15) Fail(source, lineNo, "log-in ID must have 1 to 15 characters");
      if (store.users_.count(id)) Fail(source, lineNo, "user '" + id + "' given twice");
      current = &store.users_[id];
      current->id = id;
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) Fail(source, lineNo, "expected key=value");
    if (!current) Fail(source, lineNo, "key outside a user section");
    std::string_view key = Trim(line.substr(0, eq));
    std::string_view value = Trim(line.substr(eq + 1));
    if (key == "broker") {
      if (value.size() > 10) Fail(source, lineNo, "broker code longer than 10 characters");
      current->broker = value;
    } else if (key == "name") {
      current->name = value;
    } else if (key == "password") {
      // Only hashes: a value that is not in crypt(3) form is refused, so no plain password
      // can sit in the file by mistake.
      if (value.size() < 4 || value[0] != '$') Fail(source, lineNo, "password must be a crypt(3) hash");
      current->passwordHash = value;
    } else if (key == "registered") {
      if (!ParseFlag(value, &current->registered)) Fail(source, lineNo, "registered must be 0 or 1");
    } else if (key == "enabled") {
      if (!ParseFlag(value, &current->enabled)) Fail(source, lineNo, "enabled must be 0 or 1");
    } else if (key == "accounts") {
      current->accounts.clear();
      while (!value.empty()) {
        size_t comma = value.find(',');
        std::string_view item = Trim(value.substr(0, comma));
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        if (item.empty()) continue;
        size_t colon = item.find(':');
        Account account;
        account.number = Trim(item.substr(0, colon));
        if (colon != std::string_view::npos) account.name = Trim(item.substr(colon + 1));
        if (account.number.empty() || account.number.size() > 15)
          Fail(source, lineNo, "account number must have 1 to 15 characters");
        current->accounts.push_back(std::move(account));
      }
    } else if (key == "level") {
      // User level letter, then market-data, trade and order-log flags (Y/N).
      bool ok = value.size() == 4 && value[0] >= 'A' && value[0] <= 'Z';
      for (size_t i = 1; ok && i < 4; ++i) ok = value[i] == 'Y' || value[i] == 'N';
      if (!ok) Fail(source, lineNo, "level must be a capital letter and three Y/N flags, e.g. UYYN");
      current->level = value;
    } else if (key == "products") {
      current->products.clear();
      while (!value.empty()) {
        size_t comma = value.find(',');
        std::string_view item = Trim(value.substr(0, comma));
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        if (item.empty()) continue;
        std::vector<std::string_view> parts;
        while (true) {
          size_t colon = item.find(':');
          parts.push_back(Trim(item.substr(0, colon)));
          if (colon == std::string_view::npos) break;
          item = item.substr(colon + 1);
        }
        if (parts.size() < 3 || parts.size() > 4 || parts[0].empty() || parts[0].size() > 10 ||
            parts[1].empty() || parts[1].size() > 10 || parts[2].size() > 16 ||
            (parts.size() == 4 && parts[3] != "Y" && parts[3] != "N"))
          Fail(source, lineNo, "products wants SITE:PRODUCT:AUTH[:Y|N] entries (10, 10 and 16 characters at most)");
        current->products.push_back(
            Product{std::string(parts[0]), std::string(parts[1]), std::string(parts[2]), parts.size() == 4 && parts[3] == "Y"});
      }
    } else {
      Fail(source, lineNo, "unknown key '" + std::string(key) + "'");
    }
  }
  return store;
}

const User* UserStore::Find(std::string_view id) const {
  auto it = users_.find(id);
  return it == users_.end() ? nullptr : &it->second;
}

bool VerifyPassword(const User& user, std::string_view password) {
  if (user.passwordHash.empty()) return false;
  auto data = std::make_unique<crypt_data>();
  std::memset(data.get(), 0, sizeof(crypt_data));
  std::string plain(password);
  const char* hashed = crypt_r(plain.c_str(), user.passwordHash.c_str(), data.get());
  // Scrub the copy of the password before it goes back to the allocator.
  volatile char* p = plain.data();
  for (size_t i = 0; i < plain.size(); ++i) p[i] = 0;
  if (!hashed || hashed[0] == '*') return false;
  const std::string& want = user.passwordHash;
  size_t n = std::strlen(hashed);
  unsigned diff = unsigned(n != want.size());
  for (size_t i = 0; i < want.size(); ++i) diff |= unsigned(char(i < n ? hashed[i] : 0) ^ want[i]);
  std::memset(data.get(), 0, sizeof(crypt_data));
  return diff == 0;
}

}  // namespace hostsim
