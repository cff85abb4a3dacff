// Main's output, files, field splitter, host queries, run control and user values.
#include "autoengine/uservalue.h"
#include "autoshared/messages.h"
#include "engine_support.h"

namespace mainservices_tests {

using autoengine_test::ReadBytes;
using engine_test::EngineTest;

// Gives the message alone; callers put the error kind before it. The count is for messages that
// take one after the name.
std::string Formatted(int n, const char* name, int count = 0) {
  CString text;
  text.Format(autoshared::GetSpotMsg(n), name, count);
  return text.GetString();
}

// Each test gets an engine that is created but not run. As a member of the derived fixture it is
// destroyed before the host and the parent of the base, whose addresses it was given.
class MainServicesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::filesystem::create_directories(Path("Spot/Export"));
    const std::string path = Strategy("services", "");
    ASSERT_EQ(engine_.Create(path.c_str(), &host_, &parent_), 1);
  }
  // Hides the base's Eval so that tests need not name the engine.
  std::string Eval(const std::string& script) { return EngineTest::Eval(engine_, script); }
  CWrapSpotCore engine_;
};

TEST_F(MainServicesTest, PrintingFormatsEachValue) {
  // A blank follows each value. An object prints as name[value] with commas between; a function is
  // left out but its comma stays, hence "a[1],". A percent sign is printed as it is.
  const struct {
    const char* script;
    const char* printed;
  } cases[] = {
      {"Main.MessageList(1, 'a', true)", "1 a true "},
      {"Main.MessageBox({first: 1, second: 2})", "first[1],second[2] "},
      {"Main.MessageLog({a: 1, f: function() {}})", "a[1],"},
      {"Main.MessageBox([1, 2, 3])", "1,2,3 "},
      {"Main.MessageBox('100%s')", "100%s "},
      {"Main.MessageList(null, undefined)", "null undefined "},
  };
  for (const auto& c : cases) {
    host_.messages.clear();
    Eval(c.script);
    EXPECT_EQ(host_.messages, std::vector<std::string>{c.printed}) << c.script;
  }
  EXPECT_EQ(Eval("Main.ClearMessage()"), "undefined");
}

TEST_F(MainServicesTest, FileLinesGoToTheExportFolderOrTheGivenPath) {
  // A bare name goes to Spot/Export, and the second call adds a line instead of replacing the
  // file.
  EXPECT_EQ(Eval("Main.PrintOnFile('out.txt', 'a', 1); Main.PrintOnFile('out.txt', '50%d')"), "undefined");
  EXPECT_EQ(ReadBytes(Path("Spot/Export/out.txt")), "a 1\r\n50%d\r\n");
  const std::string full = Folder() + "list.txt";
  EXPECT_EQ(Eval("Main.PrintList('" + full + "', 'x', 2)"), "undefined");
  EXPECT_EQ(ReadBytes(full), "x 2 \r\n");  // the last space stays
  EXPECT_EQ(Eval("Main.PrintOnFile('out.txt')"), "TypeError: " + Formatted(24, "PrintOnFile", 2));
  // The folder does not exist and is not created; the call fails with message 28 and the path.
  EXPECT_EQ(Eval("Main.PrintOnFile('" + Folder() + "none/x.txt', 1)"),
            "TypeError: " + Formatted(28, (Folder() + "none/x.txt").c_str()));
}

TEST_F(MainServicesTest, ExtractSubstringTakesAFieldByItsSeparator) {
  // Fields count from 0 and an index outside gives "". A separator of two bytes is not used: with
  // ',,' the text 'a,b|c' is split at '|', so field 1 is "c".
  const struct {
    const char* args;
    const char* field;
  } cases[] = {
      {"'a|b|c', 1", "b"},     {"'a|b|c', 0", "a"},    {"'a|b|c', 2", "c"},   {"'a|b|c', 3", ""},
      {"'a|b|c', -1", ""},     {"'a,b|c', 1, ','", "b|c"}, {"'a,b|c', 1, ',,'", "c"}, {"'', 0", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(std::string("Main.ExtractSubstring(") + c.args + ")"), c.field) << c.args;
}

TEST_F(MainServicesTest, HostQueriesAndRunControl) {
  EXPECT_EQ(Eval("Main.GetMarketStatus()"), "7");
  EXPECT_EQ(Eval("Main.GetLimitedTime(2)"), "102");
  for (const char* kind : {"-1", "3"})
    EXPECT_EQ(Eval(std::string("Main.GetLimitedTime(") + kind + ")"), "RangeError: " + Formatted(17, "GetLimitedTime"));
  // The engine has to be playing first, or the pause from the script would show no change.
  engine_.Play();
  Eval("Main.Pause()");
  EXPECT_EQ(engine_.IsPaused(), 1);
  // A pause from the script is also passed on to the host.
  EXPECT_EQ(host_.paused, 1);
  Eval("Main.Play()");
  EXPECT_EQ(engine_.IsPaused(), 0);
  EXPECT_EQ(host_.paused, 1);  // the host is not told
}

TEST_F(MainServicesTest, UserValuesAreJoinedStoredAndSavedOnRequest) {
  // The store is shared by the process, so it is emptied here and again at the end to keep tests
  // apart.
  CUserValue& values = autoengine::GetUserValues();
  values.RemoveAll();
  // Joined with '|' unless the last argument is a one-byte text, and saved when the third argument
  // is true. In 'arr' the third argument is '-', which serves as the separator and, being a
  // non-empty text, also counts as true.
  const struct {
    const char* call;
    const char* value;
    bool saved;
  } cases[] = {
      {"'arr', [1, 2, 3], '-'", "1-2-3", true},
      {"'num', 5, false", "5", false},
      {"'plain', 5", "5", false},
      {"'obj', {a: 1, f: function() {}, b: 2}", "1|2", false},
      {"'many', 1, 2, 3, ';'", "1;2;3", true},       // the third argument, 2, is true
      {"'many2', 1, 0, 3, 'xy'", "1|0|3|xy", false},  // a separator is one byte long
  };
  for (const auto& c : cases) {
    // Removed before each call, so that the file's presence afterwards tells whether this very
    // call saved.
    std::filesystem::remove(Path("Spot/UserValue.quv"));
    Eval(std::string("Main.SetUserValue(") + c.call + ")");
    // Cuts the name from between the first two quotes: in "'arr', ..." the second quote is at 4,
    // so three characters from 1.
    const std::string name = std::string(c.call).substr(1, std::string(c.call).find('\'', 1) - 1);
    EXPECT_EQ(Eval("Main.GetUserValue('" + name + "')"), c.value) << c.call;
    EXPECT_EQ(std::filesystem::exists(Path("Spot/UserValue.quv")), c.saved) << c.call;
  }
  EXPECT_EQ(Eval("Main.GetUserValue('never')"), "");
  values.RemoveAll();
  // The mark for unsaved changes is cleared with the values, so that this test leaves none behind.
  values.bModified = 0;
}

}  // namespace mainservices_tests
