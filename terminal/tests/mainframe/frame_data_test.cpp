// The main frame's data blocks: the account table and its lookups, the saved account
// list, the settings record and its files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "basekit/convert.h"
#include "basekit/datasecurity.h"
#include "core/mainframe/frame_data.h"

#include "basekit/passwordstore.h"

namespace {

// Builds an input record the way the table expects it: the number padded with spaces, the other
// texts filled up with zeros by strncpy. A text as long as its field gets no terminator, and the
// number must not be longer than szAccNo.
ACCOUNT_RECORD Account(char kind, const char* number, const char* password = "", const char* name = "",
                       const char* broker = "") {
  ACCOUNT_RECORD r;
  r.Init();
  r.cKind = kind;
  std::memset(r.szAccNo, ' ', sizeof(r.szAccNo));
  std::memcpy(r.szAccNo, number, std::strlen(number));
  std::strncpy(r.szPassword, password, sizeof(r.szPassword));
  std::strncpy(r.szAccName, name, sizeof(r.szAccName));
  std::strncpy(r.szBrokerID, broker, sizeof(r.szBrokerID));
  return r;
}

// The number without its padding: "1001" followed by eleven spaces reads as "1001".
std::string Number(const ACCOUNT_RECORD& r) { return (LPCSTR)FieldText(r.szAccNo, 15, FieldTrim::Spaces); }

// The password the store keeps for an account.
std::string StoredPassword(const char* number) {
  // The text is built from the returned length, so it does not depend on a terminator in the
  // buffer.
  char buf[41];
  const size_t n = passwordstore::CopyTo(passwordstore::AccountName(number), buf, sizeof buf);
  return std::string(buf, n);
}

// A folder of its own for each instance, deleted with all its contents at the end of the scope.
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a literal.
    char tmpl[] = "/tmp/mfdata_test_XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ignored;
    // The overload with an error code does not throw on a failed removal, which matters inside a
    // destructor.
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// ---------------------------------------------------------------------------------------
// Account table

TEST(AccountTable, FirstListIsStoredWholeWithKindThree) {
  CMainFrameData data;
  // The input kinds '1' and '5' differ from '3' so that the change of kind shows.
  ACCOUNT_RECORD in[2] = {Account('1', "1001", "pw1", "A"), Account('5', "1002", "", "B", "9999")};
  ASSERT_EQ(data.SetAccountList(in, 2, 0), 0);
  ASSERT_EQ(data.m_AccTable.nCount, 2);
  for (int i = 0; i < 2; ++i) {
    ACCOUNT_RECORD expected = in[i];
    expected.cKind = '3';
    std::memset(expected.szPassword, 0, sizeof(expected.szPassword));  // kept in the password store
    // Whole records are compared byte by byte, so a change in any field besides the kind and the
    // password would be noticed.
    EXPECT_EQ(std::memcmp(&data.m_AccTable.pRecords[i], &expected, sizeof(expected)), 0) << i;
  }
  EXPECT_EQ(StoredPassword("1001"), "pw1");
  // An account given without a password gets no entry in the store.
  EXPECT_FALSE(passwordstore::Has(passwordstore::AccountName("1002")));
}

// An account that is in both the old table and the new list keeps its old name and password with
// flag 0 and takes those of the input with flag 1. In both cases the new list alone decides which
// accounts remain and in what order.
TEST(AccountTable, ReplacementKeepsKnownAccountsUnlessTheFlagTakesTheInput) {
  struct Case {
    int flag;
    const char* password;
    const char* name;
  } const cases[] = {{0, "old", "Old name"}, {1, "new", "New name"}};
  for (const Case& c : cases) {
    CMainFrameData data;
    ACCOUNT_RECORD first[2] = {Account('3', "1001", "old", "Old name"), Account('3', "1002", "x", "Gone")};
    ASSERT_EQ(data.SetAccountList(first, 2, 0), 0);
    // 1003 is new, 1001 is known with changed details, and 1002 is missing.
    ACCOUNT_RECORD second[2] = {Account('1', "1003", "", "Fresh"), Account('1', "1001", "new", "New name")};
    ASSERT_EQ(data.SetAccountList(second, 2, c.flag), 0);
    ASSERT_EQ(data.m_AccTable.nCount, 2) << "1002 is not in the input and leaves";
    EXPECT_EQ(Number(data.m_AccTable.pRecords[0]), "1003") << "the input's order";
    const ACCOUNT_RECORD& known = data.m_AccTable.pRecords[1];
    EXPECT_EQ(Number(known), "1001");
    // The record's own password field stays empty under either flag; only the store's entry
    // differs.
    EXPECT_EQ(known.szPassword[0], 0) << "flag " << c.flag;
    EXPECT_EQ(StoredPassword("1001"), c.password) << "flag " << c.flag;
    EXPECT_FALSE(passwordstore::Has(passwordstore::AccountName("1002"))) << "its password leaves with it";
    EXPECT_STREQ(known.szAccName, c.name) << "flag " << c.flag;
    EXPECT_EQ(known.cKind, '3');
  }
}

TEST(AccountTable, NullListAnswersMinusOneAndChangesNothing) {
  CMainFrameData data;
  ACCOUNT_RECORD in[1] = {Account('3', "1001", "pw")};
  data.SetAccountList(in, 1, 0);
  const ACCOUNT_RECORD* before = data.m_AccTable.pRecords;
  // The count of 3 and the flag must have no effect when there is no list.
  EXPECT_EQ(data.SetAccountList(nullptr, 3, 1), -1);
  EXPECT_EQ(data.m_AccTable.nCount, 1);
  // The same address shows that the table was not even allocated anew.
  EXPECT_EQ(data.m_AccTable.pRecords, before);
}

// Numbers are compared whole after trimming: a number that is the beginning of another,
// or a text that continues a stored number, never picks the wrong account.
TEST(AccountTable, LookupsCompareWholeTrimmedNumbers) {
  CMainFrameData data;
  // The first number is the beginning of the second, so a comparison by prefix would confuse them.
  // "1234567" continues the first and begins the second, and has to match neither.
  ACCOUNT_RECORD in[3] = {Account('3', "12345", "a", "", "B1"), Account('3', "123456789", "b", "", "B2"),
                          Account('3', "77", "c", "", "B3")};
  data.SetAccountList(in, 3, 0);
  struct Case {
    const char* text;
    int index;  // -1: no record
  } const cases[] = {
      {"12345", 0}, {"123456789", 1}, {"1234", -1}, {"1234567", -1}, {"12345 ", 0}, {" 77", 0 + 2},
      {"7", -1},    {"", -1},         {"778", -1},
  };
  for (const Case& c : cases) {
    // Both lookups return pointers into the table and not copies, so addresses are compared. Such
    // a pointer should not be kept across a new SetAccountList.
    ACCOUNT_RECORD* rec = data.CheckAccount(c.text);
    char* broker = data.GetAccountBroker(c.text);
    if (c.index < 0) {
      EXPECT_EQ(rec, nullptr) << c.text;
      EXPECT_EQ(broker, nullptr) << c.text;
    } else {
      EXPECT_EQ(rec, &data.m_AccTable.pRecords[c.index]) << c.text;
      EXPECT_EQ(broker, data.m_AccTable.pRecords[c.index].szBrokerID) << c.text;
    }
  }
  // A null number is answered with the broker of the log-in and not with null.
  EXPECT_EQ(data.GetAccountBroker(nullptr), data.m_Session.login.szBrokerID);
}

// Added accounts are kept in a list apart from the account table, and CheckAccount consults it
// only when the server kind is 'S'.
TEST(AccountTable, AddedAccountsAreFoundOnlyOnASimulationServer) {
  CMainFrameData data;
  ACCOUNT_RECORD extra = Account('3', "5555");
  data.AddAccountDetail(&extra);
  data.AddAccountDetail(&extra);
  EXPECT_EQ(data.m_AddedAccounts.GetSize(), 1) << "no second copy of the same number";
  data.m_Session.login.cServerKind = 'C';
  EXPECT_EQ(data.CheckAccount("5555"), nullptr);
  data.m_Session.login.cServerKind = 'S';
  ACCOUNT_RECORD* found = data.CheckAccount("5555");
  ASSERT_NE(found, nullptr);
  // The list owns what it returns, so the record passed in may go out of scope after the call.
  EXPECT_NE(found, &extra) << "a copy";
  EXPECT_EQ(data.CheckAccount("555"), nullptr);
}

TEST(AccountTable, PasswordAndNameCopiesAndMarks) {
  CMainFrameData data;
  ACCOUNT_RECORD in[2] = {Account('3', "1001", "secret", "Holder"), Account('3', "1002")};
  // The fourth character is the one IsAccountMarked reads. It is set before the list is stored,
  // since changes to the input afterwards do not reach the table.
  in[1].cStatus[3] = 'Y';
  data.SetAccountList(in, 2, 0);
  char buf[81];
  // Filled with a visible character, so that a missing terminator or an unwanted write can be
  // seen.
  std::memset(buf, 'x', sizeof(buf));
  EXPECT_EQ(data.GetAccountPassword(buf, "1001"), 's');
  EXPECT_STREQ(buf, "secret");
  EXPECT_EQ(data.GetAccountName(buf, "1001"), 'H');
  EXPECT_STREQ(buf, "Holder");
  // A null buffer is allowed when the caller wants just the first character, for instance to learn
  // whether there is a password.
  EXPECT_EQ(data.GetAccountPassword(nullptr, "1001"), 's');
  std::memset(buf, 'x', sizeof(buf));
  EXPECT_EQ(data.GetAccountPassword(buf, "9999"), 0);
  EXPECT_EQ(buf[0], 'x') << "no record: the buffer is untouched";
  // 0 is also the answer for an unknown account, so the return value alone does not tell the two
  // apart.
  EXPECT_EQ(data.GetAccountPassword(buf, "1002"), 0) << "empty password field";
  EXPECT_EQ(data.IsAccountMarked("1001"), 0) << "fourth status character 'N'";
  EXPECT_EQ(data.IsAccountMarked("1002"), 1);
  EXPECT_EQ(data.IsAccountMarked("9999"), 0);
}

// A record is listed when its kind is '3' and its password is not blank after trimming. Of the
// three, 1002 has only spaces and 1003 gets another kind, which leaves 1001.
TEST(AccountTable, AccountsWithPasswordAreKindThreeWithABlankTrimmedPassword) {
  CMainFrameData data;
  ACCOUNT_RECORD in[3] = {Account('3', "1001", "pw"), Account('3', "1002", "   "), Account('3', "1003", "x")};
  data.SetAccountList(in, 3, 0);
  // Set in the table directly, because SetAccountList stores every record as kind '3'.
  data.m_AccTable.pRecords[2].cKind = '5';
  CPtrArray list;
  // A stray entry that shows that both calls empty the list before anything else.
  list.Add(&data);
  data.GetAccountsWithPassword(0, &list);
  EXPECT_EQ(list.GetSize(), 0) << "0 only empties";
  data.GetAccountsWithPassword(1, &list);
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list[0], &data.m_AccTable.pRecords[0]);
}

