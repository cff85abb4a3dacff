// User libraries: loaded only from the user's own files (a relative path is refused), called
// with Execute, their callbacks
// raising OnEvent from the queue (also from another thread and while paused), and the queue's
// order across engines with a deferred item, also when its engine ends before it is delivered.
#include <sys/stat.h>

#include "autoshared/messages.h"
#include "engine_support.h"
#include "platform/testing/display.h"

namespace library_tests {

using engine_test::EngineTest;

// Sets out the same few libraries under Spot and Spot/Import with chosen permissions, so that a
// test can vary the place, the entry or the file mode separately.
class LibraryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::filesystem::create_directories(Path("Spot/Import"));
    Install(AUTOENGINE_TEST_LIBRARY, "Spot/lib.so");
    Install(AUTOENGINE_TEST_LIBRARY, "Spot/Import/lib.so");
    Install(AUTOENGINE_REFUSING_LIBRARY, "Spot/refusing.so");
    Install(AUTOENGINE_REFUSING_LIBRARY, "Spot/Import/refusing.so");
    Install(AUTOENGINE_NOENTRY_LIBRARY, "Spot/Import/noentry.so");
    // This is the library that loads elsewhere; mode 0666 lets other users write to it, and that
    // alone is the ground for refusing it.
    Install(AUTOENGINE_TEST_LIBRARY, "Spot/open.so");
    ::chmod(Path("Spot/open.so").c_str(), 0666);
  }
  // copy_file takes over the permissions of the source, so the mode is set afterwards: 0644,
  // writable by the owner alone.
  void Install(const char* from, const std::string& to) {
    std::filesystem::copy_file(from, Path(to), std::filesystem::copy_options::overwrite_existing);
    ::chmod(Path(to).c_str(), 0644);
  }
  // Creates the engine and runs it live. It uses EXPECT because the ASSERT macros return without a
  // value and do not compile in a function that returns one.
  std::string Load(CWrapSpotCore& engine, const std::string& name, const std::string& script,
                   const std::string& objects = "") {
    const std::string path = Strategy(name, objects, script);
    EXPECT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1) << ::testing::PrintToString(host_.messages);
    EXPECT_EQ(engine.Run(0), 1);
    return path;
  }
  // Builds what Eval gives for a refused import: the error kind, then message 28 with the file as
  // the script wrote it.
  std::string Msg28(const std::string& file) {
    CString text;
    text.Format(autoshared::GetSpotMsg(28), file.c_str());
    return "TypeError: " + std::string(text.GetString());
  }
};

TEST_F(LibraryTest, AnImportedLibraryAnswersExecute) {
  CWrapSpotCore engine;
  Load(engine, "lib", "var lib = Main.ImportLibrary('lib.so');");
  EXPECT_EQ(Eval(engine, "lib.Execute('x')"), "got:x");
  // An array goes to ExecuteArray, whose answer joins the texts with colons; a single value goes
  // to Execute.
  EXPECT_EQ(Eval(engine, "lib.Execute(['a', 'b'])"), "got:a:b");
  EXPECT_EQ(Eval(engine, "lib.Execute()"), "TypeError: " + [] {
    CString t;
    t.Format(autoshared::GetSpotMsg(24), "Execute", 1);
    return std::string(t.GetString());
  }());
}

