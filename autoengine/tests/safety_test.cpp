// Handlers that fail: an endless loop stopped at the time limit, a heap that grows without end,
// exceptions and endless recursion, each reported while the queue and the other strategies go
// on; and promise jobs finishing within their event.
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "autoshared/messages.h"
#include "autoengine/editorlink.h"
#include "editor_process.h"
#include "engine_support.h"
#include "platform/clock.h"
#include "platform/scriptruntime.h"
#include "platform/testing/display.h"
#include "platform/winkernel.h"

namespace safety_tests {

using engine_test::EngineTest;

class SafetyTest : public EngineTest {
 protected:
  std::string LoadLive(CWrapSpotCore& engine, const std::string& name, const std::string& script) {
    const std::string path = Strategy(name, "", script);
    EXPECT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1) << ::testing::PrintToString(host_.messages);
    EXPECT_EQ(engine.Run(0), 1);
    return path;
  }
};

// The n-th little-endian 32-bit field of an editor record line ("<dwData> <cbData> <hex>").
int RecordField(const std::string& line, int at) {
  const std::string hex = line.substr(line.find(' ', line.find(' ') + 1) + 1 + 8 * at, 8);
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint32_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
  return static_cast<int>(v);
}

TEST_F(SafetyTest, AnEndlessHandlerIsStoppedAtTheLimitAndItsStrategyPausedWhileOthersGoOn) {
  autoengine::ForgetScriptEditorClass();
  const std::string cls = "AutoengineTestEditorStop" + std::to_string(getpid());
  autoengine_test::WriteBytes(Path("autoengine.ini"), "[Config]\r\nScriptTimeLimit=200\r\nScriptEditor=" + cls + "\r\n");
  autoengine_test::Editor editor(Path("received.txt"), cls, "1");
  ASSERT_TRUE(editor.started());
  ASSERT_NE(editor.Window(), nullptr);
  platform::ManualClock clock;
  // The handler tells the test when it loops; the test then moves the clock past the limit.
  HANDLE looping = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  autoengine::testing::SetMainMemberBody("MessageLog", [&](const std::vector<CString>&) {
    SetEvent(looping);
    return CString();
  });
  std::thread advance([&] {
    WaitForSingleObject(looping, INFINITE);
    clock.AdvanceMs(250);
  });
  CWrapSpotCore engine;
  LoadLive(engine, "loop", "var n = 0;\nfunction Main_OnTimer(id) {\n  Main.MessageLog('go');\n  for (;;) { n++; }\n}\n");
  CWrapSpotCore other;
  const std::string path = Strategy("other", "", "var alive = 'yes';");
  ASSERT_EQ(other.Create(path.c_str(), &host_, &parent_), 1);
  ASSERT_EQ(other.Run(0), 1);
  host_.paused = 0;
  ASSERT_EQ(Eval(engine, "Main.SetTimer(1, 100); 'set'"), "set");
  clock.AdvanceMs(100);
  platform::test::PumpMessages();
  advance.join();
  CloseHandle(looping);
  CString text;
  text.Format(autoshared::GetSpotMsg(61), "Main_OnTimer", 200);
  EXPECT_TRUE(host_.Said(text.GetString())) << ::testing::PrintToString(host_.messages);
  // The editor's one record: message 61 as an error on the loop's line.
  const std::vector<std::string> received = editor.Received();
  autoengine::ForgetScriptEditorClass();
  ASSERT_EQ(received.size(), 1u);
  ASSERT_EQ(received[0].rfind("2004 ", 0), 0u) << received[0];
  EXPECT_EQ(RecordField(received[0], 0), 4);  // "  for (;;) { n++; }"
  EXPECT_EQ(RecordField(received[0], 2), 2);  // an error
  EXPECT_EQ(engine.IsPaused(), 1);
  EXPECT_EQ(host_.paused, 1);
  EXPECT_EQ(Eval(engine, "n > 0"), "true");  // the engine serves the next entry
  EXPECT_EQ(Eval(other, "alive"), "yes");
  platform::ScriptContext screen;
  ASSERT_TRUE(screen.Valid());
  EXPECT_TRUE(screen.Run(u"1 + 1"));
  // Paused: its timer's next expiry reaches nothing.
  clock.AdvanceMs(100);
  platform::test::PumpMessages();
  Eval(engine, "Main.KillTimer(1)");
  autoengine::testing::SetMainMemberBody("MessageLog", nullptr);
}