TEST(AccountTable, AccountStringTakesTheFirstRecordOfAnAllowedKind) {
  CMainFrameData data;
  ACCOUNT_RECORD in[4] = {Account('3', "A5"), Account('3', "A6"), Account('3', "A2first"), Account('3', "A2second")};
  data.SetAccountList(in, 4, 0);
  // The kinds are written after storing for the same reason as above: storing would turn them all
  // into '3'.
  data.m_AccTable.pRecords[0].cKind = '5';
  data.m_AccTable.pRecords[1].cKind = '6';
  data.m_AccTable.pRecords[2].cKind = '2';
  data.m_AccTable.pRecords[3].cKind = '2';
  // Stays as it is when no record qualifies, so a caller must give the buffer a value of its own
  // beforehand.
  char out[16] = "untouched";
  data.GetAccountString(ACC_KIND_FLAG_5 | ACC_KIND_FLAG_6, out);
  EXPECT_STREQ(out, "untouched") << "kinds 5 and 6 never answer";
  data.GetAccountString(ACC_KIND_FLAG_2, out);
  // Exactly 15 characters are compared, padding included; of the two records of kind '2' the first
  // one wins.
  EXPECT_EQ(std::string(out, 15), std::string(data.m_AccTable.pRecords[2].szAccNo, 15));
}

