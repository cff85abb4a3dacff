#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "formulacore/formulafiles.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes FromHex(const std::string& hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(BYTE(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::string ToHex(const BYTE* data, int length) {
  std::string out;
  char digits[3];
  for (int i = 0; i < length; ++i) {
    std::snprintf(digits, sizeof(digits), "%02x", data[i]);
    out += digits;
  }
  return out;
}

// Crypt's output as bytes; "null" when it gave no buffer.
std::string Crypt(CZMC& z, const Bytes& input, int mode) {
  int n = -1;
  std::unique_ptr<BYTE[]> out(z.Crypt(input.data(), int(input.size()), n, mode));
  return out ? ToHex(out.get(), n) : "null";
}

std::string Scrambled(CZMC& z, Bytes data, int direction = 1) {
  z.Scramble(data.data(), int(data.size()), direction);
  return ToHex(data.data(), int(data.size()));
}

void SetKeyText(CZMC& z, const std::string& key) {
  z.SetKey(reinterpret_cast<const BYTE*>(key.data()), 0, int(key.size()));
}

Bytes Counting(int n) {
  Bytes b(n);
  for (int i = 0; i < n; ++i) b[i] = BYTE(i * 7 + 3);
  return b;
}

}  // namespace

TEST(FormulaCipher, BlockFunctionMatchesThePublishedVectors) {
  struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
  } vectors[] = {
      {"00000000000000000000000000000000", "000102030405060708090a0b0c0d0e0f",
       "5ebac6e0054e166819aff1cc6d346cdb"},
      {"000102030405060708090a0b0c0d0e0f", "00000000000000000000000000000000",
       "c11f22f20140505084483597e4370f43"},
      {"4706480851e61be85d74bfb3fd956185", "83a2f8a288641fb9a4e9a5cc2f131c7d",
       "ee54d13ebcae706d226bc3142cd40d4a"},
      {"28dbc3bc49ffd87dcfa509b11d422be7", "b41e6be2eba84a148e2eed84593c5ec7",
       "9b9b7bfcd1813cb95d0b3618f40f5122"},
  };
  for (const Vector& v : vectors) {
    CZMC z;
    z.ScheduleKey(FromHex(v.key).data());
    BYTE out[16], back[16];
    z.EncryptBlock(FromHex(v.plain).data(), out);
    EXPECT_EQ(ToHex(out, 16), v.cipher) << v.key;
    z.DecryptBlock(out, back);
    EXPECT_EQ(ToHex(back, 16), v.plain) << v.key;
  }
}

TEST(FormulaCipher, CryptPadsToWholeBlocksAndRestores) {
  CZMC z;
  z.SetKey(nullptr, 1, 0);
  // No bytes give one block of padding: sixteen bytes of 16 under the chain's vector.
  int n = -1;
  std::unique_ptr<BYTE[]> empty(z.Crypt(nullptr, 0, n, CZMC::kEncipher));
  ASSERT_TRUE(empty);
  ASSERT_EQ(n, 16);
  z.SetMode(CZMC::kModeCBC, CZMC::kPaddingNone);
  z.CipherInit();
  BYTE plain[32];
  int got = 0, last = 0;
  ASSERT_EQ(z.DecryptUpdate(empty.get(), 16, plain, got), 0);
  ASSERT_EQ(z.DecryptFinal(plain + got, last), 0);
  ASSERT_EQ(got + last, 16);
  EXPECT_EQ(ToHex(plain, 16), std::string(32, '0').replace(0, 32, "10101010101010101010101010101010"));
  z.SetMode(CZMC::kModeCBC, CZMC::kPaddingPKCS5);
  std::unique_ptr<BYTE[]> back(z.Crypt(empty.get(), 16, n, CZMC::kDecipher));
  ASSERT_TRUE(back);
  EXPECT_EQ(n, 0);

  for (int length = 0; length <= 48; ++length) {
    const Bytes input = Counting(length);
    const Bytes sealed = FromHex(Crypt(z, input, CZMC::kEncipher));
    EXPECT_EQ(int(sealed.size()), 16 * (length / 16 + 1)) << length;
    EXPECT_EQ(Crypt(z, sealed, CZMC::kDecipher), ToHex(input.data(), length)) << length;
  }
}

