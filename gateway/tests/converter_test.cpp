// Request bodies and reply records by TR code: sizes, byte order, counts checked against
// the body before any row is copied.
#include <algorithm>

#include "gwtest.h"

using namespace gwtest;

namespace {

// Checks the packet converter in both directions without a network. For requests, BuildRequest
// runs a record through MakeDataServerSndPacket and returns the result with the bytes produced.
// For replies, Convert wraps a raw body in a DATA_RCVITEM, runs ConvDataServerRcvPacket and splits
// the output into head and body. Output buffers are filled with 0xEE first, so that bytes left
// unwritten can be told from zeros. Each test builds its own records and shares no state with the
// others.
struct Built {
  int result;
  std::string body;
};

// Takes the record by reference because the converter also rewrites fields of its head, which some
// tests read afterwards. The length starts at -1, so the check for 0 on a refusal proves that the
// converter set it.
Built BuildRequest(DATA_REQRECORD& rec) {
  std::vector<BYTE> out(gateway::kMaxRequestBody + 64, 0xEE);
  int len = -1, spare = -1;
  int r = MakeDataServerSndPacket(nullptr, &rec, out.data(), &len, &spare);
  EXPECT_EQ(spare, 0);
  if (!r) {
    EXPECT_EQ(len, 0);
  }
  // A length of zero or less becomes an empty string; a negative int cast to size_t would ask for
  // an enormous one.
  return Built{r, std::string(reinterpret_cast<char*>(out.data()), size_t(len > 0 ? len : 0))};
}

// The record only borrows the input, so the caller's structure and the rows it points to must live
// until BuildRequest has run.
DATA_REQRECORD Record(int tr, void* input) {
  DATA_REQRECORD rec;
  rec.hdr = Head(tr);
  rec.pInData = input;
  return rec;
}

// Four bytes, highest first: BE(3) is 00 00 00 03 and BE(uint32_t(-2)) is FF FF FF FE.
std::string BE(uint32_t v) {
  std::string s(4, '\0');
  hostsim::PutBE32(&s[0], v);
  return s;
}

// Fills with NULs up to 31 bytes; a longer code would be cut there and lose its terminator.
std::string Code31(const std::string& code) {
  std::string s = code;
  s.resize(31, '\0');
  return s;
}

// A size of 0 and a size of -1 mean different things: TR 10, 500 or 1093 are known requests
// without fixed bytes, while -1 says that the code cannot be requested at all.
TEST(RequestLayout, BaseSizesByTrCode) {
  const std::pair<int, int> sizes[] = {
      {10, 0},     {500, 0},    {59001, 0},  {1093, 0},   {103, 12},   {501, 46},   {502, 47},   {503, 13},
      {504, 9},    {509, 29},   {510, 358},  {1001, 166}, {1004, 4},   {1026, 43},  {1033, 39},  {1100, 40},
      {1110, 5},   {1111, 9},   {1120, 55},  {1121, 55},  {1123, 52},  {1130, 40},  {1140, 45},  {1202, 40},
      {1222, 32},  {1223, 32},  {1238, 40},  {1239, 8},   {1271, 48},  {4001, 211}, {4121, 47},  {4122, 47},
      {4510, 10},  {4526, 18},  {4530, 20},  {4702, 23},  {4703, 47},  {6001, 35},  {6310, 356}, {6320, 47},  {6440, 28},
      {7001, 10},  {7002, 18},  {51000, 31}, {59002, 27},
  };
  for (auto [tr, size] : sizes) EXPECT_EQ(gateway::RequestBaseSize(tr), size) << "TR " << tr;
  EXPECT_EQ(gateway::RequestBaseSize(101), -1);  // answers only
  EXPECT_EQ(gateway::RequestBaseSize(4242), -1);
}

// The count takes 4 bytes and each code 31, so three codes give 4 + 3 * 31 = 97.
TEST(RequestLayout, ThreeCodesOfTr1004Give97BytesStartingWithTheCount) {
  std::string codes = Code31("IF2612") + Code31("m2701") + Code31("SR701");
  TR1004_INPUT in{3, codes.data()};
  DATA_REQRECORD rec = Record(1004, &in);
  Built b = BuildRequest(rec);
  ASSERT_EQ(b.result, 1);
  ASSERT_EQ(b.body.size(), 97u);
  // The explicit length is needed because the text starts with a NUL; without it the string would
  // be empty.
  EXPECT_EQ(b.body.substr(0, 4), std::string("\0\0\0\3", 4));
  EXPECT_EQ(b.body.substr(4), codes);
}

TEST(RequestLayout, IntegersGoBigEndianAndTextUnchanged) {
  // TR 1033: code, then two integers.
  struct {
    char code[31];
    int a;
    // Packed, since otherwise the compiler would align the first integer to offset 32 and the
    // converter, which expects it at 31, would read shifted bytes. The fields add up to 31 + 4 + 4
    // = 39, the base size of TR 1033.
    int b;
  } __attribute__((packed)) in{};
  strcpy(in.code, "IF2612");
  in.a = 60;
  in.b = -2;
  DATA_REQRECORD rec = Record(1033, &in);
  Built b = BuildRequest(rec);
  ASSERT_EQ(b.result, 1);
  EXPECT_EQ(b.body, Code31("IF2612") + BE(60) + BE(uint32_t(-2)));
}

TEST(RequestLayout, HeadChangesOfTr1093And4526) {
  // A null input is accepted here because TR 1093 has a base size of 0; TR 1130, which has fixed
  // bytes, is refused without one.
  DATA_REQRECORD rec = Record(1093, nullptr);
  Built b = BuildRequest(rec);
  EXPECT_EQ(b.result, 1);
  EXPECT_TRUE(b.body.empty());
  EXPECT_EQ(rec.hdr.nOption, 3);
  EXPECT_EQ(rec.hdr.szFlags[0], 'Y');

  for (int tr : {4526, 4530}) {
    // Twenty bytes cover both codes: TR 4526 reads 18 and TR 4530 reads 20.
    char in[20];
    memset(in, 'a', sizeof in);
    DATA_REQRECORD r = Record(tr, in);
    // Starts from values that differ from the expected ones, so the checks below pass only if the
    // converter overwrote them.
    r.hdr.nDeviceID = 2;
    r.hdr.nOption = 9;
    r.hdr.szFlags[0] = 'Y';
    ASSERT_EQ(BuildRequest(r).result, 1);
    EXPECT_EQ(r.hdr.nDeviceID, 1);
    EXPECT_EQ(r.hdr.nOption, 0);
    EXPECT_EQ(r.hdr.szFlags[0], 'N');
    EXPECT_EQ(r.hdr.nReserved, 1);
  }
}

// Rows of TR 1110 are 40 bytes, so a count of 3 gives 5 + 120. An unreadable count is taken as
// zero: the request still succeeds but carries its 5 count bytes alone.
TEST(RequestLayout, DecimalCountsTakeTrailingNulOrSpacesAndNothingElse) {
  std::string rows(3 * 40, 'r');
  struct Case {
    const char* count;
    size_t body;
  } cases[] = {
      {"00003", 5 + 120}, {"0003\0", 5 + 120}, {"3    ", 5 + 120}, {"00x03", 5}, {" 0003", 5}, {"\0\0\0\0\0", 5},
  };
  for (const Case& c : cases) {
    TR1110_INPUT in;
    // The count field has no terminator, so exactly 5 bytes are copied, including the NULs that
    // some cases contain.
    memcpy(in.szCount, c.count, 5);
    in.pRows = rows.data();
    DATA_REQRECORD rec = Record(1110, &in);
    Built b = BuildRequest(rec);
    EXPECT_EQ(b.result, 1);
    EXPECT_EQ(b.body.size(), c.body) << std::string(c.count, 5);
  }
}

TEST(RequestLayout, RequestsThatWouldNotFitOrLackTheirRowsAreRefused) {
  // Room for 4000 codes, more than the 3300 asked for below, so that refusal can only come from
  // the size limit and not from missing data.
  std::vector<char> codes(31 * 4000, 'c');
  TR1004_INPUT big{3300, codes.data()};  // 4 + 102,300 bytes
  DATA_REQRECORD rec = Record(1004, &big);
  EXPECT_EQ(BuildRequest(rec).result, 0);
  // One code fewer gives 4 + 31 * 3299 = 102,273 bytes and is accepted, which pins the limit
  // between 102,273 and 102,303 bytes.
  TR1004_INPUT fits{3299, codes.data()};
  rec = Record(1004, &fits);
  EXPECT_EQ(BuildRequest(rec).body.size(), 4u + 31u * 3299u);
  TR1004_INPUT huge{0x7fffffff, codes.data()};  // 31 * 2^31 does not wrap into a small size
  rec = Record(1004, &huge);
  EXPECT_EQ(BuildRequest(rec).result, 0);
  TR1004_INPUT negative{-1, codes.data()};
  rec = Record(1004, &negative);
  EXPECT_EQ(BuildRequest(rec).result, 0);
  // A count above zero with no rows behind it is refused rather than sent as a count alone.
  TR1004_INPUT noRows{2, nullptr};
  rec = Record(1004, &noRows);
  EXPECT_EQ(BuildRequest(rec).result, 0);
  TR1239_INPUT tooMany{0, 5000, codes.data()};
  rec = Record(1239, &tooMany);
  EXPECT_EQ(BuildRequest(rec).result, 0);
  TR4702_INPUT upload;
  memset(upload.head, 'u', sizeof upload.head);
  // The length is eight decimal digits without a terminator; 99,999,999 is far above the limit and
  // must be refused before anything is read through pData.
  memcpy(upload.szLen, "99999999", 8);
  upload.pData = reinterpret_cast<const BYTE*>(codes.data());
  rec = Record(4702, &upload);
  EXPECT_EQ(BuildRequest(rec).result, 0);
  rec = Record(1130, nullptr);  // a body without its input record
  EXPECT_EQ(BuildRequest(rec).result, 0);
  rec = Record(4242, nullptr);  // no such TR
  EXPECT_EQ(BuildRequest(rec).result, 0);
}

TEST(RequestLayout, RowsComeThroughThePointerAfterTheFixedBytes) {
  // The fixed part is 35 + 3 * 4 = 47 bytes. The structure ends in a pointer, and what must go out
  // is the 5 bytes it points to, not the pointer itself, for 52 in all.
  TR4121_INPUT in;
  memset(in.head, 'h', sizeof in.head);
  in.nValue1 = 1;
  in.nValue2 = 2;
  in.nLen = 5;
  in.pData = reinterpret_cast<const BYTE*>("12345");
  DATA_REQRECORD rec = Record(4121, &in);
  Built b = BuildRequest(rec);
  ASSERT_EQ(b.result, 1);
  EXPECT_EQ(b.body, std::string(35, 'h') + BE(1) + BE(2) + BE(5) + "12345");

  // A run report: 47 fixed bytes, then the text its 8 digits at 39 count.
  TR4703_INPUT report;
  memset(report.head, 'r', sizeof report.head);
  memcpy(report.szLen, "00000004", 8);
  report.pData = reinterpret_cast<const BYTE*>("acct");
  rec = Record(4703, &report);
  b = BuildRequest(rec);
  ASSERT_EQ(b.result, 1);
  // The length stays text here, unlike the big-endian nLen of TR 4121: 39 + 8 + 4 = 51 bytes.
  EXPECT_EQ(b.body, std::string(39, 'r') + "00000004acct");
}

// ---- replies ----

struct Converted {
  // On a refused conversion only result means anything; head and body then hold whatever is in the
  // output buffer.
  int result;
  DATA_RCVHEADER head;
  std::string body;
};

Converted Convert(int tr, const std::string& body, int result = 0, const std::string& message = "",
                  char status = 'N') {
  DATA_RCVITEM item{};
  item.head.nBodyLen = int(body.size());
  item.head.nTrCode = tr;
  item.head.nResult = result;
  item.head.nMsgKind = 1;
  memcpy(item.head.szReqTag, Tag20("SCREEN01").data(), 20);
  // The message field is padded with spaces up to 80 bytes and has no terminator, so shorter texts
  // reach the converter with trailing blanks.
  memset(&item.appHead, ' ', sizeof item.appHead);
  item.appHead.cStatus = status;
  memcpy(item.appHead.szMessage, message.data(), std::min<size_t>(80, message.size()));
  std::vector<BYTE> copy(body.begin(), body.end());
  // An empty body is passed as a null pointer, the same form the simulation port gives its items.
  item.pBody = copy.empty() ? nullptr : copy.data();
  // The 64 bytes past the stated capacity are a guard zone; the check at the end fails if the
  // converter touched any of them.
  std::vector<BYTE> out(DataRcvRecordCapacity(int(body.size())) + 64, 0xEE);
  Converted c{};
  c.result = ConvDataServerRcvPacket(&item, out.data(), 1, 7);
  memcpy(&c.head, out.data(), sizeof c.head);
  // The body as far as it was written (0xEE marks what was not).
  size_t end = out.size() - 64;
  while (end > sizeof c.head && out[end - 1] == 0xEE) --end;
  // Trailing 0xEE bytes were stripped by the loop above, so a test body must not itself end in
  // 0xEE or it would come back shorter.
  c.body.assign(reinterpret_cast<char*>(out.data()) + sizeof c.head, end - sizeof c.head);
  EXPECT_TRUE(std::all_of(out.end() - 64, out.end(), [](BYTE b) { return b == 0xEE; })) << "wrote past the record";
  return c;
}

// These are the fewest bytes accepted, not always the size delivered: TR 1093 is accepted from 14
// bytes but comes out as 16.
TEST(ReplyLayout, MinimumSizesByTrCode) {
  const std::pair<int, int> sizes[] = {
      {101, 132}, {102, 1},    {103, 20},   {501, 62},   {502, 47},   {503, 17},   {504, 13},   {509, 29},
      {510, 358}, {1001, 222}, {1004, 4},   {1026, 311}, {1033, 55},  {1093, 14},  {1100, 303}, {1110, 5},
      {1111, 5},  {1120, 55},  {1121, 55},  {1123, 56},  {1130, 537}, {1140, 45},  {1202, 466}, {1222, 94},
      {1223, 111}, {1238, 104}, {1239, 8},  {1271, 48},  {4001, 211}, {4121, 47},  {4122, 47},  {4510, 10},
      {4526, 18}, {4530, 89},  {4702, 15},  {4703, 0},   {6001, 71},  {6310, 56},  {6320, 47},  {6440, 36},  {7001, 4},
      {7002, 392}, {51000, 4}, {59000, 4},  {59001, 4},  {59002, 4},  {10, 0},     {500, 0},
  };
  for (auto [tr, size] : sizes) EXPECT_EQ(gateway::ReplyMinimumSize(tr), size) << "TR " << tr;
  EXPECT_EQ(gateway::ReplyMinimumSize(1005), -1);
}

TEST(ReplyLayout, TheHeadCarriesDeviceStatusTagAndTheTrimmedMessage) {
  Converted c = Convert(1130, std::string(537, 'x'), 0, "  登录成功  ", 'Y');
  ASSERT_EQ(c.result, 1);
  EXPECT_EQ(int(c.head.nDeviceID), 1);
  EXPECT_EQ(int(c.head.nDeviceNo), 7);
  EXPECT_EQ(c.head.cStatus, 'Y');
  EXPECT_EQ(std::string(c.head.szReqTag, 20), Tag20("SCREEN01"));
  EXPECT_EQ(int(c.head.nTrCode), 1130);
  // Blanks on both sides are removed, the text moves to the front and the rest of the 80 bytes is
  // NUL. The padding is computed with strlen because the characters take several bytes each.
  EXPECT_EQ(std::string(c.head.szMessage, 80), std::string("登录成功") + std::string(80 - strlen("登录成功"), '\0'));
  EXPECT_EQ(c.body, std::string(537, 'x'));
}

TEST(ReplyLayout, AnErrorResultIsDeliveredWithTheHeadOnly) {
  // Five bytes are far below the 55 that TR 1033 needs, yet the reply is delivered: with a nonzero
  // result the body is neither checked nor passed on, and the window still learns of the error.
  Converted c = Convert(1033, "short", 5, "no such code");
  EXPECT_EQ(c.result, 1);
  EXPECT_EQ(int(c.head.nResult), 5);
  EXPECT_TRUE(c.body.empty());
  EXPECT_STREQ(std::string(c.head.szMessage, 80).c_str(), "no such code");
}

// The two short bodies are one byte under their minimum, 537 for TR 1130 and 94 for TR 1222, so an
// off-by-one in the size check would show.
TEST(ReplyLayout, UnknownTrCodesAndShortBodiesAreNotDelivered) {
  EXPECT_EQ(Convert(4242, "anything").result, 0);
  EXPECT_EQ(Convert(1130, std::string(536, 'x')).result, 0);
  EXPECT_EQ(Convert(1222, std::string(93, 'x')).result, 0);
}

TEST(ReplyLayout, CountsAskingForMoreThanTheBodyHoldsAreNotDelivered) {
  // The fixed part is 31 + 6 * 4 = 55 bytes, with the row count at offset 35 and 4-byte rows from
  // offset 55.
  std::string head = Code31("IF2612") + BE(2) + BE(10) + BE(20261215) + BE(150000) + BE(42000) + BE(99);
  std::string three = BE(1) + BE(2) + BE(3);
  EXPECT_EQ(Convert(1033, head + three).result, 0);  // ten asked, three there
  head.replace(35, 4, BE(3));
  Converted ok = Convert(1033, head + three);
  ASSERT_EQ(ok.result, 1);
  EXPECT_EQ(ok.body.substr(31, 4), Bytes("\2\0\0\0", 4));  // host order
  EXPECT_EQ(ok.body.substr(55, 4), Bytes("\1\0\0\0", 4));

  // Codes whose count must be covered in full, otherwise the whole reply is refused. TR 1001 is
  // the closest case: one row of 84 bytes is claimed and 83 are there. The last two counts are
  // negative as a signed int, or too large to multiply by 194 in 32 bits, and must not slip past
  // the size check.
  struct Case {
    int tr;
    std::string body;
  } strict[] = {
      {1004, BE(2) + std::string(194, 'r')},
      {1239, BE(0) + BE(3) + std::string(2 * 79, 'r')},
      {1123, std::string(52, 'h') + "0002" + std::string(168, 'r')},
      {4526, std::string(16, 'h') + "02" + std::string(96, 'r')},
      {7001, BE(5) + std::string(4 * 113, 'r')},
      {51000, Bytes("\2\0\0\0", 4) + std::string(408, 'r')},
      {4122, std::string(35, 'h') + BE(0) + BE(0) + BE(10) + "12345"},
      {101, std::string(128, 't') + "0010" + "short"},
      {1001, std::string(218, '\0') + BE(1) + std::string(83, 'r')},
      {1004, BE(0x80000000u) + std::string(194, 'r')},
      {1004, BE(0x7fffffffu) + std::string(194, 'r')},
  };
  for (const Case& c : strict) EXPECT_EQ(Convert(c.tr, c.body).result, 0) << "TR " << c.tr;
}

// These codes, unlike the strict ones above, are cut to the whole rows present: 716 + 4 bytes hold
// two rows of 358, the 4 left over are dropped and the count is rewritten from 00010 to 00002.
TEST(ReplyLayout, ATr1110ClaimingTenRowsWithTwoDeliversTwo) {
  std::string rows = std::string(358, 'a') + std::string(358, 'b');
  Converted c = Convert(1110, "00010" + rows + "tail");
  ASSERT_EQ(c.result, 1);
  EXPECT_EQ(c.body, "00002" + rows);  // the count says what came

  struct Case {
    int tr;
    std::string head;
    int countAt, countSize, row;
  } cases[] = {
      {1111, "00009", 0, 5, 292},
      {1120, std::string(40, 'h') + "0009" + std::string(11, 'h'), 40, 4, 90},
      {1121, std::string(40, 'h') + "0009" + std::string(11, 'h'), 40, 4, 140},
      {1140, std::string(40, 'h') + "00009", 40, 5, 83},
      {1271, std::string(44, 'h') + "0009", 44, 4, 188},
      {6320, std::string(42, 'h') + "00009", 42, 5, 341},
  };
  for (const Case& k : cases) {
    // Two rows and one stray byte: the stray byte must be dropped, and the rewritten count keeps
    // its place and width, so a 4-digit field reads 0002 and a 5-digit one 00002.
    Converted r = Convert(k.tr, k.head + std::string(size_t(2 * k.row + 1), 'r'));
    ASSERT_EQ(r.result, 1) << k.tr;
    ASSERT_EQ(r.body.size(), k.head.size() + size_t(2 * k.row)) << k.tr;
    EXPECT_EQ(r.body.substr(size_t(k.countAt), size_t(k.countSize)), std::string(size_t(k.countSize - 1), '0') + "2");
  }
  // A count in the form screens write it ("%04d" and a zero) is read as such.
  Converted nul = Convert(1110, std::string("0001\0", 5) + std::string(358, 'a'));
  ASSERT_EQ(nul.result, 1);
  EXPECT_EQ(nul.body.size(), 5u + 358u);
}

TEST(ReplyLayout, BigEndianRowsComeOutInHostOrder) {
  // TR 1001: the 222-byte head with the row count last, rows of ten BE, one BE64, nine BE.
  std::string head = BE(4) + std::string(8, 'm') + std::string(30, 'c');
  for (int i = 0; i < 10; ++i) head += BE(uint32_t(100 + i));
  head += std::string(12, 'p') + std::string(32, '\0') + std::string(40, 'k');
  for (int i = 0; i < 13; ++i) head += BE(uint32_t(i));
  head += BE(1);
  // 4 + 8 + 30 puts the first of the ten integers at offset 42, and the row count lands at 218,
  // the last 4 of the 222 bytes.
  ASSERT_EQ(head.size(), 222u);
  std::string row;
  for (int i = 0; i < 10; ++i) row += BE(uint32_t(i));
  // The high word comes first. Swapping each 32-bit half by itself would leave the halves in the
  // wrong order, which the comparison with 0x100000002 detects.
  row += BE(0x00000001) + BE(0x00000002);  // 64-bit 0x100000002
  for (int i = 0; i < 9; ++i) row += BE(uint32_t(i + 20));
  Converted c = Convert(1001, head + row);
  ASSERT_EQ(c.result, 1);
  ASSERT_EQ(c.body.size(), 222u + 84u);
  int32_t v;
  memcpy(&v, c.body.data() + 42, 4);
  EXPECT_EQ(v, 100);
  memcpy(&v, c.body.data() + 218, 4);
  EXPECT_EQ(v, 1);
  int64_t q;
  // A row is 40 + 8 + 36 = 84 bytes, so its 64-bit value sits at 40 and the integer after it, 20,
  // at 48.
  memcpy(&q, c.body.data() + 222 + 40, 8);
  EXPECT_EQ(q, 0x100000002LL);
  memcpy(&v, c.body.data() + 222 + 48, 4);
  EXPECT_EQ(v, 20);

  // TR 51000 keeps its count in host order; TR 1004 converts its own.
  Converted m = Convert(51000, Bytes("\1\0\0\0", 4) + std::string(408, 'r'));
  ASSERT_EQ(m.result, 1);
  EXPECT_EQ(m.body.substr(0, 4), Bytes("\1\0\0\0", 4));
  // The row holds a 31-byte code, one character and then an integer, which puts that integer at 4
  // + 32 = 36 in the body; count and row field must both be converted.
  Converted s = Convert(1004, BE(1) + Code31("IF2612") + "4" + BE(1) + std::string(194 - 36, '\0'));
  ASSERT_EQ(s.result, 1);
  EXPECT_EQ(s.body.substr(0, 4), Bytes("\1\0\0\0", 4));
  EXPECT_EQ(s.body.substr(36, 4), Bytes("\1\0\0\0", 4));
}

// A body between the minimum and the record size is filled up with zeros, so the window never
// reads unset bytes. One byte under the minimum, 13 for TR 1093, is still refused.
TEST(ReplyLayout, ShortFixedRecordsArePaddedWithZeros) {
  Converted t = Convert(1093, "20261215141516");  // 14 of 16 bytes
  ASSERT_EQ(t.result, 1);
  EXPECT_EQ(t.body, std::string("20261215141516") + std::string(2, '\0'));
  Converted u = Convert(4510, "0123456789");
  ASSERT_EQ(u.result, 1);
  EXPECT_EQ(u.body, std::string("0123456789") + std::string(2, '\0'));
  EXPECT_EQ(Convert(1093, "2026121514151").result, 0);
  // A code with a minimum of 0 is delivered as a head alone.
  Converted none = Convert(10, "");
  EXPECT_EQ(none.result, 1);
  EXPECT_TRUE(none.body.empty());
}

}  // namespace
