// The private framed protocol: frames round-trip, every malformed frame is refused with
// a reason, and no input crashes the reader.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "ctp_wire.h"

namespace ctpwire {
namespace {

// Checks the wire protocol from both ends: tests build frames with EncodeFrame, feed their bytes
// to a FrameReader and look at what Next returns. The flag given to the reader's constructor says
// whether the bytes come from a client, and it changes which frames are accepted. Order supplies
// the record body that most frame tests use; it clears the whole struct first, so two calls give
// identical bytes and whole bodies can be compared. The remaining tests cover the small body
// codecs and the parsing of front addresses.
std::string Order() {
  CThostFtdcInputOrderField o;
  std::memset(&o, 0, sizeof o);
  SetField(o.InstrumentID, "cu2701");
  o.VolumeTotalOriginal = 3;
  return std::string(reinterpret_cast<const char*>(&o), sizeof o);
}

TEST(Wire, RequestAndAnswerFramesRoundTrip) {
  FrameReader server(true);
  std::string frame = EncodeFrame(kReqOrderInsert, 77, 5, Order());
  // Fed a byte at a time, the frame comes out once, whole.
  Frame f;
  // Stops one byte short of the end, so every proper prefix must answer kNeedMore; the last byte
  // is appended separately below.
  for (size_t i = 0; i + 1 < frame.size(); ++i) {
    server.Append(&frame[i], 1);
    ASSERT_EQ(server.Next(&f), FrameReader::kNeedMore);
  }
  server.Append(&frame.back(), 1);
  ASSERT_EQ(server.Next(&f), FrameReader::kFrame);
  EXPECT_EQ(f.header.kind, kReqOrderInsert);
  EXPECT_EQ(f.header.requestId, 77);
  EXPECT_EQ(f.header.serial, 5u);
  EXPECT_EQ(f.body, Order());
  // The frame has been consumed: asking again must not hand it out twice.
  EXPECT_EQ(server.Next(&f), FrameReader::kNeedMore);

  CThostFtdcRspInfoField info{};
  info.ErrorID = 31;
  SetField(info.ErrorMsg, "no money");
  std::string order = Order();
  std::string answer = EncodeFrame(RspOf(kReqOrderInsert), 77, 5,
                                   EncodeAnswer(kLast, &info, order.data(), order.size()));
  // Answers travel the other way, so this reader is built for frames that don't come from a
  // client.
  FrameReader client(false);
  client.Append(answer.data(), answer.size());
  ASSERT_EQ(client.Next(&f), FrameReader::kFrame);
  Answer a;
  ASSERT_TRUE(DecodeAnswer(f.header.kind, f.body, &a));
  EXPECT_TRUE(a.flags & kLast);
  ASSERT_NE(a.info, nullptr);
  EXPECT_EQ(a.info->ErrorID, 31);
  ASSERT_NE(a.record, nullptr);
  // The record is a bare pointer without a length, so the size of the struct bounds the
  // comparison.
  EXPECT_EQ(std::string(a.record, sizeof(CThostFtdcInputOrderField)), order);
}

TEST(Wire, SmallBodiesRoundTrip) {
  WelcomeBody w;
  SetField(w.tradingDay, "20261215");
  w.side = kSideTrader;
  // The numbers differ from one another, so a decoder that took a neighbouring field would fail
  // the checks on 700 and 9.
  w.heartbeatMs = 100;
  w.timeoutMs = 700;
  w.queryRate = 3;
  w.queryInFlight = 1;
  w.orderRate = 50;
  w.orderInFlight = 9;
  WelcomeBody back;
  ASSERT_TRUE(DecodeWelcome(EncodeWelcome(w), &back));
  EXPECT_STREQ(back.tradingDay, "20261215");
  EXPECT_EQ(back.timeoutMs, 700u);
  EXPECT_EQ(back.orderInFlight, 9u);

  LoginExt e;
  e.privateMode = THOST_TERT_RESUME;
  e.publicMode = THOST_TERT_QUICK;
  e.known = kKnownPrivate;
  e.privateSeq = 12345;
  SetField(e.seqDay, "20261214");
  LoginExt eb;
  ASSERT_TRUE(DecodeLoginExt(EncodeLoginExt(e), &eb));
  EXPECT_EQ(eb.privateMode, THOST_TERT_RESUME);
  EXPECT_EQ(eb.known, kKnownPrivate);
  EXPECT_EQ(eb.privateSeq, 12345u);
  EXPECT_STREQ(eb.seqDay, "20261214");
  // The encoder still writes this mode; it is the decoder that must refuse it.
  e.privateMode = 7;
  EXPECT_FALSE(DecodeLoginExt(EncodeLoginExt(e), &eb));
}

// One refused input: the label printed on failure, the raw bytes, and the direction given to the
// reader.
struct BadFrame {
  const char* what;
  std::string bytes;
  bool fromClient;
};

TEST(Wire, MalformedFramesAreRefused) {
  std::string order = Order();
  std::string good = EncodeFrame(kReqOrderInsert, 1, 1, order);
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string badVersion = good;
  badVersion[2] = 9;
  // Only the header is kept. The refusal must come from the announced length alone, since a reader
  // waiting for the body would answer kNeedMore.
  std::string huge = good.substr(0, kHeaderSize);
  huge[4] = huge[5] = huge[6] = char(0xff);
  // The explicit length 4 keeps the zero bytes of the count; without it the literal would end
  // after its first byte. The count says 3 while 31 bytes of ids follow.
  std::string sub = EncodeFrame(kReqSubscribeMarketData, 0, 1, std::string("\x03\0\0\0", 4) + std::string(31, 'a'));
  std::string zero = EncodeFrame(kReqSubscribeMarketData, 0, 1, std::string(4, '\0'));
  // The body has 1 + 7 + 656 = 664 bytes, as long as the client notice below (8 + 656), which
  // leaves the flag byte 0x80 as the oddity.
  std::string badFlags = EncodeFrame(kRtnOrder, 0, 1, std::string(1, char(0x80)) + std::string(7 + 656, '\0'));
  const BadFrame cases[] = {
      {"bad magic", badMagic, true},
      {"bad version", badVersion, true},
      {"unknown kind", EncodeFrame(200, 0, 0, {}), true},
      {"body over the limit", huge, true},
      {"record one byte short", EncodeFrame(kReqOrderInsert, 1, 1, order.substr(1)), true},
      {"record one byte long", EncodeFrame(kReqOrderInsert, 1, 1, order + "x"), true},
      {"log-in without flow positions", EncodeFrame(kReqUserLogin, 1, 1, std::string(224, '\0')), true},
      {"subscription count and ids disagree", sub, true},
      {"subscription of nothing", zero, true},
      {"heartbeat with a body", EncodeFrame(kHeartbeat, 0, 0, "x"), true},
      {"a notice from a client", EncodeFrame(kRtnOrder, 0, 0, std::string(8 + 656, '\0')), true},
      {"a request from a front", good, false},
      {"unknown answer flags", badFlags, false},
      {"notice record cut", EncodeFrame(kRtnOrder, 0, 1, EncodeAnswer(0, nullptr, order.data(), 100)), false},
      {"welcome of a bad size", EncodeFrame(kWelcome, 0, 0, std::string(10, '\0')), false},
  };
  for (const BadFrame& c : cases) {
    // Each case needs a fresh reader, because an error is permanent, as the second Next call
    // checks.
    FrameReader r(c.fromClient);
    r.Append(c.bytes.data(), c.bytes.size());
    Frame f;
    EXPECT_EQ(r.Next(&f), FrameReader::kError) << c.what;
    EXPECT_FALSE(r.error().empty()) << c.what;
    EXPECT_EQ(r.Next(&f), FrameReader::kError) << c.what << ": the reader stays failed";
  }
}

TEST(Wire, RandomBytesNeverCrashTheReader) {
  std::mt19937 rng(12345);  // fixed: the same inputs on every run
  std::string order = Order();
  std::string good = EncodeFrame(kReqOrderInsert, 1, 1, order);
  for (int round = 0; round < 3000; ++round) {
    // Two frames back to back let damage fall in the first, the second or both, and let a chunk
    // span the boundary.
    std::string bytes = good + good;
    int flips = 1 + int(rng() % 6);
    // A position may be hit twice or receive its old value, so some rounds stay undamaged.
    for (int i = 0; i < flips; ++i) bytes[rng() % bytes.size()] = char(rng());
    // The + 1 makes the full length possible too; lengths run from 0 to the whole buffer.
    bytes.resize(rng() % (bytes.size() + 1));
    for (bool fromClient : {true, false}) {
      FrameReader r(fromClient);
      size_t at = 0;
      Frame f;
      while (at < bytes.size()) {
        size_t n = std::min(bytes.size() - at, size_t(1 + rng() % 64));
        r.Append(bytes.data() + at, n);
        at += n;
        FrameReader::Result res;
        // Drains all complete frames before more bytes are added. Whatever the reader does hand
        // out must still satisfy the size limit and CheckBody.
        while ((res = r.Next(&f)) == FrameReader::kFrame) {
          ASSERT_LE(f.body.size(), kMaxBody);
          ASSERT_TRUE(CheckBody(f.header, f.body, fromClient).empty());
        }
        if (res == FrameReader::kError) break;
      }
    }
  }
}

TEST(Wire, FrontAddresses) {
  // Host and port count only for accepted texts; refused rows carry fillers. The rows pin the port
  // range at both ends: 1 and 65535 pass, 0 and 65536 don't.
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  } cases[] = {
      {"tcp://127.0.0.1:41205", true, "127.0.0.1", 41205},
      {"tcp://localhost:1/", true, "localhost", 1},
      {"tcp://front-1.example:65535", true, "front-1.example", 65535},
      {"udp://127.0.0.1:41205", false, "", 0},
      {"tcp://127.0.0.1", false, "", 0},
      {"tcp://127.0.0.1:0", false, "", 0},
      {"tcp://127.0.0.1:65536", false, "", 0},
      {"tcp://127.0.0.1:12a", false, "", 0},
      {"tcp://:41205", false, "", 0},
      {"tcp://bad host:41205", false, "", 0},
      {"", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string host;
    int port = 0;
    EXPECT_EQ(ParseFrontAddress(c.text, &host, &port), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(host, c.host);
      EXPECT_EQ(port, c.port);
    }
  }
}

}  // namespace
}  // namespace ctpwire
