// Pieces of the exchange-API connection that need no exchange: request slots, sent orders,
// result heads, server lists and their rotation, API kinds, notice kinds and Kingstar's
// record conversion, the hosted kind's missing control.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "gwtest.h"

using namespace gateway;

namespace {

// Slots are numbered from 1 and -1 means refused. After 1, 2 and 3 are taken, releasing 1 makes
// the next Add return 1 and not 4; the releases of 0 and 99 must not disturb that.
TEST(ExchReqSlots, TakesTheLowestFreeSlotAndRefusesEmptyData) {
  CReqDataMemMan slots;
  EXPECT_EQ(slots.Add(0, "x"), -1);
  EXPECT_EQ(slots.Add(3, nullptr), -1);
  EXPECT_EQ(slots.Add(3, "abc"), 1);
  EXPECT_EQ(slots.Add(3, "def"), 2);
  EXPECT_EQ(slots.Add(3, "ghi"), 3);
  slots.Release(1);
  slots.Release(0);   // left alone
  slots.Release(99);  // left alone
  EXPECT_EQ(slots.Add(2, "zz"), 1);
  CByteArray out;
  // At this point 1, 2 and 3 are in use: the values tried are below the range, just above the
  // slots taken, and far outside.
  for (int bad : {0, -1, 4, 100}) EXPECT_FALSE(slots.Get(bad, out)) << bad;
  // Take hands out the data and frees the slot in one step, so the Get that follows fails and
  // slots 1 and 3 remain.
  ASSERT_TRUE(slots.Take(2, out));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out.GetData()), size_t(out.GetSize())), "def");
  EXPECT_FALSE(slots.Get(2, out));
  EXPECT_EQ(slots.GetUsedCount(), 2);
}

TEST(ExchOrderRefs, KeepsOneEntryPerKeyAndHandsItOverOnce) {
  COrderActionMemMan refs;
  BYTE head[127] = {};
  const int tr = TR_EXEC_ORDER_ACTION;
  // The TR stands at offset 33 of the request head; CollectExpired picks entries by it.
  memcpy(head + 33, &tr, 4);
  // A head of length 0 is refused and leaves no entry, or the next line would fail as a duplicate.
  EXPECT_EQ(refs.Add(1, 7, "12", 3, 0, head), 0);
  EXPECT_EQ(refs.Add(1, 7, "12", 3, 127, head), 1);
  EXPECT_EQ(refs.Add(1, 7, "12", 4, 127, head), 0);  // the same key
  EXPECT_EQ(refs.Add(1, 6, "99", 5, 127, head), 1);
  EXPECT_EQ(refs.Add(2, 1, "1", 6, 127, head), 1);
  EXPECT_EQ(refs.GetCount(), 3);
  // Everything is old enough with a time far ahead.
  CArray<ORDER_REF_KEY> keys;
  CDWordArray slots;
  // Ten seconds ahead of the clock makes each entry older than the 900 ms asked for, without a
  // wait.
  refs.CollectExpired(static_cast<int>(::GetTickCount()) + 10000, 900, TR_EXEC_ORDER_ACTION, keys, slots);
  ASSERT_EQ(keys.GetSize(), 3);
  // Sorted by the key's bytes.
  for (INT_PTR i = 1; i < keys.GetSize(); ++i) EXPECT_LT(memcmp(&keys[i - 1], &keys[i], sizeof keys[i]), 0);
  // No entry has this TR, and the call adds to the arrays without emptying them, so the three keys
  // found before are still there.
  refs.CollectExpired(static_cast<int>(::GetTickCount()) + 10000, 900, TR_ORDER_INSERT, keys, slots);
  EXPECT_EQ(keys.GetSize(), 3);

  int slot = 0;
  CByteArray got;
  ASSERT_TRUE(refs.Take(COrderActionMemMan::MakeKey(1, 7, "12"), &slot, &got));
  // Slot 3 and not 4: the refused duplicate did not overwrite the first entry.
  EXPECT_EQ(slot, 3);
  EXPECT_EQ(got.GetSize(), 127);
  EXPECT_FALSE(refs.Take(COrderActionMemMan::MakeKey(1, 7, "12"), &slot, &got));
  EXPECT_EQ(refs.GetCount(), 2);
}

