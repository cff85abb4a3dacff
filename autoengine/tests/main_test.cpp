// The global object Main: offered only with its catalogue entry, members as the catalogue lists
// them, the argument-check convention, and the rules by which its events fire.
#include <stdexcept>

#include "autoshared/messages.h"
#include "engine_support.h"

namespace main_tests {

using engine_test::EngineTest;

// Main's events by their table index.
constexpr int MAIN_ON_CLOSE_INDEX = 1;
constexpr int MAIN_ON_START_INDEX = 10;
constexpr int MAIN_ON_TIMER_INDEX = 11;
constexpr int MAIN_ON_UPDATE_MARKET_INDEX = 13;

// Joins the arguments with a semicolon after each, so the member's answer tells a script what
// arrived: ('a', 2) gives "a;2;".
CString Args(const std::vector<CString>& args) {
  CString text;
  for (const CString& a : args) text += a + ";";
  return text;
}

// Gives some members of Main a body that echoes its arguments. The bodies are set by name and not
// for an engine, so TearDown has to take them back or later tests would call them.
class MainTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* name : {"MessageBox", "ExtractSubstring", "Pause", "OrderBuy", "SetTimer"})
      autoengine::testing::SetMainMemberBody(name, Args);
  }
  void TearDown() override {
    for (const char* name : {"MessageBox", "ExtractSubstring", "Pause", "OrderBuy", "SetTimer"})
      autoengine::testing::SetMainMemberBody(name, nullptr);
    EngineTest::TearDown();
  }
  // A catalogue of its own in the scratch folder.
  void UseCatalogue(const std::string& objects) {
    // The XML is compiled by the catalogue builder into the scratch folder. An ASSERT in this
    // helper ends the helper alone, not the test that called it.
    const std::string source = Path("catalogue.xml").string();
    autoengine_test::WriteBytes(source, "<Project><Objects>" + objects + "</Objects></Project>");
    const std::string command = "cd \"" + runFolder_.string() + "\" && \"" OBJECT_INFO_BUILD "\" --source \"" + source +
                                "\" --out \"" + folder_.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // What was loaded before is dropped first, so that the new catalogue stands alone and is not
    // added to the old entries.
    autoengine::GetSpotObjManager().RemoveAll();
    ASSERT_EQ(autoengine::GetSpotObjManager().Load(), 1);
  }
};

TEST_F(MainTest, WithoutItsCatalogueEntryNoStrategyLoads) {
  // A valid catalogue that lacks Main, so the refusal below comes from the missing entry and not
  // from a failed load.
  UseCatalogue("<Object Name=\"Account\"><Property Name=\"number\"/></Object>");
  const std::string path = Strategy("nomain", "");
  CWrapSpotCore engine;
  EXPECT_EQ(engine.Create(path.c_str(), &host_, &parent_), 0);
  // With no catalogue at all, neither.
  std::filesystem::remove(Path("Spot/ObjectInfo.oit"));
  // Both the file and the entries in memory have to go; otherwise the catalogue loaded above would
  // still serve.
  autoengine::GetSpotObjManager().RemoveAll();
  CWrapSpotCore again;
  EXPECT_EQ(again.Create(path.c_str(), &host_, &parent_), 0);
}

TEST_F(MainTest, MembersFollowTheCatalogueButTheFourAlwaysOffered) {
  // Two members are listed, one with a body from SetUp and one with its own; the checks below also
  // try members left out of the list.
  UseCatalogue("<Object Name=\"Main\"><Method Name=\"OrderBuy\"/><Method Name=\"GetOrderCode\"/></Object>");
  const std::string path = Strategy("members", "");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  EXPECT_EQ(Eval(engine, "typeof Main.OrderBuy"), "function");     // listed, with a body
  EXPECT_EQ(Eval(engine, "typeof Main.SetTimer"), "undefined");    // with a body, not listed
  EXPECT_EQ(Eval(engine, "typeof Main.GetOrderCode"), "function");  // listed, its own body
  EXPECT_EQ(Eval(engine, "typeof Main.MessageBox"), "function");   // always offered
  EXPECT_EQ(Eval(engine, "typeof Main.Pause"), "undefined");
  // The answer comes from the body set in SetUp, and the number arrives there as text.
  EXPECT_EQ(Eval(engine, "Main.OrderBuy('a', 2)"), "a;2;");
}

