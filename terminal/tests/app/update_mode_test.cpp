// Update mode: the launcher closes, its pending downloads replace its files and it starts
// again.
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/app_fixture.h"

namespace {

std::vector<std::string> g_started;
BOOL RecordStart(LPCSTR line) {
  g_started.push_back(line);
  return TRUE;
}

class AppUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    termtest::EnsureApp();
    g_started.clear();
    old_ = SetLauncherStartHook(RecordStart);
    info_.strIdentity = "-5/6/";
    info_.nUpdate = 1;
  }
  void TearDown() override { SetLauncherStartHook(old_); }
  termtest::TempProgramFolder folder_;
  TERMINAL_START_PROCESS old_ = nullptr;
  TERMINAL_CMDLINE info_;
};

TEST_F(AppUpdate, PendingFilesReplaceTheTargetsAndTheLauncherRestarts) {
  folder_.Write("launcher.exe", "old program");
  folder_.Write("launcher.exe.cp", "new program");
  folder_.Write("launchres.dll", "old resources");
  folder_.Write("launchres.dll.cp", "new resources");
  folder_.Write("launchreseng.dll", "english stays");
  termtest::FakeLauncherWindow launcher;

  EXPECT_EQ(RunUpdateMode(info_), 2);

  EXPECT_EQ(launcher.Count(WM_CLOSE), 1);
  EXPECT_FALSE(::IsWindow(launcher.Handle()));
  EXPECT_EQ(folder_.Read("launcher.exe"), "new program");
  EXPECT_EQ(folder_.Read("launchres.dll"), "new resources");
  EXPECT_EQ(folder_.Read("launchreseng.dll"), "english stays");
  EXPECT_FALSE(folder_.Exists("launcher.exe.cp"));
  EXPECT_FALSE(folder_.Exists("launchres.dll.cp"));
  ASSERT_EQ(g_started.size(), 1u);
  EXPECT_EQ(g_started[0].rfind(".\\launcher.exe TivTraderRestartV0001|-5/6/||0|", 0), 0u) << g_started[0];
}

TEST_F(AppUpdate, EachPendingFileIsAppliedOnItsOwn) {
  // Only a language library is pending: it is applied and the launcher restarted.
  folder_.Write("launcher.exe", "old program");
  folder_.Write("launchreskor.dll.cp", "new korean");
  termtest::FakeLauncherWindow launcher;
  EXPECT_EQ(RunUpdateMode(info_), 1);
  EXPECT_EQ(folder_.Read("launchreskor.dll"), "new korean");
  EXPECT_EQ(folder_.Read("launcher.exe"), "old program");
  EXPECT_EQ(g_started.size(), 1u);
}

TEST_F(AppUpdate, NothingPendingOrNoLauncherChangesNothing) {
  folder_.Write("launcher.exe", "old program");
  {
    termtest::FakeLauncherWindow launcher;
    EXPECT_EQ(RunUpdateMode(info_), 0);
    EXPECT_TRUE(g_started.empty()) << "no restart without an applied file";
  }
  folder_.Write("launcher.exe.cp", "new program");
  EXPECT_EQ(RunUpdateMode(info_), -1) << "no launcher window";
  EXPECT_EQ(folder_.Read("launcher.exe"), "old program");
  EXPECT_TRUE(folder_.Exists("launcher.exe.cp"));
  EXPECT_TRUE(g_started.empty());
}

TEST_F(AppUpdate, DownloadNamesAreTakenFromThePathsLastPart) {
  folder_.Write("launcher.exe.cp", "new");
  EXPECT_TRUE(ApplyPendingUpdate("some/where\\launcher.exe.cp.dn"));
  EXPECT_EQ(folder_.Read("launcher.exe"), "new");
  EXPECT_FALSE(ApplyPendingUpdate("./launcher.exe.cp.dn")) << "already applied";
  EXPECT_FALSE(ApplyPendingUpdate(".dn"));
  EXPECT_FALSE(ApplyPendingUpdate(nullptr));
}

// A stand-in launcher program in the program folder is really started with the restart line.
TEST_F(AppUpdate, TheLauncherProgramIsStartedAgain) {
  SetLauncherStartHook(nullptr);
  folder_.Write("launcher", "#!/bin/sh\nprintf '%s' \"$*\" > restarted.tmp\nmv restarted.tmp restarted.txt\n");
  ASSERT_EQ(chmod(folder_.File("launcher").c_str(), 0755), 0);
  folder_.Write("launcher.exe.cp", "new program");
  termtest::FakeLauncherWindow launcher;
  EXPECT_EQ(RunUpdateMode(info_), 1);
  for (int i = 0; i < 500 && !folder_.Exists("restarted.txt"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(folder_.Exists("restarted.txt"));
  EXPECT_EQ(folder_.Read("restarted.txt").rfind("TivTraderRestartV0001|-5/6/||0|", 0), 0u)
      << folder_.Read("restarted.txt");
}

}  // namespace
