// The log-in hand-over image and file: the blocks it fills, the product lookup, the
// account table, and how the file is written, read and removed.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "basekit/passwordstore.h"
#include "basekit/convert.h"
#include "support/app_fixture.h"
#include "basekit/datasecurity.h"
#include "core/connection/handover_file.h"
#include "support/handover_image.h"

namespace {

// The password the store keeps under a name.
std::string Stored(LPCSTR name) {
  // Room for the 40 characters of a record's password field and one more byte. The string is built
  // from the returned length, not from a terminator.
  char buf[41];
  const size_t n = passwordstore::CopyTo(name, buf, sizeof buf);
  return std::string(buf, n);
}

using termtest::BuildHandoverImage;
using termtest::HandoverProduct;
using termtest::HandoverSpec;

// The blocks hold fixed-width fields that need not end in a zero when full, so the width is passed
// along and the padding is trimmed.
std::string Text(const char* p, int n) { return std::string((LPCSTR)FieldText(p, n, FieldTrim::Spaces)); }

// Parses in its constructor, so a test can check the members right away. The image is often a
// temporary that is gone by then, so the parser has to copy what it keeps. The passwords are not
// in here: they go to the password store, which is shared by the whole process.
struct Parsed {
  CMainFrameData data;
  HANDOVER_RESULT result;
  CStringArray log;
  explicit Parsed(const std::string& image) {
    ParseHandoverImage(image.data(), static_cast<int>(image.size()), data, result, &log);
  }
  const LOGIN_INFO_BLOCK& login() const { return data.m_Session.login; }
  std::string AllLog() const {
    std::string s;
    for (INT_PTR i = 0; i < log.GetSize(); ++i) s += std::string((LPCSTR)log[i]) + "\n";
    return s;
  }
};

HandoverSpec TwoProducts() {
  HandoverSpec h;
  // The two entries name the same site, in different case, and differ in the simulation flag, so
  // that flag is what tells them apart in a lookup.
  h.products = {{"9999", "PRODA", "AUTHCODEA", "demo", 'N'}, {"9999", "PRODS", "AUTHS", "DEMO", 'Y'}};
  return h;
}

TEST(HandoverImageTest, FillsTheLogInBlockServerBlockAndProducts) {
  HandoverSpec h = TwoProducts();
  h.loginId = "  u100";  // fields are trimmed on both sides
  Parsed p(BuildHandoverImage(h));
  const LOGIN_INFO_BLOCK& l = p.login();
  EXPECT_EQ(Text(l.szLoginID, 15), "u100");
  // After trimming, "  u100" fills indexes 0 to 3, so index 4 is the first padding byte.
  EXPECT_EQ(l.szLoginID[4], 0) << "zero-padded after the trimmed text";
  EXPECT_EQ(l.szLoginPwd[0], 0) << "the passwords are kept in the password store";
  EXPECT_EQ(Stored(passwordstore::kLogIn), "loginpw");
  EXPECT_EQ(l.cChannel, 'C');
  EXPECT_EQ(l.cServerKind, 'C');
  EXPECT_EQ(Text(l.szBrokerID, 10), "9999");
  EXPECT_EQ(Text(l.szSiteID, 10), "DEMO");
  EXPECT_EQ(Text(l.szID, 15), "u100");
  EXPECT_EQ(l.szPassword[0], 0);
  EXPECT_EQ(Stored(passwordstore::kUser), "userpw");
  // The level is four letters without a terminator, so it is compared by length.
  EXPECT_EQ(std::string(l.szLevel, 4), "UYYN");
  EXPECT_EQ(l.cSysEdu, '1');
  EXPECT_EQ(l.cReg, 'Y');
  EXPECT_EQ(l.cMultiMode, 'N');
  EXPECT_EQ(p.result.cMedia, 'C');
  ASSERT_EQ(p.data.m_Session.nProductCount, 2);
  EXPECT_EQ(Text(p.data.m_Session.pProducts[1].szProductID, 10), "PRODS");
  const SESSION_BLOCK& s = p.data.m_Session;
  EXPECT_EQ(Text(s.servers[0].szAddress, 20), "127.0.0.1");
  EXPECT_EQ(Text(s.servers[0].szPort, 5), "7000");
  // '0' is the mark of a server that is to be used, not a sign for off: without a tail the own
  // server, servers[0], holds something else.
  EXPECT_EQ(s.servers[0].cEnable, '0');
  EXPECT_EQ(s.servers[1].cEnable, '0');
  // The sub-connection count of the tail lands in the exchange API's block, servers[1], not in the
  // own server's.
  EXPECT_EQ(s.servers[1].nValue, 2);
  EXPECT_EQ(l.cMode, 'N');
  EXPECT_EQ(Text(l.szName, 50), "SimServer");
}

TEST(HandoverImageTest, LogLinesNameTheProfileButNoSecret) {
  HandoverSpec h = TwoProducts();
  Parsed p(BuildHandoverImage(h));
  const std::string log = p.AllLog();
  for (const char* want : {"Media kind[C] program kind[", "Size[", "Level[UYYN] ID[u100] SysEdu[1] Reg[Y]",
                           "MultiMode[N] MultiCount[0] ProductIDCount[2]", "ProductID[PRODA]", "IP[127.0.0.1] Port[7000] Mode[N] Name[SimServer] SubConnect[2]"})
    EXPECT_NE(log.find(want), std::string::npos) << want << "\n" << log;
  // Both passwords and both authorisation codes of the image are searched for, so a new log line
  // that prints one of them fails here.
  for (const char* secret : {"loginpw", "userpw", "AUTHCODEA", "AUTHS"})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST(HandoverImageTest, EdgeCasesOfTheImage) {
  // Each case edits a fresh TwoProducts() and checks the parsed result. The lambdas capture
  // nothing, which lets them convert to these plain function pointers.
  struct Case {
    const char* name;
    void (*edit)(HandoverSpec&);
    void (*check)(const Parsed&);
  } const cases[] = {
      {"size 0: log-in block and tail only",
       [](HandoverSpec& h) { h.userPart = false; },
       [](const Parsed& p) {
         EXPECT_EQ(Text(p.login().szLoginID, 15), "u100");
         // The log-in block and the user part each carry an ID. Leaving the user part out empties
         // szID and the products, while szLoginID stays and the tail is still found.
         EXPECT_EQ(p.login().szID[0], 0) << "no user part";
         EXPECT_EQ(p.data.m_Session.nProductCount, 0);
         EXPECT_EQ(Text(p.data.m_Session.servers[0].szAddress, 20), "127.0.0.1");
         EXPECT_TRUE(p.result.bTail);
       }},
      {"mode other than Y or N stores N",
       [](HandoverSpec& h) { h.mode = 'Q'; },
       [](const Parsed& p) { EXPECT_EQ(p.login().cMode, 'N'); }},
      {"mode Y",
       [](HandoverSpec& h) { h.mode = 'Y'; },
       [](const Parsed& p) { EXPECT_EQ(p.login().cMode, 'Y'); }},
      {"simulation log-in",
       [](HandoverSpec& h) { h.simulationLogin = 'Y'; },
       [](const Parsed& p) { EXPECT_EQ(p.login().cServerKind, 'S'); }},
      {"negative sub-connections give 0",
       [](HandoverSpec& h) { h.subConnect = "-4"; },
       [](const Parsed& p) { EXPECT_EQ(p.data.m_Session.servers[1].nValue, 0); }},
      {"no tail: own server not marked, exchange API marked",
       [](HandoverSpec& h) { h.tail = false; },
       [](const Parsed& p) {
         // Without a tail the sub-connection count falls back to 0 and just the exchange API is
         // marked. The text "1.2|3|" further down is exactly six bytes, the longest that still
         // counts as no tail.
         EXPECT_FALSE(p.result.bTail);
         EXPECT_NE(p.data.m_Session.servers[0].cEnable, '0');
         EXPECT_EQ(p.data.m_Session.servers[1].cEnable, '0');
         EXPECT_EQ(p.data.m_Session.servers[1].nValue, 0);
       }},
      {"a tail of 6 bytes or fewer is no tail",
       [](HandoverSpec& h) { h.tailText = "1.2|3|"; },
       [](const Parsed& p) { EXPECT_FALSE(p.result.bTail); }},
      {"a product count past the end keeps the entries there",
       [](HandoverSpec& h) {
         h.products = {{"9999", "P1", "A1", "DEMO", 'N'}};
         // The image claims 40 entries but holds one. The parser must stop at its end and count
         // the entry it read, not the 40, or later loops over pProducts would run past the data.
         h.productCountOverride = 40;
       },
       [](const Parsed& p) {
         EXPECT_EQ(p.data.m_Session.nProductCount, 1);
         EXPECT_FALSE(p.result.bTail) << "the tail would lie past the counted entries";
       }},
      {"over-long tail fields are cut to their widths",
       [](HandoverSpec& h) {
         h.address = "123456789012345678901234";
         h.port = "1234567";
         h.simName = std::string(60, 'n');
       },
       [](const Parsed& p) {
         // 24 characters of address are cut to 20, 7 of port to 5 and 60 of name to 50. Full
         // fields leave no room for a terminator, so they are read by width.
         EXPECT_EQ(std::string(p.data.m_Session.servers[0].szAddress, 20), "12345678901234567890");
         EXPECT_EQ(std::string(p.data.m_Session.servers[0].szPort, 5), "12345");
         EXPECT_EQ(std::string(p.login().szName, 50), std::string(50, 'n'));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandoverSpec h = TwoProducts();
    c.edit(h);
    Parsed p(BuildHandoverImage(h));
    c.check(p);
  }
}

TEST(HandoverImageTest, ATruncatedImageFillsWhatItReaches) {
  const std::string image = BuildHandoverImage(TwoProducts());
  // The cuts fall at the empty image, inside the log-in ID (10) and at several places before the
  // first product entry is complete.
  for (size_t n : {size_t(0), size_t(10), size_t(60), size_t(103), size_t(150), size_t(200)}) {
    SCOPED_TRACE(n);
    Parsed p(image.substr(0, n));
    EXPECT_FALSE(p.result.bTail);
    // The log-in ID takes the first 15 bytes; for a shorter image the test makes no claim about
    // it.
    if (n >= 15) {
      EXPECT_EQ(Text(p.login().szLoginID, 15), "u100");
    }
    // The image was built with two products, but even the longest cut, 200 bytes, ends before 235,
    // so an entry that is partly there must not be counted.
    EXPECT_EQ(p.data.m_Session.nProductCount, 0) << "the first entry ends at byte 235";
  }
}

TEST(HandoverProductTest, LookupBySiteAndSimulationFlag) {
  HandoverSpec h;
  // PRODA and PRODS share a site, so the flag has to pick between them. The entry EMPTY has a
  // product of blanks, which must count as missing.
  h.products = {{"9999", "PRODA", "AUTHA", "demo", 'N'},
                {"9999", "  ", "AUTHE", "EMPTY", 'N'},
                {"9999", "PRODS", "AUTHS", "DEMO", 'Y'}};
  Parsed p(BuildHandoverImage(h));
  struct Case {
    const char* site;
    char sim;
    const char* product;
    const char* auth;
  } const cases[] = {
      {"DEMO", 'N', "PRODA", "AUTHA"},   // case ignored, both trimmed
      {" demo ", 'N', "PRODA", "AUTHA"},
      {"DEMO", 'Y', "PRODS", "AUTHS"},
      {"OTHER", 'N', "brevanto", ""},
      {"EMPTY", 'N', "brevanto", "AUTHE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.site);
    CString product, auth;
    // An unknown site gives the default product and an empty code. A matching entry with a blank
    // product gives the default product too, but keeps its own code, here AUTHE.
    LookupProductEntry(p.data.m_Session, c.site, c.sim, product, auth);
    EXPECT_STREQ((LPCSTR)product, c.product);
    EXPECT_STREQ((LPCSTR)auth, c.auth);
  }
}

TEST(HandoverAccountTest, RecordZeroIsTheLogInUserThenTheRegisteredAccounts) {
  HandoverSpec h;
  h.products = {{"9999", "PRODA", "AUTHA", "DEMO", 'N'}, {"7777", "PRODB", "AUTHB", "SITEB", 'N'}};
  Parsed p(BuildHandoverImage(h));
  REGISTERED_ACCOUNT reg[2];
  // The fields are split at '|': the third is the broker, the fourth the account and the fifth the
  // site. The two refused texts below lack the account, once by ending early and once by an empty
  // field.
  ASSERT_TRUE(ParseRegisteredAccount("x|y|7777|acc2|SITEB", reg[0]));
  ASSERT_TRUE(ParseRegisteredAccount("x|y| 9999 | acc3 |NOSITE", reg[1]));
  REGISTERED_ACCOUNT bad;
  EXPECT_FALSE(ParseRegisteredAccount("x|y|7777", bad));
  EXPECT_FALSE(ParseRegisteredAccount("x|y|7777||SITEB", bad));

  CStringArray log;
  // No saved records are passed, so the table is the log-in user plus the two registered accounts,
  // three in all.
  BuildAccountRecords(p.data, nullptr, 0, reg, 2, &log);
  const ACCOUNT_TABLE& t = p.data.m_AccTable;
  ASSERT_EQ(t.nCount, 3);
  const ACCOUNT_RECORD& own = t.pRecords[0];
  EXPECT_EQ(own.cKind, '3');
  EXPECT_EQ(Text(own.szAccNo, 15), "u100");
  EXPECT_EQ(own.szPassword[0], 0);
  EXPECT_EQ(Stored(passwordstore::AccountName("u100")), "userpw");
  // The log-in user's password is reachable under two names, the user's and the account's, and
  // both must lead to the same stored copy.
  EXPECT_TRUE(passwordstore::Same(passwordstore::AccountName("u100"), passwordstore::kUser)) << "one copy";
  EXPECT_EQ(Text(own.szBrokerID, 10), "9999");
  EXPECT_EQ(Text(own.szProductID, 10), "PRODA");
  EXPECT_EQ(Text(own.szAuthCode, 16), "AUTHA");
  EXPECT_EQ(std::string(own.cStatus, 4), "NNNN");
  EXPECT_EQ(Text(t.pRecords[1].szAccNo, 15), "acc2");
  // Each record looks up its product by its own site: SITEB gives PRODB and not the log-in user's
  // PRODA.
  EXPECT_EQ(Text(t.pRecords[1].szProductID, 10), "PRODB");
  EXPECT_FALSE(passwordstore::Has(passwordstore::AccountName("acc2"))) << "further passwords stay empty";
  // NOSITE is in no product entry, yet the account is kept: it takes the default product, while
  // the broker comes from its own text with the spaces trimmed.
  EXPECT_EQ(Text(t.pRecords[2].szProductID, 10), "brevanto");
  EXPECT_EQ(Text(t.pRecords[2].szBrokerID, 10), "9999");
  std::string all;
  for (INT_PTR i = 0; i < log.GetSize(); ++i) all += (LPCSTR)log[i];
  EXPECT_NE(all.find("acc2"), std::string::npos);
  EXPECT_EQ(all.find("userpw"), std::string::npos);
  EXPECT_EQ(all.find("AUTHA"), std::string::npos);
}

TEST(HandoverAccountTest, SavedRecordsAreTakenWhole) {
  Parsed p(BuildHandoverImage(HandoverSpec{}));
  ACCOUNT_RECORD saved;
  // The records are compared byte by byte below, so the whole struct is initialised before single
  // fields are set.
  saved.Init();
  saved.cKind = '3';
  PutField(saved.szAccNo, 15, "saved1");
  PutField(saved.szPassword, 40, "savedpw");
  // Unusual values in the status and the reserved bytes show that the record is copied as it is,
  // not built again from the known fields.
  saved.cStatus[3] = 'Y';
  saved.reserved[2] = 7;
  BuildAccountRecords(p.data, &saved, 1, nullptr, 0, nullptr);
  ASSERT_EQ(p.data.m_AccTable.nCount, 2);
  // Cleared after the build, not before: the build needs the password to store it, and the table's
  // copy is expected to have the field empty.
  std::memset(saved.szPassword, 0, sizeof saved.szPassword);  // the password moves to the store
  EXPECT_EQ(std::memcmp(&p.data.m_AccTable.pRecords[1], &saved, sizeof saved), 0);
  EXPECT_EQ(Stored(passwordstore::AccountName("saved1")), "savedpw");
}

// The file itself, in a temporary folder.
class HandoverFileTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = std::make_unique<termtest::TempProgramFolder>(); }
  void TearDown() override { folder_.reset(); }
  // The same file that the code under test opens as kHandoverFileName; the tests write by that
  // name and look at the result here.
  std::string Path() const { return folder_->File("formula.org"); }
  std::unique_ptr<termtest::TempProgramFolder> folder_;
};

TEST_F(HandoverFileTest, WrittenForTheOwnerOnlyScrambledAndReadOnce) {
  const std::string image = BuildHandoverImage(TwoProducts());
  const LONG key = NewHandoverKey();
  // Zero and negative numbers are ruled out as keys.
  ASSERT_GT(key, 0);
  ASSERT_TRUE(WriteHandoverFile(kHandoverFileName, image.data(), static_cast<int>(image.size()), key));
  struct stat st {};
  ASSERT_EQ(::stat(Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string onDisk = folder_->Read("formula.org");
  // Scrambling keeps the length, so the file is as long as the image.
  ASSERT_EQ(onDisk.size(), image.size());
  EXPECT_EQ(onDisk.find("userpw"), std::string::npos) << "scrambled";

  CMainFrameData data;
  HANDOVER_RESULT result;
  ASSERT_TRUE(LoadHandoverFile(kHandoverFileName, key, data, result, nullptr));
  EXPECT_EQ(Stored(passwordstore::kUser), "userpw");
  EXPECT_FALSE(folder_->Exists("formula.org")) << "deleted after reading";
  CMainFrameData again;
  // The key is still right, so the second load fails because the file is gone. It fills a fresh
  // block, which shows that a failed load leaves the user ID empty.
  EXPECT_FALSE(LoadHandoverFile(kHandoverFileName, key, again, result, nullptr));
  EXPECT_EQ(again.m_Session.login.szID[0], 0);
}

TEST_F(HandoverFileTest, KeysDiffer) {
  LONG a = NewHandoverKey(), b = NewHandoverKey(), c = NewHandoverKey();
  // Fails just when all three keys are equal, so two equal draws by chance do not break the test.
  EXPECT_FALSE(a == b && b == c);
}

TEST_F(HandoverFileTest, AnOldFileOrALinkIsReplacedNeverFollowed) {
  const std::string victim = folder_->File("victim.txt");
  folder_->Write("victim.txt", "keep me");
  // The link takes the place of the hand-over file and points at the victim, so a writer that
  // opened it in the usual way would overwrite "keep me".
  ASSERT_EQ(::symlink(victim.c_str(), Path().c_str()), 0);
  const std::string image = BuildHandoverImage(HandoverSpec{});
  ASSERT_TRUE(WriteHandoverFile(kHandoverFileName, image.data(), static_cast<int>(image.size()), 77));
  EXPECT_EQ(folder_->Read("victim.txt"), "keep me");
  struct stat st {};
  // lstat looks at the name itself. stat would follow a link and report the victim, which is a
  // regular file too.
  ASSERT_EQ(::lstat(Path().c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode)) << "a plain file took the link's place";

  // An old file of another owner mode goes too.
  ::chmod(Path().c_str(), 0644);
  ASSERT_TRUE(WriteHandoverFile(kHandoverFileName, image.data(), static_cast<int>(image.size()), 78));
  ASSERT_EQ(::stat(Path().c_str(), &st), 0);
  // Writing into an existing file would leave its mode at 0644, so 0600 has to come from a new
  // file or from a mode set by the writer.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(HandoverFileTest, TheReaderFollowsNoLink) {
  const std::string image = BuildHandoverImage(HandoverSpec{});
  std::string scrambled = image;
  // Scrambled with the same key that the load gets, so the link is the reason for the refusal, not
  // the content.
  DataSecurity(scrambled.data(), static_cast<int>(scrambled.size()), 55, 1);
  folder_->Write("elsewhere.bin", scrambled);
  ASSERT_EQ(::symlink(folder_->File("elsewhere.bin").c_str(), Path().c_str()), 0);
  CMainFrameData data;
  HANDOVER_RESULT result;
  EXPECT_FALSE(LoadHandoverFile(kHandoverFileName, 55, data, result, nullptr));
  EXPECT_EQ(data.m_Session.login.szID[0], 0);
  struct stat st {};
  EXPECT_NE(::lstat(Path().c_str(), &st), 0) << "the link is removed";
  // Removing the link must leave its target in place.
  EXPECT_TRUE(folder_->Exists("elsewhere.bin"));
}

}  // namespace
