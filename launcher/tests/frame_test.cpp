// Frames and replies of the update link: escaping, the check byte, frames split and
// mixed with noise, and the replies that must be dropped.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "basekit/datasecurity.h"
#include "launcher.h"

namespace {

std::string Bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s.push_back(char(b));
  return s;
}

void PutBE(std::string& s, int32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(char((uint32_t(v) >> (8 * i)) & 0xFF));
}

// A reply payload: the 16-byte header and the kind data.
std::string Reply(int32_t kind, const std::string& data, int32_t error = 0, int32_t headerSize = 12,
                  uint32_t window = 0) {
  std::string s;
  PutBE(s, int32_t(window));
  PutBE(s, headerSize);
  PutBE(s, kind);
  PutBE(s, error);
  return s + data;
}

std::string Name(const char* n) {
  std::string s(n);
  s.resize(kUpdateNameLength, ' ');
  return s;
}

TEST(UpdateFrame, EscapesAndChecks) {
  struct {
    std::string body;
    std::string frame;
  } cases[] = {
      // 0x11 goes out as 0x10 0x31; check = 02^10^31^03 = 0x20.
      {Bytes({0x11}), Bytes({0x02, 0x10, 0x31, 0x03, 0x20})},
      // Every special byte is escaped; 'A' passes; check 02^41^03 = 0x40.
      {Bytes({0x41}), Bytes({0x02, 0x41, 0x03, 0x40})},
      // A check below 0x20 gets 0x20 added: 02^1C^03 = 0x1D -> 0x3D.
      {Bytes({0x1C}), Bytes({0x02, 0x1C, 0x03, 0x3D})},
      {Bytes({0x02, 0x03, 0x10, 0x13}),
       Bytes({0x02, 0x10, 0x22, 0x10, 0x23, 0x10, 0x30, 0x10, 0x33, 0x03, 0x02 ^ 0x22 ^ 0x23 ^ 0x30 ^ 0x33 ^ 0x03})},
  };
  for (const auto& c : cases) {
    std::string frame = EncodeUpdateFrame(c.body.data(), c.body.size());
    std::string expect = c.frame;
    if (BYTE(expect.back()) < 0x20) expect.back() = char(BYTE(expect.back()) + 0x20);
    EXPECT_EQ(frame, expect);
  }
  // A received 0x10 0x22 decodes to 0x02.
  std::string body;
  std::string frame = EncodeUpdateFrame("\x02\x41\x42\x43", 4);
  ASSERT_TRUE(DecodeUpdateFrame(frame, body));
  EXPECT_EQ(body, std::string("\x02\x41\x42\x43", 4));
  frame[frame.size() - 1] ^= 0x01;
  EXPECT_FALSE(DecodeUpdateFrame(frame, body));
  // Fewer than 4 body bytes is no message.
  EXPECT_FALSE(DecodeUpdateFrame(EncodeUpdateFrame("abc", 3), body));
}

TEST(UpdateFrame, ReaderSplitsNoiseAndOversizedFrames) {
  std::string a = EncodeUpdateFrame("\x00\x00\x00\x00Hello", 9);
  std::string b = EncodeUpdateFrame("\x10\x11\x13\x02\x03zz", 7);
  std::string bad = EncodeUpdateFrame("wxyz", 4);
  bad.back() ^= 0x05;
  // Noise, a partial frame cut by a new start byte, a bad check, then good frames fed one
  // byte at a time.
  std::string stream = "noise" + a.substr(0, 4) + bad + a + "\x01\x7f" + b;
  CUpdateFrameReader reader;
  std::vector<std::string> got;
  for (char c : stream) {
    BYTE byte = BYTE(c);
    reader.Feed(&byte, 1, [&](const std::string& body) { got.push_back(body); });
  }
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], std::string("\x00\x00\x00\x00Hello", 9));
  EXPECT_EQ(got[1], std::string("\x10\x11\x13\x02\x03zz", 7));

  // A frame that reaches the limit without an end byte is dropped; the next start byte
  // begins afresh.
  std::string huge(size_t(kUpdateFrameLimit) + 10, 'a');
  huge[0] = 0x02;
  got.clear();
  reader.Feed(reinterpret_cast<const BYTE*>(huge.data()), huge.size(), [&](const std::string& s) { got.push_back(s); });
  EXPECT_LT(reader.Pending(), size_t(kUpdateFrameLimit));
  reader.Feed(reinterpret_cast<const BYTE*>(b.data()), b.size(), [&](const std::string& s) { got.push_back(s); });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].size(), 7u);
}

