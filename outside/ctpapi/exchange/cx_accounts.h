// Demo brokers and accounts of the simulated exchange, from a settings file (INI form,
// UTF-8). Secrets are kept only as crypt(3) hashes ("openssl passwd -6"); a value that is
// not a hash is refused, so no clear password can sit in the file.
//
//   [broker 9999]
//   name=演示期货
//   bank=1:0000:中国工商银行            ; contract bank: id:branch:name (repeatable)
//
//   [user 9999 demo01]                  ; broker and user id
//   password=$6$...                     ; log-in password
//   fund_password=$6$...                ; trading-account password (transfers)
//   auth_code=$6$...                    ; authentication code; absent: no authentication
//   product=                            ; client product the code is for (empty: any)
//   investor=demo01                     ; investor id (default: the user id)
//   name=演示投资者一
//   balance=1000000                     ; funds at the start
//   password_state=ok                   ; ok, weak (log-in answers 131) or expired (141)
//   enabled=1
//   bank=1:0000:6222020000000001:200000[:$6$...]  ; id:branch:account:balance[:password]
//   position=cu2701:long:2:77900        ; a position carried from the previous day
//
// With a persist path, password changes are written back into the file (replaced
// atomically).
#pragma once

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ctpsim {

class AccountsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ContractBank {
  std::string id, branch, name;  // name UTF-8
};

struct BrokerConfig {
  std::string id;
  std::string name;
  std::vector<ContractBank> banks;
};

struct BankLink {
  std::string bankId, branch, account;
  double balance = 0;
  std::string passwordHash;  // empty: the bank password is not checked
};

struct InitialPosition {
  std::string instrument;
  char direction = '2';  // '2' long, '3' short
  int volume = 0;
  double price = 0;
};

struct UserConfig {
  std::string broker, user, investor;
  std::string name;  // UTF-8
  std::string passwordHash, fundPasswordHash, authCodeHash;
  std::string product;
  double balance = 0;
  int passwordState = 0;  // 0, 131 or 141
  bool enabled = true;
  std::vector<BankLink> banks;
  std::vector<InitialPosition> positions;
};

class AccountBook {
 public:
  static AccountBook Load(const std::string& path);
  static AccountBook Parse(std::string_view text, const std::string& source);

  const BrokerConfig* Broker(std::string_view id) const;
  const UserConfig* User(std::string_view broker, std::string_view user) const;
  const std::map<std::string, UserConfig>& users() const { return users_; }

  // Replaces the password ("password" or "fund_password") of a user with a new hash, and
  // writes the file back when a persist path is set. False when the user is unknown or
  // the file could not be written (the change then stays in memory).
  bool SetSecret(std::string_view broker, std::string_view user, std::string_view key, std::string_view plain);
  void SetPasswordState(std::string_view broker, std::string_view user, int state);
  void SetPersistPath(const std::string& path) { persistPath_ = path; }

  static std::string Key(std::string_view broker, std::string_view user);

 private:
  bool Persist(const std::string& section, std::string_view key, const std::string& value);
  std::map<std::string, BrokerConfig> brokers_;
  std::map<std::string, UserConfig> users_;  // by Key()
  std::vector<std::string> lines_;           // the file as read, for writing back
  std::string persistPath_;
};

// True when plain matches the crypt(3) hash; an empty or malformed hash never matches.
bool VerifySecret(const std::string& hash, std::string_view plain);
// A SHA-512 crypt(3) hash of plain with a fresh salt; empty on failure.
std::string HashSecret(std::string_view plain);

}  // namespace ctpsim
