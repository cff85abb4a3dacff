#include "signin_scramble.h"

#include "basekit/datasecurity.h"

namespace hostsim {

namespace {

constexpr long kDefaultKey = 2010;

LONG SigninKey() {
  static const LONG key = [] {
    LONG k = kDefaultKey;
    if (!GetDataSecurityKey("UpdateLoginKey", k)) k = kDefaultKey;
    return k;
  }();
  return key;
}

}  // namespace

bool ScrambleSignin(std::string* data, bool scramble, std::string* why) {
  if (data->empty()) return true;
  try {
    DataSecurity(data->data(), static_cast<int>(data->size()), SigninKey(), scramble ? 1 : 0);
  } catch (CException* e) {
    e->Delete();
    *why = "the scrambler's settings (SysFiles/Default/TextCipher.ini) cannot be read";
    return false;
  }
  return true;
}

}  // namespace hostsim