TEST(UpdateReply, DropsMalformedReplies) {
  std::string openData;
  for (int v : {3, 0, 0, 10, 1}) PutBE(openData, v);
  openData += Name("./a.txt.dn");
  std::string list;
  PutBE(list, 2);
  PutBE(list, 7);
  list += Name("./a.dn");
  std::string hugeList;
  PutBE(hugeList, 0x7fffffff);
  PutBE(hugeList, 7);
  hugeList += Name("./a.dn");
  std::string negList;
  PutBE(negList, -1);
  struct {
    const char* what;
    std::string payload;
    bool kept;
  } cases[] = {
      {"header size 11", Reply(UPD_FILE_OPEN, openData, 0, 11), false},
      {"open ok", Reply(UPD_FILE_OPEN, openData), true},
      {"open short", Reply(UPD_FILE_OPEN, openData.substr(0, 119)), false},
      {"data without block number", Reply(UPD_FILE_DATA, "abc"), false},
      {"close short", Reply(UPD_FILE_CLOSE, std::string(115, 0)), false},
      {"finish of 16 bytes", Reply(UPD_FINISH, std::string(16, 0)), false},
      {"finish of 20 bytes", Reply(UPD_FINISH, std::string(20, 0)), true},
      {"list count beyond data", Reply(UPD_FILE_LIST, list), false},
      {"list count huge", Reply(UPD_FILE_LIST, hugeList), false},
      {"list count negative", Reply(UPD_FILE_LIST, negList), false},
      {"unknown kind", Reply(555, std::string(8, 0)), false},
      {"error text of any kind", Reply(UPD_FILE_OPEN, "refused", 1), true},
      {"too short for a header", std::string(15, 0), false},
  };
  for (const auto& c : cases) {
    std::vector<BYTE> record;
    size_t n = 0;
    bool kept = ParseUpdateReply(reinterpret_cast<const BYTE*>(c.payload.data()), c.payload.size(), 2010, record,
                                 n, nullptr);
    EXPECT_EQ(kept, c.kept) << c.what;
  }
}

TEST(UpdateReply, ConvertsListsFilesAndTheSignInAnswer) {
  // A file list with count 0 is delivered.
  std::string empty;
  PutBE(empty, 0);
  std::string p = Reply(UPD_FILE_LIST, empty);
  std::vector<BYTE> record;
  size_t n = 0;
  uint32_t target = 1;
  ASSERT_TRUE(ParseUpdateReply(reinterpret_cast<const BYTE*>(p.data()), p.size(), 2010, record, n, &target));
  EXPECT_EQ(target, 0u);
  ASSERT_EQ(n, 4u);
  const auto* r = reinterpret_cast<const UPDATE_REPLY*>(record.data());
  EXPECT_EQ(r->nKind, UPD_FILE_LIST);
  int32_t count = -1;
  std::memcpy(&count, r->Data(), 4);
  EXPECT_EQ(count, 0);

  // Integers of a FILE_OPEN arrive big-endian and are delivered in host order.
  std::string open;
  for (int v : {5, 1, 0, 70000, 9}) PutBE(open, v);
  open += Name("./tools/a.dll.dn");
  p = Reply(UPD_FILE_OPEN, open, 0, 12, 0x1234);
  ASSERT_TRUE(ParseUpdateReply(reinterpret_cast<const BYTE*>(p.data()), p.size(), 2010, record, n, &target));
  EXPECT_EQ(target, 0x1234u);
  ASSERT_EQ(n, sizeof(UPD_FILE_OPEN_INFO));
  UPD_FILE_OPEN_INFO info;
  std::memcpy(&info, reinterpret_cast<const UPDATE_REPLY*>(record.data())->Data(), sizeof info);
  EXPECT_EQ(info.nTotalFiles, 5);
  EXPECT_EQ(info.nIndex, 1);
  EXPECT_EQ(info.nFileSize, 70000);
  EXPECT_EQ(info.nBlocks, 9);
  EXPECT_EQ(std::string(info.szName, 16), "./tools/a.dll.dn");

  // The sign-in answer is unscrambled and cut to header plus announced length; a length
  // beyond the data drops it.
  struct {
    const char* digits;
    size_t extra;
    bool kept;
    size_t delivered;
  } answers[] = {
      {"000005", 5, true, 109},
      {"     3", 9, true, 107},
      {"000000", 0, true, 104},
      {"000010", 9, false, 0},
      {"99999x", 9, false, 0},
  };
  for (const auto& a : answers) {
    std::string answer(104, ' ');
    std::memcpy(&answer[98], a.digits, 6);
    answer += std::string(a.extra, 'u');
    std::string scrambled = answer;
    DataSecurity(reinterpret_cast<unsigned char*>(scrambled.data()), int(scrambled.size()), 2010, 1);
    p = Reply(UPD_LOGIN, scrambled);
    bool kept = ParseUpdateReply(reinterpret_cast<const BYTE*>(p.data()), p.size(), 2010, record, n, nullptr);
    ASSERT_EQ(kept, a.kept) << a.digits;
    if (!kept) continue;
    ASSERT_EQ(n, a.delivered) << a.digits;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()) + 8, n), answer.substr(0, n));
  }
  // An error reply of the sign-in is delivered as the text, unscrambled.
  p = Reply(UPD_LOGIN, "密码错误", 1);
  ASSERT_TRUE(ParseUpdateReply(reinterpret_cast<const BYTE*>(p.data()), p.size(), 2010, record, n, nullptr));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()) + 8, n), "密码错误");
}

}  // namespace