TEST_F(LibraryTest, OnlyTheUsersOwnLibraryWithAnEntryThatAnswersIsLoaded) {
  CWrapSpotCore engine;
  Load(engine, "refuse", "");
  // In turn: writable by others, an entry that answers null, no such file, a relative path with a
  // folder, and the writable file by its full path.
  for (const std::string& file : {std::string("open.so"), std::string("refusing.so"), std::string("none.so"),
                                  std::string("Spot/lib.so"), Folder() + "Spot/open.so"})
    EXPECT_EQ(Eval(engine, "Main.ImportLibrary('" + file + "')"), Msg28(file)) << file;
  // The full path of the same lib.so is accepted, so the relative form above was refused for its
  // path and not for the library.
  EXPECT_EQ(Eval(engine, "typeof Main.ImportLibrary('" + Folder() + "Spot/lib.so')"), "object");
  // A Library object of the strategy file: a bare name from Spot\Import\.
  CWrapSpotCore fileObject;
  const std::string path = Strategy("fileobject", "<Object Name=\"Lib\" Type=\"10\" FilePath=\"lib.so\"/>",
                                    "var got = ''; function Lib_OnEvent(t) { got += t; }");
  ASSERT_EQ(fileObject.Create(path.c_str(), &host_, &parent_), 1);
  EXPECT_EQ(fileObject.Run(0), 1);
  // The script reads got right after Execute returns and finds it empty: the event is queued and
  // comes with the next round of messages.
  EXPECT_EQ(Eval(fileObject, "Lib.Execute('raise:now'); got"), "");  // deferred
  platform::test::PumpMessages();
  EXPECT_EQ(Eval(fileObject, "got"), "now");
  ::chmod(Path("Spot/Import/lib.so").c_str(), 0666);
  CWrapSpotCore writable;
  const std::string again = Strategy("writable", "<Object Name=\"Lib\" Type=\"10\" FilePath=\"lib.so\"/>");
  // Create still succeeds with the writable file; the library is checked when the strategy runs,
  // and there the start fails.
  ASSERT_EQ(writable.Create(again.c_str(), &host_, &parent_), 1);
  // Cleared here so that the comparison below sees just what Run reports.
  host_.messages.clear();
  EXPECT_EQ(writable.Run(0), 0);
  CString text;
  // Message 27 names the object of the strategy file, not the library's path.
  text.Format(autoshared::GetSpotMsg(27), "Lib");
  EXPECT_EQ(host_.messages, std::vector<std::string>{text.GetString()});
}

// Each row checks the answer at once and the events after pumping. The handler logs its argument
// count before the texts, so "3:1,a,true" is one event with three arguments.
TEST_F(LibraryTest, ArgumentsArriveAsTextsAndEventsAfterExecuteInOrder) {
  CWrapSpotCore engine;
  const std::string path = Strategy("texts", "<Object Name=\"Lib\" Type=\"10\" FilePath=\"" + Folder() + "Spot/lib.so\"/>",
                                    "var got = []; function Lib_OnEvent() {"
                                    " got.push(arguments.length + ':' + Array.prototype.join.call(arguments, ',')); }");
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  ASSERT_EQ(engine.Run(0), 1);  // a setting with folders is used as it names them
  struct Case {
    const char* script;
    std::string answer;
    std::string events;  // what OnEvent got once the queue ran
  };
  const Case cases[] = {
      {"Lib.Execute(5)", "got:5", ""},
      {"Lib.Execute([1, 'a', true])", "got:1:a:true", "3:1,a,true"},
      {"Lib.Execute('x', 'y')", "got:x:y", "2:x,y"},
      {"Lib.Execute([])", "got", ""},  // no texts: ExecuteArray with a count of 0
      {"Lib.Execute('twice:e') + ':' + got.length", "got:twice:e:0", "1:e1;1:e2"},
  };
  for (const Case& c : cases) {
    // Empties the log so that events of an earlier row cannot pass for those of this one.
    Eval(engine, "got = []");
    EXPECT_EQ(Eval(engine, c.script), c.answer) << c.script;
    // Two rounds of pumping, so that both events of "twice:e" are in before the log is read; its
    // answer still counted 0 of them.
    platform::test::PumpMessages();
    platform::test::PumpMessages();
    EXPECT_EQ(Eval(engine, "got.join(';')"), c.events) << c.script;
  }
  // A verification loads nothing: Execute answers "".
  CWrapSpotCore verified;
  ASSERT_EQ(verified.Create(path.c_str(), &host_, &parent_), 1);
  // The argument 1 makes this a verification; the same strategy file is used as in the live run
  // above.
  ASSERT_EQ(verified.Run(1), 1);
  EXPECT_EQ(Eval(verified, "typeof Lib.Execute('x') + ':' + Lib.Execute('x')"), "string:");
  // An entry that answers null, and no entry at all: the object cannot start.
  for (const char* file : {"refusing.so", "noentry.so"}) {
    // A host for each file, so that its messages hold nothing of the other file or of the engines
    // above.
    engine_test::TestHost host;
    CWrapSpotCore refused;
    const std::string other = Strategy("refused", std::string("<Object Name=\"Lib\" Type=\"10\" FilePath=\"") + file + "\"/>");
    ASSERT_EQ(refused.Create(other.c_str(), &host, &parent_), 1);
    EXPECT_EQ(refused.Run(0), 0) << file;
    CString text;
    text.Format(autoshared::GetSpotMsg(27), "Lib");
    EXPECT_EQ(host.messages, std::vector<std::string>{text.GetString()}) << file;
  }
}

