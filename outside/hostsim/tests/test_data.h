// Shared inputs of the tests: the demo instruments from the source tree and a users file
// whose hashes are made at run time (no password sits in a test file either).
#pragma once

#include <crypt.h>

#include <cstring>
#include <memory>
#include <string>

#include "instruments.h"

namespace hostsim::testing {

inline const instruments::InstrumentSet& DemoInstruments() {
  static const instruments::InstrumentSet set =
      instruments::LoadInstrumentSet(std::string(TEST_SOURCE_DIR) + "/../instruments/data");
  return set;
}

inline std::string HashOf(const std::string& password) {
  auto data = std::make_unique<crypt_data>();
  std::memset(data.get(), 0, sizeof(crypt_data));
  const char* hash = crypt_r(password.c_str(), "$6$hostsimtests$", data.get());
  return hash ? hash : "";
}

// demo01 (registered, two accounts), demo02 (not registered), off03 (disabled), anyb04
// (no broker); every password is the user ID reversed.
inline std::string TestUsersText() {
  return "; test users\n"
         u8"[demo01]\nbroker=9999\nname=演示用户一\npassword=" + HashOf("10omed") +
         u8"\nregistered=1\naccounts=80010001:账户一,80010002:账户二\n"
         "[demo02]\nbroker=9999\npassword=" + HashOf("20omed") + "\nregistered=0\n"
         "[off03]\nbroker=9999\nenabled=0\n"
         "[anyb04]\nregistered=1\n";
}

}  // namespace hostsim::testing
