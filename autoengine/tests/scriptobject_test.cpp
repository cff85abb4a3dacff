// The script object base through a test object with one member of every kind and rule: the
// catalogue's gates, the argument rules and their messages, read-only properties, the class tag
// against another receiver, events, and the reports to the host and the editor's records;
// Reference's checked ranges; the category item-code cache.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "autoengine/editorlink.h"
#include "autoshared/messages.h"
#include "editor_process.h"
#include "engine_support.h"
#include "objects/categorycache.h"

namespace scriptobject_tests {

using engine_test::EngineTest;

// A host that also keeps the investor-information requests and the category fills.
class RecordingHost : public engine_test::TestHost {
 public:
  double GetInvestorInfo(int a, int b, int c, int d, int e) override {
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d", a, b, c, d, e);
    investor.emplace_back(text);
    return -1.0;
  }
  int GetItemCodes(int kind, const char* group, CStringArray* codes) override {
    fills.push_back(std::to_string(kind) + ":" + group);
    for (const std::string& code : categoryCodes) codes->Add(code.c_str());
    return categoryAnswer;
  }
  std::vector<std::string> investor;
  std::vector<std::string> fills;
  std::vector<std::string> categoryCodes;
  int categoryAnswer = 1;
};

std::string Message(int number, const char* name, int count) {
  CString text;
  text.Format(autoshared::GetSpotMsg(number), name, count);
  return text.GetString();
}

// The bytes of a record as the stand-in editor writes them.
std::string Hex(const void* data, size_t size) {
  std::string hex;
  char two[3];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(two, sizeof two, "%02x", static_cast<const unsigned char*>(data)[i]);
    hex += two;
  }
  return hex;
}

// An editor message record laid out by hand: line, column, kind, the 51-byte name, the 1024-byte
// text and the closing zero.
std::string MessageRecordLine(int line, int column, int kind, const std::string& name, const std::string& text) {
  std::string bytes(1088, '\0');
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<char>((static_cast<unsigned>(line) >> (8 * i)) & 0xff);
    bytes[4 + i] = static_cast<char>((static_cast<unsigned>(column) >> (8 * i)) & 0xff);
    bytes[8 + i] = static_cast<char>((static_cast<unsigned>(kind) >> (8 * i)) & 0xff);
  }
  bytes.replace(12, name.size(), name);
  bytes.replace(63, text.size(), text);
  return "2004 1088 " + Hex(bytes.data(), bytes.size());
}

class ScriptObjectTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The delivered catalogue's Main and the test object's entry without Hidden and Missing.
    std::string source = autoengine_test::ReadBytes(OBJECT_INFO_SOURCE);
    const std::string entry =
        "<Object Name=\"TestObject\"><Property Name=\"Number\"/><Property Name=\"Text\"/>"
        "<Method Name=\"Add\"/><Method Name=\"Count\"/><Method Name=\"UpTo2\"/><Method Name=\"Nothing\"/>"
        "<Method Name=\"Elements\"/><Method Name=\"Echo\"/><Method Name=\"Positive\"/><Method Name=\"Fail\"/>"
        "<Method Name=\"Report\"/><Method Name=\"Print\"/></Object>";
    source.insert(source.rfind("</Objects>"), entry);
    autoengine_test::WriteBytes(Path("catalogue.xml"), source);
    const std::string command = "cd \"" + runFolder_.string() + "\" && \"" OBJECT_INFO_BUILD "\" --source \"" +
                                Path("catalogue.xml").string() + "\" --out \"" + folder_.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    autoengine::GetSpotObjManager().RemoveAll();
    ASSERT_EQ(autoengine::GetSpotObjManager().Load(), 1);
    autoengine::ForgetScriptEditorClass();
  }
  void TearDown() override {
    autoengine::ForgetScriptEditorClass();
    EngineTest::TearDown();
  }
  // An engine of the strategy with Reference enabled and the test objects T and U.
  void Open(CWrapSpotCore& engine, const std::string& name, const std::string& script = "") {
    const std::string path = Strategy(name, "", script, "<UseData Option=\"0\" Reference=\"1\"/>");
    ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
    ASSERT_EQ(autoengine::testing::AddTestObject(engine, "T"), 1);
    ASSERT_EQ(autoengine::testing::AddTestObject(engine, "U"), 1);
  }
  // A stand-in editor taking that many records.
  std::unique_ptr<autoengine_test::Editor> StartEditor(int records) {
    const std::string cls = "AutoengineTestEditorObjects" + std::to_string(getpid());
    autoengine_test::WriteBytes(Path("autoengine.ini"), "[Config]\r\nScriptEditor=" + cls + "\r\n");
    auto editor = std::make_unique<autoengine_test::Editor>(Path("received.txt"), cls, std::to_string(records).c_str());
    EXPECT_TRUE(editor->started());
    EXPECT_NE(editor->Window(), nullptr);
    return editor;
  }
  RecordingHost host_;
};