TEST(FormulaCipher, LayerAndCryptFailures) {
  CZMC z;
  z.SetKey(nullptr, 1, 0);
  const Bytes sealed = FromHex(Crypt(z, Counting(20), CZMC::kEncipher));
  ASSERT_EQ(sealed.size(), 32u);
  BYTE out[64];
  int n = 0;

  // Cipher data that is not whole blocks.
  z.CipherInit();
  ASSERT_EQ(z.DecryptUpdate(sealed.data(), 31, out, n), 0);
  EXPECT_EQ(z.DecryptFinal(out + n, n), CZMC::kNotWholeBlocks);
  EXPECT_EQ(Crypt(z, Bytes(sealed.begin(), sealed.begin() + 31), CZMC::kDecipher), "null");

  // A last block whose padding does not check: the first block alone ends in a data byte.
  z.CipherInit();
  ASSERT_EQ(z.DecryptUpdate(sealed.data(), 16, out, n), 0);
  EXPECT_EQ(z.DecryptFinal(out + n, n), CZMC::kBadPadding);
  EXPECT_EQ(Crypt(z, Bytes(sealed.begin(), sealed.begin() + 16), CZMC::kDecipher), "null");

  // The same buffer in and out, and an unknown mode.
  BYTE same[32] = {};
  z.CipherInit();
  EXPECT_EQ(z.EncryptUpdate(same, 32, same, n), CZMC::kWrongMode);
  EXPECT_EQ(z.DecryptUpdate(same, 32, same, n), CZMC::kWrongMode);
  z.SetMode(7, CZMC::kPaddingPKCS5);
  EXPECT_EQ(z.EncryptUpdate(sealed.data(), 16, out, n), CZMC::kWrongMode);
  EXPECT_EQ(Crypt(z, Counting(4), CZMC::kEncipher), "null");

  // Whole blocks are required without padding.
  z.SetMode(CZMC::kModeECB, CZMC::kPaddingNone);
  z.CipherInit();
  ASSERT_EQ(z.EncryptUpdate(sealed.data(), 20, out, n), 0);
  EXPECT_EQ(n, 16);
  EXPECT_EQ(z.EncryptFinal(out + n, n), CZMC::kNotPadded);

  // Mode codes other than the two.
  z.SetKey(nullptr, 1, 0);
  for (int mode : {0, 1, 1233, 1235, 9875, 9877, -1234})
    EXPECT_EQ(Crypt(z, Counting(8), mode), "null") << mode;
}

TEST(FormulaCipher, OtherModesRoundTripPartialBlocks) {
  struct Case {
    int mode;
    int padding;
    int length;
  } cases[] = {{CZMC::kModeECB, CZMC::kPaddingPKCS5, 37}, {CZMC::kModeECB, CZMC::kPaddingNone, 32},
               {CZMC::kModeCBC, CZMC::kPaddingNone, 48}, {CZMC::kModeOFB, CZMC::kPaddingNone, 37},
               {CZMC::kModeCFB, CZMC::kPaddingNone, 37}, {CZMC::kModeCFB, CZMC::kPaddingNone, 5}};
  for (const Case& c : cases) {
    CZMC z;
    z.SetKey(nullptr, 1, 0);
    z.SetMode(c.mode, c.padding);
    const Bytes input = Counting(c.length);
    BYTE sealed[96], back[96];
    int a = 0, b = 0, x = 0, y = 0;
    z.CipherInit();
    // In two pieces, so that pending bytes carry over between updates.
    const int split = c.length < 7 ? c.length / 2 : 7;
    ASSERT_EQ(z.EncryptUpdate(input.data(), split, sealed, a), 0);
    ASSERT_EQ(z.EncryptUpdate(input.data() + split, c.length - split, sealed + a, b), 0);
    a += b;
    ASSERT_EQ(z.EncryptFinal(sealed + a, b), 0);
    a += b;
    if (c.mode == CZMC::kModeOFB || c.mode == CZMC::kModeCFB) {
      EXPECT_EQ(a, c.length);
    }
    z.CipherInit();
    ASSERT_EQ(z.DecryptUpdate(sealed, a, back, x), 0) << c.mode;
    ASSERT_EQ(z.DecryptFinal(back + x, y), 0) << c.mode;
    EXPECT_EQ(ToHex(back, x + y), ToHex(input.data(), c.length)) << c.mode << " " << c.length;
  }
}