TEST_F(MainTest, MembersCheckTheirArgumentCountsFirst) {
  const std::string path = Strategy("checks", "");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  // The callers show which message goes with which rule: 23 for an exact count, 24 for a least
  // count, 26 for a member that takes none.
  auto msg = [](int n, const char* name, int count) {
    CString text;
    text.Format(autoshared::GetSpotMsg(n), name, count);
    return "TypeError: " + std::string(text.GetString());
  };
  EXPECT_EQ(Eval(engine, "Main.MessageBox()"), msg(23, "MessageBox", 1));
  EXPECT_EQ(Eval(engine, "Main.MessageBox(1, 2)"), msg(23, "MessageBox", 1));
  EXPECT_EQ(Eval(engine, "Main.MessageBox('x')"), "x;");
  EXPECT_EQ(Eval(engine, "Main.ExtractSubstring('a|b')"), msg(24, "ExtractSubstring", 2));
  // The third argument is optional: two is the least count, so three pass the check and reach the
  // body.
  EXPECT_EQ(Eval(engine, "Main.ExtractSubstring('a|b', 1, '|')"), "a|b;1;|;");
  EXPECT_EQ(Eval(engine, "Main.Pause(1)"), msg(26, "Pause", 0));
  EXPECT_EQ(Eval(engine, "Main.Pause()"), "");
}

TEST_F(MainTest, AHostCallThatThrowsBecomesAScriptError) {
  // Replaces the echoing body. The text of the C++ exception has to arrive as the message of a
  // script Error, which the script can catch like its own.
  autoengine::testing::SetMainMemberBody("MessageBox", [](const std::vector<CString>&) -> CString {
    throw std::runtime_error("the host failed");
  });
  const std::string path = Strategy("throws", "");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  EXPECT_EQ(Eval(engine, "Main.MessageBox(1)"), "Error: the host failed");
  EXPECT_EQ(Eval(engine, "try { Main.MessageBox(1) } catch (e) { 'caught ' + e.message }"), "caught the host failed");
}

// FireMainEvent answers 1 when the handler ran, 0 when it threw, and -1 when the event was
// dropped.
TEST_F(MainTest, EventsFireOnlyWithAHandlerAndNotWhilePausedButOnClose) {
  const std::string path = Strategy("events", "");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  // No handler yet: dropped.
  engine.Play();
  EXPECT_EQ(autoengine::testing::FireMainEvent(engine, MAIN_ON_TIMER_INDEX), -1);
  // The script ends with 'ok' so that an error in defining the handlers would show here and not as
  // a dropped event later.
  ASSERT_EQ(Eval(engine, "var fired = ''; function Main_OnTimer() { fired += 'T'; }"
                         "function Main_OnClose() { fired += 'C'; }"
                         "function Main_OnStart() { throw new Error('bad start'); } 'ok'"),
            "ok");
  EXPECT_EQ(autoengine::testing::FireMainEvent(engine, MAIN_ON_TIMER_INDEX), 1);
  engine.Pause();
  EXPECT_EQ(autoengine::testing::FireMainEvent(engine, MAIN_ON_TIMER_INDEX), -1);
  EXPECT_EQ(autoengine::testing::FireMainEvent(engine, MAIN_ON_CLOSE_INDEX), 1);  // also while paused
  // One T and one C: the timer event fired during the pause has left no trace.
  EXPECT_EQ(Eval(engine, "fired"), "TC");
  // A handler that throws is reported to the host and the event is over.
  engine.Play();
  // The exception stays inside the engine; the caller sees just the 0 and the host gets the text.
  EXPECT_EQ(autoengine::testing::FireMainEvent(engine, MAIN_ON_START_INDEX), 0);
  EXPECT_TRUE(host_.Said("bad start"));
  // A handler defined after the last refresh is not known yet.
  Eval(engine, "undefined");
  // The script has no Main_OnUpdateMarket, so the event is dropped although the engine is playing.
  EXPECT_EQ(autoengine::testing::FireMainEvent(engine, MAIN_ON_UPDATE_MARKET_INDEX), -1);
}

TEST_F(MainTest, DestroyingALiveEngineFiresOnClose) {
  const std::string path = Strategy("closing", "");
  {
    CWrapSpotCore engine;
    ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
    // Set after Create and still used, because the body is looked up at the call. It writes to the
    // fixture's host, which outlives the engine of this scope.
    autoengine::testing::SetMainMemberBody("MessageBox", [this](const std::vector<CString>& args) {
      host_.PrintMessage("closed " + args[0]);
      return CString();
    });
    // A member's body is looked up at each call.
    ASSERT_EQ(Eval(engine, "function Main_OnClose() { Main.MessageBox('now'); } 'ok'"), "ok");
    // Paused before the end of the scope, to show that the close event from the destructor passes
    // the pause as well.
    engine.Pause();
  }
  EXPECT_TRUE(host_.Said("closed now"));
}

}  // namespace main_tests