// Usable means of an allowed kind and with a password. 00011CCC is last in the table but has no
// password, so the last usable account is 00011BBB.
TEST(AccountTable, AccountInfoKeepsAUsableGivenNumberElseTakesTheLastUsable) {
  CMainFrameData data;
  // Numbers with "11" at characters 4-5 are of kind '3'; "31" of kind '2'.
  ACCOUNT_RECORD in[3] = {Account('3', "00011AAA", "p1"), Account('3', "00011BBB", "p2"),
                          Account('3', "00011CCC", "")};
  data.SetAccountList(in, 3, 0);
  struct Case {
    const char* given;
    unsigned flags;
    const char* expected;
  } const cases[] = {
      {"00011AAA", ACC_KIND_FLAG_3, "00011AAA"},  // in the table and allowed: kept
      {"00031AAA", ACC_KIND_FLAG_3, "00011BBB"},  // kind of the given number not allowed
      {"00011ZZZ", ACC_KIND_FLAG_3, "00011BBB"},  // not in the table: the last usable
      {"00011AAA", ACC_KIND_FLAG_2, "00011AAA"},  // given not allowed and no candidate: as it was
  };
  for (const Case& c : cases) {
    // 15 characters padded with spaces and a terminator. GetAccountInfo reads the given number
    // from this field and writes its answer back into it.
    char field[16] = {};
    std::memset(field, ' ', 15);
    std::memcpy(field, c.given, std::strlen(c.given));
    data.GetAccountInfo(c.flags, field);
    EXPECT_EQ(FieldText(field, 15, FieldTrim::Spaces), c.expected) << c.given << " flags " << std::hex << c.flags;
  }
}

