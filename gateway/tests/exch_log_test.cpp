// The exchange-API thread's log of order records: every field line of one record, each
// with the line prefix, together in the day's file.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gwtest.h"

using namespace gwtest;

namespace {

// Runs each test in a temporary directory of its own, made the current directory before the thread
// object is built, so that the switch file and the log folder are found there. The thread is never
// started: the test calls its methods directly and reads back what they wrote.
class ExchLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    char pattern[] = "/tmp/gateway_xlog_XXXXXX";
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    char cwd[MAX_PATH] = {};
    ::GetCurrentDirectory(sizeof cwd, cwd);
    cwd_ = cwd;
    std::filesystem::create_directories(dir_ + "/SysFiles/user");
    ASSERT_TRUE(::SetCurrentDirectory(dir_.c_str()));
    thread_ = new CCommRcvDataManCTPSvrThread(gateway::kDeviceExchangeApi, 0, 0);
  }
  void TearDown() override {
    // The old directory is restored before the tree is removed, so the process is not left in a
    // deleted directory. The error_code overload keeps a failed removal from throwing.
    delete thread_;
    ::SetCurrentDirectory(cwd_.c_str());
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Lines keep their order within a file, but directory_iterator promises no order of files, so
  // the indexes used below count on a single log file.
  std::vector<std::string> LogLines() {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir_ + "/SysFiles/user")) {
      std::ifstream in(e.path());
      for (std::string line; std::getline(in, line);) out.push_back(line);
    }
    return out;
  }
  std::string dir_, cwd_;
  CCommRcvDataManCTPSvrThread* thread_ = nullptr;
};

CThostFtdcOrderField SampleOrder(const char* ref) {
  CThostFtdcOrderField o;
  memset(&o, 0, sizeof o);
  strcpy(o.BrokerID, "9999");
  strcpy(o.InvestorID, "demo01");
  strcpy(o.InstrumentID, "cu2701");
  strcpy(o.OrderRef, ref);
  o.Direction = '0';
  o.LimitPrice = 77010.5;
  // The largest double, which the CTP API uses for a price that is not set.
  o.StopPrice = 1.7976931348623157e308;
  o.VolumeTotalOriginal = 3;
  strcpy(o.RelativeOrderSysID, "R9");
  return o;
}

TEST_F(ExchLogTest, OrderRecordsAreLoggedWholeAndInOrderOnlyWhenSwitchedOn) {
  CThostFtdcOrderField first = SampleOrder("11"), second = SampleOrder("12");
  thread_->DisplayOrderRSPStatus(&first);
  EXPECT_TRUE(LogLines().empty());

  std::ofstream(dir_ + "/LogingMessage.ini") << "[Flag]\nNetwork=1\n";
  ASSERT_EQ(thread_->CheckMessageOutFile(), 1);
  thread_->DisplayOrderRSPStatus(&first);
  thread_->DisplayOrderRSPStatus(&second);
  const std::vector<std::string> lines = LogLines();
  // Two records of twelve lines: 0 to 11 belong to the first order, 12 to 23 to the second.
  ASSERT_EQ(lines.size(), 24u);
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // The prefix is 14 characters long, so substr(14) below is the text after it.
    ASSERT_GT(lines[i].size(), strlen("[hh:mm:ss] => "));
    EXPECT_EQ(lines[i][0], '[');
    EXPECT_EQ(lines[i].substr(9, 5), "] => ");
  }
  EXPECT_EQ(lines[0].substr(14), "BrokerID [9999] InvestorID [demo01] InstrumentID [cu2701] OrderRef [11] UserID []");
  EXPECT_NE(lines[1].find("Direction[0]"), std::string::npos);
  EXPECT_NE(lines[1].find("LimitPrice[77010.500000]"), std::string::npos);
  EXPECT_NE(lines[3].find("StopPrice[0.000000]"), std::string::npos);  // the unset value logs as zero
  EXPECT_EQ(lines[11].substr(14), "RelativeOrderSysID[R9] ZCETotal[0] IsSwapOrder[0]");
  EXPECT_NE(lines[12].find("OrderRef [12]"), std::string::npos);
  EXPECT_EQ(lines[23].substr(14, 19), "RelativeOrderSysID[");
}

}  // namespace