TEST_F(LibraryTest, CallbacksArriveFromOtherThreadsAndWhilePaused) {
  CWrapSpotCore engine;
  const std::string path = Strategy("threads", "<Object Name=\"Lib\" Type=\"10\" FilePath=\"lib.so\"/>",
                                    "var got = ''; function Lib_OnEvent(t) { got += t + ';'; }");
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  ASSERT_EQ(engine.Run(0), 1);
  // The library joins its thread before answering, so the event is already queued when Eval
  // returns and is delivered on this thread by the pumping.
  Eval(engine, "Lib.Execute('thread:far')");
  platform::test::PumpMessages();
  platform::test::PumpMessages();
  EXPECT_EQ(Eval(engine, "got"), "far;");
  // A pause does not hold back library events, unlike Main's timer event, which is dropped while
  // paused.
  engine.Pause();
  Eval(engine, "Lib.Execute('raise:paused')");
  platform::test::PumpMessages();
  EXPECT_EQ(Eval(engine, "got"), "far;paused;");
}

// The queue is shared by the engines: an item at its head that must wait for the window holds up
// the items of other engines too.
TEST_F(LibraryTest, ADeferredItemHoldsTheQueueForEveryEngineUntilItIsDeliveredOrItsEngineEnds) {
  const std::string script =
      "var got = ''; function Lib_OnEvent(t) { Main.MessageBox('lib ' + t); }"
      "function Main_OnImportSignal(a) { Main.MessageBox('signal ' + a); }";
  const std::string objects = "<Object Name=\"Lib\" Type=\"10\" FilePath=\"lib.so\"/>";
  CWrapSpotCore first, second;
  Load(first, "first", script, objects);
  // This engine has no Lib object, so the events it gets here come through OnImportSignal alone.
  Load(second, "second", script);
  host_.messages.clear();
  Eval(first, "Lib.Execute('raise:one')");  // deferred: waits for the window
  // With a free queue this call delivers at once, as "after" shows further down; here it has to
  // wait behind the first engine's item.
  second.OnImportSignal("two", false, "", 0, 0, "");
  EXPECT_TRUE(host_.messages.empty());
  platform::test::PumpMessages();
  // The order is that of queuing, across both engines.
  EXPECT_EQ(host_.messages, (std::vector<std::string>{"lib one ", "signal two "}));
  // The engine of a waiting item ends: the item goes with it and the queue serves the rest.
  host_.messages.clear();
  {
    // The inner scope destroys the engine while its event is still queued.
    CWrapSpotCore third;
    Load(third, "third", script, objects);
    Eval(third, "Lib.Execute('raise:lost')");
  }
  // Delivered without pumping, which shows that the lost item no longer holds the queue.
  second.OnImportSignal("after", false, "", 0, 0, "");
  EXPECT_EQ(host_.messages, std::vector<std::string>{"signal after "});
  // Pumping again shows that the wake-up left over from the destroyed engine delivers nothing.
  platform::test::PumpMessages();
  EXPECT_EQ(host_.messages, std::vector<std::string>{"signal after "});
}

// Here no other engine is left to serve the queue, so the end of the last one has to empty it,
// both the deferred item and the one waiting behind it.
TEST_F(LibraryTest, TheLastEngineEndingFreesItsQueuedItemsWithoutCallingScript) {
  const std::string script =
      "function Lib_OnEvent(t) { Main.MessageBox('lib ' + t); }"
      "function Main_OnImportSignal(a) { Main.MessageBox('signal ' + a); }";
  {
    CWrapSpotCore only;
    Load(only, "only", script, "<Object Name=\"Lib\" Type=\"10\" FilePath=\"lib.so\"/>");
    host_.messages.clear();
    Eval(only, "Lib.Execute('raise:held')");                 // deferred: holds the queue
    only.OnImportSignal("queued", false, "", 0, 0, "");  // waits behind it
    EXPECT_TRUE(host_.messages.empty());
  }
  // The queued items must not keep the engine's core alive once its owner is gone.
  EXPECT_EQ(autoengine::testing::LiveEngineCores(), 0);
  platform::test::PumpMessages();
  EXPECT_TRUE(host_.messages.empty()) << ::testing::PrintToString(host_.messages);
  // An engine made afterwards starts with an empty, free queue.
  CWrapSpotCore next;
  Load(next, "next", script);
  // Delivered at once without pumping: no item and no hold is carried over from the engine before.
  next.OnImportSignal("fresh", false, "", 0, 0, "");
  EXPECT_EQ(host_.messages, std::vector<std::string>{"signal fresh "});
}

}  // namespace library_tests