// The kind comes from the fourth and fifth characters: "00031x" has "31" there and gives kind 2,
// while "46" and "47" share kind 6. An unknown pair such as "99" and a number too short to have
// both characters fall back to kind 1.
TEST(AccountTable, KindFlagOfANumber) {
  struct Case {
    const char* number;
    unsigned flag;
  } const cases[] = {{"00001x", ACC_KIND_FLAG_1}, {"00031x", ACC_KIND_FLAG_2}, {"00011x", ACC_KIND_FLAG_3},
                     {"00045x", ACC_KIND_FLAG_5}, {"00046x", ACC_KIND_FLAG_6}, {"00047x", ACC_KIND_FLAG_6},
                     {"00099x", ACC_KIND_FLAG_1}, {"0003", ACC_KIND_FLAG_1}};
  for (const Case& c : cases) EXPECT_EQ(AccountNumberKindFlag(c.number, 15), c.flag) << c.number;
}

// The site kind depends on how the name begins, with case respected: "tivxyz" is 0 like "tiv", but
// "TIV" and "xtiv" are -1. Product names follow the opposite rule: they are compared whole,
// trimmed and without regard to case.
TEST(SessionData, SiteKindAndProductLookups) {
  struct Case {
    const char* site;
    int kind;
  } const cases[] = {{"", -1}, {"tiv", 0}, {"tivxyz", 0}, {"dtiv01", 1}, {"ttiv", 2}, {"TIV", -1}, {"xtiv", -1}};
  for (const Case& c : cases) {
    CMainFrameData data;
    std::strncpy(data.m_Session.servers[0].szSiteName, c.site, sizeof(data.m_Session.servers[0].szSiteName));
    EXPECT_EQ(data.GetSiteKind(), c.kind) << c.site;
  }
  CMainFrameData data;
  PRODUCT_ENTRY products[2];
  // The fields are of fixed width and padded with spaces, so the names are copied in without a
  // terminator.
  std::memset(products, ' ', sizeof(products));
  std::memcpy(products[0].szSiteName, "SiteA", 5);
  std::memcpy(products[1].szSiteName, "SiteB", 5);
  data.SetProducts(products, 2);
  // The second argument picks the field, false for the product id and true for the authorisation
  // code. The pointer leads into the session's own table, not into the array passed in.
  EXPECT_EQ(data.FindProductField(" siteb ", false), data.m_Session.pProducts[1].szProductID);
  EXPECT_EQ(data.FindProductField("SITEA", true), data.m_Session.pProducts[0].szAuthCode);
  EXPECT_EQ(data.FindProductField("Site", true), nullptr);
}

