// The text cipher and enciphered files.
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "kittest.h"

namespace kittest {
namespace {

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(gen() & 0xFF);
  return bytes;
}

std::string Enciphered(CZMCLibrary cipher, std::string bytes, int mode = 1) {
  cipher.Encryption(bytes.data(), static_cast<int>(bytes.size()), mode);
  return bytes;
}

// A cipher whose 16 key bytes are given directly.
class KeyedCipher : public CZMCLibrary {
 public:
  explicit KeyedCipher(const std::vector<int>& key) {
    for (int i = 0; i < 16; ++i) m_szKey[i] = static_cast<char>(key[static_cast<size_t>(i)]);
    m_szKey[16] = '\0';
    m_bDefaultKey = FALSE;
  }
};

CZMCLibrary Seeded(LONG seed) {
  CZMCLibrary cipher;
  cipher.SetEncryptKey(seed);
  return cipher;
}

unsigned char RotateLeft(unsigned char b, int s) { return static_cast<unsigned char>((b << s) | (b >> (8 - s))); }

TEST(CipherTest, EncipheringThenDecipheringRestoresAnyBufferForAnyKey) {
  const LONG seeds[] = {0, 1, 16, 73, 255, 256 + 73, -5, 0x7FFFFFFF, 20041};
  std::string all(256, '\0');
  for (int i = 0; i < 256; ++i) all[static_cast<size_t>(i)] = static_cast<char>(i);
  const std::string buffers[] = {all, RandomBytes(1, 1), RandomBytes(17, 2), RandomBytes(1000, 3),
                                 std::string(40, ' ')};
  std::vector<CZMCLibrary> ciphers{CZMCLibrary()};  // the default key too
  for (LONG seed : seeds) ciphers.push_back(Seeded(seed));
  for (const CZMCLibrary& cipher : ciphers) {
    for (const std::string& plain : buffers) {
      for (int variant = 0; variant < 3; ++variant) {
        std::string data = plain;
        CZMCLibrary c = cipher;
        auto apply = [&](int mode) {
          if (variant == 0) c.Encryption(data.data(), static_cast<int>(data.size()), mode);
          if (variant == 1) c.Encryption1New(data.data(), static_cast<int>(data.size()), mode);
          if (variant == 2) c.Encryption2New(data.data(), static_cast<int>(data.size()), mode);
        };
        apply(1);
        ASSERT_EQ(data.size(), plain.size());
        if (plain.size() > 8) {
          EXPECT_NE(data, plain);
        }
        apply(0);
        EXPECT_EQ(data, plain) << "variant " << variant;
      }
    }
  }
}

TEST(CipherTest, NothingHappensToEmptyOrNegativeLengths) {
  CZMCLibrary cipher = Seeded(16);
  std::string data = "unchanged";
  cipher.Encryption(data.data(), 0, 1);
  cipher.Encryption(data.data(), -3, 1);
  cipher.Encryption(nullptr, 10, 1);
  EXPECT_EQ(data, "unchanged");
}

TEST(CipherTest, TheKeyRotatesEachByteByItsLowThreeBitsAndComplementsIt) {
  // Seed 1: key byte i is i, so byte i (1-7) is rotated left by i.
  CZMCLibrary cipher = Seeded(1);
  std::string data(8, '\x81');
  cipher.Encryption1New(data.data(), 8, 1);
  for (int i = 1; i < 8; ++i)
    EXPECT_EQ(static_cast<unsigned char>(data[static_cast<size_t>(i)]),
              static_cast<unsigned char>(~RotateLeft(0x81, i)))
        << i;
}

TEST(CipherTest, AZeroShiftAppliesABitPermutationThatIsNoRotation) {
  // Key byte 0 is always 0: the first byte of Encryption1New goes through the permutation.
  CZMCLibrary cipher = Seeded(1);
  std::set<unsigned char> images;
  bool someByteIsNotRotated[8] = {};
  for (int b = 0; b < 256; ++b) {
    char one = static_cast<char>(b);
    cipher.Encryption1New(&one, 1, 1);
    const auto permuted = static_cast<unsigned char>(~static_cast<unsigned char>(one));
    images.insert(permuted);
    for (int s = 0; s < 8; ++s)
      if (permuted != RotateLeft(static_cast<unsigned char>(b), s)) someByteIsNotRotated[s] = true;
    // A permutation of bits keeps the number of set bits.
    EXPECT_EQ(__builtin_popcount(permuted), __builtin_popcount(static_cast<unsigned>(b)));
    // Its own inverse: deciphering a byte equals enciphering its complement.
    char twice = static_cast<char>(permuted);
    cipher.Encryption1New(&twice, 1, 1);
    EXPECT_EQ(static_cast<unsigned char>(~static_cast<unsigned char>(twice)), b);
  }
  EXPECT_EQ(images.size(), 256u);
  for (bool differs : someByteIsNotRotated) EXPECT_TRUE(differs);
}

TEST(CipherTest, SeedsThatDifferByMultiplesOf256GiveTheSameKey) {
  const std::string plain = RandomBytes(64, 9);
  EXPECT_EQ(Enciphered(Seeded(73), plain), Enciphered(Seeded(73 + 256), plain));
  EXPECT_EQ(Enciphered(Seeded(73), plain), Enciphered(Seeded(73 + 256 * 1000), plain));
  EXPECT_NE(Enciphered(Seeded(73), plain), Enciphered(Seeded(74), plain));
}

TEST(CipherTest, TheKeySumPicksTheVariant) {
  const std::string plain = RandomBytes(100, 4);
  auto with = [&](CZMCLibrary c, int variant) {
    std::string data = plain;
    if (variant == 1) c.Encryption1New(data.data(), static_cast<int>(data.size()), 1);
    if (variant == 2) c.Encryption2New(data.data(), static_cast<int>(data.size()), 1);
    return data;
  };
  // An odd sum (3) selects the 16-byte sequence, an even one the decimal text.
  KeyedCipher odd({0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Enciphered(odd, plain), with(odd, 1));
  EXPECT_NE(Enciphered(odd, plain), with(odd, 2));
  // Keys made from a seed always have an even sum.
  for (LONG seed : {1, 16, 73, 200}) EXPECT_EQ(Enciphered(Seeded(seed), plain), with(Seeded(seed), 2)) << seed;
}

TEST(CipherTest, TheDecimalTextOfTheSumRepeatsWithItsTerminatingZero) {
  // Sum 1234: "1234" and the zero give a period of five, shifts 1, 2, 3, 4 and the permutation.
  std::vector<int> key(16, 82);
  key[15] = 4;  // 15 x 82 + 4
  KeyedCipher cipher(key);
  std::string data(20, '\x5A');
  cipher.Encryption2New(data.data(), 20, 1);
  for (size_t i = 0; i + 5 < data.size(); ++i) EXPECT_EQ(data[i], data[i + 5]) << i;
  for (int digit = 1; digit <= 4; ++digit)
    EXPECT_EQ(static_cast<unsigned char>(data[static_cast<size_t>(digit - 1)]),
              static_cast<unsigned char>(~RotateLeft(0x5A, digit)));
  // Seed 16 gives the sum -128: "-128" ('-' shifts by 5, '8' by nothing) and the zero.
  CZMCLibrary negative = Seeded(16);
  std::string more(10, '\x5A');
  negative.Encryption2New(more.data(), 10, 1);
  EXPECT_EQ(static_cast<unsigned char>(more[0]), static_cast<unsigned char>(~RotateLeft(0x5A, 5)));
  EXPECT_EQ(more[3], more[4]);  // '8' and the zero both take the permutation
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(more[i], more[i + 5]);
}

TEST(CipherTest, EachCallStartsAtTheFirstKeyPositionAndCopiesShareTheKey) {
  CZMCLibrary cipher = Seeded(73);
  const std::string plain = RandomBytes(30, 5);
  const std::string once = Enciphered(cipher, plain);
  EXPECT_EQ(Enciphered(cipher, plain), once);
  CZMCLibrary copy(cipher);
  EXPECT_EQ(Enciphered(copy, plain), once);
  CZMCLibrary assigned;
  assigned = cipher;
  EXPECT_EQ(Enciphered(assigned, plain), once);
  // A prefix enciphers the same way as the start of a longer buffer.
  std::string prefix = plain.substr(0, 16);
  cipher.Encryption(prefix.data(), 16, 1);
  EXPECT_EQ(prefix, once.substr(0, 16));
}

TEST(CipherTest, TheDeliveredKeySettingsAreValid) {
  LONG seed = 0;
  BYTE map[8] = {};
  const std::string path = ProgramFolder() + "/SysFiles/Default/TextCipher.ini";
  EXPECT_TRUE(CZMCLibrary::ReadKeySettings(path.c_str(), seed, map));
  EXPECT_GT(seed, 0);
  // Every default-keyed object of the process agrees.
  const std::string plain = RandomBytes(50, 6);
  EXPECT_EQ(Enciphered(CZMCLibrary(), plain), Enciphered(CZMCLibrary(), plain));
}

using CipherFileTest = KitTest;

TEST_F(CipherFileTest, KeySettingsAreCheckedBeforeUse) {
  struct {
    const char* seed;
    const char* permutation;
    bool valid;
  } cases[] = {
      {"12345", "1,0,3,2,5,4,7,6", true},
      {" 7 ", " 1, 0 ,3,2,5,4,7,6 ", true},
      {nullptr, "1,0,3,2,5,4,7,6", false},      // missing
      {"0", "1,0,3,2,5,4,7,6", false},          // not positive
      {"-5", "1,0,3,2,5,4,7,6", false},
      {"12a", "1,0,3,2,5,4,7,6", false},
      {"99999999999", "1,0,3,2,5,4,7,6", false}, // beyond a LONG
      {"5", nullptr, false},
      {"5", "1,0,3,2,5,4,7", false},            // seven entries
      {"5", "1,0,3,2,5,4,7,6,0", false},        // nine
      {"5", "1,1,3,2,5,4,7,6", false},          // not a permutation
      {"5", "1,0,3,2,5,4,7,8", false},          // no bit 8
      {"5", "1,2,0,3,4,5,6,7", false},          // a 3-cycle: not its own inverse
      {"5", "4,5,6,7,0,1,2,3", false},          // a rotation (by 4), though its own inverse
      {"5", "0,1,2,3,4,5,6,7", false},          // the identity is a rotation too
      {"5", "1,0,3,2,5,4,7,", false},
  };
  for (const auto& c : cases) {
    std::string text = "[TextCipher]\r\n";
    if (c.seed) text += std::string("Seed=") + c.seed + "\r\n";
    if (c.permutation) text += std::string("BitPermutation=") + c.permutation + "\r\n";
    WriteFile("keys.ini", text);
    LONG seed = -1;
    BYTE map[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    const std::string path = temp_ + "/keys.ini";
    EXPECT_EQ(CZMCLibrary::ReadKeySettings(path.c_str(), seed, map), c.valid ? TRUE : FALSE)
        << (c.seed ? c.seed : "-") << " / " << (c.permutation ? c.permutation : "-");
    if (!c.valid) {
      EXPECT_EQ(seed, -1);
    }
  }
  LONG seed = 0;
  BYTE map[8] = {};
  WriteFile("keys.ini", "[TextCipher]\r\nSeed=12345\r\nBitPermutation=1,0,3,2,5,4,7,6\r\n");
  ASSERT_TRUE(CZMCLibrary::ReadKeySettings((temp_ + "/keys.ini").c_str(), seed, map));
  EXPECT_EQ(seed, 12345);
  EXPECT_EQ(std::vector<int>(map, map + 8), (std::vector<int>{1, 0, 3, 2, 5, 4, 7, 6}));
  EXPECT_FALSE(CZMCLibrary::ReadKeySettings((temp_ + "/missing.ini").c_str(), seed, map));
}

// Runs in a temporary folder with a runtime folder of its own, so the deciphered files
// of this test are the only ones there.
class CipherFiles : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    const char* previous = getenv("XDG_RUNTIME_DIR");
    hadRuntime_ = previous != nullptr;
    if (previous) previousRuntime_ = previous;
    char pattern[] = "/tmp/basekit-run-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    runtime_ = pattern;
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  void TearDown() override {
    if (hadRuntime_)
      setenv("XDG_RUNTIME_DIR", previousRuntime_.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(runtime_, ignored);
    KitTest::TearDown();
  }
  std::string DecodedFolder() const { return runtime_ + "/terminal-platform/decoded"; }

  std::string runtime_;
  std::string previousRuntime_;
  bool hadRuntime_ = false;

  // The source as a memory file.
  static void Fill(CMemFile& file, const std::string& bytes) {
    file.SetLength(0);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  }
  std::string Encode(const std::string& bytes, UINT header, const std::string& target = "out.enc") {
    CMemFile source;
    Fill(source, bytes);
    FileEncode(source, (temp_ + "/" + target).c_str(), header);
    return ReadFile(target);
  }
  std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().string());
    return names;
  }
  static std::string DefaultEnciphered(std::string bytes) {
    CZMCLibrary cipher;
    cipher.Encryption(bytes.data(), static_cast<int>(bytes.size()), 1);
    return bytes;
  }
};

TEST_F(CipherFiles, TheHeaderStaysAndTheBodyIsEncipheredBlockByBlock) {
  const UINT header = 36;
  const std::string source = RandomBytes(header + ZMC_FILE_BLOCK + 500, 7);
  const std::string written = Encode(source, header);
  ASSERT_EQ(written.size(), source.size());
  EXPECT_EQ(written.substr(0, header), source.substr(0, header));
  // Every block starts the key anew.
  const std::string first = source.substr(header, ZMC_FILE_BLOCK);
  const std::string second = source.substr(header + ZMC_FILE_BLOCK);
  EXPECT_EQ(written.substr(header, ZMC_FILE_BLOCK), DefaultEnciphered(first));
  EXPECT_EQ(written.substr(header + ZMC_FILE_BLOCK), DefaultEnciphered(second));
}

TEST_F(CipherFiles, ABodyInOneCallDiffersFromBlocksWhenThePeriodDoesNotDivideTheBlock) {
  // Sum 56 ("56" and the zero): a period of 3, which 10240 is no multiple of.
  CZMCLibrary cipher = Seeded(73);
  const std::string body = RandomBytes(ZMC_FILE_BLOCK + 30, 8);
  std::string whole = body;
  cipher.Encryption2New(whole.data(), static_cast<int>(whole.size()), 1);
  std::string blocks = body;
  cipher.Encryption2New(blocks.data(), ZMC_FILE_BLOCK, 1);
  cipher.Encryption2New(blocks.data() + ZMC_FILE_BLOCK, 30, 1);
  EXPECT_EQ(whole.substr(0, ZMC_FILE_BLOCK), blocks.substr(0, ZMC_FILE_BLOCK));
  EXPECT_NE(whole.substr(ZMC_FILE_BLOCK), blocks.substr(ZMC_FILE_BLOCK));
}

TEST_F(CipherFiles, DecodingRestoresTheSourceAtEveryBlockBoundary) {
  const UINT header = 10;
  for (size_t body : {size_t{0}, size_t{1}, size_t{ZMC_FILE_BLOCK - 1}, size_t{ZMC_FILE_BLOCK},
                      size_t{ZMC_FILE_BLOCK + 1}, size_t{2 * ZMC_FILE_BLOCK}, size_t{2 * ZMC_FILE_BLOCK + 77}}) {
    const std::string source = RandomBytes(header + body, static_cast<unsigned>(body));
    const std::string written = Encode(source, header);
    if (body == 0) {
      EXPECT_EQ(written, source);  // a file of just the header is unchanged
    }

    CFile encoded;
    ASSERT_TRUE(encoded.Open((temp_ + "/out.enc").c_str(), CFile::modeRead));
    CFile target;
    FileDecode(encoded, target, header);
    EXPECT_EQ(target.GetPosition(), header);
    std::string decoded(source.size() + 10, '\0');
    target.SeekToBegin();
    const UINT n = target.Read(decoded.data(), static_cast<UINT>(decoded.size()));
    decoded.resize(n);
    EXPECT_EQ(decoded, source) << body;
    target.Close();
  }
}

TEST_F(CipherFiles, TheDecipheredFileIsPrivateAndGoesWithItsLastHandle) {
  const std::string source = RandomBytes(200, 10);
  Encode(source, 4);
  CFile encoded;
  ASSERT_TRUE(encoded.Open((temp_ + "/out.enc").c_str(), CFile::modeRead));
  CFile target;
  FileDecode(encoded, target, 4);
  const std::string path = target.GetFilePath().GetString();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.find(temp_), std::string::npos);  // not beside the source
  EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(DecodedFolder()));
  ASSERT_TRUE(std::filesystem::exists(path));
  // The user's runtime folder, which holds it, admits nobody else.
  const auto perms = std::filesystem::status(runtime_ + "/terminal-platform").permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  // Nobody else may open it, and closing it removes it.
  CFile other;
  EXPECT_FALSE(other.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
  target.Close();
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(CipherFiles, AShortSourceFailsWithoutTouchingThePreviousTarget) {
  WriteFile("out.enc", "previous");
  CMemFile source;
  Fill(source, "short");
  source.SetFilePath("short.dat");
  try {
    FileEncode(source, (temp_ + "/out.enc").c_str(), 36);
    FAIL() << "no exception";
  } catch (CTivException* e) {
    EXPECT_EQ(e->m_nErrorCode, static_cast<UINT>(TIVERR_FILE_HEADER));
    EXPECT_STREQ(e->m_strText1.GetString(), "short.dat");
    e->Delete();
  }
  EXPECT_EQ(ReadFile("out.enc"), "previous");
  EXPECT_EQ(Entries(temp_).size(), 1u);  // no temporary file left beside it
}

TEST_F(CipherFiles, AFailedDecodeLeavesNothingBehind) {
  CMemFile source;
  Fill(source, "abc");
  CFile target;
  try {
    FileDecode(source, target, 36);
    FAIL() << "no exception";
  } catch (CTivException* e) {
    EXPECT_EQ(e->m_nErrorCode, static_cast<UINT>(TIVERR_FILE_HEADER));
    e->Delete();
  }
  EXPECT_EQ(target.m_hFile, CFile::hFileNull);
  ASSERT_TRUE(std::filesystem::exists(DecodedFolder()));
  EXPECT_TRUE(Entries(DecodedFolder()).empty());
}

TEST_F(CipherFiles, TargetsAreReplacedWholeAndTheirFoldersMade) {
  EXPECT_EQ(Encode("HEADbody", 4, "deep/er/out.enc").substr(0, 4), "HEAD");
  WriteFile("out.enc", std::string(5000, 'x'));
  const std::string written = Encode("HEADnew", 4);
  EXPECT_EQ(written.size(), 7u);
  EXPECT_EQ(written.substr(0, 4), "HEAD");
  EXPECT_EQ(Entries(temp_).size(), 2u);  // deep and out.enc

  // A header longer than a block and a folder that cannot be made are refused.
  CMemFile source;
  Fill(source, std::string(ZMC_FILE_BLOCK + 10, 'h'));
  try {
    FileEncode(source, (temp_ + "/big.enc").c_str(), ZMC_FILE_BLOCK + 1);
    FAIL() << "no exception";
  } catch (CTivException* e) {
    EXPECT_EQ(e->m_nErrorCode, static_cast<UINT>(TIVERR_GENERAL));
    e->Delete();
  }
  WriteFile("plain", "a file");
  try {
    FileEncode(source, (temp_ + "/plain/inside.enc").c_str(), 4);
    FAIL() << "no exception";
  } catch (CTivException* e) {
    EXPECT_TRUE(e->IsSystemIOError() || e->m_nFileCause != 0);
    e->Delete();
  }
  EXPECT_FALSE(Exists("big.enc"));
  EXPECT_EQ(ReadFile("plain"), "a file");
}

}  // namespace
}  // namespace kittest