TEST_F(SafetyTest, ExceptionsAndRecursionAreReportedAndTheNextEventIsDelivered) {
  CWrapSpotCore engine;
  LoadLive(engine, "throws",
           "var calls = 0, log = '';\n"
           "function deep(n) { return deep(n + 1) + 1; }\n"
           "function Main_OnImportSignal(kind) {\n"
           "  calls++;\n"
           "  Promise.resolve().then(function () { log += 'p' + calls; });\n"
           "  if (kind == 'throw') throw new Error('bad ' + calls);\n"
           "  if (kind == 'deep') deep(0);\n"
           "  log += 'h' + calls;\n"
           "}\n");
  engine.OnImportSignal("throw", false, "", 0, 0, "");
  engine.OnImportSignal("deep", false, "", 0, 0, "");
  engine.OnImportSignal("fine", false, "", 0, 0, "");
  EXPECT_TRUE(host_.Said("Error: bad 1"));
  EXPECT_TRUE(host_.Said("RangeError: Maximum call stack size exceeded"));
  EXPECT_EQ(Eval(engine, "calls"), "3");
  // Each event's promise jobs ran before the next event.
  EXPECT_EQ(Eval(engine, "log"), "p1p2h3p3");
  EXPECT_EQ(engine.IsPaused(), 0);
}

TEST_F(SafetyTest, AnExceptionReachesTheEditorWithItsLineAndColumn) {
  autoengine::ForgetScriptEditorClass();
  const std::string cls = "AutoengineTestEditorLine" + std::to_string(getpid());
  autoengine_test::WriteBytes(Path("autoengine.ini"), "[Config]\r\nScriptEditor=" + cls + "\r\n");
  autoengine_test::Editor editor(Path("received.txt"), cls, "1");
  ASSERT_TRUE(editor.started());
  ASSERT_NE(editor.Window(), nullptr);
  CWrapSpotCore engine;
  std::string script;
  for (int line = 1; line <= 10; ++line) script += "var v" + std::to_string(line) + " = " + std::to_string(line) + ";\n";
  script += "function Main_OnImportSignal(a) {\n  undefinedFunction(a);\n}\n";  // line 12
  LoadLive(engine, "line12", script);
  engine.OnImportSignal("x", false, "", 0, 0, "");
  const std::vector<std::string> received = editor.Received();
  autoengine::ForgetScriptEditorClass();
  ASSERT_EQ(received.size(), 1u);
  const std::string& line = received[0];
  ASSERT_EQ(line.rfind("2004 1088 ", 0), 0u) << line;
  auto field = [&](int at) {
    const std::string hex = line.substr(10 + 2 * at, 8);
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint32_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    return static_cast<int>(v);
  };
  EXPECT_EQ(field(0), 12);  // the line in the strategy's own script
  EXPECT_GT(field(4), 2);   // the end column of the failing call
  EXPECT_EQ(field(8), 2);   // an error
  EXPECT_TRUE(host_.Said("ReferenceError"));
}

// The runtime's heap limit is set by the first use of the process: a process of its own.
class HeapSafetyTest : public EngineTest {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EngineTest::SetUp();
  }
};

TEST_F(HeapSafetyTest, AHandlerThatEatsTheHeapIsStoppedWithItsMessage) {
  EXPECT_EXIT(
      {
        autoengine_test::WriteBytes(Path("autoengine.ini"), "[Config]\r\nScriptHeapLimit=64\r\n");
        const std::string path = Strategy("heap", "", "var keep = [];\nfunction Main_OnImportSignal() {\n  for (;;) keep.push(new Array(1000).fill(1));\n}\n");
        CWrapSpotCore engine;
        if (engine.Create(path.c_str(), &host_, &parent_) != 1 || engine.Run(0) != 1) std::exit(2);
        engine.OnImportSignal("", false, "", 0, 0, "");
        CString text;
        text.Format(autoshared::GetSpotMsg(62), "Main_OnImportSignal");
        if (!host_.Said(text.GetString())) std::exit(3);
        std::exit(engine.IsPaused() == 1 ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace safety_tests