TEST(ExchResultHead, CopiesTheRequestFieldsAndTheAccount) {
  BYTE head[131];
  // A filler that is neither blank nor digit, so bytes copied from a wrong offset show up in the
  // result.
  memset(head, 'h', sizeof head);
  // The second number has six digits for a field of four, to show the cut; the last has four
  // different bytes, to show that it is copied raw and not printed as text.
  const int v1 = 7, v2 = 123456, v3 = 42, v4 = 0x01020304;
  memcpy(head + 37, &v1, 4);
  memcpy(head + 41, &v2, 4);
  memcpy(head + 45, &v3, 4);
  head[49] = 'A';
  memset(head + 50, 'B', 20);
  head[70] = 'C';
  memset(head + 71, 'D', 20);
  head[91] = 'E';
  memcpy(head + 92, &v4, 4);
  BYTE r[123];
  CCommRcvDataManCTPSvrThread::BuildTradeResultHead(r, head, "9999", "demo01");
  const std::string s(reinterpret_cast<char*>(r), sizeof r);
  EXPECT_EQ(s.substr(0, 4), "7   ");
  EXPECT_EQ(s.substr(4, 4), "1234");  // cut to its width
  EXPECT_EQ(s.substr(8, 11), "42         ");
  EXPECT_EQ(s[19], 'A');
  EXPECT_EQ(s.substr(20, 20), std::string(20, 'B'));
  EXPECT_EQ(s[40], 'C');
  // Eighteen blanks that nothing in the request fills; the filler must not reach them.
  EXPECT_EQ(s.substr(41, 18), std::string(18, ' '));
  EXPECT_EQ(s.substr(59, 20), std::string(20, 'D'));
  EXPECT_EQ(s[79], 'E');
  EXPECT_EQ(memcmp(r + 80, &v4, 4), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r) + 84), "9999");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r) + 95), "demo01");
  EXPECT_EQ(s.substr(111), std::string(12, ' '));
  // The head names the account too.
  EXPECT_STREQ(reinterpret_cast<char*>(head) + 96, "9999");
  EXPECT_STREQ(reinterpret_cast<char*>(head) + 107, "demo01");
}

// Gives the static list readers a Brokers.ini under a temporary current directory, since they take
// a site name and no path.
class ExchServerListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/gateway_exchlist_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    char cwd[MAX_PATH] = {};
    ::GetCurrentDirectory(sizeof cwd, cwd);
    cwd_ = cwd;
    std::filesystem::create_directories(dir_ + "/SysFiles/Default");
    ASSERT_TRUE(::SetCurrentDirectory(dir_.c_str()));
    // An entry is two one-character fields and an address, parted by bars; the two characters
    // passed by the caller select the entries. Group 1 holds three that a search for 1 and 0 must
    // drop: a first field of two characters, an empty address and a first field of 0.
    std::ofstream(dir_ + "/SysFiles/Default/Brokers.ini")
        << "[SITE1]\nApiKind=ks\nCount00=2\nAddress00_000=1|0|tcp://a:1\nAddress00_001=1|0|tcp://b:1\n"
           "Count03=0\n"
           "Count01=5\nAddress01_000=1|0|A\nAddress01_001=1|0|B\nAddress01_002=11|0|skip-two-chars\n"
           "Address01_003=1|0|\nAddress01_004=0|0|md-only\n"
           "ExceptCount=2\nExceptDomain000=1|0|X\nExceptDomain001=1|1|other-kind\n"
           "[SITE2]\nApiKind=CTP\n[SITE3]\nApiKind=HS\n";
  }
  void TearDown() override {
    ::SetCurrentDirectory(cwd_.c_str());
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string dir_, cwd_;
};

std::vector<std::string> Strings(const CStringArray& a) {
  std::vector<std::string> v;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) v.emplace_back(a[i].GetString());
  return v;
}

TEST_F(ExchServerListTest, GroupsFallBackToGroupZeroAndFieldsAreFiltered) {
  // The expected 3 counts both arrays, two addresses and one exception. The blanks around the site
  // name must not matter.
  CStringArray list, except;
  // Group 3 counts 0: group 0's two addresses.
  EXPECT_EQ(CCommRcvDataManCTPSvrThread::ReadServerList(list, &except, " SITE1 ", '1', '0', 3), 3);
  EXPECT_EQ(Strings(list), (std::vector<std::string>{"tcp://a:1", "tcp://b:1"}));
  EXPECT_EQ(Strings(except), std::vector<std::string>{"X"});
  list.RemoveAll();
  except.RemoveAll();
  CCommRcvDataManCTPSvrThread::ReadServerList(list, &except, "SITE1", '1', '0', 1);
  EXPECT_EQ(Strings(list), (std::vector<std::string>{"A", "B"}));
  // Seen with 0 as the first field, group 1 holds one entry, md-only, and neither exception
  // matches.
  EXPECT_EQ(CCommRcvDataManCTPSvrThread::GetConnectServerListCount("SITE1", '0', '0', 1), 1);
  EXPECT_EQ(CCommRcvDataManCTPSvrThread::GetConnectServerListCount("NOSITE", '1', '0', 0), 0);
}

