// The private file scrambler: round trips, the byte layout it produces, its settings.
#include <random>
#include <string>

#include "kittest.h"

namespace {

using kittest::KitTest;
using kittest::ProgramFolder;

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

std::string Scrambled(std::string bytes, LONG key, int direction = 1) {
  DataSecurity(bytes.data(), static_cast<int>(bytes.size()), key, direction);
  return bytes;
}

// The constants of the program folder's settings, which DataSecurity uses.
const DATASECURITY_CONSTANTS& Delivered() {
  static const DATASECURITY_CONSTANTS constants = [] {
    DATASECURITY_CONSTANTS c = {};
    const std::string path = ProgramFolder() + "/SysFiles/Default/TextCipher.ini";
    EXPECT_TRUE(ReadDataSecuritySettings(path.c_str(), c)) << path;
    return c;
  }();
  return constants;
}

char Inverted(char c) { return static_cast<char>(~c); }

TEST(DataSecurityTest, RestoringGivesBackEveryLengthFromZeroUp) {
  const DATASECURITY_CONSTANTS& c = Delivered();
  const LONG keys[] = {0, 1, c.nModulus, c.nModulus + 2, 58217, -3, 0x7FFFFFFF, -0x7FFFFFFF - 1};
  const size_t longest = static_cast<size_t>(c.nMinRotateLength + 3 * c.nModulus + 2 * c.nStride);
  for (LONG key : keys) {
    for (size_t n = 0; n <= longest; ++n) {
      const std::string plain = RandomBytes(n, static_cast<unsigned>(n * 31 + 7));
      const std::string scrambled = Scrambled(plain, key);
      ASSERT_EQ(scrambled.size(), n);
      EXPECT_EQ(Scrambled(scrambled, key, 0), plain) << "key " << key << " length " << n;
      // Any direction other than 1 restores.
      EXPECT_EQ(Scrambled(scrambled, key, -7), plain) << "key " << key << " length " << n;
      if (n > 1) {
        EXPECT_NE(scrambled, plain) << "key " << key << " length " << n;
      }
    }
  }
}

TEST(DataSecurityTest, AKeyThatIsAMultipleOfTheModulusOnlyInvertsBytes) {
  const DATASECURITY_CONSTANTS& c = Delivered();
  for (LONG key : {0L, static_cast<long>(c.nModulus), static_cast<long>(7 * c.nModulus)}) {
    for (size_t n : {size_t{1}, size_t(c.nMinRotateLength), size_t(c.nMinRotateLength + 40)}) {
      const std::string plain = RandomBytes(n, 3);
      const std::string scrambled = Scrambled(plain, key);
      for (size_t i = 0; i < n; ++i) {
        // The second inversion starts at position 0: those bytes come out as they went in.
        const char expected = i % static_cast<size_t>(c.nStride) == 0 ? plain[i] : Inverted(plain[i]);
        ASSERT_EQ(scrambled[i], expected) << "key " << key << " length " << n << " at " << i;
      }
    }
  }
}

TEST(DataSecurityTest, LongBuffersRotateRightByTheKeyModuloM) {
  const DATASECURITY_CONSTANTS& c = Delivered();
  const size_t stride = static_cast<size_t>(c.nStride);
  for (LONG r = 1; r < c.nModulus; ++r) {
    for (size_t n : {size_t(c.nMinRotateLength), size_t(c.nMinRotateLength + 1), size_t(c.nMinRotateLength + 57)}) {
      const std::string plain = RandomBytes(n, static_cast<unsigned>(r));
      const LONG key = r + 5 * c.nModulus;
      const std::string scrambled = Scrambled(plain, key);
      const bool rotated = n > static_cast<size_t>(c.nMinRotateLength);
      const size_t shift = rotated ? static_cast<size_t>(r) : 0;
      for (size_t j = 0; j < n; ++j) {
        const char source = plain[(j + n - shift) % n];
        const bool back = j >= static_cast<size_t>(r) && (j - static_cast<size_t>(r)) % stride == 0;
        ASSERT_EQ(scrambled[j], back ? source : Inverted(source)) << "r " << r << " length " << n << " at " << j;
      }
    }
  }
}

TEST(DataSecurityTest, ANegativeKeyActsAsItsPositiveRemainder) {
  const DATASECURITY_CONSTANTS& c = Delivered();
  const std::string plain = RandomBytes(static_cast<size_t>(c.nMinRotateLength + 20), 11);
  EXPECT_EQ(Scrambled(plain, -1), Scrambled(plain, c.nModulus - 1));
  EXPECT_EQ(Scrambled(plain, -c.nModulus), Scrambled(plain, 0));
}

TEST(DataSecurityTest, AnotherKeyRestoresOtherBytesWithoutComplaint) {
  const DATASECURITY_CONSTANTS& c = Delivered();
  const std::string plain = RandomBytes(static_cast<size_t>(c.nMinRotateLength + 30), 5);
  const std::string scrambled = Scrambled(plain, 1);
  EXPECT_NE(Scrambled(scrambled, 2, 0), plain);
}

TEST(DataSecurityTest, EmptyAndNegativeLengthsChangeNothing) {
  std::string bytes = "private";
  DataSecurity(bytes.data(), 0, 5, 1);
  DataSecurity(bytes.data(), -4, 5, 1);
  DataSecurity(static_cast<unsigned char*>(nullptr), 10, 5, 1);
  EXPECT_EQ(bytes, "private");
}

TEST(DataSecurityTest, TheDeliveredSettingsHoldTheConstantsAndTheMenuKey) {
  const DATASECURITY_CONSTANTS& c = Delivered();
  EXPECT_GE(c.nModulus, 2);
  EXPECT_GE(c.nStride, 2);
  EXPECT_GE(c.nMinRotateLength, c.nModulus - 1);
  LONG key = -1;
  EXPECT_TRUE(GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key));
  EXPECT_GE(key, 0);
  // The constants are no keys.
  LONG unchanged = -1;
  EXPECT_FALSE(GetDataSecurityKey("Modulus", unchanged));
  EXPECT_FALSE(GetDataSecurityKey("NoSuchKey", unchanged));
  EXPECT_FALSE(GetDataSecurityKey(nullptr, unchanged));
  EXPECT_EQ(unchanged, -1);
}

