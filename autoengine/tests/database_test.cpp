// The DataBase object on a SQLite data source through a private ODBC configuration: the
// connection at the start, Select and the walk through its result, the statements of their
// kind, the result file for the editor, the argument rules, and the refusal of data source
// names that would add to the connect string.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "editor_process.h"
#include "engine/database/spotrecordset.h"
#include "engine_support.h"
#include "platform/detail/paths.h"
#include "platform/testing/odbc.h"

namespace database_tests {

using engine_test::EngineTest;

// Drives the DataBase script object of a strategy against a SQLite file that is filled anew for
// each test. The scripts leave out the leading SQL keyword, which the called method supplies, and
// their results come back as text to compare. Running the strategy opens the connection; creating
// it does not. One test also follows a result file to a separate editor process and reads its
// bytes, and the last one works on the record set class directly.
class DatabaseTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Has to come before the first connection, since it is what makes the name SpotDb known to
    // ODBC.
    platform::test::UsePrivateOdbc(Path("odbc"), SQLITE3_ODBC_DRIVER, {{"SpotDb", Path("spot.db")}});
    // This connection is closed when SetUp returns, so the tables are complete before a strategy
    // opens its own.
    CDatabase db;
    ASSERT_TRUE(db.OpenEx("DSN=SpotDb;"));
    db.ExecuteSQL("CREATE TABLE quotes (code TEXT, price REAL)");
    db.ExecuteSQL("INSERT INTO quotes VALUES ('IF2701', 3500.5), ('IH2701', 2600), ('IC2701', 5200.25)");
    db.ExecuteSQL("CREATE TABLE blobs (tag TEXT, bytes BLOB)");
    db.ExecuteSQL("INSERT INTO blobs VALUES ('b', X'0A0B')");
  }
  std::string Object(const std::string& dsn = "SpotDb") {
    // The name is put into the attribute unescaped, which lets a test pass a character reference
    // and have the XML reader turn it into a tab.
    return "<Object Name=\"DB\" Type=\"11\" FilePath=\"" + dsn + "\"/>";
  }
  // Eval shows a thrown error as its kind, a colon and its text; this builds the same form from
  // the message table.
  static std::string Msg(const char* kind, int n, const char* a = nullptr, int b = 0) {
    CString t;
    if (a != nullptr)
      t.Format(autoshared::GetSpotMsg(n), a, b);
    else
      t = autoshared::GetSpotMsg(n);
    return std::string(kind) + ": " + t.GetString();
  }
};

