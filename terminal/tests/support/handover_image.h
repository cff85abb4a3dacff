/*
 * Lays out a hand-over image as one string of blank-padded text fields at fixed offsets, from a
 * HandoverSpec whose defaults already give a full image. A head of 104 bytes comes first, then the
 * optional user part with its product entries, and last a tail of texts joined by '|'. The product
 * count can be set apart from the entries written, for images that contradict themselves.
 */
#pragma once
// Builds plain hand-over images for the tests, field by field.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace termtest {

struct HandoverProduct {
  std::string broker, product, auth, site;
  char simulation = 'N';
};

struct HandoverSpec {
  std::string loginId = "u100", loginPwd = "loginpw";
  char language = 'C';
  char simulationLogin = 'N';
  std::string broker = "9999";
  char media = 'C', program = 'T';
  std::string site = "DEMO";
  bool userPart = true;
  std::string userId = "u100", userPwd = "userpw";
  std::string level = "UYYN";  // letter, market data, trade, order log
  char sysEdu = '1', reg = '1', multiMode = 'N';
  int multiCount = 0;
  std::vector<HandoverProduct> products;
  int productCountOverride = -1;  // a count that differs from the entries written
  bool tail = true;
  std::string tailText;  // used as is when not empty
  std::string address = "127.0.0.1", port = "7000";
  char mode = 'N';
  std::string simName = "SimServer";
  std::string subConnect = "2";
};

// Grows the string when the field ends beyond it, and overwrites the whole width: longer text is
// cut, shorter text is padded.
inline void PutText(std::string& s, size_t at, size_t width, const std::string& text, char pad = ' ') {
  if (s.size() < at + width) s.resize(at + width, pad);
  for (size_t i = 0; i < width; ++i) s[at + i] = i < text.size() ? text[i] : pad;
}

// Right-aligned: Num(7, 4) is three blanks and a 7.
inline std::string Num(int v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*d", width, v);
  return buf;
}

inline std::string BuildHandoverImage(const HandoverSpec& h) {
  std::string s(104, ' ');
  PutText(s, 0, 15, h.loginId);
  PutText(s, 15, 40, h.loginPwd);
  s[55] = h.language;
  s[56] = h.simulationLogin;
  PutText(s, 57, 10, h.broker);
  s[67] = h.media;
  s[68] = h.program;
  PutText(s, 69, 10, h.site);
  if (h.userPart) {
    // Only the size of this string is used. Two products give 84 + 94 = 178 bytes, so the image
    // grows to 282.
    std::string u(84 + 47 * h.products.size(), ' ');
    s.resize(104 + u.size(), ' ');
    PutText(s, 104, 15, h.userId);
    PutText(s, 120, 40, h.userPwd);
    PutText(s, 160, 4, h.level);
    s[164] = h.sysEdu;
    s[165] = h.reg;
    s[166] = h.multiMode;
    PutText(s, 167, 4, Num(h.multiCount, 4));
    int count = h.productCountOverride >= 0 ? h.productCountOverride : static_cast<int>(h.products.size());
    PutText(s, 184, 4, Num(count, 4));
    for (size_t i = 0; i < h.products.size(); ++i) {
      // 188 is the head's 104 plus the fixed 84 of the user part; the second entry starts at 235.
      size_t at = 188 + 47 * i;
      const HandoverProduct& p = h.products[i];
      PutText(s, at, 10, p.broker);
      s[at + 10] = p.simulation;
      PutText(s, at + 11, 10, p.product);
      PutText(s, at + 21, 16, p.auth);
      PutText(s, at + 37, 10, p.site);
    }
    // Measured before the tail is appended, so it covers the user part alone: with one product,
    // 235 - 104 = 131.
    PutText(s, 98, 6, Num(static_cast<int>(s.size() - 104), 6));
  } else {
    PutText(s, 98, 6, Num(0, 6));
  }
  if (h.tail) {
    if (!h.tailText.empty())
      s += h.tailText;
    else
      s += h.address + "|" + h.port + "|" + std::string(1, h.mode) + "|" + h.simName + "|" + h.subConnect;
  }
  return s;
}

}  // namespace termtest
