// Base64 of buffers and files.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "kittest.h"

namespace kittest {
namespace {

std::string Encode(const std::string& bytes) {
  CBase64 b64;
  char* out = nullptr;
  const UINT size = b64.CreateMatchingEncodingBuffer(static_cast<UINT>(bytes.size()), &out);
  EXPECT_GT(size, 0u);
  b64.EncodeBuffer(const_cast<char*>(bytes.data()), static_cast<UINT>(bytes.size()), out);
  std::string text(out);
  EXPECT_LT(text.size(), size);  // the terminator fits
  std::free(out);
  return text;
}

std::string Decode(const std::string& text) {
  CBase64 b64;
  char* out = nullptr;
  const UINT size = b64.CreateMatchingDecodingBuffer(const_cast<char*>(text.c_str()), &out);
  EXPECT_NE(out, nullptr);
  const UINT written = b64.DecodeBuffer(const_cast<char*>(text.c_str()), out);
  EXPECT_EQ(written, size) << text;  // sized exactly, never too small
  std::string bytes(out, written);
  std::free(out);
  return bytes;
}

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(gen() & 0xFF);
  return bytes;
}

TEST(Base64Test, TheStandardVectorsEncodeAndDecode) {
  struct {
    const char* plain;
    const char* text;
  } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\x00", "//4A"}};
  for (const auto& c : cases) {
    const std::string plain(c.plain, c.plain[0] == '\xff' ? 3 : std::strlen(c.plain));
    EXPECT_EQ(Encode(plain), c.text);
    EXPECT_EQ(Decode(c.text), plain);
  }
}

TEST(Base64Test, LinesHold76CharactersEndedByCrLf) {
  const std::string bytes = RandomBytes(57 * 2 + 1, 1);
  const std::string line = Encode(bytes.substr(0, 57));
  ASSERT_EQ(line.size(), 78u);
  EXPECT_EQ(line.substr(76), "\r\n");
  const std::string longer = Encode(bytes.substr(0, 58));
  ASSERT_EQ(longer.size(), 82u);
  EXPECT_EQ(longer.substr(0, 78), line);
  EXPECT_EQ(longer.substr(80), "==");
  const std::string two = Encode(bytes);
  EXPECT_EQ(two.substr(76, 2), "\r\n");
  EXPECT_EQ(two.substr(154, 2), "\r\n");
  EXPECT_EQ(two.size(), 78u * 2 + 4);
}

TEST(Base64Test, RequiredSizesCountGroupsLineBreaksAndTheTerminator) {
  CBase64 b64;
  struct {
    UINT bytes, size;
  } cases[] = {{0, 1}, {1, 5}, {3, 5}, {4, 9}, {56, 79}, {57, 79}, {58, 83}, {114, 157}};
  for (const auto& c : cases) EXPECT_EQ(b64.CalculateRecquiredEncodeOutputBufferSize(c.bytes), c.size) << c.bytes;
  EXPECT_EQ(b64.CalculateRecquiredEncodeOutputBufferSize(0xFFFFFFFFu), 0u);  // does not fit
}

TEST(Base64Test, DecodingSkipsWhatIsNotBase64) {
  EXPECT_EQ(Decode("Zm9v\r\nYmFy"), "foobar");
  EXPECT_EQ(Decode(" Zm 9v\tYm\nFy \r\n"), "foobar");
  EXPECT_EQ(Decode("Zm9v*YmFy!"), "foobar");
  // A double-byte character is skipped whole, even when its second byte is a letter.
  EXPECT_EQ(Decode("Zm9v\x81\x41YmFy"), "foobar");
  // An incomplete last group is not decoded.
  EXPECT_EQ(Decode("Zm9vYm"), "foo");
  EXPECT_EQ(Decode("Zm9vY"), "foo");
}

TEST(Base64Test, DecodeSizesCountOnlyTheGroupsThatAreDecoded) {
  CBase64 b64;
  struct {
    const char* text;
    UINT size;
  } cases[] = {
      {"", 0},          {"Zg==", 1},       {"Zm8=", 2},         {"Zm9v", 3},
      {"QUJD=", 3},     // a stray '=' after a whole group
      {"Q U J D", 3},   // blanks counted out
      {"QQ==QUJD", 4},  // a padded group followed by another
      {"Zm9v\r\n\r\n\r\n\r\n\r\n", 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(b64.CalculateRecquiredDecodeOutputBufferSize(const_cast<char*>(c.text)), c.size) << c.text;
    EXPECT_EQ(Decode(c.text).size(), c.size) << c.text;
  }
}

TEST(Base64Test, GroupsDecodeToTheirByteCounts) {
  CBase64 b64;
  char out[3] = {'x', 'x', 'x'};
  EXPECT_EQ(b64.DecodeByteQuartet(const_cast<char*>("Zg=="), out), 1u);
  EXPECT_EQ(out[0], 'f');
  EXPECT_EQ(out[1], 'x');  // nothing written past the count
  EXPECT_EQ(b64.DecodeByteQuartet(const_cast<char*>("Zm8="), out), 2u);
  EXPECT_EQ(b64.DecodeByteQuartet(const_cast<char*>("Zm9v"), out), 3u);
  char four[5] = {};
  b64.EncodeByteTriple(const_cast<char*>("f"), 1, four);
  EXPECT_STREQ(four, "Zg==");
}

TEST(Base64Test, AnyBufferSurvivesTheRoundTrip) {
  for (size_t n = 0; n < 200; n += 7) {
    const std::string bytes = RandomBytes(n, static_cast<unsigned>(n));
    EXPECT_EQ(Decode(Encode(bytes)), bytes) << n;
  }
}

using Base64FileTest = KitTest;

TEST_F(Base64FileTest, FilesRoundTripInLinesOf76) {
  CBase64 b64;
  const std::string bytes = RandomBytes(57 * 3 + 20, 3);
  WriteFile("plain.bin", bytes);
  const std::string plain = temp_ + "/plain.bin", text = temp_ + "/plain.b64", back = temp_ + "/back.bin";
  ASSERT_EQ(b64.EncodeFile(plain.c_str(), text.c_str()), static_cast<UINT>(CBase64::fileOk));
  const std::string written = ReadFile("plain.b64");
  ASSERT_EQ(written.size(), 3u * 78 + 28);
  for (int line = 0; line < 3; ++line) EXPECT_EQ(written.substr(line * 78 + 76, 2), "\r\n");
  EXPECT_EQ(written.find('\n', 3 * 78), std::string::npos);  // the last line has no break
  ASSERT_EQ(b64.DecodeFile(text.c_str(), back.c_str()), static_cast<UINT>(CBase64::fileOk));
  EXPECT_EQ(ReadFile("back.bin"), bytes);
}

TEST_F(Base64FileTest, LongAndUnevenLinesDecodeWhole) {
  CBase64 b64;
  const std::string bytes = RandomBytes(300, 4);
  std::string text = Encode(bytes);
  std::string oneLine;
  for (char c : text)
    if (c != '\r' && c != '\n') oneLine += c;
  // One line of 400 characters, then the same text broken every 10 characters.
  WriteFile("long.b64", oneLine + "\r\n");
  std::string uneven;
  for (size_t i = 0; i < oneLine.size(); i += 10) uneven += oneLine.substr(i, 10) + "\r\n";
  WriteFile("uneven.b64", uneven);
  for (const char* name : {"long.b64", "uneven.b64"}) {
    const std::string source = temp_ + "/" + name, target = temp_ + "/out.bin";
    ASSERT_EQ(b64.DecodeFile(source.c_str(), target.c_str()), static_cast<UINT>(CBase64::fileOk)) << name;
    EXPECT_EQ(ReadFile("out.bin"), bytes) << name;
  }
}

TEST_F(Base64FileTest, FailuresAreReportedAndKeepThePreviousTarget) {
  CBase64 b64;
  WriteFile("target", "previous");
  const std::string missing = temp_ + "/missing", target = temp_ + "/target";
  EXPECT_EQ(b64.EncodeFile(missing.c_str(), target.c_str()), static_cast<UINT>(CBase64::fileSourceError));
  EXPECT_EQ(b64.DecodeFile(missing.c_str(), target.c_str()), static_cast<UINT>(CBase64::fileSourceError));
  EXPECT_EQ(b64.EncodeFile(nullptr, target.c_str()), static_cast<UINT>(CBase64::fileSourceError));
  EXPECT_EQ(ReadFile("target"), "previous");

  WriteFile("source", "Zm9v");
  const std::string source = temp_ + "/source", blocked = temp_ + "/target/inside";
  EXPECT_EQ(b64.EncodeFile(source.c_str(), blocked.c_str()), static_cast<UINT>(CBase64::fileTargetError));
  EXPECT_EQ(b64.DecodeFile(source.c_str(), blocked.c_str()), static_cast<UINT>(CBase64::fileTargetError));
  EXPECT_EQ(ReadFile("target"), "previous");

  ASSERT_EQ(b64.DecodeFile(source.c_str(), target.c_str()), static_cast<UINT>(CBase64::fileOk));
  EXPECT_EQ(ReadFile("target"), "foo");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(temp_)) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2);  // source and target, no temporary file
}

}  // namespace
}  // namespace kittest