TEST_F(DatabaseTest, SelectsWalksAndRunsStatementsOnOneConnection) {
  const std::string path = Strategy("db", Object());
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  ASSERT_EQ(engine.Run(0), 1) << ::testing::PrintToString(host_.messages);
  struct Case {
    const char* script;
    std::string answer;
  };
  // The rows depend on each other and must stay in this order. The first Select leaves the cursor
  // on IC2701, followed by IF2701 and IH2701; two steps on give IH2701, a third passes the end,
  // and one step back returns to IH2701. The Insert makes four rows and the Delete three again,
  // which the two counts rely on. The second count also shows that the refused DELETE removed
  // nothing.
  const Case cases[] = {
      {"DB.Select('code, price FROM quotes ORDER BY code')", "false"},  // no view: the result is kept all the same
      {"DB.GetFieldCount()", "2"},
      {"DB.GetFieldValue(0) + '/' + DB.GetFieldValue(1)", "IC2701/5200.25"},
      {"DB.IsBOF() + ',' + DB.IsEOF()", "false,false"},
      {"DB.MoveNext(); DB.MoveNext(); DB.GetFieldValue(0)", "IH2701"},
      {"DB.MoveNext(); DB.IsEOF()", "true"},
      {"DB.MovePrev(); DB.GetFieldValue(0)", "IH2701"},
      {"DB.MoveFirst(); DB.MovePrev(); DB.IsBOF()", "true"},
      {"DB.MoveLast(); DB.GetFieldValue(1)", "2600.0"},
      {"DB.GetFieldValue(-1)", Msg("TypeError", 13)},
      {"DB.GetFieldValue(2)", Msg("TypeError", 13)},
      {"DB.Insert(\"quotes VALUES ('IM2701', 6000)\")", "undefined"},
      {"DB.GetFieldValue(0)", "IH2701"},  // a statement leaves the result where it was
      {"DB.Update(\"quotes SET price = 6001 WHERE code = 'IM2701'\")", "undefined"},
      {"DB.Select(\"price FROM quotes WHERE code = 'IM2701'\"); DB.GetFieldValue(0)", "6001.0"},
      {"DB.Delete(\"quotes WHERE code = 'IM2701'\")", "undefined"},
      {"DB.Select('count(*) FROM quotes'); DB.GetFieldValue(0)", "3"},
      {"DB.Select(\"code FROM quotes WHERE code = ';'\"); DB.IsEOF()", "true"},  // a quoted ';'
      {"DB.Select('tag, bytes FROM blobs'); DB.GetFieldValue(1)", "X'0A0B'"},  // the driver's text
      // One statement each: a second one is refused before anything runs.
      {"DB.Select('1; DELETE FROM quotes')", Msg("TypeError", 50, "Select", 1)},
      {"DB.Delete('quotes; DROP TABLE blobs')", Msg("TypeError", 50, "Delete", 1)},
      {"DB.Select('count(*) FROM quotes; '); DB.GetFieldValue(0)", "3"},
      {"DB.Insert('missing VALUES (1)')", "TypeError: [SQLite]no such table: missing (1)"},
      {"DB.Select('1 AS one'); DB.GetFieldValue(0)", "1"},  // the connection goes on
      {"DB.GetFieldCount(1)", Msg("TypeError", 26, "GetFieldCount")},
      {"DB.Select()", Msg("TypeError", 24, "Select", 1)},
      {"DB.Insert()", Msg("TypeError", 23, "Insert", 1)},
      {"DB.GetFieldValue()", Msg("TypeError", 23, "GetFieldValue", 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(engine, c.script), c.answer) << c.script;
}

TEST_F(DatabaseTest, AFailingStatementInAHandlerIsReportedAndTheStrategyGoesOn) {
  const std::string path =
      Strategy("failing", Object(), "var after = 0; function Main_OnStart() { DB.Insert('missing VALUES (1)'); after = 1; }");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  ASSERT_EQ(engine.Run(0), 1);
  EXPECT_TRUE(host_.Said("no such table: missing")) << ::testing::PrintToString(host_.messages);
  // The error left the handler before its assignment, so after is still 0, yet the connection
  // works: Select without a view name answers false and keeps its result of one field.
  EXPECT_EQ(Eval(engine, "after + ':' + DB.Select('code FROM quotes') + ':' + DB.GetFieldCount()"), "0:false:1");
}

TEST_F(DatabaseTest, ASelectWithAViewNameHandsTheEditorItsResultFile) {
  // A class name kept from an earlier test would hide the key written next.
  autoengine::ForgetScriptEditorClass();
  const std::string cls = "AutoengineTestEditorDb" + std::to_string(getpid());
  autoengine_test::WriteBytes(Path("autoengine.ini"), "[Config]\r\nScriptEditor=" + cls + "\r\n");
  // This editor ends after two records. The last part of the test needs it gone, and only the two
  // sends with rows may count towards the two.
  autoengine_test::Editor editor(Path("received.txt"), cls, "2");
  ASSERT_TRUE(editor.started());
  ASSERT_NE(editor.Window(), nullptr);
  const std::string path = Strategy("viewed", Object());
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  ASSERT_EQ(engine.Run(0), 1);
  // No rows: no file, false; the editor hears nothing.
  EXPECT_EQ(Eval(engine, "DB.Select(\"code FROM quotes WHERE code = 'none'\", 'Empty')"), "false");
  EXPECT_EQ(Eval(engine, "DB.Select('code, price FROM quotes ORDER BY code', 'View1') + ':' + DB.GetFieldValue(0)"),
            "true:IC2701");  // the cursor is back on the first row
  EXPECT_EQ(Eval(engine, "DB.Select('tag, bytes FROM blobs', 'Blobs') + ':' + DB.GetFieldValue(1)"), "true:X'0A0B'");
  const std::vector<std::string> received = editor.Received();
  autoengine::ForgetScriptEditorClass();
  // Fatal, since both lines are used by index below.
  ASSERT_EQ(received.size(), 2u);
  // Takes the hex after the last blank and turns each pair back into a character: "433a5c" becomes
  // "C:\".
  auto fileOf = [](const std::string& line) {
    EXPECT_EQ(line.rfind("2007 ", 0), 0u);
    std::string hex = line.substr(line.rfind(' ') + 1), file;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) file += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return file;
  };
  const std::string file = fileOf(received[0]);
  // The file has to lie in the strategy's own folder.
  EXPECT_EQ(file.rfind(Folder(), 0), 0u) << file;
  const std::string bytes = autoengine_test::ReadBytes(platform::ResolvePath(file.c_str()));
  // Text in the file is one length byte and then the characters, so "code" takes 5 bytes.
  auto text = [](const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; };
  // Four bytes in the machine's own byte order.
  auto int32 = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  // Guards the substr calls below, which throw when their start lies past the end.
  ASSERT_GT(bytes.size(), 20u);
  // "View1" takes 6 bytes and the number of columns 4, so the first column's name starts at byte
  // 10.
  EXPECT_EQ(bytes.substr(0, 10), text("View1") + int32(2));
  EXPECT_EQ(bytes.substr(10, 5), text("code"));
  const std::string rows = int32(3) + text("IC2701") + text("5200.25") + text("IF2701") + text("3500.5") + text("IH2701") +
                           text("2600.0");
  // The rows are compared from the end of the file, which leaves the rest of the column
  // descriptions out of the check. Their block starts with the row count, and each cell is a text,
  // numbers included.
  EXPECT_EQ(bytes.substr(bytes.size() - rows.size()), rows);
  // A binary column is "-" in the file.
  const std::string blobs = autoengine_test::ReadBytes(platform::ResolvePath(fileOf(received[1]).c_str()));
  // The last 8 bytes are the row count of 1 in four bytes, then "b" and "-" with their length
  // bytes.
  EXPECT_EQ(blobs.substr(blobs.size() - 8), int32(1) + text("b") + text("-"));
  // With the editor gone, the file goes again and Select answers false.
  const size_t before = std::distance(std::filesystem::directory_iterator(Path("Spot")), {});
  EXPECT_EQ(Eval(engine, "DB.Select('code FROM quotes', 'View2')"), "false");
  EXPECT_EQ(static_cast<size_t>(std::distance(std::filesystem::directory_iterator(Path("Spot")), {})), before);
}

TEST_F(DatabaseTest, ADataSourceNameThatWouldAddToTheConnectStringOpensNothing) {
  // The third name is refused for its length alone: it has 33 characters. The last one contains a
  // tab once the XML is read.
  const char* const refused[] = {"x;DRIVER=libother.so", "SpotDb;DATABASE=/tmp/other.db", "abcdefghijklmnopqrstuvwxyz0123456",
                                 "a=b", "{SpotDb}", "Spot@Db", "a\\b", "Spot&#9;Db"};
  for (const char* name : refused) {
    // A host for each name, so that its list holds the messages of this run only and can be
    // compared whole.
    engine_test::TestHost host;
    const std::string path = Strategy("refused", Object(name));
    CWrapSpotCore engine;
    // The name is not refused at creation; it is Run that returns 0 and reports the object by its
    // own name, DB.
    ASSERT_EQ(engine.Create(path.c_str(), &host, &parent_), 1) << name;
    EXPECT_EQ(engine.Run(0), 0) << name;
    CString refusal;
    refusal.Format(autoshared::GetSpotMsg(27), "DB");
    EXPECT_EQ(host.messages, std::vector<std::string>{refusal.GetString()}) << name;
  }
  // 32 characters is the most a name may have; an unknown one fails to open, the same way.
  engine_test::TestHost host;
  const std::string path = Strategy("unknown", Object("abcdefghijklmnopqrstuvwxyz012345"));
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host, &parent_), 1);
  EXPECT_EQ(engine.Run(0), 0);
  // A verification opens nothing, and every member says it is not connected.
  CWrapSpotCore verified;
  ASSERT_EQ(verified.Create(Strategy("verified", Object()).c_str(), &host_, &parent_), 1);
  ASSERT_EQ(verified.Run(1), 1);
  // Here the message names the data source, not the object.
  EXPECT_EQ(Eval(verified, "DB.IsEOF()"), Msg("TypeError", 33, "SpotDb"));
  EXPECT_EQ(Eval(verified, "DB.Select('1')"), Msg("TypeError", 33, "SpotDb"));
}

