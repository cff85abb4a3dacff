/*
 * Pins down the byte layout of frames, polls and the application header, the reader's handling of
 * split and damaged streams, and the cutting of text. Streams are built with EncodeFrame and
 * EncodePoll and fed to a FrameReader, which appends what it decodes to a vector. The damaged ones
 * are valid frames patched at fixed offsets, so a change of layout must be carried into those
 * offsets too. A reader keeps partial input and its error between calls, hence a new one for each
 * stream.
 */
#include "wire.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace hostsim {
namespace {

// The four bytes of requester all differ, so a swapped byte order shows in the layout test.
FrameHeader Header(int tr) {
  FrameHeader h;
  h.trCode = tr;
  h.requester = 0x01020304;
  h.result = 7;
  h.SetTag("ABC");
  return h;
}

// The letters repeat every 23 bytes, so long bodies shrink well, and the same n gives the same
// text again for comparison.
std::string Body(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = char('a' + i % 23);
  return s;
}

// Feed's result is dropped here; callers judge by the number of frames and can ask the reader they
// passed in for its error.
std::vector<Frame> ReadAll(std::string_view bytes, FrameReader* reader) {
  std::vector<Frame> frames;
  reader->Feed(bytes, &frames);
  return frames;
}

TEST(WireFrame, LayoutOfAPlainFrame) {
  std::string f = EncodeFrame(Header(1093), "xyz");
  // The length field does not count itself: 52 + 3 + 4 gives L = 59, while the whole frame is 63
  // bytes.
  ASSERT_EQ(f.size(), 4u + 52 + 3 + 4);
  EXPECT_EQ(GetBE32(f.data()), 59u);                 // L: header + body + trailer
  EXPECT_EQ(GetBE32(f.data() + 4), 10u);             // frame kind
  EXPECT_EQ(GetBE32(f.data() + 4 + 8), 0u);          // uncompressed length
  EXPECT_EQ(GetBE32(f.data() + 4 + 12), 0u);         // flags
  EXPECT_EQ(GetBE32(f.data() + 4 + 16), 0x01020304u);
  EXPECT_EQ(GetBE32(f.data() + 4 + 20), 1u);         // message kind
  EXPECT_EQ(std::string(f.data() + 4 + 24, 20), "ABC                 ");
  EXPECT_EQ(GetBE32(f.data() + 4 + 44), 1093u);
  EXPECT_EQ(GetBE32(f.data() + 4 + 48), 7u);
  EXPECT_EQ(std::string(f.data() + 56, 3), "xyz");
  // The trailer repeats L. Its offset happens to be 59 as well: 4 + 52 + 3.
  EXPECT_EQ(GetBE32(f.data() + 59), 59u);            // trailer
}

TEST(WireFrame, EmptyBodyIsSixtyBytes) {
  std::string f = EncodeFrame(Header(10), {});
  EXPECT_EQ(f.size(), 60u);
  EXPECT_EQ(GetBE32(f.data()), 56u);
}

// The limit is inclusive: 5119 bytes go plain with an uncompressed length of 0, 5120 go compressed
// with 5120 announced.
TEST(WireFrame, CompressionStartsAt5120Bytes) {
  for (size_t n : {size_t(5119), size_t(5120)}) {
    std::string f = EncodeFrame(Header(6440), Body(n));
    const bool compressed = n >= 5120;
    EXPECT_EQ(GetBE32(f.data() + 4 + 12) & 1u, compressed ? 1u : 0u) << n;
    EXPECT_EQ(GetBE32(f.data() + 4 + 8), compressed ? n : 0u) << n;
    if (compressed) {
      EXPECT_LT(f.size(), n);
    }
    FrameReader reader;
    std::vector<Frame> frames = ReadAll(f, &reader);
    ASSERT_EQ(frames.size(), 1u) << FrameErrorText(reader.error());
    EXPECT_EQ(frames[0].body, Body(n));
    EXPECT_EQ(frames[0].header.trCode, 6440);
  }
}

TEST(WireFrame, ForcedCompressionOfASmallBodyReadsBack) {
  std::string f = EncodeFrame(Header(501), "tiny", Compression::Always);
  FrameReader reader;
  std::vector<Frame> frames = ReadAll(f, &reader);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].body, "tiny");
  EXPECT_EQ(frames[0].header.flags & kFlagCompressed, kFlagCompressed);
}

