// TR requests: field encodings, values that do not fit, next-key, delay and script-asked
// fields, repeated groups and the packet's bound, password ranges and one request at a time.
#include "formparts/accountinputs.h"
#include "formparts/textobjects.h"
#include "tr_test_support.h"

namespace {

using trtest::CTrControl;
using trtest::TrTest;

std::string OneField(int nType, int nSize, int nDecimal, const char* lpszByteOrder = nullptr, int nUnit = 0) {
  std::string xml = "<TR Type='0' Server='0' Encryption='0' Transmission='77'";
  if (lpszByteOrder != nullptr) xml += std::string(" ByteOrder='") + lpszByteOrder + "'";
  xml += "><I Kind='In'><Data ID='9' Unique='1' type='" + std::to_string(nType) + "' Size='" + std::to_string(nSize) +
         "' perUnit='" + std::to_string(nUnit) + "' Decimal='" + std::to_string(nDecimal) + "'/></I></TR>";
  return xml;
}

TEST_F(TrTest, RequestFieldEncodings) {
  struct Case {
    int type, size, decimal;
    const char* byteOrder;
    const char* text;
    std::string bytes;
  } cases[] = {
      {1, 4, 0, nullptr, "cu2701", "cu27"},
      {1, 6, 0, nullptr, "ag", "ag    "},
      {8, 6, 0, nullptr, "ag", std::string("ag\0\0\0\0", 6)},
      {8, 3, 0, nullptr, "abcdef", "abc"},
      {6, 8, 2, nullptr, "-12.5", "-0012.50"},
      {7, 8, 2, nullptr, "-12.5", "-0012.50"},
      {6, 8, 2, nullptr, "12.5", "+0012.50"},
      {7, 8, 2, nullptr, "12.5", "00012.50"},
      {6, 5, 2, nullptr, "12.5", "12.50"},  // exactly Size: the number takes the sign's place
      {6, 6, 0, nullptr, "1-2", "-00012"},
      {2, 4, 0, nullptr, "-2", trtest::BigEndian(-2)},
      {2, 4, 0, "0", "258", trtest::LittleEndian(258)},
      {2, 2, 0, nullptr, "258", trtest::BigEndian(258).substr(0, 2)},
      {3, 4, 0, nullptr, "4000000000", trtest::BigEndian(static_cast<int32_t>(4000000000u))},
      {4, 4, 0, nullptr, "65537", std::string("\0\1\0\0", 4)},
      {5, 2, 0, "0", "513", std::string("\1\2", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " '" + c.text + "'");
    host_.requests.clear();
    Table("T0001.tbl", OneField(c.type, c.size, c.decimal, c.byteOrder));
    CBaseTRManager manager(&screen_);
    CTrControl control(1, 1, 0);
    control.Set(c.text);
    ASSERT_NE(manager.AddControl(&control), nullptr);
    EXPECT_EQ(manager.SendRequestByTR(1, FALSE), 1);
    ASSERT_EQ(host_.requests.size(), 1u);
    EXPECT_EQ(host_.requests[0].record.nTrCode, 77);
    EXPECT_EQ(host_.requests[0].bytes, c.bytes);
  }
  // Doubles are little-endian whatever the table says.
  host_.requests.clear();
  Table("T0001.tbl", OneField(9, 8, 0, "1"));
  CBaseTRManager manager(&screen_);
  CTrControl control(1, 1, 0);
  control.Set("2.5");
  manager.AddControl(&control);
  manager.SendRequestByTR(1, FALSE);
  ASSERT_EQ(host_.requests.size(), 1u);
  const double value = 2.5;
  EXPECT_EQ(host_.requests[0].bytes, std::string(reinterpret_cast<const char*>(&value), 8));
}

TEST_F(TrTest, DecimalTextTooLongAbandonsTheRequest) {
  Table("T0001.tbl", OneField(6, 5, 2));
  CBaseTRManager manager(&screen_);
  CTrControl control(1, 1, 0);
  control.Set("123.5");  // "123.50" is six characters
  CBaseTREntity* entity = manager.AddControl(&control);
  EXPECT_EQ(manager.SendRequest(entity, FALSE, FALSE), 0);
  EXPECT_TRUE(host_.requests.empty());
  ASSERT_EQ(host_.status.size(), 1u);
  EXPECT_NE(host_.status[0].find("field 9"), std::string::npos) << host_.status[0];
  EXPECT_FALSE(entity->IsWaiting());
  // Quiet requests (those of the screen's start) show nothing.
  host_.status.clear();
  EXPECT_EQ(manager.SendRequest(entity, FALSE, TRUE), 0);
  EXPECT_TRUE(host_.status.empty());
}

TEST_F(TrTest, NextKeyDelayAndScriptAskedFields) {
  Table("T0005.tbl",
        "<TR Type='0' Server='0' Encryption='0'><I Kind='In'>"
        "<Data ID='1' Unique='1' type='1' Size='3' perUnit='10'/>"   // next key
        "<Data ID='2' Unique='2' type='1' Size='2' perUnit='13'/>"   // delay
        "<Data ID='3' Unique='3' type='1' Size='2' perUnit='0'/>"    // asked of the script
        "<Data ID='4' Unique='4' type='1' Size='1' perUnit='4'/>"    // count
        "<G><Data ID='5' Unique='5' type='1' Size='2' perUnit='0'/></G>"
        "</I><O Kind='Out'><Data ID='6' Unique='6' type='1' Size='1' perUnit='0'/></O></TR>");
  CBaseTRManager manager(&screen_);
  CTrControl next(5, 1, 0);
  next.Set("K42");
  CTrControl count(5, 4, 0);
  count.Set("2");
  manager.AddControl(&next);
  CBaseTREntity* entity = manager.AddControl(&count);
  screen_.reqData = [](int, int nGroup, int nIndex) {
    CString text;
    text.Format("%c%d", nGroup < 0 ? 't' : 'g', nIndex);
    return text;
  };
  host_.userInfo6 = "D";
  host_.answer = 0;  // refused: no waiting, so the next request goes out too
  EXPECT_EQ(manager.SendRequest(entity, FALSE, FALSE), 0);
  EXPECT_EQ(manager.SendRequest(entity, TRUE, FALSE), 0);
  ASSERT_EQ(host_.requests.size(), 2u);
  // First request: the next key is not read and asks the script at top-level index 0.
  EXPECT_EQ(host_.requests[0].bytes, "t0 D t22g0g1");
  EXPECT_EQ(host_.requests[1].bytes, "K42D t22g0g1");
  const std::vector<std::string> asked = {"ReqData 5 -1 0", "ReqData 5 -1 2", "ReqData 5 0 0", "ReqData 5 0 1"};
  std::vector<std::string> first;
  for (const std::string& e : screen_.events)
    if (e.rfind("ReqData", 0) == 0 && first.size() < 4) first.push_back(e);
  EXPECT_EQ(first, asked);
}

TEST_F(TrTest, RepeatedGroupsAndThePacketBound) {
  // A count of 0 writes no record; the field after the group follows at once.
  const std::string table =
      "<TR Type='0' Server='0' Encryption='0'><I Kind='In'>"
      "<Data ID='1' Unique='1' type='6' Size='3' perUnit='4' Unit='%d'/>"
      "<G><Data ID='2' Unique='2' type='1' Size='2' perUnit='0'/></G>"
      "<Data ID='3' Unique='3' type='1' Size='1' perUnit='0'/></I></TR>";
  CString xml;
  xml.Format(table.c_str(), 0);
  Table("T0003.tbl", xml.GetString());
  {
    CBaseTRManager manager(&screen_);
    CTrControl count(3, 1, 0), row(3, 2, 0), tail(3, 3, 0);
    count.Set("0");
    row.Set("ab");
    tail.Set("z");
    for (CTrControl* c : {&count, &row, &tail}) manager.AddControl(c);
    manager.SendRequestByTR(3, FALSE);
    count.Set("2");
    host_.answer = 1;
    manager.SendRequestByTR(3, FALSE);
    ASSERT_EQ(host_.requests.size(), 2u);
    EXPECT_EQ(host_.requests[0].bytes, "+00z");
    EXPECT_EQ(host_.requests[1].bytes, "+02ababz");
  }
  // A count whose written form decodes larger than the text that sized the packet (Unit 1:
  // "+02" decodes as 20 records) is refused instead of writing past the packet.
  host_.requests.clear();
  host_.status.clear();
  xml.Format(table.c_str(), 1);
  Table("T0003.tbl", xml.GetString());
  CBaseTRManager manager(&screen_);
  CTrControl count(3, 1, 0), row(3, 2, 0);
  count.Set("2");
  row.Set("ab");
  manager.AddControl(&count);
  CBaseTREntity* entity = manager.AddControl(&row);
  EXPECT_EQ(manager.SendRequest(entity, FALSE, FALSE), 0);
  EXPECT_TRUE(host_.requests.empty());
  ASSERT_EQ(host_.status.size(), 1u);
  EXPECT_NE(host_.status[0].find("do not fit"), std::string::npos) << host_.status[0];
}

TEST_F(TrTest, PasswordRangesOneRequestAtATimeAndRefusals) {
  Table("T0009.tbl",
        "<TR Type='2' Server='1' Encryption='1'><I Kind='In'>"
        "<Data ID='1' Unique='1' type='1' Size='4' perUnit='0'/>"
        "<Data ID='2' Unique='2' type='1' Size='6' perUnit='0'/>"
        "<Data ID='3' Unique='3' type='1' Size='5' perUnit='0'/>"
        "</I><O Kind='Out'><Data ID='4' Unique='4' type='1' Size='1' perUnit='0'/></O></TR>");
  CBaseTRManager manager(&screen_);
  host_.manager = &manager;
  auto* password = new formparts::CBasePassWord;
  password->SetTRID(9);
  password->SetREQDID(1);
  password->SetREQDataIndex(2);
  auto* edit = new formparts::CBaseEdit;
  edit->Clear();
  edit->SetTRID(9);
  edit->SetREQDID(1);
  edit->SetREQDataIndex(3);
  edit->SetDSPKind(3);
  CTrControl account(9, 1, 0), secret(password), pin(edit);
  account.Set("8001");
  secret.Set("s3cret");
  pin.Set("12345");
  CBaseTREntity* entity = nullptr;
  for (CTrControl* c : {&account, &secret, &pin}) entity = manager.AddControl(c);
  EXPECT_EQ(manager.SendRequest(entity, FALSE, FALSE), 1);
  ASSERT_EQ(host_.requests.size(), 1u);
  const auto& ranges = host_.requests[0].passwords;
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0].nOffset, 4);
  EXPECT_EQ(ranges[0].nLength, 6);
  EXPECT_EQ(ranges[1].nOffset, 10);
  EXPECT_EQ(ranges[1].nLength, 5);
  EXPECT_EQ(host_.requests[0].record.nType, 2);
  EXPECT_EQ(host_.requests[0].record.nServer, 1);
  EXPECT_EQ(host_.requests[0].record.nEncryption, 1);

  // Waiting for the reply: a second request sends nothing.
  EXPECT_TRUE(entity->IsWaiting());
  EXPECT_EQ(manager.SendRequestByTR(9, FALSE), 0);
  EXPECT_EQ(host_.requests.size(), 1u);
  const BYTE reply[1] = {'x'};
  manager.ReceiveData(9, reply, 1, FALSE);
  EXPECT_FALSE(entity->IsWaiting());

  // The host refuses: no waiting, the status line cleared.
  host_.answer = 0;
  host_.status.clear();
  EXPECT_EQ(manager.SendRequestByTR(9, FALSE), 0);
  EXPECT_FALSE(entity->IsWaiting());
  EXPECT_EQ(host_.status, std::vector<std::string>{""});
  // The script refuses in "OnEventCheckReqData": nothing reaches the host.
  host_.answer = 1;
  screen_.checkAnswer = 1;
  EXPECT_EQ(manager.SendRequestByTR(9, FALSE), 0);
  EXPECT_EQ(host_.requests.size(), 2u);
  EXPECT_FALSE(entity->IsWaiting());
}

}  // namespace