TEST(FormulaCipher, KeyTextsThatSetTheSameKey) {
  const Bytes sample = Counting(40);
  auto key = [&](const std::string& text) {
    CZMC z;
    SetKeyText(z, text);
    return Crypt(z, sample, CZMC::kEncipher) + "/" + Scrambled(z, sample);
  };
  std::string long145;
  for (int i = 0; i < 145; ++i) long145 += char('A' + i % 23);
  // Beyond 144 bytes only the first 143 count.
  EXPECT_EQ(key(long145), key(long145.substr(0, 143)));
  // Exactly 144 bytes all count for the seed: the 144th changes the scrambler.
  std::string exact144 = long145.substr(0, 143) + 'z';
  EXPECT_NE(key(exact144), key(exact144.substr(0, 143)));
  // The block-cipher key is the first 16 bytes, the seed the byte sum.
  EXPECT_EQ(key("0123456789abcdefXY"), key("0123456789abcdefYX"));
  EXPECT_EQ(key("0123456789abcdef" "\x10\x30"), key("0123456789abcdef" "\x20\x20"));
  EXPECT_NE(key("0123456789abcdefXY"), key("0123456789abcdeXfY"));
  // A short text keeps the tail of the default pattern; no text is the default key.
  CZMC z;
  z.SetKey(reinterpret_cast<const BYTE*>("x"), 1, 1);
  CZMC d;
  d.SetKey(nullptr, 0, 0);
  EXPECT_EQ(Crypt(z, sample, CZMC::kEncipher), Crypt(d, sample, CZMC::kEncipher));
  EXPECT_NE(key("x"), Crypt(d, sample, CZMC::kEncipher) + "/" + Scrambled(d, sample));
}

TEST(FormulaCipher, ScrambleRestoresEveryLength) {
  for (const char* text : {"", "20261216100000", "\x80\x81\x82 negative sum", "k"}) {
    CZMC z;
    SetKeyText(z, text);
    for (int length = 0; length <= 257; ++length) {
      const Bytes input = Counting(length);
      Bytes data = input;
      z.Scramble(data.data(), length, 1);
      if (length > 4) {
        EXPECT_NE(data, input);
      }
      z.Scramble(data.data(), length, 0);
      ASSERT_EQ(data, input) << text << " " << length;
    }
  }
}

// The stored bytes under the delivered constants; a changed constant breaks them on purpose.
TEST(FormulaCipher, OutputsUnderTheDeliveredConstants) {
  CZMC z;
  z.SetKey(nullptr, 1, 0);
  EXPECT_EQ(Crypt(z, Bytes{'a', 'b', 'c'}, CZMC::kEncipher), "3bf6e9bb1e100bd35db5ec222f5bd1dd");
  EXPECT_EQ(Crypt(z, Counting(20), CZMC::kEncipher), "697770c32e4ec454289413bb8c29198b156a5f74c14de3aec62fbf5dec868354");
  EXPECT_EQ(Scrambled(z, Counting(20)), "f97d9fddc1762d4f896fbcde51682e6c1961bbf9");
  SetKeyText(z, "20261216100000");
  EXPECT_EQ(Crypt(z, Counting(20), CZMC::kEncipher), "388ebdb891900247c53079963fffef467db249a0340ae4587f76b555653f5db1");
  EXPECT_EQ(Scrambled(z, Counting(20)), "9f5f9fdd1c9d2d4f98dbbcde151a2e6c9158bbf9");
  SetKeyText(z, "\xC3\xDC\xC2\xEB" "7");  // a password with double-byte characters
  EXPECT_EQ(Scrambled(z, Counting(20)), "9f7dbb7e153bb4f24cf6d6eb2a1a2e722361e7f9");
}