// Most flags are characters, so '0' for cSysEdu is not the same as the plain zero of cServerKind.
// That zero is neither 'C' nor 'S', so a fresh session does not count as a simulation server.
TEST(SessionData, FreshLoginBlockDefaults) {
  CMainFrameData data;
  const LOGIN_INFO_BLOCK& l = data.m_Session.login;
  EXPECT_EQ(l.cQuoteOnly, 'N');
  EXPECT_EQ(l.cSysEdu, '0');
  EXPECT_EQ(l.cReg, 'N');
  EXPECT_EQ(l.cMode, 'N');
  EXPECT_EQ(l.cMultiMode, 'Y');
  EXPECT_EQ(l.nMultiCount, 0);
  EXPECT_EQ(l.cServerKind, 0);
  EXPECT_EQ(data.m_AccTable.nCount, 0);
  EXPECT_EQ(data.m_Session.nProductCount, 0);
}

// ---------------------------------------------------------------------------------------
// Saved account list

constexpr LONG kTestKey = 917;

// Makes one line as the saved file holds it: the text is encoded with the key and then written as
// two lower-case hexadecimal digits per byte. The parameter is a copy because DataSecurity works
// in place.
std::string HexLine(std::string text) {
  DataSecurity(text.data(), (int)text.size(), kTestKey, 1);
  std::string hex;
  char b[3];
  // Unsigned, because a negative char would be widened and print as eight digits, of which the
  // buffer has room for two.
  for (unsigned char c : text) {
    std::snprintf(b, sizeof(b), "%02x", c);
    hex += b;
  }
  return hex;
}

// One record before encoding, 209 bytes long: the number in bytes 0 to 14, the name in 15 to 94,
// and filler up to 208. The filler is '#' and not a space, so a loader that copied it into the
// account would be caught.
std::string Record(const std::string& number, const std::string& name) {
  std::string r = number;
  r.resize(15, ' ');
  // Padding counts bytes and not characters, so a Chinese name gets fewer spaces than a Latin one
  // of the same length.
  std::string n = name;
  n.resize(80, ' ');
  r += n;
  r.resize(209, '#');
  return r;
}

