// The default order frame and the default trade request head, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gateway/orderrecords.h"

namespace {

// A list of spans must run in offset order and without gaps over the whole record.
struct Span {
  int offset;
  int width;
  std::string bytes;  // expected content; one character repeats over the width
};

std::string Expected(const Span& s) {
  return s.bytes.size() == 1 ? std::string(s.width, s.bytes[0]) : s.bytes;
}

std::string Int(int v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// covered is the end of the last span checked. A gap or overlap fails at the next span, and the
// final comparison fails when the list ends short of the record.
void ExpectSpans(const BYTE* p, size_t size, const std::vector<Span>& spans) {
  size_t covered = 0;
  for (const Span& s : spans) {
    EXPECT_EQ(size_t(s.offset), covered) << "spans leave a gap before +" << s.offset;
    const std::string want = Expected(s);
    ASSERT_EQ(want.size(), size_t(s.width)) << "+" << s.offset;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p) + s.offset, s.width), want) << "at +" << s.offset;
    covered = s.offset + s.width;
  }
  EXPECT_EQ(covered, size);
}

TEST(OrderRecords, DefaultFrameAndRequestHeadByteForByte) {
  ORDER_COMMONFRAME f;
  // The 0x5A fill makes a byte that Init leaves untouched show up as 'Z' instead of passing as a
  // zero.
  std::memset(&f, 0x5A, sizeof f);
  f.Init();
  // Built with a count, because a string made from the literal "\0" would be empty. As one
  // character, it repeats over the width of its span.
  const std::string z(1, '\0');
  ExpectSpans(reinterpret_cast<const BYTE*>(&f), sizeof f,
              {{0, 4, Int(2)},       {4, 20, z},   {24, 4, Int(-1)},  {28, 4, Int(-1)},
               {32, 8, z},           {40, 1, "0"}, {41, 71, z},       {112, 8, " "},
               {120, 34, z},         {154, 1, " "}, {155, 1, " "},    {156, 1, "0"},
               {157, 11, z},         {168, 1, "0"}, {169, 4, Int(1)}, {173, 4, Int(1)},
               {177, 16, z},         {193, 1, "1"}, {194, 1, "1"},
               {195, int(sizeof f) - 195, z}});
  EXPECT_EQ(f.dRefPrice, 0.0);
  EXPECT_EQ(f.pCodeTable, nullptr);

  REQ_TRADE r;
  // Same fill as above, so that InitTradeRequest has to set the whole head itself.
  std::memset(&r, 0x5A, sizeof r);
  InitTradeRequest(r);
  ExpectSpans(reinterpret_cast<const BYTE*>(&r), sizeof r,
              {{0, 4, Int(2)}, {4, 4, Int(1)}, {8, 1, "N"}, {9, 20, " "}, {29, 20, z},
               {49, 22, " "}, {71, int(sizeof r) - 71, z}});
  EXPECT_EQ(r.pBody, nullptr);
}

}  // namespace
