/*
 * Drives DataCompress2 in both modes and checks its result, the size it reports and that nothing
 * is written past the given capacity. Most tests go through Call, which runs the routine on a
 * GuardedBuffer and hands back copies in a Result. MustCompress makes the valid streams that the
 * expanding tests start from, or then damage. Inputs come from a fixed pattern or a seeded
 * generator, so each run sees the same bytes.
 */
#include "compactor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr size_t kGuard = 64;
constexpr unsigned char kGuardByte = 0xA5;

// An output buffer of a given capacity followed by guard bytes that must survive every call.
class GuardedBuffer {
 public:
  // The guard bytes keep the vector from being empty, so data() is a real pointer even at capacity
  // 0, and a stray write there changes a guard byte.
  explicit GuardedBuffer(unsigned int capacity) : capacity_(capacity), data_(capacity + kGuard, 0x5A) {
    std::memset(data_.data() + capacity, kGuardByte, kGuard);
  }
  unsigned char* data() { return data_.data(); }
  unsigned int capacity() const { return capacity_; }
  bool GuardIntact() const {
    for (size_t i = 0; i < kGuard; ++i) {
      if (data_[capacity_ + i] != kGuardByte) return false;
    }
    return true;
  }
  // n must not pass the capacity plus the guard; Call passes the size the routine reported.
  Bytes Take(unsigned int n) const { return Bytes(data_.begin(), data_.begin() + n); }

 private:
  unsigned int capacity_;
  Bytes data_;
};

Bytes TextLike(size_t n) {
  static const char kWords[] = "cu2702 SHFE 78000.0 bid ask volume open interest ";
  Bytes b(n);
  // Steps through the words by 7 and shifts by one more every 13 bytes, which mixes the text but
  // leaves it easy to compress. The - 1 keeps the string's closing null out.
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(kWords[(i * 7 + i / 13) % (sizeof kWords - 1)]);
  return b;
}

Bytes Random(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes b(n);
  for (auto& c : b) c = static_cast<unsigned char>(gen());
  return b;
}

struct Result {
  int rc;
  unsigned int produced;
  Bytes out;
  bool guardIntact;
};

// cap goes in as the room and comes back as the size produced, so the original capacity is kept
// apart for the buffer. Empty input is passed as a null pointer with length 0. After a failure out
// is empty, so partial bytes are not compared.
Result Call(const Bytes& in, unsigned int capacity, int mode) {
  GuardedBuffer buf(capacity);
  unsigned int cap = capacity;
  int rc = DataCompress2(buf.data(), &cap, in.empty() ? nullptr : in.data(),
                         static_cast<unsigned int>(in.size()), mode);
  return {rc, cap, buf.Take(rc ? cap : 0), buf.GuardIntact()};
}

// Sized as the link's sender sizes it: twice the body plus 32.
Bytes MustCompress(const Bytes& in) {
  // EXPECT is used because GoogleTest's ASSERT macros cannot stand in a function that returns a
  // value. A failure thus gives an empty result, not an early end. For an empty body the 32 extra
  // bytes are all the room there is.
  Result r = Call(in, static_cast<unsigned int>(2 * in.size() + 32), COMPACTOR_COMPRESS);
  EXPECT_NE(r.rc, 0);
  EXPECT_TRUE(r.guardIntact);
  return r.out;
}

struct RoundTripCase {
  const char* label;
  size_t size;
  bool incompressible;
};

class CompactorRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(CompactorRoundTrip, ExpandGivesBackTheInputWithTheReceiversSizing) {
  const RoundTripCase& c = GetParam();
  Bytes input = c.incompressible ? Random(c.size, 7) : TextLike(c.size);
  Bytes packed = MustCompress(input);
  ASSERT_FALSE(packed.empty());
  // Only long, patterned text must shrink, at 5120 bytes to under 1280. Random bytes can come out
  // slightly longer than they went in.
  if (!c.incompressible && c.size >= 5120) {
    EXPECT_LT(packed.size(), input.size() / 4);
  }
  // The receiver allocates the announced uncompressed length plus 32.
  Result r = Call(packed, static_cast<unsigned int>(input.size() + 32), COMPACTOR_EXPAND);
  ASSERT_NE(r.rc, 0);
  EXPECT_TRUE(r.guardIntact);
  EXPECT_EQ(r.produced, input.size());
  EXPECT_TRUE(r.out == input);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CompactorRoundTrip,
    testing::Values(RoundTripCase{"Empty", 0, false}, RoundTripCase{"OneByte", 1, false},
                    RoundTripCase{"Small", 300, false}, RoundTripCase{"Below5120", 5119, false},
                    RoundTripCase{"At5120", 5120, false}, RoundTripCase{"OneMegabyte", 1 << 20, false},
                    RoundTripCase{"RandomSmall", 300, true}, RoundTripCase{"Random5120", 5120, true},
                    RoundTripCase{"RandomOneMegabyte", 1 << 20, true}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.label); });