TEST(AccManagerFile, ReadsTheOwnersSavedAccounts) {
  TempDir dir;
  CMainFrameData data;
  // The owner is compared without its padding, and the first line of the file may go on after the
  // owner's id, as "user01|header" does.
  std::memcpy(data.m_Session.login.szLoginID, "user01         ", 15);
  // A file that does not exist has a result of its own, apart from the one for a damaged file.
  EXPECT_EQ(data.LoadAccManagerFile(dir.File("AccManager.dat").c_str(), nullptr, &kTestKey), ACCMANAGER_NO_FILE);

  std::ofstream(dir.File("AccManager.dat")) << HexLine("user01|header") << "\r\n"
                                            << HexLine(Record("8001", "张三")) << "\r\n"
                                            << HexLine(Record("8002", "Li")) << "\r\n";
  ASSERT_EQ(data.LoadAccManagerFile(dir.File("AccManager.dat").c_str(), nullptr, &kTestKey), ACCMANAGER_LOADED);
  ASSERT_EQ(data.m_AccTable.nCount, 2);
  const ACCOUNT_RECORD& r = data.m_AccTable.pRecords[0];
  EXPECT_EQ(Number(r), "8001");
  EXPECT_EQ(FieldText(r.szAccName, 80, FieldTrim::Spaces), "张三");
  EXPECT_EQ(r.cKind, '3');
  EXPECT_EQ(FieldText(r.szPassword, 40, FieldTrim::Spaces), "") << "everything else blank";
  // A loaded account has spaces here, unlike the 'N' that Init gives.
  EXPECT_EQ(std::string(r.cStatus, 4), "    ");
}

// One bad line makes the whole file bad, even when a valid record follows it. A short record is
// tested with 208 bytes, one less than needed, and an owner line without any record is refused
// too.
TEST(AccManagerFile, BadFilesLeaveTheTableEmpty) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
  } const cases[] = {
      {"another owner", {HexLine("user02"), HexLine(Record("8001", "A"))}},
      {"only the owner line", {HexLine("user01")}},
      {"an empty line", {HexLine("user01"), "", HexLine(Record("8001", "A"))}},
      {"a short record", {HexLine("user01"), HexLine(Record("8001", "A").substr(0, 208))}},
      {"not hexadecimal", {HexLine("user01"), "zz" + HexLine(Record("8001", "A")).substr(2)}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    {
      // The inner block closes the stream, so that the file is complete on disk before it is
      // loaded.
      std::ofstream out(dir.File("AccManager.dat"));
      for (const std::string& l : c.lines) out << l << "\n";
    }
    CMainFrameData data;
    std::memcpy(data.m_Session.login.szLoginID, "user01", 6);
    EXPECT_EQ(data.LoadAccManagerFile(dir.File("AccManager.dat").c_str(), nullptr, &kTestKey), ACCMANAGER_BAD)
        << c.what;
    EXPECT_EQ(data.m_AccTable.nCount, 0) << c.what;
  }
}