using DataSecuritySettingsTest = KitTest;

TEST_F(DataSecuritySettingsTest, ConstantsAreCheckedBeforeUse) {
  struct {
    const char* modulus;
    const char* stride;
    const char* minimum;
    bool valid;
  } cases[] = {
      {"13", "7", "24", true},
      {" 2 ", "2", "1", true},      // N may be M - 1: a rotation never wraps past the buffer
      {"251", "251", "65536", true},
      {nullptr, "7", "24", false},  // missing
      {"13", nullptr, "24", false},
      {"13", "7", nullptr, false},
      {"1", "7", "24", false},      // M above 1
      {"252", "7", "300", false},
      {"13", "1", "24", false},     // S above 1
      {"13", "0", "24", false},
      {"13", "7", "11", false},     // N below M - 1 would rotate short buffers past their end
      {"13", "7", "65537", false},
      {"-13", "7", "24", false},
      {"13a", "7", "24", false},
      {"13", "7", "", false},
  };
  for (const auto& c : cases) {
    std::string text = "[DataSecurity]\r\n";
    if (c.modulus) text += std::string("Modulus=") + c.modulus + "\r\n";
    if (c.stride) text += std::string("Stride=") + c.stride + "\r\n";
    if (c.minimum) text += std::string("MinRotateLength=") + c.minimum + "\r\n";
    WriteFile("scrambler.ini", text);
    DATASECURITY_CONSTANTS constants = {-1, -1, -1};
    EXPECT_EQ(ReadDataSecuritySettings((temp_ + "/scrambler.ini").c_str(), constants), c.valid ? TRUE : FALSE)
        << (c.modulus ? c.modulus : "-") << " / " << (c.stride ? c.stride : "-") << " / "
        << (c.minimum ? c.minimum : "-");
    if (!c.valid) {
      EXPECT_EQ(constants.nModulus, -1);
    }
  }
  DATASECURITY_CONSTANTS missing = {};
  EXPECT_FALSE(ReadDataSecuritySettings((temp_ + "/none.ini").c_str(), missing));
}

TEST_F(DataSecuritySettingsTest, KeysAreDecimalNumbersOfTheirOwnName) {
  WriteFile("keys.ini",
            "[DataSecurity]\r\nModulus=13\r\nMenuFileKey= 4711 \r\nOrderLogKey=0\r\nBig=2147483648\r\n"
            "Neg=-2\r\nWord=abc\r\n");
  const std::string path = temp_ + "/keys.ini";
  LONG key = -1;
  EXPECT_TRUE(ReadDataSecurityKey(path.c_str(), "MenuFileKey", key));
  EXPECT_EQ(key, 4711);
  EXPECT_TRUE(ReadDataSecurityKey(path.c_str(), "orderlogkey", key));
  EXPECT_EQ(key, 0);
  key = -1;
  for (const char* name : {"Big", "Neg", "Word", "Missing", "Modulus", "MINROTATELENGTH", ""})
    EXPECT_FALSE(ReadDataSecurityKey(path.c_str(), name, key)) << name;
  EXPECT_EQ(key, -1);
}

}  // namespace