TEST_F(ExchServerListTest, ApiKindIsReadFromTheSiteSection) {
  // The file has this kind in small letters, hence the comparison without regard to case.
  EXPECT_EQ(CCommRcvDataManCTPSvrThread::GetApiKind("SITE1").CompareNoCase("KS"), 0);
  EXPECT_EQ(CCommRcvDataManCTPSvrThread::GetApiKind("SITE2"), "CTP");
  EXPECT_EQ(CCommRcvDataManCTPSvrThread::GetApiKind("SITE3"), "HS");
  EXPECT_TRUE(CCommRcvDataManCTPSvrThread::GetApiKind("NOSITE").IsEmpty());
}

// The start is the last number of the address modulo the length of the list: 7 mod 5 is 2, so the
// list begins at C; 10 mod 5 is 0 and leaves it as it is, as does an empty address.
TEST(ExchRotation, ListIsReadCyclicallyFromTheLocalAddressesLastNumber) {
  struct Case {
    const char* local;
    std::vector<std::string> expected;
  } cases[] = {
      {"10.1.2.7", {"C", "D", "E", "A", "B"}},
      {"192.168.0.10", {"A", "B", "C", "D", "E"}},
      {"127.0.0.1", {"B", "C", "D", "E", "A"}},
      {"", {"A", "B", "C", "D", "E"}},
  };
  for (const Case& c : cases) {
    CStringArray list;
    for (const char* s : {"A", "B", "C", "D", "E"}) list.Add(s);
    CCommRcvDataManCTPSvrThread::SortConnectServerList(list, c.local);
    EXPECT_EQ(Strings(list), c.expected) << c.local;
  }
  CStringArray withEmpty;
  // The start is counted with the empty entry still in the list: 4 mod 3 is 1, the empty one,
  // which is dropped, and C and A follow. Dropping it first would give 4 mod 2 and the order A, C.
  for (const char* s : {"A", "", "C"}) withEmpty.Add(s);
  CCommRcvDataManCTPSvrThread::SortConnectServerList(withEmpty, "1.2.3.4");
  EXPECT_EQ(Strings(withEmpty), (std::vector<std::string>{"C", "A"}));
}

TEST(ExchRotation, LocalAddressIsTheOneOfTheRouteToTheFront) {
  gwtest::EnsureApp();
  EXPECT_EQ(CCommRcvDataManCTPSvrThread::GetLocalAddressFor("tcp://127.0.0.1:41205"), "127.0.0.1");
  // A port without a host names no route, so the result is empty.
  EXPECT_TRUE(CCommRcvDataManCTPSvrThread::GetLocalAddressFor("tcp://:1").IsEmpty());
}

// The kind comes from several fields at once. Submit status 4 with order status 5 gives 0 for an
// opening offset and 1 for a closing one. An order with status 3 and 3 and a system number gives
// the same pair, but -1 as soon as volume has traded or an active user is set.
TEST(ExchNoticeKind, CtpOrderNoticeKinds) {
  struct Case {
    char submit, status, offset;
    int traded;
    const char* sysId;
    const char* activeUser;
    int kind;
  } cases[] = {
      {'0', '5', '0', 0, "", "", 2},     {'3', '5', '1', 0, "1", "", 2},  {'4', '5', '0', 0, "", "", 0},
      {'4', '5', '1', 0, "", "", 1},     {'5', '5', '0', 0, "", "", 2},   {'6', '3', '0', 0, "", "", 3},
      {'3', '3', '1', 0, "12", "", 1},   {'3', '3', '0', 0, "12", "", 0}, {'3', '3', '1', 5, "12", "", -1},
      {'3', '3', '0', 0, "12", "x", -1}, {'0', 'a', '0', 0, "", "", -1},
  };
  for (const Case& c : cases) {
    CThostFtdcOrderField o;
    memset(&o, 0, sizeof o);
    o.OrderSubmitStatus = c.submit;
    o.OrderStatus = c.status;
    o.CombOffsetFlag[0] = c.offset;
    o.VolumeTraded = c.traded;
    strcpy(o.OrderSysID, c.sysId);
    strcpy(o.ActiveUserID, c.activeUser);
    EXPECT_EQ(CCTPApi::OrderNoticeKind(o), c.kind) << c.submit << c.status << c.offset << c.traded << c.sysId;
  }
}