TEST_F(ScriptObjectTest, MembersFollowTheCatalogueTheirRulesAndTheirClass) {
  CWrapSpotCore engine;
  Open(engine, "members");
  const std::string type = "TypeError: ";
  const struct {
    const char* script;
    std::string expected;
  } rows[] = {
      {"T.Number", "42.5"},
      {"T.Text", "\xD6\xD0\xCE\xC4\x94\x39\xFC\x36"},
      {"T.Text.length + ':' + T.Text.charCodeAt(2).toString(16)", "4:d83d"},  // a surrogate pair
      {"typeof T.Hidden", "undefined"},  // not in the catalogue
      {"typeof T.Missing", "undefined"},
      {"T.Missing()", "TypeError: T.Missing is not a function"},
      {"typeof T.Always", "function"},  // offered whatever the catalogue lists
      {"T.Number = 7; T.Number", "42.5"},  // read-only, and no exception
      {"T.Add(1, 2.5)", "3.5"},
      {"T.Add(1)", type + Message(23, "Add", 2)},
      {"T.Add(1, 2, 3)", type + Message(23, "Add", 2)},
      {"T.Count()", type + Message(24, "Count", 1)},
      {"T.Count(1, 2, 3)", "3"},
      {"T.UpTo2(1, 2, 3)", "RangeError: " + Message(25, "UpTo2", 2)},  // the member's own kind
      {"T.UpTo2()", "0"},
      {"T.Nothing(1)", type + Message(26, "Nothing", 0)},
      {"T.Nothing()", "none"},
      {"T.Elements([1, 2, 3])", "3"},
      {"T.Elements(5)", type + Message(44, "Elements", 1)},
      {"T.Echo(null)", type + Message(51, "Echo", 1)},
      {"T.Echo(undefined)", type + Message(51, "Echo", 1)},
      {"T.Echo('x%dy')", "x%dy"},
      {"T.Positive(-1)", type + Message(50, "Positive", 1)},
      {"T.Fail()", "Error: failed inside"},
      {"try { T.Add() } catch (e) { e instanceof TypeError }", "true"},
      // Another receiver is refused before anything is read; one of the same class is served.
      {"T.Add.call({}, 1, 2)", type + "Add : called on an object that is not its own"},
      {"T.Add.call(Reference, 1, 2)", type + "Add : called on an object that is not its own"},
      {"Reference.GetInvestorInfoByCategory.call(T, 0, 1, 0, 1, 1)",
       type + "GetInvestorInfoByCategory : called on an object that is not its own"},
      {"T.Add.call(U, 1, 2)", "3"},
      {"var names = ''; for (var k in T) names += k + ','; names",
       "Number,Text,Add,Count,UpTo2,Nothing,Elements,Echo,Positive,Fail,Report,Print,Always,"},
  };
  for (const auto& row : rows) EXPECT_EQ(Eval(engine, row.script), row.expected) << row.script;
  EXPECT_TRUE(host_.investor.empty());
}

