// The log-out dialog's data: the request body, the session-time reply and its refusals,
// the layout strings and the web-link keys.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/shutdown/shutdown.h"
#include "gateway/commdef.h"

namespace {

// %1, %2 and %3 take hours, minutes and seconds; the expected lines below show each padded to two
// digits, so 090507 reads 09点 05分 07秒.
const char kFormat[] = "%1点 %2分 %3秒";

// The time zone belongs to the whole process, so the old value, or its absence, is put back at the
// end of the scope.
class ScopedTz {
 public:
  explicit ScopedTz(const char* tz) {
    const char* old = getenv("TZ");
    had_ = old != nullptr;
    // Copied before setenv, which may invalidate the pointer getenv returned.
    if (had_) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTz() {
    if (had_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

// 35 zero bytes stand where the request carries its 15-byte and 20-byte fields, then the digits
// follow without a terminator. The body length therefore depends on the digits, which is how the
// "short" case gets a short body.
std::vector<BYTE> Reply(const char* stamps) {
  std::vector<BYTE> body(35, 0);
  body.insert(body.end(), stamps, stamps + std::strlen(stamps));
  return body;
}

TEST(LogoutSessionTime, ReplyGivesThreeLinesOrNothing) {
  ScopedTz tz("Asia/Shanghai");
  struct Case {
    const char* name;
    const char* stamps;  // log-in date, time, log-out date, time
    int result;
    int trCode;
    bool shown;
    const char* start;
    const char* end;
    const char* usage;
  };
  // The digits hold the log-in date at 0, its time at 8, the log-out date at 18 and its time at
  // 26. From the 13th 23:00:00 to the 15th 01:02:03 is 26:02:03, and without the whole day the
  // usage reads 02点 02分 03秒.
  const Case cases[] = {
      {"same day", "20261215090507123420261215113010000000", 0, 6001, true, "09点 05分 07秒", "11点 30分 10秒",
       "02点 25分 03秒"},
      {"over midnight, days dropped", "20261213230000000020261215010203000000", 0, 6001, true, "23点 00分 00秒",
       "01点 02分 03秒", "02点 02分 03秒"},
      {"start after end", "20261215120000000020261215110000000000", 0, 6001, false, "", "", ""},
      {"error result", "20261215090507123420261215113010000000", 5, 6001, false, "", "", ""},
      {"other transaction", "20261215090507123420261215113010000000", 0, 6002, false, "", "", ""},
      {"month 13", "20261315090507123420261215113010000000", 0, 6001, false, "", "", ""},
      {"hour 24", "20261215240000000020261215113010000000", 0, 6001, false, "", "", ""},
      {"zero date", "00000000090507123420261215113010000000", 0, 6001, false, "", "", ""},
      {"not digits", "2026121509O507123420261215113010000000", 0, 6001, false, "", "", ""},
      {"short", "202612150905071234202612151130", 0, 6001, false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DATA_RCVHEADER head {};
    head.nResult = c.result;
    head.nTrCode = c.trCode;
    const std::vector<BYTE> body = Reply(c.stamps);
    SESSION_TIME_LINES lines;
    // A marker that a refused reply must leave untouched.
    lines.strStart = "kept";
    EXPECT_EQ(ParseSessionTimeReply(&head, body.data(), static_cast<int>(body.size()), kFormat, lines) != FALSE,
              c.shown);
    if (c.shown) {
      EXPECT_STREQ((LPCSTR)lines.strStart, c.start);
      EXPECT_STREQ((LPCSTR)lines.strEnd, c.end);
      EXPECT_STREQ((LPCSTR)lines.strUsage, c.usage);
    } else {
      EXPECT_STREQ((LPCSTR)lines.strStart, "kept") << "nothing changes";
    }
  }
}

TEST(LogoutSessionTime, RequestLayoutAndLinks) {
  char body[kSessionTimeBodyLen];
  BuildSessionTimeBody("user0123456789ABCDEF", "192.168.001.010.extra-long-text", body);
  // A field filled to its end has no terminator, so the comparisons give explicit lengths.
  EXPECT_EQ(std::string(body, 15), "user0123456789A") << "cut at 15";
  EXPECT_EQ(std::string(body + 15, 20), "192.168.001.010.extr") << "cut at 20";
  // The same buffer again: byte 34, the last of the address field, held the "r" of "extr" and must
  // now be zero.
  BuildSessionTimeBody("u1", "", body);
  EXPECT_EQ(std::string(body, 3), std::string("u1\0", 3));
  EXPECT_EQ(body[34], 0);
  EXPECT_STREQ((LPCSTR)FormatSessionAddress(10, 0, 12, 255), "010.000.012.255");

  // The fields are left, top, width and height: 71+53 gives right 124, 165+22 gives bottom 187. A
  // missing or non-numeric field counts as 0.
  const std::pair<const char*, CRect> rects[] = {
      {"71|165|53|22|", CRect(71, 165, 124, 187)},
      {"125|97|110|", CRect(125, 97, 235, 97)},
      {"", CRect(0, 0, 0, 0)},
      {"5|x|3|4|", CRect(5, 0, 8, 4)},
  };
  for (const auto& [text, rect] : rects) EXPECT_EQ(ReadLayoutRect(text), rect) << text;

  LPCSTR section = nullptr, key = nullptr;
  ASSERT_TRUE(LogoutWebLinkKey(10107, section, key));
  EXPECT_STREQ(section, "CertHelp");
  EXPECT_STREQ(key, "HELPURL");
  EXPECT_FALSE(LogoutWebLinkKey(10109, section, key));
}

}  // namespace