TEST(CompactorCapacity, CompressFailsCleanlyOneByteShortAndSucceedsAtExactSize) {
  for (bool incompressible : {false, true}) {
    Bytes input = incompressible ? Random(5120, 11) : TextLike(5120);
    Bytes packed = MustCompress(input);
    // The size found with ample room is the least that works: the same input gives the same
    // stream, so one byte less must fail.
    unsigned int need = static_cast<unsigned int>(packed.size());

    Result exact = Call(input, need, COMPACTOR_COMPRESS);
    EXPECT_NE(exact.rc, 0);
    EXPECT_EQ(exact.produced, need);
    EXPECT_TRUE(exact.guardIntact);

    Result shortBy1 = Call(input, need - 1, COMPACTOR_COMPRESS);
    EXPECT_EQ(shortBy1.rc, 0) << "incompressible=" << incompressible;
    EXPECT_EQ(shortBy1.produced, 0u);
    EXPECT_TRUE(shortBy1.guardIntact);
  }
}

TEST(CompactorCapacity, ExpandFailsCleanlyOneByteShortAndSucceedsAtExactSize) {
  for (size_t size : {size_t{1}, size_t{5119}, size_t{5120}, size_t{1} << 20}) {
    Bytes input = TextLike(size);
    Bytes packed = MustCompress(input);
    unsigned int n = static_cast<unsigned int>(size);

    Result exact = Call(packed, n, COMPACTOR_EXPAND);
    EXPECT_NE(exact.rc, 0) << size;
    EXPECT_TRUE(exact.out == input) << size;
    EXPECT_TRUE(exact.guardIntact);

    // For the one-byte input this is a capacity of 0, the smallest room there is.
    Result shortBy1 = Call(packed, n - 1, COMPACTOR_EXPAND);
    EXPECT_EQ(shortBy1.rc, 0) << size;
    EXPECT_EQ(shortBy1.produced, 0u);
    EXPECT_TRUE(shortBy1.guardIntact) << size;
  }
}

TEST(CompactorCapacity, ZeroCapacityFailsForBothModes) {
  Bytes input = TextLike(10);
  EXPECT_EQ(Call(input, 0, COMPACTOR_COMPRESS).rc, 0);
  EXPECT_EQ(Call(MustCompress(input), 0, COMPACTOR_EXPAND).rc, 0);
  // An empty stream expands into no room at all.
  Result empty = Call(MustCompress({}), 0, COMPACTOR_EXPAND);
  // Success is told by the result, not by the size, which is rightly 0 here.
  EXPECT_NE(empty.rc, 0);
  EXPECT_EQ(empty.produced, 0u);
}

// The members are built in the order they are declared, so input_ must stay above packed_. room_
// is larger than the 200 bytes need, so a failure comes from the input and not from lack of space.
class CompactorBadInput : public testing::Test {
 protected:
  Bytes input_ = TextLike(200);
  Bytes packed_ = MustCompress(input_);
  unsigned int room_ = 200 + 32;
};

TEST_F(CompactorBadInput, EveryTruncationOfACompressedBlockFails) {
  // Starts at 0, the empty input, and stops one byte short of the whole stream. Losing just the
  // last byte already breaks the closing checksum.
  for (size_t len = 0; len < packed_.size(); ++len) {
    Bytes cut(packed_.begin(), packed_.begin() + len);
    Result r = Call(cut, room_, COMPACTOR_EXPAND);
    EXPECT_EQ(r.rc, 0) << "truncated to " << len << " of " << packed_.size();
    EXPECT_EQ(r.produced, 0u);
    EXPECT_TRUE(r.guardIntact);
  }
}

// A changed byte may still decode to something; the header check or the Adler-32 at the end is
// what catches it then.
TEST_F(CompactorBadInput, EveryFlippedByteFails) {
  for (size_t i = 0; i < packed_.size(); ++i) {
    Bytes bad = packed_;
    bad[i] ^= 0xFF;
    Result r = Call(bad, room_, COMPACTOR_EXPAND);
    EXPECT_EQ(r.rc, 0) << "byte " << i << " flipped";
    EXPECT_TRUE(r.guardIntact);
  }
}

TEST_F(CompactorBadInput, BytesAfterTheStreamFail) {
  Bytes padded = packed_;
  // The stream itself is whole, but one byte is left unread, and that alone makes the call fail.
  padded.push_back(0);
  EXPECT_EQ(Call(padded, room_, COMPACTOR_EXPAND).rc, 0);
}

TEST_F(CompactorBadInput, PlainBytesAreNotAStream) {
  EXPECT_EQ(Call(input_, room_, COMPACTOR_EXPAND).rc, 0);
  EXPECT_EQ(Call(Random(5120, 3), 10000, COMPACTOR_EXPAND).rc, 0);
}

TEST(CompactorArguments, BadArgumentsFail) {
  Bytes input = TextLike(50);
  unsigned char out[256];
  unsigned int cap = sizeof out;
  EXPECT_EQ(DataCompress2(out, nullptr, input.data(), 50, COMPACTOR_COMPRESS), 0);
  EXPECT_EQ(DataCompress2(out, &cap, input.data(), 50, 2), 0);
  EXPECT_EQ(cap, 0u);
  // A failing call sets cap to 0, so it is filled again each time; otherwise the next call would
  // fail for lack of room and not for the argument under test.
  cap = sizeof out;
  EXPECT_EQ(DataCompress2(out, &cap, nullptr, 50, COMPACTOR_COMPRESS), 0);
  cap = sizeof out;
  EXPECT_EQ(DataCompress2(nullptr, &cap, input.data(), 50, COMPACTOR_COMPRESS), 0);
  cap = sizeof out;
  // A null input is allowed with length 0, but no bytes are not a stream, so expanding them fails.
  EXPECT_EQ(DataCompress2(out, &cap, nullptr, 0, COMPACTOR_EXPAND), 0);
}

}  // namespace
