// The broker, sub-zone and server lists read from settings files in a temporary program
// folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "launcher.h"
#include "launchertest.h"

namespace {

using launchertest::ReadFile;
using launchertest::WriteFile;

// Fixture for the three list tests. The broker file it writes is shared, and each test adds the
// further settings files it needs under the same folder.
class SignInListsTest : public launchertest::ProgramFolderTest {
 protected:
  // The base SetUp has to run first, because the paths below are relative and must land in the
  // temporary program folder.
  void SetUp() override {
    ProgramFolderTest::SetUp();
    ASSERT_EQ(::mkdir("SysFiles", 0755), 0);
    ASSERT_EQ(::mkdir("SysFiles/Default", 0755), 0);
    // Six entries, of which four are usable: Broker003 drops out for its two-letter flag and
    // Broker004 for its empty name. Broker001 has blanks around its fields, Broker005 belongs to
    // group 4, and Broker006 shares SITEA with Broker001 but carries the letter Y.
    WriteFile("SysFiles/Default/BrokerListCha.ini",
              "[Info]\r\nCount=6\r\n"
              "Broker001=B1 | N | First | SITEA | 3\r\n"
              "Broker002=B2|N|Second|SITEB|3\r\n"
              "Broker003=B3|NN|Two letters|SITEC|3\r\n"
              "Broker004=B4|N||SITED|3\r\n"
              "Broker005=B5|N|Other group|SITEE|4\r\n"
              "Broker006=B6|Y|Simulated|SITEA|3\r\n"
              "[SITEA]\r\nSubZone=North|1|South|2\r\n"
              "[SITEB]\r\nSubZone=Only|5|Broken|\r\n");
  }
  // Reduces a list to its display names, so one comparison covers content, order and length.
  std::vector<std::string> Names(const std::vector<BROKER_ENTRY>& list) {
    std::vector<std::string> out;
    for (const BROKER_ENTRY& e : list) out.emplace_back(LPCSTR(e.strDisplayName));
    return out;
  }
};

TEST_F(SignInListsTest, BrokerListFollowsTheConfiguration) {
  using V = std::vector<std::string>;
  // The column selected is an index into the returned list, not the broker number, and -1 means no
  // choice. With SiteID=siteb the list is First, Second, Simulated and SITEB sits at 1, which also
  // shows that the site name is matched without regard to case.
  struct {
    const char* what;
    const char* config;
    V names;
    int selected;
    bool brokerIdKept;
  } cases[] = {
      {"nothing configured lists every usable entry", "", V{"First", "Second", "Other group", "Simulated"}, -1, true},
      {"a configured broker of group 3 lists group 3", "SiteID=siteb\r\n", V{"First", "Second", "Simulated"}, 1,
       true},
      {"AllView 9 lists every group", "AllView=9\r\nSiteID=SITEB\r\n",
       V{"First", "Second", "Other group", "Simulated"}, 1, true},
      {"BrokerID naming a site is used and deleted", "BrokerID=SITEA\r\n", V{"First", "Second", "Simulated"}, 0,
       false},
      {"BrokerID naming a broker code is used and kept", "BrokerID=B2\r\n", V{"First", "Second", "Simulated"}, 1,
       true},
      {"the simulation letter picks the simulated entry", "SiteID=SITEA\r\nSimulation=Y\r\n",
       V{"First", "Second", "Simulated"}, 2, true},
  };
  for (const auto& c : cases) {
    WriteFile("hostset.cfg", std::string("[Config]\r\n") + c.config);
    // Starts at a value no case expects, so a call that leaves selected unset fails the
    // comparison.
    int selected = -7, subZone = -7;
    std::vector<BROKER_ENTRY> list = FillBrokerList(BrokerListFile('C'), selected, subZone);
    EXPECT_EQ(Names(list), c.names) << c.what;
    EXPECT_EQ(selected, c.selected) << c.what;
    // BrokerID may remain in the file only if the configuration had it and the case keeps it. For
    // BrokerID=SITEA the right side is false, so the key must be gone after the call.
    EXPECT_EQ(ReadFile("hostset.cfg").find("BrokerID") != std::string::npos,
              c.brokerIdKept && std::string(c.config).find("BrokerID") != std::string::npos)
        << c.what;
  }
}

TEST_F(SignInListsTest, SubZonesApiKindAndWrittenChoice) {
  // The request is a sub-zone number, while selected is an index. In SITEA number 2 is South at
  // index 1; -1 and 9 match nothing and fall back to index 0. SITEE has no section, so the list is
  // empty and selected is -1.
  struct {
    const char* site;
    int request;
    size_t count;
    int selected;
  } zones[] = {
      {"SITEA", 2, 2, 1},
      {"SITEA", -1, 2, 0},
      {"SITEA", 9, 2, 0},
      {"SITEB", 5, 1, 0},  // the second pair lacks its number
      {"SITEE", 0, 0, -1},
  };
  for (const auto& z : zones) {
    int selected = -7;
    std::vector<SUBZONE_ITEM> items = FillSubZones(BrokerListFile('C'), z.site, z.request, selected);
    EXPECT_EQ(items.size(), z.count) << z.site << z.request;
    EXPECT_EQ(selected, z.selected) << z.site << z.request;
  }

  WriteFile("SysFiles/Default/Brokers.ini",
            "[S1]\r\nApiKind=KS\r\n[S2]\r\nApiKind=ks\r\n[S3]\r\nApiKind=HS_ASSET\r\n[S4]\r\nApiKind=CTP_ASSET\r\n");
  // The kind is compared with its case: KS gives K, but ks falls to the default C, just as an
  // unknown site does.
  struct {
    const char* site;
    char letter;
  } kinds[] = {{"S1", 'K'}, {"S2", 'C'}, {"S3", 'Z'}, {"S4", 'X'}, {"none", 'C'}};
  for (const auto& k : kinds) EXPECT_EQ(GetApiKindLetter(k.site), k.letter) << k.site;
  // The VIP file wins when it exists.
  WriteFile("SysFiles/Default/BrokersVIP.ini", "[S1]\r\nApiKind=HS\r\n");
  // The same site gave K a moment ago, so the answer has to follow the files present at the time
  // of the call.
  EXPECT_EQ(GetApiKindLetter("S1"), 'H');

  // Round trip through the settings file: the values read back must be the three just written.
  WriteConnectConfig("SITEB", 'Y', 5);
  CONNECT_CONFIG c = ReadConnectConfig();
  EXPECT_EQ(std::string(c.strName), "SITEB");
  EXPECT_EQ(c.cSimulation, 'Y');
  EXPECT_EQ(c.nSubConnectKind, 5);
}

TEST_F(SignInListsTest, ServerOrderPortsAndTls) {
  WriteFile("hostset.cfg", "[HOSTSET]\r\nTlsTrustFile=.\\trust.pem\r\n");
  // Tiv001 has no separators and is dropped, so four announced entries yield three. Tiv002 leaves
  // its port empty to reach the default.
  WriteFile("hostlist.cfg",
            "[SITEA]\r\nTivCnt=4\r\n"
            "Tiv000=10.0.0.1|7001|9001\r\n"
            "Tiv001=short\r\n"
            "Tiv002=host.b||9002|plain\r\n"
            "Tiv003=127.0.0.1|7003|9003|tls|localhost\r\n");
  // The second argument sets the direction: 4 is even and keeps the file order, 7 is odd and
  // reverses it, so even[0] equals odd[2].
  std::vector<CString> even = BuildServerList("SITEA", 4);
  std::vector<CString> odd = BuildServerList("SITEA", 7);
  ASSERT_EQ(even.size(), 3u);
  ASSERT_EQ(odd.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(std::string(even[i]), std::string(odd[2 - i]));

  // Two fields alone leave TLS on with the host as certificate name; the word plain turns it off,
  // and a fifth field replaces the name, as localhost does for 127.0.0.1.
  struct {
    const char* host;
    UINT port;
    const char* name;
    BOOL tls;
    const char* tlsName;
  } expect[] = {
      {"10.0.0.1", 7001, "9001", TRUE, "10.0.0.1"},
      {"host.b", 7890, "9002", FALSE, "host.b"},
      {"127.0.0.1", 7003, "9003", TRUE, "localhost"},
  };
  // TakeNextServer moves this index on, so the loop must pass the same variable throughout. After
  // three calls the list is used up and the next entry has an empty host.
  size_t index = 0;
  for (const auto& e : expect) {
    SERVER_ENTRY s = TakeNextServer(even, index);
    EXPECT_EQ(std::string(s.strHost), e.host);
    EXPECT_EQ(s.nPort, e.port) << e.host;
    EXPECT_EQ(std::string(s.strName), e.name) << e.host;
    EXPECT_EQ(s.tls.bEnabled, e.tls) << e.host;
    EXPECT_EQ(std::string(s.tls.strHostName), e.tlsName) << e.host;
    EXPECT_EQ(std::string(s.tls.strTrustFile), ".\\trust.pem");
  }
  EXPECT_TRUE(TakeNextServer(even, index).strHost.IsEmpty());
  // The VIP list replaces the ordinary one when it exists.
  WriteFile("hostlistVIP.cfg", "[SITEA]\r\nTivCnt=1\r\nTiv000=vip.host|1|2\r\n");
  std::vector<CString> vip = BuildServerList("SITEA", -1);
  ASSERT_EQ(vip.size(), 1u);
  EXPECT_EQ(std::string(vip[0]), "vip.host|1|2");
}

}  // namespace