// A poll has the same frame kind, 10, as a full frame but no 52-byte header. Its L of 12 covers
// kind, number and trailer, well below the 56 of a frame with an empty body.
TEST(WireFrame, PollLayoutAndReading) {
  std::string p = EncodePoll(41);
  ASSERT_EQ(p.size(), 16u);
  EXPECT_EQ(GetBE32(p.data()), 12u);
  EXPECT_EQ(GetBE32(p.data() + 4), 10u);
  EXPECT_EQ(GetBE32(p.data() + 8), 41u);
  EXPECT_EQ(GetBE32(p.data() + 12), 12u);
  FrameReader reader;
  std::vector<Frame> frames = ReadAll(p, &reader);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_TRUE(frames[0].poll);
  EXPECT_EQ(frames[0].pollNumber, 41);
}

TEST(WireReader, FramesSplitAtEveryByteArriveOnceWhole) {
  std::string stream = EncodeFrame(Header(1), "first") + EncodePoll(3) + EncodeFrame(Header(2), Body(9000));
  FrameReader reader;
  std::vector<Frame> frames;
  // The view points at a loop variable that is gone after each pass, so the reader must keep its
  // own copy of the bytes. An incomplete frame is no error: Feed returns true.
  for (char c : stream) ASSERT_TRUE(reader.Feed(std::string_view(&c, 1), &frames));
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].body, "first");
  EXPECT_TRUE(frames[1].poll);
  EXPECT_EQ(frames[2].body, Body(9000));
  EXPECT_EQ(reader.pending(), 0u);
}

// Each case is one bad stream and the error the reader must name.
struct BadCase {
  const char* name;
  std::string bytes;
  FrameError error;
};

std::vector<BadCase> BadCases() {
  std::vector<BadCase> cases;
  // Gives only the four length bytes, so these errors must be reported before anything further
  // arrives.
  auto withLength = [](int32_t l) {
    std::string s(4, '\0');
    PutBE32(s.data(), static_cast<uint32_t>(l));
    return s;
  };
  cases.push_back({"zero length", withLength(0), FrameError::BadLength});
  cases.push_back({"negative length", withLength(-5), FrameError::BadLength});
  cases.push_back({"length 614401", withLength(614401), FrameError::BadLength});
  // 20 is more than a poll's 12 but less than the 56 that header and trailer need.
  cases.push_back({"length 20", withLength(20), FrameError::ShortFrame});
  std::string trailer = EncodeFrame(Header(1), "abc");
  PutBE32(trailer.data() + trailer.size() - 4, 1234);
  cases.push_back({"bad trailer", trailer, FrameError::BadTrailer});
  std::string poll = EncodePoll(1);
  PutBE32(poll.data() + 12, 13);
  cases.push_back({"bad poll trailer", poll, FrameError::BadPoll});
  std::string kind = EncodeFrame(Header(1), "abc");
  PutBE32(kind.data() + 4, 11);
  cases.push_back({"bad frame kind", kind, FrameError::BadKind});
  std::string plain = EncodeFrame(Header(1), "abc");
  // 3 is the true size of the body, yet it is refused: without the compressed flag this field must
  // be 0.
  PutBE32(plain.data() + 4 + 8, 3);
  cases.push_back({"uncompressed length on a plain body", plain, FrameError::BadBodySize});
  // 6000 bytes are over the 5120 limit, so this frame and the next three are compressed.
  std::string huge = EncodeFrame(Header(1), Body(6000));
  PutBE32(huge.data() + 4 + 8, 0x7FFFFFFF);
  cases.push_back({"uncompressed length too large", huge, FrameError::BadBodySize});
  std::string shorter = EncodeFrame(Header(1), Body(6000));
  // One less than the real 6000, so the expansion yields a byte too many; 6001 below tests the
  // opposite case.
  PutBE32(shorter.data() + 4 + 8, 5999);
  cases.push_back({"expands beyond the announced length", shorter, FrameError::BadCompression});
  std::string longer = EncodeFrame(Header(1), Body(6000));
  PutBE32(longer.data() + 4 + 8, 6001);
  cases.push_back({"expands short of the announced length", longer, FrameError::BadCompression});
  std::string corrupt = EncodeFrame(Header(1), Body(6000));
  // The body starts at offset 56, so the damage leaves the length field and the frame header as
  // they were.
  for (size_t i = 60; i < 80; ++i) corrupt[i] = char(corrupt[i] ^ 0x5A);
  cases.push_back({"corrupt compressed body", corrupt, FrameError::BadCompression});
  return cases;
}

