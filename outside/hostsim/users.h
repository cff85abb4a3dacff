// Demo users of the maker's servers, read from a settings file (INI form, UTF-8):
//
//   [demo01]                    ; section = log-in ID (at most 15 characters)
//   broker=9999                 ; broker code (at most 10 characters); empty = any
//   name=演示用户                ; display name
//   password=$6$salt$hash        ; crypt(3) hash (SHA-512: openssl passwd -6); never plain text
//   registered=1                ; answers the registration check (TR 4001) with success
//   enabled=1                   ; 0 refuses the log-in
//   accounts=8001001:账户一,8001002:账户二
//   level=UYYN                  ; sign-in answer: level letter, market data, trade, order log
//   products=SITE:PRODUCT:AUTH[:Y],...   ; product entries of the sign-in answer
//
// The log-in transaction of the data server carries no password (broker and log-in ID
// only); the hash serves the sign-in side, which checks it with VerifyPassword.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

class UsersError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Account {
  std::string number;  // at most 15 characters
  std::string name;    // UTF-8
};

struct Product {
  std::string site;     // at most 10 characters
  std::string product;  // at most 10
  std::string auth;     // at most 16
  bool simulation = false;
};

struct User {
  std::string id;
  std::string broker;
  std::string name;          // UTF-8
  std::string passwordHash;  // crypt(3) form
  bool registered = false;
  bool enabled = true;
  std::vector<Account> accounts;
  std::string level = "UYYN";
  std::vector<Product> products;
};

class UserStore {
 public:
  // Reads the file; throws UsersError naming the file and line of a bad entry.
  static UserStore Load(const std::string& path);
  static UserStore Parse(std::string_view text, const std::string& source);

  const User* Find(std::string_view id) const;  // exact, case-sensitive
  size_t size() const { return users_.size(); }

 private:
  std::map<std::string, User, std::less<>> users_;
};

// True when password matches the stored crypt(3) hash. An empty or malformed hash never
// matches. The comparison takes the same time wherever the strings differ.
bool VerifyPassword(const User& user, std::string_view password);

}  // namespace hostsim
