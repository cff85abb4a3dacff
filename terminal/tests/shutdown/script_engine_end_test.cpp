// The end of the connected terminal ends the strategies' script engine, once.
#include <gtest/gtest.h>

#include "autoengine/enginetesting.h"
#include "support/connected_frame.h"

namespace script_engine_end_tests {

class ScriptEngineEndTest : public termtest::ConnectedFrameFixture {
 protected:
  void TearDown() override {
    const int before = autoengine::testing::LeaveScriptCalls();
    termtest::ConnectedFrameFixture::TearDown();  // destroys the frame
    EXPECT_EQ(autoengine::testing::LeaveScriptCalls(), before + 1);
  }
};

TEST_F(ScriptEngineEndTest, ShuttingTheConnectedTerminalDownEndsTheScriptEngineOnce) {
  ASSERT_NE(frame_, nullptr);  // signed in to hostsim
  EXPECT_EQ(autoengine::testing::LeaveScriptCalls(), 0);  // not while the terminal runs
}

}  // namespace script_engine_end_tests