// A damaged file read after a good one: refused whole, the accounts read before kept.
TEST(AccManagerFile, ADamagedFileKeepsTheAccountsReadBefore) {
  const std::string good = HexLine(Record("8001", "A"));
  std::string zeroInside = good;
  // Two digits make a byte, so digit 40 belongs to byte 20, which lies inside the name field.
  zeroInside.replace(40, 2, "00");  // a zero byte ends the record short
  struct Case {
    const char* what;
    std::vector<std::string> lines;
  } const cases[] = {
      {"an empty file", {}},
      {"an owner line shorter than the owner", {HexLine("user"), good}},
      {"an odd count of digits", {HexLine("user01"), good + "a"}},
      {"a zero byte inside a record", {HexLine("user01"), zeroInside}},
      {"a record one byte long", {HexLine("user01"), HexLine(Record("8001", "A") + "#")}},
      {"a record cut in half", {HexLine("user01"), good.substr(0, good.size() / 2)}},
      {"a good record then a damaged one", {HexLine("user01"), good, "zz"}},
      {"bytes that are no text", {HexLine("user01"), std::string("\x01\xff\0\xfe", 4)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    CMainFrameData data;
    std::memcpy(data.m_Session.login.szLoginID, "user01", 6);
    // A good file is loaded first, with numbers that do not occur in the damaged ones. Should 8001
    // turn up afterwards, a record was taken over before its file had been read to the end.
    std::ofstream(dir.File("AccManager.dat")) << HexLine("user01|header") << "\r\n"
                                              << HexLine(Record("8002", "Kept")) << "\r\n"
                                              << HexLine(Record("8003", "Too")) << "\r\n";
    ASSERT_EQ(data.LoadAccManagerFile(dir.File("AccManager.dat").c_str(), nullptr, &kTestKey), ACCMANAGER_LOADED);
    {
      // Binary mode writes the bytes as given, and truncation removes the good file's content.
      std::ofstream out(dir.File("AccManager.dat"), std::ios::binary | std::ios::trunc);
      for (const std::string& l : c.lines) out << l << "\n";
    }
    EXPECT_EQ(data.LoadAccManagerFile(dir.File("AccManager.dat").c_str(), nullptr, &kTestKey), ACCMANAGER_BAD);
    ASSERT_EQ(data.m_AccTable.nCount, 2);
    EXPECT_EQ(Number(data.m_AccTable.pRecords[0]), "8002");
    EXPECT_EQ(Number(data.m_AccTable.pRecords[1]), "8003");
  }
  // A folder in the file's place cannot be read as one.
  TempDir dir;
  CMainFrameData data;
  std::filesystem::create_directories(dir.File("AccManager.dat"));
  // Either result is accepted, because some systems let a folder be opened and fail only when it
  // is read.
  const ACCMANAGER_LOAD_RESULT result = data.LoadAccManagerFile(dir.File("AccManager.dat").c_str(), nullptr, &kTestKey);
  EXPECT_TRUE(result == ACCMANAGER_OPEN_FAILED || result == ACCMANAGER_BAD) << result;
  EXPECT_EQ(data.m_AccTable.nCount, 0);
}

// ---------------------------------------------------------------------------------------
// Settings record

// The initial values differ from what a load of missing files gives (the setting files'
// tests): a fresh record is the one a copy or a load overwrites.
TEST(SetupInfo, InitialValues) {
  // Zeroed first, so that the text pointers are null and not random when InitSetupInfo sets them.
  SETUP_INFO s{};
  InitSetupInfo(s);
  // Fields are listed with their names, so that a failure tells which one differs. Index holds
  // each entry's own position, for which entries 0 and 5 are the samples.
  struct Row {
    const char* field;
    int value, expected;
  } const rows[] = {
      {"ShowLastScreen", s.ShowLastScreen, 1},   {"UseOneClickCode", s.UseOneClickCode, 1},
      {"ScreenLink", s.ScreenLink, 1},           {"UseServerTime", s.UseServerTime, 1},
      {"UserDefineScreen", s.UserDefineScreen, -1},
      {"BackColor", (int)s.BackColor, 0xAE9990}, {"Index_000", s.Index[0], 0},
      {"Index_005", s.Index[5], 5},              {"MainTB_Spare", s.MainTB_Spare, 0},
      {"NewScreenCouple", s.NewScreenCouple, 0}, {"VirtualScreenCouple", s.VirtualScreenCouple, 1},
      {"ScreenModeSpare1", s.ScreenModeSpare1, 0},
      {"UseMode", s.UseMode, 2},                 {"ConPer", (int)s.ConPer, 0},
      {"ReLoginStartTime", s.ReLoginStartTime_Number, 85000},
  };
  for (const Row& r : rows) EXPECT_EQ(r.value, r.expected) << r.field;
  // Unset texts are empty strings and not null; a null pointer would fail this comparison.
  EXPECT_STREQ(s.NetErrorSndPath, "");
  EXPECT_STREQ(s.PicturePath, "");
  FreeSetupInfo(s);
}

TEST(SetupInfo, CopyOwnsItsTexts) {
  SETUP_INFO a{}, b{};
  // Both records are initialised, since the copy writes over one that already owns texts.
  InitSetupInfo(a);
  InitSetupInfo(b);
  SetSetupText(a.PicturePath, "pic.bmp");
  CopySetupInfo(b, a);
  EXPECT_NE(b.PicturePath, a.PicturePath);
  // Freed before the copy is read: had b merely taken over the pointer, it would now refer to
  // released memory.
  FreeSetupInfo(a);
  EXPECT_STREQ(b.PicturePath, "pic.bmp");
  FreeSetupInfo(b);
}

}  // namespace