TEST_F(ScriptObjectTest, ReferenceChecksEachRangeInOrderAndAsksTheHost) {
  CWrapSpotCore engine;
  Open(engine, "reference");
  auto range = [](int low, int high) {
    CString text;
    text.Format(autoshared::GetSpotMsg(16), "GetInvestorInfoByCategory", low, high);
    return "RangeError: " + std::string(text.GetString());
  };
  const struct {
    const char* args;
    std::string expected;
  } rows[] = {
      {"0, 1, 0, 1, 1", "-1"},     {"3, 12, 1, 2, 300", "-1"},
      {"-1, 1, 0, 1, 1", range(0, 3)}, {"4, 1, 0, 1, 1", range(0, 3)},
      {"0, 0, 0, 1, 1", range(1, 12)}, {"0, 13, 0, 1, 1", range(1, 12)},
      {"0, 1, -1, 1, 1", range(0, 1)}, {"0, 1, 2, 1, 1", range(0, 1)},
      {"0, 1, 0, 0, 1", range(1, 2)},  {"0, 1, 0, 3, 1", range(1, 2)},
      {"0, 1, 0, 1, 0", range(1, 300)}, {"0, 1, 0, 1, 301", range(1, 300)},
      {"9, 99, 9, 9, 999", range(0, 3)},  // the first argument out of range names its range
      {"0, 1, 0, 1", "TypeError: " + Message(23, "GetInvestorInfoByCategory", 5)},
  };
  for (const auto& row : rows)
    EXPECT_EQ(Eval(engine, std::string("Reference.GetInvestorInfoByCategory(") + row.args + ")"), row.expected)
        << row.args;
  EXPECT_EQ(host_.investor, (std::vector<std::string>{"0,1,0,1,1", "3,12,1,2,300"}));  // refused calls ask nothing
}

TEST_F(ScriptObjectTest, ReferenceExistsOnlyWhereTheStrategyAsksForIt) {
  const std::string path = Strategy("noreference", "");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  EXPECT_EQ(Eval(engine, "typeof Reference"), "undefined");
}

TEST_F(ScriptObjectTest, EventsReachDefinedHandlersAndAThrowIsReported) {
  CWrapSpotCore engine;
  Open(engine, "events");
  using autoengine::testing::FireObjectEvent;
  using autoengine::testing::ObjectEventHandled;
  EXPECT_EQ(ObjectEventHandled(engine, "T", 0), 0);
  EXPECT_EQ(FireObjectEvent(engine, "T", "OnPing"), 1);  // no handler: nothing called
  ASSERT_EQ(Eval(engine, "var pings = 0; function T_OnPing() { ++pings; } 'ok'"), "ok");
  EXPECT_EQ(ObjectEventHandled(engine, "T", 0), 1);
  EXPECT_EQ(ObjectEventHandled(engine, "U", 0), 0);  // by the object's own name
  EXPECT_EQ(FireObjectEvent(engine, "T", "OnPing"), 1);
  EXPECT_EQ(Eval(engine, "pings"), "1");
  ASSERT_EQ(Eval(engine, "function U_OnPing() { throw new Error('100%d bad'); } 'ok'"), "ok");
  EXPECT_EQ(FireObjectEvent(engine, "U", "OnPing"), 0);
  EXPECT_TRUE(host_.Said("Error: 100%d bad"));  // shown literally
  EXPECT_EQ(FireObjectEvent(engine, "T", "OnPing"), 1);  // the next event is delivered as usual
  EXPECT_EQ(Eval(engine, "pings"), "2");
}

TEST_F(ScriptObjectTest, ReportsReachTheEditorByteForByte) {
  auto editor = StartEditor(5);
  const std::string name60(60, 'n');
  CWrapSpotCore engine;
  Open(engine, name60, "var a = 1;\nvar b = 2;\nfunction T_OnPing() {\n  undefinedName();\n}\n");
  ASSERT_EQ(engine.Run(1), 1);  // a verification runs the strategy's code: the handler is defined
  EXPECT_EQ(Eval(engine, "T.Report('100%d done')"), "7");  // the editor's answer
  EXPECT_EQ(Eval(engine, "T.Print('p%dq')"), "7");
  EXPECT_EQ(Eval(engine, "Main.ClearMessage()"), "undefined");
  EXPECT_EQ(autoengine::testing::FireObjectEvent(engine, "T", "OnPing"), 0);
  const std::vector<std::string> received = editor->Received();
  const std::string name50(50, 'n');
  const std::string print = name50 + std::string(1, '\0') + "p%dq" + std::string(1, '\0');
  const std::string thrown = "ReferenceError: undefinedName is not defined";
  ASSERT_EQ(received.size(), 5u);
  EXPECT_EQ(received[0], MessageRecordLine(-1, -1, 1, name50, autoshared::GetSpotMsg(8)));
  EXPECT_EQ(received[1], MessageRecordLine(-1, -1, 2, name50, "100%d done"));
  EXPECT_EQ(received[2], "2003 56 " + Hex(print.data(), print.size()));
  EXPECT_EQ(received[3], "2006 0 -");
  // The line counted from the strategy's first line and V8's end column of the fault.
  EXPECT_EQ(received[4], MessageRecordLine(4, 3, 2, name50, thrown));
  EXPECT_EQ(host_.messages, (std::vector<std::string>{"100%d done", "p%dq", thrown}));
}

