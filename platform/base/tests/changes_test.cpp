/*
 * Checks folder change notifications by making real changes in a temporary folder and waiting on
 * the handle. A handle is signalled by a change its filter names and stays so until
 * FindNextChangeNotification re-arms it. Waits that expect a signal allow ten seconds but return
 * as soon as it arrives; those that expect none are kept to 100 ms or less.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/winchange.h"
#include "platform/winkernel.h"

namespace {

class ChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/changetestXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    dir_ = tmpl;
    // Made before any watch starts, so creating it cannot signal a test's handle.
    ASSERT_EQ(0, mkdir((dir_ + "/Sub").c_str(), 0700));
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(0, system(cmd.c_str()));
  }
  std::string dir_;
};

TEST_F(ChangeTest, SignalsOnWhatTheFilterNames) {
  HANDLE h = FindFirstChangeNotification(dir_.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  EXPECT_EQ(DWORD(WAIT_TIMEOUT), WaitForSingleObject(h, 0));
  // A new folder is not a file name change.
  ASSERT_EQ(0, mkdir((dir_ + "/Other").c_str(), 0700));
  // The wait gives an unwanted signal time to arrive, which a wait of 0 could miss.
  EXPECT_EQ(DWORD(WAIT_TIMEOUT), WaitForSingleObject(h, 100));
  std::ofstream(dir_ + "/recent.dat") << "x";
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 10000));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 0)) << "stays signalled until re-armed";
  ASSERT_TRUE(FindNextChangeNotification(h));
  EXPECT_EQ(DWORD(WAIT_TIMEOUT), WaitForSingleObject(h, 0));
  // Below the folder: not watched without the subtree flag.
  std::ofstream(dir_ + "/Sub/inner.txt") << "x";
  EXPECT_EQ(DWORD(WAIT_TIMEOUT), WaitForSingleObject(h, 100));
  // Deleting a file is a file name change too, like creating one.
  ASSERT_EQ(0, unlink((dir_ + "/recent.dat").c_str()));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 10000));
  EXPECT_TRUE(FindCloseChangeNotification(h));
}

// A change made while the owner still handles the last signal, before it re-arms, is
// kept for the next wait.
TEST_F(ChangeTest, AChangeBeforeReArmingSignalsAgainAtOnce) {
  HANDLE h = FindFirstChangeNotification(dir_.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  std::ofstream(dir_ + "/first.mem") << "x";
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 10000));
  ASSERT_EQ(0, unlink((dir_ + "/first.mem").c_str()));
  Sleep(200);  // the watcher has read the deletion by now
  ASSERT_TRUE(FindNextChangeNotification(h));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 10000)) << "the deletion is not lost";
  ASSERT_TRUE(FindNextChangeNotification(h));
  EXPECT_EQ(DWORD(WAIT_TIMEOUT), WaitForSingleObject(h, 100)) << "and counts once";
  EXPECT_TRUE(FindCloseChangeNotification(h));
}

TEST_F(ChangeTest, SubtreeAndWrites) {
  // The file exists before the watch begins, so the append below is the change being waited for.
  std::ofstream(dir_ + "/Sub/data.txt") << "1";
  HANDLE h = FindFirstChangeNotification(dir_.c_str(), TRUE, FILE_NOTIFY_CHANGE_LAST_WRITE);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  std::ofstream(dir_ + "/Sub/data.txt", std::ios::app) << "2";
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 10000));
  FindCloseChangeNotification(h);

  // A missing path and a path to a plain file both return INVALID_HANDLE_VALUE; only the last
  // error tells them apart, so it is read straight after each call.
  EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstChangeNotification((dir_ + "/absent").c_str(), FALSE, 1));
  EXPECT_EQ(DWORD(ERROR_PATH_NOT_FOUND), GetLastError());
  EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstChangeNotification((dir_ + "/Sub/data.txt").c_str(), FALSE, 1));
  EXPECT_EQ(DWORD(ERROR_DIRECTORY), GetLastError());
}

}  // namespace