// Unlike the CTP rule, this one may change the record. Submit status 1 with order status 5 and a
// real system number gives kind 2 and turns the submit status into 3; with order status 3 it stays
// 1 and the kind is -1. A system number of 0 counts as none, just like an empty one.
TEST(ExchNoticeKind, KingstarOrderNoticeKinds) {
  struct Case {
    char submit, status, offset;
    const char* sysId;
    int kind;
    char submitAfter;
  } cases[] = {
      {'4', '5', '0', "", 0, '4'},       {'4', '5', '1', "", 1, '4'},        {'5', '5', '0', "", 2, '5'},
      {'6', '3', '0', "", 3, '6'},       {'1', '5', '0', "  0012", 2, '3'},  {'1', '3', '0', "  0012", -1, '1'},
      {'3', '3', '1', "  0012", 1, '3'}, {'3', '3', '0', "  0012", 0, '3'},  {'3', '3', '0', "0", -1, '3'},
      {'3', '3', '0', "", -1, '3'},
  };
  for (const Case& c : cases) {
    CThostFtdcOrderField o;
    memset(&o, 0, sizeof o);
    o.OrderSubmitStatus = c.submit;
    o.OrderStatus = c.status;
    o.CombOffsetFlag[0] = c.offset;
    strcpy(o.OrderSysID, c.sysId);
    EXPECT_EQ(CKSCTPApi::KSOrderNoticeKind(o), c.kind) << c.submit << c.status << c.sysId;
    EXPECT_EQ(o.OrderSubmitStatus, c.submitAfter);
  }
}

TEST(ExchKingstar, OrderRecordsConvertBetweenTheTwoLayouts) {
  CThostFtdcOrderField sys;
  memset(&sys, 0, sizeof sys);
  strcpy(sys.BrokerID, "9999");
  strcpy(sys.OrderRef, "42");
  strcpy(sys.OrderSysID, "        0012");
  sys.FrontID = 3;
  sys.SessionID = 77;
  sys.IsSwapOrder = 1;
  strcpy(sys.MacAddress, "tail");  // beyond Kingstar's record
  BYTE ks[576];
  // Filled with a value that is not zero, so a byte left unwritten makes the comparison fail.
  memset(ks, 0xee, sizeof ks);
  CKSCTPApi::OrderToKS(sys, ks);
  // Towards Kingstar the record is its first 576 bytes unchanged, with the blanks before the
  // system number kept.
  EXPECT_EQ(memcmp(ks, &sys, sizeof ks), 0);

  CThostFtdcOrderField back;
  memset(&back, 0xee, sizeof back);
  CKSCTPApi::OrderFromKS(ks, back);
  EXPECT_STREQ(back.BrokerID, "9999");
  EXPECT_STREQ(back.OrderRef, "42");
  EXPECT_EQ(back.FrontID, 3);
  EXPECT_EQ(back.SessionID, 77);
  EXPECT_EQ(back.IsSwapOrder, 1);
  // On the way back the leading blanks go. Comparing all 21 bytes, 4 of text and 17 NULs, shows
  // that the shift leaves no remains behind the text.
  EXPECT_EQ(std::string(back.OrderSysID, sizeof back.OrderSysID), std::string("0012") + std::string(17, '\0'));
  // What Kingstar's record does not have must come out as zero and not as the 0xee put there
  // before.
  const BYTE* rest = reinterpret_cast<const BYTE*>(&back) + 576;
  for (size_t i = 0; i < sizeof back - 576; ++i) ASSERT_EQ(rest[i], 0) << i;
}

TEST(ExchHostedKind, WithoutItsControlNothingIsHostedAndTradingIsNotSupported) {
  gwtest::EnsureApp();
  CHSCTPApi api(nullptr);
  EXPECT_FALSE(api.CreateHostWindow());
  EXPECT_EQ(api.GetHostWindow(), nullptr);
  EXPECT_EQ(api.HostRequest(), -1);
  CThostFtdcInputOrderField order{};
  // The order gets the code that callers turn into a "not supported" answer, while the log-in and
  // the subscription below give a plain -1.
  EXPECT_EQ(api.ReqOrderInsert(&order, 1), kApiNotSupported);
  EXPECT_EQ(api.ReqTDUserLogin(nullptr), -1);
  EXPECT_EQ(api.SubscribeMarketData(nullptr, 0), -1);
}

}  // namespace