TEST(FormulaCipher, SettingsAreCheckedWhole) {
  char folder[] = "/tmp/formulacipher-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/TextCipher.ini";
  const std::string good =
      "DefaultKey=00112233445566778899AABBCCDDEEFF\nInitialVector=0f0e0d0c0b0a09080706050403020100\n"
      "Seed=255\nBitPermutation=1,0,3,2,5,4,7,6\n";
  struct Case {
    const char* name;
    std::string body;
    bool ok;
  } cases[] = {
      {"whole", good, true},
      {"blanks", "DefaultKey = 00112233445566778899AABBCCDDEEFF \nInitialVector=0f0e0d0c0b0a09080706050403020100\n"
                 "Seed= 0\nBitPermutation=0, 1, 2, 3, 4, 5, 6, 7\n", true},
      {"other section", "[TextCipher]\n" + good.substr(0, 0) + "Seed=1\n", false},
      {"short key", "DefaultKey=00112233445566778899AABBCCDDEE\nInitialVector=0f0e0d0c0b0a09080706050403020100\n"
                    "Seed=1\nBitPermutation=1,0,3,2,5,4,7,6\n", false},
      {"not hex", "DefaultKey=00112233445566778899AABBCCDDEEFG\nInitialVector=0f0e0d0c0b0a09080706050403020100\n"
                  "Seed=1\nBitPermutation=1,0,3,2,5,4,7,6\n", false},
      {"no vector", "DefaultKey=00112233445566778899AABBCCDDEEFF\nSeed=1\nBitPermutation=1,0,3,2,5,4,7,6\n", false},
      {"seed 256", "DefaultKey=00112233445566778899AABBCCDDEEFF\nInitialVector=0f0e0d0c0b0a09080706050403020100\n"
                   "Seed=256\nBitPermutation=1,0,3,2,5,4,7,6\n", false},
      {"seed sign", "DefaultKey=00112233445566778899AABBCCDDEEFF\nInitialVector=0f0e0d0c0b0a09080706050403020100\n"
                    "Seed=-1\nBitPermutation=1,0,3,2,5,4,7,6\n", false},
      {"not own inverse", "DefaultKey=00112233445566778899AABBCCDDEEFF\nInitialVector=0f0e0d0c0b0a09080706050403020100\n"
                          "Seed=1\nBitPermutation=1,2,3,4,5,6,7,0\n", false},
      {"seven", "DefaultKey=00112233445566778899AABBCCDDEEFF\nInitialVector=0f0e0d0c0b0a09080706050403020100\n"
                "Seed=1\nBitPermutation=1,0,3,2,5,4,7\n", false},
      {"nine", "DefaultKey=00112233445566778899AABBCCDDEEFF\nInitialVector=0f0e0d0c0b0a09080706050403020100\n"
               "Seed=1\nBitPermutation=1,0,3,2,5,4,7,6,0\n", false},
  };
  for (const Case& c : cases) {
    {
      std::ofstream out(path, std::ios::trunc);
      out << (c.name == std::string("other section") ? "" : "[FormulaCipher]\n") << c.body;
    }
    FormulaCipherSettings s{};
    EXPECT_EQ(CZMC::ReadSettings(path.c_str(), s) != FALSE, c.ok) << c.name;
    if (c.ok && c.name == std::string("whole")) {
      EXPECT_EQ(ToHex(s.defaultKey, 16), "00112233445566778899aabbccddeeff");
      EXPECT_EQ(ToHex(s.initialVector, 16), "0f0e0d0c0b0a09080706050403020100");
      EXPECT_EQ(s.seed, 255);
      EXPECT_EQ(s.permutation[0], 1);
    }
  }
  FormulaCipherSettings s{};
  EXPECT_FALSE(CZMC::ReadSettings((std::string(folder) + "/missing.ini").c_str(), s));
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
