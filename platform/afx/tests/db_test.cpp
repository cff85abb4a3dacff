// Databases and record sets on the SQLite ODBC driver through a private configuration:
// connecting without prompting, statements, a snapshot read both ways, field information and
// values as text, and the driver's diagnostics in CDBException.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/afxdb.h"
#include "platform/testing/odbc.h"

namespace db_tests {

class DbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The driver loads the ODBC installer library at each connection and unloads it with
    // itself, losing what the library keeps for the process; kept loaded here, it stays.
    static void* const installer = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    (void)installer;
    folder_ = std::filesystem::current_path() / "db_test" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder_);
    platform::test::UsePrivateOdbc(folder_, SQLITE3_ODBC_DRIVER, {{"SpotTest", folder_ / "spot.db"}});
  }
  // The exception's text; "" when nothing was thrown.
  template <typename F>
  static std::string Failure(F&& f, RETCODE* code = nullptr, HSTMT* hstmt = nullptr) {
    try {
      f();
    } catch (CDBException* e) {
      std::string text = e->m_strError.GetString();
      if (code != nullptr) *code = e->m_nRetCode;
      if (hstmt != nullptr) *hstmt = e->m_hstmt;
      e->Delete();
      return text;
    }
    return std::string();
  }
  std::filesystem::path folder_;
};

TEST_F(DbTest, ASnapshotHoldsEveryRowAndMovesBothWays) {
  CDatabase db;
  ASSERT_TRUE(db.OpenEx("DSN=SpotTest;", CDatabase::noOdbcDialog));
  EXPECT_EQ(std::string(db.GetConnect()).rfind("ODBC;", 0), 0u);
  db.ExecuteSQL("CREATE TABLE quotes (code TEXT, price REAL, note TEXT)");
  db.ExecuteSQL("INSERT INTO quotes VALUES ('IF2701', 3500.5, NULL), ('IH2701', 2600, 'x'), ('IC2701', 5200.25, '')");
  CRecordset rs(&db);
  ASSERT_TRUE(rs.Open(CRecordset::snapshot, "SELECT code, price, note FROM quotes ORDER BY code"));
  ASSERT_EQ(rs.GetODBCFieldCount(), 3);
  EXPECT_EQ(rs.GetRecordCount(), 3);
  CODBCFieldInfo info;
  rs.GetODBCFieldInfo(static_cast<short>(1), info);
  EXPECT_STREQ(info.m_strName, "price");
  rs.GetODBCFieldInfo("NOTE", info);
  EXPECT_STREQ(info.m_strName, "note");
  std::string seen;
  CString value;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    rs.GetFieldValue(static_cast<short>(0), value);
    seen += std::string(value) + ",";
  }
  EXPECT_EQ(seen, "IC2701,IF2701,IH2701,");
  rs.MovePrev();  // from after the last row: the last row
  rs.GetFieldValue("code", value);
  EXPECT_STREQ(value, "IH2701");
  rs.MoveFirst();
  EXPECT_FALSE(rs.IsBOF());
  rs.MovePrev();
  EXPECT_TRUE(rs.IsBOF());
  RETCODE code = 0;
  EXPECT_FALSE(Failure([&] { rs.MovePrev(); }, &code).empty());
  EXPECT_EQ(code, AFX_SQL_ERROR_NO_DATA_FOUND);
  rs.MoveLast();
  rs.Move(-1);
  rs.GetFieldValue(static_cast<short>(1), value);
  EXPECT_STREQ(value, "3500.5");
  EXPECT_TRUE(rs.IsFieldNull(2));
  rs.GetFieldValue(static_cast<short>(2), value);
  EXPECT_STREQ(value, "");
  EXPECT_FALSE(Failure([&] { rs.GetFieldValue(static_cast<short>(3), value); }, &code).empty());
  EXPECT_EQ(code, AFX_SQL_ERROR_FIELD_NOT_FOUND);

  ASSERT_TRUE(rs.Open(CRecordset::snapshot, "SELECT code FROM quotes WHERE price < 0"));
  EXPECT_TRUE(rs.IsBOF());
  EXPECT_TRUE(rs.IsEOF());
  EXPECT_EQ(rs.GetODBCFieldCount(), 1);
}

TEST_F(DbTest, FailuresCarryTheDriversText) {
  CDatabase db;
  RETCODE code = 0;
  // An unknown data source: nothing asks, the driver manager's text comes back.
  EXPECT_NE(Failure([&] { db.OpenEx("DSN=NoSuchSource;"); }, &code), "");
  EXPECT_EQ(code, -1);
  EXPECT_FALSE(db.IsOpen());
  ASSERT_TRUE(db.OpenEx("DSN=SpotTest;"));
  const std::string text = Failure([&] { db.ExecuteSQL("INSERT INTO missing VALUES (1)"); }, &code);
  EXPECT_NE(text.find("missing"), std::string::npos) << text;
  EXPECT_EQ(code, -1);
  CRecordset rs(&db);
  EXPECT_NE(Failure([&] { rs.Open(CRecordset::snapshot, "SELECT nothing FROM nowhere"); }), "");
  EXPECT_FALSE(rs.IsOpen());
  db.ExecuteSQL("CREATE TABLE t (a INTEGER)");  // the connection goes on
  ASSERT_TRUE(rs.Open(CRecordset::snapshot, "SELECT a FROM t"));
  HSTMT named = nullptr;
  Failure([&] { rs.ThrowDBException(-1); }, &code, &named);
  EXPECT_EQ(named, rs.m_hstmt);
  EXPECT_NE(named, nullptr);
}

}  // namespace db_tests