TEST(WireReader, BadStreamsAreNamedAndStopTheReader) {
  for (const BadCase& c : BadCases()) {
    FrameReader reader;
    std::vector<Frame> frames;
    // A good frame first: it is delivered, the bad one after it is not.
    std::string stream = EncodeFrame(Header(9), "ok") + c.bytes;
    EXPECT_FALSE(reader.Feed(stream, &frames)) << c.name;
    EXPECT_EQ(reader.error(), c.error) << c.name << ": " << FrameErrorText(reader.error());
    ASSERT_EQ(frames.size(), 1u) << c.name;
    EXPECT_EQ(frames[0].body, "ok");
    // Once framing is lost the reader cannot tell where the next frame starts, so even a valid
    // poll is refused.
    EXPECT_FALSE(reader.Feed(EncodePoll(1), &frames)) << c.name << " reader must stay failed";
    EXPECT_EQ(frames.size(), 1u);
  }
}

// Truncations and byte corruptions of a valid stream: the reader either delivers frames
// equal to the ones sent, waits for more, or reports an error; never anything else.
TEST(WireReader, TruncatedAndCorruptStreamsNeverYieldForeignFrames) {
  std::vector<std::string> bodies = {"", "short", Body(5119), Body(5120), Body(20000)};
  std::string stream;
  // The transaction code is the index into bodies, which lets the truncation loop find the body
  // each frame should carry.
  for (size_t i = 0; i < bodies.size(); ++i) stream += EncodeFrame(Header(int(i)), bodies[i]) + EncodePoll(int(i));
  // Cuts at every byte up to 200, through the first small frames, then at every 97th to keep the
  // test quick.
  for (size_t cut = 0; cut <= stream.size(); cut += (cut < 200 ? 1 : 97)) {
    FrameReader reader;
    std::vector<Frame> frames;
    ASSERT_TRUE(reader.Feed(std::string_view(stream).substr(0, cut), &frames)) << cut;
    for (const Frame& f : frames)
      if (!f.poll) {
        EXPECT_EQ(f.body, bodies[size_t(f.header.trCode)]) << cut;
      }
  }
  // A fixed seed repeats the same 400 streams in every run, so a reported round can be reproduced.
  std::mt19937 rng(20261215);
  for (int round = 0; round < 400; ++round) {
    std::string bad = stream;
    int flips = 1 + int(rng() % 4);
    // A new byte may equal the old one, so a round can leave the stream intact; that is why Feed's
    // result is not checked below.
    for (int k = 0; k < flips; ++k) bad[rng() % bad.size()] = char(rng());
    FrameReader reader;
    std::vector<Frame> frames;
    reader.Feed(bad, &frames);
    for (const Frame& f : frames) {
      if (f.poll) continue;
      // A corrupted header field may survive (the wire has no checksum over it), but the
      // body of a compressed frame is checked by the expansion.
      if (f.header.flags & kFlagCompressed) {
        bool known = false;
        // The transaction code may itself be damaged here and cannot serve as an index, so the
        // body is compared with all those sent.
        for (const std::string& b : bodies) known = known || f.body == b;
        EXPECT_TRUE(known) << "round " << round;
      }
      EXPECT_LE(f.body.size(), size_t(kMaxExpandedBody));
    }
  }
}

TEST(WireAppHeader, RoundTripAndLayout) {
  AppHeader h;
  h.status = 'Y';
  h.second = 'N';
  h.message = "登录成功";
  std::string bytes = EncodeAppHeader(h);
  ASSERT_EQ(bytes.size(), 100u);
  EXPECT_EQ(bytes[0], 'Y');
  EXPECT_EQ(bytes[1], 'N');
  EXPECT_EQ(bytes.substr(2, 18), std::string(18, ' '));
  AppHeader back = DecodeAppHeader(bytes);
  EXPECT_EQ(back.status, 'Y');
  EXPECT_EQ(back.message, h.message);
}

TEST(WireText, CutNeverSplitsACharacter) {
  // "中" is two bytes in the code page, the euro sign's neighbour U+0080 four.
  const std::string two = "中";
  // Guards the literal's encoding: in UTF-8 the character would take three bytes and the cuts
  // below would mean something else.
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(CutText("a" + two, 2), "a");
  EXPECT_EQ(CutText("a" + two, 3), "a" + two);
  // The bytes 0x30 are also the digit '0', so a cut cannot be judged by its last byte alone. A
  // limit of 5 leaves three of the four bytes, and the whole character goes.
  const std::string four = "\x81\x30\x81\x30";
  EXPECT_EQ(CutText("ab" + four, 5), "ab");
  EXPECT_EQ(CutText("ab" + four, 6), "ab" + four);
  // A lone lead byte at the end is dropped rather than sent half.
  EXPECT_EQ(CutText("ab\x81", 10), "ab");
}

}  // namespace
}  // namespace hostsim