TEST_F(ScriptObjectTest, AChineseNameIsCutAtAWholeCharacterAndWithoutEditorTheHostStillHears) {
  {
    auto editor = StartEditor(1);
    std::string name;
    for (int i = 0; i < 30; ++i) name += "\xB2\xDF";  // 策, two bytes each: 60 bytes
    CWrapSpotCore engine;
    Open(engine, name);
    EXPECT_EQ(Eval(engine, "T.Report('x')"), "7");
    EXPECT_EQ(editor->Received(), std::vector<std::string>{MessageRecordLine(-1, -1, 2, name.substr(0, 50), "x")});
  }
  host_.messages.clear();
  autoengine::ForgetScriptEditorClass();
  autoengine_test::WriteBytes(Path("autoengine.ini"), "[Config]\r\nScriptEditor=AutoengineNoSuchEditor\r\n");
  CWrapSpotCore engine;
  Open(engine, "alone");
  EXPECT_EQ(Eval(engine, "T.Report('x')"), "0");
  EXPECT_EQ(host_.messages, std::vector<std::string>{"x"});
  // An exception without message information.
  EXPECT_EQ(autoengine::testing::ReportThrownWithoutMessage(engine, "boom %d"), 0);
  EXPECT_EQ(host_.messages, (std::vector<std::string>{"x", "Unknown error : boom %d"}));
}

class CategoryCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearCategoryCache(); }
  void TearDown() override { ClearCategoryCache(); }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    const CPtrArray& entries = CategoryCacheEntries();
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) names.emplace_back(static_cast<CATEGORY_ITEMS*>(entries[i])->name);
    return names;
  }
};

TEST_F(CategoryCacheTest, NamesAreKeptInOrderCaseCountsWidthDoesNot) {
  for (const char* name : {"c", "a", "b"}) FindCategoryItems(name);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
  CATEGORY_ITEMS* lower = FindCategoryItems("abc");
  EXPECT_NE(FindCategoryItems("ABC"), lower);                 // case counts
  EXPECT_EQ(FindCategoryItems("\xA3\xE1\xA3\xE2\xA3\xE3"), lower);  // full-width ａｂｃ: the same entry
  EXPECT_EQ(Names().size(), 5u);
  auto* again = new CATEGORY_ITEMS;
  again->name = "b";
  EXPECT_FALSE(InsertCategoryItems(again));  // present: not inserted
  delete again;
  auto* fresh = new CATEGORY_ITEMS;
  fresh->name = "bb";
  EXPECT_TRUE(InsertCategoryItems(fresh));
  EXPECT_EQ(FindCategoryItems("bb"), fresh);
}

TEST_F(CategoryCacheTest, AnUnknownNameIsAskedAgainAndAFilledOneNever) {
  RecordingHost first;
  first.categoryAnswer = 0;
  CATEGORY_ITEMS* unknown = LoadCategoryItems(&first, "Nothing");
  EXPECT_EQ(unknown->loaded, 0);
  EXPECT_EQ(unknown->codes.GetSize(), 0);
  EXPECT_EQ(LoadCategoryItems(&first, "Nothing"), unknown);  // the same entry, asked again
  EXPECT_EQ(first.fills, (std::vector<std::string>{"0:Nothing", "0:Nothing"}));
  // Filled by one engine's host, kept for another's.
  first.categoryAnswer = 1;
  first.categoryCodes = {"IF2701", "IF2702"};
  CATEGORY_ITEMS* filled = LoadCategoryItems(&first, "Index");
  RecordingHost second;
  EXPECT_EQ(LoadCategoryItems(&second, "Index"), filled);
  EXPECT_TRUE(second.fills.empty());
  ASSERT_EQ(filled->codes.GetSize(), 2);
  EXPECT_EQ(filled->codes[1], "IF2702");
  EXPECT_EQ(first.fills.size(), 3u);
}

}  // namespace scriptobject_tests
