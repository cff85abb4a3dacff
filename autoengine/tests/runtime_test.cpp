// The engines on the process's one script runtime: beside a user screen's context, V8 kept
// across engines, the engine's heap limit, and the end of the runtime with LeaveScript.
#include "engine_support.h"
#include "platform/scriptruntime.h"

namespace runtime_tests {

using engine_test::EngineTest;

std::u16string RunText(platform::ScriptContext& context, std::u16string_view script) {
  VARIANT result;
  if (!context.Run(script, &result)) return u"<failed>";
  VARIANT text;
  VariantInit(&text);
  std::u16string out = u"<not text>";
  if (SUCCEEDED(VariantChangeType(&text, &result, 0, VT_BSTR))) out = text.bstrVal ? text.bstrVal : u"";
  VariantClear(&text);
  VariantClear(&result);
  return out;
}

class RuntimeTest : public EngineTest {};

TEST_F(RuntimeTest, EnginesAndAUserScreensContextShareTheRuntimeAndKeepTheirGlobalsApart) {
  const std::string path = Strategy("shared", "");
  {
    CWrapSpotCore first;
    CWrapSpotCore second;
    ASSERT_EQ(first.Create(path.c_str(), &host_, &parent_), 1);
    ASSERT_EQ(second.Create(path.c_str(), &host_, &parent_), 1);
    platform::ScriptContext screen;
    ASSERT_TRUE(screen.Valid());
    EXPECT_EQ(Eval(first, "var mine = 'first'; mine"), "first");
    EXPECT_EQ(Eval(second, "typeof mine"), "undefined");
    EXPECT_EQ(RunText(screen, u"typeof mine + typeof Main + typeof ATMARKET"), u"undefinedundefinedundefined");
    EXPECT_EQ(RunText(screen, u"var mine = 'screen'; mine"), u"screen");
    EXPECT_EQ(Eval(first, "mine"), "first");
    EXPECT_EQ(Eval(second, "typeof Main + ATMARKET"), "object2");
  }
  // The last engine gone, V8 still serves a context made afterwards, and another engine.
  EXPECT_EQ(autoengine::testing::LiveEngineCores(), 0);
  platform::ScriptContext later;
  ASSERT_TRUE(later.Valid());
  EXPECT_EQ(RunText(later, u"'still ' + (1 + 1)"), u"still 2");
  CWrapSpotCore third;
  ASSERT_EQ(third.Create(path.c_str(), &host_, &parent_), 1);
  EXPECT_EQ(Eval(third, "rgb(1, 0, 0)"), "1");
}

// The runtime starts once per process: these cases run in a process of their own.
class RuntimeProcessTest : public EngineTest {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EngineTest::SetUp();
  }
};

TEST_F(RuntimeProcessTest, TheFirstEngineStartsTheRuntimeWithItsHeapLimit) {
  EXPECT_EXIT(
      {
        autoengine_test::WriteBytes(Path("autoengine.ini"), "[Config]\r\nScriptHeapLimit=128\r\n");
        const std::string path = Strategy("heap", "");
        CWrapSpotCore engine;
        if (engine.Create(path.c_str(), &host_, &parent_) != 1) std::exit(2);
        platform::ScriptRuntimeUse use(128);
        std::exit(use.HeapLimitMb() == 128 ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(RuntimeProcessTest, ACreateAfterLeaveScriptIsRefusedWithItsMessage) {
  EXPECT_EXIT(
      {
        const std::string path = Strategy("leave", "");
        {
          // An engine still alive keeps its context until it ends.
          CWrapSpotCore engine;
          if (engine.Create(path.c_str(), &host_, &parent_) != 1) std::exit(2);
          CWrapSpotCore::LeaveScript();
          if (Eval(engine, "'alive ' + ATSTOP") != "alive 4") std::exit(6);
        }
        CWrapSpotCore late;
        if (late.Create(path.c_str(), &host_, &parent_) != 0) std::exit(3);
        if (!host_.Said("LeaveScript")) std::exit(4);
        CWrapSpotCore::LeaveScript();  // a second call does nothing more
        if (platform::ScriptContext().Valid()) std::exit(7);  // V8 has ended for the process
        std::exit(autoengine::testing::LeaveScriptCalls() == 2 ? 0 : 5);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace runtime_tests