TEST_F(DatabaseTest, TheRecordSetKeepsItsConnectStringAndNamesItsStatement) {
  CDatabase db;
  ASSERT_TRUE(db.OpenEx("DSN=SpotDb;"));
  CSpotRecordset set(&db, "DSN=SpotDb;");
  EXPECT_STREQ(set.GetDefaultConnect(), "DSN=SpotDb;");
  ASSERT_TRUE(set.Open(CRecordset::snapshot, "SELECT code FROM quotes"));
  CSpotRecordset other(&db, "DSN=SpotDb;");
  ASSERT_TRUE(other.Open(CRecordset::snapshot, "SELECT price FROM quotes"));
  // A null handle has to make the exception name the record set's own statement, while a given
  // handle is passed on. The second record set is there to supply a valid handle that differs from
  // the first.
  for (HSTMT given : {static_cast<HSTMT>(SQL_NULL_HSTMT), other.m_hstmt}) {
    // Stays null if nothing is thrown, and then the checks below fail.
    HSTMT named = nullptr;
    try {
      set.ThrowDBException(-1, given);
    } catch (CDBException* e) {
      named = e->m_hstmt;
      // MFC throws a pointer, and whoever catches it has to delete the exception.
      e->Delete();
    }
    EXPECT_EQ(named, given == SQL_NULL_HSTMT ? set.m_hstmt : other.m_hstmt);
    EXPECT_NE(named, nullptr);
  }
}

}  // namespace database_tests
